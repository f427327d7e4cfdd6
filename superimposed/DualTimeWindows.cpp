/*
 * Places the time windows of two sources that share one plot. Each source has a data range, a
 * scroll range around it and a visible window of w.span seconds; a point of the plot lies equally
 * far from both window starts, so those starts define how the two clocks are aligned. The Place,
 * Restore, Refit and ApplyTimeAxisMode functions rebuild windows or scroll ranges for the current
 * mode, most of them through FitWindow. SnapAlignOffset then moves the alignment to a multiple of
 * the common sampling step, so it has to run after the ranges and windows are set. The remaining
 * functions read the alignment to combine ranges, save an offset or convert times.
 */
#include "superimposed/DualTimeWindows.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ost {

bool IsNoneTime(const SPreciseTime& t) { return t.seconds < 0; }

// Returns a minus b. The whole seconds are subtracted as integers first, so large absolute times
// do not cost the fraction its precision.
double DualSecondsBetween(const SPreciseTime& a, const SPreciseTime& b) {
  return static_cast<double>(a.seconds - b.seconds) + (a.fraction - b.fraction);
}

SPreciseTime DualAddSeconds(const SPreciseTime& t, double x) {
  return x < 0 ? PreciseTimeSubSeconds(t, -x) : PreciseTimeAddSeconds(t, x);
}

SPreciseTime DualMinTime(const SPreciseTime& a, const SPreciseTime& b) { return PreciseTimeLess(b, a) ? b : a; }
SPreciseTime DualMaxTime(const SPreciseTime& a, const SPreciseTime& b) { return PreciseTimeGreater(b, a) ? b : a; }

SPreciseTime DualCentre(const SPreciseTime& a, const SPreciseTime& b) {
  return DualAddSeconds(a, DualSecondsBetween(b, a) / 2);
}

// Gives t back unchanged when there is no data or no sample number for it.
SPreciseTime SnapToData(const IDualTimeData* data, const SPreciseTime& t) {
  if (!data) return t;
  const int64_t n = data->DataNoAt(t);
  return n < 0 ? t : data->TimeOfDataNo(n);
}

// Moves a window into [lo, hi]; the result is exactly `span` long whatever `end` was. With limits
// 0 to 100 and span 30, a window from 90 to 120 becomes 70 to 100. With span 150 it cannot fit, so
// it starts at lo and reaches past hi.
SDualSpan FitWindow(SPreciseTime start, SPreciseTime end, const SPreciseTime& lo, const SPreciseTime& hi,
                    double span) {
  if (PreciseTimeLess(start, lo)) {
    start = lo;
    end = DualAddSeconds(start, span);
  }
  if (PreciseTimeGreater(end, hi)) {
    end = hi;
    start = DualAddSeconds(end, -span);
    if (PreciseTimeLess(start, lo)) start = lo;
  }
  // Catches a span longer than the limits, and also an `end` that was not start + span and so
  // passed the test above. Both cases start at lo.
  if (PreciseTimeGreater(DualAddSeconds(start, span), hi)) start = lo;
  return {start, DualAddSeconds(start, span)};
}

namespace {

// The window [start, start + S].
SDualSpan WindowAt(const SPreciseTime& start, double span) { return {start, DualAddSeconds(start, span)}; }

bool InRange(const SPreciseTime& t, const SDualSpan& r) {
  return PreciseTimeGreaterOrEqual(t, r.start) && PreciseTimeLessOrEqual(t, r.end);
}

// The centre of the group times (the data range when either is none), snapped to the data.
SPreciseTime GroupCentre(const SDualWindowSource& s) {
  SDualSpan g = s.group;
  if (IsNoneTime(g.start) || IsNoneTime(g.end)) g = s.range;
  return SnapToData(s.data, DualCentre(g.start, g.end));
}

double RoundToStep(double x, double step) { return std::floor(x / step + 0.5) * step; }

// Differences this small count as equal, so that rounding noise does not move a window that is
// already aligned.
bool SameTo4(double a, double b) { return CompareFraction(a, b, 4) == 0; }

}  // namespace

double DualScrollOffset(const SDualWindowSource& s) { return DualSecondsBetween(s.window.start, s.scroll.start); }

