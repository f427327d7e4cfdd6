// The Search Open view's search run on the real engine over fixture folders: the entry count that
// decides the progress dialog, the poll of timer 1124 that fills the lists, the conditions
// disabled while a search runs, a missing folder, the engine parked and taken back, and the
// daylight-saving hour fix.
#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/document/DocumentPorts.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "search/views/FileSearchRoot.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

CString Wide(const std::string& s) { return CString(std::u16string(s.begin(), s.end())); }

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

class RecordingApplication : public IDataDocApplication {
 public:
  int ShowErrorMessage(int code) override {
    codes.push_back(code);
    return 0;
  }
  std::vector<int> codes;
};

class FileSearchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    master_.CreateManagers();  // the object stock the engine is parked in
    SetSpecialFolderRoot((dir_.path() / "root").string());
    SetDataDocApplication(&application_);
    previousRunner_ = CGFileSearchRoot::SetProgressRunner([this](IProgressHolder& holder) {
      // A modal dialog stand-in: polls the holder until the position reaches the maximum.
      ++dialogs_;
      holder.MarkDialogShown();
      for (int i = 0; i < 400; ++i) {
        double minimum = 0, maximum = 0, position = 0;
        holder.GetProgressRange(minimum, maximum);
        holder.GetProgressPosition(position);
        CString title;
        holder.GetProgressTitle(title);
        lastTitle_ = title;
        if (position >= maximum && holder.OnProgressComplete()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      holder.MarkDialogReleased();
    });
  }
  void TearDown() override {
    CGFileSearchRoot::SetProgressRunner(previousRunner_);
    SetDataDocApplication(nullptr);
    SetSpecialFolderRoot("");
  }

  // Folders of NKT files below `top`: `counts[i]` files in folder d<i>.
  fs::path MakeTree(const std::string& name, const std::vector<int>& counts) {
    const fs::path top = dir_.path() / name;
    test::NktFileSpec spec = test::RealisticNktFile(false, false);
    for (size_t d = 0; d < counts.size(); ++d) {
      const fs::path folder = top / ("d" + std::to_string(d));
      fs::create_directories(folder);
      for (int f = 0; f < counts[d]; ++f) {
        spec.serial = "S" + std::to_string(d * 100 + static_cast<size_t>(f));
        const std::vector<uint8_t> bytes = test::BuildNktFile(spec);
        std::ofstream(folder / ("f" + std::to_string(f) + ".nkt"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
    }
    return top;
  }

  // Polls as timer 1124 does until the view has filled its lists; false when it never does.
  static bool PollUntilFinished(CGFileSearchRoot& view) {
    for (int i = 0; i < 400 && view.IsSearchTimerRunning(); ++i) {
      view.OnTimer(CGFileSearchRoot::kSearchTimerId);
      if (view.IsSearchTimerRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return !view.IsSearchTimerRunning();
  }

  CGRootMaster master_;
  test::TempDir dir_;
  RecordingApplication application_;
  CGFileSearchRoot::ProgressRunner previousRunner_;
  int dialogs_ = 0;
  CString lastTitle_;
};

TEST_F(FileSearchRun, EntriesCountStopsPastTheLimitAndFollowsNoLink) {
  const fs::path flat = dir_.path() / "flat";
  fs::create_directories(flat / "sub");
  for (int i = 0; i < 99; ++i) Touch(flat / ("f" + std::to_string(i)));
  Touch(flat / "sub" / "a");
  Touch(flat / "sub" / "b");
  // 99 files and the sub folder: 100 entries flat, 101 with the sub folder's own two.
  EXPECT_EQ(CGFileSearchRoot::CountFolderEntries(Wide(flat.string()), false), 100);
  EXPECT_EQ(CGFileSearchRoot::CountFolderEntries(Wide(flat.string() + "/"), true), 101);
  EXPECT_EQ(CGFileSearchRoot::CountFolderEntries(Wide(flat.string()), true, 10), 11);
  EXPECT_EQ(CGFileSearchRoot::CountFolderEntries(Wide((dir_.path() / "missing").string()), true), 0);

  // A folder that links to itself counts the link once and never walks into it.
  const fs::path loop = dir_.path() / "loop";
  fs::create_directories(loop);
  Touch(loop / "one");
  fs::create_directory_symlink(loop, loop / "self");
  EXPECT_EQ(CGFileSearchRoot::CountFolderEntries(Wide(loop.string()), true), 2);
}

TEST_F(FileSearchRun, ASearchDisablesTheConditionsThenFillsTheLists) {
  const fs::path top = MakeTree("small", {3, 2});
  CGFileSearchRoot view(nullptr, nullptr);
  CGFileSearch::SetExtensions({u".nkt"});
  ASSERT_NE(view.GetEngine(), nullptr);
  ASSERT_NE(view.GetTable(1), nullptr);
  ASSERT_NE(view.GetTable(18), nullptr);
  ASSERT_NE(view.GetTable(34), nullptr);
  EXPECT_EQ(view.GetTable(2), nullptr);
  EXPECT_EQ(view.GetCurrentPage(), kFileViewPage);
  view.Form().folder = Wide(top.string());
  view.Form().recursive = 1;
  view.StartSearch();
  EXPECT_TRUE(view.IsSearchTimerRunning());
  EXPECT_FALSE(view.AreConditionsEnabled());
  ASSERT_TRUE(PollUntilFinished(view));
  EXPECT_TRUE(view.AreConditionsEnabled());
  EXPECT_EQ(view.GetEngine()->GetStatus(), kSearchDone);
  EXPECT_EQ(view.GetTable(1)->GetItemCount(), 5);
  EXPECT_EQ(dialogs_, 0);  // five entries ask for no progress dialog

  // Not recursive: the top folder holds no data file.
  view.Form().recursive = 0;
  view.StartSearch();
  ASSERT_TRUE(PollUntilFinished(view));
  EXPECT_EQ(view.GetTable(1)->GetItemCount(), 0);
  EXPECT_TRUE(application_.codes.empty());
}

TEST_F(FileSearchRun, TheListsHoldEveryFoundFileSortedByTheirColumns) {
  const fs::path top = MakeTree("lists", {3, 2});
  CGFileSearchRoot view(nullptr, nullptr);
  CGFileSearch::SetExtensions({u".nkt"});
  view.Form().folder = Wide(top.string());
  view.Form().recursive = 1;
  view.StartSearch();
  ASSERT_TRUE(PollUntilFinished(view));
  auto serials = [](const std::vector<CGFileSearchRoot::RowTexts>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows)
      for (const auto& [id, text] : row)
        if (id == kColSerialNo) out.push_back(Utf16ToUtf8(text.view()));
    return out;
  };
  ASSERT_EQ(view.FileRows().size(), 5u);
  EXPECT_EQ(view.FileRows()[0].size(), 19u);
  EXPECT_EQ(view.FileRows()[0][0].first, kColFileName);
  // Sorted by File Name ascending, then by a header click on Serial No. descending.
  std::vector<std::string> names;
  for (const auto& row : view.FileRows()) names.push_back(Utf16ToUtf8(row[0].second.view()));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  view.OnHeaderSortChanged(kColSerialNo, 2);
  const std::vector<std::string> bySerial = serials(view.FileRows());
  ASSERT_EQ(bySerial.size(), 5u);
  EXPECT_TRUE(std::is_sorted(bySerial.rbegin(), bySerial.rend()));
  view.OnHeaderSortChanged(kColSerialNo, 0);  // unsorted: nothing changes
  EXPECT_EQ(serials(view.FileRows()), bySerial);
  // Every link of the partial table is a row of the Link List.
  EXPECT_EQ(static_cast<int>(view.LinkRows().size()), view.GetTable(34)->GetItemCount());
  if (!view.LinkRows().empty()) {
    EXPECT_EQ(view.LinkRows()[0].size(), 22u);
  }
  view.Form().dualIntervalMode = 1;
  view.RefillLinkList();
  EXPECT_EQ(static_cast<int64_t>(view.LinkRows().size()), view.GetTable(34)->GetRowCount());
  // A new search empties the lists first.
  view.StartSearch();
  EXPECT_TRUE(view.FileRows().empty());
  ASSERT_TRUE(PollUntilFinished(view));
  EXPECT_EQ(view.FileRows().size(), 5u);
}

TEST_F(FileSearchRun, AMissingFolderShowsErrorSixAndStartsNothing) {
  CGFileSearchRoot view(nullptr, nullptr);
  for (const std::string& folder : {std::string(), (dir_.path() / "missing").string()}) {
    view.Form().folder = Wide(folder);
    view.StartSearch();
    EXPECT_FALSE(view.IsSearchTimerRunning());
    EXPECT_TRUE(view.AreConditionsEnabled());
  }
  // A file is no folder either.
  Touch(dir_.path() / "plain");
  view.Form().folder = Wide((dir_.path() / "plain").string());
  view.StartSearch();
  EXPECT_EQ(application_.codes, (std::vector<int>{kErrorNoSuchFolder, kErrorNoSuchFolder, kErrorNoSuchFolder}));
  EXPECT_EQ(view.GetEngine()->GetStatus(), kSearchIdle);
}

TEST_F(FileSearchRun, MoreThanAHundredEntriesRunTheProgressDialog) {
  for (int files : {100, 101}) {
    dialogs_ = 0;
    const fs::path top = MakeTree("p" + std::to_string(files), {});
    fs::create_directories(top);
    const test::NktFileSpec spec = test::RealisticNktFile(false, false);
    const std::vector<uint8_t> bytes = test::BuildNktFile(spec);
    for (int f = 0; f < files; ++f)
      std::ofstream(top / ("f" + std::to_string(f) + ".nkt"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    CGFileSearchRoot view(nullptr, nullptr);
    CGFileSearch::SetExtensions({u".nkt"});
    view.Form().folder = Wide(top.string());
    view.StartSearch();
    ASSERT_TRUE(PollUntilFinished(view));
    EXPECT_EQ(dialogs_, files > 100 ? 1 : 0) << files;
    EXPECT_EQ(view.GetTable(1)->GetItemCount(), files);
    if (files > 100) {
      EXPECT_EQ(lastTitle_, CString(u"Searching..."));
    }
    double minimum = -1, maximum = 0, position = 0;
    view.GetProgressRange(minimum, maximum);
    view.GetProgressPosition(position);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, files);  // the total once the scan started
    EXPECT_EQ(position, files);
    EXPECT_EQ(view.IsDialogReleased(), 1);
  }
}

TEST_F(FileSearchRun, ASecondViewTakesTheParkedEngineBackWithEmptyTables) {
  const fs::path top = MakeTree("reuse", {2});
  CGFileSearch* first = nullptr;
  {
    CGFileSearchRoot view(nullptr, nullptr);
    CGFileSearch::SetExtensions({u".nkt"});
    first = view.GetEngine();
    view.Form().folder = Wide(top.string());
    view.Form().recursive = 1;
    view.StartSearch();
    // The view goes while the search may still run: the engine is parked after its worker ended.
  }
  CGFileSearchRoot again(nullptr, nullptr);
  EXPECT_EQ(again.GetEngine(), first);
  EXPECT_EQ(again.GetTable(1)->GetItemCount(), 0);
  again.Form().folder = Wide(top.string());
  again.Form().recursive = 1;
  again.StartSearch();
  ASSERT_TRUE(PollUntilFinished(again));
  EXPECT_EQ(again.GetTable(1)->GetItemCount(), 2);
}

TEST_F(FileSearchRun, StopSearchOnAnIdleOrEndedEngineReturnsAtOnce) {
  CGFileSearchRoot view(nullptr, nullptr);
  view.StopSearch();
  EXPECT_EQ(view.GetEngine()->GetStatus(), kSearchIdle);
}

TEST_F(FileSearchRun, ACancelFromTheDialogAndAStopWhileRunningEndTheSearch) {
  const fs::path top = dir_.path() / "many";
  fs::create_directories(top);
  const std::vector<uint8_t> bytes = test::BuildNktFile(test::RealisticNktFile(false, false));
  for (int f = 0; f < 600; ++f)
    std::ofstream(top / ("f" + std::to_string(f) + ".nkt"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  CGFileSearchRoot view(nullptr, nullptr);
  CGFileSearch::SetExtensions({u".nkt"});
  view.Form().folder = Wide(top.string());

  // The dialog's cancel: the engine stops between files and what it found so far is listed.
  CGFileSearchRoot::SetProgressRunner([](IProgressHolder& holder) {
    holder.MarkDialogShown();
    EXPECT_EQ(holder.CanCancel(), 1);
    EXPECT_EQ(holder.OnProgressCancel(), 1);
    holder.MarkDialogReleased();
  });
  view.StartSearch();
  ASSERT_TRUE(PollUntilFinished(view));
  // The cancel came before the worker had read 600 files, even before it was scheduled.
  EXPECT_EQ(view.GetEngine()->GetStatus(), kSearchCancelled);
  EXPECT_LT(view.GetTable(1)->GetItemCount(), 600);
  EXPECT_TRUE(view.AreConditionsEnabled());

  // Closing while the search runs: StopSearch returns once the engine has ended.
  CGFileSearchRoot::SetProgressRunner([](IProgressHolder&) {});
  view.StartSearch();
  view.StopSearch();
  const int stopped = view.GetEngine()->GetStatus();
  EXPECT_TRUE(stopped == kSearchCancelled || stopped == kSearchDone) << stopped;
}

using ZoneScope = test::ScopedTz;

TEST_F(FileSearchRun, TheHourDaylightSavingSkipsMovesOnInThePcZoneMode) {
  ZoneScope berlin("Europe/Berlin");
  CGFileSearchRoot view(nullptr, nullptr);
  struct Case {
    int mode;
    DateFields start;
    uint16_t hour;
  } cases[] = {
      {2, {2024, 3, 31, 2, 0, 0}, 3},
      {2, {2024, 3, 31, 2, 45, 0}, 3},
      {2, {2024, 3, 31, 1, 0, 0}, 1},
      {2, {2024, 3, 30, 2, 0, 0}, 2},
      {1, {2024, 3, 31, 2, 0, 0}, 2},  // the file's zone: left as entered
  };
  for (const Case& c : cases) {
    view.SetTimeZoneMode(c.mode);
    view.Form().start = c.start;
    view.Form().end = c.start;
    view.OnStartTimeEdited();
    view.OnEndTimeEdited();
    EXPECT_EQ(view.Form().start.hour, c.hour) << c.mode << " " << c.start.hour << ":" << c.start.minute;
    EXPECT_EQ(view.Form().end.hour, c.hour);
  }
}

// The lists sort only the order they show and make cell texts when asked; every order and text
// is still the one a sort of every table order at every step gives. A second view on its own
// engine is that reference: each step sorts all its orders at once.
TEST_F(FileSearchRun, ListsSortedOnDemandMatchEverySortDoneAtOnce) {
  const fs::path top = MakeTree("ties", {3, 3, 2});
  CGFileSearchRoot view(nullptr, nullptr);
  CGFileSearchRoot reference(nullptr, nullptr);
  ASSERT_NE(view.GetEngine(), reference.GetEngine());
  CGFileSearch::SetExtensions({u".nkt"});
  for (CGFileSearchRoot* v : {&view, &reference}) {
    v->Form().folder = Wide(top.string());
    v->Form().recursive = 1;
    v->StartSearch();
    ASSERT_TRUE(PollUntilFinished(*v));
  }
  auto sortAll = [&](int list, int key, bool ascending) {
    if (list == kFileList) {
      reference.GetTable(kFileTable)->Sort(key, ascending);
      return;
    }
    for (int type : {kAllLinkTable, kPartialLinkTable}) {
      auto* links = CGCast<CGLinkViewTable>(reference.GetTable(type));
      links->Sort(key, ascending);
      links->SortRows(key, ascending);
    }
  };
  auto eagerRows = [&](int list) {
    std::vector<CGFileSearchRoot::RowTexts> out;
    const bool dual = view.Form().dualIntervalMode != 0;
    if (list == kFileList) {
      CGSearchTable* table = reference.GetTable(kFileTable);
      for (int i = 0; i < table->GetItemCount(); ++i) {
        SSearchRowView row;
        row.first = table->GetItem(i);
        // The File List was last filled before the dual view was turned on.
        out.push_back(SearchRowTexts(kFileList, row, false, 1));
      }
      return out;
    }
    auto* links = CGCast<CGLinkViewTable>(reference.GetTable(view.GetLinkTableType()));
    if (dual) {
      for (int64_t i = 0; i < links->GetRowCount(); ++i) {
        SSearchRowView row;
        CGLinkInfo* first = nullptr;
        CGLinkInfo* second = nullptr;
        links->GetRow(static_cast<size_t>(i), &first, &second);
        row.first = first;
        row.second = second;
        if (first) row.firstLink = LinkFactsOf(*first);
        if (second) row.secondLink = LinkFactsOf(*second);
        out.push_back(SearchRowTexts(kLinkList, row, true, 1));
      }
      return out;
    }
    for (int i = 0; i < links->GetItemCount(); ++i) {
      SSearchRowView row;
      row.first = links->GetItem(i);
      row.firstLink = LinkFactsOf(*CGCast<CGLinkInfo>(links->GetChild(i)));
      out.push_back(SearchRowTexts(kLinkList, row, false, 1));
    }
    return out;
  };
  // The rows of both link tables by their first links' names, through the view's tables.
  auto rowNames = [](CGFileSearchRoot& v, int type) {
    std::vector<std::string> out;
    auto* links = CGCast<CGLinkViewTable>(v.GetTable(type));
    for (int64_t i = 0; i < links->GetRowCount(); ++i) {
      CGLinkInfo* first = nullptr;
      links->GetRow(static_cast<size_t>(i), &first, nullptr);
      CString name;
      if (first) first->GetSerialNo(&name);
      out.push_back(Utf16ToUtf8(name.view()));
    }
    return out;
  };
  auto expectSame = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(view.FileRows(), eagerRows(kFileList));
    EXPECT_EQ(view.LinkRows(), eagerRows(kLinkList));
    for (int type : {kAllLinkTable, kPartialLinkTable}) EXPECT_EQ(rowNames(view, type), rowNames(reference, type));
  };
  ASSERT_EQ(view.FileRows().size(), 8u);
  expectSame("after the search");
  struct SStep {
    const char* name;
    int page;
    int columnId, direction, key;
    int linkDispMode, dualMode;  // -1: unchanged; a change refills the Link List
  };
  const SStep steps[] = {
      {"serial descending", kFileViewPage, kColSerialNo, 2, kSortSerialNo, -1, -1},
      {"device type, all equal", kFileViewPage, kColDeviceType, 1, kSortDeviceType, -1, -1},
      {"links by serial", kLinkViewPage, kColSerialNo, 2, kSortSerialNo, -1, -1},
      {"links by kind", kLinkViewPage, kColKind, 2, kSortKind, -1, -1},
      {"integrated links", kLinkViewPage, 0, 0, 0, 1, -1},
      {"dual rows", kLinkViewPage, 0, 0, 0, -1, 1},
      {"dual by start time", kLinkViewPage, kColStartTime, 1, kSortStartTime, -1, -1},
      {"single partial links", kLinkViewPage, 0, 0, 0, 0, 0},
      {"same sort again", kLinkViewPage, kColStartTime, 1, kSortStartTime, -1, -1},
  };
  for (const SStep& step : steps) {
    view.SetCurrentPage(step.page);
    const int list = step.page == kLinkViewPage ? kLinkList : kFileList;
    if (step.columnId) {
      view.OnHeaderSortChanged(step.columnId, step.direction);
      sortAll(list, step.key, step.direction == 1);
    }
    if (step.linkDispMode >= 0 || step.dualMode >= 0) {
      if (step.linkDispMode >= 0) view.Form().linkDispMode = step.linkDispMode;
      if (step.dualMode >= 0) view.Form().dualIntervalMode = step.dualMode;
      view.RefillLinkList();
      int id = 0, direction = 0;
      view.GetListSort(kLinkList, id, direction);
      for (const SSearchListColumn& c : SearchListColumns(kLinkList))
        if (c.id == id) sortAll(kLinkList, c.key, direction == 1);
    }
    expectSame(step.name);
  }
}

// Names and serial numbers that differ only in letter case compare equal and keep their order,
// in both directions and after one another, as the tables' own sort leaves them.
TEST_F(FileSearchRun, TextSortsIgnoreLetterCaseAndKeepEqualRowsInOrder) {
  const fs::path folder = dir_.path() / "cases";
  fs::create_directories(folder);
  const std::pair<const char*, const char*> files[] = {{"alpha.nkt", "sB"},  {"Beta.nkt", "SA"}, {"ALPHA.nkt", "sa"},
                                                       {"beta1.nkt", "Sb"},  {"Alpha.nkt", "sC"}, {"a.nkt", "SB"},
                                                       {"\xC3\x89t\xC3\xA9.nkt", "sa"}, {"\xC3\xA9t\xC3\xA9.nkt", "SC"}};
  test::NktFileSpec spec = test::RealisticNktFile(false, false);
  for (const auto& [name, serial] : files) {
    spec.serial = serial;
    const std::vector<uint8_t> bytes = test::BuildNktFile(spec);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  CGFileSearchRoot view(nullptr, nullptr);
  CGFileSearchRoot reference(nullptr, nullptr);
  CGFileSearch::SetExtensions({u".nkt"});
  for (CGFileSearchRoot* v : {&view, &reference}) {
    v->Form().folder = Wide(folder.string());
    v->StartSearch();
    ASSERT_TRUE(PollUntilFinished(*v));
  }
  auto order = [](CGSearchTable* table) {
    std::vector<std::string> out;
    for (int i = 0; i < table->GetItemCount(); ++i) {
      CString name;
      table->GetItem(i)->GetFileName(&name);
      out.push_back(Utf16ToUtf8(name.view()));
    }
    return out;
  };
  ASSERT_EQ(view.GetTable(kFileTable)->GetItemCount(), 8);
  EXPECT_EQ(order(view.GetTable(kFileTable)), order(reference.GetTable(kFileTable)));
  const std::pair<int, int> steps[] = {{kColSerialNo, 1}, {kColFileName, 2}, {kColSerialNo, 2},
                                       {kColFileName, 1}, {kColDeviceType, 2}, {kColSerialNo, 1}};
  for (const auto& [id, direction] : steps) {
    SCOPED_TRACE(id * 10 + direction);
    view.OnHeaderSortChanged(id, direction);
    const int key = id == kColSerialNo ? kSortSerialNo : id == kColFileName ? kSortFileName : kSortDeviceType;
    reference.GetTable(kFileTable)->Sort(key, direction == 1);
    EXPECT_EQ(order(view.GetTable(kFileTable)), order(reference.GetTable(kFileTable)));
    std::vector<std::string> shown;
    for (const auto& row : view.FileRows()) shown.push_back(Utf16ToUtf8(row[0].second.view()));
    EXPECT_EQ(shown, order(reference.GetTable(kFileTable)));
  }
}

// While the worker fills the tables the view leaves them alone: a header click or a toggle only
// keeps what it asks for, and the search's end sorts and fills by it.
TEST_F(FileSearchRun, AHeaderClickDuringASearchSortsAtItsEnd) {
  const fs::path top = MakeTree("running", {3, 2});
  CGFileSearchRoot view(nullptr, nullptr);
  CGFileSearch::SetExtensions({u".nkt"});
  view.Form().folder = Wide(top.string());
  view.Form().recursive = 1;
  view.StartSearch();
  ASSERT_TRUE(view.IsSearchTimerRunning());
  view.OnHeaderSortChanged(kColSerialNo, 2);
  view.Form().dualIntervalMode = 1;
  view.RefillLinkList();
  EXPECT_TRUE(view.FileRows().empty());
  EXPECT_TRUE(view.LinkRows().empty());
  int id = 0, direction = 0;
  view.GetListSort(kFileList, id, direction);
  EXPECT_EQ(id, kColSerialNo);
  EXPECT_EQ(direction, 2);
  ASSERT_TRUE(PollUntilFinished(view));
  std::vector<std::string> serials;
  for (const auto& row : view.FileRows()) serials.push_back(Utf16ToUtf8(row[2].second.view()));
  ASSERT_EQ(serials.size(), 5u);
  EXPECT_TRUE(std::is_sorted(serials.rbegin(), serials.rend()));
  EXPECT_EQ(static_cast<int64_t>(view.LinkRows().size()), view.GetTable(kPartialLinkTable)->GetRowCount());
}

// The progress window stays up until both lists are filled, and a new search empties the lists
// of the one before as it starts.
TEST_F(FileSearchRun, TheProgressStaysUntilTheListsAreFilledAndANewSearchStartsEmpty) {
  const fs::path top = MakeTree("kept", {60, 61});
  CGFileSearchRoot view(nullptr, nullptr);
  CGFileSearch::SetExtensions({u".nkt"});
  size_t rowsAtStart = 99, linkRowsAtStart = 99, rowsAtClose = 0;
  bool searchingAtClose = true;
  CGFileSearchRoot::SetProgressRunner([&](IProgressHolder& holder) {
    ++dialogs_;
    holder.MarkDialogShown();
    rowsAtStart = view.GetListRowCount(kFileList);
    linkRowsAtStart = view.GetListRowCount(kLinkList);
    for (int i = 0; i < 400; ++i) {
      double minimum = 0, maximum = 0, position = 0;
      holder.GetProgressRange(minimum, maximum);
      holder.GetProgressPosition(position);
      if (position >= maximum && holder.OnProgressComplete()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    rowsAtClose = view.GetListRowCount(kFileList);
    searchingAtClose = view.IsSearchTimerRunning();
    holder.MarkDialogReleased();
  });
  view.Form().folder = Wide(top.string());
  view.Form().recursive = 1;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    view.StartSearch();
    EXPECT_EQ(dialogs_, run + 1);
    EXPECT_EQ(rowsAtStart, 0u);
    EXPECT_EQ(linkRowsAtStart, 0u);
    EXPECT_EQ(rowsAtClose, 121u);
    EXPECT_FALSE(searchingAtClose);
    EXPECT_TRUE(view.AreConditionsEnabled());
    EXPECT_GT(view.GetListRowCount(kLinkList), 0u);
  }
}

}  // namespace
}  // namespace ost
