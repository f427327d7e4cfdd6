// The sign-in groups over secured files whose password servers are real KDCs (MIT krb5kdc): a
// Kerberos sign-in and signing through the NKT and KTA readers, the lockout against the
// pre-authenticating KDC written into the files, the counting of failures, failover, cross
// realm, and no password in any line, message or file written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "signature/SigninGroup.h"
#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/KrbSignin.h"
#include "signature/kerberos/SigninCodes.h"
#include "tests/signature/SigninTestSupport.h"
#include "tests/support/KdcFixtures.h"
#include "tests/support/TestKdc.h"

namespace ost {
namespace {

using test::SignIn;
using test::SigninFilePlan;

// HOME.TEST with the users (pre-authentication required but for "nopre") and the service
// hosts; CROSS.TEST with a user of its own, trusted by HOME.TEST.
struct Realms {
  test::TestKdc home{"HOME.TEST"};
  test::TestKdc cross{"CROSS.TEST"};
  test::RefusingPort closed;
  bool ready = false;

  Realms() {
    if (!home.ok() || !cross.ok()) return;
    ready = home.AddPrincipal("alice", "alice-pw") && home.AddPrincipal("dave", "dave-pw") &&
            home.AddPrincipal("nopre", "nopre-pw", "-requires_preauth") &&
            home.AddPrincipal("host/svc.home.test", "svc-secret") &&
            home.AddPrincipal("host/open.home.test", "open-secret", "-requires_preauth") &&
            cross.AddPrincipal("carol", "carol-pw") && home.AddPrincipal("krbtgt/HOME.TEST@CROSS.TEST", "trust-pw") &&
            cross.AddPrincipal("krbtgt/HOME.TEST@CROSS.TEST", "trust-pw") &&
            home.AddPolicy("lockout3", "-maxfailure 3 -failurecountinterval 0 -lockoutduration 0") &&
            home.AddPrincipal("erin", "erin-pw", "-policy lockout3 -e aes128-cts:normal") &&
            home.AddPrincipal("frank", "frank-pw", "-e aes256-cts:norealm");
  }
};

Realms& R() {
  static Realms realms;
  return realms;
}

class SigninEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { test::InstallSigninEnvironment(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SigninEnvironment);

// A file whose users sign in at the home KDC; the file keeps no password of theirs.
SigninFilePlan KerberosPlan() {
  SigninFilePlan plan;
  plan.loginServer = true;
  plan.etype = 18;
  plan.serviceHost = "svc.home.test";
  plan.realm = "home.test";
  plan.serviceSecret = "svc-secret";
  plan.passwordServers = {{R().home.port(), "127.0.0.1"}};
  plan.users = {{"alice", "A-1", "", true, 7, false},
                {"dave", "D-4", "", true, 7, false},
                {"nopre", "N-5", "", true, 7, false},
                {"ghost", "G-6", "", true, 7, false},  // unknown to the KDC
                {"carol", "C-3", "", true, 7, false},
                {"erin", "E-7", "", true, 7, false},    // an aes128 key only, under a lockout policy
                {"frank", "F-8", "", true, 7, false}};  // a salt without the realm
  return plan;
}

class SigninKdc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(R().home.ok()) << R().home.error();
    ASSERT_TRUE(R().cross.ok()) << R().cross.error();
    ASSERT_TRUE(R().ready);
  }
  std::vector<std::string> Write(const std::vector<SigninFilePlan>& plans, bool kta = false) {
    std::vector<std::string> paths;
    for (const SigninFilePlan& plan : plans) {
      const std::string name = "k" + std::to_string(next_++) + (kta ? ".kta" : ".nkt");
      paths.push_back(kta ? files_.Kta(name, plan) : files_.Nkt(name, plan));
    }
    return paths;
  }
  test::SigninFiles files_;
  int next_ = 0;
};

TEST_F(SigninKdc, SignInAndSignThroughBothReaders) {
  for (bool kta : {false, true}) {
    SCOPED_TRACE(kta ? "KTA" : "NKT");
    const std::vector<std::string> paths = Write(test::Consecutive(2, KerberosPlan()), kta);
    test::Batch group;
    ASSERT_EQ(test::OpenGroup(*group, paths), kSigninOk);
    int32_t remaining = -1, all = -1, mask = -1;
    const int32_t alice = group->SignIn(u"alice", u"A-1", u"alice-pw", &remaining, &all, &mask);
    ASSERT_GE(alice, 0);
    EXPECT_EQ(remaining, 3);
    ASSERT_EQ(group->Sign(alice, 2, 0, u"by Kerberos", 0), kSigninOk);
    EXPECT_EQ(group->CloseFiles(), kSigninOk);
    for (const std::string& path : paths) {
      const test::StoredSigning stored = test::ReadStored(path);
      EXPECT_EQ(stored.signatures[2].result, 0) << path;
      EXPECT_EQ(test::Text(stored.signatures[2].firstText), u"alice") << path;
    }
  }
}

// Wrong passwords against a pre-authenticating KDC come back as failed pre-authentication
// (-16) and count; the failure that reaches the limit disables the user in the files and
// answers -10 with no attempt left. The files (NKT and KTA alike), opened again, bar the user,
// even with the right password, and log why.
TEST_F(SigninKdc, LockoutAgainstThePreauthenticatingKdc) {
  for (bool kta : {false, true}) {
    for (bool continuous : {true, false}) {
      SCOPED_TRACE(std::string(kta ? "KTA " : "NKT ") + (continuous ? "continuous" : "batch"));
      SigninFilePlan plan = KerberosPlan();
      plan.signatureMode = continuous ? 1 : 0;
      // Two files of the same scans: the batch disables the user in both.
      const std::vector<std::string> paths = Write({plan, plan}, kta);
      test::Continuous c;
      test::Batch b;
      CGSigninGroup& group = continuous ? static_cast<CGSigninGroup&>(*c) : *b;
      ASSERT_EQ(test::OpenGroup(group, paths), kSigninOk);
      int32_t remaining = -1;
      EXPECT_EQ(SignIn(group, u"dave", u"D-4", u"wrong-1", &remaining), kSigninPreauthFailed);
      EXPECT_EQ(remaining, 2);
      EXPECT_EQ(SignIn(group, u"dave", u"D-4", u"wrong-2", &remaining), kSigninPreauthFailed);
      EXPECT_EQ(remaining, 1);
      EXPECT_EQ(SignIn(group, u"dave", u"D-4", u"wrong-3", &remaining), kSigninWrongPassword);
      EXPECT_EQ(remaining, 0);
      EXPECT_EQ(SignIn(group, u"dave", u"D-4", u"dave-pw"), continuous ? kSigninUserDisabled : kSigninClosed);
      group.CloseFiles();
      for (size_t i = 0; i < paths.size(); ++i) {
        const test::StoredSigning stored = test::ReadStored(paths[i]);
        ASSERT_TRUE(stored.ok);
        // The continuous group disables the user in its reference file, the batch in every file
        // of the reference file's scans.
        const bool disabled = !continuous || i + 1 == paths.size();
        EXPECT_EQ(stored.users[1].enabled, disabled ? 0 : 1) << i;
        EXPECT_EQ(stored.users[0].enabled, 1) << i;
        EXPECT_EQ(stored.lastLogUser == u"dave", disabled) << i;
      }
      // Opened again, the files refuse the right password too.
      test::Continuous again;
      test::Batch againBatch;
      CGSigninGroup& reopened = continuous ? static_cast<CGSigninGroup&>(*again) : *againBatch;
      ASSERT_EQ(test::OpenGroup(reopened, paths), kSigninOk);
      EXPECT_EQ(SignIn(reopened, u"dave", u"D-4", u"dave-pw"), kSigninUserDisabled);
      EXPECT_GE(SignIn(reopened, u"alice", u"A-1", u"alice-pw"), 0);
    }
  }
}

TEST_F(SigninKdc, ARightPasswordResetsTheCountAndLimitZeroNeverDisables) {
  SigninFilePlan plan = KerberosPlan();
  test::Batch group;
  ASSERT_EQ(test::OpenGroup(*group, Write({plan})), kSigninOk);
  int32_t remaining = -1;
  EXPECT_EQ(SignIn(*group, u"dave", u"D-4", u"wrong", &remaining), kSigninPreauthFailed);
  EXPECT_EQ(remaining, 2);
  EXPECT_GE(SignIn(*group, u"dave", u"D-4", u"dave-pw", &remaining), 0);
  EXPECT_EQ(remaining, 3);
  EXPECT_EQ(SignIn(*group, u"dave", u"D-4", u"wrong", &remaining), kSigninPreauthFailed);
  EXPECT_EQ(SignIn(*group, u"dave", u"D-4", u"wrong", &remaining), kSigninPreauthFailed);
  EXPECT_EQ(remaining, 1);
  EXPECT_GE(SignIn(*group, u"dave", u"D-4", u"dave-pw"), 0);

  plan.failureLimit = 0;
  test::Batch unlimited;
  const std::vector<std::string> paths = Write({plan});
  ASSERT_EQ(test::OpenGroup(*unlimited, paths), kSigninOk);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(SignIn(*unlimited, u"dave", u"D-4", u"wrong", &remaining), kSigninPreauthFailed);
    EXPECT_EQ(remaining, -i);
  }
  EXPECT_GE(SignIn(*unlimited, u"dave", u"D-4", u"dave-pw"), 0);
  unlimited->CloseFiles();
  EXPECT_EQ(test::ReadStored(paths[0]).users[1].enabled, 1);
}

