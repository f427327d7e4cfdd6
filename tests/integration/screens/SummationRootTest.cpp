// The integration screen: tabs per group, the graph area's layout and reactions, and printing
// (page count, header, tables) on the PDF printer, judged by pdfinfo, pdftotext and pdftoppm.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "integration/screens/SummationRoot.h"
#include "integration/screens/SummationStyle.h"
#include "integration/screens/SummationYAxis.h"
#include "model/params/AppSettings.h"
#include "platform/Printers.h"
#include "platform/gdi/Printer.h"
#include "platform/TextCodec.h"
#include "tests/integration/screens/FakeSummationDoc.h"
#include "tests/integration/screens/GraphFixture.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/ScreenHost.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::FakeSummationDoc;

// Gives the document a data range wide enough to hold the periods of the tests that call it,
// including the week that runs from 2024 into 2025.
void SetRange(FakeSummationDoc& doc) {
  doc.firstDate[0] = 2020, doc.firstDate[1] = 1, doc.firstDate[2] = 1;
  doc.lastDate[0] = 2026, doc.lastDate[1] = 12, doc.lastDate[2] = 31;
}

// Rows 0.. of a period at a date with values (row + 1) x (channel + 1) x scale, and the totals.
void FillPeriod(FakeSummationDoc& doc, int period, int y, int m, int d, int group, int rows, double scale = 1.0,
                int skipRow = -2) {
  const int n = doc.GetGroupChannelCount(group);
  std::vector<double> totals(static_cast<size_t>(n), 0.0);
  for (int r = 0; r < rows; ++r) {
    // A skipped row is never set, so the document does not hold it, and it adds nothing to the
    // totals. The default of -2 matches no row, and it also keeps clear of -1, the row number used
    // for the totals.
    if (r == skipRow) continue;
    std::vector<double> values(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
      values[static_cast<size_t>(c)] = (r + 1) * (c + 1) * scale;
      totals[static_cast<size_t>(c)] += values[static_cast<size_t>(c)];
    }
    doc.SetRow(period, y, m, d, group, r, values);
  }
  // Row -1 holds the whole period's totals. With 24 rows at scale 1, channel 1 gets 1 + 2 + ... +
  // 24 = 300 and channel 2 gets 600.
  doc.SetRow(period, y, m, d, group, -1, totals);
}

// Font size and decimal point are global settings. Resetting them in TearDown rather than at the
// end of each test means a failed ASSERT cannot carry them into the next test.
class SummationScreenTest : public test::GraphTest {
 protected:
  void TearDown() override {
    CGFontSizeType::SetMode(0);
    SetDecimalPointType(0);
    test::GraphTest::TearDown();
  }
};

// Shows the screen on the document and lays it out, so callers can read rectangles at once. The
// root works on the caller's document, so the tests declare doc before screen: the screen is then
// destroyed first, while the document still exists.
CGSummationRoot* ShowRoot(test::TestScreen& screen, FakeSummationDoc& doc) {
  auto* root = screen.Show<CGSummationRoot>(static_cast<ISummationScreenDoc*>(&doc), 0, CG_STATE_ACTIVE,
                                            static_cast<HWND>(nullptr), static_cast<IRootHostView*>(nullptr), 1);
  root->LayoutAll();
  return root;
}

