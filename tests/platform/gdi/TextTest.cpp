// Text through Pango with the pinned fonts: the face table, the Windows heights and metrics,
// extents as sums of advances, alignment on the reference point, rotation, and the other
// text calls.
#include <gtest/gtest.h>

#include <thread>

#include "platform/gdi/Fonts.h"
#include "platform/gdi/TextLayout.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace ost {
namespace {

using test::Canvas;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test::UsePinnedFonts()); }
};

// The ink of a canvas (pixels that are not the background) as a bounding box.
RECT InkBox(const Canvas& c, int w, int h, COLORREF background = RGB(255, 255, 255)) {
  RECT r{w, h, -1, -1};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (c.At(x, y) != background) {
        r.left = std::min<int32_t>(r.left, x);
        r.top = std::min<int32_t>(r.top, y);
        r.right = std::max<int32_t>(r.right, x + 1);
        r.bottom = std::max<int32_t>(r.bottom, y + 1);
      }
  return r;
}

struct Face {
  const char16_t* name;
  uint8_t charSet;
  const char* family;
};
const Face kPinnedFaces[] = {
    {u"Arial", ANSI_CHARSET, "Liberation Sans"},
    {u"Times New Roman", ANSI_CHARSET, "Liberation Serif"},
    {u"Courier New", ANSI_CHARSET, "Liberation Mono"},
    {u"ＭＳ ゴシック", SHIFTJIS_CHARSET, "Noto Sans Mono CJK JP"},
    {u"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET, "Noto Sans CJK JP"},
    {u"MS Mincho", SHIFTJIS_CHARSET, "Noto Serif CJK JP"},
    {u"宋体", GB2312_CHARSET, "Noto Serif CJK SC"},
    {u"宋体", CHINESEBIG5_CHARSET, "Noto Serif CJK TC"},
    {u"SimHei", GB2312_CHARSET, "Noto Sans CJK SC"},
    {u"DotumChe", HANGUL_CHARSET, "Noto Sans Mono CJK KR"},
    {u"Dotum", HANGUL_CHARSET, "Noto Sans CJK KR"},
    {u"Batang", HANGUL_CHARSET, "Noto Serif CJK KR"},
};

TEST_F(TextTest, TheFaceTableReachesEveryPinnedFont) {
  for (const auto& f : kPinnedFaces) {
    FaceChoice c = ChooseFace(f.name, f.charSet);
    EXPECT_EQ(c.family, f.family);
    for (int weight : {FW_NORMAL, FW_BOLD})
      EXPECT_EQ(gdi::LoadedFamily(gdi::ResolveFont(MakeLogFont(f.name, 20, weight, f.charSet))), f.family) << f.family;
  }
  // Case does not matter for Latin names; the character set picks the CJK language.
  EXPECT_EQ(ChooseFace(u"arial", 0).family, "Liberation Sans");
  EXPECT_EQ(ChooseFace(u"Arial", SHIFTJIS_CHARSET).language, "ja");
  EXPECT_EQ(ChooseFace(u"Arial", HANGUL_CHARSET).language, "ko");
  EXPECT_EQ(ChooseFace(u"Arial", RUSSIAN_CHARSET).language, "ru");
  EXPECT_EQ(ChooseFace(u"ＭＳ ゴシック", DEFAULT_CHARSET).family, "Noto Sans Mono CJK JP");
  EXPECT_EQ(ChooseFace(u"Unknown Face", 0).family, "Unknown Face");  // fontconfig decides
}

TEST_F(TextTest, PositiveHeightIsTheCellHeightExactlyInEveryPinnedFace) {
  Canvas c(4, 4);
  for (const auto& f : kPinnedFaces)
    for (int weight : {FW_NORMAL, FW_BOLD})
      for (int height = 8; height <= 96; ++height) {
        CFont font;
        LOGFONTW lf = MakeLogFont(f.name, height, weight, f.charSet);
        font.CreateFontIndirect(&lf);
        CFont* old = c.dc.SelectObject(&font);
        TEXTMETRICW tm;
        ASSERT_TRUE(c.dc.GetTextMetrics(&tm));
        EXPECT_EQ(tm.tmHeight, height) << f.family << " " << height;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, height) << f.family << " " << height;
        EXPECT_EQ(c.dc.GetTextExtent(u"Ag").cy, height);
        c.dc.SelectObject(old);
      }
}

