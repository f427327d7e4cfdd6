// The superimposed view's group selector: its answers without lists, the two-row and one-row
// builds, enabling by item counts and values, the process-wide handlers, and the rows' height in
// both font size modes.
#include <gtest/gtest.h>

#include "graph/engine/DualDispGroup.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/Entries.h"

namespace ost {
namespace {

// The handler is a plain function, so its calls are counted in a global. The count is never set
// back, and the one test that fires the event expects exactly 1.
int gFirstCalls = 0;
void CountFirst(CGPrimitive*, int, void*) { ++gFirstCalls; }

TEST(CGDualDispGroup, WithoutListsAnswersZeroAndMinusOne) {
  // BuildParts is not called, so neither list exists. The two getters differ in their answer then:
  // 0 for the first list, -1 for the last.
  CGDualDispGroup selector(nullptr, 0, 3, 0, 0, 200, 40);
  EXPECT_EQ(selector.GetFirstValue(), 0);
  EXPECT_EQ(selector.GetLastValue(), -1);
  const CString texts[] = {u"A"};
  selector.SetFirstState(1, texts);  // nothing to fill: no crash, still no lists
  selector.SetLastState(2);
  selector.SetText(u"caption");
  EXPECT_EQ(selector.GetFirstValue(), 0);
  // The descriptor's name is not the name of the C++ class, so renaming the class must not change
  // this text.
  EXPECT_STREQ(selector.GetClassDesc()->name, "CGGroupSelectCtrl");
}

TEST(CGDualDispGroup, TwoRowsFillSelectAndEnable) {
  test::TestScreen screen;
  // The handler is kept by the class and not by one selector, which is why the test clears it at
  // the end.
  CGDualDispGroup::SetFirstListHandler(&CountFirst);
  CGDualDispGroup selector(nullptr, 0, 3, 0, 0, 200, 40);
  selector.BuildParts(200);
  ASSERT_NE(selector.GetFirstList(), nullptr);
  ASSERT_NE(selector.GetLastList(), nullptr);
  EXPECT_EQ(selector.GetFirstList()->GetId(), kNgFirstListId);
  EXPECT_EQ(selector.GetFirstList()->GetState(), CG_STATE_ACTIVE);
  // Right after the build the last list is visible but can't be used, as it has no valid choice
  // yet.
  EXPECT_EQ(selector.GetLastList()->GetState(), CG_STATE_VISIBLE);
  EXPECT_TRUE(selector.GetFirstList()->HasEventHandler(CG_EVENT_VALUE_CHANGED));
  EXPECT_FALSE(selector.GetLastList()->HasEventHandler(CG_EVENT_VALUE_CHANGED));

  // The first list: no items leave it shown but not enabled; items enable it.
  selector.SetFirstState(0, nullptr);
  EXPECT_EQ(selector.GetFirstList()->GetState(), CG_STATE_VISIBLE);
  const CString groups[] = {u"Group 1", u"Group 2", u"Group 3"};
  selector.SetFirstState(3, groups);
  EXPECT_EQ(selector.GetFirstList()->GetState(), CG_STATE_ACTIVE);
  selector.SelectFirstValue(2);
  EXPECT_EQ(selector.GetFirstValue(), 2);

  // The last list by values; a negative value disables it; no items empty it.
  const CString parts[] = {u"Upper", u"Lower"};
  // Items of the last list are chosen by value, not by position: 20 stands for the second item,
  // Lower.
  const int values[] = {10, 20};
  selector.SetPartState(2, parts, values);
  EXPECT_EQ(selector.GetLastList()->GetState(), CG_STATE_ACTIVE);
  selector.SetLastState(20);
  EXPECT_EQ(selector.GetLastValue(), 20);
  EXPECT_EQ(selector.GetLastList()->GetState(), CG_STATE_ACTIVE);
  // A negative value disables the list without hiding it.
  selector.SetLastState(-1);
  EXPECT_EQ(selector.GetLastList()->GetState(), CG_STATE_VISIBLE);
  // The count decides: with 0 the texts and values are ignored even though both arrays are given,
  // and the earlier items are removed.
  selector.SetPartState(0, parts, values);
  EXPECT_EQ(selector.GetLastList()->GetState(), CG_STATE_VISIBLE);
  EXPECT_EQ(selector.GetLastList()->GetItemCount(), 0);

  selector.GetFirstList()->FireEvent(CG_EVENT_VALUE_CHANGED);
  // A total of exactly one call also shows that filling the list and SelectFirstValue above did
  // not raise the event themselves.
  EXPECT_EQ(gFirstCalls, 1);
  CGDualDispGroup::SetFirstListHandler(nullptr);
}

TEST(CGDualDispGroup, RowsAreFortyPixelsInTheLargeMode) {
  test::TestScreen screen;
  struct Row {
    int mode, height;
  } rows[] = {{0, 20}, {1, 40}};
  for (const Row& r : rows) {
    // The mode is set before the selector is built, so its rows are made with the matching height.
    CGFontSizeType::SetMode(r.mode);
    CGDualDispGroup selector(nullptr, 0, 3, 0, 0, 180, 80);
    selector.BuildParts(180);
    selector.Layout();
    CGRect64 first, last;
    selector.GetFirstList()->GetRect(&first);
    selector.GetLastList()->GetRect(&last);
    EXPECT_EQ(first.bottom - first.top, r.height);
    // The last list starts where the first ends, at y = 20 or y = 40, with no gap between the
    // rows.
    EXPECT_EQ(last.top, r.height);
    EXPECT_EQ(last.right - last.left, 180);
  }
  // The font size mode is process-wide, so the small one is restored for other tests.
  CGFontSizeType::SetMode(0);
}

TEST(CGDualDispGroup, OneRowWithCaption) {
  test::TestScreen screen;
  CGDualDispGroup selector(nullptr, 0, 3, 0, 0, 400, 20);
  selector.BuildRow();
  CGRect64 first, last;
  selector.GetFirstList()->GetRect(&first);
  selector.GetLastList()->GetRect(&last);
  // The first 90 pixels belong to the caption. The first list then runs from 90 to 290, and a gap
  // of 10 leads to the last list at 300.
  EXPECT_EQ(first.left, 90);
  EXPECT_EQ(first.right - first.left, 200);
  EXPECT_EQ(last.left, 300);
  EXPECT_EQ(selector.GetLastList()->GetState(), CG_STATE_VISIBLE);
  selector.SetText(u"Waveform1:");
  CString text;
  // The caption is the selector's first child, and SetText passes the text on to it. Adding a part
  // before the caption would break this lookup.
  CGCast<CGPrimitive>(selector.GetFirstChild())->GetText(&text);
  EXPECT_EQ(text, u"Waveform1:");
}

}  // namespace
}  // namespace ost
