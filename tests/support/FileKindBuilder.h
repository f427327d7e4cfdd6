// Minimal file headers of each of the nine reader kinds, laid out from the detection rules:
// for the tests of file-kind detection and the seeds of its fuzz target.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ost::test {

// An older recorder file: 'u', a version byte, 'Q', the record type ('B', 'D' or 'P'), then the
// family code at byte 5 and the data-kind code at byte 6 (for a binary 'B' file byte 5 is the
// format byte '0' or '1'), padded to 64 bytes.
std::vector<uint8_t> OlderRecorderHeader(char recordType, uint8_t byte5, uint8_t dataKind, uint8_t versionByte = 0x20);

// A Zy pen or dot recorder file: the word 0x200 (big-endian) at offset 8, the model text at 72.
std::vector<uint8_t> ZyHeader(std::string_view model);

struct NktSpec {
  std::string model = "TQ10";
  bool secured = false;
  bool bigEndian = true;
  bool secondBlockNotFileInfo = false;         // the second block has another id
  bool scrambledAttribute = false;             // the attribute block's body scrambled
  std::optional<uint32_t> attributeTotalSize;  // a stored total size of the attribute block
  size_t modelPadding = 0;                     // blanks after the model text
};
// The first blocks of an NKT (or NL) block file: common file format (signature at file offset
// 24), file information (model text at file offset 120), file attribute, and an encryption
// information block.
std::vector<uint8_t> NktHeader(const NktSpec& spec);

// The report-style header of a KTA file: "QOMB", byte-order flag at 6, version at 8.
std::vector<uint8_t> KtaReportHeader(uint32_t version = 0x03000001, bool bigEndian = false);

// Logger files: "KSC", then "EL" (or "DM") with a non-zero byte 8 for FENLOGGER, 144 bytes;
// "DW" for FEN32Plus, 16 bytes.
std::vector<uint8_t> FenLoggerHeader(bool dmVariant = false);
std::vector<uint8_t> Fen32PlusHeader();

struct KindSample {
  int kind;
  uint32_t family;
  std::vector<uint8_t> bytes;
};
// One minimal file of each kind 1-9 with its expected family code (NKT in both byte orders,
// secured and plain).
std::vector<KindSample> FileKindSamples();

}  // namespace ost::test
