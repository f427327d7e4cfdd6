// The cursor panel's port: the document's relay reaches the panel's root, the groups take the
// print form for a document and give it back, report their print sizes and take the page, and a
// closing document is let go.
#include <gtest/gtest.h>

#include "superimposed/DualCursorPanel.h"
#include "tests/superimposed/DualDocFixture.h"

namespace ost {
namespace {

class RecordingCursorRoot : public CGDualCursorRoot {
 public:
  RecordingCursorRoot() : CGDualCursorRoot(nullptr, 0, nullptr) {}
  void OnNotify(int code, void* data) override {
    codes.push_back(code);
    CGDualCursorRoot::OnNotify(code, data);
  }
  std::vector<int> codes;
};

using DualCursorPanel = test::DualDocTest;

TEST_F(DualCursorPanel, TheRelayAndThePrintFormReachBothGroups) {
  CGDualDoc& dual = MakeDual();
  RecordingCursorRoot panel;
  new CGRepeater(&dual, 3328, &panel);
  panel.SetDocument(&dual);
  dual.NotifyAll(kDualNotifyTimeBase);
  EXPECT_EQ(panel.codes, std::vector<int>{kDualNotifyTimeBase});

  panel.GetGroup(0)->SetBasePrintSize(200, 60);
  panel.GetGroup(1)->SetBasePrintSize(180, 80);
  panel.SetPrintMode(1, &dual);
  for (int source = 0; source < 2; ++source) {
    EXPECT_TRUE(panel.GetGroup(source)->IsInPrintForm());
    EXPECT_EQ(panel.GetGroup(source)->GetPrintDocument(), &dual);
  }
  EXPECT_EQ(panel.GetGroup(1)->GetPrintSize(5).cy, 400);
  EXPECT_EQ(panel.GetGroup(2), nullptr);

  // The relay's 4 without data: the document goes, the panel lets it go.
  CGCast<CGRepeater>(dual.FindChildById(3328))->OnNotify(4, nullptr);
  EXPECT_EQ(panel.GetDocument(), nullptr);
  EXPECT_FALSE(panel.GetGroup(0)->IsInPrintForm());
}

TEST(DualCursorDialog, OnlyAShownPanelTakesThePrintForm) {
  CDualCursorDialog dialog;
  dialog.GetRoot()->GetGroup(0)->SetBasePrintSize(100, 40);
  dialog.PrepareForPrint(1, nullptr);
  EXPECT_EQ(dialog.GetRoot()->GetGroup(0)->GetPrepareCount(), 0);
  dialog.Show(true);
  dialog.PrepareForPrint(1, nullptr);
  dialog.PlaceForPrint(RECT{10, 20, 310, 120}, 0);
  dialog.PrintPage(nullptr, 3);
  EXPECT_EQ(dialog.GetPrintRect().right, 310);
  EXPECT_EQ(dialog.GetPrintScale(), 1);
  EXPECT_TRUE(dialog.GetRoot()->GetGroup(0)->IsInPrintForm());
  EXPECT_EQ(dialog.GetRoot()->GetGroup(1)->GetPage(), 3);
  EXPECT_EQ(dialog.GetGroupPrintSize(0, 2).cx, 200);
  EXPECT_EQ(dialog.GetGroupPrintSize(5, 2).cx, 0);
  dialog.PrepareForPrint(0, nullptr);
  EXPECT_FALSE(dialog.GetRoot()->GetGroup(1)->IsInPrintForm());
}

}  // namespace
}  // namespace ost
