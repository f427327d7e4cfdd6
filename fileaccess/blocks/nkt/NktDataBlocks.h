// The recorded samples of an NKT file:
//
//   data 0x02007100 (compound) > data information 0x02007500, data scan information 0x02007600,
//     sample data 0x02007700, time change 0x02007200 (compound) > time change information
//     0x02007300 and time change data 0x02007400
//
// Data information (64 bytes): 0 int8 data kind (1 = min/max, two values per channel and
// scan); 4 uint32; 8 int32 scan interval (ms); 12 int32 scan count; 16 SNKTTime; 32 SNKTTime
// of the last scan; 48 int64 data number of the first scan; 56 int64 trigger scan index.
// Data scan information: 0 uint16 entry count N; 4 uint32 record size R; 8 N entries of 16
// bytes (SNKTDataScan). Sample data: scan records of R bytes, each an SNKTTime and, per
// channel entry, its status words and values at the entry's offsets.
//
// Counts and offsets come from the file: only entries and records that lie wholly inside their
// body are converted or read, and a field that runs past its record is refused.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "fileaccess/blocks/nkt/NktBlockBase.h"
#include "foundation/BlockScrambler.h"

namespace ost {

inline constexpr uint32_t kNktDataBlockId = 0x02007100;
inline constexpr uint32_t kNktTimeChangeBlockId = 0x02007200;
inline constexpr uint32_t kNktTimeChangeInfoBlockId = 0x02007300;
inline constexpr uint32_t kNktTimeChangeDataBlockId = 0x02007400;
inline constexpr uint32_t kNktDataInfoBlockId = 0x02007500;
inline constexpr uint32_t kNktDataScanInfoBlockId = 0x02007600;
inline constexpr uint32_t kNktSampleDataBlockId = 0x02007700;

// The data kind of min/max data: two values per channel and scan, minimum then maximum.
inline constexpr int kNktMinMaxDataKind = 1;

class CNKTDataInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kSize = 64;

  // Each answers kBlockBadArgument without a view. Those that refuse negative values still
  // hand the value out.
  int GetDataKind(int& kind) const;
  int GetScanInterval(int32_t& milliseconds) const;
  int GetScanCount(int32_t& count) const;
  int GetLastScanTime(SNKTTime& time) const;
  int GetFirstDataNumber(int64_t& number) const;
  int GetRefScanIndex(int32_t& index) const;  // the low 32 bits
  int GetDataInfoFlags(uint32_t& flags) const;
  int GetFirstTime(SNKTTime& time) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfExactly(kSize); }
  std::span<const SNktField> FixedFields() const override;
};

// One channel entry of the data scan information.
struct SNKTDataScan {
  static constexpr uint32_t kSize = 16;
  static constexpr uint32_t kFloatBit = 0x100;
  static constexpr uint32_t kByteValuesBit = 0x400;

  uint16_t kind = 0;
  uint16_t number = 0;
  uint32_t format = 0;        // bits 0-7 value width; bit 8 float; bit 10 one byte a value
  uint32_t statusOffset = 0;  // in the scan record
  uint32_t valueOffset = 0;   // in the scan record

  SNKTChannelKey Key() const { return {kind, number}; }
  uint32_t ValueWidth() const { return format & 0xFF; }
  bool IsFloat() const { return (format & kFloatBit) != 0; }
  bool HasByteValues() const { return (format & kByteValuesBit) != 0; }
  // Bytes of one value as stored.
  uint32_t ValueBytes() const { return HasByteValues() ? 1 : ValueWidth(); }
};

// Orders data scan entries, given in stored order, by channel key; each entry goes before those
// stored earlier with an equal key. Up to kInsertionOrderedScans entries are ordered in place one
// by one; more go through OrderDataScansByKeySorted, which gives the same order for any count.
inline constexpr size_t kInsertionOrderedScans = 32;
void OrderDataScansByKey(std::span<SNKTDataScan> entries);
void OrderDataScansByKeySorted(std::span<SNKTDataScan> entries);

class CNKTDataScanInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kFixedSize = 8;

  void ToHostOrder() override;
  void ToFileOrder() override;

  // The entries the body holds: the stored count, at most as many as fit after the fixed part.
  int GetEntryCount(int& count) const;
  int GetRecordSize(uint32_t& size) const;
  // Entry `index` of the key order (the channel index of the sample data).
  int GetEntry(int index, SNKTDataScan& entry) const;
  // Entries of channel kind 1, 2 and 3, counted when decoded.
  int GetKindCounts(std::array<int, 3>& counts) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(kFixedSize); }
  // Sorts the entries by channel key into the block's own list (the body keeps the stored
  // order) and counts the kinds.
  void OnView() override;

 private:
  uint32_t HeldEntries(uint32_t stored) const;
  void SwapEntries(uint32_t n);
  std::vector<SNKTDataScan> byKey_;
  std::array<int, 3> kindCounts_{};
};

