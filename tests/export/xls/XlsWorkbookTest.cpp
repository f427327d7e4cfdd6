#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "export/xls/XlsWorkbook.h"
#include "foundation/ByteOrder.h"
#include "platform/TextCodec.h"
#include "tests/export/xls/XlsJudges.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/TmpdirScope.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) { return test::ReadWholeFile(p); }

std::string Hex(double v) {
  uint8_t b[8];
  std::memcpy(b, &v, 8);
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint8_t x : b) s += {digits[x >> 4], digits[x & 15]};
  return s;
}

class XlsWorkbookTest : public ::testing::Test {
 protected:
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16((out_.path() / name).string())); }
  std::string Native(const std::string& name) const { return (out_.path() / name).string(); }
  test::TempDir out_;
  test::TmpdirScope tmp_;  // the engine's work folders go here (made after out_, which is not)
};

TEST(XlsNumbers, RkFormsAndTheirLimits) {
  struct Case {
    double value;
    bool rk;
    uint32_t encoded;
  } cases[] = {
      {1.5, true, 0x3FF80000},
      {1234567, true, 0x004B5A1E},
      {12345.67, true, 0x004B5A1F},
      {0.01, true, 0x3FF00001},
      {3.14159, false, 0},
      {600000000, false, 0},
      {0, true, 0},
      {-1, true, 0xBFF00000},
      {536870911, true, 0x7FFFFFFE},
      {-1234567, true, 0xFFB4A5E6},
      {536870912, true, 0x41C00000},  // a power of two: the double's top
      {-536870913, false, 0},
      {0.015, true, 0x3FF80001},
  };
  for (const Case& c : cases) {
    uint32_t rk = 0;
    EXPECT_EQ(CXlsWorkbook::EncodeRk(c.value, rk), c.rk) << c.value;
    if (c.rk) {
      EXPECT_EQ(rk, c.encoded) << c.value;
    }
  }
  // Whatever the RK form, a reader gets the very same double back.
  auto decode = [](uint32_t rk) {
    double v;
    if (rk & 2) {
      v = static_cast<int32_t>(rk) >> 2;
    } else {
      const uint64_t bits = uint64_t{rk & ~3u} << 32;
      std::memcpy(&v, &bits, 8);
    }
    return rk & 1 ? v / 100 : v;
  };
  for (int i = -20000; i <= 20000; ++i) {
    for (double v : {i / 100.0, i * 0.01, i / 8.0, i * 1.1, i * 1e-7}) {
      uint32_t rk;
      if (CXlsWorkbook::EncodeRk(v, rk)) {
        ASSERT_EQ(Hex(decode(rk)), Hex(v)) << v;
      }
    }
  }
}

