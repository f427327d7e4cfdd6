// A realistic NKT file, in both byte orders, plain and secured, opened through the reader and
// asked every operation; each answer is checked against values worked out here from the file's
// description.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>

#include "platform/TextCodec.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::Fa;
using test::NktFileSpec;
using test::SameTime;
using test::Text;

// How a reader opens the file: its bytes in memory, the file, or the file with its sample
// records read from it as they are asked for.
enum class EOpened { kBytes, kFile, kFileOnDemand };

// Runs each test body on a newly opened reader for all 12 combinations of byte order, security and
// way of opening. The spec is both the source of the file's bytes and the reference for expected
// answers, so a changed description can move values that the tests spell out as literals.
class NktReader : public ::testing::TestWithParam<std::tuple<bool, bool, EOpened>> {
 protected:
  // The ASSERT macros only return from SetUp itself, but googletest skips the test body after a
  // fatal failure here, so no test runs with a null or unopened reader_.
  void SetUp() override {
    spec_ = test::RealisticNktFile(Big(), Secured());
    if (Opened() == EOpened::kBytes) {
      reader_ = test::OpenBytes(test::BuildNktFile(spec_), &openResult_);
    } else {
      ASSERT_TRUE(folder_.ok());
      const std::string path = folder_.path() + "/realistic.nkt";
      ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec_)));
      // The reader is created by hand here because the on-demand setting has to be in place before
      // Open, which the in-memory helper would already have called.
      reader_ = std::make_unique<CNKTFileAccess>();
      // The argument acts as a threshold: 0 is reached by a file of any size, so samples are read
      // on demand, while UINT64_MAX keeps the plain file mode from switching over.
      reader_->SetSamplesOnDemandFrom(Opened() == EOpened::kFileOnDemand ? 0 : UINT64_MAX);
      openResult_ = reader_->Open(Utf8ToUtf16(path).c_str());
    }
    // One check covers both branches, since each leaves its result in openResult_; the member
    // starts at -99 so that a result nobody filled in does not look like success.
    ASSERT_EQ(openResult_, kFaOk);
    // Channels are described in file order but the reader numbers them by key, so the mapping is
    // worked out once the spec is final.
    order_ = test::PositionsByKey(spec_);
  }
  bool Big() const { return std::get<0>(GetParam()); }
  bool Secured() const { return std::get<1>(GetParam()); }
  EOpened Opened() const { return std::get<2>(GetParam()); }
  // The described channel behind a channel index.
  const test::NktChannelSpec& ChannelAt(int index) const {
    return spec_.channels[static_cast<size_t>(order_[static_cast<size_t>(index)])];
  }

  // Declared ahead of reader_ and so destroyed after it: a reader that still takes samples from
  // the file is gone before the folder object is.
  test::TempFolder folder_{"nkt_reader"};
  NktFileSpec spec_;
  std::unique_ptr<CNKTFileAccess> reader_;
  int32_t openResult_ = -99;
  // Maps a reader channel index to its position in spec_.channels. The two differ: reader channel
  // 3 is position 2 in the spec. Reader calls take the index, while the sample helpers take the
  // position, and mixing them up compares different channels.
  std::vector<int> order_;
};

INSTANTIATE_TEST_SUITE_P(Files, NktReader,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(),
                                            ::testing::Values(EOpened::kBytes, EOpened::kFile, EOpened::kFileOnDemand)),
                         [](const auto& info) {
                           const EOpened opened = std::get<2>(info.param);
                           // Suffixes must differ for every combination, as googletest requires
                           // unique names of letters, digits and underscores. The in-memory mode
                           // adds nothing, giving for instance HostOrderPlain next to
                           // HostOrderPlainFromFile and HostOrderPlainOnDemand.
                           return std::string(std::get<0>(info.param) ? "BigEndian" : "HostOrder") +
                                  (std::get<1>(info.param) ? "Secured" : "Plain") +
                                  (opened == EOpened::kFile           ? "FromFile"
                                   : opened == EOpened::kFileOnDemand ? "OnDemand"
                                                                      : "");
                         });

