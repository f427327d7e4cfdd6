// The value-axis strip of a waveform area: setting records with the bound channels, the print
// columns (the selected one brought into print, the rest left out once), copying a setting, the
// trips' axes, and on the headless screen the hover header, its 100 ms pause, the pick strip's
// zoom control with the wheel, the collapse toggle and the area's hooks in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/GraphDraw.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgYAxisScreen.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/engine/NgZoom.h"
#include "graph/sources/NgChannel.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Button.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

class LabelledChannel : public CGNgChannel {
 public:
  LabelledChannel(const char16_t* name, bool steps) : name_(name), steps_(steps) {}
  void GetLabel(int kind, CString* text) const override {
    *text = name_;
    if (kind == 1) *text += u"-tag";
    if (kind == 2) *text += u"-comment";
  }
  int IsStepLine() const override { return steps_ ? 1 : 0; }
  void GetExtraText1(CString* text) const override { *text = u"OFF"; }
  void GetExtraText2(CString* text) const override { *text = u"ON"; }

 private:
  CString name_;
  bool steps_;
};

SNgYAxisSetting Record(int channel, int expanded = kNgAxisExpanded) {
  SNgYAxisSetting r;
  r.shown = 1;
  r.expandedState = expanded;
  r.lower = 0;
  r.upper = 100;
  r.lowerBand = 0;
  r.upperBand = 100;
  r.channelIndex = channel;
  return r;
}

struct Strip {
  explicit Strip(int axes) : manager(nullptr, 0, 3, 0, 0, 200, 400) {
    manager.CreateAxes(axes);
    manager.SetPlotArea(0, 400);
  }
  ~Strip() { CGNgYAxis::ResetClassSettings(); }
  CGNgYAxisManager manager;
};

TEST(NgYAxisStrip, RecordsWithTheBoundChannels) {
  LabelledChannel steps(u"Valve", true), line(u"Flow", false);
  CGNgChannel* channels[] = {&steps, &line};
  Strip strip(3);
  EXPECT_EQ(strip.manager.GetAxis(0)->GetState(), 0u);  // hidden until a record shows it
  strip.manager.BindChannels(2, channels);
  SNgYAxisSetting records[] = {Record(0), Record(1), Record(5)};
  records[1].shown = 0;
  strip.manager.ApplyAxisSettings(2, records);
  const CGNgYAxis* first = strip.manager.GetAxis(0);
  EXPECT_EQ(first->GetState(), 3u);
  EXPECT_EQ(strip.manager.GetAxis(1)->GetState(), 0u);  // its record's shown flag is clear
  EXPECT_EQ(strip.manager.GetAxis(2)->GetState(), 0u);  // fewer records than axes
  // The step-line channel gives its state texts; the others have none.
  strip.manager.SetOption(true);
  EXPECT_TRUE(first->UsesStateTexts());
  EXPECT_FALSE(strip.manager.GetAxis(1)->UsesStateTexts());

  // A channel index outside the bound channels: no texts, the record still applied.
  strip.manager.ApplyAxisSettings(3, records);
  const CGNgYAxis* third = strip.manager.GetAxis(2);
  EXPECT_EQ(third->GetState(), 3u);
  EXPECT_FALSE(third->UsesStateTexts());
  EXPECT_EQ(third->GetTop(), 100.0);

  SNgYAxisSetting back[3];
  strip.manager.GetAxisSettings(3, back);
  EXPECT_EQ(back[0].shown, 1);
  EXPECT_EQ(back[1].shown, 0);
  EXPECT_EQ(back[2].channelIndex, 5);  // given back as it came

  // A copy takes the setting and, after a drag of the source, its band.
  strip.manager.SetDisplayKind(kNgZoneFree);
  CGNgYAxis* source = strip.manager.GetAxis(0);
  source->SetStoredBand(0.5, 0.75);
  strip.manager.SetDisplayKind(kNgZoneFree);
  strip.manager.LayoutColumns();
  source->OnLButtonDown(0, CGPoint64(source->Rect().left + 2, 250));
  source->OnMouseMove(1, CGPoint64(source->Rect().left + 2, 270));
  source->OnLButtonUp(0, CGPoint64(source->Rect().left + 2, 270));
  strip.manager.CopyAxisSetting(0, 2);
  EXPECT_NEAR(strip.manager.GetAxis(2)->GetStoredBandTop(), 0.55, 1e-9);
  EXPECT_NEAR(strip.manager.GetAxis(2)->GetBandBottom(), 0.8, 1e-9);
}