// What counts: a wrong password without pre-authentication (-10) does; a user the KDC does not
// know (-11) does not, and is never disabled.
TEST_F(SigninKdc, WhatCountsAsAFailure) {
  SigninFilePlan plan = KerberosPlan();
  plan.serviceHost = "open.home.test";
  plan.serviceSecret = "open-secret";
  plan.signatureMode = 1;
  test::Continuous group;
  const std::vector<std::string> continuous = Write({plan});
  ASSERT_EQ(test::OpenGroup(*group, continuous), kSigninOk);
  int32_t remaining = -1;
  EXPECT_EQ(SignIn(*group, u"nopre", u"N-5", u"wrong", &remaining), kSigninWrongPassword);
  EXPECT_EQ(remaining, 2);
  EXPECT_GE(SignIn(*group, u"nopre", u"N-5", u"nopre-pw"), 0);
  for (int i = 0; i < 4; ++i) {
    remaining = 99;
    EXPECT_EQ(SignIn(*group, u"ghost", u"G-6", u"whatever", &remaining), kSigninKerberosFailed);
    EXPECT_EQ(remaining, 99);
  }
  group->CloseFiles();
  EXPECT_EQ(test::ReadStored(continuous[0]).users[3].enabled, 1);
}

// A user whose salt is not the default signs in with the right password, and a wrong one
// counts. A user without a key of the file's etype (aes128 only, the file says 18) fails with
// -11 three times without a count in the file or at the KDC, whose lockout policy of three
// failures leaves the principal open: a file of etype 17 signs the user in afterwards.
TEST_F(SigninKdc, TheKdcsSaltsAndKeysDecideNotTheDefaultSalt) {
  SigninFilePlan plan = KerberosPlan();
  test::Batch group;
  const std::vector<std::string> paths = Write({plan});
  ASSERT_EQ(test::OpenGroup(*group, paths), kSigninOk);
  int32_t remaining = -1;
  EXPECT_GE(SignIn(*group, u"frank", u"F-8", u"frank-pw"), 0);
  EXPECT_EQ(SignIn(*group, u"frank", u"F-8", u"frank-pq", &remaining), kSigninPreauthFailed);
  EXPECT_EQ(remaining, 2);
  for (int i = 0; i < 3; ++i) {
    remaining = 99;
    EXPECT_EQ(SignIn(*group, u"erin", u"E-7", u"erin-pw", &remaining), kSigninKerberosFailed) << i;
    EXPECT_EQ(remaining, 99) << i;
  }
  EXPECT_EQ(R().home.FailedAttempts("erin"), 0);
  group->CloseFiles();
  EXPECT_EQ(test::ReadStored(paths[0]).users[5].enabled, 1);
  plan.etype = 17;
  test::Batch aes128;
  ASSERT_EQ(test::OpenGroup(*aes128, Write({plan})), kSigninOk);
  EXPECT_GE(SignIn(*aes128, u"erin", u"E-7", u"erin-pw"), 0);
}

