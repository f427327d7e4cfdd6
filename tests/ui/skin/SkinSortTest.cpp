// The colour picker and its dialog, the group column's printed title font, the sort column's
// entries and the sortable label column's presses and double clicks, and the single-selection
// line column.
#include <gtest/gtest.h>

#include "platform/ColorDialog.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/sheet/SheetTestSupport.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSortColumns.h"

namespace ost {
namespace {

using test::Plain;
using test::SheetOptions;
using test::SheetScreen;
using SkinSort = test::SkinSheetTest;

class PickerRoot : public CGRoot {
 public:
  explicit PickerRoot(CGCore* parent) : CGRoot(parent, 0, CG_STATE_ACTIVE, 1, RGB(212, 208, 200), nullptr, 1) {}
  void Build() override {
    picker = new CGColorPicker(this, 0, CG_STATE_ACTIVE, 10, 10, 40, 20, RGB(10, 20, 30));
    group = new CGGroup(this, 0, CG_STATE_VISIBLE, 100, 0, 100, 100, 0, 1, CG_DARK_GREY);
    inner = new CGColorPicker(group, 0, CG_STATE_ACTIVE, 10, 10, 40, 20, RGB(1, 1, 1));
  }
  CGColorPicker* picker = nullptr;
  CGGroup* group = nullptr;
  CGColorPicker* inner = nullptr;
};

TEST_F(SkinSort, ColorPickerDialogOutcomes) {
  test::TestScreen screen;
  auto* root = screen.Show<PickerRoot>();
  test::EventRecord events;
  events.Watch(root->picker, "picker", {CG_EVENT_VALUE_CHANGED});
  events.Watch(root->inner, "inner", {CG_EVENT_VALUE_CHANGED});
  EXPECT_EQ(screen.Pixel(30, 20), RGB(10, 20, 30));
  EXPECT_EQ(screen.Pixel(10, 10), Plain(CG_DARK_GREY));
  struct Case {
    bool ok;
    COLORREF answer;
    COLORREF after;
    size_t events;
  };
  const Case cases[] = {
      {false, RGB(1, 2, 3), RGB(10, 20, 30), 0},   // cancelled: nothing changes, nothing fires
      {true, RGB(10, 20, 30), RGB(10, 20, 30), 1},  // OK with the same colour still fires
      {true, RGB(200, 100, 50), RGB(200, 100, 50), 1},
  };
  for (const Case& c : cases) {
    CScriptedColorDialog dialog(c.ok, c.answer);
    SetSystemColorDialog(&dialog);
    events.Clear();
    const COLORREF before = root->picker->GetColor();
    screen.Click({30, 20});
    SetSystemColorDialog(nullptr);
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].initial, before);
    EXPECT_EQ(dialog.requests[0].owner, screen.HostWindow());
    EXPECT_EQ(root->picker->GetColor(), c.after);
    EXPECT_EQ(screen.Pixel(30, 20), c.after);
    EXPECT_EQ(events.events.size(), c.events);
  }
  // Disabled, or inside a container that is not enabled: no dialog.
  CScriptedColorDialog dialog(true, RGB(9, 9, 9));
  SetSystemColorDialog(&dialog);
  events.Clear();
  root->picker->SetState(CG_STATE_VISIBLE);
  screen.Click({30, 20});
  screen.Click({130, 20});
  SetSystemColorDialog(nullptr);
  EXPECT_TRUE(dialog.requests.empty());
  EXPECT_TRUE(events.events.empty());
}

TEST_F(SkinSort, GroupTitlePrintFont) {
  CGRootMaster master;
  master.CreateManagers();
  CGSheet sheet(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 600, 400, 1, 16, 10, 16);
  auto* screen = new CGSheetScreen(&sheet, 0, CG_STATE_ACTIVE);
  auto* fits = new CGZRSGroup(screen, 0, CG_STATE_ACTIVE, 1, 200, 1, 12, u"Fits", 1);
  auto* never = new CGZRSGroup(screen, 0, CG_STATE_ACTIVE, 1, 4, 1, 12, u"Never fits at all", 1);
  // A group is as wide as its columns.
  new CGSLabels(fits, 0, CG_STATE_ACTIVE, 1, 200, 1, 12, u"a");
  new CGSLabels(never, 0, CG_STATE_ACTIVE, 1, 4, 1, 12, u"b");
  sheet.LayoutAll();
  sheet.SetPrintRect(CGRect64(0, 0, 600, 400));
  sheet.ScalePrintLayoutAll(1);
  test::Canvas canvas(10, 10);
  EXPECT_EQ(fits->GetFittingPrintTitleFont(&canvas.dc), fits->GetPrintFont());
  EXPECT_EQ(CGFont::GetHeight(never->GetFittingPrintTitleFont(&canvas.dc)), 4);
}

