// A channel's stored elements as the readers deliver them: the bytes of each storage type (1:
// uint8, 2: int16, 8: uint16, 3: int32, 9: uint32, 4: float, 5: double, 6: int64, 7: one byte),
// in the machine's byte order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace ost::test {

// The bytes of one element of a storage type; 0 for a type that stores none.
inline int StoredElementSize(int type) {
  switch (type) {
    case 2:
    case 8: return 2;
    case 3:
    case 4:
    case 9: return 4;
    case 5:
    case 6: return 8;
    case 1:
    case 7: return 1;
    default: return 0;
  }
}

// A sample value as a stored integer, held to the type's range (a cast of a value outside it is
// undefined); not a number stores 0.
template <class T>
T Saturated(double v) {
  if (std::isnan(v)) return 0;
  const double lo = static_cast<double>(std::numeric_limits<T>::min());
  const double hi = static_cast<double>(std::numeric_limits<T>::max());
  return static_cast<T>(std::clamp(v, lo, hi));
}

// Writes a value as one element of a storage type (StoredElementSize(type) bytes); an integer
// type holds it to its range, and any type but the six wider ones takes it as one byte.
inline void PutStoredElement(int type, double v, uint8_t* out) {
  const auto put = [out](auto x) { std::memcpy(out, &x, sizeof x); };
  switch (type) {
    case 2: put(Saturated<int16_t>(v)); break;
    case 8: put(Saturated<uint16_t>(v)); break;
    case 3: put(Saturated<int32_t>(v)); break;
    case 9: put(Saturated<uint32_t>(v)); break;
    case 4: put(static_cast<float>(v)); break;
    case 5: put(v); break;
    case 6: put(Saturated<int64_t>(v)); break;
    default: *out = Saturated<uint8_t>(v); break;
  }
}

}  // namespace ost::test