TEST_P(NktReader, DeviceInformation) {
  _SFADeviceInfo d;
  ASSERT_EQ(reader_->GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(Text(d.modelName), u"TQ20");
  EXPECT_EQ(Text(d.fileMessage), u"Line 4 boiler");
  // The same -1 is expected for plain and secured files; the difference between the two shows up
  // in the family code checked by FileHeader.
  EXPECT_EQ(d.securityValue, -1);
  EXPECT_EQ(d.signatureFlag, 1);
  EXPECT_EQ(d.dataCount, 40);
  EXPECT_EQ(d.scanIntervalMs, 500);
  EXPECT_EQ(d.daylightFlag, 1);
  EXPECT_EQ(d.timeZoneBias, -540);
  EXPECT_EQ(d.channelTagFlag, 1);
  EXPECT_EQ(d.displayKind, 6);
  EXPECT_EQ(d.textLanguage, 7);
  EXPECT_EQ(d.damageState, 0);
  // The 40 scans are numbered 0 to 39, so the trigger scan is 39 - 27 = 12, and 12 * 500 ms puts
  // its time 6 s after the first scan at 1700000000.
  EXPECT_EQ(d.triggerScan, 12);
  // Last scan at 19.500 s, 27 scans of 500 ms before it.
  EXPECT_TRUE(SameTime(d.triggerTime, Fa(1700000006, 0)));
  EXPECT_EQ(d.filePeriodSec, -1);
}

TEST_P(NktReader, FileHeader) {
  _SFAFileHeader h;
  ASSERT_EQ(reader_->GetFileHeader(&h), kFaOk);
  EXPECT_EQ(h.recordingValue, 0x1234567890ll);
  // Only one bit depends on the parameter: a secured file gives 0x12040002 and a plain one
  // 0x12010002. Byte order must not show in the result.
  EXPECT_EQ(h.familyCode, 0x12000000u | 2u | (Secured() ? 0x40000u : 0x10000u));
  const SNKTGuid rec = test::SampleGuid(9), file = test::SampleGuid(3);
  EXPECT_EQ(h.recordingId.data1, rec.data1);
  EXPECT_EQ(h.recordingId.data2, rec.data2);
  EXPECT_EQ(h.recordingId.data3, rec.data3);
  // The two data4 members have different array types, so their eight bytes are compared directly.
  EXPECT_EQ(0, std::memcmp(h.recordingId.data4, rec.data4.data(), 8));
  EXPECT_EQ(h.fileId.data1, file.data1);
  EXPECT_EQ(h.fileId.data3, file.data3);
  EXPECT_EQ(Text(h.serialNumber), u"S5N-0042-\u00E9t\u00E9");
  EXPECT_EQ(h.timeCorrected, 1);
  EXPECT_EQ(h.linkFlag, -1);
  EXPECT_EQ(h.firstLinkId, SFAGuid{});
  EXPECT_EQ(h.firstScan, 1000);
  // The scan numbers are inclusive: 1000 to 1039 are 40 scans, and the last lies 39 * 500 ms =
  // 19.5 s after the first. Elsewhere the reader counts scans from 0, so 1000 has to be subtracted
  // from stored positions.
  EXPECT_EQ(h.lastScan, 1039);
  EXPECT_TRUE(SameTime(h.firstScanTime, Fa(1700000000, 0)));
  EXPECT_TRUE(SameTime(h.lastScanTime, Fa(1700000019, 500)));
  EXPECT_EQ(h.startMode, 3);  // stored 2: auto
  EXPECT_EQ(h.stopMode, 8);   // stored 5: FPGA
  EXPECT_EQ(h.startStopSecondValue, -77);

  _SFAStartStopTimes t;
  ASSERT_EQ(reader_->GetStartStopTimes(&t), kFaOk);
  EXPECT_EQ(t.recordingId, h.recordingId);
  EXPECT_EQ(t.firstValue, 1700000000123ll);
  EXPECT_EQ(t.secondValue, -77);
}

TEST_P(NktReader, ChannelCountsCausesZoneAndConstants) {
  _SFAChannelCounts c;
  ASSERT_EQ(reader_->GetChannelCounts(&c), kFaOk);
  // The five channels split into 3, 1 and 1. Slots are not channel kinds: ChannelInformation finds
  // kinds 0, 1 and 3, yet slot 3 holds -1 here, the mark of a count that does not apply.
  const int32_t want[6] = {3, 1, 1, -1, -1, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.counts[i], want[i]) << i;

  _SFAStartStopCause cause;
  ASSERT_EQ(reader_->GetStartStopCause(&cause), kFaOk);
  EXPECT_EQ(cause.startCause, 4);  // stored 3: communication in
  EXPECT_EQ(cause.stopCause, 8);   // a stop user is named
  EXPECT_EQ(Text(cause.startUser), u"");
  EXPECT_EQ(Text(cause.stopUser), u"inspector");

  _SFATimeZone z;
  ASSERT_EQ(reader_->GetTimeZone(&z), kFaOk);
  EXPECT_EQ(z.bias, -540);
  EXPECT_EQ(z.standardMonth, 10);
  EXPECT_EQ(z.standardWeek, 5);
  EXPECT_EQ(z.standardHour, 3);
  EXPECT_EQ(z.daylightMonth, 3);
  EXPECT_EQ(z.daylightWeek, 2);
  EXPECT_EQ(z.daylightHour, 2);
  EXPECT_EQ(z.zoneValue, 0x00C0FFEEu);

  EXPECT_EQ(reader_->GetKtaFileValue(0, 0), 1);
  EXPECT_EQ(reader_->Reserved25(), 1);
  EXPECT_EQ(reader_->GetSourceKind(), 0);
  EXPECT_EQ(reader_->GetTriggerMode(), 1);
  EXPECT_EQ(reader_->GetReaderFamily(), 1);
  // A sentinel shared by the four calls below: each answers 1 and must leave the output alone, so
  // n still holds -5 at the end.
  int32_t n = -5;
  EXPECT_EQ(reader_->GetPlListACount(&n), 1);
  EXPECT_EQ(reader_->GetPlListBCount(&n), 1);
  EXPECT_EQ(reader_->GetPlListCCount(&n), 1);
  EXPECT_EQ(reader_->GetFileCommentCount(&n), 1);
  EXPECT_EQ(n, -5);
}

TEST_P(NktReader, Batch) {
  _SFABatchInfo b;
  ASSERT_EQ(reader_->GetBatchInfo(&b), kFaOk);
  EXPECT_EQ(b.present, 1);
  EXPECT_EQ(Text(b.batchName), u"BATCH-A7");
  EXPECT_EQ(b.lotNumber, 123456);
  EXPECT_EQ(b.lotDigits, 6);
  int32_t n = 0;
  ASSERT_EQ(reader_->GetBatchCommentCount(&n), kFaOk);
  EXPECT_EQ(n, 3);
  _SFABatchComment c;
  ASSERT_EQ(reader_->GetBatchComment(1, &c), kFaOk);
  EXPECT_TRUE(SameTime(c.time, Fa(1700000200, 500)));
  EXPECT_EQ(Text(c.title), u"Check");
  EXPECT_EQ(Text(c.comment), u"temperatures in range");
  // Index 3 equals the count, so it is the first one past the end; together with -1 it pins both
  // borders of the valid range.
  EXPECT_EQ(reader_->GetBatchComment(3, &c), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetBatchComment(-1, &c), kFaIndexOutOfRange);
  ASSERT_EQ(reader_->GetTextFieldCount(&n), kFaOk);
  EXPECT_EQ(n, 24);
  _SFATextField f;
  ASSERT_EQ(reader_->GetTextField(23, &f), kFaOk);
  EXPECT_EQ(Text(f.title), u"Title 23");
  EXPECT_EQ(Text(f.text), u"Value 69");
  EXPECT_EQ(reader_->GetTextField(24, &f), kFaIndexOutOfRange);
}

TEST_P(NktReader, ChannelInformation) {
  // Holds the answers that the reader derives from the stored data and that cannot be copied from
  // the spec; fields that pass through unchanged are compared with the spec itself in the loop.
  struct Want {
    int32_t kind, storage;
    const char16_t* name;
    int32_t scale;
    // Spans are the stored integers scaled by the decimal places: row 1 is -1000 * 10^-1 = -100 to
    // 1500 * 10^-1 = 150, the same range GroupChannelsWithTripLines uses for its line positions.
    double lower, upper;
    // The meaning depends on the scale. With scale 2 the pair repeats the span, 1 and 1000; with
    // scale 4 it holds exponents, -1 and 3, where 3 goes with the upper bound 10^3 and -1 with the
    // lower bound 10^-1.5; on scale 1 both are 0.
    int32_t lowerDecade, upperDecade;
    int32_t correction;
  };
  // Channel index order: (1,1), (1,2), (1,3), (2,1), (3,5).
  const Want want[] = {
      {0, 3, u"CH0001", 2, 1.0, 1000.0, 1, 1000, 0},
      {0, 2, u"CH0002", 1, -1000 * std::pow(10.0, -1), 1500 * std::pow(10.0, -1), 0, 0, 1},
      {0, 7, u"CH0003", 1, 0.0, 1.0, 0, 0, 0},
      {1, 4, u"CHA001", 4, std::pow(10.0, -1.5), 1000.0, -1, 3, 0},
      {3, 6, u"CHC005", 1, 0.0, 100000.0, 0, 0, 0},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const test::NktChannelSpec& spec = ChannelAt(i);
    _SFAChannelInfo c;
    ASSERT_EQ(reader_->GetChannelInfo(i, &c), kFaOk);
    EXPECT_EQ(c.channelKind, want[i].kind);
    EXPECT_EQ(c.storageType, want[i].storage);
    EXPECT_EQ(Text(c.name), want[i].name);
    // Each element becomes one char16_t without any decoding, so these three comparisons suit only
    // texts whose units are already valid UTF-16, such as plain ASCII. Accented text in the spec
    // would need a real conversion here.
    EXPECT_EQ(Text(c.tag), std::u16string(spec.tag.begin(), spec.tag.end()));
    EXPECT_EQ(Text(c.comment), std::u16string(spec.comment.begin(), spec.comment.end()));
    EXPECT_EQ(Text(c.unit), std::u16string(spec.unit.begin(), spec.unit.end()));
    EXPECT_EQ(c.decimalPlaces, spec.decimals);
    EXPECT_EQ(c.scaleKind, want[i].scale);
    EXPECT_DOUBLE_EQ(c.spanLower, want[i].lower);
    EXPECT_DOUBLE_EQ(c.spanUpper, want[i].upper);
    EXPECT_EQ(c.lowerExponent, want[i].lowerDecade);
    EXPECT_EQ(c.upperExponent, want[i].upperDecade);
    EXPECT_EQ(static_cast<uint32_t>(c.color), test::Colorref(spec.disp.color));
    EXPECT_EQ(c.reserved, -1);
    EXPECT_EQ(c.inputCorrection, want[i].correction);
    // Storage type 7 alone marks a two-state channel, which is index 2 in the table.
    EXPECT_EQ(c.twoState, want[i].storage == 7 ? 1 : 0);
    EXPECT_EQ(c.displayValue, spec.disp.channelByte);
  }
  _SFAChannelInfo c;
  EXPECT_EQ(reader_->GetChannelInfo(1, &c), kFaOk);
  EXPECT_EQ(Text(c.displayText1), u"LOW");
  EXPECT_EQ(Text(c.displayText2), u"HIGH");
  EXPECT_EQ(c.displayValue, 0x42);
  EXPECT_EQ(reader_->GetChannelInfo(5, &c), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetChannelInfo(-1, &c), kFaIndexOutOfRange);
}

TEST_P(NktReader, ChannelValuesOfEveryStorageType) {
  const int m = 2;  // min/max data
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const int position = order_[static_cast<size_t>(i)];
    const test::NktChannelSpec& spec = ChannelAt(i);
    // The low byte of the format is the number of bytes per value. It is 0 for the two-state
    // channel, which stores no value bytes at all.
    const uint32_t width = spec.format & 0xFF;
    // Starting at scan 3, only scans 3 to 39 exist, so a request for 50 is cut to 37 and still
    // succeeds.
    const int first = 3, count = 50;  // runs past the last scan
    // Room for all 50 requested scans at the widest value of 8 bytes. The 0xEE fill lets the check
    // after the loop notice a write past the values reported as read.
    std::vector<uint8_t> buffer(static_cast<size_t>(count) * m * 8, 0xEE);
    int32_t read = -1;
    ASSERT_EQ(reader_->ReadChannelValues(i, first, count, buffer.data(), &read), kFaOk);
    ASSERT_EQ(read, 37);
    for (int s = 0; s < read; ++s)
      for (int t = 0; t < m; ++t) {
        // Values are interleaved scan by scan, minimum and maximum side by side: the second value
        // of the third scan read has k = 2 * 2 + 1 = 5.
        const size_t k = static_cast<size_t>(s) * m + static_cast<size_t>(t);
        if (width == 0) {
          // With no value stored, the state comes from the top bit of the status word and is
          // delivered as one byte, 0 or 1.
          const uint8_t sign = (test::NktSampleStatus(position, first + s, t) & 0x8000) ? 1 : 0;
          ASSERT_EQ(buffer[k], sign) << s << " " << t;
          continue;
        }
        // Zeroed first because fewer than 8 bytes may be copied; on a little-endian host they land
        // in the low end and the rest compares as zero.
        uint64_t got = 0;
        std::memcpy(&got, buffer.data() + k * width, width);
        ASSERT_EQ(got, test::NktSampleValue(spec, position, first + s, t)) << s << " " << t;
      }
    // Nothing is written after the values read.
    const size_t used = static_cast<size_t>(read) * m * (width == 0 ? 1 : width);
    // For a 4-byte channel 37 * 2 * 4 = 296 bytes are used, so byte 296 must still hold the fill.
    // The two-state channel uses 74.
    EXPECT_EQ(buffer[used], 0xEE);
  }
  // A float channel holds the floats the recorder wrote.
  float f = 0;
  std::vector<uint8_t> one(8);
  int32_t read = 0;
  ASSERT_EQ(reader_->ReadChannelValues(3, 7, 1, one.data(), &read), kFaOk);
  // One scan fills the 8 bytes with two floats, so offset 4 is the second of the pair. The
  // expected value is asked for position 2, which is where reader channel 3 stands in the spec.
  std::memcpy(&f, one.data() + 4, 4);
  EXPECT_EQ(f, test::NktSampleFloat(2, 7, 1));
}

