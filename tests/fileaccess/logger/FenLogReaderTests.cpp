/*
 * Builds recorder files in memory from a fixture, opens them with CFENLFlieAccess and compares the
 * answers with the fixture's own numbers or with worked-out constants. The fixture is a list of
 * fields that the builder turns into bytes plus the offset of each block, so a test can change a
 * field before the build or patch bytes after it. One suite repeats the same questions for four
 * format versions, one runs a table of damaged files, and the single tests cover edge cases such
 * as long spans, code pages and partial reads. Channel numbers of the reader differ from record
 * numbers in the file, so expected values are looked up through that mapping. Where a test checks
 * what a call wrote or left alone, it fills the output with a marker value first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/logger/FenLogFileAccess.h"
#include "foundation/ByteOrder.h"
#include "foundation/RecorderText.h"
#include "platform/Locale.h"
#include "tests/fileaccess/logger/LoggerTestSupport.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/ReaderExercise.h"
#include "tests/support/TimeValues.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::BuildFenLogFile;
using test::FenLogFileFixture;
using test::FenLogImage;
using test::SampleFenLogFixture;

using test::ExpectSameTime;
using test::ScopedThreadLocale;
using test::Text;

// The time the format gives scan `i`: seconds and ticks x 1000 / divisor milliseconds, with the
// divisor 1 before version 9.
SFATime ExpectedScanTime(const FenLogFileFixture& fixture, size_t i) {
  // The product is taken in 64 bits and the division drops the remainder. The numerator is not
  // carried into the seconds, so one tick with divisor 1 stays 1000/1000. A fixture with
  // tickDivisor 0 must not come here from version 9 on, because this would divide by zero.
  const int64_t divisor = fixture.version >= 9 ? fixture.tickDivisor : 1;
  const auto& scan = fixture.scans[i];
  return SFATime{scan.seconds, static_cast<int32_t>(int64_t{scan.ticks} * 1000 / divisor), 1000};
}

// Runs each test once per format version on a fresh file and reader, since googletest builds a new
// object for every test. Nothing a test does to the reader can reach the next one.
class FenLogVersion : public ::testing::TestWithParam<uint16_t> {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies may take an open reader
  // for granted. The six scans are the basis of fixed numbers further down, such as data count 6
  // and last scan 5.
  void SetUp() override {
    fixture_ = SampleFenLogFixture(GetParam(), 6);
    image_ = BuildFenLogFile(fixture_);
    ASSERT_EQ(reader_.OpenFromBytes(image_.bytes), kFaOk);
  }
  uint16_t version() const { return GetParam(); }

  // The fixture is kept beside the built image because expected values come from it. The image
  // also keeps the block offsets, which the directory test compares with the reader's own table.
  FenLogFileFixture fixture_;
  FenLogImage image_;
  CFENLFlieAccess reader_;
};

// The expectations change at versions 8, 9 and 11, so each change has a version on both sides: 7
// and 8 for the interval and start time, 8 and 9 for the tick divisor, 9 and 11 for the flow scale
// and file comments.
INSTANTIATE_TEST_SUITE_P(Versions, FenLogVersion, ::testing::Values(7, 8, 9, 11));

// The reader's channels are the in-use tags with a channel record, in tag order: tags 0, 3, 4,
// naming the records 1 (pressure), 0 (temperature) and 2 (flow).
TEST_P(FenLogVersion, ChannelsFollowTheTagsInUse) {
  // Channel group 0 holds the channels. The other groups are expected as -1 and not 0, which keeps
  // an unused group apart from an empty one.
  _SFAChannelCounts counts{};
  ASSERT_EQ(reader_.GetChannelCounts(&counts), kFaOk);
  EXPECT_EQ(counts.counts[0], 3);
  for (int i = 1; i < kFaChannelGroupCount; ++i) EXPECT_EQ(counts.counts[i], -1);

  _SFAChannelInfo info;
  // A blank name or tag text is replaced by TAG and the tag number plus one in four digits: tag 0
  // gives TAG0001 here, and tag 3 gives TAG0004 for the next channel.
  ASSERT_EQ(reader_.GetChannelInfo(0, &info), kFaOk);
  EXPECT_EQ(info.channelKind, 0);
  EXPECT_EQ(info.storageType, 3);
  EXPECT_EQ(Text(info.name), u"TAG0001");  // the record's channel text is blank
  EXPECT_EQ(Text(info.tag), u"PT-1");
  EXPECT_EQ(Text(info.comment), u"Pressure");
  EXPECT_EQ(Text(info.unit), u"kPa");
  EXPECT_EQ(info.decimalPlaces, 2);
  EXPECT_EQ(info.color, 9);
  EXPECT_EQ(info.scaleKind, 1);
  EXPECT_EQ(info.spanLower, -500.0);
  EXPECT_EQ(info.spanUpper, 500.0);
  EXPECT_EQ(info.reserved, -1);
  EXPECT_EQ(info.inputCorrection, -1);

  ASSERT_EQ(reader_.GetChannelInfo(1, &info), kFaOk);
  EXPECT_EQ(info.storageType, 2);
  EXPECT_EQ(Text(info.name), u"TEMP");
  EXPECT_EQ(Text(info.tag), u"TAG0004");  // tag number 3, blank tag text
  EXPECT_EQ(Text(info.comment), u"Temperature");
  EXPECT_EQ(Text(info.unit), u"\u00B0C");
  EXPECT_EQ(info.color, 7);
  EXPECT_EQ(info.spanUpper, 1000.0);

  ASSERT_EQ(reader_.GetChannelInfo(2, &info), kFaOk);
  EXPECT_EQ(Text(info.name), u"FLOW");
  EXPECT_EQ(Text(info.unit), u"m3/h");
  // From version 11 the flow channel has scale kind 3, whose span ends are powers of ten:
  // exponents 0 and 4 give 1 and 10000. Older versions give the same channel as kind 1 with the
  // exponent left at 0.
  if (version() >= 11) {
    EXPECT_EQ(info.scaleKind, 3);
    EXPECT_EQ(info.spanLower, 1.0);
    EXPECT_EQ(info.spanUpper, 10000.0);
    EXPECT_EQ(info.lowerExponent, 0);
    EXPECT_EQ(info.upperExponent, 4);
  } else {
    EXPECT_EQ(info.scaleKind, 1);
    EXPECT_EQ(info.spanUpper, 10000.0);
    EXPECT_EQ(info.upperExponent, 0);
  }
  // Three channels have the indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(reader_.GetChannelInfo(3, &info), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetChannelInfo(-1, &info), kFaIndexOutOfRange);
}

TEST_P(FenLogVersion, ValuesStatusAndTimesOfEveryScan) {
  const size_t scans = fixture_.scans.size();
  for (int32_t channel = 0; channel < 3; ++channel) {
    // Fixture values and status words are stored by record, while the reader is asked by channel.
    // This table turns one into the other; without it channel 0 would be compared with record 0
    // instead of record 1.
    const size_t record = test::kFenLogSampleRecords[channel];
    const uint16_t width = test::FenLogValueWidth(fixture_.channels[record].storageType);
    // The extra four bytes keep their 0xCD unless the reader writes too far. The buffer is sized
    // by the stored width, 2 or 4 bytes a scan.
    std::vector<uint8_t> values(scans * width + 4, 0xCD);
    int32_t read = -1;
    ASSERT_EQ(reader_.ReadChannelValues(channel, 0, static_cast<int32_t>(scans), values.data(), &read), kFaOk);
    EXPECT_EQ(read, static_cast<int32_t>(scans));
    for (size_t i = 0; i < scans; ++i) {
      const int32_t expected = fixture_.scans[i].values[record];
      // The fixture holds every value as 32 bits, but a 2-byte channel stores only the low half.
      // Both sides are therefore cut to 16 bits and compared as signed numbers.
      if (width == 2)
        EXPECT_EQ(static_cast<int16_t>(LoadLE16(&values[i * 2])), static_cast<int16_t>(expected)) << i;
      else
        EXPECT_EQ(static_cast<int32_t>(LoadLE32(&values[i * 4])), expected) << i;
    }
    EXPECT_EQ(values[scans * width], 0xCD) << "nothing written past the values";

    std::vector<uint8_t> kinds(scans);
    // The request for 100 scans is far more than the six entries in the buffer. This holds only
    // because the reader cuts the count to the scans in the file before it writes.
    ASSERT_EQ(reader_.ReadChannelStatusKinds(channel, 0, 100, kinds.data(), &read), kFaOk);
    EXPECT_EQ(read, static_cast<int32_t>(scans)) << "cut to the data";
    // The status kind is the low four bits of the status word, the same bits from which alarms are
    // derived. The upper byte goes into the status code instead.
    for (size_t i = 0; i < scans; ++i) EXPECT_EQ(kinds[i], fixture_.scans[i].status[record] & 0xF);
  }

  // Status codes by scan, from the special values and state codes the sample puts in.
  const std::vector<std::vector<uint16_t>>& codes = test::kFenLogSampleCodes;
  for (int32_t channel = 0; channel < 3; ++channel) {
    // 0xEEEE is not among the expected codes, so an entry the reader leaves out shows up as a
    // difference.
    std::vector<uint16_t> got(scans, 0xEEEE);
    int32_t read = 0;
    ASSERT_EQ(reader_.ReadStatusCodes(channel, 0, static_cast<int32_t>(scans), got.data(), &read), kFaOk);
    EXPECT_EQ(got, codes[static_cast<size_t>(channel)]) << channel;
    // The marker is put back so that the second call cannot pass on results left by the first.
    std::fill(got.begin(), got.end(), 0xEEEE);
    ASSERT_EQ(reader_.ReadStatusCodesEx(channel, 0, static_cast<int32_t>(scans), got.data(), &read), kFaOk);
    EXPECT_EQ(got, codes[static_cast<size_t>(channel)]) << channel;
  }

  std::vector<SFATime> times(scans);
  int32_t read = 0;
  ASSERT_EQ(reader_.ReadScanTimes(0, static_cast<int32_t>(scans), times.data(), &read), kFaOk);
  for (size_t i = 0; i < scans; ++i) ExpectSameTime(times[i], ExpectedScanTime(fixture_, i));
  if (version() < 9) {
    // A 16-bit fraction of 1 with the divisor 1: one whole second, 1000/1000.
    EXPECT_EQ(times[1].numerator, 1000);
    EXPECT_EQ(times[1].denominator, 1000);
  }
}

TEST_P(FenLogVersion, DeviceAndFileHeader) {
  // The interval differs by version, and the last scan time below is reckoned from it, so both
  // checks share this value.
  const int32_t intervalMs = version() >= 8 ? 2500 : 3000;
  _SFADeviceInfo device;
  ASSERT_EQ(reader_.GetDeviceInfo(&device), kFaOk);
  EXPECT_EQ(Text(device.modelName), u"FENLOGGER");
  EXPECT_EQ(Text(device.fileMessage), u"");
  EXPECT_EQ(device.securityValue, -1);
  EXPECT_EQ(device.signatureFlag, -1);
  EXPECT_EQ(device.dataCount, 6);
  EXPECT_EQ(device.scanIntervalMs, intervalMs);
  EXPECT_EQ(device.daylightFlag, 0);
  EXPECT_EQ(device.timeZoneBias, 0);
  // The trigger is a scan number, and its time is the time stored with that scan. The device
  // answer therefore needs a readable scan record as well as the header.
  EXPECT_EQ(device.triggerScan, 2);
  ExpectSameTime(device.triggerTime, ExpectedScanTime(fixture_, 2));
  EXPECT_EQ(device.filePeriodSec, -1);

  _SFAFileHeader header;
  ASSERT_EQ(reader_.GetFileHeader(&header), kFaOk);
  EXPECT_EQ(header.recordingValue, 42);
  EXPECT_EQ(header.familyCode, 0x21010001u);
  // The recording id is the raw 16 bytes of the recording start field, compared byte for byte
  // without reading them as a time.
  EXPECT_EQ(std::memcmp(&header.recordingId, fixture_.recordingStart.data(), 16), 0);
  EXPECT_EQ(header.linkFlag, -1);
  EXPECT_EQ(header.firstScan, 0);
  EXPECT_EQ(header.lastScan, 5);
  // From version 8 the first time is expected to be the fixed start 1700000000 s and 250 ms, while
  // version 7 is expected to give the time of scan 0.
  const SFATime first = version() >= 8 ? SFATime{1700000000, 250, 1000} : ExpectedScanTime(fixture_, 0);
  ExpectSameTime(header.firstScanTime, first);
  // The last time is the first plus five intervals, and is not read from the last scan. From
  // version 8 that is 250 + 5 * 2500 = 12750 ms, which gives 1700000012 s and 750/1000.
  const int64_t lastMs = int64_t{first.numerator} + 5 * int64_t{intervalMs};
  EXPECT_TRUE(test::EqualTimes(header.lastScanTime,
                               (SFATime{first.seconds + lastMs / 1000, static_cast<int32_t>(lastMs % 1000), 1000})));
  EXPECT_EQ(header.startMode, 9);
  EXPECT_EQ(header.stopMode, 10);
  EXPECT_EQ(header.startStopSecondValue, -1);

  EXPECT_EQ(reader_.GetSourceKind(), kFaSourceFenLogger);
  EXPECT_EQ(reader_.GetReaderFamily(), kFaFamilyFenLogger);
  EXPECT_EQ(reader_.GetTriggerMode(), 1);
}

TEST_P(FenLogVersion, GroupsAndTheirPlaces) {
  int32_t count = 0;
  ASSERT_EQ(reader_.GetGroupCount(&count), kFaOk);
  EXPECT_EQ(count, 3);
  const std::u16string names[] = {u"Group A", u"Group B", u"Idle"};
  // The third group is not present, yet it keeps its number, its name and its two places. Callers
  // have to look at the present flag and not at the count or the name.
  const int32_t present[] = {1, 1, 0};
  const int32_t places[] = {3, 2, 2};
  for (int32_t g = 0; g < 3; ++g) {
    _SFAGroupInfo info;
    ASSERT_EQ(reader_.GetGroupInfo(g, &info), kFaOk);
    EXPECT_EQ(info.groupNumber, g + 1);
    EXPECT_EQ(info.present, present[g]);
    EXPECT_EQ(Text(info.name), names[g]);
    EXPECT_EQ(info.channelCount, places[g]);
  }
  _SFAGroupInfo info;
  EXPECT_EQ(reader_.GetGroupInfo(3, &info), kFaIndexOutOfRange);
  EXPECT_EQ(info.groupNumber, 0);

  _SFAGroupChannelInfo place;
  // The span, zone, marks and colour belong to the place in the group and are checked apart from
  // the channel's own settings.
  ASSERT_EQ(reader_.GetGroupChannel(0, 0, &place), kFaOk);
  EXPECT_EQ(place.channelNumber, 1);  // tag 3 is the reader's channel 1
  EXPECT_EQ(place.placeFlag, 1);
  EXPECT_EQ(place.spanLower, 0.0);
  EXPECT_EQ(place.spanUpper, 1000.0);
  EXPECT_EQ(place.zoneLower, 10);
  EXPECT_EQ(place.zoneUpper, 90);
  EXPECT_EQ(place.marks[0].shown, 1);
  EXPECT_EQ(place.marks[0].color, 0x020000FFu);
  EXPECT_EQ(place.marks[0].position, 800.0);
  EXPECT_EQ(place.marks[1].shown, 0);
  EXPECT_EQ(place.marks[1].color, 0x02FF0000u);
  EXPECT_EQ(place.marks[1].position, 200.0);
  EXPECT_EQ(place.marks[2].color, 0x020080FFu);
  EXPECT_EQ(place.marks[2].position, 750.0);
  EXPECT_EQ(place.marks[3].color, 0x02FF8000u);
  EXPECT_EQ(place.marks[3].position, 250.0);
  EXPECT_EQ(place.channelColor, 0x00FF00u);
  EXPECT_EQ(place.displayFlag, 1);
  EXPECT_EQ(place.logDisplay, 1);
  EXPECT_EQ(place.twoValuedSetting, 1);
  EXPECT_EQ(place.displayValue, -1);
  EXPECT_EQ(place.displayFactor, 1.0);

  ASSERT_EQ(reader_.GetGroupChannel(0, 1, &place), kFaOk);
  EXPECT_EQ(place.channelNumber, 2);
  EXPECT_EQ(place.marks[1].shown, 1);
  EXPECT_EQ(place.marks[1].position, 100.0);
  EXPECT_EQ(place.twoValuedSetting, 0);  // 7 is not a two-valued setting
  ASSERT_EQ(reader_.GetGroupChannel(0, 2, &place), kFaOk);
  // A place without a channel is still answered with kFaOk. The number -1 is the only sign, so a
  // caller must test it before using it as a channel index.
  EXPECT_EQ(place.channelNumber, -1);
  // Tag 2 is in use but has no channel record: its place names no channel.
  ASSERT_EQ(reader_.GetGroupChannel(1, 0, &place), kFaOk);
  EXPECT_EQ(place.channelNumber, -1);
  // Group 0 has three places, so index 3 is the first past the end. Bad group numbers and bad
  // place numbers give the same error.
  EXPECT_EQ(reader_.GetGroupChannel(0, 3, &place), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetGroupChannel(0, -1, &place), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetGroupChannel(-1, 0, &place), kFaIndexOutOfRange);
}

// Alarms are not stored as such but derived by comparing each channel's status word with the one
// of the scan before. A bit that appears gives state 1 and a bit that goes away gives state 2:
// channel 1 gets bit 1 at scan 1 and loses it at scan 3. The list runs by scan, then by channel.
// Bit 2 of channel 2 appears in the last scan and so has no end.
TEST_P(FenLogVersion, AlarmsFromStatusChanges) {
  // Worked out from the sample's status words (map order: records 1, 0, 2) and alarm types:
  // {scan, channel, state, alarm bit, alarm type}.
  const test::ExpectedAlarm expected[] = {
      {1, 1, 1, 1, 1}, {2, 0, 1, 8, 0}, {2, 1, 1, 4, 3}, {3, 1, 2, 1, 1},
      {4, 0, 2, 8, 0}, {4, 1, 2, 4, 3}, {5, 2, 1, 2, 8},
  };
  // Each alarm is dated by the scan in which the bit changed, so the expected time is looked up
  // from the alarm's scan number.
  test::ExpectAlarms(reader_, expected,
                     [&](int32_t scan) { return ExpectedScanTime(fixture_, static_cast<size_t>(scan)); });
}

TEST_P(FenLogVersion, FileComments) {
  int32_t count = -1;
  ASSERT_EQ(reader_.GetFileCommentCount(&count), kFaOk);
  _SFAFileComment comment;
  // Version 11 files say how many comments they hold. Older ones always answer with eight, all
  // expected to be readable and the first one blank.
  if (version() >= 11) {
    EXPECT_EQ(count, 3);
    ASSERT_EQ(reader_.GetFileComment(0, &comment), kFaOk);
    EXPECT_EQ(Text(comment.title), u"Batch");
    EXPECT_EQ(Text(comment.text), u"Line 3 start-up");
    ASSERT_EQ(reader_.GetFileComment(2, &comment), kFaOk);
    EXPECT_EQ(Text(comment.title), u"Operator");
    EXPECT_EQ(Text(comment.text), u"Shift B");
  } else {
    EXPECT_EQ(count, 8);
    ASSERT_EQ(reader_.GetFileComment(0, &comment), kFaOk);
    EXPECT_EQ(Text(comment.title), u"");
    EXPECT_EQ(Text(comment.text), u"");
  }
  // Index 8 is out of range for both counts, three and eight.
  EXPECT_EQ(reader_.GetFileComment(8, &comment), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetFileComment(-1, &comment), kFaIndexOutOfRange);
  // In version 11 the struct still held "Operator" from the last good call, so the empty title
  // shows that a refused index clears the caller's struct.
  EXPECT_EQ(Text(comment.title), u"");
}

// Directory slot 4 points far outside the file in every sample: it is never read.
TEST_P(FenLogVersion, DirectorySlotFourIsNeverRead) {
  // Makes sure the sample really holds an offset far beyond the file in that slot; otherwise the
  // checks below would prove nothing about skipping it.
  EXPECT_EQ(LoadLE32(&image_.bytes[144 + 16]), 0xFFFFFFF0u);
  // The position in the reader's table is not the block id: entry 4 describes block 5, because
  // slot 4 is passed over.
  EXPECT_EQ(reader_.Directory()[4].blockId, 5);
  EXPECT_EQ(reader_.Directory()[4].offset, image_.offset[5]);
  EXPECT_EQ(reader_.Directory()[6].dependsOn, 6);
}

// Every answer is the same whatever was asked before it.
TEST(FenLogReader, AnswersDoNotDependOnTheOrderOfQuestions) {
  const auto bytes = BuildFenLogFile(SampleFenLogFixture(11)).bytes;
  // Each first question here needs data that another call might have prepared, such as the map
  // from tags to channels, so a new reader shows whether the call builds it by itself.
  CFENLFlieAccess fresh;
  ASSERT_EQ(fresh.OpenFromBytes(bytes), kFaOk);
  _SFAGroupChannelInfo place;
  ASSERT_EQ(fresh.GetGroupChannel(0, 1, &place), kFaOk);
  EXPECT_EQ(place.channelNumber, 2);
  _SFAAlarmInfo alarm;
  // Index 6 is the last of the sample's seven alarms, so the whole alarm walk must have run before
  // this answer.
  ASSERT_EQ(fresh.GetAlarm(6, &alarm), kFaOk) << "an alarm before the alarm count";
  EXPECT_EQ(alarm.scanNumber, 5);
  std::vector<uint8_t> values(24);
  int32_t read = 0;
  EXPECT_EQ(fresh.ReadChannelValues(2, 0, 6, values.data(), &read), kFaOk) << "values before channel counts";
}

TEST(FenLogReader, TwoAlarmBitsChangingInOneScan) {
  FenLogFileFixture fixture = SampleFenLogFixture(11, 2);
  fixture.scans[0].status = {0, 0, 0};
  // 0x0005 is bits 1 and 4, both new against scan 0. They give two alarms for the same scan, the
  // lower bit first. The word belongs to record 0, which is the reader's channel 1.
  fixture.scans[1].status = {0x0005, 0, 0};
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  int32_t count = 0;
  ASSERT_EQ(reader.GetAlarmCount(&count), kFaOk);
  ASSERT_EQ(count, 2);
  _SFAAlarmInfo first, second;
  ASSERT_EQ(reader.GetAlarm(0, &first), kFaOk);
  ASSERT_EQ(reader.GetAlarm(1, &second), kFaOk);
  EXPECT_EQ(first.alarmBit, 1);
  EXPECT_EQ(second.alarmBit, 4);
  EXPECT_EQ(first.channelIndex, 1);
  EXPECT_EQ(first.state, 1);
}

TEST(FenLogReader, TagsNotInUseGiveNoChannelsAndNoAlarms) {
  FenLogFileFixture fixture = SampleFenLogFixture(9);
  // The channel records and scan data stay in the file; only the tags are switched off. The count
  // becomes 0, not -1, and status changes that no tag leads to give no alarms.
  for (auto& tag : fixture.tags) tag.inUse = 0;
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  _SFAChannelCounts counts{};
  ASSERT_EQ(reader.GetChannelCounts(&counts), kFaOk);
  EXPECT_EQ(counts.counts[0], 0);
  int32_t alarms = -1;
  EXPECT_EQ(reader.GetAlarmCount(&alarms), kFaOk);
  EXPECT_EQ(alarms, 0);
}

// A hostile scan count does not make the alarm walk long: empty scan records hold no scans, and
// without channels there is nothing to derive.
TEST(FenLogReader, HugeScanCountsEndTheAlarmWalk) {
  FenLogFileFixture fixture = SampleFenLogFixture(11, 2);
  // The scan count is the largest 32-bit signed number, so a loop that trusted it would run for
  // about two thousand million steps.
  fixture.scanCount = 0x7FFFFFFF;
  fixture.scanRecordSize = 0;
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  int32_t count = -1;
  // With channels present the first scan that cannot be read ends the walk with an error. The
  // count started at -1, so the 0 shows that it is written even on failure.
  EXPECT_EQ(reader.GetAlarmCount(&count), kFaReadFailure);
  EXPECT_EQ(count, 0);

  // The same reader is opened again without Close. The earlier read failure must not carry over,
  // as the new file has no channels and answers with kFaOk.
  for (auto& tag : fixture.tags) tag.inUse = 0;
  fixture.channelCount = 0;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  EXPECT_EQ(reader.GetAlarmCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
}

TEST(FenLogReader, TriggerModeFromTheFirstScanNumber) {
  FenLogFileFixture fixture = SampleFenLogFixture(11);
  // Scan numbers in the header begin at the file's first scan number: 120 with six scans ends at
  // 120 + 6 - 1 = 125. The sample's usual first number 0 gives trigger mode 1 instead.
  fixture.firstScanNumber = 120;
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  EXPECT_EQ(reader.GetTriggerMode(), kFaTriggerPointPresent);
  _SFAFileHeader header;
  ASSERT_EQ(reader.GetFileHeader(&header), kFaOk);
  EXPECT_EQ(header.firstScan, 120);
  EXPECT_EQ(header.lastScan, 125);
}

// Spans are reckoned in 64-bit milliseconds: 60 days are more than 2^32 ms.
TEST(FenLogReader, LastScanTimeOfSixtyDays) {
  FenLogFileFixture fixture = SampleFenLogFixture(11, 0);
  fixture.intervalSeconds = 3600;
  fixture.startSeconds = 1700000000;
  fixture.startFraction = 0.5;
  // The upper end is included, so there are 1441 scans and 1440 intervals of 3600 s. That makes
  // 5,184,000 s, or 5,184,000,000 ms, against 4,294,967,296 for 2^32.
  for (int i = 0; i <= 60 * 24; ++i) {
    test::FenLogScanFixture scan;
    scan.seconds = 1700000000 + i * 3600;
    scan.ticks = 50;
    scan.values = {1, 2, 3};
    scan.status = {0, 0, 0};
    fixture.scans.push_back(scan);
  }
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  _SFAFileHeader header;
  ASSERT_EQ(reader.GetFileHeader(&header), kFaOk);
  EXPECT_TRUE(test::EqualTimes(header.lastScanTime, (SFATime{1700000000 + 60 * 86400, 500, 1000})));

  // One interval longer than 2^31 ms: two scans 60 days apart.
  fixture.scans.resize(2);
  // With two scans left, the trigger has to be 0 or 1. The device info below gives the trigger
  // scan's time and needs that scan to exist.
  fixture.triggerScanNumber = 1;
  fixture.intervalSeconds = 60.0 * 86400;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  ASSERT_EQ(reader.GetFileHeader(&header), kFaOk);
  EXPECT_TRUE(test::EqualTimes(header.lastScanTime, (SFATime{1700000000 + 60 * 86400, 500, 1000})));
  _SFADeviceInfo device;
  ASSERT_EQ(reader.GetDeviceInfo(&device), kFaOk);
  // 5,184,000,000 ms does not fit in the field, so the largest value 2,147,483,647 is given rather
  // than a wrapped number. The last scan time above is not affected, as it is reckoned in 64 bits.
  EXPECT_EQ(device.scanIntervalMs, INT32_MAX) << "the 32-bit field saturates";
}

TEST(FenLogReader, CodeTranslations) {
  using T = CFENLOGDefineTranslator;
  // Several codes share one result, so the translation cannot be turned back. Codes from 6 up are
  // expected as -1, tested at 6 and at the largest 16-bit number.
  const std::pair<int, int> blockErrors[] = {{0, 0}, {1, 7}, {2, 7}, {3, 25}, {4, 7}, {5, 25}, {6, -1}, {0xFFFF, -1}};
  for (auto [from, to] : blockErrors) EXPECT_EQ(T::TranslateBlockError(static_cast<uint16_t>(from)), to) << from;
  // The pairs 3, 4 and 5, 6 change places: 3 becomes 5 and 5 becomes 3. The numbers 9 and 20 have
  // no counterpart while 21 and 31 stay as they are, so the ends of each range are tested.
  const std::pair<int, int> alarmTypes[] = {{0, 0}, {1, 1},  {2, 2},   {3, 5},   {4, 6},   {5, 3},   {6, 4},  {7, 7},
                                            {8, 8}, {9, -1}, {20, -1}, {21, 21}, {31, 31}, {32, -1}, {-1, -1}};
  for (auto [from, to] : alarmTypes) EXPECT_EQ(T::TranslateAlarmType(from), to) << from;
  // An unknown channel kind falls back to 0, unlike the other tables here, which use -1.
  for (int k = -1; k <= 6; ++k) EXPECT_EQ(T::TranslateChannelKind(k), (k >= 1 && k <= 5) ? k : 0);
  EXPECT_EQ(T::TranslateDisplayFlag(1), 1);
  EXPECT_EQ(T::TranslateDisplayFlag(2), 0);
  // Level 3 gives bit 8, which is 1 shifted left by 3, in line with the alarm bits 1, 2, 4 and 8
  // seen in the alarm tests. Level 4 is the first without a bit.
  EXPECT_EQ(T::TranslateAlarmLevel(3), 8);
  EXPECT_EQ(T::TranslateAlarmLevel(4), -1);

  // The status field is the whole status word. Its upper byte is the state code, which can change
  // the result or decide it alone.
  struct Case {
    uint32_t value;
    int storage;
    uint16_t status;
    uint16_t code;
  };
  // Special values are tried first: 0x7FFF gives 1 even with state 0x0B. 0x8004 gives 5 only with
  // state 0x0A and 10 otherwise. An ordinary value such as 0x1234 gives 10 when the state is 3.
  // Storage type 2 looks at the low 16 bits alone, so 0xFFFF8001 counts as 0x8001. For the wider
  // types both halves must carry the special value: 0x7FFF7FFF gives 1, but 0x00007FFF gives 0.
  const Case cases[] = {
      {0x7FFF, 2, 0, 1},          {0xFFFF8001, 2, 0, 2},   {0x8002, 2, 0, 3},      {0x8003, 2, 0, 4},
      {0x8004, 2, 0x0A00, 5},     {0x8004, 2, 0x0000, 10}, {0x8005, 2, 0, 10},     {0x8007, 2, 0, 10},
      {0x8008, 2, 0, 0},          {0x1234, 2, 0x0300, 10}, {0x7FFF7FFF, 3, 0, 1},  {0x80018001, 4, 0, 2},
      {0x80048004, 3, 0x0A00, 5}, {0x80048004, 3, 0, 10},  {0x80068006, 1, 0, 10}, {0x00007FFF, 3, 0, 0},
      {0x7FFF0000, 3, 0, 0},      {0x80088008, 3, 0, 0},   {42, 3, 0x0300, 10},    {0x7FFF, 2, 0x0B00, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(T::TranslateStatusCode(c.value, c.storage, c.status), c.code) << std::hex << c.value << " " << c.status;
}

TEST(FenLogReader, NotSupportedOperationsLeaveTheirArguments) {
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(SampleFenLogFixture(11)).bytes), kFaOk);
  // All the count calls below write to this one variable, so 77 must survive each of them. A
  // change by one call would also fail the checks after it.
  int32_t count = 77;
  _SFABatchInfo batch;
  // Filling the struct with 0x5A makes every 32-bit field read 0x5A5A5A5A, which shows whether the
  // call touched it.
  std::memset(&batch, 0x5A, sizeof batch);
  EXPECT_EQ(reader.GetBatchInfo(&batch), kFaNotSupported);
  EXPECT_EQ(batch.present, 0x5A5A5A5A);
  const std::vector<std::function<int32_t()>> counts = {
      [&] { return reader.GetBatchCommentCount(&count); },   [&] { return reader.GetTextFieldCount(&count); },
      [&] { return reader.GetChannelsPerGroup(&count); },    [&] { return reader.GetOperationLogCount(&count); },
      [&] { return reader.GetSignatureCount(&count); },      [&] { return reader.GetPlListACount(&count); },
      [&] { return reader.GetPlListBCount(&count); },        [&] { return reader.GetPlListCCount(&count); },
      [&] { return reader.GetImageCount(&count); },          [&] { return reader.GetCtrlAlarmSumCount(&count); },
      [&] { return reader.GetCtrlActSumCount(&count); },     [&] { return reader.GetCtrlInfoCount(&count); },
      [&] { return reader.GetProgramPatternCount(&count); }, [&] { return reader.GetBackfillCount(&count); },
  };
  for (const auto& call : counts) {
    EXPECT_EQ(call(), kFaNotSupported);
    EXPECT_EQ(count, 77);
  }
  _SFATimeZone zone;
  EXPECT_EQ(reader.GetTimeZone(&zone), kFaNotSupported);
  _SFAStartStopCause cause;
  EXPECT_EQ(reader.GetStartStopCause(&cause), kFaNotSupported);
  EXPECT_EQ(reader.GetKtaFileValue(0, 0), 1);
  EXPECT_EQ(reader.Reserved25(), 1);

  // Messages are answered differently from the calls above: the operation succeeds and reports
  // none.
  ASSERT_EQ(reader.GetMessageCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  _SFAMessageInfo message;
  std::memset(&message, 0x5A, sizeof message);
  // Asking for message 0 succeeds although there is none, and the struct is not filled. A caller
  // must go by the count, not by the result code.
  EXPECT_EQ(reader.GetMessage(0, &message), kFaOk);
  EXPECT_EQ(message.messageNumber, 0x5A5A5A5A) << "left untouched";
}

TEST(FenLogReader, ClosedReaderHasNothing) {
  CFENLFlieAccess reader;
  _SFAChannelCounts counts{};
  // The error is the same as for a null pointer, so kFaBadArgument alone does not tell the two
  // apart.
  EXPECT_EQ(reader.GetChannelCounts(&counts), kFaBadArgument);
  int32_t count = 0;
  EXPECT_EQ(reader.GetGroupCount(&count), kFaBadArgument);
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(SampleFenLogFixture(11)).bytes), kFaOk);
  ASSERT_EQ(reader.GetAlarmCount(&count), kFaOk);
  EXPECT_EQ(count, 7);
  reader.Close();
  // The seven alarms were already worked out before Close, yet they are no longer given out, and
  // the caller's count is set to 0.
  EXPECT_EQ(reader.GetAlarmCount(&count), kFaBadArgument);
  EXPECT_EQ(count, 0);
  // The trigger mode is answered without an open file, so a result of 1 does not show that one is
  // open.
  EXPECT_EQ(reader.GetTriggerMode(), 1);
}

TEST(FenLogReader, OpensFilesByPath) {
  test::TempDir dir;
  const auto bytes = BuildFenLogFile(SampleFenLogFixture(9)).bytes;
  const std::string path = (dir.path() / "run.dat").string();
  ASSERT_TRUE(test::WriteFile(path.c_str(), bytes));
  // Each byte becomes one UTF-16 unit, which gives the right path only while the temporary
  // folder's name is plain ASCII.
  const std::u16string wide(path.begin(), path.end());
  CFENLFlieAccess reader;
  EXPECT_EQ(reader.Open(wide.c_str()), kFaOk);
  EXPECT_EQ(reader.GetPath(), CString(wide));
  int32_t groups = 0;
  EXPECT_EQ(reader.GetGroupCount(&groups), kFaOk);
  EXPECT_EQ(groups, 3);

  const std::u16string missing = wide + u".none";
  // The reader held a good file before this call. The failed Open gives that file up, as the next
  // check shows, so callers cannot fall back on the earlier data.
  EXPECT_EQ(reader.Open(missing.c_str()), kFaCannotOpen);
  EXPECT_EQ(reader.GetGroupCount(&groups), kFaBadArgument) << "a failed Open leaves the reader closed";
  const std::string folder = dir.path().string();
  EXPECT_EQ(reader.Open(std::u16string(folder.begin(), folder.end()).c_str()), kFaCannotOpen);

  const std::string shortPath = (dir.path() / "short.dat").string();
  // 150 bytes end before the directory offset at byte 160. The file can be opened but not read
  // through, so the error is kFaReadFailure and not kFaCannotOpen.
  ASSERT_TRUE(test::WriteFile(shortPath.c_str(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 150)));
  EXPECT_EQ(reader.Open(std::u16string(shortPath.begin(), shortPath.end()).c_str()), kFaReadFailure);
}

// Texts are in the thread locale's code page: a Japanese unit text in code page 932, as iconv
// encodes it.
TEST(FenLogReader, TextsInTheThreadCodePage) {
  if (!test::ToolAvailable("iconv") || !test::ToolAvailable("od")) GTEST_SKIP() << "iconv is not installed";
  // The escapes are the UTF-8 bytes of the two characters expected at the end. Letting iconv
  // encode them gives code page bytes that do not depend on the reader's own conversion. The
  // option -An leaves out the offset column, so all the hex digits printed are data.
  const auto encoded =
      test::RunCommand("printf '\\346\\270\\251\\345\\272\\246' | iconv -f UTF-8 -t CP932 | od -An -tx1");
  ASSERT_EQ(encoded.status, 0);
  std::string unit;
  // Steps over blanks and line ends and takes two hex digits for each byte. The limit at + 1 makes
  // sure both digits are there.
  for (size_t at = 0; at + 1 < encoded.output.size();) {
    if (std::isxdigit(static_cast<unsigned char>(encoded.output[at]))) {
      unit.push_back(static_cast<char>(std::stoi(encoded.output.substr(at, 2), nullptr, 16)));
      at += 2;
    } else {
      ++at;
    }
  }
  // Two characters of two bytes each. A failed iconv within the pipe would show here, since the
  // exit status is that of the last command.
  ASSERT_EQ(unit.size(), 4u);
  FenLogFileFixture fixture = SampleFenLogFixture(11);
  // Record 1 is the one the reader shows as channel 0, which is asked for below.
  fixture.channels[1].unit = unit;
  // The locale stays set until the end of the test, so it covers both the opening and the text
  // query, whichever of them converts the text.
  ScopedThreadLocale japanese(LANG_JAPANESE);
  ASSERT_TRUE(japanese.ok());
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  _SFAChannelInfo info;
  ASSERT_EQ(reader.GetChannelInfo(0, &info), kFaOk);
  EXPECT_EQ(Text(info.unit), u"\u6E29\u5EA6");
}

// The recorder's own degree byte 0xE1 is shown as the degree sign; so is '^' in a unit.
TEST(FenLogReader, RecorderBytesInTextsAreShown) {
  ScopedThreadLocale english(LANG_ENGLISH);
  ASSERT_TRUE(english.ok());
  if (GetSystemUiLanguage() != 2) GTEST_SKIP() << "the substitutions depend on an English system language";
  FenLogFileFixture fixture = SampleFenLogFixture(11);
  // The literal is split because a hex escape takes in every hex digit that follows. Written
  // together, the F would become part of the escape and not the letter after the degree sign.
  fixture.channels[0].unit =
      "\xE1"
      "F";  // record 0: the reader's channel 1
  // The byte 0xE4 comes out as a plain e. This text is in the tag record and the unit is in the
  // channel record, so both sources are shown to go through the substitution. Tag 3 names record
  // 0, so both belong to channel 1.
  fixture.tags[3].comment = "Oven \xE4";
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  _SFAChannelInfo info;
  ASSERT_EQ(reader.GetChannelInfo(1, &info), kFaOk);
  EXPECT_EQ(Text(info.unit), u"\u00B0F");
  EXPECT_EQ(Text(info.comment), u"Oven e");
}

// The files the builder makes are what the kind detection takes for FENLOGGER files.
TEST(FenLogReader, BuilderFilesAreDetectedAsFenLogger) {
  for (uint16_t version : {7, 8, 9, 11}) {
    const auto bytes = BuildFenLogFile(SampleFenLogFixture(version)).bytes;
    int kind = 0;
    ASSERT_TRUE(IdentifyFileKind(bytes, &kind));
    EXPECT_EQ(kind, kFileKindFenLogger);
    uint32_t family = 0;
    ASSERT_TRUE(IdentifyFileFamily(bytes, &family));
    CFENLFlieAccess reader;
    ASSERT_EQ(reader.OpenFromBytes(bytes), kFaOk);
    _SFAFileHeader header;
    ASSERT_EQ(reader.GetFileHeader(&header), kFaOk);
    // Only the family byte is compared, because the rest of the two codes need not agree.
    EXPECT_EQ(FamilyByte(header.familyCode), FamilyByte(family));
  }
}

// Damaged files: each is refused by Open or answered with an error, never read outside.
struct Damage {
  // Also used as the test's name, so it must be unique in the table and hold only characters that
  // googletest accepts there.
  const char* name;
  // Changes fields before the build, so the builder lays out the file around the new value. Either
  // of the two functions may be left empty.
  std::function<void(FenLogFileFixture&)> fixture;
  // Changes the finished bytes, for damage that must disagree with the layout the builder made.
  std::function<void(FenLogImage&)> bytes;
  // With kFaOk the damage must get through Open, and the test then puts the reader through its
  // operations as well.
  int32_t openResult;
};

// Only the size in the directory changes. The body and the blocks after it stay where they are, so
// the size no longer agrees with the data.
void PatchBlockSize(FenLogImage& image, int id, uint32_t size) {
  StoreLE32(&image.bytes[FenLogImage::DirectorySizeField(id)], size);
}

// Overwrites a 32-bit field at an offset inside the body of a block.
std::function<void(FenLogImage&)> Patch32(int id, size_t at, uint32_t value) {
  // The arguments are captured by value because the returned function runs long after this call
  // has ended. The block offset is looked up at that time, from the image then built.
  return [=](FenLogImage& image) { StoreLE32(&image.bytes[image.offset[id] + at], value); };
}

class FenLogDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(FenLogDamage, IsRefusedByOpen) {
  const Damage& d = GetParam();
  FenLogFileFixture fixture = SampleFenLogFixture(11);
  // Calling an empty std::function throws, so both steps are tested first. The order matters: the
  // fixture has to be changed before the build and the bytes after it.
  if (d.fixture) d.fixture(fixture);
  FenLogImage image = BuildFenLogFile(fixture);
  if (d.bytes) d.bytes(image);
  CFENLFlieAccess reader;
  EXPECT_EQ(reader.OpenFromBytes(image.bytes), d.openResult);
  if (d.openResult == kFaOk) {
    // Opening is not enough for damage that gets through: the operations are run as well, and an
    // empty result means there is nothing to report.
    EXPECT_THAT(test::ExerciseFileAccess(reader), ::testing::IsEmpty());
  }
}

// Sizes are chosen right at the limits. The data block gets one byte more than the file has left.
// A tag body of 6 bytes cuts the 32-bit record size at offset 4, a display body of 11 is one short
// of the field at offset 8, and 103 is one short of the 104 bytes before the first channel record.
// TwoTagsOneRecord points tag 4 at record 1, which tag 0 already names. Offset 12 + 24 is the
// place size in the first group record.
INSTANTIATE_TEST_SUITE_P(
    Files, FenLogDamage,
    ::testing::Values(
        Damage{"HeaderOnly", {}, [](FenLogImage& i) { i.bytes.resize(150); }, kFaReadFailure},
        Damage{"DataLargerThanFile",
               {},
               [](FenLogImage& i) { PatchBlockSize(i, 7, static_cast<uint32_t>(i.bytes.size() - i.offset[7] + 1)); },
               kFaReadFailure},
        Damage{"TagsLargerThanFile", {}, [](FenLogImage& i) { PatchBlockSize(i, 2, 0xFFFFFFFFu); }, kFaReadFailure},
        Damage{"DeviceOffsetPastEnd",
               {},
               [](FenLogImage& i) { StoreLE32(&i.bytes[FenLogImage::DirectoryOffsetField(1)], 0xFFFFFF00u); },
               kFaReadFailure},
        Damage{"NegativeTagCount", [](FenLogFileFixture& s) { s.tagCount = -1; }, {}, kFaReadFailure},
        Damage{"TagCountPastBody", [](FenLogFileFixture& s) { s.tagCount = 30000; }, {}, kFaReadFailure},
        Damage{"TagRecordSizeZero", [](FenLogFileFixture& s) { s.tagRecordSize = 0; }, {}, kFaReadFailure},
        Damage{"TagRecordSizeHuge", {}, Patch32(2, 4, 0x7FFFFFFF), kFaReadFailure},
        Damage{"TagBodyTooSmall", {}, [](FenLogImage& i) { PatchBlockSize(i, 2, 6); }, kFaReadFailure},
        Damage{"DisplayBodyTooSmall", {}, [](FenLogImage& i) { PatchBlockSize(i, 5, 11); }, kFaReadFailure},
        Damage{"DataHeaderTooSmall", {}, [](FenLogImage& i) { PatchBlockSize(i, 6, 103); }, kFaReadFailure},
        Damage{"NegativeChannelCount", [](FenLogFileFixture& s) { s.channelCount = -2; }, {}, kFaReadFailure},
        Damage{"NegativeGroupCount", [](FenLogFileFixture& s) { s.groupCount = -1; }, {}, kFaReadFailure},
        Damage{"TagNamesMissingRecord", [](FenLogFileFixture& s) { s.tags[0].channelIndex = 3; }, {}, kFaReadFailure},
        Damage{"TagNamesNegativeRecord", [](FenLogFileFixture& s) { s.tags[0].channelIndex = -7; }, {}, kFaReadFailure},
        Damage{"TwoTagsOneRecord", [](FenLogFileFixture& s) { s.tags[4].channelIndex = 1; }, {}, kFaReadFailure},
        // Damage Open survives, answered by the operations that need it.
        Damage{"HugeChannelCount", [](FenLogFileFixture& s) { s.channelCount = 32767; }, {}, kFaOk},
        Damage{"HugeGroupCount", [](FenLogFileFixture& s) { s.groupCount = 32767; }, {}, kFaOk},
        Damage{"HugeAlarmItems", [](FenLogFileFixture& s) { s.alarmItemCount = 32767; }, {}, kFaOk},
        Damage{"NegativeItemSize", {}, Patch32(6, 104 + 120, static_cast<uint32_t>(-8)), kFaOk},
        Damage{"SmallChannelRecords", [](FenLogFileFixture& s) { s.channelFixedSize = 100; }, {}, kFaOk},
        Damage{"HugeGroupFixedPart", {}, Patch32(5, 8, 0xFFFFFFF0u), kFaOk},
        Damage{"NegativePlaceSize", {}, Patch32(5, 12 + 24, static_cast<uint32_t>(-144)), kFaOk},
        Damage{"HugePlaceSize", {}, Patch32(5, 12 + 24, 0x7FFFFFFF), kFaOk},
        Damage{"HugeChannelFixedPart", {}, Patch32(6, 80, 0xFFFFFF00u), kFaOk},
        Damage{"SmallPlaces", [](FenLogFileFixture& s) { s.placeSize = 40; }, {}, kFaOk},
        Damage{"ScanRecordSizeZero", [](FenLogFileFixture& s) { s.scanRecordSize = 0; }, {}, kFaOk},
        Damage{"ScanCountPastData", [](FenLogFileFixture& s) { s.scanCount = 0x7FFFFFFF; }, {}, kFaOk},
        Damage{"NegativeScanCount", [](FenLogFileFixture& s) { s.scanCount = -5; }, {}, kFaOk},
        Damage{"TimeOutsideRecord", [](FenLogFileFixture& s) { s.timeOffset = 60000; }, {}, kFaOk},
        Damage{"HugeTimeSize", [](FenLogFileFixture& s) { s.timeSize = 0xFFFF; }, {}, kFaOk},
        Damage{"ZeroTickDivisor", [](FenLogFileFixture& s) { s.tickDivisor = 0; }, {}, kFaOk},
        Damage{"HugeCommentCount", [](FenLogFileFixture& s) { s.commentCount = 0x7FFFFFFF; }, {}, kFaOk},
        Damage{"LogBodyTooSmall", {}, [](FenLogImage& i) { PatchBlockSize(i, 4, 90); }, kFaOk},
        Damage{"NaNInterval", [](FenLogFileFixture& s) { s.intervalSeconds = std::nan(""); }, {}, kFaOk},
        Damage{"HugeInterval", [](FenLogFileFixture& s) { s.intervalSeconds = 1e300; }, {}, kFaOk},
        Damage{"HugeValueSize", [](FenLogFileFixture& s) { s.channels[0].valueSize = 1000; }, {}, kFaOk},
        Damage{"ValueOutsideRecord", [](FenLogFileFixture& s) { s.channels[0].valueOffset = 65000; }, {}, kFaOk},
        Damage{"StatusOutsideRecord", [](FenLogFileFixture& s) { s.channels[1].statusOffset = 65000; }, {}, kFaOk}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// How operations answer the damage that Open lets through.
CFENLFlieAccess& Opened(CFENLFlieAccess& reader, const std::function<void(FenLogFileFixture&)>& change) {
  FenLogFileFixture fixture = SampleFenLogFixture(11);
  change(fixture);
  // An EXPECT is needed here, because the ASSERT macros return without a value and this function
  // returns a reference. After a failure the test goes on with a closed reader.
  EXPECT_EQ(reader.OpenFromBytes(BuildFenLogFile(fixture).bytes), kFaOk);
  return reader;
}

TEST(FenLogReader, ZeroTickDivisorFailsEveryScanTime) {
  CFENLFlieAccess reader;
  Opened(reader, [](FenLogFileFixture& s) { s.tickDivisor = 0; });
  // The value -9 is no time the sample holds, so it shows whether a failed scan wrote to its
  // entry.
  std::vector<SFATime> times(3, SFATime{-9, 0, 1});
  int32_t read = 0;
  EXPECT_EQ(reader.ReadScanTimes(0, 3, times.data(), &read), kFaReadFailure);
  EXPECT_EQ(times[0].seconds, -9) << "a failed scan leaves its entry";
  int32_t alarms = 0;
  // Alarms and the device's trigger point are both dated by a scan, so a divisor of zero makes
  // these answers fail too, though the status words themselves are readable.
  EXPECT_EQ(reader.GetAlarmCount(&alarms), kFaReadFailure);
  _SFADeviceInfo device;
  EXPECT_EQ(reader.GetDeviceInfo(&device), kFaReadFailure);
}

// A scan that fails is reported even when later scans of the same walk succeed.
TEST(FenLogReader, FailedScanIsNotMaskedByLaterOnes) {
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(SampleFenLogFixture(11)).bytes), kFaOk);
  std::vector<uint16_t> codes(3, 0xEEEE);
  int32_t read = 0;
  // Asks for scans -1, 0 and 1. The first fails and its entry keeps the marker, while the other
  // two are still filled at their own positions. The result is the error of the failed scan.
  EXPECT_EQ(reader.ReadStatusCodes(1, -1, 3, codes.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(codes, (std::vector<uint16_t>{0xEEEE, 0, 0}));
  std::vector<SFATime> times(3, SFATime{-9, 0, 1});
  EXPECT_EQ(reader.ReadScanTimes(-1, 3, times.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(times[0].seconds, -9);
  // Entry 2 belongs to scan 1, as the walk started at -1. A failed scan does not move the later
  // ones forward.
  EXPECT_EQ(times[2].seconds, 1700000002);
}

TEST(FenLogReader, ValueReadsStayInsideTheCallersBuffer) {
  {
    CFENLFlieAccess reader;
    // Record 0 is the reader's channel 1. Its value size of 1000 bytes fits no storage type, and
    // copying it would run far past the 16-byte buffer.
    Opened(reader, [](FenLogFileFixture& s) { s.channels[0].valueSize = 1000; });
    std::vector<uint8_t> values(16, 0xCD);
    int32_t read = -1;
    EXPECT_EQ(reader.ReadChannelValues(1, 0, 4, values.data(), &read), kFaReadFailure);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(values, std::vector<uint8_t>(16, 0xCD));
    // Status codes fail as well, because they are worked out from the value and not from the
    // status word alone.
    std::vector<uint16_t> codes(4);
    EXPECT_EQ(reader.ReadStatusCodes(1, 0, 4, codes.data(), &read), kFaReadFailure);
  }
  {
    // A 32-bit value stored for storage type 1, which names 8-bit values: not delivered.
    CFENLFlieAccess reader;
    Opened(reader, [](FenLogFileFixture& s) { s.channels[1].storageType = 1; });
    // A caller who goes by storage type 1 provides one byte for each of the four scans, while the
    // stored values would take 16 bytes.
    std::vector<uint8_t> values(4, 0xCD);
    int32_t read = -1;
    EXPECT_EQ(reader.ReadChannelValues(0, 0, 4, values.data(), &read), kFaNotSupported);
    EXPECT_EQ(values, std::vector<uint8_t>(4, 0xCD));
    std::vector<uint16_t> codes(6);
    // Codes have a fixed 16-bit size for the caller, so they can still be given although the
    // values are refused.
    EXPECT_EQ(reader.ReadStatusCodes(0, 0, 6, codes.data(), &read), kFaOk);
    EXPECT_EQ(codes[4], 3);
  }
  {
    CFENLFlieAccess reader;
    Opened(reader, [](FenLogFileFixture& s) { s.channels[0].valueOffset = 65000; });
    std::vector<uint8_t> values(8);
    int32_t read = -1;
    EXPECT_EQ(reader.ReadChannelValues(1, 0, 4, values.data(), &read), kFaReadFailure);
    EXPECT_EQ(reader.ReadChannelValues(0, 0, 2, values.data(), &read), kFaOk) << "other channels still read";
  }
}

TEST(FenLogReader, ScansPastTheDataAreRefused) {
  CFENLFlieAccess reader;
  // The header now claims eight scans while the data holds six.
  Opened(reader, [](FenLogFileFixture& s) { s.scanCount = 8; });
  std::vector<uint8_t> values(32, 0xCD);
  int32_t read = -1;
  // Asks for scans 4 to 7. Scans 4 and 5 are there, so the count is 2 together with the error; a
  // caller can use those two and must not use the rest.
  EXPECT_EQ(reader.ReadChannelValues(1, 4, 4, values.data(), &read), kFaReadFailure);
  EXPECT_EQ(read, 2) << "the scans read before the data ended";
  // Scan 8 is outside even the claimed count, so this is an index error. Scans 6 and 7 are within
  // it but have no data, which gives a read failure.
  EXPECT_EQ(reader.ReadChannelValues(1, 8, 1, values.data(), &read), kFaIndexOutOfRange);
  std::vector<uint8_t> kinds(8);
  // The 20 scans are first cut to the claimed eight, which is what the buffer holds, and the data
  // then ends after six.
  EXPECT_EQ(reader.ReadChannelStatusKinds(1, 0, 20, kinds.data(), &read), kFaReadFailure);
  EXPECT_EQ(read, 6);
}

TEST(FenLogReader, DamagedChannelRecordsAnswerPerChannel) {
  // The second channel record's alarm items run past the body: it and the records after it
  // cannot be reached, the first still can.
  FenLogImage image = BuildFenLogFile(SampleFenLogFixture(11));
  // Skips the 104 bytes in front of the records, then record 0 with its fixed 192 bytes and four
  // alarm items of 8 bytes: 104 + 192 + 32 = 328.
  const size_t record1 = image.offset[6] + 104 + 192 + 4 * 8;
  // The 16-bit number at offset 116 is the count of alarm items. With 8 bytes each, 30000 items
  // take 240,000 bytes. Records vary in length, so each one is found only by stepping over those
  // before it.
  StoreLE16(&image.bytes[record1 + 116], 30000);
  CFENLFlieAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(image.bytes), kFaOk);
  _SFAChannelInfo info;
  EXPECT_EQ(reader.GetChannelInfo(1, &info), kFaOk) << "record 0";
  EXPECT_EQ(reader.GetChannelInfo(0, &info), kFaReadFailure) << "record 1";
  EXPECT_EQ(reader.GetChannelInfo(2, &info), kFaReadFailure) << "record 2";
  int32_t alarms = 0;
  // The alarm walk needs every channel, so one record out of reach makes the whole count fail,
  // while channel queries fail one by one.
  EXPECT_EQ(reader.GetAlarmCount(&alarms), kFaReadFailure);
}

TEST(FenLogReader, NullArgumentsAreRefused) {
  CFENLFlieAccess reader;
  // The file has to be open here, because a closed reader answers with the same error and the test
  // would pass without reaching the pointer checks.
  ASSERT_EQ(reader.OpenFromBytes(BuildFenLogFile(SampleFenLogFixture(11)).bytes), kFaOk);
  int32_t read = 0;
  EXPECT_EQ(reader.GetDeviceInfo(nullptr), kFaBadArgument);
  EXPECT_EQ(reader.GetChannelInfo(0, nullptr), kFaBadArgument);
  EXPECT_EQ(reader.ReadChannelValues(0, 0, 2, nullptr, &read), kFaBadArgument);
  EXPECT_EQ(reader.ReadScanTimes(0, 2, nullptr, &read), kFaBadArgument);
  EXPECT_EQ(reader.ReadStatusCodes(0, 0, 2, nullptr, &read), kFaBadArgument);
  EXPECT_EQ(reader.GetAlarmCount(nullptr), kFaBadArgument);
  EXPECT_EQ(reader.GetMessageEx(0, nullptr), kFaBadArgument);
}

// Every byte of a file flipped in turn, and runs of bytes set to extremes: the reader refuses
// or answers, and never reads outside what it holds (the sanitizer build checks that).
TEST(FenLogReader, SurvivesDamageAnywhere) {
  for (uint16_t version : {7, 9, 11}) {
    // Three scans keep the file short. Every byte costs three openings, each followed by a full
    // run of the operations if it succeeds.
    const auto clean = BuildFenLogFile(SampleFenLogFixture(version, 3)).bytes;
    for (size_t at = 0; at < clean.size(); ++at) {
      // The first value flips the top bit, which turns signs and makes sizes large. The other two
      // set all bits or none.
      for (uint8_t value : {uint8_t(clean[at] ^ 0x80), uint8_t(0xFF), uint8_t(0x00)}) {
        // Each round starts from a new copy, so exactly one byte is altered at a time and damage
        // does not add up.
        auto bytes = clean;
        bytes[at] = value;
        CFENLFlieAccess reader;
        // Any refusal is accepted, since the right error depends on which field the byte belongs
        // to. Only files that open are put through the operations.
        if (reader.OpenFromBytes(bytes) == kFaOk) {
          EXPECT_THAT(test::ExerciseFileAccess(reader), ::testing::IsEmpty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace ost
