// Printout Setup over a scripted data window: the range list and its kept times, the clamps and
// the daylight start hour in the data's zone, the grids by page mode, the sub lists following
// their span by text, the split rows, a superimposed display's groups, Cancel, and the screen in
// both font size modes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "dialogs/PrintSettingDlg.h"
#include "dialogs/PrintSpans.h"
#include "foundation/ZoneTime.h"
#include "graph/overlays/UtcTimeLabel.h"
#include "model/params/PrintParam.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/dialog/DialogFixture.h"
#include "tests/support/screen/fixture/ScreenGolden.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/Entries.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// Europe/Berlin as a zone record: UTC+1, daylight from the last Sunday of March 02:00 to the
// last Sunday of October 03:00.
TIME_ZONE_INFORMATION Berlin() {
  TIME_ZONE_INFORMATION zone{};
  // A bias is the minutes added to local time to give UTC, so winter is -60 and summer is -60 +
  // -60 = -120, two hours ahead of UTC.
  zone.Bias = -60;
  zone.StandardBias = 0;
  zone.DaylightBias = -60;
  // wYear stays 0, which makes both dates yearly rules: wDay 5 then means the last such weekday of
  // the month, not the fifth day. Each hour is read on the clock in force just before the change.
  zone.StandardDate.wMonth = 10;
  zone.StandardDate.wDay = 5;
  zone.StandardDate.wDayOfWeek = 0;
  zone.StandardDate.wHour = 3;
  zone.DaylightDate.wMonth = 3;
  zone.DaylightDate.wDay = 5;
  zone.DaylightDate.wDayOfWeek = 0;
  zone.DaylightDate.wHour = 2;
  return zone;
}

// Answers the dialog from plain public fields, so a test can change a range while the dialog is
// open and see whether it is read again.
class ScriptedSource : public IPrintSettingSource {
 public:
  bool IsDataFile() const override { return dataFile; }
  TIME_ZONE_INFORMATION GetTimeZone() const override { return Berlin(); }
  void GetDataRange(int64_t& s, int64_t& e) const override {
    s = first;
    e = last;
  }
  // For a data file this is the data range itself. Otherwise it is a range of its own that shares
  // no second with first to last, so a test can tell which of the two the dialog asked for.
  void GetAllRange(int64_t& s, int64_t& e) const override {
    if (dataFile) return GetDataRange(s, e);
    s = fullStart;
    e = fullEnd;
  }
  void GetCursorRange(int64_t& a, int64_t& b) const override {
    a = cursorA;
    b = cursorB;
  }
  bool dataFile = true;
  int64_t first = 1700000000, last = 1700086400;  // 2023-11-14 22:13:20 UTC, a day
  int64_t fullStart = 1690000000, fullEnd = 1690003600;
  // -1 in both stands for cursors that are not set. The dialog is then expected to fall back to
  // the data range.
  int64_t cursorA = -1, cursorB = -1;
};

int ValueOf(const CGPrimitive* e) {
  int value = 0;
  e->GetValue(&value);
  return value;
}

// The screen against its reviewed image tests/dialogs/golden/<name>.png (written instead with
// OST_WRITE_GOLDEN set, to be looked at before it is committed).
void ExpectGoldenScreen(const test::TestScreen& screen, const std::string& name) {
  test::ExpectScreenGoldenIn("tests/dialogs/golden", screen, name, 50);
}

