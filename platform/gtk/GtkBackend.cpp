#include "platform/gtk/GtkBackend.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/TextCodec.h"
#include "platform/ThreadId.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/Monitors.h"
#include "platform/window/Presenter.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"

namespace ost {

namespace {

// One top-level window as GTK shows it; touched on the presenter thread only.
struct Shown {
  HWND hwnd = nullptr;
  GtkWidget* window = nullptr;
  GtkWidget* area = nullptr;
  GtkIMContext* im = nullptr;
  RECT applied{};              // the geometry GTK has (asked for or reported)
  std::deque<RECT> requested;  // geometries asked for whose configure events are still to come
  std::string title;
  bool shown = false;
  bool keepAbove = false;
  double opacity = 1.0;
  bool iconic = false;
  bool inKeyPress = false;
  std::u16string committed;  // what the input method committed during the key press being handled
};

class GtkPresenter final : public IWindowPresenter {
 public:
  void WindowChanged(HWND top) override {
    PostToPresenter([this, top] { Sync(top); });
  }
  void WindowDestroyed(HWND top) override {
    PostToPresenter([this, top] { Forget(top); });
  }
  void ContentChanged(HWND top, const RECT& rect) override {
    // Changes coalesce into one redraw request per window until the presenter takes them.
    {
      std::lock_guard<std::mutex> guard(dirtyLock_);
      auto it = dirty_.find(top);
      if (it != dirty_.end()) {
        it->second = UnionRect(it->second, rect);
        return;
      }
      dirty_.emplace(top, rect);
    }
    PostToPresenter([this, top] { Redraw(top); });
  }
  void ActivateRequested(HWND top) override {
    PostToPresenter([this, top] {
      auto it = shown_.find(top);
      if (it != shown_.end() && it->second.shown) gtk_window_present(GTK_WINDOW(it->second.window));
    });
  }
  void CursorChanged(HCURSOR cursor) override {
    PostToPresenter([this, cursor] { ApplyCursor(cursor); });
  }
  void PointerMoveRequested(POINT screen) override {
    PostToPresenter([screen] {
      GdkDisplay* d = gdk_display_get_default();
      GdkSeat* seat = gdk_display_get_default_seat(d);
      if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr)
        gdk_device_warp(pointer, gdk_display_get_default_screen(d), screen.x, screen.y);
    });
  }
  void CaretMoved(HWND top, const RECT& caret) override {
    PostToPresenter([this, top, caret] {
      auto it = shown_.find(top);
      if (it == shown_.end()) return;
      GdkRectangle r{caret.left, caret.top, RectWidth(caret), RectHeight(caret)};
      gtk_im_context_set_cursor_location(it->second.im, &r);
    });
  }

  // Presenter thread.
  void Sync(HWND hwnd);
  void Forget(HWND hwnd);
  void Redraw(HWND hwnd);
  void ApplyCursor(HCURSOR cursor);
  void ForgetAll() {
    while (!shown_.empty()) Forget(shown_.begin()->first);
  }
  Shown* Find(HWND hwnd) {
    auto it = shown_.find(hwnd);
    return it == shown_.end() ? nullptr : &it->second;
  }
  HWND pointerIn = nullptr;  // the window the pointer was last seen in

 private:
  Shown& Make(HWND hwnd);
  std::map<HWND, Shown> shown_;
  std::mutex dirtyLock_;
  std::unordered_map<HWND, RECT> dirty_;
  std::unordered_map<HCURSOR, GdkCursor*> cursors_;
};

struct Backend {
  std::mutex lock;
  std::condition_variable changed;
  std::thread thread;
  bool running = false;
  bool finished = false;  // started once and stopped, or failed: cannot start again
  std::atomic<uint32_t> presenterThread{0};
  GtkPresenter presenter;
};

Backend& TheBackend() {
  static Backend* backend = new Backend;
  return *backend;
}

HWND HwndOf(gpointer data) { return reinterpret_cast<HWND>(data); }

RECT ScreenRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

POINT ToScreen(HWND hwnd, double x, double y) {
  RECT r = ScreenRectOf(hwnd);
  return {r.left + static_cast<int32_t>(x), r.top + static_cast<int32_t>(y)};
}

// Signal handlers (presenter thread).

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  GdkRectangle clip;
  if (!gdk_cairo_get_clip_rectangle(cr, &clip)) return TRUE;
  RECT r{clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
  if (!CopyPresentedRect(HwndOf(data), cr, r)) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  }
  return TRUE;
}

