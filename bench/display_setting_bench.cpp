// The display-setting sheet, each figure beside its floor in the same run:
// - fitting a Title cell's text (the longest prefix that leaves 6 pixels in a 146-pixel text
//   area), target at most 50 us a cell, beside one measurement of the same text; both start
//   from an empty layout cache, so each pays for laying the text out once.
//
//   ./build/bench/display_setting_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/TextLayout.h"
#include "settings/screens/DisplaySettingGadgets.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

struct FittingSetup {
  FittingSetup() {
    test::UsePinnedFonts();
    master.CreateManagers();
    dc.CreateCompatibleDC(nullptr);
    font = CGGetFont(12, 0, 0);
    for (int i = 0; i < 64; ++i) {
      std::u16string t = u"Boiler outlet pressure, line ";
      t += static_cast<char16_t>(u'A' + i % 26);
      t += u" \u6e29\u5ea6 " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
      texts.emplace_back(t.c_str());
    }
  }
  CGRootMaster master;
  CDC dc;
  CGFont* font = nullptr;
  std::vector<CString> texts;
};

FittingSetup& Setup() {
  static FittingSetup* setup = new FittingSetup();
  return *setup;
}

void BM_TitleCellFitting(benchmark::State& state) {
  FittingSetup& s = Setup();
  size_t i = 0;
  for (auto _ : state) {
    gdi::ClearTextCache();
    benchmark::DoNotOptimize(CGDSFittingPrefixLength(&s.dc, s.font, s.texts[i++ % s.texts.size()], 146));
  }
}
BENCHMARK(BM_TitleCellFitting)->Unit(benchmark::kMicrosecond);

// The floor: one extent of the whole text in the same font.
void BM_OneTextMeasurement(benchmark::State& state) {
  FittingSetup& s = Setup();
  CFont* old = s.dc.SelectObject(CGFont::GetFont(s.font));
  size_t i = 0;
  for (auto _ : state) {
    gdi::ClearTextCache();
    benchmark::DoNotOptimize(s.dc.GetTextExtent(s.texts[i++ % s.texts.size()]));
  }
  s.dc.SelectObject(old);
}
BENCHMARK(BM_OneTextMeasurement)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
