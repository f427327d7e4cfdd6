// The print-job driver over recording views: page numbers, parts, paper and failures, the PDF
// judged by pdfinfo; and the start watchdog in a child process.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "model/params/ZezaDurarParam.h"
#include "platform/Printers.h"
#include "platform/TextCodec.h"
#include "runner/OutputNames.h"
#include "runner/PrintDriver.h"
#include "runner/PrintViews.h"
#include "runner/ZezaDurarApp.h"
#include "tests/runner/RunnerFixtures.h"
#include "tests/support/ToolRun.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// One printed page: the view's id, the page number within its part (m_nCurPage) and the page
// number handed to PrintAutoPage, which runs on through the job. The defaulted comparison lets a
// whole log be checked against a list.
struct SPrinted {
  int view;
  uint32_t current;
  int global;
  bool operator==(const SPrinted&) const = default;
};

// A view of fixed page counts per part that records what it is asked to print.
class CRecordingView : public CZrViewZezaDurar {
 public:
  // The log is held by reference, so views of one job can share it and show their order; it must
  // outlive them. pagesPerPart needs at least one entry, because GetAutoPageCount takes size() -
  // 1.
  CRecordingView(int id, std::vector<int> pagesPerPart, bool list, std::vector<SPrinted>& log)
      : CZrViewZezaDurar(nullptr), id_(id), pages_(std::move(pagesPerPart)), list_(list), log_(log) {}
  // The periods of the tests are numbered by their start second from 1000.
  void SetZezaDurarPeriod(const SPeriod& period) override {
    ++periodsSet_;
    part_ = static_cast<size_t>(period.start.seconds - 1000);
  }
  void BeginZezaDurar(CDC*, CPrintInfo*, const SZezaDurarParam&) override { ++begun_; }
  // A part past the end of the list gets the last count, so {2} means two pages for each period.
  int GetAutoPageCount(CDC*) override { return pages_[std::min(part_, pages_.size() - 1)]; }
  void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam&) override {
    log_.push_back({id_, info->m_nCurPage, page});
    dc->TextOut(100, 100, CString(u"page ") + CString(Utf8ToUtf16(std::to_string(page))));
  }
  bool IsListView() const override { return list_; }
  size_t begun_ = 0;
  int periodsSet_ = 0;
  size_t part_ = 0;

 private:
  int id_;
  std::vector<int> pages_;
  bool list_;
  std::vector<SPrinted>& log_;
};

// The defaults are filled in first so that the fields set after them stand. The source path only
// names the job's file; the views of these tests hold no document.
SZezaDurarParam PdfJob(int16_t paper = DMPAPER_A4, int16_t orientation = DMORIENT_LANDSCAPE) {
  SAPTaskSetting r{};
  SetTaskSettingDefaults(r, 0);
  r.TaskType = kTaskTypePdf;
  r.PaperSize = paper;
  r.Orientation = orientation;
  r.ColorPrint = 1;
  return SZezaDurarParam(r, {CString(u"/in/T1.tsd")});
}

// Start and end are the same second, 1000 + i, from which CRecordingView gets back the part index
// i.
std::vector<SPeriod> Periods(int n) {
  std::vector<SPeriod> periods(n);
  for (int i = 0; i < n; ++i) periods[i].start.seconds = periods[i].end.seconds = 1000 + i;
  return periods;
}

// pdfinfo's page count and page size, "<pages> <size>".
std::string PdfInfo(const fs::path& pdf) {
  // A line "Page size: 841.89 x 595.276 pts" splits at blanks, so the width is field 3 and the
  // height field 5. The output keeps awk's line end, which the expected strings therefore carry
  // too.
  return test::RunCommand("pdfinfo " + test::ShellQuote(pdf.string()) +
                          " | awk '/^Pages:/{p=$2} /^Page size:/{s=$3\" x \"$5} END{print p, s}'")
      .output;
}

// Passes StartPage on to the real device context except at call number failAt_. The count runs
// over the life of the object, not per job.
class FailingStartPage : public IPrintDevice {
 public:
  int StartPage(CDC& dc) override { return ++calls_ == failAt_ ? SP_ERROR : dc.StartPage(); }
  int failAt_ = 3;
  int calls_ = 0;
};

