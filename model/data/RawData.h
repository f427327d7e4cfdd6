// The sample storage of a data document: one raw block holds the stored values and status codes
// of one channel (or of the min or max half of a min/max channel) for one data block of an
// opened file, in the file's own width, in 8,192-byte chips of the process-wide chip pool.
//
// A block holds at most 8,192 samples (a data block's size; a larger capacity is refused). Its
// status bytes lie one after another in the first chip of its status chain: the low nibble the
// common status code of the value (of the minimum in a pair), the high nibble that of the
// pair's maximum. The values of sample i lie in chip (i x size) / 8192 of the value chain at
// byte (i x size) mod 8192. The max half of a pair shares its partner's status chain; only the
// min half returns it to the pool.
//
// Range queries read a summary of every 256 samples, made at the first range query after a
// store and dropped by every change of the block (or of its partner's shared statuses): whole
// chunks inside a range are taken from it, the ends sample by sample, in sample order, so that
// the answers are those of a visit of every sample bit for bit, over-range rules, ties, NaN and
// infinite values included.
//
// Raw alarm blocks hold one alarm byte a sample (bit 7: no alarm information; bits 0-6: the
// alarm bits as the reader gives them) in an array of their own, dropped at once when the block
// has no alarm at all.
#pragma once

#include <cstdint>
#include <memory>

#include "fileaccess/IFileAccess.h"
#include "model/memory/MemoryChipManager.h"
#include "ui/framework/Core.h"

namespace ost {

// The largest 32-bit float: the value that marks an over-range extreme in range answers.
inline constexpr double kOverRangeValue = 3.4028234663852886e38;
inline constexpr int kRawBlockCapacity = 8192;

// Channel statuses of the sample queries.
inline constexpr int kStatusValid = 0;
inline constexpr int kStatusNoData = 3;
inline constexpr int kStatusOverRange = 6;
inline constexpr int kStatusUnderRange = 7;

// The channel status of a common status code (a nibble) and back.
int ChannelStatusOfCode(int code);
int CodeOfChannelStatus(int status);

class CGKtChannelRawData : public CGCore {
  CG_CLASS(CGKtChannelRawData, CGCore)

 public:
  explicit CGKtChannelRawData(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  ~CGKtChannelRawData() override;

  // Frees the storage first.
  void Dispose() override;

  // Makes the allocator the one the pool takes chips from and sets the chip size to 8,192.
  static void InstallAllocator(IMemoryAllocator* allocator);

  virtual void GetValue(int index, double& value, int& status) const = 0;
  // The value of sample `index` and its status; status 3 with the class's empty value outside
  // the stored samples.
  virtual double ValueAt(int index, int& status) const = 0;
  virtual void GetMin(int from, int to, double& value, int& status) const = 0;
  virtual void GetMax(int from, int to, double& value, int& status) const = 0;
  virtual void GetMinMax(int from, int to, double& minimum, double& maximum, int& status) const = 0;

  // ---- Folds of the samples from..to (local indexes; those outside the stored samples read as
  //      no data) into a running state, in sample order, for the stream's queries that span
  //      several blocks.
  // GetMinMax's rule: a valid value takes part, an over-range sample sets the maximum to
  // kOverRangeValue, an under-range one the minimum to -kOverRangeValue.
  virtual void FoldMinMax(int from, int to, double& low, double& high) const = 0;
  // The rule of a stored extreme across blocks: for the minimum an under-range sample decides
  // (-kOverRangeValue), valid values fold into the value, and `any` tells whether any sample
  // was valid, over or under range; for the maximum the same with over and under exchanged.
  struct SExtremeFold {
    double value = 0.0;
    bool decided = false;
    bool any = false;
  };
  virtual void FoldRawMin(int from, int to, SExtremeFold& fold) const = 0;
  virtual void FoldRawMax(int from, int to, SExtremeFold& fold) const = 0;
  // The summary of the range queries is dropped (the values or statuses changed).
  void DropSummary() const;
  bool HasSummary() const { return summary_ != nullptr; }
  // Only float blocks store values this way.
  virtual void SetValue(int index, double value, int status) {}
  virtual int GetElementSize() const = 0;

  void SetValuesPerSample(int count) { valuesPerSample_ = count == 2 ? 2 : 1; }
  int GetValuesPerSample() const { return valuesPerSample_; }
  // This block the min half, `other` the max half of a pair; nothing for itself.
  void Pair(CGKtChannelRawData* other);
  CGKtChannelRawData* GetPartner() const { return partner_; }
  bool IsSecondOfPair() const { return secondOfPair_ != 0; }
  // `count` samples of value 0 and no data; 1 (0 when the count is refused).
  int MakeEmpty(int firstScan, int count);
  // The same without storage until a value is set (a float block that SetValue fills later,
  // such as the results of an analysis channel); only for a block that is no half of a pair.
  int MakeEmptyDeferred(int count);
  // Reads `count` scans of a channel into the block, and into its partner when this is the
  // min half; 1 done, 0 when a read failed or the count is refused.
  int ReadFromFile(IFileAccess& reader, int channel, int firstScan, int count);
  // The same, answering the first failing reader result (kFaOk when stored; kFaBadArgument
  // for a refused count).
  int32_t ReadFromFileResult(IFileAccess& reader, int channel, int firstScan, int count);
  static int ReadPairFromFile(CGKtChannelRawData* first, CGKtChannelRawData* second, IFileAccess& reader, int channel,
                              int firstScan, int count);
  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }
  // The channel status of a status byte: its low nibble, or the high one for a max half.
  int GetChannelStatus(uint8_t statusByte) const {
    return ChannelStatusOfCode(secondOfPair_ ? statusByte >> 4 : statusByte & 0x0F);
  }

