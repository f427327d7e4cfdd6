// The sample operations of the Zy reader: runs of scans read across the segments.
#include <algorithm>
#include <climits>
#include <vector>

#include "fileaccess/blocks/BlockErrors.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"
#include "fileaccess/zy/ZyFileAccess.h"
#include "foundation/ByteOrder.h"

namespace ost {
namespace {

constexpr uint32_t kValueWidth = 4;
// The code of every scan of a channel whose values are not read.
constexpr uint16_t kUnreadCode = kFaStatusNoData;

// The common status code of a reserved value of a channel of kind 1 (measurement) or 2 (math).
uint16_t ZyStatusCode(uint16_t channelKind, int32_t value) {
  if (channelKind == 1) {
    switch (value) {
      case 32767: return kFaStatusPlusOver;    // +OVER
      case -32767: return kFaStatusMinusOver;  // -OVER
      case -32766: return kFaStatusSkip;       // SKIP
      case -32764: return kFaStatusLack;       // LACK
      case -32763: return kFaStatusInvalid;    // INVALID
      case 32762: return kFaStatusBlackOut;    // BLACK OUT
      case -32762: return kFaStatusUnknown;    // UNKNOWN
      default: return kFaStatusNormal;
    }
  }
  if (channelKind == 2) {
    switch (static_cast<uint32_t>(value)) {
      case 0x7FFF7FFFu: return kFaStatusPlusOver;
      case 0x80018001u: return kFaStatusMinusOver;
      case 0x80028002u: return kFaStatusSkip;
      case 0x80048004u: return kFaStatusLack;
      case 0x80058005u: return kFaStatusInvalid;
      default: return kFaStatusNormal;
    }
  }
  return kFaStatusNormal;
}

}  // namespace

int32_t CZyFileAccess::GetZyScanRange(int32_t first, int32_t count, int32_t& n) const {
  if (!FirstSegment()) return kFaBadArgument;
  int64_t fFirst = 0, scans = 0;
  const int32_t r = ScanSpan(fFirst, scans);
  if (r != kFaOk) return r;
  if (first < 0 || first >= scans) return MapNktBlockError(kBlockIndex);
  n = static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(count, scans - first), 0, INT32_MAX));
  return kFaOk;
}

template <class Read>
int32_t CZyFileAccess::WalkRun(int32_t first, int32_t n, Read&& read) const {
  int64_t fFirst = 0, scans = 0;
  const int32_t r = ScanSpan(fFirst, scans);
  if (r != kFaOk) return r;
  const int64_t runEnd = static_cast<int64_t>(first) + n;
  for (const CZyDataBlock* segment : Segments()) {
    int64_t segmentFirst = 0, segmentCount = 0;
    // A segment without its data information holds no scans of the run.
    if (SegmentSpan(*segment, segmentFirst, segmentCount) != kFaOk) continue;
    const int64_t start = segmentFirst - fFirst;
    const int64_t lo = std::max<int64_t>(start, first);
    const int64_t hi = std::min<int64_t>(start + segmentCount, runEnd);
    if (lo >= hi) continue;
    const int take = static_cast<int>(hi - lo);
    const int64_t from = lo - start;
    const CZySampleDataBlock* sample = segment->SampleData();
    // Checked before anything is read or sized by the count.
    if (!sample || from + take > static_cast<int64_t>(sample->GetHeldScans())) return MapNktBlockError(kBlockMissing);
    int got = 0;
    const int br = read(*sample, from, take, static_cast<size_t>(lo - first), got);
    if (br != kBlockOk) return MapNktBlockError(br);
    if (got < take) return MapNktBlockError(kBlockMissing);
  }
  return kFaOk;
}

template <class T, class Read, class Store>
int32_t CZyFileAccess::WalkRunThrough(int32_t first, int32_t n, Read&& read, Store&& store) const {
  std::vector<T> work;
  return WalkRun(first, n, [&](const CZySampleDataBlock& sample, int64_t from, int take, size_t at, int& got) {
    // WalkRun has checked that the segment holds these scans: the buffer is bounded by its body.
    work.assign(static_cast<size_t>(take), T{});
    const int br = read(sample, from, take, std::span<T>(work), got);
    for (int i = 0; br == kBlockOk && i < got; ++i) store(at + static_cast<size_t>(i), work[static_cast<size_t>(i)]);
    return br;
  });
}

