#include "model/data/RawData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace ost {
namespace {

constexpr int kChannelStatusOfCode[16] = {0, 6, 7, 8, 9, 10, 11, 12, 12, 9, 3, 0, 0, 0, 0, 0};

// Scratch buffers of the reads, kept for the next block: a load reads thousands of blocks of
// the same size. Each thread has its own, so that documents loading at once on several
// threads never share them.
struct SReadScratch {
  std::vector<uint16_t> codes;
  std::vector<uint8_t> values;
  std::vector<uint8_t> kinds;
};
SReadScratch& Scratch() {
  thread_local SReadScratch scratch;
  return scratch;
}

// Zeroes the bytes of a chain from byte `from` on.
void ZeroChipsFrom(const CChipChain& chain, uint64_t from) {
  for (size_t k = from / kSampleChipSize; k < chain.GetChipCount(); ++k) {
    const uint64_t start = k * kSampleChipSize;
    const uint64_t skip = from > start ? from - start : 0;
    std::memset(chain.GetChipBytes(k) + skip, 0, static_cast<size_t>(kSampleChipSize - skip));
  }
}

// The value a class gives for its stored element, and the rules of its extremes.
template <class T>
struct SElementTraits {
  static double Value(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return static_cast<double>(v);
  }
  static constexpr bool kTwoState = false;
  static constexpr double kEmptyValue = 0.0;
  static constexpr double kMinStart = kOverRangeValue;
  static constexpr int kMinStartStatus = kStatusOverRange;
  static constexpr double kMaxStart = -kOverRangeValue;
  static constexpr int kMaxStartStatus = kStatusUnderRange;
  static bool TakesPart(int status) {
    return status == kStatusValid || status == kStatusOverRange || status == kStatusUnderRange;
  }
};

// Two-state values: one byte, 0.0 for 0 and 1.0 for anything else.
struct STwoState {};
template <>
struct SElementTraits<STwoState> {
  static double Value(const uint8_t* p) { return *p == 0 ? 0.0 : 1.0; }
  static constexpr bool kTwoState = true;
  static constexpr double kEmptyValue = 3.0;
  static constexpr double kMinStart = 1.0;
  static constexpr int kMinStartStatus = kStatusValid;
  static constexpr double kMaxStart = 0.0;
  static constexpr int kMaxStartStatus = kStatusValid;
  static bool TakesPart(int status) { return status == kStatusValid; }
};

template <class T>
constexpr int ElementSize() {
  if constexpr (std::is_same_v<T, STwoState>)
    return 1;
  else
    return static_cast<int>(sizeof(T));
}

}  // namespace

void CGKtChannelRawData::DropSummary() const { summary_.reset(); }

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The queries of a raw block class over its element type.
template <class T>
class CGKtChannelRawDataOf : public CGKtChannelRawData {
  using Traits = SElementTraits<T>;

 public:
  using CGKtChannelRawData::CGKtChannelRawData;

  int GetElementSize() const override { return ElementSize<T>(); }

  double ValueAt(int index, int& status) const override { return Read(index, status); }
  void GetValue(int index, double& value, int& status) const override { value = Read(index, status); }

  void GetMax(int from, int to, double& value, int& status) const override { Extreme(from, to, true, value, status); }
  void GetMin(int from, int to, double& value, int& status) const override { Extreme(from, to, false, value, status); }

  void GetMinMax(int from, int to, double& minimum, double& maximum, int& status) const override {
    Clamp(from, to);
    minimum = kOverRangeValue;
    maximum = -kOverRangeValue;
    FoldMinMax(from, to, minimum, maximum);
    status = minimum > maximum ? kStatusNoData : kStatusValid;
    if (Traits::kTwoState && status == kStatusNoData) minimum = maximum = 3.0;
  }

  void FoldMinMax(int from, int to, double& low, double& high) const override {
    WalkRuns(
        from, to,
        [&](int first, int last) {
          if (!ValidIntegerRunMinMax(first, last, low, high)) {
            ForRun(first, last, [&](double v, int s) { MinMaxStep(v, s, low, high); });
          }
        },
        [&](const SChunkSummary& c) {
          low = c.lowReset ? c.lowFold : std::min(low, c.lowFold);
          high = c.highReset ? c.highFold : std::max(high, c.highFold);
          return true;
        });
  }

  void FoldRawMin(int from, int to, SExtremeFold& fold) const override { FoldRawExtreme<false>(from, to, fold); }
  void FoldRawMax(int from, int to, SExtremeFold& fold) const override { FoldRawExtreme<true>(from, to, fold); }

