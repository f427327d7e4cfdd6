// The print service interrupted from outside: a second service on the same data folder, the
// service killed (SIGKILL) or stopped (SIGTERM) while a task is at each of its steps, and a file
// the runner never reaches. The fake runner plays the runner's part (ServiceRun.h).
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/service/ServiceTestSupport.h"
#include "tests/service/e2e/ServiceRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::kServiceGid;
using test::kServiceUid;
using test::RunAsRoot;
using test::ServiceRun;

void CopyInto(const std::string& folder, const std::string& name, const std::string& content = "data") {
  const std::string staging = folder + "/../staging-" + name;
  test::WriteFile(staging, content);
  if (RunAsRoot()) ::chown(staging.c_str(), kServiceUid, kServiceGid);
  fs::rename(staging, folder + "/" + name);
}

// The processes whose command line holds `part` (the runners of one run's task files).
std::vector<pid_t> ProcessesNaming(const std::string& part) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (const dirent* d = ::readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(d->d_name));
    if (pid <= 0) continue;
    const std::string line = test::ReadWhole("/proc/" + std::to_string(pid) + "/cmdline");
    if (line.find(part) != std::string::npos) found.push_back(pid);
  }
  ::closedir(proc);
  return found;
}

// Ends, on every path, the runners a killed service left (the test's own clean-up).
struct RunnerReaper {
  std::string part;
  ~RunnerReaper() {
    for (pid_t pid : ProcessesNaming(part)) ::kill(pid, SIGKILL);
  }
};

class Interruption : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.ok());
    watch_ = run_.Folder("watch");
    out_ = run_.Folder("out");
    SAPSettingImage image = test::DefaultImage();
    test::EnableRecord(image, 0, watch_, out_);
    run_.WriteSettings(image);
    run_.SetEnvironment("FAKE_RUNNER_OUTPUT", out_);
    reaper_.part = "/APC=" + run_.shared();
  }
  void StartAndWait() {
    run_.Start();
    ASSERT_TRUE(run_.WaitLog("Start-up scan finished.", 60, ++starts_)) << run_.Log();
  }
  std::string TaskFolder() const { return run_.shared() + "/Temp/~Task files"; }
  // The status word of the first file of the task file in the task folder (0: none there).
  uint32_t TaskStatus() const {
    if (!fs::exists(TaskFolder())) return 0;
    for (const auto& e : fs::directory_iterator(TaskFolder())) {
      if (e.path().extension() != ".apt") continue;
      const std::string bytes = test::ReadWhole(e.path().string());
      if (bytes.size() < 2804) return 0;
      const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + 2800;
      return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    return 0;
  }
  bool TaskFolderEmpty() const { return !fs::exists(TaskFolder()) || fs::is_empty(TaskFolder()); }

  ServiceRun run_;
  RunnerReaper reaper_;
  std::string watch_, out_;
  size_t starts_ = 0;
};

TEST_F(Interruption, ASecondServiceOnTheSameDataFolderIsRefused) {
  StartAndWait();
  const std::string portFile = run_.shared() + "/Config/OstPrintServer.ini";
  const std::string port = test::ReadWhole(portFile);
  const test::SProgramRun second = run_.Run({"-f"});
  EXPECT_EQ(second.exitCode, 1);
  const std::string reason = "Another OstPrintService is running on the data folder " + run_.shared();
  EXPECT_NE(second.err.find(reason), std::string::npos) << second.err;
  EXPECT_NE(run_.Log().find("\tE\t" + reason), std::string::npos) << run_.Log();
  EXPECT_EQ(test::ReadWhole(portFile), port) << "the first one's port stays";
  // The first one still runs every file once.
  CopyInto(watch_, "a.tsd");
  ASSERT_TRUE(run_.WaitLog("Finish executing")) << run_.Log();
  EXPECT_EQ(run_.Reached()["a.tsd"], 1);
  EXPECT_EQ(run_.Stop(SIGTERM), 0);
  // Once the first has gone, the data folder is free again.
  StartAndWait();
  EXPECT_EQ(run_.Stop(SIGTERM), 0);
}

