#include "platform/gtk/GtkFileDialog.h"

#include <gtk/gtk.h>

#include <memory>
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

LRESULT WaiterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAnswered) {
    EndModalLoop(hwnd, static_cast<int>(wParam));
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
  std::vector<SFileFilterPage> pages;
  int filterIndex = 1;
  uint32_t flags = 0;
  HWND waiter = nullptr;
  std::shared_ptr<SAnswer> answer;
  std::vector<GtkFileFilter*> filters;
};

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
  gtk_widget_destroy(GTK_WIDGET(dialog));
  delete chooser;
}

void Present(SChooser* chooser) {
  GtkWidget* d = gtk_file_chooser_dialog_new(
      chooser->title.empty() ? nullptr : chooser->title.c_str(), nullptr,
      chooser->folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
      : chooser->save ? GTK_FILE_CHOOSER_ACTION_SAVE
                      : GTK_FILE_CHOOSER_ACTION_OPEN,
      "_Cancel", GTK_RESPONSE_CANCEL, chooser->save ? "_Save" : chooser->folder ? "_Select" : "_Open",
      GTK_RESPONSE_ACCEPT, nullptr);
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
  gtk_widget_show_all(d);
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
  SChooser* raw = chooser.release();
  PostToPresenter([raw] { Present(raw); });
  const int result = RunModalLoop(waiter, nullptr);
  DestroyWindow(waiter);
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
