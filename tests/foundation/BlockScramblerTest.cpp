#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/BlockScrambler.h"

namespace ost {
namespace {

std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> b(n);
  uint32_t s = seed;
  for (auto& v : b) {
    s = s * 1664525u + 1013904223u;
    v = static_cast<uint8_t>(s >> 24);
  }
  return b;
}

BlockScrambleTableData TableFor(uint32_t key) {
  BlockScrambleTableData t;
  BlockScrambleTable(t, key);
  return t;
}

TEST(BlockScrambler, TwiceGivesBackTheInput) {
  const auto table = TableFor(0x1234567u);
  for (size_t length : {0, 3, 4, 6, 255, 256, 257, 1000}) {
    for (size_t offset : {0, 4, 7, 260, 1024}) {
      const auto original = Pattern(length, static_cast<uint32_t>(length * 31 + offset));
      auto inPlace = original;
      BlockScrambleApply(table, offset, length, inPlace.data(), inPlace.data());
      if (length >= 4) {
        EXPECT_NE(inPlace, original) << length << " at " << offset;
      }
      BlockUnscrambleApply(table, offset, length, inPlace.data(), inPlace.data());
      EXPECT_EQ(inPlace, original) << length << " at " << offset;

      std::vector<uint8_t> copy(length), back(length);
      BlockScrambleApply(table, offset, length, original.data(), copy.data());
      BlockUnscrambleApply(table, offset, length, copy.data(), back.data());
      EXPECT_EQ(back, original) << length << " at " << offset;
    }
  }
}

TEST(BlockScrambler, SixByteBodyXorsTheFirstWordOnly) {
  const auto table = TableFor(42);
  const std::vector<uint8_t> body = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  auto out = body;
  BlockScrambleApply(table, 0, out.size(), out.data(), out.data());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], body[i] ^ table.bytes[i]) << i;
  EXPECT_EQ(out[4], 0x50);
  EXPECT_EQ(out[5], 0x60);
}

TEST(BlockScrambler, BelowOneWordNothingHappens) {
  const auto table = TableFor(42);
  std::vector<uint8_t> body = {1, 2, 3};
  BlockScrambleApply(table, 0, body.size(), body.data(), body.data());
  EXPECT_EQ(body, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(BlockScrambler, OffsetPicksTheTableWordModulo64) {
  const auto table = TableFor(7);
  std::vector<uint8_t> zeros(8, 0), out(8);
  // 260 / 4 = 65, 65 mod 64 = 1: the stream starts at table word 1.
  BlockScrambleApply(table, 260, zeros.size(), zeros.data(), out.data());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], table.bytes[4 + i]) << i;
  // An offset inside a word counts by whole words (7 / 4 = 1).
  BlockScrambleApply(table, 7, 4, zeros.data(), out.data());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], table.bytes[4 + i]) << i;
  // The stream wraps after 256 bytes.
  std::vector<uint8_t> longZeros(264, 0), longOut(264);
  BlockScrambleApply(table, 0, longZeros.size(), longZeros.data(), longOut.data());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(longOut[256 + i], table.bytes[i]) << i;
}

// Every byte of a body, at any stream offset and from and to any address (a body inside a
// file's bytes need not be aligned), is XORed with its own table byte; the tail is copied.
TEST(BlockScrambler, EachByteMeetsItsTableByteAtAnyOffsetAndAddress) {
  const auto table = TableFor(0xC0FFEE);
  std::vector<uint8_t> source(310), target(310);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 37 + 11);
  for (size_t offset : {size_t{0}, size_t{4}, size_t{252}, size_t{1001}})
    for (size_t shift : {size_t{0}, size_t{1}, size_t{3}}) {
      const size_t length = 301;
      BlockScrambleApply(table, offset, length, source.data() + shift, target.data() + (3 - shift));
      for (size_t i = 0; i < length; ++i) {
        const uint8_t key = i < length / 4 * 4 ? table.bytes[((offset / 4 + i / 4) % 64) * 4 + i % 4] : 0;
        ASSERT_EQ(target[3 - shift + i], source[shift + i] ^ key) << offset << " " << shift << " " << i;
      }
    }
}

