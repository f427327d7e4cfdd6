// The CRC-16 of short stretches, as the block readers check them (a 22-byte block header, the
// bodies of header blocks of tens to hundreds of bytes), beside its peer in the same run: the
// same CRC taken a byte at a time through the one 256-entry table, the textbook loop.
//
// Each iteration checks 4096 stretches of the given length lying one after the other in a buffer
// (starts at every alignment, as the blocks of a file lie); the mix is the lengths an NKT header
// read checks, in the proportions it checks them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Crc16.h"

namespace {

constexpr std::array<uint16_t, 256> ByteTable() {
  std::array<uint16_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint16_t c = static_cast<uint16_t>(i);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
    t[i] = c;
  }
  return t;
}

constexpr std::array<uint16_t, 256> kByteTable = ByteTable();

uint16_t ByteAtATime(uint16_t crc, size_t length, const uint8_t* p) {
  for (; length > 0; --length, ++p) crc = static_cast<uint16_t>((crc >> 8) ^ kByteTable[(crc ^ *p) & 0xFF]);
  return crc;
}

constexpr size_t kStretches = 4096;

// The stretch lengths of a header read of an NKT file, each as often as that read checks it.
std::vector<size_t> HeaderMix() {
  std::vector<size_t> mix;
  const std::pair<size_t, int> counts[] = {{22, 92}, {46, 5}, {158, 5}, {14, 5}, {70, 4}, {86, 3}, {174, 3},
                                           {94, 2},  {54, 2}, {30, 2},  {80, 1}, {134, 1}, {486, 1}, {262, 1}};
  for (auto [length, n] : counts)
    for (int i = 0; i < n; ++i) mix.push_back(length);
  return mix;
}

std::vector<size_t> LengthsOf(int64_t arg) {
  if (arg > 0) return std::vector<size_t>(kStretches, static_cast<size_t>(arg));
  std::vector<size_t> lengths;
  const std::vector<size_t> mix = HeaderMix();
  while (lengths.size() < kStretches) lengths.push_back(mix[lengths.size() % mix.size()]);
  return lengths;
}

template <class Crc>
void Run(benchmark::State& state, Crc crc) {
  const std::vector<size_t> lengths = LengthsOf(state.range(0));
  size_t total = 0;
  for (size_t n : lengths) total += n;
  std::vector<uint8_t> bytes(total + 1);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 7));
  for (auto _ : state) {
    const uint8_t* p = bytes.data() + 1;
    for (size_t n : lengths) {
      benchmark::DoNotOptimize(crc(ost::kCrc16Start, n, p));
      p += n;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
  state.counters["stretches_per_second"] =
      benchmark::Counter(double(state.iterations()) * double(lengths.size()), benchmark::Counter::kIsRate);
}

void BM_FloorByteAtATime(benchmark::State& state) { Run(state, ByteAtATime); }
void BM_Crc16Update(benchmark::State& state) {
  Run(state, [](uint16_t c, size_t n, const uint8_t* p) { return ost::Crc16Update(c, n, p); });
}

// Length 0 stands for the header read's mix.
void Lengths(benchmark::internal::Benchmark* b) {
  for (int n : {0, 6, 14, 22, 30, 46, 70, 94, 126, 158, 222, 486, 2310}) b->Arg(n);
  b->ArgName("length");
}

BENCHMARK(BM_FloorByteAtATime)->Apply(Lengths);
BENCHMARK(BM_Crc16Update)->Apply(Lengths);

}  // namespace
