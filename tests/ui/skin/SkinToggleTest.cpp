// The skinned check boxes and radio buttons: the skin's strip or the button's own in each of the
// four looks, the radio frame only while enabled and on, and the preferred width.
#include <gtest/gtest.h>

#include <climits>

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Draw.h"
#include "ui/skin/Root.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

using SkinToggles = test::SkinTest;

int FrameOf(COLORREF pixel) { return (static_cast<int>(GetBValue(pixel)) - 8) / 10; }
// The red channel the placeholder script gives an id's images.
int RedOf(int id) { return 64 + (id * 37) % 160; }

class ToggleScreen : public CGSkRoot {
 public:
  explicit ToggleScreen(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    skinCheck = new CGSkTogIconButton(this, 2, CG_STATE_ACTIVE, 10, 10, 100, 13, 0, 0, 12, u"Skin", 0, 0, 0, 0, 0);
    // Its own strip: the light group-box check strip, 13 x 13, four images, no mask.
    ownCheck = new CGSkTogIconButton(this, 3, CG_STATE_ACTIVE, 10, 30, 100, 13, 0, 0, 12, u"Own", CG_IMAGE_STRIP | 4,
                                     13, 13, 20072, 0);
    radio = new CGSkRadioIconButton(this, 4, CG_STATE_ACTIVE, 10, 50, 100, 17, 2, 0, 12, u"Radio", 4, 13, 13, 0, 0);
    empty = new CGSkParenthesesTogIconButton(this, 5, CG_STATE_ACTIVE, 10, 80, 100, 13, 1, 0, 12, u"", 0, 0, 0, 0, 0);
  }
  CGSkTogIconButton* skinCheck = nullptr;
  CGSkTogIconButton* ownCheck = nullptr;
  CGSkRadioIconButton* radio = nullptr;
  CGSkParenthesesTogIconButton* empty = nullptr;
};

TEST_F(SkinToggles, StripsOfTheFourLooksAndTheRadioFrame) {
  test::TestScreen screen;
  CGApplyDarkSkin();
  auto* root = screen.Show<ToggleScreen>();
  struct Look {
    uint32_t state;
    int on;
    int frame;
  } looks[] = {{CG_STATE_ACTIVE, 0, 0}, {CG_STATE_ACTIVE, 1, 1}, {CG_STATE_VISIBLE, 0, 2}, {CG_STATE_VISIBLE, 1, 3}};
  for (const Look& look : looks) {
    for (CGSkTogIconButton* b : {root->skinCheck, root->ownCheck}) {
      b->SetState(look.state);
      b->SetValue(look.on);
      b->Redraw();
    }
    screen.Pump();
    const COLORREF skinPixel = screen.Pixel(16, 16), ownPixel = screen.Pixel(16, 36);
    EXPECT_EQ(FrameOf(skinPixel), look.frame) << look.frame;
    // The Dark check box's middle: its field, the tick over it when on, dimmer when disabled.
    const int skinRed[] = {60, 240, 32, 110};
    EXPECT_EQ(GetRValue(skinPixel), skinRed[look.frame]) << look.frame;
    EXPECT_EQ(FrameOf(ownPixel), look.frame) << look.frame;
    EXPECT_EQ(GetRValue(ownPixel), RedOf(20072)) << look.frame;
  }

  // The radio, on and enabled with frame width 2: two sunken rings around it; disabled, none.
  const COLORREF back = root->radio->GetBackColor() & 0x00FFFFFF;
  root->radio->SetValue(1);
  root->radio->Redraw();
  screen.Pump();
  EXPECT_NE(screen.Pixel(60, 50), back);
  root->radio->SetState(CG_STATE_VISIBLE);
  root->radio->Redraw();
  screen.Pump();
  EXPECT_EQ(screen.Pixel(60, 50), back);
}

// The skin's radio mark in both styles: a ring around the middle whether on or off, and a dot in
// the middle only when on; the corners of the mark's square keep the background.
TEST_F(SkinToggles, TheRadioMarkShowsARingAndADotWhenOn) {
  for (bool dark : {false, true}) {
    // A screen of its own for each style: a screen hosts one root.
    test::TestScreen screen;
    dark ? CGApplyDarkSkin() : CGApplyLightSkin();
    auto* root = screen.Show<ToggleScreen>();
    const COLORREF back = root->radio->GetBackColor() & 0x00FFFFFF;
    const int frame = CGSkRadioIconButton::GetSkin().Image.FrameWidth;
    // The 17-pixel square at (10, 50) centres the mark at (18, 58).
    const POINT middle{18, 58}, ring{18 - (frame / 2 - 1), 58}, corner{18 - frame / 2, 58 - frame / 2};
    COLORREF looks[2][3] = {};
    for (int on : {0, 1}) {
      root->radio->SetValue(on);
      root->radio->Redraw();
      screen.Pump();
      for (int i = 0; const POINT& p : {middle, ring, corner}) looks[on][i++] = screen.Pixel(p.x, p.y);
    }
    const auto dim = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 120; };
    for (int on : {0, 1}) {
      EXPECT_TRUE(dim(looks[on][1])) << dark << on;  // the ring
      EXPECT_EQ(looks[on][2], back) << dark << on;    // masked out
    }
    EXPECT_FALSE(dim(looks[0][0])) << dark;
    EXPECT_TRUE(dim(looks[1][0])) << dark;
    EXPECT_NE(looks[0][0], looks[1][0]) << dark;
  }
}

TEST_F(SkinToggles, PreferredWidthIsTheSquareAndTheCaption) {
  test::TestScreen screen;
  CGApplyLightSkin();
  auto* root = screen.Show<ToggleScreen>();
  SIZE size{};
  CString caption = u"Skin";
  CGFitTextToWidth(&size, root->skinCheck->GetFont(), INT_MAX, &caption);
  EXPECT_EQ(root->skinCheck->GetPreferredWidth(), 13 + size.cx);
  root->skinCheck->SetSize(100, 0);
  EXPECT_EQ(root->skinCheck->GetPreferredWidth(), size.cx);
  // Without a screen: half the font height for each byte of the caption.
  CGSkTogIconButton lone(nullptr, 1, CG_STATE_ACTIVE, 0, 0, 50, 10, 0, 0, 12, u"abc", 0, 0, 0, 0, 0);
  EXPECT_EQ(lone.GetPreferredWidth(), 10 + 3 * (CGFont::GetHeight(lone.GetFont()) / 2));
}

}  // namespace
}  // namespace ost
