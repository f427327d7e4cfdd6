// The framework's geometry: points, sizes and rectangles with signed 64-bit members, so that
// scrolled contents and printer pages far larger than a window never overflow. Each type
// mirrors its 32-bit window-system counterpart (POINT, SIZE, RECT) and converts to it only when
// a value is handed to drawing or to a window.
//
// Rectangles are half-open: left and top inside, right and bottom outside. Widths and heights
// are not made absolute and nothing keeps a rectangle normalised. Arithmetic that could leave
// the 64-bit range wraps (two's complement) instead of being undefined; the tests that decide
// (emptiness, intersection, centre) compare the edges themselves, so they stay right up to the
// limits of the range.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace ost {

namespace geometry_detail {
// Wrapping sum and difference: defined for every pair of values.
constexpr int64_t Add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t Sub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
constexpr int64_t Neg(int64_t a) { return Sub(0, a); }
// a - b held at the 64-bit limits instead of wrapping (ranges and clamps near the limits).
constexpr int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
  return r;
}
// The low 32 bits, as a signed value.
constexpr int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace geometry_detail

struct CGSize64;

struct CGPoint64 {
  int64_t x = 0;
  int64_t y = 0;

  constexpr CGPoint64() = default;
  constexpr CGPoint64(int64_t px, int64_t py) : x(px), y(py) {}
  constexpr explicit CGPoint64(const POINT& p) : x(p.x), y(p.y) {}
  constexpr explicit CGPoint64(const SIZE& s) : x(s.cx), y(s.cy) {}

  friend constexpr bool operator==(const CGPoint64&, const CGPoint64&) = default;

  constexpr POINT ToPOINT() const { return POINT{geometry_detail::Low32(x), geometry_detail::Low32(y)}; }
  constexpr CGPoint64 operator-() const { return {geometry_detail::Neg(x), geometry_detail::Neg(y)}; }
  constexpr CGSize64 operator-(const CGPoint64& o) const;
  constexpr CGPoint64 operator+(const CGSize64& s) const;
  constexpr CGPoint64 operator-(const CGSize64& s) const;
  constexpr CGPoint64& operator+=(const CGSize64& s);
  constexpr CGPoint64& operator-=(const CGSize64& s);
  constexpr void Offset(int64_t h, int64_t v) {
    x = geometry_detail::Add(x, h);
    y = geometry_detail::Add(y, v);
  }
  constexpr void SetPoint(int64_t px, int64_t py) {
    x = px;
    y = py;
  }
};

struct CGSize64 {
  int64_t cx = 0;
  int64_t cy = 0;

  constexpr CGSize64() = default;
  constexpr CGSize64(int64_t w, int64_t h) : cx(w), cy(h) {}
  constexpr explicit CGSize64(const SIZE& s) : cx(s.cx), cy(s.cy) {}
  constexpr explicit CGSize64(const POINT& p) : cx(p.x), cy(p.y) {}

  friend constexpr bool operator==(const CGSize64&, const CGSize64&) = default;

  constexpr SIZE ToSIZE() const { return SIZE{geometry_detail::Low32(cx), geometry_detail::Low32(cy)}; }
  constexpr CGSize64 operator+(const CGSize64& o) const {
    return {geometry_detail::Add(cx, o.cx), geometry_detail::Add(cy, o.cy)};
  }
  constexpr CGSize64 operator-(const CGSize64& o) const {
    return {geometry_detail::Sub(cx, o.cx), geometry_detail::Sub(cy, o.cy)};
  }
  constexpr CGSize64 operator-() const { return {geometry_detail::Neg(cx), geometry_detail::Neg(cy)}; }
  // A size minus a point: the point (cx - x, cy - y); a size plus a point: (cx + x, cy + y).
  constexpr CGPoint64 operator-(const CGPoint64& p) const {
    return {geometry_detail::Sub(cx, p.x), geometry_detail::Sub(cy, p.y)};
  }
  constexpr CGPoint64 operator+(const CGPoint64& p) const {
    return {geometry_detail::Add(cx, p.x), geometry_detail::Add(cy, p.y)};
  }
  constexpr CGSize64& operator+=(const CGSize64& o) { return *this = *this + o; }
  constexpr CGSize64& operator-=(const CGSize64& o) { return *this = *this - o; }
  constexpr void SetSize(int64_t w, int64_t h) {
    cx = w;
    cy = h;
  }
};

constexpr CGSize64 CGPoint64::operator-(const CGPoint64& o) const {
  return {geometry_detail::Sub(x, o.x), geometry_detail::Sub(y, o.y)};
}
constexpr CGPoint64 CGPoint64::operator+(const CGSize64& s) const {
  return {geometry_detail::Add(x, s.cx), geometry_detail::Add(y, s.cy)};
}
constexpr CGPoint64 CGPoint64::operator-(const CGSize64& s) const {
  return {geometry_detail::Sub(x, s.cx), geometry_detail::Sub(y, s.cy)};
}
constexpr CGPoint64& CGPoint64::operator+=(const CGSize64& s) { return *this = *this + s; }
constexpr CGPoint64& CGPoint64::operator-=(const CGSize64& s) { return *this = *this - s; }

struct CGRect64 {
  // Left and top form the top-left corner, right and bottom the bottom-right one.
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;

