#include "foundation/TSVReader.h"

#include <string_view>

#include "platform/FileBytes.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

// Language files and reports are small; a text file larger than this is not one of ours.
constexpr uint64_t kMaxTextFileSize = 256u << 20;

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kReplacement = 0xFFFD;

enum class TextEncoding { utf8, utf16le, utf16be };

// The encoding a text's first bytes name by their byte-order mark (UTF-8 without one), and the
// mark's length.
size_t ByteOrderMarkOf(std::span<const uint8_t> b, TextEncoding& encoding) {
  encoding = TextEncoding::utf8;
  if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    encoding = TextEncoding::utf16le;
    return 2;
  }
  if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
    encoding = TextEncoding::utf16be;
    return 2;
  }
  return b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
}

// The UTF-16 units of the bytes, appended to `out`.
void DecodeUtf16(std::span<const uint8_t> bytes, bool bigEndian, std::u16string& out) {
  out.reserve(out.size() + bytes.size() / 2 + 1);
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const uint8_t a = bytes[i], b = bytes[i + 1];
    out += static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  if (i < bytes.size()) out += kReplacement;  // half a unit at the end
}

void DecodeUtf8(std::span<const uint8_t> bytes, std::u16string& out) {
  AppendUtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out);
}

void DecodeAs(TextEncoding encoding, std::span<const uint8_t> bytes, std::u16string& out) {
  if (encoding == TextEncoding::utf8)
    DecodeUtf8(bytes, out);
  else
    DecodeUtf16(bytes, encoding == TextEncoding::utf16be, out);
}

// Where a block of UTF-8 may be cut so that it and the rest decode as the whole would: before
// the last sequence when the block ends inside it. A byte that is no continuation byte always
// starts a sequence of its own (or a replacement of its own), so a cut before it changes
// nothing.
size_t Utf8CutPoint(std::span<const uint8_t> bytes) {
  const size_t n = bytes.size();
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const uint8_t b = bytes[n - back];
    if ((b & 0xC0) == 0x80) continue;
    const size_t length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 1;
    return length > back ? n - back : n;
  }
  return n;
}

// Decodes blocks of a text's bytes as DecodeUnicodeText decodes the whole, and splits the units
// into lines and cells for the reader.
class TSVStream {
 public:
  explicit TSVStream(ITSVCellReader& reader) : reader_(reader) {}

  void Feed(std::span<const uint8_t> block) {
    pending_.insert(pending_.end(), block.begin(), block.end());
    if (!chosen_) {
      if (pending_.size() < 3) return;
      ChooseEncoding();
    }
    Decode(false);
  }

  void Finish() {
    if (!chosen_) ChooseEncoding();
    Decode(true);
    if (pendingCr_) Add(u'\r');
    if (lineUnits_ > 0) EndLine();
  }

