// Printing the report screens: the page geometry by layout and device model, the fitted and
// reduced scales, the print dialog's page-range check, an interactive job on our PDF printer and
// the runner's unattended job over several report items, judged by pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/params/ZezaDurarParam.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/screens/DemandReportRoot.h"
#include "reports/screens/ReportColumnBar.h"
#include "reports/screens/ReportRoot.h"
#include "reports/widgets/ColumnBarGraph.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/reports/screens/ReportScreensFixture.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/PageController.h"

namespace ost {
namespace {

using F = test::ReportFields;

// Only the exit status counts, as the output is discarded. It starts at -1, so a status that is
// never set reads as tools missing.
bool HasPdfTools() {
  int status = -1;
  test::RunCommand("command -v pdfinfo pdftotext >/dev/null 2>&1", &status);
  return status == 0;
}

// Gives -1 when the output has no "Pages:" line, as after a pdfinfo error. The 6 skips that label
// and atoi skips the blanks, so "Pages:   12" gives 12.
int PdfPages(const std::string& pdf) {
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The same number as first and last page picks out one page. The -layout option keeps text that
// shares a line on paper on one line, which the header check of the interactive job relies on.
std::string PdfPageText(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  return test::RunCommand("pdftotext -layout -f " + p + " -l " + p + " '" + pdf + "' - 2>&1");
}

// Pads to two digits for the date texts: 7 gives "07", 12 gives "12". Copying char by char into
// UTF-16 works because digits are ASCII.
std::u16string Digits2(int v) {
  const std::string s = (v < 10 ? "0" : "") + std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

TEST(ReportPrintGeometry, LayoutsModelsAndScales) {
  // 600 dpi, S = 5: the scaled body from 350 to W - 50, the inch body from 600 to W - 300.
  const int w = 4960, h = 7016;
  SRMVPageGeometry scaled = RMVPageGeometry(600, 600, w, h, RMVScaledOffset(5));
  EXPECT_EQ(scaled.body.left, 350);
  EXPECT_EQ(scaled.body.right, w - 50);
  EXPECT_EQ(scaled.header.top, 300);
  EXPECT_EQ(scaled.header.bottom, 450);
  EXPECT_EQ(scaled.body.top, 450);
  EXPECT_EQ(scaled.body.bottom, h - 300);
  // An offset widens the inch body on both sides: left is 600 - offset, right is w - 300 + offset.
  // Offset 20 gives 580 and w - 280 further down; the scaled body's 350 and w - 50 correspond to
  // 250.
  SRMVPageGeometry inch = RMVPageGeometry(600, 600, w, h, 0);
  EXPECT_EQ(inch.body.left, 600);
  EXPECT_EQ(inch.body.right, w - 300);
  struct Model {
    const char16_t* model;
    int offset, columns;
  } models[] = {{u"TQ20", 250, 6}, {u"TN", 250, 6}, {u"TV9", 250, 6}, {u"VQ", 250, 7}, {u"KT100", 20, 5},
                {u"T", 20, 5},     {u"tq20", 20, 5}};
  // The last two rows fix the limits of the match: a lone "T" and the lower-case "tq20" both get
  // the same margins as KT100.
  for (const Model& m : models) {
    SCOPED_TRACE(CString(m.model).GetLength());
    EXPECT_EQ(RMVModelMargins(m.model, 5).offset, m.offset);
    EXPECT_EQ(RMVModelMargins(m.model, 5).columns, m.columns);
  }
  EXPECT_EQ(RMVPageGeometry(600, 600, w, h, 20).body.left, 580);
  EXPECT_EQ(RMVPageGeometry(600, 600, w, h, 20).body.right, w - 280);
  // The horizontal display on a 3000-pixel body: w = 880, 880 x 5 > 3000, scale 3.
  EXPECT_EQ(RMVFitScale(3000, 6, 5), 3);
  // 880 x 5 is exactly 4400, so a body that just fits keeps the full scale. At 100 pixels not even
  // scale 1 fits, and the result still stops at 1.
  EXPECT_EQ(RMVFitScale(4400, 6, 5), 5);
  EXPECT_EQ(RMVFitScale(100, 6, 5), 1);
  // Demand and integration: reduced under 400 x S only with the horizontal display shown.
  EXPECT_EQ(RMVReducedScale(1999, 5, true), 4);
  // The limit is 400 x 5 = 2000 pixels: 1999 drops to 4, while 2000 itself keeps 5. A body of 100
  // pixels still gets 1, never 0.
  EXPECT_EQ(RMVReducedScale(1999, 5, false), 5);
  EXPECT_EQ(RMVReducedScale(2000, 5, true), 5);
  EXPECT_EQ(RMVReducedScale(100, 5, true), 1);
  // The unattended total stops at the 16-bit page maximum.
  const int pages[3] = {2, 3, 5}, many[3] = {0x8000, 0x8000, 7}, odd[2] = {-4, 1};
  // 2 + 3 + 5 is 10. Twice 0x8000 already passes 16 bits, so the total is held at 0xFFFE instead
  // of wrapping round. The negative count adds nothing, which leaves 1.
  EXPECT_EQ(RMVJobPageTotal(pages, 3), 10);
  EXPECT_EQ(RMVJobPageTotal(many, 3), 0xFFFE);
  EXPECT_EQ(RMVJobPageTotal(odd, 2), 1);
  EXPECT_EQ(RMVKindOfPageId(kRMVPageDailyCustom), kRMVKindDailyCustom);
  EXPECT_EQ(RMVKindOfPageId(kRMVPageAll), kRMVKindAll);
  EXPECT_EQ(RMVKindOfPageId(kRMVPageBatchInfo), -1);
}

TEST(ReportGraphStyle, TheStylesTextColourReachesLegendAndChartLines) {
  const COLORREF dark[1] = {0x02DDDDDD}, light[1] = {0x02333333};
  // The getters are called on the classes, not on objects, so the colour is shared state. Applying
  // a second colour shows that a later style replaces the earlier one.
  ApplyReportGraphStyleColor(dark);
  EXPECT_EQ(CGABGraphIntroductor::GetTextColor(), dark[0]);
  EXPECT_EQ(CGABGraphArea::GetLineColor(), dark[0]);
  ApplyReportGraphStyleColor(light);
  EXPECT_EQ(CGABGraphIntroductor::GetTextColor(), light[0]);
  EXPECT_EQ(CGABGraphArea::GetLineColor(), light[0]);
}

// Stands in for the host view: it counts the calls and answers 1, which PreparePrinting is
// expected to pass back.
class RecordingView : public IRootHostView {
 public:
  int DoPreparePrinting(CPrintInfo* info) override {
    ++calls;
    return 1;
  }
  int calls = 0;
};

class ReportPrint : public test::ReportScreensTest {
 protected:
  // The screen hosts the root, while the returned pointer is for the test to drive. It can be null
  // when the build fails, so callers assert it before use.
  CGRMVReportRoot* Show(const test::ReportTextBuilder& b) {
    EXPECT_TRUE(doc.LoadFile(Write(b, "r.tre")));
    CGRMVReportRoot* root = CreateRMVReportRoot(&doc, 0, CG_STATE_ACTIVE, nullptr, &view, 0);
    if (root) screen->Host(root);
    return root;
  }
  bool Printer(CDC& dc, const std::string& pdf) {
    return CreatePrinterDC(dc, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(pdf)));
  }
  // Hourly and Daily records, each block a status and one value row.
  static test::ReportTextBuilder TwoKinds(int hourly, int daily, std::u16string_view model = u"KT100") {
    test::ReportTextBuilder b = ReportHeader(u"Hourly+Daily", 2, model);
    // Hours wrap after 24 records, so 80 records repeat times within the one day. All lie in
    // March, which leaves the April date to the daily records alone.
    for (int i = 0; i < hourly; ++i)
      b.Block(u"Hourly", u"2024/03/05 " + Digits2(i % 24) + u":00:00", u"\t", {F{u"Inst", u"1", u"2"}});
    // Using 28 days a month keeps each date valid: record 0 is 2024/04/01, record 28 is 2024/05/01
    // and record 89 is 2024/07/06. From record 252 on the month would be 13.
    for (int i = 0; i < daily; ++i)
      b.Block(u"Daily", u"2024/" + Digits2(4 + i / 28) + u"/" + Digits2(1 + i % 28) + u" 00:00:00", u"\t",
              {F{u"Inst", u"3", u"4"}});
    return b;
  }

  RecordingView view;
  CGRMCReportDocument doc{nullptr, 0, nullptr};
  std::unique_ptr<test::TestScreen> screen = std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {800, 600}});
  void TearDown() override {
    // The screen goes first because its root was built on doc and view. The print scale is global
    // and must return to 1 for the tests that follow.
    screen.reset();
    CGSetPrintScale(1);
    test::ReportScreensTest::TearDown();
  }
};

TEST_F(ReportPrint, DialogKeepsSevenCharactersAndRefusesFromZero) {
  CGRMVReportRoot* root = Show(TwoKinds(1, 1));
  ASSERT_TRUE(root);
  CPrintInfo info;
  EXPECT_EQ(root->PreparePrinting(&info), 1);
  EXPECT_EQ(view.calls, 1);
  EXPECT_TRUE(info.m_dialogFlags & PD_ENABLEPRINTHOOK);
  EXPECT_EQ(info.m_dialogHook.pageBoxChars, 7);
  ASSERT_TRUE(info.m_dialogHook.onOk);
  SPrintDialogAnswer answer;
  answer.pageRange = true;
  // The hook returns true to refuse the answer. Text that is no number, and empty text, are
  // refused just like zero and negative numbers.
  for (const char16_t* from : {u"0", u"-3", u"abc", u""}) {
    answer.fromText = from;
    EXPECT_TRUE(info.m_dialogHook.onOk(answer)) << answer.fromText.GetLength();
  }
  answer.fromText = u"2";
  EXPECT_FALSE(info.m_dialogHook.onOk(answer));
  // With the page range off, the from text is not checked, so even "0" passes.
  answer.pageRange = false;
  answer.fromText = u"0";
  EXPECT_FALSE(info.m_dialogHook.onOk(answer));
}

TEST_F(ReportPrint, InteractiveJobPrintsTheShownSheetUnderItsHeader) {
  if (!HasPdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  CGRMVReportRoot* root = Show(TwoKinds(80, 2, u"TQ20"));
  ASSERT_TRUE(root);
  const std::string pdf = Path("interactive.pdf");
  CDC printer;
  ASSERT_TRUE(Printer(printer, pdf));
  CPrintInfo info;
  // Print comes before StartDoc: it settles the scale, the header band and the page count that the
  // loop below runs to.
  root->Print(&printer, &info);
  EXPECT_EQ(root->GetLastPrintScale(), 5);
  EXPECT_EQ(root->GetPageHeaderBand().left, 350);
  EXPECT_EQ(root->GetPageHeaderBand().right, printer.GetDeviceCaps(HORZRES) - 50);
  const uint32_t pages = info.GetMaxPage();
  ASSERT_GE(pages, 2u);
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  for (uint32_t p = 1; p <= pages; ++p) {
    // Pages count from 1, and the number must be set before PrintContents, which has no other
    // argument to tell it the page.
    info.m_nCurPage = p;
    printer.StartPage();
    root->PrintContents(&printer, &info);
    printer.EndPage();
  }
  ASSERT_GT(printer.EndDoc(), 0);
  EXPECT_EQ(PdfPages(pdf), static_cast<int>(pages));
  const std::string total = std::to_string(pages);
  const std::string first = PdfPageText(pdf, 1);
  EXPECT_NE(first.find("Report File[r.tre]"), std::string::npos) << first;
  EXPECT_NE(first.find("1/" + total), std::string::npos) << first;
  EXPECT_NE(first.find("Hourly"), std::string::npos) << first;
  EXPECT_NE(PdfPageText(pdf, 2).find("2/" + total), std::string::npos);
  // The title left, the page number right on the same line.
  const std::string line = first.substr(0, first.find('\n'));
  EXPECT_LT(line.find("Report File"), line.find("1/" + total)) << line;
}

TEST_F(ReportPrint, UnattendedJobNumbersThePagesOfTheWholeJob) {
  if (!HasPdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  CGRMVReportRoot* root = Show(TwoKinds(60, 90));
  ASSERT_TRUE(root);
  SZezaDurarParam settings(SAPTaskSetting{}, {});
  settings.SetReportItems(kRMVItemHourly | kRMVItemDaily | kRMVItemAll);
  const std::string pdf = Path("auto.pdf");
  CDC printer;
  ASSERT_TRUE(Printer(printer, pdf));
  CPrintInfo info;
  root->BeginZezaDurar(&printer, &info, settings);
  // The entries are indexed Hourly 0, Daily 1, All 2. Their page counts add up to the maximum that
  // BeginZezaDurar puts in info.
  ASSERT_EQ(root->GetAutoPrintCount(), 3);
  const int hourly = root->GetAutoPrintPageCount(0), daily = root->GetAutoPrintPageCount(1);
  const int all = root->GetAutoPrintPageCount(2);
  // At least two Daily pages are needed, or page hourly + 2 checked below would already belong to
  // the All entry.
  ASSERT_GE(daily, 2);
  EXPECT_GT(all, daily);
  const int total = hourly + daily + all;
  EXPECT_EQ(info.GetMaxPage(), static_cast<uint32_t>(total));
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  for (int p = 1; p <= total; ++p) {
    info.m_nCurPage = static_cast<uint32_t>(p);
    printer.StartPage();
    root->PrintAutoPage(&printer, &info, settings);
    printer.EndPage();
  }
  ASSERT_GT(printer.EndDoc(), 0);
  EXPECT_EQ(PdfPages(pdf), total);
  // The first page of the job, the first of the second entry and the last one show that numbering
  // runs on across entries: with 2 hourly pages, Daily would start at 3, not 1.
  for (int p : {1, hourly + 1, total}) {
    const std::string text = PdfPageText(pdf, p);
    EXPECT_NE(text.find(std::to_string(p) + "/" + std::to_string(total)), std::string::npos) << p << text;
  }
  // The Daily entry starts on its sheet's first page: the first daily record; its second page
  // goes on with later records.
  EXPECT_NE(PdfPageText(pdf, hourly + 1).find("2024/04/01"), std::string::npos);
  EXPECT_EQ(PdfPageText(pdf, hourly + 2).find("2024/04/01"), std::string::npos);
  // The job leaves the screen on the page of its last entry, All, at index 2 after Hourly and
  // Daily.
  EXPECT_EQ(root->GetPageController()->GetCurrentIndex(), 2);

  // Free on a file without Free records: nothing to print.
  settings.SetReportItems(kRMVItemFree);
  // The same info is used again, so the 0 below also shows that the previous job's page maximum is
  // replaced.
  root->BeginZezaDurar(&printer, &info, settings);
  EXPECT_EQ(root->GetAutoPrintCount(), 0);
  EXPECT_EQ(info.GetMaxPage(), 0u);
}

}  // namespace
}  // namespace ost
