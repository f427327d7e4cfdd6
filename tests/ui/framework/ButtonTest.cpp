// Buttons on a hosted screen: the press, drag and release sequences, the toggles' events and
// looks, the image strips, the shared style colours, and a reviewed golden image of the looks.
#include <gtest/gtest.h>

#include "tests/ui/framework/WidgetSupport.h"
#include "ui/framework/Button.h"

namespace ost {
namespace {

using test::BuiltRoot;
using test::EventRecord;
using test::ResourceBitmaps;
using test::TestScreen;

constexpr COLORREF kNormalTopLeft = RGB(0xCA, 0xCA, 0xCA);
constexpr COLORREF kPressedTopLeft = RGB(0, 0, 0);
constexpr COLORREF kStrip[4] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(220, 200, 0)};

TEST(Buttons, AClickFiresOnceAfterDraggingOutAndBackAndNotAfterAReleaseOutside) {
  TestScreen screen;
  EventRecord record;
  CGPushButton* button = nullptr;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    button = new CGPushButton(root, 0, CG_STATE_ACTIVE, 20, 20, 80, 30, 14, u"OK");
    record.Watch(button, "ok", {CG_EVENT_CLICKED, CG_EVENT_VALUE_CHANGED});
  });
  EXPECT_EQ(screen.Pixel(20, 20), kNormalTopLeft);
  screen.Press({50, 35});
  EXPECT_EQ(screen.Pixel(20, 20), kPressedTopLeft);
  screen.Move({200, 120});
  EXPECT_EQ(screen.Pixel(20, 20), kNormalTopLeft);
  screen.Move({60, 30});
  EXPECT_EQ(screen.Pixel(20, 20), kPressedTopLeft);
  EXPECT_TRUE(record.events.empty());
  screen.Release({60, 30});
  EXPECT_EQ(record.events, (std::vector<std::string>{"ok 2"}));
  EXPECT_EQ(screen.Pixel(20, 20), kNormalTopLeft);

  record.Clear();
  screen.Press({50, 35});
  screen.Move({200, 120});
  screen.Release({200, 120});
  EXPECT_TRUE(record.events.empty());
  EXPECT_EQ(screen.Pixel(20, 20), kNormalTopLeft);
  // A repaint after the release shows the normal look too (nothing is pressed any more).
  screen.Root()->Redraw();
  screen.Pump();
  EXPECT_EQ(screen.Pixel(20, 20), kNormalTopLeft);
  // A disabled button takes no press.
  button->SetState(CG_STATE_VISIBLE);
  screen.Click({50, 35});
  EXPECT_TRUE(record.events.empty());
}

TEST(Buttons, TogglesFireTheirEventsAndAReleaseOutsideKeepsTheState) {
  TestScreen screen;
  EventRecord record;
  CGToggleButton* toggle = nullptr;
  CGTogIconButton* check = nullptr;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    toggle = new CGToggleButton(root, 0, CG_STATE_ACTIVE, 20, 20, 60, 30, 0);
    check =
        new CGTogIconButton(root, 0, CG_STATE_ACTIVE, 20, 80, 120, 20, 0, RGB(0, 0, 0), 14, u"Check", 0, 0, 0, 0, 0);
    record.Watch(toggle, "toggle", {CG_EVENT_BEFORE_COMMIT, CG_EVENT_VALUE_CHANGED, CG_EVENT_CLICKED});
    record.Watch(check, "check", {CG_EVENT_BEFORE_COMMIT, CG_EVENT_VALUE_CHANGED, CG_EVENT_CLICKED});
  });
  int value = -1;
  // One ring: the inner top-left colour (white) when off, the pressed set's (grey 9C) when on.
  EXPECT_EQ(screen.Pixel(20, 20), RGB(255, 255, 255));
  screen.Click({40, 30});
  EXPECT_EQ(record.events, (std::vector<std::string>{"toggle 1"}));
  EXPECT_EQ(toggle->GetValue(&value), CG_VALUE_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(screen.Pixel(20, 20), RGB(0x9C, 0x9C, 0x9C));

  // Pressed, it previews the state it would switch to; dragged out, it shows its own again.
  record.Clear();
  screen.Press({40, 30});
  EXPECT_EQ(screen.Pixel(20, 20), RGB(255, 255, 255));
  screen.Move({250, 150});
  EXPECT_EQ(screen.Pixel(20, 20), RGB(0x9C, 0x9C, 0x9C));
  screen.Release({250, 150});
  EXPECT_TRUE(record.events.empty());
  toggle->GetValue(&value);
  EXPECT_EQ(value, 1);

  screen.Click({30, 90});
  EXPECT_EQ(record.events, (std::vector<std::string>{"check 7", "check 1"}));
  EXPECT_EQ(check->IsOn(), 1);
  // Setting the value neither fires nor repaints.
  record.Clear();
  check->SetValue(0);
  EXPECT_TRUE(record.events.empty());
}

