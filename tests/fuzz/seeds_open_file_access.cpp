// Writes files of every kind the front end opens, made by the fixture builders, into the folder
// given as the argument: the starting corpus of the front end's fuzz target. Detection's minimal
// headers and the seeds of every reader's own fuzz target are among them.
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FileKindBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"
#include "tests/support/LoggerSeeds.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/NlFileBuilder.h"
#include "tests/support/ZyFileBuilder.h"

int main(int argc, char** argv) {
  using namespace ost::test;
  if (argc < 2) return 2;
  std::vector<std::vector<uint8_t>> seeds;
  const auto add = [&seeds](const std::vector<std::vector<uint8_t>>& more) { seeds.insert(seeds.end(), more.begin(), more.end()); };
  for (const KindSample& sample : FileKindSamples()) seeds.push_back(sample.bytes);
  add(NktReaderSeeds());
  add(NlReaderSeeds());
  add(ZyReaderSeeds());
  add(LoggerReaderSeeds());
  for (bool big : {false, true}) {
    for (uint32_t dataKind : {1u, 2u}) seeds.push_back(BuildKtaImage(SampleKtaImage(big, true, dataKind)).bytes);
    seeds.push_back(BuildKtaSecuredFile(SampleKtaSecured(big, 0x1234567)).bytes);
  }
  for (int version : {1, 2})
    for (uint8_t dataKind : {uint8_t{0}, uint8_t{1}}) seeds.push_back(BuildKtLegacyFile(SampleKtLegacy(version, dataKind)));
  for (uint8_t family : {uint8_t{' '}, uint8_t{'!'}, uint8_t{'0'}, uint8_t{'1'}})
    seeds.push_back(BuildKtDataImage(SampleKtImage(family, 1, 16)).bytes);
  for (uint8_t family : {uint8_t{'0'}, uint8_t{'1'}})
    for (uint8_t dataKind : {uint8_t{0}, uint8_t{1}}) seeds.push_back(BuildKtpFile(SampleKtpDataFile(family, dataKind)).bytes);
  seeds.push_back(BuildKtpFile(SampleKtpParameterFile()).bytes);
  int n = 0;
  for (const auto& bytes : seeds)
    if (!WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
