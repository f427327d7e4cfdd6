// The sheet root over a loaded document: the one digital sheet on the current group's page
// (disposed for a group without channels, made again later), the time-format commands and
// their states under either time base, the cursors from the rows the user selects, the typed
// page range and the print data range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/digital/NgSDigital.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "model/document/MarkDialog.h"
#include "ui/framework/FontSizeType.h"
#include "screens/SheetRoot.h"
#include "tests/screens/ScreensFixtures.h"
#include "platform/TextCodec.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/PageController.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

using test::HearingRoot;

// Roots and sheets are driven directly through their methods and hooks, with no real mouse or
// message loop. The roots made by CreateSheetRoot are used as raw pointers and never deleted by
// the tests. Only the second roots that were given a window are deleted, before that window is
// destroyed.
class SheetRootTest : public test::SkinWithMasterTest {
 protected:
  void SetUp() override {
    test::SkinWithMasterTest::SetUp();
    InstallSheetRootPorts();
  }
  void TearDown() override {
    // The panel is set through a free function, not on a root, so a pointer left there would carry
    // over into the next test. It is cleared before the base fixture is taken down.
    SetStatisticsPrintPanel(nullptr);
    test::SkinWithMasterTest::TearDown();
  }
  // Needs a current group with channels: without one GetDigitalSheet gives null and this would
  // dereference it. Tests that read the time format cast the result to CGNgSTimeLineEx.
  static CGNgSTimeLine* LineOf(CGSheetRoot& root) { return root.GetDigitalSheet()->GetTimeLine(); }
  // The user selects rows first..last in the time column: its change, then the row hook.
  static void SelectRows(CGSheetRoot& root, int64_t first, int64_t last) {
    CGNgSDigital* sheet = root.GetDigitalSheet();
    sheet->SetSelection(first, last);
    // Setting the selection comes first because neither the event nor the hook carries row
    // numbers; the rows have to be read back from the sheet.
    LineOf(root)->FireEvent(CG_EVENT_VALUE_CHANGED);
    CGNgSTimeLine::GetRowSelectHook()(sheet);
  }
};

TEST_F(SheetRootTest, TheSheetSitsOnTheCurrentGroupsPageAndAGroupWithoutChannelsDisposesIt) {
  // Each number is the channel count of one group, so group 1 is the one without channels. The
  // sheet's child count follows the list: 2 columns on group 0, no sheet on group 1, 3 columns on
  // group 2.
  test::GroupedDocument d({2, 0, 3});
  ASSERT_TRUE(d.loaded);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(GetViewRootClass(EViewRoot::kSheet), &CGSheetRoot::kClassDesc);
  EXPECT_EQ(d.doc.GetSheetRoot(), root);
  EXPECT_EQ(Utf16ToUtf8(root->GetTitle().view()), "Event File-Sheet[groups.nkt]");  // the scripted file holds event data
  CGNgSDigital* sheet = root->GetDigitalSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetParent(), root->GetPageController()->GetPage(0));
  EXPECT_EQ(sheet->GetRowCount(), 100);
  EXPECT_EQ(sheet->GetDigitalScreen()->GetChildCount(), 2);
  EXPECT_EQ(sheet->GetRowHeight(), kSheetRowHeight);
  EXPECT_TRUE(root->HasChannels());

  // The index is set on the group manager and the notification is then handed to this root by
  // hand, so the test covers the root's own reaction to a group change.
  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(1);
  root->OnNotify(kNotifyGroupChanged, nullptr);
  EXPECT_EQ(root->GetDigitalSheet(), nullptr);
  EXPECT_FALSE(root->HasChannels());
  // Even with no sheet the root counts one page, and it accepts a null device context for the
  // count.
  EXPECT_EQ(root->GetPageCount(nullptr), 1);

  d.doc.GetGroupDataManager()->SetCurrentGroupIndex(2);
  root->OnNotify(kNotifyGroupChanged, nullptr);
  // The sheet is fetched again here, since the pointer taken at the start belongs to the sheet
  // that was disposed with the change to group 1.
  ASSERT_NE(root->GetDigitalSheet(), nullptr);
  EXPECT_EQ(root->GetDigitalSheet()->GetParent(), root->GetPageController()->GetPage(2));
  EXPECT_EQ(root->GetDigitalSheet()->GetId(), 2);
  EXPECT_EQ(root->GetDigitalSheet()->GetDigitalScreen()->GetChildCount(), 3);
}

