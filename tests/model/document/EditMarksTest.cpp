// The edit marks: duplicates, trigger and backfill marks, negative data numbers, shifts,
// secured deletion, counts with TRIG marks hidden, prefixes, and the stored 312-byte entry
// against one that Python's struct module writes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "model/document/EditMarks.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

// Builds a plain recorder message whose second grows with its data number, so marks added out of
// order still have times that match their places: Message(1005, 7) is stamped 1700001005, the
// value the Python program below packs. The message number is one above the source, so source 0
// still has a number other than 0.
SMarkRecord Message(int64_t dataNumber, int32_t source, int64_t seconds = 1700000000) {
  SMarkRecord r;
  r.sourceIndex = source;
  r.messageNumber = source + 1;
  r.dataNumber = dataNumber;
  r.seconds = seconds + dataNumber;
  r.group = 3;
  SetMarkText(r.text, u"message");
  return r;
}

// Starts from source 0 and changes only the trigger flag and the group. With kMarkAllGroups the
// mark turns up in queries and deletions for group 3 as well.
SMarkRecord Trigger(int64_t dataNumber) {
  SMarkRecord r = Message(dataNumber, 0);
  r.trigger = 1;
  r.group = kMarkAllGroups;
  return r;
}

// Origin 1 and message number 0 set this mark apart from a recorder's message. The secured
// deletion, the recolouring and the kind text all depend on that origin.
SMarkRecord Viewer(int64_t dataNumber) {
  SMarkRecord r = Message(dataNumber, kMarkSourceViewer);
  r.origin = 1;
  r.messageNumber = 0;
  return r;
}

TEST(EditMarks, TheGraphsMarkListWalksTheSortedMarksAndRecoloursByIndex) {
  CGEditMarkDataManager marks;
  marks.AddMark(Message(30, 4), 0);
  marks.AddMark(Viewer(10), 0);
  marks.AddMark(Message(-3, 2), 0);  // no place in the data: not listed
  const INgMarkList& list = marks;
  ASSERT_EQ(list.GetMarkListSize(), 2);
  SNgMarkListEntry e;
  ASSERT_TRUE(list.GetMarkListEntry(0, &e));
  EXPECT_EQ(e.dataNumber, 10);
  EXPECT_EQ(e.colourIndex, 1);
  EXPECT_EQ(std::u16string(e.text), u"message");
  EXPECT_EQ(e.textUnits, kMarkTextUnits);
  EXPECT_FALSE(list.GetMarkListEntry(2, &e));
  EXPECT_FALSE(list.GetMarkListEntry(-1, &e));
  // The first argument is matched against the entry's colourIndex, not its place in the list:
  // index 1 reaches the viewer mark at 10, while the message at 30 stays as it was.
  marks.RecolourMarks(1, 0x2123456);
  ASSERT_TRUE(list.GetMarkListEntry(0, &e));
  EXPECT_EQ(e.colour, 0x2123456u);
  ASSERT_TRUE(list.GetMarkListEntry(1, &e));
  EXPECT_NE(e.colour, 0x2123456u);  // another origin keeps its colour
}

