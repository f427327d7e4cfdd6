// The sign-in groups over real secured files (NKT and KTA, through their readers): which files
// belong together, local sign-in with its failure counts and lockout, signing in a batch (all
// or nothing from the first failure on) and continuously (each file by itself), the reasons a
// file is not signable, the queries of the screens, reuse from the stock, the UI-thread guard and
// the wiped user table.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <thread>

#include "signature/SigninGroup.h"
#include "signature/kerberos/SigninCodes.h"
#include "tests/signature/SigninTestSupport.h"
#include "tests/support/KdcFixtures.h"

namespace ost {
namespace {

using test::SignIn;
using test::SigninFilePlan;
using test::Text;

class SigninGroups : public ::testing::Test {
 protected:
  std::vector<std::string> Write(const std::vector<SigninFilePlan>& plans, bool kta = false) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < plans.size(); ++i) {
      const std::string name = "f" + std::to_string(next_++) + (kta ? ".kta" : ".nkt");
      paths.push_back(kta ? files_.Kta(name, plans[i]) : files_.Nkt(name, plans[i]));
    }
    return paths;
  }
  test::SigninFiles files_;
  int next_ = 0;
};

TEST_F(SigninGroups, WhichFilesBelongTogether) {
  SigninFilePlan batch;
  SigninFilePlan continuous;
  continuous.signatureMode = 1;
  auto three = [](SigninFilePlan plan) { return test::Consecutive(3, plan); };
  struct Case {
    const char* what;
    bool continuous;
    std::vector<SigninFilePlan> plans;
    int32_t result;
  };
  std::vector<Case> cases = {
      {"one batch file", false, {batch}, kSigninOk},
      {"a batch of three", false, three(batch), kSigninOk},
      {"continuous files as a batch", false, three(continuous), kSigninNotTogether},
      {"batch files as continuous", true, three(batch), kSigninNotTogether},
      {"continuous files", true, three(continuous), kSigninOk},
  };
  auto changed = [&](const char* what, bool isContinuous, int file, auto change, int32_t result) {
    std::vector<SigninFilePlan> plans = three(isContinuous ? continuous : batch);
    change(plans[static_cast<size_t>(file)]);
    cases.push_back({what, isContinuous, plans, result});
  };
  for (bool c : {false, true}) {
    changed(
        "a gap", c, 2, [](SigninFilePlan& p) { p.firstScan += 1; }, kSigninNotTogether);
    changed(
        "an overlap", c, 2, [](SigninFilePlan& p) { p.firstScan -= 10; }, kSigninOk);
    changed(
        "another batch name", c, 1, [](SigninFilePlan& p) { p.batchName = "BATCH-8"; }, kSigninNotTogether);
    changed(
        "another recording", c, 1, [](SigninFilePlan& p) { p.recordingSeed = 10; }, kSigninNotTogether);
    changed(
        "a file of the other mode", c, 1, [c](SigninFilePlan& p) { p.signatureMode = c ? 0 : 1; }, kSigninNotTogether);
  }
  // Batch only: the same signatures in every file, and a complete batch.
  const SigninFilePlan::Signed first{0, "alice", "ok"};
  changed(
      "one file signed", false, 1, [&](SigninFilePlan& p) { p.signatures = {first}; }, kSigninNotTogether);
  std::vector<SigninFilePlan> allSigned = three(batch);
  for (SigninFilePlan& p : allSigned) p.signatures = {first};
  cases.push_back({"every file signed alike", false, allSigned, kSigninOk});
  allSigned[1].signatures[0].comment = "other";
  cases.push_back({"another comment", false, allSigned, kSigninNotTogether});
  changed(
      "started automatically", false, 0, [](SigninFilePlan& p) { p.startedByHand = false; }, kSigninNotTogether);
  changed(
      "stopped automatically", false, 2, [](SigninFilePlan& p) { p.stoppedByHand = false; }, kSigninNotTogether);
  changed(
      "a middle file stopped automatically", false, 1, [](SigninFilePlan& p) { p.stoppedByHand = false; }, kSigninOk);
  // Continuous files need neither.
  changed(
      "continuous: one file signed", true, 1, [&](SigninFilePlan& p) { p.signatures = {first}; }, kSigninOk);
  changed(
      "continuous: started automatically", true, 0, [](SigninFilePlan& p) { p.startedByHand = false; }, kSigninOk);

  for (const Case& c : cases) {
    const std::vector<std::string> paths = Write(c.plans);
    if (c.continuous) {
      test::Continuous group;
      EXPECT_EQ(test::OpenGroup(*group, paths), c.result) << c.what;
    } else {
      test::Batch group;
      EXPECT_EQ(test::OpenGroup(*group, paths), c.result) << c.what;
    }
  }
}