// Every value of the record, its header-item flags and groups byte by byte.
std::string Fingerprint(const SPrintParam& p) {
  // The header-item flags must stay first: the Cancel and OK test compares the first
  // kPrintHeaderItemCount bytes of a fingerprint directly with the record's flags.
  std::string out(reinterpret_cast<const char*>(p.GetHeaderItemFlags()), kPrintHeaderItemCount);
  uint8_t groups[kPrintGroupCount];
  int count = kPrintGroupCount;
  p.GetSelectedGroups(count, groups);
  out.append(reinterpret_cast<const char*>(groups), sizeof groups);
  // Widening every value to int64_t gives one fixed width without padding bytes, so equal records
  // give equal bytes.
  const int64_t values[] = {p.GetPrintRange(),        p.GetPageMode(),          p.GetLineWidth(),
                            p.GetGrid(),              p.GetSubGrid(),           p.GetCircularInterval(),
                            p.GetCircularSubInterval(), p.GetYAxisNumber(),     p.GetImageMarkOccupation(),
                            p.GetColorMode(),         p.GetMarkColors()[0],     p.GetMarkColors()[1],
                            p.GetStartTime().seconds, p.GetEndTime().seconds,   p.GetPrintGroupMode(),
                            p.GetFontHeight(),        p.GetLegendPosition(),    p.GetShowFlag()};
  out.append(reinterpret_cast<const char*>(values), sizeof values);
  const CString text = p.GetText();
  // The length is in UTF-16 units, hence two bytes each. The text is the one part of varying
  // length and comes last, so it cannot shift the parts before it.
  out.append(reinterpret_cast<const char*>(text.c_str()), text.GetLength() * 2);
  return out;
}

class PrintSettingTest : public test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    CGApplySkinStyle(CGSkinStyleKind::light);
    // One and two hours after the source's first second: inside the data range but equal to
    // neither end, so the record's times cannot be mistaken for the data's.
    record_.SetStartTime(1700003600);
    record_.SetEndTime(1700007200);
  }
  void TearDown() override {
    // The picker is set on the class, not on one dialog, so a picker left in place would still
    // answer in the next test.
    CPrintSettingDlg::SetGroupPicker(nullptr);
    DialogTest::TearDown();
  }
  // StorePrintParam writes into the record given here, so the record has to live until the last
  // store. Until that call the edits stay in the dialog.
  std::unique_ptr<CPrintSettingDlg> Open(SPrintParam& record) {
    auto dialog = std::make_unique<CPrintSettingDlg>(frame_, &source_);
    dialog->SetPrintParam(&record);
    return dialog;
  }
  static CGPrimitive* C(CPrintSettingDlg& d, int id) { return d.GetSettingRoot()->Control(id); }
  // A user's choice in a list or a field: events 7 and 1 around the new value.
  static void Choose(CPrintSettingDlg& d, int id, int value) {
    CGPrimitive* e = C(d, id);
    e->FireEvent(CG_EVENT_BEFORE_COMMIT);
    e->SetValue(value);
    e->FireEvent(CG_EVENT_VALUE_CHANGED);
  }
  // Sets the date alone. Hour, minute and second are separate controls, which the tests set with
  // Choose.
  static void EnterDate(CPrintSettingDlg& d, int id, int y, int m, int day) {
    auto* calendar = CGCast<CGSkUtcCalender>(C(d, id));
    calendar->FireEvent(CG_EVENT_BEFORE_COMMIT);
    calendar->SetDate(y, m, day);
    calendar->FireEvent(CG_EVENT_VALUE_CHANGED);
  }
  // Compares with the whole mask, so if CG_STATE_ACTIVE has several bits, a control with only some
  // of them set counts as disabled.
  static bool Enabled(CGPrimitive* e) { return (e->GetState() & CG_STATE_ACTIVE) == CG_STATE_ACTIVE; }

  ScriptedSource source_;
  SPrintParam record_;
};