TEST(NgYAxisStrip, PrintColumnsBringTheSelectedAxisIn) {
  const int oldFont = CGGetBaseFontSize();
  CGSetBaseFontSize(14);
  Strip strip(4);
  SNgYAxisSetting records[] = {Record(-1, 1), Record(-1, 1), Record(-1, 1), Record(-1, 1)};
  strip.manager.ApplyAxisSettings(4, records);
  strip.manager.SetPrintPlotArea(0, 800);
  strip.manager.SetSelectedAxis(3);
  strip.manager.SetPrintColumnCount(2);
  strip.manager.ScalePrintLayout(2);
  // Columns 3 and 1 exchanged their axes: the selected axis prints in column 1.
  EXPECT_EQ(strip.manager.ColumnOf(3), 1);
  EXPECT_EQ(strip.manager.ColumnOf(1), 3);
  EXPECT_TRUE(strip.manager.GetAxis(0)->IsPrintEnabled());
  EXPECT_TRUE(strip.manager.GetAxis(3)->IsPrintEnabled());
  EXPECT_FALSE(strip.manager.GetAxis(1)->IsPrintEnabled());
  EXPECT_FALSE(strip.manager.GetAxis(2)->IsPrintEnabled());
  // Collapsed columns on paper: trunc(3 x 14) wide, 12 apart; column 0 nearest the plot.
  const int64_t w = 42, gap = 12;
  EXPECT_EQ(strip.manager.GetAxis(0)->PrintRect().left, 4 * w + 3 * gap);
  int64_t first = 0, second = 0;
  strip.manager.GetPrintExtents(&first, &second);
  EXPECT_EQ(first, 4 * w + 3 * gap + 10 + 5);
  EXPECT_EQ(second, 2 * w + gap + 10);  // the axis of column 2, the print limit
  // A column left out skips one print pass and prints again from the next.
  CGNgYAxis* skipped = strip.manager.GetAxis(2);
  skipped->PrintDraw(nullptr, nullptr);
  EXPECT_TRUE(skipped->IsPrintEnabled());

  // A print offset leaves out the columns that start left of it.
  strip.manager.SetPrintColumnCount(4);
  strip.manager.SetPrintOffset(w + 1);
  strip.manager.ScalePrintLayout(2);
  int enabled = 0;
  for (int i = 0; i < 4; ++i) enabled += strip.manager.GetAxis(i)->IsPrintEnabled();
  EXPECT_EQ(enabled, 3);
  CGSetBaseFontSize(oldFont);
}

TEST(NgYAxisStrip, TripsDrawOnTheAxesOfTheLayout) {
  Strip strip(3);
  SNgYAxisSetting records[] = {Record(-1), Record(-1), Record(-1)};
  records[2].scaleKind = kNgScaleTwoState;
  strip.manager.ApplyAxisSettings(3, records);
  strip.manager.SetSelectedAxis(1);
  struct Row {
    int kind;
    bool trips[3];
  } rows[] = {{kNgZoneFull, {false, true, false}},
              {kNgZoneSlide, {false, true, false}},
              {kNgZoneAuto, {true, true, false}},
              {-3, {false, true, false}},
              {9, {false, false, false}}};
  for (const Row& r : rows) {
    strip.manager.SetDisplayKind(r.kind);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(strip.manager.GetAxis(i)->ShowsTrips(), r.trips[i]) << r.kind << " " << i;
  }
}

// ---- On the headless screen

std::vector<int> g_sleeps;
void RecordSleep(int ms) { g_sleeps.push_back(ms); }

class TestArea : public CGNgWaveformIF {
 public:
  using CGNgWaveformIF::CGNgWaveformIF;
  std::vector<std::string> calls;
  int selectedAxis = -2;

  int BuildParts(int, int axisCount, int) override {
    auto* strip = new CGNgYAxisScrlMgr(this, 0, 3, 0, 0, 200, 300, 0, 16);
    SetYAxisScrollManager(strip);
    strip->BuildParts(axisCount);
    return 1;
  }
  void Layout() override {
    CGNgYAxisScrlMgr* strip = GetYAxisScrollManager();
    strip->SetPosSize(0, 0, 200, GetHeight());
    GetYAxisManager()->SetPlotArea(40, GetHeight() - 80);
    strip->GetAxesWidth();
  }
  void SetForeColor(COLORREF) override {}
  void SetBackColor(COLORREF) override {}
  void BindChannels(int, CGNgChannel* const*) override {}
  void SetSelection(int axis, int) override {
    selectedAxis = axis;
    if (GetYAxisScrollManager()) GetYAxisScrollManager()->SetFirstAxis(axis);
  }
  void SetChannelState(int, int, int) override {}
  void SetChannelLayout(int, const SNgChannelDisplayState*, int, const SNgChannelDisplayState*) override {}
  void SetTimeRange(const SPreciseTime&, const SPreciseTime&) override {}
  void SetLabelKind(int) override {}
  void SetLegendMode(int) override {}
  int GetLegendMode() override { return 0; }
  void SetScreenMode(int, int, int) override {}
  void ShowAlarms(int) override {}
  void SetGraphState(int, int, int) override {}
  void ShowLegend(int, int, int) override {}
  void GetSelection(int*, int*) override {}
  int GetChannelStates(int, SNgChannelDisplayState*) override { return 0; }
  void GetMarkRecords(int*, void*) override {}
  void SetTimeGridDensity(int) override {}
  void SetTimeGridShown(int) override {}
  void OnApplied(CGPrimitive*, int, int) override { calls.push_back("applied"); }
  void OnSelectionChanged(CGPrimitive*, int, int) override { calls.push_back("selection"); }
  void OnAxisClicked(CGPrimitive*, int code, int) override { calls.push_back("clicked " + std::to_string(code)); }
  void OnAxisStateChanged(CGPrimitive*, int, int) override { calls.push_back("state"); }
};

