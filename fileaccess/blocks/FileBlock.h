// The block container of the NKT, NL and Zy files.
//
// A file is a sequence of blocks. Every block is a 24-byte header and a body:
//
//   offset width  field
//   0      4      total size (24 + body size)
//   4      4      flag word: bit 16 set = compound; bits 24-31 all 0 = the body ends in a trailer
//   8      4      block id; bit 0 set = the body is scrambled
//   12     4      block version
//   16     4      further word, kept and written back unchanged
//   20     2      byte-order flag: 0 = every multi-byte field is big-endian, else host order
//   22     2      CRC-16 over bytes 0-21 as stored
//
// A single block's body is a record area, usually followed by an 8-byte trailer whose last two
// bytes hold the CRC-16 of the body before them. A compound block's body is its child blocks.
//
// Block-layer results (kBlock*) are small codes that the readers map to their own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fileaccess/blocks/BlockFileWriter.h"
#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/BlockMemory.h"
#include "foundation/ByteView.h"

namespace ost {

class CBlockFactory;

// Block-layer results.
enum : int {
  kBlockOk = 0,
  kBlockNoObject = 1,      // no body buffer, or the factory could not make a block
  kBlockReadFailure = 2,   // fewer bytes than asked, a file failure, or nesting without bound
  kBlockMissing = 3,       // a block the answer needs is missing
  kBlockSizeMismatch = 4,  // sizes that do not agree; a caller's buffer smaller than the data
  kBlockVersion = 5,       // a version the block's class does not accept
  kBlockIndex = 6,         // an index beyond the entries or children
  kBlockNotAvailable = 7,  // the block's version does not carry the value
  kBlockBadArgument = -1,  // a missing or wrong key, a missing view or child
};

inline constexpr uint32_t kBlockHeaderSize = 24;
inline constexpr uint32_t kBlockTrailerSize = 8;
// Compounds nest a few levels in real files; deeper nesting is refused as a read failure, so a
// hostile file cannot exhaust the stack.
inline constexpr int kMaxBlockNesting = 32;
// The most children a compound (or blocks a file) makes room for before it reads them.
inline constexpr int64_t kChildrenReserved = 32;

inline constexpr uint32_t kFlagsCompound = 0x00010000;
inline constexpr uint32_t kFlagsNoTrailer = 0x01000000;

constexpr uint32_t SetScrambledBit(uint32_t id) { return id | 1u; }
constexpr uint32_t ClearScrambledBit(uint32_t id) { return id & ~1u; }

// The values of a parsed header. bodySize is signed: a total size below 24 gives a negative
// body size, which every reader refuses.
struct SBlockHeader {
  uint32_t storedId = 0;  // with bit 0
  int64_t bodySize = 0;   // total - 24
  bool single = true;     // bit 16 of the flag word clear
  bool trailer = true;    // bits 24-31 of the flag word all 0
  uint32_t version = 0;
  uint16_t byteOrder = 0;
  uint32_t further = 0;
  int32_t crcMismatch = 0;  // 1 when the header CRC does not match
  uint32_t flags = 0;       // the flag word as stored
};

// The header's values; its CRC is checked unless `checkCrc` is false (crcMismatch stays 0).
SBlockHeader ParseBlockHeader(const uint8_t header[24], bool checkCrc = true);
bool CheckHeaderCrc(const uint8_t header[24]);

class CFileBlock {
 public:
  CFileBlock(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version, uint16_t byteOrder, uint32_t further,
             int32_t crcMismatch);
  virtual ~CFileBlock() = default;
  CFileBlock(const CFileBlock&) = delete;
  // Blocks are made and dropped by the dozen for each file read: their memory comes from the
  // blocks this thread freed before (BlockMemory.h).
  static void* operator new(size_t size) { return AllocateBlockMemory(size); }
  static void operator delete(void* memory, size_t size) noexcept { FreeBlockMemory(memory, size); }
  CFileBlock& operator=(const CFileBlock&) = delete;

