// The window table: classes, windows and their relations, geometry, show state, activation,
// focus and capture, shaped like the Windows calls that the program's code makes.
//
// Handles. An HWND names an entry of one process-wide table by a slot number (low 16 bits) and a
// generation (the next 15 bits), so a handle always fits 32 bits and a handle kept after its
// window was destroyed is refused by every call (IsWindow false, ERROR_INVALID_WINDOW_HANDLE),
// never dereferenced. The desktop (GetDesktopWindow) is the parent of every top-level window.
// HWND_MESSAGE as parent makes a message-only window: it has a queue entry and a procedure, is
// never shown and is not a top-level window for FindWindow or EnumWindows.
//
// Threads. A window belongs to the thread that created it: its procedure runs only there (a
// SendMessage from another thread waits for that thread), its timers fire there, its input is
// queued there. Calls that only read the table work from any thread. Calls that change a window
// and send it messages (SetWindowPos, ShowWindow, SetWindowText, SetFocus, SetActiveWindow,
// SetCapture) run on the owner's thread; made from another thread, they are sent there and wait,
// as on Windows. DestroyWindow and SetTimer are refused from another thread (ERROR_ACCESS_DENIED).
// EnableWindow changes the state at once from any thread and tells the owner's thread with a
// WM_ENABLE that the caller does not wait for, so a modal loop on one thread can disable an owner
// whose thread is busy.
//
// Geometry. There is no non-client area: a window's client rectangle is its whole window
// rectangle (a desktop's window manager draws any frame outside it). Child rectangles are kept in
// the parent's client coordinates, top-level ones in screen coordinates. Every size change,
// programmatic or not, is clamped by the window's WM_GETMINMAXINFO answer (by default nothing is
// clamped).
//
// Drawing. Each window owns a front buffer and an update region (platform/window/Painting.h); a
// visible top-level window shows the composite of its buffer and its visible children's buffers.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/CString.h"
#include "platform/window/WindowMessages.h"

namespace ost {

// A cursor (platform/window/Cursor.h).
struct HCURSOR__;
using HCURSOR = HCURSOR__*;

// Window styles.
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_MAXIMIZE = 0x01000000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;

inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr uint32_t WS_EX_ACCEPTFILES = 0x00000010;
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr uint32_t WS_EX_APPWINDOW = 0x00040000;
inline constexpr uint32_t WS_EX_LAYERED = 0x00080000;
inline constexpr uint32_t WS_EX_NOACTIVATE = 0x08000000;

// Class styles.
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_DBLCLKS = 0x0008;
inline constexpr uint32_t CS_OWNDC = 0x0020;
inline constexpr uint32_t CS_NOCLOSE = 0x0200;
inline constexpr uint32_t CS_SAVEBITS = 0x0800;

// CreateWindowEx's position and size: "let the system choose".
inline constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000u);

// ShowWindow commands (also WINDOWPLACEMENT::showCmd).
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(intptr_t{1});
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t{-1});
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(intptr_t{-2});
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(intptr_t{-3});
inline constexpr uint32_t SWP_NOSIZE = 0x0001;
inline constexpr uint32_t SWP_NOMOVE = 0x0002;
inline constexpr uint32_t SWP_NOZORDER = 0x0004;
inline constexpr uint32_t SWP_NOREDRAW = 0x0008;
inline constexpr uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr uint32_t SWP_FRAMECHANGED = 0x0020;
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
inline constexpr uint32_t SWP_NOOWNERZORDER = 0x0200;
inline constexpr uint32_t SWP_NOSENDCHANGING = 0x0400;

// GetWindow, GetAncestor.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GW_ENABLEDPOPUP = 6;
inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;
inline constexpr UINT GA_ROOTOWNER = 3;

// GetWindowLongPtr / SetWindowLongPtr.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
// GetClassLongPtr / SetClassLongPtr.
inline constexpr int GCLP_HCURSOR = -12;
inline constexpr int GCLP_WNDPROC = -24;
inline constexpr int GCL_STYLE = -26;

// ChildWindowFromPointEx.
inline constexpr UINT CWP_ALL = 0x0000;
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

// SetLayeredWindowAttributes.
inline constexpr uint32_t LWA_COLORKEY = 0x00000001;
inline constexpr uint32_t LWA_ALPHA = 0x00000002;

// A window class. `background` is the colour a new or grown front buffer is filled with
// (CLR_INVALID: left black); `cursor` the class cursor that DefWindowProc shows over the client
// area (null: the arrow).
struct WNDCLASS {
  uint32_t style = 0;
  WNDPROC lpfnWndProc = nullptr;
  HCURSOR hCursor = nullptr;
  COLORREF background = CLR_INVALID;
  const char16_t* lpszClassName = nullptr;
};

