// The cell texts of the File List and the Link List on a scripted file record, times judged by
// Python's zoneinfo, and the sort rules for a hidden sorted column and a stored sort.
#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "search/views/SearchListCells.h"
#include "tests/platform/PosixZone.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

// A found file whose every answer the test sets.
class ScriptedFile : public IFileInfo {
 public:
  CString name = u"a.tsd", device = u"DX", serial = u"S1";
  // These defaults read as "Display", "Batch" and "Not Damaged" in the cells; tests overwrite
  // single fields between calls to get the other texts.
  int kind = 2, process = 0, interval = 1000, count = 42, damage = 0;
  // The second number counts parts of a second and the third says how many parts make one, so 250
  // with 1000 is shown as .250.
  SFATime start{1711846800, 0, 1000}, stop{1711850400, 250, 1000};
  // The lot number is padded to lotDigits, so 7 with 3 digits gives "12-007" after the batch name.
  int batchUsed = 1, lot = 7, lotDigits = 3;
  CString batchName = u"12", comments[3] = {u"c1", u"c2", u"c3"};
  std::vector<SFoundSignature> signatures;
  _SFATimeZone zone{};

  void GetFileName(CString* n) const override { *n = name; }
  void GetFolder(CString* f) const override { *f = u"/data"; }
  void GetDeviceType(CString* t) const override { *t = device; }
  void GetSerialNo(CString* t) const override { *t = serial; }
  int GetFileKind() const override { return kind; }
  int GetProcessType() const override { return process; }
  int GetSamplingInterval() const override { return interval; }
  int GetDataCount() const override { return count; }
  int64_t GetFirstDataNo() const override { return 1; }
  int64_t GetLastDataNo() const override { return count; }
  SFATime GetStartTime() const override { return start; }
  SFATime GetStopTime() const override { return stop; }
  // The time argument is left unwritten, so a caller sees whatever it held before the call.
  void GetBatchInfo(int* used, SFATime*, CString* n, int* l, int* digits) const override {
    *used = batchUsed;
    *n = batchName;
    *l = lot;
    *digits = lotDigits;
  }
  void GetBatchComments(CString* a, CString* b, CString* c) const override {
    *a = comments[0];
    *b = comments[1];
    *c = comments[2];
  }
  int GetDamageState() const override { return damage; }
  int GetSignatureCount() const override { return static_cast<int>(signatures.size()); }
  // The index is not checked here; it must be below GetSignatureCount.
  void GetSignature(int i, SFoundSignature* e) const override { *e = signatures[static_cast<size_t>(i)]; }
  int GetChannelCount() const override { return 0; }
  void GetChannel(int, SFoundChannel*) const override {}
  int GetTextFieldCount() const override { return 0; }
  void GetTextField(int, CString*, CString*) const override {}
  int GetMessageCount() const override { return 0; }
  void GetMessage(int, CString*) const override {}
  // The index is ignored: one zone record serves for whichever is asked for, and the last one set
  // wins.
  void SetTimeZoneRecord(int, const _SFATimeZone& r) override { zone = r; }
  void GetTimeZoneRecord(int, _SFATimeZone* r) const override { *r = zone; }
};

SFoundSignature Signature(int result, const char16_t* user) {
  SFoundSignature s{};
  s.result = result;
  // copy writes no terminator; the zeroed struct supplies it after the name.
  std::u16string_view(user).copy(s.userName, 23);
  return s;
}

// The cells are keyed by column id so that tests can look them up without knowing the column
// order. Reading a missing id with [] inserts an empty text, so the column count has to be checked
// before any cell is read.
std::map<int, std::string> Cells(int listType, const SSearchRowView& row, bool dual = false, int zoneMode = 1) {
  std::map<int, std::string> out;
  for (const auto& [id, text] : SearchRowTexts(listType, row, dual, zoneMode)) out[id] = Utf16ToUtf8(text.view());
  return out;
}

