// The chip pool of the sample storage, each figure beside its floor in the same run:
// - reading 10^7 32-bit elements one after another from a chain (target 100 ms), beside the
//   same sum over a plain array;
// - one read at a random element of that chain (target 100 ns), beside the same random reads
//   from the plain array: reads that overlap, and reads that each wait for the one before (the
//   memory's latency; the element count is even, so flipping an index's lowest bit keeps it
//   inside);
// - taking a chain of 400 MB and zeroing it (target 300 ms), once from a pool that must make
//   every chip and once from a pool whose chips came back, beside malloc + memset of the same
//   size and memset of a buffer already touched.
// Each floor is the same reads or zeroing on a plain array or a malloc'd buffer: the least the
// memory itself allows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "model/memory/MemoryChipManager.h"

namespace {

constexpr uint64_t kElements = 10'000'000;
constexpr uint64_t kTakeBytes = 400ull << 20;

struct Chain {
  Chain() {
    pool.SetAllocator(&ost::GetPhysicalMemoryAllocator());
    pool.SetChipSize(ost::kSampleChipSize);
    chain = pool.TakeChips(kElements * 4);
    plain.resize(kElements);
    for (uint64_t i = 0; i < kElements; ++i) {
      const uint32_t value = static_cast<uint32_t>(i * 2654435761u);
      plain[i] = value;
      const uint64_t at = i * 4;
      std::memcpy(chain->GetChipBytes(at / ost::kSampleChipSize) + at % ost::kSampleChipSize, &value, 4);
    }
    std::mt19937_64 random(5);
    indexes.resize(1 << 20);
    for (auto& i : indexes) i = random() % kElements;
  }
  ~Chain() { pool.ReturnChips(chain); }

  ost::CMemoryChipManager pool;
  ost::CChipChain* chain;
  std::vector<uint32_t> plain;
  std::vector<uint64_t> indexes;
};

Chain& TheChain() {
  static Chain c;
  return c;
}

void BM_ReadUInt32Sequential(benchmark::State& state) {
  Chain& c = TheChain();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint64_t i = 0; i < kElements; ++i) {
      uint32_t v = 0;
      c.pool.ReadUInt32(c.chain, i, v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
}

void BM_FloorPlainArraySequential(benchmark::State& state) {
  Chain& c = TheChain();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint64_t i = 0; i < kElements; ++i) sum += c.plain[i];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
}

void BM_ReadUInt32Random(benchmark::State& state) {
  Chain& c = TheChain();
  size_t k = 0;
  for (auto _ : state) {
    uint32_t v = 0;
    c.pool.ReadUInt32(c.chain, c.indexes[k++ & (c.indexes.size() - 1)], v);
    benchmark::DoNotOptimize(v);
  }
}

void BM_FloorPlainArrayRandom(benchmark::State& state) {
  Chain& c = TheChain();
  size_t k = 0;
  for (auto _ : state) {
    uint32_t v = c.plain[c.indexes[k++ & (c.indexes.size() - 1)]];
    benchmark::DoNotOptimize(v);
  }
}

// Each random index depends on the value read before (its lowest bit flips the index's), so
// every read waits for the one before it and the figure is one whole read, not an overlap.
void BM_ReadUInt32RandomDependent(benchmark::State& state) {
  Chain& c = TheChain();
  size_t k = 0;
  uint32_t v = 0;
  for (auto _ : state) {
    c.pool.ReadUInt32(c.chain, c.indexes[k++ & (c.indexes.size() - 1)] ^ (v & 1), v);
    benchmark::DoNotOptimize(v);
  }
}

void BM_FloorPlainArrayRandomDependent(benchmark::State& state) {
  Chain& c = TheChain();
  size_t k = 0;
  uint32_t v = 0;
  for (auto _ : state) {
    v = c.plain[c.indexes[k++ & (c.indexes.size() - 1)] ^ (v & 1)];
    benchmark::DoNotOptimize(v);
  }
}

void BM_TakeChips400MBZeroedNewPool(benchmark::State& state) {
  for (auto _ : state) {
    ost::CMemoryChipManager pool;
    pool.SetAllocator(&ost::GetPhysicalMemoryAllocator());
    pool.SetChipSize(ost::kSampleChipSize);
    ost::CChipChain* chain = pool.TakeChips(kTakeBytes);
    ost::CMemoryChipManager::ZeroChips(chain);
    benchmark::DoNotOptimize(chain->GetChipBytes(0));
    state.PauseTiming();
    pool.ReturnChips(chain);
    pool.FreeAll();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTakeBytes));
}

void BM_TakeChips400MBZeroedWarmPool(benchmark::State& state) {
  ost::CMemoryChipManager pool;
  pool.SetAllocator(&ost::GetPhysicalMemoryAllocator());
  pool.SetChipSize(ost::kSampleChipSize);
  pool.ReturnChips(pool.TakeChips(kTakeBytes));
  for (auto _ : state) {
    ost::CChipChain* chain = pool.TakeChips(kTakeBytes);
    ost::CMemoryChipManager::ZeroChips(chain);
    benchmark::DoNotOptimize(chain->GetChipBytes(0));
    pool.ReturnChips(chain);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTakeBytes));
}

void BM_FloorMallocMemset400MB(benchmark::State& state) {
  for (auto _ : state) {
    void* bytes = std::malloc(kTakeBytes);
    benchmark::DoNotOptimize(bytes);  // keeps the pair from becoming a calloc that touches nothing
    std::memset(bytes, 0, kTakeBytes);
    benchmark::ClobberMemory();
    state.PauseTiming();
    std::free(bytes);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTakeBytes));
}

void BM_FloorMemsetTouched400MB(benchmark::State& state) {
  std::vector<uint8_t> bytes(kTakeBytes, 1);
  for (auto _ : state) {
    std::memset(bytes.data(), 0, kTakeBytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTakeBytes));
}

}  // namespace

BENCHMARK(BM_ReadUInt32Sequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPlainArraySequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUInt32Random);
BENCHMARK(BM_FloorPlainArrayRandom);
BENCHMARK(BM_ReadUInt32RandomDependent);
BENCHMARK(BM_FloorPlainArrayRandomDependent);
BENCHMARK(BM_TakeChips400MBZeroedNewPool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeChips400MBZeroedWarmPool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMallocMemset400MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMemsetTouched400MB)->Unit(benchmark::kMillisecond);
