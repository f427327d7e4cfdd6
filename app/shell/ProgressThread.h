// The progress thread: a second UI thread that shows the progress dialog while a long operation
// runs on the main UI thread.
//
// The main frame makes the thread when it is made and installs it as the progress-dialog runner
// (foundation/MainFrameServices.h): ShowProgressDialog then posts thread message 0x401 (wParam
// the holder, lParam the application) to it and returns at once. For each 0x401 the thread
//   1. sets the progress-shown flag,
//   2. posts 0x402 with wParam 1 to the main thread,
//   3. when a holder was given, runs the dialog for it until it closes (completed or
//      cancelled),
//   4. clears the flag,
//   5. posts 0x402 with wParam 0 to the main thread.
// The flag is one atomic value, set before 0x402 (1) and cleared before 0x402 (0). While it is
// set the main thread swallows input (FilterInputWhileProgress), so the operation cannot be
// disturbed; the dialog polls the holder from this thread, and the holder guards what both
// threads touch.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "foundation/MainFrameServices.h"
#include "foundation/ProgressCycle.h"
#include "platform/window/MessageQueue.h"

namespace ost {

inline constexpr UINT kMsgShowProgress = 0x401;
inline constexpr UINT kMsgProgressShowing = 0x402;

// What the dialog shows; the view of the thread's dialog keeps the last one.
struct SProgressState {
  double minimum = 0;
  double maximum = 0;
  double position = 0;
  CString title;
  CString message;
  bool canCancel = false;
};

class CProgressThread {
 public:
  // Called on the progress thread at each update of the dialog with what it shows; true presses
  // the dialog's cancel button (taken only while the holder enables it).
  using UpdateObserver = std::function<bool(const SProgressState& state)>;

  // The thread posts 0x402 to `mainThreadId` and keeps the flag `progressShown`.
  CProgressThread(uint32_t mainThreadId, std::atomic<int>& progressShown);
  // Ends the thread (a dialog still open is cancelled first) and removes the runner when it is
  // this thread's.
  ~CProgressThread();
  CProgressThread(const CProgressThread&) = delete;
  CProgressThread& operator=(const CProgressThread&) = delete;

  // Starts the thread and waits until its queue takes messages (called on the main thread, it
  // also makes that thread's queue, so that no 0x402 is lost); false when it cannot start.
  bool Start();
  uint32_t ThreadId() const { return threadId_; }

  // Posts 0x401 for the holder (null: no dialog, the two 0x402 only); false when not running.
  bool PostProgressRequest(IProgressHolder* holder, void* application = nullptr);
  // Makes this thread the runner of ShowProgressDialog.
  void InstallAsRunner();

  // The window the thread runs for a holder, modally until it closes (the frame's is
  // RunProgressDialog, dialogs/ProgressDialog.h); without one the thread runs the dialog's cycle
  // without a window and tells the update observer what it would show.
  using DialogRunner = std::function<void(IProgressHolder& holder)>;
  void SetDialogRunner(DialogRunner runner);

  void SetUpdateObserver(UpdateObserver observer);
  // Dialogs run to their end so far.
  int DialogCount() const { return dialogs_.load(); }

 private:
  class CView;
  void Run();
  void OnShowProgress(IProgressHolder* holder);

  const uint32_t mainThreadId_;
  std::atomic<int>& progressShown_;
  std::thread thread_;
  std::atomic<uint32_t> threadId_{0};
  std::mutex lock_;
  std::condition_variable started_;
  UpdateObserver observer_;
  DialogRunner dialogRunner_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> dialogs_{0};
  bool runnerInstalled_ = false;
};

// The application's handling of 0x402 on the main thread: a thread message 0x402 calls
// `showing` with whether the dialog is now shown (the main frame hides its floating panels
// meanwhile) and answers true (handled); any other message answers false.
bool HandleProgressShowing(const MSG& msg, const std::function<void(bool shown)>& showing);

// The main thread's filter while a dialog is shown: non-client mouse (0x00A0-0x00AD), keyboard
// (0x0100-0x0109) and mouse (0x0200-0x020E) messages are swallowed; during a print preview a
// key-down of F6 or Tab with Ctrl held is swallowed too. True: do not dispatch.
bool FilterInputWhileProgress(const MSG& msg, bool progressShown, bool printPreviewShown, bool ctrlDown);

}  // namespace ost
