#include "platform/gtk/GtkFileDialog.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ModalLoop.h"
#include "platform/window/Window.h"

namespace ost {
namespace {

constexpr const char16_t* kWaiterClass = u"OstFileDialogWaiter";
constexpr UINT kAnswered = WM_APP + 1;  // wParam: 1 OK, 2 cancelled
constexpr UINT kPanelInput = WM_APP + 2;  // a selection or a click for the panel is queued

// The panel's part of a chooser: what the presenter queues for the panel (selections, clicks),
// and on the presenter thread the drawing area with the image it shows.
struct SPanelView {
  std::mutex lock;
  std::deque<std::optional<std::string>> selections;  // nullopt: nothing selected
  std::deque<POINT> clicks;
  // Presenter thread only.
  GtkWidget* area = nullptr;
  GtkWidget* dialog = nullptr;
  cairo_surface_t* shown = nullptr;
  bool gone = false;
};

// The panel of the chooser the calling thread waits for (one at a time per thread).
thread_local IOpenFileDialogPanel* tCurrentPanel = nullptr;
thread_local std::shared_ptr<SPanelView> tCurrentView;

cairo_surface_t* PaintedPanel(IOpenFileDialogPanel& panel) {
  const SIZE size = panel.GetPanelSize();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, size.cx), std::max(1, size.cy));
  panel.PaintPanel(surface);
  cairo_surface_flush(surface);
  return surface;
}

// Presenter thread: the entries of the chooser's tree (its file-name box among them).
void ForEachDescendant(GtkWidget* widget, const std::function<void(GtkWidget*)>& fn) {
  fn(widget);
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = nullptr;
  gtk_container_forall(
      GTK_CONTAINER(widget), [](GtkWidget* child, gpointer list) {
        *static_cast<GList**>(list) = g_list_prepend(*static_cast<GList**>(list), child);
      },
      &children);
  for (GList* c = children; c; c = c->next) ForEachDescendant(GTK_WIDGET(c->data), fn);
  g_list_free(children);
}

// Presenter thread: shows a newly painted panel (or drops it when the chooser has gone).
void ShowPanelImage(const std::shared_ptr<SPanelView>& view, cairo_surface_t* surface, bool emptyNameBox) {
  if (view->gone) {
    cairo_surface_destroy(surface);
    return;
  }
  if (view->shown) cairo_surface_destroy(view->shown);
  view->shown = surface;
  if (view->area) gtk_widget_queue_draw(view->area);
  if (emptyNameBox && view->dialog)
    ForEachDescendant(view->dialog, [](GtkWidget* w) {
      if (GTK_IS_ENTRY(w)) gtk_entry_set_text(GTK_ENTRY(w), "");
    });
}

// UI thread: hands the queued selections and clicks to the panel and shows what it paints.
void ServePanel() {
  IOpenFileDialogPanel* panel = tCurrentPanel;
  std::shared_ptr<SPanelView> view = tCurrentView;
  if (!panel || !view) return;
  for (;;) {
    std::optional<std::optional<std::string>> selection;
    std::optional<POINT> click;
    {
      std::lock_guard<std::mutex> hold(view->lock);
      if (!view->selections.empty()) {
        selection = view->selections.front();
        view->selections.pop_front();
      } else if (!view->clicks.empty()) {
        click = view->clicks.front();
        view->clicks.pop_front();
      } else {
        return;
      }
    }
    bool emptyNameBox = false;
    if (selection) {
      const CString path = *selection ? CString(Utf8ToUtf16(**selection)) : CString();
      panel->OnSelectionChanged(path, emptyNameBox);
    } else {
      panel->OnPanelClick(*click);
    }
    cairo_surface_t* surface = PaintedPanel(*panel);
    PostToPresenter([view, surface, emptyNameBox] { ShowPanelImage(view, surface, emptyNameBox); });
  }
}

