// The queries of a loaded document: nearest data numbers, counts, local-time searches judged by
// Python's zoneinfo, time texts in the PC's zone and in relative time, graph spans, status-change
// searches, header rows and titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "platform/TextCodec.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/LanguageFileScope.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr int64_t kStart = 1700000000;

class COpener : public IReaderOpener {
 public:
  explicit COpener(CScriptedFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~COpener() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(IFileAccess*) override {}

 private:
  CScriptedFileAccess& reader_;
};

// Channel 0 is over range at scans 10-14 and has no data from scan 30 on.
class CStatusReader : public CScriptedFileAccess {
 public:
  uint16_t SampleStatus(int channel, int64_t scan, int) const override {
    if (channel != 0) return 0;
    if (scan >= 10 && scan <= 14) return 1;
    return scan >= 30 ? 10 : 0;
  }
};

// A document loaded from a scripted file of `count` scans `intervalMs` apart from kStart.
struct LoadedDoc {
  LoadedDoc(int32_t count, int32_t intervalMs, int64_t firstSeconds = kStart, uint32_t family = 0x11,
            bool signed_ = false) {
    test::SScriptedFileShape shape;
    shape.dataCount = count;
    shape.intervalMs = intervalMs;
    shape.firstSeconds = firstSeconds;
    shape.family = family;
    test::ScriptDataFile(reader, shape);
    if (signed_) reader.signatures.Set({_SFASignatureInfo{}});
    COpener opener(reader);
    doc.NewDocument();
    loaded = doc.LoadDocument(u"/data/plant.nkt") == 1;
  }
  CStatusReader reader;
  CGDataDoc doc;
  bool loaded = false;
};

SPreciseTime At(int64_t seconds, double fraction = 0.0) { return SPreciseTime{seconds, fraction}; }

// The application's time-zone choice for the length of a test.
class ZoneModeScope {
 public:
  explicit ZoneModeScope(int mode) : old_(GetTimeZoneMode()) { SetTimeZoneMode(mode); }
  ~ZoneModeScope() { SetTimeZoneMode(old_); }

