// The multi-line labels: the kind a text gets, measured heights as line counts, line taking at
// a cut (words, blanks, line feeds, surrogate pairs) and the tab-stop columns by pixel probes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "reports/widgets/MultilineLabel.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {
namespace {

using MultilineLabels = test::SkinWithMasterTest;

LOGFONTW Font14() { return CGMakeFontRecord(u"Arial", 14, 0, 0); }

int TextHeight() {
  test::Canvas canvas(4, 4);
  canvas.UseFont(Font14());
  TEXTMETRICW tm;
  canvas.dc.GetTextMetrics(&tm);
  return tm.tmHeight;
}

TEST_F(MultilineLabels, ATabMakesATabbedLabel) {
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 700, 400);
  struct Case {
    SOpeLabelText text;
    bool tabbed;
    const char16_t* stored;
  };
  for (const Case& c : {Case{u"Name\tValue", true, u"Name\tValue"}, Case{u"Name Value", false, u"Name Value"},
                        Case{u"", false, u""}, Case{static_cast<const char16_t*>(nullptr), false, u""}}) {
    CGOpeMultilineLabel* label = CreateOpeTabbedMultilineLabel(&parent, 5, CG_STATE_ACTIVE, 0, 0, 650, 100, 0, 0, 0,
                                                               0x2C0C0C0, 0x2C0C0C0, 1, 0x2000000, 14, 0, 20, c.text);
    EXPECT_EQ(CGCast<CGOpeTabbedMultilineLabel>(label) != nullptr, c.tabbed) << Utf16ToUtf8(c.stored);
    EXPECT_EQ(CGCast<CGOpeNormalMultilineLabel>(label) != nullptr, !c.tabbed) << Utf16ToUtf8(c.stored);
    EXPECT_EQ(label->GetParent(), &parent);
    CString text;
    label->GetText(&text);
    EXPECT_EQ(text, CString(c.stored));
  }
  auto* tabbed = CGCast<CGOpeTabbedMultilineLabel>(parent.GetFirstChild());
  ASSERT_NE(tabbed, nullptr);
  ASSERT_EQ(tabbed->GetTabStopCount(), 3);
  EXPECT_EQ(std::vector<int>(tabbed->GetTabStops(), tabbed->GetTabStops() + 3), (std::vector<int>{180, 280, 300}));
}

TEST_F(MultilineLabels, MeasuredHeights) {
  const int tm = TextHeight();
  struct Case {
    const char16_t* text;
    int width, lineHeight, height;
  };
  for (const Case& c : {
           // Three short tabbed lines in the Normal and the Large font-size modes.
           Case{u"Date\t2026/12/27\nUser\tadmin\nEvent\tlogin", 650, 20, 60},
           Case{u"Date\t2026/12/27\nUser\tadmin\nEvent\tlogin", 1300, 40, 120},
           // Two line feeds in a row give an empty line that counts; a trailing one adds none.
           Case{u"a\tb\n\nc", 650, 20, 60},
           Case{u"a\tb\n", 650, 20, 20},
           // An empty text: the line height (a normal label that drew nothing).
           Case{u"", 650, 20, 20},
           Case{u"", 1300, 40, 40},
           // A normal label measures by the font's lines.
           Case{u"one line", 650, 20, tm},
           Case{u"one\ntwo\nthree", 650, 20, 3 * tm},
       }) {
    EXPECT_EQ(CGOpeMultilineLabel::MeasureText(nullptr, c.text, c.width, Font14(), 0, 1, c.lineHeight), c.height)
        << Utf16ToUtf8(c.text) << " at " << c.width;
  }
  // Words wrap: a long text without a TAB needs more lines in a narrow label than in a wide one.
  std::u16string words;
  for (int i = 0; i < 40; ++i) words += u"word ";
  const int narrow = CGOpeMultilineLabel::MeasureText(nullptr, CString(words), 100, Font14(), 0, 1, 20);
  const int wide = CGOpeMultilineLabel::MeasureText(nullptr, CString(words), 650, Font14(), 0, 1, 20);
  EXPECT_GT(narrow, wide);
  EXPECT_EQ(narrow % tm, 0);
  // A tabbed word wider than the label is cut every line: at width 0 one character a line.
  EXPECT_EQ(CGOpeMultilineLabel::MeasureText(nullptr, u"abcdef\tg", 0, Font14(), 0, 1, 20), 8 * 20);
}

