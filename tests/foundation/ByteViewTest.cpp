#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/ByteView.h"

namespace ost {
namespace {

const std::vector<uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

TEST(ByteReaderAt, FieldsInsideAreReadInTheViewsOrderAndOutsideGiveZeroAndFail) {
  struct Row {
    uint64_t offset;
    int width;
    uint64_t little, big;  // 0 for both when outside
    bool inside;
  };
  const Row rows[] = {
      {0, 1, 0x01, 0x01, true}, {9, 1, 0x0A, 0x0A, true},
      {10, 1, 0, 0, false},     {8, 2, 0x0A09, 0x090A, true},
      {9, 2, 0, 0, false},      {6, 4, 0x0A090807, 0x0708090A, true},
      {7, 4, 0, 0, false},      {2, 8, 0x0A09080706050403, 0x030405060708090A, true},
      {3, 8, 0, 0, false},      {~uint64_t{0}, 4, 0, 0, false},  // no wrap of offset + width
  };
  for (const Row& row : rows) {
    for (Endian order : {Endian::kLittle, Endian::kBig}) {
      const ByteReader r(kBytes, order);
      uint64_t v = 0;
      switch (row.width) {
        case 1: v = r.u8At(row.offset); break;
        case 2: v = r.u16At(row.offset); break;
        case 4: v = r.u32At(row.offset); break;
        case 8: v = r.u64At(row.offset); break;
      }
      EXPECT_EQ(v, order == Endian::kBig ? row.big : row.little) << row.offset << " " << row.width;
      EXPECT_EQ(r.ok(), row.inside) << row.offset << " " << row.width;
    }
  }
}

TEST(ByteReaderAt, AFailureStaysButLaterReadsAtAnOffsetAnswerFromTheirOwnBounds) {
  ByteReader r(kBytes);
  EXPECT_EQ(r.u32At(8), 0u);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.u16At(0), 0x0201u);
  EXPECT_FALSE(r.ok());
  // The cursor reads refuse after a failure: the position cannot be trusted.
  EXPECT_EQ(r.u8(), 0u);
  EXPECT_EQ(r.pos(), 0u);
}

TEST(ByteReaderAt, ViewsSpansAndCopiesAreBoundedAndKeepTheOrder) {
  const ByteReader r(kBytes, Endian::kBig);
  const ByteReader inner = r.subAt(4, 4);
  EXPECT_TRUE(inner.ok());
  EXPECT_EQ(inner.u16At(2), 0x0708u);
  EXPECT_FALSE(inner.subAt(2, 3).ok());
  EXPECT_EQ(r.spanAt(8, 2).size(), 2u);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.spanAt(8, 3).empty());
  EXPECT_FALSE(r.ok());

  const ByteReader q(kBytes);
  uint8_t out[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(q.bytesAt(8, out, 4));
  EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0);
  EXPECT_EQ(q.restAt(10).size(), 0u);
  EXPECT_FALSE(ByteReader::Failed().ok());
}

TEST(ByteReaderCursor, TheViewsOrderIsTheDefaultAndAnExplicitOrderOverridesIt) {
  ByteReader big(kBytes, Endian::kBig);
  EXPECT_EQ(big.u16(), 0x0102u);
  EXPECT_EQ(big.u16(false), 0x0403u);
  ByteReader sub = big.sub(4);
  EXPECT_EQ(sub.u32(), 0x05060708u);
  EXPECT_EQ(sub.u8(), 0u);
  EXPECT_FALSE(sub.ok());
  EXPECT_TRUE(big.ok());
}

TEST(ByteWriter, GrowingFixedAndOverAcallersBufferEachKeepTheirBounds) {
  // Growing: a gap holds the fill byte.
  ByteWriter grows(Endian::kBig, 0xEE);
  grows.u16At(4, 0x0102);
  EXPECT_EQ(grows.take(), (std::vector<uint8_t>{0xEE, 0xEE, 0xEE, 0xEE, 0x01, 0x02}));

  // Fixed: a write past the end writes nothing and fails for good.
  ByteWriter fixed(4, Endian::kLittle);
  fixed.u16At(2, 0x0102).u16At(3, 0xFFFF).u8At(0, 7);
  EXPECT_FALSE(fixed.ok());
  EXPECT_EQ(fixed.bytes(), (std::vector<uint8_t>{0, 0, 0x02, 0x01}));

  // Over a caller's buffer, which keeps its size.
  uint8_t target[4] = {};
  ByteWriter over = ByteWriter::Over(target, Endian::kBig);
  over.u32At(0, 0x01020304);
  EXPECT_TRUE(over.ok());
  EXPECT_EQ(target[0], 0x01);
  EXPECT_EQ(target[3], 0x04);
  over.u8(9);
  EXPECT_FALSE(over.ok());
}

TEST(ByteWriter, TextFieldsAreCutToTheirWidth) {
  ByteWriter w(6, Endian::kLittle, 0xEE);
  w.textAt(0, "abcdefgh", 3).textAt(3, "x", 3);
  EXPECT_EQ(w.take(), (std::vector<uint8_t>{'a', 'b', 'c', 'x', 0, 0}));
  ByteWriter a;
  a.fixedText("abcdef", 4);
  EXPECT_EQ(a.take(), (std::vector<uint8_t>{'a', 'b', 'c', 0}));
}

TEST(ByteWriter, WhatItWritesTheReaderReadsBack) {
  for (Endian order : {Endian::kLittle, Endian::kBig}) {
    ByteWriter w(order);
    w.u8(1).i16(-2).u32(3).i64(-4).f32(1.5f).f64(-2.25);
    const std::vector<uint8_t> bytes = w.take();
    ByteReader r(bytes, order);
    EXPECT_EQ(r.u8(), 1u);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u32(), 3u);
    EXPECT_EQ(r.i64(), -4);
    EXPECT_EQ(r.f32(), 1.5f);
    EXPECT_EQ(r.f64(), -2.25);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
  }
}

}  // namespace
}  // namespace ost
