#include "fileaccess/blocks/FileBlock.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "fileaccess/blocks/BlockFactory.h"
#include "foundation/BlockScrambler.h"
#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"

namespace ost {

// ---------------------------------------------------------------------------------------------
// Header

namespace {

// The header's fields in the order its byte-order flag names: the flag is zero in either order,
// so it is tested as stored.
ByteReader HeaderFields(const uint8_t header[24]) {
  const bool big = ByteReader(header, kBlockHeaderSize).u16At(20) == 0;
  return ByteReader(header, kBlockHeaderSize, EndianOf(big));
}

// Whether `crc`, the CRC of everything in the body before its last two bytes, is the one
// those two bytes hold.
bool StoredBodyCrcIs(const CSingleBlock& block, uint16_t crc) {
  if (!block.HasTrailer() || !block.Body() || block.GetBodySize() < static_cast<int32_t>(kBlockTrailerSize))
    return false;
  const size_t covered = static_cast<size_t>(block.GetBodySize()) - 2;
  const ByteReader body(block.Body(), static_cast<size_t>(block.GetBodySize()), EndianOf(block.IsBigEndian()));
  return body.u16At(covered) == crc;
}

// The CRC of a large body, run on a thread of its own a stretch behind the read that fills the
// body: the read and the CRC then take the time of the longer of the two, not of both. The
// reading thread tells how far the body is filled (Filled), and at the end waits for the CRC
// (Finish) or, when the read fails, stops it (Abandon). The CRC thread reads only bytes the
// reading thread has finished with, told through one atomic word with release and acquire order.
class CCrcBehindRead {
 public:
  CCrcBehindRead(const uint8_t* body, uint32_t covered) : body_(body), covered_(covered) {}
  ~CCrcBehindRead() { Abandon(); }
  CCrcBehindRead(const CCrcBehindRead&) = delete;
  CCrcBehindRead& operator=(const CCrcBehindRead&) = delete;

  // False when no thread can be had: the caller then runs the CRC itself.
  bool Start() {
    try {
      worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }
  void Filled(uint32_t bytes) {
    state_.store(bytes, std::memory_order_release);
    state_.notify_one();
  }
  // Once the whole body is filled.
  uint16_t Finish() {
    worker_.join();
    return crc_;
  }
  void Abandon() {
    if (!worker_.joinable()) return;
    state_.fetch_or(kAbandoned, std::memory_order_release);
    state_.notify_one();
    worker_.join();
  }

 private:
  static constexpr uint64_t kAbandoned = uint64_t{1} << 63;

  void Run() {
    uint32_t done = 0;
    uint16_t crc = kCrc16Start;
    while (done < covered_) {
      const uint64_t state = state_.load(std::memory_order_acquire);
      if (state & kAbandoned) return;
      const auto filled = static_cast<uint32_t>(std::min<uint64_t>(state, covered_));
      if (filled <= done) {
        state_.wait(state, std::memory_order_acquire);
        continue;
      }
      crc = Crc16Update(crc, filled - done, body_ + done);
      done = filled;
    }
    crc_ = crc;
  }

  const uint8_t* body_;
  const uint32_t covered_;
  std::atomic<uint64_t> state_{0};
  uint16_t crc_ = kCrc16Start;
  std::thread worker_;
};

// The pages of a large body faulted in on a thread of its own, ahead of the read that fills the
// body: the system zeroes a fresh page when it is first touched, and that work then runs beside
// the read instead of inside it. A page the read reaches first is faulted in by the read as
// usual; a page already filled is left as it is (the system only adds pages that are missing).
class CPagesAhead {
 public:
  CPagesAhead(uint8_t* body, size_t size) {
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<uintptr_t>(kPageBytes);
    const auto at = reinterpret_cast<uintptr_t>(body);
    begin_ = (at + page - 1) / page * page;
    end_ = std::max(begin_, (at + size) / page * page);
#else
    (void)body, (void)size;
#endif
  }
  ~CPagesAhead() {
    stop_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) worker_.join();
  }
  CPagesAhead(const CPagesAhead&) = delete;
  CPagesAhead& operator=(const CPagesAhead&) = delete;

