// The views of the shell's child frames until the display screens are hosted: the least root
// view base, the display document's view listing the file's facts, and the empty default view.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/FrameLook.h"
#include "platform/window/Window.h"

namespace ost {

class CDC;
class CGRoot;
class IViewerDocument;

// The base of every view. It can hold back WM_SIZE while the main frame rearranges its panes
// around a print preview: while resizing is deferred each WM_SIZE is queued, and switching the
// deferral off sends the view's window one WM_SIZE with the last queued values (the earlier ones
// are dropped).
class CZrViewBase : public CView {
 public:
  struct ResizeMsgParam {
    WPARAM wParam;
    LPARAM lParam;
  };

  virtual void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) {}
  // The child frame's title.
  virtual CString GetWindowTitle() const { return CString(); }
  // The view's root; none here.
  virtual CGRoot* GetRoot() const { return nullptr; }

  // The view's window (null for a view drawn by the frame itself).
  HWND GetSafeHwnd() const { return hwnd_; }
  void SetWindow(HWND window) { hwnd_ = window; }
  // The first look at a message of the view's window: true when it was held back (answer 0).
  bool DeferMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void SetResizeDeferred(int value);
  int IsResizeDeferred() const { return resizeDeferred_; }
  size_t QueuedResizeCount() const { return resizeQueue_.size(); }

 private:
  HWND hwnd_ = nullptr;
  int resizeDeferred_ = 0;
  std::vector<ResizeMsgParam> resizeQueue_;
};

// Titled as the document's graph window; lists the file name, device type, channel and data
// counts and the first and last data times.
class CFileFactsView : public CZrViewBase {
 public:
  explicit CFileFactsView(IViewerDocument& doc) : doc_(doc) {}
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;
  CString GetWindowTitle() const override;
  // The lines below the title.
  std::vector<CString> FactLines() const;

 private:
  IViewerDocument& doc_;
};

}  // namespace ost
