// The trend graph's mark band with 10,000 marks spread over a 1,920-pixel time axis, each figure
// beside its floor in the same run:
// - painting the band, beside the same 10,000 mark outlines handed straight to the context;
// - SetMarks of the 10,000 records (the second and later calls take every mark back from the
//   object stock), beside copying the records into a table.
// - 20 translucent 400 x 300 pictures of the image band painted over a 1,920 x 1,080 plot,
//   beside the same 20 pictures painted with their alpha straight through Cairo.
// - SetChannels of the legend list with 50 channels and 50 axes (both tables rebuilt, both trees
//   rebuilt from the object stock and filled), beside the same table writes made directly into
//   tables of the same size on the heap.
// Targets: the paint at most 5 ms, SetMarks at most 20 ms, the pictures at most 20 ms,
// SetChannels at most 5 ms.
//
//   ./build/bench/trend_overlays_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgGraphImage.h"
#include "graph/overlays/NgImageBar.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/overlays/RangeComment.h"
#include "platform/gdi/Image.h"
#include "tests/graph/overlays/OverlayFactory.h"
#include "tests/support/screen/ImageBuilders.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgMark.h"
#include "graph/sources/NgChannel.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/framework/Draw.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr int kWidth = 1920, kMarks = 10000;

SPreciseTime T(double seconds) { return PreciseTimeAddSeconds(SPreciseTime{1000000, 0.0}, seconds); }

std::vector<SNgMarkRecord> Records() {
  std::vector<SNgMarkRecord> records(kMarks);
  for (int i = 0; i < kMarks; ++i) {
    SNgMarkRecord& r = records[static_cast<size_t>(i)];
    r.id = i;
    r.kind = i % 4;
    r.time = T(i * 0.19);
    r.colour = 0x20000FF;
    const char16_t text[] = u"Mark";
    std::copy(std::begin(text), std::end(text), r.message);
  }
  return records;
}

