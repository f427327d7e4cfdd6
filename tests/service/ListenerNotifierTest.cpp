#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ThreadId.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "service/ListenerNotifier.h"
#include "service/ServiceLoop.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/Latch.h"

namespace ost {
namespace {

// Logs each value with the thread it ran on.
class Listener : public IListener {
 public:
  Listener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnNotify(LPARAM value) override {
    std::lock_guard lock(lock_);
    log_.push_back(name_ + std::to_string(value));
    thread = GetCurrentThreadId();
    if (act) act();
  }
  std::function<void()> act;
  std::atomic<uint32_t> thread{0};

 private:
  std::mutex lock_;
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(ListenerNotifier, OneHiddenWindowPerThreadAndSendsRunOnIt) {
  HeadlessHost host;
  std::vector<std::string> log;
  Listener a(log, "a"), b(log, "b");
  CListenerNotifier first, second;
  ASSERT_TRUE(first.Attach());
  ASSERT_TRUE(second.Attach());
  const HWND window = CListenerNotifier::ThreadWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(first.Target().window, window);
  EXPECT_EQ(second.Target().window, window);
  char16_t name[64];
  ASSERT_GT(GetClassName(window, name, 64), 0);
  EXPECT_EQ(std::u16string(name), kNotifyWindowClass);
  EXPECT_EQ(GetWindowTextString(window), CString(kNotifyWindowTitle));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(FindWindow(kNotifyWindowClass, nullptr), nullptr) << "a message-only window";
  EXPECT_EQ(kListenerNotifyMessage, 0x401u);

  first.AddListener(&a);
  first.AddListener(&b);
  first.AddListener(&a);  // once only
  second.AddListener(&b);
  EXPECT_TRUE(first.Send(7)) << "on its own thread a send runs at once";
  EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7"}));

  // From another thread the send waits until this thread has run the listeners.
  log.clear();
  std::atomic<bool> sent{false};
  std::thread other([&] { sent = second.Send(5); });
  EXPECT_TRUE(test::WaitFor([&] {
    host.PumpUntilIdle();
    return sent.load();
  }));
  other.join();
  EXPECT_EQ(log, std::vector<std::string>{"b5"});
  EXPECT_EQ(b.thread.load(), GetCurrentThreadId());

  first.Detach();
  EXPECT_TRUE(IsWindow(window)) << "the second notifier still uses it";
  EXPECT_FALSE(first.Send(1));
  second.Detach();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(CListenerNotifier::ThreadWindow(), nullptr);
}

TEST(ListenerNotifier, PostsArriveInOrderAndNeverReachANotifierThatWent) {
  HeadlessHost host;
  std::vector<std::string> log;
  Listener a(log, "a"), b(log, "b");
  CListenerNotifier keeper;  // keeps the thread's window across the replacement below
  ASSERT_TRUE(keeper.Attach());
  std::optional<CListenerNotifier> n;
  n.emplace();
  ASSERT_TRUE(n->Attach());
  n->AddListener(&a);
  std::thread worker([&] {
    for (int i = 1; i <= 3; ++i) n->Post(i);
  });
  worker.join();
  host.PumpUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "a3"}));

  // A notice on its way while its notifier is replaced by a new one at the same address.
  log.clear();
  const CListenerNotifier::STarget old = n->Target();
  ASSERT_TRUE(n->Post(9));
  CListenerNotifier* place = &*n;
  n.reset();
  n.emplace();
  ASSERT_EQ(&*n, place);
  ASSERT_TRUE(n->Attach());
  n->AddListener(&b);
  EXPECT_EQ(n->Target().window, old.window);
  EXPECT_NE(n->Target().id, old.id);
  host.PumpUntilIdle();
  EXPECT_EQ(log, std::vector<std::string>{}) << "the notice named the notifier that went";
  EXPECT_FALSE(CListenerNotifier::Send(old, 1));
  EXPECT_TRUE(CListenerNotifier::Post(old, 1)) << "posting to a gone notifier is harmless";
  host.PumpUntilIdle();
  EXPECT_EQ(log, std::vector<std::string>{});

  // A listener that detaches its notifier ends the round.
  a.act = [&] { n->Detach(); };
  n->AddListener(&a);
  n->RemoveListener(&b);
  n->AddListener(&b);
  ASSERT_TRUE(n->Post(4));
  host.PumpUntilIdle();
  EXPECT_EQ(log, std::vector<std::string>{"a4"});
}

// The service loop on a thread of its own: sends first, then posted work and posted notices in
// the order they were posted, then WM_QUIT; what was posted after the quit never runs.
TEST(ServiceLoop, MessagesRunInQueueOrder) {
  CServiceLoop loop;
  std::vector<std::string> log;
  std::mutex logLock;
  auto note = [&](std::string what) {
    std::lock_guard lock(logLock);
    log.push_back(std::move(what));
  };
  Listener listener(log, "n");
  CListenerNotifier notifier;
  test::Latch bound;
  std::thread service([&] {
    loop.Bind();
    notifier.Attach();
    notifier.AddListener(&listener);
    bound.Set();
    loop.Run();
    notifier.Detach();
  });
  ASSERT_TRUE(bound.Wait());
  EXPECT_FALSE(loop.IsLoopThread());

  // The loop is held busy until a send is waiting for it.
  test::Latch sending;
  ASSERT_TRUE(loop.Post([&] {
    ASSERT_TRUE(sending.Wait());
    test::WaitFor([] { return (GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE) != 0; });
  }));
  ASSERT_TRUE(loop.Post([&] { note("p1"); }));
  ASSERT_TRUE(notifier.Post(2));
  // p3 holds the loop until the post after the quit is made, so that the quit is still queued
  // when that post comes.
  test::Latch postedAfterQuit;
  ASSERT_TRUE(loop.Post([&] {
    note("p3");
    EXPECT_TRUE(postedAfterQuit.Wait());
  }));
  std::atomic<bool> sent{false};
  std::thread sender([&] { sent = loop.Send([&] { note("s"); }); });
  sending.Set();
  ASSERT_TRUE(test::WaitFor([&] { return sent.load(); }));
  sender.join();
  loop.Quit();
  EXPECT_TRUE(loop.Post([&] { note("after"); })) << "the loop has not ended yet";
  postedAfterQuit.Set();
  service.join();
  EXPECT_EQ(log, (std::vector<std::string>{"s", "p1", "n2", "p3"}));
  EXPECT_FALSE(loop.Post([] {}));
  EXPECT_FALSE(loop.Send([] {}));
}

TEST(ServiceLoop, AQuitBeforeTheLoopHasItsThreadEndsItAtOnce) {
  CServiceLoop loop;
  loop.Quit();
  std::thread service([&] { EXPECT_EQ(loop.Run(), 0); });
  service.join();
  EXPECT_FALSE(loop.Send([] {}));
}

}  // namespace
}  // namespace ost
