// Runs both detection entry points on arbitrary bytes, as the print service does on any file
// dropped into a watched folder (binary older files and KTA files reach the older library's
// header readers). Nothing is written to disk.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  const std::span<const uint8_t> bytes(data, size);
  int kind = 0;
  const bool found = IdentifyFileKind(bytes, &kind);
  if (kind < kFileKindUnknown || kind > kFileKindFen32Plus || (!found && kind != kFileKindUnknown)) __builtin_trap();
  uint32_t family = 0;
  if (!IdentifyFileFamily(bytes, &family) && family != 0) __builtin_trap();
  return 0;
}