class PrintDriverTest : public testing::Test {
 protected:
  // The print device is set for the whole process while the tests' devices are locals, so it is
  // reset even after a failed assertion; a later test would otherwise call a destroyed object.
  void TearDown() override { SetPrintDevice(nullptr); }
  CString Out(const char* name) { return CString(Utf8ToUtf16((dir_.path() / name).string())); }
  test::TempDir dir_;
  std::vector<SPrinted> log_;
};

TEST_F(PrintDriverTest, ViewsOverPeriodsNumberTheJobsPagesAndEachPartsOwn) {
  ASSERT_TRUE(test::ToolAvailable("pdfinfo"));
  CRecordingView graph(1, {2}, false, log_);
  CRecordingView list(2, {4}, true, log_);
  const SZezaDurarParam job = PdfJob();
  SPrintJob print;
  ASSERT_EQ(CAPPrintDriver::GetInstance().BeginPrintJob(print, job, Out("count.pdf")), 0);
  // Two graph pages for each of three periods and the list's four once: 2 * 3 + 4 = 10.
  EXPECT_EQ(CAPPrintDriver::GetInstance().CountPages(print, job, {&graph, &list}, Periods(3)), 10);
  // Counting needed an open job for its device context; nothing is to be printed from it.
  print.dc.AbortDoc();
  // From here the graph's counter covers PrintViews alone. The list's counter is not reset, so the
  // 1 expected of it below spans the counting above as well.
  graph.periodsSet_ = 0;

  ASSERT_EQ(CAPPrintDriver::GetInstance().PrintViews(job, Out("T1.pdf"), {&graph, &list}, Periods(3)), 0);
  // The second number starts again at 1 with each period and with the list, while the third runs
  // from 1 to 10 without a break.
  const std::vector<SPrinted> expected{{1, 1, 1}, {1, 2, 2}, {1, 1, 3}, {1, 2, 4}, {1, 1, 5},
                                       {1, 2, 6}, {2, 1, 7}, {2, 2, 8}, {2, 3, 9}, {2, 4, 10}};
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(graph.periodsSet_, 3 + 3) << "counting and printing set each period";
  EXPECT_EQ(list.periodsSet_, 1) << "a list prints over the first period only";
  // PaperSize 9 and Orientation 2 over the printer's portrait default: A4 landscape.
  EXPECT_EQ(PdfInfo(dir_.path() / "T1.pdf"), "10 841.89 x 595.276\n");
}

TEST_F(PrintDriverTest, APartOfNoPagesKeepsTheNextPartsNumber) {
  ASSERT_TRUE(test::ToolAvailable("pdfinfo"));
  // The middle period has no pages: the graph's third part must go on with job page 3, right after
  // page 2 of the first, and the list with page 4.
  CRecordingView graph(1, {2, 0, 1}, false, log_);
  CRecordingView list(2, {1}, true, log_);
  ASSERT_EQ(CAPPrintDriver::GetInstance().PrintViews(PdfJob(DMPAPER_A4, DMORIENT_PORTRAIT), Out("gap.pdf"),
                                                     {&graph, &list}, Periods(3)),
            0);
  const std::vector<SPrinted> expected{{1, 1, 1}, {1, 2, 2}, {1, 1, 3}, {2, 1, 4}};
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(PdfInfo(dir_.path() / "gap.pdf"), "4 595.276 x 841.89\n");
}

TEST_F(PrintDriverTest, AFailingStartPageAbortsTheJobAndLeavesNoFile) {
  FailingStartPage device;
  SetPrintDevice(&device);
  CRecordingView graph(1, {2}, false, log_);
  // Two pages for each of two periods would make four; the third StartPage fails, so the job ends
  // with 1 after two pages have been logged.
  EXPECT_EQ(CAPPrintDriver::GetInstance().PrintViews(PdfJob(), Out("failed.pdf"), {&graph}, Periods(2)), 1);
  EXPECT_EQ(log_.size(), 2u) << "pages before the failure only";
  EXPECT_FALSE(fs::exists(dir_.path() / "failed.pdf"));
  EXPECT_TRUE(fs::is_empty(dir_.path())) << "no temporary file either";
}

