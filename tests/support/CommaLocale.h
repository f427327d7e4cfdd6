// A process locale with a decimal comma for a test's scope: the installed de_DE.UTF-8, or one
// compiled for the test when the system has the locale sources but not the compiled locale.
// Header-only, so that every test executable can use it.
#pragma once

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace ost::test {

class CommaLocale {
 public:
  CommaLocale() {
    if (Select()) return;
    std::string dir = (std::filesystem::temp_directory_path() / "ost-locale-XXXXXX").string();
    if (!mkdtemp(dir.data())) return;
    dir_ = dir;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + dir_ + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir_ + "/de_DE.UTF-8/LC_NUMERIC")) return;
    setenv("LOCPATH", dir_.c_str(), 1);
    Select();
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    if (!dir_.empty()) {
      unsetenv("LOCPATH");
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
    }
  }
  bool active() const { return active_; }

 private:
  bool Select() {
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    return active_;
  }
  bool active_ = false;
  std::string dir_;
};

}  // namespace ost::test
