// Value types shared by the NKT, NL and Zy block bodies, and their helpers.
//
//   SNKTTime     16 bytes: int64 seconds since 1970 UTC; int32 milliseconds (0-999);
//                int32 microseconds (0-999)
//   SNKTDataPos  12 bytes: int8 data kind; 3 bytes not used; int64 data number
//
// The byte-order helpers convert these fields in place inside a body (big-endian <-> host);
// the arithmetic works on host-order values.
#pragma once

#include <cstdint>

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

// In-place conversion of a 16-byte time or the data number at offset 4 of a 12-byte position.
void NtohNktTime(uint8_t* p);
void HtonNktTime(uint8_t* p);
void NtohNktDataPos(uint8_t* p);
void HtonNktDataPos(uint8_t* p);

// A host-order time or position read from / written to body bytes.
SNKTTime LoadNktTime(const uint8_t* p);
void StoreNktTime(uint8_t* p, const SNKTTime& t);
SNKTDataPos LoadNktDataPos(const uint8_t* p);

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
