// The digital view on the headless screen: an empty group, the cost of a screenful whatever the
// row count, the keyboard table, header clicks and the current column, the print rows, the
// time column's base width by locale, the preferred column widths and the min/max cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graph/digital/NgSDigital.h"
#include "platform/Locale.h"
#include "platform/window/VirtualKeys.h"
#include "tests/graph/digital/DigitalFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// The value columns lying in the screen's view, and its visible rows.
int64_t VisibleCells(const CGNgSDigital* view) {
  // Works out the expected number of channel calls from the layout alone, so the tests can hold
  // the painting against it. The result is 0 when no value column lies in view.
  const CGNgSDigitalScreen* screen = view->GetDigitalScreen();
  const int64_t x0 = screen->GetScrollPosition().x, x1 = x0 + screen->GetWidth();
  int64_t columns = 0, rows = 0;
  for (int i = 0; i < screen->GetChildCount(); ++i) {
    const CGNgSData* c = screen->GetValueColumn(i);
    // A child that is no value column gives null and is passed over. A column that only touches an
    // edge of the view shows no pixel and does not count, while a partly visible one counts in
    // full.
    if (!c || c->Rect().right <= x0 || c->Rect().left >= x1) continue;
    ++columns;
    int64_t first, last;
    c->GetVisibleRows(&first, &last);
    // `last` is inclusive, hence the 1. The row count of the last column counted stands for the
    // others, which show the same rows.
    rows = last - first + 1;
  }
  return columns * rows;
}

TEST(DigitalView, EmptyGroupShowsHeaderAndBackgroundOnly) {
  test::DigitalScreen s(0, 4);
  EXPECT_EQ(s.ChannelCalls(), 0);
  EXPECT_EQ(s.view->GetRowCount(), 0);
  // Below the header, right of the time column: the view's background.
  CGRect64 screen;
  s.view->GetDigitalScreen()->GetRectInRoot(&screen);
  // The mask drops the top byte, leaving the three colour bytes that the pixel comparison needs.
  const COLORREF back = CGNgSDigital::GetSkin().backColour & 0xFFFFFF;
  EXPECT_EQ(s.screen.Pixel(static_cast<int>(screen.left) + 30, static_cast<int>(screen.top) + 40) & 0xFFFFFF, back);
  EXPECT_EQ(s.time.calls, 0);
}

TEST(DigitalView, AScreenfulAsksOnlyTheVisibleCells) {
  // With the same expectation for a hundred and for ten million rows, any work that grows with the
  // row count shows up as extra calls.
  for (int64_t rows : {int64_t{100}, int64_t{10000000}}) {
    test::DigitalScreen s(rows, 12);
    // Building the screen may already have read the channels, so the counters are cleared right
    // before the repaint that is measured.
    s.ResetCalls();
    s.root->Redraw();
    s.screen.Pump();
    const int64_t cells = VisibleCells(s.view);
    EXPECT_GT(cells, 0);
    // Equality, not an upper limit: reading a cell twice or reading a hidden row fails the test.
    EXPECT_EQ(s.ChannelCalls(), cells) << rows;
    // Scrolled to the far end, a screenful costs the same.
    s.view->ScrollRowToCentre(rows - 1);
    s.view->SyncScrollBars();
    s.ResetCalls();
    s.root->Redraw();
    s.screen.Pump();
    // The visible cells are counted again because the scrolled view may cut its rows at other
    // places.
    EXPECT_EQ(s.ChannelCalls(), VisibleCells(s.view)) << rows;
  }
}

TEST(DigitalView, KeysScrollByTheirTable) {
  test::DigitalScreen s(1000, 12);
  CGScrollBar* v = s.view->GetVScrollBar();
  CGScrollBar* h = s.view->GetHScrollBar();
  ASSERT_TRUE(CGHasState(v, CG_STATE_VISIBLE));
  ASSERT_TRUE(CGHasState(h, CG_STATE_VISIBLE));
  const struct {
    int key;
    bool vertical;
    int64_t delta;
  } rows[] = {{VK_NEXT, true, v->GetPage()},   {VK_DOWN, true, 18},    {VK_UP, true, -18},
              {VK_PRIOR, true, -v->GetPage()}, {VK_RIGHT, false, 100}, {VK_LEFT, false, -100}};
  // Both bars start at 100 so that Up and Left have room to move. The table's steps cancel out in
  // pairs, and the position is read anew before each key.
  v->SetValue(100);
  h->SetValue(100);
  for (const auto& row : rows) {
    CGScrollBar* bar = row.vertical ? v : h;
    const int64_t before = bar->GetPosition();
    s.view->OnKeyDown(row.key, 1, 0);
    EXPECT_EQ(bar->GetPosition(), before + row.delta) << row.key;
    // The bar and the sheet must move together; a key that changed only the bar would leave the
    // old rows on screen.
    EXPECT_EQ(row.vertical ? s.view->GetDigitalScreen()->GetScrollPosition().y
                           : s.view->GetDigitalScreen()->GetScrollPosition().x,
              bar->GetPosition());
  }
  // Page Down at the end changes nothing and repaints nothing.
  v->SetValue(v->GetMaximum());
  // Brings the sheet to the bar's position and lets the painting finish before the handler is
  // attached, so that only the key below can raise the count.
  s.view->ScrollToY(v->GetPosition());
  s.screen.Pump();
  const int64_t end = v->GetPosition();
  // Static because the handler is a lambda without captures. It is set to zero separately, since a
  // static keeps its value if the test runs again in the same process.
  static int scrolled;
  scrolled = 0;
  v->AddEventHandler(CG_EVENT_VALUE_CHANGED, [](CGPrimitive*, int, void*) { ++scrolled; });
  s.view->OnKeyDown(VK_NEXT, 1, 0);
  EXPECT_EQ(v->GetPosition(), end);
  EXPECT_EQ(scrolled, 0);
  s.view->OnKeyDown(VK_HOME, 1, 0);  // not in the table
  EXPECT_EQ(v->GetPosition(), end);
}

