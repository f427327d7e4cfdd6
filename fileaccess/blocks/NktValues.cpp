#include "fileaccess/blocks/NktValues.h"

#include <bit>
#include <cstring>

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

int64_t Wrap(uint64_t v) { return static_cast<int64_t>(v); }

// Normalises a sub-second count in microseconds into [0, 1,000,000), moving whole seconds.
SNKTTime FromMicros(uint64_t seconds, int64_t micros) {
  int64_t carry = micros / 1000000;
  int64_t rest = micros % 1000000;
  if (rest < 0) {
    rest += 1000000;
    carry -= 1;
  }
  SNKTTime t;
  t.seconds = Wrap(seconds + static_cast<uint64_t>(carry));
  t.milliseconds = static_cast<int32_t>(rest / 1000);
  t.microseconds = static_cast<int32_t>(rest % 1000);
  return t;
}

int64_t SubSecondMicros(const SNKTTime& t) {
  return static_cast<int64_t>(t.milliseconds) * 1000 + static_cast<int64_t>(t.microseconds);
}

}  // namespace

void NtohNktTime(uint8_t* p) {
  Swap64InPlace(p);
  Swap32InPlace(p + 8);
  Swap32InPlace(p + 12);
}
void HtonNktTime(uint8_t* p) { NtohNktTime(p); }
void NtohNktDataPos(uint8_t* p) { Swap64InPlace(p + 4); }
void HtonNktDataPos(uint8_t* p) { Swap64InPlace(p + 4); }

void NtohNktGuid(uint8_t* p) {
  Swap32InPlace(p);
  Swap16InPlace(p + 4);
  Swap16InPlace(p + 6);
}
void HtonNktGuid(uint8_t* p) { NtohNktGuid(p); }
void NtohNktChannelKey(uint8_t* p) {
  Swap16InPlace(p);
  Swap16InPlace(p + 2);
}
void HtonNktChannelKey(uint8_t* p) { NtohNktChannelKey(p); }
void NtohNktColor(uint8_t* p) { Swap32InPlace(p); }
void HtonNktColor(uint8_t* p) { Swap32InPlace(p); }

uint32_t NktFieldWidth(ENktField kind) {
  switch (kind) {
    case ENktField::k16: return 2;
    case ENktField::k32: return 4;
    case ENktField::k64: return 8;
    case ENktField::kTime: return kNktTimeSize;
    case ENktField::kGuid: return kNktGuidSize;
    case ENktField::kChannelKey: return kNktChannelKeySize;
    case ENktField::kDataPos: return kNktDataPosSize;
  }
  return 0;
}

void SwapNktFields(uint8_t* base, size_t size, std::span<const SNktField> fields) {
  if (!base) return;
  for (const SNktField& f : fields) {
    const uint64_t end = static_cast<uint64_t>(f.offset) + NktFieldWidth(f.kind);
    if (end > size) continue;
    uint8_t* p = base + f.offset;
    switch (f.kind) {
      case ENktField::k16: Swap16InPlace(p); break;
      case ENktField::k32: Swap32InPlace(p); break;
      case ENktField::k64: Swap64InPlace(p); break;
      case ENktField::kTime: NtohNktTime(p); break;
      case ENktField::kGuid: NtohNktGuid(p); break;
      case ENktField::kChannelKey: NtohNktChannelKey(p); break;
      case ENktField::kDataPos: NtohNktDataPos(p); break;
    }
  }
}

SNKTTime LoadNktTime(const uint8_t* p) {
  SNKTTime t;
  t.seconds = static_cast<int64_t>(LoadLE64(p));
  t.milliseconds = static_cast<int32_t>(LoadLE32(p + 8));
  t.microseconds = static_cast<int32_t>(LoadLE32(p + 12));
  return t;
}

void StoreNktTime(uint8_t* p, const SNKTTime& t) {
  StoreLE64(p, static_cast<uint64_t>(t.seconds));
  StoreLE32(p + 8, static_cast<uint32_t>(t.milliseconds));
  StoreLE32(p + 12, static_cast<uint32_t>(t.microseconds));
}

SNKTDataPos LoadNktDataPos(const uint8_t* p) {
  SNKTDataPos d;
  d.dataKind = static_cast<int8_t>(p[0]);
  d.dataNumber = static_cast<int64_t>(LoadLE64(p + 4));
  return d;
}

void StoreNktDataPos(uint8_t* p, const SNKTDataPos& d) {
  p[0] = static_cast<uint8_t>(d.dataKind);
  p[1] = p[2] = p[3] = 0;
  StoreLE64(p + 4, static_cast<uint64_t>(d.dataNumber));
}

SNKTGuid LoadNktGuid(const uint8_t* p) {
  SNKTGuid g;
  g.data1 = LoadLE32(p);
  g.data2 = LoadLE16(p + 4);
  g.data3 = LoadLE16(p + 6);
  std::memcpy(g.data4.data(), p + 8, 8);
  return g;
}

void StoreNktGuid(uint8_t* p, const SNKTGuid& g) {
  StoreLE32(p, g.data1);
  StoreLE16(p + 4, g.data2);
  StoreLE16(p + 6, g.data3);
  std::memcpy(p + 8, g.data4.data(), 8);
}

SNKTChannelKey LoadNktChannelKey(const uint8_t* p) { return SNKTChannelKey{LoadLE16(p), LoadLE16(p + 2)}; }

void StoreNktChannelKey(uint8_t* p, SNKTChannelKey k) {
  StoreLE16(p, k.kind);
  StoreLE16(p + 2, k.number);
}

SNKTColor LoadNktColor(const uint8_t* p) { return SNKTColor{LoadLE32(p)}; }
void StoreNktColor(uint8_t* p, SNKTColor c) { StoreLE32(p, c.value); }

bool NktTimeLess(const SNKTTime& a, const SNKTTime& b) {
  if (a.seconds != b.seconds) return a.seconds < b.seconds;
  if (a.milliseconds != b.milliseconds) return a.milliseconds < b.milliseconds;
  return a.microseconds < b.microseconds;
}

SNKTTime MulNktTime(const SNKTTime& t, int64_t n) {
  // Unsigned products wrap instead of overflowing; real values stay far inside the range.
  const uint64_t micros = static_cast<uint64_t>(SubSecondMicros(t)) * static_cast<uint64_t>(n);
  const uint64_t whole = static_cast<uint64_t>(t.seconds) * static_cast<uint64_t>(n);
  const int64_t m = Wrap(micros);
  return FromMicros(whole + static_cast<uint64_t>(m / 1000000), m % 1000000);
}

SNKTTime SubNktTime(const SNKTTime& a, const SNKTTime& b) {
  return FromMicros(static_cast<uint64_t>(a.seconds) - static_cast<uint64_t>(b.seconds),
                    SubSecondMicros(a) - SubSecondMicros(b));
}

SNKTTime AddNktTime(const SNKTTime& a, const SNKTTime& b) {
  return FromMicros(static_cast<uint64_t>(a.seconds) + static_cast<uint64_t>(b.seconds),
                    SubSecondMicros(a) + SubSecondMicros(b));
}

uint32_t NktColorToColorref(uint32_t word) {
  const uint32_t b1 = (word >> 8) & 0xFF, b2 = (word >> 16) & 0xFF, b3 = (word >> 24) & 0xFF;
  return (b1 << 16) | (b2 << 8) | b3;
}

float SwapFloatBytes(float f) { return std::bit_cast<float>(__builtin_bswap32(std::bit_cast<uint32_t>(f))); }

}  // namespace ost
