// The secured sectioned container of the KT100P and KT200P data files and parameter files.
//
//   offset            size        field (big-endian unless said otherwise)
//   0                 4           "u@QB"
//   4                 1           reserved, 0
//   5                 1           family: '0' KT100P, '1' KT200P
//   6                 2           format version, 1
//   8                 2           number n of section-table entries (signed)
//   10                2           length L of the info area (signed)
//   12                4           scramble seed
//   16                16 x n      section table: type, offset, size, reserved (32-bit each)
//   16 + 16n          L           info area
//   16 + 16n + L      2           CRC-16 over the header, the plain table and the plain info area,
//                                 low byte first
//   18 + 16n + L      ...         the sections in table order, each padded to a multiple of 4
//
// The header is never scrambled. The table, the info area and its CRC are scrambled as one
// stretch from key word 0; every section is scrambled by itself from key word 0. The key table
// is the block-body scrambler's, built from the seed; only whole 4-byte words are scrambled.
//
// KtBinaryFile is the context that reads and writes the container; it knows nothing of the
// sections' contents. Every size read from the file is checked against the file's length before
// anything is allocated by it. The operations answer the library codes below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "foundation/BlockScrambler.h"

namespace ost {

class CAtomicFile;
class CFile;

// Library codes of the container (and, 6, 7 and 11, of the sectioned file object).
inline constexpr int kKtBinOk = 0;
inline constexpr int kKtBinBadHeader = 2;
inline constexpr int kKtBinNothingLoaded = 3;  // also: no section of a known type
inline constexpr int kKtBinAlreadyOpen = 6;
inline constexpr int kKtBinCannotOpen = 7;
inline constexpr int kKtBinReadFailed = 8;
inline constexpr int kKtBinWriteFailed = 9;
inline constexpr int kKtBinSeekFailed = 10;
inline constexpr int kKtBinMissing = 11;  // object or section missing, or not updating

inline constexpr size_t kKtBinHeaderSize = 16;
inline constexpr size_t kKtSectionEntrySize = 16;
inline constexpr size_t kKtBinaryFileInfoSize = 44;

// Section types.
inline constexpr uint32_t kKtSectionUsers = 1;
inline constexpr uint32_t kKtSectionParameters = 2;
inline constexpr uint32_t kKtSectionOperationLog = 3;
inline constexpr uint32_t kKtSectionDisplayData = 4;
inline constexpr uint32_t kKtSectionEventData = 5;
inline constexpr uint32_t kKtSectionSignatures = 6;
inline constexpr uint32_t kKtSectionLogin = 7;
inline constexpr uint32_t kKtSectionType8 = 8;
inline constexpr uint32_t kKtSectionFileCombine = 9;
inline constexpr uint32_t kKtSectionType10 = 10;
constexpr bool IsKnownKtSectionType(uint32_t type) { return type >= 1 && type <= 10; }
// The family flag a section type adds on reading (0 for other types).
uint32_t KtSectionFamilyFlag(uint32_t type);

// Family flags of a container.
inline constexpr uint32_t kKtBinSecuredFlag = 0x00040000;
inline constexpr uint32_t kKtBinKt100PFamily = 0x07000000;
inline constexpr uint32_t kKtBinKt200PFamily = 0x08000000;

// One section-table entry in host order.
struct KtSectionEntry {
  uint32_t type = 0;
  uint32_t offset = 0;
  uint32_t size = 0;  // before padding
  uint32_t reserved = 0;
};

// The header in host order.
struct KtBinaryHeader {
  uint8_t magic[4] = {};
  uint8_t reserved = 0;
  uint8_t family = 0;  // '0' or '1'
  uint16_t version = 0;
  int16_t count = 0;
  int16_t infoLength = 0;
  uint32_t seed = 0;
};

// The first 44 bytes of the info area, numbers in host order.
struct KtBinaryFileInfo {
  char identification[16];  // 8-bit characters, not terminated
  uint32_t valueA;
  uint8_t unused20[8];
  uint32_t valueB;
  uint16_t value32;       // unused: nothing interprets it and its meaning is not recorded
  uint8_t signatureFlag;  // non-zero: sign-in on (the device information's signature flag)
  uint8_t securityValue;  // the security byte of the device information and the file header
  uint16_t value36;       // unused, as value32
  uint8_t unused38[6];
};

// The file a container is read from. Seek places the position at an offset from the start;
// Read reads exactly n bytes from the position (false when fewer are there or the read fails).
class KtReadHandle {
 public:
  virtual ~KtReadHandle() = default;
  virtual uint64_t Size() const = 0;
  virtual bool Seek(uint64_t offset) = 0;
  virtual bool Read(void* out, size_t n) = 0;
};

// The file a container is written to: every call appends all n bytes or fails.
class KtWriteHandle {
 public:
  virtual ~KtWriteHandle() = default;
  virtual bool Write(const void* bytes, size_t n) = 0;
};

// A read handle over a CFile opened by its owner (the position starts where the file is).
class KtFileReadHandle final : public KtReadHandle {
 public:
  explicit KtFileReadHandle(CFile& file);
  uint64_t Size() const override;
  bool Seek(uint64_t offset) override;
  bool Read(void* out, size_t n) override;

