// Report and manual-sample print tasks: the report-kind table over a view that offers chosen
// kinds, the kinds restored after each run, and .kar and .tmn files printed by their screens
// through the runner program.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "model/params/ZezaDurarParam.h"
#include "runner/MainFrameZezaDurar.h"
#include "runner/PrintDriver.h"
#include "runner/RptFileTask.h"
#include "runner/TextPrintViews.h"
#include "tests/runner/RunnerProgram.h"
#include "tests/support/ReportTextBuilder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// A report view offering the given kinds; it records the job's ReportKinds of each job.
class COfferingReportView : public CKtvwTSVReportViewZezaDurar {
 public:
  // The frame owns the view and the tests close the document before they look at the result, so
  // the list of jobs is the caller's and held by reference.
  COfferingReportView(int offered, std::vector<int>& jobs)
      : CKtvwTSVReportViewZezaDurar(nullptr), offered_(offered), jobs_(jobs) {}
  int GetReportKinds() const override { return offered_; }
  void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) override {
    // Notes the kinds as the job sees them while it runs, which is how the tests tell a job
    // narrowed to one kind from a combined one.
    jobs_.push_back(settings.GetReportItems());
    CKtvwTSVReportViewZezaDurar::BeginZezaDurar(dc, info, settings);
  }

 private:
  int offered_;
  std::vector<int>& jobs_;
};

// Refuses each page, so a job fails at its first.
class FailingStartPage : public IPrintDevice {
 public:
  int StartPage(CDC&) override { return SP_ERROR; }
};