class AreaRoot : public CGRoot {
 public:
  explicit AreaRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(0, 0, 255), nullptr, 0) {}
  void Build() override {
    area = new TestArea(this, 0, 3, 0, 0, 400, 300, 0, 1);
    area->BuildParts(0, 2, 0);
    SNgYAxisSetting records[] = {Record(-1), Record(-1)};
    area->SetAxisSettings(2, records);
    area->LayoutAll();
  }
  TestArea* area = nullptr;
};

POINT Client(const CGPrimitive* e, int64_t dx, int64_t dy, bool fromRight = false) {
  CGRect64 r;
  e->GetRectInRoot(&r);
  return POINT{static_cast<int>((fromRight ? r.right : r.left) + dx), static_cast<int>(r.top + dy)};
}

TEST(NgYAxisStrip, HoverHeaderZoomAndToggleOnTheScreen) {
  ASSERT_TRUE(test::UsePinnedFonts());
  g_sleeps.clear();
  const CGSleepHook previous = CGSetGraphSleepHook(&RecordSleep);
  test::TestScreen screen({.client = {400, 300}});
  auto* root = screen.Show<AreaRoot>();
  TestArea* area = root->area;
  ASSERT_EQ(area->GetYAxisCount(), 2);
  CGNgYAxis* axis = area->GetYAxisAt(0);
  ASSERT_TRUE(axis->IsShownAxis());
  CGRect64 r;
  axis->GetRectInRoot(&r);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.bottom, 260);
  EXPECT_GT(r.left, area->GetYAxisAt(1)->Rect().left);  // column 0 next to the plot

  // Hover: the header and a pause of 100 ms through the graph layer's sleep.
  screen.Move(Client(axis, 5, 100));
  EXPECT_TRUE(axis->IsHovered());
  EXPECT_EQ(g_sleeps, std::vector<int>{100});
  EXPECT_EQ(axis->GetToggle()->GetState(), 3u);
  EXPECT_EQ(axis->GetSettingsButton()->GetState(), 3u);

  // The pick strip: the click selects the axis (hooks in order, at press and release) and
  // shows the zoom control about the clicked value.
  area->calls.clear();
  const POINT pick = Client(axis, -5, 110, true);
  double clicked = 0;
  axis->PixelToValue(pick.y, clicked);
  screen.Click(pick);
  EXPECT_EQ(area->selectedAxis, 0);
  const std::vector<std::string> once = {"selection", "applied", "clicked 2", "state"};
  ASSERT_EQ(area->calls.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(area->calls.begin(), area->calls.begin() + 4), once);
  CGNgZoom* zoom = axis->GetZoom();
  EXPECT_EQ(zoom->GetState(), 3u);
  EXPECT_DOUBLE_EQ(zoom->GetCentre(), clicked);

  // The wheel goes to the zoom control: one step in halves the range about the centre.
  screen.Wheel(pick, 1);
  EXPECT_EQ(zoom->GetLevel(), -2);
  EXPECT_NEAR(axis->GetTop() - axis->GetBottom(), 50.0, 1e-9);
  EXPECT_NEAR((clicked - axis->GetBottom()) / (axis->GetTop() - axis->GetBottom()), clicked / 100.0, 1e-9);

  // The toggle collapses the axis and tells the area.
  area->calls.clear();
  screen.Click(Client(axis->GetToggle(), 4, 4));
  EXPECT_EQ(axis->GetExpandedState(), kNgAxisCollapsed);
  EXPECT_EQ(zoom->GetState(), 0u);
  EXPECT_NE(std::find(area->calls.begin(), area->calls.end(), "state"), area->calls.end());

  // Leaving hides the header.
  screen.Move(POINT{390, 290});
  EXPECT_FALSE(axis->IsHovered());
  EXPECT_EQ(axis->GetToggle()->GetState(), 0u);
  CGSetGraphSleepHook(previous);
  CGNgYAxis::ResetClassSettings();
}

}  // namespace
}  // namespace ost
