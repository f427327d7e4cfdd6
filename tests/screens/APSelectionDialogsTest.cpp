// The task page's selection dialogs: the header items of a new task, "Clear All" on one tab, the
// comment limit, Cancel; the groups' cells and bytes, "Clear All" then OK.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "screens/APSelectionDialogs.h"
#include "tests/screens/DialogGolden.h"
#include "tests/screens/settings/ScreenDialogFixture.h"
#include "tests/support/screen/PinnedFonts.h"
#include "ui/framework/PageController.h"
#include "ui/sheet/SheetArray.h"
#include "ui/skin/Entries.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {
namespace {

using test::Scripted;

// Each test starts from a fresh default task record, so the expected flags do not depend on the
// test before.
class APSelection : public test::ScreenDialogTest {
 protected:
  void SetUp() override {
    ScreenDialogTest::SetUp();
    SetTaskSettingDefaults(task_, 0);
  }
  static CGPrimitive* Find(CGCore* root, int id) { return CGCast<CGPrimitive>(root->FindById(id)); }
  SAPTaskSetting task_;
};

TEST_F(APSelection, HeaderItemsOfANewTaskAndClearAllOnBatchInfo) {
  Scripted<CAPHeaderItemDialog> dialog(frame_);
  dialog.SetHeaderItems(task_.HeaderItems);
  CGAPHeaderItemRoot* root = dialog.GetHeaderRoot();
  for (int i = 0; i < kHeaderItemFlagCount; ++i) {
    // Starts at -1, which is neither on nor off, so a toggle that reports no value fails the
    // check.
    int value = -1;
    root->GetToggle(i)->GetValue(&value);
    EXPECT_EQ(value, i <= 22 ? 1 : 0) << i;
  }
  CString comment;
  root->GetComment()->GetEditText(&comment);
  EXPECT_TRUE(comment.IsEmpty());

  // Everything on, then "Clear All" on the second tab and OK: offsets 23-51 only.
  SAPHeaderItemSelect block = task_.HeaderItems;
  std::memset(block.Items, 1, sizeof block.Items);
  dialog.SetHeaderItems(block);
  dialog.steps = {[&](auto& d) {
    // "Clear All" works on the tab in front, so the second one (value 1) is chosen before the
    // click. The flags of the other tabs have to stay at 1.
    d.GetHeaderRoot()->GetPages()->SetValue(1);
    d.Click(Find(d.GetHeaderRoot(), kAPHeaderNoneId));
    d.Click(Find(d.GetHeaderRoot(), kAPHeaderOkId));
  }};
  ASSERT_EQ(dialog.DoModal(), IDOK);
  SAPHeaderItemSelect out{};
  // The filler 7 is neither 0 nor 1, so a flag that GetHeaderItems leaves out shows up in the loop
  // below.
  std::memset(out.Items, 7, sizeof out.Items);
  dialog.GetHeaderItems(out);
  for (int i = 0; i < kHeaderItemFlagCount; ++i) EXPECT_EQ(out.Items[i], i >= 23 && i <= 51 ? 0 : 1) << i;
}

TEST_F(APSelection, HeaderCommentIsHeldTo128AndCancelChangesNothing) {
  Scripted<CAPHeaderItemDialog> dialog(frame_);
  dialog.SetHeaderItems(task_.HeaderItems);
  CGAPHeaderItemRoot* root = dialog.GetHeaderRoot();
  root->GetComment()->SetEditText(CString(std::u16string(129, u'c')));
  SAPHeaderItemSelect out{};
  // With x in every element the array holds no terminator. The comparison reads up to the first
  // zero, so it passes only if the 129 typed characters were cut to 128 and a zero was written
  // after them.
  for (char16_t& c : out.CommentText) c = u'x';
  dialog.GetHeaderItems(out);
  EXPECT_EQ(std::u16string(out.CommentText), std::u16string(128, u'c'));

  // The task page reads back only after OK: Cancel leaves its record as it was.
  const SAPHeaderItemSelect before = task_.HeaderItems;
  dialog.steps = {[&](auto& d) {
    d.Click(Find(d.GetHeaderRoot(), kAPHeaderAllId));
    d.Click(Find(d.GetHeaderRoot(), kAPHeaderCancelId));
  }};
  // Copies the way a caller would, on OK alone. "Select All" has changed the dialog's own toggles
  // by then, yet after Cancel the record must match byte for byte.
  if (dialog.DoModal() == IDOK) dialog.GetHeaderItems(task_.HeaderItems);
  EXPECT_EQ(std::memcmp(&before, &task_.HeaderItems, sizeof before), 0);
}

TEST_F(APSelection, GroupSevenIsColumnOneRowOneByteSix) {
  std::array<uint8_t, kAPGroupCount> groups{};
  // Groups run across the five columns first: index 6 is 5 * 1 + 1, so it is row 1, column 1, both
  // counted from zero.
  groups[6] = 1;
  CAPSelectGroupDialog dialog(frame_);
  dialog.SetGroups(groups.data());
  CGAPSelectGroupRoot* root = dialog.GetGroupRoot();
  for (int column = 0; column < 5; ++column)
    for (int row = 0; row < kAPGroupCount / 5; ++row) {
      int value = -1;
      root->GetToggleColumn(column)->GetRowInt(row, &value);
      EXPECT_EQ(value, column == 1 && row == 1 ? 1 : 0) << column << "," << row;
    }
  // "Clear All" then OK stores 60 zero bytes; "Select All" 60 ones.
  for (const auto& [button, flag] : {std::pair{kAPGroupNoneId, 0}, std::pair{kAPGroupAllId, 1}}) {
    Scripted<CAPSelectGroupDialog> scripted(frame_);
    scripted.SetGroups(groups.data());
    // The button id is copied by an init capture because a C++17 lambda cannot capture a
    // structured binding by name.
    scripted.steps = {[&, id = button](auto& d) {
      d.Click(Find(d.GetGroupRoot(), id));
      d.Click(Find(d.GetGroupRoot(), kAPGroupOkId));
    }};
    ASSERT_EQ(scripted.DoModal(), IDOK);
    std::array<uint8_t, kAPGroupCount> out{};
    // The filler 9 shows that all 60 bytes are written, the zeros of "Clear All" included.
    out.fill(9);
    scripted.GetGroups(out.data());
    for (uint8_t b : out) EXPECT_EQ(b, flag);
  }
}

TEST_F(APSelection, GoldenImages) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TempFolder out{"ap_selection_golden"};
  Scripted<CAPHeaderItemDialog> header(frame_);
  header.SetHeaderItems(task_.HeaderItems);
  header.steps = {[&](auto& d) {
    test::ExpectDialogGolden(desktop_, d, "ap_header_items", out);
    d.EndDialog(IDCANCEL);
  }};
  header.DoModal();
  Scripted<CAPSelectGroupDialog> groups(frame_);
  // No groups are set here, so the image holds the dialog as its constructor leaves it.
  groups.steps = {[&](auto& d) {
    test::ExpectDialogGolden(desktop_, d, "ap_select_group", out);
    d.EndDialog(IDCANCEL);
  }};
  groups.DoModal();
}

}  // namespace
}  // namespace ost
