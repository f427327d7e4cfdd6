/*
 * Paints a channel's alarm marks as four rows along the time axis, on screen from the points
 * already in the buffer and on paper by asking the buffer for samples of the print range. Both
 * ways use either a run form, which joins neighbouring samples with the same level bit into one
 * rectangle, or a column form with one status per pixel column. Separator lines follow after the
 * marks. The group manager creates the groups, gives them the time axis and clip calculator, and
 * lays them over each other in a strip at the bottom of the plot, so the drawing order decides
 * which channel is seen.
 */
#include "graph/engine/NgAlarm.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgTAxisIF.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr int kLevels = 4;

// Turns away NaN and infinity as well as zero and negative numbers; a step or column width of that
// kind would give no usable times.
bool PositiveFinite(double x) { return std::isfinite(x) && x > 0.0; }

// The most samples a printed run form reads for a given number of paper columns: the run forms
// are chosen only up to four samples a column, so anything beyond that (a print range far wider
// than the span that set the columns) is not read.
int64_t PrintSampleBound(int64_t columns) { return 4 * (std::max<int64_t>(columns, 0) + 2) + 2; }

}  // namespace

// ---- CGNgAlarms

CGNgAlarms::CGNgAlarms(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGAlarmGroup(parent, id, state) {
  SetPosSize(x, y, width, height);
}

// A channel that is not shown gets state 0, and DrawRange then draws no marks for it.
void CGNgAlarms::ApplyDisplayState(const SNgChannelDisplayState& state) {
  color_ = state.colour;
  SetState(state.shown ? CG_STATE_ACTIVE : 0);
}

double CGNgAlarms::GetSampleInterval() const { return buffer_ ? buffer_->GetSampleInterval() : 0.0; }
int CGNgAlarms::GetDataKind() const { return buffer_ ? buffer_->GetDataKind() : 0; }
int64_t CGNgAlarms::CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const {
  return buffer_ ? buffer_->CountSamplesBetween(from, to) : 0;
}
// Without a buffer the output arguments keep what the caller put in them, so they need a start
// value before the call. The same holds for the other getters with outputs below, and for the two
// range getters when there is no time axis.
void CGNgAlarms::GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const {
  if (buffer_) buffer_->GetValueExact(time, value, word);
}
void CGNgAlarms::GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum, uint16_t& word) const {
  if (buffer_) buffer_->GetMinMaxExact(time, minimum, maximum, word);
}
void CGNgAlarms::GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value,
                                 uint16_t& word) const {
  if (buffer_) buffer_->GetValueNearest(time, sampleTime, value, word);
}
void CGNgAlarms::GetMinMaxNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& minimum, double& maximum,
                                  uint16_t& word) const {
  if (buffer_) buffer_->GetMinMaxNearest(time, sampleTime, minimum, maximum, word);
}
void CGNgAlarms::GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                                uint16_t& word) const {
  if (buffer_) buffer_->GetRangeMinMax(from, to, minimum, maximum, word);
}
void CGNgAlarms::GetVisibleRange(SPreciseTime& from, SPreciseTime& to) const {
  if (timeAxis_) timeAxis_->GetVisibleRange(from, to);
}
void CGNgAlarms::GetPrintRange(SPreciseTime& from, SPreciseTime& to) const {
  if (timeAxis_) timeAxis_->GetPrintRange(from, to);
}

// Looks up the samples nearest to both ends and moves the first one forward when it lies before
// the range: with an interval of 1 s and a start of 10.4 s, a nearest sample at 10 s becomes 11 s.
// The count is both input and output, so the caller has to fill it beforehand. Without a buffer
// nothing is written.
bool CGNgAlarms::FindSampleSpan(bool minMax, const SPreciseTime& from, const SPreciseTime& to, double interval,
                                SPreciseTime& first, SPreciseTime& last, int64_t& count) const {
  if (!buffer_) return false;
  double a = 0.0, b = 0.0;
  uint16_t word = 0;
  if (minMax) {
    buffer_->GetMinMaxNearest(from, first, a, b, word);
    buffer_->GetMinMaxNearest(to, last, a, b, word);
  } else {
    buffer_->GetValueNearest(from, first, a, word);
    buffer_->GetValueNearest(to, last, a, word);
  }
  if (PreciseTimeLess(first, from)) first = PreciseTimeAddSeconds(first, interval);
  const bool atEnd = PreciseTimeEqual(last, to);
  // PrintRuns loops up to and including the count, so a sample exactly on the end is taken off
  // here to keep the loop from reading one sample past it.
  if (atEnd) --count;
  return atEnd;
}