 protected:
  bool Readable() const { return GetValueChain() != nullptr && StatusChainForRead() != nullptr; }
  double Read(int index, int& status) const {
    if (index < 0 || index >= GetCount() || !Readable()) {
      status = kStatusNoData;
      return Traits::kEmptyValue;
    }
    status = GetChannelStatus(StatusByte(index));
    return Traits::Value(Element(index));
  }

 private:
  static bool TakesPartInRange(int s) { return s == kStatusValid || s == kStatusOverRange || s == kStatusUnderRange; }

  // The stored extreme across blocks: the far over-range status (under for the minimum, over
  // for the maximum) decides, valid values fold into the value.
  template <bool kMaximum>
  void FoldRawExtreme(int from, int to, SExtremeFold& fold) const {
    constexpr int kDeciding = kMaximum ? kStatusOverRange : kStatusUnderRange;
    Walk(
        from, to,
        [&](double v, int s) {
          if (s == kDeciding)
            fold.decided = true;
          else if (s == kStatusValid)
            fold.value = kMaximum ? std::max(fold.value, v) : std::min(fold.value, v);
          fold.any = fold.any || TakesPartInRange(s);
        },
        [&](const SChunkSummary& c) {
          fold.decided = fold.decided || (kMaximum ? c.highReset : c.lowReset);
          fold.value = kMaximum ? std::max(fold.value, c.validMax) : std::min(fold.value, c.validMin);
          fold.any = fold.any || c.anyTakes;
          return true;
        });
  }

  static void MinMaxStep(double v, int s, double& low, double& high) {
    if (s == kStatusValid) {
      low = std::min(low, v);
      high = std::max(high, v);
    } else if (s == kStatusOverRange) {
      high = kOverRangeValue;
    } else if (s == kStatusUnderRange) {
      low = -kOverRangeValue;
    }
  }

  // One step of the block's own extreme: ties keep the earlier sample; the first sample that
  // takes part always counts.
  static void ExtremeStep(double v, int s, bool maximum, double& value, int& status, bool& any) {
    if (!Traits::TakesPart(s)) return;
    if (!any || (maximum ? v > value : v < value)) {
      value = v;
      status = s;
    }
    any = true;
  }

  // Hands the value and status of every stored sample from..to (within the stored samples of
  // a readable block) to `f` in order, as Read gives them, a chip at a time.
  template <class F>
  void ForRun(int from, int to, F&& f) const {
    constexpr int kPerChip = static_cast<int>(kSampleChipSize) / ElementSize<T>();
    const uint8_t* statuses = StatusChainForRead()->GetChipBytes(0);
    const int shift = IsSecondOfPair() ? 4 : 0;
    for (int i = from; i <= to;) {
      const int end = std::min(to, (i / kPerChip + 1) * kPerChip - 1);
      const uint8_t* element = Element(i);
      for (; i <= end; ++i, element += ElementSize<T>()) {
        f(Traits::Value(element), ChannelStatusOfCode(statuses[i] >> shift));
      }
    }
  }

  // The summary, made when missing; null when the block cannot be read or memory ran out (the
  // queries then visit every sample).
  const SChunkSummary* Summary() const {
    if (summary_) return summary_.get();
    if (!Readable() || GetCount() <= 0) return nullptr;
    const int chunks = (GetCount() + kSummaryChunk - 1) / kSummaryChunk;
    summary_.reset(new (std::nothrow) SChunkSummary[static_cast<size_t>(chunks)]);
    if (!summary_) return nullptr;
    for (int k = 0; k < chunks; ++k) {
      SChunkSummary& c = summary_[static_cast<size_t>(k)];
      const int first = k * kSummaryChunk;
      const int last = std::min(GetCount(), (k + 1) * kSummaryChunk) - 1;
      double lo = kInf, hi = -kInf;
      if (ValidIntegerRunMinMax(first, last, lo, hi)) {
        // Every sample valid: each rule's extremes are the values' (the first of equal values
        // has the same value and status as any other).
        c.lowFold = c.validMin = c.exMin = lo;
        c.highFold = c.validMax = c.exMax = hi;
        c.exMinStatus = c.exMaxStatus = kStatusValid;
        c.exAny = c.anyTakes = true;
        c.exNaN = c.lowReset = c.highReset = false;
        continue;
      }
      c.lowFold = kInf;
      c.highFold = -kInf;
      c.validMin = kInf;
      c.validMax = -kInf;
      bool lowReset = false, highReset = false, anyTakes = false, exNaN = false, minAny = false, maxAny = false;
      int minStatus = kStatusNoData, maxStatus = kStatusNoData;
      c.exMin = c.exMax = 0.0;
      ForRun(first, last, [&](double v, int s) {
        MinMaxStep(v, s, c.lowFold, c.highFold);
        if (s == kStatusValid) {
          c.validMin = std::min(c.validMin, v);
          c.validMax = std::max(c.validMax, v);
        }
        lowReset = lowReset || s == kStatusUnderRange;
        highReset = highReset || s == kStatusOverRange;
        anyTakes = anyTakes || TakesPartInRange(s);
        if (Traits::TakesPart(s) && std::isnan(v)) exNaN = true;
        ExtremeStep(v, s, false, c.exMin, minStatus, minAny);
        ExtremeStep(v, s, true, c.exMax, maxStatus, maxAny);
      });
      c.lowReset = lowReset;
      c.highReset = highReset;
      c.anyTakes = anyTakes;
      c.exNaN = exNaN;
      c.exAny = minAny;
      c.exMinStatus = static_cast<int8_t>(minStatus);
      c.exMaxStatus = static_cast<int8_t>(maxStatus);
    }
    return summary_.get();
  }

