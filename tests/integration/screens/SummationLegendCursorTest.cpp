// The legend and cursor read-out: texts, order and layout of its three pages.
#include <gtest/gtest.h>

#include "integration/screens/SummationLegendCursor.h"
#include "model/params/AppSettings.h"
#include "platform/TextCodec.h"
#include "tests/integration/screens/FakeSummationDoc.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"

namespace ost {
namespace {

// Switches the global decimal point setting for one scope. The initialiser list saves the old type
// before the body sets the new one, and the destructor restores it even when an ASSERT leaves the
// test early.
class DecimalPointScope {
 public:
  explicit DecimalPointScope(int type) : saved_(GetDecimalPointType()) { SetDecimalPointType(type); }
  ~DecimalPointScope() { SetDecimalPointType(saved_); }

 private:
  int saved_;
};

// Skips hidden labels but keeps shown labels whose text is empty, as "". The comparison tests rely
// on this to tell a blank cell from a missing one, so an expected list must hold an entry for each
// blank.
std::vector<std::string> ShownTexts(const CGSummationLegendCursor& legend, int page) {
  std::vector<std::string> texts;
  for (CGSummationLegendLabel* label : legend.GetLabels(page)) {
    if (!CGHasState(label, CG_STATE_VISIBLE)) continue;
    CString text;
    label->GetText(&text);
    texts.push_back(Utf16ToUtf8(text.c_str()));
  }
  return texts;
}

// Places the legend on a real screen, which the size test needs for its layout. The tests that
// read texts alone use LegendCase instead.
class LegendRoot : public CGRoot {
 public:
  LegendRoot(CGCore* parent, ISummationScreenDoc* doc)
      : CGRoot(parent, 0, 3, 1, 0x025E5E5E, nullptr, 0), doc_(doc) {}
  void Build() override {
    legend = new CGSummationLegendCursor(this, 0, CG_STATE_ACTIVE, 1, 1, 0, 0, 0, 1, 0x025E5E5E);
    legend->Build();
    legend->SetDocument(doc_);
  }
  CGSummationLegendCursor* legend = nullptr;