class TakeLines : public ::testing::Test {
 protected:
  TakeLines() { canvas.UseFont(Font14()); }
  int Extent(const char16_t* text) { return canvas.dc.GetTextExtent(CString(text)).cx; }
  std::vector<std::u16string> Lines(const std::u16string& text, int width) {
    std::vector<std::u16string> lines;
    CString remaining(text);
    while (!remaining.IsEmpty() && lines.size() < 1000) {
      lines.push_back(CGOpeTabbedMultilineLabel::TakeLine(&canvas.dc, width, &remaining).str());
    }
    EXPECT_TRUE(remaining.IsEmpty()) << "taking lines did not end";
    return lines;
  }
  test::Canvas canvas{4, 4};
};

TEST_F(TakeLines, BreaksAtTheCut) {
  using L = std::vector<std::u16string>;
  // Inside a word the line goes back after its last blank (the blank stays in the line).
  EXPECT_EQ(Lines(u"aaa bbbb ccc", Extent(u"aaa bb")), (L{u"aaa ", u"bbbb ", u"ccc"}));
  // A letter and then a blank right after the cut: the line stays as cut, the next begins with
  // that letter.
  EXPECT_EQ(Lines(u"aaa bbb ccc", Extent(u"aaa bb")).front(), u"aaa bb");
  EXPECT_EQ(Lines(u"aaa bbb ccc", Extent(u"aaa bb"))[1].front(), u'b');
  // Blanks at the break do not start the next line.
  EXPECT_EQ(Lines(u"aaa     bbb", Extent(u"aaa ")), (L{u"aaa ", u"bbb"}));
  // Each line feed ends a line; two in a row give an empty one; blanks after a feed go.
  EXPECT_EQ(Lines(u"ab\n\n  cd\ne", 1000), (L{u"ab", u"", u"cd", u"e"}));
  // A word wider than the label is cut at the width, at least one character a line.
  const L cut = Lines(u"abcdefghijklmnop", Extent(u"abcd"));
  ASSERT_GE(cut.size(), 3u);
  std::u16string joined;
  for (const auto& line : cut) {
    EXPECT_FALSE(line.empty());
    EXPECT_TRUE(line.size() == 1 || Extent(line.c_str()) <= Extent(u"abcd")) << Utf16ToUtf8(line);
    joined += line;
  }
  EXPECT_EQ(joined, u"abcdefghijklmnop");
  EXPECT_EQ(Lines(u"abc", 0), (L{u"a", u"b", u"c"}));
}

TEST_F(TakeLines, ASurrogatePairNeverSplits) {
  const std::u16string text = u"a\U0001F600b\U0001F600\U0001F600 c\U0001F600";
  const int whole = Extent(text.c_str());
  for (int width = 0; width <= whole + 1; ++width) {
    for (const std::u16string& line : Lines(text, width)) {
      ASSERT_FALSE(line.empty());
      EXPECT_FALSE(line.back() >= 0xD800 && line.back() <= 0xDBFF) << "width " << width;
      EXPECT_FALSE(line.front() >= 0xDC00 && line.front() <= 0xDFFF) << "width " << width;
    }
  }
  EXPECT_EQ(Lines(u"\U0001F600\U0001F600", 0), (std::vector<std::u16string>{u"\U0001F600", u"\U0001F600"}));
}

// Ink columns of a drawn label: the first x of each run of columns holding a non-white pixel.
std::vector<int> InkRuns(const test::Canvas& canvas, int top, int bottom, int width) {
  std::vector<int> starts;
  bool inside = false;
  for (int x = 0; x < width; ++x) {
    bool ink = false;
    for (int y = top; y < bottom && !ink; ++y) ink = canvas.At(x, y) != RGB(255, 255, 255);
    if (ink && !inside) starts.push_back(x);
    inside = ink;
  }
  return starts;
}

