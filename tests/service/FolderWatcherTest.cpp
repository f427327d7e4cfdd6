/*
 * Runs the folder watcher on real folders and compares what it reports with what was done to the
 * files. Its callbacks append to lists guarded by one mutex, since they can arrive while the test
 * is running; the tests wait for the expected number and then read a copy. Some tests also stop
 * the watcher, close the log and look for the lines it wrote.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "platform/AtomicFile.h"
#include "service/FolderWatcher.h"
#include "service/TaskFileManager.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::N;
using test::W;

struct Change {
  std::string folder, name;
  int kind;
  bool operator==(const Change& o) const { return folder == o.folder && name == o.name && kind == o.kind; }
};

class WatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root_.ok()); }
  std::string Folder(const std::string& name) {
    const std::string path = root_.path() + "/" + name;
    fs::create_directories(path);
    return path;
  }
  // Folders are passed on as given, in order and without checking that they exist, so a test can
  // include a missing one.
  void Watch(const std::vector<std::string>& folders) {
    std::vector<CString> list;
    for (const auto& f : folders) list.push_back(W(f));
    watcher_ = std::make_unique<CPSFolderWatcher>(
        list,
        [this](const CString& folder, const CString& path, int kind) {
          std::lock_guard lock(m_);
          changes_.push_back({N(folder), N(NameOfPath(path)), kind});
        },
        [this](const CString& folder) {
          std::lock_guard lock(m_);
          rescans_.push_back(N(folder));
        });
    ASSERT_TRUE(watcher_->Start());
  }
  // A timeout is not reported here: the changes that did arrive are returned, and the caller's
  // comparison fails. The lock is not held during the pause, so late or surplus changes can still
  // be recorded and become visible.
  std::vector<Change> WaitChanges(size_t count) {
    test::WaitFor([&] {
      std::lock_guard lock(m_);
      return changes_.size() >= count;
    });
    // Nothing more comes after the expected ones settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard lock(m_);
    return changes_;
  }
  // The callbacks use the mutex and the lists, which are declared after the watcher and would
  // therefore be destroyed before it. Resetting it here ends it while they still exist.
  void TearDown() override { watcher_.reset(); }

  test::TempFolder root_{"watch"};
  std::unique_ptr<CPSFolderWatcher> watcher_;
  std::mutex m_;
  std::vector<Change> changes_;
  std::vector<std::string> rescans_;
};

TEST_F(WatcherTest, NewDeletedAndRenamedFiles) {
  const std::string a = Folder("A"), b = Folder("B");
  test::ScopedLog log(root_.path());
  Watch({a, b});
  test::WriteFile(a + "/new.tsd");
  fs::create_directory(a + "/sub");
  test::WriteFile(a + "/sub/inner.tsd");
  // A rename inside a watched folder is reported as two changes, the old name removed and then the
  // new one added.
  std::rename((a + "/new.tsd").c_str(), (a + "/new.tmp").c_str());
  test::WriteFile(b + "/x.tmp");
  std::rename((b + "/x.tmp").c_str(), (b + "/x.tsd").c_str());
  fs::remove(b + "/x.tsd");
  // The order counts across both folders, not just within one.
  const std::vector<Change> expected = {
      {a, "new.tsd", kFileAdded}, {a, "new.tsd", kFileRemoved}, {a, "new.tmp", kFileAdded}, {b, "x.tmp", kFileAdded},
      {b, "x.tmp", kFileRemoved}, {b, "x.tsd", kFileAdded},     {b, "x.tsd", kFileRemoved},
  };
  EXPECT_EQ(WaitChanges(expected.size()), expected) << "sub-folders and what is inside them are not reported";
  watcher_->Stop();
  CLSLogSystem::Instance().Close();
  const std::string text = test::ReadLogText(root_.path() + "/Log");
  const std::string lines[] = {"Start watch folder " + a,
                               "Find a new file " + a + "/new.tsd.",
                               "Rename a file. Old file name: " + a + "/new.tsd.",
                               "Rename a file. New file name: " + a + "/new.tmp.",
                               "Delete a file " + b + "/x.tsd.",
                               "Stop watch folders"};
  // The search goes on from the previous match, so the lines must appear in this order, with
  // others allowed between them. The tab in front and the line end behind make each match a whole
  // message.
  size_t at = 0;
  for (const auto& line : lines) {
    at = text.find("\tM\t" + line + "\r\n", at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << text;
  }
}

// The service's own rewrites of its list, through temporary names renamed over the list, are
// never reported; a name that is not UTF-8 text is reported once, escaped, as such.
TEST_F(WatcherTest, OwnTemporaryFilesArePassedOverAndNamesNotTextAreEscaped) {
  const std::string a = Folder("A");
  test::ScopedLog log(root_.path());
  Watch({a});
  // Each write creates a temporary file and renames it over the list, so three rounds give the
  // watcher several events to pass over.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(WriteFileAtomically(W(a + "/~apcache.apc"), "list", 4, 0640));
  test::WriteFile(a + "/bad\xff.tsd");
  // Creating and removing the badly named file gives two events but a single report.
  fs::remove(a + "/bad\xff.tsd");
  // This file comes last on purpose: once it is reported, the earlier events have been dealt with,
  // and their absence from the result means something.
  test::WriteFile(a + "/last.tsd");
  const std::vector<Change> expected = {{a, "bad\\xff.tsd", kFileNameNotText}, {a, "last.tsd", kFileAdded}};
  EXPECT_EQ(WaitChanges(expected.size()), expected);
  watcher_->Stop();
  CLSLogSystem::Instance().Close();
  const std::string text = test::ReadLogText(root_.path() + "/Log");
  EXPECT_EQ(text.find(".~tmp"), std::string::npos) << text;
  EXPECT_EQ(text.find("~apcache.apc"), std::string::npos) << text;
  EXPECT_EQ(text.find("bad"), std::string::npos) << "the task-file manager logs it, once\n" << text;
}

TEST_F(WatcherTest, AMissingFolderIsLoggedAndTheOthersAreWatched) {
  const std::string a = Folder("A");
  test::ScopedLog log(root_.path());
  // The missing folder comes first, so the test also shows that a failure does not keep the later
  // folders from being watched.
  Watch({root_.path() + "/missing", a});
  EXPECT_EQ(watcher_->WatchedCount(), 1);
  test::WriteFile(a + "/f.tsd");
  EXPECT_EQ(WaitChanges(1).size(), 1u);
  watcher_->Stop();
  CLSLogSystem::Instance().Close();
  EXPECT_NE(test::ReadLogText(root_.path() + "/Log")
                .find("\tE\tFail to watch folder " + root_.path() + "/missing. code = 2.\r\n"),
            std::string::npos);
}

TEST_F(WatcherTest, AWatchedFolderThatGoesIsDropped) {
  const std::string a = Folder("A"), b = Folder("B");
  test::ScopedLog log(root_.path());
  Watch({a, b});
  fs::remove(a);
  // The watcher learns of the removal through an event, so the count drops some time after the
  // call and has to be waited for.
  ASSERT_TRUE(test::WaitFor([&] { return watcher_->WatchedCount() == 1; }));
  test::WriteFile(b + "/still.tsd");
  EXPECT_EQ(WaitChanges(1).back().name, "still.tsd");
}

TEST_F(WatcherTest, FiftyFoldersAtMost) {
  std::vector<std::string> folders;
  // There is one folder more than the limit. Index 49 is the last one watched and index 50 the
  // first one left out.
  for (int i = 0; i < 51; ++i) folders.push_back(Folder("F" + std::to_string(i)));
  Watch(folders);
  EXPECT_EQ(watcher_->WatchedCount(), 50);
  test::WriteFile(folders[49] + "/last.tsd");
  test::WriteFile(folders[50] + "/beyond.tsd");
  // The pause in WaitChanges gives a wrong report from the folder beyond the limit time to arrive;
  // without it the size check could pass too early.
  const std::vector<Change> changes = WaitChanges(1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].name, "last.tsd");
}

TEST_F(WatcherTest, ALostQueueRescansEveryFolder) {
  const std::string a = Folder("A"), b = Folder("B");
  Watch({a, b});
  // Once events are lost, nobody can tell which folder they belonged to, so both must be scanned
  // again.
  watcher_->InjectOverflow();
  ASSERT_TRUE(test::WaitFor([&] {
    std::lock_guard lock(m_);
    return rescans_.size() == 2;
  }));
  std::lock_guard lock(m_);
  // Comparing as sets leaves the order of the rescans open. With two reports received, equality
  // also rules out one folder being reported twice.
  EXPECT_EQ(std::set<std::string>(rescans_.begin(), rescans_.end()), (std::set<std::string>{a, b}));
}

}  // namespace
}  // namespace ost
