#include "platform/gdi/WindowDC.h"

#include <cairo.h>

#include <memory>

#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"

namespace ost {
namespace {

// Attaches `dc` to the window's front buffer, clipped to `clip`; what is drawn is presented when
// the drawing ends.
bool AttachToWindow(CDC& dc, HWND hwnd, const RECT& clip) {
  cairo_surface_t* buffer = GetWindowFrontBuffer(hwnd);
  if (!buffer) return false;
  const bool ok =
      dc.AttachSurface(buffer, POINT{}, &clip, [hwnd](const RECT& changed) { PresentWindowRect(hwnd, &changed); });
  cairo_surface_destroy(buffer);  // the context holds its own reference
  return ok;
}

// Takes the update region and sends the erase; answers the region's bounds.
RECT StartPaint(HWND hwnd, PAINTSTRUCT& paint) {
  paint = PAINTSTRUCT{};
  bool erase = false;
  TakeUpdateRegion(hwnd, paint.region, erase);
  paint.rcPaint = paint.region.IsEmpty() ? RECT{} : paint.region.Bounds();
  paint.fErase = erase;
  return paint.rcPaint;
}

}  // namespace

CDC* BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  const RECT clip = StartPaint(hwnd, *paint);
  auto dc = std::make_unique<CDC>();
  if (!AttachToWindow(*dc, hwnd, clip)) return nullptr;
  paint->hdc = dc.release();
  if (paint->fErase) SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
  return paint->hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return false;
  delete paint->hdc;  // ends the drawing: the changed rectangle is presented
  return true;
}

CDC* GetDC(HWND hwnd) {
  RECT client{};
  if (!GetClientRect(hwnd, &client)) return nullptr;
  auto dc = std::make_unique<CDC>();
  if (!AttachToWindow(*dc, hwnd, client)) return nullptr;
  return dc.release();
}

int ReleaseDC(HWND hwnd, CDC* dc) {
  if (!dc) return 0;
  delete dc;
  return 1;
}

CPaintDC::CPaintDC(HWND hwnd) {
  const RECT clip = StartPaint(hwnd, paint_);
  if (AttachToWindow(*this, hwnd, clip)) {
    paint_.hdc = this;
    if (paint_.fErase) SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(this), 0);
  }
}

CPaintDC::~CPaintDC() { FinishDrawing(); }

CClientDC::CClientDC(HWND hwnd) {
  RECT client{};
  if (GetClientRect(hwnd, &client)) AttachToWindow(*this, hwnd, client);
}

CClientDC::~CClientDC() { FinishDrawing(); }

}  // namespace ost
