// The module's own resources that the language strings fall back on: the built-in string table
// and the symbol-map resources (resource-header texts of "#define" lines). Both are generated
// at build time from resources/strings.tsv into the resources library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ost {

struct ModuleString {
  uint16_t id;
  const char16_t* text;
};

// One symbol-map resource: its name and its bytes as stored (the program's header is UTF-16LE
// with a byte-order mark, the framework's header ANSI text).
struct ModuleResidMap {
  const char* name;
  const uint8_t* data;
  size_t size;
};

// The string table, sorted by id.
std::span<const ModuleString> GetModuleStrings();
std::span<const ModuleResidMap> GetModuleResidMaps();

// The built-in text of a string id, or null when the table has none.
const char16_t* FindModuleString(uint32_t id);

}  // namespace ost
