// The skinned sheets, each figure beside its peer or floor in the same run:
// - on a hosted 1920 x 1080 skinned sheet (skinned screen, bars, header and line column) of 20
//   skinned columns (16 digital, 4 label) and 65,536 rows, a scroll step of one row, target at
//   most 10 ms, beside the plain sheet's same step and beside one full-window BitBlt;
// - a skinned column header painting 50 titles that fit (each title font fitted), target at
//   most 1 ms, beside the plain header's paint of the same 50 titles.
//
//   ./build/bench/skin_sheet_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/WindowDC.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"
#include "ui/sheet/ColumnHeader.h"
#include "ui/sheet/Digitals.h"
#include "ui/sheet/Labels.h"
#include "ui/sheet/Line.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSheetColumns.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// Times one scroll step and one header paint on a sheet hosted in a headless window, with the
// skinned classes and with the plain ones, plus a whole-window copy as the floor. Hosted sets up
// the managers, the Light skin and a BenchRoot, then forces a first paint, so this work stays
// outside the timed loops. ScrollStep and HeaderDraw take a flag that picks the variant, so both
// variants go through the same calls.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRowHeight = 16;
constexpr int kColumnWidth = 90;

class BenchRoot : public CGRoot {
 public:
  BenchRoot(CGCore* parent, bool skinned, int columns, int width)
      : CGRoot(parent, 0, 3, 1, RGB(212, 208, 200), nullptr, 0), skinned_(skinned), columns_(columns), width_(width) {}
  // The frame parts come first because the columns take the screen as their parent. Both branches
  // pass the same sizes, row count and titles, so the variants differ only in their classes; a
  // change to one branch has to be made in the other too, or the peer stops being comparable.
  void Build() override {
    if (skinned_) {
      sheet = new CGSkSheet(this, 0, CG_STATE_ACTIVE, 0, 0, kWidth, kHeight, 1, 16, 65536, kRowHeight);
      screen = new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
      auto* v = new CGSkVScrollBar(sheet, 0, 0, 0, 0, 0, 0, 16);
      auto* h = new CGSkHScrollBar(sheet, 0, 0, 0, 0, 0, 0, 16);
      v->CreateParts(1);
      h->CreateParts(1);
      new CGSkSLine(sheet, 0, CG_STATE_ACTIVE, 0, 60, 1, 12, u"No.", CG_ALIGN_CENTER, 1, nullptr);
      header = new CGSkSColumn(sheet, 0, CG_STATE_ACTIVE, 20);
    } else {
      sheet = new CGSheet(this, 0, CG_STATE_ACTIVE, 0, 0, kWidth, kHeight, 1, 16, 65536, kRowHeight);
      screen = new CGSheetScreen(sheet, 0, CG_STATE_ACTIVE);
      auto* v = new CGVScrollBar(sheet, 0, 0, 0, 0, 0, 0, 16);
      auto* h = new CGHScrollBar(sheet, 0, 0, 0, 0, 0, 0, 16);
      v->CreateParts(1);
      h->CreateParts(1);
      new CGSLine(sheet, 0, CG_STATE_ACTIVE, 0, 60, 1, 12, u"No.", CG_ALIGN_CENTER, 1, nullptr);
      header = new CGSColumn(sheet, 0, CG_STATE_ACTIVE, 20);
    }
    for (int i = 0; i < columns_; ++i) {
      CGSheetArray* c;
      // The first fifth of the columns are labels and the rest digitals: 20 columns give 4 and 16,
      // 50 give 10 and 40.
      if (i < columns_ / 5) {
        // The cast gives both arms of the conditional one pointer type.
        c = skinned_ ? static_cast<CGSheetArray*>(new CGSkSLabels(screen, 0, CG_STATE_ACTIVE, 0, width_, 1, 12, u"Name"))
                     : new CGSLabels(screen, 0, CG_STATE_ACTIVE, 0, width_, 1, 12, u"Name");
        c->SetAllRowsText(u"Channel");
      } else {
        c = skinned_ ? static_cast<CGSheetArray*>(new CGSkSDigitals(screen, 0, CG_STATE_ACTIVE, 0, width_, 1, 12, u"Value"))
                     : new CGSDigitals(screen, 0, CG_STATE_ACTIVE, 0, width_, 1, 12, u"Value");
        // Only rows 0 to 1999 of the 65,536 get values. ScrollStep stays at rows 1000 and 1001,
        // and 1080 / 16 is under 68 rows, so its view lies inside the filled part. Row 1000 of
        // column 4 holds 1000 * 0.25 + 4 = 254.
        for (int64_t row = 0; row < 2000; ++row) c->SetRowDouble(row, row * 0.25 + i);
      }
      c->SetTitleButton(1);
    }
  }
  // Null until Build runs. They are held as the plain types so the timed code makes the same calls
  // on either variant.
  CGSheet* sheet = nullptr;
  CGSheetScreen* screen = nullptr;
  CGSColumn* header = nullptr;

 private:
  bool skinned_;
  int columns_;
  int width_;
};

