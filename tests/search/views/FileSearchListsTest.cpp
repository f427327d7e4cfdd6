// The File List and the Link List as skinned sheets on a hosted view, driven by posted input
// after a real search over builder-made files: the rows and their cells, title clicks that sort
// (both link tables alike), a hidden sorted column moving the sort, single selection enabling
// "Open", scrolling, and the Light and Dark looks against golden images.
#include "search/views/FileSearchLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/params/AppSettings.h"
#include "model/params/Conditions.h"
#include "model/params/LayoutParams.h"
#include "model/document/DataDocLink.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "search/views/FileSearchRoot.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

CString Wide(const std::string& s) { return CString(std::u16string(s.begin(), s.end())); }
std::string Narrow(const CString& s) { return Utf16ToUtf8(s.view()); }

constexpr RECT kFileRect{10, 10, 630, 270};
constexpr RECT kLinkRect{10, 290, 630, 550};

// The view with both lists (the File List above the Link List) and an "Open" button.
class ListsView : public CGFileSearchRoot {
 public:
  explicit ListsView(CGCore* parent) : CGFileSearchRoot(parent, nullptr) {}
  void Build() override {
    CreateFileSearchLists(*this, this, kFileRect, this, kLinkRect, false);
    open = new CGSkPushButton(this, kIdOpenButton, CG_STATE_VISIBLE, 10, 555, 80, 20, 12, u"Open");
  }
  CGFileSearchListSheet* List(int type) { return FindFileSearchList(*this, type); }
  CGPrimitive* open = nullptr;
};

class FileSearchLists : public test::SkinTest {
 protected:
  void SetUp() override {
    test::SkinTest::SetUp();
    ASSERT_TRUE(dir_.ok());
    SetSpecialFolderRoot((fs::path(dir_.path()) / "root").string());
    previousRunner_ = CGFileSearchRoot::SetProgressRunner([](IProgressHolder&) {});
    CGApplyLightSkin();
  }
  void TearDown() override {
    CGFileSearchRoot::SetProgressRunner(previousRunner_);
    SetSpecialFolderRoot("");
    test::SkinTest::TearDown();
  }

