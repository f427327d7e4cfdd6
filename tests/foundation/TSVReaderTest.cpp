// The tab-separated reader: encodings by byte-order mark, CR LF, cells and result codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/TSVReader.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Utf16(const std::u16string& s, bool bigEndian) {
  std::vector<uint8_t> out = bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
  for (char16_t c : s) {
    const uint8_t hi = c >> 8, lo = c & 0xFF;
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

std::vector<std::vector<std::u16string>> Cells(const CTSVReader& r) {
  std::vector<std::vector<std::u16string>> all;
  for (int line = 0; line < r.GetLineCount(); ++line) {
    std::vector<std::u16string> row;
    for (int c = 0; c < r.GetCellCount(line); ++c) {
      CString s;
      EXPECT_EQ(r.GetCell(line, c, &s), CTSVReader::kOk);
      row.push_back(s.str());
    }
    all.push_back(row);
  }
  return all;
}

TEST(TSVReader, EveryEncodingReadsTheSameCells) {
  const std::u16string text = u"a\tb c\t\u00E9\u65E5\r\n\tsecond\r\nlone\rcr\r\n\r\n\r\n";
  const std::vector<std::vector<std::u16string>> expected = {
      {u"a", u"b c", u"\u00E9\u65E5"}, {u"", u"second"}, {u"lone\rcr"}};
  std::string utf8 = Utf16ToUtf8(text);
  for (const auto& bytes : {Bytes(utf8), Bytes("\xEF\xBB\xBF" + utf8), Utf16(text, false), Utf16(text, true)}) {
    CTSVReader r;
    ASSERT_EQ(r.Parse(bytes), CTSVReader::kOk);
    EXPECT_EQ(Cells(r), expected);
  }
}

TEST(TSVReader, MarksAndLoneCarriageReturnsStayInTheirCells) {
  // A mark opening a line is dropped, one inside a cell kept; a CR not before an LF is text,
  // at the end of a cell as at its start.
  const std::u16string text = u"\uFEFFa\tb\uFEFFc\r\n\uFEFF\tx\ry\r\t\rz\n";
  const std::vector<std::vector<std::u16string>> expected = {{u"a", u"b\uFEFFc"}, {u"", u"x\ry\r", u"\rz"}};
  for (const auto& bytes : {Bytes(Utf16ToUtf8(text)), Utf16(text, false)}) {
    CTSVReader r;
    ASSERT_EQ(r.Parse(bytes), CTSVReader::kOk);
    EXPECT_EQ(Cells(r), expected);
  }
}

TEST(TSVReader, CellResultCodes) {
  CTSVReader r;
  r.Parse(Bytes("x\ty\n\n\xEF\xBB\xBFz\n"));  // an inner empty line stays, a mark at a line start goes
  ASSERT_EQ(r.GetLineCount(), 3);
  CString s = u"unchanged";
  EXPECT_EQ(r.GetCellCount(1), 1);
  EXPECT_EQ(r.GetCell(2, 0, &s), CTSVReader::kOk);
  EXPECT_EQ(s, CString(u"z"));
  EXPECT_EQ(r.GetCell(3, 0, &s), CTSVReader::kNoSuchLine);
  EXPECT_EQ(r.GetCell(0, 2, &s), CTSVReader::kNoSuchCell);
  EXPECT_EQ(r.GetCell(-1, 0, &s), CTSVReader::kBadArgument);
  EXPECT_EQ(r.GetCell(0, -1, &s), CTSVReader::kBadArgument);
  EXPECT_EQ(r.GetCell(0, 0, nullptr), CTSVReader::kBadArgument);
  EXPECT_EQ(r.GetCellCount(7), 0);
  r.Clear();
  EXPECT_EQ(r.GetLineCount(), 0);
}

TEST(TSVReader, LongLinesStayWholeAndMissingFilesFail) {
  const std::string longCell(100000, 'x');
  CTSVReader r;
  r.Parse(Bytes(longCell + "\tend\n"));
  ASSERT_EQ(r.GetLineCount(), 1);
  CString s;
  EXPECT_EQ(r.GetCell(0, 1, &s), CTSVReader::kOk);
  EXPECT_EQ(s, CString(u"end"));
  EXPECT_EQ(r.Open(u"/nonexistent/folder/file.txt"), CTSVReader::kCannotOpen);
  EXPECT_EQ(r.Open(nullptr), CTSVReader::kCannotOpen);

  const test::TempFolder folder("tsv_reader");
  const std::string path = folder.path() + "/file.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("k\tv\r\n", f);
  std::fclose(f);
  ASSERT_EQ(r.Open(CString(Utf8ToUtf16(path))), CTSVReader::kOk);
  EXPECT_EQ(r.GetCellCount(0), 2);
  std::remove(path.c_str());
}

// A file is read block by block: a character, a CR LF, a tab or half a UTF-16 unit that falls
// on the boundary of two blocks (at 64 KiB) reads as it does from the whole text at once.
TEST(TSVReader, ReadingInBlocksGivesTheCellsOfTheWholeText) {
  const test::TempFolder folder("tsv_blocks");
  const std::string path = folder.path() + "/blocks.txt";
  const std::u16string around = u"\u65E5\U0001F600\r\n\t\u00E9\r\rx\n\uFEFFy\t";
  // The lines of the bytes read from a file, which must equal the lines read from memory.
  const auto sameAsWhole = [&](const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    CTSVReader whole, blocks;
    whole.Parse(bytes);
    EXPECT_EQ(blocks.Open(CString(Utf8ToUtf16(path))), CTSVReader::kOk);
    EXPECT_EQ(Cells(blocks), Cells(whole));
    return whole.GetLineCount();
  };
  for (const std::string how : {"utf8", "utf16le", "utf16be"}) {
    for (size_t shift = 0; shift < 8; ++shift) {
      SCOPED_TRACE(how + " " + std::to_string(shift));
      const size_t units = how == "utf8" ? 65536 - 8 + shift : 32768 - 5 + shift;
      const std::u16string text = std::u16string(units, u'a') + around + around + u"end";
      EXPECT_EQ(sameAsWhole(how == "utf8" ? Bytes(Utf16ToUtf8(text)) : Utf16(text, how == "utf16be")), 5);
    }
  }
  // A UTF-8 sequence cut off by the end of the file is one replacement character, as in memory.
  for (const std::string& tail : {std::string("\xE6"), std::string("\xE6\x97"), std::string("\xF0\x9F\x98")}) {
    EXPECT_EQ(sameAsWhole(Bytes(std::string(65535, 'a') + tail)), 1);
  }
}

}  // namespace
}  // namespace ost