  void Start() {
    if (end_ - begin_ < kStep) return;
    try {
      worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
    }
  }

 private:
  static constexpr size_t kPageBytes = 4096;
  static constexpr uintptr_t kStep = uintptr_t{2} << 20;

  void Run() {
#if defined(MADV_POPULATE_WRITE)
    for (uintptr_t at = begin_; at < end_ && !stop_.load(std::memory_order_relaxed); at += kStep)
      if (madvise(reinterpret_cast<void*>(at), std::min(kStep, end_ - at), MADV_POPULATE_WRITE) != 0) return;
#endif
  }

  uintptr_t begin_ = 0, end_ = 0;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace

SBlockHeader ParseBlockHeader(const uint8_t header[24], bool checkCrc) {
  SBlockHeader h;
  const ByteReader r = HeaderFields(header);
  h.byteOrder = r.bigEndian() ? 0 : r.u16At(20);
  const uint32_t total = r.u32At(0);
  h.flags = r.u32At(4);
  h.storedId = r.u32At(8);
  h.version = r.u32At(12);
  h.further = r.u32At(16);
  h.bodySize = static_cast<int64_t>(total) - static_cast<int64_t>(kBlockHeaderSize);
  h.single = (h.flags & kFlagsCompound) == 0;
  h.trailer = (h.flags & 0xFF000000u) == 0;
  h.crcMismatch = !checkCrc || CheckHeaderCrc(header) ? 0 : 1;
  return h;
}

bool CheckHeaderCrc(const uint8_t header[24]) {
  const uint16_t stored = HeaderFields(header).u16At(22);
  return Crc16Update22(kCrc16Start, header) == stored;
}

CFileBlock::CFileBlock(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version, uint16_t byteOrder,
                       uint32_t further, int32_t crcMismatch)
    : bodySize_(bodySize),
      trailer_(trailer ? 1 : 0),
      version_(version),
      byteOrder_(byteOrder),
      further_(further),
      crcMismatch_(crcMismatch),
      storedId_(storedId) {}

void CFileBlock::WriteHeader(uint8_t out[24]) const {
  ByteWriter w = ByteWriter::Over({out, kBlockHeaderSize}, EndianOf(IsBigEndian()));
  w.u32At(0, static_cast<uint32_t>(GetTotalSize())).u32At(4, GetFlags()).u32At(8, storedId_);
  w.u32At(12, version_).u32At(16, further_).u16At(20, byteOrder_);
  w.u16At(22, Crc16Update(kCrc16Start, 22, out));
}

// ---------------------------------------------------------------------------------------------
// Single blocks

void CSingleBlock::SBodyFree::operator()(uint8_t* p) const {
  if (mapped)
    munmap(p, mapped);
  else if (kept)
    FreeBlockMemory(p, kept);
  else
    std::free(p);
}

namespace {

// Set while a file read makes the block for a header it has just read: the block's body is then
// read whole from the input before anything else sees it (a block whose read fails, or whose
// class refuses the header, is dropped unseen), so zeroing it first would be a wasted pass over
// it. Every other block (one a writer builds, a body made anew) is zeroed.
thread_local bool bodiesFilledByRead = false;

class CBodiesFilledByRead {
 public:
  CBodiesFilledByRead() : was_(bodiesFilledByRead) { bodiesFilledByRead = true; }
  ~CBodiesFilledByRead() { bodiesFilledByRead = was_; }
  CBodiesFilledByRead(const CBodiesFilledByRead&) = delete;
  CBodiesFilledByRead& operator=(const CBodiesFilledByRead&) = delete;

