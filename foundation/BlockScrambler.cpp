#include "foundation/BlockScrambler.h"

#include <algorithm>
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

namespace {

// XORs n bytes with as many key bytes, sixteen at a time.
void XorWithKey(const uint8_t* src, const uint8_t* key, size_t n, uint8_t* dst) {
  typedef uint8_t Lanes __attribute__((vector_size(16)));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    Lanes a, k;
    std::memcpy(&a, src + i, 16);
    std::memcpy(&k, key + i, 16);
    a ^= k;
    std::memcpy(dst + i, &a, 16);
  }
  for (; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] ^ key[i]);
}

}  // namespace

void BlockScrambleApply(const BlockScrambleTableData& table, size_t offset, size_t length, const void* source,
                        void* destination) {
  const auto* src = static_cast<const uint8_t*>(source);
  auto* dst = static_cast<uint8_t*>(destination);
  // Whole words only: the stream from table word (offset / 4) % 64 meets the body's bytes in
  // order, so it is XORed as runs of bytes, each run as far as the table's end.
  const size_t scrambled = length / 4 * 4;
  size_t at = (offset / 4) % 64 * 4;
  size_t done = 0;
  while (done < scrambled) {
    const size_t run = std::min(scrambled - done, sizeof table.bytes - at);
    XorWithKey(src + done, table.bytes + at, run, dst + done);
    done += run;
    at = 0;
  }
  // The tail (length % 4) is not scrambled; it is copied when the buffers differ.
  if (source != destination && length > scrambled) std::memmove(dst + scrambled, src + scrambled, length - scrambled);
}

uint32_t BlockScrambleKeyFromTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return 0;
  return static_cast<uint32_t>(local.tm_sec) + 1u;
}

}  // namespace ost