TEST_F(SheetRootTest, ATabChangeMakesTheGroupCurrentInEveryWindow) {
  test::GroupedDocument d({2, 0, 3});
  ASSERT_TRUE(d.loaded);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  auto* other = new HearingRoot(&d.doc);
  CGPageController* pages = root->GetPageController();
  // The change starts from the tab this time, the reverse of setting the group and notifying the
  // root.
  pages->SelectPage(pages->GetPage(2));
  EXPECT_EQ(d.doc.GetCurrentGroupIndex(), 2);
  // Exactly one: if the sheet root answered its own notification by selecting the page and telling
  // everyone again, the count would be higher. Other kinds of notification are not ruled out.
  EXPECT_EQ(std::count(other->heard.begin(), other->heard.end(), kNotifyGroupChanged), 1);
  EXPECT_EQ(root->GetDigitalSheet()->GetParent(), pages->GetPage(2));
}

// Each time-format command's state under either time base, whatever the word holds.
TEST_F(SheetRootTest, DateFormatsFollowTheTimeBaseWhateverTheWordHolds) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  STimeAxisParam& t = d.doc.GetDisplayParams().GetTimeAxisParam();
  struct Case {
    uint32_t word;
    unsigned command;
    bool enabled, checked;
  };
  // The state depends on both the base and the date digit: 0x2033 and 0x1033 both hold days, but
  // only the first enables the command. The last two rows show that enabled and checked are
  // separate: with 0x1022 the HHMMSS command is checked, while HHMMSSmmm can be chosen but is not.
  const Case cases[] = {
      {0x2023, kCmdDateYYMMDD, false, false},  // relative base, the word holds YYMMDD
      {0x2013, kCmdDateMMDD, false, false},    // relative base, the word holds MMDD
      {0x2033, kCmdDateDays, true, true},
      {0x1033, kCmdDateDays, false, false},  // absolute base, the word holds days
      {0x1023, kCmdDateYYMMDD, true, true},
      {0x1013, kCmdDateMMDD, true, true},
      {0x1003, kCmdDateNone, true, true},
      {0x1123, kCmdDataNo, true, true},
      {0x1021, kCmdTimeHHMM, true, true},
      {0x1022, kCmdTimeHHMMSS, true, true},
      {0x1022, kCmdTimeHHMMSSmmm, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word << " " << std::dec << c.command);
    t.SetTimeDisplayMode(c.word);
    // Both flags start as the opposite of what is expected, so a handler that leaves one unwritten
    // fails the case.
    bool enabled = !c.enabled, checked = !c.checked;
    ASSERT_TRUE(root->OnUpdateTimeFormat(c.command, &enabled, &checked));
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(checked, c.checked);
  }
  // An id that is no time-format command is refused, and with null pointers the refusal must come
  // without writing either flag.
  EXPECT_FALSE(root->OnUpdateTimeFormat(30251, nullptr, nullptr));
}

TEST_F(SheetRootTest, DataNoTwiceRestoresTheWordAndTellsTheListWindowEachTime) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  const CGClassDesc* savedList = GetViewRootClass(EViewRoot::kList);
  // With HearingRoot registered as the list view's class, the root made below stands in for the
  // list window and records what is sent to it. The registration outlasts the root, so the earlier
  // class is put back at the end.
  SetViewRootClass(EViewRoot::kList, &HearingRoot::kClassDesc);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  auto* list = new HearingRoot(&d.doc);
  STimeAxisParam& t = d.doc.GetDisplayParams().GetTimeAxisParam();
  const uint32_t word = t.GetTimeDisplayMode();
  ASSERT_TRUE(root->OnTimeFormat(kCmdDataNo));
  EXPECT_NE(t.GetTimeDisplayMode(), word);
  auto* line = CGCast<CGNgSTimeLineEx>(LineOf(*root));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(uint32_t(line->GetTimeFormat()), t.GetTimeDisplayMode());
  // The first switch went through the command and this one calls the toggle directly, so the word
  // kept by the one has to be restored by the other.
  root->ToggleDataNo();
  EXPECT_EQ(t.GetTimeDisplayMode(), word);
  EXPECT_EQ(uint32_t(line->GetTimeFormat()), word);
  EXPECT_EQ(list->heard, (std::vector<int>{kNotifyTimeFormat, kNotifyTimeFormat}));
  SetViewRootClass(EViewRoot::kList, savedList);
}