// A loader that fills its channels side by side reads the same scans of each channel in turn
// (its alarm kinds, status codes and values); every answer is the one a fresh reader gives for
// that read alone, whichever channels, ranges, kinds of read and buffers come before it.
TEST_P(NktReader, ChannelsReadSideBySideGiveWhatEachGivesAlone) {
  const std::vector<uint8_t> file = test::BuildNktFile(spec_);
  enum Kind { kValues, kCodes, kCodesEx, kKinds };
  // One request as plain data, so that the very same call can be made on the long-lived reader and
  // on a fresh one.
  struct Read {
    Kind kind;
    int32_t channel, first, count;
    bool buffer;
  };
  std::vector<Read> reads;
  // Scans are the outer loop, then channels, then kinds, the order in which a loader advances
  // window by window. Channels -1 and 5 are out of range on purpose, so refused reads also fall
  // between good ones. The window at 36 has only four scans left, 36 to 39.
  for (int32_t first : {0, 8, 16, 24, 36})  // the last window runs past the last scan
    for (int32_t channel = -1; channel <= 5; ++channel)
      for (Kind kind : {kKinds, kCodes, kValues}) reads.push_back({kind, channel, first, 8, true});
  // Values alone, side by side.
  for (int32_t channel = 0; channel <= 5; ++channel) reads.push_back({kValues, channel, 4, 8, true});
  // The same window again, with a missing buffer, a channel twice, the other code form, and
  // another count.
  reads.push_back({kValues, 1, 36, 8, false});
  // Requests without a buffer are placed between valid ones for the same window, so anything the
  // reader keeps from a refused call would show in the reads that follow.
  reads.push_back({kCodes, 1, 36, 8, false});
  reads.push_back({kKinds, 1, 36, 8, false});
  reads.push_back({kValues, 2, 36, 8, true});
  reads.push_back({kValues, 2, 36, 8, true});
  reads.push_back({kCodesEx, 2, 36, 8, true});
  reads.push_back({kCodesEx, 4, 36, 8, true});
  // Same channel and window as the last entry below but with 5 scans instead of 8. Both still
  // reach only scan 39, so a reader that remembers the window must treat differing counts
  // correctly.
  reads.push_back({kValues, 3, 36, 5, true});
  reads.push_back({kCodes, 0, 36, 5, true});
  reads.push_back({kValues, 3, 36, 8, true});
  // 128 bytes, as words for the codes and as bytes for the rest.
  const auto ask = [](CNKTFileAccess& reader, const Read& r, std::vector<uint16_t>& out, int32_t& read) {
    // A null pointer stays null through the cast on the next line, so one flag covers both buffer
    // types. The 64 words hold 8 scans of two values of up to 8 bytes, exactly 128 bytes; a longer
    // window needs a larger vector.
    uint16_t* words = r.buffer ? out.data() : nullptr;
    auto* buffer = reinterpret_cast<uint8_t*>(words);
    switch (r.kind) {
      case kValues: return reader.ReadChannelValues(r.channel, r.first, r.count, buffer, &read);
      case kCodes: return reader.ReadStatusCodes(r.channel, r.first, r.count, words, &read);
      case kCodesEx: return reader.ReadStatusCodesEx(r.channel, r.first, r.count, words, &read);
      case kKinds: return reader.ReadChannelStatusKinds(r.channel, r.first, r.count, buffer, &read);
    }
    // Reached only by a kind outside the enum, since every case above returns.
    return -99;
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(testing::Message() << r.kind << " " << r.channel << " " << r.first << " " << r.count << " "
                                    << r.buffer);
    // Both buffers start with the same fill and are compared whole, so the bytes a read leaves
    // untouched have to agree as well, including after a refused call. The two counts start equal
    // for the same reason.
    std::vector<uint16_t> got(64, 0xEEEE), alone(64, 0xEEEE);
    int32_t gotRead = -1, aloneRead = -1;
    const int32_t code = ask(*reader_, r, got, gotRead);
    int32_t opened = -1;
    // The reference is always opened from memory, so in the two file modes the comparison also
    // sets file reading against in-memory reading. A new one per request ensures that no earlier
    // read can influence it.
    auto fresh = test::OpenBytes(file, &opened);
    ASSERT_EQ(opened, kFaOk);
    EXPECT_EQ(code, ask(*fresh, r, alone, aloneRead));
    EXPECT_EQ(gotRead, aloneRead);
    EXPECT_EQ(got, alone);
  }
  // A reopened reader answers from the file it holds now.
  ASSERT_EQ(reader_->OpenBytes(file), kFaOk);
  std::vector<uint8_t> got(128, 0xEE);
  int32_t read = 0;
  // The last read before reopening was channel 3 from scan 36; asking for channel 0 from scan 0
  // must be served from the newly opened bytes.
  ASSERT_EQ(reader_->ReadChannelValues(0, 0, 8, got.data(), &read), kFaOk);
  EXPECT_EQ(read, 8);
}

