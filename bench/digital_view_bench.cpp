// The digital view, each figure beside its floor in the same run:
// - a screenful of a hosted 1920 x 1080 view of 50 single-value columns over 10,000,000 rows
//   painted whole (time column, header, every visible cell read and drawn), target at most
//   15 ms, beside the floor: the same source calls (one time read and one channel read per
//   visible cell) made directly, each cell's value and each row's time formatted and drawn
//   straight as a text run onto a context of the same size, over one fill of the area and a
//   grid line a row and a column, the least a screenful of those cells can be drawn with (the
//   source calls alone are measured too);
// - the same screenful over 100 rows, to show the cost does not follow the row count; the heap
//   the view holds after its row count is set is reported as heap_bytes_for_rows (0 expected:
//   nothing is stored per row).
//
//   ./build/bench/digital_view_bench
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "graph/digital/NgDigitalSkins.h"
#include "graph/digital/NgSDigital.h"
#include "graph/digital/NgSheetFactory.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"

namespace ost {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kColumns = 50;
constexpr int64_t kFirst = 1700000000;

class RowTimes : public CGNgTime {
 public:
  explicit RowTimes(int64_t count) : count_(count) {}
  int64_t GetCount() const override { return count_; }
  int64_t GetIndexOf(const SPreciseTime& t) const override { return t.seconds - kFirst; }
  SPreciseTime GetTimeAt(int64_t row) const override { return SPreciseTime{kFirst + row, 0.0}; }

 private:
  int64_t count_;
};

// One sample a second, a value computed from the time.
class ComputedChannel : public CGNgChannel {
 public:
  explicit ComputedChannel(int64_t count) : count_(count) {}
  int IsValid() const override { return 1; }
  int GetDecimals() const override { return 3; }
  void GetLabel(int kind, CString* text) const override { *text = u"CH001"; }
  void GetUnit(CString* text) const override { *text = u"degC"; }
  void GetValueAtEx(const SPreciseTime& time, bool& inside, bool& exact, double& value, uint16_t& word) const override {
    const int64_t row = time.seconds - kFirst;
    inside = exact = row >= 0 && row < count_;
    value = static_cast<double>(row % 10007) * 0.125 - 300.0;
    word = inside ? 0x0000 : kNgNoValueWord;
  }

 private:
  int64_t count_;
};

class BenchRoot : public CGRoot {
 public:
  explicit BenchRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(212, 208, 200), nullptr, 0) {}
  void Build() override {
    view = new CGNgSDigital(this, 0, CG_STATE_ACTIVE, 0, 0, kWidth, kHeight, 1, 16, 0, 18);
    CSheetFactoryEx2 factory;
    view->BuildParts(factory);
  }
  CGNgSDigital* view = nullptr;
};

struct Hosted {
  explicit Hosted(int64_t rows) : desktop(HeadlessHost::Options{SIZE{kWidth, kHeight}, RECT{}, false}), time(rows) {
    test::UsePinnedFonts();
    master.CreateManagers();
    NgApplyDigitalStyle(NgDigitalLightStyle());
    for (int i = 0; i < kColumns; ++i) {
      channels.push_back(std::make_unique<ComputedChannel>(rows));
      pointers.push_back(channels.back().get());
    }
    root = new BenchRoot(&master);
    root->Build();
    CGHostOptions options;
    options.ownsRoot = true;
    host = CGCreateScreenHost(root, RECT{0, 0, kWidth, kHeight}, options);
    desktop.PumpUntilIdle();
    CGNgSDigital* view = root->view;
    view->SetChannels(kColumns, pointers.data());
    view->SetTimeSource(&time);
    const size_t before = mallinfo2().uordblks;
    view->SetRowCount(time.GetCount());
    heapForRows = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
    view->SetCurrentColumn(0);
    view->LayoutAll();
    view->SyncScrollBars();
    view->ScrollRowToCentre(rows / 2);
    root->SetRepaintPending();
    InvalidateRect(host, nullptr, false);
    UpdateWindow(host);
  }
  ~Hosted() { DestroyWindow(host); }
  HeadlessHost desktop;
  CGRootMaster master;
  RowTimes time;
  std::vector<std::unique_ptr<ComputedChannel>> channels;
  std::vector<CGNgChannel*> pointers;
  BenchRoot* root = nullptr;
  HWND host = nullptr;
  double heapForRows = 0;
};

// The visible cells: rows of the first column times the columns in the screen's view.
int64_t VisibleCells(const CGNgSDigital* view, int64_t* firstRow, int64_t* rows, int* columns) {
  const CGNgSDigitalScreen* screen = view->GetDigitalScreen();
  const int64_t x0 = screen->GetScrollPosition().x, x1 = x0 + screen->GetWidth();
  *columns = 0;
  for (int i = 0; i < screen->GetChildCount(); ++i) {
    const CGNgSData* c = screen->GetValueColumn(i);
    if (!c || c->Rect().right <= x0 || c->Rect().left >= x1) continue;
    if (*columns == 0) {
      int64_t first, last;
      c->GetVisibleRows(&first, &last);
      *firstRow = first;
      *rows = last - first + 1;
    }
    ++*columns;
  }
  return *rows * *columns;
}

