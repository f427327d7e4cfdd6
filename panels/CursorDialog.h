// CCursorDialog: the cursor-value panel's window. The main frame makes it hidden with itself
// (Create) and keeps it for its whole life; the Control command shows it, Escape and the close
// box only hide it (the frame's cursor-panel-shown flag cleared). While hidden the root keeps
// hearing the documents' notifications and stays current. The root paints through a back buffer
// of 1044 x 1536 made at the first paint; the caption is the root's ("Control[file:group]").
//
// The window opens at the top-left corner of the screen with a client area of 522 x 326 (1060 x
// 666 in the Large mode), and again whenever the font-size mode changes; its client area is never
// below 522 x 312 nor wider than 1044 or higher than 1536.
#pragma once

#include <functional>
#include <memory>

#include "panels/CursorRoot.h"
#include "ui/dialog/Dialog.h"

namespace ost {

class CCursorDialog : public CDialog {
 public:
  // `beforePress` runs before a press of the left button reaches the root (the frame hides the
  // list views' filter popups there); `closed` runs when Escape or the close box hid the window.
  explicit CCursorDialog(HWND parent, std::function<void()> beforePress = {}, std::function<void()> closed = {});
  ~CCursorDialog() override;

  // Makes the window, hidden; true when it exists.
  bool Create();
  // Shown with SW_RESTORE.
  void Restore();
  // The caption: "Control", "Control[text]" or "Control[text:group]"; nothing without a root.
  void SetCaption(const CString& text, const CString& group);

  CGCursorRoot* GetCursorRoot() const { return root_.get(); }
  void OnCancel() override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  bool TakesKey(uint32_t virtualKey) const override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  std::unique_ptr<CGCursorRoot> root_;
  std::function<void()> beforePress_;
  std::function<void()> closed_;
};

}  // namespace ost
