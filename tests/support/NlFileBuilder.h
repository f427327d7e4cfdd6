// Builds NL files (the data files of the PC logging software) for the NL block and reader tests,
// fuzz seeds and benchmarks: one body builder per NL block, laid in the order of the format
// table, and a file description (NlFileSpec) that becomes the file's top-level blocks. The NKT
// blocks an NL file shares (file information, time zone, start/stop information, data) are laid
// by the builders of NktBodies.h.
//
// The NL bodies convert only some of their fields with the byte order: doubles, raw bytes and
// every integer of the batch and file-comment bodies are always laid little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fileaccess/blocks/NktValues.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost::test {

inline constexpr const char* kNlModelName = "Zize Zuvovov Aradurad";

// --- NL bodies ---------------------------------------------------------------------------

std::vector<uint8_t> NlFileLinkBody(bool big, const SNKTGuid& first, const SNKTGuid& second, uint16_t flag);

struct NlCommentEntrySpec {
  std::string title, text;
};
// Eight entries of 256 bytes (version up to 0x01010100) or 328 bytes; nothing converted.
std::vector<uint8_t> NlFileCommentBody(uint32_t version, const std::array<NlCommentEntrySpec, 8>& entries);

struct NlBatchSpec {
  int32_t kind = 0, lot = 0;
  std::array<std::pair<std::string, std::string>, 24> fields;  // title, text
  std::array<BatchCommentSpec, 3> comments;
  std::string name;  // laid with its NUL after the fixed part
};
// Nothing converted.
std::vector<uint8_t> NlBatchBody(const NlBatchSpec& s);

struct NlMessageSpec {
  uint32_t version = 0x01030100;
  SNKTTime time, time2;
  int64_t value = 0;
  // A 64-bit group mask up to version 0x01020100; above, the low 32 bits are the group number and
  // `groupRaw` the 4 bytes after it.
  uint64_t group = 0;
  uint32_t groupRaw = 0;
  std::array<SNKTDataPos, 2> positions{};
  std::string user, text;  // fields of 24 and 68 bytes, cut to the field (no NUL when full)
  int16_t kind = 0;
  uint8_t byte98 = 0;
  int8_t cause = 0;
  uint8_t byte100 = 0;
};
std::vector<uint8_t> NlMessageBody(bool big, const NlMessageSpec& m);

struct NlGroupChannelSpec {
  uint16_t place = 0;
  uint8_t displayByte = 1;
  uint16_t channel = 0;
  uint16_t code6 = 0;
  uint16_t value8 = 0;  // always little-endian
  uint16_t flag10 = 0, code12 = 0, code14 = 0;
  std::string text;
  double spanLower = 0, spanUpper = 0, zoneLower = 0, zoneUpper = 0;
  std::array<double, 4> tripValues{};
  std::array<uint32_t, 4> tripColors{};
  std::array<uint8_t, 4> tripOn{};
  uint32_t displaySettings = 0;
  uint8_t byte239 = 0;
  double double240 = 0;
};
// Records of 216 bytes (version up to 0x01010100) or 248 bytes.
std::vector<uint8_t> NlGroupChannelBody(bool big, uint32_t version, const std::vector<NlGroupChannelSpec>& records);

std::vector<uint8_t> NlChannelInfoBody(bool big, SNKTChannelKey key, uint8_t byte4, uint8_t logFlag, uint8_t decimals,
                                       const std::vector<std::string>& texts);

struct NlAlarmSettingSpec {
  uint8_t type = 0;
  uint32_t value1 = 0, value2 = 0;
};
struct NlChannelDispSpec {
  double spanLower = 0, spanUpper = 100, logLower = 0, logUpper = 0, extra1 = 0, extra2 = 0;
  uint16_t value48 = 0, scaleKind = 1;
  std::array<NlAlarmSettingSpec, 4> alarms{};
  std::string text1, text2;
};
std::vector<uint8_t> NlChannelDispInfoBody(bool big, const NlChannelDispSpec& s);

// --- whole files -------------------------------------------------------------------------

