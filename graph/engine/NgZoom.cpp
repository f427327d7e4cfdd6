/*
 * Turns button clicks and wheel notches into a new range for the value axis that is its parent,
 * and draws itself as a balloon beside the value. Both inputs meet in Step, which picks the
 * neighbouring level, has ApplyLevel compute and set the axis range, and stores the level only if
 * that worked. Draw runs Layout first, so size and position follow the current text, font and
 * skin.
 */
#include "graph/engine/NgZoom.h"

#include <algorithm>

#include "graph/engine/NgWaveformIF.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgZoomLevels.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Button.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Label.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Shared by all zoom controls; each picks one by its own flag. Build hands image ids and sizes to
// the buttons by value, so a later SetSkins affects what Layout reads but not the images given to
// buttons already made.
SNgZoomSkin g_skins[2];

void OnStepIn(CGPrimitive* element, int, void*) {
  if (CGNgZoom* zoom = CGCast<CGNgZoom>(element->GetParent())) zoom->Step(true, false);
}

void OnStepOut(CGPrimitive* element, int, void*) {
  if (CGNgZoom* zoom = CGCast<CGNgZoom>(element->GetParent())) zoom->Step(false, false);
}

}  // namespace

CGNgZoom::CGNgZoom(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF outline)
    : CGPrimitive(parent, id, state, x, y, width, height), outline_(outline) {
  // label_ is still null here, so this fills only text_, which Build later gives to the label.
  RebuildText();
}

void CGNgZoom::SetSkins(const SNgZoomSkin& first, const SNgZoomSkin& second) {
  g_skins[0] = first;
  g_skins[1] = second;
}

void CGNgZoom::ResetSkins() { g_skins[0] = g_skins[1] = SNgZoomSkin{}; }

const SNgZoomSkin& CGNgZoom::Skin() const { return g_skins[firstSkin_ ? 0 : 1]; }

CGNgYAxis* CGNgZoom::Axis() const { return CGCast<CGNgYAxis>(GetParent()); }

void CGNgZoom::Build() {
  const SNgZoomSkin& s = Skin();
  inButton_ =
      CGNew<CGIconButton>(this, 0, CG_STATE_ACTIVE, 2, 3, static_cast<int>(s.inWidth) - 1, static_cast<int>(s.inHeight),
                          0, static_cast<int>(s.inImage), static_cast<int>(s.inSecondImage), 0);
  if (CGCheckAlloc(inButton_, u" (zoom)")) inButton_->AddEventHandler(CG_EVENT_CLICKED, &OnStepIn);
  outButton_ = CGNew<CGIconButton>(this, 0, CG_STATE_ACTIVE, 2, 28, static_cast<int>(s.outWidth) - 1,
                                   static_cast<int>(s.outHeight), 0, static_cast<int>(s.outImage),
                                   static_cast<int>(s.outSecondImage), 0);
  if (CGCheckAlloc(outButton_, u" (zoom)")) outButton_->AddEventHandler(CG_EVENT_CLICKED, &OnStepOut);
  label_ = CGNew<CGVLabel>(this, 0, CG_STATE_ACTIVE, -((CGGetBaseFontSize() - 1) / 2), 12, 30, 40, 1,
                           static_cast<COLORREF>(RGB(255, 255, 255)), 3, static_cast<COLORREF>(RGB(0, 0, 0)), 11, 0,
                           900, text_.c_str());
  CGCheckAlloc(label_, u" (zoom)");
}

void CGNgZoom::RebuildText() {
  text_ = NgZoomLevelText(level_);
  if (label_) label_->SetText(text_);
}

void CGNgZoom::SetLevel(int level) {
  level_ = level;
  RebuildText();
}

void CGNgZoom::SetLevelAndBase(int level) {
  // With level equal to base the factor ratio is 1, so this level stands for the reference span
  // itself. The axis range is not touched here.
  base_ = level_ = level;
  RebuildText();
}

void CGNgZoom::PlaceAt(const CGPoint64& point, int64_t axisWidth) {
  CGPoint64 origin;
  if (const CGPrimitive* parent = CGCast<CGPrimitive>(GetParent())) origin = CGPoint64(0, parent->Rect().top);
  // With axis width 60, a control of 30 x 90, a parent top of 20 and y 100, the control goes to
  // (30, 36).
  MoveTo(axisWidth - GetWidth(), point.y - GetHeight() / 2 - origin.y + 1);
}

