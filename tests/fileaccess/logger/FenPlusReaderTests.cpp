#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/logger/FenPlusFileAccess.h"
#include "foundation/ByteOrder.h"
#include "tests/fileaccess/logger/LoggerTestSupport.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/ReaderExercise.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::BuildFenPlusFile;
using test::FenPlusFileFixture;
using test::FenPlusImage;
using test::SampleFenPlusFixture;

using test::ExpectSameTime;
using test::Text;

// A time in half seconds: whole seconds and 500 ms for an odd count.
SFATime HalfSeconds(uint32_t t) { return SFATime{t / 2, (t % 2) ? 500 : 0, 1000}; }

class FenPlusSample : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_ = SampleFenPlusFixture(6);
    image_ = BuildFenPlusFile(fixture_);
    ASSERT_EQ(reader_.OpenFromBytes(image_.bytes), kFaOk);
  }
  FenPlusFileFixture fixture_;
  FenPlusImage image_;
  CFENPLUSFileAccess reader_;
};

TEST_F(FenPlusSample, Channels) {
  _SFAChannelCounts counts{};
  ASSERT_EQ(reader_.GetChannelCounts(&counts), kFaOk);
  EXPECT_EQ(counts.counts[0], 2);
  EXPECT_EQ(counts.counts[1], 1);
  for (int i = 2; i < kFaChannelGroupCount; ++i) EXPECT_EQ(counts.counts[i], -1);

  _SFAChannelInfo info;
  ASSERT_EQ(reader_.GetChannelInfo(0, &info), kFaOk);
  EXPECT_EQ(info.channelKind, 0);
  EXPECT_EQ(info.storageType, 2);
  EXPECT_EQ(Text(info.name), u"CH007");
  EXPECT_EQ(Text(info.tag), u"TI-7");
  EXPECT_EQ(Text(info.comment), u"Furnace zone");
  EXPECT_EQ(Text(info.unit), u"^C") << "no degree sign in this format";
  EXPECT_EQ(info.decimalPlaces, 1);
  EXPECT_EQ(info.scaleKind, 1);
  EXPECT_EQ(info.spanLower, -1.0);
  EXPECT_EQ(info.spanUpper, -1.0);
  EXPECT_EQ(info.color, 255);
  EXPECT_EQ(info.lowerExponent, -1);
  EXPECT_EQ(info.upperExponent, -1);
  EXPECT_EQ(info.reserved, -1);
  EXPECT_EQ(info.inputCorrection, -1);

  ASSERT_EQ(reader_.GetChannelInfo(2, &info), kFaOk);
  EXPECT_EQ(info.channelKind, 1);
  EXPECT_EQ(info.storageType, 3);
  EXPECT_EQ(Text(info.name), u"CHA05");
  EXPECT_EQ(Text(info.comment), u"Power math");
  EXPECT_EQ(info.decimalPlaces, 2);
  EXPECT_EQ(reader_.GetChannelInfo(3, &info), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetChannelInfo(-1, &info), kFaIndexOutOfRange);
}

