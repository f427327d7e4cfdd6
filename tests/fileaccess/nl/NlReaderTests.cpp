// A realistic NL file, in both byte orders, with plain and with min/max data, opened through the
// reader and asked every operation; each answer is checked against values worked out here from
// the file's description.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileFormats.h"
#include "foundation/ByteOrder.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/nl/NlTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::ExpectTime;
using test::NlFileSpec;
using test::Text;
using test::Wide;

// The two GUID types are separate structs, so they are compared field by field. std::equal takes
// its length from b, and a.data4 has to be at least that long.
bool SameGuid(const SFAGuid& a, const SNKTGuid& b) {
  return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
         std::equal(b.data4.begin(), b.data4.end(), a.data4);
}

// The common alarm type of an NL alarm setting's type code, by the format's table.
int ExpectedAlarmType(int code) {
  // Written out as a literal table, so that a slip in the reader's own mapping is not repeated in
  // the expectation. The order is not regular: codes 3 to 6 give 5 to 8, but 9 and 10 give 3 and
  // 4.
  static const std::map<int, int> kTypes = {{0, 0},   {1, 1},   {2, 2},   {3, 5},   {4, 6},   {5, 7},
                                            {6, 8},   {7, 23},  {8, 24},  {9, 3},   {10, 4},  {11, 21},
                                            {12, 22}, {13, 25}, {14, 26}, {15, 27}, {16, 28}, {17, 29},
                                            {18, 30}, {19, 31}, {20, 9},  {21, 10}, {22, 11}};
  const auto it = kTypes.find(code);
  // Codes 0 to 22 all have an entry; anything else gives -1.
  return it == kTypes.end() ? -1 : it->second;
}

// Runs each test on four files; the parameter pair is big-endian, then min/max. SetUp builds the
// file from spec_, and the tests compare the reader's answers with that same spec_, so a test must
// not change it after SetUp.
class NlReader : public ::testing::TestWithParam<std::tuple<bool, bool>> {
 protected:
  void SetUp() override {
    spec_ = test::RealisticNlFile(Big(), MinMax());
    bytes_ = test::BuildNlFile(spec_);
    reader_ = test::OpenNl(bytes_, &openResult_);
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
    // reader_ without checking it again.
    ASSERT_EQ(openResult_, kFaOk);
  }
  bool Big() const { return std::get<0>(GetParam()); }
  bool MinMax() const { return std::get<1>(GetParam()); }
  // Min/max data has two values and two status words for each scan, lying side by side, so the
  // entries of scan s start at index s * PerScan().
  int PerScan() const { return MinMax() ? 2 : 1; }
  // The samples of the channel at index c (file order), found by its key.
  const test::NlDataChannelSpec& DataOf(int c) const {
    // The channel list and the data channels are matched by key and not by position, so c must not
    // be used as an index into dataChannels.
    return spec_.dataChannels[test::DataChannelOf(spec_, spec_.channels[static_cast<size_t>(c)].key)];
  }
  // Scan time by hand: the last scan at 1700000100.250 s, 500 ms apart, 12 scans.
  static SNKTTime TimeOfScan(int scan) {
    // Whole milliseconds keep the result exact. Scan 0 is 11 x 500 = 5500 ms before the last one:
    // 1700000100250 - 5500 = 1700000094750, which splits into 1700000094 s and 750 ms.
    const int64_t ms = 1700000100250LL - (11 - scan) * 500LL;
    return SNKTTime{ms / 1000, static_cast<int32_t>(ms % 1000), 0};
  }

  NlFileSpec spec_;
  // The raw bytes are kept beside the reader because the identification test works on them
  // directly.
  std::vector<uint8_t> bytes_;
  std::unique_ptr<CNLFileAccess> reader_;
  int32_t openResult_ = -99;
};

