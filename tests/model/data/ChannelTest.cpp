#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/blocks/FileBlockManager.h"
#include "model/data/ChannelData.h"
#include "model/data/ChannelDataMgr.h"
#include "model/data/ChannelManager.h"
#include "model/memory/MemoryAllocator.h"
#include "model/memory/MemoryChipManager.h"
#include "tests/support/ScriptedDataFile.h"

namespace ost {
namespace {

using test::SScriptedFileShape;

constexpr double kMax = kOverRangeValue;

// A reader whose samples follow a table the test sets (value and code by scan), for every
// channel and both values of a pair.
class CTableReader : public CScriptedFileAccess {
 public:
  std::vector<double> values;
  std::vector<uint16_t> codes;
  std::vector<uint8_t> alarms;
  double SampleValue(int channel, int64_t scan, int t) const override {
    return scan < static_cast<int64_t>(values.size()) ? values[static_cast<size_t>(scan)] + t
                                                      : CScriptedFileAccess::SampleValue(channel, scan, t);
  }
  uint16_t SampleStatus(int, int64_t scan, int) const override {
    return scan < static_cast<int64_t>(codes.size()) ? codes[static_cast<size_t>(scan)] : 0;
  }
  uint8_t SampleAlarm(int, int64_t scan) const override {
    return scan < static_cast<int64_t>(alarms.size()) ? alarms[static_cast<size_t>(scan)] : 0x80;
  }
};

std::set<int> StreamBlockCountsOf(const CGChannelManager& channels) {
  std::set<int> counts;
  for (int i = 0; i < channels.GetChannelCount(); ++i) {
    const CGCore* manager = channels.GetChannelSetting(i)->GetFirstChild();
    for (CGCore* stream = manager->GetFirstChild(); stream; stream = stream->GetNextSibling()) {
      counts.insert(stream->GetChildCount());
    }
  }
  return counts;
}

// A document's file blocks and channels without the document.
struct Model {
  explicit Model(CScriptedFileAccess& reader, bool analysis = false) : reader_(reader) {
    CGKtChannelRawData::InstallAllocator(&GetPhysicalMemoryAllocator());
    channels = new CGChannelManager(&root, 0);
    built = channels->Build(reader, &blocks, analysis);
  }
  // Loads a file block of the reader, appended (or before, or inserted at a data-block position).
  CGFileBlock* Add(int before = 0, int insertAt = -1) {
    CGFileBlock* block = blocks.AddFileBlock(reader_, u"scripted.nkt");
    if (!block) return nullptr;
    const int loaded = insertAt >= 0 ? channels->InsertFileBlock(reader_, *block, insertAt)
                                     : channels->LoadFileBlock(reader_, *block, before);
    if (!loaded) {
      block->Dispose();
      return nullptr;
    }
    if (insertAt >= 0) {
      // After the file blocks holding the first insertAt data blocks.
      int seen = 0;
      CGFileBlock* after = nullptr;
      for (int i = 0; i < blocks.GetBlockCount() && seen < insertAt; ++i) {
        after = blocks.GetBlock(i);
        seen += after->GetDataBlockCount();
      }
      if (after) {
        block->InsertAfter(after);
        blocks.InvalidateCache();
      } else {
        blocks.PrependBlock(block);
      }
    } else if (before) {
      blocks.PrependBlock(block);
    } else {
      blocks.AppendBlock(block);
    }
    return block;
  }
  // The block count of every stream of every channel, which must all be one number.
  std::set<int> StreamBlockCounts() const { return StreamBlockCountsOf(*channels); }

  CGCore root;
  CGFileBlockManager blocks;
  CGChannelManager* channels;
  int built = 0;

