// The sheet: its layout with and without bars, the row model and the row operations it
// forwards to every column, and its pagination on paper (judged by pdfinfo and pdftotext).
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/sheet/SheetTestSupport.h"
#include "ui/framework/RootMaster.h"
#include "ui/sheet/Toggles.h"

namespace ost {
namespace {

using test::RowTextColumn;
using test::SheetOptions;
using test::SheetScreen;

TEST(Sheet, WithoutBarsTheScreenFillsTheInnerArea) {
  SheetScreen s({.bars = false, .headerHeight = 0, .lineWidth = 0, .columns = [](CGSheetScreen* screen) {
                   new RowTextColumn(screen, 100);
                 }});
  EXPECT_EQ(s.sheetScreen->Rect(), CGRect64(1, 1, 399, 299));
}

TEST(Sheet, BothBarsLeaveTheCornerSquareAndShortenTheHorizontalBar) {
  SheetScreen s({.rows = 100, .columns = [](CGSheetScreen* screen) {
                   // Five columns of 100 pixels are wider than the window and 100 rows of 16 are
                   // taller, so both bars are needed.
                   for (int i = 0; i < 5; ++i) new RowTextColumn(screen, 100);
                 }});
  ASSERT_TRUE(CGHasState(s.root->vBar, CG_STATE_ACTIVE));
  ASSERT_TRUE(CGHasState(s.root->hBar, CG_STATE_ACTIVE));
  const int t = 16;
  EXPECT_EQ(s.root->hBar->Rect(), CGRect64(0, 300 - t, 400 - t, 300));
  EXPECT_EQ(s.root->vBar->Rect(), CGRect64(400 - t, 0, 400, 300 - t));
  // Header over the line column, the line column below it, the screen beside it, all inside
  // the frame and short of the bars.
  EXPECT_EQ(s.header->Rect(), CGRect64(1, 1, 1 + 400 - 2 - (t - 1), 21));
  // The content ends exactly where the bars begin: 300 - 1 - 15 is 284, the top of the horizontal
  // bar, and 400 - 1 - 15 is 384, the left of the vertical one. The term is t - 1 because the bar
  // covers the one-pixel frame.
  EXPECT_EQ(s.line->Rect(), CGRect64(1, 21, 51, 300 - 1 - (t - 1)));
  EXPECT_EQ(s.sheetScreen->Rect(), CGRect64(51, 21, 400 - 1 - (t - 1), 300 - 1 - (t - 1)));
  // The point (392, 292) lies in the corner square that neither bar covers.
  EXPECT_EQ(s.screen.Pixel(400 - 8, 300 - 8), RGB(0xC0, 0xC0, 0xC0));
  test::ExpectSheetGolden(s.screen, "sheet_bars");
}

TEST(Sheet, RowOperationsReachEveryColumnAndBadRangesDoNothing) {
  struct Case {
    const char* what;
    int op;  // 0 insert, 1 delete, 2 set count
    int64_t at, count;
    int64_t rows;
  };
  // A deletion that leaves the range is refused whole, not clipped: 8 + 3 is 11, past the 10 rows,
  // while 7 + 3 is exactly 10 and goes through. An insertion outside the range appends instead,
  // and a negative row count becomes 0.
  const Case cases[] = {
      {"delete one past the end", 1, 8, 3, 10},
      {"delete the last rows", 1, 7, 3, 7},
      {"delete from a negative start", 1, -1, 4, 10},
      {"delete nothing", 1, 2, 0, 10},
      {"insert nothing", 0, 2, -3, 10},
      {"insert past the end appends", 0, 40, 2, 12},
      {"insert before the start appends", 0, -1, 2, 12},
      {"a negative count", 2, 0, -5, 0},
      {"a larger count", 2, 0, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Locals are destroyed in reverse order, so the master outlives the sheet declared after it.
    CGRootMaster master;
    CGSheet sheet(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 300, 200, 1, 16, 10, 16);
    auto* screen = new CGSheetScreen(&sheet, 0, CG_STATE_ACTIVE);
    auto* a = new RowTextColumn(screen, 50);
    // This column has no row states, so its row count must follow the sheet without them.
    auto* b = new RowTextColumn(screen, 50, 0);
    auto* line = new CGSLine(&sheet, 0, CG_STATE_ACTIVE, 1, 30, 1, 12, u"", CG_ALIGN_CENTER, 1, nullptr);
    if (c.op == 0) sheet.InsertRows(c.at, c.count);
    if (c.op == 1) sheet.DeleteRows(c.at, c.count);
    if (c.op == 2) sheet.SetRowCount(c.count);
    EXPECT_EQ(sheet.GetRowCount(), c.rows);
    // The line column hangs on the sheet itself and not on the screen, yet it must receive the
    // same row operations.
    for (CGSheetArray* column :
         {static_cast<CGSheetArray*>(a), static_cast<CGSheetArray*>(b), static_cast<CGSheetArray*>(line)}) {
      EXPECT_EQ(column->GetRowCount(), c.rows);
    }
  }
}

TEST(Sheet, SelectedRowCountOrdersTheEnds) {
  CGSheet sheet(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 300, 200, 1, 16, 10, 16);
  struct Case {
    int64_t start, end, count;
  };
  // Both ends count, so 5 and 3 select three rows in either order. A negative end means no
  // selection, whatever the other one is.
  for (const Case& c : {Case{4, 4, 1}, Case{5, 3, 3}, Case{3, 5, 3}, Case{-1, 4, 0}, Case{4, -1, 0}}) {
    sheet.SetSelection(c.start, c.end);
    EXPECT_EQ(sheet.GetSelectedRowCount(), c.count) << c.start << ", " << c.end;
  }
}

TEST(Sheet, RowHeightBelowOneCountsAsOne) {
  CGSheet sheet(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 300, 200, 1, 16, 10, 0);
  EXPECT_EQ(sheet.GetRowHeight(), 1);
  // The constructor and the setter are separate ways in, and each must apply the lower limit.
  sheet.SetRowHeight(-4);
  EXPECT_EQ(sheet.GetRowHeight(), 1);
}

TEST(Sheet, EnsureCellVisibleOfNoColumnDoesNothing) {
  SheetScreen s({.columns = [](CGSheetScreen* screen) { new RowTextColumn(screen, 100); }});
  // The sheet has one column, so 1 is already past the end. The call with index 0 further down
  // proves that row 90 does need scrolling, which gives the unmoved position here its meaning.
  for (int index : {-1, 1, 7}) s.sheet->EnsureCellVisible(index, 90);
  EXPECT_EQ(s.sheetScreen->GetScrollPosition().y, 0);
  s.sheet->EnsureCellVisible(0, 90);
  EXPECT_GT(s.sheetScreen->GetScrollPosition().y, 0);
}

TEST(Sheet, RowsFarDownAreScrolledIntoView) {
  RowTextColumn* column = nullptr;
  const int64_t rows = int64_t{1} << 33;  // past the 32-bit pixel range at 16 pixels a row
  // Row states are turned off, so no state has to be stored for each of the 2^33 rows.
  SheetScreen s({.rows = rows, .columns = [&](CGSheetScreen* screen) { column = new RowTextColumn(screen, 100, 0); }});
  // The order makes the view jump to the very end, then back up to a row number that itself
  // exceeds 32 signed bits, and then nearly to the top.
  for (int64_t row : {rows - 1, int64_t{3} << 30, int64_t{5}}) {
    column->EnsureRowVisible(row);
    const int64_t y = s.sheetScreen->GetScrollPosition().y;
    // The row's top must not lie above the view, nor its bottom below it; together the two checks
    // demand that the whole row shows.
    EXPECT_LE(y, row * 16) << row;
    EXPECT_GE(y + s.sheetScreen->GetHeight(), (row + 1) * 16) << row;
    int64_t first, last;
    column->GetVisibleRows(&first, &last);
    EXPECT_LE(first, row);
    EXPECT_GE(last, row);
  }
}

TEST(Sheet, ScrollRowToCentreIsClampedByTheBar) {
  SheetScreen s({.rows = 100, .columns = [](CGSheetScreen* screen) { new RowTextColumn(screen, 100); }});
  const int64_t h = s.sheetScreen->GetHeight();
  const int64_t bottom = 100 * 16 - h;
  struct Case {
    int64_t row, y;
  };
  // Centring puts the middle of the row at the middle of the view: with a height of 276, row 50
  // would start at 800 and the view at 800 - 130 = 670. Rows near either end would ask for a
  // position outside 0 to `bottom` and are held at the limit.
  for (const Case& c : {Case{50, 50 * 16 + (16 - h) / 2}, Case{0, 0}, Case{99, bottom}, Case{-10, 0}}) {
    s.sheet->ScrollRowToCentre(c.row);
    EXPECT_EQ(s.sheetScreen->GetScrollPosition().y, c.y) << c.row;
    // The bar and the screen each keep a position, and the two must agree after clamping.
    EXPECT_EQ(s.root->vBar->GetPosition(), c.y) << c.row;
  }
}

// The bytes of what the screen shows, for comparing two moments bit for bit.
std::vector<unsigned char> Shown(const test::TestScreen& screen) {
  cairo_surface_t* surface = screen.Capture();
  // Cairo requires a flush before the pixels of a surface are read directly, so that pending
  // drawing is in them.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // The bytes are copied while the surface lives, because `data` points into it and dies with the
  // destroy call below.
  std::vector<unsigned char> bytes(
      data, data + cairo_image_surface_get_stride(surface) * cairo_image_surface_get_height(surface));
  cairo_surface_destroy(surface);
  return bytes;
}

// A column that paints every cell of its rows whole.
class CoveringColumn : public RowTextColumn {
 public:
  using RowTextColumn::RowTextColumn;
  bool CoversCells() const override { return true; }
};

// Plain columns, and a group of columns that cover their cells (which a strip may draw too).
TEST(Sheet, ScrollingByAStripShowsWhatAFullRepaintShows) {
  for (bool grouped : {false, true}) {
    SheetScreen s({.rows = 200, .columns = [grouped](CGSheetScreen* screen) {
                     new RowTextColumn(screen, 100);
                     if (!grouped) {
                       new RowTextColumn(screen, 0 + 90, 0);
                       return;
                     }
                     auto* group = new CGSGroup(screen, 0, CG_STATE_ACTIVE, 0, 0, 1, 12, u"Group", 1);
                     new CoveringColumn(group, 60, 0);
                     new CoveringColumn(group, 70, 0);
                   }});
    // Selected rows are painted in another colour, so a strip copied to the wrong place or left
    // stale shows up in the pixels.
    s.sheet->SetSelection(10, 14);
    s.Refresh();
    int64_t y = 0;
    // The steps mix whole rows, parts of rows and jumps larger than the view. The positions run
    // 16, 32, 16, 23, 0 (held, as 23 - 30 is negative), 100, 101, 100, then the bottom and the top
    // again.
    for (int64_t dy : {16, 16, -16, 7, -30, 100, 1, -1, 5000, -5000}) {
      const int64_t target = std::clamp<int64_t>(y + dy, 0, 200 * 16 - s.sheetScreen->GetHeight());
      // The bar takes the new value first, because the sheet is then scrolled to the position read
      // back from the bar.
      s.root->vBar->SetValue(target);
      s.root->BeginDraw();  // as the input handlers do: the copies reach the window
      s.root->vBar->RedrawBar();
      s.sheet->ScrollToY(s.root->vBar->GetPosition());
      s.root->EndDraw();
      y = s.sheetScreen->GetScrollPosition().y;
      EXPECT_EQ(y, target);
      s.screen.Pump();
      // The scrolled picture has to be taken before Redraw, which paints everything anew and
      // supplies the reference.
      const std::vector<unsigned char> scrolled = Shown(s.screen);
      s.root->Redraw();
      s.screen.Pump();
      EXPECT_TRUE(scrolled == Shown(s.screen)) << "after a step of " << dy << (grouped ? " (grouped)" : "");
    }
  }
}

// Print pagination without a printer: the page grid the sheet computes at scale 1.
struct PrintGrid {
  CGSheet sheet{nullptr, 0, CG_STATE_ACTIVE, 0, 0, 600, 400, 1, 16, 100, 16};
  CGSheetScreen* screen = new CGSheetScreen(&sheet, 0, CG_STATE_ACTIVE);
  // The page is set after the screen layout and before the print layout is computed from both. At
  // scale 1 a page pixel equals a sheet pixel, so column widths can be compared directly with page
  // positions. Columns must be added before this call.
  void Layout(int64_t printWidth, int64_t printHeight) {
    sheet.LayoutAll();
    sheet.SetPrintRect(CGRect64(0, 0, printWidth, printHeight));
    sheet.ScalePrintLayoutAll(1);
  }
};

TEST(SheetPrint, PageColumnsNeverSplitAColumn) {
  CGRootMaster master;
  struct Case {
    std::vector<int> widths;
    int across;
    std::vector<int64_t> starts;
  };
  // The page is 500 wide. Two columns of 300 need 600, so each begins a page column of its own,
  // while 200 + 250 is 450 and fits on one.
  const Case cases[] = {
      {{300, 300, 300}, 3, {0, 300, 600}},
      {{200, 250}, 1, {0}},
      {{200, 250, 100}, 2, {0, 450}},  // the third straddles the edge and begins the next
      {{700, 100}, 2, {0, 700}},       // wider than the page: a page column of its own
  };
  for (const Case& c : cases) {
    PrintGrid g;
    for (int w : c.widths) new RowTextColumn(g.screen, w);
    g.Layout(500, 400);
    EXPECT_EQ(g.screen->GetPrintPagesAcross(), c.across);
    for (int n = 0; n < c.across; ++n) EXPECT_EQ(g.screen->GetPrintPageX(n), c.starts[n]) << n;
  }
}

TEST(SheetPrint, RowRangeFollowsRangeModeAndInterval) {
  CGRootMaster master;
  PrintGrid g;
  new RowTextColumn(g.screen, 100);
  // The page holds 30 rows, so 100 rows take four pages, the last with ten rows.
  g.Layout(500, 30 * 16);
  int64_t first, last;
  g.sheet.GetPrintRowRange(&first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 99);
  EXPECT_EQ(g.sheet.GetPageCount(nullptr), 4);
  g.sheet.SetPrintRowInterval(10);
  // The layout is computed again because the interval changes how many rows are printed: 0, 10 and
  // so on to 90 are ten rows, which fit on one page, and the last printed row is 90, not 99.
  g.Layout(500, 30 * 16);
  g.sheet.GetPrintRowRange(&first, &last);
  EXPECT_EQ(last, 90);
  EXPECT_EQ(g.sheet.GetPageCount(nullptr), 1);
  g.sheet.SetPrintRowInterval(1000);  // at most the rows there are
  EXPECT_EQ(g.sheet.GetPrintRowInterval(), 100);
}

// 100 rows of "r<row>" under a 20-pixel header on pages of 30 rows (and spare pixels below them).
SheetOptions PrintedSheet(int64_t rows = 100, int spare = 0) {
  // A page is 20 pixels of header and 480 of rows, and its width of 300 holds the single column,
  // so the page count depends on the rows alone.
  return {.rows = rows,
          .headerHeight = 20,
          .lineWidth = 0,
          .print = {300, 20 + 30 * 16 + spare},
          .columns = [](CGSheetScreen* screen) { new RowTextColumn(screen, 100); }};
}

std::string Printed(SheetScreen& s, int* pages) {
  test::TempFolder dir("sheet_print");
  const std::string pdf = dir.path() + "/sheet.pdf";
  *pages = s.screen.PrintToPdf(pdf);
  // The count the print call returns is checked against the one pdfinfo reads from the finished
  // file.
  EXPECT_EQ(test::PdfPages(pdf), *pages);
  return test::PdfText(pdf);
}

std::vector<int> PrintedRows(const std::string& text) {
  std::vector<int> rows;
  // An "r" counts when a digit follows it, so "r12 r13" gives 12 and 13. The column title "Rows"
  // has no small r and adds nothing.
  for (size_t at = text.find('r'); at != std::string::npos; at = text.find('r', at + 1)) {
    // The length test keeps an "r" at the very end from reading past the text. The cast is needed
    // because isdigit is undefined for negative char values.
    if (at + 1 < text.size() && isdigit(static_cast<unsigned char>(text[at + 1]))) {
      rows.push_back(std::atoi(text.c_str() + at + 1));
    }
  }
  return rows;
}

TEST(SheetPrint, PagesOnPaper) {
  struct Case {
    const char* what;
    int interval;
    bool range;
    int64_t selStart, selEnd;
    int pages;
    std::vector<int> rows;
    int spare = 0;
  };
  std::vector<int> all(100);
  for (int i = 0; i < 100; ++i) all[i] = i;
  const Case cases[] = {
      {"every row", 1, false, -1, -1, 4, all},
      {"every tenth", 10, false, -1, -1, 1, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {"the selection in range mode", 1, true, 7, 2, 1, {2, 3, 4, 5, 6, 7}},
      // A page not a whole number of rows tall: the last page still starts where the one
      // before it ended.
      {"every row, 9 spare pixels a page", 1, false, -1, -1, 4, all, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With 9 spare pixels a page has 489 for rows, but 30 whole rows use 480. Starting pages at
    // multiples of 489 would be 27 pixels off by the fourth page, more than a row, and rows would
    // go missing.
    SheetScreen s(PrintedSheet(100, c.spare));
    s.sheet->SetSelection(c.selStart, c.selEnd);
    s.root->SetPrintRange(c.range ? 1 : 0);
    s.sheet->SetPrintRowInterval(c.interval);
    int pages = 0;
    const std::string text = Printed(s, &pages);
    EXPECT_EQ(pages, c.pages);
    // The lists are compared in order, so a row lost, repeated or swapped at a page break fails.
    // The selection from 7 to 2 must print upwards from 2.
    EXPECT_EQ(PrintedRows(text), c.rows) << text;
  }
}

TEST(SheetPrint, PageColumnsOnPaper) {
  SheetScreen s(
      {.rows = 10, .headerHeight = 20, .lineWidth = 0, .print = {500, 400}, .columns = [](CGSheetScreen* screen) {
         // Two columns of 300 exceed the page width of 500, so each lands on its own page.
         new RowTextColumn(screen, 300, 1, u"Alpha");
         new RowTextColumn(screen, 300, 1, u"Beta");
         new RowTextColumn(screen, 300, 1, u"Gamma");
       }});
  test::TempFolder dir("sheet_print");
  const std::string pdf = dir.path() + "/columns.pdf";
  ASSERT_EQ(s.screen.PrintToPdf(pdf), 3);
  EXPECT_EQ(test::PdfPages(pdf), 3);
  const char* titles[] = {"Alpha", "Beta", "Gamma"};
  for (int page = 1; page <= 3; ++page) {
    const std::string text = test::PdfText(pdf, page);
    for (int t = 0; t < 3; ++t) {
      // Every title is looked for on every page: it must be on its own page and absent from the
      // other two. Pages count from 1 and titles from 0.
      EXPECT_EQ(text.find(titles[t]) != std::string::npos, t == page - 1) << "page " << page << ": " << text;
    }
  }
}

}  // namespace
}  // namespace ost
