/*
 * Paints the plot square of a circular chart and passes settings on to its children: the cursor,
 * the channel painters and the alarm manager. A channel index addresses both a painter, found by
 * counting painters along the child list, and an alarm group. Layout renews the scroll range and
 * the label band, from which the disc and the outer margin derive. Paint covers just the surround
 * and the disc; waves, overlays and cursor have entry points of their own, with print counterparts
 * that scale the same members.
 */
#include "graph/circle/CircleScreen.h"

#include <algorithm>
#include <cmath>

#include "graph/circle/CircleAlarm.h"
#include "graph/circle/CircleCursor.h"
#include "graph/circle/CircleData.h"
#include "graph/circle/CircleGraph.h"
#include "graph/circle/CircleTrendAxis.h"
#include "graph/circle/CircleTrip.h"
#include "graph/circle/CircleYAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

CGCircleScreen::CGCircleScreen(CGCore* parent, int id, uint32_t state, COLORREF gridColor, COLORREF plotColor,
                               int pointCount)
    : CGGroup(parent, id, state, 0, 0, 0, 0, 0, 1, 0x025E5E5E),
      gridColor_(gridColor),
      plotColor_(plotColor),
      pointCount_(pointCount),
      labelBand_(CGGetBaseFontSize() + 4) {
  if (CGCircleGraph* graph = CGCast<CGCircleGraph>(parent)) graph->SetScreen(this);
}

CGCircleScreen::~CGCircleScreen() {
  // Another screen may have registered with the graph since; the comparison keeps this destructor
  // from clearing that one.
  if (CGCircleGraph* graph = Graph(); graph && graph->GetScreen() == this) graph->SetScreen(nullptr);
}

CGCircleGraph* CGCircleScreen::Graph() const { return CGCast<CGCircleGraph>(GetParent()); }

int64_t CGCircleScreen::GetDataCount() const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (const CGCircleData* data = CGCast<CGCircleData>(c); data && data->GetSampleCount() > 0) {
      return data->GetSampleCount();
    }
  }
  return 0;
}

// With 1000 points and 360 points per revolution the first index is limited to 640, which puts the
// last point at the end of the revolution. Without a time axis both scroll members keep their
// former values.
void CGCircleScreen::UpdateScrollRange() {
  CGCircleGraph* graph = Graph();
  CGCircleTrendAxis* axis = graph ? graph->GetTimeAxis() : nullptr;
  if (!axis) return;
  scrollCount_ = std::max(pointCount_, 0);
  const int64_t n = axis->GetPointsPerRevolution();
  // The upper limit first: with fewer points than a revolution it is negative, and 0 wins.
  firstIndex_ = std::max<int64_t>(std::min(firstIndex_, scrollCount_ - n), 0);
}

// Direct pointers are kept to the cursor and the alarm manager; until Build has run they are null,
// hence the tests before their use.
void CGCircleScreen::Build(int channels) {
  cursor_ = new CGNgCircleCursor(this, 0, 3);
  for (int i = 0; i < channels; ++i) new CGNgCircleData(this, 0, 3, 1, nullptr, nullptr, nullptr, 0x02FFFFFF);
  alarms_ = new CGCircleAlarmGroupManager(this, 0, 3);
  alarms_->CreateGroups(channels);
}

CGCircleData* CGCircleScreen::GetPainter(int index) const {
  if (index < 0) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    // The countdown sits behind the cast, so cursor and alarm children do not use up an index:
    // index 2 yields the third painter. Past the last painter the loop ends and null comes back.
    if (CGCircleData* data = CGCast<CGCircleData>(c); data && index-- == 0) return data;
  }
  return nullptr;
}

void CGCircleScreen::SetDisplayMode(int mode) {
  displayMode_ = mode;
  if (cursor_) cursor_->SetMarkStyle(mode);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleData* data = CGCast<CGCircleData>(c)) data->SetDisplayMode(mode);
  }
  if (alarms_) alarms_->SetDisplayMode(mode);
}

void CGCircleScreen::SetChannels(int count, const SCircleChannelDisplay* records) {
  if (alarms_) alarms_->ApplyAlarmSettings(count, records);
  int i = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGNgCircleData* data = CGCast<CGNgCircleData>(c);
    if (!data) continue;
    // The counter advances for painters alone, which keeps them in step with the records. With
    // null records each painter takes the hiding branch, whatever the count.
    if (i < count && records) {
      data->ApplyPenSetting(count, records[i]);
    } else {
      data->SetState(0);
    }
    ++i;
  }
}

