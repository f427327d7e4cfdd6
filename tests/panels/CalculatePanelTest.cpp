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
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ToolRun.h"
#include "tests/support/screen/fixture/ScreenFixture.h"

namespace ost {
namespace {

std::string U8(const CString& s) { return Utf16ToUtf8(s.str()); }

class COpener : public IReaderOpener {
 public:
  explicit COpener(IFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~COpener() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(IFileAccess*) override {}

 private:
  IFileAccess& reader_;
};

class CTopApplication : public IDataDocApplication {
 public:
  CGCommonDoc* FindTopDataDoc() const override { return top; }
  CGCommonDoc* top = nullptr;
};

class CStatisticsHost : public IDataDocCommandHost {
 public:
  bool IsStatisticsAvailable() const override { return true; }
};

TEST(CalculatePanel, TitleCloseAndTheConvertorsExport) {
  CTopApplication app;
  SetDataDocApplication(&app);
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  shape.dataCount = 60;
  shape.storageTypes = {2, 2, 2};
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
  std::vector<bool> shows;
  CCalculatePanel panel(root, [&](bool shown) { shows.push_back(shown); });
  EXPECT_EQ(U8(panel.GetCaption()), "Statistics");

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
  EXPECT_EQ(shows, std::vector<bool>{false});
  // The results stay after Close.
  EXPECT_EQ(panel.GetRowCount(), 3);

  // The export through the text convertor: the caption, the section, the headings of the shown
  // columns and a row per channel.
  root->GetPanel()->GetColumn(2)->SetState(0);
  CStatisticsHost host;
  SetDataDocCommandHost(&host);
  SetStatisticsPanelPort(&panel);
  SetDecimalPointType(0);
  test::TempDir dir;
  const std::string path = dir.path().string() + "/statistics.csv";
  CTextConvertor text(&doc);
  EXPECT_EQ(text.ConvertActiveStatistics(CString(Utf8ToUtf16(path))), 1);
  SetStatisticsPanelPort(nullptr);
  SetDataDocCommandHost(nullptr);
  SetDataDocApplication(nullptr);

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
  EXPECT_EQ(r.output, "6\n" + U8(panel.GetCaption()) +
                          "\n['Section', ':', '5', '-', '50']\n['Channel', 'MIN', 'MAX', 'Mean', 'RMS']\nCHA0 5\n");
}

}  // namespace
}  // namespace ost