 private:
  // The byte-order mark of the text's first bytes, as DecodeUnicodeText reads it.
  void ChooseEncoding() {
    TextEncoding encoding;
    const size_t mark = ByteOrderMarkOf(pending_, encoding);
    encoding_ = encoding;
    chosen_ = true;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(mark));
  }

  void Decode(bool last) {
    const std::span<const uint8_t> bytes(pending_);
    size_t used = bytes.size();
    units_.clear();
    if (!last) used = encoding_ == TextEncoding::utf8 ? Utf8CutPoint(bytes) : used - used % 2;
    DecodeAs(encoding_, bytes.first(used), units_);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
    // The units between two tabs, line ends or marks go into the cell as one run; those four
    // (and the unit after a CR) one by one.
    const char16_t* p = units_.data();
    const char16_t* const end = p + units_.size();
    while (p < end) {
      const char16_t* q = p;
      if (!pendingCr_)
        while (q < end && !IsSpecial(*q)) ++q;
      if (q == p) {
        Unit(*p++);
        continue;
      }
      lineUnits_ += static_cast<size_t>(q - p);
      if (!cellStarted_) StartCell();
      if (wanted_) cell_.append(p, q);
      p = q;
    }
  }

  static bool IsSpecial(char16_t c) {
    return c <= u'\r' ? (c == u'\t' || c == u'\n' || c == u'\r') : c == kByteOrderMark;
  }

  void Unit(char16_t c) {
    if (pendingCr_) {
      pendingCr_ = false;
      if (c == u'\n') {  // CR LF: the CR is no part of the line
        EndLine();
        return;
      }
      Add(u'\r');
    }
    const bool first = lineUnits_++ == 0;
    if (first && c == kByteOrderMark) return;  // a mark at the start of a line is dropped
    switch (c) {
      case u'\r': pendingCr_ = true; break;
      case u'\n': EndLine(); break;
      case u'\t':
        EndCell();
        ++column_;
        break;
      default: Add(c); break;
    }
  }

  void Add(char16_t c) {
    if (!cellStarted_) StartCell();
    if (wanted_) cell_ += c;
  }

  void StartCell() {
    cellStarted_ = true;
    wanted_ = reader_.WantCell(line_, column_);
    cell_.clear();
  }

  void EndCell() {
    if (!cellStarted_) StartCell();
    if (wanted_) reader_.Cell(line_, column_, cell_);
    cellStarted_ = false;
  }

  void EndLine() {
    EndCell();
    reader_.LineEnd(line_, column_ + 1);
    ++line_;
    column_ = 0;
    lineUnits_ = 0;
  }

  ITSVCellReader& reader_;
  TextEncoding encoding_ = TextEncoding::utf8;
  bool chosen_ = false;           // the encoding is known once three bytes (or the whole text) are in
  std::vector<uint8_t> pending_;  // bytes not decoded yet
  std::u16string units_;          // the units of the block being split, its buffer reused
  int line_ = 0, column_ = 0;
  size_t lineUnits_ = 0;  // units of the current line seen
  bool pendingCr_ = false, cellStarted_ = false, wanted_ = false;
  std::u16string cell_;
};

}  // namespace

std::u16string DecodeUnicodeText(std::span<const uint8_t> bytes) {
  TextEncoding encoding;
  const size_t mark = ByteOrderMarkOf(bytes, encoding);
  std::u16string out;
  DecodeAs(encoding, bytes.subspan(mark), out);
  return out;
}

int ReadTSVCells(const char16_t* path, uint64_t maxSize, ITSVCellReader& reader,
                 const std::function<bool(std::span<const uint8_t>)>& acceptStart) {
  if (!path) return CTSVReader::kCannotOpen;
  TSVStream stream(reader);
  bool started = false;
  const auto start = [&](std::span<const uint8_t> block) {
    started = true;
    return !acceptStart || acceptStart(block);
  };
  const ReadFileResult r = ReadFileBlocks(path, maxSize, [&](std::span<const uint8_t> block) {
    if (!started && !start(block)) return false;
    stream.Feed(block);
    return true;
  });
  if (r != ReadFileResult::ok || (!started && !start({}))) return CTSVReader::kCannotOpen;
  stream.Finish();
  return CTSVReader::kOk;
}

void ReadTSVCells(std::span<const uint8_t> bytes, ITSVCellReader& reader) {
  TSVStream stream(reader);
  stream.Feed(bytes);
  stream.Finish();
}

int CTSVReader::Open(const char16_t* path) {
  lines_.clear();
  current_ = {};
  if (ReadTSVCells(path, kMaxTextFileSize, *this) != kOk) {
    lines_.clear();
    return kCannotOpen;
  }
  DropTrailingEmptyLines();
  return kOk;
}

int CTSVReader::Parse(std::span<const uint8_t> bytes) {
  lines_.clear();
  current_ = {};
  ReadTSVCells(bytes, *this);
  DropTrailingEmptyLines();
  return kOk;
}

void CTSVReader::Cell(int, int column, std::u16string_view text) {
  if (column > 0) {
    current_.tabs.push_back(current_.text.size());
    current_.text += u'\t';
  }
  current_.text += text;
}

void CTSVReader::LineEnd(int, int) {
  lines_.push_back(std::move(current_));
  current_ = {};
}

void CTSVReader::DropTrailingEmptyLines() {
  while (!lines_.empty() && lines_.back().text.empty()) lines_.pop_back();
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
