#include "foundation/BlockScrambler.h"

#include <cstring>
#include <ctime>

namespace ost {

void BlockScrambleTable(BlockScrambleTableData& table, uint32_t key) {
  // The blocks of one file share one key: the table last made on this thread is kept, as its
  // shuffle (a division for each of 256 steps) costs more than a copy.
  thread_local struct {
    bool made = false;
    uint32_t key = 0;
    BlockScrambleTableData table;
  } last;
  if (last.made && last.key == key) {
    table = last.table;
    return;
  }
  for (int i = 0; i < 256; ++i) table.bytes[i] = static_cast<uint8_t>(i);
  uint32_t state = key;
  for (uint32_t n = 256; n >= 1; --n) {
    state = state * kScrambleMultiplier + kScrambleAddend;
    uint32_t j = (state >> 16) % n;
    uint8_t t = table.bytes[n - 1];
    table.bytes[n - 1] = table.bytes[j];
    table.bytes[j] = t;
  }
  last.table = table;
  last.key = key;
  last.made = true;
}

void BlockScrambleApply(const BlockScrambleTableData& table, size_t offset, size_t length, const void* source,
                        void* destination) {
  if (length < 4) {
    if (source != destination && length) std::memmove(destination, source, length);
    return;
  }
  const auto* src = static_cast<const uint8_t*>(source);
  auto* dst = static_cast<uint8_t*>(destination);
  const size_t words = length / 4;
  // A word at a time: the XOR of four bytes with four table bytes, each loaded in the same
  // order, is the XOR of each byte with its own.
  uint32_t tableWords[64];
  std::memcpy(tableWords, table.bytes, sizeof tableWords);
  size_t t = (offset / 4) % 64;
  for (size_t i = 0; i < words; ++i) {
    uint32_t word;
    std::memcpy(&word, src + i * 4, 4);
    word ^= tableWords[t];
    std::memcpy(dst + i * 4, &word, 4);
    t = (t + 1) % 64;
  }
  // The tail (length % 4) is not scrambled; it is copied when the buffers differ.
  if (source != destination) std::memmove(dst + words * 4, src + words * 4, length % 4);
}

uint32_t BlockScrambleKeyFromTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return 0;
  return static_cast<uint32_t>(local.tm_sec) + 1u;
}

}  // namespace ost