int32_t CZyFileAccess::PrepareRun(int32_t channel, int32_t first, int32_t count, const void* buffer,
                                  const int32_t* scansRead, SChannelRun& run) const {
  if (!buffer || !scansRead) return kFaBadArgument;
  if (!FirstSegment() || !FindBlock<CNKTDataScanInfoBlock>(kZyDataScanInfoBlockId)) return kFaBadArgument;
  const int32_t r = ChannelEntry(channel, run.info, run.entry);
  if (r != kFaOk) return r;
  return GetZyScanRange(first, count, run.n);
}

int32_t CZyFileAccess::ReadChannelValues(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                         int32_t* scansRead) {
  SChannelRun run;
  int32_t r = PrepareRun(channel, firstScan, scanCount, buffer, scansRead, run);
  if (r != kFaOk) return r;
  if (run.entry.ValueWidth() == kValueWidth) {
    r = WalkRunThrough<int32_t>(
        firstScan, run.n,
        [&](const CZySampleDataBlock& sample, int64_t from, int take, std::span<int32_t> out, int& got) {
          return sample.ReadValues(run.entry, from, take, out, got);
        },
        [&](size_t at, int32_t value) {
          ByteWriter::Over({buffer + at * kValueWidth, kValueWidth}).i32At(0, value);
        });
    if (r != kFaOk) return r;
  }
  *scansRead = run.n;
  return kFaOk;
}

int32_t CZyFileAccess::ReadChannelStatusKinds(int32_t channel, int32_t firstScan, int32_t scanCount, uint8_t* buffer,
                                              int32_t* scansRead) {
  SChannelRun run;
  int32_t r = PrepareRun(channel, firstScan, scanCount, buffer, scansRead, run);
  if (r != kFaOk) return r;
  r = WalkRunThrough<uint16_t>(
      firstScan, run.n,
      [&](const CZySampleDataBlock& sample, int64_t from, int take, std::span<uint16_t> out, int& got) {
        return sample.ReadStatusWords(run.entry, from, take, out, got);
      },
      [&](size_t at, uint16_t word) { buffer[at] = static_cast<uint8_t>(word & 0x0F); });
  if (r != kFaOk) return r;
  *scansRead = run.n;
  return kFaOk;
}

int32_t CZyFileAccess::ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                       int32_t* scansRead) {
  SChannelRun run;
  int32_t r = PrepareRun(channel, firstScan, scanCount, buffer, scansRead, run);
  if (r != kFaOk) return r;
  SNKTChannelKey key;
  r = MapNktBlockError(run.info->GetKey(key));
  if (r != kFaOk) return r;
  // Every segment the run needs must hold its scans before a code is written.
  r = WalkRun(firstScan, run.n, [](const CZySampleDataBlock&, int64_t, int take, size_t, int& got) {
    got = take;
    return static_cast<int>(kBlockOk);
  });
  if (r != kFaOk) return r;
  std::fill(buffer, buffer + run.n, kUnreadCode);
  if (run.entry.ValueWidth() == kValueWidth) {
    r = WalkRunThrough<int32_t>(
        firstScan, run.n,
        [&](const CZySampleDataBlock& sample, int64_t from, int take, std::span<int32_t> out, int& got) {
          return sample.ReadValues(run.entry, from, take, out, got);
        },
        [&](size_t at, int32_t value) { buffer[at] = ZyStatusCode(key.kind, value); });
    if (r != kFaOk) return r;
  }
  *scansRead = run.n;
  return kFaOk;
}

int32_t CZyFileAccess::ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                         int32_t* scansRead) {
  return ReadStatusCodes(channel, firstScan, scanCount, buffer, scansRead);
}

int32_t CZyFileAccess::ReadScanTimes(int32_t firstScan, int32_t scanCount, SFATime* times, int32_t* scansRead) {
  if (!times || !scansRead) return kFaBadArgument;
  if (!FirstSegment()) return kFaBadArgument;
  int32_t n = 0;
  int32_t r = GetZyScanRange(firstScan, scanCount, n);
  if (r != kFaOk) return r;
  r = WalkRunThrough<SZyDateTime>(
      firstScan, n,
      [](const CZySampleDataBlock& sample, int64_t from, int take, std::span<SZyDateTime> out, int& got) {
        return sample.ReadScanTimes(from, take, out, got);
      },
      [&](size_t at, const SZyDateTime& t) { times[at] = ZyDateTimeToFaTime(t); });
  if (r != kFaOk) return r;
  *scansRead = n;
  return kFaOk;
}

}  // namespace ost