// Directory order is unspecified; sorting makes the names comparable with a fixed list.
std::vector<std::string> Files(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A kind gets a job only if it is both asked and offered, and nothing left to print still counts
// as success. The jobs column is in running order, which does not follow the order in the mask;
// the files column is sorted by name, so its rows do not line up with the jobs. A combined task
// hands both kinds to one job, and its file name has no kind suffix.
TEST(CAPRptFileTask, TheReportKindTable) {
  struct Case {
    const char* name;
    int asked, offered;
    bool combined;
    int result;
    std::vector<int> jobs;
    std::vector<std::string> files;
  } cases[] = {
      {"Daily and Monthly asked, Daily offered",
       kReportDaily | kReportMonthly,
       kReportDaily,
       false,
       0,
       {kReportDaily},
       {"R_REPORT_DAY.pdf"}},
      {"Hourly asked, Daily offered: nothing", kReportHourly, kReportDaily, false, 0, {}, {}},
      {"Free before Hourly",
       kReportHourly | kReportFree,
       kReportHourly | kReportFree,
       false,
       0,
       {kReportFree, kReportHourly},
       {"R_REPORT_FREE.pdf", "R_REPORT_HOUR.pdf"}},
      {"All and COLUMN BAR last",
       kReportColumnBar | kReportAll | kReportDailyCustom,
       0x1FF,
       false,
       0,
       {kReportDailyCustom, kReportAll, kReportColumnBar},
       {"R_REPORT_ALL.pdf", "R_REPORT_CUSTOM.pdf", "R_REPORT_INTEG.pdf"}},
      {"combined: one job of all asked kinds",
       kReportDaily | kReportMonthly,
       0x1FF,
       true,
       0,
       {kReportDaily | kReportMonthly},
       {"R.pdf"}},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so that the listing shows only this case's files.
    test::TempDir dir;
    SAPTaskSetting r{};
    SetTaskSettingDefaults(r, 0);
    r.TaskType = kTaskTypePdf;
    r.PaperSize = 9;
    r.Orientation = 1;
    r.ReportKinds = static_cast<uint32_t>(c.asked);
    r.PageCombination = c.combined ? 1 : 0;
    SetFieldText(r.OutputFolder, Utf8ToUtf16(dir.path().string()));
    SZezaDurarParam job(r, {CString(u"/in/R.kar")});
    std::vector<int> jobs;
    CMainFrameZezaDurar& frame = CMainFrameZezaDurar::GetInstance();
    // The view is handed to the frame directly, so no file is needed at the path; the path still
    // gives the output name its "R".
    frame.OpenTextDocument(std::make_unique<COfferingReportView>(c.offered, jobs), u"R.kar");
    EXPECT_EQ(CAPRptFileTask(u"/in/R.kar", &job, frame).Run(), c.result) << c.name;
    frame.CloseDocument();
    EXPECT_EQ(jobs, c.jobs) << c.name;
    EXPECT_EQ(Files(dir.path()), c.files) << c.name;
    // Single jobs narrow the kinds in this same settings object, so they must be put back before
    // it is used for a next file.
    EXPECT_EQ(job.GetReportItems(), c.asked) << c.name << ": the task's kinds come back";
  }
}

TEST(CAPRptFileTask, AFailedJobStopsTheKindsRestoresThemAndLeavesNoFile) {
  test::TempDir dir;
  SAPTaskSetting r{};
  SetTaskSettingDefaults(r, 0);
  r.TaskType = kTaskTypePdf;
  r.PaperSize = 9;
  // Free runs before Hourly, as the table above shows, so it is the one that meets the failing
  // page.
  r.ReportKinds = kReportFree | kReportHourly;
  r.SerialNoPrefix = 1;
  SetFieldText(r.OutputFolder, Utf8ToUtf16(dir.path().string()));
  SZezaDurarParam job(r, {CString(u"/in/R.kar")});
  std::vector<int> jobs;
  FailingStartPage device;
  SetPrintDevice(&device);
  CMainFrameZezaDurar& frame = CMainFrameZezaDurar::GetInstance();
  frame.OpenTextDocument(std::make_unique<COfferingReportView>(0x1FF, jobs), u"R.kar");
  EXPECT_EQ(CAPRptFileTask(u"/in/R.kar", &job, frame).Run(), 1);
  // The frame and the print device outlast this test while the local device does not, so it is
  // taken out before the remaining checks.
  SetPrintDevice(nullptr);
  EXPECT_EQ(jobs, std::vector<int>{kReportFree}) << "no kind after the failed one";
  EXPECT_EQ(job.GetReportItems(), kReportFree | kReportHourly);
  EXPECT_TRUE(Files(dir.path()).empty()) << "the reservation of S_1__R_REPORT_FREE.pdf is gone";

  // A manual-sample view is not a report view, and no view is none: 8.
  frame.OpenTextDocument(std::make_unique<CKtvwTSVManualViewZezaDurar>(nullptr), u"R.kar");
  EXPECT_EQ(CAPRptFileTask(u"/in/R.kar", &job, frame).Run(), 8);
  frame.CloseDocument();
  EXPECT_EQ(CAPRptFileTask(u"/in/R.kar", &job, frame).Run(), 8);
  // Asked only after the document is closed, so this 8 is for the missing view and not for one of
  // the wrong type.
  EXPECT_EQ(CAPManualFileTask(u"/in/R.kar", &job, frame).Run(), 8);
}

class TextFileTasks : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion in SetUp also skips the test body, so a missing tool is reported once and
    // not as a series of odd page counts.
    ASSERT_TRUE(test::ToolAvailable("pdftotext") && test::ToolAvailable("pdfinfo"));
    fs::create_directories(dir_.path() / "out");
  }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_.path() / name;
    test::WriteBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
    return p.string();
  }
  // Writes task.apt anew, runs the real program on it and reads back what the program stored in
  // that same file. The answer is one "status:result" pair for each input file, in order; "3:0" is
  // a finished file without an error.
  std::string Run(SAPTaskSetting record, const std::vector<std::string>& files) {
    const fs::path task = dir_.path() / "task.apt";
    test::WriteBytes(task, test::TaskFileBytes(record, files));
    EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task.string())), 0);
    // The item count is at byte 2276 and the items of 528 bytes follow from 2280, with the status
    // at 520 and the signed result right after it. The second item's status is thus at 2280 + 528
    // + 520 = 3328.
    return test::RunPython(dir_.path().string(), R"PY(
import struct, sys
data = open(sys.argv[1], "rb").read()
(count,) = struct.unpack_from("<I", data, 2276)
print(" ".join("%d:%d" % struct.unpack_from("<Ii", data, 2280 + 528 * i + 520) for i in range(count)))
)PY",
                           {task.string()})
        .output;
  }
  std::string Text(const std::string& name) {
    // The layout option keeps the values of a table row on one line, as the search for two
    // neighbouring values needs; the final dash sends the text to standard output.
    return test::RunCommand("pdftotext -layout " + test::ShellQuote((dir_.path() / name).string()) + " -").output;
  }
  int Pages(const std::string& name) {
    const std::string info =
        test::RunCommand("pdfinfo " + test::ShellQuote((dir_.path() / name).string()) + " | awk '/^Pages:/{print $2}'")
            .output;
    // An unreadable file gives no "Pages:" line; -1 then fails the comparison, where std::stoi
    // would throw on the empty text.
    return info.empty() ? -1 : std::stoi(info);
  }
  test::TempDir dir_;
};

