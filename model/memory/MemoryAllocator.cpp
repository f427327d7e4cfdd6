#include "model/memory/MemoryAllocator.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define OST_CHIPS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OST_CHIPS_FROM_HEAP 1
#endif
#endif

namespace ost {

CPhysicalMemoryAllocator::~CPhysicalMemoryAllocator() {
  for (const auto& [start, size] : slabs_) ::munmap(reinterpret_cast<void*>(start), kSlabBytes);
}

bool CPhysicalMemoryAllocator::IsSlabSize(uint64_t size) {
#ifdef OST_CHIPS_FROM_HEAP
  (void)size;
  return false;
#else
  return size >= 4096 && size <= kSlabBytes && kSlabBytes % size == 0;
#endif
}

uint64_t CPhysicalMemoryAllocator::GetSlabBytes() const {
  std::lock_guard<std::mutex> guard(lock_);
  return slabs_.size() * kSlabBytes;
}

uint8_t* CPhysicalMemoryAllocator::MapSlab() {
  // Twice the slab, then the ends trimmed, for a slab on a 2 MiB boundary: a chip's slab is
  // then its address rounded down.
  const size_t mapped = static_cast<size_t>(2 * kSlabBytes);
  void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  uint8_t* base = static_cast<uint8_t*>(area);
  const uintptr_t at = reinterpret_cast<uintptr_t>(base);
  uint8_t* slab = base + ((kSlabBytes - at % kSlabBytes) % kSlabBytes);
  if (slab > base) ::munmap(base, static_cast<size_t>(slab - base));
  uint8_t* tail = slab + kSlabBytes;
  if (base + mapped > tail) ::munmap(tail, static_cast<size_t>(base + mapped - tail));
#ifdef MADV_POPULATE_WRITE
  // Resident at once; where the system cannot (an older kernel, or no memory now) the pages
  // come one fault at a time as the chips are written, as any memory does.
  ::madvise(slab, kSlabBytes, MADV_POPULATE_WRITE);
#endif
  return slab;
}

MemoryHandle CPhysicalMemoryAllocator::Allocate(uint64_t size) {
  if (IsSlabSize(size)) {
    std::lock_guard<std::mutex> guard(lock_);
    SSizeClass& chips = classes_[size];
    if (!chips.freed.empty()) {
      uint8_t* chip = chips.freed.back();
      chips.freed.pop_back();
      return reinterpret_cast<MemoryHandle>(chip);
    }
    if (chips.next == chips.end) {
      uint8_t* slab = MapSlab();
      if (!slab) throw std::bad_alloc();
      try {
        slabs_.emplace(reinterpret_cast<uintptr_t>(slab), size);
        // The free list can then take back every chip of the slab without allocating.
        chips.freed.reserve(static_cast<size_t>((chips.slabs + 1) * (kSlabBytes / size)));
      } catch (...) {
        slabs_.erase(reinterpret_cast<uintptr_t>(slab));
        ::munmap(slab, kSlabBytes);
        throw std::bad_alloc();
      }
      ++chips.slabs;
      chips.next = slab;
      chips.end = slab + kSlabBytes;
    }
    uint8_t* chip = chips.next;
    chips.next += size;
    return reinterpret_cast<MemoryHandle>(chip);
  }
  if (size > SIZE_MAX) throw std::bad_alloc();
  // One byte for a request of 0, so that a chip always has an address of its own.
  void* bytes = std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
  if (!bytes) throw std::bad_alloc();
  return reinterpret_cast<MemoryHandle>(bytes);
}

void CPhysicalMemoryAllocator::Free(MemoryHandle handle) {
  if (handle == 0) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!slabs_.empty()) {
      const auto slab = slabs_.find(handle - handle % kSlabBytes);
      if (slab != slabs_.end()) {
        // Room for every chip of every slab of the size was reserved as the slab was mapped.
        classes_[slab->second].freed.push_back(reinterpret_cast<uint8_t*>(handle));
        return;
      }
    }
  }
  std::free(reinterpret_cast<void*>(handle));
}

CPhysicalMemoryAllocator& GetPhysicalMemoryAllocator() {
  static CPhysicalMemoryAllocator allocator;
  return allocator;
}

}  // namespace ost
