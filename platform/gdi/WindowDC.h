// Device contexts over a window's front buffer: the paint context of WM_PAINT (BeginPaint and
// EndPaint) and the plain window context (GetDC and ReleaseDC), with the MFC-shaped classes
// CPaintDC and CClientDC that wrap them.
//
// A paint context takes the window's update region (emptying it, so no further WM_PAINT is made
// for what it covers) and clips drawing to that region's bounding rectangle; a window context
// clips to the client rectangle. Either one hands the rectangle it changed to the presenter when
// the drawing ends (EndPaint, ReleaseDC or the wrapper's destructor), at once and on the drawing
// thread, so what a busy thread draws is shown without a message loop. A context is used on the
// window's own thread, like the window's buffer.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/window/RectRegion.h"
#include "platform/window/WindowMessages.h"

namespace ost {

struct PAINTSTRUCT {
  CDC* hdc = nullptr;
  bool fErase = false;  // the background was to be erased (WM_ERASEBKGND was sent with the context)
  RECT rcPaint{};       // the bounding rectangle of the region being painted, client coordinates
  RectRegion region;    // the region itself
};

// Starts painting the window: takes its update region, sends WM_ERASEBKGND (wParam: the context)
// when an erase was asked for, and answers a context over the front buffer clipped to the
// region's bounds. Null for a stale handle or a window without area (the region is still taken).
CDC* BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
// Ends painting: shows what was drawn and frees the context.
bool EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A context over the window's whole client area; null for a stale handle or a window without
// area. Free it with ReleaseDC, which shows what was drawn.
CDC* GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, CDC* dc);

// The paint context of a WM_PAINT handler: BeginPaint in the constructor, EndPaint in the
// destructor. IsValid() is false when the window had nothing to paint into.
class CPaintDC final : public CDC {
 public:
  explicit CPaintDC(HWND hwnd);
  ~CPaintDC() override;
  const PAINTSTRUCT& Paint() const { return paint_; }

 private:
  PAINTSTRUCT paint_;
};

// A context over the client area for drawing outside WM_PAINT; shows its drawing when destroyed.
class CClientDC final : public CDC {
 public:
  explicit CClientDC(HWND hwnd);
  ~CClientDC() override;
};

}  // namespace ost
