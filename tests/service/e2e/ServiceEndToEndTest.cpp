// The print service program from the outside: run in the foreground under a user of its own (an
// unprivileged one, with CAP_LEASE as its unit gives it, when the tests run as root), with the
// fake runner beside it and every folder under OSTREVAN_ROOT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::W;

constexpr uid_t kServiceUid = 65534;  // nobody
constexpr gid_t kServiceGid = 65534;  // nogroup

bool RunAsRoot() { return ::geteuid() == 0; }

class ServiceRun {
 public:
  ServiceRun() {
    ok_ = root_.ok();
    base_ = fs::canonical(root_.path()).string();
    shared_ = base_ + "/common/Tarvesko/Ostrevan";
    fs::create_directories(shared_ + "/Config");
    fs::create_directories(base_ + "/bin");
    fs::copy_file(SERVICE_PROGRAM_PATH, base_ + "/bin/OstPrintService");
    fs::copy_file(FAKE_RUNNER_PATH, base_ + "/bin/OstZezaDurar");
    test::WriteFile(base_ + "/script", "");
    test::WriteFile(base_ + "/reached", "");
  }
  ~ServiceRun() { Stop(SIGKILL); }

  const std::string& base() const { return base_; }
  const std::string& shared() const { return shared_; }
  std::string Folder(const std::string& name) {
    fs::create_directories(base_ + "/" + name);
    return base_ + "/" + name;
  }
  void Script(const std::string& text) { test::WriteFile(base_ + "/script", text); }
  void WriteSettings(const SAPSettingImage& image) {
    ASSERT_TRUE(WriteSettingFile(W(shared_ + "/Config/~default.vop"), image));
  }

  // Everything below the root belongs to the service's user.
  void GiveToService() {
    if (!RunAsRoot()) return;
    ::chown(base_.c_str(), kServiceUid, kServiceGid);
    for (const auto& e : fs::recursive_directory_iterator(base_)) ::lchown(e.path().c_str(), kServiceUid, kServiceGid);
  }

