// The painting operations of visual elements and containers.
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Group.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/Root.h"

namespace ost {

void CGPrimitive::PaintToBackBuffer() {
  if (CDC* back = CGGetBackDC(this)) Paint(back);
}

void CGPrimitive::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  Draw(dc);
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->Paint(dc);
  }
  if (focusMark_) {
    // The mark lies around the element: clipped to what the parent shows of it.
    RECT around = visible;
    if (const CGPrimitive* parent = ParentElement()) parent->GetVisibleRect(&around);
    CGSetClipRect(dc, around);
    DrawFocusMark(dc);
  }
}

void CGPrimitive::DrawFocusMark(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  InflateRect(&r, 2, 2);
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  CGDrawFocusDots(dc, r);
}

void CGPrimitive::FillBackground(CDC* dc) {
  if (!dc || Rect().IsRectEmpty()) return;
  RECT r;
  GetRectInRoot(&r);
  CBrush brush(GetBackColor());
  dc->FillRect(r, &brush);
}

void CGPrimitive::CopyToWindow() {
  CDC* window = CGGetWindowDC(this);
  CDC* back = CGGetBackDC(this);
  if (!window || !back) return;
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(window, visible);
  CGSetClipRect(back, visible);
  BlitFromBackBuffer(window, back);
}

void CGPrimitive::BlitFromBackBuffer(CDC* dest, CDC* source) {
  if (!dest || !source || Rect().IsRectEmpty()) return;
  RECT r;
  GetRectInRoot(&r);
  dest->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, source, r.left, r.top, SRCCOPY);
}

void CGPrimitive::ClipToVisible(CDC* dc) {
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
}

void CGPrimitive::Redraw() {
  CGRoot* root = CGGetRoot(this);
  CDC* back = root ? root->GetBackDC() : nullptr;
  if (!CGDrawingEnabled() || !back) return;
  Paint(back);
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(back, visible);
  if (CDC* window = root->GetWindowDC()) {
    CGSetClipRect(window, visible);
    BlitFromBackBuffer(window, back);
    return;
  }
  if (CDC* client = root->GetClientDC()) {
    CGSetClipRect(client, visible);
    BlitFromBackBuffer(client, back);
    root->ReleaseClientDC(client);
  }
}

void CGPrimitive::ClipToRoot(CDC* dc) {
  if (CGRoot* root = CGGetRoot(this)) root->ClipToVisible(dc);
}

void CGPrimitive::EraseDragImage(CDC* dc) {
  CDC* back = CGGetBackDC(this);
  if (!dc || !back) return;
  const RECT r = ClipToRECT(CGGetDragRect());
  if (IsRectEmpty(r)) return;
  dc->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, back, r.left, r.top, SRCCOPY);
}

void CGPrimitive::ClipToVisiblePrint(CDC* dc) {
  RECT visible;
  GetVisiblePrintRect(&visible);
  CGSetClipRect(dc, visible);
}

void CGPrimitive::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  PrintDraw(dc, info);
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->PrintPaint(dc, info);
  }
}

void CGGroup::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  COLORREF light, dark;
  CGGetHighlightShadowColors(backColor_, &light, &dark);
  const int width = static_cast<int>(frameStyle_ & 0xFFFF);
  if (!(frameStyle_ & CG_FRAME_GROOVE)) {
    if (filled_) {
      CGFillRect3D(dc, r, width, GetBackColor(), dark, light);
    } else {
      CGDraw3DFrame(dc, r, width, dark, light);
    }
    return;
  }
  // A groove: half the width sunken, then half raised inside it.
  const int half = width / 2;
  if (filled_) {
    CGFillRect3D(dc, r, half, GetBackColor(), dark, light);
  } else {
    CGDraw3DFrame(dc, r, half, dark, light);
  }
  const RECT inner{r.left + half, r.top + half, r.right - half, r.bottom - half};
  CGDraw3DFrame(dc, inner, half, light, dark);
}

}  // namespace ost