 private:
  CScriptedFileAccess& reader_;
};

TEST(ChannelManager, BuildsFileAndAnalysisChannels) {
  CScriptedFileAccess reader;
  SScriptedFileShape shape;
  shape.storageTypes = {2, 3, 4, 7, 8, 9};
  test::ScriptDataFile(reader, shape);
  Model withAnalysis(reader, true);
  ASSERT_EQ(withAnalysis.built, 1);
  EXPECT_EQ(withAnalysis.channels->GetFileChannelCount(), 6);
  EXPECT_EQ(withAnalysis.channels->GetChannelCount(), 206);
  EXPECT_EQ(withAnalysis.channels->GetChannelSetting(206), nullptr);
  EXPECT_EQ(withAnalysis.channels->GetChannelSetting(-1), nullptr);
  const CGKtDefaultChSetting* first = withAnalysis.channels->GetAnalysisResultChannel(0);
  const CGKtDefaultChSetting* last = withAnalysis.channels->GetAnalysisResultChannel(199);
  EXPECT_EQ(CString(first->GetNameText()), CString(u"CHH001"));
  EXPECT_EQ(CString(last->GetTagText()), CString(u"TagCHH200"));
  EXPECT_EQ(CString(last->GetTagCommentText()), CString(u"TagCommentCHH200"));
  EXPECT_EQ(last->GetChannelKind(), 260);
  EXPECT_EQ(last->GetIndexInManager(), 205);
  EXPECT_TRUE(last->HasNoData());
  EXPECT_FALSE(last->IsSelectable());
  EXPECT_EQ(withAnalysis.channels->GetAnalysisResultChannel(200), nullptr);
  EXPECT_EQ(withAnalysis.channels->FindChannelByName(u"CHB0"), withAnalysis.channels->GetChannelSetting(1));
  EXPECT_EQ(withAnalysis.channels->HasTwoStateChannel(), 1);

  // No channels of their own: still the 200 results. A min/max file never gets them.
  for (int32_t& c : reader.channelCounts.counts) c = -1;
  reader.channelCounts.counts[2] = 0;
  Model none(reader, true);
  EXPECT_EQ(none.channels->GetChannelCount(), 200);
  reader.header.familyCode = 0x11010002;
  Model minMax(reader, false);
  EXPECT_EQ(minMax.channels->GetAnalysisResultChannel(0), nullptr);
  // Bit 0 wins over bit 1; neither bit, or a failed record, builds nothing.
  EXPECT_EQ(DataKindOfFlags(0x3), 1);
  reader.header.familyCode = 0x11010000;
  EXPECT_EQ(Model(reader).built, 0);
  reader.header.familyCode = 0x11010001;
  reader.channelCounts.counts[0] = 2;
  reader.channels.failingIndex = 1;
  Model failed(reader);
  EXPECT_EQ(failed.built, 0);
  EXPECT_EQ(failed.channels->GetChannelCount(), 0);
}

TEST(ChannelManager, CalibrationCountsAnswerUnknownFirst) {
  CScriptedFileAccess reader;
  SScriptedFileShape shape;
  shape.storageTypes = {2, 2, 2};
  test::ScriptDataFile(reader, shape);
  reader.channels.entries[0].inputCorrection = 1;
  reader.channels.entries[2].inputCorrection = 1;
  EXPECT_EQ(Model(reader).channels->CountCalibratedChannels(), 2);
  reader.channels.entries[1].inputCorrection = -1;
  EXPECT_EQ(Model(reader).channels->CountCalibratedChannels(), -1);
}

// Every stream of every channel holds one block per data block, whatever the order files come
// in, with and without analysis channels, for both data kinds.
TEST(ChannelManager, EveryStreamHasOneBlockPerDataBlock) {
  for (bool minMax : {false, true}) {
    for (bool analysis : {false, true}) {
      CScriptedFileAccess reader;
      SScriptedFileShape shape;
      shape.minMax = minMax;
      shape.storageTypes = {2, 4, 7, 1};  // type 1 has no block class: it gets no-data blocks
      shape.dataCount = 8192 * 2 + 5;
      test::ScriptDataFile(reader, shape);
      Model m(reader, analysis && !minMax);
      ASSERT_EQ(m.built, 1);
      ASSERT_NE(m.Add(), nullptr);
      EXPECT_EQ(m.StreamBlockCounts(), std::set<int>{3});
      ASSERT_NE(m.Add(1), nullptr);  // before
      EXPECT_EQ(m.StreamBlockCounts(), std::set<int>{6});
      reader.device.dataCount = 10;
      ASSERT_NE(m.Add(0, 3), nullptr);  // between the two files
      EXPECT_EQ(m.StreamBlockCounts(), std::set<int>{7});
      // The last file grew: its last data block is read again and more follow.
      CGFileBlock* last = m.blocks.GetLastBlock();
      reader.device.dataCount = 8192 * 4;
      CGFileBlock grown;
      ASSERT_EQ(grown.Load(reader), 1);
      ASSERT_EQ(m.channels->RefreshFileBlock(reader, grown, *last), 1);
      EXPECT_EQ(m.StreamBlockCounts(), std::set<int>{8});  // blocks 2 and 3 of that file: one new
      // A read that fails attaches nothing to any stream.
      reader.sampleResult = kFaReadFailure;
      reader.device.dataCount = 100;
      EXPECT_EQ(m.Add(), nullptr);
      EXPECT_EQ(m.StreamBlockCounts(), std::set<int>{8});
    }
  }
}

// What a load may change in the channels: every stream's blocks (the nodes themselves), each
// block's sample count and range summary, and the answers of the file channels at some indexes.
struct SChannelsState {
  std::vector<const CGCore*> blocks;
  std::vector<int> counts;
  std::vector<bool> summaries;
  std::vector<double> values;
  bool operator==(const SChannelsState&) const = default;
};

SChannelsState StateOf(const CGChannelManager& channels, int64_t dataCount) {
  SChannelsState state;
  for (int i = 0; i < channels.GetChannelCount(); ++i) {
    const CGKtDefaultChSetting* s = channels.GetChannelSetting(i);
    for (const CGCore* stream = s->GetFirstChild()->GetFirstChild(); stream; stream = stream->GetNextSibling()) {
      for (const CGCore* block = stream->GetFirstChild(); block; block = block->GetNextSibling()) {
        state.blocks.push_back(block);
        if (const auto* raw = CGCast<CGKtChannelRawData>(block)) {
          state.counts.push_back(raw->GetCount());
          state.summaries.push_back(raw->HasSummary());
        } else {
          state.counts.push_back(CGCast<CGKtChannelRawAlarmData>(block)->GetCount());
        }
      }
    }
    if (i >= channels.GetFileChannelCount()) continue;
    for (int64_t n = 0; n < dataCount; n += 613) {
      double low = 0, high = 0;
      int status = -1;
      s->GetMinMaxAtIndex(n, low, high, status);
      state.values.insert(state.values.end(), {low, high, static_cast<double>(status)});
    }
  }
  return state;
}

// A load of a second file's samples (two data blocks) behind, in front of or between the two
// loaded files, or the refresh of the last of them that grew: failed at each of its reads in
// turn, it answers 0 and leaves every channel as it was; run again without the fault, it gives
// what a load that never failed gives.
TEST(ChannelManager, ALoadFailedAtAnyReadLeavesEveryChannelAsItWas) {
  enum class EOp { kAppend, kPrepend, kInsert, kRefresh };
  struct SCase {
    const char* name;
    bool minMax;
    bool analysis;
    EOp op;
  };
  const SCase cases[] = {
      {"append", false, false, EOp::kAppend},
      {"prepend", false, false, EOp::kPrepend},
      {"insert", false, false, EOp::kInsert},
      {"refresh", false, false, EOp::kRefresh},
      {"append min/max", true, false, EOp::kAppend},
      {"prepend min/max", true, false, EOp::kPrepend},
      {"refresh min/max", true, false, EOp::kRefresh},
      {"append with analysis", false, true, EOp::kAppend},
      {"refresh with analysis", false, true, EOp::kRefresh},
  };
  constexpr int32_t kFirstFile = 8192 + 5;  // two data blocks a file
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CScriptedFileAccess reader;
    SScriptedFileShape shape;
    shape.minMax = c.minMax;
    shape.storageTypes = {2, 4, 7, 1};  // type 1: no-data blocks
    shape.dataCount = kFirstFile;
    test::ScriptDataFile(reader, shape);
    // Two files loaded, each block's range summary made; then the operation with reader call
    // `failAt` (counted from the operation's first; 0 none) failing. Answers the operation's
    // result and calls, with the channels' state before and after.
    struct SRun {
      int result = -1;
      int calls = 0;
      SChannelsState before, after, retried;
    };
    auto run = [&](int failAt) {
      SRun r;
      reader.failingCall = 0;
      reader.device.dataCount = kFirstFile;
      Model m(reader, c.analysis);
      EXPECT_EQ(m.built, 1);
      EXPECT_NE(m.Add(), nullptr);
      EXPECT_NE(m.Add(), nullptr);
      for (int i = 0; i < m.channels->GetChannelCount(); ++i) {
        const CGKtDefaultChSetting* s = m.channels->GetChannelSetting(i);
        const CGKtChannel* stream = c.minMax ? s->GetMinStream() : s->GetValueStream();
        double low = 0, high = 0;
        int status = -1;
        stream->GetMinMaxInRange(0, 8191, low, high, status);
        stream->GetMinMaxInRange(kFirstFile, kFirstFile + 8191, low, high, status);
      }
      r.before = StateOf(*m.channels, m.blocks.GetDataCount());
      CGFileBlock* last = m.blocks.GetLastBlock();
      reader.device.dataCount = c.op == EOp::kRefresh ? kFirstFile + 8192 : 8192 + 10;
      CGFileBlock* loaded = m.blocks.AddFileBlock(reader, u"scripted.nkt");
      if (!loaded) {
        ADD_FAILURE() << "the second file's block";
        return r;
      }
      auto operate = [&] {
        switch (c.op) {
          case EOp::kAppend: return m.channels->LoadFileBlock(reader, *loaded, 0);
          case EOp::kPrepend: return m.channels->LoadFileBlock(reader, *loaded, 1);
          case EOp::kInsert: return m.channels->InsertFileBlock(reader, *loaded, 2);
          case EOp::kRefresh: break;
        }
        return m.channels->RefreshFileBlock(reader, *loaded, *last);
      };
      const int first = reader.calls;
      reader.failingCall = failAt ? first + failAt : 0;
      r.result = operate();
      r.calls = reader.calls - first;
      reader.failingCall = 0;
      r.after = StateOf(*m.channels, m.blocks.GetDataCount());
      if (!r.result) {
        // Run again without the fault on the channels the failure left.
        EXPECT_EQ(operate(), 1);
        r.retried = StateOf(*m.channels, m.blocks.GetDataCount());
      }
      EXPECT_EQ(StreamBlockCountsOf(*m.channels), std::set<int>{c.op == EOp::kRefresh ? 5 : 6});
      loaded->Dispose();
      return r;
    };
    const SRun clean = run(0);
    ASSERT_EQ(clean.result, 1);
    ASSERT_GT(clean.calls, 8);
    EXPECT_NE(clean.after, clean.before);
    for (int n = 1; n <= clean.calls; ++n) {
      SCOPED_TRACE("read " + std::to_string(n) + " of " + std::to_string(clean.calls));
      const SRun failed = run(n);
      EXPECT_EQ(failed.result, 0) << "a failed read reported as success";
      EXPECT_TRUE(failed.after == failed.before) << "the channels changed";
      EXPECT_EQ(failed.retried.counts, clean.after.counts);
      EXPECT_EQ(failed.retried.values, clean.after.values);
    }
  }
}

TEST(ChannelManager, SamplesReadBackAsTheReaderGaveThemInEveryOrder) {
  CTableReader reader;
  SScriptedFileShape shape;
  shape.minMax = true;
  shape.storageTypes = {2, 3};
  shape.dataCount = 9000;
  test::ScriptDataFile(reader, shape);
  for (int i = 0; i < 9000; ++i) {
    reader.values.push_back(i % 500);
    reader.codes.push_back(static_cast<uint16_t>(i % 13 == 0 ? 1 : 0));
  }
  Model m(reader);
  ASSERT_NE(m.Add(), nullptr);
  reader.device.dataCount = 100;
  ASSERT_NE(m.Add(1), nullptr);  // 100 data in front
  const CGKtDefaultChSetting* channel = m.channels->GetChannelSetting(1);
  for (int64_t n : {0, 99, 100, 100 + 8191, 100 + 8192, 100 + 8999}) {
    const int64_t scan = n < 100 ? n : n - 100;
    double low = 0, high = 0;
    int lowStatus = -1, highStatus = -1;
    channel->GetMinMaxAtIndexPair(n, low, lowStatus, high, highStatus);
    EXPECT_DOUBLE_EQ(low, (scan % 500) * 0.1) << n;  // one decimal
    EXPECT_DOUBLE_EQ(high, (scan % 500 + 1) * 0.1) << n;
    EXPECT_EQ(lowStatus, scan % 13 == 0 ? 6 : 0) << n;
  }
  double value = 0;
  int status = -1;
  channel->GetValueAtIndex(5, value, status);  // a min/max channel has no single value
  EXPECT_EQ(status, kStatusNoData);
  channel->GetMinAtIndex(9100, value, status);  // past the data
  EXPECT_EQ(status, kStatusNoData);
}

// The same samples in one block (the block's own answer) and across blocks (every index
// visited) give the same extremes, except where an over-range sample rules.
TEST(ValueStream, FastAndSlowRangesAgreeButForOverRange) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    CTableReader reader;
    SScriptedFileShape shape;
    shape.storageTypes = {3};
    shape.dataCount = 300;
    test::ScriptDataFile(reader, shape);
    const bool overRange = round % 2 == 1;
    for (int i = 0; i < 300; ++i) {
      reader.values.push_back(static_cast<double>(random() % 1000));
      const int r = static_cast<int>(random() % 10);
      reader.codes.push_back(static_cast<uint16_t>(r == 0                ? 10
                                                   : overRange && r == 1 ? 1
                                                   : overRange && r == 2 ? 2
                                                                         : 0));
    }
    Model whole(reader);
    ASSERT_NE(whole.Add(), nullptr);
    // The same 300 samples as three files of 100: ranges across them take the visiting path.
    CTableReader* parts = &reader;
    Model split(*parts);
    std::vector<double> values = reader.values;
    std::vector<uint16_t> codes = reader.codes;
    for (int f = 0; f < 3; ++f) {
      reader.values.assign(values.begin() + f * 100, values.begin() + f * 100 + 100);
      reader.codes.assign(codes.begin() + f * 100, codes.begin() + f * 100 + 100);
      reader.device.dataCount = 100;
      ASSERT_NE(split.Add(), nullptr);
    }
    const CGKtChannel* a = whole.channels->GetChannelSetting(0)->GetValueStream();
    const CGKtChannel* b = split.channels->GetChannelSetting(0)->GetValueStream();
    for (int q = 0; q < 50; ++q) {
      int64_t from = random() % 300, to = random() % 300;
      if (from > to) std::swap(from, to);
      double va = 0, vb = 0, ha = 0, hb = 0;
      int sa = -1, sb = -1;
      bool under = false, over = false, any = false;
      for (int64_t i = from; i <= to; ++i) {
        under = under || codes[static_cast<size_t>(i)] == 2;
        over = over || codes[static_cast<size_t>(i)] == 1;
        any = any || codes[static_cast<size_t>(i)] != 10;
      }
      a->GetRawMinInRange(from, to, va, sa);
      b->GetRawMinInRange(from, to, vb, sb);
      const bool crosses = from / 100 != to / 100;
      if (!crosses) {
        EXPECT_EQ(va, vb);  // both in one block
        EXPECT_EQ(sa, sb);
      } else if (under) {
        // Across blocks the negative over-range ends the query; in one block it takes part.
        EXPECT_EQ(vb, -kMax);
        EXPECT_EQ(sb, 0);
        EXPECT_NE(sa, 3);
      } else if (over || !any) {
        EXPECT_EQ(sb, any ? 0 : 3);
      } else {
        EXPECT_EQ(va, vb) << from << ".." << to;
        EXPECT_EQ(sa, sb);
      }
      a->GetMinMaxInRange(from, to, va, ha, sa);
      b->GetMinMaxInRange(from, to, vb, hb, sb);
      EXPECT_EQ(va, vb);  // min/max has one rule in both paths
      EXPECT_EQ(ha, hb);
      EXPECT_EQ(sa, sb);
    }
  }
}

