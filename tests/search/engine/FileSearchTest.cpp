/*
 * Complete searches run here on the engine's worker thread, over fifteen generated files in five
 * folders, and are judged by the tables, counters and final status. A test starts a search and
 * polls until it has ended before it looks at any result. The cancel tests stop the worker inside
 * a scan observer with a pair of latches, so the cancel arrives at a known point and not by chance
 * of timing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/SpecialFolders.h"
#include "search/engine/FileSearch.h"
#include "tests/support/Latch.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Each byte becomes one UTF-16 unit, which is correct for ASCII paths only.
CString Wide(const std::string& s) { return CString(std::u16string(s.begin(), s.end())); }

// Five folders of three NKT files each below a top folder, and an engine with its three tables.
class FileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    SetSpecialFolderRoot((dir_.path() / "root").string());
    top_ = dir_.path() / "top";
    test::NktFileSpec spec = test::RealisticNktFile(false, false);
    for (int d = 1; d <= 5; ++d) {
      const fs::path folder = top_ / ("d" + std::to_string(d));
      fs::create_directories(folder);
      for (int f = 0; f < 3; ++f) {
        // Every file gets its own serial number, for example S31 for file 1 of folder 3.
        spec.serial = "S" + std::to_string(d * 10 + f);
        const std::vector<uint8_t> bytes = test::BuildNktFile(spec);
        std::ofstream(folder / ("f" + std::to_string(f) + ".nkt"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
    }
    engine_ = std::make_unique<CGFileSearch>();
    CGFileSearch::SetExtensions({u".nkt"});
    files_.reset(engine_->CreateTable(nullptr, 0, kFileTable));
    links_.reset(engine_->CreateTable(nullptr, 0, kAllLinkTable));
    partial_.reset(engine_->CreateTable(nullptr, 0, kPartialLinkTable));
    ASSERT_TRUE(files_ && links_ && partial_);
    // 2 is not a table kind the engine accepts, and the answer is null.
    EXPECT_EQ(engine_->CreateTable(nullptr, 0, 2), nullptr);
  }
  void TearDown() override {
    // The worker has to be finished before its observers are replaced and the engine is destroyed.
    // The engine also goes before the tables, which live until the fixture itself ends.
    engine_->Wait();
    SetScanObservers({}, {});
    engine_.reset();
    SetSpecialFolderRoot("");
  }

  // Waits until the worker has ended (the view polls every 50 ms).
  int Finished() {
    // 400 rounds of 50 ms give up after about 20 seconds. The -1 equals neither end status, so a
    // stuck worker fails the test and does not hang it.
    for (int i = 0; i < 400; ++i) {
      const int status = engine_->GetStatus();
      if (status == kSearchCancelled || status == kSearchDone) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  test::TempDir dir_;
  fs::path top_;
  std::unique_ptr<CGFileSearch> engine_;
  std::unique_ptr<CGSearchTable> files_, links_, partial_;
};

// The record starts zeroed, so the kinds of condition that are not set stay empty and the pattern,
// cut at 71 units, is followed by zeros.
UFSFileSearchCond MessageRecord(int32_t kind, const char16_t* pattern) {
  UFSFileSearchCond record{};
  record.message.kind = kind;
  std::u16string_view(pattern).copy(record.message.pattern, 71);
  return record;
}

TEST_F(FileSearchTest, ASearchWithoutConditionsListsEveryFileAndASecondStartsAfresh) {
  ASSERT_TRUE(engine_->StartSearch(Wide(top_.string() + "/"), {}, true));
  ASSERT_EQ(Finished(), kSearchDone);
  EXPECT_EQ(files_->GetItemCount(), 15);
  EXPECT_EQ(engine_->GetTotalCount(), 15);
  EXPECT_EQ(engine_->GetProcessedCount(), 15);
  EXPECT_EQ(engine_->IsScanStarted(), 1);
  CString folder = u"x";
  engine_->GetCurrentFolder(&folder);
  EXPECT_EQ(folder, u"");

  // A record of an unknown kind is ignored; a message nobody wrote leaves nothing.
  ASSERT_TRUE(engine_->StartSearch(Wide((top_ / "d2").string()), {MessageRecord(0x700, u"zzz")}, false));
  ASSERT_EQ(Finished(), kSearchDone);
  // Three rows and not eighteen: the second search replaced the fifteen of the first.
  EXPECT_EQ(files_->GetItemCount(), 3);
  EXPECT_EQ(engine_->GetTotalCount(), 3);
  ASSERT_TRUE(engine_->StartSearch(Wide((top_ / "d2").string()), {MessageRecord(kCondMessage, u"zzz-none")}, false));
  ASSERT_EQ(Finished(), kSearchDone);
  EXPECT_EQ(files_->GetItemCount(), 0);
  EXPECT_EQ(links_->GetRowCount(), 0);

  engine_->ResetSearch();
  EXPECT_EQ(engine_->GetStatus(), kSearchIdle);
  EXPECT_EQ(engine_->GetProcessedCount(), 0);
}

TEST_F(FileSearchTest, ACancelWhileCountingReadsNoFolder) {
  test::Latch counting, go;
  bool first = true;
  SetScanObservers(
      [&](const CString&) {
        // Only the first call blocks. Later calls must pass straight through, as the test waits
        // for the first one alone.
        if (!first) return;
        first = false;
        counting.Set();
        go.Wait();
      },
      {});
  ASSERT_TRUE(engine_->StartSearch(Wide(top_.string()), {}, true));
  ASSERT_TRUE(counting.Wait());
  // The cancel is given while the worker is still held, and only then is it released. In the other
  // order the worker could finish counting before the cancel is seen.
  engine_->Cancel();
  go.Set();
  ASSERT_EQ(Finished(), kSearchCancelled);
  EXPECT_EQ(engine_->IsScanStarted(), 1) << "total and scan started are set after a cancel too";
  EXPECT_EQ(files_->GetItemCount(), 0);
  EXPECT_EQ(engine_->GetProcessedCount(), 0);
}

TEST_F(FileSearchTest, ACancelInTheThirdFolderKeepsWhatWasRead) {
  test::Latch reading, go;
  const CString third = Wide((top_ / "d3" / "f1.nkt").string());
  SetScanObservers({}, [&](const CString& path) {
    if (path == third) {
      reading.Set();
      go.Wait();
    }
  });
  ASSERT_TRUE(engine_->StartSearch(Wide(top_.string()), {}, true));
  ASSERT_TRUE(reading.Wait());
  engine_->Cancel();
  go.Set();
  ASSERT_EQ(Finished(), kSearchCancelled);
  // The worker is held at f1 of folder 3. That file is still read after the release, and f2 is the
  // first one skipped, which gives 3 + 3 + 2 = 8.
  EXPECT_EQ(files_->GetItemCount(), 3 + 3 + 2) << "folders 1 and 2 and the two files of folder 3 read";
  EXPECT_EQ(engine_->GetTotalCount(), 15);
  EXPECT_GT(links_->GetRowCount(), 0) << "the tables finish over what was found";
}

}  // namespace
}  // namespace ost
