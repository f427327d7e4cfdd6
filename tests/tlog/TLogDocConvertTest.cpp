// Convert Data and File Information on documents loaded from files of the C++ builder: the
// status codes, flags and skipped channels of real records reach the workbook as openpyxl reads
// it, and the File Information items are the document's.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/FileWriter.h"
#include "tlog/TLogDocPort.h"
#include "tlog/TLogRoot.h"
#include "tests/tlog/TLogDocFixture.h"
#include "tests/tlog/TLogSheetDump.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/screen/fixture/ScreenFixture.h"

namespace ost {
namespace {

using test::TLogRecord;

// Each test builds a recording, loads it into a document and reaches it through a port on that
// document, then checks the saved workbook, the File Information items or the printed page.
// Documents are given the address of host_, a member of the base fixture, so the host outlives the
// documents local to a test body.
class TLogDocConvert : public test::TLogDocTest {
 protected:
  // CH01 and CH02 with a math channel; timer 1 holds records 0 and 2, timer 2 record 1 whose CH02
  // reads SKIP, timer 3 record 2.
  CString WriteSample() {
    test::TLogSpec spec = ThreeChannels();
    // 0x81 is bit 0 (timer 1) plus bit 7, which shows as flag S. With one decimal place 123 reads
    // 12.3; 0x7FFF reads +OVER.
    test::TLogRecordSpec r0 = TLogRecord(0x81, {123, 0x7FFF}, {5}, 1);
    test::TLogRecordSpec r1 = TLogRecord(0x02, {10, 0x8002}, {6}, 2);
    // 0x05 sets bits 0 and 2, so this record is listed under timers 1 and 3. Raw -50 with one
    // decimal reads -5.0, and 250 with two reads 2.5.
    test::TLogRecordSpec r2 = TLogRecord(0x05, {static_cast<uint16_t>(-50), 250}, {7}, 3);
    // One flag byte per timer: 0x02 gives B under timer 1 and 0x01 gives C under timer 3. The same
    // record therefore appears as "B--" in row 21 and "-C-" in row 39.
    r2.flags = {0x02, 0x00, 0x01};
    spec.records = {r0, r1, r2};
    return Write(spec, "log01.ktg");
  }
};

TEST_F(TLogDocConvert, TheWorkbookHoldsEachTimersRecordsStatusesAndFlags) {
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(WriteSample().c_str()));
  CKtTLogDocPort port(doc);
  // The new extension is added after the old one, giving log01.ktg.xlsx.
  const CString path = port.MakeConvertPath(u".xlsx");
  EXPECT_EQ(path, CString(Utf8ToUtf16(Path("log01.ktg.xlsx")).c_str()));
  CString written;
  ASSERT_EQ(port.Convert(path, CFileWriterFactory::GetInstance().CreateWriter(kWriterKeyXlsx), &written), 0);
  EXPECT_EQ(written, path);
  const std::string dump = test::DumpSheet(folder_.path(), Path("log01.ktg.xlsx"));
  // Each string is a run of whole consecutive rows, so an extra or missing row breaks the match. A
  // timer's block has its channel header 4 rows and its first record 7 rows below "Timer No.": 13,
  // 17, 20 for timer 1 and 23, 27, 30 for timer 2. Timer 2 has no CH02 column and one valid
  // measurement channel, because its single record reads SKIP there.
  for (const char* rows :
       {"7: Meas Ch.||#2.0\n8: Math Ch.||#1.0\n9: Interval Up||#3.0\n10: TLOG Start Time||2024/05/06|07:00:00|#0.0\n"
        "11: Damage Check||Not Damaged\n12: \n13: Timer No.||#1.0\n",
        "17: |||Ch.|CH01|CH02|CH31\n",
        "20: --S|2024/05/06|07:08:01|#0.375|#12.3|+OVER|#5.0\n21: B--|2024/05/06|07:08:03|#0.375|#-5.0|#2.5|#7.0\n"
        "22: \n23: Timer No.||#2.0\n24: Valid Meas Ch.||#1.0\n25: Valid Math Ch.||#1.0\n26: Data Count||#1.0\n"
        "27: |||Ch.|CH01|CH31\n",
        "30: ---|2024/05/06|07:08:02|#0.375|#1.0|#6.0\n31: \n32: Timer No.||#3.0\n", "36: |||Ch.|CH01|CH02|CH31\n",
        "39: -C-|2024/05/06|07:08:03|#0.375|#-5.0|#2.5|#7.0\n"})
    EXPECT_NE(dump.find(rows), std::string::npos) << rows << dump;
}

TEST_F(TLogDocConvert, FileInformationItemsAreTheDocumentsAndOnlyTicksAndCommentGoBack) {
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(WriteSample().c_str()));
  doc.SetComment(u"note");
  // The index is zero-based, so the timer item is expected as "2". The channel item still reads 2,
  // the count for the file, although timer 2 has one valid measurement channel.
  doc.SetCurrentTimer(1);
  CKtTLogDocPort port(doc);
  STLogFileInfo info;
  port.GetInfo(info);
  // The order follows the item indexes, since the loop compares by position.
  const char16_t* const expected[] = {u"log01.ktg",   u"KT100", u"SN0001", u"TLOG MESSAGE",
                                      u"2",           u"1",     u"3",      u"2024/05/06 07:00:00.000",
                                      u"Not Damaged", u"2",     u"note"};
  for (int i = 0; i < kTLogInfoItems; ++i) {
    EXPECT_EQ(info.texts[static_cast<size_t>(i)], CString(expected[i])) << i;
    EXPECT_EQ(info.flags[static_cast<size_t>(i)], 1) << i;
  }
  info.flags[kTLogInfoFileName] = 0;
  info.flags[kTLogInfoDeviceType] = 0;
  // SetInfo must ignore this text: the serial number below is still SN0001, while the flags and
  // the comment are taken over.
  info.texts[kTLogInfoSerialNo] = u"changed";
  info.texts[kTLogInfoComment] = u"new note";
  port.SetInfo(info);
  EXPECT_EQ(doc.GetPrintFlag(kTLogInfoFileName), 0);
  EXPECT_EQ(doc.GetPrintFlag(kTLogInfoDeviceType), 0);
  EXPECT_EQ(doc.GetPrintFlag(kTLogInfoSerialNo), 1);
  EXPECT_EQ(doc.GetSerialNo(), CString(u"SN0001"));
  EXPECT_EQ(doc.GetComment(), CString(u"new note"));
}

