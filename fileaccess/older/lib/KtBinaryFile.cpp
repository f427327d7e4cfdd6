#include "fileaccess/older/lib/KtBinaryFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "fileaccess/older/lib/KtFields.h"
#include "foundation/Crc16.h"
#include "platform/AtomicFile.h"
#include "platform/CFile.h"

namespace ost {

static_assert(sizeof(KtBinaryFileInfo) == kKtBinaryFileInfoSize);

namespace {

constexpr uint8_t kMagic[4] = {'u', '@', 'Q', 'B'};

// Largest piece one CFile or CAtomicFile call takes.
constexpr size_t kChunk = size_t{1} << 30;

void DecodeHeader(const uint8_t (&bytes)[kKtBinHeaderSize], KtBinaryHeader& h) {
  const ByteReader r = KtRecordReader(bytes);
  r.bytesAt(0, h.magic, 4);
  h.reserved = r.u8At(4);
  h.family = r.u8At(5);
  h.version = r.u16At(6);
  h.count = r.i16At(8);
  h.infoLength = r.i16At(10);
  h.seed = r.u32At(12);
}

// The table's entries and the header, for writing in place.
ByteWriter TableWriter(KtBinaryFile& file) { return ByteWriter::Over(file.table, Endian::kBig); }
ByteWriter HeaderWriter(KtBinaryFile& file) { return ByteWriter::Over(file.fileHeader, Endian::kBig); }

KtSectionEntry EntryAt(const KtBinaryFile& file, size_t index) {
  const ByteReader p = KtRecordReader(file.table).subAt(index * kKtSectionEntrySize, kKtSectionEntrySize);
  return {p.u32At(0), p.u32At(4), p.u32At(8), p.u32At(12)};
}

size_t EntryCount(const KtBinaryFile& file) { return file.table.size() / kKtSectionEntrySize; }

// The CRC over the header as stored, the plain table and the plain info area.
uint16_t ContainerCrc(const KtBinaryFile& file) {
  uint16_t crc = Crc16Update(kCrc16Start, kKtBinHeaderSize, file.fileHeader);
  crc = Crc16Update(crc, file.table.size(), file.table.data());
  const size_t infoLength = file.info.size() >= 2 ? file.info.size() - 2 : 0;
  return Crc16Update(crc, infoLength, file.info.data());
}

// Makes the check a read left for later, before anything it covers changes.
void ResolveCrc(const KtBinaryFile& file) {
  if (!file.crcPending) return;
  file.crcPending = false;
  file.crcState = ContainerCrc(file) != ByteReader(file.info).u16At(file.info.size() - 2) ? 1 : 0;
}

// A check left for later is dropped with the bytes it covers (a caller that keeps the state
// makes it first).
void FreeBuffers(KtBinaryFile& file) {
  file.crcPending = false;
  file.table.clear();
  file.table.shrink_to_fit();
  file.info.clear();
  file.info.shrink_to_fit();
  file.infoLoaded = false;
}

bool WriteAll(KtWriteHandle& handle, const uint8_t* bytes, size_t n) { return handle.Write(bytes, n); }

}  // namespace

uint32_t KtSectionFamilyFlag(uint32_t type) {
  static constexpr uint32_t kFlags[11] = {0, 0x10, 0x8, 0x20, 0x2, 0x1, 0x40, 0x80, 0x100, 0x200, 0x400};
  return IsKnownKtSectionType(type) ? kFlags[type] : 0;
}

// --- Handles ---------------------------------------------------------------------------------

KtFileReadHandle::KtFileReadHandle(CFile& file) : file_(file) {}

uint64_t KtFileReadHandle::Size() const { return file_.GetLength(); }

bool KtFileReadHandle::Seek(uint64_t offset) {
  if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
  return file_.Seek(static_cast<int64_t>(offset), CFile::begin) == static_cast<int64_t>(offset);
}

bool KtFileReadHandle::Read(void* out, size_t n) {
  auto* p = static_cast<uint8_t*>(out);
  while (n > 0) {
    const uint32_t want = static_cast<uint32_t>(std::min(n, kChunk));
    const uint32_t got = file_.Read(p, want);
    if (got == 0) return false;
    p += got;
    n -= got;
  }
  return true;
}

bool KtMemoryReadHandle::Seek(uint64_t offset) {
  if (offset > bytes_.size()) return false;
  pos_ = static_cast<size_t>(offset);
  return true;
}

bool KtMemoryReadHandle::Read(void* out, size_t n) {
  if (n > bytes_.size() - pos_) return false;
  if (n) std::memcpy(out, bytes_.data() + pos_, n);
  pos_ += n;
  return true;
}

bool KtAtomicWriteHandle::Write(const void* bytes, size_t n) { return file_.WriteAll(bytes, n); }

bool KtMemoryWriteHandle::Write(const void* bytes, size_t n) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  out_.insert(out_.end(), p, p + n);
  return true;
}

