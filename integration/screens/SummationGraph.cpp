/*
 * Joins the tool bar, two graph panes and the legend to one document. Build makes the parts,
 * SetDocument brings them in line with the document's choices, and the On... handlers then react
 * to a changed choice by reading it from the document, updating the panes and refreshing the
 * legend. The cursor column lives both in the graphs and in the document, so the handlers that
 * move it write both. Panes share their value ranges, column count and axis widths, which keeps
 * them comparable one above the other.
 */
#include "integration/screens/SummationGraph.h"

#include <algorithm>
#include <vector>

#include "integration/screens/SummationYAxis.h"
#include "ui/framework/Calendar.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kPanelGrey = 0x025E5E5E;

}  // namespace

// Year and month matter only for the monthly period: February 2024 gives 29, February 2023 gives
// 28. An unknown period gives 0, so loops over its rows do nothing.
int SummationColumnCount(int period, int year, int month) {
  switch (period) {
    case SUMMATION_DAILY:
      return 24;
    case SUMMATION_WEEKLY:
      return 7;
    case SUMMATION_MONTHLY:
      return CGDaysInMonth(year, month);
    case SUMMATION_YEARLY:
      return 12;
    default:
      return 0;
  }
}

CGSummationGraph::CGSummationGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   uint32_t frameStyle, int filled, COLORREF backColor)
    : CGSkGroup(parent, id, state, x, y, width, height, frameStyle, filled, backColor) {}

// Both panes are made whether or not a comparison is on, and each holds both kinds of graph. The
// order inside a pane matters: SetUpPane selects page 0 for the bars and page 1 for the trend.
void CGSummationGraph::Build() {
  toolBar_ = new CGSummationToolBar(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 50, 0, 1, kPanelGrey);
  toolBar_->Build();
  toolBar_->SetListener(this);
  for (int p = 0; p < 2; ++p) {
    panes_[p] = new CGSelector(this, 0, CG_STATE_ACTIVE, 0, 50, 0, 0, 1);
    bars_[p] = new CGSummationBarGraph(panes_[p]);
    bars_[p]->Build();
    trends_[p] = new CGSummationTrendGraph(panes_[p]);
    trends_[p]->Build();
    panes_[p]->Select(0);
  }
  legendGroup_ = new CGSummationLegendCursorGroup(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kPanelGrey);
  legendGroup_->Build();
}

CGSummationLegendCursor* CGSummationGraph::GetLegendCursor() const {
  return legendGroup_ ? legendGroup_->GetLegendCursor() : nullptr;
}

// Uses the document unchecked, as ApplyUnit and SetUpPane do; callers test it first.
void CGSummationGraph::PaneDate(int pane, int* year, int* month, int* day) const {
  if (pane == 0) {
    doc_->GetDate(year, month, day);
  } else {
    doc_->GetCompareDate(year, month, day);
  }
}

void CGSummationGraph::ApplyUnit() {
  const CString unit = doc_->GetGroupUnit(doc_->GetCurrentGroup());
  for (int p = 0; p < 2; ++p) {
    bars_[p]->SetUnitText(unit);
    trends_[p]->SetUnitText(unit);
  }
}

