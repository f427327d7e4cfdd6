#include "foundation/TSVReader.h"

#include <string_view>

#include "platform/FileBytes.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

// Language files and reports are small; a text file larger than this is not one of ours.
constexpr uint64_t kMaxTextFileSize = 256u << 20;

constexpr char16_t kByteOrderMark = 0xFEFF;

std::u16string DecodeUtf16(std::span<const uint8_t> bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2 + 1);
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const uint8_t a = bytes[i], b = bytes[i + 1];
    out += static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  if (i < bytes.size()) out += static_cast<char16_t>(0xFFFD);  // half a unit at the end
  return out;
}

}  // namespace

std::u16string DecodeUnicodeText(std::span<const uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return DecodeUtf16(bytes.subspan(2), false);
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return DecodeUtf16(bytes.subspan(2), true);
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
  return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int CTSVReader::Open(const char16_t* path) {
  lines_.clear();
  if (!path) return kCannotOpen;
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(path, bytes, kMaxTextFileSize) != ReadFileResult::ok) return kCannotOpen;
  return Parse(bytes);
}

int CTSVReader::Parse(std::span<const uint8_t> bytes) {
  lines_.clear();
  const std::u16string text = DecodeUnicodeText(bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    const bool lastWithoutLf = end == std::u16string::npos;
    if (lastWithoutLf) end = text.size();
    size_t stop = end;
    if (!lastWithoutLf && stop > start && text[stop - 1] == u'\r') --stop;  // CR LF
    Line line;
    line.text = text.substr(start, stop - start);
    if (!line.text.empty() && line.text[0] == kByteOrderMark) line.text.erase(0, 1);
    for (size_t i = 0; i < line.text.size(); ++i) {
      if (line.text[i] == u'\t') line.tabs.push_back(i);
    }
    lines_.push_back(std::move(line));
    start = end + 1;
  }
  while (!lines_.empty() && lines_.back().text.empty()) lines_.pop_back();
  return kOk;
}

int CTSVReader::GetCellCount(int line) const {
  if (line < 0 || line >= GetLineCount()) return 0;
  return static_cast<int>(lines_[line].tabs.size()) + 1;
}

int CTSVReader::GetCell(int line, int column, CString* out) const {
  if (line < 0 || column < 0 || !out) return kBadArgument;
  if (line >= GetLineCount()) return kNoSuchLine;
  const Line& l = lines_[line];
  if (column > static_cast<int>(l.tabs.size())) return kNoSuchCell;
  const size_t from = column == 0 ? 0 : l.tabs[column - 1] + 1;
  const size_t to = column < static_cast<int>(l.tabs.size()) ? l.tabs[column] : l.text.size();
  *out = CString(std::u16string_view(l.text).substr(from, to - from));
  return kOk;
}

}  // namespace ost
