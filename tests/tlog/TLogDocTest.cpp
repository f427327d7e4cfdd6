// The TLOG document over files of the C++ builder: the records grouped by timer, the hidden
// channels, the labels and value texts, the notifications of the name mode, the failed opens,
// the damage warning and the display modes handed to the next document through the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/FileFaults.h"

#include "tests/tlog/TLogDocFixture.h"

namespace ost {
namespace {

using test::TLogRecord;
using TLogDoc = test::TLogDocTest;

// The low bits of a record name its timers, so 0x01, 0x03, 0x02 and 0x83 put records 0, 1, 3 in
// timer 1 and records 1, 2, 3 in timer 2.
TEST_F(TLogDoc, RecordsAreGroupedByTimerAndARecordMayBelongToSeveral) {
  test::TLogSpec spec = ThreeChannels();
  spec.records = {TLogRecord(0x01, {10, 20}, {1}, 0), TLogRecord(0x03, {11, 21}, {2}, 1),
                  TLogRecord(0x02, {12, 22}, {3}, 2), TLogRecord(0x83, {13, 23}, {4}, 3)};
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(Write(spec, "t.ktg").c_str()));
  // A shared record counts once here: four records, although the two lists hold six entries
  // together.
  EXPECT_EQ(doc.GetRecordCount(), 4);
  EXPECT_EQ(doc.GetIntervalUp(), 4);
  ASSERT_EQ(doc.GetTimer(0).GetCount(), 3);
  ASSERT_EQ(doc.GetTimer(1).GetCount(), 3);
  EXPECT_EQ(doc.GetTimer(2).GetCount(), 0);
  EXPECT_EQ(doc.GetMaxScanCount(), 3);
  // The record of bits 0x03 is the same record in both lists, in file order.
  EXPECT_EQ(doc.GetTimer(0).Get(1), doc.GetTimer(1).Get(0));
  // Scan 1 of timer 1 is record 1, whose raw 11 has one decimal place. Scan 1 of timer 2 is record
  // 2, whose raw 22 has two, hence 0.22.
  EXPECT_EQ(doc.GetTimer(0).Get(1)->GetValueText(0, true), u"1.1");
  EXPECT_EQ(doc.GetTimer(1).Get(1)->GetValueText(1, true), u"0.22");
  // Only the timers with records are selected for conversion.
  EXPECT_TRUE(doc.IsTimerSelected(0));
  EXPECT_TRUE(doc.IsTimerSelected(1));
  EXPECT_FALSE(doc.IsTimerSelected(2));
  // Flag S from bit 7 of the record, C and B from the timer's own flag byte.
  EXPECT_EQ(doc.GetFlags(2, 0), kTLogFlagS);
  EXPECT_EQ(doc.GetFlags(0, 0), 0);
  EXPECT_EQ(doc.GetDeviceTypeText(), u"KT100");
  EXPECT_EQ(doc.GetSerialNo(), u"SN0001");
  EXPECT_EQ(doc.GetDamageState(), 1);
  EXPECT_EQ(doc.GetTitle(), u"t");
}

// One record belongs to three timers and carries a different flag byte for each, so a lookup with
// the wrong timer index gives a wrong flag. Bit 7 is clear, so S must not appear.
TEST_F(TLogDoc, FlagsOfEachTimerComeFromItsOwnFlagByte) {
  test::TLogSpec spec = ThreeChannels();
  test::TLogRecordSpec r = TLogRecord(0x07, {1, 2}, {3});
  r.flags = {0x01, 0x02, 0x03};
  spec.records = {r};
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(Write(spec, "f.ktg").c_str()));
  EXPECT_EQ(doc.GetFlags(0, 0), kTLogFlagC);
  EXPECT_EQ(doc.GetFlags(0, 1), kTLogFlagB);
  EXPECT_EQ(doc.GetFlags(0, 2), kTLogFlagB | kTLogFlagC);
  doc.SetCurrentTimer(2);
  // Without a timer argument the current timer is used. Timer 3 has one scan, so scan 1 is out of
  // range and answers 0.
  EXPECT_EQ(doc.GetFlags(0), kTLogFlagB | kTLogFlagC);
  EXPECT_EQ(doc.GetFlags(1), 0);
}

