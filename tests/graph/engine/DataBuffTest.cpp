// The display buffers: the fill modes, full refills and ring shifts counted by channel reads,
// the per-column fallback of wide plots, reads past the points, and the manager's update with its
// heavy-load decision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgDataManager.h"
#include "tests/graph/engine/GridChannel.h"

namespace ost {
namespace {

using test::GridChannel;

// Times in these tests are seconds counted from this origin, which is also where the channels
// start. Sample n of a 1 s GridChannel lies at At(n) and has the value n, so an expected value can
// be read straight from its time.
constexpr SPreciseTime kOrigin{1000000, 0.0};

SPreciseTime At(double seconds) { return PreciseTimeAddSeconds(kOrigin, seconds); }

TEST(NgFillMode, RuleAtItsEdges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Min/max samples are kept singly up to one a pixel and other kinds up to four, with the limit
  // itself still included. The step is then the sample interval; in column mode it is the seconds
  // per pixel. An interval that is zero, negative, NaN or infinite leads to columns, and a NaN for
  // the seconds per pixel gives step 0.
  struct Row {
    double spp, interval;
    int kind, mode;
    double step;
  } rows[] = {
      {1.0, 1.0, 2, kNgModeMinMax, 1.0},   // exactly one sample a pixel
      {1.0001, 1.0, 2, kNgModeColumn, 1.0001},
      {4.0, 1.0, 1, kNgModeValue, 1.0},    // exactly four samples a pixel
      {4.0001, 1.0, 0, kNgModeColumn, 4.0001},
      {0.0, 1.0, 1, kNgModeValue, 1.0},    // 0 or 1 pixel
      {0.0, 1.0, 2, kNgModeMinMax, 1.0},
      {1.0, 0.0, 1, kNgModeColumn, 1.0},   // intervals that cannot divide
      {1.0, -1.0, 1, kNgModeColumn, 1.0},
      {1.0, nan, 2, kNgModeColumn, 1.0},
      {1.0, inf, 1, kNgModeColumn, 1.0},
      {0.0, 0.0, 1, kNgModeColumn, 0.0},
      {nan, 1.0, 1, kNgModeColumn, 0.0},
  };
  for (const Row& r : rows) {
    const SNgFillChoice c = NgChooseFillMode(r.spp, r.interval, r.kind);
    EXPECT_EQ(c.mode, r.mode) << r.spp << " " << r.interval << " " << r.kind;
    EXPECT_EQ(c.step, r.step) << r.spp << " " << r.interval << " " << r.kind;
  }
  // One pixel gives 0 just as no pixel does, not 100 s a pixel. From two pixels on it is the plain
  // quotient, as 100 / 50 = 2.
  EXPECT_EQ(NgSecondsPerPixel(At(0), At(100), 1), 0.0);
  EXPECT_EQ(NgSecondsPerPixel(At(0), At(100), 0), 0.0);
  EXPECT_EQ(NgSecondsPerPixel(At(0), At(100), 50), 2.0);
}

// Every point of a value-per-sample buffer holds the sample at first point time + i x interval.
void ExpectPointsMatch(const CGNgDataBuff& buffer, const GridChannel& channel, double interval) {
  // The distance from sample 0 to the first point, divided by the interval, is the index of the
  // sample that belongs in point 0.
  const double firstIndex =
      NgSecondsBetween(buffer.GetFirstPointTime(), channel.TimeOf(0)) / interval;
  for (int64_t i = 0; i < buffer.GetPointCount(); ++i) {
    double value = -1;
    uint16_t word = 0xFFFF;
    buffer.GetValue(i, &value, &word);
    // A word other than 0 marks a point without a plain valid value, so its value is not compared.
    if (word == 0) {
      // The index comes from a division of times, and rounding removes the small fraction this can
      // leave.
      ASSERT_EQ(value, std::round(firstIndex) + static_cast<double>(i)) << "point " << i;
    }
  }
}

TEST(NgTrendDataBuff, ScrollReadsOnlyThePointsThatCameIntoView) {
  struct Row {
    const char* name;
    int kind;
    double secondsPerPixel;
    int mode;
  } rows[] = {
      {"values", 1, 1.0, kNgModeValue},
      {"min/max samples", 2, 1.0, kNgModeMinMax},
      {"columns", 1, 10.0, kNgModeColumn},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Ten million samples reach far beyond the viewed range on both sides, so no refill runs into
    // the end of the data.
    GridChannel channel(kOrigin, 1.0, 10000000, r.kind);
    CGNgTrendDataBuff buffer;
    buffer.SetChannel(&channel);
    const int width = 200;
    const double span = width * r.secondsPerPixel;
    const double start = 50000;
    buffer.Refill(At(start), At(start + span), width);
    EXPECT_EQ(buffer.GetMode(), r.mode);
    const int64_t count = buffer.GetPointCount();
    EXPECT_EQ(channel.counts.Reads(), count);
    // Columns need one more than the width, 201. Single samples need 200 + 4 = 204, as the buffer
    // also holds a few points around the visible range.
    EXPECT_EQ(count, r.mode == kNgModeColumn ? width + 1 : static_cast<int64_t>(span) + 3 + 1);
    EXPECT_EQ(buffer.GetRingOffset(), 0);

    // Right by k points: exactly k reads, the offset moves by k.
    const int k = 7;
    // The counter is cleared before each refill, so it shows the cost of that step and not a
    // running total.
    channel.counts = {};
    buffer.Refill(At(start + k * r.secondsPerPixel), At(start + span + k * r.secondsPerPixel), width);
    EXPECT_EQ(channel.counts.Reads(), k);
    EXPECT_EQ(buffer.GetRingOffset(), k);
    if (r.mode == kNgModeValue) ExpectPointsMatch(buffer, channel, 1.0);

    // Left by 2k from there: the offset wraps below zero by adding 16,384.
    channel.counts = {};
    buffer.Refill(At(start - k * r.secondsPerPixel), At(start + span - k * r.secondsPerPixel), width);
    EXPECT_EQ(channel.counts.Reads(), 2 * k);
    // With k = 7 the offset goes from 7 to 7 - 14 = -7, which becomes 16,377. The values checked
    // next are thus read across the end of the ring.
    EXPECT_EQ(buffer.GetRingOffset(), kNgBufferPoints - k);
    if (r.mode == kNgModeValue) ExpectPointsMatch(buffer, channel, 1.0);
    if (r.mode == kNgModeColumn) {
      // Column i covers [start' + i x spp, start' + (i + 1) x spp].
      const double first = start - k * r.secondsPerPixel - 1.0;
      // The index is the position in the view, not the slot: GetMinMax adds the ring offset
      // itself. Here column 0 covers 49,929 to 49,939. Neighbouring columns share the sample on
      // their border, since both ends count.
      for (int64_t i = 0; i < buffer.GetPointCount(); ++i) {
        double minimum = 0, maximum = 0;
        uint16_t word = 1;
        buffer.GetMinMax(i, &minimum, &maximum, &word);
        ASSERT_EQ(word, 0);
        ASSERT_EQ(minimum, first + i * r.secondsPerPixel) << i;
        ASSERT_EQ(maximum, first + (i + 1) * r.secondsPerPixel) << i;
      }
    }

    // The same range again reads nothing.
    channel.counts = {};
    buffer.Refill(At(start - k * r.secondsPerPixel), At(start + span - k * r.secondsPerPixel), width);
    EXPECT_EQ(channel.counts.Reads(), 0);
  }
}

TEST(NgTrendDataBuff, ChangesOfGeometryRefillFully) {
  // Each step is judged against the range left by the step before it, so the order matters. The
  // same list runs twice: unscaled it gives single values, and with times ten times larger at
  // equal widths it gives columns. The shift of 0.5 s is less than a sample for the values; scaled
  // it is 5 s against columns of 20 s, which can't be reused at another alignment.
  struct Step {
    const char* name;
    double start, end;
    int width;
    bool fullValues, fullColumns;
  } steps[] = {
      {"first fill", 1000, 1200, 200, true, true},
      {"shift by 3 points", 1003, 1203, 200, false, false},
      {"new spp", 1003, 1203, 100, true, true},
      {"new span at the same spp", 1003, 1303, 150, true, true},
      // Point 0 of a value buffer is a sample, so its shift stays whole; a column is not.
      {"a shift of half a point", 1003.5, 1303.5, 150, false, true},
      {"a jump past the old range", 90000, 90300, 150, true, true},
  };
  for (double scale : {1.0, 10.0}) {
    GridChannel channel(kOrigin, 1.0, 10000000, 1);
    // One buffer lives through all steps of a scale, because a shift can be recognised only
    // against earlier contents.
    CGNgTrendDataBuff buffer;
    buffer.SetChannel(&channel);
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      channel.counts = {};
      buffer.Refill(At(s.start * scale), At(s.end * scale), s.width);
      const bool full = scale == 1.0 ? s.fullValues : s.fullColumns;
      EXPECT_EQ(buffer.GetMode(), scale == 1.0 ? kNgModeValue : kNgModeColumn);
      if (full) {
        EXPECT_EQ(channel.counts.Reads(), buffer.GetPointCount());
        // A full refill also starts the ring over at slot 0.
        EXPECT_EQ(buffer.GetRingOffset(), 0);
      } else {
        // A reused buffer reads just the points that came into view, such as 3 for the shift by 3
        // points. A full one would need more than a hundred here.
        EXPECT_LT(channel.counts.Reads(), 10);
      }
      if (scale == 1.0) ExpectPointsMatch(buffer, channel, 1.0);
    }
  }
}

TEST(NgTrendDataBuff, WidePlotsFillPerColumnAndNeverWrapTheRing) {
  // The ring has 16,384 slots. 4000 pixels at 4 s need 16,000 samples and a few more, which fits.
  // 5000 pixels would need over 20,000, so columns are used although four samples a pixel would
  // still allow single values. With 17,000 pixels even the columns are too many, and the count is
  // cut to the size of the ring.
  struct Row {
    int width;
    double secondsPerPixel;
    int kind;
    int mode;
    int64_t points;
  } rows[] = {
      {4000, 4.0, 1, kNgModeValue, 16004},    // fits: one value a sample
      {5000, 4.0, 1, kNgModeColumn, 5001},    // 20,003 samples would wrap
      {17000, 1.0, 2, kNgModeColumn, kNgBufferPoints},
      {40000, 100.0, 1, kNgModeColumn, kNgBufferPoints},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    GridChannel channel(kOrigin, 1.0, 100000000, r.kind);
    CGNgTrendDataBuff buffer;
    buffer.SetChannel(&channel);
    buffer.Refill(At(1000), At(1000 + r.width * r.secondsPerPixel), r.width);
    EXPECT_EQ(buffer.GetMode(), r.mode);
    EXPECT_EQ(buffer.GetPointCount(), r.points);
    EXPECT_EQ(channel.counts.Reads(), r.points);
    // Point 0 is still the first of the range (nothing wrote over its slot).
    double minimum = -1, maximum = -1;
    uint16_t word = 1;
    buffer.GetMinMax(0, &minimum, &maximum, &word);
    EXPECT_EQ(word, 0);
    // The first point lies one sample before the start: 1000 - 1 = 999. Had the fill gone round
    // the ring, a later value would stand here.
    EXPECT_EQ(minimum, 999.0);
    if (r.mode == kNgModeValue) ExpectPointsMatch(buffer, channel, 1.0);
  }
}

TEST(NgTrendDataBuff, ReadsPastThePointsAndWithoutChannelAreGaps) {
  CGNgTrendDataBuff buffer;  // no channel
  // Without a channel a refill still leaves one point, marked as having no data, so a reader finds
  // a gap instead of an empty buffer.
  buffer.Refill(At(0), At(10), 10);
  EXPECT_EQ(buffer.GetPointCount(), 1);
  EXPECT_EQ(CGNgChannel::GetStatusField(buffer.GetStatus(0)), CG_SAMPLE_NO_DATA);
  // These values act as markers: a read outside the points must leave them alone and report the
  // gap through the word only.
  double value = 5.0, minimum = 6.0, maximum = 7.0;
  uint16_t word = 0;
  // Index 1 is just past the single point, although the slot itself exists.
  buffer.GetValue(1, &value, &word);
  EXPECT_EQ(word, kNgNoValueWord);
  EXPECT_EQ(value, 5.0);
  buffer.GetMinMax(-1, &minimum, &maximum, &word);
  EXPECT_EQ(word, kNgNoMinMaxWord);
  EXPECT_EQ(minimum, 6.0);
  EXPECT_EQ(buffer.GetStatus(kNgBufferPoints), kNgNoValueWord);

  CGNgDataBuff base;  // the plain buffer answers NoValue outside its slots
  // The base class works the other way round: it writes NoValue into the results and sets the word
  // to 0. A caller of the plain buffer has to look at the value, not at the word.
  base.GetValue(kNgBufferPoints, &value, &word);
  EXPECT_EQ(value, NoValue);
  EXPECT_EQ(word, 0);
  base.GetMinMax(-1, &minimum, &maximum, &word);
  EXPECT_EQ(minimum, NoValue);
  EXPECT_EQ(maximum, NoValue);
  EXPECT_EQ(base.GetDataKind(), 0);
  EXPECT_EQ(base.GetSampleInterval(), 1.0);
  EXPECT_EQ(base.CountSamplesBetween(At(0), At(1)), 0);
}

TEST(NgTrendDataBuff, UnusableIntervalsRefillFullyPerColumn) {
  for (double interval : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(interval);
    GridChannel channel(kOrigin, 1.0, 1000, 1);
    // Only the reported interval is odd; the samples beneath still lie one second apart. The fill
    // can therefore return data while its rule has nothing usable to divide by.
    struct Odd : GridChannel {
      using GridChannel::GridChannel;
      double interval = 0;
      double GetSampleInterval() const override { return interval; }
    } odd(kOrigin, 1.0, 1000, 1);
    odd.interval = interval;
    CGNgTrendDataBuff buffer;
    buffer.SetChannel(&odd);
    buffer.Refill(At(10), At(110), 100);
    EXPECT_EQ(buffer.GetMode(), kNgModeColumn);
    EXPECT_EQ(buffer.GetPointCount(), 101);
    odd.counts = {};
    buffer.Refill(At(11), At(111), 100);
    // 100 s over 100 pixels make columns of 1 s, and the view moved by 1 s. One column is new, so
    // there is one range read. The odd interval does not matter, since columns are compared by
    // their own width.
    EXPECT_EQ(odd.counts.rangeMinMax, 1);  // a whole-pixel shift still reuses
    // With 0 or 1 pixel the column width is 0, so a shift can't be expressed in columns and
    // nothing is reused. The buffer then holds one or two points and reads them all.
    for (int pixels : {0, 1}) {
      odd.counts = {};
      buffer.Refill(At(20), At(120), pixels);  // spp 0: nothing divides, every refill full
      EXPECT_EQ(buffer.GetPointCount(), pixels + 1);
      EXPECT_EQ(odd.counts.rangeMinMax, pixels + 1);
    }
  }
}

// ---- The manager

int gHookCalls = 0;
// The hook is a plain function pointer without a context argument, so what it saw has to be kept
// in globals.
CGCore* gHookScreen = nullptr;
void CountHook(CGCore* screen) {
  ++gHookCalls;
  gHookScreen = screen;
}

TEST(NgDataManager, UpdatesOnlyOnChangeAndDecidesHeavyLoads) {
  // 1,000 samples a second: 1,000 s of view are 1,000,001 samples.
  GridChannel channel(kOrigin, 0.001, 4000000000LL, 1);
  // The second channel is null on purpose: it still gets a buffer, so buffer indexes stay in line
  // with channel indexes.
  CGNgChannel* channels[] = {&channel, nullptr};
  CGNgDataManager manager;
  manager.BindChannels(2, channels);
  ASSERT_EQ(manager.GetBufferCount(), 2);
  EXPECT_EQ(manager.GetBuffer(1)->GetChannel(), nullptr);
  EXPECT_EQ(manager.GetBuffer(2), nullptr);
  CGNgDataManager::SetAfterLongLoadHook(&CountHook);
  gHookCalls = 0;
  const CGNgChannel* shown[] = {&channel};
  CGCore screen;

  // A load is heavy above a million samples: 999 s give 999,001 and stay below, 1,001 s give
  // 1,001,001. A scroll counts the newly shown strip instead of the view, so moving by 1 s is
  // light although the view itself is still over the limit. A strip of 5,001 s is over it again.
  struct Step {
    const char* name;
    double start, end;
    bool rebind, refilled, heavy;
  } steps[] = {
      {"first update", 1000, 1999, false, true, false},       // 999,001 samples
      {"unchanged", 1000, 1999, false, false, false},
      {"binding forces it", 1000, 1999, true, true, false},
      {"full over a million", 1000, 2001, false, true, true},  // 1,001,001
      {"shift of 1 s", 1001, 2002, false, true, false},
      {"shift of 5,001 s counts the strip", 6002, 7003, false, true, true},
  };
  for (const Step& s : steps) {
    // Binding the same channels again drops the memory of the last range, so an equal range is
    // filled once more.
    if (s.rebind) manager.BindChannels(2, channels);
    channel.counts = {};
    const int hooks = gHookCalls;
    EXPECT_EQ(manager.UpdateBuffers(At(s.start), At(s.end), 1000, shown, &screen), s.refilled) << s.name;
    // A call with nothing to do returns false and must not touch the channel.
    if (!s.refilled) {
      EXPECT_EQ(channel.counts.Reads(), 0) << s.name;
      continue;
    }
    EXPECT_EQ(manager.WasLastUpdateHeavy(), s.heavy) << s.name << " " << manager.GetLastLoadCount();
    // The hook runs once for a heavy update and not at all for a light one. The difference is
    // taken because the counter keeps growing over the steps.
    EXPECT_EQ(gHookCalls - hooks, s.heavy ? 1 : 0) << s.name;
  }
  EXPECT_EQ(gHookScreen, &screen);
  // The hook is shared by all managers and would otherwise stay set for the next test.
  CGNgDataManager::SetAfterLongLoadHook(nullptr);
}

TEST(NgDataManager, EachManagerKeepsItsOwnPreviousStart) {
  GridChannel channel(kOrigin, 0.001, 40000000000LL, 1);
  CGNgChannel* channels[] = {&channel};
  const CGNgChannel* shown[] = {&channel};
  CGNgDataManager first, second;
  // Both managers show the same channel, so a previous start kept with the channel, or in a shared
  // variable, would mix them up.
  first.BindChannels(1, channels);
  second.BindChannels(1, channels);
  first.UpdateBuffers(At(1000), At(1100), 100, shown, nullptr);
  // Another screen far away must not make the first one's small scroll count as heavy.
  second.UpdateBuffers(At(900000), At(900100), 100, shown, nullptr);
  first.UpdateBuffers(At(1001), At(1101), 100, shown, nullptr);
  EXPECT_FALSE(first.WasLastUpdateHeavy());
  // The strip of 1 s holds 1,001 samples with both ends counted. Measured from the other manager's
  // start at 900,000 s the move would be almost 899,000 s and far over the limit.
  EXPECT_EQ(first.GetLastLoadCount(), 1001);
}

}  // namespace
}  // namespace ost
