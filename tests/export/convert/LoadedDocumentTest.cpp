// Header blocks and lists of documents loaded from scripted data files.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/convert/Convertors.h"
#include "export/convert/FileConvertProxy.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DocumentPorts.h"
#include "model/lists/DocumentLists.h"
#include "model/opelog/LogManager.h"
#include "model/params/AppSettings.h"
#include "tests/export/convert/ConvertFixtures.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/support/TmpdirScope.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::Cell;

// The lists run under a root master with its object stock, as in the application.
class RootMasterEnvironment : public ::testing::Environment {
 public:
  // The managers are created before the list port is set, so the lists find their root master in
  // place when a document first calls them.
  void SetUp() override {
    master_ = new CGRootMaster(nullptr, 0);
    master_->CreateManagers();
    SetDataDocLists(&GetDocumentLists());
  }
  // The port is cleared before the master is deleted, so that no document can reach the lists
  // after their master has gone.
  void TearDown() override {
    SetDataDocLists(nullptr);
    delete master_;
  }

 private:
  CGRootMaster* master_ = nullptr;
};

// The constant exists for the call that initialises it, which runs before main and so before the
// tests start. GoogleTest takes ownership of the environment and deletes it, so nothing here may
// do so.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RootMasterEnvironment);

class LoadedDocumentTest : public ::testing::Test {
 protected:
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16((out_.path() / name).string())); }
  fs::path Native(const std::string& name) const { return out_.path() / name; }
  // Python scripts are left out because the same folder is handed to RunPython. The names are
  // sorted since directory iteration has no fixed order, and the tests compare the whole list.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_.path())) {
      if (e.path().extension() != ".py") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The array starts at zero, so a call switches off the items it doesn't name. Each item is used
  // as an index and must be below kConvertHeaderItemCount.
  static void Select(CGDataDoc& doc, std::initializer_list<int> items) {
    uint8_t flags[kConvertHeaderItemCount] = {};
    for (int k : items) flags[k] = 1;
    doc.SetHeaderItems(flags);
  }
  test::TempDir out_;
  test::TmpdirScope tmp_;
};

TEST_F(LoadedDocumentTest, HeaderItemsSignaturesBatchCommentsAndCalibratedChannels) {
  test::DocWithChannels d(3);
  CScriptedFileAccess& file = d.file();
  _SFASignatureInfo none{};
  // The signature has no names and the result -1; its rows are expected to read "None", "None" and
  // "Not signed".
  none.result = -1;
  file.signatures.Set({none});
  file.batch.present = 1;
  SetWideField(file.batch.batchName, u"B-7");
  file.batchResult = kFaOk;
  _SFABatchComment set{};
  set.time = {1700000000, 0, 1000};
  SetWideField(set.title, u"T");
  SetWideField(set.comment, u"first");
  // An empty comment between two filled ones: it must still take its row, with blank cells, so
  // that the third keeps the number 3.
  _SFABatchComment unset{};
  _SFABatchComment third = set;
  SetWideField(third.comment, u"third");
  file.batchComments.Set({set, unset, third});
  ASSERT_TRUE(d.Load());
  CGDataDoc& doc = d.doc;
  doc.GetDisplayParams().GetTimeAxisParam().SetTimeDisplayMode(0x1000);
  // Item 12 (control channels) has counts -1 here: no row, but a reserved one.
  Select(doc, {8, 12, 25, 27, 28, 29, 54, 57, 23});
  const int headerRows = doc.GetHeaderItemRowCount();
  // The sum is 24, which puts the channel headings on row 25 of the sheet.
  EXPECT_EQ(headerRows, 9 + 3 + 5 + 5 + 2);
  // The middle channel gets 0 and counts as not calibrated, so the calibration row names CH001 and
  // CH003 but skips CH002.
  for (int i = 0; i < 3; ++i) doc.GetSourceChannelSetting(i)->SetCalibrationValue(i == 1 ? 0 : 1);

  CExcelConvertor excel(&doc, 1);
  // The list stays empty, yet the sheet is expected to count three channels and head CH001 to
  // CH003: this conversion by group doesn't need it filled.
  std::vector<const CGChannel*> channels;
  ASSERT_TRUE(excel.ConvertData(Path("h.xlsx"), kConvertByGroup, 0, 0, 0, 1, 3, channels, 1, 1));
  // The script prints rows 5 to 25, which is 21 lines: the 24 header rows without the first four,
  // and then the channel headings. Trailing empty cells are dropped, so a blank row prints as an
  // empty list.
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, warnings, openpyxl
warnings.simplefilter("ignore")
s = openpyxl.load_workbook(sys.argv[1]).active
for row in s.iter_rows(min_row=5, max_row=int(sys.argv[2]) + 1, max_col=7):
    cells = [c.value for c in row]
    while cells and cells[-1] is None:
        cells.pop()
    print(cells)
)PY",
                                                  {Native("h.xlsx").string(), std::to_string(headerRows)});
  EXPECT_EQ(r.output,
            "['Meas Ch.', None, 3]\n"
            "[]\n"
            "['Batch No.', None, 'B-7']\n"
            "['Batch Comment1', None, '2023/11/14 22:13:20.000', None, 'first', None, 'T']\n"
            "['Batch Comment2', None, '', None, '', None, '']\n"
            "['Batch Comment3', None, '2023/11/14 22:13:20.000', None, 'third', None, 'T']\n"
            "[]\n"
            "['Signature1', None, 'None']\n"
            "[None, None, 'None']\n"
            "[None, None, 'Not signed']\n"
            "['Signature1 Comment', None, 'None']\n"
            "[]\n"
            "['Calibration Corrected Ch.', None, 'CH001', 'CH003']\n"
            "[]\n"
            "['Num. Of Converted Data', None, 1]\n"
            "['Num. Of Converted Ch.', None, 3]\n"
            "['Converted Group', None, 1, '-', 1]\n"
            "['Converted Format', None, 'Group']\n"
            "[]\n"
            "[]\n"
            "[None, None, 'Ch.', 'CH001', 'CH002', 'CH003']\n")
      << "the reserved row of item 12 stays blank above the headings";
}

