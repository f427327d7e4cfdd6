/*
 * Pins the settings file down to its bytes and checks which inputs CSettingFile accepts. Some
 * tests save through it and compare the output with images assembled by the test support, so a
 * mistake shared by writer and reader still shows; others load images with one thing altered, such
 * as a header text, a count or a cut end. The last ones work on files in a temporary folder and
 * make a save fail at each step. The current layout is a 256-byte header, a 536-byte link header
 * for kinds 17 and 18, the 2354000-byte record, then the lists.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/RecorderText.h"
#include "settings/SettingFile.h"
#include "settings/SettingLayout.h"
#include "tests/settings/SettingsTestSupport.h"
#include "tests/support/SettingsFileBuilder.h"

namespace ost {
namespace {

using test::Cat;
using test::ReadAll;
using test::Wide;

// GoogleTest builds a new fixture for each test, so each has a folder object of its own and can
// count the entries in it.
class SettingFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
  std::u16string WidePath(const std::string& name) const { return Wide(Path(name)); }

  test::TempFolder dir_{"settings"};
};

// The expected record comes from the test support and not from a saved object, which would prove
// nothing about the defaults.
std::vector<uint8_t> DefaultRecordBytes() { return test::DefaultVktRecord().bytes(); }

// --- golden images ---------------------------------------------------------------------

TEST_F(SettingFileTest, ANewObjectSavedAsEachKindIsTheHeaderAndTheDefaultRecordOfTheTables) {
  struct Case {
    uint32_t kind;
    bool link;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{17, true}, Case{18, true}, Case{256, false}}) {
    SCOPED_TRACE(c.kind);
    CSettingFile file;
    ASSERT_EQ(file.Save(c.kind, WidePath("new").c_str(), u".vkt"), kSettingSaveDone);
    const auto written = ReadAll(Path("new.vkt"));
    // Kinds 17 and 18 have the link header between header and record: 256 + 536 + 2354000 =
    // 2354792 bytes, against 2354256 for the others.
    EXPECT_EQ(written.size(), 256u + 2354000u + (c.link ? 536u : 0u));
    std::vector<uint8_t> expected = test::VktHeader({.kind = c.kind});
    if (c.link) expected = Cat({expected, test::VktLinkHeader({})});
    expected = Cat({expected, DefaultRecordBytes()});
    EXPECT_EQ(test::FirstDifference(written, expected), -1);
  }
}

// Fields whose default is 0 are not pinned by the default image: each is set through its
// constant and found at the offset of the table.
TEST_F(SettingFileTest, FieldsLieAtTheOffsetsOfTheTables) {
  namespace dr = display_record;
  namespace ch = channel_record;
  namespace gr = group_record;
  CSettingFile file;
  CDisplayRecord& r = file.Record();
  // Values such as 0x11223344 have four different bytes, so a wrong width or byte order shows up
  // as well as a wrong offset.
  r.Set(dr::kCurrentGroup, int32_t{0x11223344});
  r.Set(dr::kShowAlarm, uint8_t{0x55});
  r.Set(dr::kImageMarkSize, uint16_t{0x6677});
  r.Set(dr::kTimeAxisGridDensity, uint16_t{0x1357});
  r.Span().Set(dr::kFirstYAxisValues, 199, uint16_t{0xA1A2});
  r.Span().Set(dr::kSecondYAxisValues, 0, uint16_t{0xB1B2});
  r.Set(dr::kChannelNameMode, uint16_t{0x2468});
  r.Set(dr::kYAxisClip, uint8_t{0x99});
  r.Set(dr::kPrintRange, uint16_t{0x0A0B});
  r.Set(dr::kPrintSubGrid, uint16_t{0x0C0D});
  r.Set(dr::kPrintCircularSubInterval, uint16_t{0x0E0F});
  r.Set(dr::kPrintColorMode, uint8_t{0x42});
  r.Set(dr::kPrintRangeStart, int64_t{0x0102030405060708});
  r.Set(dr::kPrintRangeEnd, int64_t{-2});
  r.Span().SetText(dr::kPrintText, u"print");
  r.Span().Set(dr::kPrintHeaderItems, 71, uint8_t{0x77});
  r.Set(dr::kPrintGroupMode, int32_t{0x31323334});
  r.Set(dr::kAnalysisChannelCount, uint32_t{200});
  r.Span().Set(dr::kAnalysisAssignment, 199, int32_t{-7});
  // The last channel of the last group, which tests both strides at their far end: 88 + 50 * 232 =
  // 11688 is exactly one group, and 1072 + 200 * 11688 = 2338672 is the offset of kPrintRange.
  const CRecordSpan c = r.Channel(199, 49);
  c.Set(ch::kShown, uint8_t{1});
  c.Set(ch::kNumberFormat, int16_t{0x0123});
  c.Set(ch::kScaleType, int16_t{0x0456});
  c.Set(ch::kTitleChoice, int16_t{0x0789});
  c.SetText(ch::kTitle, u"T");
  c.Set(ch::kZoneMin, 12.5);
  c.Set(ch::kTripUsed, 3, uint8_t{1});
  c.Set(ch::kGridUsed, uint8_t{1});
  c.SetText(ch::kFileChannelName, u"CH001");
  r.Group(5).Set(gr::kValue1, int16_t{-3});
  r.Group(5).Set(gr::kValue2, int16_t{-4});
  WINDOWPLACEMENT wp;
  wp.length = 44;
  wp.rcNormalPosition = {10, 20, 30, 40};
  // Slot 3 is the last of the window layout: the placements start at 880 + 16 and take 44 bytes
  // each, so four of them end at 1072, where the first group starts.
  r.SetWindowPlacement(3, wp);
  r.WindowLayout().Set(window_layout::kCount, int16_t{4});
  r.WindowLayout().Set(window_layout::kViewKinds, 3, int16_t{3});

  const auto bytes = file.SaveBytes(1);
  ASSERT_EQ(bytes.size(), 256u + 2354000u);
  // Reads n bytes at a record offset, lowest byte first, whatever the host's byte order; the 256
  // skips the header. The sign is not extended, and n must be at most 8.
  auto at = [&](size_t offset, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint64_t{bytes[256 + offset + i]} << (8 * i);
    return v;
  };
  const size_t channel = 1072 + 199 * 11688 + 88 + 49 * 232;
  const size_t group5 = 1072 + 5 * 11688;
  struct Expect {
    size_t offset, width;
    uint64_t value;
  };
  // Negative values are cast to the width of their field because at() leaves the upper bits 0: -3
  // in two bytes reads as 0xFFFD. The rows from 2338720 on check the first letter, the fifth
  // letter and the terminator of "print", at two bytes a character.
  const Expect table[] = {
      {4, 4, 0x11223344},
      {42, 1, 0x55},
      {48, 2, 0x6677},
      {62, 2, 0x1357},
      {72 + 2 * 199, 2, 0xA1A2},
      {472, 2, 0xB1B2},
      {874, 2, 0x2468},
      {878, 1, 0x99},
      {880, 2, 4},
      {880 + 8 + 6, 2, 3},
      {880 + 16 + 3 * 44, 4, 44},
      {880 + 16 + 3 * 44 + 28, 4, 10},
      {880 + 16 + 3 * 44 + 40, 4, 40},
      {2338672, 2, 0x0A0B},
      {2338682, 2, 0x0C0D},
      {2338686, 2, 0x0E0F},
      {2338696, 1, 0x42},
      {2338704, 8, 0x0102030405060708},
      {2338712, 8, static_cast<uint64_t>(-2)},
      {2338720, 2, u'p'},
      {2338728, 2, u't'},
      {2338730, 2, 0},
      {2339232 + 71, 1, 0x77},
      {2339304, 4, 0x31323334},
      {2339592, 4, 200},
      {2339596 + 4 * 199, 4, static_cast<uint32_t>(-7)},
      {group5 + 80, 2, static_cast<uint16_t>(-3)},
      {group5 + 82, 2, static_cast<uint16_t>(-4)},
      {channel + 0, 1, 1},
      {channel + 6, 2, 0x0123},
      {channel + 12, 2, 0x0456},
      {channel + 14, 2, 0x0789},
      {channel + 16, 2, u'T'},
      {channel + 96, 8, 0x4029000000000000},  // 12.5
      {channel + 163, 1, 1},
      {channel + 175, 1, 1},
      {channel + 184, 2, u'C'},
      {channel + 192, 2, u'1'},
  };
  for (const Expect& e : table) EXPECT_EQ(at(e.offset, e.width), e.value) << "offset " << e.offset;
}

// --- round trips with lists ----------------------------------------------------------------

struct Lists {
  std::vector<SSettingMark> marks;
  std::vector<SSettingMarkNote> notes;
  std::vector<SSettingRangeComment> comments;
  std::vector<SSettingImageMark> images;
};

// Two marks, one note, one range comment and two image marks, with texts that fill or overrun
// their field, an empty text, and negative and 64-bit numbers. Other tests rely on these counts
// for their offsets.
Lists SampleLists() {
  Lists l;
  SSettingMark m;
  m.valueA = 1, m.valueB = 2, m.valueC = 3, m.valueD = 4, m.valueE = 5, m.valueF = 6, m.valueG = 7, m.valueH = 8,
  m.valueI = 9;
  m.time = 1700000000, m.milliseconds = 999, m.dataNumber = -12;
  m.firstText = std::u16string(31, u'A');   // fills the 32-unit field with its terminator
  m.secondText = std::u16string(80, u'b');  // longer than 72 units: cut to 71
  m.kind = 1, m.secondTime = 1700000100, m.secondMilliseconds = 1, m.textColor = 0x020000FF, m.color = 0x0200FF00;
  l.marks.push_back(m);
  // The second mark starts as a copy of the first and changes four fields. 1LL << 40 does not fit
  // 32 bits, so a data number cut to that width would show.
  m.kind = 7, m.dataNumber = 1LL << 40, m.firstText = u"\u65E5\u672C", m.secondText = u"";
  l.marks.push_back(m);
  SSettingMarkNote n;
  n.group = 3;
  n.record.fill(0x5C);
  n.SetDataNumber(-1);
  l.notes.push_back(n);
  l.comments.push_back({-1, 10, 20, 0x7FFFFFFFFFFFFFFF, std::u16string(60, u'c')});
  l.images.push_back({1, -2, 123456789012});
  l.images.push_back({5, 0x1234, -1});  // every kind but 1 is stored as 2
  return l;
}

// Carries a mark over to the test builder's spec, field by field. Texts go in at full length, so
// the builder does the cutting that the saved file is compared with.
std::vector<uint8_t> MarkEntryOf(const SSettingMark& m) {
  test::VktMarkSpec s;
  s.a = m.valueA, s.b = m.valueB, s.c = m.valueC, s.d = m.valueD, s.e = m.valueE, s.f = m.valueF, s.g = m.valueG,
  s.h = m.valueH, s.i = m.valueI;
  s.time = m.time, s.milliseconds = m.milliseconds, s.dataNumber = m.dataNumber;
  s.firstText = m.firstText, s.secondText = m.secondText, s.kind = m.kind;
  s.secondTime = m.secondTime, s.secondMilliseconds = m.secondMilliseconds;
  s.textColor = m.textColor, s.color = m.color;
  return test::VktMarkEntry(s);
}

TEST_F(SettingFileTest, ListsOfEachKindAreWrittenAfterTheRecordAndReadBack) {
  const Lists l = SampleLists();
  CSettingFile file;
  file.SetMarks(l.marks);
  file.SetMarkNotes(l.notes);
  file.SetRangeComments(l.comments);
  file.SetImageMarks(l.images);
  // The record's count follows SetMarks at once, not only at the save.
  EXPECT_EQ(file.Record().Get(display_record::kMarkCount), 2);
  ASSERT_EQ(file.Save(1, WidePath("lists.vkt").c_str()), kSettingSaveDone);

  ByteWriter record = test::DefaultVktRecord();
  record.i32At(8, 2);
  record.i32At(12, 1);
  // The counts do not lie in the order of the lists: offset 16 counts the 2 image marks and offset
  // 20 the 1 range comment, while in the file the range comment comes first.
  record.i32At(16, 2);
  record.i32At(20, 1);
  std::vector<uint8_t> note = test::VktMarkNoteEntry(3, -1, 0x5C);
  const auto expected =
      Cat({test::VktHeader({.kind = 1}), record.bytes(), MarkEntryOf(l.marks[0]), MarkEntryOf(l.marks[1]), note,
           test::VktRangeCommentEntry(-1, 10, 20, 0x7FFFFFFFFFFFFFFF, std::u16string(60, u'c')),
           test::VktImageMarkEntry(1, -2, 123456789012), test::VktImageMarkEntry(2, 0x1234, -1)});
  EXPECT_EQ(test::FirstDifference(ReadAll(Path("lists.vkt")), expected), -1);

  CSettingFile loaded;
  ASSERT_EQ(loaded.Load(WidePath("lists").c_str(), u".vkt"), kSettingLoadDone);
  EXPECT_EQ(loaded.Kind(), 1u);
  EXPECT_EQ(loaded.FormatWord(), 0x03100100u);
  ASSERT_EQ(loaded.Marks().size(), 2u);
  // The 72-unit field keeps one unit for the terminator, so 80 characters come back as 71. The
  // first text's 31 characters fit their 32 units and stay whole.
  SSettingMark cut = l.marks[0];
  cut.secondText.resize(71);
  EXPECT_EQ(loaded.Marks()[0], cut);
  EXPECT_EQ(loaded.Marks()[1], l.marks[1]);
  EXPECT_EQ(loaded.MarkNotes(), l.notes);
  EXPECT_EQ(loaded.MarkNotes()[0].DataNumber(), -1);
  ASSERT_EQ(loaded.RangeComments().size(), 1u);
  // A range comment keeps 55 of the 60 characters given.
  EXPECT_EQ(loaded.RangeComments()[0].text, std::u16string(55, u'c'));
  EXPECT_EQ(loaded.RangeComments()[0].third, 0x7FFFFFFFFFFFFFFF);
  ASSERT_EQ(loaded.ImageMarks().size(), 2u);
  EXPECT_EQ(loaded.ImageMarks()[0], l.images[0]);
  EXPECT_EQ(loaded.ImageMarks()[1], (SSettingImageMark{2, 0x1234, -1}));
}

TEST_F(SettingFileTest, ATemplateCarriesNoListsAndZeroCounts) {
  const Lists l = SampleLists();
  CSettingFile file;
  file.SetMarks(l.marks);
  file.SetImageMarks(l.images);
  const auto bytes = file.SaveBytes(256);
  // The object holds marks and image marks, yet the output equals the default record with its zero
  // counts: they are cleared in what is written, not in the object.
  EXPECT_EQ(test::FirstDifference(bytes, Cat({test::VktHeader({.kind = 256}), DefaultRecordBytes()})), -1);
  EXPECT_EQ(file.Record().Get(display_record::kMarkCount), 2);  // the object keeps its lists

  CSettingFile loaded;
  loaded.SetMarks(l.marks);
  ASSERT_EQ(loaded.LoadBytes(bytes), kSettingLoadDone);
  EXPECT_EQ(loaded.Kind(), 256u);
}

TEST_F(SettingFileTest, ALinkFileCarriesItsLinkHeader) {
  CSettingFile file;
  file.SetLinkHeader({3, 2, u"first.nkt"});
  const auto bytes = file.SaveBytes(17);
  EXPECT_EQ(test::FirstDifference(bytes, Cat({test::VktHeader({.kind = 17}), test::VktLinkHeader({3, 2, u"first.nkt"}),
                                              DefaultRecordBytes()})),
            -1);
  CSettingFile loaded;
  ASSERT_EQ(loaded.LoadBytes(bytes), kSettingLoadDone);
  EXPECT_EQ(loaded.LinkHeader(), (SSettingLinkHeader{3, 2, u"first.nkt"}));
}

// --- what is accepted ----------------------------------------------------------------------

TEST_F(SettingFileTest, AHeaderIsAcceptedOnlyWithItsTextsAndAVersionNotAboveTheCurrent) {
  struct Case {
    const char* what;
    test::VktHeaderSpec header;
    int result;
  };
  // The first row's header is valid as built and each later row alters it, while the record stays
  // the same, so the result belongs to the alteration. The version is compared as a signed number:
  // 0xFFFFFFFF is -1 and so not above the current one.
  const Case cases[] = {
      {"current", {}, kSettingLoadDone},
      {"an older version", {.version = 0x01010100}, kSettingLoadDone},
      {"a version read as negative", {.version = 0xFFFFFFFF}, kSettingLoadDone},
      {"a version above the current", {.version = 0x03040101}, kSettingLoadRefused},
      {"title in another case", {.title = u"ostrevan Settings File"}, kSettingLoadRefused},
      {"title longer", {.title = u"Ostrevan Settings File "}, kSettingLoadRefused},
      {"kind text of another kind", {.kind = 1, .kindText = u"Event Settings File"}, kSettingLoadRefused},
      {"product name", {.product = u"Ostrevan2"}, kSettingLoadRefused},
      {"a kind outside the table with an empty kind text", {.kind = 3}, kSettingLoadDone},
      {"a kind outside the table with a text", {.kind = 3, .kindText = u"Display Settings File"}, kSettingLoadRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSettingFile file;
    EXPECT_EQ(file.LoadBytes(Cat({test::VktHeader(c.header), DefaultRecordBytes()})), c.result);
  }
}

TEST_F(SettingFileTest, AFormatWordNoVersionWroteIsRefused) {
  // The words are matched one by one, not by range: 0x01020100 lies between the accepted
  // 0x01010100 and 0x03100100 and is refused all the same, as is 0x03100101, one above the current
  // word.
  for (uint32_t word : {0u, 0x03100101u, 0x03050100u, 0x01020100u, 0x01000007u}) {
    CSettingFile file;
    EXPECT_EQ(file.LoadBytes(Cat({test::VktHeader({.formatWord = word}), DefaultRecordBytes()})), kSettingLoadRefused)
        << std::hex << word;
  }
}

TEST_F(SettingFileTest, ALinkKindReadsTheLinkHeaderOfItsFormatWord) {
  // The current format word: a 536-byte link header.
  CSettingFile current;
  ASSERT_EQ(current.LoadBytes(
                Cat({test::VktHeader({.kind = 17}), test::VktLinkHeader({1, 0, u"a.nkt"}), DefaultRecordBytes()})),
            kSettingLoadDone);
  EXPECT_EQ(current.LinkHeader().fileName, u"a.nkt");

  // An older products' format word: the 272-byte link header, whose format word is used for
  // the rest of the load (here this program's 0x03090100 record follows).
  const test::OlderVktRecord older = test::BuildOlderVktRecord(0x03090100);
  CSettingFile file;
  ASSERT_EQ(file.LoadBytes(Cat({test::VktHeader({.kind = 18, .formatWord = 0x01000003}),
                                test::OlderLinkHeader("chain.kt", 4, 1, 0x03090100), older.older})),
            kSettingLoadDone);
  EXPECT_EQ(file.FormatWord(), 0x03090100u);
  EXPECT_EQ(file.LinkHeader(), (SSettingLinkHeader{4, 1, u"chain.kt"}));
}

TEST_F(SettingFileTest, NegativeCountsReadAsNoList) {
  ByteWriter record = test::DefaultVktRecord();
  record.i32At(8, -1);
  record.i32At(12, -2);
  // INT32_MIN has no positive counterpart in 32 bits, so a loader that negated the count would
  // overflow.
  record.i32At(16, INT32_MIN);
  record.i32At(20, -4);
  CSettingFile file;
  ASSERT_EQ(file.LoadBytes(Cat({test::VktHeader({}), record.bytes()})), kSettingLoadDone);
  EXPECT_TRUE(file.Marks().empty());
  EXPECT_EQ(file.Record().Get(display_record::kMarkCount), 0);
  EXPECT_EQ(file.Record().Get(display_record::kImageMarkCount), 0);
}

// A file cut anywhere before its end is refused as a whole, never read in part as done.
TEST_F(SettingFileTest, AFileCutAnywhereIsRefused) {
  CSettingFile source;
  const Lists l = SampleLists();
  source.SetMarks(l.marks);
  source.SetMarkNotes(l.notes);
  source.SetRangeComments(l.comments);
  source.SetImageMarks(l.images);
  source.SetLinkHeader({1, 1, u"x"});
  const auto whole = source.SaveBytes(17);
  const size_t lists = 256 + 536 + 2354000;
  // The cuts lie on or next to the borders of the parts: the marks end at lists + 624, the note
  // 688 bytes later, the range comment 144 after that. At lists + 312 one whole mark is left, but
  // the record announces two, so a cut on an entry border must be refused as well.
  for (size_t cut : {size_t{0},
                     size_t{1},
                     size_t{255},
                     size_t{256},
                     size_t{700},
                     size_t{792},
                     size_t{793},
                     size_t{792 + 1234567},
                     lists - 1,
                     lists,
                     lists + 1,
                     lists + 311,
                     lists + 312,
                     lists + 623,
                     lists + 624,
                     lists + 624 + 687,
                     lists + 624 + 688,
                     lists + 624 + 688 + 143,
                     lists + 624 + 688 + 144,
                     whole.size() - 16,
                     whole.size() - 1}) {
    CSettingFile file;
    EXPECT_EQ(file.LoadBytes(std::span<const uint8_t>(whole.data(), cut)), kSettingLoadRefused) << cut;
  }
  CSettingFile file;
  EXPECT_EQ(file.LoadBytes(whole), kSettingLoadDone);
  auto longer = whole;
  longer.push_back(0xAB);  // bytes after the last list are ignored
  EXPECT_EQ(file.LoadBytes(longer), kSettingLoadDone);
}

TEST_F(SettingFileTest, AHugeMarkCountIsRefusedBeforeAnythingIsAllocatedForIt) {
  ByteWriter record = test::DefaultVktRecord();
  // 2147483647 marks of 312 bytes would need about 670 billion bytes, while the 600000 bytes that
  // follow have room for 1923. The count has to be checked against what is left before the list is
  // sized.
  record.i32At(8, INT32_MAX);
  const auto bytes = Cat({test::VktHeader({}), record.bytes(), std::vector<uint8_t>(600000, 0)});
  CSettingFile file;
  // Declared after the input, whose nearly 3 million bytes would exceed the limit by themselves.
  // That limit, 1048576, is smaller than one record, so the refusal must also come before a
  // record-sized buffer is allocated.
  test::AllocationProbe probe;
  EXPECT_EQ(file.LoadBytes(bytes), kSettingLoadRefused);
  EXPECT_LT(probe.Largest(), size_t{1} << 20);
}

// --- files ---------------------------------------------------------------------------------

TEST_F(SettingFileTest, MissingFilesAndOverlongPathsAreRefused) {
  CSettingFile file;
  EXPECT_EQ(file.Load(WidePath("none").c_str(), u".vkt"), kSettingLoadRefused);
  const std::u16string longPath = WidePath(std::string(300, 'a'));
  EXPECT_EQ(file.Load(longPath.c_str()), kSettingLoadRefused);
  EXPECT_EQ(file.Save(1, longPath.c_str()), kSettingSaveFailed);
  // Path and extension together: 256 units and no extension count 4 more.
  const std::string name(255 - dir_.path().size(), 'b');
  const std::u16string path256 = WidePath(name);
  ASSERT_EQ(path256.size(), 256u);
  // 256 + 4 = 260 is refused and 255 + 4 = 259 is saved, so 259 is the highest total allowed.
  EXPECT_EQ(file.Save(1, path256.c_str()), kSettingSaveFailed);
  EXPECT_EQ(file.Save(1, path256.substr(0, 255).c_str()), kSettingSaveDone);
  EXPECT_EQ(test::FolderEntries(dir_.path()).size(), 1u);
}

TEST_F(SettingFileTest, ASaveThatFailsAtAnyStepLeavesTheOldFileWhole) {
  const Lists l = SampleLists();
  CSettingFile old;
  old.SetMarks(l.marks);
  ASSERT_EQ(old.Save(1, WidePath("data.vkt").c_str()), kSettingSaveDone);
  const auto before = ReadAll(Path("data.vkt"));

  CSettingFile file;
  file.SetMarks(l.marks);
  file.SetMarkNotes(l.notes);
  file.SetRangeComments(l.comments);
  file.SetImageMarks(l.images);
  file.Record().Set(display_record::kCurrentGroup, int32_t{9});
  // Count the steps of one whole save, then fail each in turn.
  int steps = 0;
  // The hook is asked at each step, and true makes that step fail. This run only counts; its file
  // also serves as the reference for the final comparison.
  file.SetSaveFailureHook([&](CAtomicFile::Step) {
    ++steps;
    return false;
  });
  ASSERT_EQ(file.Save(17, WidePath("count.vkt").c_str()), kSettingSaveDone);
  ASSERT_GE(steps, 7);  // create, head, record, four lists, flush, rename
  for (int failAt = 1; failAt <= steps; ++failAt) {
    SCOPED_TRACE(failAt);
    // The counter n belongs to the new lambda and starts at 0 in each round: with failAt 3 the
    // first two steps go through and the third fails. Without mutable the lambda could not change
    // its own copy.
    file.SetSaveFailureHook([failAt, n = 0](CAtomicFile::Step) mutable { return ++n == failAt; });
    EXPECT_EQ(file.Save(17, WidePath("data.vkt").c_str()), kSettingSaveFailed);
    EXPECT_EQ(ReadAll(Path("data.vkt")), before);
    // Just the two known names: a failed save must not leave behind the file it was writing to.
    EXPECT_EQ(test::FolderEntries(dir_.path()), (std::vector<std::string>{"count.vkt", "data.vkt"}));
  }
  file.SetSaveFailureHook({});
  ASSERT_EQ(file.Save(17, WidePath("data.vkt").c_str()), kSettingSaveDone);
  // The failed saves left the object unchanged, since it still writes the same bytes as in the
  // counting run.
  EXPECT_EQ(ReadAll(Path("data.vkt")), ReadAll(Path("count.vkt")));
}

TEST_F(SettingFileTest, ANewObjectUsesTheThreadLocaleCodePageAndTheCurrentFormat) {
  CSettingFile file;
  EXPECT_EQ(file.Kind(), 0u);
  EXPECT_EQ(file.FormatWord(), 0x03100100u);
  // Compared with the function and not with a number, because the code page depends on the locale
  // the test runs under.
  EXPECT_EQ(file.CodePage(), CodePageOfLanguage(0));
}

}  // namespace
}  // namespace ost
