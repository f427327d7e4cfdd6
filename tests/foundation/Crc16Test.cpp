#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/Crc16.h"

namespace ost {
namespace {

// Bytes (31 i + i / 256) mod 256: the long input of the check table.
std::vector<uint8_t> LongBuffer() {
  std::vector<uint8_t> b(100000);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
  return b;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Ramp() {
  std::vector<uint8_t> b(256);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
  return b;
}

// Check values computed apart from this code, with a bit-by-bit CRC (reflected 0xA001).
TEST(Crc16, CheckValues) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    uint16_t start;
    uint16_t crc;
  };
  const Case cases[] = {
      {"digits 1-9 (CRC-16/MODBUS check)", Bytes("123456789"), kCrc16Start, 0x4B37},
      {"digits 1-9 from 0 (CRC-16/ARC check)", Bytes("123456789"), 0x0000, 0xBB3D},
      {"empty", {}, kCrc16Start, 0xFFFF},
      {"0x00", {0x00}, kCrc16Start, 0x40BF},
      {"0xFF", {0xFF}, kCrc16Start, 0x00FF},
      {"'A'", {0x41}, kCrc16Start, 0x707F},
      {"0x80", {0x80}, kCrc16Start, 0xE0BE},
      {"0..255", Ramp(), kCrc16Start, 0xDE6C},
      {"100000 bytes", LongBuffer(), kCrc16Start, 0xA473},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc16Update(c.start, c.data.size(), c.data.data()), c.crc) << c.name;
  }
}

TEST(Crc16, ContinuesOverFurtherBuffers) {
  const auto data = LongBuffer();
  const uint16_t whole = Crc16Update(kCrc16Start, data.size(), data.data());
  for (size_t split : {size_t{0}, size_t{1}, size_t{7}, size_t{4096}, data.size() - 1, data.size()}) {
    const uint16_t first = Crc16Update(kCrc16Start, split, data.data());
    EXPECT_EQ(Crc16Update(first, data.size() - split, data.data() + split), whole) << "split " << split;
  }
}

// Every length up to a few blocks of the fast paths and some long ones, at every start alignment
// of a sixteen-byte load, over patterned and random bytes from assorted starting values, against
// the CRC computed one bit at a time.
TEST(Crc16, EveryLengthAndAlignmentAgreesWithTheBitwiseCrc) {
  const auto bitwise = [](uint16_t c, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      c = static_cast<uint16_t>(c ^ p[i]);
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
    }
    return c;
  };
  std::mt19937 random(2026);
  std::vector<uint8_t> noise(LongBuffer().size());
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  const struct {
    const char* name;
    std::vector<uint8_t> data;
  } sets[] = {{"patterned", LongBuffer()}, {"random", noise}};
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (size_t n : {1023u, 4096u, 4111u, 65537u}) lengths.push_back(n);
  for (const auto& set : sets)
    for (size_t n : lengths)
      for (size_t offset = 0; offset < 16; ++offset) {
        const uint16_t start = offset % 4 == 0 ? kCrc16Start : static_cast<uint16_t>(random());
        ASSERT_EQ(Crc16Update(start, n, set.data.data() + offset), bitwise(start, set.data.data() + offset, n))
            << set.name << " length " << n << " offset " << offset << " start " << start;
        // The form laid out for the 22 bytes of a block header.
        if (n == 22) {
          ASSERT_EQ(Crc16Update22(start, set.data.data() + offset), bitwise(start, set.data.data() + offset, n))
              << set.name << " offset " << offset << " start " << start;
        }
      }
  // Random headers from random starting values, and the all-zero and all-one ones.
  for (int i = 0; i < 20000; ++i) {
    uint8_t header[22];
    for (uint8_t& b : header) b = static_cast<uint8_t>(i < 2 ? (i == 0 ? 0x00 : 0xFF) : random());
    const uint16_t start = i % 3 == 0 ? kCrc16Start : static_cast<uint16_t>(random());
    ASSERT_EQ(Crc16Update22(start, header), bitwise(start, header, sizeof header)) << i;
  }
}

