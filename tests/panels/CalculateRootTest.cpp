// The statistics panel's root on a headless screen: the title forms, notifications only from
// the top data document, the label switch from the two-value mode, Ctrl+C exactly, the stored
// column states (widths do not last), the convertor's export of the shown columns, and the
// Large layout.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "model/params/LayoutParams.h"
#include "panels/CalculateRoot.h"
#include "platform/TextCodec.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Entries.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

using test::COpener;
using test::CTopApplication;
using test::U8;

// The channel count is the argument, so tests can give two documents different counts and tell
// from the rows which one was used.
test::SScriptedFileShape Shape(int channels, bool group) {
  test::SScriptedFileShape shape;
  shape.dataCount = 40;
  shape.storageTypes.assign(static_cast<size_t>(channels), 2);
  shape.group = group;
  return shape;
}

struct Opened : test::COpenedDoc {
  explicit Opened(int channels, bool group = true) : COpenedDoc(Shape(channels, group)) {}
};

class CalculateRoot : public ::testing::Test {
 protected:
  void SetUp() override { SetDataDocApplication(&app_); }
  // Some tests switch to Large, and the mode outlives the fixture, so it is put back to Normal
  // here.
  void TearDown() override {
    SetDataDocApplication(nullptr);
    CGFontSizeType::SetMode(0);
  }
  // Builds the root and then hosts it on the caller's screen. The pointer is for use while that
  // screen lives; no test deletes it.
  CGCalculateRoot* Show(test::TestScreen& screen) {
    auto* root = new CGCalculateRoot(CGRootMaster::GetInstance(), nullptr);
    root->Build();
    screen.Host(root);
    return root;
  }
  CTopApplication app_;
};

TEST_F(CalculateRoot, TitleForms) {
  EXPECT_EQ(U8(CalculateTitle(nullptr)), "Statistics");
  Opened with(3);
  ASSERT_TRUE(with.ok);
  const CString group = with.doc.GetGroupDataManager()->GetCurrentGroup()->GetName();
  EXPECT_EQ(U8(CalculateTitle(&with.doc)), "Statistics[" + U8(with.doc.GetTitleText()) + ":" + U8(group) + "]");
  // A current group without an occupied place: the group part goes.
  CGZRGroupData* current = with.doc.GetGroupDataManager()->GetCurrentGroup();
  // Walks places 0 to 49 and skips those without a setting. The group itself stays current, so
  // what changes the title is that nothing in it is bound any more.
  for (int place = 0; place < 50; ++place) {
    if (CGKtChannelSetting* s = current->GetChannelSetting(place)) s->Unbind();
  }
  EXPECT_EQ(U8(CalculateTitle(&with.doc)), "Statistics[" + U8(with.doc.GetTitleText()) + "]");
}

TEST_F(CalculateRoot, OnlyTheTopDocumentFillsThePanel) {
  test::TestScreen screen({.client = {634, 247}});
  CGCalculateRoot* root = Show(screen);
  // Three channels against five: the count in the panel shows which document filled it.
  Opened top(3);
  Opened background(5);
  ASSERT_TRUE(top.ok && background.ok);
  app_.top = &top.doc;
  root->OnNotify(kCalcNotifyRecompute, &background.doc);
  // -1 is the count of a panel that was never filled. A result of 5 here would mean the background
  // document had been let in.
  EXPECT_EQ(root->GetPanel()->GetVisibleChannels(), -1);
  root->OnNotify(kCalcNotifyRecompute, &top.doc);
  EXPECT_EQ(root->GetPanel()->GetVisibleChannels(), 3);
  EXPECT_EQ(root->GetRowCount(), 3);
  // The label switch follows the document's two-value mode on every notification.
  EXPECT_EQ(root->GetPanel()->GetColumn(0)->GetLabelSwitch(), top.doc.GetDisplayParams().GetTwoValueMode());
}

TEST_F(CalculateRoot, CtrlCCopiesButNotWithShift) {
  test::TestScreen screen({.client = {634, 247}});
  CGCalculateRoot* root = Show(screen);
  Opened top(2);
  ASSERT_TRUE(top.ok);
  app_.top = &top.doc;
  root->OnNotify(kCalcNotifyRecompute, &top.doc);
  // The Shift combination comes first, while the clipboard is still empty. After a successful
  // Ctrl+C there would be text on it already and the check could not tell the two apart.
  screen.Keys({VK_CONTROL, VK_SHIFT, 'C'});
  EXPECT_FALSE(screen.Clipboard().GetText().has_value());
  screen.Keys({VK_CONTROL, 'C'});
  const std::optional<std::u16string> copied = screen.Clipboard().GetText();
  ASSERT_TRUE(copied.has_value());
  CString expected;
  root->GetPanel()->BuildCopyText(expected);
  EXPECT_EQ(*copied, expected.str());
}