  // `count` NKT files f00.nkt... in one folder; serial numbers run down as the names run up.
  fs::path MakeFolder(int count) {
    const fs::path folder = fs::path(dir_.path()) / ("data" + std::to_string(count));
    fs::create_directories(folder);
    test::NktFileSpec spec = test::RealisticNktFile(false, false);
    for (int f = 0; f < count; ++f) {
      spec.serial = "S" + std::to_string(100 - f);
      const std::vector<uint8_t> bytes = test::BuildNktFile(spec);
      char name[16];
      std::snprintf(name, sizeof name, "f%02d.nkt", f);
      std::ofstream(folder / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return folder;
  }

  // Searches the folder on the hosted view and pumps until the lists are filled.
  void Search(test::TestScreen& screen, ListsView& view, const fs::path& folder) {
    CGFileSearch::SetExtensions({u".nkt"});
    view.Form().folder = Wide(folder.string());
    view.Form().recursive = 0;
    view.StartSearch();
    for (int i = 0; i < 300 && view.IsSearchTimerRunning(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      screen.Advance(100, 100);
    }
    ASSERT_FALSE(view.IsSearchTimerRunning());
  }

  static std::vector<std::string> Column(const CGFileSearchListSheet& list, int id) {
    std::vector<std::string> out;
    const CGSearchListLabels* column = list.GetColumn(id);
    for (int64_t row = 0; column && row < list.GetRowCount(); ++row) {
      CString text;
      column->GetRowText(row, &text);
      out.push_back(Narrow(text));
    }
    return out;
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // The middle of a column's own title (the lower title row under a group).
  static POINT TitlePoint(const CGFileSearchListSheet& list, const CGSheetArray& column) {
    RECT c{}, h{};
    column.GetRectInRoot(&c);
    list.GetHeader()->GetRectInRoot(&h);
    return POINT{(c.left + c.right) / 2, h.bottom - 5};
  }
  static POINT CellPoint(const CGFileSearchListSheet& list, int id, int64_t row) {
    RECT r{};
    list.GetColumn(id)->GetRowRect(row, &r);
    return Centre(r);
  }

  test::TempFolder dir_{"search_lists"};
  CGFileSearchRoot::ProgressRunner previousRunner_;
};

TEST_F(FileSearchLists, BothListsAreBuiltWithTheirColumnsTitlesAndShowButtons) {
  test::TestScreen screen({.client = {640, 580}});
  auto* view = screen.Show<ListsView>();
  struct SCase {
    int type, id, columns, showButtons;
    const char* title;
  };
  for (const SCase& c : {SCase{kFileList, 1067, 19, 14, "File List"}, SCase{kLinkList, 1068, 22, 17, "Link List"}}) {
    SCOPED_TRACE(c.title);
    CGFileSearchListSheet* list = view->List(c.type);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), c.id);
    EXPECT_EQ(list->GetRowHeight(), 16);
    CString title;
    list->GetTitleBarPart()->GetTitleText(&title);
    EXPECT_EQ(Narrow(title), c.title);
    int buttons = 0;
    for (CGCore* b = list->GetTitleBarPart()->GetFirstChild(); b; b = b->GetNextSibling())
      buttons += CGCast<CGSkShowButton>(b) != nullptr;
    EXPECT_EQ(buttons, c.showButtons);
    EXPECT_EQ(static_cast<int>(list->StoredColumnOrder().size()), c.showButtons + 6);
    const std::vector<SSearchListColumn> table = SearchListColumns(c.type);
    ASSERT_EQ(static_cast<int>(table.size()), c.columns);
    for (const SSearchListColumn& column : table) {
      const CGSearchListLabels* labels = list->GetColumn(column.id);
      ASSERT_NE(labels, nullptr) << column.id;
      EXPECT_EQ(labels->GetWidth(), column.width);
      int64_t minimum = 0, maximum = 0;
      labels->GetWidthLimits(&minimum, &maximum);
      EXPECT_EQ(minimum, column.minWidth);
      EXPECT_EQ(maximum, column.maxWidth);
      EXPECT_EQ(labels->GetSortKey(), column.key);
      EXPECT_EQ(labels->GetParent() == list->GetSigninGroup(), column.signinGroup) << column.id;
    }
    const CString* hint =
        CGCast<CGPrimitive>(list->GetTitleBarPart()->FindById(CG_SHOW_BUTTON_ID_BASE))->GetHintText();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(Narrow(*hint), "\nFile Name");
    EXPECT_EQ(Narrow(list->GetColumn(kColBatchComment2)->GetTitle()), "Batch Comment2");
    EXPECT_EQ(Narrow(list->GetSigninGroup()->GetTitle()), "Signin Status");
    int id = 0, direction = 0;
    list->GetSort(id, direction);
    EXPECT_EQ(id, kColFileName);
    EXPECT_EQ(direction, 1);
  }
  // Large: every length doubled.
  view->List(kFileList)->Place(RECT{0, 0, 1200, 500}, true);
  EXPECT_EQ(view->List(kFileList)->GetRowHeight(), 32);
  EXPECT_EQ(view->List(kFileList)->GetColumn(kColStartTime)->GetWidth(), 300);
  int64_t minimum = 0, maximum = 0;
  view->List(kFileList)->GetColumn(kColStartTime)->GetWidthLimits(&minimum, &maximum);
  EXPECT_EQ(minimum, 200);
  EXPECT_EQ(maximum, 600);
}

TEST_F(FileSearchLists, TitleClicksSortTheListInFrontAndBothLinkTables) {
  const fs::path folder = MakeFolder(4);
  test::TestScreen screen({.client = {640, 580}});
  auto* view = screen.Show<ListsView>();
  Search(screen, *view, folder);
  CGFileSearchListSheet* files = view->List(kFileList);
  ASSERT_EQ(files->GetRowCount(), 4);
  EXPECT_EQ(Column(*files, kColFileName), (std::vector<std::string>{"f00.nkt", "f01.nkt", "f02.nkt", "f03.nkt"}));
  EXPECT_EQ(Column(*files, kColSerialNo), (std::vector<std::string>{"S100", "S99", "S98", "S97"}));

  // Serial No. ascending, then descending: the heading row keeps the direction, the rows follow.
  screen.Click(TitlePoint(*files, *files->GetColumn(kColSerialNo)));
  int id = 0, direction = 0;
  files->GetSort(id, direction);
  EXPECT_EQ(id, kColSerialNo);
  EXPECT_EQ(direction, 1);
  EXPECT_EQ(Column(*files, kColSerialNo), (std::vector<std::string>{"S100", "S97", "S98", "S99"}));
  screen.Advance(1000);
  screen.Click(TitlePoint(*files, *files->GetColumn(kColSerialNo)));
  EXPECT_EQ(Column(*files, kColSerialNo), (std::vector<std::string>{"S99", "S98", "S97", "S100"}));
  view->GetListSort(kFileList, id, direction);
  EXPECT_EQ(id, kColSerialNo);
  EXPECT_EQ(direction, 2);

  // The Link List in front: a click sorts both link tables, so the other toggle keeps the order.
  view->SetCurrentPage(kLinkViewPage);
  CGFileSearchListSheet* links = view->List(kLinkList);
  ASSERT_GT(links->GetRowCount(), 0);
  screen.Advance(1000);
  screen.Click(TitlePoint(*links, *links->GetColumn(kColSerialNo)));
  screen.Advance(1000);
  screen.Click(TitlePoint(*links, *links->GetColumn(kColSerialNo)));
  const std::vector<std::string> partial = Column(*links, kColSerialNo);
  EXPECT_TRUE(std::is_sorted(partial.rbegin(), partial.rend()));
  screen.Advance(1000);
  screen.Click(CellPoint(*links, kColFileName, 0));
  EXPECT_EQ(links->GetSelectedRow(), 0);
  view->Form().linkDispMode = 1;
  view->RefillLinkList();
  EXPECT_EQ(Column(*links, kColSerialNo), partial);
  EXPECT_EQ(links->GetSelectedRow(), -1);  // the toggle leaves no row selected
  // The File List kept its own sort.
  EXPECT_EQ(Column(*files, kColSerialNo), (std::vector<std::string>{"S99", "S98", "S97", "S100"}));
}

TEST_F(FileSearchLists, HidingTheSortedColumnMovesTheSortRightIntoTheGroupOrToFileName) {
  const fs::path folder = MakeFolder(3);
  test::TestScreen screen({.client = {640, 580}});
  auto* view = screen.Show<ListsView>();
  Search(screen, *view, folder);
  CGFileSearchListSheet* files = view->List(kFileList);
  // Status sorted, then hidden by the hide button that follows the pointer over its title.
  files->SetSort(kColStatus, 2);
  files->LayoutAll();
  files->ScrollToX(files->GetColumn(kColStatus)->Rect().left);
  screen.Invalidate();
  const POINT title = TitlePoint(*files, *files->GetColumn(kColStatus));
  screen.Move(title);
  CGIconButton* hide = files->GetHeader()->HideButton();
  ASSERT_TRUE(hide && (hide->GetState() & CG_STATE_VISIBLE));
  RECT button{};
  hide->GetRectInRoot(&button);
  screen.Move(Centre(button));
  screen.Click(Centre(button));
  EXPECT_EQ(files->GetColumn(kColStatus)->GetState() & CG_STATE_VISIBLE, 0u);
  int id = 0, direction = 0;
  files->GetSort(id, direction);
  EXPECT_EQ(id, kColSignature1);  // the next column is the "Signin Status" group
  EXPECT_EQ(direction, 1);
  view->GetListSort(kFileList, id, direction);
  EXPECT_EQ(id, kColSignature1);

  // The group hidden too: nothing shown to the right, so File Name; a hidden unsorted column
  // changes nothing.
  files->ShowColumn(files->GetSigninGroup()->GetIndexOfKind(&CGSheetArray::kClassDesc), 0);
  files->OnColumnHidden();
  files->GetSort(id, direction);
  EXPECT_EQ(id, kColFileName);
  files->ShowColumn(files->GetColumn(kColKind)->GetIndexOfKind(&CGSheetArray::kClassDesc), 0);
  files->OnColumnHidden();
  files->GetSort(id, direction);
  EXPECT_EQ(id, kColFileName);
}

TEST_F(FileSearchLists, APressSelectsOneRowAndOpenFollowsTheSelectionThenTheListScrolls) {
  const fs::path folder = MakeFolder(30);
  test::TestScreen screen({.client = {640, 580}});
  auto* view = screen.Show<ListsView>();
  Search(screen, *view, folder);
  CGFileSearchListSheet* files = view->List(kFileList);
  ASSERT_EQ(files->GetRowCount(), 30);
  EXPECT_EQ(view->open->GetState(), CG_STATE_VISIBLE);
  screen.Click(CellPoint(*files, kColSerialNo, 2));
  EXPECT_EQ(files->GetSelectedRow(), 2);
  int64_t first = 0, last = 0;
  files->GetSelection(&first, &last);
  EXPECT_EQ(first, last);  // one row only
  EXPECT_EQ(view->open->GetState(), CG_STATE_ACTIVE);
  screen.Advance(1000);
  screen.Click(CellPoint(*files, kColFileName, 5));
  EXPECT_EQ(files->GetSelectedRow(), 5);

  // The wheel scrolls the rows: the first row shown is a later one, drawn with its own text.
  const POINT inside = CellPoint(*files, kColFileName, 1);
  const int64_t before = files->GetScreen()->GetScrollPosition().y;
  screen.Wheel(inside, -3);
  EXPECT_GT(files->GetScreen()->GetScrollPosition().y, before);
  int64_t top = 0, bottom = 0;
  files->GetColumn(kColFileName)->GetVisibleRows(&top, &bottom);
  EXPECT_GT(top, 0);

  // The Link List's selection does not touch "Open" while the File List is in front; a new
  // search empties both lists and their selections.
  view->StartSearch();
  EXPECT_EQ(files->GetRowCount(), 0);
  EXPECT_EQ(files->GetSelectedRow(), -1);
  for (int i = 0; i < 300 && view->IsSearchTimerRunning(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    screen.Advance(100, 100);
  }
  EXPECT_EQ(files->GetRowCount(), 30);
}

TEST_F(FileSearchLists, LightAndDarkGoldens) {
  test::ScopedTz tz("UTC0");
  const fs::path folder = MakeFolder(3);
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    if (dark)
      CGApplyDarkSkin();
    else
      CGApplyLightSkin();
    test::TestScreen screen({.client = {640, 580}});
    auto* view = screen.Show<ListsView>();
    Search(screen, *view, folder);
    screen.Click(CellPoint(*view->List(kFileList), kColFileName, 1));
    view->List(kLinkList)->ShowRows(true);  // its page is not in front: laid out by hand
    screen.Invalidate();
    const std::string name = dark ? "search_lists_dark" : "search_lists_light";
    const std::string actual = dir_.path() + "/" + name + ".png";
    ASSERT_TRUE(screen.WritePng(actual));
    const std::string golden = test::SourceDir() + "/tests/search/views/golden/" + name + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      fs::create_directories(fs::path(golden).parent_path());
      fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
      continue;
    }
    const long differing = test::DifferingPixels(golden, actual, 5);
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 40) << name;
  }
}

