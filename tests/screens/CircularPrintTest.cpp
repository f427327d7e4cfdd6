// The circular root printed to PDF files, judged by the PDF tools: a page per revolution of the
// print range (pdfinfo), pages rendered by pdftoppm against reviewed golden images (a page with
// its curve, a page past the data with empty rings), and a file whose sampling interval is 0.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "graph/circular/NgCircleGraph.h"
#include "graph/engine/NgLegendIF.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "model/params/ZezaDurarParam.h"
#include "screens/CircularRoot.h"
#include "tests/screens/ScreensFixtures.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/LoadedDoc.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/PageController.h"
#include "ui/skin/Containers.h"

namespace ost {
namespace {

// Judged by the shell's exit status alone; the names it prints go to /dev/null.
bool HasTools() {
  int status = 0;
  test::RunCommand("command -v pdfinfo pdftoppm compare >/dev/null 2>&1", &status);
  return status == 0;
}

// gtest builds a new fixture for each test, so each one has its own root master and its own folder
// for PDFs and rendered pages. The roots are not kept here: a test deletes the one it creates,
// while the document it was made on is still alive.
class CircularPdf : public test::SkinTest {
 protected:
  // A page can match its golden image only if its text is drawn with the same fonts, so the pinned
  // fonts are a hard condition: when they cannot be had, the fatal failure ends SetUp and gtest
  // does not run the test body.
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    test::SkinTest::SetUp();
    CGSetBaseFontSizeForLocale(0x0409);
    CGSetDefaultFontFace(u"Arial");
    master.CreateManagers();
    InstallCircularRootPorts();
  }
  // Prints every page of the job to a PDF and answers the page count.
  static uint32_t PrintAll(CGCircularRoot& root, const std::string& pdf) {
    // Both early returns answer 0, a count no test accepts, so a printer that cannot be created or
    // a document that does not start shows up as a wrong page count.
    CDC printer;
    if (!CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(pdf)))) return 0;
    CPrintInfo info;
    // Print has to come before the page loop: it sets up the job and leaves the number of pages in
    // info, which is read just below.
    root.Print(&printer, &info);
    const uint32_t pages = info.GetMaxPage();
    DOCINFOW docInfo;
    if (printer.StartDoc(docInfo) <= 0) return 0;
    for (uint32_t p = 1; p <= pages; ++p) {
      // Pages count from 1, and PrintContents learns which one to draw from this field alone.
      info.m_nCurPage = p;
      printer.StartPage();
      root.PrintContents(&printer, &info);
      printer.EndPage();
    }
    printer.EndDoc();
    root.EndPrint();
    // The print scale is set through a free function and belongs to neither the root nor the
    // printer, so it is put back to 1 here and in each test that runs a job by itself.
    CGSetPrintScale(1);
    return pages;
  }
  // Answers the "Pages:" line of pdfinfo without its line end, with the tool's own padding, as in
  // "Pages:           5". If there is no such line the whole output comes back, error text
  // included, so a failed comparison shows what the tool said.
  static std::string Pages(const std::string& pdf) {
    const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? info : info.substr(at, info.find('\n', at) - at);
  }
  void ExpectPageGolden(const std::string& pdf, int page, const std::string& name) {
    const std::string png = dir.path() + "/" + name;
    // The same number for -f and -l renders one page, and -singlefile keeps pdftoppm from adding a
    // page number to the name, so the image is exactly the given name plus ".png".
    test::RunCommand("pdftoppm -r 60 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                     " -png -singlefile '" + pdf + "' '" + png + "'");
    const std::string golden = test::SourceDir() + "/tests/screens/golden/" + name + ".png";
    // With this variable set, the rendered page replaces the golden image in the source tree and
    // nothing is compared.
    if (std::getenv("OST_WRITE_GOLDEN")) {
      ASSERT_EQ(std::system(("cp '" + png + ".png' '" + golden + "'").c_str()), 0);
      return;
    }
    const long differing = test::DifferingPixels(golden, png + ".png", 10);
    // A negative count means the images could not be compared. It is ruled out first, since it
    // would also satisfy the limit of 60 below.
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 60) << name << ": " << differing << " pixels differ from the golden image";
  }
  CGRootMaster master;
  test::TempFolder dir{"circular_pdf"};
};

