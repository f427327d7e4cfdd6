// Plain drawing elements: CGRectangle (a frame with an optional fill) and CGLine (a straight
// line with optional filled arrowheads), and CVector2, the small vector of the arrowhead
// geometry.
//
// Both elements are clipped to their parent's visible area, not to their own rectangle (a wide
// frame or an arrowhead may reach outside it): their visible rectangles are the parent's, and
// empty under a parent that is not an element, so nothing is painted there.
//
// A line keeps its two points in the parent's coordinates; its layout rectangle is the
// normalised rectangle the points span, and it is hit only within half its width of the line.
#pragma once

#include <cstdint>

#include "ui/framework/Primitive.h"

namespace ost {

// Arrowhead bits of CGLine.
inline constexpr int CG_ARROW_AT_START = 1;
inline constexpr int CG_ARROW_AT_END = 2;

class CGRectangle : public CGPrimitive {
  CG_CLASS(CGRectangle, CGPrimitive)

 public:
  // The print frame width starts as the screen one.
  CGRectangle(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth, int filled,
              COLORREF frameColor, COLORREF fillColor);

  void Draw(CDC* dc) override;
  void GetVisibleRect(RECT* out) const override;
  // The setters answer 1 when the value changed, 0 when it was already set; none redraws.
  int SetFilled(int filled) override;
  void GetVisiblePrintRect(RECT* out) const override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  virtual int GetFilled() const { return filled_; }
  virtual int SetFrameColor(COLORREF color);
  virtual int SetFillColor(COLORREF color);
  virtual int SetFrameWidth(int width);
  // Stores the width and answers 1.
  virtual int SetPrintFrameWidth(int width);

  COLORREF GetFrameColor() const { return frameColor_; }
  COLORREF GetFillColor() const { return fillColor_; }
  int GetFrameWidth() const { return frameWidth_; }
  int GetPrintFrameWidth() const { return printFrameWidth_; }

 private:
  COLORREF frameColor_;
  COLORREF fillColor_;
  int frameWidth_;
  int filled_;
  int printFrameWidth_;
};

class CGLine : public CGPrimitive {
  CG_CLASS(CGLine, CGPrimitive)

 public:
  // The width is stored as given (0 included); the print points stay (0, 0), so nothing prints
  // until SetPrintPoints, and the print width starts as the screen one.
  CGLine(CGCore* parent, int id, uint32_t state, int x1, int y1, int x2, int y2, int lineWidth, int arrowFlags,
         COLORREF lineColor);

  void Draw(CDC* dc) override;
  void GetVisibleRect(RECT* out) const override;
  // Maps both points from the old rectangle to the new one (a line from bottom right to top
  // left keeps its direction); the rectangle becomes the new one, normalised. On an axis where
  // the old rectangle has no extent (a horizontal or vertical line) both points take the new
  // rectangle's leading edge.
  void SetRect(const CGRect64& r) override;
  // The layout rectangle becomes the one the two points span.
  void Layout() override;
  // False unless the state has all the bits; then whether the point lies within half the line
  // width of the line (inside the points' rectangle grown by width / 2).
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void SetForeColor(COLORREF color) override { lineColor_ = color; }
  COLORREF GetForeColor() const override { return lineColor_; }
  void GetVisiblePrintRect(RECT* out) const override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  virtual int GetArrowFlags() const { return arrowFlags_; }
  // Answers 1 when the flags changed.
  virtual int SetArrowFlags(int flags);
  // A width of 0 becomes 1; answers 1 when the width changed.
  virtual int SetLineWidth(int width);
  virtual void SetPrintPoints(POINT start, POINT end);
  // Stores the width and answers 1.
  virtual int SetPrintLineWidth(int width);

  // Stores both points, then LayoutAll (which sets the rectangle to their bounding box).
  void SetPoints(POINT start, POINT end);
  // The shaft of a line from p1 to p2 of that width: with an arrowhead at an end it stops
  // 4 x width short of that end.
  static void GetShaft(POINT p1, POINT p2, int width, int arrowFlags, POINT* from, POINT* to);
  void Setup(uint32_t state, POINT start, POINT end, int width, int arrowFlags, COLORREF color);

  POINT GetStart() const { return start_; }
  POINT GetEnd() const { return end_; }
  int GetLineWidth() const { return lineWidth_; }
  POINT GetPrintStart() const { return printStart_; }
  POINT GetPrintEnd() const { return printEnd_; }
  int GetPrintLineWidth() const { return printLineWidth_; }

 private:
  // The shaft and the arrowheads between the two points (in the context's coordinates).
  void DrawArrowLine(CDC* dc, POINT p1, POINT p2, int shaftWidth) const;

  int arrowFlags_;
  int lineWidth_;
  POINT start_{};
  POINT end_{};
  COLORREF lineColor_;
  POINT printStart_{};
  POINT printEnd_{};
  int printLineWidth_;
};

// A filled arrowhead: tip at `tip`, pointing away from `tail`, legs `size` long and 30 degrees
// apart. Nothing for a size of 0 or less or a tail on the tip.
void CGDrawArrowHead(CDC* dc, POINT tail, POINT tip, int size, COLORREF color);
// Its triangle: the tip, then the ends of the legs rotated +15 and -15 degrees from the
// direction to the tail. False (nothing drawn) for a size of 0 or less or a tail on the tip.
bool CGGetArrowHead(POINT tail, POINT tip, int size, POINT triangle[3]);

// A 2-D vector of doubles.
class CVector2 {
 public:
  CVector2() = default;
  CVector2(double vx, double vy) : x(vx), y(vy) {}
  // b - a, the differences taken in integers.
  CVector2(POINT a, POINT b);
  virtual ~CVector2() = default;
  CVector2(const CVector2&) = default;
  CVector2& operator=(const CVector2&) = default;

  CVector2 Scale(double s) const { return CVector2(x * s, y * s); }
  CVector2 Divide(double s) const { return CVector2(x / s, y / s); }
  // p + the vector, each component rounded half up (floor of c + 0.5).
  POINT AddToPoint(POINT p) const;
  // p - the vector, rounded the same way.
  POINT SubtractFromPoint(POINT p) const;
  // Divides by the length and answers the length (a zero vector gives components that are not
  // numbers).
  double Normalize();
  // Rotates in place by theta radians; answers sin(theta).
  double Rotate(double theta);

  double x = 0;
  double y = 0;
};

POINT AddToPoint(POINT p, const CVector2& v);
POINT SubtractFromPoint(POINT p, const CVector2& v);

}  // namespace ost
