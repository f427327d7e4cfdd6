// The sheet root printed to PDF files, judged by the PDF tools: the statistics panel's pages
// first and the sheet's pages numbered after them, the job total within 16 bits, the typed page
// range, and a printed page against its reviewed image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/params/ZezaDurarParam.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "screens/SheetRoot.h"
#include "tests/screens/ScreensFixtures.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// The statistics panel with a set page count, recording the pages it printed.
class FakeStatisticsPanel : public IStatisticsPanelPages {
 public:
  explicit FakeStatisticsPanel(int pages) : pages_(pages) {}
  bool IsShown() const override { return shown; }
  void SetDocument(CGDataDoc* doc) override { document = doc; }
  void ScalePrintLayout(int) override {}
  int GetPrintPageCount(CDC*, int) override { return pages_; }
  void SetPrintRect(const CGRect64& r) override { rect = r; }
  void PreparePrintPage() override { ++prepared; }
  void PrintPage(CDC*, CPrintInfo* info) override { printed.push_back(int(info->m_nCurPage)); }
  void ShowHidden() override { shown = true; }

  bool shown = true;
  CGDataDoc* document = nullptr;
  CGRect64 rect{};
  int prepared = 0;
  std::vector<int> printed;

 private:
  int pages_;
};

class SheetRootPrintTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    master.CreateManagers();
    CGResetWidgetSkins();
    InstallSheetRootPorts();
  }
  void TearDown() override {
    SetStatisticsPrintPanel(nullptr);
    CGResetWidgetSkins();
  }
  // A job on the PDF printer: Print, then every page of the job's range.
  std::vector<int> PrintJob(CGSheetRoot& root, const std::string& pdf, CPrintInfo& info) {
    CDC printer;
    EXPECT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(pdf))));
    root.Print(&printer, &info);
    std::vector<int> pages;
    DOCINFOW docInfo;
    EXPECT_GT(printer.StartDoc(docInfo), 0);
    for (uint32_t p = info.GetMinPage(); p <= info.GetMaxPage(); ++p) {
      info.m_nCurPage = p;
      EXPECT_GT(printer.StartPage(), 0);
      root.PrintContents(&printer, &info);
      EXPECT_GT(printer.EndPage(), 0);
      pages.push_back(int(p));
    }
    EXPECT_GT(printer.EndDoc(), 0);
    root.EndPrint();
    CGSetPrintScale(1);
    return pages;
  }
  CGRootMaster master;
};

TEST_F(SheetRootPrintTest, StatisticsPagesComeFirstAndTheSheetPagesAreNumberedAfterThem) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  FakeStatisticsPanel panel(2);
  SetStatisticsPrintPanel(&panel);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  test::TempFolder dir("sheet_print");
  const std::string pdf = dir.path() + "/sheet.pdf";
  CPrintInfo info;
  const std::vector<int> pages = PrintJob(*root, pdf, info);
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(root->GetPageOffset(), 2);
  EXPECT_EQ(panel.printed, (std::vector<int>{1, 2}));
  EXPECT_EQ(panel.prepared, 2);
  const std::string total = std::to_string(pages.size());
  int status = -1;
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -", &status);
  ASSERT_EQ(status, 0);
  // The first sheet page of the group is job page 3 and says so in its corner.
  EXPECT_NE(text.find("3/" + total), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("1/" + total), std::string::npos);
  const std::string info2 = test::RunCommand("pdfinfo '" + pdf + "'", &status);
  EXPECT_NE(info2.find("Pages:           " + total), std::string::npos) << info2;
}

TEST_F(SheetRootPrintTest, TheJobTotalStaysWithinSixteenBits) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  FakeStatisticsPanel panel(0xFFFF);
  SetStatisticsPrintPanel(&panel);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  CDC printer;
  test::TempFolder dir("sheet_print");
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{},
                              CString(Utf8ToUtf16(dir.path() + "/x.pdf"))));
  CPrintInfo info;
  root->Print(&printer, &info);
  EXPECT_EQ(info.GetMaxPage(), uint32_t(kMaxPrintJobPages));
  root->EndPrint();
  CGSetPrintScale(1);
}

