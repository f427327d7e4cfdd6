/*
 * Serves samples, alarms and range extremes to tests from a SampleStore held in memory, and counts
 * the calls made. FakeChannel checks the index and reads single samples straight from the store.
 * Range queries go through an index of block extremes that the first of them builds; it is not
 * refreshed while indexed stays set, so values changed later would leave it stale.
 */
#include "tests/support/graph/FakeChannel.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace ost::test {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}

// Level k holds at b the extremes of the 2^k blocks from b on. With 5 blocks the levels have 5, 4
// and 2 entries. Blocks without a valid sample keep the infinities, which change no minimum or
// maximum.
void SampleStore::BuildIndex() {
  const int64_t n = static_cast<int64_t>(values.size());
  const int64_t blocks = (n + kBlock - 1) / kBlock;
  blockMin.assign(1, std::vector<double>(static_cast<size_t>(blocks), kInf));
  blockMax.assign(1, std::vector<double>(static_cast<size_t>(blocks), -kInf));
  for (int64_t i = 0; i < n; ++i) {
    if (!Valid(i)) continue;
    const size_t b = static_cast<size_t>(i / kBlock);
    blockMin[0][b] = std::min(blockMin[0][b], Min(i));
    blockMax[0][b] = std::max(blockMax[0][b], Max(i));
  }
  for (int64_t span = 2; span <= blocks; span *= 2) {
    const auto& lowMin = blockMin.back();
    const auto& lowMax = blockMax.back();
    std::vector<double> mn(static_cast<size_t>(blocks - span + 1)), mx(mn.size());
    for (size_t b = 0; b < mn.size(); ++b) {
      mn[b] = std::min(lowMin[b], lowMin[b + static_cast<size_t>(span / 2)]);
      mx[b] = std::max(lowMax[b], lowMax[b + static_cast<size_t>(span / 2)]);
    }
    // Last in the loop, because growing the vectors can invalidate lowMin and lowMax.
    blockMin.push_back(std::move(mn));
    blockMax.push_back(std::move(mx));
  }
  indexed = true;
}

// Both ends are inclusive and clamped to the samples. Ranges with whole blocks between their end
// blocks need BuildIndex first. On false the outputs are left untouched.
bool SampleStore::RangeMinMax(int64_t first, int64_t last, double& minimum, double& maximum) const {
  const int64_t n = static_cast<int64_t>(values.size());
  first = std::max<int64_t>(first, 0);
  last = std::min(last, n - 1);
  if (last < first) return false;
  double mn = kInf, mx = -kInf;
  auto scan = [&](int64_t from, int64_t to) {
    for (int64_t i = from; i <= to; ++i) {
      if (!Valid(i)) continue;
      mn = std::min(mn, Min(i));
      mx = std::max(mx, Max(i));
    }
  };
  const int64_t fb = first / kBlock, lb = last / kBlock;
  if (lb - fb <= 1) {
    scan(first, last);
  } else {
    scan(first, (fb + 1) * kBlock - 1);
    scan(lb * kBlock, last);
    // Two overlapping spans cover the middle blocks, which is harmless for extremes. For blocks 3
    // to 7, count is 5, level 2 and span 4: the entries at 3 and 4 cover 3 to 6 and 4 to 7.
    const int64_t from = fb + 1, count = lb - fb - 1;
    const int level = std::bit_width(static_cast<uint64_t>(count)) - 1;
    const int64_t span = int64_t{1} << level;
    const auto& lm = blockMin[static_cast<size_t>(level)];
    const auto& lx = blockMax[static_cast<size_t>(level)];
    mn = std::min({mn, lm[static_cast<size_t>(from)], lm[static_cast<size_t>(from + count - span)]});
    mx = std::max({mx, lx[static_cast<size_t>(from)], lx[static_cast<size_t>(from + count - span)]});
  }
  // Still infinity against minus infinity when no sample in the range was valid.
  if (mn > mx) return false;
  minimum = mn;
  maximum = mx;
  return true;
}

// Out of range, only the status is written; the value keeps what the caller had.
void FakeChannel::GetSample(int64_t index, double* value, int* status) const {
  ++sampleCalls;
  if (!InRange(index)) {
    *status = CG_SAMPLE_NO_DATA;
    return;
  }
  *value = store_->values[static_cast<size_t>(index)];
  *status = store_->statuses.empty() ? CG_SAMPLE_VALID : store_->statuses[static_cast<size_t>(index)];
}

void FakeChannel::GetSampleMin(int64_t index, double* value, int* status) const {
  double ignored = 0;
  GetSampleMinMax(index, value, &ignored, status);
}

void FakeChannel::GetSampleMax(int64_t index, double* value, int* status) const {
  double ignored = 0;
  GetSampleMinMax(index, &ignored, value, status);
}

void FakeChannel::GetSampleMinMax(int64_t index, double* minimum, double* maximum, int* status) const {
  ++sampleCalls;
  if (!InRange(index)) {
    *status = CG_SAMPLE_NO_DATA;
    return;
  }
  *minimum = store_->Min(index);
  *maximum = store_->Max(index);
  *status = store_->statuses.empty() ? CG_SAMPLE_VALID : store_->statuses[static_cast<size_t>(index)];
}

// Unlike the sample getters it clears its output when there is no data, and it does not consult
// the sample's own status.
void FakeChannel::GetAlarm(int64_t index, uint8_t* alarm, int* status) const {
  ++alarmCalls;
  if (!InRange(index) || store_->alarms.empty()) {
    *status = CG_SAMPLE_NO_DATA;
    *alarm = 0;
    return;
  }
  *alarm = store_->alarms[static_cast<size_t>(index)];
  *status = CG_SAMPLE_VALID;
}

void FakeChannel::GetRangeMinMax(int64_t first, int64_t last, double* minimum, double* maximum, int* status) const {
  ++rangeCalls;
  if (!store_->indexed) store_->BuildIndex();
  *status = store_->RangeMinMax(first, last, *minimum, *maximum) ? CG_SAMPLE_VALID : CG_SAMPLE_NO_DATA;
}

}  // namespace ost::test
