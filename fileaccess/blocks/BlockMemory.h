// The memory of block objects. A file read makes and drops blocks by the dozen (a header read
// of an NKT recording some fifty, most of them standing for a body passed over), so each thread
// keeps the blocks it frees, by size, and makes its next blocks of that size from them instead
// of from the heap. Each size keeps a bounded number; the rest, and everything a thread kept
// when it ends, goes back to the heap. Under AddressSanitizer a kept block is poisoned, so a use
// after its release is still reported.
#pragma once

#include <cstddef>

namespace ost {

// The largest size kept; larger ones come from the heap and go back to it.
inline constexpr size_t kKeptBlockBytes = 496;

// Memory for a block object of `size` bytes; throws std::bad_alloc as operator new does.
void* AllocateBlockMemory(size_t size);
// Gives back what AllocateBlockMemory gave for `size` bytes (on any thread).
void FreeBlockMemory(void* memory, size_t size) noexcept;

}  // namespace ost
