// A channel of the colour-bar tests: a function of the data number gives the value (and the
// minimum and maximum of display data), a status table overrides single samples, and every
// sample query is counted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "model/data/KtChannel.h"

namespace ost::test {

class BarChannel : public CGKtChannel {
 public:
  BarChannel(double lo, double hi, int count) : lo_(lo), hi_(hi), count_(count) {}

  std::function<double(int64_t)> value = [](int64_t n) { return static_cast<double>(n); };
  std::function<double(int64_t)> minimum = [this](int64_t n) { return value(n) - 1.0; };
  std::function<double(int64_t)> maximum = [this](int64_t n) { return value(n) + 1.0; };
  std::map<int64_t, int> statuses;
  mutable int64_t queries = 0;

  int GetDataCount() const override { return count_; }
  double GetSpanLow() const override { return lo_; }
  double GetSpanHigh() const override { return hi_; }
  int IsShown() const override { return 1; }
  void GetValueAtIndex(int64_t n, double& v, int& status) const override { Answer(n, value, v, status); }
  void GetMinAtIndex(int64_t n, double& v, int& status) const override { Answer(n, minimum, v, status); }
  void GetMaxAtIndex(int64_t n, double& v, int& status) const override { Answer(n, maximum, v, status); }

 private:
  void Answer(int64_t n, const std::function<double(int64_t)>& f, double& v, int& status) const {
    ++queries;
    const auto it = statuses.find(n);
    status = it == statuses.end() ? 0 : it->second;
    v = f(n);
  }
  double lo_, hi_;
  int count_;
};

}  // namespace ost::test
