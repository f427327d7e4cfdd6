#include "model/memory/MemoryAllocator.h"

#include <cstdlib>
#include <new>

namespace ost {

MemoryHandle CPhysicalMemoryAllocator::Allocate(uint64_t size) {
  if (size > SIZE_MAX) throw std::bad_alloc();
  // One byte for a request of 0, so that a chip always has an address of its own.
  void* bytes = std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
  if (!bytes) throw std::bad_alloc();
  return reinterpret_cast<MemoryHandle>(bytes);
}

void CPhysicalMemoryAllocator::Free(MemoryHandle handle) { std::free(reinterpret_cast<void*>(handle)); }

CPhysicalMemoryAllocator& GetPhysicalMemoryAllocator() {
  static CPhysicalMemoryAllocator allocator;
  return allocator;
}

}  // namespace ost
