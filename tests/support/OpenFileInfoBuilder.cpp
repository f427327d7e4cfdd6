#include "tests/support/OpenFileInfoBuilder.h"

#include "foundation/ByteOrder.h"

namespace ost::test {

std::vector<uint8_t> BuildOpenFileInfo(int32_t entryCount, const std::vector<OpenFileInfoEntryFields>& entries) {
  std::vector<uint8_t> v(1848);
  StoreLE32(v.data() + 684, static_cast<uint32_t>(entryCount));
  for (const OpenFileInfoEntryFields& e : entries) {
    const size_t at = v.size();
    v.resize(at + 16);
    StoreLE64(v.data() + at, e.blocks);
    StoreLE64(v.data() + at + 8, static_cast<uint64_t>(e.version));
    for (const std::u16string& n : e.names) {
      const size_t b = v.size();
      v.resize(b + 512);
      for (size_t i = 0; i < n.size() && i < 256; ++i) StoreLE16(v.data() + b + 2 * i, n[i]);
    }
  }
  return v;
}

}  // namespace ost::test