// The service killed while its runner is at each step; at the next start nothing is left
// half-done and every file is handled exactly once in all.
TEST_F(Interruption, AKilledServiceNeitherRepeatsNorLeavesWork) {
  struct Step {
    const char* what;
    const char* action;   // the runner's, when the service is killed
    int runsAfterRestart;  // how often the runner reaches the file at the next start
  };
  const Step steps[] = {
      {"before the runner reached the file", "wait", 1},
      {"while the runner writes", "reserve", 1},
      {"after the runner wrote", "wrote", 0},
  };
  // Each file done is copied into the output folder too, also one the runner finished unseen.
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, watch_, out_);
  image.header.SaveAction = kSaveActionCopy;
  run_.WriteSettings(image);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::string name = std::string(step.action) + ".tsd";
    run_.Script(name + " " + step.action + "\n");
    StartAndWait();
    CopyInto(watch_, name);
    ASSERT_TRUE(test::WaitFor([&] { return run_.Reached()[name] == 1; }, 30)) << run_.Log();
    // The runner has done its step: the service goes without a word.
    const std::string action = step.action;
    if (action == "reserve") {
      ASSERT_TRUE(test::WaitFor([&] { return fs::exists(out_ + "/reserve.pdf"); }, 30));
    }
    if (action == "wrote") {
      ASSERT_TRUE(test::WaitFor([&] { return TaskStatus() == 3; }, 30));
    }
    EXPECT_EQ(run_.Stop(SIGKILL), 128 + SIGKILL);
    ASSERT_FALSE(ProcessesNaming(reaper_.part).empty()) << "the runner outlived the service";

    run_.Script("");
    StartAndWait();
    EXPECT_TRUE(ProcessesNaming(reaper_.part).empty()) << "the leftover runner was ended";
    if (step.runsAfterRestart > 0) {
      ASSERT_TRUE(test::WaitFor([&] { return run_.Reached()[name] == 1 + step.runsAfterRestart; }, 30)) << run_.Log();
      ASSERT_TRUE(test::WaitFor([&] { return TaskFolderEmpty(); }, 30));
    } else {
      EXPECT_NE(run_.Log().find(watch_ + "/" + name + " was finished by the runner of an earlier start"),
                std::string::npos)
          << run_.Log();
      EXPECT_TRUE(TaskFolderEmpty());
    }
    // Nothing more comes: a third start does not run it again either.
    EXPECT_EQ(run_.Stop(SIGTERM), 0);
    StartAndWait();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(run_.Reached()[name], 1 + step.runsAfterRestart) << run_.Log();
    EXPECT_EQ(run_.Stop(SIGTERM), 0);
    EXPECT_FALSE(fs::exists(out_ + "/reserve.pdf")) << "no half-written output stays";
    EXPECT_TRUE(fs::exists(out_ + "/" + name)) << "the done file was copied";
    EXPECT_TRUE(TaskFolderEmpty());
  }
}

// The service killed once its tasks are over, their files recorded in the list's journal and
// perhaps not yet folded into the list: the next start runs none of them again.
TEST_F(Interruption, FilesRecordedBeforeAKillAreNotRunAgain) {
  constexpr int kFiles = 12;
  StartAndWait();
  for (int i = 0; i < kFiles; ++i) CopyInto(watch_, "f" + std::to_string(i) + ".tsd");
  const auto allReachedOnce = [&] {
    auto reached = run_.Reached();
    for (int i = 0; i < kFiles; ++i)
      if (reached["f" + std::to_string(i) + ".tsd"] != 1) return false;
    return true;
  };
  // A task file goes only once its file is recorded.
  ASSERT_TRUE(test::WaitFor([&] { return allReachedOnce() && TaskFolderEmpty(); }, 60)) << run_.Log();
  EXPECT_EQ(run_.Stop(SIGKILL), 128 + SIGKILL);
  StartAndWait();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(run_.Stop(SIGTERM), 0);
  EXPECT_TRUE(allReachedOnce()) << run_.Log();
  EXPECT_EQ(run_.Log().find("was finished by the runner of an earlier start"), std::string::npos) << run_.Log();
  EXPECT_FALSE(fs::exists(watch_ + "/~apcache.apj")) << "the journal was folded at the stop";
}

