// CTSVReader: reads a tab-separated text file whole and answers its lines and cells.
//
// The file is UTF-8 unless it starts with a byte-order mark that names UTF-16 (FF FE little-
// endian, FE FF big-endian); a UTF-8 mark is dropped too. As a text-mode read does, every CR LF
// becomes LF; lines end at LF, which is removed, and a byte-order mark at the start of a line is
// dropped. Trailing empty lines are dropped. A cell is the raw text between tabs: nothing is
// trimmed or unquoted. Invalid UTF-8 becomes U+FFFD.
//
// Lines are kept whole, however long. ReadTSVCells reads the same texts by the same rules in one
// pass, handing out only the cells its reader asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"

namespace ost {

// The text of a byte buffer as the reader decodes it: byte-order mark detection (UTF-8,
// UTF-16LE, UTF-16BE; UTF-8 without a mark) and U+FFFD for what does not decode.
std::u16string DecodeUnicodeText(std::span<const uint8_t> bytes);

// A tab-separated text read in one pass, by the rules of CTSVReader, without keeping its lines:
// the reader is asked, as each cell starts, whether it wants the cell, and only the cells it
// wants are collected, so a reader that keeps a few columns needs memory by those alone however
// long the file's lines are. Lines and columns count from 0; trailing empty lines are reported
// like any other.
class ITSVCellReader {
 public:
  virtual ~ITSVCellReader() = default;
  virtual bool WantCell(int line, int column) = 0;
  // The text of a wanted cell, once it ends.
  virtual void Cell(int line, int column, std::u16string_view text) = 0;
  // The end of a line and the number of its cells (an empty line has one).
  virtual void LineEnd(int line, int cells) = 0;
};

// Reads a file (at most `maxSize` bytes) block by block. `acceptStart`, when given, sees the
// file's first block before anything is decoded and answers false to refuse the file. Answers
// CTSVReader::kOk, or kCannotOpen when the file cannot be opened or read, is larger, or is
// refused (the reader may have been told of cells before a read fails).
int ReadTSVCells(const char16_t* path, uint64_t maxSize, ITSVCellReader& reader,
                 const std::function<bool(std::span<const uint8_t>)>& acceptStart = nullptr);
// The same over bytes in memory.
void ReadTSVCells(std::span<const uint8_t> bytes, ITSVCellReader& reader);

class CTSVReader : private ITSVCellReader {
 public:
  enum Result : int {
    kOk = 0,
    kNoSuchLine = 1,   // GetCell: the line does not exist
    kNoSuchCell = 2,   // GetCell: the line has fewer cells
    kBadArgument = 3,  // GetCell: a negative index or a null output
    kCannotOpen = 4,   // Open: the file cannot be opened or read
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
  bool WantCell(int, int) override { return true; }
  void Cell(int line, int column, std::u16string_view text) override;
  void LineEnd(int line, int cells) override;
  void DropTrailingEmptyLines();
  std::vector<Line> lines_;
  Line current_;
};

}  // namespace ost
