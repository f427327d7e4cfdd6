// The KT adapter: files of the oldest KT-family recorders in both header versions and both data
// kinds, written by the file builder with their ring of records starting in the middle, read
// through IFileAccess; every answer checked against values worked out from the file's
// description.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/older/KTFileAccessAdapter.h"
#include "platform/Locale.h"
#include "tests/fileaccess/older/KtAdapterTestFiles.h"
#include "tests/fileaccess/older/KtTestTimes.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/TimeValues.h"

namespace ost {
namespace {

using test::BuildKtLegacyFile;
using test::KtLegacySpec;
using test::LocalStandardSeconds;
using test::SampleKtLegacy;
using test::Text;

constexpr int32_t kRecords = 6;

// A time field by field (== compares values, which agree in any form).
testing::AssertionResult SameFields(const SFATime& got, const SFATime& want) {
  if (got.seconds == want.seconds && got.numerator == want.numerator && got.denominator == want.denominator)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "{" << got.seconds << ", " << got.numerator << ", " << got.denominator
                                     << "} is not {" << want.seconds << ", " << want.numerator << ", "
                                     << want.denominator << "}";
}

// Calls `op` on a record full of a pattern: it answers 1 (not in these files) and leaves the
// record as it was.
template <class Record, class Op>
void ExpectNotSupported(const char* name, Op op) {
  static_assert(std::is_trivially_copyable_v<Record>);
  Record record;
  std::memset(static_cast<void*>(&record), 0xA5, sizeof record);
  Record before;
  std::memcpy(static_cast<void*>(&before), &record, sizeof record);
  EXPECT_EQ(op(&record), kFaNotSupported) << name;
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << name;
}

// The sample's reference time (2005-06-07 08:00:00) and its 2-second interval; one interval
// lies before the reference, so the first record is at 07:59:58.
int64_t FirstRecordSeconds() { return LocalStandardSeconds(2005, 6, 7, 7, 59, 58); }

struct KtFile : test::BuiltFile {
  explicit KtFile(const KtLegacySpec& spec) : BuiltFile("data.kt", BuildKtLegacyFile(spec)) {}
};

struct KtCase {
  int version;
  uint8_t dataKind;
};

class KtAdapter : public ::testing::TestWithParam<KtCase> {
 protected:
  void SetUp() override {
    SetThreadLocale(MAKELCID(0x0409, 0));
    file_ = std::make_unique<KtFile>(SampleKtLegacy(GetParam().version, GetParam().dataKind, kRecords, 2));
    ASSERT_EQ(adapter_.Open(file_->path.c_str()), kFaOk);
  }
  void TearDown() override { SetThreadLocale(LOCALE_USER_DEFAULT); }
  bool V2() const { return GetParam().version == 2; }
  bool Display() const { return GetParam().dataKind == 1; }
  // Series s of record i as the sample stores it; the 32-bit channel's values are negative.
  int32_t Value(int32_t channel, int32_t half, int32_t i) const {
    const int32_t series = channel * (Display() ? 2 : 1) + half;
    return channel == 1 ? -(70000 + 10 * i + series) : 10 * i + series;
  }