void Screenful(benchmark::State& state, int64_t rowCount) {
  auto* s = new Hosted(rowCount);
  CGNgSDigital* view = s->root->view;
  for (auto _ : state) {
    s->root->BeginDraw();
    view->PaintToBackBuffer();
    s->root->EndDraw();
  }
  int64_t first = 0, rows = 0;
  int columns = 0;
  state.counters["cells"] = static_cast<double>(VisibleCells(view, &first, &rows, &columns));
  state.counters["heap_bytes_for_rows"] = s->heapForRows;
  delete s;
  NgResetDigitalSkins();
}

void BM_DigitalViewScreenful10MRows50Columns(benchmark::State& state) { Screenful(state, 10000000); }
BENCHMARK(BM_DigitalViewScreenful10MRows50Columns)->Unit(benchmark::kMillisecond);

void BM_DigitalViewScreenful100Rows50Columns(benchmark::State& state) { Screenful(state, 100); }
BENCHMARK(BM_DigitalViewScreenful100Rows50Columns)->Unit(benchmark::kMillisecond);

// The same time and channel reads a screenful makes, made directly, without drawing.
void BM_FloorSourceCallsOfAScreenful(benchmark::State& state) {
  auto* s = new Hosted(10000000);
  int64_t first = 0, rows = 0;
  int columns = 0;
  const int64_t cells = VisibleCells(s->root->view, &first, &rows, &columns);
  for (auto _ : state) {
    double sum = 0;
    for (int c = 0; c < columns; ++c) {
      for (int64_t r = first; r < first + rows; ++r) {
        const SPreciseTime t = s->time.GetTimeAt(r);
        bool inside, exact;
        double value = 0;
        uint16_t word;
        s->pointers[c]->GetValueAtEx(t, inside, exact, value, word);
        sum += value;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["cells"] = static_cast<double>(cells);
  delete s;
  NgResetDigitalSkins();
}
BENCHMARK(BM_FloorSourceCallsOfAScreenful)->Unit(benchmark::kMillisecond);

// The floor: the screenful's cells drawn straight. The same reads, each value formatted with
// the channels' 3 decimals and each row's time as date and time, every text drawn as one run
// at its cell's place (the columns as the view lays them out, the rows a line of the
// screen's height apart) onto a 1920 x 1080 context, over one fill of the area and one grid
// line a row and a column.
void BM_FloorCellsDrawnStraight(benchmark::State& state) {
  auto* s = new Hosted(10000000);
  int64_t first = 0, rows = 0;
  int columns = 0;
  const int64_t cells = VisibleCells(s->root->view, &first, &rows, &columns);
  const CGNgSDigitalScreen* screen = s->root->view->GetDigitalScreen();
  const int64_t x0 = screen->GetScrollPosition().x, x1 = x0 + screen->GetWidth();
  std::vector<int> lefts;
  for (int i = 0; i < screen->GetChildCount(); ++i) {
    const CGNgSData* c = screen->GetValueColumn(i);
    if (c && c->Rect().right > x0 && c->Rect().left < x1) lefts.push_back(static_cast<int>(c->Rect().left - x0));
  }
  const int rowHeight = rows > 0 ? static_cast<int>(kHeight / rows) : kHeight;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateDIBSection(kWidth, kHeight, 24);
  CBitmap* old = dc.SelectObject(&bitmap);
  CPen pen(PS_SOLID, 1, RGB(160, 160, 160));
  CPen* oldPen = dc.SelectObject(&pen);
  char text[64];
  char16_t wide[64];
  const auto draw = [&](int x, int y, int n) {
    for (int i = 0; i < n; ++i) wide[i] = static_cast<char16_t>(text[i]);
    dc.TextOut(x, y, wide, n);
  };
  for (auto _ : state) {
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    for (int64_t r = 0; r <= rows; ++r) {
      dc.MoveTo(0, static_cast<int>(r) * rowHeight);
      dc.LineTo(kWidth, static_cast<int>(r) * rowHeight);
    }
    for (int left : lefts) {
      dc.MoveTo(left, 0);
      dc.LineTo(left, kHeight);
    }
    for (int64_t r = first; r < first + rows; ++r) {
      const int y = static_cast<int>(r - first) * rowHeight;
      const SPreciseTime t = s->time.GetTimeAt(r);
      const time_t seconds = static_cast<time_t>(t.seconds);
      std::tm parts{};
      gmtime_r(&seconds, &parts);
      draw(2, y, std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", parts.tm_year + 1900,
                               parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec));
      for (int c = 0; c < columns && c < static_cast<int>(lefts.size()); ++c) {
        bool inside, exact;
        double value = 0;
        uint16_t word;
        s->pointers[c]->GetValueAtEx(t, inside, exact, value, word);
        draw(lefts[static_cast<size_t>(c)] + 2, y, std::snprintf(text, sizeof text, "%.3f", value));
      }
    }
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(old);
  state.counters["cells"] = static_cast<double>(cells);
  delete s;
  NgResetDigitalSkins();
}
BENCHMARK(BM_FloorCellsDrawnStraight)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