// The looks of strips, each probed at an image's centre.
TEST(Buttons, StripsServeTheLooksTheirImagesHave) {
  ResourceBitmaps bitmaps;
  ASSERT_TRUE(bitmaps.AddStrip(101, 16, 16, {kStrip[0], kStrip[1]}));
  ASSERT_TRUE(bitmaps.AddStrip(102, 30, 20, {kStrip[0], kStrip[1], kStrip[2], kStrip[3]}));
  ASSERT_TRUE(bitmaps.AddStrip(103, 16, 16, {kStrip[2]}));
  TestScreen screen;
  CGTogIconButton* offDisabled = nullptr;
  CGTogIconButton* onDisabled = nullptr;
  CGTogIconButton* none = nullptr;
  CGBitmapButton* shown = nullptr;
  CGBitmapButton* hidden = nullptr;
  CGIconButton* single = nullptr;
  const COLORREF back = RGB(212, 208, 200);
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    offDisabled = new CGTogIconButton(root, 0, CG_STATE_VISIBLE, 10, 10, 80, 20, 0, 0, 14, nullptr, 2, 16, 16, 101, 0);
    onDisabled = new CGTogIconButton(root, 0, CG_STATE_VISIBLE, 10, 40, 80, 20, 1, 0, 14, nullptr, 2, 16, 16, 101, 0);
    // A strip of no images: no image index at all, the background only.
    none = new CGTogIconButton(root, 0, CG_STATE_ACTIVE, 10, 70, 80, 20, 1, 0, 14, nullptr, 0, 16, 16, 101, 0);
    shown = new CGBitmapButton(root, 0, CG_STATE_VISIBLE, 120, 10, 30, 20);
    shown->SetButtonImages(102, 0);
    hidden = new CGBitmapButton(root, 0, 0, 120, 40, 30, 20);
    hidden->SetButtonImages(102, 0);
    single = new CGIconButton(root, 0, CG_STATE_ACTIVE, 200, 10, 30, 30, 1, 103, 0, 0);
  });
  EXPECT_EQ(screen.Pixel(20, 20), kStrip[1]);  // disabled off: image min(1, 2)
  EXPECT_EQ(screen.Pixel(20, 50), kStrip[1]);  // disabled on: image min(1, 3)
  EXPECT_EQ(screen.Pixel(20, 80), back);
  EXPECT_EQ(screen.Pixel(135, 20), kStrip[1]);  // state exactly 1: the disabled image
  EXPECT_EQ(screen.Pixel(135, 50), back);       // state 0: not drawn
  int image = -1, mask = -1;
  shown->GetImageIds(&image, &mask);
  EXPECT_EQ(image, 102);
  EXPECT_EQ(mask, 0);

  // An icon button with only a normal bitmap shows it in every look.
  EXPECT_EQ(screen.Pixel(215, 25), kStrip[2]);
  screen.Press({215, 25});
  EXPECT_EQ(screen.Pixel(215, 25), kStrip[2]);
  screen.Release({215, 25});
  single->SetState(CG_STATE_VISIBLE);
  screen.Root()->Redraw();
  EXPECT_EQ(screen.Pixel(215, 25), kStrip[2]);

  // An enabled bitmap button: hot under the pointer, normal again when it leaves, pressed while
  // held.
  shown->SetState(CG_STATE_ACTIVE);
  screen.Root()->Redraw();
  EXPECT_EQ(screen.Pixel(135, 20), kStrip[0]);
  screen.Move({135, 20});
  EXPECT_EQ(screen.Pixel(135, 20), kStrip[3]);
  screen.Press({135, 20});
  EXPECT_EQ(screen.Pixel(135, 20), kStrip[2]);
  screen.Release({135, 20});
  screen.Move({300, 180});
  EXPECT_EQ(screen.Pixel(135, 20), kStrip[0]);
  EXPECT_EQ(CGStripLookIndex(0, 2), -1);
}

