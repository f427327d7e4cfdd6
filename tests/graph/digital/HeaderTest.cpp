// The value columns' header: title lines (a break inside the unit shows the name over the unit,
// three lines when two do not hold the title, "Min" and "Max" under a min/max title), the
// text-fitting helpers and the alarm mark frames.
#include <gtest/gtest.h>

#include "graph/digital/NgSData.h"
#include "graph/digital/NgSDigital.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// Fonts come from the root master's cache.
struct Measure {
  Measure() {
    master.CreateManagers();
    dc.CreateCompatibleDC(nullptr);
    font = CGGetFont(12, 0, 0);
  }
  int Width(const CString& text) {
    CFont* old = dc.SelectObject(CGFont::GetFont(font));
    const int cx = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return cx;
  }
  CGRootMaster master;
  CDC dc;
  CGFont* font;
};

TEST(DigitalHeader, ABreakInsideTheUnitShowsTheNameOverTheUnit) {
  Measure m;
  // Wide enough for "Temperature[d" but not for one more character.
  const int width = m.Width(u"Temperature[d") + 1;
  ASSERT_GT(m.Width(u"Temperature[de"), width);
  const RECT area{0, 0, width, 38};
  const auto lines = NgSLayOutTitle(&m.dc, m.font, area, false, 25, u"Temperature", u"[degC]");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, CString(u"Temperature"));
  EXPECT_EQ(lines[1].text, CString(u"[degC]"));
  EXPECT_EQ(lines[0].r.bottom, 19);
  EXPECT_EQ(lines[1].r.top, 19);

  // Too long for two lines: three, each as much as fits.
  const int narrow = m.Width(u"Temp") + 1;
  const auto three = NgSLayOutTitle(&m.dc, m.font, RECT{0, 0, narrow, 39}, false, 25, u"Temperature", u"[degC]");
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].text + three[1].text + three[2].text, CString(u"Temperature[degC]"));
  EXPECT_EQ(three[2].r.top, 26);
}

TEST(DigitalHeader, MinMaxTitlesLeaveTheLabelsBelow) {
  Measure m;
  const auto lines = NgSLayOutTitle(&m.dc, m.font, RECT{0, 0, 175, 38}, true, 25, u"CH1", u"[V]");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, CString(u"CH1 [V]"));
  EXPECT_EQ(lines[1].text, CString(u"Min"));
  // "Min" between 25 and the split at the minimum cell's right edge (100), "Max" after it.
  EXPECT_EQ(lines[1].r.left, 25);
  EXPECT_EQ(lines[1].r.right, 100);
  EXPECT_EQ(lines[2].text, CString(u"Max"));
  EXPECT_EQ(lines[2].r.left, 100);
  EXPECT_EQ(lines[2].r.right, 175);
  EXPECT_EQ(lines[1].r.top, 19);
}

TEST(DigitalHeader, FittingHelpers) {
  Measure m;
  EXPECT_EQ(CGNgSColumn::CountFittingChars(&m.dc, m.font, 100, CString()), 0);
  EXPECT_EQ(CGNgSColumn::CountFittingChars(&m.dc, m.font, 1000, u"short"), 5);
  // Not even one character fits: the whole length.
  EXPECT_EQ(CGNgSColumn::CountFittingChars(&m.dc, m.font, 0, u"abc"), 3);
  const CString text = u"aaaaaaaaaaaaaaaaaaaaaaaaa";  // 25 characters: 10, 10 and 5 a line
  const int w = m.Width(u"aaaaaaaaaa");
  EXPECT_FALSE(CGNgSColumn::FitsInLines(&m.dc, RECT{0, 0, w, 40}, m.font, text, 2));
  EXPECT_TRUE(CGNgSColumn::FitsInLines(&m.dc, RECT{0, 0, w, 40}, m.font, text, 3));
  // Another line count takes nothing from the front.
  EXPECT_FALSE(CGNgSColumn::FitsInLines(&m.dc, RECT{0, 0, w, 40}, m.font, text, 4));
}

TEST(DigitalHeader, AlarmFramesCoverZeroToFifteen) {
  bool seen[16] = {};
  for (int bits = 0; bits < 16; ++bits) {
    const int frame = NgSAlarmFrame(bits & 1, bits & 2, bits & 4, bits & 8);
    ASSERT_GE(frame, 0);
    ASSERT_LT(frame, 16);
    seen[frame] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
  EXPECT_EQ(NgSAlarmFrame(true, false, true, true), 0);
  EXPECT_EQ(NgSAlarmFrame(false, true, false, false), 8 + 4 + 2 + 1);
}

}  // namespace
}  // namespace ost