// The clip calculator comes first, then the parent's visible rectangle, and the group's own only
// when it has neither.
void CGNgAlarms::GetVisibleRect(RECT* out) const {
  if (clip_) {
    RECT r{};
    clip_->CalcDataClipRect(r, timeAxis_);
    *out = r;
    return;
  }
  if (const CGPrimitive* parent = ParentElement()) {
    parent->GetVisibleRect(out);
    return;
  }
  CGPrimitive::GetVisibleRect(out);
}

COLORREF CGNgAlarms::GetPrintColor() const { return CGIsColorPrint() ? color_ : CG_BLACK; }

void CGNgAlarms::FillRow(CDC* dc, const RECT& r, int k, int64_t left, int64_t right, COLORREF color) const {
  const int q = (r.bottom - r.top) / kLevels;
  // A strip less than four pixels high has no room for rows. An empty or reversed x range is
  // dropped here too, so callers need not test for it.
  if (q <= 0 || right <= left) return;
  const int top = r.top + k * q + 1, bottom = r.top + (k + 1) * q;
  if (bottom <= top) return;
  dc->FillSolidRect(RECT{NgClampX(left), top, NgClampX(right), bottom}, color);
}

void CGNgAlarms::DrawSeparators(CDC* dc, const RECT& r, COLORREF first, COLORREF second, bool halftone) const {
  const int q = (r.bottom - r.top) / kLevels;
  for (int i = 0; i < kLevels; ++i) {
    const RECT line{r.left, r.top + i * q, r.right, r.top + i * q + 1};
    if (halftone) {
      CGFillHalftoneRect(dc, line, first, second, 0);
    } else {
      dc->FillSolidRect(line, first);
    }
  }
}

// The separators do not depend on the data: they are drawn even when there is no time axis or
// buffer, or when DrawRange draws no marks. Without a parent both of their colours stay 0.
void CGNgAlarms::Draw(CDC* dc) {
  if (!dc) return;
  if (timeAxis_) {
    SPreciseTime from, to;
    timeAxis_->GetVisibleRange(from, to);
    DrawRange(dc, from, to);
  }
  RECT r;
  GetRectInRoot(&r);
  COLORREF fore = 0, back = 0;
  if (const CGPrimitive* manager = ParentElement()) {
    fore = manager->GetForeColor();
    back = manager->GetBackColor();
  }
  DrawSeparators(dc, r, fore, back, true);
}

void CGNgAlarms::DrawRange(CDC* dc, const SPreciseTime& from, const SPreciseTime& to) {
  // Every bit of CG_STATE_ACTIVE has to be set, so a group that is merely visible draws no marks.
  if (!dc || !buffer_ || !timeAxis_ || (GetState() & CG_STATE_ACTIVE) != CG_STATE_ACTIVE) return;
  // The buffer already holds the range it was filled for; its mode says what its points are.
  switch (buffer_->GetMode()) {
    case kNgModeMinMax: DrawRuns(dc, false); break;
    case kNgModeValue: DrawRuns(dc, true); break;
    case kNgModeColumn: DrawPerColumn(dc); break;
    default: break;
  }
}