// The data has 10800 samples, three hours at one a second, while the print range is five hours.
// Pages 1 to 3 therefore have a curve and pages 4 and 5 lie past the last sample.
TEST_F(CircularPdf, APageARevolutionAndPagesPastTheDataPrintEmptyRings) {
  ASSERT_TRUE(HasTools());
  test::LoadedDataDoc d(0x11, 3 * 3600);
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = CreateCircularRoot(&d.doc, 0, 3, nullptr, nullptr, 0);
  ASSERT_NE(root, nullptr);
  root->OnSize(0, 900, 600);
  SPrintParam& print = d.doc.GetPrintParamRecord();
  print.SetPrintRange(2);
  print.SetCircularInterval(40);  // no usable row: one hour a page
  const SPreciseTime t0 = d.doc.GetStartTime();
  // 5 * 3600 s at 3600 s a revolution makes the 5 pages expected below.
  d.doc.SetPrintRangeTimes(t0, PreciseTimeAddSeconds(t0, 5 * 3600.0));
  const std::string pdf = dir.path() + "/circular.pdf";
  ASSERT_EQ(PrintAll(*root, pdf), 5u);
  EXPECT_EQ(Pages(pdf), "Pages:           5");
  EXPECT_EQ(root->GetWaveform()->GetRevolutionSeconds(), 3600) << "the round scale is back after the job";
  // The chart ends at the page's printable edge, its legend whole inside it, and the caption
  // names the page's revolution.
  CGNgCircleGraph* chart = root->GetWaveform()->GetChart();
  // The legend comes back as an interface type; its print rectangle is read through CGPrimitive,
  // hence the cast.
  auto* legend = dynamic_cast<CGPrimitive*>(chart->GetLegendList());
  ASSERT_NE(legend, nullptr);
  CGRect64 page, onPage;
  root->GetPrintRectInRoot(&page);
  legend->GetPrintRectInRoot(&onPage);
  // An empty rectangle could pass the edge check that follows, so the legend must first have a
  // width.
  EXPECT_GT(onPage.Width(), 0);
  EXPECT_LE(onPage.right, page.right) << "the legend runs past the page's printable edge";
  chart->GetPrintRectInRoot(&onPage);
  EXPECT_LE(onPage.right, page.right);
  EXPECT_NE(test::RunCommand("pdftotext -f 2 -l 2 '" + pdf + "' - 2>&1").find("1hour/rev."), std::string::npos);
  ExpectPageGolden(pdf, 2, "circular_page_2");
  // Page 5 begins at 4 * 3600 = 14400 s, after the last sample, number 10799, so its rings are
  // empty.
  ExpectPageGolden(pdf, 5, "circular_page_past_data");
  delete root;
}

TEST_F(CircularPdf, AFileWithASamplingIntervalOfZeroPrints) {
  ASSERT_TRUE(HasTools());
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  shape.dataCount = 500;
  // With 0 ms between samples, a time span cannot be divided into a number of samples. The test
  // fixes no page count for this file: it asks for at least one page and a PDF that pdfinfo can
  // read.
  shape.intervalMs = 0;
  shape.family = 0x11;
  shape.firstSeconds = test::kDocStart;
  shape.storageTypes.assign(2, 2);
  test::ScriptDataFile(reader, shape);
  reader.zone = _SFATimeZone{};
  reader.zoneResult = kFaOk;
  test::LoadedDataDoc::Opener opener(reader);
  SetReaderOpener(&opener);
  CGDataDoc doc;
  doc.NewDocument();
  const bool loaded = doc.LoadDocument(u"/data/zero.nkt") == 1;
  // The opener is a local object, so it is taken out before the load is asserted; a failed load
  // would otherwise leave the test with the pointer still installed.
  SetReaderOpener(nullptr);
  ASSERT_TRUE(loaded);
  CGCircularRoot* root = CreateCircularRoot(&doc, 0, 3, nullptr, nullptr, 0);
  ASSERT_NE(root, nullptr);
  root->OnSize(0, 900, 600);
  const std::string pdf = dir.path() + "/zero.pdf";
  EXPECT_GE(PrintAll(*root, pdf), 1u);
  EXPECT_NE(Pages(pdf).find("Pages:"), std::string::npos);
  delete root;
}