TEST_P(NktReader, StatusCodesKindsAndScanTimes) {
  const int m = 2;
  for (int i = 0; i < 5; ++i) {
    const int position = order_[static_cast<size_t>(i)];
    // Codes come per stored value, 40 scans * 2 = 80, but kinds come once per scan, hence 40.
    std::vector<uint16_t> codes(80), codesEx(80);
    std::vector<uint8_t> kinds(40);
    int32_t read = 0, readEx = 0, readKinds = 0;
    ASSERT_EQ(reader_->ReadStatusCodes(i, 0, 40, codes.data(), &read), kFaOk);
    ASSERT_EQ(reader_->ReadStatusCodesEx(i, 0, 40, codesEx.data(), &readEx), kFaOk);
    ASSERT_EQ(reader_->ReadChannelStatusKinds(i, 0, 40, kinds.data(), &readKinds), kFaOk);
    ASSERT_EQ(read, 40);
    ASSERT_EQ(readEx, 40);
    ASSERT_EQ(readKinds, 40);
    for (int s = 0; s < 40; ++s) {
      uint16_t both = 0;
      for (int t = 0; t < m; ++t) {
        const uint16_t w = test::NktSampleStatus(position, s, t);
        // The kind of a scan merges the status words of its minimum and maximum: low bits 0x1 and
        // 0x4 give 0x5, so an alarm seen in either value is reported.
        both |= w;
        const size_t k = static_cast<size_t>(s) * m + static_cast<size_t>(t);
        ASSERT_EQ(codes[k], test::ExpectedStatusCode(w)) << i << " " << s;
        // The extended form also carries bit 0x80 of the status word, moved up to 0x100; the other
        // bits equal the plain code.
        ASSERT_EQ(codesEx[k], test::ExpectedStatusCode(w) | ((w & 0x80) << 1)) << i << " " << s;
      }
      ASSERT_EQ(kinds[static_cast<size_t>(s)], both & 0x0F) << i << " " << s;
    }
  }
  std::vector<SFATime> times(45);
  int32_t read = 0;
  ASSERT_EQ(reader_->ReadScanTimes(5, 45, times.data(), &read), kFaOk);
  // From scan 5 there are 40 - 5 = 35 scans left, so the request for 45 is shortened.
  ASSERT_EQ(read, 35);
  for (int s = 0; s < read; ++s) {
    const SNKTTime want = test::NktScanTime(spec_, 5 + s);
    EXPECT_TRUE(SameTime(times[static_cast<size_t>(s)], Fa(want.seconds, want.milliseconds))) << s;
  }
  // A literal check beside the helper-based loop: scan 5 lies 5 * 500 ms = 2.5 s after the first.
  EXPECT_TRUE(SameTime(times[0], Fa(1700000002, 500)));
}

