// The wrapping label breaking a 200-character text (two line feeds in it) into lines of a
// 300-pixel width, beside its floor in the same run: one bare measurement of the whole text with
// its partial extents, the least any line breaking must measure. Both with the text laid out
// before and with a new text each round (the text layout cache misses), and the label's whole
// paint (frame, breaking and the lines drawn) beside drawing the text once on one line. A new
// text changes a letter in every line, so that no line's layout comes from the cache.
//
//   ./build/bench/framework_label_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Label.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr int kWidth = 300;

struct Master {
  Master() {
    test::UsePinnedFonts();
    master.CreateManagers();
  }
  CGRootMaster master;
};

Master& TheMaster() {
  static Master m;
  return m;
}

struct Surface {
  Surface(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(w, h, 24);
    old = dc.SelectObject(&bitmap);
  }
  ~Surface() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old;
};

CString LongText() {
  std::u16string t;
  while (t.size() < 200) t += u"Channel 12 alarm high 1.5E3 ";
  t = t.substr(0, 200);
  t[60] = u'\n';
  t[130] = u'\n';
  return CString(t);
}

int BreakAll(CDC* dc, const CString& text) {
  CString remaining = text;
  int lines = 0;
  while (!remaining.IsEmpty()) {
    benchmark::DoNotOptimize(CGLabelEx::TakeLine(dc, kWidth, &remaining));
    ++lines;
  }
  return lines;
}

// A text not laid out before, in every one of its lines: one letter in every 20 characters
// changes each round, so no line's layout can come from the cache.
void Renew(CString& text, int round) {
  for (int at = 5; at < text.GetLength(); at += 20) text.SetAt(at, static_cast<char16_t>(u'A' + (round + at) % 4000));
}

void Measure(CDC* dc, const CString& text, std::vector<int>* partial) {
  int fit = 0;
  SIZE size{};
  dc->GetTextExtentExPoint(text.c_str(), text.GetLength(), kWidth, &fit, partial->data(), &size);
  benchmark::DoNotOptimize(fit);
}

void BM_LabelExBreak200Characters(benchmark::State& state) {
  TheMaster();
  Surface s(1, 1);
  s.dc.SelectObject(CGFont::GetFont(CGGetFont(14, 0, 0)));
  const CString text = LongText();
  for (auto _ : state) benchmark::DoNotOptimize(BreakAll(&s.dc, text));
}
BENCHMARK(BM_LabelExBreak200Characters)->Unit(benchmark::kMicrosecond);

void BM_BareExtentsOf200Characters(benchmark::State& state) {
  TheMaster();
  Surface s(1, 1);
  s.dc.SelectObject(CGFont::GetFont(CGGetFont(14, 0, 0)));
  const CString text = LongText();
  std::vector<int> partial(200);
  for (auto _ : state) Measure(&s.dc, text, &partial);
}
BENCHMARK(BM_BareExtentsOf200Characters)->Unit(benchmark::kMicrosecond);

void BM_LabelExBreakNewText(benchmark::State& state) {
  TheMaster();
  Surface s(1, 1);
  s.dc.SelectObject(CGFont::GetFont(CGGetFont(14, 0, 0)));
  CString text = LongText();
  int round = 0;
  for (auto _ : state) {
    Renew(text, round++);
    benchmark::DoNotOptimize(BreakAll(&s.dc, text));
  }
}
BENCHMARK(BM_LabelExBreakNewText)->Unit(benchmark::kMicrosecond);

void BM_BareExtentsOfNewText(benchmark::State& state) {
  TheMaster();
  Surface s(1, 1);
  s.dc.SelectObject(CGFont::GetFont(CGGetFont(14, 0, 0)));
  CString text = LongText();
  std::vector<int> partial(200);
  int round = 0;
  for (auto _ : state) {
    Renew(text, round++);
    Measure(&s.dc, text, &partial);
  }
}
BENCHMARK(BM_BareExtentsOfNewText)->Unit(benchmark::kMicrosecond);

void BM_LabelExPaint200Characters(benchmark::State& state) {
  TheMaster();
  Surface s(kWidth + 10, 200);
  CGLabelEx label(nullptr, 0, CG_STATE_ACTIVE, 0, 0, kWidth + 10, 200, 1, 5, 1, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT,
                  CG_BLACK, 14, 0, 16);
  label.SetText(LongText());
  for (auto _ : state) label.Draw(&s.dc);
}
BENCHMARK(BM_LabelExPaint200Characters)->Unit(benchmark::kMicrosecond);

void BM_DrawTextOnceOnOneLine(benchmark::State& state) {
  TheMaster();
  Surface s(2000, 200);
  CGFont* font = CGGetFont(14, 0, 0);
  const CString text = LongText();
  for (auto _ : state) CGDrawTextInRect(&s.dc, RECT{0, 0, 2000, 16}, 0, CG_ALIGN_LEFT, CG_BLACK, font, text, 0);
}
BENCHMARK(BM_DrawTextOnceOnOneLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ost