// The pages' revolutions on the chart without a printer: page 3 of a group at 1 s and 3600 s
// starts at t0 + 7200 s with its curve a sample earlier; the second group's first page draws from
// its own first sample.
TEST_F(CircularPdf, EachPageGivesTheChartItsRevolutionAndTheDrawnPart) {
  // 100000 samples at one a second reach past the 25 hours printed (90000 s), so each of the 25
  // pages has data.
  test::LoadedDataDoc d(0x11, 100000);
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = CreateCircularRoot(&d.doc, 0, 3, nullptr, nullptr, 0);
  ASSERT_NE(root, nullptr);
  SPrintParam& print = d.doc.GetPrintParamRecord();
  print.SetPrintRange(2);
  print.SetCircularInterval(16);
  const SPreciseTime t0 = d.doc.GetStartTime();
  d.doc.SetPrintRangeTimes(t0, PreciseTimeAddSeconds(t0, 25 * 3600.0));
  CPrintInfo info;
  // The job runs without a printer: only the page count and the ranges given to the axis are
  // looked at.
  root->Print(nullptr, &info);
  EXPECT_EQ(info.GetMaxPage(), 25u);
  CGNgCircleTrendAxis* axis = root->GetWaveform()->GetChart()->GetNgTimeAxis();
  int64_t first = 0, last = 0;
  info.m_nCurPage = 3;
  root->PrintContents(nullptr, &info);
  axis->GetWindow(first, last);
  // Page 3 starts at (3 - 1) * 3600 = 7200, and the window's end is inclusive: 7200 + 3600 - 1 =
  // 10799.
  EXPECT_EQ(first, 7200);
  EXPECT_EQ(last, 10799);
  axis->GetPrintedRange(first, last);
  // The curve starts at 7199, the last sample of page 2, so that the line runs on from one page to
  // the next.
  EXPECT_EQ(first, 7199);
  EXPECT_EQ(last, 10799);
  info.m_nCurPage = 1;
  root->PrintContents(nullptr, &info);
  axis->GetPrintedRange(first, last);
  // Sample 0 has none before it, so the first page starts there and not at -1.
  EXPECT_EQ(first, 0);
  root->EndPrint();
  CGSetPrintScale(1);
  delete root;

  test::GroupedDocument g({2, 2});
  ASSERT_TRUE(g.loaded);
  CGCircularRoot* two = CreateCircularRoot(&g.doc, 0, 3, nullptr, nullptr, 0);
  ASSERT_NE(two, nullptr);
  SPrintParam& p = g.doc.GetPrintParamRecord();
  p.SetPrintRange(2);
  p.SetPrintGroupMode(kPrintGroupsWithChannels);
  p.SetCircularInterval(7);  // 10 s a page
  const SPreciseTime s0 = g.doc.GetStartTime();
  g.doc.SetPrintRangeTimes(s0, PreciseTimeAddSeconds(s0, 50.0));
  CPrintInfo job;
  two->Print(nullptr, &job);
  // 50 s at 10 s a page is 5 pages, and each of the two groups is printed in full: pages 1 to 5
  // for the first, 6 to 10 for the second.
  ASSERT_EQ(job.GetMaxPage(), 10u);
  job.m_nCurPage = 6;  // the second group's first page
  two->PrintContents(nullptr, &job);
  EXPECT_EQ(g.doc.GetCurrentGroupIndex(), 1);
  CGNgCircleTrendAxis* a = two->GetWaveform()->GetChart()->GetNgTimeAxis();
  a->GetPrintedRange(first, last);
  EXPECT_EQ(first, 0) << "never from -1";
  job.m_nCurPage = 7;
  two->PrintContents(nullptr, &job);
  a->GetPrintedRange(first, last);
  // Page 7 is the second page of its group: its window starts at 10 and the curve one sample
  // earlier.
  EXPECT_EQ(first, 9);
  two->EndPrint();
  EXPECT_EQ(g.doc.GetCurrentGroupIndex(), 0) << "the current group is back";
  CGSetPrintScale(1);
  delete two;
}

