#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "export/FileWriter.h"
#include "platform/TextCodec.h"
#include "tlog/TLogConvert.h"
#include "tests/tlog/TLogConvertSource.h"
#include "tests/tlog/TLogSheetDump.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::CFakeTLogSource;

// Three measurement channels (the third off) and one math channel; two records in timer 1 (one
// of them also in timer 2), one more in timer 2 whose CH02 reads SKIP, two in timer 3.
CFakeTLogSource MakeSource() {
  CFakeTLogSource s;
  s.channels = {
      {0, u"\u00b0C", u"Boiler", 1}, {1, u"kPa", u"Press", 2}, {2, u"V", u"Off", 0, true}, {30, u"%", u"Ratio", 0}};
  s.records = {
      {0x03, kTLogFlagS, u"2024/07/01", u"12:35:00", 0, {12.3, 1.05, 0, 42}},
      {0x01, kTLogFlagB | kTLogFlagC, u"2024/07/01", u"12:36:00", 4, {-4.5, 0, 0, -7}, {0, 1, 0, 0}},
      {0x02, 0, u"2024/07/01", u"12:37:00", 1, {1.0, 0, 0, 3}, {0, 3, 0, 0}},
      {0x04, kTLogFlagC, u"2024/07/02", u"00:00:00", 7, {0.5, 2.5, 0, 1}},
      {0x04, 0, u"2024/07/02", u"00:01:00", 0, {0.7, 2.75, 0, 2}, {0, 0, 0, 8}},
  };
  return s;
}

class TLogConvert : public ::testing::Test {
 protected:
  std::string Native(const std::string& name) const { return dir_.path().string() + "/" + name; }
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16(Native(name)).c_str()); }
  int Convert(const CFakeTLogSource& source, const std::string& name, uint32_t key, bool comma = false,
              CString* written = nullptr) {
    return ConvertTLog(source, Path(name), CFileWriterFactory::GetInstance().CreateWriter(key), comma, written);
  }
  // The cells of the first sheet (or of the text file with `delimiter`), one line a row:
  // "row: cell|cell|...", trailing empty cells left off; numbers of a workbook as "#" + repr.
  std::string Dump(const std::string& name, const std::string& delimiter = "") const {
    return test::DumpSheet(dir_.path().string(), Native(name), delimiter);
  }

  test::TempDir dir_;
};

constexpr char kHeaderRows[] =
    "0: QUMBRAX+ STANDARD||R3.18.01\n"
    "1: Ostrevan||R3.18.01\n"
    "2: \n"
    "3: \n"
    "4: Device Type||KT100\n"
    "5: Serial No.||S12345\n"
    "6: File Message||Line A\n"
    "7: Meas Ch.||#3.0\n"
    "8: Math Ch.||#1.0\n"
    "9: Interval Up||#5.0\n"
    "10: TLOG Start Time||2024/07/01|12:34:56|#0.375\n"
    "11: Damage Check||Not Damaged\n";

// Timers 1 and 3 selected: the timer 1 block at row 12, the timer 3 block at 12 + 2 + 8; the
// channel that is off has no column, the SKIP of timer 2 hides nothing here; numbers are
// numbers and "+OVER" is text, in both workbooks.
TEST_F(TLogConvert, WorkbookRowsHoldTheHeaderAndTheSelectedTimersBlocks) {
  CFakeTLogSource source = MakeSource();
  source.selected[1] = false;
  const std::string expected = std::string(kHeaderRows) +
                               "12: \n"
                               "13: Timer No.||#1.0\n"
                               "14: Valid Meas Ch.||#2.0\n"
                               "15: Valid Math Ch.||#1.0\n"
                               "16: Data Count||#2.0\n"
                               "17: |||Ch.|CH01|CH02|CH31\n"
                               "18: |||Tag Comment|Boiler|Press|Ratio\n"
                               "19: Flags|Date|Time|Second|\u00b0C|kPa|%\n"
                               "20: --S|2024/07/01|12:35:00|#0.0|#12.3|#1.05|#42.0\n"
                               "21: BC-|2024/07/01|12:36:00|#0.5|#-4.5|+OVER|#-7.0\n"
                               "22: \n"
                               "23: Timer No.||#3.0\n"
                               "24: Valid Meas Ch.||#2.0\n"
                               "25: Valid Math Ch.||#1.0\n"
                               "26: Data Count||#2.0\n"
                               "27: |||Ch.|CH01|CH02|CH31\n"
                               "28: |||Tag Comment|Boiler|Press|Ratio\n"
                               "29: Flags|Date|Time|Second|\u00b0C|kPa|%\n"
                               "30: -C-|2024/07/02|00:00:00|#0.875|#0.5|#2.5|#1.0\n"
                               "31: ---|2024/07/02|00:01:00|#0.0|#0.7|#2.75|UNKNOWN\n";
  for (const auto& [name, key] :
       {std::pair{"log01.ktg.xlsx", kWriterKeyXlsx}, std::pair{"log01.ktg.xls", kWriterKeyXls}}) {
    SCOPED_TRACE(name);
    CString written;
    ASSERT_EQ(Convert(source, name, key, false, &written), 0);
    EXPECT_EQ(written, Path(name));
    EXPECT_EQ(Dump(name), expected);
  }
  source.damage = 0;
  ASSERT_EQ(Convert(source, "damaged.xlsx", kWriterKeyXlsx), 0);
  EXPECT_NE(Dump("damaged.xlsx").find("11: Damage Check||Damaged\n"), std::string::npos);
}