INSTANTIATE_TEST_SUITE_P(Files, NlReader, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           // Gives names such as BigEndianMinMax and HostOrderPlain. gtest needs
                           // them unique and free of punctuation. The first part is made a
                           // std::string because two character pointers cannot be added.
                           return std::string(std::get<0>(info.param) ? "BigEndian" : "HostOrder") +
                                  (std::get<1>(info.param) ? "MinMax" : "Plain");
                         });

TEST_P(NlReader, IsFoundAsAnNlFile) {
  int kind = 0;
  // This has to hold for all four files: neither the byte order nor the kind of data may change
  // the answer.
  EXPECT_TRUE(IdentifyFileKind(bytes_, &kind));
  EXPECT_EQ(kind, 6);
}

TEST_P(NlReader, DeviceInformation) {
  _SFADeviceInfo d;
  ASSERT_EQ(reader_->GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(Text(d.modelName), u"Zize Zuvovov Aradurad");
  EXPECT_EQ(Text(d.fileMessage), u"Boiler house logger");
  EXPECT_EQ(d.securityValue, -1);
  EXPECT_EQ(d.signatureFlag, 0);
  EXPECT_EQ(d.dataCount, 12);
  EXPECT_EQ(d.scanIntervalMs, 500);
  EXPECT_EQ(d.daylightFlag, 1);
  EXPECT_EQ(d.timeZoneBias, -540);
  EXPECT_EQ(d.channelTagFlag, 1);
  EXPECT_EQ(d.displayKind, 4);
  EXPECT_EQ(d.textLanguage, 7);
  EXPECT_EQ(d.damageState, 0);
  EXPECT_EQ(d.triggerScan, 3);
  // Scan 3 lies 8 scans before the last, so 8 x 500 ms = 4 s before 1700000100.250.
  ExpectTime(d.triggerTime, {1700000096, 250, 0});
  EXPECT_EQ(d.filePeriodSec, -1);
}

TEST_P(NlReader, FileHeader) {
  _SFAFileHeader h;
  ASSERT_EQ(reader_->GetFileHeader(&h), kFaOk);
  EXPECT_EQ(h.recordingValue, 0x1234567890LL);
  // The only answer in this test that depends on the kind of data: the code ends in 2 for min/max
  // and in 1 for plain.
  EXPECT_EQ(h.familyCode, MinMax() ? 0x15010002u : 0x15010001u);
  EXPECT_TRUE(SameGuid(h.recordingId, test::SampleGuid(2)));
  EXPECT_TRUE(SameGuid(h.fileId, test::SampleGuid(1)));
  EXPECT_EQ(Text(h.serialNumber), u"SN-0001");
  EXPECT_EQ(h.timeCorrected, 0);
  EXPECT_EQ(h.linkFlag, 1);
  EXPECT_TRUE(SameGuid(h.firstLinkId, test::SampleGuid(3)));
  EXPECT_TRUE(SameGuid(h.secondLinkId, test::SampleGuid(4)));
  EXPECT_EQ(h.firstScan, 1000);
  // The last number is inclusive: 1000 + 12 - 1 = 1011. The times below span 11 intervals and not
  // 12, that is 5.5 s.
  EXPECT_EQ(h.lastScan, 1011);
  ExpectTime(h.firstScanTime, {1700000094, 750, 0});
  ExpectTime(h.lastScanTime, {1700000100, 250, 0});
  // Start and stop modes are translated through a mapping and not shifted by a fixed amount: 1
  // becomes 2, but 5 becomes 8.
  EXPECT_EQ(h.startMode, 2);  // stored 1
  EXPECT_EQ(h.stopMode, 8);   // stored 5
  EXPECT_EQ(h.startStopSecondValue, 0);
}

TEST_P(NlReader, CountsCausesAndTimes) {
  _SFAChannelCounts counts;
  ASSERT_EQ(reader_->GetChannelCounts(&counts), kFaOk);
  // The file has three CH channels, one CHA and one CHC. Places without a count hold -1 and not 0,
  // so the array cannot simply be summed.
  EXPECT_EQ(std::vector<int32_t>(counts.counts, counts.counts + 6), (std::vector<int32_t>{3, 1, 1, -1, -1, -1}));
  _SFAStartStopCause cause;
  ASSERT_EQ(reader_->GetStartStopCause(&cause), kFaOk);
  EXPECT_EQ(cause.startCause, 3);  // stored 2, no start user
  // A user name decides the cause whatever code is stored; messages follow the same rule with the
  // same 8.
  EXPECT_EQ(cause.stopCause, 8);   // a stop user is given
  EXPECT_EQ(Text(cause.startUser), u"");
  EXPECT_EQ(Text(cause.stopUser), u"night shift");
  _SFAStartStopTimes times;
  ASSERT_EQ(reader_->GetStartStopTimes(&times), kFaOk);
  EXPECT_TRUE(SameGuid(times.recordingId, test::SampleGuid(2)));
  EXPECT_EQ(times.firstValue, 11);
  EXPECT_EQ(times.secondValue, 22);
  _SFATimeZone zone;
  ASSERT_EQ(reader_->GetTimeZone(&zone), kFaOk);
  EXPECT_EQ(zone.bias, -540);
  EXPECT_EQ(zone.standardMonth, 10);
  EXPECT_EQ(zone.standardHour, 3);
  EXPECT_EQ(zone.daylightMonth, 3);
  EXPECT_EQ(zone.daylightHour, 2);
  EXPECT_EQ(zone.zoneValue, 0xA5A5u);
}

TEST_P(NlReader, BatchAndFileComments) {
  _SFABatchInfo b;
  ASSERT_EQ(reader_->GetBatchInfo(&b), kFaOk);
  EXPECT_EQ(b.present, 1);
  EXPECT_EQ(b.lotNumber, 4321);
  EXPECT_EQ(b.lotDigits, 6);
  EXPECT_EQ(Text(b.batchName), u"Batch-A");
  int32_t n = 0;
  EXPECT_EQ(reader_->GetBatchCommentCount(&n), kFaOk);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(reader_->GetTextFieldCount(&n), kFaOk);
  EXPECT_EQ(n, 24);
  for (int i = 0; i < 3; ++i) {
    _SFABatchComment c;
    ASSERT_EQ(reader_->GetBatchComment(i, &c), kFaOk);
    ExpectTime(c.time, {1700000000 + i, 100 * i, 0});
    EXPECT_EQ(Text(c.title), Wide("Note " + std::to_string(i)));
    EXPECT_EQ(Text(c.comment), u"Batch remark");
  }
  // The first and the last of the 24 fields, which would show a wrong record size or a list that
  // ends early.
  for (int i : {0, 23}) {
    _SFATextField f;
    ASSERT_EQ(reader_->GetTextField(i, &f), kFaOk);
    EXPECT_EQ(Text(f.title), Wide("Field " + std::to_string(i)));
    EXPECT_EQ(Text(f.text), Wide("Value " + std::to_string(i)));
  }
  _SFABatchComment c;
  _SFATextField f;
  EXPECT_EQ(reader_->GetBatchComment(3, &c), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetTextField(24, &f), kFaIndexOutOfRange);
  // An index equal to the count is the first one refused above the range, and a negative index
  // gets the same code.
  EXPECT_EQ(reader_->GetTextField(-1, &f), kFaIndexOutOfRange);

  EXPECT_EQ(reader_->GetFileCommentCount(&n), kFaOk);
  EXPECT_EQ(n, 8);
  for (int i = 0; i < 8; ++i) {
    _SFAFileComment fc;
    ASSERT_EQ(reader_->GetFileComment(i, &fc), kFaOk);
    EXPECT_EQ(Text(fc.title), Wide("Title " + std::to_string(i)));
    EXPECT_EQ(Text(fc.text), Wide("Comment text " + std::to_string(i)));
  }
  _SFAFileComment fc;
  EXPECT_EQ(reader_->GetFileComment(8, &fc), kFaIndexOutOfRange);
}

TEST_P(NlReader, ChannelsAreNamedAndDescribedInFileOrder) {
  // The name is made from the key: CH for kind 0, CHA for kind 1 and CHC for kind 3, followed by
  // the number. The numbers are deliberately out of order, so a reader that sorted its channels
  // would fail here.
  const struct {
    std::u16string name;
    int kind, storage;
  } expected[] = {{u"CH0003", 0, 2}, {u"CH0001", 0, 4}, {u"CHA005", 1, 9}, {u"CHC002", 3, 7}, {u"CH0002", 0, 6}};
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    const test::NlChannelSpec& s = spec_.channels[static_cast<size_t>(c)];
    _SFAChannelInfo info;
    ASSERT_EQ(reader_->GetChannelInfo(c, &info), kFaOk);
    EXPECT_EQ(Text(info.name), expected[c].name);
    EXPECT_EQ(info.channelKind, expected[c].kind);
    EXPECT_EQ(info.storageType, expected[c].storage);
    // Storage type 7 is the two-state one, and CHC002 is the only channel here that has it.
    EXPECT_EQ(info.twoState, expected[c].storage == 7 ? 1 : 0);
    EXPECT_EQ(Text(info.tag), Wide("TAG" + std::to_string(c)));
    EXPECT_EQ(Text(info.comment), Wide("comment " + std::to_string(c)));
    EXPECT_EQ(Text(info.unit), Wide("unit" + std::to_string(c)));
    EXPECT_EQ(Text(info.displayText1), u"low");
    EXPECT_EQ(Text(info.displayText2), u"high");
    EXPECT_EQ(info.decimalPlaces, c % 3);
    // Channel 2 is logarithmic with scale kind 3: its plain span, scale kind 5.
    EXPECT_EQ(info.scaleKind, c == 2 ? 5 : 1);
    // Exact comparison is right, as the doubles are carried over without arithmetic. That holds
    // for logarithmic channel 2 as well: its stored scale kind 3 keeps the plain span, whereas
    // kind 1 would switch to the logarithmic one. Its exponents stay 0 too.
    EXPECT_EQ(info.spanLower, s.disp.spanLower);
    EXPECT_EQ(info.spanUpper, s.disp.spanUpper);
    EXPECT_EQ(info.lowerExponent, 0);
    EXPECT_EQ(info.upperExponent, 0);
    EXPECT_EQ(info.color, 0);
    EXPECT_EQ(info.reserved, -1);
    EXPECT_EQ(info.inputCorrection, -1);
    EXPECT_EQ(info.displayValue, 0x40 + c);
  }
  _SFAChannelInfo info;
  EXPECT_EQ(reader_->GetChannelInfo(5, &info), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetChannelInfo(-1, &info), kFaIndexOutOfRange);
}