TEST(ValueStream, StatisticsAndOverRangeExtremes) {
  CTableReader reader;
  SScriptedFileShape shape;
  shape.storageTypes = {2};
  shape.dataCount = 6;
  test::ScriptDataFile(reader, shape);
  reader.values = {5, 3, 4, 10, 2, 8};
  reader.codes = {0, 1, 2, 10, 0, 0};  // valid, over, under, no data, valid, valid
  Model m(reader);
  ASSERT_NE(m.Add(), nullptr);
  const CGKtDefaultChSetting* setting = m.channels->GetChannelSetting(0);
  const auto* stream = CGCast<CGKtChannelData>(setting->GetValueStream());
  int status = -1;
  EXPECT_DOUBLE_EQ(stream->GetMinWithOverRange(0, 2, status), 0.3);  // the current 3, status 7
  EXPECT_EQ(status, 7);
  EXPECT_DOUBLE_EQ(stream->GetMaxWithOverRange(0, 5, status), 0.5);  // ended by the over-range at 1
  EXPECT_EQ(status, 6);
  EXPECT_DOUBLE_EQ(stream->GetMeanValue(0, 5, status), (5 + 2 + 8) / 3.0 * 0.1);
  EXPECT_EQ(status, 0);
  int64_t count = 0;
  EXPECT_DOUBLE_EQ(stream->GetSum(0, 5, count, status), 15.0);
  EXPECT_EQ(count, 3);
  EXPECT_DOUBLE_EQ(stream->GetRms(0, 5, count, status), std::sqrt((25 + 4 + 64) / 3.0));
  EXPECT_DOUBLE_EQ(stream->GetMinValue(0, 5, status), 0.2);
  EXPECT_DOUBLE_EQ(stream->GetMeanValue(3, 3, status), 0.0);  // nothing valid
  EXPECT_EQ(status, 3);
}

