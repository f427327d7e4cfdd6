// The wait progress bar: the run's steps over a bar of 100 pixels with a chunk of 9 (growing,
// moving a fifth of the bar long, draining, restarting), a bar narrower than a chunk, a chunk
// width of 0, the chunks' pixels kept inside the bar, the Light and Dark values, and a golden
// image of a Light bar beside a tabbed label.
#include <gtest/gtest.h>

#include <vector>

#include "reports/widgets/MultilineLabel.h"
#include "reports/widgets/WaitProgressBar.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

class WaitBar : public test::SkinWithMasterTest {
 protected:
  void TearDown() override {
    CGSkWaitProgressBar::ResetSkin();
    test::SkinWithMasterTest::TearDown();
  }
  // The Dark chunk (9 x 6) without a trough, so that only chunks leave ink.
  static void ChunksOnly(int chunkWidth = 9) {
    SWaitProgressBarSkin skin = GetWaitProgressBarSkin(CGSkinStyleKind::dark);
    skin.TroughBitmap = 0;
    skin.ChunkWidth = chunkWidth;
    CGSkWaitProgressBar::ApplySkin(skin);
  }
};

// The columns of row y that hold ink.
std::vector<int> InkColumns(const test::Canvas& canvas, int y, int width) {
  std::vector<int> xs;
  for (int x = 0; x < width; ++x) {
    if (canvas.At(x, y) != RGB(255, 255, 255)) xs.push_back(x);
  }
  return xs;
}

TEST_F(WaitBar, StepsOfTheRun) {
  ChunksOnly();
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 100, 20);
  auto* bar = new CGSkWaitProgressBar(&parent, 1, CG_STATE_ACTIVE, 0, 0, 100, 20);
  struct Step {
    int step, head, tail;
  };
  // Growing while the head is under a fifth (20), then moving 20 long, draining at 100, and
  // restarting once the tail has passed the end.
  const std::vector<Step> steps = {{1, 9, 0},     {2, 18, 0},    {3, 27, 7}, {4, 36, 16}, {11, 99, 79},
                                   {12, 100, 88}, {13, 100, 97}, {14, 0, 0}, {15, 9, 0},  {16, 18, 0}};
  int drawn = 0;
  for (const Step& s : steps) {
    while (drawn < s.step) {
      test::Canvas canvas(100, 20);
      bar->Draw(&canvas.dc);
      ++drawn;
      if (drawn == 1) {
        // Right after the reset: one chunk at the left edge, 3 pixels in.
        EXPECT_EQ(InkColumns(canvas, 10, 100), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
      }
      if (drawn == 14) {
        EXPECT_TRUE(InkColumns(canvas, 10, 100).empty()) << "the restart draws only the trough";
      }
    }
    EXPECT_EQ(bar->GetHead(), s.head) << "step " << s.step;
    EXPECT_EQ(bar->GetTail(), s.tail) << "step " << s.step;
  }
  bar->Reset();
  EXPECT_EQ(bar->GetHead(), 0);
  EXPECT_EQ(bar->GetTail(), 0);
}

TEST_F(WaitBar, NarrowBarAndChunkWidthZeroShowOnlyTheTrough) {
  for (int chunk : {9, 0}) {
    ChunksOnly(chunk);
    const int width = chunk ? 8 : 100;
    CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, width, 20);
    auto* bar = new CGSkWaitProgressBar(&parent, 1, CG_STATE_ACTIVE, 0, 0, width, 20);
    for (int step = 0; step < 5; ++step) {
      test::Canvas canvas(width + 20, 20);
      bar->Draw(&canvas.dc);
      EXPECT_TRUE(InkColumns(canvas, 10, width + 20).empty()) << "chunk " << chunk << " step " << step;
      EXPECT_EQ(bar->GetHead(), 0);
      EXPECT_EQ(bar->GetTail(), 0);
    }
  }
  // With the trough: it is drawn while the run stays still.
  SWaitProgressBarSkin skin = GetWaitProgressBarSkin(CGSkinStyleKind::dark);
  skin.ChunkWidth = 0;
  CGSkWaitProgressBar::ApplySkin(skin);
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 100, 20);
  auto* bar = new CGSkWaitProgressBar(&parent, 1, CG_STATE_ACTIVE, 0, 0, 100, 20);
  test::Canvas canvas(100, 20);
  bar->Draw(&canvas.dc);
  EXPECT_EQ(InkColumns(canvas, 10, 100).size(), 100u);
}