struct Scene {
  Scene() {
    master.CreateManagers();
    axis.SetVisibleRange(T(0), T(kMarks * 0.19));
    band.SetTimeAxis(&axis);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kWidth, 60, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~Scene() { dc.SelectObject(old); }
  CGRootMaster master;
  CGNgTAxis axis{nullptr, 0, 3, 0, 0, kWidth, 20, 0};
  CGNgMarkManager band{nullptr, 0, 3, 0, 0, kWidth, 40};
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

void BM_PaintBand(benchmark::State& state) {
  Scene scene;
  const std::vector<SNgMarkRecord> records = Records();
  scene.band.SetMarks(kMarks, records.data());
  scene.band.LayoutAll();
  for (auto _ : state) scene.band.Paint(&scene.dc);
}
BENCHMARK(BM_PaintBand)->Unit(benchmark::kMillisecond);

// Floor: the same number of centred-box outlines drawn straight through the context.
void BM_PaintFloor(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (int i = 0; i < kMarks; ++i) {
      const int x = i * kWidth / kMarks, y = 19;
      const POINT p[7] = {{x - 15, y - 19}, {x - 15, y - 3}, {x - 3, y - 3}, {x, y},
                          {x + 3, y - 3},   {x + 15, y - 3}, {x + 15, y - 19}};
      CGDrawFilledPolygon(&scene.dc, 7, p, 0x25E5E5E, 0x20000FF);
    }
  }
}
BENCHMARK(BM_PaintFloor)->Unit(benchmark::kMillisecond);

void BM_SetMarks(benchmark::State& state) {
  Scene scene;
  const std::vector<SNgMarkRecord> records = Records();
  scene.band.SetMarks(kMarks, records.data());  // the marks exist; later calls reuse them
  for (auto _ : state) scene.band.SetMarks(kMarks, records.data());
}
BENCHMARK(BM_SetMarks)->Unit(benchmark::kMillisecond);

// Floor: the records copied into a table.
void BM_SetMarksFloor(benchmark::State& state) {
  const std::vector<SNgMarkRecord> records = Records();
  std::vector<SNgMarkRecord> table(kMarks);
  for (auto _ : state) {
    std::copy(records.begin(), records.end(), table.begin());
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_SetMarksFloor)->Unit(benchmark::kMillisecond);

struct PictureScene {
  PictureScene() {
    master.CreateManagers();
    axis.SetVisibleRange(T(0), T(1920));
    const std::vector<uint8_t> png =
        test::PngImage(400, 300, [](int x, int y) { return RGB(x % 256, y % 256, (x + y) % 256); });
    for (int i = 0; i < 20; ++i) {
      CGNgImageInfo* e = group.AddImage(static_cast<uint64_t>(i), 0, 0, png.data(), static_cast<int64_t>(png.size()),
                                        T(i * 90.0), T(i * 90.0 + 60), 0.5);
      e->SetState(kNgImageShown);
    }
    group.SetSizeMode(2);
    band->SetGroup(&group);
    band->SetTimeAxis(&axis);
    band->BuildParts(&factory);
    band->LayoutAll();
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(1920, 1080, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~PictureScene() { dc.SelectObject(old); }
  CGRootMaster master;
  CGNgTAxis axis{nullptr, 0, 3, 0, 0, 1920, 20, 0};
  CGNgImageInfoGroup group{nullptr, 0};
  test::OverlayFactory factory;
  CGGroup plot{nullptr, 0, 3, 0, 0, 1920, 325, 0, 1, RGB(255, 255, 255)};
  CGNgGraphImageManager* band = new CGNgGraphImageManager(&plot, 0, 3, 0, 0, 0, 0);
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

void BM_PaintPictures(benchmark::State& state) {
  PictureScene scene;
  for (auto _ : state) scene.band->Paint(&scene.dc);
}
BENCHMARK(BM_PaintPictures)->Unit(benchmark::kMillisecond);

// Floor: the same 20 surfaces painted at their places with alpha 0.5 straight through Cairo.
void BM_PaintPicturesFloor(benchmark::State& state) {
  PictureScene scene;
  cairo_t* cr = scene.dc.GetCairo();
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) {
      CGNgImageInfo* e = scene.group.GetEntry(i);
      cairo_save(cr);
      cairo_translate(cr, i * 90.0 - 170, 15);
      cairo_set_source_surface(cr, e->GetImagePixels()->surface, 0, 0);
      cairo_paint_with_alpha(cr, 0.5);
      cairo_restore(cr);
    }
    cairo_surface_flush(cairo_get_target(cr));
  }
}
BENCHMARK(BM_PaintPicturesFloor)->Unit(benchmark::kMillisecond);

// ---- The legend list's SetChannels with 50 channels on 50 axes

class BenchChannel : public CGNgChannel {
 public:
  explicit BenchChannel(int i) : name_(u"Channel " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))) {}
  void GetLabel(int kind, CString* text) const override { *text = CString(name_.c_str()); }

 private:
  std::u16string name_;
};

struct LegendScene {
  LegendScene() {
    master.CreateManagers();
    for (int i = 0; i < 50; ++i) {
      owned.push_back(std::make_unique<BenchChannel>(i));
      states[i].shown = 1;
      states[i].channelArrayIndex = i;
      states[i].axisIndex = i;
      states[i].colour = 0x20000FF;
      axes[i].shown = 1;
      axes[i].channelIndex = i;
      axes[i].unit[0] = u'V';
    }
    for (int i = 0; i < 50; ++i) channels[i] = owned[static_cast<size_t>(i)].get();
    list.BuildChildrenDirect(150);
    list.BindChannels(50, channels);
  }
  CGRootMaster master;
  std::vector<std::unique_ptr<BenchChannel>> owned;
  CGNgChannel* channels[50] = {};
  SNgChannelDisplayState states[50];
  SNgYAxisSetting axes[50];
  CGNgLegendList list{nullptr, 0, 3, 0, 0, 150, 400};
};

void BM_SetChannels(benchmark::State& state) {
  LegendScene scene;
  for (auto _ : state) scene.list.SetChannels(50, scene.states, 50, scene.axes);
  state.counters["table_bytes"] =
      sizeof(SNgLegendChannelEntry) * kNgLegendMaxChannels + sizeof(SNgLegendAxisRecord) * kNgLegendMaxAxes;
}
BENCHMARK(BM_SetChannels)->Unit(benchmark::kMillisecond);

// Floor: the same clears, label reads and copies into heap tables of the same size, no trees.
void BM_SetChannelsFloor(benchmark::State& state) {
  LegendScene scene;
  auto entries = std::make_unique<SNgLegendChannelEntry[]>(kNgLegendMaxChannels);
  auto records = std::make_unique<SNgLegendAxisRecord[]>(kNgLegendMaxAxes);
  for (auto _ : state) {
    std::fill_n(entries.get(), kNgLegendMaxChannels, SNgLegendChannelEntry{});
    CString text;
    for (int i = 0; i < 50; ++i) {
      SNgLegendChannelEntry& e = entries[i];
      e.row = static_cast<int16_t>(i);
      e.axis = static_cast<int16_t>(scene.states[i].axisIndex);
      e.shown = scene.states[i].shown;
      e.colour = scene.states[i].colour;
      scene.channels[i]->GetLabel(0, &text);
      NgCopyLegendText(e.name, text.c_str(), text.GetLength());
      scene.channels[i]->GetLabel(1, &text);
      NgCopyLegendText(e.tag, text.c_str(), text.GetLength());
      scene.channels[i]->GetLabel(2, &text);
      NgCopyLegendText(e.comment, text.c_str(), text.GetLength());
    }
    for (int a = 0; a < 50; ++a) records[a] = SNgLegendAxisRecord{};
    for (int a = 0; a < 50; ++a) {
      SNgLegendAxisRecord& r = records[a];
      r.shown = 1;
      NgCopyLegendText(r.title, scene.axes[a].name, 128);
      NgCopyLegendText(r.unit, scene.axes[a].unit, 16);
      scene.channels[a]->GetLabel(0, &text);
      NgCopyLegendText(r.name, text.c_str(), text.GetLength());
      scene.channels[a]->GetLabel(1, &text);
      NgCopyLegendText(r.tag, text.c_str(), text.GetLength());
      scene.channels[a]->GetLabel(2, &text);
      NgCopyLegendText(r.comment, text.c_str(), text.GetLength());
      int n = 0;
      for (int i = 0; i < 50; ++i)
        if (entries[i].axis == a) r.channels[n++] = entries[i];
      r.channelCount = n;
    }
    benchmark::DoNotOptimize(records.get());
  }
}
BENCHMARK(BM_SetChannelsFloor)->Unit(benchmark::kMillisecond);

// ---- 1,000 range comments over a 1,920-pixel axis: laid out and painted, beside the same
// labels, bars and arrows (halo texts, framed rectangles, triangles) drawn straight to the
// context. Target: at most 5 ms.

constexpr int kComments = 1000;

struct CommentScene {
  CommentScene() {
    master.CreateManagers();
    axis.SetDataRange(T(0), T(kWidth));
    axis.SetVisibleRange(T(0), T(kWidth));
    records.resize(kComments);
    entries.resize(kComments);
    for (int i = 0; i < kComments; ++i) {
      SNgRangeCommentRecord& r = records[static_cast<size_t>(i)];
      r.verticalPosition = 0.2 + 0.6 * (i % 10) / 10.0;
      const char16_t text[] = u"Comment over the range";
      std::copy(std::begin(text), std::end(text), r.text);
      const double start = (i * 37) % (kWidth - 120);
      entries[static_cast<size_t>(i)] = SZRRangeCommentEntry{T(start), T(start + 40 + i % 80), &r};
    }
    layer.SetRangeComments(kComments, entries.data());
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kWidth, 400, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~CommentScene() { dc.SelectObject(old); }
  CGRootMaster master;
  CGNgTAxis axis{nullptr, 0, 3, 0, 0, kWidth, 20, 0};
  CGZRRangeCommentMgr layer{nullptr, 0, 3, 0, 0, kWidth, 400, &axis};
  std::vector<SNgRangeCommentRecord> records;
  std::vector<SZRRangeCommentEntry> entries;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

void BM_RangeComments(benchmark::State& state) {
  CommentScene scene;
  for (auto _ : state) {
    scene.layer.Layout();
    scene.layer.PaintComments(&scene.dc);
  }
}
BENCHMARK(BM_RangeComments)->Unit(benchmark::kMillisecond);

// The layout alone (the texts measured for each comment).
void BM_RangeCommentsLayout(benchmark::State& state) {
  CommentScene scene;
  for (auto _ : state) scene.layer.Layout();
}
BENCHMARK(BM_RangeCommentsLayout)->Unit(benchmark::kMillisecond);

// Floor: the comments' outlines and texts as laid out, drawn straight through the context: the
// label's nine text passes, the bar's framed rectangle, the two arrows' bars and triangles.
void BM_RangeCommentsFloor(benchmark::State& state) {
  CommentScene scene;
  scene.layer.Layout();
  struct Shape {
    RECT label, bar, start, end;
    CString text;
  };
  std::vector<Shape> shapes;
  for (int i = 0; i < kComments; ++i) {
    CGZRRangeComment* c = scene.layer.GetComment(i);
    Shape s;
    c->Label()->GetRectInRoot(&s.label);
    c->Bar()->GetRectInRoot(&s.bar);
    c->StartArrow()->GetRectInRoot(&s.start);
    c->EndArrow()->GetRectInRoot(&s.end);
    c->Label()->GetText(&s.text);
    shapes.push_back(s);
  }
  CGFont* font = scene.layer.GetComment(0)->Label()->GetFont();
  CDC& dc = scene.dc;
  for (auto _ : state) {
    CFont* previous = dc.SelectObject(CGFont::GetFont(font));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_TOP | TA_CENTER);
    for (const Shape& s : shapes) {
      const int x = (s.label.left + s.label.right) / 2;
      dc.SetTextColor(RGB(0, 0, 0));
      for (int k = 0; k < 8; ++k) dc.TextOut(x + (k % 3) - 1, s.label.top + 1 + (k / 3) - 1, s.text);
      dc.SetTextColor(RGB(255, 255, 153));
      dc.TextOut(x, s.label.top + 1, s.text);
      CGDrawFrameRect(&dc, RECT{s.bar.left, s.bar.top + 2, s.bar.right, s.bar.bottom - 2}, 1, 1, RGB(0, 0, 0),
                      RGB(255, 255, 153));
      for (const RECT& a : {s.start, s.end}) {
        CGDrawFrameRect(&dc, RECT{a.left + 2, a.top, a.left + 5, a.bottom}, 1, 1, RGB(0, 0, 0), RGB(255, 255, 153));
        const int cy = (a.top + a.bottom) / 2;
        const POINT tri[3] = {{a.left + 2, cy}, {a.right - 1, cy - 4}, {a.right - 1, cy + 4}};
        CGDrawFilledPolygon(&dc, 3, tri, RGB(255, 255, 153), RGB(0, 0, 0));
      }
    }
    dc.SelectObject(previous);
  }
}
BENCHMARK(BM_RangeCommentsFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