TEST(DigitalView, KeysAtTheEndOfAVastSheetStayThere) {
  // About 2^61 rows: at more than four units a row the full height no longer fits 64 bits, so the
  // sheet's extent must be limited instead of wrapping round.
  test::DigitalScreen s(INT64_MAX / 4, 3);
  CGScrollBar* v = s.view->GetVScrollBar();
  ASSERT_TRUE(CGHasState(v, CG_STATE_VISIBLE));
  v->SetValue(INT64_MAX);
  // The end is read back because the bar limits the value to its own range. A step added to a
  // position this large must not overflow into a negative one.
  const int64_t end = v->GetPosition();
  for (int key : {VK_NEXT, VK_DOWN}) {
    s.view->OnKeyDown(key, 1, 0);
    EXPECT_EQ(v->GetPosition(), end);
  }
  s.view->OnKeyDown(VK_UP, 1, 0);
  // One step up moves by exactly 18 even here, so the position has lost no precision, as it would
  // in a double.
  EXPECT_EQ(v->GetPosition(), end - 18);
}

int g_clicks = 0;
void CountClick(CGSheet*) { ++g_clicks; }

TEST(DigitalView, HeaderReleaseMakesThePressedColumnCurrent) {
  test::DigitalScreen s(100, 4);
  CGNgSDigitalScreen* screen = s.view->GetDigitalScreen();
  CGNgSColumn* header = s.view->GetColumnHeader();
  ASSERT_NE(header, nullptr);
  CGNgSColumn::SetColumnClickHook(&CountClick);
  g_clicks = 0;
  // Takes x from the value column and y from the header, both in root coordinates, to hit the
  // title above that column. The rectangles are read on each call, so a changed layout is
  // followed.
  auto titlePoint = [&](int column) {
    CGRect64 c, h;
    screen->GetValueColumn(column)->GetRectInRoot(&c);
    header->GetRectInRoot(&h);
    return POINT{static_cast<int>((c.left + c.right) / 2), static_cast<int>((h.top + h.bottom) / 2)};
  };
  EXPECT_EQ(s.view->GetCurrentColumn(), 0);
  // Pressed on one title and released on another: the hook is still called, but the current column
  // stays as it was. Only press and release on the same title, as in the click further down,
  // change it.
  s.screen.Press(titlePoint(1));
  s.screen.Release(titlePoint(2));
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(s.view->GetCurrentColumn(), 0);
  EXPECT_TRUE(screen->GetValueColumn(0)->IsCurrent());
  s.screen.Click(titlePoint(2));
  EXPECT_EQ(g_clicks, 2);
  EXPECT_EQ(s.view->GetCurrentColumn(), 2);
  EXPECT_TRUE(screen->GetValueColumn(2)->IsCurrent());
  EXPECT_FALSE(screen->GetValueColumn(0)->IsCurrent());
  // An index out of range leaves no column current.
  s.view->SetCurrentColumn(9);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(screen->GetValueColumn(i)->IsCurrent());
  s.view->SetCurrentColumn(-1);
  EXPECT_FALSE(screen->GetValueColumn(0)->IsCurrent());
}

