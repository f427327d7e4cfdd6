/*
 * Maps family bytes to reader kinds and gives the format tests bounded reads of a file's bytes,
 * from memory or from disk. Both sources answer a read with the count delivered, 0 meaning the end
 * of the data or a failure, and ReadWhole and ReadModelText advance by that count. The disk source
 * has to be opened first, and its const reads still move the shared file position, so two threads
 * must not read one source at once.
 */
#include "fileaccess/FileKind.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ost {

// The bounds are hexadecimal: 0x1A-0x1F fall in the Zy range, while 0x0A-0x0F match nothing. No
// byte yields kFileKindKta.
int FileKindOfFamilyByte(uint32_t b) {
  if ((b >= 0x01 && b <= 0x04) || b == 0x09 || b == 0x10) return kFileKindKt;
  if (b == 0x05 || b == 0x06) return kFileKindPl;
  if (b == 0x07 || b == 0x08) return kFileKindKtp;
  if ((b >= 0x11 && b <= 0x14) || b == 0x16 || b == 0x23) return kFileKindNkt;
  if (b == 0x15) return kFileKindNl;
  if (b >= 0x17 && b <= 0x20) return kFileKindZy;
  if (b == 0x21) return kFileKindFenLogger;
  if (b == 0x22) return kFileKindFen32Plus;
  return kFileKindUnknown;
}

bool FileKindSource::ReadWhole(uint64_t offset, void* out, size_t n) const {
  auto* p = static_cast<uint8_t*>(out);
  // A length of zero succeeds without a read. After a failure the buffer may already hold the
  // leading pieces.
  while (n > 0) {
    const size_t got = ReadAt(offset, p, n);
    if (got == 0) return false;
    p += got;
    offset += got;
    n -= got;
  }
  return true;
}

size_t CSpanKindSource::ReadAt(uint64_t offset, void* out, size_t n) const {
  // Settled first, so that the subtraction below cannot wrap.
  if (offset >= bytes_.size()) return 0;
  const size_t count = std::min<uint64_t>(n, bytes_.size() - offset);
  if (count) std::memcpy(out, bytes_.data() + offset, count);
  return count;
}

bool CFileKindSource::Open(const char16_t* path) {
  if (!path || !file_.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
  size_ = file_.LengthAtOpen();  // the open has just asked the file system
  leadSize_ = file_.Read(lead_, static_cast<uint32_t>(std::min<uint64_t>(sizeof lead_, size_)));
  position_ = leadSize_;
  return true;
}

size_t CFileKindSource::ReadAt(uint64_t offset, void* out, size_t n) const {
  if (offset >= size_ || offset > static_cast<uint64_t>(INT64_MAX)) return 0;
  n = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
  // The part within the first bytes comes from them; the rest is read from the file.
  size_t done = 0;
  // With 16384 bytes held, a read of 10 at 16380 takes 4 from memory and 6 from the file at 16384,
  // where the open left the position, so no seek is needed.
  if (offset < leadSize_) {
    done = std::min<size_t>(n, leadSize_ - static_cast<size_t>(offset));
    std::memcpy(out, lead_ + offset, done);
    if (done == n) return done;
    offset += done;
  }
  if (offset != position_) {
    if (file_.Seek(static_cast<int64_t>(offset), CFile::begin) != static_cast<int64_t>(offset)) {
      // Offsets above INT64_MAX are refused on entry, so none equals this marker and the next file
      // read has to seek. Bytes already copied from memory still count.
      position_ = UINT64_MAX;
      return done;
    }
    position_ = offset;
  }
  const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(n - done, UINT32_MAX));
  const uint32_t got = file_.Read(static_cast<uint8_t*>(out) + done, count);
  // After a short read the file's position is not trusted: the next read seeks.
  position_ = got == count ? position_ + got : UINT64_MAX;
  return done + got;
}

std::optional<std::string> ReadModelText(const FileKindSource& f, uint64_t offset, uint64_t limit, size_t longest) {
  std::string text;
  // The first read stays within the bytes a file source holds from its open; a long text is
  // read on in large blocks.
  char first[256];
  std::vector<char> block;
  uint64_t done = 0;
  while (done < limit) {
    char* chunk = first;
    size_t size = sizeof first;
    if (done > 0) {
      block.resize(64 * 1024);
      chunk = block.data();
      size = block.size();
    }
    const size_t want = static_cast<size_t>(std::min<uint64_t>(size, limit - done));
    const size_t got = f.ReadAt(offset + done, chunk, want);
    // The end of the file and a failed read look alike here: the text gathered so far is the
    // answer.
    if (got == 0) break;
    const char* nul = static_cast<const char*>(std::memchr(chunk, 0, got));
    const size_t n = nul ? static_cast<size_t>(nul - chunk) : got;
    // With `longest` 16, 10 characters kept and 20 more in this chunk, 6 are appended and the
    // other 14 must be blanks.
    const size_t keep = std::min(n, longest - std::min(longest, text.size()));
    text.append(chunk, keep);
    for (size_t i = keep; i < n; ++i)
      if (chunk[i] != ' ') return std::nullopt;
    done += got;
    if (nul || got < want) break;
  }
  const size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace ost
