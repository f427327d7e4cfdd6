/*
 * Exercises the tool bar and the status bar without a window, by drawing them on cairo image
 * surfaces and reading back pixels, rectangles and hit results. The tool bar tests share a fixture
 * that supplies the image strips and a folder, which one of them uses as the registry root. Pinned
 * fonts are set before any drawing, and rectangles are read only after the bar has been laid out
 * or drawn.
 */
#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "platform/frame/StatusBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"

namespace ost {
namespace {

// The placeholder strips written by the resource script into a folder of the test's own.
class ToolBarTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running. The strips and the folder are members,
  // so they exist before this call, and each test gets new ones.
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    ASSERT_TRUE(dir_.ok());
  }
  test::ToolBarStripScope strips_;
  test::TempFolder dir_{"toolbar"};
};

TEST_F(ToolBarTest, AStripLoadsOnlyWithAnImageForEveryButton) {
  CToolBar bar;
  EXPECT_FALSE(bar.LoadToolBar(999, {1, 2})) << "no strip";
  EXPECT_FALSE(bar.LoadToolBar(128, {1, 2, 0, 3, 4, 5, 6})) << "six buttons, five images";
  // The separator counts as a button but uses up no image: the six entries get images 0, 1, none,
  // 2, 3 and 4. The two refused loads before do not stop this one.
  ASSERT_TRUE(bar.LoadToolBar(128, {1, 2, 0, 3, 4, 5}));
  EXPECT_EQ(bar.GetCount(), 6u);
  EXPECT_EQ(bar.GetButton(3).image, 2) << "separators take no image";
  EXPECT_EQ(bar.GetButton(2).image, -1);
  EXPECT_EQ(bar.CommandToIndex(3), 3);
  // 0 marks a separator and is not a command, so it is not found although index 2 holds it.
  EXPECT_EQ(bar.CommandToIndex(0), -1);
  EXPECT_TRUE(bar.ReplaceWithDropDown(4, u"YGrid"));
  EXPECT_FALSE(bar.ReplaceWithDropDown(77, u"XGrid"));
}

TEST_F(ToolBarTest, ButtonsDrawTheirImagesAndHitOnlyWhenEnabled) {
  CToolBar bar;
  ASSERT_TRUE(bar.LoadToolBar(129, {10, 0, 11, 12}));
  // The result tells whether any button's state changed. The first pass disables command 11 and
  // returns true; the second finds it disabled already and returns false.
  EXPECT_TRUE(bar.UpdateButtons([](CCmdUI& ui) { ui.Enable(ui.m_nID != 11); }));
  EXPECT_FALSE(bar.UpdateButtons([](CCmdUI& ui) { ui.Enable(ui.m_nID != 11); })) << "nothing changed";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, kToolBarHeight);
  {
    // The inner block ends the drawing context before the pixels are read.
    CDC dc;
    ASSERT_TRUE(dc.AttachSurface(surface));
    dc.SelectObject(StockFont(DEFAULT_GUI_FONT));
    bar.Layout(dc, POINT{0, 0}, 200);
    bar.Draw(dc, LightFrameLook());
  }
  // Cairo may hold back drawing, so it has to be flushed before the image memory is read directly.
  cairo_surface_flush(surface);
  const RECT first = bar.GetButton(0).rect;
  // The first button shows image 0 of strip 129, pixel for pixel, centred in its rectangle.
  const std::shared_ptr<gdi::BitmapData> strip = LoadResourceBitmap(129);
  ASSERT_TRUE(strip);
  cairo_surface_flush(strip->surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* art = cairo_image_surface_get_data(strip->surface);
  const int artStride = cairo_image_surface_get_stride(strip->surface);
  // The division drops a remainder, so an odd margin leaves the extra pixel on the right or below.
  // The drawing code must round the same way for the comparison to match.
  const int left = first.left + (first.right - first.left - kToolImageSize) / 2;
  const int top = first.top + (first.bottom - first.top - kToolImageSize) / 2;
  // Differences are counted so that a shifted image gives one failure, not one for each pixel.
  int differing = 0;
  for (int y = 0; y < kToolImageSize; ++y)
    for (int x = 0; x < kToolImageSize; ++x) {
      // Strides are in bytes and a pixel takes four. The mask removes the top byte, which RGB24
      // leaves undefined.
      const uint32_t drawn = *reinterpret_cast<const uint32_t*>(data + (top + y) * stride + (left + x) * 4) & 0xFFFFFF;
      const uint32_t image = *reinterpret_cast<const uint32_t*>(art + y * artStride + x * 4) & 0xFFFFFF;
      differing += drawn != image;
    }
  EXPECT_EQ(differing, 0);
  cairo_surface_destroy(surface);
  EXPECT_EQ(bar.HitTest(POINT{(first.left + first.right) / 2, 12}), 0);
  // Index 2 is command 11, disabled above; index 1 is the separator.
  const RECT disabled = bar.GetButton(2).rect;
  EXPECT_EQ(bar.HitTest(POINT{(disabled.left + disabled.right) / 2, 12}), -1);
  bar.SetVisible(false);
  // The same point hit button 0 while the bar was visible.
  EXPECT_EQ(bar.HitTest(POINT{(first.left + first.right) / 2, 12}), -1);
}

