/*
 * Exercises saving and reading the settings file below a temporary special-folder root: access
 * rights, replacement in one step, the lock that savers and readers share, and the ApTaskNo and
 * ApPath values. A successful save replaces the file and updates the process-wide image; a save
 * that fails at one of its steps leaves both as they were. Two tests hold the lock in one thread
 * while another waits for it, releases it or tells the waiter to give up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/FolderPath.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SettingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.ok());
    SetSpecialFolderRoot(root_.path());
    // The root is set first because the default image contains the Documents path below it. The
    // global image outlives a test, so without this reset one test's saved values would reach the
    // next.
    SetDefaultSettingImage(GlobalSettingImage());
  }
  void TearDown() override { SetSpecialFolderRoot(""); }
  std::string SettingPath() const { return Utf16ToUtf8(GetSettingFilePath().view()); }
  std::string ConfigPath() const { return Utf16ToUtf8(GetAutoPrintConfigFolder().view()); }
  test::TempFolder root_{"settingfile"};
};

TEST_F(SettingFileTest, TheSharedFolderNeverFallsBackToTheUser) {
  EXPECT_EQ(Utf16ToUtf8(GetAutoPrintDataFolder().view()), root_.path() + "/common/Tarvesko/Ostrevan");
  SetSpecialFolderRoot("");
  ::unsetenv("OSTREVAN_ROOT");
  EXPECT_EQ(Utf16ToUtf8(GetAutoPrintDataFolder().view()), "/var/lib/Tarvesko/Ostrevan");
}

TEST_F(SettingFileTest, SaveMakesTheFolderAndAGroupFileAndUpdatesTheGlobalImage) {
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  image.header.IntervalHours = 6;
  ASSERT_TRUE(SaveSettingFile(image));
  EXPECT_EQ(ReadAll(SettingPath()), SerializeSettingImage(image));
  EXPECT_EQ(GlobalSettingImage().header.IntervalHours, 6u);
  struct stat st;
  ASSERT_EQ(::stat(SettingPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  ASSERT_EQ(::stat(ConfigPath().c_str(), &st), 0);
  // The setgid bit makes new files in the folder inherit its group, which the 0660 group rights of
  // the files rely on.
  EXPECT_EQ(st.st_mode & 07777, 02770u);
  ASSERT_EQ(::stat((ConfigPath() + "/ReadZezaDurarSettingFile.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
}

TEST_F(SettingFileTest, AFailedStepLeavesTheOldFileAndTheGlobalImage) {
  SAPSettingImage old;
  SetDefaultSettingImage(old);
  ASSERT_TRUE(SaveSettingFile(old));
  const std::vector<uint8_t> before = ReadAll(SettingPath());
  for (CAtomicFile::Step failing :
       {CAtomicFile::Step::Create, CAtomicFile::Step::Write, CAtomicFile::Step::Flush, CAtomicFile::Step::Rename}) {
    SAPSettingImage next = old;
    next.header.IntervalHours = 12;
    // The hook returns true for the step that should fail, so the rounds stop at different points,
    // from creating the temporary file to renaming it over the old one.
    EXPECT_FALSE(SaveSettingFile(next, [failing](CAtomicFile::Step s) { return s == failing; }));
    EXPECT_EQ(ReadAll(SettingPath()), before);
    EXPECT_EQ(GlobalSettingImage().header.IntervalHours, 1u);
    int files = 0;
    for (const auto& e : fs::directory_iterator(ConfigPath()))
      files += e.path().filename() != "ReadZezaDurarSettingFile.lock";
    EXPECT_EQ(files, 1) << "a temporary file stayed behind";
  }
}

TEST_F(SettingFileTest, ASaveWaitsForTheLock) {
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  ASSERT_TRUE(SaveSettingFile(image));
  const std::vector<uint8_t> before = ReadAll(SettingPath());
  std::atomic<bool> saved{false};
  // Declared outside the block so that it can be joined after held has been released; joining
  // inside would wait for a save that is itself waiting for the lock.
  std::thread saver;
  {
    CSettingFileLock held(GetAutoPrintConfigFolder());
    ASSERT_TRUE(held.IsHeld());
    saver = std::thread([&] {
      SAPSettingImage next = image;
      next.header.IntervalHours = 3;
      saved = SaveSettingFile(next);
    });
    // Gives the saver time to reach the lock; a save that ignored it would be expected to have
    // finished and changed the file by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(saved.load());
    EXPECT_EQ(ReadAll(SettingPath()), before);
  }
  saver.join();
  EXPECT_TRUE(saved.load());
  EXPECT_NE(ReadAll(SettingPath()), before);
}

TEST_F(SettingFileTest, ViewerAndServiceReadTheFileByTheirRules) {
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  image.header.IntervalHours = 8;
  std::vector<uint8_t> bytes = SerializeSettingImage(image);
  fs::create_directories(ConfigPath());
  auto write = [&](const std::vector<uint8_t>& b) {
    std::ofstream out(SettingPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  };
  SAPSettingImage read;
  // One byte too many, 113705: the whole-file check refuses it, while the first-bytes check reads
  // the image and ignores the rest.
  bytes.push_back(0);
  write(bytes);
  EXPECT_FALSE(ReadSettingFile(GetSettingFilePath(), read, SettingFileCheck::kWholeFile));
  ASSERT_TRUE(ReadSettingFile(GetSettingFilePath(), read, SettingFileCheck::kFirstBytes));
  EXPECT_EQ(read.header.IntervalHours, 8u);
  // Cuts the extra byte and one of the image's own, so not even the first-bytes check has enough.
  bytes.resize(113703);
  write(bytes);
  EXPECT_FALSE(ReadSettingFile(GetSettingFilePath(), read, SettingFileCheck::kFirstBytes));
  // The viewer falls back on the defaults; the file stays.
  EXPECT_FALSE(LoadZezaDurarSettings());
  EXPECT_EQ(GlobalSettingImage().header.IntervalHours, 1u);
  EXPECT_EQ(ReadAll(SettingPath()).size(), 113703u);
}

// The service's read says why it has no settings, and waits for the lock only so long.
TEST_F(SettingFileTest, TheServicesReadNamesItsReason) {
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  SAPSettingImage read;
  auto reason = [&](int waitMs = kServiceSettingLockWaitMs) {
    return ReadSettingFileWithReason(GetSettingFilePath(), read, SettingFileCheck::kFirstBytes, waitMs);
  };
  // The folder has to exist for the lock file; without it the outcome would be kLockFailed, as at
  // the end of this test, instead of kMissing.
  fs::create_directories(ConfigPath());
  EXPECT_EQ(reason().outcome, SSettingFileRead::kMissing);
  std::ofstream(SettingPath(), std::ios::binary) << "short";
  EXPECT_EQ(reason().outcome, SSettingFileRead::kInvalid);
  ASSERT_TRUE(SaveSettingFile(image));
  EXPECT_EQ(reason().outcome, SSettingFileRead::kRead);
  if (::geteuid() != 0) {  // the superuser reads whatever the rights say
    ::chmod(SettingPath().c_str(), 0);
    const SSettingFileRead denied = reason();
    EXPECT_EQ(denied.outcome, SSettingFileRead::kCannotOpen);
    EXPECT_EQ(denied.error, EACCES);
    ::chmod(SettingPath().c_str(), 0660);
  }
  {
    // An optional lets another thread release the lock with reset while the variable stays, and
    // lets it be taken again later.
    std::optional<CSettingFileLock> held;
    held.emplace(GetAutoPrintConfigFolder());
    ASSERT_TRUE(held->IsHeld());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(reason(300).outcome, SSettingFileRead::kLockBusy);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(10)) << "the wait is bounded";
    // A lock freed during the wait is taken.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      held.reset();
    });
    EXPECT_EQ(reason(5000).outcome, SSettingFileRead::kRead);
    // The thread writes to held, so it has to finish before held is filled again below.
    release.join();
    // A wait given up by its flag ends before its bound.
    held.emplace(GetAutoPrintConfigFolder());
    std::atomic<bool> giveUp{false};
    std::thread stop([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      giveUp = true;
    });
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(
        ReadSettingFileWithReason(GetSettingFilePath(), read, SettingFileCheck::kFirstBytes, 60000, &giveUp).outcome,
        SSettingFileRead::kGaveUp);
    // The bound is 60 s, so an end with kGaveUp within 10 s comes from the flag.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(10));
    stop.join();
  }
  // held has gone out of scope here, so the outcome below comes from the missing folder and not
  // from a busy lock.
  fs::remove_all(ConfigPath());
  EXPECT_EQ(reason().outcome, SSettingFileRead::kLockFailed) << "no Config folder for the lock file";
}

TEST_F(SettingFileTest, LastTaskIndexOutsideTheTasksReadsAsTheFirst) {
  EXPECT_EQ(ReadApTaskNo(), 0u);
  ASSERT_TRUE(WriteApTaskNo(7));
  EXPECT_EQ(ReadApTaskNo(), 7u);
  // The write accepts 77 although there are 50 tasks; the range is applied on reading, where an
  // index outside it becomes 0.
  ASSERT_TRUE(WriteApTaskNo(77));
  EXPECT_EQ(ReadApTaskNo(), 0u);
  EXPECT_TRUE(ReadApPath().IsEmpty());
  ASSERT_TRUE(WriteApPath(u"/home/me/exports/"));
  EXPECT_EQ(ReadApPath(), u"/home/me/exports/");
}

}  // namespace
}  // namespace ost