double DualOffsetDifference(const SDualWindows& w) {
  if (!w.src[0].HasDoc() || !w.src[1].HasDoc()) return 0;
  return DualScrollOffset(w.src[0]) - DualScrollOffset(w.src[1]);
}

bool DualRangesOverlap(const SDualWindows& w) {
  if (!w.src[0].HasDoc() || !w.src[1].HasDoc()) return false;
  // Two ranges overlap exactly when one of them contains the start of the other. The limits are
  // inclusive, so ranges that only touch count as overlapping.
  return InRange(w.src[0].range.start, w.src[1].range) || InRange(w.src[1].range.start, w.src[0].range);
}

// The start found inside the other range is the later of the two: ranges 0 to 100 and 60 to 160
// give 60. Without an overlap the result is a none time, which callers have to test for.
SPreciseTime DualCommonStart(const SDualWindows& w) {
  if (w.src[0].HasDoc() && w.src[1].HasDoc()) {
    if (InRange(w.src[0].range.start, w.src[1].range)) return w.src[0].range.start;
    if (InRange(w.src[1].range.start, w.src[0].range)) return w.src[1].range.start;
  }
  return {-1, 0};
}

// The result is in source 0's time when both sources are there. If window 0 starts at 100 and
// window 1 at 1020, source 1 is shifted by -920; its range 1000 to 1150 becomes 80 to 230, and
// joined with 100 to 200 that gives 80 to 230.
SDualSpan DualCombinedRange(const SDualWindows& w) {
  const SDualWindowSource& s0 = w.src[0];
  const SDualWindowSource& s1 = w.src[1];
  if (s0.HasDoc() && s1.HasDoc()) {
    const double u = DualSecondsBetween(s1.window.start, s0.window.start);
    return {DualMinTime(s0.range.start, DualAddSeconds(s1.range.start, -u)),
            DualMaxTime(s0.range.end, DualAddSeconds(s1.range.end, -u))};
  }
  if (s0.HasDoc()) return s0.range;
  if (s1.HasDoc()) return s1.range;
  return {};
}

double DualCombinedSpan(const SDualWindows& w) {
  const SDualSpan r = DualCombinedRange(w);
  if (IsNoneTime(r.start) && IsNoneTime(r.end)) return 0;
  return DualSecondsBetween(r.end, r.start);
}

double DualSmallestInterval(const SDualWindows& w) {
  double k = 0;
  for (const SDualWindowSource& s : w.src) {
    if (!s.HasDoc()) continue;
    // Here k == 0 means that no interval has been taken yet.
    if (k == 0 || s.divisionInterval < k) k = s.divisionInterval;
  }
  return k;
}

double DualCommonStep(const SDualWindows& w) {
  if (!w.src[0].HasDoc() || !w.src[1].HasDoc()) return 0;
  // The intervals come from whole milliseconds; the small addend undoes the binary rounding of
  // the division (0.29 x 1000 is 289.99999999999997).
  const auto ms = [](double seconds) -> int64_t {
    const double v = seconds * 1000 + 1e-6;
    // The bounds keep the cast within int64_t and turn intervals under 1 ms into 0, which the
    // caller reads as "no common step".
    return std::isfinite(v) && v >= 1 && v < 9.0e15 ? static_cast<int64_t>(v) : 0;
  };
  const int64_t a = ms(w.src[0].interval);
  const int64_t b = ms(w.src[1].interval);
  if (a == 0 || b == 0) return 0;
  // Intervals of 0.2 s and 0.3 s give gcd(200, 300) = 100 ms, so 0.1 s.
  return static_cast<double>(std::gcd(a, b)) / 1000.0;
}

void PlaceIndividual(SDualWindows& w) {
  const double S = w.span;
  const bool overlap = DualRangesOverlap(w);
  const SPreciseTime c = DualCommonStart(w);
  for (SDualWindowSource& s : w.src) {
    if (!s.HasDoc()) continue;
    // One span of room on each side lets the window scroll until the data has just left it.
    const SPreciseTime lo = DualAddSeconds(s.range.start, -S);
    const SPreciseTime hi = DualAddSeconds(s.range.end, S);
    s.scroll = {lo, hi};
    if (overlap) {
      s.window = WindowAt(c, S);
    } else {
      // Without an overlap each source is centred on its own group times, so the two windows show
      // different clock times.
      s.window = FitWindow(DualAddSeconds(GroupCentre(s), -S / 2), lo, hi, S);
    }
  }
}