TEST_F(SigninGroups, LocalSignIn) {
  SigninFilePlan plan;
  plan.signatureMode = 1;
  plan.failureLimit = 0;  // no limit: the wrong passwords below disable nobody
  plan.users = {{"alice", "A-1", "alice-pw"},
                {"bob", "B-2", "bob-pw", true, 0x1},
                {"kind", "K", "kind-pw", false},
                {"barred", "X", "barred-pw", true, 7, true, false},
                {"remote", "R", "remote-pw", true, 7, false}};
  const std::vector<std::string> paths = Write({plan});
  test::Continuous group;
  ASSERT_EQ(test::OpenGroup(*group, paths), kSigninOk);
  EXPECT_TRUE(group->IsUserIdChecked());
  struct Case {
    const char16_t *name, *id, *password;
    int32_t result;  // 0: any sign-in number
  };
  const Case cases[] = {
      {u"alice", u"A-1", u"alice-pw", 0},
      {u"alice", u"A-2", u"alice-pw", kSigninUnknownUser},  // the ID is checked
      {u"Alice", u"A-1", u"alice-pw", kSigninUnknownUser},  // exact names
      {u"nobody", u"", u"", kSigninUnknownUser},
      {u"kind", u"K", u"kind-pw", kSigninUserDisabled},
      {u"barred", u"X", u"barred-pw", kSigninUserDisabled},
      {u"remote", u"R", u"remote-pw", kSigninNoLocalPassword},
      {u"bob", u"B-2", u"alice-pw", kSigninWrongPassword},
      {u"bob", u"B-2", u"bob-p", kSigninWrongPassword},    // a prefix
      {u"bob", u"B-2", u"bob-pwx", kSigninWrongPassword},  // longer
      {u"bob", u"B-2", u"", kSigninWrongPassword},
      {u"bob", u"B-2", u"bob-pw", 0},
  };
  int32_t last = -1;
  for (const Case& c : cases) {
    const int32_t r = SignIn(*group, c.name, c.id, c.password);
    if (c.result == 0) {
      EXPECT_GT(r, last) << Utf16ToUtf8(c.name);  // numbers grow and are never reused
      last = r;
    } else {
      EXPECT_EQ(r, c.result) << Utf16ToUtf8(c.name) << " " << Utf16ToUtf8(c.password);
    }
  }
  // Without a limit the remaining attempts go below zero; a success answers the limit and the
  // user's levels.
  int32_t remaining = 1, all = -1, mask = -1;
  EXPECT_EQ(group->SignIn(u"alice", u"A-1", u"wrong", &remaining, &all, &mask), kSigninWrongPassword);
  EXPECT_EQ(remaining, -1);
  const int32_t number = group->SignIn(u"alice", u"A-1", u"alice-pw", &remaining, &all, &mask);
  ASSERT_GE(number, 0);
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(mask, 7);
  char16_t name[32], id[32];
  EXPECT_EQ(group->GetUserInfo(number, name, id, &mask), kSigninOk);
  EXPECT_EQ(Text(name), u"alice");
  EXPECT_EQ(Text(id), u"A-1");
  EXPECT_EQ(group->GetUserInfo(last, name, id, &mask), kSigninOk);  // bob
  EXPECT_EQ(mask, 1);
  EXPECT_EQ(group->GetUserInfo(number + 100, name, id, &mask), kSigninUnknownSession);
  EXPECT_EQ(group->GetUserInfo(-1, name, id, &mask), kSigninUnknownSession);
  group->CloseFiles();
  EXPECT_EQ(group->GetUserInfo(number, name, id, &mask), kSigninClosed);
  EXPECT_EQ(SignIn(*group, u"alice", u"A-1", u"alice-pw"), kSigninClosed);
}

