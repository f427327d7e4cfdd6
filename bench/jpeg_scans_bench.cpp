// Refusing a progressive JPEG of 1,000 nearly empty scans at the pixel cap (target: under
// 10 ms), beside the floor of one plain pass over the same bytes; and decoding an ordinary
// progressive picture of one megapixel for scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/gdi/Image.h"
#include "tests/support/screen/ImageBuilders.h"

namespace {

// 8192 x 4096: exactly the pixel cap, in one colour so that every scan is nearly empty.
const std::vector<uint8_t>& ThousandScans() {
  static const std::vector<uint8_t> bytes = ost::test::ProgressiveJpegImage(
      8192, 4096, [](int, int) { return ost::RGB(90, 120, 150); }, 1000 - ost::test::kProgressiveJpegScans);
  return bytes;
}

void BM_RefuseThousandScansAtThePixelCap(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = ThousandScans();
  for (auto _ : state) {
    ost::ImageInfo info;
    if (ost::ReadImageInfo(bytes, &info)) state.SkipWithError("the picture was accepted");
    benchmark::DoNotOptimize(info);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RefuseThousandScansAtThePixelCap)->Unit(benchmark::kMillisecond);

void BM_FloorOnePassOverTheBytes(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = ThousandScans();
  for (auto _ : state) benchmark::DoNotOptimize(std::count(bytes.begin(), bytes.end(), uint8_t{0xFF}));
}
BENCHMARK(BM_FloorOnePassOverTheBytes)->Unit(benchmark::kMillisecond);

void BM_DecodeOrdinaryProgressiveMegapixel(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ost::test::ProgressiveJpegImage(
      1024, 1024, [](int x, int y) { return ost::RGB(x & 255, y & 255, (x + y) & 255); });
  for (auto _ : state) {
    auto bitmap = ost::DecodeImage(bytes);
    if (!bitmap) state.SkipWithError("the picture did not decode");
    benchmark::DoNotOptimize(bitmap);
  }
}
BENCHMARK(BM_DecodeOrdinaryProgressiveMegapixel)->Unit(benchmark::kMillisecond);

}  // namespace