TEST_F(TextFileTasks, ReportItemsPrintTheirScreensPagesAndAManualSampleFileItsSheet) {
  const std::string kar = Write("R1.kar", test::LargeReportText(3, 40, 3));
  const std::string tmn = Write("M1.tmn",
                                "QOMB\r\nManual Sample Data\tVersion 1\r\nModel\tTQ20\r\nSerial No.\tS9\r\n"
                                "Ch\tCH001\tCH002\r\nUnit\tdegC\tdegC\r\n2024/01/01 01:00:00\t12.5\t7.25\r\n");
  // One job per report item, each numbered on its own.
  SAPTaskSetting record = test::PdfRecord(dir_.path() / "out");
  record.ReportKinds = kReportHourly | kReportDaily;
  EXPECT_EQ(Run(record, {kar, tmn}), "3:0 3:0\n");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_.path() / "out")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The manual-sample file ignores the report kinds: one file, no suffix. Stopping here on other
  // names keeps the page counts below from being taken of files that do not exist.
  ASSERT_EQ(names, (std::vector<std::string>{"M1.pdf", "R1_REPORT_DAY.pdf", "R1_REPORT_HOUR.pdf"}));
  // Both counts are kept, because the combined job below must have exactly their sum.
  const int hourly = Pages("out/R1_REPORT_HOUR.pdf"), daily = Pages("out/R1_REPORT_DAY.pdf");
  EXPECT_GT(hourly, 1);
  EXPECT_GE(daily, 1);
  const std::string manual = Text("out/M1.pdf");
  EXPECT_NE(manual.find("Manual Sample File[M1.tmn]"), std::string::npos) << manual;
  // The column padding depends on the layout, so any number of blanks is accepted between the two
  // values.
  EXPECT_TRUE(std::regex_search(manual, std::regex("12\\.5 +7\\.25"))) << manual;
  EXPECT_NE(manual.find("1/1"), std::string::npos) << manual;

  // Both items in one job: the pages of both, the headers numbering the whole job.
  record = test::PdfRecord(dir_.path() / "one");
  fs::create_directories(dir_.path() / "one");
  record.ReportKinds = kReportHourly | kReportDaily;
  record.PageCombination = 1;
  EXPECT_EQ(Run(record, {kar}), "3:0\n");
  // With 3 hourly and 2 daily pages, for example, the headers must run from 1/5 to 5/5 and not
  // start again at the second kind.
  const int total = hourly + daily;
  EXPECT_EQ(Pages("one/R1.pdf"), total);
  const std::string report = Text("one/R1.pdf");
  EXPECT_NE(report.find("Report File[R1.kar]"), std::string::npos) << report;
  EXPECT_NE(report.find("1/" + std::to_string(total)), std::string::npos) << report;
  EXPECT_NE(report.find(std::to_string(total) + "/" + std::to_string(total)), std::string::npos) << report;

  // Free asked of a file without Free records: no job, no page.
  record = test::PdfRecord(dir_.path() / "free");
  fs::create_directories(dir_.path() / "free");
  record.ReportKinds = kReportFree;
  // The file still ends as finished without an error; only the empty folder shows that nothing was
  // printed.
  EXPECT_EQ(Run(record, {kar}), "3:0\n");
  EXPECT_TRUE(Files(dir_.path() / "free").empty());
}

}  // namespace
}  // namespace ost