// The runner's entries: the job's geometry with the task's settings, then each page with its
// number over the job's total.
TEST_F(CircularPdf, TheRunnersPagesCarryTheirNumbers) {
  ASSERT_TRUE(HasTools());
  test::LoadedDataDoc d(0x11, 3 * 3600);
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = CreateCircularRoot(&d.doc, 0, 3, nullptr, nullptr, 0);
  ASSERT_NE(root, nullptr);
  root->OnSize(0, 900, 600);
  // Turned off before the job so that the check for 1 after it shows the task's settings reached
  // the document's display parameters.
  d.doc.GetDisplayParams().SetShowAlarm(0);
  const SZezaDurarParam settings(SAPTaskSetting{}, {});
  const std::string pdf = dir.path() + "/runner.pdf";
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(pdf))));
  CPrintInfo info;
  // The groups are collected first, then the job begins with the settings, and only then is the
  // total asked for. Unlike in PrintAll, the caller itself puts that total into info.
  root->CollectPrintGroupsByMode();
  root->BeginPrintWithSettings(&printer, &info, settings);
  const int pages = root->GetTotalPageCount(&printer);
  ASSERT_EQ(pages, 3);
  info.SetMaxPage(static_cast<uint32_t>(pages));
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  for (int p = 1; p <= pages; ++p) {
    info.m_nCurPage = static_cast<uint32_t>(p);
    ASSERT_GT(printer.StartPage(), 0);
    // The page number is given twice, in info and as an argument, and the two must agree.
    root->PrintPageWithSettings(&printer, &info, p, settings);
    ASSERT_GT(printer.EndPage(), 0);
  }
  ASSERT_GT(printer.EndDoc(), 0);
  root->EndPrint();
  CGSetPrintScale(1);
  EXPECT_EQ(d.doc.GetDisplayParams().GetShowAlarm(), 1);
  EXPECT_EQ(Pages(pdf), "Pages:           3");
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
  for (const char* number : {"1/3", "2/3", "3/3"}) EXPECT_NE(text.find(number), std::string::npos) << number;
  delete root;
}

// A runner's job selects each page's group; its end brings back the group current before it.
TEST_F(CircularPdf, TheRunnersJobGivesBackTheCurrentGroup) {
  test::GroupedDocument g({2, 2});
  ASSERT_TRUE(g.loaded);
  CGCircularRoot* root = CreateCircularRoot(&g.doc, 0, 3, nullptr, nullptr, 0);
  ASSERT_NE(root, nullptr);
  SPrintParam& p = g.doc.GetPrintParamRecord();
  p.SetPrintRange(2);
  p.SetPrintGroupMode(kPrintGroupsWithChannels);
  p.SetCircularInterval(7);
  const SPreciseTime s0 = g.doc.GetStartTime();
  g.doc.SetPrintRangeTimes(s0, PreciseTimeAddSeconds(s0, 50.0));
  // The second group is made current so that page 1, which belongs to the first, has to change it;
  // starting from index 0, the check after EndPrint would prove nothing.
  g.doc.GetGroupDataManager()->SetCurrentGroupIndex(1);
  const SZezaDurarParam settings(SAPTaskSetting{}, {});
  CPrintInfo info;
  root->CollectPrintGroupsByMode();
  root->BeginPrintWithSettings(nullptr, &info, settings);
  ASSERT_EQ(root->GetTotalPageCount(nullptr), 10);
  info.m_nCurPage = 1;  // the first group's first page
  root->PrintPageWithSettings(nullptr, &info, 1, settings);
  EXPECT_EQ(g.doc.GetCurrentGroupIndex(), 0);
  root->EndPrint();
  EXPECT_EQ(g.doc.GetCurrentGroupIndex(), 1) << "the current group is back";
  CGSetPrintScale(1);
  delete root;
}