TEST(XlsDates, DayNumbersFrom1904) {
  struct Case {
    int y, m, d, days;
  } cases[] = {{1904, 1, 1, 0},         {1904, 3, 1, 60},   {2000, 1, 1, 35064}, {2000, 2, 29, 35123},
               {3199, 12, 31, 473354},  {1903, 12, 31, -1}, {3200, 1, 1, -1},    {2001, 2, 29, -1},
               {1900 + 200, 2, 29, -1}, {2000, 13, 1, -1},  {2000, 4, 31, -1},   {2000, 1, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(CXlsWorkbook::DayNumber1904(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
}

TEST_F(XlsWorkbookTest, AnEmptySheetIsByteForByteTheTablesWorkbook) {
  SXlsWorkbook* book = CXlsWorkbook::Create(Path("empty.xls"));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(CXlsWorkbook::AddSheet(book, u"Leer \u00fc"), 0);
  ASSERT_EQ(CXlsWorkbook::Close(book), kXlsDone);
  const test::CommandResult r =
      test::RunPython(out_.path().string(), xlstest::kEmptyWorkbookBuilder, {Native("expected.xls"), "Leer \xc3\xbc"});
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string actual = Read(Native("empty.xls"));
  EXPECT_EQ(actual.size(), 13824u);
  EXPECT_TRUE(actual == Read(Native("expected.xls")));
  EXPECT_EQ(tmp_.entries(), 0u) << "the work folder is gone";
}

// Every kind of cell, judged by xlrd (values, formats, date mode, sheet name) and olefile.
TEST_F(XlsWorkbookTest, XlrdAndOlefileReadEveryKindOfCell) {
  SXlsWorkbook* book = CXlsWorkbook::Create(Path("kinds.xls"));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(CXlsWorkbook::AddSheet(book, u"Kinds \u65e5"), 0);
  std::vector<std::string> expected;
  auto number = [&](int row, int col, double v, const std::string& fmt, int type = 2) {
    expected.push_back(std::to_string(row - 1) + " " + std::to_string(col - 1) + " " + std::to_string(type) + " " +
                       Hex(v) + " " + fmt);
  };
  for (int col : {1, 3, 4}) EXPECT_EQ(CXlsWorkbook::WriteText(book, 0, 1, col, u"same"), kXlsDone);
  EXPECT_EQ(CXlsWorkbook::WriteText(book, 0, 1, 2, u"\u65e5\u672c\U0001F600"), kXlsDone);
  expected.push_back("0 0 1 \"same\" @");
  expected.push_back("0 1 1 \"\\u65e5\\u672c\\ud83d\\ude00\" @");
  expected.push_back("0 2 1 \"same\" @");
  expected.push_back("0 3 1 \"same\" @");
  const char* fixed[] = {"0",        "0.0",       "0.00",       "0.000",       "0.0000",      "0.00000",
                         "0.000000", "0.0000000", "0.00000000", "0.000000000", "0.0000000000"};
  EXPECT_EQ(CXlsWorkbook::WriteNumber(book, 0, 2, 1, 1234.5678, -1), kXlsDone);
  number(2, 1, 1234.5678, "General");
  for (int d = 0; d <= 10; ++d) {
    EXPECT_EQ(CXlsWorkbook::WriteNumber(book, 0, 2, 2 + d, 1234.5678, d), kXlsDone);
    number(2, 2 + d, 1234.5678, fixed[d]);
  }
  const char* exponent[] = {"0.E+00", "0.0E+00", "0.00E+00", "0.000E+00", "0.0000E+00"};
  for (int d = 0; d <= 4; ++d) {
    EXPECT_EQ(CXlsWorkbook::WriteExpNumber(book, 0, 3, 1 + d, 12345.678, d), kXlsDone);
    number(3, 1 + d, 12345.678, exponent[d]);
  }
  const double values[] = {1.5, 1234567, 12345.67, 0.01, 3.14159, 6e8, -2.5, 0, -1e-300, 1e300};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(CXlsWorkbook::WriteNumber(book, 0, 3, 6 + i, values[i], 2), kXlsDone);
    number(3, 6 + i, values[i], "0.00");
  }
  const char* dates[] = {"yyyy\\/m\\/d;@", "m\\/d\\/yyyy;@", "d\\/m\\/yyyy;@", "d\\.m\\.yyyy;@", "d\\-m\\-yyyy;@"};
  for (int style = 0; style <= 4; ++style) {
    EXPECT_EQ(CXlsWorkbook::WriteDate(book, 0, 5, 1 + style, 2000, 1, 1, style), kXlsDone);
    number(5, 1 + style, 35064, dates[style], 3);
  }
  EXPECT_EQ(CXlsWorkbook::WriteTime(book, 0, 5, 6, 12, 34, 56, 0), kXlsDone);
  number(5, 6, (12 * 3600 + 34 * 60 + 56) / 86400.0, "h:mm:ss;@", 3);
  for (int style = 0; style <= 5; ++style) {
    EXPECT_EQ(CXlsWorkbook::WriteDateTime(book, 0, 5, 7 + style, 2000, 1, 1, 6, 0, 0, style), kXlsDone);
    number(5, 7 + style, 35064.25, style < 5 ? dates[style] : "h:mm:ss;@", 3);
  }
  // Columns of one row in any order; rows may be skipped.
  EXPECT_EQ(CXlsWorkbook::WriteNumber(book, 0, 40, 3, 3, 0), kXlsDone);
  EXPECT_EQ(CXlsWorkbook::WriteNumber(book, 0, 40, 1, 1, 0), kXlsDone);
  number(40, 1, 1, "0");
  number(40, 3, 3, "0");
  ASSERT_EQ(CXlsWorkbook::Close(book), kXlsDone);

  const test::CommandResult r = test::RunPython(out_.path().string(), xlstest::kXlsLister, {Native("kinds.xls")});
  ASSERT_EQ(r.status, 0) << r.output;
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    int ra, ca, rb, cb;
    std::sscanf(a.c_str(), "%d %d", &ra, &ca);
    std::sscanf(b.c_str(), "%d %d", &rb, &cb);
    return std::tie(ra, ca) < std::tie(rb, cb);
  });
  std::string lines =
      "streams ['DocumentSummaryInformation', 'SummaryInformation', 'Workbook']\n"
      "sst 4 2\nlabels [0, 0, 0, 1]\ndatemode 1\nsheet \"Kinds \\u65e5\"\n";
  for (const std::string& e : expected) lines += e + "\n";
  EXPECT_EQ(r.output, lines);
}

// 65,536 rows of ten number cells: the Workbook stream needs DIFAT sectors; both judges read
// every value back exactly.
TEST_F(XlsWorkbookTest, AFullSheetWithDifatSectorsReadsBackExactly) {
  SXlsWorkbook* book = CXlsWorkbook::Create(Path("full.xls"));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(CXlsWorkbook::AddSheet(book, u"Full"), 0);
  for (int r = 0; r < kXlsMaxRows; ++r)
    for (int c = 0; c < 10; ++c) {
      const double v = c % 3 == 0 ? r + c : c % 3 == 1 ? r * 0.5 + c : r * 1.1 + c / 3.0;
      ASSERT_EQ(CXlsWorkbook::WriteNumber(book, 0, r + 1, c + 1, v, 3), kXlsDone);
    }
  ASSERT_EQ(CXlsWorkbook::Close(book), kXlsDone);
  std::ifstream f(Native("full.xls"), std::ios::binary);
  uint8_t header[512];
  f.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_GE(LoadLE32(header + 72), 1u) << "DIFAT sectors";
  EXPECT_GT(LoadLE32(header + 44), 109u) << "FAT sectors";

  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, olefile, xlrd
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
print(ole.get_size('Workbook') > 7078912)
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
bad = 0
for r in range(sheet.nrows):
    row = sheet.row_values(r)
    for c in range(10):
        v = r + c if c % 3 == 0 else r * 0.5 + c if c % 3 == 1 else r * 1.1 + c / 3.0
        bad += row[c] != v
print(sheet.nrows, sheet.ncols, bad)
)PY",
                                                {Native("full.xls")});
  EXPECT_EQ(r.output, "True\n65536 10 0\n");
}

