// The list screens, each figure beside its floor or peer in the same run:
// - EllipsizeText of a 200-character text into 100 pixels, target at most 50 us, beside one
//   text extent of the whole text (the first thing it measures);
// - a 1920 x 1080 list page of 1,000,000 rows of six text cells scrolled to its middle, drawn
//   whole, target at most 16 ms and within 1.2 x the same page of 100 rows (which fills the
//   window): the rows drawn are the visible ones, whatever the count.
//
//   ./build/bench/list_screen_bench
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi/DC.h"
#include "platform/gdi/Image.h"
#include "screens/ListScreen.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

struct Setup {
  Setup() {
    test::UsePinnedFonts();
    master.CreateManagers();
    CGApplyLightSkin();
    font = CGGetFont(CGGetBaseFontSize(), 0, 0);
  }
  CGRootMaster master;
  CGFont* font = nullptr;
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

CString LongText() {
  std::u16string s;
  for (int i = 0; i < 200; ++i) s += static_cast<char16_t>(u'a' + i % 26);
  return CString(s);
}

void BM_EllipsizeText200Into100(benchmark::State& state) {
  Setup& s = TheSetup();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  const CString text = LongText();
  for (auto _ : state) {
    CString t = text;
    CGSkListScreen::EllipsizeText(&dc, 100, &t, s.font);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_EllipsizeText200Into100)->Unit(benchmark::kMicrosecond);

void BM_OneTextExtentOf200(benchmark::State& state) {
  Setup& s = TheSetup();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(CGFont::GetFont(s.font));
  const CString text = LongText();
  for (auto _ : state) benchmark::DoNotOptimize(dc.GetTextExtent(text));
}
BENCHMARK(BM_OneTextExtentOf200)->Unit(benchmark::kMicrosecond);

// Six cells of text per row, each shortened to its cell as the kinds do.
class TextRows : public CGSkListScreen {
  CG_CLASS(TextRows, CGSkListScreen)

 public:
  TextRows(CGScrollManager* manager, int64_t count) : CGSkListScreen(manager, 3, CG_STATE_ACTIVE), count_(count) {}
  void SetLinkedRange(int64_t, int64_t) override {}
  int64_t GetLinkedStart() const override { return -1; }
  int64_t GetLinkedEnd() const override { return -1; }
  int GetContentWidth() const override { return 6 * 300; }
  int GetRowHeight() const override { return 18; }
  int64_t GetRowCount() const override { return count_; }
  int64_t GetPrintRowCount() const override { return count_; }
  void DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override {
    RECT cell = r;
    for (int c = 0; c < 6; ++c) {
      cell.right = cell.left + 300;
      CString text;
      text.Format(u"2026/12/27 16:20:00.000 CH%03d alarm high", static_cast<int>(row % 1000));
      EllipsizeText(dc, 300 - 8, &text, GetScreenFont());
      CGDrawTextInRect(dc, cell, 4, CG_ALIGN_LEFT, GetRowTextColor(selected), GetScreenFont(), text, 0);
      cell.left = cell.right;
    }
  }

 private:
  int64_t count_;
};

void DrawPage(benchmark::State& state, int64_t rows) {
  TheSetup();
  CGList list(nullptr, 2, CG_STATE_ACTIVE, 0, 0, 1920, 1080, 0, 16);
  auto* screen = new TextRows(&list, rows);
  list.LayoutAll();
  screen->LayoutAll();
  const int64_t end = screen->GetContentSize().cy - screen->GetHeight();
  screen->SetScrollPosition(0, rows > 1000 ? end / 2 : 0);
  CBitmap bitmap;
  bitmap.CreateDIBSection(1920, 1080, 24);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  for (auto _ : state) screen->Draw(&dc);
  dc.SelectObject(old);
}

void BM_Repaint1000000RowsAtTheMiddle(benchmark::State& state) { DrawPage(state, 1000000); }
BENCHMARK(BM_Repaint1000000RowsAtTheMiddle)->Unit(benchmark::kMillisecond);

void BM_Repaint100RowsFillingTheWindow(benchmark::State& state) { DrawPage(state, 100); }
BENCHMARK(BM_Repaint100RowsFillingTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
