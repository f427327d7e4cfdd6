// Writes plain and secured KTA files made by the fixture builder into the folder given as the
// argument: the starting corpus of the KTA readers' fuzz target.
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/KtaImageBuilder.h"

int main(int argc, char** argv) {
  using namespace ost::test;
  if (argc < 2) return 2;
  std::vector<std::vector<uint8_t>> seeds;
  for (bool big : {false, true}) {
    for (uint32_t kind : {1u, 2u}) {
      KtaImagePlan image = SampleKtaImage(big, true, kind);
      seeds.push_back(BuildKtaImage(image).bytes);
      image.optional.push_back(LogScaleSection(big, {{2, 1}, {2, 2}}));
      image.alarms.clear();
      seeds.push_back(BuildKtaImage(image).bytes);
    }
    seeds.push_back(BuildKtaSecuredFile(SampleKtaSecured(big)).bytes);
    seeds.push_back(BuildKtaSecuredFile(SampleKtaSecured(big, 0x1234567)).bytes);
    KtaSecuredPlan ten = SampleKtaSecured(big);
    ten.order = {0x02000001, 0x02000002, 0x02000003, 0x02000004, 0x02000005,
                 0x02000006, 0x02000011, 0x02000008, 0x02000001, 0x02000005};
    seeds.push_back(BuildKtaSecuredFile(ten).bytes);
  }
  int n = 0;
  for (const auto& bytes : seeds)
    if (!WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
