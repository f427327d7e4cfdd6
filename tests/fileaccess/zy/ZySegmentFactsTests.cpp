// What the reader finds once at open against the blocks themselves. The first and last
// segments' data information (their spans, L's interval and last scan time, F's interval): on
// files whose segments lack their data information, hold a short one, a second one, run
// backwards or are one, the span, the times and the interval the queries give, and their result
// codes, are those computed from the data information blocks as the file holds them. The batch
// information: wherever it stands, repeated or cut, the batch and printout texts are those of a
// file that holds only its first batch information.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/blocks/BlockErrors.h"
#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/zy/ZyBlockFactory.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"
#include "fileaccess/zy/ZyFileAccess.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

// A segment's data information as the file holds it: the first child of its id, decoded.
const CZyDataInfoBlock* DataInfoOf(const CFileBlock* block) {
  const auto* segment = dynamic_cast<const CCompoundBlock*>(block);
  if (!segment) return nullptr;
  for (const auto& child : segment->Children())
    if (child->GetId() == kZyDataInfoBlockId) {
      auto* info = dynamic_cast<CZyDataInfoBlock*>(child.get());
      if (info) info->Decode(nullptr, 0);
      return info;
    }
  return nullptr;
}

struct SSpan {
  int32_t result = kFaBadArgument;
  int64_t first = 0, count = 0;
};

SSpan SpanOf(const CZyDataInfoBlock* info) {
  SSpan s;
  if (!info) return s;
  uint32_t f = 0, n = 0;
  int r = info->GetFirstScanNumber(f);
  if (r == kBlockOk) r = info->GetScanCount(n);
  s.result = MapNktBlockError(r);
  if (r == kBlockOk) s.first = f, s.count = n;
  return s;
}

