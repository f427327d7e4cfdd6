// A check-box column of a sheet under a root with keyboard navigation (a dialog's): one Tab
// stop on the sheet's current row, Down and Up over the enabled rows without wrapping, Space
// flipping the row as a click does, the dotted mark inside the focused row's cell only; an
// option column is a stop the same way, alone or in a box, where Space chooses the column's
// option for the row; and a root without navigation keeps its fields-only Tab order.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/DC.h"
#include "platform/window/VirtualKeys.h"
#include "tests/ui/sheet/SheetTestSupport.h"
#include "ui/sheet/Toggles.h"

namespace ost {
namespace {

void CountChange(CGPrimitive*, int, void* data) { ++**static_cast<int**>(data); }

struct ToggleSheet {
  CGSToggleButtons* toggles = nullptr;
  CGSRadioButtons* radio = nullptr;
  CGSRadioBoxs* box = nullptr;
  CGSRadioButtons* options[2] = {};
  test::SheetScreen s{{.client = {300, 160},
                       .sheetRect = {0, 0, 300, 160},
                       .rows = 5,
                       .headerHeight = 20,
                       .lineWidth = 30,
                       .columns = [this](CGSheetScreen* screen) {
                         radio = new CGSRadioButtons(screen, 0, CG_STATE_ACTIVE, 1, 60, 1, 12, u"Option");
                         toggles = new CGSToggleButtons(screen, 0, CG_STATE_ACTIVE, 1, 40, 1, 12, u"On");
                         box = new CGSRadioBoxs(screen, 0, CG_STATE_ACTIVE, 1, 0, 1, 12, u"Choice");
                         for (auto& option : options)
                           option = new CGSRadioButtons(box, 0, CG_STATE_ACTIVE, 0, 40, 1, 12, u"o");
                       }}};
  int changes = 0, choices = 0;
  ToggleSheet() {
    toggles->SetRowState(2, CG_STATE_VISIBLE);  // shown, not enabled
    int* counter = &changes;
    toggles->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CountChange, sizeof counter, &counter);
    int* chosen = &choices;
    box->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CountChange, sizeof chosen, &chosen);
    s.Refresh();
  }
  int Value(int64_t row) const {
    int v = -1;
    toggles->GetRowInt(row, &v);
    return v;
  }
  // Whether the focus mark's corner shows in the row's cell (of the check-box column unless
  // another is named).
  bool Marked(int64_t row, const CGSheetArray* column = nullptr) const {
    RECT r;
    (column ? column : toggles)->GetRowRect(row, &r);
    return CGGetBackDC(s.root)->GetPixel(r.left + 2, r.top + 2) == RGB(0, 0, 0);
  }
};

TEST(ToggleKeys, ACheckBoxColumnIsOneTabStopWorkedByTheArrowsAndSpace) {
  ToggleSheet t;
  CGRoot* root = t.s.root;
  root->SetKeyboardNavigation(true);
  ASSERT_TRUE(root->OnNavigationKey(VK_TAB));
  EXPECT_EQ(root->GetFocusElement(), t.radio) << "the option column comes first";
  ASSERT_TRUE(root->OnNavigationKey(VK_TAB));
  EXPECT_EQ(root->GetFocusElement(), t.toggles);
  EXPECT_EQ(t.toggles->GetCurrentRow(), 0);
  EXPECT_TRUE(t.Marked(0));
  EXPECT_FALSE(t.Marked(1));
  ASSERT_TRUE(root->OnNavigationKey(VK_SPACE));
  EXPECT_EQ(t.Value(0), 1);
  EXPECT_EQ(t.changes, 1);
  // Down over the enabled rows (past the disabled third), and no further than the last.
  std::vector<int64_t> rows;
  for (int key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
    EXPECT_TRUE(root->OnNavigationKey(static_cast<uint32_t>(key)));
    rows.push_back(t.toggles->GetCurrentRow());
  }
  EXPECT_EQ(rows, (std::vector<int64_t>{1, 3, 4, 4, 3}));
  EXPECT_TRUE(t.Marked(3));
  EXPECT_FALSE(t.Marked(0)) << "the mark moved with the row";
  EXPECT_FALSE(t.Marked(4));
  ASSERT_TRUE(root->OnNavigationKey(VK_SPACE));
  EXPECT_EQ(t.Value(3), 1);
  EXPECT_EQ(t.changes, 2);
  // Tab goes on over the box's two option columns and wraps to the single one.
  ASSERT_TRUE(root->OnNavigationKey(VK_TAB));
  EXPECT_NE(root->GetFocusElement(), t.toggles);
  EXPECT_FALSE(t.Marked(3)) << "the mark left with the focus";
  ASSERT_TRUE(root->OnNavigationKey(VK_TAB));
  EXPECT_EQ(root->GetFocusElement(), t.options[1]);
  ASSERT_TRUE(root->OnNavigationKey(VK_TAB));
  EXPECT_EQ(root->GetFocusElement(), t.radio) << "wraps";
}

// Option columns: a single one flips its row on Space as a click does; in a box each column is
// a stop, Up and Down move over the rows, and Space chooses the column's option for the row,
// told once for a change and not at all for the option already chosen.
TEST(ToggleKeys, OptionColumnsAreStopsAndSpaceChoosesTheirOption) {
  ToggleSheet t;
  CGRoot* root = t.s.root;
  root->SetKeyboardNavigation(true);
  ASSERT_TRUE(root->OnNavigationKey(VK_TAB));
  ASSERT_EQ(root->GetFocusElement(), t.radio);
  EXPECT_TRUE(t.Marked(0, t.radio));
  int single = -1;
  ASSERT_TRUE(root->OnNavigationKey(VK_SPACE));
  t.radio->GetRowInt(0, &single);
  EXPECT_EQ(single, 1);
  // Over the check boxes to the box's second option, two rows down.
  ASSERT_TRUE(root->OnNavigationKey(VK_TAB));
  ASSERT_TRUE(root->OnNavigationKey(VK_TAB));
  ASSERT_TRUE(root->OnNavigationKey(VK_TAB));
  ASSERT_EQ(root->GetFocusElement(), t.options[1]);
  const int64_t start = t.options[1]->GetCurrentRow();
  ASSERT_TRUE(root->OnNavigationKey(VK_DOWN));
  ASSERT_TRUE(root->OnNavigationKey(VK_DOWN));
  const int64_t row = t.options[1]->GetCurrentRow();
  EXPECT_EQ(row, start + 2);
  std::vector<int> chosen;
  const auto choice = [&] {
    int v = -1;
    t.box->GetRowInt(row, &v);
    chosen.push_back(v);
  };
  ASSERT_TRUE(root->OnNavigationKey(VK_SPACE));
  choice();
  EXPECT_TRUE(t.Marked(row, t.options[1])) << "the mark stays over the redrawn row";
  root->SetFocusElement(t.options[0], true);
  ASSERT_TRUE(root->OnNavigationKey(VK_SPACE));
  choice();
  ASSERT_TRUE(root->OnNavigationKey(VK_SPACE));
  choice();
  EXPECT_EQ(chosen, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(t.choices, 2);
}

TEST(ToggleKeys, WithoutKeyboardNavigationTheColumnIsNoStop) {
  ToggleSheet t;
  EXPECT_FALSE(t.toggles->IsFocusable());
  EXPECT_FALSE(t.s.root->OnNavigationKey(VK_TAB));
  EXPECT_EQ(t.s.root->GetFocusElement(), nullptr);
}

}  // namespace
}  // namespace ost
