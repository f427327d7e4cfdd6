#include "platform/gtk/GtkColorDialog.h"

#include <gtk/gtk.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "platform/TextCodec.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ModalLoop.h"
#include "platform/window/Window.h"

namespace ost {
namespace {

constexpr const char16_t* kWaiterClass = u"OstColorDialogWaiter";
constexpr UINT kAnswered = WM_APP + 1;  // wParam: 1 OK, 2 cancelled; lParam: the colour

LRESULT WaiterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAnswered) {
    SetWindowLongPtr(hwnd, GWLP_USERDATA, lParam);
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

int Channel(double v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0)); }

void OnResponse(GtkDialog* dialog, gint response, gpointer data) {
  HWND waiter = static_cast<HWND>(data);
  COLORREF color = 0;
  if (response == GTK_RESPONSE_OK) {
    GdkRGBA rgba;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
    color = RGB(Channel(rgba.red), Channel(rgba.green), Channel(rgba.blue));
  }
  PostMessage(waiter, kAnswered, response == GTK_RESPONSE_OK ? 1 : 2, static_cast<LPARAM>(color));
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

}  // namespace

bool GtkColorDialog::Show(const SColorRequest& request, COLORREF& chosen) {
  if (!GtkBackendRunning() || OnPresenterThread()) return false;
  RegisterWaiter();
  HWND waiter = CreateWindowEx(0, kWaiterClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, nullptr);
  if (!waiter) return false;
  const COLORREF initial = request.initial;
  const std::string title = Utf16ToUtf8(request.title.view());
  PostToPresenter([waiter, initial, title] {
    GtkWidget* d = gtk_color_chooser_dialog_new(title.empty() ? nullptr : title.c_str(), nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
    GdkRGBA rgba{GetRValue(initial) / 255.0, GetGValue(initial) / 255.0, GetBValue(initial) / 255.0, 1.0};
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(d), FALSE);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(d), &rgba);
    gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
    gtk_window_set_position(GTK_WINDOW(d), GTK_WIN_POS_CENTER);
    g_signal_connect(d, "response", G_CALLBACK(OnResponse), waiter);
    gtk_widget_show_all(d);
    gtk_window_present(GTK_WINDOW(d));
  });
  const int answer = RunModalLoop(waiter, request.owner);
  const auto color = static_cast<COLORREF>(GetWindowLongPtr(waiter, GWLP_USERDATA));
  DestroyWindow(waiter);
  if (answer != 1) return false;
  chosen = color;
  return true;
}

}  // namespace ost