int32_t Saturated(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The time of absolute scan `scan` from L's data information, as the format defines it.
int32_t TimeOf(const CZyDataInfoBlock* l, int64_t scan, SFATime& time) {
  time = kZyNoTime;
  if (!l) return kFaBadArgument;
  const SSpan span = SpanOf(l);
  if (span.result != kFaOk) return span.result;
  uint32_t interval = 0;
  SZyDateTime last;
  int r = l->GetScanInterval(interval);
  if (r == kBlockOk) r = l->GetLastScanTime(last);
  if (r != kBlockOk) return MapNktBlockError(r);
  int64_t lastMs = 0;
  if (!ZyDateTimeToMilliseconds(last, lastMs)) return kFaOk;
  const __int128 ms =
      static_cast<__int128>(lastMs) - static_cast<__int128>(span.first + span.count - 1 - scan) * interval;
  if (ms >= INT64_MIN && ms <= INT64_MAX) time = FaTimeOfMilliseconds(static_cast<int64_t>(ms));
  return kFaOk;
}

bool SameTime(const SFATime& a, const SFATime& b) {
  return a.seconds == b.seconds && a.numerator == b.numerator && a.denominator == b.denominator;
}

// The answers the queries must give, from the blocks.
struct SExpected {
  int32_t deviceResult = kFaOk;
  int32_t dataCount = 0, triggerScan = 0, interval = 0;
  SFATime triggerTime = kZyNoTime;
  int32_t headerResult = kFaOk;
  int64_t firstScan = 0, lastScan = 0;
  SFATime firstTime = kZyNoTime, lastTime = kZyNoTime;
  int32_t rangeResult = kFaOk, range = 0;
};

SExpected FromTheBlocks(const std::vector<uint8_t>& bytes) {
  CMemoryBlockInput input(bytes);
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  EXPECT_EQ(ReadBlockSequence(input, GetZyBlockFactory(), blocks, damage), kBlockOk);
  std::vector<const CFileBlock*> segments;
  for (const auto& b : blocks)
    if (b->GetId() == kZyDataBlockId) segments.push_back(b.get());
  SExpected e;
  if (segments.empty()) return e;
  const CZyDataInfoBlock* f = DataInfoOf(segments.front());
  const CZyDataInfoBlock* l = DataInfoOf(segments.back());
  const SSpan fs = SpanOf(f), ls = SpanOf(l);
  int32_t r = fs.result;
  if (r == kFaOk) r = ls.result;
  const int64_t scans = std::max<int64_t>(ls.first + ls.count - fs.first, 0);
  e.deviceResult = e.headerResult = e.rangeResult = r;
  if (r != kFaOk) return e;
  e.range = Saturated(std::min<int64_t>(1000, scans));
  if (scans <= 0) e.rangeResult = MapNktBlockError(kBlockIndex);
  SZyDateTime last;
  uint32_t interval = 0;
  r = MapNktBlockError(l->GetLastScanTime(last));
  if (r == kFaOk) r = MapNktBlockError(f->GetScanInterval(interval));
  e.deviceResult = r;
  if (r == kFaOk) {
    e.dataCount = Saturated(scans);
    e.triggerScan = Saturated(scans - 1);
    e.interval = static_cast<int32_t>(interval);
    int64_t ms = 0;
    e.triggerTime = ZyDateTimeToMilliseconds(last, ms) ? FaTimeOfMilliseconds(ms) : kZyNoTime;
  }
  r = MapNktBlockError(l->GetLastScanTime(last));
  if (r == kFaOk) r = TimeOf(l, fs.first, e.firstTime);
  e.headerResult = r;
  if (r == kFaOk) {
    e.firstScan = fs.first;
    e.lastScan = fs.first + scans - 1;
    int64_t ms = 0;
    e.lastTime = ZyDateTimeToMilliseconds(last, ms) ? FaTimeOfMilliseconds(ms) : kZyNoTime;
  } else {
    e.firstTime = kZyNoTime;
  }
  return e;
}

TEST(ZySegmentFacts, SpanTimesAndIntervalAnswerAsTheDataInformationBlocks) {
  test::ScopedTz zone{"JST-9"};
  int refused = 0, answered = 0;
  for (bool big : {true, false}) {
    test::ZyFileSpec three = test::SampleZyFile();
    three.segments.insert(three.segments.begin() + 1, three.segments[0]);
    three.segments[1].info.first = 104;
    test::ZyFileSpec backwards = test::SampleZyFile();
    std::swap(backwards.segments[0], backwards.segments[1]);
    test::ZyFileSpec one = test::SampleZyFile();
    one.segments.resize(1);
    for (const test::ZyFileSpec& spec : {test::SampleZyFile(), three, backwards, one}) {
      const std::vector<test::BlockSpec> blocks = test::ZyFileBlocks(spec, big);
      std::vector<std::vector<test::BlockSpec>> files = {blocks};
      // Each segment's data information left out, cut short, or a short one before it.
      for (size_t top = 0; top < blocks.size(); ++top) {
        if (blocks[top].id != kZyDataBlockId) continue;
        for (size_t child = 0; child < blocks[top].children.size(); ++child) {
          if (blocks[top].children[child].id != kZyDataInfoBlockId) continue;
          for (int fault = 0; fault < 3; ++fault) {
            std::vector<test::BlockSpec> f = blocks;
            auto& children = f[top].children;
            test::BlockSpec cut = children[child];
            cut.data.resize(20);
            // Without its data information, a segment can hold no sample data either.
            if (fault == 0)
              std::erase_if(children, [](const test::BlockSpec& b) {
                return b.id == kZyDataInfoBlockId || b.id == kZySampleDataBlockId;
              });
            if (fault == 1) children[child] = cut;
            if (fault == 2) children.insert(children.begin() + static_cast<std::ptrdiff_t>(child), cut);
            files.push_back(f);
          }
        }
      }
      for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(std::to_string(spec.segments.size()) + " segments, file " + std::to_string(i) +
                     (big ? " big" : " host"));
        const std::vector<uint8_t> bytes = test::BlockFileBuilder(big).Build(files[i]);
        for (bool information : {true, false}) {
          CZyFileAccess reader;
          CMemoryBlockInput input(bytes);
          const int32_t opened = information ? reader.OpenForInformation(input) : reader.OpenFromBytes(bytes);
          ASSERT_EQ(opened, kFaOk);
          const SExpected e = FromTheBlocks(bytes);
          // A failing query leaves its record cleared: only its values are compared.
          _SFADeviceInfo device;
          ClearRecord(device);
          EXPECT_EQ(reader.GetDeviceInfo(&device), e.deviceResult);
          if (e.deviceResult == kFaOk) {
            EXPECT_EQ(device.dataCount, e.dataCount);
            EXPECT_EQ(device.triggerScan, e.triggerScan);
            EXPECT_EQ(device.scanIntervalMs, e.interval);
            EXPECT_TRUE(SameTime(device.triggerTime, e.triggerTime));
          }
          _SFAFileHeader header;
          ClearRecord(header);
          EXPECT_EQ(reader.GetFileHeader(&header), e.headerResult);
          if (e.headerResult == kFaOk) {
            EXPECT_EQ(header.firstScan, e.firstScan);
            EXPECT_EQ(header.lastScan, e.lastScan);
            EXPECT_TRUE(SameTime(header.firstScanTime, e.firstTime));
            EXPECT_TRUE(SameTime(header.lastScanTime, e.lastTime));
          }
          int32_t n = 0;
          EXPECT_EQ(reader.GetZyScanRange(0, 1000, n), e.rangeResult);
          if (e.rangeResult == kFaOk) {
            EXPECT_EQ(n, e.range);
          }
          ++(e.deviceResult == kFaOk && e.headerResult == kFaOk ? answered : refused);
        }
      }
    }
  }
  // The files reach both answers and refusals.
  EXPECT_GT(answered, 0);
  EXPECT_GT(refused, 0);
}