TEST_F(XlsWorkbookTest, PlacesLimitsAndOrder) {
  SXlsWorkbook* book = CXlsWorkbook::Create(Path("limits.xls"));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(CXlsWorkbook::AddSheet(book, u"A"), 0);
  struct Cell {
    int sheet, row, column;
    uint32_t result;
  } cells[] = {
      {0, 7, 2, kXlsDone},
      {0, 5, 1, kXlsNumberRefused},  // rows never go back
      {0, 7, 1, kXlsDone},
      {0, 7, 256, kXlsDone},
      {0, 7, 257, kXlsNumberRefused},
      {0, 0, 1, kXlsNumberRefused},
      {1, 8, 1, kXlsNumberRefused},
      {-1, 8, 1, kXlsNumberRefused},
      {0, 65536, 1, kXlsDone},
      {0, 65537, 1, kXlsNumberRefused},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(CXlsWorkbook::WriteNumber(book, c.sheet, c.row, c.column, 1, 0), c.result) << c.row << "," << c.column;
  EXPECT_EQ(CXlsWorkbook::WriteNumber(book, 0, 65536, 2, 1, 11), kXlsNumberRefused);
  EXPECT_EQ(CXlsWorkbook::WriteNumber(book, 0, 65536, 2, 1, -2), kXlsNumberRefused);
  EXPECT_EQ(CXlsWorkbook::WriteExpNumber(book, 0, 65536, 2, 1, 5), kXlsNumberRefused);
  EXPECT_EQ(CXlsWorkbook::WriteText(book, 0, 65536, 2, u""), kXlsTextRefused);
  EXPECT_EQ(CXlsWorkbook::WriteText(book, 0, 65536, 2, CString(u'x', kXlsMaxText + 1)), kXlsTextRefused);
  EXPECT_EQ(CXlsWorkbook::WriteText(book, 0, 65536, 2, CString(u'x', kXlsMaxText)), kXlsDone);
  EXPECT_EQ(CXlsWorkbook::WriteText(book, 0, 1, 2, u"up"), kXlsTextRefused);
  EXPECT_EQ(CXlsWorkbook::WriteDate(book, 0, 65536, 3, 1903, 12, 31, 0), kXlsDateRefused);
  EXPECT_EQ(CXlsWorkbook::WriteDate(book, 0, 65536, 3, 2000, 1, 1, 5), kXlsDateRefused);
  EXPECT_EQ(CXlsWorkbook::WriteTime(book, 0, 65536, 3, 24, 0, 0, 0), kXlsTimeRefused);
  EXPECT_EQ(CXlsWorkbook::WriteTime(book, 0, 65536, 3, 1, 60, 0, 0), kXlsTimeRefused);
  EXPECT_EQ(CXlsWorkbook::WriteTime(book, 0, 65536, 3, 1, 0, 0, 1), kXlsTimeRefused);
  EXPECT_EQ(CXlsWorkbook::WriteDateTime(book, 0, 65536, 3, 2000, 1, 1, 1, 0, 60, 0), kXlsTimeRefused);
  EXPECT_EQ(CXlsWorkbook::WriteDateTime(book, 0, 65536, 3, 2000, 1, 1, 1, 0, 0, 6), kXlsDateRefused);
  EXPECT_EQ(CXlsWorkbook::WriteDateTime(book, 0, 65536, 3, 2000, 1, 1, 1, 0, 0, 5), kXlsDone);

  // Sheet names: case matters; an equal name, an empty one and one of 32 units are refused and
  // the workbook stays usable; the hundredth sheet is the last.
  uint32_t code;
  EXPECT_EQ(CXlsWorkbook::AddSheet(book, u"a"), 1);
  EXPECT_EQ(CXlsWorkbook::AddSheet(book, u"A", &code), -1);
  EXPECT_EQ(code, kXlsBadSheetName);
  EXPECT_EQ(CXlsWorkbook::AddSheet(book, u"", &code), -1);
  EXPECT_EQ(CXlsWorkbook::AddSheet(book, CString(u's', 32), &code), -1);
  EXPECT_EQ(code, kXlsBadSheetName);
  EXPECT_EQ(CXlsWorkbook::AddSheet(book, CString(u's', 31)), 2);
  for (int i = 3; i < 100; ++i)
    ASSERT_EQ(CXlsWorkbook::AddSheet(book, CString(Utf8ToUtf16("sheet" + std::to_string(i)))), i);
  EXPECT_EQ(CXlsWorkbook::AddSheet(book, u"one more", &code), -1);
  EXPECT_EQ(code, kXlsTooManySheets);
  EXPECT_EQ(CXlsWorkbook::WriteNumber(book, 99, 1, 1, 1, 0), kXlsDone);
  EXPECT_EQ(CXlsWorkbook::Close(book), kXlsDone);
  EXPECT_EQ(CXlsWorkbook::Close(book), kXlsNotOpen) << "the context is free after Close";
  EXPECT_EQ(CXlsWorkbook::WriteNumber(book, 0, 1, 1, 1, 0), kXlsNotOpen);
}

TEST_F(XlsWorkbookTest, ATargetWithALoneSurrogateIsRefusedAndNothingIsWritten) {
  const CString target(Utf8ToUtf16(out_.path().string()) + u"/book" + char16_t{0xDC00} + u".xls");
  uint32_t code = kXlsDone;
  SXlsWorkbook* book = CXlsWorkbook::Create(target, &code);
  if (book) {
    ASSERT_EQ(CXlsWorkbook::AddSheet(book, u"Sheet"), 0);
    code = CXlsWorkbook::Close(book);
  }
  EXPECT_NE(code, kXlsDone);
  EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), {}), 0);
  EXPECT_EQ(tmp_.entries(), 0u);
}

