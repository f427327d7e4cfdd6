// Writes seed archives for the unpacker's fuzz target into the folder given: stored and
// deflated entries, nested folders and an empty folder, packed by the module itself.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/zip/Zip.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const fs::path out = argv[1];
  const fs::path tree = out / ".seed-tree";
  fs::create_directories(tree / "sub" / "empty");
  std::ofstream(tree / "a.txt") << "recorder channel alarm 12.5 recorder channel alarm 12.5";
  std::ofstream(tree / "sub" / "b.bin") << std::string("\x01\x02\x03\x00\xff", 5);
  std::ofstream(tree / "empty.dat");
  for (int compress : {0, 1}) {
    std::string name = (out / ("seed" + std::to_string(compress) + ".zip")).string();
    if (ost::ZipFolder(tree.c_str(), compress, name.c_str()) != ost::kZipOk) return 1;
  }
  fs::remove_all(tree);
  return 0;
}
