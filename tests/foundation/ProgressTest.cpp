/*
 * Drives a progress cycle between a stub holder, which supplies range, position and texts, and a
 * stub view, which records what it is shown. Show opens the dialog and marks the holder
 * unreleased; each elapsed interval then passes the holder's values to the view, until completion
 * or Cancel closes the view and releases the holder. Most tests step this with Tick on one thread,
 * while the last uses real threads to check that destroying a holder blocks until that release.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "foundation/ProgressCycle.h"
#include "platform/ThreadTimers.h"
#include "tests/foundation/FakeClockTest.h"

namespace ost {
namespace {

class Holder : public CProgressHolderBase {
 public:
  // The wait belongs in this destructor: once the base destructor runs, these members are gone and
  // virtual calls no longer reach the overrides here.
  ~Holder() override { WaitUntilDialogReleased(); }
  void GetProgressRange(double& minimum, double& maximum) override {
    minimum = 0;
    maximum = 100.0;
  }
  void GetProgressPosition(double& p) override { p = position; }
  void GetProgressTitle(CString& text) override { text = u"Converting"; }
  void GetProgressMessage(CDC*, CFont*, int, CString& text) override { text = u"file 1 of 3"; }
  int GetUpdateInterval() override { return interval; }
  int OnProgressComplete() override {
    ++completeCalls;
    return CProgressHolderBase::OnProgressComplete();
  }
  double position = 0;
  int interval = 100;
  int completeCalls = 0;
};

class View : public IProgressView {
 public:
  void GetMessageArea(CDC*& dc, CFont*& font, int& width) override {
    dc = nullptr;
    font = nullptr;
    width = 400;
  }
  void ShowProgress(double, double, double position, const CString& title, const CString& message,
                    bool canCancel) override {
    ++updates;
    lastPosition = position;
    lastTitle = title;
    cancelEnabled = canCancel;
  }
  void CloseProgress() override { ++closes; }
  int updates = 0;
  int closes = 0;
  double lastPosition = -1;
  CString lastTitle;
  bool cancelEnabled = false;
};

using ProgressCycleTest = test::FakeClockTest;

TEST_F(ProgressCycleTest, UpdatesUntilCompleteThenCloses) {
  Holder holder;
  View view;
  CProgressCycle cycle(holder, view);
  EXPECT_EQ(holder.IsDialogReleased(), 1);
  cycle.Show();
  EXPECT_EQ(holder.IsDialogReleased(), 0);
  Tick(100);
  EXPECT_EQ(view.updates, 1);
  EXPECT_EQ(view.lastTitle, u"Converting");
  EXPECT_TRUE(view.cancelEnabled);
  holder.position = 99.99999;  // equal to the maximum to four decimals
  Tick(100);
  EXPECT_EQ(holder.completeCalls, 0);  // asked at the following update
  Tick(100);
  EXPECT_EQ(holder.completeCalls, 1);
  EXPECT_FALSE(cycle.IsOpen());
  EXPECT_EQ(view.closes, 1);
  EXPECT_EQ(holder.IsDialogReleased(), 1);
  EXPECT_TRUE(holder.IsProgressCompleted());
  EXPECT_FALSE(holder.IsCancelRequested());
}

TEST_F(ProgressCycleTest, NearlyFullIsNotFull) {
  Holder holder;
  View view;
  CProgressCycle cycle(holder, view);
  cycle.Show();
  // To four decimals this is 99.9990, short of 100.0, so three updates never ask for completion.
  holder.position = 99.999;
  for (int i = 0; i < 3; ++i) Tick(100);
  EXPECT_EQ(holder.completeCalls, 0);
  cycle.Cancel();
}

TEST_F(ProgressCycleTest, CancelClosesAndRecords) {
  Holder holder;
  View view;
  CProgressCycle cycle(holder, view);
  cycle.Show();
  Tick(100);
  cycle.Cancel();
  EXPECT_FALSE(cycle.IsOpen());
  EXPECT_TRUE(holder.IsCancelRequested());
  // Completed is also true after a cancel; only IsCancelRequested tells the two endings apart.
  EXPECT_TRUE(holder.IsProgressCompleted());
  EXPECT_EQ(holder.IsDialogReleased(), 1);
  Tick(100);
  EXPECT_EQ(view.updates, 1);  // no update after closing
}

TEST_F(ProgressCycleTest, IntervalZeroGetsNoUpdates) {
  Holder holder;
  holder.interval = 0;
  View view;
  CProgressCycle cycle(holder, view);
  cycle.Show();
  EXPECT_EQ(ThreadTimerCount(), 0);
  Tick(1000);
  EXPECT_EQ(view.updates, 0);
  EXPECT_EQ(holder.IsDialogReleased(), 0);  // the dialog is open all the same
  cycle.Cancel();
  EXPECT_EQ(holder.IsDialogReleased(), 1);
}

TEST(ProgressHolder, DeleteWaitsUntilTheDialogHasClosed) {
  auto* holder = new Holder;
  View view;
  // The promises order the threads: deletion starts only after Show, and the dialog stays open
  // until closeNow is set.
  std::promise<void> shown, closeNow;
  std::atomic<bool> deleted{false};

  // The dialog's own UI thread.
  std::thread dialog([&] {
    CProgressCycle cycle(*holder, view);
    cycle.Show();
    shown.set_value();
    closeNow.get_future().wait();
    cycle.Cancel();
  });
  shown.get_future().wait();
  std::thread deleter([&] {
    delete holder;
    deleted = true;
  });
  // Gives the deleter time to reach its wait; a destructor that did not block would normally have
  // set the flag by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(deleted);
  // Must come before joining the deleter, which cannot finish until Cancel on the dialog thread
  // releases the holder.
  closeNow.set_value();
  deleter.join();
  dialog.join();
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace ost