TEST_P(NktReader, GroupsFoundByNumber) {
  int32_t n = 0;
  ASSERT_EQ(reader_->GetGroupCount(&n), kFaOk);
  EXPECT_EQ(n, 60);
  ASSERT_EQ(reader_->GetChannelsPerGroup(&n), kFaOk);
  EXPECT_EQ(n, 20);
  _SFAGroupInfo g;
  // The argument is the group number less one, not a place in the file: 0 finds group 1 and 2
  // finds group 3. A number with no group, such as 2 below, still answers kFaOk, so callers have
  // to look at present.
  ASSERT_EQ(reader_->GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(g.groupNumber, 1);
  EXPECT_EQ(g.present, 1);
  EXPECT_EQ(Text(g.name), u"Main");
  EXPECT_EQ(g.channelCount, 50);
  ASSERT_EQ(reader_->GetGroupInfo(2, &g), kFaOk);
  EXPECT_EQ(g.groupNumber, 3);
  EXPECT_EQ(Text(g.name), u"Auxiliary");
  // No group has the number 2: an empty record.
  ASSERT_EQ(reader_->GetGroupInfo(1, &g), kFaOk);
  EXPECT_EQ(g.groupNumber, 0);
  EXPECT_EQ(g.present, 0);
}

TEST_P(NktReader, GroupChannelsWithTripLines) {
  _SFAGroupChannelInfo c;
  // Group 1, place 0: channel (1,1) on a logarithmic scale of values 1 .. 1000, zone 0 .. 100.
  ASSERT_EQ(reader_->GetGroupChannel(0, 0, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, 0);
  EXPECT_EQ(c.placeFlag, 1);
  EXPECT_DOUBLE_EQ(c.spanLower, 1.0);
  EXPECT_DOUBLE_EQ(c.spanUpper, 1000.0);
  EXPECT_EQ(c.zoneLower, 0);
  EXPECT_EQ(c.zoneUpper, 100);
  EXPECT_EQ(c.logDisplay, 1);
  EXPECT_EQ(c.marks[0].shown, 1);
  EXPECT_EQ(c.marks[0].color, test::Colorref(0xAA000000u));
  // On a logarithmic scale the place within the zone becomes a share of the decades: 75 of 0 to
  // 100 is three quarters of the 3 decades from 1 to 1000, or 10^2.25, about 177.8. The second
  // line, at 25, lands on 10^0.75, about 5.6.
  EXPECT_NEAR(c.marks[0].position, std::pow(10.0, 3.0 * 0.75), 1e-9);
  EXPECT_EQ(c.marks[1].shown, 1);
  EXPECT_NEAR(c.marks[1].position, std::pow(10.0, 3.0 * 0.25), 1e-9);
  // Lines 3 and 4 are off: their default colours and places stay.
  EXPECT_EQ(c.marks[2].shown, 0);
  EXPECT_EQ(c.marks[2].color, 0x020080FFu);
  // The default places are quarters of the span measured linearly even though this scale is
  // logarithmic: 1000 - 249.75 = 750.25 and 1 + 249.75 = 250.75.
  EXPECT_DOUBLE_EQ(c.marks[2].position, 1000.0 - 999.0 / 4);
  EXPECT_EQ(c.marks[3].color, 0x02FF8000u);
  EXPECT_DOUBLE_EQ(c.marks[3].position, 1.0 + 999.0 / 4);
  EXPECT_EQ(c.channelColor, test::Colorref(0x00FF0000u));
  EXPECT_EQ(c.displayFlag, 1);
  EXPECT_EQ(c.twoValuedSetting, 0);
  EXPECT_EQ(c.displayValue, -1);
  EXPECT_EQ(c.displayFactor, 1.0);

  // Place 1: channel (1,2), linear -100 .. 150 over the zone 10 .. 90.
  ASSERT_EQ(reader_->GetGroupChannel(0, 1, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, 1);
  EXPECT_EQ(c.logDisplay, 0);
  // A linear scale maps the zone's 80 units onto the span's 250: (75 - 10) * 250 / 80 - 100 =
  // 103.125. The second line at 25 gives -53.125.
  EXPECT_DOUBLE_EQ(c.marks[0].position, (75.0 - 10) * 250 / 80 - 100);
  EXPECT_DOUBLE_EQ(c.marks[1].position, (25.0 - 10) * 250 / 80 - 100);
  EXPECT_EQ(c.twoValuedSetting, 1);
  EXPECT_EQ(c.channelColor, 0x00332211u);

  // Group 3 stands first in the file; a line at 50 of zone 0 .. 100 on 0 .. 100000.
  ASSERT_EQ(reader_->GetGroupChannel(2, 0, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, 4);
  EXPECT_EQ(c.displayFlag, 0);
  EXPECT_EQ(c.marks[0].shown, 1);
  EXPECT_DOUBLE_EQ(c.marks[0].position, 50000.0);
  EXPECT_EQ(c.marks[1].shown, 0);
  EXPECT_DOUBLE_EQ(c.marks[2].position, 95000.0);
  EXPECT_DOUBLE_EQ(c.marks[3].position, 10000.0);
  ASSERT_EQ(reader_->GetGroupChannel(2, 1, &c), kFaOk);
  EXPECT_EQ(c.channelNumber, 2);

  // A place naming no channel of the file, a place beyond those stored, a missing group.
  EXPECT_EQ(reader_->GetGroupChannel(0, 3, &c), kFaIndexOutOfRange);
  // The record is still meaningful after the refusal: both fields hold -1 rather than a usable
  // setting.
  EXPECT_EQ(c.displayValue, -1);
  EXPECT_EQ(c.twoValuedSetting, -1);
  // Places 0 to 3 are stored, so 4 is refused although GroupsFoundByNumber reports a channel count
  // of 50 for this group.
  EXPECT_EQ(reader_->GetGroupChannel(0, 4, &c), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetGroupChannel(0, 50, &c), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetGroupChannel(1, 0, &c), kFaIndexOutOfRange);
}

TEST_P(NktReader, Alarms) {
  int32_t n = 0;
  ASSERT_EQ(reader_->GetAlarmCount(&n), kFaOk);
  EXPECT_EQ(n, 3);
  _SFAAlarmInfo a;
  ASSERT_EQ(reader_->GetAlarm(0, &a), kFaOk);
  EXPECT_EQ(a.alarmIndex, 0);
  EXPECT_EQ(a.alarmValue, 0xBEEF);
  EXPECT_TRUE(SameTime(a.time, Fa(1700000002, 500)));
  EXPECT_EQ(a.channelIndex, 1);  // (1,2)
  EXPECT_EQ(a.state, 1);
  EXPECT_EQ(a.alarmBit, 2);
  EXPECT_EQ(a.alarmType, 5);
  EXPECT_EQ(a.acknowledged, -1);
  EXPECT_EQ(a.scanNumber, 5);  // the event-data position 1005 of a file starting at 1000
  ASSERT_EQ(reader_->GetAlarm(1, &a), kFaOk);
  // No channel is -1, while the alarm below that names an unknown channel gives 5, the channel
  // count. Code that uses channelIndex as a subscript has to test both ends.
  EXPECT_EQ(a.channelIndex, -1);
  EXPECT_EQ(a.state, 3);
  EXPECT_EQ(a.acknowledged, 1);
  EXPECT_EQ(a.alarmBit, 15);
  EXPECT_EQ(a.alarmType, 4);
  EXPECT_EQ(a.scanNumber, 9);
  ASSERT_EQ(reader_->GetAlarm(2, &a), kFaOk);
  EXPECT_EQ(a.channelIndex, 5);  // no such channel: the channel count
  EXPECT_EQ(a.state, 2);
  EXPECT_EQ(a.alarmBit, 8);
  EXPECT_EQ(a.alarmType, -1);
  EXPECT_EQ(reader_->GetAlarm(3, &a), kFaIndexOutOfRange);
  // A refused call must leave index 0 in the record, so only the return code tells it apart from
  // alarm 0.
  EXPECT_EQ(a.alarmIndex, 0);
  EXPECT_EQ(reader_->GetAlarm(-1, &a), kFaIndexOutOfRange);
}

TEST_P(NktReader, MessagesOfTheMarksThenTopLevel) {
  int32_t n = 0;
  ASSERT_EQ(reader_->GetMessageCount(&n), kFaOk);
  EXPECT_EQ(n, 3);
  _SFAMessageInfo m;
  ASSERT_EQ(reader_->GetMessage(0, &m), kFaOk);
  EXPECT_EQ(m.messageNumber, 1);
  EXPECT_EQ(m.entryIndex, 7);
  EXPECT_EQ(m.cause, 2);
  // The scan time follows from the scan number, 6 * 500 ms = 3.0 s, while the written time keeps
  // the moment of writing, 120 ms later.
  EXPECT_EQ(m.scanNumber, 6);
  EXPECT_TRUE(SameTime(m.scanTime, Fa(1700000003, 0)));
  EXPECT_TRUE(SameTime(m.writtenTime, Fa(1700000003, 120)));
  EXPECT_EQ(Text(m.text), u"Valve opened");
  EXPECT_EQ(Text(m.user), u"");
  EXPECT_EQ(m.groupMask, -1);
  EXPECT_EQ(m.entryValue, 0);
  EXPECT_EQ(m.storedGroupNumber, -1);
  EXPECT_EQ(m.messageValue, 0x4321);
  ASSERT_EQ(reader_->GetMessage(1, &m), kFaOk);
  EXPECT_EQ(m.cause, 8);  // written by a user, whatever the stored cause
  EXPECT_EQ(Text(m.user), u"operator");
  EXPECT_EQ(Text(m.text), u"Checked \u2713");
  // A bit mask for the group that GetMessageEx reports below as number 3: 1 << 3 = 8. A message
  // without a group has -1 in both forms.
  EXPECT_EQ(m.groupMask, 8);
  EXPECT_EQ(m.scanNumber, 16);
  EXPECT_TRUE(SameTime(m.scanTime, Fa(1700000008, 0)));
  ASSERT_EQ(reader_->GetMessage(2, &m), kFaOk);
  EXPECT_EQ(Text(m.text), u"Shift change");
  EXPECT_EQ(m.cause, 9);
  EXPECT_EQ(m.scanNumber, 35);
  EXPECT_TRUE(SameTime(m.scanTime, Fa(1700000017, 500)));
  EXPECT_EQ(reader_->GetMessage(3, &m), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetMessage(-1, &m), kFaIndexOutOfRange);

  _SFAMessageInfoEx ex;
  ASSERT_EQ(reader_->GetMessageEx(1, &ex), kFaOk);
  EXPECT_EQ(ex.groupNumber, 3);
  EXPECT_EQ(Text(ex.user), u"operator");
  ASSERT_EQ(reader_->GetMessageEx(0, &ex), kFaOk);
  EXPECT_EQ(ex.groupNumber, -1);
  ASSERT_EQ(reader_->GetMessageEx(2, &ex), kFaOk);
  EXPECT_EQ(ex.groupNumber, 1);
}

TEST_P(NktReader, ImagesAndTheirPayloads) {
  int32_t n = 0;
  ASSERT_EQ(reader_->GetImageCount(&n), kFaOk);
  EXPECT_EQ(n, 1);
  _SFAImageInfo im;
  ASSERT_EQ(reader_->GetImage(0, &im), kFaOk);
  EXPECT_TRUE(SameTime(im.imageTime, Fa(1700000003, 120)));
  EXPECT_TRUE(SameTime(im.secondTime, Fa(1700000003, 130)));
  // Two 32-bit halves, 5 in the high one and 7 in the low one, so a swap of the halves in either
  // byte order would be noticed.
  EXPECT_EQ(im.entryValue, 0x0000000500000007ll);
  EXPECT_EQ(im.groupNumber, -1);
  EXPECT_EQ(im.scanNumber, 20);
  EXPECT_EQ(Text(im.user), u"camera");
  EXPECT_EQ(im.leadingWords[0], 1);
  EXPECT_EQ(im.leadingWords[1], 9);
  EXPECT_EQ(im.cause, 8);
  EXPECT_EQ(im.middleWords[0], 11);
  EXPECT_EQ(im.middleWords[1], 0x5E);
  EXPECT_EQ(im.middleWords[2], 0x0102);
  EXPECT_EQ(static_cast<uint32_t>(im.entryInt), 0xCAFE0001u);
  // These two words are expected as raw bytes in host layout whatever the file's byte order, so
  // the expected values are copied from bytes instead of being written as numbers.
  const uint8_t b158[2] = {1, 2}, b160[2] = {3, 4};
  uint16_t w158, w160;
  std::memcpy(&w158, b158, 2);
  std::memcpy(&w160, b160, 2);
  EXPECT_EQ(im.trailingWords[0], w158);
  EXPECT_EQ(im.trailingWords[1], w160);
  EXPECT_EQ(im.trailingWords[2], 0x4321);
  EXPECT_EQ(im.firstDataPos, 18);
  EXPECT_EQ(im.secondDataPos, 22);
  EXPECT_EQ(im.firstPayloadSize, 10);
  EXPECT_EQ(im.secondPayloadSize, 3);

  std::vector<uint8_t> data(16, 0);
  ASSERT_EQ(reader_->ReadImageData(0, 10, data.data()), kFaOk);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 10), spec_.marks->images[0].payload1);
  // Asking for one byte more than the 10 stored is refused with 4 instead of being shortened,
  // unlike the scan reads. The buffer has 16 bytes, so the request itself would fit.
  EXPECT_EQ(reader_->ReadImageData(0, 11, data.data()), 4);
  ASSERT_EQ(reader_->ReadImageDataEx(0, 3, data.data()), kFaOk);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 3), spec_.marks->images[0].payload2);
  EXPECT_EQ(reader_->ReadImageData(1, 1, data.data()), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->GetImage(1, &im), kFaIndexOutOfRange);
  // The image exists, so the negative size alone decides the answer.
  EXPECT_EQ(reader_->ReadImageData(0, -1, data.data()), kFaBadArgument);
}