  // Stores n samples from buffers of n x values-per-sample codes and elements; false when the
  // capacity is refused.
  bool Store(int n, const uint16_t* codes, const uint8_t* values);
  // Store in pieces: PrepareStore makes room for n samples (in the partner too for a min half),
  // none of them zeroed, as the caller stores every one with StoreAt; StoreAt stores samples
  // at .. at + k - 1 of them from buffers of k x values-per-sample codes and elements (nothing
  // for samples outside the n).
  bool PrepareStore(int n);
  void StoreAt(int at, int k, const uint16_t* codes, const uint8_t* values);
  // Where samples at .. at + k - 1 of the n prepared lie, for a caller that writes them itself:
  // their elements in this block's chips and their status bytes (those of the pair, kept by its
  // min half; see GetChannelStatus); null when they do not lie inside one chip.
  uint8_t* ElementsAt(int at, int k);
  uint8_t* StatusBytesAt(int at, int k);
  // Gives the chains back to the pool.
  void FreeStorage();
  const CChipChain* GetValueChain() const { return values_; }
  const CChipChain* GetStatusChain() const { return status_; }

 protected:
  // Capacity for n samples (rounded up to 4); false, allocating nothing, for n above 8,192.
  // New chips are zeroed, but for the first n samples when the caller writes them itself
  // (`written`).
  bool EnsureCapacity(int n, bool written = false);
  // The status chain this block reads: its own, or its partner's for a max half (null once the
  // min half is gone).
  const CChipChain* StatusChainForRead() const;
  uint8_t StatusByte(int index) const { return StatusChainForRead()->GetChipBytes(0)[index]; }
  // The element of sample i in the value chain.
  const uint8_t* Element(int index) const {
    const uint32_t at = static_cast<uint32_t>(index) * static_cast<uint32_t>(GetElementSize());
    return values_->GetChipBytes(at / kSampleChipSize) + at % kSampleChipSize;
  }
  uint8_t* MutableElement(int index) { return const_cast<uint8_t*>(Element(index)); }
  void WriteStatusByte(int index, uint8_t byte) { status_->GetChipBytes(0)[index] = byte; }

 private:
  void Unpair();

  CChipChain* status_ = nullptr;
  CChipChain* values_ = nullptr;
  int capacity_ = 0;
  int count_ = 0;
  int valuesPerSample_ = 1;
  CGKtChannelRawData* partner_ = nullptr;
  int secondOfPair_ = 0;

