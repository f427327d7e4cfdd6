#include "model/memory/MemoryChipManager.h"

#include <bit>
#include <memory>
#include <new>

namespace ost {

CMemoryChipManager::~CMemoryChipManager() { FreeAll(); }

bool CMemoryChipManager::SetAllocator(IMemoryAllocator* allocator) {
  std::lock_guard<std::mutex> guard(lock_);
  if (allocator == allocator_) return true;
  if (total_ > 0) return false;
  allocator_ = allocator;
  return true;
}

bool CMemoryChipManager::SetChipSize(uint64_t bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  if (bytes == 0 || bytes % 4 != 0) return false;
  if (bytes == chipSize_) return true;
  if (total_ > 0) return false;
  chipSize_ = bytes;
  chipShift_ = std::has_single_bit(bytes) ? std::countr_zero(bytes) : -1;
  return true;
}

bool CMemoryChipManager::NewChip(SMemoryChip& chip) {
  if (chipSize_ > kChipPoolLimit - total_) return false;
  try {
    chip.handle = allocator_->Allocate(chipSize_);
  } catch (const std::bad_alloc&) {
    return false;
  }
  chip.bytes = allocator_->Address(chip.handle);
  total_ += chipSize_;
  return true;
}

CChipChain* CMemoryChipManager::TakeChips(uint64_t bytes) {
  if (bytes == 0) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  if (chipSize_ == 0 || !allocator_) throw std::bad_alloc();
  const uint64_t count = bytes / chipSize_ + (bytes % chipSize_ != 0 ? 1 : 0);
  // More chips than the limit allows in all can never be had.
  if (count > kChipPoolLimit / chipSize_) throw std::bad_alloc();

  std::unique_ptr<CChipChain> chain(new CChipChain);
  chain->pool_ = this;
  chain->chips_.reserve(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    if (free_.empty()) {
      SMemoryChip chip;
      if (!NewChip(chip)) {
        ReturnChipsLocked(chain.release());
        throw std::bad_alloc();
      }
      free_.push_back(chip);
    }
    chain->chips_.push_back(free_.back());
    free_.pop_back();
  }
  chain->byteCount_ = count * chipSize_;
  return chain.release();
}

void CMemoryChipManager::ReturnChips(CChipChain* chain) {
  if (!chain || chain->pool_ != this) return;
  std::lock_guard<std::mutex> guard(lock_);
  ReturnChipsLocked(chain);
}

void CMemoryChipManager::ReturnChipsLocked(CChipChain* chain) {
  // The free list's front is the array's back: push the chain's last chip first, so that its
  // first chip ends up in front.
  for (auto it = chain->chips_.rbegin(); it != chain->chips_.rend(); ++it) free_.push_back(*it);
  delete chain;
}

void CMemoryChipManager::ZeroChips(const CChipChain* chain) {
  if (!chain || chain->chips_.empty()) return;
  const uint64_t chipBytes = chain->byteCount_ / chain->chips_.size();
  for (const SMemoryChip& chip : chain->chips_) std::memset(chip.bytes, 0, static_cast<size_t>(chipBytes));
}

void CMemoryChipManager::FreeAll() {
  std::lock_guard<std::mutex> guard(lock_);
  for (const SMemoryChip& chip : free_) {
    allocator_->Free(chip.handle);
    total_ -= chipSize_;
  }
  free_.clear();
  free_.shrink_to_fit();
}

CMemoryChipManager& GetMemoryChipManager() {
  // The allocator is made first, so it is destroyed after the pool frees its chips through it.
  GetPhysicalMemoryAllocator();
  static CMemoryChipManager pool;
  return pool;
}

}  // namespace ost