  // Visits from..to in order: whole chunks through `chunk` (which answers false to have the
  // chunk's samples visited instead), the rest sample by sample through `sample` (value,
  // status). Indexes outside the stored samples read as no data, which no fold takes in, and
  // are skipped.
  template <class Sample, class Chunk>
  void Walk(int from, int to, Sample&& sample, Chunk&& chunk) const {
    WalkRuns(
        from, to, [&](int first, int last) { ForRun(first, last, sample); }, chunk);
  }

  // The same with the runs between whole chunks handed to `run` (first, last).
  template <class Run, class Chunk>
  void WalkRuns(int from, int to, Run&& run, Chunk&& chunk) const {
    from = std::max(from, 0);
    to = std::min(to, GetCount() - 1);
    if (to < from || !Readable()) return;
    const SChunkSummary* summary = to - from + 1 >= kSummaryChunk ? Summary() : nullptr;
    if (!summary) return run(from, to);
    int i = from;
    while (i <= to) {
      if (i % kSummaryChunk == 0 && i + kSummaryChunk - 1 <= to &&
          chunk(summary[static_cast<size_t>(i / kSummaryChunk)])) {
        i += kSummaryChunk;
        continue;
      }
      // Up to the next chunk boundary (or the end of the range).
      const int stop = std::min(to, (i / kSummaryChunk + 1) * kSummaryChunk - 1);
      run(i, stop);
      i = stop + 1;
    }
  }

  // GetMinMax's rule over a run whose samples are all valid, for the integer classes, as a
  // plain loop over the elements: their extremes are exact whatever the order (no NaN, no
  // signed zero). False, folding nothing, for another class or when a sample is not valid.
  bool ValidIntegerRunMinMax(int from, int to, double& low, double& high) const {
    if constexpr (std::is_integral_v<T>) {
      constexpr int kPerChip = static_cast<int>(kSampleChipSize) / static_cast<int>(sizeof(T));
      const uint8_t* statuses = StatusChainForRead()->GetChipBytes(0);
      const int shift = IsSecondOfPair() ? 4 : 0;
      // Code 0 is the common valid code: one OR over the run's status bytes, eight at a time,
      // tells whether every sample has it.
      uint64_t codes = 0;
      int i = from;
      for (; i + 7 <= to; i += 8) {
        uint64_t eight;
        std::memcpy(&eight, statuses + i, sizeof eight);
        codes |= eight;
      }
      for (; i <= to; ++i) codes |= statuses[i];
      if ((codes & (shift ? 0xF0F0F0F0F0F0F0F0ull : 0x0F0F0F0F0F0F0F0Full)) != 0) {
        for (int i = from; i <= to; ++i) {
          if (ChannelStatusOfCode(statuses[i] >> shift) != kStatusValid) return false;
        }
      }
      // Eight independent extremes, so that the loop is not one long chain of comparisons.
      constexpr int kLanes = 8;
      T los[kLanes], his[kLanes];
      for (int k = 0; k < kLanes; ++k) {
        los[k] = std::numeric_limits<T>::max();
        his[k] = std::numeric_limits<T>::lowest();
      }
      for (i = from; i <= to;) {
        const int end = std::min(to, (i / kPerChip + 1) * kPerChip - 1);
        const uint8_t* element = Element(i);
        for (; i + kLanes - 1 <= end; i += kLanes, element += kLanes * sizeof(T)) {
          T v[kLanes];
          std::memcpy(v, element, sizeof v);
          for (int k = 0; k < kLanes; ++k) {
            los[k] = v[k] < los[k] ? v[k] : los[k];
            his[k] = v[k] > his[k] ? v[k] : his[k];
          }
        }
        for (; i <= end; ++i, element += sizeof(T)) {
          T v;
          std::memcpy(&v, element, sizeof v);
          los[0] = v < los[0] ? v : los[0];
          his[0] = v > his[0] ? v : his[0];
        }
      }
      T lo = los[0], hi = his[0];
      for (int k = 1; k < kLanes; ++k) {
        lo = los[k] < lo ? los[k] : lo;
        hi = his[k] > hi ? his[k] : hi;
      }
      low = std::min(low, static_cast<double>(lo));
      high = std::max(high, static_cast<double>(hi));
      return true;
    } else {
      return false;
    }
  }

