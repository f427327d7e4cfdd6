// Writes files of the oldest KT-family recorders (both versions, both data kinds) and PL/KT-P
// data images made by the fixture builders into the folder given as the argument: the starting
// corpus of the KT files' fuzz target.
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"

int main(int argc, char** argv) {
  using namespace ost::test;
  if (argc < 2) return 2;
  std::vector<std::vector<uint8_t>> seeds;
  for (int version : {1, 2})
    for (uint8_t kind : {uint8_t{0}, uint8_t{1}}) seeds.push_back(BuildKtLegacyFile(SampleKtLegacy(version, kind)));
  for (uint8_t family : {uint8_t{' '}, uint8_t{'!'}, uint8_t{'0'}, uint8_t{'1'}})
    for (uint16_t version : {16, 17, 18}) {
      KtImageSpec spec = SampleKtImage(family, version == 17 ? 0 : 1, version);
      seeds.push_back(BuildKtDataImage(spec).bytes);
      spec.stampedRows = 1;
      spec.stamps.assign(spec.rows.size(), KtRowStamp(12, 1, 2, 3, 4, 5, 6));
      seeds.push_back(BuildKtDataImage(spec).bytes);
    }
  int n = 0;
  for (const auto& bytes : seeds)
    if (!WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