void CGCircleScreen::SetAlarmsVisible(int visible) {
  alarmsVisible_ = visible;
  if (alarms_) alarms_->SetState(visible ? 3 : 0);
}

void CGCircleScreen::SetCursorVisible(int visible) {
  if (cursor_) cursor_->SetState(visible ? 3 : 0);
}

void CGCircleScreen::SetTimeAxis(CGCircleTrendAxis* axis) {
  if (alarms_) alarms_->SetTimeAxis(axis);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGNgCircleData* data = CGCast<CGNgCircleData>(c)) data->SetTimeAxis(axis);
  }
}

void CGCircleScreen::SetLineWidth(int width) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleData* data = CGCast<CGCircleData>(c)) data->SetLineWidth(width);
  }
}

void CGCircleScreen::SetWaveformsValue(int value) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleData* data = CGCast<CGCircleData>(c)) data->SetOwnerValue(value);
  }
}

void CGCircleScreen::SetPrintLineWidth(int width) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleData* data = CGCast<CGCircleData>(c)) data->SetPrintLineWidth(width);
  }
}

void CGCircleScreen::SetCursorIndexes(int64_t first, int64_t second) {
  if (!cursor_) return;
  cursor_->SetFirst(first);
  cursor_->SetSecond(second);
}

void CGCircleScreen::GetCursorIndexes(int64_t& first, int64_t& second) const {
  first = second = -1;
  if (!cursor_) return;
  first = cursor_->GetFirst();
  second = cursor_->GetSecond();
}

int64_t CGCircleScreen::PointToIndex(const CGPoint64& point) const {
  return cursor_ ? cursor_->PointToIndex(point) : 0;
}

void CGCircleScreen::SetHighlight(CGPrimitive* element) {
  highlight_ = element;
  // Paint lays down the surround and the disc alone, so waves, overlays and cursor have to be
  // painted after this to appear in the back buffer.
  if (CDC* back = CGGetBackDC(this)) Paint(back);
}

void CGCircleScreen::ClipToStrip(CDC* dc, int x, int width) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  // The sums run in 64 bits so that large offsets cannot overflow before the clamp. For a screen
  // from 100 to 500, x = 350 and width = 100 give 450 to 500.
  const int64_t left = std::clamp<int64_t>(int64_t{r.left} + x, r.left, r.right);
  const int64_t right = std::clamp<int64_t>(int64_t{r.left} + x + width, r.left, r.right);
  // A negative width would put the right edge before the left; the maximum turns that into an
  // empty strip.
  CGSetClipRect(dc, RECT{static_cast<int>(left), r.top, static_cast<int>(std::max(left, right)), r.bottom});
}

// The tile offset enters here and in GetPrintRectInRoot with the same sign, and in
// GetPrintChildOffset with the opposite one; the three have to change together.
void CGCircleScreen::GetPrintOriginInRoot(CGPoint64* out) const {
  CGGroup::GetPrintOriginInRoot(out);
  out->x += printOffsetX_;
  out->y += printOffsetY_;
}

void CGCircleScreen::GetPrintOriginInRoot(POINT* out) const {
  CGPoint64 p;
  GetPrintOriginInRoot(&p);
  const RECT r = ClipToRECT(CGRect64(p.x, p.y, p.x, p.y));
  *out = POINT{r.left, r.top};
}

void CGCircleScreen::GetPrintRectInRoot(CGRect64* out) const {
  CGGroup::GetPrintRectInRoot(out);
  out->OffsetRect(CGPoint64(printOffsetX_, printOffsetY_));
}

void CGCircleScreen::GetPrintRectInRoot(RECT* out) const {
  CGRect64 r;
  GetPrintRectInRoot(&r);
  *out = ClipToRECT(r);
}

void CGCircleScreen::GetPrintChildOffset(CGPoint64* out) const {
  CGGroup::GetPrintChildOffset(out);
  out->x -= printOffsetX_;
  out->y -= printOffsetY_;
}

void CGCircleScreen::SelectData(int index) {
  // The index is not checked here. One without a painter makes PaintOrder return an empty list,
  // and then no waves are drawn.
  selectedData_ = index;
  if (alarms_) alarms_->SetFrontGroup(index);
}

