// Where the Windows special folders land on Linux: the roaming application data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/SpecialFolders.h"

namespace ost {
namespace {

// Sets (or, for nullopt, removes) an environment variable for the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SpecialFolders, RoamingApplicationDataIsTheXdgDataHome) {
  struct Case {
    std::optional<std::string> root, xdg;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "/home/tester/.local/share"},
      {std::nullopt, "/data/home/", "/data/home"},
      {std::nullopt, "relative/place", "/home/tester/.local/share"},  // ignored, as XDG says
      {std::nullopt, "", "/home/tester/.local/share"},
      {"/portable/root", "/data/home", "/portable/root/roaming"},
  };
  ScopedVariable home("HOME", "/home/tester");
  for (const Case& c : cases) {
    ScopedVariable root("OSTREVAN_ROOT", c.root);
    ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(GetRoamingAppDataFolder(), c.expected) << c.expected;
  }
  SetSpecialFolderRoot("/from/code");
  EXPECT_EQ(GetRoamingAppDataFolder(), "/from/code/roaming");
  SetSpecialFolderRoot("");
}

}  // namespace
}  // namespace ost
