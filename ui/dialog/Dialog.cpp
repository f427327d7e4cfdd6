#include "ui/dialog/Dialog.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ModalLoop.h"
#include "platform/window/Monitors.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/ScreenHost.h"
#include "ui/framework/UiFonts.h"

namespace ost {

namespace {

bool RegisterDialogClass(WNDPROC procedure) {
  static const bool registered = [procedure] {
    WNDCLASS existing;
    if (GetClassInfo(CG_DIALOG_CLASS, existing)) return true;
    WNDCLASS cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = procedure;
    cls.lpszClassName = CG_DIALOG_CLASS;
    return RegisterClass(cls);
  }();
  return registered;
}

bool IsNavigationKey(uint32_t key) {
  switch (key) {
    case VK_TAB:
    case VK_SPACE:
    case VK_RETURN:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
  }
}

bool IsDialogWindow(HWND hwnd) {
  char16_t name[32] = {};
  return hwnd && GetClassName(hwnd, name, 32) > 0 && CString(name).CompareNoCase(CG_DIALOG_CLASS) == 0;
}

}  // namespace

CDialog::CDialog(int templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
  // A dialog destroyed while its window lives (a screen that throws out of DoModal) takes the
  // window with it, so that the window never calls a dead object.
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

SIZE CDialog::GetTemplateSize() const {
  const SDialogTemplate* t = FindDialogTemplate(templateId_);
  return t ? GetTemplatePixelSize(*t) : SIZE{0, 0};
}

int CDialog::DoModal() {
  if (hwnd_ || !RegisterDialogClass(&CDialog::Procedure)) return -1;
  const SDialogTemplate* t = FindDialogTemplate(templateId_);
  const SIZE size = GetTemplateSize();
  ended_ = false;
  result_ = -1;
  // At the owner's top-left corner until the screen places it.
  POINT at{0, 0};
  if (parent_ && IsWindow(parent_)) {
    RECT owner{};
    GetWindowRect(parent_, &owner);
    at = POINT{owner.left, owner.top};
  }
  HWND hwnd = CreateWindowEx(0, CG_DIALOG_CLASS, t ? t->caption : u"", WS_POPUP | WS_CAPTION | WS_SYSMENU, at.x, at.y,
                             size.cx, size.cy, parent_, 0, this);
  if (!hwnd) return -1;
  hwnd_ = hwnd;
  const LRESULT focus = SendMessage(hwnd, WM_INITDIALOG, 0, 0);
  int result = result_;
  if (IsWindow(hwnd) && !ended_) {
    if (focus) SetFocus(hwnd);
    result = RunModalLoop(hwnd, parent_);
    // A loop ended by EndDialog answers what it was given; WM_QUIT or the window's destruction -1.
    if (!ended_) result = -1;
  }
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  hwnd_ = nullptr;
  return result;
}

bool CDialog::CreateModeless(uint32_t style) {
  if (hwnd_ || !RegisterDialogClass(&CDialog::Procedure)) return false;
  const SDialogTemplate* t = FindDialogTemplate(templateId_);
  const SIZE size = GetTemplateSize();
  HWND hwnd = CreateWindowEx(0, CG_DIALOG_CLASS, t ? t->caption : u"", style & ~WS_VISIBLE, 0, 0, size.cx, size.cy,
                             parent_, 0, this);
  if (!hwnd) return false;
  hwnd_ = hwnd;
  SendMessage(hwnd, WM_INITDIALOG, 0, 0);
  return IsWindow(hwnd);
}

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (hwnd_ && IsInModalLoop(hwnd_)) EndModalLoop(hwnd_, result);
}

void CDialog::AttachRoot(CGRoot* root) {
  root_ = root;
  // Every control of a dialog is reached by the keyboard.
  if (root_) root_->SetKeyboardNavigation(true);
  if (root_ && hwnd_) root_->AttachToHost(hwnd_);
}

void CDialog::SetCaption(const CString& text) {
  if (hwnd_) SetWindowText(hwnd_, text.c_str());
}

void CDialog::SetCaption(unsigned stringId) {
  CString text;
  if (LoadLangString(stringId, &text)) SetCaption(text);
}

void CDialog::SetClientSize(int cx, int cy) {
  if (hwnd_) SetWindowPos(hwnd_, nullptr, 0, 0, std::max(0, cx), std::max(0, cy), SWP_NOMOVE | SWP_NOZORDER);
}

void CDialog::CenterWindow() {
  if (!hwnd_) return;
  RECT work{};
  HMONITOR monitor = MonitorFromWindow(parent_ && IsWindow(parent_) ? parent_ : hwnd_, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info;
  if (monitor && GetMonitorInfo(monitor, &info))
    work = info.rcWork;
  else
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  RECT around = work;
  if (parent_ && IsWindow(parent_) && IsWindowVisible(parent_) && !IsIconic(parent_)) GetWindowRect(parent_, &around);
  RECT self{};
  GetWindowRect(hwnd_, &self);
  const int w = RectWidth(self), h = RectHeight(self);
  int x = around.left + (RectWidth(around) - w) / 2;
  int y = around.top + (RectHeight(around) - h) / 2;
  // Inside the work area, the top-left corner first.
  x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - w));
  y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - h));
  SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CDialog::ApplyUiFont() {
  if (hwnd_) SetDialogUiFont(hwnd_);
}