TEST_F(XlsWorkbookTest, PathsPoolAndEmptyWorkbooks) {
  uint32_t code;
  EXPECT_EQ(CXlsWorkbook::Create(u"a.xl", &code), nullptr);
  EXPECT_EQ(code, kXlsBadPath);
  EXPECT_EQ(CXlsWorkbook::Create(CString(u'/') + CString(u'a', 218), &code), nullptr);
  EXPECT_EQ(code, kXlsBadPath);

  std::vector<SXlsWorkbook*> open;
  for (int i = 0; i < 10; ++i) {
    open.push_back(CXlsWorkbook::Create(Path("pool" + std::to_string(i) + ".xls")));
    ASSERT_NE(open.back(), nullptr) << i;
  }
  EXPECT_EQ(CXlsWorkbook::Create(Path("eleventh.xls"), &code), nullptr);
  EXPECT_EQ(code, 0u);
  // A workbook without a sheet cannot be closed: it is discarded and leaves no file.
  EXPECT_EQ(CXlsWorkbook::Close(open[0]), kXlsNoSheet);
  EXPECT_FALSE(fs::exists(Native("pool0.xls")));
  SXlsWorkbook* again = CXlsWorkbook::Create(Path("eleventh.xls"));
  EXPECT_NE(again, nullptr) << "the failed workbook's context is free again";
  CXlsWorkbook::Discard(again);
  for (int i = 1; i < 10; ++i) CXlsWorkbook::Discard(open[i]);
  EXPECT_EQ(tmp_.entries(), 0u);
}

