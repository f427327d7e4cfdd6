// The sign-in side of the NKT reader: users, login settings and cross realms of a secured file,
// new signatures and user actions, and the secure rewrite that saves them, including rewrites
// that fail at every step.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/nkt/NktLogBlocks.h"
#include "fileaccess/blocks/nkt/NktSigninBlocks.h"
#include "fileaccess/nkt/NktSecurityFileSerializeHelper.h"
#include "foundation/ByteOrder.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::Fa;
using test::NktFileSpec;
using test::SameTime;
using test::Text;

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The byte ranges of the top-level blocks of a file.
std::vector<std::vector<uint8_t>> TopLevelBlocks(const std::vector<uint8_t>& file) {
  std::vector<std::vector<uint8_t>> out;
  size_t at = 0;
  while (at + kBlockHeaderSize <= file.size()) {
    const bool big = LoadLE16(file.data() + at + 20) == 0;
    const size_t total = Load32(file.data() + at, big);
    if (total < kBlockHeaderSize || at + total > file.size()) break;
    out.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                     file.begin() + static_cast<std::ptrdiff_t>(at + total));
    at += total;
  }
  return out;
}

// A block whose bytes depend on the scramble key: scrambled itself, or holding such a block.
bool DependsOnKey(const CFileBlock& b) {
  if (b.IsScrambled()) return true;
  const auto* c = dynamic_cast<const CCompoundBlock*>(&b);
  return c && std::any_of(c->Children().begin(), c->Children().end(), [](const auto& k) { return DependsOnKey(*k); });
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

_SFASignatureInfo Signature(int32_t result, const char16_t* user, const char16_t* comment, int64_t seconds,
                            int32_t ms) {
  _SFASignatureInfo s;
  ClearRecord(s);
  s.result = result;
  std::u16string u(user), c(comment);
  std::copy(u.begin(), u.end(), s.firstText);
  std::copy(c.begin(), c.end(), s.secondText);
  s.time = Fa(seconds, ms);
  return s;
}

// The parameters: big-endian file, and whether the reader reads its sample records from the
// file as asked (so that its rewrite takes them from there).
class NktSignin : public ::testing::TestWithParam<std::tuple<bool, bool>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    spec_ = test::RealisticNktFile(std::get<0>(GetParam()), true);
    if (std::get<1>(GetParam())) reader_.SetSamplesOnDemandFrom(0);
    original_ = test::BuildNktFile(spec_);
    path_ = dir_.path() + "/signed.nkt";
    ASSERT_TRUE(test::WriteFile(path_.c_str(), original_));
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    ASSERT_EQ(reader_.Open(Utf8ToUtf16(path_).c_str()), kFaOk);
  }
  // Signs level 2 as user 1 in memory.
  void SignInMemory() {
    ASSERT_EQ(reader_.PrepareSignatureWrite(), kFaOk);
    ASSERT_EQ(reader_.RecordUserAction(1), kFaOk);
    const _SFASignatureInfo s = Signature(1, u"operator", u"reviewed \u00E9t\u00E9", 1700001000, 250);
    ASSERT_EQ(reader_.AddSignature(1, &s), kFaOk);
  }
  // The file on disk was signed as SignInMemory does, and is otherwise the original.
  void ExpectSignedFile() {
    CNKTFileAccess again;
    ASSERT_EQ(again.Open(Utf8ToUtf16(path_).c_str()), kFaOk);
    _SFASignatureInfo s;
    ASSERT_EQ(again.GetSignature(1, &s), kFaOk);
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(Text(s.levelName), u"Supervisor");
    EXPECT_EQ(Text(s.firstText), u"operator");
    EXPECT_EQ(Text(s.secondText), u"reviewed \u00E9t\u00E9");
    EXPECT_TRUE(SameTime(s.time, Fa(1700001000, 250)));
    ASSERT_EQ(again.GetSignature(0, &s), kFaOk);
    EXPECT_EQ(Text(s.firstText), u"operator");
    EXPECT_EQ(Text(s.secondText), u"approved after check");
    _SFAUserInfo u;
    ASSERT_EQ(again.GetUser(1, &u), kFaOk);
    EXPECT_EQ(Text(u.userName), u"operator");
    EXPECT_EQ(u.enabled, 0);  // the flag byte is cleared when the user signs
    ASSERT_EQ(again.GetUser(0, &u), kFaOk);
    EXPECT_EQ(u.enabled, 1);
    int32_t n = 0;
    ASSERT_EQ(again.GetOperationLogCount(&n), kFaOk);
    ASSERT_EQ(n, 4);
    _SFAOperationLog l;
    ASSERT_EQ(again.GetOperationLog(3, &l), kFaOk);
    EXPECT_EQ(Text(l.user), u"operator");
    EXPECT_EQ(static_cast<uint32_t>(l.operationCode), kOpeLogSignInCode);
    EXPECT_EQ(l.operationKind, 100);

    // Block for block: the new file is the old one, plus the signature at its end. Blocks that
    // are neither scrambled nor changed keep their bytes; the others decode to the same
    // content, but for the new key, the user's flag and the new log entry.
    const auto before = TopLevelBlocks(original_);
    const auto after = TopLevelBlocks(ReadAll(path_));
    ASSERT_EQ(after.size(), before.size() + 1);
    const auto& blocks = again.Blocks();
    ASSERT_EQ(blocks.size(), after.size());
    CNKTFileAccess old;
    ASSERT_EQ(old.OpenBytes(original_), kFaOk);
    size_t identical = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      const uint32_t id = blocks[i]->GetId();
      SCOPED_TRACE(id);
      ASSERT_EQ(id, old.Blocks()[i]->GetId());
      const bool changed = id == kNktEncryptionInfoBlockId || id == kNktUserInfoId || id == kNktStartStopLogId;
      if (changed) continue;
      // The same content written with one key gives the same bytes.
      const uint8_t key[4] = {1, 2, 3, 4};
      test::CMemoryBlockSerializer a, b;
      a.Create();
      b.Create();
      ASSERT_TRUE(blocks[i]->Write(a, key, 4));
      ASSERT_TRUE(old.Blocks()[i]->Write(b, key, 4));
      EXPECT_EQ(a.Bytes(), b.Bytes());
      if (!DependsOnKey(*old.Blocks()[i])) {
        EXPECT_EQ(after[i], before[i]);
        ++identical;
      }
    }
    EXPECT_GE(identical, 20u);
    // Scrambled blocks are written with the file's new key; the signature is scrambled too.
    uint32_t newKey = 0;
    ASSERT_EQ(again.FindBlockAs<CNKTEncryptionInfoBlock>(kNktEncryptionInfoBlockId)->GetKey(newKey), kBlockOk);
    EXPECT_NE(newKey, spec_.key);
    EXPECT_TRUE(blocks.back()->IsScrambled());
    EXPECT_EQ(blocks.back()->GetId(), kNktSignatureId);
    EXPECT_EQ(blocks.back()->GetByteOrder(), blocks.front()->GetByteOrder());
    EXPECT_EQ(blocks.back()->GetVersion(), 0x01010100u);

    struct stat st;
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"signed.nkt"});
  }

  test::TempFolder dir_{"nkt_signin"};
  NktFileSpec spec_;
  std::vector<uint8_t> original_;
  std::string path_;
  CNKTFileAccess reader_;
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, NktSignin, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "BigEndian" : "HostOrder") +
                                  (std::get<1>(info.param) ? "OnDemand" : "");
                         });