LRESULT WaiterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAnswered) {
    EndModalLoop(hwnd, static_cast<int>(wParam));
    return 0;
  }
  if (message == kPanelInput) {
    ServePanel();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterWaiter() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS c;
    c.lpfnWndProc = &WaiterProc;
    c.lpszClassName = kWaiterClass;
    RegisterClass(c);
  });
}

// What the chooser answers, written on the presenter thread before the waiter is told.
struct SAnswer {
  std::mutex lock;
  std::string path;
  int filterIndex = 1;
};

struct SChooser {
  bool save = false;
  bool folder = false;  // picks a folder
  std::string title;
  std::string startFolder;
  std::string proposedName;
  std::string acceptLabel;  // the accept button's caption, mnemonics escaped; empty: the chooser's own
  std::vector<SFileFilterPage> pages;
  int filterIndex = 1;
  uint32_t flags = 0;
  HWND waiter = nullptr;
  std::shared_ptr<SAnswer> answer;
  std::vector<GtkFileFilter*> filters;
  bool restricted = false;
  std::shared_ptr<SPanelView> panel;     // null without a panel
  cairo_surface_t* firstImage = nullptr;  // the panel as it first shows
  IOpenFileDialogPanel* panelOwner = nullptr;  // the caller's panel, used on its thread only

  ~SChooser() {
    if (firstImage) cairo_surface_destroy(firstImage);
  }
};

// ---- The restricted chooser: nothing in it changes a file.

// The restricted choosers shown (presenter thread).
std::vector<GtkWidget*>& RestrictedDialogs() {
  static std::vector<GtkWidget*> dialogs;
  return dialogs;
}

bool InRestrictedDialog(GdkEvent* event) {
  GtkWidget* widget = gtk_get_event_widget(event);
  if (!widget) return false;
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  for (GtkWidget* d : RestrictedDialogs())
    if (d == top) return true;
  return false;
}

void PassEvent(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

// Every event passes here first while a restricted chooser shows: a press of the right button
// (context menus of the list and the places) never reaches the chooser, but for the text
// menu of its name box.
void FilterEvent(GdkEvent* event, gpointer) {
  const GdkEventType type = event->type;
  if ((type == GDK_BUTTON_PRESS || type == GDK_2BUTTON_PRESS || type == GDK_3BUTTON_PRESS ||
       type == GDK_BUTTON_RELEASE) &&
      event->button.button == 3 && InRestrictedDialog(event)) {
    GtkWidget* target = gtk_get_event_widget(event);
    if (!target || !GTK_IS_ENTRY(target)) return;
  }
  gtk_main_do_event(event);
}

// Keys that delete, rename, cut, paste or duplicate, or open a context menu, swallowed while
// the focus is outside the file-name box.
gboolean OnRestrictedKey(GtkWidget* dialog, GdkEventKey* key, gpointer) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
  if (focus && GTK_IS_ENTRY(focus)) return FALSE;
  const guint k = gdk_keyval_to_lower(key->keyval);
  const bool control = (key->state & GDK_CONTROL_MASK) != 0;
  const bool shift = (key->state & GDK_SHIFT_MASK) != 0;
  if (k == GDK_KEY_Delete || k == GDK_KEY_KP_Delete || k == GDK_KEY_F2 || k == GDK_KEY_Menu) return TRUE;
  if (shift && k == GDK_KEY_F10) return TRUE;
  if (control && (k == GDK_KEY_x || k == GDK_KEY_v || k == GDK_KEY_d)) return TRUE;
  return FALSE;
}

// No widget of the chooser takes a drop or lets a file be dragged out.
void RemoveDragAndDrop(GtkWidget* dialog) {
  ForEachDescendant(dialog, [](GtkWidget* w) {
    if (GTK_IS_TREE_VIEW(w)) {
      gtk_tree_view_unset_rows_drag_source(GTK_TREE_VIEW(w));
      gtk_tree_view_unset_rows_drag_dest(GTK_TREE_VIEW(w));
    }
    gtk_drag_source_unset(w);
    gtk_drag_dest_unset(w);
  });
}

