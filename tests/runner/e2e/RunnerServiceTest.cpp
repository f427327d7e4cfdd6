// Files moved into a watched folder of the running print service reach the real runner, which
// converts them; results the runner writes reach the service's error log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "tests/runner/CupsServer.h"
#include "tests/runner/RunnerProgram.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/service/e2e/ServiceRun.h"
#include "tests/support/ReportTextBuilder.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Puts a file in place the way a copy does: written beside the folder, then moved in.
void MoveInto(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string staging = folder + "/../staging-" + name;
  test::WriteBytes(staging, bytes);
  if (test::RunAsRoot()) ::chown(staging.c_str(), test::kServiceUid, test::kServiceGid);
  fs::rename(staging, folder + "/" + name);
}

TEST(RunnerUnderTheService, AFileMovedIntoAConvertTasksFolderBecomesWorkbooks) {
  test::ServiceRun run;
  ASSERT_TRUE(run.ok());
  // The real runner in place of the stand-in.
  fs::copy_file(RUNNER_PROGRAM_PATH, run.base() + "/bin/OstZezaDurar", fs::copy_options::overwrite_existing);
  run.SetEnvironment("XDG_CACHE_HOME", run.Folder("cache"));
  const std::string watch = run.Folder("watch"), out = run.Folder("out");
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, watch, out, kFileKindData, 7, kTaskTypeConvert);
  SAPTaskSetting& r = image.tasks[0];
  r.RangeAll = 1;
  r.ConvertData = 1 | 2;
  r.OutputFormat = 0;
  r.ConvertGroupFrom = 1;
  r.ConvertGroupTo = 1;
  run.WriteSettings(image);
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();

  MoveInto(watch, "T1.tsd", test::BuildNktFile(test::T1Spec(60)));
  std::mt19937 random(11);
  std::vector<uint8_t> noise(2048);
  for (auto& byte : noise) byte = static_cast<uint8_t>(random());
  MoveInto(watch, "junk.tsd", noise);
  // A model the reader opens but the runner does not take (one the reader does not know, such
  // as TQ99, opens as no document: 4).
  MoveInto(watch, "T99.tsd", test::BuildNktFile(test::T1Spec(60, "S9", "ZEPConf")));

  ASSERT_TRUE(test::WaitFor([&] { return fs::exists(out + "/T1_ALARM.xlsx"); }, 60)) << run.Log();
  ASSERT_TRUE(run.WaitLog("code = 4")) << run.Log();
  ASSERT_TRUE(run.WaitLog("code = 8")) << run.Log();
  EXPECT_NE(run.Log().find("Fail executing"), std::string::npos);
  const std::string errors = run.Ask(3);
  EXPECT_NE(errors.find("\"code\": 4"), std::string::npos) << errors;
  EXPECT_NE(errors.find(watch + "/junk.tsd"), std::string::npos) << errors;
  EXPECT_NE(errors.find("\"code\": 8"), std::string::npos) << errors;
  EXPECT_NE(errors.find(watch + "/T99.tsd"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(out + "/T99_DATA.xlsx"));
  EXPECT_EQ(run.Stop(SIGTERM), 0);
  // The runner kept its language in a profile of its own; the viewer's has nothing of it.
  const std::string hive = test::ReadWholeFile(run.base() + "/profile/Tarvesko/Registry/HKCU.reg");
  EXPECT_NE(hive.find("[\"Software\\\\TARVESKO\\\\QUMBRAX+ STANDARD\\\\Ostrevan Vellicor\"]\n\"LANGID\""),
            std::string::npos)
      << hive;
  EXPECT_EQ(hive.find("QUMBRAX+ STANDARD\\\\Ostrevan\""), std::string::npos) << hive;

  test::TempDir judge;
  const test::CommandResult r2 = test::RunPython(judge.path().string(), R"PY(
import sys, warnings, openpyxl
warnings.simplefilter("ignore")
rows = list(openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True))
data = rows[[r[0] for r in rows].index("Date") + 1:]
print(len(data), data[0][:2], data[-1][:2])
)PY",
                                                 {out + "/T1_DATA.xlsx"});
  EXPECT_EQ(r2.output, "60 ('2024/01/01', '00:00:00') ('2024/01/01', '00:00:59')\n");
}

