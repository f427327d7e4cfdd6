#include "platform/gtk/GtkPrintDialog.h"

#include <gtk/gtk.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/Printer.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ModalLoop.h"
#include "platform/window/Window.h"

namespace ost {
namespace {

constexpr const char16_t* kWaiterClass = u"OstPrintDialogWaiter";
constexpr UINT kPressed = WM_APP + 1;    // an OK press to judge
constexpr UINT kCancelled = WM_APP + 2;  // Cancel, Escape or the window closed

// What the two threads share. The widgets are touched on the presenter thread only; the answer
// of a press is written there before kPressed is posted and read on the caller's thread after.
struct SSession {
  SPrintDialogHook hook;
  bool pageNumbers = true;
  bool setupOnly = false;
  std::vector<std::string> printers;
  // Each printer's papers (code, name), in the printer's order.
  std::vector<std::vector<std::pair<int16_t, std::string>>> papers;
  std::string printer;
  std::string title;
  int boxChars = 0;
  DEVMODEW mode;

  GtkWidget* dialog = nullptr;
  GtkWidget* printerBox = nullptr;
  GtkWidget* paperBox = nullptr;
  GtkWidget* landscapeRadio = nullptr;
  std::vector<int16_t> shownPapers;  // presenter: the codes the paper list offers
  GtkWidget* pagesRadio = nullptr;
  GtkWidget* fromEntry = nullptr;
  GtkWidget* toEntry = nullptr;
  GtkWidget* fileEntry = nullptr;
  bool judging = false;  // presenter: a press waits for its verdict

  std::mutex lock;
  SPrintDialogAnswer pressed;
  HWND waiter = nullptr;
};

using Session = std::shared_ptr<SSession>;

// The caller's side of a session, kept in the waiter's user data while the loop runs.
struct SWaiterState {
  Session session;
  SPrintDialogAnswer accepted;
};

void CloseDialog(const Session& s) {
  PostToPresenter([s] {
    if (s->dialog) gtk_widget_destroy(s->dialog);
    s->dialog = nullptr;
  });
}

LRESULT WaiterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<SWaiterState*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message == kCancelled) {
    EndModalLoop(hwnd, 2);
    return 0;
  }
  if (message == kPressed) {
    SPrintDialogAnswer press;
    {
      std::lock_guard<std::mutex> guard(state->session->lock);
      press = state->session->pressed;
    }
    const Session s = state->session;
    if (s->hook.onOk && s->hook.onOk(press)) {
      PostToPresenter([s] { s->judging = false; });  // refused: the dialog stays
      return 0;
    }
    state->accepted = press;
    CloseDialog(s);
    EndModalLoop(hwnd, 1);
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

std::string EntryText(GtkWidget* entry) { return entry ? gtk_entry_get_text(GTK_ENTRY(entry)) : ""; }

void OnResponse(GtkDialog*, gint response, gpointer data) {
  auto* holder = static_cast<Session*>(data);
  const Session s = *holder;
  if (response != GTK_RESPONSE_OK) {
    if (s->dialog) gtk_widget_destroy(s->dialog);
    s->dialog = nullptr;
    PostMessage(s->waiter, kCancelled, 0, 0);
    return;
  }
  if (s->judging) return;
  s->judging = true;
  SPrintDialogAnswer press;
  gchar* printer = s->printerBox ? gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(s->printerBox)) : nullptr;
  press.printer = CString(Utf8ToUtf16(printer ? printer : s->printer.c_str()));
  g_free(printer);
  press.mode = s->mode;
  const int paper = s->paperBox ? gtk_combo_box_get_active(GTK_COMBO_BOX(s->paperBox)) : -1;
  if (paper >= 0 && static_cast<size_t>(paper) < s->shownPapers.size())
    press.mode.dmPaperSize = s->shownPapers[static_cast<size_t>(paper)];
  if (s->landscapeRadio)
    press.mode.dmOrientation = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(s->landscapeRadio))
                                   ? DMORIENT_LANDSCAPE
                                   : DMORIENT_PORTRAIT;
  press.pageRange = s->pagesRadio && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(s->pagesRadio));
  press.fromText = CString(Utf8ToUtf16(EntryText(s->fromEntry)));
  press.toText = CString(Utf8ToUtf16(EntryText(s->toEntry)));
  press.outputFile = CString(Utf8ToUtf16(EntryText(s->fileEntry)));
  {
    std::lock_guard<std::mutex> guard(s->lock);
    s->pressed = press;
  }
  PostMessage(s->waiter, kPressed, 0, 0);
}

void OnDestroyed(GtkWidget*, gpointer data) {
  auto* holder = static_cast<Session*>(data);
  (*holder)->dialog = nullptr;
  delete holder;
}

GtkWidget* Labelled(GtkWidget* grid, int row, const char* label, GtkWidget* widget) {
  gtk_grid_attach(GTK_GRID(grid), gtk_label_new(label), 0, row, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), widget, 1, row, 1, 1);
  return widget;
}

// The paper list takes the papers of the printer chosen, keeping the paper chosen before where
// that printer has it, else the first.
void FillPapers(SSession& s) {
  if (!s.paperBox || !s.printerBox) return;
  const int printer = gtk_combo_box_get_active(GTK_COMBO_BOX(s.printerBox));
  const int current = gtk_combo_box_get_active(GTK_COMBO_BOX(s.paperBox));
  const int16_t wanted = current >= 0 && static_cast<size_t>(current) < s.shownPapers.size()
                             ? s.shownPapers[static_cast<size_t>(current)]
                             : s.mode.dmPaperSize;
  gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(s.paperBox));
  s.shownPapers.clear();
  int active = 0;
  if (printer >= 0 && static_cast<size_t>(printer) < s.papers.size()) {
    for (const auto& [code, name] : s.papers[static_cast<size_t>(printer)]) {
      if (code == wanted) active = static_cast<int>(s.shownPapers.size());
      s.shownPapers.push_back(code);
      gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(s.paperBox), name.c_str());
    }
  }
  gtk_combo_box_set_active(GTK_COMBO_BOX(s.paperBox), s.shownPapers.empty() ? -1 : active);
}