void Restrict(GtkWidget* dialog) {
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnRestrictedKey), nullptr);
  RemoveDragAndDrop(dialog);
  if (RestrictedDialogs().empty()) gdk_event_handler_set(&FilterEvent, nullptr, nullptr);
  RestrictedDialogs().push_back(dialog);
}

void Unrestrict(GtkWidget* dialog) {
  auto& all = RestrictedDialogs();
  all.erase(std::remove(all.begin(), all.end(), dialog), all.end());
  if (all.empty()) gdk_event_handler_set(&PassEvent, nullptr, nullptr);
}

// ---- The panel under the file list

gboolean OnPanelDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* view = static_cast<SPanelView*>(data);
  if (view->shown) {
    cairo_set_source_surface(cr, view->shown, 0, 0);
    cairo_paint(cr);
  }
  return TRUE;
}

struct SPanelLink {
  std::shared_ptr<SPanelView> view;
  HWND waiter;
};

gboolean OnPanelPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* link = static_cast<SPanelLink*>(data);
  if (event->type != GDK_BUTTON_PRESS || event->button != 1) return FALSE;
  {
    std::lock_guard<std::mutex> hold(link->view->lock);
    link->view->clicks.push_back(POINT{static_cast<int>(event->x), static_cast<int>(event->y)});
  }
  PostMessage(link->waiter, kPanelInput, 0, 0);
  return TRUE;
}

void OnSelectionChanged(GtkFileChooser* chooser, gpointer data) {
  auto* link = static_cast<SPanelLink*>(data);
  std::optional<std::string> path;
  if (gchar* file = gtk_file_chooser_get_filename(chooser)) {
    path = std::string(file);
    g_free(file);
  }
  {
    std::lock_guard<std::mutex> hold(link->view->lock);
    link->view->selections.push_back(std::move(path));
  }
  PostMessage(link->waiter, kPanelInput, 0, 0);
}

void AddPanel(SChooser* chooser, GtkWidget* dialog) {
  std::shared_ptr<SPanelView> view = chooser->panel;
  view->dialog = dialog;
  view->shown = chooser->firstImage;
  chooser->firstImage = nullptr;
  GtkWidget* area = gtk_drawing_area_new();
  view->area = area;
  gtk_widget_set_size_request(area, cairo_image_surface_get_width(view->shown),
                              cairo_image_surface_get_height(view->shown));
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(area, "draw", G_CALLBACK(OnPanelDraw), view.get());
  auto* link = new SPanelLink{view, chooser->waiter};
  g_signal_connect_data(area, "button-press-event", G_CALLBACK(OnPanelPress), link, nullptr, GConnectFlags(0));
  g_signal_connect_data(
      dialog, "selection-changed", G_CALLBACK(OnSelectionChanged), link,
      [](gpointer data, GClosure*) { delete static_cast<SPanelLink*>(data); }, GConnectFlags(0));
  gtk_file_chooser_set_extra_widget(GTK_FILE_CHOOSER(dialog), area);
}

gboolean MatchesPage(const GtkFileFilterInfo* info, gpointer data) {
  const auto* page = static_cast<const SFileFilterPage*>(data);
  if (!info->display_name && !info->filename) return FALSE;
  const char* name = info->display_name ? info->display_name : info->filename;
  const CString wide(Utf8ToUtf16(name));
  for (const CString& pattern : page->patterns)
    if (FileFilterPatternMatches(pattern, wide)) return TRUE;
  return FALSE;
}

