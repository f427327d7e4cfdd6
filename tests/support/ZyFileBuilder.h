// Builders of Zy block files for tests and fuzz seeds: one function per block body, each laying
// the record data in the order of the format table and in the file's byte order, and a builder
// of whole files from a description (channels, data scan entries in any stored order, segments
// with their scans, alarms and messages, an optional batch).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fileaccess/blocks/NktValues.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/zy/ZyDateTime.h"
#include "foundation/ByteView.h"
#include "tests/support/BlockFileBuilder.h"

namespace ost::test {

// Ids of the Zy blocks, for the builders (the reader's own constants are not used here).
enum ZyBlockId : uint32_t {
  kZyIdFileInfo = 0x00000200,
  kZyIdSystemInfo = 0x00000300,
  kZyIdStartStop = 0x00000400,
  kZyIdChannels = 0x00001000,
  kZyIdChannelInfo = 0x00001100,
  kZyIdDataScanInfo = 0x00002000,
  kZyIdData = 0x00003000,
  kZyIdTimeChangeInfo = 0x00003100,
  kZyIdDataInfo = 0x00003200,
  kZyIdSampleData = 0x00003300,
  kZyIdAlarmMsgInfo = 0x00003400,
  kZyIdAlarmMsgData = 0x00003500,
  kZyIdBatchInfo = 0x00006000,
};

SZyDateTime ZyTime(uint8_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
                   uint8_t eighths = 0, uint8_t daylight = 0);
void PutZyTime(ByteWriter& w, const SZyDateTime& t);

// --- bodies ------------------------------------------------------------------------------

// 0 language code; 2 six bytes; 8 the strings, each with its NUL, padded with blanks to 8.
std::vector<uint8_t> ZySystemInfoBody(bool big, uint16_t language, const std::vector<std::string>& strings);

struct ZyStartStopSpec {
  SNKTGuid guid;
  uint32_t word16 = 0, fileNumber = 0, word24 = 0, word36 = 0;
  uint16_t startMode = 0, startFlags = 0;
  uint8_t printoutSet = 0;
};
std::vector<uint8_t> ZyStartStopInfoBody(bool big, const ZyStartStopSpec& s);

struct ZyChannelSpec {
  uint16_t kind = 1, number = 1;
  int32_t spanLower = 0, spanUpper = 1000;
  uint32_t colorref = 0;  // laid as red, green, blue, 0
  uint16_t zoneLower = 0, zoneUpper = 100;
  uint16_t word20 = 0;
  uint32_t word24 = 0;
  int8_t setting = 0;
  uint8_t decimals = 0;
  std::string unit, comment, tag;  // fixed fields of 8, 104 and 8 bytes
  uint32_t format = 4;             // value format of its data scan entry (width 4: 32-bit values)
};
std::vector<uint8_t> ZyChannelInfoBody(bool big, const ZyChannelSpec& s);

// The count (the number of words unless `storedCount` says otherwise), the flag, then records
// of 16 bytes whose uint32 at 8 is the word given.
std::vector<uint8_t> ZyTimeChangeInfoBody(bool big, uint32_t flag, const std::vector<uint32_t>& recordWords,
                                          std::optional<uint32_t> storedCount = std::nullopt);

struct ZyDataInfoSpec {
  uint8_t kind = 1, state = 1, endSet = 0;
  uint32_t interval = 1000, word12 = 0, scans = 0, first = 0;
  SZyDateTime firstTime, lastTime;
};
std::vector<uint8_t> ZyDataInfoBody(bool big, const ZyDataInfoSpec& s);

// One scan: its time and, per channel of the layout, its status word and value.
struct ZyScanSpec {
  SZyDateTime time;
  std::vector<uint16_t> status;
  std::vector<int32_t> values;
};
// The layout of a scan record: 16 bytes (uint32, uint16, two bytes, the time), then per
// channel c its status word at 16 + 6c and its value at 18 + 6c.
inline constexpr uint32_t kZyScanHead = 16;
uint32_t ZyRecordSize(size_t channels);
SNKTDataScan ZyEntryOf(const ZyChannelSpec& channel, size_t position);
// Scan records of `recordSize` bytes; the values are laid for the channels whose format has
// the width 4.
std::vector<uint8_t> ZySampleDataBody(bool big, uint32_t recordSize, const std::vector<SNKTDataScan>& layout,
                                      const std::vector<ZyScanSpec>& scans);

std::vector<uint8_t> ZyAlarmMsgInfoBody(bool big, uint32_t count, uint32_t recordSize, uint32_t textSize);

struct ZyEventSpec {
  uint32_t scan = 0;
  SZyDateTime written;
  uint8_t kind = 2, level = 1, event = 1, type = 0;
  SNKTChannelKey channel;
  std::string text;  // laid from offset 24, cut to the record
};
std::vector<uint8_t> ZyAlarmMsgDataBody(bool big, uint32_t recordSize, const std::vector<ZyEventSpec>& events);

struct ZyBatchSpec {
  uint8_t digits = 6;
  uint8_t length = 33;  // L: each printout text field's size
  uint32_t lot = 0;
  std::array<std::array<std::string, 5>, 2> start, end;  // [set][line]
  std::string name;                                      // laid with its NUL
};
std::vector<uint8_t> ZyBatchInfoBody(bool big, const ZyBatchSpec& s);

// --- whole files -------------------------------------------------------------------------

struct ZySegmentSpec {
  ZyDataInfoSpec info;         // its scan count is the number of scans unless set
  bool keepScanCount = false;  // lay info.scans as given
  uint32_t timeChangedFlag = 0;
  std::vector<ZyScanSpec> scans;
  std::vector<ZyEventSpec> events;
  uint32_t eventRecordSize = 64;
  uint32_t textSize = 40;
  bool withEvents = true;  // the alarm/message blocks
};

struct ZyFileSpec {
  std::string model = "Zy20000pen";
  SNKTGuid fileGuid;
  std::string text2 = "FW 1.00", serial = "SN0001";
  uint16_t language = 1;
  ZyStartStopSpec startStop;
  std::vector<ZyChannelSpec> channels;  // in the channel block's order
  // The stored order of the data scan entries, as positions in `channels`; empty: the same
  // order as the channels.
  std::vector<size_t> entryOrder;
  std::vector<ZySegmentSpec> segments;
  std::optional<ZyBatchSpec> batch;
};

// The blocks of a file, in the order file information, system information, start/stop
// information, channels, data scan information, the segments, batch information.
std::vector<BlockSpec> ZyFileBlocks(const ZyFileSpec& spec, bool big);
std::vector<uint8_t> BuildZyFile(const ZyFileSpec& spec, bool big);

// A file with four channels stored out of key order, two segments of different intervals
// (F: first scan 100, 6 scans at 1000 ms; L: first scan 106, 4 scans at 500 ms, stopped, its
// last scan at 2024-01-01 00:00:10.000 local time), alarms, messages, and a batch with printout
// texts.
ZyFileSpec SampleZyFile();

// Files for the reader's fuzz target: the sample and variants, in both byte orders.
std::vector<std::vector<uint8_t>> ZyReaderSeeds();

}  // namespace ost::test
