#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>

#include "service/ErrorLogManager.h"
#include "service/TaskFileManager.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::N;
using test::W;

class AtomicClock : public IClock {
 public:
  uint64_t NowMs() const override { return now_.load(); }
  void SleepMs(uint64_t ms) override { now_ += ms; }
  void Set(uint64_t ms) { now_ = ms; }

 private:
  std::atomic<uint64_t> now_{1000000};
};

class TaskFileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.ok());
    data_ = N(NormalizeFolderPath(W(root_.path()))) + "/DATA";
    fs::create_directories(data_);
    image_ = test::DefaultImage();
  }
  void TearDown() override { manager_.reset(); }
  // Record `index` on, watching `folder`.
  void Record(int index, const std::string& folder, uint32_t fileKind = kFileKindData, uint32_t kinds = 7) {
    test::EnableRecord(image_, index, folder, root_.path() + "/out", fileKind, kinds);
  }
  void Start() {
    SWatchedSettings settings;
    settings.image = &image_;
    for (int i = 0; i < kTaskSettingCount; ++i)
      if (image_.tasks[i].TaskOn)
        settings.searchFolders[i] = NormalizeFolderPath(FieldText(image_.tasks[i].SearchFolder));
    manager_ = std::make_unique<CPSTaskFileManager>(settings, &errors_, clock_);
  }
  std::string File(const std::string& name, const std::string& folder = "") {
    const std::string path = (folder.empty() ? data_ : folder) + "/" + name;
    test::WriteFile(path);
    return path;
  }
  void Report(const std::string& path, const std::string& folder = "") {
    manager_->AddFile(W(folder.empty() ? data_ : folder), W(path), kFileAdded);
  }
  void WaitIdle() {
    ASSERT_TRUE(test::WaitFor([&] { return manager_->IsIdle(); }));
  }

  test::TempFolder root_{"taskfiles"};
  std::string data_;
  SAPSettingImage image_;
  CPSErrorLogManager errors_;
  AtomicClock clock_;
  std::unique_ptr<CPSTaskFileManager> manager_;
};

TEST_F(TaskFileManagerTest, FilesGoToTheRecordsThatWantThem) {
  Record(0, data_);                                // data files of every family
  Record(1, data_, kFileKindReport);               // report files
  Record(2, data_, kFileKindData, kDeviceKindZy);  // Zy data files only
  Record(3, data_ + "2");                          // another folder
  Start();
  for (const char* name : {"a.tsd", "b.tre", "c.yxe", "d.txt", "e.tmn", "f.TSD"}) Report(File(name));
  WaitIdle();
  EXPECT_EQ(manager_->TaskListSize(0), 3u) << "a.tsd, c.yxe and f.TSD";
  EXPECT_EQ(manager_->TaskListSize(1), 1u) << "b.tre";
  EXPECT_EQ(manager_->TaskListSize(2), 1u) << "c.yxe";
  EXPECT_EQ(manager_->TaskListSize(3), 0u);
  EXPECT_EQ(manager_->UnclaimedCount(W(data_)), 1u) << "e.tmn: no record takes manual-sample files";
  EXPECT_EQ(manager_->EntryCount(), 5u) << "d.txt is no data file and is forgotten";
  const std::vector<SPSFileEntry*> waiting = manager_->TakeWaiting(2);
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(N(waiting[0]->Path()), data_ + "/c.yxe");
  EXPECT_EQ(waiting[0]->State(0), kTaskStateWaiting);
  EXPECT_EQ(waiting[0]->State(2), kTaskStateInTask);
  EXPECT_TRUE(manager_->TakeWaiting(2).empty()) << "an entry goes into one task per index";
}

TEST_F(TaskFileManagerTest, LinksAndGoneFilesAreNotTaken) {
  Record(0, data_);
  Start();
  const std::string target = File("secret.tsd", root_.path());
  ::symlink(target.c_str(), (data_ + "/link.tsd").c_str());
  Report(data_ + "/link.tsd");
  Report(data_ + "/gone.tsd");
  WaitIdle();
  EXPECT_EQ(manager_->EntryCount(), 0u);
  EXPECT_EQ(manager_->RetryCount(), 0u);
}

// The ".part" file of a copy under way is held open by its writer: it is no kind the service
// handles, so it is never opened, retried or logged.
TEST_F(TaskFileManagerTest, AFileOfAnotherKindIsNeverOpenedNorRetried) {
  test::ScopedLog log(root_.path());
  Record(0, data_);
  Start();
  const std::string path = File("copy.tsd.part");
  const int writer = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  Report(path);
  WaitIdle();
  ::close(writer);
  EXPECT_EQ(manager_->RetryCount(), 0u);
  EXPECT_EQ(manager_->EntryCount(), 0u);
  CLSLogSystem::Instance().Close();
  EXPECT_EQ(test::ReadLogText(root_.path() + "/Log").find("Fail to open file"), std::string::npos);
}

