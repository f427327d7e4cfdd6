// Byte order: typed loads and stores at explicit offsets, and the in-place converters the file
// formats use. Every multi-byte field of a file or message goes through these, never through a
// cast of a struct onto bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ost {

static_assert(std::endian::native == std::endian::little, "the formats' host order is little-endian");

inline uint16_t LoadLE16(const void* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t LoadLE32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint64_t LoadLE64(const void* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline uint16_t LoadBE16(const void* p) { return __builtin_bswap16(LoadLE16(p)); }
inline uint32_t LoadBE32(const void* p) { return __builtin_bswap32(LoadLE32(p)); }
inline uint64_t LoadBE64(const void* p) { return __builtin_bswap64(LoadLE64(p)); }
inline void StoreLE16(void* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void StoreLE32(void* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void StoreLE64(void* p, uint64_t v) { std::memcpy(p, &v, 8); }
inline void StoreBE16(void* p, uint16_t v) { StoreLE16(p, __builtin_bswap16(v)); }
inline void StoreBE32(void* p, uint32_t v) { StoreLE32(p, __builtin_bswap32(v)); }
inline void StoreBE64(void* p, uint64_t v) { StoreLE64(p, __builtin_bswap64(v)); }

// Load or store in the order a block header names: big-endian when `bigEndian`, else host.
inline uint16_t Load16(const void* p, bool bigEndian) { return bigEndian ? LoadBE16(p) : LoadLE16(p); }
inline uint32_t Load32(const void* p, bool bigEndian) { return bigEndian ? LoadBE32(p) : LoadLE32(p); }
inline uint64_t Load64(const void* p, bool bigEndian) { return bigEndian ? LoadBE64(p) : LoadLE64(p); }
inline void Store16(void* p, uint16_t v, bool bigEndian) { bigEndian ? StoreBE16(p, v) : StoreLE16(p, v); }
inline void Store32(void* p, uint32_t v, bool bigEndian) { bigEndian ? StoreBE32(p, v) : StoreLE32(p, v); }
inline void Store64(void* p, uint64_t v, bool bigEndian) { bigEndian ? StoreBE64(p, v) : StoreLE64(p, v); }

inline float LoadFloatLE(const void* p) { return std::bit_cast<float>(LoadLE32(p)); }
inline double LoadDoubleLE(const void* p) { return std::bit_cast<double>(LoadLE64(p)); }
inline void StoreFloatLE(void* p, float v) { StoreLE32(p, std::bit_cast<uint32_t>(v)); }
inline void StoreDoubleLE(void* p, double v) { StoreLE64(p, std::bit_cast<uint64_t>(v)); }

// In-place swaps of a field inside a buffer (the "to host order" step of a big-endian body).
inline void Swap16InPlace(void* p) { StoreLE16(p, __builtin_bswap16(LoadLE16(p))); }
inline void Swap32InPlace(void* p) { StoreLE32(p, __builtin_bswap32(LoadLE32(p))); }
inline void Swap64InPlace(void* p) { StoreLE64(p, __builtin_bswap64(LoadLE64(p))); }

// 64-bit value between big-endian and host order in place (the two halves exchanged, each
// converted as a 32-bit value: the same as one 8-byte swap).
void Ntoh64InPlace(void* p);
void Hton64InPlace(void* p);
// An 8-byte {32-bit, 16-bit, 16-bit} record between big-endian and host order in place.
void NtohShortHeaderInPlace(void* p);
void HtonShortHeaderInPlace(void* p);
// Reverses the order of n bytes in place; 0 or 1 bytes change nothing.
void ReverseBytes(void* p, size_t n);

}  // namespace ost