TEST_P(NlReader, SamplesBelongToTheChannelOfTheirKey) {
  const int m = PerScan();
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    const test::NlDataChannelSpec& d = DataOf(c);
    // The low byte of the format is the size of one value in bytes. Zero marks a channel that has
    // status words but no values.
    const uint32_t width = d.format & 0xFF;
    // Sized for the 20 scans asked for below at the widest: two values of 8 bytes each, 320 bytes
    // in all.
    std::vector<uint8_t> values(20 * 2 * 8, 0xCC);
    int32_t read = 0;
    // A channel without values has none to hand out: its state is in its status words.
    if (width == 0) {
      EXPECT_EQ(reader_->ReadChannelValues(c, 2, 20, values.data(), &read), kFaNotSupported);
    } else {
      // Twenty scans are asked for from scan 2, but only 12 - 2 = 10 remain. The call still
      // succeeds and reports the 10.
      ASSERT_EQ(reader_->ReadChannelValues(c, 2, 20, values.data(), &read), kFaOk);
      ASSERT_EQ(read, 10);
      // read counts scans, not values, so min/max data yields 20 values for the 10 scans.
      for (int i = 0; i < read * m; ++i) {
        // Output starts at scan 2, so its value i is the file's value 2 * m + i: 2 + i for plain
        // data and 4 + i for min/max.
        const size_t v = static_cast<size_t>(2 * m + i);
        uint64_t got = 0;
        // got is zeroed first and only width bytes are copied in, so a narrow value is compared as
        // a zero-extended one. This relies on a little-endian host.
        std::memcpy(&got, values.data() + static_cast<size_t>(i) * width, width);
        EXPECT_EQ(got, d.values[v]);  // in host order, whatever the file's order
      }
    }
    std::vector<uint16_t> codes(20 * 2);
    ASSERT_EQ(reader_->ReadStatusCodes(c, 0, 12, codes.data(), &read), kFaOk);
    ASSERT_EQ(read, 12);
    for (int i = 0; i < 12 * m; ++i)
      EXPECT_EQ(codes[static_cast<size_t>(i)], test::ExpectedNlStatusCode(d.status[static_cast<size_t>(i)]));
    std::vector<uint16_t> codesEx(20 * 2);
    ASSERT_EQ(reader_->ReadStatusCodesEx(c, 0, 12, codesEx.data(), &read), kFaOk);
    // Whole vectors are compared. Both started as zeros, so a call that wrote beyond its 12 * m
    // codes would show up as well, unless the other did just the same.
    EXPECT_EQ(codesEx, codes);
    std::vector<uint8_t> kinds(20);
    ASSERT_EQ(reader_->ReadChannelStatusKinds(c, 5, 3, kinds.data(), &read), kFaOk);
    ASSERT_EQ(read, 3);
    for (int s = 0; s < 3; ++s) {
      // Status kinds come one to a scan, not one to a value. For min/max data the two words of a
      // scan are joined with OR, so an alarm in either of them shows; then only the low four bits
      // are kept.
      uint16_t w = d.status[static_cast<size_t>((5 + s) * m)];
      if (m == 2) w |= d.status[static_cast<size_t>((5 + s) * m + 1)];
      EXPECT_EQ(kinds[static_cast<size_t>(s)], w & 0x0F);
    }
  }
  std::vector<uint8_t> buffer(64);
  int32_t read = 0;
  EXPECT_EQ(reader_->ReadChannelValues(5, 0, 1, buffer.data(), &read), kFaIndexOutOfRange);
  // Scan 12 is one past the last. A start outside the scans is an error, unlike a count that runs
  // past them, which is cut.
  EXPECT_EQ(reader_->ReadChannelValues(0, 12, 1, buffer.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->ReadChannelValues(0, 0, 1, buffer.data(), nullptr), kFaBadArgument);
}

