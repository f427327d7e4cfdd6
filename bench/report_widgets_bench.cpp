// The report gadgets, each figure beside its peer in the same run:
// - on a hosted 1920 x 1080 window, a scroll step of one row of the vertical report display (an
//   item sheet of 8,760 hourly records of 3 kinds, 15 channel columns) and of the horizontal one
//   (100 channels, 8 records of 3 kinds), target at most 1.2 times the same step of the plain
//   skinned sheet (a skinned line and 15 skinned label columns, 35,040 rows);
// - the column bar graph's strip repainted with a year of hourly bars (8,760) beside the same
//   strip with 300 bars, target at most 1.2 times.
//
//   ./build/bench/report_widgets_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "reports/widgets/ColumnBarGraph.h"
#include "reports/widgets/ReportWidgetSkins.h"
#include "tests/reports/widgets/BarReport.h"
#include "tests/reports/widgets/ReportSheets.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheetColumns.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// Each benchmark builds a complete headless window with one kind of content, then times a single
// redraw repeated between BeginDraw and EndDraw. The scroll figures share one loop and the bar
// figures another, so a figure and its peer differ only in what the root builds. All set-up,
// including fonts, skins, layout and the first paint, is done by Hosted before the timed loop
// starts. Taking Hosted down destroys the window first and resets the skins afterwards.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kChannels = 15;

enum class Kind { vertical, horizontal, plain, bars };

class BenchRoot : public CGRoot {
 public:
  BenchRoot(CGCore* parent, Kind kind, int bars)
      : CGRoot(parent, 0, 3, 1, RGB(212, 208, 200), nullptr, 0), kind_(kind), bars_(bars) {}
  // Fills either `sheet` or `graph`, according to the kind, and leaves the other null. ScrollStep
  // may therefore only be given the three sheet kinds, and BarsRepaint only Kind::bars.
  void Build() override {
    const RECT whole{0, 0, kWidth, kHeight};
    switch (kind_) {
      case Kind::vertical:
        sheet =
            test::MakeVerticalSheet(this, {.rect = whole, .kinds = 3, .records = 8760, .channels = kChannels}).sheet;
        break;
      case Kind::horizontal:
        sheet = test::MakeHorizontalSheet(this, {.rect = whole, .kinds = 3, .records = 8, .channels = 100}).sheet;
        break;
      case Kind::plain: {
        sheet = new CGSkSheet(this, 0, CG_STATE_ACTIVE, 0, 0, kWidth, kHeight, 1, 16, 35040, 16);
        auto* screen = new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
        test::AddBars(sheet, true);
        new CGSkSLine(sheet, 0, CG_STATE_ACTIVE, 0, 150, 1, 14, u"No.", CG_ALIGN_CENTER, 1, nullptr);
        new CGSkSColumn(sheet, 0, CG_STATE_ACTIVE, 36);
        for (int c = 0; c < kChannels; ++c) {
          auto* labels = new CGSkSLabels(screen, 0, CG_STATE_ACTIVE, 0, 120, 1, 14, u"Value");
          labels->SetAllRowsText(u"12.5");
        }
        break;
      }
      case Kind::bars:
        // The graph gets a bare pointer to this report, so the root keeps the report as a member
        // for as long as the graph lives.
        report = std::make_unique<test::BarReport>(nullptr);
        report->AddKind(kReportKindHourly, 3, bars_);
        graph = new CGABGraph(this, 0, CG_STATE_ACTIVE, 0, 0, kWidth, kHeight);
        graph->Build(report.get());
        break;
    }
  }
  // Members are destroyed after this body but before the CGRoot base, so a graph still alive when
  // the base destructor runs would outlive `report`.
  ~BenchRoot() override {
    // The graph reads the report: it goes first.
    DeleteChildren();
  }
  CGSheet* sheet = nullptr;
  CGABGraph* graph = nullptr;
  std::unique_ptr<test::BarReport> report;

 private:
  Kind kind_;
  int bars_;
};

