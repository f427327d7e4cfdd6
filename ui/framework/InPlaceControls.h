// The in-place controls a screen root lends to its elements: a text edit (CTextEdit), a password
// edit (CPasswdEdit), a drop-down list (CCombo) and a month calendar (CCalendar), each over one of
// the program's own controls (Controls.h), a hidden child window of the host.
//
// An element asks its root to open a control over a rectangle with its current value; the
// control belongs to that element (its owner) from then until the root ends the editing. A commit
// (Enter, Shift+Enter, Tab, Shift+Tab in the control, or reason 5 from the root) hides the
// control, hands the value to the owner between its events 7 and 1, and posts CG_WM_END_IN_PLACE
// with the reason to the owner's host; the root's EndInPlaceEditing then clears the owner and
// calls its EndEdit (reason). The control still counts as open between its commit and that
// message. Escape neither commits nor cancels.
//
// The root makes its controls through the process-wide factory (CGSetInPlaceControlFactory), so
// tests can put scripted controls in their place.
#pragma once

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/SystemTime.h"
#include "platform/window/Window.h"
#include "ui/framework/Controls.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGFont;
class CGPrimitive;
class CGRoot;

// What a month calendar's owner does with a chosen day (the calendar element answers it from
// CGPrimitive::AsCalendarDate). SetDate may throw CGException for a date it refuses.
class ICalendarDate {
 public:
  virtual ~ICalendarDate() = default;
  virtual void SetDate(int year, int month, int day) = 0;
};

class CInPlaceControl : protected IControlHook {
 public:
  explicit CInPlaceControl(CGRoot* root) : root_(root) {}
  // Destroys the window when it still exists.
  ~CInPlaceControl() override;
  CInPlaceControl(const CInPlaceControl&) = delete;
  CInPlaceControl& operator=(const CInPlaceControl&) = delete;

  // Makes the hidden window as a child of `parent`; false when it cannot be made.
  virtual bool Create(HWND parent, int id, const RECT& rect, uint32_t style);
  void DestroyWindow();
  HWND GetWindow() const { return window_; }
  bool Exists() const;
  CGPrimitive* GetOwner() const { return owner_; }
  // The window exists and has an owner.
  bool IsOpen() const { return Exists() && owner_ != nullptr; }
  virtual void Commit(int reason) = 0;
  // Places the open control over its owner's rectangle in the root again and redraws it.
  virtual void FollowOwner();
  // Takes the owner, clears it and calls the owner's EndEdit (lParam); 0.
  LRESULT EndEditing(WPARAM wParam, LPARAM lParam);

 protected:
  // The window of the control (the program's own control of `className`); subclasses may make
  // another.
  virtual HWND MakeWindow(const char16_t* className, HWND parent, int id, const RECT& rect, uint32_t style);
  virtual const char16_t* ClassName() const = 0;
  // The element that edits through the control from now on (null: none).
  void SetOwner(CGPrimitive* owner);
  // The owner still lives (it may have been deleted since the open).
  bool OwnerAlive() const { return ownerGuard_ && ownerGuard_->Alive(); }
  // Posts CG_WM_END_IN_PLACE with the reason to the owner's host.
  void PostEnd(int reason) const;
  // Tab and Enter commit (with Shift: reasons 4 and 2, else 3 and 1); true when the key was one
  // of them.
  bool CommitOnTabOrEnter(WPARAM key);
  // Moves, shows and focuses the window.
  void ShowAndFocus();

  CGRoot* root_;
  CGPrimitive* owner_ = nullptr;
  std::unique_ptr<CGElementGuard> ownerGuard_;
  HWND window_ = nullptr;
};

// The text and password edits: Tab and Enter commit (with Shift: reasons 4 and 2, else 3 and 1),
// their characters and the wheel are swallowed.
class CInPlaceEdit : public CInPlaceControl {
 public:
  using CInPlaceControl::CInPlaceControl;
  // Reads the text, hides the window; with an owner: event 7, SetEditText, event 1, then
  // CG_WM_END_IN_PLACE with the reason.
  void Commit(int reason) override;

 protected:
  const char16_t* ClassName() const override { return CG_EDIT_CLASS; }
  bool BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Steps 2 to 7 of opening: owner, place, font, margins, text, the password character when
  // given, select all, show and focus.
  void OpenOver(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin,
                char16_t passwordChar);
  // After the owner took the text (the password edit empties itself here).
  virtual void AfterCommit() {}
};

