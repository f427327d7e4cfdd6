// Builders of NKT block bodies, one function per body, each laying the record data in the
// order of the format table. Every builder takes the byte order, so that one test builds a
// block in both orders. Also: reading and decoding a built file through the NKT factory, and
// writing blocks back, for the tests of the blocks and of the reader.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/NktValues.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "foundation/ByteView.h"
#include "tests/support/BlockFileBuilder.h"

namespace ost::test {

// --- value types and string areas --------------------------------------------------------

void PutGuid(ByteWriter& w, const SNKTGuid& g);
void PutTime(ByteWriter& w, const SNKTTime& t);
void PutDataPos(ByteWriter& w, const SNKTDataPos& d);
void PutChannelKey(ByteWriter& w, SNKTChannelKey k);
// A string area: each text with its NUL, padded with blanks to a multiple of 8 bytes.
void PutStrings(ByteWriter& w, const std::vector<std::string>& texts);
SNKTGuid SampleGuid(uint8_t seed);

// --- file-level blocks -------------------------------------------------------------------

std::vector<uint8_t> CommonFileFmtBody(bool big, uint32_t value1, uint32_t value2);
std::vector<uint8_t> FileInfoBody(bool big, const SNKTGuid& guid, const std::vector<std::string>& strings);
std::vector<uint8_t> TimeZoneBody(bool big, int32_t bias, std::array<uint8_t, 4> standard,
                                  std::array<uint8_t, 4> daylight, uint32_t further);
std::vector<uint8_t> WordBody(bool big, uint32_t word);  // file attribute, encryption information

struct StartStopInfoSpec {
  SNKTGuid guid;
  int64_t timesValue1 = 0, timesValue2 = 0, recordingValue = 0;
  uint16_t startMode = 0, stopMode = 0, startCause = 0, stopCause = 0;
  std::vector<std::string> strings;
};
std::vector<uint8_t> StartStopInfoBody(bool big, const StartStopInfoSpec& s);

struct BatchCommentSpec {
  SNKTTime time;
  std::string title, text;
};
struct BatchInfoSpec {
  uint32_t kind = 0, lot = 0;
  std::array<std::pair<std::string, std::string>, 24> fields;  // title, value text
  std::array<BatchCommentSpec, 3> comments;
  std::string name;  // laid with its NUL, padded with blanks to a multiple of 8
};
std::vector<uint8_t> BatchInfoBody(bool big, const BatchInfoSpec& s);

// --- channel blocks ----------------------------------------------------------------------

std::vector<uint8_t> ChannelInfoBody(bool big, SNKTChannelKey key, uint8_t spanForm, uint8_t decimals,
                                     const std::vector<std::string>& strings);

struct ChannelDispSpec {
  bool version2 = true;          // the 152-byte layout (else 144 bytes)
  uint8_t valueType = 0;         // 0 int32 spans, 1 float32 spans (version 2 layouts)
  int32_t span1 = 0, span2 = 0;  // integer spans
  float fspan1 = 0, fspan2 = 0;  // float spans, laid when valueType is 1
  uint32_t color = 0;            // 0xRRGGBBxx
  uint8_t displayFlag = 0;
  uint16_t zoneStart = 0, zoneEnd = 0;
  std::string text1, text2;
  uint8_t logDisplay = 0, groupFlag = 0, channelByte = 0;
  uint16_t value148 = 0;
};
std::vector<uint8_t> ChannelDispInfoBody(bool big, const ChannelDispSpec& s);

// A channel block 0x02006200 with its information and display information children; the
// display information has version 0x02010400 for the 152-byte layout, else 0x01010100.
BlockSpec ChannelSpec(bool big, SNKTChannelKey key, const ChannelDispSpec& disp = {}, uint8_t decimals = 1,
                      const std::vector<std::string>& strings = {"degC", "comment", "TAG"});

// --- group and display blocks ------------------------------------------------------------

struct GroupInfoSpec {
  uint32_t number = 1;
  std::array<uint8_t, 4> on{};
  std::array<uint32_t, 4> colors{};  // 0xRRGGBBxx
  std::array<uint16_t, 4> positions{};
  std::string name;  // laid with its NUL and no padding
};
std::vector<uint8_t> GroupInfoBody(bool big, const GroupInfoSpec& s);
std::vector<uint8_t> GroupChannelBody(bool big, const std::vector<SNKTChannelKey>& places);
std::vector<uint8_t> CommonDispBody(bool big, uint16_t formatCode);
// A group block 0x02005200 with its information and channel children.
BlockSpec GroupSpec(bool big, const GroupInfoSpec& info, const std::vector<SNKTChannelKey>& places);

// --- data and sample blocks ---------------------------------------------------------------

struct DataInfoSpec {
  int8_t kind = 0;
  uint32_t flags = 0;
  int32_t interval = 1000, scans = 0;
  SNKTTime firstTime, lastTime;
  int64_t firstNumber = 0, refIndex = 0;
};
std::vector<uint8_t> DataInfoBody(bool big, const DataInfoSpec& s);
// Entries as given; the stored count is entries.size() unless `storedCount` says otherwise.
std::vector<uint8_t> DataScanInfoBody(bool big, uint32_t recordSize, const std::vector<SNKTDataScan>& entries,
                                      int storedCount = -1);

// One channel of a sample fixture: its entry and, per scan, ValuesPerScan status words and
// values. A value is laid in the entry's width (2, 4 or 8 bytes; 1 with byte values); a float
// channel's values are float bit patterns.
struct SampleChannel {
  SNKTDataScan entry;
  std::vector<uint16_t> status;
  std::vector<uint64_t> values;
};
// Scan records of recordSize bytes (zero-filled where no field lies): the time, then each
// channel's status words and values at its offsets.
std::vector<uint8_t> SampleDataBody(bool big, uint32_t recordSize, const std::vector<SNKTTime>& times, int perScan,
                                    const std::vector<SampleChannel>& channels);

std::vector<uint8_t> TimeChangeInfoBody(bool big, int32_t count, int32_t flag);
struct TimeChangeSpec {
  SNKTTime time;
  SNKTDataPos position;
};
std::vector<uint8_t> TimeChangeDataBody(bool big, const std::vector<TimeChangeSpec>& records);

// --- alarm, mark, message and image blocks ----------------------------------------------

std::vector<uint8_t> CountInfoBody(bool big, int32_t count);  // alarm and mark information

struct AlarmRecordSpec {
  SNKTTime time;
  int64_t value16 = 0;
  std::array<SNKTDataPos, 2> positions{};
  SNKTChannelKey key;
  uint8_t number = 0, state = 0, type = 0;
  uint16_t value = 0;  // laid in 64-byte records only
};
// Records of 56 or 64 bytes.
std::vector<uint8_t> AlarmDataBody(bool big, uint32_t recordSize, const std::vector<AlarmRecordSpec>& records);

struct MessageSpec {
  SNKTTime time, time2;
  int64_t value = 0, groupMask = 0;
  std::array<SNKTDataPos, 2> positions{};
  std::string user, text;
  int16_t kind = 0;
  uint8_t byte98 = 0, cause = 0, byte100 = 0;
  uint16_t value2 = 0;
};
std::vector<uint8_t> MessageBody(bool big, const MessageSpec& m);

struct ImageSpec {
  MessageSpec head;  // its text is not laid: the image's own fields follow byte 104
  std::array<SNKTDataPos, 2> positions2{}, positions3{};
  uint32_t value1 = 0;
  uint16_t value2 = 0;
  std::array<uint8_t, 4> copied{};  // the bytes at 158-161
  uint8_t imageByte = 0;
  std::vector<uint8_t> gap;  // bytes between 176 and the payloads
  std::vector<uint8_t> payload1, payload2;
  std::optional<uint32_t> size1, size2;  // stored sizes instead of the true ones
};
std::vector<uint8_t> ImageBody(bool big, const ImageSpec& i);

// --- ZEP, reboot and setting blocks -------------------------------------------------------

std::vector<uint8_t> ZepConfigBody(bool big, uint16_t count, uint16_t first, uint16_t value1, uint16_t value2,
                                   const std::string& text);  // text laid padded, with its NUL
// The count byte, 7 bytes, then the values (as many as given, whatever the count says).
std::vector<uint8_t> RebootInfoBody(bool big, uint8_t count, const std::vector<int64_t>& values);

// --- reading built files ------------------------------------------------------------------

// Reads a whole built file through the NKT factory; every block read is decoded with the key
// (4 bytes, or none when `key` is 0). The read result goes to *result when asked.
std::vector<std::unique_ptr<CFileBlock>> ReadNktBlocks(const std::vector<uint8_t>& file, uint32_t key = 0,
                                                       int* result = nullptr);
// Block i of a list as class T; null when there is no such block or it is of another class.
template <class T>
T* BlockAs(const std::vector<std::unique_ptr<CFileBlock>>& blocks, size_t i = 0) {
  return i < blocks.size() ? dynamic_cast<T*>(blocks[i].get()) : nullptr;
}
// The bytes blocks write back through the block writer, with the key (4 bytes, or none).
std::vector<uint8_t> WriteNktBlocks(const std::vector<std::unique_ptr<CFileBlock>>& blocks, uint32_t key = 0);

// Reads a whole built file through the NKT factory without decoding it, for tests that look
// at the answers of Decode themselves.
std::vector<std::unique_ptr<CFileBlock>> ReadNktBlocksUndecoded(const std::vector<uint8_t>& file);

// --- operation log -----------------------------------------------------------------------

std::vector<uint8_t> StartStopLogInfoBody(bool big, uint64_t word, uint32_t count, uint32_t recordSize);

struct OperationLogEntrySpec {
  SNKTTime time;
  int64_t reference = 0;
  uint32_t detailCode = 0;
  uint32_t word28 = 0;
  uint8_t source = 0;
  uint16_t entryId = 0;
  std::string user;             // in a 24-byte field
  std::vector<uint8_t> detail;  // the detail area in file order, zero-filled or cut to its size
};
// Entries of `recordSize` bytes (at least 64) back to back.
std::vector<uint8_t> StartStopLogDataBody(bool big, uint32_t recordSize,
                                          const std::vector<OperationLogEntrySpec>& entries);

// --- sign-in ------------------------------------------------------------------------------

struct LevelSpec {
  uint8_t number = 0;
  std::string name;  // laid as a padded string in the record's S - 8 bytes, cut to fit
};
// `storedCount` replaces the number of records in the count field.
std::vector<uint8_t> SignInfoBody(bool big, uint16_t mode, uint16_t recordSize, const std::vector<LevelSpec>& levels,
                                  int storedCount = -1);

struct SignatureSpec {
  SNKTTime time;
  uint8_t result = 0, level = 0;
  std::vector<std::string> texts;  // user name, comment
};
std::vector<uint8_t> SignatureBody(bool big, const SignatureSpec& s);

struct UserSpec {
  uint8_t kind = 0, level = 0, value = 0, flag = 0, check = 0;
  std::vector<std::string> texts;  // name, text 2, text 3: padded strings in the record's S - 8 bytes
};
std::vector<uint8_t> UserInfoBody(bool big, uint16_t recordSize, const std::vector<UserSpec>& users,
                                  int storedCount = -1);

// --- login --------------------------------------------------------------------------------

std::vector<uint8_t> LoginBaseBody(uint8_t on, uint8_t setting);
std::vector<uint8_t> PasswordCertificationBody(bool big, uint32_t option, const std::vector<std::string>& texts);
std::vector<uint8_t> PasswordServerBody(bool big, uint32_t value, uint8_t key, const std::string& text);
std::vector<uint8_t> CrossRealmBaseBody(uint8_t on);
std::vector<uint8_t> CrossRealmServerBody(bool big, uint8_t key, uint32_t value, const std::vector<std::string>& texts);

// --- units and modules --------------------------------------------------------------------

std::vector<uint8_t> UnitBody(bool big, uint16_t word2, const std::vector<std::string>& texts);

struct ModuleSpec {
  uint8_t value1 = 0, value2 = 0;
  uint32_t word4 = 0;
  uint16_t value3 = 0, word10 = 0;
  SNKTTime time;
  std::vector<std::string> texts;  // texts 0 to 4
};
std::vector<uint8_t> ModuleBody(bool big, const ModuleSpec& m);

// --- input correction ---------------------------------------------------------------------

struct CorrectionSpec {
  SNKTChannelKey key;
  uint8_t on = 0, setting = 0;
  bool fourValues = false;  // 16-byte points (version 0x01020100), else 8-byte
  std::vector<std::array<int32_t, 4>> points;
  int storedCount = -1;  // replaces the number of points in the count byte
};
std::vector<uint8_t> IOChInputCorrectionBody(bool big, const CorrectionSpec& c);

// --- control ------------------------------------------------------------------------------

std::vector<uint8_t> CtrlMgrBody(bool big, int32_t infoCount, int32_t patternCount);

struct CtrlInfoSpec {
  uint16_t number = 0;
  std::string first, second;  // in fields of 17 and 53 bytes
};
std::vector<uint8_t> CtrlInfoBody(bool big, const std::vector<CtrlInfoSpec>& records);

struct ProgPatternSpec {
  uint16_t number = 0;
  std::string text;  // in a field of 38 bytes
};
std::vector<uint8_t> ProgPatternBody(bool big, const std::vector<ProgPatternSpec>& records);
std::vector<uint8_t> ProgPatternDataBody(bool big, uint16_t value, const std::vector<uint8_t>& payload);

std::vector<uint8_t> CtrlSumInfoBody(bool big, int32_t count);

struct CtrlActionSpec {
  SNKTTime time;
  SNKTDataPos first, second;
  int64_t word40 = 0;
  uint16_t actionCode = 0, value1 = 0, value2 = 0;
  uint8_t code2 = 0, byteValue = 0, code3 = 0;
};
std::vector<uint8_t> CtrlActSumDataBody(bool big, const std::vector<CtrlActionSpec>& entries);

struct CtrlAlarmSpec {
  SNKTTime time;
  int64_t word16 = 0;
  SNKTDataPos first, second;
  uint8_t code1 = 0, code2 = 0, code3 = 0;
  uint16_t value = 0;
};
std::vector<uint8_t> CtrlAlarmSumDataBody(bool big, const std::vector<CtrlAlarmSpec>& entries);

// --- backfill -----------------------------------------------------------------------------

struct BackfillSpec {
  uint8_t byte1 = 0, byte2 = 0;
  uint16_t value1 = 0, value2 = 0;
  int64_t wide1 = 0, wide2 = 0;
  std::string text;  // in a 96-byte field
};
// Records of `recordSize` bytes (at least 120); `storedCount` replaces the count field.
std::vector<uint8_t> BackfillInfoBody(bool big, const std::vector<BackfillSpec>& records, uint32_t recordSize = 120,
                                      int64_t storedCount = -1);

}  // namespace ost::test
