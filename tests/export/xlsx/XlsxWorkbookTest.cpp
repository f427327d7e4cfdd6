/*
 * Checks the spreadsheet writer from both ends: the exact bytes of the parts it puts in the
 * archive, and what foreign readers make of the finished file. The helpers at the top build the
 * expected XML by hand, so a test writes a workbook through Create, the Write calls and Close,
 * unpacks the archive and compares part by part. Cells have to be written in rising order, row by
 * row and left to right, and a refused cell must leave the sheet as it was. The later tests turn
 * to the target file: replacing an old one, refusing an unusable name, and keeping the old content
 * when an operation fails half way. A fixture holds the output folder and a temporary folder,
 * which has to be empty again once a workbook is finished or has failed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "export/xlsx/SheetName.h"
#include "export/xlsx/XlsxWorkbook.h"
#include "foundation/zip/Zip.h"
#include "platform/TextCodec.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/OtherFileSystem.h"
#include "tests/support/TmpdirScope.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) { return test::ReadWholeFile(p); }

// The parts as the package format lists them, one by one.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\x0A\x0D";
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const std::string kX14ac = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac";
const std::string kPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships";

// Compared byte for byte, so the order of the entries and the LF CR at the end of the declaration
// count as much as the content. The three Override entries name the parts that Workbook(), Sheet()
// and Styles() describe.
std::string ContentTypes() {
  return kDeclaration + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" +
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>" +
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>" +
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>" +
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>" +
         "</Types>";
}

// The type is given by its last word and completed with kRel, so "styles" becomes kRel +
// "/styles". Target is relative to the folder of the part that owns the relationships:
// "xl/workbook.xml" from the package root, but "styles.xml" from inside xl.
std::string Relationship(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRel + "/" + type + "\" Target=\"" + target + "\"/>";
}

// The position of an xf inside cellXfs is the number a cell carries in its s attribute, so the
// order here decides how cells look. Position 0 is the whole-number format, 1 to 5 are the fixed
// decimals, 6 to 10 the exponent formats, 11 to 13 date with time, date and time, and 14 is text.
std::string Styles() {
  // Fourteen entries, and the literal count in the numFmts tag has to agree with them. A new
  // format needs an entry here, a new count in both tags and its id in the loop over cellXfs.
  const std::vector<std::pair<int, std::string>> formats = {
      {176, "0_);[Red](0)"}, {301, "0.0"},        {302, "0.00"},        {303, "0.000"},
      {304, "0.0000"},       {305, "0.00000"},    {306, "0.0E+00"},     {307, "0.00E+00"},
      {308, "0.000E+00"},    {309, "0.0000E+00"}, {310, "0.00000E+00"}, {311, "yyyy/mm/dd hh:mm:ss"},
      {312, "yyyy/mm/dd"},   {313, "hh:mm:ss"}};
  std::string s = kDeclaration + "<styleSheet xmlns=\"" + kMain + "\" xmlns:mc=\"" + kMc +
                  "\" mc:Ignorable=\"x14ac\" xmlns:x14ac=\"" + kX14ac + "\"><numFmts count=\"14\">";
  for (const auto& [id, code] : formats)
    s += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + code + "\"/>";
  s += "</numFmts><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Arial\"/><family val=\"2\"/>"
       "<scheme val=\"minor\"/></font></fonts><fills count=\"1\"><fill><patternFill patternType=\"none\"/>"
       "</fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
       "</borders><cellXfs count=\"15\">";
  s += "<xf numFmtId=\"176\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
  // Id 49 is the built-in text format "@", which is why it has no numFmt entry above. With the xf
  // for 176 before them, these fourteen make the 15 announced in cellXfs.
  for (int id : {301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 49})
    s += "<xf numFmtId=\"" + std::to_string(id) + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
  return s + "</cellXfs></styleSheet>";
}

// The name goes in as it stands, so the caller passes it already escaped for an XML attribute. The
// r:id "rId1" must match the worksheet entry in xl/_rels/workbook.xml.rels, or a reader would not
// find the sheet.
std::string Workbook(const std::string& escapedName) {
  return kDeclaration + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" +
         "<bookViews><workbookView/></bookViews><sheets><sheet name=\"" + escapedName +
         "\" sheetId=\"1\" r:id=\"rId1\" /></sheets></workbook>";
}

// Wraps the rows in the fixed frame of the worksheet part. The body is inserted without escaping,
// so texts in it have to be written as they appear in the XML, for example a&lt;b.
std::string Sheet(const std::string& body) {
  return kDeclaration + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\" xmlns:mc=\"" + kMc +
         "\" mc:Ignorable=\"x14ac\" xmlns:x14ac=\"" + kX14ac + "\">" +
         "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><selection activeCell=\"A1\" sqref=\"A1\"/>"
         "</sheetView></sheetViews><cols><col min=\"1\" max=\"16384\" width=\"9\" bestFit=\"1\" customWidth=\"1\"/>"
         "</cols><sheetData>" +
         body + "</sheetData></worksheet>";
}

// The lines where two outputs differ (each cut to 200 characters), or "".
std::string DifferentLines(const std::string& expected, const std::string& actual) {
  // Splits at line feeds. A line feed at the very end adds no empty line, so "a\n" and "a" both
  // give one line and count as equal here.
  auto lines = [](const std::string& s) {
    std::vector<std::string> v;
    for (size_t a = 0; a < s.size();) {
      const size_t b = std::min(s.find('\n', a), s.size());
      v.push_back(s.substr(a, b - a));
      a = b + 1;
    }
    return v;
  };
  const auto e = lines(expected), a = lines(actual);
  std::string d;
  // Runs to the longer of the two, so surplus lines on either side are reported against "(none)"
  // and not lost. After one inserted line the comparison stays shifted, and the lines that follow
  // usually show up as different too.
  for (size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    const std::string x = i < e.size() ? e[i] : "(none)", y = i < a.size() ? a[i] : "(none)";
    if (x != y) d += "expected " + x.substr(0, 200) + "\n  actual " + y.substr(0, 200) + "\n";
  }
  return d;
}

class XlsxWorkbookTest : public ::testing::Test {
 protected:
  // The workbook takes its path in UTF-16, while the tools and the file streams of the tests take
  // the narrow form from Native(). Both name the same file in out_.
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16(Native(name))); }
  std::string Native(const std::string& name) const { return (out_.path() / name).string(); }
  // Unpacks an archive (with our unpacker) and answers the folder.
  fs::path Unpacked(const std::string& name) const {
    const fs::path to = out_.path() / (name + ".parts");
    // The parts land in a folder beside the archive, so a test that counts the entries of out_
    // must not unpack first. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value; if unpacking fails, the reads that follow show the mismatch.
    EXPECT_EQ(UnzipArchive(Native(name).c_str(), to.string().c_str(), uint64_t{1} << 32), kZipOk);
    return to;
  }
  // Cuts out the rows, so a test can state its cells without the frame that Sheet() already
  // covers. If a tag is missing, the whole part is returned and the failed comparison prints what
  // was really written.
  std::string Body(const std::string& name) const {
    const std::string sheet = Read(Unpacked(name) / "xl/worksheets/sheet1.xml");
    const std::string open = "<sheetData>", close = "</sheetData>";
    const size_t a = sheet.find(open), b = sheet.rfind(close);
    return a == std::string::npos || b == std::string::npos ? sheet
                                                            : sheet.substr(a + open.size(), b - a - open.size());
  }
  // Both are made anew for each test, so counts of directory entries start from zero. Tests
  // compare tmp_.entries() with 0 to see that the workbook left no working files behind.
  test::TempDir out_;
  test::TmpdirScope tmp_;
};

TEST(XlsxColumns, LettersOfColumns) {
  // Letters count in base 26 without a zero digit, so the risky places are the ends of each width:
  // 26 is Z and 27 is AA, 702 is ZZ and 703 is AAA. The last column, 16384, is 24 * 676 + 6 * 26 +
  // 4, which reads X, F, D.
  const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {52, "AZ"},
                                               {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (const auto& [column, letters] : cases) EXPECT_EQ(ColumnLetters(column), letters) << column;
}

TEST(XlsxSheetNames, OneRuleForBothFormats) {
  // Just the last extension goes, so "run.2024" keeps its dot. Forbidden characters, control
  // characters and lone surrogates become "_", and an empty result becomes "Sheet1". The limit is
  // 31 UTF-16 units: 30 letters plus a surrogate pair make 32, so the pair is dropped whole, while
  // 29 plus the pair fit exactly. Apostrophes at the ends are replaced after the cut, since the
  // cut can bring one to the end. "&" and "<" stay, because escaping belongs to the XML writer.
  const std::pair<CString, CString> cases[] = {
      {u"/data/run.2024.xlsx", u"run.2024"},
      {u"/data/[a]:b*?c\\d.xls", u"_a__b__c_d"},
      {u"/data/'quoted'.xlsx", u"_quoted_"},
      {u"/data/a&b<c>.xlsx", u"a&b<c>"},
      {u"/data/tab\there\x01.xlsx", u"tab_here_"},
      {u"/data/.xlsx", u"Sheet1"},
      {u"/data/noext", u"noext"},
      {u"/data/" + CString(u'n', 30) + u" ends with blank.xlsx", CString(u'n', 30) + u" "},
      {u"/data/" + CString(u'n', 30) + u"\U0001F600.xlsx", CString(u'n', 30)},  // never half a pair
      {u"/data/" + CString(u'n', 29) + u"\U0001F600.xlsx", CString(u'n', 29) + u"\U0001F600"},
      {u"/data/lone\xD800.xlsx", u"lone_"},
      {u"/data/" + CString(u'x', 30) + u"'tail.xlsx", CString(u'x', 30) + u"_"},  // the cut leaves an apostrophe
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(MakeSheetName(path), name) << Utf16ToUtf8(path.view());
}

TEST_F(XlsxWorkbookTest, TheFixedPartsAreByteForByteThePackageFormat) {
  CXlsxWorkbook book;
  // A new object already reports kNothingDone, the same code that a refused cell gives later.
  EXPECT_EQ(book.GetLastError(), CXlsxWorkbook::kNothingDone);
  // The file name exercises both steps of the sheet name: the brackets become "_" by the naming
  // rule, then "&" is escaped for the attribute, which gives "A&amp;B _1_" in workbook.xml.
  ASSERT_TRUE(book.Create(Path("A&B [1].xlsx")));
  ASSERT_TRUE(book.WriteText(1, 1, u"a<b"));
  ASSERT_TRUE(book.Close());
  EXPECT_EQ(book.GetLastError(), CXlsxWorkbook::kOk);
  const fs::path parts = Unpacked("A&B [1].xlsx");
  EXPECT_EQ(Read(parts / "[Content_Types].xml"), ContentTypes());
  EXPECT_EQ(Read(parts / "_rels/.rels"), kDeclaration + "<Relationships xmlns=\"" + kPackageRel + "\">" +
                                             Relationship("rId1", "officeDocument", "xl/workbook.xml") +
                                             "</Relationships>");
  // rId3 stands before rId1 in the expected bytes. Readers go by the ids, but this comparison also
  // fixes the order.
  EXPECT_EQ(Read(parts / "xl/_rels/workbook.xml.rels"), kDeclaration + "<Relationships xmlns=\"" + kPackageRel + "\">" +
                                                            Relationship("rId3", "styles", "styles.xml") +
                                                            Relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                                            "</Relationships>");
  EXPECT_EQ(Read(parts / "xl/styles.xml"), Styles());
  EXPECT_EQ(Read(parts / "xl/workbook.xml"), Workbook("A&amp;B _1_"));
  // One text cell is enough to see the whole sheet part: its style is 14, the text format, and
  // xml:space keeps blanks at the ends of a text from being dropped.
  EXPECT_EQ(
      Read(parts / "xl/worksheets/sheet1.xml"),
      Sheet(
          "<row r=\"1\"><c r=\"A1\" s=\"14\" t=\"inlineStr\"><is><t xml:space=\"preserve\">a&lt;b</t></is></c></row>"));
  // The reads above would not notice a surplus part; the count does. The iterator also visits
  // folders, hence ten.
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(parts), {}), 10) << "six parts in four folders";
  EXPECT_EQ(tmp_.entries(), 0u);
}

// Gives the shortest digits that read back to the same double, for an expected value that has no
// short decimal form. to_chars writes no terminating zero, so the string is built from the
// returned end pointer; 32 characters hold the longest double.
std::string Shortest(double v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// Writes one sheet that mixes accepted and refused cells, then compares the complete rows. A
// refused call that still left a trace, such as an opened row or a moved position, would show in
// the body or in the result of a later call.
TEST_F(XlsxWorkbookTest, CellsValuesAndPlacement) {
  CXlsxWorkbook book;
  ASSERT_TRUE(book.Create(Path("cells.xlsx")));
  EXPECT_TRUE(book.WriteNumber(1, 1, 1.5, 1));
  EXPECT_TRUE(book.WriteNumber(3, 2, 1e-7, 3));  // skips row 2
  // Exponent format 2 gives style 5 + 2 = 7, while the plain format 3 in the cell before gives
  // style 3. The stored value is 1e-07 in both cells; the format touches the display alone.
  EXPECT_TRUE(book.WriteExpNumber(3, 3, 1e-7, 2));
  EXPECT_TRUE(book.WriteExpNumber(3, 4, 2.9, 0));  // format 0 shows it rounded; the value stays
  EXPECT_TRUE(book.WriteNumber(3, 5, -2.9e300, 0));
  // Formats run from 0 to 5, so 6 and -1 are both refused. Cell (3, 6) remains free after that,
  // which the next accepted write into the same cell proves.
  EXPECT_FALSE(book.WriteNumber(3, 6, 1, 6));
  EXPECT_EQ(book.GetLastError(), CXlsxWorkbook::kNothingDone);
  EXPECT_FALSE(book.WriteNumber(3, 6, 1, -1));
  // A number cell cannot hold infinity or NaN, so they are written as the texts "inf", "-inf" and
  // "nan" with the text style.
  EXPECT_TRUE(book.WriteNumber(3, 6, std::numeric_limits<double>::infinity(), 2));
  // Format 9 would be refused for a finite number. It is accepted here, so the non-finite case has
  // to be decided before the format is checked.
  EXPECT_TRUE(book.WriteNumber(3, 7, -std::numeric_limits<double>::infinity(), 9));
  EXPECT_TRUE(book.WriteExpNumber(3, 8, std::nan(""), 2));
  // Times come in as seconds since 1970 and are stored as days, with 1970-01-01 as day 25569. So 0
  // gives 25569, and in K3 86400 + 43200 seconds are 1.5 days and give 25570.5.
  EXPECT_TRUE(book.WriteDate(3, 9, 0));
  // The time cell keeps the day as well: 36001 / 86400 + 25569. Its style alone makes a reader
  // show just the hours, minutes and seconds.
  EXPECT_TRUE(book.WriteTime(3, 10, 36001));
  EXPECT_TRUE(book.WriteDateTime(3, 11, 86400 + 43200));
  // An empty text still produces a cell, so L3 is taken and the next free place in this row is
  // column 13.
  EXPECT_TRUE(book.WriteText(3, 12, u""));
  // The last written cell is row 3, column 12. Refused are that cell again, a column to its left,
  // two earlier rows, row and column 0, and the first row and column beyond the limits. The two
  // bad columns in row 4 must not open that row.
  for (auto [row, column] : {std::pair{3, 12}, {3, 11}, {2, 20}, {1, 1}, {0, 1}, {4, 0}, {1048577, 1}, {4, 16385}}) {
    EXPECT_FALSE(book.WriteText(row, column, u"refused")) << row << "," << column;
    EXPECT_EQ(book.GetLastError(), CXlsxWorkbook::kNothingDone);
  }
  // The largest column and, in the next call, the largest row are themselves valid. Both calls
  // succeed after eight refusals, so a refusal does not block the object.
  EXPECT_TRUE(book.WriteText(4, 16384, u"far"));
  EXPECT_TRUE(book.WriteText(1048576, 1, u"last row"));
  ASSERT_TRUE(book.Close());
  // These pieces start with the quote that closes the s attribute, so the style number is written
  // directly before them.
  const std::string v = "\"><v>", e = "</v></c>";
  const std::string t = "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">", te = "</t></is></c>";
  // Row 2 was skipped and has no element at all. Non-finite values appear as inlineStr cells with
  // style 14, among number cells of the same row.
  EXPECT_EQ(Body("cells.xlsx"), "<row r=\"1\"><c r=\"A1\" s=\"1" + v + "1.5" + e +
                                    "</row>"
                                    "<row r=\"3\"><c r=\"B3\" s=\"3" +
                                    v + "1e-07" + e + "<c r=\"C3\" s=\"7" + v + "1e-07" + e + "<c r=\"D3\" s=\"0" + v +
                                    "2.9" + e + "<c r=\"E3\" s=\"0" + v + "-2.9e+300" + e + "<c r=\"F3\" s=\"14" + t +
                                    "inf" + te + "<c r=\"G3\" s=\"14" + t + "-inf" + te + "<c r=\"H3\" s=\"14" + t +
                                    "nan" + te + "<c r=\"I3\" s=\"12" + v + "25569" + e + "<c r=\"J3\" s=\"13" + v +
                                    Shortest(36001 / 86400.0 + 25569) + e + "<c r=\"K3\" s=\"11" + v + "25570.5" + e +
                                    "<c r=\"L3\" s=\"14" + t + te +
                                    "</row>"
                                    "<row r=\"4\"><c r=\"XFD4\" s=\"14" +
                                    t + "far" + te +
                                    "</row>"
                                    "<row r=\"1048576\"><c r=\"A1048576\" s=\"14" +
                                    t + "last row" + te + "</row>");
}

// Looks at the two ends of a row's life: with no cell, no row may be opened or closed, and a first
// cell in a later row and column must open the right one.
TEST_F(XlsxWorkbookTest, AWorkbookWithoutCellsIsAnEmptySheet) {
  CXlsxWorkbook book;
  ASSERT_TRUE(book.Create(Path("none.xlsx")));
  ASSERT_TRUE(book.Close());
  EXPECT_EQ(Body("none.xlsx"), "");
  // A first cell other than A1 opens its row too.
  ASSERT_TRUE(book.Create(Path("b2.xlsx")));
  // The object was closed before and is used again, so position and content of the first workbook
  // must be gone by now.
  ASSERT_TRUE(book.WriteNumber(2, 2, 1, 0));
  ASSERT_TRUE(book.Close());
  EXPECT_EQ(Body("b2.xlsx"), "<row r=\"2\"><c r=\"B2\" s=\"0\"><v>1</v></c></row>");
}

// openpyxl (values, number formats, title), xlrd (values, sheet name), unzip -t and xmllint
// on every part judge one workbook with hostile texts and every cell format.
TEST_F(XlsxWorkbookTest, IndependentReadersAgree) {
  // Picked for what can go wrong in the XML. "&amp;" needs escaping once more, U+0001 cannot stand
  // in XML 1.0 even as a character reference, and "_x0041_" would be read as the letter A unless
  // its own underscore is escaped. A bare carriage return would reach the reader as a line feed.
  // The literal with \x1F is split so that the b is not taken as a further hex digit.
  const std::vector<CString> texts = {u"]]>",
                                      u"&amp;",
                                      u"\x01",
                                      u"a\x1F"
                                      "b",
                                      u"_x0041_",
                                      u"_X_x",
                                      u"lone \xD800 high",
                                      u"lone \xDC00 low",
                                      u"\xFFFE\xFFFF",
                                      u"tab\tlf\ncr\r",
                                      u"\U0001F600 \u65e5\u672c",
                                      CString(u'w', 4106)};
  CXlsxWorkbook book;
  ASSERT_TRUE(book.Create(Path("[judged]:x.xlsx")));
  for (size_t i = 0; i < texts.size(); ++i) ASSERT_TRUE(book.WriteText(1, static_cast<int>(i) + 1, texts[i]));
  // The factor d + 1 gives each column its own value, so swapped cells cannot pass unnoticed.
  for (int d = 0; d <= 5; ++d) ASSERT_TRUE(book.WriteNumber(2, d + 1, 1234.56789 * (d + 1), static_cast<int16_t>(d)));
  for (int d = 0; d <= 5; ++d)
    ASSERT_TRUE(book.WriteExpNumber(3, d + 1, 0.000123456 * (d + 1), static_cast<int16_t>(d)));
  // The same second goes into three cells with three styles. The readers are expected to return
  // the full date and time for all three.
  ASSERT_TRUE(book.WriteDateTime(4, 1, 1700000000));
  ASSERT_TRUE(book.WriteDate(4, 2, 1700000000));
  ASSERT_TRUE(book.WriteTime(4, 3, 1700000000));
  // With five decimals this shows as 0.00000, but the value read back must still be 1e-7.
  ASSERT_TRUE(book.WriteNumber(4, 4, 1e-7, 5));
  ASSERT_TRUE(book.WriteNumber(4, 5, 123456789.123456789, 2));
  ASSERT_TRUE(book.Close());
  const std::string path = Native("[judged]:x.xlsx");

  const test::CommandResult unzip = test::RunCommand("unzip -t " + test::ShellQuote(path) + " 2>&1");
  EXPECT_EQ(unzip.status, 0) << unzip.output;
  const fs::path parts = Unpacked("[judged]:x.xlsx");
  // Each part is parsed on its own; folders are skipped, since xmllint takes files.
  for (const auto& entry : fs::recursive_directory_iterator(parts)) {
    if (!entry.is_regular_file()) continue;
    const test::CommandResult lint =
        test::RunCommand("xmllint --noout " + test::ShellQuote(entry.path().string()) + " 2>&1");
    EXPECT_EQ(lint.status, 0) << entry.path() << lint.output;
  }

  // Both readers print what they read: texts as their UTF-16LE bytes, numbers as the double's
  // bytes, dates as the time they stand for. The format's _xHHHH_ escape is decoded where the
  // reader leaves it in the text (openpyxl does).
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import datetime, re, struct, sys, warnings
import openpyxl, xlrd
warnings.simplefilter('ignore')  # openpyxl notes that the style sheet names no cell styles
def decode(s):
    return re.sub(r'_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), s)
def show(v):
    if isinstance(v, str):
        return 't' + v.encode('utf-16-le', 'surrogatepass').hex()
    if isinstance(v, (datetime.datetime, datetime.time)):
        return 'd' + v.isoformat()
    return 'n' + struct.pack('<d', float(v)).hex()
ws = openpyxl.load_workbook(sys.argv[1]).active
print('openpyxl', show(ws.title))
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            print(c.coordinate, show(decode(c.value) if isinstance(c.value, str) else c.value), c.number_format)
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print('xlrd', show(sheet.name))
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        if sheet.cell(r, c).ctype != xlrd.XL_CELL_EMPTY:
            print(r, c, show(sheet.cell(r, c).value))
)PY",
                                                {path});
  // Without a clean run of the script the comparison at the end would only print noise, so the
  // test stops here.
  ASSERT_EQ(r.status, 0) << r.output;

  // Mirrors show() in the script: "t", then the low byte before the high byte of each unit in hex.
  // "A" gives t4100.
  auto text = [](const CString& s) {
    std::string h = "t";
    for (char16_t u : s.view())
      for (int b : {u & 0xFF, u >> 8}) h += "0123456789abcdef"[b >> 4], h += "0123456789abcdef"[b & 15];
    return h;
  };
  // Takes the bytes as they lie in memory, which equals Python's '<d' on a little-endian machine;
  // 1.0 gives n000000000000f03f. Comparing bytes catches a difference in the last bit that printed
  // digits could hide.
  auto number = [](double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    std::string h = "n";
    for (uint8_t x : b) h += "0123456789abcdef"[x >> 4], h += "0123456789abcdef"[x & 15];
    return h;
  };
  // The texts must come back unchanged except for the two lone surrogates, which are replaced by
  // U+FFFD. They are addressed by index, so inserting a text before them means adjusting 6 and 7.
  std::vector<CString> readBack = texts;
  readBack[6] = u"lone \uFFFD high";
  readBack[7] = u"lone \uFFFD low";
  // Indexed by the format number d, with the codes spelled as in Styles(). Format 0 is the same
  // whole-number format in both lists.
  const char* fixed[] = {"0_);[Red](0)", "0.0", "0.00", "0.000", "0.0000", "0.00000"};
  const char* exponent[] = {"0_);[Red](0)", "0.0E+00", "0.00E+00", "0.000E+00", "0.0000E+00", "0.00000E+00"};
  const std::string title = text(u"_judged__x");
  std::string first = "openpyxl " + title + "\n", second = "xlrd " + title + "\n";
  for (size_t i = 0; i < readBack.size(); ++i) {
    // openpyxl names cells like "A1" and adds the number format; xlrd counts rows and columns from
    // 0 and prints no format. So the first text is "A1 ... @" in one list and "0 0 ..." in the
    // other.
    first += ColumnLetters(static_cast<int>(i) + 1) + "1 " + text(readBack[i]) + " @\n";
    second += "0 " + std::to_string(i) + " " + text(readBack[i]) + "\n";
  }
  for (int row : {2, 3})
    for (int d = 0; d <= 5; ++d) {
      // The same expressions as in the writing loops above, so the doubles are bit for bit those
      // passed in.
      const double v = row == 2 ? 1234.56789 * (d + 1) : 0.000123456 * (d + 1);
      first +=
          ColumnLetters(d + 1) + std::to_string(row) + " " + number(v) + " " + (row == 2 ? fixed : exponent)[d] + "\n";
      second += std::to_string(row - 1) + " " + std::to_string(d) + " " + number(v) + "\n";
    }
  first +=
      "A4 d2023-11-14T22:13:20 yyyy/mm/dd hh:mm:ss\nB4 d2023-11-14T22:13:20 yyyy/mm/dd\n"
      "C4 d2023-11-14T22:13:20 hh:mm:ss\nD4 " +
      number(1e-7) + " 0.00000\nE4 " + number(123456789.123456789) + " 0.00\n";
  // xlrd hands out the stored day number, not a date, so the three time cells share one expected
  // value.
  const double serial = 1700000000 / 86400.0 + 25569;
  for (int c = 0; c < 3; ++c) second += "3 " + std::to_string(c) + " " + number(serial) + "\n";
  second += "3 3 " + number(1e-7) + "\n3 4 " + number(123456789.123456789) + "\n";
  // The openpyxl lines come first because the script prints them first.
  EXPECT_EQ(DifferentLines(first + second, r.output), "");
}

TEST_F(XlsxWorkbookTest, AnExistingTargetIsReplacedAlsoOnAnotherFileSystem) {
  // The second folder joins the run only if the helper found another file system; an empty answer
  // leaves the test with one. Across file systems a rename cannot move a file, which is the case
  // the second folder is for.
  std::vector<std::string> folders = {out_.path().string()};
  const std::string other = test::MakeFolderOnAnotherFileSystem(out_.path().string(), "ost-xlsx-");
  if (!other.empty()) folders.push_back(other);
  // Names up to the longest a file system takes (255 bytes): the temporary name beside the
  // target must fit too.
  const std::string names[] = {"book.xlsx", std::string(238, 'b') + ".xlsx", std::string(250, 'b') + ".xlsx"};
  for (const std::string& folder : folders) {
    // The three names are 9, 243 and 255 characters long. At 255 there is no room to append
    // anything to the target's name for a temporary one.
    for (size_t n = 0; n < std::size(names); ++n) {
      const std::string target = folder + "/" + names[n];
      std::ofstream(target, std::ios::binary) << "old";
      CXlsxWorkbook book;
      for (int round = 0; round < 2; ++round) {  // one object, one workbook after another
        ASSERT_TRUE(book.Create(CString(Utf8ToUtf16(target))));
        // The value is the round number, so the second workbook differs from the first that it
        // replaces.
        ASSERT_TRUE(book.WriteNumber(1, 1, round, 0));
        ASSERT_TRUE(book.Close()) << folder << " " << names[n].size();
        const test::CommandResult unzip = test::RunCommand("unzip -t " + test::ShellQuote(target) + " 2>&1");
        EXPECT_EQ(unzip.status, 0) << unzip.output;
      }
      // Targets of earlier names stay in the folder, so after name n there are n + 1 entries. One
      // more would be a temporary file left beside the target.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), static_cast<std::ptrdiff_t>(n + 1)) << folder;
    }
  }
  if (folders.size() > 1) fs::remove_all(folders[1]);
  EXPECT_EQ(tmp_.entries(), 0u);
}

TEST_F(XlsxWorkbookTest, ATargetWithALoneSurrogateIsRefusedAndNothingIsWritten) {
  CXlsxWorkbook book;
  // The lone surrogate is appended in UTF-16, as it has no valid UTF-8 form that Path() could
  // convert.
  const CString target(Utf8ToUtf16(out_.path().string()) + u"/book" + char16_t{0xDC00} + u".xlsx");
  // The chain ends at the first refusal, so the test leaves open which of the three calls says no.
  // What counts is that the whole does not succeed and that both folders stay empty.
  const bool written = book.Create(target) && book.WriteNumber(1, 1, 5, 0) && book.Close();
  EXPECT_FALSE(written);
  EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), {}), 0);
  EXPECT_EQ(tmp_.entries(), 0u);
}

// Every create, write, flush and rename fails in turn, on a sheet long enough to be deflated
// several times on the way: the old target stays whole, no work folder is left, the error says
// why, and the same object writes the next workbook.
TEST_F(XlsxWorkbookTest, AFailureAtEveryStepLeavesTheOldFileWhole) {
  const std::string target = Native("old.xlsx");
  std::ofstream(target, std::ios::binary) << "old";
  CXlsxWorkbook book;
  for (int err : {ENOSPC, EIO}) {
    // nth is the operation that fails. It rises until a run needs fewer operations than that and
    // succeeds, which ends the loop, so no count of steps has to be kept here.
    for (int nth = 1;; ++nth) {
      bool ok;
      {
        // The inner block ends the fault before the checks, which open and read files themselves.
        test::FileFaultAt fault(nth, err);
        ok = book.Create(CString(Utf8ToUtf16(target)));
        // Stops at the first failed write, and Close is then not called. The folder checks below
        // therefore demand that the failing call itself clears the work files.
        for (int r = 1; ok && r <= 20000; ++r)
          ok = book.WriteNumber(r, 1, r * 1.1, 2) && book.WriteText(r, 2, u"text of a row");
        ok = ok && book.Close();
      }
      EXPECT_EQ(tmp_.entries(), 0u) << nth;
      // The old target is the one permitted entry, on failure as on success.
      EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), {}), 1) << nth;
      // A run without a fault has replaced the target. The size shows that it is the real
      // workbook, and "old" is put back for the next error code.
      if (ok) {
        EXPECT_GT(Read(target).size(), 10000u);
        std::ofstream(target, std::ios::binary) << "old";
        break;
      }
      EXPECT_EQ(Read(target), "old") << nth;
      // A full disk has its own code whatever the step. For an I/O error the code depends on
      // whether opening or a later step failed, so two are accepted.
      if (err == ENOSPC) {
        EXPECT_EQ(book.GetLastError(), CXlsxWorkbook::kDiskFull) << nth;
      } else {
        EXPECT_TRUE(book.GetLastError() == CXlsxWorkbook::kWriteFailed ||
                    book.GetLastError() == CXlsxWorkbook::kCannotOpen)
            << nth;
      }
      // Ends the test if no run ever succeeds; otherwise the loop would have no end.
      ASSERT_LT(nth, 200);
    }
  }
}

}  // namespace
}  // namespace ost