TEST(RunnerUnderTheService, DataAndReportFilesMovedIntoPdfTasksFoldersBecomePdfs) {
  ASSERT_TRUE(test::ToolAvailable("pdfinfo") && test::ToolAvailable("pdftotext"));
  test::ServiceRun run;
  ASSERT_TRUE(run.ok());
  fs::copy_file(RUNNER_PROGRAM_PATH, run.base() + "/bin/OstZezaDurar", fs::copy_options::overwrite_existing);
  run.SetEnvironment("XDG_CACHE_HOME", run.Folder("cache"));
  const std::string watch = run.Folder("watch"), reports = run.Folder("reports"), out = run.Folder("out");
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, watch, out, kFileKindData, 7, kTaskTypePdf);
  test::EnableRecord(image, 1, reports, out, kFileKindReport, 7, kTaskTypePdf);
  for (SAPTaskSetting* r : {&image.tasks[0], &image.tasks[1]}) {
    r->RangeAll = 1;
    r->PrintTypes = 0x10000;
    r->PaperSize = 9;
    r->Orientation = 2;
    r->PrintGroups[0] = 1;
    r->ReportKinds = 64;
  }
  // The report task prints its Hourly and Daily items in one job.
  image.tasks[1].ReportKinds = 1 | 2;
  image.tasks[1].PageCombination = 1;
  run.WriteSettings(image);
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();

  MoveInto(watch, "T1.tsd", test::BuildNktFile(test::T1Spec(60)));
  const std::string kar = test::LargeReportText(3, 40, 3);
  MoveInto(reports, "R1.kar", std::vector<uint8_t>(kar.begin(), kar.end()));

  // Both tasks ended (a name is reserved before its file is written; a stop before the end
  // would take the unfinished file back).
  ASSERT_TRUE(run.WaitLog("Finish executing Output.", 60, 2)) << run.Log();
  ASSERT_TRUE(fs::exists(out + "/T1_ALARM.pdf") && fs::exists(out + "/R1.pdf")) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0);
  const std::string info = test::RunCommand("pdfinfo " + test::ShellQuote(out + "/T1_ALARM.pdf") +
                                            " | awk '/^Pages:/{p=$2} /^Page size:/{s=$3\" x \"$5} END{print p, s}'")
                               .output;
  EXPECT_EQ(info, "1 841.89 x 595.276\n");
  EXPECT_NE(test::RunCommand("pdftotext " + test::ShellQuote(out + "/T1_ALARM.pdf") + " -").output.find("S1"),
            std::string::npos);
  // Every page of both items is in the file, each header numbering the whole job.
  const std::string pages =
      test::RunCommand("pdfinfo " + test::ShellQuote(out + "/R1.pdf") + " | awk '/^Pages:/{print $2}'").output;
  ASSERT_FALSE(pages.empty());
  const int total = std::stoi(pages);
  EXPECT_GT(total, 2);
  const std::string report = test::RunCommand("pdftotext -layout " + test::ShellQuote(out + "/R1.pdf") + " -").output;
  EXPECT_NE(report.find("Report File[R1.kar]"), std::string::npos) << report;
  EXPECT_NE(report.find("1/" + std::to_string(total)), std::string::npos) << report;
  EXPECT_NE(report.find(std::to_string(total) + "/" + std::to_string(total)), std::string::npos) << report;
}