  // A from outside the samples becomes 0; a to outside them the count (one past the last,
  // which reads as no data).
  void Clamp(int& from, int& to) const {
    if (from < 0 || from >= GetCount()) from = 0;
    if (to < 0 || to >= GetCount()) to = GetCount();
  }
  void Extreme(int from, int to, bool maximum, double& value, int& status) const {
    Clamp(from, to);
    value = maximum ? Traits::kMaxStart : Traits::kMinStart;
    status = maximum ? Traits::kMaxStartStatus : Traits::kMinStartStatus;
    bool any = false;
    Walk(
        from, to, [&](double v, int s) { ExtremeStep(v, s, maximum, value, status, any); },
        [&](const SChunkSummary& c) {
          if (c.exNaN) return false;
          const double v = maximum ? c.exMax : c.exMin;
          if (c.exAny && (!any || (maximum ? v > value : v < value))) {
            value = v;
            status = maximum ? c.exMaxStatus : c.exMinStatus;
          }
          any = any || c.exAny;
          return true;
        });
    if (!any) {
      status = kStatusNoData;
      if (Traits::kTwoState) value = 3.0;
    }
  }
};

#define OST_RAW_DATA_CLASS(Name, Element)                      \
  class Name final : public CGKtChannelRawDataOf<Element> {    \
    CG_CLASS(Name, CGKtChannelRawData)                         \
   public:                                                     \
    using CGKtChannelRawDataOf<Element>::CGKtChannelRawDataOf; \
  };

OST_RAW_DATA_CLASS(CGKtChannelRawDataShort, int16_t)
OST_RAW_DATA_CLASS(CGKtChannelRawDataInt, int32_t)
OST_RAW_DATA_CLASS(CGKtChannelRawDataBool, STwoState)
OST_RAW_DATA_CLASS(CGKtChannelRawDataUShort, uint16_t)
OST_RAW_DATA_CLASS(CGKtChannelRawDataUInt, uint32_t)
OST_RAW_DATA_CLASS(CGKtChannelRawDataByte, uint8_t)
OST_RAW_DATA_CLASS(CGKtChannelRawDataDouble, double)
OST_RAW_DATA_CLASS(CGKtChannelRawDataInt64, int64_t)
#undef OST_RAW_DATA_CLASS

class CGKtChannelRawDataFloat final : public CGKtChannelRawDataOf<float> {
  CG_CLASS(CGKtChannelRawDataFloat, CGKtChannelRawData)

 public:
  using CGKtChannelRawDataOf<float>::CGKtChannelRawDataOf;
  void SetValue(int index, double value, int status) override {
    if (index < 0 || index >= GetCount()) return;
    // A block made empty without storage takes its chips at its first value.
    if (!Readable() && (IsSecondOfPair() || GetPartner() || !MakeEmpty(0, GetCount()))) return;
    DropSummary();
    if (GetPartner()) GetPartner()->DropSummary();
    const float f = static_cast<float>(value);
    std::memcpy(MutableElement(index), &f, sizeof f);
    WriteStatusByte(index, static_cast<uint8_t>(CodeOfChannelStatus(status)));
  }
};

template <class Block>
CGKtChannelRawData* TakeOrMake() {
  if (CGCore* node = CGTakeFromStock(&Block::kClassDesc, nullptr)) {
    node->SetId(0);
    return static_cast<Block*>(node);
  }
  Block* block = CGNew<Block>();
  CGCheckAlloc(block, u" (sample storage)");
  return block;
}

}  // namespace

int ChannelStatusOfCode(int code) { return kChannelStatusOfCode[code & 0x0F]; }

