/*
 * Checks how CGDataFileRead turns what a file's reader reports into the one flat record that
 * CGFileInfo holds. Most tests script a reader, pass it through ReadWith, which attaches it, reads
 * and closes, and then query the CGFileInfo, which stays usable after the close. The last tests
 * build real files in a temporary folder and open them, either through OpenFileAccess and
 * AttachReader or through the class's own OpenFile. The record is a fixed part followed by room
 * for messages and channels, so its size tells how many entries were planned for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "foundation/ZoneTime.h"
#include "platform/TextCodec.h"
#include "platform/TimeZone.h"
#include "search/engine/DataFileRead.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

// Fills a fixed-size text field of a record; the array's length is deduced, so a field cannot be
// given the wrong size.
template <size_t N>
void Put(char16_t (&field)[N], std::u16string_view text) {
  // copy() takes at most N - 1 characters and writes no terminator. The last element stays 0
  // because the records are cleared beforehand; longer text is cut.
  text.copy(field, N - 1);
}

// Clearing comes first: it provides the terminators that Put relies on and zeroes the fields not
// set here.
_SFAChannelInfo ChannelRecord(const char16_t* name, const char16_t* tag, const char16_t* comment) {
  _SFAChannelInfo c;
  ClearRecord(c);
  Put(c.name, name);
  Put(c.tag, tag);
  Put(c.comment, comment);
  return c;
}

_SFAMessageInfoEx MessageRecord(const char16_t* text) {
  _SFAMessageInfoEx m;
  ClearRecord(m);
  Put(m.text, text);
  return m;
}

// A reader with everything the search reads.
CScriptedFileAccess* FullReader() {
  // The caller gets a raw pointer. A reader that goes to AttachReader is not deleted by the tests;
  // one used just as a source of values has to be deleted by its user.
  auto* r = new CScriptedFileAccess();
  Put(r->device.modelName, u"NK100");
  r->device.scanIntervalMs = 500;
  r->device.damageState = 1;
  r->header.recordingValue = 0x1122334455667788;
  r->header.familyCode = 0x01000002;
  r->header.recordingId.data1 = 0xAAAA;
  r->header.fileId.data1 = 0xBBBB;
  Put(r->header.serialNumber, u"SER1");
  r->header.linkFlag = 1;
  r->header.firstLinkId.data1 = 1;
  r->header.secondLinkId.data1 = 2;
  r->header.firstScan = 10;
  r->header.lastScan = 19;
  // Seconds plus a fraction, numerator over denominator: 1000 + 250 / 1000 = 1000.25 s, the time
  // of scan 19.
  r->header.lastScanTime = SFATime{1000, 250, 1000};
  r->header.startMode = 2;
  r->header.stopMode = 5;
  r->header.startStopSecondValue = 77;
  // The counts above 0 add up to 2 + 1 = 3, matching the three channel records set below. The -1
  // entries must not be subtracted.
  r->channelCounts = {{2, -1, 0, 1, -1, -1}};
  r->channelCountsResult = kFaOk;
  r->channels.Set(
      {ChannelRecord(u"A", u"TA", u"CA"), ChannelRecord(u"B", u"TB", u"CB"), ChannelRecord(u"C", u"TC", u"CC")});
  r->messages.Set({MessageRecord(u"m0"), MessageRecord(u"m1")});
  // With 0 here the tags are left out of the record, as a later test shows.
  r->ktaValue = 1;
  r->batch.present = 1;
  Put(r->batch.batchName, u"Lot");
  r->batch.lotNumber = 12;
  r->batch.lotDigits = 4;
  r->batchResult = kFaOk;
  r->readerFamily = kFaFamilyFenLogger;
  return r;
}

struct Read {
  CGFileInfo info;
  bool ok = false;
};

// Runs the whole sequence on a reader and gives it up: after CloseFile the tests look at out, not
// at the reader. A test that needs the reader afterwards has to make these calls itself.
void ReadWith(CScriptedFileAccess* reader, Read& out) {
  CGDataFileRead read;
  read.AttachReader(reader);
  out.ok = read.ReadFileInfo(&out.info);
  read.CloseFile();
}

TEST(SearchHeaderRead, CopiesTheHeaderAndDerivesTheStartFromTheEnd) {
  Read r;
  ReadWith(FullReader(), r);
  ASSERT_TRUE(r.ok);
  CGFileInfo& info = r.info;
  // A fixed 8224, 144 for each of the two messages and 480 for each of the three channels: 8224 +
  // 288 + 1440 = 9952.
  EXPECT_EQ(info.GetRecordSize(), 8224u + 2 * 144 + 3 * 480);
  CString text;
  info.GetDeviceType(&text);
  EXPECT_EQ(text, u"NK100");
  info.GetSerialNo(&text);
  EXPECT_EQ(text, u"SER1");
  EXPECT_EQ(info.GetOrderKey(), 0x1122334455667788u);
  EXPECT_EQ(info.GetFileKind(), 0x01000002);
  EXPECT_EQ(info.GetContinuation(), 1);
  EXPECT_EQ(info.GetFirstDataNo(), 10);
  EXPECT_EQ(info.GetLastDataNo(), 19);
  // Both ends count: 19 - 10 + 1 = 10.
  EXPECT_EQ(info.GetDataCount(), 10);
  EXPECT_EQ(info.GetDamageState(), 1);
  EXPECT_EQ(info.GetSeriesTag(), 77);
  // 9 steps of 500 ms before the end time 1000.250.
  const SFATime start = info.GetStartTime();
  // 1000.250 s less 9 * 0.5 s = 995.750 s. The whole seconds have to be borrowed from, as 250 ms
  // is less than the 500 ms left over after 4 s.
  EXPECT_EQ(start.seconds, 995);
  EXPECT_EQ(start.numerator, 750);
  EXPECT_EQ(start.denominator, 1000);
  EXPECT_EQ(info.GetStopTime().seconds, 1000);
  const uint8_t* rec = info.GetRecord();
  // The first reader has been given up by now, so a second one with the same values supplies the
  // expected bytes.
  const std::unique_ptr<CScriptedFileAccess> expected(FullReader());
  // Compared as 16 raw bytes, because the record stores the identifier in place; the same value
  // must appear a second time at the copy's offset.
  EXPECT_EQ(std::memcmp(rec + found_record::kRecordingStart, &expected->header.recordingId, 16), 0);
  EXPECT_EQ(std::memcmp(rec + found_record::kRecordingStartCopy, rec + found_record::kRecordingStart, 16), 0);
  EXPECT_EQ(rec[found_record::kLoggerFamily], 1);
  EXPECT_EQ(rec[found_record::kFenLoggerFamily], 1);
  int used = 0, lot = 0, digits = 0;
  CString name;
  info.GetBatchInfo(&used, nullptr, &name, &lot, &digits);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(name, u"Lot");
  EXPECT_EQ(lot, 12);
  EXPECT_EQ(digits, 4);
  EXPECT_EQ(info.GetMessageCount(), 2);
  info.GetMessage(1, &text);
  EXPECT_EQ(text, u"m1");
  ASSERT_EQ(info.GetChannelCount(), 3) << "counts of -1 add nothing";
  // Index 2 is the channel that the count in the fourth position adds, so the numbering runs on
  // across the kinds of channel.
  SFoundChannel channel{};
  info.GetChannel(2, &channel);
  EXPECT_EQ(std::u16string(channel.name), u"C");
  EXPECT_EQ(std::u16string(channel.tag), u"TC");
  EXPECT_EQ(std::u16string(channel.comment), u"CC");
}

TEST(SearchHeaderRead, PartsTheReaderLacks) {
  // Nothing but a header: exactly the fixed part, no channels, no messages.
  auto* bare = new CScriptedFileAccess();
  Read r;
  // The reader scripts no counts, no messages and no interval. The read still succeeds, since a
  // missing part leaves its place empty.
  ReadWith(bare, r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.info.GetRecordSize(), 8224u);
  EXPECT_EQ(r.info.GetChannelCount(), 0);
  EXPECT_EQ(r.info.GetStartTime().seconds, 0) << "no interval: no times";

  // No tags from readers without them; 30 text fields keep 24.
  CScriptedFileAccess* reader = FullReader();
  reader->ktaValue = 0;
  // Six more than the record keeps. The titles run a, b, c and so on, so the last one kept, index
  // 23, is 'a' + 23 = x.
  std::vector<_SFATextField> fields(30);
  for (size_t i = 0; i < fields.size(); ++i) {
    ClearRecord(fields[i]);
    Put(fields[i].title, std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
  }
  reader->textFields.Set(fields);
  Read t;
  ReadWith(reader, t);
  SFoundChannel channel{};
  t.info.GetChannel(0, &channel);
  // The channel records do carry the tag TA; it is the reader's ktaValue of 0 that keeps it out.
  EXPECT_EQ(std::u16string(channel.tag), u"");
  EXPECT_EQ(t.info.GetTextFieldCount(), 24);
  CString title;
  t.info.GetTextField(23, &title, nullptr);
  EXPECT_EQ(title, u"x");
}

TEST(SearchHeaderRead, AReaderWithoutAZoneGivesThePcZone) {
  for (int32_t result : {int32_t{kFaNotSupported}, int32_t{-1}, int32_t{kFaOk}}) {
    CScriptedFileAccess* reader = FullReader();
    // The bias is set even where the call reports a failure, so a value taken over in spite of the
    // result would show.
    reader->zone.bias = 12345;
    reader->zoneResult = result;
    Read r;
    ReadWith(reader, r);
    TIME_ZONE_INFORMATION pc{};
    GetTimeZoneInformation(&pc);
    _SFATimeZone file{}, stored{};
    // Slot 0 holds the file's zone and falls back to the PC's when the reader's result is not
    // kFaOk; slot 1 holds the PC's in all three cases.
    r.info.GetTimeZoneRecord(0, &file);
    r.info.GetTimeZoneRecord(1, &stored);
    EXPECT_EQ(stored.bias, pc.Bias);
    EXPECT_EQ(file.bias, result == kFaOk ? 12345 : pc.Bias) << result;
  }
}

// A file still being written: its counts grow between the size and the entries.
class GrowingReader : public CScriptedFileAccess {
 public:
  // The first answer is the true count, since 10 * 0 is added; the second is 10 higher, the third
  // 20 higher. For the two messages that makes 2, 12, 22. A failed query is passed on unchanged
  // and does not advance the counter.
  int32_t GetMessageCount(int32_t* count) override {
    const int32_t result = CScriptedFileAccess::GetMessageCount(count);
    if (result == kFaOk) *count += 10 * askedMessages++;
    return result;
  }
  // Growth goes into the first kind alone, so a total of 3 channels becomes 13, then 23.
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override {
    const int32_t result = CScriptedFileAccess::GetChannelCounts(counts);
    if (result == kFaOk) counts->counts[0] += 10 * askedChannels++;
    return result;
  }
  int askedMessages = 0;
  int askedChannels = 0;
};

TEST(SearchHeaderRead, CountsThatGrowNeverPassTheRecord) {
  auto* reader = new GrowingReader();
  CScriptedFileAccess* full = FullReader();
  // The scripted parts are copied one by one because FullReader makes a plain CScriptedFileAccess,
  // not this subclass. That source is not attached anywhere, hence the delete.
  reader->channelCounts = full->channelCounts;
  reader->channelCountsResult = kFaOk;
  reader->channels = full->channels;
  reader->messages = full->messages;
  delete full;
  Read r;
  ReadWith(reader, r);
  ASSERT_TRUE(r.ok);
  // The size follows the first answers, two messages and three channels. Entries from a later,
  // larger count would be written past the end, so the counts in the record have to stay at 2 and
  // 3 as well.
  EXPECT_EQ(r.info.GetRecordSize(), 8224u + 2 * 144 + 3 * 480);
  EXPECT_EQ(r.info.GetMessageCount(), 2);
  EXPECT_EQ(r.info.GetChannelCount(), 3);
}

TEST(SearchHeaderRead, FailingFirstStepsLeaveTheFixedPart) {
  CScriptedFileAccess* reader = FullReader();
  // Both counts fail although the channels and messages themselves are still scripted. The read
  // succeeds all the same, with no room planned for either.
  reader->channelCountsResult = kFaReadFailure;
  reader->messages.countResult = kFaReadFailure;
  Read r;
  ReadWith(reader, r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.info.GetRecordSize(), 8224u);
  EXPECT_EQ(r.info.GetChannelCount(), 0);
  EXPECT_EQ(r.info.GetMessageCount(), 0);

  CGDataFileRead read;
  CGFileInfo info;
  // Without AttachReader or a successful OpenFile there is nothing to read from, which is reported
  // as false.
  EXPECT_FALSE(read.ReadFileInfo(&info)) << "no reader";
  EXPECT_FALSE(read.OpenFile(u"/nonexistent/file.tsd"));
}

// A reader that counts the queries of samples, status, alarms and lists: the search asks none.
class CCountingReader final : public CScriptedFileAccess {
 public:
  // One counter for all the queries overridden below; each adds 1 and then answers as the base
  // class does, so a caller notices no difference.
  int bulk = 0;
  int32_t ReadChannelValues(int32_t c, int32_t f, int32_t n, uint8_t* b, int32_t* r) override {
    ++bulk;
    return CScriptedFileAccess::ReadChannelValues(c, f, n, b, r);
  }
  int32_t ReadChannelStatusKinds(int32_t c, int32_t f, int32_t n, uint8_t* b, int32_t* r) override {
    ++bulk;
    return CScriptedFileAccess::ReadChannelStatusKinds(c, f, n, b, r);
  }
  int32_t ReadStatusCodes(int32_t c, int32_t f, int32_t n, uint16_t* b, int32_t* r) override {
    ++bulk;
    return CScriptedFileAccess::ReadStatusCodes(c, f, n, b, r);
  }
  int32_t ReadStatusCodesEx(int32_t c, int32_t f, int32_t n, uint16_t* b, int32_t* r) override {
    ++bulk;
    return CScriptedFileAccess::ReadStatusCodesEx(c, f, n, b, r);
  }
  int32_t ReadScanTimes(int32_t f, int32_t n, SFATime* t, int32_t* r) override {
    ++bulk;
    return CScriptedFileAccess::ReadScanTimes(f, n, t, r);
  }
  int32_t GetAlarmCount(int32_t* n) override {
    ++bulk;
    return CScriptedFileAccess::GetAlarmCount(n);
  }
  int32_t GetAlarm(int32_t i, _SFAAlarmInfo* a) override {
    ++bulk;
    return CScriptedFileAccess::GetAlarm(i, a);
  }
  int32_t GetPlListACount(int32_t* n) override {
    ++bulk;
    return CScriptedFileAccess::GetPlListACount(n);
  }
  int32_t GetPlListBCount(int32_t* n) override {
    ++bulk;
    return CScriptedFileAccess::GetPlListBCount(n);
  }
  int32_t GetPlListCCount(int32_t* n) override {
    ++bulk;
    return CScriptedFileAccess::GetPlListCCount(n);
  }
  int32_t GetOperationLogCount(int32_t* n) override {
    ++bulk;
    return CScriptedFileAccess::GetOperationLogCount(n);
  }
};

TEST(SearchHeaderRead, AsksNoSampleAlarmOrList) {
  auto* reader = new CCountingReader();
  CScriptedFileAccess* full = FullReader();
  reader->device = full->device;
  reader->header = full->header;
  reader->channelCounts = full->channelCounts;
  reader->channelCountsResult = kFaOk;
  reader->channels = full->channels;
  reader->messages = full->messages;
  delete full;
  // Points into the reader, so it may be used just as long as the reader lives: the count is
  // checked before CloseFile. ReadWith would close too early for this.
  const int* bulk = &reader->bulk;
  CGDataFileRead read;
  read.AttachReader(reader);
  CGFileInfo info;
  ASSERT_TRUE(read.ReadFileInfo(&info));
  EXPECT_EQ(*bulk, 0);
  read.CloseFile();
}

// On built files of every kind, the record read through the information open is byte for byte
// the record read through the whole file's reader.
TEST(SearchHeaderRead, TheInformationOpenGivesTheWholeReadersRecord) {
  using namespace ost::test;
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"kt", BuildKtLegacyFile(SampleKtLegacy(2, 1))},
      {"pl", BuildKtDataImage(SampleKtImage(' ', 1, 16)).bytes},
      {"ktp", BuildKtpFile(SampleKtpDataFile('0', 1)).bytes},
      {"kta", BuildKtaImage(SampleKtaImage(false)).bytes},
      {"kta-long", BuildKtaImage(WithKtaSamples(SampleKtaImage(false), 60000)).bytes},
      {"kta-secured", BuildKtaSecuredFile(SampleKtaSecured(true)).bytes},
      {"nkt", BuildNktFile(RealisticNktFile(true, false))},
      {"nkt-secured", BuildNktFile(RealisticNktFile(false, true))},
      {"nkt-long", BuildNktFile(LargeNktFile(1 << 20))},
      {"nl", BuildNlFile(RealisticNlFile(true))},
      {"zy", BuildZyFile(SampleZyFile(), true)},
      {"fenlog", BuildFenLogFile(SampleFenLogFixture(11)).bytes},
      {"fenplus", BuildFenPlusFile(SampleFenPlusFixture()).bytes},
  };
  TempFolder folder("infoopen");
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    // The names have no extension, so both ways of opening must recognise the format without one.
    const std::string narrow = folder.path() + "/" + name;
    ASSERT_TRUE(WriteFile(narrow.c_str(), bytes));
    const std::u16string path = Utf8ToUtf16(narrow);

    CGDataFileRead whole;
    CGFileInfo wholeInfo;
    // This side uses the reader for the whole file; the other side below leaves the choice of
    // reader to OpenFile.
    IFileAccess* opened = OpenFileAccess(path.c_str());
    ASSERT_NE(opened, nullptr);
    whole.AttachReader(opened);
    ASSERT_TRUE(whole.ReadFileInfo(&wholeInfo));
    whole.CloseFile();

    CGDataFileRead info;
    CGFileInfo infoInfo;
    ASSERT_TRUE(info.OpenFile(path.c_str()));
    ASSERT_TRUE(info.ReadFileInfo(&infoInfo));
    info.CloseFile();

    // Must stop the test when the sizes differ, because the comparison after it reads that many
    // bytes from both records.
    ASSERT_EQ(wholeInfo.GetRecordSize(), infoInfo.GetRecordSize());
    EXPECT_EQ(std::memcmp(wholeInfo.GetRecord(), infoInfo.GetRecord(), wholeInfo.GetRecordSize()), 0);
    // Two records that are equally empty would compare equal, so the file must also have yielded
    // channels.
    EXPECT_GT(infoInfo.GetChannelCount(), 0);
  }
}

// An older KT file and a KT-P file whose header's last data number lies below the first (0
// after 501): the count is the reader's number of held scans, as the preview shows it, and the
// start lies that many intervals before the end.
TEST(SearchHeaderRead, KtFilesWhoseNumbersRunBackwardsCountTheirHeldScans) {
  using namespace ost::test;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    // The number of scans the built file holds, which the reader has to report as its dataCount.
    int held;
  } files[] = {
      {"old.kds", BuildKtLegacyFile(SampleKtLegacy(2, 1)), 6},
      {"ktp.KBE", BuildKtpFile(SampleKtpDataFile('0', 1)).bytes, 8},
  };
  TempFolder folder("ktcount");
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string narrow = folder.path() + "/" + f.name;
    ASSERT_TRUE(WriteFile(narrow.c_str(), f.bytes));
    const std::u16string path = Utf8ToUtf16(narrow);
    IFileAccess* reader = OpenFileAccess(path.c_str());
    ASSERT_NE(reader, nullptr);
    // The reader is asked directly first, to establish the case: numbers that run backwards
    // together with a known number of held scans. After AttachReader it is left to read.
    _SFADeviceInfo device;
    ClearRecord(device);
    ASSERT_EQ(reader->GetDeviceInfo(&device), kFaOk);
    _SFAFileHeader header;
    ClearRecord(header);
    ASSERT_EQ(reader->GetFileHeader(&header), kFaOk);
    // With 501 as the first number and 0 as the last, last - first + 1 would give -500, which is
    // why the count cannot come from the numbers here.
    EXPECT_LT(header.lastScan, header.firstScan);
    EXPECT_EQ(device.dataCount, f.held);
    CGDataFileRead read;
    read.AttachReader(reader);
    CGFileInfo info;
    ASSERT_TRUE(read.ReadFileInfo(&info));
    read.CloseFile();
    EXPECT_EQ(info.GetDataCount(), f.held);
    const SFATime stop = info.GetStopTime();
    const SFATime start = info.GetStartTime();
    // Widening to 64 bits before the multiplication by 1000 prevents overflow, and max(..., 1)
    // prevents a division by zero for a time without a denominator. With the times of the scripted
    // reader, 1000.250 and 995.750, this gives 5000 + 250 - 750 = 4500 ms.
    const int64_t ms = (stop.seconds - start.seconds) * 1000 +
                       (int64_t(stop.numerator) * 1000 / std::max(stop.denominator, 1)) -
                       (int64_t(start.numerator) * 1000 / std::max(start.denominator, 1));
    // There is one interval fewer than scans: 5 for the 6 held scans of the first file, 7 for the
    // 8 of the second.
    EXPECT_EQ(ms, int64_t(device.scanIntervalMs) * (f.held - 1));
  }
}

}  // namespace
}  // namespace ost
