// Value types shared by the NKT, NL and Zy block bodies, and their helpers.
//
//   SNKTTime     16 bytes: int64 seconds since 1970 UTC; int32 milliseconds (0-999);
//                int32 microseconds (0-999)
//   SNKTDataPos  12 bytes: int8 data kind; 3 bytes not used; int64 data number
//   SNKTGuid     16 bytes: uint32; uint16; uint16; 8 bytes (compared only for equality)
//   SNKTChannelKey 4 bytes: uint16 channel kind (1, 2 or 3); uint16 channel number
//   SNKTColor     4 bytes: uint32 0xRRGGBBxx (red most significant, lowest byte unused)
//
// The byte-order helpers convert these fields in place inside a body (big-endian <-> host);
// the arithmetic works on host-order values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "foundation/ByteView.h"

namespace ost {

struct SNKTTime {
  int64_t seconds = 0;
  int32_t milliseconds = 0;
  int32_t microseconds = 0;
};
inline constexpr uint32_t kNktTimeSize = 16;

struct SNKTDataPos {
  int8_t dataKind = 0;
  int64_t dataNumber = 0;
};
inline constexpr uint32_t kNktDataPosSize = 12;

struct SNKTGuid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};
  friend bool operator==(const SNKTGuid&, const SNKTGuid&) = default;
};
inline constexpr uint32_t kNktGuidSize = 16;

struct SNKTChannelKey {
  uint16_t kind = 0;
  uint16_t number = 0;
  friend bool operator==(const SNKTChannelKey&, const SNKTChannelKey&) = default;
};
inline constexpr uint32_t kNktChannelKeySize = 4;

// The key as one 32-bit value, as a host-order body holds it: kind in the low half, number in
// the high half. 0 means "no channel".
inline constexpr uint32_t NktChannelKeyValue(SNKTChannelKey k) {
  return static_cast<uint32_t>(k.kind) | (static_cast<uint32_t>(k.number) << 16);
}
inline constexpr SNKTChannelKey NktChannelKeyFromValue(uint32_t v) {
  return SNKTChannelKey{static_cast<uint16_t>(v & 0xFFFF), static_cast<uint16_t>(v >> 16)};
}
// Channel order: by kind, then by number, both unsigned.
inline constexpr bool NktChannelKeyLess(SNKTChannelKey a, SNKTChannelKey b) {
  return a.kind < b.kind || (a.kind == b.kind && a.number < b.number);
}

struct SNKTColor {
  uint32_t value = 0;  // 0xRRGGBBxx
  friend bool operator==(const SNKTColor&, const SNKTColor&) = default;
};
inline constexpr uint32_t kNktColorSize = 4;

// In-place conversion of a 16-byte time or the data number at offset 4 of a 12-byte position.
void NtohNktTime(uint8_t* p);
void HtonNktTime(uint8_t* p);
void NtohNktDataPos(uint8_t* p);
void HtonNktDataPos(uint8_t* p);

// In-place conversion of a guid (the uint32 and both uint16; the 8 bytes stay), a channel key
// (both uint16) or a colour (the uint32). Each direction is the same swap.
void NtohNktGuid(uint8_t* p);
void HtonNktGuid(uint8_t* p);
void NtohNktChannelKey(uint8_t* p);
void HtonNktChannelKey(uint8_t* p);
void NtohNktColor(uint8_t* p);
void HtonNktColor(uint8_t* p);

// The multi-byte fields a body converts between big-endian and host order, by shape.
enum class ENktField : uint8_t {
  k16,          // 2 bytes
  k32,          // 4 bytes (integers, colours and floats alike)
  k64,          // 8 bytes
  kTime,        // SNKTTime, 16 bytes
  kGuid,        // SNKTGuid, 16 bytes
  kChannelKey,  // SNKTChannelKey, 4 bytes
  kDataPos,     // SNKTDataPos, 12 bytes
};
struct SNktField {
  uint32_t offset;
  ENktField kind;
};
uint32_t NktFieldWidth(ENktField kind);
// Converts each listed field that lies wholly inside the `size` bytes at `base`; a field that
// does not fit is left alone. Every conversion is its own inverse, so the same call serves both
// directions.
void SwapNktFields(uint8_t* base, size_t size, std::span<const SNktField> fields);