  // Reads the body from the input at its current position (the header was read by the caller).
  virtual int Read(CBlockInput& input, CBlockFactory& factory) = 0;
  // The block is acceptable for its class; the default compares the version with no bound.
  virtual bool Check() const { return true; }
  virtual int HasCrcError() const { return crcMismatch_; }
  // Prepares the body once the whole file is read: unscramble, to host order, set views.
  virtual int Decode(const uint8_t* key, int keyLength) = 0;
  // Whether Decode's answer is known before decoding, from DecodeCheck: the class's decoding
  // refuses nothing beyond what DecodeCheck tests. A reader may then check such a block at open
  // and decode it when it is first asked for. A class whose Decode or OnDecoded can refuse more
  // answers false (the default).
  virtual bool DecodeCanWait() const { return false; }
  // Decode's answer, found without decoding, for a block whose DecodeCanWait is true.
  virtual int DecodeCheck(const uint8_t* key, int keyLength) const {
    (void)key, (void)keyLength;
    return kBlockOk;
  }
  // Set by a reader that checked the block and leaves its decoding to its first query; the
  // reader clears it once it has decoded the block.
  void SetDecodeWaits(bool waits) { decodeWaits_.store(waits, std::memory_order_release); }
  bool DecodeWaits() const { return decodeWaits_.load(std::memory_order_acquire); }
  virtual int GetTotalSize() const { return bodySize_ + static_cast<int>(kBlockHeaderSize); }
  virtual bool Write(IBlockSerializer& serializer, const uint8_t* key, int keyLength) = 0;
  virtual bool IsModified() const = 0;
  virtual void ClearModified() = 0;
  virtual uint32_t GetFlags() const = 0;
  virtual bool IsCompound() const { return false; }

  uint32_t GetId() const { return ClearScrambledBit(storedId_); }
  uint32_t GetStoredId() const { return storedId_; }
  bool IsScrambled() const { return (storedId_ & 1u) != 0; }
  uint32_t GetVersion() const { return version_; }
  uint16_t GetByteOrder() const { return byteOrder_; }
  bool IsBigEndian() const { return byteOrder_ == 0; }
  uint32_t GetFurtherWord() const { return further_; }
  int32_t GetBodySize() const { return bodySize_; }
  bool HasTrailer() const { return trailer_ != 0; }

  // The version test of the NKT classes: accepted when the version, as a signed 32-bit value,
  // is not above the bound.
  bool CheckVersion(uint32_t bound) const { return static_cast<int32_t>(version_) <= static_cast<int32_t>(bound); }

  // Builds this block's 24-byte header: total size, flag word, id, version, further word and
  // byte-order flag in the block's byte order, then the CRC of bytes 0-21.
  void WriteHeader(uint8_t out[24]) const;

 protected:
  void SetBodySize(int32_t size) { bodySize_ = size; }
  void SetCrcMismatch(int32_t v) { crcMismatch_ = v; }

  int32_t bodySize_;
  int32_t trailer_;
  uint32_t version_;
  uint16_t byteOrder_;
  uint32_t further_;
  int32_t crcMismatch_;
  uint32_t storedId_;

 private:
  std::atomic<bool> decodeWaits_{false};
};

// Bodies whose checked part is at least this long have their CRC run on a thread of its own, a
// stretch behind the read that fills them.
inline constexpr uint32_t kCrcBehindReadBytes = 8u << 20;

class CSingleBlock : public CFileBlock {
 public:
  CSingleBlock(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version, uint16_t byteOrder,
               uint32_t further, int32_t crcMismatch);

  int Read(CBlockInput& input, CBlockFactory& factory) override;
  int Decode(const uint8_t* key, int keyLength) override;
  // The checks of Decode that come before any decoding: a body, and the key a scrambled one
  // needs.
  int DecodeCheck(const uint8_t* key, int keyLength) const override;
  bool Write(IBlockSerializer& serializer, const uint8_t* key, int keyLength) override;
  bool IsModified() const override { return modified_ != 0; }
  void ClearModified() override { modified_ = 0; }
  uint32_t GetFlags() const override { return HasTrailer() ? 0u : kFlagsNoTrailer; }

  // Converts the body's multi-byte fields between big-endian and host order in place; the
  // base has no fields of its own to convert.
  virtual void ToHostOrder() {}
  virtual void ToFileOrder() {}
  // Whether a decoded big-endian body still lies in the file's order (its fields are converted
  // as reads copy them out, and ToFileOrder has nothing to do): a write then takes it as it is.
  virtual bool KeepsFileOrder() const { return false; }

  // The body size less the trailer equals n (the classes' test for fixed bodies).
  bool HasDataSize(uint32_t n) const { return DataSize() == static_cast<int64_t>(n); }
  // Size of the record data: the body less its trailer.
  int32_t DataSize() const { return HasTrailer() ? bodySize_ - static_cast<int32_t>(kBlockTrailerSize) : bodySize_; }
  // Replaces the body with a zeroed one of the new size, keeping the data and the trailer.
  bool Resize(int32_t newSize);

  uint8_t* Body() { return body_.get(); }
  const uint8_t* Body() const { return body_.get(); }
  std::span<const uint8_t> Data() const {
    return body_ ? std::span<const uint8_t>(body_.get(), static_cast<size_t>(DataSize() > 0 ? DataSize() : 0))
                 : std::span<const uint8_t>();
  }
  // The record data through the bounded reader, in host order once decoded (a missing body
  // reads as no bytes).
  ByteReader Record() const { return ByteReader(Data()); }
  bool IsDecoded() const { return decoded_; }
  void SetModified() { modified_ = 1; }

