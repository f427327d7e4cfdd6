// The GUI style switch as the sheet and report widgets take it, beside its floor in the same run:
// - one switch (the Dark records, then the Light records, handed to every widget class of the
//   report gadgets, lists and legends, each class resolving its bitmaps through the cache),
//   target within 50 ms;
// - the floor: the bitmap-cache lookups of the same image and mask ids alone.
//
//   ./build/bench/style_distribution_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "reports/widgets/StyleDistribution.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

struct Resources {
  Resources() {
    const std::string folder = (std::filesystem::temp_directory_path() / "ost_style_distribution_bench").string();
    const std::string command =
        "/usr/bin/python3 '" OST_SOURCE_DIR "/resources/make_skin_placeholders.py' '" + folder + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    SetResourceFolder(CString(Utf8ToUtf16(folder)));
    master.CreateManagers();
    CGApplyLightSkin();
    // The figures mean nothing unless the art is there to be looked up.
    if (!CGResolveSkinBitmap(25003).Get() || !CGResolveSkinBitmap(25107).Get()) std::abort();
  }
  CGRootMaster master;
};

Resources& Shared() {
  static Resources resources;
  return resources;
}

void Collect(std::vector<int32_t>& ids, const SSkinImage& image) {
  ids.push_back(image.ImageId);
  ids.push_back(image.MaskId);
}

// Every image and mask id the two records of a style hand over.
void CollectStyle(std::vector<int32_t>& ids, CGSkinStyleKind kind) {
  const SSheetWidgetStyle& s = GetSheetWidgetStyle(kind);
  Collect(ids, s.SortMark);
  Collect(ids, s.BoolLabelLine.Frame.Image());
  Collect(ids, s.BoolLabelLine.CheckMark);
  for (int i = 0; i < 3; ++i) Collect(ids, s.SheetTitle.Title.Image());  // three columns' copies
  ForEachSkinImage(s.ListColumnBtn, [&](const SSkinImage& image) { Collect(ids, image); });
  ForEachSkinImage(s.LogDispButton, [&](const SSkinImage& image) { Collect(ids, image); });
  ForEachSkinImage(s.FilterButton, [&](const SSkinImage& image) { Collect(ids, image); });
  Collect(ids, s.DateTimeTitleIcon);
  Collect(ids, s.TagUnitTitleIcon);
  Collect(ids, s.WaitProgressBar.Trough.Image());
  Collect(ids, s.WaitProgressBar.Chunk);
  const SButtonLegendStyle& b = GetButtonLegendStyle(kind);
  ids.push_back(b.IncrementButton.ImageId);
  ids.push_back(b.SumScaleButton.ImageId);
  Collect(ids, b.LegendIcon);
}

void BM_StyleSwitchDarkThenLight(benchmark::State& state) {
  Shared();
  const SSheetWidgetStyle& darkSheet = GetSheetWidgetStyle(CGSkinStyleKind::dark);
  const SSheetWidgetStyle& lightSheet = GetSheetWidgetStyle(CGSkinStyleKind::light);
  const SButtonLegendStyle& darkButtons = GetButtonLegendStyle(CGSkinStyleKind::dark);
  const SButtonLegendStyle& lightButtons = GetButtonLegendStyle(CGSkinStyleKind::light);
  for (auto _ : state) {
    ApplySheetWidgetStyle(darkSheet);
    ApplyButtonLegendStyle(darkButtons);
    ApplySheetWidgetStyle(lightSheet);
    ApplyButtonLegendStyle(lightButtons);
  }
}
BENCHMARK(BM_StyleSwitchDarkThenLight)->Unit(benchmark::kMicrosecond);

void BM_FloorBitmapLookupsOfTheSameIds(benchmark::State& state) {
  Shared();
  std::vector<int32_t> ids;
  CollectStyle(ids, CGSkinStyleKind::dark);
  CollectStyle(ids, CGSkinStyleKind::light);
  for (auto _ : state)
    for (int32_t id : ids) benchmark::DoNotOptimize(CGResolveSkinBitmap(id));
}
BENCHMARK(BM_FloorBitmapLookupsOfTheSameIds)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
