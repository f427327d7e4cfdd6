// The load progress box: its line texts, its gauges, and painting straight into the window over
// the area it saved when shown, driven through the data manager during a heavy refill.
#include <gtest/gtest.h>

#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgProgress.h"
#include "tests/graph/engine/GridChannel.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"

namespace ost {
namespace {

TEST(NgProgress, LineTextsLineUpAndGaugesFill) {
  struct Row {
    double percent;
    const char16_t* text;
  } rows[] = {{5.0, u"CH   5%"}, {9.99, u"CH   9%"}, {42.7, u"CH  42%"}, {99.0, u"CH  99%"}, {100.0, u"CH 100%"}};
  for (const Row& r : rows) EXPECT_EQ(CGNgProgress::FormatLine(u"CH", r.percent), r.text) << r.percent;
  EXPECT_EQ(CGNgProgress::GaugeFill(310, 0.0), 0);
  EXPECT_EQ(CGNgProgress::GaugeFill(310, 100.0), 304);
  EXPECT_EQ(CGNgProgress::GaugeFill(310, 50.0), 152);
  EXPECT_EQ(CGNgProgress::GaugeFill(310, std::numeric_limits<double>::quiet_NaN()), 0);
}

class ProgressRoot : public CGRoot {
 public:
  explicit ProgressRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(0, 0, 255), nullptr, 0) {}
  void Build() override { box = new CGNgProgress(this, 1, 0, 20, 10, 330, 98); }
  CGNgProgress* box = nullptr;
};

TEST(NgProgress, HeavyRefillShowsTheBoxInTheWindowAndRestoresNothingBehindIt) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TestScreen screen({.client = {400, 200}});
  auto* root = screen.Show<ProgressRoot>();
  SNgProgressSkin skin;
  skin.segmentWidth = 8;
  skin.textColor = RGB(0, 0, 0);
  CGNgProgress::SetSkins(skin, skin);
  CGNgProgress::SetTotalLabel(u"Total");
  CGNgProgress::SetTitle(u"Loading");

  test::GridChannel channel(SPreciseTime{1000000, 0.0}, 0.001, 4000000000LL, 1);
  CGNgChannel* channels[] = {&channel};
  const CGNgChannel* shown[] = {&channel};
  CGNgDataManager manager;
  manager.SetProgressBar(root->box);
  manager.BindChannels(1, channels);
  const COLORREF before = screen.Pixel(30, 40);
  manager.UpdateBuffers(SPreciseTime{1001000, 0.0}, SPreciseTime{1003000, 0.0}, 300, shown, nullptr);
  EXPECT_TRUE(manager.WasLastUpdateHeavy());
  EXPECT_EQ(root->box->GetShowCount(), 1);
  EXPECT_GT(root->box->GetPaintCount(), 25);  // every 25th column and at the end
  EXPECT_EQ(root->box->GetState(), 0u);      // hidden again
  EXPECT_EQ(root->box->GetTotalPercent(), 0.0);
  // The last picture of the box is still in the window (nothing was repainted behind it).
  screen.Pump();
  EXPECT_NE(screen.Pixel(30, 40), before);
  EXPECT_EQ(screen.Pixel(5, 5), RGB(0, 0, 255));

  // A second heavy refill (after a new binding) saves the window area again into the same
  // memory context.
  manager.BindChannels(1, channels);
  manager.UpdateBuffers(SPreciseTime{1001000, 0.0}, SPreciseTime{1003000, 0.0}, 300, shown, nullptr);
  EXPECT_EQ(root->box->GetShowCount(), 2);

  // A light one never shows it.
  manager.UpdateBuffers(SPreciseTime{1001000, 0.0}, SPreciseTime{1001100, 0.0}, 300, shown, nullptr);
  EXPECT_FALSE(manager.WasLastUpdateHeavy());
  EXPECT_EQ(root->box->GetShowCount(), 2);
  CGNgProgress::ResetClassSettings();
}

}  // namespace
}  // namespace ost
