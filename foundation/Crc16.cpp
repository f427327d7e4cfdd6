#include "foundation/Crc16.h"

#include <array>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
  return t;
}

constexpr Tables kTables = MakeTables();

// The last n bytes (1 to 16) folded in at once: byte i of n is followed by n - 1 - i more bytes,
// so it meets table n - 1 - i; the lookups do not wait on one another. Each length
// is laid out on its own, without a loop.
template <size_t N>
inline uint16_t FoldTailOf(uint16_t crc, const uint8_t* p) {
  if constexpr (N == 1) {
    return static_cast<uint16_t>((crc >> 8) ^ kTables[0][(crc ^ p[0]) & 0xFF]);
  } else {
    const uint16_t x = static_cast<uint16_t>(crc ^ (p[0] | (p[1] << 8)));
    uint16_t c = static_cast<uint16_t>(kTables[N - 1][x & 0xFF] ^ kTables[N - 2][x >> 8]);
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((c = static_cast<uint16_t>(c ^ kTables[N - 3 - I][p[I + 2]])), ...);
    }(std::make_index_sequence<N - 2>{});
    return c;
  }
}

// Sixteen bytes folded into a CRC register (slicing by sixteen), laid out without a loop.
inline uint16_t Fold16(uint16_t crc, const uint8_t* p) { return FoldTailOf<16>(crc, p); }

inline uint16_t FoldTail(uint16_t crc, const uint8_t* p, size_t n) {
  switch (n) {
    case 1: return FoldTailOf<1>(crc, p);
    case 2: return FoldTailOf<2>(crc, p);
    case 3: return FoldTailOf<3>(crc, p);
    case 4: return FoldTailOf<4>(crc, p);
    case 5: return FoldTailOf<5>(crc, p);
    case 6: return FoldTailOf<6>(crc, p);
    case 7: return FoldTailOf<7>(crc, p);
    case 8: return FoldTailOf<8>(crc, p);
    case 9: return FoldTailOf<9>(crc, p);
    case 10: return FoldTailOf<10>(crc, p);
    case 11: return FoldTailOf<11>(crc, p);
    case 12: return FoldTailOf<12>(crc, p);
    case 13: return FoldTailOf<13>(crc, p);
    case 14: return FoldTailOf<14>(crc, p);
    case 15: return FoldTailOf<15>(crc, p);
    default: return crc;
  }
}

uint16_t Sequential(uint16_t crc, size_t length, const uint8_t* p) {
  for (; length >= 16; length -= 16, p += 16) crc = Fold16(crc, p);
  return length > 0 ? FoldTail(crc, p, length) : crc;
}

#if defined(__x86_64__)

// Carry-less folding: the CRC-16 of a message is the low half of the bit-reflected CRC-32 over
// the polynomial P(x) x^16, so sixteen-byte blocks are folded forward with the reflected
// constants (x^e mod P(x) x^16) of that CRC-32 until sixteen bytes remain, whose CRC-16 from 0,
// continued over the tail, is the answer.
constexpr uint64_t kPolynomial32 = ((uint64_t{1} << 16) | 0x8005) << 16;

constexpr uint64_t PowerMod(unsigned e) {
  uint64_t r = 1;
  for (unsigned i = 0; i < e; ++i) {
    r <<= 1;
    if (r & (uint64_t{1} << 32)) r ^= kPolynomial32;
  }
  return r;
}

constexpr uint64_t FoldConstant(unsigned e) {
  const uint64_t v = PowerMod(e);
  uint64_t r = 0;
  for (unsigned i = 0; i < 32; ++i)
    if (v & (uint64_t{1} << i)) r |= uint64_t{1} << (31 - i);
  return r << 1;
}

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

__attribute__((target("pclmul,sse2"))) uint16_t Folded(uint16_t crc, size_t length, const uint8_t* p) {
  const auto load = [](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
  // Low half: the constant for the block's first eight bytes; high half: for its last eight.
  const __m128i by64 = _mm_set_epi64x(static_cast<long long>(FoldConstant(8 * 64 - 32)),
                                      static_cast<long long>(FoldConstant(8 * 64 + 32)));
  const __m128i by16 = _mm_set_epi64x(static_cast<long long>(FoldConstant(8 * 16 - 32)),
                                      static_cast<long long>(FoldConstant(8 * 16 + 32)));
  __m128i x = _mm_xor_si128(load(p), _mm_cvtsi32_si128(crc));
  if (length >= 64) {
    // Four blocks at a time, folded forward side by side, then into one.
    __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
    p += 64;
    length -= 64;
    for (; length >= 64; length -= 64, p += 64) {
      x = Fold(x, by64, load(p));
      x1 = Fold(x1, by64, load(p + 16));
      x2 = Fold(x2, by64, load(p + 32));
      x3 = Fold(x3, by64, load(p + 48));
    }
    x = Fold(Fold(Fold(x, by16, x1), by16, x2), by16, x3);
  } else {
    p += 16;
    length -= 16;
  }
  for (; length >= 16; length -= 16, p += 16) x = Fold(x, by16, load(p));
  uint8_t rest[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), x);
  return Sequential(Sequential(0, sizeof rest, rest), length, p);
}

// Below this the table path is as fast: the last sixteen bytes go through it either way.
constexpr size_t kFoldedFrom = 32;

bool HasCarrylessMultiply() {
  static const bool has = __builtin_cpu_supports("pclmul");
  return has;
}

#endif

}  // namespace

uint16_t Crc16Update22(uint16_t start, const void* bytes) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  return FoldTailOf<6>(Fold16(start, p), p + 16);
}

uint16_t Crc16Update(uint16_t start, size_t length, const void* bytes) {
  const auto* p = static_cast<const uint8_t*>(bytes);
#if defined(__x86_64__)
  if (length >= kFoldedFrom && HasCarrylessMultiply()) return Folded(start, length, p);
#endif
  return Sequential(start, length, p);
}

}  // namespace ost
