// The framework's shared resources and drawing, each figure beside its floor or peer in the
// same run:
// - a font and a resource bitmap looked up among 500 cached entries, beside a lookup in a bare
//   hash map of 500 entries and beside walking the 500 entries comparing each;
// - a 256 x 256 image blended through a 24-bit mask, beside a plain copy (BitBlt) of the same
//   image and beside the same blend of plain arrays (the floor: each pixel read and written
//   once);
// - a 1000 x 800 nine-patch frame through its mask, beside one stretch of the same image to the
//   whole area;
// - fitting a 200-character text to a width, beside one bare measurement of the whole text with
//   its partial extents with the text laid out before, and with a new text each round beside
//   one bare measurement of the characters a fit needs (up to the first that does not fit).
// Each floor or peer is the least the drawing needs: one lookup, one copy or blend, one
// stretch, one measurement.
//
//   ./build/bench/framework_draw_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <cstring>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Draw.h"

namespace ost {
namespace {

constexpr int kEntries = 500;

struct Master {
  Master() {
    test::UsePinnedFonts();
    master.CreateManagers();
  }
  CGRootMaster master;
};

Master& TheMaster() {
  static Master m;
  return m;
}

void BM_FontLookupAmong500(benchmark::State& state) {
  TheMaster();
  for (int h = 1; h <= kEntries; ++h) CGGetFont(h, 0, 0);
  int h = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CGGetFont(1 + h, 0, 0));
    h = (h + 7) % kEntries;
  }
}
BENCHMARK(BM_FontLookupAmong500);

// The peer of a cache walk: comparing each of 500 records until the match (the last).
void BM_FontWalkOf500Records(benchmark::State& state) {
  std::vector<LOGFONTW> records;
  for (int h = 1; h <= kEntries; ++h) records.push_back(CGMakeFontRecord(nullptr, h, 0, 0));
  const LOGFONTW wanted = records.back();
  for (auto _ : state) {
    const LOGFONTW* hit = nullptr;
    for (const LOGFONTW& r : records) {
      if (r.lfHeight == wanted.lfHeight && r.lfWeight == wanted.lfWeight &&
          std::u16string_view(r.lfFaceName) == std::u16string_view(wanted.lfFaceName)) {
        hit = &r;
        break;
      }
    }
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_FontWalkOf500Records);

void BM_BareHashMapOf500(benchmark::State& state) {
  std::unordered_map<int, int> map;
  for (int i = 1; i <= kEntries; ++i) map[i] = i;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(1 + i));
    i = (i + 7) % kEntries;
  }
}
BENCHMARK(BM_BareHashMapOf500);

void BM_BitmapLookupAmong500(benchmark::State& state) {
  TheMaster();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ost-framework-bench-bitmaps";
  std::filesystem::create_directories(folder / "bitmaps");
  CBitmap tiny;
  tiny.CreateDIBSection(2, 2, 24);
  for (int id = 1; id <= kEntries; ++id) {
    WritePng(tiny, CString(Utf8ToUtf16((folder / "bitmaps" / (std::to_string(id) + ".png")).string())));
  }
  const CString previous = ResourceFolder();
  SetResourceFolder(CString(Utf8ToUtf16(folder.string())));
  for (int id = 1; id <= kEntries; ++id) CGGetBitmap(id);
  int id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CGGetBitmap(1 + id));
    id = (id + 7) % kEntries;
  }
  SetResourceFolder(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BitmapLookupAmong500);

// A 24-bit bitmap of w x h with a pattern, or a mask of greys.
void Pattern(CBitmap* b, int w, int h, bool mask) {
  b->CreateDIBSection(w, h, 24);
  CBitmapPixels px(b->Surface());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t g = static_cast<uint32_t>((x * 7 + y * 3) % 256);
      px.Row(y)[x] = mask ? (0xFF000000 | g << 16 | g << 8 | g) : (0xFF000000 | (x & 0xFF) << 16 | (y & 0xFF) << 8 | g);
    }
}

