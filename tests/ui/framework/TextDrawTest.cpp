// Text of the drawing library, measured and drawn with the pinned fonts.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::Canvas;

class TextDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    master_.CreateManagers();
    font_ = CGGetFont(16, 0, 0);
    ASSERT_NE(font_, nullptr);
  }
  int Width(const CString& text) {
    Canvas c(1, 1);
    c.dc.SelectObject(CGFont::GetFont(font_));
    return c.dc.GetTextExtent(text).cx;
  }
  // The pixels of the text drawn plainly, left-aligned in the rectangle.
  std::vector<uint32_t> Plain(const RECT& r, int margin, const CString& text) {
    Canvas c(r.right + 10, r.bottom + 10);
    CGDrawTextInRect(&c.dc, r, margin, CG_ALIGN_LEFT, RGB(0, 0, 0), font_, text, 0);
    return c.Raw();
  }
  CGRootMaster master_;
  CGFont* font_ = nullptr;
};

TEST_F(TextDraw, FittingATextToAWidth) {
  CString text(u"Wide text");
  SIZE size{-1, -1};
  CGFitTextToWidth(&size, font_, Width(u"W") - 1, &text);
  EXPECT_TRUE(text.IsEmpty());
  Canvas c(1, 1);
  c.dc.SelectObject(CGFont::GetFont(font_));
  EXPECT_EQ(size.cx, c.dc.GetTextExtent(CString()).cx);
  EXPECT_EQ(size.cy, c.dc.GetTextExtent(CString()).cy);

  text = u"Wide text";
  CGFitTextToWidth(&size, font_, Width(u"Wide"), &text);
  EXPECT_EQ(text, CString(u"Wide"));
  EXPECT_EQ(size.cx, Width(u"Wide"));
  text = u"Wide text";
  CGFitTextToWidth(font_, 10000, &text);
  EXPECT_EQ(text, CString(u"Wide text"));
  text = u"a\U0001F600b";  // never half a surrogate pair
  CGFitTextToWidth(font_, Width(u"a") + 1, &text);
  EXPECT_EQ(text, CString(u"a"));

  const CString line(u"A line of text to fit");
  CGFont* fitted = CGFitFontToWidth(RECT{0, 0, Width(line) / 2, 20}, font_, line);
  ASSERT_NE(fitted, nullptr);
  EXPECT_LT(CGFont::GetHeight(fitted), 16);
  EXPECT_GE(CGFont::GetHeight(fitted), 4);
  EXPECT_EQ(CGFitFontToWidth(RECT{0, 0, 1, 20}, font_, line)->GetHeight(), 4);  // never below 4
  EXPECT_EQ(CGFitFontToWidth(RECT{0, 0, 1000, 20}, font_, line), font_);
}

TEST_F(TextDraw, ShorteningPathsKeepsTheLeadingFolders) {
  const CString path(u"/home/user/data/2024/run 01.tsd");
  CString result;
  CGShortenPathToFit(font_, 10000, path, &result);
  EXPECT_EQ(result, path);
  CGShortenPathToFit(font_, Width(u"/home/user/.../run 01.tsd") + 1, path, &result);
  EXPECT_EQ(result, CString(u"/home/user/.../run 01.tsd"));
  CGShortenPathToFit(font_, 1, path, &result);
  EXPECT_EQ(result, CString(u"/.../run 01.tsd"));  // the last candidate when none fits
  CGShortenPathToFit(font_, 1, u"/run 01.tsd", &result);
  EXPECT_EQ(result, CString(u"/run 01.tsd"));  // a file in the root folder: no "..."
  CGShortenPathToFit(font_, 1, u"run 01.tsd", &result);
  EXPECT_EQ(result, CString(u"run 01.tsd"));
  CGShortenPathToFit(font_, Width(u"C:\\data\\...\\run.tsd") + 1, u"C:\\data\\x\\y\\run.tsd", &result);
  EXPECT_EQ(result, CString(u"C:\\data\\...\\run.tsd"));
}

