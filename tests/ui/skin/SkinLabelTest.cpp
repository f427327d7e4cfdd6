// The skinned labels: the skin's colours while enabled, the cut with dots of the omit label at
// its exact width and one pixel narrower, the time label's two lines, and the time-label
// manager's span texts and time hand-over.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/Labels.h"
#include "ui/skin/Root.h"

namespace ost {
namespace {

using SkinLabels = test::SkinTest;

constexpr COLORREF Plain(COLORREF c) { return c & 0x00FFFFFF; }
constexpr char16_t kText[] = u"Channel 12 alarm";

int WidthOf(CGFont* font, const char16_t* text, SIZE* size = nullptr) {
  SIZE s{};
  CString copy = text;
  CGFitTextToWidth(&s, font, INT_MAX, &copy);
  if (size) *size = s;
  return s.cx;
}

class LabelScreen : public CGSkRoot {
 public:
  LabelScreen(CGCore* parent, int labelWidth) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), width_(labelWidth) {}
  void Build() override {
    omit = new CGSkOmitLabel(this, 2, CG_STATE_ACTIVE, 10, 10, width_, 20, 0, 0, CG_ALIGN_LEFT, 0, 12, 0, kText);
    filled = new CGSkLabel(this, 3, CG_STATE_ACTIVE, 10, 40, 100, 20, 1, RGB(255, 0, 0), CG_ALIGN_LEFT, RGB(0, 255, 0),
                           12, 0, u"");
    group = new CGGroup(this, 4, CG_STATE_VISIBLE, 0, 70, 200, 40);  // shown, not enabled
    disabled = new CGSkSpanLabel(group, 5, CG_STATE_ACTIVE, 10, 5, 100, 30, 0);
  }
  CGSkOmitLabel* omit = nullptr;
  CGSkLabel* filled = nullptr;
  CGGroup* group = nullptr;
  CGSkSpanLabel* disabled = nullptr;