  // The data in file byte order (and, for a scrambled block, scrambled with the key), as Write
  // puts it in the file. Empty when the block cannot be written.
  bool PrepareBody(std::vector<uint8_t>& out, const uint8_t* key, int keyLength);
  // Whether Decode unscrambles this class's body, for a read that passes the body over.
  bool ScramblesBody() const { return BodyIsScrambled(); }

 protected:
  // Whether Decode unscrambles the body and Write scrambles it: bit 0 of the stored id, except
  // for a class whose body is never scrambled (the block that carries the key itself).
  virtual bool BodyIsScrambled() const { return IsScrambled(); }
  // Called by Decode once the body is unscrambled and in host order: the classes set their
  // views here. The answer is Decode's.
  virtual int OnDecoded() { return kBlockOk; }
  // For a class that builds its own body in host order (a new signature, a new log block):
  // the body counts as decoded, so a later Decode leaves it alone and Write converts and
  // scrambles it like a body read from the file.
  void MarkDecoded() { decoded_ = true; }
  // For a class that reads its body from the file as it is asked for it instead of holding it:
  // DropBody frees the body made when the block was (its size stays the header's); MakeBody
  // makes a zeroed one of that size again, for a body that is to be held after all.
  void DropBody() { body_.reset(); }
  bool MakeBody();

 private:
  // Bodies are zeroed memory from AllocateBody (a body made for a file read is filled by the
  // read instead): from calloc, released with free; a small one
  // of `kept` bytes from the block memory (BlockMemory.h), given back to it; or a mapping of
  // `mapped` bytes of its own, released with munmap.
  struct SBodyFree {
    constexpr SBodyFree() noexcept = default;
    static constexpr SBodyFree Mapped(size_t length) noexcept { return SBodyFree(length, 0); }
    static constexpr SBodyFree Kept(size_t length) noexcept { return SBodyFree(0, length); }
    void operator()(uint8_t* p) const;
    size_t mapped = 0;
    size_t kept = 0;

   private:
    constexpr SBodyFree(size_t m, size_t k) noexcept : mapped(m), kept(k) {}
  };
  using Buffer = std::unique_ptr<uint8_t[], SBodyFree>;
  // `zeroed` false: the bytes are left as the allocator gives them, for a body the read that
  // follows fills whole before anything looks at it.
  static Buffer AllocateBody(size_t size, bool zeroed = true);
  Buffer body_;
  int32_t modified_ = 0;
  bool decoded_ = false;
};

// A single block whose record area ends in a string area of NUL-terminated texts, each padded
// with blanks to a multiple of 8 bytes.
class CVarLenStrParserBlock : public CSingleBlock {
 public:
  using CSingleBlock::CSingleBlock;

  // Copies the area into a buffer the block owns and answers up to n string pointers into it
  // (null for strings the area does not hold). The copy is always NUL-terminated, so an area
  // whose last string lacks its NUL still gives a bounded string.
  std::vector<const char*> SplitStrings(std::span<const uint8_t> area, size_t n);

 private:
  std::vector<std::unique_ptr<char[]>> strings_;
};

// The padded length of a text in a string area (text + NUL, rounded up to 8); when the
// destination holds that many bytes it gets the text, blanks, and a NUL as last byte.
size_t PadString8(std::string_view text, uint8_t* destination, size_t destinationSize);
// A string of a string area with its trailing blanks removed.
std::string_view TrimStringBlanks(const char* s);

// The index-th block of `blocks` (from 0, in file order) whose id, bit 0 cleared, equals `id`
// with bit 0 cleared; null when there is none. And how many blocks have that id.
CFileBlock* FindBlockById(const std::vector<std::unique_ptr<CFileBlock>>& blocks, uint32_t id, int index);
int CountBlocksById(const std::vector<std::unique_ptr<CFileBlock>>& blocks, uint32_t id);

// The blocks of a list by id (bit 0 cleared), each id's blocks in file order: the index-th
// block of an id and the count of an id are answered at once, however many blocks the list
// holds (a reader that answers each item of a long list by its place among the top-level blocks
// would otherwise walk the list once an item). The list owns the blocks; the index is made anew
// whenever the list changes, or told of each block appended. It is one array sorted by id, each
// id's blocks in file order, made with one allocation.
class CBlockIdIndex {
 public:
  void Rebuild(const std::vector<std::unique_ptr<CFileBlock>>& blocks);
  void Append(CFileBlock* block);
  void Clear() { byId_.clear(); }
  CFileBlock* Find(uint32_t id, int index) const;
  int Count(uint32_t id) const;