TEST_P(NlReader, ScanTimes) {
  std::vector<SFATime> times(20);
  int32_t read = 0;
  ASSERT_EQ(reader_->ReadScanTimes(0, 20, times.data(), &read), kFaOk);
  ASSERT_EQ(read, 12);
  for (int s = 0; s < 12; ++s) ExpectTime(times[static_cast<size_t>(s)], TimeOfScan(s));
  SFATime t;
  // Times are extrapolated backwards: two intervals, or 1 s, before 1700000094.750.
  ASSERT_EQ(reader_->TimeOfScan(-2, &t), kFaOk);  // before the first scan
  ExpectTime(t, {1700000093, 750, 0});
  // There is no such reckoning forwards: the first scan after the end is refused.
  EXPECT_EQ(reader_->TimeOfScan(12, &t), kFaBadArgument);
}

TEST_P(NlReader, Messages) {
  int32_t n = 0;
  ASSERT_EQ(reader_->GetMessageCount(&n), kFaOk);
  ASSERT_EQ(n, 4);
  // Cause: not stored in version 0x01010100 (stored 0 -> 1); a user gives 8; else stored i + 1.
  const int causes[] = {1, 8, 4, 5};
  // The group numbers are i + 2 except for message 1, whose 9 breaks the pattern and would expose
  // numbers that were counted up instead of read.
  const int groups[] = {2, 9, 4, 5};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    _SFAMessageInfo m;
    ASSERT_EQ(reader_->GetMessage(i, &m), kFaOk);
    // Message numbers are signed and run from -2 to 1 here, so they are neither an index nor a
    // count.
    EXPECT_EQ(m.messageNumber, -2 + i);
    EXPECT_EQ(m.entryIndex, 40 + i);
    EXPECT_EQ(m.cause, causes[i]);
    ExpectTime(m.writtenTime, {1700000050 + i, 10 * i, 0});
    EXPECT_EQ(Text(m.text), Wide("Message " + std::to_string(i)));
    EXPECT_EQ(Text(m.user), i == 1 ? u"alice" : u"");
    EXPECT_EQ(m.groupMask, -1);
    EXPECT_EQ(m.entryValue, 0);
    EXPECT_EQ(m.storedGroupNumber, groups[i]);
    // The data position of the file's data kind: kind 1 at 1002 + i, kind 0 at 1004 + i.
    const int scan = MinMax() ? 2 + i : 4 + i;
    // Stored positions count on the same scale as firstScan, which is 1000, so 1004 + i becomes
    // scan 4 + i. The file stores a position for each kind of data, and taking the wrong one would
    // be off by two scans.
    EXPECT_EQ(m.scanNumber, scan);
    ExpectTime(m.scanTime, TimeOfScan(scan));
    _SFAMessageInfoEx x;
    ASSERT_EQ(reader_->GetMessageEx(i, &x), kFaOk);
    EXPECT_EQ(x.groupNumber, groups[i]);
    EXPECT_EQ(x.storedGroupNumber, groups[i]);
    EXPECT_EQ(x.entryValue, 0);
    EXPECT_EQ(x.scanNumber, scan);
    EXPECT_EQ(x.cause, m.cause);
    EXPECT_EQ(Text(x.text), Text(m.text));
  }
  _SFAMessageInfo m;
  EXPECT_EQ(reader_->GetMessage(4, &m), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetMessage(-1, &m), kFaIndexOutOfRange);
}

