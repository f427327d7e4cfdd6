#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/ThreadTimers.h"

namespace ost {
namespace {

// What fired, in order: (id, loop time).
std::vector<std::pair<uint32_t, uint64_t>> g_fired;
void Record(uint32_t id, uint64_t now) { g_fired.emplace_back(id, now); }

class ThreadTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fired.clear();
    ASSERT_TRUE(SetThreadTimerClock(&clock_));
  }
  void TearDown() override {
    for (uint32_t id : ids_) KillThreadTimer(id);
    EXPECT_EQ(ThreadTimerCount(), 0);
    SetThreadTimerClock(nullptr);
  }
  uint32_t Set(uint32_t interval, ThreadTimerProc proc = &Record) {
    uint32_t id = SetThreadTimer(0, interval, proc);
    ids_.push_back(id);
    return id;
  }
  FakeClock clock_{1000};
  std::vector<uint32_t> ids_;
};

TEST_F(ThreadTimers, FireInOrderOfDueTime) {
  uint32_t slow = Set(30);
  uint32_t fast = Set(20);
  uint32_t same = Set(30);  // due with `slow`: set later, so fires after it
  EXPECT_EQ(RunDueThreadTimers(), 0);
  clock_.Advance(19);
  EXPECT_EQ(RunDueThreadTimers(), 0);
  clock_.Advance(11);  // t = 1030: fast (due 1020), slow, same
  EXPECT_EQ(RunDueThreadTimers(), 3);
  clock_.Advance(10);  // t = 1040: fast again
  EXPECT_EQ(RunDueThreadTimers(), 1);
  std::vector<std::pair<uint32_t, uint64_t>> expected{{fast, 1030}, {slow, 1030}, {same, 1030}, {fast, 1040}};
  EXPECT_EQ(g_fired, expected);
}

TEST_F(ThreadTimers, MissedPeriodsFireOnce) {
  uint32_t id = Set(100);
  clock_.Advance(1050);  // ten periods late
  EXPECT_EQ(RunDueThreadTimers(), 1);
  EXPECT_EQ(RunDueThreadTimers(), 0);
  // The next firing keeps the period grid: due at 1000 + 1100.
  EXPECT_EQ(ThreadTimerWaitMs(), 50);
  clock_.Advance(50);
  EXPECT_EQ(RunDueThreadTimers(), 1);
  EXPECT_EQ(g_fired.size(), 2u);
  EXPECT_EQ(g_fired[1].first, id);
}

TEST_F(ThreadTimers, RearmKeepsIdAndDropsOldSchedule) {
  uint32_t id = Set(100);
  clock_.Advance(90);
  EXPECT_EQ(SetThreadTimer(id, 100, &Record), id);  // now due at 1190, not 1100
  clock_.Advance(20);
  EXPECT_EQ(RunDueThreadTimers(), 0);
  clock_.Advance(80);
  EXPECT_EQ(RunDueThreadTimers(), 1);
  EXPECT_EQ(ThreadTimerCount(), 1);
}

TEST_F(ThreadTimers, IntervalsAreClamped) {
  Set(0);
  EXPECT_EQ(ThreadTimerWaitMs(), static_cast<int64_t>(kThreadTimerMinimumMs));
}

TEST_F(ThreadTimers, UnknownIdsAndNullProcAreRefused) {
  EXPECT_EQ(SetThreadTimer(12345678, 100, &Record), 0u);
  EXPECT_EQ(SetThreadTimer(0, 100, nullptr), 0u);
  EXPECT_FALSE(KillThreadTimer(12345678));
  EXPECT_EQ(ThreadTimerWaitMs(), -1);
}

// A procedure that kills the other timer due in the same run.
uint32_t g_victim = 0;
void KillVictim(uint32_t id, uint64_t now) {
  Record(id, now);
  KillThreadTimer(g_victim);
}
// A procedure that re-arms the other timer due in the same run (on its first call only).
bool g_rearmed = false;
void RearmVictim(uint32_t id, uint64_t now) {
  Record(id, now);
  if (!g_rearmed) SetThreadTimer(g_victim, 50, &Record);
  g_rearmed = true;
}
// A procedure that starts a new timer while the run goes on.
uint32_t g_started = 0;
void StartAnother(uint32_t id, uint64_t now) {
  Record(id, now);
  if (g_started == 0) g_started = SetThreadTimer(0, 10, &Record);
}

TEST_F(ThreadTimers, KilledDuringRunNeverFires) {
  uint32_t killer = Set(10, &KillVictim);
  g_victim = Set(10);
  clock_.Advance(10);
  EXPECT_EQ(RunDueThreadTimers(), 1);
  ASSERT_EQ(g_fired.size(), 1u);
  EXPECT_EQ(g_fired[0].first, killer);
  clock_.Advance(100);
  RunDueThreadTimers();
  for (auto& f : g_fired) EXPECT_NE(f.first, g_victim);
}

TEST_F(ThreadTimers, RearmedDuringRunWaitsForNewSchedule) {
  g_rearmed = false;
  Set(10, &RearmVictim);
  g_victim = Set(10);
  clock_.Advance(10);
  EXPECT_EQ(RunDueThreadTimers(), 1);
  clock_.Advance(40);  // t = 1050: the re-armed victim is due at 1060
  RunDueThreadTimers();
  for (auto& f : g_fired) EXPECT_NE(f.first, g_victim);
  clock_.Advance(10);
  RunDueThreadTimers();
  EXPECT_EQ(g_fired.back().first, g_victim);
}

TEST_F(ThreadTimers, SetDuringRunWaitsForNextRun) {
  g_started = 0;
  Set(10, &StartAnother);
  clock_.Advance(10);
  EXPECT_EQ(RunDueThreadTimers(), 1);
  ASSERT_NE(g_started, 0u);
  ids_.push_back(g_started);
  clock_.Advance(10);
  EXPECT_EQ(RunDueThreadTimers(), 2);
}

TEST_F(ThreadTimers, PumpWaitsOnTheThreadClock) {
  Set(250);
  EXPECT_EQ(PumpThreadTimers(100), 0);  // waited 100 of 250
  EXPECT_EQ(clock_.NowMs(), 1100u);
  EXPECT_EQ(PumpThreadTimers(1000), 1);  // waited the remaining 150
  EXPECT_EQ(clock_.NowMs(), 1250u);
}

TEST_F(ThreadTimers, ClockChangesOnlyWithoutTimers) {
  Set(100);
  FakeClock other;
  EXPECT_FALSE(SetThreadTimerClock(&other));
  EXPECT_EQ(&ThreadTimerClock(), &clock_);
}

TEST_F(ThreadTimers, TimersBelongToTheirThread) {
  uint32_t mine = Set(10);
  uint32_t theirs = 0;
  bool killedMine = true;
  std::thread other([&] {
    killedMine = KillThreadTimer(mine);
    theirs = SetThreadTimer(0, 10, &Record);
    KillThreadTimer(theirs);
  });
  other.join();
  EXPECT_FALSE(killedMine);
  EXPECT_NE(theirs, 0u);
  EXPECT_NE(theirs, mine);  // ids are unique across threads
  EXPECT_EQ(ThreadTimerCount(), 1);
}

}  // namespace
}  // namespace ost
