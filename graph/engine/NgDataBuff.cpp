/*
 * Turns a visible time range into display points by putting one read per point to the bound
 * channel. A refill widens the range by the sample interval, picks a mode through
 * NgChooseFillMode, works out how many points it needs, then reads and stores them while reporting
 * progress to the parent manager. The base class rereads the whole range when it changes, while
 * the trend class treats the same arrays as a ring and moves an offset so that overlapping points
 * survive a scroll. Offset, point count and arrays have to agree, so a partial refill moves the
 * offset before it stores new points and records the new range and count last.
 */
#include "graph/engine/NgDataBuff.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graph/engine/NgDataManager.h"

namespace ost {

namespace {

bool PositiveFinite(double x) { return std::isfinite(x) && x > 0.0; }

// The interval used to widen a range and to step through samples: 0 when the channel's answer
// cannot be used.
double UsableInterval(double interval) { return PositiveFinite(interval) ? interval : 0.0; }

// Equal when both round to the same value at 7 decimal places.
bool SameAt7(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  // The second test catches close values that straddle a rounding boundary: 0.12345674999 and
  // 0.12345675001 round to 1234567 and 1234568, yet differ by far less than half a unit and count
  // as equal.
  return std::llround(a * 1e7) == std::llround(b * 1e7) || std::fabs(a - b) < 0.5e-7;
}

bool Within(const SPreciseTime& t, const SPreciseTime& from, const SPreciseTime& to) {
  return PreciseTimeGreaterOrEqual(t, from) && PreciseTimeLessOrEqual(t, to);
}

// The % operator takes the sign of the dividend, so a ring offset moved backwards needs this
// correction: 10 - 30 = -20 becomes 16364 with n = 16384. SlotOf uses a plain % and relies on the
// offset being non-negative.
int64_t FloorMod(int64_t a, int64_t n) {
  const int64_t r = a % n;
  return r < 0 ? r + n : r;
}

}  // namespace

SNgFillChoice NgChooseFillMode(double secondsPerPixel, double interval, int dataKind) {
  SNgFillChoice choice;
  if (!PositiveFinite(interval) || !std::isfinite(secondsPerPixel) || secondsPerPixel < 0.0) {
    choice.mode = kNgModeColumn;
    // A step of 0 tells the trend refill that there is no usable spacing; it then fills from
    // scratch instead of dividing by the step.
    choice.step = std::isfinite(secondsPerPixel) && secondsPerPixel > 0.0 ? secondsPerPixel : 0.0;
    return choice;
  }
  const double ratio = secondsPerPixel / interval;
  // With an interval of 1 s, plain values are read singly up to 4 s per pixel, so 3 s gives mode 1
  // with step 1 and 5 s gives mode 3 with step 5. Min/max data switches earlier: 1.5 s per pixel
  // already gives mode 3. Both limits are inclusive.
  if (dataKind == kNgDataKindMinMax ? ratio <= 1.0 : ratio <= 4.0) {
    choice.mode = dataKind == kNgDataKindMinMax ? kNgModeMinMax : kNgModeValue;
    choice.step = interval;
  } else {
    choice.mode = kNgModeColumn;
    choice.step = secondsPerPixel;
  }
  return choice;
}

// Whole seconds are subtracted as integers before the conversion to double, so large absolute
// times don't eat up the precision of the fraction. 10 s + 0.25 minus 8 s + 0.75 gives 2 + (-0.5)
// = 1.5.
double NgSecondsBetween(const SPreciseTime& a, const SPreciseTime& b) {
  int64_t whole = 0;
  // Signed overflow is undefined behaviour, hence the checked subtraction. At distances that large
  // the fraction is dropped.
  if (__builtin_sub_overflow(a.seconds, b.seconds, &whole)) {
    return static_cast<double>(a.seconds) - static_cast<double>(b.seconds);
  }
  return static_cast<double>(whole) + (a.fraction - b.fraction);
}

double NgSecondsPerPixel(const SPreciseTime& start, const SPreciseTime& end, int pixels) {
  if (pixels < 2) return 0.0;
  return NgSecondsBetween(end, start) / pixels;
}

// ---- CGNgDataBuff

CGNgDataBuff::CGNgDataBuff(CGCore* parent, int id) : CGCore(parent, id) {}

// Mode 0 and point count 0 mark the buffer as unfilled: the base refill skips its unchanged-range
// shortcut on the first, and the trend class asks for a full refill on the second.
void CGNgDataBuff::Clear() {
  fill_ = Fill{};
  value_.fill(0.0);
  maximum_.fill(0.0);
  status_.fill(0);
}

CGNgDataManager* CGNgDataBuff::GetManager() const { return CGCast<CGNgDataManager>(GetParent()); }

void CGNgDataBuff::StoreValue(int64_t slot, double value, uint16_t status) {
  if (slot < 0 || slot >= kNgBufferPoints) return;
  value_[static_cast<size_t>(slot)] = value;
  status_[static_cast<size_t>(slot)] = status;
}

// The minimum shares value_ with the single values of mode 1, so what a slot means depends on the
// mode of the fill. The two kinds don't mix in the trend ring because a mode change there forces a
// full refill.
void CGNgDataBuff::StoreMinMax(int64_t slot, double minimum, double maximum, uint16_t status) {
  if (slot < 0 || slot >= kNgBufferPoints) return;
  value_[static_cast<size_t>(slot)] = minimum;
  maximum_[static_cast<size_t>(slot)] = maximum;
  status_[static_cast<size_t>(slot)] = status;
}

// The base class has no way to reuse points, so the manager's load estimate has to count the whole
// range for it.
bool CGNgDataBuff::NeedsFullRefill(double, const SPreciseTime&, const SPreciseTime&) const { return true; }

void CGNgDataBuff::GetValue(int64_t index, double* value, uint16_t* status) const {
  if (index >= 0 && index < kNgBufferPoints) {
    *value = value_[static_cast<size_t>(index)];
    *status = status_[static_cast<size_t>(index)];
  } else {
    *value = NoValue;
    *status = 0;
  }
}

void CGNgDataBuff::GetMinMax(int64_t index, double* minimum, double* maximum, uint16_t* status) const {
  if (index >= 0 && index < kNgBufferPoints) {
    *minimum = value_[static_cast<size_t>(index)];
    *maximum = maximum_[static_cast<size_t>(index)];
    *status = status_[static_cast<size_t>(index)];
  } else {
    *minimum = *maximum = NoValue;
    *status = 0;
  }
}

uint16_t CGNgDataBuff::GetStatus(int64_t index) const {
  return index >= 0 && index < kNgBufferPoints ? status_[static_cast<size_t>(index)] : 0;
}

// The class's own complete refill over the caller's range, without reuse.
void CGNgDataBuff::Refill(const SPreciseTime& start, const SPreciseTime& end, int pixels) {
  // The range is stored here as the caller passed it, so it can be compared directly; the trend
  // class stores the widened range instead. The mode test keeps a cleared buffer, whose stored
  // times mean nothing yet, from passing as filled.
  if (fill_.mode != 0 && PreciseTimeEqual(start, fill_.rangeStart) && PreciseTimeEqual(end, fill_.rangeEnd)) return;
  Clear();
  SetRange(start, end);
  const double interval = UsableInterval(GetSampleInterval());
  const SPreciseTime from = PreciseTimeSubSeconds(start, interval);
  const SPreciseTime to = PreciseTimeAddSeconds(end, interval);
  // At least two columns keep the division below away from zero. The seconds per column come from
  // the widened range here: 100 s with a 1 s interval over 51 columns gives 102 / 51 = 2 s.
  const int columns = std::max(pixels, 2);
  const double spp = NgSecondsBetween(to, from) / columns;
  SNgFillChoice choice = NgChooseFillMode(spp, GetSampleInterval(), GetDataKind());
  int64_t count = 0;
  if (choice.mode != kNgModeColumn) {
    count = std::max<int64_t>(CountSamplesBetween(from, to), 0);
    // More samples than slots would lose the end of the range, so the fill falls back to one
    // min/max pair per column.
    if (count > kNgBufferPoints) choice = SNgFillChoice{kNgModeColumn, spp > 0.0 ? spp : 0.0};
  }
  fill_.mode = choice.mode;
  fill_.step = choice.step;
  CGNgDataManager* manager = GetManager();
  if (choice.mode == kNgModeColumn) {
    count = std::min<int64_t>(columns + 1, kNgBufferPoints);
    // Reports about 25 times per fill, and at least once every 100 columns: 1,001 columns report
    // every 40. The lower bound of 1 keeps the modulo below valid when there are fewer than 25
    // columns.
    const int64_t every = std::clamp<int64_t>(count / 25, 1, 100);
    for (int64_t i = 0; i < count; ++i) {
      const SPreciseTime t = PreciseTimeAddSeconds(from, static_cast<double>(i) * spp);
      double minimum = 0.0, maximum = 0.0;
      // Reset for every column, so a column whose read leaves the outputs untouched is stored with
      // the no-data word.
      uint16_t word = kNgNoMinMaxWord;
      GetRangeMinMax(t, PreciseTimeAddSeconds(t, spp), minimum, maximum, word);
      StoreMinMax(i, minimum, maximum, word);
      if (manager && (i + 1) % every == 0) {
        manager->SetProgress(static_cast<double>(i + 1) / static_cast<double>(count) * 100.0);
        manager->PaintProgress();
      }
    }
  } else {
    double first = 0.0, second = 0.0;
    uint16_t word = choice.mode == kNgModeMinMax ? kNgNoMinMaxWord : kNgNoValueWord;
    // The nearest sample becomes the anchor of the point grid, so the exact reads below start on a
    // real sample time rather than on the widened start. If the read gives no time, the grid
    // starts at the widened start.
    SPreciseTime firstTime = from;
    if (choice.mode == kNgModeMinMax) {
      GetMinMaxNearest(from, firstTime, first, second, word);
    } else {
      GetValueNearest(from, firstTime, first, word);
    }
    fill_.firstPointTime = firstTime;
    const int64_t every = std::clamp<int64_t>(count / 50, 1, 100);
    for (int64_t i = 0; i < count; ++i) {
      const SPreciseTime t = PreciseTimeAddSeconds(firstTime, static_cast<double>(i) * choice.step);
      if (choice.mode == kNgModeMinMax) {
        GetMinMaxExact(t, first, second, word);
        StoreMinMax(i, first, second, word);
      } else {
        GetValueExact(t, first, word);
        StoreValue(i, first, word);
      }
      if (manager && (i + 1) % every == 0) {
        manager->SetProgress(static_cast<double>(i + 1) / static_cast<double>(count) * 100.0);
        manager->PaintProgress();
      }
    }
  }
  fill_.pointCount = count;
  if (manager) {
    manager->SetProgress(100.0);
    manager->PaintProgress();
  }
}

// ---- Forwarders

int64_t CGNgDataBuff::CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const {
  return channel_ ? channel_->CountSamplesBetween(from, to) : 0;
}
int CGNgDataBuff::GetDataKind() const { return channel_ ? channel_->GetDataKind() : 0; }
// Without a channel the interval is 1.0, a usable value, so the mode choice and the widening still
// work and the sample count of 0 keeps the fill small.
double CGNgDataBuff::GetSampleInterval() const { return channel_ ? channel_->GetSampleInterval() : 1.0; }
int CGNgDataBuff::GetSampleCount() const { return channel_ ? channel_->GetSampleCount() : 0; }
void CGNgDataBuff::GetLabel(CString* text) const {
  if (channel_) channel_->GetLabel(labelKind_, text);
}
bool CGNgDataBuff::IsStepLine() const { return channel_ && channel_->IsStepLine() != 0; }
// Without a channel the outputs of this and the following readers stay untouched, so callers must
// initialise them, the status word above all.
void CGNgDataBuff::GetValueAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to,
                              double& value, uint16_t& word) const {
  if (channel_) channel_->GetValueAt(time, from, to, value, word);
}
void CGNgDataBuff::GetMinMaxAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to,
                               double& minimum, double& maximum, uint16_t& word) const {
  if (channel_) channel_->GetMinMaxAt(time, from, to, minimum, maximum, word);
}
void CGNgDataBuff::GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const {
  if (channel_) channel_->GetValueExact(time, value, word);
}
void CGNgDataBuff::GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum, uint16_t& word) const {
  if (channel_) channel_->GetMinMaxExact(time, minimum, maximum, word);
}
void CGNgDataBuff::GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value,
                                   uint16_t& word) const {
  if (channel_) channel_->GetValueNearest(time, sampleTime, value, word);
}
void CGNgDataBuff::GetMinMaxNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& minimum,
                                    double& maximum, uint16_t& word) const {
  if (channel_) channel_->GetMinMaxNearest(time, sampleTime, minimum, maximum, word);
}
void CGNgDataBuff::GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                                  uint16_t& word) const {
  if (channel_) channel_->GetRangeMinMax(from, to, minimum, maximum, word);
}