TEST_F(TLogDoc, AnOffChannelIsHiddenInEveryTimerASkippedOneOnlyInItsTimer) {
  test::TLogSpec spec = ThreeChannels();
  // Bit 0x80 switches the channel off. The loaded setting then reports colour 0, without the 3
  // from the low bits.
  spec.channels[0].colour = 0x80 | 3;
  // Channel 1 reads SKIP once in timer 3; math channel 0 reads SKIP in timer 1.
  spec.records = {TLogRecord(0x01, {5, 6}, {0x80028002}), TLogRecord(0x02, {5, 6}, {7}),
                  TLogRecord(0x04, {5, 0x8002}, {8}), TLogRecord(0x04, {5, 9}, {9})};
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(Write(spec, "h.ktg").c_str()));
  struct Case {
    int channel;
    // Index 30 is the first math channel, labelled CH31; measurement channels count from 0.
    bool hidden[3];
  } cases[] = {{0, {true, true, true}}, {1, {false, false, true}}, {30, {true, false, false}}};
  for (const Case& c : cases) {
    for (int t = 0; t < 3; ++t) EXPECT_EQ(doc.IsChannelHidden(t, c.channel) != 0, c.hidden[t]) << c.channel << t;
  }
  doc.SetCurrentTimer(2);
  // Timer -1 stands for the current timer, here timer 3.
  EXPECT_NE(doc.IsChannelHidden(-1, 1), 0);
  EXPECT_EQ(doc.GetChannelSetting().Find(0)->colour, 0u);
  int meas = -1, math = -1;
  // In timer 1, CH01 is off and the math channel is skipped, which leaves CH02 alone. In timer 2
  // the math channel counts again.
  doc.CountValidChannels(0, &meas, &math);
  EXPECT_EQ(meas, 1);
  EXPECT_EQ(math, 0);
  doc.CountValidChannels(1, &meas, &math);
  EXPECT_EQ(meas, 1);
  EXPECT_EQ(math, 1);
}

TEST_F(TLogDoc, LabelsValueTextsAndTimeTexts) {
  test::TLogSpec spec = ThreeChannels();
  // Negative places scale up: raw 32767 with -2 prints as 32767 x 100 = 3276700.
  spec.channels[1].decimals = -2;
  // With 127 places the text is "0." and 127 digits, the 129 units checked below, so the
  // formatting must cope with texts that long.
  spec.mathChannels[0].decimals = 127;
  test::TLogRecordSpec r = TLogRecord(0x01, {static_cast<uint16_t>(-1234), 0x7FFF}, {0x7FFF7FFF});
  r.time = test::TLogTimeOf(24, 5, 6, 7, 8, 9, 3);
  spec.records = {r};
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(Write(spec, "l.ktg").c_str()));
  struct Label {
    int channel, mode;
    const char16_t* text;
    int width;
  } labels[] = {{0, 0, u"CH01", 12},    {1, 0, u"CH02", 12},   {30, 0, u"CH31", 12}, {0, 1, u"FLOW IN", 16},
                {1, 1, u"  HUMID", 16}, {30, 2, u"", 0}};
  for (const Label& l : labels) {
    CString text;
    int width = -1;
    EXPECT_TRUE(doc.GetChannelLabel(l.channel, &text, &width, l.mode));
    // Seven units cover each expected text in full, including the leading blanks of the tag;
    // trailing blanks after that are not compared.
    EXPECT_EQ(text.Left(7), CString(l.text).Left(7)) << l.channel << " " << l.mode;
    EXPECT_EQ(width, l.width);
  }
  // Channels absent from the file answer false, and both output pointers may be null.
  EXPECT_FALSE(doc.GetChannelLabel(2, nullptr, nullptr, 0));
  EXPECT_FALSE(doc.GetChannelLabel(31, nullptr, nullptr, 0));
  const CKtTLogScanData* s = doc.GetScan(0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetValueText(0, true), u"-123.4");
  // Negative decimal places print with none; a status shows its text or, asked, the value.
  EXPECT_EQ(s->GetValueText(1, true), u"+OVER");
  EXPECT_EQ(s->GetValueText(1, false), u"3276700");
  EXPECT_EQ(s->GetValueText(30, true), u"+OVER");
  const CString tiny = s->GetValueText(30, false);
  EXPECT_EQ(tiny.GetLength(), 129);
  EXPECT_EQ(tiny.Left(4), u"0.00");
  // The separator is set by a free function and not on the document, so it is put back right after
  // the check to keep it from reaching later ones.
  CGSetDecimalSeparatorStyle(1);
  EXPECT_EQ(s->GetValueText(0, true), u"-123,4");
  CGSetDecimalSeparatorStyle(0);
  struct Text {
    int mode;
    const char16_t* date;
    const char16_t* time;
  } texts[] = {{0, u"", u""},
               {1, u"", u"0.375"},
               {5, u"05/06", u"07:08"},
               {8, u"", u"07:08:09"},
               {10, u"2024/05/06", u""},
               {12, u"", u"07:08:09.375"},
               {15, u"2024/05/06", u""}};
  // Date and time share one numbering of modes, and a mode can leave either text empty: 5 fills
  // both, 10 the date alone, 12 the time alone.
  for (const Text& t : texts) {
    CString date, time;
    s->GetDateText(&date, 16, t.mode);
    s->GetTimeText(&time, 16, t.mode);
    EXPECT_EQ(date, t.date) << t.mode;
    EXPECT_EQ(time, t.time) << t.mode;
  }
  CString cut;
  // The limit counts the terminator: 6 leaves five units of 07:08:09.375.
  s->GetTimeText(&cut, 6, 12);
  EXPECT_EQ(cut, u"07:08");
  // Status 10 has a text; 11 has none and gives an empty string.
  EXPECT_EQ(CKtTLogScanData::GetStatusText(10), u"BURNOUT");
  EXPECT_EQ(CKtTLogScanData::GetStatusText(11), u"");
}

