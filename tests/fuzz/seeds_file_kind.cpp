// Writes a minimal file of each reader kind into the folder given as the argument: the starting
// corpus of the file-kind fuzz target.
#include <string>

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FileKindBuilder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int n = 0;
  for (const auto& sample : ost::test::FileKindSamples()) {
    const std::string path = std::string(argv[1]) + "/kind" + std::to_string(sample.kind) + "_" + std::to_string(n++);
    if (!ost::test::WriteFile(path.c_str(), sample.bytes)) return 1;
  }
  return 0;
}
