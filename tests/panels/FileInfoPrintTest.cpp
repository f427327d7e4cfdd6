// Printing File Information on our PDF printer, judged by poppler's tools: only the calibration
// table prints, two table pages a sheet when two fit, each sheet numbered "n/N"; a Large screen
// prints in the Normal sizes and is Large again after.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "dialogs/AppPrinter.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "panels/FileInfoDlg.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "platform/gdi/PrintDialog.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/dialogs/ScriptedHostDocument.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

test::SScriptedFileShape WideFile(int channels) {
  test::SScriptedFileShape file;
  file.dataCount = 10;
  // The channel count decides how long the calibration table gets, and with it the number of
  // printed pages.
  file.storageTypes.assign(static_cast<size_t>(channels), 2);
  return file;
}

class CWideDocument : public test::CScriptedHostDocument {
 public:
  explicit CWideDocument(int channels) : CScriptedHostDocument(WideFile(channels), u"/data/P0001.tsd", {}) {
    table_.mode = 3;
    table_.decimals = 1;
    table_.pointCount = 3;
    for (int j = 0; j < 3; ++j)
      for (int v = 0; v < 4; ++v) table_.points[j][v] = 100 * j + v;
    // All channels share one table of three points, with values from 0 to 203. It is assigned only
    // after a successful load, when the channels exist.
    if (Loaded())
      for (int i = 0; i < channels; ++i) Doc().GetChannelManager()->GetChannelSetting(i)->SetCalibrationTable(&table_);
  }

 private:
  SCalibrationTable table_;
};

// The dialog whose print job the test starts itself, and which records what the job saw.
class CPrintedInfoDlg : public CFileInfoDlg {
 public:
  using CFileInfoDlg::CFileInfoDlg;
  uint32_t maxPage = 0;
  int tablePages = 0;
  bool twoUp = false;
  // Starts at -1, which is no font mode, so a job that never began cannot pass for one printed in
  // Normal sizes.
  int modeWhilePrinting = -1;

 protected:
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
    // The base class goes first: it prepares the job, and the values read below are the result of
    // that. The page count needs the printer's device context, which is at hand only during the
    // job.
    CFileInfoDlg::OnBeginPrinting(dc, info);
    maxPage = info->GetMaxPage();
    tablePages = GetInfoRoot()->GetCalibrationSheet()->GetPageCount(dc);
    twoUp = GetInfoRoot()->IsTwoUp();
    modeWhilePrinting = CGFontSizeType::GetMode();
  }
};

class FileInfoPrintTest : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    ASSERT_TRUE(dir_.ok());
    CGApplySkinStyle(CGSkinStyleKind::light);
    CGSetMainWindow(frame_);
    // Message boxes are recorded instead of shown, so none can hold up the run, and a test can
    // check that there were none.
    SetSystemMessageBox(&boxes_);
    // The printer settings are shared by the process; the defaults keep an earlier test's choice
    // out of this one.
    AppPrinterSettings() = SAppPrinterSettings{};
  }
  // The global pointers lead to objects of the test and its fixture, so they are cleared before
  // those objects go.
  void TearDown() override {
    SetSystemPrintDialog(nullptr);
    SetSystemMessageBox(nullptr);
    CGSetMainWindow(nullptr);
    CGFontSizeType::SetMode(0);
    // The skins' bitmaps go with this test's root master.
    CGResetWidgetSkins();
    ScreenDialogTest::TearDown();
  }
  std::string Pdf() const { return dir_.path() + "/info.pdf"; }
  SPrintDialogAnswer Press() const {
    // The answer names the output file too, so the job needs no further question.
    SPrintDialogAnswer answer;
    answer.printer = u"Microsoft Print to PDF";
    answer.outputFile = CString(Utf8ToUtf16(Pdf()));
    return answer;
  }
  int PdfPages() const {
    const std::string info = test::RunCommand("pdfinfo '" + Pdf() + "'");
    const size_t at = info.find("Pages:");
    // Skips the six characters of "Pages:"; atoi passes over the blanks that follow. The -1 for
    // output without that line can never equal a real page count.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }

  test::TempFolder dir_{"fileinfo-print"};
  RecordingMessageBox boxes_;
};

TEST_F(FileInfoPrintTest, TableSheetsPrintTwoUpNumberedByTheSheet) {
  CWideDocument file(30);
  ASSERT_TRUE(file.Loaded());
  CScriptedPrintDialog printDialog({Press()});
  SetSystemPrintDialog(&printDialog);
  CPrintedInfoDlg dialog(frame_);
  dialog.ShowDocument(file.Doc());
  dialog.DoPrint();
  ASSERT_TRUE(std::filesystem::exists(Pdf()));
  // A precondition of the test: with fewer than three table pages the sheet count below would not
  // show the pairing.
  ASSERT_GE(dialog.tablePages, 3) << "the fixture is meant to need several table pages";
  ASSERT_TRUE(dialog.twoUp) << "a 12-row table fits twice on a sheet";
  // Two table pages share a sheet and an odd last page takes one alone, so 3 pages give 2 sheets
  // and 4 pages also give 2.
  const int sheets = (dialog.tablePages + 1) / 2;
  EXPECT_EQ(static_cast<int>(dialog.maxPage), sheets);
  EXPECT_EQ(PdfPages(), sheets);
  // The closing dash sends the text to standard output, where RunCommand picks it up.
  const std::string text = test::RunCommand("pdftotext -layout '" + Pdf() + "' -");
  for (int n = 1; n <= sheets; ++n)
    EXPECT_NE(text.find(std::to_string(n) + "/" + std::to_string(sheets)), std::string::npos) << n;
  EXPECT_NE(text.find("Uncorrected value"), std::string::npos);
  EXPECT_EQ(text.find("Basic Info."), std::string::npos) << "only the table prints";
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(FileInfoPrintTest, ALargeScreenPrintsInNormalSizesAndIsLargeAfter) {
  // Set before the document and the dialog are made, so that the dialog is built in Large sizes
  // and the job has to switch.
  CGFontSizeType::SetMode(1);
  CWideDocument file(2);
  ASSERT_TRUE(file.Loaded());
  CScriptedPrintDialog printDialog({Press()});
  SetSystemPrintDialog(&printDialog);
  CPrintedInfoDlg dialog(frame_);
  dialog.ShowDocument(file.Doc());
  dialog.DoPrint();
  // The mode was recorded while the job began; the next check reads it after DoPrint has returned.
  // Together they show the switch and the way back.
  EXPECT_EQ(dialog.modeWhilePrinting, 0);
  EXPECT_TRUE(CGFontSizeType::IsLarge());
  // Two channels fit on one table page, so the whole job is a single sheet.
  EXPECT_EQ(PdfPages(), 1);
}

}  // namespace
}  // namespace ost