void CGCircleScreen::SetChannelData(int index, CGChannel* channel) {
  if (CGCircleData* data = GetPainter(index)) data->SetDataSource(channel);
  if (alarms_) alarms_->SetChannelData(index, channel);
}

void CGCircleScreen::SetDataState(int index, uint32_t state) {
  if (CGCircleData* data = GetPainter(index)) data->SetState(state);
  if (alarms_) alarms_->SetGroupState(index, state);
}

// Example with four visible painters, 1 selected and 3 sharing its rings: the list is 1, 3, 0, 2,
// and drawing it backwards gives 2, 0, 3, 1. Within the two groups the painters keep their child
// order.
std::vector<CGCircleData*> CGCircleScreen::PaintOrder() const {
  std::vector<CGCircleData*> order;
  CGCircleData* selected = GetPainter(selectedData_);
  if (!GetFirstChild() || !selected) return order;
  order.push_back(selected);
  std::vector<CGCircleData*> others;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGCircleData* data = CGCast<CGCircleData>(c);
    // Hidden painters are left out here, but the selected one went in without a test, so PaintData
    // and PrintData check the state again.
    if (!data || data == selected || !(data->GetState() & CG_STATE_VISIBLE)) continue;
    if (data->GetRings() == selected->GetRings()) {
      order.push_back(data);
    } else {
      others.push_back(data);
    }
  }
  order.insert(order.end(), others.begin(), others.end());
  return order;
}

void CGCircleScreen::PaintData(CDC* dc) {
  if (!dc) return;
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  if (alarms_ && alarms_->HasEffectiveState(CG_STATE_VISIBLE)) {
    RECT r;
    alarms_->GetVisibleRect(&r);
    if (!IsRectEmpty(r)) alarms_->Paint(dc);
  }
  const std::vector<CGCircleData*> order = PaintOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if ((*it)->GetState() & CG_STATE_VISIBLE) (*it)->Draw(dc);
  }
}

void CGCircleScreen::PrintData(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  // Unlike in PaintData, the switch kept by SetAlarmsVisible is tested too, and no clip is set.
  if (alarmsVisible_ && alarms_ && alarms_->HasEffectiveState(CG_STATE_VISIBLE)) alarms_->PrintPaint(dc, info);
  const std::vector<CGCircleData*> order = PaintOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if ((*it)->GetState() & CG_STATE_VISIBLE) (*it)->PrintDraw(dc, info);
  }
}

void CGCircleScreen::PaintCursor(CDC* dc) {
  if (cursor_) cursor_->Paint(dc);
}

void CGCircleScreen::PrintCursor(CDC* dc, CPrintInfo* info) {
  if (cursor_) cursor_->PrintPaint(dc, info);
}

// Hidden painters are passed over and keep their old size, so a painter that is made visible later
// needs another Layout to fit the screen.
void CGCircleScreen::Layout() {
  UpdateScrollRange();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (!e) continue;
    if (CGCast<CGCircleAlarmGroupManager>(c)) {
      e->SetHeight(20);
    } else if (CGCast<CGCircleCursor>(c) || (CGCast<CGCircleData>(c) && (e->GetState() & CG_STATE_VISIBLE))) {
      e->SetPosSize(0, 0, GetWidth(), GetHeight());
    }
  }
  labelBand_ = CGGetBaseFontSize() + (CGFontSizeType::IsNormal() ? 4 : 8);
  // A margin given through SetExtraMargin therefore lasts until the next Layout.
  extraMargin_ = 0;
  CGGroup::Layout();
}

// The gap beyond the label band keeps the data circle clear of the disc's edge. With a base font
// size of 12 the margin is 16 + 4 = 20 in normal mode and 20 + 8 = 28 in the large one.
int CGCircleScreen::GetOuterMargin() const { return extraMargin_ + labelBand_ + (CGFontSizeType::IsNormal() ? 4 : 8); }
int CGCircleScreen::GetInnerRadius() const { return CGFontSizeType::IsNormal() ? innerRadius_ : 2 * innerRadius_; }
int CGCircleScreen::GetAlarmBandWidth() const {
  return CGFontSizeType::IsNormal() ? alarmBandWidth_ : 2 * alarmBandWidth_;
}
// The font mode enters the print margin through labelBand_ alone, which Layout has already
// widened. A band of 16 at a print scale of 5 gives (16 + 0 + 4) * 5 = 100.
int CGCircleScreen::GetPrintOuterMargin() const { return (labelBand_ + extraMargin_ + 4) * CGGetPrintScale(); }
int CGCircleScreen::GetPrintInnerRadius() const { return innerRadius_ * CGGetPrintScale(); }
int CGCircleScreen::GetPrintAlarmBandWidth() const { return alarmBandWidth_ * CGGetPrintScale(); }
int CGCircleScreen::GetPrintLabelBand() const { return labelBand_ * CGGetPrintScale(); }
int CGCircleScreen::GetPrintExtraMargin() const { return extraMargin_ * CGGetPrintScale(); }