TEST_F(TaskFileManagerTest, ALockedFileIsRetriedOnItsScheduleThenDropped) {
  test::ScopedLog log(root_.path());
  Record(0, data_);
  Start();
  const std::string path = File("busy.tsd");
  const int writer = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const uint64_t t0 = clock_.NowMs();
  Report(path);
  WaitIdle();
  ASSERT_EQ(manager_->RetryCount(), 1u);
  // Times after the first failure at which a tick tries again: just after 1, 5, 30, 60 and 300 s.
  for (uint64_t at : {1000, 1001, 5000, 5001, 30000, 30001, 60000, 60001, 300000, 300001}) {
    clock_.Set(t0 + at);
    manager_->RunRetries();
  }
  EXPECT_EQ(manager_->RetryCount(), 1u);
  manager_->RunRetries();
  EXPECT_EQ(manager_->RetryCount(), 0u);
  ::close(writer);
  CLSLogSystem::Instance().Close();
  const std::string text = test::ReadLogText(root_.path() + "/Log");
  size_t failures = 0;
  for (size_t at = text.find("Fail to open file"); at != std::string::npos; at = text.find("Fail to open file", at + 1))
    ++failures;
  EXPECT_EQ(failures, 6u) << text;
  EXPECT_NE(text.find("\tE\tFail to open file " + path + ". code = 32 \r\n"), std::string::npos);
  EXPECT_NE(text.find("Fail to reopen file " + path + "."), std::string::npos);
  EXPECT_EQ(manager_->EntryCount(), 0u) << "not handled until it is reported again";
}

TEST_F(TaskFileManagerTest, AFileClosedBeforeARetryIsCheckedAgainAndTaken) {
  Record(0, data_);
  Start();
  const std::string path = File("busy.tsd");
  const int writer = ::open(path.c_str(), O_WRONLY);
  const uint64_t t0 = clock_.NowMs();
  Report(path);
  WaitIdle();
  clock_.Set(t0 + 1001);
  manager_->RunRetries();  // still busy
  ::close(writer);
  clock_.Set(t0 + 5001);
  manager_->RunRetries();
  EXPECT_EQ(manager_->RetryCount(), 0u);
  ASSERT_TRUE(test::WaitFor([&] { return manager_->TaskListSize(0) == 1; }));
}

TEST_F(TaskFileManagerTest, EntriesOfAnEarlierRunGoBackByTheirFolder) {
  Record(0, data_);
  Record(1, data_ + "2");
  fs::create_directories(data_ + "2");
  Start();
  SPSFileEntry inData2, inData;
  SetFieldText(inData2.path, W(data_ + "2/a.tsd").view());
  inData2.SetState(0, kTaskStateWaiting);  // left from a time record 0 watched DATA2
  SetFieldText(inData.path, W(data_ + "/b.tsd").view());
  inData.SetState(0, kTaskStateWaiting);
  manager_->RestorePending({inData2, inData});
  EXPECT_EQ(manager_->TaskListSize(0), 1u) << "DATA2 is not inside DATA";
  EXPECT_EQ(manager_->TaskListSize(1), 0u) << "the entry waits for record 0, not 1";
  EXPECT_EQ(manager_->EntryCount(), 2u);
}

// "File Move" deletes a data file only when every task did it, none failed, and a copy to an
// output folder was made and checked: a copy that failed, was skipped as a copy onto the file
// itself, or never happened keeps the file.
TEST_F(TaskFileManagerTest, AMovedFileIsDeletedOnlyWhenEveryTaskDidItAndItsCopyWasMade) {
  image_.header.SaveAction = kSaveActionMove;
  Record(0, data_);
  Record(1, data_);
  Start();
  struct Case {
    const char* name;
    bool failsInTask1;
    int copies;  // per task: 1 made, 0 missing (failed or onto itself), -1 none noted
    bool deleted;
  } cases[] = {{"ok.tsd", false, 1, true},
               {"bad.tsd", true, 1, false},
               {"notcopied.tsd", false, 0, false},
               {"never.tsd", false, -1, false}};
  for (const Case& c : cases) Report(File(c.name));
  WaitIdle();
  for (int index : {0, 1}) {
    const std::vector<SPSFileEntry*> entries = manager_->TakeWaiting(index);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (SPSFileEntry* e : entries) {
      for (const Case& c : cases) {
        if (fs::path(N(e->Path())).filename() != c.name) continue;
        e->SetState(index, c.failsInTask1 && index == 1 ? kTaskStateFailed : kTaskStateDone);
        if (c.copies >= 0) e->NoteCopy(c.copies == 1);
      }
    }
    manager_->FinishTask(index, entries);
    EXPECT_TRUE(fs::exists(data_ + "/ok.tsd") == (index == 0)) << "after task " << index;
  }
  for (const Case& c : cases) EXPECT_NE(fs::exists(data_ + "/" + c.name), c.deleted) << c.name;
  EXPECT_EQ(manager_->EntryCount(), 0u);
  EXPECT_EQ(manager_->TaskListSize(0) + manager_->TaskListSize(1), 0u);
}