TEST_P(NktReader, OperationLog) {
  int32_t n = 0;
  ASSERT_EQ(reader_->GetOperationLogCount(&n), kFaOk);
  EXPECT_EQ(n, 3);
  _SFAOperationLog l;
  ASSERT_EQ(reader_->GetOperationLog(0, &l), kFaOk);
  EXPECT_EQ(l.recordKind, 1);
  EXPECT_EQ(l.entryValue, 0x0102);
  EXPECT_TRUE(SameTime(l.time, Fa(1700000001, 10)));
  EXPECT_EQ(l.entryInt, 0x11);
  EXPECT_EQ(l.operationKind, 3);
  EXPECT_EQ(l.operationCode, 0x0D0200);
  EXPECT_EQ(l.detailCount, 1);  // the user number
  EXPECT_EQ(Text(l.user), u"admin");
  EXPECT_EQ(l.DetailInt(0), 0);
  ASSERT_EQ(reader_->GetOperationLog(1, &l), kFaOk);
  EXPECT_EQ(l.operationKind, 100);
  EXPECT_EQ(l.operationCode, 0x790302);
  // The stored details keep their own order after the operation's fields; for entry 0 the same
  // detail 0 is read back as text further down.
  EXPECT_EQ(l.DetailInt(0), 0x5A);
  EXPECT_EQ(l.detailCount, 2);
  ASSERT_EQ(reader_->GetOperationLog(2, &l), kFaOk);
  EXPECT_EQ(l.operationKind, 0);
  EXPECT_EQ(l.detailCount, 3);  // a message of kind 0, not appended: number, append flag, kind
  EXPECT_EQ(Text(l.user), u"");
  EXPECT_EQ(reader_->GetOperationLog(3, &l), kFaIndexOutOfRange);
  EXPECT_EQ(l.recordKind, 0);

  char16_t detail[kFaOperationLogDetailChars];
  // The array is filled with a visible character so that a terminator in the first and last places
  // can only come from the call.
  std::fill(std::begin(detail), std::end(detail), u'x');
  EXPECT_EQ(reader_->GetOperationLogDetail(0, 0, detail), kFaOk);
  EXPECT_EQ(Text(detail), u"SNKTOpeDetailUserInfo::userNo\t0");
  EXPECT_EQ(detail[kFaOperationLogDetailChars - 1], 0);
  // Entry 0 has a single detail, yet detail 1 answers kFaOk with an empty text; only an unknown
  // entry is an error. A caller must stop at detailCount, not at a failure.
  EXPECT_EQ(reader_->GetOperationLogDetail(0, 1, detail), kFaOk);
  EXPECT_EQ(detail[0], 0);
  EXPECT_EQ(reader_->GetOperationLogDetail(3, 0, detail), kFaIndexOutOfRange);
}

