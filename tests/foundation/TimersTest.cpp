#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Timers.h"
#include "platform/ThreadTimers.h"
#include "tests/foundation/FakeClockTest.h"

namespace ost {
namespace {

std::vector<int> g_calls;  // names of the listeners called, in order

class Listener : public ITimerListener {
 public:
  Listener(int name, int interval) : name_(name), timer_(interval, this) {}
  ~Listener() override { timer_.StopIfRunning(); }
  void OnTimer(CListenerTimer* timer, uint32_t id) override {
    EXPECT_EQ(timer, &timer_);
    EXPECT_EQ(id, timer_.GetId());
    g_calls.push_back(name_);
    if (stopOnCall_) timer_.Stop();
    if (deleteOnCall_) delete this;
  }
  CListenerTimer& Timer() { return timer_; }
  bool stopOnCall_ = false;
  bool deleteOnCall_ = false;

 private:
  int name_;
  CListenerTimer timer_;
};

class ListenerTimers : public test::FakeClockTest {
 protected:
  void SetUp() override {
    g_calls.clear();
    FakeClockTest::SetUp();
  }
};

TEST_F(ListenerTimers, FireInOrderOncePerPeriod) {
  Listener a(1, 30), b(2, 20);
  a.Timer().Start();
  b.Timer().Start();
  for (int i = 0; i < 6; ++i) Tick(10);                   // t = 10 ... 60
  EXPECT_EQ(g_calls, (std::vector<int>{2, 1, 2, 1, 2}));  // t = 20, 30, 40, 60 (a set first)
}

TEST_F(ListenerTimers, StartOnRunningTimerKeepsIt) {
  Listener a(1, 10);
  a.Timer().Start();
  uint32_t id = a.Timer().GetId();
  ASSERT_NE(id, 0u);
  a.Timer().Start();
  EXPECT_EQ(a.Timer().GetId(), id);
  EXPECT_EQ(ThreadTimerCount(), 1);
  Tick(10);
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(ListenerTimers, StartNewReplacesTheRunningTimer) {
  Listener a(1, 10);
  a.Timer().Start();
  uint32_t old = a.Timer().GetId();
  Tick(5);
  a.Timer().StartNew();
  EXPECT_NE(a.Timer().GetId(), old);
  EXPECT_EQ(CListenerTimer::FindTimer(old), nullptr);
  EXPECT_EQ(ThreadTimerCount(), 1);
  Tick(5);  // the old timer's due time: nothing fires
  EXPECT_TRUE(g_calls.empty());
  Tick(5);
  Tick(10);
  EXPECT_EQ(g_calls.size(), 2u);  // one timer, once per period
}

TEST_F(ListenerTimers, SetIntervalRearmsUnderTheSameId) {
  Listener a(1, 10);
  a.Timer().Start();
  uint32_t id = a.Timer().GetId();
  Tick(8);
  a.Timer().SetInterval(100);
  EXPECT_EQ(a.Timer().GetId(), id);
  EXPECT_EQ(a.Timer().GetInterval(), 100);
  Tick(50);
  EXPECT_TRUE(g_calls.empty());
  Tick(50);
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(ListenerTimers, MapExistsOnlyWhileATimerRuns) {
  Listener a(1, 10), b(2, 10);
  a.Timer().Start();
  b.Timer().Start();
  uint32_t ida = a.Timer().GetId(), idb = b.Timer().GetId();
  EXPECT_EQ(CListenerTimer::FindTimer(ida), &a.Timer());
  a.Timer().Stop();
  EXPECT_EQ(CListenerTimer::FindTimer(ida), nullptr);
  EXPECT_EQ(CListenerTimer::FindTimer(idb), &b.Timer());
  b.Timer().StopIfRunning();
  EXPECT_EQ(a.Timer().GetId(), 0u);
  for (uint32_t id : {ida, idb, 0u, 7u}) EXPECT_EQ(CListenerTimer::FindTimer(id), nullptr);
  b.Timer().StopIfRunning();  // stopped already: nothing happens
}

TEST_F(ListenerTimers, StoppedListenerIsNeverCalledAgain) {
  Listener a(1, 10), b(2, 10);
  a.stopOnCall_ = true;
  a.Timer().Start();
  b.Timer().Start();
  for (int i = 0; i < 4; ++i) Tick(10);
  EXPECT_EQ(g_calls, (std::vector<int>{1, 2, 2, 2, 2}));
  b.Timer().Stop();
}

TEST_F(ListenerTimers, DestroyedListenerIsNeverCalledAgain) {
  auto a = std::make_unique<Listener>(1, 10);
  Listener b(2, 10);
  a->Timer().Start();
  b.Timer().Start();
  Tick(10);
  a.reset();
  Tick(10);
  EXPECT_EQ(g_calls, (std::vector<int>{1, 2, 2}));
  b.Timer().Stop();
}

TEST_F(ListenerTimers, ListenerDeletedInsideItsCallback) {
  auto* a = new Listener(1, 10);
  a->deleteOnCall_ = true;
  Listener b(2, 10);
  a->Timer().Start();
  b.Timer().Start();
  Tick(10);
  Tick(10);
  EXPECT_EQ(g_calls, (std::vector<int>{1, 2, 2}));
  b.Timer().Stop();
}

TEST_F(ListenerTimers, DestroyedTimerStopsItself) {
  auto timer = std::make_unique<CListenerTimer>(10, nullptr);
  timer->Start();
  uint32_t id = timer->GetId();
  timer.reset();
  EXPECT_EQ(CListenerTimer::FindTimer(id), nullptr);
  Tick(10);  // the procedure finds nothing to call
}

TEST(ThreadTickCount, WrapsIntoTheHighHalf) {
  uint64_t kept = 0;
  EXPECT_EQ(AdvanceTickCount64(kept, 0xFFFFFF00u), 0xFFFFFF00ull);
  EXPECT_EQ(AdvanceTickCount64(kept, 0xFFFFFFF0u), 0xFFFFFFF0ull);
  EXPECT_EQ(AdvanceTickCount64(kept, 0x10u), 0x100000010ull);
  EXPECT_EQ(AdvanceTickCount64(kept, 0x10u), 0x100000010ull);  // same tick: no wrap
  EXPECT_EQ(AdvanceTickCount64(kept, 0x5u), 0x200000005ull);
}

TEST(ThreadTickCount, FollowsTheThreadClock) {
  FakeClock clock(0xFFFFFFF0ull);
  ASSERT_TRUE(SetThreadTimerClock(&clock));
  uint64_t first = ThreadTickCount64();
  clock.Advance(0x20);
  uint64_t second = ThreadTickCount64();
  SetThreadTimerClock(nullptr);
  EXPECT_EQ(second - first, 0x20u);
}

}  // namespace
}  // namespace ost
