// The Integration Data open dialog: the conditions it loads and stores (the period from the
// first day's 00:00:00 to the last day's 23:59:59, also with the date filter off), OK following
// the folder text, the folder and data-file choosers, the date range clamp, the days the drop-
// down may set, the drop-down's place below its field, the Large layout, and the dialog against
// its golden image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "integration/screens/CalendarDlg.h"
#include "integration/screens/SummationOpenDlg.h"
#include "platform/FileDialog.h"
#include "platform/window/MessageQueue.h"
#include "tests/platform/PosixZone.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Calendar.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/SkinStyles.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

using test::Scripted;
using TimeZoneScope = test::ScopedTz;

// The fixture changes settings that outlive a single test (resource folder, widget skins, control
// factory, system dialogs, font size mode). SetUp puts them in a known state and TearDown takes
// them back, so a test that sets one of them needs no cleanup of its own, even when an ASSERT ends
// it early.
class OpenDialog : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    // Read before the next line overwrites it, because TearDown restores exactly this value.
    previousFolder_ = ResourceFolder();
    SetResourceFolder(CString(Utf8ToUtf16(test::PlaceholderFolder())));
    CGResetWidgetSkins();
    CGApplySkinStyle(CGSkinStyleKind::light);
    // The factory is handed over as a plain pointer to a member of this fixture, so TearDown has
    // to withdraw it before the fixture object is destroyed.
    CGSkRoot::SetControlFactory(&controls_);
  }
  void TearDown() override {
    CGSkRoot::SetControlFactory(nullptr);
    // Tests install chooser objects that live on their own stack. By now those are gone, so the
    // pointers must be cleared before anything else could open a chooser.
    SetSystemFolderDialog(nullptr);
    SetSystemOpenFileDialog(nullptr);
    // Back to the mode the other tests expect; LargeModeSizesAndLayout sets 1.
    CGFontSizeType::SetMode(0);
    CGResetWidgetSkins();
    SetResourceFolder(previousFolder_);
    ScreenDialogTest::TearDown();
  }
  // The id must name a calendar field: DateOf uses the result without a null check.
  static CGCalendar* Field(CGSummationOpenRoot* root, int id) { return CGCast<CGCalendar>(root->Widget(id)); }
  // Year, month and day in that order, so that a result compares directly with
  // std::make_tuple(2024, 3, 5).
  static std::tuple<int, int, int> DateOf(CGSummationOpenRoot* root, int id) {
    int y = 0, m = 0, d = 0;
    Field(root, id)->GetDate(&y, &m, &d);
    return {y, m, d};
  }

  // The expected times below are seconds since 1970 for Berlin days, so the zone must not depend
  // on the machine. As a member it is in force from before SetUp until after TearDown.
  TimeZoneScope berlin_{"Europe/Berlin"};
  test::ScriptedControls controls_;
  CString previousFolder_;
};

