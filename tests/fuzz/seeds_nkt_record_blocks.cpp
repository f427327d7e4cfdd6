// Writes NKT block files of the file-level, channel, group, data, event and ZEP classes into
// the folder given as the argument: the starting corpus of their fuzz target.
#include <string>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktRecordSeeds.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int n = 0;
  for (const auto& bytes : ost::test::NktRecordBlockSeeds())
    if (!ost::test::WriteFile((std::string(argv[1]) + "/records" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
