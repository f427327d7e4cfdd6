// The display-setting sheet, each figure beside its floor in the same run:
// - a page switch of the 50-row sheet (the shown group's records read back, the next group's
//   channel table and records written, the sheet laid out and painted into the back buffer),
//   target at most 16 ms, beside painting the sheet alone;
// - fitting a Title cell's text (the longest prefix that leaves 6 pixels in a 146-pixel text
//   area), target at most 50 us a cell, beside one measurement of the same text; both start
//   from an empty layout cache, so each pays for laying the text out once.
//
//   ./build/bench/display_setting_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/FileAccessRecords.h"
#include "model/data/ChannelSettings.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "platform/window/HeadlessHost.h"
#include "screens/settings/DisplaySetting.h"
#include "ui/framework/Root.h"
#include "ui/framework/ScreenHost.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinStyles.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/TextLayout.h"
#include "screens/settings/DisplaySettingGadgets.h"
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

// ---- The page switch

constexpr int kSheetWidth = 1280;
constexpr int kSheetHeight = 1000;
constexpr int kPlaces = 50;
constexpr int kChannels = 1000;

class SheetRoot : public CGSkRoot {
 public:
  explicit SheetRoot(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    sheet = new CGDisplaySetting(this, 2849, CG_STATE_ACTIVE, 0, 0, kSheetWidth, kSheetHeight, nullptr, true);
    sheet->Build(kPlaces);
    sheet->SetFontSize(12);
  }
  CGDisplaySetting* sheet = nullptr;
};

struct PageSetup {
  PageSetup() : desktop(HeadlessHost::Options{SIZE{kSheetWidth, kSheetHeight}, RECT{}, false}) {
    test::UsePinnedFonts();
    const std::string folder = (std::filesystem::temp_directory_path() / "ost_display_setting_bench").string();
    const std::string command =
        "/usr/bin/python3 '" OST_SOURCE_DIR "/resources/make_skin_placeholders.py' '" + folder + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    SetResourceFolder(CString(Utf8ToUtf16(folder)));
    master.CreateManagers();
    CGApplyLightSkin();
    CGDisplaySetting::LoadTexts();
    ApplyDisplaySettingSheetIconStyle(kLightDisplaySettingSheetIconStyle);
    ApplyDisplaySettingIconStyle(kLightDisplaySettingIconStyle);
    for (int i = 0; i < kChannels; ++i) {
      _SFAChannelInfo info{};
      const std::u16string name = u"Channel " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
      std::copy(name.begin(), name.end(), info.name);
      info.unit[0] = u'V';
      info.decimalPlaces = 2;
      auto c = std::make_unique<CGKtDefaultChSetting>();
      c->FillFromRecord(1, info);
      c->SetIndexInManager(i);
      table.push_back(c.get());
      channels.push_back(std::move(c));
    }
    // Two groups of records to switch between.
    for (int g = 0; g < 2; ++g) {
      groups[g].resize(kPlaces);
      for (int r = 0; r < kPlaces; ++r) {
        SChannelDispParam& p = groups[g][r];
        p.channel = g * kPlaces + r;
        p.show = 1;
        p.scaleMax = 100 + g;
        p.zoneMax = 100;
        p.yAxisNo = r % 3 == 1 ? r - 1 : r;
        p.gridInterval = 10;
        p.titleOn = r % 2;
        p.title[0] = u'T';
      }
    }
    root = new SheetRoot(&master);
    root->Build();
    CGHostOptions options;
    options.ownsRoot = true;
    host = CGCreateScreenHost(root, RECT{0, 0, kSheetWidth, kSheetHeight}, options);
    desktop.PumpUntilIdle();
    root->sheet->SetChannelTable(kChannels, table.data());
    root->sheet->SetRows(kPlaces, groups[0].data());
    root->LayoutAll();
    root->PaintToBackBuffer();
  }
  HeadlessHost desktop;
  CGRootMaster master;
  std::vector<std::unique_ptr<CGKtDefaultChSetting>> channels;
  std::vector<CGKtDefaultChSetting*> table;
  std::vector<SChannelDispParam> groups[2];
  SheetRoot* root = nullptr;
  HWND host = nullptr;
};

PageSetup& Page() {
  static PageSetup* setup = new PageSetup();
  return *setup;
}

void BM_PageSwitch50Places(benchmark::State& state) {
  PageSetup& s = Page();
  std::vector<SChannelDispParam> kept(kPlaces);
  int g = 0;
  for (auto _ : state) {
    s.root->sheet->GetRows(kPlaces, kept.data());
    g ^= 1;
    s.root->sheet->SetChannelTable(kChannels, s.table.data());
    s.root->sheet->SetRows(kPlaces, s.groups[g].data());
    s.root->sheet->LayoutAll();
    s.root->sheet->GetSheet()->PaintToBackBuffer();
  }
}
BENCHMARK(BM_PageSwitch50Places)->Unit(benchmark::kMillisecond);

// The floor: the same sheet painted into the back buffer, nothing changed.
void BM_PaintSheetAlone(benchmark::State& state) {
  PageSetup& s = Page();
  for (auto _ : state) s.root->sheet->GetSheet()->PaintToBackBuffer();
}
BENCHMARK(BM_PaintSheetAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