TEST(DigitalView, PrintRowsAlignTheLastBeforeRaisingTheFirst) {
  test::DigitalScreen s(100, 2);
  // The last row is lowered to a whole number of intervals from the first as given, and only then
  // is a negative first raised to 0. For -5 to 20 by 2 the distance 25 holds 12 steps, so the last
  // is -5 + 24 = 19; raising first would give 20. A reversed range stays as it is.
  const struct {
    int64_t first, last;
    int interval;
    int64_t printedFirst, printedLast;
  } rows[] = {{-5, 20, 1, 0, 20},
              {-5, 20, 2, 0, 19},
              {3, 10, 3, 3, 9},
              {10, 3, 1, 10, 3},
              // Print rows from the whole 64-bit range: the distance does not overflow.
              {INT64_MIN + 1, INT64_MAX, 2, 0, INT64_MAX},
              {INT64_MIN, INT64_MAX, 2, 0, INT64_MAX - 1}};
  for (const auto& row : rows) {
    s.view->SetPrintRows(row.first, row.last);
    s.view->GetDigitalScreen()->SetPrintRowInterval(row.interval);
    int64_t first, last;
    s.view->GetPrintRowRange(&first, &last);
    EXPECT_EQ(first, row.printedFirst) << row.first << " " << row.last << " " << row.interval;
    EXPECT_EQ(last, row.printedLast) << row.first << " " << row.last << " " << row.interval;
  }
  s.view->SetPrintRows(10, 3);
  int64_t first, last;
  // Gives the rows as they were set, without the alignment and limits of GetPrintRowRange.
  s.view->GetPrintRows(first, last);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 3);
}

TEST(DigitalView, TimeColumnWidthByThreadLocale) {
  // The width follows the thread's locale at the time of the call. The old locale is put back by
  // hand at the end, which is reached even after a failed EXPECT.
  const LCID previous = GetThreadLocale();
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), 0));
  EXPECT_EQ(GetDigitalTimeColumnWidth(), 140);
  SetThreadLocale(MAKELCID(MAKELANGID(0x04, SUBLANG_DEFAULT), 0));
  EXPECT_EQ(GetDigitalTimeColumnWidth(), 140);
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 0));
  EXPECT_EQ(GetDigitalTimeColumnWidth(), 125);
  SetThreadLocale(previous);
}

TEST(DigitalView, PreferredWidthsByKindSizeAndTitle) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  const CString shortTitle = u"CH1 [V]";
  const CString longTitle =
      u"A channel name far too long for the three lines of a column header, even in the small font, "
      u"and longer still so that not even the wide columns of the large mode take it, however narrow "
      u"the small font may draw its letters on the headless screen [degC]";
  for (int kind : {1, 2}) {
    test::DigitalScreen s(10, 2, kind);
    CGNgSColumn* header = s.view->GetColumnHeader();
    struct Row {
      int mode;
      const CString* title;
      int width, durationWidth;
    };
    // For kind 1 a title that does not fit adds 45 to the width, so 100 becomes 145. The min/max
    // columns of kind 2 keep their width whatever the title. Display kind 128 asks for more room
    // in both, for instance 125 instead of 100.
    const Row rows1[] = {
        {0, &shortTitle, 100, 125}, {0, &longTitle, 145, 170}, {1, &shortTitle, 175, 225}, {1, &longTitle, 220, 270}};
    const Row rows2[] = {
        {0, &shortTitle, 175, 225}, {0, &longTitle, 175, 225}, {1, &shortTitle, 325, 425}, {1, &longTitle, 325, 425}};
    for (int i = 0; i < 4; ++i) {
      const auto& row = kind == 1 ? rows1[i] : rows2[i];
      CGFontSizeType::SetMode(row.mode);
      EXPECT_EQ(header->GetPreferredWidth(&dc, *row.title, 0), row.width) << kind << " " << i;
      EXPECT_EQ(header->GetPreferredWidth(&dc, *row.title, 128), row.durationWidth) << kind << " " << i;
    }
    // The mode is shared beyond this screen, so it goes back to 0 before the next kind is measured
    // and before later tests run.
    CGFontSizeType::SetMode(0);
    header->ResetHeaderFont();
  }
}

TEST(DigitalView, MinMaxCellsSplitAtTheMinimumWidth) {
  test::DigitalScreen s(100, 2, 2);
  auto* column = CGCast<CGNgSMinMaxData>(s.view->GetDigitalScreen()->GetValueColumn(0));
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->GetWidth(), 175);
  EXPECT_EQ(column->GetMinimumCellWidth(), 100);
  RECT r;
  column->GetRowRect(0, &r);
  // The middle of the row keeps the probes clear of its top and bottom borders, so that only the
  // side borders are read.
  const int y = (r.top + r.bottom) / 2;
  // Row 0 is even: the minimum cell's right border at 99, the maximum cell's left one at 100.
  const SNgSCellLook& even = CGNgSDigital::GetSkin().looks[kNgLookEven];
  EXPECT_EQ(s.screen.Pixel(r.left + 99, y) & 0xFFFFFF, even.right & 0xFFFFFF);
  EXPECT_EQ(s.screen.Pixel(r.left + 100, y) & 0xFFFFFF, even.left & 0xFFFFFF);
  // The column is 175 wide, so its last pixel is 174; the maximum cell takes the 75 pixels from
  // 100 on.
  EXPECT_EQ(s.screen.Pixel(r.left + 174, y) & 0xFFFFFF, even.right & 0xFFFFFF);
}

}  // namespace
}  // namespace ost
