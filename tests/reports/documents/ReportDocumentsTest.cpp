/*
 * Writes small report files into a temporary folder, loads them with the document classes and
 * compares what the documents then hold: header fields, block lists, channel name mode and sum
 * bars. Text goes from a builder through Write or WriteBytes to a path, and that path goes to
 * LoadFile. A document takes one file in its life, so the tests make a new document for each file
 * they expect to open. The fixture points the registry root at the temporary folder and puts the
 * environment and language back afterwards, because both outlive a single test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Locale.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "reports/documents/DemandReportDocument.h"
#include "reports/documents/RMCManualDoc.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/documents/SumBarData.h"
#include "reports/documents/TRIntegrationDocument.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::ReportTextBuilder;
using F = ReportTextBuilder::Fields;

// Unwraps the strings so that a whole list can be compared with a literal in one check, which
// covers its length and order too.
std::vector<std::u16string> Strs(const std::vector<CString>& v) {
  std::vector<std::u16string> out;
  for (const CString& s : v) out.push_back(s.str());
  return out;
}

// Each test runs with its own registry under OSTREVAN_ROOT and an application profile on it.
class ReportDocuments : public ::testing::Test {
 protected:
  // The root variable is set before the profile exists, so the profile works under the temporary
  // folder from its first call. The old value is copied into a std::string first, because setenv
  // may invalidate the pointer that getenv returned.
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    if (const char* old = std::getenv("OSTREVAN_ROOT")) savedRoot_ = old;
    setenv("OSTREVAN_ROOT", (folder_.path() + "/root").c_str(), 1);
    saved_ = GetSystemDefaultLangID();
    SetSystemDefaultLangID(0x0409);
    profile_ = std::make_unique<CWinAppProfile>(u"Ostrevan");
    profile_->SetRegistryKey(u"Tarvesko");
  }
  // The profile goes first, while the root still points at the temporary folder. An empty
  // savedRoot_ stands for "there was no earlier value", and the variable is then removed instead
  // of being set to an empty text.
  void TearDown() override {
    profile_.reset();
    if (savedRoot_.empty())
      unsetenv("OSTREVAN_ROOT");
    else
      setenv("OSTREVAN_ROOT", savedRoot_.c_str(), 1);
    SetSystemDefaultLangID(saved_);
  }
  // Takes finished bytes, for the very wide files that are not put together with the builder. The
  // write is checked with EXPECT because gtest's ASSERT macros return without a value and so
  // cannot be used in a function that returns one.
  CString WriteBytes(const std::string& bytes, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(test::WriteFile(path.c_str(), std::vector<uint8_t>(bytes.begin(), bytes.end())));
    return CString(Utf8ToUtf16(path));
  }
  CString Write(const ReportTextBuilder& b, const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_TRUE(b.WriteTo(path));
    return CString(Utf8ToUtf16(path));
  }
  // Builds the header rows of a report with two channels; callers append blocks after them. The
  // parameters steer what the tests look at: fileData sets the report kinds, mathSet decides
  // whether sum bars are made, and chId = false leaves out the row that name mode 1 depends on.
  static ReportTextBuilder ReportFile(std::u16string_view fileData = u"Hourly", bool chId = true,
                                      std::u16string_view mathSet = u"Sum") {
    ReportTextBuilder b(u"Report Data", u"Version 3.02.01");
    b.Line({u"Model", u"KT2000"})
        .Line({u"Language Code", u"UTF-8"})
        .Line({u"File Status", u"Incomplete"})
        .Line({u"Serial No.", u"S123"})
        .Line({u"File Data", fileData})
        .Line({u"Math Set", u"Ave", mathSet})
        .Line({u"Start Time", u"2024/03/05 00:00:00"})
        .Line({u"Unit No.", u"U7"})
        .Line({u"Ch", u"CH001", u"CH002"});
    if (chId) b.Line({u"Ch Id", u"I1", u"I2"});
    b.Line({u"Tag", u"T1", u"T2"}).Line({u"Unit", u"kWh", u"kWh"});
    return b;
  }
  // Reads through a second profile object opened with the same two names as in SetUp. The default
  // of -1 is a mode no test stores, so it would show that the entry is absent.
  int StoredMode(const char16_t* section) {
    CWinAppProfile reader(u"Ostrevan");
    reader.SetRegistryKey(u"Tarvesko");
    return static_cast<int>(reader.GetProfileInt(section, u"Channel Name Mode", -1));
  }

  // Declared first and therefore destroyed last, after the profile that works inside this folder.
  test::TempFolder folder_{"rmvdoc"};
  LANGID saved_ = 0;
  std::string savedRoot_;
  std::unique_ptr<CWinAppProfile> profile_;
};

TEST_F(ReportDocuments, ReportDocumentFields) {
  // The second block is written line by line to give it what the first lacks: an unknown data
  // type, an elapsed time that stands in the row's third field, and no status line. The "Batch
  // Comment" row after it must not be counted as one of the block's lines.
  const CString path = Write(ReportFile(u"Hourly")
                                 .Block(u"Hourly", u"2024/03/05 01:00:00_500", u"s1\tEr\tPw",
                                        {F{u"Ave", u"1", u"2"}, F{u"Sum", u"3", u"4"}, F{u"Max", u"5", u"6"}})
                                 .Line({u"Data Type", u"Mystery"})
                                 .Line({u"Elapsed Time", u"x", u"0001:00:00_250"})
                                 .Line({u"Sum", u"7", u"8"})
                                 .Line({u"Ave", u"9", u"10"})
                                 .Line({u"Min", u"11", u"12"})
                                 .Line({u"Max", u"13", u"14"})
                                 .Line({u"Batch Comment", u"a", u"b", u"c"}),
                             "r.tre");
  CGRMCReportDocument doc(nullptr, 0, nullptr);
  doc.LoadLabels(kRMVLabelIds, 22);
  ASSERT_TRUE(doc.LoadFile(path));
  EXPECT_EQ(doc.m_fileKind, u"Report Data");
  EXPECT_EQ(doc.m_version, u"Version 3.02.01");
  EXPECT_EQ(doc.m_model, u"KT2000");
  EXPECT_EQ(doc.m_languageCode, u"UTF-8");
  EXPECT_EQ(doc.m_fileStatus, u"Incomplete");
  EXPECT_EQ(doc.m_serialNo, u"S123");
  EXPECT_EQ(doc.m_unitNo, u"U7");
  EXPECT_EQ(doc.m_startTime, u"2024/03/05 00:00:00");
  EXPECT_EQ(doc.m_manualSample, 0);
  EXPECT_EQ(doc.m_channelCount, 2);
  EXPECT_EQ(Strs(doc.m_channels), (std::vector<std::u16string>{u"CH001", u"CH002"}));
  EXPECT_EQ(Strs(doc.m_channelIds), (std::vector<std::u16string>{u"I1", u"I2"}));
  EXPECT_EQ(Strs(doc.m_tags), (std::vector<std::u16string>{u"T1", u"T2"}));
  EXPECT_EQ(Strs(doc.m_units), (std::vector<std::u16string>{u"kWh", u"kWh"}));
  EXPECT_EQ(doc.m_hasSum, 1);
  // "_" becomes "." in the block times only; an unknown Data Type is kind 0.
  EXPECT_EQ(Strs(doc.m_blockTimes), (std::vector<std::u16string>{u"2024/03/05 01:00:00.500", u"0001:00:00.250"}));
  // 1 marks a block with a clock time, 0 one whose time came from an "Elapsed Time" row.
  EXPECT_EQ(doc.m_blockTimeKinds, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(doc.m_blockKinds, (std::vector<int32_t>{2, 0}));
  // The mask joins the kinds of the blocks: 2 for Hourly, and the unknown kind 0 adds no bit.
  EXPECT_EQ(doc.m_kindsMask, 2);
  EXPECT_EQ(Strs(doc.m_blockStatusLines), (std::vector<std::u16string>{u"Status\ts1\tEr\tPw", u"Status\t "}));
  // Blocks of 3 and 4 lines: each block's own lines, empty past its end.
  EXPECT_EQ(doc.m_linesPerBlock, 4);
  EXPECT_EQ(doc.m_records.size(), 7u);
  EXPECT_EQ(doc.GetBlockLineCount(0), 3);
  EXPECT_EQ(doc.GetBlockRecord(0, 2).GetText(), u"Max\t5\t6");
  EXPECT_EQ(doc.GetBlockRecord(0, 3).GetText(), u"");
  EXPECT_EQ(doc.GetBlockRecord(1, 0).GetText(), u"Sum\t7\t8");
  EXPECT_EQ(doc.GetBlockRecord(1, 3).GetText(), u"Max\t13\t14");
  EXPECT_EQ(doc.GetBlockRecord(1, 4).GetText(), u"");
  EXPECT_EQ(doc.GetBlockRecord(2, 0).GetText(), u"");
  CString a, b, c;
  // The row's three texts come back separately, in file order, which the joined "abc" shows.
  doc.GetBatchComment(0, a, b, c);
  EXPECT_EQ(a + b + c, u"abc");
  // A batch comment by itself does not count as batch information.
  EXPECT_FALSE(doc.HasBatchInfo());
  // The labels: 20 entries, the last two ids not kept.
  EXPECT_NE(doc.GetLabel(19), nullptr);
  EXPECT_EQ(doc.GetLabel(20), nullptr);
  EXPECT_EQ(doc.GetLabel(-1), nullptr);
  doc.SetLabel(0, u"Serial");
  EXPECT_EQ(CString(doc.GetLabel(0)), u"Serial");
  doc.LoadLabel(0, 999999);  // an id without text empties the entry
  EXPECT_EQ(CString(doc.GetLabel(0)), u"");
  EXPECT_FALSE(doc.LoadFile(path));  // a document loads once
}

TEST_F(ReportDocuments, PathParts) {
  CGRMCReportDocument doc(nullptr, 0, nullptr);
  // Makes the folder 2981 characters long whatever the temporary path is, so with
  // "/report.name.tre" the whole path has 2997. A fixed path buffer of a few hundred characters
  // would cut it. The folder is not created: the split works on the text alone.
  const std::string folder = folder_.path() + "/" + std::string(3000 - folder_.path().size() - 20, 'd');
  doc.SplitPathName(CString(Utf8ToUtf16(folder + "/report.name.tre")));
  EXPECT_EQ(doc.m_drive, u"");
  // The folder keeps its closing slash and the extension its dot, so the parts can be joined again
  // without adding anything.
  EXPECT_EQ(doc.m_folder, CString(Utf8ToUtf16(folder + "/")));
  // Only the last dot starts the extension; the earlier one stays in the name.
  EXPECT_EQ(doc.m_fileName, u"report.name");
  EXPECT_EQ(doc.m_extension, u".tre");
  EXPECT_EQ(doc.m_fileNameWithExtension, u"report.name.tre");
  EXPECT_EQ(doc.GetPathName(), CString(Utf8ToUtf16(folder + "/report.name.tre")));
  EXPECT_GT(doc.GetPathName().GetLength(), 2900);
  // A second split must replace the parts of the first: neither the long folder nor ".tre" may
  // survive in a path that has no such part.
  doc.SplitPathName(u"plain");
  EXPECT_EQ(doc.GetPathName(), u"plain");
  EXPECT_EQ(doc.m_extension, u"");
  // The base class opens nothing and has plain defaults; the derived documents supply the loading.
  CGRMVDocument base(nullptr, 0, nullptr);
  EXPECT_FALSE(base.LoadFile(u"x"));
  EXPECT_EQ(base.GetChannelNameMode(), 0);
  EXPECT_EQ(base.CloseFile(), 1);
}

// Each text file is well formed and has an extension that suits the document, so what makes
// LoadFile return false is the kind of report named in the content.
TEST_F(ReportDocuments, WrongKindsFail) {
  CGRMCReportDocument report(nullptr, 0, nullptr);
  EXPECT_FALSE(report.LoadFile(Write(ReportTextBuilder(u"Manual Sample Data").Channels(1), "m.tre")));
  CGRMCManualDoc manual(nullptr, 0, nullptr);
  EXPECT_FALSE(manual.LoadFile(Write(ReportFile(), "r.tmn")));
  CGDemandReportDocument demand(nullptr, 0, nullptr);
  EXPECT_FALSE(demand.LoadFile(Write(ReportFile(), "r.dre")));
  CGTRIntegrationDocument tri(nullptr, 0, nullptr);
  EXPECT_FALSE(tri.LoadFile(Write(ReportFile(), "r.tri")));
  CGRMCReportDocument rbi(nullptr, 0, nullptr);
  // The same text opens under the name "r.tre" in other tests, so here the extension decides how
  // the content is read.
  EXPECT_FALSE(rbi.LoadFile(Write(ReportFile(), "text.RBI")));  // a text file is no binary report
}

TEST_F(ReportDocuments, ChannelNameModeInTheProfile) {
  // By the setters used further down, mode 0 is the channel name, 1 the tag number and 2 the tag
  // comment. Mode 1 needs the "Ch Id" row: without it the manual and report documents fall back to
  // 0, while the integration document keeps 1.
  struct Case {
    const char* what;
    int stored;
    bool chId;
    int manual, report, integration;
  };
  const Case cases[] = {
      {"mode 1 without Ch Id", 1, false, 0, 0, 1},
      {"mode 1 with Ch Id", 1, true, 1, 1, 1},
      {"mode 2 without Ch Id", 2, false, 2, 2, 2},
  };
  for (const Case& c : cases) {
    // Each document class has its own section. They are rewritten for every case, so a mode left
    // by the case before cannot decide the result.
    for (const char16_t* section :
         {u"Parameter RMCManualDocument", u"Parameter RMCReportDocument", u"Parameter TRIntegrationDocument"})
      ASSERT_TRUE(profile_->WriteProfileInt(section, u"Channel Name Mode", c.stored));
    ReportTextBuilder manualFile(u"Manual Sample Data");
    manualFile.Line({u"Ch", u"CH001"});
    if (c.chId) manualFile.Line({u"Ch Id", u"I1"});
    manualFile.Line({u"2024/01/01", u"1"});
    CGRMCManualDoc manual(nullptr, 0, nullptr);
    ASSERT_TRUE(manual.LoadFile(Write(manualFile, "m.tmn"))) << c.what;
    EXPECT_EQ(manual.GetChannelNameMode(), c.manual) << c.what;
    CGRMCReportDocument report(nullptr, 0, nullptr);
    ASSERT_TRUE(report.LoadFile(Write(ReportFile(u"Hourly", c.chId), "r.tre"))) << c.what;
    EXPECT_EQ(report.GetChannelNameMode(), c.report) << c.what;
    ReportTextBuilder triFile(u"Integration Report Data");
    triFile.Line({u"Ch", u"CH001"});
    if (c.chId) triFile.Line({u"Ch Id", u"I1"});
    triFile.Line({u"x"});
    CGTRIntegrationDocument tri(nullptr, 0, nullptr);
    ASSERT_TRUE(tri.LoadFile(Write(triFile, "t.tri"))) << c.what;
    EXPECT_EQ(tri.GetChannelNameMode(), c.integration) << c.what;
  }
  // The mode is written when the document closes.
  CGRMCReportDocument report(nullptr, 0, nullptr);
  ASSERT_TRUE(report.LoadFile(Write(ReportFile(), "r.tre")));
  // A setter returns the mode it replaces. The first call gives the stored 2 and sets 0, the
  // second gives that 0 and sets 1, and 1 is what closing then stores.
  EXPECT_EQ(report.SetChannelNameChannel(), 2);  // the stored mode of the last case
  EXPECT_EQ(report.SetChannelNameTagNo(), 0);
  EXPECT_EQ(StoredMode(u"Parameter RMCReportDocument"), 2);
  EXPECT_EQ(report.CloseFile(), 1);
  EXPECT_EQ(StoredMode(u"Parameter RMCReportDocument"), 1);
  CGRMCManualDoc manual(nullptr, 0, nullptr);
  ASSERT_TRUE(manual.LoadFile(Write(ReportTextBuilder(u"Manual Sample Data").Channels(1), "m.tmn")));
  manual.SetChannelNameChannel();
  manual.CloseFile();
  EXPECT_EQ(StoredMode(u"Parameter RMCManualDocument"), 0);
  // Closing does not make a document ready for another file; the once-only rule still holds.
  EXPECT_FALSE(manual.LoadFile(Write(ReportTextBuilder(u"Manual Sample Data").Channels(1), "m.tmn")));
  CGTRIntegrationDocument tri(nullptr, 0, nullptr);
  ASSERT_TRUE(tri.LoadFile(Write(ReportTextBuilder(u"Integration Report Data").Channels(1).Line({u"x"}), "t.tri")));
  tri.SetChannelNameTagComment();
  tri.CloseFile();
  EXPECT_EQ(StoredMode(u"Parameter TRIntegrationDocument"), 2);
  // The hive lies under the root.
  EXPECT_EQ(GetUserMakerFolder().rfind(folder_.path() + "/root/", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(GetUserMakerFolder() + "/Registry/HKCU.reg"));
}

TEST_F(ReportDocuments, ManualDocumentFields) {
  CGRMCManualDoc doc(nullptr, 0, nullptr);
  ASSERT_TRUE(doc.LoadFile(Write(ReportTextBuilder(u"Manual Sample Data", u"Version 1.0")
                                     .Line({u"Model", u"M1"})
                                     .Line({u"Serial No.", u"S9"})
                                     .Line({u"Start Time", u"2024/01/01 00:00:00"})
                                     .Line({u"Ch", u"CH001", u"CH002", u"CH003"})
                                     .Line({u"Tag", u"A"})
                                     .Line({u"2024/01/01 01:00:00", u"1", u"2", u"3"})
                                     .Line({u"2024/01/01 02:00:00", u"4", u"5", u"6"}),
                                 "m.tmn")));
  EXPECT_EQ(doc.m_manualSample, 1);
  EXPECT_EQ(doc.m_model, u"M1");
  EXPECT_EQ(doc.m_serialNo, u"S9");
  // The file has no "Unit No." and no "File Status" row. The document then shows a single space
  // and "Complete", so code that tests the unit number for emptiness would not see it as absent.
  EXPECT_EQ(doc.m_unitNo, u" ");
  EXPECT_EQ(doc.m_fileStatus, u"Complete");
  // This document keeps the whole line with its title, whereas the report document keeps only the
  // time.
  EXPECT_EQ(doc.m_startTime, u"Start Time\t2024/01/01 00:00:00");
  EXPECT_EQ(doc.m_languageCode, u"");
  EXPECT_EQ(doc.m_channelCount, 3);
  // The tags are filled up to the channel count, so one tag for three channels leaves two empty
  // entries and an index below m_channelCount is valid.
  EXPECT_EQ(Strs(doc.m_tags), (std::vector<std::u16string>{u"A", u"", u""}));
  ASSERT_EQ(doc.m_measureRecords.size(), 2u);
  // Field 0 is the time, so channel n stands in field n counted from 1; field 3 is the value of
  // CH003.
  EXPECT_EQ(doc.m_measureRecords[1].GetField(3), u"6");
  CGRMCManualDoc none(nullptr, 0, nullptr);
  // A "Ch" row without names gives no channels, but the data line after it is still kept as a
  // record.
  ASSERT_TRUE(none.LoadFile(Write(ReportTextBuilder(u"Manual Sample Data").Line({u"Ch"}).Line({u"m"}), "n.tmn")));
  EXPECT_EQ(none.m_channelCount, 0);
  EXPECT_TRUE(none.m_channels.empty());
  EXPECT_EQ(none.m_measureRecords.size(), 1u);
}

TEST_F(ReportDocuments, DemandAndIntegrationDocuments) {
  CGDemandReportDocument demand(nullptr, 0, nullptr);
  ASSERT_TRUE(demand.LoadFile(Write(ReportTextBuilder(u"Demand Report Data")
                                        .Line({u"Model", u"D"})
                                        .Line({u"Unit No.", u"U"})
                                        .Line({u"Demand Group Name", u"G1", u"G2"})
                                        .Line({u"Unit", u"kW", u"kW", u"kVA"})
                                        .Block(u"Free", u"2024/01/01 00:00:00_000", u"s", {F{u"Ave", u"1"}, F{u"Max", u"2"}})
                                        .Block(u"Free", u"", u"", {F{u"Ave", u"3"}}),
                                    "d.dre")));
  // This document counts groups instead of channels. The units follow their own row, so three
  // units stay beside two groups.
  EXPECT_EQ(demand.m_groupCount, 2);
  EXPECT_EQ(demand.m_channelCount, 0);
  EXPECT_EQ(demand.m_unitNo, u"");
  EXPECT_EQ(Strs(demand.m_groupNames), (std::vector<std::u16string>{u"G1", u"G2"}));
  EXPECT_EQ(Strs(demand.m_units), (std::vector<std::u16string>{u"kW", u"kW", u"kVA"}));
  // Unlike in the report document, "_" is left as it is here. A block with an empty time gets the
  // text of the epoch's start instead of staying empty.
  EXPECT_EQ(Strs(demand.m_blockTimes), (std::vector<std::u16string>{u"2024/01/01 00:00:00_000", u"1970/01/01 00:00:00"}));
  EXPECT_EQ(demand.m_records.size(), 3u);
  // The first block has two lines, so the first line of block 1 is record 2. An index past the
  // last block gives empty text.
  EXPECT_EQ(demand.GetBlockFirstRecord(1), u"Ave\t3");
  EXPECT_EQ(demand.GetBlockFirstRecord(2), u"");
  EXPECT_FALSE(demand.LoadFile(u"again"));

  CGTRIntegrationDocument tri(nullptr, 0, nullptr);
  ASSERT_TRUE(tri.LoadFile(Write(ReportTextBuilder(u"Integration Report Data")
                                     .Line({u"Ch", u"CH001", u"CH002"})
                                     .Line({u"Tag", u"T1", u"T2", u"T3"})
                                     .Line({u"Unit", u"kWh"})
                                     .Group(u"G", u"1", {u"CH001"}, {u"4"})
                                     .Block(u"Hourly", u"2024/01/01 01:00:00", u"s", {F{u"Sum", u"1", u"2"}}),
                                 "t.tri")));
  EXPECT_EQ(tri.m_channelCount, 2);
  // Tags and units keep the length of their own rows, here 3 and 1 beside two channels. They are
  // neither cut nor filled as the manual document's tags are, so an index below m_channelCount may
  // lie outside them.
  EXPECT_EQ(Strs(tri.m_tags), (std::vector<std::u16string>{u"T1", u"T2", u"T3"}));
  EXPECT_EQ(Strs(tri.m_units), (std::vector<std::u16string>{u"kWh"}));
  EXPECT_TRUE(tri.m_channelIds.empty());
  // An ASSERT, because the next line reads entry 0 and must not run on an empty list.
  ASSERT_EQ(tri.GetIntegrationData()->GetDispGroupList().GetCount(), 1);
  EXPECT_EQ(tri.GetIntegrationData()->GetDispGroupList().GetAt(0).GetChannelColor(0), 4);
  EXPECT_EQ(Strs(tri.m_blockTimes), (std::vector<std::u16string>{u"2024/01/01 01:00:00"}));
  EXPECT_EQ(tri.GetBlockFirstRecord(0), u"Sum\t1\t2");
  EXPECT_FALSE(tri.LoadFile(u"again"));
}

TEST_F(ReportDocuments, ReportKindsAndBarData) {
  struct Case {
    const char16_t* fileData;
    std::vector<unsigned> kinds;
  };
  // The kinds come in the order of the words: "Daily+Hourly" gives 4, then 2. Batch and
  // DailyCustom bring kind 1 along as a second entry, and Batch pushes out Weekly: "Weekly+Batch"
  // gives 32 and 1, without 8. "Free" and the empty text give 0.
  const Case cases[] = {
      {u"Daily+Hourly", {4, 2}}, {u"Monthly", {16}},     {u"Batch", {32, 1}},   {u"Free", {0}},
      {u"DailyCustom", {64, 1}}, {u"Free+Free", {0, 0}}, {u"Weekly+Batch", {32, 1}}, {u"", {0}},
  };
  for (const Case& c : cases) {
    CGRMCReportDocument doc(nullptr, 0, nullptr);
    ASSERT_TRUE(doc.LoadFile(Write(ReportFile(c.fileData), "k.tre")));
    std::vector<unsigned> kinds;
    doc.GetReportKinds(kinds);
    EXPECT_EQ(kinds, c.kinds) << CString(c.fileData).str().size();
  }
  // "Free+Free": one bar data of kind 0, found again at every call.
  CGRMCReportDocument free(nullptr, 0, nullptr);
  ASSERT_TRUE(free.LoadFile(Write(ReportFile(u"Free+Free").Block(u"Free", u"t", u"s", {F{u"Sum", u"1", u"2"}}), "f.tre")));
  ASSERT_EQ(free.GetBarDataContainer()->GetChildCount(), 1);
  CGSumBarData* zero = free.GetSumBarData(0);
  EXPECT_EQ(free.GetSumBarData(0), zero);
  EXPECT_EQ(zero->GetChannelCount(), 2);
  // The channels are the bar data's children in the object tree, so both counts are 2.
  EXPECT_EQ(zero->GetChildCount(), 2);
  EXPECT_EQ(zero->GetBarCount(), 0);  // "Free" blocks are kind 1, not 0
  EXPECT_EQ(free.GetBarDataContainer()->GetChildCount(), 1);

  // No "Sum" in the math set: no bar data.
  CGRMCReportDocument noSum(nullptr, 0, nullptr);
  // The block does hold a "Sum" line; the "Math Set" row is what decides, and it names only "Ave"
  // and "Max" here.
  ASSERT_TRUE(noSum.LoadFile(Write(ReportFile(u"Hourly", true, u"Max").Block(u"Hourly", u"t", u"s", {F{u"Sum", u"1"}}),
                                   "n.tre")));
  EXPECT_EQ(noSum.m_hasSum, 0);
  EXPECT_EQ(noSum.GetBarDataContainer()->GetChildCount(), 0);

  // Daily and Hourly blocks: a bar data per kind, bars in file order.
  CGRMCReportDocument doc(nullptr, 0, nullptr);
  // The two hourly blocks and the daily one must be sorted by kind. In the second block the "Sum"
  // line follows an "Ave" line, so the totals have to be found by their title, not by position.
  // "1,5" has a decimal comma.
  ASSERT_TRUE(doc.LoadFile(Write(ReportFile(u"Daily+Hourly")
                                     .Line({u"Sum Unit", u"MWh", u"GWh"})
                                     .Block(u"Hourly", u"2024/03/05 01:00:00_000", u"Er\tCg", {F{u"Sum", u"1,5", u"2"}})
                                     .Block(u"Hourly", u"2024/03/05 02:00:00_000", u"", {F{u"Ave", u"9"}, F{u"Sum", u"3", u"-4"}})
                                     .Block(u"Daily", u"2024/03/05 00:00:00_000", u"PwCg", {F{u"Sum", u"10", u"20"}}),
                                 "dh.tre")));
  CGSumBarData* hourly = doc.GetSumBarData(2);
  CGSumBarData* daily = doc.GetSumBarData(4);
  EXPECT_EQ(doc.GetBarDataContainer()->GetChildCount(), 2);
  ASSERT_EQ(hourly->GetBarCount(), 2);
  ASSERT_EQ(daily->GetBarCount(), 1);
  CGSumChannel* first = hourly->GetChannel(0);
  CGSumChannel* second = hourly->GetChannel(1);
  EXPECT_DOUBLE_EQ(first->GetValue(0), 1.5);
  EXPECT_DOUBLE_EQ(second->GetValue(1), -4.0);
  CString unit;
  first->GetUnit(&unit);
  EXPECT_EQ(unit, u"MWh");  // the sum-unit row wins over the unit row
  // The status text is split at its tabs, one field per channel: in "Er\tCg" the first channel
  // gets Er and the second Cg.
  EXPECT_EQ(first->GetStatusWord(0), kBarStatusEr);
  EXPECT_EQ(second->GetStatusWord(0), kBarStatusCg);
  EXPECT_DOUBLE_EQ(hourly->GetMaximum(), 3.0);  // the other unit and the negative value add nothing
  EXPECT_DOUBLE_EQ(hourly->GetMinimum(), 0.0);
  EXPECT_EQ(hourly->GetBarTimeText(0), u"2024/03/05 01:00:00_000");  // unchanged in the bar data
  // A time that was not parsed would be 0.
  EXPECT_NE(hourly->GetBarTime(0), 0);
  CString marks;
  daily->GetChannel(0)->GetStatusMarks(0, &marks);
  EXPECT_EQ(marks, u"PwCg");
}

// Channel and bar counts far beyond the fields the file holds: the bars hold a cell only where
// the file gave a total or a mark, so the cells never pass the "Sum" and status fields written,
// and a file whose bars would pass the memory budget is refused instead of exhausting memory.
TEST_F(ReportDocuments, SumBarsHoldOnlyWhatTheFileHolds) {
  struct Case {
    const char* name;
    int channels, blocks, sumFields;
  };
  // A full table for the first two cases would need 16,000 x 16,000 = 256 million cells. The last
  // number is the count of total fields on a "Sum" line; -1 leaves the totals out.
  const Case cases[] = {
      {"16,000 channels, 16,000 blocks without totals", 16000, 16000, -1},
      {"16,000 channels, 16,000 blocks of empty totals", 16000, 16000, 0},
      {"2,000 channels, 200 blocks of short totals", 2000, 200, 3},
  };
  for (const Case& c : cases) {
    CGRMCReportDocument doc(nullptr, 0, nullptr);
    ASSERT_TRUE(doc.LoadFile(WriteBytes(test::WideReportText(c.channels, c.blocks, c.sumFields), "wide.tre"))) << c.name;
    CGSumBarData* bars = doc.GetSumBarData(kReportKindHourly);
    // A block becomes a bar even when it has no totals, so bar numbers stay in step with the
    // blocks of that kind.
    ASSERT_EQ(bars->GetBarCount(), c.blocks) << c.name;
    ASSERT_EQ(bars->GetChannelCount(), c.channels) << c.name;
    size_t cells = 0;
    for (int i = 0; i < bars->GetChannelCount(); ++i) cells += bars->GetChannel(i)->Cells().size();
    EXPECT_EQ(cells, 0u) << c.name;  // empty fields are totals of 0: nothing to keep
    EXPECT_EQ(bars->GetMaximum(), 0.0) << c.name;
    // The far corner of the table: a position without a cell reads as 0.
    EXPECT_EQ(bars->GetChannel(c.channels - 1)->GetValue(c.blocks - 1), 0.0) << c.name;
  }
  // Totals in some fields: one cell per non-zero field, the rest read 0.
  CGRMCReportDocument doc(nullptr, 0, nullptr);
  ASSERT_TRUE(doc.LoadFile(Write(ReportFile(u"Hourly")
                                     .Block(u"Hourly", u"2024/03/05 01:00:00_000", u"\tEr", {F{u"Sum", u"0", u"2"}})
                                     .Block(u"Hourly", u"2024/03/05 02:00:00_000", u"", {F{u"Sum", u"5"}}),
                                 "some.tre")));
  CGSumBarData* bars = doc.GetSumBarData(kReportKindHourly);
  // Channel 0 has a 0 in bar 0 and a 5 in bar 1, so only bar 1 takes a cell. For channel 1 the
  // value and its mark share the cell of bar 0, and bar 1 has no field at all.
  EXPECT_EQ(bars->GetChannel(0)->Cells().size(), 1u);
  EXPECT_EQ(bars->GetChannel(1)->Cells().size(), 1u);  // bar 0: 2 with the mark "Er"
  EXPECT_EQ(bars->GetChannel(1)->GetStatusWord(0), kBarStatusEr);
  EXPECT_EQ(bars->GetChannel(0)->GetValue(1), 5.0);
  EXPECT_EQ(bars->GetChannel(1)->GetValue(1), 0.0);
  EXPECT_EQ(bars->GetMaximum(), 5.0);

  // 100 channels and 100 blocks whose "Sum" lines give every channel a total: 10,000 cells,
  // more than a budget of 100 KB allows. The open fails; nothing was made. Within the budget the
  // same file opens; empty fields count for nothing against it.
  const CString full = WriteBytes(test::WideReportText(100, 100, 100, "1"), "budget.tre");
  CGRMCReportDocument refused(nullptr, 0, nullptr);
  // The budget must be set before LoadFile, because the bars are built while the file loads. It
  // leaves 100,000 / 10,000 = 10 bytes for a cell, which is too little.
  refused.SetSumBarMemoryBudget(100000);
  EXPECT_FALSE(refused.LoadFile(full));
  // After the refusal the container is still there to be asked, and it is empty.
  EXPECT_EQ(refused.GetBarDataContainer()->GetChildCount(), 0);
  CGRMCReportDocument within(nullptr, 0, nullptr);
  ASSERT_TRUE(within.LoadFile(full));
  EXPECT_EQ(within.GetSumBarData(kReportKindHourly)->GetMaximum(), 100.0);
  CGRMCReportDocument empty(nullptr, 0, nullptr);
  empty.SetSumBarMemoryBudget(100000);
  EXPECT_TRUE(empty.LoadFile(WriteBytes(test::WideReportText(100, 100, 100), "empty.tre")));
}

// 128,000 channels: every channel's texts are read from the rows (walked once each), in order.
TEST_F(ReportDocuments, ARowOfManyChannelsIsReadWhole) {
  // With this many fields, finding each one by counting from the start of the row would take about
  // 128,000 x 128,000 / 2, or 8 billion steps for a single row. Keep the reading to one pass.
  const int n = 128000;
  CGRMCReportDocument doc(nullptr, 0, nullptr);
  ASSERT_TRUE(doc.LoadFile(WriteBytes(test::WideReportText(n, 1, -1), "many.tre")));
  ASSERT_EQ(doc.m_channelCount, n);
  ASSERT_EQ(doc.m_channels.size(), static_cast<size_t>(n));
  // First and last entry together show that no field was lost or shifted on the way. Numbers are
  // filled up to three digits only, hence "CH001" beside "CH128000".
  EXPECT_EQ(doc.m_channels.front(), u"CH001");
  EXPECT_EQ(doc.m_channels.back(), u"CH128000");
  EXPECT_EQ(doc.m_tags.back(), u"Tag128000");
  EXPECT_EQ(doc.m_units.back(), u"kWh");
  CGSumBarData* bars = doc.GetSumBarData(kReportKindHourly);
  CString name;
  bars->GetChannel(n - 1)->GetLabel(CG_LABEL_NAME, &name);
  EXPECT_EQ(name, u"CH128000");
}

}  // namespace
}  // namespace ost
