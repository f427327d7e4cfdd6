// Digital displays and volumes: the value conversions of both widths, stepping at the limits and
// while held on the fake clock, hidden digits, and reviewed golden images on screen and printed.
#include <gtest/gtest.h>

#include <climits>

#include "tests/ui/framework/WidgetSupport.h"
#include "ui/framework/Digital.h"

namespace ost {
namespace {

using test::BuiltRoot;
using test::EventRecord;
using test::TestScreen;

class Digitals : public test::WidgetTest {};

POINT CentreOf(const CGPrimitive* e) {
  CGRect64 r;
  e->GetRectInRoot(&r);
  return POINT{static_cast<int32_t>((r.left + r.right) / 2), static_cast<int32_t>((r.top + r.bottom) / 2)};
}

TEST_F(Digitals, ValuesKeepTheirWidthAndTextsSaturate) {
  CGIntDigital narrow(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 60, 20, 0, 14);
  CGInt64Digital wide(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 60, 20, int64_t{0}, 14);
  int64_t v64 = 0;
  int v32 = 0;
  narrow.SetValue(int64_t{0x100000005});
  narrow.GetValue(&v64);
  EXPECT_EQ(v64, 5);
  narrow.SetValue(-3);
  narrow.GetValue(&v64);
  EXPECT_EQ(v64, -3);  // sign-extended
  wide.SetValue(int64_t{0x1FFFFFFFF});
  wide.GetValue(&v32);
  EXPECT_EQ(v32, -1);  // the low 32 bits
  wide.SetValue(-3);
  wide.GetValue(&v64);
  EXPECT_EQ(v64, -3);

  struct Case {
    const char16_t* text;
    int64_t narrow, wide;
  };
  const Case cases[] = {
      {u"12abc", 12, 12},
      {u"\uFF0D\uFF14\uFF12", -42, -42},
      {u"99999999999", INT_MAX, 99999999999},
      {u"-99999999999999999999", INT_MIN, INT64_MIN},
      {u"x", 0, 0},
  };
  for (const Case& c : cases) {
    narrow.SetEditText(CString(c.text));
    wide.SetEditText(CString(c.text));
    narrow.GetValue(&v64);
    EXPECT_EQ(v64, c.narrow);
    wide.GetValue(&v64);
    EXPECT_EQ(v64, c.wide);
  }
  CString text;
  wide.GetEditText(&text);
  EXPECT_EQ(text, u"0");
  wide.SetValue(INT64_MIN);
  wide.GetEditText(&text);
  EXPECT_EQ(text, u"-9223372036854775808");
}

TEST_F(Digitals, VolumesClampAndStepByOne) {
  CGDigitalVolume narrow(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 60, 20);
  CGDigitalVolume64 wide(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 60, 20);
  ASSERT_NE(narrow.GetUpButton(), nullptr);
  ASSERT_NE(narrow.GetDownButton(), nullptr);
  EXPECT_EQ(narrow.GetDownButton(), narrow.GetFirstChild());  // the down button is made first
  int64_t v = 0;
  narrow.SetValue(150);
  narrow.GetValue(&v);
  EXPECT_EQ(v, 100);
  narrow.SetEditText(CString(u"-5"));
  narrow.GetValue(&v);
  EXPECT_EQ(v, 0);
  // Crossed limits: every value becomes the upper one.
  wide.SetRange(int64_t{10}, int64_t{5});
  for (int64_t value : {int64_t{0}, int64_t{7}, int64_t{20}}) {
    wide.SetValue(value);
    wide.GetValue(&v);
    EXPECT_EQ(v, 5);
  }
  wide.GetUpButton()->OnAction();
  wide.GetValue(&v);
  EXPECT_EQ(v, 5);
  // At the top of the 32-bit range a step up stays there instead of wrapping to the bottom.
  narrow.SetRange(INT_MIN, INT_MAX);
  narrow.SetValue(INT_MAX);
  narrow.GetUpButton()->OnAction();
  narrow.GetValue(&v);
  EXPECT_EQ(v, INT_MAX);
  wide.SetRange(INT64_MIN, INT64_MAX);
  wide.SetValue(INT64_MIN);
  wide.GetDownButton()->OnAction();
  wide.GetValue(&v);
  EXPECT_EQ(v, INT64_MIN);
  // Layout: the up button at the top right, the down button below it.
  narrow.Layout();
  EXPECT_EQ(narrow.GetUpButton()->Rect(), CGRect64(50, 1, 59, 10));
  EXPECT_EQ(narrow.GetDownButton()->Rect(), CGRect64(50, 10, 59, 19));
}

TEST_F(Digitals, AHeldVolumeButtonStepsEveryHundredMillisecondsAndStopsAtTheLimit) {
  TestScreen screen;
  EventRecord record;
  CGDigitalVolume* volume = nullptr;
  screen.Show<BuiltRoot>([&](CGRoot* root) {
    volume = new CGDigitalVolume(root, 0, CG_STATE_ACTIVE, 10, 10, 80, 24);
    volume->SetValue(100);
    record.Watch(volume, "volume", {CG_EVENT_VALUE_CHANGED});
  });
  // At the upper limit, up changes, repaints and fires nothing.
  const COLORREF before = screen.Pixel(20, 20);
  const POINT up = CentreOf(volume->GetUpButton());
  screen.Click(up);
  int64_t v = 0;
  volume->GetValue(&v);
  EXPECT_EQ(v, 100);
  EXPECT_TRUE(record.events.empty());
  EXPECT_EQ(screen.Pixel(20, 20), before);

  volume->SetValue(5);
  volume->Redraw();
  const POINT down = CentreOf(volume->GetDownButton());
  screen.Press(down);
  volume->GetValue(&v);
  EXPECT_EQ(v, 4);
  screen.Advance(99);
  volume->GetValue(&v);
  EXPECT_EQ(v, 4);
  screen.Advance(1);
  volume->GetValue(&v);
  EXPECT_EQ(v, 3);
  screen.Move({300, 190});  // still held outside: it keeps stepping
  screen.Advance(300);
  volume->GetValue(&v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(record.events.size(), 5u);
  screen.Advance(500);
  EXPECT_EQ(record.events.size(), 5u);  // no more events at the limit
  screen.Release({300, 190});
  EXPECT_EQ(CGGetRunningTimer(), 0);
}

// Displays and volumes: right- and centre-aligned, hidden digits, a disabled volume, the 64-bit
// volume with its own colours and its down button held; on screen and printed.
class DigitalScreen : public test::PrintableRoot {
 public:
  using PrintableRoot::PrintableRoot;
  void Build() override {
    new CGIntDigital(this, 0, CG_STATE_ACTIVE, 10, 10, 90, 24, 12345, 16);
    new CGInt64Digital(this, 0, CG_STATE_ACTIVE, 110, 10, 180, 24, 2, CG_ALIGN_CENTER, RGB(255, 255, 0), RGB(0, 0, 90),
                       CG_BLACK, RGB(120, 120, 200), 16, INT64_MIN);
    new CGIntDigital(this, 0, CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT, 10, 40, 90, 24, 999, 16);
    auto* volume = new CGDigitalVolume(this, 0, CG_STATE_ACTIVE, 110, 40, 80, 24);
    volume->SetValue(42);
    auto* disabled = new CGDigitalVolume(this, 0, CG_STATE_VISIBLE, 200, 40, 80, 24);
    disabled->SetValue(7);
    held = new CGDigitalVolume64(this, 0, CG_STATE_ACTIVE, 110, 70, 120, 24, RGB(0, 255, 128), RGB(30, 60, 30),
                                 CG_BLACK, RGB(160, 200, 160));
    held->SetRange(int64_t{0}, int64_t{10000000000});
    held->SetValue(int64_t{9876543210});
  }
  CGDigitalVolume64* held = nullptr;
};

TEST_F(Digitals, TheDisplaysMatchTheirReviewedGoldenImagesOnScreenAndPrinted) {
  TestScreen screen({.client = {300, 104}});
  auto* root = screen.Show<DigitalScreen>();
  const POINT down = CentreOf(root->held->GetDownButton());
  screen.Press(down);
  test::ExpectScreenGolden(screen, "digitals");
  screen.Release(down);
  test::ExpectPrintedGolden(screen, "digitals_printed", 100);
}

}  // namespace
}  // namespace ost