 protected:
  // What a range query needs of 256 samples, each field the fold of the chunk's samples in order
  // from the identity of its rule (so that applying it equals visiting the samples).
  struct SChunkSummary {
    // GetMinMax's rule from +-infinity; `lowReset`/`highReset` when the chunk has an under/over
    // range sample, whose assignment makes the fold independent of what came before.
    double lowFold;
    double highFold;
    // The valid values alone, from +-infinity.
    double validMin;
    double validMax;
    // The block's own extremes (the samples that take part by the class's rule): the first of
    // the smallest and of the largest with their statuses.
    double exMin;
    double exMax;
    int8_t exMinStatus;
    int8_t exMaxStatus;
    bool exAny;
    // A NaN among the samples that take part in the block's extremes: their order then matters,
    // and the chunk is visited sample by sample.
    bool exNaN;
    bool lowReset;
    bool highReset;
    // A valid, over- or under-range sample.
    bool anyTakes;
  };
  static constexpr int kSummaryChunk = 256;
  // Made by the class at the first range query; null while there is none.
  mutable std::unique_ptr<SChunkSummary[]> summary_;
};

// The raw block classes by data type, one for every type the readers hand out with a known
// width: 1 an unsigned byte, 2 a signed 16-bit, 3 a signed 32-bit, 4 a float, 5 a double (the
// 8-byte values of the older recorders), 6 a signed 64-bit integer (the 8-byte values of the
// block files), 7 a two-state byte, 8 an unsigned 16-bit, 9 an unsigned 32-bit integer. Each is
// its own class so that the stock recycles nodes by class.
CGKtChannelRawData* CreateRawDataOfType(int dataType);
// Whether a data type has a raw block class (1 to 9; not 0, whose width is not known).
bool HasRawDataClass(int dataType);
// A float block: the class of blocks that hold no file data (analysis results, and channels of a
// data type without a class, which hold only "no data").
CGKtChannelRawData* CreateFloatRawData();

class CGKtChannelRawAlarmData : public CGCore {
  CG_CLASS(CGKtChannelRawAlarmData, CGCore)

 public:
  explicit CGKtChannelRawAlarmData(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  ~CGKtChannelRawAlarmData() override { FreeBytes(); }
  void Dispose() override;

  // A block from the stock of its class or new; null when memory ran out.
  static CGKtChannelRawAlarmData* Create();

  // The byte array for n bytes (capacity rounded up to 4), zeroed when newly taken; null, allocating nothing,
  // for n outside 0-8,192. The bytes are a chip of the sample pool, as the samples' status
  // bytes are (on the heap while the pool has no allocator or its chips are too small).
  uint8_t* EnsureSize(int n);
  void FreeBytes();
  // Bits 0x80 and status 3 without bytes or for an empty range.
  void GetBitsInRange(int from, int to, uint8_t& bits, int& status) const;
  // GetBits of every index from..to ORed into `bits`; `any` when one of them had alarm
  // information (the stream's queries that span several blocks).
  void FoldBits(int from, int to, uint8_t& bits, bool& any) const;
  void GetBits(int index, uint8_t& bits, int& status) const;
  // 1 read (the bytes are dropped when no sample has an alarm), 0 when the read failed.
  int ReadFromFile(IFileAccess& reader, int channel, int firstScan, int count);
  // The same in pieces, for a caller that reads the kinds itself: BeginKinds gives room for
  // the kinds of `count` scans (null, allocating nothing, for a count outside 0-8,192), which
  // the caller fills; EndKinds then keeps them as ReadFromFile keeps what it read.
  uint8_t* BeginKinds(int count);
  void EndKinds(int count);
  int GetCount() const { return count_; }
  bool HasBytes() const { return bytes_ != nullptr; }

 private:
  // Room for `capacity` bytes, not cleared, into bytes_.
  void TakeBytes(int capacity);

  int capacity_ = 0;
  CChipChain* chain_ = nullptr;
  std::unique_ptr<uint8_t[]> heap_;
  uint8_t* bytes_ = nullptr;  // the chain's chip or the heap array
  int count_ = 0;
};

}  // namespace ost