void CGNgAlarms::DrawRuns(CDC* dc, bool centred) {
  if (!buffer_ || !timeAxis_) return;
  const double e = buffer_->GetStep();
  if (!PositiveFinite(e)) return;
  RECT r;
  GetRectInRoot(&r);
  const SPreciseTime t0 = buffer_->GetFirstPointTime();
  const int64_t n = std::min<int64_t>(buffer_->GetPointCount(), kNgBufferPoints);
  // A value sample covers half a step on each side of its time, while a min/max point covers the
  // whole step that ends at its time. With a step of 2 s and the first point at 0 s, a run over
  // points 3 to 5 covers 5 s to 11 s centred and 4 s to 10 s otherwise.
  const double before = centred ? e / 2 : e, after = centred ? e / 2 : 0.0;
  auto x = [&](int64_t i, double offset) {
    return timeAxis_->PreciseTimeToRootX(PreciseTimeAddSeconds(t0, static_cast<double>(i) * e + offset));
  };
  // Holds for each level the index of the first point of the run in progress, or -1 when there is
  // none.
  int64_t open[kLevels] = {-1, -1, -1, -1};
  for (int64_t i = 0; i < n; ++i) {
    const uint16_t s = buffer_->GetStatus(i);
    const bool last = i == n - 1;
    for (int k = 0; k < kLevels; ++k) {
      const bool set = IsAlarmBitSet(k, s);
      if (set && open[k] < 0) open[k] = i;
      if (open[k] < 0) continue;
      if (set && !last) continue;
      // A run closes at the first point without the bit, or at the last point when the bit is
      // still set there. Set on points 2 to 4 and clear on 5, it ends at 4, one before i; if 4 is
      // the last point, it ends at i itself.
      const int64_t end = set ? i : i - 1;
      // The right edge of a rectangle is exclusive, so one is added to include the pixel of the
      // end time. This also keeps a run narrower than a pixel visible, as FillRow drops zero
      // widths. The saturating add keeps a far-off x from overflowing.
      FillRow(dc, r, k, x(open[k], -before), NgSaturatingAdd(x(end, after), 1), color_);
      open[k] = -1;
    }
  }
}

// Here a point's index is its pixel column counted from the left edge of the time axis, so no time
// is converted.
void CGNgAlarms::DrawPerColumn(CDC* dc) {
  if (!buffer_ || !timeAxis_) return;
  RECT r;
  GetRectInRoot(&r);
  CGRect64 axis;
  timeAxis_->GetRectInRoot(&axis);
  const int64_t n = std::min<int64_t>(buffer_->GetPointCount(), kNgBufferPoints);
  // Neighbouring columns with the same bit are filled as one rectangle: the same pixels.
  int64_t open[kLevels] = {-1, -1, -1, -1};
  for (int64_t i = 0; i <= n; ++i) {
    // The extra pass at i == n has no bit set, so a run that reaches the last column is closed by
    // the same branch as the others.
    const uint16_t s = i < n ? buffer_->GetStatus(i) : 0;
    for (int k = 0; k < kLevels; ++k) {
      const bool set = IsAlarmBitSet(k, s);
      if (set && open[k] < 0) open[k] = i;
      if (set || open[k] < 0) continue;
      // Columns 10 to 12 set means the run closes at 13 and fills from left + 10 up to but not
      // including left + 13.
      FillRow(dc, r, k, axis.left + open[k], axis.left + i, color_);
      open[k] = -1;
    }
  }
}

void CGNgAlarms::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  SPreciseTime from, to;
  GetPrintRange(from, to);
  PrintRange(dc, from, to);
  RECT p;
  GetPrintRectInRoot(&p);
  DrawSeparators(dc, p, CG_BLACK, CG_BLACK, false);
}

// Paper has its own number of columns, so the form is chosen anew from the print width instead of
// taken from the buffer's mode, which belongs to the screen.
void CGNgAlarms::PrintRange(CDC* dc, const SPreciseTime& from, const SPreciseTime& to) {
  if (!dc || !timeAxis_ || !buffer_) return;
  // At least two columns, so the division below never meets a zero width.
  const int w = std::max<int>(static_cast<int>(GetPrintWidth()), 2);
  SPreciseTime spanStart, spanEnd;
  timeAxis_->GetPrintSpan(spanStart, spanEnd);
  // Seconds per paper column: a span of 600 s over 3000 columns gives 0.2 s. The span sets this
  // scale, while from and to only say which part is printed.
  const double p = NgSecondsBetween(spanEnd, spanStart) / w;
  const double e = GetSampleInterval();
  const SNgFillChoice choice = NgChooseFillMode(p, e, GetDataKind());
  switch (choice.mode) {
    case kNgModeMinMax: PrintRuns(dc, from, to, e, false); break;
    case kNgModeValue: PrintRuns(dc, from, to, e, true); break;
    default:
      if (PositiveFinite(p)) PrintPerColumn(dc, from, to, p);
      break;
  }
}

