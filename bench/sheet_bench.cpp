// A hosted 1920 x 1080 screen holding one sheet of 20 columns (16 digital, 4 label) beside a
// line-number column, each figure beside its floor or peer in the same run:
// - a full paint at 65,536 rows (the tree into the back buffer, then the host's paint), beside
//   the same visible cells drawn straight onto a memory context and copied once, and beside a
//   plain full-window copy of the back buffer;
// - one scroll step of one row (the screen and the row titles repainted, the sheet shown);
// - a full paint of 4 digital columns at 1,000,000 rows, per visible cell (counter "cell", the
//   seconds per visible cell), beside the same 4 columns at 65,536 rows
//   beside the same counter of the 65,536-row paint;
// - 100,000 rows appended one by one into 10 digital columns, beside 10 plain vectors.
//
//   ./build/bench/sheet_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gdi/WindowDC.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"
#include "ui/sheet/ColumnHeader.h"
#include "ui/sheet/Digitals.h"
#include "ui/sheet/Labels.h"
#include "ui/sheet/Line.h"

namespace ost {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRowHeight = 16;
constexpr int kColumnWidth = 90;

class SheetRoot : public CGRoot {
 public:
  SheetRoot(CGCore* parent, int64_t rows, int digitals, int labels)
      : CGRoot(parent, 0, 3, 1, RGB(212, 208, 200), nullptr, 0), rows_(rows), digitals_(digitals), labels_(labels) {}
  void Build() override {
    sheet = new CGSheet(this, 0, CG_STATE_ACTIVE, 0, 0, kWidth, kHeight, 1, 16, rows_, kRowHeight);
    screen = new CGSheetScreen(sheet, 0, CG_STATE_ACTIVE);
    auto* v = new CGVScrollBar(sheet, 0, 0, 0, 0, 0, 0, 16);
    auto* h = new CGHScrollBar(sheet, 0, 0, 0, 0, 0, 0, 16);
    v->CreateParts(1);
    h->CreateParts(1);
    new CGSLine(sheet, 0, CG_STATE_ACTIVE, 0, 60, 1, 12, u"No.", CG_ALIGN_CENTER, 1, nullptr);
    new CGSColumn(sheet, 0, CG_STATE_ACTIVE, 20);
    for (int i = 0; i < labels_; ++i) {
      auto* c = new CGSLabels(screen, 0, CG_STATE_ACTIVE, 0, kColumnWidth, 1, 12, u"Name");
      c->SetAllRowsText(u"Channel");
    }
    for (int i = 0; i < digitals_; ++i) {
      auto* c = new CGSDigitals(screen, 0, CG_STATE_ACTIVE, 0, kColumnWidth, 1, 12, u"Value");
      for (int64_t row = 0; row < 200; ++row) c->SetRowDouble(row, row * 0.25 + i);
      c->SetAllRowsInt(0);
      digitalColumns.push_back(c);
    }
  }
  CGSheet* sheet = nullptr;
  CGSheetScreen* screen = nullptr;
  std::vector<CGSDigitals*> digitalColumns;