// Registers a class by name (compared without regard to ASCII case). False with
// ERROR_CLASS_ALREADY_EXISTS for a taken name, ERROR_INVALID_PARAMETER without name or procedure.
bool RegisterClass(const WNDCLASS& cls);
// False with ERROR_CLASS_DOES_NOT_EXIST, or ERROR_CLASS_HAS_WINDOWS while windows of it exist.
bool UnregisterClass(const char16_t* className);
bool GetClassInfo(const char16_t* className, WNDCLASS& out);

// Creates a window on the calling thread. The procedure sees WM_GETMINMAXINFO, WM_NCCREATE,
// WM_CREATE (lParam: CREATESTRUCT*; -1 from WM_CREATE or 0 from WM_NCCREATE refuses the window,
// which is then destroyed and null answered), WM_SIZE and WM_MOVE, and, with WS_VISIBLE, what
// ShowWindow(SW_SHOW) sends. A WS_CHILD window needs a parent (ERROR_TLW_WITH_WSCHILD); `idOrMenu`
// is its control id. The parent of a top-level window becomes its owner. CW_USEDEFAULT for x or
// width places a top-level window at a cascading position or gives it three quarters of the work
// area. `param` reaches CREATESTRUCT::lpCreateParams.
HWND CreateWindowEx(uint32_t exStyle, const char16_t* className, const char16_t* windowName, uint32_t style, int32_t x,
                    int32_t y, int32_t width, int32_t height, HWND parent, intptr_t idOrMenu, void* param);

// Destroys a window of the calling thread with everything under it: owned windows first; then
// the window is hidden, loses activation, focus and capture, its timers are killed and its
// queued messages dropped; WM_DESTROY goes to the window and then to each descendant (parents
// before children), WM_NCDESTROY to each descendant and then to the window (children before
// parents). After that every handle of them is stale.
bool DestroyWindow(HWND hwnd);

bool IsWindow(HWND hwnd);
HWND GetDesktopWindow();
// The id of the thread that owns the window (0 for a stale handle).
uint32_t GetWindowThreadProcessId(HWND hwnd, uint32_t* processId = nullptr);

// Relations. GetParent answers the parent of a child window and the owner of a top-level one.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND parent);  // the first child in z-order; null parent: the top-most top-level
bool IsChild(HWND parent, HWND hwnd);
// Child windows by control id.
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
// The most recently active popup owned by `owner` that is still visible, else `owner`.
HWND GetLastActivePopup(HWND owner);

// A top-level window of this class (case-insensitive; null: any) and title (exact; null: any).
HWND FindWindow(const char16_t* className, const char16_t* windowName);
HWND FindWindowEx(HWND parent, HWND childAfter, const char16_t* className, const char16_t* windowName);
// Enumeration over a snapshot in z-order; the callback answers false to stop. EnumChildWindows
// walks every descendant (depth first); for a null parent it walks the top-level windows, for
// the desktop every window. Windows destroyed during the walk are skipped.
using WNDENUMPROC = bool (*)(HWND, LPARAM);
bool EnumWindows(WNDENUMPROC proc, LPARAM param);
bool EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
bool EnumThreadWindows(uint32_t threadId, WNDENUMPROC proc, LPARAM param);

// Hit testing of the table. WindowFromPoint (screen coordinates) skips hidden and disabled
// windows and answers the deepest window under the point. ChildWindowFromPoint (client
// coordinates) looks at the direct children only, hidden and disabled ones included, as on
// Windows; it answers the parent itself when no child is hit and null outside the parent.
HWND WindowFromPoint(POINT screen);
HWND ChildWindowFromPoint(HWND parent, POINT client);
HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags);

// Show state. ShowWindow answers whether the window was visible before. Showing a top-level
// window (but with SW_SHOWNA, SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE or WS_EX_NOACTIVATE)
// activates it. IsWindowVisible needs the window and all its ancestors visible.
bool ShowWindow(HWND hwnd, int cmd);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
bool IsZoomed(HWND hwnd);
// Answers whether the window was disabled before.
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);

// Position, size and z-order. hwndInsertAfter: a sibling, HWND_TOP, HWND_BOTTOM, HWND_TOPMOST
// (adds WS_EX_TOPMOST) or HWND_NOTOPMOST. Topmost top-level windows stay above the others.
bool SetWindowPos(HWND hwnd, HWND hwndInsertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
bool MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
bool BringWindowToTop(HWND hwnd);
bool GetWindowRect(HWND hwnd, RECT* screenRect);
bool GetClientRect(HWND hwnd, RECT* clientRect);  // {0, 0, width, height}
bool ClientToScreen(HWND hwnd, POINT* point);
bool ScreenToClient(HWND hwnd, POINT* point);
// Maps points from one window's client coordinates to another's (null: the screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// The placement record (WINDOWPLACEMENT, platform/WinTypes.h): `length` must be 44 for
// SetWindowPlacement; rcNormalPosition is the restored rectangle in screen coordinates.
inline constexpr uint32_t WPF_SETMINPOSITION = 0x0001;
inline constexpr uint32_t WPF_RESTORETOMAXIMIZED = 0x0002;
bool GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
bool SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);

