// Spreaders: thin handles dragged with the mouse to move one vertical edge of the panel they sit
// in (their parent element), within a smallest and a largest width. While the button is held a
// 3-pixel XOR band on the window shows the panel's prospective rectangle (drawn a second time
// at the same place, it is gone bit for bit); on release the panel gets its new rectangle, the
// panel's parent is laid out and repainted, and the spreader fires the clicked event.
//
// A spreader is active only while its smallest width is below its largest; an inactive one is
// silver, shows no resize cursor, draws no band and resizes nothing. When the smallest width
// exceeds the largest, the smallest wins.
#pragma once

#include <cstdint>

#include "ui/framework/Primitive.h"

namespace ost {

// The faces' fills.
inline constexpr COLORREF CG_SPREADER_ACTIVE = 0x02B4E0E0;
inline constexpr COLORREF CG_SPREADER_PRESSED = 0x02B4B4E0;

class CGSpreader : public CGPrimitive {
  CG_CLASS(CGSpreader, CGPrimitive)

 public:
  CGSpreader(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int bevelWidth, int minWidth,
             int maxWidth);

  // Always the normal face; the pressed one shows only while a drag runs.
  void Draw(CDC* dc) override { DrawNormal(dc); }
  void SetRange(int minimum, int maximum) override;
  using CGPrimitive::SetRange;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  // Fires the clicked event (after every resize).
  void OnAction() override { FireEvent(CG_EVENT_CLICKED); }

  virtual void DrawNormal(CDC* dc);
  virtual void DrawPressed(CDC* dc);
  // The panel's prospective rectangle in root coordinates for a drag from `press` to
  // `current` (points in the spreader's parent coordinates); nothing here.
  virtual void TrackRect(const CGPoint64& press, const CGPoint64& current, RECT* out) const {}
  virtual void GetWidthLimits(int* minimum, int* maximum) const;

  bool IsActive() const { return minWidth_ < maxWidth_; }

 protected:
  // The panel's rectangle in root coordinates (empty without an element parent).
  RECT PanelRectInRoot() const;

 private:
  // The band along the inside of TrackRect (press point, point), XOR-ed onto the context.
  void DrawTrackFrame(CDC* dc, const CGPoint64& point) const;

  int minWidth_;
  int maxWidth_;
  int bevelWidth_;
  CGPoint64 pressPoint_;
  CGPoint64 lastPoint_;
};

// Moves the panel's left edge.
class CGLeftSpreader : public CGSpreader {
  CG_CLASS(CGLeftSpreader, CGSpreader)

 public:
  using CGSpreader::CGSpreader;
  void TrackRect(const CGPoint64& press, const CGPoint64& current, RECT* out) const override;
};

// Moves the panel's right edge.
class CGRightSpreader : public CGSpreader {
  CG_CLASS(CGRightSpreader, CGSpreader)

 public:
  using CGSpreader::CGSpreader;
  void TrackRect(const CGPoint64& press, const CGPoint64& current, RECT* out) const override;
};

}  // namespace ost
