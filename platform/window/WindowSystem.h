// The window system's own state, shared by the sources of this folder and by nothing else.
//
// Locks, always taken in this order and never the other way: the input lock (pointer, keys,
// clicks), the table lock (every window and class record, each thread's active, focus and
// capture windows), a queue's lock (its posted, input and sent lists), a window's presentation
// lock (the presented composite). No lock is held while a window procedure, a timer procedure or
// the presenter runs.
#pragma once

#include <cairo.h>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/window/Clipboard.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Presenter.h"
#include "platform/window/RectRegion.h"
#include "platform/window/Window.h"

namespace ost::wnd {

struct Queue;

struct ClassRecord {
  std::u16string name;
  uint32_t style = 0;
  WNDPROC proc = nullptr;
  HCURSOR cursor = nullptr;
  COLORREF background = CLR_INVALID;
  int windows = 0;
};

// The composite a top-level window shows, copied under its own lock.
struct Presentation {
  Presentation() = default;
  ~Presentation() {
    if (surface) cairo_surface_destroy(surface);
  }
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;
  std::mutex lock;
  cairo_surface_t* surface = nullptr;  // RGB24 of the client size
};

struct ModalFrame {
  bool done = false;
  int result = 0;
};

struct WindowRecord {
  HWND handle = nullptr;
  std::shared_ptr<ClassRecord> cls;
  std::shared_ptr<Queue> queue;
  uint32_t thread = 0;
  HWND parent = nullptr;  // the desktop for top-level windows, the message root for message-only
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, top first
  uint32_t style = 0;
  uint32_t exStyle = 0;
  intptr_t id = 0;
  intptr_t userData = 0;
  WNDPROC proc = nullptr;
  RECT rect{};  // in the parent's client coordinates (screen for top-level windows)
  std::u16string text;
  // Placement.
  RECT normalRect{};
  POINT minPosition{-1, -1};
  POINT maxPosition{-1, -1};
  bool restoreToMaximized = false;
  // Layered windows.
  COLORREF colorKey = 0;
  uint8_t alpha = 255;
  uint32_t layeredFlags = 0;
  // Painting.
  RectRegion update;
  bool erase = false;
  cairo_surface_t* front = nullptr;
  std::shared_ptr<Presentation> presentation;  // top-level windows while presented
  HWND lastActivePopup = nullptr;
  ModalFrame* modal = nullptr;  // the innermost modal loop running for this window
  bool destroying = false;
  bool messageOnly = false;
};

struct TimerRecord {
  HWND hwnd = nullptr;
  uintptr_t id = 0;
  uint32_t interval = 0;
  TIMERPROC proc = nullptr;
  uint64_t due = 0;
  uint64_t order = 0;
};

struct FdWatch {
  int fd = -1;
  short events = 0;
  HWND hwnd = nullptr;
  UINT message = 0;
  bool armed = true;
};

using KeyState = std::array<uint8_t, 256>;

// A key or pointer event waiting in a queue.
struct InputEntry {
  enum class Kind { Mouse, Wheel, Key, Char } kind = Kind::Key;
  HWND hwnd = nullptr;
  // Mouse: the client message it becomes over HTCLIENT (WM_MOUSEMOVE, WM_LBUTTONDOWN ...).
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  POINT screen{};
  uint32_t time = 0;
  std::shared_ptr<const KeyState> keys;
  // Mouse messages once retrieved without removal: what they became (so that a peek and the
  // removal that follows agree, and WM_NCHITTEST is sent once).
  bool converted = false;
  MSG convertedMsg{};
};

enum class SendState { Queued, Running, Done, Abandoned };

struct SentRecord {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::vector<uint8_t> copyBytes;  // WM_COPYDATA: the receiver's copy
  COPYDATASTRUCT copyRecord{};
  std::atomic<SendState> state{SendState::Queued};
  LRESULT result = 0;
  std::shared_ptr<Queue> sender;  // null for notifications nobody waits for
};

struct Queue {
  Queue() = default;
  ~Queue();
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;
  uint32_t thread = 0;
  int wakeFd = -1;
  std::atomic<uint64_t> lastCheckMs{0};