// Central European time as a file's zone record: daylight from the last Sunday of March 2:00 to
// the last Sunday of October 3:00.
_SFATimeZone Berlin() {
  _SFATimeZone z{};
  // The bias is the number of minutes added to local time to get UTC, hence negative for a zone
  // ahead of it.
  z.bias = -60;
  z.standardMonth = 10;
  // Week 5 stands for the last such weekday, even in a month that has only four, like the Sundays
  // of October 2024.
  z.standardWeek = 5;
  z.standardDayOfWeek = 0;
  z.standardHour = 3;
  z.daylightMonth = 3;
  z.daylightWeek = 5;
  z.daylightDayOfWeek = 0;
  z.daylightHour = 2;
  return z;
}

TEST(ListCells, CycleTexts) {
  // Input is in milliseconds. Trailing zeros of the fraction are dropped, and long cycles stay in
  // seconds: 60000 gives "60sec", not a minute.
  const std::pair<int, const char*> cases[] = {{100, "0.1sec"}, {1000, "1sec"}, {1500, "1.5sec"},
                                               {125, "0.125sec"}, {60000, "60sec"}, {0, "0sec"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(Utf16ToUtf8(FormatCycleText(ms).view()), text) << ms;
}

TEST(ListCells, FileRowTexts) {
  ScriptedFile file;
  file.zone = Berlin();
  file.signatures = {Signature(0, u"alice")};
  SSearchRowView row;
  // With second left unset the row stands for one file, not a pair.
  row.first = &file;
  std::map<int, std::string> c = Cells(kFileList, row);
  EXPECT_EQ(c.size(), 19u);  // the File List has no Cycle, Duplicate or File Missing
  EXPECT_EQ(c.count(kColCycle), 0u);
  EXPECT_EQ(c[kColFileName], "a.tsd");
  EXPECT_EQ(c[kColDeviceType], "DX");
  EXPECT_EQ(c[kColKind], "Display");
  EXPECT_EQ(c[kColProcessType], "Batch");
  EXPECT_EQ(c[kColDataCount], "42");
  EXPECT_EQ(c[kColBatchName], "12-007");
  EXPECT_EQ(c[kColBatchComment2], "c2");
  EXPECT_EQ(c[kColStatus], "Not Damaged");
  EXPECT_EQ(c[kColSignature1], "Pass");
  EXPECT_EQ(c[kColSig1User], "alice");
  EXPECT_EQ(c[kColSignature2], "-");
  EXPECT_EQ(c[kColSig3User], "-");

  struct Case {
    // Unknown codes differ by column: process 5 gives "-", while damage 2 and kind 0 give an empty
    // text. A lot of -1 or a digit count of 0 leaves the batch name without a number.
    int kind, process, damage, lot, digits;
    const char *kindText, *processText, *status, *batch;
  } cases[] = {
      {1, 1, 1, -1, 3, "Event", "Continuous", "Damaged", "12"},
      {3, 5, 2, 7, 0, "Display", "-", "", "12"},
      {0, 0, 0, 123456789, 12, "", "Batch", "Not Damaged", "12-0123456789"},  // padded to at most 10
  };
  for (const Case& k : cases) {
    file.kind = k.kind;
    file.process = k.process;
    file.damage = k.damage;
    file.lot = k.lot;
    file.lotDigits = k.digits;
    c = Cells(kFileList, row);
    EXPECT_EQ(c[kColKind], k.kindText);
    EXPECT_EQ(c[kColProcessType], k.processText);
    EXPECT_EQ(c[kColStatus], k.status);
    EXPECT_EQ(c[kColBatchName], k.batch);
  }
  // Without a batch: "-" in the name and the three comments.
  file.batchUsed = 0;
  // The lot number of the last case is still set, so the dashes come from batchUsed alone.
  c = Cells(kFileList, row);
  for (int id : {kColBatchName, kColBatchComment1, kColBatchComment2, kColBatchComment3}) EXPECT_EQ(c[id], "-");
  // The signature results and the dual view's dashes.
  file.signatures = {Signature(-1, u"a"), Signature(1, u"b"), Signature(7, u"c")};
  // Result -1 is an unsigned entry, 0 a pass and 1 a failure. The unknown 7 leaves its result
  // empty, but the user name beside it is still shown.
  c = Cells(kFileList, row);
  EXPECT_EQ(c[kColSignature1], "No Sig.");
  EXPECT_EQ(c[kColSignature2], "Fail");
  EXPECT_EQ(c[kColSignature3], "");
  EXPECT_EQ(c[kColSig3User], "c");
  c = Cells(kFileList, row, true);
  // The three signatures are still set, so the dashes come from the dual flag. The loop relies on
  // the six signature ids being consecutive.
  for (int id = kColSignature1; id <= kColSig3User; ++id) EXPECT_EQ(c[id], "-") << id;
}

TEST(ListCells, PairRowTexts) {
  ScriptedFile a, b;
  // The first file's span lies inside the second's, 1000 to 2000 within 500 to 3000, so both
  // expected times must come from the second file. They are still formatted with the first file's
  // zone.
  a.start = {1000, 0, 1000};
  a.stop = {2000, 0, 1000};
  b.start = {500, 0, 1000};
  b.stop = {3000, 0, 1000};
  b.interval = 100;
  b.damage = 1;
  SSearchRowView row;
  row.first = &a;
  row.second = &b;
  // The first number marks a duplicate, the second a missing file, and the third is the link's
  // file count: 3 adds ",..." after the name, 1 does not.
  row.firstLink = SLinkFacts{0, 0, 3, u"A.tsd"};
  row.secondLink = SLinkFacts{1, 0, 1, u"B.tsd"};
  std::map<int, std::string> c = Cells(kLinkList, row);
  EXPECT_EQ(c.size(), 22u);
  EXPECT_EQ(c[kColFileName], "A.tsd,.../B.tsd");
  EXPECT_EQ(c[kColCycle], "1sec / 0.1sec");
  EXPECT_EQ(c[kColDataCount], "-");
  EXPECT_EQ(c[kColStartTime], Utf16ToUtf8(FormatSearchTime(b.start, a, 1).view()));  // the earlier start
  EXPECT_EQ(c[kColStopTime], Utf16ToUtf8(FormatSearchTime(b.stop, a, 1).view()));    // the later stop
  // One side is enough for "Damaged" and for "Exist" under Duplicate; here only the second file
  // sets them.
  EXPECT_EQ(c[kColStatus], "Damaged");
  EXPECT_EQ(c[kColDuplicate], "Exist");
  EXPECT_EQ(c[kColFileMissing], "None");
  EXPECT_EQ(c[kColBatchName], "12-007");
  // The batch cells are shown only while both files agree. Different names turn the comments into
  // dashes too, although the comments themselves are still equal.
  b.batchName = u"13";
  c = Cells(kLinkList, row);
  for (int id : {kColBatchName, kColBatchComment1, kColBatchComment3}) EXPECT_EQ(c[id], "-");
  // A single link shows the link's own name and count.
  SSearchRowView single;
  single.first = &a;
  single.firstLink = SLinkFacts{0, 1, 3, u"A.tsd"};
  c = Cells(kLinkList, single);
  // The name comes from the file, "a.tsd", not from the link facts, "A.tsd", and the count of 3
  // adds no ",..." when there is no second link.
  EXPECT_EQ(c[kColFileName], "a.tsd");
  EXPECT_EQ(c[kColDataCount], "42");
  EXPECT_EQ(c[kColFileMissing], "Exist");
  EXPECT_EQ(c[kColDuplicate], "None");
}

using ZoneScope = test::ScopedTz;

// Start and stop times in the file's zone (mode 1) and in the PC's (mode 2), judged by zoneinfo.
TEST(ListCells, TimesInTheFilesZoneAndThePcsAgainstZoneinfo) {
  // Mode 2 reads the process's zone, so this object must outlive the formatting loop. New York
  // differs from the file's zone, which exposes a mix-up of the two modes.
  ZoneScope pc("America/New_York");
  // 1711846800 is 01:00 UTC on 31 March 2024, the instant Berlin jumps from 2:00 to 3:00, and
  // 1729990800 is its return to standard time in October. 2200000000 lies beyond 32-bit signed
  // seconds, and 0 is the epoch.
  const int64_t seconds[] = {1711846800, 1711850399, 1711854000, 1729990800, 1729994400, 2200000000, 0};
  ScriptedFile file;
  file.zone = Berlin();
  std::string args, ours;
  for (int64_t s : seconds) {
    for (int mode : {1, 2}) {
      const SFATime t{s, 250, 1000};
      // Our lines and the script's arguments are built in the same pass, because the outputs are
      // compared as one text and must keep the same order.
      ours += Utf16ToUtf8(FormatSearchTime(t, file, mode).view()) + "\n";
      args += std::to_string(s) + ":" + (mode == 1 ? "Europe/Berlin" : "America/New_York") + " ";
    }
  }
  test::TempDir dir;
  // The script gets whole seconds only and appends ".250" itself, so that text must match the 250
  // parts of 1000 used above.
  const char* judge = R"PY(
import sys
from datetime import datetime, timezone
from zoneinfo import ZoneInfo
for arg in sys.argv[1:]:
    s, zone = arg.split(':')
    t = datetime.fromtimestamp(int(s), timezone.utc).astimezone(ZoneInfo(zone))
    print(t.strftime('%Y/%m/%d %H:%M:%S') + '.250')
)PY";
  std::vector<std::string> argv;
  std::istringstream in(args);
  // Extraction by >> skips whitespace, so the trailing space in args does not produce an empty
  // argument.
  for (std::string a; in >> a;) argv.push_back(a);
  const test::CommandResult result = test::RunPython(dir.path().string(), judge, argv);
  // A Python run that fails ends the test here with its output, instead of showing up as wrong
  // times below.
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(ours, result.output);
}

TEST(ListCells, HidingTheSortedColumnMovesTheSortRight) {
  std::vector<SShownColumn> columns;
  for (const SSearchListColumn& c : SearchListColumns(kFileList))
    if (!c.signinGroup) columns.push_back({c.id, true, {}});
  // The six signature columns form one entry with id 0 at the right end, shown or hidden together;
  // its list holds the columns a sort can use.
  columns.push_back({0, true, {kColSignature1, kColSig1User, kColSignature2, kColSig2User, kColSignature3, kColSig3User}});
  auto hide = [&](int id) {
    for (SShownColumn& c : columns)
      if (c.id == id) c.shown = false;
  };
  EXPECT_EQ(SortColumnAfterHide(columns, kColSerialNo), kColSerialNo);  // still shown
  hide(kColSerialNo);
  hide(kColKind);
  // Kind, the next column to the right, is hidden as well, so the search goes on to the first one
  // still shown.
  EXPECT_EQ(SortColumnAfterHide(columns, kColSerialNo), kColProcessType);
  hide(kColStatus);
  EXPECT_EQ(SortColumnAfterHide(columns, kColStatus), kColSignature1);  // into the group's first member
  // A group member counts as shown while its group is, so the sort stays where it is.
  EXPECT_EQ(SortColumnAfterHide(columns, kColSig2User), kColSig2User);
  // Members have no entries of their own, so hide cannot find them by id; the group itself has to
  // be switched off.
  columns.back().shown = false;
  EXPECT_EQ(SortColumnAfterHide(columns, kColSig2User), kColFileName);  // nothing to the right
  EXPECT_EQ(SortColumnAfterHide(columns, kColStatus), kColFileName);
}

TEST(ListCells, AStoredSortOnNoSortableColumnGivesFileNameAscending) {
  struct Case {
    // When the id does not fit the list, the direction is reset along with it: a stored 2 on an
    // unknown column comes back as 1, not as File Name descending.
    int list, id, direction, wantId, wantDirection;
  } cases[] = {
      {kFileList, kColStartTime, 2, kColStartTime, 2},
      {kLinkList, kColCycle, 1, kColCycle, 1},
      {kFileList, kColCycle, 2, kColFileName, 1},  // a Link List column
      {kFileList, 1065, 2, kColFileName, 1},
      {kLinkList, 0, 0, kColFileName, 1},
  };
  for (const Case& k : cases) {
    // Starting from -1, which no case expects, shows that both outputs are written even when the
    // stored pair is accepted unchanged.
    int id = -1, direction = -1;
    StoredSortOrDefault(k.list, k.id, k.direction, id, direction);
    EXPECT_EQ(id, k.wantId);
    EXPECT_EQ(direction, k.wantDirection);
  }
}

}  // namespace
}  // namespace ost
