#include "tests/support/OlderSeeds.h"

#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/KtpFileBuilder.h"

namespace ost::test {

std::vector<std::vector<uint8_t>> OlderRecorderSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (bool big : {false, true}) {
    for (uint32_t dataKind : {1u, 2u}) seeds.push_back(BuildKtaImage(SampleKtaImage(big, true, dataKind)).bytes);
    seeds.push_back(BuildKtaSecuredFile(SampleKtaSecured(big, 0x1234567)).bytes);
  }
  for (int version : {1, 2})
    for (uint8_t dataKind : {uint8_t{0}, uint8_t{1}})
      seeds.push_back(BuildKtLegacyFile(SampleKtLegacy(version, dataKind)));
  for (uint8_t family : {uint8_t{' '}, uint8_t{'!'}, uint8_t{'0'}, uint8_t{'1'}})
    seeds.push_back(BuildKtDataImage(SampleKtImage(family, 1, 16)).bytes);
  for (uint8_t family : {uint8_t{'0'}, uint8_t{'1'}})
    for (uint8_t dataKind : {uint8_t{0}, uint8_t{1}})
      seeds.push_back(BuildKtpFile(SampleKtpDataFile(family, dataKind)).bytes);
  seeds.push_back(BuildKtpFile(SampleKtpParameterFile()).bytes);
  return seeds;
}

}  // namespace ost::test
