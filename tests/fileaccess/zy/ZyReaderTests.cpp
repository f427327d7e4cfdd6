// The Zy reader on files made by the builder, in both byte orders. The expected answers are
// worked out from the builder's description by hand: times as seconds since 1970 UTC in the
// zone pinned for the tests (Japan, UTC+9, no summer time).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fileaccess/zy/ZyFileAccess.h"
#include "foundation/ByteOrder.h"
#include "foundation/RecorderText.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/NktBodies.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

// 2024-01-01 00:00:00 in Japan.
constexpr int64_t kMidnight = 1704034800;

// Stops at the first NUL, not at N: the array decays to a pointer, so it must hold a NUL. Taking
// it by reference limits the helper to the fixed arrays of the answer records and keeps it off
// bare pointers.
template <size_t N>
std::u16string Wide(const char16_t (&s)[N]) {
  return std::u16string(s);
}

// The denominator is checked too, because it tells two blank times apart. A record with no time to
// give has -1 seconds over 1000, which passes here as ExpectTime(t, -1, 0); a record cleared by a
// failing query has seconds 0 and denominator 0, which would not.
void ExpectTime(const SFATime& t, int64_t seconds, int32_t ms) {
  EXPECT_EQ(t.seconds, seconds);
  EXPECT_EQ(t.numerator, ms);
  EXPECT_EQ(t.denominator, 1000);
}

// The two types are different structs, so they are compared field by field and the last eight
// bytes with memcmp. A difference in one field still lets the others be reported.
void ExpectGuid(const SFAGuid& got, const SNKTGuid& want) {
  EXPECT_EQ(got.data1, want.data1);
  EXPECT_EQ(got.data2, want.data2);
  EXPECT_EQ(got.data3, want.data3);
  EXPECT_EQ(0, std::memcmp(got.data4, want.data4.data(), 8));
}

// The parameter is the byte order the file is built in, so each test runs once per order and
// expects the same answers from both. zone_ stands before reader_ on purpose: members are made in
// declaration order and destroyed in reverse, so the zone is set for the reader's whole life. In
// "JST-9" the sign follows POSIX, where zones east of UTC are negative.
class ZyReaderTest : public ::testing::TestWithParam<bool> {
 protected:
  bool Big() const { return GetParam(); }
  // Returns the open's answer instead of asserting it. Tests call it several times on one reader
  // without Close between, so each open has to replace the file held before.
  int32_t OpenSpec(const test::ZyFileSpec& spec) { return reader_.OpenFromBytes(test::BuildZyFile(spec, Big())); }
  // Has to stay void: ASSERT_EQ leaves the function it stands in with a plain return.
  void OpenSample() { ASSERT_EQ(OpenSpec(test::SampleZyFile()), kFaOk); }

  test::ScopedTz zone_{"JST-9"};
  CZyFileAccess reader_;
};

// Follows the reader through its states: the damage flag is -1 before a file is open and 0 for an
// undamaged one, and after Close a query that worked before is refused.
TEST_P(ZyReaderTest, OpensFromAPath) {
  test::TempFolder folder("zy");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/sample.zy";
  ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildZyFile(test::SampleZyFile(), Big())));
  // Widens byte by byte, which gives the right path only while the folder's name is plain ASCII.
  const std::u16string wide(path.begin(), path.end());
  EXPECT_EQ(reader_.GetDamageFlag(), -1);
  ASSERT_EQ(reader_.Open(wide.c_str()), kFaOk);
  EXPECT_EQ(reader_.GetDamageFlag(), 0);
  int32_t count = 0;
  EXPECT_EQ(reader_.GetMessageCount(&count), kFaOk);
  EXPECT_EQ(count, 2);
  reader_.Close();
  EXPECT_EQ(reader_.GetMessageCount(&count), kFaBadArgument);
  // A path that leads nowhere and a null path get the same answer, so a caller cannot tell them
  // apart by the code.
  EXPECT_EQ(reader_.Open(u"/nonexistent/folder/file.zy"), kFaCannotOpen);
  EXPECT_EQ(reader_.Open(nullptr), kFaCannotOpen);
}

TEST_P(ZyReaderTest, DeviceInformation) {
  OpenSample();
  _SFADeviceInfo d;
  ASSERT_EQ(reader_.GetDeviceInfo(&d), kFaOk);
  // The file's model text is "Zy20000pen"; the answer drops the ending. ModesAndFamilyCodes has
  // the other models.
  EXPECT_EQ(Wide(d.modelName), u"Zy20000");
  EXPECT_EQ(Wide(d.fileMessage), u"");
  EXPECT_EQ(d.securityValue, -1);
  EXPECT_EQ(d.signatureFlag, 0);
  EXPECT_EQ(d.dataCount, 10);         // 106 + 4 - 100
  EXPECT_EQ(d.scanIntervalMs, 1000);  // the first segment's
  EXPECT_EQ(d.daylightFlag, 0);
  // In minutes and negative to the east of UTC: 9 hours x 60 = 540.
  EXPECT_EQ(d.timeZoneBias, -540);
  EXPECT_EQ(d.channelTagFlag, 1);
  EXPECT_EQ(d.displayKind, 4);
  EXPECT_EQ(d.textLanguage, 1);
  EXPECT_EQ(d.damageState, 0);
  // The trigger is the file's last scan: 00:00:10 is the time of scan 109, and 109 - 100 gives the
  // index 9 below.
  ExpectTime(d.triggerTime, kMidnight + 10, 0);
  EXPECT_EQ(d.triggerScan, 9);
  EXPECT_EQ(d.filePeriodSec, -1);
  EXPECT_EQ(reader_.GetDeviceInfo(nullptr), kFaBadArgument);
}