TEST_F(SigninKdc, TheSecondPasswordServerDecidesWhenTheFirstIsUnreachable) {
  SigninFilePlan plan = KerberosPlan();
  plan.passwordServers = {{R().closed.port(), "127.0.0.1"}, {R().home.port(), "127.0.0.1"}};
  test::Batch group;
  ASSERT_EQ(test::OpenGroup(*group, Write({plan})), kSigninOk);
  EXPECT_GE(SignIn(*group, u"alice", u"A-1", u"alice-pw"), 0);
  EXPECT_EQ(SignIn(*group, u"alice", u"A-1", u"wrong"), kSigninPreauthFailed);
}

TEST_F(SigninKdc, CrossRealm) {
  SigninFilePlan plan = KerberosPlan();
  plan.crossRealm = true;
  plan.crossRealms = {{R().cross.port(), "127.0.0.1", "cross.test"}};
  test::Batch group;
  ASSERT_EQ(test::OpenGroup(*group, Write({plan})), kSigninOk);
  int32_t remaining = -1;
  // carol is unknown at home and known in the cross realm; a wrong password there counts.
  EXPECT_EQ(SignIn(*group, u"carol", u"C-3", u"wrong", &remaining), kSigninCrossPreauthFailed);
  EXPECT_EQ(remaining, 2);
  EXPECT_GE(SignIn(*group, u"carol", u"C-3", u"carol-pw"), 0);
  // With cross realm off in the file, the home realm's answer stands.
  plan.crossRealm = false;
  test::Batch off;
  ASSERT_EQ(test::OpenGroup(*off, Write({plan})), kSigninOk);
  EXPECT_EQ(SignIn(*off, u"carol", u"C-3", u"carol-pw"), kSigninKerberosFailed);
}

