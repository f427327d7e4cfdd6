#include "foundation/Crc16.h"

#include <array>

namespace ost {
namespace {

// Table k gives the CRC of a byte followed by k zero bytes, so that sixteen bytes are folded in
// at once (slicing by sixteen); table 0 is the usual byte table.
using Tables = std::array<std::array<uint16_t, 256>, 16>;

constexpr Tables MakeTables() {
  Tables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint16_t c = static_cast<uint16_t>(i);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
    t[0][i] = c;
  }
  for (size_t k = 1; k < t.size(); ++k)
    for (uint32_t i = 0; i < 256; ++i)
      t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
  return t;
}

constexpr Tables kTables = MakeTables();

}  // namespace

uint16_t Crc16Update(uint16_t start, size_t length, const void* bytes) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  uint16_t crc = start;
  for (; length >= 16; length -= 16, p += 16) {
    const uint16_t x = static_cast<uint16_t>(crc ^ (p[0] | (p[1] << 8)));
    uint16_t c = static_cast<uint16_t>(kTables[15][x & 0xFF] ^ kTables[14][x >> 8]);
    for (int i = 2; i < 16; ++i) c = static_cast<uint16_t>(c ^ kTables[15 - i][p[i]]);
    crc = c;
  }
  for (; length > 0; --length, ++p) crc = static_cast<uint16_t>((crc >> 8) ^ kTables[0][(crc ^ *p) & 0xFF]);
  return crc;
}

}  // namespace ost