TEST_F(SigninGroups, WithoutTheIdCheckTheFirstOfTwoNamesakesIsChosen) {
  SigninFilePlan plan;
  plan.userIdCheck = false;
  plan.users = {{"dup", "one", "first-pw", true, 0x1}, {"dup", "two", "second-pw", true, 0x7}};
  test::Batch group;
  ASSERT_EQ(test::OpenGroup(*group, Write({plan})), kSigninOk);
  EXPECT_FALSE(group->IsUserIdChecked());
  EXPECT_EQ(SignIn(*group, u"dup", u"anything", u"second-pw"), kSigninWrongPassword);
  int32_t remaining = 0, all = 0, mask = 0;
  EXPECT_GE(group->SignIn(u"dup", u"", u"first-pw", &remaining, &all, &mask), 0);
  EXPECT_EQ(mask, 1);
}

// Kerberos texts go to the check whole: one that does not fit its field fails the sign-in (-11,
// not counted) before any exchange, where a cut text would have been sent. A file that names no
// password server fails the same way.
TEST_F(SigninGroups, KerberosTextsThatDoNotFitFailWithoutAnExchange) {
  test::FakeKdc kdc([](const test::Bytes&, int) {
    return test::FakeKdcAnswer{test::Framed(test::MakeKrbError(6, "R.TEST", {}))};  // unknown client
  });
  struct Case {
    const char* what;
    std::string host, realm, secret;
    std::u16string password;
    bool servers;
    bool reaches;
  };
  // The file's service secret, 33 bytes here, would reach the KDC cut to 31 if read into the
  // 32-character field of the record.
  const Case cases[] = {
      {"fitting", "svc", "r.test", "secret", u"pw", true, true},
      {"secret of 32 bytes", "svc", "r.test", std::string(32, 's'), u"pw", true, true},
      {"secret of 33 bytes", "svc", "r.test", std::string(33, 's'), u"pw", true, false},
      {"password of 33 bytes", "svc", "r.test", "secret", std::u16string(33, u'p'), true, false},
      {"no password server", "svc", "r.test", "secret", u"pw", false, false},
  };
  for (const Case& c : cases) {
    SigninFilePlan plan;
    plan.loginServer = true;
    plan.serviceHost = c.host;
    plan.realm = c.realm;
    plan.serviceSecret = c.secret;
    if (c.servers) plan.passwordServers = {{kdc.port(), "127.0.0.1"}};
    test::Batch group;
    ASSERT_EQ(test::OpenGroup(*group, Write({plan})), kSigninOk) << c.what;
    const int before = kdc.requests();
    int32_t remaining = 99;
    EXPECT_EQ(SignIn(*group, u"alice", u"A-1", c.password.c_str(), &remaining), kSigninKerberosFailed) << c.what;
    EXPECT_EQ(remaining, 99) << c.what;
    EXPECT_EQ(kdc.requests() > before, c.reaches) << c.what;
  }
}

// A wrong local password counts; reaching the limit disables the user in the file itself (NKT
// and KTA alike), with an entry in the file's log, and a continuous group then refuses the user
// (-7), a batch group, which closed its files, everything (-20).
TEST_F(SigninGroups, LocalLockout) {
  for (bool kta : {false, true}) {
    for (bool continuous : {true, false}) {
      SCOPED_TRACE(std::string(kta ? "KTA " : "NKT ") + (continuous ? "continuous" : "batch"));
      SigninFilePlan plan;
      plan.signatureMode = continuous ? 1 : 0;
      plan.failureLimit = 2;
      const std::vector<std::string> paths = Write(test::Consecutive(2, plan), kta);
      test::Continuous c;
      test::Batch b;
      CGSigninGroup& group = continuous ? static_cast<CGSigninGroup&>(*c) : *b;
      int32_t limit = 0;
      ASSERT_EQ(test::OpenGroup(group, paths, &limit), kSigninOk);
      EXPECT_EQ(limit, 2);
      int32_t remaining = -1;
      EXPECT_EQ(SignIn(group, u"bob", u"B-2", u"wrong", &remaining), kSigninWrongPassword);
      EXPECT_EQ(remaining, 1);
      // Another user's failures are that user's.
      EXPECT_GE(SignIn(group, u"alice", u"A-1", u"alice-pw"), 0);
      EXPECT_EQ(SignIn(group, u"bob", u"B-2", u"wrong", &remaining), kSigninWrongPassword);
      EXPECT_EQ(remaining, 0);
      EXPECT_EQ(SignIn(group, u"bob", u"B-2", u"bob-pw"), continuous ? kSigninUserDisabled : kSigninClosed);
      EXPECT_EQ(group.IsOpen(), continuous);
      group.CloseFiles();

      // The reference file holds it; the other file (of other scans) does not.
      const test::StoredSigning reference = test::ReadStored(paths[1]);
      ASSERT_TRUE(reference.ok);
      EXPECT_EQ(reference.users[1].enabled, 0);
      EXPECT_EQ(reference.users[0].enabled, 1);
      EXPECT_EQ(reference.lastLogUser, u"bob");
      EXPECT_EQ(test::ReadStored(paths[0]).users[1].enabled, 1);
      // Opened again, the user stays barred.
      test::Continuous again;
      test::Batch againBatch;
      CGSigninGroup& reopened = continuous ? static_cast<CGSigninGroup&>(*again) : *againBatch;
      ASSERT_EQ(test::OpenGroup(reopened, paths), kSigninOk);
      EXPECT_EQ(SignIn(reopened, u"bob", u"B-2", u"bob-pw"), kSigninUserDisabled);
    }
  }
}

