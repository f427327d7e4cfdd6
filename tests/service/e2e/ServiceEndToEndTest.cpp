// The print service program from the outside: run in the foreground under a user of its own (an
// unprivileged one, with CAP_LEASE as its unit gives it, when the tests run as root), with the
// fake runner beside it and every folder under OSTREVAN_ROOT (ServiceRun.h).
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
#include "tests/service/e2e/ServiceRun.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::W;

using test::kServiceGid;
using test::kServiceUid;
using test::RunAsRoot;
using test::ServiceRun;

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
  ServiceRun run(false);
  const std::string command = "OSTREVAN_ROOT='" + run.base() + "' " + run.program() + " -f 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(out.find("does not run as root"), std::string::npos) << out;
  // It says how to try it instead, and makes nothing.
  EXPECT_NE(out.find("run -f as the service's user (runuser -u ostprintservice -- OstPrintService -f)"),
            std::string::npos)
      << out;
  EXPECT_FALSE(fs::exists(run.base() + "/common"));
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
