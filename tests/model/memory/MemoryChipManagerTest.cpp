#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "model/memory/MemoryChipManager.h"

namespace ost {
namespace {

// Hands out numbered handles and counts its calls. With `backed`, each chip has real bytes;
// without, it hands out no memory at all (Address answers null), so the pool's limit can be
// reached. Allocation number `failAt` (1-based; 0 never) throws.
class CountingAllocator : public IMemoryAllocator {
 public:
  explicit CountingAllocator(bool backed = true, int failAt = 0) : backed_(backed), failAt_(failAt) {}
  ~CountingAllocator() override = default;

  MemoryHandle Allocate(uint64_t size) override {
    ++calls;
    if (calls == failAt_) throw std::bad_alloc();
    if (backed_) chips_.push_back(std::make_unique<uint8_t[]>(size));
    return static_cast<MemoryHandle>(calls);
  }
  void Free(MemoryHandle handle) override {
    if (handle) ++frees;
  }
  uint8_t* Address(MemoryHandle handle) override { return backed_ ? chips_.at(handle - 1).get() : nullptr; }

  int calls = 0;
  int frees = 0;

 private:
  bool backed_;
  int failAt_;
  std::vector<std::unique_ptr<uint8_t[]>> chips_;
};

std::vector<MemoryHandle> Handles(const CChipChain* chain) {
  std::vector<MemoryHandle> handles;
  for (size_t k = 0; chain && k < chain->GetChipCount(); ++k) handles.push_back(chain->GetChipHandle(k));
  return handles;
}

struct Pool {
  explicit Pool(IMemoryAllocator* allocator, uint64_t chipSize = kSampleChipSize) {
    EXPECT_TRUE(pool.SetAllocator(allocator));
    EXPECT_TRUE(pool.SetChipSize(chipSize));
  }
  CMemoryChipManager pool;
};

TEST(MemoryChipManager, TakesWholeChipsForAByteCount) {
  struct Case {
    uint64_t bytes;
    size_t chips;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {8192, 1}, {8193, 2}, {16384, 2}, {16385, 3}};
  for (const Case& c : cases) {
    CountingAllocator allocator;
    Pool p(&allocator);
    CChipChain* chain = p.pool.TakeChips(c.bytes);
    EXPECT_EQ(chain == nullptr, c.chips == 0) << c.bytes;
    EXPECT_EQ(Handles(chain).size(), c.chips) << c.bytes;
    if (chain) {
      EXPECT_EQ(chain->GetByteCount(), c.chips * 8192);
    }
    EXPECT_EQ(p.pool.GetTotal(), c.chips * 8192);
    p.pool.ReturnChips(chain);
    EXPECT_EQ(p.pool.GetFreeChipCount(), c.chips);
  }
}

TEST(MemoryChipManager, ReturnedChipsComeBackFirstInChainOrder) {
  CountingAllocator allocator;
  Pool p(&allocator);
  CChipChain* a = p.pool.TakeChips(3 * 8192);
  CChipChain* b = p.pool.TakeChips(2 * 8192);
  const auto aHandles = Handles(a);
  const auto bHandles = Handles(b);
  ASSERT_EQ(allocator.calls, 5);
  p.pool.ReturnChips(a);
  p.pool.ReturnChips(b);  // b's chips now stand before a's

  CChipChain* c = p.pool.TakeChips(6 * 8192);
  std::vector<MemoryHandle> expected = bHandles;
  expected.insert(expected.end(), aHandles.begin(), aHandles.end());
  expected.push_back(6);  // the one chip the free list could not give
  EXPECT_EQ(Handles(c), expected);
  EXPECT_EQ(allocator.calls, 6);
  p.pool.ReturnChips(c);
  p.pool.ReturnChips(nullptr);
  EXPECT_EQ(p.pool.GetFreeChipCount(), 6u);
}

TEST(MemoryChipManager, ReadsTheChainAsBytesAndAs32BitElements) {
  Pool p(&GetPhysicalMemoryAllocator());
  CChipChain* chain = p.pool.TakeChips(3 * 8192 - 100);
  ASSERT_EQ(chain->GetChipCount(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    for (uint32_t e = 0; e < 2048; ++e) {
      const uint32_t value = static_cast<uint32_t>(k) * 100000 + e;
      std::memcpy(chain->GetChipBytes(k) + e * 4, &value, 4);
    }
  }
  uint32_t value = 0;
  ASSERT_TRUE(p.pool.ReadUInt32(chain, 2048, value));
  EXPECT_EQ(value, 100000u);  // element 0 of the second chip
  ASSERT_TRUE(p.pool.ReadUInt32(chain, 2047, value));
  EXPECT_EQ(value, 2047u);
  ASSERT_TRUE(p.pool.ReadUInt32(chain, 3 * 2048 - 1, value));
  EXPECT_EQ(value, 200000u + 2047u);
  uint8_t byte = 0;
  ASSERT_TRUE(p.pool.ReadByte(chain, 8192, byte));
  EXPECT_EQ(byte, 100000u & 0xFF);
  ASSERT_TRUE(p.pool.ReadByte(chain, 3 * 8192 - 1, byte));
  EXPECT_EQ(byte, 0u);  // high byte of 202047

  // Outside the chain, or without one, nothing is read.
  value = 7;
  byte = 7;
  EXPECT_FALSE(p.pool.ReadUInt32(chain, 3 * 2048, value));
  EXPECT_FALSE(p.pool.ReadUInt32(chain, UINT64_MAX, value));
  EXPECT_FALSE(p.pool.ReadByte(chain, 3 * 8192, byte));
  EXPECT_FALSE(p.pool.ReadByte(nullptr, 0, byte));
  EXPECT_FALSE(p.pool.ReadUInt32(nullptr, 0, value));
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(byte, 7u);
  EXPECT_EQ(chain->GetChipBytes(3), nullptr);

  CMemoryChipManager::ZeroChips(chain);
  for (uint64_t e = 0; e < 3 * 2048; e += 511) {
    ASSERT_TRUE(p.pool.ReadUInt32(chain, e, value));
    EXPECT_EQ(value, 0u);
  }
  p.pool.ReturnChips(chain);
}

TEST(MemoryChipManager, ReadsWithAChipSizeThatIsNoPowerOfTwo) {
  Pool p(&GetPhysicalMemoryAllocator(), 12);
  CChipChain* chain = p.pool.TakeChips(30);
  ASSERT_EQ(chain->GetChipCount(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    for (uint8_t i = 0; i < 12; ++i) chain->GetChipBytes(k)[i] = static_cast<uint8_t>(k * 12 + i);
  }
  for (uint64_t i = 0; i < 36; ++i) {
    uint8_t byte = 0;
    ASSERT_TRUE(p.pool.ReadByte(chain, i, byte));
    EXPECT_EQ(byte, i);
  }
  uint32_t value = 0;
  ASSERT_TRUE(p.pool.ReadUInt32(chain, 3, value));  // bytes 12..15: the start of chip 1
  EXPECT_EQ(value, 12u | 13u << 8 | 14u << 16 | 15u << 24);
  p.pool.ReturnChips(chain);
}

TEST(MemoryChipManager, AFailedChipGivesThePartialChainBackAndThrows) {
  for (int k = 1; k <= 5; ++k) {
    CountingAllocator allocator(true, k);
    Pool p(&allocator);
    EXPECT_THROW(p.pool.TakeChips(5 * 8192), std::bad_alloc) << k;
    EXPECT_EQ(p.pool.GetFreeChipCount(), static_cast<size_t>(k - 1));
    EXPECT_EQ(p.pool.GetTotal(), static_cast<uint64_t>(k - 1) * 8192);
    // The chips taken before the failure are handed out again before any new one.
    const int callsBefore = allocator.calls;
    CChipChain* chain = p.pool.TakeChips(static_cast<uint64_t>(k - 1) * 8192);
    EXPECT_EQ(allocator.calls, callsBefore);
    p.pool.ReturnChips(chain);
  }
}

TEST(MemoryChipManager, StopsAt512GiBInAll) {
  constexpr uint64_t kHuge = uint64_t{1} << 30;  // 512 chips make the limit
  CountingAllocator allocator(false);
  Pool p(&allocator, kHuge);
  CChipChain* all = p.pool.TakeChips(kChipPoolLimit);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->GetChipCount(), 512u);
  EXPECT_EQ(p.pool.GetTotal(), kChipPoolLimit);
  EXPECT_THROW(p.pool.TakeChips(1), std::bad_alloc);
  EXPECT_EQ(p.pool.GetFreeChipCount(), 0u);
  p.pool.ReturnChips(all);
  EXPECT_EQ(allocator.calls, 512);

  // 511 held, then two wanted: the 512th chip is made, the 513th would pass the limit, and the
  // one chip taken goes back.
  // The allocator outlives the pool, whose destructor frees its chips through it.
  CountingAllocator none(false);
  CMemoryChipManager fresh;
  ASSERT_TRUE(fresh.SetAllocator(&none));
  ASSERT_TRUE(fresh.SetChipSize(kHuge));
  CChipChain* held = fresh.TakeChips(511 * kHuge);
  EXPECT_THROW(fresh.TakeChips(2 * kHuge), std::bad_alloc);
  EXPECT_EQ(none.calls, 512);
  EXPECT_EQ(fresh.GetFreeChipCount(), 1u);
  EXPECT_EQ(fresh.GetTotal(), kChipPoolLimit);
  fresh.ReturnChips(held);

  // A request beyond the limit by itself takes nothing.
  EXPECT_THROW(p.pool.TakeChips(kChipPoolLimit + 1), std::bad_alloc);
  EXPECT_THROW(p.pool.TakeChips(UINT64_MAX), std::bad_alloc);
  EXPECT_EQ(p.pool.GetFreeChipCount(), 512u);
  EXPECT_EQ(allocator.calls, 512);
}

TEST(MemoryChipManager, SizeAndAllocatorAreSetOnce) {
  CountingAllocator allocator;
  CountingAllocator other;
  CMemoryChipManager pool;
  EXPECT_THROW(pool.TakeChips(1), std::bad_alloc);  // nothing set yet
  EXPECT_FALSE(pool.SetChipSize(0));
  EXPECT_FALSE(pool.SetChipSize(8190));
  EXPECT_TRUE(pool.SetChipSize(4096));
  EXPECT_THROW(pool.TakeChips(1), std::bad_alloc);  // no allocator yet
  EXPECT_TRUE(pool.SetAllocator(&allocator));
  EXPECT_TRUE(pool.SetChipSize(8192));  // no chip made yet
  CChipChain* chain = pool.TakeChips(1);
  EXPECT_FALSE(pool.SetChipSize(4096));
  EXPECT_TRUE(pool.SetChipSize(8192));
  EXPECT_FALSE(pool.SetAllocator(&other));
  EXPECT_TRUE(pool.SetAllocator(&allocator));
  EXPECT_EQ(pool.GetChipSize(), 8192u);
  EXPECT_EQ(pool.GetAllocator(), &allocator);

  // A chain of another pool is not taken in.
  CMemoryChipManager stranger;
  stranger.ReturnChips(chain);
  EXPECT_EQ(stranger.GetFreeChipCount(), 0u);
  pool.ReturnChips(chain);
  EXPECT_EQ(pool.GetFreeChipCount(), 1u);
}

TEST(MemoryChipManager, DestructionFreesTheFreeList) {
  CountingAllocator allocator;
  {
    Pool p(&allocator);
    CChipChain* held = p.pool.TakeChips(2 * 8192);
    p.pool.ReturnChips(p.pool.TakeChips(3 * 8192));
    EXPECT_EQ(allocator.calls, 5);
    p.pool.ReturnChips(held);
  }
  EXPECT_EQ(allocator.frees, 5);
}

TEST(MemoryChipManager, TheProcessPoolIsOne) {
  EXPECT_EQ(&GetMemoryChipManager(), &GetMemoryChipManager());
  EXPECT_EQ(&GetPhysicalMemoryAllocator(), &GetPhysicalMemoryAllocator());
  uint8_t* bytes = GetPhysicalMemoryAllocator().Address(GetPhysicalMemoryAllocator().Allocate(16));
  ASSERT_NE(bytes, nullptr);
  GetPhysicalMemoryAllocator().Free(reinterpret_cast<MemoryHandle>(bytes));
  GetPhysicalMemoryAllocator().Free(0);
}

// Slab chips: distinct, inside whole aligned slabs, each fully writable, a freed one handed out
// again before a new slab; heap sizes mixed in go to and come back from the C heap. In a build
// under the address sanitizer every size is a heap size, and the same cases hold.
TEST(PhysicalMemoryAllocator, CutsChipsFromSlabsAndReusesFreedOnes) {
  CPhysicalMemoryAllocator allocator;
  constexpr uint64_t kSlab = CPhysicalMemoryAllocator::kSlabBytes;
  const bool slabs = CPhysicalMemoryAllocator::IsSlabSize(8192);
  for (uint64_t size : {uint64_t{4096}, uint64_t{8192}, kSlab})
    EXPECT_EQ(CPhysicalMemoryAllocator::IsSlabSize(size), slabs) << size;
  for (uint64_t size : {uint64_t{0}, uint64_t{16}, uint64_t{2048}, uint64_t{12288}, 2 * kSlab})
    EXPECT_FALSE(CPhysicalMemoryAllocator::IsSlabSize(size)) << size;

  // One slab and a chip more, with heap chips between them.
  const size_t count = static_cast<size_t>(kSlab / 8192) + 1;
  std::vector<uint8_t*> chips, heap;
  for (size_t i = 0; i < count; ++i) {
    chips.push_back(allocator.Address(allocator.Allocate(8192)));
    std::memset(chips.back(), static_cast<int>(i), 8192);
    if (i % 100 == 0) heap.push_back(allocator.Address(allocator.Allocate(100)));
  }
  std::vector<uint8_t*> sorted = chips;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], 8192);
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(chips[i][8191], static_cast<uint8_t>(i));
  if (slabs) {
    EXPECT_EQ(allocator.GetSlabBytes(), 2 * kSlab);
    for (uint8_t* chip : chips) EXPECT_EQ(reinterpret_cast<uintptr_t>(chip) % 8192, 0u);
  }

  allocator.Free(reinterpret_cast<MemoryHandle>(chips[5]));
  uint8_t* again = allocator.Address(allocator.Allocate(8192));
  if (slabs) {
    EXPECT_EQ(again, chips[5]);
    EXPECT_EQ(allocator.GetSlabBytes(), 2 * kSlab);
  }
  chips[5] = again;
  // A chip of another size never comes from a freed chip of this one.
  uint8_t* small = allocator.Address(allocator.Allocate(4096));
  EXPECT_EQ(std::find(chips.begin(), chips.end(), small), chips.end());
  allocator.Free(reinterpret_cast<MemoryHandle>(small));
  for (uint8_t* chip : heap) allocator.Free(reinterpret_cast<MemoryHandle>(chip));
  for (uint8_t* chip : chips) allocator.Free(reinterpret_cast<MemoryHandle>(chip));
  allocator.Free(0);
}

}  // namespace
}  // namespace ost