struct Surface {
  explicit Surface(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(w, h, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~Surface() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old;
};

void BM_MaskBlend256(benchmark::State& state) {
  CBitmap image, mask;
  Pattern(&image, 256, 256, false);
  Pattern(&mask, 256, 256, true);
  Surface s(300, 300);
  for (auto _ : state) CGDrawMaskedBitmap(&s.dc, &image, &mask, POINT{0, 0}, RECT{10, 10, 266, 266});
}
BENCHMARK(BM_MaskBlend256)->Unit(benchmark::kMicrosecond);

void BM_PlainCopy256(benchmark::State& state) {
  CBitmap image;
  Pattern(&image, 256, 256, false);
  Surface s(300, 300);
  for (auto _ : state) CGDrawBitmap(&s.dc, &image, POINT{0, 0}, RECT{10, 10, 266, 266});
}
BENCHMARK(BM_PlainCopy256)->Unit(benchmark::kMicrosecond);

// Floor of the blend: the same 256 x 256 pixels blended in plain arrays, each pixel of the
// image, the mask and the background read once and the result written once, by the same
// per-channel formula (grey the mean of the mask's channels; above 248 the image, up to 8 the
// background).
void BM_FloorBlendInArrays256(benchmark::State& state) {
  constexpr int kSide = 256;
  std::vector<uint32_t> image(kSide * kSide), mask(kSide * kSide), background(kSide * kSide, 0xFF404040u),
      out(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const uint32_t g = static_cast<uint32_t>((x * 7 + y * 3) % 256);
      mask[static_cast<size_t>(y * kSide + x)] = 0xFF000000 | g << 16 | g << 8 | g;
      image[static_cast<size_t>(y * kSide + x)] = 0xFF000000 | (x & 0xFF) << 16 | (y & 0xFF) << 8 | g;
    }
  const auto blend = [](uint32_t p, uint32_t m, uint32_t b) {
    const uint32_t g = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
    const uint32_t rb = ((p & 0xFF00FF) * g + (b & 0xFF00FF) * (255 - g)) >> 8;
    const uint32_t gr = ((p & 0x00FF00) * g + (b & 0x00FF00) * (255 - g)) >> 8;
    const uint32_t mixed = 0xFF000000u | (rb & 0xFF00FF) | (gr & 0x00FF00);
    return g > 248 ? p : g <= 8 ? (0xFF000000u | b) : mixed;
  };
  for (auto _ : state) {
    // Eight pixels at a time through local copies, which the compiler runs as vector
    // instructions.
    for (size_t i = 0; i < out.size(); i += 8) {
      uint32_t m[8], p[8], b[8], o[8];
      std::memcpy(m, mask.data() + i, sizeof m);
      std::memcpy(p, image.data() + i, sizeof p);
      std::memcpy(b, background.data() + i, sizeof b);
      for (int k = 0; k < 8; ++k) o[k] = blend(p[k], m[k], b[k]);
      std::memcpy(out.data() + i, o, sizeof o);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloorBlendInArrays256)->Unit(benchmark::kMicrosecond);

void BM_NinePatch1000x800(benchmark::State& state) {
  CBitmap skin, mask;
  Pattern(&skin, 48, 48, false);
  Pattern(&mask, 48, 48, true);
  Surface s(1000, 800);
  for (auto _ : state) CGDrawNinePatch(&s.dc, RECT{0, 0, 1000, 800}, &skin, &mask, 48, 48, 12, 12, 12, 12, 0);
}
BENCHMARK(BM_NinePatch1000x800)->Unit(benchmark::kMillisecond);

void BM_OneStretch1000x800(benchmark::State& state) {
  CBitmap skin;
  Pattern(&skin, 48, 48, false);
  Surface s(1000, 800);
  for (auto _ : state) CGStretchBitmap(&s.dc, &skin, RECT{0, 0, 48, 48}, RECT{0, 0, 1000, 800});
}
BENCHMARK(BM_OneStretch1000x800)->Unit(benchmark::kMillisecond);

CString LongText() {
  std::u16string t;
  while (t.size() < 200) t += u"Channel 12 alarm high 1.5E3 ";
  return CString(t.substr(0, 200));
}

void BM_FitTextOf200Characters(benchmark::State& state) {
  TheMaster();
  CGFont* font = CGGetFont(14, 0, 0);
  const CString text = LongText();
  for (auto _ : state) {
    CString t = text;
    CGFitTextToWidth(font, 300, &t);
    benchmark::DoNotOptimize(t.GetLength());
  }
}
BENCHMARK(BM_FitTextOf200Characters)->Unit(benchmark::kMicrosecond);

void BM_BareExtentsOf200Characters(benchmark::State& state) {
  TheMaster();
  CGFont* font = CGGetFont(14, 0, 0);
  const CString text = LongText();
  Surface s(1, 1);
  s.dc.SelectObject(CGFont::GetFont(font));
  std::vector<int> partial(200);
  for (auto _ : state) {
    int fit = 0;
    SIZE size{};
    s.dc.GetTextExtentExPoint(text.c_str(), 200, 300, &fit, partial.data(), &size);
    benchmark::DoNotOptimize(fit);
  }
}
BENCHMARK(BM_BareExtentsOf200Characters)->Unit(benchmark::kMicrosecond);

// The same two with a text not laid out before in each round (the layout cache misses).
void BM_FitNewTextOf200Characters(benchmark::State& state) {
  TheMaster();
  CGFont* font = CGGetFont(14, 0, 0);
  CString text = LongText();
  int round = 0;
  for (auto _ : state) {
    text.SetAt(0, static_cast<char16_t>(u'A' + round++ % 4000));
    CString t = text;
    CGFitTextToWidth(font, 300, &t);
    benchmark::DoNotOptimize(t.GetLength());
  }
}
BENCHMARK(BM_FitNewTextOf200Characters)->Unit(benchmark::kMicrosecond);

void BM_BareExtentsOfNewText(benchmark::State& state) {
  TheMaster();
  CGFont* font = CGGetFont(14, 0, 0);
  CString text = LongText();
  Surface s(1, 1);
  s.dc.SelectObject(CGFont::GetFont(font));
  std::vector<int> partial(200);
  // A fit needs the extents of the characters up to the first that does not fit, no more.
  int fit = 0;
  SIZE size{};
  s.dc.GetTextExtentExPoint(text.c_str(), 200, 300, &fit, partial.data(), &size);
  const int needed = std::min(200, fit + 1);
  int round = 0;
  for (auto _ : state) {
    text.SetAt(0, static_cast<char16_t>(u'A' + round++ % 4000));
    int got = 0;
    s.dc.GetTextExtentExPoint(text.c_str(), needed, 300, &got, partial.data(), &size);
    benchmark::DoNotOptimize(got);
  }
  state.counters["characters_measured"] = needed;
}
BENCHMARK(BM_BareExtentsOfNewText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