TEST_F(SkinSort, SortColumnEntries) {
  CGRootMaster master;
  master.CreateManagers();
  CGSheet sheet(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 600, 400, 1, 16, 10, 16);
  auto* screen = new CGSheetScreen(&sheet, 0, CG_STATE_ACTIVE);
  auto* a = new CGSkSortSLabels(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"A");
  auto* b = new CGSkSortSLabels(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"B");
  // Without a sort column: direction 0, key -1, setters do nothing.
  a->SetSortKey(3);
  a->SetSortDirection(1);
  EXPECT_EQ(a->GetSortDirection(), 0);
  EXPECT_EQ(a->GetSortKey(), -1);
  auto* sort = new CGSkSortSColumn(&sheet, 0, CG_STATE_ACTIVE, 20);
  uint32_t value = 0;
  EXPECT_FALSE(sort->GetSortState(a, &value));
  EXPECT_EQ(a->GetSortDirection(), 0);
  EXPECT_EQ(a->GetSortKey(), -1);
  // A new entry by its key keeps direction 0; by its direction gets key -1.
  a->SetSortKey(5);
  EXPECT_EQ(a->GetSortDirection(), 0);
  EXPECT_EQ(a->GetSortKey(), 5);
  b->SetSortDirection(2);
  EXPECT_EQ(b->GetSortKey(), -1);
  EXPECT_TRUE(sort->GetSortState(b, &value));
  EXPECT_EQ(value, 0xFFFF0002u);
  a->SetSortDirection(1);
  EXPECT_TRUE(sort->GetSortState(a, &value));
  EXPECT_EQ(value, 0x00050001u);
  // A heading click sorts the clicked column, turns it, and puts the previously sorted one back
  // to 0.
  sort->SortBy(a);
  EXPECT_EQ(a->GetSortDirection(), 1);
  sort->SortBy(b);
  EXPECT_EQ(b->GetSortDirection(), 1);
  EXPECT_EQ(a->GetSortDirection(), 0);
  EXPECT_EQ(a->GetSortKey(), 5);
  sort->SortBy(b);
  EXPECT_EQ(b->GetSortDirection(), 2);
  // A column that goes leaves no entry behind.
  delete a;
  EXPECT_FALSE(sort->GetSortState(a, &value));
}

TEST_F(SkinSort, SortLabelsPressSelectsAndDoubleClickFiresOnce) {
  for (bool withLine : {true, false}) {
    SCOPED_TRACE(withLine);
    CGResetWidgetSkins();
    CGSkSortSLabels* labels = nullptr;
    SheetScreen s(test::SkinnedSheet({.frameWidth = 2,
                                      .rows = 30,
                                      .lineWidth = withLine ? 50 : 0,
                                      .columns = [&](CGSheetScreen* screen) {
                                        labels = new CGSkSortSLabels(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"L");
                                      }}));
    CGApplyLightSkin();
    s.Refresh();
    test::EventRecord events;
    events.Watch(labels, "labels", {CG_EVENT_SORT_DOUBLE_CLICK});
    // Scrolled, so the press must be mapped through the scroll position.
    s.sheet->ScrollToY(3 * 16);
    s.Refresh();
    s.screen.Click(s.CellPoint(labels, 7));
    int64_t start, end;
    s.sheet->GetSelection(&start, &end);
    if (withLine) {
      EXPECT_EQ(start, 7);
      EXPECT_EQ(end, 7);
    }
    EXPECT_TRUE(events.events.empty());
    s.screen.Advance(1000);
    s.screen.DoubleClick(s.CellPoint(labels, 8));
    EXPECT_EQ(events.events, (std::vector<std::string>{"labels 13"}));
    s.screen.Advance(1000);
    s.screen.Click(s.CellPoint(labels, 8));
    EXPECT_EQ(events.events.size(), 1u);
  }
}

TEST_F(SkinSort, SingleSelectionLine) {
  CGSkSSingleSelLine* line = nullptr;
  SheetScreen s(test::SkinnedSheet(
      {.rows = 5,
       .lineWidth = 0,
       .columns = [](CGSheetScreen* screen) { new CGSkSLabels(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"Data"); },
       .parts = [&](CGSheet* sheet) {
         line = new CGSkSSingleSelLine(sheet, 0, CG_STATE_ACTIVE, 0, 50, 1, 12, u"No.", CG_ALIGN_CENTER, 1, nullptr);
       }}));
  CGApplyLightSkin();
  s.Refresh();
  test::EventRecord events;
  events.Watch(line, "line", {CG_EVENT_VALUE_CHANGED});
  int64_t start, end;
  // Press row 1, drag to row 3 with the button held: nothing until the release.
  s.screen.Press(s.CellPoint(line, 1));
  s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(int64_t{1}, int64_t{1}));
  s.screen.Move(s.CellPoint(line, 3));
  s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(int64_t{1}, int64_t{1}));
  s.screen.Release(s.CellPoint(line, 3));
  s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(int64_t{1}, int64_t{3}));
  EXPECT_EQ(events.events.size(), 2u);
  // A press below the last row clears the selection and fires event 1.
  events.Clear();
  RECT last;
  line->GetRowRect(4, &last);
  const POINT below{(last.left + last.right) / 2, last.bottom + 8};
  s.screen.Click(below);
  s.sheet->GetSelection(&start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(int64_t{-1}, int64_t{-1}));
  EXPECT_EQ(events.events, (std::vector<std::string>{"line 1"}));
  // No title cell: the header over the line shows the sheet's background.
  RECT h;
  s.header->GetRectInRoot(&h);
  EXPECT_EQ(s.screen.Pixel(last.left + 10, h.top + 5),
            Plain(CGGetSheetGadgetSkins(CGSkinStyleKind::light).SheetBack.BackColor));
}

}  // namespace
}  // namespace ost
