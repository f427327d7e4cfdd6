// Writes files of every kind the front end opens, made by the fixture builders, into the folder
// given as the argument: the starting corpus of the information open's fuzz target (the front
// end's own corpus).
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FileKindBuilder.h"
#include "tests/support/LoggerSeeds.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/OlderSeeds.h"
#include "tests/support/ZyFileBuilder.h"

int main(int argc, char** argv) {
  using namespace ost::test;
  if (argc < 2) return 2;
  std::vector<std::vector<uint8_t>> seeds;
  const auto add = [&seeds](const std::vector<std::vector<uint8_t>>& more) {
    seeds.insert(seeds.end(), more.begin(), more.end());
  };
  for (const KindSample& sample : FileKindSamples()) seeds.push_back(sample.bytes);
  add(NktReaderSeeds());
  add(NlReaderSeeds());
  add(ZyReaderSeeds());
  add(LoggerReaderSeeds());
  add(OlderRecorderSeeds());
  int n = 0;
  for (const auto& bytes : seeds)
    if (!WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
