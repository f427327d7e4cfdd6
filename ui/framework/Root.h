// CGRoot: the element at the top of each screen. It binds a tree of elements to one host window
// (a dialog or a view of the shell) that forwards its messages to the root (ScreenHost.h does
// this for any window). The root:
// - owns the back buffer, a memory context of the client size into which the whole tree is
//   painted; the host's own front buffer is the window context of a drawing pass. A paint after
//   a pure invalidation copies the back buffer and draws no element; elements repaint themselves
//   into it with Redraw; a resize drops it, and the next paint makes a new one, lays the tree out
//   to the client size and paints it whole;
// - routes the mouse, wheel, keys and timers to its elements inside drawing passes (BeginDraw /
//   EndDraw, which may nest and share one window context);
// - shows tooltips (window timers 3 and 4 on the host) and the status texts of element hints;
// - lends its four in-place controls (a text edit, a password edit, a drop-down list and a month
//   calendar, child windows of the host) to elements, and ends an editing when the host gets
//   WM_USER + 1 from a control that committed;
// - prints: the print scale, the page count and the print pass.
//
// Roots are made as children of the root master, visible and enabled; concrete screens derive
// from CGRoot and create their widgets in Build. Everything runs on the UI thread.
//
// Framework-wide values kept here (UI thread only): the print scale of the running job, the
// blink phase (toggled by timer 2) and the animation counter (advanced by timer 6). There is one
// framework timer for elements at a time (CGStartTimer, CGStopTimer).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/DC.h"
#include "platform/gdi/PrintInfo.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"
#include "ui/framework/Group.h"

namespace ost {

class CTextEdit;
class CPasswdEdit;
class CCombo;
class CCalendar;
class CGInPlaceControlFactory;
class IShellDocument;

// The message an in-place control posts to its owner's host window after a commit (lParam: the
// reason); the host hands it to EndInPlaceEditing.
inline constexpr UINT CG_WM_END_IN_PLACE = WM_USER + 1;

// Commit reasons of in-place editing.
inline constexpr int CG_COMMIT_ENTER = 1;
inline constexpr int CG_COMMIT_SHIFT_ENTER = 2;
inline constexpr int CG_COMMIT_TAB = 3;
inline constexpr int CG_COMMIT_SHIFT_TAB = 4;
inline constexpr int CG_COMMIT_OTHER = 5;  // a click elsewhere, a wheel turn, a date picked, the host closing

// Timer ids with a framework meaning.
inline constexpr int CG_TIMER_REPEAT = 1;
inline constexpr int CG_TIMER_BLINK = 2;
inline constexpr int CG_TIMER_TOOLTIP_SHOW = 3;
inline constexpr int CG_TIMER_TOOLTIP_HIDE = 4;
inline constexpr int CG_TIMER_ANIMATION = 6;
inline constexpr uint32_t CG_TOOLTIP_DELAY_MS = 300;
inline constexpr uint32_t CG_TOOLTIP_SHOW_MS = 3000;

// The control ids of the in-place controls, and the rectangle they are made at.
inline constexpr int CG_ID_TEXT_EDIT = 10000;
inline constexpr int CG_ID_COMBO = 10001;
inline constexpr int CG_ID_PASSWORD_EDIT = 10002;
inline constexpr int CG_ID_CALENDAR = 10003;
inline constexpr RECT CG_IN_PLACE_RECT{10, 30, 140, 80};

// The root's default background (the framework's dark grey).
inline constexpr COLORREF CG_ROOT_BACK_COLOR = 0x025E5E5E;

class CGRoot : public CGGroup {
  CG_CLASS(CGRoot, CGGroup)

