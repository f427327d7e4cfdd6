/*
 * Turns the bytes of a file into decoded text lines. ReadLine and Read draw from one buffer, which
 * Fill reloads in pieces of at most 64 KB, so calls of the two can be mixed and go on where the
 * last one stopped. Open has to come first: it resets the buffer, the flags and the code page. The
 * code page is carried from line to line, as a language line sets how the lines after it are
 * decoded. Failures come back as TSVCode values.
 */
#include "reports/text/TSVHandler.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/CodePage.h"

namespace ost {

namespace {

constexpr uint32_t kReadAhead = 64 * 1024;

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c; }

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

}  // namespace

std::u16string DecodeReportLine(uint32_t codePage, const char* bytes, size_t size) {
  // The cut at the NUL comes before the ASCII test, so bytes behind it neither reach the text nor
  // force the slower conversion.
  if (const void* nul = std::memchr(bytes, 0, size)) size = static_cast<const char*>(nul) - bytes;
  bool ascii = true;
  for (size_t i = 0; i < size && ascii; ++i) ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
  if (ascii) return std::u16string(bytes, bytes + size);
  return MultiByteToWide(codePage, std::string_view(bytes, size));
}

CTSVHandlerFile::~CTSVHandlerFile() { file_.Close(); }

int CTSVHandlerFile::Open() {
  file_.Close();  // a handler opened again reads its file from the start
  codePage_ = CP_ACP;
  bufferSize_ = bufferPos_ = 0;
  readError_ = false;
  atLimit_ = false;
  bytesRead_ = 0;
  if (!file_.Open(path_, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return kTSVCannotOpen;
  buffer_.reset(new (std::nothrow) uint8_t[kReadAhead]);
  if (!buffer_) {
    file_.Close();
    return kTSVCannotOpen;
  }
  return kTSVOk;
}

int CTSVHandlerFile::Close() {
  file_.Close();
  buffer_.reset();
  bufferSize_ = bufferPos_ = 0;
  line_.clear();
  line_.shrink_to_fit();
  return kTSVOk;
}

// Runs when the buffer is used up, as it discards whatever is left there. Without an open file it
// sets readError_, so a caller gets kTSVReadError and not the end of the file.
bool CTSVHandlerFile::Fill() {
  bufferPos_ = bufferSize_ = 0;
  if (!file_.IsOpen() || !buffer_) {
    readError_ = true;
    return false;
  }
  uint32_t ask = kReadAhead;
  if (readLimit_ != 0) {
    if (bytesRead_ >= readLimit_) {
      atLimit_ = true;
      return false;
    }
    // With a limit of 100000 on a longer file, full reads ask for 65536 and then 34464 bytes; the
    // next call sets atLimit_.
    ask = static_cast<uint32_t>(std::min<uint64_t>(ask, readLimit_ - bytesRead_));
  }
  const uint32_t got = file_.Read(buffer_.get(), ask);
  bytesRead_ += got;
  if (got == 0) {
    readError_ = file_.LastError() != 0;
    return false;
  }
  bufferSize_ = got;
  return true;
}

int CTSVHandlerFile::Read(uint8_t* buffer, uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    // When the bytes run short, those already copied stay in the caller's buffer and are consumed,
    // but their number is not reported.
    if (bufferPos_ == bufferSize_ && !Fill()) return readError_ ? kTSVReadError : kTSVEndOfFile;
    const uint32_t n = std::min(count - done, bufferSize_ - bufferPos_);
    std::memcpy(buffer + done, buffer_.get() + bufferPos_, n);
    bufferPos_ += n;
    done += n;
  }
  return kTSVOk;
}

int CTSVHandlerFile::ReadLine(CString& out) {
  line_.clear();
  try {
    // A line ends at LF, with the CR before it if there is one: files copied through tools that
    // write LF alone read as those written with CR LF. The bytes after the last line end are
    // the last line, unless the reading stopped at its limit (that line is cut).
    for (;;) {
      if (bufferPos_ == bufferSize_ && !Fill()) {
        if (readError_) return kTSVReadError;
        if (line_.empty() || atLimit_) return kTSVEndOfFile;
        break;
      }
      const uint8_t* start = buffer_.get() + bufferPos_;
      const uint32_t avail = bufferSize_ - bufferPos_;
      const void* lf = std::memchr(start, '\n', avail);
      const uint32_t take = lf ? static_cast<uint32_t>(static_cast<const uint8_t*>(lf) - start) + 1 : avail;
      line_.append(reinterpret_cast<const char*>(start), take);
      bufferPos_ += take;
      if (lf) {
        line_.pop_back();
        // The CR is looked for in the gathered line, not in the read buffer, so a CR that ended
        // one piece is still removed when its LF opens the next.
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        break;
      }
    }
    out = CString(DecodeReportLine(codePage_, line_.data(), line_.size()));
  } catch (const std::bad_alloc&) {
    return kTSVOutOfMemory;
  }
  static constexpr std::u16string_view kLanguageCode = u"Language Code\t";
  const std::u16string_view text = out.view();
  // This runs after the decoding, so a language line is itself read in the old code page. The
  // whole rest of the line has to match: "utf-8" selects UTF-8, while "UTF-8" followed by a TAB
  // and more text selects CP_ACP.
  if (text.size() >= kLanguageCode.size() && EqualsNoCase(text.substr(0, kLanguageCode.size()), kLanguageCode))
    codePage_ = EqualsNoCase(text.substr(kLanguageCode.size()), u"UTF-8") ? CP_UTF8 : CP_ACP;
  return kTSVOk;
}

}  // namespace ost
