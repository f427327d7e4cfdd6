// The program's own controls: an edit box, a drop-down list and a month calendar. Each is a
// child window that draws itself into its front buffer and takes the mouse and keyboard as
// window messages, so it works the same headless and on the desktop. They answer the Windows
// control messages the screens send (EM_*, CB_*, MCM_*) and tell their parent what changed with
// WM_COMMAND (EN_CHANGE, CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP) and WM_NOTIFY (MCN_SELCHANGE,
// MCN_SELECT).
//
// A control can carry a hook (SetControlHook): the code that lends the control to an element
// sees each message before the control handles it, and each notification before the parent
// does. That is where the in-place controls take Tab and Enter, or a paste of their own.
//
// Edit box. Styles ES_MULTILINE (lines split at "\r\n"), ES_AUTOHSCROLL (without it a multi-line
// box wraps words at its width), ES_PASSWORD (every character shown as the password character,
// '*' unless set; such a box gives nothing to cut or copy). It keeps a text, a selection with its
// caret end, left and right margins and a font; typing replaces the selection; the arrows, Home,
// End, Backspace and Delete edit as usual, with Shift extending the selection and Ctrl moving by
// words; Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V (and WM_CUT, WM_COPY, WM_PASTE) go through the
// clipboard. An input method's commit arrives as characters; its uncommitted text
// (WM_IME_COMPOSITION) is shown underlined at the caret until it is committed or ended. The
// caret is drawn steady (no blink timer), as a 1-pixel bar, while the box has the focus.
//
// Drop-down list (CBS_DROPDOWNLIST). A selection field with a button and a list that drops below
// it in a popup window as wide as the dropped width (or the control); the height given to the
// control beyond the field is the most the list may take. A click on the field or F4 drops it;
// a click on an item selects it and closes the list, a click elsewhere only closes it; the arrow
// keys and the wheel change the selection at once.
//
// Month calendar. One month with its weekdays (Sunday first), arrows to the previous and next
// month, the selected day filled, today framed in red and named in the last line. A click on a
// day selects it (MCN_SELCHANGE) and picks it (MCN_SELECT); the arrow keys, Page Up and Page Down
// move the selection (MCN_SELCHANGE) and Enter picks it. Dates run from 1601 to 9999.
#pragma once

#include <cstdint>

#include "platform/SystemTime.h"
#include "platform/window/WindowMessages.h"

namespace ost {

class CDC;

// ---- Edit box
inline constexpr uint32_t ES_LEFT = 0x0000;
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_READONLY = 0x0800;

inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
inline constexpr UINT EM_SETMARGINS = 0x00D3;
inline constexpr UINT EM_GETMARGINS = 0x00D4;
inline constexpr UINT EM_POSFROMCHAR = 0x00D6;
inline constexpr UINT EM_CHARFROMPOS = 0x00D7;
inline constexpr WPARAM EC_LEFTMARGIN = 0x0001;
inline constexpr WPARAM EC_RIGHTMARGIN = 0x0002;

inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;

// ---- Drop-down list
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;

inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
inline constexpr LRESULT CB_ERR = -1;

inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;

// ---- Month calendar
inline constexpr UINT MCM_GETCURSEL = 0x1001;
inline constexpr UINT MCM_SETCURSEL = 0x1002;
inline constexpr UINT MCM_GETMINREQRECT = 0x1009;
inline constexpr UINT MCM_SETTODAY = 0x100A;
inline constexpr UINT MCM_GETTODAY = 0x100B;

inline constexpr int MCN_SELECT = -746;
inline constexpr int MCN_SELCHANGE = -749;

// WM_NOTIFY's record, and the month calendar's.
struct NMHDR {
  HWND hwndFrom = nullptr;
  uintptr_t idFrom = 0;
  int code = 0;
};
struct NMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart{};
  SYSTEMTIME stSelEnd{};
};

// The window classes.
inline constexpr char16_t CG_EDIT_CLASS[] = u"OstEdit";
inline constexpr char16_t CG_COMBO_CLASS[] = u"OstComboBox";
inline constexpr char16_t CG_COMBO_LIST_CLASS[] = u"OstComboList";
inline constexpr char16_t CG_MONTH_CALENDAR_CLASS[] = u"OstMonthCalendar";

// Registers the four classes once; false when a name is taken by another class.
bool RegisterControlClasses();

class IControlHook {
 public:
  virtual ~IControlHook() = default;
  // Before the control handles a message: true when the hook took it (`*result` is then the
  // answer).
  virtual bool BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return false;
  }
  // A notification the control is about to send its parent.
  virtual void OnControlNotify(HWND control, int code) {}
  // The text and background colours the control paints with, its drop-down list too (as a
  // reflected WM_CTLCOLOR answers them): false keeps the control's own.
  virtual bool GetControlColors(HWND control, COLORREF* text, COLORREF* back) { return false; }
  // After the control painted its client area into the context, with no clip selected: what
  // the hook draws over the control (a frame of its own) goes here.
  virtual void AfterPaint(HWND control, CDC* dc) {}
};

// Sets the hook of one of our controls (null removes it); false for another window.
bool SetControlHook(HWND control, IControlHook* hook);

}  // namespace ost