// The sorted column's heading carries the style's mark at its right end: an up triangle while
// ascending, a down one while descending, in either style (the placeholder strip's frames differ
// in their blue).
TEST_F(FileSearchLists, TheSortedHeadingShowsItsDirectionsMark) {
  const struct {
    bool dark;
    int direction;
    COLORREF ink;
    const char* name;
  } cases[] = {{false, 1, RGB(60, 60, 8), "light ascending"},
               {false, 2, RGB(60, 60, 28), "light descending"},
               {true, 1, RGB(230, 230, 8), "dark ascending"},
               {true, 2, RGB(230, 230, 28), "dark descending"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.dark)
      CGApplyDarkSkin();
    else
      CGApplyLightSkin();
    test::TestScreen screen({.client = {640, 580}});
    auto* view = screen.Show<ListsView>();
    CGFileSearchListSheet* list = view->List(kFileList);
    ASSERT_NE(list, nullptr);
    list->SetSort(kColFileName, c.direction);
    list->Redraw();
    screen.Invalidate();
    RECT column{}, header{};
    list->GetColumn(kColFileName)->GetRectInRoot(&column);
    list->GetHeader()->GetRectInRoot(&header);
    // The inked pixels of each row of the column's last 12 pixels of heading.
    std::vector<int> widths;
    for (int y = static_cast<int>(header.top); y < header.bottom; ++y) {
      int inked = 0;
      for (int x = static_cast<int>(column.right) - 12; x < column.right; ++x) inked += screen.Pixel(x, y) == c.ink;
      if (inked > 0) widths.push_back(inked);
    }
    const std::vector<int> up{1, 3, 5, 7};
    const std::vector<int> down(up.rbegin(), up.rend());
    EXPECT_EQ(widths, c.direction == 1 ? up : down);
  }
}

