// The operation-log filter popup: its layout in both font-size modes, the search typed or pasted
// into the in-place edit (reported by EN_CHANGE of control 10000) cut to 64 characters and
// matched without case, Select All and Clear All with OK following the ticks, Cancel leaving the
// filter, a second column showing its own values with an empty search, and OK filtering the
// list window's rows. The drawing in the Light and Dark styles is compared with golden images.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "model/lists/DocumentLists.h"
#include "model/opelog/LogManager.h"
#include "panels/OperateLogFilterDialog.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "reports/widgets/StyleDistribution.h"
#include "screens/FlatButton.h"
#include "screens/ListRoot.h"
#include "screens/ListScreenLog.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "tests/support/screen/fixture/ScreenGolden.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/InPlaceControls.h"
#include "ui/framework/PageController.h"
#include "ui/framework/Root.h"
#include "ui/skin/Containers.h"
#include "screens/FilterSelect.h"
#include "ui/skin/SkinStyles.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

// Reads the text of the edit window itself. SearchBoxText() reads the search box under it, and the
// tests compare both because the text is held in two places that must agree.
std::u16string EditText(HWND edit) { return GetWindowTextString(edit).str(); }

// The popup is tested on values put straight into the log's filter, so no log entries have to be
// loaded. Each test starts from a dialog that is created but not yet prepared for a column.
class OperateLogFilter : public test::SkinWithMasterTest {
 protected:
  void SetUp() override {
    SkinWithMasterTest::SetUp();
    CGApplyLightSkin();
    CLogFilter& filter = log_.GetFilter();
    // Two names start with "temp" in different letter case, so one search can show that case is
    // ignored. All four users start ticked.
    for (const char16_t* user : {u"TEMP1", u"admin", u"pressure", u"Temperature"}) filter.AddUserValue(user, true);
    filter.AddFactorValue(nullptr, u"Alarm", true);
    // One factor and one operation start unticked. A list that simply ticked everything would then
    // be told apart from one that reads the filter.
    filter.AddFactorValue(nullptr, u"Setting", false);
    filter.AddOperationValue(nullptr, u"Login", true);
    filter.AddOperationValue(nullptr, u"Logout", true);
    filter.AddOperationValue(nullptr, u"Power on", false);
    dialog_ = std::make_unique<COperateLogFilterDlg>(nullptr, &log_, nullptr);
    ASSERT_TRUE(dialog_->Create());
    root_ = dialog_->GetFilterRoot();
    // An ASSERT in SetUp keeps the test body from running, so the tests may use root_ without
    // checking it.
    ASSERT_NE(root_, nullptr);
  }
  // The dialog goes before the base class takes down the skin and the root master, which its
  // widgets still use. The font-size mode is shared, so it returns to Normal here.
  void TearDown() override {
    dialog_.reset();
    CGFontSizeType::SetMode(0);
    SkinWithMasterTest::TearDown();
  }
  // Shown for a column at the screen's top left, then the in-place edit opened over the search
  // box as a release over it opens it.
  HWND OpenSearch(int kind) {
    // The column is prepared before the popup is shown, so the first paint already has that
    // column's boxes.
    dialog_->PrepareColumn(kind);
    dialog_->ShowAt(RECT{100, 100, 445, 340});
    screen_.Pump();
    EXPECT_NE(root_->GetBackDC(), nullptr) << "the shown popup has painted";
    auto* box = CGCast<CGPrimitive>(root_->FindById(kLogFilterSearchTextId));
    CGRect64 r;
    box->GetRect(&r);
    // The release is sent to the box itself, 5 pixels inside its corner, and the edit is created
    // in response. If it does not open, the result is null, which callers must check before
    // typing.
    box->OnLButtonUp(0, CGPoint64(r.left + 5, r.top + 5));
    screen_.Pump();
    CTextEdit* edit = root_->GetTextEdit();
    return edit && edit->IsOpen() ? edit->GetWindow() : nullptr;
  }
  void Type(HWND edit, std::u16string_view text) {
    // Each character is sent directly to the edit window and handled before the next one. The pump
    // afterwards lets any message still waiting in the queue run before the boxes are read.
    for (char16_t c : text) SendMessage(edit, WM_CHAR, c, 0);
    screen_.Pump();
  }
  CString SearchBoxText() const {
    CString text;
    CGCast<CGPrimitive>(root_->FindById(kLogFilterSearchTextId))->GetEditText(&text);
    return text;
  }
  // A search does not remove boxes from the list; those that do not match leave the active state.
  // This function therefore filters by state, while Ticks() reports every box, shown or not.
  std::vector<std::u16string> ShownBoxes() const {
    std::vector<std::u16string> shown;
    for (CGSkTogIconButton* box : root_->GetList()->Boxes()) {
      CString caption;
      box->GetText(&caption);
      if (box->GetState() == CG_STATE_ACTIVE) shown.push_back(caption.str());
    }
    return shown;
  }
  std::vector<int> Ticks() const {
    std::vector<int> ticks;
    for (CGSkTogIconButton* box : root_->GetList()->Boxes()) {
      int on = 0;
      box->GetValue(&on);
      ticks.push_back(on);
    }
    return ticks;
  }
  // Active means that OK can be pressed; merely visible means that it is drawn but disabled.
  uint32_t OkState() const { return CGCast<CGPrimitive>(root_->FindById(kLogFilterOkId))->GetState(); }
  // The event is fired at the element itself, so neither a mouse position nor the popup's layout
  // matters here.
  void Click(int id) { CGCast<CGPrimitive>(root_->FindById(id))->FireEvent(CG_EVENT_CLICKED); }

