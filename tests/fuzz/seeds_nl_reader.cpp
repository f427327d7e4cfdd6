// Writes NL files made by the fixture builder into the folder given as the argument: the starting
// corpus of the NL reader's fuzz target.
#include <string>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NlFileBuilder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int n = 0;
  for (const auto& bytes : ost::test::NlReaderSeeds())
    if (!ost::test::WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