TEST_F(LoadedDocumentTest, CalibratedChannelNamesStopAtTheLastXlsColumn) {
  // An .xls sheet has 256 columns and the names start in the third, so 254 of the 300 fit. CH254
  // lands at column index 255, and the other 46 are dropped without an error code.
  test::DocWithChannels d(300);
  ASSERT_TRUE(d.Load());
  CGDataDoc& doc = d.doc;
  Select(doc, {23});
  for (int i = 0; i < 300; ++i) doc.GetSourceChannelSetting(i)->SetCalibrationValue(1);
  CExcelConvertor excel(&doc, 0);
  std::vector<const CGChannel*> channels;
  ASSERT_TRUE(excel.ConvertData(Path("cal.xls"), kConvertByChannel, 0, 0, 0, 1, 0, channels, 1, 1));
  EXPECT_EQ(excel.GetErrorCode(), kWriterOk);
  // The container is opened with olefile first, set to raise on incorrect structures, so that a
  // malformed file fails here even if xlrd would read it.
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, xlrd, olefile
print(olefile.isOleFile(sys.argv[1]))
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
print(ole.exists("Workbook"))
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(s.ncols, s.cell_value(4, 0), s.cell_value(4, 2), s.cell_value(4, 255))
)PY",
                                                  {Native("cal.xls").string()});
  EXPECT_EQ(r.output, "True\nTrue\n256 Calibration Corrected Ch. CH001 CH254\n");
}

// Alarms one second apart from data number 0 on.
void AddAlarms(CScriptedFileAccess& file, int count) {
  std::vector<_SFAAlarmInfo> alarms;
  alarms.reserve(static_cast<size_t>(count));
  // The last argument is the number that the list shows under "No.", so the first alarm reads 1
  // and the last reads the count.
  for (int i = 0; i < count; ++i) alarms.push_back(test::Alarm(0, 1, 1, 1, 1700000000 + i, 0, i % 1000, kPositionFromRecord, i + 1));
  file.alarms.Set(std::move(alarms));
}

