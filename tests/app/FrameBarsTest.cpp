/*
 * Checks the tool bar's button order, the status panes per language and the menu captions without
 * opening a window.
 */
#include <gtest/gtest.h>

#include "app/frame/FrameBars.h"
#include "tests/support/CStringPrinter.h"

namespace ost {
namespace {

TEST(FrameBars, TheGridDropDownsStandAt27And28BeforeASeparator) {
  const std::vector<int>& b = MainToolBarButtons();
  // Fatal, since b[29] below needs at least 30 entries.
  ASSERT_GT(b.size(), 29u);
  EXPECT_EQ(DropDownButtonText(b[27]), u"YGrid");
  EXPECT_EQ(DropDownButtonText(b[28]), u"XGrid");
  EXPECT_EQ(b[29], kToolBarSeparator);
  EXPECT_EQ(b.front(), 57601);
  EXPECT_EQ(b.back(), 57664);
}

TEST(FrameBars, FourStatusPanesInEnglishFiveOtherwise) {
  EXPECT_EQ(StatusIndicators(0x0409).size(), 4u);
  // US and UK English share the primary language 0x09; only the sublanguage bits differ.
  EXPECT_EQ(StatusIndicators(0x0809).size(), 4u);
  const std::vector<int> japanese = StatusIndicators(0x0411);
  ASSERT_EQ(japanese.size(), 5u);
  EXPECT_EQ(japanese[4], kIndicatorKana);
}

TEST(FrameBars, MenuTextsLoseTheirMarksAndAccelerators) {
  EXPECT_EQ(MenuTextShown(u"&Open...\tCtrl+O"), u"Open...");
  EXPECT_EQ(MenuTextShown(u"Language(&Q)"), u"Language(Q)");
  // A doubled ampersand stands for a literal one, so one stays.
  EXPECT_EQ(MenuTextShown(u"A&&B"), u"A&B");
}

}  // namespace
}  // namespace ost