TEST_P(NktSignin, UsersLoginAndCrossRealm) {
  int32_t n = 0;
  ASSERT_EQ(reader_.GetUserCount(&n), kFaOk);
  EXPECT_EQ(n, 2);
  _SFAUserInfo u;
  ASSERT_EQ(reader_.GetUser(0, &u), kFaOk);
  EXPECT_EQ(u.userKind, 2);
  EXPECT_EQ(u.userLevel, 7);
  EXPECT_EQ(u.enabled, 1);
  EXPECT_EQ(u.entryByte, 9);
  EXPECT_EQ(u.topLevel, 1);
  EXPECT_EQ(Text(u.userName), u"admin");
  EXPECT_EQ(Text(u.secondText), u"Administrator");
  EXPECT_EQ(Text(u.thirdText), u"plant A");
  ASSERT_EQ(reader_.GetUser(1, &u), kFaOk);
  EXPECT_EQ(u.userKind, 1);
  EXPECT_EQ(u.topLevel, 0);
  EXPECT_EQ(reader_.GetUser(2, &u), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.GetUser(-1, &u), kFaIndexOutOfRange);
  int32_t v = -1;
  ASSERT_EQ(reader_.IsUserCheckOn(&v), kFaOk);
  EXPECT_EQ(v, 1);

  ASSERT_EQ(reader_.GetLoginSetting(&v), kFaOk);
  EXPECT_EQ(v, 5);
  ASSERT_EQ(reader_.IsLoginServerOn(&v), kFaOk);
  EXPECT_EQ(v, 1);
  ASSERT_EQ(reader_.GetLoginOption(&v), kFaOk);
  EXPECT_EQ(v, 0x33);
  char16_t a[64], b[5];
  ASSERT_EQ(reader_.GetLoginServerTexts(64, a, 5, b), kFaOk);
  EXPECT_EQ(std::u16string(a), u"ldap://one");
  EXPECT_EQ(std::u16string(b), u"ldap");  // cut to the buffer
  ASSERT_EQ(reader_.GetLoginText(64, a), kFaOk);
  EXPECT_EQ(std::u16string(a), u"please sign in");
  ASSERT_EQ(reader_.GetPasswordServerCount(&n), kFaOk);
  EXPECT_EQ(n, 2);
  _SFAPasswordServer server;
  ASSERT_EQ(reader_.GetPasswordServer(0, &server), kFaOk);  // the lower order key first
  EXPECT_EQ(server.value, 12);
  EXPECT_EQ(Text(server.server), u"server-a");
  EXPECT_EQ(reader_.GetPasswordServer(2, &server), kFaIndexOutOfRange);

  ASSERT_EQ(reader_.IsCrossRealmOn(&v), kFaOk);
  EXPECT_EQ(v, 1);
  ASSERT_EQ(reader_.GetCrossRealmCount(&n), kFaOk);
  EXPECT_EQ(n, 1);
  _SFACrossRealm realm;
  ASSERT_EQ(reader_.GetCrossRealm(0, &realm), kFaOk);
  EXPECT_EQ(realm.value, 21);
  EXPECT_EQ(Text(realm.realm), u"REALM.EXAMPLE");
  EXPECT_EQ(Text(realm.server), u"kdc.example");
  EXPECT_EQ(reader_.GetCrossRealm(1, &realm), kFaIndexOutOfRange);
}

