/*
 * Answers point, range and statistics queries on a channel's value and alarm streams by turning
 * document-wide indexes into blocks and local positions. Lookups go through the stream's cursor,
 * which asks the file block manager only when the index leaves the span found last; const queries
 * move it too, so readers of one stream share that state. Extremes and alarms of a range inside
 * one block come from that block in one call, and longer ranges are folded block by block. Each
 * attach or removal resets the cursor. The logarithmic stream sums converted samples, whereas the
 * plain one sums stored values.
 */
#include "model/data/ChannelData.h"

#include <cmath>

namespace ost {

// Callers must test the block, not the returned index: when the manager knows the index but the
// stream has no such child, the result is a usable local index with a null block.
int64_t CStreamCursor::Locate(const CGCore& stream, int64_t index, CGCore*& block) const {
  if (Covers(index)) {
    block = current_;
    return index - first_;
  }
  int number = -1;
  int64_t start = 0;
  int32_t count = 0, stored = 0;
  if (!blocks_ || !blocks_->LocateDataBlock(index, number, start, count, stored)) {
    Reset();
    block = nullptr;
    return -1;
  }
  // The manager's block number doubles as the child position, so a stream's blocks must stand in
  // the same order as the manager's.
  current_ = stream.GetChild(number);
  first_ = start;
  // The span follows count, not stored: with start 1000, count 500 and stored 300 the cursor
  // covers 1000 to 1499, and index 1350 goes to the block as 350.
  last_ = start + count - 1;
  lastStored_ = start + stored - 1;
  block = current_;
  if (!current_) {
    // The stream lacks the block: the span reads as no data, and is looked up again next time.
    const int64_t local = index - first_;
    // The local index is taken first because Reset sets first_ to -1.
    Reset();
    return local;
  }
  return index - first_;
}

void AttachFirst(CGCore& stream, CGCore* block) {
  if (block) block->PrependTo(&stream);
}

void AttachLast(CGCore& stream, CGCore* block) {
  if (block) block->AppendTo(&stream);
}

void AttachAt(CGCore& stream, CGCore* block, int position) {
  if (!block) return;
  if (position <= 0) {
    block->PrependTo(&stream);
  } else if (CGCore* before = stream.GetChild(position - 1)) {
    block->InsertAfter(before);
  } else {
    block->AppendTo(&stream);
  }
}

void RemoveLast(CGCore& stream) {
  if (CGCore* last = stream.GetLastChild()) {
    last->Detach();
    last->Dispose();
  }
}

// ---- Value stream

const CGKtChannelRawData* CGKtChannelData::BlockAt(int64_t index, int64_t& local) const {
  CGCore* block = nullptr;
  local = cursor_.Locate(*this, index, block);
  // The cast is unchecked, so only CGKtChannelRawData blocks may be attached to a value stream.
  // After a hit the cursor describes this block, which callers use to turn other indexes into
  // local ones.
  return static_cast<const CGKtChannelRawData*>(block);
}

void CGKtChannelData::GetValueAtIndex(int64_t index, double& value, int& status) const {
  int64_t local = -1;
  if (const CGKtChannelRawData* block = BlockAt(index, local)) {
    block->GetValue(static_cast<int>(local), value, status);
    return;
  }
  value = 0.0;
  status = kStatusNoData;
}

double CGKtChannelData::GetRawValueAtIndex(int64_t index, int& status) const {
  int64_t local = -1;
  if (const CGKtChannelRawData* block = BlockAt(index, local)) return block->ValueAt(static_cast<int>(local), status);
  status = kStatusNoData;
  return 0.0;
}

void CGKtChannelData::SetValueAtIndex(int64_t index, double value, int status) {
  int64_t local = -1;
  if (const CGKtChannelRawData* block = BlockAt(index, local)) {
    const_cast<CGKtChannelRawData*>(block)->SetValue(static_cast<int>(local), value, status);
  }
}

void CGKtChannelData::GetRawMinInRange(int64_t from, int64_t to, double& value, int& status) const {
  int64_t local = -1;
  const CGKtChannelRawData* block = BlockAt(from, local);
  // BlockAt has just moved the cursor to the block of `from`, so Covers(to) means both ends lie in
  // it. With First() at 1000, a range 1010 to 1020 becomes local 10 to 20.
  if (block && cursor_.Covers(to)) {
    block->GetMin(static_cast<int>(local), static_cast<int>(to - cursor_.First()), value, status);
    return;
  }
  if (to < from) {
    value = 0.0;
    status = kStatusNoData;
    return;
  }
  CGKtChannelRawData::SExtremeFold fold;
  fold.value = kOverRangeValue;
  ForEachSpan(from, to, [&](const CGKtChannelRawData* part, int first, int last) {
    // ForEachSpan cannot be stopped, so once a block has decided the result the remaining ones are
    // still looked up but no longer folded.
    if (part && !fold.decided) part->FoldRawMin(first, last, fold);
  });
  const bool under = fold.decided;
  const double minimum = fold.value;
  if (under) {
    value = -kOverRangeValue;
    status = kStatusValid;
  } else if (!fold.any) {
    value = 0.0;
    status = kStatusNoData;
  } else {
    value = minimum;
    status = kStatusValid;
  }
}

void CGKtChannelData::GetRawMaxInRange(int64_t from, int64_t to, double& value, int& status) const {
  int64_t local = -1;
  const CGKtChannelRawData* block = BlockAt(from, local);
  if (block && cursor_.Covers(to)) {
    block->GetMax(static_cast<int>(local), static_cast<int>(to - cursor_.First()), value, status);
    return;
  }
  if (to < from) {
    value = 0.0;
    status = kStatusNoData;
    return;
  }
  CGKtChannelRawData::SExtremeFold fold;
  fold.value = -kOverRangeValue;
  ForEachSpan(from, to, [&](const CGKtChannelRawData* part, int first, int last) {
    if (part && !fold.decided) part->FoldRawMax(first, last, fold);
  });
  const bool over = fold.decided;
  const double maximum = fold.value;
  if (over) {
    value = kOverRangeValue;
    status = kStatusValid;
  } else if (!fold.any) {
    value = 0.0;
    status = kStatusNoData;
  } else {
    value = maximum;
    status = kStatusValid;
  }
}

void CGKtChannelData::GetMinMaxInRange(int64_t from, int64_t to, double& minimum, double& maximum, int& status) const {
  int64_t local = -1;
  const CGKtChannelRawData* block = BlockAt(from, local);
  if (block && cursor_.Covers(to) && to >= from) {
    block->GetMinMax(static_cast<int>(local), static_cast<int>(to - cursor_.First()), minimum, maximum, status);
    return;
  }
  // Starting inverted marks an empty result: if no block contributes a sample, low stays above
  // high and the query reports no data.
  double low = kOverRangeValue, high = -kOverRangeValue;
  if (to >= from) {
    ForEachSpan(from, to, [&](const CGKtChannelRawData* part, int first, int last) {
      if (part) part->FoldMinMax(first, last, low, high);
    });
  }
  if (to < from || low > high) {
    minimum = maximum = 0.0;
    status = kStatusNoData;
    return;
  }
  minimum = low;
  maximum = high;
  status = kStatusValid;
}

void CGKtChannelData::PrependValueBlock(CGCore* block) {
  AttachFirst(*this, block);
  // The cursor has to forget its block: one put in front shifts the document-wide indexes of those
  // behind it, so the remembered span would be stale.
  ResetCursor();
}

void CGKtChannelData::AppendValueBlock(CGCore* block) {
  AttachLast(*this, block);
  ResetCursor();
}

void CGKtChannelData::InsertValueBlock(CGCore* block, int position) {
  AttachAt(*this, block, position);
  ResetCursor();
}

void CGKtChannelData::RemoveLastValueBlock() {
  RemoveLast(*this);
  // The removed block may be the one the cursor points to, and it has just been disposed of.
  ResetCursor();
}

int CGKtChannelData::GetDecimals() const {
  const auto* parent = CGCast<CGKtChannel>(GetParent());
  return parent ? parent->GetDecimals() : 0;
}

double CGKtChannelData::ToEngineering(double stored) const {
  const auto* parent = CGCast<CGKtChannel>(GetParent());
  return parent ? parent->ToEngineering(stored) : 0.0;
}

double CGKtChannelData::GetMinValue(int64_t from, int64_t to, int& status) const {
  double minimum = 0.0;
  bool any = false;
  ForEachValue(from, to, [&](double v, int s) {
    // The flag lets the first valid sample in whatever its size: samples 5 and 7 give 5, not the
    // initial 0.
    if (s == kStatusValid && (!any || v < minimum)) {
      minimum = v;
      any = true;
    }
    return true;
  });
  status = any ? kStatusValid : kStatusNoData;
  // Without valid samples the conversion of 0 is returned, which need not be 0, so callers must go
  // by the status.
  return ToEngineering(any ? minimum : 0.0);
}

double CGKtChannelData::GetMaxValue(int64_t from, int64_t to, int& status) const {
  double maximum = 0.0;
  bool any = false;
  ForEachValue(from, to, [&](double v, int s) {
    if (s == kStatusValid && (!any || v > maximum)) {
      maximum = v;
      any = true;
    }
    return true;
  });
  status = any ? kStatusValid : kStatusNoData;
  return ToEngineering(any ? maximum : 0.0);
}

double CGKtChannelData::GetMeanValue(int64_t from, int64_t to, int& status) const {
  int64_t count = 0;
  // The qualified name avoids virtual dispatch: an override that sums engineering values, as the
  // logarithmic stream's does, would be converted twice. Stored samples 2 and 4 give sum 6 and
  // mean 3, and only the 3 is converted.
  const double sum = CGKtChannelData::GetSum(from, to, count, status);
  return ToEngineering(count > 0 ? sum / static_cast<double>(count) : 0.0);
}

double CGKtChannelData::GetRms(int64_t from, int64_t to, int64_t& count, int& status) const {
  double squares = 0.0;
  count = 0;
  ForEachValue(from, to, [&](double v, int s) {
    if (s == kStatusValid) {
      squares += v * v;
      ++count;
    }
    return true;
  });
  status = count > 0 ? kStatusValid : kStatusNoData;
  return count > 0 ? std::sqrt(squares / static_cast<double>(count)) : 0.0;
}

double CGKtChannelData::GetRmsValue(int64_t from, int64_t to, int& status) const {
  int64_t count = 0;
  const double rms = CGKtChannelData::GetRms(from, to, count, status);
  return ToEngineering(count > 0 ? rms : 0.0);
}

double CGKtChannelData::GetSum(int64_t from, int64_t to, int64_t& count, int& status) const {
  double sum = 0.0;
  count = 0;
  ForEachValue(from, to, [&](double v, int s) {
    if (s == kStatusValid) {
      sum += v;
      ++count;
    }
    return true;
  });
  status = count > 0 ? kStatusValid : kStatusNoData;
  return sum;
}

double CGKtChannelData::GetSumValue(int64_t from, int64_t to, int64_t& count, int& status) const {
  return ToEngineering(CGKtChannelData::GetSum(from, to, count, status));
}

double CGKtChannelData::GetMinWithOverRange(int64_t from, int64_t to, int& status) const {
  double current = 0.0;
  int currentStatus = kStatusNoData;
  bool started = false;
  ForEachValue(from, to, [&](double v, int s) {
    const bool counts = s == kStatusValid || s == kStatusOverRange || s == kStatusUnderRange;
    if (!started) {
      if (!counts) return true;
      started = true;
      current = v;
      currentStatus = s;
      return s != kStatusUnderRange;
    }
    if (s == kStatusUnderRange) {
      currentStatus = kStatusUnderRange;  // the current value stays
      // An under-range sample ends the visit, as nothing can be lower. After valid 5 and 3 the
      // result is the converted 3 with the under-range status; an under-range sample that comes
      // first supplies its own stored value.
      return false;
    }
    if ((s == kStatusValid || s == kStatusOverRange) && v < current) {
      current = v;
      currentStatus = s;
    }
    return true;
  });
  status = currentStatus;
  return ToEngineering(currentStatus == kStatusNoData ? 0.0 : current);
}

double CGKtChannelData::GetMaxWithOverRange(int64_t from, int64_t to, int& status) const {
  double current = 0.0;
  int currentStatus = kStatusNoData;
  bool started = false;
  ForEachValue(from, to, [&](double v, int s) {
    const bool counts = s == kStatusValid || s == kStatusOverRange || s == kStatusUnderRange;
    if (!started) {
      if (!counts) return true;
      started = true;
      current = v;
      currentStatus = s;
      return s != kStatusOverRange;
    }
    // The roles are swapped against the minimum: over-range ends the visit and keeps the highest
    // value so far, while under-range competes with its stored value.
    if (s == kStatusOverRange) {
      currentStatus = kStatusOverRange;
      return false;
    }
    if ((s == kStatusValid || s == kStatusUnderRange) && v > current) {
      current = v;
      currentStatus = s;
    }
    return true;
  });
  status = currentStatus;
  return ToEngineering(currentStatus == kStatusNoData ? 0.0 : current);
}

// ---- Logarithmic value stream

double CGKtChannelDataLog::GetSum(int64_t from, int64_t to, int64_t& count, int& status) const {
  double sum = 0.0;
  count = 0;
  ForEachValue(from, to, [&](double v, int s) {
    if (s == kStatusValid) {
      // Each sample is converted before it is added, because a logarithmic conversion does not
      // carry over to sums. On a base-ten scale, stored 1 and 2 would give 10 + 100 = 110, whereas
      // converting their sum 3 would give 1000.
      sum += ToEngineering(v);
      ++count;
    }
    return true;
  });
  status = count > 0 ? kStatusValid : kStatusNoData;
  return sum;
}

double CGKtChannelDataLog::GetSumValue(int64_t from, int64_t to, int64_t& count, int& status) const {
  // The sum is already in engineering units and must not be converted again.
  return GetSum(from, to, count, status);
}

double CGKtChannelDataLog::GetMeanValue(int64_t from, int64_t to, int& status) const {
  int64_t count = 0;
  const double sum = GetSum(from, to, count, status);
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

double CGKtChannelDataLog::GetRms(int64_t from, int64_t to, int64_t& count, int& status) const {
  double squares = 0.0;
  count = 0;
  ForEachValue(from, to, [&](double v, int s) {
    if (s == kStatusValid) {
      const double e = ToEngineering(v);
      // Squares are taken of engineering values, so GetRmsValue returns this result unconverted.
      squares += e * e;
      ++count;
    }
    return true;
  });
  status = count > 0 ? kStatusValid : kStatusNoData;
  return count > 0 ? std::sqrt(squares / static_cast<double>(count)) : 0.0;
}

double CGKtChannelDataLog::GetRmsValue(int64_t from, int64_t to, int& status) const {
  int64_t count = 0;
  return GetRms(from, to, count, status);
}

// ---- Alarm stream

void CGKtChannelAlarmData::GetAlarmAtIndex(int64_t index, uint8_t& bits, int& status) const {
  CGCore* block = nullptr;
  const int64_t local = cursor_.Locate(*this, index, block);
  if (block) {
    static_cast<const CGKtChannelRawAlarmData*>(block)->GetBits(static_cast<int>(local), bits, status);
    return;
  }
  bits = 0;
  status = kStatusNoData;
}

void CGKtChannelAlarmData::GetAlarmInRange(int64_t from, int64_t to, uint8_t& bits, int& status) const {
  bits = 0;
  status = kStatusNoData;
  if (to < from) return;
  CGCore* block = nullptr;
  const int64_t local = cursor_.Locate(*this, from, block);
  if (block && cursor_.Covers(to)) {
    static_cast<const CGKtChannelRawAlarmData*>(block)->GetBitsInRange(
        static_cast<int>(local), static_cast<int>(to - cursor_.First()), bits, status);
    return;
  }
  // Block by block; an index whose block the stream lacks reads as no alarm information.
  bool any = false;
  for (int64_t i = from; i <= to;) {
    const int64_t at = cursor_.Locate(*this, i, block);
    if (!block) {
      // A failed lookup leaves the cursor without a span, so the loop can advance by only one
      // index.
      ++i;
      continue;
    }
    const int64_t end = std::min(to, cursor_.Last());
    // For i = 1050, to = 1200 and a block covering 1000 to 1099, at is 50 and end is 1099: locals
    // 50 to 99 are folded and the loop goes on at 1100.
    static_cast<const CGKtChannelRawAlarmData*>(block)->FoldBits(static_cast<int>(at), static_cast<int>(at + (end - i)),
                                                                 bits, any);
    i = end + 1;
  }
  // The flag, not the bits, decides the status, since bits of 0 can also come from valid samples.
  status = any ? kStatusValid : kStatusNoData;
}

void CGKtChannelAlarmData::PrependValueBlock(CGCore* block) {
  AttachFirst(*this, block);
  cursor_.Reset();
}

void CGKtChannelAlarmData::AppendValueBlock(CGCore* block) {
  AttachLast(*this, block);
  cursor_.Reset();
}

void CGKtChannelAlarmData::InsertValueBlock(CGCore* block, int position) {
  AttachAt(*this, block, position);
  cursor_.Reset();
}

void CGKtChannelAlarmData::RemoveLastValueBlock() {
  RemoveLast(*this);
  cursor_.Reset();
}

}  // namespace ost
