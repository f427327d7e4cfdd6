// The words of recorder file kind detection: the reader kinds, the bits of the recorder file
// family code (device family in the top byte, flags below) that detection gives and the readers
// report, and the view of a file's bytes that each format's test reads. The tests themselves
// stand beside their formats' readers; the table of formats in the front end walks them
// (fileaccess/frontend/FileFormats.h).
//
// The file is outside input: every offset and length a test reads from it is checked against
// the file's size first; a short, empty, truncated or hostile file is simply not recognised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/CFile.h"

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
  // The bytes from `offset` on that the source already holds in memory, as long as the source
  // lives (empty when it holds none there): a reader can take them where they lie instead of
  // copying them out first.
  virtual std::span<const uint8_t> HeldAt(uint64_t) const { return {}; }
  // All `n` bytes from `offset`, read in as many pieces as the source gives; false when the file
  // ends or a read fails before them.
  bool ReadWhole(uint64_t offset, void* out, size_t n) const;
};

// The bytes of a file already in memory.
class CSpanKindSource final : public FileKindSource {
 public:
  explicit CSpanKindSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, void* out, size_t n) const override;
  std::span<const uint8_t> HeldAt(uint64_t offset) const override {
    return offset < bytes_.size() ? bytes_.subspan(static_cast<size_t>(offset)) : std::span<const uint8_t>();
  }

 private:
  std::span<const uint8_t> bytes_;
};

// A file opened for reading with sharing allowed; an existing file only. Its first bytes are
// read once, with the open: most tests look no further, so a folder of files is classified with
// one read a file, and most small files have their header read from them too.
class CFileKindSource final : public FileKindSource {
 public:
  // The first bytes read with the open: four pages, the whole of most small recordings.
  static constexpr size_t kLeadBytes = 16 * 1024;

  // False when the file cannot be opened.
  bool Open(const char16_t* path);
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, void* out, size_t n) const override;
  // Within the first bytes.
  std::span<const uint8_t> HeldAt(uint64_t offset) const override {
    return offset < leadSize_ ? std::span<const uint8_t>(lead_ + offset, leadSize_ - static_cast<size_t>(offset))
                              : std::span<const uint8_t>();
  }

 private:
  mutable CFile file_;
  // Where the file's own position is, so that a read where the last one ended needs no seek.
  mutable uint64_t position_ = 0;
  uint64_t size_ = 0;
  uint8_t lead_[kLeadBytes];
  size_t leadSize_ = 0;
};

// The zero-terminated text at `offset`, at most `limit` bytes and never past the end of the
// file, without its trailing blanks; nullopt when it has a non-blank character beyond `longest`
// (it can then equal none of the texts compared with). One pass: the text is read as far as
// its terminator, but only its first `longest` characters are kept, and every byte is looked
// at once, so a text of blanks runs in time proportional to its length. The model texts of the
// block files are read so.
std::optional<std::string> ReadModelText(const FileKindSource& f, uint64_t offset, uint64_t limit, size_t longest);

}  // namespace ost