MouseButton ButtonOf(guint button) {
  return button == 3 ? MouseButton::Right : button == 2 ? MouseButton::Middle : MouseButton::Left;
}

gboolean OnButton(GtkWidget*, GdkEventButton* e, gpointer data) {
  if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;  // double clicks are ours
  if (e->button < 1 || e->button > 3) return TRUE;
  HWND hwnd = HwndOf(data);
  InputMouseButton(hwnd, ButtonOf(e->button), e->type == GDK_BUTTON_PRESS, ToScreen(hwnd, e->x, e->y), e->time);
  return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* e, gpointer data) {
  HWND hwnd = HwndOf(data);
  TheBackend().presenter.pointerIn = hwnd;
  InputMouseMove(hwnd, ToScreen(hwnd, e->x, e->y), e->time);
  return TRUE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* e, gpointer data) {
  HWND hwnd = HwndOf(data);
  double notches = 0;
  switch (e->direction) {
    case GDK_SCROLL_UP: notches = 1; break;
    case GDK_SCROLL_DOWN: notches = -1; break;
    case GDK_SCROLL_SMOOTH: notches = -e->delta_y; break;
    default: return TRUE;
  }
  InputMouseWheel(hwnd, notches, ToScreen(hwnd, e->x, e->y), e->time);
  return TRUE;
}

gboolean OnCrossing(GtkWidget*, GdkEventCrossing* e, gpointer data) {
  HWND hwnd = HwndOf(data);
  if (e->type == GDK_ENTER_NOTIFY) {
    TheBackend().presenter.pointerIn = hwnd;
    return TRUE;
  }
  if (e->mode == GDK_CROSSING_NORMAL) InputPointerLeft(hwnd, e->time);
  return TRUE;
}

void OnCommit(GtkIMContext*, gchar* text, gpointer data) {
  HWND hwnd = HwndOf(data);
  Shown* s = TheBackend().presenter.Find(hwnd);
  std::u16string units = Utf8ToUtf16(text ? text : "");
  if (s && s->inKeyPress)
    s->committed += units;
  else
    InputText(hwnd, units, GDK_CURRENT_TIME);
}

// The input method's uncommitted text, shown by the focus window until it is committed.
void OnPreeditChanged(GtkIMContext* im, gpointer data) {
  gchar* text = nullptr;
  gint cursor = 0;
  gtk_im_context_get_preedit_string(im, &text, nullptr, &cursor);
  const std::string utf8 = text ? text : "";
  g_free(text);
  // GTK counts the cursor in characters; the window gets it in UTF-16 units.
  const char* end = g_utf8_offset_to_pointer(utf8.c_str(), cursor);
  InputPreedit(HwndOf(data), Utf8ToUtf16(utf8),
               static_cast<int>(Utf8ToUtf16(std::string_view(utf8.c_str(), end - utf8.c_str())).size()),
               GDK_CURRENT_TIME);
}

gboolean OnKey(GtkWidget*, GdkEventKey* e, gpointer data) {
  HWND hwnd = HwndOf(data);
  Shown* s = TheBackend().presenter.Find(hwnd);
  if (!s) return TRUE;
  bool down = e->type == GDK_KEY_PRESS;
  s->inKeyPress = true;
  s->committed.clear();
  gtk_im_context_filter_keypress(s->im, e);
  s->inKeyPress = false;
  // The virtual key is that of the unshifted key, so that Shift+1 still is '1'.
  guint base = 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  if (!gdk_keymap_translate_keyboard_state(keymap, e->hardware_keycode,
                                           static_cast<GdkModifierType>(e->state & GDK_MOD2_MASK), 0, &base, nullptr,
                                           nullptr, nullptr))
    base = e->keyval;
  VirtualKey vk = VirtualKeyFromKeyval(base);
  if (!vk.vk) vk = VirtualKeyFromKeyval(e->keyval);
  uint32_t scan = e->hardware_keycode >= 8 ? (e->hardware_keycode - 8) & 0xFF : 0;
  if (vk.vk)
    InputKey(hwnd, static_cast<uint32_t>(vk.vk), scan, vk.extended, down, s->committed, e->time);
  else if (down && !s->committed.empty())
    InputText(hwnd, s->committed, e->time);
  s->committed.clear();
  return TRUE;
}