 public:
  // A group without a frame at (0, 0, 0, 0), filled or not with the colour; attached to the host
  // when one is given. With `inPlaceControls` the four controls are made on attaching.
  CGRoot(CGCore* parent, int id, uint32_t state, int filled, COLORREF backColor, HWND host, int inPlaceControls);
  // The same, not filled, in CG_ROOT_BACK_COLOR.
  CGRoot(CGCore* parent, int id, uint32_t state, HWND host, int inPlaceControls);
  // Destroys the combo, the text edit, the password edit and the calendar, frees the back buffer
  // and the shortcuts.
  ~CGRoot() override;
  // Forgets the host, frees the back buffer and destroys the four controls, then disposes as
  // any element.
  void Dispose() override;

  // ---- Operations screens override
  // Creates the screen's widgets (nothing here).
  virtual void Build() {}
  // The host's WM_MOUSELEAVE: the hovered elements are left (unless the combo's list is down).
  virtual LRESULT TrackCursor();
  // WM_CUT, WM_COPY and WM_PASTE to the text edit when it is open.
  virtual void Cut();
  virtual void Copy();
  virtual void Paste();
  // A hook nothing calls.
  virtual void ReservedHook() {}
  // The host's paint: makes the back buffer when there is none (laying the tree out to the
  // client size), paints the tree into it when a repaint is pending, and copies it to the DC.
  virtual void OnDraw(CDC* paintDC);
  // Frees the back buffer; the next paint starts over.
  virtual void OnSize(UINT type, int cx, int cy);
  // The host is being destroyed: screens stop their background work here.
  virtual void OnHostDestroy() {}
  // A paint context of the host, then OnDraw with it.
  virtual void OnPaint();
  // The host's WM_USER + 1: ends the first open control (text edit, password edit, combo,
  // calendar), whose owner gets EndEdit (lParam). One control per message. Answers 0.
  virtual LRESULT EndInPlaceEditing(WPARAM wParam, LPARAM lParam);
  // Fills the root's rectangle with its background colour; 1.
  virtual int OnEraseBackground(CDC* dc);
  // Screens with a status line show element hints here.
  virtual void SetStatusText(const CString& text) {}
  // Takes the host; forgets the keyboard focus and hides the focus cues again; makes the
  // in-place controls that are missing (when the root has them) and asks for a whole repaint.
  virtual void AttachToHost(HWND window);
  // ShowWindow on the host's parent frame, when there is one.
  virtual void ShowFrame(int showCommand);
  // Brings the host's top-level window to the foreground.
  virtual void ActivateHost();
  // LOGPIXELSY / 120 of the printer's context, at least 1.
  virtual int GetPrintScale(CDC* printerDC);
  // Printable screens draw their page header and page number here.
  virtual void PrintHeader(CDC* dc, CPrintInfo* info) {}
  // The print pass of the tree (PrintPaint) on this page.
  virtual void PrintContents(CDC* dc, CPrintInfo* info);
  // The start of a job: sets the print scale and tells the job the page count (GetPageCount).
  virtual void Print(CDC* dc, CPrintInfo* info);
  // The end of a job: screens restore their screen layout here.
  virtual void EndPrint() {}

  // ---- Element operations of the root
  // State 0 hides the parent frame, 1 and 3 show it; other states leave it alone.
  void SetState(uint32_t bits) override;
  HWND GetHostWindow() const override { return host_; }
  void Paint(CDC* dc) override { CGGroup::Paint(dc); }
  void PaintToBackBuffer() override;
  void Redraw() override { RedrawPrimitive(this); }
  int CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) override { return 0; }
  void AcceptDrop(CGPrimitive* dragged) override {}
  // The window text of the host's owner (its parent when it has none).
  void SetText(const CString& text) override;
  void SetText(unsigned stringId) override;
  // Tabbing wraps around the screen.
  CGPrimitive* NextFocusable() override { return FirstFocusable(); }
  CGPrimitive* PreviousFocusable() override { return LastFocusable(); }
  int CommitInPlaceEdit(int how) override { return CommitTextEdit(how); }
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
  void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnRButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnRButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnRButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnNotify(int code, void* data) override { CGGroup::OnNotify(code, data); }
  void OnTimer(int id) override;
  // `point` in screen coordinates, as WM_MOUSEWHEEL carries it.
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  // Nothing (printable screens lay themselves out on paper here).
  void ScalePrintLayout(int scale) override {}
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  // ---- Drawing passes
  // Opens a drawing pass (the host's window context, shared by nested passes); null without a
  // host.
  CDC* BeginDraw();
  // Closes one; the last releases the window context, which shows what was drawn.
  void EndDraw();
  // Makes the back buffer of the rectangle's size and places the root over it; 0 (after the
  // "Out of memory." box) when it cannot be made.
  int AllocateBackDC(CDC* paintDC, const RECT& client);
  void FreeBackBuffer();
  // Repaints an element into the back buffer and copies its visible part to the window, inside a
  // drawing pass; then the open in-place controls are redrawn over it.
  void RedrawPrimitive(CGPrimitive* element);
  // Copies an element's visible part from the back buffer to the window without painting it
  // (wipes what was drawn straight onto the window).
  void RefreshFromBackBuffer(CGPrimitive* element);
  // The back buffer to the clipboard as an image (CF_BITMAP); false without a back buffer or
  // when the clipboard refused it.
  bool CopyToClipboard();

