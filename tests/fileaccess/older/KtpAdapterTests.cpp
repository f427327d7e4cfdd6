// The KT-P adapter: secured KT100P/KT200P files made by the sectioned-file builder, read through
// IFileAccess and ISignin and checked against values worked out from their description; signing
// through ISignin written back and read again; a file whose scans are renumbered by combined
// pieces read across a gap.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fileaccess/older/KTPFileAccessAdapter.h"
#include "platform/Locale.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/older/KtAdapterTestFiles.h"
#include "tests/fileaccess/older/KtTestTimes.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/TimeValues.h"

namespace ost {
namespace {

using test::KtpFileSpec;
using test::LocalStandardSeconds;
using test::Text;

constexpr int32_t kHeld = 8;

int64_t FirstDataSeconds() { return LocalStandardSeconds(2010, 3, 4, 11, 59, 58); }

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct KtpFile : test::BuiltFile {
  explicit KtpFile(const KtpFileSpec& spec) : BuiltFile("data.pev", test::BuildKtpFile(spec).bytes) {}
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) names.push_back(e.path().filename());
    return names;
  }
};

struct KtpCase {
  uint8_t family;
  uint8_t dataKind;
};

class KtpAdapter : public ::testing::TestWithParam<KtpCase> {
 protected:
  void SetUp() override {
    SetThreadLocale(MAKELCID(0x0409, 0));
    file_ = std::make_unique<KtpFile>(test::SampleKtpDataFile(GetParam().family, GetParam().dataKind));
    ASSERT_EQ(adapter_.Open(file_->path.c_str()), kFaOk);
  }
  void TearDown() override { SetThreadLocale(LOCALE_USER_DEFAULT); }
  bool Display() const { return GetParam().dataKind == 1; }
  int32_t Value(int32_t channel, int32_t half, int32_t i) const {
    const int32_t series = channel * (Display() ? 2 : 1) + half;
    return channel == 1 ? -(100000 * i + series) : 100 * i + series;
  }

  std::unique_ptr<KtpFile> file_;
  CKTPFileAccessAdapter adapter_;
};

