#include "tests/support/FakeProgressDialog.h"

#include <chrono>

#include "foundation/ProgressCycle.h"
#include "platform/ThreadTimers.h"

namespace ost::test {
namespace {

class RecordingView : public IProgressView {
 public:
  explicit RecordingView(std::function<void(const ProgressSnapshot&)> record) : record_(std::move(record)) {}
  void GetMessageArea(CDC*& dc, CFont*& font, int& width) override {
    dc = nullptr;
    font = nullptr;
    width = 0;
  }
  void ShowProgress(double minimum, double maximum, double position, const CString& title, const CString& message,
                    bool canCancel) override {
    record_({minimum, maximum, position, title.str(), message.str(), canCancel});
  }
  void CloseProgress() override {}

 private:
  std::function<void(const ProgressSnapshot&)> record_;
};

}  // namespace

FakeProgressDialog::FakeProgressDialog() {
  previous_ = SetProgressDialogRunner([this](IProgressHolder& holder) {
    std::lock_guard<std::mutex> guard(lock_);
    if (stopping_) return false;
    ++dialogs_;
    ++open_;
    threads_.emplace_back([this, &holder] { Run(holder); });
    return true;
  });
}

FakeProgressDialog::~FakeProgressDialog() {
  SetProgressDialogRunner(std::move(previous_));
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
    threads.swap(threads_);
  }
  for (std::thread& t : threads) t.join();
}

void FakeProgressDialog::CancelWhen(std::function<bool(const ProgressSnapshot&)> when, std::function<void()> after) {
  std::lock_guard<std::mutex> guard(lock_);
  cancelWhen_ = std::move(when);
  afterCancel_ = std::move(after);
}

int FakeProgressDialog::DialogCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return dialogs_;
}

int FakeProgressDialog::CancelCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return cancels_;
}

std::vector<ProgressSnapshot> FakeProgressDialog::Snapshots() const {
  std::lock_guard<std::mutex> guard(lock_);
  return snapshots_;
}

bool FakeProgressDialog::WaitAllClosed(int timeoutMs) {
  std::unique_lock<std::mutex> guard(lock_);
  return closed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return open_ == 0; });
}

void FakeProgressDialog::Run(IProgressHolder& holder) {
  bool pressCancel = false;
  RecordingView view([&](const ProgressSnapshot& s) {
    std::lock_guard<std::mutex> guard(lock_);
    snapshots_.push_back(s);
    if (s.canCancel && cancelWhen_ && cancelWhen_(s)) {
      cancelWhen_ = nullptr;
      pressCancel = true;
    }
  });
  {
    CProgressCycle cycle(holder, view);
    cycle.Show();
    while (cycle.IsOpen()) {
      PumpThreadTimers(20);
      std::function<void()> after;
      bool stop = false;
      {
        std::lock_guard<std::mutex> guard(lock_);
        stop = stopping_;
        if (pressCancel) {
          ++cancels_;
          after = std::move(afterCancel_);
        }
      }
      if (pressCancel) {
        pressCancel = false;
        cycle.Cancel();
        if (after) after();
      }
      if (stop) break;  // the cycle closes as it goes
    }
  }
  std::lock_guard<std::mutex> guard(lock_);
  --open_;
  closed_.notify_all();
}

}  // namespace ost::test