TEST_P(NktReader, Signatures) {
  int32_t n = 0;
  ASSERT_EQ(reader_->GetSignatureCount(&n), kFaOk);
  EXPECT_EQ(n, 3);
  _SFASignatureInfo s;
  ASSERT_EQ(reader_->GetSignature(0, &s), kFaOk);
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.levelNamed, 1);
  EXPECT_EQ(Text(s.levelName), u"Operator");
  EXPECT_EQ(Text(s.firstText), u"operator");
  EXPECT_EQ(Text(s.secondText), u"approved after check");
  EXPECT_TRUE(SameTime(s.time, Fa(1700000500, 125)));
  // Levels 2 and 3 are named but not signed.
  ASSERT_EQ(reader_->GetSignature(1, &s), kFaOk);
  EXPECT_EQ(s.result, -1);
  EXPECT_EQ(s.levelNamed, 1);
  EXPECT_EQ(Text(s.levelName), u"Supervisor");
  ASSERT_EQ(reader_->GetSignature(2, &s), kFaOk);
  EXPECT_EQ(Text(s.levelName), u"Manager");
  // Index 3 lies beyond the count of 3 but still answers kFaOk, with levelNamed 0. Most indexed
  // calls here refuse such an index, so a loop over signatures must be bounded by the count.
  ASSERT_EQ(reader_->GetSignature(3, &s), kFaOk);
  EXPECT_EQ(s.result, -1);
  EXPECT_EQ(s.levelNamed, 0);
}

