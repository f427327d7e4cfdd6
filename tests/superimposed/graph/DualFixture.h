// What the superimposed graph tests share: channels whose samples lie on a regular grid from an
// origin (every read counted), two builder-made data files loaded into data documents, and a
// root holding one dual waveform area with source 0's channels first and then source 1's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgYAxis.h"
#include "graph/factory/GraphFactoryEx.h"
#include "graph/sources/NgChannel.h"
#include "superimposed/graph/DualGraph.h"
#include "superimposed/graph/DualGraphHost.h"
#include "superimposed/graph/DualWaveform.h"
#include "ui/framework/Root.h"

namespace ost::test {

inline constexpr SPreciseTime kOriginA{1767225600, 0.0};  // 2026-01-01 00:00:00 UTC
// Lies 86400 s after kOriginA. The tests give each source about one hour of data, so the two
// sources never overlap in absolute time.
inline constexpr SPreciseTime kOriginB{1767312000, 0.0};  // a day later
inline SPreciseTime At(const SPreciseTime& origin, double seconds) { return PreciseTimeAddSeconds(origin, seconds); }

// Samples at origin + i x interval, i < count, with value 50 + 40 sin(i / 10).
class GridChannel : public CGNgChannel {
 public:
  // The interval must be above zero because Pos divides by it, and count must be at least 1
  // because the clamped lookups use 0 to count - 1 as their bounds.
  GridChannel(SPreciseTime origin, double interval, int64_t count, int kind = 1)
      : origin_(origin), interval_(interval), count_(count), kind_(kind) {}

  // Goes up by one in GetValueExact, GetValueAt (so also through GetMinMaxAt) and GetRangeMinMax.
  // Nearest lookups and sample counts leave it alone. It is mutable because those methods are
  // const.
  mutable int64_t reads = 0;
  int notation = 0;
  int GetNotation() const override { return notation; }
  double Value(int64_t i) const { return 50.0 + 40.0 * std::sin(static_cast<double>(i) / 10.0); }
  SPreciseTime TimeOf(int64_t i) const { return At(origin_, static_cast<double>(i) * interval_); }

  int GetDataKind() const override { return kind_; }
  double GetSampleInterval() const override { return interval_; }
  int GetSampleCount() const override { return static_cast<int>(std::min<int64_t>(count_, INT32_MAX)); }
  void GetTimeRange(SPreciseTime& first, SPreciseTime& last) const override {
    first = origin_, last = TimeOf(count_ - 1);
  }
  // Both ends are inclusive. With interval 0.5, a range from 0.6 s to 2.0 s has positions 1.2 and
  // 4, so a is 2, b is 4 and the count is 3.
  int64_t CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const override {
    if (PreciseTimeGreater(from, to)) return 0;
    // The tolerance of a millionth of an index keeps a sample lying exactly on a bound from being
    // lost to rounding in the division.
    const int64_t a = std::max<int64_t>(static_cast<int64_t>(std::ceil(Pos(from) - 1e-6)), 0);
    const int64_t b = std::min<int64_t>(static_cast<int64_t>(std::floor(Pos(to) + 1e-6)), count_ - 1);
    return b >= a ? b - a + 1 : 0;
  }
  void GetValueExact(const SPreciseTime& t, double& value, uint16_t& word) const override {
    ++reads;
    const int64_t i = std::llround(Pos(t));
    // The distance in indices times the interval gives seconds, so a time must be within 0.05 ms
    // of a sample. With interval 0.5, t at 1.2 s has position 2.4 and misses sample 2 by 0.2 s. A
    // miss writes only word and leaves value as it was.
    if (i < 0 || i >= count_ || std::fabs(Pos(t) - static_cast<double>(i)) * interval_ > 0.00005)
      return void(word = kNgNoValueWord);
    value = Value(i), word = 0;
  }
  void GetValueAt(const SPreciseTime& t, const SPreciseTime& from, const SPreciseTime& to, double& value,
                  uint16_t& word) const override {
    ++reads;
    const int64_t i = std::clamp<int64_t>(std::llround(Pos(t)), 0, count_ - 1);
    // The nearest sample can fall outside the range even when t is inside it: with interval 1, t =
    // 2.6 s in 2.5 to 2.9 s rounds to sample 3, which gives no value.
    if (PreciseTimeLess(TimeOf(i), from) || PreciseTimeGreater(TimeOf(i), to)) return void(word = kNgNoValueWord);
    value = Value(i), word = 0;
  }
  void GetMinMaxAt(const SPreciseTime& t, const SPreciseTime& from, const SPreciseTime& to, double& minimum,
                   double& maximum, uint16_t& word) const override {
    GetValueAt(t, from, to, minimum, word);
    maximum = minimum + 5.0;
  }
  void GetValueNearest(const SPreciseTime& t, SPreciseTime& sampleTime, double& value, uint16_t& word) const override {
    const int64_t i = std::clamp<int64_t>(std::llround(Pos(t)), 0, count_ - 1);
    sampleTime = TimeOf(i), value = Value(i), word = 0;
  }
  void GetMinMaxNearest(const SPreciseTime& t, SPreciseTime& sampleTime, double& minimum, double& maximum,
                        uint16_t& word) const override {
    GetValueNearest(t, sampleTime, minimum, word);
    maximum = minimum + 5.0;
  }
  void GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                      uint16_t& word) const override {
    ++reads;
    word = kNgNoMinMaxWord;
    // Rounds outward, unlike CountSamplesBetween, so a range between two samples still finds its
    // neighbours: positions 2.3 to 2.7 give a = 2 and b = 3.
    const int64_t a = std::max<int64_t>(static_cast<int64_t>(std::floor(Pos(from) + 1e-6)), 0);
    const int64_t b = std::min<int64_t>(static_cast<int64_t>(std::ceil(Pos(to) - 1e-6)), count_ - 1);
    // Reached when the range lies a whole interval or more outside the data; minimum and maximum
    // then stay unwritten.
    if (b < a) return;
    // The bounds of 50 + 40 sin, returned without scanning, so they can be wider than the true
    // extremes of a short range.
    minimum = 10.0, maximum = 90.0, word = 0;
  }

