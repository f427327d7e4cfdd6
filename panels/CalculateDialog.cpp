/*
 * Hosts the statistics root in a modeless window and ties window events, printing and the
 * font-size mode to it. Creation builds the root, hands it to both the panel logic and the dialog
 * base, then loads the column states and applies the font before sizing. The root may be missing
 * after a failed allocation, so the handlers that use it test for it first. Printing switches a
 * Large window to the Normal mode between the begin and end callbacks.
 */
#include "panels/CalculateDialog.h"

#include <new>
#include <utility>

#include "model/document/DocumentPorts.h"
#include "model/params/LayoutParams.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr int kOutOfMemoryError = 0;

}  // namespace

CCalculateDialog::CCalculateDialog(HWND parent, std::function<void()> beforePress)
    : CPrintableDialog(0, parent), panel_(nullptr), beforePress_(std::move(beforePress)) {
  panel_.SetShowHook([this](bool shown) { Show(shown); });
  panel_.SetTitleHook([this](const CString& title) { SetCaption(title); });
}

CCalculateDialog::~CCalculateDialog() {
  // Destroyed here while this class's overrides still dispatch; from the base destructor OnDestroy
  // would no longer reach the code that saves the column states. The root is then detached from
  // both holders before it is freed.
  if (HWND hwnd = GetSafeHwnd(); hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  panel_.SetRoot(nullptr);
  if (root_) AttachRoot(nullptr);
  root_.reset();
}

bool CCalculateDialog::Create() {
  if (GetSafeHwnd()) return true;
  return CreateModeless(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
}

bool CCalculateDialog::OnInitDialog() {
  try {
    auto root = std::make_unique<CGCalculateRoot>(CGRootMaster::GetInstance(), GetSafeHwnd());
    root->Build();
    // Stored only once Build has succeeded, so root_ is either complete or null. On bad_alloc the
    // window still opens, with a title and no root.
    root_ = std::move(root);
  } catch (const std::bad_alloc&) {
    root_.reset();
    GetDataDocApplication().ShowErrorMessage(kOutOfMemoryError);
  }
  SetCaption(panel_.GetTitle());
  if (!root_) return true;
  panel_.SetRoot(root_.get());
  AttachRoot(root_.get());
  SetForwarding(DLG_FORWARD_TIMER | DLG_FORWARD_WHEEL | DLG_FORWARD_SIZE);
  root_->LoadColumnSettings(GetSheetDispParamManager());
  ApplyUiFont();
  root_->ApplyFontSize();
  ResizeHostWindow();
  return true;
}

void CCalculateDialog::ResizeHostWindow() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  const SIZE size = CGFontSizeType::IsLarge() ? kCalcClientLarge : kCalcClientNormal;
  MoveWindow(hwnd, 0, 0, size.cx, size.cy, true);
  if (root_) root_->Redraw();
}

void CCalculateDialog::Show(bool shown) {
  if (HWND hwnd = GetSafeHwnd()) ShowWindow(hwnd, shown ? SW_RESTORE : SW_HIDE);
}

void CCalculateDialog::Restore() { Show(true); }

void CCalculateDialog::OnCancel() { panel_.OnCancel(); }

// Every key but Escape (which hides the window) is the root's: Enter does not end a panel.
bool CCalculateDialog::TakesKey(uint32_t virtualKey) const { return virtualKey != VK_ESCAPE; }

void CCalculateDialog::OnDestroy() {
  if (root_) root_->SaveColumnSettings(GetSheetDispParamManager());
}

bool CCalculateDialog::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_GETMINMAXINFO: {
      // The window is its client: the limits are the client sizes. The Large mode's opening
      // width lies past the widest client, and the window opens as asked.
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      if (!limits) return false;
      // In the Large mode the limit is 1284 instead of 1268; otherwise the tracking limit would
      // cut the opening width.
      const int widest = CGFontSizeType::IsLarge() ? kCalcClientLarge.cx : kCalcMaxClient.cx;
      limits->ptMinTrackSize = POINT{kCalcMinClient.cx, kCalcMinClient.cy};
      limits->ptMaxTrackSize = POINT{widest, kCalcMaxClient.cy};
      *result = 0;
      return true;
    }
    case WM_LBUTTONDOWN:
      if (root_ && beforePress_) beforePress_();
      // False even after the hook has run, so the press continues to the root.
      return false;
    default: return false;
  }
}

void CCalculateDialog::DoPrint() {
  CPrintableDialog::DoPrint();
  if (root_ && CGFontSizeType::IsLarge()) {
    root_->ApplyFontSize();
    root_->Redraw();
  }
}

void CCalculateDialog::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (!root_) return;
  // Remembered because IsLarge() answers false once the mode is switched, and OnEndPrinting must
  // know whether to restore.
  switchedMode_ = CGFontSizeType::IsLarge();
  if (switchedMode_) CGFontSizeType::SaveModeAndUseNormal();
  root_->Print(dc, info);
}

void CCalculateDialog::OnPrint(CDC* dc, CPrintInfo* info) {
  if (root_) root_->PrintContents(dc, info);
}

void CCalculateDialog::OnEndPrinting(CDC*, CPrintInfo*) {
  if (!root_) return;
  root_->EndPrint();
  // The exchange clears the flag, so one saved mode is restored only once.
  if (std::exchange(switchedMode_, false)) CGFontSizeType::RestoreMode();
  if (CGFontSizeType::IsLarge()) {
    root_->ApplyFontSize();
    root_->LayoutAll();
  }
}

}  // namespace ost
