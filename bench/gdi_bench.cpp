// Drawing through the device contexts, each figure beside its floor or peer in the same run:
// - a typical 1920 x 1080 screen (framed fills, 400 text runs in three fonts, 50 masked icons,
//   grid lines) into an RGB24 memory context, against the same elements drawn straight with
//   Cairo and Pango (antialiasing off for the shapes, laid-out texts kept);
// - a full-screen BitBlt against memcpy of the same rows;
// - an area fill (a 256-pixel panel and the screen's height square) against memset of its rows
//   (target: 1.5x), and a 120-pixel 1-pixel pen line across, down and slanted against the
//   stores of its pixels;
// - the extent of a 30-character run from the layout cache, against one look-up in a bare hash
//   map, and uncached, against one bare Pango layout of it;
// - fitting a 200-character text to a width (one layout for every prefix), against one bare
//   Pango layout;
// - one 600-dpi A4 page of the screen into a PDF file, against the same page drawn straight
//   through Cairo's PDF surface.
// Each peer draws the same elements straight through Cairo and Pango, which our contexts are
// built on, so no context can draw them with less; the BitBlt's floor is a memcpy of its rows.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/TextLayout.h"
#include "tests/support/screen/PinnedFonts.h"

namespace {

using namespace ost;

constexpr int kWidth = 1920, kHeight = 1080;

std::string ScratchPdf(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("ost-gdi-bench-") + std::to_string(::getpid()) + name))
      .string();
}

std::u16string Label(int i) {
  static const char16_t* words[] = {u"CH", u"Alarm", u"Trend", u"Value", u"記録", u"Group", u"Max", u"Min"};
  return std::u16string(words[i % 8]) + Utf8ToUtf16(" " + std::to_string(i * 37 % 1000) + "." + std::to_string(i % 10));
}

// The elements of a typical screen, every coordinate and height times `s`.
struct Screen {
  CFont fonts[3];
  CBitmap mask, icon;
  Screen() {
    LOGFONTW a = MakeLogFont(u"Arial", 14), b = MakeLogFont(u"Arial", 14, FW_BOLD),
             c = MakeLogFont(u"ＭＳ ゴシック", 12, FW_NORMAL, SHIFTJIS_CHARSET);
    fonts[0].CreateFontIndirect(&a);
    fonts[1].CreateFontIndirect(&b);
    fonts[2].CreateFontIndirect(&c);
    std::vector<uint8_t> bits(32);
    for (int y = 0; y < 16; ++y) bits[y * 2] = bits[y * 2 + 1] = static_cast<uint8_t>(y < 8 ? 0x3C : 0xFF);
    mask.CreateBitmap(16, 16, 1, 1, bits.data());
    icon.CreateDIBSection(16, 16, 24);
  }
  void Draw(CDC& dc, CDC& iconDC, CDC& maskDC, int s) {
    CBrush back(RGB(236, 236, 236));
    dc.FillRect(RECT{0, 0, kWidth * s, kHeight * s}, &back);
    CPen grid(PS_SOLID, 1, RGB(200, 200, 200)), light(PS_SOLID, 1, RGB(255, 255, 255)),
        dark(PS_SOLID, 1, RGB(128, 128, 128));
    CPen* oldPen = dc.SelectObject(&grid);
    for (int i = 0; i < 40; ++i) {
      dc.MoveTo(0, (i * 27) * s);
      dc.LineTo(kWidth * s, (i * 27) * s);
      dc.MoveTo((i * 48) * s, 0);
      dc.LineTo((i * 48) * s, kHeight * s);
    }
    for (int i = 0; i < 50; ++i) {
      RECT r{(20 + (i % 10) * 188) * s, (20 + (i / 10) * 200) * s, (190 + (i % 10) * 188) * s,
             (200 + (i / 10) * 200) * s};
      CBrush face(RGB(200 + i % 40, 210, 220));
      dc.FillRect(r, &face);
      dc.SelectObject(&light);
      dc.MoveTo(r.left, r.bottom - 1);
      dc.LineTo(r.left, r.top);
      dc.LineTo(r.right - 1, r.top);
      dc.SelectObject(&dark);
      dc.LineTo(r.right - 1, r.bottom - 1);
      dc.LineTo(r.left, r.bottom - 1);
    }
    dc.SelectObject(oldPen);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < 400; ++i) {
      CFont* old = dc.SelectObject(&fonts[i % 3]);
      std::u16string t = Label(i);
      dc.TextOut((30 + (i % 10) * 188) * s, (30 + (i / 10) * 26) * s, t.data(), static_cast<int>(t.size()));
      dc.SelectObject(old);
    }
    dc.SetTextColor(0x02FFFFFF);
    dc.SetBkColor(0x02000000);
    for (int i = 0; i < 50; ++i) {
      int x = (150 + (i % 10) * 188) * s, y = (160 + (i / 10) * 200) * s;
      dc.BitBlt(x, y, 16, 16, &maskDC, 0, 0, SRCAND);
      dc.BitBlt(x, y, 16, 16, &iconDC, 0, 0, SRCINVERT);
    }
    dc.SetTextColor(0);
  }
};

