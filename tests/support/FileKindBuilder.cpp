#include "tests/support/FileKindBuilder.h"

#include "foundation/ByteView.h"
#include "tests/support/BlockFileBuilder.h"

namespace ost::test {

namespace {

// A string of a block's string area: the text, blanks and a NUL filling a multiple of 8 bytes.
void PaddedString(ByteWriter& w, std::string_view text, size_t extraBlanks = 0) {
  const size_t used = text.size() + extraBlanks + 1;
  const size_t padded = (used + 7) / 8 * 8;
  w.bytes(text.data(), text.size()).fill(' ', padded - 1 - text.size()).u8(0);
}

}  // namespace

std::vector<uint8_t> OlderRecorderHeader(char recordType, uint8_t byte5, uint8_t dataKind, uint8_t versionByte) {
  std::vector<uint8_t> h(64, 0);
  h[0] = 'u';
  h[1] = versionByte;
  h[2] = 'Q';
  h[3] = static_cast<uint8_t>(recordType);
  h[5] = byte5;
  h[6] = dataKind;
  return h;
}

std::vector<uint8_t> ZyHeader(std::string_view model) {
  ByteWriter w(true);
  w.fixedText("ZYREC", 8).u32(0x200).zeros(72 - 12);
  w.bytes(model.data(), model.size()).fill(' ', 3).u8(0).zeros(16);
  return w.take();
}

std::vector<uint8_t> NktHeader(const NktSpec& spec) {
  const bool big = spec.bigEndian;
  ByteWriter common(big);
  common.bytes("QTLMBB\0\x01", 8).u32(1).u32(2);
  ByteWriter info(big);
  info.fill(0xA5, 16).zeros(32);
  PaddedString(info, spec.model, spec.modelPadding);
  PaddedString(info, "second text");
  PaddedString(info, "SERIAL0001");
  ByteWriter attribute(big);
  attribute.u32(spec.secured ? 0x00000001 : 0x00000000);
  ByteWriter encryption(big);
  encryption.u32(0x12345678).zeros(4);

  std::vector<BlockSpec> blocks = {
      Single(0x01000100, common.take()),
      Single(spec.secondBlockNotFileInfo ? 0x01000300 : 0x01000200, info.take(), 0x02010100),
      Single(0x01000400, attribute.take()),
      Single(0x02000200, encryption.take()),
  };
  blocks[2].scrambled = spec.scrambledAttribute;
  blocks[2].totalSize = spec.attributeTotalSize;
  return BlockFileBuilder(big, 0x12345678).Build(blocks);
}

std::vector<uint8_t> KtaReportHeader(uint32_t version, bool bigEndian) {
  ByteWriter w(bigEndian);
  w.bytes("QOMB", 4).u8(0).u8(0).u8(bigEndian ? 1 : 0).u8(0).u32(version).zeros(12);
  return w.take();
}

std::vector<uint8_t> FenLoggerHeader(bool dmVariant) {
  std::vector<uint8_t> h(144, 0);
  h[0] = 'K';
  h[1] = 'S';
  h[2] = 'C';
  h[4] = dmVariant ? 'D' : 'E';
  h[5] = dmVariant ? 'M' : 'L';
  h[8] = 3;
  return h;
}

std::vector<uint8_t> Fen32PlusHeader() {
  std::vector<uint8_t> h(16, 0);
  h[0] = 'K';
  h[1] = 'S';
  h[2] = 'C';
  h[4] = 'D';
  h[5] = 'W';
  return h;
}

std::vector<KindSample> FileKindSamples() {
  NktSpec secured;
  secured.secured = true;
  NktSpec plainLittle;
  plainLittle.bigEndian = false;
  plainLittle.model = "TV10";
  NktSpec nl;
  nl.model = "Zize Zuvovov Aradurad";
  return {
      {1, 0x01010002, OlderRecorderHeader('D', 0, 1)},
      {2, 0x05010001, OlderRecorderHeader('D', 32, 0)},
      {3, 0x07010002, OlderRecorderHeader('D', 48, 1)},
      {3, 0x08020008, OlderRecorderHeader('P', 49, 0)},
      {4, 0, KtaReportHeader()},
      {5, 0x11040000, NktHeader(secured)},
      {5, 0x16010000, NktHeader(plainLittle)},
      {6, 0x15010000, NktHeader(nl)},
      {7, 0x17010001, ZyHeader("Zy10000pen")},
      {8, 0x21010000, FenLoggerHeader()},
      {9, 0x22010000, Fen32PlusHeader()},
  };
}

}  // namespace ost::test
