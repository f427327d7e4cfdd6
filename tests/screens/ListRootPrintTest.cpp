// The list root printed to PDF files, judged by the PDF tools.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/lists/AlarmList.h"
#include "model/lists/DocumentLists.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "screens/ListRoot.h"
#include "screens/ListScreen.h"
#include "screens/ListScreenLog.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/ToolRun.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/Containers.h"

namespace ost {
namespace {

constexpr int64_t kStart = 1700000000;
constexpr uint32_t kSecuredTq = 0x11040000;

SScriptedLogEntry LogEntry(int number, int64_t seconds) {
  SScriptedLogEntry e;
  ClearRecord(e.record);
  e.record.recordKind = 1;
  e.record.entryValue = 0xFFFF;
  e.record.time = {seconds, 0, 1000};
  e.record.entryInt = number;
  e.record.operationKind = 1;
  e.record.operationCode = 0x120301;
  SetWideField(e.record.user, u"op");
  return e;
}

class ListRootPdf : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    master.CreateManagers();
  }
  // A secured file: its kind code has the operation-log bit.
  void Load() {
    d = std::make_unique<test::DocWithChannels>(4, 0x01050001, 1000, kStart);
    ASSERT_TRUE(d->Load());
    new CGSingleAlarmListManager(&d->doc, 0, &d->doc);
  }
  void MakeRoot(bool details) {
    root = CreateListRoot(&d->doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0, details, false);
    ASSERT_NE(root, nullptr);
    root->SetSize(1200, 600);
    root->LayoutAll();
  }
  void TearDown() override {
    delete root;
    d.reset();
  }
  CGRootMaster master;
  std::unique_ptr<test::DocWithChannels> d;
  CGSkListRoot* root = nullptr;
};

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The operation log printed to a PDF, judged by the PDF tools: one page per job page, the
// page numbers, the merged Operation heading and the entries' numbers.
TEST_F(ListRootPdf, TheOperationLogPrintsToAPdfUnderItsMergedHeading) {
  ASSERT_TRUE(test::ToolAvailable("pdftotext") && test::ToolAvailable("pdfinfo"));
  Load();
  CScriptedFileAccess reader;
  reader.header.familyCode = kSecuredTq;
  std::vector<SScriptedLogEntry> entries;
  for (int i = 1; i <= 120; ++i) entries.push_back(LogEntry(i, 100 + i));
  reader.logs.Set(entries);
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  MakeRoot(true);
  root->GetPageController()->SetValue(2);
  root->OnListPageChanged();
  ASSERT_EQ(root->GetCurrentPageId(), kLogListPageId);

  test::TempDir dir;
  const std::string pdf = (dir.path() / "log.pdf").string();
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(pdf))));
  CPrintInfo info;
  root->Print(&printer, &info);
  const uint32_t pages = info.GetMaxPage();
  ASSERT_GE(pages, 2u) << "120 entries take more than one page";
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  for (uint32_t p = 1; p <= pages; ++p) {
    info.m_nCurPage = p;
    ASSERT_GT(printer.StartPage(), 0);
    root->PrintContents(&printer, &info);
    ASSERT_GT(printer.EndPage(), 0);
  }
  ASSERT_GT(printer.EndDoc(), 0);
  // The whole row, the Operation column with it, lies inside the printed width.
  CGRect64 operation, page;
  CGCast<CGPrimitive>(root->FindById(kLogOperationButtonId))->GetPrintRectInRoot(&operation);
  root->GetPrintRect(&page);
  EXPECT_LE(operation.right, page.right);
  CGSetPrintScale(1);
  // The heading is whole again after the job.
  EXPECT_NE(CGCast<CGPrimitive>(root->FindById(kLogDetailButtonId))->GetState(), 0u);

  const test::CommandResult infoText = test::RunCommand("pdfinfo '" + pdf + "'");
  ASSERT_EQ(infoText.status, 0);
  EXPECT_NE(infoText.output.find("Pages:           " + std::to_string(pages)), std::string::npos) << infoText.output;
  const test::CommandResult text = test::RunCommand("pdftotext -layout '" + pdf + "' -");
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.output.find("1/" + std::to_string(pages)), std::string::npos);
  EXPECT_NE(text.output.find(std::to_string(pages) + "/" + std::to_string(pages)), std::string::npos);
  // The heading is "Operation" + "/" + the Detailed Info. caption (the string table's text).
  EXPECT_NE(text.output.find("Operation/" + Utf16ToUtf8(LoadLangString(2102).c_str())), std::string::npos)
      << text.output.substr(text.output.find("Log No."), 400);
  EXPECT_NE(text.output.find("[00000001]"), std::string::npos);
  EXPECT_NE(text.output.find("[00000120]"), std::string::npos);
}

