// Spreaders on a hosted screen: the limits of a drag to either side inside an offset parent,
// the XOR band drawn and removed bit for bit, vertical moves, the inert spreader, the cursor,
// and the faces.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/Cursor.h"
#include "tests/ui/framework/WidgetSupport.h"
#include "ui/framework/Group.h"
#include "ui/framework/Spreader.h"

namespace ost {
namespace {

// An offset holder (40, 30) with a 200-pixel panel at x = 60 whose left and right edges carry a
// spreader each.
struct Panels {
  CGGroup* holder = nullptr;
  CGGroup* panel = nullptr;
  CGSpreader* left = nullptr;
  CGSpreader* right = nullptr;
  CGSpreader* inert = nullptr;
};

Panels* g_panels = nullptr;

void BuildPanels(CGRoot* root) {
  Panels& p = *g_panels;
  p.holder = new CGGroup(root, 0, 3, 40, 30, 400, 100, 0, 1, RGB(255, 255, 255));
  p.panel = new CGGroup(p.holder, 0, 3, 60, 10, 200, 80, 0, 1, RGB(200, 220, 255));
  p.left = new CGLeftSpreader(p.panel, 0, 3, 0, 0, 6, 80, 1, 100, 300);
  p.right = new CGRightSpreader(p.panel, 0, 3, 194, 0, 6, 80, 1, 100, 300);
  p.inert = new CGLeftSpreader(p.holder, 0, 3, 300, 10, 6, 80, 1, 150, 150);
}

class Spreaders : public ::testing::Test {
 protected:
  void SetUp() override {
    g_panels = &panels;
    screen.Show<test::BuiltRoot>(&BuildPanels);
    events.Watch(panels.left, "left", {CG_EVENT_CLICKED});
    events.Watch(panels.right, "right", {CG_EVENT_CLICKED});
    events.Watch(panels.inert, "inert", {CG_EVENT_CLICKED});
  }
  Panels panels;
  test::TestScreen screen{{.client = {480, 160}}};
  test::EventRecord events;
};

TEST_F(Spreaders, ADragStopsAtTheLimitsAndTheEdgeFollowsTheMouseInAnOffsetParent) {
  // The left spreader lies at client x = 40 + 60 = 100.
  screen.Press({102, 60});
  screen.Move({252, 60});
  screen.Release({252, 60});
  // 150 to the right: the width may shrink only to 100.
  EXPECT_EQ(panels.panel->Rect(), CGRect64(160, 10, 260, 90));
  EXPECT_EQ(events.events, (std::vector<std::string>{"left 2"}));

  // 150 to the left from 200 pixels: the width grows only to 300.
  panels.panel->SetPosSize(60, 10, 200, 80);
  panels.holder->LayoutAll();
  screen.Root()->Redraw();
  screen.Press({102, 60});
  screen.Move({-48, 60});
  screen.Release({-48, 60});
  EXPECT_EQ(panels.panel->Rect(), CGRect64(-40, 10, 260, 90));

  // The right edge: 30 to the right, well within the limits.
  panels.panel->SetPosSize(60, 10, 200, 80);
  panels.holder->LayoutAll();
  screen.Root()->Redraw();
  screen.Press({40 + 60 + 197, 60});
  screen.Release({40 + 60 + 227, 60});
  EXPECT_EQ(panels.panel->Rect(), CGRect64(60, 10, 290, 90));
  EXPECT_EQ(events.events, (std::vector<std::string>{"left 2", "left 2", "right 2"}));
}

TEST_F(Spreaders, TheBandIsRemovedBitForBitAndAReleaseAtThePressPointResizesNothing) {
  const std::vector<unsigned char> before = test::ShownPixels(screen);
  screen.Press({102, 60});
  const std::vector<unsigned char> pressed = test::ShownPixels(screen);
  EXPECT_NE(pressed, before);  // the pressed face and the band
  // The band lies along the inside of the panel's rectangle: XOR-ed panel colour at its edge.
  EXPECT_TRUE(screen.Pixel(200, 41) != RGB(200, 220, 255) || screen.Pixel(201, 41) != RGB(200, 220, 255));

  screen.Move({130, 60});
  EXPECT_NE(test::ShownPixels(screen), pressed);
  // Moving only vertically redraws nothing.
  const std::vector<unsigned char> moved = test::ShownPixels(screen);
  screen.Move({130, 90});
  EXPECT_EQ(test::ShownPixels(screen), moved);

  screen.Move({102, 70});
  EXPECT_EQ(test::ShownPixels(screen), pressed);
  screen.Release({102, 70});
  EXPECT_EQ(test::ShownPixels(screen), before);
  EXPECT_EQ(panels.panel->Rect(), CGRect64(60, 10, 260, 90));
  EXPECT_TRUE(events.events.empty());

  // Released at the press point while the band was last drawn elsewhere: that band goes too.
  screen.Press({102, 60});
  screen.Move({140, 60});
  screen.Release({102, 60});
  EXPECT_EQ(test::ShownPixels(screen), before);
  EXPECT_TRUE(events.events.empty());
}

TEST_F(Spreaders, AnInertSpreaderIsSilverAndDoesNothing) {
  // Silver face, no resize cursor.
  EXPECT_EQ(screen.Pixel(40 + 302, 30 + 40), RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(screen.Pixel(40 + 62, 30 + 40), RGB(0xE0, 0xE0, 0xB4));
  screen.Move({40 + 302, 70});
  EXPECT_NE(reinterpret_cast<HCURSOR>(GetClassLongPtr(screen.HostWindow(), GCLP_HCURSOR)),
            LoadSystemCursor(IDC_SIZEWE));
  const std::vector<unsigned char> before = test::ShownPixels(screen);
  screen.Press({40 + 302, 70});
  screen.Move({40 + 262, 70});
  EXPECT_EQ(test::ShownPixels(screen), before);
  screen.Release({40 + 262, 70});
  EXPECT_EQ(test::ShownPixels(screen), before);
  EXPECT_TRUE(events.events.empty());
  EXPECT_EQ(panels.inert->Rect(), CGRect64(300, 10, 306, 90));

  // An active one sets the resize cursor when entered, the arrow when left.
  screen.Move({40 + 62, 70});
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtr(screen.HostWindow(), GCLP_HCURSOR)),
            LoadSystemCursor(IDC_SIZEWE));
  screen.Move({40 + 150, 70});
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtr(screen.HostWindow(), GCLP_HCURSOR)), LoadSystemCursor(IDC_ARROW));
}

TEST_F(Spreaders, TheLooksMatchTheReviewedGoldenImages) {
  test::ExpectScreenGolden(screen, "spreaders");
  // Pressed, with the band of a drag 40 pixels to the right.
  screen.Press({102, 60});
  screen.Move({142, 60});
  test::ExpectScreenGolden(screen, "spreaders_dragged");
  screen.Release({102, 60});
}

}  // namespace
}  // namespace ost
