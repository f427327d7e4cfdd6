// A channel source over samples on a regular grid: sample i lies at first + i x interval and
// holds the value i (its minimum i, its maximum i + 0.5 for min/max data), so every read can be
// checked by arithmetic and a range's extremes cost nothing whatever the sample count. Every
// read is counted.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graph/sources/NgChannel.h"

namespace ost::test {

// Answers reads by computing on the sample index, with no stored data, and tallies the calls. A
// query turns its time into a fractional index with Position and rounds it with Floor, Ceil, Exact
// or to the nearest sample. When there is no sample, the status word says so; the range read then
// gives zeros, while the other reads leave their value outputs untouched. The counters are mutable
// because the reads are const.
struct GridCounts {
  int exactValue = 0, exactMinMax = 0, rangeMinMax = 0, nearest = 0, count = 0;
  int Reads() const { return exactValue + exactMinMax + rangeMinMax; }
};

class GridChannel : public CGNgChannel {
 public:
  GridChannel(SPreciseTime first, double interval, int64_t samples, int kind = 1)
      : first_(first), interval_(interval), samples_(samples), kind_(kind) {}

  mutable GridCounts counts;

  int GetDataKind() const override { return kind_; }
  double GetSampleInterval() const override { return interval_; }
  // The interface returns int while samples_ has 64 bits, so a larger count is capped instead of
  // wrapping.
  int GetSampleCount() const override { return static_cast<int>(std::min<int64_t>(samples_, INT32_MAX)); }

  int64_t CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const override {
    ++counts.count;
    if (PreciseTimeGreater(from, to) || samples_ <= 0) return 0;
    // Both ends round inwards, so samples outside the range are not counted: 0.5 to 3.2 s at a 1 s
    // interval gives samples 1 to 3. For 0.2 to 0.8 s, a = 1 exceeds b = 0 and the count is 0.
    const int64_t a = std::max<int64_t>(Ceil(from), 0);
    const int64_t b = std::min<int64_t>(Floor(to), samples_ - 1);
    return b >= a ? b - a + 1 : 0;
  }
  void GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const override {
    ++counts.exactValue;
    const int64_t i = Exact(time);
    if (i < 0) return void(word = kNgNoValueWord);
    value = static_cast<double>(i);
    word = 0;
  }
  void GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum, uint16_t& word) const override {
    ++counts.exactMinMax;
    const int64_t i = Exact(time);
    if (i < 0) return void(word = kNgNoMinMaxWord);
    minimum = static_cast<double>(i);
    maximum = minimum + 0.5;
    word = 0;
  }
  void GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value,
                       uint16_t& word) const override {
    ++counts.nearest;
    if (samples_ <= 0) return void(word = kNgNoValueWord);
    const double x = Position(time);
    // A tie goes to the earlier sample: position 2.5 gives 2, 2.6 gives 3. Times off the grid's
    // ends get the first or last sample.
    const int64_t i = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(x - 0.5)), 0, samples_ - 1);
    sampleTime = TimeOf(i);
    value = static_cast<double>(i);
    word = 0;
  }
  void GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                      uint16_t& word) const override {
    ++counts.rangeMinMax;
    minimum = maximum = 0.0;
    word = kNgNoMinMaxWord;
    if (samples_ <= 0) return;
    // Rounds outwards, unlike the count, so 0.2 to 0.8 s takes in samples 0 and 1.
    const int64_t a = std::max<int64_t>(Floor(from), 0);
    const int64_t b = std::min<int64_t>(Ceil(to), samples_ - 1);
    if (a > samples_ - 1 || b < 0 || a > b) return;
    // Values rise with the index, so the two end samples are the extremes and no loop is needed.
    minimum = static_cast<double>(a);
    maximum = static_cast<double>(b) + (kind_ == kNgDataKindMinMax ? 0.5 : 0.0);
    word = 0;
  }

  SPreciseTime TimeOf(int64_t i) const { return PreciseTimeAddSeconds(first_, static_cast<double>(i) * interval_); }

 private:
  double Position(const SPreciseTime& t) const {
    // Whole seconds are subtracted as integers first, which keeps the fraction's precision at
    // large times.
    const double seconds = static_cast<double>(t.seconds - first_.seconds) + (t.fraction - first_.fraction);
    return seconds / interval_;
  }
  // The small tolerance lets a position such as 2.9999999999 count as sample 3.
  int64_t Floor(const SPreciseTime& t) const { return static_cast<int64_t>(std::floor(Position(t) + 1e-9)); }
  int64_t Ceil(const SPreciseTime& t) const { return static_cast<int64_t>(std::ceil(Position(t) - 1e-9)); }
  int64_t Exact(const SPreciseTime& t) const {
    const double x = Position(t);
    const double r = std::round(x);
    // Multiplying by the interval makes the tolerance 0.00005 seconds whatever the spacing.
    if (std::fabs(x - r) * interval_ > 0.00005 || r < 0 || r >= static_cast<double>(samples_)) return -1;
    return static_cast<int64_t>(r);
  }

  SPreciseTime first_;
  double interval_;
  int64_t samples_;
  int kind_;
};

}  // namespace ost::test