TEST(EditMarks, DuplicatesTriggersAndNegativeDataNumbers) {
  CGEditMarkDataManager marks;
  EXPECT_TRUE(marks.AddMark(Message(10, 4), 0));
  EXPECT_FALSE(marks.AddMark(Message(10, 4), 0));  // the same recorder message again
  EXPECT_TRUE(marks.AddMark(Trigger(20), 0));
  EXPECT_TRUE(marks.AddMark(Trigger(20), 0));  // equal trigger marks both stay
  EXPECT_TRUE(marks.AddMark(Message(5, 1), 0));
  EXPECT_TRUE(marks.AddMark(Message(-3, 2), 0));  // kept in the list, not sorted or counted
  // The list holds 10, 20, 20, 5 and -3, the sorted view only 5, 10, 20, 20. The refused second 10
  // is in neither.
  EXPECT_EQ(marks.GetListCount(), 5);
  EXPECT_EQ(marks.GetMarkCount(), 4);
  EXPECT_EQ(marks.GetMarkAt(0, false)->GetDataNumber(), 5);
  EXPECT_EQ(marks.GetMarkAt(1, false)->GetDataNumber(), 10);
  std::vector<SGraphMarkRecord> graph;
  auto timeOf = [](int64_t n) { return SPreciseTime{n, 0.0}; };
  // Group 3 gets its own messages at 5 and 10 and also both trigger marks, which belong to all
  // groups. Group -1 matches nothing here, not even those.
  EXPECT_EQ(marks.GetMarks(3, timeOf, graph), 4);
  EXPECT_EQ(marks.GetMarks(-1, timeOf, graph), 0);

  marks.ShiftAll(5);  // -3 becomes 2: sorted and counted
  EXPECT_EQ(marks.GetMarkCount(), 5);
  EXPECT_EQ(marks.GetMarkAt(0, false)->GetDataNumber(), 2);
  // After ShiftAll the view reads 2, 10, 15, 25, 25. Only marks from 16 upwards move, so both
  // triggers go to 125.
  marks.ShiftFrom(16, 100);
  EXPECT_EQ(marks.GetMarkAt(4, false)->GetDataNumber(), 125);
  EXPECT_EQ(marks.GetMarkAt(2, false)->GetDataNumber(), 15);  // 10 + 5, below the shift

  // An offset beyond 32 bits is not cut.
  EXPECT_TRUE(marks.AddMark(Message(1, 9), 5'000'000'000ll));
  // 1 plus the offset of 5,000,000,000 lands behind the triggers at 125, hence index 5.
  EXPECT_EQ(marks.GetMarkAt(5, false)->GetDataNumber(), 5'000'000'001ll);
}

// The ids of the list and of the sorted view.
std::pair<std::vector<int32_t>, std::vector<int32_t>> Order(const CGEditMarkDataManager& marks) {
  // Comparing ids across two managers works only if both number their marks alike, so equal
  // results also show that a bulk load gives out ids as single adds do. The two vectors differ in
  // length when the list holds negative data numbers.
  std::pair<std::vector<int32_t>, std::vector<int32_t>> ids;
  for (int i = 0; i < marks.GetListCount(); ++i) ids.first.push_back(marks.GetListMark(i)->GetId());
  for (int i = 0; i < marks.GetMarkCount(); ++i) ids.second.push_back(marks.GetMarkAt(i, false)->GetId());
  return ids;
}

TEST(EditMarks, ABulkLoadKeepsTheOrderAndDuplicatesOfOneByOne) {
  auto backfill = [](int64_t n, const char16_t* text) {
    SMarkRecord r = Message(n, kMarkSourceBackfillStart);
    SetMarkText(r.text, text);
    return r;
  };
  auto secondTime = [](SMarkRecord r, int64_t seconds) {
    r.secondSeconds = seconds;
    return r;
  };
  // Each case is run through two managers, one filled mark by mark and one by a single bulk call.
  // In the falling case the second Message(9, 1) drops out and both triggers stay, which leaves 1,
  // 5, 5, 9 and a count of 4.
  const struct Case {
    const char* what;
    std::vector<SMarkRecord> before;  // added one by one first
    std::vector<SMarkRecord> load;
    int sorted;  // the marks of the sorted view afterwards
  } cases[] = {
      {"equal trigger marks all stay in load order", {}, {Trigger(7), Trigger(7), Trigger(7)}, 3},
      {"an equal plain message is dropped", {}, {Message(7, 2), Message(7, 2), Message(7, 2)}, 1},
      {"a trigger lets one plain mark after it", {}, {Trigger(7), Message(7, 0), Message(7, 0), Trigger(7)}, 2},
      {"equal backfill starts with other texts stay", {}, {backfill(9, u"a"), backfill(9, u"b"), backfill(9, u"c")}, 3},
      {"falling data numbers with ties", {}, {Message(9, 1), Trigger(5), Message(9, 1), Trigger(5), Message(1, 3)}, 4},
      {"ties ordered by the second time and then the source",
       {},
       {secondTime(Message(4, 2), 30), secondTime(Message(4, 1), 30), secondTime(Message(4, 2), 20)},
       3},
      {"negative data numbers are listed, not sorted", {}, {Message(-104, 1), Message(3, 1), Message(-104, 1)}, 1},
      {"a load onto marks already there", {Trigger(6), Message(2, 1)}, {Message(6, 0), Message(2, 1), Trigger(6)}, 3},
      {"nothing loaded", {Message(2, 1)}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGEditMarkDataManager single, bulk;
    for (const SMarkRecord& r : c.before) {
      // Both managers get the same start state, and the offset of 100 applies to every add. That
      // is why the negative case uses -104: it becomes -4 and stays out of the sorted view, while
      // 3 becomes 103.
      single.AddMark(r, 100);
      bulk.AddMark(r, 100);
    }
    for (const SMarkRecord& r : c.load) single.AddMark(r, 100);
    std::vector<const SMarkRecord*> records;
    for (const SMarkRecord& r : c.load) records.push_back(&r);
    // A null pointer goes into the middle of the load, at index 1 of three records, or alone when
    // the load is empty. The bulk call has to pass over it without adding a mark or using up an
    // id, or the orders below would differ.
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(records.size() / 2), nullptr);
    bulk.AddMarks(records, 100);
    EXPECT_EQ(Order(bulk), Order(single));
    EXPECT_EQ(bulk.GetMarkCount(), c.sorted);
    for (int i = 0; i < bulk.GetListCount(); ++i)
      EXPECT_TRUE(bulk.GetListMark(i)->EqualsRecord(single.GetListMark(i)->Record()));
  }
}

TEST(EditMarks, EmptyBackfillsAndHiddenTriggerCounts) {
  CGEditMarkDataManager marks;
  SMarkRecord start = Message(50, kMarkSourceBackfillStart);
  SMarkRecord end = Message(49, kMarkSourceBackfillEnd);
  marks.AddMark(start, 0);
  marks.AddMark(end, 0);  // directly before the start: nothing backfilled
  start.dataNumber = 80;
  end.dataNumber = 78;
  marks.AddMark(start, 0);
  marks.AddMark(end, 0);  // two before: both stay
  marks.AddMark(Trigger(60), 0);
  // The end at 49 is exactly one below the start at 50, so that pair goes. 78 is two below 80, so
  // those two remain with the trigger at 60.
  marks.DropEmptyBackfills();
  ASSERT_EQ(marks.GetMarkCount(), 3);
  EXPECT_EQ(marks.GetMarkAt(0, false)->GetDataNumber(), 60);

  marks.SetTrigMarkShow(false);
  // The flag says whether the hidden state of trigger marks is respected. With true, the trigger
  // at 60 is left out of counts and indexes, so index 0 is 78 and nothing lies between 0 and 70;
  // with false it still counts.
  EXPECT_EQ(marks.CountMarks(3, true), 2);
  EXPECT_EQ(marks.CountMarks(3, false), 3);
  EXPECT_EQ(marks.CountMarksBetween(0, 70, true), 0);
  EXPECT_EQ(marks.GetMarkAt(0, true)->GetDataNumber(), 78);
  EXPECT_EQ(marks.GetMarkAt(0, true)->GetGroup(), 3);
  EXPECT_EQ(marks.CountTriggerMarks(), 1);
}

// Empty backfills dropped as the list was once searched: from its start again after each pair.
void DropEmptyBackfillsOneAtATime(CGEditMarkDataManager& marks) {
  // A slow reference for the one-pass version. It walks the whole list, so an end at -1 can pair
  // with a start at 0 although it is not in the sorted view. Of several fitting ends the first in
  // list order is taken.
  for (int i = 0; i < marks.GetListCount(); ++i) {
    const CGEditMarkData* start = marks.GetListMark(i);
    if (start->GetSourceIndex() != kMarkSourceBackfillStart) continue;
    const CGEditMarkData* end = nullptr;
    for (int j = 0; j < marks.GetListCount() && !end; ++j) {
      const CGEditMarkData* m = marks.GetListMark(j);
      if (m->GetSourceIndex() == kMarkSourceBackfillEnd && m->GetDataNumber() == start->GetDataNumber() - 1) end = m;
    }
    if (!end) continue;
    // The end pointer is used after the start has been removed, so this relies on the other marks
    // staying where they are in memory when one is taken out.
    marks.RemoveMarkAndResort(start);
    marks.RemoveMarkAndResort(end);
    // The loop's increment makes this 0, so the search begins again on the shortened list. It
    // finishes because each restart has taken two marks away.
    i = -1;
  }
}

TEST(EditMarks, EmptyBackfillsInOnePassPairAsSearchingAgainAfterEachPair) {
  // A fixed seed makes a failing round repeatable, and the trace names the round.
  std::mt19937 random(11);
  const int32_t sources[] = {kMarkSourceBackfillStart, kMarkSourceBackfillEnd, kMarkSourceBackfillEnd, 1, 2};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    CGEditMarkDataManager once, again;
    const int count = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < count; ++k) {
      // Data numbers run from -1 to 4 over at most 24 marks, so starts and ends often compete for
      // the same partner. The record is built once and given to both managers, so they see
      // identical input.
      SMarkRecord r = Message(static_cast<int64_t>(random() % 6) - 1, sources[random() % 5], 1700000000 + k % 3);
      r.trigger = random() % 7 == 0;
      once.AddMark(r, 0);
      again.AddMark(r, 0);
    }
    once.DropEmptyBackfills();
    DropEmptyBackfillsOneAtATime(again);
    EXPECT_EQ(Order(once), Order(again));
  }
}

TEST(EditMarks, SecuredDeletionKeepsRecorderMessages) {
  for (bool secured : {false, true}) {
    CGEditMarkDataManager marks;
    marks.AddMark(Message(10, 1), 0);
    marks.AddMark(Viewer(11), 0);
    marks.AddMark(Message(12, kMarkSourceBackfillStart), 0);
    marks.AddMark(Trigger(13), 0);
    marks.AddMark(Viewer(30), 0);  // outside the range
    marks.RemoveMarksInRangeEx(3, 0, 20, secured);
    // Without securing, all four marks from 10 to 13 go, the trigger of all groups included, and
    // only 30 is left. With securing, one of the four survives beside 30, and it must be a
    // recorder message.
    ASSERT_EQ(marks.GetMarkCount(), secured ? 2 : 1) << secured;
    if (secured) {
      EXPECT_TRUE(marks.GetMarkAt(0, false)->IsRecorderMessage());
    }
  }
}

TEST(EditMarks, PrefixesAndColours) {
  SMarkRecord r = Message(1, 0);
  r.messageNumber = 5;
  r.secondaryNumber = 2;
  // The secondary number comes first and is dropped when it is -1. A message number of 0 gives no
  // prefix at all, whatever the secondary number is.
  EXPECT_EQ(CGEditMarkData(1, r, 0).GetNumberPrefix(), CString(u"2-5:"));
  r.secondaryNumber = -1;
  EXPECT_EQ(CGEditMarkData(1, r, 0).GetNumberPrefix(), CString(u"5:"));
  r.messageNumber = 0;
  EXPECT_EQ(CGEditMarkData(1, r, 0).GetNumberPrefix(), CString());
  EXPECT_EQ(CGEditMarkDataManager::GetMarkColour(1, 1), 0x200FF00u);
  EXPECT_EQ(CGEditMarkDataManager::GetMarkColour(0, 1), 0x2008000u);
  EXPECT_EQ(CGEditMarkDataManager::GetMarkColour(1, 0), 0x20066FFu);

  CGEditMarkDataManager marks;
  // The number was set to 0 above and has to be restored, because the graph's text is the prefix
  // joined to the stored text.
  r.messageNumber = 5;
  r.secondaryNumber = 2;
  marks.AddMark(r, 0);
  std::vector<SGraphMarkRecord> graph;
  marks.GetMarks(
      3,
      [](int64_t n) {
        return SPreciseTime{n, 0.0};
      },
      graph);
  ASSERT_EQ(graph.size(), 1u);
  EXPECT_EQ(std::u16string(graph[0].message), u"2-5:message");
}

TEST(EditMarks, KindAndSecondTimeTexts) {
  SMarkRecord r = Message(1, 0);
  r.messageKind = 8;  // written by a named user
  SetMarkText(r.user, u"Ito");
  EXPECT_EQ(CGEditMarkData(1, r, 0).GetKindText(), CString(u"Ito"));
  r.origin = 1;  // a viewer mark is no recorder's cause
  EXPECT_EQ(CGEditMarkData(1, r, 0).GetKindText(), CString(u"[None]"));

  TIME_ZONE_INFORMATION utc{};
  // Zero seconds means there is no second time, so the text is empty rather than a date in 1970.
  r.secondSeconds = 0;
  EXPECT_EQ(CGEditMarkData(1, r, 0).GetSecondTimeText(utc), CString());
  r.secondSeconds = 2209032000;  // 2040-01-01 12:00:00 UTC
  r.secondMilliseconds = 250;
  TIME_ZONE_INFORMATION tokyo{};
  // Bias is in minutes and is added to local time to get UTC, so -540 puts local time nine hours
  // ahead: 12:00 becomes 21:00.
  tokyo.Bias = -540;
  EXPECT_EQ(CGEditMarkData(1, r, 0).GetSecondTimeText(utc), CString(u"2040/01/01 12:00:00.250"));
  EXPECT_EQ(CGEditMarkData(1, r, 0).GetSecondTimeText(tokyo), CString(u"2040/01/01 21:00:00.250"));
}

// A block's marks saved relative to its start and read back at another start; the entry's
// bytes are those that Python's struct module writes for the same fields.
TEST(EditMarks, StoredEntriesRoundTripAndMatchPythonStruct) {
  CGEditMarkDataManager marks;
  SMarkRecord r = Message(1005, 7);
  r.secondaryNumber = 2;
  r.milliseconds = 250;
  r.secondSeconds = 1700000123;
  r.secondMilliseconds = 999;
  r.messageKind = 4;
  r.showTime = 1;
  r.type = kMarkTypeFlag;
  r.boundary = 0;
  SetMarkText(r.user, u"operator");
  r.readerValue = 0x11223344;  // the reader's value is not stored: its four bytes stay zero
  marks.AddMark(r, 0);
  marks.AddMark(Message(2000, 8), 0);  // outside the saved block
  // The end of the block is inclusive, so 2000 is just outside. 1005 is stored as 1005 - 1000 = 5.
  const std::vector<SSettingMark> entries = marks.SaveBlockEntries(1000, 1999);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].dataNumber, 5);

  std::array<uint8_t, kSettingMarkSize> bytes{};
  EncodeSettingMark(entries[0], bytes);
  std::string hex;
  for (uint8_t b : bytes) {
    static const char* digits = "0123456789abcdef";
    // The high half of each byte is written first and in lower case, as Python's hex() does, so
    // the two strings can be compared directly.
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  // The "<" format adds no padding of its own, so the gaps are spelled out as 4x and come out as
  // zeros. The parts are 8 + 48 + 208 + 48 = 312 bytes, where 208 is the two texts of 32 and 72
  // units at two bytes each.
  const std::string program =
      "import struct\n"
      "def text(s, units):\n"
      "    raw = s.encode('utf-16-le')\n"
      "    return raw + bytes(units * 2 - len(raw))\n"
      "b = struct.pack('<II', 0x03100100, 0)\n"
      "b += struct.pack('<iii4xqi4xi4xq', 7, 2, 8, 1700001005, 250, 3, 5)\n"
      "b += text('operator', 32) + text('message', 72)\n"
      "b += struct.pack('<iiiiqiiIIi4x', 0, 1, 3, 0, 1700000123, 999, 4, 0x20066FF, 0x200B4FF, 0)\n"
      "assert len(b) == 312, len(b)\n"
      "print(b.hex())\n";
  test::TempDir dir;
  const test::CommandResult python = test::RunPython(dir.path().string(), program);
  // A failed length assert in the program ends Python with a non-zero status, so a wrong layout
  // stops here and shows Python's output.
  ASSERT_EQ(python.status, 0) << python.output;
  EXPECT_EQ(hex + "\n", python.output);

  CGEditMarkDataManager loaded;
  loaded.LoadBlockEntries({DecodeSettingMark(bytes)}, 3000, 1);
  ASSERT_EQ(loaded.GetMarkCount(), 1);
  const SMarkRecord& back = loaded.GetMarkAt(0, false)->Record();
  EXPECT_EQ(back.dataNumber, 3005);
  EXPECT_EQ(back.secondColour, 0x200B4FFu);  // a recorder mark's second colour
  // Only the data number, now 3000 + 5, and the unstored reader's value may differ from the saved
  // record. The time stays 1700001005, since moving a block does not change when its marks were
  // made.
  SMarkRecord expected = r;
  expected.dataNumber = 3005;
  expected.readerValue = 0;
  EXPECT_TRUE(loaded.GetMarkAt(0, false)->EqualsRecord(expected));
}

}  // namespace
}  // namespace ost
