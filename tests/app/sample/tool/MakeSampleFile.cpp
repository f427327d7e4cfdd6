// Writes the sample display file (SampleFile.h) the viewer is started on after a fresh build.
// Every byte comes from the NKT file builder of the tests.
//
//   ost_make_sample <path>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/app/sample/SampleFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <path>\n", argv[0]);
    return 2;
  }
  const std::vector<uint8_t> bytes = ost::test::BuildNktFile(ost::test::SampleDisplayFile());
  const std::string path = argv[1];
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
