/*
 * Two layers are tested here: the walk that lists folders with their matching files, and the
 * folder manager that turns those files into records while avoiding needless reads. The lists are
 * shared by the whole process and are reached through free functions, so every test clears them
 * and sets the extensions before walking. The manager addresses files by their index in these
 * lists, so a folder must be listed before it is read. Cache use is measured by how many data
 * files were opened and by the time stamp of the cache file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "platform/SpecialFolders.h"
#include "search/engine/FolderWalk.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

CString Wide(const std::string& s) { return CString(std::u16string(s.begin(), s.end())); }
// Each unit is cut down to one byte, the reverse of Wide, so this too holds for ASCII names only.
std::string Narrow(const CString& s) { return std::string(s.view().begin(), s.view().end()); }

void Touch(const fs::path& path, const std::string& content = "x") { std::ofstream(path) << content; }

class FolderWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    SetSpecialFolderRoot((dir_.path() / "root").string());
    ClearFolderLists();
    SetSearchExtensions({u".nkt", u".tsd"});
  }
  void TearDown() override {
    // The lists outlive the fixture, and anything left in them would show up in the next test.
    ClearFolderLists();
    SetSpecialFolderRoot("");
  }
  test::TempDir dir_;
};

TEST_F(FolderWalkTest, FoldersComeAfterTheirSubFoldersAndLinksAreNotEntered) {
  const fs::path top = dir_.path() / "top";
  fs::create_directories(top / "a" / "deep");
  fs::create_directories(top / "b");
  // The link leads from b back to top. A walk that followed it would come round to the same
  // folders again and again.
  fs::create_directory_symlink("..", top / "b" / "loop");
  Touch(top / "one.nkt");
  Touch(top / "a" / "two.NKT");
  Touch(top / "a" / "deep" / "three.tsd");
  Touch(top / "a" / "deep" / "other.txt");
  // The three are one.nkt, two.NKT and three.tsd: extensions match without case, and other.txt is
  // left out.
  EXPECT_EQ(ListFolderFiles(Wide(top.string()), true, nullptr), 3);

  // By default find does not follow links either, which makes it an independent list to compare
  // with. Only the sets are compared, since the order of sibling folders may differ; the
  // parent-after-child order is checked separately.
  const test::CommandResult find = test::RunCommand("find " + test::ShellQuote(top.string()) + " -depth -type d");
  ASSERT_EQ(find.status, 0);
  std::set<std::string> expected;
  std::istringstream lines(find.output);
  for (std::string line; std::getline(lines, line);) expected.insert(line);
  std::vector<std::string> listed;
  for (const CString& folder : GetListedFolders()) listed.push_back(Narrow(folder));
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
  // Each folder after every folder below it; the start folder last.
  for (size_t i = 0; i < listed.size(); ++i) {
    for (size_t j = i + 1; j < listed.size(); ++j) {
      // rfind with position 0 is a test for a prefix and gives 0 exactly when the later path lies
      // below the earlier one. The added slash keeps a folder "a" from matching a sibling such as
      // "ab".
      EXPECT_NE(listed[j].rfind(listed[i] + "/", 0), 0u) << listed[i] << " before " << listed[j];
    }
  }
  EXPECT_EQ(listed.back(), top.string());
  EXPECT_EQ(GetListedFileCount(Wide((top / "b").string())), 0) << "listed, with no files";
  ASSERT_EQ(GetListedFiles(Wide((top / "a" / "deep").string())).size(), 1u);
}

TEST_F(FolderWalkTest, NamesInOrderWithoutCaseAndSubFoldersAsNames) {
  const fs::path top = dir_.path() / "flat";
  // Without sub-folders the walk goes by name alone, so this folder is counted like a file because
  // its name ends in a searched extension.
  fs::create_directories(top / "folder.nkt");
  Touch(top / "b.tsd");
  Touch(top / "A.tsd");
  Touch(top / "a.tsd");
  // The byte 0xff cannot occur in UTF-8.
  Touch(top / std::string("bad\xff.tsd"));
  EXPECT_EQ(ListFolderFiles(Wide(top.string()), false, nullptr), 4);
  std::vector<std::string> names;
  for (const CString& path : GetListedFiles(Wide(top.string()))) names.push_back(fs::path(Narrow(path)).filename());
  EXPECT_EQ(names, (std::vector<std::string>{"A.tsd", "a.tsd", "b.tsd", "folder.nkt"}))
      << "a name that is not UTF-8 is not listed";

  ClearFolderLists();
  // The flag is raised before the walk begins. The start folder is still listed, but none of its
  // names are.
  const std::atomic<int> cancel{kSearchCancel};
  EXPECT_EQ(ListFolderFiles(Wide(top.string()), false, &cancel), 0);
  EXPECT_EQ(GetListedFolders().size(), 1u);
}

// A folder of builder-made NKT files searched through its manager.
class FolderManagerTest : public FolderWalkTest {
 protected:
  void SetUp() override {
    FolderWalkTest::SetUp();
    folder_ = dir_.path() / "data";
    fs::create_directories(folder_);
    test::NktFileSpec spec = test::RealisticNktFile(false, false);
    for (int i = 0; i < kFiles; ++i) {
      spec.serial = "S" + std::to_string(i);
      const std::vector<uint8_t> bytes = test::BuildNktFile(spec);
      std::ofstream(folder_ / ("f" + std::to_string(i) + ".nkt"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }

  // One search of the folder; the number of data files opened and of records given.
  std::pair<int64_t, int> Search(CGFolderManager& manager) {
    // Listing anew each time lets the manager see files that were changed, added or removed since
    // the last search.
    ClearFolderLists();
    ListFolderFiles(Wide(folder_.string()), false, nullptr);
    // The counter is shared by all managers and keeps growing, so only the difference belongs to
    // this search.
    const int64_t before = CGFolderManager::DataFileOpenCount();
    manager.SetFolder(Wide(folder_.string()));
    // The reads have to lie between BeginFolder and EndFolder. The cache file and the memory cache
    // are checked only after the folder has been ended.
    manager.BeginFolder();
    int records = 0;
    for (int i = 0; i < GetListedFileCount(manager.GetFolder()); ++i) {
      CGFileInfo info;
      if (manager.ReadFile(i, info)) ++records;
    }
    manager.EndFolder();
    return {CGFolderManager::DataFileOpenCount() - before, records};
  }

  struct timespec CacheTime() const {
    struct stat st {};
    ::stat((folder_ / "~zrcache.lif").c_str(), &st);
    // The time is kept to the nanosecond so that a rewrite within the same second can still be
    // noticed.
    return st.st_mtim;
  }

  static constexpr int kFiles = 40;
  fs::path folder_;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

TEST_F(FolderManagerTest, UnchangedFilesComeFromTheCaches) {
  CGFolderManager first;
  EXPECT_EQ(Search(first), std::make_pair(int64_t{kFiles}, kFiles)) << "a first search reads every file";
  ASSERT_TRUE(fs::exists(folder_ / "~zrcache.lif"));
  const timespec written = CacheTime();

  // A new manager (the program started again) takes every record from the cache file and writes
  // nothing; the same manager takes them from memory.
  CGFolderManager second;
  EXPECT_EQ(Search(second), std::make_pair(int64_t{0}, kFiles));
  EXPECT_EQ(Search(first), std::make_pair(int64_t{0}, kFiles));
  EXPECT_TRUE(SameTime(CacheTime(), written));

  // The cached record is the file's own.
  CGFileInfo cached, read;
  ClearFolderLists();
  ListFolderFiles(Wide(folder_.string()), false, nullptr);
  // Names sort as text, not as numbers: f0, f1, f10, f11. Index 3 is therefore f11 with serial
  // S11.
  ASSERT_TRUE(second.ReadFile(3, cached));
  // This reader opens the file directly and bypasses the manager, which gives the cached record
  // something independent to be compared with.
  CGDataFileRead reader;
  ASSERT_TRUE(reader.OpenFile(Wide((folder_ / "f11.nkt").string())));
  ASSERT_TRUE(reader.ReadFileInfo(&read));
  CString a, b;
  cached.GetSerialNo(&a);
  read.GetSerialNo(&b);
  EXPECT_EQ(a, b) << "f11 is the fourth name in order";
  EXPECT_EQ(a, u"S11");

  // One file changed: one read, one rewrite.
  fs::last_write_time(folder_ / "f5.nkt", fs::last_write_time(folder_ / "f5.nkt") + std::chrono::seconds(10));
  // Only the time stamp was moved and the content is the same, so the time alone is enough to make
  // a cached record stale. The other 39 files are not opened.
  EXPECT_EQ(Search(second), std::make_pair(int64_t{1}, kFiles));
  EXPECT_FALSE(SameTime(CacheTime(), written));
  EXPECT_EQ(Search(second), std::make_pair(int64_t{0}, kFiles));

  // A file that is no data file is read each time and never given.
  Touch(folder_ / "junk.nkt");
  EXPECT_EQ(Search(second), std::make_pair(int64_t{1}, kFiles));
  // A removed file leaves the memory cache at the end of the next search of its folder.
  fs::remove(folder_ / "f0.nkt");
  fs::remove(folder_ / "junk.nkt");
  Search(second);
  // f0 is gone, and junk.nkt never had an entry, which leaves 39.
  EXPECT_EQ(second.Memory()->GetEntryCount(), kFiles - 1);
}

}  // namespace
}  // namespace ost