// Every answer of the batch and printout text queries, result codes and record bytes.
std::string BatchAnswers(CZyFileAccess& r) {
  std::string a;
  const auto add = [&a](int32_t result, const auto& record) {
    a.append(reinterpret_cast<const char*>(&result), sizeof result);
    a.append(reinterpret_cast<const char*>(&record), sizeof record);
  };
  _SFABatchInfo batch;
  ClearRecord(batch);
  add(r.GetBatchInfo(&batch), batch);
  int32_t count = -1;
  add(r.GetBatchCommentCount(&count), count);
  add(r.GetTextFieldCount(&count), count);
  for (int32_t i = -1; i <= 10; ++i) {
    _SFATextField field;
    ClearRecord(field);
    add(r.GetTextField(i, &field), field);
    _SFABatchComment comment;
    ClearRecord(comment);
    add(r.GetBatchComment(i, &comment), comment);
  }
  return a;
}

TEST(ZySegmentFacts, TheFirstBatchInformationAnswersWhereverItStands) {
  for (bool big : {true, false}) {
    const std::vector<test::BlockSpec> blocks = test::ZyFileBlocks(test::SampleZyFile(), big);
    const auto at = std::find_if(blocks.begin(), blocks.end(),
                                 [](const test::BlockSpec& b) { return b.id == kZyBatchInfoBlockId; });
    ASSERT_NE(at, blocks.end());
    test::BlockSpec other = *at;
    for (size_t i = 8; i < other.data.size(); i += 3) other.data[i] = static_cast<uint8_t>('a' + i % 26);
    test::BlockSpec cut = *at;
    cut.data.resize(30);
    std::vector<test::BlockSpec> without = blocks;
    without.erase(without.begin() + (at - blocks.begin()));
    // Each file, and the file of its first batch information alone.
    std::vector<std::pair<std::vector<test::BlockSpec>, std::vector<test::BlockSpec>>> cases;
    cases.push_back({blocks, blocks});
    cases.push_back({without, without});
    for (const test::BlockSpec& first : {*at, other, cut}) {
      std::vector<test::BlockSpec> front = without, twice = without, alone = without;
      front.insert(front.begin(), first);
      alone.push_back(first);
      cases.push_back({front, alone});
      for (const test::BlockSpec& second : {*at, other, cut}) {
        twice = without;
        twice.push_back(first);
        twice.insert(twice.begin() + 3, second);
        std::vector<test::BlockSpec> single = without;
        single.insert(single.begin() + 3, second);
        cases.push_back({twice, single});
      }
    }
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(std::to_string(i) + (big ? " big" : " host"));
      const std::vector<uint8_t> file = test::BlockFileBuilder(big).Build(cases[i].first);
      const std::vector<uint8_t> reference = test::BlockFileBuilder(big).Build(cases[i].second);
      for (bool information : {true, false}) {
        CZyFileAccess reader, expected;
        CMemoryBlockInput input(file), referenceInput(reference);
        ASSERT_EQ(information ? reader.OpenForInformation(input) : reader.OpenFromBytes(file), kFaOk);
        ASSERT_EQ(information ? expected.OpenForInformation(referenceInput) : expected.OpenFromBytes(reference), kFaOk);
        EXPECT_EQ(BatchAnswers(reader), BatchAnswers(expected));
      }
    }
  }
}

}  // namespace
}  // namespace ost