POINT CGCircleScreen::CentreInRoot() const {
  RECT r;
  GetRectInRoot(&r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT CGCircleScreen::PrintCentreInRoot() const {
  RECT r;
  GetPrintRectInRoot(&r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void CGCircleScreen::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  Draw(dc);
}

void CGCircleScreen::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  CGPrimitive* parent = CGCast<CGPrimitive>(GetParent());
  const COLORREF surround = parent ? parent->GetForeColor() : 0x025E5E5E;
  {
    CBrush brush(surround);
    dc->FillRect(r, &brush);
  }
  // The extra pixel leaves room for the outer shaded ring. At a normal band of 16 the inset is 17,
  // three less than GetOuterMargin, so the data circle lies inside the disc's edge.
  const int shrink = extraMargin_ + labelBand_ + 1;
  RECT disc{r.left + shrink, r.top + shrink, r.right - shrink, r.bottom - shrink};
  if (IsRectEmpty(disc)) return;
  {
    CPen pen(PS_SOLID, 1, plotColor_);
    CBrush brush(plotColor_);
    draw::Selection<CPen> keepPen(dc, &pen);
    draw::Selection<CBrush> keepBrush(dc, &brush);
    dc->Ellipse(disc.left, disc.top, disc.right, disc.bottom);
  }
  COLORREF light, dark;
  CGGetHighlightShadowColors(surround, &light, &dark);
  // The outer ring shades dark to light in tones of the surround, the inner one light to dark in
  // tones of the plot; the opposed directions make the rim look bevelled.
  DrawGradientRing(dc, RECT{disc.left - 1, disc.top - 1, disc.right + 1, disc.bottom + 1}, 1, dark, light);
  CGGetHighlightShadowColors(plotColor_, &light, &dark);
  DrawGradientRing(dc, disc, 1, light, dark);
}

// Nine points on the rectangle's border lead from the top left to the bottom right corner by the
// left and bottom sides (p), and nine by the top and right sides (s). Arc takes them as directions
// from the centre, so they need not lie on the ellipse.
void CGCircleScreen::DrawGradientRing(CDC* dc, const RECT& r, int penWidth, COLORREF a, COLORREF b) {
  if (!dc) return;
  const int w = r.right - r.left, h = r.bottom - r.top;
  auto q = [](int i, int size) { return static_cast<int>(std::floor(i * size / 4.0 + 0.5)); };
  POINT p[9], s[9];
  p[0] = s[0] = POINT{r.left, r.top};
  for (int i = 1; i <= 3; ++i) {
    p[i] = POINT{r.left, r.top + q(i, h)};
    s[i] = POINT{r.left + q(i, w), r.top};
  }
  p[4] = POINT{r.left, r.bottom};
  s[4] = POINT{r.right, r.top};
  for (int i = 1; i <= 3; ++i) {
    p[4 + i] = POINT{r.left + q(i, w), r.bottom};
    s[4 + i] = POINT{r.right, r.top + q(i, h)};
  }
  p[8] = s[8] = POINT{r.right, r.bottom};
  const auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  for (int k = 0; k < 8; ++k) {
    int rgb[3];
    for (int ch = 0; ch < 3; ++ch) {
      const int from = channel(a, 8 * ch), to = channel(b, 8 * ch);
      // Multiplying before the integer division keeps the steps: from 0 to 255, k = 3 gives 765 /
      // 7 = 109. Step 0 is exactly a and step 7 exactly b.
      rgb[ch] = from + (to - from) * k / 7;
    }
    CPen pen(PS_SOLID, penWidth, 0x02000000 | RGB(rgb[0], rgb[1], rgb[2]));
    draw::Selection<CPen> keep(dc, &pen);
    dc->Arc(r.left, r.top, r.right, r.bottom, p[k].x, p[k].y, p[k + 1].x, p[k + 1].y);
    // Arc draws counterclockwise by default. The s points run clockwise, so start and end are
    // swapped; otherwise the arc would go the long way round the ellipse.
    dc->Arc(r.left, r.top, r.right, r.bottom, s[k + 1].x, s[k + 1].y, s[k].x, s[k].y);
  }
}

void CGCircleScreen::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  PrintDraw(dc, info);
}

void CGCircleScreen::PrintDraw(CDC* dc, CPrintInfo*) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  const int m = GetPrintOuterMargin();
  const POINT c = PrintCentreInRoot();
  const int inner = GetPrintInnerRadius();
  CPen pen(PS_SOLID, 1, CG_BLACK);
  draw::Selection<CPen> keep(dc, &pen);
  // Arc with equal start and end points draws the complete ellipse and leaves the inside alone, so
  // what is already on the page stays visible.
  dc->Arc(r.left + m, r.top + m, r.right - m, r.bottom - m, r.right - m, c.y, r.right - m, c.y);
  dc->Arc(c.x - inner, c.y - inner, c.x + inner, c.y + inner, c.x + inner, c.y, c.x + inner, c.y);
}

