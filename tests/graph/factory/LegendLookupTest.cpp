// The waveform area's selection through the legend list the standard factory makes: a selection
// given by one half takes the other from the legend, the selection and channel states read back
// from it, and without a legend nothing is looked up.
#include <gtest/gtest.h>

#include <memory>

#include "graph/factory/GraphFactory.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgWaveform.h"
#include "tests/graph/engine/PlotFixture.h"

namespace ost {
namespace {

using test::TableChannel;

// The tests run one small waveform area twice, with the standard legend list and with a factory
// that returns none. Area binds three channels to two axes and lays everything out, then the tests
// select through the area and query the graph. With a legend the missing half of a selection is
// filled in. Without one the lookups give -1 and the output variables keep what the caller put in
// them.
class NoLegendFactory : public CGraphFactory {
 public:
  CGPrimitive* CreateLegendList(CGCore*, int, int, int, int, int, int) override { return nullptr; }
};

// Three channels: 0 and 2 on axis 0, 1 on axis 1; channel 0 hidden.
struct Area {
  // The parts are built first, then the channels bound, and only then does the layout refer to
  // them by index. The resulting groups are channels 0 and 2 on axis 0 and channel 1 on axis 1.
  explicit Area(IGraphFactory* factory) : c0(1.0, {1, 2}), c1(1.0, {1, 2}), c2(1.0, {1, 2}) {
    area = std::make_unique<CGNgWaveform>(nullptr, 0, 3, 0, 0, 1000, 500, 1, 0);
    area->BuildWithFactory(factory, 150, 2, 3);
    CGNgChannel* channels[] = {&c0, &c1, &c2};
    area->BindChannels(3, channels);
    SNgYAxisSetting axes[2];
    for (int i = 0; i < 2; ++i) axes[i].shown = 1, axes[i].upper = 100, axes[i].channelIndex = i;
    area->SetAxisSettings(2, axes);
    const int axisOf[] = {0, 1, 0};
    SNgChannelDisplayState states[3];
    for (int i = 0; i < 3; ++i)
      states[i].shown = i == 0 ? 0 : 1, states[i].channelArrayIndex = i, states[i].axisIndex = axisOf[i];
    area->SetChannelLayout(3, states, 0, nullptr);
    area->LayoutAll();
  }
  // The channels stand before the area because members are destroyed in reverse order: the area
  // was given pointers to them and so goes first.
  TableChannel c0, c1, c2;
  std::unique_ptr<CGNgWaveform> area;
};

TEST(LegendLookups, HalfASelectionIsCompletedFromTheLegend) {
  CGraphFactory factory;
  Area a(&factory);
  CGNgGraph* graph = a.area->GetGraph();
  ASSERT_NE(graph->GetLegend(), nullptr);
  EXPECT_EQ(graph->FindGroupOfChannel(1), 1);
  EXPECT_EQ(graph->FindGroupOfChannel(2), 0);
  EXPECT_EQ(graph->FindGroupOfChannel(7), -1);
  EXPECT_EQ(graph->FindLegendEntry(0), 2);  // channel 0 is hidden
  EXPECT_EQ(graph->FindLegendEntry(1), 1);
  // 9 is neither an axis nor a channel here, so a value GetSelection did not write would be
  // noticed.
  int axis = 9, channel = 9;
  // -1 marks the half not given. Axis 0 leads to channel 2, its first shown one, as channel 0 is
  // hidden; below, channel 1 leads back to axis 1.
  a.area->SetSelection(0, -1);
  a.area->GetSelection(&axis, &channel);
  EXPECT_EQ(axis, 0);
  EXPECT_EQ(channel, 2);
  a.area->SetSelection(-1, 1);
  a.area->GetSelection(&axis, &channel);
  EXPECT_EQ(axis, 1);
  EXPECT_EQ(channel, 1);
  a.area->SelectAxis(0);
  a.area->GetSelection(&axis, &channel);
  EXPECT_EQ(axis, 0);
  EXPECT_EQ(channel, 2);
  SNgChannelDisplayState states[3];
  // Filled with 7 beforehand, so the 0, 1 and 2 read below must have been written by the call.
  for (SNgChannelDisplayState& s : states) s.shown = 7, s.channelArrayIndex = 7;
  EXPECT_EQ(a.area->GetChannelStates(3, states), 3);
  EXPECT_EQ(states[0].shown, 0);
  EXPECT_EQ(states[1].shown, 1);
  EXPECT_EQ(states[2].channelArrayIndex, 2);
}

TEST(LegendLookups, WithoutALegendNothingIsLookedUp) {
  NoLegendFactory factory;
  Area a(&factory);
  CGNgGraph* graph = a.area->GetGraph();
  ASSERT_EQ(graph->GetLegend(), nullptr);
  EXPECT_EQ(graph->FindLegendEntry(0), -1);
  EXPECT_EQ(graph->FindGroupOfChannel(1), -1);
  // Neither call leaves a selection to read back without a legend, so GetSelection writes nothing
  // and both 9s survive.
  a.area->SetSelection(0, -1);
  a.area->SelectAxis(1);
  int axis = 9, channel = 9;
  a.area->GetSelection(&axis, &channel);
  EXPECT_EQ(axis, 9);
  EXPECT_EQ(channel, 9);
  SNgChannelDisplayState states[1];
  states[0].shown = 7;
  a.area->GetChannelStates(1, states);
  EXPECT_EQ(states[0].shown, 7);
}

}  // namespace
}  // namespace ost