TEST_P(NktSignin, SignTargetSummary) {
  _SFASignTargetInfo t;
  ASSERT_EQ(reader_.GetSignTargetInfo(&t), kFaOk);
  EXPECT_EQ(t.recordingValue, 0x1234567890ll);
  EXPECT_EQ(t.signatureFlag, 1);
  EXPECT_EQ(t.recordingId.data1, test::SampleGuid(9).data1);
  EXPECT_EQ(Text(t.serialNumber), u"S5N-0042-\u00E9t\u00E9");
  EXPECT_EQ(t.firstScan, 1000);
  EXPECT_EQ(t.lastScan, 1039);
  EXPECT_EQ(t.startMode, 3);
  EXPECT_EQ(t.stopMode, 8);
  EXPECT_EQ(reader_.GetSignTargetInfo(nullptr), kFaBadArgument);
}

TEST_P(NktSignin, SigningRewritesTheFile) {
  SignInMemory();
  EXPECT_TRUE(reader_.AnyModified());
  // The new signature is visible before the save.
  _SFASignatureInfo s;
  ASSERT_EQ(reader_.GetSignature(1, &s), kFaOk);
  EXPECT_EQ(s.result, 1);
  ASSERT_EQ(reader_.SaveSignatures(), kFaOk);
  EXPECT_FALSE(reader_.AnyModified());
  ExpectSignedFile();
  // Nothing more to write: the file stays as it is.
  const auto saved = ReadAll(path_);
  ASSERT_EQ(reader_.SaveSignatures(), kFaOk);
  EXPECT_EQ(ReadAll(path_), saved);
}

