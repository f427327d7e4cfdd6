// The report and manual-sample sheet gadgets: the block rows of the vertical display, the blocks
// a printed page holds, the status marks, the row looks of each display, the switch between the
// two displays, and the three sheets against golden images in both styles and on paper (each
// golden reviewed once by eye; OST_WRITE_GOLDEN=1 writes them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "reports/widgets/ReportDrawing.h"
#include "reports/widgets/ReportWidgetSkins.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/reports/widgets/GadgetFixture.h"
#include "tests/reports/widgets/ReportSheets.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/support/sheet/SheetFixture.h"
#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/framework/Group.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::ExpectGolden;
using test::GadgetRoot;
using ReportGadgets = test::ReportGadgetTest;

TEST(ReportBlocks, RowsBlocksAndPrintedPages) {
  // n = 3: blocks of 4 rows, the status row first.
  const CReportBlockGeometry g{3, 10};
  struct Row {
    int64_t row, block;
    int kind;
  };
  for (const Row& r : {Row{0, 0, -1}, Row{3, 0, 2}, Row{9, 2, 0}, Row{39, 9, 2}}) {
    EXPECT_EQ(g.BlockOfRow(r.row), r.block) << r.row;
    EXPECT_EQ(g.KindOfRow(r.row), r.kind) << r.row;
  }
  // The whole blocks of a page: (first, last, offset, row height, page height, n) -> first row
  // and blocks. 12 rows at n = 3 leave 11, of which 8 make whole blocks.
  struct Page {
    int64_t first, last, offset;
    int h;
    int64_t height;
    int n;
    int64_t startRow, blocks;
  };
  for (const Page& p :
       {Page{0, 39, 0, 20, 240, 3, 0, 2}, Page{0, 39, 160, 20, 240, 3, 8, 2}, Page{0, 39, 0, 20, 1000, 3, 0, 10},
        Page{0, 5, 0, 20, 1000, 1, 0, 3}, Page{0, 39, 0, 20, 70, 3, 0, 0}, Page{0, 39, 0, 0, 240, 3, 0, 0}}) {
    int64_t start = -1, blocks = -1;
    ReportPrintedBlocks(p.first, p.last, p.offset, p.h, p.height, 1, p.n, &start, &blocks);
    EXPECT_EQ(start, p.startRow) << p.height << " " << p.offset;
    EXPECT_EQ(blocks, p.blocks) << p.height << " " << p.offset;
  }
}

TEST(ReportBlocks, BlanksAndPrintedMarks) {
  struct Split {
    const char16_t* text;
    std::vector<CString> parts;
  };
  for (const Split& s : {Split{u"Daily Custom", {u"Daily", u"Custom"}}, Split{u"Hourly", {u"Hourly"}},
                         Split{u"a  b", {u"a", u"", u"b"}}, Split{u"", {u""}}}) {
    std::vector<CString> parts{u"stale"};
    SplitAtBlanks(s.text, &parts);
    EXPECT_EQ(parts, s.parts) << CString(s.text).view().size();
  }
  EXPECT_EQ(ReportStatusPrintText(0), CString());
  EXPECT_EQ(ReportStatusPrintText(0x11), CString(u" Er Bo"));
  EXPECT_EQ(ReportStatusPrintText(0x1F), CString(u" Er Ov Pw Cg Bo"));
}

