// The auxiliary windows' style slots as the frame's style routine fills them: Dark then Light
// swaps the progress window's frame and close button and the message image window's colours;
// the copy and print buttons stay; the bitmaps are fetched when the slot is filled.
#include <gtest/gtest.h>

#include "dialogs/AuxWindowStyles.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {
namespace {

using AuxWindowStyles = test::SkinWithMasterTest;

TEST_F(AuxWindowStyles, DarkToLightSwapsTheProgressFrameTheCloseButtonAndTheBand) {
  ApplyAuxWindowStyles(GetAuxWindowStyles(true));
  const SProgressWindowStyle dark = GetProgressWindowStyle();
  EXPECT_EQ(dark.Frame, (AuxStyleGroup{25120, 0, 5, 5}));
  EXPECT_EQ(dark.Borders, (AuxStyleGroup{2, 2, 2, 2}));
  EXPECT_EQ(dark.Close, (AuxStyleGroup{25121, 25122, 9, 9}));
  EXPECT_EQ(GetImageWindowStyle().Colors[0], 0x02535353);
  EXPECT_EQ(GetImageWindowStyle().Colors[1], 0x02000000);
  ASSERT_NE(dark.FrameImage, nullptr);
  EXPECT_EQ(CGBitmap::GetResourceId(dark.FrameImage), 25120);
  EXPECT_EQ(CGBitmap::GetResourceId(dark.CloseImage), 25121);
  EXPECT_EQ(CGBitmap::GetResourceId(dark.CloseMask), 25122);

  ApplyAuxWindowStyles(GetAuxWindowStyles(false));
  const SProgressWindowStyle& light = GetProgressWindowStyle();
  EXPECT_EQ(light.Frame, (AuxStyleGroup{25011, 0, 3, 3}));
  EXPECT_EQ(light.Borders, (AuxStyleGroup{1, 1, 1, 1}));
  EXPECT_EQ(light.Close, (AuxStyleGroup{25012, 25013, 9, 9}));
  EXPECT_EQ(CGBitmap::GetResourceId(light.FrameImage), 25011);
  EXPECT_EQ(CGBitmap::GetResourceId(light.CloseImage), 25012);
  EXPECT_EQ(CGBitmap::GetResourceId(light.CloseMask), 25013);
  // The frame image is the cache's: the same bitmap a second lookup answers.
  EXPECT_EQ(light.FrameImage, CGGetBitmap(25011));
  const SImageWindowStyle& image = GetImageWindowStyle();
  EXPECT_EQ(image.Colors[0], 0x02EFEDE8);
  EXPECT_EQ(image.Colors[1], 0x02333333);
  EXPECT_EQ(image.Colors[2], 0x02808080);
}

TEST_F(AuxWindowStyles, CopyAndPrintButtonsAreTheSameInBothStyles) {
  for (const bool dark : {true, false}) {
    ApplyAuxWindowStyles(GetAuxWindowStyles(dark));
    EXPECT_EQ(GetImageWindowStyle().Copy, (AuxStyleGroup{419, 420, 24, 24})) << dark;
    EXPECT_EQ(GetImageWindowStyle().Print, (AuxStyleGroup{421, 422, 24, 24})) << dark;
    EXPECT_EQ(GetFileInfoWindowStyle().Copy, (AuxStyleGroup{419, 420, 24, 24})) << dark;
    EXPECT_EQ(GetFileInfoWindowStyle().Print, (AuxStyleGroup{421, 422, 24, 24})) << dark;
    EXPECT_EQ(GetImageWindowStyle().Colors[2], 0x02808080) << dark;
  }
  // The two groups no window reads repeat the progress window's frame.
  for (const SAuxWindowStyles* s : {&kAuxWindowStylesDark, &kAuxWindowStylesLight}) {
    EXPECT_EQ(s->SpareFrame, s->ProgressFrame);
    EXPECT_EQ(s->SpareBorders, s->ProgressBorders);
  }
}

}  // namespace
}  // namespace ost
