// The small value types that windows, messages and drawing exchange, with the Windows layouts
// and names the program's code is written against: points, sizes, rectangles, colours and the
// two message parameters.
#pragma once

#include <cstdint>

namespace ost {

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Left and top inside, right and bottom outside, as everywhere in the window system.
struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

// Rectangle helpers with the Windows rules: an empty rectangle (right <= left or bottom <= top)
// contains no point and takes no part in a union.
constexpr bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
constexpr bool PtInRect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
constexpr RECT OffsetRect(RECT r, int32_t dx, int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
constexpr RECT InflateRect(RECT r, int32_t dx, int32_t dy) {
  return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}
// The common part of two rectangles; {0, 0, 0, 0} when they do not overlap.
constexpr RECT IntersectRect(const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
         a.bottom < b.bottom ? a.bottom : b.bottom};
  return IsRectEmpty(r) ? RECT{} : r;
}
// The smallest rectangle holding both; an empty one does not count.
constexpr RECT UnionRect(const RECT& a, const RECT& b) {
  if (IsRectEmpty(a)) return IsRectEmpty(b) ? RECT{} : b;
  if (IsRectEmpty(b)) return a;
  return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
          a.bottom > b.bottom ? a.bottom : b.bottom};
}
constexpr int32_t RectWidth(const RECT& r) { return r.right - r.left; }
constexpr int32_t RectHeight(const RECT& r) { return r.bottom - r.top; }

// The same in the Windows call form, for code written against it: results through the first
// pointer, and the intersection and union answer whether the result is not empty.
inline bool SetRect(RECT* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!r) return false;
  *r = {left, top, right, bottom};
  return true;
}
inline bool SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
inline bool IsRectEmpty(const RECT* r) { return !r || IsRectEmpty(*r); }
inline bool PtInRect(const RECT* r, POINT p) { return r && PtInRect(*r, p); }
inline bool EqualRect(const RECT* a, const RECT* b) { return a && b && *a == *b; }
inline bool OffsetRect(RECT* r, int32_t dx, int32_t dy) {
  if (!r) return false;
  *r = OffsetRect(*r, dx, dy);
  return true;
}
inline bool InflateRect(RECT* r, int32_t dx, int32_t dy) {
  if (!r) return false;
  *r = InflateRect(*r, dx, dy);
  return true;
}
inline bool IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return false;
  *out = IntersectRect(*a, *b);
  return !IsRectEmpty(*out);
}
inline bool UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return false;
  *out = UnionRect(*a, *b);
  return !IsRectEmpty(*out);
}

// The placement of a window: its show state and its normal, minimised and maximised positions
// (44 bytes when stored: eleven 32-bit fields in this order).
struct WINDOWPLACEMENT {
  uint32_t length = 44;  // SetWindowPlacement needs 44
  uint32_t flags = 0;
  uint32_t showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
  friend bool operator==(const WINDOWPLACEMENT&, const WINDOWPLACEMENT&) = default;
};

// A colour: red in the low byte, then green, then blue; the top byte is a flag byte (0x02 asks
// for the nearest palette colour on Windows and is ignored here).
using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c); }
constexpr uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>(c >> 16); }

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Message parameters and results: pointer-sized, as on 64-bit Windows.
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr uint16_t LOWORD(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t HIWORD(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(uint16_t low, uint16_t high) {
  return static_cast<LPARAM>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}
constexpr WPARAM MAKEWPARAM(uint16_t low, uint16_t high) {
  return static_cast<WPARAM>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}
constexpr LRESULT MAKELRESULT(uint16_t low, uint16_t high) { return MAKELPARAM(low, high); }
// The wheel turn and the mouse-key flags a wheel message packs into its WPARAM.
constexpr int32_t GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<int16_t>(HIWORD(w)); }
constexpr uint32_t GET_KEYSTATE_WPARAM(WPARAM w) { return LOWORD(w); }
// The signed coordinates a mouse message packs into its LPARAM.
constexpr int32_t GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l))); }
constexpr int32_t GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(l))); }

// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is 0 or the result
// does not fit in 32 bits, as the Windows call answers.
constexpr int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  int64_t p = static_cast<int64_t>(a) * b;
  bool negative = (p < 0) != (c < 0);
  uint64_t up = p < 0 ? static_cast<uint64_t>(-(p + 1)) + 1 : static_cast<uint64_t>(p);
  uint64_t uc = c < 0 ? static_cast<uint64_t>(-(static_cast<int64_t>(c))) : static_cast<uint64_t>(c);
  uint64_t q = (up + uc / 2) / uc;
  if (negative ? q > 0x80000000ull : q > 0x7FFFFFFFull) return -1;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(q)) : static_cast<int32_t>(q);
}

}  // namespace ost
