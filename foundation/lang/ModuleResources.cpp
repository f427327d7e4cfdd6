#include "foundation/lang/ModuleResources.h"

#include <algorithm>

namespace ost {

const char16_t* FindModuleString(uint32_t id) {
  const auto strings = GetModuleStrings();
  auto it =
      std::lower_bound(strings.begin(), strings.end(), id, [](const ModuleString& s, uint32_t v) { return s.id < v; });
  return (it != strings.end() && it->id == id) ? it->text : nullptr;
}

}  // namespace ost
