/*
 * Runs the blocking queue and the task queue against real threads. The blocking queue test lets a
 * thread block in Take or Put, checks that it has not returned, then makes the one call that frees
 * it and joins it. The task queue tests hand over pointers to tasks the test itself owns, so
 * Shutdown is called before those tasks are destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "service/BlockingQueue.h"

namespace ost {
namespace {

TEST(BlockingQueue, TakeWaitsForPutAndPutWaitsForRoom) {
  CDSLinkedBlockingQueue<int> queue(2);
  std::atomic<int> taken{-1};
  std::thread taker([&] { taken = queue.Take(); });
  // A taker that is scheduled late also leaves -1 here, so a slow machine cannot fail the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(taken.load(), -1);
  queue.Put(5);
  taker.join();
  EXPECT_EQ(taken.load(), 5);

  // With room for 2, the values 1 and 2 fill the queue and 3 has to wait until Take removes 1.
  queue.Put(1);
  queue.Put(2);
  std::atomic<bool> third{false};
  std::thread putter([&] {
    queue.Put(3);
    third = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(third.load());
  EXPECT_EQ(queue.Take(), 1);
  putter.join();
  EXPECT_TRUE(third.load());
  EXPECT_EQ(queue.Take(), 2);
  EXPECT_EQ(queue.Take(), 3);
}

// A task that runs until it is released.
class GatedTask : public ITask, public IAsyncTaskListener {
 public:
  bool Run() override {
    std::unique_lock lock(m_);
    started_ = true;
    cv_.notify_all();
    // The predicate lets Run return at once if Release came first.
    cv_.wait(lock, [&] { return released_; });
    return true;
  }
  void OnTaskDone(ITask*, bool) override { done_ = true; }
  void WaitStarted() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return started_; });
  }
  void Release() {
    std::lock_guard lock(m_);
    released_ = true;
    cv_.notify_all();
  }
  std::atomic<bool> done_{false};

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool started_ = false;
  bool released_ = false;
};

class CountingTask : public ITask {
 public:
  bool Run() override {
    ++runs;
    return true;
  }
  std::atomic<int> runs{0};
};

TEST(TaskQueue, ShutdownWaitsForTheRunningTaskAndDropsTheQueued) {
  CDSTaskQueue queue(1);
  GatedTask running;
  CountingTask queued;
  ASSERT_TRUE(queue.Put(&running, &running));
  // Without this wait Shutdown could find the task still queued and drop it.
  running.WaitStarted();
  ASSERT_TRUE(queue.Put(&queued, nullptr));
  std::atomic<bool> shut{false};
  std::thread stopper([&] {
    queue.Shutdown();
    shut = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(shut.load());
  running.Release();
  stopper.join();
  EXPECT_TRUE(running.done_.load()) << "the listener ran before Shutdown returned";
  EXPECT_EQ(queued.runs.load(), 0);
  EXPECT_FALSE(queue.Put(&queued, nullptr));
  queue.Shutdown();  // a second one returns at once
}

TEST(TaskQueue, OneWorkerRunsTasksInOrder) {
  CDSTaskQueue queue(1);
  std::vector<int> order;
  std::mutex m;
  struct Ordered : ITask {
    int n;
    std::vector<int>* order;
    std::mutex* m;
    bool Run() override {
      std::lock_guard lock(*m);
      order->push_back(n);
      return true;
    }
  };
  // Sized once up front, because growing the vector would move tasks the queue already points to.
  std::vector<Ordered> tasks(20);
  for (int i = 0; i < 20; ++i) {
    tasks[i].n = i;
    tasks[i].order = &order;
    tasks[i].m = &m;
    queue.Put(&tasks[i], nullptr);
  }
  // Shutdown drops queued tasks, so all 20 must have run first; the wait gives up after 10000
  // sleeps of at least 1 ms, about ten seconds.
  for (int waited = 0; waited < 10000; ++waited) {
    {
      std::lock_guard lock(m);
      if (order.size() == 20) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  queue.Shutdown();
  std::lock_guard lock(m);
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

}  // namespace
}  // namespace ost