TEST_F(ToolBarTest, TheProfileKeepsVisibilityAndAnOrderOfTheSameButtonsOnly) {
  // Keeps the stored settings in this test's own folder.
  SetRegistryRoot(dir_.path());
  CWinAppProfile profile(u"Test");
  profile.SetRegistryKey(u"TARVESKO");
  CToolBar bar;
  ASSERT_TRUE(bar.LoadToolBar(128, {1, 2, 0, 3}));
  bar.SetVisible(false);
  ASSERT_TRUE(bar.SaveState(profile, u"ToolBar"));
  // The strip number is part of the section name, and separators are stored as 0.
  EXPECT_EQ(profile.GetProfileString(u"ToolBar-128", u"Buttons"), u"1,2,0,3");
  struct Case {
    const char16_t* stored;
    std::vector<UINT> order;
  };
  // A stored order is used only if it holds exactly the loaded ids, each as often as before.
  // Otherwise the loaded order stays whole; no part of the bad text is applied.
  const Case cases[] = {
      {u"3,0,2,1", {3, 0, 2, 1}},     {u"3,2,1", {1, 2, 0, 3}},  // a button missing
      {u"3,0,2,1,1", {1, 2, 0, 3}},                              // one too many
      {u"3,0,2,9", {1, 2, 0, 3}},                                // a stranger
      {u"3,,2,1,0", {1, 2, 0, 3}},                               // an empty piece
      {u"3,0,2,1x", {1, 2, 0, 3}},                               // not a number
      {u"999999,0,2,1", {1, 2, 0, 3}}                            // too long
  };
  for (const Case& c : cases) {
    // A new bar for each case keeps an accepted order from showing up in the next.
    CToolBar loaded;
    ASSERT_TRUE(loaded.LoadToolBar(128, {1, 2, 0, 3}));
    profile.WriteProfileString(u"ToolBar-128", u"Buttons", c.stored);
    loaded.LoadState(profile, u"ToolBar");
    // Only the order was overwritten, so the hidden state from SaveState still applies, even when
    // the order is refused.
    EXPECT_FALSE(loaded.IsVisible());
    EXPECT_EQ(loaded.ButtonIds(), c.order) << Utf16ToUtf8(c.stored);
  }
  // The root outlives the test, so it must not keep pointing at this folder.
  SetRegistryRoot("");
}

TEST(StatusBarTest, IndicatorsShowTheirNamesAndTheMessagePaneItsText) {
  CStatusBar bar;
  bar.SetIndicators({0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, ID_INDICATOR_KANA});
  ASSERT_EQ(bar.GetCount(), 5u);
  EXPECT_EQ(bar.GetPaneText(4), u"KANA");
  EXPECT_EQ(bar.GetPaneText(0), u"");
  bar.SetText(u"Ready");
  EXPECT_EQ(bar.GetPaneText(0), u"Ready");
  // Index 5 is one past the last pane.
  EXPECT_FALSE(bar.SetPaneText(5, u"x"));
  ASSERT_TRUE(test::UsePinnedFonts());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, kStatusBarHeight);
  {
    CDC dc;
    ASSERT_TRUE(dc.AttachSurface(surface));
    dc.SelectObject(StockFont(DEFAULT_GUI_FONT));
    bar.Draw(dc, LightFrameLook(), RECT{0, 0, 400, kStatusBarHeight});
  }
  cairo_surface_destroy(surface);
  // Read after Draw, which was given the 400-pixel width that these positions depend on.
  const std::vector<RECT>& rects = bar.PaneRects();
  ASSERT_EQ(rects.size(), 5u);
  EXPECT_EQ(rects[4].right, 396) << "the last indicator at the right edge";
  // The strict comparison requires a gap between neighbouring panes.
  for (size_t i = 1; i < 5; ++i) EXPECT_LT(rects[i - 1].right, rects[i].left);
  EXPECT_EQ(rects[0].left, 2);
}

}  // namespace
}  // namespace ost