TEST_F(CalculateRoot, HiddenColumnsSurviveARestartWidthsDoNot) {
  // Lives outside the inner block, so it is all that carries over from the first root and screen
  // to the second, as stored settings do across a restart.
  CSheetDispParamManager params;
  {
    test::TestScreen screen({.client = {634, 247}});
    CGCalculateRoot* root = Show(screen);
    root->GetPanel()->GetColumn(1)->SetState(0);
    root->GetPanel()->GetColumn(3)->SetState(0);
    root->SaveColumnSettings(params);
  }
  // RMS is column 4, so its width is stored under index 2 * 4 + 1 = 9. The value 999 is far from
  // the usual 80, so a width taken from the settings would show at once.
  params.SetColumnWidth(kCalcSheetName, 2 * 4 + 1, 999);  // a stored width for RMS
  test::TestScreen screen({.client = {634, 247}});
  CGCalculateRoot* root = Show(screen);
  root->LoadColumnSettings(params);
  root->ApplyFontSize();
  // Columns 1 and 3 were hidden before saving and must come back with state 0; the other three are
  // active.
  const uint32_t expected[5] = {CG_STATE_ACTIVE, 0, CG_STATE_ACTIVE, 0, CG_STATE_ACTIVE};
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(root->GetPanel()->GetColumn(j)->GetState(), expected[j]) << j;
    EXPECT_EQ(root->GetPanel()->GetColumn(j)->GetWidth(), 80) << j;
  }
}

TEST_F(CalculateRoot, ExportGivesTheShownColumnsOnly) {
  test::TestScreen screen({.client = {634, 247}});
  CGCalculateRoot* root = Show(screen);
  Opened top(4);
  ASSERT_TRUE(top.ok);
  app_.top = &top.doc;
  top.doc.GetDisplayParams().GetCursorParam().cursorA = 3;
  top.doc.GetDisplayParams().GetCursorParam().cursorB = 30;
  root->OnNotify(kCalcNotifyRecompute, &top.doc);
  // Two hidden: four headings, the channel's and three.
  root->GetPanel()->GetColumn(0)->SetState(0);
  root->GetPanel()->GetColumn(2)->SetState(0);
  CString headings[6];
  // Room for six is the channel heading plus all five value columns. With columns 0 and 2 hidden,
  // 1 + 3 = 4 are filled in.
  ASSERT_EQ(root->GetHeadings(headings, 6), 4);
  EXPECT_EQ(U8(headings[0]), "Channel");
  EXPECT_EQ(U8(headings[1]), "MAX");
  EXPECT_EQ(U8(headings[2]), "Mean");
  EXPECT_EQ(U8(headings[3]), "RMS");
  ASSERT_EQ(root->GetRowCount(), 4);
  CString cell;
  // Export column 0 is the channel's name, and rows count from 0, so row 1 is the second channel.
  root->GetCellText(1, 0, cell);
  EXPECT_EQ(U8(cell), "CHB0");
  // Export columns number only what is shown. With MIN hidden, index 1 is MAX, which is panel
  // column 1, so both calls must give the same text.
  root->GetCellText(1, 1, cell);
  CString direct;
  root->GetPanel()->GetColumn(1)->GetRowValueText(1, &direct);
  EXPECT_EQ(cell, direct);
  // Four headings use indexes 0 to 3, so 4 is past the end. The cell still holds the previous
  // text, and the call has to empty it rather than leave it alone.
  root->GetCellText(1, 4, cell);
  EXPECT_TRUE(cell.IsEmpty());
  CString section;
  root->GetSectionText(section);
  // rfind from position 0 tests for a prefix. Only the cursor numbers are fixed here; the rest of
  // the line may vary.
  EXPECT_EQ(U8(section).rfind("Section : 3 - 30 ", 0), 0u) << U8(section);
}

TEST_F(CalculateRoot, LargeModeDoublesTheLayout) {
  test::TestScreen screen({.client = {1284, 480}});
  CGCalculateRoot* root = Show(screen);
  CGFontSizeType::SetMode(1);
  // Changing the mode leaves the built root as it was; this notification makes it lay itself out
  // again, and it needs no document for that.
  root->OnNotify(327, nullptr);
  // Twice the 80 that a value column has in Normal mode.
  EXPECT_EQ(root->GetPanel()->GetColumn(0)->GetWidth(), 160);
  EXPECT_EQ(root->GetPanel()->GetChannelLine()->GetWidth(), 432);
  EXPECT_EQ(root->GetPanel()->GetStartNumberField()->Rect().left, 256);
  EXPECT_EQ(root->GetPanel()->GetSheet()->Rect().top, 48);
}

}  // namespace
}  // namespace ost
