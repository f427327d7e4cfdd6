// The report screen as a person sees it, each image reviewed once: the vertical display of a
// small report on the headless screen in the Light style, the horizontal display after a click
// on the first column's title cell, and the first printed page (pdftoppm at 60 dpi).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/screens/RMVSheets.h"
#include "reports/screens/ReportRoot.h"
#include "reports/widgets/ReportWidgetSkins.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/reports/screens/ReportScreensFixture.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/PageController.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using F = test::ReportFields;

class ReportGolden : public test::ReportScreensTest {
 protected:
  void SetUp() override {
    test::ReportScreensTest::SetUp();
    CGApplyLightSkin();
    ApplyReportWidgetSkins(CGSkinStyleKind::light);
  }
  void TearDown() override {
    ResetReportWidgetSkins();
    test::ReportScreensTest::TearDown();
  }
  // Compares a PNG with tests/reports/screens/golden/<name>.png (OST_WRITE_GOLDEN=1 writes it).
  void ExpectGolden(const std::string& png, const std::string& name) {
    const std::string golden = test::SourceDir() + "/tests/reports/screens/golden/" + name + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      ASSERT_EQ(std::system(("mkdir -p '" + test::SourceDir() + "/tests/reports/screens/golden' && cp '" + png +
                             "' '" + golden + "'")
                                .c_str()),
                0);
      return;
    }
    const long differing = test::DifferingPixels(golden, png, 10);
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 60) << name << ": " << differing << " pixels differ from the golden image";
  }
  static test::ReportTextBuilder SmallReport() {
    test::ReportTextBuilder b = ReportHeader(u"Hourly", 3);
    b.Block(u"Hourly", u"2024/03/05 01:00:00", u"Er\t\tOv,Bo", {F{u"Inst", u"1.5", u"22", u"-3"}, F{u"Sum", u"4", u"5", u"6"}})
        .Block(u"Hourly", u"2024/03/05 02:00:00", u"\t\t", {F{u"Inst", u"7", u"8", u"9"}, F{u"Sum", u"10", u"11", u"12"}})
        .Block(u"Hourly", u"2024/03/05 03:00:00", u"Pw\t\t", {F{u"Inst", u"13", u"14", u"15"}, F{u"Sum", u"16", u"17", u"18"}});
    return b;
  }
};

TEST_F(ReportGolden, BothDisplaysOnScreenAndThePrintedPage) {
  int status = -1;
  test::RunCommand("command -v pdftoppm pdftotext compare >/dev/null 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "pdftoppm, pdftotext and compare are not installed";
  CGRMCReportDocument doc(nullptr, 0, nullptr);
  ASSERT_TRUE(doc.LoadFile(Write(SmallReport(), "small.tre")));
  test::TestScreen screen({.client = {640, 400}});
  CGRMVReportRoot* root = CreateRMVReportRoot(&doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
  ASSERT_TRUE(root);
  screen.Host(root);
  screen.Pump();
  ASSERT_TRUE(screen.WritePng(Path("vertical.png")));
  ExpectGolden(Path("vertical.png"), "report_vertical");

  // A click on the first column's title cell shows the horizontal display.
  CGTabPage* page = root->GetPage(kRMVPageHourly);
  CGSheet* vertical = RMVPageSheet(page, kRMVVerticalSheetId);
  auto* header = CGCast<CGReportSColumn>(vertical->GetColumnTitleBar());
  ASSERT_NE(header, nullptr);
  CGRect64 cell;
  ASSERT_TRUE(header->GetSwitchCell(&cell));
  // The cell is in the sheet's coordinates.
  CGPoint64 origin;
  vertical->GetOriginInRoot(&origin);
  screen.Click(POINT{static_cast<int>(origin.x + (cell.left + cell.right) / 2),
                     static_cast<int>(origin.y + (cell.top + cell.bottom) / 2)});
  EXPECT_TRUE(RMVHorizontalShown(page));
  ASSERT_TRUE(screen.WritePng(Path("horizontal.png")));
  ExpectGolden(Path("horizontal.png"), "report_horizontal");

  // The horizontal display printed: a record group a page beside the first column.
  const std::string pdf = Path("small.pdf");
  EXPECT_EQ(screen.PrintToPdf(pdf), 3);
  // Under the record's title its status and kind columns print their own titles.
  const std::string text = test::RunCommand("pdftotext -layout -f 1 -l 1 '" + pdf + "' - 2>&1");
  const size_t record = text.find("2024/03/05 01:00:00");
  ASSERT_NE(record, std::string::npos) << text;
  const size_t titles = text.find('\n', record);
  for (const char* title : {"Status", "Inst", "Sum"}) EXPECT_NE(text.find(title, titles), std::string::npos) << title << text;
  test::RunCommand("pdftoppm -r 60 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + Path("printed") + "'");
  ExpectGolden(Path("printed.png"), "report_printed");
}

}  // namespace
}  // namespace ost
