// The skin, each figure beside its floor in the same run:
// - a style switch after the first load (every class's record copied and its images and masks
//   resolved, Light and Dark in turn), target at most 50 ms, beside the same bitmap-cache
//   lookups alone (every id of the style looked up, nothing copied);
// - a 1024 x 768 dialog of 300 skinned push buttons painted whole into its back buffer, target
//   at most 10 ms, beside one full-window BitBlt and beside the framework's nine-patch drawing
//   the same 300 faces;
// - 5,000 filter entries rebuilt into check boxes and laid out, target at most 50 ms, beside
//   making 5,000 plain nodes.
//
//   ./build/bench/skin_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Image.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "screens/FilterSelect.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinStyles.h"
#include "ui/skin/Widgets.h"

namespace ost {
namespace {

struct Setup {
  Setup() {
    test::UsePinnedFonts();
    master.CreateManagers();
    const std::string folder = (std::filesystem::temp_directory_path() / "ost_skin_bench").string();
    const std::string command =
        "/usr/bin/python3 '" OST_SOURCE_DIR "/resources/make_skin_placeholders.py' '" + folder + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    SetResourceFolder(CString(Utf8ToUtf16(folder)));
    CGApplyLightSkin();  // the first load
  }
  CGRootMaster master;
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

void BM_StyleSwitchAfterFirstLoad(benchmark::State& state) {
  TheSetup();
  bool dark = true;
  for (auto _ : state) {
    CGApplySkinStyle(dark ? CGSkinStyleKind::dark : CGSkinStyleKind::light);
    dark = !dark;
  }
}
BENCHMARK(BM_StyleSwitchAfterFirstLoad)->Unit(benchmark::kMicrosecond);

// The floor: the cache lookups of every image and mask id of both styles, in the same turn.
void BM_BitmapLookupsOfOneStyle(benchmark::State& state) {
  TheSetup();
  std::vector<int> ids[2];
  for (int k = 0; k < 2; ++k) {
    ForEachSkinImage(CGGetSkinStyle(k ? CGSkinStyleKind::dark : CGSkinStyleKind::light), [&](const SSkinImage& i) {
      ids[k].push_back(i.ImageId);
      ids[k].push_back(i.MaskId);
    });
  }
  int k = 1;
  for (auto _ : state) {
    for (int id : ids[k]) benchmark::DoNotOptimize(id > 0 ? CGGetBitmap(id) : nullptr);
    k = 1 - k;
  }
}
BENCHMARK(BM_BitmapLookupsOfOneStyle)->Unit(benchmark::kMicrosecond);

constexpr int kWidth = 1024, kHeight = 768, kButtons = 300;

// A skinned dialog: 300 skinned push buttons (20 columns, 15 rows) on the skinned root.
struct Dialog {
  Dialog() {
    TheSetup();
    root = new CGSkRoot(CGRootMaster::GetInstance(), 1, CG_STATE_ACTIVE, nullptr, 0);
    root->SetPosSize(0, 0, kWidth, kHeight);
    for (int i = 0; i < kButtons; ++i)
      new CGSkPushButton(root, 100 + i, CG_STATE_ACTIVE, 4 + (i % 20) * 51, 4 + (i / 20) * 51, 48, 24, 12, u"OK");
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(kWidth, kHeight, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~Dialog() {
    dc.SelectObject(old);
    delete root;
  }
  CGSkRoot* root;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

void BM_PaintSkinnedDialogOf300(benchmark::State& state) {
  Dialog d;
  for (auto _ : state) d.root->Paint(&d.dc);
}
BENCHMARK(BM_PaintSkinnedDialogOf300)->Unit(benchmark::kMicrosecond);

void BM_FullWindowBitBlt(benchmark::State& state) {
  Dialog d;
  CDC target;
  CBitmap targetBitmap;
  target.CreateCompatibleDC(nullptr);
  targetBitmap.CreateDIBSection(kWidth, kHeight, 24);
  CBitmap* old = target.SelectObject(&targetBitmap);
  for (auto _ : state) target.BitBlt(0, 0, kWidth, kHeight, &d.dc, 0, 0, SRCCOPY);
  target.SelectObject(old);
}
BENCHMARK(BM_FullWindowBitBlt)->Unit(benchmark::kMicrosecond);

// The peer: the framework's nine-patch drawing the same 300 faces (no text, no tree walk).
void BM_NinePatchOf300Faces(benchmark::State& state) {
  Dialog d;
  const SSkPushButtonSkin& s = CGSkPushButton::GetSkin();
  const CGSkinImageBitmaps& face = CGSkPushButton::SkinState().Images(0);
  for (auto _ : state) {
    for (int i = 0; i < kButtons; ++i) {
      const int x = 4 + (i % 20) * 51, y = 4 + (i / 20) * 51;
      CGDrawNinePatch(&d.dc, RECT{x, y, x + 48, y + 24}, face.Image(), face.Mask(), s.Face.FrameWidth,
                      s.Face.FrameHeight, s.Face.EdgeLeft, s.Face.EdgeTop, s.Face.EdgeRight, s.Face.EdgeBottom, 0);
    }
  }
}
BENCHMARK(BM_NinePatchOf300Faces)->Unit(benchmark::kMicrosecond);

constexpr int kEntries = 5000;

void BM_FilterListOf5000RebuiltAndLaidOut(benchmark::State& state) {
  TheSetup();
  CGLogManager logs;
  for (int i = 0; i < kEntries; ++i) {
    std::u16string name = u"user ";
    for (int v = i; v > 0; v /= 10) name.insert(5, 1, static_cast<char16_t>(u'0' + v % 10));
    logs.GetFilter().AddUserValue(CString(name), i % 3 != 0);
  }
  CGScrollManager manager(nullptr, 1, CG_STATE_ACTIVE, 0, 0, 325, 160, 0, 16, 1, 0x02C0C0C0);
  auto* list = new CGSkFilterSelect(&manager, 1027, CG_STATE_ACTIVE, &logs);
  list->SetPosSize(0, 0, 309, 144);
  for (auto _ : state) {
    list->SetKind(CG_FILTER_KIND_USER);
    list->Layout();
    benchmark::DoNotOptimize(list->GetContentSize());
  }
}
BENCHMARK(BM_FilterListOf5000RebuiltAndLaidOut)->Unit(benchmark::kMillisecond);

// The floor: 5,000 plain nodes made and deleted.
void BM_Make5000PlainNodes(benchmark::State& state) {
  TheSetup();
  for (auto _ : state) {
    CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 100, 100);
    for (int i = 0; i < kEntries; ++i) new CGPrimitive(&parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0);
    benchmark::DoNotOptimize(parent.GetChildCount());
  }
}
BENCHMARK(BM_Make5000PlainNodes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