TEST_F(FenPlusSample, ValuesStatusAndTimes) {
  const size_t scans = fixture_.scans.size();
  for (int32_t channel = 0; channel < 3; ++channel) {
    const size_t width = fixture_.channels[static_cast<size_t>(channel)].dataType == 2 ? 2 : 4;
    std::vector<uint8_t> values(scans * width + 4, 0xCD);
    int32_t read = -1;
    ASSERT_EQ(reader_.ReadChannelValues(channel, 0, 50, values.data(), &read), kFaOk);
    EXPECT_EQ(read, static_cast<int32_t>(scans)) << "cut to the data";
    for (size_t i = 0; i < scans; ++i) {
      const int32_t expected = fixture_.scans[i].values[static_cast<size_t>(channel)];
      if (width == 2)
        EXPECT_EQ(static_cast<int16_t>(LoadLE16(&values[i * 2])), static_cast<int16_t>(expected));
      else
        EXPECT_EQ(static_cast<int32_t>(LoadLE32(&values[i * 4])), expected);
    }
    EXPECT_EQ(values[scans * width], 0xCD);
  }

  // The channel without a status byte reads 0 in every scan, whatever the area holds.
  const std::vector<std::vector<uint8_t>> kinds = {{0, 1, 2, 0xA, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 8, 8, 0}};
  const std::vector<std::vector<uint16_t>>& codes = test::kFenPlusSampleCodes;
  for (int32_t channel = 0; channel < 3; ++channel) {
    std::vector<uint8_t> got(scans, 0xEE);
    int32_t read = 0;
    ASSERT_EQ(reader_.ReadChannelStatusKinds(channel, 0, static_cast<int32_t>(scans), got.data(), &read), kFaOk);
    EXPECT_EQ(got, kinds[static_cast<size_t>(channel)]) << channel;
    std::vector<uint16_t> status(scans, 0xEEEE);
    ASSERT_EQ(reader_.ReadStatusCodes(channel, 0, static_cast<int32_t>(scans), status.data(), &read), kFaOk);
    EXPECT_EQ(status, codes[static_cast<size_t>(channel)]) << channel;
    std::fill(status.begin(), status.end(), 0xEEEE);
    ASSERT_EQ(reader_.ReadStatusCodesEx(channel, 0, static_cast<int32_t>(scans), status.data(), &read), kFaOk);
    EXPECT_EQ(status, codes[static_cast<size_t>(channel)]) << channel;
  }

  std::vector<SFATime> times(scans);
  int32_t read = 0;
  ASSERT_EQ(reader_.ReadScanTimes(0, static_cast<int32_t>(scans), times.data(), &read), kFaOk);
  EXPECT_EQ(read, static_cast<int32_t>(scans));
  for (size_t i = 0; i < scans; ++i) ExpectSameTime(times[i], HalfSeconds(fixture_.scans[i].halfSeconds));
  ExpectSameTime(FenPlusHalfSecondTime(2001), SFATime{1000, 500, 1000});
}

TEST_F(FenPlusSample, DeviceAndFileHeader) {
  _SFADeviceInfo device;
  ASSERT_EQ(reader_.GetDeviceInfo(&device), kFaOk);
  EXPECT_EQ(Text(device.modelName), u"FEN32/FEN32Plus");
  EXPECT_EQ(device.securityValue, -1);
  EXPECT_EQ(device.signatureFlag, -1);
  EXPECT_EQ(device.dataCount, 6);
  EXPECT_EQ(device.scanIntervalMs, 2 * 3 * 1 * 500);
  EXPECT_EQ(device.daylightFlag, 1);
  EXPECT_EQ(device.timeZoneBias, -540);
  EXPECT_EQ(device.channelTagFlag, 0);
  EXPECT_EQ(device.triggerScan, 1);
  ExpectSameTime(device.triggerTime, HalfSeconds(fixture_.scans[1].halfSeconds));
  EXPECT_EQ(device.filePeriodSec, -1);

  _SFAFileHeader header;
  ASSERT_EQ(reader_.GetFileHeader(&header), kFaOk);
  EXPECT_EQ(header.recordingValue, -1);
  EXPECT_EQ(header.familyCode, 0x22010001u);
  EXPECT_EQ(header.recordingId, SFAGuid{});
  EXPECT_EQ(header.linkFlag, 10);
  EXPECT_EQ(header.firstScan, 0);
  EXPECT_EQ(header.lastScan, 5);
  ExpectSameTime(header.firstScanTime, HalfSeconds(fixture_.startTime));
  ExpectSameTime(header.lastScanTime, HalfSeconds(fixture_.endTime));
  EXPECT_EQ(header.startMode, 9);
  EXPECT_EQ(header.stopMode, 10);
  EXPECT_EQ(header.startStopSecondValue, -1);

  EXPECT_EQ(reader_.GetSourceKind(), kFaSourceFen32Plus);
  EXPECT_EQ(reader_.GetReaderFamily(), kFaFamilyFen32Plus);
  EXPECT_EQ(reader_.GetTriggerMode(), 1);
}

