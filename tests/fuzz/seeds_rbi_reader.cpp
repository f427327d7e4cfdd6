// Writes the binary report files of the generator (tests/reports/make_rbi.py) into the folder
// given as the argument: the starting corpus of the binary report fuzz target. The generator's
// ".lines" files are written beside them; the fuzzer reads them as further inputs.
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  namespace fs = std::filesystem;
  // This source's path as the compiler saw it: relative paths are relative to the build folder,
  // two levels above this program (<build>/tests/fuzz/).
  fs::path source(__FILE__);
  if (source.is_relative()) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return 1;
    source = self.parent_path().parent_path().parent_path() / source;
  }
  const fs::path script = source.parent_path().parent_path() / "reports" / "make_rbi.py";
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + argv[1] + "'";
  return std::system(command.c_str()) == 0 ? 0 : 1;
}