// The scrambler XORs runs of bytes at a time; it must give what XORing word by word from the
// table word (offset / 4) % 64 gives, at every length around a word, a run and the table's end,
// from every table word, in place and between buffers at any address.
TEST(BlockScrambler, RunsGiveWhatWordByWordGives) {
  const auto table = TableFor(0xA5A5F00Du);
  const auto wordByWord = [&](size_t offset, std::vector<uint8_t> bytes) {
    size_t t = (offset / 4) % 64;
    for (size_t w = 0; w + 4 <= bytes.size() / 4 * 4; w += 4, t = (t + 1) % 64)
      for (size_t k = 0; k < 4; ++k) bytes[w + k] ^= table.bytes[t * 4 + k];
    return bytes;
  };
  const size_t lengths[] = {0,  1,   2,   3,   4,   5,   7,   8,   15,  16,  17,  19,  31,  32,   33,   63,   64,
                            65, 252, 253, 255, 256, 257, 259, 260, 268, 511, 512, 513, 515, 1023, 1024, 1029, 2049};
  for (const size_t length : lengths)
    for (size_t offset = 0; offset < 264; offset += offset < 12 ? 1 : 13) {
      const auto original = Pattern(length + 3, static_cast<uint32_t>(length * 7 + offset));
      const std::vector<uint8_t> body(original.begin(), original.begin() + static_cast<ptrdiff_t>(length));
      const auto expected = wordByWord(offset, body);
      auto inPlace = body;
      BlockScrambleApply(table, offset, length, inPlace.data(), inPlace.data());
      ASSERT_EQ(inPlace, expected) << length << " at " << offset;
      for (size_t shift : {size_t{1}, size_t{3}}) {
        std::vector<uint8_t> target(length + 3, 0xEE);
        BlockScrambleApply(table, offset, length, original.data() + shift, target.data() + (3 - shift));
        const std::vector<uint8_t> source(original.begin() + static_cast<ptrdiff_t>(shift),
                                          original.begin() + static_cast<ptrdiff_t>(shift + length));
        const auto shifted = wordByWord(offset, source);
        ASSERT_TRUE(std::equal(shifted.begin(), shifted.end(), target.begin() + static_cast<ptrdiff_t>(3 - shift)))
            << length << " at " << offset << " shift " << shift;
        // Nothing is written outside the body.
        for (size_t i = 0; i < 3 - shift; ++i) ASSERT_EQ(target[i], 0xEE);
        for (size_t i = 3 - shift + length; i < target.size(); ++i) ASSERT_EQ(target[i], 0xEE);
      }
    }
}

TEST(BlockScrambler, TableIsAPermutationForEveryKey) {
  std::vector<uint32_t> keys = {0, 1, 61, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
  for (uint32_t k = 0; k < 20000; ++k) keys.push_back(k * 2654435761u);
  for (uint32_t key : keys) {
    auto table = TableFor(key);
    std::sort(std::begin(table.bytes), std::end(table.bytes));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(table.bytes[i], i) << "key " << key;
  }
}

// Files scrambled by earlier writers must stay readable: the generator's constants fix these
// tables (computed apart from this code from the generator's definition).
TEST(BlockScrambler, TablesOfKnownKeysStayTheSame) {
  struct Case {
    uint32_t key;
    std::array<uint8_t, 16> first;
  };
  const Case cases[] = {
      {0, {0x10, 0xea, 0x8c, 0x52, 0x67, 0x1b, 0xbd, 0x15, 0xd8, 0x35, 0xd9, 0x4a, 0x05, 0x07, 0x7f, 0xf9}},
      {1, {0xcb, 0x41, 0x5b, 0xee, 0xd1, 0x39, 0x21, 0x35, 0xb1, 0x75, 0xae, 0x6a, 0x4c, 0xa7, 0x95, 0x34}},
      {0xDEADBEEF, {0xd0, 0xa5, 0x76, 0x7e, 0xeb, 0x8b, 0x6a, 0x06, 0x3e, 0x09, 0xc3, 0x3b, 0x13, 0x80, 0x75, 0xad}},
  };
  // Each key asked twice running and again after another key, as the table last made is kept.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      for (int again = 0; again < 2; ++again) {
        const auto table = TableFor(c.key);
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), table.bytes)) << "key " << c.key;
      }
}

// The table kept from the last key is never handed out for another one: each equals the table
// a thread that kept none makes.
TEST(BlockScrambler, TheTableOfAKeyIsTheTableMadeForIt) {
  for (uint32_t key : {5u, 5u, 7u, 5u, 0u, 0u, 0xFFFFFFFFu, 61u}) {
    BlockScrambleTableData kept, fresh;
    BlockScrambleTable(kept, key);
    std::thread([&] { BlockScrambleTable(fresh, key); }).join();
    EXPECT_EQ(std::memcmp(kept.bytes, fresh.bytes, sizeof fresh.bytes), 0) << key;
  }
}

TEST(BlockScrambler, KeyFromTimeIsTheSecondsPlusOne) {
  for (int i = 0; i < 3; ++i) {
    const uint32_t key = BlockScrambleKeyFromTime();
    EXPECT_GE(key, 1u);
    EXPECT_LE(key, 61u);
  }
}

}  // namespace
}  // namespace ost