 private:
  int old_;
};

TEST(DataDocQueries, NearestDataNumberAndCounts) {
  LoadedDoc d(10, 1000);
  ASSERT_TRUE(d.loaded);
  const CGDataDoc& doc = d.doc;
  struct Case {
    int64_t count;
    SPreciseTime time;
    int64_t nearest;
  };
  const Case cases[] = {
      {10, At(kStart - 5), 0},
      {10, At(kStart + 20), 9},
      {10, At(kStart + 3), 3},
      {10, At(kStart + 3, 0.5), 3},  // half-way: the earlier
      {10, At(kStart + 3, 0.5002), 4},
      {10, At(kStart + 3, 0.4998), 3},
      {0, At(kStart + 3), -1},
      {0, At(kStart), -1},
      {0, At(kStart - 5), 0},
      // Decades away: the estimate is clamped before it becomes an integer.
      {10, At(kStart + 60ll * 365 * 86400), 9},
      {10, At(kStart - 60ll * 365 * 86400), 0},
      {10, At(INT64_MAX / 2), 9},
      {10, At(INT64_MIN / 2), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc.GetDataNoAtTime(c.count, c.time), c.nearest) << c.count << " " << c.time.seconds - kStart;
  }
  EXPECT_EQ(doc.GetDataNoAtExactTime(At(kStart + 4)), 4);
  EXPECT_EQ(doc.GetDataNoAtExactTime(At(kStart + 4, 0.2)), -1);
  EXPECT_TRUE(doc.IsTimeInDataRange(10, At(kStart + 9)));
  EXPECT_FALSE(doc.IsTimeInDataRange(10, At(kStart + 9, 0.5)));
  EXPECT_FALSE(doc.IsTimeInDataRange(0, At(kStart)));

  EXPECT_EQ(doc.CountDataBetween(At(kStart + 2), At(kStart + 5)), 4);  // both ends on data
  EXPECT_EQ(doc.CountDataBetween(At(kStart + 2, 0.5), At(kStart + 5, 0.2)), 3);
  EXPECT_EQ(doc.CountDataBetween(At(kStart + 5), At(kStart + 2)), 0);
  EXPECT_EQ(doc.CountDataBetween(At(kStart - 100), At(kStart + 100)), 10);

  EXPECT_EQ(doc.GetTimeOfDataNo(-1).seconds, -1);
  EXPECT_EQ(doc.GetCursorATime().seconds, -1);  // no cursor
  int64_t seconds = 0;
  int part = 0;
  doc.GetDataNoSpan(2, 7, seconds, part);
  EXPECT_EQ(seconds, 5);
  EXPECT_EQ(part, 0);
  doc.GetCountDuration(3'000'000'000ll, seconds, part);  // beyond 32 bits of milliseconds
  EXPECT_EQ(seconds, 3'000'000'000ll);
}

// Data-number times, whether they fit 64-bit milliseconds or need the wide arithmetic, against
// the same sum worked in 128 bits here: floor division into seconds and milliseconds, the seconds
// held at the limits of int64.
TEST(DataDocQueries, TimeOfDataNumberMatchesWideArithmetic) {
  using Wide = __int128;
  const int64_t numbers[] = {
      0, 1, 7, 999, 1'000'000, 1'000'000'000'000ll, INT64_MAX / INT32_MAX, INT64_MAX / 1000, INT64_MAX - 1, INT64_MAX};
  for (int32_t interval : {1, 250, 1000, 3'600'000, INT32_MAX}) {
    for (int64_t first : {kStart, int64_t{0}, int64_t{9'200'000'000'000'000}}) {
      LoadedDoc d(10, interval, first);
      ASSERT_TRUE(d.loaded) << interval << " " << first;
      const CGDataDoc& doc = d.doc;
      for (int64_t n : numbers) {
        const Wide total =
            Wide{doc.GetSamplingIntervalMs()} * (Wide{n} - doc.GetFirstDataNumber()) + Wide{first} * 1000;
        Wide seconds = total / 1000, ms = total % 1000;
        if (ms < 0) {
          ms += 1000;
          --seconds;
        }
        seconds = std::clamp<Wide>(seconds, INT64_MIN, INT64_MAX);
        const SPreciseTime t = doc.GetTimeOfDataNo(n);
        EXPECT_EQ(t.seconds, static_cast<int64_t>(seconds)) << interval << " " << first << " " << n;
        EXPECT_EQ(t.fraction, static_cast<double>(ms) / 1000.0) << interval << " " << first << " " << n;
      }
    }
  }
}

TEST(DataDocQueries, PrintRangesFillUnsetTimes) {
  LoadedDoc d(10, 1000);
  ASSERT_TRUE(d.loaded);
  SPrintParam& print = d.doc.GetPrintParamRecord();
  print.SetPrintRange(1);  // between the cursors, which are unset: the whole data
  print.SetStartTime(-1);
  d.doc.GetPrintParam();
  EXPECT_EQ(print.GetStartTime().seconds, kStart);
  EXPECT_EQ(print.GetEndTime().seconds, kStart + 9);
  print.SetPrintRange(2);
  print.SetStartTime(kStart + 7);
  print.SetEndTime(kStart + 3);
  d.doc.GetPrintParam();  // set times stay
  SPreciseTime start, end;
  d.doc.GetPrintRangeTimes(start, end);
  EXPECT_EQ(start.seconds, kStart + 3);
  EXPECT_EQ(end.seconds, kStart + 7);
}

// The first data number whose wall time in Europe/Berlin is not before a target, over the
// change to daylight time of 2024 and in 2040, against Python's zoneinfo.
TEST(DataDocQueries, LocalTimeSearchAcrossDaylightChangeMatchesZoneinfo) {
  if (!test::ZoneFileExists("Europe/Berlin")) GTEST_SKIP() << "no tzdata";
  test::ScopedTz tz("Europe/Berlin");
  const int64_t starts[] = {1711843200, 2216678400};  // 2024-03-31 and 2040-03-25, 00:00 UTC
  for (const int64_t first : starts) {
    LoadedDoc d(600, 60000, first);  // one datum a minute for ten hours
    ASSERT_TRUE(d.loaded);
    TIME_ZONE_INFORMATION zone;
    ASSERT_TRUE(PcTimeZoneForYear(first == starts[0] ? 2024 : 2040, zone));
    const int day = first == starts[0] ? 31 : 25;
    const int targets[][3] = {{0, 30, 0}, {1, 0, 0},  {1, 59, 30}, {2, 0, 0}, {2, 30, 0},
                              {3, 0, 0},  {3, 1, 30}, {9, 0, 0},   {12, 0, 0}};
    std::ostringstream program;
    program << "import datetime, zoneinfo\nz = zoneinfo.ZoneInfo('Europe/Berlin')\n"
            << "walls = [datetime.datetime.fromtimestamp(" << first << " + 60 * n, z).replace(tzinfo=None) "
            << "for n in range(600)]\n"
            << "for h, m, s in "
            << "[";
    for (const auto& t : targets) program << "(" << t[0] << "," << t[1] << "," << t[2] << "),";
    program << "]:\n    target = datetime.datetime(" << (first == starts[0] ? 2024 : 2040) << ", 3, " << day
            << ", h, m, s)\n"
            << "    print(next((n for n, w in enumerate(walls) if w >= target), 599))\n";
    test::TempDir dir;
    const test::CommandResult python = test::RunPython(dir.path().string(), program.str());
    ASSERT_EQ(python.status, 0) << python.output;
    std::istringstream expected(python.output);
    for (const auto& t : targets) {
      SYSTEMTIME target{};
      target.wYear = static_cast<uint16_t>(first == starts[0] ? 2024 : 2040);
      target.wMonth = 3;
      target.wDay = static_cast<uint16_t>(day);
      target.wHour = static_cast<uint16_t>(t[0]);
      target.wMinute = static_cast<uint16_t>(t[1]);
      target.wSecond = static_cast<uint16_t>(t[2]);
      int64_t want = -2;
      expected >> want;
      EXPECT_EQ(d.doc.FindDataNoByLocalTime(0, 599, zone, target), want) << t[0] << ":" << t[1] << ":" << t[2];
    }
  }
}

// Absolute time texts in the PC's zone, the document's way (one yearly rule) and the C
// library's way (the zone's history), against zoneinfo; in Tokyo and Berlin, 2024 and 2040.
TEST(DataDocQueries, AbsoluteTimeTextsMatchZoneinfo) {
  ZoneModeScope pc(2);
  const int64_t seconds[] = {1711846799, 1711846800, 1729990799, 1729994400, 2224360496, 2240611199};
  for (const char* name : {"Asia/Tokyo", "Europe/Berlin"}) {
    if (!test::ZoneFileExists(name)) GTEST_SKIP() << "no tzdata";
    test::ScopedTz tz(name);
    LoadedDoc d(10, 1000);
    ASSERT_TRUE(d.loaded);
    std::ostringstream program;
    program << "import datetime, zoneinfo\nz = zoneinfo.ZoneInfo('" << name << "')\nfor s in [";
    for (int64_t s : seconds) program << s << ",";
    program << "]:\n    print(datetime.datetime.fromtimestamp(s, z).strftime('%Y/%m/%d %H:%M:%S'))\n";
    test::TempDir dir;
    const test::CommandResult python = test::RunPython(dir.path().string(), program.str());
    ASSERT_EQ(python.status, 0) << python.output;
    std::istringstream expected(python.output);
    CGSetDateOrder(0);
    CGSetMonthStyle(0);
    d.doc.GetDisplayParams().GetTimeAxisParam().SetTimeDisplayMode(0x1023);
    for (int64_t s : seconds) {
      std::string line;
      std::getline(expected, line);
      const CString want = CString(Utf8ToUtf16(line)) + u".125";
      CString byZone, full, local;
      d.doc.FormatDataTime(s, 125, 0x1023, 0, 0, byZone, false);
      d.doc.FormatDataTime(s, 125, 0x11023, 0, 0, full, true);  // only the low 16 bits count
      d.doc.FormatDataTimeLocal(s, 125, 0x1023, local, false);
      EXPECT_EQ(byZone, want) << name << " " << s;
      EXPECT_EQ(full, want) << name << " " << s;
      EXPECT_EQ(local, want) << name << " " << s;
    }
  }
}

TEST(DataDocQueries, TimeTextsOfModesAndRelativeSpans) {
  test::ScopedTz tz("UTC");
  ZoneModeScope pc(2);
  LoadedDoc d(10, 1000);
  ASSERT_TRUE(d.loaded);
  CGDataDoc& doc = d.doc;
  STimeAxisParam& axis = doc.GetDisplayParams().GetTimeAxisParam();
  CString text = u"kept";
  doc.FormatDataTime(kStart, 0, 0, 0, 0, text, false);
  EXPECT_EQ(text, CString(u"kept"));  // mode 0: no text
  doc.FormatDataTime(kStart, 0, 0x3000, 0, 0, text, false);
  EXPECT_EQ(text, CString(u"kept"));
  axis.SetTimeDisplayMode(0x1001);  // date hidden, HH:MM: the text begins with the blank
  doc.FormatDataTime(kStart, 0, 0x1001, 0, 0, text, false);
  EXPECT_EQ(text, CString(u" 22:13"));
  doc.FormatDataTime(kStart + 90061, 500, 0x2000, 0, 0, text, true);
  EXPECT_EQ(text, CString(u"1 01:01:01.500"));
  doc.FormatDataTime(kStart - 2, 750, 0x2000, 0, 0, text, true);
  EXPECT_EQ(text, CString(u"-0 00:00:01.250"));
  axis.SetTimeDisplayMode(0x2002);
  doc.FormatDataTime(kStart + 90061, 0, 0x2002, 0, 0, text, false);
  EXPECT_EQ(text, CString(u"01:01:01"));
  EXPECT_EQ(doc.GetTimeBaseCode(), 2);
  doc.GetTimeTextOfDataNo(3, 0x2002, 0, 0, text);
  EXPECT_EQ(text, CString(u"00:00:03"));

  // 0.9996 s rounds into the next second.
  const SYSTEMTIME carried = ToZoneLocalTime(TIME_ZONE_INFORMATION{}, At(kStart, 0.9996));
  EXPECT_EQ(carried.wSecond, 21);
  EXPECT_EQ(carried.wMilliseconds, 0);
}

// The PC's zone is one yearly rule: a date of 2006 in New York is shown by today's rule, while
// the C library's texts follow the zone's history (daylight time began on 2 April in 2006).
TEST(DataDocQueries, PcZoneUsesTodaysRuleWhileLocalTextsUseHistory) {
  if (!test::ZoneFileExists("America/New_York")) GTEST_SKIP() << "no tzdata";
  test::ScopedTz tz("America/New_York");
  ZoneModeScope pc(2);
  LoadedDoc d(10, 1000);
  ASSERT_TRUE(d.loaded);
  d.doc.GetDisplayParams().GetTimeAxisParam().SetTimeDisplayMode(0x1002);
  CString byRule, byHistory;
  d.doc.FormatDataTime(1142856000, 0, 0x1002, 0, 0, byRule, false);  // 2006-03-20 12:00 UTC
  d.doc.FormatDataTimeLocal(1142856000, 0, 0x1002, byHistory, false);
  EXPECT_EQ(byRule, CString(u" 08:00:00"));
  EXPECT_EQ(byHistory, CString(u" 07:00:00"));
}

TEST(DataDocQueries, FileZoneOnlyForBlockRecordersWithTheDataChoice) {
  struct Case {
    uint32_t family;
    int mode;
    bool fileZone;
  };
  const Case cases[] = {{0x11, 1, true}, {0x15, 1, true}, {0x11, 2, false}, {0x0A, 1, false}};
  for (const Case& c : cases) {
    ZoneModeScope mode(c.mode);
    test::ScopedTz tz("UTC");
    LoadedDoc d(10, 1000, kStart, c.family);
    ASSERT_TRUE(d.loaded);
    // The file's zone is nine hours east; the PC's here is UTC.
    d.reader.zone.bias = -540;
    d.reader.zoneResult = kFaOk;
    ASSERT_EQ(d.doc.CopyFileInformation(d.reader), 1);
    TIME_ZONE_INFORMATION zone;
    d.doc.GetTimeZoneInformation(zone);
    EXPECT_EQ(zone.Bias, c.fileZone ? -540 : 0) << std::hex << c.family << " " << c.mode;
  }
}

TEST(DataDocQueries, DisplaySpanPerDivision) {
  struct Case {
    int32_t intervalMs;
    int gridIndex;
    double pixelsPerDivision;
  };
  const Case cases[] = {
      {101, 7, 100.0},                  // 10 s / 0.101 s: 99 data a division
      {10, 7, 100.0},                   // 1,000 data: b = 10
      {286, 12, 300.0 / 0.286 / 10.0},  // 1,049 data: b = 10, 104.9 pixels
  };
  for (const Case& c : cases) {
    LoadedDoc d(10, c.intervalMs);
    ASSERT_TRUE(d.loaded);
    STimeAxisParam& axis = d.doc.GetDisplayParams().GetTimeAxisParam();
    axis.SetGridIntervalIndex(c.gridIndex);
    const double grid = axis.GetGridIntervalSeconds();
    EXPECT_NEAR(d.doc.GetDisplaySpan(1000), 1000 / c.pixelsPerDivision * grid, 1e-9) << c.intervalMs;
  }
}

TEST(DataDocQueries, StatusChangeSearches) {
  LoadedDoc d(100, 1000);
  ASSERT_TRUE(d.loaded);
  struct Case {
    bool next;
    int64_t from;
    int64_t to;
  };
  const Case cases[] = {
      {true, 0, 10},                                                     // over range begins
      {true, 10, 14},                                                    // and ends after 14
      {true, 14, 30},                                                    // no data begins
      {true, 30, 99},                                                    // and stays to the last datum
      {true, 99, -1}, {false, 12, 10}, {false, 30, 14}, {false, 5, -1},  // no change before
      {true, -1, -1}, {true, 100, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.next ? d.doc.FindNextStatusChange(c.from) : d.doc.FindPrevStatusChange(c.from), c.to)
        << c.next << " " << c.from;
  }
}

TEST(DataDocQueries, HeaderRowsAndChannelHeaderShape) {
  CGDataDoc doc;
  std::array<uint8_t, kConvertHeaderItemCount> items{};
  doc.SetHeaderItems(items.data());
  EXPECT_EQ(doc.GetHeaderItemRowCount(), 9);
  for (int i : {0, 24, 68, 69, 70, 71}) items[static_cast<size_t>(i)] = 1;
  doc.SetHeaderItems(items.data());
  EXPECT_EQ(doc.GetHeaderItemRowCount(), 9);  // these add nothing
  items[54] = 1;
  items[57] = 1;
  doc.SetHeaderItems(items.data());
  EXPECT_EQ(doc.GetHeaderItemRowCount(), 9 + 4 + 1);
  items.fill(1);
  doc.SetHeaderItems(items.data());
  EXPECT_EQ(doc.GetHeaderItemRowCount(), 9 + 22 + 30 + 13 + 9 + 3);

  struct Shape {
    uint32_t kind;
    int tags;
    int mode;
    int a, b, c;
  };
  const Shape shapes[] = {
      {0x11000002, 0, 0, 4, 3, 2}, {0x11000002, 1, 1, 5, 4, 3}, {0x11000001, 0, 2, 3, 3, 2},
      {0x11000001, 1, 0, 4, 3, 1}, {0x11000000, 1, 1, 0, 0, 1},
  };
  for (const Shape& s : shapes) {
    doc.Script().fileKindCode = s.kind;
    doc.SetHasTagNumbers(s.tags);
    int a = -1, b = -1, c = -1;
    doc.GetChannelHeaderShape(s.mode, a, b, c);
    EXPECT_EQ(a, s.a);
    EXPECT_EQ(b, s.b);
    EXPECT_EQ(c, s.c);
  }
}

TEST(DataDocQueries, FamiliesAndSafeFileNames) {
  CGDataDoc doc;
  struct Family {
    uint32_t family;
    bool ktp, kt1000, block, pc, zy;
    int formatClass;
  };
  const Family families[] = {
      {0x07, true, false, false, false, false, 3}, {0x0B, false, true, false, false, false, 5},
      {0x16, false, false, true, false, false, 5}, {0x15, false, false, false, true, false, 0},
      {0x20, false, false, false, false, true, 0}, {0x1A, false, false, false, false, false, 0},
  };
  for (const Family& f : families) {
    doc.Script().fileKindCode = f.family << 24;
    EXPECT_EQ(doc.IsKtpFamily(), f.ktp);
    EXPECT_EQ(doc.IsKt1000Family(), f.kt1000);
    EXPECT_EQ(doc.IsBlockRecorderFamily(), f.block);
    EXPECT_EQ(doc.IsPcSoftFamily(), f.pc);
    EXPECT_EQ(doc.IsZyFamily(), f.zy);
    EXPECT_EQ(doc.GetFormatClass(), f.formatClass) << std::hex << f.family;
  }
  EXPECT_EQ(MakeFileNameSafe(u".plant/line:2*?\"<>|\\x"), CString(u"_plant_line_2_______x"));
  EXPECT_EQ(MakeFileNameSafe(u"a.b"), CString(u"a.b"));
}

// A translation is used as a title format only with the built-in conversions: "%n" or a third
// "%s" in the language file falls back to the built-in text.
TEST(DataDocQueries, WindowTitlesFormatOnlyCheckedTranslations) {
  test::LanguageFileScope language(
      u"IDS_EVENT_FILE_GRAPH_TITLE\t\tstring (x-stringtable)\tG\tJA-Graph %n[%s%s]\n"
      u"IDS_EVENT_FILE_SHEET_TITLE\t\tstring (x-stringtable)\tS\tJA-Sheet[%s%s%s]\n"
      u"IDS_EVENT_FILE_LIST_TITLE\t\tstring (x-stringtable)\tL\tJA-List[%s%s]\n"
      u"IDS_EVENT_FILE_CIRCULAR_TITLE\t\tstring (x-stringtable)\tC\tJA-Circular[%s%s%n]\n"
      u"IDS_DEFAULT_EXTERNAL_LOOP_NAME\t\tstring (x-stringtable)\tE\tJA-EXT%s%02d\n",
      0x0411);
  ASSERT_TRUE(language.started());
  CGDataDoc doc(nullptr, 0, nullptr, 0, nullptr, u"/data/plant.lkt");
  CString title;
  doc.GetGraphWindowTitle(title);
  EXPECT_EQ(title, CString(u"Event File-Graph[plant.lkt]"));
  doc.GetSheetWindowTitle(title);
  EXPECT_EQ(title, CString(u"Event File-Sheet[plant.lkt]"));
  doc.GetListWindowTitle(title);
  EXPECT_EQ(title, CString(u"JA-List[plant.lkt]"));
  doc.GetCircularWindowTitle(title);
  EXPECT_EQ(title, CString(u"Event File-Circular[plant.lkt]"));

  // The default loop names of a loaded document are formatted the same way.
  LoadedDoc d(10, 1000);
  ASSERT_TRUE(d.loaded);
  CString name;
  d.doc.GetLoopName(0, 0, name);
  EXPECT_EQ(name, CString(u"EXT.LP01"));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Counts every open and close; the operation-log port throws when asked to.
class CCountingOpener : public IReaderOpener {
 public:
  explicit CCountingOpener(CScriptedFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~CCountingOpener() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override {
    ++opens;
    return &reader_;
  }
  void Close(IFileAccess*) override { ++closes; }
  int opens = 0;
  int closes = 0;

 private:
  CScriptedFileAccess& reader_;
};

class CLogPort : public IDataDocLists {
 public:
  CLogPort() { SetDataDocLists(this); }
  ~CLogPort() override { SetDataDocLists(nullptr); }
  int LoadOperationLog(CGDataDoc&, IFileAccess&) override {
    ++loads;
    if (fail) throw std::bad_alloc();
    return 1;
  }
  int loads = 0;
  bool fail = false;
};

TEST(DataDocQueries, RefreshesCloseEveryReaderTheyOpen) {
  for (const uint32_t family : {0x07u, 0x11u}) {
    LoadedDoc d(10, 1000, kStart, family, true);
    ASSERT_TRUE(d.loaded);
    CLogPort logs;
    CCountingOpener opener(d.reader);
    d.doc.RefreshLogs();
    EXPECT_EQ(opener.opens, family == 0x07 ? 1 : 0);  // an unsecured TQ file keeps its log
    logs.fail = true;
    if (family == 0x07) {
      EXPECT_THROW(d.doc.RefreshLogs(), std::bad_alloc);
    }
    const int before = opener.opens;
    d.doc.RefreshSignatures();
    EXPECT_EQ(opener.opens, before + 1);  // the one file's signatures
    EXPECT_EQ(opener.opens, opener.closes);
    EXPECT_EQ(logs.loads, family == 0x07 ? 2 : 0);
  }
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// Counts the opens and closes of each path; every path opens the one scripted reader.
class CPathCountingOpener : public IReaderOpener {
 public:
  explicit CPathCountingOpener(CScriptedFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~CPathCountingOpener() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t* path) override {
    opened.emplace_back(path);
    return &reader_;
  }
  void Close(IFileAccess*) override { ++closes; }
  // How often the path was opened.
  int Opens(const char16_t* path) const { return static_cast<int>(std::count(opened.begin(), opened.end(), path)); }
  std::vector<std::u16string> opened;
  int closes = 0;

 private:
  CScriptedFileAccess& reader_;
};

// The application's open documents and batch groups, as a test lists them.
class CBatchApplication : public IDataDocApplication {
 public:
  CBatchApplication() { SetDataDocApplication(this); }
  ~CBatchApplication() override { SetDataDocApplication(nullptr); }
  std::vector<CGDataDoc*> GetOpenDataDocs() const override { return docs; }
  CGBatchGroupMgr* GetBatchGroupMgr() override { return withGroups ? &batches : nullptr; }
  std::vector<CGDataDoc*> docs;
  CGBatchGroupMgr batches;
  bool withGroups = true;
};

// Which documents' operation logs were read again.
class CLogLoads : public IDataDocLists {
 public:
  CLogLoads() { SetDataDocLists(this); }
  ~CLogLoads() override { SetDataDocLists(nullptr); }
  int LoadOperationLog(CGDataDoc& doc, IFileAccess&) override {
    loaded.push_back(&doc);
    return 1;
  }
  std::vector<CGDataDoc*> loaded;
};

// A list view root that records the change codes it is told.
class CGNotedListRoot : public CGRoot {
  CG_CLASS(CGNotedListRoot, CGRoot)

 public:
  explicit CGNotedListRoot(CGCore* parent) : CGRoot(parent, 0, 1, nullptr, 0) {}
  void OnNotify(int code, void*) override { codes.push_back(code); }
  std::vector<int> codes;
};

// A signed KT100P batch file stopped by hand (its operation log is read again after signing).
void ScriptSignedBatch(CScriptedFileAccess& reader, int32_t count = 10) {
  test::SScriptedFileShape shape;
  shape.dataCount = count;
  shape.family = 0x07;
  test::ScriptDataFile(reader, shape);
  reader.device.signatureFlag = 0;  // batch recording
  reader.batch.present = 1;
  reader.header.recordingId.data1 = 7;  // the batch time
  reader.batchResult = kFaOk;
  _SFASignatureInfo open{};
  open.result = -1;
  reader.signatures.Set({open});
}

TEST(DataDocQueries, BatchRefreshesReachEveryDocumentOfTheBatchAndCloseEveryReader) {
  CScriptedFileAccess reader;
  ScriptSignedBatch(reader);
  CBatchApplication app;
  CLogLoads logs;
  CGDataDoc a, b, other;
  {
    COpener opener(reader);
    for (auto [doc, path] : {std::pair{&a, u"/data/batch/a.nkt"}, std::pair{&b, u"/data/batch/b.nkt"},
                             std::pair{&other, u"/data/elsewhere/c.nkt"}}) {
      doc->NewDocument();
      ASSERT_EQ(doc->LoadDocument(path), 1);
    }
  }
  app.docs = {&a, &b, &other};
  SetViewRootClass(EViewRoot::kList, &CGNotedListRoot::kClassDesc);
  auto* listRoot = new CGNotedListRoot(&a);

  CPathCountingOpener opener(reader);
  a.RefreshLogsOfBatch();
  EXPECT_EQ(logs.loaded, (std::vector<CGDataDoc*>{&a, &b}));
  EXPECT_EQ(listRoot->codes, std::vector<int>{kNotifyGeneral});
  EXPECT_EQ(opener.Opens(u"/data/elsewhere/c.nkt"), 0);

  opener.opened.clear();
  opener.closes = 0;
  a.RefreshSignaturesOfBatch();
  // Its own file, the batch group's two files, and the other document's file.
  EXPECT_EQ(opener.Opens(u"/data/batch/a.nkt"), 2);
  EXPECT_EQ(opener.Opens(u"/data/batch/b.nkt"), 2);
  EXPECT_EQ(opener.Opens(u"/data/elsewhere/c.nkt"), 0);
  EXPECT_EQ(opener.closes, static_cast<int>(opener.opened.size()));

  // Without a batch group only the document's own signatures are read.
  opener.opened.clear();
  app.withGroups = false;
  a.RefreshSignaturesOfBatch();
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{u"/data/batch/a.nkt"});
  SetViewRootClass(EViewRoot::kList, nullptr);
}

TEST(DataDocQueries, DataTimeRangeOfContinuousAndBatchFiles) {
  int64_t startSeconds = -7, endSeconds = -7;
  int startMs = -7, endMs = -7, flag = -7;
  CGDataDoc empty;
  empty.GetDataTimeRange(startSeconds, startMs, endSeconds, endMs, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(startSeconds, -7);  // nothing else written

  LoadedDoc continuous(10, 250);
  ASSERT_TRUE(continuous.loaded);
  continuous.doc.GetDataTimeRange(startSeconds, startMs, endSeconds, endMs, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(std::tuple(startSeconds, startMs, endSeconds, endMs), std::tuple(kStart, 0, kStart + 2, 250));

  CScriptedFileAccess reader;
  ScriptSignedBatch(reader);
  CBatchApplication app;
  CGDataDoc batch;
  {
    COpener opener(reader);
    batch.NewDocument();
    ASSERT_EQ(batch.LoadDocument(u"/data/batch/a.nkt"), 1);
  }
  app.docs = {&batch};
  CGBatchGroup* group = app.batches.FindGroup(batch.GetBatchKey());
  ASSERT_NE(group, nullptr);
  // A start 0.9996 s into a second carries into the next one.
  group->UpdateTimes(SPreciseTime{kStart - 10, 0.9996}, SPreciseTime{kStart + 100, 0.1234});
  group->SetCompleteFlag(1);
  batch.GetDataTimeRange(startSeconds, startMs, endSeconds, endMs, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(std::tuple(startSeconds, startMs, endSeconds, endMs), std::tuple(kStart - 9, 0, kStart + 100, 123));

  // The group sets the Apply Signature flag again.
  batch.SetSignatureCommandState(5);
  batch.UpdateSignatureCommandStateAgain();
  EXPECT_EQ(batch.GetSignatureCommandState(), group->GetCompleteFlag());

  app.withGroups = false;  // no group of the batch: nothing written
  startSeconds = flag = -7;
  batch.GetDataTimeRange(startSeconds, startMs, endSeconds, endMs, flag);
  EXPECT_EQ(std::tuple(startSeconds, flag), std::tuple(int64_t{-7}, -7));
}

// One, two and five files; the output title is made safe for a file name.
TEST(DataDocQueries, FileNameTitlesOfOneTwoAndFiveFiles) {
  LoadedDoc d(10, 1000, kStart, 0x07);
  ASSERT_TRUE(d.loaded);
  CGFileBlockManager& blocks = *d.doc.GetFileBlockManager();
  char16_t path[kMaxPathUnits + 1] = u"untouched";
  ASSERT_TRUE(d.doc.GetFilePath(path));
  EXPECT_EQ(std::u16string(path), u"/data/plant.nkt");
  EXPECT_EQ(d.doc.GetFileNamesText(), CString(u"plant.nkt"));
  EXPECT_EQ(d.doc.GetFileRangeText(), CString(u"plant.nkt"));

  COpener opener(d.reader);
  const char16_t* more[] = {u"/data/.second.nkt", u"/data/third.nkt", u"/data/fourth.nkt", u"/data/last:5.nkt"};
  const struct {
    const char16_t* names;
    const char16_t* range;
    const char16_t* output;
  } expected[] = {
      {u"plant.nkt, .second.nkt", u"plant.nkt-.second.nkt", u"plant.nkt-.second.nkt"},
      {u"plant.nkt,...,third.nkt", u"plant.nkt-third.nkt", u"plant.nkt-third.nkt"},
      {u"plant.nkt,...,fourth.nkt", u"plant.nkt-fourth.nkt", u"plant.nkt-fourth.nkt"},
      {u"plant.nkt,...,last:5.nkt", u"plant.nkt-last:5.nkt", u"plant.nkt-last_5.nkt"},
  };
  for (size_t i = 0; i < std::size(more); ++i) {
    CGFileBlock* block = blocks.AddFileBlock(d.reader, more[i]);
    ASSERT_NE(block, nullptr);
    blocks.AppendBlock(block);
    EXPECT_EQ(d.doc.GetFileNamesText(), CString(expected[i].names)) << i;
    EXPECT_EQ(d.doc.GetFileRangeText(), CString(expected[i].range)) << i;
    EXPECT_EQ(d.doc.GetOutputFileTitle(), CString(expected[i].output)) << i;
    EXPECT_EQ(d.doc.GetTitleText(), CString(expected[i].names)) << i;
  }
  // The KT100P family names its last file; a path too long for the buffer is refused.
  ASSERT_TRUE(d.doc.GetFilePath(path));
  EXPECT_EQ(std::u16string(path), u"/data/last:5.nkt");
  const std::u16string tooLong = u"/data/" + std::u16string(kMaxPathUnits, u'x');
  CGFileBlock* block = blocks.AddFileBlock(d.reader, tooLong.c_str());
  ASSERT_NE(block, nullptr);
  blocks.AppendBlock(block);
  EXPECT_FALSE(d.doc.GetFilePath(path));
  EXPECT_EQ(std::u16string(path), u"/data/last:5.nkt");

  // A file name that begins with a full stop.
  EXPECT_EQ(MakeFileNameSafe(u".second.nkt-x"), CString(u"_second.nkt-x"));
}

TEST(DataDocQueries, DownloadedLinkAndPartner) {
  LoadedDoc a(10, 1000), b(10, 1000);
  ASSERT_TRUE(a.loaded && b.loaded);
  EXPECT_EQ(a.doc.IsDownloadedLink(), 0);
  auto* manager = new CGZRFileDownloadMgr(nullptr, 0, u"/tmp/download");
  a.doc.AttachDownloadManager(manager, 1);
  EXPECT_EQ(a.doc.IsDownloadedLink(), 0);
  manager->SetLinkState(kDSLinkActive);
  manager->SetLinkDownloadTime(SPreciseTime{kStart + 5, 0.25});
  EXPECT_EQ(a.doc.IsDownloadedLink(), 1);
  EXPECT_EQ(a.doc.IsDownloadTime(SPreciseTime{kStart + 5, 0.25}), 1);
  EXPECT_EQ(a.doc.IsDownloadTime(SPreciseTime{kStart + 5, 0.5}), 0);

  a.doc.SetPartner(&b.doc);
  b.doc.SetPartner(&a.doc);
  b.doc.GetLinkFileManager()->SetPartnerRange(3, 7);
  a.doc.DetachPartner();
  EXPECT_EQ(a.doc.GetPartner(), nullptr);
  EXPECT_EQ(b.doc.GetPartner(), nullptr);
  EXPECT_EQ(b.doc.GetLinkFileManager()->GetPartnerFirst(), -1);
  EXPECT_EQ(b.doc.GetLinkFileManager()->GetPartnerLast(), -1);
}

}  // namespace
}  // namespace ost
