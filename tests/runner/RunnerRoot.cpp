// The runner's registry, profile and private folders for the whole test program: a root of its
// own, inherited by every runner it starts, so that no run reads a language text or profile value
// from the user's folders or leaves one there. A root the caller gave is kept.
#include <cstdlib>

#include "tests/support/TempFolder.h"

namespace ost {
namespace {

struct SRunnerRoot {
  SRunnerRoot() {
    if (folder.ok()) setenv("OSTREVAN_ROOT", folder.path().c_str(), 0);
  }
  test::TempFolder folder{"runner-root"};
} runnerRoot;

}  // namespace
}  // namespace ost
