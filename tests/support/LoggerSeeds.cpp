#include "tests/support/LoggerSeeds.h"

#include "tests/support/FenLoggerBuilder.h"
#include "tests/support/FenPlusBuilder.h"

namespace ost::test {

std::vector<std::vector<uint8_t>> LoggerReaderSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (uint16_t version : {7, 8, 9, 11}) {
    seeds.push_back(BuildFenLogFile(SampleFenLogFixture(version, 6)).bytes);
    seeds.push_back(BuildFenLogFile(SampleFenLogFixture(version, 1)).bytes);
  }
  seeds.push_back(BuildFenPlusFile(SampleFenPlusFixture(6)).bytes);
  seeds.push_back(BuildFenPlusFile(SampleFenPlusFixture(0)).bytes);
  FenPlusFileFixture bare = SampleFenPlusFixture(2);
  bare.hardwareCount = 0;
  seeds.push_back(BuildFenPlusFile(bare).bytes);
  return seeds;
}

}  // namespace ost::test