  std::unique_ptr<KtFile> file_;
  CKTFileAccessAdapter adapter_;
};

TEST_P(KtAdapter, FileHeaderAndDevice) {
  _SFAFileHeader h;
  ASSERT_EQ(adapter_.GetFileHeader(&h), kFaOk);
  // KT100 is family 0x01; the plain-file bit and the data kind (1 one value, 2 minimum/maximum).
  EXPECT_EQ(h.familyCode, 0x01010000u | (Display() ? 2u : 1u));
  EXPECT_EQ(h.recordingValue, 0);
  EXPECT_EQ(Text(h.serialNumber), u"SERIAL-KT");
  EXPECT_EQ(h.timeCorrected, 3);
  EXPECT_EQ(h.linkFlag, -1);
  EXPECT_EQ(h.firstScan, 501);
  EXPECT_EQ(h.lastScan, 0);
  EXPECT_TRUE(test::EqualTimes(h.firstScanTime, (SFATime{FirstRecordSeconds(), 0, 1000})));
  EXPECT_TRUE(test::EqualTimes(h.lastScanTime, (SFATime{FirstRecordSeconds() + 2 * (kRecords - 1), 0, 1000})));
  EXPECT_EQ(h.startMode, 3);  // start code 1: restart after black out
  EXPECT_EQ(h.stopMode, 2);   // stop code 2: auto
  EXPECT_EQ(h.recordingId, SFAGuid{});

  _SFADeviceInfo d;
  ASSERT_EQ(adapter_.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(Text(d.modelName), u"KT100");
  EXPECT_EQ(Text(d.fileMessage), u"DEVICE-KT");
  EXPECT_EQ(d.securityValue, -1);
  EXPECT_EQ(d.signatureFlag, -1);
  EXPECT_EQ(d.dataCount, kRecords);
  EXPECT_EQ(d.scanIntervalMs, 2000);
  EXPECT_EQ(d.daylightFlag, 0);
  EXPECT_EQ(d.timeZoneBias, 0);
  EXPECT_EQ(d.channelTagFlag, 1);
  EXPECT_EQ(d.displayKind, 1);
  EXPECT_EQ(d.textLanguage, 0);
  EXPECT_EQ(d.damageState, 0);
  EXPECT_TRUE(test::EqualTimes(d.triggerTime, (SFATime{LocalStandardSeconds(2005, 6, 7, 8, 0, 0), 0, 1000})));
  EXPECT_EQ(d.triggerScan, 1);
  EXPECT_EQ(d.filePeriodSec, 2 * 3600);

  EXPECT_EQ(adapter_.GetSourceKind(), 0);
  EXPECT_EQ(adapter_.GetTriggerMode(), 1);
  EXPECT_EQ(adapter_.GetReaderFamily(), 3);
}

TEST_P(KtAdapter, ChannelsAtTheirOwnWidths) {
  _SFAChannelCounts counts;
  ASSERT_EQ(adapter_.GetChannelCounts(&counts), kFaOk);
  const std::vector<int32_t> got(std::begin(counts.counts), std::end(counts.counts));
  if (V2())
    EXPECT_EQ(got, (std::vector<int32_t>{1, 1, -1, 1, -1, -1}));
  else
    EXPECT_EQ(got, (std::vector<int32_t>{2, 1, -1, -1, -1, -1}));

  _SFAChannelInfo c;
  ASSERT_EQ(adapter_.GetChannelInfo(0, &c), kFaOk);
  EXPECT_EQ(c.channelKind, 0);
  EXPECT_EQ(c.storageType, 2);
  EXPECT_EQ(Text(c.name), u"CH001");
  EXPECT_EQ(Text(c.tag), u"");
  EXPECT_EQ(Text(c.comment), u"TAG");
  EXPECT_EQ(Text(c.unit), u"degC");
  EXPECT_EQ(c.decimalPlaces, 1);
  EXPECT_EQ(c.scaleKind, 1);
  EXPECT_DOUBLE_EQ(c.spanLower, 0.0);
  EXPECT_DOUBLE_EQ(c.spanUpper, 100.0);
  EXPECT_EQ(c.color, 0x008000);
  EXPECT_EQ(c.reserved, 0);
  EXPECT_EQ(c.inputCorrection, -1);
  ASSERT_EQ(adapter_.GetChannelInfo(1, &c), kFaOk);
  EXPECT_EQ(c.channelKind, 1);
  EXPECT_EQ(c.storageType, 3);
  EXPECT_EQ(Text(c.name), u"CH008");
  EXPECT_DOUBLE_EQ(c.spanUpper, 10.0);
  ASSERT_EQ(adapter_.GetChannelInfo(2, &c), kFaOk);
  EXPECT_EQ(Text(c.name), V2() ? u"CH151" : u"CH013");
  EXPECT_EQ(c.scaleKind, 3);
  EXPECT_DOUBLE_EQ(c.spanLower, -2.0);
  EXPECT_DOUBLE_EQ(c.spanUpper, 4.0);
  EXPECT_EQ(c.lowerExponent, -2);
  EXPECT_EQ(c.upperExponent, 4);
  EXPECT_EQ(adapter_.GetChannelInfo(3, &c), kFaBadArgument);
  EXPECT_EQ(adapter_.GetChannelInfo(-1, &c), kFaBadArgument);

  // The 16-bit channel two bytes a value, the 32-bit channel four, minimum then maximum in a
  // display file; the ring is read from its oldest record on.
  for (int32_t channel : {0, 1})
    test::ExpectChannelValues(adapter_, channel, kRecords, Display(), channel == 1 ? 4 : 2,
                              [&](int32_t i, int half) { return Value(channel, half, i); });

  // A run past the last scan stops there.
  std::vector<uint8_t> buffer(5 * 2 * 4);
  int32_t read = -1;
  ASSERT_EQ(adapter_.ReadChannelValues(0, kRecords - 2, 5, buffer.data(), &read), kFaOk);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(test::ValueAt(buffer, 0, 2), Value(0, 0, kRecords - 2));
  ASSERT_EQ(adapter_.ReadChannelValues(0, kRecords, 5, buffer.data(), &read), kFaOk);
  EXPECT_EQ(read, 0);

  // Status codes: one a value, two a scan in a display file; the sample holds no reserved value.
  const int perScan = Display() ? 2 : 1;
  std::vector<uint16_t> codes(kRecords * 2, 0xFFFF);
  ASSERT_EQ(adapter_.ReadStatusCodes(1, 0, kRecords, codes.data(), &read), kFaOk);
  for (int i = 0; i < kRecords * perScan; ++i) EXPECT_EQ(codes[size_t(i)], 0);
  if (!Display()) {
    EXPECT_EQ(codes[kRecords], 0xFFFF);
  }
}

TEST_P(KtAdapter, ScanTimesFollowTheInterval) {
  std::vector<SFATime> times(kRecords);
  int32_t read = 0;
  ASSERT_EQ(adapter_.ReadScanTimes(0, kRecords, times.data(), &read), kFaOk);
  ASSERT_EQ(read, kRecords);
  for (int32_t i = 0; i < kRecords; ++i)
    EXPECT_TRUE(test::EqualTimes(times[size_t(i)], (SFATime{FirstRecordSeconds() + 2 * i, 0, 1000})));
  ASSERT_EQ(adapter_.ReadScanTimes(kRecords - 1, 3, times.data(), &read), kFaOk);
  EXPECT_EQ(read, 1);
  EXPECT_EQ(adapter_.ReadScanTimes(kRecords, 1, times.data(), &read), kFaBadArgument);
  EXPECT_EQ(adapter_.ReadScanTimes(0, 0, times.data(), &read), kFaBadArgument);
}

TEST_P(KtAdapter, AlarmsAsTwoEdges) {
  int32_t count = 0;
  ASSERT_EQ(adapter_.GetAlarmCount(&count), kFaOk);
  ASSERT_EQ(count, 4);
  // Record 0: channel number 7 (index 1), level 1, type 4, on at record 1, off at record 3;
  // record 1: channel 0, level 3, type 2, still on: its falling edge was not recorded.
  const int64_t eight = LocalStandardSeconds(2005, 6, 7, 8, 0, 0), nine = LocalStandardSeconds(2005, 6, 7, 9, 0, 0);
  test::ExpectAlarm(adapter_, 0, {0, 1, 1, 2, 4, -1, 1, {eight, 0, 1000}});
  test::ExpectAlarm(adapter_, 1, {0, 1, 2, 2, 4, -1, 3, {nine, 0, 1000}});
  test::ExpectAlarm(adapter_, 2, {1, 0, 1, 8, 2, -1, kRecords - 2, {eight, 0, 1000}});
  test::ExpectAlarm(adapter_, 3, {1, 0, 2, 8, 2, -1, -1, {nine, 0, 1000}});
  _SFAAlarmInfo a;
  EXPECT_EQ(adapter_.GetAlarm(4, &a), kFaIndexOutOfRange);
  EXPECT_EQ(adapter_.GetAlarm(-1, &a), kFaIndexOutOfRange);

  // Alarm bits per record (bit 0-3: level 1-4). Channel 1's level-1 alarm covers records 1 to 3
  // (version 1 event data ends one record earlier); channel 0's level-3 alarm the last two.
  std::vector<uint8_t> bits(kRecords + 2, 0xEE);
  int32_t read = 0;
  ASSERT_EQ(adapter_.ReadChannelStatusKinds(1, 0, kRecords, bits.data(), &read), kFaOk);
  ASSERT_EQ(read, kRecords);
  const int lastOn = !V2() && !Display() ? 2 : 3;
  for (int i = 0; i < kRecords; ++i) EXPECT_EQ(bits[size_t(i)], i >= 1 && i <= lastOn ? 2 : 0) << i;
  ASSERT_EQ(adapter_.ReadChannelStatusKinds(0, 3, 10, bits.data(), &read), kFaOk);
  ASSERT_EQ(read, 3);
  EXPECT_EQ(bits[0], 0);
  EXPECT_EQ(bits[1], 8);
  EXPECT_EQ(bits[2], 8);
}

TEST_P(KtAdapter, MessagesAndTheirScanTime) {
  int32_t count = 0;
  ASSERT_EQ(adapter_.GetMessageCount(&count), kFaOk);
  ASSERT_EQ(count, 1);
  _SFAMessageInfo m;
  ASSERT_EQ(adapter_.GetMessage(0, &m), kFaOk);
  EXPECT_EQ(m.messageNumber, 4);  // stored 3
  EXPECT_EQ(m.entryIndex, 0);
  EXPECT_EQ(m.cause, 3);  // writer code 2: remote in
  EXPECT_EQ(m.scanNumber, kRecords - 2);
  // The last record's time less one interval.
  EXPECT_TRUE(test::EqualTimes(m.scanTime, (SFATime{FirstRecordSeconds() + 2 * (kRecords - 2), 0, 1000})));
  EXPECT_TRUE(test::EqualTimes(m.writtenTime, (SFATime{LocalStandardSeconds(2005, 6, 7, 8, 30, 0), 0, 1000})));
  EXPECT_EQ(Text(m.text), u"MESSAGE");
  EXPECT_EQ(Text(m.user), u"USER");
  EXPECT_EQ(m.groupMask, -1);
  EXPECT_EQ(m.storedGroupNumber, -1);
  _SFAMessageInfoEx ex;
  ASSERT_EQ(adapter_.GetMessageEx(0, &ex), kFaOk);
  EXPECT_EQ(ex.groupNumber, -1);
  EXPECT_TRUE(test::EqualTimes(ex.scanTime, m.scanTime));
  EXPECT_EQ(adapter_.GetMessage(1, &m), kFaIndexOutOfRange);
}

TEST_P(KtAdapter, GroupsAndTripLines) {
  int32_t groups = 0, places = 0;
  ASSERT_EQ(adapter_.GetGroupCount(&groups), kFaOk);
  ASSERT_EQ(adapter_.GetChannelsPerGroup(&places), kFaOk);
  EXPECT_EQ(groups, V2() ? 23 : 4);
  EXPECT_EQ(places, 10);

  _SFAGroupInfo g;
  ASSERT_EQ(adapter_.GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(g.groupNumber, 0);
  EXPECT_EQ(g.present, 1);
  EXPECT_EQ(Text(g.name), u"ALPHA");
  EXPECT_EQ(g.channelCount, 4);
  ASSERT_EQ(adapter_.GetGroupInfo(2, &g), kFaOk);
  EXPECT_EQ(Text(g.name), V2() ? u"Group03" : u"");
  EXPECT_EQ(adapter_.GetGroupInfo(groups, &g), kFaIndexOutOfRange);

  // Group 0, place 0: channel 0 (span 0-100 over scale positions 0-100) with trip lines at 50
  // (colour 2), at 200 (outside the scale: not shown), off, and at 0 (colour 5).
  _SFAGroupChannelInfo c;
  ASSERT_EQ(adapter_.GetGroupChannel(0, 0, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, 0);
  EXPECT_EQ(c.placeFlag, 1);
  EXPECT_DOUBLE_EQ(c.spanLower, 0.0);
  EXPECT_DOUBLE_EQ(c.spanUpper, 100.0);
  EXPECT_EQ(c.zoneLower, 0);
  EXPECT_EQ(c.zoneUpper, 100);
  EXPECT_EQ(c.marks[0].shown, 1);
  EXPECT_DOUBLE_EQ(c.marks[0].position, 50.0);
  EXPECT_EQ(c.marks[0].color, 0xFF0000u);
  EXPECT_EQ(c.marks[1].shown, 0);
  EXPECT_EQ(c.marks[1].color, 0x02FF0000u);
  EXPECT_DOUBLE_EQ(c.marks[1].position, 0.0);
  EXPECT_EQ(c.marks[2].shown, 0);
  EXPECT_DOUBLE_EQ(c.marks[2].position, 75.0);
  EXPECT_EQ(c.marks[3].shown, 1);
  EXPECT_DOUBLE_EQ(c.marks[3].position, 0.0);
  EXPECT_EQ(c.marks[3].color, 0x00A5FFu);
  EXPECT_EQ(c.channelColor, 0x008000u);
  EXPECT_EQ(c.displayFlag, 1);
  EXPECT_EQ(c.logDisplay, 0);
  EXPECT_EQ(c.displayValue, -1);
  EXPECT_DOUBLE_EQ(c.displayFactor, 1.0);
  // The logarithmic channel's span in powers of ten.
  ASSERT_EQ(adapter_.GetGroupChannel(0, 2, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, 2);
  EXPECT_DOUBLE_EQ(c.spanLower, 0.01);
  EXPECT_DOUBLE_EQ(c.spanUpper, 10000.0);
  EXPECT_EQ(c.logDisplay, 1);
  // A number no channel has, an empty place, and places outside the layout.
  ASSERT_EQ(adapter_.GetGroupChannel(0, 3, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, -1);
  EXPECT_EQ(c.displayValue, -1);
  ASSERT_EQ(adapter_.GetGroupChannel(1, 1, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, -1);
  EXPECT_EQ(adapter_.GetGroupChannel(0, 10, &c), kFaIndexOutOfRange);
  EXPECT_EQ(adapter_.GetGroupChannel(groups, 0, &c), kFaIndexOutOfRange);
}

TEST_P(KtAdapter, StartStopBatchAndTexts) {
  _SFAStartStopCause s;
  ASSERT_EQ(adapter_.GetStartStopCause(&s), kFaOk);
  EXPECT_EQ(s.startCause, 2);  // code 0: key in
  EXPECT_EQ(s.stopCause, 8);   // code 1: written by a user
  EXPECT_EQ(Text(s.startUser), u"STARTER");
  EXPECT_EQ(Text(s.stopUser), u"STOPPER");

  _SFABatchInfo b;
  ASSERT_EQ(adapter_.GetBatchInfo(&b), kFaOk);
  EXPECT_EQ(b.present, 1);
  EXPECT_EQ(Text(b.batchName), u"B-77");
  EXPECT_EQ(b.lotNumber, 12);
  EXPECT_EQ(b.lotDigits, 4);

  int32_t count = 0;
  ASSERT_EQ(adapter_.GetBatchCommentCount(&count), kFaOk);
  EXPECT_EQ(count, 3);
  _SFABatchComment c;
  ASSERT_EQ(adapter_.GetBatchComment(0, &c), kFaOk);
  EXPECT_EQ(Text(c.title), u"HEAD");
  EXPECT_EQ(Text(c.comment), u"COMMENT1");
  EXPECT_TRUE(test::EqualTimes(c.time, (SFATime{LocalStandardSeconds(2005, 6, 7, 10, 0, 0), 0, 1000})));
  ASSERT_EQ(adapter_.GetBatchComment(1, &c), kFaOk);
  EXPECT_EQ(Text(c.title), u"HEAD");
  EXPECT_EQ(Text(c.comment), u"");
  EXPECT_EQ(adapter_.GetBatchComment(3, &c), kFaIndexOutOfRange);

  ASSERT_EQ(adapter_.GetTextFieldCount(&count), kFaOk);
  EXPECT_EQ(count, 3);
  const char16_t* titles[] = {u"Application", u"Supervisor", u"Manager"};
  const char16_t* texts[] = {u"F1", u"F2", u"F3"};
  for (int i = 0; i < 3; ++i) {
    _SFATextField f;
    ASSERT_EQ(adapter_.GetTextField(i, &f), kFaOk);
    EXPECT_EQ(Text(f.title), titles[i]);
    EXPECT_EQ(Text(f.text), texts[i]);
  }
  _SFATextField f;
  EXPECT_EQ(adapter_.GetTextField(3, &f), kFaIndexOutOfRange);
  // Under a Japanese thread locale the titles are the half-width katakana names.
  SetThreadLocale(MAKELCID(0x0411, 0));
  ASSERT_EQ(adapter_.GetTextField(2, &f), kFaOk);
  EXPECT_EQ(Text(f.title), u"\uFF8F\uFF88\uFF70\uFF7C\uFF9E\uFF6C\uFF70");
}

TEST_P(KtAdapter, WhatTheFormatHasNot) {
  int32_t n = 0;
  EXPECT_EQ(adapter_.GetOperationLogCount(&n), kFaNotSupported);
  EXPECT_EQ(adapter_.GetSignatureCount(&n), kFaNotSupported);
  EXPECT_EQ(adapter_.GetPlListACount(&n), kFaNotSupported);
  EXPECT_EQ(adapter_.GetImageCount(&n), kFaNotSupported);
  EXPECT_EQ(adapter_.GetCtrlInfoCount(&n), kFaNotSupported);
  EXPECT_EQ(adapter_.GetBackfillCount(&n), kFaNotSupported);
  _SFATimeZone zone;
  EXPECT_EQ(adapter_.GetTimeZone(&zone), kFaNotSupported);
  EXPECT_EQ(adapter_.GetKtaFileValue(0, 0), 0);
  EXPECT_EQ(adapter_.Reserved25(), 1);

  // Every operation these files have nothing for answers 1 and leaves its argument as it was.
  IFileAccess& a = adapter_;
  ExpectNotSupported<int32_t>("GetOperationLogCount", [&](auto* r) { return a.GetOperationLogCount(r); });
  ExpectNotSupported<_SFAOperationLog>("GetOperationLog", [&](auto* r) { return a.GetOperationLog(0, r); });
  ExpectNotSupported<std::array<char16_t, kFaOperationLogDetailChars>>(
      "GetOperationLogDetail", [&](auto* r) { return a.GetOperationLogDetail(0, 0, r->data()); });
  ExpectNotSupported<int32_t>("GetSignatureCount", [&](auto* r) { return a.GetSignatureCount(r); });
  ExpectNotSupported<_SFASignatureInfo>("GetSignature", [&](auto* r) { return a.GetSignature(0, r); });
  ExpectNotSupported<int32_t>("GetPlListACount", [&](auto* r) { return a.GetPlListACount(r); });
  ExpectNotSupported<_SFAPlListAItem>("GetPlListA", [&](auto* r) { return a.GetPlListA(0, r); });
  ExpectNotSupported<int32_t>("GetPlListBCount", [&](auto* r) { return a.GetPlListBCount(r); });
  ExpectNotSupported<_SFAPlListBItem>("GetPlListB", [&](auto* r) { return a.GetPlListB(0, r); });
  ExpectNotSupported<int32_t>("GetPlListCCount", [&](auto* r) { return a.GetPlListCCount(r); });
  ExpectNotSupported<_SFAPlListCItem>("GetPlListC", [&](auto* r) { return a.GetPlListC(0, r); });
  ExpectNotSupported<_SFAStartStopTimes>("GetStartStopTimes", [&](auto* r) { return a.GetStartStopTimes(r); });
  ExpectNotSupported<int32_t>("GetImageCount", [&](auto* r) { return a.GetImageCount(r); });
  ExpectNotSupported<_SFAImageInfo>("GetImage", [&](auto* r) { return a.GetImage(0, r); });
  ExpectNotSupported<std::array<uint8_t, 16>>("ReadImageData",
                                              [&](auto* r) { return a.ReadImageData(0, 16, r->data()); });
  ExpectNotSupported<std::array<uint8_t, 16>>("ReadImageDataEx",
                                              [&](auto* r) { return a.ReadImageDataEx(0, 16, r->data()); });
  ExpectNotSupported<int32_t>("GetFileCommentCount", [&](auto* r) { return a.GetFileCommentCount(r); });
  ExpectNotSupported<_SFAFileComment>("GetFileComment", [&](auto* r) { return a.GetFileComment(0, r); });
  ExpectNotSupported<_SFATimeZone>("GetTimeZone", [&](auto* r) { return a.GetTimeZone(r); });
  ExpectNotSupported<int32_t>("GetCtrlAlarmSumCount", [&](auto* r) { return a.GetCtrlAlarmSumCount(r); });
  ExpectNotSupported<_SFACtrlAlarmSum>("GetCtrlAlarmSum", [&](auto* r) { return a.GetCtrlAlarmSum(0, r); });
  ExpectNotSupported<int32_t>("GetCtrlActSumCount", [&](auto* r) { return a.GetCtrlActSumCount(r); });
  ExpectNotSupported<_SFACtrlActSum>("GetCtrlActSum", [&](auto* r) { return a.GetCtrlActSum(0, r); });
  ExpectNotSupported<int32_t>("GetCtrlInfoCount", [&](auto* r) { return a.GetCtrlInfoCount(r); });
  ExpectNotSupported<_SFACtrlInfo>("GetCtrlInfo", [&](auto* r) { return a.GetCtrlInfo(0, r); });
  ExpectNotSupported<int32_t>("GetProgramPatternCount", [&](auto* r) { return a.GetProgramPatternCount(r); });
  ExpectNotSupported<_SFAProgPattern>("GetProgramPattern", [&](auto* r) { return a.GetProgramPattern(0, r); });
  ExpectNotSupported<int32_t>("GetBackfillCount", [&](auto* r) { return a.GetBackfillCount(r); });
  ExpectNotSupported<_SFABackfillInfo>("GetBackfillInfo", [&](auto* r) { return a.GetBackfillInfo(0, r); });
}

// Opened from its bytes, the adapter answers every query of the file's information as the one
// reading the disk does, also after the thread's locale changed while it was open.
TEST_P(KtAdapter, FromBytesAnswersAsFromTheDiskUnderEachLocale) {
  // The device text's 0xE1 (a degree sign to the recorder) reads as another character under each
  // locale's code page.
  KtLegacySpec spec = SampleKtLegacy(GetParam().version, GetParam().dataKind, kRecords, 2);
  spec.text2 =
      "DEV 20\xE1"
      "C";
  const KtFile onDisk(spec);
  CKTFileAccessAdapter fromDisk, fromBytes;
  ASSERT_EQ(fromDisk.Open(onDisk.path.c_str()), kFaOk);
  ASSERT_EQ(fromBytes.OpenBytes(BuildKtLegacyFile(spec)), kFaOk);
  auto same = [](IFileAccess& a, IFileAccess& b) {
    _SFADeviceInfo da, db;
    EXPECT_EQ(a.GetDeviceInfo(&da), b.GetDeviceInfo(&db));
    EXPECT_EQ(0, std::memcmp(&da, &db, sizeof da));
    _SFAFileHeader ha, hb;
    EXPECT_EQ(a.GetFileHeader(&ha), b.GetFileHeader(&hb));
    EXPECT_EQ(0, std::memcmp(&ha, &hb, sizeof ha));
    _SFABatchInfo ba, bb;
    EXPECT_EQ(a.GetBatchInfo(&ba), b.GetBatchInfo(&bb));
    EXPECT_EQ(0, std::memcmp(&ba, &bb, sizeof ba));
    for (int i = 0; i <= 3; ++i) {
      _SFABatchComment ca, cb;
      ClearRecord(ca);
      ClearRecord(cb);
      EXPECT_EQ(a.GetBatchComment(i, &ca), b.GetBatchComment(i, &cb));
      EXPECT_EQ(0, std::memcmp(&ca, &cb, sizeof ca));
      _SFATextField fa, fb;
      ClearRecord(fa);
      ClearRecord(fb);
      EXPECT_EQ(a.GetTextField(i, &fa), b.GetTextField(i, &fb));
      EXPECT_EQ(0, std::memcmp(&fa, &fb, sizeof fa));
    }
  };
  _SFADeviceInfo english, japanese;
  same(fromBytes, fromDisk);
  fromBytes.GetDeviceInfo(&english);
  SetThreadLocale(MAKELCID(0x0411, 0));
  same(fromBytes, fromDisk);
  fromBytes.GetDeviceInfo(&japanese);
  EXPECT_NE(Text(english.fileMessage), Text(japanese.fileMessage));
  SetThreadLocale(MAKELCID(0x0409, 0));
  same(fromBytes, fromDisk);
}

INSTANTIATE_TEST_SUITE_P(Versions, KtAdapter, ::testing::Values(KtCase{1, 0}, KtCase{1, 1}, KtCase{2, 0}, KtCase{2, 1}),
                         [](const auto& info) {
                           return "Version" + std::to_string(info.param.version) +
                                  (info.param.dataKind ? "Display" : "Event");
                         });

TEST(KtAdapterFile, ReservedValuesGiveStatusCodes) {
  KtLegacySpec spec = SampleKtLegacy(1, 0, 3, 1);
  // The 16-bit channel holds +OVER, a plain value and SKIP; the 32-bit channel the same codes.
  spec.rows[0][0] = 0x7FFF;
  spec.rows[1][0] = 0x0010;
  spec.rows[2][0] = static_cast<int16_t>(0x8002);
  spec.rows[0][1] = 0x7FFF7FFF;
  spec.rows[1][1] = 0x7FFA;  // a 16-bit code only
  spec.rows[2][1] = static_cast<int32_t>(0x80028002u);
  const KtFile file(spec);
  CKTFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  uint16_t codes[3];
  int32_t read = 0;
  ASSERT_EQ(adapter.ReadStatusCodes(0, 0, 3, codes, &read), kFaOk);
  EXPECT_EQ(read, 3);
  EXPECT_EQ(std::vector<uint16_t>(codes, codes + 3), (std::vector<uint16_t>{1, 0, 3}));
  ASSERT_EQ(adapter.ReadStatusCodesEx(1, 0, 3, codes, &read), kFaOk);
  EXPECT_EQ(std::vector<uint16_t>(codes, codes + 3), (std::vector<uint16_t>{1, 0, 3}));
}

TEST(KtAdapterFile, DisplayFileReadsTenScansAsTwentyValues) {
  KtLegacySpec spec = SampleKtLegacy(2, 1, 12, 7);
  const KtFile file(spec);
  CKTFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  std::vector<uint8_t> buffer(40);
  int32_t read = 0;
  ASSERT_EQ(adapter.ReadChannelValues(0, 1, 10, buffer.data(), &read), kFaOk);
  EXPECT_EQ(read, 10);
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(test::ValueAt(buffer, 2 * size_t(j), 2), 10 * (j + 1));
    EXPECT_EQ(test::ValueAt(buffer, 2 * size_t(j) + 1, 2), 10 * (j + 1) + 1);
  }
  uint16_t codes[20];
  ASSERT_EQ(adapter.ReadStatusCodes(0, 0, 10, codes, &read), kFaOk);
  EXPECT_EQ(read, 10);
}

TEST(KtAdapterFile, FileWithoutInfoOrAlarmsOrGroups) {
  KtLegacySpec spec = SampleKtLegacy(2, 0);
  spec.info.reset();
  spec.alarms.clear();
  spec.messages.clear();
  spec.groups.clear();
  const KtFile file(spec);
  CKTFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  _SFAStartStopCause s;
  EXPECT_EQ(adapter.GetStartStopCause(&s), 2);
  _SFABatchInfo b;
  ASSERT_EQ(adapter.GetBatchInfo(&b), kFaOk);
  EXPECT_EQ(b.present, 0);
  EXPECT_EQ(b.lotNumber, 0);
  EXPECT_EQ(b.lotDigits, 0);
  int32_t n = -1;
  ASSERT_EQ(adapter.GetAlarmCount(&n), kFaOk);
  EXPECT_EQ(n, 0);
  uint8_t bits[6];
  ASSERT_EQ(adapter.ReadChannelStatusKinds(0, 0, 6, bits, &n), kFaOk);
  EXPECT_EQ(n, 6);
  for (uint8_t bit : bits) EXPECT_EQ(bit, 0);
  _SFAGroupInfo g;
  ASSERT_EQ(adapter.GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(Text(g.name), u"Group01");
  EXPECT_EQ(g.channelCount, 0);
}

TEST(KtAdapterFile, DamagedBodyStillOpens) {
  KtLegacySpec spec = SampleKtLegacy(1, 1);
  spec.breakBodyCrc = true;
  const KtFile file(spec);
  CKTFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  _SFADeviceInfo d;
  ASSERT_EQ(adapter.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.damageState, 1);
}

TEST(KtAdapterFile, AlarmCodesOfEachRecordOnBothEdges) {
  // Level code to alarm bit (0-3 to 1, 2, 4, 8, else 0) and type code (0-8 kept, else -1), on
  // both edges of each record; a record number 0 is an edge that was not recorded, a channel
  // number without a channel gives channel -1.
  struct Case {
    int16_t number;
    uint8_t level, type;
    uint32_t onBack, offBack;  // records before the newest; 0: not recorded
    int32_t channel, bit, alarmType, onScan, offScan;
  };
  const Case cases[] = {
      {0, 0, 0, 5, 4, 0, 1, 0, 1, 2},    {7, 2, 8, 4, 3, 1, 4, 8, 2, 3},      {12, 3, 9, 3, 0, 2, 8, -1, 3, -1},
      {0, 4, 21, 0, 1, 0, 0, -1, -1, 5}, {33, 1, 255, 2, 1, -1, 2, -1, 4, 5},
  };
  KtLegacySpec spec = SampleKtLegacy(1, 0);
  const uint32_t newest = uint32_t(spec.before60 + kRecords);
  spec.alarms.clear();
  for (const Case& c : cases) {
    test::KtLegacyAlarmSpec a;
    a.number = c.number;
    a.level = c.level;
    a.alarmType = c.type;
    a.on = test::KtTimeOf(5, 6, 7, 8, 0, 0, 3);
    a.onSequence = c.onBack ? newest + 1 - c.onBack : 0;
    a.off = test::KtTimeOf(5, 6, 7, 9, 0, 0, 6);
    a.offSequence = c.offBack ? newest + 1 - c.offBack : 0;
    spec.alarms.push_back(a);
  }
  const KtFile file(spec);
  CKTFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  int32_t count = 0;
  ASSERT_EQ(adapter.GetAlarmCount(&count), kFaOk);
  ASSERT_EQ(count, 2 * int32_t(std::size(cases)));
  const int64_t eight = LocalStandardSeconds(2005, 6, 7, 8, 0, 0), nine = LocalStandardSeconds(2005, 6, 7, 9, 0, 0);
  for (int32_t k = 0; k < int32_t(std::size(cases)); ++k) {
    const Case& c = cases[k];
    test::ExpectAlarm(adapter, 2 * k, {k, c.channel, 1, c.bit, c.alarmType, -1, c.onScan, {eight, 375, 1000}});
    test::ExpectAlarm(adapter, 2 * k + 1, {k, c.channel, 2, c.bit, c.alarmType, -1, c.offScan, {nine, 750, 1000}});
  }
  _SFAAlarmInfo a;
  ASSERT_EQ(adapter.GetAlarm(1, &a), kFaOk);
  EXPECT_TRUE(SameFields(a.time, {nine, 750, 1000}));
  EXPECT_EQ(adapter.GetAlarm(count, &a), kFaIndexOutOfRange);
  EXPECT_EQ(adapter.GetAlarm(0, nullptr), kFaBadArgument);
}

TEST(KtAdapterFile, MessageNumbersAndCauses) {
  // The number made 1-based unless negative; the writer code through the common causes.
  struct Case {
    int8_t number, kind;
    int32_t messageNumber, cause;
  };
  const Case cases[] = {{-1, -1, -1, 1}, {0, 0, 1, 2}, {3, 1, 4, 8}, {126, 2, 127, 3}, {-5, 3, -5, 4}, {1, 4, 2, 0}};
  KtLegacySpec spec = SampleKtLegacy(2, 1);
  const uint32_t newest = uint32_t(spec.before60 + kRecords);
  spec.messages.clear();
  for (size_t i = 0; i < std::size(cases); ++i) {
    test::KtLegacyMessageSpec m;
    m.number = cases[i].number;
    m.kind = cases[i].kind;
    m.sequence = newest - uint32_t(i % kRecords);
    m.text = "M" + std::to_string(i);
    spec.messages.push_back(m);
  }
  const KtFile file(spec);
  CKTFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  int32_t count = 0;
  ASSERT_EQ(adapter.GetMessageCount(&count), kFaOk);
  ASSERT_EQ(count, int32_t(std::size(cases)));
  for (int32_t i = 0; i < count; ++i) {
    _SFAMessageInfo m;
    ASSERT_EQ(adapter.GetMessage(i, &m), kFaOk);
    EXPECT_EQ(m.messageNumber, cases[i].messageNumber) << i;
    EXPECT_EQ(m.cause, cases[i].cause) << i;
    EXPECT_EQ(m.entryIndex, i);
    EXPECT_EQ(m.scanNumber, kRecords - 1 - i % kRecords) << i;
    EXPECT_EQ(Text(m.text), u"M" + std::u16string(1, char16_t(u'0' + i)));
    EXPECT_EQ(m.groupMask, kFaAllGroups);
    EXPECT_EQ(m.entryValue, 0);
    EXPECT_EQ(m.storedGroupNumber, -1);
  }
}

TEST(KtAdapterFile, IntervalInMillisecondsCarriesEighths) {
  // 1.5 s (unit 3: milliseconds), reference 08:00:00.250 with one record before it: the first
  // record is at 07:59:58.750, record i 1.5 s later each.
  KtLegacySpec spec = SampleKtLegacy(1, 1);
  spec.intervalUnit = 3;
  spec.intervalValue = 1500;
  spec.reference = test::KtTimeOf(5, 6, 7, 8, 0, 0, 2);
  spec.messages[0].time = test::KtTimeOf(5, 6, 7, 8, 30, 0, 5);
  spec.info->commentTime = test::KtTimeOf(5, 6, 7, 10, 0, 0, 7);
  const KtFile file(spec);
  CKTFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  const int64_t first = LocalStandardSeconds(2005, 6, 7, 7, 59, 58);
  auto at = [first](int32_t i) {  // record i's time, 750 ms + i x 1.5 s after `first`
    const int64_t ms = 750 + 1500 * int64_t{i};
    return SFATime{first + ms / 1000, int32_t(ms % 1000), 1000};
  };

  _SFADeviceInfo d;
  ASSERT_EQ(adapter.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.scanIntervalMs, 1500);
  EXPECT_TRUE(SameFields(d.triggerTime, SFATime{LocalStandardSeconds(2005, 6, 7, 8, 0, 0), 250, 1000}));
  _SFAFileHeader h;
  ASSERT_EQ(adapter.GetFileHeader(&h), kFaOk);
  EXPECT_TRUE(SameFields(h.firstScanTime, at(0)));
  EXPECT_TRUE(SameFields(h.lastScanTime, at(kRecords - 1)));

  std::vector<SFATime> times(kRecords);
  int32_t read = 0;
  ASSERT_EQ(adapter.ReadScanTimes(0, kRecords, times.data(), &read), kFaOk);
  ASSERT_EQ(read, kRecords);
  for (int32_t i = 0; i < kRecords; ++i) EXPECT_TRUE(SameFields(times[size_t(i)], at(i))) << i;

  _SFAMessageInfo m;
  ASSERT_EQ(adapter.GetMessage(0, &m), kFaOk);
  EXPECT_TRUE(SameFields(m.scanTime, at(kRecords - 2)));
  EXPECT_TRUE(SameFields(m.writtenTime, SFATime{LocalStandardSeconds(2005, 6, 7, 8, 30, 0), 625, 1000}));
  _SFABatchComment c;
  ASSERT_EQ(adapter.GetBatchComment(2, &c), kFaOk);
  EXPECT_TRUE(SameFields(c.time, SFATime{LocalStandardSeconds(2005, 6, 7, 10, 0, 0), 875, 1000}));
  EXPECT_EQ(Text(c.comment), u"COMMENT3");
}

TEST(KtAdapterFile, MessageScanTimeBefore1970HasTheSignOfItsSeconds) {
  // A message from far before the ring (its sequence number 1, the newest record's 2,000,000,000)
  // stands at a scan time before 1970: whole seconds and milliseconds both toward zero.
  KtLegacySpec spec = SampleKtLegacy(1, 0);
  spec.intervalUnit = 3;
  spec.intervalValue = 1500;
  spec.reference = test::KtTimeOf(5, 6, 7, 8, 0, 0, 2);
  spec.newest68 = 2000000000;
  spec.alarms.clear();
  spec.messages[0].sequence = 1;
  const KtFile file(spec);
  CKTFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  _SFAFileHeader h;
  ASSERT_EQ(adapter.GetFileHeader(&h), kFaOk);
  ASSERT_EQ(h.lastScanTime.numerator, 250);
  _SFAMessageInfo m;
  ASSERT_EQ(adapter.GetMessage(0, &m), kFaOk);
  const int32_t scan = 1 + kRecords - 2000000000 - 1;
  ASSERT_EQ(m.scanNumber, scan);
  // last - (records - scan - 1) x 1.5 s = last seconds + 0.25 s - 2,999,999,998.5 s
  //                                     = (last seconds - 2,999,999,998) s - 0.25 s
  EXPECT_TRUE(SameFields(m.scanTime, {h.lastScanTime.seconds - 2999999998LL, -250, 1000}));
}

TEST(KtAdapterFile, TagSwitchAndPeriodBytes) {
  // The tag switch (0 shows tags), the period mode (1 or 2, else 0) and the period (count x
  // minute, hour, day or week by the unit, else 0).
  struct Case {
    uint8_t tagSwitch, periodMode;
    int8_t periodCount;
    uint8_t periodUnit;
    int32_t tagFlag, displayKind, periodSeconds;
    const char16_t* comment;
  };
  const Case cases[] = {
      {0, 1, 2, 2, 1, 1, 7200, u"TAG"},   {1, 2, 3, 1, 0, 2, 180, u""},  {7, 3, 1, 4, 0, 0, 604800, u""},
      {0, 0, 5, 3, 1, 0, 432000, u"TAG"}, {0, 2, 9, 5, 1, 2, 0, u"TAG"},
  };
  for (const int version : {1, 2})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "version " << version << " tag switch " << int(c.tagSwitch) << " mode "
                                      << int(c.periodMode) << " unit " << int(c.periodUnit));
      KtLegacySpec spec = SampleKtLegacy(version, 0);
      spec.tagSwitch = c.tagSwitch;
      spec.periodMode = c.periodMode;
      spec.periodCount = c.periodCount;
      spec.periodUnit = c.periodUnit;
      CKTFileAccessAdapter adapter;
      ASSERT_EQ(adapter.OpenBytes(BuildKtLegacyFile(spec)), kFaOk);
      _SFADeviceInfo d;
      ASSERT_EQ(adapter.GetDeviceInfo(&d), kFaOk);
      EXPECT_EQ(d.channelTagFlag, c.tagFlag);
      EXPECT_EQ(d.displayKind, c.displayKind);
      EXPECT_EQ(d.filePeriodSec, c.periodSeconds);
      _SFAChannelInfo info;
      ASSERT_EQ(adapter.GetChannelInfo(0, &info), kFaOk);
      EXPECT_EQ(Text(info.comment), c.comment);
      EXPECT_EQ(Text(info.tag), u"");
    }
}

TEST(KtAdapterFile, ClosedAndRefused) {
  CKTFileAccessAdapter adapter;
  int32_t n = 0;
  // The two fixed counts answer before a file is open; everything else needs one.
  ASSERT_EQ(adapter.GetBatchCommentCount(&n), kFaOk);
  EXPECT_EQ(n, 3);
  ASSERT_EQ(adapter.GetTextFieldCount(&n), kFaOk);
  EXPECT_EQ(n, 3);
  _SFADeviceInfo d;
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);
  EXPECT_EQ(adapter.GetGroupCount(&n), kFaBadArgument);
  EXPECT_EQ(adapter.GetChannelsPerGroup(&n), kFaBadArgument);
  EXPECT_EQ(adapter.GetDeviceInfo(nullptr), kFaBadArgument);

  EXPECT_EQ(adapter.Open(nullptr), kFaBadArgument);
  EXPECT_EQ(adapter.Open(u"/no/such/file.kt"), kFaBadArgument);
  // A file of no channels is refused by the library's identification.
  KtLegacySpec spec = SampleKtLegacy(1, 0);
  spec.channelCountOverride = 0;
  EXPECT_EQ(adapter.OpenBytes(BuildKtLegacyFile(spec)), kFaBadArgument);
  // Not a KT data file at all.
  EXPECT_EQ(adapter.OpenBytes(std::vector<uint8_t>(400, 0x41)), kFaBadArgument);
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);

  // Bytes in memory open as the file does, and Close lets go of them.
  ASSERT_EQ(adapter.OpenBytes(BuildKtLegacyFile(SampleKtLegacy(2, 1))), kFaOk);
  ASSERT_EQ(adapter.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.dataCount, 6);
  adapter.Close();
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);
}

// The text fields' titles: each user-level name as GetUserLevelName gives it under the thread's
// locale, cut to the title, the units after its terminator left alone; asked in turn under two
// locales and again, and for indices without a name.
TEST(KtFamilyTitles, UserLevelNamesUnderEachLocale) {
  struct LocaleBack {
    ~LocaleBack() { SetThreadLocale(LOCALE_USER_DEFAULT); }
  } back;
  for (const LCID locale : {MAKELCID(0x0409, 0), MAKELCID(0x0411, 0), MAKELCID(0x0409, 0), MAKELCID(0x0411, 0)}) {
    SetThreadLocale(locale);
    for (int index : {0, 1, 2, 3, 4, 5, 2, -1, 6, 7}) {
      char16_t title[24];
      std::fill(std::begin(title), std::end(title), u'#');
      CopyUserLevelName(index, title);
      CString name;
      GetUserLevelName(index, locale, &name);
      const std::u16string expected(name.view().substr(0, 23));
      EXPECT_EQ(std::u16string(title), expected) << index;
      for (size_t k = expected.size() + 1; k < std::size(title); ++k) EXPECT_EQ(title[k], u'#') << index;
    }
  }
}

// A recorder text widens as the general conversion widens it, whatever its bytes: plain texts,
// the degree sign, a text filling its field without a 0, one longer than the wide field, bytes
// from 0x80 on (before and after a 0), for every language code and codes outside them, under the
// locales of each code page; the KT family's texts as those of the thread locale's code page.
TEST(KtFamilyTexts, WidenedAsTheGeneralConversionWidensThem) {
  struct LocaleBack {
    ~LocaleBack() { SetThreadLocale(LOCALE_USER_DEFAULT); }
  } back;
  // Octal escapes: \200 is 0x80, \341 0xE1, \202\240 a double-byte character of code page 932.
  const std::string texts[] = {"",
                               "ABC",
                               "A^B^",
                               "\177~{|}",
                               std::string(16, 'x'),
                               "A\200B",
                               "\341C",
                               "DEV 20\341C",
                               std::string("AB\0\341", 4),
                               "\202\240",
                               std::string(40, 'y')};
  const auto expectSame = [](int language, const std::string& text, auto& field, auto& wide, auto& general) {
    std::fill(std::begin(field), std::end(field), '\0');
    std::copy_n(text.begin(), std::min(text.size(), std::size(field)), std::begin(field));
    std::fill(std::begin(wide), std::end(wide), u'#');
    std::fill(std::begin(general), std::end(general), u'#');
    if (language == kRecorderLanguageThreadLocale)
      WidenKtText(field, wide);
    else
      WidenRecorderText(language, field, wide);
    ConvertRecorderTextToWide(language, field, std::size(field), general, static_cast<int>(std::size(general)), true);
    EXPECT_TRUE(std::equal(std::begin(wide), std::end(wide), std::begin(general))) << language << " " << text;
  };
  for (const LCID locale : {MAKELCID(0x0409, 0), MAKELCID(0x0411, 0), MAKELCID(0x0804, 0), MAKELCID(0x0404, 0),
                            MAKELCID(0x0412, 0), MAKELCID(0x0419, 0), MAKELCID(0x0409, 0)}) {
    SetThreadLocale(locale);
    for (const int language : {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 99})
      for (const std::string& text : texts) {
        char field17[17], field33[33], field8[8];
        char16_t wide24[24], general24[24], wide4[4], general4[4];
        expectSame(language, text, field17, wide24, general24);
        expectSame(language, text, field33, wide24, general24);
        expectSame(language, text, field8, wide4, general4);
        expectSame(language, text, field17, wide4, general4);
      }
  }
}

}  // namespace
}  // namespace ost
