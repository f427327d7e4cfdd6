// Writes secured sectioned KT-P data files and parameter files made by the fixture builder into
// the folder given as the argument: the starting corpus of the KT-P files' fuzz target.
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/KtpFileBuilder.h"

int main(int argc, char** argv) {
  using namespace ost::test;
  if (argc < 2) return 2;
  std::vector<KtpFileSpec> specs;
  for (uint8_t family : {uint8_t('0'), uint8_t('1')})
    for (uint8_t kind : {uint8_t(0), uint8_t(1)}) specs.push_back(SampleKtpDataFile(family, kind));
  specs.push_back(SampleKtpParameterFile());

  // Pieces of a combined recording with a gap between them.
  KtpFileSpec combined = SampleKtpDataFile('0', 1);
  KtpCombineSpec first, second;
  first.lastCombined = 4, first.lastStored = 4;
  second.kind = 16, second.firstCombined = 9, second.lastCombined = 12, second.firstStored = 5, second.lastStored = 8;
  combined.sections.push_back({kKtpCombine, KtpFileCombine({first, second})});
  specs.push_back(combined);

  // Sections the object keeps without reading them, a short-form log, 36-byte user records.
  KtpFileSpec kept = SampleKtpDataFile('1', 0);
  kept.sections.push_back({kKtpType8, std::vector<uint8_t>(9, 8)});
  kept.sections.push_back({77, std::vector<uint8_t>(13, 7)});
  kept.sections[0].body = KtpUserTable({{1, 1, "ALICE"}, {2, 2, "BOB"}}, 1);
  kept.sections[2].body = KtpOperationLog({{}, {}}, 0);
  kept.info.length = 43;
  specs.push_back(kept);

  // No log: a user action makes one.
  KtpFileSpec noLog = SampleKtpDataFile('0', 0);
  noLog.sections.erase(noLog.sections.begin() + 2);
  specs.push_back(noLog);

  int n = 0;
  for (const auto& spec : specs)
    if (!WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(), BuildKtpFile(spec).bytes)) return 1;
  return 0;
}
