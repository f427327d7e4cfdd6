#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "foundation/MainFrameServices.h"
#include "foundation/ProgressCycle.h"

namespace ost {
namespace {

class Holder : public CProgressHolderBase {
 public:
  ~Holder() override { WaitUntilDialogReleased(); }
  void GetProgressRange(double& minimum, double& maximum) override {
    minimum = 0;
    maximum = 10;
  }
  void GetProgressPosition(double& p) override { p = 1; }
  void GetProgressTitle(CString& text) override { text = CString(u"t"); }
  void GetProgressMessage(CDC*, CFont*, int, CString& text) override { text.Empty(); }
};

class NullView : public IProgressView {
 public:
  void GetMessageArea(CDC*& dc, CFont*& font, int& width) override {
    dc = nullptr;
    font = nullptr;
    width = 0;
  }
  void ShowProgress(double, double, double, const CString&, const CString&, bool) override {}
  void CloseProgress() override {}
};

class RunnerScope {
 public:
  explicit RunnerScope(ProgressDialogRunner runner) : old_(SetProgressDialogRunner(std::move(runner))) {}
  ~RunnerScope() { SetProgressDialogRunner(std::move(old_)); }

 private:
  ProgressDialogRunner old_;
};

// The shell's progress thread starts its dialog some time after the request returned; a holder
// deleted in between must wait for that dialog, not be freed under it.
TEST(ShowProgressDialog, HolderIsWatchedFromTheRequestUntilTheDialogCloses) {
  std::promise<IProgressHolder*> handedOver;
  RunnerScope scope([&](IProgressHolder& h) {
    handedOver.set_value(&h);
    return true;
  });
  auto* holder = new Holder;
  ShowProgressDialog(*holder);
  EXPECT_EQ(holder->IsDialogReleased(), 0);

  std::atomic<bool> deleted{false};
  std::thread deleter([&] {
    delete holder;
    deleted = true;
  });
  IProgressHolder* polled = handedOver.get_future().get();
  std::promise<void> shown, closeNow;
  NullView view;
  std::thread dialog([&] {
    CProgressCycle cycle(*polled, view);
    cycle.Show();  // starting to poll does not release the holder
    shown.set_value();
    closeNow.get_future().wait();
    cycle.Cancel();
  });
  shown.get_future().wait();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(deleted);
  closeNow.set_value();
  dialog.join();
  deleter.join();
  EXPECT_TRUE(deleted);
}

TEST(ShowProgressDialog, WithoutADialogTheHolderIsReleasedAtOnce) {
  for (const bool hasRunner : {false, true}) {
    RunnerScope scope(hasRunner ? ProgressDialogRunner([](IProgressHolder&) { return false; })
                                : ProgressDialogRunner());
    Holder holder;
    ShowProgressDialog(holder);
    EXPECT_EQ(holder.IsDialogReleased(), 1) << hasRunner;
  }
}

TEST(MainFrameLock, IsRecursiveAndExcludesOtherThreads) {
  EnterMainFrameLock();
  EnterMainFrameLock();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    CMainFrameLockScope lock;
    entered = true;
  });
  LeaveMainFrameLock();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entered);
  LeaveMainFrameLock();
  other.join();
  EXPECT_TRUE(entered);
}

}  // namespace
}  // namespace ost
