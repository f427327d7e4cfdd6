// A hosted screen root of 1920 x 1080 with 500 elements (framed cells with a text each, in a
// grid), each figure beside its floor or peer in the same run:
// - a full paint (the tree into the back buffer, then the host's paint copying it to the window),
//   beside the same 500 cells drawn straight onto a memory context and one full-screen copy;
// - the Redraw of one cell (into the back buffer and to the window), beside drawing that cell
//   and copying its rectangle by hand;
// - the host's paint after a pure invalidation (the back buffer copied, no element drawn),
//   beside a memcpy of the same 8 MB;
// - one 600-dpi A4 page of the screen into a PDF file through the host's print path, beside the
//   same cells drawn straight onto a printer context.
// Each peer draws the same cells straight onto a context and copies once, the least a paint,
// redraw or print of them needs; the pure invalidation's floor is one memcpy of the buffer.
//
//   ./build/bench/framework_screen_bench
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/WindowDC.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/Painting.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"

namespace ost {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kColumns = 25;
constexpr int kRows = 20;

// What one cell draws: a framed fill and its text, at a rectangle and a text height.
void DrawCell(CDC* dc, const RECT& r, int index, int textHeight) {
  CGDrawFrameRect(dc, r, 1, 1, RGB(60, 60, 60), RGB(230, 230, 240 - index % 40));
  CString text;
  text.Format(u"CH%03d %d.%d mV", index, index % 100, index % 10);
  CGDrawTextInRect(dc, r, CG_ALIGN_LEFT, RGB(0, 0, 0), CGGetFont(textHeight, 0, 0), text, 1);
}

class Cell : public CGPrimitive {
 public:
  Cell(CGCore* parent, int index, int x, int y, int w, int h) : CGPrimitive(parent, index, 3, x, y, w, h) {}
  void Draw(CDC* dc) override {
    RECT r;
    GetRectInRoot(&r);
    DrawCell(dc, r, GetId(), 14);
  }
  void PrintDraw(CDC* dc, CPrintInfo*) override {
    RECT r;
    GetPrintRectInRoot(&r);
    DrawCell(dc, r, GetId(), 14 * CGGetPrintScale());
  }
};

class GridScreen : public CGRoot {
 public:
  explicit GridScreen(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(212, 208, 200), nullptr, 0) {}
  void Build() override {
    for (int i = 0; i < kColumns * kRows; ++i) {
      const RECT r = CellRect(i);
      new Cell(this, i, r.left, r.top, RectWidth(r), RectHeight(r));
    }
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    ScalePrintLayoutAll(CGGetPrintScale());
  }
  void ScalePrintLayout(int scale) override {
    SetPrintRect(CGRect64(0, 0, GetWidth() * scale, GetHeight() * scale));
    CGPrimitive::ScalePrintLayout(scale);
  }
  static RECT CellRect(int i) {
    const int w = kWidth / kColumns, h = kHeight / kRows;
    const int x = (i % kColumns) * w, y = (i / kColumns) * h;
    return RECT{x + 2, y + 2, x + w - 2, y + h - 2};
  }
};

// One hosted screen for every benchmark of the program.
struct Hosted {
  Hosted() : desktop(HeadlessHost::Options{SIZE{kWidth, kHeight}, RECT{}, false}) {
    test::UsePinnedFonts();
    master.CreateManagers();
    root = new GridScreen(&master);
    root->Build();
    CGHostOptions options;
    options.ownsRoot = true;
    host = CGCreateScreenHost(root, RECT{0, 0, kWidth, kHeight}, options);
    desktop.PumpUntilIdle();
  }
  HeadlessHost desktop;
  CGRootMaster master;
  GridScreen* root = nullptr;
  HWND host = nullptr;
};

Hosted& TheScreen() {
  static Hosted* h = new Hosted;
  return *h;
}

void BM_FullPaint500Elements(benchmark::State& state) {
  Hosted& s = TheScreen();
  for (auto _ : state) {
    s.root->SetRepaintPending();
    InvalidateRect(s.host, nullptr, false);
    UpdateWindow(s.host);
  }
}
BENCHMARK(BM_FullPaint500Elements)->Unit(benchmark::kMillisecond);

// The same cells straight onto a memory context, then one copy of the whole screen.
void BM_FullPaintPeerStraightDrawing(benchmark::State& state) {
  Hosted& s = TheScreen();
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateDIBSection(kWidth, kHeight, 24);
  memory.SelectObject(&bitmap);
  for (auto _ : state) {
    memory.FillSolidRect(RECT{0, 0, kWidth, kHeight}, RGB(212, 208, 200));
    for (int i = 0; i < kColumns * kRows; ++i) DrawCell(&memory, GridScreen::CellRect(i), i, 14);
    CDC* window = GetDC(s.host);
    window->BitBlt(0, 0, kWidth, kHeight, &memory, 0, 0, SRCCOPY);
    ReleaseDC(s.host, window);
  }
}
BENCHMARK(BM_FullPaintPeerStraightDrawing)->Unit(benchmark::kMillisecond);

void BM_RedrawOneCell(benchmark::State& state) {
  Hosted& s = TheScreen();
  CGPrimitive* cell = static_cast<CGPrimitive*>(s.root->GetChild(262));
  for (auto _ : state) cell->Redraw();
}
BENCHMARK(BM_RedrawOneCell)->Unit(benchmark::kMicrosecond);

// The least a redraw of the cell does: the cell drawn into the back buffer and its rectangle
// copied to the window, whose context is taken once.
void BM_RedrawPeerDrawAndCopy(benchmark::State& state) {
  Hosted& s = TheScreen();
  CDC* back = s.root->GetBackDC();
  const RECT r = GridScreen::CellRect(262);
  CDC* window = GetDC(s.host);
  for (auto _ : state) {
    back->SelectClipRgn(nullptr);
    DrawCell(back, r, 262, 14);
    window->BitBlt(r.left, r.top, RectWidth(r), RectHeight(r), back, r.left, r.top, SRCCOPY);
  }
  ReleaseDC(s.host, window);
}
BENCHMARK(BM_RedrawPeerDrawAndCopy)->Unit(benchmark::kMicrosecond);

void BM_PaintAfterPureInvalidation(benchmark::State& state) {
  Hosted& s = TheScreen();
  for (auto _ : state) {
    InvalidateRect(s.host, nullptr, false);
    UpdateWindow(s.host);
  }
}
BENCHMARK(BM_PaintAfterPureInvalidation)->Unit(benchmark::kMillisecond);

void BM_PaintFloorMemcpy8MB(benchmark::State& state) {
  std::vector<uint32_t> from(static_cast<size_t>(kWidth) * kHeight, 0x123456), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_PaintFloorMemcpy8MB)->Unit(benchmark::kMillisecond);

std::string PdfPath() { return (std::filesystem::temp_directory_path() / "ost-framework-bench-page.pdf").string(); }

void BM_PrintPage600Dpi(benchmark::State& state) {
  Hosted& s = TheScreen();
  for (auto _ : state) {
    CDC printer;
    DEVMODEW mode;
    CreatePrinterDC(printer, kPdfPrinterName, mode, CString(Utf8ToUtf16(PdfPath())));
    benchmark::DoNotOptimize(CGPrintRoot(s.root, &printer, u"bench"));
  }
  std::filesystem::remove(PdfPath());
}
BENCHMARK(BM_PrintPage600Dpi)->Unit(benchmark::kMillisecond);

// The same cells at the print scale straight onto a printer context, one page: those the page
// shows, as the host's print path draws no element outside the page.
void BM_PrintPagePeerStraightDrawing(benchmark::State& state) {
  TheScreen();
  for (auto _ : state) {
    CDC printer;
    DEVMODEW mode;
    CreatePrinterDC(printer, kPdfPrinterName, mode, CString(Utf8ToUtf16(PdfPath())));
    DOCINFOW doc;
    doc.lpszDocName = u"bench";
    printer.StartDoc(doc);
    printer.StartPage();
    const int k = printer.GetDeviceCaps(LOGPIXELSY) / 120;
    const int width = printer.GetDeviceCaps(HORZRES), height = printer.GetDeviceCaps(VERTRES);
    for (int i = 0; i < kColumns * kRows; ++i) {
      const RECT r = GridScreen::CellRect(i);
      const RECT scaled{r.left * k, r.top * k, r.right * k, r.bottom * k};
      if (scaled.left >= width || scaled.top >= height) continue;
      DrawCell(&printer, scaled, i, 14 * k);
    }
    printer.EndPage();
    printer.EndDoc();
  }
  std::filesystem::remove(PdfPath());
}
BENCHMARK(BM_PrintPagePeerStraightDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