struct NlChannelSpec {
  SNKTChannelKey key;
  uint32_t infoVersion = 0x01030100;
  uint8_t byte4 = 0, logFlag = 0, decimals = 1;
  std::vector<std::string> texts = {"degC", "comment", "TAG"};  // unit, tag comment, tag number
  NlChannelDispSpec disp;
  bool info = true, dispInfo = true;  // whether each child is laid
};

struct NlGroupSpec {
  GroupInfoSpec info;
  uint32_t infoVersion = 0x01020100;
  uint32_t channelsVersion = 0x01020100;
  std::vector<NlGroupChannelSpec> places;
};

// The samples of one data entry: ValuesPerScan status words and values a scan, laid in the
// order of the scans (a missing value is laid as 0).
struct NlDataChannelSpec {
  SNKTChannelKey key;
  uint32_t format = 2;  // value format of the data entry (width in bits 0-7, flags above)
  std::vector<uint16_t> status;
  std::vector<uint64_t> values;
};

struct NlFileSpec {
  bool big = true;
  bool commonFormat = true;  // the first block, which file-kind detection reads
  bool fileInfo = true;
  SNKTGuid fileGuid = SampleGuid(1);
  std::string model = kNlModelName, text2 = "Logger", serial = "SN-0001";
  bool timeZone = true;
  int32_t bias = -540;
  std::array<uint8_t, 4> standard{}, daylight{};
  uint32_t zoneValue = 0;
  std::optional<StartStopInfoSpec> startStop;
  struct Link {
    SNKTGuid first, second;
    uint16_t flag = 0;
  };
  std::optional<Link> link;
  uint32_t commentsVersion = 0x01020100;
  std::optional<std::array<NlCommentEntrySpec, 8>> comments;
  std::optional<NlBatchSpec> batch;
  std::optional<std::vector<NlGroupSpec>> groups;
  bool channelsBlock = true;
  std::vector<NlChannelSpec> channels;  // in file order
  bool dataBlock = true;
  DataInfoSpec data;
  std::vector<NlDataChannelSpec> dataChannels;         // data entries, in the order they are stored
  int recordedScans = -1;                              // scan records laid; -1: data.scans
  std::optional<std::vector<NlMessageSpec>> messages;  // the marks block

  int ValuesPerScan() const { return data.kind == 1 ? 2 : 1; }
  int RecordedScans() const { return recordedScans < 0 ? data.scans : recordedScans; }
};

// The time of a scan index: the last scan time less (scans - 1 - scan) intervals.
SNKTTime NlScanTime(const NlFileSpec& spec, int64_t scan);
// The data entries with their offsets in a scan record: the time, then per entry its status words
// and its values, in the order of NlFileSpec::dataChannels.
std::vector<SNKTDataScan> NlScanEntries(const NlFileSpec& spec, uint32_t& recordSize);

std::vector<BlockSpec> NlFileBlocks(const NlFileSpec& spec);
std::vector<uint8_t> BuildNlFile(const NlFileSpec& spec);

// Reads a whole built file through the NL factory and decodes every block read without a key
// (NL files have none). The read result goes to *result when asked.
std::vector<std::unique_ptr<CFileBlock>> ReadNlBlocks(const std::vector<uint8_t>& file, int* result = nullptr);

// A file with a start/stop information, link, comments, batch, two groups, channels of every
// kind and storage type stored out of key order (the data entries in key order), min/max or plain
// data with alarm edges, and messages of every message version.
NlFileSpec RealisticNlFile(bool big, bool minMax = false);

// Files for the NL reader's fuzz target: the realistic file in both byte orders and both data
// kinds, files without optional blocks, with the older layouts of every versioned body, and with
// bodies cut short.
std::vector<std::vector<uint8_t>> NlReaderSeeds();

// The common status code of an NL status word, by the format's table (bits 8-12).
inline uint16_t ExpectedNlStatusCode(uint16_t w) {
  static const std::map<int, uint16_t> kCodes = {{0, 0}, {1, 3}, {2, 1}, {3, 2},  {4, 7},  {5, 8},
                                                 {6, 5}, {7, 6}, {8, 5}, {16, 9}, {17, 5}, {18, 10}};
  const auto it = kCodes.find((w >> 8) & 0x1F);
  return it == kCodes.end() ? 4 : it->second;
}

}  // namespace ost::test