// A value at an offset of a record, read through the bounded reader in the reader's order (a
// value not wholly inside reads as zero and fails the reader), and written the same way.
SNKTTime NktTimeAt(const ByteReader& r, uint64_t at);
SNKTDataPos NktDataPosAt(const ByteReader& r, uint64_t at);
SNKTGuid NktGuidAt(const ByteReader& r, uint64_t at);
SNKTChannelKey NktChannelKeyAt(const ByteReader& r, uint64_t at);
SNKTColor NktColorAt(const ByteReader& r, uint64_t at);
void PutNktTime(ByteWriter& w, size_t at, const SNKTTime& t);
void PutNktDataPos(ByteWriter& w, size_t at, const SNKTDataPos& d);
void PutNktGuid(ByteWriter& w, size_t at, const SNKTGuid& g);
void PutNktChannelKey(ByteWriter& w, size_t at, SNKTChannelKey k);

// A field of type T at an offset: the integers and floats by their width, the value types
// above by their layout.
template <class T>
T NktValueAt(const ByteReader& r, uint64_t at) {
  if constexpr (std::is_same_v<T, SNKTTime>)
    return NktTimeAt(r, at);
  else if constexpr (std::is_same_v<T, SNKTDataPos>)
    return NktDataPosAt(r, at);
  else if constexpr (std::is_same_v<T, SNKTGuid>)
    return NktGuidAt(r, at);
  else if constexpr (std::is_same_v<T, SNKTChannelKey>)
    return NktChannelKeyAt(r, at);
  else if constexpr (std::is_same_v<T, SNKTColor>)
    return NktColorAt(r, at);
  else if constexpr (std::is_same_v<T, float>)
    return r.f32At(at);
  else if constexpr (std::is_same_v<T, double>)
    return r.f64At(at);
  else if constexpr (sizeof(T) == 1)
    return static_cast<T>(r.u8At(at));
  else if constexpr (sizeof(T) == 2)
    return static_cast<T>(r.u16At(at));
  else if constexpr (sizeof(T) == 4)
    return static_cast<T>(r.u32At(at));
  else {
    static_assert(sizeof(T) == 8);
    return static_cast<T>(r.u64At(at));
  }
}

// A host-order value read from / written to body bytes that are known to hold it (record
// copies handed out by the blocks).
SNKTTime LoadNktTime(const uint8_t* p);
void StoreNktTime(uint8_t* p, const SNKTTime& t);
SNKTDataPos LoadNktDataPos(const uint8_t* p);
void StoreNktDataPos(uint8_t* p, const SNKTDataPos& d);
SNKTGuid LoadNktGuid(const uint8_t* p);
void StoreNktGuid(uint8_t* p, const SNKTGuid& g);
SNKTChannelKey LoadNktChannelKey(const uint8_t* p);
void StoreNktChannelKey(uint8_t* p, SNKTChannelKey k);
SNKTColor LoadNktColor(const uint8_t* p);
void StoreNktColor(uint8_t* p, SNKTColor c);

// Time order: seconds, then milliseconds, then microseconds.
bool NktTimeLess(const SNKTTime& a, const SNKTTime& b);

// t * n: n * (milliseconds * 1000 + microseconds) is split into seconds, milliseconds and
// microseconds, the seconds added to n * seconds. Arithmetic wraps instead of overflowing on
// values no recorder writes.
SNKTTime MulNktTime(const SNKTTime& t, int64_t n);
// a - b, borrowing a second when the sub-second difference is negative.
SNKTTime SubNktTime(const SNKTTime& a, const SNKTTime& b);
// a + b, carrying a second when the sub-second sum reaches 1,000,000 microseconds.
SNKTTime AddNktTime(const SNKTTime& a, const SNKTTime& b);

// A stored colour word (0xRRGGBBxx as held in memory) as a Windows colour value, red lowest:
// (b1 << 16) | (b2 << 8) | b3 with b0 the least significant byte, dropped.
uint32_t NktColorToColorref(uint32_t word);
// The float with its four bytes reversed.
float SwapFloatBytes(float f);

}  // namespace ost