TEST_F(SigninGroups, SignChecks) {
  test::Batch group;
  EXPECT_EQ(group->Sign(0, 0, 0, u"", 0), kSigninClosed);
  SigninFilePlan plan;
  plan.signatures = {{2, "carol", "earlier"}};
  ASSERT_EQ(test::OpenGroup(*group, Write({plan})), kSigninOk);
  const int32_t alice = SignIn(*group, u"alice", u"A-1", u"alice-pw");
  const int32_t bob = SignIn(*group, u"bob", u"B-2", u"bob-pw");
  ASSERT_GE(alice, 0);
  ASSERT_GE(bob, 0);
  EXPECT_EQ(group->GetSignatureLevelCount(), 3);
  EXPECT_EQ(group->Sign(bob + 1, 0, 0, u"", 0), kSigninUnknownSession);
  EXPECT_EQ(group->Sign(alice, -1, 0, u"", 0), kSigninNoSuchFile);
  EXPECT_EQ(group->Sign(alice, 3, 0, u"", 0), kSigninNoSuchFile);
  EXPECT_EQ(group->Sign(alice, 2, 0, u"", 0), kSigninAlreadySigned);
  EXPECT_EQ(group->Sign(bob, 1, 0, u"", 0), kSigninLevelNotAllowed);  // bob may sign level 0 only
  SSigninSignature record;
  ASSERT_TRUE(group->GetSignature(2, &record));
  EXPECT_EQ(Text(record.userName), u"carol");
  EXPECT_EQ(Text(record.comment), u"earlier");
  EXPECT_EQ(Text(record.levelName), u"Manager");
  int32_t state = -1;
  EXPECT_EQ(group->GetFileLevelState(alice, 0, 2, &state), kSigninOk);
  EXPECT_EQ(state, kLevelNotAdded);
  EXPECT_EQ(group->GetFileLevelState(alice, 1, 0, &state), kSigninNoSuchFile);
  EXPECT_EQ(group->GetFileLevelState(alice, 0, 3, &state), kSigninNoSuchFile);
  EXPECT_EQ(group->GetFileLevelState(bob + 1, 0, 0, &state), kSigninUnknownSession);
  char16_t path[kSigninPathChars];
  EXPECT_EQ(group->GetFilePath(0, path), kSigninOk);
  EXPECT_EQ(Utf16ToUtf8(Text(path)), files_.Folder() + "/f0.nkt");
  EXPECT_EQ(group->GetFilePath(1, path), kSigninNoSuchFile);
  EXPECT_EQ(group->GetFileCount(), 1);
  group->CloseFiles();
  EXPECT_EQ(group->GetFilePath(0, path), kSigninClosed);
  EXPECT_EQ(group->GetFileLevelState(alice, 0, 0, &state), kSigninClosed);
  EXPECT_FALSE(group->GetSignature(0, &record));
  EXPECT_EQ(group->GetFileCount(), 0);
}