 private:
  using Entry = std::pair<uint32_t, CFileBlock*>;
  std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator> Range(uint32_t id) const;
  std::vector<Entry> byId_;
};

// The block as class T, or null for a block of another class: dynamic_cast's answer. For a final
// class it is found from the block's exact type, which spares a block of another class the walk
// through the class tree that a failing dynamic_cast makes.
template <class T>
const T* BlockAs(const CFileBlock* block) {
  if constexpr (std::is_final_v<T>)
    return block && typeid(*block) == typeid(T) ? static_cast<const T*>(block) : nullptr;
  else
    return dynamic_cast<const T*>(block);
}
template <class T>
T* BlockAs(CFileBlock* block) {
  return const_cast<T*>(BlockAs<T>(static_cast<const CFileBlock*>(block)));
}

class CCompoundBlock : public CFileBlock {
 public:
  using CFileBlock::CFileBlock;

  int Read(CBlockInput& input, CBlockFactory& factory) override;
  int Decode(const uint8_t* key, int keyLength) override;
  // Every child's decoding can wait, and the first child's refusal is Decode's, as Decode
  // decodes the children in order and stops at the first refusal. A class whose Decode does
  // more than that and can refuse answers false.
  bool DecodeCanWait() const override;
  int DecodeCheck(const uint8_t* key, int keyLength) const override;
  bool Write(IBlockSerializer& serializer, const uint8_t* key, int keyLength) override;
  bool IsModified() const override;
  void ClearModified() override;
  uint32_t GetFlags() const override { return HasTrailer() ? kFlagsCompound : (kFlagsCompound | kFlagsNoTrailer); }
  bool IsCompound() const override { return true; }

  // The index-th child (from 0, in file order) whose id, bit 0 cleared, equals id.
  virtual CFileBlock* FindChild(uint32_t id, int index) const;
  int CountChildren(uint32_t id) const;

  const std::vector<std::unique_ptr<CFileBlock>>& Children() const { return children_; }
  // Appends a child the caller made; the caller recomputes the body size it changes.
  void AppendChild(std::unique_ptr<CFileBlock> child) { children_.push_back(std::move(child)); }
  // Sets the body size to the sum of the children's total sizes.
  void RecomputeBodySize();

 protected:
  // The index-th child with the id, when it is of class C (a placeholder is not).
  template <class C>
  const C* Child(uint32_t id, int index = 0) const {
    return BlockAs<C>(FindChild(id, index));
  }
  template <class C>
  C* MutableChild(uint32_t id, int index = 0) {
    return BlockAs<C>(FindChild(id, index));
  }
  // Calls op on the first child of class C with the id; kBlockBadArgument when there is none.
  template <class C, class... P, class... A>
  int Forward(uint32_t id, int (C::*op)(P...) const, A&&... args) const {
    const C* c = Child<C>(id);
    return c ? (c->*op)(std::forward<A>(args)...) : kBlockBadArgument;
  }

 private:
  std::vector<std::unique_ptr<CFileBlock>> children_;
};

// The placeholder for an id without a class: keeps the block as read and writes it back.
template <class Base>
class CUnknownBlockTempl final : public Base {
 public:
  using Base::Base;
  bool Check() const override { return true; }
};

using CUnknownSingleBlock = CUnknownBlockTempl<CSingleBlock>;
using CUnknownCompoundBlock = CUnknownBlockTempl<CCompoundBlock>;

// The CRC rules of a single block's trailer as standalone operations.
bool CheckBodyCrc(const CSingleBlock& block);
// Six zero bytes, then the CRC-16 of `data` followed by those six bytes, in the given order.
void MakeTrailer(std::span<const uint8_t> data, bool bigEndian, uint8_t out[8]);

// How a reader of a whole file takes the ends of its input and the top-level headers it does
// not read at all.
struct SBlockSequenceRules {
  // Bytes after the last whole block that do not make a header: a read failure, or ignored.
  bool trailingBytesFail = false;
  // An input without a single header: a read failure, or a file of no blocks.
  bool noHeaderFails = true;
  // A top-level header the format refuses before any block is made for it (a version it does
  // not read): kBlockVersion. Null: every header is read.
  bool (*refuses)(const SBlockHeader& header) = nullptr;
};

// Reads blocks back to back until the input ends, as a reader of a whole file does. Answers a
// block-layer result: 0 when every block read; 2 when not even one header could be read or a
// body ran past the input; 1 when no object could be made; 5 when a block's class (or the
// rules) refused its version; else the failing block's own result. `damage` gets the last
// non-zero CRC-mismatch flag of a block. The rules say what the input's ends give; by default
// bytes after the last whole block that do not make a header are ignored.
int ReadBlockSequence(CBlockInput& input, CBlockFactory& factory, std::vector<std::unique_ptr<CFileBlock>>& blocks,
                      int32_t& damage, const SBlockSequenceRules& rules = {});

}  // namespace ost
