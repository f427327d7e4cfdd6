/*
 * Checks how CSettingFile loads settings written in older formats and under the older products'
 * headers. Test-support builders produce an older record together with the current record it
 * should turn into; the tests join header, record and lists into one byte block, pass it to
 * LoadBytes and compare the result code, the converted values and the lists. The format word, from
 * the header or from a link header after it, selects the record layout, so it must agree with the
 * record that was built unless a refusal is wanted.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "settings/SettingFile.h"
#include "settings/SettingLayout.h"
#include "tests/settings/SettingsTestSupport.h"
#include "tests/support/SettingsFileBuilder.h"

namespace ost {
namespace {

using test::Cat;

// A header of the current form around an older format word, so these tests exercise the record
// conversion only. Kind 1 has no link header, so the record follows directly.
std::vector<uint8_t> CurrentHeaderOf(uint32_t formatWord, uint32_t kind = 1) {
  return test::VktHeader({.kind = kind, .formatWord = formatWord});
}

std::vector<uint8_t> Prefix(const CSettingFile& file, size_t n) {
  return std::vector<uint8_t>(file.Record().data(), file.Record().data() + n);
}

class OlderFormat : public ::testing::TestWithParam<uint32_t> {};

// Each version's display record becomes the current one: its blocks at their new places, every
// field it lacks at its default, the analysis block as it was before the load.
TEST_P(OlderFormat, ItsDisplayRecordBecomesTheCurrentRecord) {
  const uint32_t format = GetParam();
  test::OlderVktRecord r = test::BuildOlderVktRecord(format);
  CSettingFile file;
  // A byte pattern over the analysis block and all that follows: if the load reset, zeroed or
  // converted any of it, the loop at the end would find a byte other than 0x5A.
  file.Record().Span().Fill(display_record::kAnalysisBlock, 0x5A,
                            display_record::kSize - display_record::kAnalysisBlock);
  ASSERT_EQ(file.LoadBytes(Cat({CurrentHeaderOf(format), r.older})), kSettingLoadDone);
  EXPECT_EQ(file.FormatWord(), format);
  const long diff = test::FirstDifference(Prefix(file, test::kVktRecordBeforeAnalysis), r.expected.bytes());
  EXPECT_EQ(diff, -1) << "first difference at record offset " << diff;
  for (size_t i = display_record::kAnalysisBlock; i < display_record::kSize; ++i)
    ASSERT_EQ(file.Record().data()[i], 0x5A) << i;
}

// Test names may hold only letters, digits and underscores, so the format word goes in as hex:
// 0x01010100 gives F01010100, which with its terminator needs 10 of the 16 bytes.
INSTANTIATE_TEST_SUITE_P(Versions, OlderFormat, ::testing::ValuesIn(test::OlderVktFormats()), [](const auto& info) {
  char name[16];
  std::snprintf(name, sizeof name, "F%08X", info.param);
  return std::string(name);
});

// The rules the conversion follows, checked on the converted values themselves.
TEST(OlderFormatRules, PrintValuesGroupsAndTimeAxisOfTheOlderBlocks) {
  namespace dr = display_record;
  auto load = [](uint32_t format, CSettingFile& file) {
    return file.LoadBytes(Cat({CurrentHeaderOf(format), test::BuildOlderVktRecord(format).older}));
  };
  {
    // 50 groups of 184-byte channels, a 624-byte print block, an 8-byte time axis.
    CSettingFile file;
    // A new object already holds the default 1 here, so without this 9 a load that never touched
    // the field would pass as well.
    file.Record().Set(dr::kTimeAxisGridShow, uint16_t{9});
    ASSERT_EQ(load(0x01010100, file), kSettingLoadDone);
    EXPECT_EQ(file.Record().Get(dr::kTimeAxisGridShow), 1);  // the default, not what was held
    EXPECT_EQ(file.Record().Get(dr::kPrintImageMarkOccupation), 0);
    EXPECT_EQ(file.Record().Get(dr::kPrintFontHeight), 0);
    EXPECT_EQ(file.Record().Get(dr::kPrintLegendPosition), 0);
    for (uint32_t i = 60; i < 72; ++i) EXPECT_EQ(file.Record().Span().Get(dr::kPrintHeaderItems, i), 0) << i;
    // The split lies at 60, not at the 50 groups of this format: flags 0 to 59 come out as 0 and
    // flags 60 to 199 as 1.
    for (uint32_t g = 0; g < 60; ++g) EXPECT_EQ(file.Record().Span().Get(dr::kPrintGroupSelection, g), 0) << g;
    for (uint32_t g = 60; g < 200; ++g) EXPECT_EQ(file.Record().Span().Get(dr::kPrintGroupSelection, g), 1) << g;
    // Indices count from 0 and names from 1: group 49 is the last one the file holds, and index
    // 50, the first one added, must be called GROUP 51.
    EXPECT_EQ(file.Record().Group(49).GetText(group_record::kName).size() > 0, true);
    EXPECT_EQ(file.Record().Group(50).GetText(group_record::kName), u"GROUP 51");
    EXPECT_EQ(file.Record().Span().Get(dr::kFirstYAxisValues, 50), 0);
    EXPECT_EQ(file.Record().Channel(0, 0).GetText(channel_record::kFileChannelName), u"");
    const CRecordSpan g0 = file.Record().Group(0);
    EXPECT_EQ(g0.Get(group_record::kValue1), g0.Get(group_record::kValue2));
    for (uint32_t i = 0; i < 72; ++i) EXPECT_EQ(file.Record().Span().Get(dr::kSelectHeaderItems, i), 1) << i;
  }
  {
    // 60 groups; the 648-byte block's mask gives the first 60 group-selection flags.
    const test::OlderVktRecord r = test::BuildOlderVktRecord(0x03040100);
    uint64_t mask = 0;
    // The mask is the last 8 bytes of the 648-byte block at 557792 (640 + 8 = 648). Reading it
    // from the source bytes makes the expectation follow the builder: if bit 3 is set, flag 3 must
    // be 1.
    std::memcpy(&mask, r.older.data() + 557792 + 640, 8);
    CSettingFile file;
    ASSERT_EQ(file.LoadBytes(Cat({CurrentHeaderOf(0x03040100), r.older})), kSettingLoadDone);
    for (uint32_t g = 0; g < 60; ++g)
      EXPECT_EQ(file.Record().Span().Get(dr::kPrintGroupSelection, g), (mask >> g) & 1) << g;
    EXPECT_EQ(file.Record().Group(60).GetText(group_record::kName), u"GROUP 61");
    EXPECT_EQ(file.Record().Span().Get(dr::kSecondYAxisValues, 60), 0);
    for (size_t i = 2339312; i < 2339320; ++i) EXPECT_EQ(file.Record().data()[i], 0) << i;
  }
}

// Marks of each version: read, widened, or left out when their layout is not known.
TEST(OlderFormatMarks, EachVersionsMarksAreReadWidenedOrLeftOut) {
  for (uint32_t format : test::OlderVktFormats()) {
    SCOPED_TRACE(testing::Message() << std::hex << format);
    const uint32_t markSize = test::OlderVktMarkSize(format);
    const bool comments = format >= 0x02030100;
    const test::OlderVktRecord r = test::BuildOlderVktRecord(format, 2, 1, 1, 1);
    test::VktMarkSpec spec;
    spec.a = 0xA, spec.dataNumber = 77, spec.firstText = u"mark", spec.kind = 1;
    std::vector<uint8_t> marks;
    for (int i = 0; i < 2; ++i) {
      // A 312-byte mark is the current entry and a 304-byte one has its own builder. For other
      // sizes only the length counts, as the content is not to be interpreted, so filler bytes do.
      auto one = markSize == 312   ? test::VktMarkEntry(spec)
                 : markSize == 304 ? test::VktMarkRecord304(spec)
                                   : std::vector<uint8_t>(markSize, 0x3C);
      marks.insert(marks.end(), one.begin(), one.end());
    }
    std::vector<uint8_t> file = Cat({CurrentHeaderOf(format), r.older, marks, test::VktMarkNoteEntry(2, 5, 0x11)});
    if (comments) file = Cat({file, test::VktRangeCommentEntry(1, 2, 3, 4, u"rc")});
    file = Cat({file, test::VktImageMarkEntry(1, 3, 99)});

    CSettingFile loaded;
    // With an unknown mark layout the load still goes on: it skips 2 * markSize bytes, reads the
    // later lists and reports a partial load. The checks on notes and image marks below would fail
    // if the skip were off by a byte.
    const bool known = markSize == 312 || markSize == 304;
    EXPECT_EQ(loaded.LoadBytes(file), known ? kSettingLoadDone : kSettingLoadPartial);
    if (known) {
      ASSERT_EQ(loaded.Marks().size(), 2u);
      EXPECT_EQ(loaded.Marks()[1].dataNumber, 77);
      EXPECT_EQ(loaded.Marks()[1].firstText, u"mark");
    } else {
      EXPECT_TRUE(loaded.Marks().empty());
    }
    // The stored count follows the list that was kept, so it is 0 after marks were left out
    // although the file says 2.
    EXPECT_EQ(loaded.Record().Get(display_record::kMarkCount), static_cast<int32_t>(loaded.Marks().size()));
    ASSERT_EQ(loaded.MarkNotes().size(), 1u);
    EXPECT_EQ(loaded.MarkNotes()[0].DataNumber(), 5);
    EXPECT_EQ(loaded.RangeComments().size(), comments ? 1u : 0u);
    ASSERT_EQ(loaded.ImageMarks().size(), 1u);
    EXPECT_EQ(loaded.ImageMarks()[0].imageNumber, 99);
    // Marks that are to be left out must still be there.
    CSettingFile cut;
    // The header, the record and one mark of the two announced: skipped marks are checked against
    // the file's length too.
    EXPECT_EQ(cut.LoadBytes(std::span<const uint8_t>(file.data(), 256 + r.older.size() + markSize)),
              kSettingLoadRefused);
  }
}

// --- the maker's older products ------------------------------------------------------------

const std::string kDisplayTitle = "FENEXPLORER R1.01, Lenvaro R1.01, Display Settings File R1.0.0.0\r\n\x1A";

// An accepted header leads to kSettingLoadDone because a convertible record follows it; apart from
// the version 0 case, a refusal here therefore comes from the header alone.
TEST(OlderProductHeader, AcceptanceByHeaderVersion) {
  const std::vector<uint8_t> record = test::BuildOlderVktRecord(0x01010100).older;
  struct Case {
    const char* what;
    test::OlderHeaderSpec header;
    int result;
  };
  const Case cases[] = {
      {"FENEXPLORER, matching kind text", {}, kSettingLoadDone},
      {"FENSTANDARD, matching kind text", {.product = "FENSTANDARD"}, kSettingLoadDone},
      {"FENSTANDARD, kind text of another kind",
       {.product = "FENSTANDARD", .kindText = "Event Settings File"},
       kSettingLoadRefused},
      {"another product", {.product = "FENEXPLORER2"}, kSettingLoadRefused},
      {"product in another case", {.product = "FenExplorer"}, kSettingLoadRefused},
      {"event kind", {.kindText = "Event Settings File", .kind = 2}, kSettingLoadDone},
      {"header version 2", {.version = 0x01000002}, kSettingLoadRefused},
      // Version 0x01000000 reads format 0x01000000 whatever the field holds, whose record is
      // refused.
      {"version 0, its title", {.title = kDisplayTitle, .version = 0x01000000}, kSettingLoadRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSettingFile file;
    EXPECT_EQ(file.LoadBytes(Cat({test::OlderHeader(c.header), record})), c.result);
  }
}

TEST(OlderProductHeader, Version0ReadsFormat0WhateverItsFormatFieldHolds) {
  for (uint32_t kind : {1u, 2u}) {
    CSettingFile file;
    const std::string title =
        kind == 1 ? kDisplayTitle : "FENEXPLORER R1.01, Lenvaro R1.01, Event Settings File R1.0.0.0\r\n\x1A";
    // The field names the current format and a current record follows: read as it holds, the
    // file would load.
    const auto bytes =
        Cat({test::OlderHeader({.title = title, .formatWord = 0x03100100, .kind = kind, .version = 0x01000000}),
             test::DefaultVktRecord().bytes()});
    EXPECT_EQ(file.LoadBytes(bytes), kSettingLoadRefused);
    // Format word and kind are taken over once the header is accepted and stay after the record is
    // refused, which is how the test tells this refusal from that of the rejected header below.
    EXPECT_EQ(file.FormatWord(), 0x01000000u);
    EXPECT_EQ(file.Kind(), kind);
  }
  CSettingFile file;  // kind 17 has no title of this version
  EXPECT_EQ(file.LoadBytes(Cat({test::OlderHeader({.title = kDisplayTitle, .kind = 17, .version = 0x01000000}),
                                test::DefaultVktRecord().bytes()})),
            kSettingLoadRefused);
  EXPECT_EQ(file.FormatWord(), 0x03100100u);  // the header was not accepted
}

TEST(OlderProductHeader, TheOlderProductsOwnDisplayRecordsAreRefused) {
  for (uint32_t format = 0x01000000; format <= 0x01000006; ++format) {
    CSettingFile file;
    EXPECT_EQ(file.LoadBytes(Cat({test::OlderHeader({.formatWord = format}), std::vector<uint8_t>(150000, 0)})),
              kSettingLoadRefused)
        << format;
  }
}

TEST(OlderProductHeader, ALinkFileSwitchesTheFormatWordAndConvertsItsNameWithTheCodePage) {
  // "データ.kt" in code page 932.
  const std::string name = "\x83\x66\x81\x5B\x83\x5E.kt";
  const auto bytes =
      Cat({test::OlderHeader({.kindText = "Link Display Settings File", .formatWord = 0x01000004, .kind = 17}),
           test::OlderLinkHeader(name, 2, 3, 0x01010100), test::BuildOlderVktRecord(0x01010100).older});
  CSettingFile file;
  // Must come before LoadBytes, which converts the name while reading the link header.
  file.SetCodePage(932);
  ASSERT_EQ(file.LoadBytes(bytes), kSettingLoadDone);
  // The main header said 0x01000004; the link header's 0x01010100 has replaced it, and the record
  // was read by that.
  EXPECT_EQ(file.FormatWord(), 0x01010100u);
  EXPECT_EQ(file.LinkHeader(), (SSettingLinkHeader{2, 3, u"\u30C7\u30FC\u30BF.kt"}));
  // Switched to a format of the older products: their record is refused.
  CSettingFile refused;
  EXPECT_EQ(refused.LoadBytes(Cat(
                {test::OlderHeader({.kindText = "Link Display Settings File", .formatWord = 0x01000004, .kind = 17}),
                 test::OlderLinkHeader("x", 0, 0, 0x01000004), std::vector<uint8_t>(150000, 0)})),
            kSettingLoadRefused);
}

}  // namespace
}  // namespace ost
