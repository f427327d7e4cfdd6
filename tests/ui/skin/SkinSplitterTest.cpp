// The skinned splitters and the progress bar: drag limits from the neighbours' minimums, one
// tracker at a time and none after the release, and the progress tiles.
#include <gtest/gtest.h>

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Root.h"
#include "ui/skin/Root.h"
#include "ui/skin/Splitters.h"

namespace ost {
namespace {

using SkinSplitters = test::SkinTest;

constexpr COLORREF Plain(COLORREF c) { return c & 0x00FFFFFF; }
int FrameOf(COLORREF pixel) { return (static_cast<int>(GetBValue(pixel)) - 8) / 10; }

// Left pane 150 wide (minimum 100), a 6-pixel splitter, right pane 120 wide (minimum 100); a
// progress bar below.
class SplitScreen : public CGSkRoot {
 public:
  explicit SplitScreen(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    panes = new CGGroup(this, 2, CG_STATE_ACTIVE, 0, 0, 276, 100, 0, 1, 0x02404040);
    left = new CGGroup(panes, 3, CG_STATE_ACTIVE, 0, 0, 150, 100, 0, 1, 0x02A0A0A0);
    splitter = new CGSkHSplitter(panes, 4, CG_STATE_ACTIVE, 150, 0, 6, 100, 0, 100, 100);
    right = new CGGroup(panes, 5, CG_STATE_ACTIVE, 156, 0, 120, 100, 0, 1, 0x02C0C0C0);
    progress = new CGSkProgressBar(this, 6, CG_STATE_ACTIVE, 10, 120, 100, 12, 50, 0, 50);
  }
  CGGroup *panes = nullptr, *left = nullptr, *right = nullptr;
  CGSkHSplitter* splitter = nullptr;
  CGSkProgressBar* progress = nullptr;
};

TEST_F(SkinSplitters, DragStopsAtTheMinimumsWithOneTrackerAtATime) {
  test::TestScreen screen({.client = {320, 200}});
  CGApplyLightSkin();
  auto* root = screen.Show<SplitScreen>();
  int64_t lower = 0, upper = 0;
  root->splitter->GetDragLimits(&lower, &upper);
  EXPECT_EQ(lower, -50);
  EXPECT_EQ(upper, 20);

  const COLORREF beside = screen.Pixel(200, 50);
  screen.Press({153, 50});
  screen.Move({173, 50});
  const CGRect64 first = CGGetDragRect();
  EXPECT_EQ(first, CGRect64(170, 0, 176, 100));
  screen.Move({183, 50});  // 30 to the right: held at the limit of 20
  EXPECT_EQ(CGGetDragRect(), CGRect64(170, 0, 176, 100));
  screen.Move({163, 50});
  EXPECT_EQ(CGGetDragRect(), CGRect64(160, 0, 166, 100));
  // The first tracker's place shows the back buffer again.
  EXPECT_EQ(screen.Pixel(172, 50), Plain(root->right->GetBackColor()));
  screen.Move({183, 50});
  screen.Release({183, 50});
  // Moved by 20: the left pane 170 wide, the right one 100, no tracker left.
  EXPECT_EQ(root->splitter->Rect(), CGRect64(170, 0, 176, 100));
  EXPECT_EQ(root->left->GetWidth(), 170);
  EXPECT_EQ(root->right->Rect(), CGRect64(176, 0, 276, 100));
  EXPECT_EQ(CGGetDragRect(), CGRect64());
  EXPECT_EQ(screen.Pixel(200, 50), beside);
  // Back to the left beyond the left minimum: stops at 100.
  screen.Press({173, 50});
  screen.Move({20, 50});
  screen.Release({20, 50});
  EXPECT_EQ(root->left->GetWidth(), 100);
  CGSkSplitter::ResetDrag();
}

TEST_F(SkinSplitters, ProgressTilesFillTheInsideAtTheMaximum) {
  test::TestScreen screen;
  CGApplyDarkSkin();
  auto* root = screen.Show<SplitScreen>();
  // At its maximum the tiles fill width - 6: x 13 to 106 (the bar image's frame 0 inside).
  const COLORREF frame = screen.Pixel(10 + 1, 126);
  EXPECT_EQ(FrameOf(screen.Pixel(14, 126)), 0);
  EXPECT_NE(screen.Pixel(14, 126), frame);
  EXPECT_NE(screen.Pixel(105, 126), frame);
  // At the minimum nothing but the frame; a range without room draws only the frame.
  root->progress->SetValue(-5.0);
  double v = 1;
  root->progress->GetValue(&v);
  EXPECT_EQ(v, 0);
  root->progress->Redraw();
  screen.Pump();
  EXPECT_EQ(screen.Pixel(14, 126), screen.Pixel(60, 126));
  root->progress->Step(1000);
  root->progress->GetValue(&v);
  EXPECT_EQ(v, 50);
}

}  // namespace
}  // namespace ost
