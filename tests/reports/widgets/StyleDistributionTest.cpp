// The style hand-over: the setters' order, the class-wide copies after a style or a switch of
// styles, and the channel sheet's texts from the language refresh.
#include "reports/widgets/StyleDistribution.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/RangeComment.h"
#include "reports/widgets/ItemSheet.h"
#include "reports/widgets/ManualSheetGadgets.h"
#include "tests/reports/widgets/GadgetFixture.h"
#include "ui/skin/ListButtons.h"

namespace ost::test {
namespace {

// Checks that the two style records reach the copies the widgets draw from, and that the style
// tables hold the expected values. Bytes turns a record into a string, so that records of unlike
// types fit in one map; Copies takes such a map as a snapshot, and the tests apply styles and
// compare snapshots, or log setter names through a recorder. The copies are class-wide and outlive
// a test, which is why the fixture resets state afterwards. Padding bytes count in the comparison
// as well as fields.
template <class T>
std::string Bytes(const T& v) {
  // A type that manages memory, such as a string, would be compared by its pointers instead of its
  // contents, so it is refused at compile time.
  static_assert(std::is_trivially_copyable_v<T>);
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Every class-wide copy the two style records reach, by the name of its setter.
std::map<std::string, std::string> Copies() {
  // Some copies are read from this shared record, the others from the getters of the widget
  // classes themselves.
  const SPendingWidgetCopies& p = GetPendingWidgetCopies();
  COLORREF first = 0, second = 0;
  GetRangeCommentColours(&first, &second);
  // The two colours are packed into one record so that they make a single entry.
  const SRangeCommentStyle range{first, second};
  // There are two legend skins, 0 and 1. Their entry holds just the icon's image, width and height
  // from each, so a change to another field of the skin does not show in a snapshot.
  const SNgLegendListSkin& legend0 = CGNgLegendList::GetSkin(0);
  const SNgLegendListSkin& legend1 = CGNgLegendList::GetSkin(1);
  return {
      {"multi-line text", Bytes(p.MultilineTextColor)},
      {"sort mark", Bytes(p.SortMark)},
      {"report channel title", Bytes(CGReportSChannel::GetTitleSkin())},
      {"manual channel title", Bytes(CGSkManualSChannel::GetTitleSkin())},
      {"list column button", Bytes(CGSkListColumnBtn::GetSkin())},
      {"list screen", Bytes(CGSkListScroll::GetListScreenSkin())},
      {"TLOG column title", Bytes(CGSkTLogSNums::GetTitleSkin())},
      {"log display button", Bytes(CGSkLogDispButton::GetSkin())},
      {"on/off line", Bytes(p.BoolLabelLine)},
      {"time labels", Bytes(p.TimeLabels)},
      {"date/time icon", Bytes(CGReportSDateTimeLine::GetTitleIcon())},
      {"tag/unit icon", Bytes(CGReportSTagUnitLine::GetTitleIcon())},
      {"range comment", Bytes(range)},
      {"wait bar", Bytes(p.WaitProgressBar)},
      {"filter button", Bytes(CGSkFilterButton::GetSkin())},
      {"increment button", Bytes(p.IncrementButton)},
      {"sum-scale button", Bytes(p.SumScaleButton)},
      {"legend icon", Bytes(std::array<int, 6>{legend0.iconImage, legend0.iconWidth, legend0.iconHeight,
                                               legend1.iconImage, legend1.iconWidth, legend1.iconHeight})},
  };
}

class StyleDistributionTest : public ReportGadgetTest {
 protected:
  // The recorder goes first: the tests' lambdas refer to a local vector that no longer exists once
  // the test body has ended. The base class is torn down last, after the resets made here.
  void TearDown() override {
    SetStyleDistributionRecorder({});
    ResetRangeCommentSettingsForTest();
    CGNgLegendList::ResetSkinForTest();
    CGResetListSkins();
    ReportGadgetTest::TearDown();
  }
  // Applies both records, the sheet widgets before the buttons and legend. The expected list of
  // setter calls depends on this order.
  static void Apply(CGSkinStyleKind kind) {
    ApplySheetWidgetStyle(GetSheetWidgetStyle(kind));
    ApplyButtonLegendStyle(GetButtonLegendStyle(kind));
  }
};

TEST_F(StyleDistributionTest, CallsTheSettersInTheirOrder) {
  std::vector<std::string> calls;
  SetStyleDistributionRecorder([&](const char* setter) { calls.emplace_back(setter); });
  Apply(CGSkinStyleKind::light);
  // The whole vector is compared, so a missing, repeated or swapped call fails as well as a wrong
  // name.
  const std::vector<std::string> expected = {
      "CGOpeMultilineLabel::SetStyle",         "CGSkSortSColumn::SetStyle",
      "CGReportSChannel::ApplySkin",           "CGSkManualSChannel::ApplySkin",
      "CGSkListColumnBtn::SetStyle",           "CGSkListScreen::SetStyle",
      "CGSkTLogSNums::ApplySkin",              "CGSkLogDispButton::SetStyle",
      "CGSkSBoolLabelLine::SetStyle",          "CGSkSLabelsEx::SetStyle",
      "CGReportSDateTimeLine::ApplyTitleIcon", "CGReportSTagUnitLine::ApplyTitleIcon",
      "CGZRRangeComment::SetStyle",            "CGSkWaitProgressBar::ApplySkin",
      "CGSkFilterButton::SetStyle",            "CGSkReportChSheet::SetButtonStyle",
      "CGZRLegendList::SetStyle"};
  EXPECT_EQ(calls, expected);
}

// Catches a setter that builds on the value already there instead of replacing it. The dark round
// starts from the light copies, not from a fresh state.
TEST_F(StyleDistributionTest, TheSameStyleTwiceGivesTheSameCopies) {
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    Apply(kind);
    const auto once = Copies();
    Apply(kind);
    EXPECT_EQ(Copies(), once);
  }
}

// A value that light sets and dark leaves alone would survive the last switch and make the two
// dark snapshots differ.
TEST_F(StyleDistributionTest, DarkLightDarkLeavesExactlyTheDarkValues) {
  Apply(CGSkinStyleKind::dark);
  const auto dark = Copies();
  Apply(CGSkinStyleKind::light);
  const auto light = Copies();
  Apply(CGSkinStyleKind::dark);
  EXPECT_EQ(Copies(), dark);

  // Every part the two styles give differently did change on the way, so no Light value is
  // hidden by a copy that never moved.
  const SSheetWidgetStyle& d = GetSheetWidgetStyle(CGSkinStyleKind::dark);
  const SSheetWidgetStyle& l = GetSheetWidgetStyle(CGSkinStyleKind::light);
  // These two are compared with the style table itself, since equal snapshots alone would not show
  // that the copied values are the right ones.
  EXPECT_EQ(Bytes(GetPendingWidgetCopies().BoolLabelLine), Bytes(d.BoolLabelLine));
  EXPECT_EQ(Bytes(GetPendingWidgetCopies().TimeLabels), Bytes(d.TimeLabels));
  // Looking up with at() throws on a misspelt part name, where operator[] would not even compile
  // on these const maps.
  for (const char* part : {"multi-line text", "sort mark", "report channel title", "on/off line", "time labels",
                           "date/time icon", "tag/unit icon", "wait bar", "legend icon"})
    EXPECT_NE(light.at(part), dark.at(part)) << part;
  // For the list screen it is the two table records that are compared, not the applied copies.
  EXPECT_NE(Bytes(d.ListScreen), Bytes(l.ListScreen));
}

TEST_F(StyleDistributionTest, TheSheetTitleSkinReachesTheThreeColumnsEachInItsOwnCopy) {
  Apply(CGSkinStyleKind::dark);
  const std::string title = Bytes(GetSheetWidgetStyle(CGSkinStyleKind::dark).SheetTitle);
  EXPECT_EQ(Bytes(CGReportSChannel::GetTitleSkin()), title);
  EXPECT_EQ(Bytes(CGSkManualSChannel::GetTitleSkin()), title);
  EXPECT_EQ(Bytes(CGSkTLogSNums::GetTitleSkin()), title);
  // Equal bytes would also result if the columns shared one object, so the addresses are compared
  // too.
  EXPECT_NE(&CGReportSChannel::GetTitleSkin(), &CGSkManualSChannel::GetTitleSkin());
  EXPECT_NE(&CGSkManualSChannel::GetTitleSkin(), &CGSkTLogSNums::GetTitleSkin());
}

// Reads the tables only; no style is applied here.
TEST_F(StyleDistributionTest, StyleValuesOfTheTable) {
  struct Case {
    CGSkinStyleKind kind;
    // One colour per style, expected in the multi-line text, the on/off line and the three time
    // labels alike.
    COLORREF text;
    SSkinImage sortMark;
    int frameImage, frameWidth, frameHeight, border, check, checkMask;
    int trough, chunk;
  };
  const Case cases[] = {
      {CGSkinStyleKind::light, 0x2333333, {25000, 25001, 7, 5}, 25003, 3, 17, 1, 25004, 25005, 20005, 20006},
      {CGSkinStyleKind::dark, 0x2DDDDDD, {25100, 25101, 7, 5}, 25106, 5, 20, 2, 25107, 25108, 21105, 21106},
  };
  for (const Case& c : cases) {
    const SSheetWidgetStyle& s = GetSheetWidgetStyle(c.kind);
    EXPECT_EQ(s.MultilineTextColor, c.text);
    EXPECT_EQ(Bytes(s.SortMark), Bytes(c.sortMark));
    // The single border number of a case stands for all four sides of the frame.
    EXPECT_EQ(Bytes(s.BoolLabelLine.Frame),
              Bytes(SSkinFrame{c.frameImage, 0, c.frameWidth, c.frameHeight, c.border, c.border, c.border, c.border}));
    EXPECT_EQ(s.BoolLabelLine.TextColor, c.text);
    EXPECT_EQ(Bytes(s.BoolLabelLine.CheckMark), Bytes(SSkinImage{c.check, c.checkMask, 18, 18}));
    EXPECT_EQ(s.WaitProgressBar.Trough.ImageId, c.trough);
    EXPECT_EQ(s.WaitProgressBar.Chunk.ImageId, c.chunk);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.TimeLabels.TextColors[i], c.text);
      // Ties each left edge to the fill of the same index without fixing either value; a fill and
      // an edge are pinned by number after the loop.
      EXPECT_EQ(s.TimeLabels.EdgeColors[i].Left, s.TimeLabels.FillColors[i]);
    }
    const SButtonLegendStyle& b = GetButtonLegendStyle(c.kind);
    // Not part of Case because both styles must give the same image.
    EXPECT_EQ(b.IncrementButton.ImageId, 20124);
    EXPECT_EQ(b.SumScaleButton.ImageId, 20130);
  }
  EXPECT_EQ(GetSheetWidgetStyle(CGSkinStyleKind::light).TimeLabels.FillColors[1], 0x2B2D1FFu);
  EXPECT_EQ(GetSheetWidgetStyle(CGSkinStyleKind::dark).TimeLabels.EdgeColors[2].Right, 0x2232323u);
}

