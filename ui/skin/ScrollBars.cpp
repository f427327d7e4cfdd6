/*
 * Builds, lays out and paints the skinned scroll bars. A bar's CreateParts makes two buttons and a
 * track as its children, Layout puts the buttons at the ends and leaves the rest to the track, and
 * the track's DrawBar reads range, page and position from its parent bar to compute and paint the
 * thumb. Skins belong to classes, not to single bars: SetSkin splits its record among the part
 * classes. The transparent bars use other buttons and take their background from the holder at
 * each draw.
 */
#include "ui/skin/ScrollBars.h"

#include <cmath>
#include <limits>

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

// Floor for the thumb: a page of 1 in a range of 1000 on a 200 pixel track would truncate to
// length 0, and this makes it 8.
constexpr int64_t kMinimumThumb = 8;
constexpr int kRepeatMs = 50;

// Truncated toward zero and saturated; 0 for what is not a number.
int64_t Truncate(double v) {
  if (std::isnan(v)) return 0;
  // Both limits lie just inside the int64_t range (about 9.223e18), because casting a double from
  // outside that range is undefined.
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

void DrawSkinFrame(CDC* dc, const RECT& r, const SSkinFrame& f, const CGSkinImageBitmaps& b, int index) {
  // A skin without a frame size, or an empty target, paints nothing.
  if (f.FrameWidth <= 0 || f.FrameHeight <= 0 || RectWidth(r) <= 0 || RectHeight(r) <= 0) return;
  CGDrawNinePatch(dc, r, b.Image(), b.Mask(), f.FrameWidth, f.FrameHeight, f.EdgeLeft, f.EdgeTop, f.EdgeRight,
                  f.EdgeBottom, index);
}

// Makes the two buttons and the bar in order, reporting a part that could not be made.
template <class First, class Second, class Bar>
int MakeParts(CGScrollBar* bar, int frameStyle) {
  // All three parts are attempted even when an earlier one fails; the result is 1 only if all of
  // them exist. The repeat time goes to the buttons, not to the track.
  CGPrimitive* a = CGNew<First>(bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, kRepeatMs);
  CGCheckAlloc(a, u" (scroll bar button)");
  CGPrimitive* b = CGNew<Second>(bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, kRepeatMs);
  CGCheckAlloc(b, u" (scroll bar button)");
  CGPrimitive* track = CGNew<Bar>(bar, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle);
  CGCheckAlloc(track, u" (scroll bar track)");
  return a && b && track ? 1 : 0;
}

// The transparent bars' fill: the holder's background on the bar and its two buttons.
template <class FirstButton, class SecondButton>
void TakeHolderBackground(CGScrollBar* bar, CDC* dc) {
  // Read at each draw, so a changed holder colour is picked up the next time the bar is painted.
  // Without such a parent the bar fills with the colour it already has.
  if (const auto* holder = CGCast<CGPrimitive>(bar->GetParent())) {
    const COLORREF back = holder->GetBackColor();
    bar->SetBackColor(back);
    for (CGCore* c = bar->GetFirstChild(); c; c = c->GetNextSibling()) {
      // The button classes must be the pair that the bar's CreateParts makes, or its buttons keep
      // their old colour. The track is passed over.
      if (CGIsKindOf(c, &FirstButton::kClassDesc) || CGIsKindOf(c, &SecondButton::kClassDesc))
        static_cast<CGPrimitive*>(c)->SetBackColor(back);
    }
  }
  RECT r;
  bar->GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, bar->GetBackColor(), 0, 0);
}

}  // namespace