TEST_F(PrintSettingTest, SpecifyTimeKeepsTheEnteredTimesAcrossAllAndCursor) {
  // The range codes used in these tests are 0 for all data, 1 for the cursors and 2 for the
  // entered times. Only with 2 is the time group enabled.
  record_.SetPrintRange(2);
  auto d = Open(record_);
  CGPrintSettingRoot* root = d->GetSettingRoot();
  EXPECT_TRUE(Enabled(C(*d, kPrsTimeGroupId)));
  EXPECT_EQ(root->GetShownTime(false), 1700003600);
  // An entered start: 2023-11-15 05:06:07 in Berlin (UTC+1).
  EnterDate(*d, kPrsStartDateId, 2023, 11, 15);
  Choose(*d, kPrsStartHourId, 5);
  Choose(*d, kPrsStartMinuteId, 6);
  Choose(*d, kPrsStartSecondId, 7);
  const int64_t entered = LocalTimeToUtcSeconds(Berlin(), DateFields{2023, 11, 15, 5, 6, 7});
  EXPECT_EQ(root->GetShownTime(false), entered);
  // The literal checks the conversion helper as well: 2023-11-15 00:00 UTC is 1700006400, and 4 h
  // 6 min 7 s add 14767.
  EXPECT_EQ(entered, 1700021167);  // 2023-11-15 04:06:07 UTC

  Choose(*d, kPrsRangeId, 0);
  EXPECT_EQ(root->GetShownTime(false), source_.first);
  EXPECT_EQ(root->GetShownTime(true), source_.last);
  EXPECT_FALSE(Enabled(C(*d, kPrsTimeGroupId)));
  // Cursors not set: the data range.
  Choose(*d, kPrsRangeId, 1);
  EXPECT_EQ(root->GetShownTime(false), source_.first);
  // Back at 2 the entered start returns although two other ranges were shown in between. The end
  // was never edited, so it is still the record's 1700007200.
  Choose(*d, kPrsRangeId, 2);
  EXPECT_EQ(root->GetShownTime(false), entered);
  EXPECT_EQ(root->GetShownTime(true), 1700007200);
  EXPECT_TRUE(Enabled(C(*d, kPrsTimeGroupId)));

  // The cursors are set after the dialog was opened, so choosing range 1 again must ask the source
  // anew and not reuse the fallback shown before.
  source_.cursorA = 1700010000;
  source_.cursorB = 1700020000;
  Choose(*d, kPrsRangeId, 1);
  EXPECT_EQ(root->GetShownTime(false), 1700010000);
  EXPECT_EQ(root->GetShownTime(true), 1700020000);
  // What is stored is the range on show, here the cursors. The entered start, kept aside for range
  // 2, does not reach the record.
  d->StorePrintParam();
  EXPECT_EQ(record_.GetPrintRange(), 1);
  EXPECT_EQ(record_.GetStartTime().seconds, 1700010000) << "the shown times are stored";
}

TEST_F(PrintSettingTest, TimesClampInTheDataZoneAndTheDaylightStartHourMovesOn) {
  record_.SetPrintRange(2);
  auto d = Open(record_);
  CGPrintSettingRoot* root = d->GetSettingRoot();
  // 1990-01-01 00:00:00 and 2037-12-31 23:59:59 Berlin time.
  EXPECT_EQ(CGPrintSettingRoot::MinimumTime(Berlin()), 631148400);
  // Both limits are local times and so lie an hour before the same clock time in UTC: 631152000 -
  // 3600 for the start of 1990, and 2145916799 - 3600 for the last second of 2037.
  EXPECT_EQ(CGPrintSettingRoot::MaximumTime(Berlin()), 2145913199);
  EnterDate(*d, kPrsStartDateId, 1989, 12, 31);
  EXPECT_EQ(root->GetShownTime(false), 631148400);
  // The kept start is clamped too, so going to another range and back cannot bring the date of
  // 1989 back.
  EXPECT_EQ(root->GetKeptStart(), 631148400);
  EXPECT_EQ(ValueOf(C(*d, kPrsStartHourId)), 0);
  // Before this the end showed 01:13:20 in Berlin. The 23 and 59 below therefore prove that the
  // clamp rewrites the time fields and not just the date.
  EnterDate(*d, kPrsEndDateId, 2040, 6, 1);
  EXPECT_EQ(root->GetShownTime(true), 2145913199);
  EXPECT_EQ(ValueOf(C(*d, kPrsEndHourId)), 23);
  EXPECT_EQ(ValueOf(C(*d, kPrsEndSecondId)), 59);

  // 2024-03-31 02:00 does not exist in Berlin: the hour becomes 3.
  EnterDate(*d, kPrsStartDateId, 2024, 3, 31);
  // Minute and second go first and the hour last, so that the missing 02:00:00 arises in one step,
  // at the choice of the hour.
  Choose(*d, kPrsStartMinuteId, 0);
  Choose(*d, kPrsStartSecondId, 0);
  Choose(*d, kPrsStartHourId, 2);
  EXPECT_EQ(ValueOf(C(*d, kPrsStartHourId)), 3);
  // At 01:00 UTC the clock jumps from 02:00 to 03:00, so the moved hour names the very instant of
  // the change.
  EXPECT_EQ(root->GetShownTime(false), 1711846800);  // 2024-03-31 01:00 UTC = 03:00 CEST
  // An hour later the same day stays as entered.
  Choose(*d, kPrsStartHourId, 4);
  EXPECT_EQ(ValueOf(C(*d, kPrsStartHourId)), 4);

  // Stored record times outside the years are clamped when loaded.
  SPrintParam old;
  // Neither time is edited here: the clamp has to happen while the record is loaded, before any
  // event from a control.
  old.SetPrintRange(2);
  old.SetStartTime(0);
  old.SetEndTime(4102444800);  // 2100
  auto again = Open(old);
  EXPECT_EQ(again->GetSettingRoot()->GetShownTime(false), 631148400);
  EXPECT_EQ(again->GetSettingRoot()->GetShownTime(true), 2145913199);
}

