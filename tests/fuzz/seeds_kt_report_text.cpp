// Writes the older recorders' comma-separated files made by the fixture builder into the folder
// given as the argument: the starting corpus of the older report text fuzz target.
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/KtCommaFileBuilder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int n = 0;
  for (const std::string& text : ost::test::KtCommaFileSeeds())
    if (!ost::test::WriteFile((std::string(argv[1]) + "/seed" + std::to_string(n++)).c_str(),
                              std::vector<uint8_t>(text.begin(), text.end())))
      return 1;
  return 0;
}
