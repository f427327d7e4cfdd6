// The integration tool bar and its date rules: week starts, clamping to the data, stepping,
// month items, the step buttons, the legend and cursor toggles and the Large layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/screens/SummationToolBar.h"
#include "tests/integration/screens/FakeSummationDoc.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/skin/LangRoot.h"

namespace ost {
namespace {

struct RecordingListener : ISummationToolBarListener {
  std::vector<std::string> calls;
  void OnPeriodKindChanged() override { calls.push_back("period"); }
  void OnGraphKindChanged() override { calls.push_back("graph"); }
  void OnSplitChanged() override { calls.push_back("split"); }
  void OnDisplayModeChanged() override { calls.push_back("display"); }
  void OnFirstDateChanged() override { calls.push_back("first"); }
  void OnSecondDateChanged() override { calls.push_back("second"); }
  void OnPeriodStepped() override { calls.push_back("stepped"); }
};

class ToolBarRoot : public CGSkRoot {
 public:
  ToolBarRoot(CGCore* parent, ISummationScreenDoc* doc, ISummationToolBarListener* listener)
      : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), doc_(doc), listener_(listener) {}
  void Build() override {
    area = new CGSkGroup(this, 3584, CG_STATE_ACTIVE, 0, 0, 700, 200, 0, 1, 0x025E5E5E);
    bar = new CGSummationToolBar(area, 0, CG_STATE_ACTIVE, 0, 0, 0, 50, 0, 1, 0x025E5E5E);
    bar->Build();
    bar->SetDocument(doc_);
    bar->SetListener(listener_);
    bar->FillDateControls();
    bar->UpdateHintTexts();
  }
  void Layout() override { bar->SetWidth(700); }
  CGSkGroup* area = nullptr;
  CGSummationToolBar* bar = nullptr;

 private:
  ISummationScreenDoc* doc_;
  ISummationToolBarListener* listener_;
};

std::vector<int> DocDate(const test::FakeSummationDoc& doc, bool compare = false) {
  const int* d = compare ? doc.compareDate : doc.date;
  return {d[0], d[1], d[2]};
}

void SetRange(test::FakeSummationDoc& doc, std::vector<int> first, std::vector<int> last) {
  for (int i = 0; i < 3; ++i) {
    doc.firstDate[i] = first[static_cast<size_t>(i)];
    doc.lastDate[i] = last[static_cast<size_t>(i)];
  }
}

struct Bench {
  test::FakeSummationDoc doc;
  RecordingListener listener;
  std::unique_ptr<test::TestScreen> screen;
  CGSummationToolBar* bar = nullptr;
  Bench(std::vector<int> first, std::vector<int> last, bool hasDays = true) {
    doc.hasDays = hasDays;
    SetRange(doc, first, last);
    screen = std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {700, 200}});
    bar = screen->Show<ToolBarRoot>(&doc, &listener)->bar;
  }
  void Choose(int which, int y, int m, int d) {
    bar->GetCalendar(which)->SetDate(y, m, d);
    bar->OnDateChanged(bar->GetCalendar(which));
  }
  void SetPeriod(int period) {
    bar->GetPeriodBox()->SetValue(period);
    bar->OnPeriodKindChanged();
  }
  bool Enabled(CGPrimitive* p) const { return CGGetEffectiveState(p) == CG_STATE_ACTIVE; }
};

TEST(SummationWeekStart, SundayOnOrBefore) {
  struct Case {
    int y, m, d, ey, em, ed;
  };
  for (const Case& c : {Case{2023, 3, 15, 2023, 3, 12}, Case{2023, 3, 12, 2023, 3, 12}, Case{2023, 5, 10, 2023, 5, 7},
                        Case{2024, 12, 31, 2024, 12, 29}, Case{2021, 1, 2, 2020, 12, 27},
                        Case{1990, 1, 1, 1989, 12, 31}, Case{2024, 3, 2, 2024, 2, 25}}) {
    int y = c.y, m = c.m, d = c.d;
    SummationWeekStart(&y, &m, &d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{c.ey, c.em, c.ed})) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(SummationPeriodSelection, WeeklyChoicesStoreTheWeekStartWithinTheData) {
  Bench b({2023, 3, 15}, {2023, 5, 2});
  b.SetPeriod(SUMMATION_WEEKLY);
  b.Choose(0, 2023, 3, 15);
  EXPECT_EQ(DocDate(b.doc), (std::vector<int>{2023, 3, 12}));
  b.Choose(0, 2023, 5, 10);
  EXPECT_EQ(DocDate(b.doc), (std::vector<int>{2023, 4, 30}));
  int y = 0, m = 0, d = 0;
  b.bar->GetCalendar(0)->GetDate(&y, &m, &d);
  EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{2023, 4, 30}));
  EXPECT_EQ(b.listener.calls.back(), "first");
}

