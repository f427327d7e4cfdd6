// The item sheet's pages of whole items, the TLOG column's colour bar in both font-size modes,
// and the report tab pages: only the current page prints its caption, and the content lies
// below the caption and ends inside the page.
#include <gtest/gtest.h>

#include "reports/widgets/ItemSheet.h"
#include "reports/widgets/ReportTabPages.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/reports/widgets/GadgetFixture.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/SkinColumnHeader.h"

namespace ost {
namespace {

using test::GadgetRoot;
using ReportPages = test::ReportGadgetTest;

TEST_F(ReportPages, ItemSheetPagesHoldWholeItems) {
  test::TestScreen screen({.client = {300, 200}});
  CGSkItemSheet* sheet = nullptr;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    // 40 rows of 4 pixels: a print row of 20 at scale 5; items of 4 rows.
    sheet = new CGSkItemSheet(root, 1027, CG_STATE_ACTIVE, 0, 0, 100, 100, 1, 16, 40, 4);
    sheet->SetRowsPerItem(4);
    auto* area = new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
    new CGSkTLogSNums(area, 0, CG_STATE_ACTIVE, 0, 50, 1, 12, nullptr);
  });
  struct Page {
    int64_t printHeight;
    int pages, pageHeight;
  };
  // (1000 / 20 - 1) / 4 * 4 = 48 rows: one page; (300 / 20 - 1) / 4 * 4 = 12: four pages;
  // 90 holds 4 rows, less the title row too few for one item: none.
  for (const Page& p : {Page{1000, 1, 960}, Page{300, 4, 240}, Page{90, 0, 0}}) {
    sheet->SetPrintRect(CGRect64(0, 0, 500, p.printHeight));
    sheet->ScalePrintLayoutAll(5);
    EXPECT_EQ(sheet->GetPrintRowHeight(), 20);
    EXPECT_EQ(sheet->GetPagesDown(), p.pages) << p.printHeight;
    EXPECT_EQ(sheet->GetPageHeight(), p.pageHeight) << p.printHeight;
  }
}

TEST_F(ReportPages, TLogTitleBarThickensInTheLargeMode) {
  test::TestScreen screen({.client = {300, 120}});
  ApplyStyle(CGSkinStyleKind::light);
  CGSkTLogSNums* column = nullptr;
  CGPrimitive* header = nullptr;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    auto* sheet = new CGSkSheet(root, 0, CG_STATE_ACTIVE, 0, 0, 300, 120, 1, 16, 3, 16);
    auto* area = new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
    header = new CGSkSColumn(sheet, 0, CG_STATE_ACTIVE, 40);
    column = new CGSkTLogSNums(area, 0, CG_STATE_ACTIVE, 0, 100, 1, 12, u"TL01");
    column->SetBarColour(RGB(255, 0, 0));
  });
  auto barRows = [&] {
    RECT c, h;
    column->GetRectInRoot(&c);
    header->GetRectInRoot(&h);
    int rows = 0;
    for (int y = h.top; y < h.bottom; ++y)
      rows += (screen.Pixel((c.left + c.right) / 2, y) & 0xFFFFFF) == RGB(255, 0, 0);
    return rows;
  };
  // The bar's bottom row is its black edge, the rows above it are the bar's colour.
  auto* root = screen.Root();
  root->Redraw();
  screen.Pump();
  const int normal = barRows();
  CGFontSizeType::SetMode(1);
  root->Redraw();
  screen.Pump();
  const int large = barRows();
  CGFontSizeType::SetMode(0);
  EXPECT_EQ(large - normal, 3);
  EXPECT_GE(normal, 1);
}

// Three pages under one controller, the middle one an Ex page moved up by 10 per scale unit.
TEST_F(ReportPages, OnlyTheCurrentPagePrintsItsCaption) {
  test::TestScreen screen({.client = {400, 300}});
  CGSkPageController* tabs = nullptr;
  CGSkReportTabPage* pages[3] = {};
  CGSkReportTabPage* loose = nullptr;
  screen.Show<GadgetRoot>([&](GadgetRoot* root) {
    tabs = new CGSkPageController(root, 0, CG_STATE_ACTIVE, 0, 0, 400, 300, 0, 0, CG_INHERIT_COLOR, 0);
    pages[0] =
        new CGSkReportTabPage(tabs, 0, CG_STATE_ACTIVE, 0, 0, CG_INHERIT_COLOR, CG_BLACK, 14, CString(u"Hourly"));
    pages[1] = new CGSkReportTabPageEx(tabs, 0, CG_STATE_ACTIVE, 0, 0, CG_INHERIT_COLOR, CG_BLACK, 14,
                                       CString(u"Batch Info"), 10);
    pages[2] = new CGSkReportTabPage(tabs, 0, CG_STATE_ACTIVE, 0, 0, CG_INHERIT_COLOR, CG_BLACK, 14, CString(u"All"));
    for (auto* page : pages) new CGGroup(page, 0, CG_STATE_ACTIVE, 0, 0, 10, 10);
    loose = new CGSkReportTabPage(root, 0, CG_STATE_ACTIVE, 0, 0, CG_INHERIT_COLOR, CG_BLACK, 14, CString(u"Loose"));
  });
  tabs->SetValue(1);
  EXPECT_FALSE(pages[0]->IsCurrentPage());
  EXPECT_TRUE(pages[1]->IsCurrentPage());
  EXPECT_FALSE(pages[2]->IsCurrentPage());
  EXPECT_FALSE(loose->IsCurrentPage());

  // Scale 5, caption height 14: h' = 70; the plain page's content at 2h' + 40 = 180, the Ex
  // page's at 180 - 50 = 130; both end at the page's print bottom.
  CGSetPrintScale(5);
  for (auto* page : pages) {
    page->SetPrintRect(CGRect64(0, 0, 2000, 3000));
    page->ScalePrintLayout(5);
  }
  const auto* plain = CGCast<CGPrimitive>(pages[0]->GetFirstChild());
  const auto* ex = CGCast<CGPrimitive>(pages[1]->GetFirstChild());
  EXPECT_EQ(plain->PrintRect().top, 180);
  EXPECT_EQ(plain->PrintRect().bottom, 3000);
  EXPECT_EQ(ex->PrintRect().top, 130);
  EXPECT_EQ(ex->PrintRect().Height(), 3000 - 180);

  int inked[3] = {};
  for (int i = 0; i < 3; ++i) {
    test::Canvas canvas(600, 200);
    pages[i]->PrintDraw(&canvas.dc, nullptr);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 600; x += 2) inked[i] += (canvas.At(x, y) & 0xFFFFFF) == 0;
    }
  }
  CGSetPrintScale(1);
  EXPECT_EQ(inked[0], 0);
  EXPECT_GT(inked[1], 50);
  EXPECT_EQ(inked[2], 0);
}

}  // namespace
}  // namespace ost
