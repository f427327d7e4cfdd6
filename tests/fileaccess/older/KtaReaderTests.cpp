// The two KTA readers behind their common interface, and the quick header read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <tuple>

#include "fileaccess/older/lib/KTADVFileAccess.h"
#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "fileaccess/older/lib/KTAFile.h"
#include "foundation/ByteOrder.h"
#include "tests/fileaccess/older/KtaTestFiles.h"
#include "tests/support/KtaImageBuilder.h"

namespace ost {
namespace {

// A pair of files made from one image plan and opened by the two readers, so that a difference in
// their answers comes from the reader or the secured wrapping and not from the data. The folder is
// declared before the readers, so it is built before they open their files and destroyed after
// they are gone.
struct Readers {
  test::KtaTempFolder folder;
  std::unique_ptr<CKTADVFileAccessIF> plain, secured;

  // The secured plan brings an image of its own, so the shared one is copied over it before
  // building. The opens are checked with EXPECT because the fatal ASSERT macros cannot be used in
  // a constructor; after a failed open the pointers are still set, and the failure is recorded.
  explicit Readers(bool big, uint32_t key = 0) {
    test::KtaImagePlan image = test::SampleKtaImage(big);
    test::KtaSecuredPlan plan = test::SampleKtaSecured(big, key);
    plan.image = image;
    plain = std::make_unique<CKTADVFileAccess>();
    secured = std::make_unique<CKTADVSecFileAccess>();
    EXPECT_EQ(plain->Open(folder.Write("plain.kta", test::BuildKtaImage(image).bytes).c_str()), 0);
    EXPECT_EQ(secured->Open(folder.Write("secured.kta", test::BuildKtaSecuredFile(plan).bytes).c_str()), 0);
  }
};

// The parameter is the byte order the test files are built in, true for big-endian.
class KtaReaderOrders : public ::testing::TestWithParam<bool> {};

// Runs the same expectations through the common interface for both readers. Where the two rightly
// differ (start time, kind flags, the fourth device value and the text field count), the
// expectation is chosen by the secured flag; whatever is not chosen that way is a promise both
// must keep.
TEST_P(KtaReaderOrders, BothReadersGiveTheImagesValues) {
  Readers r(GetParam(), 0x0BADCAFE);
  const test::KtaImagePlan plan = test::SampleKtaImage(GetParam());
  for (CKTADVFileAccessIF* reader : {r.plain.get(), r.secured.get()}) {
    const bool secured = reader == r.secured.get();
    SCOPED_TRACE(secured ? "secured" : "plain");

    SKtaFileHeaderInfo h;
    ASSERT_EQ(reader->GetFileHeader(&h), 0);
    EXPECT_STREQ(h.headerText, "SERIAL-0042");
    EXPECT_EQ(h.firstSample, 100);
    EXPECT_EQ(h.lastSample, 109);
    EXPECT_EQ(h.lastTime, (SKtaTime{1700000018, 500}));
    // The plain reader computes the start from the samples, the secured one takes the stamp.
    EXPECT_EQ(h.startTime, (secured ? SKtaTime{1699999995, 250} : SKtaTime{1700000000, 500}));
    // The flags are put together from separate parts: one bit for the file kind, a low bit, and a
    // top byte that depends on the model. The plain file gives 0x0C010001 and the secured one
    // 0x0C040001.
    EXPECT_EQ(h.fileKindFlags, (secured ? 0x40000u : 0x10000u) | 1u | 0x0C000000u);
    EXPECT_EQ(h.valueA, 123456u);
    EXPECT_EQ(h.valueD, 1u);
    EXPECT_EQ(h.valueG, 2);
    EXPECT_EQ(h.valueH, 5);
    // The raw bytes are loaded little-endian in both parameter runs, so they do not follow the
    // byte order of the file.
    EXPECT_EQ(LoadLE32(h.value24), 0x11223344u);

    SKtaDeviceInfo d;
    ASSERT_EQ(reader->GetDeviceInfo(&d), 0);
    EXPECT_STREQ(d.modelName, "RZ1000");
    EXPECT_EQ(d.valueB, 1);
    // The value is read here as a signed number, since it can lie below zero.
    EXPECT_EQ(static_cast<int32_t>(d.valueC), -540);
    EXPECT_EQ(d.fourthValue, secured ? 5 : 1);
    EXPECT_EQ(d.valueF, 3);
    EXPECT_STREQ(d.deviceText, "Line 4 furnace recorder");
    EXPECT_EQ(d.languageCode, 1);
    EXPECT_EQ(d.damaged, 0);

    SKtaChannelCounts counts;
    ASSERT_EQ(reader->GetChannelCounts(&counts), 0);
    EXPECT_EQ(counts.total, 4);
    EXPECT_EQ(counts.measured, 2);
    EXPECT_EQ(counts.computed, 1);
    EXPECT_EQ(counts.external, 1);
    SKtaGroupCounts groups;
    ASSERT_EQ(reader->GetGroupCounts(&groups), 0);
    EXPECT_EQ(groups.groups, 3);
    EXPECT_EQ(groups.placesPerGroup, 16);

    SKtaStartStopInfo ss;
    ASSERT_EQ(reader->GetStartStopInfo(&ss), 0);
    EXPECT_EQ(ss.startCause, 1);
    EXPECT_EQ(ss.stopCause, 4);
    EXPECT_STREQ(ss.startUser, "alice");
    EXPECT_EQ(ss.batchFlag, 1);
    EXPECT_EQ(ss.constantOne, 1);
    SKtaBatchInfo batch;
    ASSERT_EQ(reader->GetBatchInfo(&batch), 0);
    EXPECT_STREQ(batch.batchName, "BATCH-2023-11");
    EXPECT_EQ(batch.lotNumber, 4711u);
    EXPECT_EQ(batch.batchValue, 6);

    // The count is not the limit for asking. The plain reader counts the 2 fields of the
    // text-fields section, yet still answers index 7 below, because fields beyond the section are
    // taken from the batch record. Index 8 is past both and gives 1.
    EXPECT_EQ(reader->GetTextFieldCount(), secured ? 8 : 2);
    SKtaTextField field;
    ASSERT_EQ(reader->GetTextField(1, &field), 0);
    EXPECT_STREQ(field.title, "Shift");
    EXPECT_STREQ(field.text, "Night");
    ASSERT_EQ(reader->GetTextField(7, &field), 0);
    EXPECT_STREQ(field.title, "Title7");
    EXPECT_EQ(reader->GetTextField(8, &field), 1);
    EXPECT_EQ(reader->GetBatchCommentCount(), 3);
    SKtaBatchComment comment;
    ASSERT_EQ(reader->GetBatchComment(2, &comment), 0);
    EXPECT_EQ(comment.time, (SKtaTime{1700000002, 200}));
    EXPECT_STREQ(comment.title, "Comment2");
    EXPECT_STREQ(comment.text, "Comment text 2");
    EXPECT_EQ(reader->GetBatchComment(3, &comment), 1);

    SKtaSampleInfo info;
    ASSERT_EQ(reader->GetSampleInfo(&info), 0);
    // These values hang together through the 2000 ms interval. The first sample lies at
    // 1700000000.500; offset 4 adds 8 s and gives the reference time 1700000008.500; offset 9 adds
    // 18 s and gives the header's last time 1700000018.500. The ten samples are numbers 100 to
    // 109.
    EXPECT_EQ(info.referenceOffset, 4);
    EXPECT_EQ(info.referenceTime, (SKtaTime{1700000008, 500}));
    EXPECT_EQ(info.intervalMs, 2000);
    EXPECT_EQ(info.samples, 10u);
    EXPECT_EQ(info.entries, 4);
    EXPECT_EQ(info.alarms, 5);
    EXPECT_EQ(info.constantFour, 4);

    int32_t messages = 0;
    ASSERT_EQ(reader->GetMessageCount(&messages), 0);
    EXPECT_EQ(messages, 3);
    SKtaMessage m;
    ASSERT_EQ(reader->GetMessage(0, &m), 0);
    EXPECT_EQ(m.groupMask, -1);  // every group
    EXPECT_EQ(m.relativeSample, 1);
    // The two times have different sources: the computed one is the first sample's time plus one
    // interval for relative sample 1, the stored one is the stamp written with the message. They
    // need not agree, here by 490 ms.
    EXPECT_EQ(m.computedTime, (SKtaTime{1700000002, 500}));
    EXPECT_EQ(m.storedTime, (SKtaTime{1700000002, 10}));
    ASSERT_EQ(reader->GetMessageEx(1, &m), 0);
    EXPECT_EQ(m.groupMask, 0x5);  // one group missing
    EXPECT_STREQ(m.user, "jsmith");
    EXPECT_EQ(m.valueC, 9);
    ASSERT_EQ(reader->GetMessage(2, &m), 0);
    // A length of exactly 32 shows that the text is ended by a terminator after its 32nd
    // character.
    EXPECT_EQ(std::strlen(m.text), 32u);
    // Just past the last item it matters that the call fails; the code itself is left open here.
    EXPECT_NE(reader->GetMessage(3, &m), 0);

    SKtaGroupInfo g;
    ASSERT_EQ(reader->GetGroupInfo(0, &g), 0);
    EXPECT_EQ(g.groupValue, 11);
    EXPECT_EQ(g.placesUsed, 4);
    EXPECT_STREQ(g.name, "FURNACE");
    // An unused group is not an error: the call succeeds and gives an empty name and no places, so
    // callers have to look at inUse and not at the returned code.
    ASSERT_EQ(reader->GetGroupInfo(1, &g), 0);
    EXPECT_EQ(g.inUse, 0);
    EXPECT_EQ(g.placesUsed, 0);
    EXPECT_STREQ(g.name, "");

    SKtaGroupChannel place;
    ASSERT_EQ(reader->GetGroupChannel(0, 0, &place), 0);
    EXPECT_EQ(place.channelIndex, 0);
    EXPECT_EQ(place.present, 1);
    EXPECT_DOUBLE_EQ(place.lower, -20.0);
    EXPECT_DOUBLE_EQ(place.upper, 120.0);
    EXPECT_EQ(place.lowestRaw, -2000);
    EXPECT_EQ(place.markOn[0], 1);
    // The mark is stored as a position on a scale of 14000 steps and turned into a value of the
    // channel: 8000 * 1400 / 14000 is 800, less 200 is 600, and with one decimal 60.0. The same
    // point follows from the limits, since -20 + 140 * 8000 / 14000 is 60.
    EXPECT_DOUBLE_EQ(place.markValue[0], 0.1 * (8000.0 * 1400.0 / 14000.0 - 200.0));
    EXPECT_EQ(place.markOn[1], 0);
    EXPECT_EQ(place.color, 0xFF8040u);
    EXPECT_EQ(place.flagK, 1);
    // An empty place answers with channel index -1 and succeeds, while a place number at or past
    // placesPerGroup, 16, is refused with 1. Place numbers are not channel indices: place 4 shows
    // channel 3.
    ASSERT_EQ(reader->GetGroupChannel(0, 2, &place), 0);
    EXPECT_EQ(place.channelIndex, -1);
    ASSERT_EQ(reader->GetGroupChannel(0, 4, &place), 0);
    EXPECT_EQ(place.channelIndex, 3);
    EXPECT_EQ(reader->GetGroupChannel(0, 16, &place), 1);

    SKtaChannelInfo c;
    ASSERT_EQ(reader->GetChannelInfo(3, &c), 0);
    EXPECT_STREQ(c.name, "CH205");
    EXPECT_EQ(c.numberKind, 2);
    EXPECT_EQ(c.flag800, 1);
    ASSERT_EQ(reader->GetChannelInfo(1, &c), 0);
    EXPECT_EQ(c.valueKind, 1);
    EXPECT_EQ(c.scaleKind, 3);
    EXPECT_EQ(c.logarithmic, 1);
    EXPECT_DOUBLE_EQ(c.upper, 100000.0);
    // For this logarithmic channel the integer limits are decade exponents: 5 stands for the upper
    // limit 10^5. With a logarithmic-scale section they are something else, as
    // PlainLogarithmicScaleRecords shows.
    EXPECT_EQ(c.lowerInt, 1);
    EXPECT_EQ(c.upperInt, 5);
    ASSERT_EQ(reader->GetChannelInfo(2, &c), 0);
    EXPECT_EQ(c.valueKind, 3);
    EXPECT_EQ(c.numberKind, 1);
    // The text is split in two because a hexadecimal escape takes in every hex digit that follows
    // it: written in one piece, the A would become part of the escape and not a letter of its own.
    EXPECT_STREQ(c.unit,
                 "\xB5"
                 "A");
    ASSERT_EQ(reader->GetChannelInfo(0, &c), 0);
    EXPECT_STREQ(c.tag, "TEMP-A");
    EXPECT_EQ(c.decimals, 1);
    EXPECT_EQ(c.valueI, 5);
    EXPECT_EQ(c.valueJ, 6);
    EXPECT_EQ(c.scaleKind, 1);
    // There are four channels, so index 4 is the first one past the end.
    EXPECT_NE(reader->GetChannelInfo(4, &c), 0);

    uint8_t values[20];
    int64_t seconds[10];
    int32_t ms[10];
    // The last argument chooses the times. With true they are the stored stamps, here
    // 1700000018.045 for sample 9; with false they are computed from the interval, which would
    // give 1700000018.500 for that sample.
    ASSERT_EQ(reader->ReadChannelValues(0, 9, 0, 1, values, seconds, ms, true), 0);
    // Values are handed out as little-endian 16-bit words for files of either byte order, so the
    // same load works in both runs.
    EXPECT_EQ(int16_t(LoadLE16(values)), 600);
    EXPECT_EQ(seconds[0], 1700000018);
    EXPECT_EQ(ms[0], 45);
    // First sample plus count must stay within the ten samples: 9 + 1 just fits, 9 + 2 is refused
    // with 1 and not shortened.
    EXPECT_EQ(reader->ReadChannelValues(0, 9, 0, 2, values, seconds, ms, true), 1);
    ASSERT_EQ(reader->ReadChannelValues(3, 0, 0, 10, values, seconds, ms, false), 0);
    EXPECT_EQ(LoadLE16(values + 2), 0x7FFF);
    EXPECT_EQ(seconds[0], 1700000000);  // the computed time of the first sample
    EXPECT_EQ(ms[0], 500);

    uint8_t status[10];
    ASSERT_EQ(reader->ReadAlarmStatus(0, 0, 10, status), 0);
    EXPECT_EQ(status[0], 1);
    // The same bound holds for the alarm status: 5 + 6 reaches past sample 10.
    EXPECT_EQ(reader->ReadAlarmStatus(0, 5, 6, status), 1);

    SKtaAlarm alarm;
    ASSERT_EQ(reader->GetAlarm(2, &alarm), 0);
    // An alarm can lack a channel, shown as index -1, so the index has to be tested before it is
    // used to look up a channel.
    EXPECT_EQ(alarm.channelIndex, -1);
    EXPECT_EQ(alarm.relativeSample, 6);
    EXPECT_EQ(alarm.type, 8);
    ASSERT_EQ(reader->GetAlarm(3, &alarm), 0);
    EXPECT_EQ(alarm.channelIndex, 3);
    EXPECT_EQ(alarm.levelBits, 8);

    int32_t flag = 0;
    ASSERT_EQ(reader->HasChannelAltNames(&flag), 0);
    EXPECT_EQ(flag, 1);
    char name[17];
    ASSERT_EQ(reader->GetChannelAltName(2, name), 0);
    EXPECT_STREQ(name, "Math one");
    // The file has alternative names, yet this channel's is refused; a set flag from
    // HasChannelAltNames does not promise a name for every channel.
    EXPECT_NE(reader->GetChannelAltName(3, name), 0);
    ASSERT_EQ(reader->HasChannelComments(&flag), 0);
    char text[33];
    ASSERT_EQ(reader->GetChannelComment(0, text), 0);
    EXPECT_STREQ(text, "Furnace zone temperature");
    std::vector<uint8_t> free;
    ASSERT_EQ(reader->GetFreeText(&free), 0);
    EXPECT_EQ(free.size(), 20u);
    uint32_t extra = 0;
    ASSERT_EQ(reader->GetExtraValue(1, &extra), 0);
    EXPECT_EQ(extra, 0x22u);  // top byte cleared
    int64_t extraSample = 0;
    ASSERT_EQ(reader->GetExtraSampleNumber(&extraSample), 0);
    EXPECT_EQ(extraSample, 77);
  }
}

// Compares a little-endian pair with a big-endian pair, each reader against its own kind. The
// big-endian secured file also has a key where the other has none, so the records must come out
// free of both byte order and key.
TEST_P(KtaReaderOrders, BothByteOrdersGiveIdenticalRecords) {
  Readers little(false), big(true, 0x55);
  // The pointer to member picks the same reader from both pairs, which keeps plain from being
  // compared with secured; their start times, for one, differ by design.
  for (auto pick : {&Readers::plain, &Readers::secured}) {
    CKTADVFileAccessIF& a = *(little.*pick);
    CKTADVFileAccessIF& b = *(big.*pick);
    SKtaChannelInfo ca, cb;
    std::memset(&ca, 0, sizeof ca);  // padding compares equal too
    std::memset(&cb, 0, sizeof cb);
    for (int32_t i = 0; i < 4; ++i) {
      ASSERT_EQ(a.GetChannelInfo(i, &ca), 0);
      ASSERT_EQ(b.GetChannelInfo(i, &cb), 0);
      EXPECT_EQ(std::memcmp(&ca, &cb, sizeof ca), 0) << i;
      // The buffers are zeroed so that bytes a read does not reach compare equal. Null time arrays
      // are allowed and ask for the values alone.
      uint8_t va[40] = {}, vb[40] = {};
      ASSERT_EQ(a.ReadChannelValues(i, 0, 0, 10, va, nullptr, nullptr, false), 0);
      ASSERT_EQ(b.ReadChannelValues(i, 0, 0, 10, vb, nullptr, nullptr, false), 0);
      EXPECT_EQ(std::memcmp(va, vb, sizeof va), 0) << i;
    }
    SKtaMessage ma, mb;
    std::memset(static_cast<void*>(&ma), 0, sizeof ma);  // padding compares equal too
    std::memset(static_cast<void*>(&mb), 0, sizeof mb);
    ASSERT_EQ(a.GetMessage(1, &ma), 0);
    ASSERT_EQ(b.GetMessage(1, &mb), 0);
    EXPECT_EQ(std::memcmp(&ma, &mb, sizeof ma), 0);
    SKtaGroupChannel ga, gb;
    std::memset(&ga, 0, sizeof ga);  // padding compares equal too
    std::memset(&gb, 0, sizeof gb);
    // Place 3 shows the logarithmic channel 1, so the comparison also covers limits and marks
    // computed through powers of ten.
    ASSERT_EQ(a.GetGroupChannel(0, 3, &ga), 0);
    ASSERT_EQ(b.GetGroupChannel(0, 3, &gb), 0);
    EXPECT_EQ(std::memcmp(&ga, &gb, sizeof ga), 0);
    SKtaFileHeaderInfo ha, hb;
    std::memset(static_cast<void*>(&ha), 0, sizeof ha);  // padding compares equal too
    std::memset(static_cast<void*>(&hb), 0, sizeof hb);
    ASSERT_EQ(a.GetFileHeader(&ha), 0);
    ASSERT_EQ(b.GetFileHeader(&hb), 0);
    EXPECT_EQ(std::memcmp(&ha, &hb, sizeof ha), 0);
  }
  SKtaLogEntry la, lb;
  std::memset(static_cast<void*>(&la), 0, sizeof la);  // padding compares equal too
  std::memset(static_cast<void*>(&lb), 0, sizeof lb);
  // The operation log is a matter of the secured reader alone, the plain one answers it with 2,
  // hence no loop over both kinds.
  ASSERT_EQ(little.secured->GetOperationLog(0, &la), 0);
  ASSERT_EQ(big.secured->GetOperationLog(0, &lb), 0);
  EXPECT_EQ(la.detail, lb.detail);
  EXPECT_EQ(la.time, lb.time);
}

// Bool() supplies false and true; the name function makes the runs appear as LittleEndian and
// BigEndian in place of plain numbers.
INSTANTIATE_TEST_SUITE_P(ByteOrder, KtaReaderOrders, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

TEST(KtaReaders, SecurityOperationsOfThePlainReaderAreNotSupported) {
  Readers r(false);
  // A value no count could have, so that the check after the call shows the refused query left the
  // output as it was.
  int32_t count = -5;
  EXPECT_EQ(r.plain->GetUserCount(&count), 2);
  EXPECT_EQ(count, -5);
  uint32_t value = 77;
  // The exception among these queries: it reports success but writes nothing, so a caller has to
  // set the value before asking.
  EXPECT_EQ(r.plain->GetHeaderBlockValue(&value), 0);
  EXPECT_EQ(value, 77u);
  EXPECT_EQ(r.plain->BeginEdit(), 2);
  EXPECT_EQ(r.plain->ClearUserPermission(0), 2);
  EXPECT_EQ(r.plain->GetSignatureCount(&count), 2);
  EXPECT_EQ(r.plain->GetOperationLogCount(&count), 2);
  // Being the secured reader is not enough for these two: they are refused with 2 there as well,
  // and the null output pointer is accepted.
  EXPECT_EQ(r.secured->GetCrossRealm(0, nullptr), 2);
  EXPECT_EQ(r.secured->IsCrossRealmOn(&count), 2);
  // Both readers have a file open at this point. The plain one accepts a second Open, the secured
  // one answers 6.
  EXPECT_EQ(r.plain->Open(r.folder.WidePath("plain.kta").c_str()), 0);
  EXPECT_EQ(r.secured->Open(r.folder.WidePath("secured.kta").c_str()), 6);
}

TEST(KtaReaders, SecuredReaderAnswersItsBlocks) {
  Readers r(true, 0xABCDEF);
  CKTADVFileAccessIF& s = *r.secured;
  uint32_t value = 0;
  ASSERT_EQ(s.GetHeaderBlockValue(&value), 0);
  EXPECT_EQ(value, 1u);
  int32_t count = 0;
  ASSERT_EQ(s.GetUserCount(&count), 0);
  EXPECT_EQ(count, 2);
  SKtaUser user;
  ASSERT_EQ(s.GetUser(0, &user), 0);
  EXPECT_STREQ(user.name, "admin");
  EXPECT_EQ(user.b, 1);
  // An index past the end is refused with a code that belongs to the kind of item: 14 for users,
  // 15 for log entries and their details, 17 for signatures and 19 for password servers.
  EXPECT_EQ(s.GetUser(2, &user), 14);
  // Changes to users are accepted only between BeginEdit and the end of the edit; outside it they
  // give 11, the code an unopened secured reader gives as well.
  EXPECT_EQ(s.ClearUserLock(0), 11);  // not editing
  EXPECT_EQ(s.ClearUserPermission(0), 11);
  ASSERT_EQ(s.GetOperationLogCount(&count), 0);
  EXPECT_EQ(count, 2);
  SKtaLogEntry entry;
  EXPECT_EQ(s.GetOperationLog(2, &entry), 15);
  SKtaLogDetail detail;
  ASSERT_EQ(s.GetOperationLogDetail(0, 0, &detail), 0);
  EXPECT_EQ(detail.value4, 5);
  EXPECT_EQ(s.GetOperationLogDetail(0, 2, &detail), 15);
  // Entry 1 exists, since the count is 2, but has no details, so even detail 0 is past its end.
  EXPECT_EQ(s.GetOperationLogDetail(1, 0, &detail), 15);
  ASSERT_EQ(s.GetSignatureCount(&count), 0);
  EXPECT_EQ(count, 3);
  SKtaSignature signature;
  EXPECT_EQ(s.GetSignature(3, &signature), 17);
  ASSERT_EQ(s.GetSignature(0, &signature), 0);
  EXPECT_EQ(signature.result, -1);
  int32_t flag = 0;
  ASSERT_EQ(s.IsUserCheckOn(&flag), 0);
  EXPECT_EQ(flag, 1);
  std::string first, second, login;
  ASSERT_EQ(s.GetLoginServerTexts(&first, &second), 0);
  EXPECT_EQ(first, "auth.example");
  EXPECT_EQ(second, "backup.example");
  ASSERT_EQ(s.GetLoginText(&login), 0);
  EXPECT_EQ(login, "Please sign in");
  SKtaPasswordServer server;
  EXPECT_EQ(s.GetPasswordServer(2, &server), 19);
  SKtaSettingsIdentity identity;
  ASSERT_EQ(s.GetSettingsIdentity(&identity), 0);
  EXPECT_EQ(identity.configId, 7u);
  EXPECT_STREQ(identity.name, "settings-name");
  int32_t size = 0;
  ASSERT_EQ(s.GetConfigSize(&size), 0);
  EXPECT_EQ(size, 130);
  std::vector<uint8_t> config(200);
  // Goes in as the number of bytes wanted and comes back as the number delivered. Asking for 10 of
  // the 130 bytes is a valid partial read.
  int32_t asked = 10;
  ASSERT_EQ(s.GetConfigData(&asked, config.data()), 0);
  EXPECT_EQ(asked, 10);
  EXPECT_EQ(std::memcmp(config.data(), "QOMB\r\n", 6), 0);

  CKTADVSecFileAccess closed;
  // A secured reader that never opened a file refuses with 11, a plain one with 1. The two counts
  // here are returned directly and not through a pointer, so their 1 cannot be told from a real
  // count of one; callers have to know that the file is open.
  EXPECT_EQ(closed.GetUserCount(&count), 11);
  EXPECT_EQ(closed.GetTextFieldCount(), 1);
  EXPECT_EQ(closed.GetBatchCommentCount(), 1);
  CKTADVFileAccess none;
  EXPECT_EQ(none.GetTextFieldCount(), 1);
  EXPECT_EQ(none.GetBatchCommentCount(), 1);
  SKtaChannelCounts counts;
  EXPECT_EQ(none.GetChannelCounts(&counts), 1);
}

// A part the file does not have is reported with 3, which sets it apart from an index past the end
// of a part that is there (14, 15, 17) and from an operation the reader does not support (2).
TEST(KtaReaders, MissingBlocksAndSectionsGiveThree) {
  test::KtaSecuredPlan plan = test::SampleKtaSecured(false);
  // The file is built with these two blocks alone, so queries answered from other blocks find
  // nothing.
  plan.order = {kKtaLoginBlockId, kKtaDataBlockId};
  plan.image.optional.resize(1);  // free text only
  test::KtaTempFolder folder;
  CKTADVSecFileAccess reader;
  ASSERT_EQ(reader.Open(folder.Write("f.kta", test::BuildKtaSecuredFile(plan).bytes).c_str()), 0);
  int32_t count = 0, flag = 7;
  EXPECT_EQ(reader.GetSignatureCount(&count), 3);
  EXPECT_EQ(reader.IsLoginServerOn(&count), 3);
  EXPECT_EQ(reader.HasChannelAltNames(&flag), 3);
  // The flag is cleared even though the query returned 3, so a caller that ignores the code still
  // reads "no names".
  EXPECT_EQ(flag, 0);
  char name[17];
  EXPECT_EQ(reader.GetChannelAltName(0, name), 3);
  uint32_t value;
  EXPECT_EQ(reader.GetExtraValue(0, &value), 3);
  EXPECT_EQ(reader.GetHeaderBlockValue(&value), 3);
  SKtaSettingsIdentity identity;
  EXPECT_EQ(reader.GetSettingsIdentity(&identity), 3);
}

TEST(KtaReaders, ModelCharactersAndTextFieldCounts) {
  test::KtaTempFolder folder;
  test::KtaSecuredPlan plan = test::SampleKtaSecured(false);
  plan.image.modelCode = 0x10051;  // "Q"
  // A section with five fields, fewer than the eight of the batch record, in place of the sample's
  // own.
  plan.image.optional[3] =
      test::TextFieldsSection(false, {24, 32}, std::vector<std::vector<std::string>>(5, {"T", "X"}));
  CKTADVSecFileAccess s;
  ASSERT_EQ(s.Open(folder.Write("q.kta", test::BuildKtaSecuredFile(plan).bytes).c_str()), 0);
  SKtaDeviceInfo d;
  ASSERT_EQ(s.GetDeviceInfo(&d), 0);
  // The two readers name models by rules of their own: for this same code the plain reader says
  // "HB1000" at the end of the test.
  EXPECT_STREQ(d.modelName, "Unknown");
  SKtaFileHeaderInfo h;
  ASSERT_EQ(s.GetFileHeader(&h), 0);
  EXPECT_EQ(h.fileKindFlags >> 24, 0x0Fu);
  // The secured reader never counts below 8: the sample's 2 and the 5 fields here both give 8,
  // while the 12 fields below give 12. Indices 0 to 4 come from the section and 5 to 7 from the
  // batch record, which is why field 5 has the title "Title5".
  EXPECT_EQ(s.GetTextFieldCount(), 8);
  SKtaTextField field;
  ASSERT_EQ(s.GetTextField(4, &field), 0);
  EXPECT_STREQ(field.title, "T");
  ASSERT_EQ(s.GetTextField(5, &field), 0);
  EXPECT_STREQ(field.title, "Title5");

  plan.image.optional[3] =
      test::TextFieldsSection(false, {24, 32}, std::vector<std::vector<std::string>>(12, {"T", "X"}));
  CKTADVSecFileAccess twelve;
  ASSERT_EQ(twelve.Open(folder.Write("t.kta", test::BuildKtaSecuredFile(plan).bytes).c_str()), 0);
  EXPECT_EQ(twelve.GetTextFieldCount(), 12);
  ASSERT_EQ(twelve.GetTextField(11, &field), 0);
  EXPECT_STREQ(field.text, "X");

  CKTADVFileAccess plain;
  ASSERT_EQ(plain.Open(folder.Write("p.kta", test::BuildKtaImage(plan.image).bytes).c_str()), 0);
  ASSERT_EQ(plain.GetDeviceInfo(&d), 0);
  EXPECT_STREQ(d.modelName, "HB1000");
}

// The plain reader names the model from the header it read as it opened: the same name as the
// file's own GetModelName, for known and unknown model codes, in either byte order, opened whole
// or for its header only.
TEST(KtaReaders, PlainModelNameAsTheFileGivesIt) {
  test::KtaTempFolder folder;
  for (const bool big : {false, true})
    for (const uint32_t model : {0x10031u, 0x200022u, 0x00031u, 0x10051u, 0u, 0xFFFFFFFFu}) {
      // The file is written under one name again and again; this works because the CKTAFile of a
      // round is gone before the next round writes.
      test::KtaImagePlan plan = test::SampleKtaImage(big);
      plan.modelCode = model;
      const std::vector<uint8_t> bytes = test::BuildKtaImage(plan).bytes;
      CKTAFile file;
      ASSERT_EQ(file.Open(folder.Write("m.kta", bytes).c_str(), false), kKtaFileOk);
      char expected[9];
      file.GetModelName(expected);
      for (const bool headerOnly : {false, true}) {
        CKTADVFileAccess plain;
        // Whether the samples are left out must not matter, as the name comes from the header that
        // both ways of opening read.
        ASSERT_EQ(headerOnly ? plain.OpenHeaderBytes(bytes) : plain.OpenBytes(bytes), 0) << model;
        SKtaDeviceInfo d;
        ASSERT_EQ(plain.GetDeviceInfo(&d), 0);
        EXPECT_STREQ(d.modelName, expected) << std::hex << model << " " << big << headerOnly;
      }
    }
}

TEST(KtaReaders, PlainLogarithmicScaleRecords) {
  test::KtaImagePlan plan = test::SampleKtaImage(false);
  // The limits are given as hundredths and a power of ten: 150 with -2 is 1.5 * 10^-2 = 0.015, and
  // 300 with 3 is 3.0 * 10^3 = 3000. The number after the first chooses the kind of scale.
  plan.optional.push_back(test::LogScaleSection(false, {{2, 1, 150, 300, -2, 3}}));
  test::KtaTempFolder folder;
  CKTADVFileAccess reader;
  ASSERT_EQ(reader.Open(folder.Write("log.kta", test::BuildKtaImage(plan).bytes).c_str()), 0);
  SKtaChannelInfo c;
  ASSERT_EQ(reader.GetChannelInfo(1, &c), 0);
  EXPECT_EQ(c.scaleKind, 4);
  EXPECT_DOUBLE_EQ(c.lower, 1.5 * std::pow(10.0, -2));
  EXPECT_DOUBLE_EQ(c.upper, 3.0 * std::pow(10.0, 3));
  // With such a record the integer limits are the limits themselves without their fraction, 0 for
  // 0.015 and 3000, and no longer decade exponents.
  EXPECT_EQ(c.lowerInt, 0);
  EXPECT_EQ(c.upperInt, 3000);
  SKtaGroupChannel place;
  ASSERT_EQ(reader.GetGroupChannel(0, 3, &place), 0);
  EXPECT_DOUBLE_EQ(place.lower, c.lower);
  // Mark 3 at raw 2000 of 0..4000: halfway between the two decade positions.
  const double h = std::log10(1.5) - 2, g = std::log10(3.0) + 3;
  EXPECT_EQ(place.markOn[3], 1);
  EXPECT_NEAR(place.markValue[3], std::pow(10.0, h + (g - h) * 0.5), 1e-9);

  plan.optional.back() = test::LogScaleSection(false, {{2, 2, 150, 300, -2, 3}});
  CKTADVFileAccess kind2;
  ASSERT_EQ(kind2.Open(folder.Write("log2.kta", test::BuildKtaImage(plan).bytes).c_str()), 0);
  ASSERT_EQ(kind2.GetChannelInfo(1, &c), 0);
  EXPECT_EQ(c.scaleKind, 5);
  // A kind other than 1 and 2 makes the reader pass over the record: the scale falls back to kind
  // 3 with the channel's own limits 10 and 100000, and the mark halfway is 10^(1 + 4 * 0.5) =
  // 1000.
  plan.optional.back() = test::LogScaleSection(false, {{2, 7, 150, 300, -2, 3}});
  CKTADVFileAccess other;
  ASSERT_EQ(other.Open(folder.Write("log7.kta", test::BuildKtaImage(plan).bytes).c_str()), 0);
  ASSERT_EQ(other.GetChannelInfo(1, &c), 0);
  EXPECT_EQ(c.scaleKind, 3);
  ASSERT_EQ(other.GetGroupChannel(0, 3, &place), 0);
  EXPECT_DOUBLE_EQ(place.lower, 10.0);
  EXPECT_DOUBLE_EQ(place.markValue[3], std::pow(10.0, 1 + (5 - 1) * 0.5));
}

TEST(KtaReaders, QuickHeaderReadOfBothKinds) {
  test::KtaTempFolder folder;
  SKtaFileHeaderInfo h;
  ASSERT_EQ(ReadKtaFileHeader(folder.Write("p.kta", test::BuildKtaImage(test::SampleKtaImage(true)).bytes).c_str(), &h),
            0);
  // The mask keeps the two kind bits, so the check also fails if both were set at once.
  EXPECT_EQ(h.fileKindFlags & 0x50000u, 0x10000u);
  ASSERT_EQ(ReadKtaFileHeader(
                folder.Write("s.kta", test::BuildKtaSecuredFile(test::SampleKtaSecured(true, 3)).bytes).c_str(), &h),
            0);
  EXPECT_EQ(h.fileKindFlags & 0x50000u, 0x40000u);
  EXPECT_STREQ(h.headerText, "SERIAL-0042");
  // The name was never written in this folder, so the open itself fails, with a code other than
  // that of a file that is there but not usable.
  EXPECT_EQ(ReadKtaFileHeader(folder.WidePath("none.kta").c_str(), &h), 7);
  // One byte short of the 24 lead bytes that are needed to tell the kind.
  EXPECT_EQ(ReadKtaFileHeader(folder.Write("short.kta", std::vector<uint8_t>(23, 0)).c_str(), &h), 2);
  std::vector<uint8_t> other = test::BuildKtaImage(test::SampleKtaImage(false)).bytes;
  // The kind is the low 24 bits of this word, here 3, which is neither plain (1) nor secured (2).
  // Setting the first byte to 1 afterwards makes it plain again although the top byte stays 3, so
  // the last check gets past the kind and fails on the header size.
  StoreLE32(&other[8], 0x03000003);
  EXPECT_EQ(ReadKtaFileHeader(folder.Write("other.kta", other).c_str(), &h), 2);
  other[8] = 1;
  other[20] = 0;  // the header size: a bad structure
  EXPECT_EQ(ReadKtaFileHeader(folder.Write("bad.kta", other).c_str(), &h), 2);
}

// The values of the records that have padding, field by field (their padding bytes are no part
// of their value and may differ between two copies of the same record).
template <size_t N>
std::string_view Field(const char (&f)[N]) {
  // The view covers the whole array, including what follows the terminator, so stray bytes left
  // behind a text count as a difference. It points into the record, which has to outlive the tuple
  // made from it.
  return {f, N};
}
// Having an overload of Fields is what makes SameRecord compare a record by its members. A member
// added to such a record has to be added to its tuple too, or differences in it go unnoticed.
auto Fields(const SKtaStartStopInfo& s) {
  return std::tuple(s.startCause, s.stopCause, Field(s.startUser), Field(s.stopUser), s.batchFlag, s.constantOne);
}
auto Fields(const SKtaBatchInfo& b) { return std::tuple(Field(b.batchName), b.lotNumber, b.batchValue); }
auto Fields(const SKtaFileHeaderInfo& h) {
  return std::tuple(Field(h.headerText), h.firstSample, h.lastSample, h.startTime, h.lastTime, h.fileKindFlags,
                    h.valueD, h.valueG, h.valueH, std::string_view(reinterpret_cast<const char*>(h.value24), 16),
                    h.valueA);
}
auto Fields(const SKtaDeviceInfo& d) {
  return std::tuple(Field(d.modelName), d.valueA, d.valueB, d.valueC, d.fourthValue, d.valueF, d.valueG, d.valueH,
                    Field(d.deviceText), d.languageCode, d.damaged);
}
// Two records alike: field by field where a record has padding, else byte for byte.
template <class T>
bool SameRecord(const T& a, const T& b) {
  // Decided for each type as it is compiled. A record type with padding but no Fields overload
  // would fall through to memcmp and could fail on bytes that carry no value.
  if constexpr (requires { Fields(a); })
    return Fields(a) == Fields(b);
  else
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The plain reader copies the batch record's values out of the bytes where they lie: each query
// answers, to the byte, what the record decoded whole gives through the common fill steps, for
// texts that end early, fill their fields with no terminator or are empty, with and without the
// batch function (comment times as stamps or as stored words) and a text-fields section.
TEST(KtaPlainReader, BatchQueriesEqualTheDecodedBatchRecord) {
  struct Case {
    const char* what;
    bool big, sectioned;
    int fill;  // -2 as built, -1 random bytes, else every byte of the record's body
    bool batchFunction;
    std::vector<uint32_t> widths = {};  // of a text-fields section replacing the sample's
  };
  // The full-length texts fill their 24 and 40 byte columns with no room for a terminator, the
  // empty title tests the other end. Three rows differ from the sample's two, so the count below
  // shows which section is in use.
  const std::vector<std::vector<std::string>> long3 = {
      {std::string(24, 'T'), std::string(40, 'x')}, {"", "short"}, {"t", std::string(40, 'y')}};
  const Case cases[] = {
      {"sample", false, true, -2, false},
      {"sample big-endian", true, true, -2, false},
      {"random", false, false, -1, true},
      {"random, no batch function", true, false, -1, false},
      {"random with section", false, true, -1, true},
      {"no terminators", false, false, 'A', true},
      {"all zero", true, false, 0, false},
      {"all 0xFF", false, true, 0xFF, true},
      {"section fields wider than taken", false, true, -2, false, {24, 40}},
      {"section fields of one width", true, true, -2, false, {12}},
      {"section fields of no width", false, true, -2, false, {}},
  };
  // A fixed seed gives the same bytes in every run, so a failing case can be repeated.
  std::mt19937 random(77);
  for (const Case& c : cases) {
    test::KtaImagePlan plan = test::SampleKtaImage(c.big);
    plan.optionalPresent = c.sectioned;
    // The case's name decides here: those beginning with "section" get their text-fields section
    // replaced, while "random with section" keeps the sample's. Renaming a case can therefore
    // change what it tests.
    const bool replaced = c.sectioned && std::string(c.what).starts_with("section");
    if (replaced)
      for (test::KtaOptionalPlan& o : plan.optional)
        if (o.id == kKtaTextFieldsId) o = test::TextFieldsSection(c.big, c.widths, long3);
    test::KtaBuiltImage built = test::BuildKtaImage(plan);
    std::vector<uint8_t>& bytes = built.bytes;
    if (c.fill != -2) {
      // The first 8 bytes and the last 2 of the record stay out of the fill; the checksum is made
      // anew once the body is final.
      for (size_t i = built.batch + 8; i < built.batch + kKtaBatchRecordSize - 2; ++i)
        bytes[i] = static_cast<uint8_t>(c.fill == -1 ? random() : unsigned(c.fill));
      // Both bytes of the flag get the same value, so it reads as set or clear in either byte
      // order. This comes after the fill, which would overwrite it, and before the checksum, which
      // covers it.
      bytes[built.batch + 64] = bytes[built.batch + 65] = c.batchFunction ? 1 : 0;
      test::FixKtaCrc(bytes, built.batch, kKtaBatchRecordSize);
    }
    CKTAFile file;
    ASSERT_EQ(file.OpenBytes(bytes, true), kKtaFileOk) << c.what;
    ASSERT_EQ(file.GetTextFieldCount(), !c.sectioned ? 0 : replaced ? 3 : 2) << c.what;
    KtaBatchRecord batch;
    ASSERT_EQ(file.GetBatchRecord(&batch), kKtaFileOk);
    CKTADVFileAccess reader;
    ASSERT_EQ(reader.OpenHeaderBytes(bytes), kKtaOk) << c.what;
    const auto same = [&](const auto& got, const auto& want, const char* what, int index) {
      EXPECT_TRUE(SameRecord(got, want)) << c.what << ": " << what << " " << index;
    };
    SKtaStartStopInfo startStop, startStopWant;
    // Filled with a pattern so that a member the query fails to write shows up as a difference.
    std::memset(&startStop, 0x5A, sizeof startStop);
    ASSERT_EQ(reader.GetStartStopInfo(&startStop), kKtaOk);
    KtaFillStartStop(batch, &startStopWant);
    same(startStop, startStopWant, "start and stop", 0);
    int32_t batchFlag = -7;
    ASSERT_EQ(reader.GetBatchFlag(&batchFlag), kKtaOk);
    EXPECT_EQ(batchFlag, startStop.batchFlag) << c.what;
    SKtaBatchInfo info, infoWant;
    ASSERT_EQ(reader.GetBatchInfo(&info), kKtaOk);
    KtaFillBatchInfo(batch, &infoWant);
    same(info, infoWant, "batch", 0);
    // Runs one index past the batch record's fields to reach the refused case. A field of the
    // section wins over the record's field of the same index; with the sample's section, 0 and 1
    // come from the section and the rest from the record.
    for (int k = 0; k <= kKtaBatchTextFields; ++k) {
      KtaTextField field;
      const bool inSection = file.GetTextField(k, &field) == kKtaFileOk;
      const bool exists = inSection || k < kKtaBatchTextFields;
      if (!inSection && exists) field = batch.textFields[size_t(k)];
      SKtaTextField got, want;
      SKtaTextFieldRecord gotRecord, wantRecord;
      std::memset(&got, 0x5A, sizeof got);
      std::memset(&gotRecord, 0x5A, sizeof gotRecord);
      // The expected records begin with the same pattern. For an index that does not exist they
      // are not filled, so the comparison then proves that the refused query wrote nothing.
      want = got;
      wantRecord = gotRecord;
      ASSERT_EQ(reader.GetTextField(k, &got), exists ? kKtaOk : kKtaNoItem) << c.what << " " << k;
      ASSERT_EQ(reader.GetTextFieldRecord(k, &gotRecord), exists ? kKtaOk : kKtaNoItem) << c.what << " " << k;
      if (exists) {
        KtaFillTextField(field, &want);
        KtaFillTextFieldRecord(field, &wantRecord);
      }
      same(got, want, "text field", k);
      same(gotRecord, wantRecord, "text field record", k);
    }
    for (int k = 0; k < kKtaBatchComments; ++k) {
      SKtaBatchComment got, want;
      SKtaBatchCommentRecord gotRecord, wantRecord;
      ASSERT_EQ(reader.GetBatchComment(k, &got), kKtaOk);
      ASSERT_EQ(reader.GetBatchCommentRecord(k, &gotRecord), kKtaOk);
      KtaFillBatchComment(batch.comments[size_t(k)], &want);
      KtaFillBatchCommentRecord(batch.comments[size_t(k)], &wantRecord);
      same(got, want, "comment", k);
      same(gotRecord, wantRecord, "comment record", k);
    }
  }
}

// The plain reader copies the data header's texts out of the bytes where they lie: its file
// header and device information equal, to the byte, those made from the header decoded whole,
// for texts that end early, fill their fields with no terminator or are empty; its language
// code alone is the device information's.
TEST(KtaPlainReader, HeaderTextsEqualTheDecodedHeader) {
  struct Case {
    const char* what;
    bool big;
    int fill;  // -2 as built, -1 random bytes, else every byte of the texts
  };
  const Case cases[] = {{"sample", false, -2},           {"sample big-endian", true, -2}, {"random", false, -1},
                        {"random big-endian", true, -1}, {"no terminators", false, 'B'},  {"all zero", true, 0}};
  std::mt19937 random(91);
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = test::BuildKtaImage(test::SampleKtaImage(c.big)).bytes;
    if (c.fill != -2) {
      // This range holds the header's texts. The bytes around it stay as built, so the file still
      // opens, and the header checksum is renewed to match the new texts.
      for (size_t i = 72; i < 184; ++i) bytes[i] = static_cast<uint8_t>(c.fill == -1 ? random() : unsigned(c.fill));
      test::FixKtaCrc(bytes, 0, kKtaDataHeaderSize);
    }
    CKTADVFileAccess reader;
    ASSERT_EQ(reader.OpenHeaderBytes(bytes), kKtaOk) << c.what;
    SKtaFileHeaderInfo header, headerWant;
    ASSERT_EQ(reader.GetFileHeader(&header), kKtaOk);
    ASSERT_EQ(CKTADVFileAccess::ReadHeaderValues(bytes, &headerWant), kKtaOk);
    EXPECT_TRUE(SameRecord(header, headerWant)) << c.what;
    SKtaDeviceInfo device;
    ASSERT_EQ(reader.GetDeviceInfo(&device), kKtaOk);
    CKTAFile file;
    ASSERT_EQ(file.OpenBytes(bytes, true), kKtaFileOk);
    // Starts as a copy of the reader's answer and has the values of the decoded header written
    // over it. A difference can thus show only in members that KtaFillDeviceValues sets; the
    // others are equal from the start.
    SKtaDeviceInfo deviceWant = device;
    KtaFillDeviceValues(file.View().Header(), &deviceWant);
    EXPECT_TRUE(SameRecord(device, deviceWant)) << c.what;
    int32_t language = -7;
    ASSERT_EQ(reader.GetLanguageCode(&language), kKtaOk);
    EXPECT_EQ(language, device.languageCode) << c.what;
  }
  // A reader without a file answers the language code and the batch flag as it answers the
  // device information and the start and stop information.
  CKTADVFileAccess closed;
  SKtaDeviceInfo device;
  int32_t language = -7;
  EXPECT_EQ(closed.GetLanguageCode(&language), closed.GetDeviceInfo(&device));
  EXPECT_EQ(language, -7);
  SKtaStartStopInfo startStop;
  int32_t batchFlag = -7;
  EXPECT_EQ(closed.GetBatchFlag(&batchFlag), closed.GetStartStopInfo(&startStop));
  EXPECT_EQ(batchFlag, -7);
}

// The header-only open over bytes that stay the caller's keeps only the part it reads, and
// answers every query as the open over a copy of all the bytes does: with the samples beyond,
// with damaged sections (the damage reported alike, a logarithmic-scale table dropped alike),
// with changed bytes and cut anywhere.
TEST(KtaPlainReader, HeaderOpenOverLeadBytesEqualsTheOpenOverACopy) {
  test::KtaImagePlan logScaled = test::SampleKtaImage(false);
  logScaled.optional.push_back(test::LogScaleSection(false, {{2, 1, 10, 50, -1, 3}}));
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"sample", test::BuildKtaImage(test::SampleKtaImage(false)).bytes},
      {"big-endian with samples", test::BuildKtaImage(test::WithKtaSamples(test::SampleKtaImage(true), 300)).bytes},
      {"logarithmic scale", test::BuildKtaImage(logScaled).bytes},
  };
  std::mt19937 random(5);
  for (const auto& c : cases) {
    // Round 0 takes the bytes as built, later rounds change one byte near the start. The XOR value
    // lies between 1 and 255, never 0, so the byte really changes. Every fifth round also cuts the
    // file, possibly down to nothing.
    for (int round = 0; round < 60; ++round) {
      std::vector<uint8_t> bytes = c.bytes;
      if (round > 0) bytes[random() % std::min<size_t>(bytes.size(), 3400)] ^= static_cast<uint8_t>(1 + random() % 255);
      if (round % 5 == 4) bytes.resize(random() % bytes.size());
      // The lead reader works on bytes that remain the caller's, so the vector is declared before
      // it and is not touched again until the readers are gone.
      CKTADVFileAccess lead, copy;
      const int32_t r = lead.OpenHeaderLead(bytes);
      ASSERT_EQ(r, copy.OpenHeaderBytes(bytes)) << c.what << " round " << round;
      // Both refused the file with the same code, which is all there is to compare.
      if (r != kKtaOk) continue;
      SCOPED_TRACE(std::string(c.what) + " round " + std::to_string(round));
      SKtaFileHeaderInfo h1, h2;
      ASSERT_EQ(lead.GetFileHeader(&h1), copy.GetFileHeader(&h2));
      EXPECT_TRUE(SameRecord(h1, h2));
      SKtaDeviceInfo d1, d2;
      ASSERT_EQ(lead.GetDeviceInfo(&d1), copy.GetDeviceInfo(&d2));
      EXPECT_TRUE(SameRecord(d1, d2));
      SKtaChannelCounts n1, n2;
      lead.GetChannelCounts(&n1);
      copy.GetChannelCounts(&n2);
      EXPECT_TRUE(SameRecord(n1, n2));
      SKtaSampleInfo i1, i2;
      lead.GetSampleInfo(&i1);
      copy.GetSampleInfo(&i2);
      EXPECT_EQ(std::tie(i1.firstSample, i1.lastSample, i1.referenceOffset, i1.referenceTime, i1.samples, i1.alarms),
                std::tie(i2.firstSample, i2.lastSample, i2.referenceOffset, i2.referenceTime, i2.samples, i2.alarms));
      SKtaBatchInfo b1, b2;
      lead.GetBatchInfo(&b1);
      copy.GetBatchInfo(&b2);
      EXPECT_TRUE(SameRecord(b1, b2));
      EXPECT_EQ(lead.GetTextFieldCount(), copy.GetTextFieldCount());
      for (int k = 0; k < lead.GetTextFieldCount(); ++k) {
        SKtaTextField f1{}, f2{};
        EXPECT_EQ(lead.GetTextField(k, &f1), copy.GetTextField(k, &f2));
        EXPECT_TRUE(SameRecord(f1, f2)) << k;
      }
      for (int k = 0; k < n1.total; ++k) {
        SKtaChannelInfo c1{}, c2{};
        EXPECT_EQ(lead.GetChannelInfo(k, &c1), copy.GetChannelInfo(k, &c2));
        // Exact comparison of the limits is right here, since both readers should compute them in
        // the same way from the same bytes. A scale table dropped by one reader alone would show
        // in the scale kind.
        EXPECT_EQ(std::tie(c1.lower, c1.upper, c1.scaleKind), std::tie(c2.lower, c2.upper, c2.scaleKind)) << k;
        EXPECT_STREQ(c1.tag, c2.tag);
        // Zeroed so that a comment that is not delivered compares as an empty text on both sides.
        char a1[33] = {}, a2[33] = {};
        EXPECT_EQ(lead.GetChannelComment(k, a1), copy.GetChannelComment(k, a2));
        EXPECT_STREQ(a1, a2);
      }
    }
  }
}

}  // namespace
}  // namespace ost