TEST_F(TaskFileManagerTest, APathTooLongForAnEntryIsAFileError) {
  std::string deep = data_;
  while (deep.size() < 240) deep += "/folder";
  fs::create_directories(deep);
  Record(0, deep);
  Record(1, deep, kFileKindReport);  // does not want data files
  Start();
  const std::string path = File(std::string(40, 'n') + ".tsd", deep);
  ASSERT_GT(path.size(), 259u);
  Report(path, deep);
  WaitIdle();
  EXPECT_EQ(manager_->EntryCount(), 0u);
  const std::vector<SAPTaskErrorLog> records = errors_.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].result, kErrorFile);
  EXPECT_EQ(records[0].taskNo, 0u);
  EXPECT_EQ(WideLength(records[0].filePath, 260), 259u);
}

// Two names that are not UTF-8 text are told apart by their escaped bytes, each logged once and
// given one file error per record that wants it, however often it is reported; never run.
TEST_F(TaskFileManagerTest, NamesThatAreNotTextAreFileErrorsReportedOnceEach) {
  test::ScopedLog log(root_.path());
  Record(0, data_);
  Record(1, data_, kFileKindReport);  // does not want data files
  Start();
  const std::string names[] = {"bad\\xff.tsd", "bad\\xfe.tsd"};
  for (int round = 0; round < 3; ++round)
    for (const auto& name : names) manager_->AddFile(W(data_), W(data_ + "/" + name), kFileNameNotText);
  WaitIdle();
  EXPECT_EQ(manager_->EntryCount(), 0u);
  const std::vector<SAPTaskErrorLog> records = errors_.Records();
  ASSERT_EQ(records.size(), 2u);
  std::set<std::string> paths;
  for (const auto& r : records) {
    EXPECT_EQ(r.result, kErrorFile);
    EXPECT_EQ(r.taskNo, 0u);
    paths.insert(N(CString(r.filePath, static_cast<int>(WideLength(r.filePath, 260)))));
  }
  EXPECT_EQ(paths, (std::set<std::string>{data_ + "/" + names[0], data_ + "/" + names[1]}));
  CLSLogSystem::Instance().Close();
  const std::string text = test::ReadLogText(root_.path() + "/Log");
  for (const auto& name : names)
    EXPECT_EQ(test::CountOf(text, "not UTF-8 text; the file is not handled: " + data_ + "/" + name + "\r\n"), 1u)
        << text;
}

// A file gone before the first look is forgotten without a word; one that goes while it waits
// for a retry, or between the look and the open, is logged once and not tried again.
TEST_F(TaskFileManagerTest, AFileGoneBeforeItIsReadIsLoggedOnce) {
  test::ScopedLog log(root_.path());
  Record(0, data_);
  Start();
  Report(data_ + "/never.tsd");
  const std::string busy = File("busy.tsd");
  const int writer = ::open(busy.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const uint64_t t0 = clock_.NowMs();
  Report(busy);
  WaitIdle();
  ASSERT_EQ(manager_->RetryCount(), 1u);
  ::close(writer);
  fs::remove(busy);
  for (uint64_t at : {1001, 5001, 30001, 60001, 300001, 300002}) {
    clock_.Set(t0 + at);
    manager_->RunRetries();
  }
  EXPECT_EQ(manager_->RetryCount(), 0u);
  CLSLogSystem::Instance().Close();
  const std::string text = test::ReadLogText(root_.path() + "/Log");
  EXPECT_EQ(test::CountOf(text, "never.tsd"), 0u) << text;
  EXPECT_EQ(test::CountOf(text, "Fail to open file " + busy + ". code = 2 "), 1u) << text;
  EXPECT_EQ(test::CountOf(text, "Fail to reopen file"), 0u) << text;
}

TEST_F(TaskFileManagerTest, RescansReportOnlyUnknownFiles) {
  Record(0, data_);
  Start();
  const std::string held = File("held.tsd");
  Report(held);
  WaitIdle();
  ASSERT_EQ(manager_->EntryCount(), 1u);
  manager_->AddFileIfUnknown(W(data_), W(held), false);
  manager_->AddFileIfUnknown(W(data_), W(File("known.tsd")), true);
  manager_->AddFileIfUnknown(W(data_), W(File("new.tsd")), false);
  WaitIdle();
  EXPECT_EQ(manager_->EntryCount(), 2u);
  EXPECT_EQ(manager_->TaskListSize(0), 2u) << "held.tsd is not assigned twice";
}

}  // namespace
}  // namespace ost
