#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "model/data/RawData.h"
#include "tests/support/StoredElements.h"

namespace ost {
namespace {

constexpr double kMax = kOverRangeValue;

// The stored samples of a block as the test made them.
struct SSample {
  double value;
  int code;  // common status code
};

// The answers a block must give, written from the sample rules: element value and the channel
// status of its code; extremes over [from, to] clamped to the samples, with the statuses that
// take part.
struct SReference {
  std::vector<SSample> samples;
  bool twoState = false;

  int Status(int i) const { return ChannelStatusOfCode(samples[static_cast<size_t>(i)].code); }
  double Value(int i) const {
    const double v = samples[static_cast<size_t>(i)].value;
    return twoState ? (v != 0.0 ? 1.0 : 0.0) : v;
  }
  void At(int i, double& value, int& status) const {
    if (i < 0 || i >= static_cast<int>(samples.size())) {
      status = kStatusNoData;
      value = twoState ? 3.0 : 0.0;
      return;
    }
    status = Status(i);
    value = Value(i);
  }
  bool TakesPart(int s) const {
    return twoState ? s == kStatusValid : (s == kStatusValid || s == kStatusOverRange || s == kStatusUnderRange);
  }
  void Clamp(int& from, int& to) const {
    const int n = static_cast<int>(samples.size());
    if (from < 0 || from >= n) from = 0;
    if (to < 0 || to >= n) to = n;
  }
  void Extreme(int from, int to, bool maximum, double& value, int& status) const {
    Clamp(from, to);
    value = twoState ? (maximum ? 0.0 : 1.0) : (maximum ? -kMax : kMax);
    status = twoState ? 0 : (maximum ? kStatusUnderRange : kStatusOverRange);
    bool any = false;
    for (int i = from; i <= to; ++i) {
      double v;
      int s;
      At(i, v, s);
      if (!TakesPart(s)) continue;
      if (maximum ? v > value : v < value) {
        value = v;
        status = s;
      } else if (!any && v == value) {
        status = s;
      }
      any = true;
    }
    if (!any) {
      status = kStatusNoData;
      if (twoState) value = 3.0;
    }
  }
  void MinMax(int from, int to, double& low, double& high, int& status) const {
    Clamp(from, to);
    low = kMax;
    high = -kMax;
    for (int i = from; i <= to; ++i) {
      double v;
      int s;
      At(i, v, s);
      if (s == kStatusValid) {
        low = std::min(low, v);
        high = std::max(high, v);
      } else if (s == kStatusOverRange) {
        high = kMax;
      } else if (s == kStatusUnderRange) {
        low = -kMax;
      }
    }
    status = low > high ? kStatusNoData : kStatusValid;
    if (twoState && status == kStatusNoData) low = high = 3.0;
  }
};

struct SDataType {
  int type;
  int size;
};
constexpr SDataType kTypes[] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {6, 8}, {7, 1}, {8, 2}, {9, 4}};

struct PoolSetup : ::testing::Test {
  void SetUp() override { CGKtChannelRawData::InstallAllocator(&GetPhysicalMemoryAllocator()); }
};

using RawData = PoolSetup;

TEST_F(RawData, EveryClassAnswersAsTheReferenceModelUnderRandomOperations) {
  std::mt19937 random(29);
  for (const SDataType& t : kTypes) {
    for (int round = 0; round < 6; ++round) {
      const int n = round == 0 ? 0 : round == 1 ? 8192 : static_cast<int>(random() % 3000) + 1;
      SReference ref;
      ref.twoState = t.type == 7;
      std::vector<uint16_t> codes(static_cast<size_t>(n));
      std::vector<uint8_t> values(static_cast<size_t>(n) * static_cast<size_t>(t.size));
      for (int i = 0; i < n; ++i) {
        // Mostly valid values, with every code of the nibble among them.
        const int code = random() % 4 == 0 ? static_cast<int>(random() % 16) : 0;
        const double v = t.type == 7   ? static_cast<double>(random() % 3)
                         : t.type == 1 ? static_cast<double>(random() % 256)
                                       : static_cast<double>(random() % 2000);
        codes[static_cast<size_t>(i)] = static_cast<uint16_t>(code);
        test::PutStoredElement(t.type, v, values.data() + static_cast<size_t>(i) * static_cast<size_t>(t.size));
        ref.samples.push_back({v, code});
      }
      CGKtChannelRawData* block = CreateRawDataOfType(t.type);
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(block->GetElementSize(), t.size);
      ASSERT_TRUE(block->Store(n, codes.data(), values.data()));
      EXPECT_EQ(block->GetCount(), n);
      EXPECT_EQ(block->GetCapacity() % 4, 0);
      for (int op = 0; op < 300; ++op) {
        const int a = static_cast<int>(random() % static_cast<unsigned>(n + 20)) - 10;
        const int b = static_cast<int>(random() % static_cast<unsigned>(n + 20)) - 10;
        double got, want, gotHigh, wantHigh;
        int gotStatus, wantStatus;
        block->GetValue(a, got, gotStatus);
        ref.At(a, want, wantStatus);
        ASSERT_EQ(got, want) << t.type << " at " << a;
        ASSERT_EQ(gotStatus, wantStatus) << t.type << " at " << a;
        block->GetMax(a, b, got, gotStatus);
        ref.Extreme(a, b, true, want, wantStatus);
        ASSERT_EQ(got, want) << t.type << " max " << a << ".." << b;
        ASSERT_EQ(gotStatus, wantStatus) << t.type << " max " << a << ".." << b;
        block->GetMin(a, b, got, gotStatus);
        ref.Extreme(a, b, false, want, wantStatus);
        ASSERT_EQ(got, want) << t.type << " min " << a << ".." << b;
        ASSERT_EQ(gotStatus, wantStatus);
        block->GetMinMax(a, b, got, gotHigh, gotStatus);
        ref.MinMax(a, b, want, wantHigh, wantStatus);
        ASSERT_EQ(got, want);
        ASSERT_EQ(gotHigh, wantHigh);
        ASSERT_EQ(gotStatus, wantStatus);
      }
      block->Dispose();
    }
  }
}

TEST_F(RawData, BlocksLieInChipsOfTheirWidth) {
  std::vector<uint16_t> codes(8192, 0);
  std::vector<uint8_t> values(8192 * 4);
  for (int i = 0; i < 8192; ++i) {
    const int32_t v = i * 3 - 7;
    std::memcpy(values.data() + i * 4, &v, 4);
    codes[static_cast<size_t>(i)] = static_cast<uint16_t>(i % 11);
  }
  CGKtChannelRawData* block = CreateRawDataOfType(3);
  ASSERT_TRUE(block->Store(8192, codes.data(), values.data()));
  ASSERT_EQ(block->GetValueChain()->GetChipCount(), 4u);
  ASSERT_EQ(block->GetStatusChain()->GetChipCount(), 1u);
  // Sample 2048 is the first element of the second chip.
  int32_t first = 0;
  std::memcpy(&first, block->GetValueChain()->GetChipBytes(1), 4);
  EXPECT_EQ(first, 2048 * 3 - 7);
  for (int i = 0; i < 8192; ++i) {
    int status = -1;
    ASSERT_EQ(block->ValueAt(i, status), i * 3.0 - 7.0);
    ASSERT_EQ(status, ChannelStatusOfCode(i % 11));
  }
  block->Dispose();

  CGKtChannelRawData* states = CreateRawDataOfType(7);
  std::vector<uint8_t> bytes(8192, 1);
  ASSERT_TRUE(states->Store(8192, codes.data(), bytes.data()));
  EXPECT_EQ(states->GetValueChain()->GetChipCount(), 1u);
  EXPECT_EQ(states->GetStatusChain()->GetChipCount(), 1u);
  states->Dispose();

  // A data block never holds more than 8,192 samples.
  CGKtChannelRawData* big = CreateRawDataOfType(2);
  std::vector<uint16_t> more(8193, 0);
  std::vector<uint8_t> moreValues(8193 * 2, 0);
  EXPECT_FALSE(big->Store(8193, more.data(), moreValues.data()));
  EXPECT_EQ(big->MakeEmpty(0, 8193), 0);
  EXPECT_EQ(big->GetValueChain(), nullptr);
  big->Dispose();
}

TEST_F(RawData, APairSharesOneStatusByteAndTheMinHalfReturnsItOnce) {
  CMemoryChipManager& pool = GetMemoryChipManager();
  for (bool minFirst : {true, false}) {
    const size_t freeBefore = pool.GetFreeChipCount();
    const uint64_t totalBefore = pool.GetTotal();
    CGKtChannelRawData* min = CreateRawDataOfType(2);
    CGKtChannelRawData* max = CreateRawDataOfType(2);
    min->SetValuesPerSample(2);
    max->SetValuesPerSample(2);
    min->Pair(max);
    // Min and max of each sample side by side, as a min/max reader gives them.
    const uint16_t codes[] = {1, 2, 0, 10, 5, 0};
    const int16_t values[] = {-5, 9, 3, 4, 7, 8};
    ASSERT_TRUE(min->Store(3, codes, reinterpret_cast<const uint8_t*>(values)));
    EXPECT_EQ(min->GetStatusChain()->GetChipBytes(0)[0], 0x21);
    EXPECT_EQ(min->GetStatusChain()->GetChipBytes(0)[1], 0xA0);
    const int want[][4] = {{-5, 6, 9, 7}, {3, 0, 4, 3}, {7, 10, 8, 0}};
    for (int i = 0; i < 3; ++i) {
      int s1 = -1, s2 = -1;
      EXPECT_EQ(min->ValueAt(i, s1), want[i][0]);
      EXPECT_EQ(s1, want[i][1]);
      EXPECT_EQ(max->ValueAt(i, s2), want[i][2]);
      EXPECT_EQ(s2, want[i][3]);
    }
    EXPECT_EQ(max->GetStatusChain(), nullptr);  // it reads its partner's
    const size_t freeStored = pool.GetFreeChipCount();
    const size_t taken =
        freeBefore - freeStored + static_cast<size_t>((pool.GetTotal() - totalBefore) / kSampleChipSize);
    EXPECT_EQ(taken, 3u);  // two value chips and the one status chip
    (minFirst ? min : max)->Dispose();
    (minFirst ? max : min)->Dispose();
    // Each went back once: a status chip returned twice would be handed to two blocks.
    EXPECT_EQ(pool.GetFreeChipCount() - freeStored, 3u);
  }
}

TEST_F(RawData, StatusCodesMapBothWaysAndFloatsStoreThem) {
  const int toStatus[16] = {0, 6, 7, 8, 9, 10, 11, 12, 12, 9, 3, 0, 0, 0, 0, 0};
  for (int code = 0; code < 16; ++code) EXPECT_EQ(ChannelStatusOfCode(code), toStatus[code]) << code;
  CGKtChannelRawData* block = CreateRawDataOfType(4);
  ASSERT_EQ(block->MakeEmpty(0, 12), 1);
  for (int status : {0, 3, 6, 7, 8, 9, 10, 11, 12}) {
    block->SetValue(1, 2.5, status);
    int back = -1;
    EXPECT_EQ(block->ValueAt(1, back), 2.5);
    EXPECT_EQ(back, status);
  }
  EXPECT_EQ(block->GetStatusChain()->GetChipBytes(0)[1], 7);  // status 12 is code 7, whole byte
  block->SetValue(12, 1.0, 0);                                // outside: nothing
  int status = -1;
  EXPECT_EQ(block->ValueAt(0, status), 0.0);
  EXPECT_EQ(status, kStatusNoData);
  block->Dispose();
}

TEST_F(RawData, TwoStateAndEmptyBlocks) {
  CGKtChannelRawData* states = CreateRawDataOfType(7);
  const uint16_t codes[] = {0, 0, 0};
  const uint8_t bytes[] = {0, 5, 0};
  ASSERT_TRUE(states->Store(3, codes, bytes));
  double v = -1;
  int s = -1;
  for (int i = 0; i < 3; ++i) {
    states->GetValue(i, v, s);
    EXPECT_EQ(v, i == 1 ? 1.0 : 0.0);
  }
  states->GetMax(0, 2, v, s);
  EXPECT_EQ(v, 1.0);
  EXPECT_EQ(s, 0);
  states->Dispose();

  CGKtChannelRawData* empty = CreateRawDataOfType(2);
  ASSERT_EQ(empty->MakeEmpty(0, 5), 1);
  for (int i = 0; i < 5; ++i) {
    empty->GetValue(i, v, s);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(s, kStatusNoData);
  }
  empty->GetMax(0, 100, v, s);  // runs past the end; only samples without data
  EXPECT_EQ(v, -kMax);
  EXPECT_EQ(s, kStatusNoData);
  empty->Dispose();
}

TEST(RawAlarmData, BlocksWithoutAlarmsKeepNoBytes) {
  CGKtChannelRawAlarmData* block = CGKtChannelRawAlarmData::Create();
  uint8_t* bytes = block->EnsureSize(6);
  ASSERT_NE(bytes, nullptr);
  const uint8_t set[] = {0x80, 0x00, 0x05, 0x81, 0x02, 0x80};
  std::memcpy(bytes, set, 6);
  uint8_t bits = 0;
  int status = -1;
  block->GetBits(2, bits, status);
  EXPECT_EQ(bits, 5);
  EXPECT_EQ(status, 0);
  block->GetBits(3, bits, status);  // no alarm information
  EXPECT_EQ(bits, 0x80);
  EXPECT_EQ(status, 3);
  block->GetBitsInRange(1, 4, bits, status);
  EXPECT_EQ(bits, 0x07);
  EXPECT_EQ(status, 0);
  block->GetBitsInRange(5, 50, bits, status);  // only the stored bytes count
  EXPECT_EQ(bits, 0x00);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(block->EnsureSize(8193), nullptr);
  block->FreeBytes();
  block->GetBits(2, bits, status);
  EXPECT_EQ(bits, 0x80);
  EXPECT_EQ(status, 3);
  block->Dispose();
}

// The alarm bytes of a block are a chip of the sample pool, taken zeroed and given back when
// the block drops them or is disposed, so that the pool's chips hold all sample storage.
TEST_F(RawData, AlarmBytesAreAChipOfThePoolAndGoBackToIt) {
  CMemoryChipManager& pool = GetMemoryChipManager();
  CGKtChannelRawAlarmData* block = CGKtChannelRawAlarmData::Create();
  // A chip left dirty in the pool comes back zeroed.
  CChipChain* dirty = pool.TakeChips(kSampleChipSize);
  std::memset(dirty->GetChipBytes(0), 0x5A, kSampleChipSize);
  pool.ReturnChips(dirty);
  const size_t freeBefore = pool.GetFreeChipCount();
  const uint64_t totalBefore = pool.GetTotal();
  uint8_t* bytes = block->EnsureSize(kRawBlockCapacity);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(pool.GetFreeChipCount() + 1, freeBefore);
  EXPECT_EQ(pool.GetTotal(), totalBefore);
  for (int i = 0; i < kRawBlockCapacity; ++i) ASSERT_EQ(bytes[i], 0) << i;
  bytes[7] = 0x03;
  uint8_t bits = 0;
  int status = -1;
  block->GetBits(7, bits, status);
  EXPECT_EQ(bits, 0x03);
  EXPECT_EQ(status, 0);
  block->FreeBytes();
  EXPECT_EQ(pool.GetFreeChipCount(), freeBefore);
  ASSERT_NE(block->EnsureSize(100), nullptr);
  EXPECT_EQ(pool.GetFreeChipCount() + 1, freeBefore);
  block->Dispose();
  EXPECT_EQ(pool.GetFreeChipCount(), freeBefore);
}

}  // namespace
}  // namespace ost