TEST_F(StyleDistributionTest, ChannelSheetTextsAreCopiedWhole) {
  std::vector<std::string> calls;
  SetStyleDistributionRecorder([&](const char* setter) { calls.emplace_back(setter); });
  // The second round shows that a later call replaces the texts of the first.
  for (const char16_t* none : {u"None", u"Aucun"}) {
    ChannelSheetTexts texts;
    for (int i = 0; i < kChannelSheetTextCount; ++i) {
      // Every index gets its own text, "t0", "t1" and so on, so a copy shifted by one place would
      // show. The digits are ASCII, so widening them one by one is enough.
      std::u16string t = u"t";
      for (char ch : std::to_string(i)) t += static_cast<char16_t>(ch);
      texts[i] = CString(t.c_str());
    }
    texts[12] = none;
    ApplyChannelSheetTexts(texts);
    // Changing the caller's array after the call must not reach the stored texts, which have to be
    // a copy.
    texts[12] = u"changed by the caller";
    EXPECT_EQ(GetPendingWidgetCopies().ChSheetTexts[12], CString(none));
    // An entry beyond the replaced one shows that the copying does not stop at index 12.
    EXPECT_EQ(GetPendingWidgetCopies().ChSheetTexts[17], CString(u"t17"));
  }
  // One recorded call for each hand-over, however many texts it carries.
  EXPECT_EQ(calls, (std::vector<std::string>{"CGSkReportChSheet::SetTexts", "CGSkReportChSheet::SetTexts"}));
  EXPECT_EQ(ChannelSheetTextIds()[5], 0u);
  EXPECT_EQ(ChannelSheetTextIds()[12], 3203u);
}

}  // namespace
}  // namespace ost::test