TEST_F(LoadedDocumentTest, AlarmListsCutAtTheSheetLimit) {
  // An .xls sheet has 65536 rows and the headings take one. 65535 alarms just fill a sheet and the
  // file keeps its plain name; one more splits the list into numbered files.
  for (const int count : {65535, 65536}) {
    test::DocWithChannels d(2);
    AddAlarms(d.file(), count);
    ASSERT_TRUE(d.Load());
    CExcelConvertor excel(&d.doc, 0);
    const std::string name = "a" + std::to_string(count) + ".xls";
    ASSERT_EQ(excel.ConvertAlarmList(Path(name)), 1);
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"a65535.xls", "a65536.0000.xls", "a65536.0001.xls"}));
  // The second part repeats the headings above its single alarm, number 65536, which gives it two
  // rows.
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import sys, xlrd
for path in sys.argv[1:]:
    s = xlrd.open_workbook(path).sheet_by_index(0)
    print(s.nrows, s.row_values(0)[:3], s.row_values(1)[:2], s.cell_value(1, 5), s.cell_value(s.nrows - 1, 5))
)PY",
                                                  {Native("a65535.xls").string(), Native("a65536.0001.xls").string()});
  EXPECT_EQ(r.output,
            "65536 ['Status', 'Ch.', 'Tag Comment'] ['ON', 'CH001'] 1.0 65535.0\n"
            "2 ['Status', 'Ch.', 'Tag Comment'] ['ON', 'CH001'] 65536.0 65536.0\n");
}

