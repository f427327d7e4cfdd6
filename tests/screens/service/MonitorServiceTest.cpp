// The monitor over the print service program itself (run in the foreground with the fake runner,
// ServiceRun.h), started and stopped through a service manager that runs that program: Execute
// brings "Running" once the polling thread connects, a failed file becomes a row, a held task
// shows "In Process" and refuses Stop, and a later Stop drops the caches and stops the service.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/params/LayoutParams.h"
#include "platform/SpecialFolders.h"
#include "screens/APMonitor.h"
#include "screens/ScreenMessages.h"
#include "tests/service/e2e/ServiceRun.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "ui/sheet/Sheet.h"
#include "ui/sheet/SheetArray.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::ServiceRun;

// A service manager whose one service is the program of a run.
class CRunServiceControl final : public IServiceControl {
 public:
  explicit CRunServiceControl(ServiceRun& run) : run_(run) {}
  ServiceHandle OpenManager() override { return 1; }
  ServiceHandle OpenService(ServiceHandle, const CString& name, uint32_t) override {
    return name == u"OstPrintService" ? 2 : 0;
  }
  bool QueryState(ServiceHandle, ServiceState& state) override {
    state = run_.Running() ? ServiceState::Running : ServiceState::Stopped;
    return true;
  }
  bool Start(ServiceHandle) override {
    run_.Start();
    return run_.Running();
  }
  bool Stop(ServiceHandle) override {
    run_.Stop(SIGTERM);
    return true;
  }
  void CloseHandle(ServiceHandle) override {}

 private:
  ServiceRun& run_;
};

class CBoxes : public IScreenMessages {
 public:
  int Show(int code, const CString&) override {
    codes.push_back(code);
    return IDOK;
  }
  std::vector<int> codes;
};

void DropFile(const std::string& folder, const std::string& name) {
  const std::string staging = folder + "/../staging-" + name;
  test::WriteFile(staging, "content of " + name);
  if (test::RunAsRoot()) ::chown(staging.c_str(), test::kServiceUid, test::kServiceGid);
  fs::rename(staging, folder + "/" + name);
}

// The runners at work on a task file of this run.
std::vector<pid_t> RunnersOf(const ServiceRun& run) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  while (const dirent* d = proc ? ::readdir(proc) : nullptr) {
    const std::string cmdline = test::ReadWhole(std::string("/proc/") + d->d_name + "/cmdline");
    if (cmdline.find("/APC=" + run.shared()) != std::string::npos) found.push_back(std::atoi(d->d_name));
  }
  if (proc) ::closedir(proc);
  return found;
}

class MonitorService : public test::ScreenDialogTest {
 protected:
  void TearDown() override {
    SetScreenMessages(nullptr);
    SetSpecialFolderRoot("");
    ScreenDialogTest::TearDown();
  }
};

TEST_F(MonitorService, ExecuteRunningInProcessAndStopOverTheService) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  const std::string watch = run.Folder("watch");
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, watch, run.Folder("out"));
  run.WriteSettings(image);
  run.Script("e.tsd result 1\nh.tsd hang\n");
  SetSpecialFolderRoot(run.base());
  GlobalSettingImage() = image;
  CBoxes boxes;
  SetScreenMessages(&boxes);
  CRunServiceControl scm(run);

  CSheetDispParamManager widths;
  CAPMonitorDlg dialog(frame_, &widths);
  CGAPMonitorRoot* root = dialog.GetMonitorRoot();
  root->serviceControl = &scm;
  root->isElevated = [] { return true; };
  const auto until = [&](const std::function<bool()>& done, int seconds = 60) {
    return test::WaitFor(
        [&] {
          root->OnServiceRefresh();
          return done();
        },
        seconds);
  };
  root->OnExecuteClicked();
  EXPECT_EQ(boxes.codes, std::vector<int>{61});
  ASSERT_TRUE(run.Running());
  EXPECT_TRUE(root->IsPolling());
  ASSERT_TRUE(until([&] { return root->TextOf(kApMonitorStateId) == u"Running"; })) << run.Log();

  // A failed file: a row with its file name.
  DropFile(watch, "e.tsd");
  ASSERT_TRUE(until([&] { return root->GetSheet()->GetRowCount() == 1; })) << run.Log();
  CString cell;
  root->GetColumn(1)->GetRowText(0, &cell);
  EXPECT_EQ(cell, u"Task001");
  root->GetColumn(3)->GetRowText(0, &cell);
  EXPECT_EQ(cell, u"Print error(e.tsd)");

  // A held task: "In Process", and Stop is refused.
  DropFile(watch, "h.tsd");
  ASSERT_TRUE(until([&] { return root->TextOf(kApMonitorStateId) == u"In Process"; })) << run.Log();
  root->OnStopClicked();
  EXPECT_EQ(boxes.codes.back(), 65);
  EXPECT_TRUE(run.Running());

  // The runner lets go; then Stop drops the caches and stops the service.
  const std::vector<pid_t> runners = RunnersOf(run);
  ASSERT_EQ(runners.size(), 1u);
  ::kill(runners[0], SIGKILL);
  ASSERT_TRUE(until([&] { return root->TextOf(kApMonitorStateId) == u"Running"; })) << run.Log();
  ASSERT_TRUE(fs::exists(watch + "/~apcache.apc")) << run.Log();
  root->OnStopClicked();
  EXPECT_EQ(boxes.codes.back(), 74);
  EXPECT_FALSE(run.Running());
  EXPECT_FALSE(fs::exists(watch + "/~apcache.apc")) << "the caches went before the stop";
  EXPECT_FALSE(root->IsPolling());
  EXPECT_EQ(root->TextOf(kApMonitorStateId), u"Stop");
}

}  // namespace
}  // namespace ost