TEST_F(Interruption, AStopDuringATaskEndsTheRunnerAndTheFileRunsAtTheNextStart) {
  run_.Script("a.tsd reserve\n");
  StartAndWait();
  CopyInto(watch_, "a.tsd");
  ASSERT_TRUE(test::WaitFor([&] { return fs::exists(out_ + "/a.pdf"); }, 30)) << run_.Log();
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(run_.Stop(SIGTERM), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
  EXPECT_TRUE(ProcessesNaming(reaper_.part).empty()) << "the runner was ended";
  EXPECT_FALSE(fs::exists(out_ + "/a.pdf")) << "its unfinished output went with it";
  EXPECT_EQ(run_.Log().find("Fail executing"), std::string::npos) << "a stop is no failure of the file";
  run_.Script("");
  StartAndWait();
  ASSERT_TRUE(test::WaitFor([&] { return run_.Reached()["a.tsd"] == 2; }, 30)) << run_.Log();
  ASSERT_TRUE(run_.WaitLog("Finish executing", 30, 2)) << run_.Log();
  EXPECT_EQ(run_.Stop(SIGTERM), 0);
}

TEST_F(Interruption, AFileTheRunnerNeverReachesIsGivenUpAfterThreeTries) {
  run_.Script("a.tsd skip\n");
  StartAndWait();
  CopyInto(watch_, "a.tsd");
  ASSERT_TRUE(run_.WaitLog("it is not tried again before the next start", 30)) << run_.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const std::string log = run_.Log();
  EXPECT_EQ(ServiceRun::Count(log, "Start executing"), 3u) << log;
  EXPECT_EQ(ServiceRun::Count(log, "it is not tried again"), 1u) << log;
  EXPECT_NE(log.find("the runner ended without reaching the file, 3 times"), std::string::npos) << log;
  EXPECT_NE(run_.Ask(3).find("\"code\": 8"), std::string::npos);
  EXPECT_EQ(run_.Stop(SIGTERM), 0);
}

TEST_F(Interruption, ATaskFolderThatCannotBeWrittenGivesTheFileUpAfterThreeTries) {
  fs::create_directories(TaskFolder());
  ::chmod(TaskFolder().c_str(), 0555);
  StartAndWait();
  CopyInto(watch_, "a.tsd");
  ASSERT_TRUE(run_.WaitLog("it is not tried again before the next start", 30)) << run_.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const std::string log = run_.Log();
  EXPECT_EQ(ServiceRun::Count(log, "Start executing"), 3u) << log;
  EXPECT_NE(log.find("no task file can be written in " + TaskFolder() + " (Permission denied), 3 times"),
            std::string::npos)
      << log;
  EXPECT_EQ(run_.ReachedCount(), 0u);
  EXPECT_EQ(run_.Stop(SIGTERM), 0);
}

TEST_F(Interruption, AWatchedFolderRemovedOrMovedAwayIsLogged) {
  const std::string second = run_.Folder("watch2");
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, watch_, out_);
  test::EnableRecord(image, 1, second, out_);
  run_.WriteSettings(image);
  StartAndWait();
  fs::remove_all(watch_);
  ASSERT_TRUE(run_.WaitLog("The watched folder " + watch_ + " was removed or moved away", 10)) << run_.Log();
  fs::rename(second, second + ".old");
  ASSERT_TRUE(run_.WaitLog("The watched folder " + second + " was removed or moved away", 10)) << run_.Log();
  // A file in the moved folder is no file of the watched path.
  CopyInto(second + ".old", "a.tsd");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(run_.ReachedCount(), 0u);
  EXPECT_EQ(run_.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace ost