TEST_F(TextTest, NegativeHeightIsTheEmHeight) {
  Canvas c(4, 4);
  struct Case {
    int lfHeight, tmHeight, ascent, internalLeading;
  } cases[] = {
      {-12, 14, 11, 2},  // Arial's cell is 1.117 em: ascent 0.905, descent 0.212
      {-16, 17, 14, 1},
      {-100, 112, 91, 12},
  };
  for (const auto& k : cases) {
    c.UseFont(MakeLogFont(u"Arial", k.lfHeight));
    TEXTMETRICW tm;
    c.dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, k.tmHeight) << k.lfHeight;
    EXPECT_EQ(tm.tmAscent, k.ascent) << k.lfHeight;
    EXPECT_EQ(tm.tmInternalLeading, k.internalLeading) << k.lfHeight;
    c.dc.SelectStockObject(SYSTEM_FONT);
  }
}

TEST_F(TextTest, APrefixExtentIsTheSumOfItsAdvances) {
  Canvas c(4, 4);
  for (const auto& f : kPinnedFaces) {
    c.UseFont(MakeLogFont(f.name, 17, FW_NORMAL, f.charSet));
    // Kerning pairs and ligature candidates: with both off, each letter advances by its own
    // width, whatever its neighbours.
    std::u16string latin = u"AVAWAY To fi ffl";
    std::vector<int> partial(latin.size());
    c.dc.GetTextExtentExPoint(latin.data(), static_cast<int>(latin.size()), 0, nullptr, partial.data(), nullptr);
    int sum = 0;
    for (size_t i = 0; i < latin.size(); ++i) {
      sum += c.dc.GetTextExtentPoint32(latin.data() + i, 1).cx;
      EXPECT_EQ(partial[i], sum) << f.family << " at " << i;
    }
    // With CJK fallback and a surrogate pair: the partial extents of one layout are the
    // extents of the prefixes measured one by one.
    std::u16string text = u"AVAWAY 日本語の表示 한국어 \U0001F600 end.";
    partial.assign(text.size(), -1);
    int fit = -1;
    SIZE size;
    ASSERT_TRUE(
        c.dc.GetTextExtentExPoint(text.data(), static_cast<int>(text.size()), 1 << 30, &fit, partial.data(), &size));
    EXPECT_EQ(fit, static_cast<int>(text.size()));
    EXPECT_EQ(size.cx, partial.back());
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
        EXPECT_EQ(partial[i], partial[i - 1]);  // both halves of a pair end at the same place
        continue;
      }
      bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF;
      size_t last = pair ? i + 1 : i;
      EXPECT_EQ(c.dc.GetTextExtentPoint32(text.data(), static_cast<int>(last + 1)).cx, partial[last])
          << f.family << " at " << i;
      if (i > 0) {
        EXPECT_GE(partial[i], partial[i - 1]);
      }
    }
    c.dc.SelectStockObject(SYSTEM_FONT);
  }
}

TEST_F(TextTest, FitCountsWhatLiesWithinTheExtent) {
  Canvas c(4, 4);
  c.UseFont(MakeLogFont(u"Courier New", 20));
  std::u16string text = u"abcdefghij";
  std::vector<int> partial(10);
  c.dc.GetTextExtentExPoint(text.data(), 10, 0, nullptr, partial.data(), nullptr);
  int advance = partial[0];
  ASSERT_GT(advance, 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(partial[i], advance * (i + 1));  // fixed pitch
  struct Case {
    int max, fit;
  } cases[] = {{-5, 0}, {0, 0}, {advance - 1, 0}, {advance, 1}, {3 * advance - 1, 2}, {3 * advance, 3}, {1 << 30, 10}};
  for (const auto& k : cases) {
    int fit = -1;
    c.dc.GetTextExtentExPoint(text.data(), 10, k.max, &fit, nullptr, nullptr);
    EXPECT_EQ(fit, k.fit) << k.max;
  }
  int fit = -1;
  SIZE size{};
  EXPECT_TRUE(c.dc.GetTextExtentExPoint(text.data(), 0, 100, &fit, nullptr, &size));
  EXPECT_EQ(fit, 0);
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 20);
}