TEST_F(PrintSettingTest, OnePageDisablesTheGridsAndMultiplePagesEnablesThem) {
  // The record's page mode is left as constructed, so the disabled grids also show that a fresh
  // record means one page.
  auto d = Open(record_);
  EXPECT_FALSE(Enabled(C(*d, kPrsGridId)));
  EXPECT_FALSE(Enabled(C(*d, kPrsSubGridId)));
  Choose(*d, kPrsPageModeId, 1);
  EXPECT_TRUE(Enabled(C(*d, kPrsGridId)));
  EXPECT_TRUE(Enabled(C(*d, kPrsSubGridId)));
  Choose(*d, kPrsPageModeId, 0);
  EXPECT_FALSE(Enabled(C(*d, kPrsGridId)));
}

TEST_F(PrintSettingTest, TheSubGridFollowsTheGridByItsText) {
  record_.SetPageMode(1);
  record_.SetGrid(10);     // 1min
  record_.SetSubGrid(2);   // 10sec
  auto d = Open(record_);
  auto* sub = CGCast<CGComboBoxEx>(C(*d, kPrsSubGridId));
  // A sub grid's list value joins both codes as grid * 6 + sub grid, here 62, while the record
  // holds just the 2. The active value set is the grid's code and limits the list to that grid's
  // six entries.
  EXPECT_EQ(ValueOf(sub), 10 * 6 + 2);
  EXPECT_EQ(sub->GetActiveValueSet(), 10);
  struct Step {
    int grid;
    int stored;  // the sub grid as stored
    const char16_t* text;
  } steps[] = {{11, 3, u"10sec"}, {12, 4, u"10sec"}, {1, 0, u"None"}, {16, 0, u"None"}};
  // The steps share one dialog, so each starts from the text the step before left. "10sec" is
  // entry 2 under grid 10, 3 under 11 and 4 under 12: the stored number changes so that the text
  // can stay. Grid 1 turns it into "None", and grid 16 keeps that.
  for (const Step& s : steps) {
    Choose(*d, kPrsGridId, s.grid);
    CString text;
    sub->GetEditText(&text);
    EXPECT_EQ(text, CString(s.text)) << s.grid;
    EXPECT_EQ(sub->GetActiveValueSet(), s.grid);
    d->StorePrintParam();
    EXPECT_EQ(record_.GetGrid(), s.grid);
    EXPECT_EQ(record_.GetSubGrid(), s.stored) << s.grid;
  }
  // The offered sub grids are the six of the code.
  EXPECT_EQ(sub->OfferedItems(), (std::vector<int>{96, 97, 98, 99, 100, 101}));
}