// Needs both sources, since the limits come from both ranges. The two get the same scroll range
// and window, so one clock serves both. With ranges 0 to 100 and 60 to 160 and a span of 120,
// starting at 60 would end at 180, past 160, so both start at 0.
void PlaceSynchronousOverlap(SDualWindows& w) {
  const double S = w.span;
  const SPreciseTime lo = DualMinTime(w.src[0].range.start, w.src[1].range.start);
  const SPreciseTime hi = DualMaxTime(w.src[0].range.end, w.src[1].range.end);
  SPreciseTime start = DualCommonStart(w);
  if (IsNoneTime(start) || PreciseTimeGreater(DualAddSeconds(start, S), hi)) start = lo;
  for (SDualWindowSource& s : w.src) {
    if (!s.HasDoc()) continue;
    s.scroll = {lo, hi};
    s.window = WindowAt(start, S);
  }
}

// Lines the sources up at their group centres. L and R are the longest stretches before and after
// a centre, so both scroll ranges get the length L + R with the centre at the same place. For 0 to
// 100 centred at 40 and 1000 to 1050 centred at 1025, L is 40 and R is 60, giving scroll ranges 0
// to 100 and 985 to 1085.
void PlaceSynchronousApart(SDualWindows& w) {
  const double S = w.span;
  SPreciseTime m[2];
  double left[2] = {0, 0};
  double right[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const SDualWindowSource& s = w.src[i];
    if (!s.HasDoc()) continue;
    m[i] = GroupCentre(s);
    left[i] = DualSecondsBetween(m[i], s.range.start);
    right[i] = DualSecondsBetween(s.range.end, m[i]);
  }
  const double L = std::max(left[0], left[1]);
  const double R = std::max(right[0], right[1]);
  for (int i = 0; i < 2; ++i) {
    SDualWindowSource& s = w.src[i];
    if (!s.HasDoc()) continue;
    const SPreciseTime lo = DualAddSeconds(m[i], -L);
    const SPreciseTime hi = DualAddSeconds(m[i], R);
    // A window too wide to be centred without passing lo starts at lo. The choice depends only on
    // S and L, so both sources take the same branch and stay aligned.
    const SPreciseTime start = S / 2 <= L ? DualAddSeconds(m[i], -S / 2) : lo;
    s.scroll = {lo, hi};
    s.window = FitWindow(start, lo, hi, S);
  }
}

void PlaceDefault(SDualWindows& w) {
  if (w.mode == kTimeAxisIndividual) {
    PlaceIndividual(w);
  } else if (DualRangesOverlap(w)) {
    PlaceSynchronousOverlap(w);
  } else {
    PlaceSynchronousApart(w);
  }
  SnapAlignOffset(w);
}

// p0 and p1 are the wanted window starts, each in its own source's time. They are still fitted and
// snapped, so the final start can differ from them.
void RestoreIndividual(SDualWindows& w, const SPreciseTime& p0, const SPreciseTime& p1) {
  const double S = w.span;
  const SPreciseTime p[2] = {p0, p1};
  for (int i = 0; i < 2; ++i) {
    SDualWindowSource& s = w.src[i];
    if (!s.HasDoc()) continue;
    const SPreciseTime lo = DualAddSeconds(s.range.start, -S);
    const SPreciseTime hi = DualAddSeconds(s.range.end, S);
    s.scroll = {lo, hi};
    s.window = FitWindow(p[i], lo, hi, S);
  }
  SnapAlignOffset(w);
}

