// The skinned push and icon buttons on the headless screen: the face frame each look draws (the
// placeholder frames carry their index in the blue channel), the caption and its shadow, the
// hover face, and the click only on a release inside.
#include <gtest/gtest.h>

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Root.h"

namespace ost {
namespace {

using SkinButtons = test::SkinTest;

constexpr COLORREF Plain(COLORREF c) { return c & 0x00FFFFFF; }
// The frame a placeholder pixel belongs to.
// Text is drawn smoothed: a pixel near the colour counts.
bool Near(COLORREF a, COLORREF b) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(GetRValue(a), GetRValue(b)) + d(GetGValue(a), GetGValue(b)) + d(GetBValue(a), GetBValue(b)) < 48;
}
int FrameOf(COLORREF pixel) { return (static_cast<int>(GetBValue(pixel)) - 8) / 10; }

int g_clicks = 0;
void CountClick(CGPrimitive*, int, void*) { ++g_clicks; }

class ButtonScreen : public CGSkRoot {
 public:
  explicit ButtonScreen(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    push = new CGSkPushButton(this, 2, CG_STATE_ACTIVE, 10, 10, 80, 24, 12, u"OK");
    push->AddEventHandler(CG_EVENT_CLICKED, CountClick);
    disabled = new CGSkPushButton(this, 3, CG_STATE_VISIBLE, 10, 50, 80, 24, 12, u"Off");
    // A one-image strip (the light combo arrow, 8 x 5, through its 1-bit mask).
    icon = new CGSkIconButton(this, 4, CG_STATE_ACTIVE, 110, 10, 40, 24, 0, CG_IMAGE_STRIP | 1, 8, 5, 20003, 20004);
    value = new CGSkValueButton(this, 5, CG_STATE_ACTIVE, 110, 50, 40, 24, 12, u"7");
  }
  CGSkPushButton* push = nullptr;
  CGSkPushButton* disabled = nullptr;
  CGSkIconButton* icon = nullptr;
  CGSkValueButton* value = nullptr;
};

TEST_F(SkinButtons, FacesOfEachLookAndTheClickOnlyInside) {
  test::TestScreen screen;
  CGApplyLightSkin();
  auto* root = screen.Show<ButtonScreen>();
  const POINT face{10 + 6, 10 + 6};  // inside the face's centre patch, clear of the caption
  EXPECT_EQ(FrameOf(screen.Pixel(face.x, face.y)), 0);
  EXPECT_EQ(FrameOf(screen.Pixel(16, 56)), 1);  // disabled

  // The pointer over the button: the hover face.
  screen.Move({50, 20});
  EXPECT_EQ(FrameOf(screen.Pixel(face.x, face.y)), 3);
  // Pressed inside, then dragged out and released outside: nothing fires.
  g_clicks = 0;
  screen.Press({50, 20});
  EXPECT_EQ(FrameOf(screen.Pixel(face.x, face.y)), 2);
  screen.Move({200, 150});
  screen.Release({200, 150});
  EXPECT_EQ(g_clicks, 0);
  EXPECT_EQ(FrameOf(screen.Pixel(face.x, face.y)), 0);
  // A press and release inside fires once and leaves the hover face.
  screen.Click({50, 20});
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(FrameOf(screen.Pixel(face.x, face.y)), 3);

  // The one-image strip shows image 0 in every look: normal, hover, pressed.
  const POINT iconMiddle{130, 22};
  EXPECT_EQ(FrameOf(screen.Pixel(iconMiddle.x, iconMiddle.y)), 0);
  screen.Move(iconMiddle);
  EXPECT_EQ(FrameOf(screen.Pixel(iconMiddle.x, iconMiddle.y)), 0);
  screen.Press(iconMiddle);
  EXPECT_EQ(FrameOf(screen.Pixel(iconMiddle.x, iconMiddle.y)), 0);
  screen.Release(iconMiddle);

  // A style change shows at the next paint: the kept faces are those of the new skin.
  // The normal faces' red: light in the Light look, dark in the Dark one (their texts read there).
  screen.Move({300, 190});
  EXPECT_EQ(GetRValue(screen.Pixel(face.x, face.y)), 224);
  CGApplyDarkSkin();
  root->Redraw();
  screen.Pump();
  EXPECT_EQ(GetRValue(screen.Pixel(face.x, face.y)), 50);
  EXPECT_EQ(FrameOf(screen.Pixel(face.x, face.y)), 0);

  int v = 0;
  EXPECT_EQ(root->value->GetValue(&v), CG_VALUE_OK);
  EXPECT_EQ(v, -1);
  root->value->SetValue(12);
  root->value->GetValue(&v);
  EXPECT_EQ(v, 12);
}

// Three separate images whose pressed one does not load (no such resource) and no disabled one:
// every look falls back to the normal image (the placeholder Import glyph), drawn in its ink.
class FallbackScreen : public CGSkRoot {
 public:
  explicit FallbackScreen(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    icon = new CGSkIconButton(this, 2, CG_STATE_ACTIVE, 10, 10, 32, 32, 0, 603, 99, 0);
    off = new CGSkIconButton(this, 3, CG_STATE_VISIBLE, 60, 10, 32, 32, 0, 603, 99, 0);
  }
  CGSkIconButton* icon = nullptr;
  CGSkIconButton* off = nullptr;
};

TEST_F(SkinButtons, AnImageThatDoesNotLoadFallsBackToTheNormalOne) {
  test::TestScreen screen;
  CGApplyLightSkin();
  screen.Show<FallbackScreen>();
  const auto ink = [&](int left) {
    int n = 0;
    for (int y = 10; y < 42; ++y)
      for (int x = left; x < left + 32; ++x) n += Plain(screen.Pixel(x, y)) == RGB(30, 60, 130);
    return n;
  };
  const int normal = ink(10);
  EXPECT_GT(normal, 20);
  screen.Move({26, 26});
  EXPECT_EQ(ink(10), normal);  // hover
  screen.Press({26, 26});
  EXPECT_EQ(ink(10), normal);  // pressed
  screen.Release({26, 26});
  EXPECT_EQ(ink(60), normal);  // disabled
}

TEST_F(SkinButtons, DisabledCaptionKeepsItsShadow) {
  test::TestScreen screen;
  CGApplyDarkSkin();
  screen.Show<ButtonScreen>();
  const SSkPushButtonSkin& s = CGSkPushButton::GetSkin();
  int text = 0, shadow = 0;
  for (int y = 50; y < 74; ++y)
    for (int x = 10; x < 90; ++x) {
      const COLORREF p = screen.Pixel(x, y);
      text += Near(p, s.DisabledTextColor);
      shadow += Near(p, s.ShadowColor);
    }
  EXPECT_GT(text, 5);
  EXPECT_GT(shadow, 5);
}

}  // namespace
}  // namespace ost