TEST_F(OpenDialog, LoadsAndStoresTheConditions) {
  CSummationOpenCondManager conditions;
  conditions.SetFolder(u"");
  conditions.SetDataFilePath(u"/data/plant.TDS");
  conditions.SetTimeRangeFlag(0);
  // Noon on both days is neither of the expected bounds, so the test can tell a period widened to
  // whole days from one merely passed through. The range also ends on the day the clocks go
  // forward.
  conditions.SetTimes(SummationLocalTime(2024, 3, 5, 12, 0, 0), SummationLocalTime(2024, 3, 31, 12, 0, 0));
  Scripted<CSummationOpenDlg> dialog(frame_, &conditions);
  std::vector<uint32_t> okStates, dateStates;
  dialog.steps = {[&](auto& d) {
    CGSummationOpenRoot* root = d.GetOpenRoot();
    // An empty folder: OK enabled as the dialog opens; typing and clearing disables it.
    okStates.push_back(root->Widget(kSumOpenOkId)->GetState());
    root->Widget(kSumOpenFolderTextId)->SetEditText(u"/r");
    // The test calls the change handler itself after setting the text; the state of OK is read
    // only after that.
    root->OnFolderChanged();
    okStates.push_back(root->Widget(kSumOpenOkId)->GetState());
    root->Widget(kSumOpenFolderTextId)->SetEditText(u"");
    root->OnFolderChanged();
    okStates.push_back(root->Widget(kSumOpenOkId)->GetState());
    // OK has just been disabled by the empty text. It needs a folder again before the click that
    // ends this step.
    root->Widget(kSumOpenFolderTextId)->SetEditText(u"/reports/line1");
    root->OnFolderChanged();
    // The filter off: both fields disabled.
    dateStates.push_back(root->Widget(kSumOpenFirstDateId)->GetState());
    dateStates.push_back(root->Widget(kSumOpenLastDateId)->GetState());
    EXPECT_EQ(DateOf(root, kSumOpenFirstDateId), std::make_tuple(2024, 3, 5));
    d.Click(root->Widget(kSumOpenOkId));
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // In order: empty folder at opening, "/r" typed, text cleared. CG_STATE_VISIBLE stands for shown
  // but disabled.
  EXPECT_EQ(okStates, (std::vector<uint32_t>{CG_STATE_ACTIVE, CG_STATE_ACTIVE, CG_STATE_VISIBLE}));
  EXPECT_EQ(dateStates, (std::vector<uint32_t>{CG_STATE_VISIBLE, CG_STATE_VISIBLE}));
  EXPECT_EQ(conditions.GetFolder(), CString(u"/reports/line1"));
  EXPECT_EQ(conditions.GetDataFilePath(), CString(u"/data/plant.TDS"));
  EXPECT_EQ(conditions.GetTimeRangeFlag(), 0);
  int64_t start = 0, end = 0;
  conditions.GetTimes(start, end);
  // Judged by Python's zoneinfo: 2024-03-05 00:00:00 and 2024-03-31 23:59:59 in Berlin (the
  // latter in summer time).
  EXPECT_EQ(start, 1709593200);
  // The two times lie 2329199 seconds apart: 27 days of 86400 seconds, less the hour skipped on 31
  // March, less one second. Counting every day as 86400 seconds would give an end 3600 too late.
  EXPECT_EQ(end, 1711922399);
}

TEST_F(OpenDialog, CancelKeepsTheConditions) {
  CSummationOpenCondManager conditions;
  conditions.SetFolder(u"/old");
  Scripted<CSummationOpenDlg> dialog(frame_, &conditions);
  dialog.steps = {[&](auto& d) {
    d.GetOpenRoot()->Widget(kSumOpenFolderTextId)->SetEditText(u"/new");
    d.Click(d.GetOpenRoot()->Widget(kSumOpenCancelId));
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(conditions.GetFolder(), CString(u"/old"));
}

TEST_F(OpenDialog, FolderAndDataFileChoosers) {
  CSummationOpenCondManager conditions;
  conditions.SetFolder(u"/reports");
  // A bare file name, so there is no folder part that could be offered as the start folder.
  conditions.SetDataFilePath(u"plant.TDS");
  CScriptedFolderDialog folders(true, CString(u"/reports/line2"));
  // Three separate choosers, each recording its own requests, so each call of OnBrowseDataFile can
  // be checked alone. The first and last report false, which must leave the data file text as it
  // was.
  CScriptedOpenFileDialog noName(false, CString());
  CScriptedOpenFileDialog chosen(true, CString(u"/data/other.TEV"));
  CScriptedOpenFileDialog again(false, CString());
  Scripted<CSummationOpenDlg> dialog(frame_, &conditions);
  CString folderText, dataText, afterCancel;
  dialog.steps = {[&](auto& d) {
    CGSummationOpenRoot* root = d.GetOpenRoot();
    SetSystemFolderDialog(&folders);
    d.Click(root->Widget(kSumOpenFolderBrowseId));
    folderText = root->TextOf(kSumOpenFolderTextId);
    // A data file without a folder: no initial folder.
    SetSystemOpenFileDialog(&noName);
    root->OnBrowseDataFile();
    SetSystemOpenFileDialog(&chosen);
    root->OnBrowseDataFile();
    dataText = root->TextOf(kSumOpenDataTextId);
    SetSystemOpenFileDialog(&again);
    root->OnBrowseDataFile();
    afterCancel = root->TextOf(kSumOpenDataTextId);
    d.EndDialog(IDCANCEL);
  }};
  dialog.DoModal();
  ASSERT_EQ(folders.requests.size(), 1u);
  EXPECT_EQ(folders.requests[0].initialFolder, CString(u"/reports"));
  EXPECT_EQ(folderText, CString(u"/reports/line2"));
  ASSERT_EQ(noName.requests.size(), 1u);
  EXPECT_TRUE(noName.requests[0].startFolder.IsEmpty());
  // A result of 0 means the filter begins with this text; the next check accepts its pattern at
  // any position.
  EXPECT_EQ(noName.requests[0].filter.Find(u"Data Display File"), 0);
  EXPECT_GE(noName.requests[0].filter.Find(u"*.TDS"), 0);
  EXPECT_EQ(dataText, CString(u"/data/other.TEV"));
  ASSERT_EQ(again.requests.size(), 1u);
  // The start folder now comes from the file accepted just before: "/data/other.TEV" gives
  // "/data".
  EXPECT_EQ(again.requests[0].startFolder, CString(u"/data"));
  EXPECT_EQ(afterCancel, CString(u"/data/other.TEV"));
}

TEST_F(OpenDialog, DatesAreClampedAndPickedWithinTheRange) {
  CSummationOpenCondManager conditions;
  // With the filter on the date fields are active, the opposite of the state checked in
  // LoadsAndStoresTheConditions.
  conditions.SetTimeRangeFlag(1);
  conditions.SetTimes(SummationLocalTime(2024, 3, 5, 0, 0, 0), SummationLocalTime(2024, 3, 6, 0, 0, 0));
  Scripted<CSummationOpenDlg> dialog(frame_, &conditions);
  std::vector<std::tuple<int, int, int>> dates;
  dialog.steps = {
      [&](auto& d) {
        CGSummationOpenRoot* root = d.GetOpenRoot();
        EXPECT_EQ(root->Widget(kSumOpenFirstDateId)->GetState(), CG_STATE_ACTIVE);
        // SetDate itself takes a day outside the range; it is OnDateChanged that pulls it back,
        // here from 1985-06-01 to 1990-01-01.
        Field(root, kSumOpenFirstDateId)->SetDate(1985, 6, 1);
        root->OnDateChanged(kSumOpenFirstDateId);
        dates.push_back(DateOf(root, kSumOpenFirstDateId));
        Field(root, kSumOpenLastDateId)->SetDate(2040, 6, 1);
        root->OnDateChanged(kSumOpenLastDateId);
        dates.push_back(DateOf(root, kSumOpenLastDateId));
        // Picked in the drop-down: 1990-01-02 is taken, 1990-01-01 and 2037-12-31 are not.
        PostMessage(d.GetSafeHwnd(), CALENDAR_WM_PICKED, kSumOpenLastDateId, CalendarLocalMidnight(1990, 1, 2));
      },
      [&](auto& d) {
        CGSummationOpenRoot* root = d.GetOpenRoot();
        dates.push_back(DateOf(root, kSumOpenLastDateId));
        // Each refused day goes to a field holding a different date, 1990-01-02 in the last field
        // and 1990-01-01 in the first. Otherwise a refusal would look the same as an accepted
        // pick.
        PostMessage(d.GetSafeHwnd(), CALENDAR_WM_PICKED, kSumOpenLastDateId, CalendarLocalMidnight(1990, 1, 1));
        PostMessage(d.GetSafeHwnd(), CALENDAR_WM_PICKED, kSumOpenFirstDateId, CalendarLocalMidnight(2037, 12, 31));
        // An id without a field: nothing.
        PostMessage(d.GetSafeHwnd(), CALENDAR_WM_PICKED, 4711, CalendarLocalMidnight(2024, 1, 1));
      },
      [&](auto& d) {
        CGSummationOpenRoot* root = d.GetOpenRoot();
        dates.push_back(DateOf(root, kSumOpenLastDateId));
        dates.push_back(DateOf(root, kSumOpenFirstDateId));
        d.EndDialog(IDCANCEL);
      }};
  dialog.DoModal();
  // The clamp includes both ends of the range, while a pick excludes them. The entries are the
  // first date clamped, the last date clamped, the accepted pick, then the last and first fields
  // unchanged after the refused picks.
  EXPECT_EQ(dates, (std::vector<std::tuple<int, int, int>>{
                       {1990, 1, 1}, {2037, 12, 31}, {1990, 1, 2}, {1990, 1, 2}, {1990, 1, 1}}));
}

TEST_F(OpenDialog, TheDropDownOpensBelowItsFieldAndSetsIt) {
  CSummationOpenCondManager conditions;
  conditions.SetTimeRangeFlag(1);
  conditions.SetTimes(SummationLocalTime(2024, 2, 10, 0, 0, 0), SummationLocalTime(2024, 2, 20, 0, 0, 0));
  Scripted<CSummationOpenDlg> dialog(frame_, &conditions);
  RECT popup{};
  bool shown = false, hiddenAfterClick = false;
  std::tuple<int, int, int> picked;
  dialog.steps = {[&](auto& d) {
                    CGSummationOpenRoot* root = d.GetOpenRoot();
                    auto* field = CGCast<CGSkCalendarEx>(root->Widget(kSumOpenFirstDateId));
                    // A failed ASSERT returns from this step only, not from the test, and it needs
                    // the lambda to return void.
                    ASSERT_NE(field->GetDropDown(), nullptr);
                    RECT r{};
                    field->GetRectInRoot(&r);
                    // A release on the drop-down button strip.
                    d.ClickAt(r.right - 4, (r.top + r.bottom) / 2);
                    HWND window = field->GetDropDown()->GetSafeHwnd();
                    shown = IsWindowVisible(window);
                    GetWindowRect(window, &popup);
                    POINT origin{0, 0};
                    ClientToScreen(d.GetSafeHwnd(), &origin);
                    // The popup's rectangle is in screen coordinates and the field's in those of
                    // the dialog's root, so the screen position of the client area's origin is
                    // added before comparing.
                    EXPECT_EQ(popup.left, origin.x + r.left);
                    EXPECT_EQ(popup.top, origin.y + r.bottom);
                    // The calendar of this field's own popup.
                    auto* calendar =
                        static_cast<test::ScriptedCalendar*>(field->GetDropDown()->GetRoot()->GetCalendar());
                    ASSERT_NE(calendar, nullptr);
                    // Must hold before the back() calls below, which are undefined on an empty
                    // vector.
                    ASSERT_FALSE(controls_.opened.empty());
                    EXPECT_EQ(controls_.opened.back().owner, field->GetDropDown()->GetRoot());
                    // The calendar opens on the field's own date, 2024-02-10.
                    EXPECT_EQ(controls_.opened.back().date.wDay, 10);
                    // A day in another month than the field's, so the later check covers the month
                    // as well as the day.
                    calendar->Pick(2024, 3, 1);
                  },
                  // The popup's end of editing, then its message to the dialog.
                  [&](auto&) {},
                  [&](auto& d) {
                    CGSummationOpenRoot* root = d.GetOpenRoot();
                    picked = DateOf(root, kSumOpenFirstDateId);
                    // A click elsewhere in the dialog hides an open drop-down.
                    auto* field = CGCast<CGSkCalendarEx>(root->Widget(kSumOpenFirstDateId));
                    field->OpenDropDown();
                    d.ClickAt(5, 5);
                    // Read while the dialog and its popup still exist, and checked after DoModal.
                    hiddenAfterClick = !IsWindowVisible(field->GetDropDown()->GetSafeHwnd());
                    d.EndDialog(IDCANCEL);
                  }};
  dialog.DoModal();
  EXPECT_TRUE(shown);
  EXPECT_GT(RectWidth(popup), 0);
  EXPECT_EQ(picked, std::make_tuple(2024, 3, 1));
  EXPECT_TRUE(hiddenAfterClick);
}

TEST_F(OpenDialog, LargeModeSizesAndLayout) {
  // Set before the dialog is constructed, so that its size and layout are worked out in this mode.
  CGFontSizeType::SetMode(1);
  CSummationOpenCondManager conditions;
  Scripted<CSummationOpenDlg> dialog(frame_, &conditions);
  RECT client{};
  CGRect64 ok, folder, toggle, periodLabel;
  dialog.steps = {[&](auto& d) {
    GetClientRect(d.GetSafeHwnd(), &client);
    CGSummationOpenRoot* root = d.GetOpenRoot();
    ok = root->Widget(kSumOpenOkId)->Rect();
    folder = root->Widget(kSumOpenFolderTextId)->Rect();
    toggle = root->Widget(kSumOpenDateToggleId)->Rect();
    periodLabel = root->Widget(kSumOpenPeriodLabelId)->Rect();
    d.EndDialog(IDCANCEL);
  }};
  dialog.DoModal();
  EXPECT_EQ(RectWidth(client), 1284);
  EXPECT_EQ(RectHeight(client), 330);
  // Left, top, right, bottom: OK is 984 - 824 = 160 wide and 240 - 200 = 40 high. The folder text
  // comes to 700 by 40 and the toggle to 200 by 40.
  EXPECT_EQ(ok, CGRect64(824, 200, 984, 240));
  EXPECT_EQ(folder, CGRect64(390, 0, 1090, 40));
  EXPECT_EQ(toggle, CGRect64(384, 0, 584, 40));
  EXPECT_EQ(periodLabel.Width(), 356);
}

TEST_F(OpenDialog, GoldenImage) {
  CSummationOpenCondManager conditions;
  conditions.SetFolder(u"/reports/line1");
  conditions.SetDataFilePath(u"/data/plant.TDS");
  conditions.SetTimeRangeFlag(1);
  conditions.SetTimes(SummationLocalTime(2024, 3, 1, 0, 0, 0), SummationLocalTime(2024, 3, 31, 0, 0, 0));
  test::TempFolder folder{"summation_open_golden"};
  const std::string actual = folder.path() + "/summation_open.png";
  bool written = false;
  {
    Scripted<CSummationOpenDlg> dialog(frame_, &conditions);
    dialog.steps = {[&](auto& d) {
      // The whole window is marked for repainting, painted at once, and the queue drained, so the
      // image is taken only when no drawing is pending.
      InvalidateRect(d.GetSafeHwnd(), nullptr, true);
      UpdateWindow(d.GetSafeHwnd());
      desktop_.PumpUntilIdle();
      written = desktop_.WritePng(d.GetSafeHwnd(), actual);
      d.EndDialog(IDCANCEL);
    }};
    dialog.DoModal();
  }
  ASSERT_TRUE(written);
  const std::string golden = test::SourceDir() + "/tests/integration/screens/golden/summation_open.png";
  // Any value of the variable, even an empty one, turns the test into a writer that compares
  // nothing. The golden folder must already exist, since copy_file creates no directories.
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, actual, 5);
  // A negative count means the images could not be compared. It would pass the upper limit below,
  // so it is ruled out first; after that 60 differing pixels pass and 61 fail.
  ASSERT_GE(differing, 0);
  EXPECT_LE(differing, 60);
}

}  // namespace
}  // namespace ost
