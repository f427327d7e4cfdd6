/*
 * Builds a pixel scroll bar's two arrows and thumb, and picks which of two installed skins they
 * draw with. The skin records are function-local statics, one pair per part class, shared by all
 * bars in the process, while a single bar and its parts carry only a flag. The bar passes that
 * flag down when parts are created or the flag changes, and the draw methods use it to pick a
 * record at paint time. Installing or resetting skins asks for no repaint here.
 */
#include "graph/engine/NgHScrollBar.h"

#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

constexpr int kRepeatMs = 50;

// Looks at direct children only and returns null when none matches. The time bar's parts derive
// from the classes searched for here, so PassSkinSet reaches them by the same cast.
template <class Part>
Part* FirstPart(CGCore* bar) {
  for (CGCore* c = bar->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (Part* part = CGCast<Part>(c)) return part;
  }
  return nullptr;
}

}  // namespace

// ---- Parts

CGNgSkinPair<SNgBarSkin>& CGNgHBar::Skins() {
  // CGNgHTBar declares no Skins of its own, so time bars draw from this same pair.
  static CGNgSkinPair<SNgBarSkin> skins;
  return skins;
}
CGNgSkinPair<SNgArrowButtonSkin>& CGNgScrollRightButton::Skins() {
  static CGNgSkinPair<SNgArrowButtonSkin> skins;
  return skins;
}
CGNgSkinPair<SNgArrowButtonSkin>& CGNgScrollLeftButton::Skins() {
  static CGNgSkinPair<SNgArrowButtonSkin> skins;
  return skins;
}

void CGNgHBar::DrawSkin(CDC* dc, uint32_t state, int dragging) {
  if (!CGCast<CGHScrollBar>(GetParent())) return;
  DrawBar(dc, Skin(), state, dragging);
}

void CGNgScrollRightButton::DrawNormal(CDC* dc) {
  // The normal face follows the effective state; the pressed face passes a fixed active state
  // instead.
  CGSkDrawArrowFace(dc, this, Skins().Pick(skinSet_), GetEffectiveState(), false, true);
}
void CGNgScrollRightButton::DrawPressed(CDC* dc) {
  CGSkDrawArrowFace(dc, this, Skins().Pick(skinSet_), CG_STATE_ACTIVE, true, true);
}
void CGNgScrollLeftButton::DrawNormal(CDC* dc) {
  CGSkDrawArrowFace(dc, this, Skins().Pick(skinSet_), GetEffectiveState(), false, true);
}
void CGNgScrollLeftButton::DrawPressed(CDC* dc) {
  CGSkDrawArrowFace(dc, this, Skins().Pick(skinSet_), CG_STATE_ACTIVE, true, true);
}

// ---- The bar

CGNgHScrollBar::CGNgHScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               int64_t lineStep)
    : CGSkHScrollBar(parent, id, state, x, y, width, height, lineStep) {}

int CGNgHScrollBar::CreateParts(int frameStyle) {
  CGPrimitive* right = CGNew<CGNgScrollRightButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, kRepeatMs);
  CGCheckAlloc(right, u" (scroll bar button)");
  CGPrimitive* left = CGNew<CGNgScrollLeftButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, kRepeatMs);
  CGCheckAlloc(left, u" (scroll bar button)");
  CGPrimitive* thumb = CGNew<CGNgHBar>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle);
  CGCheckAlloc(thumb, u" (scroll bar track)");
  // Comes last because a flag set before the parts existed found no child to receive it.
  PassSkinSet();
  return right && left && thumb ? 1 : 0;
}

void CGNgHScrollBar::PassSkinSet() {
  if (auto* p = FirstPart<CGNgScrollRightButton>(this)) p->SetSkinSet(skinSet_);
  if (auto* p = FirstPart<CGNgScrollLeftButton>(this)) p->SetSkinSet(skinSet_);
  if (auto* p = FirstPart<CGNgHBar>(this)) p->SetSkinSet(skinSet_);
}

void CGNgHScrollBar::SetSkinSet(bool first) {
  skinSet_ = first;
  PassSkinSet();
}

void CGNgHScrollBar::SetSkins(const SNgScrollBarSkin& first, const SNgScrollBarSkin& second) {
  CGNgHBar::Skins().first.Set(first.Bar);
  CGNgHBar::Skins().second.Set(second.Bar);
  // FirstButton is the left arrow and SecondButton the right one, the reverse of the creation
  // order in CreateParts.
  CGNgScrollLeftButton::Skins().first.Set(first.FirstButton);
  CGNgScrollLeftButton::Skins().second.Set(second.FirstButton);
  CGNgScrollRightButton::Skins().first.Set(first.SecondButton);
  CGNgScrollRightButton::Skins().second.Set(second.SecondButton);
}

void CGNgHScrollBar::ResetSkins() {
  CGNgHBar::Skins().Reset();
  CGNgScrollLeftButton::Skins().Reset();
  CGNgScrollRightButton::Skins().Reset();
}

}  // namespace ost
