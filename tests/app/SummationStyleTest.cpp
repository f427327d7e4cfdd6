// The GUI style switch gives the integration screen its axis and grid colours.
#include <gtest/gtest.h>

#include "app/startup/WidgetStyles.h"
#include "integration/screens/SummationGraphPorts.h"
#include "model/params/AppSettings.h"

namespace ost {
namespace {

TEST(SummationStyleSwitch, StyleSwitchSetsTheIntegrationColours) {
  ApplySheetAndReportStyle(kGuiStyleDark);
  EXPECT_EQ(GetSummationAxisColor(), 0x02DDDDDDu);
  EXPECT_EQ(GetSummationGridColor(), 0x02505050u);
  ApplySheetAndReportStyle(kGuiStyleLight);
  EXPECT_EQ(GetSummationAxisColor(), 0x02333333u);
  EXPECT_EQ(GetSummationGridColor(), 0x02C0C0C0u);
}

}  // namespace
}  // namespace ost
