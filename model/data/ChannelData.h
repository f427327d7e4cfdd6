// The streams under a channel's data manager: a value stream holds the channel's values (or the
// minima or maxima of a min/max channel), an alarm stream its alarm states. A stream's children
// are its blocks, one per data block of every loaded file, in time order; the stream turns a
// document-wide index into a block and an index in it through the document's file blocks, and
// keeps the block it found last so that runs of queries at neighbouring indexes cost one lookup
// a block.
//
// Range queries inside one block go to the block in one call; across blocks each block folds
// its part of the range in turn, as a visit of every index would, where the over-range rules
// differ: across blocks a negative over-range sample ends
// a minimum query with -3.4028234663852886e38 and status 0 (a positive one a maximum query),
// inside a block it takes part with its stored value and its status.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/blocks/FileBlockManager.h"
#include "model/data/KtChannel.h"
#include "model/data/RawData.h"

namespace ost {

// The block a stream found last and the span it covers.
class CStreamCursor {
 public:
  explicit CStreamCursor(const CGFileBlockManager* blocks) : blocks_(blocks) {}
  // The local index of `index` in the stream's block that holds it (the block in *block, null
  // when the stream has fewer blocks); -1 and null when the index is outside the data.
  int64_t Locate(const CGCore& stream, int64_t index, CGCore*& block) const;
  void Reset() const {
    current_ = nullptr;
    first_ = -1;
    last_ = -2;
    lastStored_ = -2;
  }
  bool Covers(int64_t index) const { return current_ && first_ <= index && index <= last_; }
  int64_t First() const { return first_; }
  int64_t Last() const { return last_; }
  const CGFileBlockManager* Blocks() const { return blocks_; }

 private:
  const CGFileBlockManager* blocks_;
  mutable CGCore* current_ = nullptr;
  mutable int64_t first_ = -1;
  mutable int64_t last_ = -2;
  mutable int64_t lastStored_ = -2;
};

class CGKtChannelData : public CGKtChannel {
  CG_CLASS(CGKtChannelData, CGKtChannel)

 public:
  CGKtChannelData(CGCore* parent, const CGFileBlockManager* blocks) : CGKtChannel(parent, 0), cursor_(blocks) {}

  void GetValueAtIndex(int64_t index, double& value, int& status) const override;
  double GetRawValueAtIndex(int64_t index, int& status) const override;
  void SetValueAtIndex(int64_t index, double value, int status) override;
  void GetRawMinInRange(int64_t from, int64_t to, double& value, int& status) const override;
  void GetRawMaxInRange(int64_t from, int64_t to, double& value, int& status) const override;
  void GetMinMaxInRange(int64_t from, int64_t to, double& minimum, double& maximum, int& status) const override;
  // Value streams hold no alarm states; an analysis channel's alarm query ends here.
  void GetAlarmAtIndex(int64_t index, uint8_t& bits, int& status) const override { status = kStatusNoData; }

  void PrependValueBlock(CGCore* block) override;
  void AppendValueBlock(CGCore* block) override;
  void InsertValueBlock(CGCore* block, int position) override;
  void RemoveLastValueBlock() override;

  int GetDecimals() const override;
  double ToEngineering(double stored) const override;

  // ---- Statistics over [from, to]; only valid samples count, none counted gives status 3.
  virtual double GetMinValue(int64_t from, int64_t to, int& status) const;
  virtual double GetMaxValue(int64_t from, int64_t to, int& status) const;
  virtual double GetMeanValue(int64_t from, int64_t to, int& status) const;
  virtual double GetRms(int64_t from, int64_t to, int64_t& count, int& status) const;
  virtual double GetRmsValue(int64_t from, int64_t to, int& status) const;
  virtual double GetSum(int64_t from, int64_t to, int64_t& count, int& status) const;
  virtual double GetMinWithOverRange(int64_t from, int64_t to, int& status) const;
  virtual double GetMaxWithOverRange(int64_t from, int64_t to, int& status) const;
  virtual double GetSumValue(int64_t from, int64_t to, int64_t& count, int& status) const;

  // Visits every index from..to in order with its stored value and status, block by block;
  // `visit` (value, status) answers false to stop.
  template <class Visit>
  void ForEachValue(int64_t from, int64_t to, Visit&& visit) const {
    for (int64_t i = from; i <= to;) {
      int64_t local = -1;
      const CGKtChannelRawData* block = BlockAt(i, local);
      if (!block) {
        if (!visit(0.0, kStatusNoData)) return;
        ++i;
        continue;
      }
      // The rest of the span of the block found, within the range.
      const int64_t end = std::min(to, cursor_.Last());
      for (; i <= end; ++i, ++local) {
        int status = kStatusNoData;
        const double value = block->ValueAt(static_cast<int>(local), status);
        if (!visit(value, status)) return;
      }
    }
  }
  // Resets the found block (every attach and removal does).
  void ResetCursor() const { cursor_.Reset(); }

  // Hands from..to to `span` (block, local first, local last) block by block, in order; an
  // index whose block the stream lacks goes alone with a null block.
  template <class Span>
  void ForEachSpan(int64_t from, int64_t to, Span&& span) const {
    for (int64_t i = from; i <= to;) {
      int64_t local = -1;
      const CGKtChannelRawData* block = BlockAt(i, local);
      if (!block) {
        span(nullptr, 0, 0);
        ++i;
        continue;
      }
      const int64_t end = std::min(to, cursor_.Last());
      span(block, static_cast<int>(local), static_cast<int>(local + (end - i)));
      i = end + 1;
    }
  }

 protected:
  const CGKtChannelRawData* BlockAt(int64_t index, int64_t& local) const;

 private:
  CStreamCursor cursor_;
};

// The value stream of a logarithmic channel: its mean, RMS and sum are those of the engineering
// values.
class CGKtChannelDataLog : public CGKtChannelData {
  CG_CLASS(CGKtChannelDataLog, CGKtChannelData)

 public:
  using CGKtChannelData::CGKtChannelData;
  double GetMeanValue(int64_t from, int64_t to, int& status) const override;
  double GetRms(int64_t from, int64_t to, int64_t& count, int& status) const override;
  double GetRmsValue(int64_t from, int64_t to, int& status) const override;
  double GetSum(int64_t from, int64_t to, int64_t& count, int& status) const override;
  double GetSumValue(int64_t from, int64_t to, int64_t& count, int& status) const override;
};

class CGKtChannelAlarmData : public CGKtChannel {
  CG_CLASS(CGKtChannelAlarmData, CGKtChannel)

 public:
  CGKtChannelAlarmData(CGCore* parent, const CGFileBlockManager* blocks) : CGKtChannel(parent, 0), cursor_(blocks) {}

  void GetAlarmAtIndex(int64_t index, uint8_t& bits, int& status) const override;
  void GetAlarmInRange(int64_t from, int64_t to, uint8_t& bits, int& status) const override;
  // The alarm blocks attach through the value-block operations.
  void PrependValueBlock(CGCore* block) override;
  void AppendValueBlock(CGCore* block) override;
  void InsertValueBlock(CGCore* block, int position) override;
  void RemoveLastValueBlock() override;

 private:
  CStreamCursor cursor_;
};

// Block attachment shared by the streams: first, last, after the block at position - 1 (first
// at 0, last when there is none), and the last block given up.
void AttachFirst(CGCore& stream, CGCore* block);
void AttachLast(CGCore& stream, CGCore* block);
void AttachAt(CGCore& stream, CGCore* block, int position);
void RemoveLast(CGCore& stream);

}  // namespace ost