 private:
  // Fractional sample index of t, negative before the origin.
  double Pos(const SPreciseTime& t) const { return NgSecondsBetween(t, origin_) / interval_; }
  SPreciseTime origin_;
  double interval_;
  int64_t count_;
  int kind_;
};

class FixedHost : public IDualGraphHost {
 public:
  double snap = 1.0;
  double offset = 0.0;  // source 1's time frame against source 0's
  double printSecondsPerPixel = 0.0;
  double GetSnapInterval() const override { return snap; }
  // With offset 86400, kOriginA maps to kOriginB.
  SPreciseTime ToSourceOneTime(const SPreciseTime& t) const override { return PreciseTimeAddSeconds(t, offset); }
  double GetPrintSecondsPerPixel() const override { return printSecondsPerPixel; }
};

// A root with one dual waveform area filling it, built through the extended factory.
class DualRoot : public CGRoot {
 public:
  explicit DualRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0) {}
  void Build() override {
    // Falls back to 800 x 400 while the root has no size yet.
    area = new CGDualWaveform(this, 0, 3, 0, 0, GetWidth() > 0 ? GetWidth() : 800, GetHeight() > 0 ? GetHeight() : 400);
    area->Build(&factory, 150, 4, 8);
    area->SetHost(&host);
    area->SetBackColor(RGB(255, 255, 255));
  }
  void Layout() override {
    // Until Build has run there is no area to place; Graph() has no such check and must be called
    // after Build.
    if (area) area->SetPosSize(0, 0, GetWidth(), GetHeight());
  }
  CGDualGraph* Graph() const { return area->GetGraph(); }

  // Binds the channels (source 0's first), shows each against axis 0 or 1, selects channel 0.
  void Bind(std::vector<CGNgChannel*> channels, int sourceZeroCount) {
    // Holds plain pointers, so the caller keeps the channels alive.
    bound = std::move(channels);
    const int n = static_cast<int>(bound.size());
    area->BindSourceChannels(n, bound.data(), sourceZeroCount);
    area->SetActiveSource(n, sourceZeroCount);
    // Starts from fresh records, so a second Bind carries nothing over from the first.
    states.assign(static_cast<size_t>(n), SNgChannelDisplayState{});
    axes.assign(2, SNgYAxisSetting{});
    for (int i = 0; i < n; ++i) {
      states[i].shown = 1;
      // Numbers restart for each source while the array index runs over both: binding {a0, a1, b0}
      // with 2 gives b0 number 0, array index 2 and axis 1.
      states[i].channelNumber = static_cast<uint16_t>(i < sourceZeroCount ? i : i - sourceZeroCount);
      states[i].channelArrayIndex = i;
      states[i].axisIndex = i < sourceZeroCount ? 0 : 1;
      states[i].colour = i < sourceZeroCount ? RGB(220, 40, 40) : RGB(40, 80, 220);
    }
    for (int k = 0; k < 2; ++k) {
      axes[k].shown = 1;
      axes[k].lower = 0;
      axes[k].upper = 100;
      axes[k].channelIndex = k == 0 ? 0 : sourceZeroCount;
    }
    area->SetAxisSettings(2, axes.data());
    // The last argument is 1 when source 0 has channels and 0 otherwise. After a bind with two
    // source 0 channels, DualLayoutTest expects group base 1 and channel base 2 for source 1.
    area->SetChannelRecords(n, states.data(), sourceZeroCount, 2, axes.data(), sourceZeroCount > 0 ? 1 : 0);
    for (int k = 0; k < 2; ++k)
      if (CGNgYAxis* axis = area->GetYAxisAt(k)) axis->SetRange(0.0, 100.0), axis->SetState(CG_STATE_ACTIVE);
  }

  // Data, scroll range and window of one source.
  void Source(int source, SPreciseTime dataStart, SPreciseTime dataEnd, SPreciseTime windowStart, double span) {
    area->SetSourceDataRange(source, dataStart, dataEnd);
    area->SetSourceScrollRange(source, dataStart, dataEnd);
    // A span of 600 from kOriginA shows the first 600 s of the data.
    SPreciseTime s = windowStart, e = At(windowStart, span);
    area->SetSourceWindow(source, s, e);
  }

  CGraphFactoryEx factory;
  FixedHost host;
  CGDualWaveform* area = nullptr;
  std::vector<CGNgChannel*> bound;
  std::vector<SNgChannelDisplayState> states;
  // Tests edit these records after Bind and hand them to SetAxisSettings again, for instance to
  // show a trip line.
  std::vector<SNgYAxisSetting> axes;
};

}  // namespace ost::test