TEST_F(LoadedDocumentTest, TextListsAreOneFileAndEmptyListsHeadingsOnly) {
  test::DocWithChannels d(2);
  AddAlarms(d.file(), 3);
  ASSERT_TRUE(d.Load());
  // In this mode times are given as days and time elapsed since data number 0. The third alarm
  // comes 2 seconds in, so it reads day 0 and 00:00:02.
  d.doc.GetDisplayParams().GetTimeAxisParam().SetTimeDisplayMode(0x2000);
  CTextConvertor text(&d.doc);
  // The count leaves out the heading row, so three alarms make four rows in the file.
  ASSERT_EQ(CountAlarmListRows(d.doc), 3);
  ASSERT_EQ(text.ConvertAlarmList(Path("a.csv")), 1);
  auto rows = test::ReadCells(Native("a.csv"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(Cell(rows, 0, 6), "Days");
  EXPECT_EQ(Cell(rows, 3, 2), "Comment 1");
  EXPECT_EQ(Cell(rows, 3, 6), "0");
  EXPECT_EQ(Cell(rows, 3, 7), "00:00:02");
  // With no events the conversion still succeeds and writes its headings. The control list
  // differs: without entries it returns 0 and creates no file.
  ASSERT_EQ(text.ConvertEventList(Path("e.csv")), 1);
  rows = test::ReadCells(Native("e.csv"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Cell(rows, 0, 5), "Days(ON)");
  EXPECT_EQ(text.ConvertCtrlList(Path("c.csv")), 0) << "the control lists need an entry";
  EXPECT_FALSE(fs::exists(Native("c.csv")));
}

TEST_F(LoadedDocumentTest, OperationLogTimesBeforeTheDataAndFilteredKinds) {
  test::DocWithChannels d(1, 0x0A040001, 100, 1700000000);
  SScriptedLogEntry early;
  early.record.recordKind = 1;
  early.record.time = {1699999990, 0, 1000};  // 10 s before data number 0
  SScriptedLogEntry later = early;
  // 90061 seconds after the start is one day (86400) plus 3661 seconds, so the row reads day 1 and
  // 01:01:01; the 500 of 1000 gives the 0.500.
  later.record.time = {1700090061, 500, 1000};
  d.file().logs.Set({early, later});
  ASSERT_TRUE(d.Load());
  CGDataDoc& doc = d.doc;
  doc.GetDisplayParams().GetTimeAxisParam().SetTimeDisplayMode(0x2000);
  // The document's own log manager when its load made one, else one made here as its child.
  auto* logs = CGCast<CGLogManager>(doc.FindChildByClass(&CGLogManager::kClassDesc));
  if (!logs) {
    logs = new CGLogManager(&doc, 0);
    logs->LoadLogs(d.file());
  }
  // A filter setting changes the heading to "Kind*", where the list reads "Kind" without one. It
  // has to be made before the conversion. Both entries are still written, which makes three rows
  // with the headings.
  logs->GetFilter().SetKindEnabled(3, true);
  ASSERT_EQ(logs->GetLogCount(), 2);
  CTextConvertor text(&doc);
  ASSERT_EQ(text.ConvertOperationLog(Path("log.csv")), 1);
  const auto rows = test::ReadCells(Native("log.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Cell(rows, 0, 1), "Days");
  EXPECT_EQ(Cell(rows, 0, 4), "User");
  EXPECT_EQ(Cell(rows, 0, 5), "Kind*");
  EXPECT_EQ(Cell(rows, 0, 7), "Detailed Info.");
  EXPECT_EQ(Cell(rows, 1, 1), "") << "before data number 0: three empty cells";
  EXPECT_EQ(Cell(rows, 1, 2), "");
  EXPECT_EQ(Cell(rows, 1, 3), "");
  EXPECT_EQ(Cell(rows, 2, 1), "1");
  EXPECT_EQ(Cell(rows, 2, 2), "01:01:01");
  EXPECT_EQ(Cell(rows, 2, 3), "0.500");
}

TEST_F(LoadedDocumentTest, ControlModesAndEventsInTheirColumns) {
  // Data number 0 is at 1700000000, so the last digit of the times below is the number of seconds
  // elapsed.
  test::DocWithChannels d(1, 0x01010001, 100, 1700000000);
  _SFAPlListBItem program{};
  // The -1 makes this a row of the program, whose modes are bytes 0 to 2 and appear under
  // Run/Reset, Hold and Wait. A code without a text, such as the 2 for wait, reads "Unknown".
  program.entryValues[0] = -1;
  program.entryBytes[0] = 1;  // run
  program.entryBytes[1] = 1;  // hold ON, changed
  program.entryBytes[2] = 2;  // wait: no code 2
  // Bit 0x02 marks the second program mode, Hold, as changed, and a changed mode is written in
  // angle brackets: "<ON>".
  program.entryBytes[6] = 0x02;
  program.scanNumber = 5;
  program.time = {1700000005, 0, 1000};
  _SFAPlListBItem loop{};
  // A loop row takes its modes from bytes 3 to 5, shown under Run/Stop, A/M/C and SP. The -1 in
  // the last one reads "Invalid".
  loop.entryValues[0] = 0;
  loop.entryBytes[3] = 0;
  loop.entryBytes[4] = 2;
  loop.entryBytes[5] = -1;
  // With bit 0x20 set below, the second loop mode counts as changed, so code 2 is written as
  // "<Cascade>".
  loop.entryBytes[6] = 0x20;
  loop.scanNumber = 6;
  loop.time = {1700000006, 0, 1000};
  d.file().ctrlModes.Set({program, loop});
  _SFAPlListAItem event{};
  event.entryNumber = -1;
  event.kind = 0;
  // The start has a time but no data number. The two are written independently, so the number cell
  // is blank while the time cell still shows 3 seconds.
  event.startScan = -1;
  event.endScan = 7;
  event.startTime = {1700000003, 0, 1000};
  event.endTime = {1700000007, 0, 1000};
  d.file().events.Set({event});
  ASSERT_TRUE(d.Load());
  CGDataDoc& doc = d.doc;
  doc.GetDisplayParams().GetTimeAxisParam().SetTimeDisplayMode(0x2000);
  CTextConvertor text(&doc);
  ASSERT_EQ(text.ConvertCtrlList(Path("modes.csv")), 1);
  auto rows = test::ReadCells(Native("modes.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Cell(rows, 0, 10), "Hold");
  EXPECT_EQ(Cell(rows, 1, 0), "5");
  EXPECT_EQ(Cell(rows, 1, 4), "Program");
  EXPECT_EQ(Cell(rows, 1, 9), "Run");
  EXPECT_EQ(Cell(rows, 1, 10), "<ON>");
  EXPECT_EQ(Cell(rows, 1, 11), "Unknown");
  EXPECT_EQ(Cell(rows, 2, 6), "Stop");
  EXPECT_EQ(Cell(rows, 2, 7), "<Cascade>");
  EXPECT_EQ(Cell(rows, 2, 8), "Invalid");

  ASSERT_EQ(text.ConvertEventList(Path("events.csv")), 1);
  rows = test::ReadCells(Native("events.csv"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Cell(rows, 1, 0), "TIME EVENT");
  EXPECT_EQ(Cell(rows, 1, 4), "") << "ON data number -1: nothing under No.(ON)";
  EXPECT_EQ(Cell(rows, 1, 6), "00:00:03") << "but its own ON time";
}

TEST_F(LoadedDocumentTest, TheHeadingRowsOfTheLists) {
  test::DocWithChannels d(1, 0x01010001, 100, 1700000000);
  // The control list needs at least one entry to be written, and this one is an action, which
  // selects the six headings with "Status" instead of the twelve of the control modes.
  _SFACtrlActSum act{};
  act.scanNumber = 3;
  act.time = {1700000003, 0, 1000};
  d.file().ctrlActs.Set({act});
  _SFAImageInfo image{};
  image.imageTime = {1700000004, 0, 1000};
  image.scanNumber = 4;
  image.groupNumber = -1;
  d.file().images.Set({image});
  ASSERT_TRUE(d.Load());
  d.doc.GetDisplayParams().GetTimeAxisParam().SetTimeDisplayMode(0x1000);
  // This adds the "Tag No." column to the alarm list; without it "Tag Comment" follows "Ch."
  // directly.
  d.doc.SetHasTagNumbers(1);
  using Convert = int (CTextConvertor::*)(const CString&);
  // Member function pointers let one loop run every list conversion, so a new list needs just a
  // row here with its headings.
  const struct {
    const char* name;
    Convert convert;
    std::vector<std::string> headings;
  } lists[] = {
      {"alarm", &CTextConvertor::ConvertAlarmList,
       {"Status", "Ch.", "Tag No.", "Tag Comment", "Level", "Type", "No.", "Date", "Time", "sec"}},
      {"mark", &CTextConvertor::ConvertMarkList,
       {"No.", "Date", "Time", "sec", "Creation Time Date", "Creation Time Time", "Creation Time sec", "Group No.",
        "Group Name", "Mark No.", "Mark", "User", "Kind"}},
      {"image", &CTextConvertor::ConvertImageMarkList,
       {"No.(Start)", "Date(Start)", "Time(Start)", "sec(Start)", "No.(End)", "Date(End)", "Time(End)", "sec(End)",
        "Creation Time Date", "Creation Time Time", "Creation Time sec", "Group No.", "Group Name", "User"}},
      {"event", &CTextConvertor::ConvertEventList,
       {"Name", "", "Level", "Type", "No.(ON)", "Date(ON)", "Time(ON)", "sec(ON)", "No.(OFF)", "Date(OFF)", "Time(OFF)",
        "sec(OFF)"}},
      {"ctrl", &CTextConvertor::ConvertCtrlList, {"No.", "Name", "Status", "Date", "Time", "sec"}},
      {"log", &CTextConvertor::ConvertOperationLog,
       {"Log No.", "Date", "Time", "sec", "User", "Kind", "Operation", "Detailed Info."}},
      {"ctrlalarm", &CTextConvertor::ConvertCtrlAlarmList,
       {"No.", "Status", "LoopNo", "TagNo", "TagComment", "Level", "Type", "Date", "Time", "sec"}},
  };
  // One convertor writes all the lists in turn, so this also shows that no heading state carries
  // over from one list to the next.
  CTextConvertor text(&d.doc);
  for (const auto& list : lists) {
    const std::string name = std::string(list.name) + ".csv";
    ASSERT_EQ((text.*list.convert)(Path(name)), 1) << list.name;
    const auto rows = test::ReadCells(Native(name));
    ASSERT_FALSE(rows.empty()) << list.name;
    // The whole row is compared, so an extra, missing or moved column fails as well as a wrong
    // text.
    EXPECT_EQ(rows[0], list.headings) << list.name;
  }
  // The control-mode headings, of a document that has control-mode records.
  test::DocWithChannels m(1, 0x01010001, 100, 1700000000);
  // A single record is enough to choose the control-mode layout; its zeroed modes don't matter,
  // because just the heading row is checked.
  _SFAPlListBItem mode{};
  mode.scanNumber = 1;
  m.file().ctrlModes.Set({mode});
  ASSERT_TRUE(m.Load());
  m.doc.GetDisplayParams().GetTimeAxisParam().SetTimeDisplayMode(0x1000);
  CTextConvertor modes(&m.doc);
  ASSERT_EQ(modes.ConvertCtrlList(Path("modes.csv")), 1);
  const auto rows = test::ReadCells(Native("modes.csv"));
  EXPECT_EQ(rows[0], (std::vector<std::string>{"No.", "Date", "Time", "sec", "Name", "", "Run/Stop", "A/M/C", "SP",
                                               "Run/Reset", "Hold", "Wait"}));
}

}  // namespace
}  // namespace ost