TEST_P(NktSignin, SavingWithoutChangesLeavesTheFileAlone) {
  ASSERT_EQ(reader_.PrepareSignatureWrite(), kFaOk);
  ASSERT_EQ(reader_.SaveSignatures(), kFaOk);
  EXPECT_EQ(ReadAll(path_), original_);
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"signed.nkt"});
}

TEST_P(NktSignin, ARewriteThatFailsAtAnyStepKeepsTheFileAndCanBeRepeated) {
  SignInMemory();
  using Step = CAtomicFile::Step;
  // Count the writes of one whole rewrite first, then fail each step, and writes throughout.
  int writes = 0;
  reader_.SecureRewrite().SetFailureHook([&](Step s) {
    if (s == Step::Write) ++writes;
    return s == Step::Rename;  // the count is taken on a rewrite that fails at its end
  });
  ASSERT_EQ(reader_.SaveSignatures(), kFaBadArgument);
  ASSERT_GT(writes, 10);
  EXPECT_EQ(ReadAll(path_), original_);
  EXPECT_TRUE(reader_.AnyModified());

  std::vector<std::function<bool(Step)>> failures = {[](Step s) { return s == Step::Create; },
                                                     [](Step s) { return s == Step::Flush; },
                                                     [](Step s) { return s == Step::Rename; }};
  for (int n : {1, 2, writes / 2, writes}) {
    failures.push_back([n, count = 0](Step s) mutable { return s == Step::Write && ++count == n; });
  }
  for (size_t i = 0; i < failures.size(); ++i) {
    SCOPED_TRACE(i);
    reader_.SecureRewrite().SetFailureHook(failures[i]);
    EXPECT_EQ(reader_.SaveSignatures(), kFaBadArgument);
    EXPECT_EQ(ReadAll(path_), original_);
    EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"signed.nkt"});
    EXPECT_TRUE(reader_.AnyModified());
  }
  reader_.SecureRewrite().SetFailureHook({});
  ASSERT_EQ(reader_.SaveSignatures(), kFaOk);
  ExpectSignedFile();
}

// Every file step of the rewrite (the lock, the new file, each write, the flush and the rename)
// fails once in turn: the file keeps its bytes, nothing is left beside it, the failure is
// reported, and saving again succeeds.
TEST_P(NktSignin, EveryStepOfTheRewriteFailsInTurn) {
  test::RewriteUnderTest rewrite;
  rewrite.target = path_;
  rewrite.prepare = [&] {
    reader_.Close();
    ASSERT_TRUE(test::WriteFile(path_.c_str(), original_));
    ASSERT_EQ(reader_.Open(Utf8ToUtf16(path_).c_str()), kFaOk);
    SignInMemory();
  };
  rewrite.rewrite = [&] { return reader_.SaveSignatures() == kFaOk; };
  rewrite.verify = [&] {
    CNKTFileAccess again;
    ASSERT_EQ(again.Open(Utf8ToUtf16(path_).c_str()), kFaOk);
    _SFASignatureInfo s;
    ASSERT_EQ(again.GetSignature(1, &s), kFaOk);
    EXPECT_EQ(Text(s.firstText), u"operator");
  };
  EXPECT_GT(test::FailEveryStep(rewrite), 10);
}

