// A test whose thread's timer loop runs on a fake clock that only the test moves.
#pragma once

#include <gtest/gtest.h>

#include "platform/ThreadTimers.h"

namespace ost::test {

class FakeClockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetThreadTimerClock(&clock_)); }
  void TearDown() override {
    EXPECT_EQ(ThreadTimerCount(), 0) << "a timer outlived its test";
    SetThreadTimerClock(nullptr);
  }
  // Moves the clock on and runs the timers that are due.
  void Tick(uint64_t ms) {
    clock_.Advance(ms);
    RunDueThreadTimers();
  }
  FakeClock clock_;
};

}  // namespace ost::test
