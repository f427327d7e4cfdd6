// The display-setting sheet's actions and row exchange: increment, toggles, the grid interval
// and its refit, the 1-2-5 rounding, zones, trip defaults, type-dependent cells, grouping by
// unit, the axis choices offered, paste, reading and writing records, and bad input.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/settings/DisplaySettingGadgets.h"
#include "tests/screens/settings/DisplaySettingSupport.h"
#include "ui/sheet/Choices.h"

namespace ost {
namespace {

using test::ChannelTable;
using test::DisplaySettingOptions;
using test::DisplaySettingRoot;
using test::Records;
using DisplaySettingSheet = test::DisplaySettingTest;

// Shows a DisplaySettingRoot in a test screen and gives the tests short access to its sheet by
// column entry and row. The root creates the element in its Build, so ds is read after Show has
// returned. Both pointers are borrowed: nothing here deletes them, and they are of use while the
// screen member lives.
struct Hosted {
  explicit Hosted(DisplaySettingOptions o = {}) : screen({.client = o.client}) {
    root = screen.Show<DisplaySettingRoot>(o);
    ds = root->element;
  }
  CGSheetArray* Col(int entry) const { return ds->Column(entry); }
  int Int(int entry, int row) const {
    // The preset -99 stands out when a read leaves v unwritten: the comparison in the test then
    // fails on -99 instead of on a plausible 0.
    int v = -99;
    Col(entry)->GetRowInt(row, &v);
    return v;
  }
  double Double(int entry, int row) const {
    double v = -99;
    Col(entry)->GetRowDouble(row, &v);
    return v;
  }
  // Reads the state of a single cell, not of the whole column, since type and axis changes hide or
  // lock cells row by row.
  uint32_t State(int entry, int row) const { return Col(entry)->GetRowOwnState(row); }
  // An in-place edit of a cell committed with the text, as the editor does it.
  void Edit(int entry, int row, const char16_t* text) {
    CGSheetArray* c = Col(entry);
    // FireEvent carries no row, so the current row has to be set first. The before-commit event
    // then comes ahead of the new text, while the cell still holds its old value, and the change
    // event comes last.
    c->SetCurrentRow(row);
    c->FireEvent(CG_EVENT_BEFORE_COMMIT);
    c->SetEditText(CString(text));
    c->FireEvent(CG_EVENT_VALUE_CHANGED);
  }
  test::TestScreen screen;
  DisplaySettingRoot* root = nullptr;
  CGDisplaySetting* ds = nullptr;
};

TEST(NiceStep, OneTwoFiveRoundingAndItsEdges) {
  // The result is the largest 1, 2 or 5 times a power of ten not above x, kept within 1e-16 and
  // 1e16. So 40 gives 20, 5 stays 5 and 3e17 is cut to 1e16, while zero and negative input give
  // the lower limit. The two values just under a power of ten must not be rounded up to it:
  // 99.99999999999999 gives 50, not 100.
  const struct {
    double x, expected;
  } cases[] = {{40, 20},     {99, 50},    {1, 1},      {7, 5},          {0.3, 0.2},
               {1e-20, 1e-16}, {3e17, 1e16}, {0, 1e-16}, {-5, 1e-16},     {2.5, 2},
               {35, 20},     {5, 5},      {1e16, 1e16}, {99.99999999999999, 50}, {9.999999999999999e-5, 5e-5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundDownToNiceStep(c.x), c.expected) << c.x;
  // NaN compares false with everything, so a plain range check would let it through; it has to end
  // at the lower limit too.
  EXPECT_DOUBLE_EQ(RoundDownToNiceStep(std::nan("")), 1e-16);
}

TEST_F(DisplaySettingSheet, IncrementFillsFromTheFirstRowsChannel) {
  Hosted h;
  ChannelTable channels(12, u"V");
  h.ds->SetChannelTable(channels.Count(), channels.Table());
  auto records = Records(8);
  records[3].channel = 10;
  h.ds->SetRows(8, records.data());
  h.ds->SetSelection(7, 3);  // reversed: rows 3 to 7
  h.ds->Increment();
  // Row 3 keeps channel 10 and row 4 gets 11, the last of the 12 channels. Rows 5 to 7 would need
  // 12 to 14, which the table does not have, so they are left without a channel instead of
  // wrapping round to 0.
  const int expected[] = {10, 11, -1, -1, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(h.ds->RowChannelIndex(3 + i), expected[i]) << i;
  CString text;
  h.Col(kIdChannel)->GetRowText(5, &text);
  EXPECT_EQ(text, CGGetDisplaySettingStyleRecord()->choiceTexts.none);
  h.Col(kIdChannel)->GetRowText(4, &text);
  EXPECT_EQ(text, CString(u"CH11"));
  // From a row without channel the whole range clears.
  for (int i = 0; i < 8; ++i) records[i].channel = i;
  // The other rows of the range now hold channels, so the -1 expected in rows 4 to 7 has to come
  // from Increment and not from an earlier empty state.
  records[3].channel = -1;
  h.ds->SetRows(8, records.data());
  EXPECT_EQ(h.ds->RowChannelIndex(5), 5);
  h.ds->SetSelection(3, 7);
  h.ds->Increment();
  for (int r = 3; r <= 7; ++r) EXPECT_EQ(h.ds->RowChannelIndex(r), -1) << r;
  // Row 2 lies just outside the selection and must keep its channel.
  EXPECT_EQ(h.ds->RowChannelIndex(2), 2);
}

TEST_F(DisplaySettingSheet, TogglesInvertOnlyWhenTheRangeAgrees) {
  Hosted h;
  // A range whose rows agree is inverted. A mixed range takes the value of its first row: 1, 0, 1
  // becomes all 1 and 0, 1, 1 becomes all 0, although most of its rows are 1.
  const struct {
    int values[3];
    int expected;
  } cases[] = {{{1, 0, 1}, 1}, {{1, 1, 1}, 0}, {{0, 0, 0}, 1}, {{0, 1, 1}, 0}};
  for (const auto& c : cases) {
    // The trip columns repeat every four entries: 16 is the switch of the first trip, 17 + 4 * k
    // the value of trip k and 18 + 4 * k its colour. The casts give the list the single element
    // type int.
    for (int entry : {static_cast<int>(kIdGridToggle), static_cast<int>(kIdTitle), 16 /* trip 1 */}) {
      for (int r = 0; r < 3; ++r) h.Col(entry)->SetRowInt(r, c.values[r]);
      h.ds->SetSelection(0, 2);
      h.ds->ToggleColumn(entry);
      for (int r = 0; r < 3; ++r) EXPECT_EQ(h.Int(entry, r), c.expected) << entry << " row " << r;
    }
  }
  // The number format toggle also sets the exponent form and 4 decimals.
  h.ds->SetSelection(0, 1);
  h.ds->ToggleColumn(kIdForm);
  CString text;
  // The value is written after the toggle, and its text is then read back to see that the exponent
  // form reached the scale column.
  h.Col(kIdScaleMax)->SetRowDouble(0, 100);
  h.Col(kIdScaleMax)->GetRowValueText(0, &text);
  EXPECT_EQ(h.Int(kIdForm, 0), 1);
  EXPECT_NE(text.Find(u'E'), -1);
}

TEST_F(DisplaySettingSheet, GridIntervalEditsAreRoundedOrRejected) {
  Hosted h;
  auto records = Records(4);
  records[1].gridInterval = 10;
  h.ds->SetRows(4, records.data());
  // The cases run in order on the same row, so a rejected entry shows the result of the one
  // before. 0.3 is rounded to 0.2; 150, wider than the 0 to 100 scale, and 0 both leave that 0.2.
  // Then 40 becomes 20, and 1e-20 leaves the 20 instead of being raised to the rounding's lower
  // limit.
  const struct {
    const char16_t* typed;
    double expected;
  } cases[] = {{u"7", 5}, {u"0.3", 0.2}, {u"150", 0.2}, {u"0", 0.2}, {u"40", 20}, {u"1e-20", 20}};
  for (const auto& c : cases) {
    h.Edit(kIdGridValue, 1, c.typed);
    // The cast makes a failure print the address of the text, as narrow streams do not print
    // char16_t strings.
    EXPECT_DOUBLE_EQ(h.Double(kIdGridValue, 1), c.expected) << static_cast<const void*>(c.typed);
  }
  // Scale 0 to 10 refits an interval of 20 to 2.
  h.Col(kIdGridValue)->SetRowDouble(2, 20);
  h.Col(kIdScaleMax)->SetRowDouble(2, 100);
  h.Edit(kIdScaleMax, 2, u"10");
  EXPECT_DOUBLE_EQ(h.Double(kIdGridValue, 2), 2);
}

TEST_F(DisplaySettingSheet, ZonesAreRepairedAndTripDefaultsFollowTheScale) {
  Hosted h;
  auto records = Records(3);
  // SetRows repairs zones while it takes the records. Equal ends are moved apart by 1 each, so 50
  // and 50 become 49 and 51, and reversed ends are swapped, so 70 and 30 become 30 and 70.
  records[0].zoneMin = records[0].zoneMax = 50;
  records[1].zoneMin = 70;
  records[1].zoneMax = 30;
  h.ds->SetRows(3, records.data());
  EXPECT_DOUBLE_EQ(h.Double(kIdZoneMin, 0), 49);
  EXPECT_DOUBLE_EQ(h.Double(kIdZoneMax, 0), 51);
  EXPECT_DOUBLE_EQ(h.Double(kIdZoneMin, 1), 30);
  EXPECT_DOUBLE_EQ(h.Double(kIdZoneMax, 1), 70);
  h.ds->SetSelection(2, 2);
  for (int k = 0; k < 4; ++k) h.ds->TripValueDefault(k);
  // On the 0 to 100 scale of row 2 the four trips default to the maximum, the minimum, three
  // quarters and one quarter of the range.
  const double trips[4] = {100, 0, 75, 25};
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(h.Double(17 + 4 * k, 2), trips[k]) << k;
  h.ds->TripColorDefault(2);
  EXPECT_EQ(h.Int(18 + 4 * 2, 2), 0x0080FF);
  // The colour is first set to 0, so the expected default cannot be a value left over from before.
  h.Col(kIdColor)->SetRowInt(2, 0);
  h.ds->ColorDefault();
  EXPECT_EQ(h.Int(kIdColor, 2), 0xFF0000);
}

TEST_F(DisplaySettingSheet, TypeHidesGridAndTripCells) {
  Hosted h;
  h.ds->SetRows(3, Records(3).data());
  // A state of 0 hides the cell. Type 1 hides the grid cells and keeps the trips, type 2 hides
  // both. Type 0 runs last on the same row, which shows that cells hidden by an earlier type come
  // back.
  const struct {
    int type;
    uint32_t grid, trip;
  } cases[] = {{1, 0, 3}, {2, 0, 0}, {0, 3, 3}};
  for (const auto& c : cases) {
    h.Col(kIdType)->SetRowInt(1, c.type);
    h.Col(kIdType)->SetCurrentRow(1);
    h.Col(kIdType)->FireEvent(CG_EVENT_VALUE_CHANGED);
    EXPECT_EQ(h.State(kIdGridToggle, 1), c.grid) << c.type;
    EXPECT_EQ(h.State(kIdGridValue, 1), c.grid) << c.type;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(h.State(17 + 4 * k, 1), c.trip) << c.type << " trip " << k;
  }
}

// Gives channel 3 a default scale of -1 to 10 and the others 0 to 10, so a grouping that compares
// scales has one channel to keep apart.
double ScaleMinOf(const CGKtDefaultChSetting* c) { return c->GetIndexInManager() == 3 ? -1 : 0; }
double ScaleMaxOf(const CGKtDefaultChSetting* c) { return 10; }

TEST_F(DisplaySettingSheet, GroupingByUnitJoinsLaterRowsOfTheSameUnit) {
  Hosted h;
  ChannelTable channels({u"V", u"V", u"mA", u"V"});
  h.ds->SetChannelTable(channels.Count(), channels.Table());
  auto records = Records(5);
  for (int i = 0; i < 4; ++i) records[i].channel = i;
  h.ds->SetRows(5, records.data());
  h.ds->SetSelection(0, 4);
  h.ds->GroupByUnit(false);
  // Rows 0, 1 and 3 share the unit V and use the axis of the first of them. Row 2 is alone with
  // mA, and row 4 has no channel and so no unit to match, so both keep their own axis.
  const int axes[] = {0, 0, 2, 0, 4};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(h.ds->RowAxis(r), axes[r]) << r;
  // A row that joined another axis still shows its mode and scale cells but they are not active,
  // because the row that owns the axis decides them. Rows 0 and 2 own theirs and stay active.
  EXPECT_EQ(h.State(kIdMode, 1), CG_STATE_VISIBLE);
  EXPECT_EQ(h.State(kIdScaleMin, 3), CG_STATE_VISIBLE);
  EXPECT_EQ(h.State(kIdMode, 2), CG_STATE_ACTIVE);
  EXPECT_EQ(h.State(kIdMode, 0), CG_STATE_ACTIVE);
  // With the scale: channel 3's default minimum differs, so it keeps its own axis.
  CGDisplaySetting::SetDefaultScaleMinHook(ScaleMinOf);
  CGDisplaySetting::SetDefaultScaleMaxHook(ScaleMaxOf);
  h.ds->GroupByUnit(true);
  // Rows 0 and 1 agree on 0 to 10 and stay together. Row 3 was on axis 0 after the first grouping,
  // so this also shows that grouping again can take a row off an axis.
  const int scaled[] = {0, 0, 2, 3, 4};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(h.ds->RowAxis(r), scaled[r]) << r;
  // Axis Default gives every row its own axis back.
  h.ds->AxisDefault();
  for (int r = 0; r < 5; ++r) EXPECT_EQ(h.ds->RowAxis(r), r) << r;
  EXPECT_EQ(h.State(kIdMode, 1), CG_STATE_ACTIVE);
  // Scale defaults from the hooks, -10 and 10 without channel.
  h.ds->ScaleDefault(false);
  // The two calls together set both ends of the scale, over the selection of rows 0 to 4 made
  // before the first grouping.
  h.ds->ScaleDefault(true);
  EXPECT_DOUBLE_EQ(h.Double(kIdScaleMin, 3), -1);
  EXPECT_DOUBLE_EQ(h.Double(kIdScaleMin, 4), -10);
  EXPECT_DOUBLE_EQ(h.Double(kIdScaleMax, 0), 10);
}

TEST_F(DisplaySettingSheet, AnAxisJoinedIsNoLongerOffered) {
  Hosted h;
  h.ds->SetRows(8, Records(8).data());
  // Row 4 leaves its own axis for axis 1, so axis 4 has no row left on it.
  h.Col(kIdAxisNo)->SetRowInt(4, 1);
  h.Col(kIdAxisNo)->SetCurrentRow(4);
  h.Col(kIdAxisNo)->FireEvent(CG_EVENT_VALUE_CHANGED);
  EXPECT_EQ(h.State(kIdType, 4), CG_STATE_VISIBLE);
  auto* combo = CGCast<CGSComboBoxsEx>(h.Col(kIdAxisNo));
  const auto offered = [&](int row) {
    // One combo serves all rows of the column, so its entries have to be prepared for the row in
    // question before they are listed.
    h.ds->OfferAxisEntries(row);
    int count = 0;
    std::vector<int> items;
    combo->ListShownItems(&count, &items);
    return items;
  };
  for (int row : {0, 2, 7}) {
    const std::vector<int> items = offered(row);
    EXPECT_EQ(std::count(items.begin(), items.end(), 4), 0) << row;
    EXPECT_EQ(std::count(items.begin(), items.end(), 1), 1) << row;
  }
  // Row 4 itself is still offered axis 4; otherwise it could not go back to its own axis.
  const std::vector<int> own = offered(4);
  EXPECT_EQ(std::count(own.begin(), own.end(), 4), 1);
}

TEST_F(DisplaySettingSheet, PasteRepeatsTheRecordsOverTheRangeAndKeepsOffColumns) {
  Hosted h;
  ChannelTable channels(8, u"V");
  h.ds->SetChannelTable(channels.Count(), channels.Table());
  h.ds->SetRows(8, Records(8).data());
  for (int r = 0; r < 8; ++r) h.Col(kIdColor)->SetRowInt(r, 0x123456);
  std::vector<SChannelDispParam> copied(2);
  h.ds->SetSelection(0, 1);
  // Copying real rows first fills the fields this test does not set, so the paste works on
  // complete records.
  ASSERT_EQ(h.ds->CopyRows(2, copied.data()), 2);
  copied[0].channel = 0;
  copied[0].mode = 0;
  copied[1].channel = 1;
  copied[1].mode = 1;
  copied[0].color = copied[1].color = 0x00FF00;
  // The colour paste toggle off.
  h.ds->PasteToggle(26)->SetValue(0);
  h.ds->SetSelection(2, 6);
  h.ds->PasteRows(2, copied.data());
  // The two records alternate over the five selected rows, and the last repeat is cut off after
  // its first record.
  const int expected[] = {0, 1, 0, 1, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(h.ds->RowChannelIndex(2 + i), expected[i]) << i;
    EXPECT_EQ(h.Int(kIdMode, 2 + i), expected[i]) << i;
    EXPECT_EQ(h.Int(kIdColor, 2 + i), 0x123456) << i;
  }
  // Row 7 lies past the selection, so the repeat must not run on into it.
  EXPECT_EQ(h.ds->RowChannelIndex(7), -1);
}

TEST_F(DisplaySettingSheet, RecordsGoInAndComeBackOut) {
  Hosted h;
  ChannelTable channels(6, u"V");
  h.ds->SetChannelTable(channels.Count(), channels.Table());
  auto records = Records(8);
  SChannelDispParam& p = records[2];
  p.channel = 5;
  p.show = 0;
  p.scaleMin = -3;
  p.scaleMax = 7;
  p.zoneMin = 10;
  p.zoneMax = 90;
  p.numberFormat = 1;
  p.meter = 1;
  p.color = 0x00ABCDEF;
  p.mode = 1;
  p.type = 1;
  p.titleOn = 1;
  std::u16string title = u"Flow";
  std::copy(title.begin(), title.end(), p.title);
  for (int k = 0; k < 4; ++k) {
    p.tripOn[k] = k % 2;
    p.tripValue[k] = k + 0.5;
    p.tripColor[k] = 0x10 * (k + 1);
  }
  p.gridOn = 1;
  p.gridInterval = 2;
  records[1].yAxisNo = 5;  // names a row that uses another axis: its own again
  records[5].yAxisNo = 2;  // joins row 2's axis
  h.ds->SetRows(8, records.data());
  // The buffer has room for 20 records but the sheet has 8 rows, so GetRows fills and reports 8.
  // The 77 put into the reserved field must survive, which shows that reading fills the record
  // field by field and leaves that one alone.
  std::vector<SChannelDispParam> out(20);
  out[2].reserved = 77;
  ASSERT_EQ(h.ds->GetRows(20, out.data()), 8);
  const SChannelDispParam& q = out[2];
  EXPECT_EQ(q.channel, 5);
  // The input never sets channelRepeat; the sheet writes the row's channel into it on the way out.
  EXPECT_EQ(q.channelRepeat, 5);
  EXPECT_EQ(q.show, 0);
  EXPECT_DOUBLE_EQ(q.scaleMin, -3);
  EXPECT_DOUBLE_EQ(q.scaleMax, 7);
  EXPECT_DOUBLE_EQ(q.zoneMin, 10);
  EXPECT_DOUBLE_EQ(q.zoneMax, 90);
  EXPECT_EQ(q.numberFormat, 1);
  EXPECT_EQ(q.meter, 1);
  EXPECT_EQ(q.color, 0x00ABCDEF);
  EXPECT_EQ(q.reserved, 77);
  EXPECT_EQ(q.mode, 1);
  EXPECT_EQ(q.type, 1);
  EXPECT_EQ(q.titleOn, 1);
  EXPECT_EQ(std::u16string(q.title), u"Flow");
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(q.tripOn[k], k % 2);
    EXPECT_DOUBLE_EQ(q.tripValue[k], k + 0.5);
    EXPECT_EQ(q.tripColor[k], 0x10 * (k + 1));
  }
  EXPECT_EQ(q.gridOn, 1);
  EXPECT_DOUBLE_EQ(q.gridInterval, 2);
  EXPECT_EQ(out[5].yAxisNo, 2);
  // Row 1 asked for axis 5, but row 5 is itself on axis 2. Joining it would make a chain, so row 1
  // falls back to its own axis.
  EXPECT_EQ(out[1].yAxisNo, 1);
  EXPECT_EQ(out[0].channel, -1);
}

TEST_F(DisplaySettingSheet, BadInputIsBoundedNotTrusted) {
  Hosted h;
  ChannelTable channels(12300, u"V");
  h.ds->SetChannelTable(channels.Count(), channels.Table());
  // The caller's table holds 12300 channels and the sheet takes fewer. The checks below place the
  // bound at 12200: index 12199 is accepted and the next one is not.
  EXPECT_EQ(h.ds->GetChannelCount(), kDisplaySettingMaxChannels);
  auto records = Records(8);
  records[0].channel = -5;
  records[1].channel = 20000;
  records[2].channel = 12250;  // in the caller's table, past the sheet's bound
  records[3].channel = 12199;
  records[0].yAxisNo = -1;
  records[1].yAxisNo = 60;
  std::u16string forty(40, u'x');
  std::copy(forty.begin(), forty.begin() + 31, records[4].title);  // the record's own limit
  h.ds->SetRows(8, records.data());
  EXPECT_EQ(h.ds->RowChannelIndex(0), -1);
  EXPECT_EQ(h.ds->RowChannelIndex(1), -1);
  EXPECT_EQ(h.ds->RowChannelIndex(2), -1);
  EXPECT_EQ(h.ds->RowChannelIndex(3), 12199);
  // Axis numbers that name no row, here -1 and 60 with 8 rows, fall back to the row's own axis.
  EXPECT_EQ(h.ds->RowAxis(0), 0);
  EXPECT_EQ(h.ds->RowAxis(1), 1);
  // A 40-unit title typed in the cell is cut to 30.
  h.Col(kIdTitle)->SetRowValueText(5, CString(forty.c_str()));
  std::vector<SChannelDispParam> out(8);
  h.ds->GetRows(8, out.data());
  // The record arrived with 31 characters, so both ways in, record and typed text, end at the same
  // 30.
  EXPECT_EQ(std::u16string(out[4].title).size(), 30u);
  EXPECT_EQ(std::u16string(out[5].title).size(), 30u);
  EXPECT_EQ(out[4].title[31], u'\0');
  // Increment runs out at the bound.
  h.ds->SetSelection(3, 4);
  h.ds->Increment();
  EXPECT_EQ(h.ds->RowChannelIndex(3), 12199);
  EXPECT_EQ(h.ds->RowChannelIndex(4), -1);
  // A picker answering past the bound binds nothing.
  CGDisplaySetting::SetChannelPickerHook([](int, CGKtDefaultChSetting* const*, int) { return 12250; });
  h.Col(kIdChannel)->SetCurrentRow(3);
  h.Col(kIdChannel)->FireEvent(CG_EVENT_CLICKED);
  // Row 3 held 12199 before the click, so an answer out of range clears the binding instead of
  // keeping the old channel.
  EXPECT_EQ(h.ds->RowChannelIndex(3), -1);
  // Negative counts and a missing table give no channels.
  h.ds->SetChannelTable(-5, channels.Table());
  EXPECT_EQ(h.ds->GetChannelCount(), 0);
  // Here the count is valid and the table is null, the reverse of the call before; either one
  // alone must give zero channels.
  h.ds->SetChannelTable(20, nullptr);
  EXPECT_EQ(h.ds->GetChannelCount(), 0);
  EXPECT_EQ(h.ds->RowChannelIndex(3), -1);
  EXPECT_EQ(h.ds->GetRows(-3, out.data()), 0);
}

TEST_F(DisplaySettingSheet, PickerClickBindsTheChosenChannel) {
  Hosted h;
  ChannelTable channels(4, u"V");
  h.ds->SetChannelTable(channels.Count(), channels.Table());
  h.ds->SetRows(3, Records(3).data());
  // The hook is a plain function pointer, so its lambda cannot capture and has to report through a
  // static. The start value -7 differs from the -1 expected for a row without channel, so a hook
  // that never ran is noticed.
  static int seenCurrent = -7;
  CGDisplaySetting::SetChannelPickerHook([](int count, CGKtDefaultChSetting* const*, int current) {
    seenCurrent = current;
    return count - 1;
  });
  h.Col(kIdChannel)->SetCurrentRow(1);
  h.Col(kIdChannel)->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(seenCurrent, -1);
  EXPECT_EQ(h.ds->RowChannelIndex(1), 3);
  h.ds->SetChannelNameMode(1);
  EXPECT_EQ(h.ds->GetChannelNameMode(), 1);
}

}  // namespace
}  // namespace ost
