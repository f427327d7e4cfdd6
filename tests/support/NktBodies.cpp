#include "tests/support/NktBodies.h"

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/BlockInput.h"
#include "tests/support/BlockFileBuilder.h"

namespace ost::test {

void PutGuid(ByteWriter& w, const SNKTGuid& g) {
  w.u32(g.data1).u16(g.data2).u16(g.data3).bytes(g.data4.data(), g.data4.size());
}

void PutTime(ByteWriter& w, const SNKTTime& t) { w.i64(t.seconds).i32(t.milliseconds).i32(t.microseconds); }

void PutDataPos(ByteWriter& w, const SNKTDataPos& d) { w.i8(d.dataKind).zeros(3).i64(d.dataNumber); }

void PutChannelKey(ByteWriter& w, SNKTChannelKey k) { w.u16(k.kind).u16(k.number); }

void PutStrings(ByteWriter& w, const std::vector<std::string>& texts) {
  for (const std::string& t : texts) {
    std::vector<uint8_t> field(PadString8(t, nullptr, 0));
    PadString8(t, field.data(), field.size());
    w.bytes(field);
  }
}

SNKTGuid SampleGuid(uint8_t seed) {
  SNKTGuid g;
  g.data1 = 0x10203040u + seed;
  g.data2 = static_cast<uint16_t>(0x5060 + seed);
  g.data3 = static_cast<uint16_t>(0x7080 + seed);
  for (size_t i = 0; i < g.data4.size(); ++i) g.data4[i] = static_cast<uint8_t>(0xA0 + seed + i);
  return g;
}

std::vector<uint8_t> CommonFileFmtBody(bool big, uint32_t value1, uint32_t value2) {
  ByteWriter w(big);
  w.bytes("QTLMBB", 6).u8(0).u8(0x5A).u32(value1).u32(value2);
  return w.take();
}

std::vector<uint8_t> FileInfoBody(bool big, const SNKTGuid& guid, const std::vector<std::string>& strings) {
  ByteWriter w(big);
  PutGuid(w, guid);
  for (int i = 0; i < 32; ++i) w.u8(static_cast<uint8_t>(i * 7 + 1));  // kept as read
  PutStrings(w, strings);
  return w.take();
}

std::vector<uint8_t> TimeZoneBody(bool big, int32_t bias, std::array<uint8_t, 4> standard,
                                  std::array<uint8_t, 4> daylight, uint32_t further) {
  ByteWriter w(big);
  w.i32(bias).bytes(standard.data(), 4).bytes(daylight.data(), 4).u32(further);
  return w.take();
}

std::vector<uint8_t> WordBody(bool big, uint32_t word) {
  ByteWriter w(big);
  w.u32(word);
  return w.take();
}

std::vector<uint8_t> StartStopInfoBody(bool big, const StartStopInfoSpec& s) {
  ByteWriter w(big);
  PutGuid(w, s.guid);
  w.i64(s.timesValue1).i64(s.timesValue2).i64(s.recordingValue);
  w.u16(s.startMode).u16(s.stopMode).u16(s.startCause).u16(s.stopCause);
  PutStrings(w, s.strings);
  return w.take();
}

std::vector<uint8_t> BatchInfoBody(bool big, const BatchInfoSpec& s) {
  ByteWriter w(big);
  w.u32(s.kind).u32(s.lot);
  for (const auto& [title, text] : s.fields) w.fixedText(title, 32).fixedText(text, 48);
  for (const BatchCommentSpec& c : s.comments) {
    PutTime(w, c.time);
    w.fixedText(c.title, 24).fixedText(c.text, 80);
  }
  PutStrings(w, {s.name});
  return w.take();
}

std::vector<uint8_t> ChannelInfoBody(bool big, SNKTChannelKey key, uint8_t spanForm, uint8_t decimals,
                                     const std::vector<std::string>& strings) {
  ByteWriter w(big);
  PutChannelKey(w, key);
  w.zeros(2).u8(spanForm).u8(decimals);
  PutStrings(w, strings);
  return w.take();
}

std::vector<uint8_t> ChannelDispInfoBody(bool big, const ChannelDispSpec& s) {
  ByteWriter w(big);
  if (s.valueType == 1) w.f32(s.fspan1).f32(s.fspan2);
  else w.i32(s.span1).i32(s.span2);
  w.u32(s.color).zeros(2).u8(s.displayFlag).fill(0x33, 69);
  w.u16(s.zoneStart).u16(s.zoneEnd).fill(0x44, 24);
  w.fixedText(s.text1, 16).fixedText(s.text2, 16);
  if (s.version2) w.u8(s.valueType).u8(s.logDisplay).u8(s.groupFlag).u8(s.channelByte).u16(s.value148).zeros(2);
  return w.take();
}

BlockSpec ChannelSpec(bool big, SNKTChannelKey key, const ChannelDispSpec& disp, uint8_t decimals,
                      const std::vector<std::string>& strings) {
  return Compound(0x02006200, {Single(0x02006300, ChannelInfoBody(big, key, 0, decimals, strings)),
                               Single(0x02006400, ChannelDispInfoBody(big, disp),
                                      disp.version2 ? 0x02010400 : 0x01010100)});
}

std::vector<uint8_t> GroupInfoBody(bool big, const GroupInfoSpec& s) {
  ByteWriter w(big);
  w.i64(-2).u32(s.number).u32(0x01020304u).bytes(s.on.data(), 4);
  for (int i = 0; i < 4; ++i) w.u32(s.colors[i]).u16(s.positions[i]).u8(0xA0).u8(0xA1);
  w.fill(0x5C, 12).bytes(s.name.data(), s.name.size()).u8(0);
  return w.take();
}

std::vector<uint8_t> GroupChannelBody(bool big, const std::vector<SNKTChannelKey>& places) {
  ByteWriter w(big);
  for (SNKTChannelKey k : places) PutChannelKey(w, k);
  return w.take();
}

std::vector<uint8_t> CommonDispBody(bool big, uint16_t formatCode) {
  ByteWriter w(big);
  w.u32(0xDEADBEEFu).u16(formatCode).u16(0xBEEF);
  return w.take();
}

BlockSpec GroupSpec(bool big, const GroupInfoSpec& info, const std::vector<SNKTChannelKey>& places) {
  return Compound(0x02005200, {Single(0x02005300, GroupInfoBody(big, info)),
                               Single(0x02005400, GroupChannelBody(big, places))});
}

std::vector<std::unique_ptr<CFileBlock>> ReadNktBlocks(const std::vector<uint8_t>& file, uint32_t key,
                                                      int* result) {
  CMemoryBlockInput input(file);
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  const int r = ReadBlockSequence(input, GetNktBlockFactory(), blocks, damage);
  if (result) *result = r;
  uint8_t keyBytes[4];
  StoreLE32(keyBytes, key);
  for (auto& b : blocks) b->Decode(key ? keyBytes : nullptr, key ? 4 : 0);
  return blocks;
}

std::vector<uint8_t> WriteNktBlocks(const std::vector<std::unique_ptr<CFileBlock>>& blocks, uint32_t key) {
  CMemoryBlockSerializer out;
  out.Create();
  uint8_t keyBytes[4];
  StoreLE32(keyBytes, key);
  for (const auto& b : blocks) b->Write(out, key ? keyBytes : nullptr, key ? 4 : 0);
  out.Close();
  return out.Bytes();
}

}  // namespace ost::test