// Changing the mode resets the saved scroll position, so the -1 values must be overwritten with 0
// and not with the saved 5 and 80.
TEST_F(TLogDoc, ChoosingTheSameNameModeTwiceNotifiesOnceAndClearsTheScrollPositions) {
  test::TLogSpec spec = ThreeChannels();
  spec.records = {TLogRecord(0x01, {1, 2}, {3})};
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(Write(spec, "n.ktg").c_str()));
  // Passing doc as the parent is all it takes to hear its notifications.
  auto* view = new test::TLogNotifyCounter(&doc);
  doc.SaveScrollPos(1, 5, 80);
  doc.SetChannelNameMode(1);
  doc.SetChannelNameMode(1);
  EXPECT_EQ(view->codes, std::vector<int>{kTLogNotifyNameTag});
  int64_t x = -1, y = -1;
  doc.GetScrollPos(1, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  doc.SetChannelNameMode(0);
  EXPECT_EQ(view->codes, (std::vector<int>{kTLogNotifyNameTag, kTLogNotifyNameChannel}));
  // The five modes at once tell nobody.
  doc.SetDisplayModes(1, 0, 5, 8, 0);
  EXPECT_EQ(view->codes.size(), 2u);
  EXPECT_EQ(doc.GetChannelNameMode(), 1);
  EXPECT_EQ(doc.GetTimeMode(), 8);
}

TEST_F(TLogDoc, FilesThatDoNotOpen) {
  test::TLogSpec empty = ThreeChannels();
  test::TLogSpec foreign = ThreeChannels();
  foreign.records = {TLogRecord(0x01, {1, 2}, {3})};
  foreign.fileType = 3;
  test::TLogSpec badYear = ThreeChannels();
  badYear.records = {TLogRecord(0x01, {1, 2}, {3}), TLogRecord(0x01, {1, 2}, {3})};
  // The first record is good and the second is not; the record count must still be 0, so a failed
  // load leaves no partial data behind.
  badYear.records[1].time[0] = 50;
  test::TLogSpec negative = foreign;
  // The copy of foreign goes back to type 2, which leaves the negative record count as the field
  // under test.
  negative.fileType = 2;
  negative.countR = -1;
  for (const auto& [spec, name] : {std::pair{empty, "empty.ktg"}, std::pair{foreign, "foreign.ktg"},
                                   std::pair{badYear, "year.ktg"}, std::pair{negative, "negative.ktg"}}) {
    CGKtTLogDoc doc(nullptr, 0, &host_);
    EXPECT_FALSE(doc.Load(Write(spec, name).c_str())) << name;
    EXPECT_EQ(doc.GetRecordCount(), 0) << name;
  }
  CGKtTLogDoc missing(nullptr, 0, &host_);
  EXPECT_FALSE(missing.Load(CString(Utf8ToUtf16(Path("none.ktg"))).c_str()));
  // A failed open is reported by the return value alone; the document shows no error box.
  EXPECT_TRUE(app_.codes.empty());
}