 private:
  ISummationScreenDoc* doc_;
};

// A legend with no parent and no screen, for checking texts. The legend keeps a pointer to doc, so
// doc is declared first: members are destroyed in reverse order and the document outlives the
// legend.
struct LegendCase {
  test::FakeSummationDoc doc;
  CGSummationLegendCursor legend{nullptr, 0, CG_STATE_ACTIVE, 1, 1, 0, 0, 0, 1, 0x025E5E5E};
  LegendCase() {
    legend.Build();
    legend.SetDocument(&doc);
  }
};

TEST(SummationValueText, DecimalPointFollowsTheSetting) {
  struct Case {
    int type;
    double value;
    const char* value_text;
    double rate;
    const char* rate_text;
  };
  // Type 0 writes a point and type 1 a comma. The last case checks rounding and sign: -0.005
  // becomes -0,01 at two decimals, and a whole rate still gets its two zeros.
  for (const Case& c : {Case{0, 1234.5, "1234.50", 12.34, "12.34%"}, Case{1, 1234.5, "1234,50", 12.34, "12,34%"},
                        Case{1, -0.005, "-0,01", -3.0, "-3,00%"}}) {
    DecimalPointScope scope(c.type);
    EXPECT_EQ(Utf16ToUtf8(FormatSummationValue(c.value).c_str()), c.value_text);
    EXPECT_EQ(Utf16ToUtf8(FormatSummationRate(c.rate).c_str()), c.rate_text);
  }
}

TEST(SummationLegendCursor, BarGraphListsLastChannelFirstTrendGraphFirstChannelFirst) {
  LegendCase t;
  t.doc.AddGroup(u"G1", u"kWh", 3);
  t.doc.graphKind = SUMMATION_BAR_GRAPH;
  t.legend.UpdateLegend();
  EXPECT_EQ(ShownTexts(t.legend, 0), (std::vector<std::string>{"CH3", "CH2", "CH1"}));
  t.doc.graphKind = SUMMATION_TREND_GRAPH;
  // Name mode 1 shows tags in place of channel names, so this single update has to pick up both
  // the new order and the new names.
  t.doc.nameMode = 1;
  t.legend.UpdateLegend();
  EXPECT_EQ(ShownTexts(t.legend, 0), (std::vector<std::string>{"TAGCH1", "TAGCH2", "TAGCH3"}));
}

TEST(SummationLegendCursor, CursorValuesWithTotalInCommaNotation) {
  DecimalPointScope scope(1);
  LegendCase t;
  t.doc.AddGroup(u"G1", u"kWh", 2);
  t.doc.graphKind = SUMMATION_TREND_GRAPH;
  t.doc.cursorColumn = 5;
  t.doc.SetRow(SUMMATION_DAILY, 2024, 3, 1, 0, 5, {1234.5, -34.5});
  t.legend.UpdateCursorValues();
  // Each channel gives a name and a value label, followed by the total: 1234.5 + (-34.5) =
  // 1200,00. The negative value lowers the sum.
  EXPECT_EQ(ShownTexts(t.legend, 1), (std::vector<std::string>{"CH1", "1234,50", "CH2", "-34,50", "Total", "1200,00"}));

  // A column the document does not hold leaves the page as it was.
  t.doc.cursorColumn = 6;
  t.legend.UpdateCursorValues();
  EXPECT_EQ(ShownTexts(t.legend, 1).size(), 6u);
}

TEST(SummationLegendCursor, ComparisonRowsUpperIsTheSelectedDate) {
  LegendCase t;
  t.doc.AddGroup(u"G1", u"kWh", 2);
  t.doc.graphKind = SUMMATION_BAR_GRAPH;
  t.doc.compare = true;
  t.doc.compareDate[2] = 2;
  t.doc.SetRow(SUMMATION_DAILY, 2024, 3, 1, 0, 0, {112.34, 5.0});    // upper (selected date)
  t.doc.SetRow(SUMMATION_DAILY, 2024, 3, 2, 0, 0, {100.0, 0.00001});  // lower (comparison date)
  t.legend.UpdateComparison();
  // Each row reads name, lower, upper, difference, rate. The difference is upper minus lower and
  // the rate is the difference over the lower value: for CH1, 112.34 - 100 = 12.34, and 12.34 /
  // 100 = 12.34%.
  const std::vector<std::string> expected = {
      "Lower", "Upper", "Diff", "Rate of change",
      // bar graph: the last channel first; its rate against 0.00001 (0 at 4 decimals) stays empty
      "CH2", "0.00", "5.00", "5.00", "",
      "CH1", "100.00", "112.34", "12.34", "12.34%",
      "Total", "100.00", "117.34", "17.34", "17.34%"};
  EXPECT_EQ(ShownTexts(t.legend, 2), expected);

  // Without the comparison date's column only the upper values are shown.
  t.doc.compareDate[2] = 3;
  // No row was set for day 3, so lower, difference and rate turn blank. Their labels stay visible,
  // which is why the list still has 4 + 3 x 5 = 19 entries.
  t.legend.UpdateComparison();
  const std::vector<std::string> upperOnly = {"Lower", "Upper", "Diff", "Rate of change", "CH2", "", "5.00", "", "",
                                              "CH1", "", "112.34", "", "", "Total", "", "117.34", "", ""};
  EXPECT_EQ(ShownTexts(t.legend, 2), upperOnly);
}

TEST(SummationLegendCursor, GroupWithoutChannelsLeavesValuePagesEmpty) {
  // Covers a group that has no channels and a document that has no group at all. Both must leave
  // the pages without headings and without a "Total" row.
  for (bool exists : {true, false}) {
    LegendCase t;
    if (exists) t.doc.AddGroup(u"Empty", u"", 0);
    t.doc.SetRow(SUMMATION_DAILY, 2024, 3, 1, 0, 0, {});
    t.legend.UpdateLegend();
    t.legend.UpdateCursorValues();
    t.legend.UpdateComparison();
    EXPECT_TRUE(ShownTexts(t.legend, 0).empty());
    EXPECT_TRUE(ShownTexts(t.legend, 1).empty());
    EXPECT_TRUE(ShownTexts(t.legend, 2).empty());
  }
}

TEST(SummationLegendCursor, FiftyChannelsAtMost) {
  LegendCase t;
  t.doc.AddGroup(u"Big", u"", 60);
  t.doc.graphKind = SUMMATION_TREND_GRAPH;
  t.doc.SetRow(SUMMATION_DAILY, 2024, 3, 1, 0, 0, std::vector<double>(60, 1.0));
  t.legend.UpdateLegend();
  t.legend.UpdateCursorValues();
  EXPECT_EQ(ShownTexts(t.legend, 0).size(), 50u);
  const std::vector<std::string> values = ShownTexts(t.legend, 1);
  // Fifty channels with two labels each, plus the two of the total, make 102. This is an ASSERT
  // because the next lines read entries 100 and 101.
  ASSERT_EQ(values.size(), 102u);
  EXPECT_EQ(values[100], "Total");
  // The total adds up the fifty listed channels, not the sixty the group holds; otherwise it would
  // read 60.00.
  EXPECT_EQ(values[101], "50.00");
}

TEST(SummationLegendCursor, PageSizesFollowTheModeAndTheFontSize) {
  for (int large : {0, 1}) {
    CGFontSizeType::SetMode(large);
    // Large mode doubles the widths and the row height but not the fixed 6 pixels. Three name rows
    // are 3 x 16 + 6 = 54 high in normal size and 3 x 32 + 6 = 102 in large.
    const int f = large ? 2 : 1;
    const int h = 16 * f;
    test::FakeSummationDoc doc;
    doc.AddGroup(u"G1", u"kWh", 3);
    doc.SetRow(SUMMATION_DAILY, 2024, 3, 1, 0, 0, {1.0, 2.0, 3.0});
    test::TestScreen screen({.client = {500, 300}});
    auto* root = screen.Show<LegendRoot>(&doc);
    CGSummationLegendCursor* legend = root->legend;

    doc.legendMode = SUMMATION_LEGEND_NAMES;
    legend->SelectPage(doc.legendMode);
    legend->UpdateLegend();
    legend->Layout();
    EXPECT_EQ(legend->GetWidth(), 100 * f + 24 * f);
    EXPECT_EQ(legend->GetHeight(), 3 * h + 6);

    doc.legendMode = SUMMATION_LEGEND_CURSOR;
    legend->SelectPage(doc.legendMode);
    legend->UpdateCursorValues();
    legend->Layout();
    EXPECT_EQ(legend->GetWidth(), 115 * f + 24 * f);
    EXPECT_EQ(legend->GetHeight(), 4 * h + 6);  // three channels and the total
    // Names and values alternate on this page, so index 1 is the first channel's value.
    const CGSummationLegendLabel* value = legend->GetLabels(1)[1];
    EXPECT_GT(value->GetWidth(), 0);
    EXPECT_EQ(value->Rect().right, 115 * f);  // values end at the page's right edge

    doc.legendMode = SUMMATION_LEGEND_COMPARISON;
    doc.compare = true;
    legend->SelectPage(doc.legendMode);
    legend->UpdateComparison();
    legend->Layout();
    EXPECT_EQ(legend->GetWidth(), 310 * f + 24 * f);
    EXPECT_EQ(legend->GetHeight(), 5 * h + 6);  // header, three channels, the total
    // Index 3 is the fourth heading, "Rate of change", which stands over the last column and so
    // ends at the page's right edge.
    const CGSummationLegendLabel* rate = legend->GetLabels(2)[3];
    EXPECT_EQ(rate->Rect().right, 310 * f);
    EXPECT_GE(rate->GetWidth(), 50 * f);
  }
  CGFontSizeType::SetMode(0);
}

}  // namespace
}  // namespace ost
