// Random channel sources, ranges, widths and time-axis settings through the trend engine's
// display buffers, their manager and the time axis's mapping and grid walks. The source answers
// from a small table of random values (NaN and infinities included) and statuses, with a random
// interval (0, negative and non-finite included), data kind and sample count. Nothing may crash,
// hang, read outside a buffer or allocate by a random count; every point count stays within the
// ring. The cursors are pressed, dragged, auto-scrolled, released, drawn and printed over the
// same sources, and the time bar's thumb is pressed, dragged and held.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graph/GraphData.h"
#include "graph/GraphScreen.h"
#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgGraphCursor.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/window/WindowMessages.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgZoom.h"
#include "graph/engine/NgZoomLevels.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace {

using namespace ost;

// Decodes one input into three channel sources, a time zone and up to six rounds of calls on the
// trend objects. Values are drawn through one forward cursor, so the sequence of draws is the
// input's format: adding or removing one shifts the meaning of the bytes after it. The sources,
// the buffer manager and the time axis last for the whole input, while the value axes, strips,
// scroll bars and plot are built anew each round. A broken bound on point counts, grid lines or
// returned texts ends the process through abort.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // A value that does not fit whole is zero, and the leftover bytes are given up: with 5 bytes
  // left, Take<double>() returns 0.0 and Done() is true from then on. The copy goes through memcpy
  // because the cursor may stand at an address not aligned for T.
  template <class T>
  T Take() {
    T value{};
    if (pos_ + sizeof(T) <= size_) {
      std::memcpy(&value, data_ + pos_, sizeof(T));
      pos_ += sizeof(T);
    } else {
      pos_ = size_;
    }
    return value;
  }
  bool Done() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class RandomChannel : public CGNgChannel {
 public:
  double interval = 1.0;
  int kind = 1;
  int64_t samples = 0;
  SPreciseTime first;
  std::vector<double> values;
  // Runs parallel to values: Answer takes its index from the size of values alone and uses it here
  // too, so both must grow together.
  std::vector<uint16_t> words;

  int GetDataKind() const override { return kind; }
  double GetSampleInterval() const override { return interval; }
  // Counts both ends of the span and caps the result at samples: with interval 0.5 and samples
  // 100, a span of 10 s gives 10 / 0.5 + 1 = 21, and one of 60 s gives 121, cut to 100.
  int64_t CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const override {
    if (PreciseTimeGreater(from, to)) return 0;
    const double span = NgSecondsBetween(to, from);
    // Only this count replaces an unusable interval; GetSampleInterval still reports the raw one.
    // An interval of -2 counts in steps of 2 s, one of 0 in steps of 1 s.
    const double step = std::fabs(interval) > 1e-9 && std::isfinite(interval) ? std::fabs(interval) : 1.0;
    const double n = span / step + 1;
    if (!std::isfinite(n)) return samples;
    // Limited while still a double, because converting one beyond the int64_t range is undefined;
    // 9.0e18 lies just under the largest int64_t, about 9.22e18.
    return std::min<int64_t>(samples, static_cast<int64_t>(std::min(n, 9.0e18)));
  }
  // Picks a neighbouring pair by the seconds: with three values, second 7 gives index 1, so a is
  // values[1] and b is values[2]; second 8 gives index 2 and b wraps to values[0]. The pair is not
  // sorted, so a minimum may exceed its maximum. With no values the outputs stay as the caller set
  // them.
  void Answer(const SPreciseTime& t, double& a, double& b, uint16_t& word) const {
    if (values.empty()) return;
    const size_t i = static_cast<size_t>(static_cast<uint64_t>(t.seconds) % values.size());
    a = values[i];
    b = values[(i + 1) % values.size()];
    word = words[i];
  }
  void GetValueExact(const SPreciseTime& t, double& value, uint16_t& word) const override {
    double other = 0;
    Answer(t, value, other, word);
  }
  void GetMinMaxExact(const SPreciseTime& t, double& minimum, double& maximum, uint16_t& word) const override {
    Answer(t, minimum, maximum, word);
  }
  void GetValueNearest(const SPreciseTime& t, SPreciseTime& sampleTime, double& value,
                       uint16_t& word) const override {
    double other = 0;
    Answer(t, value, other, word);
    sampleTime = PreciseTimeLess(t, first) ? first : t;
  }
  void GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                      uint16_t& word) const override {
    minimum = maximum = 0.0;
    word = kNgNoMinMaxWord;
    Answer(from, minimum, maximum, word);
  }
};