TEST_F(TextTest, VerticalAlignmentPlacesTheCellOnTheReferencePoint) {
  const int w = 120, h = 80, y = 40;
  for (uint32_t vertical : {TA_TOP, TA_BASELINE, TA_BOTTOM}) {
    Canvas c(w, h);
    c.UseFont(MakeLogFont(u"Arial", 30));
    TEXTMETRICW tm;
    c.dc.GetTextMetrics(&tm);
    c.dc.SetTextAlign(TA_LEFT | vertical);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.TextOut(10, y, u"Agj");
    RECT ink = InkBox(c, w, h);
    int cellTop = vertical == TA_TOP ? y : vertical == TA_BASELINE ? y - tm.tmAscent : y - tm.tmHeight;
    EXPECT_GE(ink.top, cellTop) << vertical;
    EXPECT_LE(ink.bottom, cellTop + tm.tmHeight) << vertical;
    if (vertical == TA_BOTTOM) {
      EXPECT_GE(ink.bottom, y - 2) << "the descender ends on the reference line";
    }
    // The opaque background fills exactly the cell.
    Canvas o(w, h);
    o.UseFont(MakeLogFont(u"Arial", 30));
    o.dc.SetTextAlign(TA_LEFT | vertical);
    o.dc.SetBkColor(RGB(0, 0, 255));
    o.dc.SetTextColor(RGB(255, 255, 255));
    o.dc.TextOut(10, y, u"Agj");
    SIZE extent = o.dc.GetTextExtent(u"Agj");
    EXPECT_EQ(InkBox(o, w, h), (RECT{10, cellTop, 10 + extent.cx, cellTop + tm.tmHeight})) << vertical;
  }
  // Horizontal alignment: the text ends at the point (right), or straddles it (centre).
  for (uint32_t horizontal : {TA_RIGHT, TA_CENTER}) {
    Canvas o(w, h);
    o.dc.SetBkColor(RGB(0, 0, 255));
    o.dc.SetTextAlign(horizontal | TA_TOP);
    o.dc.TextOut(60, 10, u"Wide");
    SIZE e = o.dc.GetTextExtent(u"Wide");
    RECT box = InkBox(o, w, h);
    EXPECT_EQ(box.left, horizontal == TA_RIGHT ? 60 - e.cx : 60 - e.cx / 2);
  }
}

TEST_F(TextTest, ExtTextOutFillsAndClipsToItsRectangle) {
  Canvas c(120, 40);
  c.UseFont(MakeLogFont(u"Arial", 24));
  c.dc.SetBkMode(TRANSPARENT);  // ETO_OPAQUE fills whatever the mode
  c.dc.SetBkColor(RGB(0, 0, 255));
  c.dc.SetTextColor(RGB(255, 255, 0));
  RECT box{5, 5, 40, 30};
  ASSERT_TRUE(c.dc.ExtTextOut(10, 8, ETO_OPAQUE | ETO_CLIPPED, &box, u"Clipped text", 12));
  EXPECT_EQ(InkBox(c, 120, 40), box);  // the fill, and no text beyond it
  bool text = false;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) text = text || c.At(x, y) != RGB(0, 0, 255);
  EXPECT_TRUE(text);
  // Without ETO_CLIPPED the text runs on past the rectangle.
  Canvas d(120, 40);
  d.UseFont(MakeLogFont(u"Arial", 24));
  d.dc.SetBkMode(TRANSPARENT);
  d.dc.ExtTextOut(10, 8, 0, &box, u"Clipped text", 12);
  EXPECT_GT(InkBox(d, 120, 40).right, 60);
}

TEST_F(TextTest, EscapementTurnsTheTextAboutTheReferencePoint) {
  const int size = 160, x = 80, y = 80;
  struct Case {
    int escapement;
    // Where the ink must lie relative to the reference point.
    bool above, below, left, right;
  } cases[] = {
      {0, false, true, false, true},     // along +x, cell below the point (TA_TOP)
      {900, true, false, false, true},   // reading upwards, the cell's top facing left: ink right
      {2700, false, true, true, false},  // reading downwards
      {1800, true, false, true, false},  // upside down
  };
  for (const auto& k : cases) {
    Canvas c(size, size);
    c.UseFont(MakeLogFont(u"Arial", 20, FW_NORMAL, ANSI_CHARSET, k.escapement));
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.TextOut(x, y, u"HHHHHH");
    RECT ink = InkBox(c, size, size);
    SIZE e = c.dc.GetTextExtent(u"HHHHHH");
    if (k.above) {
      EXPECT_LE(ink.bottom, y + 1) << k.escapement;
    }
    if (k.below) {
      EXPECT_GE(ink.top, y - 1) << k.escapement;
    }
    if (k.left) {
      EXPECT_LE(ink.right, x + 1) << k.escapement;
    }
    if (k.right) {
      EXPECT_GE(ink.left, x - 1) << k.escapement;
    }
    bool vertical = k.escapement == 900 || k.escapement == 2700;
    int along = vertical ? ink.bottom - ink.top : ink.right - ink.left;
    EXPECT_NEAR(along, e.cx, 4) << k.escapement;
  }
  // Any angle: 45 degrees runs up and to the right.
  Canvas c(size, size);
  c.UseFont(MakeLogFont(u"Arial", 20, FW_NORMAL, ANSI_CHARSET, 450));
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.TextOut(20, 140, u"HHHHHHHH");
  RECT ink = InkBox(c, size, size);
  EXPECT_LT(ink.top, 140 - 50);
  EXPECT_GT(ink.right, 20 + 50);
}