void CGNgAlarms::PrintRuns(CDC* dc, const SPreciseTime& from, const SPreciseTime& to, double e, bool centred) {
  if (!buffer_ || !timeAxis_ || !PositiveFinite(e)) return;
  RECT r;
  GetPrintRectInRoot(&r);
  int64_t n = std::max<int64_t>(CountSamplesBetween(from, to), 0);
  SPreciseTime t0, tz;
  // Moves n as well as setting t0, so it has to come after the count and before the bound. The tz
  // result is not used.
  FindSampleSpan(!centred, from, to, e, t0, tz, n);
  // For a print width of 1000 columns the bound is 4 * 1002 + 2 = 4010, which keeps the loop short
  // however many samples the range holds.
  n = std::min(n, PrintSampleBound(timeAxis_->GetPrintWidth()));
  const COLORREF color = GetPrintColor();
  const double before = centred ? e / 2 : e, after = centred ? e / 2 : 0.0;
  auto x = [&](int64_t i, double offset) {
    return timeAxis_->PreciseTimeToPagePrintX(PreciseTimeAddSeconds(t0, static_cast<double>(i) * e + offset));
  };
  int64_t open[kLevels] = {-1, -1, -1, -1};
  for (int64_t i = 0; i <= n; ++i) {
    // Each time is computed from t0 instead of from the sample before, so rounding errors do not
    // add up along a long range.
    const SPreciseTime t = PreciseTimeAddSeconds(t0, static_cast<double>(i) * e);
    double a = 0.0, b = 0.0;
    // Preset to the word for no data of the kind being read, so the status is defined even if the
    // lookup writes nothing.
    uint16_t s = centred ? kNgNoValueWord : kNgNoMinMaxWord;
    if (centred) {
      buffer_->GetValueExact(t, a, s);
    } else {
      buffer_->GetMinMaxExact(t, a, b, s);
    }
    const bool last = i == n;
    for (int k = 0; k < kLevels; ++k) {
      const bool set = IsAlarmBitSet(k, s);
      if (set && open[k] < 0) open[k] = i;
      if (open[k] < 0) continue;
      if (set && !last) continue;
      const int64_t end = set ? i : i - 1;
      FillRow(dc, r, k, x(open[k], -before), NgSaturatingAdd(x(end, after), 1), color);
      open[k] = -1;
    }
  }
}

// Makes one range lookup per paper column, however many samples fall into it. Column 0 begins at
// from, and each column covers p seconds.
void CGNgAlarms::PrintPerColumn(CDC* dc, const SPreciseTime& from, const SPreciseTime& to, double p) {
  if (!buffer_ || !timeAxis_ || !PositiveFinite(p)) return;
  RECT r;
  GetPrintRectInRoot(&r);
  CGRect64 axis;
  timeAxis_->GetPrintRectInRoot(&axis);
  const int64_t m = std::max<int64_t>(timeAxis_->GetPrintWidth(), 0);
  const COLORREF color = GetPrintColor();
  int64_t open[kLevels] = {-1, -1, -1, -1};
  // Columns 0 to m are read, and the pass at m + 1 keeps status 0 to close runs still open. With m
  // = 1000 that means 1001 lookups and one closing pass.
  for (int64_t i = 0; i <= m + 1; ++i) {
    uint16_t s = 0;
    if (i <= m) {
      const SPreciseTime t = PreciseTimeAddSeconds(from, static_cast<double>(i) * p);
      double a = 0.0, b = 0.0;
      s = kNgNoMinMaxWord;
      buffer_->GetRangeMinMax(t, PreciseTimeAddSeconds(t, p), a, b, s);
    }
    for (int k = 0; k < kLevels; ++k) {
      const bool set = IsAlarmBitSet(k, s);
      if (set && open[k] < 0) open[k] = i;
      if (set || open[k] < 0) continue;
      FillRow(dc, r, k, axis.left + open[k], axis.left + i, color);
      open[k] = -1;
    }
  }
}

// ---- CGNgAlarmGroupManager

CGNgAlarmGroupManager::CGNgAlarmGroupManager(CGCore* parent, int id, uint32_t state)
    : CGAlarmGroupManager(parent, id, state), calculator_(NgClipCalculatorOf(parent)) {}

// Both heights divide evenly by the four levels, giving rows of 4 or 8 pixels with nothing left
// over at the bottom.
int CGNgAlarmGroupManager::StripHeight() { return CGFontSizeType::IsNormal() ? 16 : 32; }

// Answers null for an index out of range and also for a child of another class, so callers test
// the result in either case.
CGNgAlarms* CGNgAlarmGroupManager::GetGroup(int i) const {
  return i >= 0 && i < GetChildCount() ? CGCast<CGNgAlarms>(GetChild(i)) : nullptr;
}