// Text. SetWindowText sends WM_SETTEXT; GetWindowText sends WM_GETTEXT to a window of the
// calling thread (so a control may answer with its own text) and reads the stored text of other
// threads' windows directly. `maxCount` counts UTF-16 units with the terminating 0.
bool SetWindowText(HWND hwnd, const char16_t* text);
int GetWindowText(HWND hwnd, char16_t* buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);
CString GetWindowTextString(HWND hwnd);
int GetClassName(HWND hwnd, char16_t* buffer, int maxCount);

// Per-window values: GWL_STYLE, GWL_EXSTYLE (a change sends WM_STYLECHANGING/WM_STYLECHANGED),
// GWLP_ID, GWLP_USERDATA, GWLP_WNDPROC (subclassing: the old procedure is answered) and
// GWLP_HWNDPARENT (the owner of a top-level window). Answers the previous value, 0 on failure.
intptr_t GetWindowLongPtr(HWND hwnd, int index);
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value);
// Class values: GCLP_HCURSOR, GCLP_WNDPROC, GCL_STYLE.
uintptr_t GetClassLongPtr(HWND hwnd, int index);
uintptr_t SetClassLongPtr(HWND hwnd, int index, uintptr_t value);

// The default behaviour of every message (see the message list in WindowMessages.h): WM_CLOSE
// destroys the window, WM_SYSKEYDOWN Alt+F4 becomes WM_SYSCOMMAND SC_CLOSE and that WM_CLOSE,
// WM_NCLBUTTONDOWN on HTCAPTION drags the top-level window until the button is released,
// WM_SETCURSOR shows the class cursor over the client area, WM_ACTIVATE focuses the window,
// WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH keep the window text, WM_PAINT validates the window,
// WM_NCHITTEST answers HTCLIENT inside the window, WM_GETMINMAXINFO leaves the limits alone.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Activation. The foreground window is one for the whole program; each thread has its active
// window (a top-level window of that thread, or null) and its focus window (the active window or
// one of its descendants). Activating sends WM_ACTIVATE (WA_INACTIVE to the window that loses,
// WA_ACTIVE to the new one) and DefWindowProc then moves the focus (WM_KILLFOCUS, WM_SETFOCUS).
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetFocus();
HWND SetFocus(HWND hwnd);

// Mouse capture: one window of the program at a time gets all mouse input, wherever the pointer
// is. The window losing it gets WM_CAPTURECHANGED.
HWND GetCapture();
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();

// WM_MOUSELEAVE / WM_MOUSEHOVER tracking.
inline constexpr uint32_t TME_HOVER = 0x00000001;
inline constexpr uint32_t TME_LEAVE = 0x00000002;
inline constexpr uint32_t TME_QUERY = 0x40000000;
inline constexpr uint32_t TME_CANCEL = 0x80000000;
inline constexpr uint32_t HOVER_DEFAULT = 0xFFFFFFFF;
struct TRACKMOUSEEVENT {
  uint32_t cbSize = 24;
  uint32_t dwFlags = 0;
  HWND hwndTrack = nullptr;
  uint32_t dwHoverTime = HOVER_DEFAULT;
};
// TME_LEAVE: one WM_MOUSELEAVE is posted when the pointer leaves the window (at once when it is
// not over it now); the tracking then ends. TME_CANCEL ends it without a message.
bool TrackMouseEvent(TRACKMOUSEEVENT* request);
// TrackMouseEvent with TME_LEAVE for `hwnd`: one WM_MOUSELEAVE when the pointer leaves it.
inline bool TrackMouseLeave(HWND hwnd) {
  TRACKMOUSEEVENT leave;
  leave.dwFlags = TME_LEAVE;
  leave.hwndTrack = hwnd;
  return TrackMouseEvent(&leave);
}

// Layered windows: the alpha a desktop backend applies to the whole window (the composite itself
// stays opaque).
bool SetLayeredWindowAttributes(HWND hwnd, COLORREF key, uint8_t alpha, uint32_t flags);
bool GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, uint8_t* alpha, uint32_t* flags);

// The caret: one per thread, owned by a window of the thread. Its position tells a desktop's
// input method where text goes.
bool CreateCaret(HWND hwnd, int32_t width, int32_t height);
bool DestroyCaret();
bool SetCaretPos(int32_t x, int32_t y);
bool GetCaretPos(POINT* point);
bool ShowCaret(HWND hwnd);
bool HideCaret(HWND hwnd);

}  // namespace ost