// Needs Build to have run, otherwise it only keeps the pointer. The graphs get their document and
// group before the panes are set up, and the legend is refreshed last, when period, dates and
// cursor columns are in place.
void CGSummationGraph::SetDocument(ISummationScreenDoc* doc) {
  doc_ = doc;
  if (!doc_ || !toolBar_) return;
  for (int p = 0; p < 2; ++p) {
    bars_[p]->SetDocument(doc);
    trends_[p]->SetDocument(doc);
    bars_[p]->SetGroup(doc->GetCurrentGroup());
    trends_[p]->SetGroup(doc->GetCurrentGroup());
  }
  legendGroup_->SetDocument(doc);
  toolBar_->SetDocument(doc);
  // The tool bar's controls show the document's choices.
  toolBar_->GetPeriodBox()->SetValue(doc->GetPeriod());
  toolBar_->GetGraphKindBox()->SetValue(doc->GetGraphKind());
  toolBar_->GetSplitToggle()->SetValue(doc->GetCompare() ? 1 : 0);
  // The legend modes are compared as ordered numbers: a mode at or above the cursor one switches
  // on this toggle and the next when it also reaches the names mode.
  toolBar_->GetLegendToggle()->SetValue(doc->GetLegendMode() >= SUMMATION_LEGEND_NAMES ? 1 : 0);
  toolBar_->GetCursorToggle()->SetValue(doc->GetLegendMode() >= SUMMATION_LEGEND_CURSOR ? 1 : 0);
  ApplyUnit();
  toolBar_->FillDateControls();
  toolBar_->UpdateHintTexts();
  toolBar_->UpdateDateVisibility();
  GetLegendCursor()->SelectPage(doc->GetLegendMode());
  panes_[1]->SetState(doc->GetCompare() ? CG_STATE_ACTIVE : 0);
  SetUpPane(0);
  if (doc->GetCompare()) SetUpPane(1);
  SetCursorColumns(doc->GetCursorColumn(), doc->GetCompareCursorColumn());
  toolBar_->UpdateReportButtons();
  RefreshLegendCursor();
}

// Finds the largest single value, the highest column stack and the largest period total. A column
// with 2, -1 and 5 offers 5 as the trend maximum and 7 as the stack, where negatives count as 0.
// The period total adds negatives as they are.
SSummationMaxima CGSummationGraph::GetMaxima() const {
  SSummationMaxima m;
  if (!doc_) return m;
  const int group = doc_->GetCurrentGroup();
  const int n = doc_->GetGroupChannelCount(group);
  if (n < 1) return m;
  std::vector<double> values(static_cast<size_t>(n));
  const int period = doc_->GetPeriod();
  for (int pane = 0; pane < 2; ++pane) {
    if (!PaneShown(pane)) continue;
    int y = 0, mo = 0, d = 0;
    PaneDate(pane, &y, &mo, &d);
    const int rows = SummationColumnCount(period, y, mo);
    for (int row = 0; row < rows; ++row) {
      // Zeroed before each query, so that a row which fills only some of the values does not
      // inherit the rest from the row before.
      std::fill(values.begin(), values.end(), 0.0);
      if (!doc_->GetRowValues(period, y, mo, d, group, row, n, values.data())) continue;
      double stack = 0.0;
      for (double v : values) {
        m.trend = std::max(m.trend, v);
        stack += std::max(0.0, v);
      }
      m.stack = std::max(m.stack, stack);
    }
    std::fill(values.begin(), values.end(), 0.0);
    if (doc_->GetRowValues(period, y, mo, d, group, -1, n, values.data())) {
      double total = 0.0;
      for (double v : values) total += v;
      m.total = std::max(m.total, total);
    }
  }
  return m;
}

// Both panes get the same ranges, so equal heights mean equal values in a comparison.
void CGSummationGraph::ApplyValueRanges() {
  const SSummationMaxima m = GetMaxima();
  for (int p = 0; p < 2; ++p) {
    bars_[p]->SetValueRanges(m.stack, m.total);
    trends_[p]->SetValueMax(m.trend);
  }
}

// Only the graph kind on show receives period, date and cursor visibility. The other kind catches
// up when it is selected, which is why a change of kind has to come through here.
void CGSummationGraph::SetUpPane(int pane) {
  const int kind = doc_->GetGraphKind() == SUMMATION_TREND_GRAPH ? 1 : 0;
  panes_[pane]->Select(kind);
  int y = 0, m = 0, d = 0;
  PaneDate(pane, &y, &m, &d);
  const bool cursor = doc_->GetLegendMode() > SUMMATION_LEGEND_NAMES;
  if (kind == 0) {
    bars_[pane]->SetPeriodKind(doc_->GetPeriod());
    bars_[pane]->SetPeriodDate(y, m, d);
    bars_[pane]->SetCursorVisible(cursor);
  } else {
    trends_[pane]->SetPeriodKind(doc_->GetPeriod());
    trends_[pane]->SetPeriodDate(y, m, d);
    trends_[pane]->SetCursorVisible(cursor);
  }
  // A new date or period in one pane can move the common maxima, so the ranges of both are
  // renewed.
  ApplyValueRanges();
}

