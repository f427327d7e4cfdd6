// The interface of a long operation that a progress dialog watches and may cancel.
//
// The dialog runs on its own UI thread while the operation runs on another; the dialog calls the
// holder from its thread. The holder's "dialog released" flag tells whether a dialog still uses
// it: the holder starts released, the dialog clears the flag when it shows and sets it again when
// it closes, and the holder is not destroyed while the flag is clear.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/CString.h"

namespace ost {

class CDC;    // drawing context of the UI framework
class CFont;  // font of the UI framework

class IProgressHolder {
 public:
  virtual ~IProgressHolder() = default;
  // The range of the bar (implementers give 0 and their total, e.g. 100.0).
  virtual void GetProgressRange(double& minimum, double& maximum) = 0;
  virtual void GetProgressPosition(double& position) = 0;
  // The dialog's title line; empty when the holder has none.
  virtual void GetProgressTitle(CString& text) = 0;
  // The message line, shortened to fit `width` in `dc` with `font` when both are given.
  virtual void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) = 0;
  // Called at the dialog's next update after the position reached the maximum: records
  // completion; non-zero lets the dialog close.
  virtual int OnProgressComplete() = 0;
  // Called by the cancel button and the Escape key: records the cancel request and completion;
  // non-zero lets the dialog close.
  virtual int OnProgressCancel() = 0;
  // Milliseconds between dialog updates; below 1 the dialog does not update.
  virtual int GetUpdateInterval() = 0;
  // Non-zero enables the cancel buttons.
  virtual int CanCancel() = 0;
  virtual void MarkDialogShown() = 0;
  virtual void MarkDialogReleased() = 0;
  virtual int IsDialogReleased() = 0;
};

// The state every holder shares: the released flag and the completion and cancel flags, all
// under the holder's own lock.
//
// A derived holder calls WaitUntilDialogReleased() first thing in its destructor: the dialog
// calls the derived class's operations, so it must be gone before any of the derived object is
// torn down. The base destructor waits again, for holders that have no state of their own.
class CProgressHolderBase : public IProgressHolder {
 public:
  CProgressHolderBase() = default;
  ~CProgressHolderBase() override { WaitUntilDialogReleased(); }
  CProgressHolderBase(const CProgressHolderBase&) = delete;
  CProgressHolderBase& operator=(const CProgressHolderBase&) = delete;

  int OnProgressComplete() override;
  int OnProgressCancel() override;
  int GetUpdateInterval() override { return 100; }
  int CanCancel() override { return 1; }
  void MarkDialogShown() override;
  void MarkDialogReleased() override;
  int IsDialogReleased() override;

  // The operation's side: it clears its flags before it asks for the dialog, and polls the
  // cancel flag between its steps.
  void ResetProgressFlags();
  bool IsProgressCompleted();
  bool IsCancelRequested();

 protected:
  // Blocks until no dialog uses the holder.
  void WaitUntilDialogReleased();
  std::mutex& HolderLock() { return lock_; }

 private:
  std::mutex lock_;
  std::condition_variable releasedChanged_;
  bool released_ = true;
  bool completed_ = false;
  bool cancelRequested_ = false;
};

}  // namespace ost
