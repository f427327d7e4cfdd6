/*
 * Drives the text, .xls and .xlsx writers through the IFileWriter interface that the factory
 * returns for a key, then reads the finished files back as raw bytes, through Python's xlrd or
 * through LibreOffice. A typical test makes a writer, opens a path, writes cells by row and
 * column, closes, and then compares the file and the last status. The fixture supplies an output
 * folder and a temporary-folder scope, so a test can also count what a writer left behind in
 * either. The fault tests put a FileFaultAt object in place before the writer is opened and check
 * the status and the folders afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "export/ExcelWriters.h"
#include "export/FileWriter.h"
#include "export/TextWriter.h"
#include "platform/TextCodec.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/OtherFileSystem.h"
#include "tests/support/TmpdirScope.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) { return test::ReadWholeFile(p); }

constexpr char kBom[] = "\xEF\xBB\xBF";

class FileWriterTest : public ::testing::Test {
 protected:
  // The writers take UTF-16 paths while std::filesystem and Read take native ones, so a test opens
  // with Path(name) and reads back with Native(name).
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16(Native(name))); }
  std::string Native(const std::string& name) const { return (out_.path() / name).string(); }
  std::unique_ptr<IFileWriter> Make(uint32_t key) const { return CFileWriterFactory::GetInstance().CreateWriter(key); }
  test::TempDir out_;
  test::TmpdirScope tmp_;
};

// The top byte picks the family: 0x01 is text whatever follows, and 0x02 is a workbook whose next
// byte must be 01 (.xls) or 02 (.xlsx). The low 16 bits do not matter for a workbook, so
// 0x02010203 is still .xls. For text, 0x01010100 and 0x01010200 have separator kinds 0 and 1, and
// the other text keys here fall back to kind 2.
TEST_F(FileWriterTest, WriterKeys) {
  struct Case {
    uint32_t key;
    const char* writer;  // "" for no writer
    int handler;         // text: the separator kind
  } cases[] = {
      {0x01010100, "text", 0},
      {0x01010200, "text", 1},
      {0x01010000, "text", 2},
      {0x01010300, "text", 2},
      {0x01020100, "text", 2},
      {0x01000000, "text", 2},
      {0x01FFFFFF, "text", 2},
      {0x02010000, "xls", 0},
      {0x02010203, "xls", 0},
      {0x02020000, "xlsx", 0},
      {0x02000000, "", 0},
      {0x02030000, "", 0},
      {0, "", 0},
      {0x03010000, "", 0},
      {0xFF010100, "", 0},
  };
  for (const Case& c : cases) {
    const auto w = Make(c.key);
    // An empty kind means the factory returned null, while "?" would show a writer of a class this
    // test does not know.
    const std::string kind = !w                                          ? ""
                             : dynamic_cast<CTextWriter*>(w.get())       ? "text"
                             : dynamic_cast<CExcelBiff8Writer*>(w.get()) ? "xls"
                             : dynamic_cast<CExcelXmlWriter*>(w.get())   ? "xlsx"
                                                                         : "?";
    EXPECT_EQ(kind, c.writer) << std::hex << c.key;
    if (kind == "text") {
      EXPECT_EQ(CTextWriter::HandlerKindOf(c.key), c.handler) << std::hex << c.key;
    }
    if (w) {
      // A new writer reports a failure until it has done something, so kWriterOk cannot be
      // mistaken for "not used yet".
      EXPECT_EQ(w->GetErrorCode(), kWriterOtherFailure) << "nothing done yet";
    }
  }
  EXPECT_EQ(&CFileWriterFactory::GetInstance(), &CFileWriterFactory::GetInstance());
}

// Leading blanks and tabs go, letters become capitals, and a three-digit exponent loses its first
// digit if that is a zero: E+005 becomes E+05 but E+100 stays. A short exponent is not padded, so
// 1E+0 is unchanged.
TEST(FormatExponent, Texts) {
  const std::pair<CString, CString> cases[] = {
      {u"  1.5e+005", u"1.5E+05"},
      {u"1.5E+05", u"1.5E+05"},
      {u"1.5E+100", u"1.5E+100"},
      {u"\t2.25e-007", u"2.25E-07"},
      {u"1E+0", u"1E+0"},
      {u"1.0E+010", u"1.0E+10"},
      {u"inf", u"INF"},
      {u"", u""},
      {u"E+0", u"E+0"},
  };
  for (const auto& [in, out] : cases) {
    // The function changes its argument in place, so it gets a copy of the constant case.
    CString text = in;
    FormatExponentText(text);
    EXPECT_EQ(text, out) << Utf16ToUtf8(in.view());
  }
}

// The number texts of the text writer, in this process's C locale and again with a process
// locale that uses a decimal comma: the numbers must not change.
std::string NumberFile(const FileWriterTest& test, const CString& path) {
  auto w = CFileWriterFactory::GetInstance().CreateWriter(kWriterKeyTab);
  EXPECT_TRUE(w->Open(path));
  struct Case {
    double value;
    int16_t decimals;
    int comma;
    bool exponent;
  } cases[] = {{1.5, 2, 0, false},  {1.5, 2, 1, false},   {12346, 1, 0, true}, {1234567.891, 2, 0, false},
               {-0.5, 0, 0, false}, {1.5e-7, 3, 1, true}, {2.5, 2, 2, false},  {1e300, 2, 0, true}};
  int column = 0;
  // All eight cases go into row 0, one column each, which makes the whole file a single
  // tab-separated line.
  for (const Case& c : cases) EXPECT_TRUE(w->WriteNumber(0, column++, c.value, c.decimals, c.comma, c.exponent));
  EXPECT_TRUE(w->Close());
  return Read(Utf16ToUtf8(path.view()));
}

TEST_F(FileWriterTest, NumberTextsInAnyProcessLocale) {
  // Plain numbers are right-aligned in nine characters and longer ones run over: 1.50 gets five
  // spaces, 1234567.89 none. Exponent texts are not padded, so 12346 with one decimal is 1.2E+04.
  // Only comma value 1 gives a decimal comma; 2 gives a point like 0. With no decimals -0.5 rounds
  // to zero but keeps its sign.
  const std::string expected =
      std::string(kBom) + "     1.50\t     1,50\t1.2E+04\t1234567.89\t       -0\t1,500E-07\t     2.50\t1.00E+300\r\n";
  EXPECT_EQ(NumberFile(*this, Path("c.txt")), expected);
  test::CommaLocale comma;
  // The skip returns from the test here, after the first comparison has already run in the
  // starting locale.
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be set";
  char check[16];
  // Proves that printf in this process now writes a comma; without that, the second comparison
  // would repeat the first one under the same conditions.
  std::snprintf(check, sizeof check, "%.1f", 1.5);
  ASSERT_STREQ(check, "1,5");
  EXPECT_EQ(NumberFile(*this, Path("de.txt")), expected);
}

TEST_F(FileWriterTest, TextCellsAndDatesOfTheTextWriter) {
  const char* old = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards old
  // serves only to tell whether TZ was set at all.
  const std::string saved = old ? old : "";
  // The expected date texts are UTC: 1700000000 is 2023/11/14 22:13:20 there and would differ in
  // another zone. tzset makes the C library take up the new value.
  setenv("TZ", "UTC", 1);
  tzset();
  auto w = Make(kWriterKeyComma);
  EXPECT_FALSE(w->WriteNumber(0, 0, 1, 0, 0, false)) << "not opened";
  EXPECT_FALSE(w->Close());
  ASSERT_TRUE(w->Open(Path("t.csv")));
  // Quotes and backslashes inside a text are escaped with a backslash, so a"b\c is written as
  // a\"b\\c between the cell's own quotes.
  EXPECT_TRUE(w->WriteText(0, 0, u"%s|%d|%.2f", u"a\"b\\c", 42, 2.5));
  // In a text file an empty text is still a cell and is written as two quotes; the .xls writer
  // below leaves such a cell out.
  EXPECT_TRUE(w->WriteText(0, 1, u"%s", u""));
  EXPECT_TRUE(w->WriteDateTime(0, 2, 1700000000, kDateOnly));
  EXPECT_TRUE(w->WriteDateTime(0, 3, 1700000000, kTimeOfDay));
  EXPECT_TRUE(w->WriteDateTime(0, 4, 1700000000, kDateAndTime));
  // Three refused calls follow: an unknown kind, a negative time and a time past the upper bound.
  // They put nothing in the file, so column 5 is still free for the last accepted date.
  EXPECT_FALSE(w->WriteDateTime(0, 5, 1700000000, 3));
  EXPECT_FALSE(w->WriteDateTime(0, 5, -1, kDateOnly));
  EXPECT_FALSE(w->WriteDateTime(0, 5, 32535216000, kDateOnly)) << "after the year 3000";
  // The last accepted second, 3000/12/31 23:59:59 UTC, one below the value refused above.
  EXPECT_TRUE(w->WriteDateTime(0, 5, 32535215999, kDateOnly));
  EXPECT_TRUE(w->Close());
  // The refusals above do not linger in the status; a successful Close ends with kWriterOk.
  EXPECT_EQ(w->GetErrorCode(), kWriterOk);
  EXPECT_EQ(Read(Native("t.csv")), std::string(kBom) +
                                       "\"a\\\"b\\\\c|42|2.50\",\"\",\"2023/11/14\",\"22:13:20\","
                                       "\"2023/11/14 22:13:20\",\"3000/12/31\"\r\n");
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(FileWriterTest, TheXlsWriterNamesCutsAndConvertsItsCells) {
  auto w = Make(kWriterKeyXls);
  // The sheet takes its name from the file, cut to the 31 characters that Excel allows: 31 of the
  // 40 N remain.
  const std::string name = std::string(40, 'N') + "[x].xls";
  ASSERT_TRUE(w->Open(Path(name)));
  EXPECT_TRUE(w->WriteText(0, 0, u"%s", u""));  // no cell
  EXPECT_EQ(w->GetErrorCode(), kWriterOk);
  // A cell holds at most 4106 units here. 4105 letters and one surrogate pair make 4107, and a cut
  // at 4106 would split the pair, so the pair is dropped whole and 4105 remain.
  EXPECT_TRUE(w->WriteText(0, 1, u"%s", (CString(u'a', 4105) + u"\U0001F600").c_str()));  // the pair would be cut
  EXPECT_TRUE(w->WriteText(0, 2, u"%s", CString(u'b', 5000).c_str()));
  // A binary number cell cannot hold infinity or NaN, so these two arrive as the texts inf and
  // nan, which the script prints in quotes.
  EXPECT_TRUE(w->WriteNumber(1, 0, std::numeric_limits<double>::infinity(), 2, 1, false));
  EXPECT_TRUE(w->WriteNumber(1, 1, std::nan(""), 2, 0, true));
  EXPECT_TRUE(w->WriteNumber(1, 2, 1.25, 2, 1, false));
  EXPECT_TRUE(w->WriteNumber(1, 3, 1.25e-5, 2, 0, true));
  EXPECT_FALSE(w->WriteNumber(1, 4, 1.25, 11, 0, false));
  EXPECT_EQ(w->GetErrorCode(), kWriterOtherFailure);
  EXPECT_FALSE(w->WriteNumber(0, 9, 1, 0, 0, false)) << "rows never go back";
  EXPECT_TRUE(w->WriteDateTime(2, 0, 1700000000, kDateAndTime));
  EXPECT_FALSE(w->WriteDateTime(2, 1, 1700000000, 7));
  EXPECT_TRUE(w->Close());
  EXPECT_EQ(w->GetErrorCode(), kWriterOk);
  EXPECT_FALSE(w->WriteNumber(3, 0, 1, 0, 0, false)) << "closed";

  // In xlrd, cell type 0 is an empty cell and 3 is a date; the latter shows that the date cell
  // carries a date format and not just a number.
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(sheet.name)
print(sheet.cell_type(0, 0), len(sheet.cell_value(0, 1)), len(sheet.cell_value(0, 2)))
print(*[repr(sheet.cell_value(1, c)) for c in range(4)])
print(sheet.cell_type(2, 0))
)PY",
                                                {Native(name)});
  EXPECT_EQ(r.output, std::string(31, 'N') + "\n0 4105 4106\n'inf' 'nan' 1.25 1.25e-05\n3\n");
}

// An Open that made the workbook but could not add its sheet gives the workbook up: ten such
// failures leave every context of the engine free.
TEST_F(FileWriterTest, AFailedXlsOpenKeepsNoWorkbook) {
  for (int i = 0; i < 11; ++i) {
    // Declared before the writer and so destroyed after it: the writer's own clean-up still runs
    // while the fault object exists.
    test::FileFaultAt fault(3, EIO);  // the folder, the string file, then the sheet's file
    auto w = Make(kWriterKeyXls);
    EXPECT_FALSE(w->Open(Path("f.xls")));
    EXPECT_EQ(w->GetErrorCode(), kWriterCannotCreate);
  }
  std::vector<std::unique_ptr<IFileWriter>> open;
  for (int i = 0; i < 10; ++i) {
    open.push_back(Make(kWriterKeyXls));
    EXPECT_TRUE(open.back()->Open(Path("p" + std::to_string(i) + ".xls"))) << i;
  }
  open.clear();  // unfinished workbooks are discarded with their writers
  EXPECT_EQ(tmp_.entries(), 0u);
  // The ten discarded workbooks must have given back their contexts, or this Open would find none.
  auto w = Make(kWriterKeyXls);
  EXPECT_TRUE(w->Open(Path("again.xls")));
}

// Every create, write, flush and rename fails in turn, for each writer: creating fails with
// status 1 (5 for a full disk), writing with 3 (5 for a full disk); the old file stays whole
// and no work file or folder is left.
TEST_F(FileWriterTest, AFailureAtEveryStepGivesItsStatusAndLeavesTheOldFile) {
  for (uint32_t key : {kWriterKeySemicolon, kWriterKeyXls, kWriterKeyXlsx}) {
    const std::string target = Native("old.out");
    std::ofstream(target, std::ios::binary) << "old";
    for (int err : {ENOSPC, EIO}) {
      // Each round makes the nth file operation fail. The loop ends when nth is past the last
      // operation of the run, so the whole run succeeds.
      for (int nth = 1;; ++nth) {
        // opened is kept apart from ok because the allowed status depends on whether Open itself
        // failed or a later call did.
        bool opened, ok;
        int status;
        {
          // The inner block ends both the writer and the fault before the checks, so that
          // leftovers are counted after the writer's clean-up and the checks' own file access does
          // not fail.
          test::FileFaultAt fault(nth, err);
          auto w = Make(key);
          opened = ok = w->Open(CString(Utf8ToUtf16(target)));
          for (int r = 0; ok && r < 3000; ++r)
            ok = w->WriteText(r, 0, u"row %d of the file", r) && w->WriteNumber(r, 1, r * 0.1, 2, 0, false);
          ok = ok && w->Close();
          status = w->GetErrorCode();
        }
        SCOPED_TRACE(testing::Message() << std::hex << key << std::dec << " step " << nth);
        EXPECT_EQ(tmp_.entries(), 0u);
        // The one entry is old.out itself, whether the run failed or replaced it.
        EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), {}), 1);
        if (ok) {
          EXPECT_EQ(status, kWriterOk);
          // The successful run has replaced the file, so the old content is put back for the next
          // error code.
          std::ofstream(target, std::ios::binary) << "old";
          break;
        }
        EXPECT_EQ(Read(target), "old");
        if (err == ENOSPC)
          EXPECT_EQ(status, kWriterDiskFull);
        else if (opened)
          EXPECT_EQ(status, kWriterWriteFailed);
        else  // an Open fails in creating or in writing the file's first parts
          EXPECT_TRUE(status == kWriterCannotCreate || status == kWriterWriteFailed) << status;
        // Stops a run that would never succeed from looping without end.
        ASSERT_LT(nth, 300);
      }
    }
  }
}

// Each writer replaces an existing file on another file system (a memory-backed folder here,
// a USB stick for a user) whole.
TEST_F(FileWriterTest, EachWriterReplacesAFileOnAnotherFileSystem) {
  // A rename cannot cross file systems, so a target away from the temporary folder needs its own
  // test.
  const std::string folder = test::MakeFolderOnAnotherFileSystem(tmp_.path(), "ost-writers-");
  if (folder.empty()) GTEST_SKIP() << "no second file system";
  for (uint32_t key : {kWriterKeyComma, kWriterKeyXls, kWriterKeyXlsx}) {
    const std::string target = folder + "/out";
    std::ofstream(target, std::ios::binary) << "old";
    auto w = Make(key);
    ASSERT_TRUE(w->Open(CString(Utf8ToUtf16(target))));
    ASSERT_TRUE(w->WriteText(0, 0, u"cell"));
    ASSERT_TRUE(w->Close()) << std::hex << key;
    // The old content has 3 bytes. The smallest new file is the text one with 11: byte-order mark,
    // quoted cell and CR LF.
    EXPECT_GT(Read(target).size(), 8u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
  }
  EXPECT_EQ(tmp_.entries(), 0u);
  fs::remove_all(folder);
}

// LibreOffice, started once, turns one file of each kind into CSV.
TEST_F(FileWriterTest, LibreOfficeReadsEveryKind) {
  if (!test::ToolAvailable("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  const std::vector<std::pair<uint32_t, std::string>> files = {
      {kWriterKeyXls, "book97.xls"}, {kWriterKeyXlsx, "book07.xlsx"}, {kWriterKeyComma, "text.csv"}};
  for (const auto& [key, name] : files) {
    auto w = Make(key);
    ASSERT_TRUE(w->Open(Path(name)));
    EXPECT_TRUE(w->WriteText(0, 0, u"Zeit"));
    EXPECT_TRUE(w->WriteText(0, 1, u"Kanal \u00e4\u65e5"));
    EXPECT_TRUE(w->WriteText(0, 2, u"CH001"));
    EXPECT_TRUE(w->WriteText(1, 0, u"2024/05/06"));
    EXPECT_TRUE(w->WriteNumber(1, 1, 12.345, 3, 0, false));
    EXPECT_TRUE(w->WriteNumber(1, 2, 6.02e23, 2, 0, true));
    // Column 1 of this row is left out on purpose and must show up as an empty field: -7,,0.5.
    EXPECT_TRUE(w->WriteNumber(2, 0, -7, 0, 0, false));
    EXPECT_TRUE(w->WriteNumber(2, 2, 0.5, 1, 0, false));
    EXPECT_TRUE(w->Close()) << name;
  }
  // The workbooks in one run; the text file in a second, told its separator and UTF-8 (the
  // import would otherwise take the byte-order mark for text).
  const std::string profile =
      "-env:UserInstallation=" + test::ShellQuote("file://" + out_.path().string() + "/profile");
  // A folder of its own for the results, as text.csv is converted to a file of the same name and
  // would otherwise be its own target.
  const std::string csv = (out_.path() / "csv").string();
  const std::string start = "cd " + test::ShellQuote(out_.path().string()) + " && soffice " + profile + " --headless ";
  // 44 and 34 are the character codes of the comma and the double quote, and 76 is LibreOffice's
  // number for UTF-8.
  const std::string convert = " --convert-to " + test::ShellQuote("csv:Text - txt - csv (StarCalc):44,34,76") +
                              " --outdir " + test::ShellQuote(csv) + " ";
  test::CommandResult r = test::RunCommand(start + convert + "book97.xls book07.xlsx 2>&1");
  ASSERT_EQ(r.status, 0) << r.output;
  r = test::RunCommand(start + test::ShellQuote("--infilter=Text - txt - csv (StarCalc):44,34,76") + convert +
                       "text.csv 2>&1");
  ASSERT_EQ(r.status, 0) << r.output;
  // Each cell as its number format shows it (the text file's numbers as LibreOffice writes them).
  EXPECT_EQ(Read(fs::path(csv) / "text.csv"),
            "Zeit,Kanal \xC3\xA4\xE6\x97\xA5,CH001\n2024/05/06,12.345,6.02E+23\n-7,,0.5\n");
  const std::string workbook = "Zeit,Kanal \xC3\xA4\xE6\x97\xA5,CH001\n2024/05/06,12.345,6.02E+23\n-7,,0.5\n";
  // LibreOffice shows a two-digit exponent format with three digits (6.02E+023).
  auto twoDigitExponents = [](std::string s) {
    // In 6.02E+023 the two characters after "E+0" are digits, so the zero is erased and 6.02E+23
    // remains. E+05 has just one digit there and stays. The length test keeps s[e + 4] inside the
    // string.
    for (size_t e = s.find("E+0"); e != std::string::npos; e = s.find("E+0", e + 1))
      if (e + 5 < s.size() + 1 && std::isdigit(static_cast<unsigned char>(s[e + 3])) &&
          std::isdigit(static_cast<unsigned char>(s[e + 4])))
        s.erase(e + 2, 1);
    return s;
  };
  EXPECT_EQ(twoDigitExponents(Read(fs::path(csv) / "book97.csv")), workbook);
  // The .xlsx whole-number format shows a negative number in parentheses.
  EXPECT_EQ(twoDigitExponents(Read(fs::path(csv) / "book07.csv")),
            workbook.substr(0, workbook.find("-7")) + "(7),,0.5\n");
}

}  // namespace
}  // namespace ost