TEST_F(SummationScreenTest, OneTabPerGroupAndTheGraphFollowsTheTab) {
  FakeSummationDoc doc;
  doc.AddGroup(u"Boilers", u"kWh", 3);
  doc.AddGroup(u"Pumps", u"m3", 2);
  doc.AddGroup(u"Fans", u"", 1);
  doc.cursorColumn = 4;
  test::TestScreen screen({.client = {900, 500}});
  CGSummationRoot* root = ShowRoot(screen, doc);
  int shown = 0;
  // Tab pages can be asked for up to SUMMATION_MAX_TABS whatever the number of groups; the ones
  // without a group are hidden. So the test counts visible pages.
  for (int i = 0; i < SUMMATION_MAX_TABS; ++i) shown += CGHasState(root->GetTabPage(i), CG_STATE_VISIBLE) ? 1 : 0;
  EXPECT_EQ(shown, 3);
  CString title;
  root->GetTabPage(1)->GetText(&title);
  EXPECT_EQ(Utf16ToUtf8(title.c_str()), "Pumps");

  root->GetPageController()->SetValue(1);
  // The test calls the handler itself after setting the controller's value, in place of a click on
  // the tab.
  root->OnTabChanged();
  EXPECT_EQ(doc.currentGroup, 1);
  CGSummationGraph* graph = root->GetGraph();
  // The graph moves under the chosen tab's page, and its axis title changes to that group's unit.
  EXPECT_EQ(graph->GetParent(), root->GetTabPage(1));
  EXPECT_EQ(Utf16ToUtf8(graph->GetBarGraph(0)->GetLeftAxis()->GetTitle().c_str()), "m3");
  // Changing the tab must leave the selected column alone.
  EXPECT_EQ(doc.cursorColumn, 4);
}

TEST_F(SummationScreenTest, ComparisonSwitchesTheLegendPageAndTheLayout) {
  for (int large : {0, 1}) {
    CGFontSizeType::SetMode(large);
    FakeSummationDoc doc;
    doc.AddGroup(u"G", u"kWh", 2);
    doc.legendMode = SUMMATION_LEGEND_CURSOR;
    test::TestScreen screen({.client = {900, 500}});
    CGSummationRoot* root = ShowRoot(screen, doc);
    CGSummationGraph* graph = root->GetGraph();
    CGSummationToolBar* bar = graph->GetToolBar();
    bar->GetSplitToggle()->SetValue(1);
    bar->OnSplitChanged();
    EXPECT_EQ(doc.legendMode, SUMMATION_LEGEND_COMPARISON);
    // Starts at a value that is no page, so a selector that leaves it unset fails the check. Page
    // 2 is the comparison page.
    int page = -1;
    graph->GetLegendCursor()->GetSelector()->GetValue(&page);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(bar->GetHeight(), large ? 100 : 50);
    // The pane starts 3 pixels below the tool bar in normal size (50 + 3) and 6 below it in large
    // size (100 + 6).
    EXPECT_EQ(graph->GetPane(0)->Rect().top, large ? 106 : 53);
    EXPECT_TRUE(CGHasState(graph->GetPane(1), CG_STATE_VISIBLE));
    EXPECT_EQ(graph->GetPane(1)->Rect().top, graph->GetPane(0)->Rect().bottom);

    bar->GetSplitToggle()->SetValue(0);
    bar->OnSplitChanged();
    // Leaving the comparison brings back the legend mode that was set before it.
    EXPECT_EQ(doc.legendMode, SUMMATION_LEGEND_CURSOR);
    EXPECT_FALSE(CGHasState(graph->GetPane(1), CG_STATE_VISIBLE));
    // Without the comparison the pane starts at 53 in both font sizes, so in large size it moves
    // up from 106.
    EXPECT_EQ(graph->GetPane(0)->Rect().top, 53);
  }
}