TEST_F(WaitBar, ChunksNeverLeaveTheBar) {
  ChunksOnly();
  // The bar at (10, 10) of a larger context: painting clips to the bar at every step.
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 130, 40);
  auto* bar = new CGSkWaitProgressBar(&parent, 1, CG_STATE_ACTIVE, 10, 10, 100, 20);
  for (int step = 1; step <= 16; ++step) {
    test::Canvas canvas(130, 40);
    int inked = 0;
    bar->Paint(&canvas.dc);
    canvas.dc.SelectClipRect(nullptr);  // pixels outside a clip read as invalid
    for (int y = 0; y < 40; ++y) {
      for (int x : InkColumns(canvas, y, 130)) {
        ++inked;
        ASSERT_TRUE(x >= 10 && x < 110 && y >= 10 && y < 30) << "step " << step << " ink at " << x << "," << y;
      }
    }
    // Step 13 draws its last 3 pixels of run past the bar's right edge (the chunks start 3 in),
    // which the clipping hides; step 14 restarts.
    EXPECT_EQ(inked > 0, step != 13 && step != 14) << "step " << step;
  }
}

TEST(WaitBarSkin, LightAndDarkValues) {
  const SWaitProgressBarSkin& dark = GetWaitProgressBarSkin(CGSkinStyleKind::dark);
  const SWaitProgressBarSkin& light = GetWaitProgressBarSkin(CGSkinStyleKind::light);
  const std::vector<int> darkValues{dark.TroughBitmap, dark.TroughMask, dark.TroughWidth, dark.TroughHeight,
                                    dark.TroughLeft,   dark.TroughTop,  dark.TroughRight, dark.TroughBottom,
                                    dark.ChunkBitmap,  dark.ChunkMask,  dark.ChunkWidth,  dark.ChunkHeight};
  const std::vector<int> lightValues{light.TroughBitmap, light.TroughMask, light.TroughWidth, light.TroughHeight,
                                     light.TroughLeft,   light.TroughTop,  light.TroughRight, light.TroughBottom,
                                     light.ChunkBitmap,  light.ChunkMask,  light.ChunkWidth,  light.ChunkHeight};
  EXPECT_EQ(darkValues, (std::vector<int>{21105, 0, 15, 10, 7, 4, 7, 4, 21106, 0, 9, 6}));
  EXPECT_EQ(lightValues, (std::vector<int>{20005, 0, 9, 9, 4, 5, 4, 3, 20006, 0, 11, 10}));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A tabbed label of two lines over the tab stops and a Light wait bar five steps on, against the
// golden image reviewed once.
TEST_F(WaitBar, LabelAndBarGolden) {
  CGSkWaitProgressBar::ApplySkin(GetWaitProgressBarSkin(CGSkinStyleKind::light));
  CGOpeMultilineLabel::ApplyTextColor(0x2333333);
  test::Canvas canvas(420, 110);
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 420, 110);
  CGOpeMultilineLabel* label = CreateOpeTabbedMultilineLabel(
      &parent, 1, CG_STATE_ACTIVE, 4, 4, 400, 60, 1, 2, 1, RGB(128, 128, 128), RGB(236, 236, 236), 1, 0x2000000, 14, 0,
      20, u"Date\t2026/12/27\tUser\tadmin\nEvent\tlogin\t\tOK");
  label->SetLogFont(CGMakeFontRecord(u"Arial", 14, 0, 0));
  auto* bar = new CGSkWaitProgressBar(&parent, 2, CG_STATE_ACTIVE, 10, 75, 400, 20);
  for (int step = 0; step < 5; ++step) bar->Draw(&canvas.dc);
  label->Draw(&canvas.dc);
  CGOpeMultilineLabel::ApplyTextColor(0x2000000);
  test::TempFolder dir{"wait_bar_golden"};
  test::ExpectGoldenIn("tests/reports/widgets/golden", canvas.bitmap, "tabbed_label_and_wait_bar", 40, 5, dir);
}

}  // namespace
}  // namespace ost
