#include "ui/framework/ToolTip.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/WindowDC.h"
#include "platform/window/Input.h"
#include "platform/window/Monitors.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

// The tooltip's own colours: the information background and text.
constexpr COLORREF kTipBackground = RGB(255, 255, 225);
constexpr COLORREF kTipFrame = RGB(0, 0, 0);
constexpr COLORREF kTipText = RGB(0, 0, 0);

// The lines of a text, split at line feeds (which go; a carriage return stays in its line).
std::vector<CString> LinesOf(const CString& text) {
  std::vector<CString> lines;
  int start = 0;
  for (int lf = text.Find(u'\n'); lf >= 0; lf = text.Find(u'\n', start)) {
    lines.push_back(text.Mid(start, lf - start));
    start = lf + 1;
  }
  lines.push_back(text.Mid(start));
  return lines;
}

// The extents of the lines in the font, measured in a memory context.
std::vector<SIZE> MeasureLines(CGFont* font, const std::vector<CString>& lines) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* f = CGFont::GetFont(font);
  CFont* old = f ? dc.SelectObject(f) : nullptr;
  std::vector<SIZE> sizes;
  for (const CString& line : lines) sizes.push_back(dc.GetTextExtentPoint32(line.c_str(), line.GetLength()));
  if (old) dc.SelectObject(old);
  return sizes;
}

}  // namespace

struct ToolTipWindow {
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* tip = reinterpret_cast<CToolTip*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    switch (message) {
      case WM_PAINT:
        if (tip) {
          tip->Paint();
          return 0;
        }
        break;
      case WM_ERASEBKGND: return 1;
      case WM_NCHITTEST: return HTTRANSPARENT;  // the pointer goes through to the screen below
      default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
};

CToolTip::CToolTip(CGRootMaster* master) : master_(master) {
  if (master_) font_ = master_->GetFont(CGGetBaseFontSize(), 0, 0);
}

CToolTip::~CToolTip() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

int CToolTip::Create() {
  if (window_ && IsWindow(window_)) return 0;
  WNDCLASS existing;
  if (!GetClassInfo(CG_TOOLTIP_CLASS, existing)) {
    WNDCLASS cls;
    cls.lpfnWndProc = &ToolTipWindow::Procedure;
    cls.background = kTipBackground;
    cls.lpszClassName = CG_TOOLTIP_CLASS;
    if (!RegisterClass(cls)) return 0;
  }
  window_ = CreateWindowEx(WS_EX_TOPMOST, CG_TOOLTIP_CLASS, u"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, 0, nullptr);
  if (!window_) return 0;
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  return 1;
}

void CToolTip::SetFont(const LOGFONTW& logFont) {
  if (master_) font_ = master_->GetFontIndirect(logFont);
  if (window_) InvalidateRect(window_, nullptr, false);
}

void CToolTip::SetText(const CString& text) {
  text_ = text;
  if (window_) InvalidateRect(window_, nullptr, false);
}

void CToolTip::Show(int flag) {
  if (text_.IsEmpty() || !flag || !window_ || !IsWindow(window_)) {
    // A hidden tooltip is left alone: every press of a root hides it, also of a root on another
    // thread than the window's (the progress window's), whose hiding would wait for that thread
    // to take the message while it is busy.
    if (window_ && IsWindow(window_) && IsWindowVisible(window_)) ShowWindow(window_, SW_HIDE);
    return;
  }
  const std::vector<SIZE> sizes = MeasureLines(font_, LinesOf(text_));
  int width = 0, height = 0;
  for (const SIZE& s : sizes) {
    width = std::max(width, static_cast<int>(s.cx));
    height += s.cy;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  MONITORINFO info;
  if (GetMonitorInfo(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &info)) work = info.rcWork;
  width = std::min(width, static_cast<int>(work.right - work.left - 7));
  RECT box{cursor.x - 3, cursor.y + 20, cursor.x + width + 4, cursor.y + 26 + height};
  if (box.right > work.right - 3) OffsetRect(&box, -(box.right - work.right + 6), 0);
  if (box.bottom > work.bottom) OffsetRect(&box, 0, -(height + 29));
  box_ = box;
  SetWindowPos(window_, HWND_TOPMOST, box.left, box.top, box.right - box.left, box.bottom - box.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(window_, nullptr, false);
}

void CToolTip::Paint() {
  CPaintDC dc(window_);
  if (!dc.IsValid()) return;
  RECT client{};
  GetClientRect(window_, &client);
  CGDrawFrameRect(&dc, client, 1, 1, kTipFrame, kTipBackground);
  const std::vector<CString> lines = LinesOf(text_);
  const std::vector<SIZE> sizes = MeasureLines(font_, lines);
  int y = 3;
  for (size_t i = 0; i < lines.size(); ++i) {
    CGDrawTextAt(&dc, 3, y, TA_LEFT | TA_TOP, kTipText, font_, lines[i]);
    y += sizes[i].cy;
  }
}

}  // namespace ost