// What a closing dialog stores goes through the settings file and comes back at the next opening:
// widths, shown columns (a top-level one and the group), and each list's sort.
TEST_F(FileSearchLists, ColumnsAndSortsComeBackThroughTheSettingsFile) {
  SetRegistryRoot((fs::path(dir_.path()) / "registry").string());
  CWinAppProfile profile{u"Ostrevan"};
  profile.SetRegistryKey(u"Maker");
  GetSheetDispParamManager() = CSheetDispParamManager();
  GetSheetSortParamManager() = CSheetSortParamManager();
  {
    test::TestScreen screen({.client = {640, 580}});
    auto* view = screen.Show<ListsView>();
    CGFileSearchListSheet* files = view->List(kFileList);
    CGFileSearchListSheet* links = view->List(kLinkList);
    files->GetColumn(kColSerialNo)->SetWidth(250);
    files->ShowColumn(files->GetColumn(kColKind)->GetIndexOfKind(&CGSheetArray::kClassDesc), 0);
    links->ShowColumn(links->GetSigninGroup()->GetIndexOfKind(&CGSheetArray::kClassDesc), 0);
    links->GetColumn(kColCycle)->SetWidth(140);
    files->SetSort(kColStartTime, 2);
    links->SetSort(kColDuplicate, 1);
    SaveFileSearchListStores(*view, GetSheetDispParamManager(), GetSheetSortParamManager());
  }
  // Pairs {show state, width} per column: 20 columns on the File List, 23 on the Link List.
  int count = 0;
  ASSERT_TRUE(GetSheetDispParamManager().GetColumnCount(kFileListSheetName, count));
  EXPECT_EQ(count, 40);
  ASSERT_TRUE(GetSheetDispParamManager().GetColumnCount(kLinkListSheetName, count));
  EXPECT_EQ(count, 46);
  CRegisterInfoManager::GetInstance().LoadSaveAll(profile, 1);
  GetSheetDispParamManager() = CSheetDispParamManager();
  GetSheetSortParamManager() = CSheetSortParamManager();
  CRegisterInfoManager::GetInstance().LoadSaveAll(profile, 0);
  SSheetSortParam stored;
  ASSERT_TRUE(GetSheetSortParamManager().GetSheetSort(kFileListSheetName, stored));
  EXPECT_EQ(stored.columnId, kColStartTime);
  EXPECT_EQ(stored.direction, 2);

  test::TestScreen screen({.client = {640, 580}});
  auto* view = screen.Show<ListsView>();
  LoadFileSearchListStores(*view, GetSheetDispParamManager(), GetSheetSortParamManager());
  CGFileSearchListSheet* files = view->List(kFileList);
  CGFileSearchListSheet* links = view->List(kLinkList);
  EXPECT_EQ(files->GetColumn(kColSerialNo)->GetWidth(), 250);
  EXPECT_EQ(files->GetColumn(kColKind)->GetState() & CG_STATE_VISIBLE, 0u);
  EXPECT_EQ(files->GetColumn(kColDeviceType)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(links->GetSigninGroup()->GetState() & CG_STATE_VISIBLE, 0u);
  EXPECT_EQ(links->GetColumn(kColCycle)->GetWidth(), 140);
  int id = 0, direction = 0;
  files->GetSort(id, direction);
  EXPECT_EQ(id, kColStartTime);
  EXPECT_EQ(direction, 2);
  view->GetListSort(kFileList, id, direction);  // the view sorts its next search the same way
  EXPECT_EQ(id, kColStartTime);
  EXPECT_EQ(direction, 2);
  links->GetSort(id, direction);
  EXPECT_EQ(id, kColDuplicate);
  EXPECT_EQ(direction, 1);
  SetRegistryRoot("");
}

TEST_F(FileSearchLists, StoresThatDoNotFitTheListLeaveItsDefaults) {
  test::TestScreen screen({.client = {640, 580}});
  auto* view = screen.Show<ListsView>();
  CGFileSearchListSheet* files = view->List(kFileList);
  // A column set of another size (a version with more columns): nothing of it is used.
  CSheetDispParamManager columns;
  for (int i = 0; i < 42; ++i) columns.SetColumnWidth(kFileListSheetName, i, i % 2 ? 333 : 0);
  files->LoadColumns(columns);
  EXPECT_EQ(files->GetColumn(kColFileName)->GetWidth(), 200);
  EXPECT_EQ(files->GetColumn(kColFileName)->GetState(), CG_STATE_ACTIVE);

  // Stored sorts: a Link List column on the File List, an unknown id, no record, a direction
  // that is not 1 (descending).
  struct SCase {
    int listType;
    int storedId;
    int16_t storedDirection;
    bool stored;
    int id, direction;
  };
  const SCase cases[] = {
      {kFileList, kColCycle, 1, true, kColFileName, 1},
      {kFileList, 4242, 2, true, kColFileName, 1},
      {kLinkList, 0, 0, false, kColFileName, 1},
      {kLinkList, kColCycle, 0, true, kColCycle, 2},
      {kLinkList, kColSig2User, -1, true, kColSig2User, 2},
      {kFileList, kColBatchName, 1, true, kColBatchName, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.storedId);
    CGFileSearchListSheet* list = view->List(c.listType);
    list->SetSort(kColSerialNo, 2);
    CSheetSortParamManager sorts;
    if (c.stored) {
      SSheetSortParam entry;
      entry.name = list->GetSheetName();
      entry.columnId = c.storedId;
      entry.direction = c.storedDirection;
      sorts.SetSheetSort(entry);
    }
    list->LoadSort(sorts);
    int id = 0, direction = 0;
    list->GetSort(id, direction);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(direction, c.direction);
  }
}

// A double click on a row opens that row's file (the shell here only notes the path).
class CPathShell : public ILinkShell {
 public:
  CPathShell() { SetLinkShell(this); }
  ~CPathShell() override { SetLinkShell(nullptr); }
  CGDataDoc* OpenDocumentFile(const char16_t* path) override {
    opened.push_back(Narrow(CString(path)));
    return nullptr;
  }
  std::vector<std::string> opened;
};

TEST_F(FileSearchLists, ADoubleClickOnARowOpensItsFile) {
  const fs::path folder = MakeFolder(3);
  CPathShell shell;
  test::TestScreen screen({.client = {640, 580}});
  auto* view = screen.Show<ListsView>();
  // Opening stores the conditions first: valid dates on the screen.
  view->LoadConditions(CFileSearchCondManager());
  Search(screen, *view, folder);
  CGFileSearchListSheet* files = view->List(kFileList);
  screen.DoubleClick(CellPoint(*files, kColSerialNo, 1));
  EXPECT_EQ(files->GetSelectedRow(), 1);
  EXPECT_EQ(shell.opened, (std::vector<std::string>{(folder / "f01.nkt").string()}));
}

}  // namespace
}  // namespace ost