TEST_F(SheetRootTest, SelectedRowsMoveTheCursorsAndTellOnlyWhatChanged) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  // The other root lies in a window of its own; the sheet's host is no window here.
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = DefWindowProc;
    cls.lpszClassName = u"SheetRootOther";
    return RegisterClass(cls);
  }();
  ASSERT_TRUE(registered);
  HWND window = CreateWindowEx(0, u"SheetRootOther", u"", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  auto* other = new HearingRoot(&d.doc, window);
  SCursorParam& cursor = d.doc.GetDisplayParams().GetCursorParam();

  SelectRows(*root, 7, 7);
  EXPECT_EQ(cursor.GetCursorA(), 7);
  EXPECT_EQ(cursor.GetCursorB(), 7);
  // Both cursors land on row 7, yet a single notification is sent, the one for cursor A.
  EXPECT_EQ(other->heard, std::vector<int>{kNotifyCursorA});

  other->heard.clear();
  // Cursor A already stands on the first row to be selected and B does not stand on the last.
  // Selecting 10..20 therefore leaves A at 10 and moves B from 15 to 20, and only B is announced.
  cursor.SetCursorA(10);
  cursor.SetCursorB(15);
  SelectRows(*root, 10, 20);
  EXPECT_EQ(cursor.GetCursorA(), 10);
  EXPECT_EQ(cursor.GetCursorB(), 20);
  EXPECT_EQ(other->heard, std::vector<int>{kNotifyCursorB});
  delete other;
  DestroyWindow(window);
}

TEST(SheetPrintRange, TypedPagesAreKeptWithinTheJob) {
  struct Case {
    int total, from, to, wantFrom, wantTo;
  };
  // In a job of 12 pages, 0..99 is cut to 1..12 and the reversed 9..3 is swapped to 3..9. A To of
  // 0 with From 4 means page 4 alone, not 1..4. Ranges wholly outside the job collapse to its
  // nearest page: 20..30 gives 12..12 and -5..-5 gives 1..1.
  for (const Case& c : {Case{12, 0, 99, 1, 12}, Case{12, 9, 3, 3, 9}, Case{12, 4, 0, 4, 4}, Case{12, 20, 30, 12, 12},
                        Case{12, -5, -5, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    int from = c.from, to = c.to;
    CorrectTypedPageRange(c.total, from, to);
    EXPECT_EQ(from, c.wantFrom);
    EXPECT_EQ(to, c.wantTo);
  }
}

TEST_F(SheetRootTest, TimesOutsideTheDataTakeTheNearestDataNumber) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  const SPreciseTime start = d.doc.GetStartTime();
  const auto at = [&](double seconds) { return PreciseTimeAddSeconds(start, seconds); };
  // The data holds 100 rows one second apart, so seconds after the start equal the data number: 42
  // gives 42. Earlier times give 0 and later ones the last number, 99.
  EXPECT_EQ(SheetDataNoOfTime(d.doc, at(-3600)), 0);
  EXPECT_EQ(SheetDataNoOfTime(d.doc, at(0)), 0);
  EXPECT_EQ(SheetDataNoOfTime(d.doc, at(42)), 42);
  EXPECT_EQ(SheetDataNoOfTime(d.doc, at(99)), 99);
  EXPECT_EQ(SheetDataNoOfTime(d.doc, at(1e6)), 99);

  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  d.doc.GetPrintParam().SetPrintRange(2);  // the given times
  d.doc.SetPrintRangeTimes(at(-50), at(30));
  int64_t first = -1, last = -1;
  root->GetPrintDataRange(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 30);
  // The root is not told of the new times; the range is worked out from the document at each call,
  // here 60..5000 cut to 60..99.
  d.doc.SetPrintRangeTimes(at(60), at(5000));
  root->GetPrintDataRange(first, last);
  EXPECT_EQ(first, 60);
  EXPECT_EQ(last, 99);
}

// The mark dialog, counting what it is asked and cancelling.
class CountingMarkDialog : public IMarkDialog {
 public:
  int ShowMarkDialog(SMarkDialogValues& values) override {
    // Only requests to edit an existing mark count. A request to append one leaves the counter
    // alone, so a count of 0 does not mean that the dialog stayed closed.
    edits += values.append ? 0 : 1;
    return 0;
  }
  int edits = 0;
};

TEST_F(SheetRootTest, ADoubleClickOnARowWithAMarkOpensThatMarkForEditing) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  SMarkRecord mark;
  mark.dataNumber = 5;
  mark.group = 0;
  ASSERT_TRUE(d.doc.GetEditMarkManager().AddMark(mark, 0));
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  CountingMarkDialog dialog;
  SetMarkDialog(&dialog);
  CGNgSTimeLine* line = LineOf(*root);
  root->GetDigitalSheet()->SetSelection(6, 6);
  // This hook takes the time line, unlike the row-select hook, which takes the sheet. The row
  // comes from the selection set just before.
  CGNgSTimeLine::GetTimeDoubleClickHook()(line);
  EXPECT_EQ(dialog.edits, 0) << "no mark at row 6";
  root->GetDigitalSheet()->SetSelection(5, 5);
  CGNgSTimeLine::GetTimeDoubleClickHook()(line);
  EXPECT_EQ(dialog.edits, 1);
  // The dialog is a local object, so its pointer is withdrawn before it goes out of scope.
  SetMarkDialog(nullptr);
}