int CDialog::ApplyBaseFontSize(CGPrimitive* root) {
  const int size = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  if (!root) return size;
  CGSetBaseFontSize(size);
  root->SetFontSize(size);
  root->LayoutAll();
  return size;
}

SIZE CDialog::SizeForFontMode(SIZE normal) {
  return CGFontSizeType::IsLarge() ? SIZE{normal.cx * 2, normal.cy * 2} : normal;
}

CDialog* CDialog::FromHandle(HWND hwnd) {
  if (!IsDialogWindow(hwnd)) return nullptr;
  return reinterpret_cast<CDialog*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

bool CDialog::PreTranslateDialogMessage(MSG& msg) {
  for (HWND w = msg.hwnd; w; w = GetParent(w))
    if (CDialog* dialog = FromHandle(w)) return dialog->PreTranslateMessage(msg);
  return false;
}

bool CDialog::EndHostDialog(const CGCore* element, int result) {
  for (const CGCore* node = element; node; node = node->GetParent()) {
    if (const auto* root = CGCast<const CGRoot>(node)) {
      CDialog* dialog = FromHandle(root->GetHostWindow());
      if (!dialog) return false;
      dialog->EndDialog(result);
      return true;
    }
  }
  return false;
}

LRESULT CDialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<intptr_t>(cs ? cs->lpCreateParams : nullptr));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
  if (!dialog) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) return DefWindowProc(hwnd, message, wParam, lParam);
  return dialog->Handle(message, wParam, lParam);
}

LRESULT CDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnMessage(message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog() ? 1 : 0;
    case WM_COMMAND:
      if (LOWORD(static_cast<uintptr_t>(wParam)) == IDOK) return OnOK(), 0;
      if (LOWORD(static_cast<uintptr_t>(wParam)) == IDCANCEL) return OnCancel(), 0;
      break;
    case WM_CLOSE: OnCancel(); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      const auto key = static_cast<uint32_t>(wParam);
      // Tab moves the keyboard focus; Space, Enter and the arrows go to the control holding it.
      if (message == WM_KEYDOWN && root_ && IsNavigationKey(key) && !TakesKey(key) && root_->OnNavigationKey(key))
        return 0;
      if (key == VK_RETURN || key == VK_ESCAPE) {
        if (TakesKey(key)) break;  // to the root below
        if (message == WM_KEYDOWN) key == VK_RETURN ? OnOK() : OnCancel();
        return 0;
      }
      // Other keys belong to the screen only when it says so.
      if (!TakesKey(key)) return DefWindowProc(hwnd_, message, wParam, lParam);
      break;
    }
    case WM_DESTROY: OnDestroy(); break;
    case WM_TIMER:
      if (!(forwarding_ & DLG_FORWARD_TIMER)) return DefWindowProc(hwnd_, message, wParam, lParam);
      break;
    case WM_MOUSEWHEEL:
      if (!(forwarding_ & DLG_FORWARD_WHEEL)) return DefWindowProc(hwnd_, message, wParam, lParam);
      break;
    case WM_SIZE:
      if (!(forwarding_ & DLG_FORWARD_SIZE)) return DefWindowProc(hwnd_, message, wParam, lParam);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return DefWindowProc(hwnd_, message, wParam, lParam);
    default: break;
  }
  if (root_ && CGForwardToRoot(root_, hwnd_, message, wParam, lParam, &result)) return result;
  return DefWindowProc(hwnd_, message, wParam, lParam);
}

}  // namespace ost