TEST_F(FenPlusSample, GroupsAndPlaces) {
  int32_t count = 0;
  ASSERT_EQ(reader_.GetGroupCount(&count), kFaOk);
  EXPECT_EQ(count, 2);
  _SFAGroupInfo info;
  ASSERT_EQ(reader_.GetGroupInfo(0, &info), kFaOk);
  EXPECT_EQ(info.groupNumber, 1);
  EXPECT_EQ(info.present, 1);
  EXPECT_EQ(Text(info.name), u"Furnace");
  EXPECT_EQ(info.channelCount, 3);
  ASSERT_EQ(reader_.GetGroupInfo(1, &info), kFaOk);
  EXPECT_EQ(info.groupNumber, 2);
  EXPECT_EQ(info.present, 0);
  EXPECT_EQ(reader_.GetGroupInfo(2, &info), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetGroupInfo(-1, &info), kFaIndexOutOfRange);

  // Asked before any channel information: places find their channels all the same.
  _SFAGroupChannelInfo place;
  ASSERT_EQ(reader_.GetGroupChannel(0, 0, &place), kFaOk);
  EXPECT_EQ(place.channelNumber, 1);
  EXPECT_EQ(place.placeFlag, 1);
  EXPECT_EQ(place.spanLower, -10.0);
  EXPECT_EQ(place.spanUpper, 90.0);
  EXPECT_EQ(place.zoneLower, 5);
  EXPECT_EQ(place.zoneUpper, 95);
  EXPECT_EQ(place.marks[0].shown, 1);
  EXPECT_EQ(place.marks[0].color, 0x020000FFu);
  EXPECT_EQ(place.marks[0].position, 70.0);
  EXPECT_EQ(place.marks[1].shown, 0);
  EXPECT_EQ(place.marks[1].position, 10.0);
  EXPECT_EQ(place.marks[2].position, 65.0);
  EXPECT_EQ(place.marks[3].position, 15.0);
  EXPECT_EQ(place.channelColor, 0x00FF00u);
  EXPECT_EQ(place.displayFlag, 1);
  EXPECT_EQ(place.logDisplay, 1);
  EXPECT_EQ(place.twoValuedSetting, 0);
  EXPECT_EQ(place.displayValue, -1);
  EXPECT_EQ(place.displayFactor, 1.0);
  ASSERT_EQ(reader_.GetGroupChannel(0, 1, &place), kFaOk);
  EXPECT_EQ(place.channelNumber, 2);
  EXPECT_EQ(place.marks[1].shown, 1);
  EXPECT_EQ(place.marks[1].position, 250.0);
  EXPECT_EQ(place.logDisplay, -1) << "scale value 7";
  ASSERT_EQ(reader_.GetGroupChannel(0, 2, &place), kFaOk);
  EXPECT_EQ(place.channelNumber, -1) << "channel id 999 names no channel";
  EXPECT_EQ(reader_.GetGroupChannel(0, 3, &place), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetGroupChannel(0, -1, &place), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetGroupChannel(2, 0, &place), kFaIndexOutOfRange);
}

TEST_F(FenPlusSample, AlarmsFromStatusChanges) {
  // From the sample's status bytes (channel 0 at index 0, channel 2 at index 2) and the alarm
  // settings of their channel ids (the first record of id 101 wins over the third):
  // {scan, channel, state, alarm bit, alarm type}.
  const test::ExpectedAlarm expected[] = {
      {1, 0, 1, 1, 1}, {2, 0, 2, 1, 1}, {2, 0, 1, 2, 2}, {3, 0, 1, 8, 0},
      {3, 2, 1, 8, 0}, {4, 0, 2, 2, 2}, {4, 0, 2, 8, 0}, {5, 2, 2, 8, 0},
  };
  test::ExpectAlarms(reader_, expected,
                     [&](int32_t scan) { return HalfSeconds(fixture_.scans[static_cast<size_t>(scan)].halfSeconds); });
}