// A progress window's message line: the path shortened in the window's own context and font;
// without a context, a font or a width it stays whole.
TEST_F(TextDraw, ShorteningInAGivenContextAndFont) {
  const CString path(u"/home/user/data/2024/run 01.tsd");
  Canvas c(100, 30);
  CFont* font = CGFont::GetFont(font_);
  CString result;
  CGShortenPathToFit(&c.dc, font, Width(u"/home/user/.../run 01.tsd") + 1, path, &result);
  EXPECT_EQ(result, CString(u"/home/user/.../run 01.tsd"));
  CGShortenPathToFit(&c.dc, font, 10000, path, &result);
  EXPECT_EQ(result, path);
  for (int width : {0, -5}) {
    CGShortenPathToFit(&c.dc, font, width, path, &result);
    EXPECT_EQ(result, path);
  }
  CGShortenPathToFit(nullptr, font, 50, path, &result);
  EXPECT_EQ(result, path);
  CGShortenPathToFit(&c.dc, nullptr, 50, path, &result);
  EXPECT_EQ(result, path);
}

TEST_F(TextDraw, PathsFittedKeepTheTrailingFoldersAndEnd) {
  struct Case {
    const char16_t* path;
    const char16_t* shown;
    const char16_t* widthOf;  // the text whose width the rectangle allows
  } cases[] = {
      {u"/home/user/data/2024/run 01.tsd", u"/.../2024/run 01.tsd", u"/.../2024/run 01.tsd"},
      {u"/home/user/data/2024/run 01.tsd", u"/.../run 01.tsd", u"/.../2024/run 01.ts"},  // down to no folder
      {u"/home/user/data/2024/run 01.tsd", u"/home/user/data/2024/run 01.tsd", u"/home/user/data/2024/run 01.tsd"},
      {u"run 01.tsd", u"run 01.tsd", u"r"},  // a bare name
      {u"/run 01.tsd", u"/run 01.tsd", u"r"},
  };
  for (const Case& k : cases) {
    const int margin = 2;
    const RECT r{0, 0, Width(k.widthOf) + 2 * margin, 24};
    Canvas c(r.right + 10, r.bottom + 10);
    CGDrawPathFitted(&c.dc, r, margin, RGB(0, 0, 0), font_, k.path);
    EXPECT_EQ(c.Raw(), Plain(r, margin, k.shown)) << Utf16ToUtf8(std::u16string_view(k.path)) << " in " << r.right;
  }
}

TEST_F(TextDraw, NumbersAndEllipsisDots) {
  CGSetDecimalSeparatorStyle(1);
  Canvas number(60, 20), expected(60, 20);
  number.dc.SelectObject(CGFont::GetFont(font_));
  expected.dc.SelectObject(CGFont::GetFont(font_));
  CGTextOutNumber(&number.dc, 2, 2, u"%.2lf", 1.5);
  expected.dc.TextOut(2, 2, CString(u"1,50"));
  EXPECT_EQ(number.Raw(), expected.Raw());
  CGSetDecimalSeparatorStyle(0);

  Canvas dots(20, 5);
  CGDrawEllipsisDots(&dots.dc, POINT{1, 1}, RGB(255, 0, 0), 2);
  EXPECT_EQ(dots.Map(RGB(255, 0, 0), RECT{0, 1, 12, 2})[0], ".##..##..##.");
  CGDrawSmallEllipsis(&dots.dc, POINT{0, 4}, RGB(0, 0, 255));
  EXPECT_EQ(dots.Map(RGB(0, 0, 255), RECT{0, 4, 7, 5})[0], "#.#.#..");

  // The dots follow the text, one base-size step behind it, three quarters down.
  const RECT r{0, 0, 200, 30};
  Canvas c(200, 30);
  CGDrawTextWithEllipsis(&c.dc, r, RGB(255, 0, 0), font_, u"Short");
  const int cx = Width(u"Short");
  Canvas measure(1, 1);
  measure.dc.SelectObject(CGFont::GetFont(font_));
  const int cy = measure.dc.GetTextExtent(CString(u"Short")).cy;
  const int s = std::max(1, cy / CGGetBaseFontSize());
  EXPECT_EQ(c.At(cx + s, (30 - cy) / 2 + (3 * cy) / 4), RGB(255, 0, 0));
  EXPECT_EQ(c.At(cx + s + s, (30 - cy) / 2 + (3 * cy) / 4), RGB(255, 255, 255));
}

}  // namespace
}  // namespace ost