TEST_F(SummationScreenTest, MonthlyComparisonSharesColumnsAndRanges) {
  FakeSummationDoc doc;
  doc.AddGroup(u"G", u"kWh", 2);
  SetRange(doc);
  FillPeriod(doc, SUMMATION_MONTHLY, 2023, 2, 1, 0, 28, 1.0);
  FillPeriod(doc, SUMMATION_MONTHLY, 2023, 3, 1, 0, 31, 10.0);
  doc.period = SUMMATION_MONTHLY;
  doc.date[0] = 2023, doc.date[1] = 2, doc.date[2] = 1;
  doc.compareDate[0] = 2023, doc.compareDate[1] = 3, doc.compareDate[2] = 1;
  doc.compare = true;
  test::TestScreen screen({.client = {900, 500}});
  CGSummationGraph* graph = ShowRoot(screen, doc)->GetGraph();
  // February 2023 has 28 days and March 31. Both panes share one set of columns, so the longer
  // month decides.
  EXPECT_EQ(graph->GetColumnCount(), 31);
  // The maxima cover both months, which gives the two panes the same scale. March has the larger
  // values: 31 x 2 x 10 = 620 for a single channel, and 310 + 620 = 930 for the stack of its last
  // day.
  const SSummationMaxima m = graph->GetMaxima();
  EXPECT_DOUBLE_EQ(m.trend, 31 * 2 * 10.0);        // the comparison month's largest value
  EXPECT_DOUBLE_EQ(m.stack, 31 * 10.0 + 31 * 20.0);  // its largest column stack
  doc.compare = false;
  // The flag is changed without a new layout, so the column count and the maxima have to be worked
  // out from the document at each call. February alone gives 28 x 2 = 56.
  EXPECT_EQ(graph->GetColumnCount(), 28);
  EXPECT_DOUBLE_EQ(graph->GetMaxima().trend, 28 * 2.0);
}

TEST_F(SummationScreenTest, NegativeValuesLeaveTheMaximaAtZero) {
  FakeSummationDoc doc;
  doc.AddGroup(u"G", u"kWh", 2);
  // Scale -1 makes the values run from -1 to -48 and the totals -300 and -600, so no maximum can
  // rise above its zero floor.
  FillPeriod(doc, SUMMATION_DAILY, 2024, 3, 1, 0, 24, -1.0);
  test::TestScreen screen({.client = {900, 500}});
  const SSummationMaxima m = ShowRoot(screen, doc)->GetGraph()->GetMaxima();
  EXPECT_EQ(m.stack, 0.0);
  EXPECT_EQ(m.total, 0.0);
  EXPECT_EQ(m.trend, 0.0);
}

TEST_F(SummationScreenTest, WholePeriodBarBecomesColumnZeroOnTheTrendGraph) {
  FakeSummationDoc doc;
  doc.AddGroup(u"G", u"kWh", 2);
  test::TestScreen screen({.client = {900, 500}});
  CGSummationGraph* graph = ShowRoot(screen, doc)->GetGraph();
  // Column -1 is the bar for the whole period. The trend graph has no such column, so switching to
  // it must move the cursor to column 0, both in the graph and in the document.
  graph->SelectColumn(-1);
  EXPECT_EQ(doc.cursorColumn, -1);
  graph->GetToolBar()->GetGraphKindBox()->SetValue(1);
  graph->GetToolBar()->OnGraphKindChanged();
  EXPECT_EQ(doc.graphKind, SUMMATION_TREND_GRAPH);
  EXPECT_EQ(graph->GetTrendGraph(0)->GetCursorColumn(), 0);
  EXPECT_EQ(doc.cursorColumn, 0);
}

// ---- Printing