TEST_P(NlReader, GroupsByTheirStoredNumbers) {
  int32_t n = 0;
  EXPECT_EQ(reader_->GetGroupCount(&n), kFaOk);
  // The count covers the group numbers that can be asked for, not the groups the file has. Index i
  // stands for number i + 1, so a caller walks all 200 and looks at present.
  EXPECT_EQ(n, 200);
  EXPECT_EQ(reader_->GetChannelsPerGroup(&n), kFaOk);
  EXPECT_EQ(n, 20);
  _SFAGroupInfo g;
  ASSERT_EQ(reader_->GetGroupInfo(2, &g), kFaOk);  // number 3, the second group block
  EXPECT_EQ(g.groupNumber, 3);
  EXPECT_EQ(g.present, 1);
  EXPECT_EQ(Text(g.name), u"Stack");
  // The count comes out as 50 although GetChannelsPerGroup answers 20, so that 20 must not be used
  // to size a buffer for a group's channels.
  EXPECT_EQ(g.channelCount, 50);
  ASSERT_EQ(reader_->GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(Text(g.name), u"Furnace");
  // A number that no group has is a success with a cleared record, not an error.
  ASSERT_EQ(reader_->GetGroupInfo(1, &g), kFaOk);  // no group has number 2
  EXPECT_EQ(g.groupNumber, 0);
  EXPECT_EQ(g.present, 0);
}

// The places that the tests read share all their settings but the channel and the text, so one set
// of values serves for both record sizes.
void ExpectPlace(const _SFAGroupChannelInfo& info, int channel, const std::u16string& text) {
  EXPECT_EQ(info.channelNumber, channel);
  EXPECT_EQ(info.placeFlag, 1);
  EXPECT_EQ(info.spanLower, -5);
  EXPECT_EQ(info.spanUpper, 250);
  EXPECT_EQ(info.zoneLower, 12);   // 12.9 toward zero
  EXPECT_EQ(info.zoneUpper, -87);  // -87.6 toward zero
  const int shown[] = {1, 0, 1, 1};
  const uint32_t colors[] = {0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(info.marks[k].shown, shown[k]);
    EXPECT_EQ(info.marks[k].color, colors[k]);
    // Sums such as 1.5 + k, like the 0.125 further down, are exact in binary, so plain equality is
    // enough.
    EXPECT_EQ(info.marks[k].position, 1.5 + k);
  }
  EXPECT_EQ(info.channelColor, 0xCAFEF00Du);
  EXPECT_EQ(info.displayFlag, 1);
  EXPECT_EQ(info.logDisplay, 2);        // code 3
  EXPECT_EQ(info.twoValuedSetting, 1);  // code 2
  EXPECT_EQ(info.displayValue, 0x1234);
  EXPECT_EQ(info.extraFlag, 1);
  EXPECT_EQ(info.extraCode, 1);
  EXPECT_EQ(Text(info.extraText), text);
  EXPECT_EQ(info.displayFactor, 0.125);
  EXPECT_EQ(info.displayByte, 0xEE);
}

TEST_P(NlReader, GroupChannelsOfBothRecordSizes) {
  _SFAGroupChannelInfo info;
  ASSERT_EQ(reader_->GetGroupChannel(0, 0, &info), kFaOk);
  ExpectPlace(info, 3, u"Inlet temperature");
  ASSERT_EQ(reader_->GetGroupChannel(0, 7, &info), kFaOk);
  ExpectPlace(info, 1, u"Outlet");
  ASSERT_EQ(reader_->GetGroupChannel(2, 7, &info), kFaOk);  // 216-byte records
  ExpectPlace(info, 1, u"Outlet");
  // Place 7 exists but place 5 does not. Places are looked up by their stored number, so a refused
  // one does not mean that the group has ended.
  EXPECT_EQ(reader_->GetGroupChannel(0, 5, &info), kFaIndexOutOfRange);
  ASSERT_EQ(reader_->GetGroupChannel(1, 0, &info), kFaOk);  // no group numbered 2
  EXPECT_EQ(info.channelNumber, 0);
  EXPECT_EQ(info.displayFlag, 0);
}

TEST_P(NlReader, AlarmsFromTheStatusBits) {
  // Worked out from the laid status words: per channel in file order, per scan, per level.
  const int m = PerScan();
  std::vector<std::tuple<int, int, int, int>> expected;  // channel, scan, bit, state
  // The nesting here, channel, then scan, then bit from low to high, is also the order in which
  // the reader must number its alarms, since both lists are compared index by index.
  for (int c = 0; c < 5; ++c) {
    const test::NlDataChannelSpec& d = DataOf(c);
    int previous = 0;
    for (int s = 0; s < 12; ++s) {
      int current = d.status[static_cast<size_t>(s * m)] & 0x0F;
      if (m == 2) current |= d.status[static_cast<size_t>(s * m + 1)] & 0x0F;
      // Each changed bit gives one alarm: state 1 when it appears, 2 when it goes. From 0x1 to
      // 0x4, bit 1 gives state 2 and then bit 4 gives state 1. Bits already set in scan 0 give
      // none, as there is no earlier scan to differ from.
      for (int bit : {1, 2, 4, 8})
        if (s > 0 && ((previous ^ current) & bit)) expected.emplace_back(c, s, bit, (previous & bit) ? 2 : 1);
      previous = current;
    }
  }
  // Guards against an empty expectation, with which the comparison below would check nothing.
  ASSERT_GT(expected.size(), 10u);
  int32_t n = 0;
  ASSERT_EQ(reader_->GetAlarmCount(&n), kFaOk);
  ASSERT_EQ(n, static_cast<int32_t>(expected.size()));
  for (int i = 0; i < n; ++i) {
    _SFAAlarmInfo a;
    ASSERT_EQ(reader_->GetAlarm(i, &a), kFaOk);
    const auto [c, s, bit, state] = expected[static_cast<size_t>(i)];
    EXPECT_EQ(a.alarmIndex, i);
    EXPECT_EQ(a.alarmValue, 0);
    EXPECT_EQ(a.channelIndex, c);
    EXPECT_EQ(a.scanNumber, s);
    EXPECT_EQ(a.alarmBit, bit);
    EXPECT_EQ(a.state, state);
    EXPECT_EQ(a.acknowledged, -1);
    ExpectTime(a.time, TimeOfScan(s));
    // Turns the bit into the index of the channel's alarm setting. The alarm type is found there,
    // not in the status word.
    const int level = bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : 3;
    EXPECT_EQ(a.alarmType, ExpectedAlarmType(spec_.channels[static_cast<size_t>(c)].disp.alarms[level].type));
  }
  _SFAAlarmInfo a;
  EXPECT_EQ(reader_->GetAlarm(n, &a), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetAlarm(-1, &a), kFaIndexOutOfRange);
}

TEST_P(NlReader, OperationsTheFormatHasNoDataFor) {
  // The 7 is looked at again after the refused counts: none of them may write to the caller's
  // variable.
  int32_t n = 7;
  EXPECT_EQ(reader_->GetImageCount(&n), kFaNotSupported);
  _SFAImageInfo image;
  EXPECT_EQ(reader_->GetImage(0, &image), kFaIndexOutOfRange);
  // The sign decides the code: index 0 and above is out of range, a negative index is not
  // supported.
  EXPECT_EQ(reader_->GetImage(-1, &image), kFaNotSupported);
  uint8_t buffer[8];
  EXPECT_EQ(reader_->ReadImageData(0, 8, buffer), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->ReadImageDataEx(-1, 8, buffer), kFaNotSupported);
  EXPECT_EQ(reader_->GetOperationLogCount(&n), kFaNotSupported);
  EXPECT_EQ(reader_->GetSignatureCount(&n), kFaNotSupported);
  EXPECT_EQ(reader_->GetPlListACount(&n), kFaNotSupported);
  EXPECT_EQ(reader_->GetCtrlInfoCount(&n), kFaNotSupported);
  EXPECT_EQ(reader_->GetProgramPatternCount(&n), kFaNotSupported);
  EXPECT_EQ(reader_->GetBackfillCount(&n), kFaNotSupported);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(reader_->GetKtaFileValue(0, 0), 1);
  EXPECT_EQ(reader_->Reserved25(), 1);
  EXPECT_EQ(reader_->GetSourceKind(), 0);
  EXPECT_EQ(reader_->GetTriggerMode(), 1);
  EXPECT_EQ(reader_->GetReaderFamily(), 0);
}

TEST(NlReaderFile, OpensFromAPathAndReadsTheQuickHeader) {
  test::TempFolder folder("nl_reader");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/logging.nld";
  ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNlFile(test::RealisticNlFile(true))));
  const std::u16string wide = Utf8ToUtf16(path);
  CNLFileAccess reader;
  ASSERT_EQ(reader.Open(wide.c_str()), kFaOk);
  int32_t n = 0;
  EXPECT_EQ(reader.GetMessageCount(&n), kFaOk);
  EXPECT_EQ(n, 4);
  reader.Close();
  // A closed reader answers like a file without messages, with success and zero, not with a
  // failure.
  EXPECT_EQ(reader.GetMessageCount(&n), kFaOk);
  EXPECT_EQ(n, 0);
  _SFAFileHeader h;
  // This function takes the path itself and needs no reader, so it works although reader is
  // closed.
  ASSERT_EQ(ReadNlFileHeader(wide.c_str(), &h), kFaOk);
  EXPECT_EQ(h.firstScan, 1000);
  const std::u16string missing = Utf8ToUtf16(folder.path() + "/missing.nld");
  // A file that does not exist gives kFaCannotOpen, which keeps it apart from one that opens but
  // cannot be read. The same reader may be opened again after Close.
  EXPECT_EQ(reader.Open(missing.c_str()), kFaCannotOpen);
  EXPECT_EQ(ReadNlFileHeader(missing.c_str(), &h), kFaCannotOpen);
}

}  // namespace
}  // namespace ost
