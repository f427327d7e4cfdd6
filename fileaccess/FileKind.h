// Recorder file kind detection: what wrote a data file, found from its first bytes, never from
// its extension.
//
// IdentifyFileKind gives the reader kind (1-9) from which the reader front end creates the
// matching reader; IdentifyFileFamily gives the 32-bit recorder file family code (device family
// in the top byte, flags below) that the readers report and the operation-log decoder is chosen
// by. Both take a path, or the file's bytes already in memory.
//
// The file is outside input: every offset and length read from it (a model text, the third
// block's body) is checked against the file's size first; a short, empty, truncated or hostile
// file is simply not recognised. The NKT model text is read only as far as it can still match
// one of the known models.
//
// Detection lives in fileaccess/ (not foundation/) because it reads block headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ost {

enum FileKind : int {
  kFileKindUnknown = 0,
  kFileKindKt = 1,
  kFileKindPl = 2,
  kFileKindKtp = 3,
  kFileKindKta = 4,
  kFileKindNkt = 5,
  kFileKindNl = 6,
  kFileKindZy = 7,
  kFileKindFenLogger = 8,
  kFileKindFen32Plus = 9,
};

// Bits of the recorder file family code.
inline constexpr uint32_t kFamilyEventData = 0x00000001;
inline constexpr uint32_t kFamilyDisplayData = 0x00000002;
inline constexpr uint32_t kFamilyPlain = 0x00010000;
inline constexpr uint32_t kFamilyOlderRecordP = 0x00020000;
inline constexpr uint32_t kFamilySecured = 0x00040000;
inline constexpr int kFamilyByteShift = 24;
constexpr uint32_t FamilyByte(uint32_t family) { return family >> kFamilyByteShift; }

// The reader kind of a family byte: 0x01-0x04, 0x09, 0x10 KT; 0x05, 0x06 PL; 0x07, 0x08 KTP;
// 0x11-0x14, 0x16, 0x23 NKT; 0x15 NL; 0x17-0x20 Zy; 0x21 FENLOGGER; 0x22 FEN32Plus; else 0.
int FileKindOfFamilyByte(uint32_t familyByte);

// Random access to the bytes of the file being classified.
class FileKindSource {
 public:
  virtual ~FileKindSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies up to `n` bytes from `offset`; answers how many (fewer at the end of the file).
  virtual size_t ReadAt(uint64_t offset, void* out, size_t n) const = 0;
};

// The quick header readers of the older recorder file library that detection needs. Until
// that library is built they come through this interface; none is installed by default, and
// then binary ('B') older files and older KTA files are not recognised.
class IOlderRecorderHeaders {
 public:
  virtual ~IOlderRecorderHeaders() = default;
  // ReadKtBinaryFileHeader: reads the binary file's header, record table and text area and
  // adds to `family` bit 18, the family byte (0x07 or 0x08) and one bit per record kind.
  // 0 done, 2 bad header, 8 read failure.
  virtual int ReadKtBinaryFileHeader(const FileKindSource& file, uint32_t& family) = 0;
  // ReadKtaFileHeader: the family code of an older KTA file; 0 done, else the library's code.
  virtual int ReadKtaFileHeader(const FileKindSource& file, uint32_t& family) = 0;
};

// Installs the older library's readers (null removes them); the caller keeps the object alive.
void SetOlderRecorderHeaders(IOlderRecorderHeaders* headers);

// True when a test recognised the file; *kind is 0 when no reader exists for it (or nothing
// recognised it). A file that cannot be opened is not recognised.
bool IdentifyFileKind(const char16_t* path, int* kind);
bool IdentifyFileKind(std::span<const uint8_t> bytes, int* kind);
// True when a test recognised the file; *family is 0 when none did.
bool IdentifyFileFamily(const char16_t* path, uint32_t* family);
bool IdentifyFileFamily(std::span<const uint8_t> bytes, uint32_t* family);

}  // namespace ost
