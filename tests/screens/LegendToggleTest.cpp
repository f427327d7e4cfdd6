// The legend's all-channels button: all shown after a press with some hidden, all hidden after
// the next; the group's axis selection and the document's roots follow.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graph/engine/NgWaveformIF.h"
#include "model/params/DisplayParams.h"
#include "screens/DisplayHelpers.h"
#include "tests/screens/ScreensFixtures.h"

namespace ost {
namespace {

// A waveform area whose selection is fixed; everything else does nothing.
class StillArea : public CGNgWaveformIF {
 public:
  explicit StillArea(CGCore* parent) : CGNgWaveformIF(parent, 0, 3, 0, 0, 600, 400, 0, 1) {}
  int BuildParts(int, int, int) override { return 1; }
  void SetForeColor(COLORREF) override {}
  void SetBackColor(COLORREF) override {}
  void BindChannels(int, CGNgChannel* const*) override {}
  void SetSelection(int, int) override {}
  void SetDisplayKind(int) override {}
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
  // The pair 2 and 3 differs from the 0 and -1 used elsewhere in the test, so it can be recognised
  // when it turns up in the document's axis selection.
  void GetSelection(int* axis, int* row) override {
    *axis = 2;
    *row = 3;
  }
  // No states are handed out, so the toggle has to take the shown flags from the group and not
  // from the area.
  int GetChannelStates(int, SNgChannelDisplayState*) override { return 0; }
  void GetMarkRecords(int*, void*) override {}
  void SetTimeGridDensity(int) override {}
  void SetTimeGridShown(int) override {}
  void OnApplied(CGPrimitive*, int, int) override {}
  void OnSelectionChanged(CGPrimitive*, int, int) override {}
  void OnLegendChanged(CGPrimitive*, int, int) override {}
  void OnLegendClicked(CGPrimitive*, int, int) override {}
  void OnFinished(CGPrimitive*, int, int) override {}
};

class ToldRoot : public test::TablePrintRoot {
 public:
  using TablePrintRoot::TablePrintRoot;
  // The code is noted before the base class handles it, so the list keeps the order of arrival.
  void OnNotify(int code, void* data) override {
    codes.push_back(code);
    TablePrintRoot::OnNotify(code, data);
  }
  std::vector<int> codes;
};

// Gives one flag for each place the group reports, so the length of the result is also its channel
// count.
std::vector<int> ShownFlags(CGZRGroupData& group) {
  std::array<SGroupPlaceState, 50> states{};
  std::array<SGroupChannelRecord, 50> settings{};
  int n = 0, m = 0;
  group.GetChannelInfoLists(50, states.data(), n, 50, settings.data(), m);
  std::vector<int> shown;
  // Only the low byte is taken, so anything held above it does not disturb the comparison with 0
  // and 1.
  for (int i = 0; i < n; ++i) shown.push_back(states[size_t(i)].shown & 0xFF);
  return shown;
}

void SetShown(CGZRGroupData& group, const std::vector<int>& shown) {
  std::array<SGroupPlaceState, 50> states{};
  std::array<SGroupChannelRecord, 50> settings{};
  int n = 0, m = 0;
  // Both lists are read first because SetChannelInfoLists takes them back together. Only the shown
  // values change; the settings return as they came.
  group.GetChannelInfoLists(50, states.data(), n, 50, settings.data(), m);
  // Stops at the shorter of the two lists, so places without a given flag keep theirs.
  for (int i = 0; i < n && size_t(i) < shown.size(); ++i) states[size_t(i)].shown = uint16_t(shown[size_t(i)]);
  group.SetChannelInfoLists(n, states.data(), m, settings.data());
}

TEST(LegendToggle, ShowsAllThenHidesAll) {
  test::GroupedDocument d({4});
  ASSERT_TRUE(d.loaded);
  CGZRGroupData* group = d.doc.GetGroupDataManager()->GetCurrentGroup();
  ASSERT_NE(group, nullptr);
  // The flag lists below have four entries, so the group must have exactly four places.
  ASSERT_EQ(ShownFlags(*group).size(), 4u);
  SetShown(*group, {1, 0, 1, 0});
  ASSERT_EQ(ShownFlags(*group), (std::vector<int>{1, 0, 1, 0}));

  ToldRoot root(&d.doc);
  auto* area = new StillArea(&root);
  // The button is a child of the area, and the toggle gets nothing but the button: area, root and
  // document must be reached from it.
  auto* button = new CGPrimitive(area, 7, 3, 0, 0, 16, 16);
  int32_t legend = 0, place = 0;

  // With 1, 0, 1, 0 at least one channel is hidden, so this press shows all of them rather than
  // turning each flag round.
  ToggleAllChannelsOfGroup(button);
  EXPECT_EQ(ShownFlags(*group), (std::vector<int>{1, 1, 1, 1}));
  d.doc.GetDisplayParams().GetYAxisParam().GetGroupAxis(0, legend, place);
  EXPECT_EQ(legend, 2);  // some were shown: the area's selection
  EXPECT_EQ(place, 3);
  // Four channels are handled in one press, but the root is told once.
  EXPECT_EQ(root.codes, std::vector<int>{4});

  ToggleAllChannelsOfGroup(button);
  EXPECT_EQ(ShownFlags(*group), (std::vector<int>{0, 0, 0, 0}));
  d.doc.GetDisplayParams().GetYAxisParam().GetGroupAxis(0, legend, place);
  // With everything hidden no channel can be selected, so axis and place are both -1.
  EXPECT_EQ(legend, -1);
  EXPECT_EQ(place, -1);

  ToggleAllChannelsOfGroup(button);
  EXPECT_EQ(ShownFlags(*group), (std::vector<int>{1, 1, 1, 1}));
  d.doc.GetDisplayParams().GetYAxisParam().GetGroupAxis(0, legend, place);
  EXPECT_EQ(legend, -1);  // none was shown
  // Coming from all hidden, the place goes to the first channel, and the area's 2 and 3 are not
  // used.
  EXPECT_EQ(place, 0);

  // A button outside any waveform area does nothing.
  root.codes.clear();
  // Its parent is the root itself, so there is no area between the two. The null button after it
  // must be ignored in the same way.
  auto* loose = new CGPrimitive(&root, 8, 3, 0, 0, 16, 16);
  ToggleAllChannelsOfGroup(loose);
  ToggleAllChannelsOfGroup(nullptr);
  EXPECT_TRUE(root.codes.empty());
}

}  // namespace
}  // namespace ost
