#include "foundation/ByteOrder.h"

#include <utility>

namespace ost {
namespace {

// The 32-bit network-to-host conversion; host-to-network is the same swap.
uint32_t NetToHost32(uint32_t v) { return __builtin_bswap32(v); }
uint16_t NetToHost16(uint16_t v) { return __builtin_bswap16(v); }

// Exchanges the two 32-bit halves and converts each: between big-endian and host order this
// is one 8-byte swap, and it is its own inverse.
void Convert64InPlace(void* p) {
  auto* b = static_cast<uint8_t*>(p);
  const uint32_t first = LoadLE32(b);
  const uint32_t second = LoadLE32(b + 4);
  StoreLE32(b, NetToHost32(second));
  StoreLE32(b + 4, NetToHost32(first));
}

void ConvertShortHeaderInPlace(void* p) {
  auto* b = static_cast<uint8_t*>(p);
  StoreLE32(b, NetToHost32(LoadLE32(b)));
  StoreLE16(b + 4, NetToHost16(LoadLE16(b + 4)));
  StoreLE16(b + 6, NetToHost16(LoadLE16(b + 6)));
}

}  // namespace

void Ntoh64InPlace(void* p) { Convert64InPlace(p); }
void Hton64InPlace(void* p) { Convert64InPlace(p); }
void NtohShortHeaderInPlace(void* p) { ConvertShortHeaderInPlace(p); }
void HtonShortHeaderInPlace(void* p) { ConvertShortHeaderInPlace(p); }

void ReverseBytes(void* p, size_t n) {
  if (n < 2) return;
  auto* b = static_cast<uint8_t*>(p);
  for (size_t i = 0, j = n - 1; i < j; ++i, --j) std::swap(b[i], b[j]);
}

}  // namespace ost