// Each input in an allocation of its own length, so that a read before its first or past its
// last byte shows under the address sanitizer: every length up to four blocks and a few longer
// (a block header's 22 bytes through its own form too), random bytes from assorted starting
// values, against the CRC taken a byte at a time.
TEST(Crc16, InputsOfTheirOwnLengthAgreeWithTheBytewiseCrc) {
  uint16_t table[256];
  for (uint32_t i = 0; i < 256; ++i) {
    uint16_t c = static_cast<uint16_t>(i);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
    table[i] = c;
  }
  const auto bytewise = [&table](uint16_t c, const std::vector<uint8_t>& data) {
    for (uint8_t b : data) c = static_cast<uint16_t>((c >> 8) ^ table[(c ^ b) & 0xFF]);
    return c;
  };
  std::mt19937 random(64);
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 64; ++n) lengths.push_back(n);
  for (size_t n : {79u, 80u, 81u, 127u, 128u, 129u, 830u}) lengths.push_back(n);
  for (size_t n : lengths)
    for (int round = 0; round < 8; ++round) {
      const auto data = std::make_unique<uint8_t[]>(n);
      std::vector<uint8_t> copy(n);
      for (size_t i = 0; i < n; ++i) copy[i] = data[i] = static_cast<uint8_t>(random());
      const uint16_t start = round == 0 ? kCrc16Start : round == 1 ? 0 : static_cast<uint16_t>(random());
      ASSERT_EQ(Crc16Update(start, n, data.get()), bytewise(start, copy)) << "length " << n << " start " << start;
      // The form laid out for a block header reads its 22 bytes and no others.
      if (n == 22) {
        ASSERT_EQ(Crc16Update22(start, data.get()), bytewise(start, copy)) << "start " << start;
      }
    }
}

// Two stretches checked apart and joined give the CRC of the whole, at every kind of split and
// from either starting value, and a length past 4 GiB shifts as its zero bytes would.
TEST(Crc16, CombineJoinsStretchesCheckedApart) {
  const auto data = LongBuffer();
  for (uint16_t start : {kCrc16Start, uint16_t{0}, uint16_t{0x1234}})
    for (size_t split : {size_t{0}, size_t{1}, size_t{2}, size_t{15}, size_t{16}, size_t{255}, size_t{4096},
                         data.size() / 3, data.size() - 1, data.size()}) {
      const uint16_t first = Crc16Update(start, split, data.data());
      const uint16_t second = Crc16Update(0, data.size() - split, data.data() + split);
      EXPECT_EQ(Crc16Combine(first, second, data.size() - split), Crc16Update(start, data.size(), data.data()))
          << "start " << start << " split " << split;
    }
  // Zero bytes from 0 leave the register at 0, so the CRC of n zero bytes from `first` is the
  // combination with a second stretch of zeros whose CRC from 0 is 0.
  const std::vector<uint8_t> zeros(3 << 20, 0);
  uint16_t twelve = kCrc16Start;
  for (int i = 0; i < 4; ++i) twelve = Crc16Update(twelve, zeros.size(), zeros.data());
  EXPECT_EQ(Crc16Combine(kCrc16Start, 0, 4 * zeros.size()), twelve);
  // A length past 4 GiB: one shift by 2^32 zero bytes is two shifts by 2^31.
  EXPECT_EQ(Crc16Combine(0xBEEF, 0, uint64_t{1} << 32), Crc16Combine(Crc16Combine(0xBEEF, 0, uint64_t{1} << 31), 0,
                                                                      uint64_t{1} << 31));
}

TEST(Crc16, AlignUp4) {
  const std::pair<uint64_t, uint64_t> cases[] = {
      {0, 0},
      {1, 4},
      {2, 4},
      {3, 4},
      {4, 4},
      {5, 8},
      {8, 8},
      {1021, 1024},
      {0xFFFFFFFCu, 0xFFFFFFFCu},
      {0xFFFFFFFDu, 0x100000000ull},  // a size near 4 GiB does not wrap to 0
  };
  for (auto [n, aligned] : cases) EXPECT_EQ(AlignUp4(n), aligned) << n;
}

}  // namespace
}  // namespace ost