 private:
  int64_t rows_;
  int digitals_;
  int labels_;
};

struct Hosted {
  Hosted(int64_t rows, int digitals, int labels)
      : desktop(HeadlessHost::Options{SIZE{kWidth, kHeight}, RECT{}, false}) {
    test::UsePinnedFonts();
    master.CreateManagers();
    root = new SheetRoot(&master, rows, digitals, labels);
    root->Build();
    CGHostOptions options;
    options.ownsRoot = true;
    host = CGCreateScreenHost(root, RECT{0, 0, kWidth, kHeight}, options);
    desktop.PumpUntilIdle();
    root->sheet->LayoutAll();
  }
  // The cells a paint of the sheet draws (visible rows times visible columns).
  int64_t VisibleCells() const {
    const int64_t rows = root->screen->GetHeight() / kRowHeight + 1;
    const int64_t columns = root->screen->GetChildCount();
    return rows * columns;
  }
  HeadlessHost desktop;
  CGRootMaster master;
  SheetRoot* root = nullptr;
  HWND host = nullptr;
};

Hosted& Wide() {
  static Hosted* h = new Hosted(65536, 16, 4);
  return *h;
}

Hosted& Narrow() {
  static Hosted* h = new Hosted(65536, 4, 0);
  return *h;
}

Hosted& Tall() {
  static Hosted* h = new Hosted(1'000'000, 4, 0);
  return *h;
}

void FullPaint(benchmark::State& state, Hosted& s) {
  for (auto _ : state) {
    s.root->SetRepaintPending();
    InvalidateRect(s.host, nullptr, false);
    UpdateWindow(s.host);
  }
  // Seconds per visible cell.
  state.counters["cell"] =
      benchmark::Counter(static_cast<double>(s.VisibleCells()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SheetFullPaint65536Rows20Columns(benchmark::State& state) { FullPaint(state, Wide()); }
BENCHMARK(BM_SheetFullPaint65536Rows20Columns)->Unit(benchmark::kMillisecond);

// The per-cell peer of the million rows: the same 4 digital columns at 65,536 rows.
void BM_SheetFullPaint65536Rows4Digitals(benchmark::State& state) {
  Hosted& s = Narrow();
  s.root->sheet->ScrollRowToCentre(32'768);
  FullPaint(state, s);
}
BENCHMARK(BM_SheetFullPaint65536Rows4Digitals)->Unit(benchmark::kMillisecond);

void BM_SheetFullPaint1MRows4Digitals(benchmark::State& state) {
  Hosted& s = Tall();
  s.root->sheet->ScrollRowToCentre(500'000);
  FullPaint(state, s);
}
BENCHMARK(BM_SheetFullPaint1MRows4Digitals)->Unit(benchmark::kMillisecond);

void BM_SheetScrollOneRow65536Rows(benchmark::State& state) {
  Hosted& s = Wide();
  CGScrollBar* bar = s.root->sheet->GetVScrollBar();
  int64_t y = 1000 * kRowHeight;
  int step = kRowHeight;
  for (auto _ : state) {
    y += step;
    step = -step;
    s.root->BeginDraw();
    bar->SetValue(y);
    bar->RedrawBar();
    s.root->sheet->ScrollToY(y);
    s.root->EndDraw();
  }
}
BENCHMARK(BM_SheetScrollOneRow65536Rows)->Unit(benchmark::kMillisecond);

// The floor: the whole back buffer copied to the window once.
void BM_FloorFullWindowBlit(benchmark::State& state) {
  Hosted& s = Wide();
  CDC* back = s.root->GetBackDC();
  for (auto _ : state) {
    CDC* window = GetDC(s.host);
    window->BitBlt(0, 0, kWidth, kHeight, back, 0, 0, SRCCOPY);
    ReleaseDC(s.host, window);
  }
}
BENCHMARK(BM_FloorFullWindowBlit)->Unit(benchmark::kMillisecond);

// The peer: the same visible cells (framed face, right-aligned text) straight onto a memory
// context, then one copy to the window.
void BM_PeerCellsStraightThroughTheDC(benchmark::State& state) {
  Hosted& s = Wide();
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateDIBSection(kWidth, kHeight, 24);
  memory.SelectObject(&bitmap);
  const int64_t rows = s.root->screen->GetHeight() / kRowHeight + 1;
  const int columns = s.root->screen->GetChildCount();
  CGFont* font = CGGetFont(12, 0, 0);
  const SSheetColors& c = SheetColors();
  for (auto _ : state) {
    memory.FillSolidRect(RECT{0, 0, kWidth, kHeight}, CG_DARK_GREY);
    for (int col = 0; col < columns; ++col) {
      for (int64_t row = 0; row < rows; ++row) {
        const int x = 61 + col * kColumnWidth, y = 21 + static_cast<int>(row) * kRowHeight;
        const RECT r{x, y, x + kColumnWidth, y + kRowHeight};
        CGFillRect3D(&memory, r, 1, c.cell, c.cellEdgeTopLeft, c.cellEdgeBottomRight);
        CString text;
        text.Format(u"%.0f", row * 0.25);
        CGDrawTextInRect(&memory, r, 5, CG_ALIGN_RIGHT, c.cellText, font, text, 1);
      }
    }
    CDC* window = GetDC(s.host);
    window->BitBlt(0, 0, kWidth, kHeight, &memory, 0, 0, SRCCOPY);
    ReleaseDC(s.host, window);
  }
  state.counters["cell"] = benchmark::Counter(
      static_cast<double>(rows * columns), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeerCellsStraightThroughTheDC)->Unit(benchmark::kMillisecond);

void BM_Append100kRowsOneByOneInto10Columns(benchmark::State& state) {
  CGRootMaster master;
  master.CreateManagers();
  for (auto _ : state) {
    CGSheet sheet(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 800, 600, 1, 16, 0, 16);
    auto* screen = new CGSheetScreen(&sheet, 0, CG_STATE_ACTIVE);
    std::vector<CGSDigitals*> columns;
    for (int i = 0; i < 10; ++i) columns.push_back(new CGSDigitals(screen, 0, CG_STATE_ACTIVE, 1, 80, 1, 12, u"V"));
    for (int64_t row = 0; row < 100'000; ++row) {
      sheet.InsertRows(-1, 1);
      for (CGSDigitals* c : columns) c->SetRowDouble(row, static_cast<double>(row));
    }
    benchmark::DoNotOptimize(sheet.GetRowCount());
  }
}
BENCHMARK(BM_Append100kRowsOneByOneInto10Columns)->Unit(benchmark::kMillisecond);

// The peer: the same four per-row entries (value, status, decimals, notation) and the state
// word of 10 columns pushed onto plain vectors.
void BM_PeerAppend100kRowsPlainVectors(benchmark::State& state) {
  for (auto _ : state) {
    struct Column {
      std::vector<double> values;
      std::vector<int> statuses, decimals, exponents;
      std::vector<uint32_t> states;
    };
    std::vector<Column> columns(10);
    for (int64_t row = 0; row < 100'000; ++row) {
      for (Column& c : columns) {
        c.values.push_back(static_cast<double>(row));
        c.statuses.push_back(0);
        c.decimals.push_back(0);
        c.exponents.push_back(0);
        c.states.push_back(3);
      }
    }
    benchmark::DoNotOptimize(columns.data());
  }
}
BENCHMARK(BM_PeerAppend100kRowsPlainVectors)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