TEST_F(PrintDriverTest, AnUnknownPaperOrAFailingStartDocIsAFailedJob) {
  CRecordingView graph(1, {1}, false, log_);
  EXPECT_EQ(CAPPrintDriver::GetInstance().PrintViews(PdfJob(99), Out("paper.pdf"), {&graph}, Periods(1)), 1);
  // Refuses the job at StartDoc, before a page can begin.
  struct : IPrintDevice {
    int StartDoc(CDC&, const DOCINFOW&) override { return SP_ERROR; }
  } refusing;
  SetPrintDevice(&refusing);
  EXPECT_EQ(CAPPrintDriver::GetInstance().PrintViews(PdfJob(), Out("doc.pdf"), {&graph}, Periods(1)), 1);
  // Both failed jobs shared this log and this folder, so one check covers the two.
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// A job without a page is done but writes nothing: no blank page, and its reserved name goes.
TEST_F(PrintDriverTest, AJobWithoutPagesIsDoneAndWritesNoFile) {
  CString reserved;
  // The reservation creates the file itself, so the job has something to remove even though it
  // never prints.
  ASSERT_TRUE(ReserveUniquePath(Out("none"), u".pdf", reserved));
  ASSERT_TRUE(fs::exists(dir_.path() / "none.pdf"));
  EXPECT_EQ(CAPPrintDriver::GetInstance().PrintViews(PdfJob(), reserved, {}, Periods(1)), 0);
  EXPECT_FALSE(fs::exists(dir_.path() / "none.pdf"));
  std::vector<SPrinted> log;
  // Here a view is present but has no pages in either period, unlike the empty view list above;
  // the outcome must be the same.
  CRecordingView empty(1, {0, 0}, false, log);
  std::vector<CZrViewZezaDurar*> views{&empty};
  EXPECT_EQ(CAPPrintDriver::GetInstance().PrintViews(PdfJob(), Out("empty.pdf"), views, Periods(2)), 0);
  EXPECT_FALSE(fs::exists(dir_.path() / "empty.pdf"));
}

// The lookup goes by driver name and answers the printer's name. An unknown driver gives an empty
// string and an unknown printer gives false, rather than some default printer.
TEST(CAPPrintDriverPrinters, ThePdfPrinterIsFoundByItsDriverInAnyCase) {
  EXPECT_EQ(CAPPrintDriver::GetInstance().FindPrinterByDriver(u"microsoft print TO pdf"), CString(kPdfPrinterName));
  EXPECT_TRUE(CAPPrintDriver::GetInstance().FindPrinterByDriver(u"No Such Driver").IsEmpty());
  EXPECT_FALSE(CAPPrintDriver::GetInstance().SelectPrinterByName(u"No Such Printer"));
}

TEST(CAPPrintDriverContinue, PrintingGoesOnUnlessTheMaximumIsOpenPastTheFirstPage) {
  struct Case {
    uint32_t max, current;
    bool goesOn;
  } cases[] = {{0xFFFF, 1, true}, {0xFFFF, 2, false}, {10, 2, true}, {0, 5, true}};
  for (const Case& c : cases) {
    CPrintInfo info;
    info.SetMaxPage(c.max);
    info.m_nCurPage = c.current;
    CAPPrintDriver::PrepareContinue(info);
    EXPECT_EQ(info.m_bContinuePrinting, c.goesOn) << c.max << " " << c.current;
  }
}

// StartDoc held for `ms`: the job's outcome in a child process.
class SlowStartDoc : public IPrintDevice {
 public:
  explicit SlowStartDoc(int ms) : ms_(ms) {}
  int StartDoc(CDC& dc, const DOCINFOW& doc) override {
    // Blocks the calling thread and only then passes the call on, so a process that outlives the
    // wait gets a normal job.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms_));
    return dc.StartDoc(doc);
  }

 private:
  int ms_;
};

// Nine seconds stay just under the watchdog's ten. The job runs in the test program itself, so a
// watchdog that fired early would end all the tests with status 0 instead of failing this one.
TEST(CAPStartDocWatchdog, AStartDocBackAfterNineSecondsGoesOn) {
  test::TempDir dir;
  SlowStartDoc device(9000);
  SetPrintDevice(&device);
  std::vector<SPrinted> log;
  CRecordingView graph(1, {1}, false, log);
  const CString out(Utf8ToUtf16((dir.path() / "slow.pdf").string()));
  EXPECT_EQ(CAPPrintDriver::GetInstance().PrintViews(PdfJob(), out, {&graph}, Periods(1)), 0);
  SetPrintDevice(nullptr);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(fs::exists(dir.path() / "slow.pdf"));
}

TEST(CAPStartDocWatchdogDeathTest, AStartDocStuckTenSecondsEndsTheProcessWithZero) {
  // The fast style forks the child at the statement, so parent and child share the folder made
  // above. A child that ran the test again from its start would make its own folder, and the check
  // of the reserved file at the end would look at the wrong one.
  GTEST_FLAG_SET(death_test_style, "fast");
  test::TempDir dir;
  const fs::path reserved = dir.path() / "stuck.pdf";
  { std::ofstream(reserved.string()); }
  const auto begun = std::chrono::steady_clock::now();
  // The exit with 3 is reached only if PrintViews returns, so status 0 can come only from the
  // watchdog. The 30 second hold is far past its limit.
  EXPECT_EXIT(
      {
        SlowStartDoc device(30000);
        SetPrintDevice(&device);
        std::vector<SPrinted> log;
        CRecordingView graph(1, {1}, false, log);
        CAPPrintDriver::GetInstance().PrintViews(PdfJob(), CString(Utf8ToUtf16(reserved.string())), {&graph},
                                                 Periods(1));
        std::exit(3);
      },
      testing::ExitedWithCode(0), "");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  EXPECT_GE(seconds, 10.0);
  // The margin of 1.5 seconds leaves room for starting the child and for its clean-up.
  EXPECT_LT(seconds, 11.5);
  EXPECT_FALSE(fs::exists(reserved)) << "the reservation is removed before the exit";
}

// The runner itself over a printer whose StartDoc never returns: it ends with 0 after the
// watchdog's ten seconds, the file keeps its running status and its reserved name is gone.
TEST(CAPStartDocWatchdogDeathTest, TheRunnerStuckInStartDocLeavesTheFileRunning) {
  // As above, the forked child must work on the parent's folder, since the parent reads the task
  // file and the output folder afterwards.
  GTEST_FLAG_SET(death_test_style, "fast");
  test::TempDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const fs::path t1 = dir.path() / "T1.tsd";
  // PdfRecord prints the alarm list, and T1Spec puts an alarm in the data by default, so the job
  // has a page to print and gets as far as StartDoc.
  ASSERT_TRUE(test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(60))));
  const fs::path task = dir.path() / "task.apt";
  ASSERT_TRUE(test::WriteBytes(task, test::TaskFileBytes(test::PdfRecord(out), {t1.string()})));
  const auto begun = std::chrono::steady_clock::now();
  // The device is set before the program starts its work. A task file that could not be loaded
  // would also end in 3, so it cannot pass for the watchdog's exit.
  EXPECT_EXIT(
      {
        SlowStartDoc device(30000);
        SetPrintDevice(&device);
        CKtvwZezaDurar app;
        if (app.InitInstance({CString(u"/APC=") + CString(Utf8ToUtf16(task.string()))})) app.Run();
        std::exit(3);
      },
      testing::ExitedWithCode(0), "");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  EXPECT_GE(seconds, 10.0);
  EXPECT_LT(seconds, 11.5);
  // Reads the first item's status straight from the file the child left: items begin at byte 2280
  // and the status lies 520 bytes into each.
  const test::CommandResult r = test::RunPython(dir.path().string(), R"PY(
import struct, sys
print(struct.unpack_from("<I", open(sys.argv[1], "rb").read(), 2280 + 520)[0])
)PY",
                                                {task.string()});
  EXPECT_EQ(r.output, "2\n") << "the running status stays";
  EXPECT_TRUE(fs::is_empty(out)) << "no reservation of T1_ALARM.pdf left";
}

}  // namespace
}  // namespace ost
