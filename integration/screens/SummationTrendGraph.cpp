#include "integration/screens/SummationTrendGraph.h"

#include <algorithm>
#include <vector>

#include "integration/screens/SummationGraphPorts.h"
#include "integration/screens/SummationTAxis.h"
#include "integration/screens/SummationYAxis.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kPanelColor = 0x025E5E5E;

}  // namespace

void CGDrawMarkedPolyline(CDC* dc, int penWidth, int markerSize, int extent, int zeroLine, double minimum,
                          double maximum, int rightLimit, int count, const int* positions, const double* values,
                          COLORREF color) {
  if (!dc) return;
  bool havePrevious = false;
  POINT previous{};
  for (int i = 0; i < count; ++i) {
    const double v = std::max(0.0, values[i]);
    const int y = static_cast<int>(zeroLine - CGValueToPixelX(extent, minimum, maximum, v) - 1);
    const int x = positions[i];
    if (x >= rightLimit) {
      if (havePrevious) CGDrawLine(dc, previous.x, previous.y, rightLimit, y, penWidth, color);
      return;
    }
    const int b = markerSize;
    CGDrawEllipse(dc, RECT{x - b, y - b, x + b + 2, y + b + 2}, 0, 1, color, color);
    if (havePrevious) CGDrawLine(dc, previous.x, previous.y, x, y, penWidth, color);
    previous = POINT{x, y};
    havePrevious = true;
  }
}

CGSummationTrendGraph::CGSummationTrendGraph(CGCore* parent)
    : CGSkGroup(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kPanelColor) {}

void CGSummationTrendGraph::Build() {
  (new CGSummationTAxis(this))->SetPeriodKind(0);
  (new CGSummationYAxis(this))->SetRange(0.0, 10.0);
}

CGSummationTAxis* CGSummationTrendGraph::GetTimeAxis() const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* t = CGCast<CGSummationTAxis>(c)) return t;
  }
  return nullptr;
}

CGSummationYAxis* CGSummationTrendGraph::GetValueAxis() const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* a = CGCast<CGSummationYAxis>(c)) return a;
  }
  return nullptr;
}

void CGSummationTrendGraph::SetPeriodKind(int kind) {
  kind_ = kind;
  if (CGSummationTAxis* t = GetTimeAxis()) t->SetPeriodKind(kind);
}

void CGSummationTrendGraph::SetPeriodDate(int year, int month, int day) {
  year_ = year;
  month_ = month;
  day_ = day;
  if (CGSummationTAxis* t = GetTimeAxis()) t->SetDate(year, month, day);
}

void CGSummationTrendGraph::SetValueMax(double maximum) {
  if (CGSummationYAxis* a = GetValueAxis()) a->SetRange(0.0, 1.1 * maximum);
}

void CGSummationTrendGraph::SetUnitText(const CString& text) {
  if (CGSummationYAxis* a = GetValueAxis()) a->SetTitle(text);
}

void CGSummationTrendGraph::SelectColumn(int column) {
  if (ISummationGraphArea* area = FindSummationGraphArea(this)) {
    area->SelectColumn(column);
    return;
  }
  cursorColumn_ = column;
  Redraw();
}

int CGSummationTrendGraph::GetAxisWidth() const {
  const CGSummationYAxis* a = GetValueAxis();
  return a ? a->GetRequiredWidth() : 0;
}

void CGSummationTrendGraph::Layout() {
  CGSummationTAxis* time = GetTimeAxis();
  CGSummationYAxis* axis = GetValueAxis();
  if (!time || !axis) return;
  const ISummationGraphArea* area = FindSummationGraphArea(this);
  const int64_t yw = area ? area->GetLeftAxisWidth() : GetAxisWidth();
  time->Layout();
  const int64_t th = time->GetHeight();
  axis->SetPosSize(0, 0, yw, GetHeight() - th);
  time->SetPosSize(yw, GetHeight() - th, std::max<int64_t>(0, GetWidth() - yw - 15), th);
}

void CGSummationTrendGraph::ScalePrintLayout(int k) {
  CGSummationTAxis* time = GetTimeAxis();
  CGSummationYAxis* axis = GetValueAxis();
  if (!time || !axis) return;
  const ISummationGraphArea* area = FindSummationGraphArea(this);
  const int64_t yw = static_cast<int64_t>(k) * (area ? area->GetLeftAxisWidth() : GetAxisWidth());
  time->ScalePrintLayout(k);
  const int64_t th = time->GetPrintHeight();
  axis->SetPrintPosSize(0, 0, yw, GetPrintHeight() - th);
  time->SetPrintPosSize(yw, GetPrintHeight() - th, std::max<int64_t>(0, GetPrintWidth() - 15 * k - yw), th);
}

