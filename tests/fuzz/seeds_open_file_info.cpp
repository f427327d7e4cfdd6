// Writes seed open-file-info files for its fuzz target into the folder given: a listed-file
// hand-over with several entries, a logging hand-over, and a scrambled login.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/TextScrambler.h"
#include "tests/support/OpenFileInfoBuilder.h"

int main(int argc, char** argv) {
  using namespace ost;
  if (argc < 2) return 1;
  const std::filesystem::path out = argv[1];
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream f(out / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  std::vector<uint8_t> listed =
      test::BuildOpenFileInfo(3, {{2, 0x500001, {u"F001.kld", u"F002.kld"}}, {0, 0x500000, {}}, {1, 7, {u"G.kld"}}});
  char login[160];
  if (ScrambleText("operator", login, sizeof login, kScrambleModeScrambled) == 0)
    std::memcpy(listed.data() + 520, login, std::strlen(login));
  write("listed", listed);
  std::vector<uint8_t> logging = test::BuildOpenFileInfo(0, {});
  logging[1752] = 1;
  write("logging", logging);
  return 0;
}
