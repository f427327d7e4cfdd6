/*
 * Turns entries of a borrowed mark list into radial lines with triangles, on screen and on paper.
 * Both drawing paths take an index window from the time axis, filter the list through
 * MarksInWindow, convert each data index to an angle and draw with one shared routine. They differ
 * in where the window, centre, radii and angle come from, so screen and print sources must not be
 * mixed. Without a list, chart, screen or axis they draw nothing.
 */
#include "graph/circular/NgCircleMarkManager.h"

#include <algorithm>
#include <cmath>

#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// Angles run counterclockwise from the right; the sine part is subtracted because y grows
// downward. With r 100, an angle of pi/2 gives the point 100 above the centre.
POINT Polar(POINT c, double angle, double r) {
  return POINT{c.x + static_cast<int>(std::floor(r * std::cos(angle) + 0.5)),
               c.y - static_cast<int>(std::floor(r * std::sin(angle) + 0.5))};
}

// The text of a list entry: at most its unit count, up to its first NUL.
CString EntryText(const SNgMarkListEntry& e) {
  if (!e.text || e.textUnits <= 0) return CString();
  // The unit count bounds the scan, so a text without a NUL is not read past its end.
  int n = 0;
  while (n < e.textUnits && e.text[n] != 0) ++n;
  return CString(e.text, n);
}

// One mark: the radial line from r1 to r2, then the triangle outside the rim.
void DrawOneMark(CDC* dc, POINT c, double angle, int r1, int r2, int rim, double unit, COLORREF colour) {
  CPen pen(PS_SOLID, 1, colour);
  CBrush brush(colour);
  // Declared after the pen and brush, so the selections are destroyed before the objects they
  // refer to.
  draw::Selection<CPen> keepPen(dc, &pen);
  draw::Selection<CBrush> keepBrush(dc, &brush);
  const POINT a = Polar(c, angle, r1), b = Polar(c, angle, r2);
  dc->MoveTo(a.x, a.y);
  dc->LineTo(b.x, b.y);
  POINT tri[3];
  NgCircleMarkTriangle(c, angle, rim, unit, tri);
  dc->Polygon(tri, 3);
}

// The angle of a data index on the window: against the revolution the chart shows, where the
// cursors stand too. The time axis's own angle is anchored to the printed page's window.
double ScreenAngle(const CGCircleTrendAxis& axis, int64_t index) {
  double angle = 0;
  // The qualified name forces the base class's calculation, whatever the derived axis defines.
  axis.CGCircleTrendAxis::IndexToAngle(index, angle);
  return angle;
}

}  // namespace

// With centre (100, 100), angle 0, radius 50 and unit 1, the tip is (150, 100) and the base
// corners are (154, 98) and (154, 102).
void NgCircleMarkTriangle(POINT centre, double angle, double radius, double unit, POINT out[3]) {
  const double cs = std::cos(angle), sn = std::sin(angle);
  const double cx = centre.x, cy = centre.y;
  const double tipX = cx + radius * cs, tipY = cy - radius * sn;
  const double baseX = cx + (radius + 4 * unit) * cs, baseY = cy - (radius + 4 * unit) * sn;
  // The side direction is the tangent of the circle at the angle.
  const double sx = -sn * 2 * unit, sy = -cs * 2 * unit;
  auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  out[0] = POINT{round(tipX), round(tipY)};
  out[1] = POINT{round(baseX + sx), round(baseY + sy)};
  out[2] = POINT{round(baseX - sx), round(baseY - sy)};
}

CGNgCircleMarkManager::CGNgCircleMarkManager(CGCore* chart, int id, uint32_t state, int x, int y, int width, int height)
    : CGMarkManager(chart, id, state, x, y, width, height) {}

CGCircleGraph* CGNgCircleMarkManager::Chart() const { return CGCast<CGCircleGraph>(GetParent()); }

CGNgCircleTrendAxis* CGNgCircleMarkManager::Axis() const {
  CGCircleGraph* chart = Chart();
  return chart ? CGCast<CGNgCircleTrendAxis>(chart->GetTimeAxis()) : nullptr;
}

void CGNgCircleMarkManager::SetMarks(int n, int64_t value, const SNgCircleMarkRecord* records) {
  // Deletion comes before the null test, so null records or a count of 0 just clear.
  DeleteChildren();
  if (!records) return;
  for (int i = 0; i < n; ++i) {
    const SNgCircleMarkRecord& r = records[i];
    int len = 0;
    while (len < kNgCircleMarkTextUnits && r.text[len] != 0) ++len;
    AddMarkToGroup(r.group, value, CString(r.text, len), static_cast<COLORREF>(r.colour));
  }
}

