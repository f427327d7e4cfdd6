// The sign-in file: the mapping of reader results, what makes two files neighbours, which files
// are signable, the backup copies (private, whole, uniquely named, made before the data file is
// opened) and the reasons an open fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "fileaccess/FileKind.h"
#include "signature/SigninFile.h"
#include "signature/SigninGroup.h"
#include "signature/kerberos/SigninCodes.h"
#include "tests/signature/SigninTestSupport.h"
#include "tests/support/FileFaultLoop.h"

namespace ost {
namespace {

using test::SigninFilePlan;

TEST(SigninFile, MapsReaderResults) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},   {1, -2},   {2, -2},   {5, -13}, {6, -3},
                                               {7, -3},  {8, -3},   {11, -14}, {3, -17}, {4, -17},
                                               {9, -17}, {10, -17}, {-1, -17}, {25, -17}};
  for (const auto& [reader, code] : cases) EXPECT_EQ(MapSigninResult(reader), code) << reader;
}

TEST(SigninFile, NeighboursOfABatch) {
  const SFAGuid start{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  auto summary = [&](int64_t first, int64_t last) {
    SSigninSummary s;
    s.batchName = u"LOT-4";
    s.signatureMode = 0;
    s.batchStart = start;
    s.firstScan = first;
    s.lastScan = last;
    return s;
  };
  struct Case {
    SSigninSummary earlier, later;
    bool next;
  };
  SSigninSummary otherName = summary(101, 200), otherMode = otherName, otherStart = otherName;
  otherName.batchName = u"LOT-5";
  otherMode.signatureMode = 1;
  otherStart.batchStart.data4[7] = 12;
  const Case cases[] = {
      {summary(1, 100), summary(101, 200), true},   // touching
      {summary(1, 100), summary(102, 200), false},  // a gap of one scan
      {summary(1, 100), summary(50, 200), true},    // overlapping
      {summary(1, 100), summary(1, 100), true},
      {summary(1, 100), otherName, false},
      {summary(1, 100), otherMode, false},
      {summary(1, 100), otherStart, false},
      {summary(1, INT64_MAX), summary(INT64_MAX, INT64_MAX), true},  // no overflow at the end
      {summary(1, 100), summary(INT64_MIN, 5), true},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(IsNextFileOfBatch(cases[i].earlier, cases[i].later), cases[i].next) << i;
}

TEST(SigninFile, SignableKinds) {
  const std::pair<uint32_t, bool> cases[] = {
      {0x12040000, true},  {0x07040000, true},  {0x08040000, true},  {0x0A040000, true},
      {0x0B040000, true},  {0x11040000, true},  {0x13040000, true},  {0x14040000, true},
      {0x16040000, true},  {0x12010000, false},  // plain NKT
      {0x15040000, false},                       // NL
      {0x0C040000, false}, {0x09040000, false}, {0x23040000, false}, {0x00040000, false},
      {0x12050000, false},  // another mark beside the secured one
      {0x1204000F, true},   // the low bits do not matter
      {0, false},
  };
  for (const auto& [flags, signable] : cases) EXPECT_EQ(IsSignableFileKind(flags), signable) << std::hex << flags;
}

class SigninOpen : public ::testing::Test {
 protected:
  std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  test::SigninFiles files_;
};

// Two files of one name from two folders: both copied whole, under names of their own, in a new
// private folder of the roaming application data; the data files keep their bytes.
TEST_F(SigninOpen, BackupsArePrivateWholeAndUniquelyNamed) {
  SigninFilePlan first, second;
  second.firstScan = first.firstScan + first.scans;
  const std::string a = files_.Nkt("one/data.nkt", first);
  const std::string b = files_.Nkt("two/data.nkt", second);
  const auto bytesA = test::ReadBytes(a), bytesB = test::ReadBytes(b);
  test::Batch group;
  ASSERT_EQ(test::OpenGroup(*group, {a, b}), kSigninOk);

  const std::string folder = Utf16ToUtf8(group->GetBackupFolder());
  const std::filesystem::path p(folder);
  EXPECT_EQ(p.parent_path().string(), test::SigninBackupParent());
  const std::string guid = p.filename().string();
  ASSERT_EQ(guid.size(), 38u);
  EXPECT_EQ(guid.front(), '{');
  EXPECT_EQ(guid.back(), '}');
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(Mode(test::SigninBackupParent()), 0700u);
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"data (2).nkt", "data.nkt"}));
  EXPECT_EQ(Utf16ToUtf8(group->GetFile(0)->GetBackupPath()), folder + "/data.nkt");
  EXPECT_EQ(Utf16ToUtf8(group->GetFile(1)->GetBackupPath()), folder + "/data (2).nkt");
  EXPECT_EQ(test::ReadBytes(folder + "/data.nkt"), bytesA);
  EXPECT_EQ(test::ReadBytes(folder + "/data (2).nkt"), bytesB);
  for (const std::string& name : Entries(folder)) EXPECT_EQ(Mode(folder + "/" + name), 0600u) << name;
  EXPECT_EQ(test::ReadBytes(a), bytesA);

  // Each signing has a folder of its own, and the folder goes with DeleteWorkFolder.
  test::Batch again;
  ASSERT_EQ(test::OpenGroup(*again, {a, b}), kSigninOk);
  EXPECT_NE(again->GetBackupFolder(), group->GetBackupFolder());
  group->DeleteWorkFolder();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// The copy is made before the data file is opened: with any step of the copy failing, the open