// x is the signed offset in the form DualAlignOffsetToSave gives in synchronous mode: positive
// puts empty time before source 1, negative before source 0. With x = 5 and lengths 100 and 80,
// source 1 needs 85, so M is 100 and its scroll range runs from 5 s before its data to 95 s after
// its start.
void RestoreSynchronous(SDualWindows& w, const SPreciseTime& p0, const SPreciseTime& p1, double x) {
  const double S = w.span;
  SDualWindowSource& s0 = w.src[0];
  SDualWindowSource& s1 = w.src[1];
  double len0 = s0.HasDoc() ? DualSecondsBetween(s0.range.end, s0.range.start) : 0;
  double len1 = s1.HasDoc() ? DualSecondsBetween(s1.range.end, s1.range.start) : 0;
  if (x < 0) len0 += -x;
  if (x > 0) len1 += x;
  const double M = std::max(len0, len1);
  if (s0.HasDoc()) {
    const SPreciseTime lo = x < 0 ? DualAddSeconds(s0.range.start, x) : s0.range.start;
    const SPreciseTime hi = DualAddSeconds(lo, M);
    s0.scroll = {lo, hi};
    s0.window = FitWindow(p0, lo, hi, S);
  }
  if (s1.HasDoc()) {
    const SPreciseTime lo = x > 0 ? DualAddSeconds(s1.range.start, -x) : s1.range.start;
    const SPreciseTime hi = DualAddSeconds(lo, M);
    s1.scroll = {lo, hi};
    s1.window = FitWindow(p1, lo, hi, S);
  }
  SnapAlignOffset(w);
}

void ClearSourceWindow(SDualWindows& w, int a) {
  if (a < 0 || a > 1) return;
  SDualWindowSource& sa = w.src[a];
  SDualWindowSource& sb = w.src[1 - a];
  sa.range = {};
  sa.scroll = {};
  sa.window = {};
  if (!sb.HasDoc()) return;
  // With nothing left to align with, the other source scrolls over just its own data, in either
  // mode.
  sb.scroll = sb.range;
  sb.window = FitWindow(sb.window.start, sb.window.end, sb.range.start, sb.range.end, w.span);
}

// Places source a after a change while disturbing the other source, b, as little as the limits
// allow. With w.rebuild set, a's present window is the input and is not centred anew.
// PlaceChangedSource calls this only when a has a document.
void PlaceSourceAgainstOther(SDualWindows& w, int a) {
  if (a < 0 || a > 1) return;
  const double S = w.span;
  SDualWindowSource& sa = w.src[a];
  SDualWindowSource& sb = w.src[1 - a];
  const bool overlap = DualRangesOverlap(w);
  if (w.mode == kTimeAxisSynchronous && (!overlap || w.rebuild)) {
    const SDualSpan wb = sb.window;
    SDualSpan na = sa.window;
    if (!w.rebuild) {
      const double h = sb.HasDoc() ? DualSecondsBetween(wb.end, wb.start) / 2 : S / 2;
      const SPreciseTime start = DualAddSeconds(GroupCentre(sa), -h);
      na = WindowAt(start, S);
    }
    const double v = DualSecondsBetween(na.start, sa.range.start);
    const double u = sb.HasDoc() ? DualSecondsBetween(wb.start, sb.range.start) : v;
    // M is the longer stretch of data before a window start, and E adds the longer stretch after
    // one. Both scroll ranges begin M before their window and are E long, so equal scroll
    // positions mean aligned times. With b at 0 to 100 and window start 20, and a at 1000 to 1060
    // and window start 1015, M is 20 and E is 100; a scrolls from 995 to 1095.
    const double M = std::max(u, v);
    const double tailA = DualSecondsBetween(sa.range.end, na.start);
    const double E = (sb.HasDoc() ? std::max(DualSecondsBetween(sb.range.end, wb.start), tailA) : tailA) + M;
    if (sb.HasDoc()) {
      const SPreciseTime lo = DualAddSeconds(wb.start, -M);
      sb.scroll = {lo, DualAddSeconds(lo, E)};
      sb.window = FitWindow(wb.start, wb.end, sb.scroll.start, sb.scroll.end, S);
    }
    const SPreciseTime lo = DualAddSeconds(na.start, -M);
    sa.scroll = {lo, DualAddSeconds(lo, E)};
    sa.window = FitWindow(na.start, na.end, sa.scroll.start, sa.scroll.end, S);
    return;
  }
  if (w.mode == kTimeAxisSynchronous) {
    const SPreciseTime lo = DualMinTime(w.src[0].range.start, w.src[1].range.start);
    const SPreciseTime hi = DualMaxTime(w.src[0].range.end, w.src[1].range.end);
    sa.scroll = {lo, hi};
    sb.scroll = {lo, hi};
    // An overlap means that both sources are present. b's window has to be fitted first, because a
    // copies it.
    sb.window = FitWindow(sb.window.start, sb.window.end, lo, hi, S);
    sa.window = sb.window;
    return;
  }
  // Individual mode: a's scroll range reaches one whole window (in samples) beyond its data.
  const double k = sa.divisionInterval > 0 ? sa.divisionInterval : 0.001;
  // The margin is a whole number of samples and longer than S: a span of 10 s at 0.3 s gives (33 +
  // 1) x 0.3 = 10.2 s.
  const double l = (std::floor(S / k) + 1) * k;
  const SPreciseTime lo = DualAddSeconds(sa.range.start, -l);
  const SPreciseTime hi = DualAddSeconds(sa.range.end, l);
  sa.scroll = {lo, hi};
  if (w.rebuild) return;
  SDualSpan na;
  if (overlap) {
    na = sb.window;
  } else {
    const SPreciseTime c = GroupCentre(sa);
    na = {DualAddSeconds(c, -S / 2), DualAddSeconds(c, S / 2)};
  }
  sa.window = FitWindow(na.start, na.end, lo, hi, S);
}

