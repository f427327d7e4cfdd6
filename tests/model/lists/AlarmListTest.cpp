/*
 * Checks the alarm list by loading a scripted document of three channels, building the list over
 * it and comparing what it returns for rows, columns and data positions with worked-out values.
 * The fixture holds the document and the list that is its child, so a list has to go before its
 * document is replaced. Which records become rows depends on the family code the document is
 * loaded with. Display modes are read when a text or width is asked for, so tests change them on a
 * list that is already loaded or built. Absolute times are checked against Python's own zone
 * conversion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "model/lists/AlarmList.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/LanguageFileScope.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

using test::Alarm;
using test::DocWithChannels;

constexpr uint32_t kStateFamily = 0x01010001;  // built from the state records
constexpr uint32_t kAllFamily = 0x0A040001;    // built from all records

// Reads one column from the top row down, so comparing the result with a vector checks the row
// count, the order and the texts together.
std::vector<CString> Column(const CGSingleAlarmListManager& list, int column) {
  std::vector<CString> texts;
  for (int row = 0; row < list.GetRowCount(); ++row) {
    CString text;
    list.GetCellText(row, column, text);
    texts.push_back(text);
  }
  return texts;
}

struct AlarmListTest : ::testing::Test {
  // The document of kStateFamily or kAllFamily loaded with the alarms, its list built.
  void Load(std::vector<_SFAAlarmInfo> alarms, uint32_t kindCode = kStateFamily) {
    // The old list is a child of the old document, so it is dropped before the next line replaces
    // that document. At the end of a test the member order does the same: the list is declared
    // last and so destroyed first.
    list.reset();
    d = std::make_unique<DocWithChannels>(3, kindCode);
    d->file().alarms.Set(std::move(alarms));
    // ASSERT_TRUE leaves with a plain return, which is why Load returns void and hands its results
    // over through the members.
    ASSERT_TRUE(d->Load());
    list = std::make_unique<CGSingleAlarmListManager>(&d->doc, 0, &d->doc);
  }
  STimeAxisParam& TimeAxis() { return d->doc.GetDisplayParams().GetTimeAxisParam(); }
  void SetChannelNameMode(int mode) { d->doc.GetDisplayParams().GetYAxisParam().SetChannelNameMode(mode); }
  std::unique_ptr<DocWithChannels> d;
  std::unique_ptr<CGSingleAlarmListManager> list;  // a child of the document, gone before it
};

TEST_F(AlarmListTest, StateBuildKeepsOneRowPerSimultaneousAlarm) {
  struct Case {
    const char* what;
    std::vector<_SFAAlarmInfo> alarms;
    std::vector<CString> channels;  // of the rows, in order
  };
  // Equal records merge only when no record of another time stands between them: 100.005, 101.000,
  // 100.005 on one channel stays three rows. Rows of one time come out in channel order whichever
  // way the records lie. ACK records, and an ON without a position, make no row in this family.
  const Case cases[] = {
      {"two OFFs of one channel", {Alarm(0, 2, 1, 1, 100, 5, 7), Alarm(0, 2, 1, 1, 100, 5, 7)}, {u"CH001"}},
      {"on two channels", {Alarm(1, 2, 1, 1, 100, 5, 7), Alarm(0, 2, 1, 1, 100, 5, 7)}, {u"CH001", u"CH002"}},
      {"channels the other way", {Alarm(0, 2, 1, 1, 100, 5, 7), Alarm(1, 2, 1, 1, 100, 5, 7)}, {u"CH001", u"CH002"}},
      {"apart by a row of another time",
       {Alarm(0, 2, 1, 1, 100, 5, 7), Alarm(0, 2, 1, 1, 101, 0, 8), Alarm(0, 2, 1, 1, 100, 5, 7)},
       {u"CH001", u"CH001", u"CH001"}},
      {"ON and OFF", {Alarm(0, 1, 1, 1, 100, 5, 7), Alarm(0, 2, 1, 1, 100, 5, 7)}, {u"CH001", u"CH001"}},
      {"ACK and a positionless ON", {Alarm(0, 3, 1, 1, 100, 0, 7), Alarm(0, 1, 1, 1, 100, 0, 7, 1)}, {}},
      {"a channel past the count keeps an empty label", {Alarm(5, 1, 1, 1, 100, 0, 7)}, {u""}},
  };
  for (const Case& c : cases) {
    // Each case gets a new document and list, so no row of the case before can be counted.
    Load(c.alarms);
    list->Build();
    EXPECT_EQ(list->IsBuilt(), 1);
    EXPECT_EQ(Column(*list, 1), c.channels) << c.what;
  }
}

// Seven records go in and three rows come out: channel -1 is kept as "ALL", 0 and 2 are kept as
// CH001 and CH003, while 3, 5, -2 and INT32_MIN are dropped. Unlike the state build, this one
// keeps an ACK.
TEST_F(AlarmListTest, AllRecordsBuildTakesOnlyChannelsOfTheDocument) {
  // Channels past the file's three, and below -1, are none of the document's.
  Load({Alarm(-1, 1, 15, 0, 50, 0, 1), Alarm(0, 1, 1, 1, 60, 0, 2), Alarm(2, 3, 2, 2, 70, 0, 3),
        Alarm(3, 1, 1, 1, 80, 0, 4), Alarm(-2, 1, 1, 1, 90, 0, 5), Alarm(5, 1, 1, 1, 95, 0, 6),
        Alarm(INT32_MIN, 1, 1, 1, 99, 0, 7)},
       kAllFamily);
  list->Build();
  EXPECT_EQ(Column(*list, 1), (std::vector<CString>{u"ALL", u"CH001", u"CH003"}));
  EXPECT_EQ(Column(*list, 0), (std::vector<CString>{u"ON", u"ON", u"ACK"}));
  EXPECT_EQ(Column(*list, 2), (std::vector<CString>{u"ALL", u"L1", u"L2"}));

  // Equal rows stay in the order they were made: from the last record to the first.
  Load({Alarm(0, 1, 1, 1, 50, 0, 1, 2, 11), Alarm(0, 1, 1, 1, 50, 0, 2, 2, 12)}, kAllFamily);
  list->Build();
  int64_t lo = 0, hi = 0;
  // Row 0 holds position 2, the second record, because rows of equal time keep the order in which
  // they were made.
  list->GetDataPositionRange(0, 0, lo, hi);
  EXPECT_EQ(lo, 2);
  // The range is the smallest and largest position among the rows, not those of the first and last
  // row: the rows hold 2 and 1, and the answer is 1 to 2.
  list->GetDataPositionRange(0, 1, lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 2);
  // For rows that don't exist both ends are set to -1, so the 1 and 2 of the call before don't
  // linger.
  list->GetDataPositionRange(5, 9, lo, hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, -1);
}

TEST(AlarmTexts, LevelsAndTypes) {
  // The level is a bit: 1, 2, 4 and 8 name one level each and 15, all four together, is "ALL".
  // Another mix such as 3 (L1 and L2) has no text.
  const std::pair<int, const char16_t*> levels[] = {{1, u"L1"},   {2, u"L2"}, {4, u"L3"}, {8, u"L4"},
                                                    {15, u"ALL"}, {3, u""},   {0, u""},   {-1, u""}};
  for (auto [bit, text] : levels) EXPECT_EQ(AlarmLevelText(bit), CString(text)) << bit;
  const std::pair<int, const char16_t*> types[] = {{0, u"OFF"},  {1, u"H"},    {8, u"tL"},   {9, u"D"},
                                                   {11, u"f"},   {12, u"???"}, {20, u"???"}, {21, u"PVH"},
                                                   {31, u"ETC"}, {32, u"???"}, {-1, u"???"}};
  for (auto [type, text] : types) EXPECT_EQ(AlarmTypeText(type), CString(text)) << type;
  EXPECT_EQ(AlarmStateText(4), CString());
}

TEST(AlarmTexts, StatusTextsAreTheBuiltInOnesUnderALanguageFile) {
  // The language file translates both strings, yet just the level text follows it; the state text
  // stays "ON".
  test::LanguageFileScope language(
      u"IDS_ALARM_STATE_ON\t\tstring (x-stringtable)\tON\tJA-ON\n"
      u"IDS_ALARM_ALL_LEVELS\t\tstring (x-stringtable)\tALL\tJA-ALL\n",
      0x0411);
  ASSERT_TRUE(language.started());
  EXPECT_EQ(AlarmStateText(1), CString(u"ON"));
  EXPECT_EQ(AlarmLevelText(15), CString(u"JA-ALL"));
}

// A zone with the European rules: UTC+1, daylight from the last Sunday of March at 2:00 to the
// last Sunday of October at 3:00.
TIME_ZONE_INFORMATION CentralEurope() {
  TIME_ZONE_INFORMATION zone{};
  // Windows counts the bias in minutes as UTC minus local time, so UTC+1 is -60. The daylight bias
  // is added to it: -60 - 60 = -120, which is UTC+2.
  zone.Bias = -60;
  zone.StandardDate.wMonth = 10;
  // In a rule with year 0, day 5 means the last such weekday of the month, and the weekday left at
  // 0 is Sunday.
  zone.StandardDate.wDay = 5;
  zone.StandardDate.wHour = 3;
  zone.DaylightDate.wMonth = 3;
  zone.DaylightDate.wDay = 5;
  zone.DaylightDate.wHour = 2;
  zone.DaylightBias = -60;
  return zone;
}

TEST_F(AlarmListTest, AbsoluteTimesAreLocalTimesOfTheDocumentsZone) {
  // The file's family shows its data in the PC's zone.
  test::ScopedTz tz(test::PosixRule(CentralEurope()));
  // Around both changes of 2024, and random times from 1996 on (the rules of the zone since).
  std::vector<int64_t> seconds = {1711846799, 1711846800, 1711850399, 1711850400, 1729990799, 1729990800,
                                  1729994399, 1729994400, 946684799,  2147483647, 4102444800};
  // The fixed seed gives the same times on each run, so a failing row can be found again.
  std::mt19937_64 random(3);
  for (int i = 0; i < 40; ++i) seconds.push_back(820454400 + static_cast<int64_t>(random() % 3282000000ull));
  std::sort(seconds.begin(), seconds.end());  // the rows' order
  std::vector<_SFAAlarmInfo> alarms;
  // The 51 records get different milliseconds, from 0 to 50 * 17 = 850, so even a second drawn
  // twice can't give two records of one time that the state build would merge into one row.
  for (size_t i = 0; i < seconds.size(); ++i)
    alarms.push_back(Alarm(0, 1, 1, 1, seconds[i], static_cast<int>(i * 17 % 1000), 1));
  // Load takes its own copy, which leaves the vector intact for the Python program below.
  Load(alarms);
  TimeAxis().mode = 0x1023;  // absolute, YYMMDD, HH:MM:SS.mmm, no data numbers
  list->Build();
  ASSERT_EQ(list->GetRowCount(), static_cast<int>(seconds.size()));

  std::ostringstream program;
  // The program gets the same seconds and milliseconds as the list, in the same order, and prints
  // one line for each record.
  program << "import datetime, zoneinfo\nz = zoneinfo.ZoneInfo('Europe/Berlin')\nfor s, ms in [";
  for (const _SFAAlarmInfo& a : alarms) program << "(" << a.time.seconds << "," << a.time.numerator << "),";
  program << "]:\n    t = datetime.datetime.fromtimestamp(s, z)\n"
             "    print(t.strftime('%Y/%m/%d %H:%M:%S') + '.%03d' % ms)\n";
  test::TempDir dir;
  const test::CommandResult python = test::RunPython(dir.path().string(), program.str());
  // Output of a failed run would not be times, so the test stops here and shows it.
  ASSERT_EQ(python.status, 0) << python.output;
  std::istringstream expected(python.output);
  // Row n is compared with line n, which works because the records were sorted by time before
  // loading and the build orders its rows by time.
  for (int row = 0; row < list->GetRowCount(); ++row) {
    std::string line;
    std::getline(expected, line);
    CString text;
    list->GetCellText(row, 4, text);
    EXPECT_EQ(text, CString(Utf8ToUtf16(line))) << row;
  }
}

TEST_F(AlarmListTest, RelativeTimesAndDataNumbers) {
  // Data number 0 at 1000.25 s.
  list.reset();
  d = std::make_unique<DocWithChannels>(3, kAllFamily, 1000, 1000, 250);
  // The first record lies 91061.75 - 1000.25 = 90061.5 s after the start, which is 1 day
  // 01:01:01.500. The second lies 1.25 s before it and gives a negative time. In the list the rows
  // come by time, so the expected texts start with the second record.
  std::vector<_SFAAlarmInfo> alarms = {Alarm(0, 1, 1, 1, 1000 + 90061, 750, 42), Alarm(0, 1, 1, 1, 999, 0, -1, 1),
                                       Alarm(0, 1, 1, 1, 1001, 249, 3)};
  alarms[2].time = {1001, 2496, 10000};  // 0.9996 s after the start: the milliseconds carry
  d->file().alarms.Set(alarms);
  ASSERT_TRUE(d->Load());
  list = std::make_unique<CGSingleAlarmListManager>(&d->doc, 0, &d->doc);
  struct Case {
    uint32_t mode;
    std::vector<CString> times;
  };
  // Without milliseconds the time is cut to whole seconds, -1.25 s giving -00:00:01, but 0.9996 s
  // still shows as 1 s because it is rounded to milliseconds first. Without the day part the full
  // day is left out, so 25 hours read 01.
  const Case cases[] = {
      {0x2033, {u"-0 00:00:01.250", u"0 00:00:01.000", u"1 01:01:01.500"}},
      {0x2002, {u"-00:00:01", u"00:00:01", u"01:01:01"}},
      // The record without a data number lies at its file's start, data number 0.
      {0x2133, {u"-0 00:00:01.250[00000000]", u"0 00:00:01.000[00000003]", u"1 01:01:01.500[00000042]"}},
      {0x0133, {u"[00000000]", u"[00000003]", u"[00000042]"}},  // neither time base
  };
  list->Build();
  for (const Case& c : cases) {
    // The list is built once; the texts follow the mode in force when they are read.
    TimeAxis().mode = c.mode;
    EXPECT_EQ(Column(*list, 4), c.times) << std::hex << c.mode;
  }
}

TEST_F(AlarmListTest, CopiedLinesGrowWithTheirRows) {
  // The file starts at the first alarm's second; the PC's zone is that of Central Europe.
  test::ScopedTz tz(test::PosixRule(CentralEurope()));
  d = std::make_unique<DocWithChannels>(3, kAllFamily, 1000, 1711846800);
  const CString longComment(std::u16string(39, u'c'));
  // The comment of the third channel is set before the document loads. Its 39 characters make the
  // second row much longer than the first.
  SetWideField(d->file().channels.entries[2].comment, longComment.c_str());
  d->file().alarms.Set({Alarm(0, 1, 1, 1, 1711846800, 5, 1), Alarm(2, 2, 8, 21, 1711846801, 6, 2)});
  ASSERT_TRUE(d->Load());
  list = std::make_unique<CGSingleAlarmListManager>(&d->doc, 0, &d->doc);
  TimeAxis().mode = 0x1001;  // the copy takes the full time whatever the formats
  SetChannelNameMode(2);
  list->Build();

  CString one;
  list->AppendRowLines(0, 0, one);
  EXPECT_EQ(one, CString(u"ON\tComment 1\tL1\tH\t2024/03/31 03:00:00.005"));
  CString both = u"head\r\n";
  // Rows outside the list are cut off, so -3 to 9 gives rows 0 and 1. The text is appended to what
  // the string holds, with a line break between rows but none after the last.
  list->AppendRowLines(-3, 9, both);
  const CString second = CString(u"OFF\t") + longComment + CString(u"\tL4\tPVH\t2024/03/31 03:00:01.006");
  EXPECT_EQ(both, CString(u"head\r\n") + one + CString(u"\r\n") + second);
  // The second line has 4 + 39 + 8 + 23 = 74 characters, so the stated maximum has to stay below
  // 104.
  EXPECT_GT(second.GetLength(), list->GetMaxLineLength() - 30);
  CString none = u"x";
  // A range wholly past the end and one whose end lies before its start both add nothing.
  list->AppendRowLines(2, 5, none);
  list->AppendRowLines(1, 0, none);
  EXPECT_EQ(none, CString(u"x"));
  CString ranged;
  // This range is of data positions, not rows: position 2 belongs to row 1. Both ends are
  // included, as the count for 1 to 2 shows.
  list->AppendLinesInDataRange(2, 2, ranged);
  EXPECT_EQ(ranged, second);
  EXPECT_EQ(list->CountRowsInDataRange(1, 2), 2);
  EXPECT_EQ(list->CountRowsInDataRange(3, 9), 0);

  TimeAxis().mode = 0x2033;
  CString relative;
  list->AppendRowLines(1, 1, relative);
  EXPECT_EQ(relative, CString(u"OFF\t") + longComment + CString(u"\tL4\tPVH\t0 00:00:01.006"));
}

TEST_F(AlarmListTest, RowPositionsOutsideTheListGiveNothing) {
  Load({Alarm(0, 1, 1, 1, 100, 0, 4), Alarm(1, 1, 1, 1, 101, 0, 5)});
  // Before a build the rows are the children in order; after it, the row array.
  for (bool built : {false, true}) {
    if (built) list->Build();
    // The row count itself is the first position past the end, so this tries both edges and the
    // largest int.
    for (int row : {-1, list->GetRowCount(), INT32_MAX}) {
      // The string starts filled to show that a bad position empties it. The range 0 to 100 covers
      // both records, so a false answer can come only from the row.
      CString text = u"x";
      list->GetCellText(row, 0, text);
      EXPECT_EQ(text, CString()) << row;
      EXPECT_EQ(list->GetRow(row), nullptr);
      EXPECT_FALSE(list->IsRowInDataRange(row, 0, 100));
    }
  }
  CString text = u"x";
  list->GetCellText(0, 5, text);
  EXPECT_EQ(text, CString());
  EXPECT_TRUE(list->IsRowInDataRange(1, 5, 5));
  EXPECT_FALSE(list->IsRowInDataRange(1, 6, 9));
  EXPECT_EQ(list->GetColumnAlign(5), 0);
  EXPECT_EQ(list->GetColumnAlign(2), kListAlignCentre);
}

TEST_F(AlarmListTest, SortsByAColumnStablyAndRebuildsInBuildOrder) {
  // The rows of each label keep their order; "ALL" rows come first; a key equal to the column
  // count keeps the order.
  Load({Alarm(2, 1, 1, 1, 10, 0, 1), Alarm(0, 1, 1, 1, 20, 0, 2), Alarm(-1, 1, 1, 1, 30, 0, 3),
        Alarm(2, 1, 1, 1, 40, 0, 4), Alarm(1, 1, 1, 1, 50, 0, 5)},
       kAllFamily);
  SetChannelNameMode(1);
  list->Build();
  // Gives the data position of each row from the top. The positions differ, so they tell which
  // record stands where after a sort.
  auto positions = [&] {
    std::vector<int> p;
    for (int row = 0; row < list->GetRowCount(); ++row) {
      int64_t lo, hi;
      list->GetDataPositionRange(row, row, lo, hi);
      p.push_back(static_cast<int>(lo));
    }
    return p;
  };
  EXPECT_EQ(positions(), (std::vector<int>{1, 2, 3, 4, 5}));
  list->Sort(1, true);
  EXPECT_EQ(positions(), (std::vector<int>{3, 2, 5, 1, 4}));
  // Descending is not the ascending order turned round: rows 1 and 4 share a label and stay in
  // that order while the labels change places.
  list->Sort(1, false);
  EXPECT_EQ(positions(), (std::vector<int>{1, 4, 5, 2, 3}));
  list->Sort(5, true);
  EXPECT_EQ(positions(), (std::vector<int>{1, 4, 5, 2, 3}));
  list->Build();
  EXPECT_EQ(positions(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(AlarmListTest, HeadingsAndWidthsFollowTheDocumentsModes) {
  // The expected widths belong to this base font size, so it is set before a width is asked for.
  CGSetBaseFontSize(14);
  // Headings and widths need neither rows nor a build.
  Load({});
  struct Mode {
    int mode;
    const char16_t* title;
    int width;
  };
  for (const Mode m :
       {Mode{0, u"Channel", 63}, Mode{1, u"Tag No.", 238}, Mode{2, u"Tag Comment", 462}, Mode{3, u"Unknown", 0}}) {
    SetChannelNameMode(m.mode);
    CString title;
    list->GetColumnTitle(1, title);
    EXPECT_EQ(title, CString(m.title));
    list->GetColumnPrintTitle(1, title);
    EXPECT_EQ(title, CString(m.title));
    EXPECT_EQ(list->GetColumnWidth(1), m.width);
  }
  EXPECT_EQ(list->GetColumnWidth(0), 63);
  EXPECT_EQ(list->GetColumnWidth(3), 44);
  EXPECT_EQ(list->GetColumnWidth(5), 0);
  CString untouched = u"keep";
  // An unknown column leaves the title as it was, unlike a cell text, which is emptied.
  list->GetColumnTitle(-1, untouched);
  EXPECT_EQ(untouched, CString(u"keep"));

  struct Width {
    uint32_t mode;
    int heading;
    const char16_t* title;
    int width;
  };
  // The width is 10 plus that of each part the mode shows, for instance 10 + 77 + 91 + 77 = 255,
  // and 10 alone when nothing is shown. A wider heading takes its place.
  const Width widths[] = {
      {0x1123, 0, u"Absolute Time", 10 + 77 + 91 + 77},
      {0x1012, 0, u"Absolute Time", 10 + 42 + 63},
      {0x2031, 0, u"Relative Time", 10 + 28 + 42},
      {0x2021, 500, u"Relative Time", 500},  // the heading is wider
      {0x0000, 0, u"", 10},
  };
  for (const Width& w : widths) {
    TimeAxis().mode = w.mode;
    // Set again in each round, as the 500 would otherwise still be in force for the next mode.
    // Both arguments get the same value, so it doesn't matter which one a mode uses.
    d->doc.SetTimeHeadingWidths(w.heading, w.heading);
    CString title;
    list->GetColumnTitle(4, title);
    EXPECT_EQ(title, CString(w.title)) << std::hex << w.mode;
    EXPECT_EQ(list->GetColumnWidth(4), w.width) << std::hex << w.mode;
  }
}

}  // namespace
}  // namespace ost
