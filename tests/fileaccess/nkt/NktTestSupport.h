// Helpers of the NKT reader tests: wide texts of record fields, expected codes computed from
// the format's own tables, and opening built files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/nkt/NktFileAccess.h"
#include "tests/support/NktFileBuilder.h"

namespace ost::test {

// A wide field of a record up to its zero.
template <size_t N>
std::u16string Text(const char16_t (&field)[N]) {
  return std::u16string(field, std::find(field, field + N, u'\0'));
}

inline SFATime Fa(int64_t seconds, int32_t ms) { return SFATime{seconds, ms, 1000}; }

inline bool SameTime(const SFATime& a, const SFATime& b) {
  return a.seconds == b.seconds && a.numerator == b.numerator && a.denominator == b.denominator;
}

// A stored colour word 0xRRGGBBxx as a Windows colour value (red in the low byte).
inline uint32_t Colorref(uint32_t word) {
  const uint32_t red = word >> 24, green = (word >> 16) & 0xFF, blue = (word >> 8) & 0xFF;
  return red | (green << 8) | (blue << 16);
}

// The common status code of a status word, by the table of the format.
inline uint16_t ExpectedStatusCode(uint16_t w) {
  if (w & 0x4000) return 0;
  if (w & 0x2000) return 5;
  switch ((w >> 8) & 0x1F) {
    case 0:
    case 17: return 0;
    case 1: return 3;
    case 2: return 1;
    case 3: return 2;
    case 4: return 7;
    case 5: return 8;
    case 6: return 5;
    case 7: return 6;
    case 16: return 9;
    case 18: return 10;
    default: return 4;
  }
}

// The positions of the described channels in the reader's channel order: by kind, then number.
inline std::vector<int> PositionsByKey(const NktFileSpec& spec) {
  std::vector<int> order(spec.channels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const SNKTChannelKey ka = spec.channels[static_cast<size_t>(a)].key, kb = spec.channels[static_cast<size_t>(b)].key;
    return ka.kind < kb.kind || (ka.kind == kb.kind && ka.number < kb.number);
  });
  return order;
}

inline std::unique_ptr<CNKTFileAccess> OpenBytes(const std::vector<uint8_t>& bytes, int32_t* result = nullptr) {
  auto reader = std::make_unique<CNKTFileAccess>();
  const int32_t r = reader->OpenBytes(bytes);
  if (result) *result = r;
  return reader;
}

}  // namespace ost::test