TEST_F(MultilineLabels, TabStopsLineUpTheColumnsInTheStyleColour) {
  CGOpeMultilineLabel::ApplyTextColor(RGB(255, 0, 0));
  test::Canvas canvas(400, 60);
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 400, 60);
  CGOpeMultilineLabel* label =
      CreateOpeTabbedMultilineLabel(&parent, 1, CG_STATE_ACTIVE, 0, 0, 400, 60, 0, 0, 0, 0x2C0C0C0, 0x2C0C0C0, 1,
                                    0x2000000, 14, 0, 20, u"I\tI\tI\tI\nI\tI");
  label->Draw(&canvas.dc);
  CGOpeMultilineLabel::ApplyTextColor(0x2000000);
  // First line: columns at 0 and the stops 180, 280, 300 (a letter I has a small side bearing).
  const std::vector<int> first = InkRuns(canvas, 0, 20, 400);
  ASSERT_EQ(first.size(), 4u);
  const int stops[] = {0, 180, 280, 300};
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(first[i], stops[i]);
    EXPECT_LE(first[i], stops[i] + 3);
  }
  // Second line one line height below, the same columns.
  EXPECT_EQ(InkRuns(canvas, 20, 40, 400), (std::vector<int>{first[0], first[1]}));
  EXPECT_TRUE(InkRuns(canvas, 40, 60, 400).empty());
  // The ink is the style's colour, not the label's own black.
  bool red = false;
  for (int y = 0; y < 20 && !red; ++y) {
    for (int x = 0; x < 400 && !red; ++x) {
      const COLORREF c = canvas.At(x, y);
      red = GetRValue(c) > 200 && GetGValue(c) < 100 && GetBValue(c) < 100;
    }
  }
  EXPECT_TRUE(red);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(MultilineLabels, JapaneseTextWrapsWithTheCjkFont) {
  const LOGFONTW cjk = CGMakeFontRecord(u"Noto Sans CJK JP", 16, 0, 0);
  const std::u16string line = u"記録計の運転ログを表示します。設定の変更と警報の発生を時刻順に示します。";
  test::Canvas canvas(4, 4);
  canvas.UseFont(cjk);
  const int whole = canvas.dc.GetTextExtent(CString(line)).cx;
  ASSERT_GT(whole, 300);
  // Tabbed: cut between ideographs at the width, every line within it, nothing lost.
  std::u16string joined;
  int lines = 0;
  CString remaining(u"項目\t" + line);
  while (!remaining.IsEmpty() && lines < 100) {
    const CString taken = CGOpeTabbedMultilineLabel::TakeLine(&canvas.dc, 200, &remaining);
    EXPECT_LE(canvas.dc.GetTextExtent(taken).cx, 200);
    joined += taken.str();
    ++lines;
  }
  EXPECT_EQ(joined, u"項目\t" + line);
  EXPECT_GE(lines, whole / 200 + 1);
  EXPECT_EQ(CGOpeMultilineLabel::MeasureText(nullptr, CString(u"項目\t" + line), 200, cjk, 0, 1, 20), lines * 20);
  // Normal: more than one line of the font at a width under the text's.
  TEXTMETRICW tm;
  canvas.dc.GetTextMetrics(&tm);
  EXPECT_GT(CGOpeMultilineLabel::MeasureText(nullptr, CString(line), 200, cjk, 0, 1, 20), tm.tmHeight);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

TEST_F(MultilineLabels, NormalLabelDrawsWrappedInTheStyleColourWithinFrameAndMargin) {
  CGOpeMultilineLabel::ApplyTextColor(RGB(0, 0, 255));
  test::Canvas canvas(200, 120);
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 200, 120);
  auto* label =
      CreateOpeTabbedMultilineLabel(&parent, 1, CG_STATE_ACTIVE, 10, 10, 120, 100, 1, 4, 1, RGB(0, 0, 0),
                                    RGB(255, 255, 0), 1, RGB(0, 0, 0), 14, 0, 20, u"alpha beta gamma delta epsilon");
  auto* normal = CGCast<CGOpeNormalMultilineLabel>(label);
  ASSERT_NE(normal, nullptr);
  label->SetLogFont(Font14());
  EXPECT_EQ(normal->GetDrawnHeight(), 20);  // the line height until text is drawn
  label->Draw(&canvas.dc);
  CGOpeMultilineLabel::ApplyTextColor(0x2000000);
  const int tm = TextHeight();
  EXPECT_EQ(normal->GetDrawnHeight() % tm, 0);
  EXPECT_GE(normal->GetDrawnHeight(), 2 * tm);
  // Frame, fill, and text ink only inside the margin, in blue.
  EXPECT_EQ(canvas.At(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(12, 12), RGB(255, 255, 0));
  EXPECT_EQ(canvas.At(9, 50), RGB(255, 255, 255));
  bool blue = false;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 200; ++x) {
      const COLORREF c = canvas.At(x, y);
      if (c == RGB(0, 0, 0) || c == RGB(255, 255, 0) || c == RGB(255, 255, 255)) continue;
      ASSERT_TRUE(x >= 14 && x < 126 && y >= 14 && y < 106) << x << "," << y;
      blue = blue || (GetBValue(c) > 200 && GetRValue(c) < 100 && GetGValue(c) < 100);
    }
  }
  EXPECT_TRUE(blue);
  // Measuring keeps the label's own height.
  EXPECT_EQ(normal->Measure(&canvas.dc, CString(u"one")), tm);
  EXPECT_EQ(label->GetHeight(), 100);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Ink extent of the rows top..bottom: the first and the last column holding a non-white pixel,