void CGSummationTrendGraph::DrawLines(CDC* dc, bool print) {
  CGSummationTAxis* time = GetTimeAxis();
  CGSummationYAxis* axis = GetValueAxis();
  if (!dc || !time || !axis) return;
  const int k = print ? CGGetPrintScale() : 1;
  RECT r;
  if (print) {
    GetPrintRectInRoot(&r);
  } else {
    GetRectInRoot(&r);
  }
  const int yw = static_cast<int>(print ? axis->GetPrintWidth() : axis->GetWidth());
  const int tw = static_cast<int>(print ? time->GetPrintWidth() : time->GetWidth());
  const int axisHeight = static_cast<int>(print ? axis->GetPrintHeight() : axis->GetHeight());
  if (tw < 1) return;
  const int from = r.left + yw;
  const int limit = from + tw;
  if (print) {
    axis->PrintGrid(dc, from, limit);
  } else {
    axis->DrawGrid(dc, from, limit);
  }
  const int n = time->GetColumnCount();
  std::vector<int> x(std::max(n, 0));
  const int count = print ? time->GetPrintColumnCentres(n, x.data()) : time->GetColumnCentres(n, x.data());
  for (int& v : x) v += from;
  const int fsk = k * axis->GetFontSize();
  const int extent = axisHeight - fsk;
  const int zero = r.top + axisHeight - fsk / 2;
  const int channels = document_ ? document_->GetGroupChannelCount(group_) : 0;
  if (channels > 0 && count > 0) {
    std::vector<COLORREF> colors(channels);
    const int m = std::min(channels, document_->GetGroupColors(group_, channels, colors.data()));
    std::vector<double> values(count);
    for (int slot = m - 1; slot >= 0; --slot) {
      const int held = document_->GetChannelSeries(kind_, year_, month_, day_, group_, slot, count, values.data());
      // Only the rows the data holds: the line ends at the first one it does not.
      const int points = std::clamp(held, 0, count);
      CGDrawMarkedPolyline(dc, k, 2 * k, extent, zero, axis->GetMinimum(), axis->GetMaximum(), limit, points, x.data(),
                           values.data(), colors[slot]);
    }
  }
  if (cursorShown_ && cursorColumn_ >= 0 && cursorColumn_ < count && x[cursorColumn_] < limit) {
    CGDrawLine(dc, x[cursorColumn_], r.top + fsk / 2, x[cursorColumn_], zero, 1, cursorColor_);
  }
}

void CGSummationTrendGraph::Draw(CDC* dc) {
  CGSkGroup::Draw(dc);
  DrawLines(dc, false);
}

void CGSummationTrendGraph::PrintDraw(CDC* dc, CPrintInfo* info) { DrawLines(dc, true); }

int CGSummationTrendGraph::ColumnAt(int px, int py) const {
  CGSummationTAxis* time = GetTimeAxis();
  CGSummationYAxis* axis = GetValueAxis();
  if (!time || !axis) return -1;
  RECT r;
  GetRectInRoot(&r);
  const int yw = static_cast<int>(axis->GetWidth());
  const int tw = static_cast<int>(time->GetWidth());
  const int fs = axis->GetFontSize();
  const int from = r.left + yw;
  if (tw < 1 || px < from || px >= from + tw) return -1;
  if (py < r.top + fs / 2 || py >= r.top + axis->GetHeight() - fs / 2) return -1;
  const int n = time->GetColumnCount();
  std::vector<int> positions(std::max(n, 0));
  int barWidth = 0, gap = 0;
  const int count = time->GetColumnPositions(&barWidth, &gap, n, positions.data());
  int previous = from + gap / 2;
  for (int i = 0; i < count; ++i) {
    const int boundary = from + positions[i] + barWidth + gap / 2;
    if (previous < px && px <= boundary) return i;
    previous = boundary;
  }
  return -1;
}

void CGSummationTrendGraph::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!cursorShown_) return;
  RECT inRoot;
  GetRectInRoot(&inRoot);
  const int column = ColumnAt(static_cast<int>(point.x + inRoot.left - Rect().left),
                              static_cast<int>(point.y + inRoot.top - Rect().top));
  if (column >= 0) SelectColumn(column);
}

}  // namespace ost
