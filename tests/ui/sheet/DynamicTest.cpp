// Dynamic sheets: the title bar's buttons of hidden columns, the header's hide button that
// follows the pointer, the footer strip, and the stacked operation-log scroll area.
#include <gtest/gtest.h>

#include "tests/ui/sheet/SheetTestSupport.h"
#include "ui/framework/RootMaster.h"
#include "ui/sheet/DynamicSheet.h"

namespace ost {
namespace {

using test::RowTextColumn;
using test::SheetOptions;
using test::SheetScreen;

// Builds a 400 x 300 sheet with a title bar, a hiding header, a footer and three columns. The
// pointers must stay declared before the screen: its initializer runs the functions that fill
// them, and if they came later their own initializers would set them back to null. Those functions
// hold the address of this object, so it should not be copied or moved.
struct DynamicSheet {
  CGDynSTitleBar* bar = nullptr;
  CGScroll* footer = nullptr;
  RowTextColumn* columns[3] = {};
  SheetScreen s{SheetOptions{.rows = 10,
                             .columns =
                                 [this](CGSheetScreen* screen) {
                                   for (auto& c : columns) c = new RowTextColumn(screen, 80);
                                 },
                             .makeSheet = [](CGRoot* root, const SheetOptions& o) -> CGSheet* {
                               return new CGDynSheet(root, 0, CG_STATE_ACTIVE, 0, 0, 400, 300, o.frameWidth,
                                                     o.barThickness, o.rows, o.rowHeight);
                             },
                             .makeHeader = [](CGSheet* sheet, int height) -> CGSColumn* {
                               auto* header = new CGDynSColumn(sheet, 0, CG_STATE_ACTIVE, height);
                               header->CreateHideButton(9, 9, 1, 0, 0);
                               return header;
                             },
                             .parts =
                                 [this](CGSheet* sheet) {
                                   bar = new CGDynSTitleBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 20);
                                   // One button for each of the three columns, matched by index.
                                   bar->CreateButtons(3, nullptr, 16, 16, 1, 0, 0);
                                   footer = new CGScroll(sheet, 0, CG_STATE_ACTIVE);
                                   footer->SetSize(100, 24);
                                   footer->SetContentSize(600, 24);
                                   CGCast<CGDynSheet>(sheet)->SetFooter(footer);
                                 }}};
  CGDynSheet* Sheet() const { return CGCast<CGDynSheet>(s.sheet); }
  CGDynSColumn* Header() const { return CGCast<CGDynSColumn>(s.header); }
};

TEST(DynamicSheet, LayoutPlacesTitleBarHeaderFooterAndScreen) {
  DynamicSheet d;
  // The one-pixel frame leaves 1 to 399 of the 400 pixels, and the bar's height of 20 ends it at
  // 21.
  EXPECT_EQ(d.bar->Rect(), CGRect64(1, 1, 399, 21));
  // One pixel separates the bar's bottom at 21 from the header at 22; the header is 20 high, so
  // the screen starts at 42.
  const int64_t y0 = 2 + 20;
  EXPECT_EQ(d.s.header->Rect().top, y0);
  EXPECT_EQ(d.s.sheetScreen->Rect().top, y0 + 20);
  EXPECT_EQ(d.footer->Rect().bottom, d.s.sheetScreen->Rect().bottom + 24);
  // The footer lines up with the cells, not with the sheet's edge, because it scrolls sideways
  // with the columns.
  EXPECT_EQ(d.footer->Rect().left, d.s.sheetScreen->Rect().left);
  EXPECT_EQ(d.footer->GetWidth(), d.s.sheetScreen->GetWidth());
  d.s.sheet->ScrollToX(50);
  EXPECT_EQ(d.footer->GetScrollPosition().x, d.s.sheetScreen->GetScrollPosition().x);
}

// A title bar that is a scroll area beside a corner: the corner above the line numbers, the bar
// above the columns, scrolled sideways with them.
TEST(DynamicSheet, ATitleBarBesideACornerFollowsTheColumns) {
  CGScroll* bar = nullptr;
  CGScroll* corner = nullptr;
  RowTextColumn* columns[4] = {};
  SheetScreen s{SheetOptions{.rows = 10,
                             .columns =
                                 [&](CGSheetScreen* screen) {
                                   // Four columns of 150 make 600 pixels, more than the 400 of the
                                   // sheet, so there is something to scroll.
                                   for (auto& c : columns) c = new RowTextColumn(screen, 150);
                                 },
                             .makeSheet = [](CGRoot* root, const SheetOptions& o) -> CGSheet* {
                               return new CGDynSheet(root, 0, CG_STATE_ACTIVE, 0, 0, 400, 300, o.frameWidth,
                                                     o.barThickness, o.rows, o.rowHeight);
                             },
                             .parts =
                                 [&](CGSheet* sheet) {
                                   auto* dynamic = CGCast<CGDynSheet>(sheet);
                                   corner = new CGScroll(sheet, 0, CG_STATE_ACTIVE);
                                   corner->SetSize(50, 18);
                                   dynamic->SetTitleCorner(corner);
                                   bar = new CGScroll(sheet, 0, CG_STATE_ACTIVE);
                                   bar->SetSize(100, 18);
                                   // Narrower than the 600 pixels of columns, so following the
                                   // screen to its far end cannot rest on this width alone.
                                   bar->SetContentSize(240, 18);
                                   dynamic->RegisterTitleBar(bar);
                                 }}};
  // The screen keeps its role as the sheet's scroll area.
  EXPECT_EQ(s.sheet->GetScrollArea(), s.sheetScreen);
  const int64_t rw = s.sheet->GetRowTitleGadget()->GetWidth();
  // The width of 50 set above gives way to that of the line numbers, while the height of 18 is
  // kept: 1 + 18 = 19.
  EXPECT_EQ(corner->Rect(), CGRect64(1, 1, 1 + rw, 19));
  EXPECT_EQ(bar->Rect().left, s.sheetScreen->Rect().left);
  EXPECT_EQ(bar->Rect().right, 399);
  // Goes forward, back to the start, then far past the end, where the position is limited.
  for (const int64_t x : {int64_t{120}, int64_t{0}, int64_t{10000}}) {
    s.sheet->ScrollToX(x);
    EXPECT_EQ(bar->GetScrollPosition().x, s.sheetScreen->GetScrollPosition().x) << x;
    EXPECT_EQ(corner->Rect().left, 1) << x;
  }
  // The last scroll must really have moved; two positions that both stayed at 0 would also be
  // equal.
  EXPECT_GT(bar->GetScrollPosition().x, 0);
}

TEST(DynamicSheet, TitleBarButtonsShowHiddenColumns) {
  DynamicSheet d;
  d.Sheet()->ShowColumn(0, 0);
  d.Sheet()->ShowColumn(2, 0);
  d.s.Refresh();
  const int64_t W = d.bar->GetWidth();
  // Buttons are packed from the right, the last hidden column first. A 16-pixel button ending 3
  // from the edge starts at W - 19, and the next one, 2 pixels apart, at W - 37. Column 1 is
  // shown, so its button takes no room.
  EXPECT_EQ(d.bar->Button(2)->Rect().left, W - 19);
  EXPECT_EQ(d.bar->Button(0)->Rect().left, W - 37);
  EXPECT_EQ(d.bar->Button(1)->GetState(), 0u);
  EXPECT_EQ(d.columns[0]->GetState(), 0u);
  RECT button;
  // Clicks are given in root coordinates, while Rect() of a button is relative to the bar.
  d.bar->Button(2)->GetRectInRoot(&button);
  d.s.screen.Click({(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  EXPECT_EQ(d.columns[2]->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(d.bar->Button(2)->GetState(), 0u);
  d.Sheet()->ShowColumn(7, 0);  // no such column
}

TEST(DynamicSheet, HideButtonFollowsThePointerAndHidesItsColumn) {
  DynamicSheet d;
  d.columns[1]->SetHideable(false);
  CGIconButton* button = d.Header()->HideButton();
  ASSERT_NE(button, nullptr);
  auto title = [&](CGSheetArray* c) { return d.s.TitlePoint(c); };
  struct Case {
    CGSheetArray* over;
    bool shown;
  };
  // The button must vanish over the line numbers and over a column that may not be hidden, then
  // come back. The last case leaves it over column 2, which the click below depends on.
  const Case cases[] = {{d.columns[0], true}, {d.s.line, false}, {d.columns[1], false}, {d.columns[2], true}};
  for (const Case& c : cases) {
    d.s.screen.Move(title(c.over));
    EXPECT_EQ((button->GetState() & CG_STATE_VISIBLE) != 0, c.shown);
    if (c.shown) {
      RECT col, b;
      c.over->GetRectInRoot(&col);
      button->GetRectInRoot(&b);
      EXPECT_EQ(b.right, col.right - 1);
    }
  }
  // Click the button over the last column: it hides; the button hides with nothing under it.
  RECT b;
  button->GetRectInRoot(&b);
  // Moving from the title onto the button itself must not make it go away; 3 pixels in is well
  // inside its 9 x 9 area.
  d.s.screen.Move({b.left + 3, b.top + 3});
  d.s.screen.Click({b.left + 3, b.top + 3});
  EXPECT_EQ(d.columns[2]->GetState(), 0u);
  // Hiding through the header also brings up the column's button in the title bar, the way to get
  // it back.
  EXPECT_EQ(d.bar->Button(2)->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(button->GetState(), 0u);
}

TEST(StackedScroll, ChildrenStackThreePixelsApart) {
  CGRootMaster master;
  CGScrollManager manager(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 200, 50, 0, 16, 1, CG_DARK_GREY);
  auto* area = new CGOpeLogAddiInfoScroll(&manager, 1027, CG_STATE_ACTIVE);
  area->SetSize(200, 50);
  area->Layout();
  EXPECT_EQ(area->GetContentSize(), CGSize64(0, 0));
  // The children start at 9, 9 so that a coordinate of 0 afterwards can only come from the layout.
  CGPrimitive* a = new CGPrimitive(area, 0, CG_STATE_ACTIVE, 9, 9, 50, 20);
  // Larger than the others on purpose: if it were counted, it would push the next child down and
  // make the content 300 wide.
  CGPrimitive* hidden = new CGPrimitive(area, 0, 0, 9, 9, 300, 100);
  CGPrimitive* b = new CGPrimitive(area, 0, CG_STATE_ACTIVE, 9, 9, 80, 40);
  CGPrimitive* c = new CGPrimitive(area, 0, CG_STATE_ACTIVE, 9, 9, 60, 20);
  area->Layout();
  EXPECT_EQ(a->Rect().top, 0);
  // 20 + 3 = 23, then 23 + 40 + 3 = 66. The content ends at 66 + 20 = 86, with no gap after the
  // last child, and is as wide as the widest shown child, 80.
  EXPECT_EQ(b->Rect().top, 23);
  EXPECT_EQ(c->Rect().top, 66);
  EXPECT_EQ(a->Rect().left, 0);
  EXPECT_EQ(hidden->Rect().top, 9);
  EXPECT_EQ(area->GetContentSize(), CGSize64(80, 86));
  // The content is 86 high in an area of 50, so positions up to 36 are possible and 30 is kept.
  area->SetScrollPosition(0, 30);
  EXPECT_EQ(area->GetScrollPosition().y, 30);
  b->SetState(0);
  c->SetState(0);
  // Only the first child is left, 20 high in an area of 50, so the layout has to bring the old
  // position of 30 back to 0.
  area->Layout();
  EXPECT_EQ(area->GetScrollPosition().y, 0);
}

}  // namespace
}  // namespace ost