TEST_P(KtpAdapter, FileHeaderAndDevice) {
  const bool kt200p = GetParam().family == '1';
  _SFAFileHeader h;
  ASSERT_EQ(adapter_.GetFileHeader(&h), kFaOk);
  // The container's flags: family 0x07/0x08, the secured bit 18, and a bit a section kind present:
  // users 0x10, display data 0x02 or event data 0x01, log 0x20, signatures 0x40, login 0x80,
  // type 10 0x400; in the common layout bits 3-10 move down by one.
  EXPECT_EQ(h.familyCode, (kt200p ? 0x08000000u : 0x07000000u) | 0x40000u | (Display() ? 2u : 1u) | 0x08u | 0x10u |
                              0x20u | 0x40u | 0x200u);
  EXPECT_EQ(h.recordingValue, 0x1234);
  EXPECT_EQ(h.recordingId.data1, 0x11223344u);
  EXPECT_EQ(h.recordingId.data2, 0);
  EXPECT_EQ(Text(h.serialNumber), u"SERIAL-0001");
  EXPECT_EQ(h.linkFlag, -1);
  EXPECT_EQ(h.firstScan, 1001);
  EXPECT_TRUE(test::EqualTimes(h.firstScanTime, (SFATime{FirstDataSeconds(), 0, 1000})));
  EXPECT_TRUE(test::EqualTimes(h.lastScanTime, (SFATime{FirstDataSeconds() + kHeld - 1, 0, 1000})));

  _SFADeviceInfo d;
  ASSERT_EQ(adapter_.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(Text(d.modelName), kt200p ? u"KT200P" : u"KT100P");
  EXPECT_EQ(Text(d.fileMessage), u"DEVICE TEXT");
  EXPECT_EQ(d.securityValue, 7);  // the info area's byte 35
  EXPECT_EQ(d.signatureFlag, 1);  // its flag byte 34 is set
  EXPECT_EQ(d.dataCount, kHeld);
  EXPECT_EQ(d.scanIntervalMs, 1000);
  EXPECT_EQ(d.damageState, 0);
  EXPECT_EQ(d.triggerScan, 2);

  _SFASignTargetInfo t;
  ASSERT_EQ(adapter_.GetSignTargetInfo(&t), kFaOk);
  EXPECT_EQ(t.recordingValue, 0x1234);
  EXPECT_EQ(t.signatureFlag, 1);
  EXPECT_EQ(t.recordingId, h.recordingId);
  EXPECT_EQ(Text(t.serialNumber), u"SERIAL-0001");
  EXPECT_EQ(t.firstScan, 1001);
}

TEST_P(KtpAdapter, ChannelsAtTheirOwnWidths) {
  _SFAChannelCounts counts;
  ASSERT_EQ(adapter_.GetChannelCounts(&counts), kFaOk);
  // Positions 0, 31 and 100: the channel at 100 is counted too.
  EXPECT_EQ(std::vector<int32_t>(std::begin(counts.counts), std::end(counts.counts)),
            (std::vector<int32_t>{1, 1, -1, -1, 1, 0}));
  _SFAChannelInfo c;
  ASSERT_EQ(adapter_.GetChannelInfo(1, &c), kFaOk);
  EXPECT_EQ(c.channelKind, 1);
  EXPECT_EQ(c.storageType, 3);
  EXPECT_EQ(Text(c.name), u"CH032");
  EXPECT_EQ(c.reserved, 0);
  EXPECT_EQ(c.inputCorrection, 0);
  ASSERT_EQ(adapter_.GetChannelInfo(2, &c), kFaOk);
  EXPECT_EQ(Text(c.name), u"CH101");
  EXPECT_EQ(c.storageType, 2);
  EXPECT_EQ(c.scaleKind, 3);
  EXPECT_EQ(adapter_.GetChannelInfo(3, &c), kFaIndexOutOfRange);

  for (int32_t channel : {0, 1, 2})
    test::ExpectChannelValues(adapter_, channel, kHeld, Display(), channel == 1 ? 4 : 2,
                              [&](int32_t i, int half) { return Value(channel, half, i); });

  std::vector<SFATime> times(kHeld);
  int32_t read = 0;
  ASSERT_EQ(adapter_.ReadScanTimes(0, kHeld, times.data(), &read), kFaOk);
  ASSERT_EQ(read, kHeld);
  EXPECT_TRUE(test::EqualTimes(times[5], (SFATime{FirstDataSeconds() + 5, 0, 1000})));
  ASSERT_EQ(adapter_.ReadScanTimes(kHeld - 1, 100, times.data(), &read), kFaOk);
  EXPECT_EQ(read, 1);
}

TEST_P(KtpAdapter, AlarmsAsThreeEventsAndMessages) {
  int32_t count = 0;
  ASSERT_EQ(adapter_.GetAlarmCount(&count), kFaOk);
  ASSERT_EQ(count, 3);
  const int64_t noon = LocalStandardSeconds(2010, 3, 4, 12, 0, 0);
  // The record's occurrence at data index 1, an acknowledgement not recorded, the release at 3.
  test::ExpectAlarm(adapter_, 0, {0, 1, 1, 2, 3, 1, 1, {noon, 0, 1000}});
  test::ExpectAlarm(adapter_, 1, {0, 1, 3, 2, 3, 1, -1, {-1, 0, 1000}});
  test::ExpectAlarm(adapter_, 2, {0, 1, 2, 2, 3, 1, 3, {noon + 5, 0, 1000}});
  _SFAAlarmInfo a;
  EXPECT_EQ(adapter_.GetAlarm(3, &a), kFaIndexOutOfRange);

  ASSERT_EQ(adapter_.GetMessageCount(&count), kFaOk);
  ASSERT_EQ(count, 1);
  _SFAMessageInfo m;
  ASSERT_EQ(adapter_.GetMessage(0, &m), kFaOk);
  EXPECT_EQ(m.messageNumber, 3);
  EXPECT_EQ(m.cause, 8);
  EXPECT_EQ(m.scanNumber, kHeld - 2);
  EXPECT_TRUE(test::EqualTimes(m.scanTime, (SFATime{FirstDataSeconds() + kHeld - 2, 0, 1000})));
  EXPECT_EQ(Text(m.user), u"WRITER");
  EXPECT_EQ(m.storedGroupNumber, -1);  // the 52-byte records have no such byte
  EXPECT_EQ(m.groupMask, -1);
}

TEST_P(KtpAdapter, BatchTextsAndGroups) {
  int32_t count = 0;
  ASSERT_EQ(adapter_.GetBatchCommentCount(&count), kFaOk);
  ASSERT_EQ(count, 3);
  _SFABatchComment c;
  ASSERT_EQ(adapter_.GetBatchComment(2, &c), kFaOk);
  EXPECT_EQ(Text(c.title), u"W3");
  EXPECT_EQ(Text(c.comment), u"C3");
  EXPECT_TRUE(test::EqualTimes(c.time, (SFATime{LocalStandardSeconds(2010, 3, 4, 14, 0, 0), 0, 1000})));
  const char16_t* titles[] = {u"Header1", u"Header2", u"Header3"};
  for (int i = 0; i < 3; ++i) {
    _SFATextField f;
    ASSERT_EQ(adapter_.GetTextField(i, &f), kFaOk);
    EXPECT_EQ(Text(f.title), titles[i]);
  }
  _SFAStartStopCause s;
  ASSERT_EQ(adapter_.GetStartStopCause(&s), kFaOk);
  EXPECT_EQ(Text(s.startUser), u"START");
  int32_t groups = 0;
  ASSERT_EQ(adapter_.GetGroupCount(&groups), kFaOk);
  EXPECT_EQ(groups, 2);
  _SFAGroupChannelInfo g;
  ASSERT_EQ(adapter_.GetGroupChannel(0, 1, &g), kFaOk);
  EXPECT_EQ(g.channelNumber, 1);
  // Places and groups outside the layout give -1 here.
  EXPECT_EQ(adapter_.GetGroupChannel(0, 10, &g), kFaBadArgument);
  EXPECT_EQ(adapter_.GetGroupChannel(2, 0, &g), kFaBadArgument);
}

// Opened from its bytes, the adapter answers each batch comment as the disk's adapter does: asked in
// any order, again, and after the thread's locale changed.
TEST_P(KtpAdapter, BatchCommentsFromBytesAnswerAsFromTheDisk) {
  CKTPFileAccessAdapter fromBytes;
  ASSERT_EQ(fromBytes.OpenBytes(Bytes(file_->narrowPath)), kFaOk);
  const auto expectSame = [&] {
    for (int32_t i : {1, 1, 0, 2, 3, -1}) {
      _SFABatchComment x, y;
      ClearRecord(x);
      ClearRecord(y);
      EXPECT_EQ(fromBytes.GetBatchComment(i, &x), adapter_.GetBatchComment(i, &y)) << i;
      EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x)) << i;
    }
  };
  expectSame();
  SetThreadLocale(MAKELCID(0x0411, 0));
  expectSame();
  SetThreadLocale(MAKELCID(0x0409, 0));
  expectSame();
  fromBytes.Close();
  _SFABatchComment none;
  EXPECT_EQ(fromBytes.GetBatchComment(0, &none), kFaBadArgument);
}