  constexpr CGRect64() = default;
  constexpr CGRect64(int64_t l, int64_t t, int64_t r, int64_t b) : left(l), top(t), right(r), bottom(b) {}
  constexpr explicit CGRect64(const RECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
  constexpr CGRect64(const CGPoint64& topLeft, const CGPoint64& bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

  friend constexpr bool operator==(const CGRect64&, const CGRect64&) = default;

  constexpr void CopyFrom(const CGRect64& r) { *this = r; }
  constexpr void CopyFrom(const RECT& r) { *this = CGRect64(r); }
  constexpr void SetRect(int64_t l, int64_t t, int64_t r, int64_t b) { *this = CGRect64(l, t, r, b); }
  constexpr void SetRectEmpty() { *this = CGRect64(); }
  constexpr bool EqualRect(const RECT& r) const { return *this == CGRect64(r); }
  // Plain truncation of each edge, as the window system's own conversion does. Drawing code
  // clips a far rectangle in 64 bits first (ClipToRECT) so that it cannot wrap into view.
  constexpr RECT ToRECT() const {
    return RECT{geometry_detail::Low32(left), geometry_detail::Low32(top), geometry_detail::Low32(right),
                geometry_detail::Low32(bottom)};
  }

  constexpr int64_t Width() const { return geometry_detail::Sub(right, left); }
  constexpr int64_t Height() const { return geometry_detail::Sub(bottom, top); }
  constexpr CGSize64 Size() const { return {Width(), Height()}; }
  // A corner in place: reads as a point, and writing to it (or to its x and y) writes the
  // rectangle's own edges.
  struct Corner {
    int64_t& x;
    int64_t& y;
    constexpr operator CGPoint64() const { return {x, y}; }  // NOLINT: reads as a point
    constexpr Corner& operator=(const CGPoint64& p) {
      x = p.x;
      y = p.y;
      return *this;
    }
  };
  constexpr Corner TopLeft() { return {left, top}; }
  constexpr Corner BottomRight() { return {right, bottom}; }
  constexpr CGPoint64 TopLeft() const { return {left, top}; }
  constexpr CGPoint64 BottomRight() const { return {right, bottom}; }
  // ((left + right) / 2, (top + bottom) / 2), each division truncating toward zero; exact over
  // the whole range.
  constexpr CGPoint64 CenterPoint() const { return {Middle(left, right), Middle(top, bottom)}; }

  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr bool PtInRect(const CGPoint64& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }

  constexpr void OffsetRect(int64_t h, int64_t v) {
    left = geometry_detail::Add(left, h);
    right = geometry_detail::Add(right, h);
    top = geometry_detail::Add(top, v);
    bottom = geometry_detail::Add(bottom, v);
  }
  constexpr void OffsetRect(const CGPoint64& p) { OffsetRect(p.x, p.y); }
  constexpr void OffsetRect(const CGSize64& s) { OffsetRect(s.cx, s.cy); }
  constexpr void InflateRect(int64_t l, int64_t t, int64_t r, int64_t b) {
    left = geometry_detail::Sub(left, l);
    top = geometry_detail::Sub(top, t);
    right = geometry_detail::Add(right, r);
    bottom = geometry_detail::Add(bottom, b);
  }
  constexpr void InflateRect(const CGSize64& s) { InflateRect(s.cx, s.cy, s.cx, s.cy); }
  constexpr void DeflateRect(const CGSize64& s) { InflateRect(-s); }
  constexpr void DeflateRect(int64_t l, int64_t t, int64_t r, int64_t b) {
    InflateRect(geometry_detail::Neg(l), geometry_detail::Neg(t), geometry_detail::Neg(r), geometry_detail::Neg(b));
  }
  constexpr void DeflateRect(int64_t h, int64_t v) { DeflateRect(h, v, h, v); }

  constexpr void MoveToX(int64_t x) {
    right = geometry_detail::Add(x, Width());
    left = x;
  }
  constexpr void MoveToY(int64_t y) {
    bottom = geometry_detail::Add(y, Height());
    top = y;
  }
  constexpr void MoveToXY(int64_t x, int64_t y) {
    MoveToX(x);
    MoveToY(y);
  }
  constexpr void MoveToXY(const CGPoint64& p) { MoveToXY(p.x, p.y); }

  constexpr void NormalizeRect() {
    if (right < left) SwapLeftRight();
    if (bottom < top) {
      const int64_t t = top;
      top = bottom;
      bottom = t;
    }
  }
  constexpr void SwapLeftRight() {
    const int64_t l = left;
    left = right;
    right = l;
  }

  // Stores the intersection of a and b and answers 1 when it has area; otherwise stores all
  // zeros and answers 0. The target may be a or b.
  int IntersectRect(const CGRect64& a, const CGRect64& b);
  // Stores the bounding box of a and b and answers 1; answers 0 and leaves the target as it was
  // when either is empty (unlike the window system's union, which takes the other one).
  int UnionRect(const CGRect64& a, const CGRect64& b);

 private:
  static constexpr int64_t Middle(int64_t a, int64_t b) {
    return static_cast<int64_t>((static_cast<__int128>(a) + b) / 2);
  }
};

static_assert(sizeof(CGPoint64) == 16 && sizeof(CGSize64) == 16 && sizeof(CGRect64) == 32);

// The part of a 64-bit rectangle that lies inside the 32-bit range, as a RECT: a rectangle far
// outside that range becomes an empty one rather than wrapping into view. Every rectangle that
// goes to a device context passes through it.
RECT ClipToRECT(const CGRect64& r);

}  // namespace ost