class CTextEdit : public CInPlaceEdit {
 public:
  using CInPlaceEdit::CInPlaceEdit;
  // A wrap flag other than the window's makes the window again (wrapping: WS_BORDER |
  // ES_AUTOVSCROLL | ES_MULTILINE; else with ES_AUTOHSCROLL too); then the common steps. 1.
  virtual int Open(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin, int wrap);
  int GetWrap() const { return wrap_; }

 protected:
  bool BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The clipboard text up to its first carriage return replaces the selection; after a line
  // break the rest of the text goes too. The caret follows the pasted part; the owner's host
  // hears EN_CHANGE.
  void Paste();

 private:
  int wrap_ = 0;
};

class CPasswdEdit : public CInPlaceEdit {
 public:
  using CInPlaceEdit::CInPlaceEdit;
  // The common steps with the password character '*'. 1.
  virtual int Open(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin);

 protected:
  // The password does not stay in the hidden window.
  void AfterCommit() override;
};

class CCombo : public CInPlaceControl {
 public:
  using CInPlaceControl::CInPlaceControl;
  // Lists the texts (see CGRoot::OpenCombo), selects the position of the current value (the value
  // itself without a map, else the first position whose map entry equals it; none: the owner's
  // edit text is shown), covers the rectangle with a 1-pixel border and drops the list when
  // asked. 1.
  virtual int Open(CGPrimitive* owner, const RECT& rect, int listHeight, CGFont* font, int count, const CString* items,
                   int itemTextCount, const int* valueMap, int value, int dropDown);
  // Hides the window; with an owner: a selection other than the last one is stored and its value
  // given to the owner (SetSelectedIndex, event 1); then CG_WM_END_IN_PLACE with the reason.
  void Commit(int reason) override;
  // The value of a list position: the position itself without a map, else its map entry (-1 for
  // a position outside the list).
  int ValueOf(int position) const;
  void FollowOwner() override;
  int GetLastSelection() const { return lastSelection_; }
  bool IsDroppedDown() const;

 protected:
  const char16_t* ClassName() const override { return CG_COMBO_CLASS; }
  bool BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnControlNotify(HWND control, int code) override;
  // A new selection while open reaches the owner at once (events 7 and 1 around
  // SetSelectedIndex).
  void SelectionChanged();
  // The dropped width: the widest item + 2, at least the client width.
  void MeasureDroppedWidth();

 private:
  int lastSelection_ = -1;
  int itemCount_ = 0;
  std::vector<int> valueMap_;  // empty without a map
  bool hasMap_ = false;
  // The map index (or text index) behind each list position.
  std::vector<int> positions_;
};

class CCalendar : public CInPlaceControl {
 public:
  using CInPlaceControl::CInPlaceControl;
  // Moves the top-left corner to the point (keeping the size); with a date selects it and marks
  // today (UTC of the system clock); shows and focuses. 1.
  virtual int Open(CGPrimitive* owner, const POINT& point, const SYSTEMTIME* date);
  // Hides the window; with an owner, CG_WM_END_IN_PLACE with the reason.
  void Commit(int reason) override;
  // The calendar stays where it was opened.
  void FollowOwner() override;
  // Made at (0, 0) at its own size, then hidden.
  bool Create(HWND parent, int id, const RECT& rect, uint32_t style) override;

 protected:
  const char16_t* ClassName() const override { return CG_MONTH_CALENDAR_CLASS; }
  bool BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnControlNotify(HWND control, int code) override;
  // A day chosen between 1971 and 2999 goes to a calendar owner (events 7 and 1 around SetDate,
  // then Redraw).
  void SelectionChanged();
};

// Makes the root's controls. The default makes the ones above.
class CGInPlaceControlFactory {
 public:
  virtual ~CGInPlaceControlFactory() = default;
  virtual std::unique_ptr<CTextEdit> MakeTextEdit(CGRoot* root) { return std::make_unique<CTextEdit>(root); }
  virtual std::unique_ptr<CPasswdEdit> MakePasswordEdit(CGRoot* root) { return std::make_unique<CPasswdEdit>(root); }
  virtual std::unique_ptr<CCombo> MakeCombo(CGRoot* root) { return std::make_unique<CCombo>(root); }
  virtual std::unique_ptr<CCalendar> MakeCalendar(CGRoot* root) { return std::make_unique<CCalendar>(root); }
};

// The factory roots use (null: the default one); it must outlive its use.
void CGSetInPlaceControlFactory(CGInPlaceControlFactory* factory);
CGInPlaceControlFactory& CGGetInPlaceControlFactory();

}  // namespace ost
