// The integration screen's small parts: the icon buttons' frames by state and their place in a
// taller face, the two-line label's split (never inside a surrogate pair) and its two half-size
// lines, and the legend scroll area's gap before the vertical bar and its whole-page print.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/screens/SummationIconButtons.h"
#include "integration/screens/SummationLegendScroll.h"
#include "integration/screens/SummationTwoLineLabel.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "tests/integration/screens/GraphFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::GraphRoot;
using test::Plain;
using Parts = test::GraphTest;

constexpr int kStripId = 29901;
// The four frames: off, on, disabled off, disabled on.
constexpr COLORREF kFrameColors[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF};

// A resource folder holding one 120 x 30 strip of four plain frames.
class StripFolder {
 public:
  StripFolder() : folder_("summation_strips") {
    std::filesystem::create_directories(folder_.path() + "/bitmaps");
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 30);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < 4; ++i) {
      const COLORREF c = kFrameColors[i];
      cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
      cairo_rectangle(cr, 30 * i, 0, 30, 30);
      cairo_fill(cr);
    }
    cairo_destroy(cr);
    const std::string path = folder_.path() + "/bitmaps/" + std::to_string(kStripId) + ".png";
    ok_ = WritePng(s, CString(Utf8ToUtf16(path)));
    cairo_surface_destroy(s);
    previous_ = ResourceFolder();
    SetResourceFolder(CString(Utf8ToUtf16(folder_.path())));
  }
  ~StripFolder() { SetResourceFolder(previous_); }
  bool ok() const { return ok_; }

 private:
  test::TempFolder folder_;
  CString previous_;
  bool ok_ = false;
};

TEST_F(Parts, IconButtonsShowTheFrameOfTheirState) {
  StripFolder strips;
  ASSERT_TRUE(strips.ok());
  test::TestScreen screen({.client = {300, 100}});
  CGSummationRadioIconButton* radio[2] = {};
  CGSummationTogIconButton* toggle = nullptr;
  CGSummationTogIconButton* tall = nullptr;
  screen.Show<GraphRoot>([&](GraphRoot* root) {
    auto* box = new CGSkRadioBox(root, 0, CG_STATE_ACTIVE, 0, 0, 100, 50, 0, 1, 0x025E5E5E, 0, 0, 0);
    radio[0] = new CGSummationRadioIconButton(box, 1, kStripId, 0);
    radio[1] = new CGSummationRadioIconButton(box, 2, kStripId, 0);
    radio[1]->MoveTo(40, 0);
    toggle = new CGSummationTogIconButton(root, 3, 120, kStripId, 0);
    tall = new CGSummationTogIconButton(root, 4, 200, kStripId, 0);
    tall->SetSize(50, 40);
  });
  EXPECT_EQ(radio[0]->Rect(), CGRect64(0, 0, 30, 30));
  EXPECT_EQ(toggle->Rect(), CGRect64(120, 10, 150, 40));
  radio[1]->SetOn(1);
  radio[1]->SetState(CG_STATE_VISIBLE);
  screen.Root()->Redraw();
  screen.Pump();
  // The box's selection, enabled: frame 1; disabled and selected: frame 3; an enabled toggle
  // that is off: frame 0.
  EXPECT_EQ(screen.Pixel(15, 15), kFrameColors[1]);
  EXPECT_EQ(screen.Pixel(55, 15), kFrameColors[3]);
  EXPECT_EQ(screen.Pixel(135, 25), kFrameColors[0]);
  toggle->SetOn(1);
  screen.Root()->Redraw();
  screen.Pump();
  EXPECT_EQ(screen.Pixel(135, 25), kFrameColors[1]);
  // A face 40 high: the icon stays 30 x 30, centred in the 40 x 40 square at its left.
  EXPECT_EQ(screen.Pixel(205 + 15, 10 + 20), kFrameColors[0]);
  EXPECT_NE(screen.Pixel(201, 11), kFrameColors[0]);
  EXPECT_EQ(screen.Pixel(205, 15), kFrameColors[0]);
  EXPECT_NE(screen.Pixel(245, 30), kFrameColors[0]);
  EXPECT_EQ(SummationIconFrame(true, CG_STATE_VISIBLE), 3);
  EXPECT_EQ(SummationIconFrame(false, CG_STATE_ACTIVE), 0);
}

TEST_F(Parts, TwoLineSplitKeepsSurrogatePairsWhole) {
  test::TestScreen screen({.client = {200, 60}});
  screen.Show<GraphRoot>([](GraphRoot*) {});
  CGFont* font = CGGetFont(7, 0, 0);
  // Plain letters, then emoji (each a surrogate pair).
  const CString text(u"Ab\U0001F600\U0001F601x\U0001F602\U0001F603\U0001F604");
  const int length = text.GetLength();
  int previous = 0;
  for (int width = 0; width <= 200; ++width) {
    const int n = SummationTwoLineSplit(font, text, width);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, length);
    if (n > 0) {
      const char16_t last = text.GetAt(n - 1);
      EXPECT_FALSE(last >= 0xD800 && last <= 0xDBFF) << "split inside a pair at width " << width;
    }
    EXPECT_GE(n, previous);
    previous = n;
  }
  EXPECT_EQ(SummationTwoLineSplit(font, text, 0), 0);
  EXPECT_EQ(SummationTwoLineSplit(font, text, 10000), length);
}

