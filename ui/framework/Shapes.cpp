#include "ui/framework/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"

namespace ost {

namespace {

// floor(v + 0.5) in the int range (0 for a value that is not a number).
int RoundHalfUp(double v) {
  const double r = std::floor(v + 0.5);
  if (!(r == r)) return 0;
  if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

int SaturatedSum(int a, int b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(s);
}

POINT Offset(POINT p, POINT origin) { return POINT{SaturatedSum(p.x, origin.x), SaturatedSum(p.y, origin.y)}; }

// The parent's visible rectangle (screen or paper); empty under a parent that is no element.
void ParentVisible(const CGCore* parent, bool print, RECT* out) {
  const CGPrimitive* element = CGCast<CGPrimitive>(parent);
  if (!element) {
    *out = RECT{};
    return;
  }
  if (print) {
    element->GetVisiblePrintRect(out);
  } else {
    element->GetVisibleRect(out);
  }
}

template <class T>
int Store(T* field, T value) {
  if (*field == value) return 0;
  *field = value;
  return 1;
}

}  // namespace

// ---- CVector2

CVector2::CVector2(POINT a, POINT b)
    : x(static_cast<double>(static_cast<int64_t>(b.x) - a.x)),
      y(static_cast<double>(static_cast<int64_t>(b.y) - a.y)) {}

POINT CVector2::AddToPoint(POINT p) const { return ost::AddToPoint(p, *this); }
POINT CVector2::SubtractFromPoint(POINT p) const { return ost::SubtractFromPoint(p, *this); }

double CVector2::Normalize() {
  const double length = std::sqrt(x * x + y * y);
  x /= length;
  y /= length;
  return length;
}

double CVector2::Rotate(double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  const double nx = x * c - y * s;
  const double ny = y * c + x * s;
  x = nx;
  y = ny;
  return s;
}

POINT AddToPoint(POINT p, const CVector2& v) {
  return POINT{RoundHalfUp(p.x + std::floor(v.x + 0.5)), RoundHalfUp(p.y + std::floor(v.y + 0.5))};
}

POINT SubtractFromPoint(POINT p, const CVector2& v) {
  return POINT{RoundHalfUp(p.x - std::floor(v.x + 0.5)), RoundHalfUp(p.y - std::floor(v.y + 0.5))};
}

// ---- CGRectangle

CGRectangle::CGRectangle(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
                         int filled, COLORREF frameColor, COLORREF fillColor)
    : CGPrimitive(parent, id, state, x, y, width, height),
      frameColor_(frameColor),
      fillColor_(fillColor),
      frameWidth_(frameWidth),
      filled_(filled),
      printFrameWidth_(frameWidth) {}

void CGRectangle::Draw(CDC* dc) {
  if (Rect().IsRectEmpty()) return;
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, frameWidth_, filled_, frameColor_, fillColor_);
}

void CGRectangle::PrintDraw(CDC* dc, CPrintInfo*) {
  if (PrintRect().IsRectEmpty()) return;
  RECT r;
  GetPrintRectInRoot(&r);
  CGDrawFrameRect(dc, r, printFrameWidth_, filled_, frameColor_, fillColor_);
}

void CGRectangle::GetVisibleRect(RECT* out) const { ParentVisible(GetParent(), false, out); }
void CGRectangle::GetVisiblePrintRect(RECT* out) const { ParentVisible(GetParent(), true, out); }

int CGRectangle::SetFilled(int filled) { return Store(&filled_, filled); }
int CGRectangle::SetFrameColor(COLORREF color) { return Store(&frameColor_, color); }
int CGRectangle::SetFillColor(COLORREF color) { return Store(&fillColor_, color); }
int CGRectangle::SetFrameWidth(int width) { return Store(&frameWidth_, width); }

int CGRectangle::SetPrintFrameWidth(int width) {
  printFrameWidth_ = width;
  return 1;
}

// ---- CGLine

CGLine::CGLine(CGCore* parent, int id, uint32_t state, int x1, int y1, int x2, int y2, int lineWidth, int arrowFlags,
               COLORREF lineColor)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0),
      arrowFlags_(arrowFlags),
      lineWidth_(lineWidth),
      lineColor_(lineColor),
      printLineWidth_(lineWidth) {
  SetPoints(POINT{x1, y1}, POINT{x2, y2});
}

void CGLine::SetPoints(POINT start, POINT end) {
  start_ = start;
  end_ = end;
  LayoutAll();
}

void CGLine::Setup(uint32_t state, POINT start, POINT end, int width, int arrowFlags, COLORREF color) {
  SetState(state);
  SetPoints(start, end);
  SetLineWidth(width);
  SetArrowFlags(arrowFlags);
  SetForeColor(color);
}

void CGLine::Layout() {
  CGRect64 r(start_.x, start_.y, end_.x, end_.y);
  r.NormalizeRect();
  CGPrimitive::SetRect(r);
}

