// The trend value axis on a memory context: the grid rows of the dense and major steps (and
// nothing where lines would be denser than the pixels), the scale strip of equal ends, the
// title cut between name and unit, and printing into the print rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "graph/engine/NgYAxis.h"
#include "platform/gdi/DC.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/Contrast.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

constexpr COLORREF kFine = RGB(0, 0, 255);
constexpr COLORREF kMajor = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct GridSkins {
  GridSkins() {
    SNgYAxisFrameSkin skin;
    skin.fineGrid = kFine;
    skin.majorGrid = kMajor;
    CGNgYAxis::SetFrameSkins(skin, skin);
  }
  ~GridSkins() { CGNgYAxis::ResetClassSettings(); }
};

// The colour of every row of a column of the context, from `top` to `bottom`.
std::vector<COLORREF> Column(CDC* dc, int x, int top, int bottom) {
  std::vector<COLORREF> rows;
  for (int y = top; y <= bottom; ++y) rows.push_back(dc->GetPixel(x, y) & 0xFFFFFF);
  return rows;
}

TEST(NgYAxisDraw, GridRowsOfTheDenseAndMajorSteps) {
  const GridSkins skins;
  struct Row {
    const char* name;
    double lower, upper;
    int density;
    int height;
    int customOn;
    double custom;
    int fineRows, majorRows;
  } rows[] = {
      {"0..100, density 2: fine every 10, major every 20", 0, 100, 2, 101, 0, 1, 5, 6},
      {"reversed: the same rows", 100, 0, 2, 101, 0, 1, 5, 6},
      {"density 0: the major step only", 0, 100, 0, 101, 0, 1, 0, 6},
      {"custom 25 above the major step", 0, 100, 2, 101, 1, 25, 0, 5},
      {"equal ends: nothing", 5, 5, 2, 101, 0, 1, 0, 0},
      {"denser than the pixels: no fine lines", 0, 100, 4, 10, 0, 1, 0, 6},
  };
  for (const Row& r : rows) {
    test::RecordingDC dc(120, 120);
    CGNgYAxis axis(nullptr, 1, 3, 0, 0, 40, r.height, 0);
    axis.SetCustomStep(r.customOn, r.custom);
    axis.SetGridDensity(r.density);
    axis.SetRange(r.lower, r.upper);
    axis.DrawOwnGrid(dc.dc(), 50, 90);
    int fine = 0, major = 0;
    for (COLORREF c : Column(dc.dc(), 60, 0, r.height - 1)) {
      fine += c == kFine;
      major += c == kMajor;
    }
    EXPECT_EQ(fine, r.fineRows) << r.name;
    EXPECT_EQ(major, r.majorRows) << r.name;
  }
}

TEST(NgYAxisDraw, CustomStepsDenserThanThePixelsFillTheBand) {
  const GridSkins skins;
  test::RecordingDC dc(120, 120);
  CGNgYAxis axis(nullptr, 1, 3, 0, 0, 40, 101, 0);
  axis.SetCustomStep(1, 0.05);
  axis.SetRange(0.0, 100.0);
  axis.DrawOwnGrid(dc.dc(), 50, 90);
  EXPECT_EQ(dc.dc()->GetPixel(60, 55) & 0xFFFFFF, kFine);   // filled
  EXPECT_EQ(dc.dc()->GetPixel(50, 55) & 0xFFFFFF, kMajor);  // framed
  EXPECT_EQ(dc.dc()->GetPixel(60, 20) & 0xFFFFFF, kMajor);  // the major lines over it
}

TEST(NgYAxisDraw, LogarithmicGridAndOneColourLines) {
  const GridSkins skins;
  test::RecordingDC dc(120, 120);
  CGNgYAxis axis(nullptr, 1, 3, 0, 0, 40, 101, 0);
  axis.SetScaleKind(kNgScaleLog);
  axis.SetRange(1.0, 100.0);  // two decades on 100 rows
  axis.DrawGrid(dc.dc(), 50, 90, RGB(0, 160, 0));
  const std::vector<COLORREF> column = Column(dc.dc(), 60, 0, 100);
  EXPECT_EQ(column[0], RGB(0, 160, 0));    // 100
  EXPECT_EQ(column[50], RGB(0, 160, 0));   // 10
  EXPECT_EQ(column[100], RGB(0, 160, 0));  // 1
  EXPECT_EQ(column[5], RGB(0, 160, 0));    // 80: log10(8) -> row 4.5
  EXPECT_EQ(column[25], kWhite);

  // A lower value of 0 counts as the smallest float: no logarithm of 0. Its 42 decades on 100
  // rows leave no room for the lines between the powers of ten: only those are drawn.
  CGNgYAxis zero(nullptr, 1, 3, 0, 0, 40, 101, 0);
  zero.SetScaleKind(kNgScaleLog);
  zero.SetRange(0.0, 1000.0);
  EXPECT_NEAR(zero.GetLowerDecade(), -37.929779, 1e-6);
  test::RecordingDC other(120, 120);
  zero.DrawGrid(other.dc(), 50, 90, RGB(0, 160, 0));
  int lines = 0;
  for (COLORREF c : Column(other.dc(), 60, 0, 100)) lines += c != kWhite;
  EXPECT_GT(lines, 30);
  EXPECT_LE(lines, 42);
}

// Non-white pixels in a rectangle of the context.
int Inked(CDC* dc, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) n += (dc->GetPixel(x, y) & 0xFFFFFF) != kWhite;
  }
  return n;
}