  // The back buffer's memory context (null until the first paint and after FreeBackBuffer) and
  // the window context of the open drawing pass (null outside one).
  virtual CDC* GetBackDC() const { return backDC_.get(); }
  virtual CDC* GetWindowDC() const { return windowDC_; }
  // A context of the host's client area for drawing outside a drawing pass, given back with
  // ReleaseClientDC; null without a host.
  virtual CDC* GetClientDC();
  virtual void ReleaseClientDC(CDC* dc);
  SIZE GetBackSize() const { return backSize_; }
  int GetDrawDepth() const { return drawDepth_; }
  bool IsRepaintPending() const { return repaintPending_ != 0; }
  void SetRepaintPending() { repaintPending_ = 1; }

  // ---- The host
  // The shell document of the host when it shows one (a view), else null.
  IShellDocument* GetHostDocument() const;
  bool GetFramePlacement(WINDOWPLACEMENT* placement) const;
  bool SetFramePlacement(const WINDOWPLACEMENT* placement);
  // The active window is the host or its top-level owner.
  bool IsHostActive() const;
  // The window under the pointer is the host (true without a host and without a window there).
  bool IsCursorOverHost() const;
  // The class cursor of the host becomes the program's cursor resource (<resources>/cursors/
  // <id>.png) or the system cursor, set at once, when it differs from the current one.
  virtual void SetCursorFromResource(uint32_t cursorResourceId);
  virtual void SetSystemCursor(uint32_t cursorId);
  void CaptureMouse();

  // ---- In-place controls
  // Commits every open control with reason 5.
  void CommitInPlaceControls();
  // Commits the text edit when it exists; 1 when it did.
  virtual int CommitTextEdit(int reason);
  // Each opens its control over the element when the root has it; 0 when it has not.
  virtual int OpenTextEdit(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin,
                           int wrap);
  virtual int OpenPasswordEdit(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin);
  // `count` list positions; position i shows items[indexMap[i]] (items[i] without a map), and a
  // position whose text index is outside 0..itemTextCount-1 is left out.
  virtual int OpenCombo(CGPrimitive* owner, const RECT& rect, int listHeight, CGFont* font, int count,
                        const CString* items, int itemTextCount, const int* indexMap, int selected, int dropDown);
  virtual int OpenCalendar(CGPrimitive* owner, const POINT& point, const SYSTEMTIME* date);
  // Places every open control that is shown over its owner again (after a new layout): the
  // edits over the owner's rectangle, the combo around it; the calendar stays where it is.
  void ShowInPlaceControls();
  bool HasInPlaceControls() const { return inPlaceControls_ != 0; }
  // True while one of the four has an owner.
  bool IsAnyInPlaceControlOpen() const;
  CTextEdit* GetTextEdit() const { return textEdit_.get(); }
  CPasswdEdit* GetPasswordEdit() const { return passwordEdit_.get(); }
  CCombo* GetCombo() const { return combo_.get(); }
  CCalendar* GetCalendar() const { return calendar_.get(); }