TEST_F(SheetRootPrintTest, TypedPagesNarrowTheJobAndAPreviewPrintsThemAll) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  CDC printer;
  test::TempFolder dir("sheet_print");
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{},
                              CString(Utf8ToUtf16(dir.path() + "/x.pdf"))));
  // 100 rows print on fewer pages than 99: the typed To becomes the total.
  SPrintDialogAnswer answer;
  answer.pageRange = true;
  answer.fromText = u"0";
  answer.toText = u"99";
  PrintDialogHook(answer);
  CPrintInfo info;
  info.m_dialogFlags = PD_PAGENUMS;
  root->Print(&printer, &info);
  const uint32_t total = info.GetMaxPage();
  EXPECT_EQ(info.GetMinPage(), 1u);
  EXPECT_GE(total, 1u);
  root->EndPrint();
  CPrintInfo preview;
  preview.m_bPreview = true;
  preview.m_dialogFlags = PD_PAGENUMS;
  root->Print(&printer, &preview);
  EXPECT_EQ(preview.GetMinPage(), 1u);
  EXPECT_EQ(preview.GetMaxPage(), total);
  root->EndPrint();
  CGSetPrintScale(1);
}

// Pages 1 and 2 typed into the print dialog print alone, each numbered against the job's whole
// page count ("1/7"), not against the last typed page ("1/2").
TEST_F(SheetRootPrintTest, TypedPagesAreNumberedAgainstTheWholeJob) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  FakeStatisticsPanel panel(5);
  SetStatisticsPrintPanel(&panel);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  test::TempFolder dir("sheet_print");
  CPrintInfo whole;
  ASSERT_GE(PrintJob(*root, dir.path() + "/whole.pdf", whole).size(), 6u);
  const std::string total = std::to_string(whole.GetMaxPage());
  SPrintDialogAnswer answer;
  answer.pageRange = true;
  answer.fromText = u"1";
  answer.toText = u"2";
  PrintDialogHook(answer);
  CPrintInfo info;
  info.m_dialogFlags = PD_PAGENUMS;
  const std::string pdf = dir.path() + "/typed.pdf";
  EXPECT_EQ(PrintJob(*root, pdf, info), (std::vector<int>{1, 2}));
  int status = -1;
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -", &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(text.find("1/" + total), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("2/" + total), std::string::npos) << text.substr(0, 400);
  EXPECT_EQ(text.find("1/2"), std::string::npos) << text.substr(0, 400);
}

// The first page of a group of two channels at 100 dpi against its reviewed image: the page
// header, the page number in the corner, the time column and the value columns of the first
// rows.
TEST_F(SheetRootPrintTest, APrintedPageMatchesItsImage) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  test::TempFolder dir("sheet_golden");
  const std::string pdf = dir.path() + "/sheet.pdf";
  CPrintInfo info;
  const std::vector<int> pages = PrintJob(*root, pdf, info);
  ASSERT_FALSE(pages.empty());
  int status = -1;
  const std::string info2 = test::RunCommand("pdfinfo '" + pdf + "'", &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(info2.find("Pages:           " + std::to_string(pages.size())), std::string::npos) << info2;
  const std::string page = dir.path() + "/page";
  test::RunCommand("pdftoppm -r 100 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + page + "'", &status);
  ASSERT_EQ(status, 0);
  const std::string golden = test::SourceDir() + "/tests/screens/golden/sheet_print_page.png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(page + ".png", golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, page + ".png", 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, 40);
}

// The runner's job: a task that asks for the statistics shows the panel unseen; each group's run
// starts with the panel's pages, and the sheet's pages follow numbered by the job.
TEST_F(SheetRootPrintTest, TheRunnersJobPrintsEachGroupsStatisticsPagesBeforeItsSheetPages) {
  test::GroupedDocument d({2, 3});
  ASSERT_TRUE(d.loaded);
  d.doc.GetPrintParamRecord().SetPrintGroupMode(kPrintGroupsWithChannels);
  FakeStatisticsPanel panel(1);
  panel.shown = false;
  SetStatisticsPrintPanel(&panel);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  SAPTaskSetting task{};
  task.Statistics = 1;
  const SZezaDurarParam settings(task, {});
  test::TempFolder dir("sheet_runner");
  const std::string pdf = dir.path() + "/runner.pdf";
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(pdf))));
  CPrintInfo info;
  root->BeginPrintWithSettings(&printer, &info, settings);
  EXPECT_TRUE(panel.shown) << "shown without its window";
  EXPECT_EQ(panel.document, &d.doc);
  const int total = root->GetPageCountWithExtra(&printer);
  ASSERT_EQ(root->GetGroupCount(), 2);
  const int sheetPages = root->GetGroupPageCount(0);
  ASSERT_GE(sheetPages, 1);
  EXPECT_EQ(total, 2 + root->GetGroupPageCount(0) + root->GetGroupPageCount(1));
  info.SetMaxPage(uint32_t(total));
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  for (int p = 1; p <= total; ++p) {
    ASSERT_GT(printer.StartPage(), 0);
    info.m_nCurPage = uint32_t(p);
    root->PrintPageWithSettings(&printer, &info, p, settings);
    ASSERT_GT(printer.EndPage(), 0);
  }
  ASSERT_GT(printer.EndDoc(), 0);
  root->EndPrint();
  CGSetPrintScale(1);
  // Job page 1 and the page after the first group's sheet pages are the panel's.
  EXPECT_EQ(panel.printed, (std::vector<int>{1, 1}));
  EXPECT_EQ(d.doc.GetCurrentGroupIndex(), 0) << "the group current before the job";
  int status = -1;
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -", &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(text.find("2/" + std::to_string(total)), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("[00000000]"), std::string::npos);
}