std::string Pdftotext(const std::string& pdf) { return test::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1"); }

// Reads the number after "Pages:", six characters long; atoi skips the blanks that follow. Without
// that entry, as when pdfinfo reports an error, the result is -1, which matches no expected page
// count.
int PdfPages(const std::string& pdf) {
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Prints the root to a PDF at the given path and passes on CGPrintRoot's result, which the tests
// compare with the page count. -1 means that the printer context could not be created.
int PrintTo(CGSummationRoot* root, const std::string& path, int16_t paper, int16_t orientation) {
  CDC printer;
  DEVMODEW mode;
  mode.dmPaperSize = paper;
  mode.dmOrientation = orientation;
  if (!CreatePrinterDC(printer, kPdfPrinterName, mode, CString(Utf8ToUtf16(path)))) return -1;
  return CGPrintRoot(root, &printer, u"Integration");
}

TEST_F(SummationScreenTest, DailySevenChannelsOnA4PrintThreePagesAndComparisonPagesAfter) {
  test::TempFolder dir("summation_print");
  FakeSummationDoc doc;
  doc.AddGroup(u"Group 01", u"kWh", 7);
  FillPeriod(doc, SUMMATION_DAILY, 2024, 3, 1, 0, 24);
  FillPeriod(doc, SUMMATION_DAILY, 2024, 3, 2, 0, 24, 2.0);
  test::TestScreen screen({.client = {900, 500}});
  CGSummationRoot* root = ShowRoot(screen, doc);
  const std::string pdf = dir.path() + "/daily.pdf";
  ASSERT_EQ(PrintTo(root, pdf, 9, DMORIENT_PORTRAIT), 3);
  EXPECT_EQ(PdfPages(pdf), 3);
  const std::string text = Pdftotext(pdf);
  // The texts span the document: the header fields, the first and last page numbers, the last
  // hour's row and the last channels. 168.00 is the largest value, hour 24 of channel 7: 24 x 7.
  for (const char* expected : {"Serial No.:", "S0001", "Print Group:", "Group 01", "Print Range:",
                               "2024/03/01 00:00 - 23:00", "Daily", "1/3", "3/3", "2024/03/01 23:00", "CH6", "CH7",
                               "[kWh]", "168.00"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }

  doc.compare = true;
  doc.compareDate[2] = 2;
  const std::string compared = dir.path() + "/compared.pdf";
  // The comparison date adds two pages to the three of the selected date.
  ASSERT_EQ(PrintTo(root, compared, 9, DMORIENT_PORTRAIT), 5);
  const std::string text2 = Pdftotext(compared);
  EXPECT_NE(text2.find("2024/03/01 00:00 - 23:00, 2024/03/02 00:00 - 23:00"), std::string::npos);
  // The comparison date's tables come last: its largest value (24 x 7 x 2) on page 5.
  const std::string page5 = test::RunCommand("pdftotext -f 5 -l 5 -layout '" + compared + "' - 2>&1");
  EXPECT_NE(page5.find("2024/03/02 23:00"), std::string::npos);
  EXPECT_NE(page5.find("336.00"), std::string::npos);
}

// On paper the legend's rows start below its title band: in every legend mode the first swatch
// and the first channel name lie in the first row under the band, the title inside the band
// (judged by pdftoppm, pdftotext and Python).
TEST_F(SummationScreenTest, ThePrintedLegendsRowsStartBelowItsTitleBand) {
  test::TempFolder dir("summation_legend_print");
  const std::string script = dir.path() + "/rows.py";
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // Arguments: the PDF, the legend's rectangle in 600-dpi page pixels and the title. Prints, in
  // 600-dpi pixels below the legend's top: the first pixel row of a swatch colour (the page
  // rendered at 100 dpi), the bottom of the title and the top of the first channel name.
  std::fputs(
      "import re, subprocess, sys\n"
      "l, t, r, b = (int(v) for v in sys.argv[2:6])\n"
      "ppm = subprocess.run(['pdftoppm', '-r', '100', '-f', '1', '-l', '1', sys.argv[1]], capture_output=True).stdout\n"
      "parts = ppm.split(maxsplit=4)\n"
      "w, data = int(parts[1]), parts[4]\n"
      "def px(x, y): return data[3 * (w * y + x): 3 * (w * y + x) + 3]\n"
      "rows = [y for y in range(t // 6, b // 6) if any(max(px(x, y)) - min(px(x, y)) > 60 for x in range(l // 6 + 1, r // 6 - 1))]\n"
      "xml = subprocess.run(['pdftotext', '-bbox', '-f', '1', '-l', '1', sys.argv[1], '-'], capture_output=True, text=True).stdout\n"
      "words = [(float(m[0]) * 600 / 72, float(m[1]) * 600 / 72, float(m[2]) * 600 / 72, float(m[3]) * 600 / 72, m[4])\n"
      "         for m in re.findall(r'xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<', xml)]\n"
      "inside = [wd for wd in words if l <= wd[0] and wd[2] <= r]\n"
      "title = max((wd[3] for wd in inside if wd[4] == sys.argv[6]), default=-1)\n"
      "name = min((wd[1] for wd in inside if re.fullmatch('CH[0-9]+', wd[4])), default=-1)\n"
      "print(rows[0] * 6 - t if rows else -1, int(title - t), int(name - t))\n",
      f);
  std::fclose(f);
  for (const int mode : {SUMMATION_LEGEND_NAMES, SUMMATION_LEGEND_CURSOR, SUMMATION_LEGEND_COMPARISON}) {
    SCOPED_TRACE(mode);
    FakeSummationDoc doc;
    doc.AddGroup(u"Group 01", u"kWh", 3);
    FillPeriod(doc, SUMMATION_DAILY, 2024, 3, 1, 0, 24);
    FillPeriod(doc, SUMMATION_DAILY, 2024, 3, 2, 0, 24, 2.0);
    doc.legendMode = mode;
    // The comparison flag has to agree with the legend mode. The second date is filled and both
    // cursors are set in each mode, so the legend has values to print whichever page is shown.
    doc.compare = mode == SUMMATION_LEGEND_COMPARISON;
    doc.compareDate[2] = 2;
    doc.cursorColumn = 6;
    doc.compareCursorColumn = 6;
    test::TestScreen screen({.client = {900, 500}});
    CGSummationRoot* root = ShowRoot(screen, doc);
    // The cursor columns were set directly on the document, so the read-out is refreshed and then
    // laid out before printing.
    root->GetGraph()->RefreshLegendCursor();
    root->LayoutAll();
    const std::string pdf = dir.path() + "/legend" + std::to_string(mode) + ".pdf";
    ASSERT_GT(PrintTo(root, pdf, 9, DMORIENT_PORTRAIT), 0);
    CGRect64 legend;
    // Read after the print run, so that the rectangle is the one laid out for this page, in the
    // 600-dpi pixels the script expects.
    root->GetGraph()->GetLegendGroup()->GetPrintRectInRoot(&legend);
    // The script compares single words, as pdftotext -bbox lists them, so the title "Cursor Value"
    // is recognised by its second word.
    const char* title = mode == SUMMATION_LEGEND_NAMES ? "Legend" : "Value";
    std::istringstream out(test::RunCommand("/usr/bin/python3 '" + script + "' '" + pdf + "' " +
                                            std::to_string(legend.left) + " " + std::to_string(legend.top) + " " +
                                            std::to_string(legend.right) + " " + std::to_string(legend.bottom) +
                                            " " + title));
    // At 600 dpi the print scale is 5: the title band is 100 pixels, a row 80; the comparison
    // mode's column headings take the first row.
    const int band = 100, row = 80;
    // Rows start at 100 in the names and cursor modes. In comparison mode the headings take 100 to
    // 180, so the first channel's row starts at 180.
    const int first = band + (mode == SUMMATION_LEGEND_COMPARISON ? row : 0);
    // If the script prints nothing, these stay at -1 and the checks below fail. The script also
    // gives -1 or a negative number for an item it cannot find. It recognises a swatch by a
    // difference of more than 60 between a pixel's colour channels, so grey lines and black text
    // do not count.
    int swatchTop = -1, titleBottom = -1, nameTop = -1;
    out >> swatchTop >> titleBottom >> nameTop;
    EXPECT_GE(swatchTop, first);
    // The page is searched at 100 dpi, so the swatch's position is known in steps of 6 page
    // pixels. The allowance of 20 covers that step and a small inset of the swatch within its row.
    EXPECT_LE(swatchTop, first + 20);
    EXPECT_GT(titleBottom, 0);
    EXPECT_LE(titleBottom, band);
    EXPECT_GE(nameTop, first);
    EXPECT_LE(nameTop, first + row);
  }
}

TEST_F(SummationScreenTest, WeeklyRangeAcrossTheYearWithWeekdaysAndCommaValues) {
  SetDecimalPointType(1);
  test::TempFolder dir("summation_weekly");
  FakeSummationDoc doc;
  doc.AddGroup(u"G", u"", 2);
  doc.period = SUMMATION_WEEKLY;
  doc.date[0] = 2024, doc.date[1] = 12, doc.date[2] = 29;
  SetRange(doc);
  // Seven days from Sunday 29 December, with row 3, Wednesday 1 January, left out. Scale 12.5
  // gives the first day 12,50 and 25,00.
  FillPeriod(doc, SUMMATION_WEEKLY, 2024, 12, 29, 0, 7, 12.5, 3);
  test::TestScreen screen({.client = {900, 500}});
  CGSummationRoot* root = ShowRoot(screen, doc);
  EXPECT_EQ(Utf16ToUtf8(root->FormatPeriodRange(2024, 12, 29).c_str()), "2024/12/29 - 2025/01/04");
  const std::string pdf = dir.path() + "/weekly.pdf";
  ASSERT_EQ(PrintTo(root, pdf, 9, DMORIENT_PORTRAIT), 2);
  const std::string text = Pdftotext(pdf);
  for (const char* expected : {"2024/12/29 - 2025/01/04", "Weekly", "2024/12/29 (SUN)", "2024/12/30 (MON)",
                               "2024/12/31 (TUE)", "2025/01/01 (WED)", "2025/01/02 (THU)", "2025/01/03 (FRI)",
                               "2025/01/04 (SAT)", "12,50", "25,00"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(text.find("[]"), std::string::npos);  // no unit: no brackets
  // No value may be written with a point while the comma is set.
  EXPECT_EQ(text.find("12.50"), std::string::npos);
  // Row 3 is not held: its cells are blank, not zeros.
  const size_t wed = text.find("2025/01/01 (WED)");
  ASSERT_NE(wed, std::string::npos);
  // Cuts out Wednesday's line alone. The date and the weekday contain no comma, so a comma in it
  // could come only from a printed value such as 0,00.
  const std::string wedLine = text.substr(wed, text.find('\n', wed) - wed);
  EXPECT_EQ(wedLine.find(','), std::string::npos) << wedLine;
  const size_t tue = text.find("2024/12/31 (TUE)");
  // Tuesday is row 2, so its first channel prints 3 x 1 x 12.5 = 37,50. This shows that the blank
  // row next to it is not simply a table without values.
  EXPECT_NE(text.substr(tue, text.find('\n', tue) - tue).find("37,50"), std::string::npos);
}

TEST_F(SummationScreenTest, A5LandscapeMonthKeepsInsideTheMargins) {
  test::TempFolder dir("summation_a5");
  FakeSummationDoc doc;
  doc.AddGroup(u"G", u"kWh", 7);
  doc.period = SUMMATION_MONTHLY;
  doc.date[0] = 2024, doc.date[1] = 1, doc.date[2] = 1;
  SetRange(doc);
  FillPeriod(doc, SUMMATION_MONTHLY, 2024, 1, 1, 0, 31);
  test::TestScreen screen({.client = {900, 500}});
  CGSummationRoot* root = ShowRoot(screen, doc);
  const std::string pdf = dir.path() + "/a5.pdf";
  // With A5 on its side few rows fit on a page, so the 31 days of seven channels spread over five
  // pages and test the bottom margin on each.
  ASSERT_EQ(PrintTo(root, pdf, 11 /* DMPAPER_A5 */, DMORIENT_LANDSCAPE), 5);
  EXPECT_EQ(PdfPages(pdf), 5);
  // At 60 dpi the half-inch bottom margin is the last 30 pixel rows: no ink there on any page.
  const std::string prefix = dir.path() + "/a5page";
  // Writes one grey image per page, named after the prefix, which the script collects with glob.
  test::RunCommand("pdftoppm -r 60 -gray '" + pdf + "' '" + prefix + "' 2>&1");
  const std::string script = dir.path() + "/ink.py";
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // The script goes through fprintf so that the prefix can replace %s; a literal percent sign
  // added to it would have to be doubled. It counts pixels darker than 128 in the last 29 rows,
  // one fewer than the margin's 30, so that rounding at the margin's edge does not count as ink.
  std::fprintf(f,
               "import glob, sys\n"
               "for name in sorted(glob.glob('%s*.pgm')):\n"
               "    data = open(name, 'rb').read()\n"
               "    parts = data.split(b'\\n', 3)\n"
               "    w, h = map(int, parts[1].split())\n"
               "    pix = parts[3]\n"
               "    ink = sum(1 for y in range(h - 29, h) for x in range(w) if pix[y * w + x] < 128)\n"
               "    print(name, w, h, ink)\n",
               prefix.c_str());
  std::fclose(f);
  const std::string out = test::RunCommand("/usr/bin/python3 '" + script + "' 2>&1");
  int lines = 0;
  std::istringstream in(out);
  std::string name;
  int w = 0, h = 0;
  long ink = 0;
  // Takes one line of four fields per page and stops at the first that does not parse. If the
  // script fails, its error text ends the loop early, and the line count below then differs from 5
  // and shows the output.
  while (in >> name >> w >> h >> ink) {
    ++lines;
    // A page wider than high shows that the landscape setting reached the printer.
    EXPECT_GT(w, h) << name;
    EXPECT_EQ(ink, 0) << name;
  }
  EXPECT_EQ(lines, 5) << out;
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The whole screen by legend mode, font size and GUI style, against golden images reviewed once.
TEST_F(SummationScreenTest, ScreenGoldens) {
  test::TempFolder dir("summation_screen_goldens");
  struct Case {
    const char* name;
    int legendMode;
    bool compare;
    int large;
    CGSkinStyleKind style;
    int graphKind;
  };
  for (const Case& c : {Case{"screen_legend_light", SUMMATION_LEGEND_NAMES, false, 0, CGSkinStyleKind::light, 0},
                        Case{"screen_cursor_dark", SUMMATION_LEGEND_CURSOR, false, 0, CGSkinStyleKind::dark, 1},
                        Case{"screen_comparison_light", SUMMATION_LEGEND_COMPARISON, true, 0, CGSkinStyleKind::light, 0},
                        Case{"screen_comparison_large_dark", SUMMATION_LEGEND_COMPARISON, true, 1, CGSkinStyleKind::dark,
                             0}}) {
    // Font size and both styles are global and are set before the screen is built, so that the
    // controls are created with them.
    CGFontSizeType::SetMode(c.large);
    CGApplySkinStyle(c.style);
    ApplySummationStyle(GetSummationStyle(c.style));
    FakeSummationDoc doc;
    doc.AddGroup(u"Boilers", u"kWh", 3);
    doc.AddGroup(u"Pumps", u"m3", 2);
    FillPeriod(doc, SUMMATION_DAILY, 2024, 3, 1, 0, 24);
    // The comparison date gets half the values, so its bars and read-out differ from the selected
    // date's, with 36 as the largest value against 72.
    FillPeriod(doc, SUMMATION_DAILY, 2024, 3, 2, 0, 24, 0.5);
    doc.compareDate[2] = 2;
    doc.firstDate[1] = 3;  // the data starts on the selected date, as a loaded document's does
    doc.legendMode = c.legendMode;
    doc.compare = c.compare;
    doc.graphKind = c.graphKind;
    doc.cursorColumn = 6;
    doc.compareCursorColumn = 6;
    // The large font needs a larger window; both sizes fit the 1800 x 1000 test screen.
    const int w = c.large ? 1600 : 1000, h = c.large ? 900 : 520;
    test::TestScreen screen({.client = {w, h}, .screen = {1800, 1000}});
    CGSummationRoot* root = ShowRoot(screen, doc);
    // The order matters: the font sizes and the legend's texts change what the layout measures,
    // and the layout has to be finished before the redraw. Pump then lets the painting happen
    // before the picture is saved.
    root->ApplyFontSizes();
    root->GetGraph()->RefreshLegendCursor();
    root->LayoutAll();
    root->Redraw();
    screen.Pump();
    const std::string png = dir.path() + "/" + c.name + ".png";
    ASSERT_TRUE(screen.WritePng(png));
    test::ExpectGolden(png, c.name, 200);
  }
  // The fixture's TearDown above resets the font size and the decimal point but not the style, so
  // the light style is put back here for later tests.
  CGApplySkinStyle(CGSkinStyleKind::light);
  ApplySummationStyle(GetSummationStyle(CGSkinStyleKind::light));
}

}  // namespace
}  // namespace ost

#include "tests/model/document/AllocationFault.h"

namespace ost {
namespace {

// Memory running out anywhere in the build leaves no screen: Create answers null.
TEST_F(SummationScreenTest, CreateAnswersNullWhenMemoryRunsOut) {
  FakeSummationDoc doc;
  doc.AddGroup(u"G", u"kWh", 3);
  int64_t total = 0;
  // Counted on the second build: the first one also fills the program's font and bitmap caches.
  for (int pass = 0; pass < 2; ++pass) {
    // An AllocationFault made with 0 lets all allocations through and just counts them. The count
    // is read before the ASSERT and the delete, so it covers the build alone.
    test::AllocationFault count(0);
    CGSummationRoot* root = CGSummationRoot::Create(nullptr, &doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 1);
    total = count.Count();
    ASSERT_NE(root, nullptr);
    delete root;
  }
  // More than ten allocations keep the five failing points below apart and within the build. With
  // 11 they would be 1, 2, 3, 5 and 10.
  ASSERT_GT(total, 10);
  // Tries the first two allocations, two in the middle and one near the end, so the cleanup is
  // tested both with almost nothing built and with nearly the whole screen built.
  for (int64_t failAt : {int64_t{1}, int64_t{2}, total / 3, total / 2, total - 1}) {
    CGSummationRoot* root = nullptr;
    bool failed = false;
    {
      // The fault lives in its own block, so it has ended before the EXPECT lines, whose own
      // allocations must not fail. Failed() is therefore read inside the block.
      test::AllocationFault fault(failAt);
      root = CGSummationRoot::Create(nullptr, &doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 1);
      failed = fault.Failed();
    }
    // Shows that the fault really struck during the build; without it a null result could have
    // another cause.
    EXPECT_TRUE(failed) << failAt;
    EXPECT_EQ(root, nullptr) << failAt;
    // Does nothing for the expected null, and frees the screen if the build succeeded after all.
    delete root;
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Counts the calls of the language hook. The hook's lambda captures nothing, so the counter has to
// live outside the test.
int g_languageApplied = 0;

// Font size Normal (326) and Large (327): the screen shows its input fields again and runs the
// shell's switch to the UI language, which re-applies the font sizes and the layout.
TEST_F(SummationScreenTest, AFontSizeSwitchReappliesTheUiLanguage) {
  test::FakeSummationDoc doc;
  doc.AddGroup(u"Boilers", u"kWh", 3);
  test::TestScreen screen({.client = {900, 500}});
  CGSummationRoot* root = ShowRoot(screen, doc);
  // Reset after the screen is shown, so that only the notifications below are counted.
  g_languageApplied = 0;
  CGSummationRoot::SetUiLanguageHook([] { ++g_languageApplied; });
  root->OnNotify(327, nullptr);
  root->OnNotify(326, nullptr);
  // The hook is static and would outlast this test, so it is cleared. The notification after that
  // checks that a switch without a hook is harmless: three are sent, but the count stays at 2.
  CGSummationRoot::SetUiLanguageHook(nullptr);
  root->OnNotify(327, nullptr);
  EXPECT_EQ(g_languageApplied, 2);
}

}  // namespace
}  // namespace ost
