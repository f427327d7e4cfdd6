/*
 * Converts scripted documents, and fakes of the summation and statistics ports, into .xls, .xlsx
 * and text files and checks selected cells, file names and status codes. Workbooks are read back
 * with Python's xlrd or openpyxl, text files with ReadCells or Python's csv module; openpyxl
 * counts rows and columns from 1, the others from 0. The decimal point type, the command host and
 * the statistics panel port are process-wide and must be set before a conversion that uses them.
 * The tests that install a host or panel remove it again, and the fixture resets the decimal point
 * type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "export/convert/ConvertPorts.h"
#include "export/convert/Convertors.h"
#include "export/convert/FileConvertProxy.h"
#include "model/document/DocumentCommands.h"
#include "model/params/AppSettings.h"
#include "tests/export/convert/ConvertFixtures.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/TmpdirScope.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::Cell;

class ConvertorsTest : public ::testing::Test {
 protected:
  // The decimal point type outlives a test, so it is reset here, where a failed ASSERT cannot skip
  // it.
  ~ConvertorsTest() override { SetDecimalPointType(0); }
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16((out_.path() / name).string())); }
  fs::path Native(const std::string& name) const { return out_.path() / name; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_.path())) {
      // Python scripts are not counted, since RunPython is given this same folder. The names are
      // sorted below because a directory iterator has no fixed order.
      if (e.path().extension() != ".py") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir out_;
  test::TmpdirScope tmp_;
};

TEST(MakePartPath, NumbersBeforeTheExtensionAndRefusesLongPaths) {
  // The counter is passed by reference. A path for a single part leaves it alone; with several
  // parts each call uses the current number and adds one.
  int number = 0;
  EXPECT_EQ(CExcelConvertor::MakePartPath(u"/d/out.xls", number, 1), CString(u"/d/out.xls"));
  EXPECT_EQ(number, 0);
  EXPECT_EQ(CExcelConvertor::MakePartPath(u"/d/out.xls", number, 2), CString(u"/d/out.0000.xls"));
  EXPECT_EQ(CExcelConvertor::MakePartPath(u"/d/out.xls", number, 2), CString(u"/d/out.0001.xls"));
  number = 0;
  // The dot in the folder name is not an extension, so the number goes at the end of the path.
  EXPECT_EQ(CExcelConvertor::MakePartPath(u"/d.x/out", number, 3), CString(u"/d.x/out.0000"));
  const CString fits = CString(u"/") + CString(u'a', 249) + u".xls";  // 254 units
  const CString over = fits + u"x";                                     // 255 units
  number = 0;
  EXPECT_EQ(CExcelConvertor::MakePartPath(fits, number, 1), fits);
  // A path of 255 units gives an empty result, for one part as for several; 254 is the longest
  // accepted.
  EXPECT_TRUE(CExcelConvertor::MakePartPath(over, number, 1).IsEmpty());
  EXPECT_TRUE(CExcelConvertor::MakePartPath(over, number, 2).IsEmpty());
}

TEST(ExcelConvertor, RowLimitsOfTheFormats) {
  CGDataDoc doc;
  CExcelConvertor xls(&doc, 0);
  CExcelConvertor xlsx(&doc, 1);
  // File type 0 is .xls and 1 is .xlsx. Any other number, such as 5, has no format and therefore a
  // row limit of 0.
  CExcelConvertor none(&doc, 5);
  EXPECT_EQ(xls.GetRowLimit(), 65536);
  EXPECT_EQ(xls.GetColumnLimit(), 256);
  EXPECT_EQ(xlsx.GetRowLimit(), 1048576);
  EXPECT_EQ(xlsx.GetColumnLimit(), 16384);
  EXPECT_EQ(none.GetRowLimit(), 0);
  // The requested maximum can lower a format's limit but not raise it: 100000 leaves .xls at
  // 65536, while 10000 takes effect for .xlsx.
  xls.SetMaxRows(100000, 0, 1048576);
  xlsx.SetMaxRows(10000, 0, 1048576);
  EXPECT_EQ(xls.GetRowLimit(), 65536);
  EXPECT_EQ(xlsx.GetRowLimit(), 10000);
  EXPECT_EQ(none.GetErrorCode(), -1);
}

TEST_F(ConvertorsTest, ColumnPartsOfXlsByGroupsAndByChannels) {
  // Display data with alarms and messages: 4 fixed columns and 3 a channel, so 84 channels a
  // file of 256 columns.
  test::ScriptedDoc d(200, 50, true);
  CExcelConvertor excel(&d.doc, 0);
  // Stays empty for the conversion by groups, which takes its channels from groups 1 to 200; the
  // conversion by channels below fills it.
  std::vector<const CGChannel*> channels;
  ASSERT_TRUE(excel.ConvertData(Path("g.xls"), kConvertByGroup, kConvertModeAlarmMessage, 0, 0, 1, 10000, channels, 1,
                                200));
  EXPECT_EQ(excel.GetErrorCode(), kWriterOk);
  auto files = Files();
  // A group needs 4 + 50 * 3 = 154 columns. Two would need 304, more than the 256 of a sheet, and
  // a group is not split between files.
  ASSERT_EQ(files.size(), 200u) << "one group a file";
  EXPECT_EQ(files.front(), "g.0000.xls");
  EXPECT_EQ(files.back(), "g.0199.xls");

  // The first set is removed so that the next listing shows the second conversion alone.
  for (const auto& name : files) fs::remove(Native(name));
  channels.clear();
  for (int i = 0; i < 120; ++i) channels.push_back(d.channels[static_cast<size_t>(i)].get());
  // By channel the files are filled up: 84 of the 120 channels go into the first and 36 into the
  // second, which has 4 + 36 * 3 = 112 columns.
  ASSERT_TRUE(excel.ConvertData(Path("c.xls"), kConvertByChannel, kConvertModeAlarmMessage, 0, 0, 1, 120, channels, 1,
                                1));
  files = Files();
  ASSERT_EQ(files, (std::vector<std::string>{"c.0000.xls", "c.0001.xls"}));
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, xlrd
def fmt(book, s, r, c):
    return book.format_map[book.xf_list[s.cell_xf_index(r, c)].format_key].format_str
for path in sys.argv[1:]:
    book = xlrd.open_workbook(path, formatting_info=True)
    s = book.sheet_by_index(0)
    print(book.datemode, s.cell_value(5, 2), s.cell_value(9, 2), s.cell_value(13, 4), s.ncols,
          fmt(book, s, 13, 2), fmt(book, s, 13, 4), s.cell_value(13, 6))
)PY",
                                                  {Native("c.0000.xls").string(), Native("c.0001.xls").string()});
  // Row 5 the channel count of the file, the headings at row 9; channel 1's minimum at row 13.
  EXPECT_EQ(r.output, "1 84.0 Ch. -1.0 256 0.000 0.00 0000\n1 36.0 Ch. -1.0 112 0.000 0.00 0000\n");
}

TEST_F(ConvertorsTest, RowPartsKeepTheSheetRowsHeaderAndHeadingsIncluded) {
  test::ScriptedDoc d(1, 1, false);
  const int h = d.doc.GetHeaderItemRowCount();  // 9
  CExcelConvertor excel(&d.doc, 1);
  // Room for the header rows, 3 heading rows and 100 data rows. Data numbers 0 to 100 are 101
  // rows, so one is left over for a second file.
  excel.SetMaxRows(h + 3 + 100, 0, 1048576);
  std::vector<const CGChannel*> channels;
  ASSERT_TRUE(excel.ConvertData(Path("r.xlsx"), kConvertByGroup, 0, 0, 100, 1, 1, channels, 1, 1));
  ASSERT_EQ(Files(), (std::vector<std::string>{"r.0000.xlsx", "r.0001.xlsx"}));
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, warnings, openpyxl
warnings.simplefilter("ignore")
for path in sys.argv[1:]:
    s = openpyxl.load_workbook(path).active
    print(s.max_row, s.cell(5, 3).value, s.cell(10, 3).value, s.cell(12, 1).value, s.cell(13, 4).value,
          s.cell(s.max_row, 4).value)
)PY",
                                                  {Native("r.0000.xlsx").string(), Native("r.0001.xlsx").string()});
  // Both files repeat the header and the headings, and row 5 gives the data count of that file
  // alone. The second has 9 + 3 + 1 = 13 rows and goes on with data number 100.
  EXPECT_EQ(r.output, "112 100 Ch. Days 0 99\n13 1 Ch. Days 100 100\n");
}

TEST_F(ConvertorsTest, TheTextConvertorWritesOneFileWithTheChosenSeparator) {
  test::ScriptedDoc d(1, 2, false);
  // Type 1 writes decimal commas, and the separator becomes a semicolon so that the two cannot be
  // confused.
  SetDecimalPointType(1);
  CTextConvertor text(&d.doc);
  std::vector<const CGChannel*> channels = {d.channels[0].get(), d.channels[1].get()};
  ASSERT_TRUE(text.ConvertData(Path("semi.txt"), kConvertByGroup, 0, 0, 200000, 100000, 2, channels, 1, 1));
  ASSERT_EQ(Files(), (std::vector<std::string>{"semi.txt"}));
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";", escapechar="\\"))
print(len(rows), [c.strip() for c in rows[-1]])
)PY",
                                                  {Native("semi.txt").string()});
  // 200000 seconds are 2 days (172800) and 27200 seconds, which is 07:33:20. The 12 lines are nine
  // above the data and three data rows.
  EXPECT_EQ(r.output, "12 ['002', '07:33:20', '0,000', '200000,00', '200000,00']\n")
      << "data numbers 0, 100000, 200000: the last at relative day 2";
}

TEST_F(ConvertorsTest, AnEmptyAlarmListGivesNoSheetButAHeadingOnlyText) {
  test::ScriptedDoc d(1, 1, false);
  CExcelConvertor excel(&d.doc, 0);
  // A workbook with no alarms is not made at all: the result is 0, the code stays -1 and the
  // folder stays empty. The text convertor below succeeds and writes its heading line.
  EXPECT_EQ(excel.ConvertAlarmList(Path("a.xls")), 0);
  EXPECT_EQ(excel.GetErrorCode(), -1);
  EXPECT_TRUE(Files().empty());
  CTextConvertor text(&d.doc);
  EXPECT_EQ(text.ConvertAlarmList(Path("a.csv")), 1);
  const auto rows = test::ReadCells(Native("a.csv"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Status", "Ch.", "Tag Comment", "Level", "Type", "No.", "Days", "Time",
                                               "sec"}));
}

TEST_F(ConvertorsTest, TheDocumentsConvertorTakesIndexesAndTheStep) {
  test::ScriptedDoc d(2, 2, false);
  // The factory returns a plain pointer that the caller owns. Type 2 is text, and a type it does
  // not know gives null.
  std::unique_ptr<IDocConvertor> convertor(CreateDocConvertor(d.doc, 2));
  ASSERT_TRUE(convertor);
  EXPECT_EQ(CreateDocConvertor(d.doc, 3), nullptr);
  // The channels are given as indexes from 0 into the document's list, so 1 and 3 are CH2 and CH4.
  // The step of 2 from 0 to 4 gives data numbers 0, 2 and 4.
  ASSERT_EQ(convertor->ConvertData(Path("by.csv"), 1, 0, 0, 4, 2, {1, 3}, 1, 1), 1);
  const auto rows = test::ReadCells(Native("by.csv"));
  EXPECT_EQ(Cell(rows, 4, 0), "Converted Group");
  EXPECT_EQ(Cell(rows, 4, 2), "<none>") << "no group numbers in the channel format";
  EXPECT_EQ(Cell(rows, 5, 2), "Channel");
  EXPECT_EQ(Cell(rows, 6, 3), "CH2");
  EXPECT_EQ(Cell(rows, 6, 4), "CH4");
  ASSERT_EQ(rows.size(), 12u) << "data numbers 0, 2 and 4";
  EXPECT_EQ(Cell(rows, 11, 3), "4.00");
  EXPECT_EQ(convertor->GetErrorCode(), kWriterOk);
}

// The host's convertor factory, as the application installs it.
class ConvertingHost : public IDataDocCommandHost {
 public:
  IDocConvertor* CreateConvertor(CGDataDoc& doc, int fileType) override { return CreateDocConvertor(doc, fileType); }
};

TEST_F(ConvertorsTest, TheDocumentsConvertCommandRunsThroughTheConvertors) {
  test::ScriptedDoc d(2, 2, false);
  ConvertingHost host;
  // The host is a local object behind a process-wide pointer, which is therefore cleared further
  // down, before the host goes out of scope.
  SetDataDocCommandHost(&host);
  SConvertRequest request;
  request.fileType = 1;
  request.partition = 1048576;
  request.settingB = 1048576;
  request.end = 9;
  // This is the step between data numbers: 0 to 9 by 3 gives 0, 3, 6 and 9.
  request.passedValue = 3;
  request.firstGroup = 2;
  request.lastGroup = 1;  // put in order
  request.outputPath = Path("cmd.xlsx");
  EXPECT_EQ(d.doc.RunConvert(0, request), 0);
  // Uses the same output path as the run before. The workbook made there must survive, as its
  // cells are read at the end of the test.
  EXPECT_EQ(d.doc.RunConvert(1, request), -1) << "an empty alarm list: no file, no status";
  // A full disk and a failing one: their codes, and no file left.
  request.fileType = 2;
  request.outputPath = Path("full.csv");
  for (const auto& [err, code] : {std::pair{ENOSPC, kWriterDiskFull}, std::pair{EIO, kWriterWriteFailed}}) {
    {
      test::FileFaultAt fault(2, err);
      // ConvertToFile answers 1 for either error; the distinction by cause is checked on
      // RunConvert below.
      EXPECT_EQ(d.doc.ConvertToFile(0, request), 1);
      EXPECT_FALSE(fs::exists(Native("full.csv")));
    }
    {
      // An old output stays as it was.
      std::ofstream(Native("full.csv"), std::ios::binary) << "old";
      // The fault starts after the old file is written, so it hits the conversion and not the
      // preparation.
      test::FileFaultAt fault(2, err);
      EXPECT_EQ(d.doc.ConvertToFile(0, request), 1);
      EXPECT_EQ(test::ReadWholeFile(Native("full.csv")), "old");
      EXPECT_EQ(Files(), (std::vector<std::string>{"cmd.xlsx", "full.csv"}));
      // Removed so that the RunConvert step starts without an output file and can show that a
      // failed run leaves none.
      fs::remove(Native("full.csv"));
    }
    test::FileFaultAt fault(2, err);
    const int result = d.doc.RunConvert(0, request);
    EXPECT_NE(result, 0);
    // ENOSPC must come back as the disk-full code, while EIO may come back as any other nonzero
    // value.
    EXPECT_EQ(result == kWriterDiskFull, code == kWriterDiskFull) << "only a full disk answers 5";
    EXPECT_FALSE(fs::exists(Native("full.csv"))) << "the proxy removes what it made";
  }
  SetDataDocCommandHost(nullptr);
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, warnings, openpyxl
warnings.simplefilter("ignore")
s = openpyxl.load_workbook(sys.argv[1]).active
print(s.cell(5, 3).value, s.cell(6, 3).value, s.cell(7, 3).value, s.cell(7, 5).value,
      [s.cell(r, 4).value for r in range(13, s.max_row + 1)])
)PY",
                                                  {Native("cmd.xlsx").string()});
  // Row 5 counts the data rows and row 6 the channels, two groups of two. Row 7 holds the group
  // range, put in order from the request's 2 and 1.
  EXPECT_EQ(r.output, "4 4 1 2 [0, 3, 6, 9]\n") << "data numbers 0-9 by 3, groups 1-2";
}

TEST_F(ConvertorsTest, ALongPathFailsTheSheetsWithCannotCreate) {
  test::ScriptedDoc d(1, 1, false);
  // A folder of a long name, so that paths of 254 and 255 units have short file names.
  const std::string folder = std::string(200, 'f');
  fs::create_directory(Native(folder));
  // Length of everything before the file name, both slashes included. Subtracting it and the
  // extension gives the number of letters that brings the full path to exactly 254 or 255 units.
  // The subtraction is unsigned, so the test's own folder path has to be short: at most 46
  // characters leave a letter for the .xlsx name.
  const size_t used = out_.path().string().size() + 1 + folder.size() + 1;
  const std::string fits = folder + "/" + std::string(254 - used - 5, 'n') + ".xlsx";
  const std::string over = folder + "/" + std::string(255 - used - 4, 'n') + ".xls";
  ASSERT_EQ(Path(fits).GetLength(), 254);
  ASSERT_EQ(Path(over).GetLength(), 255);
  CExcelConvertor excel(&d.doc, 0);
  std::vector<const CGChannel*> channels;
  EXPECT_EQ(excel.ConvertData(Path(over), kConvertByGroup, 0, 0, 3, 1, 1, channels, 1, 1), 0);
  // The refused path is reported as a file that cannot be created, and nothing is left in the
  // folder.
  EXPECT_EQ(excel.GetErrorCode(), kWriterCannotCreate);
  EXPECT_TRUE(fs::is_empty(Native(folder)));
  // 254 units are named as given (the .xls workbook itself takes destinations of at most 218).
  CExcelConvertor xlsx(&d.doc, 1);
  EXPECT_EQ(xlsx.ConvertData(Path(fits), kConvertByGroup, 0, 0, 3, 1, 1, channels, 1, 1), 1);
  EXPECT_TRUE(fs::exists(Native(fits)));
}

TEST_F(ConvertorsTest, MarkListRows) {
  test::ScriptedDoc d(1, 1, false);
  SMarkRecord a{};
  a.messageNumber = 5;
  a.secondaryNumber = 2;
  a.dataNumber = 3;
  // A group of -1 stands for a mark on all groups and is written as "All Group"; other groups
  // count from 0.
  a.group = -1;
  SetMarkText(a.text, u"A");
  SMarkRecord b{};
  b.dataNumber = 1;
  b.group = 0;
  b.origin = 1;
  SetMarkText(b.text, u"B");
  // Added with the later data number first. The list is written the other way round, with data
  // number 1 in the first row and 3 in the second.
  d.doc.GetEditMarkManager().AddMark(a, 0);
  d.doc.GetEditMarkManager().AddMark(b, 0);
  CTextConvertor text(&d.doc);
  ASSERT_EQ(text.ConvertMarkList(Path("m.csv")), 1);
  const auto rows = test::ReadCells(Native("m.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Cell(rows, 0, 4), "Creation Time Days");
  EXPECT_EQ(Cell(rows, 1, 0), "1");
  EXPECT_EQ(Cell(rows, 1, 7), "1");
  EXPECT_EQ(Cell(rows, 1, 9), "0");
  EXPECT_EQ(Cell(rows, 1, 10), "B");
  EXPECT_EQ(Cell(rows, 2, 0), "3");
  EXPECT_EQ(Cell(rows, 2, 3), "0.000");
  EXPECT_EQ(Cell(rows, 2, 7), "");
  EXPECT_EQ(Cell(rows, 2, 8), "All Group");
  // The secondary number comes before the message number, 2 and 5; mark b has zero for both and
  // shows a plain 0.
  EXPECT_EQ(Cell(rows, 2, 9), "2-5");
}

// ---- Integration and statistics through fakes of their documents

class FakeSummation : public CGSummationDocPort {
 public:
  // Tests change these two counts to shape the report; -1 channels means that the current group
  // does not exist.
  int channels = 1;
  int periods = 1;
  CString GetModelText() const override { return u"M100"; }
  CString GetSerialText() const override { return u"S-1"; }
  int GetReportType() const override { return 0; }
  void GetRangeTexts(CString& a, CString& b, CString& c, CString& e) const override {
    a = u"2024/01/01";
    b = u"00:00:00";
    c = u"2024/01/02";
    e = u"00:00:00";
  }
  int GetCurrentGroup() const override { return 0; }
  int GetGroupNumber(int) const override { return 0; }
  CString GetGroupName(int) const override { return u"Boilers"; }
  int GetGroupChannelCount(int) const override { return channels; }
  CString GetChannelLabel(int, int i, int kind) const override {
    CString t;
    // The text carries the label kind and the channel index, so L0-0 in a cell proves that both
    // were passed correctly.
    t.Format(u"L%d-%d", kind, i);
    return t;
  }
  CString GetUnitText(int) const override { return u"kWh"; }
  int GetPeriodCount(int) const override { return periods; }
  bool GetPeriodRow(int, int p, int n, CString& date, CString& time, double* values) const override {
    date = u"2024/01/01";
    time.Format(u"%02d:00", p);
    for (int i = 0; i < n; ++i) values[i] = 1.5 + p;
    // Even periods have data and odd ones do not. The values are filled in either way, so the dash
    // expected for period 1 must come from the return value and not from the numbers.
    return p % 2 == 0;
  }
};

TEST_F(ConvertorsTest, IntegrationDataPeriodsAndGroups) {
  FakeSummation s;
  s.periods = 2;
  SetDecimalPointType(1);
  CTextConvertor text(&s);
  ASSERT_EQ(text.ConvertIntegrationData(Path("i.txt")), 1);
  // With decimal point type 1 the text file is separated by semicolons, so ReadCells has to be
  // told.
  auto rows = test::ReadCells(Native("i.txt"), ';');
  // Rows 2, 3 and 9 are empty, so the text lines run 0-1, 4-8, 10-16 ...
  EXPECT_EQ(Cell(rows, 4, 2), "Daily");
  EXPECT_EQ(Cell(rows, 7, 2), "1");
  EXPECT_EQ(Cell(rows, 9, 0), "Ch./Tag Index");
  EXPECT_EQ(Cell(rows, 9, 3), "L0-0");
  EXPECT_EQ(Cell(rows, 12, 0), "Date");
  EXPECT_EQ(Cell(rows, 12, 3), "kWh");
  EXPECT_EQ(Cell(rows, 13, 3), "1,50");
  EXPECT_EQ(Cell(rows, 14, 3), "-") << "a period without data";
  ASSERT_EQ(rows.size(), 15u);

  s.channels = -1;  // the current group is past the end: no channel columns
  CExcelConvertor excel(&s, 1);
  ASSERT_EQ(excel.ConvertIntegrationData(Path("none.xlsx")), 1);
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, warnings, openpyxl
warnings.simplefilter("ignore")
s = openpyxl.load_workbook(sys.argv[1]).active
print(s.max_column, s.cell(17, 1).value, s.cell(17, 2).value)
)PY",
                                                  {Native("none.xlsx").string()});
  // Cell row 17 counted from 1 is the first period row. Date and time are still written when there
  // are no channel columns.
  EXPECT_EQ(r.output, "4 2024/01/01 00:00\n") << "column D holds only the stop time";
}

class StatisticsHost : public IDataDocCommandHost {
 public:
  bool IsStatisticsAvailable() const override { return true; }
};

class FakePanel : public IStatisticsPanelPort {
 public:
  // One text for each way a cell can be read: a long fraction, an exponent, a decimal comma, a
  // decimal point, whole numbers, and texts that are no number. Rows need six entries to match the
  // headings, as GetCellText does not check its indexes.
  std::vector<std::vector<CString>> cells = {
      {u"CH1", u"12.3456789", u"1.5E+03", u"+OVER", u"", u"12"},
      {u"CH2", u"2,50", u"3.14", u"-", u"7", u"12"},
  };
  int group = -1;
  int hidden = 0;
  CString GetCaption() const override { return u"Statistics (Group1)"; }
  CString GetConditionText() const override { return u"All data"; }
  // Fills at most maximum entries of the caller's array and returns how many were filled.
  int GetHeadings(CString* h, int maximum) const override {
    const char16_t* names[] = {u"Ch.", u"MAX", u"MIN", u"AVE", u"P-P", u"RMS"};
    for (int i = 0; i < 6 && i < maximum; ++i) h[i] = names[i];
    return std::min(6, maximum);
  }
  int GetRowCount() const override { return static_cast<int>(cells.size()); }
  CString GetCellText(int r, int c) const override { return cells[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
  void SetDocument(CGDataDoc&) override { ++group; }
  void Hide() override { ++hidden; }
  void SetStatisticsFlag() override {}
};

TEST_F(ConvertorsTest, StatisticsCellsBecomeNumbersAndOtherTextsStayText) {
  test::ScriptedDoc d(2, 1, false);
  FakePanel panel;
  CExcelConvertor excel(&d.doc, 1);
  // Run before the host and the panel are installed, so there is nothing to convert and no file
  // may appear.
  EXPECT_EQ(excel.ConvertActiveStatistics(Path("none.xlsx")), 0) << "no statistics result";
  EXPECT_TRUE(Files().empty());
  StatisticsHost host;
  SetDataDocCommandHost(&host);
  SetStatisticsPanelPort(&panel);
  SetDecimalPointType(1);
  // Groups 2 to 2 give the title with the group range, and the panel must be hidden once
  // afterwards. ConvertActiveStatistics takes the panel's own caption instead.
  EXPECT_EQ(excel.ConvertStatistics(Path("s.xlsx"), 2, 2), 1);
  EXPECT_EQ(panel.hidden, 1);
  CTextConvertor text(&d.doc);
  EXPECT_EQ(text.ConvertActiveStatistics(Path("s.txt")), 1);
  // Both pointers lead to local objects, so they are cleared as soon as the conversions are done.
  SetStatisticsPanelPort(nullptr);
  SetDataDocCommandHost(nullptr);

  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, warnings, openpyxl
warnings.simplefilter("ignore")
s = openpyxl.load_workbook(sys.argv[1]).active
print(s.cell(1, 1).value)
for row in (4, 5):
    print([(s.cell(row, c).value, s.cell(row, c).number_format) for c in range(1, 7)])
)PY",
                                                  {Native("s.xlsx").string()});
  // A number keeps the decimals of its text, up to five: 12.3456789 gets 0.00000, while 2,50 and
  // 3.14 get 0.00. An exponent text gets four decimals, and a whole number the format with red
  // parentheses. Texts that are no number, the empty one included, stay text with format @.
  EXPECT_EQ(r.output,
            "Statistics[Group2 - Group2]\n"
            "[('CH1', '@'), (12.3456789, '0.00000'), (1500, '0.0000E+00'), ('+OVER', '@'), ('', '@'), "
            "(12, '0_);[Red](0)')]\n"
            "[('CH2', '@'), (2.5, '0.00'), (3.14, '0.00'), ('-', '@'), (7, '0_);[Red](0)'), (12, '0_);[Red](0)')]\n");
  const auto rows = test::ReadCells(Native("s.txt"), ';');
  EXPECT_EQ(Cell(rows, 0, 0), "Statistics (Group1)");
  // The text file rounds to the same decimals, so 12.3456789 becomes 12,34568 with the chosen
  // comma. Row 3 here is sheet row 4 above.
  EXPECT_EQ(Cell(rows, 3, 1), "12,34568");
  EXPECT_EQ(Cell(rows, 3, 2), "1,5000E+03");
  EXPECT_EQ(Cell(rows, 3, 3), "+OVER");
  EXPECT_EQ(Cell(rows, 4, 1), "2,50");
}

}  // namespace
}  // namespace ost