void PlaceChangedSource(SDualWindows& w, int a) {
  if (a < 0 || a > 1) return;
  if (w.src[a].HasDoc()) {
    PlaceSourceAgainstOther(w, a);
  } else {
    ClearSourceWindow(w, a);
  }
  // Does nothing after a source was cleared, since snapping needs both.
  SnapAlignOffset(w);
}

void RefitIndividual(SDualWindows& w, bool keepCentre) {
  const double S = w.span;
  for (SDualWindowSource& s : w.src) {
    if (!s.HasDoc()) continue;
    const SPreciseTime lo = DualAddSeconds(s.range.start, -S);
    const SPreciseTime hi = DualAddSeconds(s.range.end, S);
    s.scroll = {lo, hi};
    SPreciseTime start;
    if (keepCentre) {
      // w.span already holds the new span while the window still has its old length; half the
      // difference keeps the centre. A window from 10 to 50 refitted to 20 s starts at 20 and ends
      // at 40.
      start = DualAddSeconds(s.window.start, (DualSecondsBetween(s.window.end, s.window.start) - S) / 2);
    } else {
      start = DualMaxTime(s.window.start, lo);
    }
    s.window = FitWindow(start, lo, hi, S);
  }
}

// Changes the windows only and leaves the scroll ranges as they are. The cursor times are compared
// with the first present source's window, so they have to be in that source's time.
void RefitSynchronous(SDualWindows& w, bool withCursors, bool follow, bool cursorA, const SPreciseTime& a,
                      const SPreciseTime& b) {
  const double S = w.span;
  const bool cursorsSet = !IsNoneTime(a) && !IsNoneTime(b);
  double move0 = 0;
  for (int i = 0; i < 2; ++i) {
    SDualWindowSource& s = w.src[i];
    if (!s.HasDoc()) continue;
    SPreciseTime start = s.window.start;
    if (withCursors && cursorsSet) {
      if (i == 1 && w.src[0].HasDoc()) {
        // Source 1 moves by the same amount as source 0, so the alignment survives although the
        // cursors are in source 0's time.
        start = DualAddSeconds(start, move0);
      } else {
        const double e = std::fabs(DualSecondsBetween(a, b));
        // When the cursors are further apart than the span, only one can be centred, and `follow`
        // picks it through cursorA. Otherwise the middle between them is centred: cursors at 40
        // and 60 with a span of 40 give a start of 30.
        if (follow && S < e) {
          start = DualAddSeconds(cursorA ? a : b, -S / 2);
        } else {
          start = DualAddSeconds(DualMinTime(a, b), -(S - e) / 2);
        }
        if (i == 0) move0 = DualSecondsBetween(start, s.window.start);
      }
    }
    s.window = FitWindow(start, s.scroll.start, s.scroll.end, S);
  }
}