TEST_F(FenPlusSample, NotSupportedOperations) {
  int32_t count = 77;
  EXPECT_EQ(reader_.GetFileCommentCount(&count), kFaNotSupported);
  EXPECT_EQ(count, 77);
  _SFAFileComment comment;
  EXPECT_EQ(reader_.GetFileComment(0, &comment), kFaNotSupported);
  EXPECT_EQ(reader_.GetChannelsPerGroup(&count), kFaNotSupported);
  EXPECT_EQ(reader_.GetBatchCommentCount(&count), kFaNotSupported);
  EXPECT_EQ(count, 77);
  EXPECT_EQ(reader_.GetKtaFileValue(1, 2), 1);
  ASSERT_EQ(reader_.GetMessageCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
}

TEST(FenPlusReader, CodeTranslations) {
  using T = CFENPLUSDefineTranslator;
  EXPECT_EQ(T::TranslateBlockError(3), kFaIndexOutOfRange);
  EXPECT_EQ(T::TranslateBlockError(2), kFaReadFailure);
  EXPECT_EQ(T::TranslateKindCode(2), 0);
  EXPECT_EQ(T::TranslateKindCode(4), 1);
  EXPECT_EQ(T::TranslateKindCode(3), -1);
  EXPECT_EQ(T::TranslateDataKind(2), 2);
  EXPECT_EQ(T::TranslateDataKind(4), 3);
  EXPECT_EQ(T::TranslateDataKind(1), 0);
  for (int t = -1; t <= 8; ++t) EXPECT_EQ(T::TranslatePlusAlarmType(t), (t >= 1 && t <= 6) ? t : 0);
  EXPECT_EQ(T::TranslatePlusDisplayFlag(0), 0);
  EXPECT_EQ(T::TranslatePlusDisplayFlag(1), 1);
  EXPECT_EQ(T::TranslatePlusDisplayFlag(2), -1);
  EXPECT_EQ(T::TranslateAlarmLevel(2), 4);

  struct Case {
    uint32_t value;
    int type;
    uint8_t noData;
    uint16_t code;
  };
  const Case cases[] = {
      {0x7FFF, 2, 0, 1},     {0x8001, 2, 0, 2},     {0xFFFF8002, 2, 0, 3}, {0x8003, 2, 0, 4},     {0x8004, 2, 0, 5},
      {0x8005, 2, 0, 0},     {0x8002, 2, 1, 10},    {0x1234, 2, 1, 10},    {0x7FFF7FFF, 4, 0, 1}, {0x80018001, 4, 0, 2},
      {0x80048004, 4, 0, 5}, {0x80058005, 4, 0, 0}, {0x00008002, 4, 0, 0}, {0x80020000, 4, 0, 0}, {7, 4, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(T::TranslatePlusStatusCode(c.value, c.type, c.noData), c.code) << std::hex << c.value;
}

TEST(FenPlusReader, FileWithoutHardwareModules) {
  FenPlusFileFixture fixture = SampleFenPlusFixture(3);
  fixture.hardwareCount = 0;
  const FenPlusImage image = BuildFenPlusFile(fixture);
  EXPECT_EQ(image.offset[4], 208u);
  EXPECT_EQ(image.offset[5], 256u);
  CFENPLUSFileAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(image.bytes), kFaOk);
  std::vector<uint8_t> values(12);
  int32_t read = 0;
  ASSERT_EQ(reader.ReadChannelValues(2, 0, 3, values.data(), &read), kFaOk);
  EXPECT_EQ(static_cast<int32_t>(LoadLE32(&values[8])), fixture.scans[2].values[2]);
}

TEST(FenPlusReader, TriggerMode) {
  struct Case {
    uint32_t firstDataNumber;
    uint16_t mode;
    int32_t trigger;
  };
  for (const Case& c : {Case{0, 2, 1}, Case{5, 2, 0}, Case{0, 1, 0}, Case{0, 4, 0}, Case{0, 8, 0}, Case{0, 3, 1}}) {
    FenPlusFileFixture fixture = SampleFenPlusFixture(2);
    fixture.firstDataNumber = c.firstDataNumber;
    fixture.recordingMode = c.mode;
    CFENPLUSFileAccess reader;
    ASSERT_EQ(reader.OpenFromBytes(BuildFenPlusFile(fixture).bytes), kFaOk);
    EXPECT_EQ(reader.GetTriggerMode(), c.trigger) << c.firstDataNumber << " " << c.mode;
  }
}

TEST(FenPlusReader, EmptyRecordingHasNoAlarms) {
  CFENPLUSFileAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenPlusFile(SampleFenPlusFixture(0)).bytes), kFaOk);
  int32_t count = -1;
  EXPECT_EQ(reader.GetAlarmCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  _SFADeviceInfo device;
  EXPECT_EQ(reader.GetDeviceInfo(&device), kFaIndexOutOfRange) << "the trigger scan is not there";
  EXPECT_EQ(device.scanIntervalMs, 3000) << "set in every case";
}

TEST(FenPlusReader, BuilderFilesAreDetectedAsFen32Plus) {
  const auto bytes = BuildFenPlusFile(SampleFenPlusFixture(4)).bytes;
  int kind = 0;
  ASSERT_TRUE(IdentifyFileKind(bytes, &kind));
  EXPECT_EQ(kind, kFileKindFen32Plus);
  uint32_t family = 0;
  ASSERT_TRUE(IdentifyFileFamily(bytes, &family));
  EXPECT_EQ(FamilyByte(family), 0x22u);
}

TEST(FenPlusReader, OpensFilesByPath) {
  test::TempDir dir;
  const std::string path = (dir.path() / "plus.dat").string();
  ASSERT_TRUE(test::WriteFile(path.c_str(), BuildFenPlusFile(SampleFenPlusFixture(3)).bytes));
  CFENPLUSFileAccess reader;
  EXPECT_EQ(reader.Open(std::u16string(path.begin(), path.end()).c_str()), kFaOk);
  EXPECT_EQ(reader.Open(u"/nonexistent/plus.dat"), kFaCannotOpen);
  ASSERT_TRUE(test::WriteFile(path.c_str(), std::vector<uint8_t>(10, 'K')));
  EXPECT_EQ(reader.Open(std::u16string(path.begin(), path.end()).c_str()), kFaReadFailure);
}

struct Damage {
  const char* name;
  std::function<void(FenPlusFileFixture&)> fixture;
  std::function<void(FenPlusImage&)> bytes;
  int32_t openResult;
};

class FenPlusDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(FenPlusDamage, IsRefusedOrAnswered) {
  const Damage& d = GetParam();
  FenPlusFileFixture fixture = SampleFenPlusFixture(6);
  if (d.fixture) d.fixture(fixture);
  FenPlusImage image = BuildFenPlusFile(fixture);
  if (d.bytes) d.bytes(image);
  CFENPLUSFileAccess reader;
  EXPECT_EQ(reader.OpenFromBytes(image.bytes), d.openResult);
  if (d.openResult == kFaOk) {
    EXPECT_THAT(test::ExerciseFileAccess(reader), ::testing::IsEmpty());
  }
}

// Overwrites a field of the data-information block.
std::function<void(FenPlusImage&)> Info16(size_t at, uint16_t value) {
  return [=](FenPlusImage& image) { StoreLE16(&image.bytes[image.offset[4] + at], value); };
}
std::function<void(FenPlusImage&)> Info32(size_t at, uint32_t value) {
  return [=](FenPlusImage& image) { StoreLE32(&image.bytes[image.offset[4] + at], value); };
}
std::function<void(FenPlusImage&)> LogSet16(size_t at, uint16_t value) {
  return [=](FenPlusImage& image) { StoreLE16(&image.bytes[80 + at], value); };
}

INSTANTIATE_TEST_SUITE_P(
    Files, FenPlusDamage,
    ::testing::Values(
        Damage{"ShorterThanHeader", {}, [](FenPlusImage& i) { i.bytes.resize(15); }, kFaReadFailure},
        Damage{"HeaderOnly", {}, [](FenPlusImage& i) { i.bytes.resize(16); }, kFaReadFailure},
        Damage{"TruncatedScans", {}, [](FenPlusImage& i) { i.bytes.resize(i.bytes.size() - 1); }, kFaReadFailure},
        Damage{"HugeHardwareCount", {}, LogSet16(32, 0xFFFF), kFaReadFailure},
        Damage{"HugeChannelCount", {}, Info16(34, 0xFFFF), kFaReadFailure},
        Damage{"HugeAlarmCount", {}, Info16(38, 0xFFFF), kFaReadFailure},
        Damage{"HugeGroupCount", {}, LogSet16(122, 0xFFFF), kFaReadFailure},
        Damage{"DataOffsetPastEnd", {}, Info32(40, 0xFFFFFFF0u), kFaReadFailure},
        Damage{"NegativeScanCount", {}, Info32(12, 0xFFFFFFFFu), kFaReadFailure},
        Damage{"HugeScanCount", {}, Info32(12, 0x7FFFFFFFu), kFaReadFailure},
        Damage{"RecordTooSmallForValues", {}, Info16(32, 20), kFaReadFailure},
        Damage{"RecordSizeZero", {}, Info16(32, 0), kFaReadFailure},
        Damage{"StatusIndexOutsideArea", [](FenPlusFileFixture& s) { s.channels[0].statusIndex = 100; }, {}, kFaOk},
        Damage{"NegativeStatusIndex", [](FenPlusFileFixture& s) { s.channels[0].statusIndex = -30000; }, {}, kFaOk},
        Damage{"TypeAgainstPosition", [](FenPlusFileFixture& s) { s.channels[0].dataType = 4; }, {}, kFaOk},
        Damage{"UnknownDataType", [](FenPlusFileFixture& s) { s.channels[2].dataType = 3; }, {}, kFaOk},
        Damage{"NoAlarmSettings", [](FenPlusFileFixture& s) { s.alarms.clear(); }, {}, kFaOk},
        Damage{"ManyPlaces", [](FenPlusFileFixture& s) { s.placesPerGroup = 0xFFFF; }, {}, kFaOk},
        Damage{"HugeIntervalFactors",
               [](FenPlusFileFixture& s) {
                 s.intervalFactors = {32767, 32767, -32768};
               },
               {},
               kFaOk},
        Damage{"TriggerPastData", [](FenPlusFileFixture& s) { s.triggerScanNumber = 1 << 30; }, {}, kFaOk}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

CFENPLUSFileAccess& Opened(CFENPLUSFileAccess& reader, const std::function<void(FenPlusFileFixture&)>& change) {
  FenPlusFileFixture fixture = SampleFenPlusFixture(6);
  change(fixture);
  EXPECT_EQ(reader.OpenFromBytes(BuildFenPlusFile(fixture).bytes), kFaOk);
  return reader;
}

TEST(FenPlusReader, StatusIndexOutsideTheAreaIsRefused) {
  CFENPLUSFileAccess reader;
  Opened(reader, [](FenPlusFileFixture& s) { s.channels[0].statusIndex = 3; });
  std::vector<uint8_t> kinds(6, 0xEE);
  int32_t read = -1;
  EXPECT_EQ(reader.ReadChannelStatusKinds(0, 0, 6, kinds.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(read, 0);
  int32_t alarms = 0;
  EXPECT_EQ(reader.GetAlarmCount(&alarms), kFaIndexOutOfRange);
}

TEST(FenPlusReader, DataTypeMustMatchTheChannelsPlace) {
  CFENPLUSFileAccess reader;
  Opened(reader, [](FenPlusFileFixture& s) { s.channels[0].dataType = 4; });
  std::vector<uint8_t> values(24, 0xCD);
  int32_t read = -1;
  EXPECT_EQ(reader.ReadChannelValues(0, 0, 6, values.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(values, std::vector<uint8_t>(24, 0xCD));
  std::vector<uint16_t> codes(6);
  EXPECT_EQ(reader.ReadStatusCodes(0, 0, 6, codes.data(), &read), kFaIndexOutOfRange);
}

TEST(FenPlusReader, AlarmsNeedTheSettingsOfTheirChannel) {
  CFENPLUSFileAccess reader;
  Opened(reader, [](FenPlusFileFixture& s) { s.alarms.erase(s.alarms.begin() + 1); });
  int32_t count = 0;
  EXPECT_EQ(reader.GetAlarmCount(&count), kFaIndexOutOfRange) << "channel id 205 has no settings";
  EXPECT_EQ(count, 4) << "the alarms found before";
}

TEST(FenPlusReader, PlacesBeyondTheGroupRecordAreRefused) {
  CFENPLUSFileAccess reader;
  Opened(reader, [](FenPlusFileFixture& s) { s.placesPerGroup = 40; });
  _SFAGroupInfo info;
  ASSERT_EQ(reader.GetGroupInfo(0, &info), kFaOk);
  EXPECT_EQ(info.channelCount, 32);
  _SFAGroupChannelInfo place;
  EXPECT_EQ(reader.GetGroupChannel(0, 31, &place), kFaOk);
  EXPECT_EQ(reader.GetGroupChannel(0, 32, &place), kFaIndexOutOfRange);
}

TEST(FenPlusReader, FailedScansAreReported) {
  CFENPLUSFileAccess reader;
  ASSERT_EQ(reader.OpenFromBytes(BuildFenPlusFile(SampleFenPlusFixture(6)).bytes), kFaOk);
  std::vector<uint16_t> codes(3, 0xEEEE);
  int32_t read = 0;
  EXPECT_EQ(reader.ReadStatusCodes(0, -1, 3, codes.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(codes, (std::vector<uint16_t>{0xEEEE, 0, 0}));
  std::vector<SFATime> times(3);
  EXPECT_EQ(reader.ReadScanTimes(-1, 3, times.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(reader.ReadScanTimes(4, 3, times.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(read, 2);
}

TEST(FenPlusReader, IntervalFactorsDoNotOverflow) {
  CFENPLUSFileAccess reader;
  Opened(reader, [](FenPlusFileFixture& s) { s.intervalFactors = {32767, 32767, 4}; });
  _SFADeviceInfo device;
  ASSERT_EQ(reader.GetDeviceInfo(&device), kFaOk);
  EXPECT_EQ(device.scanIntervalMs, INT32_MAX);
}

TEST(FenPlusReader, SurvivesDamageAnywhere) {
  const auto clean = BuildFenPlusFile(SampleFenPlusFixture(3)).bytes;
  for (size_t at = 0; at < clean.size(); ++at) {
    // The group records are mostly marker bytes: a sample of them is enough.
    if (at > 600 && at < clean.size() - 200 && at % 61 != 0) continue;
    for (uint8_t value : {uint8_t(clean[at] ^ 0x80), uint8_t(0xFF), uint8_t(0x00)}) {
      auto bytes = clean;
      bytes[at] = value;
      CFENPLUSFileAccess reader;
      if (reader.OpenFromBytes(bytes) == kFaOk) {
        EXPECT_THAT(test::ExerciseFileAccess(reader), ::testing::IsEmpty());
      }
    }
  }
}

}  // namespace
}  // namespace ost
