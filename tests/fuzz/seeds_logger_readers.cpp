// Writes logger files made by the fixture builders into the folder given as the argument: the
// starting corpus of the logger readers' fuzz target.
#include <string>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/LoggerSeeds.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int n = 0;
  for (const auto& bytes : ost::test::LoggerReaderSeeds())
    if (!ost::test::WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(), bytes)) return 1;
  return 0;
}
