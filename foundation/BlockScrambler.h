// The block-body scrambler: bodies XORed with a 256-byte table that a 32-bit key generates.
//
// The table is a permutation of 0..255 shuffled by a 32-bit linear congruential generator
// (state = state * kScrambleMultiplier + kScrambleAddend). The two constants are the same for
// every writer and reader of this program; they are fixed here and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ost {

inline constexpr uint32_t kScrambleMultiplier = 1103515245u;
inline constexpr uint32_t kScrambleAddend = 12345u;

struct BlockScrambleTableData {
  uint8_t bytes[256];
};

// Fills the table for the key.
void BlockScrambleTable(BlockScrambleTableData& table, uint32_t key);

// XORs `length` bytes (whole 32-bit words only; the last length % 4 bytes are not touched)
// starting at byte `offset` of the scrambled stream. Source and destination may be the same.
void BlockScrambleApply(const BlockScrambleTableData& table, size_t offset, size_t length, const void* source,
                        void* destination);
inline void BlockUnscrambleApply(const BlockScrambleTableData& table, size_t offset, size_t length, const void* source,
                                 void* destination) {
  BlockScrambleApply(table, offset, length, source, destination);
}

// The finishing step after each use of a table; it does nothing.
inline void BlockScrambleNone(BlockScrambleTableData&) {}

// A new key from the local time: its seconds field plus 1 (1..61); 0 when there is no time.
uint32_t BlockScrambleKeyFromTime();

}  // namespace ost
