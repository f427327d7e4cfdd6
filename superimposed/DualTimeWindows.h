// The time windows of the superimposed display's two sources, as plain values: for each source
// its data range, the times its own graph last showed (group times), its scroll range and its
// window. The display root reads these from the document and the graph, runs one of the
// placements below and hands the results back to the graph; the arithmetic lives here so that it
// can be checked without a screen.
//
// Both windows always have the same length S (the span of the time axis). In synchronous mode
// (1) both windows move together over scroll ranges of the same length; in individual mode (0)
// each moves alone. A time with seconds -1 is "none"; none passes through the arithmetic as it
// is, and the graph hides an empty source.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"

namespace ost {

inline constexpr int kTimeAxisIndividual = 0;
inline constexpr int kTimeAxisSynchronous = 1;

struct SDualSpan {
  SPreciseTime start{-1, 0};
  SPreciseTime end{-1, 0};
};

// What the windows need of a source's data besides its range: the data number nearest to a time
// and the time of a data number (the data document answers both).
class IDualTimeData {
 public:
  virtual ~IDualTimeData() = default;
  // -1 when there is no data.
  virtual int64_t DataNoAt(const SPreciseTime& t) const = 0;
  virtual SPreciseTime TimeOfDataNo(int64_t n) const = 0;
};

struct SDualWindowSource {
  // The source's data, null for an empty source.
  const IDualTimeData* data = nullptr;
  SDualSpan range;    // first and last data time
  SDualSpan group;    // the group's stored window
  // The sampling interval in seconds as the file gives it, and the one to divide by (at least
  // 1 ms; 0 without data).
  double interval = 0;
  double divisionInterval = 0;
  SDualSpan window;
  SDualSpan scroll;
  bool HasDoc() const { return data != nullptr; }
};

struct SDualWindows {
  SDualWindowSource src[2];
  int mode = kTimeAxisSynchronous;
  double span = 0;       // S, seconds
  bool rebuild = false;  // the candidate list was rebuilt: keep the windows
};

// ---- Time helpers (seconds as double; none stays none only where the caller keeps it out)
bool IsNoneTime(const SPreciseTime& t);
// a - b in seconds, signed.
double DualSecondsBetween(const SPreciseTime& a, const SPreciseTime& b);
// t + x seconds (x may be negative; never below time 0).
SPreciseTime DualAddSeconds(const SPreciseTime& t, double x);
SPreciseTime DualMinTime(const SPreciseTime& a, const SPreciseTime& b);
SPreciseTime DualMaxTime(const SPreciseTime& a, const SPreciseTime& b);
// a + (b - a) / 2.
SPreciseTime DualCentre(const SPreciseTime& a, const SPreciseTime& b);
// The time of the data number nearest to t; t itself without data.
SPreciseTime SnapToData(const IDualTimeData* data, const SPreciseTime& t);

// A window of length S kept inside [lo, hi]; `end` the window's current end where a placement
// keeps it, else start + S.
SDualSpan FitWindow(SPreciseTime start, SPreciseTime end, const SPreciseTime& lo, const SPreciseTime& hi,
                    double span);
inline SDualSpan FitWindow(const SPreciseTime& start, const SPreciseTime& lo, const SPreciseTime& hi, double span) {
  return FitWindow(start, DualAddSeconds(start, span), lo, hi, span);
}

// ---- Queries
// Seconds from the scroll range's start to the window's start.
double DualScrollOffset(const SDualWindowSource& s);
// off_0 - off_1; 0 unless both sources have data.
double DualOffsetDifference(const SDualWindows& w);
bool DualRangesOverlap(const SDualWindows& w);
// ds_0 when it lies in source 1's range, else ds_1 when it lies in source 0's, else none.
SPreciseTime DualCommonStart(const SDualWindows& w);
// Both ranges in source 0's time frame (source 1 moved by the difference of the window starts).
SDualSpan DualCombinedRange(const SDualWindows& w);
double DualCombinedSpan(const SDualWindows& w);
// The smaller sampling interval of the sources with data, 0 without any.
double DualSmallestInterval(const SDualWindows& w);
// The greatest common divisor of both intervals in whole milliseconds, in seconds (0 when either
// is below 1 ms or a source is empty).
double DualCommonStep(const SDualWindows& w);

// ---- Placements (each sets windows, scroll ranges and leaves data ranges as read)
void PlaceIndividual(SDualWindows& w);
void PlaceSynchronousOverlap(SDualWindows& w);
void PlaceSynchronousApart(SDualWindows& w);
// The default placement of a newly bound document, the snap included.
void PlaceDefault(SDualWindows& w);
void RestoreIndividual(SDualWindows& w, const SPreciseTime& p0, const SPreciseTime& p1);
void RestoreSynchronous(SDualWindows& w, const SPreciseTime& p0, const SPreciseTime& p1, double offset);
// Source a's document changed: placed against the other source b, or cleared without data.
void PlaceChangedSource(SDualWindows& w, int a);
void PlaceSourceAgainstOther(SDualWindows& w, int a);
void ClearSourceWindow(SDualWindows& w, int a);
void RefitIndividual(SDualWindows& w, bool keepCentre);
// Cursor times in source 0's frame ({-1, 0}: none); followA picks the moved cursor.
void RefitSynchronous(SDualWindows& w, bool withCursors, bool follow, bool cursorA, const SPreciseTime& a,
                      const SPreciseTime& b);
void ApplyTimeAxisMode(SDualWindows& w);
// The offset between the sources rounded to a multiple of their common step (nothing when the
// step is 0: both intervals under 1 ms).
void SnapAlignOffset(SDualWindows& w);
// "All": the windows after the span grew to `span` (individual mode snaps too).
void ShowAllWindows(SDualWindows& w, double span);
void AlignWithTime(SDualWindows& w);
void AlignWithFirstData(SDualWindows& w);
// What the stored alignment offset is before a save: in synchronous mode
// (ds_1 - lo_1) - (ds_0 - lo_0), in individual mode off_0 - off_1; 0 without both sources.
double DualAlignOffsetToSave(const SDualWindows& w);

// ---- Cursor times
// The time of source b at the place of time t of source a:
// lo_b + (t - lo_a) - (off_a - off_b), the fraction rounded to 4 places.
SPreciseTime DualConvertTime(const SDualWindows& w, int a, int b, const SPreciseTime& t);
// The data number whose time lies within half a pixel (p seconds wide) of t, else -1.
int64_t DualFindDataNoNear(const IDualTimeData* data, const SPreciseTime& t, double secondsPerPixel);

}  // namespace ost
