// A data document for the scale calculation: loaded from a scripted reader whose samples a
// formula gives, with its channel table as the Display Group Setting screen hands it over, and
// the judge of a channel's range: a visit of every sample through the per-sample query.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/data/RawData.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "screens/settings/ScaleCalculation.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost::test {

class CFormulaReader : public CScriptedFileAccess {
 public:
  std::function<double(int channel, int64_t scan, int t)> value;
  double SampleValue(int channel, int64_t scan, int t) const override {
    return value ? value(channel, scan, t) : CScriptedFileAccess::SampleValue(channel, scan, t);
  }
};

class CScaleDocument : public IReaderOpener, public IHostDocument {
 public:
  // `channels` channels of 16-bit values, single-value or min/max, `dataCount` scans.
  CScaleDocument(int channels, int32_t dataCount, bool minMax, std::function<double(int, int64_t, int)> value = {}) {
    SScriptedFileShape shape;
    shape.dataCount = dataCount;
    shape.storageTypes.assign(static_cast<size_t>(channels), 2);
    shape.minMax = minMax;
    ScriptDataFile(reader_, shape);
    reader_.value = std::move(value);
    SetReaderOpener(this);
    doc_ = std::make_unique<CGDataDoc>(nullptr, 0, this);
    doc_->NewDocument();
    loaded_ = doc_->LoadDocument(u"/data/scale.ksd") == 1;
    SetReaderOpener(nullptr);
    if (CGChannelManager* m = doc_->GetChannelManager())
      for (int i = 0; i < m->GetChannelCount(); ++i) channels_.push_back(m->GetChannelSetting(i));
    table_ = channels_;
  }
  ~CScaleDocument() override = default;

  bool Loaded() const { return loaded_; }
  CGDataDoc& Doc() { return *doc_; }
  const CGKtDefaultChSetting* Channel(int i) const { return channels_.at(static_cast<size_t>(i)); }
  // What the screen hands the calculation.
  SScaleCalcChannels Channels(int nameMode = 0) const {
    SScaleCalcChannels c;
    c.dataKind = doc_->GetFileKindCode();
    c.dataCount = doc_->GetDataCount();
    c.table = table_.data();
    c.tableSize = static_cast<int>(table_.size());
    c.nameMode = nameMode;
    return c;
  }
  std::vector<const CGKtDefaultChSetting*>& Table() { return table_; }

  // The judge (on the document's own channels): the smallest and largest valid sample, each read alone (the minimum of
  // the minima and the maximum of the maxima for min/max data); false without a valid one.
  bool VisitRange(int channel, double& lower, double& upper) const {
    const CGKtDefaultChSetting* c = Channel(channel);
    lower = std::numeric_limits<double>::infinity();
    upper = -lower;
    const bool minMax = (doc_->GetFileKindCode() & kDataKindMinMax) != 0;
    for (int64_t i = 0; i < doc_->GetDataCount(); ++i) {
      double low = 0, high = 0;
      int lowStatus = kStatusNoData, highStatus = kStatusNoData;
      if (minMax) {
        c->GetMinAtIndex(i, low, lowStatus);
        c->GetMaxAtIndex(i, high, highStatus);
      } else {
        c->GetValueAtIndex(i, low, lowStatus);
        high = low;
        highStatus = lowStatus;
      }
      if (lowStatus == kStatusValid) lower = std::min(lower, low);
      if (highStatus == kStatusValid) upper = std::max(upper, high);
    }
    return lower <= upper;
  }

  // ---- The document's ports
  IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(IFileAccess*) override {}
  CString GetPathName() const override { return path_; }
  void SetPathName(const CString& path, bool) override { path_ = path; }
  void SetModifiedFlag(bool) override {}
  bool IsModified() const override { return false; }
  bool DoSave(const char16_t*) override { return true; }

 private:
  CFormulaReader reader_;
  std::unique_ptr<CGDataDoc> doc_;
  std::vector<const CGKtDefaultChSetting*> channels_;  // the document's own
  std::vector<const CGKtDefaultChSetting*> table_;     // what the calculation is handed
  CString path_;
  bool loaded_ = false;
};

}  // namespace ost::test