TEST(Buttons, NewStyleColoursShowAtTheNextRepaintOfEveryButton) {
  TestScreen screen;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    new CGButton(root, 0, CG_STATE_ACTIVE, 10, 10, 40, 20, CG_BUTTON_TWO_RINGS);
    new CGPushButton(root, 0, CG_STATE_ACTIVE, 60, 10, 40, 20, 14, u"");
  });
  EXPECT_EQ(screen.Pixel(30, 20), RGB(0xC0, 0xC0, 0xC0));
  const CGButtonColors normal = CGButton::GetStyleColors(false);
  const CGButtonColors pressed = CGButton::GetStyleColors(true);
  CGButtonColors blue = normal;
  blue.face = RGB(40, 60, 200);
  CGButton::SetStyleColors(blue, pressed);
  EXPECT_EQ(screen.Pixel(30, 20), RGB(0xC0, 0xC0, 0xC0));
  screen.Root()->Redraw();
  EXPECT_EQ(screen.Pixel(30, 20), RGB(40, 60, 200));
  EXPECT_EQ(screen.Pixel(80, 20), RGB(40, 60, 200));
  CGButton::SetStyleColors(normal, pressed);
}

// Every button's looks: push buttons normal, held and disabled; flat and framed icon buttons,
// the flat one under the pointer; toggles off, on and disabled; check boxes in their four
// looks; a bitmap button.
TEST(Buttons, TheLooksMatchTheReviewedGoldenImage) {
  ResourceBitmaps bitmaps;
  const COLORREF box = RGB(255, 255, 255);
  ASSERT_TRUE(bitmaps.AddStrip(201, 13, 13, {box, RGB(0, 0, 0), RGB(200, 200, 200), RGB(96, 96, 96)}, true));
  ASSERT_TRUE(bitmaps.AddStrip(202, 16, 16, {RGB(0, 120, 200), RGB(0, 60, 140), RGB(150, 150, 150)}, true));
  ASSERT_TRUE(
      bitmaps.AddStrip(203, 40, 24, {RGB(90, 160, 90), RGB(170, 170, 170), RGB(40, 90, 40), RGB(140, 220, 140)}, true));
  TestScreen screen({.client = {300, 160}});
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    new CGPushButton(root, 0, CG_STATE_ACTIVE, 10, 10, 80, 26, 14, u"Normal");
    new CGPushButton(root, 0, CG_STATE_ACTIVE, 100, 10, 80, 26, 14, u"Held");
    new CGPushButton(root, 0, CG_STATE_VISIBLE, 190, 10, 80, 26, 14, u"Disabled");
    new CGIconButton(root, 0, CG_STATE_ACTIVE, 10, 46, 26, 26, 0, CG_IMAGE_STRIP | 3, 16, 16, 202, 0);
    new CGIconButton(root, 0, CG_STATE_ACTIVE, 46, 46, 26, 26, 1, CG_IMAGE_STRIP | 3, 16, 16, 202, 0);
    new CGIconButton(root, 0, CG_STATE_VISIBLE, 82, 46, 26, 26, 1, CG_IMAGE_STRIP | 3, 16, 16, 202, 0);
    new CGToggleButton(root, 0, CG_STATE_ACTIVE, 120, 46, 40, 26, 2, 0);
    new CGToggleButton(root, 0, CG_STATE_ACTIVE, 170, 46, 40, 26, 2, 1);
    auto* bitmap = new CGBitmapButton(root, 0, CG_STATE_ACTIVE, 220, 46, 40, 24);
    bitmap->SetButtonImages(203, 0);
    const char16_t* captions[4] = {u"Off", u"On", u"Disabled off", u"Disabled on"};
    for (int i = 0; i < 4; ++i) {
      new CGTogIconButton(root, 0, i < 2 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE, 10 + (i % 2) * 140, 90 + (i / 2) * 26,
                          130, 18, i % 2, RGB(0, 0, 0), 14, captions[i], 4, 13, 13, 201, 0);
    }
  });
  screen.Move({23, 59});
  screen.Press({140, 23});
  test::ExpectScreenGolden(screen, "buttons");
  screen.Release({140, 23});
}

}  // namespace
}  // namespace ost
