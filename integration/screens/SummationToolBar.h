// CGSummationToolBar: the strip across the top of the integration graph area. Period and graph
// kind radio icons, the split, legend and cursor toggles, the previous and next report buttons,
// and the date widgets of the selected and the comparison date. Every control writes its choice
// into the document and then tells the graph area, which rebuilds the graphs and the legend.
// The date rules (clamping to the data, week starts, stepping, the step buttons' enabling) are
// members too, in SummationPeriodSelection.cpp.
#pragma once

#include "integration/screens/SummationIconButtons.h"
#include "integration/screens/SummationScreenDoc.h"
#include "ui/framework/GroupBox.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {

// Widget ids of the tool bar.
inline constexpr int SUM_TB_DAILY = 3585;
inline constexpr int SUM_TB_WEEKLY = 3586;
inline constexpr int SUM_TB_MONTHLY = 3587;
inline constexpr int SUM_TB_YEARLY = 3588;
inline constexpr int SUM_TB_BAR_GRAPH = 3589;
inline constexpr int SUM_TB_TREND_GRAPH = 3590;
inline constexpr int SUM_TB_SPLIT = 3591;
inline constexpr int SUM_TB_LEGEND = 3592;
inline constexpr int SUM_TB_CURSOR = 3593;
inline constexpr int SUM_TB_PREVIOUS = 3594;
inline constexpr int SUM_TB_NEXT = 3595;
inline constexpr int SUM_TB_CALENDAR = 3596;
inline constexpr int SUM_TB_COMPARE_CALENDAR = 3597;
inline constexpr int SUM_TB_YEAR = 3598;
inline constexpr int SUM_TB_COMPARE_YEAR = 3599;
inline constexpr int SUM_TB_MONTH = 3600;
inline constexpr int SUM_TB_COMPARE_MONTH = 3601;

// Day, month and year order keys: 372 = 12 x 31, so the keys order dates without calendar
// arithmetic.
inline int SummationDayKey(int year, int month, int day) { return year * 372 + month * 31 + day; }
inline int SummationMonthKey(int year, int month) { return year * 372 + month * 31; }
// The Sunday on or before the date (in place); a day that falls to 0 or below borrows the
// previous month's length, January going back to December of the year before.
void SummationWeekStart(int* year, int* month, int* day);

// What the graph area does after the tool bar stored a new choice in the document.
class ISummationToolBarListener {
 public:
  virtual ~ISummationToolBarListener() = default;
  virtual void OnPeriodKindChanged() = 0;
  virtual void OnGraphKindChanged() = 0;
  virtual void OnSplitChanged() = 0;
  virtual void OnDisplayModeChanged() = 0;
  virtual void OnFirstDateChanged() = 0;
  virtual void OnSecondDateChanged() = 0;
  virtual void OnPeriodStepped() = 0;
};

class CGSummationToolBar : public CGSkGroup {
  CG_CLASS(CGSummationToolBar, CGSkGroup)

 public:
  CGSummationToolBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                     uint32_t frameStyle, int filled, COLORREF backColor);

  virtual void Build();
  void SetDocument(ISummationScreenDoc* doc) { doc_ = doc; }
  void SetListener(ISummationToolBarListener* listener) { listener_ = listener; }
  void UpdateHintTexts();
  // 0 legend off; 1 legend; 2 legend and cursor; 3 legend, cursor and comparison.
  int GetLegendMode() const;
  bool IsSplit() const;
  int GetPeriodKind() const;
  int GetGraphKind() const;

  // ---- Period selection
  void FillDateControls();
  void UpdateDateVisibility();
  void UpdateMonthItems(int year, CGSkComboBoxEx* monthList);
  void ClampDate(int period, int* year, int* month, int* day) const;
  void ApplyDates();
  void StepPeriod(bool forward);
  void UpdateReportButtons();

  // ---- Handlers (also what a test drives)
  void OnPeriodKindChanged();
  void OnGraphKindChanged();
  void OnSplitChanged();
  void OnLegendToggled();
  void OnCursorToggled();
  void OnPreviousReport();
  void OnNextReport();
  void OnDateChanged(CGPrimitive* sender);

  void Layout() override;
  void Draw(CDC* dc) override;

  CGRadioBox* GetPeriodBox() const { return periodBox_; }
  CGRadioBox* GetGraphKindBox() const { return graphKindBox_; }
  CGSummationTogIconButton* GetSplitToggle() const { return split_; }
  CGSummationTogIconButton* GetLegendToggle() const { return legend_; }
  CGSummationTogIconButton* GetCursorToggle() const { return cursor_; }
  CGSkIconButton* GetPreviousButton() const { return previous_; }
  CGSkIconButton* GetNextButton() const { return next_; }
  // index 0: the selected date's widget; 1: the comparison date's.
  CGSkCalendar* GetCalendar(int index) const { return calendars_[index]; }
  CGSkComboBoxEx* GetYearList(int index) const { return years_[index]; }
  CGSkComboBoxEx* GetMonthList(int index) const { return months_[index]; }

 private:
  struct SDateRange {
    int first[3];
    int last[3];
  };
  SDateRange DataRange() const;
  void ApplyDate(int which, const SDateRange& range);
  void StepDate(int which, bool forward, const SDateRange& range);
  void StoreDate(int which, int year, int month, int day);
  void ShowDocumentDate(int which);
  // Lays out the graph area and redraws it, as every handler ends.
  void RefreshGraphArea();

  ISummationScreenDoc* doc_ = nullptr;
  ISummationToolBarListener* listener_ = nullptr;
  CGRadioBox* periodBox_ = nullptr;
  CGRadioBox* graphKindBox_ = nullptr;
  CGSummationTogIconButton* split_ = nullptr;
  CGSummationTogIconButton* legend_ = nullptr;
  CGSummationTogIconButton* cursor_ = nullptr;
  CGSkIconButton* previous_ = nullptr;
  CGSkIconButton* next_ = nullptr;
  CGSkCalendar* calendars_[2] = {};
  CGSkComboBoxEx* years_[2] = {};
  CGSkComboBoxEx* months_[2] = {};
};

}  // namespace ost