  // Members are destroyed in reverse order, so the screen and the log outlast the dialog that was
  // given a pointer to the log.
  test::TestScreen screen_{{.screen = {1600, 1000}}};
  CGLogManager log_;
  std::unique_ptr<COperateLogFilterDlg> dialog_;
  CGOperateLogFilterRoot* root_ = nullptr;
};

TEST_F(OperateLogFilter, LaysItsPartsOutForTheFontSizeMode) {
  struct Place {
    int id;
    RECT normal;  // x, y, width, height
  };
  // The list's x and OK's x stay 10 and the two label widths stay 60 and 10 in the Large mode.
  for (const int m : {1, 2}) {
    SCOPED_TRACE(m);
    // m serves as both the scale and the mode: 1 is mode 0 at 345 by 240, and 2 is mode 1 at 690
    // by 480.
    CGFontSizeType::SetMode(m - 1);
    dialog_->ShowAt(RECT{0, 0, 345 * m, 240 * m});
    RECT client{};
    GetClientRect(dialog_->GetSafeHwnd(), &client);
    EXPECT_EQ(client.right, 345 * m);
    EXPECT_EQ(client.bottom, 240 * m);
    // The four buttons are 70 wide and 85 apart, and the last ends at 265 + 70 = 335, 10 short of
    // the popup's width. In the Large mode Cancel moves to 190 and is 140 wide, while OK keeps its
    // x of 10 and ends at 150.
    const struct {
      CGPrimitive* element;
      RECT expected;
    } places[] = {
        {CGCast<CGPrimitive>(root_->FindById(kLogFilterSearchLabelId)), {10 * m, 10 * m, 60, 20 * m}},
        {CGCast<CGPrimitive>(root_->FindById(kLogFilterSearchLabelId)->GetNextSibling()), {70 * m, 10 * m, 10, 20 * m}},
        {CGCast<CGPrimitive>(root_->FindById(kLogFilterSearchTextId)), {80 * m, 10 * m, 255 * m, 20 * m}},
        {root_->GetScrollManager(), {10, 40 * m, 325 * m, 160 * m}},
        {CGCast<CGPrimitive>(root_->FindById(kLogFilterOkId)), {10, 210 * m, 70 * m, 20 * m}},
        {CGCast<CGPrimitive>(root_->FindById(kLogFilterCancelButtonId)), {95 * m, 210 * m, 70 * m, 20 * m}},
        {CGCast<CGPrimitive>(root_->FindById(kLogFilterSelectAllId)), {180 * m, 210 * m, 70 * m, 20 * m}},
        {CGCast<CGPrimitive>(root_->FindById(kLogFilterClearAllId)), {265 * m, 210 * m, 70 * m, 20 * m}},
    };
    for (const auto& p : places) {
      ASSERT_NE(p.element, nullptr);
      CGRect64 r;
      p.element->GetRect(&r);
      // The rectangle's right and bottom fields carry the width and the height here, as in the
      // table, so one comparison covers the whole place.
      EXPECT_EQ((RECT{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.Width()),
                      static_cast<int>(r.Height())}),
                p.expected)
          << p.element->GetId();
    }
  }
}