void CGLine::SetRect(const CGRect64& n) {
  const CGRect64 o = Rect();
  const auto map = [](int64_t p, int64_t oldLow, int64_t oldHigh, int64_t newLow, int64_t newHigh) -> int {
    const double oldExtent = static_cast<double>(oldHigh - oldLow);
    if (oldExtent == 0) return RoundHalfUp(static_cast<double>(newLow));
    const double ratio = static_cast<double>(newHigh - newLow) / oldExtent;
    return RoundHalfUp(static_cast<double>(newLow) + std::floor(ratio * static_cast<double>(p - oldLow) + 0.5));
  };
  start_ = POINT{map(start_.x, o.left, o.right, n.left, n.right), map(start_.y, o.top, o.bottom, n.top, n.bottom)};
  end_ = POINT{map(end_.x, o.left, o.right, n.left, n.right), map(end_.y, o.top, o.bottom, n.top, n.bottom)};
  CGRect64 r = n;
  r.NormalizeRect();
  CGPrimitive::SetRect(r);
}

bool CGLine::HitTest(const CGPoint64& point, uint32_t bits) const {
  if ((GetState() & bits) != bits) return false;
  constexpr int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  if (point.x < kMin || point.x > kMax || point.y < kMin || point.y > kMax) return false;
  return CGPtNearSegment(POINT{static_cast<int>(point.x), static_cast<int>(point.y)}, start_, end_, lineWidth_);
}

int CGLine::SetArrowFlags(int flags) { return Store(&arrowFlags_, flags); }

int CGLine::SetLineWidth(int width) { return Store(&lineWidth_, width == 0 ? 1 : width); }

void CGLine::SetPrintPoints(POINT start, POINT end) {
  printStart_ = start;
  printEnd_ = end;
}

int CGLine::SetPrintLineWidth(int width) {
  printLineWidth_ = width;
  return 1;
}

void CGLine::GetVisibleRect(RECT* out) const { ParentVisible(GetParent(), false, out); }
void CGLine::GetVisiblePrintRect(RECT* out) const { ParentVisible(GetParent(), true, out); }

void CGLine::GetShaft(POINT p1, POINT p2, int width, int arrowFlags, POINT* from, POINT* to) {
  *from = p1;
  *to = p2;
  if (!(arrowFlags & (CG_ARROW_AT_START | CG_ARROW_AT_END)) || p1 == p2) return;
  // The thick shaft stops inside the arrowheads.
  CVector2 u(p1, p2);
  u.Normalize();
  u = u.Scale(4.0 * width);
  if (arrowFlags & CG_ARROW_AT_START) *from = u.AddToPoint(p1);
  if (arrowFlags & CG_ARROW_AT_END) *to = u.SubtractFromPoint(p2);
}

void CGLine::DrawArrowLine(CDC* dc, POINT p1, POINT p2, int shaftWidth) const {
  POINT from, to;
  GetShaft(p1, p2, shaftWidth, arrowFlags_, &from, &to);
  CGDrawLine(dc, from.x, from.y, to.x, to.y, shaftWidth, lineColor_);
  const int size = static_cast<int>(
      std::clamp<int64_t>(int64_t{8} * lineWidth_, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (arrowFlags_ & CG_ARROW_AT_START) CGDrawArrowHead(dc, p2, p1, size, lineColor_);
  if (arrowFlags_ & CG_ARROW_AT_END) CGDrawArrowHead(dc, p1, p2, size, lineColor_);
}

void CGLine::Draw(CDC* dc) {
  if (start_ == end_) return;
  POINT origin;
  GetOriginInRoot(&origin);
  DrawArrowLine(dc, Offset(start_, origin), Offset(end_, origin), lineWidth_);
}

void CGLine::PrintDraw(CDC* dc, CPrintInfo*) {
  if (printStart_ == printEnd_) return;
  POINT origin;
  GetPrintOriginInRoot(&origin);
  DrawArrowLine(dc, Offset(printStart_, origin), Offset(printEnd_, origin), printLineWidth_);
}

bool CGGetArrowHead(POINT tail, POINT tip, int size, POINT triangle[3]) {
  if (size <= 0 || tail == tip) return false;
  CVector2 u(tip, tail);
  u.Normalize();
  CVector2 u1 = u, u2 = u;
  u1.Rotate(std::numbers::pi / 12);
  u2.Rotate(-std::numbers::pi / 12);
  triangle[0] = tip;
  triangle[1] = u1.Scale(size).AddToPoint(tip);
  triangle[2] = u2.Scale(size).AddToPoint(tip);
  return true;
}

void CGDrawArrowHead(CDC* dc, POINT tail, POINT tip, int size, COLORREF color) {
  POINT triangle[3];
  if (CGGetArrowHead(tail, tip, size, triangle)) CGDrawPolygon(dc, 3, triangle, 0, 1, color, color);
}

}  // namespace ost
