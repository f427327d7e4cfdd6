// The block buffering of the 64-byte-block hashes (MD4, MD5, SHA-1): input is collected into a
// block that is compressed as soon as it is full, and the last block is padded with 0x80, zeros
// up to 56 bytes modulo 64 and the message length in bits (64 bits, in the hash's byte order).
//
// A hash keeps its bit count as two 32-bit words, low word first, and its pending block; the
// compression function is passed in, so each hash holds only its own rounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "foundation/ByteOrder.h"

namespace ost::hashblocks {

inline constexpr size_t kBlockSize = 64;

// Adds `length` bytes; `compress(block)` runs on every block that becomes complete.
template <class Compress>
void Update(uint32_t count[2], uint8_t buffer[kBlockSize], const void* bytes, uint32_t length, Compress&& compress) {
  if (length == 0) return;
  const auto* input = static_cast<const uint8_t*>(bytes);
  size_t used = (count[0] >> 3) & (kBlockSize - 1);

  const uint32_t bitsLow = length << 3;
  count[0] += bitsLow;
  if (count[0] < bitsLow) ++count[1];
  count[1] += length >> 29;

  size_t i = 0;
  const size_t room = kBlockSize - used;
  if (length >= room) {
    std::memcpy(buffer + used, input, room);
    compress(buffer);
    for (i = room; i + kBlockSize <= length; i += kBlockSize) compress(input + i);
    used = 0;
  }
  std::memcpy(buffer + used, input + i, length - i);
}

// Update over a size_t length, in chunks the 32-bit count takes.
template <class Compress>
void UpdateAll(uint32_t count[2], uint8_t buffer[kBlockSize], const void* bytes, size_t length, Compress&& compress) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  constexpr size_t kChunk = std::numeric_limits<uint32_t>::max() / kBlockSize * kBlockSize;
  while (length > 0) {
    const size_t n = length < kChunk ? length : kChunk;
    Update(count, buffer, p, static_cast<uint32_t>(n), compress);
    p += n;
    length -= n;
  }
}

// Appends the padding and the bit count (big-endian words, high first, when `bigEndian`; else
// little-endian, low first) and compresses what remains.
template <class Compress>
void Pad(uint32_t count[2], uint8_t buffer[kBlockSize], bool bigEndian, Compress&& compress) {
  uint8_t bits[8];
  if (bigEndian) {
    StoreBE32(bits, count[1]);
    StoreBE32(bits + 4, count[0]);
  } else {
    StoreLE32(bits, count[0]);
    StoreLE32(bits + 4, count[1]);
  }
  static constexpr uint8_t kPadding[kBlockSize] = {0x80};
  const size_t used = (count[0] >> 3) & (kBlockSize - 1);
  const size_t padLength = used < 56 ? 56 - used : 120 - used;
  Update(count, buffer, kPadding, static_cast<uint32_t>(padLength), compress);
  Update(count, buffer, bits, sizeof bits, compress);
}

}  // namespace ost::hashblocks