TEST_F(SheetRootTest, AHeaderClickMakesItsChannelTheGroupsChannelInTheOtherWindows) {
  test::GroupedDocument d({3});
  ASSERT_TRUE(d.loaded);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = DefWindowProc;
    cls.lpszClassName = u"SheetRootChannel";
    return RegisterClass(cls);
  }();
  ASSERT_TRUE(registered);
  HWND window = CreateWindowEx(0, u"SheetRootChannel", u"", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
  auto* other = new HearingRoot(&d.doc, window);
  CGNgSDigital* sheet = root->GetDigitalSheet();
  // The click hook receives only the sheet, so the clicked column must be made current first.
  // Columns count from 0: column 2 is the last of the three channels.
  sheet->SetCurrentColumn(2);
  CGNgSColumn::GetColumnClickHook()(sheet);
  int32_t axis = -1, channel = -1;
  d.doc.GetDisplayParams().GetYAxisParam().GetGroupAxis(0, axis, channel);
  EXPECT_EQ(channel, 2);
  EXPECT_EQ(other->heard, std::vector<int>{14});
  // The same channel again tells nobody.
  CGNgSColumn::GetColumnClickHook()(sheet);
  EXPECT_EQ(other->heard.size(), 1u);
  delete other;
  DestroyWindow(window);
}

TEST_F(SheetRootTest, TheLargeFontSizeDoublesTheRowsTabsAndHeader) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  // The mode is a static setting, and the sheet takes it up on the notification that follows. It
  // is set back to 0 below so that later tests start from the normal size.
  CGFontSizeType::SetMode(1);
  root->OnNotify(327, nullptr);
  CGNgSDigital* sheet = root->GetDigitalSheet();
  EXPECT_EQ(sheet->GetRowHeight(), kSheetRowHeightLarge);
  EXPECT_EQ(sheet->GetColumnHeader()->GetHeight(), 84);
  EXPECT_EQ(sheet->GetBarThickness(), 32);
  CGFontSizeType::SetMode(0);
  root->OnNotify(326, nullptr);
  EXPECT_EQ(sheet->GetRowHeight(), kSheetRowHeight);
  EXPECT_EQ(sheet->GetColumnHeader()->GetHeight(), 42);
}

// What the other windows change reaches the sheet by the document's notifications.
TEST_F(SheetRootTest, TheDocumentsNotificationsReachTheSheet) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  CGSheetRoot* root = CreateSheetRoot(&d.doc, 0, 3, nullptr, nullptr);
  CDisplayParamManager& params = d.doc.GetDisplayParams();
  CGNgSDigital* sheet = root->GetDigitalSheet();
  auto* column = sheet->GetDigitalScreen()->GetValueColumn(0);
  ASSERT_NE(column, nullptr);

  // The list window's time format (16).
  params.GetTimeAxisParam().SetTimeDisplayMode(0x1022);
  // Throughout this test the parameter is changed before the notification is sent, because the
  // notification carries no new value and the sheet reads it from the document. This one is
  // addressed to sheet roots by class; the others go out through the general Notify.
  d.doc.NotifyKind(&CGSheetRoot::kClassDesc, kNotifyTimeFormat, &d.doc);
  EXPECT_EQ(CGCast<CGNgSTimeLineEx>(LineOf(*root))->GetTimeFormat(), 0x1022);
  // Channel names as tag comments (6).
  params.GetYAxisParam().SetChannelNameMode(2);
  d.doc.Notify(6, nullptr);
  EXPECT_EQ(column->GetLabelKind(), 2);
  // The alarm display (11).
  params.SetShowAlarm(!params.GetShowAlarm());
  d.doc.Notify(11, nullptr);
  EXPECT_EQ(column->GetAlarmMarksShown(), params.GetShowAlarm() != 0);
  // The cursors moved in another window (8, 9): the sheet's selection follows.
  params.GetCursorParam().SetCursorA(4);
  params.GetCursorParam().SetCursorB(9);
  // The notification for B alone brings over both ends, so the selection becomes 4..9.
  d.doc.Notify(kNotifyCursorB, nullptr);
  int64_t first = -1, last = -1;
  sheet->GetSelection(&first, &last);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 9);
  // With both cursors at -1 there is no row to select, and the selection reports -1 as its first
  // row.
  params.GetCursorParam().SetCursorA(-1);
  params.GetCursorParam().SetCursorB(-1);
  d.doc.Notify(kNotifyCursorA, nullptr);
  sheet->GetSelection(&first, &last);
  EXPECT_EQ(first, -1);
}

}  // namespace
}  // namespace ost