struct Contexts {
  Screen screen;
  CDC iconDC, maskDC;
  CBitmap* oldIcon;
  CBitmap* oldMask;
  Contexts() {
    iconDC.CreateCompatibleDC(nullptr);
    maskDC.CreateCompatibleDC(nullptr);
    oldIcon = iconDC.SelectObject(&screen.icon);
    oldMask = maskDC.SelectObject(&screen.mask);
    CBrush red(RGB(200, 40, 40));
    iconDC.FillRect(RECT{4, 0, 12, 8}, &red);
  }
  ~Contexts() {
    iconDC.SelectObject(oldIcon);
    maskDC.SelectObject(oldMask);
  }
};

void BM_TypicalScreen(benchmark::State& state) {
  test::UsePinnedFonts();
  Contexts k;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  bmp.CreateDIBSection(kWidth, kHeight, 24);
  CBitmap* old = dc.SelectObject(&bmp);
  for (auto _ : state) k.screen.Draw(dc, k.iconDC, k.maskDC, 1);
  dc.SelectObject(old);
}
BENCHMARK(BM_TypicalScreen)->Unit(benchmark::kMillisecond);

// The same elements straight through Cairo and Pango.
void CairoScreen(cairo_t* cr, PangoContext* ctx, std::vector<PangoLayout*>& layouts, cairo_surface_t* icon,
                 cairo_surface_t* mask) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, 236 / 255.0, 236 / 255.0, 236 / 255.0);
  cairo_paint(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 200 / 255.0, 200 / 255.0, 200 / 255.0);
  for (int i = 0; i < 40; ++i) {
    cairo_rectangle(cr, 0, i * 27, kWidth, 1);
    cairo_rectangle(cr, i * 48, 0, 1, kHeight);
  }
  cairo_fill(cr);
  for (int i = 0; i < 50; ++i) {
    double l = 20 + (i % 10) * 188, t = 20 + (i / 10) * 200;
    cairo_set_source_rgb(cr, (200 + i % 40) / 255.0, 210 / 255.0, 220 / 255.0);
    cairo_rectangle(cr, l, t, 170, 180);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, l, t, 1, 180);
    cairo_rectangle(cr, l, t, 170, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_rectangle(cr, l + 169, t, 1, 180);
    cairo_rectangle(cr, l, t + 179, 170, 1);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int i = 0; i < 400; ++i) {
    if (layouts.size() <= static_cast<size_t>(i)) {
      PangoLayout* l = pango_layout_new(ctx);
      PangoFontDescription* d =
          pango_font_description_from_string(i % 3 == 2 ? "Noto Sans Mono CJK JP 9" : "Liberation Sans 10");
      pango_layout_set_font_description(l, d);
      pango_font_description_free(d);
      std::string t = Utf16ToUtf8(Label(i));
      pango_layout_set_text(l, t.data(), static_cast<int>(t.size()));
      layouts.push_back(l);
    }
    cairo_move_to(cr, 30 + (i % 10) * 188, 30 + (i / 10) * 26);
    pango_cairo_show_layout(cr, layouts[i]);
  }
  for (int i = 0; i < 50; ++i) {
    double x = 150 + (i % 10) * 188, y = 160 + (i / 10) * 200;
    cairo_set_source_surface(cr, icon, x, y);
    cairo_mask_surface(cr, mask, x, y);
  }
}

