#include "signature/kerberos/Des.h"

#include <array>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/Wipe.h"

namespace ost {
namespace {

// Bit numbers of the standard are 1-based from the most significant bit.

constexpr uint8_t kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                              35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                              46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr uint8_t kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// Left rotations of C and D before each round, accumulated.
constexpr uint8_t kRotations[16] = {1, 2, 4, 6, 8, 10, 12, 14, 15, 17, 19, 21, 23, 25, 27, 28};

constexpr uint8_t kIp[64] = {58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
                             14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
                             27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};

constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr uint8_t kSBoxes[8][4][16] = {{{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
                                        {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
                                        {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
                                        {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
                                       {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
                                        {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
                                        {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
                                        {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
                                       {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
                                        {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
                                        {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
                                        {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
                                       {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
                                        {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
                                        {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
                                        {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
                                       {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
                                        {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
                                        {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
                                        {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
                                       {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
                                        {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
                                        {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
                                        {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
                                       {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
                                        {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
                                        {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
                                        {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
                                       {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
                                        {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
                                        {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
                                        {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// Bit `n` (1-based from the top) of a `width`-bit value.
constexpr uint64_t Bit(uint64_t v, int n, int width) { return (v >> (width - n)) & 1; }

// The combined S-box and P tables: entry [i][x] is P applied to S-box i's output for the 6-bit
// input x, placed at S-box i's four bits.
constexpr std::array<std::array<uint32_t, 64>, 8> MakeSpTables() {
  std::array<std::array<uint32_t, 64>, 8> sp{};
  for (int i = 0; i < 8; ++i) {
    for (int x = 0; x < 64; ++x) {
      const int row = ((x >> 4) & 2) | (x & 1);
      const int column = (x >> 1) & 15;
      const uint32_t placed = static_cast<uint32_t>(kSBoxes[i][row][column]) << (28 - 4 * i);
      uint32_t permuted = 0;
      for (int j = 0; j < 32; ++j) permuted |= static_cast<uint32_t>(Bit(placed, kP[j], 32)) << (31 - j);
      sp[i][x] = permuted;
    }
  }
  return sp;
}
constexpr auto kSp = MakeSpTables();

constexpr uint32_t Rotl32(uint32_t x, int s) { return s == 0 ? x : (x << s) | (x >> (32 - s)); }

// The initial permutation as masked swaps between the two halves, and its inverse (the same
// swaps in reverse order; each swap undoes itself).
constexpr void SwapBits(uint32_t& a, uint32_t& b, int shift, uint32_t mask) {
  const uint32_t t = ((a >> shift) ^ b) & mask;
  b ^= t;
  a ^= t << shift;
}
constexpr void InitialPermutation(uint32_t& l, uint32_t& r) {
  SwapBits(l, r, 4, 0x0f0f0f0f);
  SwapBits(l, r, 16, 0x0000ffff);
  SwapBits(r, l, 2, 0x33333333);
  SwapBits(r, l, 8, 0x00ff00ff);
  SwapBits(l, r, 1, 0x55555555);
}
constexpr void FinalPermutation(uint32_t& l, uint32_t& r) {
  SwapBits(l, r, 1, 0x55555555);
  SwapBits(r, l, 8, 0x00ff00ff);
  SwapBits(r, l, 2, 0x33333333);
  SwapBits(l, r, 16, 0x0000ffff);
  SwapBits(l, r, 4, 0x0f0f0f0f);
}

// The swap network is the table of the standard: checked bit by bit while compiling.
constexpr bool InitialPermutationMatchesTable() {
  for (int n = 1; n <= 64; ++n) {
    const uint64_t in = uint64_t{1} << (64 - n);
    uint32_t l = static_cast<uint32_t>(in >> 32), r = static_cast<uint32_t>(in);
    InitialPermutation(l, r);
    const uint64_t out = (uint64_t{l} << 32) | r;
    uint64_t expected = 0;
    for (int j = 0; j < 64; ++j) expected |= Bit(in, kIp[j], 64) << (63 - j);
    if (out != expected) return false;
    FinalPermutation(l, r);
    if (((uint64_t{l} << 32) | r) != in) return false;
  }
  return true;
}
static_assert(InitialPermutationMatchesTable());

uint32_t Feistel(uint32_t r, const uint32_t subkey[2]) {
  uint32_t f = 0;
  for (int i = 0; i < 8; ++i) {
    // Expansion group i: the six bits from bit 4i (bit 32 for i = 0) onwards.
    const uint32_t e = Rotl32(r, (4 * i + 31) % 32) >> 26;
    const uint32_t k = (subkey[i & 1] >> (24 - 8 * (i >> 1))) & 63;
    f ^= kSp[i][e ^ k];
  }
  return f;
}

}  // namespace

void DesKeySetup(DesKeySchedule& schedule, const uint8_t key[8], int direction) {
  const uint64_t k = LoadBE64(key);
  uint64_t cd = 0;  // 56 bits
  for (int j = 0; j < 56; ++j) cd |= Bit(k, kPc1[j], 64) << (55 - j);
  uint32_t c = static_cast<uint32_t>(cd >> 28), d = static_cast<uint32_t>(cd & 0x0FFFFFFF);
  for (int round = 0; round < 16; ++round) {
    const int s = kRotations[round];
    const uint32_t cr = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
    const uint32_t dr = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
    const uint64_t rotated = (uint64_t{cr} << 28) | dr;
    uint32_t words[2] = {0, 0};
    for (int group = 0; group < 8; ++group) {
      uint32_t g = 0;
      for (int b = 0; b < 6; ++b) g = (g << 1) | static_cast<uint32_t>(Bit(rotated, kPc2[6 * group + b], 56));
      words[group & 1] |= g << (24 - 8 * (group >> 1));
    }
    const int slot = direction == kDesEncrypt ? round : 15 - round;
    schedule.subkeys[slot][0] = words[0];
    schedule.subkeys[slot][1] = words[1];
  }
}

void DesCryptBlock(const DesKeySchedule& schedule, uint8_t block[8]) {
  uint32_t l = LoadBE32(block), r = LoadBE32(block + 4);
  InitialPermutation(l, r);
  for (int round = 0; round < 16; ++round) {
    const uint32_t next = l ^ Feistel(r, schedule.subkeys[round]);
    l = r;
    r = next;
  }
  // The halves leave the last round exchanged.
  FinalPermutation(r, l);
  StoreBE32(block, r);
  StoreBE32(block + 4, l);
}

void Des3KeySetup(Des3KeySchedule& schedule, const uint8_t key[24], int direction) {
  if (direction == kDesEncrypt) {
    DesKeySetup(schedule.keys[0], key, kDesEncrypt);
    DesKeySetup(schedule.keys[1], key + 8, kDesDecrypt);
    DesKeySetup(schedule.keys[2], key + 16, kDesEncrypt);
  } else {
    DesKeySetup(schedule.keys[0], key + 16, kDesDecrypt);
    DesKeySetup(schedule.keys[1], key + 8, kDesEncrypt);
    DesKeySetup(schedule.keys[2], key, kDesDecrypt);
  }
}

void Des3CryptBlock(const Des3KeySchedule& schedule, uint8_t block[8]) {
  for (const DesKeySchedule& k : schedule.keys) DesCryptBlock(k, block);
}

namespace {

// CBC over whole blocks with any block operation.
template <class Crypt>
void CbcEncrypt(const uint8_t* in, uint8_t* out, uint32_t length, const uint8_t iv[8], Crypt crypt) {
  uint8_t prev[8];
  std::memcpy(prev, iv, 8);
  for (uint32_t pos = 0; pos + 8 <= length; pos += 8) {
    uint8_t x[8];
    for (int i = 0; i < 8; ++i) x[i] = in[pos + i] ^ prev[i];
    crypt(x);
    std::memcpy(out + pos, x, 8);
    std::memcpy(prev, x, 8);
  }
}

template <class Crypt>
void CbcDecrypt(const uint8_t* in, uint8_t* out, uint32_t length, const uint8_t iv[8], Crypt crypt) {
  uint8_t prev[8];
  std::memcpy(prev, iv, 8);
  for (uint32_t pos = 0; pos + 8 <= length; pos += 8) {
    uint8_t c[8], p[8];
    std::memcpy(c, in + pos, 8);
    std::memcpy(p, c, 8);
    crypt(p);
    for (int i = 0; i < 8; ++i) out[pos + i] = p[i] ^ prev[i];
    std::memcpy(prev, c, 8);
  }
}

}  // namespace

void DesCbcEncrypt(const uint8_t* in, uint8_t* out, uint32_t length, const uint8_t key[8], const uint8_t iv[8]) {
  DesKeySchedule s;
  DesKeySetup(s, key, kDesEncrypt);
  CbcEncrypt(in, out, length, iv, [&](uint8_t* b) { DesCryptBlock(s, b); });
  SecureZeroObject(s);
}

void DesCbcDecrypt(const uint8_t* in, uint8_t* out, uint32_t length, const uint8_t key[8], const uint8_t iv[8]) {
  DesKeySchedule s;
  DesKeySetup(s, key, kDesDecrypt);
  CbcDecrypt(in, out, length, iv, [&](uint8_t* b) { DesCryptBlock(s, b); });
  SecureZeroObject(s);
}

void Des3CbcEncrypt(const uint8_t* in, uint8_t* out, uint32_t length, const uint8_t key[24], const uint8_t iv[8]) {
  Des3KeySchedule s;
  Des3KeySetup(s, key, kDesEncrypt);
  CbcEncrypt(in, out, length, iv, [&](uint8_t* b) { Des3CryptBlock(s, b); });
  SecureZeroObject(s);
}

void Des3CbcDecrypt(const uint8_t* in, uint8_t* out, uint32_t length, const uint8_t key[24], const uint8_t iv[8]) {
  Des3KeySchedule s;
  Des3KeySetup(s, key, kDesDecrypt);
  CbcDecrypt(in, out, length, iv, [&](uint8_t* b) { Des3CryptBlock(s, b); });
  SecureZeroObject(s);
}

void DesFixParity(uint8_t* key, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const uint8_t upper = key[i] & 0xFE;
    key[i] = upper | ((__builtin_popcount(upper) & 1) ? 0 : 1);
  }
}

}  // namespace ost