// The blocks of the analysis channels take chips only when the analysis writes a result, and
// a refresh of the last file keeps the results written.
TEST(ChannelManager, AnalysisBlocksTakeChipsOnlyWhenWritten) {
  CScriptedFileAccess reader;
  SScriptedFileShape shape;
  shape.storageTypes = {2};
  shape.dataCount = 8192 + 100;
  test::ScriptDataFile(reader, shape);
  Model m(reader, true);
  CMemoryChipManager& pool = GetMemoryChipManager();
  const uint64_t before = pool.GetTotal() - pool.GetFreeChipCount() * kSampleChipSize;
  CGFileBlock* last = m.Add();
  ASSERT_NE(last, nullptr);
  const uint64_t inUse = pool.GetTotal() - pool.GetFreeChipCount() * kSampleChipSize - before;
  // The file channel's blocks alone: 2 value chips and a status chip, then 1 and 1.
  EXPECT_EQ(inUse, 5 * kSampleChipSize);

  CGKtDefaultChSetting* result = m.channels->GetAnalysisResultChannel(7);
  double value = 0;
  int status = -1;
  result->GetValueAtIndex(8200, value, status);
  EXPECT_EQ(status, 3);
  result->SetValueAtIndex(8200, 2.5, 0);
  result->SetValueAtIndex(8201, 7.0, 6);
  result->GetValueAtIndex(8200, value, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value, 2.5);
  result->GetValueAtIndex(8202, value, status);
  EXPECT_EQ(status, 3);
  result->GetValueAtIndex(5, value, status);  // the first block was never written
  EXPECT_EQ(status, 3);

  reader.device.dataCount = 8192 * 2 + 1;
  CGFileBlock grown;
  ASSERT_EQ(grown.Load(reader), 1);
  ASSERT_EQ(m.channels->RefreshFileBlock(reader, grown, *last), 1);
  EXPECT_EQ(m.StreamBlockCounts(), std::set<int>{3});
  result->GetValueAtIndex(8200, value, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value, 2.5);
  result->GetValueAtIndex(8201, value, status);
  EXPECT_EQ(status, 6);
  result->GetValueAtIndex(8202, value, status);
  EXPECT_EQ(status, 3);
}