// ---- CGNgTrendDataBuff

void CGNgTrendDataBuff::Clear() {
  CGNgDataBuff::Clear();
  ringOffset_ = 0;
  secondsPerPixel_ = 0.0;
}

// Expects the range already widened by the sample interval, because that is what Refill stores; an
// unwidened range would differ in length and force a full refill. With equal lengths, one end
// inside the old range is enough to prove an overlap: after 0..100, the range 30..130 can reuse
// points while 150..250 can't.
bool CGNgTrendDataBuff::NeedsFullRefill(double secondsPerPixel, const SPreciseTime& start,
                                        const SPreciseTime& end) const {
  if (fill_.pointCount <= 0) return true;
  if (!SameAt7(secondsPerPixel, secondsPerPixel_)) return true;
  if (!SameAt7(NgSecondsBetween(end, start), NgSecondsBetween(fill_.rangeEnd, fill_.rangeStart))) return true;
  return !Within(start, fill_.rangeStart, fill_.rangeEnd) && !Within(end, fill_.rangeStart, fill_.rangeEnd);
}

void CGNgTrendDataBuff::GetValue(int64_t index, double* value, uint16_t* status) const {
  // The limit is the point count and not the array size, because slots outside the current points
  // may still hold values from an earlier scroll position.
  if (index < 0 || index >= fill_.pointCount) {
    *status = kNgNoValueWord;
    return;
  }
  const auto slot = static_cast<size_t>(SlotOf(index));
  *value = value_[slot];
  *status = status_[slot];
}