// {-1, -1} for none.
std::pair<int, int> InkSpan(const test::Canvas& canvas, int top, int bottom, int width) {
  std::pair<int, int> span{-1, -1};
  for (int x = 0; x < width; ++x) {
    bool ink = false;
    for (int y = top; y < bottom && !ink; ++y) ink = canvas.At(x, y) != RGB(255, 255, 255);
    if (!ink) continue;
    if (span.first < 0) span.first = x;
    span.second = x;
  }
  return span;
}

// Right and centred labels of both kinds keep every line at the right edge or the middle of the
// rectangle inside the margin, whatever its length: wrapped words, line feeds and tabbed lines.
TEST_F(MultilineLabels, RightAndCentredLinesKeepTheirEdgeOrMiddle) {
  constexpr int kWidth = 240, kMargin = 5, kLine = 20;
  const int tm = TextHeight();
  struct Case {
    const char16_t* text;
    int alignment;
    int lines;
  };
  for (const Case& c : {
           Case{u"alpha beta gamma delta epsilon zeta eta theta", 2, 0},
           Case{u"alpha beta gamma delta epsilon zeta eta theta", 3, 0},
           Case{u"one\nthree words here\nx", 2, 3},
           Case{u"one\nthree words here\nx", 3, 3},
           Case{u"No.\t12\nA much longer line", 2, 2},
           Case{u"No.\t12\nA much longer line", 3, 2},
       }) {
    test::Canvas canvas(kWidth + 2 * kMargin, 200);
    CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, kWidth + 2 * kMargin, 200);
    CGOpeMultilineLabel* label =
        CreateOpeTabbedMultilineLabel(&parent, 1, CG_STATE_ACTIVE, 0, 0, kWidth + 2 * kMargin, 200, 0, kMargin, 0,
                                      0x2C0C0C0, 0x2C0C0C0, c.alignment, 0x2000000, 14, 0, kLine, c.text);
    label->SetLogFont(Font14());
    label->Draw(&canvas.dc);
    const bool tabbed = CGCast<CGOpeTabbedMultilineLabel>(label) != nullptr;
    // Normal lines stack by the font's height from the top inside the margin; tabbed ones by the
    // line height, each centred in its band.
    const int pitch = tabbed ? kLine : tm;
    const int first = tabbed ? 0 : kMargin;
    std::vector<std::pair<int, int>> spans;
    for (int top = first; top + pitch <= 200; top += pitch) {
      const auto span = InkSpan(canvas, top, top + pitch, kWidth + 2 * kMargin);
      if (span.first < 0) break;
      spans.push_back(span);
    }
    const std::string what = Utf16ToUtf8(c.text) + " alignment " + std::to_string(c.alignment);
    if (c.lines > 0) {
      EXPECT_EQ(static_cast<int>(spans.size()), c.lines) << what;
    } else {
      EXPECT_GE(spans.size(), 2u) << what;
    }
    std::set<int> widths;
    for (const auto& [left, right] : spans) {
      EXPECT_GE(left, kMargin) << what;
      EXPECT_LT(right, kMargin + kWidth) << what;
      widths.insert(right - left);
      if (c.alignment == 2) {
        // A letter's right side bearing is a pixel or two.
        EXPECT_GE(right, kMargin + kWidth - 4) << what;
      } else {
        EXPECT_NEAR((left + right) / 2.0, kMargin + kWidth / 2.0, 3.0) << what;
      }
    }
    EXPECT_GT(widths.size(), 1u) << what << ": lines of different lengths";
  }
}

}  // namespace
}  // namespace ost
