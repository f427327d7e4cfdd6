// The range queries of a raw block read a summary of every 256 samples. Their answers must be
// those of a visit of every sample, bit for bit: each query here is judged against that visit,
// written from the per-sample read, on random data of every class (ties, every status, NaN,
// infinities and signed zeros in float blocks, both halves of a min/max pair), over ranges on
// and around the chunk edges and the block's ends, and again after the block changed.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "model/data/RawData.h"

namespace ost {
namespace {

constexpr double kMax = kOverRangeValue;

bool TakesPartInRange(int s) { return s == kStatusValid || s == kStatusOverRange || s == kStatusUnderRange; }

// ---- The visit of every sample, through the block's per-sample read

void Clamp(const CGKtChannelRawData& b, int& from, int& to) {
  if (from < 0 || from >= b.GetCount()) from = 0;
  if (to < 0 || to >= b.GetCount()) to = b.GetCount();
}

void VisitMinMax(const CGKtChannelRawData& b, int from, int to, double& low, double& high) {
  for (int i = from; i <= to; ++i) {
    int s = kStatusNoData;
    const double v = b.ValueAt(i, s);
    if (s == kStatusValid) {
      low = std::min(low, v);
      high = std::max(high, v);
    } else if (s == kStatusOverRange) {
      high = kMax;
    } else if (s == kStatusUnderRange) {
      low = -kMax;
    }
  }
}

void VisitBlockMinMax(const CGKtChannelRawData& b, bool twoState, int from, int to, double& low, double& high,
                      int& status) {
  Clamp(b, from, to);
  low = kMax;
  high = -kMax;
  VisitMinMax(b, from, to, low, high);
  status = low > high ? kStatusNoData : kStatusValid;
  if (twoState && status == kStatusNoData) low = high = 3.0;
}

void VisitExtreme(const CGKtChannelRawData& b, bool twoState, int from, int to, bool maximum, double& value,
                  int& status) {
  Clamp(b, from, to);
  value = twoState ? (maximum ? 0.0 : 1.0) : (maximum ? -kMax : kMax);
  status = twoState ? kStatusValid : (maximum ? kStatusUnderRange : kStatusOverRange);
  bool any = false;
  for (int i = from; i <= to; ++i) {
    int s = kStatusNoData;
    const double v = b.ValueAt(i, s);
    if (!(twoState ? s == kStatusValid : TakesPartInRange(s))) continue;
    if (!any || (maximum ? v > value : v < value)) {
      value = v;
      status = s;
    }
    any = true;
  }
  if (!any) {
    status = kStatusNoData;
    if (twoState) value = 3.0;
  }
}

// The stored extreme across blocks: an under-range sample (over for the maximum) decides.
void VisitRawExtreme(const CGKtChannelRawData& b, int from, int to, bool maximum,
                     CGKtChannelRawData::SExtremeFold& fold) {
  for (int i = from; i <= to; ++i) {
    int s = kStatusNoData;
    const double v = b.ValueAt(i, s);
    if (s == (maximum ? kStatusOverRange : kStatusUnderRange))
      fold.decided = true;
    else if (s == kStatusValid)
      fold.value = maximum ? std::max(fold.value, v) : std::min(fold.value, v);
    fold.any = fold.any || TakesPartInRange(s);
  }
}

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// ---- Random blocks

struct SCase {
  unsigned seed;
  int type;          // data type of the class
  int count;         // samples
  int resetOdds;     // one sample in this many is over or under range (0: none)
  int spread;        // values drawn from [-spread, spread] (ties when small)
  int specials;      // one value in this many is NaN, infinite, a signed zero or +-FLT_MAX (0: none)
  bool pair;         // the block is the min half of a pair; its max half is judged too
  int gapOdds = 20;  // one sample in this many has no data or a further state (0: none)
};

constexpr SCase kCases[] = {
    {1, 2, 8192, 0, 5, 0, false},
    {2, 2, 8192, 3000, 30000, 0, false},
    {3, 2, 1000, 20, 3, 0, false},
    {4, 3, 8192, 500, 2000000000, 0, false},
    {5, 8, 4097, 100, 60000, 0, false},
    {6, 9, 8192, 9000, 100000, 0, false},
    {7, 7, 8192, 50, 2, 0, false},
    {8, 4, 8192, 200, 1000, 97, false},
    {9, 4, 3001, 0, 4, 97, false},
    {10, 4, 8192, 700, 100, 0, true},
    {11, 2, 8192, 40, 7, 0, true},
    {12, 3, 257, 10, 9, 0, false},
    {13, 2, 255, 5, 9, 0, false},
    {14, 4, 8192, 3, 50, 97, true},
    {15, 4, 8192, 30, 50, 3, false},
    {16, 4, 6000, 0, 20, 5, true},
    // Whole chunks of valid samples, and chunks with one gap or one over-range sample.
    {17, 2, 8192, 0, 5, 0, false, 0},
    {18, 3, 8192, 0, 2000000000, 0, true, 0},
    {19, 8, 8000, 0, 60000, 0, false, 0},
    {20, 9, 8192, 5000, 100000, 0, false, 3000},
    {21, 2, 8192, 3000, 30000, 0, true, 4000},
    {22, 7, 8192, 0, 2, 0, false, 0},
};

int ElementSize(int type) { return type == 7 ? 1 : (type == 2 || type == 8) ? 2 : 4; }

void PutElement(int type, double v, uint8_t* out) {
  switch (type) {
    case 2: {
      const int16_t x = static_cast<int16_t>(v);
      std::memcpy(out, &x, 2);
      break;
    }
    case 8: {
      const uint16_t x = static_cast<uint16_t>(std::fabs(v));
      std::memcpy(out, &x, 2);
      break;
    }
    case 3: {
      const int32_t x = static_cast<int32_t>(v);
      std::memcpy(out, &x, 4);
      break;
    }
    case 9: {
      const uint32_t x = static_cast<uint32_t>(std::fabs(v));
      std::memcpy(out, &x, 4);
      break;
    }
    case 4: {
      const float x = static_cast<float>(v);
      std::memcpy(out, &x, 4);
      break;
    }
    default: *out = static_cast<uint8_t>(std::fabs(v)); break;
  }
}

// One status code: mostly valid (code 0, now and then another valid code, 11), over (1) and
// under (2) at the case's odds, some without data (10) or in a further state (3).
uint16_t RandomCode(std::mt19937& random, const SCase& c) {
  if (c.resetOdds > 0 && random() % static_cast<unsigned>(c.resetOdds) == 0) return random() % 2 ? 1 : 2;
  if (c.gapOdds > 0 && random() % static_cast<unsigned>(c.gapOdds) == 0) return random() % 2 ? 10 : 3;
  return random() % 3000 == 0 ? 11 : 0;
}

double RandomValue(std::mt19937& random, const SCase& c) {
  if (c.specials > 0 && random() % static_cast<unsigned>(c.specials) == 0) {
    constexpr double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   0.0,
                                   -0.0,
                                   kMax,
                                   -kMax};
    return kSpecial[random() % 7];
  }
  return static_cast<double>(static_cast<int64_t>(random() % (2 * static_cast<uint64_t>(c.spread) + 1)) - c.spread);
}

struct SBlocks {
  CGKtChannelRawData* block = nullptr;
  CGKtChannelRawData* maxHalf = nullptr;
  ~SBlocks() {
    if (maxHalf) maxHalf->Dispose();
    if (block) block->Dispose();
  }
};

void Fill(SBlocks& b, const SCase& c, std::mt19937& random) {
  const int k = c.pair ? 2 : 1;
  std::vector<uint16_t> codes(static_cast<size_t>(c.count) * k);
  std::vector<uint8_t> values(static_cast<size_t>(c.count) * k * ElementSize(c.type));
  for (size_t i = 0; i < codes.size(); ++i) {
    codes[i] = RandomCode(random, c);
    PutElement(c.type, RandomValue(random, c), values.data() + i * ElementSize(c.type));
  }
  ASSERT_TRUE(b.block->Store(c.count, codes.data(), values.data()));
}

// The ranges judged: on and around the chunk edges and the ends, k..m+1 spans, random ones.
std::vector<std::pair<int, int>> Ranges(int n, std::mt19937& random) {
  std::vector<std::pair<int, int>> ranges = {{0, n - 1}, {-1, n}, {0, n}, {n - 1, n - 1}, {n, n + 5}, {5, 3}, {-7, -2}};
  for (int edge : {255, 256, 257, 511, 512, 513, 4096, 8191}) {
    for (int d : {-1, 0, 1}) {
      ranges.push_back({edge + d, n - 1});
      ranges.push_back({0, edge + d});
      ranges.push_back({edge + d, edge + d + 256});
      ranges.push_back({edge + d, edge + d + 255});
    }
  }
  for (int i = 0; i < 300; ++i) {
    const int k = static_cast<int>(random() % static_cast<unsigned>(n + 2)) - 1;
    const int m = k + static_cast<int>(random() % 3000);
    ranges.push_back({k, m + 1});
  }
  return ranges;
}

void JudgeBlock(const CGKtChannelRawData& b, bool twoState, const std::vector<std::pair<int, int>>& ranges,
                const char* what) {
  for (const auto& [from, to] : ranges) {
    SCOPED_TRACE(::testing::Message() << what << " " << from << ".." << to);
    double low, high, wantLow, wantHigh;
    int status, wantStatus;
    b.GetMinMax(from, to, low, high, status);
    VisitBlockMinMax(b, twoState, from, to, wantLow, wantHigh, wantStatus);
    ASSERT_EQ(Bits(low), Bits(wantLow));
    ASSERT_EQ(Bits(high), Bits(wantHigh));
    ASSERT_EQ(status, wantStatus);
    for (bool maximum : {false, true}) {
      double value, want;
      maximum ? b.GetMax(from, to, value, status) : b.GetMin(from, to, value, status);
      VisitExtreme(b, twoState, from, to, maximum, want, wantStatus);
      ASSERT_EQ(Bits(value), Bits(want)) << (maximum ? "max" : "min");
      ASSERT_EQ(status, wantStatus) << (maximum ? "max" : "min");
    }
    // The folds start from a state that came before, as across blocks.
    for (double start : {kMax, 3.0, -std::numeric_limits<double>::infinity()}) {
      double l = start, h = -start, wl = start, wh = -start;
      b.FoldMinMax(from, to, l, h);
      VisitMinMax(b, std::max(from, 0), std::min(to, b.GetCount() - 1), wl, wh);
      ASSERT_EQ(Bits(l), Bits(wl));
      ASSERT_EQ(Bits(h), Bits(wh));
    }
    for (bool maximum : {false, true}) {
      CGKtChannelRawData::SExtremeFold fold, want;
      fold.value = want.value = maximum ? -kMax : kMax;
      maximum ? b.FoldRawMax(from, to, fold) : b.FoldRawMin(from, to, fold);
      VisitRawExtreme(b, std::max(from, 0), std::min(to, b.GetCount() - 1), maximum, want);
      ASSERT_EQ(fold.decided, want.decided);
      ASSERT_EQ(fold.any, want.any);
      if (!fold.decided) {
        ASSERT_EQ(Bits(fold.value), Bits(want.value));
      }
    }
  }
}

struct RangeSummary : ::testing::Test {
  void SetUp() override { CGKtChannelRawData::InstallAllocator(&GetPhysicalMemoryAllocator()); }
};

TEST_F(RangeSummary, EveryRangeQueryAnswersAsAVisitOfEverySample) {
  for (const SCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " type " << c.type << " count " << c.count);
    std::mt19937 random(c.seed);
    SBlocks b;
    b.block = CreateRawDataOfType(c.type);
    ASSERT_NE(b.block, nullptr);
    if (c.pair) {
      b.maxHalf = CreateRawDataOfType(c.type);
      b.block->SetValuesPerSample(2);
      b.block->Pair(b.maxHalf);
    }
    Fill(b, c, random);
    const auto ranges = Ranges(c.count, random);
    JudgeBlock(*b.block, c.type == 7, ranges, "block");
    if (b.maxHalf) JudgeBlock(*b.maxHalf, c.type == 7, ranges, "max half");

    // A new store, and for float blocks single values set, replace what the summary held.
    Fill(b, c, random);
    if (c.type == 4 && !c.pair) {
      b.block->SetValue(300, -1e9, kStatusValid);
      b.block->SetValue(301, 0.0, kStatusUnderRange);
    }
    JudgeBlock(*b.block, c.type == 7, ranges, "block after a change");
    if (b.maxHalf) JudgeBlock(*b.maxHalf, c.type == 7, ranges, "max half after a change");
  }
}

// A block whose values are set one by one after it was made empty (the results of an analysis
// channel) answers the values set, also after a range query came between.
TEST_F(RangeSummary, ValuesSetAfterAQueryAreSeen) {
  CGKtChannelRawData* block = CreateFloatRawData();
  ASSERT_EQ(block->MakeEmptyDeferred(1000), 1);
  double low = 0, high = 0;
  int status = -1;
  block->GetMinMax(0, 999, low, high, status);
  EXPECT_EQ(status, kStatusNoData);
  for (int i = 0; i < 1000; ++i) block->SetValue(i, i % 7, kStatusValid);
  block->GetMinMax(0, 999, low, high, status);
  EXPECT_EQ(status, kStatusValid);
  EXPECT_EQ(low, 0.0);
  EXPECT_EQ(high, 6.0);
  block->SetValue(512, 40.0, kStatusValid);
  block->GetMinMax(0, 999, low, high, status);
  EXPECT_EQ(high, 40.0);
  block->GetMax(256, 767, high, status);
  EXPECT_EQ(high, 40.0);
  block->Dispose();
}

}  // namespace
}  // namespace ost