void CGCircleScreen::DrawOverlays(CDC* dc) {
  CGCircleGraph* graph = Graph();
  if (!dc || !graph || Rect().IsRectEmpty() || !(overlayState_ & CG_STATE_VISIBLE)) return;
  for (CGCore* c = graph->GetFirstChild(); c; c = c->GetNextSibling()) {
    CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c);
    if (axis && (axis->GetState() & CG_STATE_VISIBLE) && axis->GetColumn() == 0) axis->DrawRings(dc);
  }
  // Later calls draw over earlier ones: the time axis over the rings, the trip circles over both.
  if (CGCircleTrendAxis* time = graph->GetTimeAxis()) time->Paint(dc);
  if (CGCircleTripManager* trips = graph->GetTripManager()) trips->DrawTripCircles(dc);
}

void CGCircleScreen::PrintOverlays(CDC* dc, CPrintInfo* info) {
  CGCircleGraph* graph = Graph();
  if (!dc || !graph || PrintRect().IsRectEmpty() || !(overlayState_ & CG_STATE_VISIBLE)) return;
  for (CGCore* c = graph->GetFirstChild(); c; c = c->GetNextSibling()) {
    CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c);
    if (axis && (axis->GetState() & CG_STATE_VISIBLE) && axis->GetColumn() == 0) axis->PrintRings(dc);
  }
  if (CGCircleTrendAxis* time = graph->GetTimeAxis()) time->PrintPaint(dc, info);
  if (CGCircleTripManager* trips = graph->GetTripManager()) trips->PrintTripCircles(dc, info);
}

void CGCircleScreen::GetAlarmBandRect(RECT& out, int& width) const {
  const POINT c = CentreInRoot();
  width = GetAlarmBandWidth();
  int half = GetInnerRadius() + width;
  if (alarmOutside_) {
    RECT r;
    GetRectInRoot(&r);
    // A 400 by 300 screen with a margin of 20 gives 150 - 20 = 130, the data circle's radius, and
    // the band reaches inward from there. On a screen 100 square the result of 30 would cut into
    // the inner circle, so the inside value of 20 + 20 = 40 is kept.
    half = std::max(std::min(r.right - r.left, r.bottom - r.top) / 2 - GetOuterMargin(), half);
  }
  out = RECT{c.x - half, c.y - half, c.x + half, c.y + half};
}

void CGCircleScreen::GetPrintAlarmBandRect(RECT& out, int& width) const {
  const POINT c = PrintCentreInRoot();
  width = GetPrintAlarmBandWidth();
  // In print units the inside value at a scale of 5 is 100 + 100 = 200.
  int half = GetPrintInnerRadius() + width;
  if (alarmOutside_) {
    RECT r;
    GetPrintRectInRoot(&r);
    half = std::max(std::min(r.right - r.left, r.bottom - r.top) / 2 - GetPrintOuterMargin(), half);
  }
  out = RECT{c.x - half, c.y - half, c.x + half, c.y + half};
}

}  // namespace ost
