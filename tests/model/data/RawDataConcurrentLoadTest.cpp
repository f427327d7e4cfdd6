// Two loads at once on two threads, each from its own reader into its own blocks: every block
// holds what the same load gives alone (the read buffers and the chip pool are shared by no two
// loads' samples).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "model/data/RawData.h"
#include "model/memory/MemoryChipManager.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

constexpr int kBlocks = 12;

// Every sample's min and max values and statuses and its alarm kind, block after block, of one
// channel of a min/max reader.
struct SLoaded {
  std::vector<double> values;
  std::vector<int> statuses;
  std::vector<int> alarms;
  bool ok = true;
  bool operator==(const SLoaded&) const = default;
};

SLoaded Load(IFileAccess& reader, int channel, int rounds) {
  SLoaded out;
  for (int round = 0; round < rounds; ++round) {
    out = SLoaded{};
    for (int b = 0; b < kBlocks; ++b) {
      CGKtChannelRawData* min = CreateRawDataOfType(2);
      CGKtChannelRawData* max = CreateRawDataOfType(2);
      CGKtChannelRawAlarmData* alarms = CGKtChannelRawAlarmData::Create();
      min->SetValuesPerSample(2);
      max->SetValuesPerSample(2);
      min->Pair(max);
      const int start = b * kRawBlockCapacity;
      out.ok = out.ok && alarms->ReadFromFile(reader, channel, start, kRawBlockCapacity) == 1 &&
               min->ReadFromFileResult(reader, channel, start, kRawBlockCapacity) == kFaOk;
      for (int i = 0; i < min->GetCount(); ++i)
        for (const CGKtChannelRawData* half : {min, max}) {
          int status = -1;
          out.values.push_back(half->ValueAt(i, status));
          out.statuses.push_back(status);
        }
      for (int i = 0; i < alarms->GetCount(); ++i) {
        uint8_t bits = 0;
        int status = -1;
        alarms->GetBits(i, bits, status);
        out.alarms.push_back(bits | (status << 8));
      }
      alarms->Dispose();
      min->Dispose();
      max->Dispose();
    }
  }
  return out;
}

TEST(RawDataConcurrentLoads, TwoLoadsAtOnceGiveWhatEachGivesAlone) {
  CGKtChannelRawData::InstallAllocator(&GetPhysicalMemoryAllocator());
  test::SScriptedFileShape shape;
  shape.dataCount = kBlocks * kRawBlockCapacity;
  shape.minMax = true;
  shape.storageTypes = {2, 2, 2};
  CScriptedFileAccess first, second;
  test::ScriptDataFile(first, shape);
  test::ScriptDataFile(second, shape);
  // Different channels, so that a sample taken from the other load shows.
  const SLoaded wantFirst = Load(first, 0, 1), wantSecond = Load(second, 2, 1);
  ASSERT_TRUE(wantFirst.ok);
  ASSERT_EQ(wantFirst.values.size(), size_t{2} * kBlocks * kRawBlockCapacity);
  ASSERT_NE(wantFirst.values, wantSecond.values);
  SLoaded gotFirst, gotSecond;
  std::thread a([&] { gotFirst = Load(first, 0, 4); });
  std::thread b([&] { gotSecond = Load(second, 2, 4); });
  a.join();
  b.join();
  EXPECT_TRUE(gotFirst == wantFirst);
  EXPECT_TRUE(gotSecond == wantSecond);
}

}  // namespace
}  // namespace ost
