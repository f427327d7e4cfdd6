// The fixture of the NKT block tests: every test runs on files written big-endian (byte-order
// flag 0) and in host order, and checks that what it reads writes back to the same bytes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost::test {

class NktBlockTest : public ::testing::TestWithParam<bool> {
 protected:
  bool Big() const { return GetParam(); }
  std::vector<uint8_t> File(const std::vector<BlockSpec>& blocks, uint32_t key = 0) const {
    return BlockFileBuilder(Big(), key).Build(blocks);
  }
  // Reads and decodes the file, expecting success, and checks that it writes back unchanged.
  std::vector<std::unique_ptr<CFileBlock>> ReadRoundTrip(const std::vector<uint8_t>& file, uint32_t key = 0) {
    int result = -99;
    auto blocks = ReadNktBlocks(file, key, &result);
    EXPECT_EQ(result, kBlockOk);
    EXPECT_EQ(WriteNktBlocks(blocks, key), file);
    return blocks;
  }
  std::vector<std::unique_ptr<CFileBlock>> ReadRoundTrip(const std::vector<BlockSpec>& blocks) {
    return ReadRoundTrip(File(blocks));
  }
};

inline std::string ByteOrderName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "BigEndian" : "HostOrder";
}

}  // namespace ost::test
