// The statistics window's Print button on our PDF printer, judged by poppler's tools: the table
// with its section line under the "page/pages" number; a Large window prints in the Normal sizes
// and is Large again after.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/AppPrinter.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "panels/CalculateDialog.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/gdi/PrintDialog.h"
#include "tests/dialogs/ScriptedHostDocument.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/ScriptedDataFile.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// Makes as many channels as asked for, all with storage type 2, so the argument is also the number
// of table rows.
test::SScriptedFileShape Shape(int channels) {
  test::SScriptedFileShape shape;
  shape.dataCount = 20;
  shape.storageTypes.assign(static_cast<size_t>(channels), 2);
  shape.group = true;
  return shape;
}

// The window whose print job the test starts itself, and what the job saw.
class CPrintedCalculateDialog : public CCalculateDialog {
 public:
  using CCalculateDialog::CCalculateDialog;
  // Starts at -1 because 0 is a real mode, Normal; a job that never began could otherwise pass for
  // one printed in Normal sizes.
  int modeWhilePrinting = -1;
  uint32_t maxPage = 0;

 protected:
  // The base class runs first, since the values wanted are those it leaves for the job: the font
  // mode in force and the page range it has put into the print info.
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
    CCalculateDialog::OnBeginPrinting(dc, info);
    modeWhilePrinting = CGFontSizeType::GetMode();
    maxPage = info->GetMaxPage();
  }
};

class CalculatePrintTest : public test::ScreenDialogTest {
 protected:
  // The base fixture is set up first because frame_ comes from it. The printer settings are reset
  // to their defaults so that a choice made in an earlier test cannot steer this one.
  void SetUp() override {
    ScreenDialogTest::SetUp();
    ASSERT_TRUE(dir_.ok());
    CGSetMainWindow(frame_);
    SetSystemMessageBox(&boxes_);
    SetDataDocApplication(&app_);
    AppPrinterSettings() = SAppPrinterSettings{};
  }
  // Withdraws the registrations before the base fixture goes. The print dialog is included
  // although the tests install it themselves, and the font mode returns to Normal for whatever
  // test runs next.
  void TearDown() override {
    SetDataDocApplication(nullptr);
    SetSystemPrintDialog(nullptr);
    SetSystemMessageBox(nullptr);
    CGSetMainWindow(nullptr);
    CGFontSizeType::SetMode(0);
    ScreenDialogTest::TearDown();
  }
  std::string Pdf() const { return dir_.path() + "/statistics.pdf"; }
  // Stands in for the user's answer to the print dialog: which printer, and the file the output
  // goes to.
  SPrintDialogAnswer Press() const {
    SPrintDialogAnswer answer;
    answer.printer = u"Microsoft Print to PDF";
    answer.outputFile = CString(Utf8ToUtf16(Pdf()));
    return answer;
  }
  // Gives -1 when pdfinfo prints no "Pages:" line, for instance because the file is absent, so a
  // failed job cannot equal a real page count.
  int PdfPages() const {
    const std::string info = test::RunCommand("pdfinfo '" + Pdf() + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }

  test::TempFolder dir_{"statistics-print"};
  RecordingMessageBox boxes_;
  test::CTopApplication app_;
};

TEST_F(CalculatePrintTest, PrintButtonPrintsTheTableUnderItsPageNumber) {
  test::CScriptedHostDocument file(Shape(4), u"/data/P0001.tsd", {});
  ASSERT_TRUE(file.Loaded());
  app_.top = &file.Doc();
  CScriptedPrintDialog printDialog({Press()});
  SetSystemPrintDialog(&printDialog);
  CPrintedCalculateDialog dialog(frame_);
  ASSERT_TRUE(dialog.Create());
  dialog.CalculateAtCursors(file.Doc());
  // The button's click runs the job of the window that hosts the root.
  auto* button = CGCast<CGPrimitive>(dialog.GetCalculateRoot()->FindById(kCalcPrintButtonId));
  ASSERT_NE(button, nullptr);
  // The whole job runs inside this call, which is why the file can be checked straight afterwards
  // without waiting.
  button->FireEvent(CG_EVENT_CLICKED);
  ASSERT_TRUE(std::filesystem::exists(Pdf()));
  // The page count is checked from two sides: what the dialog announced when printing began, and
  // what pdfinfo finds in the finished file.
  EXPECT_EQ(dialog.maxPage, 1u);
  EXPECT_EQ(PdfPages(), 1);
  const std::string text = test::RunCommand("pdftotext -layout '" + Pdf() + "' -");
  for (const char* expected : {"1/1", "Section", "MIN", "MAX", "P-P", "Mean", "RMS"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(CalculatePrintTest, ALargeWindowPrintsInNormalSizesAndIsLargeAfter) {
  // Large is set before the dialog exists, so the window starts out in the Large layout that the
  // job has to leave and come back to.
  CGFontSizeType::SetMode(1);
  test::CScriptedHostDocument file(Shape(2), u"/data/P0001.tsd", {});
  ASSERT_TRUE(file.Loaded());
  app_.top = &file.Doc();
  CScriptedPrintDialog printDialog({Press()});
  SetSystemPrintDialog(&printDialog);
  CPrintedCalculateDialog dialog(frame_);
  ASSERT_TRUE(dialog.Create());
  dialog.CalculateAtCursors(file.Doc());
  dialog.DoPrint();
  EXPECT_EQ(dialog.modeWhilePrinting, 0);
  EXPECT_TRUE(CGFontSizeType::IsLarge());
  EXPECT_EQ(PdfPages(), 1);
  // The window's layout is the Large one again.
  auto* button = CGCast<CGPrimitive>(dialog.GetCalculateRoot()->FindById(kCalcPrintButtonId));
  ASSERT_NE(button, nullptr);
  // The mode flag alone would not prove the return: it could read Large while the controls still
  // sat at their Normal places. The button's left edge shows that the layout was redone as well.
  EXPECT_EQ(button->Rect().left, 1206);
}

}  // namespace
}  // namespace ost