void CGSummationGraph::SetCursorColumns(int upper, int lower) {
  bars_[0]->SetCursorColumn(upper);
  // Bars accept -1 for the whole period; the trend has no such column and gets 0.
  trends_[0]->SetCursorColumn(std::max(upper, 0));
  bars_[1]->SetCursorColumn(lower);
  trends_[1]->SetCursorColumn(std::max(lower, 0));
}

void CGSummationGraph::RefreshLegendCursor() {
  CGSummationLegendCursor* legend = GetLegendCursor();
  if (!doc_ || !legend) return;
  switch (doc_->GetLegendMode()) {
    case SUMMATION_LEGEND_NAMES:
      legend->UpdateLegend();
      break;
    case SUMMATION_LEGEND_CURSOR:
      legend->UpdateCursorValues();
      break;
    case SUMMATION_LEGEND_COMPARISON:
      legend->UpdateComparison();
      break;
    default:
      break;
  }
}

void CGSummationGraph::OnPeriodKindChanged() {
  if (!doc_) return;
  for (int p = 0; p < 2; ++p) {
    if (PaneShown(p)) SetUpPane(p);
  }
  // The old column may not exist in the new period: hour 20 of a day has no counterpart among the
  // 7 columns of a week.
  doc_->SetCursorColumn(0);
  doc_->SetCompareCursorColumn(0);
  SetCursorColumns(0, 0);
  toolBar_->UpdateReportButtons();
  RefreshLegendCursor();
}

void CGSummationGraph::OnGraphKindChanged() {
  if (!doc_) return;
  const bool trend = doc_->GetGraphKind() == SUMMATION_TREND_GRAPH;
  // The period stays the same here, so the cursor keeps its column instead of going back to 0.
  int columns[2];
  for (int p = 0; p < 2; ++p) {
    // Carried over from the other kind's graph of the pane; the whole-period bar (-1) has no
    // trend column: 0.
    columns[p] = trend ? std::max(bars_[p]->GetCursorColumn(), 0) : trends_[p]->GetCursorColumn();
    if (PaneShown(p)) SetUpPane(p);
  }
  SetCursorColumns(columns[0], columns[1]);
  doc_->SetCursorColumn(columns[0]);
  // The comparison's column is stored only while the comparison is on, leaving the document's
  // value alone otherwise.
  if (doc_->GetCompare()) doc_->SetCompareCursorColumn(columns[1]);
  RefreshLegendCursor();
}

// Cursor mode and comparison mode replace each other as the second pane comes and goes. The mode
// is settled before SelectPage reads it.
void CGSummationGraph::OnSplitChanged() {
  if (!doc_) return;
  CGSummationLegendCursor* legend = GetLegendCursor();
  if (doc_->GetCompare()) {
    panes_[1]->SetState(CG_STATE_ACTIVE);
    if (doc_->GetLegendMode() == SUMMATION_LEGEND_CURSOR) doc_->SetLegendMode(SUMMATION_LEGEND_COMPARISON);
    SetUpPane(1);
    doc_->SetCompareCursorColumn(0);
  } else {
    panes_[1]->SetState(0);
    if (doc_->GetLegendMode() == SUMMATION_LEGEND_COMPARISON) doc_->SetLegendMode(SUMMATION_LEGEND_CURSOR);
  }
  legend->SelectPage(doc_->GetLegendMode());
  // Needed above all when the second pane goes away, since that branch does not call SetUpPane and
  // the maxima may have come from the hidden pane.
  ApplyValueRanges();
  doc_->SetCursorColumn(0);
  SetCursorColumns(0, 0);
  toolBar_->UpdateReportButtons();
  RefreshLegendCursor();
}