int CodeOfChannelStatus(int status) {
  switch (status) {
    case 3: return 10;
    case 6: return 1;
    case 7: return 2;
    case 8: return 3;
    case 9: return 4;
    case 10: return 5;
    case 11: return 6;
    case 12: return 7;
    default: return 0;
  }
}

bool HasRawDataClass(int dataType) {
  switch (dataType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: return true;
    default: return false;
  }
}

CGKtChannelRawData* CreateRawDataOfType(int dataType) {
  switch (dataType) {
    case 1: return TakeOrMake<CGKtChannelRawDataByte>();
    case 2: return TakeOrMake<CGKtChannelRawDataShort>();
    case 3: return TakeOrMake<CGKtChannelRawDataInt>();
    case 4: return TakeOrMake<CGKtChannelRawDataFloat>();
    case 5: return TakeOrMake<CGKtChannelRawDataDouble>();
    case 6: return TakeOrMake<CGKtChannelRawDataInt64>();
    case 7: return TakeOrMake<CGKtChannelRawDataBool>();
    case 8: return TakeOrMake<CGKtChannelRawDataUShort>();
    case 9: return TakeOrMake<CGKtChannelRawDataUInt>();
    default: return nullptr;
  }
}

// The float class also stands for blocks without data of their own (analysis results).
CGKtChannelRawData* CreateFloatRawData() { return TakeOrMake<CGKtChannelRawDataFloat>(); }

void CGKtChannelRawData::InstallAllocator(IMemoryAllocator* allocator) {
  CMemoryChipManager& pool = GetMemoryChipManager();
  pool.SetAllocator(allocator);
  pool.SetChipSize(kSampleChipSize);
}

CGKtChannelRawData::~CGKtChannelRawData() {
  Unpair();
  FreeStorage();
}

void CGKtChannelRawData::Unpair() {
  DropSummary();
  if (partner_) partner_->DropSummary();
  if (partner_ && partner_->partner_ == this) {
    // The max half of a pair cannot read the shared status bytes once the min half is gone.
    partner_->partner_ = nullptr;
  }
  partner_ = nullptr;
}

void CGKtChannelRawData::Dispose() {
  FreeStorage();
  Unpair();
  secondOfPair_ = 0;
  valuesPerSample_ = 1;
  count_ = 0;
  CGCore::Dispose();
}

void CGKtChannelRawData::Pair(CGKtChannelRawData* other) {
  if (!other || other == this) return;
  DropSummary();
  other->DropSummary();
  partner_ = other;
  secondOfPair_ = 0;
  other->partner_ = this;
  other->secondOfPair_ = 1;
}

void CGKtChannelRawData::FreeStorage() {
  DropSummary();
  CMemoryChipManager& pool = GetMemoryChipManager();
  pool.ReturnChips(values_);
  values_ = nullptr;
  if (!secondOfPair_) pool.ReturnChips(status_);
  status_ = nullptr;
  capacity_ = 0;
}

const CChipChain* CGKtChannelRawData::StatusChainForRead() const {
  if (!secondOfPair_) return status_;
  return partner_ ? partner_->status_ : nullptr;
}

bool CGKtChannelRawData::EnsureCapacity(int n, bool written) {
  if (n < 0 || n > kRawBlockCapacity) return false;
  DropSummary();
  if (capacity_ < n) {
    FreeStorage();
    const int capacity = (n + 3) / 4 * 4;
    CMemoryChipManager& pool = GetMemoryChipManager();
    const auto size = static_cast<uint64_t>(GetElementSize());
    // Chips come from the pool as earlier blocks left them: what the caller does not write
    // is zeroed.
    const uint64_t kept = written ? static_cast<uint64_t>(n) : 0;
    values_ = pool.TakeChips(static_cast<uint64_t>(capacity) * size);
    if (values_) ZeroChipsFrom(*values_, kept * size);
    if (!secondOfPair_) {
      try {
        status_ = pool.TakeChips(static_cast<uint64_t>(capacity));
      } catch (...) {
        pool.ReturnChips(values_);
        values_ = nullptr;
        throw;
      }
      if (status_) ZeroChipsFrom(*status_, kept);
    }
    capacity_ = capacity;
  }
  count_ = n;
  return true;
}