TEST_P(KtpAdapter, UsersLogAndSignatures) {
  int32_t count = 0;
  ASSERT_EQ(adapter_.GetUserCount(&count), kFaOk);
  ASSERT_EQ(count, 3);
  int32_t on = -1;
  ASSERT_EQ(adapter_.IsUserCheckOn(&on), kFaOk);
  EXPECT_EQ(on, 1);
  _SFAUserInfo u;
  ASSERT_EQ(adapter_.GetUser(0, &u), kFaOk);
  EXPECT_EQ(u.userKind, 1);
  EXPECT_EQ(u.userLevel, 1);
  EXPECT_EQ(u.enabled, 1);
  EXPECT_EQ(u.entryByte, 0);
  EXPECT_EQ(u.topLevel, 0);
  EXPECT_EQ(Text(u.userName), u"ALICE");
  EXPECT_EQ(Text(u.secondText), u"A1");
  EXPECT_EQ(Text(u.thirdText), u"B1");
  ASSERT_EQ(adapter_.GetUser(2, &u), kFaOk);
  EXPECT_EQ(u.userKind, 2);
  EXPECT_EQ(u.userLevel, 4);  // level code 3
  EXPECT_EQ(adapter_.GetUser(3, &u), kFaIndexOutOfRange);

  ASSERT_EQ(adapter_.GetOperationLogCount(&count), kFaOk);
  ASSERT_EQ(count, 2);
  _SFAOperationLog log;
  ASSERT_EQ(adapter_.GetOperationLog(0, &log), kFaOk);
  EXPECT_EQ(log.recordKind, 2);
  EXPECT_TRUE(test::EqualTimes(log.time, (SFATime{LocalStandardSeconds(2020, 5, 6, 7, 8, 9), 0, 1000})));
  EXPECT_EQ(log.entryInt, 1);
  EXPECT_EQ(log.operationKind, 1);
  EXPECT_EQ(log.operationCode, 1);
  EXPECT_EQ(log.detailCount, 0);
  EXPECT_EQ(Text(log.user), u"LOGGER");
  EXPECT_EQ(uint32_t(log.DetailInt(0)), 0xA1A2A3A4u);
  EXPECT_EQ(uint32_t(log.DetailInt(1)), 0xB1B2B3B4u);
  EXPECT_EQ(adapter_.GetOperationLog(2, &log), kFaIndexOutOfRange);
  char16_t detail[kFaOperationLogDetailChars];
  EXPECT_EQ(adapter_.GetOperationLogDetail(0, 0, detail), kFaNotSupported);

  ASSERT_EQ(adapter_.GetSignatureCount(&count), kFaOk);
  EXPECT_EQ(count, 3);
  _SFASignatureInfo sig;
  ASSERT_EQ(adapter_.GetSignature(0, &sig), kFaOk);
  EXPECT_EQ(sig.result, 0);
  EXPECT_EQ(Text(sig.firstText), u"");
  EXPECT_EQ(adapter_.GetSignature(3, &sig), kFaIndexOutOfRange);

  ISignin& signin = adapter_;
  int32_t value = -1;
  ASSERT_EQ(signin.GetLoginSetting(&value), kFaOk);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(signin.IsLoginServerOn(&value), kFaOk);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(signin.IsCrossRealmOn(&value), kFaNotSupported);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(signin.GetPasswordServerCount(&value), kFaNotSupported);
  EXPECT_EQ(signin.GetCrossRealmCount(&value), kFaNotSupported);
  char16_t text[64];
  EXPECT_EQ(signin.GetLoginText(64, text), kFaNotSupported);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KtpAdapter,
                         ::testing::Values(KtpCase{'0', 0}, KtpCase{'0', 1}, KtpCase{'1', 0}, KtpCase{'1', 1}),
                         [](const auto& info) {
                           return std::string(info.param.family == '0' ? "Kt100p" : "Kt200p") +
                                  (info.param.dataKind ? "Display" : "Event");
                         });