void CGNgTrendDataBuff::GetMinMax(int64_t index, double* minimum, double* maximum, uint16_t* status) const {
  if (index < 0 || index >= fill_.pointCount) {
    *status = kNgNoMinMaxWord;
    return;
  }
  const auto slot = static_cast<size_t>(SlotOf(index));
  *minimum = value_[slot];
  *maximum = maximum_[slot];
  *status = status_[slot];
}

uint16_t CGNgTrendDataBuff::GetStatus(int64_t index) const {
  if (index < 0 || index >= fill_.pointCount) return kNgNoValueWord;
  return status_[static_cast<size_t>(SlotOf(index))];
}

int64_t CGNgTrendDataBuff::PointsNeeded(int mode, const SPreciseTime& start, const SPreciseTime& end,
                                        int pixels) const {
  // The extra column makes up for starting one interval early. With 1,000 pixels of 10 s and an
  // interval of 2 s, 1,001 columns run from 2 s before the start to 8 s past the end.
  if (mode == kNgModeColumn) return static_cast<int64_t>(std::max(pixels, 0)) + 1;
  const int64_t count = std::max<int64_t>(CountSamplesBetween(start, end), 0);
  return count >= std::numeric_limits<int64_t>::max() ? count : count + 1;
}

// Indices are logical points of the new window and s is the time of point 0. SlotOf reads the
// current ring offset, so the caller has to move the offset before calling this.
void CGNgTrendDataBuff::FillPoints(int64_t a, int64_t b, const SPreciseTime& s, int mode, double step) {
  // Callers pass empty or reversed strips when nothing new came into view; returning here also
  // keeps total positive for the progress division.
  if (b <= a) return;
  CGNgDataManager* manager = mode == kNgModeColumn ? GetManager() : nullptr;
  const int64_t total = b - a;
  const int64_t every = std::clamp<int64_t>(total / 25, 1, 100);
  // The values carry over when a read leaves them untouched; a point no read answered is a gap.
  double first = 0.0, second = 0.0;
  uint16_t word = mode == kNgModeValue ? kNgNoValueWord : kNgNoMinMaxWord;
  for (int64_t i = a; i < b; ++i) {
    // Multiplying by the index instead of adding the step repeatedly keeps rounding errors from
    // building up, and lets a partial fill land on the same times as a full one.
    const SPreciseTime t = PreciseTimeAddSeconds(s, static_cast<double>(i) * step);
    const int64_t slot = SlotOf(i);
    switch (mode) {
      case kNgModeValue:
        GetValueExact(t, first, word);
        StoreValue(slot, first, word);
        break;
      case kNgModeMinMax:
        GetMinMaxExact(t, first, second, word);
        StoreMinMax(slot, first, second, word);
        break;
      default:
        GetRangeMinMax(t, PreciseTimeAddSeconds(t, step), first, second, word);
        StoreMinMax(slot, first, second, word);
        if (manager && (i + 1 - a) % every == 0) {
          manager->SetProgress(static_cast<double>(i + 1 - a) / static_cast<double>(total) * 100.0);
          manager->PaintProgress();
        }
        break;
    }
  }
  if (manager) {
    manager->SetProgress(100.0);
    manager->PaintProgress();
  }
}