// Every file of a batch gets the same signature, saved into the file itself.
TEST_F(SigninGroups, ABatchIsSignedInEveryFile) {
  for (bool kta : {false, true}) {
    SCOPED_TRACE(kta ? "KTA" : "NKT");
    const std::vector<std::string> paths = Write(test::Consecutive(3), kta);
    std::vector<std::vector<uint8_t>> originals;
    for (const std::string& path : paths) originals.push_back(test::ReadBytes(path));
    test::Batch group;
    ASSERT_EQ(test::OpenGroup(*group, paths), kSigninOk);
    std::vector<std::string> backups;
    for (int i = 0; i < 3; ++i) backups.push_back(Utf16ToUtf8(group->GetFile(i)->GetBackupPath()));
    const int32_t alice = SignIn(*group, u"alice", u"A-1", u"alice-pw");
    ASSERT_GE(alice, 0);
    const int64_t before = std::time(nullptr);
    ASSERT_EQ(group->Sign(alice, 1, 1, u"reviewed", 0), kSigninOk);
    const int64_t after = std::time(nullptr);
    SSigninSignature record;
    ASSERT_TRUE(group->GetSignature(1, &record));
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(Text(record.userName), u"alice");
    EXPECT_EQ(group->Sign(alice, 1, 0, u"again", 0), kSigninAlreadySigned);
    for (int i = 0; i < 3; ++i) {
      int32_t state = -1;
      EXPECT_EQ(group->GetFileLevelState(alice, i, 1, &state), kSigninOk);
      EXPECT_EQ(state, kLevelSigned) << i;
    }
    EXPECT_EQ(group->CloseFiles(), kSigninOk);
    for (const std::string& path : paths) {
      const test::StoredSigning stored = test::ReadStored(path);
      ASSERT_TRUE(stored.ok) << path;
      const _SFASignatureInfo& s = stored.signatures[1];
      EXPECT_EQ(s.result, 1) << path;
      EXPECT_EQ(Text(s.firstText), u"alice") << path;
      EXPECT_EQ(Text(s.secondText), u"reviewed") << path;
      EXPECT_GE(s.time.seconds, before) << path;
      EXPECT_LE(s.time.seconds, after) << path;
      EXPECT_EQ(stored.signatures[0].result, -1) << path;
    }
    // The copies hold the files as they were before the signatures.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(test::ReadBytes(backups[i]), originals[i]) << i;
      EXPECT_NE(test::ReadBytes(paths[i]), originals[i]) << i;
    }
  }
}

// The second of three files cannot be saved (another program saved it meanwhile): the first
// keeps its signature, the second and third are marked not signed and stay unsigned on disk.
// A batch of one file that fails answers -17.
TEST_F(SigninGroups, ABatchStopsAtTheFirstFileThatFails) {
  for (int count : {3, 1}) {
    SCOPED_TRACE(count);
    const std::vector<std::string> paths = Write(test::Consecutive(count));
    test::Batch group;
    ASSERT_EQ(test::OpenGroup(*group, paths), kSigninOk);
    const int32_t alice = SignIn(*group, u"alice", u"A-1", u"alice-pw");
    test::ReplaceBySameBytes(paths[count == 3 ? 1 : 0]);
    EXPECT_EQ(group->Sign(alice, 0, 0, u"ok", 0), count == 3 ? kSigninOk : kSigninSaveFailed);
    const int32_t expected[3] = {count == 3 ? kLevelSigned : kLevelNotSaved, kLevelNotSaved, kLevelNotSaved};
    for (int i = 0; i < count; ++i) {
      int32_t state = -1;
      EXPECT_EQ(group->GetFileLevelState(alice, i, 0, &state), kSigninOk);
      EXPECT_EQ(state, expected[i]) << i;
    }
    group->CloseFiles();
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(test::ReadStored(paths[i]).signatures[0].result, expected[i] == kLevelSigned ? 0 : -1) << i;
  }
}

