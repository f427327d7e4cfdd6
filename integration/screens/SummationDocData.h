// The integration graphs' view of a document with the integration document's queries (group
// channel count, group colours, row values, channel series), whatever type it is: the screen
// wraps its document in this adapter and hands the adapter to its graphs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "integration/screens/SummationGraphPorts.h"

namespace ost {

template <class Doc>
class CSummationDocGraphData : public ISummationGraphData {
 public:
  explicit CSummationDocGraphData(Doc* document) : document_(document) {}
  void SetDocument(Doc* document) { document_ = document; }
  Doc* GetDocument() const { return document_; }

  int GetGroupChannelCount(int group) const override { return document_ ? document_->GetGroupChannelCount(group) : -1; }
  int GetGroupColors(int group, int count, COLORREF* out) const override {
    if (!document_ || count <= 0) return document_ ? 0 : -1;
    // The document answers its colours as ints.
    std::vector<int> colors(static_cast<size_t>(count), 0);
    const int n = document_->GetGroupColors(group, count, colors.data());
    for (int i = 0; i < std::min(n, count); ++i) out[i] = static_cast<COLORREF>(colors[i]);
    return n;
  }
  int GetRowValues(int period, int year, int month, int day, int group, int row, int count,
                   double* out) const override {
    return document_ ? document_->GetRowValues(period, year, month, day, group, row, count, out) : 0;
  }
  int GetChannelSeries(int period, int year, int month, int day, int group, int slot, int count,
                       double* out) const override {
    return document_ ? document_->GetChannelSeries(period, year, month, day, group, slot, count, out) : 0;
  }

 private:
  Doc* document_;
};

}  // namespace ost