namespace {

// Copies every k-th element of `from` (starting at element `first`) into elements at .. at + n - 1
// of the chips of a chain, element i at chip (i x size) / 8192, byte (i x size) mod 8192, as
// much of a chip at a time as the elements fill.
template <size_t Size>
void StoreElements(CChipChain& chain, int at, int n, const uint8_t* from, int k, int first) {
  constexpr int kPerChip = static_cast<int>(kSampleChipSize / Size);
  const size_t stride = static_cast<size_t>(k) * Size;
  const uint8_t* in = from + static_cast<size_t>(first) * Size;
  for (int done = 0; done < n;) {
    const int element = at + done;
    const int within = element % kPerChip;
    const auto count = static_cast<size_t>(std::min(n - done, kPerChip - within));
    uint8_t* out = chain.GetChipBytes(static_cast<size_t>(element / kPerChip)) + static_cast<size_t>(within) * Size;
    if (k == 1) {
      std::memcpy(out, in, count * Size);
    } else if (k == 2) {
      // One half of min/max pairs: a fixed stride, so that the pass vectorizes.
      for (size_t i = 0; i < count; ++i) std::memcpy(out + i * Size, in + 2 * i * Size, Size);
    } else {
      for (size_t i = 0; i < count; ++i) std::memcpy(out + i * Size, in + i * stride, Size);
    }
    in += count * stride;
    done += static_cast<int>(count);
  }
}

void StoreElements(size_t size, CChipChain& chain, int at, int n, const uint8_t* from, int k, int first) {
  switch (size) {
    case 1: StoreElements<1>(chain, at, n, from, k, first); break;
    case 2: StoreElements<2>(chain, at, n, from, k, first); break;
    case 4: StoreElements<4>(chain, at, n, from, k, first); break;
    case 8: StoreElements<8>(chain, at, n, from, k, first); break;
    default: break;
  }
}

}  // namespace

bool CGKtChannelRawData::Store(int n, const uint16_t* codes, const uint8_t* values) {
  if (!PrepareStore(n)) return false;
  if (n > 0) StoreAt(0, n, codes, values);
  return true;
}

bool CGKtChannelRawData::PrepareStore(int n) {
  CGKtChannelRawData* partner = !secondOfPair_ ? partner_ : nullptr;
  // Every sample of the n is written by the caller, so only the chips' rest is zeroed.
  if (!EnsureCapacity(n, true)) return false;
  if (partner && !partner->EnsureCapacity(n, true)) return false;
  return true;
}

void CGKtChannelRawData::StoreAt(int at, int n, const uint16_t* codes, const uint8_t* values) {
  CGKtChannelRawData* partner = !secondOfPair_ ? partner_ : nullptr;
  if (n <= 0 || at < 0 || at + n > count_ || !values_ || !status_) return;
  const int k = valuesPerSample_;
  const size_t size = static_cast<size_t>(GetElementSize());
  StoreElements(size, *values_, at, n, values, k, 0);
  if (partner) StoreElements(size, *partner->values_, at, n, values, k, 1);
  // One status byte a sample: the low nibble of the (min) code, and the max's above it. The
  // loops run once per sample of a whole recording: one for each shape, each a plain pass.
  uint8_t* statusBytes = status_->GetChipBytes(0) + at;
  const auto count = static_cast<size_t>(n);
  if (partner)
    for (size_t i = 0; i < count; ++i)
      statusBytes[i] = static_cast<uint8_t>((codes[2 * i] & 0x0F) | ((codes[2 * i + 1] & 0x0F) << 4));
  else if (k == 2)
    for (size_t i = 0; i < count; ++i) statusBytes[i] = static_cast<uint8_t>(codes[2 * i] & 0x0F);
  else
    for (size_t i = 0; i < count; ++i) statusBytes[i] = static_cast<uint8_t>(codes[i] & 0x0F);
}

uint8_t* CGKtChannelRawData::ElementsAt(int at, int k) {
  if (at < 0 || k <= 0 || at + k > count_ || !values_) return nullptr;
  const auto size = static_cast<uint64_t>(GetElementSize());
  const uint64_t begin = static_cast<uint64_t>(at) * size, end = static_cast<uint64_t>(at + k) * size;
  if (begin / kSampleChipSize != (end - 1) / kSampleChipSize) return nullptr;
  uint8_t* chip = values_->GetChipBytes(static_cast<size_t>(begin / kSampleChipSize));
  return chip ? chip + begin % kSampleChipSize : nullptr;
}

uint8_t* CGKtChannelRawData::StatusBytesAt(int at, int k) {
  if (at < 0 || k <= 0 || at + k > count_ || !status_) return nullptr;
  const auto begin = static_cast<uint64_t>(at), end = static_cast<uint64_t>(at + k);
  if (begin / kSampleChipSize != (end - 1) / kSampleChipSize) return nullptr;
  uint8_t* chip = status_->GetChipBytes(static_cast<size_t>(begin / kSampleChipSize));
  return chip ? chip + begin % kSampleChipSize : nullptr;
}