TEST_F(ReportGadgets, BlocksKeepTheirTextsAndIgnoreWhatLiesOutside) {
  test::TestScreen screen({.client = {400, 300}});
  test::VerticalSheet v;
  test::HorizontalSheet h;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    v = test::MakeVerticalSheet(root, {.kinds = 3, .records = 10, .channels = 1});
    h = test::MakeHorizontalSheet(root, {.rect = {0, 0, 0, 0}, .channels = 2});
  });
  EXPECT_EQ(v.sheet->GetRowCount(), 40);
  CGReportSChannel* c = v.channels[0];
  EXPECT_EQ(c->GetBlockCount(), 10);
  c->SetValueText(29, u"block 9 kind 2");
  c->SetValueText(30, u"ignored");
  c->SetValueText(-1, u"ignored");
  EXPECT_EQ(c->GetValueText(29), CString(u"block 9 kind 2"));
  EXPECT_EQ(c->GetValueText(30), CString());
  // Texts asked of a source by index, only inside the blocks; a text set again replaces it.
  std::vector<int64_t> asked;
  c->SetValueSource([&asked](int64_t i) {
    asked.push_back(i);
    return CString(i == 7 ? u"from the source" : u"");
  });
  EXPECT_EQ(c->GetValueText(7), CString(u"from the source"));
  EXPECT_EQ(c->GetValueText(29), CString());
  EXPECT_EQ(c->GetValueText(30), CString());
  EXPECT_EQ(asked, (std::vector<int64_t>{7, 29}));
  c->SetValueText(0, u"kept");
  EXPECT_EQ(c->GetValueText(0), CString(u"kept"));
  EXPECT_EQ(c->GetValueText(7), CString());
  c->SetBlockStatus(10, 0x11);
  EXPECT_EQ(c->GetBlockStatus(10), 0);
  v.line->SetDateText(10, u"ignored");
  v.line->SetKindLabel(3, u"ignored");
  EXPECT_EQ(v.line->GetDateText(10), CString());
  EXPECT_EQ(v.line->GetKindLabel(3), CString());
  h.statuses[0]->SetRowStatus(2, 0x1F);
  EXPECT_EQ(h.statuses[0]->GetRowStatus(2), 0);
  h.line->SetRowUnitText(2, u"ignored");
  EXPECT_EQ(h.line->GetUnitText(2), CString());
  // A sheet too short for one block has none, and a column of no kinds neither.
  auto* empty = new CGReportSChannel(v.sheet->GetScreen(), 0, CG_STATE_ACTIVE, 0, 120, 1, 14, u"", 0);
  EXPECT_EQ(empty->GetBlockCount(), 0);
  empty->SetValueText(0, u"ignored");
  EXPECT_EQ(empty->GetValueText(0), CString());
}

TEST_F(ReportGadgets, RowLooksMarksAndTheTagEllipsis) {
  test::TestScreen screen({.client = {700, 400}});
  ApplyStyle(CGSkinStyleKind::light);
  test::HorizontalSheet h;
  test::ManualSheet m;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    h = test::MakeHorizontalSheet(root, {.rect = {0, 0, 700, 200}, .kinds = 1, .records = 2, .bars = false});
    m = test::MakeManualSheet(root, {.rect = {0, 200, 400, 400}, .records = 2, .channels = 1, .bars = false});
  });
  const SSkSheetCellSkin& cell = CGSkSheet::GetCellSkin();
  ASSERT_NE(cell.FillColor & 0xFFFFFF, cell.OddFillColor & 0xFFFFFF);
  auto fillAt = [&](const CGSheetArray* column, int64_t row) {
    RECT r;
    column->GetRowRect(row, &r);
    return screen.Pixel(r.left + 3, r.top + 3) & 0xFFFFFF;
  };
  // The horizontal display takes its stripes from row + 1, the manual-sample sheet from the row.
  const CGReportSValue* value = h.values[0][0];
  EXPECT_EQ(fillAt(value, 0), cell.OddFillColor & 0xFFFFFF);
  EXPECT_EQ(fillAt(value, 1), cell.FillColor & 0xFFFFFF);
  EXPECT_EQ(fillAt(m.channels[0], 0), cell.FillColor & 0xFFFFFF);
  EXPECT_EQ(fillAt(m.channels[0], 1), cell.OddFillColor & 0xFFFFFF);

  // Record 1's status 0x11: the icons of Er (frame 0) and Bo (frame 4) side by side at the left.
  RECT r;
  h.statuses[1]->GetRowRect(0, &r);
  const int middle = (r.top + r.bottom) / 2;
  EXPECT_EQ(test::FrameOf(screen.Pixel(r.left + 7, middle)), 0);
  EXPECT_EQ(test::FrameOf(screen.Pixel(r.left + 30 + 7, middle)), 4);
  h.statuses[0]->GetRowRect(0, &r);
  EXPECT_EQ(screen.Pixel(r.left + 7, middle) & 0xFFFFFF, cell.OddFillColor & 0xFFFFFF);

  // Row 1's tag is too long: it ends in dots within [left + 5, right - ux - 12], ux the extent of
  // "[m3/h]", so nothing of it stands in the 4 pixels before the unit cell's 2-pixel gap.
  test::Canvas canvas(4, 4);
  const int ux = report_draw::TextWidth(&canvas.dc, h.line->GetFont(), u"[m3/h]");
  ASSERT_GT(ux, 10);
  h.line->GetRowRect(1, &r);
  const COLORREF text = CGSkSLine::GetSkin().TextColor & 0xFFFFFF;
  int rightmost = -1;
  for (int x = r.left; x < r.right - ux - 2; ++x) {
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      if (test::Near(screen.Pixel(x, y) & 0xFFFFFF, text, 90)) rightmost = std::max(rightmost, x);
    }
  }
  EXPECT_LE(rightmost, r.right - ux - 12 + 6);
  EXPECT_GT(rightmost, r.right - ux - 40);
}

