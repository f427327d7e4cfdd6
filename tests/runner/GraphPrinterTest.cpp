// The graph view's printing through the runner's graph-printer interface, with a stand-in root:
// the job's settings reach it before each part, each period's pages follow one another, and the
// list follows the graph in one combined PDF.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/document/DataDoc.h"
#include "model/params/ZezaDurarParam.h"
#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "runner/PrintViews.h"
#include "runner/ZezaDurarApp.h"
#include "tests/runner/RunnerProgram.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Two pages per period; each page shows the period's start second and the job's page number.
class CStandInGraph : public IZezaDurarGraphPrinter {
 public:
  CStandInGraph(CGDataDoc& doc, std::vector<std::string>& log) : doc_(doc), log_(log) {}
  void ApplyZezaDurarParams(const SZezaDurarParam& settings) override {
    log_.push_back("apply " + std::to_string(settings.GetPrintTypes()));
  }
  void BeginZezaDurar(CDC*, CPrintInfo*, const SZezaDurarParam&) override {
    SPreciseTime start, end;
    doc_.GetPrintRangeTimes(start, end);
    log_.push_back("begin " + std::to_string(start.seconds - test::kFixtureStart));
  }
  int GetPrintPageCount(CDC*) override { return 2; }
  void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam&) override {
    log_.push_back("page " + std::to_string(info->m_nCurPage) + "/" + std::to_string(page));
    dc->TextOut(600, 600, CString(u"graph page ") + CString(Utf8ToUtf16(std::to_string(page))));
  }

 private:
  CGDataDoc& doc_;
  std::vector<std::string>& log_;
};

TEST(GraphPrinter, TheGraphPrintsEachPeriodThenTheListInOneCombinedPdf) {
  ASSERT_TRUE(test::ToolAvailable("pdfinfo") && test::ToolAvailable("pdftotext"));
  test::TempDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  // From 23:59:50 to 00:00:10 two days on; the window 23:59:55-00:00:05 crosses each midnight.
  const fs::path t1 = dir.path() / "T1.tsd";
  ASSERT_TRUE(test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(86400 + 21, "S1", "TQ20", true,
                                                                   test::kFixtureStart - 10))));
  SAPTaskSetting record = test::PdfRecord(out);
  record.PrintTypes = 1 | 0x10000;
  record.PageCombination = 1;
  record.RangeAll = 0;
  const uint8_t start[3] = {23, 59, 55}, end[3] = {0, 0, 5};
  std::copy(start, start + 3, record.RangeStart);
  std::copy(end, end + 3, record.RangeEnd);
  const fs::path task = dir.path() / "task.apt";
  ASSERT_TRUE(test::WriteBytes(task, test::TaskFileBytes(record, {t1.string()})));

  std::vector<std::string> log;
  SetZezaDurarGraphPrinterFactory([&](CGDataDoc& doc) { return std::make_unique<CStandInGraph>(doc, log); });
  {
    CKtvwZezaDurar app;
    ASSERT_TRUE(app.InitInstance({CString(u"/APC=") + CString(Utf8ToUtf16(task.string()))}));
    EXPECT_EQ(app.Run(), 0);
    CAPPrtCvtTaskManager::GetInstance().Close();
  }
  SetZezaDurarGraphPrinterFactory(nullptr);

  // Counting prepares each period once, printing once more.
  const std::vector<std::string> expected{"apply 65537", "begin -5",    "apply 65537", "begin 86395", "apply 65537",
                                          "begin -5",    "page 1/1",    "page 2/2",    "apply 65537", "begin 86395",
                                          "page 1/3",    "page 2/4"};
  EXPECT_EQ(log, expected);
  const std::string info = test::RunCommand("pdfinfo " + test::ShellQuote((out / "T1.pdf").string()) +
                                            " | awk '/^Pages:/{print $2}'")
                               .output;
  EXPECT_EQ(info, "5\n") << "four graph pages and the alarm list's page";
  const std::string text = test::RunCommand("pdftotext " + test::ShellQuote((out / "T1.pdf").string()) + " -").output;
  EXPECT_NE(text.find("graph page 4"), std::string::npos) << text;
  EXPECT_NE(text.find("5/5"), std::string::npos) << "the list's page carries the job's number: " << text;
}

// A graph root that cannot be built: the view's error 0 goes to standard error at once (nobody
// answers a box), the graph prints nothing and the file's result is 0.
TEST(GraphPrinter, ARootThatCannotBeBuiltReportsErrorZeroAndTheFileIsDone) {
  test::TempDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const fs::path t1 = dir.path() / "T1.tsd";
  ASSERT_TRUE(test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(60))));
  SAPTaskSetting record = test::PdfRecord(out);
  record.PrintTypes = 1;
  const fs::path task = dir.path() / "task.apt";
  ASSERT_TRUE(test::WriteBytes(task, test::TaskFileBytes(record, {t1.string()})));

  SetZezaDurarGraphPrinterFactory([](CGDataDoc&) { return std::unique_ptr<IZezaDurarGraphPrinter>(); });
  ::testing::internal::CaptureStderr();
  {
    CKtvwZezaDurar app;
    ASSERT_TRUE(app.InitInstance({CString(u"/APC=") + CString(Utf8ToUtf16(task.string()))}));
    EXPECT_EQ(app.Run(), 0);
    CAPPrtCvtTaskManager::GetInstance().Close();
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  SetZezaDurarGraphPrinterFactory(nullptr);
  EXPECT_NE(err.find("OstZezaDurar: error 0\n"), std::string::npos) << err;
  const test::CommandResult words = test::RunPython(dir.path().string(), R"PY(
import struct, sys
data = open(sys.argv[1], "rb").read()
print("%d:%d" % struct.unpack_from("<Ii", data, 2280 + 520))
)PY",
                                                    {task.string()});
  EXPECT_EQ(words.output, "3:0\n");
  EXPECT_TRUE(fs::is_empty(out)) << "no page, no file";
}

}  // namespace
}  // namespace ost
