#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/ZoneTime.h"
#include "platform/TimeZone.h"
#include "search/engine/DataFileRead.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

template <size_t N>
void Put(char16_t (&field)[N], std::u16string_view text) {
  text.copy(field, N - 1);
}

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
  r->header.lastScanTime = SFATime{1000, 250, 1000};
  r->header.startMode = 2;
  r->header.stopMode = 5;
  r->header.startStopSecondValue = 77;
  r->channelCounts = {{2, -1, 0, 1, -1, -1}};
  r->channelCountsResult = kFaOk;
  r->channels.Set(
      {ChannelRecord(u"A", u"TA", u"CA"), ChannelRecord(u"B", u"TB", u"CB"), ChannelRecord(u"C", u"TC", u"CC")});
  r->messages.Set({MessageRecord(u"m0"), MessageRecord(u"m1")});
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
  EXPECT_EQ(info.GetDataCount(), 10);
  EXPECT_EQ(info.GetDamageState(), 1);
  EXPECT_EQ(info.GetSeriesTag(), 77);
  // 9 steps of 500 ms before the end time 1000.250.
  const SFATime start = info.GetStartTime();
  EXPECT_EQ(start.seconds, 995);
  EXPECT_EQ(start.numerator, 750);
  EXPECT_EQ(start.denominator, 1000);
  EXPECT_EQ(info.GetStopTime().seconds, 1000);
  const uint8_t* rec = info.GetRecord();
  const std::unique_ptr<CScriptedFileAccess> expected(FullReader());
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
  ReadWith(bare, r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.info.GetRecordSize(), 8224u);
  EXPECT_EQ(r.info.GetChannelCount(), 0);
  EXPECT_EQ(r.info.GetStartTime().seconds, 0) << "no interval: no times";

  // No tags from readers without them; 30 text fields keep 24.
  CScriptedFileAccess* reader = FullReader();
  reader->ktaValue = 0;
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
  EXPECT_EQ(std::u16string(channel.tag), u"");
  EXPECT_EQ(t.info.GetTextFieldCount(), 24);
  CString title;
  t.info.GetTextField(23, &title, nullptr);
  EXPECT_EQ(title, u"x");
}

TEST(SearchHeaderRead, AReaderWithoutAZoneGivesThePcZone) {
  for (int32_t result : {int32_t{kFaNotSupported}, int32_t{-1}, int32_t{kFaOk}}) {
    CScriptedFileAccess* reader = FullReader();
    reader->zone.bias = 12345;
    reader->zoneResult = result;
    Read r;
    ReadWith(reader, r);
    TIME_ZONE_INFORMATION pc{};
    GetTimeZoneInformation(&pc);
    _SFATimeZone file{}, stored{};
    r.info.GetTimeZoneRecord(0, &file);
    r.info.GetTimeZoneRecord(1, &stored);
    EXPECT_EQ(stored.bias, pc.Bias);
    EXPECT_EQ(file.bias, result == kFaOk ? 12345 : pc.Bias) << result;
  }
}

// A file still being written: its counts grow between the size and the entries.
class GrowingReader : public CScriptedFileAccess {
 public:
  int32_t GetMessageCount(int32_t* count) override {
    const int32_t result = CScriptedFileAccess::GetMessageCount(count);
    if (result == kFaOk) *count += 10 * askedMessages++;
    return result;
  }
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
  reader->channelCounts = full->channelCounts;
  reader->channelCountsResult = kFaOk;
  reader->channels = full->channels;
  reader->messages = full->messages;
  delete full;
  Read r;
  ReadWith(reader, r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.info.GetRecordSize(), 8224u + 2 * 144 + 3 * 480);
  EXPECT_EQ(r.info.GetMessageCount(), 2);
  EXPECT_EQ(r.info.GetChannelCount(), 3);
}

TEST(SearchHeaderRead, FailingFirstStepsLeaveTheFixedPart) {
  CScriptedFileAccess* reader = FullReader();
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
  EXPECT_FALSE(read.ReadFileInfo(&info)) << "no reader";
  EXPECT_FALSE(read.OpenFile(u"/nonexistent/file.tsd"));
}

}  // namespace
}  // namespace ost
