// The skinned scroll bars: square-button, transparent and thin forms, horizontal and vertical.
// Range, position, paging and dragging are the framework scroll bar's and bar's; these lay the
// parts out without an inset, make skinned parts and paint the track and thumb from the skin
// (strip index 0 normal, 1 disabled, 2 while the thumb is dragged).
#pragma once

#include "ui/framework/Scroll.h"
#include "ui/skin/ArrowButtons.h"
#include "ui/skin/Skin.h"

namespace ost {

template <class F>
void ForEachSkinImage(const SSkBarSkin& s, F&& f) {
  ForEachSkinImage(s.Thumb, f);
  ForEachSkinImage(s.Track, f);
}

// The thumb of a track `length` pixels long for a bar's range, page and position: its length
// (page / range of the length, at least 8) and its offset; a negative offset means no thumb
// (a position below the minimum, no room, or no range to move over).
struct CGSkThumb {
  int64_t offset = -1;
  int64_t length = 0;
};
CGSkThumb CGSkComputeThumb(int64_t minimum, int64_t maximum, int64_t page, int64_t position, int64_t length);

// A skinned track: `Horizontal` measures along x with the width.
template <class BarBase, class ScrollBarKind, bool Horizontal>
class CGSkBarOf : public BarBase {
 public:
  using BarBase::BarBase;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override {
    BarBase::OnLButtonDown(flags, point);
    if (this->IsDragging()) this->Redraw();
  }
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override {
    BarBase::OnLButtonUp(flags, point);
    this->Redraw();
  }

 protected:
  void DrawBar(CDC* dc, const CGSkinState<SSkBarSkin>& skin, uint32_t state, int dragging);
};

#define CG_SK_BAR(Name, BarBase, ScrollBarKind, Horizontal)                                                     \
  class Name : public CGSkBarOf<BarBase, ScrollBarKind, Horizontal> {                                           \
    CG_CLASS(Name, BarBase)                                                                                     \
    CG_SKIN_RECORD(SSkBarSkin)                                                                                  \
                                                                                                                \
   public:                                                                                                      \
    using CGSkBarOf<BarBase, ScrollBarKind, Horizontal>::CGSkBarOf;                                             \
    void Draw(CDC* dc) override { DrawSkin(dc, GetEffectiveState(), IsDragging()); }                            \
    virtual void DrawSkin(CDC* dc, uint32_t state, int dragging) { DrawBar(dc, SkinState(), state, dragging); } \
  };

CG_SK_BAR(CGSkHBar, CGHBar, CGHScrollBar, true)
CG_SK_BAR(CGSkVBar, CGVBar, CGVScrollBar, false)
CG_SK_BAR(CGSkHThinBar, CGHBar, CGHScrollBar, true)
CG_SK_BAR(CGSkVThinBar, CGVBar, CGVScrollBar, false)

#undef CG_SK_BAR

// Places the first button, the second button and the bar along the axis without an inset:
// buttons `buttonLength` long and `thickness` thick at the ends, the bar between them (width 0
// when there is no room). A missing button leaves its room to the bar.
void CGSkLayoutScrollParts(CGPrimitive* first, CGPrimitive* second, CGPrimitive* bar, int64_t thickness,
                           int64_t buttonLength, int64_t length, bool horizontal);

class CGSkHScrollBar : public CGHScrollBar {
  CG_CLASS(CGSkHScrollBar, CGHScrollBar)
  CG_SKIN_STATE(SSkScrollBarSkin)
  // Hands Bar to CGSkHBar and the buttons to the left and right arrows.
  static void SetSkin(const SSkScrollBarSkin& record);

 public:
  using CGHScrollBar::CGHScrollBar;
  int CreateParts(int frameStyle) override;
  void Layout() override;
};

class CGSkVScrollBar : public CGVScrollBar {
  CG_CLASS(CGSkVScrollBar, CGVScrollBar)
  CG_SKIN_STATE(SSkScrollBarSkin)
  static void SetSkin(const SSkScrollBarSkin& record);

 public:
  using CGVScrollBar::CGVScrollBar;
  int CreateParts(int frameStyle) override;
  void Layout() override;
};

class CGSkHThinScrollBar : public CGHScrollBar {
  CG_CLASS(CGSkHThinScrollBar, CGHScrollBar)
  CG_SKIN_STATE(SSkScrollBarSkin)
  static void SetSkin(const SSkScrollBarSkin& record);

 public:
  using CGHScrollBar::CGHScrollBar;
  int CreateParts(int frameStyle) override;
  // Buttons twice as long as the bar is thick.
  void Layout() override;
};

class CGSkVThinScrollBar : public CGVScrollBar {
  CG_CLASS(CGSkVThinScrollBar, CGVScrollBar)
  CG_SKIN_STATE(SSkScrollBarSkin)
  static void SetSkin(const SSkScrollBarSkin& record);

 public:
  using CGVScrollBar::CGVScrollBar;
  int CreateParts(int frameStyle) override;
  void Layout() override;
};

// Takes its holder's background for itself and its buttons, which paint no background of
// their own; it draws with the skins of the square scroll bar of its axis.
class CGSkTransparentHScrollBar : public CGSkHScrollBar {
  CG_CLASS(CGSkTransparentHScrollBar, CGSkHScrollBar)

 public:
  using CGSkHScrollBar::CGSkHScrollBar;
  int CreateParts(int frameStyle) override;
  void Draw(CDC* dc) override;
};

class CGSkTransparentVScrollBar : public CGSkVScrollBar {
  CG_CLASS(CGSkTransparentVScrollBar, CGSkVScrollBar)

 public:
  using CGSkVScrollBar::CGSkVScrollBar;
  int CreateParts(int frameStyle) override;
  void Draw(CDC* dc) override;
};

}  // namespace ost