bool CGNgZoom::ApplyLevel(int level) {
  CGNgYAxis* axis = Axis();
  if (!axis) return false;
  double lower = 0, upper = 0;
  if (!NgZoomRange(level, base_, centre_, axis->GetBottom(), axis->GetTop(), axis->GetScaleKind() == kNgScaleLog,
                   axis->GetReferenceSpan(), lower, upper)) {
    return false;
  }
  axis->SetRange(lower, upper);
  return true;
}

bool CGNgZoom::Step(bool in, bool fromWheel) {
  const int next = in ? NgZoomStepIn(level_) : NgZoomStepOut(level_);
  // The range is set before the level is stored, so a refusal leaves level, text and axis as they
  // were. At the end of the table next equals level_; the level is applied again and the step
  // still counts as done.
  if (!ApplyLevel(next)) return false;
  SetLevel(next);
  if (fromWheel) {
    if (CGNgYAxis* axis = Axis()) axis->FireEvent(CG_EVENT_CLICKED);
  } else if (CGPrimitive* area = CGCast<CGPrimitive>(CGFindAncestor(this, &CGNgWaveformIF::kClassDesc))) {
    area->LayoutAll();
    area->Redraw();
  }
  return true;
}

int CGNgZoom::SetFontSize(int size) {
  if (label_) label_->SetFontSize(size);
  return 1;
}

void CGNgZoom::Layout() {
  CGFont* font = CGGetFont(CGGetBaseFontSize() - 1, 0, 0);
  int64_t t = 0;
  if (CDC* dc = CGGetWindowDC(this)) {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    t = dc->GetTextExtent(text_).cx;
  } else {
    t = CGTextByteLength((CGGetBaseFontSize() - 1) / 2, text_) + 2;
  }
  const bool large = !CGFontSizeType::IsNormal();
  const SNgZoomSkin& s = Skin();
  const int64_t h = (large ? 12 : 0) + static_cast<int64_t>(s.inHeight) + static_cast<int64_t>(s.outHeight) + t + 12;
  const CGRect64 old = Rect();
  int64_t axisWidth = GetWidth();
  if (const CGPrimitive* axis = CGCast<CGPrimitive>(GetParent())) axisWidth = axis->GetWidth();
  // The old middle is kept while the height changes: top 100 and height 60 give a middle of 130,
  // so an h of 82 starts at 89. A second run with the same h gives 89 again, which matters because
  // Draw calls this on each paint.
  MoveTo(axisWidth - GetWidth(), old.top + old.Height() / 2 - h / 2);
  SetHeight(h);
  if (label_) {
    const int64_t lh = large ? 80 : 40;
    label_->SetPosSize(-((CGGetBaseFontSize() - 1) / 2), (h - lh) / 2, large ? 60 : 30, lh);
  }
  // The last 6 taken off is the width of the balloon's point in Draw, so the buttons are centred
  // in the body: at normal font size a control 36 wide and a button of 20 give x 5. The out
  // button's width places both.
  const int64_t x = (GetWidth() - (large ? 6 : 0) - static_cast<int64_t>(s.outWidth) - 6) / 2;
  if (outButton_) outButton_->MoveTo(x, h - 13);
  if (inButton_) inButton_->MoveTo(x, 3);
}

void CGNgZoom::Draw(CDC* dc) {
  if (!dc) return;
  Layout();
  RECT r;
  GetRectInRoot(&r);
  const int L = r.left, T = r.top, R = r.right, B = r.bottom, Y = T + (B - T) / 2;
  // The tip is at (R, Y), halfway down and 6 pixels right of the body. PlaceAt centres the control
  // on the clicked point, so the tip meets the value.
  const POINT points[11] = {{L, T + 3}, {L, B - 6},     {L + 3, B - 3}, {R - 9, B - 3}, {R - 6, B - 6}, {R - 6, Y + 3},
                            {R, Y},     {R - 6, Y - 3}, {R - 6, T + 3}, {R - 9, T},     {L + 3, T}};
  CGDrawPolygon(dc, 11, points, 1, 1, outline_, static_cast<COLORREF>(RGB(255, 255, 255)));
}

void CGNgZoom::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  CGSetWheelTarget(this, this);
  CGPrimitive::OnLButtonDown(flags, point);
}

void CGNgZoom::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // The base handler may lead to this control being destroyed; the guard lets the event fire only
  // if it is still there.
  CGElementGuard guard(this);
  CGPrimitive::OnLButtonUp(flags, point);
  if (guard.Alive()) FireEvent(CG_EVENT_CLICKED);
}

int CGNgZoom::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  if (HasEffectiveState(CG_STATE_ACTIVE)) Step(delta > 0, true);
  return 1;
}

}  // namespace ost
