// The PL adapter: PL1000 and PL2000 files of the three format versions and both data kinds, made
// by the data-image builder with their ring of rows starting in the middle, read through
// IFileAccess and checked against values worked out from the image's description; the three PL
// lists from records written field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fileaccess/older/PLFileAccessAdapter.h"
#include "platform/Locale.h"
#include "tests/fileaccess/older/KtAdapterTestFiles.h"
#include "tests/fileaccess/older/KtTestTimes.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/TimeValues.h"

namespace ost {
namespace {

using test::BuildKtDataImage;
using test::KtImageSpec;
using test::KtTimeOf;
using test::LocalStandardSeconds;
using test::SampleKtImage;
using test::Text;

// Number of data points in the sample image. It must stay equal to the builder's own default,
// because RefusedAndClosed passes no count and still expects kHeld points. With 8 points the valid
// scan positions run from 0 to 7.
constexpr int32_t kHeld = 8;

// The sample's reference time is 2010-03-04 12:00:00 with two 1-second intervals before it.
int64_t FirstDataSeconds() { return LocalStandardSeconds(2010, 3, 4, 11, 59, 58); }

// Puts a built image on disk under a fixed name and supplies its path, for tests that go through
// Open. Tests that start from memory pass the same builder output to OpenBytes.
struct PlFile : test::BuiltFile {
  explicit PlFile(const KtImageSpec& spec) : BuiltFile("data.pds", BuildKtDataImage(spec).bytes) {}
};

// One combination to test. Family ' ' is PL1000 and '!' is PL2000; data kind 0 is event data and 1
// is display data. From version 17 on, the batch comments and the group count follow a different
// form, see Long().
struct PlCase {
  uint8_t family;
  uint8_t dataKind;
  uint16_t version;
};

class PlAdapter : public ::testing::TestWithParam<PlCase> {
 protected:
  void SetUp() override {
    // The device text is decoded according to the thread's locale, as the test with the 0xE1 byte
    // shows, so the locale is fixed before the file is opened and the results do not depend on the
    // machine's settings.
    SetThreadLocale(MAKELCID(0x0409, 0));
    const PlCase c = GetParam();
    // Eight rows with the ring starting at 3. An adapter that returned the rows in storage order
    // would give the points in the wrong sequence and fail the value checks.
    file_ = std::make_unique<PlFile>(SampleKtImage(c.family, c.dataKind, c.version, kHeld, 3));
    ASSERT_EQ(adapter_.Open(file_->path.c_str()), kFaOk);
  }
  // GoogleTest runs this even when a fatal assertion ended SetUp or the test early, so a changed
  // locale does not leak into later tests on the same thread.
  void TearDown() override { SetThreadLocale(LOCALE_USER_DEFAULT); }
  // Versions 17 and 18 share the long form, in which each batch comment has its own writer and
  // time; version 16 has the short form.
  bool Long() const { return GetParam().version >= 17; }
  bool Display() const { return GetParam().dataKind == 1; }
  // Expected value of a point, matching the pattern of the sample image. Display data has two
  // series per channel, so channel 1, half 1 is series 3 and its point 2 is -(200000 + 3) =
  // -200003. Event data has one series per channel, so channel 0 at point 7 is 700. Channel 1 goes
  // far beyond 16 bits and below zero, which shows up a reader that uses the wrong width or loses
  // the sign.
  int32_t Value(int32_t channel, int32_t half, int32_t i) const {
    const int32_t series = channel * (Display() ? 2 : 1) + half;
    return channel == 1 ? -(100000 * i + series) : 100 * i + series;
  }

