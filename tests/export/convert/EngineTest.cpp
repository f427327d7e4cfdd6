/*
 * Runs the export engine over small scripted documents and checks what reaches the disk and the
 * progress dialog. The cell tests go through the fixture's text conversion and read the file back
 * as a grid, where rows 0 to 8 are normally header and headings and data begins at row 9. The
 * failure test goes one level lower, driving the convert proxy with a chosen writer so that a
 * fault can be placed at a given file step or cell. The progress tests put a fake dialog in scope
 * before converting and read its snapshots after it has closed. GoogleTest builds a new fixture
 * for each test, so output files are not shared between tests.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "export/convert/Convertors.h"
#include "export/convert/FileConvertProxy.h"
#include "model/params/AppSettings.h"
#include "tests/export/convert/ConvertFixtures.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/TmpdirScope.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::Cell;

class EngineTest : public ::testing::Test {
 protected:
  // Path and Native name the same file in the output folder: the UTF-16 form goes to the engine,
  // the native one to the checks that read the result.
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16((out_.path() / name).string())); }
  fs::path Native(const std::string& name) const { return out_.path() / name; }
  // A whole text conversion of data numbers first..last of group 1.
  bool Convert(test::ScriptedDoc& d, const std::string& name, int mode, int64_t first, int64_t last) {
    CTextConvertor text(&d.doc);
    std::vector<const CGChannel*> channels;
    // The list borrows raw pointers from the scripted document, which has to outlive the
    // conversion.
    for (auto& c : d.channels) channels.push_back(c.get());
    return text.ConvertData(Path(name), kConvertByGroup, mode, first, last, 1, static_cast<int>(channels.size()),
                            channels, 1, 1) != 0;
  }
  test::TempDir out_;
  test::TmpdirScope tmp_;
};

TEST_F(EngineTest, RelativeTimeHeaderAndHeadingsOfOneRow) {
  test::ScriptedDoc d(1, 2, false, 1'700'000'000);
  // 90061 s is 86400 + 3600 + 60 + 1, so one interval moves the day count and each of the three
  // clock fields by one.
  d.doc.Script().samplingInterval = 90061.0;
  ASSERT_TRUE(Convert(d, "one.csv", kConvertModeNone, 1, 1));
  const auto rows = test::ReadCells(Native("one.csv"));
  // The text form has one line per written row; a row that begins past column 0 begins its
  // line (the text writer's layout).
  EXPECT_EQ(Cell(rows, 0, 0), "QUMBRAX+ STANDARD");
  EXPECT_EQ(Cell(rows, 0, 2), "R3.18.01");
  EXPECT_EQ(Cell(rows, 1, 0), "Ostrevan");
  EXPECT_EQ(Cell(rows, 2, 0), "Num. Of Converted Data");
  EXPECT_EQ(Cell(rows, 2, 2), "1");
  EXPECT_EQ(Cell(rows, 3, 2), "2");
  EXPECT_EQ(Cell(rows, 4, 0), "Converted Group");
  EXPECT_EQ(Cell(rows, 4, 2), "1");
  EXPECT_EQ(Cell(rows, 4, 3), "-");
  EXPECT_EQ(Cell(rows, 5, 2), "Group");
  EXPECT_EQ(Cell(rows, 6, 0), "Ch.");
  EXPECT_EQ(Cell(rows, 6, 3), "CH1");
  EXPECT_EQ(Cell(rows, 6, 4), "CH2");
  EXPECT_EQ(Cell(rows, 7, 3), "Comment CH1");
  EXPECT_EQ(Cell(rows, 8, 0), "Days");
  EXPECT_EQ(Cell(rows, 8, 3), "V");
  // Data number 1 lies 90061 s after data number 0.
  EXPECT_EQ(Cell(rows, 9, 0), "001");
  // The whole day has gone into the column before, leaving 01:01:01 here; the milliseconds have a
  // column of their own.
  EXPECT_EQ(Cell(rows, 9, 1), "01:01:01");
  EXPECT_EQ(Cell(rows, 9, 2), "0.000");
  EXPECT_EQ(Cell(rows, 9, 3), "1.00");
  // Nine header and heading rows plus the single data row, so an extra or missing line fails here.
  EXPECT_EQ(rows.size(), 10u);
}

TEST_F(EngineTest, ValueCellsStatusesAlarmsTwoValuesExponentsAndMarks) {
  test::ScriptedDoc d(1, 3, false);
  test::ScriptedChannel& plain = d.channel(0);
  // Data numbers 0, 1 and 2 land in rows 9, 10 and 11, giving one row each for a valid, a missing
  // and an over-range sample.
  plain.status = [](int64_t n) { return n == 1 ? CG_SAMPLE_NO_DATA : n == 2 ? CG_SAMPLE_OVER : CG_SAMPLE_VALID; };
  // 0x05 is binary 0101, which is the text expected in the alarm cell.
  plain.alarm = [](int64_t) { return uint8_t{0x05}; };
  test::ScriptedChannel& two = d.channel(1);
  two.twoValued = 1;
  two.text0 = u"CLOSED";
  two.text1 = u"OPEN";
  two.value = [](int64_t n) { return static_cast<double>(n % 2); };
  test::ScriptedChannel& exponent = d.channel(2);
  exponent.exponent = 1;
  exponent.decimals = 1;
  exponent.value = [](int64_t) { return 12345.678; };
  SMarkRecord a{};
  a.messageNumber = 5;
  a.secondaryNumber = 2;
  a.dataNumber = 0;
  SetMarkText(a.text, u"A");
  SMarkRecord b = a;
  // With -1 the mark is printed without its secondary number: mark a becomes "2-5:A" and mark b
  // "5:B". Both sit at data number 0, so they share one cell, joined by a comma.
  b.secondaryNumber = -1;
  SetMarkText(b.text, u"B");
  b.seconds = 1;
  d.doc.GetEditMarkManager().AddMark(a, 0);
  d.doc.GetEditMarkManager().AddMark(b, 0);

  d.doc.GetDisplayParams().SetTwoValueMode(0);
  ASSERT_TRUE(Convert(d, "off.csv", kConvertModeAlarm, 0, 2));
  auto rows = test::ReadCells(Native("off.csv"));
  // Mode 2: value and alarm per channel from column 3.
  EXPECT_EQ(Cell(rows, 8, 4), "Alarm");
  EXPECT_EQ(Cell(rows, 9, 3), "0.00");
  EXPECT_EQ(Cell(rows, 9, 4), "0101");
  EXPECT_EQ(Cell(rows, 10, 3), "") << "status 3: empty value";
  EXPECT_EQ(Cell(rows, 10, 4), "") << "and empty alarm";
  EXPECT_EQ(Cell(rows, 11, 3), "+OVER");
  // Each channel takes two columns here, so the channels start at columns 3, 5 and 7. Row 10 is
  // data number 1, whose value is 1 % 2 = 1.
  EXPECT_EQ(Cell(rows, 10, 5), "1.00") << "Two Value Mode off: the number";
  EXPECT_EQ(Cell(rows, 9, 7), "1.2346E+04") << "exponent form with 4 decimals";

  d.doc.GetDisplayParams().SetTwoValueMode(1);
  ASSERT_TRUE(Convert(d, "on.csv", kConvertModeAlarmMessage, 0, 1));
  rows = test::ReadCells(Native("on.csv"));
  // The mark column takes column 3 in this mode and pushes the channels one to the right, so the
  // two-valued channel moves from column 5 to 6.
  EXPECT_EQ(Cell(rows, 8, 3), "Mark");
  EXPECT_EQ(Cell(rows, 9, 3), "2-5:A,5:B");
  EXPECT_EQ(Cell(rows, 10, 3), "");
  EXPECT_EQ(Cell(rows, 9, 6), "CLOSED");
  EXPECT_EQ(Cell(rows, 10, 6), "OPEN");
}

TEST_F(EngineTest, AbsoluteTimesFollowTheDaylightRuleOfEachRow) {
  // Europe/Berlin: UTC+1, daylight from the last Sunday of March 02:00 to the last Sunday of
  // October 03:00. 2024-03-31 00:30:00 UTC is 01:30 local; rows every 30 minutes.
  test::ScriptedDoc d(1, 1, false, 1711845000, 1800.0);
  d.SetAbsolute();
  TIME_ZONE_INFORMATION& zone = d.doc.Script().zone;
  // Bias is in minutes and is added to local time to get UTC, so -60 means one hour ahead of UTC.
  // DaylightBias comes on top of it in summer, making two hours.
  zone.Bias = -60;
  zone.DaylightBias = -60;
  // Year 0 marks a yearly rule, not a fixed date: month 10, weekday 0 (Sunday), occurrence 5 (the
  // last one in the month), hour 3.
  zone.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
  zone.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
  // Also across the end: 2024-10-27 00:30 UTC is 02:30 daylight time.
  const int64_t toAutumn = (1729989000 - 1711845000) / 1800;
  // Each range has four rows and crosses its clock change after the first. In autumn the local
  // times are 02:30, 02:00, 02:30 and 03:00, so 02:30 rightly appears twice.
  ASSERT_TRUE(Convert(d, "dst.csv", kConvertModeNone, 0, 3));
  ASSERT_TRUE(Convert(d, "autumn.csv", kConvertModeNone, toAutumn, toAutumn + 3));
  const test::CommandResult r = test::RunPython(out_.path().string(), R"PY(
import csv, sys, datetime, zoneinfo
z = zoneinfo.ZoneInfo("Europe/Berlin")
for path, first in ((sys.argv[1], 0), (sys.argv[2], int(sys.argv[3]))):
    rows = list(csv.reader(open(path, encoding="utf-8-sig", newline="")))
    for k, row in enumerate(rows[9:]):
        t = datetime.datetime.fromtimestamp(1711845000 + (first + k) * 1800, z)
        want = (t.strftime("%Y/%m/%d"), t.strftime("%H:%M:%S"))
        got = (row[0].strip(), row[1].strip())
        print("ok" if got == want else "bad %s %s" % (got, want))
)PY",
                                                  {Native("dst.csv").string(), Native("autumn.csv").string(),
                                                   std::to_string(toAutumn)});
  // Four rows from each of two files. A lost or surplus row changes the number of lines and fails
  // too, not just a wrong time.
  EXPECT_EQ(r.output, "ok\nok\nok\nok\nok\nok\nok\nok\n");
  const auto rows = test::ReadCells(Native("dst.csv"));
  EXPECT_EQ(Cell(rows, 9, 1), "01:30:00");
  EXPECT_EQ(Cell(rows, 10, 1), "03:00:00") << "one hour plus the interval";
}

TEST_F(EngineTest, DisplayDataHasMinimumMaximumAndAUnitRow) {
  test::ScriptedDoc d(1, 1, true);
  // Tag numbers add a heading row and the minimum and maximum captions add another, so the data of
  // this file begins at row 11.
  d.doc.SetHasTagNumbers(1);
  ASSERT_TRUE(Convert(d, "minmax.csv", kConvertModeAlarm, 4, 5));
  const auto rows = test::ReadCells(Native("minmax.csv"));
  EXPECT_EQ(Cell(rows, 8, 0), "Tag No.");
  EXPECT_EQ(Cell(rows, 8, 3), "TAG-CH1");
  EXPECT_EQ(Cell(rows, 9, 0), "Unit");
  EXPECT_EQ(Cell(rows, 10, 3), "MIN");
  EXPECT_EQ(Cell(rows, 10, 4), "MAX");
  EXPECT_EQ(Cell(rows, 10, 5), "Alarm");
  EXPECT_EQ(Cell(rows, 11, 3), "3.00");
  EXPECT_EQ(Cell(rows, 11, 4), "5.00");
  EXPECT_EQ(Cell(rows, 11, 5), "0000");
}

// Forwards to a real writer but refuses one cell, its file still healthy.
class CRefusingWriter : public IFileWriter {
 public:
  CRefusingWriter(uint32_t key, int refusedCell)
      : inner_(CFileWriterFactory::GetInstance().CreateWriter(key)), refused_(refusedCell) {}
  bool Open(const CString& path) override { return inner_->Open(path); }
  bool WriteNumber(int row, int column, double value, int16_t decimals, int comma, bool exponent) override {
    // The three kinds of cell write share one counter, so refused_ counts cells in writing order.
    // The refused call stops before inner_, whose error code therefore does not reflect it. The
    // counter is at least 1 when compared, so a refused cell of 0 lets everything through.
    return ++cells_ != refused_ && inner_->WriteNumber(row, column, value, decimals, comma, exponent);
  }
  bool WriteDateTime(int row, int column, int64_t time, int kind) override {
    return ++cells_ != refused_ && inner_->WriteDateTime(row, column, time, kind);
  }
  bool Close() override { return inner_->Close(); }
  void Abort() override { inner_->Abort(); }
  int GetErrorCode() const override { return inner_->GetErrorCode(); }

 protected:
  bool WriteFormattedText(int row, int column, const CString& text) override {
    // The text is already formatted; passing it through "%s" keeps a percent sign in it from being
    // read as a format again.
    return ++cells_ != refused_ && inner_->WriteText(row, column, u"%s", text.c_str());
  }

 private:
  std::unique_ptr<IFileWriter> inner_;
  int refused_;
  int cells_ = 0;
};

// A failed file never takes the place of an older file of its name, and leaves nothing behind:
// a write failing at any step, or a cell refused while the file itself is sound.
TEST_F(EngineTest, AFailedWriteInTheMiddleLeavesNoFileAndAnOldOneAsItWas) {
  test::ScriptedDoc d(1, 2, false);
  std::vector<const CGChannel*> channels = {d.channels[0].get(), d.channels[1].get()};
  const auto run = [&](IFileWriter& writer, const std::string& name) {
    CFileConvertProxy proxy(&d.doc, &writer);
    SDataFileRequest request;
    request.headerRows = 9;
    request.headingRows = 3;
    request.last = 20000;
    request.channelCount = 2;
    // The request holds a bare pointer into the vector, which must stay alive and unresized while
    // the proxy runs.
    request.channels = channels.data();
    double accumulator = 0;
    uint8_t cancelled = 0;
    const bool done = proxy.ConvertData(Path(name), request, accumulator, cancelled);
    return std::pair{done, proxy.GetWriterError()};
  };
  const std::string old = "the old output\r\n";
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_.path())) names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const uint32_t key : {kWriterKeyComma, kWriterKeyXls, kWriterKeyXlsx}) {
    int steps = 0;
    {
      // A fault-free run counts the file steps of this format. The scope ends the counting before
      // the first real fault is set up.
      test::FileFaultAt count(0, 0);
      auto writer = CFileWriterFactory::GetInstance().CreateWriter(key);
      ASSERT_TRUE(run(*writer, "count").first);
      steps = count.steps();
    }
    // The pass without an old file must come first, since the other one leaves "fail" in the
    // folder.
    for (const bool oldFile : {false, true}) {
      // About five faults are spread over the run: 23 steps give a stride of 4 and faults at 2, 6,
      // 10, 14, 18 and 22. The minimum of 1 keeps the loop moving when there are fewer than five
      // steps.
      for (int nth = 2; nth <= steps; nth += std::max(1, steps / 5)) {
        SCOPED_TRACE(testing::Message() << key << " step " << nth << (oldFile ? " over an old file" : ""));
        // The temporary stream is closed at the end of this statement, before the fault is armed,
        // so the fault cannot hit the setup.
        if (oldFile) std::ofstream(Native("fail"), std::ios::binary) << old;
        test::FileFaultAt fault(nth, ENOSPC);
        auto writer = CFileWriterFactory::GetInstance().CreateWriter(key);
        const auto [done, status] = run(*writer, "fail");
        EXPECT_FALSE(done);
        EXPECT_NE(status, kWriterOk);
        if (oldFile) {
          EXPECT_EQ(test::ReadWholeFile(Native("fail")), old);
        } else {
          EXPECT_FALSE(fs::exists(Native("fail")));
        }
      }
    }
    for (const int refused : {1, 40, 200}) {
      SCOPED_TRACE(testing::Message() << key << " cell " << refused << " refused");
      std::ofstream(Native("fail"), std::ios::binary) << old;
      CRefusingWriter writer(key, refused);
      EXPECT_FALSE(run(writer, "fail").first);
      EXPECT_EQ(test::ReadWholeFile(Native("fail")), old);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"count", "fail"})) << "no temporary file is left";
    // A whole conversion replaces the old file.
    CRefusingWriter writer(key, 0);
    EXPECT_TRUE(run(writer, "fail").first);
    EXPECT_NE(test::ReadWholeFile(Native("fail")), old);
    // The next format's first pass expects no file of this name.
    fs::remove(Native("fail"));
  }
}

TEST_F(EngineTest, WithoutADialogRunnerTheEndDoesNotWait) {
  test::ScriptedDoc d(1, 1, false);
  ASSERT_TRUE(Convert(d, "alone.csv", kConvertModeNone, 0, 10));  // would hang if it waited
}

TEST_F(EngineTest, TheMessageIsTheZeroPaddedDataNumber) {
  test::ScriptedDoc d(1, 1, false);
  const struct {
    int64_t first, last;
    const char16_t* message;
  } cases[] = {{0, 0, u"0"}, {7, 7, u"7"}, {5, 100, u"100"}, {1, 9, u"9"}, {990, 1000, u"1000"}};
  for (const auto& c : cases) {
    test::FakeProgressDialog dialog;
    ASSERT_TRUE(Convert(d, "m.csv", kConvertModeNone, c.first, c.last));
    // The snapshots are read after the dialog has closed, so the last one is the final state.
    ASSERT_TRUE(dialog.WaitAllClosed());
    const auto shots = dialog.Snapshots();
    ASSERT_FALSE(shots.empty());
    // The last data number is the widest of its range, so no leading zeros show: 990..1000 ends at
    // "1000".
    EXPECT_EQ(shots.back().message, c.message) << c.first << ".." << c.last;
    EXPECT_EQ(shots.back().position, 100.0);
    EXPECT_TRUE(shots.back().canCancel);
  }
}

TEST_F(EngineTest, OneProgressOverThreeFilesAndACancelInTheSecond) {
  test::ScriptedDoc d(1, 1, false);
  const int headerRows = d.doc.GetHeaderItemRowCount();
  {
    test::FakeProgressDialog dialog;
    CExcelConvertor excel(&d.doc, 1);
    // The limit covers header, three heading rows and 400 data rows, so data numbers 0 to 1199
    // fill exactly three files.
    excel.SetMaxRows(headerRows + 3 + 400, 0, 1048576);
    // The list stays empty; a conversion by group is expected to succeed without it.
    std::vector<const CGChannel*> channels;
    ASSERT_TRUE(excel.ConvertData(Path("three.xlsx"), kConvertByGroup, 0, 0, 1199, 1, 1, channels, 1, 1));
    ASSERT_TRUE(dialog.WaitAllClosed());
    EXPECT_EQ(dialog.DialogCount(), 1);
    const auto shots = dialog.Snapshots();
    ASSERT_FALSE(shots.empty());
    double before = 0;
    for (const auto& s : shots) {
      EXPECT_GE(s.position, before) << "never back";
      EXPECT_EQ(s.title, u"Converting...");
      before = s.position;
    }
    // The files' shares add up to the whole up to rounding.
    EXPECT_NEAR(shots.back().position, 100.0, 1e-9);
    for (const char* name : {"three.0000.xlsx", "three.0001.xlsx", "three.0002.xlsx"}) {
      EXPECT_TRUE(fs::exists(Native(name))) << name;
    }
  }
  {
    test::FakeProgressDialog dialog;
    // Each file has a third of the progress, so the second runs from about 33.3 to 66.7 and 40
    // falls inside it.
    dialog.CancelWhen([](const test::ProgressSnapshot& s) { return s.position > 40.0; });
    CExcelConvertor excel(&d.doc, 1);
    // At 40 percent 48000 of the 120000 rows are done, 8000 of them in the second file. The 32000
    // still to come leave room for the cancel to take effect before that file ends.
    excel.SetMaxRows(headerRows + 3 + 40000, 0, 1048576);
    std::vector<const CGChannel*> channels;
    EXPECT_TRUE(excel.ConvertData(Path("cut.xlsx"), kConvertByGroup, 0, 0, 119999, 1, 1, channels, 1, 1))
        << "the cancelled file is closed and kept";
    ASSERT_TRUE(dialog.WaitAllClosed());
    EXPECT_EQ(dialog.CancelCount(), 1);
    EXPECT_TRUE(fs::exists(Native("cut.0000.xlsx")));
    EXPECT_TRUE(fs::exists(Native("cut.0001.xlsx")));
    // The cancel ends the whole split conversion, not just the current file, so the third is not
    // started.
    EXPECT_FALSE(fs::exists(Native("cut.0002.xlsx")));
  }
}

}  // namespace
}  // namespace ost
