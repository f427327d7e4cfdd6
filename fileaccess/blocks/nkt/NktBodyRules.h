// Small rules shared by the NKT block bodies that hold counted records or write texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ost {

// The number of whole records of `recordSize` bytes that `available` bytes hold, at most
// `stored` (the count the body claims). A record size of 0, or no bytes, holds no records, so
// a count read from a file never reaches past the body.
constexpr uint32_t HeldRecordCount(int64_t available, uint64_t stored, uint64_t recordSize) {
  if (available <= 0 || recordSize == 0) return 0;
  const uint64_t whole = static_cast<uint64_t>(available) / recordSize;
  const uint64_t n = stored < whole ? stored : whole;
  return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

// The length of the longest start of `text` that is at most `maxBytes` long and does not end
// inside a UTF-8 sequence: a text cut to a field keeps whole characters only. A run of stray
// continuation bytes longer than a character is cut where the limit falls.
constexpr size_t Utf8PrefixLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  size_t cut = maxBytes;
  for (int back = 0; back < 3 && cut > 0; ++back) {
    if ((static_cast<uint8_t>(text[cut]) & 0xC0) != 0x80) return cut;
    --cut;
  }
  return (static_cast<uint8_t>(text[cut]) & 0xC0) != 0x80 ? cut : maxBytes;
}

}  // namespace ost
