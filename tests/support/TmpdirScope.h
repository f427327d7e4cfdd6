// Points TMPDIR at a fresh folder for a test's scope, so that the work folders the writers
// make there can be seen, and checked to be gone afterwards. Header-only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace ost::test {

class TmpdirScope {
 public:
  TmpdirScope() : folder_("tmpdir") {
    const char* old = std::getenv("TMPDIR");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    setenv("TMPDIR", folder_.path().c_str(), 1);
  }
  ~TmpdirScope() {
    if (hadOld_)
      setenv("TMPDIR", old_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  TmpdirScope(const TmpdirScope&) = delete;
  TmpdirScope& operator=(const TmpdirScope&) = delete;

  const std::string& path() const { return folder_.path(); }
  // How many entries the folder holds (0 when every work folder is gone).
  size_t entries() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_.path()), {}));
  }

 private:
  TempFolder folder_;
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace ost::test