  // ---- Keyboard focus (the dialogs' navigation)
  // On (a dialog's root): push buttons, check boxes and radio buttons are stops of the Tab order
  // beside the text fields and combo boxes, in the order of the root's elements, and the root
  // keeps which element holds the keyboard focus. Off (the default), only fields are stops.
  void SetKeyboardNavigation(bool on) { keyboardNavigation_ = on; }
  bool HasKeyboardNavigation() const { return keyboardNavigation_; }
  // The element holding the keyboard focus; null for none or once it was deleted.
  CGPrimitive* GetFocusElement() const;
  // The element (a descendant, or null for none) takes the keyboard focus; nothing without
  // navigation. The focus mark shows once the keyboard has moved the focus (`byKeyboard`), as
  // a dialog hides its focus cues until the keyboard is used; a click moves the focus quietly
  // until then. The old and the new element's surroundings are repainted.
  void SetFocusElement(CGPrimitive* element, bool byKeyboard);
  // A key down of the host with navigation on and no in-place control open: Tab and Shift+Tab
  // move the focus to the next or previous stop (wrapping; the first or last one when nothing
  // holds it), other keys go to the focus element's OnFocusKey (Space, Enter, arrows). True when
  // the key was taken.
  bool OnNavigationKey(uint32_t key);

  // ---- Tooltips, wheel, shortcuts, print flags
  // A new target: its tooltip text is shown after 300 ms for 3000 ms; null hides the tooltip.
  // Taken as null while the host is not active.
  virtual void SetTooltipTarget(CGPrimitive* target);
  CGPrimitive* GetTooltipTarget() const { return tooltipTarget_; }
  // Timer 3: shows the tooltip when the pointer is over the host, for 3000 ms.
  void ShowTooltip();
  // Releases the capture, stops timers 3 and 4, hides the tooltip.
  void CancelTooltip();
  // The previous wheel target.
  virtual CGPrimitive* SetWheelTarget(CGPrimitive* target);
  CGPrimitive* GetWheelTarget() const { return wheelTarget_; }
  // "Ctrl+" when Ctrl is down, "Shift+" when Shift is down, then the virtual key as a character;
  // empty for a repeat count of 2 or more.
  static void BuildKeyText(uint32_t key, uint32_t repeat, uint32_t flags, CString* out);
  // A shortcut: the text (upper-cased) makes a key press call the owner's OnAction. 0 when
  // memory ran out (after the box).
  int AddShortcut(CGPrimitive* owner, const CString& text);
  int AddShortcut(CGPrimitive* owner, unsigned stringId);
  void SetPrintRange(int range) { printRange_ = range; }
  int GetPrintRange() const { return printRange_; }
  void SetPrintHeader(int header) { printHeader_ = header; }
  int GetPrintHeader() const { return printHeader_; }

 protected:
  // Makes the back buffer's context and bitmap of the size, compatible with the paint context;
  // false when they cannot be made.
  virtual bool CreateBackBuffer(CDC* paintDC, SIZE size);
  // Where the in-place controls are made (the process-wide factory here), and the window
  // style bits added to both edits' styles; a root with controls of its own kind answers its own.
  virtual CGInPlaceControlFactory& GetInPlaceControlFactory() const;
  virtual uint32_t GetInPlaceEditStyle() const { return 0; }

 private:
  struct Shortcut;
  // Runs `step` inside a drawing pass, closed also when the step throws.
  template <class Step>
  void InDrawingPass(Step step) {
    struct Close {
      CGRoot* root;
      ~Close() { root->EndDraw(); }
    };
    BeginDraw();
    Close close{this};
    step();
  }
  // Input reaches the tree only when the root has children and a back buffer.
  bool CanDispatch() const { return GetFirstChild() && backDC_; }
  void MakeInPlaceControls();
  void DestroyInPlaceControls();
  void FreeShortcuts();