CGSkThumb CGSkComputeThumb(int64_t minimum, int64_t maximum, int64_t page, int64_t position, int64_t length) {
  CGSkThumb thumb;
  if (position < minimum) return thumb;
  // Both divisors are tested before they divide: without a range or without room to move over
  // there is no thumb.
  const double range = static_cast<double>(maximum) - static_cast<double>(minimum);
  const double span = range - static_cast<double>(page);
  if (range <= 0 || span <= 0) return thumb;
  // With minimum 0, maximum 100, page 20 and length 200 the thumb is 20 / 100 * 200 = 40 long.
  // Position 40 then gives the offset 40 / 80 * 160 = 80, and position 80, the last full page,
  // gives 160, where the thumb touches the end.
  thumb.length = std::max(kMinimumThumb, Truncate(static_cast<double>(page) / range * static_cast<double>(length)));
  int64_t offset = Truncate((static_cast<double>(position) - static_cast<double>(minimum)) / span *
                            static_cast<double>(length - thumb.length));
  // A position past maximum - page is held at the end of the track. On a track shorter than the
  // thumb the cap itself is negative (length 5 gives 5 - 8 = -3), which the next line turns into
  // "no thumb".
  if (offset > length - thumb.length) offset = length - thumb.length;
  thumb.offset = offset < 0 ? -1 : offset;
  return thumb;
}

template <class BarBase, class ScrollBarKind, bool Horizontal>
void CGSkBarOf<BarBase, ScrollBarKind, Horizontal>::DrawBar(CDC* dc, const CGSkinState<SSkBarSkin>& skin,
                                                            uint32_t state, int dragging) {
  const auto* bar = CGCast<CGScrollBar>(this->GetParent());
  // Range and position come from the parent, so a track under any other kind of parent paints
  // nothing at all, not even its background.
  if (!bar || !CGIsKindOf(bar, &ScrollBarKind::kClassDesc)) return;
  // Disabled wins over dragging.
  const int index = !(state & CG_STATE_ENABLED) ? 1 : dragging ? 2 : 0;
  RECT r;
  this->GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, CGPrimitive::GetBackColor(), 0, 0);
  const SSkBarSkin& s = skin.Get();
  DrawSkinFrame(dc, r, s.Track, skin.Images(1), index);
  const int64_t length = Horizontal ? this->GetWidth() : this->GetHeight();
  const CGSkThumb thumb =
      CGSkComputeThumb(bar->GetMinimum(), bar->GetMaximum(), bar->GetPage(), bar->GetPosition(), length);
  // Handed over before the early return, so the base bar also learns when there is no thumb.
  this->SetThumb(thumb.offset, thumb.length);
  if (thumb.offset < 0) return;
  RECT t = r;
  if (Horizontal) {
    t.left = static_cast<int32_t>(r.left + thumb.offset);
    t.right = static_cast<int32_t>(t.left + thumb.length);
  } else {
    t.top = static_cast<int32_t>(r.top + thumb.offset);
    t.bottom = static_cast<int32_t>(t.top + thumb.length);
  }
  DrawSkinFrame(dc, t, s.Thumb, skin.Images(0), index);
}

// DrawBar is defined in this source file but called from classes in the header, so the
// instantiations it needs are spelled out here. The thin tracks use the same two; a new
// combination of arguments needs its own line.
template class CGSkBarOf<CGHBar, CGHScrollBar, true>;
template class CGSkBarOf<CGVBar, CGVScrollBar, false>;

void CGSkLayoutScrollParts(CGPrimitive* first, CGPrimitive* second, CGPrimitive* bar, int64_t t, int64_t buttonLength,
                           int64_t length, bool horizontal) {
  auto place = [horizontal](CGPrimitive* e, int64_t along, int64_t alongSize, int64_t thickness) {
    if (horizontal) {
      e->SetPosSize(along, 0, alongSize, thickness);
    } else {
      e->SetPosSize(0, along, thickness, alongSize);
    }
  };
  // For length 100 and buttons of 16 the bar starts at 16 and is 84 - 16 = 68 long. With length 20
  // the second button starts at 4 and overlaps the first, and the bar's size is held at 0 instead
  // of -12.
  int64_t start = 0, end = length;
  if (first) {
    place(first, 0, buttonLength, t);
    start = buttonLength;
  }
  if (second) {
    place(second, length - buttonLength, buttonLength, t);
    end = length - buttonLength;
  }
  if (bar) place(bar, start, end - start < 0 ? 0 : end - start, t);
}

// ---- The scroll bars

