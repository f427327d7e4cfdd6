// The group editor's display setting: Increment fills the selected rows with the placeable
// channels after the first row's, and replaces the sheet's own Increment.
#include <gtest/gtest.h>

#include <vector>

#include "screens/settings/ZRDisplaySetting.h"
#include "tests/screens/settings/DisplaySettingSupport.h"

namespace ost {
namespace {

// Hosts the sheet under test. sheet is null until Build has run, which Show must bring about
// before the test reads it.
class ZRRoot : public CGSkRoot {
 public:
  explicit ZRRoot(CGCore* parent) : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0) {}
  void Build() override {
    SDisplaySettingVisibility visibility;
    visibility.shown[3] = false;  // no meter column
    sheet = new CGZRDisplaySetting(this, kGroupEditorSheetId, CG_STATE_ACTIVE, 0, 0, 900, 400, &visibility, true, 12);
    sheet->Setup();
  }
  CGZRDisplaySetting* sheet = nullptr;
};

using ZRDisplaySetting = test::DisplaySettingTest;

TEST_F(ZRDisplaySetting, IncrementTakesOnlyPlaceableChannels) {
  test::TestScreen screen({.client = {900, 400}});
  auto* root = screen.Show<ZRRoot>();
  CGZRDisplaySetting* zr = root->sheet;
  ASSERT_EQ(zr->GetRowCount(), kGroupEditorRows);
  EXPECT_EQ(zr->GetFontSize(), 12);
  EXPECT_NE(CGCast<CGDisplaySetting>(root->FindById(kGroupEditorSheetId)), nullptr);
  test::ChannelTable channels(10, u"V");
  std::vector<uint8_t> flags(kDisplaySettingMaxChannels, 0);
  // Channels 0, 4, 5, 7 and 8 of the ten may be placed; Increment has to step over the rest.
  for (int i : {0, 4, 5, 7, 8}) flags[i] = 1;
  zr->SetChannelTable(channels.Count(), channels.Table(), flags.data());
  auto records = test::Records(kGroupEditorRows);
  // The first row keeps its channel, and the following rows take the next higher flagged ones.
  // From 4 over rows 3 to 8 that gives 4, 5, 7, 8, then -1 twice as none is left. An empty first
  // row empties the whole selection. An unflagged 6 stays in the first row and the search goes on
  // from it with 7.
  const struct {
    const char* what;
    int firstChannel;
    int first, last;
    std::vector<int> expected;
  } cases[] = {
      {"6 not placeable", 4, 3, 8, {4, 5, 7, 8, -1, -1}},
      {"first row empty", -1, 3, 6, {-1, -1, -1, -1}},
      {"last placeable first", 8, 3, 5, {8, -1, -1}},
      {"unplaceable first keeps its own", 6, 3, 5, {6, 7, 8}},
  };
  for (const auto& c : cases) {
    // Channel 1 is not placeable, so Increment cannot produce it below the first row: a 1 after
    // the click marks a row that was left alone, as the one behind the selection must be.
    for (auto& r : records) r.channel = 1;
    records[c.first].channel = c.firstChannel;
    zr->SetRows(kGroupEditorRows, records.data());
    zr->SetSelection(c.first, c.last);
    zr->ToolItem(kIdToolBase)->FireEvent(CG_EVENT_CLICKED);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(zr->RowChannelIndex(c.first + static_cast<int>(i)), c.expected[i]) << c.what << " " << i;
    }
    EXPECT_EQ(zr->RowChannelIndex(c.last + 1), 1) << c.what;
  }
  // No selection: every row from row 0's channel.
  for (auto& r : records) r.channel = -1;
  records[0].channel = 0;
  zr->SetRows(kGroupEditorRows, records.data());
  zr->SetSelection(-1, -1);
  zr->ToolItem(kIdToolBase)->FireEvent(CG_EVENT_CLICKED);
  // The five placeable channels are used up by row 4, so row 5 and those after it, down to row 49,
  // end up empty.
  const int all[] = {0, 4, 5, 7, 8, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(zr->RowChannelIndex(i), all[i]) << i;
  EXPECT_EQ(zr->RowChannelIndex(49), -1);
  // Without flags only the first row keeps its channel.
  zr->SetChannelTable(channels.Count(), channels.Table(), nullptr);
  // Row 1 held channel 4 from the click before; the -1 below shows that it is cleared, not just
  // skipped.
  zr->SetSelection(0, 2);
  zr->ToolItem(kIdToolBase)->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(zr->RowChannelIndex(0), 0);
  EXPECT_EQ(zr->RowChannelIndex(1), -1);
}

}  // namespace
}  // namespace ost
