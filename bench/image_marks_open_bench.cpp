// Opening NKT files of many image marks through the NKT reader and the document, and building
// the graph's image bar once as the graph screen does, each beside its floor in the same run:
// the bare open of the same recording without image marks.
// - 32 marks of a 34-byte GIF declaring 8192 x 4096 (target: within 1 s and 300 MB; before,
//   every picture decoded at the open and again at each rebuild);
// - 4 marks of a progressive JPEG of 64 scans at 8192 x 4096 (refused from its header: past the
//   bound on pixels times scans) and 4 of one at 2048 x 2048 (the largest of 64 scans taken);
// - 2,000 .. 16,000 marks of one-byte pictures (target: 16,000 within 0.5 s), the four sizes
//   showing the cost growing linearly (time per mark in the counters);
// - one shown picture of each kind decoded (the GIF; the JPEG of 64 scans at the bound; before,
//   one of 8192 x 4096 took seconds), beside a fill of 8192 x 4096 pixels (the least a decode of
//   the GIF does: write every pixel once).
// The counters give the process's peak RSS, which the first benchmark (the 32-mark file) sets.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graph/overlays/NgImageInfo.h"
#include "model/document/DataDoc.h"
#include "model/document/ImageMarks.h"
#include "platform/TextCodec.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Image.h"
#include "screens/GraphImageBar.h"
#include "screens/GraphRoot.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/screen/ImageBuilders.h"

namespace {

using namespace ost;

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

const std::vector<uint8_t>& Gif() {
  static const std::vector<uint8_t> bytes = test::GifDeclaringSize(8192, 4096);
  return bytes;
}

std::vector<uint8_t> Jpeg64(int width, int height) {
  return test::ProgressiveJpegImage(
      width, height, [](int, int) { return RGB(90, 120, 150); }, kMaxJpegScans - test::kProgressiveJpegScans);
}

const std::vector<uint8_t>& Jpeg64Refused() {
  static const std::vector<uint8_t> bytes = Jpeg64(8192, 4096);
  return bytes;
}

const std::vector<uint8_t>& Jpeg64Taken() {
  static const std::vector<uint8_t> bytes = Jpeg64(2048, 2048);
  return bytes;
}

// The files of the run, in a folder removed at its end.
class CFolder {
 public:
  CFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "image_marks_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~CFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The file written once per shape.
std::string FileOf(int marks, const std::vector<uint8_t>& picture, const char* name) {
  static CFolder folder;
  const std::string path = folder.path() + "/" + name + std::to_string(marks) + ".nkt";
  test::WriteFile(path.c_str(), test::BuildNktFile(test::ImageMarksNktFile(marks, picture)));
  return path;
}

// One open and one build of the image bar, as the graph screen does.
void Open(benchmark::State& state, const std::string& path, int expected) {
  InstallGraphRootPorts();
  const std::u16string wide = Utf8ToUtf16(path);
  for (auto _ : state) {
    CGDataDoc doc;
    doc.NewDocument();
    if (doc.LoadDocument(wide.c_str()) != 1) {
      state.SkipWithError("the file did not open");
      return;
    }
    CImageDataManager* marks = doc.GetImageDataManager();
    if (expected > 0) {
      if (!marks || marks->GetImageCount() != expected) {
        state.SkipWithError("the marks were not all read");
        return;
      }
      marks->SetGroupFilter(-1);
      doc.RebuildImageBar();
    }
    benchmark::DoNotOptimize(marks);
  }
  state.counters["marks"] = expected;
  state.counters["peak_rss_mb"] = PeakRssMb();
  if (expected > 0) state.counters["marks_per_s"] = benchmark::Counter(expected, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OpenGifMarks32(benchmark::State& state) { Open(state, FileOf(32, Gif(), "gif"), 32); }
BENCHMARK(BM_OpenGifMarks32)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenJpeg64ScanMarks4(benchmark::State& state) { Open(state, FileOf(4, Jpeg64Refused(), "jpeg"), 4); }
BENCHMARK(BM_OpenJpeg64ScanMarks4)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenOneByteMarks(benchmark::State& state) {
  const int marks = static_cast<int>(state.range(0));
  Open(state, FileOf(marks, {0x47}, "byte"), marks);
}
BENCHMARK(BM_OpenOneByteMarks)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The floor: the same recording without image marks.
void BM_FloorOpenWithoutMarks(benchmark::State& state) { Open(state, FileOf(0, {}, "none"), 0); }
BENCHMARK(BM_FloorOpenWithoutMarks)->Unit(benchmark::kMillisecond);

// One shown picture decoded when first drawn.
void Decode(benchmark::State& state, const std::vector<uint8_t>& picture) {
  CGNgImageInfo::ResetDecodeCount();
  int64_t pixels = 0;
  for (auto _ : state) {
    CGNgImageInfoGroup group(nullptr, 0);
    CGNgImageInfo* e = group.AddImage(1, 0, 0, picture.data(), static_cast<int64_t>(picture.size()),
                                      SPreciseTime{0, 0}, SPreciseTime{1, 0}, 0.5);
    e->SetState(kNgImageShown);
    const gdi::BitmapData* bitmap = e->GetImage();
    pixels = bitmap ? int64_t{bitmap->Width()} * bitmap->Height() : 0;
    benchmark::DoNotOptimize(bitmap);
  }
  state.counters["decoded_pixels"] = static_cast<double>(pixels);
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_DrawGifPicture(benchmark::State& state) { Decode(state, Gif()); }
BENCHMARK(BM_DrawGifPicture)->Unit(benchmark::kMillisecond);

void BM_DrawJpeg64ScanPicture(benchmark::State& state) { Decode(state, Jpeg64Taken()); }
BENCHMARK(BM_DrawJpeg64ScanPicture)->Unit(benchmark::kMillisecond);

// The floor of a decode: writing 8192 x 4096 pixels of 4 bytes once.
void BM_FloorWritePixels(benchmark::State& state) {
  std::vector<uint32_t> pixels(size_t{8192} * 4096);
  uint32_t v = 0;
  for (auto _ : state) {
    std::memset(pixels.data(), static_cast<int>(++v & 0xFF), pixels.size() * 4);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_FloorWritePixels)->Unit(benchmark::kMillisecond);

}  // namespace