  int drawDepth_ = 0;
  CDC* windowDC_ = nullptr;
  std::unique_ptr<CDC> backDC_;
  HWND host_ = nullptr;
  std::unique_ptr<CBitmap> backBitmap_;
  SIZE backSize_{};
  std::unique_ptr<CTextEdit> textEdit_;
  std::unique_ptr<CPasswdEdit> passwordEdit_;
  std::unique_ptr<CCombo> combo_;
  std::unique_ptr<CCalendar> calendar_;
  Shortcut* shortcuts_ = nullptr;
  CGPrimitive* wheelTarget_ = nullptr;
  // Repaints the element's parent (the root for its own children): a focus mark lies around
  // the element.
  void RepaintAround(CGPrimitive* element);
  std::unique_ptr<CGElementGuard> focus_;
  bool keyboardNavigation_ = false;
  bool focusCues_ = false;
  int inPlaceControls_ = 0;
  int repaintPending_ = 1;
  CGPrimitive* tooltipTarget_ = nullptr;
  int printRange_ = 0;
  int printHeader_ = 0;
  // The "Out of memory." box of a failed back buffer is shown once until a buffer was made.
  bool backBufferFailureShown_ = false;
};

// A root under a document that carries the document's notifications to another root (the
// screen of the main window). It has no host of its own and no in-place controls.
class CGRepeater : public CGRoot {
  CG_CLASS(CGRepeater, CGRoot)

 public:
  CGRepeater(CGCore* document, int id, CGRoot* owner);
  // The owner's host window (null without an owner).
  HWND GetHostWindow() const override;
  // Passed on to the owner's OnNotify.
  void OnNotify(int code, void* data) override;
  CGRoot* GetOwner() const { return owner_; }

 private:
  CGRoot* owner_;
};

// ---- Framework-wide values
// The print scale of the running job (1 outside one).
int CGGetPrintScale();
void CGSetPrintScale(int scale);
int CGGetBlinkPhase();
int CGGetAnimationCounter();

// The outline of the element being dragged, in root coordinates (one for the process).
CGRect64 CGGetDragRect();
void CGSetDragRect(const CGRect64& r);
// The last mouse point of the drag, in the dragged element's parent coordinates.
CGPoint64 CGGetDragPoint();
void CGSetDragPoint(const CGPoint64& p);
// The element a drop target accepted last (its listeners read it in the dropped event); not
// owned, null when none.
CGPrimitive* CGGetDroppedElement();
void CGSetDroppedElement(CGPrimitive* element);

// ---- Requests of an element to its root; nothing happens (null is answered) without one.
void CGSetStatusText(const CGPrimitive* element, const CString& text);
void CGSetTooltipTarget(const CGPrimitive* element, CGPrimitive* target);
CGPrimitive* CGSetWheelTarget(const CGPrimitive* element, CGPrimitive* target);
void CGSetSystemCursor(const CGPrimitive* element, uint32_t cursorId);
void CGSetCursor(const CGPrimitive* element, uint32_t cursorResourceId);
// The pointer in the host's client coordinates; false without a host.
bool CGGetCursorPoint(const CGPrimitive* element, CGPoint64* out);
bool CGGetCursorPoint(const CGPrimitive* element, POINT* out);
// The framework timer for elements: one at a time. Start sets a window timer on the element's
// host when none runs (and nothing otherwise); Stop kills the running one on the window it was
// started on. A timer whose window was destroyed counts as stopped.
void CGStartTimer(const CGPrimitive* element, int id, uint32_t elapseMs);
void CGStopTimer(const CGPrimitive* element);
// The id of the running framework timer, 0 when none runs.
int CGGetRunningTimer();
// The root's drop target at a point in the element's parent coordinates.
CGPrimitive* CGFindDropTargetAt(CGPrimitive* element, const CGPoint64& point);
// The root's print-range flag: nonzero when printing covers the selected range.
int CGGetRootPrintRangeMode(const CGPrimitive* element);

}  // namespace ost