// The container of both displays, counting its layouts.
class CountingBox : public CGSkRowColumn {
 public:
  CountingBox(CGCore* parent, int* layouts)
      : CGSkRowColumn(parent, 0, CG_STATE_ACTIVE, 0, 0, 500, 240, 0, 0, CG_INHERIT_COLOR, 0, 0), layouts_(layouts) {}
  void Layout() override {
    ++*layouts_;
    CGSkRowColumn::Layout();
  }

 private:
  int* layouts_;
};

TEST_F(ReportGadgets, TheFirstTitleCellSwitchesTheDisplays) {
  test::TestScreen screen({.client = {500, 240}});
  ApplyStyle(CGSkinStyleKind::light);
  test::VerticalSheet v;
  test::HorizontalSheet h;
  CGRowColumn* box = nullptr;
  int layouts = 0;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    box = new CountingBox(root, &layouts);
    v = test::MakeVerticalSheet(box, {.rect = {0, 0, 500, 240}});
    h = test::MakeHorizontalSheet(box, {.rect = {0, 0, 500, 240}, .state = 0});
  });
  auto header = [](CGSheet* sheet) { return static_cast<CGPrimitive*>(sheet->GetColumnTitleBar()); };
  auto titlePoint = [&](CGSheet* sheet, bool first) {
    RECT hr, lr;
    header(sheet)->GetRectInRoot(&hr);
    static_cast<CGPrimitive*>(sheet->GetRowTitleGadget())->GetRectInRoot(&lr);
    return POINT{first ? (lr.left + lr.right) / 2 : lr.right + 40, (hr.top + hr.bottom) / 2};
  };
  // Elsewhere in the header: the container is laid out again, nothing switches.
  const int before = layouts;
  screen.Click(titlePoint(v.sheet, false));
  EXPECT_EQ(v.sheet->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(h.sheet->GetState(), 0u);
  EXPECT_GT(layouts, before);
  // On the first column's title: the shown sheet hides, the hidden one shows, and back.
  screen.Click(titlePoint(v.sheet, true));
  EXPECT_EQ(v.sheet->GetState(), 0u);
  EXPECT_EQ(h.sheet->GetState(), CG_STATE_ACTIVE);
  screen.Click(titlePoint(h.sheet, true));
  EXPECT_EQ(v.sheet->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(h.sheet->GetState(), 0u);
}

// A scroll by a row moves what is drawn and draws only the rows uncovered: either display then
// shows what a full repaint shows.
TEST_F(ReportGadgets, ARowScrollShowsWhatAFullRepaintShows) {
  test::TempFolder dir("report_scroll");
  for (bool vertical : {true, false}) {
    test::TestScreen screen({.client = {600, 300}});
    ApplyStyle(CGSkinStyleKind::light);
    CGSheet* sheet = nullptr;
    screen.Show<GadgetRoot>([&](GadgetRoot* root) {
      sheet =
          vertical
              ? static_cast<CGSheet*>(test::MakeVerticalSheet(root, {.rect = {0, 0, 600, 300}, .records = 40}).sheet)
              : test::MakeHorizontalSheet(root, {.rect = {0, 0, 600, 300}, .kinds = 1, .channels = 60}).sheet;
    });
    sheet->SetSelection(5, 6);
    screen.Root()->LayoutAll();
    screen.Root()->Redraw();
    screen.Pump();
    int64_t y = 0;
    for (int64_t dy : {16, 16, 32, -16, 64}) {
      y += dy;
      CGScrollBar* bar = sheet->GetVScrollBar();
      screen.Root()->BeginDraw();
      bar->SetValue(y);
      bar->RedrawBar();
      sheet->ScrollToY(y);
      screen.Root()->EndDraw();
      screen.Pump();
      const std::string scrolled = dir.path() + "/scrolled.png", whole = dir.path() + "/whole.png";
      ASSERT_TRUE(screen.WritePng(scrolled));
      screen.Root()->Redraw();
      screen.Pump();
      ASSERT_TRUE(screen.WritePng(whole));
      EXPECT_EQ(test::DifferingPixels(scrolled, whole), 0) << (vertical ? "vertical" : "horizontal") << " " << y;
    }
  }
}

// The vertical display on paper, page after page: each page holds whole blocks, the item
// sheet's page count follows, and pdftotext reads each page's records.
TEST_F(ReportGadgets, PrintedPagesHoldWholeRecords) {
  test::VerticalSheet v;
  // A page area of 196 screen pixels at scale 5: 980 less the 180 of the titles leaves 800, ten
  // print rows of 80, so eight rows (two blocks of four) a page; 40 rows make 5 pages.
  test::SheetScreen s(
      {.client = {500, 300},
       .sheetRect = {0, 0, 500, 300},
       .rows = 40,
       .bars = false,
       .headerHeight = 0,
       .lineWidth = 0,
       .print = {500, 196},
       .makeSheet = [](CGRoot* root, const test::SheetOptions&) -> CGSheet* {
         auto* sheet = new CGSkItemSheet(root, 1027, CG_STATE_ACTIVE, 0, 0, 500, 300, 1, 16, 40, 16);
         sheet->SetRowsPerItem(4);
         return sheet;
       },
       .makeScreen = [](CGSheet* sheet) -> CGSheetScreen* { return new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE); },
       .parts =
           [&](CGSheet* sheet) {
             // The builder's parts on the fixture's sheet: the first column, the
             // header and one channel of ten records.
             test::ReportSheetSpec spec{.records = 10, .channels = 1};
             v.sheet = static_cast<CGSkItemSheet*>(sheet);
             v.line = new CGReportSDateTimeLine(sheet, 1224, CG_STATE_VISIBLE, 0, 150, 1, 14, u"To Horizontal Display",
                                                CG_ALIGN_RIGHT, 0, nullptr, 3);
             new CGReportSColumn(sheet, 0, 7, 36);
             auto* channel = new CGReportSChannel(sheet->GetScrollArea(), 0, CG_STATE_ACTIVE, 0, 120, 1, 14, u"", 3);
             for (int b = 0; b < spec.records; ++b) {
               CString date;
               date.Format(u"2024/03/%02d", 5 + b);
               v.line->SetDateText(b, date);
               v.line->SetTimeText(b, u"10:00:00");
               for (int k = 0; k < 3; ++k) channel->SetValueText(b * 3 + k, test::RecordValue(b, 0, k));
             }
             v.channels.push_back(channel);
           }});
  test::TempFolder dir("report_pages");
  const std::string pdf = dir.path() + "/vertical.pdf";
  ASSERT_EQ(s.screen.PrintToPdf(pdf), 5);
  for (int page = 1; page <= 5; ++page) {
    const std::string text =
        test::RunCommand("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
    for (int b = 0; b < 10; ++b) {
      char date[32];
      std::snprintf(date, sizeof date, "2024/03/%02d", 5 + b);
      EXPECT_EQ(text.find(date) != std::string::npos, b / 2 == page - 1) << "page " << page << " record " << b;
    }
  }
}

TEST_F(ReportGadgets, ThreeRecordSheetsInBothStylesAndOnPaper) {
  test::TempFolder dir("report_gadgets");
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    const bool light = kind == CGSkinStyleKind::light;
    test::TestScreen screen({.client = {900, 300}});
    ApplyStyle(kind);
    screen.Show<GadgetRoot>([](GadgetRoot* root) {
      test::MakeVerticalSheet(root, {.rect = {0, 0, 470, 300}, .channels = 2, .typed = true, .bars = false});
      test::MakeHorizontalSheet(root, {.rect = {470, 0, 900, 150}, .kinds = 1, .records = 2, .bars = false});
      test::MakeManualSheet(root, {.rect = {470, 150, 900, 300}, .bars = false});
    });
    const std::string name = light ? "report_sheets_light" : "report_sheets_dark";
    const std::string png = dir.path() + "/" + name + ".png";
    ASSERT_TRUE(screen.WritePng(png));
    ExpectGolden(png, name);
    if (light) {
      const std::string pdf = dir.path() + "/sheets.pdf";
      ASSERT_EQ(screen.PrintToPdf(pdf), 1);
      const std::string page = dir.path() + "/report_sheets_printed";
      test::RunCommand("pdftoppm -r 60 -png -singlefile -x 0 -y 0 -W 560 -H 190 '" + pdf + "' '" + page + "'");
      ExpectGolden(page + ".png", "report_sheets_printed");
    }
  }
}

}  // namespace
}  // namespace ost