TEST_F(OperateLogFilter, TypedAndPastedSearchesNarrowTheBoxesWithoutCase) {
  HWND edit = OpenSearch(kLogKeyUser);
  ASSERT_NE(edit, nullptr);
  // Kept to show that searching only hides boxes. The ticks of the two hidden users must survive
  // the search unchanged.
  const std::vector<int> ticks = Ticks();
  Type(edit, u"temp");
  EXPECT_EQ(SearchBoxText(), u"temp");
  EXPECT_EQ(ShownBoxes(), (std::vector<std::u16string>{u"TEMP1", u"Temperature"}));
  EXPECT_EQ(Ticks(), ticks) << "a search changes no tick";
  // Four backspaces remove the four letters of "temp". The edit has to be empty before the paste
  // below, or the 64 characters would include typed ones.
  for (int i = 0; i < 4; ++i) SendMessage(edit, WM_CHAR, VK_BACK, 0);
  screen_.Pump();
  EXPECT_EQ(ShownBoxes().size(), 4u) << "an empty search shows every box";

  // 70 pasted characters keep their first 64, the caret after the last of them.
  std::u16string seventy;
  // The letters run through the alphabet and repeat, so the text kept after the cut can be told
  // from one that lost its beginning.
  for (int i = 0; i < 70; ++i) seventy.push_back(static_cast<char16_t>(u'a' + i % 26));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardText(seventy);
  CloseClipboard();
  SendMessage(edit, WM_PASTE, 0, 0);
  screen_.Pump();
  EXPECT_EQ(EditText(edit), seventy.substr(0, 64));
  EXPECT_EQ(SearchBoxText(), seventy.substr(0, 64));
  uint32_t start = 0, end = 0;
  // With nothing selected, both ends of the selection are the caret's position. The expected 64
  // and 64 mean that the paste left no selection and put the caret behind the last character kept.
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 64u);
  EXPECT_EQ(end, 64u);
  // No user name contains the 64 pasted characters, so every box is hidden.
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(OperateLogFilter, SelectAllAndClearAllDriveOk) {
  HWND edit = OpenSearch(kLogKeyUser);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(OkState(), CG_STATE_ACTIVE);
  Click(kLogFilterClearAllId);
  EXPECT_EQ(Ticks(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(root_->GetList()->GetTickedCount(), 0);
  EXPECT_EQ(OkState(), CG_STATE_VISIBLE) << "the list cannot be filtered to nothing";
  // Ticks one box as a click on it would. OK has to follow each single change as well as the two
  // buttons for the whole list.
  root_->GetList()->Boxes()[1]->OnAction();
  EXPECT_EQ(OkState(), CG_STATE_ACTIVE) << "one ticked box enables OK again";
  // Everything is cleared again before the search, so the four ticks below can only come from
  // Select All, pressed while two of the four boxes are hidden.
  Click(kLogFilterClearAllId);
  Type(edit, u"temp");
  ASSERT_EQ(ShownBoxes().size(), 2u);
  Click(kLogFilterSelectAllId);
  EXPECT_EQ(Ticks(), (std::vector<int>{1, 1, 1, 1})) << "hidden boxes are ticked too";
  EXPECT_EQ(root_->GetList()->GetTickedCount(), 4);
  EXPECT_EQ(OkState(), CG_STATE_ACTIVE);
}

TEST_F(OperateLogFilter, CancelKeepsTheFilterAndAnotherColumnStartsAfresh) {
  ASSERT_NE(OpenSearch(kLogKeyFactor), nullptr);
  EXPECT_EQ(Ticks(), (std::vector<int>{1, 0}));
  // Clears the boxes but not the filter. The values in the log's filter change when OK is pressed,
  // so after Cancel "Alarm" is still true there.
  Click(kLogFilterClearAllId);
  Click(kLogFilterCancelButtonId);
  EXPECT_FALSE(IsWindowVisible(dialog_->GetSafeHwnd()));
  EXPECT_TRUE(log_.GetFilter().GetFactorValues().at(u"Alarm"));
  // Preparing a column reads the ticks from the filter again. That drops what was cleared before
  // Cancel and brings back 1 and 0.
  dialog_->PrepareColumn(kLogKeyFactor);
  EXPECT_EQ(Ticks(), (std::vector<int>{1, 0})) << "the next opening shows the old ticks";

  // Kind with a search, then Operation: the search is empty and the boxes are the operation's.
  HWND edit = OpenSearch(kLogKeyFactor);
  ASSERT_NE(edit, nullptr);
  Type(edit, u"set");
  ASSERT_EQ(ShownBoxes(), (std::vector<std::u16string>{u"Setting"}));
  // The list is scrolled on purpose, so the check for position 0 below shows that preparing
  // another column scrolls back to the top.
  root_->GetScrollManager()->SetScrollPos(0, 20);
  // The column changes while the edit is still open, so both the search box and the edit's own
  // text have to be emptied. If one kept "set", the new column would start with a search that the
  // user never typed for it.
  dialog_->PrepareColumn(kLogKeyOperation);
  EXPECT_EQ(SearchBoxText(), u"");
  EXPECT_EQ(EditText(edit), u"");
  EXPECT_EQ(ShownBoxes(), (std::vector<std::u16string>{u"Login", u"Logout", u"Power on"}));
  EXPECT_EQ(Ticks(), (std::vector<int>{1, 1, 0}));
  int64_t x = -1, y = -1;
  root_->GetScrollManager()->GetScrollPos(&x, &y);
  EXPECT_EQ(y, 0);
  // Escape hides the popup as Cancel does.
  ShowWindow(dialog_->GetSafeHwnd(), SW_SHOW);
  // The key goes to the dialog window, not to the edit. The popup is made visible just before, so
  // the check below sees a real change.
  SendMessage(dialog_->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(dialog_->GetSafeHwnd()));
}

// The popup as the viewer installs it: made hidden with the list root, placed under the header,
// and its OK hides the unticked user's rows in the list window.
using OperateLogFilterList = test::SkinWithMasterTest;

TEST_F(OperateLogFilterList, OkFiltersTheListWindowsRows) {
  test::TestScreen screen({.screen = {1600, 1000}});
  CGApplyLightSkin();
  test::DocWithChannels d(4, 0x01010001, 1000, 1700000000);
  ASSERT_TRUE(d.Load());
  CScriptedFileAccess reader;
  reader.header.familyCode = 0x11040000;
  std::vector<SScriptedLogEntry> entries;
  // Three entries by two users. Hiding "admin" leaves entries 1 and 3, so the filtered count of 2
  // differs from both the full list and the one entry that is hidden.
  for (const auto& [number, user] : {std::pair{1, u"op"}, std::pair{2, u"admin"}, std::pair{3, u"op"}}) {
    SScriptedLogEntry e;
    // The record is cleared first, so fields that are not set below hold nothing left over.
    ClearRecord(e.record);
    e.record.recordKind = 1;
    e.record.entryValue = 0xFFFF;
    e.record.time = {1700000000 + number, 0, 1000};
    e.record.entryInt = number;
    e.record.operationKind = 1;
    e.record.operationCode = 0x120301;
    SetWideField(e.record.user, user);
    entries.push_back(e);
  }
  reader.logs.Set(entries);
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d.doc, reader), 1);
  auto* log = CGCast<CGLogManager>(d.doc.FindChildByClass(&CGLogManager::kClassDesc));
  ASSERT_NE(log, nullptr);
  // The maker is global and is consulted while the list root is being created. It is removed
  // straight afterwards, so list roots made by other tests do not get a popup.
  SetOperateLogFilterDialogMaker(MakeOperateLogFilterDialog);
  std::unique_ptr<CGSkListRoot> root(CreateListRoot(&d.doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0, false, false));
  SetOperateLogFilterDialogMaker(nullptr);
  ASSERT_NE(root, nullptr);
  root->SetSize(1200, 600);
  root->LayoutAll();
  // The list root knows the popup through a more general type, so the cast also checks that the
  // maker installed above was the one used.
  auto* dialog = dynamic_cast<COperateLogFilterDlg*>(root->GetFilterDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindowVisible(dialog->GetSafeHwnd()));
  root->GetPageController()->SetValue(2);
  // The layout runs again after the page change, because the popup is placed by the rectangles of
  // that page's headers.
  root->LayoutAll();
  ASSERT_EQ(log->GetLogCount(), 3);

  // Under the header: the user filter at its left edge, the others 345 left of its right edge.
  for (const int mode : {1, 0}) {
    // The Large mode comes first, so the loop ends in the Normal mode and the rest of the test
    // runs in it.
    CGFontSizeType::SetMode(mode);
    for (const int kind : {2, 3, 4}) {
      CGRect64 header;
      // Kinds 2, 3 and 4 belong to the header elements 1875, 1876 and 1877. The rectangle is taken
      // relative to the root and compared directly with the window's position on the screen.
      CGCast<CGPrimitive>(root->FindById(1873 + kind))->GetRectInRoot(&header);
      root->ShowOperationLogFilter(kind);
      RECT placed{};
      ASSERT_TRUE(GetWindowRect(dialog->GetSafeHwnd(), &placed));
      EXPECT_TRUE(IsWindowVisible(dialog->GetSafeHwnd()));
      // The offset from the right edge is 345 in both modes, even when the popup itself is 690
      // wide.
      EXPECT_EQ(placed.left, kind == 2 ? header.left : header.right - 345) << mode << " " << kind;
      EXPECT_EQ(placed.top, header.bottom);
      EXPECT_EQ(placed.right - placed.left, mode ? 690 : 345);
      EXPECT_EQ(placed.bottom - placed.top, mode ? 480 : 240);
    }
  }
  root->ShowOperationLogFilter(2);
  screen.Pump();
  CGOperateLogFilterRoot* filter = dialog->GetFilterRoot();
  std::vector<CGSkTogIconButton*> boxes = filter->GetList()->Boxes();
  // "op" wrote two entries but is listed once. The boxes are in order of name, so index 0 below is
  // "admin".
  ASSERT_EQ(boxes.size(), 2u) << "the users admin and op";
  boxes[0]->OnAction();  // "admin" unticked
  CGCast<CGPrimitive>(filter->FindById(kLogFilterOkId))->FireEvent(CG_EVENT_CLICKED);
  EXPECT_FALSE(IsWindowVisible(dialog->GetSafeHwnd()));
  // The same result is checked in three places: the log's own count, the rows of the list window,
  // and the mark on the user header that a filter is active.
  EXPECT_EQ(log->GetLogCount(), 2);
  EXPECT_EQ(root->GetLogScreen()->GetRowCount(), 2);
  EXPECT_EQ(CGCast<CGSkFilterButton>(root->FindById(1875))->IsFilterActive(), 1);
  // The language and font size follow the list root.
  root->OnNotify(295, nullptr);
  // Following the notification must not add the users a second time, so there are still two boxes.
  EXPECT_EQ(filter->GetList()->Boxes().size(), 2u);
  CString caption;
  CGCast<CGPrimitive>(filter->FindById(kLogFilterSearchLabelId))->GetText(&caption);
  EXPECT_EQ(caption, u"Search");
  // The pointers to the popup, its root and its boxes were taken through this root and are not
  // used after this.
  root.reset();
  CGFontSizeType::SetMode(0);
}