// --- signing ----------------------------------------------------------------------------------

constexpr int64_t kSigningTime = 1600000000;
constexpr int64_t kClock = 1650000000;

_SFASignatureInfo Signature(const char16_t* signer, const char16_t* comment) {
  _SFASignatureInfo s;
  ClearRecord(s);
  s.result = 1;
  std::u16string(signer).copy(s.firstText, std::size(s.firstText) - 1);
  std::u16string(comment).copy(s.secondText, std::size(s.secondText) - 1);
  s.time = {kSigningTime, 0, 1000};
  return s;
}

TEST(KtpAdapterSigning, ASignatureAndAUserActionAreThereAfterReopening) {
  const KtpFile file(test::SampleKtpDataFile('0', 1));
  {
    CKTPFileAccessAdapter adapter;
    ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
    adapter.Reader()->SetClock([] { return kClock; });
    ISignin& signin = adapter;
    ASSERT_EQ(signin.PrepareSignatureWrite(), kFaOk);
    const _SFASignatureInfo s = Signature(u"SIGNER", u"APPROVED FOR RELEASE");
    ASSERT_EQ(signin.AddSignature(1, &s), kFaOk);
    ASSERT_EQ(signin.RecordUserAction(0), kFaOk);
    ASSERT_EQ(signin.SaveSignatures(), kFaOk);
  }
  // The new file replaced the old one under its name; nothing is left beside it.
  EXPECT_EQ(file.Names(), std::vector<std::string>{"data.pev"});

  CKTPFileAccessAdapter again;
  ASSERT_EQ(again.Open(file.path.c_str()), kFaOk);
  _SFASignatureInfo got;
  ASSERT_EQ(again.GetSignature(1, &got), kFaOk);
  EXPECT_EQ(got.result, 1);
  // The file keeps its texts blank-padded to their fields, and hands them out so.
  EXPECT_EQ(Text(got.firstText), u"SIGNER" + std::u16string(14, u' '));
  EXPECT_EQ(Text(got.secondText), u"APPROVED FOR RELEASE" + std::u16string(12, u' '));
  EXPECT_TRUE(test::EqualTimes(got.time, (SFATime{kSigningTime, 0, 1000})));
  ASSERT_EQ(again.GetSignature(0, &got), kFaOk);
  EXPECT_EQ(got.result, 0);
  _SFAUserInfo user;
  ASSERT_EQ(again.GetUser(0, &user), kFaOk);
  EXPECT_EQ(user.enabled, 0);
  EXPECT_EQ(user.entryByte, 2);
  int32_t count = 0;
  ASSERT_EQ(again.GetOperationLogCount(&count), kFaOk);
  ASSERT_EQ(count, 3);
  _SFAOperationLog log;
  ASSERT_EQ(again.GetOperationLog(2, &log), kFaOk);
  EXPECT_EQ(Text(log.user), u"ALICE");
  EXPECT_EQ(log.operationKind, 4);   // written by the viewer
  EXPECT_EQ(log.operationCode, 32);  // a user made invalid
  EXPECT_EQ(log.entryInt, 3);
  EXPECT_EQ(log.time.seconds, kClock);
  // The data are untouched.
  test::ExpectChannelValues(again, 0, kHeld, true, 2, [](int32_t i, int half) { return 100 * i + half; });
}