// Each file of a continuous group is checked by itself: a file that does not know, enable or
// allow the signer is not signable, answers why, and is left unsigned, while the others are
// signed.
TEST_F(SigninGroups, ContinuousFilesAreSignedEachByItself) {
  SigninFilePlan base;
  base.signatureMode = 1;
  std::vector<SigninFilePlan> plans = test::Consecutive(7, base);
  plans[0].signatures = {{0, "carol", "signed before"}};  // reason 1
  plans[1].users = {{"bob", "B-2", "bob-pw"}};            // 2: no alice
  plans[2].users[0].usable = false;                       // 3
  plans[3].users[0].localPassword = false;                // 4
  plans[4].users[0].password = "other-pw";                // 5
  plans[5].users[0].levels = 0x6;                         // 6: not level 0
  const std::vector<std::string> paths = Write(plans);
  test::Continuous group;
  ASSERT_EQ(test::OpenGroup(*group, paths), kSigninOk);
  const int32_t alice = SignIn(*group, u"alice", u"A-1", u"alice-pw");
  ASSERT_GE(alice, 0);
  for (int i = 0; i < 7; ++i) {
    bool signable = true;
    int32_t reason = -1;
    ASSERT_EQ(group->CheckSignable(alice, i, 0, &signable, &reason), kSigninOk);
    EXPECT_EQ(reason, i < 6 ? i + 1 : 0) << i;
    EXPECT_EQ(signable, i == 6) << i;
  }
  bool signable;
  int32_t reason;
  EXPECT_EQ(group->CheckSignable(alice + 1, 0, 0, &signable, &reason), kSigninUnknownSession);
  EXPECT_EQ(group->CheckSignable(alice, 7, 0, &signable, &reason), kSigninNoSuchFile);
  EXPECT_EQ(group->CheckSignable(alice, 0, 3, &signable, &reason), kSigninNoSuchFile);

  ASSERT_EQ(group->Sign(alice, 0, 0, u"continuous", 0), kSigninOk);
  for (int i = 0; i < 7; ++i) {
    int32_t state = -1;
    group->GetFileLevelState(alice, i, 0, &state);
    EXPECT_EQ(state, i == 6 ? kLevelSigned : kLevelNotAdded) << i;
  }
  group->CloseFiles();
  EXPECT_EQ(group->CheckSignable(alice, 0, 0, &signable, &reason), kSigninClosed);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(test::ReadStored(paths[i]).signatures[0].result, i == 6 ? 0 : -1) << i;
  EXPECT_EQ(Text(test::ReadStored(paths[0]).signatures[0].firstText), u"carol");
}

TEST_F(SigninGroups, ContinuousSigningWhereEveryFileRefuses) {
  SigninFilePlan plan;
  plan.signatureMode = 1;
  std::vector<SigninFilePlan> plans = test::Consecutive(2, plan);
  plans[0].users[0].levels = 0x2;
  plans[1].users[0].levels = 0x3;  // the reference: alice may sign level 0 here only
  plans[1].signatures = {};
  const std::vector<std::string> paths = Write(plans);
  test::Continuous group;
  ASSERT_EQ(test::OpenGroup(*group, paths), kSigninOk);
  const int32_t alice = SignIn(*group, u"alice", u"A-1", u"alice-pw");
  test::ReplaceBySameBytes(paths[1]);  // and cannot save there
  EXPECT_EQ(group->Sign(alice, 0, 0, u"", 0), kSigninFileFailed);
  int32_t states[2];
  for (int i = 0; i < 2; ++i) group->GetFileLevelState(alice, i, 0, &states[i]);
  EXPECT_EQ(states[0], kLevelNotAdded);
  EXPECT_EQ(states[1], kLevelNotSaved);
}

TEST_F(SigninGroups, TheBatchGroupCallsEveryFileSignable) {
  test::Batch group;
  ASSERT_EQ(test::OpenGroup(*group, Write({SigninFilePlan{}})), kSigninOk);
  bool signable = false;
  int32_t reason = -1;
  EXPECT_EQ(group->CheckSignable(12345, 9, 7, &signable, &reason), kSigninOk);
  EXPECT_TRUE(signable);
  EXPECT_EQ(reason, 0);
  CGSigninGroup& base = *group;
  EXPECT_EQ(base.IsContinuous(), 0);
}