void CGNgTrendDataBuff::Refill(const SPreciseTime& start, const SPreciseTime& end, int pixels) {
  // Measured on the caller's range before widening, so a change of plot width shows up as a
  // different value and leads to a full refill.
  const double spp = NgSecondsPerPixel(start, end, pixels);
  const double rawInterval = GetSampleInterval();
  const double interval = UsableInterval(rawInterval);
  SNgFillChoice choice = NgChooseFillMode(spp, rawInterval, GetDataKind());
  const SPreciseTime from = PreciseTimeSubSeconds(start, interval);
  const SPreciseTime to = PreciseTimeAddSeconds(end, interval);

  int64_t m = PointsNeeded(choice.mode, from, to, pixels);
  if (choice.mode != kNgModeColumn && m > kNgBufferPoints) {
    // More samples than the ring holds: one min/max pair per column instead.
    choice = SNgFillChoice{kNgModeColumn, spp};
    m = PointsNeeded(kNgModeColumn, from, to, pixels);
  }
  m = std::min<int64_t>(m, kNgBufferPoints);

  // Written as a negated comparison so that a NaN step also counts as unusable; the division by
  // the step below runs only for a positive one.
  bool full = NeedsFullRefill(spp, from, to) || choice.mode != fill_.mode || !(choice.step > 0.0);
  // Point 0 of a point-by-point fill is the sample nearest to the widened start.
  SPreciseTime newFirst = from;
  double firstValue = 0.0;
  uint16_t firstWord = 0;
  GetValueNearest(from, newFirst, firstValue, firstWord);

  int64_t k = 0;
  bool forward = true;
  if (!full) {
    const SPreciseTime& oldStart = choice.mode == kNgModeColumn ? fill_.rangeStart : fill_.firstPointTime;
    const double shift = NgSecondsBetween(newFirst, oldStart) / choice.step;
    const double whole = std::round(shift);
    // In a value fill with a 0.5 s step, a first sample that moved by 10 s gives a shift of 20
    // points and allows reuse, while 0.2 s gives 0.4 and doesn't. The size limit also makes the
    // cast to an integer below well defined.
    if (!std::isfinite(shift) || std::fabs(shift - whole) > 1e-6 || std::fabs(whole) > kNgBufferPoints) {
      full = true;
    } else {
      forward = whole >= 0.0;
      k = static_cast<int64_t>(std::fabs(whole));
    }
  }

  if (full) {
    // Has to come before the fields are set, since it wipes them along with the ring offset.
    Clear();
    secondsPerPixel_ = spp;
    fill_.rangeStart = from;
    fill_.rangeEnd = to;
    fill_.firstPointTime = newFirst;
    fill_.pointCount = m;
    fill_.mode = choice.mode;
    fill_.step = choice.step;
    FillPoints(0, m, choice.mode == kNgModeColumn ? from : newFirst, choice.mode, choice.step);
    ringOffset_ = 0;
    return;
  }

  const SPreciseTime& fillStart = choice.mode == kNgModeColumn ? from : newFirst;
  const int64_t oldCount = fill_.pointCount;
  if (forward) {
    // Old point k becomes new point 0 without copying anything, and points up to oldCount - k - 1
    // stay valid. With 1,000 points and k = 20, only 980..999 are read; an offset of 16380 wraps
    // to 16.
    ringOffset_ = FloorMod(ringOffset_ + k, kNgBufferPoints);
    FillPoints(std::max<int64_t>(oldCount - k, 0), m, fillStart, choice.mode, choice.step);
  } else {
    // Opens k slots in front of the old point 0, which becomes point k. With offset 0 and k = 20
    // the offset becomes 16364 and points 0..19 are read. If 1,000 old points now end at 1019 and
    // m is 1,021, the second call reads point 1020; with m = 1,000 it has nothing to do.
    ringOffset_ = FloorMod(ringOffset_ - k, kNgBufferPoints);
    FillPoints(0, std::min(k, m), fillStart, choice.mode, choice.step);
    // Points past what the old range held (the range grew by a sample at its end).
    FillPoints(std::max(oldCount + k, k), m, fillStart, choice.mode, choice.step);
  }
  // Mode, step and secondsPerPixel_ keep the values of the last full refill. Later
  // seconds-per-pixel values are thus compared with that baseline, so tiny differences can't add
  // up unnoticed over many scrolls.
  fill_.rangeStart = from;
  fill_.rangeEnd = to;
  fill_.firstPointTime = newFirst;
  fill_.pointCount = m;
}

}  // namespace ost