// The header's times are counted back from the last scan with the last segment's interval of 500
// ms, over the whole file. That puts the first scan at 5.5 s, although ReadScanTimes gives 2 s for
// the same scan, since the first segment ran at 1000 ms. Both answers are expected.
TEST_P(ZyReaderTest, FileHeader) {
  OpenSample();
  _SFAFileHeader h;
  ASSERT_EQ(reader_.GetFileHeader(&h), kFaOk);
  // Wider than 32 bits on purpose: read as a signed 32-bit number the same bits would be -16.
  EXPECT_EQ(h.recordingValue, 4294967280);  // 0xFFFFFFF0, unsigned
  EXPECT_EQ(h.familyCode, 0x19000001u);     // Zy20000pen, event data
  ExpectGuid(h.recordingId, test::SampleGuid(7));
  ExpectGuid(h.fileId, test::SampleGuid(3));
  EXPECT_EQ(Wide(h.serialNumber), u"SN-0042");
  EXPECT_EQ(h.timeCorrected, 1);
  EXPECT_EQ(h.linkFlag, -1);
  EXPECT_EQ(h.firstScan, 100);
  // The number of the last scan itself, not one past it: 100 + 10 - 1.
  EXPECT_EQ(h.lastScan, 109);
  // T(100) = 00:00:10 - 9 x 500 ms.
  ExpectTime(h.firstScanTime, kMidnight + 5, 500);
  ExpectTime(h.lastScanTime, kMidnight + 10, 0);
  EXPECT_EQ(h.startMode, 3);  // code 1 with flag bit 1: restart after black out
  EXPECT_EQ(h.stopMode, 1);   // the last segment stopped
  EXPECT_EQ(h.startStopSecondValue, 0);
}