void OnPrinterChanged(GtkComboBox*, gpointer data) { FillPapers(**static_cast<Session*>(data)); }

void Build(const Session& s) {
  GtkWidget* d = gtk_dialog_new_with_buttons(s->title.c_str(), nullptr, GTK_DIALOG_MODAL, "_Cancel",
                                             GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
  s->dialog = d;
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
  gtk_container_set_border_width(GTK_CONTAINER(grid), 10);
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(d))), grid);

  s->printerBox = Labelled(grid, 0, "Printer", gtk_combo_box_text_new());
  int active = 0;
  for (size_t i = 0; i < s->printers.size(); ++i) {
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(s->printerBox), s->printers[i].c_str());
    if (s->printers[i] == s->printer) active = static_cast<int>(i);
  }
  gtk_combo_box_set_active(GTK_COMBO_BOX(s->printerBox), active);
  s->paperBox = Labelled(grid, 1, "Paper", gtk_combo_box_text_new());
  FillPapers(*s);
  GtkWidget* portrait = gtk_radio_button_new_with_label(nullptr, "Portrait");
  s->landscapeRadio = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(portrait), "Landscape");
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(s->mode.dmOrientation == DMORIENT_LANDSCAPE ? s->landscapeRadio
                                                                                             : portrait),
                               TRUE);
  GtkWidget* orientation = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_box_pack_start(GTK_BOX(orientation), portrait, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(orientation), s->landscapeRadio, FALSE, FALSE, 0);
  Labelled(grid, 2, "Orientation", orientation);
  int row = 3;
  if (!s->setupOnly) {
    GtkWidget* all = gtk_radio_button_new_with_label(nullptr, "All pages");
    gtk_grid_attach(GTK_GRID(grid), all, 0, row++, 2, 1);
    if (s->pageNumbers) {
      s->pagesRadio = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(all), "Pages");
      gtk_grid_attach(GTK_GRID(grid), s->pagesRadio, 0, row++, 2, 1);
      s->fromEntry = Labelled(grid, row++, "From", gtk_entry_new());
      s->toEntry = Labelled(grid, row++, "To", gtk_entry_new());
      for (GtkWidget* e : {s->fromEntry, s->toEntry}) {
        if (s->boxChars > 0) gtk_entry_set_max_length(GTK_ENTRY(e), s->boxChars);
        gtk_entry_set_activates_default(GTK_ENTRY(e), TRUE);
      }
    }
    s->fileEntry = Labelled(grid, row++, "Output file", gtk_entry_new());
    gtk_entry_set_activates_default(GTK_ENTRY(s->fileEntry), TRUE);
  }
  // One holder for both signals, freed when the dialog is destroyed (its last signal).
  auto* holder = new Session(s);
  g_signal_connect(d, "response", G_CALLBACK(OnResponse), holder);
  g_signal_connect(s->printerBox, "changed", G_CALLBACK(OnPrinterChanged), holder);
  g_signal_connect(d, "destroy", G_CALLBACK(OnDestroyed), holder);
  gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
  gtk_window_set_position(GTK_WINDOW(d), GTK_WIN_POS_CENTER);
  gtk_widget_show_all(d);
  // Return presses OK from the start (the printer list would open on it).
  if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(d), GTK_RESPONSE_OK)) gtk_widget_grab_focus(ok);
  gtk_window_present(GTK_WINDOW(d));
}

}  // namespace

bool GtkPrintDialog::Show(const SPrintDialogRequest& request, SPrintDialogAnswer& answer) {
  if (!GtkBackendRunning() || OnPresenterThread()) return false;
  RegisterWaiter();
  HWND waiter = CreateWindowEx(0, kWaiterClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, nullptr);
  if (!waiter) return false;
  auto session = std::make_shared<SSession>();
  session->hook = request.hook;
  session->pageNumbers = request.pageNumbers;
  session->setupOnly = request.setupOnly;
  for (const CString& p : EnumPrinterNames()) {
    session->printers.push_back(Utf16ToUtf8(p.view()));
    // The papers are asked here, not on the presenter thread: a queue's answer may take a while.
    auto& papers = session->papers.emplace_back();
    for (const PaperSize& paper : PrinterPaperSizes(p))
      papers.emplace_back(paper.id, Utf16ToUtf8(std::u16string_view(paper.name)));
  }
  session->printer = Utf16ToUtf8(request.printer.view());
  session->title =
      request.title.IsEmpty() ? (request.setupOnly ? "Print Setup" : "Print") : Utf16ToUtf8(request.title.view());
  session->boxChars = request.hook.pageBoxChars;
  session->mode = request.mode;
  session->waiter = waiter;
  SWaiterState state{session, {}};
  SetWindowLongPtr(waiter, GWLP_USERDATA, reinterpret_cast<intptr_t>(&state));
  PostToPresenter([session] { Build(session); });
  const int result = RunModalLoop(waiter, request.owner);
  SetWindowLongPtr(waiter, GWLP_USERDATA, 0);
  DestroyWindow(waiter);
  if (result != 1) {
    CloseDialog(session);
    return false;
  }
  answer = state.accepted;
  return true;
}

}  // namespace ost
