// CGSummationGraph: the graph area of the integration screen, in the tab page of the current
// group. The tool bar across the top; below it one pane, or two one above the other while
// comparison is on, each showing the current group's values of one period as bars or lines;
// the legend column at the right. The upper pane shows the selected date's period, the lower
// pane the comparison date's. Every choice lives in the document, so that a rebuilt graph
// shows what the document says.
#pragma once

#include "integration/screens/SummationBarGraph.h"
#include "integration/screens/SummationGraphPorts.h"
#include "integration/screens/SummationLegendCursorGroup.h"
#include "integration/screens/SummationScreenDoc.h"
#include "integration/screens/SummationToolBar.h"
#include "integration/screens/SummationTrendGraph.h"
#include "ui/framework/ComboBox.h"
#include "ui/skin/Containers.h"

namespace ost {

// The graph area's id, by which the root finds it.
inline constexpr int SUMMATION_GRAPH_ID = 3584;

// The largest values of the shown group over the selected date (and the comparison date while
// comparison is on): the largest single value (trend), the largest stack of positive values in
// one column and the largest period total (bars). Every maximum starts at 0.
struct SSummationMaxima {
  double trend = 0.0;
  double stack = 0.0;
  double total = 0.0;
};

// Columns of a period starting at the date: 24 hours, 7 days, the month's days, 12 months.
int SummationColumnCount(int period, int year, int month);

class CGSummationGraph : public CGSkGroup, public ISummationGraphArea, public ISummationToolBarListener {
  CG_CLASS(CGSummationGraph, CGSkGroup)

 public:
  CGSummationGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t frameStyle,
                   int filled, COLORREF backColor);

  virtual void Build();
  // Binds the document to every part and applies its state.
  void SetDocument(ISummationScreenDoc* doc);
  ISummationScreenDoc* GetDocument() const { return doc_; }

  // ---- ISummationGraphArea
  int GetColumnCount() const override;
  int GetLeftAxisWidth() const override;
  int GetRightAxisWidth() const override;
  void SelectColumn(int column) override;

  // ---- Reactions (ISummationToolBarListener) and the tab change
  void OnPeriodKindChanged() override;
  void OnGraphKindChanged() override;
  void OnSplitChanged() override;
  void OnDisplayModeChanged() override;
  void OnFirstDateChanged() override;
  void OnSecondDateChanged() override;
  void OnPeriodStepped() override;
  void OnGroupChanged();
  void RefreshLegendCursor();

  SSummationMaxima GetMaxima() const;

  void Layout() override;
  void ScalePrintLayoutAll(int scale) override;
  void ScalePrintLayout(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;

  CGSummationToolBar* GetToolBar() const { return toolBar_; }
  CGSelector* GetPane(int index) const { return panes_[index]; }
  CGSummationBarGraph* GetBarGraph(int pane) const { return bars_[pane]; }
  CGSummationTrendGraph* GetTrendGraph(int pane) const { return trends_[pane]; }
  CGSummationLegendCursorGroup* GetLegendGroup() const { return legendGroup_; }
  CGSummationLegendCursor* GetLegendCursor() const;

 private:
  // The pane's date (the selected date for 0, the comparison date for 1).
  void PaneDate(int pane, int* year, int* month, int* day) const;
  // Shows the graph kind's page and sets up its graph: period, date, ranges, cursor visibility.
  void SetUpPane(int pane);
  void ApplyValueRanges();
  void SetCursorColumns(int upper, int lower);
  void ApplyUnit();
  bool PaneShown(int pane) const { return pane == 0 || (doc_ && doc_->GetCompare()); }

  ISummationScreenDoc* doc_ = nullptr;
  CGSummationToolBar* toolBar_ = nullptr;
  CGSelector* panes_[2] = {};
  CGSummationBarGraph* bars_[2] = {};
  CGSummationTrendGraph* trends_[2] = {};
  CGSummationLegendCursorGroup* legendGroup_ = nullptr;
};

}  // namespace ost
