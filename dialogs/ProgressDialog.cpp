#include "dialogs/ProgressDialog.h"

#include <algorithm>
#include <cmath>

#include "dialogs/AuxWindowStyles.h"
#include "foundation/PreciseTime.h"
#include "foundation/lang/LangStrings.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowTimers.h"
#include "ui/dialog/DialogTemplate.h"
#include "ui/framework/Button.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Label.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Labels.h"
#include "ui/skin/Splitters.h"

namespace ost {

namespace {

constexpr COLORREF kLabelTextColor = 0x2FFFFFF;
constexpr int kLabelFontSize = 12;
constexpr uint8_t kAlpha = 200;
constexpr unsigned kCancelText = 2803;

// The template: a popup without caption or border of 252 x 58 dialog units on Arial 9.
constexpr SDialogTemplate kProgressTemplate{DLG_PROGRESS, u"", u"Arial", 9, 252, 58};

// Positions and sizes of the Normal font-size mode; the Large mode doubles every value.
struct SPlace {
  int x, y, width, height;
};
constexpr SPlace kMessagePlace{5, 5, 200, 12};
constexpr SPlace kDetailPlace{16, 28, 3200, 12};
constexpr SPlace kBarPlace{16, 42, 350, 16};
constexpr SPlace kClosePlace{383, 5, 0, 0};
constexpr SPlace kCancelPlace{151, 74, 80, 20};

int Scaled(int value) { return CGFontSizeType::IsLarge() ? value * 2 : value; }

void Place(CGPrimitive* element, const SPlace& p) {
  if (element) element->SetPosSize(Scaled(p.x), Scaled(p.y), Scaled(p.width), Scaled(p.height));
}

void OnButtonClicked(CGPrimitive* button, int, void*) {
  for (CGCore* node = button; node; node = node->GetParent())
    if (auto* root = CGCast<CGProgressRoot>(node)) {
      root->OnCloseClicked();
      return;
    }
}

}  // namespace

// ---- The root

CGProgressRoot::CGProgressRoot(CGCore* parent, int id, uint32_t state, CProgressDlgEx* dialog)
    : CGSkRoot(parent, id, state, nullptr, 1), dialog_(dialog) {}

CGProgressRoot::~CGProgressRoot() = default;

void CGProgressRoot::Build() {
  const COLORREF back = GetBackColor();
  CGNew<CGSkLabel>(this, kMessageId, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, back, 1, kLabelTextColor, kLabelFontSize, 1, u"");
  CGNew<CGSkLabel>(this, kDetailId, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, back, 1, kLabelTextColor, kLabelFontSize, 0, u"");
  CGNew<CGSkProgressBar>(this, kBarId, CG_STATE_ACTIVE, 0, 0, 0, 0, 0.0, 100.0, 0.0);
  const SProgressWindowStyle& style = GetProgressWindowStyle();
  if (auto* close = CGNew<CGBitmapButton>(this, kCloseId, CG_STATE_ACTIVE, 0, 0, style.Close[2], style.Close[3])) {
    // The strip the UI thread fetched for the style: this thread never asks the bitmap cache.
    close->SetButtonBitmaps(style.CloseImage, style.CloseMask);
    close->AddEventHandler(CG_EVENT_CLICKED, &OnButtonClicked);
  }
  CString cancel(u"Cancel");
  LoadLangString(kCancelText, &cancel);
  if (auto* button = CGNew<CGSkPushButton>(this, kCancelId, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, cancel.c_str()))
    button->AddEventHandler(CG_EVENT_CLICKED, &OnButtonClicked);
  ApplyUiFontToTree(this);
  Layout();
}

void CGProgressRoot::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  const SProgressWindowStyle& style = GetProgressWindowStyle();
  if (!style.FrameImage) {
    CGSkRoot::Draw(dc);
    return;
  }
  CGDrawNinePatch(dc, r, CGBitmap::GetBitmap(style.FrameImage), nullptr, style.Frame[2], style.Frame[3],
                  style.Borders[0], style.Borders[1], style.Borders[2], style.Borders[3], 0);
}

void CGProgressRoot::Layout() {
  Place(MessageLabel(), kMessagePlace);
  Place(DetailLabel(), kDetailPlace);
  Place(Bar(), kBarPlace);
  Place(CancelButton(), kCancelPlace);
  if (CGPrimitive* close = CloseButton()) {
    const SProgressWindowStyle& style = GetProgressWindowStyle();
    close->SetPosSize(Scaled(kClosePlace.x), Scaled(kClosePlace.y), style.Close[2], style.Close[3]);
  }
  CGSkRoot::Layout();
}