// Two records of one UTC minute on both sides of a local midnight, in a zone whose offset has
// seconds: each has its own date.
TEST_F(TLogDocConvert, RecordsOfOneMinuteAcrossALocalMidnightKeepTheirOwnDates) {
  // The POSIX offset counts west of UTC, so UTC is local time plus 0:44:30. Local 23:59:40 is
  // 00:44:10 UTC and local 00:00:20 is 00:44:50 UTC: one UTC minute, two local dates. TearDown
  // puts the zone back.
  setenv("TZ", "XYZ+0:44:30", 1);
  tzset();
  test::TLogSpec spec = ThreeChannels();
  test::TLogRecordSpec before = TLogRecord(0x01, {1, 2}, {3});
  before.time = test::TLogTimeOf(24, 5, 6, 23, 59, 40);
  test::TLogRecordSpec after = before;
  after.time = test::TLogTimeOf(24, 5, 7, 0, 0, 20);
  // A third record in the same UTC minute, after the date has changed, must keep the new date.
  test::TLogRecordSpec later = before;
  later.time = test::TLogTimeOf(24, 5, 7, 0, 0, 25);
  spec.records = {before, after, later};
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(Write(spec, "midnight.ktg").c_str()));
  // Without this precondition the dates below would prove nothing about records sharing a minute.
  ASSERT_EQ(doc.GetScan(1, 0)->time / 60, doc.GetScan(0, 0)->time / 60) << "one UTC minute";
  CKtTLogDocPort port(doc);
  ASSERT_EQ(
      port.Convert(port.MakeConvertPath(u".xlsx"), CFileWriterFactory::GetInstance().CreateWriter(kWriterKeyXlsx)), 0);
  const std::string dump = test::DumpSheet(folder_.path(), Path("midnight.ktg.xlsx"));
  for (const char* row :
       {"20: ---|2024/05/06|23:59:40|", "21: ---|2024/05/07|00:00:20|", "22: ---|2024/05/07|00:00:25|"})
    EXPECT_NE(dump.find(row), std::string::npos) << row << dump;
}

// The items unticked in File Information leave the printed page header; with none ticked only
// the page number line is printed (pdftotext reads the page).
TEST_F(TLogDocConvert, UntickedItemsLeaveThePrintedHeader) {
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(WriteSample().c_str()));
  CKtTLogDocPort port(doc);
  test::TestScreen screen({.client = {640, 400}});
  CGKtTLogRoot* root = doc.CreateRoot(nullptr, nullptr);
  ASSERT_NE(root, nullptr);
  screen.Host(root);
  screen.Pump();
  const auto printedHeader = [&](const std::string& name) {
    const std::string pdf = Path(name);
    // EXPECT is used because the ASSERT macros need a function returning void, and this lambda
    // returns the text.
    EXPECT_GE(screen.PrintToPdf(pdf), 1);
    return test::RunCommand("pdftotext -layout -f 1 -l 1 '" + pdf + "' - 2>&1");
  };
  STLogFileInfo info;
  port.GetInfo(info);
  const std::string all = printedHeader("all.pdf");
  for (const char* label : {"File Name", "Device Type", "Serial No.", "KT100", "log01.ktg", "Timer No."})
    EXPECT_NE(all.find(label), std::string::npos) << label << all;

  info.flags[kTLogInfoFileName] = 0;
  info.flags[kTLogInfoDeviceType] = 0;
  port.SetInfo(info);
  const std::string two = printedHeader("two.pdf");
  for (const char* gone : {"File Name", "Device Type", "KT100", "log01.ktg"})
    EXPECT_EQ(two.find(gone), std::string::npos) << gone << two;
  // These positive checks also support the absences above: if pdftotext had failed, its output
  // would hold none of these labels.
  for (const char* kept : {"Serial No.", "SN0001", "Meas Ch.", "Damage Check", "Timer No."})
    EXPECT_NE(two.find(kept), std::string::npos) << kept << two;

  info.flags.fill(0);
  port.SetInfo(info);
  const std::string none = printedHeader("none.pdf");
  // The page line shows that text was extracted, so the missing labels below mean an empty header
  // and not an empty output.
  EXPECT_NE(none.find("Page 1/ 1"), std::string::npos) << none;
  for (const char* gone : {"Serial No.", "Meas Ch.", "Damage Check", "Timer No.", "Comment"})
    EXPECT_EQ(none.find(gone), std::string::npos) << gone << none;
}

}  // namespace
}  // namespace ost