TEST(SummationPeriodSelection, DailyStepsCrossMonthsAndYears) {
  Bench b({2023, 1, 1}, {2024, 12, 31});
  b.Choose(0, 2024, 3, 1);
  b.bar->OnPreviousReport();
  EXPECT_EQ(DocDate(b.doc), (std::vector<int>{2024, 2, 29}));
  b.Choose(0, 2023, 12, 31);
  b.bar->OnNextReport();
  EXPECT_EQ(DocDate(b.doc), (std::vector<int>{2024, 1, 1}));
  EXPECT_EQ(b.listener.calls.back(), "stepped");
  // At the end of the data a step forward stays there.
  b.Choose(0, 2024, 12, 31);
  b.bar->OnNextReport();
  EXPECT_EQ(DocDate(b.doc), (std::vector<int>{2024, 12, 31}));
}

TEST(SummationPeriodSelection, MonthItemsOfTheDataOnly) {
  Bench b({2022, 11, 5}, {2023, 2, 10});
  CGSkComboBoxEx* months = b.bar->GetMonthList(0);
  auto selectable = [&] {
    std::vector<int> out;
    for (int i = 0; i < 12; ++i) {
      if (months->GetItemState(i) == CG_STATE_ACTIVE) out.push_back(i + 1);
    }
    return out;
  };
  b.bar->UpdateMonthItems(2022, months);
  EXPECT_EQ(selectable(), (std::vector<int>{11, 12}));
  b.bar->UpdateMonthItems(2023, months);
  EXPECT_EQ(selectable(), (std::vector<int>{1, 2}));

  // Choosing the year on the selected list while monthly changes the selected month list only.
  b.SetPeriod(SUMMATION_MONTHLY);
  b.bar->GetMonthList(1)->SetAllItemStates(CG_STATE_ACTIVE);
  b.bar->GetYearList(0)->SetValue(2022);
  b.bar->OnDateChanged(b.bar->GetYearList(0));
  EXPECT_EQ(selectable(), (std::vector<int>{11, 12}));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(b.bar->GetMonthList(1)->GetItemState(i), CG_STATE_ACTIVE);
  EXPECT_EQ(DocDate(b.doc), (std::vector<int>{2022, 11, 1}));
}

TEST(SummationPeriodSelection, NoDaysHoldEveryChoiceAt1990) {
  Bench b({2024, 1, 1}, {2024, 12, 31}, false);
  for (int period : {SUMMATION_DAILY, SUMMATION_MONTHLY, SUMMATION_YEARLY, SUMMATION_WEEKLY}) {
    b.SetPeriod(period);
    b.bar->UpdateReportButtons();
    const std::vector<int> expected =
        period == SUMMATION_WEEKLY ? std::vector<int>{1989, 12, 31} : std::vector<int>{1990, 1, 1};
    EXPECT_EQ(DocDate(b.doc), expected) << period;
    EXPECT_FALSE(b.Enabled(b.bar->GetPreviousButton())) << period;
    EXPECT_FALSE(b.Enabled(b.bar->GetNextButton())) << period;
  }
}

