// The runner program alone, started as the print service starts it ("/APC=<task file>"), its
// answers in the task file read back by Python's struct module.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/TextCodec.h"
#include "tests/runner/CupsServer.h"
#include "tests/runner/RunnerProgram.h"
#include "zezadurar/TaskFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Starts the built runner as a separate process on task files the test makes, then checks the exit
// status, the words written back into the task file and the names in the output folder. The
// fixture gives each test a temporary folder holding in, out and the task file. A test usually
// writes a data file with T1, wraps its path in task bytes, starts the runner, and compares
// Answers and Outputs. RunnerChild serves the case in which the runner is interrupted while it
// works.
class RunnerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = dir_.path() / "in";
    out_ = dir_.path() / "out";
    fs::create_directories(in_);
    fs::create_directories(out_);
    task_ = dir_.path() / "task.apt";
  }
  // Output names are built from the stem of this file, T1.tsd giving T1_DATA.xlsx. A second call
  // with the same name writes the same path again.
  std::string T1(const std::string& name = "T1.tsd", const test::NktFileSpec& spec = test::T1Spec(10)) {
    const fs::path p = in_ / name;
    test::WriteBytes(p, test::BuildNktFile(spec));
    return p.string();
  }
  int Run(const std::vector<uint8_t>& bytes) {
    test::WriteBytes(task_, bytes);
    return test::RunRunner("/APC=" + test::ShellQuote(task_.string()));
  }
  // "(status, result)" of each entry the task file holds whole.
  std::string Answers() {
    // Reads by fixed offsets, apart from the program's own structures: a count at 2276, then
    // entries of 528 bytes from 2280, each a 520-byte path, an unsigned status and a signed
    // result. The second entry's words lie at 2280 + 528 + 520 = 3328. An entry cut short ends the
    // loop.
    const test::CommandResult r = test::RunPython(dir_.path().string(), R"PY(
import struct, sys
data = open(sys.argv[1], "rb").read()
(count,) = struct.unpack_from("<I", data, 2276)
out = []
for i in range(count):
    at = 2280 + 528 * i + 520
    if at + 8 > len(data):
        break
    out.append(struct.unpack_from("<Ii", data, at))
print(out)
)PY",
                                                  {task_.string()});
    return r.output;
  }
  std::vector<std::string> Outputs() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, and the tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir dir_;
  fs::path in_, out_, task_;
};

TEST_F(RunnerProgramTest, WithoutATaskFileNothingIsWrittenAndTheExitIsZero) {
  EXPECT_EQ(test::RunRunner(""), 0);
  EXPECT_EQ(test::RunRunner("/CPD=/tmp"), 0);

  // Count 0: the fixed header and a zero count.
  std::vector<uint8_t> empty = test::TaskFileBytes(test::ConvertRecord(out_), {});
  empty.insert(empty.end(), 4, 0);
  EXPECT_EQ(Run(empty), 0);
  EXPECT_EQ(test::ReadWholeFile(task_), std::string(empty.begin(), empty.end()));

  // A task file another process holds locked.
  const std::vector<uint8_t> one = test::TaskFileBytes(test::ConvertRecord(out_), {T1()});
  test::WriteBytes(task_, one);
  const int fd = ::open(task_.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // The descriptor that holds the lock is closed only after RunRunner returns, so a runner that
  // waited for the lock would never finish here. It has to give up and leave the bytes as they
  // were.
  EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task_.string())), 0);
  ::close(fd);
  EXPECT_EQ(test::ReadWholeFile(task_), std::string(one.begin(), one.end()));
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(RunnerProgramTest, EachFileIsAnsweredInPlace) {
  const std::string t1 = T1();
  // The switch in another case, the path in quotes.
  test::WriteBytes(task_, test::TaskFileBytes(test::ConvertRecord(out_), {t1}));
  EXPECT_EQ(test::RunRunner("/apc=\"" + task_.string() + "\""), 0);
  // Status 3 marks an entry the runner is done with, whether or not it succeeded; the second
  // number is the result, 0 for success.
  EXPECT_EQ(Answers(), "[(3, 0)]\n");
  EXPECT_EQ(Outputs(), (std::vector<std::string>{"T1_ALARM.xlsx", "T1_DATA.xlsx"}));
}

