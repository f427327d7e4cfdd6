#include "fileaccess/blocks/BlockMemory.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <new>

namespace ost {

namespace {

// Sizes are kept in steps of 16 bytes up to kKeptBlockBytes.
constexpr size_t kStep = 16;
constexpr size_t kSizes = kKeptBlockBytes / kStep + 1;
constexpr uint16_t kKeptOfASize = 128;

struct SKeptBlock {
  SKeptBlock* next;
};

struct SThreadBlocks {
  SKeptBlock* kept[kSizes] = {};
  uint16_t count[kSizes] = {};
  ~SThreadBlocks();
};

// Set when this thread's store is gone (its last blocks may be freed after it, by other
// thread-local or static objects): they go straight back to the heap then.
thread_local bool storeGone = false;
thread_local SThreadBlocks store;

SThreadBlocks::~SThreadBlocks() {
  storeGone = true;
  for (size_t s = 0; s < kSizes; ++s)
    while (SKeptBlock* block = kept[s]) {
      ASAN_UNPOISON_MEMORY_REGION(block, s * kStep);
      kept[s] = block->next;
      ::operator delete(block);
    }
}

size_t SizeClass(size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* AllocateBlockMemory(size_t size) {
  const size_t s = SizeClass(size);
  if (s == 0 || s >= kSizes) return ::operator new(size);
  if (!storeGone) {
    if (SKeptBlock* block = store.kept[s]) {
      ASAN_UNPOISON_MEMORY_REGION(block, s * kStep);
      store.kept[s] = block->next;
      --store.count[s];
      return block;
    }
  }
  const size_t rounded = s * kStep;  // so that it can be kept for any size of its step
  return ::operator new(rounded);
}

void FreeBlockMemory(void* memory, size_t size) noexcept {
  if (!memory) return;
  const size_t s = SizeClass(size);
  if (s == 0 || s >= kSizes || storeGone || store.count[s] >= kKeptOfASize) {
    ::operator delete(memory);
    return;
  }
  auto* block = static_cast<SKeptBlock*>(memory);
  block->next = store.kept[s];
  store.kept[s] = block;
  ++store.count[s];
  ASAN_POISON_MEMORY_REGION(block, s * kStep);
}

}  // namespace ost