// Generates the placeholder images and points the resource folder at them. Hosted keeps it as a
// function-local static, so the script runs once per process, before the first skin is applied; a
// failing script aborts the program.
struct Resources {
  Resources() {
    test::UsePinnedFonts();
    const std::string folder = (std::filesystem::temp_directory_path() / "ost_skin_sheet_bench").string();
    const std::string command =
        "/usr/bin/python3 '" OST_SOURCE_DIR "/resources/make_skin_placeholders.py' '" + folder + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    SetResourceFolder(CString(Utf8ToUtf16(folder)));
  }
};

struct Hosted {
  Hosted(bool skinned, int columns, int width) : desktop(HeadlessHost::Options{SIZE{kWidth, kHeight}, RECT{}, false}) {
    static Resources resources;
    master.CreateManagers();
    CGApplyLightSkin();
    root = new BenchRoot(&master, skinned, columns, width);
    root->Build();
    CGHostOptions options;
    // The host is told that it owns the root, which is why Hosted has no delete for it.
    options.ownsRoot = true;
    host = CGCreateScreenHost(root, RECT{0, 0, kWidth, kHeight}, options);
    desktop.PumpUntilIdle();
    root->sheet->LayoutAll();
    // Marks everything for repaint after the final layout; UpdateWindow then paints at once
    // instead of waiting for the message loop.
    root->SetRepaintPending();
    InvalidateRect(host, nullptr, false);
    UpdateWindow(host);
  }
  // Declared ahead of master, so it is constructed first and destroyed last.
  HeadlessHost desktop;
  CGRootMaster master;
  BenchRoot* root = nullptr;
  HWND host = nullptr;
};

// One root master at a time: each run builds its sheet, measures and takes it down.
void ScrollStep(benchmark::State& state, bool skinned) {
  auto* s = new Hosted(skinned, 20, kColumnWidth);
  CGScrollBar* bar = s->root->sheet->GetVScrollBar();
  // Starts at row 1000 (y = 16000). The sign of the step flips on each pass, so y goes 16016,
  // 16000, 16016 and so on: each pass moves one row, and no number of iterations can reach the end
  // of the sheet.
  int64_t y = 1000 * kRowHeight;
  int step = kRowHeight;
  for (auto _ : state) {
    y += step;
    step = -step;
    // The bar and the sheet are both moved inside one BeginDraw/EndDraw pair and are given the
    // same y, so they stay in step.
    s->root->BeginDraw();
    bar->SetValue(y);
    bar->RedrawBar();
    s->root->sheet->ScrollToY(y);
    s->root->EndDraw();
  }
  // The window goes first, while the desktop and master inside Hosted still exist; the skins are
  // reset only after both are gone. The next Hosted applies the Light skin again.
  DestroyWindow(s->host);
  delete s;
  CGResetWidgetSkins();
}

void BM_SkinnedSheetScrollOneRow65536Rows20Columns(benchmark::State& state) { ScrollStep(state, true); }
BENCHMARK(BM_SkinnedSheetScrollOneRow65536Rows20Columns)->Unit(benchmark::kMillisecond);

void BM_PeerPlainSheetScrollOneRow65536Rows20Columns(benchmark::State& state) { ScrollStep(state, false); }
BENCHMARK(BM_PeerPlainSheetScrollOneRow65536Rows20Columns)->Unit(benchmark::kMillisecond);

// The floor: the whole back buffer copied to the window once.
void BM_FloorFullWindowBlit(benchmark::State& state) {
  auto* s = new Hosted(true, 20, kColumnWidth);
  CDC* back = s->root->GetBackDC();
  for (auto _ : state) {
    CDC* window = GetDC(s->host);
    window->BitBlt(0, 0, kWidth, kHeight, back, 0, 0, SRCCOPY);
    ReleaseDC(s->host, window);
  }
  DestroyWindow(s->host);
  delete s;
  CGResetWidgetSkins();
}
BENCHMARK(BM_FloorFullWindowBlit)->Unit(benchmark::kMillisecond);

// 50 titles of 36 pixels, each fitting its column.
void HeaderDraw(benchmark::State& state, bool skinned) {
  // 50 columns of 36 pixels take 1800, and with the 60 pixel line column 1860, so the whole header
  // fits in the 1920 pixel width.
  auto* s = new Hosted(skinned, 50, 36);
  if (skinned) {
    LOGFONTW lf{};
    lf.lfHeight = 12;
    s->root->header->SetLogFont(lf);
  }
  CDC* back = s->root->GetBackDC();
  // Draws into the back buffer only; no copy to the window is timed.
  for (auto _ : state) s->root->header->Draw(back);
  DestroyWindow(s->host);
  delete s;
  CGResetWidgetSkins();
}

void BM_SkinnedHeaderDraw50Titles(benchmark::State& state) { HeaderDraw(state, true); }
BENCHMARK(BM_SkinnedHeaderDraw50Titles)->Unit(benchmark::kMicrosecond);

void BM_PeerPlainHeaderDraw50Titles(benchmark::State& state) { HeaderDraw(state, false); }
BENCHMARK(BM_PeerPlainHeaderDraw50Titles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