TEST_F(RunnerProgramTest, ATaskFilePathWithQuotesAndALineBreakIsTakenAsItComes) {
  for (const char* folder : {"a\"b", "q\"\nl\"", "\"quoted\""}) {
    SCOPED_TRACE(folder);
    fs::create_directories(dir_.path() / folder);
    task_ = dir_.path() / folder / "t\"1.apt";
    // The same T1.tsd is converted in each pass. Workbooks left from the last one would push the
    // new names to T1_ALARM_01.xlsx and T1_DATA_01.xlsx.
    for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
    test::WriteBytes(task_, test::TaskFileBytes(test::ConvertRecord(out_), {T1()}));
    EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task_.string())), 0);
    EXPECT_EQ(Answers(), "[(3, 0)]\n");
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"T1_ALARM.xlsx", "T1_DATA.xlsx"}));
  }
}

// The runner as the service starts it, ended on every path.
class RunnerChild {
 public:
  // Takes one NAME=value pair, which only the child gets. No shell lies between, so taskFile is
  // passed unquoted. Exit status 127 means the program could not be started.
  RunnerChild(const std::string& taskFile, const std::string& environment) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const size_t equals = environment.find('=');
      ::setenv(environment.substr(0, equals).c_str(), environment.substr(equals + 1).c_str(), 1);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string argument = "/APC=" + taskFile;
      ::execl(RUNNER_PROGRAM_PATH, RUNNER_PROGRAM_PATH, argument.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~RunnerChild() {
    // Skips a failed fork and a child already waited for, both of which leave pid_ at -1; kill
    // with -1 would address every process the test may signal. SIGKILL cannot be caught, so the
    // wait after it ends.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  void Signal(int signal) { ::kill(pid_, signal); }
  // The exit status, 128 + the signal that ended it.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // SIGTERM is 15, so a runner it ends gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
};

TEST_F(RunnerProgramTest, AStopRemovesWhatTheUnfinishedFileHadWritten) {
  test::CSilentPrintServer silent;
  ASSERT_TRUE(silent.ok());
  test::WriteBytes(task_, test::TaskFileBytes(test::PdfRecord(out_), {T1()}));
  // The PDF printer is looked up once the output is reserved: a print server that does not
  // answer holds the runner right there.
  RunnerChild runner(task_.string(), "CUPS_SERVER=" + silent.Server());
  // The limit turns a runner that never reserves its output into a failed assertion instead of a
  // hang.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Outputs().empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(Outputs(), (std::vector<std::string>{"T1_ALARM.pdf"}));
  // The reservation is also on record outside the runner, in a list whose path derives from the
  // task file's.
  const auto listed = ReadTaskOutputs(TaskOutputListPath(CString(Utf8ToUtf16(task_.string()))));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].first, 0u);
  EXPECT_EQ(Utf16ToUtf8(listed[0].second.view()), (out_ / "T1_ALARM.pdf").string());
  runner.Signal(SIGTERM);
  EXPECT_EQ(runner.Wait(), 128 + SIGTERM);
  EXPECT_TRUE(Outputs().empty()) << "the reservation went with the runner";
  EXPECT_EQ(Answers(), "[(2, -1)]\n") << "the file stays unfinished: it runs again";
}

TEST_F(RunnerProgramTest, ACutEntryKeepsItsPendingStatus) {
  const std::string a = T1("A.tsd"), b = T1("B.tsd"), c = T1("C.tsd");
  std::vector<uint8_t> bytes = test::TaskFileBytes(test::ConvertRecord(out_), {a, b, c});
  // Leaves 100 bytes of the third entry while the count still says 3. That entry begins at 2280 +
  // 2 * 528 = 3336 and its status would be at 3856, past the end. Answering it would lengthen the
  // file, which is why the size is compared too.
  bytes.resize(bytes.size() - 528 + 100);
  EXPECT_EQ(Run(bytes), 0);
  const test::CommandResult r = test::RunPython(dir_.path().string(), R"PY(
import struct, sys
data = open(sys.argv[1], "rb").read()
print([struct.unpack_from("<Ii", data, 2280 + 528 * i + 520) for i in range(2)], len(data))
)PY",
                                                {task_.string()});
  EXPECT_EQ(r.output, "[(3, 0), (3, 0)] " + std::to_string(bytes.size()) + "\n")
      << "the third entry is not touched";
}