// The text file holds the same cells, its lines without the empty rows and leading columns (the
// text writer's form), the numbers with their decimal places.
TEST_F(TLogConvert, TextLinesHoldTheSameCells) {
  CFakeTLogSource source = MakeSource();
  source.selected[1] = false;
  ASSERT_EQ(Convert(source, "log01.ktg.txt", kWriterKeyComma), 0);
  const std::string dump = Dump("log01.ktg.txt");
  for (const char* line : {"\n7: Interval Up||5\n8: TLOG Start Time||2024/07/01|12:34:56|0.375\n",
                           "\n14: Ch.||||CH01|CH02|CH31\n15: Tag Comment||||Boiler|Press|Ratio\n",
                           "\n17: --S|2024/07/01|12:35:00|0.000|12.3|1.05|42\n"
                           "18: BC-|2024/07/01|12:36:00|0.500|-4.5|+OVER|-7\n19: Timer No.||3\n",
                           "\n26: -C-|2024/07/02|00:00:00|0.875|0.5|2.50|1\n"
                           "27: ---|2024/07/02|00:01:00|0.000|0.7|2.75|UNKNOWN\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
}

// A channel reading SKIP in timer 2 has no column there and keeps its column in timer 1.
TEST_F(TLogConvert, ASkipChannelLeavesOnlyItsOwnTimersBlock) {
  CFakeTLogSource source = MakeSource();
  source.selected[2] = false;
  ASSERT_EQ(Convert(source, "skip.xlsx", kWriterKeyXlsx), 0);
  const std::string dump = Dump("skip.xlsx");
  EXPECT_NE(dump.find("17: |||Ch.|CH01|CH02|CH31\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("22: \n23: Timer No.||#2.0\n24: Valid Meas Ch.||#1.0\n25: Valid Math Ch.||#1.0\n"
                      "26: Data Count||#2.0\n27: |||Ch.|CH01|CH31\n28: |||Tag Comment|Boiler|Ratio\n"
                      "29: Flags|Date|Time|Second|\u00b0C|%\n30: --S|2024/07/01|12:35:00|#0.0|#12.3|#42.0\n"
                      "31: ---|2024/07/01|12:37:00|#0.125|#1.0|#3.0\n"),
            std::string::npos)
      << dump;
}

// The text writer of the decimal comma separates by semicolons and writes its numbers with the
// comma.
TEST_F(TLogConvert, TheDecimalCommaWritesSemicolonsAndCommaNumbers) {
  EXPECT_EQ(TLogWriterKeyOf(kTLogFileText, 1), kWriterKeySemicolon);
  EXPECT_EQ(TLogWriterKeyOf(kTLogFileText, 0), kWriterKeyComma);
  EXPECT_EQ(TLogWriterKeyOf(kTLogFileXls, 1), kWriterKeyXls);
  EXPECT_EQ(TLogWriterKeyOf(kTLogFileXlsx, 0), kWriterKeyXlsx);
  EXPECT_EQ(TLogWriterKeyOf(3, 0), 0u);
  CFakeTLogSource source = MakeSource();
  ASSERT_EQ(Convert(source, "comma.txt", TLogWriterKeyOf(kTLogFileText, 1), true), 0);
  const std::string dump = Dump("comma.txt", ";");
  EXPECT_NE(dump.find("8: TLOG Start Time||2024/07/01|12:34:56|0,375\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("17: --S|2024/07/01|12:35:00|0,000|12,3|1,05|42\n"), std::string::npos) << dump;
}

// No selected timer with records writes the header alone; no writer fails before anything is
// made.
TEST_F(TLogConvert, ATimerWithoutRecordsTakesNoRowsAndNoWriterFails) {
  CFakeTLogSource source = MakeSource();
  source.records.resize(3);  // nothing in timer 3
  source.selected[0] = source.selected[1] = false;
  ASSERT_EQ(Convert(source, "empty.xlsx", kWriterKeyXlsx), 0);
  std::string header = kHeaderRows;
  header.replace(header.find("9: Interval Up||#5.0"), 20, "9: Interval Up||#3.0");
  EXPECT_EQ(Dump("empty.xlsx"), header);
  CString written = u"x";
  EXPECT_EQ(ConvertTLog(source, Path("none.txt"), nullptr, false, &written), kTLogConvertOtherFailure);
  EXPECT_TRUE(written.IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(Native("none.txt")));
}

// An existing file is not overwritten: the output goes to the first free name_NNNN, and the
// caller learns which.
TEST_F(TLogConvert, AnExistingFileSendsTheOutputToTheFirstFreeNumberedName) {
  std::ofstream(Native("log.txt")) << "old";
  std::ofstream(Native("log_0000.txt")) << "old";
  CString written;
  ASSERT_EQ(Convert(MakeSource(), "log.txt", kWriterKeyComma, false, &written), 0);
  EXPECT_EQ(written, Path("log_0001.txt"));
  EXPECT_EQ(test::ReadWholeFile(Native("log.txt")), "old");
  EXPECT_EQ(test::ReadWholeFile(Native("log_0000.txt")), "old");
  EXPECT_TRUE(std::filesystem::exists(Native("log_0001.txt")));
}

// A full disk at any step of any writer ends in 0x20005 and leaves no output.
TEST_F(TLogConvert, AFullDiskAtAnyStepIsReportedAndLeavesNoFile) {
  for (const auto& [name, key] : {std::pair{"full.txt", kWriterKeyComma}, std::pair{"full.xlsx", kWriterKeyXlsx},
                                  std::pair{"full.xls", kWriterKeyXls}}) {
    int steps = 0;
    {
      test::FileFaultAt count(0, 0);
      ASSERT_EQ(Convert(MakeSource(), name, key), 0);
      steps = count.steps();
    }
    std::filesystem::remove(Native(name));
    ASSERT_GT(steps, 0);
    for (int n = 1; n <= steps; ++n) {
      SCOPED_TRACE(std::string(name) + " step " + std::to_string(n));
      test::FileFaultAt fault(n, ENOSPC);
      EXPECT_EQ(Convert(MakeSource(), name, key), kTLogConvertDiskFull);
      EXPECT_FALSE(std::filesystem::exists(Native(name)));
    }
  }
}

// A writer that fails a cell, or its open, while its status says nothing wrong.
class SilentlyFailingWriter : public IFileWriter {
 public:
  SilentlyFailingWriter(bool openFails, int failingCell, int* deleted)
      : openFails_(openFails), failingCell_(failingCell), deleted_(deleted) {}
  ~SilentlyFailingWriter() override { ++*deleted_; }
  bool Open(const CString&) override { return !openFails_; }
  bool WriteNumber(int, int, double, int16_t, int, bool) override { return ++cells_ != failingCell_; }
  bool WriteDateTime(int, int, int64_t, int) override { return false; }
  bool Close() override { return true; }
  void Abort() override {}
  int GetErrorCode() const override { return kWriterOk; }

 protected:
  bool WriteFormattedText(int, int, const CString&) override { return ++cells_ != failingCell_; }

 private:
  bool openFails_;
  int failingCell_;
  int cells_ = 0;
  int* deleted_;
};

// A failed open or cell is a failed conversion even when the writer names no error; the writer is
// deleted in every case.
TEST(TLogConvertFailures, AFailureTheWriterDoesNotNameIsStillAFailure) {
  test::TempDir dir;
  const CString path = CString(Utf8ToUtf16(dir.path().string() + "/x.txt").c_str());
  const CFakeTLogSource source = MakeSource();
  struct Case {
    bool openFails;
    int failingCell;
    int result;
  } const cases[] = {{true, 0, kTLogConvertCannotCreate},
                     {false, 1, kTLogConvertOtherFailure},
                     {false, 40, kTLogConvertOtherFailure},
                     {false, 100000, kTLogConvertOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failingCell);
    int deleted = 0;
    EXPECT_EQ(ConvertTLog(source, path, std::make_unique<SilentlyFailingWriter>(c.openFails, c.failingCell, &deleted),
                          false, nullptr),
              c.result);
    EXPECT_EQ(deleted, 1);
  }
}

TEST(TLogConvertPaths, TheProposedPathAndTheWriterErrors) {
  EXPECT_EQ(MakeTLogConvertPath(u"/data/log01.ktg", u".xlsx"), CString(u"/data/log01.ktg.xlsx"));
  const std::u16string folder = u"/d/";
  const auto ktg = [&](size_t units) { return CString((folder + std::u16string(units - 7, u'n') + u".ktg").c_str()); };
  EXPECT_EQ(MakeTLogConvertPath(ktg(240), u".txt").GetLength(), 244);
  EXPECT_TRUE(MakeTLogConvertPath(ktg(241), u".txt").IsEmpty());
  EXPECT_EQ(TLogExtensionOf(kTLogFileXls), CString(u".xls"));
  EXPECT_EQ(TLogExtensionOf(kTLogFileXlsx), CString(u".xlsx"));
  EXPECT_EQ(TLogExtensionOf(kTLogFileText), CString(u".txt"));
  const std::pair<int, int> errors[] = {{kWriterOk, 0},
                                        {kWriterCannotCreate, 0x20001},
                                        {kWriterWriteFailed, 0x20003},
                                        {kWriterDiskFull, 0x20005},
                                        {kWriterOtherFailure, 0x2FFFE},
                                        {2, 0x2FFFE}};
  for (const auto& [status, result] : errors) EXPECT_EQ(MapTLogWriterError(status), result) << status;
}

}  // namespace
}  // namespace ost