void ApplyTimeAxisMode(SDualWindows& w) {
  if (w.mode == kTimeAxisIndividual) {
    RefitIndividual(w, false);
    SnapAlignOffset(w);
    return;
  }
  // Both values depend on the windows and scroll ranges that the loop overwrites, so they have to
  // be taken before it.
  const double C = DualCombinedSpan(w);
  const double d = DualOffsetDifference(w);
  const double S = w.span;
  for (int i = 0; i < 2; ++i) {
    SDualWindowSource& s = w.src[i];
    if (!s.HasDoc()) continue;
    // The source whose window starts less far into its data gets |d| of empty time before the
    // data. With windows 5 s and 8 s into their data, d is -3 and source 0 scrolls from 3 s before
    // its data, so both windows lie 8 s into their scroll ranges.
    const bool behind = (i == 0 && d < 0) || (i == 1 && d > 0);
    const SPreciseTime r = behind ? DualAddSeconds(s.range.start, -std::fabs(d)) : s.range.start;
    s.scroll = {r, DualAddSeconds(r, C)};
    const SPreciseTime start = DualMaxTime(s.window.start, r);
    s.window = FitWindow(start, s.window.end, s.scroll.start, s.scroll.end, S);
  }
  SnapAlignOffset(w);
}

// Rounds the alignment to a multiple of the common step G, so that samples of both sources can
// fall on the same instants. It changes nothing when a source is absent or there is no common
// step.
void SnapAlignOffset(SDualWindows& w) {
  if (!w.src[0].HasDoc() || !w.src[1].HasDoc()) return;
  const double G = DualCommonStep(w);
  if (G <= 0) return;
  const double S = w.span;
  if (w.mode == kTimeAxisIndividual) {
    const double d = DualOffsetDifference(w);
    // The source with the larger offset is moved. With G = 0.1 and d = 0.34, source 0's window
    // starts 0.04 s earlier and the difference becomes 0.3.
    const int k = d < 0 ? 1 : 0;
    const double ad = std::fabs(d);
    const double n = RoundToStep(ad, G);
    if (SameTo4(n, ad)) return;
    SDualWindowSource& s = w.src[k];
    SPreciseTime ws = DualAddSeconds(s.window.start, -(ad - n));
    if (PreciseTimeLess(ws, s.scroll.start)) {
      ws = DualAddSeconds(s.scroll.start, G);
    } else if (PreciseTimeGreater(ws, s.scroll.end)) {
      ws = DualAddSeconds(s.scroll.end, -G);
    }
    s.window = WindowAt(ws, S);
    return;
  }
  // Picks the source with empty time before its data; that lead is what gets rounded.
  const int si = PreciseTimeNotEqual(w.src[0].scroll.start, w.src[0].range.start) ? 0 : 1;
  SDualWindowSource& s = w.src[si];
  SDualWindowSource& t = w.src[1 - si];
  const double q = DualSecondsBetween(s.range.start, s.scroll.start);
  const double n = RoundToStep(q, G);
  if (SameTo4(n, q)) return;
  const double lenS = DualSecondsBetween(s.range.end, s.range.start);
  const double lenT = DualSecondsBetween(t.range.end, t.range.start);
  // L + n is the longer of lenT and lenS + n, so both scroll ranges end up equally long and cover
  // all the data. With n = 0.3, lenS = 50 and lenT = 60, both are 60 s long.
  const double L = lenS <= lenT - n ? lenT - n : lenS;
  s.scroll.start = DualAddSeconds(s.range.start, -n);
  s.scroll.end = DualAddSeconds(s.scroll.start, L + n);
  t.scroll.end = DualAddSeconds(t.scroll.start, L + n);
  // The window takes the other source's distance from its scroll start, which keeps the two
  // scrolling together after the lead has changed.
  s.window = WindowAt(DualAddSeconds(s.scroll.start, DualSecondsBetween(t.window.start, t.scroll.start)), S);
}

