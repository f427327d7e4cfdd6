/*
 * Pins the memory layout and raw-byte behaviour of the file access records. One type list drives
 * both a compile-time check that each listed record can be handled as plain memory and a run-time
 * check that ClearRecord zeroes it, padding included. The remaining tests fix field offsets of the
 * two message forms, guid comparison, and the operation log's detail area, whose bytes hold ints,
 * a text, or ints followed by a text.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "fileaccess/FileAccessRecords.h"

namespace ost {
namespace {

// Carries the record types as a template argument pack, with no record objects behind it, so both
// checks deduce the same set; a record absent from AllRecords is tested by neither.
template <class... Records>
struct RecordList {};

using AllRecords =
    RecordList<SFAGuid, _SFADeviceInfo, _SFAFileHeader, _SFAChannelCounts, _SFAStartStopCause, _SFABatchInfo,
               _SFABatchComment, _SFATextField, _SFAMessageInfo, _SFAMessageInfoEx, _SFAGroupInfo, _SFAScaleMark,
               _SFAGroupChannelInfo, _SFAChannelInfo, _SFAAlarmInfo, _SFAOperationLog, _SFASignatureInfo,
               _SFAPlListAItem, _SFAPlListBItem, _SFAPlListCItem, _SFAStartStopTimes, _SFAImageInfo, _SFAFileComment,
               _SFATimeZone, _SFACtrlAlarmSum, _SFACtrlActSum, _SFACtrlInfo, _SFAProgPattern, _SFABackfillInfo,
               _SFASignTargetInfo, _SFAUserInfo, _SFAPasswordServer, _SFACrossRealm>;

template <class... Records>
constexpr bool AllPlain(RecordList<Records...>) {
  return ((std::is_trivially_copyable_v<Records> && std::is_standard_layout_v<Records>)&&...);
}
static_assert(AllPlain(AllRecords{}), "every record is plain memory");

template <class Record>
bool ClearsEveryByte() {
  Record record;
  // The nonzero fill comes first so that a byte ClearRecord misses stays 0xA5 and is found below;
  // leftover stack memory could be zero by chance.
  std::memset(static_cast<void*>(&record), 0xA5, sizeof record);
  ClearRecord(record);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (size_t i = 0; i < sizeof record; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

template <class... Records>
bool AllClear(RecordList<Records...>) {
  // The fold stops at the first record that fails, and the test then reports only false, not which
  // type it was.
  return (ClearsEveryByte<Records>() && ...);
}

TEST(FileAccessRecords, ClearRecordZeroesEveryByteOfEveryRecord) { EXPECT_TRUE(AllClear(AllRecords{})); }

TEST(FileAccessRecords, MessageFormsShareTheirLeadingLayout) {
  // The Ex form holds an int where the plain form holds the 64-bit group mask; the fields
  // before it lie at the same offsets.
  EXPECT_EQ(offsetof(_SFAMessageInfo, text), offsetof(_SFAMessageInfoEx, text));
  EXPECT_EQ(offsetof(_SFAMessageInfo, user), offsetof(_SFAMessageInfoEx, user));
  EXPECT_EQ(offsetof(_SFAMessageInfo, groupMask), 256u);
  EXPECT_EQ(offsetof(_SFAMessageInfoEx, groupNumber), 256u);
  EXPECT_EQ(offsetof(_SFAMessageInfo, messageValue), 272u);
  // The int takes 4 bytes where the mask takes 8, so messageValue sits 4 bytes earlier: 268
  // against 272.
  EXPECT_EQ(offsetof(_SFAMessageInfoEx, messageValue), 268u);
  EXPECT_EQ(offsetof(_SFAOperationLog, detail), 104u);
}

TEST(FileAccessRecords, GuidsCompareByValue) {
  SFAGuid a;
  ClearRecord(a);
  SFAGuid b = a;
  EXPECT_EQ(a, b);
  b.data4[7] = 1;
  EXPECT_FALSE(a == b);
}

TEST(FileAccessRecords, OperationLogDetailAreaInItsThreeForms) {
  _SFAOperationLog log;
  ClearRecord(log);

  // One int.
  log.SetDetailInt(0, 0x790302);
  EXPECT_EQ(log.DetailInt(0), 0x790302);
  EXPECT_EQ(log.DetailInt(1), 0);

  // Two ints followed by a text.
  log.SetDetailInt(1, -5);
  log.SetDetailText(_SFAOperationLog::kDetailTextAfterInts, u"Set point");
  EXPECT_EQ(log.DetailInt(0), 0x790302);
  EXPECT_EQ(log.DetailInt(1), -5);
  EXPECT_EQ(log.DetailText(_SFAOperationLog::kDetailTextAfterInts), u"Set point");

  // A text from the start of the area, over the ints.
  ClearRecord(log);
  log.SetDetailText(_SFAOperationLog::kDetailTextAtStart, u"Alarm ACK");
  EXPECT_EQ(log.DetailText(_SFAOperationLog::kDetailTextAtStart), u"Alarm ACK");
  char16_t first;
  std::memcpy(&first, log.detail, sizeof first);
  EXPECT_EQ(first, u'A');

  // Indexes beyond the two ints neither read nor write.
  log.SetDetailInt(2, 7);
  EXPECT_EQ(log.DetailInt(2), 0);
}

TEST(FileAccessRecords, OperationLogDetailTextIsCutToTheArea) {
  _SFAOperationLog log;
  ClearRecord(log);
  const std::u16string longText(400, u'x');

  log.SetDetailText(_SFAOperationLog::kDetailTextAfterInts, longText);
  // Two ints use 8 bytes of the 520-byte area, leaving 512 bytes or 256 units: 255 characters and
  // the terminating zero.
  EXPECT_EQ(log.DetailText(_SFAOperationLog::kDetailTextAfterInts), std::u16string(255, u'x'));

  log.SetDetailText(_SFAOperationLog::kDetailTextAtStart, longText);
  EXPECT_EQ(log.DetailText(_SFAOperationLog::kDetailTextAtStart), std::u16string(259, u'x'));

  // A text filling the area without its zero (raw bytes) ends at the area's end.
  std::memset(log.detail, 'y', sizeof log.detail);
  // Each unit reads as 0x7979, so no zero is met and the length is 520 / 2 = 260, one more than
  // SetDetailText stores.
  EXPECT_EQ(log.DetailText(_SFAOperationLog::kDetailTextAtStart).size(), 260u);

  // Offsets past the end are ignored.
  log.SetDetailText(_SFAOperationLog::kDetailAreaSize, u"z");
  EXPECT_EQ(log.DetailText(_SFAOperationLog::kDetailAreaSize), u"");
}

}  // namespace
}  // namespace ost