// The value axes of the strip beside the chart are printed: the page rendered by pdftoppm has
// ink in the strip's part of the page, left of the rings.
TEST_F(CircularPdf, TheValueAxesBesideTheChartArePrinted) {
  ASSERT_TRUE(HasTools());
  test::LoadedDataDoc d(0x11, 3 * 3600);
  ASSERT_TRUE(d.loaded);
  CGCircularRoot* root = CreateCircularRoot(&d.doc, 0, 3, nullptr, nullptr, 0);
  ASSERT_NE(root, nullptr);
  root->OnSize(0, 900, 600);
  SPrintParam& print = d.doc.GetPrintParamRecord();
  print.SetPrintRange(2);
  print.SetCircularInterval(16);
  const SPreciseTime t0 = d.doc.GetStartTime();
  d.doc.SetPrintRangeTimes(t0, PreciseTimeAddSeconds(t0, 3600.0));
  const std::string pdf = dir.path() + "/axes.pdf";
  ASSERT_EQ(PrintAll(*root, pdf), 1u);
  CGNgYAxisScrlMgr* strip = root->GetWaveform()->GetYAxisScrollManager();
  ASSERT_NE(strip, nullptr);
  CGRect64 area, chart;
  strip->GetPrintRectInRoot(&area);
  root->GetWaveform()->GetChart()->GetPrintRectInRoot(&chart);
  EXPECT_GT(area.Width(), 0) << "the strip has room on paper";
  EXPECT_LE(area.right, chart.left) << "the strip stands left of the chart";
  const std::string png = dir.path() + "/axes";
  test::RunCommand("pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + png + "'");
  cairo_surface_t* page = cairo_image_surface_create_from_png((png + ".png").c_str());
  // cairo does not answer null for a PNG it cannot read but a surface in an error state, so the
  // status is what to check.
  ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
  CDC printer;
  // This second printer is only asked for its resolution and margins; its own file name keeps it
  // away from the PDF just rendered.
  ASSERT_TRUE(
      CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(dir.path() + "/x.pdf"))));
  // Turns printer dots into pixels of the 60 dpi image: at 600 dots an inch, for example, k would
  // be 0.1 and 300 dots would be 30 pixels.
  const double k = 60.0 / printer.GetDeviceCaps(LOGPIXELSX);
  // Print rectangles are measured from the corner of the printable area, while the image shows the
  // whole sheet, so the unprintable margin is added before scaling.
  const int dx = printer.GetDeviceCaps(PHYSICALOFFSETX), dy = printer.GetDeviceCaps(PHYSICALOFFSETY);
  const int w = cairo_image_surface_get_width(page), h = cairo_image_surface_get_height(page);
  const int stride = cairo_image_surface_get_stride(page);
  const unsigned char* data = cairo_image_surface_get_data(page);
  int ink = 0;
  for (int64_t y = (area.top + dy) * k; y < std::min<int64_t>((area.bottom + dy) * k, h); ++y) {
    for (int64_t x = std::max<int64_t>((area.left + dx) * k, 0); x < std::min<int64_t>((area.right + dx) * k, w); ++x) {
      const uint32_t v = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
      // White sums to 765 over the three colours; a pixel counts as ink below 600, so greys of 200
      // and lighter are left out. The top byte is not a colour and is ignored.
      if (((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF) < 600) ++ink;
    }
  }
  // The pixel data belongs to the surface, which is why it is destroyed only after the scan.
  cairo_surface_destroy(page);
  EXPECT_GT(ink, 60) << "inked pixels in the strip's part of the page";
  delete root;
}

}  // namespace
}  // namespace ost
