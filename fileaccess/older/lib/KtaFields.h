// Fields at fixed offsets of one section or block, in the file's byte order, through the bounded
// reader: a field outside the bytes reads as 0 (callers check sizes first, so this is a second
// guard, not a rule the formats rely on). The CRC words are little-endian whatever the order:
// they are read with u16At(offset, Endian::kLittle).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fileaccess/older/lib/KtaTime.h"
#include "foundation/ByteView.h"

namespace ost {

// The reader of one section or block in the file's byte order.
inline ByteReader KtaRecordReader(std::span<const uint8_t> bytes, bool bigEndian) {
  return ByteReader(bytes, EndianOf(bigEndian));
}
// A time stamp; zero time when the stamp is not inside the bytes.
SKtaTime KtaStampAt(const ByteReader& r, size_t offset, KtaTimeForm form);
// A fixed text field of `width` bytes (cut at the end of the bytes), at most `maxChars`.
std::string KtaTextAt(const ByteReader& r, size_t offset, size_t width, size_t maxChars);

}  // namespace ost