// fails with -3, no reader holds the file, nothing is left in the folder and the data file is
// unchanged.
TEST_F(SigninOpen, AFailingCopyLeavesNothingAndOpensNothing) {
  const std::string path = files_.Nkt("data.nkt", SigninFilePlan{});
  const auto before = test::ReadBytes(path);
  for (int nth = 2;; ++nth) {  // the first step makes the backup folder
    SCOPED_TRACE(nth);
    test::Batch group;
    int32_t result;
    int steps;
    {
      test::FileFaultAt fault(nth, ENOSPC);
      result = test::OpenGroup(*group, {path});
      steps = fault.steps();
    }
    if (result == kSigninOk) {
      EXPECT_GE(nth, 3);
      break;
    }
    ASSERT_EQ(result, kSigninFileFailed);
    ASSERT_GE(steps, nth);
    ASSERT_EQ(group->GetFileCount(), 1);
    EXPECT_FALSE(group->GetFile(0)->IsOpen());
    EXPECT_TRUE(Entries(Utf16ToUtf8(group->GetBackupFolder())).empty());
    EXPECT_EQ(test::ReadBytes(path), before);
  }
  // Without the backup folder nothing is opened at all.
  test::Batch group;
  {
    test::FileFaultAt fault(1, EACCES);
    EXPECT_EQ(test::OpenGroup(*group, {path}), kSigninFileFailed);
  }
  EXPECT_EQ(group->GetFileCount(), 0);
}

TEST_F(SigninOpen, PathsUpTo240Characters) {
  // A path of exactly 240 characters, and one of 241.
  const std::string base = files_.Folder() + "/";
  auto named = [&](size_t length) {
    std::string name(length - base.size() - 4, 'p');
    return files_.Nkt(name + ".nkt", SigninFilePlan{});
  };
  const std::string fits = named(240), over = named(241);
  ASSERT_EQ(fits.size(), 240u);
  test::Batch ok;
  EXPECT_EQ(test::OpenGroup(*ok, {fits}), kSigninOk);
  test::Batch refused;
  EXPECT_EQ(test::OpenGroup(*refused, {over}), kSigninFileFailed);
  EXPECT_TRUE(Entries(Utf16ToUtf8(refused->GetBackupFolder())).empty());
}