gboolean OnFocus(GtkWidget*, GdkEventFocus* e, gpointer data) {
  HWND hwnd = HwndOf(data);
  Shown* s = TheBackend().presenter.Find(hwnd);
  if (s) e->in ? gtk_im_context_focus_in(s->im) : gtk_im_context_focus_out(s->im);
  if (!e->in) ResetInputState();
  InputActivate(hwnd, e->in != 0);
  return FALSE;
}

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* e, gpointer data) {
  HWND hwnd = HwndOf(data);
  Shown* s = TheBackend().presenter.Find(hwnd);
  if (!s) return FALSE;
  int x = e->x, y = e->y;
  if (GdkWindow* gw = gtk_widget_get_window(s->area)) gdk_window_get_origin(gw, &x, &y);
  RECT r{x, y, x + e->width, y + e->height};
  (void)widget;
  // Our own requests come back; only a change of the desktop's goes to the window.
  auto it = std::find(s->requested.begin(), s->requested.end(), r);
  if (it != s->requested.end()) {
    s->requested.erase(s->requested.begin(), it + 1);
    s->applied = r;
    return FALSE;
  }
  if (r == s->applied) return FALSE;
  s->applied = r;
  if (r != ScreenRectOf(hwnd)) InputWindowRect(hwnd, r);
  return FALSE;
}

void OnRealize(GtkWidget* area, gpointer data) {
  if (Shown* s = TheBackend().presenter.Find(HwndOf(data)))
    gtk_im_context_set_client_window(s->im, gtk_widget_get_window(area));
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  InputClose(HwndOf(data));
  return TRUE;  // the window decides; GTK destroys nothing
}

void OnDrop(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* selection, guint, guint time,
            gpointer data) {
  HWND hwnd = HwndOf(data);
  std::vector<CString> paths;
  if (gchar** uris = gtk_selection_data_get_uris(selection)) {
    for (gchar** u = uris; *u; ++u)
      if (gchar* file = g_filename_from_uri(*u, nullptr, nullptr)) {
        CString path;
        path = Utf8ToUtf16(file).c_str();
        paths.push_back(path);
        g_free(file);
      }
    g_strfreev(uris);
  }
  if (!paths.empty()) InputDropFiles(hwnd, ToScreen(hwnd, x, y), paths);
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
}

// The screen's own visual for our windows. On X11 GDK picks the visual that suits GL best as its
// system visual, which may differ from the root window's; a screen of windows in a visual other
// than the root's is read as a multi-visual screen by grab tools (xwd), which then black out a
// window lying wholly over another of the same foreign visual. We draw with cairo only, so the
// root's visual (same depth and masks) loses nothing.
void UseScreenVisual(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gtk_widget_get_screen(window);
  if (!GDK_IS_X11_SCREEN(screen)) return;
  Visual* root = DefaultVisual(GDK_SCREEN_XDISPLAY(screen), GDK_SCREEN_XNUMBER(screen));
  if (GdkVisual* visual = root ? gdk_x11_screen_lookup_visual(screen, root->visualid) : nullptr)
    gtk_widget_set_visual(window, visual);
#else
  (void)window;
#endif
}

