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

__attribute__((noinline)) uint16_t Sequential(uint16_t crc, size_t length, const uint8_t* p) {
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

// floor(x^64 / (P(x) x^16)), the quotient of the Barrett reduction, bit-reflected over 33 bits.
constexpr uint64_t BarrettQuotient() {
  unsigned __int128 rest = static_cast<unsigned __int128>(1) << 64;
  uint64_t quotient = 0;
  for (int s = 32; s >= 0; --s)
    if ((rest >> (32 + s)) & 1) {
      quotient |= uint64_t{1} << s;
      rest ^= static_cast<unsigned __int128>(kPolynomial32) << s;
    }
  uint64_t r = 0;
  for (unsigned i = 0; i < 33; ++i)
    if (quotient & (uint64_t{1} << i)) r |= uint64_t{1} << (32 - i);
  return r;
}

// P(x) x^16 itself, bit-reflected over 33 bits.
constexpr uint64_t ReflectedPolynomial() {
  uint64_t r = 0;
  for (unsigned i = 0; i < 33; ++i)
    if (kPolynomial32 & (uint64_t{1} << i)) r |= uint64_t{1} << (32 - i);
  return r;
}

static_assert(FoldConstant(64) == 0x1BC02 && BarrettQuotient() == 0x1CFFFBFFF && ReflectedPolynomial() == 0x14003);

// Byte moves of a register by a count known only at run time, through pshufb (which clears a
// byte whose index has its top bit set): the sixteen bytes from 16 - n on move a register's
// bytes up by n places, zeros coming in below; those from 16 + n on move them down by n places,
// zeros coming in above.
alignas(16) constexpr uint8_t kShifts[48] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                             0x80, 0x80, 0x80, 0x80, 0,    1,    2,    3,    4,    5,    6,    7,
                                             8,    9,    10,   11,   12,   13,   14,   15,   0x80, 0x80, 0x80, 0x80,
                                             0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
// The sixteen bytes from n on keep a register's last n bytes and clear the others.
alignas(16) constexpr uint8_t kKeepTop[32] = {0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                              0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

__attribute__((target("pclmul,ssse3"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// The CRC from 0 of the sixteen bytes a register holds: folded to 96, then 64 bits, then reduced
// to 32 by Barrett's method; the CRC-16 is the result's low half.
__attribute__((target("pclmul,ssse3"))) inline uint16_t Reduced(__m128i x) {
  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
  const __m128i by16 = _mm_set_epi64x(static_cast<long long>(FoldConstant(8 * 16 - 32)),
                                      static_cast<long long>(FoldConstant(8 * 16 + 32)));
  const __m128i by8 = _mm_cvtsi64_si128(static_cast<long long>(FoldConstant(64)));
  const __m128i barrett =
      _mm_set_epi64x(static_cast<long long>(BarrettQuotient()), static_cast<long long>(ReflectedPolynomial()));
  x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, by16, 0x10));
  x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), by8, 0x00), _mm_srli_si128(x, 4));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  x = _mm_xor_si128(x, t);
  return static_cast<uint16_t>(_mm_cvtsi128_si32(_mm_srli_si128(x, 4)));
}

__attribute__((target("pclmul,ssse3"))) uint16_t Folded(uint16_t crc, size_t length, const uint8_t* p) {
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
  if (length > 0) {
    // The last n bytes: the register's sixteen bytes and the tail are, after leading zeros that
    // change no CRC from 0, the register's first n bytes in a block of their own followed by
    // its other 16 - n bytes and the tail; the first block is folded onto the second. The tail
    // is loaded as the last sixteen bytes of the input, its earlier bytes cleared.
    const size_t n = length;
    const __m128i first = _mm_shuffle_epi8(x, load(kShifts + 16 - (16 - n)));
    const __m128i rest = _mm_shuffle_epi8(x, load(kShifts + 16 + n));
    const __m128i tail = _mm_and_si128(load(p + n - 16), load(kKeepTop + n));
    x = Fold(first, by16, _mm_or_si128(rest, tail));
  }
  return Reduced(x);
}

// The 22 bytes of a block header: the register's first six bytes in a block of their own,
// folded onto its other ten and the six of the tail, which are the input's bytes 6 to 21 as they
// lie (the starting value changes only bytes 0 and 1), then reduced.
__attribute__((target("pclmul,ssse3"))) uint16_t Folded22(uint16_t crc, const uint8_t* p) {
  const auto load = [](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
  const __m128i by16 = _mm_set_epi64x(static_cast<long long>(FoldConstant(8 * 16 - 32)),
                                      static_cast<long long>(FoldConstant(8 * 16 + 32)));
  const __m128i x = _mm_xor_si128(load(p), _mm_cvtsi32_si128(crc));
  return Reduced(Fold(_mm_slli_si128(x, 10), by16, load(p + 6)));
}

// Below this the table path is as fast.
constexpr size_t kFoldedFrom = 16;

__attribute__((always_inline)) inline bool HasCarrylessMultiply() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
  return has;
}

#endif

}  // namespace

namespace {

__attribute__((noinline)) uint16_t Sequential22(uint16_t crc, const uint8_t* p) {
  return FoldTailOf<6>(Fold16(crc, p), p + 16);
}

}  // namespace

namespace {

// A linear map of the 16-bit register: column i is the image of bit i.
using Shift = std::array<uint16_t, 16>;

uint16_t Apply(const Shift& m, uint16_t v) {
  uint16_t r = 0;
  for (size_t i = 0; v != 0; ++i, v = static_cast<uint16_t>(v >> 1))
    if (v & 1) r = static_cast<uint16_t>(r ^ m[i]);
  return r;
}

Shift Compose(const Shift& outer, const Shift& inner) {
  Shift r{};
  for (size_t i = 0; i < r.size(); ++i) r[i] = Apply(outer, inner[i]);
  return r;
}

}  // namespace

uint16_t Crc16Combine(uint16_t first, uint16_t second, uint64_t secondLength) {
  // A byte moves the register through the table linearly: the register after the second
  // stretch from `first` is the register after as many zero bytes from `first`, XOR the CRC of
  // the second stretch from 0. The zero bytes are applied as the map of one zero byte raised to
  // the length, by squaring.
  Shift power{};
  for (size_t i = 0; i < power.size(); ++i) {
    const auto bit = static_cast<uint16_t>(1u << i);
    power[i] = static_cast<uint16_t>((bit >> 8) ^ kTables[0][bit & 0xFF]);
  }
  uint16_t crc = first;
  for (uint64_t n = secondLength; n != 0 && crc != 0; n >>= 1) {
    if (n & 1) crc = Apply(power, crc);
    if (n > 1) power = Compose(power, power);
  }
  return static_cast<uint16_t>(crc ^ second);
}

uint16_t Crc16Update22(uint16_t start, const void* bytes) {
  const auto* p = static_cast<const uint8_t*>(bytes);
#if defined(__x86_64__)
  if (HasCarrylessMultiply()) return Folded22(start, p);
#endif
  return Sequential22(start, p);
}

uint16_t Crc16Update(uint16_t start, size_t length, const void* bytes) {
  const auto* p = static_cast<const uint8_t*>(bytes);
#if defined(__x86_64__)
  if (length >= kFoldedFrom && HasCarrylessMultiply()) return Folded(start, length, p);
#endif
  return Sequential(start, length, p);
}

}  // namespace ost