// Yields seconds from 0 to 99,999,999,999 and a fraction of at least 0 and below 1, whatever the
// bits: a drawn fraction of -2.75 becomes 0.75, and NaN or an infinity becomes 0.
SPreciseTime TakeTime(Bytes& in) {
  SPreciseTime t;
  t.seconds = in.Take<int64_t>() % 100'000'000'000LL;
  // Negated only after the remainder, because the lowest int64_t has no positive counterpart.
  if (t.seconds < 0) t.seconds = -t.seconds;
  const double f = in.Take<double>();
  t.fraction = std::isfinite(f) ? std::fabs(std::fmod(f, 1.0)) : 0.0;
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  RandomChannel channels[3];
  for (RandomChannel& c : channels) {
    c.interval = in.Take<double>();
    c.kind = in.Take<uint8_t>() % 4;
    c.samples = in.Take<int64_t>();
    c.first = TakeTime(in);
    const int n = 1 + in.Take<uint8_t>() % 8;
    for (int i = 0; i < n; ++i) {
      c.values.push_back(in.Take<double>());
      c.words.push_back(in.Take<uint16_t>());
    }
  }
  // Slot 2 is null, so the manager and the cursor meet a gap among their four channels, and slot 3
  // leads to channels[2].
  CGNgChannel* pointers[] = {&channels[0], &channels[1], nullptr, &channels[2]};
  const CGNgChannel* shown[] = {&channels[0], &channels[1], &channels[2]};
  CGNgDataManager manager;
  manager.BindChannels(4, pointers);

  // The width is 1 to 4000 pixels; the grid line limits below are worked out from that 4000 and
  // have to change with it.
  CGNgTAxis axis(nullptr, 1, 3, 0, 0, 1 + in.Take<uint16_t>() % 4000, 20, in.Take<uint8_t>() & 1);
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = in.Take<int16_t>() % 1440;
  zone.DaylightBias = -60;
  // The braces draw month, day of week, day and hour from left to right. The remainders reach past
  // the calendar: month 0 to 13, day of week 0 to 7, hour 0 to 24. Month 0 is the Windows way to
  // say that a zone has no daylight change.
  zone.DaylightDate = SYSTEMTIME{0, static_cast<uint16_t>(in.Take<uint8_t>() % 14), static_cast<uint16_t>(in.Take<uint8_t>() % 8),
                                 static_cast<uint16_t>(in.Take<uint8_t>() % 7), static_cast<uint16_t>(in.Take<uint8_t>() % 25), 0, 0, 0};
  zone.StandardDate = SYSTEMTIME{0, static_cast<uint16_t>(in.Take<uint8_t>() % 14), static_cast<uint16_t>(in.Take<uint8_t>() % 8),
                                 static_cast<uint16_t>(in.Take<uint8_t>() % 7), static_cast<uint16_t>(in.Take<uint8_t>() % 25), 0, 0, 0};
  axis.SetTimeZone(zone);

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateDIBSection(64, 64, 24);
  // Kept so that the last step can select it back: bitmap is declared after dc and so destroyed
  // first, and GDI wants a bitmap deselected before it is deleted.
  CBitmap* old = dc.SelectObject(&bitmap);

  // The end of the input is tested only here, so a round that has begun runs to its end, with
  // zeros for draws that no longer fit.
  for (int round = 0; round < 6 && !in.Done(); ++round) {
    const SPreciseTime start = TakeTime(in);
    SPreciseTime end = start;
    const double span = in.Take<double>();
    // Keeps end at or after start and less than 1e9 s, about 31.7 years, away: a span of -90 puts
    // it 90 s later, and a non-finite one leaves it equal to start.
    if (std::isfinite(span)) end = PreciseTimeAddSeconds(start, std::fmod(std::fabs(span), 1e9));
    const int width = static_cast<int>(in.Take<uint16_t>() % 20000);
    manager.UpdateBuffers(start, end, width, shown, nullptr);
    for (int i = 0; i < manager.GetBufferCount(); ++i) {
      const CGNgDataBuff* buffer = manager.GetBuffer(i);
      if (buffer->GetPointCount() < 0 || buffer->GetPointCount() > kNgBufferPoints) std::abort();
      double a = 0, b = 0;
      uint16_t word = 0;
      // Asks on both sides of each limit: for a buffer of 10 points the indexes are -1, 0, 9, 10
      // and 99999.
      for (int64_t k : {int64_t{-1}, int64_t{0}, buffer->GetPointCount() - 1, buffer->GetPointCount(), int64_t{99999}}) {
        buffer->GetMinMax(k, &a, &b, &word);
        buffer->GetValue(k, &a, &word);
      }
    }

    axis.SetDataRange(TakeTime(in), TakeTime(in));
    axis.SetVisibleRange(start, end);
    axis.SetTickStep(in.Take<double>());
    axis.SetGridDensity(in.Take<int8_t>());
    std::vector<SNgGridLine> majors, minors;
    axis.CollectScreenGrid(&majors, &minors);
    // Allows two lines for each pixel of the widest axis and 16 over, 2 * 4000 + 16 = 8016 majors,
    // and 100,000 more for minors. A step tiny against the span must not be followed line by line.
    if (majors.size() > 2u * 4000u + 16u || minors.size() > 2u * 4000u + 16u + 100000u) std::abort();
    const double step = in.Take<double>();
    axis.CollectGridLines(0, 3999, static_cast<double>(start.seconds), static_cast<double>(end.seconds), step,
                          LegendStepValue(in.Take<uint8_t>() % 6, step), false, &majors, &minors);
    axis.PreciseTimeToX(TakeTime(in));
    axis.TimeToX(in.Take<double>());
    axis.XToTimeClamped(in.Take<int64_t>());
    axis.GetSecondsPerPixel();
    axis.LocalDayStart(in.Take<double>());
    axis.MonthStart(in.Take<double>());
    axis.QuarterStart(in.Take<double>());

    // A value axis of a random kind and range over random values and statuses.
    CGNgYAxis values(nullptr, 1, 3, 0, 0, 40, in.Take<uint16_t>() % 2000, 0);
    values.SetScaleKind(in.Take<uint8_t>() % 3);
    values.SetExponentFormat(in.Take<uint8_t>() & 1);
    values.SetClip(in.Take<uint8_t>() & 1);
    values.SetGridDensity(in.Take<int8_t>());
    // May be equal, reversed or not finite. The same pair goes to the NgZoomRange call that closes
    // the round.
    const double lower = in.Take<double>(), upper = in.Take<double>();
    values.SetRange(lower, upper);
    values.UpdateLabelFormat();
    for (int k = 0; k < 4; ++k) {
      int status = in.Take<uint8_t>() % 16;
      values.ValueToPixelY(in.Take<double>(), status);
      double back = 0;
      values.PixelToValue(in.Take<int16_t>(), back);
    }
    // A strip of value axes in a random zone layout with random stored bands.
    CGNgYAxisManager strip(nullptr, 0, 3, 0, 0, 200, 400);
    strip.SetPlotArea(in.Take<int16_t>(), in.Take<uint16_t>() % 5000);
    const int axes = in.Take<uint8_t>() % 20;
    for (int k = 0; k < axes; ++k) {
      // Objects given a parent are made with new and not deleted here; those on the stack get a
      // null parent.
      auto* a = new CGNgYAxis(&strip, 0, in.Take<uint8_t>() & 3, 0, 0, 20, 100, 0);
      a->SetExpandedState(1 + (in.Take<uint8_t>() & 1));
      a->SetStoredBand(in.Take<double>(), in.Take<double>());
      a->SetRange(in.Take<double>(), in.Take<double>());
    }
    strip.SetDisplayKind(in.Take<uint8_t>() % 6);
    strip.LayoutAndGetWidth();
    strip.LayoutAndGetWidth();
    strip.SetSelectedAxis(in.Take<int8_t>());
    strip.SwapWithSelectedColumn(in.Take<int8_t>());

    // The time scroll bar over the same ranges.
    CGNgHTScrollBar bar(nullptr, 0, 3, 0, 0, 100, 16, in.Take<double>());
    bar.SetTimeRange(start, end);
    bar.SetSpan(in.Take<double>());
    bar.SetPosition(TakeTime(in));
    bar.StepBy(in.Take<int8_t>());
    bar.ComputeThumb(in.Take<int16_t>(), in.Take<int16_t>());
    bar.TimeAtPixel(in.Take<int32_t>(), in.Take<int16_t>(), in.Take<int16_t>());
    bar.SetPosition(bar.PageToward(TakeTime(in), 2 + (in.Take<uint8_t>() & 1)));

    // The bar's time thumb: a press, a drag and held pages at random pixels.
    CGNgHTScrollBar parted(nullptr, 0, 3, 0, 0, 1 + in.Take<uint16_t>() % 3000, 16, in.Take<double>());
    parted.CreateParts(1);
    parted.SetTimeRange(start, end);
    parted.SetSpan(in.Take<double>());
    parted.Layout();
    for (CGCore* c = parted.GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* thumb = CGCast<CGNgHTBar>(c);
      if (!thumb) continue;
      thumb->DrawSkin(&dc, 3, 0);
      thumb->OnLButtonDown(0, CGPoint64(in.Take<int32_t>(), 5));
      thumb->OnMouseMove(MK_LBUTTON, CGPoint64(in.Take<int32_t>(), 5));
      // No message loop runs here, so the ticks of a held button are called by hand, between the
      // press and the release.
      for (int tick = 0; tick < 4; ++tick) thumb->OnTimer(1);
      thumb->OnLButtonUp(0, CGPoint64(0, 5));
    }

    // The cursors over a plot of random size with painters of the random sources.
    {
      CGGraphScreen plot(nullptr, 0, 3, 0, 0, 0);
      plot.SetPosSize(0, 0, in.Take<uint16_t>() % 3000, in.Take<uint16_t>() % 2000);
      auto* cursor = new CGNgGraphCursor(&plot, 0, 3);
      for (int k = 0; k < 4; ++k) new CGGraphData(&plot, 0, 3, 1, nullptr, &values, nullptr, 0);
      cursor->SetTimeAxis(&axis);
      cursor->SetChannels(4, pointers);
      // From -5 to 5, so the number asked for may be negative or exceed the four channel slots.
      cursor->CreateValueBoxes(in.Take<int8_t>() % 6);
      SNgChannelDisplayState states[4];
      for (SNgChannelDisplayState& st : states) {
        st.channelArrayIndex = in.Take<int8_t>();
        st.colour = in.Take<uint32_t>();
      }
      cursor->SetChannelLayout(in.Take<uint8_t>() % 5, states);
      cursor->SetDataManager(&manager);
      cursor->SetLineWidth(in.Take<int8_t>());
      cursor->SetShowValues(in.Take<uint8_t>() & 1);
      cursor->SetTwoStateText(in.Take<uint8_t>() & 1);
      cursor->SetSelectedChannel(in.Take<int8_t>());
      cursor->SetTimes(TakeTime(in), TakeTime(in));
      // Gives 0, 4, 8 or 12, the MK_SHIFT and MK_CONTROL bits alone or together: a drawn 3 becomes
      // 12, both keys held.
      const uint32_t keys = (in.Take<uint8_t>() & 3) * 4;
      cursor->OnLButtonDown(keys, CGPoint64(in.Take<int32_t>(), 0));
      cursor->OnMouseMove(MK_LBUTTON, CGPoint64(in.Take<int32_t>(), 0));
      for (int tick = 0; tick < 4; ++tick) cursor->OnTimer(1);
      cursor->OnLButtonUp(0, CGPoint64(in.Take<int32_t>(), 0));
      cursor->Layout();
      cursor->Paint(&dc);
      cursor->ScalePrintLayout(1 + in.Take<uint8_t>() % 8);
      axis.SetPrintSpan(TakeTime(in), TakeTime(in));
      cursor->PrintLines(&dc);
      cursor->PrintPaint(&dc, nullptr);
      for (CGCore* c = cursor->GetFirstChild(); c; c = c->GetNextSibling()) {
        auto* box = CGCast<CGNgCursorValue>(c);
        if (box) box->FormatValue(in.Take<int8_t>(), in.Take<int8_t>(), in.Take<uint8_t>() % 16, in.Take<double>());
      }
    }

    // Random setting records over a strip of axes with zoom controls, laid out, painted, put on
    // paper and printed, then turned by the wheel and zoomed (in the first round only: painting
    // is the slow part).
    if (round == 0) {
      CGNgYAxisManager axes(nullptr, 0, 3, 0, 0, 300, 500);
      const int n = 1 + in.Take<uint8_t>() % 4;
      axes.CreateAxes(n);
      CGNgChannel* bound[] = {&channels[0], &channels[1], &channels[2]};
      axes.BindChannels(3, bound);
      axes.SetOption(in.Take<uint8_t>() & 1);
      SNgYAxisSetting records[6];
      for (int k = 0; k < n; ++k) {
        SNgYAxisSetting& r = records[k];
        r.shown = in.Take<uint8_t>();
        r.expandedState = in.Take<int8_t>();
        r.scaleKind = in.Take<int8_t>() % 4;
        r.titleSource = in.Take<int8_t>();
        r.exponentFlag = in.Take<uint8_t>() & 1;
        r.zoomLevel = in.Take<int8_t>();
        r.gridDensity = in.Take<int8_t>();
        r.colour = in.Take<uint32_t>();
        // Fills the whole array from the input, so a name may have no terminating zero at all.
        for (char16_t& c : r.name) c = static_cast<char16_t>(in.Take<uint8_t>());
        for (char16_t& c : r.unit) c = static_cast<char16_t>(in.Take<uint8_t>());
        r.lowerBand = in.Take<double>();
        r.upperBand = in.Take<double>();
        r.lower = in.Take<double>();
        r.upper = in.Take<double>();
        r.channelIndex = in.Take<int8_t>();
        r.customStepFlag = in.Take<uint8_t>() & 1;
        r.customStep = in.Take<double>();
      }
      axes.ApplyAxisSettings(in.Take<uint8_t>() % 8, records);
      axes.SetPlotArea(in.Take<int8_t>(), in.Take<uint16_t>() % 300);
      axes.SetDisplayKind(in.Take<uint8_t>() % 6);
      axes.SetScaleMode(1 + (in.Take<uint8_t>() & 1));
      axes.SetLabelKind(in.Take<int8_t>());
      axes.SetSelectedAxis(in.Take<int8_t>());
      axes.LayoutAndGetWidth();
      axes.LayoutAndGetWidth();
      // This dc, bitmap and old hide the outer three until the block ends, so the SelectObject
      // that closes the block restores the inner surface and leaves the outer one alone.
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      CBitmap bitmap;
      bitmap.CreateDIBSection(320, 520, 24);
      CBitmap* old = dc.SelectObject(&bitmap);
      axes.Paint(&dc);
      for (int k = 0; k < n; ++k) {
        CGNgYAxis* a = axes.GetAxis(k);
        a->DrawOwnGrid(&dc, 0, 300);
        a->DrawGrid(&dc, 0, 300, 0);
        a->ShowsTrips();
      }
      axes.SetPrintPlotArea(in.Take<int8_t>(), in.Take<uint16_t>() % 300);
      axes.SetPrintColumnCount(in.Take<int8_t>());
      axes.SetPrintOffset(in.Take<int16_t>());
      axes.ScalePrintLayout(1 + in.Take<uint8_t>() % 8);
      int64_t first = 0, second = 0;
      axes.GetPrintExtents(&first, &second);
      for (int k = 0; k < n; ++k) {
        CGNgYAxis* a = axes.GetAxis(k);
        a->PrintDraw(&dc, nullptr);
        a->PrintOwnGrid(&dc, 0, 300);
        a->PrintGrid(&dc, 0, 300, 0);
        int status = in.Take<uint8_t>() % 16, ya = 0, yb = 0;
        a->ValuePairToPrintY(in.Take<double>(), status, in.Take<double>(), in.Take<uint8_t>() % 16, ya, yb, status);
        a->HitZone(CGPoint64(in.Take<int16_t>(), in.Take<int16_t>()));
        a->OnMouseWheel(0, in.Take<int16_t>(), CGPoint64());
        if (CGNgZoom* zoom = a->GetZoom()) {
          zoom->SetCentre(in.Take<double>());
          // The index runs from 0 to 8, so kNgZoomLevels must keep at least nine entries.
          zoom->SetLevel(kNgZoomLevels[in.Take<uint8_t>() % 9]);
          zoom->Step(in.Take<uint8_t>() & 1, true);
        }
        a->UpdateLabelFormat();
        a->Draw(&dc);
        SNgYAxisSetting back;
        a->GetSetting(back);
        // Texts handed back must end: these two positions have to be zero even when the record
        // applied above had no zero in its name or unit.
        if (back.name[127] != 0 || back.unit[15] != 0) std::abort();
      }
      dc.SelectObject(old);
    }

    double zl = 0, zh = 0;
    NgZoomRange(kNgZoomLevels[in.Take<uint8_t>() % 9], kNgZoomLevels[in.Take<uint8_t>() % 9], in.Take<double>(), lower,
                upper, in.Take<uint8_t>() & 1, in.Take<double>(), zl, zh);
  }
  dc.SelectObject(old);
  return 0;
}