TEST(SummationPeriodSelection, ComparisonAtTheEndDisablesNext) {
  Bench b({2024, 1, 1}, {2024, 12, 31});
  b.Choose(0, 2024, 6, 1);
  b.bar->UpdateReportButtons();
  EXPECT_TRUE(b.Enabled(b.bar->GetPreviousButton()));
  EXPECT_TRUE(b.Enabled(b.bar->GetNextButton()));
  b.bar->GetSplitToggle()->SetValue(1);
  b.bar->OnSplitChanged();
  b.Choose(1, 2024, 12, 31);
  EXPECT_EQ(b.listener.calls.back(), "second");
  EXPECT_EQ(DocDate(b.doc, true), (std::vector<int>{2024, 12, 31}));
  b.bar->UpdateReportButtons();
  EXPECT_TRUE(b.Enabled(b.bar->GetPreviousButton()));
  EXPECT_FALSE(b.Enabled(b.bar->GetNextButton()));
}

TEST(SummationToolBar, LegendAndCursorTogglesKeepEachOther) {
  Bench b({2024, 1, 1}, {2024, 12, 31});
  CGSummationToolBar* bar = b.bar;
  EXPECT_EQ(bar->GetLegendMode(), SUMMATION_LEGEND_NAMES);
  bar->GetCursorToggle()->SetValue(1);
  bar->OnCursorToggled();
  EXPECT_EQ(b.doc.legendMode, SUMMATION_LEGEND_CURSOR);
  // Legend off while the cursor is on: both off.
  bar->GetLegendToggle()->SetValue(0);
  bar->OnLegendToggled();
  EXPECT_EQ(b.doc.legendMode, SUMMATION_LEGEND_OFF);
  int on = 1;
  bar->GetCursorToggle()->GetValue(&on);
  EXPECT_EQ(on, 0);
  // Cursor on while the legend is off: the legend comes on; with the split, comparison values.
  bar->GetSplitToggle()->SetValue(1);
  bar->OnSplitChanged();
  bar->GetCursorToggle()->SetValue(1);
  bar->OnCursorToggled();
  EXPECT_EQ(b.doc.legendMode, SUMMATION_LEGEND_COMPARISON);
  bar->GetLegendToggle()->GetValue(&on);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(b.listener.calls.back(), "display");
}

TEST(SummationToolBar, DateWidgetsByPeriodAndFontSize) {
  for (int large : {0, 1}) {
    CGFontSizeType::SetMode(large);
    Bench b({2024, 1, 1}, {2024, 12, 31});
    CGSummationToolBar* bar = b.bar;
    const int f = large ? 2 : 1;
    bar->Layout();
    EXPECT_EQ(bar->GetCalendar(0)->Rect().top, 25 - 10 * f);
    EXPECT_TRUE(CGHasState(bar->GetCalendar(0), CG_STATE_VISIBLE));
    EXPECT_FALSE(CGHasState(bar->GetCalendar(1), CG_STATE_VISIBLE));

    bar->GetSplitToggle()->SetValue(1);
    bar->OnSplitChanged();
    bar->Layout();
    EXPECT_TRUE(CGHasState(bar->GetCalendar(1), CG_STATE_VISIBLE));
    EXPECT_EQ(bar->GetCalendar(1)->Rect().top, large ? 45 : 25);

    b.SetPeriod(SUMMATION_MONTHLY);
    bar->Layout();
    EXPECT_FALSE(CGHasState(bar->GetCalendar(0), CG_STATE_VISIBLE));
    EXPECT_TRUE(CGHasState(bar->GetYearList(1), CG_STATE_VISIBLE));
    EXPECT_TRUE(CGHasState(bar->GetMonthList(1), CG_STATE_VISIBLE));
    EXPECT_EQ(bar->GetMonthList(0)->Rect().left, 418 + 55 * f);
    EXPECT_EQ(bar->GetYearList(1)->Rect().top, large ? 45 : 25);

    b.SetPeriod(SUMMATION_YEARLY);
    EXPECT_FALSE(CGHasState(bar->GetMonthList(0), CG_STATE_VISIBLE));
    EXPECT_TRUE(CGHasState(bar->GetYearList(0), CG_STATE_VISIBLE));
    EXPECT_EQ(b.doc.period, SUMMATION_YEARLY);
    EXPECT_EQ(DocDate(b.doc), (std::vector<int>{2024, 1, 1}));
  }
  CGFontSizeType::SetMode(0);
}

}  // namespace
}  // namespace ost
