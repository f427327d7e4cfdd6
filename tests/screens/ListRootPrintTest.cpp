// The list root printed to PDF files, judged by the PDF tools.
#include <gtest/gtest.h>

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
#include "tests/model/lists/ListFixtures.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/ToolRun.h"
#include "tests/support/screen/PinnedFonts.h"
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

}  // namespace
}  // namespace ost