// A broken body checksum does not stop the load. It sets the damage state to 0, and the box comes
// from CheckDamaged, which the caller runs separately.
TEST_F(TLogDoc, ADamagedFileOpensAndWarnsOnce) {
  test::TLogSpec spec = ThreeChannels();
  spec.records = {TLogRecord(0x01, {1, 2}, {3})};
  CGKtTLogDoc sound(nullptr, 0, &host_);
  ASSERT_TRUE(sound.Load(Write(spec, "sound.ktg").c_str()));
  sound.CheckDamaged();
  EXPECT_TRUE(app_.codes.empty());
  spec.breakBodyCrc = true;
  CGKtTLogDoc damaged(nullptr, 0, &host_);
  ASSERT_TRUE(damaged.Load(Write(spec, "damaged.ktg").c_str()));
  EXPECT_EQ(damaged.GetDamageState(), 0);
  damaged.CheckDamaged();
  EXPECT_EQ(app_.codes, std::vector<int>{kErrorFileStatusAbnormal});
}

TEST_F(TLogDoc, DisplayModesReachTheNextDocumentThroughTheProfile) {
  test::TLogSpec spec = ThreeChannels();
  spec.records = {TLogRecord(0x01, {1, 2}, {3})};
  const CString path = Write(spec, "p.ktg");
  {
    CGKtTLogDoc first(nullptr, 0, &host_);
    ASSERT_TRUE(first.Load(path.c_str()));
    // These are the defaults, read while the profile under the test's own root folder holds no
    // modes yet.
    EXPECT_EQ(first.GetDateMode(), 10);
    EXPECT_EQ(first.GetTimeMode(), 12);
    EXPECT_EQ(first.GetDataNoDigits(), 4);
    EXPECT_EQ(first.GetFlagIconMode(), 1);
    EXPECT_EQ(first.GetChannelNameMode(), 0);
    first.SetChannelNameMode(1);
    first.SetDateMode(5);
    first.SetTimeMode(0);
    first.SetDataNoDigits(0);
    first.SetFlagIconMode(0);
    // Closing is what stores the modes, so it must come before the next document is created and
    // loaded.
    EXPECT_EQ(first.CloseDocument(), 1);
  }
  // The fallback -1 would show if the key had not been written.
  EXPECT_EQ(profile_->GetProfileInt(u"Parameter KtTLogDoc", u"Date Mode", -1), 5u);
  CGKtTLogDoc next(nullptr, 0, &host_);
  ASSERT_TRUE(next.Load(path.c_str()));
  EXPECT_EQ(next.GetChannelNameMode(), 1);
  EXPECT_EQ(next.GetDateMode(), 5);
  EXPECT_EQ(next.GetTimeMode(), 0);
  EXPECT_EQ(next.GetDataNoDigits(), 0);
  EXPECT_EQ(next.GetFlagIconMode(), 0);
}

// Gives the whole file, or an empty vector if it cannot be opened; callers must rule out empty
// before comparing two results.
std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(TLogDoc, SettingsFileOverridesTheProfileAndTravelsWithTheFile) {
  test::TLogSpec spec = ThreeChannels();
  // Timers 1 and 3 have records and so start selected. Timer 1 is deselected below, while timer 3
  // keeps its default.
  spec.records = {TLogRecord(0x01, {1, 2}, {3}), TLogRecord(0x04, {1, 2}, {3})};
  const CString path = Write(spec, "s.ktg");
  {
    CGKtTLogDoc doc(nullptr, 0, &host_);
    ASSERT_TRUE(doc.Load(path.c_str()));
    doc.SetDisplayModes(1, 0, 5, 8, 0);
    doc.SetTimerSelected(0, false);
    doc.SetFileType(2);
    doc.SetPrintFlag(kTLogInfoComment, 0);
    doc.SetComment(u"Line 3 \u00e9t\u00e9");
    // The argument is the path of the TLOG file; .vkt is added to its full name.
    ASSERT_TRUE(doc.SaveSettings(path.c_str()));
    EXPECT_TRUE(std::filesystem::exists(Path("s.ktg.vkt")));
    // The profile gets other modes at close; the settings file still holds the saved ones.
    doc.SetDisplayModes(0, 1, 10, 12, 4);
    doc.CloseDocument();
  }
  CGKtTLogDoc next(nullptr, 0, &host_);
  ASSERT_TRUE(next.Load(path.c_str()));
  // The profile now holds 0, 1, 10, 12, 4, so finding 1, 0, 5, 8, 0 here means the settings file
  // was applied over it.
  EXPECT_EQ(next.GetChannelNameMode(), 1);
  EXPECT_EQ(next.GetFlagIconMode(), 0);
  EXPECT_EQ(next.GetDateMode(), 5);
  EXPECT_EQ(next.GetTimeMode(), 8);
  EXPECT_EQ(next.GetDataNoDigits(), 0);
  EXPECT_FALSE(next.IsTimerSelected(0));
  EXPECT_TRUE(next.IsTimerSelected(2));
  EXPECT_EQ(next.GetFileType(), 2);
  EXPECT_EQ(next.GetPrintFlag(kTLogInfoComment), 0);
  EXPECT_EQ(next.GetPrintFlag(kTLogInfoFileName), 1);
  EXPECT_EQ(next.GetComment(), u"Line 3 \u00e9t\u00e9");
  EXPECT_TRUE(app_.codes.empty());
}