// A reader that opened the file before another one saved its signature does not overwrite that
// save with its older blocks: its rewrite fails and leaves the file; opened again, it signs on
// top of the other signature.
TEST_P(NktSignin, ARewriteOverAnotherProgramsSaveIsRefused) {
  CNKTFileAccess other;
  ASSERT_EQ(other.Open(Utf8ToUtf16(path_).c_str()), kFaOk);
  SignInMemory();
  ASSERT_EQ(reader_.SaveSignatures(), kFaOk);
  const auto saved = ReadAll(path_);

  ASSERT_EQ(other.PrepareSignatureWrite(), kFaOk);
  const _SFASignatureInfo s = Signature(1, u"late", u"stale copy", 1700002000, 0);
  ASSERT_EQ(other.AddSignature(2, &s), kFaOk);
  EXPECT_EQ(other.SaveSignatures(), kFaBadArgument);
  EXPECT_EQ(ReadAll(path_), saved);
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"signed.nkt"});

  CNKTFileAccess reopened;
  ASSERT_EQ(reopened.Open(Utf8ToUtf16(path_).c_str()), kFaOk);
  ASSERT_EQ(reopened.PrepareSignatureWrite(), kFaOk);
  ASSERT_EQ(reopened.AddSignature(2, &s), kFaOk);
  ASSERT_EQ(reopened.SaveSignatures(), kFaOk);
  // The reader's own rewrite is the file it knows: it can save again.
  ASSERT_EQ(reopened.RecordUserAction(1), kFaOk);
  ASSERT_EQ(reopened.SaveSignatures(), kFaOk);
  CNKTFileAccess last;
  ASSERT_EQ(last.Open(Utf8ToUtf16(path_).c_str()), kFaOk);
  _SFASignatureInfo got;
  ASSERT_EQ(last.GetSignature(1, &got), kFaOk);
  EXPECT_EQ(Text(got.firstText), u"operator");
  ASSERT_EQ(last.GetSignature(2, &got), kFaOk);
  EXPECT_EQ(Text(got.firstText), u"late");
}

TEST_P(NktSignin, SignatureResultsLevelsAndTexts) {
  const _SFASignatureInfo zero = Signature(0, u"a", u"", 5, 6);
  const _SFASignatureInfo other = Signature(5, u"b", u"c", 7, 8);
  ASSERT_EQ(reader_.AddSignature(2, &zero), kFaOk);
  ASSERT_EQ(reader_.AddSignature(1, &other), kFaOk);
  EXPECT_EQ(reader_.AddSignature(3, &zero), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.AddSignature(-1, &zero), kFaIndexOutOfRange);
  EXPECT_EQ(reader_.AddSignature(0, nullptr), kFaBadArgument);
  const auto* last = dynamic_cast<const CNKTSignatureBlock*>(reader_.Blocks().back().get());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetResult(), 1);
  EXPECT_EQ(last->GetLevel(), 2);
  const auto* before = dynamic_cast<const CNKTSignatureBlock*>(reader_.Blocks()[reader_.Blocks().size() - 2].get());
  EXPECT_EQ(before->GetResult(), 0);
  EXPECT_EQ(before->GetLevel(), 3);

  // The longest texts the record holds fit the stored limits whole.
  _SFASignatureInfo longTexts = Signature(1, u"", u"", 1, 0);
  std::fill(std::begin(longTexts.firstText), std::end(longTexts.firstText) - 1, u'\u00E9');    // 2 bytes each
  std::fill(std::begin(longTexts.secondText), std::end(longTexts.secondText) - 1, u'\u2713');  // 3 bytes each
  ASSERT_EQ(reader_.AddSignature(0, &longTexts), kFaOk);
  const auto* cut = dynamic_cast<const CNKTSignatureBlock*>(reader_.Blocks().back().get());
  EXPECT_EQ(cut->GetFirstText().size(), 23u * 2);
  EXPECT_EQ(cut->GetSecondText().size(), 39u * 3);
}

TEST_P(NktSignin, RecordUserActionNeedsAKnownUser) {
  EXPECT_EQ(reader_.RecordUserAction(2), kFaBadArgument);
  EXPECT_EQ(reader_.RecordUserAction(-1), kFaBadArgument);
  EXPECT_FALSE(reader_.AnyModified());
  ASSERT_EQ(reader_.RecordUserAction(0), kFaOk);
  int32_t n = 0;
  ASSERT_EQ(reader_.GetOperationLogCount(&n), kFaOk);
  EXPECT_EQ(n, 4);
}