int CGKtChannelRawData::MakeEmpty(int firstScan, int n) {
  (void)firstScan;
  if (secondOfPair_) return 1;
  CGKtChannelRawData* partner = partner_;
  if (!EnsureCapacity(n)) return 0;
  if (partner && !partner->EnsureCapacity(n)) return 0;
  // The chips come zeroed: every value is 0; every status code "no data".
  if (n > 0) std::memset(status_->GetChipBytes(0), partner ? 0xAA : 0x0A, static_cast<size_t>(n));
  return 1;
}

int CGKtChannelRawData::MakeEmptyDeferred(int n) {
  if (secondOfPair_ || partner_ || n < 0 || n > kRawBlockCapacity) return 0;
  FreeStorage();
  count_ = n;
  return 1;
}

int CGKtChannelRawData::ReadFromFile(IFileAccess& reader, int channel, int firstScan, int n) {
  return ReadFromFileResult(reader, channel, firstScan, n) == kFaOk ? 1 : 0;
}

int32_t CGKtChannelRawData::ReadFromFileResult(IFileAccess& reader, int channel, int firstScan, int n) {
  if (secondOfPair_) return kFaOk;
  if (n < 0 || n > kRawBlockCapacity) return kFaBadArgument;
  const int k = partner_ ? 2 : valuesPerSample_;
  SReadScratch& scratch = Scratch();
  // Only the samples both reads deliver are stored, so the buffers need no clearing first.
  scratch.codes.resize(static_cast<size_t>(n) * static_cast<size_t>(k));
  scratch.values.resize(static_cast<size_t>(n) * static_cast<size_t>(k) * static_cast<size_t>(GetElementSize()));
  int32_t codesRead = 0;
  int32_t valuesRead = 0;
  if (const int32_t r = reader.ReadStatusCodes(channel, firstScan, n, scratch.codes.data(), &codesRead); r != kFaOk) {
    return r;
  }
  if (const int32_t r = reader.ReadChannelValues(channel, firstScan, n, scratch.values.data(), &valuesRead);
      r != kFaOk) {
    return r;
  }
  // A reader that hands out a channel's values but no status codes (the older recorders mark
  // states only inside their integer values, so their float, 8-bit and 8-byte channels have
  // none) gives samples without a state of their own: each is a normal value.
  if (codesRead == 0 && valuesRead > 0) {
    std::fill(scratch.codes.begin(), scratch.codes.end(), uint16_t{0});
    codesRead = std::min(valuesRead, n);
  }
  // The two reads may report different counts: only samples both delivered are kept.
  const int stored = std::clamp(std::min(codesRead, valuesRead), 0, n);
  return Store(stored, scratch.codes.data(), scratch.values.data()) ? kFaOk : kFaBadArgument;
}

int CGKtChannelRawData::ReadPairFromFile(CGKtChannelRawData* first, CGKtChannelRawData* second, IFileAccess& reader,
                                         int channel, int firstScan, int count) {
  first->Pair(second);
  return first->ReadFromFile(reader, channel, firstScan, count);
}

CGKtChannelRawAlarmData* CGKtChannelRawAlarmData::Create() {
  if (CGCore* node = CGTakeFromStock(&kClassDesc, nullptr)) {
    node->SetId(0);
    return static_cast<CGKtChannelRawAlarmData*>(node);
  }
  auto* block = CGNew<CGKtChannelRawAlarmData>();
  CGCheckAlloc(block, u" (alarm storage)");
  return block;
}

void CGKtChannelRawAlarmData::Dispose() {
  FreeBytes();
  CGCore::Dispose();
}

uint8_t* CGKtChannelRawAlarmData::EnsureSize(int n) {
  if (n < 0 || n > kRawBlockCapacity) return nullptr;
  if (capacity_ < n || !bytes_) {
    TakeBytes(std::max((n + 3) / 4 * 4, 4));
    std::memset(bytes_, 0, static_cast<size_t>(capacity_));
  }
  count_ = n;
  return bytes_;
}

void CGKtChannelRawAlarmData::TakeBytes(int capacity) {
  FreeBytes();
  CMemoryChipManager& pool = GetMemoryChipManager();
  if (pool.GetAllocator() && pool.GetChipSize() >= static_cast<uint64_t>(capacity)) {
    chain_ = pool.TakeChips(static_cast<uint64_t>(capacity));
    bytes_ = chain_->GetChipBytes(0);
  } else {
    heap_ = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(capacity));
    bytes_ = heap_.get();
  }
  capacity_ = capacity;
}

