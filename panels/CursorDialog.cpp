/*
 * Runs the cursor panel's window around one root. Create makes the popup, and its init step builds
 * the root, attaches it to the dialog and switches on the forwarding of timer, wheel and size
 * messages. From then on the root does the drawing and layout, while the dialog keeps the size
 * limits, the caption and the two callbacks. The root may be absent after a failed allocation, so
 * code that uses it tests root_ first.
 */
#include "panels/CursorDialog.h"

#include <new>
#include <utility>

#include "model/document/DocumentPorts.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr int kOutOfMemoryError = 0;

}  // namespace

CCursorDialog::CCursorDialog(HWND parent, std::function<void()> beforePress, std::function<void()> closed)
    : CDialog(0, parent), beforePress_(std::move(beforePress)), closed_(std::move(closed)) {}

// The order matters: destroying the window sends its last messages at once, so the root must still
// be attached and alive then. Only after that is it detached and freed.
CCursorDialog::~CCursorDialog() {
  if (HWND hwnd = GetSafeHwnd(); hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  if (root_) AttachRoot(nullptr);
  root_.reset();
}

bool CCursorDialog::Create() {
  if (GetSafeHwnd()) return true;
  return CreateModeless(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
}

bool CCursorDialog::OnInitDialog() {
  try {
    // Built in a local pointer and moved to root_ only when Build has returned, so running out of
    // memory halfway leaves no half-built root behind.
    auto root = std::make_unique<CGCursorRoot>(CGRootMaster::GetInstance(), GetSafeHwnd());
    root->Build();
    root_ = std::move(root);
  } catch (const std::bad_alloc&) {
    root_.reset();
    GetDataDocApplication().ShowErrorMessage(kOutOfMemoryError);
  }
  // The dialog still counts as initialised without a root; the window then exists with nothing
  // attached.
  if (!root_) return true;
  AttachRoot(root_.get());
  SetForwarding(DLG_FORWARD_TIMER | DLG_FORWARD_WHEEL | DLG_FORWARD_SIZE);
  CDialog::SetCaption(root_->GetCaption());
  ApplyUiFont();
  root_->ApplyFontSize();
  const SIZE size = CGFontSizeType::IsLarge() ? kCursorClientLarge : kCursorClientNormal;
  MoveWindow(GetSafeHwnd(), 0, 0, size.cx, size.cy, true);
  root_->Redraw();
  return true;
}

void CCursorDialog::SetCaption(const CString& text, const CString& group) {
  if (root_) CDialog::SetCaption(CursorCaption(text, group));
}

void CCursorDialog::Restore() {
  if (HWND hwnd = GetSafeHwnd()) ShowWindow(hwnd, SW_RESTORE);
}

void CCursorDialog::OnCancel() {
  if (HWND hwnd = GetSafeHwnd()) ShowWindow(hwnd, SW_HIDE);
  if (closed_) closed_();
}

bool CCursorDialog::TakesKey(uint32_t virtualKey) const { return virtualKey != VK_ESCAPE; }

bool CCursorDialog::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_GETMINMAXINFO: {
      // The window is its client: the limits are the client sizes. The Large mode's opening
      // width lies past the widest client, and the window opens as asked.
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      if (!limits) return false;
      const int widest = CGFontSizeType::IsLarge() ? kCursorClientLarge.cx : kCursorMaxClientWidth;
      limits->ptMinTrackSize = POINT{kCursorMinClient.cx, kCursorMinClient.cy};
      limits->ptMaxTrackSize = POINT{widest, kCursorMaxClientHeight};
      *result = 0;
      return true;
    }
    case WM_LBUTTONDOWN:
      if (root_ && beforePress_) beforePress_();
      return false;
    default: return false;
  }
}

}  // namespace ost