void OnResponse(GtkDialog* dialog, gint response, gpointer data) {
  auto* chooser = static_cast<SChooser*>(data);
  const bool ok = response == GTK_RESPONSE_ACCEPT;
  {
    std::lock_guard<std::mutex> hold(chooser->answer->lock);
    GtkFileFilter* current = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
    for (size_t i = 0; i < chooser->filters.size(); ++i)
      if (chooser->filters[i] == current) chooser->answer->filterIndex = static_cast<int>(i) + 1;
    if (ok) {
      gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
      if (file) {
        chooser->answer->path = file;
        g_free(file);
      }
    }
  }
  PostMessage(chooser->waiter, kAnswered, ok ? 1 : 2, 0);
  if (chooser->restricted) Unrestrict(GTK_WIDGET(dialog));
  if (chooser->panel) {
    chooser->panel->gone = true;
    chooser->panel->area = nullptr;
    chooser->panel->dialog = nullptr;
    if (chooser->panel->shown) cairo_surface_destroy(chooser->panel->shown);
    chooser->panel->shown = nullptr;
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  delete chooser;
}

// A caption for a dialog button, which reads '_' as the mark of its access key: each '_' of the
// program's text is doubled so that it shows as written.
std::string ButtonCaption(const CString& text) {
  std::string caption;
  for (char c : Utf16ToUtf8(text.view())) {
    if (c == '_') caption += '_';
    caption += c;
  }
  return caption;
}

// A chooser is never larger than its monitor's work area: its default size follows the font
// and on a small screen put its buttons and the panel under the list below the screen's edge.
// The list gives up the rows instead.
void FitToWorkArea(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
  GdkMonitor* monitor = shown ? gdk_display_get_monitor_at_window(display, shown) : nullptr;
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  if (area.width <= 0 || area.height <= 0 || (width <= area.width && height <= area.height)) return;
  gtk_window_resize(window, std::min(width, area.width), std::min(height, area.height));
  gtk_window_move(window, area.x, area.y);
}

void Present(SChooser* chooser) {
  const char* accept = !chooser->acceptLabel.empty() ? chooser->acceptLabel.c_str()
                       : chooser->save               ? "_Save"
                       : chooser->folder             ? "_Select"
                                                     : "_Open";
  GtkWidget* d = gtk_file_chooser_dialog_new(
      chooser->title.empty() ? nullptr : chooser->title.c_str(), nullptr,
      chooser->folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
      : chooser->save ? GTK_FILE_CHOOSER_ACTION_SAVE
                      : GTK_FILE_CHOOSER_ACTION_OPEN,
      "_Cancel", GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(d);
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(fc, TRUE);
  if (chooser->save) gtk_file_chooser_set_do_overwrite_confirmation(fc, (chooser->flags & OFN_OVERWRITEPROMPT) != 0);
  if (chooser->folder && !chooser->startFolder.empty())
    gtk_file_chooser_set_filename(fc, chooser->startFolder.c_str());  // the folder itself, selected
  else if (!chooser->startFolder.empty())
    gtk_file_chooser_set_current_folder(fc, chooser->startFolder.c_str());
  if (chooser->save && !chooser->proposedName.empty()) gtk_file_chooser_set_current_name(fc, chooser->proposedName.c_str());
  for (SFileFilterPage& page : chooser->pages) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, Utf16ToUtf8(page.caption.view()).c_str());
    gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, &MatchesPage, &page, nullptr);
    gtk_file_chooser_add_filter(fc, filter);  // the chooser keeps it
    chooser->filters.push_back(filter);
  }
  const int index = chooser->filterIndex - 1;
  if (index >= 0 && index < static_cast<int>(chooser->filters.size()))
    gtk_file_chooser_set_filter(fc, chooser->filters[static_cast<size_t>(index)]);
  gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
  gtk_window_set_position(GTK_WINDOW(d), GTK_WIN_POS_CENTER);
  g_signal_connect(d, "response", G_CALLBACK(OnResponse), chooser);
  if (chooser->panel) AddPanel(chooser, d);
  gtk_widget_show_all(d);
  FitToWorkArea(GTK_WINDOW(d));
  if (chooser->restricted) Restrict(d);
  gtk_window_present(GTK_WINDOW(d));
}