  // Declared before the adapter, so it is destroyed after it: the adapter goes away while the file
  // object it was opened from still exists.
  std::unique_ptr<PlFile> file_;
  CPLFileAccessAdapter adapter_;
};

TEST_P(PlAdapter, FileHeaderAndDevice) {
  const bool pl2000 = GetParam().family == '!';
  _SFAFileHeader h;
  // The parts are joined by OR: PL2000 display data gives 0x06010002 and PL1000 event data gives
  // 0x05010001.
  ASSERT_EQ(adapter_.GetFileHeader(&h), kFaOk);
  // Family 0x05 (PL1000) or 0x06 (PL2000), the plain-file bit, the data kind.
  EXPECT_EQ(h.familyCode, (pl2000 ? 0x06000000u : 0x05000000u) | 0x10000u | (Display() ? 2u : 1u));
  EXPECT_EQ(h.recordingValue, 0);
  EXPECT_EQ(h.recordingId, SFAGuid{});
  EXPECT_EQ(Text(h.serialNumber), u"SERIAL-0001");
  EXPECT_EQ(h.timeCorrected, 0);
  EXPECT_EQ(h.linkFlag, -1);
  EXPECT_EQ(h.firstScan, 1001);
  EXPECT_EQ(h.lastScan, 0);
  EXPECT_TRUE(test::EqualTimes(h.firstScanTime, (SFATime{FirstDataSeconds(), 0, 1000})));
  // The last of eight points lies seven intervals after the first, at 12:00:05. Adding kHeld
  // instead of kHeld - 1 would name a point that is not held.
  EXPECT_TRUE(test::EqualTimes(h.lastScanTime, (SFATime{FirstDataSeconds() + kHeld - 1, 0, 1000})));
  EXPECT_EQ(h.startMode, 1);
  EXPECT_EQ(h.stopMode, 1);

  _SFADeviceInfo d;
  ASSERT_EQ(adapter_.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(Text(d.modelName), pl2000 ? u"PL2000" : u"PL1000");
  EXPECT_EQ(Text(d.fileMessage), u"DEVICE TEXT");
  EXPECT_EQ(d.securityValue, -1);
  EXPECT_EQ(d.signatureFlag, -1);
  EXPECT_EQ(d.dataCount, kHeld);
  EXPECT_EQ(d.scanIntervalMs, 1000);
  EXPECT_EQ(d.channelTagFlag, 1);
  EXPECT_EQ(d.damageState, 0);
  EXPECT_TRUE(test::EqualTimes(d.triggerTime, (SFATime{LocalStandardSeconds(2010, 3, 4, 12, 0, 0), 0, 1000})));
  // Position 2 counts from the first held point: 11:59:58 plus two 1-second intervals is the
  // trigger time, 12:00:00.
  EXPECT_EQ(d.triggerScan, 2);
  EXPECT_EQ(d.filePeriodSec, 0);
}

TEST_P(PlAdapter, ChannelsAtTheirOwnWidths) {
  _SFAChannelCounts counts;
  ASSERT_EQ(adapter_.GetChannelCounts(&counts), kFaOk);
  // The 2 and the 1 add up to the three channels that can be queried; index 3 is refused below.
  // The parentheses around the braced vector keep the macro from splitting its argument at the
  // commas.
  EXPECT_EQ(std::vector<int32_t>(std::begin(counts.counts), std::end(counts.counts)),
            (std::vector<int32_t>{2, 1, -1, -1, 0, 0}));

  _SFAChannelInfo c;
  ASSERT_EQ(adapter_.GetChannelInfo(0, &c), kFaOk);
  EXPECT_EQ(c.channelKind, 0);
  // A type code, not a byte count: code 2 goes with the 2-byte values of this channel, and code 3
  // with the 4-byte values of channel 1.
  EXPECT_EQ(c.storageType, 2);
  EXPECT_EQ(Text(c.name), u"CH001");
  EXPECT_EQ(Text(c.comment), u"TAG");
  EXPECT_EQ(Text(c.unit), u"degC");
  EXPECT_EQ(c.scaleKind, 0);
  EXPECT_DOUBLE_EQ(c.spanUpper, 100.0);
  EXPECT_EQ(c.color, 0x0000FF);
  EXPECT_EQ(c.reserved, -1);
  EXPECT_EQ(c.inputCorrection, -1);
  ASSERT_EQ(adapter_.GetChannelInfo(1, &c), kFaOk);
  EXPECT_EQ(c.channelKind, 1);
  EXPECT_EQ(c.storageType, 3);
  EXPECT_EQ(Text(c.name), u"CH032");
  EXPECT_DOUBLE_EQ(c.spanUpper, 10.0);
  EXPECT_EQ(c.color, 0xFF0000);
  ASSERT_EQ(adapter_.GetChannelInfo(2, &c), kFaOk);
  EXPECT_EQ(Text(c.name), u"CH006");
  EXPECT_EQ(c.scaleKind, 3);
  EXPECT_DOUBLE_EQ(c.spanUpper, 1000.0);  // the stored value on a logarithmic range
  // The exponents are powers of ten: 3 matches the upper span of 1000, and -1 puts the lower end
  // at 0.1.
  EXPECT_EQ(c.lowerExponent, -1);
  EXPECT_EQ(c.upperExponent, 3);
  EXPECT_EQ(adapter_.GetChannelInfo(3, &c), kFaIndexOutOfRange);

  for (int32_t channel : {0, 1})
    test::ExpectChannelValues(adapter_, channel, kHeld, Display(), channel == 1 ? 4 : 2,
                              [&](int32_t i, int half) { return Value(channel, half, i); });
  // Room for the five requested points in the larger case: 5 points x 2 values x 4 bytes = 40.
  std::vector<uint8_t> buffer(40);
  int32_t read = -1;
  // Five points are asked for at position 7, where one is left. The call succeeds and reports the
  // shorter count, so a caller must go by the returned count and not by what it requested.
  ASSERT_EQ(adapter_.ReadChannelValues(1, kHeld - 1, 5, buffer.data(), &read), kFaOk);
  EXPECT_EQ(read, 1);
  EXPECT_EQ(test::ValueAt(buffer, 0, 4), Value(1, 0, kHeld - 1));

  std::vector<SFATime> times(kHeld);
  ASSERT_EQ(adapter_.ReadScanTimes(0, kHeld, times.data(), &read), kFaOk);
  ASSERT_EQ(read, kHeld);
  for (int32_t i = 0; i < kHeld; ++i)
    EXPECT_TRUE(test::EqualTimes(times[size_t(i)], (SFATime{FirstDataSeconds() + i, 0, 1000})));
  // The same cut at the end as for values: 100 times are requested into room for eight, and one is
  // written.
  ASSERT_EQ(adapter_.ReadScanTimes(kHeld - 1, 100, times.data(), &read), kFaOk);
  EXPECT_EQ(read, 1);
}

TEST_P(PlAdapter, AlarmsMessagesAndGroups) {
  int32_t count = 0;
  ASSERT_EQ(adapter_.GetAlarmCount(&count), kFaOk);
  // One stored record gives two entries, one for the start of the alarm and one for its end.
  ASSERT_EQ(count, 2);
  // The one record: channel position 31 (index 1), alarm number 1, type 3, from data index 1 to 3.
  test::ExpectAlarm(adapter_, 0, {0, 1, 1, 2, 3, -1, 1, {LocalStandardSeconds(2010, 3, 4, 12, 0, 0), 0, 1000}});
  // The entry times are not those of the scan positions: position 3 was scanned at 12:00:01, while
  // the alarm ended at 12:00:05.
  test::ExpectAlarm(adapter_, 1, {0, 1, 2, 2, 3, -1, 3, {LocalStandardSeconds(2010, 3, 4, 12, 0, 5), 0, 1000}});
  _SFAAlarmInfo a;
  EXPECT_EQ(adapter_.GetAlarm(2, &a), kFaIndexOutOfRange);

  // Alarm 2 of the channel over data points 2 to 4 (display data) or 2 to 3 (event data).
  std::vector<uint8_t> bits(kHeld);
  int32_t read = 0;
  ASSERT_EQ(adapter_.ReadChannelStatusKinds(1, 0, kHeld, bits.data(), &read), kFaOk);
  ASSERT_EQ(read, kHeld);
  // Display data counts the end position as still in alarm and event data does not. The expected
  // kinds are 0 2 2 2 0 0 0 0 for display data and 0 2 2 0 0 0 0 0 for event data.
  for (int i = 0; i < kHeld; ++i) EXPECT_EQ(bits[size_t(i)], i >= 1 && i <= (Display() ? 3 : 2) ? 2 : 0) << i;

  ASSERT_EQ(adapter_.GetMessageCount(&count), kFaOk);
  ASSERT_EQ(count, 1);
  _SFAMessageInfo m;
  ASSERT_EQ(adapter_.GetMessage(0, &m), kFaOk);
  EXPECT_EQ(m.messageNumber, 3);  // stored 2
  EXPECT_EQ(m.cause, 8);          // writer code 1
  EXPECT_EQ(m.scanNumber, kHeld - 2);
  // The scan time follows from the position, 11:59:58 plus 6 seconds = 12:00:04, and is separate
  // from the time of writing, 12:00:00.
  EXPECT_TRUE(test::EqualTimes(m.scanTime, (SFATime{FirstDataSeconds() + kHeld - 2, 0, 1000})));
  EXPECT_TRUE(test::EqualTimes(m.writtenTime, (SFATime{LocalStandardSeconds(2010, 3, 4, 12, 0, 0), 0, 1000})));
  EXPECT_EQ(Text(m.text), u"MSG");
  EXPECT_EQ(Text(m.user), u"WRITER");
  EXPECT_EQ(m.groupMask, -1);
  EXPECT_EQ(m.storedGroupNumber, -1);
  EXPECT_EQ(adapter_.GetMessage(1, &m), kFaIndexOutOfRange);

  int32_t groups = 0, places = 0;
  ASSERT_EQ(adapter_.GetGroupCount(&groups), kFaOk);
  ASSERT_EQ(adapter_.GetChannelsPerGroup(&places), kFaOk);
  // Version 16 reports ten groups, while the later versions report two. Either way the count is
  // the bound for group indexes, as the query at index groups shows.
  EXPECT_EQ(groups, Long() ? 2 : 10);
  EXPECT_EQ(places, 10);
  _SFAGroupInfo g;
  ASSERT_EQ(adapter_.GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(g.groupNumber, 0);
  EXPECT_EQ(g.present, 1);
  EXPECT_EQ(Text(g.name), u"FIRST");
  EXPECT_EQ(g.channelCount, 2);
  EXPECT_EQ(adapter_.GetGroupInfo(groups, &g), kFaIndexOutOfRange);
  // Channel 0 over raw 0-1000: trip line 1 at raw 500 is 50.0 on its span; line 2 at 2000 lies
  // outside the raw range and is not shown.
  _SFAGroupChannelInfo c;
  ASSERT_EQ(adapter_.GetGroupChannel(0, 0, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, 0);
  EXPECT_EQ(c.placeFlag, 1);
  EXPECT_EQ(c.zoneLower, 0);
  EXPECT_EQ(c.zoneUpper, 1000);
  EXPECT_EQ(c.marks[0].shown, 1);
  EXPECT_DOUBLE_EQ(c.marks[0].position, 50.0);
  EXPECT_EQ(c.marks[0].color, 0xE22B8Au);
  EXPECT_EQ(c.marks[1].shown, 0);
  EXPECT_EQ(c.marks[1].color, 0x02FF0000u);
  // The group has two channels, so place 2 is empty. An empty place within the ten still answers
  // kFaOk, with channel number -1; an index past the places is an error.
  ASSERT_EQ(adapter_.GetGroupChannel(0, 2, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, -1);
  EXPECT_EQ(adapter_.GetGroupChannel(0, 10, &c), kFaIndexOutOfRange);
}

TEST_P(PlAdapter, StartStopBatchAndTexts) {
  _SFAStartStopCause s;
  ASSERT_EQ(adapter_.GetStartStopCause(&s), kFaOk);
  EXPECT_EQ(s.startCause, 2);
  EXPECT_EQ(s.stopCause, 8);
  EXPECT_EQ(Text(s.startUser), u"START");
  EXPECT_EQ(Text(s.stopUser), u"STOP");
  _SFABatchInfo b;
  ASSERT_EQ(adapter_.GetBatchInfo(&b), kFaOk);
  EXPECT_EQ(b.present, 1);
  EXPECT_EQ(Text(b.batchName), u"BATCH");
  EXPECT_EQ(b.lotNumber, 42);
  EXPECT_EQ(b.lotDigits, 4);
  int32_t count = 0;
  ASSERT_EQ(adapter_.GetBatchCommentCount(&count), kFaOk);
  ASSERT_EQ(count, 3);
  const char16_t* writers[] = {u"W1", u"W2", u"W3"};
  const char16_t* comments[] = {u"C1", u"C2", u"C3"};
  for (int i = 0; i < 3; ++i) {
    _SFABatchComment c;
    ASSERT_EQ(adapter_.GetBatchComment(i, &c), kFaOk);
    // The short form has one writer and one time for the three comments.
    EXPECT_EQ(Text(c.title), Long() ? writers[i] : u"W1");
    EXPECT_EQ(Text(c.comment), comments[i]);
    // In the long form the times are 12:00, 13:00 and 14:00 for the three comments; in the short
    // form they are 12:00 for all three.
    EXPECT_TRUE(
        test::EqualTimes(c.time, (SFATime{LocalStandardSeconds(2010, 3, 4, Long() ? 12 + i : 12, 0, 0), 0, 1000})));
  }
  _SFABatchComment c;
  EXPECT_EQ(adapter_.GetBatchComment(3, &c), kFaIndexOutOfRange);
  ASSERT_EQ(adapter_.GetTextFieldCount(&count), kFaOk);
  EXPECT_EQ(count, 3);
  const char16_t* titles[] = {u"Application", u"Supervisor", u"Manager"};
  const char16_t* texts[] = {u"T1", u"T2", u"T3"};
  for (int i = 0; i < 3; ++i) {
    _SFATextField f;
    ASSERT_EQ(adapter_.GetTextField(i, &f), kFaOk);
    EXPECT_EQ(Text(f.title), titles[i]);
    EXPECT_EQ(Text(f.text), texts[i]);
  }
  int32_t n = 0;
  // These queries are refused with a status of their own, which differs from an empty list: a PL
  // file without its lists answers kFaOk and a count of 0.
  EXPECT_EQ(adapter_.GetOperationLogCount(&n), kFaNotSupported);
  EXPECT_EQ(adapter_.GetSignatureCount(&n), kFaNotSupported);
  EXPECT_EQ(adapter_.GetImageCount(&n), kFaNotSupported);
  EXPECT_EQ(adapter_.GetKtaFileValue(0, 0), 0);
  EXPECT_EQ(adapter_.GetReaderFamily(), 3);
}

// Opened from its bytes, the adapter reads the summary and the batch record once and keeps them:
// it answers every information query as the one reading the disk does, asked twice, and also
// after the thread's locale changed while it was open.
TEST_P(PlAdapter, FromBytesAnswersAsFromTheDiskUnderEachLocale) {
  const PlCase c = GetParam();
  // Both adapters get an image built from this one spec, so a difference between their answers
  // comes from the way they were opened.
  KtImageSpec spec = SampleKtImage(c.family, c.dataKind, c.version, kHeld, 3);
  // A degree sign to the recorder, another character under each locale's code page.
  spec.deviceText =
      "DEV 20\xE1"
      "C";
  // The batch comments and their writers too (\341 is the byte 0xE1).
  test::KtBatchSpec batch;
  // An octal escape ends after three digits, so "\3411" is the byte 0xE1 followed by the character
  // 1. A hexadecimal escape would take in the following digit, which is why the device text above
  // is split before its C.
  batch.writers = {"W\3411", "W\3412", "W3"};
  batch.comments = {"C\3411", "", "C\3413"};
  const bool longBatch = c.version >= 17;
  // Replaces the batch record in whichever of its two section types the sample uses. The form must
  // fit the version: in the short form, the first writer stands for the three comments.
  for (test::KtImageSectionSpec& section : spec.sections)
    if (section.type == 32 || section.type == 33) section.body = test::KtBatchRecord(batch, longBatch);
  const PlFile onDisk(spec);
  CPLFileAccessAdapter fromDisk, fromBytes;
  ASSERT_EQ(fromDisk.Open(onDisk.path.c_str()), kFaOk);
  ASSERT_EQ(fromBytes.OpenBytes(BuildKtDataImage(spec).bytes), kFaOk);
  // Compares two readers by status code and by the raw bytes of the record, so refused queries
  // must agree as well.
  const auto same = [](IFileAccess& a, IFileAccess& b) {
    const auto record = [](auto query, IFileAccess& reader, auto& out) {
      // Both records are cleared first because memcmp also compares padding and fields that a
      // query leaves alone; leftover bytes there would look like a difference.
      ClearRecord(out);
      return query(reader, out);
    };
    // The blank record mainly serves to give the record type, from which the two outputs are made.
    const auto expectSame = [&](auto query, auto blank) {
      auto x = blank, y = blank;
      EXPECT_EQ(record(query, a, x), record(query, b, y));
      EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x));
    };
    expectSame([](IFileAccess& r, _SFADeviceInfo& o) { return r.GetDeviceInfo(&o); }, _SFADeviceInfo{});
    expectSame([](IFileAccess& r, _SFAFileHeader& o) { return r.GetFileHeader(&o); }, _SFAFileHeader{});
    expectSame([](IFileAccess& r, _SFAChannelCounts& o) { return r.GetChannelCounts(&o); }, _SFAChannelCounts{});
    expectSame([](IFileAccess& r, _SFABatchInfo& o) { return r.GetBatchInfo(&o); }, _SFABatchInfo{});
    expectSame([](IFileAccess& r, _SFAStartStopCause& o) { return r.GetStartStopCause(&o); }, _SFAStartStopCause{});
    // The last comment is requested first, so an answer cannot depend on the earlier ones having
    // been read. Indexes 3 and -1 are out of range and must give the same error from both readers.
    for (int32_t i : {2, 0, 1, 3, -1}) {
      expectSame([i](IFileAccess& r, _SFABatchComment& o) { return r.GetBatchComment(i, &o); }, _SFABatchComment{});
      expectSame([i](IFileAccess& r, _SFATextField& o) { return r.GetTextField(i, &o); }, _SFATextField{});
    }
  };
  _SFADeviceInfo english, japanese;
  same(fromBytes, fromDisk);
  // The repeat checks that answers given from kept data equal those of the first pass.
  same(fromBytes, fromDisk);
  ClearRecord(english);
  fromBytes.GetDeviceInfo(&english);
  SetThreadLocale(MAKELCID(0x0411, 0));
  same(fromBytes, fromDisk);
  ClearRecord(japanese);
  fromBytes.GetDeviceInfo(&japanese);
  // The decoded text must differ between the locales. Without this check, two readers that both
  // held on to the English text would still agree with each other and pass.
  EXPECT_NE(0, std::memcmp(english.fileMessage, japanese.fileMessage, sizeof english.fileMessage));
  // Going back to the first locale shows that nothing decoded under the Japanese one stays behind.
  SetThreadLocale(MAKELCID(0x0409, 0));
  same(fromBytes, fromDisk);
  // Closed, nothing kept answers.
  fromBytes.Close();
  _SFABatchInfo none;
  ClearRecord(none);
  EXPECT_EQ(fromBytes.GetBatchInfo(&none), kFaBadArgument);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlAdapter,
                         ::testing::Values(PlCase{' ', 0, 16}, PlCase{'!', 1, 16}, PlCase{' ', 0, 17},
                                           PlCase{'!', 1, 18}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the family character is spelled out. The last case becomes
                           // Pl2000Version18Display.
                           return std::string(info.param.family == ' ' ? "Pl1000" : "Pl2000") + "Version" +
                                  std::to_string(info.param.version) + (info.param.dataKind ? "Display" : "Event");
                         });

// --- the three lists ------------------------------------------------------------------------

// A version-16 image with two events (the second still on, its start time marked invalid), a
// control-mode change and two loop names.
KtImageSpec ListsImage() {
  KtImageSpec s = SampleKtImage(' ', 0, 16);
  // Stored positions count from 1 on top of before60, so the reader's position is the stored
  // number - before60 - 1. The newest point, before60 + 8, becomes position 7.
  const int32_t newest = s.before60 + kHeld;
  std::vector<uint8_t> events;
  for (int k = 0; k < 2; ++k) {
    ByteWriter r(32, Endian::kBig);
    // Big-endian record: number, kind code, then the byte reported as entryByte. The 0x77 after it
    // differs from the expected value, so a reader that is one byte off is noticed.
    r.u16At(0, uint16_t(5 + k)).u8At(2, k == 0 ? 21 : 40).u8At(3, uint8_t(k + 1)).u8At(4, 0x77);
    // The last argument of KtTimeOf counts eighths of a second: 4 is expected as 500/1000, 2 as
    // 250/1000 and 6 as 750/1000.
    r.bytesAt(8, k == 0 ? KtTimeOf(10, 3, 4, 11, 59, 59, 4) : test::kKtNoTime);
    // For the first event this is before60 + 2, read back as position 1.
    r.u32At(16, uint32_t(newest - kHeld + 2 + k));
    // An end position of 0 means that the event is still on and is reported as -1, although an end
    // time is written here too.
    r.bytesAt(20, KtTimeOf(10, 3, 4, 12, 0, 3, 2)).u32At(28, k == 0 ? uint32_t(newest - 1) : 0);
    events.insert(events.end(), r.bytes().begin(), r.bytes().end());
  }
  s.sections.push_back({48, 2, events});
  ByteWriter mode(32, Endian::kBig);
  // 0xFEDC has its top bit set and must come back as 65244; read as a signed number it would be
  // -292.
  mode.u16At(0, 0x1234).u16At(2, 0xFEDC);
  for (int i = 0; i < 11; ++i) mode.u8At(4 + size_t(i), uint8_t(0xF0 + i));
  mode.bytesAt(20, KtTimeOf(10, 3, 4, 12, 0, 1, 6)).u32At(28, uint32_t(newest));
  s.sections.push_back({49, 1, mode.bytes()});
  std::vector<uint8_t> loops;
  for (int k = 0; k < 2; ++k) {
    ByteWriter r(28, Endian::kBig);
    // The loop numbers are 0 and 3, so the second loop's number differs from its list index and
    // the two cannot be mixed up unnoticed.
    r.u16At(0, uint16_t(k * 3)).u8At(2, uint8_t(k)).textAt(8, k == 0 ? "" : "FLOW", 8).textAt(17, "LOOP", 8);
    loops.insert(loops.end(), r.bytes().begin(), r.bytes().end());
  }
  s.sections.push_back({80, 2, loops});
  return s;
}

TEST(PlAdapterLists, EventsControlModesAndLoops) {
  const PlFile file(ListsImage());
  CPLFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);

  int32_t count = 0;
  ASSERT_EQ(adapter.GetPlListACount(&count), kFaOk);
  ASSERT_EQ(count, 2);
  _SFAPlListAItem e;
  ASSERT_EQ(adapter.GetPlListA(0, &e), kFaOk);
  EXPECT_EQ(e.entryNumber, 5);
  EXPECT_EQ(e.kind, 21);
  EXPECT_EQ(e.entryByte, 1);
  EXPECT_EQ(e.startScan, 1);
  EXPECT_EQ(e.endScan, kHeld - 2);
  EXPECT_TRUE(test::EqualTimes(e.startTime, (SFATime{LocalStandardSeconds(2010, 3, 4, 11, 59, 59), 500, 1000})));
  EXPECT_TRUE(test::EqualTimes(e.endTime, (SFATime{LocalStandardSeconds(2010, 3, 4, 12, 0, 3), 250, 1000})));
  ASSERT_EQ(adapter.GetPlListA(1, &e), kFaOk);
  EXPECT_EQ(e.kind, -1);     // code 40 is no event kind
  EXPECT_EQ(e.endScan, -1);  // still on
  // A start time marked invalid gives -1 seconds with a zero numerator, and the query itself still
  // succeeds.
  EXPECT_EQ(e.startTime.seconds, -1);
  EXPECT_EQ(e.startTime.numerator, 0);
  EXPECT_EQ(adapter.GetPlListA(2, &e), kFaIndexOutOfRange);

  ASSERT_EQ(adapter.GetPlListBCount(&count), kFaOk);
  ASSERT_EQ(count, 1);
  _SFAPlListBItem b;
  ASSERT_EQ(adapter.GetPlListB(0, &b), kFaOk);
  EXPECT_EQ(b.entryValues[0], 0x1234);
  EXPECT_EQ(b.entryValues[1], 0xFEDC);
  // Signed bytes but the seventh, which is unsigned.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(b.entryBytes[i], i == 6 ? 0xF0 + i : int8_t(0xF0 + i)) << i;
  EXPECT_EQ(b.scanNumber, kHeld - 1);
  EXPECT_TRUE(test::EqualTimes(b.time, (SFATime{LocalStandardSeconds(2010, 3, 4, 12, 0, 1), 750, 1000})));

  ASSERT_EQ(adapter.GetPlListCCount(&count), kFaOk);
  ASSERT_EQ(count, 2);
  _SFAPlListCItem c;
  ASSERT_EQ(adapter.GetPlListC(0, &c), kFaOk);
  EXPECT_EQ(c.loopNumber, 0);
  EXPECT_EQ(c.loopKind, 0);
  EXPECT_EQ(Text(c.loopName), u"");  // the document then shows INT.LP01
  EXPECT_EQ(Text(c.loopComment), u"LOOP");
  ASSERT_EQ(adapter.GetPlListC(1, &c), kFaOk);
  EXPECT_EQ(c.loopNumber, 3);
  EXPECT_EQ(c.loopKind, 1);
  EXPECT_EQ(Text(c.loopName), u"FLOW");
  EXPECT_EQ(adapter.GetPlListC(-1, &c), kFaIndexOutOfRange);
}

TEST(PlAdapterLists, AFileWithoutListsCountsNone) {
  const PlFile file(SampleKtImage('!', 1, 17));
  CPLFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int32_t count = -1;
  ASSERT_EQ(adapter.GetPlListACount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  _SFAPlListAItem e;
  EXPECT_EQ(adapter.GetPlListA(0, &e), kFaIndexOutOfRange);
}

// --- files that lack parts, damaged files, refused files --------------------------------------

TEST(PlAdapterFile, WithoutBatchAndGroupSections) {
  KtImageSpec spec = SampleKtImage(' ', 1, 16);
  spec.sections.resize(2);  // the alarms and the messages only
  const PlFile file(spec);
  CPLFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  _SFAStartStopCause s;
  // Without a batch section this query fails with status 2, while the counts below still succeed.
  EXPECT_EQ(adapter.GetStartStopCause(&s), 2);
  int32_t count = -1;
  ASSERT_EQ(adapter.GetBatchCommentCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(adapter.GetTextFieldCount(&count), kFaOk);
  // The number of text fields does not depend on the batch section; without it the three fields
  // remain and the first has an empty text.
  EXPECT_EQ(count, 3);
  _SFATextField f;
  ASSERT_EQ(adapter.GetTextField(0, &f), kFaOk);
  EXPECT_EQ(Text(f.text), u"");
  ASSERT_EQ(adapter.GetGroupCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  _SFAGroupInfo g;
  EXPECT_EQ(adapter.GetGroupInfo(0, &g), kFaIndexOutOfRange);
}

TEST(PlAdapterFile, DamagedFileOpensAndSaysSo) {
  KtImageSpec spec = SampleKtImage('!', 0, 16);
  spec.breakCrc2 = true;
  const PlFile file(spec);
  CPLFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  _SFADeviceInfo d;
  ASSERT_EQ(adapter.GetDeviceInfo(&d), kFaOk);
  // A broken checksum does not stop the file from opening, so a caller learns of the damage only
  // by looking at this field; it is 0 for the intact images above.
  EXPECT_EQ(d.damageState, 1);
}

// The header's display kind byte: 1 and 2 as stored, any other byte no known kind.
TEST(PlAdapterFile, DisplayKindOfTheHeader) {
  for (const auto& [stored, expected] :
       std::vector<std::pair<uint8_t, int32_t>>{{0, 0}, {1, 1}, {2, 2}, {3, 0}, {0xFF, 0}}) {
    KtImageSpec spec = SampleKtImage(' ', 0, 16);
    spec.byte185 = stored;
    CPLFileAccessAdapter adapter;
    ASSERT_EQ(adapter.OpenBytes(BuildKtDataImage(spec).bytes), kFaOk);
    _SFADeviceInfo d;
    ASSERT_EQ(adapter.GetDeviceInfo(&d), kFaOk);
    // The cast prints the stored byte as a number in a failure message; a uint8_t would be printed
    // as a character.
    EXPECT_EQ(d.displayKind, expected) << int(stored);
  }
}

TEST(PlAdapterFile, ReservedValuesGiveStatusCodes) {
  KtImageSpec spec = SampleKtImage(' ', 0, 16, 3, 1);
  // Rows are given in time order even though the ring starts at 1: the codes come back in the
  // order of these three assignments.
  spec.rows[0][0] = 0x7FFF;
  spec.rows[1][0] = 0x0010;
  spec.rows[2][0] = static_cast<int16_t>(0x8002);
  const PlFile file(spec);
  CPLFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  uint16_t codes[3];
  int32_t read = 0;
  ASSERT_EQ(adapter.ReadStatusCodes(0, 0, 3, codes, &read), kFaOk);
  // 0x7FFF gives code 1 and 0x8002 gives code 3, while 0x0010 is an ordinary value and gives 0.
  EXPECT_EQ(std::vector<uint16_t>(codes, codes + 3), (std::vector<uint16_t>{1, 0, 3}));
}

TEST(PlAdapterFile, RefusedAndClosed) {
  // One adapter goes through every step here, so the test also shows that a refused open leaves it
  // closed and that a later open still works.
  CPLFileAccessAdapter adapter;
  _SFADeviceInfo d;
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);
  int32_t n = 0;
  EXPECT_EQ(adapter.GetTextFieldCount(&n), kFaBadArgument);
  EXPECT_EQ(adapter.Open(u"/no/such/file.pds"), kFaCannotOpen);
  // A PL file without held data: the image's "section absent" (3) becomes 2.
  KtImageSpec empty = SampleKtImage(' ', 0, 16);
  empty.rows.clear();
  EXPECT_EQ(adapter.OpenBytes(BuildKtDataImage(empty).bytes), 2);
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);
  // Bytes in memory open as the file does.
  ASSERT_EQ(adapter.OpenBytes(BuildKtDataImage(SampleKtImage(' ', 1, 18)).bytes), kFaOk);
  ASSERT_EQ(adapter.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.dataCount, kHeld);
  adapter.Close();
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);
}

}  // namespace
}  // namespace ost
