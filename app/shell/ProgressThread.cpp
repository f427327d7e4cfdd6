// The second UI thread that shows the progress dialog while a long operation runs.
#include "app/shell/ProgressThread.h"

#include <system_error>
#include <utility>

#include "platform/ThreadId.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"

namespace ost {

// The dialog without a window: it shows nothing and tells the observer what it would show.
class CProgressThread::CView : public IProgressView {
 public:
  explicit CView(const UpdateObserver& observer) : observer_(observer) {}
  void GetMessageArea(CDC*& dc, CFont*& font, int& width) override {
    dc = nullptr;
    font = nullptr;
    width = 0;
  }
  void ShowProgress(double minimum, double maximum, double position, const CString& title, const CString& message,
                    bool canCancel) override {
    const SProgressState state{minimum, maximum, position, title, message, canCancel};
    if (observer_ && observer_(state) && canCancel && !cancelPressed_) {
      cancelPressed_ = true;
      // Updates run inside the wait for messages; the press is a message, as a click is.
      PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
  }
  void CloseProgress() override {}
  // The press is taken after the update that saw it has returned, as a button's click would be.
  bool TakeCancelPress() { return std::exchange(cancelPressed_, false); }

 private:
  const UpdateObserver& observer_;
  bool cancelPressed_ = false;
};

CProgressThread::CProgressThread(uint32_t mainThreadId, std::atomic<int>& progressShown)
    : mainThreadId_(mainThreadId), progressShown_(progressShown) {}

CProgressThread::~CProgressThread() {
  if (runnerInstalled_) SetProgressDialogRunner({});
  if (thread_.joinable()) {
    stopping_ = true;
    PostThreadMessage(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
}

bool CProgressThread::Start() {
  if (thread_.joinable()) return true;
  // A post to a thread without a queue is dropped: the main thread's queue exists before the
  // first 0x402 can be posted to it.
  MSG msg{};
  if (GetCurrentThreadId() == mainThreadId_) PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;  // no thread: ShowProgressDialog shows nothing and releases its holder
  }
  std::unique_lock<std::mutex> guard(lock_);
  started_.wait(guard, [this] { return threadId_.load() != 0; });
  return true;
}

void CProgressThread::SetDialogRunner(DialogRunner runner) {
  std::lock_guard<std::mutex> guard(lock_);
  dialogRunner_ = std::move(runner);
}

void CProgressThread::SetUpdateObserver(UpdateObserver observer) {
  std::lock_guard<std::mutex> guard(lock_);
  observer_ = std::move(observer);
}

bool CProgressThread::PostProgressRequest(IProgressHolder* holder, void* application) {
  if (!threadId_ || stopping_) return false;
  return PostThreadMessage(threadId_, kMsgShowProgress, reinterpret_cast<WPARAM>(holder),
                           reinterpret_cast<LPARAM>(application));
}

void CProgressThread::InstallAsRunner() {
  SetProgressDialogRunner([this](IProgressHolder& holder) { return PostProgressRequest(&holder); });
  runnerInstalled_ = true;
}

void CProgressThread::Run() {
  MSG msg{};
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before anyone posts
  {
    std::lock_guard<std::mutex> guard(lock_);
    threadId_ = GetCurrentThreadId();
  }
  started_.notify_all();
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (!msg.hwnd && msg.message == kMsgShowProgress) {
      OnShowProgress(reinterpret_cast<IProgressHolder*>(msg.wParam));
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void CProgressThread::OnShowProgress(IProgressHolder* holder) {
  progressShown_.store(1);
  PostThreadMessage(mainThreadId_, kMsgProgressShowing, 1, 0);
  DialogRunner runner;
  {
    std::lock_guard<std::mutex> guard(lock_);
    runner = dialogRunner_;
  }
  if (holder && !stopping_ && runner) {
    runner(*holder);
    ++dialogs_;
  } else if (holder && !stopping_) {
    UpdateObserver observer;
    {
      std::lock_guard<std::mutex> guard(lock_);
      observer = observer_;
    }
    CView view(observer);
    {
      CProgressCycle cycle(*holder, view);
      cycle.Show();
      // The dialog's modal loop; a quit (the thread ending) closes it.
      while (cycle.IsOpen() && PumpMessage())
        if (view.TakeCancelPress()) cycle.Cancel();
    }
    ++dialogs_;
  }
  progressShown_.store(0);
  PostThreadMessage(mainThreadId_, kMsgProgressShowing, 0, 0);
}

bool HandleProgressShowing(const MSG& msg, const std::function<void(bool shown)>& showing) {
  if (msg.hwnd || msg.message != kMsgProgressShowing) return false;
  if (showing) showing(msg.wParam != 0);
  return true;
}

bool FilterInputWhileProgress(const MSG& msg, bool progressShown, bool printPreviewShown, bool ctrlDown) {
  constexpr int kF6 = 0x75;
  if (printPreviewShown && msg.message == WM_KEYDOWN && ctrlDown && (msg.wParam == kF6 || msg.wParam == VK_TAB))
    return true;
  if (!progressShown) return false;
  const UINT m = msg.message;
  return (m >= 0x00A0 && m <= 0x00AD) || (m >= 0x0100 && m <= 0x0109) || (m >= 0x0200 && m <= 0x020E);
}

}  // namespace ost
