// The chip pool: the storage of the channel samples in chains of equal-size chips instead of one
// large array per channel, so that long recordings need no large contiguous allocations and the
// chips of a released block are reused by the next one.
//
// A chain is handed out by TakeChips and owned by its taker until ReturnChips takes it back; its
// chips then go to the front of the pool's free list, in chain order, and are the first ones the
// next TakeChips hands out. Chips are never given back to the allocator while the pool lives;
// the destructor frees those on the free list (chains still held are their holders' business).
//
// A chain keeps the handles and addresses of its chips in an array, so a read finds its chip by
// one division (a shift for the usual power-of-two chip size) and never walks the chain. Reads
// check their index against the chain and answer false outside it.
//
// The pool is locked: documents loading at once on several threads take and return chips
// through one pool. A chain itself belongs to its taker.
#pragma once

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "model/memory/MemoryAllocator.h"

namespace ost {

class CMemoryChipManager;

// The chip size the sample storage sets.
inline constexpr uint64_t kSampleChipSize = 8192;
// The most bytes the pool takes from its allocator in all (512 GiB).
inline constexpr uint64_t kChipPoolLimit = uint64_t{1} << 39;

struct SMemoryChip {
  MemoryHandle handle;
  uint8_t* bytes;  // the allocator's address of the handle
};

class CChipChain {
 public:
  size_t GetChipCount() const { return chips_.size(); }
  // Bytes of all chips of the chain.
  uint64_t GetByteCount() const { return byteCount_; }
  // Chip k of the chain; null past the last chip.
  uint8_t* GetChipBytes(size_t k) const { return k < chips_.size() ? chips_[k].bytes : nullptr; }
  MemoryHandle GetChipHandle(size_t k) const { return k < chips_.size() ? chips_[k].handle : 0; }

 private:
  friend class CMemoryChipManager;
  CChipChain() = default;

  const CMemoryChipManager* pool_ = nullptr;
  uint64_t byteCount_ = 0;
  std::vector<SMemoryChip> chips_;
};

class CMemoryChipManager {
 public:
  CMemoryChipManager() = default;
  virtual ~CMemoryChipManager();
  CMemoryChipManager(const CMemoryChipManager&) = delete;
  CMemoryChipManager& operator=(const CMemoryChipManager&) = delete;

  // The allocator (not owned) from which new chips come. Once chips were made, only the same
  // allocator is accepted again (the chips must go back to the one that made them): false then.
  bool SetAllocator(IMemoryAllocator* allocator);
  IMemoryAllocator* GetAllocator() const { return allocator_; }
  // The chip size in bytes: above 0 and a multiple of 4 (a 32-bit element never straddles two
  // chips). Once chips were made, only the same size is accepted again. False when refused.
  bool SetChipSize(uint64_t bytes);
  uint64_t GetChipSize() const { return chipSize_; }

  // A chain of ceil(bytes / chip size) chips, taken from the front of the free list and made
  // new when it is empty; null for 0 bytes. The chips are not cleared. When a chip cannot be
  // had (no allocator or chip size set, the pool's limit, or the allocator's failure), the
  // chips already taken go back to the free list and std::bad_alloc is thrown.
  CChipChain* TakeChips(uint64_t bytes);
  // Gives a whole chain back (its chips to the front of the free list, in chain order) and
  // deletes the chain object. Null and chains of another pool are ignored.
  void ReturnChips(CChipChain* chain);
  // Fills every chip of the chain with zero bytes.
  static void ZeroChips(const CChipChain* chain);

  // The byte at `index` of the chain; false when the chain is null or the index lies outside.
  bool ReadByte(const CChipChain* chain, uint64_t index, uint8_t& value) const {
    if (!chain || index >= chain->byteCount_) return false;
    const uint64_t chip = ChipOf(index);
    value = chain->chips_[chip].bytes[index - chip * chipSize_];
    return true;
  }
  // The 32-bit value at element `index`, the chain seen as an array of 32-bit values in host
  // order (chip size / 4 of them a chip); false outside the chain.
  bool ReadUInt32(const CChipChain* chain, uint64_t index, uint32_t& value) const {
    if (!chain || index >= chain->byteCount_ / 4) return false;
    const uint64_t at = index * 4;
    const uint64_t chip = ChipOf(at);
    std::memcpy(&value, chain->chips_[chip].bytes + (at - chip * chipSize_), sizeof value);
    return true;
  }

  // Gives every chip of the free list back to the allocator.
  void FreeAll();

  // Bytes taken from the allocator and not given back.
  uint64_t GetTotal() const {
    std::lock_guard<std::mutex> guard(lock_);
    return total_;
  }
  size_t GetFreeChipCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return free_.size();
  }

 private:
  uint64_t ChipOf(uint64_t byteIndex) const {
    return chipShift_ >= 0 ? byteIndex >> chipShift_ : byteIndex / chipSize_;
  }
  // A new chip from the allocator, or false at the pool's limit or on the allocator's failure.
  bool NewChip(SMemoryChip& chip);
  void ReturnChipsLocked(CChipChain* chain);

  uint64_t chipSize_ = 0;
  int chipShift_ = -1;  // log2 of the chip size when it is a power of two
  // The free list; its front is the back of the array.
  std::vector<SMemoryChip> free_;
  IMemoryAllocator* allocator_ = nullptr;
  uint64_t total_ = 0;
  mutable std::mutex lock_;
};

// The one pool of the process, made on first use and destroyed at exit (after which the heap
// allocator is still alive to free its chips).
CMemoryChipManager& GetMemoryChipManager();

}  // namespace ost