// --- Key -------------------------------------------------------------------------------------

uint32_t NewKtScrambleSeed() { return BlockScrambleKeyFromTime(); }

int ScrambleKtWords(const BlockScrambleTableData& key, int start, size_t length, uint8_t* bytes) {
  const size_t s = static_cast<size_t>(start) % 64;
  BlockScrambleApply(key, s * 4, length, bytes, bytes);
  return static_cast<int>((s + length / 4) % 64);
}

// --- Context ---------------------------------------------------------------------------------

KtBinaryFile::KtBinaryFile() { InitKtBinaryFile(*this); }
KtBinaryFile::~KtBinaryFile() { FreeKtBinaryFileBuffers(*this); }

void InitKtBinaryFile(KtBinaryFile& file) {
  FreeBuffers(file);
  file.header = {};
  std::memset(file.fileHeader, 0, sizeof file.fileHeader);
  file.readHandle = nullptr;
  file.writeHandle = nullptr;
  file.crcState = -1;
  file.newSeed = NewKtScrambleSeed;
}

int ReadKtBinaryFileHeader(KtBinaryFile& file, KtReadHandle& handle, int* count, uint32_t* familyFlags, int* infoLength,
                           KtContainerCrc crc) {
  if (count) *count = 0;
  if (familyFlags) *familyFlags = 0;
  if (infoLength) *infoLength = 0;
  FreeBuffers(file);
  file.crcState = -1;
  file.readHandle = &handle;
  if (!handle.Read(file.fileHeader, kKtBinHeaderSize)) {
    file.readHandle = nullptr;
    return kKtBinReadFailed;
  }
  DecodeHeader(file.fileHeader, file.header);
  const KtBinaryHeader& h = file.header;
  // A negative count or info length cannot describe a file: refused with the bad header.
  if (std::memcmp(h.magic, kMagic, 4) != 0 || (h.family != '0' && h.family != '1') || h.version != 1 || h.count < 0 ||
      h.infoLength < 0) {
    file.readHandle = nullptr;
    return kKtBinBadHeader;
  }
  uint32_t flags = kKtBinSecuredFlag;
  BlockScrambleTable(file.key, h.seed);

  const size_t tableSize = size_t(h.count) * kKtSectionEntrySize;
  const size_t infoSize = size_t(h.infoLength) + 2;
  // Both lengths come from the file: they must lie within it before anything is sized by them.
  const uint64_t length = handle.Size();
  if (length < kKtBinHeaderSize || length - kKtBinHeaderSize < tableSize + infoSize) {
    file.readHandle = nullptr;
    return kKtBinReadFailed;
  }
  file.table.assign(tableSize, 0);
  if (!handle.Read(file.table.data(), tableSize)) {
    FreeBuffers(file);
    file.readHandle = nullptr;
    return kKtBinReadFailed;
  }
  file.info.assign(infoSize, 0);
  if (!handle.Read(file.info.data(), infoSize)) {
    FreeBuffers(file);
    file.readHandle = nullptr;
    return kKtBinReadFailed;
  }
  const int next = ScrambleKtWords(file.key, 0, tableSize, file.table.data());
  ScrambleKtWords(file.key, next, infoSize, file.info.data());

  if (crc == KtContainerCrc::Check) {
    const uint16_t stored = ByteReader(file.info).u16At(infoSize - 2);
    file.crcState = ContainerCrc(file) != stored ? 1 : 0;
  }
  file.crcPending = crc == KtContainerCrc::WhenAsked;

  flags |= h.family == '0' ? kKtBinKt100PFamily : kKtBinKt200PFamily;
  bool anyKnown = false;
  for (size_t i = 0; i < EntryCount(file); ++i) {
    const uint32_t type = EntryAt(file, i).type;
    flags |= KtSectionFamilyFlag(type);
    anyKnown = anyKnown || IsKnownKtSectionType(type);
  }
  if (!anyKnown) {
    FreeBuffers(file);
    file.crcState = -1;
    return kKtBinNothingLoaded;
  }
  file.infoLoaded = true;
  if (count) *count = h.count;
  if (familyFlags) *familyFlags = flags;
  if (infoLength) *infoLength = h.infoLength;
  return kKtBinOk;
}

