/*
 * Builds a text table cell by cell and writes it as UTF-8. WriteCell turns row and column moves
 * into line feeds and separators, Append gathers the text in a fixed buffer, and Flush converts
 * that buffer and hands it to the file. The order is Open, cells in rising row and column order,
 * then Close to keep the file or Abort to drop it.
 */
#include "reports/text/TextWriteHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/TextCodec.h"

namespace ost {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

int StatusOfWriteError(int err) {
  return err == ENOSPC || err == EDQUOT ? CTextWriteHandler::kDiskFull : CTextWriteHandler::kWriteFailed;
}

}  // namespace

CTextWriteHandler::~CTextWriteHandler() = default;

bool CTextWriteHandler::Open(const CString& path) {
  buffer_.assign(kBufferUnits, u'\0');
  count_ = 0;
  // The mark goes straight to the file and so stands before all buffered text. The length 3 leaves
  // out the literal's closing NUL.
  if (!file_.Begin(path) || !file_.Write(kByteOrderMark, 3)) {
    const int err = file_.LastError();
    file_.Abort();
    lastError_ = err == ENOSPC || err == EDQUOT ? kDiskFull : kCannotCreate;
    return false;
  }
  lastError_ = kOk;
  return true;
}

bool CTextWriteHandler::WriteCell(int row, int column, const CString& text, bool quote) {
  if (row < row_) return false;
  // A move to a later row writes one line feed however far the row jumps, and its cell becomes the
  // first of the line whatever `column` says.
  if (row > row_) {
    const bool ended = Append(CString(u'\n'));
    row_ = row;
    column_ = 0;
    if (!ended) return false;
  } else if (row != 0 || column != 0 || placed_) {  // only the very first cell skips the check
    if (column < column_) return false;
    if (separator_.IsEmpty()) separator_ = GetSeparator();
    bool appended = true;
    int steps = 0;
    // Going from column 1 to column 4 appends three separators, which leaves columns 2 and 3
    // empty.
    for (int c = column_; c < column && appended; ++c, ++steps) appended = Append(separator_);
    column_ = column;
    if (steps == 0 || !appended) return false;  // the same column again, or a failed append
  }
  placed_ = true;
  if (!quote) return Append(text);
  CString quoted = text;
  QuoteText(quoted);
  return Append(quoted);
}

bool CTextWriteHandler::Append(const CString& text) {
  // Close and Abort empty the buffer, so an empty one means that no file is being written.
  if (buffer_.empty()) {
    lastError_ = kNotOpen;
    return false;
  }
  const int length = text.GetLength();
  // A text is never split between two flushes, so one that cannot fit into an empty buffer is
  // refused.
  if (length + 1 > kBufferUnits) return false;
  if (count_ + length + 1 > kBufferUnits && !Flush()) return false;
  std::memcpy(buffer_.data() + count_, text.c_str(), sizeof(char16_t) * length);
  count_ += length;
  lastError_ = kOk;
  return true;
}

bool CTextWriteHandler::Flush() {
  if (!file_.IsOpen()) {
    lastError_ = kNotOpen;
    return false;
  }
  if (count_ < 1) {
    lastError_ = kOk;
    return true;
  }
  // UTF-8, with each LF written as CR LF as a text-mode stream does.
  const std::string utf8 = Utf16ToUtf8(std::u16string_view(buffer_.data(), count_));
  // Sized for one extra CR per LF, so the loop below fills it exactly: "a", LF, "b", LF grows from
  // 4 to 6 bytes.
  bytes_.resize(utf8.size() + static_cast<size_t>(std::count(utf8.begin(), utf8.end(), '\n')));
  char* out = bytes_.data();
  for (char c : utf8) {
    if (c == '\n') *out++ = '\r';
    *out++ = c;
  }
  if (!file_.Write(bytes_.data(), static_cast<uint32_t>(bytes_.size()))) {
    lastError_ = StatusOfWriteError(file_.LastError());
    return false;
  }
  std::memset(buffer_.data(), 0, sizeof(char16_t) * count_);
  count_ = 0;
  lastError_ = kOk;
  return true;
}

bool CTextWriteHandler::Close() {
  // WriteCell ends a row only on moving to the next, so the last row gets its line end here.
  const bool written = Append(CString(u'\n')) && Flush();
  buffer_.clear();
  buffer_.shrink_to_fit();
  count_ = 0;
  if (!written) {
    file_.Abort();
    return false;
  }
  // Closing is the flush to the disk and the rename onto the target: a failure there means
  // the content did not arrive.
  if (!file_.Commit()) {
    lastError_ = StatusOfWriteError(file_.LastError());
    return false;
  }
  lastError_ = kOk;
  return true;
}

void CTextWriteHandler::Abort() {
  file_.Abort();
  buffer_.clear();
  buffer_.shrink_to_fit();
  count_ = 0;
}

void CCSVTextHandler::QuoteText(CString& text) const {
  text.Replace(u"\\", u"\\\\");
  text.Replace(u"\"", u"\\\"");
  text.Insert(0, u'"');
  text += u'"';
}

// Any kind but 0, 1 and 2 gives null, which the caller has to test for.
std::unique_ptr<CTextWriteHandler> CreateTextWriteHandler(int kind) {
  switch (kind) {
    case 0: return std::make_unique<CCSVTextHandler>(u',');
    case 1: return std::make_unique<CCSVTextHandler>(u';');
    case 2: return std::make_unique<CTSVTextHandler>();
    default: return nullptr;
  }
}

}  // namespace ost