TEST_P(ZyReaderTest, ModesAndFamilyCodes) {
  // The family code's high byte comes from the model text and its lowest bit is set for data kind
  // 2 alone; kinds 0 and 1 leave it clear. Start codes 0, 1 and 2 give 1, 2 and 3, flag bit 1
  // (value 2) turns code 1 into 3, and the unknown code 5 gives 0. State 2 gives stop mode 1,
  // while 0 and 1 give 7.
  struct {
    const char* model;
    uint8_t dataKind;
    uint16_t startMode, startFlags;
    uint8_t state;
    uint32_t family;
    int32_t start, stop;
    const char16_t* modelName;
  } cases[] = {
      {"Zy10000pen", 1, 0, 0, 2, 0x17000000, 1, 1, u"Zy10000"},
      {"Zy10000dot", 2, 1, 0, 1, 0x18000001, 2, 7, u"Zy10000"},
      {"Zy20000pen", 0, 1, 2, 0, 0x19000000, 3, 7, u"Zy20000"},
      {"Zy20000dot", 2, 2, 0, 2, 0x20000001, 3, 1, u"Zy20000"},
      {"Zy20000dot", 1, 5, 0, 2, 0x20000000, 0, 1, u"Zy20000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    test::ZyFileSpec spec = test::SampleZyFile();
    spec.model = c.model;
    // The data kind is set in the first segment only and the state further down in the last only,
    // so the family code must come from the one and the stop mode from the other.
    spec.segments[0].info.kind = c.dataKind;
    spec.startStop.startMode = c.startMode;
    spec.startStop.startFlags = c.startFlags;
    spec.segments[1].info.state = c.state;
    ASSERT_EQ(OpenSpec(spec), kFaOk);
    _SFAFileHeader h;
    ASSERT_EQ(reader_.GetFileHeader(&h), kFaOk);
    EXPECT_EQ(h.familyCode, c.family);
    EXPECT_EQ(h.startMode, c.start);
    EXPECT_EQ(h.stopMode, c.stop);
    _SFADeviceInfo d;
    ASSERT_EQ(reader_.GetDeviceInfo(&d), kFaOk);
    EXPECT_EQ(Wide(d.modelName), c.modelName);
  }
  // Another model text: no model name, and no family code for the header.
  test::ZyFileSpec spec = test::SampleZyFile();
  // An unknown model text does not stop the file from opening. Device information still answers
  // with an empty name, but the header, which needs the family code, is refused and its family
  // code left at 0.
  spec.model = "Zy30000pen";
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  _SFADeviceInfo d;
  ASSERT_EQ(reader_.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(Wide(d.modelName), u"");
  EXPECT_EQ(d.dataCount, 10);
  _SFAFileHeader h;
  EXPECT_EQ(reader_.GetFileHeader(&h), kFaBadArgument);
  EXPECT_EQ(h.familyCode, 0u);
}

TEST_P(ZyReaderTest, ChannelCountsGroupsAndChannels) {
  OpenSample();
  _SFAChannelCounts counts;
  ASSERT_EQ(reader_.GetChannelCounts(&counts), kFaOk);
  // The first two entries agree with the table below: two channels of kind 0 and two of kind 1.
  const int32_t expected[] = {2, 2, -1, 0, -1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(counts.counts[i], expected[i]) << i;

  int32_t n = 0;
  ASSERT_EQ(reader_.GetGroupCount(&n), kFaOk);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(reader_.GetChannelsPerGroup(&n), kFaOk);
  // A fixed size, not the number of channels in use: the one group of this file holds 4.
  EXPECT_EQ(n, 50);
  _SFAGroupInfo g;
  ASSERT_EQ(reader_.GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(g.groupNumber, 1);
  EXPECT_EQ(g.present, 1);
  EXPECT_EQ(Wide(g.name), u"GROUP 1");
  EXPECT_EQ(g.channelCount, 4);
  EXPECT_EQ(reader_.GetGroupInfo(1, &g), kFaIndexOutOfRange);

  // Rows stand in the order of the channel blocks, not by channel number, so CH03 comes before
  // CH01. The index used here is the one that ReadChannelValues, the alarms and the group places
  // use as well. Storage 0 in the last row marks the channel without 32-bit values, whose reads
  // leave the buffer alone.
  struct {
    int32_t kind, storage;
    const char16_t *name, *tag, *comment, *unit;
    int32_t decimals;
    double lower, upper;
    int32_t color;
  } channels[] = {
      {0, 3, u"CH03", u"TI-3", u"Boiler \u03BCA\u00B2", u"\u00B0C", 1, -50.0, 150.0, 0x000000FF},
      {0, 3, u"CH01", u"PI-1", u"Feed", u"kPa", 2, 0.0, 10.0, 0x0000FF00},
      {1, 3, u"CH1A", u"M13", u"Sum", u"k\u03A9", 0, 0.0, 100.0, 0x00FF0000},
      {1, 0, u"CH0P", u"M12", u"", u"m\u00B2", 0, 0.0, 1000.0, 0},
  };
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    _SFAChannelInfo info;
    ASSERT_EQ(reader_.GetChannelInfo(c, &info), kFaOk);
    EXPECT_EQ(info.channelKind, channels[c].kind);
    EXPECT_EQ(info.storageType, channels[c].storage);
    EXPECT_EQ(info.twoState, 0);
    EXPECT_EQ(Wide(info.name), channels[c].name);
    EXPECT_EQ(Wide(info.tag), channels[c].tag);
    EXPECT_EQ(Wide(info.comment), channels[c].comment);
    EXPECT_EQ(Wide(info.unit), channels[c].unit);
    EXPECT_EQ(info.decimalPlaces, channels[c].decimals);
    EXPECT_EQ(info.scaleKind, 1);
    EXPECT_DOUBLE_EQ(info.spanLower, channels[c].lower);
    EXPECT_DOUBLE_EQ(info.spanUpper, channels[c].upper);
    EXPECT_EQ(info.color, channels[c].color);
    EXPECT_EQ(info.lowerExponent, 0);
    EXPECT_EQ(info.upperExponent, 0);
    EXPECT_EQ(info.reserved, -1);
    EXPECT_EQ(info.inputCorrection, -1);
  }
  _SFAChannelInfo info;
  EXPECT_EQ(reader_.GetChannelInfo(4, &info), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetChannelInfo(-1, &info), kFaIndexOutOfRange);
}

TEST_P(ZyReaderTest, GroupChannels) {
  OpenSample();
  _SFAGroupChannelInfo p;
  ASSERT_EQ(reader_.GetGroupChannel(0, 0, &p), kFaOk);
  EXPECT_EQ(p.channelNumber, 0);
  EXPECT_EQ(p.placeFlag, 1);
  EXPECT_DOUBLE_EQ(p.spanLower, -50.0);
  EXPECT_DOUBLE_EQ(p.spanUpper, 150.0);
  // A Zy20000 chart is 180 wide: 0 to 180 is 0 to 100 percent.
  EXPECT_EQ(p.zoneLower, 0);
  EXPECT_EQ(p.zoneUpper, 100);
  // The marks get their colours and positions although none is shown. The first two positions are
  // the ends of the channel's span, 150 and -50.
  const struct {
    uint32_t color;
    double position;
  } marks[] = {{0x000000FF, 150.0}, {0x00FF0000, -50.0}, {0x000080FF, 100.0}, {0x00FF8000, 0.0}};
  for (int m = 0; m < 4; ++m) {
    EXPECT_EQ(p.marks[m].shown, 0);
    EXPECT_EQ(p.marks[m].color, marks[m].color);
    EXPECT_DOUBLE_EQ(p.marks[m].position, marks[m].position);
  }
  EXPECT_EQ(p.channelColor, 0x000000FFu);
  EXPECT_EQ(p.displayFlag, 1);
  EXPECT_EQ(p.logDisplay, 0);
  EXPECT_EQ(p.twoValuedSetting, 0);  // setting byte 1
  EXPECT_EQ(p.displayValue, -1);
  EXPECT_EQ(p.extraFlag, 0);
  EXPECT_EQ(p.extraCode, 0);
  EXPECT_EQ(p.extraText[0], 0);
  EXPECT_DOUBLE_EQ(p.displayFactor, 1.0);
  EXPECT_EQ(p.displayByte, 0);

  ASSERT_EQ(reader_.GetGroupChannel(0, 1, &p), kFaOk);
  EXPECT_EQ(p.zoneLower, 10);         // 18 x 100 / 180
  EXPECT_EQ(p.zoneUpper, 90);         // 162 x 100 / 180
  EXPECT_EQ(p.twoValuedSetting, -1);  // setting byte 0
  EXPECT_EQ(reader_.GetGroupChannel(0, 4, &p), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetGroupChannel(0, -1, &p), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetGroupChannel(1, 0, &p), kFaIndexOutOfRange);

  // A Zy10000 chart is 100 wide.
  test::ZyFileSpec spec = test::SampleZyFile();
  // The chart width depends on the model, and this case tells the two apart: a zone end of 100 is
  // 100 percent on a chart 100 wide, but would be 100 x 100 / 180 = 55 on one 180 wide.
  spec.model = "Zy10000dot";
  spec.channels[0].zoneLower = 0;
  spec.channels[0].zoneUpper = 100;
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  ASSERT_EQ(reader_.GetGroupChannel(0, 0, &p), kFaOk);
  EXPECT_EQ(p.zoneLower, 0);
  EXPECT_EQ(p.zoneUpper, 100);
}

TEST_P(ZyReaderTest, ChannelNames) {
  // Kind 1 names are the number padded to two digits. Kind 2 names are a digit and a letter with
  // twelve letters to a digit: 12 is 0P, 13 starts again at 1A and 25 at 2A, so the digit is
  // (number - 1) / 12. Letters are skipped on the way, as 8 gives J, not H. Number 0 and the
  // unknown kind 3 give an empty name, and the channel still answers.
  struct {
    uint16_t kind, number;
    const char16_t* name;
    int32_t channelKind;
  } names[] = {
      {1, 7, u"CH07", 0},  {1, 123, u"CH123", 0}, {2, 1, u"CH0A", 1}, {2, 8, u"CH0J", 1}, {2, 12, u"CH0P", 1},
      {2, 13, u"CH1A", 1}, {2, 25, u"CH2A", 1},   {2, 0, u"", 1},     {3, 5, u"", 0},
  };
  test::ZyFileSpec spec = test::SampleZyFile();
  spec.channels.clear();
  // The sample's entry order was written for its own four channels, so it is emptied along with
  // them.
  spec.entryOrder.clear();
  for (const auto& n : names) {
    test::ZyChannelSpec c;
    c.kind = n.kind;
    c.number = n.number;
    spec.channels.push_back(c);
  }
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  for (size_t c = 0; c < std::size(names); ++c) {
    _SFAChannelInfo info;
    ASSERT_EQ(reader_.GetChannelInfo(static_cast<int32_t>(c), &info), kFaOk);
    EXPECT_EQ(Wide(info.name), names[c].name) << c;
    EXPECT_EQ(info.channelKind, names[c].channelKind) << c;
  }
}

// The channel index follows the channel block; the samples follow the data scan entry with the
// same key, whatever order the entries are stored in.
TEST_P(ZyReaderTest, ChannelValuesAreMatchedByKey) {
  OpenSample();
  std::vector<uint8_t> buffer(10 * 4);
  int32_t read = 0;
  // Values come out as stored, the reserved ones included: 32767 and -32766 in the first row and
  // 0x80018001 in the last are not replaced or dropped. It is ReadStatusCodes that turns them into
  // codes.
  const int32_t firstSegment[][6] = {{1000, 1001, 32767, -32766, 1004, 1005},
                                     {2000, 2001, 2002, 2003, 2004, 2005},
                                     {3000, static_cast<int32_t>(0x80018001u), 3002, 3003, 3004, 3005}};
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    ASSERT_EQ(reader_.ReadChannelValues(c, 0, 10, buffer.data(), &read), kFaOk);
    EXPECT_EQ(read, 10);
    // The caller's buffer is little-endian whatever the file's order, four bytes to a scan.
    for (int s = 0; s < 6; ++s) EXPECT_EQ(static_cast<int32_t>(LoadLE32(&buffer[s * 4])), firstSegment[c][s]) << s;
    // The last segment's scans follow directly in the buffer, from place 6 on. Channel 2 at scan 7
    // is 1000 x 3 + 100 + 1 = 3101.
    for (int s = 0; s < 4; ++s)
      EXPECT_EQ(static_cast<int32_t>(LoadLE32(&buffer[(6 + s) * 4])), 1000 * (c + 1) + 100 + s) << s;
  }
  // The math channel 12 has no 32-bit values: the buffer stays as it was, the count is given.
  std::vector<uint8_t> untouched(10 * 4, 0xAB);
  ASSERT_EQ(reader_.ReadChannelValues(3, 0, 10, untouched.data(), &read), kFaOk);
  EXPECT_EQ(read, 10);
  EXPECT_EQ(untouched, std::vector<uint8_t>(10 * 4, 0xAB));
}

TEST_P(ZyReaderTest, RunsOfScansAcrossTheSegments) {
  OpenSample();
  std::vector<uint8_t> buffer(40, 0);
  int32_t read = 0;
  // Scans 4 to 7: the last two of the first segment and the first two of the last.
  ASSERT_EQ(reader_.ReadChannelValues(1, 4, 4, buffer.data(), &read), kFaOk);
  EXPECT_EQ(read, 4);
  const int32_t want[] = {2004, 2005, 2100, 2101};
  for (int s = 0; s < 4; ++s) EXPECT_EQ(static_cast<int32_t>(LoadLE32(&buffer[s * 4])), want[s]);
  // Cut at the last scan.
  ASSERT_EQ(reader_.ReadChannelValues(1, 7, 20, buffer.data(), &read), kFaOk);
  EXPECT_EQ(read, 3);
  // Byte 8 is the third value read, that of scan 9.
  EXPECT_EQ(static_cast<int32_t>(LoadLE32(&buffer[8])), 2103);
  // A count of 0 is a valid request as long as the first scan exists; it reads nothing and
  // succeeds.
  ASSERT_EQ(reader_.ReadChannelValues(1, 9, 0, buffer.data(), &read), kFaOk);
  EXPECT_EQ(read, 0);
  // 10 is one past the last scan and is refused, not answered with 0 scans. INT32_MAX is here
  // because first + count would overflow if it were added up before the range is checked.
  for (int32_t first : {10, -1, INT32_MAX, INT32_MIN})
    EXPECT_EQ(reader_.ReadChannelValues(1, first, 1, buffer.data(), &read), kFaIndexOutOfRange) << first;
  EXPECT_EQ(reader_.ReadChannelValues(4, 0, 1, buffer.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.ReadChannelValues(1, 0, 1, nullptr, &read), kFaBadArgument);
  EXPECT_EQ(reader_.ReadChannelValues(1, 0, 1, buffer.data(), nullptr), kFaBadArgument);

  int32_t n = -1;
  ASSERT_EQ(reader_.GetZyScanRange(3, 100, n), kFaOk);
  // A count past the end is cut to what is left: 10 - 3 = 7.
  EXPECT_EQ(n, 7);
  EXPECT_EQ(reader_.GetZyScanRange(10, 1, n), kFaIndexOutOfRange);
}

TEST_P(ZyReaderTest, StatusKindsAndCodes) {
  OpenSample();
  std::vector<uint8_t> kinds(10, 0xEE);
  int32_t read = 0;
  ASSERT_EQ(reader_.ReadChannelStatusKinds(0, 0, 10, kinds.data(), &read), kFaOk);
  EXPECT_EQ(read, 10);
  // Only the low byte of the stored 16-bit status is returned. The high byte differs between the
  // segments, 0x01 and 0x02, and must not show.
  for (int s = 0; s < 10; ++s) EXPECT_EQ(kinds[s], s) << s;  // 0x0100 | s, then 0x0200 | 6 + s
  ASSERT_EQ(reader_.ReadChannelStatusKinds(1, 2, 5, kinds.data(), &read), kFaOk);
  // Scans 2 to 6, so the run crosses into the last segment at its fifth value.
  const uint8_t channel1[] = {3, 4, 5, 6, 1};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(kinds[s], channel1[s]) << s;

  std::vector<uint16_t> codes(10, 0xEEEE);
  ASSERT_EQ(reader_.ReadStatusCodes(0, 0, 10, codes.data(), &read), kFaOk);
  EXPECT_EQ(read, 10);
  const uint16_t channel0[] = {0, 0, 1, 3, 0, 0, 0, 0, 0, 0};  // +OVER at scan 2, SKIP at scan 3
  for (int s = 0; s < 10; ++s) EXPECT_EQ(codes[s], channel0[s]) << s;
  // Scan 1 of the math channel is the one of interest. The same 16-bit pattern stands in both
  // halves of its 32-bit value, which the table of reserved values below goes through.
  ASSERT_EQ(reader_.ReadStatusCodesEx(2, 0, 3, codes.data(), &read), kFaOk);
  EXPECT_EQ(read, 3);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], 2);  // 0x80018001 of a math channel: -OVER
  // Values that are not 32-bit: every code 10.
  std::fill(codes.begin(), codes.end(), 0xEEEE);
  ASSERT_EQ(reader_.ReadStatusCodes(3, 1, 4, codes.data(), &read), kFaOk);
  EXPECT_EQ(read, 4);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(codes[s], 10);
  // The fifth code lies past the count asked for and must stay as it was filled.
  EXPECT_EQ(codes[4], 0xEEEE);
}

TEST_P(ZyReaderTest, StatusCodesOfTheReservedValues) {
  // Kind 1 keeps its reserved values as sign-extended 16-bit numbers, kind 2 as the same 16 bits
  // twice. So -32767, which is 0x8001, is code 2 for kind 1, and 0x80018001 is code 2 for kind 2.
  // Each form is an ordinary value, code 0, for the other kind: 32767 in a kind 2 channel and
  // 0x7FFF7FFF in a kind 1 channel. 0x8003 is reserved for neither.
  struct {
    uint16_t kind;
    int32_t value;
    uint16_t code;
  } table[] = {
      {1, 32767, 1},
      {1, -32767, 2},
      {1, -32766, 3},
      {1, -32765, 0},
      {1, -32764, 5},
      {1, -32763, 6},
      {1, 32762, 7},
      {1, -32762, 8},
      {1, 0, 0},
      {1, static_cast<int32_t>(0x7FFF7FFF), 0},
      {2, static_cast<int32_t>(0x7FFF7FFF), 1},
      {2, static_cast<int32_t>(0x80018001u), 2},
      {2, static_cast<int32_t>(0x80028002u), 3},
      {2, static_cast<int32_t>(0x80038003u), 0},
      {2, static_cast<int32_t>(0x80048004u), 5},
      {2, static_cast<int32_t>(0x80058005u), 6},
      {2, 32767, 0},
      {2, 32762, 0},
  };
  test::ZyFileSpec spec = test::SampleZyFile();
  spec.channels.resize(2);
  spec.entryOrder.clear();
  spec.channels[0].kind = 1;
  spec.channels[1].kind = 2;
  spec.segments.resize(1);
  // One scan is added per row of the table, so a scan's index is its row's index, and both
  // channels get the row's value.
  spec.segments[0].scans.clear();
  spec.segments[0].events.clear();
  for (const auto& row : table)
    spec.segments[0].scans.push_back({test::ZyTime(24, 1, 1, 0, 0, 0), {0, 0}, {row.value, row.value}});
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  std::vector<uint16_t> codes(std::size(table));
  int32_t read = 0;
  // Both channels are read over all rows, but a row is checked only on the channel of its own
  // kind: index 0 is kind 1 and index 1 is kind 2.
  for (int channel : {0, 1}) {
    ASSERT_EQ(reader_.ReadStatusCodes(channel, 0, static_cast<int32_t>(codes.size()), codes.data(), &read), kFaOk);
    for (size_t i = 0; i < std::size(table); ++i)
      if (table[i].kind == channel + 1) {
        EXPECT_EQ(codes[i], table[i].code) << i;
      }
  }
}

TEST_P(ZyReaderTest, ScanTimes) {
  OpenSample();
  std::vector<SFATime> times(10);
  int32_t read = 0;
  ASSERT_EQ(reader_.ReadScanTimes(0, 10, times.data(), &read), kFaOk);
  EXPECT_EQ(read, 10);
  // Each segment keeps its own pace: six scans one second apart, then four at 500 ms. Between
  // scans 5 and 6 there is a gap of 1.5 s that belongs to neither interval.
  for (int s = 0; s < 6; ++s) ExpectTime(times[s], kMidnight + 2 + s, 0);
  ExpectTime(times[6], kMidnight + 8, 500);
  ExpectTime(times[7], kMidnight + 9, 0);
  ExpectTime(times[8], kMidnight + 9, 500);
  ExpectTime(times[9], kMidnight + 10, 0);
  EXPECT_EQ(reader_.ReadScanTimes(10, 1, times.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.ReadScanTimes(0, 1, nullptr, &read), kFaBadArgument);
}

TEST_P(ZyReaderTest, Messages) {
  OpenSample();
  int32_t count = 0;
  ASSERT_EQ(reader_.GetMessageCount(&count), kFaOk);
  EXPECT_EQ(count, 2);
  _SFAMessageInfo m;
  ASSERT_EQ(reader_.GetMessage(0, &m), kFaOk);
  EXPECT_EQ(m.messageNumber, 0);
  EXPECT_EQ(m.entryIndex, 0);
  EXPECT_EQ(m.cause, 10);
  // Counted from the file's first scan, 103 - 100. The scan time below is worked out as in the
  // file header, so it is 7 s and not the 5 s that ReadScanTimes gives for the same scan.
  EXPECT_EQ(m.scanNumber, 3);
  ExpectTime(m.scanTime, kMidnight + 7, 0);  // T(103) = 00:00:10 - 6 x 500 ms
  ExpectTime(m.writtenTime, kMidnight + 5, 500);
  EXPECT_EQ(Wide(m.text), u"Start \u00B0 \u03BCok\u00B2");
  EXPECT_EQ(Wide(m.user), u"");
  EXPECT_EQ(m.groupMask, -1);
  EXPECT_EQ(m.entryValue, 0);
  EXPECT_EQ(m.storedGroupNumber, -1);
  EXPECT_EQ(m.messageValue, 0);
  ASSERT_EQ(reader_.GetMessage(1, &m), kFaOk);
  // Messages are numbered through the whole file: this one belongs to scan 8, in the last segment.
  EXPECT_EQ(m.entryIndex, 1);
  EXPECT_EQ(m.scanNumber, 8);
  ExpectTime(m.scanTime, kMidnight + 9, 500);
  EXPECT_EQ(Wide(m.text), u"End 25\u00B3");
  // Beyond the messages: the cleared record with no times.
  for (int32_t index : {2, -1}) {
    // An index without a message is no error: the call succeeds, and only the empty text and the
    // time of -1 tell the caller. GetAlarm does the same.
    ASSERT_EQ(reader_.GetMessage(index, &m), kFaOk);
    EXPECT_EQ(m.text[0], 0);
    ExpectTime(m.scanTime, -1, 0);
    ExpectTime(m.writtenTime, -1, 0);
  }
  _SFAMessageInfoEx ex;
  ASSERT_EQ(reader_.GetMessageEx(1, &ex), kFaOk);
  EXPECT_EQ(ex.groupNumber, -1);
  EXPECT_EQ(ex.scanNumber, 8);
  EXPECT_EQ(Wide(ex.text), u"End 25\u00B3");
}

TEST_P(ZyReaderTest, Alarms) {
  OpenSample();
  int32_t count = 0;
  ASSERT_EQ(reader_.GetAlarmCount(&count), kFaOk);
  EXPECT_EQ(count, 4);
  // Alarm times are counted back from the last scan at 500 ms like the message times: scan 4 is 10
  // s - 5 x 500 ms = 7.5 s. The channel is found by its kind and number. One that matches nothing
  // gives the channel count, 4, which is past the last index, so a caller has to check it before
  // using it as an index.
  struct {
    int32_t scan, state, bit, type, channel;
    int64_t seconds;
    int32_t ms;
  } alarms[] = {
      {1, 1, 2, 5, 1, kMidnight + 6, 0},     // channel (1, 1) is channel index 1
      {4, -1, 1, 0, 4, kMidnight + 7, 500},  // an unknown channel: the channel count
      {7, 2, 8, 3, 2, kMidnight + 9, 0},
      {9, 1, 1, 0, -1, kMidnight + 10, 0},  // kind and number 0: no channel
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    _SFAAlarmInfo a;
    ASSERT_EQ(reader_.GetAlarm(i, &a), kFaOk);
    EXPECT_EQ(a.alarmIndex, i);
    EXPECT_EQ(a.alarmValue, 0);
    EXPECT_EQ(a.scanNumber, alarms[i].scan);
    EXPECT_EQ(a.state, alarms[i].state);
    EXPECT_EQ(a.alarmBit, alarms[i].bit);
    EXPECT_EQ(a.alarmType, alarms[i].type);
    EXPECT_EQ(a.channelIndex, alarms[i].channel);
    EXPECT_EQ(a.acknowledged, -1);
    ExpectTime(a.time, alarms[i].seconds, alarms[i].ms);
  }
  _SFAAlarmInfo a;
  ASSERT_EQ(reader_.GetAlarm(4, &a), kFaOk);
  EXPECT_EQ(a.alarmIndex, 0);
  ExpectTime(a.time, -1, 0);
}

TEST_P(ZyReaderTest, AlarmCodes) {
  // Levels 1 to 4 give the bits 1, 2, 4 and 8, and any other level here gives 1, as 0, 5 and 9
  // show. Events 0, 1 and 2 give the states 2, 1 and -1. The types are not in step with their
  // codes: 3 to 6 give 5 to 8, while 7 and 8 give 3 and 4. Unknown types, 9 and 255, give 0.
  struct {
    uint8_t level, event, type;
    int32_t bit, state, alarmType;
  } codes[] = {
      {0, 0, 0, 1, 2, 0}, {1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, -1, 2},  {3, 0, 3, 4, 2, 5},
      {4, 0, 4, 8, 2, 6}, {5, 0, 5, 1, 2, 7}, {9, 0, 6, 1, 2, 8},   {1, 0, 7, 1, 2, 3},
      {1, 0, 8, 1, 2, 4}, {1, 0, 9, 1, 2, 0}, {1, 0, 255, 1, 2, 0},
  };
  test::ZyFileSpec spec = test::SampleZyFile();
  spec.segments.resize(1);
  spec.segments[0].events.clear();
  // The 2 after the empty time makes the event an alarm; the messages of these tests have 3 there.
  // The key {1, 3} is CH03, the sample's first channel, hence the channel index 0 for every row.
  for (const auto& c : codes) spec.segments[0].events.push_back({100, {}, 2, c.level, c.event, c.type, {1, 3}, ""});
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  for (size_t i = 0; i < std::size(codes); ++i) {
    _SFAAlarmInfo a;
    ASSERT_EQ(reader_.GetAlarm(static_cast<int32_t>(i), &a), kFaOk);
    EXPECT_EQ(a.alarmBit, codes[i].bit) << i;
    EXPECT_EQ(a.state, codes[i].state) << i;
    EXPECT_EQ(a.alarmType, codes[i].alarmType) << i;
    EXPECT_EQ(a.channelIndex, 0) << i;
  }
}

TEST_P(ZyReaderTest, BatchAndPrintoutTexts) {
  OpenSample();
  _SFABatchInfo b;
  ASSERT_EQ(reader_.GetBatchInfo(&b), kFaOk);
  EXPECT_EQ(b.present, 1);
  EXPECT_EQ(b.reserved, 0);
  EXPECT_EQ(Wide(b.batchName), u"Batch \u00B3A");
  EXPECT_EQ(b.lotNumber, 123456);
  EXPECT_EQ(b.lotDigits, 6);
  int32_t count = 0;
  ASSERT_EQ(reader_.GetBatchCommentCount(&count), kFaOk);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(reader_.GetTextFieldCount(&count), kFaOk);
  // Five start lines and then five end lines, whether or not the texts are there. The three
  // comments are the first three lines of the start set again.
  EXPECT_EQ(count, 10);

  // Start printout set 2 of the start/stop information; end printout set 1 of the last segment.
  for (int i = 0; i < 3; ++i) {
    _SFABatchComment c;
    ASSERT_EQ(reader_.GetBatchComment(i, &c), kFaOk);
    ExpectTime(c.time, -1, 0);
    EXPECT_EQ(Wide(c.title), u"");
    EXPECT_EQ(Wide(c.comment), u"Start 2." + std::u16string(1, static_cast<char16_t>(u'1' + i)));
  }
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    _SFATextField f;
    ASSERT_EQ(reader_.GetTextField(i, &f), kFaOk);
    const char16_t digit = static_cast<char16_t>(u'1' + i % 5);
    if (i < 5) {
      EXPECT_EQ(Wide(f.title), u"Start Printout" + std::u16string(1, digit));
      EXPECT_EQ(Wide(f.text), u"Start 2." + std::u16string(1, digit));
    } else {
      EXPECT_EQ(Wide(f.title), u"End Printout" + std::u16string(1, digit));
      EXPECT_EQ(Wide(f.text), u"End 1." + std::u16string(1, digit));
    }
  }
  _SFATextField f;
  // One past the last field still succeeds with an empty record, as long as the file has batch
  // information. Without it even field 0 is refused, as the next test shows.
  ASSERT_EQ(reader_.GetTextField(10, &f), kFaOk);
  EXPECT_EQ(f.title[0], 0);
}

TEST_P(ZyReaderTest, PrintoutTextsThatAreNotSelected) {
  // No start set: the comments take the end texts. A last segment still recording: no end texts.
  test::ZyFileSpec spec = test::SampleZyFile();
  // Set 0 means that no set was chosen. Only the comments fall back to the end texts; the text
  // fields of the start lines, 0 to 4, stay empty, titles included.
  spec.startStop.printoutSet = 0;
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  _SFABatchComment c;
  ASSERT_EQ(reader_.GetBatchComment(1, &c), kFaOk);
  EXPECT_EQ(Wide(c.comment), u"End 1.2");
  _SFATextField f;
  ASSERT_EQ(reader_.GetTextField(2, &f), kFaOk);
  EXPECT_EQ(f.title[0], 0);

  // State 1 is a segment still recording, so its end texts do not count yet. With no start set
  // either, the comments have nothing left to take and come back empty.
  spec.segments.back().info.state = 1;
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  ASSERT_EQ(reader_.GetTextField(7, &f), kFaOk);
  EXPECT_EQ(f.title[0], 0);
  EXPECT_EQ(f.text[0], 0);
  ASSERT_EQ(reader_.GetBatchComment(0, &c), kFaOk);
  EXPECT_EQ(c.comment[0], 0);

  // Without a batch information block.
  spec.batch.reset();
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  _SFABatchInfo b;
  ASSERT_EQ(reader_.GetBatchInfo(&b), kFaOk);
  EXPECT_EQ(b.present, 0);
  int32_t count = -1;
  ASSERT_EQ(reader_.GetBatchCommentCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(reader_.GetTextFieldCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(reader_.GetBatchComment(0, &c), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetTextField(0, &f), kFaIndexOutOfRange);
}

TEST_P(ZyReaderTest, TextsThatDoNotFitTheirFieldsAreRefused) {
  test::ZyFileSpec spec = test::SampleZyFile();
  // Makes each printout line a field of 8 bytes, its NUL included, so 7 characters fit.
  spec.batch->length = 8;
  spec.batch->name = std::string(70, 'b');
  // The line without a NUL has to be written into the finished body, since the builder cuts texts
  // to their fields. Its place is 8 bytes plus the five lines of set 1: 8 + 5 x 8 = 48. The batch
  // information is the last block of the sample.
  auto blocks = test::ZyFileBlocks(spec, Big());
  // Start set 2, line 1 fills its field of 8 bytes: no NUL.
  std::fill_n(blocks.back().data.begin() + 8 + 5 * 8, 8, 'x');
  ASSERT_EQ(reader_.OpenFromBytes(test::BlockFileBuilder(Big()).Build(blocks)), kFaOk);
  _SFATextField f;
  EXPECT_EQ(reader_.GetTextField(0, &f), kFaBadArgument);
  // One bad line does not spoil its neighbours: each field is checked when it is asked for, not
  // when the file is opened.
  ASSERT_EQ(reader_.GetTextField(1, &f), kFaOk);
  EXPECT_EQ(Wide(f.text), u"Start 2");  // cut to the field by the builder
  _SFABatchComment c;
  EXPECT_EQ(reader_.GetBatchComment(0, &c), kFaBadArgument);
  // A failing query leaves its record cleared.
  EXPECT_EQ(c.time.seconds, 0);
  EXPECT_EQ(c.time.denominator, 0);
  _SFABatchInfo b;
  // Refused for the name of 70 characters, not for the line above: a name too long for the record
  // is an error and is not cut.
  EXPECT_EQ(reader_.GetBatchInfo(&b), kFaBadArgument);
  EXPECT_EQ(b.present, 0);
  // A message longer than the text buffer.
  spec = test::SampleZyFile();
  // The text size belongs to a segment. Only the first segment's is made too small, so the message
  // of the last one still reads.
  spec.segments[0].textSize = 8;
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  _SFAMessageInfo m;
  EXPECT_EQ(reader_.GetMessage(0, &m), kFaBadArgument);
  ASSERT_EQ(reader_.GetMessage(1, &m), kFaOk);
  EXPECT_EQ(Wide(m.text), u"End 25\u00B3");
}

TEST_P(ZyReaderTest, ConstantAnswers) {
  OpenSample();
  EXPECT_EQ(reader_.GetSourceKind(), 0);
  EXPECT_EQ(reader_.GetTriggerMode(), 1);
  EXPECT_EQ(reader_.GetReaderFamily(), 2);
  EXPECT_EQ(reader_.GetKtaFileValue(0, 0), 1);
  EXPECT_EQ(reader_.Reserved25(), 1);
  _SFAStartStopCause cause;
  // The pattern shows any write. A query this reader does not support must leave the caller's
  // record and count alone, unlike a supported query that fails, which clears its record.
  std::memset(&cause, 0x5A, sizeof cause);
  EXPECT_EQ(reader_.GetStartStopCause(&cause), kFaNotSupported);
  EXPECT_EQ(cause.startCause, 0x5A5A5A5A);  // untouched
  int32_t n = 7;
  EXPECT_EQ(reader_.GetOperationLogCount(&n), kFaNotSupported);
  EXPECT_EQ(reader_.GetSignatureCount(&n), kFaNotSupported);
  EXPECT_EQ(reader_.GetImageCount(&n), kFaNotSupported);
  EXPECT_EQ(reader_.GetFileCommentCount(&n), kFaNotSupported);
  EXPECT_EQ(reader_.GetCtrlInfoCount(&n), kFaNotSupported);
  EXPECT_EQ(reader_.GetBackfillCount(&n), kFaNotSupported);
  EXPECT_EQ(n, 7);
  _SFATimeZone tz;
  EXPECT_EQ(reader_.GetTimeZone(&tz), kFaNotSupported);
}

// --- the cases of the format description ----------------------------------------------------

TEST_P(ZyReaderTest, TwoSegmentsOfFiftyAndThirtyScans) {
  // The second segment starts at 150, right after the scans 100 to 149, so the file holds 80 scans
  // without a gap. The scans added by resize carry nothing of interest; only their number counts.
  test::ZyFileSpec spec = test::SampleZyFile();
  spec.segments[0].info.first = 100;
  spec.segments[0].scans.resize(50);
  spec.segments[1].info.first = 150;
  spec.segments[1].scans.clear();
  for (int s = 0; s < 30; ++s)
    spec.segments[1].scans.push_back({test::ZyTime(24, 1, 1, 0, 0, 0), {0, 0, 0, 0}, {s, 0, 0, 0}});
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  int32_t n = 0;
  ASSERT_EQ(reader_.GetZyScanRange(70, 20, n), kFaOk);
  EXPECT_EQ(n, 10);
  std::vector<uint8_t> values(20 * 4);
  int32_t read = 0;
  ASSERT_EQ(reader_.ReadChannelValues(0, 70, 20, values.data(), &read), kFaOk);
  EXPECT_EQ(read, 10);
  // File scan 70 is scan 20 of the second segment, whose first channel holds the scan's own index.
  for (int s = 0; s < 10; ++s) EXPECT_EQ(static_cast<int32_t>(LoadLE32(&values[s * 4])), 20 + s);
}

TEST_P(ZyReaderTest, TimeOfAScanFromTheLastScanBack) {
  test::ZyFileSpec spec = test::SampleZyFile();
  spec.segments.resize(1);
  spec.segments[0].info.first = 101;
  // Scan 190 is ten scans before the last, 200, so its time is 00:00:10 - 10 x 1000 ms = midnight
  // exactly. Its index is 190 - 101 = 89.
  spec.segments[0].info.interval = 1000;
  spec.segments[0].info.lastTime = test::ZyTime(24, 1, 1, 0, 0, 10);
  spec.segments[0].scans.resize(100);  // the last scan is 200
  spec.segments[0].events = {{190, {}, 3, 0, 0, 0, {0, 0}, "at 190"}};
  ASSERT_EQ(OpenSpec(spec), kFaOk);
  _SFAMessageInfo m;
  ASSERT_EQ(reader_.GetMessage(0, &m), kFaOk);
  ExpectTime(m.scanTime, kMidnight, 0);
  EXPECT_EQ(m.scanNumber, 89);
}

TEST_P(ZyReaderTest, LanguageCodesChooseTheCodePage) {
  struct {
    uint16_t code;
    int32_t kind;
    const char* text;
    const char16_t* wide;
  } cases[] = {
      {1, 1, "\xB5m \xE9", u"\u00B5m \u00E9"},                    // 1252
      {2, 2, "\x83\x65\x83\x58\x83\x67", u"\u30C6\u30B9\u30C8"},  // 932
      {3, 2, "\x83\x65~", u"\u30C6\u00B3"},                       // any other code as 2
      {4, 4, "\xB2\xE2~", u"\u6D4B\u00B3"},                       // 936
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    test::ZyFileSpec spec = test::SampleZyFile();
    spec.language = c.code;
    spec.channels[0].comment = c.text;
    ASSERT_EQ(OpenSpec(spec), kFaOk);
    _SFADeviceInfo d;
    ASSERT_EQ(reader_.GetDeviceInfo(&d), kFaOk);
    EXPECT_EQ(d.textLanguage, c.kind);
    _SFAChannelInfo info;
    ASSERT_EQ(reader_.GetChannelInfo(0, &info), kFaOk);
    EXPECT_EQ(Wide(info.comment), c.wide);
  }
}

TEST_P(ZyReaderTest, PlainTextsAreWhatTheCodePageConversionGives) {
  // Every byte below 0x80, alone and in runs up to and past the field the comment goes to, and
  // texts with a byte above: each read as the code page of its language and the stand-ins give.
  constexpr CharacterPair kStandIns[] = {
      {u'^', 0x00B0}, {u'{', 0x03BC}, {u'|', 0x03A9}, {u'}', 0x00B2}, {u'~', 0x00B3},
  };
  std::vector<std::string> texts;
  std::string all;
  // Starts at 1, since a zero byte would end the text. The 127 bytes are then cut into runs of 39,
  // the last of which has 10.
  for (int b = 1; b < 0x80; ++b) all += static_cast<char>(b);
  for (size_t at = 0; at < all.size(); at += 39) texts.push_back(all.substr(at, 39));
  texts.push_back(all.substr(0, 40));
  texts.push_back(all.substr(20, 103));
  texts.push_back("Tank ~3 {m}^|");
  texts.push_back("x");
  texts.push_back("ab\x83\x65");
  texts.push_back("\xB5m ~");
  // 0, 3 and 5 are codes without a language of their own in the test above.
  for (const uint16_t language : {0, 1, 2, 3, 4, 5})
    for (const std::string& text : texts) {
      SCOPED_TRACE(testing::Message() << language << " " << text);
      test::ZyFileSpec spec = test::SampleZyFile();
      spec.language = language;
      spec.channels[0].comment = text;
      ASSERT_EQ(OpenSpec(spec), kFaOk);
      _SFADeviceInfo d;
      ASSERT_EQ(reader_.GetDeviceInfo(&d), kFaOk);
      _SFAChannelInfo info;
      ASSERT_EQ(reader_.GetChannelInfo(0, &info), kFaOk);
      // As large as the record's field, so that the conversion compared with has the same room and
      // cuts a long text at the same place.
      char16_t expected[sizeof info.comment / sizeof info.comment[0]];
      // The code page comes from the language the reader itself reported. A wrong language would
      // therefore go unseen here; LanguageCodesChooseTheCodePage pins that part.
      ConvertWithCharacterTable(CodePageOfLanguage(d.textLanguage), text.data(), text.size(), expected,
                                static_cast<int>(std::size(expected)), kStandIns);
      EXPECT_EQ(Wide(info.comment), Wide(expected));
    }
}

TEST_P(ZyReaderTest, RequiredBlocksAndVersions) {
  const auto file = test::ZyFileBlocks(test::SampleZyFile(), Big());
  // Each required block is left out in turn with all the others in place, so a single one missing
  // is enough for the refusal.
  for (uint32_t id : {0x200u, 0x300u, 0x400u, 0x1000u, 0x2000u, 0x3000u}) {
    SCOPED_TRACE(id);
    std::vector<test::BlockSpec> without;
    for (const auto& b : file)
      if (b.id != id) without.push_back(b);
    EXPECT_EQ(reader_.OpenFromBytes(test::BlockFileBuilder(Big()).Build(without)), kFaNoObject);
  }
  // A block of another version, at the top and inside a compound.
  auto other = file;
  other[2].version = 0x01010200;
  EXPECT_EQ(reader_.OpenFromBytes(test::BlockFileBuilder(Big()).Build(other)), kFaNotSupported);
  other = file;
  other[3].children[1].version = 0x01010200;
  EXPECT_EQ(reader_.OpenFromBytes(test::BlockFileBuilder(Big()).Build(other)), kFaNoObject);
  // An unknown block is kept and passed over.
  other = file;
  // Put between the required blocks, so everything after it moves by one place: the reader has to
  // find its blocks by id and not by position.
  other.insert(other.begin() + 2, test::Single(0x7700, {1, 2, 3}));
  EXPECT_EQ(reader_.OpenFromBytes(test::BlockFileBuilder(Big()).Build(other)), kFaOk);
  // A scrambled block cannot be read without a key.
  other = file;
  other[1].scrambled = true;
  EXPECT_EQ(reader_.OpenFromBytes(test::BlockFileBuilder(Big(), 0x12345678).Build(other)), kFaBadArgument);
  // An empty file holds none of the required blocks.
  EXPECT_EQ(reader_.OpenFromBytes({}), kFaNoObject);
}

TEST_P(ZyReaderTest, DamagedBlocksAreReportedAndRead) {
  auto file = test::ZyFileBlocks(test::SampleZyFile(), Big());
  // A bad CRC does not refuse the file. The block is still read, and the damage is reported both
  // by the flag and in the device information, so a caller who wants undamaged data has to ask.
  file[4].badBodyCrc = true;
  ASSERT_EQ(reader_.OpenFromBytes(test::BlockFileBuilder(Big()).Build(file)), kFaOk);
  EXPECT_EQ(reader_.GetDamageFlag(), 1);
  _SFADeviceInfo d;
  ASSERT_EQ(reader_.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.damageState, 1);
}

// Bool() gives false and true, one run for each byte order. The names replace the plain index in
// the test's name, so they must differ from each other and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(BothOrders, ZyReaderTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "BigEndian" : "HostOrder";
});

}  // namespace
}  // namespace ost
