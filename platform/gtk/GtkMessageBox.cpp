#include "platform/gtk/GtkMessageBox.h"

#include <gtk/gtk.h>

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

constexpr const char16_t* kWaiterClass = u"OstMessageBoxWaiter";
constexpr UINT kAnswered = WM_APP + 1;  // wParam: the button

// The caller's side: a message-only window whose modal loop ends with the answer.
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

std::vector<int> ButtonsOf(uint32_t type) {
  switch (type & 0x0F) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
  }
  return {IDOK};
}

// What closing the box without a button answers: Cancel where there is one, OK for an OK box,
// nothing (the box stays) otherwise.
int ClosingAnswer(uint32_t type) {
  std::vector<int> buttons = ButtonsOf(type);
  for (int b : buttons)
    if (b == IDCANCEL) return IDCANCEL;
  return buttons.size() == 1 ? IDOK : 0;
}

GtkMessageType IconOf(uint32_t type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION: return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING: return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
  }
  return GTK_MESSAGE_OTHER;
}

struct Box {
  HWND waiter;
  uint32_t type;
};

void OnResponse(GtkDialog* dialog, gint response, gpointer data) {
  auto* box = static_cast<Box*>(data);
  int answer = response > 0 ? response : ClosingAnswer(box->type);
  if (answer == 0) return;
  PostMessage(box->waiter, kAnswered, static_cast<WPARAM>(answer), 0);
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void FreeBox(gpointer data, GClosure*) { delete static_cast<Box*>(data); }

}  // namespace

const char* MessageBoxButtonLabel(int answer, uint16_t language) {
  // OK, Cancel, Abort, Retry, Ignore, Yes, No.
  static const char* const kLabels[][7] = {
      {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"},
      {"OK", "キャンセル", "中止", "再試行", "無視", "はい", "いいえ"},
      {"确定", "取消", "中止", "重试", "忽略", "是", "否"},
      {"確定", "取消", "中止", "重試", "略過", "是", "否"},
      {"OK", "Abbrechen", "Abbrechen", "Wiederholen", "Ignorieren", "Ja", "Nein"},
      {"OK", "Annuler", "Abandonner", "Réessayer", "Ignorer", "Oui", "Non"},
      {"OK", "Annulla", "Interrompi", "Riprova", "Ignora", "Sì", "No"},
      {"확인", "취소", "중단", "다시 시도", "무시", "예", "아니요"},
      {"ОК", "Отмена", "Прервать", "Повторить", "Пропустить", "Да", "Нет"},
  };
  int row = 0;
  switch (language & 0x3FF) {
    case 0x11: row = 1; break;
    case 0x04:
      row = (language >> 10) == 0x01 ? 3 : 2;  // traditional (Taiwan) or simplified
      break;
    case 0x07: row = 4; break;
    case 0x0C: row = 5; break;
    case 0x10: row = 6; break;
    case 0x12: row = 7; break;
    case 0x19: row = 8; break;
  }
  if (answer < IDOK || answer > IDNO) return "";
  return kLabels[row][answer - 1];
}

int GtkMessageBox::Show(HWND owner, const CString& text, const CString& caption, uint32_t type, uint16_t language) {
  if (!GtkBackendRunning() || OnPresenterThread()) return 0;
  RegisterWaiter();
  HWND waiter = CreateWindowEx(0, kWaiterClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, nullptr);
  if (!waiter) return 0;
  std::string message = Utf16ToUtf8(text.view());
  std::string title = Utf16ToUtf8(caption.view());
  PostToPresenter([waiter, message, title, type, language] {
    GtkWidget* d = gtk_message_dialog_new(nullptr, static_cast<GtkDialogFlags>(0), IconOf(type), GTK_BUTTONS_NONE, "%s",
                                          message.c_str());
    gtk_window_set_title(GTK_WINDOW(d), title.c_str());
    std::vector<int> buttons = ButtonsOf(type);
    for (int b : buttons) gtk_dialog_add_button(GTK_DIALOG(d), MessageBoxButtonLabel(b, language), b);
    gtk_dialog_set_default_response(GTK_DIALOG(d), buttons.front());
    if (!ClosingAnswer(type)) gtk_window_set_deletable(GTK_WINDOW(d), FALSE);
    gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
    gtk_window_set_position(GTK_WINDOW(d), GTK_WIN_POS_CENTER);
    g_signal_connect_data(d, "response", G_CALLBACK(OnResponse), new Box{waiter, type}, &FreeBox,
                          static_cast<GConnectFlags>(0));
    gtk_widget_show_all(d);
    gtk_window_present(GTK_WINDOW(d));
  });
  int answer = RunModalLoop(waiter, owner);
  DestroyWindow(waiter);
  return answer > 0 ? answer : 0;
}

}  // namespace ost
