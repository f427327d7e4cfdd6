/*
 * Exercises the dialog that picks groups by ticks, on a document in which just the first three
 * groups have a channel. SetUp fills table_ with the document's groups and selection_ with the
 * caller's flags, and the tests hand both to the dialog's constructor. Labels and ticks can be
 * read from the dialog's root without a window; sizes and clicks need one, so they run as steps
 * inside DoModal. The choice is fetched afterwards with GetSelection, as the dialog leaves the
 * caller's flags alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/data/ChannelSettings.h"
#include "model/document/Groups.h"
#include "screens/settings/SelectGroup.h"
#include "tests/screens/settings/ScaleDocument.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

using test::ScreenDialogTest;
using test::Scripted;

// A document whose groups 1 to 3 have channels and are named; the others are empty.
class SelectGroup : public ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    ASSERT_TRUE(doc_.Loaded());
    CGGroupDataManager* groups = doc_.Doc().GetGroupDataManager();
    ASSERT_NE(groups, nullptr);
    for (int g = 0; g < kSelectGroupCount; ++g) {
      CGZRGroupData* group = groups->GetGroup(g);
      ASSERT_NE(group, nullptr) << g;
      table_[static_cast<size_t>(g)] = group;
      // The letters repeat after 26 groups: group 199 has 199 % 26 = 17 and is called "Unit R".
      group->SetName(CString(u"Unit ") + CString(std::u16string(1, static_cast<char16_t>(u'A' + g % 26)).c_str()));
      for (int place = 0; place < 50; ++place)
        if (CGKtChannelSetting* s = group->GetChannelSetting(place)) {
          // One bound place is enough for HasChannels. The other places are unbound explicitly, so
          // no binding that came with the document can enable a group.
          if (g < 3 && place == 0)
            s->BindToChannel(0);
          else
            s->Unbind();
        }
    }
    ASSERT_TRUE(table_[2]->HasChannels());
    ASSERT_FALSE(table_[3]->HasChannels());
    selection_.fill(1);
  }

  // Groups run across five columns, then down: group 199 is in column 199 % 5 = 4, row 199 / 5 =
  // 39.
  CGSheetArray* Tick(CGSelectGroupRoot* root, int group) { return root->GetTickColumn(group % 5); }
  CGSheetArray* Label(CGSelectGroupRoot* root, int group) { return root->GetLabelColumn(group % 5); }

  // table_ points at groups owned by this document, so it must outlive the dialogs.
  test::CScaleDocument doc_{1, 10, false};
  std::array<CGZRGroupData*, kSelectGroupCount> table_{};
  std::array<uint8_t, kSelectGroupCount> selection_{};
};

TEST_F(SelectGroup, GroupsWithoutChannelsAreDisabledWithTheirNamesAndTheirTicks) {
  // Leaves an enabled group without a tick, while group 3 is disabled with one: tick and state are
  // independent.
  selection_[1] = 0;
  Scripted<CSelectGroupDlg> dialog(frame_, table_.data(), selection_.data());
  CGSelectGroupRoot* root = dialog.GetSelectRoot();
  struct Case {
    int group;
    const char16_t* name;
    int tick;
    bool enabled;
  } cases[] = {{0, u"Unit A", 1, true},
               {1, u"Unit B", 0, true},
               {2, u"Unit C", 1, true},
               {3, u"Unit D", 1, false},
               {199, u"Unit R", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    const int64_t row = c.group / 5;
    CString text;
    Label(root, c.group)->GetRowText(row, &text);
    EXPECT_EQ(text, CString(c.name));
    // Neither 0 nor 1, so a read that delivers nothing cannot pass for a tick.
    int tick = -1;
    Tick(root, c.group)->GetRowInt(row, &tick);
    EXPECT_EQ(tick, c.tick);
    EXPECT_EQ(Tick(root, c.group)->GetRowState(row) == CG_STATE_ACTIVE, c.enabled);
    EXPECT_EQ(Label(root, c.group)->GetRowState(row) == CG_STATE_ACTIVE, c.enabled);
  }
  SIZE client{};
  CString caption;
  // The client area and caption are taken while the window exists. A step list that fails to end
  // the dialog makes DoModal answer kStillOpen.
  dialog.steps = {[&](auto& d) {
    RECT r{};
    GetClientRect(d.GetSafeHwnd(), &r);
    client = SIZE{r.right, r.bottom};
    caption = GetWindowTextString(d.GetSafeHwnd());
    d.EndDialog(IDCANCEL);
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(client.cx, dialog.GetTemplateSize().cx);
  EXPECT_EQ(client.cy, dialog.GetTemplateSize().cy);
  EXPECT_EQ(caption, CString(u"Select Group"));
}

TEST_F(SelectGroup, SelectAllAndClearAllSetEveryTickAndCancelLeavesTheCallersSelection) {
  struct Case {
    int button;
    int expectedAnswer;
    uint8_t flag;
  } cases[] = {{kSelectGroupAllId, IDOK, 1}, {kSelectGroupNoneId, IDOK, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A mixed start gives both buttons something to change: Select All has to set the others,
    // Clear All has to clear group 0.
    selection_.fill(0);
    selection_[0] = 1;
    Scripted<CSelectGroupDlg> dialog(frame_, table_.data(), selection_.data());
    dialog.steps = {[&](auto& d) {
      CGSelectGroupRoot* root = d.GetSelectRoot();
      d.Click(CGCast<CGPrimitive>(root->FindById(c.button)));
      d.Click(CGCast<CGPrimitive>(root->FindById(kSelectGroupOkId)));
    }};
    ASSERT_EQ(dialog.DoModal(), c.expectedAnswer);
    std::array<uint8_t, kSelectGroupCount> ticks{};
    ticks.fill(7);
    dialog.GetSelection(ticks.data());
    // The loop covers groups without channels too: the buttons change their ticks although those
    // rows are disabled. The 7 filled in before shows up any flag that GetSelection skips.
    for (int g = 0; g < kSelectGroupCount; ++g) ASSERT_EQ(ticks[static_cast<size_t>(g)], c.flag) << g;
  }

  // Cancel after changing ticks: the dialog never wrote the caller's flags.
  selection_.fill(0);
  selection_[5] = 1;
  const auto before = selection_;
  Scripted<CSelectGroupDlg> dialog(frame_, table_.data(), selection_.data());
  dialog.steps = {[&](auto& d) {
    CGSelectGroupRoot* root = d.GetSelectRoot();
    d.Click(CGCast<CGPrimitive>(root->FindById(kSelectGroupAllId)));
    d.Click(CGCast<CGPrimitive>(root->FindById(kSelectGroupCancelId)));
  }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(selection_, before);
}

TEST_F(SelectGroup, WithoutAGroupTableTheLabelsAreNumberedAndTheTicksUnset) {
  // The caller's flags are all 1 here, yet the ticks come out 0: without a table the flags are not
  // taken over.
  CSelectGroupDlg dialog(frame_, nullptr, selection_.data());
  CGSelectGroupRoot* root = dialog.GetSelectRoot();
  for (int g : {0, 9, 199}) {
    CString text;
    Label(root, g)->GetRowText(g / 5, &text);
    CString expected;
    // Numbers start at 1 and have at least two digits: index 0 gives "Group 01", 199 gives "Group
    // 200".
    expected.Format(u"Group %02d", g + 1);
    EXPECT_EQ(text, expected);
  }
  std::array<uint8_t, kSelectGroupCount> ticks{};
  ticks.fill(7);
  dialog.GetSelection(ticks.data());
  for (uint8_t t : ticks) ASSERT_EQ(t, 0);
}

TEST_F(SelectGroup, TheLargeModeDoublesTheWindowAndThePositions) {
  // The mode is static and outlives the test, so it is set before the dialog is built and put back
  // to 0 before the checks.
  CGFontSizeType::SetMode(1);
  Scripted<CSelectGroupDlg> dialog(frame_, table_.data(), selection_.data());
  SIZE client{};
  RECT sheet{}, ok{};
  int rowHeight = 0;
  dialog.steps = {[&](auto& d) {
    RECT r{};
    GetClientRect(d.GetSafeHwnd(), &r);
    client = SIZE{r.right, r.bottom};
    d.GetSelectRoot()->GetSheet()->GetRectInRoot(&sheet);
    rowHeight = d.GetSelectRoot()->GetSheet()->GetRowHeight();
    CGCast<CGPrimitive>(d.GetSelectRoot()->FindById(kSelectGroupOkId))->GetRectInRoot(&ok);
    d.EndDialog(IDOK);
  }};
  dialog.DoModal();
  // Read while the large mode is still on, and yet the normal size: the template stays as it is
  // and the window is doubled.
  const SIZE normal = dialog.GetTemplateSize();
  CGFontSizeType::SetMode(0);
  EXPECT_EQ(client.cx, 2 * normal.cx);
  EXPECT_EQ(client.cy, 2 * normal.cy);
  EXPECT_EQ(sheet.left, 10);
  // With the left edge at 10, a width of the client's less 20 leaves 10 on the right as well.
  EXPECT_EQ(RectWidth(sheet), client.cx - 20);
  EXPECT_EQ(RectHeight(sheet), client.cy - 80);
  EXPECT_EQ(rowHeight, 32);
  EXPECT_EQ(ok.left, 460);
  EXPECT_EQ(ok.top, client.cy - 80 + 20);
  EXPECT_EQ(RectWidth(ok), 160);
}

}  // namespace
}  // namespace ost
