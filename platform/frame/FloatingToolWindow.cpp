/*
 * Runs the popup window that holds one floating tool bar: it creates and sizes the window, paints
 * caption and buttons, and turns mouse messages into calls on the owner's handlers. Create must
 * succeed first, since it prepares the measuring DC and stores the object's pointer in the window,
 * through which Procedure finds the object to pass messages to Handle. The width is fixed at
 * creation, while Refit derives the height from the bar's wrapped rows. Painting and button
 * presses lay the bar out at the same origin and width, so hit tests match what is drawn.
 */
#include "platform/frame/FloatingToolWindow.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/WindowDC.h"
#include "platform/window/Input.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"

namespace ost {
namespace {

constexpr const char16_t* kFloatingClass = u"OstFloatingToolBar";

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The coordinates are read as signed, because during a captured drag the pointer can be left of or
// above the window.
POINT ClientPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

CFloatingToolWindow::CFloatingToolWindow(HWND owner, CToolBar* bar, const CString& title, SHandlers handlers)
    : owner_(owner), bar_(bar), title_(title), handlers_(std::move(handlers)) {}

CFloatingToolWindow::~CFloatingToolWindow() {
  // Windows destroys an owned popup along with its owner, so the handle may already be dead here.
  if (hwnd_ && IsWindow(hwnd_)) {
    // Cleared before the calls below, which send messages to the window: Procedure then finds no
    // object and leaves them to DefWindowProc.
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
    if (GetCapture() == hwnd_) ReleaseCapture();
    DestroyWindow(hwnd_);
  }
}

bool CFloatingToolWindow::Create(POINT screen) {
  if (!measure_.CreateCompatibleDC(nullptr)) return false;
  // The same font as Paint selects, so measured and drawn button widths agree.
  if (CFont* font = StockFont(DEFAULT_GUI_FONT)) measure_.SelectObject(font);
  WNDCLASS existing;
  // The class is registered by the first window that needs it; later ones find it and skip this.
  if (!GetClassInfo(kFloatingClass, existing)) {
    WNDCLASS cls;
    // Double-clicks reach the window as such: the caption's docks the bar back.
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = &CFloatingToolWindow::Procedure;
    cls.lpszClassName = kFloatingClass;
    if (!RegisterClass(cls)) return false;
  }
  // The extra 4 are the 2 pixels left free on each side of the bar, taken off again wherever it is
  // laid out. A natural length of 350 gives 284, one of 120 gives 124.
  const int width = std::min(bar_->NaturalLength(measure_, false), kFloatingRowWidth) + 4;
  // It takes no focus: the keys stay with the frame and its documents.
  hwnd_ = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kFloatingClass, title_.c_str(), WS_POPUP, screen.x,
                         screen.y, width, kFloatingCaptionHeight + kToolBarHeight, owner_, 0, nullptr);
  if (!hwnd_) return false;
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  width_ = width;
  // The height passed at creation assumes a single row; this replaces it with that of the wrapped
  // rows.
  Refit();
  return true;
}

void CFloatingToolWindow::SetTitle(const CString& title) {
  title_ = title;
  if (hwnd_) {
    SetWindowText(hwnd_, title_.c_str());
    Redraw();
  }
}

void CFloatingToolWindow::Show(bool shown) {
  if (!hwnd_) return;
  const bool visible = IsWindowVisible(hwnd_);
  if (visible == shown) return;
  if (shown) {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Painted once shown: what was drawn before the window was on the screen is not there.
    InvalidateRect(hwnd_, nullptr, false);
  } else {
    ShowWindow(hwnd_, SW_HIDE);
  }
}

void CFloatingToolWindow::Refit() {
  if (!hwnd_) return;
  const int barHeight = bar_->LayoutWrapped(measure_, POINT{2, kFloatingCaptionHeight + 1}, width_ - 4);
  // The bar starts one pixel below the caption height, so 3 leaves 2 pixels under it. With rows 26
  // high the window is 45 high and the bar covers 17 to 43.
  height_ = kFloatingCaptionHeight + barHeight + 3;
  SetWindowPos(hwnd_, nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Redraw();
}

void CFloatingToolWindow::Redraw() const {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, true);
}

RECT CFloatingToolWindow::CaptionRect() const { return RECT{1, 1, width_ - 1, kFloatingCaptionHeight + 1}; }

LRESULT CFloatingToolWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CFloatingToolWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  // Messages sent while CreateWindowEx is still running arrive before the pointer is stored.
  if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT CFloatingToolWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(hwnd_);
      if (dc.IsValid()) Paint(dc);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      const POINT p = ClientPoint(lParam);
      if (Inside(CaptionRect(), p)) {
        moving_ = true;
        moved_ = false;
        grab_ = p;
        // Capture keeps the moves and the release coming when the pointer outruns the window.
        SetCapture(hwnd_);
        return 0;
      }
      // The bar's layout is the window's while it floats: a press chooses the button under it.
      bar_->LayoutWrapped(measure_, POINT{2, kFloatingCaptionHeight + 1}, width_ - 4);
      const int index = bar_->HitTest(p);
      if (index >= 0 && handlers_.button) handlers_.button(bar_->GetButton(size_t(index)));
      return 0;
    }
    case WM_MOUSEMOVE:
      if (moving_) {
        POINT p = ClientPoint(lParam);
        // A shift of 3 pixels on either axis still counts as a click, 4 starts the drag. Once set,
        // the flag holds until the next press on the caption, even if the pointer returns.
        if (std::abs(p.x - grab_.x) > 3 || std::abs(p.y - grab_.y) > 3) moved_ = true;
        if (!moved_) return 0;
        ClientToScreen(hwnd_, &p);
        // The popup has no system frame, so client and window corners coincide and subtracting the
        // grab point gives the new corner. Grabbed at (10, 5) with the pointer now at screen (130,
        // 105), the window goes to (120, 100).
        SetWindowPos(hwnd_, nullptr, p.x - grab_.x, p.y - grab_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      if (handlers_.hover) {
        // Disabled buttons have their prompts and tips too.
        const POINT p = ClientPoint(lParam);
        UINT command = 0;
        for (size_t i = 0; i < bar_->GetCount() && command == 0; ++i) {
          const SToolButton& b = bar_->GetButton(i);
          if (b.id != ID_SEPARATOR && Inside(b.rect, p)) command = b.id;
        }
        handlers_.hover(command);
        // On a button: told when the pointer leaves the window, which no move reports.
        if (command != 0) TrackMouseLeave(hwnd_);
      }
      return 0;
    case WM_MOUSELEAVE:
      if (handlers_.hover) handlers_.hover(0);
      return 0;
    case WM_LBUTTONUP:
      if (moving_) {
        // Cleared before the capture is released, which itself sends WM_CAPTURECHANGED; that
        // message leaves moved_ alone, so the test below still sees whether this was a drag.
        moving_ = false;
        ReleaseCapture();
        POINT p = ClientPoint(lParam);
        ClientToScreen(hwnd_, &p);
        // A click on the caption is no drop. The handler may dock the bar and so end this
        // window: nothing of it is used after.
        if (moved_ && handlers_.dropped) handlers_.dropped(p);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Inside(CaptionRect(), ClientPoint(lParam))) {
        moving_ = false;
        if (GetCapture() == hwnd_) ReleaseCapture();
        // As with a drop, the handler may end this window, so no member is touched after the call.
        if (handlers_.dockBack) handlers_.dockBack();
        return 0;
      }
      // The second press of a quick pair arrives as a double-click instead of a button-down;
      // passed on, it still presses the button.
      return Handle(WM_LBUTTONDOWN, wParam, lParam);
    // Capture lost in mid-drag ends the move without a drop: the window stays where it was last
    // put and no handler is called.
    case WM_CAPTURECHANGED: moving_ = false; return 0;
    case WM_CLOSE:
      // The bar is hidden with its frame's command, not by closing its window.
      return 0;
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
  }
}

void CFloatingToolWindow::Paint(CDC& dc) {
  static const SFrameLook& fallback = LightFrameLook();
  const SFrameLook& look = handlers_.look ? handlers_.look() : fallback;
  CFont* font = StockFont(DEFAULT_GUI_FONT);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const RECT all{0, 0, width_, height_};
  dc.FillSolidRect(all, look.line);
  // Inset by one pixel, which leaves the fill before it showing as the window's border.
  dc.FillSolidRect(RECT{1, 1, width_ - 1, height_ - 1}, look.face);
  dc.FillSolidRect(CaptionRect(), look.activeCaption);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(look.captionText);
  dc.TextOut(5, 2, title_);
  bar_->LayoutWrapped(dc, POINT{2, kFloatingCaptionHeight + 1}, width_ - 4);
  bar_->Draw(dc, look);
  if (old) dc.SelectObject(old);
}

}  // namespace ost