void UpdateMonitors() {
  GdkDisplay* d = gdk_display_get_default();
  std::vector<MonitorLayout> layout;
  int n = gdk_display_get_n_monitors(d);
  GdkMonitor* primary = gdk_display_get_primary_monitor(d);
  for (int i = 0; i < n; ++i) {
    GdkMonitor* m = gdk_display_get_monitor(d, i);
    GdkRectangle g, w;
    gdk_monitor_get_geometry(m, &g);
    gdk_monitor_get_workarea(m, &w);
    MonitorLayout l{{g.x, g.y, g.x + g.width, g.y + g.height}, {w.x, w.y, w.x + w.width, w.y + w.height}};
    if (m == primary)
      layout.insert(layout.begin(), l);
    else
      layout.push_back(l);
  }
  if (!layout.empty()) SetMonitorLayout(layout);
}

void OnMonitorsChanged(GdkDisplay*, GdkMonitor*, gpointer) { UpdateMonitors(); }

const char* CursorName(uint32_t id) {
  switch (id) {
    case IDC_IBEAM: return "text";
    case IDC_WAIT: return "wait";
    case IDC_CROSS: return "crosshair";
    case IDC_SIZENWSE: return "nwse-resize";
    case IDC_SIZENESW: return "nesw-resize";
    case IDC_SIZEWE: return "ew-resize";
    case IDC_SIZENS: return "ns-resize";
    case IDC_SIZEALL: return "move";
    case IDC_NO: return "not-allowed";
    case IDC_HAND: return "pointer";
    case IDC_APPSTARTING: return "progress";
    case IDC_HELP: return "help";
  }
  return "default";
}

}  // namespace