TEST(KtpAdapterSigning, TextsAreCutToTheirFields) {
  const KtpFile file(test::SampleKtpDataFile('1', 0));
  CKTPFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  ASSERT_EQ(adapter.PrepareSignatureWrite(), kFaOk);
  const _SFASignatureInfo s =
      Signature(u"A-SIGNER-NAME-LONGER-THAN-TWENTY", u"0123456789012345678901234567890123456789");
  ASSERT_EQ(adapter.AddSignature(2, &s), kFaOk);
  _SFASignatureInfo got;
  ASSERT_EQ(adapter.GetSignature(2, &got), kFaOk);
  EXPECT_EQ(Text(got.firstText), u"A-SIGNER-NAME-LONGER");
  EXPECT_EQ(Text(got.secondText), u"01234567890123456789012345678901");
  // A level the table does not have.
  EXPECT_EQ(adapter.AddSignature(3, &s), MapKtFileError(3));
  ASSERT_EQ(adapter.SaveSignatures(), kFaOk);
}

TEST(KtpAdapterSigning, AFailedSaveLeavesTheFileAsItWas) {
  const KtpFile file(test::SampleKtpDataFile('0', 0));
  const std::vector<uint8_t> original = Bytes(file.narrowPath);
  CKTPFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  ASSERT_EQ(adapter.PrepareSignatureWrite(), kFaOk);
  const _SFASignatureInfo s = Signature(u"SIGNER", u"OK");
  ASSERT_EQ(adapter.AddSignature(0, &s), kFaOk);
  adapter.Reader()->SetSaveFailureHook([](CAtomicFile::Step step) { return step == CAtomicFile::Step::Rename; });
  EXPECT_EQ(adapter.SaveSignatures(), kFaBadArgument);
  EXPECT_EQ(Bytes(file.narrowPath), original);
  EXPECT_EQ(file.Names(), std::vector<std::string>{"data.pev"});
  // Without an update open, nothing can be signed.
  EXPECT_EQ(adapter.AddSignature(0, &s), MapKtFileError(11));
  EXPECT_EQ(adapter.RecordUserAction(0), MapKtFileError(11));
}

// Every file step of the signing rewrite fails once in turn: the file keeps its bytes, nothing is
// left beside it, the failure is reported, and the adapter opened again signs the file.
TEST(KtpAdapterSigning, EveryStepOfTheRewriteFailsInTurn) {
  const KtpFile file(test::SampleKtpDataFile('0', 0));
  const std::vector<uint8_t> original = Bytes(file.narrowPath);
  const _SFASignatureInfo s = Signature(u"SIGNER", u"OK");
  std::unique_ptr<CKTPFileAccessAdapter> adapter;
  const auto open = [&] {
    adapter = std::make_unique<CKTPFileAccessAdapter>();
    ASSERT_EQ(adapter->Open(file.path.c_str()), kFaOk);
    ASSERT_EQ(adapter->PrepareSignatureWrite(), kFaOk);
    ASSERT_EQ(adapter->AddSignature(0, &s), kFaOk);
  };
  test::RewriteUnderTest rewrite;
  rewrite.target = file.narrowPath;
  rewrite.prepare = [&] {
    adapter.reset();
    ASSERT_TRUE(test::WriteFile(file.narrowPath.c_str(), original));
    open();
  };
  rewrite.rewrite = [&] { return adapter->SaveSignatures() == kFaOk; };
  rewrite.beforeRetry = open;
  rewrite.verify = [&] {
    CKTPFileAccessAdapter again;
    ASSERT_EQ(again.Open(file.path.c_str()), kFaOk);
    _SFASignatureInfo got;
    ASSERT_EQ(again.GetSignature(0, &got), kFaOk);
    EXPECT_EQ(Text(got.firstText).substr(0, 6), u"SIGNER");  // the field is padded with blanks
  };
  EXPECT_GT(test::FailEveryStep(rewrite), 3);
}

