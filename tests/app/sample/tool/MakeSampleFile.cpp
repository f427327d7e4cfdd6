// Writes the sample display file (SampleFile.h) the viewer is started on after a fresh build,
// and the settings file beside it. The data file's bytes come from the NKT file builder of the
// tests; the settings are saved by the viewer's data document.
//
//   ost_make_sample <path>
#include <cstdio>
#include <string>

#include "tests/app/sample/SampleFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <path>\n", argv[0]);
    return 2;
  }
  std::string why;
  if (!ost::test::WritePlantSample(argv[1], why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  return 0;
}
