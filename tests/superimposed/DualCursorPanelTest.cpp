// The cursor panel's port: the document's relay reaches the panel's relay owner with the document, and the
// display's print form, sizes, place and pages reach a shown panel only.
#include <gtest/gtest.h>

#include "superimposed/DualCursorPanel.h"
#include "superimposed/DualGraphRoot.h"
#include "tests/superimposed/DualDocFixture.h"
#include "tests/superimposed/RecordingCursorPanel.h"

namespace ost {
namespace {

using DualCursorPanel = test::DualDocTest;

TEST_F(DualCursorPanel, TheRelayReachesThePanelWithTheDocument) {
  CGDualDoc& dual = MakeDual();
  test::RecordingCursorPanel panel;
  auto* relay = new CGDualCursorRelay(&dual, kDualCursorRelayId, panel.GetRelayOwner());
  // Whatever data the views send with a notification, the panel hears the document.
  dual.NotifyAll(kDualNotifyTimeBase);
  ASSERT_FALSE(panel.owner.codes.empty());
  EXPECT_EQ(panel.owner.codes.back(), kDualNotifyTimeBase);
  EXPECT_EQ(panel.owner.last, &dual);
  int window = 0;
  relay->OnNotify(kDualNotifyCursorA, &window);
  EXPECT_EQ(panel.owner.codes.back(), kDualNotifyCursorA);
  EXPECT_EQ(panel.owner.last, &dual);
  // Letting go: 4 without a document.
  relay->LetGo();
  EXPECT_EQ(panel.owner.codes.back(), 4);
  EXPECT_EQ(panel.owner.last, nullptr);
}

TEST(DualCursorPanelPort, TheFramesPanelIsInstalledAndTakenBack) {
  test::RecordingCursorPanel panel;
  EXPECT_EQ(GetDualCursorPanel(), nullptr);
  SetDualCursorPanel(&panel);
  EXPECT_EQ(GetDualCursorPanel(), &panel);
  SetDualCursorPanel(nullptr);
  EXPECT_EQ(GetDualCursorPanel(), nullptr);
}

}  // namespace
}  // namespace ost