  // Under `lock`.
  std::mutex lock;
  bool waiting = false;
  bool alive = true;
  std::deque<MSG> posted;
  std::deque<InputEntry> input;
  std::deque<std::shared_ptr<SentRecord>> sent;
  std::atomic<size_t> sentCount{0};  // sent.size(), readable without the lock
  bool quit = false;
  int quitCode = 0;
  UINT arrived = 0;  // QS_ bits of what arrived since the last GetQueueStatus

  // Under the table lock.
  HWND active = nullptr;
  HWND focus = nullptr;
  std::vector<HWND> windows;  // of this thread, in creation order

  // Only the owning thread touches these.
  std::vector<TimerRecord> timers;
  uint64_t nextTimerOrder = 0;
  std::vector<FdWatch> watches;
  KeyState keyState{};
  MSG lastMessage{};
  PreTranslateHook preTranslate;
  IdleHook idle;
  int inSend = 0;
  // The caret.
  HWND caretOwner = nullptr;
  RECT caret{};
  int caretHidden = 0;
};

struct System {
  std::mutex lock;  // the table lock
  struct Slot {
    uint16_t generation = 1;
    std::unique_ptr<WindowRecord> window;
  };
  std::vector<Slot> slots;
  std::vector<uint16_t> freeSlots;
  std::vector<std::shared_ptr<ClassRecord>> classes;
  HWND desktop = nullptr;
  HWND messageRoot = nullptr;
  HWND foreground = nullptr;
  HWND capture = nullptr;
  std::mutex queuesLock;  // a leaf lock over `queues` alone
  std::unordered_map<uint32_t, std::shared_ptr<Queue>> queues;
  int cascade = 0;
  std::atomic<IWindowPresenter*> presenter{nullptr};
};

System& Sys();
// The calling thread's queue, made on first use.
Queue& CurrentQueue();
std::shared_ptr<Queue> CurrentQueueShared();
// The queue of a thread, or null (no lock needed).
std::shared_ptr<Queue> QueueOfThread(uint32_t thread);

// Table access; the table lock must be held.
WindowRecord* Find(HWND hwnd);
WindowRecord* FindOrFail(HWND hwnd);  // sets ERROR_INVALID_WINDOW_HANDLE when stale
bool IsTopLevel(const WindowRecord& w);
// The top-level window of a window (itself when it is one), null for message-only windows.
WindowRecord* TopLevelOf(WindowRecord* w);
// The screen position of a window's client origin.
POINT ClientOrigin(const WindowRecord& w);
// Visible along the whole chain of parents.
bool VisibleChain(const WindowRecord& w);

// Queue operations.
void WakeQueue(Queue& q);
// Queues a posted message (under the queue's lock); false when the queue is dead or full.
bool PostToQueue(Queue& q, const MSG& msg);
// A posted message with the time and cursor position of now.
MSG Posted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostInput(Queue& q, InputEntry entry);
// Removes a window's posted and input messages (a window being destroyed).
void PurgeWindowMessages(Queue& q, HWND hwnd);
// Runs the sent messages waiting in the calling thread's queue.
void RunIncomingSends(Queue& q);

// Calls a window's procedure on the calling thread (no lock held): 0 for a stale handle.
LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Private messages of the queue, never handed to callers.
inline constexpr UINT kMsgRunOnOwner = 0xC001;   // sent: lParam is a std::function<LRESULT()>*
inline constexpr UINT kMsgDesktopRect = 0xC002;  // posted: the desktop moved or resized a window
inline constexpr UINT kMsgActivate = 0xC003;     // posted: the desktop activated a window (wParam 1/0)
inline constexpr UINT kMsgFirstPrivate = 0xC001;
inline constexpr UINT kMsgLastPrivate = 0xC0FF;

// Runs `fn` on the window's thread: at once on that thread, else sent there (waiting).
LRESULT RunOnOwner(HWND hwnd, const std::function<LRESULT()>& fn);
// True when the calling thread owns the window (table lock not held).
bool OwnedByCaller(HWND hwnd);
// True, with ERROR_INVALID_WINDOW_HANDLE or ERROR_ACCESS_DENIED set, when the window is stale or
// another thread's (table lock not held).
bool NotOnOwner(HWND hwnd);
// Copies a text into a buffer of `max` units with its terminating 0; answers the units copied.
int CopyTextOut(const std::u16string& text, char16_t* buffer, int max);

// Timers (WindowTimers.cpp), on the owning thread.
bool NextWindowTimer(Queue& q, HWND filter, bool remove, uint64_t now, MSG* out);
int64_t WindowTimerWaitMs(Queue& q, uint64_t now);
void KillWindowTimers(Queue& q, HWND hwnd);
bool TimerExists(Queue& q, HWND hwnd, uintptr_t id);

// Painting (Painting.cpp). With the table lock held.
void InvalidateLocked(WindowRecord& w, const RECT& clientRect, bool erase);
void InvalidateParentArea(WindowRecord& w);  // the parent's area under w
void ResizeFrontBufferLocked(WindowRecord& w);
void FreeWindowBuffers(WindowRecord& w);
// Without the table lock: presents the given screen-independent area of a top-level window
// (client coordinates), or all of it.
void PresentTopLevel(HWND top, const RECT* rect);
void NotifyPresenterChanged(HWND top);
// The window of the thread whose update region is not empty, matching the filter; null if none.
HWND NextPaintWindow(Queue& q, HWND filter);

// Input (Input.cpp): turns a retrieved input entry into its message; false to drop it.
bool ConvertInput(Queue& q, InputEntry& entry, MSG* out);
void ApplyKeyState(Queue& q, const InputEntry& entry);
// A window went away: forget it in the input stage.
void ForgetWindowInInput(HWND hwnd);
void FreeDropsOfMessage(const MSG& msg);

// One turn of a message loop's handling: pre-translate hook, TranslateMessage, DispatchMessage;
// and the idle hook run until a message waits or the hook declines.
void HandleThreadMessage(MSG& m);
void RunThreadIdle();

// Modal loops (ModalLoop.cpp).
void EndModalLoopsOfWindow(WindowRecord& w);

// Thread end (WindowTable.cpp): removes the thread's windows without messages.
void RemoveThreadWindows(Queue& q);

// Table helpers (WindowTable.cpp); the table lock is held unless said otherwise.
bool SameClassName(const std::u16string& a, const char16_t* b);
std::shared_ptr<ClassRecord> FindClass(const char16_t* name);
void RemoveChild(WindowRecord& parent, HWND child);
void PlaceInZOrder(WindowRecord& w, HWND after);
void ReleaseSlotLocked(System& s, WindowRecord& w);
HWND FirstActivatable(Queue& q, HWND except);
bool IsDescendantLocked(HWND ancestor, HWND h);
RECT WorkArea();  // no lock needed
// Without the table lock: WM_GETMINMAXINFO with the defaults filled in, and a size held to it.
MINMAXINFO MinMaxOf(HWND hwnd, bool topLevel);
SIZE ClampSize(const MINMAXINFO& mmi, int32_t cx, int32_t cy);
// Without the table lock, on the window's thread: activation with its messages (null: none),
// and showing or hiding without messages to the window.
HWND ActivateOnOwner(HWND hwnd, bool byClick, bool fromDesktop);
void SetVisibleState(HWND hwnd, bool visible);
HWND MakeHandle(uint32_t slot, uint32_t generation);
// WindowFromPoint restricted to one top-level window's tree (null: all of them). No lock held.
HWND WindowFromPointIn(HWND top, POINT screen);
// SetWindowPos on the window's thread; `fromDesktop` when the desktop reported the change.
bool SetWindowPosOnOwner(HWND hwnd, HWND after, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags,
                         bool fromDesktop);

uint64_t SteadyMs();
// The monotonic clock at the resolution of the scheduler tick, cheaper to read (message times).
uint64_t CoarseMs();
// The pointer position the input stage last saw, read without a lock.
POINT CursorPosNow();
// Marks a WM_TIMER made by a window timer (MSG::lPrivate).
inline constexpr uint32_t kTimerMark = 0x54494D52;

}  // namespace ost::wnd