TEST(NgYAxisDraw, ScaleStripOfEqualEndsHasOnlyItsLine) {
  ASSERT_TRUE(test::UsePinnedFonts());
  CGRootMaster master;
  master.CreateManagers();
  for (double upper : {100.0, 0.0}) {
    test::RecordingDC dc(200, 200);
    CGNgYAxis axis(nullptr, 1, 3, 100, 20, 40, 150, 0x02000000);
    axis.SetExpandedState(kNgAxisExpanded);
    axis.SetRange(0.0, upper);
    axis.UpdateLabelFormat();
    axis.Draw(dc.dc());
    const int labels = Inked(dc.dc(), 100, 20, 134, 170);  // left of the strip
    const int ticks = Inked(dc.dc(), 134, 20, 139, 170);   // the strip without its line
    if (upper == 0.0) {
      EXPECT_EQ(labels, 0);
      EXPECT_EQ(ticks, 0);
    } else {
      EXPECT_GT(labels, 0);
      EXPECT_GT(ticks, 0);
    }
    EXPECT_EQ(Inked(dc.dc(), 139, 20, 140, 169), 149);  // the axis line
  }
}

// The strip's line, labels and title in the channel's colour where it reads on the axis's
// background, else in black or white: a dark channel on the Dark look's grey, a light one on
// white, and the channel's own colour wherever it reads.
TEST(NgYAxisDraw, TheStripReadsOnItsBackgroundInTheChannelsColourOrBlackOrWhite) {
  ASSERT_TRUE(test::UsePinnedFonts());
  CGRootMaster master;
  master.CreateManagers();
  const struct {
    const char* what;
    COLORREF channel, back, drawn;
  } cases[] = {
      {"a dark channel on the Dark grey", RGB(16, 32, 64), 0x333333, RGB(255, 255, 255)},
      {"a yellow channel on white", RGB(255, 255, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
      {"a dark channel on white keeps its colour", RGB(16, 32, 64), RGB(255, 255, 255), RGB(16, 32, 64)},
      {"a light channel on the Dark grey keeps its colour", RGB(160, 230, 255), 0x333333, RGB(160, 230, 255)},
  };
  for (const auto& c : cases) {
    test::RecordingDC dc(200, 200);
    {
      CBrush brush(c.back);
      const RECT all{0, 0, 200, 200};
      dc.dc()->FillRect(all, &brush);
    }
    CGNgYAxis axis(nullptr, 1, 3, 100, 20, 40, 150, 0x02000000u | c.channel);
    axis.SetBackColor(c.back);
    axis.SetExpandedState(kNgAxisExpanded);
    axis.SetRange(0.0, 100.0);
    axis.UpdateLabelFormat();
    axis.Draw(dc.dc());
    const COLORREF line = dc.dc()->GetPixel(139, 90) & 0xFFFFFF;
    EXPECT_EQ(line, c.drawn) << c.what;
    EXPECT_GE(ContrastRatio(line, c.back), kReadableContrast) << c.what;
  }
}

int Extent(CGFont* font, const CString& text) {
  test::RecordingDC dc(10, 10);
  draw::Selection<CFont> selection(dc.dc(), CGFont::GetFont(font));
  return dc.dc()->GetTextExtent(text).cx;
}

TEST(NgYAxisDraw, TitleCutBetweenNameAndUnit) {
  ASSERT_TRUE(test::UsePinnedFonts());
  CGRootMaster master;  // the font cache
  master.CreateManagers();
  const COLORREF green = RGB(0, 128, 0);
  CGNgYAxis axis(nullptr, 1, 3, 100, 20, 40, 90, 0x02008000);
  axis.SetExpandedState(kNgAxisCollapsed);
  axis.SetTitleSource(2);
  axis.SetNameText(u"A rather long channel name");
  axis.SetUnitText(u"degC");
  const int w = Extent(axis.GetTitleFont(), u"[degC]");
  ASSERT_LT(w + 20, 90);
  ASSERT_GT(Extent(axis.GetTitleFont(), u"A rather long channel name[degC]"), 90);
  test::RecordingDC dc(200, 200);
  const RECT strip{134, 20, 140, 110};
  axis.DrawTitle(dc.dc(), strip, 0x02008000);
  const int x = strip.left - 2, y = strip.top + w + 6;
  // Three one-pixel squares in the gap between the unit and the cut name.
  EXPECT_EQ(dc.dc()->GetPixel(x, y - 4) & 0xFFFFFF, green);
  EXPECT_EQ(dc.dc()->GetPixel(x, y - 2) & 0xFFFFFF, green);
  EXPECT_EQ(dc.dc()->GetPixel(x, y - 3) & 0xFFFFFF, kWhite);
  EXPECT_GT(Inked(dc.dc(), 100, strip.top, x, strip.top + w), 0);  // the unit at the top
  EXPECT_GT(Inked(dc.dc(), 100, y, x, strip.bottom), 0);           // the name below
  EXPECT_EQ(Inked(dc.dc(), 100, strip.bottom + 1, 200, 200), 0);   // nothing past the strip

  // A unit that alone does not fit: no title at all.
  test::RecordingDC none(200, 200);
  const RECT shorter{134, 20, 140, 20 + w - 1};
  axis.DrawTitle(none.dc(), shorter, 0x02008000);
  EXPECT_EQ(Inked(none.dc(), 0, 0, 200, 200), 0);

  // A title that fits is centred on the strip.
  test::RecordingDC fitting(200, 300);
  axis.SetNameText(u"T1");
  const RECT tall{134, 20, 140, 280};
  axis.DrawTitle(fitting.dc(), tall, 0x02008000);
  EXPECT_EQ(Inked(fitting.dc(), 100, 20, 134, 100), 0);
  EXPECT_GT(Inked(fitting.dc(), 100, 120, 134, 180), 0);
}

}  // namespace
}  // namespace ost