// Rows of the label's rectangle that hold any pixel other than the background.
std::vector<int> InkRows(test::TestScreen& screen, const RECT& r, COLORREF back) {
  std::vector<int> rows;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (screen.Pixel(x, y) != back) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST_F(Parts, TwoLineLabelDrawsAWideTextInTwoHalfSizeLines) {
  CGApplySkinStyle(CGSkinStyleKind::light);
  test::TestScreen screen({.client = {300, 120}});
  CGSummationTwoLineLabel* fits = nullptr;
  CGSummationTwoLineLabel* wide = nullptr;
  screen.Show<GraphRoot>([&](GraphRoot* root) {
    auto* panel = new CGSkGroup(root, 0, CG_STATE_ACTIVE, 0, 0, 300, 120, 0, 1, 0x02FFFFFF);
    fits = new CGSummationTwoLineLabel(panel);
    wide = new CGSummationTwoLineLabel(panel);
  });
  const CString text(u"1234,50 kWh");
  SIZE size{};
  CString copy = text;
  CGFitTextToWidth(&size, fits->GetFont(), 100000, &copy);
  // Exactly as wide as the label: one line at the full size.
  fits->SetPosSize(10, 10, size.cx, 30);
  fits->SetText(text);
  wide->SetPosSize(10, 60, size.cx / 3, 30);
  wide->SetText(text);
  screen.Root()->Redraw();
  screen.Pump();
  const COLORREF back = screen.Pixel(5, 5);
  const std::vector<int> one = InkRows(screen, RECT{10, 10, 10 + static_cast<int>(size.cx), 40}, back);
  const std::vector<int> two = InkRows(screen, RECT{10, 60, 10 + static_cast<int>(size.cx), 90}, back);
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(two.empty());
  // One full-size line: a block of rows around the middle. Two half-size lines: ink in both
  // halves with a gap between them.
  EXPECT_GE(one.back() - one.front(), 8);
  bool upper = false, lower = false;
  for (int y : two) {
    upper = upper || y < 75;
    lower = lower || y >= 75;
  }
  EXPECT_TRUE(upper);
  EXPECT_TRUE(lower);
  EXPECT_LT(static_cast<int>(two.size()), two.back() - two.front() + 1);
  // Disabled: both lines engraved, still in the two halves.
  wide->SetState(CG_STATE_VISIBLE);
  screen.Root()->Redraw();
  screen.Pump();
  const std::vector<int> engraved = InkRows(screen, RECT{10, 60, 10 + static_cast<int>(size.cx), 90}, back);
  ASSERT_FALSE(engraved.empty());
  EXPECT_LT(engraved.front(), 75);
  EXPECT_GE(engraved.back(), 75);
}

TEST_F(Parts, LegendScrollAreaLeavesTheFrameWidthBeforeTheBar) {
  test::TestScreen screen({.client = {300, 200}});
  CGSummationLegendCursorScrollMgr* manager = nullptr;
  CGTransparentScroll* area = nullptr;
  CGSkVScrollBar* bar = nullptr;
  CGSkGroup* group = nullptr;
  screen.Show<GraphRoot>([&](GraphRoot* root) {
    group = new CGSkGroup(root, 0, CG_STATE_ACTIVE, 0, 0, 300, 200, 0, 1, 0x02336699);
    manager = new CGSummationLegendCursorScrollMgr(group);
    area = new CGTransparentScroll(manager);
    bar = new CGSkVScrollBar(manager, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10);
  });
  EXPECT_EQ(manager->Rect().left, 0);
  EXPECT_EQ(manager->Rect().top, 20);
  manager->SetSize(200, 150);
  bar->SetState(CG_STATE_ACTIVE);
  manager->Layout();
  // Vertical bar only: the content ends one frame width (1) before the bar.
  EXPECT_EQ(area->Rect(), CGRect64(1, 1, 1 + 200 - 2 - 10, 1 + 150 - 2));
  EXPECT_EQ(bar->Rect(), CGRect64(190, 0, 200, 150));
  bar->SetState(0);
  manager->Layout();
  EXPECT_EQ(area->Rect(), CGRect64(1, 1, 199, 149));
  // The area shows its parent's background, not a panel of its own.
  screen.Root()->Redraw();
  screen.Pump();
  EXPECT_EQ(screen.Pixel(50, 20 + 50), Plain(group->GetBackColor()));
  EXPECT_EQ(area->GetBackColor(), group->GetBackColor());
  // On paper: the whole manager, no bars, no frame offset.
  manager->SetPrintPosSize(0, 0, 1000, 750);
  manager->ScalePrintLayout(5);
  EXPECT_EQ(area->PrintRect(), CGRect64(0, 0, 1000, 750));
}

}  // namespace
}  // namespace ost