CGLabel* CGProgressRoot::MessageLabel() const { return CGCast<CGLabel>(FindChildById(kMessageId)); }
CGLabel* CGProgressRoot::DetailLabel() const { return CGCast<CGLabel>(FindChildById(kDetailId)); }
CGSkProgressBar* CGProgressRoot::Bar() const { return CGCast<CGSkProgressBar>(FindChildById(kBarId)); }
CGPrimitive* CGProgressRoot::CloseButton() const { return CGCast<CGPrimitive>(FindChildById(kCloseId)); }
CGPrimitive* CGProgressRoot::CancelButton() const { return CGCast<CGPrimitive>(FindChildById(kCancelId)); }

void CGProgressRoot::SetPos(double position) {
  if (CGSkProgressBar* bar = Bar()) bar->SetValue(position);
}

void CGProgressRoot::SetRange(double minimum, double maximum) {
  if (CGSkProgressBar* bar = Bar()) bar->SetRange(minimum, maximum);
}

double CGProgressRoot::GetPos() const {
  double position = 0;
  if (CGSkProgressBar* bar = Bar()) bar->GetValue(&position);
  return position;
}

void CGProgressRoot::OnCloseClicked() {
  IProgressHolder* holder = dialog_ ? dialog_->GetHolder() : nullptr;
  // A disabled close button takes no action, Esc and Alt+F4 none either.
  const CGPrimitive* close = CloseButton();
  if (!holder || !close || close->GetState() != CG_STATE_ACTIVE) return;
  if (holder->OnProgressCancel() != 0) dialog_->CloseWith(IDCANCEL);
}

void CGProgressRoot::OnKeyDown(uint32_t key, uint32_t, uint32_t) {
  if (key == VK_ESCAPE) OnCloseClicked();
}

bool CGProgressRoot::OnSysKeyDown(uint32_t key) {
  if (key != VK_F4) return false;
  OnCloseClicked();
  return true;
}

void CGProgressRoot::OnTimer(int id) {
  if (id != kTimerId || !dialog_) {
    CGSkRoot::OnTimer(id);
    return;
  }
  IProgressHolder* holder = dialog_->GetHolder();
  if (finished_) {
    // Without a holder nothing holds the window back.
    if (!holder || holder->OnProgressComplete() != 0) {
      dialog_->CloseWith(IDOK);
      return;
    }
    finished_ = 0;
  }
  if (holder) {
    const uint32_t state = holder->CanCancel() != 0 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE;
    if (CGPrimitive* close = CloseButton()) close->SetState(state);
    if (CGPrimitive* cancel = CancelButton()) cancel->SetState(state);
    double position = 0, minimum = 0, maximum = 0;
    holder->GetProgressPosition(position);
    holder->GetProgressRange(minimum, maximum);
    SetRange(minimum, maximum);
    SetPos(position);
    CGLabel* detail = DetailLabel();
    CString text;
    holder->GetProgressMessage(GetBackDC(), detail ? CGFont::GetFont(detail->GetFont()) : nullptr,
                               detail ? static_cast<int>(detail->GetWidth()) : 0, text);
    if (detail) detail->SetText(text);
    CString title;
    holder->GetProgressTitle(title);
    if (CGLabel* message = MessageLabel()) message->SetText(title);
    // The labels draw no background of their own: the whole window is drawn again, the frame
    // first, so that a new text never lands on the one before.
    Redraw();
    if (CompareFraction(std::fabs(maximum), std::fabs(position), 4) == 0) finished_ = 1;
  }
  CGSkRoot::OnTimer(id);
}

LRESULT CGProgressRoot::HitTest(POINT screen) const {
  POINT client = screen;
  if (HWND host = GetHostWindow()) ScreenToClient(host, &client);
  for (const CGPrimitive* button : {CloseButton(), CancelButton()}) {
    if (!button) continue;
    CGRect64 r;
    button->GetRectInRoot(&r);
    if (client.x >= r.left - 2 && client.x < r.right + 2 && client.y >= r.top - 2 && client.y < r.bottom + 2)
      return HTCLIENT;
  }
  return HTCAPTION;
}

// ---- The dialog

CProgressDlgEx::CProgressDlgEx() : CDialog(DLG_PROGRESS, nullptr) { SetForwarding(DLG_FORWARD_TIMER); }

