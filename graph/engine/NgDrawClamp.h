// Pixel arithmetic shared by the plot screen's painters and alarm marks: positions are computed
// in 64 bits (and in double where a line is cut), then brought into the range the 32-bit device
// calls and the drawing surface take. The surface keeps coordinates in fixed point, so anything
// beyond a few million pixels is cut back to kNgDrawLimit before it reaches a device call.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ost {

inline constexpr int64_t kNgDrawLimit = int64_t{1} << 22;

inline int64_t NgSaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return a < 0 ? INT64_MIN : INT64_MAX;
  return sum;
}

// A 64-bit position clamped to [low, high] as an int.
inline int NgClampToInt(int64_t v, int64_t low, int64_t high) { return static_cast<int>(std::clamp(v, low, high)); }

// An x position inside the drawing limit.
inline int NgClampX(int64_t x) { return NgClampToInt(x, -kNgDrawLimit, kNgDrawLimit); }

}  // namespace ost