void CGKtChannelRawAlarmData::FreeBytes() {
  if (chain_) GetMemoryChipManager().ReturnChips(chain_);
  chain_ = nullptr;
  heap_.reset();
  bytes_ = nullptr;
  capacity_ = 0;
  count_ = 0;
}

void CGKtChannelRawAlarmData::GetBits(int index, uint8_t& bits, int& status) const {
  if (bytes_ && index >= 0 && index < count_ && !(bytes_[static_cast<size_t>(index)] & 0x80)) {
    bits = bytes_[static_cast<size_t>(index)] & 0x7F;
    status = kStatusValid;
    return;
  }
  bits = 0x80;
  status = kStatusNoData;
}

void CGKtChannelRawAlarmData::FoldBits(int from, int to, uint8_t& bits, bool& any) const {
  if (!bytes_) {
    if (from <= to) bits = static_cast<uint8_t>(bits | 0x80);
    return;
  }
  for (int i = from; i <= to; ++i) {
    if (bytes_ && i >= 0 && i < count_ && !(bytes_[static_cast<size_t>(i)] & 0x80)) {
      bits = static_cast<uint8_t>(bits | (bytes_[static_cast<size_t>(i)] & 0x7F));
      any = true;
    } else {
      bits = static_cast<uint8_t>(bits | 0x80);
    }
  }
}

void CGKtChannelRawAlarmData::GetBitsInRange(int from, int to, uint8_t& bits, int& status) const {
  bits = 0x80;
  status = kStatusNoData;
  if (!bytes_) return;
  const int start = std::max(from, 0);
  const int end = std::min(to, count_ - 1);
  if (end < start - 1) return;
  uint8_t any = 0;
  bool allWithout = true;
  for (int i = start; i <= end; ++i) {
    const uint8_t b = bytes_[static_cast<size_t>(i)];
    any = static_cast<uint8_t>(any | b);
    allWithout = allWithout && (b & 0x80);
  }
  bits = any & 0x7F;
  status = allWithout ? kStatusNoData : kStatusValid;
}

uint8_t* CGKtChannelRawAlarmData::BeginKinds(int n) {
  if (n < 0 || n > kRawBlockCapacity) return nullptr;
  const int capacity = std::max((n + 3) / 4 * 4, 4);
  if (capacity_ < capacity || !bytes_) TakeBytes(capacity);
  return bytes_;
}

void CGKtChannelRawAlarmData::EndKinds(int n) {
  if (!bytes_ || n < 0 || n > kRawBlockCapacity) {
    FreeBytes();
    return;
  }
  bool anyAlarm = false;
  for (int i = 0; i < n && !anyAlarm; ++i) anyAlarm = !(bytes_[i] & 0x80) && (bytes_[i] & 0x7F);
  if (!anyAlarm) {
    FreeBytes();
    count_ = n;
    return;
  }
  // The capacity's last bytes as a read into zeroed scratch leaves them.
  const int capacity = std::max((n + 3) / 4 * 4, 4);
  std::memset(bytes_ + n, 0, static_cast<size_t>(capacity - n));
  count_ = n;
}

int CGKtChannelRawAlarmData::ReadFromFile(IFileAccess& reader, int channel, int firstScan, int n) {
  if (n < 0 || n > kRawBlockCapacity) return 0;
  // The kinds are read into the thread's scratch: most blocks hold no alarm and keep no memory.
  std::vector<uint8_t>& kinds = Scratch().kinds;
  kinds.assign(static_cast<size_t>(std::max((n + 3) / 4 * 4, 4)), 0);
  int32_t read = 0;
  if (reader.ReadChannelStatusKinds(channel, firstScan, n, kinds.data(), &read) != kFaOk) {
    FreeBytes();
    return 0;
  }
  const int count = std::clamp(read, 0, n);
  bool anyAlarm = false;
  for (int i = 0; i < count && !anyAlarm; ++i) anyAlarm = !(kinds[i] & 0x80) && (kinds[i] & 0x7F);
  if (!anyAlarm) {
    // A block without any alarm keeps no memory; it still stands for its data block.
    FreeBytes();
    count_ = count;
    return 1;
  }
  // The block's own bytes, filled from the scratch (its capacity's last bytes as zeroed there).
  const auto capacity = static_cast<int>(kinds.size());
  if (capacity_ < capacity || !bytes_) TakeBytes(capacity);
  std::memcpy(bytes_, kinds.data(), kinds.size());
  count_ = count;
  return 1;
}

}  // namespace ost