TEST_F(SigninOpen, Refusals) {
  SigninFilePlan plain;
  const std::string nkt = files_.Nkt("a.nkt", plain);
  SigninFilePlan next;
  next.firstScan = plain.firstScan + plain.scans;
  const std::string nkt2 = files_.Nkt("b.nkt", next);
  test::NktFileSpec unsecured = test::SigninNktSpec(plain);
  unsecured.secured = false;
  unsecured.scrambled.clear();
  const std::string open = files_.Write("plain.nkt", test::BuildNktFile(unsecured));
  const std::string kta = files_.Kta("c.kta", next);
  SigninFilePlan noLevels;
  noLevels.levels = 0;
  SigninFilePlan noUsers;
  noUsers.users.clear();
  std::vector<uint8_t> damaged = test::SigninNktFile(plain);
  damaged[damaged.size() / 2] ^= 0x5A;

  struct Case {
    const char* what;
    std::vector<std::string> paths;
    int32_t result;
  };
  const Case cases[] = {
      {"empty list", {}, kSigninFileMissing},
      {"missing file", {files_.Folder() + "/none.nkt"}, kSigninFileMissing},
      {"a folder", {files_.Folder()}, kSigninFileMissing},
      {"missing second file", {nkt, files_.Folder() + "/none.nkt"}, kSigninFileMissing},
      {"not secured", {open}, kSigninNotSignable},
      {"not a recorder file", {files_.Write("text.nkt", {'h', 'e', 'l', 'l', 'o'})}, kSigninNotSignable},
      {"another family", {nkt, kta}, kSigninFamiliesDiffer},
      {"no signature levels", {files_.Nkt("d.nkt", noLevels)}, kSigninNotSignable},
      {"no users", {files_.Nkt("e.nkt", noUsers)}, kSigninNotSignable},
      {"damaged", {files_.Write("f.nkt", damaged)}, kSigninForbidden},
      {"a batch", {nkt, nkt2}, kSigninOk},
      {"a KTA file", {kta}, kSigninOk},
  };
  for (const Case& c : cases) {
    test::Batch group;
    EXPECT_EQ(test::OpenGroup(*group, c.paths), c.result) << c.what;
    EXPECT_EQ(group->IsOpen(), c.result == kSigninOk) << c.what;
  }
}

TEST_F(SigninOpen, ASecondOpenChangesNothing) {
  const std::string path = files_.Nkt("a.nkt", SigninFilePlan{});
  test::Batch group;
  int32_t limit = -1;
  ASSERT_EQ(test::OpenGroup(*group, {path}, &limit), kSigninOk);
  EXPECT_EQ(limit, 3);
  const std::u16string folder = group->GetBackupFolder();
  int32_t untouched = -7;
  EXPECT_EQ(test::OpenGroup(*group, {path, path}, &untouched), kSigninAlreadyOpen);
  EXPECT_EQ(untouched, -7);
  EXPECT_EQ(group->GetFileCount(), 1);
  EXPECT_EQ(group->GetBackupFolder(), folder);
}

// What the file reads of a recording, through the NKT and the KTA reader.
TEST_F(SigninOpen, SummariesOfBothReaders) {
  SigninFilePlan plan;
  plan.signatureMode = 1;
  plan.batchName = "LINE-3";
  plan.firstScan = 5000;
  plan.scans = 12;
  plan.stoppedByHand = false;
  for (bool kta : {false, true}) {
    SCOPED_TRACE(kta ? "KTA" : "NKT");
    const std::string path = kta ? files_.Kta("s.kta", plan) : files_.Nkt("s.nkt", plan);
    test::Continuous group;
    ASSERT_EQ(test::OpenGroup(*group, {path}), kSigninOk);
    const SSigninSummary& s = group->GetFile(0)->GetSummary();
    EXPECT_EQ(s.batchName, u"LINE-3");
    EXPECT_EQ(s.signatureMode, 1);
    EXPECT_EQ(s.firstScan, 5000);
    EXPECT_EQ(s.lastScan, 5011);
    EXPECT_EQ(s.startCause, 1);
    EXPECT_NE(s.endCause, 1);
    EXPECT_NE(s.batchStart, SFAGuid{});
    EXPECT_EQ(group->GetFile(0)->GetUserCount(), 2);
    EXPECT_EQ(group->GetFile(0)->GetSignatureCount(), 3);
  }
}

}  // namespace
}  // namespace ost