TEST_P(NktReader, ControlSummariesLoopsPatternsAndBackfill) {
  int32_t n = 0;
  ASSERT_EQ(reader_->GetCtrlAlarmSumCount(&n), kFaOk);
  EXPECT_EQ(n, 1);
  _SFACtrlAlarmSum a;
  ASSERT_EQ(reader_->GetCtrlAlarmSum(0, &a), kFaOk);
  EXPECT_EQ(a.scanNumber, 27);
  EXPECT_EQ(a.recordIndex, 0);
  // The time is not that of the scan number: scan 27 would be 13.5 s after the start, and this
  // record says 12 s. The two fields are checked as independent values.
  EXPECT_TRUE(SameTime(a.time, Fa(1700000012, 0)));
  EXPECT_EQ(a.alarmBit, 4);
  EXPECT_EQ(a.state, 3);
  EXPECT_EQ(a.controlType, 0);
  EXPECT_EQ(a.entryValue, 0x5151);
  EXPECT_EQ(reader_->GetCtrlAlarmSum(1, &a), kFaIndexOutOfRange);

  ASSERT_EQ(reader_->GetCtrlActSumCount(&n), kFaOk);
  EXPECT_EQ(n, 2);
  _SFACtrlActSum c;
  ASSERT_EQ(reader_->GetCtrlActSum(0, &c), kFaOk);
  EXPECT_EQ(c.scanNumber, 25);
  EXPECT_EQ(c.actionCode, 7);
  EXPECT_EQ(c.entryValues[0], 0x0A0B);
  EXPECT_EQ(c.entryValues[1], 0x0C0D);
  EXPECT_EQ(c.entryBytes[0], 3);
  EXPECT_EQ(c.entryBytes[1], 4);
  EXPECT_EQ(c.controlType, 25);
  ASSERT_EQ(reader_->GetCtrlActSum(1, &c), kFaOk);
  EXPECT_EQ(c.recordIndex, 1);
  // 0xFFFF must come out as 65535 and not as -1, which other fields use for a missing value.
  EXPECT_EQ(c.actionCode, 0xFFFF);
  EXPECT_EQ(c.controlType, 0);
  EXPECT_EQ(reader_->GetCtrlActSum(2, &c), kFaIndexOutOfRange);

  ASSERT_EQ(reader_->GetCtrlInfoCount(&n), kFaOk);
  EXPECT_EQ(n, 2);
  _SFACtrlInfo info;
  ASSERT_EQ(reader_->GetCtrlInfo(1, &info), kFaOk);
  EXPECT_EQ(info.number, 2);
  EXPECT_EQ(Text(info.name), u"LOOP-2");
  EXPECT_EQ(Text(info.comment), u"second loop");
  EXPECT_EQ(reader_->GetCtrlInfo(2, &info), kFaIndexOutOfRange);
  ASSERT_EQ(reader_->GetProgramPatternCount(&n), kFaOk);
  EXPECT_EQ(n, 2);
  _SFAProgPattern p;
  ASSERT_EQ(reader_->GetProgramPattern(0, &p), kFaOk);
  EXPECT_EQ(p.number, 0x1234);
  EXPECT_EQ(Text(p.name), u"PATTERN A");

  // The previous call also gave 2, so n is reset to show that the next count is really written.
  n = -9;
  ASSERT_EQ(reader_->GetBackfillCount(&n), kFaOk);
  EXPECT_EQ(n, 2);
  _SFABackfillInfo b;
  ASSERT_EQ(reader_->GetBackfillInfo(0, &b), kFaOk);
  EXPECT_EQ(b.entryBytes[0], 1);
  EXPECT_EQ(b.entryBytes[1], 2);
  EXPECT_EQ(b.entryWords[0], 300);
  EXPECT_EQ(b.entryWords[1], 400);
  EXPECT_EQ(b.entryValues[0], -5);
  // The value needs more than 32 bits; cut to 32 it would read 0.
  EXPECT_EQ(b.entryValues[1], 1ll << 40);
  EXPECT_EQ(Text(b.text), u"backfilled from card");
  // An index past the end has its own code here, not kFaIndexOutOfRange as in the calls above.
  EXPECT_EQ(reader_->GetBackfillInfo(2, &b), kFaNoBackfill);
}

TEST_P(NktReader, InputCorrectionsUnitsAndModules) {
  int32_t on = -1, setting = -1, points = -1;
  ASSERT_EQ(reader_->GetInputCorrection(1, &on, &setting, &points), kFaOk);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(setting, 2);
  EXPECT_EQ(points, 2);
  int32_t values[4] = {};
  ASSERT_EQ(reader_->GetInputCorrectionPoint(1, 1, values), kFaOk);
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[3], 8);
  // A channel without a correction entry: off, and no setting. Block results are not mapped.
  EXPECT_EQ(reader_->GetInputCorrection(0, &on, &setting, &points), kBlockBadArgument);
  // The earlier call left on at 1, so 0 proves the output is written even though the return code
  // is not kFaOk.
  EXPECT_EQ(on, 0);
  EXPECT_EQ(reader_->GetInputCorrection(9, &on, &setting, &points), kBlockIndex);

  int32_t n = 0;
  ASSERT_EQ(reader_->GetUnitCount(&n), kFaOk);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(reader_->GetModuleCount(0, &n), kFaOk);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(reader_->GetModuleCount(1, &n), kFaIndexOutOfRange);
  int32_t moduleValues[3] = {};
  char16_t texts[4][40] = {};
  ASSERT_EQ(reader_->GetModuleInfo(0, 1, moduleValues, texts), kFaOk);
  EXPECT_EQ(moduleValues[0], 1);
  EXPECT_EQ(moduleValues[1], 2);
  EXPECT_EQ(moduleValues[2], 301);
  EXPECT_EQ(Text(texts[0]), u"DI module");
  EXPECT_EQ(Text(texts[3]), u"ok");
  EXPECT_EQ(reader_->GetModuleInfo(0, 2, moduleValues, texts), kFaIndexOutOfRange);
}

TEST_P(NktReader, NullArgumentsAnswerMinusOne) {
  EXPECT_EQ(reader_->GetDeviceInfo(nullptr), kFaBadArgument);
  EXPECT_EQ(reader_->GetFileHeader(nullptr), kFaBadArgument);
  EXPECT_EQ(reader_->GetChannelInfo(0, nullptr), kFaBadArgument);
  EXPECT_EQ(reader_->GetMessage(0, nullptr), kFaBadArgument);
  EXPECT_EQ(reader_->GetMessageEx(0, nullptr), kFaBadArgument);
  EXPECT_EQ(reader_->GetAlarm(0, nullptr), kFaBadArgument);
  EXPECT_EQ(reader_->GetSignature(0, nullptr), kFaBadArgument);
  EXPECT_EQ(reader_->GetOperationLogDetail(0, 0, nullptr), kFaBadArgument);
  int32_t read = 0;
  EXPECT_EQ(reader_->ReadChannelValues(0, 0, 1, nullptr, &read), kFaBadArgument);
  EXPECT_EQ(reader_->ReadScanTimes(0, 1, nullptr, &read), kFaBadArgument);
  uint8_t b[4];
  EXPECT_EQ(reader_->ReadChannelValues(0, 0, 1, b, nullptr), kFaBadArgument);
}

TEST_P(NktReader, ScanRangesOutsideTheData) {
  std::vector<uint8_t> b(64);
  // The three refused reads below must not touch the count, so the sentinel survives them.
  int32_t read = -3;
  EXPECT_EQ(reader_->ReadChannelValues(0, 40, 1, b.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->ReadChannelValues(0, -1, 1, b.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(reader_->ReadChannelValues(5, 0, 1, b.data(), &read), kFaIndexOutOfRange);
  EXPECT_EQ(read, -3);
  // An empty range is valid as long as its first scan exists; a negative count is treated the same
  // way and reports 0 scans.
  ASSERT_EQ(reader_->ReadChannelValues(0, 39, 0, b.data(), &read), kFaOk);
  EXPECT_EQ(read, 0);
  ASSERT_EQ(reader_->ReadChannelValues(0, 39, -7, b.data(), &read), kFaOk);
  EXPECT_EQ(read, 0);
  std::vector<SFATime> t(2);
  EXPECT_EQ(reader_->ReadScanTimes(40, 1, t.data(), &read), kFaIndexOutOfRange);
  std::vector<uint16_t> codes(4);
  EXPECT_EQ(reader_->ReadStatusCodes(0, 40, 1, codes.data(), &read), kFaIndexOutOfRange);
}

}  // namespace
}  // namespace ost