 private:
  CFile& file_;
};

// A read handle over bytes in memory, positioned at 0.
class KtMemoryReadHandle final : public KtReadHandle {
 public:
  explicit KtMemoryReadHandle(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool Seek(uint64_t offset) override;
  bool Read(void* out, size_t n) override;

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// Write handles into the temporary file of an atomic rewrite and into memory.
class KtAtomicWriteHandle final : public KtWriteHandle {
 public:
  explicit KtAtomicWriteHandle(CAtomicFile& file) : file_(file) {}
  bool Write(const void* bytes, size_t n) override;

 private:
  CAtomicFile& file_;
};

class KtMemoryWriteHandle final : public KtWriteHandle {
 public:
  explicit KtMemoryWriteHandle(std::vector<uint8_t>& out) : out_(out) {}
  bool Write(const void* bytes, size_t n) override;

 private:
  std::vector<uint8_t>& out_;
};

// The container context. The handles are borrowed (never closed here); the table and info
// buffers belong to the context.
struct KtBinaryFile {
  KtBinaryFile();
  ~KtBinaryFile();
  KtBinaryFile(const KtBinaryFile&) = delete;
  KtBinaryFile& operator=(const KtBinaryFile&) = delete;

  BlockScrambleTableData key{};
  KtBinaryHeader header;                      // host order
  uint8_t fileHeader[kKtBinHeaderSize] = {};  // as stored: kept for the CRC and for writing
  std::vector<uint8_t> table;                 // count x 16 bytes, big-endian, descrambled
  std::vector<uint8_t> info;                  // L + 2 bytes (info area and CRC), descrambled
  bool infoLoaded = false;
  KtReadHandle* readHandle = nullptr;
  KtWriteHandle* writeHandle = nullptr;
  // -1 not checked, 0 matched, 1 differed. Read through KtContainerCrcState where the read may
  // have left the check for when it is asked for (crcPending).
  mutable int crcState = -1;
  mutable bool crcPending = false;
  // The seed a rewrite stores; the current time's by default (tests fix it).
  std::function<uint32_t()> newSeed;
};

// The seed of a rewrite: the seconds field of the local time plus one.
uint32_t NewKtScrambleSeed();
// XORs the whole 4-byte words of a stretch with the key from word `start` on; answers the
// start word of a stretch that continues it ((start + words) mod 64).
int ScrambleKtWords(const BlockScrambleTableData& key, int start, size_t length, uint8_t* bytes);

// Whether a header read computes the container's CRC: a mismatch fails no read, so a reader
// that never shows crcState leaves it unchecked (-1); one that shows it only on demand has it
// checked when KtContainerCrcState first asks, or before the header, table or info first change,
// with the answer the check at the read would have given.
enum class KtContainerCrc { Check, Skip, WhenAsked };

void InitKtBinaryFile(KtBinaryFile& file);
// Reads and checks header, table and info area from the handle's position: 0 (count, family
// flags and info length filled), 2 bad header, 3 no section of a known type (count and flags 0),
// 8 read failure. A CRC mismatch is no failure; it shows in crcState.
int ReadKtBinaryFileHeader(KtBinaryFile& file, KtReadHandle& handle, int* count, uint32_t* familyFlags, int* infoLength,
                           KtContainerCrc crc = KtContainerCrc::Check);
// The CRC state, checked now where the read left the check for later.
int KtContainerCrcState(const KtBinaryFile& file);
// Copies up to out.size() entries from index `first`, at most to the end of the table; *copied
// (may be null) tells how many. 3 when no table is loaded.
int GetKtBinarySections(const KtBinaryFile& file, int first, std::span<KtSectionEntry> out, int* copied = nullptr);
// The whole table in host order (empty when none is loaded).
std::vector<KtSectionEntry> KtBinarySections(const KtBinaryFile& file);
// The first 44 bytes of the info area (bytes behind a shorter info area read as 0); 3 when no
// info is loaded.
int GetKtBinaryFileInfo(const KtBinaryFile& file, KtBinaryFileInfo* info);
// Reads `size` bytes at `offset` into the buffer and descrambles them from *keyIndex, which it
// advances. 10 when the seek fails; 8 when the read fails (then the buffers are freed and the
// read handle is dropped).
int ReadKtBinarySection(KtBinaryFile& file, uint64_t offset, size_t size, int* keyIndex, uint8_t* buffer);
// Appends an entry (offset laid out later) and raises the count in both header copies; 3 when
// no table is loaded, 2 when the header cannot count another entry.
int AddKtBinarySection(KtBinaryFile& file, uint32_t type, uint32_t size);
// Sets the size of the first entry of the type (nothing when there is none); 3 without a table.
int SetKtBinarySectionSize(KtBinaryFile& file, uint32_t type, uint32_t size);
// Offsets again from the sizes, each section behind the previous one padded to 4 bytes; 3
// without a table, 9 when the sections would reach beyond 32-bit offsets.
int LayOutKtBinarySections(KtBinaryFile& file);
// Lays the sections out, takes a new seed, stores the CRC and writes header, table and info
// area; types (may be null) receives the type of every entry (-1 for a type 1-10 does not
// cover). 9 on a failed write (the write handle is dropped).
int WriteKtBinaryFileHeader(KtBinaryFile& file, KtWriteHandle& handle, std::vector<int32_t>* types);
// Scrambles `size` bytes of the buffer from *keyIndex, writes them and descrambles the buffer
// again, so the caller's copy stays plain; 9 on a failure.
int WriteKtBinarySection(KtBinaryFile& file, size_t size, int* keyIndex, uint8_t* buffer);
void ReleaseKtBinaryWriteHandle(KtBinaryFile& file);
// Drops the read handle, frees table and info, clears the CRC state.
void CloseKtBinaryFile(KtBinaryFile& file);
// Frees table and info and drops both handles.
void FreeKtBinaryFileBuffers(KtBinaryFile& file);

}  // namespace ost
