// CTSVReader: reads a tab-separated text file whole and answers its lines and cells.
//
// The file is UTF-8 unless it starts with a byte-order mark that names UTF-16 (FF FE little-
// endian, FE FF big-endian); a UTF-8 mark is dropped too. As a text-mode read does, every CR LF
// becomes LF; lines end at LF, which is removed, and a byte-order mark at the start of a line is
// dropped. Trailing empty lines are dropped. A cell is the raw text between tabs: nothing is
// trimmed or unquoted. Invalid UTF-8 becomes U+FFFD.
//
// Lines are kept whole, however long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/CString.h"

namespace ost {

class CTSVReader {
 public:
  enum Result : int {
    kOk = 0,
    kNoSuchLine = 1,     // GetCell: the line does not exist
    kNoSuchCell = 2,     // GetCell: the line has fewer cells
    kBadArgument = 3,    // GetCell: a negative index or a null output
    kCannotOpen = 4,     // Open: the file cannot be opened or read
  };

  // Reads the file whole, replacing what was read before. kOk or kCannotOpen.
  int Open(const char16_t* path);
  // The same from bytes already in memory.
  int Parse(std::span<const uint8_t> bytes);

  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  // The number of tab-separated cells of a line (an empty line has one); 0 for no such line.
  int GetCellCount(int line) const;
  int GetCell(int line, int column, CString* out) const;
  void Clear() { lines_.clear(); }

 private:
  struct Line {
    std::u16string text;
    std::vector<size_t> tabs;  // positions of the tabs in text
  };
  std::vector<Line> lines_;
};

// The text of a byte buffer as the reader decodes it: byte-order mark detection (UTF-8,
// UTF-16LE, UTF-16BE; UTF-8 without a mark) and U+FFFD for what does not decode.
std::u16string DecodeUnicodeText(std::span<const uint8_t> bytes);

}  // namespace ost