TEST_F(PrintSettingTest, EachSplitCodesSubSplitUsesItsRow) {
  // Pairs of split code and row. Codes can share a row, as 21 and 22 share 16 and 27 to 29 share
  // 24, and the gaps are uneven, so the row has to be looked up and cannot be computed from the
  // code.
  const int rows[][2] = {{16, 12}, {17, 13}, {20, 15}, {21, 16}, {22, 16}, {23, 17},
                         {24, 17}, {25, 19}, {27, 24}, {28, 24}, {29, 24}};
  // Ties the table to the codes on offer: a code added there without a row here fails at once.
  ASSERT_EQ(CircularSplitCodes().size(), std::size(rows));
  for (auto [code, row] : rows) {
    EXPECT_EQ(CircularSplitRow(code), row) << code;
    SPrintParam p;
    p.SetCircularInterval(code);
    p.SetCircularSubInterval(3);
    auto d = Open(p);
    auto* sub = CGCast<CGComboBoxEx>(C(*d, kPrsSubSplitId));
    EXPECT_EQ(sub->GetActiveValueSet(), row);
    // The same coding as for the grids, with the row in place of the code: code 16 has row 12, so
    // entry 3 is 12 * 6 + 3 = 75. The record gets back the plain 3.
    EXPECT_EQ(ValueOf(sub), row * 6 + 3);
    d->StorePrintParam();
    EXPECT_EQ(p.GetCircularInterval(), code);
    EXPECT_EQ(p.GetCircularSubInterval(), 3);
  }
  // 21 to 23: "30min" is the text of both rows' fourth entry, so it stays.
  SPrintParam p;
  p.SetCircularInterval(21);
  p.SetCircularSubInterval(4);  // row 16: 30min, 10min, 5min, 2min, 1min -> "2min"
  auto d = Open(p);
  // Counting the listed texts from 1, "2min" is entry 4 in row 16 and entry 5 in row 17, so the
  // stored number must go from 4 to 5 for the text to remain.
  Choose(*d, kPrsSplitId, 23);  // row 17: 1hour, 30min, 10min, 5min, 2min
  d->StorePrintParam();
  EXPECT_EQ(p.GetCircularSubInterval(), 5);
}

TEST_F(PrintSettingTest, ASuperimposedDisplayStoresGroupModeZeroAndEveryGroup) {
  source_.dataFile = false;
  record_.SetPrintRange(0);
  // Mode 2 and a single selected group are the opposite of what is expected below, so the zero and
  // the full set of ones can come only from the store.
  record_.SetPrintGroupMode(2);
  uint8_t some[kPrintGroupCount] = {};
  some[3] = 1;
  record_.SetSelectedGroups(kPrintGroupCount, some);
  auto d = Open(record_);
  EXPECT_FALSE(Enabled(C(*d, kPrsGroupModeId)));
  EXPECT_FALSE(Enabled(C(*d, kPrsSelectGroupsId)));
  Choose(*d, kPrsRangeId, 0);
  EXPECT_EQ(d->GetSettingRoot()->GetShownTime(false), source_.fullStart) << "the superimposed full range";
  d->StorePrintParam();
  EXPECT_EQ(record_.GetPrintGroupMode(), 0);
  uint8_t groups[kPrintGroupCount];
  int count = kPrintGroupCount;
  record_.GetSelectedGroups(count, groups);
  // ASSERT stops at the first wrong group instead of reporting each of them.
  for (int i = 0; i < kPrintGroupCount; ++i) ASSERT_EQ(groups[i], 1) << i;
}