// Every create, write, flush and rename fails in turn (a full disk, then a failing one): the
// result is a fatal code, the work folder is gone, the old file is whole and the context is
// free again.
TEST_F(XlsWorkbookTest, AFailureAtEveryStepLeavesTheOldFileWhole) {
  std::ofstream(Native("old.xls"), std::ios::binary) << "old";
  for (int err : {ENOSPC, EIO}) {
    for (int nth = 1;; ++nth) {
      uint32_t result = kXlsDone;
      {
        test::FileFaultAt fault(nth, err);
        SXlsWorkbook* book = CXlsWorkbook::Create(Path("old.xls"), &result);
        if (book && CXlsWorkbook::AddSheet(book, u"S", &result) == 0) {
          for (int r = 1; result == kXlsDone && r <= 3000; ++r) {
            result = CXlsWorkbook::WriteNumber(book, 0, r, 1, r * 1.1, 2);
            if (result == kXlsDone) result = CXlsWorkbook::WriteText(book, 0, r, 2, CString(u't', 1 + r % 500));
          }
          if (result == kXlsDone) result = CXlsWorkbook::Close(book);
        }
        if (!book) {
          ASSERT_NE(result, kXlsDone);
        }
      }
      EXPECT_EQ(tmp_.entries(), 0u) << nth;
      EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), {}), 1) << nth;
      if (result == kXlsDone) {
        EXPECT_GT(Read(Native("old.xls")).size(), 100000u);
        std::ofstream(Native("old.xls"), std::ios::binary) << "old";
        break;
      }
      EXPECT_EQ(Read(Native("old.xls")), "old") << nth;
      if (err == ENOSPC) {
        EXPECT_EQ(result, kXlsDiskFull) << nth;
      } else {
        EXPECT_TRUE(CXlsWorkbook::IsFatal(result)) << nth << " " << std::hex << result;
      }
      ASSERT_LT(nth, 200);
    }
  }
  std::vector<SXlsWorkbook*> all;
  for (int i = 0; i < 10; ++i) all.push_back(CXlsWorkbook::Create(Path("free.xls")));
  for (SXlsWorkbook* b : all) {
    EXPECT_NE(b, nullptr) << "every context is free";
    CXlsWorkbook::Discard(b);
  }
}

}  // namespace
}  // namespace ost