int KtContainerCrcState(const KtBinaryFile& file) {
  ResolveCrc(file);
  return file.crcState;
}

int GetKtBinarySections(const KtBinaryFile& file, int first, std::span<KtSectionEntry> out, int* copied) {
  if (copied) *copied = 0;
  if (!file.infoLoaded) return kKtBinNothingLoaded;
  const size_t total = EntryCount(file);
  if (first < 0 || size_t(first) >= total) return kKtBinOk;
  const size_t n = std::min(out.size(), total - size_t(first));
  for (size_t i = 0; i < n; ++i) out[i] = EntryAt(file, size_t(first) + i);
  if (copied) *copied = static_cast<int>(n);
  return kKtBinOk;
}

std::vector<KtSectionEntry> KtBinarySections(const KtBinaryFile& file) {
  std::vector<KtSectionEntry> entries(file.infoLoaded ? EntryCount(file) : 0);
  GetKtBinarySections(file, 0, entries);
  return entries;
}

int GetKtBinaryFileInfo(const KtBinaryFile& file, KtBinaryFileInfo* info) {
  if (!file.infoLoaded || !info) return kKtBinNothingLoaded;
  // An info area shorter than the 44 bytes gives zeros for what it does not hold.
  uint8_t b[kKtBinaryFileInfoSize] = {};
  std::memcpy(b, file.info.data(), std::min(file.info.size(), sizeof b));
  const ByteReader r = KtRecordReader(b);
  r.bytesAt(0, info->identification, 16);
  info->valueA = r.u32At(16);
  r.bytesAt(20, info->unused20, 8);
  info->valueB = r.u32At(28);
  info->value32 = r.u16At(32);
  info->signatureFlag = r.u8At(34);
  info->securityValue = r.u8At(35);
  info->value36 = r.u16At(36);
  r.bytesAt(38, info->unused38, 6);
  return kKtBinOk;
}

int ReadKtBinarySection(KtBinaryFile& file, uint64_t offset, size_t size, int* keyIndex, uint8_t* buffer) {
  if (!file.readHandle) return kKtBinReadFailed;
  if (!file.readHandle->Seek(offset)) return kKtBinSeekFailed;
  if (size > 0 && !file.readHandle->Read(buffer, size)) {
    // The CRC state outlives the buffers.
    ResolveCrc(file);
    FreeBuffers(file);
    file.readHandle = nullptr;
    return kKtBinReadFailed;
  }
  const int next = ScrambleKtWords(file.key, keyIndex ? *keyIndex : 0, size, buffer);
  if (keyIndex) *keyIndex = next;
  return kKtBinOk;
}

namespace {

void StoreCount(KtBinaryFile& file, int16_t count) {
  file.header.count = count;
  HeaderWriter(file).i16At(8, count);
}

}  // namespace

int AddKtBinarySection(KtBinaryFile& file, uint32_t type, uint32_t size) {
  ResolveCrc(file);
  if (!file.infoLoaded) return kKtBinNothingLoaded;
  if (file.header.count == std::numeric_limits<int16_t>::max()) return kKtBinBadHeader;
  ByteWriter entry(kKtSectionEntrySize, Endian::kBig);
  entry.u32At(0, type).u32At(8, size);
  file.table.insert(file.table.end(), entry.bytes().begin(), entry.bytes().end());
  StoreCount(file, static_cast<int16_t>(file.header.count + 1));
  return kKtBinOk;
}