TEST_F(PrintSettingTest, SelectGroupReplacesTheFlagsOnlyOnOk) {
  record_.SetPrintGroupMode(2);
  auto d = Open(record_);
  // Static so that the lambda can read it without a capture. It is assigned separately because a
  // static's initializer would run only once if the test is repeated in one process.
  static bool answer;
  answer = false;
  CPrintSettingDlg::SetGroupPicker([](HWND, CGZRGroupData* const*, uint8_t* flags) {
    // The picker clears its flags whatever it answers, so a false answer shows whether the dialog
    // drops the edits of a cancelled choice.
    flags[0] = 0;
    flags[199] = 0;
    return answer;
  });
  d->GetSettingRoot()->OnSelectGroups();
  EXPECT_EQ(d->GetSettingRoot()->GetGroupFlags()[0], 1) << "Cancel changes nothing";
  answer = true;
  d->GetSettingRoot()->OnSelectGroups();
  d->StorePrintParam();
  uint8_t groups[kPrintGroupCount];
  int count = kPrintGroupCount;
  record_.GetSelectedGroups(count, groups);
  EXPECT_EQ(groups[0], 0);
  // Group 1 was not touched by the picker and stays selected: OK takes over the flags as edited
  // and does not clear the rest.
  EXPECT_EQ(groups[1], 1);
  EXPECT_EQ(groups[199], 0);
  EXPECT_EQ(record_.GetPrintGroupMode(), 2);
}

TEST_F(PrintSettingTest, CancelLeavesTheRecordByteForByteAndOkWritesItAllButTheHeaderItems) {
  record_.SetPrintRange(2);
  record_.GetHeaderItemFlags()[5] = 1;
  record_.SetText(u"Line 4");
  const std::string before = Fingerprint(record_);
  // Cancel has to come first, since the OK round changes the record that the fingerprint was taken
  // from. The answer is not sent to the dialog; it only decides whether StorePrintParam is called.
  for (int answer : {IDCANCEL, IDOK}) {
    CPrintSettingDlg dialog(frame_, &source_);
    dialog.SetPrintParam(&record_);
    // The user edits, then presses the button; the record changes only through StorePrintParam.
    Choose(dialog, kPrsRangeId, 0);
    Choose(dialog, kPrsLineWidthId, 4);
    CGCast<CGSkText>(C(dialog, kPrsCommentId))->SetEditText(u"changed");
    if (answer == IDCANCEL) {
      EXPECT_EQ(Fingerprint(record_), before);
      continue;
    }
    dialog.StorePrintParam();
    EXPECT_EQ(record_.GetLineWidth(), 4);
    EXPECT_EQ(record_.GetText(), CString(u"changed"));
    EXPECT_EQ(record_.GetPrintRange(), 0);
    EXPECT_EQ(record_.GetHeaderItemFlags()[5], 1);
    EXPECT_EQ(std::memcmp(record_.GetHeaderItemFlags(), before.data(), kPrintHeaderItemCount), 0);
  }
}

TEST_F(PrintSettingTest, TheScreenInNormalAndLargeSizesMatchesItsReviewedImages) {
  for (int mode : {0, 1}) {
    // The mode is set before the screen, the base font and the controls are made, so all of them
    // are created under the size being tested.
    CGFontSizeType::SetMode(mode);
    const SIZE client = mode ? SIZE{1400, 934} : SIZE{700, 474};
    test::TestScreen screen({.client = client, .screen = {1600, 1000}});
    CGSetBaseFontSize(CDialog::ApplyBaseFontSize(nullptr));
    auto* root = new CGPrintSettingRoot(CGRootMaster::GetInstance(), &source_);
    // Page mode 1 enables the grids and range 2 the time fields, so the images show these controls
    // in their active state.
    record_.SetPageMode(1);
    record_.SetPrintRange(2);
    root->Build();
    CDialog::ApplyBaseFontSize(root);
    // No CPrintSettingDlg is involved here, so the test takes the root through its setup itself.
    // The record is handed over before LoadControls, and OnRangeChanged follows once the controls
    // are loaded.
    root->SetRecord(&record_);
    root->SelectSubPages();
    root->LoadControls();
    root->OnRangeChanged();
    screen.Host(root);
    root->SetPosSize(0, 0, client.cx, client.cy);
    root->LayoutAll();
    screen.Invalidate();
    const std::string name = mode ? "print_setting_large" : "print_setting_normal";
    ExpectGoldenScreen(screen, name);
  }
  // The mode is global, and later tests expect the normal sizes.
  CGFontSizeType::SetMode(0);
}

}  // namespace
}  // namespace ost