TEST(AlarmStream, BlocksWithoutAlarmsHoldNothingAndAnalysisChannelsHaveNone) {
  CTableReader reader;
  SScriptedFileShape shape;
  shape.storageTypes = {2};
  shape.dataCount = 10;
  test::ScriptDataFile(reader, shape);
  Model m(reader, true);
  ASSERT_NE(m.Add(), nullptr);  // no alarm in any sample
  reader.alarms = {0x80, 0x01, 0x04};
  ASSERT_NE(m.Add(), nullptr);
  const CGKtDefaultChSetting* channel = m.channels->GetChannelSetting(0);
  const CGKtChannel* alarms = channel->GetAlarmStream();
  EXPECT_FALSE(CGCast<CGKtChannelRawAlarmData>(alarms->GetFirstChild())->HasBytes());
  uint8_t bits = 0;
  int status = -1;
  channel->GetAlarmAtIndex(4, bits, status);
  EXPECT_EQ(bits, 0x80);
  EXPECT_EQ(status, 3);
  channel->GetAlarmInRange(10, 12, bits, status);
  EXPECT_EQ(bits, 0x05);
  EXPECT_EQ(status, 0);
  channel->GetAlarmInRange(5, 11, bits, status);  // across the two blocks
  EXPECT_EQ(bits & 0x7F, 0x01);
  EXPECT_EQ(status, 0);
  bits = 9;
  status = 9;
  channel->GetAlarmInRange(3, 2, bits, status);  // an empty range leaves the caller's values
  EXPECT_EQ(bits, 9);
  EXPECT_EQ(status, 9);
  const CGKtDefaultChSetting* result = m.channels->GetAnalysisResultChannel(0);
  result->GetAlarmAtIndex(0, bits, status);
  EXPECT_EQ(status, 3);
  result->GetDataManager()->GetAlarmAtIndex(0, bits, status);  // no loop through the value stream
  EXPECT_EQ(status, 3);
}

}  // namespace
}  // namespace ost
