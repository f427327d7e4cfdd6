/*
 * Checks how the TSV formats turn the lines of a report file into a signature, headers, measure
 * lines, blocks, groups and batch text. A test builds its file with ReportTextBuilder, stores it
 * through Path and passes an unopened handler to Read, ReadHeader or Load. Info and table headers
 * are searched only behind the last line that the format header used, so the order of the lines
 * decides a result as much as their text. Expected codes are plain numbers, with 0 for success.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/TextCodec.h"
#include "reports/text/TSVFormatKinds.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::ReportTextBuilder;

// gtest builds a new fixture object for each test, so a test starts with its own folder and with
// the file counter at 0.
class TSVFormatFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  // The counter gives each call its own file, f0.tre, then f1.tre, so the files of one test do not
  // overwrite each other while handlers still refer to them.
  CString Path(const ReportTextBuilder& b) {
    const std::string path = folder_.path() + "/f" + std::to_string(n_++) + ".tre";
    EXPECT_TRUE(b.WriteTo(path));
    return CString(Utf8ToUtf16(path));
  }
  // A template because the four readers are passed as their own types. The handler is local and
  // gone when Load returns, so the getters called afterwards must answer from what the format
  // object keeps.
  template <class Format>
  int Load(Format& format, const ReportTextBuilder& b) {
    CTSVHandlerFile handler(Path(b));
    return format.Load(handler);
  }
  test::TempFolder folder_{"tsvformat"};
  int n_ = 0;
};

// The magic is compared by its beginning and with case: QOMBX passes, qomb gives code 1. The kind
// text is compared with case as well, so "report data" is kept as read but gets kind code 1, the
// same code as manual data, instead of 0.
TEST_F(TSVFormatFiles, Signature) {
  struct Case {
    const char* what;
    ReportTextBuilder file;
    int code;
    const char16_t* magic;
    const char16_t* kind;
    int kindCode;
  };
  // A refused file still fills the getters: the qomb case returns 1 yet reports its magic, its
  // kind text and kind code 0. Without a kind line the kind text is the default "Manual Sample
  // Data", while a kind line whose first field is empty gives an empty text. Both end at kind code
  // 1.
  const Case cases[] = {
      {"magic with more letters", ReportTextBuilder(u"Report Data", u"V", u"QOMBX"), 0, u"QOMBX", u"Report Data", 0},
      {"magic in lower case", ReportTextBuilder(u"Report Data", u"V", u"qomb"), 1, u"qomb", u"Report Data", 0},
      {"the magic line alone", ReportTextBuilder(u""), 1, u"QOMB", u"Manual Sample Data", 1},
      {"kind in lower case", ReportTextBuilder(u"report data"), 0, u"QOMB", u"report data", 1},
      {"demand", ReportTextBuilder(u"Demand Report Data"), 0, u"QOMB", u"Demand Report Data", 5},
      {"integration", ReportTextBuilder(u"Integration Report Data"), 0, u"QOMB", u"Integration Report Data", 4},
      {"empty kind text", ReportTextBuilder(u"").Line({u"", u"V"}), 0, u"QOMB", u"", 1},
  };
  for (const Case& c : cases) {
    // A new object for each case, since the case with the magic line alone expects defaults that
    // an earlier file would have replaced.
    CTSVFormatData data;
    CTSVHandlerFile handler(Path(c.file));
    EXPECT_EQ(data.Read(handler), c.code) << c.what;
    EXPECT_EQ(data.GetMagic(), c.magic) << c.what;
    EXPECT_EQ(data.GetFileKind(), c.kind) << c.what;
    EXPECT_EQ(data.GetFileKindCode(), c.kindCode) << c.what;
  }
}

// The same lines are loaded twice, first with a Date Format line at the very end and then without
// it. That one line moves the start of the info and table search from behind "MODEL second" to the
// end of the file, which empties both headers.
TEST_F(TSVFormatFiles, HeaderParts) {
  CTSVFormatReportData data;
  const auto file = ReportTextBuilder(u"Report Data", u"Version 2.01.00")
                        .Line({u"Model", u"first"})
                        .Line({u"Serial No.", u"before"})  // before the last "Model": not searched
                        .Line({u"MODEL", u"second"})
                        .Line({u"File Status", u"Incomplete"})
                        .Line({u"Extra Data", u"e1"})
                        .Line({u"Extra Data", u"e2"})
                        .Channels(2)
                        .Line({u"Sum Unit", u"MWh", u"MWh"})
                        .Block(u"Hourly", u"2024/03/05 07:00:00", u"", {{u"Sum", u"1", u"2"}})
                        .Line({u"Date Format", u"DD/MM/YYYY"});
  ASSERT_EQ(Load(data, file), 0);
  CString line;
  // The last line with the key wins and is returned as written, so the key is in capitals here.
  EXPECT_EQ(data.GetFormatHeader().GetModel(), u"MODEL\tsecond");
  EXPECT_EQ(data.GetFormatHeader().GetDateFormat(&line), u"Date Format\tDD/MM/YYYY");
  EXPECT_EQ(line, u"Date Format\tDD/MM/YYYY");
  // The file has no Language Code line, so this is the default.
  EXPECT_EQ(data.GetFormatHeader().GetLanguageCode(), u"Language Code\tUS-ASCII");
  // The date format came last: the info and table headers are searched only after it.
  EXPECT_EQ(data.GetInfoHeader().GetSerialNo(), u"Serial No.\t ");
  EXPECT_EQ(data.GetInfoHeader().GetFileStatus(), u"File Status\tComplete");
  // The one entry is the built-in "Undef" entry; e1 and e2 lie before the Date Format line and are
  // not seen.
  EXPECT_EQ(data.GetInfoHeader().GetExtraDataList().GetCount(), 1);
  EXPECT_EQ(data.GetTableHeader().GetChRow(), u"");
  EXPECT_TRUE(data.GetDataStart().IsNull());
  EXPECT_EQ(data.GetVersion(), u"Version 2.01.00");

  // Without the Date Format line the format header ends at "MODEL second". File Status, both Extra
  // Data lines and the channel rows come after it and are found, while Serial No. stands before it
  // and keeps its default.
  CTSVFormatReportData plain;
  ASSERT_EQ(Load(plain, ReportTextBuilder(u"Report Data")
                            .Line({u"Model", u"first"})
                            .Line({u"Serial No.", u"before"})
                            .Line({u"MODEL", u"second"})
                            .Line({u"File Status", u"Incomplete"})
                            .Line({u"Extra Data", u"e1"})
                            .Line({u"Extra Data", u"e2"})
                            .Channels(2)
                            .Line({u"Sum Unit", u"MWh", u"MWh"})),
            0);
  EXPECT_EQ(plain.GetInfoHeader().GetSerialNo(), u"Serial No.\t ");
  EXPECT_EQ(plain.GetInfoHeader().GetFileStatus(), u"File Status\tIncomplete");
  const CTSVExtraDataList& extra = plain.GetInfoHeader().GetExtraDataList();
  // Three entries are the default one at the head of the list and then e1 and e2 in file order.
  ASSERT_EQ(extra.GetCount(), 3);
  TSVPosition pos = extra.GetHeadPosition();
  EXPECT_EQ(*CTSVRecordList::GetNext(pos), u"Extra Data\tUndef");
  EXPECT_EQ(*CTSVRecordList::GetNext(pos), u"Extra Data\te1");
  EXPECT_EQ(plain.GetTableHeader().GetChRow(&line), u"Ch\tCH001\tCH002");
  EXPECT_EQ(plain.GetTableHeader().GetSumUnitRow(&line), u"Sum Unit\tMWh\tMWh");
  EXPECT_EQ(line, u"Sum Unit\tMWh\tMWh");
  EXPECT_EQ(plain.GetTableHeader().GetTypeRow(), u"Type\tUndef");
  EXPECT_EQ(plain.GetTableHeader().GetKindRow(), u"Kind\tInst");
  EXPECT_TRUE(plain.GetDataStart().IsNull());  // the sum-unit row is the last line
}

// ReadHeader stops at the first line that is not a header line, so a later header key has no
// effect, unlike the late Date Format line in HeaderParts.
TEST_F(TSVFormatFiles, HeaderOnlyReading) {
  CTSVFormatData data;
  CTSVHandlerFile handler(Path(ReportTextBuilder(u"Report Data")
                                   .Line({u"Model", u"KT"})
                                   .Channels(2)
                                   .Line({u"Data Type", u"Hourly"})
                                   .Line({u"Model", u"late"})));
  ASSERT_EQ(data.ReadHeader(handler), 0);
  // The seven records are the magic line, the kind line, Model and four rows from Channels(2).
  // Data Type ends the reading, which is why the model stays KT and does not become "late".
  EXPECT_EQ(data.GetRecordList().GetCount(), 7);
  EXPECT_EQ(data.GetFormatHeader().GetModel(), u"Model\tKT");
  EXPECT_EQ(data.GetTableHeader().GetChRow().view(), u"Ch\tCH001\tCH002");

  // The header-only reading stops at a magic with more letters: no report text file.
  CTSVFormatData longer;
  CTSVHandlerFile other(Path(ReportTextBuilder(u"Report Data", u"V", u"QOMBX")));
  EXPECT_EQ(longer.ReadHeader(other), 1);
}

// Each file goes through all four readers, and the codes show which check a reader makes first. A
// wrong kind gives 7 from the manual reader and 6 from the other three.
TEST_F(TSVFormatFiles, ReaderCodes) {
  struct Case {
    const char* what;
    ReportTextBuilder file;
    int manual, report, demand, integration;
  };
  // Where both the signature and the kind are wrong, the order of the checks decides. For qomb
  // with a report kind the manual and demand readers answer with their kind codes 7 and 6, the
  // integration reader with signature code 1. The magic line alone counts as manual data by
  // default, so the manual reader passes its kind check and returns 1.
  const Case cases[] = {
      {"report file", ReportTextBuilder(u"Report Data").Channels(1), 7, 0, 6, 6},
      {"manual file", ReportTextBuilder(u"Manual Sample Data").Channels(1), 0, 6, 6, 6},
      {"demand file", ReportTextBuilder(u"Demand Report Data").Channels(1), 7, 6, 0, 6},
      {"integration file", ReportTextBuilder(u"Integration Report Data").Channels(1).Line({u"x"}), 7, 6, 6, 0},
      {"the magic line alone", ReportTextBuilder(u""), 1, 6, 6, 1},
      {"no magic, report kind", ReportTextBuilder(u"Report Data", u"V", u"qomb"), 7, 1, 6, 1},
  };
  for (const Case& c : cases) {
    // The readers are created anew for each file, so no kind or header from the previous case can
    // influence a code.
    CTSVFormatManualData manual;
    CTSVFormatReportData report;
    CTSVFormatDREData demand;
    CTSVFormatTRIData integration;
    EXPECT_EQ(Load(manual, c.file), c.manual) << c.what;
    EXPECT_EQ(Load(report, c.file), c.report) << c.what;
    EXPECT_EQ(Load(demand, c.file), c.demand) << c.what;
    EXPECT_EQ(Load(integration, c.file), c.integration) << c.what;
  }
  // A missing file: the manual reader's kind check comes first.
  const CString missing = CString(Utf8ToUtf16(folder_.path() + "/none.tre"));
  // No file means no kind line, so the default manual kind applies. The manual reader accepts it
  // and goes on to the open failure, 2; report and demand refuse the kind with 6. The integration
  // reader returns the open failure itself.
  CTSVHandlerFile h1(missing), h2(missing), h3(missing), h4(missing);
  CTSVFormatManualData manual;
  CTSVFormatReportData report;
  CTSVFormatDREData demand;
  CTSVFormatTRIData integration;
  EXPECT_EQ(manual.Load(h1), 2);
  EXPECT_EQ(report.Load(h2), 6);
  EXPECT_EQ(demand.Load(h3), 6);
  EXPECT_EQ(integration.Load(h4), 2);
}

// Measure lines are whatever follows the table header, without a look at their content. The empty
// line and the Data Type line count too, which makes five.
TEST_F(TSVFormatFiles, ManualMeasureLines) {
  CTSVFormatManualData manual;
  ASSERT_EQ(Load(manual, ReportTextBuilder(u"Manual Sample Data")
                             .Channels(2)
                             .Line({u"2024/01/01 00:00:00", u"1", u"2"})
                             .Line({u"Ave", u"3"})
                             .Line({u""})
                             .Line({u"Data Type", u"x"})
                             .Line({u"z"})),
            0);
  EXPECT_EQ(manual.GetMeasureDataList().GetCount(), 5);
  // A header key among them moves the parts' search past it (here the format header's).
  CTSVFormatManualData moved;
  // Model after "m" becomes the last line of the format header. The channel rows now lie before
  // the point where the table search starts, so no table header is found and "m" is not a measure
  // line. Load still returns 0.
  ASSERT_EQ(Load(moved, ReportTextBuilder(u"Manual Sample Data").Channels(2).Line({u"m"}).Line({u"Model", u"x"})), 0);
  EXPECT_EQ(moved.GetMeasureDataList().GetCount(), 0);
  CTSVFormatManualData empty;
  ASSERT_EQ(Load(empty, ReportTextBuilder(u"Manual Sample Data").Line({u"Model", u"x"}).Line({u"m"})), 0);
  EXPECT_EQ(empty.GetMeasureDataList().GetCount(), 0);  // no table header: no data part
}

// The blocks of a report file: each case lists the kind-line count of every block found.
TEST_F(TSVFormatFiles, ReportBlocks) {
  using F = ReportTextBuilder::Fields;
  // A block is a Data Type line, then Time and Status if present in that order, then one or more
  // kind lines. The first place that does not fit ends the sequence; the blocks before it are kept
  // and Load still succeeds.
  struct Case {
    const char* what;
    ReportTextBuilder file;
    std::vector<int> kinds;
  };
  const auto head = [] { return ReportTextBuilder(u"Report Data").Channels(1); };
  // Kind lines may repeat and come in any order, so Max, Max, Ave is one block of three. A Data
  // Type line followed directly by a new Data Type line has no kind line, so the list stays empty
  // and the complete block behind it is not reached.
  const Case cases[] = {
      {"two blocks", head().Block(u"Hourly", u"t1", u"s", {F{u"Ave", u"1"}, F{u"Max", u"2"}})
                         .Block(u"Hourly", u"t2", u"s", {F{u"Ave", u"1"}, F{u"Max", u"2"}}),
       {2, 2}},
      {"Max, Max, Ave", head().Block(u"Daily", u"t", u"s", {F{u"Max", u"1"}, F{u"Max", u"2"}, F{u"Ave", u"3"}}),
       {3}},
      {"status before time ends the blocks",
       head().Line({u"Data Type", u"Daily"}).Line({u"Status", u"s"}).Line({u"Time", u"t"}).Line({u"Ave", u"1"}),
       {}},
      {"Data Type, Time, Status at the end", head().Block(u"Daily", u"t", u"s", {F{u"Ave", u"1"}})
                                                 .Line({u"Data Type", u"Daily"})
                                                 .Line({u"Time", u"t"})
                                                 .Line({u"Status", u"s"}),
       {1}},
      {"kind line first: default time and status", head().Block(u"Daily", u"", u"", {F{u"Ave", u"1"}}), {1}},
      {"a block without kind line ends the sequence",
       head().Block(u"Daily", u"t", u"s", {}).Block(u"Daily", u"t", u"s", {F{u"Sum", u"1"}}), {}},
      {"all kind keys", head().Block(u"Free", u"t", u"", {F{u"ave"}, F{u"Min"}, F{u"Sum"}, F{u"Inst"}, F{u"Count"},
                                                          F{u"Total"}, F{u"MAX"}}),
       {7}},
  };
  for (const Case& c : cases) {
    CTSVFormatReportData report;
    ASSERT_EQ(Load(report, c.file), 0) << c.what;
    std::vector<int> kinds;
    // One entry per block, so comparing the vectors checks the number of blocks as well as the
    // kind lines in each.
    for (const auto& block : report.GetOperationBlockList()) kinds.push_back(block->GetKindDataList().GetCount());
    EXPECT_EQ(kinds, c.kinds) << c.what;
  }

  // The first block has neither Time nor Status and shows their defaults. The second has Elapsed
  // Time in place of Time, which is accepted as its time row but makes IsClockTime 0.
  CTSVFormatReportData report;
  ASSERT_EQ(Load(report, head().Block(u"Daily", u"", u"", {F{u"Ave", u"1"}})
                             .Line({u"Data Type", u"Weekly"})
                             .Line({u"Elapsed Time", u"x", u"0001:00:00"})
                             .Line({u"Max", u"9"})),
            0);
  const CTSVOperationBlockList& blocks = report.GetOperationBlockList();
  ASSERT_EQ(blocks.GetCount(), 2);
  EXPECT_EQ(blocks.GetAt(0).GetHeader().GetTimeRow(), u"Time\t1970/01/01 00:00:00");
  EXPECT_EQ(blocks.GetAt(0).GetHeader().GetStatusRow(), u"Status\t ");
  EXPECT_EQ(blocks.GetAt(0).GetHeader().IsClockTime(), 1);
  EXPECT_EQ(blocks.GetAt(1).GetDataType(), u"Data Type\tWeekly");
  EXPECT_EQ(blocks.GetAt(1).GetHeader().IsClockTime(), 0);
  // Null because Max, the last line of the second block, is also the last line of the file.
  EXPECT_TRUE(blocks.GetLastBlockEnd().IsNull());
}

// The lines after the blocks are collected separately and do not add to the block count, which
// stays 2.
TEST_F(TSVFormatFiles, BatchAndTextInformation) {
  using F = ReportTextBuilder::Fields;
  auto file = ReportTextBuilder(u"Report Data")
                  .Channels(1)
                  .Block(u"Batch", u"t", u"s", {F{u"Sum", u"1"}})
                  .Block(u"Batch", u"t", u"s", {F{u"Sum", u"2"}});
  // One line more than is kept of each sort: comments 0 to 2 of the four and text fields 0 to 23
  // of the 25 can be read back.
  for (int i = 0; i < 4; ++i) file.Line({u"Batch Comment", u"c" + std::u16string(1, u'0' + i), u"b", u"c"});
  for (int i = 0; i < 25; ++i) file.Line({u"Text Field", u"t" + std::u16string(1, u'A' + i), u"v"});
  file.Line({u"Batch Info Data", u"first", u"1"}).Line({u"Batch Info Data", u"last", u"2"});
  CTSVFormatReportData report;
  ASSERT_EQ(Load(report, file), 0);
  EXPECT_EQ(report.GetOperationBlockList().GetCount(), 2);
  const STSVBatchTextInfo& info = report.GetBatchTextInfo();
  EXPECT_TRUE(info.HasBatchInfo());
  CString a, b, c;
  info.GetBatchInfo(a, b);
  // Of two Batch Info Data lines the later one replaces the earlier.
  EXPECT_EQ(a, u"last");
  EXPECT_EQ(b, u"2");
  info.GetBatchComment(0, a, b, c);
  EXPECT_EQ(a, u"c0");
  info.GetBatchComment(2, a, b, c);
  EXPECT_EQ(a, u"c2");
  // An index past the kept comments clears the output strings; a still holds "c2" from the call
  // before, so leftovers would show here.
  info.GetBatchComment(3, a, b, c);
  EXPECT_EQ(a + b + c, u"");
  info.GetTextField(23, a, b);
  // Index 23 is the last text field kept, and 'A' + 23 is 'X'.
  EXPECT_EQ(a, u"tX");
  info.GetTextField(24, a, b);
  EXPECT_EQ(a + b, u"");
  CTSVFormatReportData none;
  ASSERT_EQ(Load(none, ReportTextBuilder(u"Report Data").Channels(1)), 0);
  EXPECT_FALSE(none.GetBatchTextInfo().HasBatchInfo());
}

// Groups stand between the table header and the blocks. The tests cover a group that is not
// accepted, a file that ends after its groups, and two groups followed by a block.
TEST_F(TSVFormatFiles, IntegrationGroups) {
  using F = ReportTextBuilder::Fields;
  const auto head = [] { return ReportTextBuilder(u"Integration Report Data").Channels(2); };
  {
    // Without an Index line the lines do not form a group. The search for blocks does not skip
    // them, so the Hourly block is not found either, and Load returns 0 with both lists empty.
    CTSVFormatTRIData tri;
    EXPECT_EQ(Load(tri, head()
                            .Line({u"Integration Group Name", u"G"})
                            .Line({u"Integration Group Ch", u"1"})
                            .Line({u"Integration Group Color", u"1"})
                            .Block(u"Hourly", u"t", u"s", {F{u"Sum", u"1"}})),
              0);
    EXPECT_EQ(tri.GetDispGroupList().GetCount(), 0);
    EXPECT_EQ(tri.GetOperationBlockList().GetCount(), 0);
  }
  {
    CTSVFormatTRIData tri;
    // A good group with nothing after it gives 6, the code this reader also uses for a wrong kind.
    EXPECT_EQ(Load(tri, head().Group(u"G", u"1", {u"CH001"}, {u"3"})), 6);
  }
  CTSVFormatTRIData tri;
  // The second group has no name line and gives its index twice; the later 9 replaces 8 and does
  // not start a third group.
  ASSERT_EQ(Load(tri, head()
                          .Group(u"First", u"7", {u"CH001", u"CH002"}, {u"12", u""})
                          .Line({u"Integration Group Index", u"8"})
                          .Line({u"Integration Group Ch", u"CH002"})
                          .Line({u"Integration Group Index", u"9"})  // a repeat overwrites and counts
                          .Line({u"Integration Group Color", u"x5"})
                          .Block(u"Hourly", u"t", u"s", {F{u"Sum", u"1", u"2"}})),
            0);
  const CTSVDispGroupInfoList& groups = tri.GetDispGroupList();
  ASSERT_EQ(groups.GetCount(), 2);
  const CTSVDispGroupInfo& first = groups.GetAt(0);
  EXPECT_EQ(first.GetName(), u"First");
  EXPECT_EQ(first.GetIndex(), u"7");
  EXPECT_EQ(first.GetChannelCount(), 2);
  EXPECT_EQ(first.GetChannelId(1), u"CH002");
  // Two channels have the indexes 0 and 1, so 2 and -1 are out of range and give an empty id.
  EXPECT_EQ(first.GetChannelId(2), u"");
  EXPECT_EQ(first.GetChannelId(-1), u"");
  EXPECT_EQ(first.GetChannelColor(0), 12);
  // Color 0 stands for an empty field here, for an index without a channel below, and for "x5" in
  // the second group, which does not start with a digit.
  EXPECT_EQ(first.GetChannelColor(1), 0);
  EXPECT_EQ(first.GetChannelColor(5), 0);
  EXPECT_EQ(groups.GetAt(1).GetIndex(), u"9");
  EXPECT_EQ(groups.GetAt(1).GetName(), u"");
  EXPECT_EQ(groups.GetAt(1).GetChannelColor(0), 0);
  EXPECT_EQ(tri.GetOperationBlockList().GetCount(), 1);
}

}  // namespace
}  // namespace ost