TEST_F(TextTest, UnderlineAndStrikeOutDrawLinesAcrossTheText) {
  for (bool strike : {false, true}) {
    Canvas c(200, 40);
    LOGFONTW lf = MakeLogFont(u"Arial", 24);
    (strike ? lf.lfStrikeOut : lf.lfUnderline) = 1;
    CFont font;
    font.CreateFontIndirect(&lf);
    c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.TextOut(10, 5, u"i i i i i i");
    SIZE e = c.dc.GetTextExtent(u"i i i i i i");
    // Some row is inked all along the text, through the gaps between the letters.
    bool line = false;
    for (int y = 0; y < 40 && !line; ++y) {
      int run = 0;
      for (int x = 10; x < 10 + e.cx; ++x) run += c.At(x, y) != RGB(255, 255, 255);
      line = run >= e.cx - 2;
    }
    EXPECT_TRUE(line) << strike;
  }
}

TEST_F(TextTest, EachThreadMeasuresWithItsOwnFontsAndTheSameResults) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont font;
  LOGFONTW lf = MakeLogFont(u"ＭＳ ゴシック", 16, FW_NORMAL, SHIFTJIS_CHARSET);
  font.CreateFontIndirect(&lf);
  dc.SelectObject(&font);
  SIZE here = dc.GetTextExtent(u"設定 Settings");
  std::vector<SIZE> there(4);
  std::vector<std::thread> threads;
  for (auto& s : there)
    threads.emplace_back([&s, &lf] {
      CDC other;
      other.CreateCompatibleDC(nullptr);
      CFont f;
      f.CreateFontIndirect(&lf);
      other.SelectObject(&f);
      for (int i = 0; i < 50; ++i) s = other.GetTextExtent(u"設定 Settings");
    });
  for (auto& t : threads) t.join();
  for (const auto& s : there) EXPECT_EQ(s, here);
}

TEST_F(TextTest, TabbedTextMovesToTheStops) {
  Canvas c(400, 30);
  c.UseFont(MakeLogFont(u"Courier New", 20));
  int advance = c.dc.GetTextExtent(u"a").cx;
  int stops[] = {50, 120, 200};
  SIZE s = c.dc.TabbedTextOut(10, 0, u"a\tbb\tc", 6, 3, stops, 10);
  EXPECT_EQ(s.cx, 120 + advance);  // "c" starts at the second stop
  EXPECT_EQ(s.cy, 20);
  int every[] = {64};
  EXPECT_EQ(c.dc.TabbedTextOut(0, 0, u"a\tb", 3, 1, every, 0).cx, 64 + advance);
  TEXTMETRICW tm;
  c.dc.GetTextMetrics(&tm);
  EXPECT_EQ(c.dc.TabbedTextOut(0, 0, u"\tb", 2, 0, nullptr, 0).cx, 8 * tm.tmAveCharWidth + advance);
}

TEST_F(TextTest, DrawTextWrapsCentresAndMeasures) {
  Canvas c(200, 100);
  c.UseFont(MakeLogFont(u"Courier New", 16));
  int advance = c.dc.GetTextExtent(u"a").cx;
  RECT r{0, 0, advance * 11, 100};
  EXPECT_EQ(c.dc.DrawText(u"alpha beta gamma delta", &r, DT_WORDBREAK | DT_CALCRECT), 32);  // two lines
  EXPECT_EQ(r.right, advance * 11);  // "alpha beta" and "gamma delta"
  // Without blanks a Latin word stays whole; Japanese breaks between its characters.
  RECT latin{0, 0, advance * 4, 100};
  EXPECT_EQ(c.dc.DrawText(u"alphabetagamma", &latin, DT_WORDBREAK | DT_CALCRECT), 16);
  c.UseFont(MakeLogFont(u"Noto Sans CJK JP", 16));
  const int ideograph = c.dc.GetTextExtent(u"\u8a18").cx;
  RECT japanese{0, 0, ideograph * 4, 100};
  RECT single{0, 0, 200, 100};
  const int lineHeight = c.dc.DrawText(u"\u8a18", &single, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(c.dc.DrawText(u"\u8a18\u9332\u8a08\u306e\u904b\u8ee2\u30ed\u30b0", &japanese, DT_WORDBREAK | DT_CALCRECT),
            2 * lineHeight);
  c.UseFont(MakeLogFont(u"Courier New", 16));
  RECT one{0, 0, 200, 100};
  EXPECT_EQ(c.dc.DrawText(u"&Save", &one, DT_SINGLELINE | DT_CALCRECT), 16);
  EXPECT_EQ(one.right, advance * 4);  // the prefix character is not shown
  RECT box{20, 20, 180, 80};
  c.dc.SetBkColor(RGB(0, 0, 255));
  c.dc.SetBkMode(OPAQUE);
  c.dc.DrawText(u"Mid", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT ink = InkBox(c, 200, 100);
  EXPECT_EQ(ink, (RECT{100 - (advance * 3) / 2, 42, 100 - (advance * 3) / 2 + advance * 3, 58}));
}

}  // namespace
}  // namespace ost