 private:
  int width_;
};

TEST_F(SkinLabels, OmitLabelIsWholeAtItsWidthAndCutWithDotsOnePixelNarrower) {
  test::TestScreen probe;
  CGApplyLightSkin();
  CGFont* font = CGGetFont(12, 0, 0);
  ASSERT_NE(font, nullptr);
  const int whole = WidthOf(font, kText);
  ASSERT_GT(whole, 40);
  const COLORREF text = Plain(CGSkLabel::GetSkin().TextColor);

  struct Case {
    int width;
    bool cut;
  } cases[] = {{whole, false}, {whole - 1, true}};
  for (const Case& c : cases) {
    test::TestScreen screen;
    auto* root = screen.Show<LabelScreen>(c.width);
    ASSERT_NE(root->omit->GetFont(), nullptr);
    // The dots' places of a cut text: after the longest beginning that fits width - 6.
    CString cut = kText;
    SIZE size{};
    CGFitTextToWidth(&size, root->omit->GetFont(), c.width - 6, &cut);
    int dots = 0;
    for (int i = 0; i < 3; ++i) dots += screen.Pixel(10 + size.cx + 2 * i, 10 + size.cy) == text;
    EXPECT_EQ(dots, c.cut ? 3 : 0) << c.width;
    // The gaps between the dots keep the background.
    if (c.cut) {
      EXPECT_NE(screen.Pixel(10 + size.cx + 1, 10 + size.cy), text);
    }
  }
}

TEST_F(SkinLabels, SkinColoursWhileEnabledAndDisabledColoursUnderADisabledAncestor) {
  test::TestScreen screen;
  CGApplyDarkSkin();
  auto* root = screen.Show<LabelScreen>(100);
  // Fill mode 1: the skin's BackColor, not the label's red.
  EXPECT_EQ(screen.Pixel(60, 50), Plain(CGSkLabel::GetSkin().BackColor));
  // The span label under a group that is not enabled: the Disabled fill and border.
  const SSkEntrySkin& entry = CGSkSpanLabel::GetSkin();
  EXPECT_EQ(screen.Pixel(15, 90), Plain(entry.DisabledFillColor));
  EXPECT_EQ(screen.Pixel(10, 90), Plain(entry.DisabledBorderColor));
  // Enabled again: the plain colours.
  root->group->SetState(CG_STATE_ACTIVE);
  root->Redraw();
  screen.Pump();
  EXPECT_EQ(screen.Pixel(15, 90), Plain(entry.FillColor));
  EXPECT_EQ(screen.Pixel(10, 90), Plain(entry.BorderColor));
}

// A stand-in for the UTC time label of the views above, recording the time it is handed.
class RecordingUtcLabel : public CGSkUtcTimeLabelPort {
 public:
  using CGSkUtcTimeLabelPort::CGSkUtcTimeLabelPort;
  void SetUtcTime(int64_t time, double fraction) override { calls.push_back({time, fraction}); }
  struct Call {
    int64_t time;
    double fraction;
  };
  std::vector<Call> calls;
};

TEST_F(SkinLabels, ManagerFormatsSpansAndHandsOverTheTime) {
  CGTimeLabelManager manager(nullptr, 1, CG_STATE_ACTIVE, 0, 0, 120, 40);
  auto* time = new RecordingUtcLabel(&manager, 2, CG_STATE_ACTIVE, 5, 5, 10, 10, 3);
  auto* span = new CGSkSpanLabel(&manager, 3, 0, 7, 7, 10, 10, 3);

  struct Case {
    int64_t span;
    int milliseconds;
    const char16_t* text;
  } cases[] = {
      {86399, 250, u"23:59:59.250"}, {86400, 250, u"1 00:00:00.250"}, {0, 0, u"00:00:00.000"},
      {90061, 7, u"1 01:01:01.007"}, {-61, 5, u"-00:01:01.005"},      {INT64_MIN, 0, u"-106751991167300 15:30:08.000"},
  };
  for (const Case& c : cases) {
    manager.SetTimes(1700000000, 250, c.span, c.milliseconds);
    CString text;
    span->GetText(&text);
    EXPECT_EQ(text, CString(c.text)) << c.span;
  }
  ASSERT_EQ(time->calls.size(), std::size(cases));
  EXPECT_EQ(time->calls[0].time, 1700000000);
  EXPECT_DOUBLE_EQ(time->calls[0].fraction, 0.25);

  manager.Layout();
  EXPECT_EQ(time->Rect().left, 0);
  EXPECT_EQ(span->GetWidth(), 120);
  EXPECT_EQ(span->GetHeight(), 40);
  manager.ShowSpan(1);
  EXPECT_EQ(time->GetState(), 0u);
  EXPECT_EQ(span->GetState(), CG_STATE_ACTIVE);
  manager.ShowSpan(0);
  EXPECT_EQ(time->GetState(), CG_STATE_ACTIVE);
  EXPECT_EQ(span->GetState(), 0u);
  manager.SetText(u"2026/12/27\n10:00:00.000");
  CString text;
  time->GetText(&text);
  EXPECT_EQ(text, CString(u"2026/12/27\n10:00:00.000"));
}

// The time label splits its text at the line feed: the date above the centre line, the time
// below; a text without one is drawn whole on both lines.
TEST_F(SkinLabels, TimeLabelLinesSplitAtTheLineFeed) {
  test::TestScreen screen;
  CGApplyLightSkin();
  const COLORREF fill = Plain(CGSkTimeLabel::GetSkin().FillColor);
  struct Case {
    const char16_t* text;
    bool above, below;
  } cases[] = {{u"12:00", true, true}, {u"Dec 27\n", true, false}, {u"\n10:30", false, true}};
  CGSkTimeLabel label(nullptr, 1, CG_STATE_ACTIVE, 0, 0, 120, 40, 3);
  for (const Case& c : cases) {
    CString text(c.text);
    label.SetText(text);
    test::Canvas canvas(120, 40, RGB(0, 0, 0));
    label.Draw(&canvas.dc);
    int above = 0, below = 0;
    for (int y = 2; y < 38; ++y)
      for (int x = 2; x < 118; ++x)
        if (canvas.At(x, y) != fill) (y < 20 ? above : below) += 1;
    EXPECT_EQ(above > 0, c.above) << text.str().size();
    EXPECT_EQ(below > 0, c.below) << text.str().size();
  }
}

}  // namespace
}  // namespace ost