// --- files lacking parts, combined files, refused files ---------------------------------------

TEST(KtpAdapterFile, WithoutLogAndSignatures) {
  KtpFileSpec spec = test::SampleKtpDataFile('0', 1);
  spec.sections.erase(spec.sections.begin() + 2, spec.sections.begin() + 4);  // the log and the signatures
  const KtpFile file(spec);
  CKTPFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
  int32_t count = -1;
  ASSERT_EQ(adapter.GetOperationLogCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  count = -1;
  ASSERT_EQ(adapter.GetSignatureCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  _SFASignatureInfo s;
  EXPECT_EQ(adapter.GetSignature(0, &s), kFaIndexOutOfRange);
}

TEST(KtpAdapterFile, ARunAcrossAGapBetweenCombinedPieces) {
  // Eight points stored; pieces cover combined 1-4 (stored 1-4) and 7-10 (stored 5-8).
  KtpFileSpec spec = test::SampleKtpDataFile('0', 0);
  test::KtpCombineSpec first, second;
  first.firstCombined = 1, first.lastCombined = 4, first.firstStored = 1, first.lastStored = 4;
  second.firstCombined = 7, second.lastCombined = 10, second.firstStored = 5, second.lastStored = 8;
  spec.sections.push_back({test::kKtpCombine, test::KtpFileCombine({first, second})});
  const KtpFile file(spec);
  CKTPFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);

  std::vector<uint8_t> buffer(2 * 12);
  int32_t read = 0;
  ASSERT_EQ(adapter.ReadChannelValues(0, 2, 12, buffer.data(), &read), kFaOk);
  ASSERT_EQ(read, 8);  // combined indexes 2 to 9, the last one a piece covers
  const int32_t noData = int16_t(0x8005);
  const std::vector<int32_t> expected = {200, 300, noData, noData, 400, 500, 600, 700};
  for (size_t j = 0; j < expected.size(); ++j) EXPECT_EQ(test::ValueAt(buffer, j, 2), expected[j]) << j;
  uint16_t codes[8];
  ASSERT_EQ(adapter.ReadStatusCodes(0, 2, 8, codes, &read), kFaOk);
  EXPECT_EQ(std::vector<uint16_t>(codes, codes + 8), (std::vector<uint16_t>{0, 0, 6, 6, 0, 0, 0, 0}));
  ASSERT_EQ(adapter.ReadChannelValues(0, 10, 1, buffer.data(), &read), kFaOk);
  EXPECT_EQ(read, 0);
}

TEST(KtpAdapterFile, ADataSectionWhoseKindItsImageContradictsIsNotRead) {
  // A display-data section holding an event image, and an event-data section holding a display
  // image: callers size their buffers by the section, the image lays its rows out otherwise.
  for (const uint8_t sectionKind : {uint8_t(1), uint8_t(0)}) {
    KtpFileSpec spec = test::SampleKtpDataFile('0', sectionKind);
    spec.sections[1].body = test::BuildKtDataImage(test::SampleKtpImage('0', sectionKind == 1 ? 0 : 1)).bytes;
    const KtpFile file(spec);
    CKTPFileAccessAdapter adapter;
    ASSERT_EQ(adapter.Open(file.path.c_str()), kFaOk);
    _SFAFileHeader h;
    ASSERT_EQ(adapter.GetFileHeader(&h), kFaOk);
    EXPECT_EQ(h.familyCode & 3u, sectionKind == 1 ? 2u : 1u);
    std::vector<uint8_t> buffer(kHeld * 2 * 4, 0xEE);
    int32_t read = -1;
    EXPECT_EQ(adapter.ReadChannelValues(1, 0, kHeld, buffer.data(), &read), kFaBadArgument);
    EXPECT_EQ(read, 0);
    std::vector<uint16_t> codes(kHeld * 2);
    EXPECT_EQ(adapter.ReadStatusCodes(0, 0, kHeld, codes.data(), &read), kFaBadArgument);
  }
}

// Messages of a version-17 image (68-byte records): the stored number made 1-based (a negative
// one kept), the writer code as cause, the entry's byte as group number, the data number as scan.
TEST(KtpAdapterFile, MessagesOfTheLongForm) {
  struct Case {
    int16_t storedNumber;
    int8_t writer;
    int8_t entryByte;
    int32_t messageNumber;
    int32_t cause;
  };
  const std::vector<Case> cases = {{0, 0, 5, 1, 2}, {4, 1, -1, 5, 8}, {-1, 2, 0, -1, 3},
                                   {1, 3, 7, 2, 4}, {2, -1, 1, 3, 1}, {3, 9, 2, 4, 0}};
  test::KtImageSpec image = test::SampleKtImage('0', 1, 17);
  std::vector<test::KtMessageSpec> messages;
  for (size_t k = 0; k < cases.size(); ++k) {
    test::KtMessageSpec m;
    m.text = "M" + std::to_string(k);
    m.number = image.before60 + 1 + int32_t(k);  // data index k
    m.group = cases[k].storedNumber;
    m.kind = cases[k].writer;
    m.further = cases[k].entryByte;
    m.writer = "USER" + std::to_string(k);
    messages.push_back(m);
  }
  for (auto& section : image.sections)
    if (section.type == 17)
      section = {17, int32_t(cases.size()), test::KtMessageRecords(messages, test::KtMessageForm::b68)};
  KtpFileSpec spec = test::SampleKtpDataFile('0', 1);
  spec.sections[1].body = test::BuildKtDataImage(image).bytes;
  CKTPFileAccessAdapter adapter;
  ASSERT_EQ(adapter.OpenBytes(test::BuildKtpFile(spec).bytes), kFaOk);
  int32_t count = 0;
  ASSERT_EQ(adapter.GetMessageCount(&count), kFaOk);
  ASSERT_EQ(count, int32_t(cases.size()));
  for (size_t k = 0; k < cases.size(); ++k) {
    _SFAMessageInfo m;
    ASSERT_EQ(adapter.GetMessage(int32_t(k), &m), kFaOk) << k;
    EXPECT_EQ(m.messageNumber, cases[k].messageNumber) << k;
    EXPECT_EQ(m.entryIndex, int32_t(k)) << k;
    EXPECT_EQ(m.cause, cases[k].cause) << k;
    EXPECT_EQ(m.scanNumber, int32_t(k)) << k;
    EXPECT_TRUE(test::EqualTimes(m.scanTime, (SFATime{FirstDataSeconds() + int64_t(k), 0, 1000}))) << k;
    EXPECT_EQ(Text(m.text), u"M" + Utf8ToUtf16(std::to_string(k))) << k;
    EXPECT_EQ(Text(m.user), u"USER" + Utf8ToUtf16(std::to_string(k))) << k;
    EXPECT_EQ(m.groupMask, -1) << k;
    EXPECT_EQ(m.entryValue, 0) << k;
    EXPECT_EQ(m.storedGroupNumber, cases[k].entryByte) << k;
  }
  _SFAMessageInfo m;
  EXPECT_EQ(adapter.GetMessage(int32_t(cases.size()), &m), kFaIndexOutOfRange);
}

// Alarms of 64-byte records with acknowledgements: occurrence, acknowledgement and release of
// each record in turn, the alarm number as a bit, the type codes the common list has.
TEST(KtpAdapterFile, AlarmEventsNumbersAndTypes) {
  struct Case {
    uint8_t alarmNumber;
    uint8_t alarmType;
    int32_t bit;
    int32_t type;
  };
  const std::vector<Case> cases = {{0, 0, 1, 0},   {1, 8, 2, 8},   {2, 9, 4, -1},
                                   {3, 21, 8, 21}, {4, 31, 0, 31}, {0, 32, 1, -1}};
  test::KtImageSpec image = test::SampleKtImage('1', 0, 17);
  std::vector<test::KtAlarmSpec> alarms;
  for (size_t k = 0; k < cases.size(); ++k) {
    test::KtAlarmSpec a;
    a.position = 0;
    a.alarmNumber = cases[k].alarmNumber;
    a.alarmType = cases[k].alarmType;
    a.occurrence = test::KtTimeOf(10, 3, 4, 12, 0, int(k), 2);
    a.occurrenceNumber = image.before60 + 1 + int32_t(k);
    a.acknowledge = test::KtTimeOf(10, 3, 4, 12, 0, 10 + int(k));
    a.acknowledgeNumber = image.before60 + 2 + int32_t(k);
    a.release = test::KtTimeOf(10, 3, 4, 12, 0, 20 + int(k));
    a.releaseNumber = image.before60 + 3 + int32_t(k);
    a.user = "ACKER";
    alarms.push_back(a);
  }
  for (auto& section : image.sections)
    if (section.type == 1) section = {1, int32_t(cases.size()), test::KtAlarmRecords(alarms, true)};
  KtpFileSpec spec = test::SampleKtpDataFile('1', 0);
  spec.sections[1].body = test::BuildKtDataImage(image).bytes;
  CKTPFileAccessAdapter adapter;
  ASSERT_EQ(adapter.OpenBytes(test::BuildKtpFile(spec).bytes), kFaOk);
  int32_t count = 0;
  ASSERT_EQ(adapter.GetAlarmCount(&count), kFaOk);
  ASSERT_EQ(count, 3 * int32_t(cases.size()));
  for (size_t k = 0; k < cases.size(); ++k) {
    const int32_t i = 3 * int32_t(k), r = int32_t(k);
    const int64_t at = LocalStandardSeconds(2010, 3, 4, 12, 0, 0) + int64_t(k);
    const Case& c = cases[k];
    test::ExpectAlarm(adapter, i, {r, 0, 1, c.bit, c.type, 1, r, {at, 250, 1000}});
    test::ExpectAlarm(adapter, i + 1, {r, 0, 3, c.bit, c.type, 1, r + 1, {at + 10, 0, 1000}});
    test::ExpectAlarm(adapter, i + 2, {r, 0, 2, c.bit, c.type, 1, r + 2, {at + 20, 0, 1000}});
  }
  _SFAAlarmInfo a;
  EXPECT_EQ(adapter.GetAlarm(count, &a), kFaIndexOutOfRange);
  EXPECT_EQ(adapter.GetAlarm(-1, &a), kFaIndexOutOfRange);
}

// The text-field titles under a Japanese thread locale: the half-width forms of "Header1" to
// "Header3".
TEST(KtpAdapterFile, TextFieldTitlesUnderAJapaneseLocale) {
  struct LocaleBack {
    ~LocaleBack() { SetThreadLocale(LOCALE_USER_DEFAULT); }
  } back;
  SetThreadLocale(MAKELCID(0x0411, 0));
  CKTPFileAccessAdapter adapter;
  ASSERT_EQ(adapter.OpenBytes(test::BuildKtpFile(test::SampleKtpDataFile('0', 0)).bytes), kFaOk);
  const char16_t* titles[] = {u"\uFF8D\uFF6F\uFF80\uFF9E1", u"\uFF8D\uFF6F\uFF80\uFF9E2", u"\uFF8D\uFF6F\uFF80\uFF9E3"};
  for (int i = 0; i < 3; ++i) {
    _SFATextField f;
    ASSERT_EQ(adapter.GetTextField(i, &f), kFaOk);
    EXPECT_EQ(Text(f.title), titles[i]) << i;
  }
}

// The image header's display kind byte: 1 and 2 as stored, any other byte no known kind.
TEST(KtpAdapterFile, DisplayKindOfTheHeader) {
  for (const auto& [stored, expected] :
       std::vector<std::pair<uint8_t, int32_t>>{{0, 0}, {1, 1}, {2, 2}, {3, 0}, {0xFF, 0}}) {
    KtpFileSpec spec = test::SampleKtpDataFile('1', 0);
    test::KtImageSpec image = test::SampleKtpImage('1', 0);
    image.byte185 = stored;
    spec.sections[1].body = test::BuildKtDataImage(image).bytes;
    CKTPFileAccessAdapter adapter;
    ASSERT_EQ(adapter.OpenBytes(test::BuildKtpFile(spec).bytes), kFaOk);
    _SFADeviceInfo d;
    ASSERT_EQ(adapter.GetDeviceInfo(&d), kFaOk);
    EXPECT_EQ(d.displayKind, expected) << int(stored);
  }
}

TEST(KtpAdapterFile, RefusedAndClosed) {
  CKTPFileAccessAdapter adapter;
  _SFADeviceInfo d;
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);
  EXPECT_EQ(adapter.PrepareSignatureWrite(), kFaBadArgument);
  EXPECT_EQ(adapter.Open(nullptr), kFaBadArgument);
  EXPECT_EQ(adapter.Open(u"/no/such/file.pev"), kFaCannotOpen);
  EXPECT_EQ(adapter.OpenBytes(std::vector<uint8_t>(64, 0x55)), kFaCannotOpen);
  // A parameter file has no data image: it opens, and every data query answers -1.
  ASSERT_EQ(adapter.OpenBytes(test::BuildKtpFile(test::SampleKtpParameterFile()).bytes), kFaOk);
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);
  std::vector<uint8_t> buffer(16);
  int32_t read = 0;
  EXPECT_EQ(adapter.ReadChannelValues(0, 0, 4, buffer.data(), &read), kFaBadArgument);
  adapter.Close();
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);
}

}  // namespace
}  // namespace ost
