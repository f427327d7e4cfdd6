// Writes NKT block files made by the body builders into the folder given as the argument: the
// starting corpus of the NKT block fuzz target.
#include <string>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/BlockSeeds.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int n = 0;
  for (const auto& bytes : ost::test::NktBlockSeeds())
    if (!ost::test::WriteFile((std::string(argv[1]) + "/nkt" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
