// Writes NKT files made by the file builder into the folder given as the argument: the
// starting corpus of the NKT reader's fuzz target.
#include <string>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int n = 0;
  for (const auto& bytes : ost::test::NktReaderSeeds())
    if (!ost::test::WriteFile((std::string(argv[1]) + "/reader" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