void BM_TypicalScreenCairoPeer(benchmark::State& state) {
  test::UsePinnedFonts();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 16, 16);
  cairo_t* cr = cairo_create(s);
  PangoContext* ctx = pango_cairo_create_context(cr);
  std::vector<PangoLayout*> layouts;
  for (auto _ : state) CairoScreen(cr, ctx, layouts, icon, mask);
  for (auto* l : layouts) g_object_unref(l);
  g_object_unref(ctx);
  cairo_destroy(cr);
  cairo_surface_destroy(mask);
  cairo_surface_destroy(icon);
  cairo_surface_destroy(s);
}
BENCHMARK(BM_TypicalScreenCairoPeer)->Unit(benchmark::kMillisecond);

void BM_FullScreenBitBlt(benchmark::State& state) {
  CDC a, b;
  a.CreateCompatibleDC(nullptr);
  b.CreateCompatibleDC(nullptr);
  CBitmap ba, bb;
  ba.CreateDIBSection(kWidth, kHeight, 24);
  bb.CreateDIBSection(kWidth, kHeight, 24);
  CBitmap* oa = a.SelectObject(&ba);
  CBitmap* ob = b.SelectObject(&bb);
  for (auto _ : state) a.BitBlt(0, 0, kWidth, kHeight, &b, 0, 0, SRCCOPY);
  a.SelectObject(oa);
  b.SelectObject(ob);
}
BENCHMARK(BM_FullScreenBitBlt)->Unit(benchmark::kMillisecond);

void BM_FullScreenMemcpyFloor(benchmark::State& state) {
  size_t stride = static_cast<size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, kWidth));
  std::vector<uint8_t> from(stride * kHeight, 1), to(stride * kHeight);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) std::memcpy(to.data() + y * stride, from.data() + y * stride, kWidth * 4);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_FullScreenMemcpyFloor)->Unit(benchmark::kMillisecond);

// An area fill on a raster context (FillSolidRect, the copy of a solid brush) of a side x side
// square, beside memset of the same rows (its floor): the full screen and a panel.
struct FillSurface {
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
  FillSurface() {
    dc.CreateCompatibleDC(nullptr);
    bmp.CreateDIBSection(kWidth, kHeight, 24);
    old = dc.SelectObject(&bmp);
  }
  ~FillSurface() { dc.SelectObject(old); }
};

void AreaArgs(benchmark::internal::Benchmark* b) { b->Arg(256)->Arg(1080); }

void BM_AreaFill(benchmark::State& state) {
  FillSurface f;
  const int side = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) f.dc.FillSolidRect(RECT{0, 0, side, side}, (++i & 1) ? RGB(10, 20, 30) : RGB(30, 20, 10));
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_AreaFill)->Apply(AreaArgs);

void BM_AreaFillMemsetFloor(benchmark::State& state) {
  const size_t stride = static_cast<size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, kWidth));
  std::vector<uint8_t> surface(stride * kHeight);
  const int side = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    const int value = (++i & 1) ? 0x1E : 0x0A;
    for (int y = 0; y < side; ++y) std::memset(surface.data() + y * stride, value, static_cast<size_t>(side) * 4);
    benchmark::DoNotOptimize(surface.data());
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_AreaFillMemsetFloor)->Apply(AreaArgs);