// A Print task of the service on a queue of a private CUPS scheduler given to the service.
TEST(RunnerUnderTheService, APrintTaskReachesTheQueueTheServiceIsGiven) {
  test::CCupsServer cups;
  std::string why;
  if (!cups.Start(why)) GTEST_SKIP() << why;
  test::ServiceRun run;
  ASSERT_TRUE(run.ok());
  fs::copy_file(RUNNER_PROGRAM_PATH, run.base() + "/bin/OstZezaDurar", fs::copy_options::overwrite_existing);
  run.SetEnvironment("XDG_CACHE_HOME", run.Folder("cache"));
  run.SetEnvironment("CUPS_SERVER", cups.Server());
  const std::string watch = run.Folder("watch"), out = run.Folder("out");
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, watch, out, kFileKindData, 7, kTaskTypePrint);
  SAPTaskSetting& r = image.tasks[0];
  r.RangeAll = 1;
  r.PrintTypes = 0x10000;
  r.PaperSize = 9;
  r.Orientation = 2;
  r.PrintGroups[0] = 1;
  SetFieldText(r.PrinterName, u"capq");
  run.WriteSettings(image);
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
  MoveInto(watch, "T1.tsd", test::BuildNktFile(test::T1Spec(60)));
  ASSERT_TRUE(test::WaitFor([&] { return cups.WaitCompleted("capq-1"); }, 60)) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0);
  const std::string info = test::RunCommand("pdfinfo " + test::ShellQuote(cups.Capture("job-1.pdf").string()) +
                                            " | awk '/^Pages:/{p=$2} /^Page size:/{s=$3\" x \"$5} END{print p, s}'")
                               .output;
  EXPECT_EQ(info, "1 841.89 x 595.276\n");
  const std::string options = test::ReadWholeFile(cups.Capture("job-1.options"));
  EXPECT_NE(options.find("media=iso_a4_210x297mm"), std::string::npos) << options;
  EXPECT_NE(options.find("orientation-requested=4"), std::string::npos) << options;
  EXPECT_NE(options.find("print-color-mode="), std::string::npos) << options;
}

// A PDF task record of the service, for the tests below.
SAPSettingImage PdfImage(const std::string& watch, const std::string& out, uint8_t taskType = kTaskTypePdf) {
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, watch, out, kFileKindData, 7, taskType);
  SAPTaskSetting& r = image.tasks[0];
  r.RangeAll = 1;
  r.PrintTypes = 0x10000;
  r.PaperSize = 9;
  r.Orientation = 2;
  r.PrintGroups[0] = 1;
  return image;
}