// Callers can pass null records first to learn the size their array needs.
void CGNgCircleMarkManager::GetMarks(int* count, SNgCircleMarkRecord* records) const {
  const int n = list_ ? std::max(list_->GetMarkListSize(), 0) : 0;
  if (count) *count = n;
  if (!records) return;
  for (int i = 0; i < n; ++i) {
    SNgMarkListEntry e;
    SNgCircleMarkRecord& r = records[i];
    r = SNgCircleMarkRecord{};
    // An entry that can't be read leaves a blank record, keeping record i matched to list entry i.
    if (!list_->GetMarkListEntry(i, &e)) continue;
    r.id = e.id;
    r.group = e.group;
    r.colour = static_cast<int32_t>(e.colour);
    const CString text = EntryText(e);
    // Leaves room for the NUL: at most 71 units are copied.
    const int len = std::min(text.GetLength(), kNgCircleMarkTextUnits - 1);
    std::copy_n(text.c_str(), len, r.text);
    r.text[len] = 0;
  }
}

void CGNgCircleMarkManager::RecolorMarks(int n, const COLORREF* colours) {
  if (!list_ || !colours) return;
  for (int i = 0; i < n; ++i) list_->RecolourMarks(i, colours[i]);
}

// A first index of 500 gives 499, while 0 stays 0; without an axis the window is 0 to 0.
void CGNgCircleMarkManager::GetShownWindow(int64_t& first, int64_t& last) const {
  first = last = 0;
  const CGNgCircleTrendAxis* axis = Axis();
  if (!axis) return;
  // The window starts one index early so that the oldest shown point keeps its mark.
  first = std::max<int64_t>(axis->GetFirstIndex() - 1, 0);
  last = axis->GetLastIndex();
}

std::vector<SNgMarkListEntry> CGNgCircleMarkManager::MarksInWindow(int group, int64_t first, int64_t last) const {
  std::vector<SNgMarkListEntry> out;
  if (!list_) return out;
  const int n = list_->GetMarkListSize();
  for (int i = 0; i < n; ++i) {
    SNgMarkListEntry e;
    if (!list_->GetMarkListEntry(i, &e)) continue;
    // Group -1 marks an entry that passes for whichever group is asked.
    if (e.group != group && e.group != -1) continue;
    if (e.dataNumber < first || e.dataNumber > last) continue;
    out.push_back(e);
  }
  return out;
}

void CGNgCircleMarkManager::Draw(CDC* dc) {
  CGCircleGraph* chart = Chart();
  CGCircleScreen* screen = chart ? chart->GetScreen() : nullptr;
  CGNgCircleTrendAxis* axis = Axis();
  if (!dc || !list_ || !screen || !axis) return;
  int64_t first = 0, last = 0;
  GetShownWindow(first, last);
  const POINT c = screen->CentreInRoot();
  int outerTop = 0, innerTop = 0;
  chart->GetRadii(outerTop, innerTop);
  // The chart gives the ring edges as y positions on the upper radius, so subtracting from the
  // centre yields radii: centre 300 with edges 50 and 200 gives r2 250 and r1 100.
  const int r1 = c.y - innerTop, r2 = c.y - outerTop;
  const double unit = CGFontSizeType::IsLarge() ? 2 : 1;
  const int saved = dc->SaveDC();
  RECT clip;
  screen->GetRectInRoot(&clip);
  // Confines the marks to the plot screen; RestoreDC lifts this clip for later painting.
  dc->IntersectClipRect(clip);
  for (const SNgMarkListEntry& e : MarksInWindow(GetSelectedGroup(), first, last)) {
    DrawOneMark(dc, c, ScreenAngle(*axis, e.dataNumber), r1, r2, r2, unit, e.colour);
  }
  dc->RestoreDC(saved);
}

void CGNgCircleMarkManager::PrintDraw(CDC* dc, CPrintInfo*) {
  CGCircleGraph* chart = Chart();
  CGCircleScreen* screen = chart ? chart->GetScreen() : nullptr;
  CGNgCircleTrendAxis* axis = Axis();
  if (!dc || !list_ || !screen || !axis) return;
  int64_t first = 0, last = 0;
  axis->GetPrintedRange(first, last);
  // A negative last index means no usable printed range, so the window opens to all indices.
  if (last < 0) {
    first = INT64_MIN;
    last = INT64_MAX;
  }
  const POINT c = screen->PrintCentreInRoot();
  int outerTop = 0, innerTop = 0;
  chart->GetPrintRadii(outerTop, innerTop);
  const int r1 = c.y - innerTop, r2 = c.y - outerTop;
  // The floor of 1 keeps the triangle from collapsing to a point.
  const double unit = std::max(CGGetPrintScale(), 1);
  const bool colour = CGIsColorPrint();
  for (const SNgMarkListEntry& e : MarksInWindow(GetSelectedGroup(), first, last)) {
    // Uses the axis's own angle, unlike Draw, so marks follow the printed window.
    DrawOneMark(dc, c, axis->IndexToAngle(e.dataNumber), r1, r2, r2, unit, colour ? e.colour : CG_BLACK);
  }
}

}  // namespace ost