struct Resources {
  // Runs once a process, through the static in Hosted. A failing script aborts the whole program,
  // so no figure is taken with the skin files missing.
  Resources() {
    test::UsePinnedFonts();
    const std::string folder = (std::filesystem::temp_directory_path() / "ost_report_widgets_bench").string();
    const std::string command =
        "/usr/bin/python3 '" OST_SOURCE_DIR "/resources/make_skin_placeholders.py' '" + folder + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    SetResourceFolder(CString(Utf8ToUtf16(folder)));
  }
};

struct Hosted {
  // `desktop` is declared first, so it is constructed before the master and destroyed after it.
  Hosted(Kind kind, int bars = 0) : desktop(HeadlessHost::Options{SIZE{kWidth, kHeight}, RECT{}, false}) {
    static Resources resources;
    master.CreateManagers();
    CGApplyLightSkin();
    ApplyReportWidgetSkins(CGSkinStyleKind::light);
    root = new BenchRoot(&master, kind, bars);
    root->Build();
    CGHostOptions options;
    // Nothing here deletes `root`: with this option it belongs to the host window, and the pointer
    // must not be used after DestroyWindow.
    options.ownsRoot = true;
    host = CGCreateScreenHost(root, RECT{0, 0, kWidth, kHeight}, options);
    desktop.PumpUntilIdle();
    root->LayoutAll();
    root->SetRepaintPending();
    InvalidateRect(host, nullptr, false);
    // UpdateWindow paints at once rather than leaving the paint queued, which keeps the first full
    // paint out of the timed loop.
    UpdateWindow(host);
  }
  ~Hosted() {
    DestroyWindow(host);
    ResetReportWidgetSkins();
    CGResetWidgetSkins();
  }
  HeadlessHost desktop;
  CGRootMaster master;
  BenchRoot* root = nullptr;
  HWND host = nullptr;
};

void ScrollStep(benchmark::State& state, Kind kind) {
  auto s = std::make_unique<Hosted>(kind);
  CGSheet* sheet = s->root->sheet;
  CGScrollBar* bar = sheet->GetVScrollBar();
  // The offset swings between two neighbouring rows, so each iteration is a real move of one row
  // and never runs into an end: 16000, 16016, 16000 for the long sheets, and 16, 32, 16 for the
  // horizontal one, which has few rows.
  int64_t y = kind == Kind::horizontal ? 16 : 1000 * 16;
  int step = 16;
  for (auto _ : state) {
    y += step;
    step = -step;
    s->root->BeginDraw();
    // Moving and redrawing the scroll bar counts as part of the step, in the same draw as the
    // sheet.
    bar->SetValue(y);
    bar->RedrawBar();
    sheet->ScrollToY(y);
    s->root->EndDraw();
  }
}

void BM_VerticalReportScrollOneRow8760Records(benchmark::State& state) { ScrollStep(state, Kind::vertical); }
BENCHMARK(BM_VerticalReportScrollOneRow8760Records)->Unit(benchmark::kMillisecond);

void BM_HorizontalReportScrollOneRow100Channels(benchmark::State& state) { ScrollStep(state, Kind::horizontal); }
BENCHMARK(BM_HorizontalReportScrollOneRow100Channels)->Unit(benchmark::kMillisecond);

void BM_PeerSkinnedSheetScrollOneRow(benchmark::State& state) { ScrollStep(state, Kind::plain); }
BENCHMARK(BM_PeerSkinnedSheetScrollOneRow)->Unit(benchmark::kMillisecond);

// Nothing changes between iterations, so the figure is the cost of painting alone.
void BarsRepaint(benchmark::State& state, int bars) {
  auto s = std::make_unique<Hosted>(Kind::bars, bars);
  CGABGraphScreen* strip = s->root->graph->GetStrip();
  for (auto _ : state) {
    s->root->BeginDraw();
    strip->PaintToBackBuffer();
    s->root->EndDraw();
  }
}

// 8,760 bars outnumber the 1,920 pixel columns of the window more than four to one, while the
// peer's 300 do not.
void BM_ColumnBarsRepaint8760Bars(benchmark::State& state) { BarsRepaint(state, 8760); }
BENCHMARK(BM_ColumnBarsRepaint8760Bars)->Unit(benchmark::kMillisecond);

void BM_PeerColumnBarsRepaint300Bars(benchmark::State& state) { BarsRepaint(state, 300); }
BENCHMARK(BM_PeerColumnBarsRepaint300Bars)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