// The versions the sample data class accepts.
inline constexpr uint32_t kNktSampleDataVersionBound = 0x01010300;

// A large body read from a file that stays open (CBlockInput::PlaceOfNextBody) is not held: the
// read checks its CRC as it passes (a body of several megabytes read and checked in pieces by a
// few threads at once, straight from the file), and the records are read again from the file as they are
// asked for, through one window of at most kWindowBytes that the reads share (a read of many
// channels together over many records: through a buffer of that size on each of a few
// threads, each reading and decoding its own pieces of the records). A record too
// large for the window, or a body whose reads cannot be had, is read whole at decoding as any
// body is. A file cut short after it was read gives kBlockReadFailure for the records it no
// longer holds.
class CNKTSampleDataBlock final : public TNktSingleBlock<kNktSampleDataVersionBound> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr size_t kWindowBytes = size_t{1} << 18;

  int Read(CBlockInput& input, CBlockFactory& factory) override;
  bool Write(IBlockSerializer& serializer, const uint8_t* key, int keyLength) override;
  // Whether the records are read from the file as asked (after Read; decoding may still take
  // the body whole).
  bool ReadsOnDemand() const { return onDemand_.file != nullptr; }

  // Set by the data block before this block is decoded: the scan count, record size and data
  // kind, and the channel entries by index. Decoding fixes the layout; later changes are not
  // used.
  void Configure(int32_t scanCount, uint32_t recordSize, int dataKind);
  // A null entry keeps the index unusable (its reads answer kBlockBadArgument). kBlockIndex for
  // an index outside 0 to 65535.
  int SetChannel(int index, const SNKTDataScan* entry);

  int Decode(const uint8_t* key, int keyLength) override;
  // Its own decoding lays out the samples and may hold them for later reads.
  bool DecodeCanWait() const override { return false; }
  void ToHostOrder() override;
  void ToFileOrder() override;
  bool KeepsFileOrder() const override { return layout_.swapsOnRead; }

  // The readable scans: the configured count, at most the whole records the body holds.
  int GetScanCount() const { return static_cast<int>(layout_.scans); }
  int GetChannelCount() const { return static_cast<int>(layout_.channels.size()); }
  // Status words and values read per channel and scan: 2 for min/max data, else 1.
  int ValuesPerScan() const { return layout_.perScan; }

  // Asks the processor to bring the records of scans first .. first + count - 1 (those there
  // are) into its cache, in order: a reader about to gather every channel from them then finds
  // them there instead of waiting on each record in turn.
  void Prefetch(int first, int count) const;
  // How many of the records of scans first .. first + count - 1 from the first on (at most
  // count) the block holds now, read from the file into the window when it reads on demand:
  // a reader that gathers every channel from a stretch of records reads each stretch once.
  // 0 for a range outside the scans or records the file no longer holds.
  int Hold(int first, int count) const;
  // For scans first .. first + count - 1 of a channel: its status words (ValuesPerScan a scan)
  // and its value bytes (ValuesPerScan x the entry's ValueBytes a scan), each into a buffer
  // that is not empty. The count is cut to the scans there are; `read` gets the cut count.
  // kBlockIndex for a channel or first scan out of range; kBlockSizeMismatch for a buffer too
  // small or an entry whose field runs past the scan record; kBlockBadArgument for a channel
  // without an entry.
  int ReadValues(int channel, int first, int count, std::span<uint16_t> status, std::span<uint8_t> values,
                 int& read) const;
  // One channel of ReadChannels: where its status codes go (ValuesPerScan a scan, each the
  // code the table gives bits 8-14 of its word), its value bytes (as ReadValues gives them) and
  // its status kinds (as ReadStatusKinds gives them), each a buffer of the scans asked (null:
  // not read). Or, instead of the codes and values, in the form a document keeps them: one byte
  // of codes a scan (the low 4 bits of the code of its first value, those of its second
  // above them for min/max data) and value t of each scan into streams[t], of streamBytes
  // bytes a value. `read` tells whether the channel was read.
  struct SChannelOut {
    int channel = 0;
    uint16_t* codes = nullptr;
    uint8_t* values = nullptr;
    uint8_t* kinds = nullptr;
    uint8_t* codeBytes = nullptr;
    uint8_t* streams[2] = {nullptr, nullptr};
    size_t streamBytes = 0;
    bool read = false;
  };
  // Scans first .. first + count - 1 (all of them among the scans) of every channel of `out`
  // whose entry is there, whose status words lie inside the record and, when its values are
  // asked, whose values are bytes or of width 2, 4 or 8 inside the record (and, in streams,
  // of streamBytes each); the others stay unread, as does a channel that asks codes or values
  // in both forms, or only one of code bytes and streams. Each record is taken once: a stretch
  // of records at a time, every channel from it while it is in the cache. kBlockIndex for a
  // range outside the scans; kBlockReadFailure when the file no longer holds the records,
  // every channel then unread.
  // With records read from the file, a call over more than one piece of records (each of at
  // least the least piece's bytes) whose first record the window does not hold has its
  // pieces read and decoded on several threads (SetReadThreads), each piece with its own
  // pread into its own buffer and decoded into its place of the output: the same bytes and
  // the same answer as one thread reading them in turn; the window is then emptied.
  int ReadChannels(int first, int count, const std::array<uint16_t, 128>& codeOfBits, std::span<SChannelOut> out) const;
  // The threads ReadChannels may use (the calling one among them; 1: every read on the
  // calling thread) and the least bytes of records in one piece; each change takes effect at
  // the next read. Defaults: kReadThreads (at most the processors there are) and
  // kReadPieceBytes.
  static constexpr int kReadThreads = 3;
  static constexpr size_t kReadPieceBytes = size_t{48} << 10;
  void SetReadThreads(int threads, size_t pieceBytes = kReadPieceBytes);
  // One byte a scan: the low 4 bits of the status word, or of the OR of the two words of
  // min/max data. kBlockNoObject when the work buffer cannot be had.
  int ReadStatusKinds(int channel, int first, int count, std::span<uint8_t> kinds, int& read) const;
  // The time of each scan; kBlockSizeMismatch when a record cannot hold a time.
  int ReadScanTimes(int first, int count, std::span<SNKTTime> times, int& read) const;

 private:
  struct SLayout {
    uint32_t scans = 0;
    uint32_t recordSize = 0;
    int perScan = 1;
    std::vector<std::optional<SNKTDataScan>> channels;
    // One record's conversions: the offsets of its 16-, 32- and 64-bit fields. No two fields
    // overlap, so the conversions may run in any order, and each is its own inverse.
    std::vector<uint32_t> swap16, swap32, swap64;
    // A big-endian body left as it lies, each field converted as a read copies it out: set
    // when that gives every read the bytes the conversions in place would (each field a read
    // takes is one planned conversion of its own width, or is touched by none).
    bool swapsOnRead = false;
  };
  void FixLayout();
  // The bytes of record data (the body less its trailer), held or not.
  size_t SampleBytes() const;
  // Whether the records can be read: a view of the held body, or a decoded body in the file.
  bool Readable() const { return onDemand_.file ? onDemand_.decoded : HasView(); }
  // The records as the reads see them: in host order, or in the file's when the reads convert.
  ByteReader Samples() const;
  // Records first .. first + count - 1 (count > 0, all inside the scans) as the reads see
  // them, at least one and at most `count` of them; `held` gets how many. From the held body,
  // or from the window, read from the file when it does not hold the first. A failed reader
  // when the file no longer holds them.
  ByteReader Records(uint32_t first, uint32_t count, uint32_t& held) const;
  // Reads the window from record `first` on; false when the file did not give every byte.
  bool FillWindow(uint32_t first) const;
  // Reads `n` bytes of record data at `at` from the file and unscrambles them as decoding
  // unscrambles the whole body; false when the file did not give them all.
  bool ReadData(uint64_t at, size_t n, uint8_t* out) const;
  // Reads records first .. first + count - 1 (count x record size at most kWindowBytes) from
  // the file into `buffer` (kWindowBytes + 8 bytes) as the window is read: the records then
  // start at buffer + skip. False when the file did not give every byte.
  bool ReadRecordsInto(uint32_t first, uint32_t count, uint8_t* buffer, size_t& skip) const;
  // ReadChannels' records first .. first + count - 1 read from the file in pieces on several
  // threads, `gather` called for each piece's records (its record count and the index of
  // its first scan from `first`): kBlockOk, kBlockReadFailure, or -1 when the call is not
  // read so (one piece, one thread, or the window holds the first record). The pieces split
  // each stretch of records the window would hold in turn from `first`, and a piece is
  // decoded only when the file still holds the end of its stretch: a file cut short anywhere
  // leaves the same scans written as the reads through the window, which stop at the first
  // stretch the file no longer holds (a file only cut short, not rewritten meanwhile). The
  // window is emptied.
  int ReadPieces(uint32_t first, uint32_t count,
                 const std::function<void(const uint8_t* records, uint32_t held, size_t at)>& gather) const;
  // Checks channel and range and cuts the count; the entry out.
  int Range(int channel, int first, int& count, const SNKTDataScan*& entry) const;
  void SwapRecords();
  void SwapRecords(uint8_t* records, uint32_t count) const;

  SLayout pending_;
  SLayout layout_;
  bool fixed_ = false;
  struct SOnDemand {
    std::shared_ptr<const CFile> file;
    uint64_t offset = 0;  // of the body in the file
    bool decoded = false;
    bool scrambled = false;
    BlockScrambleTableData table{};
  } onDemand_;
  // The window: records windowFirst_ .. windowFirst_ + windowCount_ - 1 from window_ +
  // windowSkip_ on. The reads of one reader may come from several threads.
  mutable std::mutex windowLock_;
  mutable std::unique_ptr<uint8_t[]> window_;
  mutable uint32_t windowFirst_ = 0, windowCount_ = 0;
  mutable size_t windowSkip_ = 0;
  // The threads of ReadChannels, started at its first read over several pieces; used under
  // windowLock_.
  int readThreads_ = 0;  // 0: the default
  size_t readPieceBytes_ = kReadPieceBytes;
  class CPieceWorkers;
  struct SPieceWorkersDeleter {
    void operator()(CPieceWorkers* workers) const;
  };
  mutable std::unique_ptr<CPieceWorkers, SPieceWorkersDeleter> workers_;
};

class CNKTTimeChangeInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  // Both answer kBlockBadArgument without a view or for a negative value.
  int GetTimeChangeCount(int32_t& count) const;
  int GetTimeChangedFlag(int32_t& flag) const;

 protected:
  SRecordSize RecordSizeRule() const override { return RecordOfAtLeast(8); }
  std::span<const SNktField> FixedFields() const override;
};

struct SNKTTimeChange {
  SNKTTime time;
  SNKTDataPos position;
};

// Records of 32 bytes: the time of a change and its data position.
class CNKTTimeChangeDataBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  static constexpr uint32_t kRecordSize = 32;

  void ToHostOrder() override;
  void ToFileOrder() override { ToHostOrder(); }
  int GetRecordCount(int& count) const;
  int GetRecord(int index, SNKTTimeChange& change) const;
};

class CNKTTimeChangeBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;
  // From the information child; kBlockBadArgument when it is missing, has no view or the value
  // is negative.
  int GetTimeChangedFlag(int32_t& flag) const;
  int GetTimeChangeCount(int32_t& count) const;
  int GetTimeChange(int index, SNKTTimeChange& change) const;
};

class CNKTDataBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;

  // Decodes the children in file order; a sample data child is first configured from the data
  // information and data scan information children decoded before it.
  int Decode(const uint8_t* key, int keyLength) override;
  // It hands the sample child its layout before decoding it.
  bool DecodeCanWait() const override { return false; }

  // Each forwards to the child that holds the value: kBlockBadArgument when it is missing or
  // has no view.
  int GetDataKind(int& kind) const;
  int GetScanInterval(int32_t& milliseconds) const;
  int GetScanCount(int32_t& count) const;
  int GetLastScanTime(SNKTTime& time) const;
  int GetFirstDataNumber(int64_t& number) const;
  int GetRefScanIndex(int32_t& index) const;
  int GetKindCounts(std::array<int, 3>& counts) const;
  int GetEntry(int channel, SNKTDataScan& entry) const;
  int GetTimeChangedFlag(int32_t& flag) const;
  int ReadValues(int channel, int first, int count, std::span<uint16_t> status, std::span<uint8_t> values,
                 int& read) const;
  int ReadStatusKinds(int channel, int first, int count, std::span<uint8_t> kinds, int& read) const;
  int ReadScanTimes(int first, int count, std::span<SNKTTime> times, int& read) const;

  // The time of scan index k: the last scan time less (scan count - 1 - k) scan intervals.
  // kBlockBadArgument when a value it needs is missing or the result lies before 1970.
  int GetTimeOfScan(int64_t k, SNKTTime& time) const;

  const CNKTSampleDataBlock* SampleData() const { return sample_; }
  CNKTSampleDataBlock* SampleData() { return sample_; }

 private:
  CNKTSampleDataBlock* sample_ = nullptr;
};

}  // namespace ost