void CGSummationGraph::OnDisplayModeChanged() {
  if (!doc_) return;
  GetLegendCursor()->SelectPage(doc_->GetLegendMode());
  const bool cursor = doc_->GetLegendMode() > SUMMATION_LEGEND_NAMES;
  for (int p = 0; p < 2; ++p) {
    if (!PaneShown(p)) continue;
    bars_[p]->SetCursorVisible(cursor);
    trends_[p]->SetCursorVisible(cursor);
  }
  RefreshLegendCursor();
}

void CGSummationGraph::OnFirstDateChanged() { OnPeriodStepped(); }
void CGSummationGraph::OnSecondDateChanged() { OnPeriodStepped(); }

// Back to column 0, because periods differ in length: column 30 of a month with 31 days does not
// exist in February.
void CGSummationGraph::OnPeriodStepped() {
  if (!doc_) return;
  for (int p = 0; p < 2; ++p) {
    if (PaneShown(p)) SetUpPane(p);
  }
  doc_->SetCursorColumn(0);
  doc_->SetCompareCursorColumn(0);
  SetCursorColumns(0, 0);
  toolBar_->UpdateReportButtons();
  RefreshLegendCursor();
}

void CGSummationGraph::OnGroupChanged() {
  if (!doc_) return;
  for (int p = 0; p < 2; ++p) {
    bars_[p]->SetGroup(doc_->GetCurrentGroup());
    trends_[p]->SetGroup(doc_->GetCurrentGroup());
  }
  ApplyUnit();
  ApplyValueRanges();
  RefreshLegendCursor();
  // The layout follows the new unit and ranges, because it reads the axis widths, and the redraw
  // comes after it.
  LayoutAll();
  Redraw();
}

// Takes -1 from the bars as well as a column number. During a comparison both panes move to the
// same column, and the document is updated before the legend is refreshed.
void CGSummationGraph::SelectColumn(int column) {
  if (!doc_) return;
  const bool trend = doc_->GetGraphKind() == SUMMATION_TREND_GRAPH;
  if (trend) {
    trends_[0]->SetCursorColumn(column);
  } else {
    bars_[0]->SetCursorColumn(column);
  }
  doc_->SetCursorColumn(column);
  if (doc_->GetCompare()) {
    if (trend) {
      trends_[1]->SetCursorColumn(column);
    } else {
      bars_[1]->SetCursorColumn(column);
    }
    doc_->SetCompareCursorColumn(column);
  }
  RefreshLegendCursor();
  LayoutAll();
  Redraw();
}

// The larger count of the two periods: February with 28 days beside March with 31 gives 31 for
// both panes.
int CGSummationGraph::GetColumnCount() const {
  if (!doc_) return 0;
  int y = 0, m = 0, d = 0;
  doc_->GetDate(&y, &m, &d);
  int count = SummationColumnCount(doc_->GetPeriod(), y, m);
  if (doc_->GetCompare()) {
    doc_->GetCompareDate(&y, &m, &d);
    count = std::max(count, SummationColumnCount(doc_->GetPeriod(), y, m));
  }
  return count;
}

// The widest axis among the shown panes. If they need 42 and 55, the answer is 55, and plots laid
// out with it start at the same x.
int CGSummationGraph::GetLeftAxisWidth() const {
  if (!doc_) return 0;
  const bool trend = doc_->GetGraphKind() == SUMMATION_TREND_GRAPH;
  int width = 0;
  for (int p = 0; p < 2; ++p) {
    if (PaneShown(p)) width = std::max(width, trend ? trends_[p]->GetAxisWidth() : bars_[p]->GetLeftAxisWidth());
  }
  return width;
}

int CGSummationGraph::GetRightAxisWidth() const {
  // A trend graph has no right axis, so no width is reserved for one.
  if (!doc_ || doc_->GetGraphKind() == SUMMATION_TREND_GRAPH) return 0;
  int width = 0;
  for (int p = 0; p < 2; ++p) {
    if (PaneShown(p)) width = std::max(width, bars_[p]->GetRightAxisWidth());
  }
  return width;
}

