// The introductors box and the revolution bar: the required sizes (no shown entry, entries that
// cannot fit after the swatch shrinks), columns, the cut text's three dots, and the skip buttons
// that show from two revolutions on and move the chart by one.
#include <gtest/gtest.h>

#include "graph/circle/CircleIntroductors.h"
#include "tests/graph/circle/CircleChart.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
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

TEST(CircleIntroductors, PrintLayoutAndPrintSwatch) {
  CGRootMaster master;
  master.CreateManagers();
  const int scale = CGGetPrintScale();
  CGIntroductorsBox box(nullptr, 0, 3, 0, 0, 200, 100, 1);
  EXPECT_EQ(box.GetRequiredPrintHeight(200), 10 * scale);
  for (const char16_t* t : {u"Flow", u"Level", u"Temp"}) Add(box, t);
  box.SetPrintRect(CGRect64(0, 0, 200 * scale, 100 * scale));
  box.ResetPrintSwatch();
  EXPECT_EQ(box.GetPrintSwatchWidth(), 20 * scale);
  EXPECT_EQ(box.GetIntroductor(1)->GetPrintSwatchWidth(), 20 * scale);
  box.ScalePrintFonts(scale);
  EXPECT_EQ(box.GetIntroductor(0)->GetPrintHeight(), 16 * scale);
  ASSERT_NE(box.GetIntroductor(0)->GetPrintFont(), nullptr);
  int w = 0, h = 0;
  box.GetMaxPrintEntrySize(w, h);
  EXPECT_EQ(h, 16 * scale);
  EXPECT_EQ(w, box.GetIntroductor(1)->PrintEntryWidth());
  // One column fits: entries one under another from the margin of 5 x scale.
  box.ScalePrintLayoutAll(scale);
  EXPECT_EQ(box.GetIntroductor(2)->PrintRect().top, 5 * scale + 2 * 16 * scale);
  EXPECT_EQ(box.GetIntroductor(2)->PrintRect().left, 5 * scale);
  EXPECT_EQ(box.GetRequiredPrintWidth(100 * scale), w + 10 * scale);
  EXPECT_EQ(box.GetRequiredPrintWidth(10 * scale), 0);

  // The print swatch shrinks a pixel at a time down to 5 x scale.
  box.SetPrintSwatchWidth(5 * scale + 2);
  EXPECT_EQ(box.ShrinkPrintSwatch(), 1);
  EXPECT_EQ(box.ShrinkPrintSwatch(), 0);
  EXPECT_EQ(box.GetPrintSwatchWidth(), 5 * scale);
  EXPECT_EQ(box.ShrinkPrintSwatch(), 0);
  EXPECT_EQ(box.GetPrintSwatchWidth(), 5 * scale);
  // Too narrow even with the least swatch: 0.
  box.ResetPrintSwatch();
  EXPECT_EQ(box.GetRequiredPrintHeight(w / 2), 0);
  EXPECT_EQ(box.GetPrintSwatchWidth(), 5 * scale);

  // On paper: the black frame inset by 2, then the entries.
  box.ResetPrintSwatch();
  box.SetPrintRect(CGRect64(0, 0, 200, 100));
  box.ScalePrintLayout(1);
  test::RecordingDC dc(200, 100);
  box.PrintPaint(dc.dc(), nullptr);
  EXPECT_EQ(dc.dc()->GetPixel(2, 50), RGB(0, 0, 0));
  EXPECT_EQ(dc.dc()->GetPixel(197, 50), RGB(0, 0, 0));
  EXPECT_EQ(dc.dc()->GetPixel(1, 50), RGB(255, 255, 255));
}

// A root with a 600 x 640 chart and its revolution bar over 20,000 points.
class BarRoot : public CGRoot {
 public:
  explicit BarRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(64, 64, 64), nullptr, 0) {}
  void Build() override {
    graph = new CGCircleGraph(this, 0, 3, 0, 0, 600, 640, 0, 0, 14);
    screen = new CGCircleScreen(graph, 0, 3, 0x02808080, 0x02606060, 20000);
    new CGCircleTrendAxis(graph, 0, 3, 0, 0, 600, 600, 0x02FFFFFF);
    bar = new CGCircleHScrollBar(graph, 0, 3, 0, 0, 600, 18, 3600);
    bar->CreateParts(1);
    bar->SetSkipStep(3600);
    graph->LayoutAll();
    bar->Layout();
  }
  CGCircleGraph* graph = nullptr;
  CGCircleScreen* screen = nullptr;
  CGCircleHScrollBar* bar = nullptr;
};

TEST(CircleIntroductors, SkipButtonsRepeatWhileHeldWithTheirFacesAndHints) {
  test::TestScreen host({.client = {600, 640}});
  auto* root = host.Show<BarRoot>();
  ASSERT_EQ(root->bar->GetSkipRight()->GetState(), 3u);
  ASSERT_NE(root->bar->GetSkipLeft()->GetHintText(), nullptr);
  EXPECT_EQ(*root->bar->GetSkipLeft()->GetHintText(), CString(u"\nBack 1 revolution"));
  EXPECT_EQ(*root->bar->GetSkipRight()->GetHintText(), CString(u"\nForward 1 revolution"));
  RECT r;
  root->bar->GetSkipRight()->GetRectInRoot(&r);
  const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // The double arrow's first triangle, in the up face's colour.
  const POINT arrow{r.left + (r.right - r.left) * 30 / 100, (r.top + r.bottom) / 2};
  EXPECT_EQ(host.Pixel(arrow.x, arrow.y), RGB(0x96, 0x96, 0xCA));
  host.Press(at);
  EXPECT_EQ(root->screen->GetFirstIndex(), 3600);
  // Held: the pressed face, the right button's triangles black, a pixel lower and further right.
  EXPECT_EQ(host.Pixel(arrow.x + 1, arrow.y + 1), RGB(0, 0, 0));
  host.Advance(49);
  EXPECT_EQ(root->screen->GetFirstIndex(), 3600);
  host.Advance(1);
  EXPECT_EQ(root->screen->GetFirstIndex(), 7200);
  host.Advance(100);
  EXPECT_EQ(root->screen->GetFirstIndex(), 14400);
  host.Release(at);
  host.Advance(200);
  EXPECT_EQ(root->screen->GetFirstIndex(), 14400);
  EXPECT_EQ(host.Pixel(arrow.x, arrow.y), RGB(0x96, 0x96, 0xCA));
  // Back one revolution; the bar's end holds (20,000 - 3,600).
  RECT l;
  root->bar->GetSkipLeft()->GetRectInRoot(&l);
  host.Click(POINT{(l.left + l.right) / 2, (l.top + l.bottom) / 2});
  EXPECT_EQ(root->screen->GetFirstIndex(), 10800);
  host.Press(at);
  host.Advance(500);
  host.Release(at);
  EXPECT_EQ(root->screen->GetFirstIndex(), 16400);
}

}  // namespace
}  // namespace ost