// Runs the chooser and waits in a modal loop; true on OK with the answer filled.
bool RunChooser(std::unique_ptr<SChooser> chooser, std::shared_ptr<SAnswer> answer) {
  if (!GtkBackendRunning() || OnPresenterThread()) return false;
  RegisterWaiter();
  HWND waiter = CreateWindowEx(0, kWaiterClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, nullptr);
  if (!waiter) return false;
  chooser->waiter = waiter;
  chooser->answer = answer;
  IOpenFileDialogPanel* const savedPanel = tCurrentPanel;
  const std::shared_ptr<SPanelView> savedView = tCurrentView;
  tCurrentPanel = chooser->panelOwner;
  tCurrentView = chooser->panel;
  SChooser* raw = chooser.release();
  PostToPresenter([raw] { Present(raw); });
  // Modal to the caller's active window: it takes no input (a second Ctrl+O) while the chooser
  // is up.
  const int result = RunModalLoop(waiter, GetActiveWindow());
  DestroyWindow(waiter);
  tCurrentPanel = savedPanel;
  tCurrentView = savedView;
  return result == 1;
}

}  // namespace

bool GtkOpenFileDialog::Show(const SOpenFileRequest& request, CString& chosen, int& filterIndex) {
  filterIndex = request.filterIndex;
  auto chooser = std::make_unique<SChooser>();
  chooser->title = Utf16ToUtf8(request.title.view());
  chooser->pages = ParseFileFilter(request.filter);
  chooser->filterIndex = request.filterIndex;
  chooser->flags = request.flags;
  chooser->restricted = request.restricted;
  chooser->acceptLabel = ButtonCaption(request.acceptLabel);
  if (request.panel) {
    chooser->panel = std::make_shared<SPanelView>();
    chooser->firstImage = PaintedPanel(*request.panel);
    chooser->panelOwner = request.panel;
  }
  std::string folder;
  if (PathToUtf8(request.startFolder.view(), folder)) chooser->startFolder = folder;
  auto answer = std::make_shared<SAnswer>();
  answer->filterIndex = request.filterIndex;
  const bool ok = RunChooser(std::move(chooser), answer);
  std::lock_guard<std::mutex> hold(answer->lock);
  filterIndex = answer->filterIndex;
  if (!ok || answer->path.empty()) return false;
  chosen = CString(Utf8ToUtf16(answer->path));
  return true;
}

bool GtkSaveFileDialog::Show(const SSaveFileRequest& request, CString& chosen) {
  auto chooser = std::make_unique<SChooser>();
  chooser->save = true;
  chooser->title = Utf16ToUtf8(request.title.view());
  chooser->acceptLabel = ButtonCaption(request.acceptLabel);
  chooser->pages = ParseFileFilter(request.filter);
  chooser->flags = request.flags;
  chooser->proposedName = Utf16ToUtf8(request.proposedName.view());
  std::string folder;
  if (PathToUtf8(request.startFolder.view(), folder)) chooser->startFolder = folder;
  auto answer = std::make_shared<SAnswer>();
  const bool ok = RunChooser(std::move(chooser), answer);
  std::lock_guard<std::mutex> hold(answer->lock);
  if (!ok || answer->path.empty()) return false;
  chosen = CString(Utf8ToUtf16(answer->path));
  return true;
}

bool GtkFolderDialog::Show(const SFolderRequest& request, CString& chosen) {
  auto chooser = std::make_unique<SChooser>();
  chooser->folder = true;
  chooser->title = Utf16ToUtf8(request.title.view());
  std::string folder;
  if (PathToUtf8(request.initialFolder.view(), folder)) chooser->startFolder = folder;
  auto answer = std::make_shared<SAnswer>();
  const bool ok = RunChooser(std::move(chooser), answer);
  std::lock_guard<std::mutex> hold(answer->lock);
  if (!ok || answer->path.empty()) return false;
  chosen = CString(Utf8ToUtf16(answer->path));
  return true;
}

}  // namespace ost
