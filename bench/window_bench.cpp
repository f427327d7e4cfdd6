// The window system's hot paths beside their floors, measured in the same run:
// - a million messages posted and dispatched, beside a deque under a mutex doing the same;
// - a send to a window of another thread and its answer, beside a condition-variable ping-pong;
// - handing a changed 1920 x 1080 front buffer to the presenter, beside a memcpy of its bytes.
// Each floor is the same hand-over done with the bare primitive (a locked deque, a condition
// variable, memcpy), the least a message, a send or a present can cost.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

namespace ost {
namespace {

int64_t g_dispatched = 0;

LRESULT CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    ++g_dispatched;
    return static_cast<LRESULT>(w);
  }
  return DefWindowProc(h, m, w, l);
}

void RegisterBenchClass() {
  static bool done = [] {
    WNDCLASS c;
    c.lpfnWndProc = &CountingProc;
    c.lpszClassName = u"OstBenchWindow";
    return RegisterClass(c);
  }();
  (void)done;
}

constexpr int kMessages = 1000000;
constexpr int kBatch = 10000;  // a queue holds at most this many posted messages

void BM_PostAndDispatchAMillion(benchmark::State& state) {
  RegisterBenchClass();
  HWND w = CreateWindowEx(0, u"OstBenchWindow", u"", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  for (auto _ : state) {
    for (int done = 0; done < kMessages; done += kBatch) {
      for (int i = 0; i < kBatch; ++i) PostMessage(w, WM_USER, static_cast<WPARAM>(i), 0);
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  DestroyWindow(w);
}
BENCHMARK(BM_PostAndDispatchAMillion)->Unit(benchmark::kMillisecond);

// Floor: the same traffic through a plain deque under a mutex and a direct call.
void BM_Floor_LockedDequeAMillion(benchmark::State& state) {
  std::mutex lock;
  std::deque<MSG> queue;
  int64_t sum = 0;
  for (auto _ : state) {
    for (int done = 0; done < kMessages; done += kBatch) {
      for (int i = 0; i < kBatch; ++i) {
        MSG m;
        m.message = WM_USER;
        m.wParam = static_cast<WPARAM>(i);
        std::lock_guard<std::mutex> guard(lock);
        queue.push_back(m);
      }
      for (;;) {
        MSG m;
        {
          std::lock_guard<std::mutex> guard(lock);
          if (queue.empty()) break;
          m = queue.front();
          queue.pop_front();
        }
        sum += static_cast<int64_t>(m.wParam);
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_Floor_LockedDequeAMillion)->Unit(benchmark::kMillisecond);

void BM_SendToAnotherThread(benchmark::State& state) {
  RegisterBenchClass();
  std::atomic<HWND> target{nullptr};
  std::thread receiver([&] {
    HWND w = CreateWindowEx(0, u"OstBenchWindow", u"", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
    target = w;
    RunMessageLoop();
    DestroyWindow(w);
  });
  while (!target.load()) std::this_thread::yield();
  int64_t sum = 0;
  for (auto _ : state) sum += SendMessage(target.load(), WM_USER, 1, 0);
  benchmark::DoNotOptimize(sum);
  PostThreadMessage(GetWindowThreadProcessId(target.load()), WM_QUIT, 0, 0);
  receiver.join();
}
BENCHMARK(BM_SendToAnotherThread)->Unit(benchmark::kMicrosecond);

// Floor: a request and its answer between two threads over a mutex and condition variables.
void BM_Floor_ConditionPingPong(benchmark::State& state) {
  std::mutex lock;
  std::condition_variable changed;
  int turn = 0;  // 1: request waiting, 2: answer waiting
  bool stop = false;
  std::thread other([&] {
    std::unique_lock<std::mutex> g(lock);
    for (;;) {
      changed.wait(g, [&] { return turn == 1 || stop; });
      if (stop) return;
      turn = 2;
      changed.notify_all();
    }
  });
  for (auto _ : state) {
    std::unique_lock<std::mutex> g(lock);
    turn = 1;
    changed.notify_all();
    changed.wait(g, [&] { return turn == 2; });
  }
  {
    std::lock_guard<std::mutex> g(lock);
    stop = true;
  }
  changed.notify_all();
  other.join();
}
BENCHMARK(BM_Floor_ConditionPingPong)->Unit(benchmark::kMicrosecond);

class CountingPresenter : public IWindowPresenter {
 public:
  void WindowChanged(HWND) override {}
  void WindowDestroyed(HWND) override {}
  void ContentChanged(HWND, const RECT&) override { ++changes; }
  void ActivateRequested(HWND) override {}
  void CursorChanged(HCURSOR) override {}
  void PointerMoveRequested(POINT) override {}
  void CaretMoved(HWND, const RECT&) override {}
  int64_t changes = 0;
};

void BM_PresentFullHdBuffer(benchmark::State& state) {
  RegisterBenchClass();
  HeadlessHost host(SIZE{1920, 1080});
  CountingPresenter presenter;
  SetWindowPresenter(&presenter);
  HWND w = CreateWindowEx(0, u"OstBenchWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, 0, nullptr);
  cairo_surface_t* buffer = GetWindowFrontBuffer(w);
  cairo_t* cr = cairo_create(buffer);
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(buffer);
  for (auto _ : state) PresentWindowRect(w, nullptr);
  benchmark::DoNotOptimize(presenter.changes);
  cairo_surface_destroy(buffer);
  DestroyWindow(w);
  SetWindowPresenter(nullptr);
  state.SetBytesProcessed(state.iterations() * 1920 * 1080 * 4);
}
BENCHMARK(BM_PresentFullHdBuffer)->Unit(benchmark::kMillisecond);

// Floor: copying the buffer's bytes once.
void BM_Floor_MemcpyFullHd(benchmark::State& state) {
  std::vector<uint8_t> from(1920 * 1080 * 4, 0x5A), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_Floor_MemcpyFullHd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