// A 120-pixel line of a 1-pixel solid pen (MoveTo, LineTo): across, down and slanted; beside
// the stores of the same 120 pixels (a memset of the row, the column's or the slant's words).
void LineArgs(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Arg(2); }
POINT LineEnd(int64_t kind) { return kind == 0 ? POINT{130, 10} : kind == 1 ? POINT{10, 130} : POINT{130, 50}; }

void BM_PenLine120(benchmark::State& state) {
  FillSurface f;
  CPen pen(PS_SOLID, 1, RGB(0, 200, 0));
  CPen* old = f.dc.SelectObject(&pen);
  const POINT end = LineEnd(state.range(0));
  for (auto _ : state) {
    f.dc.MoveTo(10, 10);
    f.dc.LineTo(end.x, end.y);
  }
  f.dc.SelectObject(old);
}
BENCHMARK(BM_PenLine120)->Apply(LineArgs);

void BM_PenLine120StoresFloor(benchmark::State& state) {
  const size_t stride = static_cast<size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, kWidth)) / 4;
  std::vector<uint32_t> surface(stride * kHeight);
  const POINT end = LineEnd(state.range(0));
  for (auto _ : state) {
    uint32_t* p = surface.data() + 10 * stride + 10;
    if (end.y == 10) {
      std::memset(p, 0x40, 120 * 4);
    } else {
      for (int i = 0; i < 120; ++i) p[i * stride + (end.x == 10 ? 0 : (i * 40 + 60) / 120)] = 0xFF00C800;
    }
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK(BM_PenLine120StoresFloor)->Apply(LineArgs);

// A window-less context measuring in Arial 14.
struct MeasuringContext {
  MeasuringContext() {
    test::UsePinnedFonts();
    dc.CreateCompatibleDC(nullptr);
    LOGFONTW lf = MakeLogFont(u"Arial", 14);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
  }
  CFont font;
  CDC dc;
};

const std::u16string kRun30 = u"Channel 012 alarm high 123.45";

void BM_Extent30Cached(benchmark::State& state) {
  MeasuringContext m;
  CDC& dc = m.dc;
  for (auto _ : state) benchmark::DoNotOptimize(dc.GetTextExtentPoint32(kRun30.data(), 30));
}
BENCHMARK(BM_Extent30Cached)->Unit(benchmark::kMicrosecond);

// The floor of a cached extent: the least a cache can do, one look-up of the same run in a
// bare hash map.
void BM_Extent30CachedFloorHashLookup(benchmark::State& state) {
  const std::u16string key = kRun30.substr(0, 30);
  std::unordered_map<std::u16string, SIZE> cache;
  cache.emplace(key, SIZE{150, 14});
  for (int i = 0; i < 499; ++i) cache.emplace(u"run " + Utf8ToUtf16(std::to_string(i)), SIZE{i, 14});
  for (auto _ : state) benchmark::DoNotOptimize(cache.find(key));
}
BENCHMARK(BM_Extent30CachedFloorHashLookup)->Unit(benchmark::kMicrosecond);

void BM_Extent30Uncached(benchmark::State& state) {
  MeasuringContext m;
  CDC& dc = m.dc;
  for (auto _ : state) {
    gdi::ClearTextCache();
    benchmark::DoNotOptimize(dc.GetTextExtentPoint32(kRun30.data(), 30));
  }
}
BENCHMARK(BM_Extent30Uncached)->Unit(benchmark::kMicrosecond);

// One bare Pango layout of a text, measured.
void PangoLayoutOf(const std::string& text, PangoContext* ctx, PangoFontDescription* d) {
  PangoLayout* l = pango_layout_new(ctx);
  pango_layout_set_font_description(l, d);
  pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  int w, h;
  pango_layout_get_pixel_size(l, &w, &h);
  benchmark::DoNotOptimize(w);
  g_object_unref(l);
}

void BM_Extent30PangoPeer(benchmark::State& state) {
  test::UsePinnedFonts();
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* ctx = pango_font_map_create_context(map);
  PangoFontDescription* d = pango_font_description_from_string("Liberation Sans 10");
  std::string text = Utf16ToUtf8(kRun30);
  for (auto _ : state) PangoLayoutOf(text, ctx, d);
  pango_font_description_free(d);
  g_object_unref(ctx);
  g_object_unref(map);
}
BENCHMARK(BM_Extent30PangoPeer)->Unit(benchmark::kMicrosecond);

std::u16string Text200(int variant) {
  std::u16string t;
  while (t.size() < 200) t += u"Recorder trend group 3, channel " + Utf8ToUtf16(std::to_string(variant)) + u"; ";
  t.resize(200);
  return t;
}

void BM_Fit200(benchmark::State& state) {
  MeasuringContext m;
  CDC& dc = m.dc;
  std::vector<int> partial(200);
  int i = 0;
  for (auto _ : state) {
    std::u16string t = Text200(i++);  // a new text each time: nothing from the cache
    int fit = 0;
    dc.GetTextExtentExPoint(t.data(), 200, 700, &fit, partial.data(), nullptr);
    benchmark::DoNotOptimize(fit);
  }
}
BENCHMARK(BM_Fit200)->Unit(benchmark::kMicrosecond);

void BM_Fit200PangoPeer(benchmark::State& state) {
  test::UsePinnedFonts();
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* ctx = pango_font_map_create_context(map);
  PangoFontDescription* d = pango_font_description_from_string("Liberation Sans 10");
  int i = 0;
  for (auto _ : state) PangoLayoutOf(Utf16ToUtf8(Text200(i++)), ctx, d);
  pango_font_description_free(d);
  g_object_unref(ctx);
  g_object_unref(map);
}
BENCHMARK(BM_Fit200PangoPeer)->Unit(benchmark::kMicrosecond);

void BM_PdfPage600Dpi(benchmark::State& state) {
  test::UsePinnedFonts();
  Contexts k;
  std::string path = ScratchPdf("-page.pdf");
  for (auto _ : state) {
    CDC dc;
    DEVMODEW mode;
    CreatePrinterDC(dc, kPdfPrinterName, mode, CString(Utf8ToUtf16(path)));
    dc.StartDoc(DOCINFOW{});
    dc.StartPage();
    // The screen at print scale 2: 3840 x 2160 device pixels fit the 4961-pixel page width.
    k.screen.Draw(dc, k.iconDC, k.maskDC, 2);
    dc.EndPage();
    dc.EndDoc();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PdfPage600Dpi)->Unit(benchmark::kMillisecond);

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return fwrite(data, 1, length, static_cast<FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
}

void BM_PdfPageCairoPeer(benchmark::State& state) {
  test::UsePinnedFonts();
  std::string path = ScratchPdf("-peer.pdf");
  cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 16, 16);
  for (auto _ : state) {
    FILE* f = fopen(path.c_str(), "wb");
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(WriteToFile, f, 595.276, 841.89);
    cairo_t* cr = cairo_create(pdf);
    cairo_scale(cr, 72.0 / 600 * 2, 72.0 / 600 * 2);
    PangoContext* ctx = pango_cairo_create_context(cr);
    std::vector<PangoLayout*> layouts;
    CairoScreen(cr, ctx, layouts, icon, mask);
    for (auto* l : layouts) g_object_unref(l);
    g_object_unref(ctx);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    cairo_surface_destroy(pdf);
    fsync(fileno(f));
    fclose(f);
  }
  cairo_surface_destroy(mask);
  cairo_surface_destroy(icon);
  std::filesystem::remove(path);
}
BENCHMARK(BM_PdfPageCairoPeer)->Unit(benchmark::kMillisecond);

}  // namespace