TEST(NktSigninPlain, AnUnsecuredFileAnswersOne) {
  CNKTFileAccess reader;
  ASSERT_EQ(reader.OpenBytes(test::BuildNktFile(test::RealisticNktFile(true, false))), kFaOk);
  EXPECT_FALSE(reader.IsSecured());
  const _SFASignatureInfo s = Signature(1, u"x", u"y", 1, 2);
  EXPECT_EQ(reader.AddSignature(0, &s), kFaNotSupported);
  int32_t n = -7;
  EXPECT_EQ(reader.GetUserCount(&n), kFaNotSupported);
  EXPECT_EQ(reader.IsLoginServerOn(&n), kFaNotSupported);
  EXPECT_EQ(reader.IsUserCheckOn(&n), kFaNotSupported);
  EXPECT_EQ(reader.GetCrossRealmCount(&n), kFaNotSupported);
  char16_t t[4];
  EXPECT_EQ(reader.GetLoginText(4, t), kFaNotSupported);
  EXPECT_EQ(n, -7);
  EXPECT_EQ(reader.GetSignatureCount(&n), kFaOk);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(reader.PrepareSignatureWrite(), kFaOk);
  EXPECT_EQ(reader.SaveSignatures(), kFaNotSupported);
  // A user action is recorded in any file with a log and a user table.
  EXPECT_EQ(reader.RecordUserAction(0), kFaOk);
}

TEST(NktSigninPlain, AnEmptyUserTableOrMissingBlocks) {
  NktFileSpec spec = test::RealisticNktFile(false, true);
  spec.users->users.clear();
  spec.login.reset();
  spec.crossRealm.reset();
  CNKTFileAccess reader;
  ASSERT_EQ(reader.OpenBytes(test::BuildNktFile(spec)), kFaOk);
  int32_t v = -1;
  EXPECT_EQ(reader.IsUserCheckOn(&v), kFaIndexOutOfRange);
  ASSERT_EQ(reader.GetUserCount(&v), kFaOk);
  EXPECT_EQ(v, 0);
  _SFAUserInfo u;
  EXPECT_EQ(reader.GetUser(0, &u), kFaIndexOutOfRange);
  EXPECT_EQ(reader.GetLoginSetting(&v), kFaNotSupported);
  EXPECT_EQ(reader.IsCrossRealmOn(&v), kFaNotSupported);
  EXPECT_EQ(reader.RecordUserAction(0), kFaBadArgument);
}

TEST(NktSigninRewrite, ARewriteOfAFileThatCannotBeWrittenFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind this user";
  test::TempFolder dir("nkt_readonly");
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.path() + "/ro.nkt";
  const auto bytes = test::BuildNktFile(test::RealisticNktFile(true, true));
  ASSERT_TRUE(test::WriteFile(path.c_str(), bytes));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  CNKTFileAccess reader;
  ASSERT_EQ(reader.Open(Utf8ToUtf16(path).c_str()), kFaOk);
  EXPECT_EQ(reader.PrepareSignatureWrite(), kFaOk);
  EXPECT_FALSE(reader.SecureRewrite().IsLocked());
  ASSERT_EQ(reader.RecordUserAction(0), kFaOk);
  EXPECT_EQ(reader.SaveSignatures(), kFaBadArgument);
  EXPECT_EQ(ReadAll(path), bytes);
}

TEST(NktSigninRewrite, SerializerHandOverAndWritingWithoutOne) {
  CNKTFileAccess reader;
  ASSERT_EQ(reader.OpenBytes(test::BuildNktFile(test::RealisticNktFile(false, true))), kFaOk);
  CNKTSecurityFileSerializeHelper& helper = reader.SecureRewrite();
  uint8_t key[4];
  StoreLE32(key, test::RealisticNktFile(false, true).key);
  EXPECT_FALSE(helper.WriteAllBlocks(key));
  test::CMemoryBlockSerializer first, second;
  ASSERT_TRUE(first.Create());
  helper.SetSerializer(&first);
  ASSERT_TRUE(helper.WriteAllBlocks(key));
  EXPECT_FALSE(first.Bytes().empty());
  // Another serializer closes the open one; null keeps the current one.
  helper.SetSerializer(&second);
  EXPECT_EQ(first.GetState(), kWriterClosed);
  helper.SetSerializer(nullptr);
  EXPECT_EQ(helper.GetSerializer(), &second);
  // What was written reads back as the same file.
  CNKTFileAccess back;
  EXPECT_EQ(back.OpenBytes(first.Bytes()), kFaOk);
}

}  // namespace
}  // namespace ost