void ShowAllWindows(SDualWindows& w, double span) {
  // The alignment has to be read before the scroll ranges are rebuilt below.
  const double d = DualOffsetDifference(w);
  w.span = span;
  for (int i = 0; i < 2; ++i) {
    SDualWindowSource& s = w.src[i];
    if (!s.HasDoc()) continue;
    if (w.mode == kTimeAxisSynchronous) {
      s.window = WindowAt(s.window.start, span);
      continue;
    }
    s.scroll = {DualAddSeconds(s.range.start, -span), DualAddSeconds(s.range.end, span)};
    SPreciseTime p = s.range.start;
    const bool behind = (i == 0 && d < 0) || (i == 1 && d > 0);
    // Keeps the alignment by starting this source |d| before its data, but at most one span before
    // it, where its scroll range begins.
    if (behind) p = DualMaxTime(DualAddSeconds(s.range.start, -std::fabs(d)), DualAddSeconds(s.range.start, -span));
    s.window = WindowAt(p, span);
  }
  if (w.mode == kTimeAxisIndividual) SnapAlignOffset(w);
}

// Sets the windows directly, without fitting them to the scroll ranges or snapping the offset.
void AlignWithTime(SDualWindows& w) {
  const SPreciseTime c = DualCommonStart(w);
  if (IsNoneTime(c)) return;  // no common time: nothing to align with
  for (SDualWindowSource& s : w.src) {
    if (s.HasDoc()) s.window = WindowAt(c, w.span);
  }
}

void AlignWithFirstData(SDualWindows& w) {
  for (SDualWindowSource& s : w.src) {
    if (s.HasDoc()) s.window = WindowAt(s.range.start, w.span);
  }
}

// Both forms have the same sign: positive means source 0's window starts further into its data
// than source 1's. In synchronous mode the windows lie equally far into their scroll ranges, so
// the difference is in the empty time before the data.
double DualAlignOffsetToSave(const SDualWindows& w) {
  const SDualWindowSource& s0 = w.src[0];
  const SDualWindowSource& s1 = w.src[1];
  if (!s0.HasDoc() || !s1.HasDoc()) return 0;
  if (w.mode == kTimeAxisSynchronous) {
    return DualSecondsBetween(s1.range.start, s1.scroll.start) - DualSecondsBetween(s0.range.start, s0.scroll.start);
  }
  return DualScrollOffset(s0) - DualScrollOffset(s1);
}

// Converts t from source a's time to source b's. A time 5 s after a's window start becomes 5 s
// after b's, so the result holds only for the present windows. An index outside 0 and 1 gives a
// none time.
SPreciseTime DualConvertTime(const SDualWindows& w, int a, int b, const SPreciseTime& t) {
  if (a < 0 || a > 1 || b < 0 || b > 1) return {-1, 0};
  const SDualWindowSource& sa = w.src[a];
  const SDualWindowSource& sb = w.src[b];
  // lo_b + (t - lo_a) - (off_a - off_b) is t moved by the difference of the window starts; the
  // whole seconds and the fractions are kept apart so that nothing is lost to a double.
  const int64_t wholeMove = sb.window.start.seconds - sa.window.start.seconds;
  const double fractionMove = sb.window.start.fraction - sa.window.start.fraction;
  SPreciseTime r{t.seconds + wholeMove, t.fraction};
  r = DualAddSeconds(r, fractionMove);
  PreciseTimeRoundFraction(r, 4);
  return r;
}

// Accepts the sample only when it lies within half a pixel of t on either side: at 0.1 s per
// pixel, within 0.05 s. Without a positive pixel width the times have to match exactly.
int64_t DualFindDataNoNear(const IDualTimeData* data, const SPreciseTime& t, double secondsPerPixel) {
  if (!data || IsNoneTime(t)) return -1;
  const int64_t k = data->DataNoAt(t);
  if (k < 0) return -1;
  const SPreciseTime u = data->TimeOfDataNo(k);
  const double half = secondsPerPixel > 0 ? secondsPerPixel / 2 : 0;
  if (PreciseTimeGreaterOrEqual(u, DualAddSeconds(t, -half)) && PreciseTimeLessOrEqual(u, DualAddSeconds(t, half))) {
    return k;
  }
  return -1;
}

}  // namespace ost