// A disposed group and its files wait in the stock and come back as new: closed, no files, no
// backup folder, the defaults; the readers they held are closed.
TEST_F(SigninGroups, ReuseFromTheStock) {
  // What earlier tests parked goes first.
  for (const CGClassDesc* kind : {&CGSigninBatchGroup::kClassDesc, &CGSigninFile::kClassDesc})
    while (CGCore* parked = CGTakeFromStock(kind, nullptr)) delete parked;
  const std::vector<std::string> paths = Write({SigninFilePlan{}});
  CGSigninBatchGroup* group = CreateSigninBatchGroup(&test::SigninRootMaster());
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(test::OpenGroup(*group, paths), kSigninOk);
  ASSERT_GE(SignIn(*group, u"alice", u"A-1", u"alice-pw"), 0);
  CGSigninFile* file = group->GetFile(0);
  group->DeleteWorkFolder();
  group->Dispose();

  CGSigninBatchGroup* again = CreateSigninBatchGroup(&test::SigninRootMaster());
  EXPECT_EQ(again, group);
  EXPECT_FALSE(again->IsOpen());
  EXPECT_EQ(again->GetFileCount(), 0);
  EXPECT_TRUE(again->GetBackupFolder().empty());
  EXPECT_EQ(again->GetFailureLimit(), 3);
  EXPECT_EQ(again->GetSignatureLevelCount(), -1);
  EXPECT_EQ(again->GetUserCount(), -1);
  EXPECT_TRUE(again->IsUserIdChecked());
  EXPECT_EQ(again->GetParent(), &test::SigninRootMaster());
  // The file object comes back too, and the data file is free for another signer.
  ASSERT_EQ(test::OpenGroup(*again, paths), kSigninOk);
  EXPECT_EQ(again->GetFile(0), file);
  EXPECT_EQ(again->GetFile(0)->GetLevelState(0), kLevelNotAdded);
  const int32_t alice = SignIn(*again, u"alice", u"A-1", u"alice-pw");
  EXPECT_EQ(again->Sign(alice, 0, 0, u"", 0), kSigninOk);
  again->CloseFiles();
  again->DeleteWorkFolder();
  again->Dispose();
  // A continuous group is another class: not the parked batch group.
  CGSigninContinousGroup* other = CreateSigninContinousGroup(&test::SigninRootMaster());
  EXPECT_NE(static_cast<CGCore*>(other), static_cast<CGCore*>(group));
  other->Dispose();
}

// Sign-ins belong to the UI thread (the first to sign in): another thread checks nothing, is
// told so on standard error, and takes no sign-in number.
TEST_F(SigninGroups, SignInOnlyOnTheUiThread) {
  test::Batch group;
  ASSERT_EQ(test::OpenGroup(*group, Write({SigninFilePlan{}})), kSigninOk);
  const int32_t first = SignIn(*group, u"alice", u"A-1", u"alice-pw");
  ASSERT_GE(first, 0);
  int32_t elsewhere = 0;
  ::testing::internal::CaptureStderr();
  std::thread([&] { elsewhere = SignIn(*group, u"alice", u"A-1", u"alice-pw"); }).join();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(elsewhere, kSigninKerberosFailed);
  EXPECT_NE(said.find("UI thread"), std::string::npos);
  EXPECT_EQ(said.find("alice-pw"), std::string::npos);
  EXPECT_EQ(SignIn(*group, u"alice", u"A-1", u"alice-pw"), first + 1);
}

// The user table holds the files' passwords: it is wiped when the files close and when a reload
// reuses it.
TEST_F(SigninGroups, TheUserTableIsWiped) {
  auto allZero = [](std::span<const SSigninUserEntry> table) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(table.data());
    return std::all_of(bytes, bytes + table.size_bytes(), [](uint8_t b) { return b == 0; });
  };
  SigninFilePlan big;
  big.users.push_back({"carol", "C-3", "carol-pw"});
  SigninFilePlan small;
  const std::vector<std::string> bigFile = Write({big}), smallFile = Write({small});
  test::Batch group;
  ASSERT_EQ(test::OpenGroup(*group, bigFile), kSigninOk);
  ASSERT_EQ(group->GetUserTableStorage().size(), 3u);
  EXPECT_FALSE(allZero(group->GetUserTableStorage()));
  EXPECT_EQ(group->CloseFiles(), kSigninOk);
  EXPECT_EQ(group->GetUserTableStorage().size(), 3u);
  EXPECT_TRUE(allZero(group->GetUserTableStorage()));
  // A smaller table reuses the storage; nothing of the old users is left past the new ones.
  ASSERT_EQ(test::OpenGroup(*group, smallFile), kSigninOk);
  ASSERT_EQ(group->GetUserTableStorage().size(), 3u);
  EXPECT_TRUE(allZero(group->GetUserTableStorage().subspan(2)));
  EXPECT_EQ(SignIn(*group, u"carol", u"C-3", u"carol-pw"), kSigninUnknownUser);
}

}  // namespace
}  // namespace ost