TEST_F(TLogDoc, AFailedSettingsWriteAnswersFalseShowsErrorTwoAndKeepsTheOldFile) {
  test::TLogSpec spec = ThreeChannels();
  spec.records = {TLogRecord(0x01, {1, 2}, {3})};
  const CString path = Write(spec, "w.ktg");
  CGKtTLogDoc doc(nullptr, 0, &host_);
  ASSERT_TRUE(doc.Load(path.c_str()));
  ASSERT_TRUE(doc.SaveSettings(path.c_str()));
  const std::vector<char> old = Bytes(Path("w.ktg.vkt"));
  ASSERT_FALSE(old.empty());
  doc.SetComment(u"changed");
  // Set directly on the host, so that the check below can show a failed save does not clear it.
  host_.modified = true;
  for (FileStep failing : {FileStep::create, FileStep::write, FileStep::flush, FileStep::rename}) {
    // The hook is asked at each step: an errno value makes that step fail, and 0 lets it go on. It
    // is removed before the file is compared and the next step tried.
    SetFileFaultHook([failing](FileStep step) { return step == failing ? ENOSPC : 0; });
    EXPECT_FALSE(doc.SaveSettings(path.c_str())) << static_cast<int>(failing);
    SetFileFaultHook({});
    // Even a failure at the final rename leaves the old bytes, so new content must not go into the
    // settings file itself before that step.
    EXPECT_EQ(Bytes(Path("w.ktg.vkt")), old) << static_cast<int>(failing);
  }
  EXPECT_EQ(app_.codes, std::vector<int>(4, kErrorCannotWrite));
  EXPECT_TRUE(doc.IsModified());
  // A TLOG path of 241 units has no settings file: saving fails the same way.
  app_.codes.clear();
  // The file name takes what the test's folder leaves of the 241 units, whatever folder it is.
  const std::string dir = Path("d");
  std::filesystem::create_directories(dir);
  const size_t rest = dir.size() + 1 + 4;  // the folder, "/" and ".ktg"
  // Both numbers are unsigned, so a longer folder would wrap the subtraction below. With a folder
  // of 41 units, rest is 46 and the name gets 195 letters: 41 + 1 + 195 + 4 = 241.
  ASSERT_LT(rest, 241u) << dir;
  const std::string name = "d/" + std::string(241 - rest, 'n') + ".ktg";
  const CString longPath = Write(spec, name);
  ASSERT_EQ(longPath.GetLength(), 241);
  CGKtTLogDoc far(nullptr, 0, &host_);
  // The file itself still loads at this length; it is the save that fails.
  ASSERT_TRUE(far.Load(longPath.c_str()));
  EXPECT_FALSE(far.SaveSettings(longPath.c_str()));
  EXPECT_EQ(app_.codes, std::vector<int>{kErrorCannotWrite});
  // A document a host delivered never writes its settings file.
  app_.codes.clear();
  // The file left by the first document must go, or its presence would hide whether the hosted
  // document wrote one. The hosted save answers true, since writing nothing is no error here.
  std::filesystem::remove(Path("w.ktg.vkt"));
  CGKtTLogDoc hosted(nullptr, 0, &host_, 0, u"host1");
  ASSERT_TRUE(hosted.Load(path.c_str()));
  EXPECT_TRUE(hosted.SaveSettings(path.c_str()));
  EXPECT_FALSE(std::filesystem::exists(Path("w.ktg.vkt")));
  EXPECT_TRUE(app_.codes.empty());
}

}  // namespace
}  // namespace ost
