#include "foundation/Progress.h"

namespace ost {

int CProgressHolderBase::OnProgressComplete() {
  std::lock_guard<std::mutex> guard(lock_);
  completed_ = true;
  return 1;
}

int CProgressHolderBase::OnProgressCancel() {
  std::lock_guard<std::mutex> guard(lock_);
  cancelRequested_ = true;
  completed_ = true;
  return 1;
}

void CProgressHolderBase::MarkDialogShown() {
  std::lock_guard<std::mutex> guard(lock_);
  released_ = false;
}

void CProgressHolderBase::MarkDialogReleased() {
  // Notified under the lock: the waiting destructor may free the holder as soon as it sees the
  // flag, so nothing of the holder is touched after the lock is released.
  std::lock_guard<std::mutex> guard(lock_);
  released_ = true;
  releasedChanged_.notify_all();
}

int CProgressHolderBase::IsDialogReleased() {
  std::lock_guard<std::mutex> guard(lock_);
  return released_ ? 1 : 0;
}

void CProgressHolderBase::ResetProgressFlags() {
  std::lock_guard<std::mutex> guard(lock_);
  completed_ = false;
  cancelRequested_ = false;
}

bool CProgressHolderBase::IsProgressCompleted() {
  std::lock_guard<std::mutex> guard(lock_);
  return completed_;
}

bool CProgressHolderBase::IsCancelRequested() {
  std::lock_guard<std::mutex> guard(lock_);
  return cancelRequested_;
}

void CProgressHolderBase::WaitUntilDialogReleased() {
  std::unique_lock<std::mutex> guard(lock_);
  releasedChanged_.wait(guard, [this] { return released_; });
}

}  // namespace ost
