// The tabbed multi-line label measuring a 1,000-line tabbed text at the information view's width
// (650 pixels, line height 20), beside its peer in the same run: one Pango layout of the same
// lines in the same font, wrapped at the same width with the same tab stops, asked for its
// height. Both with the same text every round and with a new text each round (a digit of every
// line changes, so that no line's measure comes from a cache). The target: MeasureText within
// 2 times the Pango layout. Also one line of 20,000 characters (a TAB in it, no blank) cut at
// 100 pixels, beside the Pango layout of that line at the same width: the label measures only a
// little more than each line it takes. And a paragraph of 20,000 characters of words without a
// TAB (a normal label, wrapped by DrawText) at 100 pixels beside Pango's layout of it.
//
//   ./build/bench/multiline_label_bench
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <string>

#include "platform/TextCodec.h"
#include "reports/widgets/MultilineLabel.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr int kWidth = 650;
constexpr int kLines = 1000;
constexpr int kFontHeight = 14;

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

std::u16string Text(int round) {
  std::u16string t;
  for (int i = 0; i < kLines; ++i) {
    const std::string line = "Event " + std::to_string(i) + "\tChannel " + std::to_string((i + round) % 97) +
                             "\tUser admin" + std::to_string(round % 10) + "\tSetting changed\n";
    t += Utf8ToUtf16(line);
  }
  return t;
}

std::u16string LongLine() {
  std::u16string t(20000, u'x');
  t[5] = u'\t';
  return t;
}

std::u16string Paragraph() {
  std::u16string t;
  while (t.size() < 20000) t += u"word ";
  return t;
}

enum class Kind { lines, longLine, paragraph };

std::u16string TextOf(Kind kind) {
  return kind == Kind::longLine ? LongLine() : kind == Kind::paragraph ? Paragraph() : Text(0);
}

void MeasureTextRounds(benchmark::State& state, bool fresh, Kind kind = Kind::lines) {
  TheMaster();
  const LOGFONTW font = CGMakeFontRecord(u"Arial", kFontHeight, 0, 0);
  int round = 0;
  CString text(TextOf(kind));
  const int width = kind == Kind::lines ? kWidth : 100;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      text = CString(Text(++round));
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(CGOpeMultilineLabel::MeasureText(nullptr, text, width, font, 0, 1, 20));
  }
}

void PangoRounds(benchmark::State& state, bool fresh, Kind kind = Kind::lines) {
  TheMaster();
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, "Arial");
  pango_font_description_set_absolute_size(d, kFontHeight * PANGO_SCALE);
  PangoTabArray* tabs =
      pango_tab_array_new_with_positions(3, TRUE, PANGO_TAB_LEFT, 180, PANGO_TAB_LEFT, 280, PANGO_TAB_LEFT, 300);
  int round = 0;
  std::string text = Utf16ToUtf8(TextOf(kind));
  const int width = kind == Kind::lines ? kWidth : 100;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      text = Utf16ToUtf8(Text(++round));
      state.ResumeTiming();
    }
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, d);
    pango_layout_set_tabs(layout, tabs);
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    benchmark::DoNotOptimize(h);
    g_object_unref(layout);
  }
  pango_tab_array_free(tabs);
  pango_font_description_free(d);
  g_object_unref(context);
}

void BM_MeasureText_SameText(benchmark::State& state) { MeasureTextRounds(state, false); }
void BM_PangoLayout_SameText(benchmark::State& state) { PangoRounds(state, false); }
void BM_MeasureText_NewText(benchmark::State& state) { MeasureTextRounds(state, true); }
void BM_PangoLayout_NewText(benchmark::State& state) { PangoRounds(state, true); }
void BM_MeasureText_LongLine(benchmark::State& state) { MeasureTextRounds(state, false, Kind::longLine); }
void BM_PangoLayout_LongLine(benchmark::State& state) { PangoRounds(state, false, Kind::longLine); }
void BM_MeasureText_Paragraph(benchmark::State& state) { MeasureTextRounds(state, false, Kind::paragraph); }
void BM_PangoLayout_Paragraph(benchmark::State& state) { PangoRounds(state, false, Kind::paragraph); }

BENCHMARK(BM_MeasureText_SameText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoLayout_SameText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureText_NewText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoLayout_NewText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureText_LongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoLayout_LongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureText_Paragraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoLayout_Paragraph)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost
