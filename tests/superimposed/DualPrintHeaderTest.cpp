// The superimposed print header: its eleven lines from the facts, the milliseconds of the two
// ranges, the zone text, a value too wide cut before the right edge, and the program's comment
// boxes at its right.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/DC.h"
#include "screens/PrintHeader.h"
#include "superimposed/DualPrintHeader.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/FrameworkText.h"
#include "tests/support/CStringPrinter.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/RootMaster.h"
#include "tests/support/CStringPrinter.h"

namespace ost {
namespace {

constexpr int64_t kNoon = 1'700'049'600;  // 2023-11-15 12:00:00 UTC

bool Contains(const CString& text, const char16_t* part) { return std::u16string(text.c_str()).find(part) != std::u16string::npos; }

SDualHeaderFacts BothSources(double fraction) {
  SDualHeaderFacts f;
  for (int i = 0; i < 2; ++i) {
    f.src[i].present = true;
    f.src[i].title = i == 0 ? CString(u"first.nkt") : CString(u"second.nkt");
    f.src[i].group = i == 0 ? CString(u"Group 01") : CString(u"Group 03");
  }
  f.hasRange = true;
  f.start = {kNoon, fraction};
  f.end = {kNoon + 60, fraction};
  f.hasSecondRange = true;
  f.secondStart = f.start;
  f.secondEnd = f.end;
  f.comment = u"the comment";
  return f;
}

TEST(DualPrintHeader, LinesAndRangeTexts) {
  {
    // Source 0's range rounds its milliseconds, source 1's cuts them.
    const auto lines = DualHeaderLines(BothSources(0.4996));
    EXPECT_EQ(lines[0].label, CString(u"Waveform1"));
    EXPECT_FALSE(lines[0].colon);
    EXPECT_EQ(lines[1].label, CString(u"File Name"));
    EXPECT_EQ(lines[1].value, CString(u"first.nkt"));
    EXPECT_EQ(lines[2].label, CString(u"Print Group"));
    EXPECT_EQ(lines[2].value, CString(u"Group 01"));
    EXPECT_EQ(lines[3].label, CString(u"Print Range"));
    EXPECT_TRUE(Contains(lines[3].value, u"12:00:00.500 - ")) << ::testing::PrintToString(lines[3].value);
    EXPECT_TRUE(lines[4].label.IsEmpty());
    EXPECT_EQ(lines[5].label, CString(u"Waveform2"));
    EXPECT_EQ(lines[6].value, CString(u"second.nkt"));
    EXPECT_EQ(lines[7].value, CString(u"Group 03"));
    EXPECT_TRUE(Contains(lines[8].value, u"12:00:00.499 - ")) << ::testing::PrintToString(lines[8].value);
    EXPECT_TRUE(lines[9].label.IsEmpty());
    EXPECT_EQ(lines[10].label, CString(u"Comment"));
    EXPECT_EQ(lines[10].value, CString(u"the comment"));
  }
  {
    // A rounding to 1000 ms carries into the seconds; the cut one does not.
    const auto lines = DualHeaderLines(BothSources(0.9996));
    EXPECT_TRUE(Contains(lines[3].value, u"12:00:01.000 - ")) << ::testing::PrintToString(lines[3].value);
    EXPECT_TRUE(Contains(lines[8].value, u"12:00:00.999 - ")) << ::testing::PrintToString(lines[8].value);
  }
  {
    // Only source 1: the first block has labels without values, the second the range in
    // source 1's own zone, here the file's zone nine hours ahead of UTC.
    SDualHeaderFacts f = BothSources(0);
    f.src[0] = {};
    f.hasSecondRange = false;
    f.src[1].usesFileZone = true;
    f.src[1].zone.Bias = -540;
    const auto lines = DualHeaderLines(f);
    EXPECT_TRUE(lines[1].value.IsEmpty());
    EXPECT_TRUE(lines[2].value.IsEmpty());
    EXPECT_TRUE(lines[3].value.IsEmpty());
    EXPECT_TRUE(Contains(lines[8].value, u"21:00:00.000 - ")) << ::testing::PrintToString(lines[8].value);
    EXPECT_TRUE(Contains(lines[8].value, u"21:01:00.000 (UTC+09:00)")) << ::testing::PrintToString(lines[8].value);
  }
  {
    // No source: labels only.
    const auto lines = DualHeaderLines(SDualHeaderFacts{});
    for (int i : {1, 2, 3, 6, 7, 8}) EXPECT_TRUE(lines[i].value.IsEmpty()) << i;
  }
}

class FixedFacts : public IDualHeaderFactsSource {
 public:
  SDualHeaderFacts facts;
  SDualHeaderFacts GetHeaderFacts() const override { return facts; }
};

// A file name wider than the page is cut and three dots follow 10 pixels (print scale 1)
// before the right edge; a short one is drawn whole.
TEST(DualPrintHeader, AWideValueEndsWithDotsBeforeTheRightEdge) {
  ASSERT_TRUE(test::UsePinnedFonts());
  CGRootMaster master;
  master.CreateManagers();
  FixedFacts source;
  source.facts = BothSources(0);
  CGDualPrintHeader header(nullptr, 0, 3);
  header.SetFactsSource(&source);
  header.ScalePrintLayout(1);
  const int b = CGGetBaseFontSize();
  EXPECT_EQ(header.GetPrintHeight(), 11 * b);
  constexpr int kRight = 600;
  header.SetPrintPosSize(0, 0, kRight, header.GetPrintHeight());
  for (bool wide : {false, true}) {
    source.facts.src[0].title = wide ? CString(std::u16string(120, u'W').c_str()) : CString(u"short.nkt");
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateDIBSection(kRight + 20, 11 * b, 24);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(RECT{0, 0, kRight + 20, 11 * b}, RGB(255, 255, 255));
    header.PrintDraw(&dc, nullptr);
    int last = -1;
    for (int x = 0; x < kRight + 20; ++x)
      for (int y = b; y < 2 * b; ++y)  // line 1, the file name
        if (GetRValue(dc.GetPixel(x, y)) < 128) last = x;
    dc.SelectObject(old);
    if (wide) {
      EXPECT_EQ(last, kRight - 10 + 5 - 1);  // three dots of 1 pixel, 2 apart, at the cut edge
    } else {
      EXPECT_LT(last, kRight / 2);
    }
  }
}

// The ticked comment boxes print at the header's right as on the other page headers: the
// last square's frame ends at the right edge, a wide value is cut before the boxes instead of
// before the edge, and boxes taller than the eleven lines make the header taller.
TEST(DualPrintHeader, TheCommentBoxesPrintAtTheRightAndTheLinesEndBeforeThem) {
  ASSERT_TRUE(test::UsePinnedFonts());
  CGRootMaster master;
  master.CreateManagers();
  struct Reset {
    ~Reset() { SetPrintCommentBoxes({}); }
  } reset;
  SPrintCommentBoxes boxes;
  boxes.titles = {CString(u"Checked"), CString(u"Approved")};
  boxes.sizeMm = 30;
  SetPrintCommentBoxes(boxes);
  FixedFacts source;
  source.facts = BothSources(0);
  source.facts.src[0].title = CString(std::u16string(120, u'W').c_str());
  CGDualPrintHeader header(nullptr, 0, 3);
  header.SetFactsSource(&source);
  constexpr int kRight = 800;
  header.SetPrintPosSize(0, 0, kRight, 0);
  header.ScalePrintLayout(1);
  const int b = CGGetBaseFontSize();
  // 30 mm at 120 dots per inch: squares of 141 pixels under a title row and a quarter.
  const SPrintCommentBoxLayout layout = LayOutPrintCommentBoxes(boxes, kRight, 120, b);
  ASSERT_EQ(layout.count, 2);
  ASSERT_EQ(layout.side, 141);
  const int64_t height = header.GetPrintHeight();
  EXPECT_EQ(height, std::max<int64_t>(11 * b, b + b + b / 4 + 141));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateDIBSection(kRight, static_cast<int>(height) + 2, 24);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(RECT{0, 0, kRight, static_cast<int>(height) + 2}, RGB(255, 255, 255));
  header.PrintDraw(&dc, nullptr);
  const auto dark = [&](int x, int y) { return GetRValue(dc.GetPixel(x, y)) < 128; };
  const int square = layout.top + layout.titleHeight + layout.side / 2;  // a row through the squares
  EXPECT_TRUE(dark(kRight - 1, square)) << "the last square's right line lies at the edge";
  EXPECT_TRUE(dark(kRight - 1 - layout.side, square)) << "the line between the squares";
  EXPECT_FALSE(dark(kRight - 1 - layout.side / 2, square)) << "the square is empty";
  EXPECT_TRUE(dark(kRight - 2 * layout.side - 1, square)) << "the first square's left line";
  // Line 1 (the file name) ends 10 pixels and three dots before the boxes' gap.
  const int textRight = kRight - (layout.Width() + 1 + b / 2);
  int last = -1;
  for (int x = 0; x < kRight - 2 * layout.side - 2; ++x)
    for (int y = b; y < 2 * b; ++y)
      if (dark(x, y)) last = x;
  dc.SelectObject(old);
  EXPECT_EQ(last, textRight - 10 + 5 - 1);
}

}  // namespace
}  // namespace ost
