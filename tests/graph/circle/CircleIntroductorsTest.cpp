// The introductors box and the revolution bar: the required sizes (no shown entry, entries that
// cannot fit after the swatch shrinks), columns, the cut text's three dots, and the skip buttons
// that show from two revolutions on and move the chart by one.
#include <gtest/gtest.h>

#include "graph/circle/CircleIntroductors.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/support/graph/RecordingDC.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

CGIntroductor* Add(CGIntroductorsBox& box, const char16_t* text, uint32_t state = 3) {
  auto* e = new CGIntroductor(&box, 0, state, 0, 0, 10, 16, 20, 14, CG_WHITE);
  e->SetText(CString(text));
  return e;
}

TEST(CircleIntroductors, RequiredSizesAndColumns) {
  CGRootMaster master;
  master.CreateManagers();
  CGIntroductorsBox box(nullptr, 0, 3, 0, 0, 200, 100, 1);
  Add(box, u"hidden", 0);
  EXPECT_EQ(box.GetRequiredHeight(200), 10);
  EXPECT_EQ(box.GetRequiredWidth(100), 10);
  box.Layout();

  for (const char16_t* t : {u"Flow", u"Level", u"Temp", u"Pressure"}) Add(box, t);
  int w = 0, h = 0;
  box.GetMaxEntrySize(w, h);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(w, 20 + CGTextByteLength(7, CString(u"Pressure")) + 14 + 5);
  // Two a row at twice the widest entry: two rows.
  EXPECT_EQ(box.GetRequiredHeight(2 * w + 10), 2 * 16 + 10);
  EXPECT_EQ(box.GetRequiredWidth(2 * 16 + 10), 2 * w + 10);
  EXPECT_EQ(box.GetRequiredWidth(15), 0);
  // Narrower than the entry even with a 5-pixel swatch: 0, the swatch shrunk to 5.
  EXPECT_EQ(box.GetRequiredHeight(w - 20), 0);
  EXPECT_EQ(box.GetSwatchWidth(), 5);
  box.ResetSwatch();

  // 100 pixels hold the four entries in one column; 40 need two columns.
  box.Layout();
  EXPECT_EQ(box.GetIntroductor(4)->Rect().top, 5 + 3 * 16);
  box.SetSize(200, 42);
  box.Layout();
  EXPECT_EQ(box.GetIntroductor(2)->Rect().left, 5 + 95);
  EXPECT_EQ(box.GetIntroductor(3)->Rect().top, 5 + 16);
  box.SetSize(200, 12);
  box.Layout();
  EXPECT_EQ(box.GetIntroductor(1)->GetWidth(), 0);
}

TEST(CircleIntroductors, LongTextsEndInThreeDots) {
  CGRootMaster master;
  master.CreateManagers();
  CGIntroductorsBox box(nullptr, 0, 3, 0, 0, 120, 30, 1);
  CGIntroductor* e = Add(box, u"A rather long pen description");
  e->SetPosSize(0, 0, 100, 20);
  test::RecordingDC dc(120, 30, RGB(0, 0, 0));
  e->DrawEntry(dc.dc());
  // The row of the dots: (20 - 14) / 2 + 1 + 14 - 1 within the inset rectangle.
  const int y = (18 - 14) / 2 + 1 + 14 - 1;
  int dots = 0, last = -1;
  for (int x = 30; x < 100; ++x) {
    if (dc.dc()->GetPixel(x, y) == RGB(255, 255, 255)) dots++, last = x;
  }
  EXPECT_GE(dots, 3);
  EXPECT_EQ(dc.dc()->GetPixel(last - 1, y), RGB(0, 0, 0));
  EXPECT_EQ(dc.dc()->GetPixel(last - 2, y), RGB(255, 255, 255));
}

TEST(CircleIntroductors, SkipButtonsFromTwoRevolutions) {
  const struct {
    int points;
    bool shown;
  } cases[] = {{7199, false}, {7200, true}, {100, false}};
  for (const auto& c : cases) {
    test::CircleChart chart;
    auto* bar = new CGCircleHScrollBar(chart.graph.get(), 0, 3, 0, 0, 600, 18, 3600);
    ASSERT_EQ(chart.graph->GetScrollBar(), bar);
    bar->CreateParts(1);
    chart.screen->SetPointCount(c.points);
    chart.screen->UpdateScrollRange();
    chart.graph->SetPosSize(0, 0, 600, 640);
    chart.graph->Layout();
    bar->Layout();
    EXPECT_EQ(bar->GetSkipLeft()->GetState() == 3, c.shown) << c.points;
    EXPECT_EQ(bar->GetSkipRight()->GetState() == 3, c.shown) << c.points;
    if (!c.shown) continue;
    EXPECT_EQ(bar->GetSkipLeft()->Rect().left, 1);
    EXPECT_EQ(bar->GetSkipLeft()->GetWidth(), 8 * 3);
    bar->GetSkipRight()->OnAction();
    EXPECT_EQ(chart.screen->GetFirstIndex(), 3600 < c.points - 3600 ? 3600 : c.points - 3600);
    bar->GetSkipLeft()->OnAction();
    EXPECT_EQ(chart.screen->GetFirstIndex(), 0);
  }
}

}  // namespace
}  // namespace ost