void CGSummationGraph::Layout() {
  if (!toolBar_) return;
  const bool large = !CGFontSizeType::IsNormal() && toolBar_->IsSplit();
  const int a = large ? 100 : 50;
  const int b = large ? 6 : 3;
  const int64_t w = GetWidth(), h = GetHeight();
  toolBar_->SetSize(w, a);
  // The legend is laid out before its width is read, since the panes get what it leaves over.
  legendGroup_->Layout();
  const int64_t d = legendGroup_->GetWidth();
  const int64_t e = h - b - a;
  const int64_t y = a + b;
  if (doc_ && doc_->GetCompare()) {
    // Integer halves: with h = 600, a = 50 and b = 3, e is 547 and each pane gets 273, which
    // leaves one pixel free at the bottom.
    panes_[0]->SetPosSize(0, y, w - d, e / 2);
    panes_[1]->SetPosSize(0, y + e / 2, w - d, e / 2);
  } else {
    panes_[0]->SetPosSize(0, y, w - d, e);
    panes_[1]->SetPosSize(0, y, 0, 0);
  }
  legendGroup_->SetPosSize(w - d, y, d, e);
}

// ScalePrintLayout has already placed the panes and the visible pages, so this goes straight to
// those pages and leaves out the panes themselves and the tool bar.
void CGSummationGraph::ScalePrintLayoutAll(int k) {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  ScalePrintLayout(k);
  for (int p = 0; p < 2; ++p) {
    if (!CGHasState(panes_[p], CG_STATE_VISIBLE)) continue;
    for (CGCore* c = panes_[p]->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* page = CGCast<CGPrimitive>(c);
      if (CGHasState(page, CG_STATE_VISIBLE)) page->ScalePrintLayoutAll(k);
    }
  }
  legendGroup_->ScalePrintLayoutAll(k);
}

void CGSummationGraph::ScalePrintLayout(int k) {
  CGRect64 r;
  GetPrintRect(&r);
  const int64_t w = r.Width(), h = r.Height();
  legendGroup_->ScalePrintLayout(k);
  CGRect64 lr;
  legendGroup_->GetPrintRect(&lr);
  // A hidden legend counts as width 0, so the panes take the full print width.
  const int64_t lw = CGHasState(legendGroup_, CG_STATE_VISIBLE) ? lr.Width() : 0;
  // An empty print rectangle leaves the tool bar no place on paper.
  toolBar_->SetPrintPosSize(0, 0, 0, 0);
  // The first visible page of a pane, or null. The page is sized to fill its pane, so its position
  // is (0, 0) within it.
  auto shown = [this](int p) -> CGPrimitive* {
    for (CGCore* c = panes_[p]->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* page = CGCast<CGPrimitive>(c);
      if (CGHasState(page, CG_STATE_VISIBLE)) return page;
    }
    return nullptr;
  };
  if (doc_ && doc_->GetCompare()) {
    panes_[0]->SetPrintPosSize(0, 0, w - lw, h / 2);
    panes_[1]->SetPrintPosSize(0, h / 2, w - lw, h / 2);
    for (int p = 0; p < 2; ++p) {
      if (CGPrimitive* page = shown(p)) page->SetPrintPosSize(0, 0, w - lw, h / 2);
    }
  } else {
    panes_[0]->SetPrintPosSize(0, 0, w - lw, h);
    if (CGPrimitive* page = shown(0)) page->SetPrintPosSize(0, 0, w - lw, h);
  }
  legendGroup_->SetPrintPosSize(w - lw, 0, lw, h);
}

void CGSummationGraph::PrintPaint(CDC* dc, CPrintInfo* info) {
  CGRect64 r;
  GetPrintRectInRoot(&r);
  const RECT clip = ClipToRECT(r);
  // Intersecting can only narrow the clip region. Without restoring the saved state, whatever is
  // printed next would stay confined to this graph's rectangle.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
  CGPrimitive::PrintPaint(dc, info);
  dc->RestoreDC(saved);
}

}  // namespace ost
