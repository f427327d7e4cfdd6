// The shell's progress dialog, without a window: installed as the progress-dialog runner, it
// runs each dialog asked for on a thread of its own that polls the holder with the real clock
// (a progress cycle, as the shell's progress thread does) and records what it saw. A script
// decides when it presses cancel; the cancel button is pressed only while the holder enables it.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/MainFrameServices.h"

namespace ost::test {

struct ProgressSnapshot {
  double minimum = 0;
  double maximum = 0;
  double position = 0;
  std::u16string title;
  std::u16string message;
  bool canCancel = false;
};

class FakeProgressDialog {
 public:
  FakeProgressDialog();
  // Closes dialogs still open, waits for their threads and puts the previous runner back.
  ~FakeProgressDialog();
  FakeProgressDialog(const FakeProgressDialog&) = delete;
  FakeProgressDialog& operator=(const FakeProgressDialog&) = delete;

  // Presses cancel at the first update whose snapshot satisfies `when`; `after` then runs on the
  // dialog's thread.
  void CancelWhen(std::function<bool(const ProgressSnapshot&)> when, std::function<void()> after = {});

  int DialogCount() const;
  int CancelCount() const;
  std::vector<ProgressSnapshot> Snapshots() const;
  // Waits until every dialog asked for so far has closed by itself; false after `timeoutMs`.
  bool WaitAllClosed(int timeoutMs = 60000);

 private:
  void Run(IProgressHolder& holder);

  mutable std::mutex lock_;
  std::condition_variable closed_;
  std::vector<std::thread> threads_;
  std::vector<ProgressSnapshot> snapshots_;
  std::function<bool(const ProgressSnapshot&)> cancelWhen_;
  std::function<void()> afterCancel_;
  int dialogs_ = 0;
  int open_ = 0;
  int cancels_ = 0;
  bool stopping_ = false;
  ProgressDialogRunner previous_;
};

}  // namespace ost::test