// The groups start with state 0 and no width; Layout gives them their size and ApplyDisplayState
// turns them on. When memory runs out the groups made so far stay, so there may be fewer than n.
void CGNgAlarmGroupManager::CreateGroups(int n) {
  for (int i = 0; i < n; ++i) {
    auto* group = CGNew<CGNgAlarms>(this, 0, 0u, 0, 0, 0, 16);
    if (!CGCheckAlloc(group, u" (alarm marks)")) return;
    group->SetClipCalculator(calculator_);
  }
}

void CGNgAlarmGroupManager::CreateGroupsWithFactory(IGraphFactory* factory, int n) {
  if (!factory) return CreateGroups(n);
  for (int i = 0; i < n; ++i) {
    CGPrimitive* made = factory->CreateAlarms(this, 0, 0, 0, 0, 0, 16);
    if (!CGCheckAlloc(made, u" (alarm marks)")) return;
    // A factory may answer another class. Such a part stays a child and keeps its index, but gets
    // no calculator here, and GetGroup answers null for it.
    if (auto* group = CGCast<CGNgAlarms>(made)) group->SetClipCalculator(calculator_);
  }
}

void CGNgAlarmGroupManager::SetTimeAxis(int n, INgTAxis* axis) {
  for (int i = 0; i < n && i < GetChildCount(); ++i) {
    if (CGNgAlarms* group = GetGroup(i)) group->SetTimeAxis(axis);
  }
}

void CGNgAlarmGroupManager::PaintGroups(CDC* dc, CGNgAlarms* const* groups, int count) {
  if (!dc || !groups || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  // Painted from the last to the first, so groups[0] ends up on top of the others.
  for (int i = count - 1; i >= 0; --i) {
    CGNgAlarms* group = groups[i];
    if (!group || !CGHasState(group, CG_STATE_VISIBLE)) continue;
    // Set again before each group, so a clip left behind by the group painted before has no
    // effect.
    CGSetClipRect(dc, visible);
    group->Paint(dc);
  }
}

void CGNgAlarmGroupManager::DrawRange(CDC* dc, const SPreciseTime& from, const SPreciseTime& to) {
  CGNgAlarms* selected = nullptr;
  int index = GetChildCount();
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    // Counted down before any child is skipped, so the index stays the child's position, which is
    // what the front group is compared with.
    --index;
    CGNgAlarms* group = CGCast<CGNgAlarms>(c);
    if (!group || !CGHasState(group, CG_STATE_VISIBLE)) continue;
    if (index == GetFrontGroup()) {
      selected = group;
      continue;
    }
    group->DrawRange(dc, from, to);
  }
  // The front group is held back and drawn over the rest. With four visible groups and front group
  // 2, the order is 3, 1, 0, 2. If the front group is hidden or its index matches no child,
  // nothing is drawn here.
  if (selected) selected->DrawRange(dc, from, to);
}

void CGNgAlarmGroupManager::GetVisibleRect(RECT* out) const {
  *out = RECT{};
  // The time axis of the first group stands for all of them. Without that group or a calculator
  // the rectangle stays empty, and PaintGroups then paints nothing.
  const CGNgAlarms* first = GetGroup(0);
  if (!calculator_ || !first) return;
  calculator_->CalcDataClipRect(*out, first->GetTimeAxis());
}

void CGNgAlarmGroupManager::Layout() {
  const int d = StripHeight();
  const CGPrimitive* plot = ParentElement();
  const int64_t width = plot ? plot->GetWidth() : 0, height = plot ? plot->GetHeight() : 0;
  // Sits on the bottom edge of the plot: in a plot 400 high, a strip of 16 starts at 384. All
  // groups get the same rectangle inside it.
  SetPosSize(0, height - d, width, d);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* group = CGCast<CGPrimitive>(c)) group->SetPosSize(0, 0, width, d);
  }
}

void CGNgAlarmGroupManager::ScalePrintLayout(int scale) {
  const CGPrimitive* plot = ParentElement();
  const int64_t width = plot ? plot->GetPrintWidth() : 0, height = plot ? plot->GetPrintHeight() : 0;
  // Scales the strip's current screen height, so Layout has to run before this. A height of 16 at
  // scale 6 prints 96 high.
  const int64_t h = static_cast<int64_t>(scale) * GetHeight();
  SetPrintPosSize(0, height - h, width, h);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* group = CGCast<CGPrimitive>(c)) group->SetPrintPosSize(0, 0, width, h);
  }
}

}  // namespace ost
