// Writes files of the three formats the KT, PL and KT-P adapters read, made by the fixture
// builders, into the folder given as the argument: the starting corpus of the adapters' fuzz
// target.
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtpFileBuilder.h"

int main(int argc, char** argv) {
  using namespace ost::test;
  if (argc < 2) return 2;
  std::vector<std::vector<uint8_t>> seeds;
  for (int version : {1, 2})
    for (uint8_t kind : {uint8_t{0}, uint8_t{1}}) seeds.push_back(BuildKtLegacyFile(SampleKtLegacy(version, kind)));
  for (uint8_t family : {uint8_t{' '}, uint8_t{'!'}})
    for (uint16_t version : {16, 17, 18}) seeds.push_back(BuildKtDataImage(SampleKtImage(family, 1, version)).bytes);
  for (uint8_t family : {uint8_t{'0'}, uint8_t{'1'}})
    for (uint8_t kind : {uint8_t{0}, uint8_t{1}}) seeds.push_back(BuildKtpFile(SampleKtpDataFile(family, kind)).bytes);
  KtpFileSpec combined = SampleKtpDataFile('0', 0);
  KtpCombineSpec first, second;
  first.lastCombined = 4, first.lastStored = 4;
  second.firstCombined = 7, second.lastCombined = 10, second.firstStored = 5, second.lastStored = 8;
  combined.sections.push_back({kKtpCombine, KtpFileCombine({first, second})});
  seeds.push_back(BuildKtpFile(combined).bytes);
  int n = 0;
  for (const auto& bytes : seeds)
    if (!WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
