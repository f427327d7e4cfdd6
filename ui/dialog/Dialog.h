// CDialog: the shell of a screen, a modal window over an empty dialog template that hosts one
// framework root.
//
// A screen derives from CDialog, makes its root (a CGSkRoot or CGMLLangRoot subclass) where its
// behaviour says (in its constructor or in OnInitDialog), and deletes the root in its own
// destructor. The shell only runs the window:
//
//   DoModal      makes the window at the template's size (dialog units on the template's font),
//                owned by the parent, sends WM_INITDIALOG (OnInitDialog), shows it and runs the
//                modal loop (platform/window/ModalLoop.h) until EndDialog; then the window is
//                destroyed (the root gets its WM_DESTROY) and DoModal answers the result, -1
//                when the window could not be made or the loop ended by WM_QUIT.
//   OnInitDialog a screen attaches its root (AttachRoot), sets its caption, sizes and centres the
//                window as it needs, and answers TRUE.
//   EndDialog    ends the loop with a result; called before the loop runs (in OnInitDialog) the
//                dialog ends as soon as it would start.
//
// Messages the window hands to the attached root, as the screens' hosts do (ScreenHost.h):
// WM_PAINT (through the root's back buffer), WM_ERASEBKGND (answered TRUE), the left button's
// down, up and double click, WM_MOUSEMOVE, WM_MOUSELEAVE, WM_USER + 1 (the root commits its open
// in-place control; answers 0) and WM_DESTROY; WM_TIMER, WM_MOUSEWHEEL and WM_SIZE only when the
// screen asks for them (SetForwarding).
//
// Keys: the attached root has keyboard navigation (CGRoot::SetKeyboardNavigation): Tab and
// Shift+Tab move the keyboard focus over the root's fields, buttons, check boxes, radio groups
// and combo boxes, Space presses or switches the focused control, Enter presses a focused push
// button, and the arrows move inside a radio group, unless the screen takes the key. Otherwise
// Enter runs OnOK and Escape OnCancel (IDOK and IDCANCEL by default), unless the screen takes the
// key (TakesKey), which then goes to the root. So do WM_COMMAND IDOK / IDCANCEL; the
// close box (WM_CLOSE) runs OnCancel. OK and Cancel buttons of a root end their dialog with
// CDialog::EndHostDialog. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/MessageBox.h"
#include "platform/window/Window.h"
#include "ui/dialog/DialogTemplate.h"

namespace ost {

class CGRoot;
class CGCore;
class CGPrimitive;

inline constexpr char16_t CG_DIALOG_CLASS[] = u"OstDialog";

// The messages a screen forwards to its root beyond the common ones.
inline constexpr uint32_t DLG_FORWARD_TIMER = 1;
inline constexpr uint32_t DLG_FORWARD_WHEEL = 2;
inline constexpr uint32_t DLG_FORWARD_SIZE = 4;

class CDialog {
 public:
  // A dialog on the template `templateId` (an id without a template gives an empty, untitled
  // window of 0 x 0), owned by `parent` when it is not null.
  CDialog(int templateId, HWND parent);
  virtual ~CDialog();
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  int DoModal();
  // A modeless window on the template with that style, owned by the parent and hidden:
  // WM_INITDIALOG runs, and the window lives until the dialog is destroyed. False when it could
  // not be made or exists already.
  bool CreateModeless(uint32_t style);
  void EndDialog(int result);

  HWND GetSafeHwnd() const { return hwnd_; }
  HWND GetParentWindow() const { return parent_; }
  int GetTemplateId() const { return templateId_; }
  // The template's size in pixels (its dialog units on its font).
  SIZE GetTemplateSize() const;

  // The root the window forwards to (not owned); attaching it to the window makes the window its
  // host. Null detaches.
  void AttachRoot(CGRoot* root);
  CGRoot* GetRoot() const { return root_; }
  // DLG_FORWARD_* bits.
  void SetForwarding(uint32_t flags) { forwarding_ = flags; }
  uint32_t GetForwarding() const { return forwarding_; }

  // Window helpers for OnInitDialog.
  void SetCaption(const CString& text);
  // The caption from a string of the language strings; an id without text leaves it.
  void SetCaption(unsigned stringId);
  // The window takes the client size (the shell's windows have no frame of their own).
  void SetClientSize(int cx, int cy);
  // Centres the window on its owner's window, or on the work area when it has none or the owner
  // is hidden; kept inside the work area.
  void CenterWindow();
  // The UI font of the current language on the dialog (SetDialogUiFont).
  void ApplyUiFont();

  // What every screen does once its root is built: the base font size of the current UI font
  // class becomes the framework's base font size and the root's font size, and the root's whole
  // tree is laid out. Answers the size. Nothing but the answer for a null root.
  static int ApplyBaseFontSize(CGPrimitive* root);
  // A size of the Normal font size mode in the mode in force (doubled in the Large mode).
  static SIZE SizeForFontMode(SIZE normal);

  // The dialog of a window made by DoModal; null for another window.
  static CDialog* FromHandle(HWND hwnd);
  // A thread has one pre-translate hook (the program's); it hands every message here first, and
  // the dialog whose window is the message's window or its nearest holder sees it in
  // PreTranslateMessage. True keeps the message from being dispatched.
  static bool PreTranslateDialogMessage(MSG& msg);
  // Before a message of the dialog's window or of a window inside it is dispatched (nothing here).
  virtual bool PreTranslateMessage(MSG& msg) { return false; }
  // Ends the dialog whose window hosts the element's root; false when there is none.
  static bool EndHostDialog(const CGCore* element, int result);

 protected:
  // After the window is made, before it is shown. TRUE: the window takes the focus.
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // True when the screen handles the key itself (Enter, Escape): the key goes to the root.
  virtual bool TakesKey(uint32_t virtualKey) const { return false; }
  // The window is being destroyed; the root gets the message after this.
  virtual void OnDestroy() {}
  // Messages of the screen's own before the shell's handling; true when handled (`*result`).
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) { return false; }

 private:
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  int templateId_;
  HWND parent_;
  HWND hwnd_ = nullptr;
  CGRoot* root_ = nullptr;
  uint32_t forwarding_ = 0;
  bool ended_ = false;
  int result_ = -1;
};

}  // namespace ost