void ExpectGolden(const test::TestScreen& screen, const std::string& name) {
  test::ExpectScreenGoldenIn("tests/panels/golden", screen, name, 50);
}

TEST_F(OperateLogFilter, DrawsAsItsReviewedImagesInBothStyles) {
  for (const auto& [style, name] : {std::pair{CGSkinStyleKind::light, "opelog_filter_light"},
                                    std::pair{CGSkinStyleKind::dark, "opelog_filter_dark"}}) {
    CGApplySkinStyle(style);
    ApplySheetWidgetStyle(GetSheetWidgetStyle(style));
    // The root is drawn straight on a screen of the popup's Normal size, without the dialog window
    // around it.
    test::TestScreen screen({.client = {345, 240}});
    auto* root = screen.Show<CGOperateLogFilterRoot>();
    // Without the dialog the test takes the steps itself: the root is first built on the log and
    // then shown for a column, which fills the list used on the next line.
    root->Build(&log_);
    root->ShowFilterKind(kLogKeyUser);
    // Unticks the second of four ticked users, so the image shows boxes in both states.
    root->GetList()->Boxes()[1]->OnAction();
    root->SetRepaintPending();
    screen.Invalidate();
    ExpectGolden(screen, name);
  }
  // The last round leaves the Dark style behind, and styles are shared with later tests, so the
  // Light one is restored.
  CGApplySkinStyle(CGSkinStyleKind::light);
  ApplySheetWidgetStyle(GetSheetWidgetStyle(CGSkinStyleKind::light));
}

}  // namespace
}  // namespace ost