void CGSkHScrollBar::SetSkin(const SSkScrollBarSkin& record) {
  // The whole record is kept for this class, then its pieces go to the part classes, which paint
  // from their own state. Storing the record alone would leave the parts with their former look.
  SkinState().Set(record);
  CGSkHBar::SetSkin(record.Bar);
  CGSkScrollLeftButton::SetSkin(record.FirstButton);
  CGSkScrollRightButton::SetSkin(record.SecondButton);
}

void CGSkVScrollBar::SetSkin(const SSkScrollBarSkin& record) {
  SkinState().Set(record);
  CGSkVBar::SetSkin(record.Bar);
  CGSkScrollUpButton::SetSkin(record.FirstButton);
  CGSkScrollDownButton::SetSkin(record.SecondButton);
}

void CGSkHThinScrollBar::SetSkin(const SSkScrollBarSkin& record) {
  SkinState().Set(record);
  CGSkHThinBar::SetSkin(record.Bar);
  CGSkThinScrollLeftButton::SetSkin(record.FirstButton);
  CGSkThinScrollRightButton::SetSkin(record.SecondButton);
}

void CGSkVThinScrollBar::SetSkin(const SSkScrollBarSkin& record) {
  SkinState().Set(record);
  CGSkVThinBar::SetSkin(record.Bar);
  CGSkThinScrollUpButton::SetSkin(record.FirstButton);
  CGSkThinScrollDownButton::SetSkin(record.SecondButton);
}

int CGSkHScrollBar::CreateParts(int frameStyle) {
  return MakeParts<CGSkScrollLeftButton, CGSkScrollRightButton, CGSkHBar>(this, frameStyle);
}
int CGSkVScrollBar::CreateParts(int frameStyle) {
  return MakeParts<CGSkScrollUpButton, CGSkScrollDownButton, CGSkVBar>(this, frameStyle);
}
int CGSkHThinScrollBar::CreateParts(int frameStyle) {
  return MakeParts<CGSkThinScrollLeftButton, CGSkThinScrollRightButton, CGSkHThinBar>(this, frameStyle);
}
int CGSkVThinScrollBar::CreateParts(int frameStyle) {
  return MakeParts<CGSkThinScrollUpButton, CGSkThinScrollDownButton, CGSkVThinBar>(this, frameStyle);
}
// Only the buttons differ from the square form; the track is the same class and so shares its
// skin.
int CGSkTransparentHScrollBar::CreateParts(int frameStyle) {
  return MakeParts<CGSkScrollLeftButtonEx, CGSkScrollRightButtonEx, CGSkHBar>(this, frameStyle);
}
int CGSkTransparentVScrollBar::CreateParts(int frameStyle) {
  return MakeParts<CGSkTransparentScrollUpBtn, CGSkTransparentScrollDownBtn, CGSkVBar>(this, frameStyle);
}

void CGSkHScrollBar::Layout() {
  CGSkLayoutScrollParts(GetFirstButton(), GetSecondButton(), GetTrack(), GetHeight(), GetHeight(), GetWidth(), true);
}
void CGSkVScrollBar::Layout() {
  CGSkLayoutScrollParts(GetFirstButton(), GetSecondButton(), GetTrack(), GetWidth(), GetWidth(), GetHeight(), false);
}
void CGSkHThinScrollBar::Layout() {
  CGSkLayoutScrollParts(GetFirstButton(), GetSecondButton(), GetTrack(), GetHeight(), 2 * GetHeight(), GetWidth(),
                        true);
}
void CGSkVThinScrollBar::Layout() {
  CGSkLayoutScrollParts(GetFirstButton(), GetSecondButton(), GetTrack(), GetWidth(), 2 * GetWidth(), GetHeight(),
                        false);
}

void CGSkTransparentHScrollBar::Draw(CDC* dc) {
  TakeHolderBackground<CGSkScrollLeftButtonEx, CGSkScrollRightButtonEx>(this, dc);
}
void CGSkTransparentVScrollBar::Draw(CDC* dc) {
  TakeHolderBackground<CGSkTransparentScrollUpBtn, CGSkTransparentScrollDownBtn>(this, dc);
}

}  // namespace ost