// The rightmost column of a page image (PPM as pdftoppm writes it) holding a pixel darker than
// mid grey; -1 when the page is blank or unreadable. `width` gets the image's width.
int RightmostInk(const std::string& path, int* width) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  if (magic != "P6" || w <= 0 || h <= 0 || max != 255) return -1;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  *width = w;
  int rightmost = -1;
  for (int y = 0; y < h; ++y)
    for (int x = rightmost + 1; x < w; ++x) {
      const unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
      if (p[0] < 128 && p[1] < 128 && p[2] < 128) rightmost = x;
    }
  return rightmost;
}

// An English secured log with detail lines on Letter landscape at 600 dpi: the printable width
// of 6,000 pixels (half-inch margins) holds a row at scale 4, not 5 (the row is measured with
// the Operation column's full width in every language), so the Operation column
// and the detail lines lie inside the page's right margin, as pdftoppm renders it.
TEST_F(ListRootPdf, OnLetterLandscapeTheLogPrintsAtTheLargestScaleWhoseRowFits) {
  ASSERT_TRUE(test::ToolAvailable("pdftoppm") && test::ToolAvailable("pdftotext"));
  const int fontSize = CGGetBaseFontSize();
  CGSetBaseFontSize(14);
  Load();
  CScriptedFileAccess reader;
  reader.header.familyCode = kSecuredTq;
  std::vector<SScriptedLogEntry> entries;
  for (int i = 1; i <= 6; ++i) {
    SScriptedLogEntry e = LogEntry(i, 100 + i);
    e.record.detailCount = 2;
    e.detailLines = {u"SNKTOpeDetailMessage::msgNo\t1", u"SNKTOpeDetailMessage::msgNo\t2"};
    entries.push_back(e);
  }
  reader.logs.Set(entries);
  ASSERT_EQ(GetDocumentLists().LoadOperationLog(d->doc, reader), 1);
  MakeRoot(true);
  root->GetPageController()->SetValue(2);
  root->OnListPageChanged();
  ASSERT_EQ(root->GetCurrentPageId(), kLogListPageId);
  // Rows of 162 half-font units (7 px at font size 14) and the time column: 4 fit, 5 do not.
  const int row = 162 * 7 + root->GetLogScreen()->GetTimeColumnWidth();
  ASSERT_TRUE(4 * row <= 6000 && 5 * row > 6000) << row;

  test::TempDir dir;
  const std::string pdf = (dir.path() / "letter.pdf").string();
  DEVMODEW mode;
  mode.dmPaperSize = DMPAPER_LETTER;
  mode.dmOrientation = DMORIENT_LANDSCAPE;
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), mode, CString(Utf8ToUtf16(pdf))));
  ASSERT_EQ(printer.GetDeviceCaps(LOGPIXELSX), 600);
  CPrintInfo info;
  root->Print(&printer, &info);
  EXPECT_EQ(root->GetLastPrintScale(), 4);
  ASSERT_EQ(info.GetMaxPage(), 1u);
  DOCINFOW docInfo;
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  info.m_nCurPage = 1;
  ASSERT_GT(printer.StartPage(), 0);
  root->PrintContents(&printer, &info);
  ASSERT_GT(printer.EndPage(), 0);
  ASSERT_GT(printer.EndDoc(), 0);
  CGRect64 operation, page;
  CGCast<CGPrimitive>(root->FindById(kLogOperationButtonId))->GetPrintRectInRoot(&operation);
  root->GetPrintRect(&page);
  EXPECT_EQ(page.right - page.left, 6000);
  EXPECT_LE(operation.right, page.right);
  CGSetPrintScale(1);
  CGSetBaseFontSize(fontSize);

  // At 60 dpi the 11-inch page is 660 pixels wide and its right margin starts at 630.
  const std::string image = (dir.path() / "page").string();
  ASSERT_EQ(test::RunCommand("pdftoppm -r 60 -singlefile '" + pdf + "' '" + image + "'").status, 0);
  int width = 0;
  const int ink = RightmostInk(image + ".ppm", &width);
  EXPECT_EQ(width, 660);
  EXPECT_GT(ink, 400) << "the rows reach across the page";
  EXPECT_LE(ink, 630) << "nothing prints into the right margin";
  const test::CommandResult text = test::RunCommand("pdftotext -layout '" + pdf + "' -");
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.output.find("[00000006]"), std::string::npos) << text.output;
  // Every entry's two detail lines print under it.
  int details = 0;
  for (size_t at = text.output.find("Message No."); at != std::string::npos;
       at = text.output.find("Message No.", at + 1))
    ++details;
  EXPECT_EQ(details, 12) << text.output;
}

}  // namespace
}  // namespace ost