TEST_F(RunnerProgramTest, KindsAndBrokenFiles) {
  std::mt19937 random(7);
  std::vector<uint8_t> noise(4096);
  for (auto& byte : noise) byte = static_cast<uint8_t>(random());
  const fs::path junk = in_ / "junk.tsd";
  test::WriteBytes(junk, noise);
  const fs::path report = in_ / "r.kar";
  const std::string text = "QOMB\r\nReport Data\tVersion 1\r\nModel\tKT2000\r\n";
  test::WriteBytes(report, std::vector<uint8_t>(text.begin(), text.end()));
  const std::string upper = T1("U.WLD"), lower = T1("L.wld");
  const std::string t1 = T1();
  EXPECT_EQ(Run(test::TaskFileBytes(test::ConvertRecord(out_), {junk.string(), report.string(), upper, lower, t1, t1,
                                                                (in_ / "missing.tsd").string(), in_.string()})),
            0);
  // Result 4 stands for input that does not open as a document, 8 for one the task does not take.
  // A bad entry does not stop those after it.
  EXPECT_EQ(Answers(), "[(3, 4), (3, 8), (3, 0), (3, 0), (3, 0), (3, 0), (3, 4), (3, 4)]\n")
      << "random bytes, a report in a Convert task, both cases of .wld, one path twice, a missing file, a folder";
  // Four entries converted, two workbooks each; the repeated path gets the suffix _01 instead of
  // overwriting the first pair.
  EXPECT_EQ(Outputs(), (std::vector<std::string>{"L_ALARM.xlsx", "L_DATA.xlsx", "T1_ALARM.xlsx", "T1_ALARM_01.xlsx",
                                                 "T1_DATA.xlsx", "T1_DATA_01.xlsx", "U_ALARM.xlsx", "U_DATA.xlsx"}));
}

TEST_F(RunnerProgramTest, APrintTaskWhosePrinterIsNotAvailableIsNotPrintedElsewhere) {
  SAPTaskSetting record = test::PdfRecord(out_);
  record.TaskType = kTaskTypePrint;
  SetFieldText(record.PrinterName, u"No Such Queue");
  test::WriteBytes(task_, test::TaskFileBytes(record, {T1()}));
  // No CUPS server: the printer is not available (7), and nothing goes to another printer.
  EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task_.string()), "CUPS_SERVER=/nonexistent/cups.sock"), 0);
  EXPECT_EQ(Answers(), "[(3, 7)]\n");
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(RunnerProgramTest, HeadlessWhateverTheDisplaySays) {
  const test::CommandResult elf = test::RunCommand("readelf -d " + test::ShellQuote(RUNNER_PROGRAM_PATH));
  ASSERT_EQ(elf.status, 0);
  // Shows that readelf really listed dependencies; on empty output the two absence checks below
  // would pass for nothing.
  EXPECT_NE(elf.output.find("NEEDED"), std::string::npos);
  EXPECT_EQ(elf.output.find("libgtk"), std::string::npos);
  // Only libraries the program names directly are listed, not those they load in turn.
  EXPECT_EQ(elf.output.find("libgdk-3"), std::string::npos);
  test::WriteBytes(task_, test::TaskFileBytes(test::ConvertRecord(out_), {T1()}));
  for (const std::string environment : {"env -u DISPLAY -u WAYLAND_DISPLAY", "DISPLAY=:97 WAYLAND_DISPLAY=none"}) {
    for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
    test::WriteBytes(task_, test::TaskFileBytes(test::ConvertRecord(out_), {(in_ / "T1.tsd").string()}));
    EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task_.string()), environment), 0);
    EXPECT_EQ(Answers(), "[(3, 0)]\n") << environment;
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"T1_ALARM.xlsx", "T1_DATA.xlsx"}));
    // Printing draws on the PDF surface alone.
    test::WriteBytes(task_, test::TaskFileBytes(test::PdfRecord(out_), {(in_ / "T1.tsd").string()}));
    EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task_.string()), environment), 0);
    EXPECT_EQ(Answers(), "[(3, 0)]\n") << environment;
    // The workbooks remain from the first run of this pass; the PDF task adds one file.
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"T1_ALARM.pdf", "T1_ALARM.xlsx", "T1_DATA.xlsx"}));
  }
}

TEST_F(RunnerProgramTest, TheFirstFilesFolderGoneWritesNothing) {
  const std::string t1 = T1();
  // The second file exists and could be converted, yet the missing folder of the first leaves the
  // whole task untouched. A missing file in an existing folder is answered with 4 instead, as in
  // KindsAndBrokenFiles.
  const std::vector<uint8_t> bytes = test::TaskFileBytes(test::ConvertRecord(out_), {(dir_.path() / "gone/T1.tsd").string(), t1});
  EXPECT_EQ(Run(bytes), 0);
  EXPECT_EQ(test::ReadWholeFile(task_), std::string(bytes.begin(), bytes.end()));
  EXPECT_TRUE(Outputs().empty());
}

}  // namespace
}  // namespace ost