CProgressDlgEx::~CProgressDlgEx() { DeleteRoot(); }

void CProgressDlgEx::DeleteRoot() {
  AttachRoot(nullptr);
  delete root_;
  root_ = nullptr;
}

SIZE CProgressDlgEx::WindowSize() { return CGFontSizeType::IsLarge() ? SIZE{800, 240} : SIZE{400, 120}; }

SIZE CProgressDlgEx::TemplateSize() { return GetTemplatePixelSize(kProgressTemplate); }

bool CProgressDlgEx::OnInitDialog() {
  HWND hwnd = GetSafeHwnd();
  // A popup without caption or border.
  SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<intptr_t>(WS_POPUP));
  const SIZE initial = TemplateSize();
  SetClientSize(initial.cx, initial.cy);
  if (!root_) {
    // No parent: the progress thread builds it while the UI thread edits the root master's tree.
    root_ = new CGProgressRoot(nullptr, 0, CG_STATE_ACTIVE, this);
    root_->Build();
  }
  AttachRoot(root_);
  root_->SetPosSize(0, 0, initial.cx, initial.cy);
  if (holder_) {
    double minimum = 0, maximum = 0, position = 0;
    holder_->GetProgressRange(minimum, maximum);
    holder_->GetProgressPosition(position);
    CString title;
    holder_->GetProgressTitle(title);
    root_->SetRange(minimum, maximum);
    root_->SetPos(position);
    if (CGLabel* message = root_->MessageLabel()) message->SetText(title);
    SetCaption(title);
    root_->SetFinished(false);
    const SIZE size = WindowSize();
    MoveWindow(hwnd, 0, 0, size.cx, size.cy, true);
    root_->SetPosSize(0, 0, size.cx, size.cy);
    CenterWindow();
    // The holder has been marked watched since ShowProgressDialog (or by whoever runs this
    // dialog), so the timer starts without releasing it in between.
    const int interval = holder_->GetUpdateInterval();
    if (interval > 0) {
      KillTimer(hwnd, CGProgressRoot::kTimerId);
      timerRunning_ = SetTimer(hwnd, CGProgressRoot::kTimerId, static_cast<UINT>(interval), nullptr) != 0;
    }
  }
  root_->LayoutAll();
  if (layered_) {
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, GetWindowLongPtr(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd, 0, kAlpha, LWA_ALPHA);
  }
  // Above other windows from its first showing, not only from the first tick: a desktop without
  // a window manager takes the state only from a window that is not shown yet.
  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

void CProgressDlgEx::CloseWith(int result) {
  if (HWND hwnd = GetSafeHwnd()) KillTimer(hwnd, CGProgressRoot::kTimerId);
  timerRunning_ = false;
  EndDialog(result);
  ReleaseHolder();
}

void CProgressDlgEx::ReleaseHolder() {
  if (holder_ && !released_) holder_->MarkDialogReleased();
  released_ = true;
}

void CProgressDlgEx::OnCancel() {
  // The close box and the dialog manager's Cancel go the close button's way.
  if (root_) root_->OnCloseClicked();
}

bool CProgressDlgEx::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!root_) return false;
  switch (message) {
    case WM_TIMER:
      root_->OnTimer(static_cast<int>(wParam));
      // Above other windows again at every tick.
      if (GetSafeHwnd() && timerRunning_)
        SetWindowPos(GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      *result = 0;
      return true;
    case WM_KEYDOWN:
      // Past the dialog manager: Esc and Enter are never Cancel or OK by themselves.
      root_->OnKeyDown(static_cast<uint32_t>(wParam), LOWORD(static_cast<uintptr_t>(lParam)),
                       HIWORD(static_cast<uintptr_t>(lParam)));
      *result = 0;
      return true;
    case WM_SYSKEYDOWN:
      if (!root_->OnSysKeyDown(static_cast<uint32_t>(wParam))) return false;
      *result = 0;
      return true;
    case WM_NCHITTEST: *result = root_->HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return true;
    default: return false;
  }
}

void RunProgressDialog(IProgressHolder& holder) {
  CProgressDlgEx dialog;
  dialog.SetHolder(&holder);
  dialog.SetLayered(true);
  dialog.DoModal();
  // A window that could not be made, or a loop that a quit ended, leaves the holder released all
  // the same.
  dialog.ReleaseHolder();
  dialog.DeleteRoot();
}

}  // namespace ost
