// A Print task on a CUPS queue through the runner program: a private scheduler takes the job, and
// its capture backend shows the document and the job's options.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <filesystem>

#include "platform/Printers.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Printer.h"
#include "runner/OutputJournal.h"
#include "tests/runner/CupsServer.h"
#include "tests/runner/RunnerProgram.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

TEST(CupsQueue, APrintTaskSpoolsThePdfWithItsMediaOrientationAndColour) {
  test::CCupsServer cups;
  std::string why;
  if (!cups.Start(why)) GTEST_SKIP() << why;
  ASSERT_TRUE(test::ToolAvailable("pdfinfo"));
  test::TempDir dir;
  const fs::path t1 = dir.path() / "T1.tsd";
  ASSERT_TRUE(test::WriteBytes(t1, test::BuildNktFile(test::T1Spec(60))));
  SAPTaskSetting record = test::PdfRecord(dir.path() / "unused");
  record.TaskType = kTaskTypePrint;
  SetFieldText(record.PrinterName, u"capq");
  const fs::path task = dir.path() / "task.apt";
  ASSERT_TRUE(test::WriteBytes(task, test::TaskFileBytes(record, {t1.string()})));
  EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task.string()), "CUPS_SERVER=" + cups.Server()), 0);

  const test::CommandResult result = test::RunPython(dir.path().string(), R"PY(
import struct, sys
print(struct.unpack_from("<Ii", open(sys.argv[1], "rb").read(), 2280 + 520))
)PY",
                                                     {task.string()});
  EXPECT_EQ(result.output, "(3, 0)\n");
  ASSERT_TRUE(cups.WaitCompleted("capq-1")) << cups.Lp("lpstat -W all -o").output;
  const std::string info = test::RunCommand("pdfinfo " + test::ShellQuote(cups.Capture("job-1.pdf").string()) +
                                            " | awk '/^Pages:/{p=$2} /^Page size:/{s=$3\" x \"$5} END{print p, s}'")
                               .output;
  EXPECT_EQ(info, "1 841.89 x 595.276\n");
  const std::string options = test::ReadWholeFile(cups.Capture("job-1.options"));
  EXPECT_EQ(options.substr(0, options.find('\n')), "T1.tsd") << "the job's title is the document's";
  EXPECT_NE(options.find("media=iso_a4_210x297mm"), std::string::npos) << options;
  EXPECT_NE(options.find("orientation-requested=4"), std::string::npos) << options;
  EXPECT_NE(options.find("print-color-mode=color"), std::string::npos) << options;
}

TEST(CupsQueue, TheDestinationsLeadTheListDefaultFirstWithTheirMappedMedia) {
  test::CCupsServer cups;
  std::string why;
  if (!cups.Start(why)) GTEST_SKIP() << why;
  cupsSetServer(cups.Server().c_str());
  CCupsPrinterList list;
  const std::vector<CString> names = list.PrinterNames();
  const std::vector<int16_t> raw = list.PrinterPaperCodes(u"capq");
  const std::vector<int16_t> papers = list.PrinterPaperCodes(u"apq");
  cupsSetServer(nullptr);
  // The default queue leads although another sorts before it.
  EXPECT_EQ(names, (std::vector<CString>{u"capq", u"apq", CString(kPdfPrinterName)}));
  EXPECT_TRUE(raw.empty()) << "a raw queue names no media";
  // The postcard (jpn_hagaki_100x148mm) has no paper code: left out.
  EXPECT_EQ(papers, (std::vector<int16_t>{9, 1}));
}

// What the runner's stop does (SIGTERM): the job of the unfinished file, made at its StartDoc and
// never sent, is cancelled, not left held in the queue; the job of a file whose end was written
// stays. The queue is stopped so that a finished job waits in it, where a cancel would reach it.
TEST(CupsQueue, AStopCancelsTheJobOfTheUnfinishedFileAndKeepsTheFinishedOnes) {
  test::CCupsServer cups;
  std::string why;
  if (!cups.Start(why)) GTEST_SKIP() << why;
  ASSERT_EQ(cups.Lp("cupsdisable capq").status, 0);
  cupsSetServer(cups.Server().c_str());
  SetOutputList(CString());
  const auto startJob = [](CDC& dc, const char16_t* name) {
    DOCINFOW doc;
    doc.lpszDocName = name;
    return CreatePrinterDC(dc, u"capq", DEVMODEW{}, CString()) && dc.StartDoc(doc) > 0 && dc.StartPage() > 0 &&
           dc.EndPage() > 0;
  };

  BeginJournalFile(0);
  CDC finished;
  ASSERT_TRUE(startJob(finished, u"done.tsd"));
  ASSERT_GT(finished.EndDoc(), 0);
  EndJournalFile([] {});

  BeginJournalFile(1);
  CDC unfinished;
  ASSERT_TRUE(startJob(unfinished, u"half.tsd"));
  const std::string before = cups.Lp("lpstat -o capq").output;
  EXPECT_NE(before.find("capq-1 "), std::string::npos) << before;
  EXPECT_NE(before.find("capq-2 "), std::string::npos) << before;

  RemoveUnfinishedOutputs();
  const std::string after = cups.Lp("lpstat -o capq").output;
  cupsSetServer(nullptr);
  EXPECT_NE(after.find("capq-1 "), std::string::npos) << "the finished file's job stays: " << after;
  EXPECT_EQ(after.find("capq-2 "), std::string::npos) << "the unfinished file's job is cancelled: " << after;
  EXPECT_NE(cups.Lp("lpstat -W completed -o capq").output.find("capq-2 "), std::string::npos)
      << "a cancelled job is listed with the ended ones";
}

}  // namespace
}  // namespace ost
