#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "export/xls/CompoundFile.h"
#include "foundation/ByteOrder.h"

namespace ost::xls {
namespace {

TEST(CompoundFile, FatAndDifatSectorsByPaddedStreamSize) {
  struct Case {
    uint64_t padded;
    uint32_t fat, difat;
  } cases[] = {
      {4096, 1, 0}, {65536, 2, 0}, {7078912, 109, 0}, {7079424, 110, 1}, {20971520, 323, 2},
  };
  for (const Case& c : cases) {
    const CompoundShape shape = ShapeFor(c.padded);
    EXPECT_EQ(shape.workbookSectors, c.padded / 512) << c.padded;
    EXPECT_EQ(shape.fatSectors, c.fat) << c.padded;
    EXPECT_EQ(shape.difatSectors, c.difat) << c.padded;
  }
}

// For every size, the FAT must have an entry for every sector (its own and the DIFAT's
// included) and the header with the DIFAT sectors must list every FAT sector, or the file is
// damaged; and the tail is exactly the sectors the shape says.
TEST(CompoundFile, EveryShapeHoldsItsOwnSectors) {
  std::vector<uint64_t> sizes;
  for (uint64_t s = 4096; s < 9000000; s += 512 * 61) sizes.push_back(s);
  for (uint64_t s = 7070000 / 512 * 512; s < 7090000; s += 512) sizes.push_back(s);
  std::mt19937_64 random(7);
  for (int i = 0; i < 300; ++i) sizes.push_back((4096 + random() % 2000000000) / 512 * 512);
  for (uint64_t padded : sizes) {
    const CompoundShape shape = ShapeFor(padded);
    const uint64_t sectors = shape.workbookSectors + 16 + 1 + uint64_t{shape.fatSectors} + shape.difatSectors;
    ASSERT_GE(uint64_t{shape.fatSectors} * 128, sectors) << padded;
    ASSERT_GE(109 + uint64_t{shape.difatSectors} * 127, shape.fatSectors) << padded;
    ASSERT_LT(uint64_t{shape.fatSectors - 1} * 128, sectors) << padded << ": more FAT sectors than needed";
  }
  for (uint64_t padded : {uint64_t{4096}, uint64_t{7079424}, uint64_t{20971520}}) {
    const CompoundShape shape = ShapeFor(padded);
    size_t emitted = 0;
    ASSERT_TRUE(WriteCompoundTail(shape, padded, [&](const uint8_t*) { return ++emitted, true; }));
    EXPECT_EQ(emitted, 16 + shape.difatSectors + shape.fatSectors + 1u) << padded;
  }
}

TEST(CompoundFile, DirectorySizeIsTheUnpaddedStreamButAtLeast4096) {
  for (auto [unpadded, padded, expected] : {std::tuple{5000u, 5120u, 5000u}, std::tuple{100u, 4096u, 4096u}}) {
    const CompoundShape shape = ShapeFor(padded);
    std::vector<uint8_t> last;
    ASSERT_TRUE(WriteCompoundTail(shape, unpadded, [&](const uint8_t* s) { return last.assign(s, s + 512), true; }));
    EXPECT_EQ(LoadLE32(&last[128 + 120]), expected);  // the Workbook entry's size
    EXPECT_EQ(LoadLE32(&last[128 + 116]), 0u);        // from sector 0
    EXPECT_EQ(LoadLE32(&last[256 + 116]), padded / 512);
  }
}

// A failing sink stops the tail at once.
TEST(CompoundFile, AFailedWriteStopsTheTail) {
  int calls = 0;
  EXPECT_FALSE(WriteCompoundTail(ShapeFor(4096), 4096, [&](const uint8_t*) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace ost::xls