Shown& GtkPresenter::Make(HWND hwnd) {
  Shown& s = shown_[hwnd];
  s.hwnd = hwnd;
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
  uint32_t ex = static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
  gpointer data = reinterpret_cast<gpointer>(hwnd);
  s.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  UseScreenVisual(s.window);
  gtk_window_set_decorated(GTK_WINDOW(s.window), (style & WS_CAPTION) != 0);
  if (ex & WS_EX_NOACTIVATE) {
    gtk_window_set_accept_focus(GTK_WINDOW(s.window), FALSE);
    gtk_window_set_focus_on_map(GTK_WINDOW(s.window), FALSE);
  }
  HWND owner = GetWindow(hwnd, GW_OWNER);
  if ((ex & WS_EX_TOOLWINDOW) || owner) gtk_window_set_skip_taskbar_hint(GTK_WINDOW(s.window), TRUE);
  if (Shown* o = owner ? Find(owner) : nullptr)
    gtk_window_set_transient_for(GTK_WINDOW(s.window), GTK_WINDOW(o->window));
  s.area = gtk_drawing_area_new();
  gtk_widget_set_can_focus(s.area, TRUE);
  gtk_widget_add_events(s.area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                    GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
  gtk_container_add(GTK_CONTAINER(s.window), s.area);
  g_signal_connect(s.area, "draw", G_CALLBACK(OnDraw), data);
  g_signal_connect(s.area, "button-press-event", G_CALLBACK(OnButton), data);
  g_signal_connect(s.area, "button-release-event", G_CALLBACK(OnButton), data);
  g_signal_connect(s.area, "motion-notify-event", G_CALLBACK(OnMotion), data);
  g_signal_connect(s.area, "scroll-event", G_CALLBACK(OnScroll), data);
  g_signal_connect(s.area, "enter-notify-event", G_CALLBACK(OnCrossing), data);
  g_signal_connect(s.area, "leave-notify-event", G_CALLBACK(OnCrossing), data);
  g_signal_connect(s.window, "key-press-event", G_CALLBACK(OnKey), data);
  g_signal_connect(s.window, "key-release-event", G_CALLBACK(OnKey), data);
  g_signal_connect(s.window, "focus-in-event", G_CALLBACK(OnFocus), data);
  g_signal_connect(s.window, "focus-out-event", G_CALLBACK(OnFocus), data);
  g_signal_connect(s.window, "configure-event", G_CALLBACK(OnConfigure), data);
  g_signal_connect(s.window, "delete-event", G_CALLBACK(OnDelete), data);
  static GtkTargetEntry uris{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_dest_set(s.area, GTK_DEST_DEFAULT_ALL, &uris, 1, GDK_ACTION_COPY);
  g_signal_connect(s.area, "drag-data-received", G_CALLBACK(OnDrop), data);
  s.im = gtk_im_multicontext_new();
  g_signal_connect(s.im, "commit", G_CALLBACK(OnCommit), data);
  g_signal_connect(s.im, "preedit-changed", G_CALLBACK(OnPreeditChanged), data);
  g_signal_connect_after(s.area, "realize", G_CALLBACK(OnRealize), data);
  return s;
}

void GtkPresenter::Sync(HWND hwnd) {
  bool visible = IsWindow(hwnd) && IsWindowVisible(hwnd) && GetAncestor(hwnd, GA_PARENT) == GetDesktopWindow();
  Shown* s = Find(hwnd);
  if (!visible) {
    if (s && s->shown) {
      gtk_widget_hide(s->window);
      s->shown = false;
    }
    if (!IsWindow(hwnd) && s) Forget(hwnd);
    return;
  }
  if (!s) s = &Make(hwnd);
  std::string title = Utf16ToUtf8(GetWindowTextString(hwnd).view());
  if (title != s->title) {
    s->title = title;
    gtk_window_set_title(GTK_WINDOW(s->window), title.c_str());
  }
  bool above = (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (above != s->keepAbove || !s->shown) {
    s->keepAbove = above;
    gtk_window_set_keep_above(GTK_WINDOW(s->window), above);
  }
  // The opacity is a property of the realized toplevel, set before it is first mapped.
  uint8_t alpha = 255;
  uint32_t flags = 0;
  double opacity =
      GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) ? alpha / 255.0 : 1.0;
  if (opacity != s->opacity) {
    s->opacity = opacity;
    gtk_widget_realize(s->window);
    gdk_window_set_opacity(gtk_widget_get_window(s->window), opacity);
  }
  RECT r = ScreenRectOf(hwnd);
  if (r != s->applied) {
    s->applied = r;
    s->requested.push_back(r);
    if (s->requested.size() > 8) s->requested.pop_front();
    gtk_window_move(GTK_WINDOW(s->window), r.left, r.top);
    gtk_window_resize(GTK_WINDOW(s->window), std::max(RectWidth(r), 1), std::max(RectHeight(r), 1));
    gtk_widget_set_size_request(s->area, 1, 1);
  }
  if (!s->shown) {
    gtk_widget_show_all(s->window);
    s->shown = true;
    gtk_widget_grab_focus(s->area);
  }
  bool iconic = IsIconic(hwnd);
  if (iconic != s->iconic) {
    s->iconic = iconic;
    iconic ? gtk_window_iconify(GTK_WINDOW(s->window)) : gtk_window_deiconify(GTK_WINDOW(s->window));
  }
  gtk_widget_queue_draw(s->area);
}

void GtkPresenter::Forget(HWND hwnd) {
  auto it = shown_.find(hwnd);
  if (it == shown_.end()) return;
  Shown& s = it->second;
  gtk_im_context_set_client_window(s.im, nullptr);
  g_object_unref(s.im);
  gtk_widget_destroy(s.window);
  shown_.erase(it);
  if (pointerIn == hwnd) pointerIn = nullptr;
  std::lock_guard<std::mutex> guard(dirtyLock_);
  dirty_.erase(hwnd);
}

void GtkPresenter::Redraw(HWND hwnd) {
  RECT r;
  {
    std::lock_guard<std::mutex> guard(dirtyLock_);
    auto it = dirty_.find(hwnd);
    if (it == dirty_.end()) return;
    r = it->second;
    dirty_.erase(it);
  }
  Shown* s = Find(hwnd);
  if (s && s->shown) gtk_widget_queue_draw_area(s->area, r.left, r.top, RectWidth(r), RectHeight(r));
}

void GtkPresenter::ApplyCursor(HCURSOR cursor) {
  GdkDisplay* d = gdk_display_get_default();
  GdkCursor*& made = cursors_[cursor];
  if (!made) {
    POINT hot{};
    if (!cursor)
      made = gdk_cursor_new_for_display(d, GDK_BLANK_CURSOR);
    else if (cairo_surface_t* image = CursorImage(cursor, &hot))
      made = gdk_cursor_new_from_surface(d, image, hot.x, hot.y);
    else
      made = gdk_cursor_new_from_name(d, CursorName(CursorSystemId(cursor)));
  }
  Shown* s = Find(pointerIn);
  if (s && made)
    if (GdkWindow* gw = gtk_widget_get_window(s->area)) gdk_window_set_cursor(gw, made);
}

bool OnPresenterThread() { return TheBackend().presenterThread.load() == GetCurrentThreadId(); }

bool GtkBackendRunning() {
  Backend& b = TheBackend();
  std::lock_guard<std::mutex> guard(b.lock);
  return b.running;
}

namespace {

struct Invocation {
  std::function<void()> fn;
};

gboolean RunInvocation(gpointer data) {
  std::unique_ptr<Invocation> call(static_cast<Invocation*>(data));
  call->fn();
  return G_SOURCE_REMOVE;
}

}  // namespace

void PostToPresenter(std::function<void()> fn) {
  if (!GtkBackendRunning()) return;
  g_main_context_invoke(nullptr, &RunInvocation, new Invocation{std::move(fn)});
}

bool RunOnPresenter(std::function<void()> fn, uint32_t timeoutMs) {
  if (OnPresenterThread()) {
    fn();
    return true;
  }
  if (!GtkBackendRunning()) return false;
  struct State {
    std::mutex lock;
    std::condition_variable changed;
    enum { Waiting, Running, Done, Cancelled } phase = Waiting;
    std::function<void()> fn;
  };
  auto state = std::make_shared<State>();
  state->fn = std::move(fn);
  PostToPresenter([state] {
    {
      std::lock_guard<std::mutex> guard(state->lock);
      if (state->phase == State::Cancelled) return;
      state->phase = State::Running;
    }
    state->fn();
    std::lock_guard<std::mutex> guard(state->lock);
    state->phase = State::Done;
    state->changed.notify_all();
  });
  std::unique_lock<std::mutex> guard(state->lock);
  if (!state->changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                               [&] { return state->phase == State::Done; })) {
    if (state->phase == State::Waiting) {
      state->phase = State::Cancelled;
      return false;
    }
    state->changed.wait(guard, [&] { return state->phase == State::Done; });
  }
  return true;
}

bool StartGtkBackend() {
  Backend& b = TheBackend();
  std::unique_lock<std::mutex> guard(b.lock);
  if (b.running) return true;
  if (b.finished) return false;
  bool ready = false, ok = false;
  b.thread = std::thread([&b, &ready, &ok] {
    gtk_disable_setlocale();
    bool up = gtk_init_check(nullptr, nullptr);
    if (up) {
      b.presenterThread = GetCurrentThreadId();
      UpdateMonitors();
      GdkDisplay* d = gdk_display_get_default();
      g_signal_connect(d, "monitor-added", G_CALLBACK(OnMonitorsChanged), nullptr);
      g_signal_connect(d, "monitor-removed", G_CALLBACK(OnMonitorsChanged), nullptr);
    }
    {
      std::lock_guard<std::mutex> g(b.lock);
      ok = up;
      b.running = up;
      b.finished = !up;
      ready = true;
      b.changed.notify_all();
    }
    if (!up) return;
    SetWindowPresenter(&b.presenter);
    gtk_main();
    // No closure is posted any more (running is off); run those still queued, then let go of
    // every GTK window.
    SetWindowPresenter(nullptr);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    b.presenter.ForgetAll();
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  });
  b.changed.wait(guard, [&] { return ready; });
  if (!ok) {
    guard.unlock();
    b.thread.join();
  }
  return ok;
}

void StopGtkBackend() {
  Backend& b = TheBackend();
  {
    std::lock_guard<std::mutex> guard(b.lock);
    if (!b.running) return;
    b.running = false;
    b.finished = true;
  }
  g_main_context_invoke(
      nullptr,
      [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  b.thread.join();
  b.presenterThread = 0;
}

}  // namespace ost