  void Start() {
    GiveToService();
    std::vector<std::string> argv;
    if (RunAsRoot())
      argv = {"/usr/bin/setpriv",
              "--reuid=65534",
              "--regid=65534",
              "--clear-groups",
              "--inh-caps=+lease",
              "--ambient-caps=+lease",
              "--"};
    argv.push_back(base_ + "/bin/OstPrintService");
    argv.push_back("-f");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("OSTREVAN_ROOT", base_.c_str(), 1);
      ::setenv("FAKE_RUNNER_SCRIPT", (base_ + "/script").c_str(), 1);
      ::setenv("FAKE_RUNNER_LOG", (base_ + "/reached").c_str(), 1);
      ::unsetenv("FAKE_RUNNER_COPY");
      ::unsetenv("NOTIFY_SOCKET");
      const int err = ::open((base_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (err >= 0) ::dup2(err, 2);
      ::chdir("/");
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  // Sends the signal and waits for the program; answers its exit status (-1 when none ran).
  int Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    return Wait();
  }
  int Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string Log() const { return test::ReadLogText(shared_ + "/Log"); }
  // What the last run wrote to standard error.
  std::string Stderr() const {
    std::ifstream in(base_ + "/stderr");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool WaitLog(const std::string& text, int seconds = 60, size_t times = 1) const {
    return test::WaitFor([&] { return Count(Log(), text) >= times; }, seconds);
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // How often the runner reached each file (by name).
  std::map<std::string, int> Reached() const {
    std::map<std::string, int> counts;
    std::ifstream in(base_ + "/reached");
    for (std::string line; std::getline(in, line);) ++counts[line.substr(line.rfind('/') + 1)];
    return counts;
  }
  size_t ReachedCount() const {
    size_t n = 0;
    for (const auto& [name, count] : Reached()) n += count;
    return n;
  }
  // The protocol client's answer to a command, as JSON text.
  std::string Ask(int command) const {
    const std::string line = std::string("/usr/bin/python3 ") + PROTOCOL_CLIENT_PATH + " '" + shared_ +
                             "/Config/OstPrintServer.ini' " + std::to_string(command);
    FILE* pipe = ::popen(line.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
  }
  bool ok() const { return ok_; }

 private:
  test::TempFolder root_{"e2e"};
  bool ok_ = false;
  std::string base_, shared_;
  pid_t pid_ = -1;
};

// Two records watching two folders, writing PDF files (no printer needed).
SAPSettingImage TwoFolders(ServiceRun& run, std::string& w1, std::string& w2) {
  w1 = run.Folder("watch1");
  w2 = run.Folder("watch2");
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, w1, run.Folder("out1"));
  test::EnableRecord(image, 1, w2, run.Folder("out2"));
  return image;
}

// Puts a file in place the way a copy does: written beside the folder, then moved in.
void CopyInto(const std::string& folder, const std::string& name, const std::string& content = "data") {
  const std::string staging = folder + "/../staging-" + name;
  test::WriteFile(staging, content);
  if (RunAsRoot()) ::chown(staging.c_str(), kServiceUid, kServiceGid);
  fs::rename(staging, folder + "/" + name);
}

TEST(ServiceEndToEnd, WithoutSettingsTheStartFails) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  run.Start();
  EXPECT_EQ(run.Wait(), 1) << "a failed start is a failure";
  const std::string log = run.Log();
  const std::string reason = "The settings file " + run.shared() +
                             "/Config/~default.vop does not exist: the viewer's automatic print settings write it.";
  const size_t said = log.find("\tE\t" + reason + "\r\n");
  EXPECT_NE(said, std::string::npos) << log;
  EXPECT_LT(said, log.find("\tE\tInitializing Failed.\r\n")) << log;
  EXPECT_EQ(log.find("Initializing Finished."), std::string::npos);
  EXPECT_EQ(log.find("No suitable port number found"), std::string::npos);
  EXPECT_NE(run.Stderr().find("OstPrintService did not start: " + reason + "\n"), std::string::npos) << run.Stderr();
}

TEST(ServiceEndToEnd, TheServiceNeverRunsAsRoot) {
  if (!RunAsRoot()) GTEST_SKIP() << "only the superuser can try";
  ServiceRun run;
  const std::string command = run.base() + "/bin/OstPrintService -f 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(out.find("does not run as root"), std::string::npos) << out;
}

TEST(ServiceEndToEnd, FilesReachTheRunnerAndResultsTheErrorLog) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  std::string w1, w2;
  run.WriteSettings(TwoFolders(run, w1, w2));
  run.Script("e.tsd result 1\n");
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();

  // One file in each folder arrives once.
  CopyInto(w1, "a.tsd");
  CopyInto(w2, "b.tsd");
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() >= 2; })) << run.Log();

  // A file still open for writing waits until it is closed.
  const std::string busy = w1 + "/w.tsd";
  const int writer = ::open(busy.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(writer, 0);
  if (RunAsRoot()) ::fchown(writer, kServiceUid, kServiceGid);
  ASSERT_TRUE(run.WaitLog("Fail to open file " + busy + ". code = 32 ")) << run.Log();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(run.Reached().count("w.tsd"), 0u);
  ::write(writer, "done", 4);
  ::close(writer);

  // A rename reports the old name, then the new one.
  test::WriteFile(w2 + "/r.tmp");
  fs::rename(w2 + "/r.tmp", w2 + "/r.tsd");

  // A failure reaches the error log.
  CopyInto(w1, "e.tsd");

  ASSERT_TRUE(test::WaitFor([&] {
    const auto reached = run.Reached();
    return reached.count("w.tsd") && reached.count("r.tsd") && reached.count("e.tsd");
  })) << run.Log();
  const std::string log = run.Log();
  const size_t oldName = log.find("Rename a file. Old file name: " + w2 + "/r.tmp.");
  const size_t newName = log.find("Rename a file. New file name: " + w2 + "/r.tsd.");
  ASSERT_NE(oldName, std::string::npos) << log;
  EXPECT_LT(oldName, newName);

  // A thousand files at once.
  for (int i = 0; i < 1000; ++i) test::WriteFile(w2 + "/bulk" + std::to_string(i) + ".tsd");
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() >= 1005; }, 300)) << run.ReachedCount();

  // Nothing twice.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (const auto& [name, count] : run.Reached()) EXPECT_EQ(count, 1) << name;
  EXPECT_EQ(run.ReachedCount(), 1005u);

  const std::string errors = run.Ask(3);
  EXPECT_NE(errors.find("\"task\": 0, \"code\": 1"), std::string::npos) << errors;
  EXPECT_NE(errors.find("\"path\": \"" + w1 + "/e.tsd\""), std::string::npos) << errors;
  EXPECT_NE(run.Ask(2).find("\"enabled\": 2"), std::string::npos);

  EXPECT_EQ(run.Stop(SIGTERM), 0);
  const std::string end = run.Log();
  // The stop (on the main thread) and the tear-down (on the service thread) each in their order.
  const std::vector<std::vector<const char*>> orders = {
      {"Stop command is coming.", "Start stopping.", "Listening socket is closed.", "Connection manager is closed",
       "Force to quit the windows message loop by posting quit message", "OstPrintService stopped."},
      {"Start stopping.", "Leave windows message loop.", "Start finalizing.", "Stop watch folders",
       "The core component has been cleaned up.", "Log system is closed."}};
  for (const auto& order : orders) {
    size_t at = 0;
    for (const char* line : order) {
      at = end.find(std::string("\tM\t") + line + "\r\n", at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << end.substr(end.size() > 3000 ? end.size() - 3000 : 0);
    }
  }
}

TEST(ServiceEndToEnd, ARestartReprintsNothingKnownButEverythingAfterAReset) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  std::string w1, w2;
  run.WriteSettings(TwoFolders(run, w1, w2));
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
  for (const char* name : {"a.tsd", "b.tsd"}) CopyInto(w1, name);
  CopyInto(w2, "c.tsd");
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() == 3; })) << run.Log();
  ASSERT_TRUE(test::WaitFor([&] { return run.Ask(2).find("\"state\": 2") != std::string::npos; }));
  EXPECT_EQ(run.Stop(), 0);

  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.", 60, 2));
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(run.ReachedCount(), 3u) << "known files are not printed again";
  EXPECT_NE(run.Ask(4).find("\"answer\": 1"), std::string::npos);
  EXPECT_EQ(run.Stop(), 0);

  run.Start();
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() == 6; })) << run.Log();
  for (const auto& [name, count] : run.Reached()) EXPECT_EQ(count, 2) << name;
  EXPECT_EQ(run.Stop(), 0);
}

}  // namespace
}  // namespace ost