std::vector<std::string> FilesUnder(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(e.path().string());
  return files;
}

bool Holds(const std::vector<uint8_t>& bytes, const std::string& text) {
  auto found = [&](const std::vector<uint8_t>& needle) {
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
  };
  std::vector<uint8_t> utf8(text.begin(), text.end()), utf16;
  for (char c : text) {
    utf16.push_back(static_cast<uint8_t>(c));
    utf16.push_back(0);
  }
  return found(utf8) || found(utf16);
}

// The passwords typed in, right and wrong, reach no line on standard error, no data file and no
// backup copy; the contexts of the check hold nothing afterwards but the clock offset.
TEST_F(SigninKdc, NoPasswordIsLeftAnywhere) {
  SigninFilePlan plan = KerberosPlan();
  plan.failureLimit = 2;
  const std::vector<std::string> paths = Write(test::Consecutive(2, plan));
  test::Batch group;
  ASSERT_EQ(test::OpenGroup(*group, paths), kSigninOk);
  const std::string backups = Utf16ToUtf8(group->GetBackupFolder());
  ::testing::internal::CaptureStderr();
  const int32_t alice = SignIn(*group, u"alice", u"A-1", u"alice-pw");
  EXPECT_EQ(SignIn(*group, u"dave", u"D-4", u"typo-secret"), kSigninPreauthFailed);
  ASSERT_GE(alice, 0);
  EXPECT_EQ(group->Sign(alice, 0, 0, u"signed", 0), kSigninOk);
  EXPECT_EQ(SignIn(*group, u"dave", u"D-4", u"typo-secret"), kSigninWrongPassword);  // disables dave
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (KrbContext* c : {KrbSigninHomeContext(), KrbSigninCrossRealmContext()}) {
    ASSERT_NE(c, nullptr);
    const auto offset = c->timeOffset;
    c->timeOffset = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(c);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(KrbContext), [](uint8_t b) { return b == 0; }));
    c->timeOffset = offset;
  }
  std::vector<std::string> written = paths;
  for (const std::string& f : FilesUnder(backups)) written.push_back(f);
  ASSERT_EQ(written.size(), 4u);
  for (const char* password : {"alice-pw", "typo-secret"}) {
    EXPECT_EQ(said.find(password), std::string::npos) << password;
    for (const std::string& file : written) EXPECT_FALSE(Holds(test::ReadBytes(file), password)) << file;
  }
  // The check itself passed through the files: the signature and the disabling are there.
  EXPECT_EQ(test::ReadStored(paths[1]).signatures[0].result, 0);
  EXPECT_EQ(test::ReadStored(paths[1]).users[1].enabled, 0);
}

}  // namespace
}  // namespace ost
