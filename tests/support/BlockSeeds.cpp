#include "tests/support/BlockSeeds.h"

#include "tests/support/BlockFileBuilder.h"

namespace ost::test {

std::vector<std::vector<uint8_t>> BlockContainerSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (bool big : {true, false}) {
    BlockFileBuilder builder(big, 0x12345678);
    BlockSpec scrambled = Single(0x02006300, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    scrambled.scrambled = true;
    BlockSpec noTrailer = Single(0x7E000100, {1, 2, 3});
    noTrailer.trailer = false;
    seeds.push_back(builder.Build({Single(0x01000100, std::vector<uint8_t>(16, 7)),
                                   Compound(0x02006100, {Compound(0x02006200, {scrambled, Single(0x02006400, {})})}),
                                   noTrailer}));
    seeds.push_back(builder.Build({NestedCompounds(6)}));
  }
  return seeds;
}

}  // namespace ost::test
