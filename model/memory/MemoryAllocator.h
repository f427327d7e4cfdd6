// Where the chips of the sample storage come from. A chip is a block of bytes of the pool's
// chip size, known to the pool by a pointer-sized handle; the allocator turns a handle into the
// address of its bytes. The address of a chip stays the same for the chip's whole life, so the
// pool looks it up once, when it takes the chip.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ost {

// Handle of a chip; 0 is no chip.
using MemoryHandle = std::uintptr_t;

class IMemoryAllocator {
 public:
  virtual ~IMemoryAllocator() = default;
  // A new chip of `size` bytes; throws std::bad_alloc when there is no memory for it.
  virtual MemoryHandle Allocate(uint64_t size) = 0;
  // Frees a chip; handle 0 is ignored.
  virtual void Free(MemoryHandle handle) = 0;
  // The first byte of the chip.
  virtual uint8_t* Address(MemoryHandle handle) = 0;
};

// Chips from the process's memory: the handle is the address itself.
//
// Chips of a size that divides a slab (2 MiB) evenly, 4 KiB or more, are cut from slabs mapped
// 2 MiB-aligned and made resident in one call as they are mapped: a large recording loads into
// hundreds of megabytes of new chips, and paying for fresh memory one page fault at a time
// costs more than decoding the samples into it. (Asking for huge pages for the slabs made the
// first load slower: the system compacts memory to find them.) A freed slab chip waits for the
// next chip of its size; slabs go back to the system only with the allocator. Other sizes, and
// every size in a build checked by the address sanitizer (so that a read past a chip is
// caught), come from the C heap.
class CPhysicalMemoryAllocator final : public IMemoryAllocator {
 public:
  CPhysicalMemoryAllocator() = default;
  ~CPhysicalMemoryAllocator() override;
  CPhysicalMemoryAllocator(const CPhysicalMemoryAllocator&) = delete;
  CPhysicalMemoryAllocator& operator=(const CPhysicalMemoryAllocator&) = delete;

  MemoryHandle Allocate(uint64_t size) override;
  void Free(MemoryHandle handle) override;
  uint8_t* Address(MemoryHandle handle) override { return reinterpret_cast<uint8_t*>(handle); }

  static constexpr uint64_t kSlabBytes = uint64_t{2} << 20;
  // Whether chips of this size come from slabs (in this build).
  static bool IsSlabSize(uint64_t size);
  // Bytes of the slabs mapped so far.
  uint64_t GetSlabBytes() const;

 private:
  struct SSizeClass {
    uint8_t* next = nullptr;  // the next uncut chip of the current slab
    uint8_t* end = nullptr;
    uint64_t slabs = 0;
    std::vector<uint8_t*> freed;
  };
  // A new slab, or null when the system has no memory for it.
  static uint8_t* MapSlab();

  mutable std::mutex lock_;
  std::unordered_map<uint64_t, SSizeClass> classes_;
  // The first byte of every slab and the chip size cut from it.
  std::unordered_map<uintptr_t, uint64_t> slabs_;
};

// The one heap allocator of the process, which every data document hands to the chip pool.
CPhysicalMemoryAllocator& GetPhysicalMemoryAllocator();

}  // namespace ost
