// A CGChannel over arrays a test fills: values, per-sample statuses (0 when not given), min/max
// pairs (the value itself when not given) and alarm bits. Calls are counted; the extremes over a
// range come from blocks of 64 samples indexed by a sparse table, so a query costs at most two
// partial blocks and one table look-up whatever the range. Several channels may share one
// sample store (the benchmarks' 50 channels over 10^7 samples).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/framework/Channel.h"

namespace ost::test {

struct SampleStore {
  std::vector<double> values;
  std::vector<uint8_t> statuses;  // empty: every sample valid
  std::vector<uint8_t> alarms;    // empty: no alarm
  std::vector<double> minimums;   // empty: the value
  std::vector<double> maximums;

  // The range index; call after the arrays are filled (the channel does it on first use).
  void BuildIndex();
  bool Valid(int64_t i) const { return statuses.empty() || statuses[static_cast<size_t>(i)] == 0; }
  double Min(int64_t i) const {
    return minimums.empty() ? values[static_cast<size_t>(i)] : minimums[static_cast<size_t>(i)];
  }
  double Max(int64_t i) const {
    return maximums.empty() ? values[static_cast<size_t>(i)] : maximums[static_cast<size_t>(i)];
  }
  // Extremes over the valid samples of [first, last]; false when there is none.
  bool RangeMinMax(int64_t first, int64_t last, double& minimum, double& maximum) const;

  static constexpr int64_t kBlock = 64;
  // Level k, block b: extremes of blocks b .. b + 2^k - 1.
  std::vector<std::vector<double>> blockMin, blockMax;
  bool indexed = false;
};

class FakeChannel : public CGChannel {
 public:
  FakeChannel() : store_(std::make_shared<SampleStore>()) {}
  explicit FakeChannel(std::shared_ptr<SampleStore> store) : store_(std::move(store)) {}

  SampleStore& Store() { return *store_; }
  // Values with status 0.
  void SetValues(std::vector<double> values) {
    store_->values = std::move(values);
    store_->indexed = false;
  }
  void SetStatuses(std::vector<uint8_t> statuses) {
    store_->statuses = std::move(statuses);
    store_->indexed = false;
  }
  void SetAlarms(std::vector<uint8_t> alarms) { store_->alarms = std::move(alarms); }

  int GetSampleCount() const override { return static_cast<int>(store_->values.size()); }
  void GetSample(int64_t index, double* value, int* status) const override;
  void GetSampleMin(int64_t index, double* value, int* status) const override;
  void GetSampleMax(int64_t index, double* value, int* status) const override;
  void GetSampleMinMax(int64_t index, double* minimum, double* maximum, int* status) const override;
  void GetAlarm(int64_t index, uint8_t* alarm, int* status) const override;
  void GetRangeMinMax(int64_t first, int64_t last, double* minimum, double* maximum, int* status) const override;

  mutable int64_t sampleCalls = 0;
  mutable int64_t rangeCalls = 0;
  mutable int64_t alarmCalls = 0;

 private:
  bool InRange(int64_t i) const { return i >= 0 && i < static_cast<int64_t>(store_->values.size()); }
  std::shared_ptr<SampleStore> store_;
};

}  // namespace ost::test