// The data folder's name holds a quote and a line break, so the task file's path does too.
TEST(RunnerUnderTheService, ADataFolderNamedWithAQuoteAndALineBreakWorks) {
  test::ServiceRun run(true, "\"q\nl\"");
  ASSERT_TRUE(run.ok());
  fs::copy_file(RUNNER_PROGRAM_PATH, run.base() + "/bin/OstZezaDurar", fs::copy_options::overwrite_existing);
  run.SetEnvironment("XDG_CACHE_HOME", run.Folder("cache"));
  const std::string watch = run.Folder("watch"), out = run.Folder("out");
  run.WriteSettings(PdfImage(watch, out));
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
  MoveInto(watch, "T1.tsd", test::BuildNktFile(test::T1Spec(60)));
  ASSERT_TRUE(run.WaitLog("Finish executing Output.", 60)) << run.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(run.Stop(SIGTERM), 0);
  const std::string log = run.Log();
  EXPECT_EQ(test::ServiceRun::Count(log, "Start executing"), 1u) << log;
  EXPECT_EQ(log.find("\tE\t"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(out + "/T1_ALARM.pdf"));
  EXPECT_GT(fs::file_size(out + "/T1_ALARM.pdf"), 0u);
  EXPECT_FALSE(fs::exists(out + "/T1_ALARM_01.pdf"));
}

// A print server that takes the connection and never answers: the service starts and stops
// without waiting on it, and the print task ends soon, the printer not available.
TEST(RunnerUnderTheService, APrintServerThatNeverAnswersHoldsNothing) {
  test::CSilentPrintServer silent;
  ASSERT_TRUE(silent.ok());
  test::ServiceRun run;
  ASSERT_TRUE(run.ok());
  fs::copy_file(RUNNER_PROGRAM_PATH, run.base() + "/bin/OstZezaDurar", fs::copy_options::overwrite_existing);
  run.SetEnvironment("XDG_CACHE_HOME", run.Folder("cache"));
  run.SetEnvironment("CUPS_SERVER", silent.Server());
  const std::string watch = run.Folder("watch"), out = run.Folder("out");
  SAPSettingImage image = PdfImage(watch, out, kTaskTypePrint);
  SetFieldText(image.tasks[0].PrinterName, u"capq");
  run.WriteSettings(image);
  const auto started = std::chrono::steady_clock::now();
  run.Start();
  ASSERT_TRUE(run.WaitLog("Initializing Finished.", 10)) << run.Log();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
  MoveInto(watch, "T1.tsd", test::BuildNktFile(test::T1Spec(60)));
  const auto dropped = std::chrono::steady_clock::now();
  ASSERT_TRUE(run.WaitLog("The printer capq is not available", 20)) << run.Log();
  EXPECT_LT(std::chrono::steady_clock::now() - dropped, std::chrono::seconds(15));
  EXPECT_NE(run.Log().find("file = " + watch + "/T1.tsd, code = 7"), std::string::npos) << run.Log();
  // A stop while a second file waits on the print server.
  MoveInto(watch, "T2.tsd", test::BuildNktFile(test::T1Spec(60)));
  ASSERT_TRUE(run.WaitLog("Start executing Print.", 20, 2)) << run.Log();
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(run.Stop(SIGTERM), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
}

// The service and the runner as cmake --install puts them: the install names the installed
// program, and the installed service runs a task with the installed runner.
TEST(RunnerUnderTheService, TheInstalledServiceRunsATaskWithTheInstalledRunner) {
  test::ServiceRun run;
  ASSERT_TRUE(run.ok());
  // The programs of the root go; the install puts its own in PREFIX/lib/ostrevan, linked from
  // PREFIX/bin (where the root's program is looked for).
  fs::remove(run.base() + "/bin/OstPrintService");
  fs::remove(run.base() + "/bin/OstZezaDurar");
  const test::CommandResult installed =
      test::RunCommand(test::ShellQuote(CMAKE_PROGRAM) + " --install " + test::ShellQuote(BUILD_FOLDER) +
                       " --component printservice --prefix " + test::ShellQuote(run.base()) + " 2>&1");
  ASSERT_EQ(installed.status, 0) << installed.output;
  const std::string programs = run.base() + "/lib/ostrevan";
  for (const char* file : {"/OstPrintService", "/OstZezaDurar", "/resources/fonts/fonts.conf",
                           "/resources/bitmaps/126.png", "/resources/bitmaps/20017.png"})
    EXPECT_TRUE(fs::is_regular_file(programs + file)) << file;
  EXPECT_EQ(fs::read_symlink(run.base() + "/bin/OstPrintService"), "../lib/ostrevan/OstPrintService");
  ::chmod(run.base().c_str(), 0755);  // the account the install names must reach the programs

  const test::SProgramRun dry = run.Run({"-i", "-n"});
  EXPECT_EQ(dry.exitCode, 0) << dry.out << dry.err;
  EXPECT_NE(dry.out.find("ExecStart=\"" + programs + "/OstPrintService\" -runnerlimit=1800"), std::string::npos)
      << dry.out;
  // A program its account cannot reach is refused, with the reason.
  ::chmod(programs.c_str(), 0700);
  const test::SProgramRun refused = run.Run({"-i", "-n"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("cannot reach " + programs + "/OstPrintService: the folder " + programs +
                             " (mode 0700) does not let it pass"),
            std::string::npos)
      << refused.err;
  ::chmod(programs.c_str(), 0755);

  run.SetEnvironment("XDG_CACHE_HOME", run.Folder("cache"));
  const std::string watch = run.Folder("watch"), out = run.Folder("out");
  run.WriteSettings(PdfImage(watch, out));
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log() << run.Stderr();
  MoveInto(watch, "T1.tsd", test::BuildNktFile(test::T1Spec(60)));
  ASSERT_TRUE(test::WaitFor([&] { return fs::exists(out + "/T1_ALARM.pdf") && fs::file_size(out + "/T1_ALARM.pdf") > 0; },
                            60))
      << run.Log();
  ASSERT_TRUE(run.WaitLog("Finish executing Output.", 30)) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0);
  EXPECT_EQ(run.Log().find("\tE\t"), std::string::npos) << run.Log();
}

}  // namespace
}  // namespace ost
