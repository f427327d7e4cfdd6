// The statistics window's logic without its window: the title it keeps, the cursor and print
// range calculations, Close, and the convertor's statistics export of the shown columns written
// by the text convertor and read back by python3's csv.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "export/convert/ConvertPorts.h"
#include "export/convert/Convertors.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "model/params/AppSettings.h"
#include "panels/CalculatePanel.h"
#include "platform/TextCodec.h"
#include "platform/Printers.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PrintInfo.h"
#include "platform/gdi/Printer.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ToolRun.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"

namespace ost {
namespace {

using test::COpener;
using test::CTopApplication;
using test::U8;

// Answers the one host question this test sets up: statistics are available. The instance is a
// local registered by address, so the registration has to be undone before the test returns.
class CStatisticsHost : public IDataDocCommandHost {
 public:
  bool IsStatisticsAvailable() const override { return true; }
};

TEST(CalculatePanel, TitleCloseAndTheConvertorsExport) {
  CTopApplication app;
  // The application is registered while it still has no top document; app.top is filled once the
  // file is open.
  SetDataDocApplication(&app);
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  // Sixty data leave room for cursors 5 and 50, and the three storage types give three channels,
  // hence the three result rows checked later.
  shape.dataCount = 60;
  shape.storageTypes = {2, 2, 2};
  test::ScriptDataFile(reader, shape);
  // The test creates no file at the path it opens. The data come from the scripted reader behind
  // the opener, so the shape and the opener must be in place before OpenFile.
  COpener opener(reader);
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_TRUE(doc.OpenFile(u"/panels/sample.tsd"));
  app.top = &doc;

  test::TestScreen screen({.client = {634, 247}});
  // The root is built before it is hosted, and the test keeps a plain pointer that it never
  // deletes. The panel works on this same root, so what root->GetPanel() shows is the panel's own
  // state.
  auto* root = new CGCalculateRoot(CGRootMaster::GetInstance(), nullptr);
  root->Build();
  screen.Host(root);
  std::vector<bool> shows;
  // Records every report of a visibility change. The list is compared as a whole later, so an
  // extra call would fail the test just as a missing one would.
  CCalculatePanel panel(root, [&](bool shown) { shows.push_back(shown); });
  EXPECT_EQ(U8(panel.GetCaption()), "Statistics");

  // The cursors have to be set before CalculateAtCursors, which takes its section from them: 5
  // comes back as the section start and 5 - 50 in the exported section line.
  doc.GetDisplayParams().GetCursorParam().cursorA = 5;
  doc.GetDisplayParams().GetCursorParam().cursorB = 50;
  panel.SetShown(true);
  panel.CalculateAtCursors(doc);
  EXPECT_EQ(U8(panel.GetCaption()), "Statistics[" + U8(doc.GetTitleText()) + ":" +
                                        U8(doc.GetGroupDataManager()->GetCurrentGroup()->GetName()) + "]");
  EXPECT_EQ(doc.GetGroupDataManager()->GetStatisticsGroupIndex(), doc.GetGroupDataManager()->GetCurrentGroupIndex());
  EXPECT_EQ(root->GetPanel()->GetSectionStart(), 5);
  panel.OnCancel();
  EXPECT_FALSE(panel.IsShown());
  // One entry only: SetShown(true) reports nothing to the callback, while OnCancel reports false
  // once.
  EXPECT_EQ(shows, std::vector<bool>{false});
  // The results stay after Close.
  EXPECT_EQ(panel.GetRowCount(), 3);

  // The export through the text convertor: the caption, the section, the headings of the shown
  // columns and a row per channel.
  root->GetPanel()->GetColumn(2)->SetState(0);
  CStatisticsHost host;
  SetDataDocCommandHost(&host);
  // The convertor is given just the document and a path; it reaches the results through this port.
  // All three registrations point at locals and are cleared right after the export.
  SetStatisticsPanelPort(&panel);
  SetDecimalPointType(0);
  test::TempDir dir;
  const std::string path = dir.path().string() + "/statistics.csv";
  CTextConvertor text(&doc);
  EXPECT_EQ(text.ConvertActiveStatistics(CString(Utf8ToUtf16(path))), 1);
  SetStatisticsPanelPort(nullptr);
  SetDataDocCommandHost(nullptr);
  SetDataDocApplication(nullptr);

  // Python's own csv reader judges the quoting and separators independently. The utf-8-sig codec
  // drops a byte order mark if there is one, and newline='' leaves the line ends to the csv
  // module.
  const test::CommandResult r = test::RunPython(dir.path().string(), R"PY(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')))
print(len(rows))
print(rows[0][0])
print(rows[1][0].split(' ')[0:5])
print(rows[2])
print(rows[3][0], len(rows[3]))
)PY",
                                                  {path});
  ASSERT_EQ(r.status, 0) << r.output;
  // Six rows are the caption, the section, the headings and three channels. With column 2 (P-P)
  // hidden, the headings hold the channel and four values, so the CHA0 row has 5 fields; showing
  // that column would make it 6.
  EXPECT_EQ(r.output, "6\n" + U8(panel.GetCaption()) +
                          "\n['Section', ':', '5', '-', '50']\n['Channel', 'MIN', 'MAX', 'Mean', 'RMS']\nCHA0 5\n");
}

// The panel's pages as a printing screen takes them, on the PDF printer at 600 dpi: the page
// count the panel states is the pages printed, and the table's texts are on them.
TEST(CalculatePanel, PrintedPagesOnThePdfPrinter) {
  // Text measurements decide how the table fills a page, so the fonts are fixed before anything is
  // laid out.
  ASSERT_TRUE(test::UsePinnedFonts());
  CTopApplication app;
  SetDataDocApplication(&app);
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  shape.dataCount = 30;
  shape.storageTypes.assign(50, 2);
  test::ScriptDataFile(reader, shape);
  COpener opener(reader);
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_TRUE(doc.OpenFile(u"/panels/sample.tsd"));
  app.top = &doc;
  test::TestScreen screen({.client = {634, 247}});
  auto* root = new CGCalculateRoot(CGRootMaster::GetInstance(), nullptr);
  root->Build();
  screen.Host(root);
  CCalculatePanel panel(root);
  panel.ShowHidden();
  ASSERT_TRUE(panel.IsShown());
  panel.SetDocument(&doc);
  ASSERT_EQ(panel.GetRowCount(), 50);

  test::TempDir dir;
  const std::string pdf = dir.path().string() + "/statistics.pdf";
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(pdf))));
  // The order matters: the scale comes from the printer, is set for drawing, and is passed to the
  // page count, so counting and drawing use the same sizes. It goes back to 1 after EndDoc so
  // later screen layout is not enlarged.
  const int scale = root->GetPrintScale(&printer);
  CGSetPrintScale(scale);
  const int pages = panel.GetPrintPageCount(&printer, scale);
  ASSERT_GE(pages, 1);
  DOCINFOW docInfo{};
  ASSERT_GT(printer.StartDoc(docInfo), 0);
  CPrintInfo info;
  // Pages count from 1. Each one is prepared and then drawn between its own StartPage and EndPage,
  // with the page number handed over in the print info.
  for (int p = 1; p <= pages; ++p) {
    info.m_nCurPage = static_cast<uint32_t>(p);
    ASSERT_GT(printer.StartPage(), 0);
    panel.PreparePrintPage();
    panel.PrintPage(&printer, &info);
    ASSERT_GT(printer.EndPage(), 0);
  }
  ASSERT_GT(printer.EndDoc(), 0);
  CGSetPrintScale(1);
  SetDataDocApplication(nullptr);

  const test::CommandResult info1 = test::RunCommand("pdfinfo " + test::ShellQuote(pdf));
  const size_t at = info1.output.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info1.output;
  // "Pages:" is six characters long, so the number is read from at + 6; stoi skips the blanks
  // before it.
  EXPECT_EQ(std::stoi(info1.output.substr(at + 6)), pages);
  EXPECT_EQ(pages, 1);  // 50 rows at 600 dpi fit one A4 page
  const std::string text = test::RunCommand("pdftotext -layout " + test::ShellQuote(pdf) + " -").output;
  // CHA0 and CHX1 belong to the first and last of the 50 channels, so finding both shows that
  // neither end of the table was cut off.
  for (const char* word : {"MIN", "RMS", "CHA0", "CHX1"}) EXPECT_NE(text.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace ost
