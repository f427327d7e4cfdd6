// The frame's style routine and the language refresh as the sheet and report widgets hear them:
// the setters in order before the style ports, and the channel sheet's texts in the running
// language also while no channel sheet exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/DisplayOptions.h"
#include "app/startup/Language.h"
#include "app/frame/MainFrame.h"
#include "app/startup/WidgetStyles.h"
#include "dialogs/AuxWindowStyles.h"
#include "model/params/AppSettings.h"
#include "platform/window/HeadlessHost.h"
#include "reports/widgets/ReportSheetGadgets.h"
#include "reports/widgets/StyleDistribution.h"
#include "tests/support/LanguageFileScope.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// Covers the tests that change the shared style state: the recorder, the skin ports and the skins
// last applied.
class WidgetStyles : public ::testing::Test {
 protected:
  // The order matters. Recorder and port are lambdas holding references to vectors local to a
  // finished test, so both are removed before ApplyStyleSkins runs again and would call them.
  void TearDown() override {
    SetStyleDistributionRecorder({});
    ClearStyleSkinPorts();
    ApplyStyleSkins(kGuiStyleLight);
  }
};

TEST_F(WidgetStyles, TheStyleRoutineHandsBothRecordsOverBeforeThePorts) {
  std::vector<std::string> calls;
  SetStyleDistributionRecorder([&](const char* setter) { calls.emplace_back(setter); });
  AddStyleSkinPort([&](const SStyleSkinSet&) { calls.emplace_back("port"); });
  ApplyStyleSkins(kGuiStyleDark);
  // Seventeen widget setters and the one port added above make 18 calls. The port is last, so a
  // port may rely on the widgets' copies being filled already.
  ASSERT_EQ(calls.size(), 18u);
  EXPECT_EQ(calls.front(), "CGOpeMultilineLabel::SetStyle");
  EXPECT_EQ(calls[14], "CGSkFilterButton::SetStyle");
  EXPECT_EQ(calls[15], "CGSkReportChSheet::SetButtonStyle");
  EXPECT_EQ(calls[16], "CGZRLegendList::SetStyle");
  EXPECT_EQ(calls.back(), "port");
  EXPECT_EQ(GetPendingWidgetCopies().MultilineTextColor, 0x2DDDDDDu);
  EXPECT_EQ(CGReportSChannel::GetTitleSkin().Title.ImageId,
            GetSheetWidgetStyle(CGSkinStyleKind::dark).SheetTitle.Title.ImageId);
  ApplyStyleSkins(kGuiStyleLight);
  EXPECT_EQ(GetPendingWidgetCopies().MultilineTextColor, 0x2333333u);
}

// Applies dark and then light, so values that differ between the two rounds show that the second
// call overwrites the slots and doesn't just fill empty ones.
TEST_F(WidgetStyles, TheStyleRoutineFillsTheAuxiliaryWindowSlots) {
  ApplyStyleSkins(kGuiStyleDark);
  EXPECT_EQ(GetProgressWindowStyle().Frame[0], 25120);
  EXPECT_EQ(GetProgressWindowStyle().Close[0], 25121);
  EXPECT_EQ(GetImageWindowStyle().Colors[0], 0x02535353);
  ApplyStyleSkins(kGuiStyleLight);
  EXPECT_EQ(GetProgressWindowStyle().Frame[0], 25011);
  EXPECT_EQ(GetProgressWindowStyle().Close[1], 25013);
  EXPECT_EQ(GetImageWindowStyle().Colors[0], 0x02EFEDE8);
}

TEST_F(WidgetStyles, TheFrameRunsTheStyleInForceAsItsWindowIsMade) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::ToolBarStripScope strips;
  HeadlessHost host{SIZE{1000, 700}};
  for (const int style : {kGuiStyleDark, kGuiStyleLight}) {
    SetGuiStyle(style);
    // The other style first, so that the frame's own call is what the copies show.
    ApplyStyleSkins(style == kGuiStyleDark ? kGuiStyleLight : kGuiStyleDark);
    std::vector<std::string> calls;
    SetStyleDistributionRecorder([&](const char* setter) { calls.emplace_back(setter); });
    CMainFrame frame;
    // Constructing the frame calls no setter; the calls counted below come from Create.
    EXPECT_TRUE(calls.empty()) << "no style before the window";
    ASSERT_TRUE(frame.Create(RECT{0, 0, 900, 600}));
    // Removed within the round, because the recorder writes into this round's vector.
    SetStyleDistributionRecorder({});
    // One call fewer than in the first test, since no port is registered here.
    ASSERT_EQ(calls.size(), 17u) << style;
    EXPECT_EQ(calls.front(), "CGOpeMultilineLabel::SetStyle");
    EXPECT_EQ(calls.back(), "CGZRLegendList::SetStyle");
    EXPECT_EQ(GetPendingWidgetCopies().MultilineTextColor, style == kGuiStyleDark ? 0x2DDDDDDu : 0x2333333u);
  }
  // TearDown reapplies the light skins but doesn't reset the chosen style, so the test does that
  // itself.
  SetGuiStyle(kGuiStyleLight);
}

TEST(WidgetStylesLanguage, ALanguageSwitchSendsTheChannelSheetTextsWithoutASheet) {
  // The file translates two texts. The other texts checked below keep their built-in English,
  // which shows that a partly translated file is enough.
  const test::LanguageFileScope language(
      u"IDS_STR_SELECT_NONE\t\tstring (x-stringtable)\tNone\tNashi\n"
      u"IDS_REPORT_UNIT_DAY\t\tstring (x-stringtable)\t/day\t/nichi\n",
      0x0411);
  ASSERT_TRUE(language.started());
  std::vector<std::string> calls;
  SetStyleDistributionRecorder([&](const char* setter) { calls.emplace_back(setter); });
  ApplyUiLanguage(true, {});
  // This test runs without the fixture, so it has to clear its own recorder before the vector goes
  // out of scope.
  SetStyleDistributionRecorder({});
  EXPECT_EQ(calls, std::vector<std::string>{"CGSkReportChSheet::SetTexts"});
  const ChannelSheetTexts& texts = GetPendingWidgetCopies().ChSheetTexts;
  EXPECT_EQ(texts[12], u"Nashi");
  EXPECT_EQ(texts[17], u"/nichi");
  EXPECT_EQ(texts[0], u"No.");
  EXPECT_EQ(texts[5], u"");
  EXPECT_EQ(texts[6], u"Increment\nIncrement");
  // The switch to 0x0411 also changed the default font face, charset and font class, which outlive
  // the language scope; they are put back for later tests.
  CGSetDefaultFontFace(u"Arial");
  CGSetDefaultCharset(0);
  CZrLocalizationData::SetUiFontClass(0x0409);
}

}  // namespace
}  // namespace ost