 private:
  bool was_;
};

}  // namespace

CSingleBlock::Buffer CSingleBlock::AllocateBody(size_t size, bool zeroed) {
  // A large body (the samples of a long recording) is a mapping of its own: the system hands
  // its pages out zeroed as they are first written, so the read that fills the body is the
  // only pass over it, and returns them when the body is freed. It is aligned to, and asks
  // for, huge pages where the system offers them: filling it then costs a few page faults
  // instead of one per 4 KiB.
  constexpr size_t kLargeBody = size_t{2} << 20;
  if (size >= kLargeBody && size <= SIZE_MAX - 2 * kLargeBody) {
    const size_t length = (size + kLargeBody - 1) / kLargeBody * kLargeBody;
    void* area = mmap(nullptr, length + kLargeBody, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area != MAP_FAILED) {
      auto* start = static_cast<uint8_t*>(area);
      const size_t head = (kLargeBody - reinterpret_cast<uintptr_t>(start) % kLargeBody) % kLargeBody;
      if (head) munmap(start, head);
      if (kLargeBody - head) munmap(start + head + length, kLargeBody - head);
#if defined(MADV_HUGEPAGE)
      madvise(start + head, length, MADV_HUGEPAGE);
#endif
      return Buffer(start + head, SBodyFree::Mapped(length));
    }
  }
  // The small bodies of a file's many small blocks (most of a header read's) come from the
  // block memory, as the blocks themselves do.
  if (size <= kKeptBlockBytes) {
    try {
      auto* p = static_cast<uint8_t*>(AllocateBlockMemory(size));
      if (zeroed) std::memset(p, 0, size);
      return Buffer(p, SBodyFree::Kept(size));
    } catch (const std::bad_alloc&) {
      return Buffer();
    }
  }
  return Buffer(static_cast<uint8_t*>(zeroed ? std::calloc(size, 1) : std::malloc(size)));
}

CSingleBlock::CSingleBlock(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version, uint16_t byteOrder,
                           uint32_t further, int32_t crcMismatch)
    : CFileBlock(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch) {
  // The callers check the size against the bytes that remain before a block is made.
  if (bodySize > 0)
    body_ = AllocateBody(static_cast<size_t>(bodySize), !bodiesFilledByRead);
  else if (bodySize == 0)
    body_ = AllocateBody(1);
}

bool CSingleBlock::MakeBody() {
  body_ = AllocateBody(static_cast<size_t>(bodySize_ > 0 ? bodySize_ : 1));
  return body_ != nullptr;
}

int CSingleBlock::Read(CBlockInput& input, CBlockFactory&) {
  if (!body_) return kBlockNoObject;
  if (bodySize_ < 0 || (HasTrailer() && bodySize_ < static_cast<int32_t>(kBlockTrailerSize))) return kBlockSizeMismatch;
  if (static_cast<uint64_t>(bodySize_) > input.Remaining()) return kBlockReadFailure;
  // A block whose header CRC failed has sizes that cannot be trusted: its body is not checked.
  const bool checks = HasTrailer() && crcMismatch_ == 0 && input.ChecksCrc();
  // The body is read a stretch at a time and each stretch goes through the CRC right after
  // it lands, while it is still in the cache: a large body is then passed over once from
  // memory, not twice.
  constexpr uint32_t kStretch = 256u << 10;
  const auto size = static_cast<uint32_t>(bodySize_);
  const uint32_t covered = checks ? size - 2 : 0;
  // A body of one stretch (nearly every block of a file): one read, then its CRC.
  if (size <= kStretch) {
    if (size != 0 && input.Read(body_.get(), size) != size) return kBlockReadFailure;
    if (checks && !StoredBodyCrcIs(*this, Crc16Update(kCrc16Start, covered, body_.get()))) crcMismatch_ = 1;
    return kBlockOk;
  }
  // A large body's CRC runs on a thread of its own, behind the read.
  std::optional<CCrcBehindRead> behind;
  std::optional<CPagesAhead> ahead;
  if (covered >= kCrcBehindReadBytes) {
    ahead.emplace(body_.get(), size);
    ahead->Start();
    behind.emplace(body_.get(), covered);
    if (!behind->Start()) behind.reset();
  }
  uint16_t crc = kCrc16Start;
  for (uint32_t done = 0; done < size;) {
    const uint32_t n = std::min(kStretch, size - done);
    if (input.Read(body_.get() + done, n) != n) return kBlockReadFailure;
    if (behind)
      behind->Filled(done + n);
    else if (done < covered)
      crc = Crc16Update(crc, std::min(n, covered - done), body_.get() + done);
    done += n;
  }
  if (behind) crc = behind->Finish();
  if (checks && !StoredBodyCrcIs(*this, crc)) crcMismatch_ = 1;
  return kBlockOk;
}

int CSingleBlock::Decode(const uint8_t* key, int keyLength) {
  if (decoded_) return kBlockOk;
  if (!body_) return kBlockNoObject;
  if (BodyIsScrambled()) {
    if (!key || keyLength != 4) return kBlockBadArgument;
    BlockScrambleTableData table;
    BlockScrambleTable(table, ByteReader(key, 4).u32At(0));
    // The record data is scrambled; the trailer never is.
    const int32_t n = DataSize();
    if (n > 0) BlockUnscrambleApply(table, 0, static_cast<size_t>(n), body_.get(), body_.get());
    BlockScrambleNone(table);
  }
  if (IsBigEndian()) ToHostOrder();
  decoded_ = true;
  return OnDecoded();
}

int CSingleBlock::DecodeCheck(const uint8_t* key, int keyLength) const {
  if (decoded_) return kBlockOk;
  if (!body_) return kBlockNoObject;
  if (BodyIsScrambled() && (!key || keyLength != 4)) return kBlockBadArgument;
  return kBlockOk;
}

bool CSingleBlock::PrepareBody(std::vector<uint8_t>& out, const uint8_t* key, int keyLength) {
  out.clear();
  if (!body_) return false;
  const int32_t n = std::max<int32_t>(DataSize(), 0);
  // A scrambled body that was never decoded still holds the old key's bytes; writing it under
  // another key would corrupt it, so it is refused.
  const bool scrambled = BodyIsScrambled();
  if (scrambled && !decoded_) return false;
  if (scrambled && (!key || keyLength != 4)) return false;
  if (IsBigEndian() && decoded_ && !KeepsFileOrder()) {
    std::vector<uint8_t> saved(body_.get(), body_.get() + bodySize_);
    ToFileOrder();
    out.assign(body_.get(), body_.get() + n);
    if (!saved.empty()) std::memcpy(body_.get(), saved.data(), saved.size());
  } else {
    out.assign(body_.get(), body_.get() + n);
  }
  if (scrambled) {
    BlockScrambleTableData table;
    BlockScrambleTable(table, ByteReader(key, 4).u32At(0));
    if (n > 0) BlockScrambleApply(table, 0, out.size(), out.data(), out.data());
    BlockScrambleNone(table);
  }
  return true;
}

bool CSingleBlock::Write(IBlockSerializer& serializer, const uint8_t* key, int keyLength) {
  std::vector<uint8_t> data;
  if (!PrepareBody(data, key, keyLength)) return false;
  uint8_t header[24];
  WriteHeader(header);
  if (!serializer.WriteHeader(header)) return false;
  if (!serializer.WriteBody(static_cast<uint32_t>(data.size()), data.data())) return false;
  if (HasTrailer()) {
    uint8_t trailer[8];
    MakeTrailer(data, IsBigEndian(), trailer);
    if (!serializer.WriteTrailer(trailer)) return false;
  }
  return true;
}

bool CSingleBlock::Resize(int32_t newSize) {
  if (newSize <= 0 || newSize == bodySize_) return true;
  if (HasTrailer() && newSize < static_cast<int32_t>(kBlockTrailerSize)) return false;
  Buffer fresh = AllocateBody(static_cast<size_t>(newSize));
  if (!fresh) return false;
  const int32_t oldData = std::max<int32_t>(DataSize(), 0);
  const int32_t newData = HasTrailer() ? newSize - static_cast<int32_t>(kBlockTrailerSize) : newSize;
  if (body_) {
    std::memcpy(fresh.get(), body_.get(), static_cast<size_t>(std::min(oldData, newData)));
    if (HasTrailer() && bodySize_ >= static_cast<int32_t>(kBlockTrailerSize))
      std::memcpy(fresh.get() + newData, body_.get() + oldData, kBlockTrailerSize);
  }
  body_ = std::move(fresh);
  bodySize_ = newSize;
  return true;
}

bool CheckBodyCrc(const CSingleBlock& block) {
  if (!block.HasTrailer() || !block.Body() || block.GetBodySize() < static_cast<int32_t>(kBlockTrailerSize))
    return false;
  const size_t covered = static_cast<size_t>(block.GetBodySize()) - 2;
  return StoredBodyCrcIs(block, Crc16Update(kCrc16Start, covered, block.Body()));
}

void MakeTrailer(std::span<const uint8_t> data, bool bigEndian, uint8_t out[8]) {
  ByteWriter w = ByteWriter::Over({out, kBlockTrailerSize}, EndianOf(bigEndian));
  w.zerosAt(0, kBlockTrailerSize);
  uint16_t crc = Crc16Update(kCrc16Start, data.size(), data.data());
  crc = Crc16Update(crc, 6, out);
  w.u16At(6, crc);
}

// ---------------------------------------------------------------------------------------------
// String areas

std::vector<const char*> CVarLenStrParserBlock::SplitStrings(std::span<const uint8_t> area, size_t n) {
  std::vector<const char*> out(n, nullptr);
  std::unique_ptr<char[]> copy;
  try {
    copy = std::make_unique_for_overwrite<char[]>(area.size() + 1);
  } catch (const std::bad_alloc&) {
    return out;
  }
  if (!area.empty()) std::memcpy(copy.get(), area.data(), area.size());
  copy[area.size()] = '\0';
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < area.size(); ++i) {
    out[i] = copy.get() + pos;
    const void* nul = std::memchr(copy.get() + pos, '\0', area.size() - pos);
    pos = nul ? static_cast<size_t>(static_cast<const char*>(nul) - copy.get()) + 1 : area.size();
  }
  strings_.push_back(std::move(copy));
  return out;
}

size_t PadString8(std::string_view text, uint8_t* destination, size_t destinationSize) {
  const size_t padded = (text.size() + 1 + 7) / 8 * 8;
  if (destination && destinationSize >= padded) {
    std::memset(destination, 0, destinationSize);
    if (!text.empty()) std::memcpy(destination, text.data(), text.size());
    for (size_t i = text.size(); i + 1 < padded; ++i) destination[i] = ' ';
    destination[padded - 1] = '\0';
  }
  return padded;
}

std::string_view TrimStringBlanks(const char* s) {
  if (!s) return {};
  std::string_view v(s);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

// ---------------------------------------------------------------------------------------------
// Compound blocks

namespace {

struct NestingGuard {
  explicit NestingGuard(CBlockInput& in) : input(in) { input.EnterCompound(); }
  ~NestingGuard() { input.LeaveCompound(); }
  CBlockInput& input;
};

// Reads one header and makes its block, checked against what remains of the input and of the
// enclosing body before anything is allocated. `room` is the enclosing body's remaining size
// after this header, or -1 at the top level.
int ReadOneBlock(CBlockInput& input, CBlockFactory& factory, int64_t room, std::unique_ptr<CFileBlock>& out,
                 bool& headerRead, bool (*refuses)(const SBlockHeader&) = nullptr) {
  headerRead = false;
  uint8_t raw[24];
  if (input.Read(raw, 24) != 24) return kBlockReadFailure;
  headerRead = true;
  const SBlockHeader h = ParseBlockHeader(raw, input.ChecksCrc());
  if (h.bodySize < 0 || h.bodySize > INT32_MAX - static_cast<int64_t>(kBlockHeaderSize)) return kBlockSizeMismatch;
  if (static_cast<uint64_t>(h.bodySize) > input.Remaining()) return kBlockReadFailure;
  if (room >= 0 && h.bodySize > room) return kBlockSizeMismatch;
  if (refuses && refuses(h)) return kBlockVersion;
  std::unique_ptr<CFileBlock> block;
  {
    const CBodiesFilledByRead filled;
    block = factory.Create(h);
  }
  if (!block) return kBlockNoObject;
  if (!block->Check()) return kBlockVersion;
  const int r = block->Read(input, factory);
  if (r != kBlockOk) return r;
  out = std::move(block);
  return kBlockOk;
}

}  // namespace

int CCompoundBlock::Read(CBlockInput& input, CBlockFactory& factory) {
  if (bodySize_ <= 0) return kBlockOk;
  if (input.Depth() >= kMaxBlockNesting) return kBlockReadFailure;
  if (static_cast<uint64_t>(bodySize_) > input.Remaining()) return kBlockReadFailure;
  NestingGuard guard(input);
  // Room for the children a body of this size can hold at most, up to a few dozen: a compound
  // grows its list once or not at all instead of at each doubling.
  children_.reserve(static_cast<size_t>(std::min<int64_t>(bodySize_ / kBlockHeaderSize, kChildrenReserved)));
  int64_t consumed = 0;
  while (consumed < bodySize_) {
    // A child header must fit in what remains of this body.
    if (bodySize_ - consumed < static_cast<int64_t>(kBlockHeaderSize)) return kBlockSizeMismatch;
    std::unique_ptr<CFileBlock> child;
    bool headerRead = false;
    const int r = ReadOneBlock(input, factory, bodySize_ - consumed - kBlockHeaderSize, child, headerRead);
    if (r != kBlockOk) return r;
    consumed += child->GetTotalSize();
    if (child->HasCrcError()) crcMismatch_ = child->HasCrcError();
    children_.push_back(std::move(child));
  }
  return consumed == bodySize_ ? kBlockOk : kBlockSizeMismatch;
}

int CCompoundBlock::Decode(const uint8_t* key, int keyLength) {
  for (auto& child : children_) {
    const int r = child->Decode(key, keyLength);
    if (r != kBlockOk) return r;
  }
  return kBlockOk;
}

bool CCompoundBlock::DecodeCanWait() const {
  return std::all_of(children_.begin(), children_.end(), [](const auto& child) { return child->DecodeCanWait(); });
}

int CCompoundBlock::DecodeCheck(const uint8_t* key, int keyLength) const {
  for (const auto& child : children_) {
    const int r = child->DecodeCheck(key, keyLength);
    if (r != kBlockOk) return r;
  }
  return kBlockOk;
}

bool CCompoundBlock::Write(IBlockSerializer& serializer, const uint8_t* key, int keyLength) {
  uint8_t header[24];
  WriteHeader(header);
  if (!serializer.WriteHeader(header)) return false;
  for (auto& child : children_)
    if (!child->Write(serializer, key, keyLength)) return false;
  return true;
}

bool CCompoundBlock::IsModified() const {
  return std::any_of(children_.begin(), children_.end(), [](const auto& c) { return c->IsModified(); });
}

void CCompoundBlock::ClearModified() {
  for (auto& child : children_) child->ClearModified();
}

CFileBlock* FindBlockById(const std::vector<std::unique_ptr<CFileBlock>>& blocks, uint32_t id, int index) {
  if (index < 0) return nullptr;
  const uint32_t want = ClearScrambledBit(id);
  for (const auto& block : blocks) {
    if (block->GetId() != want) continue;
    if (index-- == 0) return block.get();
  }
  return nullptr;
}

int CountBlocksById(const std::vector<std::unique_ptr<CFileBlock>>& blocks, uint32_t id) {
  const uint32_t want = ClearScrambledBit(id);
  return static_cast<int>(
      std::count_if(blocks.begin(), blocks.end(), [want](const auto& b) { return b->GetId() == want; }));
}

void CBlockIdIndex::Rebuild(const std::vector<std::unique_ptr<CFileBlock>>& blocks) {
  byId_.clear();
  byId_.reserve(blocks.size());
  for (const auto& block : blocks) byId_.emplace_back(block->GetId(), block.get());
  // Stable: each id's blocks keep their file order. The few dozen blocks of most files are
  // put in order in place; the merge sort's buffer would cost more than the sort.
  const auto less = [](const Entry& a, const Entry& b) { return a.first < b.first; };
  if (byId_.size() <= 64) {
    for (size_t i = 1; i < byId_.size(); ++i)
      for (size_t j = i; j > 0 && less(byId_[j], byId_[j - 1]); --j) std::swap(byId_[j], byId_[j - 1]);
  } else {
    std::stable_sort(byId_.begin(), byId_.end(), less);
  }
}

void CBlockIdIndex::Append(CFileBlock* block) {
  const uint32_t id = block->GetId();
  // After the blocks of the same id already listed.
  byId_.insert(Range(id).second, Entry(id, block));
}

std::pair<std::vector<CBlockIdIndex::Entry>::const_iterator, std::vector<CBlockIdIndex::Entry>::const_iterator>
CBlockIdIndex::Range(uint32_t id) const {
  const auto less = [](const Entry& a, const Entry& b) { return a.first < b.first; };
  return std::equal_range(byId_.begin(), byId_.end(), Entry(ClearScrambledBit(id), nullptr), less);
}

CFileBlock* CBlockIdIndex::Find(uint32_t id, int index) const {
  // The id's first entry and the one `index` places on, which is the id's own while the id has
  // more blocks than that: one search instead of the two of Range, for every query of a reader.
  if (index < 0) return nullptr;
  const uint32_t want = ClearScrambledBit(id);
  const auto first = std::lower_bound(byId_.begin(), byId_.end(), want,
                                      [](const Entry& e, uint32_t value) { return e.first < value; });
  if (byId_.end() - first <= index) return nullptr;
  const auto at = first + index;
  return at->first == want ? at->second : nullptr;
}

int CBlockIdIndex::Count(uint32_t id) const {
  const auto [first, last] = Range(id);
  return static_cast<int>(last - first);
}

CFileBlock* CCompoundBlock::FindChild(uint32_t id, int index) const { return FindBlockById(children_, id, index); }

int CCompoundBlock::CountChildren(uint32_t id) const { return CountBlocksById(children_, id); }

void CCompoundBlock::RecomputeBodySize() {
  int64_t sum = 0;
  for (const auto& child : children_) sum += child->GetTotalSize();
  bodySize_ = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// ---------------------------------------------------------------------------------------------
// A whole file

int ReadBlockSequence(CBlockInput& input, CBlockFactory& factory, std::vector<std::unique_ptr<CFileBlock>>& blocks,
                      int32_t& damage, const SBlockSequenceRules& rules) {
  damage = 0;
  bool anyHeader = false;
  blocks.reserve(blocks.size() +
                 static_cast<size_t>(std::min<uint64_t>(input.Remaining() / kBlockHeaderSize, kChildrenReserved)));
  while (input.Remaining() >= kBlockHeaderSize) {
    std::unique_ptr<CFileBlock> block;
    bool headerRead = false;
    int r = ReadOneBlock(input, factory, -1, block, headerRead, rules.refuses);
    anyHeader = anyHeader || headerRead;
    if (r != kBlockOk) return r;
    if (block->HasCrcError()) damage = block->HasCrcError();
    blocks.push_back(std::move(block));
  }
  if (rules.trailingBytesFail && input.Remaining() > 0) return kBlockReadFailure;
  return anyHeader || !rules.noHeaderFails ? kBlockOk : kBlockReadFailure;
}

}  // namespace ost