int SetKtBinarySectionSize(KtBinaryFile& file, uint32_t type, uint32_t size) {
  ResolveCrc(file);
  if (!file.infoLoaded) return kKtBinNothingLoaded;
  for (size_t i = 0; i < EntryCount(file); ++i) {
    if (EntryAt(file, i).type == type) {
      TableWriter(file).u32At(i * kKtSectionEntrySize + 8, size);
      break;
    }
  }
  return kKtBinOk;
}

int LayOutKtBinarySections(KtBinaryFile& file) {
  ResolveCrc(file);
  if (!file.infoLoaded) return kKtBinNothingLoaded;
  uint64_t offset = kKtBinHeaderSize + file.table.size() + file.info.size();
  for (size_t i = 0; i < EntryCount(file); ++i) {
    if (offset > std::numeric_limits<uint32_t>::max()) return kKtBinWriteFailed;
    TableWriter(file).u32At(i * kKtSectionEntrySize + 4, static_cast<uint32_t>(offset));
    offset += AlignUp4(EntryAt(file, i).size);
  }
  return kKtBinOk;
}

int WriteKtBinaryFileHeader(KtBinaryFile& file, KtWriteHandle& handle, std::vector<int32_t>* types) {
  ResolveCrc(file);
  file.writeHandle = &handle;
  if (const int r = LayOutKtBinarySections(file); r != kKtBinOk) {
    file.writeHandle = nullptr;
    return r;
  }
  file.header.seed = file.newSeed ? file.newSeed() : NewKtScrambleSeed();
  HeaderWriter(file).u32At(12, file.header.seed);
  BlockScrambleTable(file.key, file.header.seed);
  ByteWriter::Over(file.info).u16At(file.info.size() - 2, ContainerCrc(file));
  file.crcState = 0;
  if (types) {
    types->clear();
    for (size_t i = 0; i < EntryCount(file); ++i) {
      const uint32_t type = EntryAt(file, i).type;
      types->push_back(IsKnownKtSectionType(type) ? static_cast<int32_t>(type) : -1);
    }
  }
  bool ok = WriteAll(handle, file.fileHeader, kKtBinHeaderSize);
  const int next = ScrambleKtWords(file.key, 0, file.table.size(), file.table.data());
  ScrambleKtWords(file.key, next, file.info.size(), file.info.data());
  ok = ok && WriteAll(handle, file.table.data(), file.table.size()) &&
       WriteAll(handle, file.info.data(), file.info.size());
  ScrambleKtWords(file.key, 0, file.table.size(), file.table.data());
  ScrambleKtWords(file.key, next, file.info.size(), file.info.data());
  if (!ok) {
    file.writeHandle = nullptr;
    return kKtBinWriteFailed;
  }
  return kKtBinOk;
}

int WriteKtBinarySection(KtBinaryFile& file, size_t size, int* keyIndex, uint8_t* buffer) {
  if (!file.writeHandle) return kKtBinWriteFailed;
  const int start = keyIndex ? *keyIndex : 0;
  const int next = ScrambleKtWords(file.key, start, size, buffer);
  const bool ok = WriteAll(*file.writeHandle, buffer, size);
  ScrambleKtWords(file.key, start, size, buffer);
  if (!ok) {
    file.writeHandle = nullptr;
    return kKtBinWriteFailed;
  }
  if (keyIndex) *keyIndex = next;
  return kKtBinOk;
}

void ReleaseKtBinaryWriteHandle(KtBinaryFile& file) { file.writeHandle = nullptr; }

void CloseKtBinaryFile(KtBinaryFile& file) {
  file.readHandle = nullptr;
  FreeBuffers(file);
  file.crcState = -1;
}

void FreeKtBinaryFileBuffers(KtBinaryFile& file) {
  FreeBuffers(file);
  file.readHandle = nullptr;
  file.writeHandle = nullptr;
}

}  // namespace ost