// A job begun while the current group has no channel (so no sheet) prints the other groups'
// sheets over the whole print range.
TEST_F(SheetRootPrintTest, AJobBegunOnAGroupWithoutChannelsPrintsTheWholeRangeOfTheOthers) {
  test::GroupedDocument d({0, 2});
  ASSERT_TRUE(d.loaded);
  d.doc.GetPrintParamRecord().SetPrintGroupMode(kPrintGroupsWithChannels);
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(0);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  ASSERT_EQ(root->GetDigitalSheet(), nullptr);
  test::TempFolder dir("sheet_nochannels");
  const std::string pdf = dir.path() + "/sheet.pdf";
  CPrintInfo info;
  const std::vector<int> pages = PrintJob(*root, pdf, info);
  EXPECT_EQ(pages.size(), 2u);
  int status = -1;
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -", &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(text.find("[00000000]"), std::string::npos);
  EXPECT_NE(text.find("[00000099]"), std::string::npos) << "the last datum on the last page";
  EXPECT_EQ(d.doc.GetCurrentGroupIndex(), 0);
  EXPECT_EQ(root->GetDigitalSheet(), nullptr);
}

// A print range that starts before the data prints from data number 0 up to the range's end; one
// that ends after it, from its start up to the last datum.
TEST_F(SheetRootPrintTest, APrintRangeOutsideTheDataPrintsUpToTheDatumNearestItsEnd) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  const SPreciseTime start = d.doc.GetStartTime();
  d.doc.GetPrintParam().SetPrintRange(2);  // the given times
  d.doc.SetPrintRangeTimes(PreciseTimeAddSeconds(start, -50), PreciseTimeAddSeconds(start, 30));
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  root->SetSize(800, 600);
  root->LayoutAll();
  test::TempFolder dir("sheet_range");
  const std::string pdf = dir.path() + "/sheet.pdf";
  CPrintInfo info;
  const std::vector<int> pages = PrintJob(*root, pdf, info);
  EXPECT_EQ(pages.size(), 1u);
  int status = -1;
  const std::string text = test::RunCommand("pdftotext -layout '" + pdf + "' -", &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(text.find("[00000000]"), std::string::npos);
  EXPECT_NE(text.find("[00000030]"), std::string::npos);
  EXPECT_EQ(text.find("[00000031]"), std::string::npos);

  // One that ends after the data prints up to the last datum.
  d.doc.SetPrintRangeTimes(PreciseTimeAddSeconds(start, 60), PreciseTimeAddSeconds(start, 5000));
  const std::string late = dir.path() + "/late.pdf";
  CPrintInfo lateInfo;
  EXPECT_EQ(PrintJob(*root, late, lateInfo).size(), 1u);
  const std::string lateText = test::RunCommand("pdftotext -layout '" + late + "' -", &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(lateText.find("[00000059]"), std::string::npos);
  EXPECT_NE(lateText.find("[00000060]"), std::string::npos);
  EXPECT_NE(lateText.find("[00000099]"), std::string::npos);
}

}  // namespace
}  // namespace ost
