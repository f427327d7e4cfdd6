/*
 * Checks the two control summaries, one of alarms and one of actions, together with the manager
 * that supplies loop and program pattern names. Records are put into a scripted file, the document
 * is loaded from it, and a list made as a child of the document builds its rows from the loaded
 * records. Loop and pattern names come from a control manager placed under the same document, so
 * those texts depend on whether LoadLoops has run. Sorting is compared with a simple selection
 * sort that keeps ties in order.
 */
#include <gtest/gtest.h>

#include <random>

#include "model/lists/CtrlLists.h"
#include "tests/model/lists/ListFixtures.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Fields not named here stay zero. The denominator comes last so that most calls can leave it at
// thousandths.
_SFACtrlAlarmSum CtrlAlarm(int state, int level, int type, int loop, int64_t seconds, int numerator, int position,
                           int denominator = 1000) {
  _SFACtrlAlarmSum a{};
  a.state = static_cast<uint16_t>(state);
  a.alarmBit = static_cast<uint16_t>(level);
  a.controlType = static_cast<uint16_t>(type);
  a.entryValue = static_cast<uint16_t>(loop);
  a.time = {seconds, numerator, denominator};
  a.scanNumber = position;
  return a;
}

// Pattern and event numbers count from 0 in the record, while the texts count from 1: pattern 0
// reads "Pattern1" and event 4 reads "PVE5".
_SFACtrlActSum CtrlAct(int code, int pattern, int loop, int tuning, int event, int type, int64_t seconds = 0,
                       int position = 0) {
  _SFACtrlActSum a{};
  a.actionCode = static_cast<uint16_t>(code);
  a.entryValues[0] = static_cast<uint16_t>(pattern);
  a.entryValues[1] = static_cast<uint16_t>(loop);
  a.entryBytes[0] = static_cast<uint8_t>(tuning);
  a.entryBytes[1] = static_cast<uint8_t>(event);
  a.controlType = static_cast<uint8_t>(type);
  a.time = {seconds, 0, 1000};
  a.scanNumber = position;
  return a;
}

// The document's one file carries the control loops, the program patterns and the summaries; the
// document is loaded by Load, and the loops are taken from the same file by LoadLoops.
struct CtrlTest : ::testing::Test {
  CtrlTest() {
    // Number 1 occurs twice, so that a lookup by number has to choose between two loops.
    reader.ctrlInfos.Set({Info(1, u"FIC-101", u"Feed flow"), Info(7, u"TIC-7", u"Oven"), Info(1, u"dup", u"dup")});
    reader.patterns.Set({Pattern(0, u"Warm up"), Pattern(3, u"Hold")});
  }
  static _SFACtrlInfo Info(int number, const char16_t* name, const char16_t* comment) {
    _SFACtrlInfo i{};
    i.number = number;
    SetWideField(i.name, name);
    SetWideField(i.comment, comment);
    return i;
  }
  static _SFAProgPattern Pattern(int number, const char16_t* name) {
    _SFAProgPattern p{};
    p.number = number;
    SetWideField(p.name, name);
    return p;
  }
  void Load() { ASSERT_TRUE(file.Load()); }
  // The manager is made a child of the document and not passed to any list; the lists reach it
  // through the document.
  void LoadLoops() { (new CGCtrlManager(&doc, 0, &doc))->Load(reader); }

  // Has to be declared before the two references, which are bound to its parts in the order of
  // declaration. The constructor body then fills the reader.
  test::DocWithChannels file{1};
  CGDataDoc& doc = file.doc;
  CScriptedFileAccess& reader = file.file();
};

TEST_F(CtrlTest, LoopsAndPatternsLoadOnlyWithBothCounts) {
  // Without a parent this manager stands apart from the document and reads straight from the
  // scripted file.
  CGCtrlManager loops(nullptr, 0, &doc);
  loops.Load(reader);
  EXPECT_EQ(loops.GetLoopCount(), 3);
  EXPECT_EQ(loops.GetPatternCount(), 2);
  EXPECT_EQ(loops.FindLoop(1)->GetFirstText(), CString(u"FIC-101"));  // the first of that number
  EXPECT_EQ(loops.FindLoop(7)->GetSecondText(), CString(u"Oven"));
  EXPECT_EQ(loops.FindLoop(2), nullptr);
  EXPECT_EQ(loops.FindPattern(3)->GetNameText(), CString(u"Hold"));
  // A failed pattern count also empties the loops, though their own count still succeeds: the
  // three loops and two patterns of the first load are gone, and no half-filled manager remains.
  reader.patterns.countResult = kFaReadFailure;
  loops.Load(reader);
  EXPECT_EQ(loops.GetLoopCount(), 0);
  EXPECT_EQ(loops.GetChildCount(), 0);
}

TEST_F(CtrlTest, AlarmTextsAndLoopTexts) {
  // Type 25 has a text and 26 does not. The third record has a state and a level without a text,
  // and a loop that no loop record describes.
  reader.ctrlAlarms.Set(
      {CtrlAlarm(1, 15, 25, 0, 10, 0, 1), CtrlAlarm(3, 4, 26, 7, 11, 0, 2), CtrlAlarm(4, 3, 0, 9, 12, 0, 3)});
  Load();
  auto* list = new CGCtrlAlarmSumManager(&doc, 0, &doc);
  list->Build();
  ASSERT_EQ(list->GetCount(), 3);
  const CGCtrlAlarmData* a = list->GetItem(0);
  EXPECT_EQ(a->GetStateText(), CString(u"ON"));
  EXPECT_EQ(a->GetLevelText(), CString(u"ALL"));
  EXPECT_EQ(a->GetTypeText(), CString(u"PCTTSDI"));
  EXPECT_EQ(list->GetItem(1)->GetStateText(), CString(u"ACK"));
  EXPECT_EQ(list->GetItem(1)->GetLevelText(), CString(u"L3"));
  EXPECT_EQ(list->GetItem(1)->GetTypeText(), CString(u"???"));
  EXPECT_EQ(list->GetItem(2)->GetStateText(), CString());
  EXPECT_EQ(list->GetItem(2)->GetLevelText(), CString());
  // The number text is made from the record alone, so it needs neither a control manager nor a
  // known loop.
  EXPECT_EQ(list->GetItem(2)->GetLoopNumberText(), CString(u"L009"));

  CString text;
  list->GetLoopText(*a, text);
  EXPECT_EQ(text, CString());  // no control manager
  LoadLoops();
  list->GetLoopText(*a, text);
  // Loop 0 has a text of its own although no loop record has that number, but even this text needs
  // the manager.
  EXPECT_EQ(text, CString(u"All loop off"));
  struct Mode {
    int mode;
    const char16_t* text;
  };
  for (const Mode m : {Mode{0, u"L007"}, Mode{1, u"TIC-7"}, Mode{2, u"Oven"}, Mode{3, u""}}) {
    doc.GetDisplayParams().SetLoopNameMode(m.mode);
    // Emptied before each call, so that nothing of the previous mode can pass for the result.
    text.Empty();
    list->GetLoopText(*list->GetItem(1), text);
    EXPECT_EQ(text, CString(m.text)) << m.mode;
  }
  text.Empty();
  list->GetLoopText(*list->GetItem(2), text);  // loop 9 is unknown
  EXPECT_EQ(text, CString());
}

TEST_F(CtrlTest, ActionTargetsAndTexts) {
  // The times rise from 1 to 9 s, so the built rows stand in the order of this list and can be
  // matched with the expected texts by index.
  reader.ctrlActs.Set({CtrlAct(8, 0, 1, 0, 0, 0, 1), CtrlAct(8, 0, 1, 3, 0, 0, 2), CtrlAct(19, 0, 1, 0, 0, 1, 3),
                       CtrlAct(20, 3, 2, 0, 4, 18, 4), CtrlAct(21, 0, 1, 0, 0, 0, 5), CtrlAct(0xFFFF, 0, 0, 0, 0, 0, 6),
                       CtrlAct(3, 0, 0, 0, 0, 0, 7), CtrlAct(13, 5, 0, 0, 0, 0, 8), CtrlAct(23, 0, 1, 0, 0, 0, 9)});
  Load();
  LoadLoops();
  auto* list = new CGCtrlActSumManager(&doc, 0, &doc);
  list->Build();
  struct Expect {
    const char16_t* target;
    const char16_t* action;
  };
  const Expect expected[] = {
      {u"Loop001", u"ATR ON"},
      {u"Loop001", u"AT3 ON"},
      {u"Pattern1 Loop001 PVH", u"PVE1 ON"},
      {u"Pattern4 ???", u"PVE5 OFF"},  // loop 2 is unknown; type 18 has no text for actions
      {u"Pattern1", u"TME1 ON"},
      {u"", u"Invalid"},
      {u"", u"Auto"},        // loop 0 without a record: no loop text
      {u"", u"PROG RESET"},  // pattern 5 is unknown
      {u"", u""},
  };
  for (int i = 0; i < list->GetCount(); ++i) {
    // Filled beforehand, so the empty texts expected in some rows must really be written by the
    // call.
    CString target = u"x", action = u"x";
    ASSERT_TRUE(list->GetItemTexts(i, target, action));
    EXPECT_EQ(target, CString(expected[i].target)) << i;
    EXPECT_EQ(action, CString(expected[i].action)) << i;
  }
  CString target, action;
  // Nine rows have the indices 0 to 8, so 9 is the first that is refused.
  EXPECT_FALSE(list->GetItemTexts(9, target, action));
  // The modes change after the build and the next call follows them: pattern 0 now gives its name
  // and loop 1 its comment.
  doc.GetDisplayParams().SetPatternMode(1);
  doc.GetDisplayParams().SetLoopNameMode(2);
  list->GetItemTexts(2, target, action);
  EXPECT_EQ(target, CString(u"Warm up Feed flow PVH"));
  const CGCtrlActData* row = list->GetItem(1);
  // The texts of single fields ignore the modes set above and keep showing numbers.
  EXPECT_EQ(row->GetTuningText(), CString(u"3"));
  EXPECT_EQ(row->GetEventNumberText(), CString(u"1"));
  EXPECT_EQ(row->GetPatternNumberText(), CString(u"Pattern1"));
  EXPECT_EQ(row->GetLoopNumberText(), CString(u"Loop001"));
}

TEST_F(CtrlTest, TimesCompareByTheirValue) {
  CGCtrlAlarmData a, b;
  struct Case {
    SFATime x, y;
    int result;
  };
  // Fractions compare by value: 1/2 equals 500/1000 and is less than 501/1000. A denominator of 0
  // counts as no fraction, so 5 s and 7/0 equals 5.000 s and comes before 5.001 s.
  const Case cases[] = {
      {{5, 1, 2}, {5, 500, 1000}, 0}, {{5, 1, 2}, {5, 501, 1000}, -1}, {{6, 0, 1000}, {5, 999, 1000}, 1},
      {{5, 7, 0}, {5, 0, 1000}, 0},   {{5, 7, 0}, {5, 1, 1000}, -1},
  };
  for (const Case& c : cases) {
    _SFACtrlAlarmSum r{};
    r.time = c.x;
    a.SetRecord(r);
    r.time = c.y;
    b.SetRecord(r);
    EXPECT_EQ(a.CompareByKey(b, 4), c.result) << c.x.numerator << "/" << c.x.denominator;
    // The reverse comparison must give the opposite sign, as an ordering used for sorting has to.
    EXPECT_EQ(b.CompareByKey(a, 4), -c.result);
  }
  CGCtrlActData x, y;
  _SFACtrlActSum r{};
  r.time = {9, 1, 2};
  x.SetRecord(r);
  r.time = {9, 500, 1000};
  y.SetRecord(r);
  EXPECT_EQ(x.CompareByKey(y, 2), 0);
  EXPECT_EQ(x.CompareByKey(y, 8), 0);
}

// The order of a plain stable selection sort: each round takes the first row that no later row
// beats.
template <class Compare>
std::vector<int> SelectionOrder(std::vector<int> rows, bool ascending, Compare compare) {
  std::vector<int> out;
  while (!rows.empty()) {
    size_t pick = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
      const int r = compare(rows[i], rows[pick]);
      // Only a strictly better row replaces the pick, so of equal rows the earliest wins in both
      // directions. With the keys 1, 2, 1 ascending gives rows 0, 2, 1 and descending gives 1, 0,
      // 2.
      if (ascending ? r < 0 : r > 0) pick = i;
    }
    out.push_back(rows[pick]);
    // Erasing keeps the order of the remaining rows, which later ties rely on; swapping with the
    // last row would lose it.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return out;
}

TEST_F(CtrlTest, SortsMatchAStableSelectionSortInBothDirections) {
  std::mt19937 random(9);
  std::vector<_SFACtrlActSum> acts;
  for (int i = 0; i < 60; ++i) {
    // The small ranges make many rows share a key, which is what tests stability. C++ doesn't fix
    // the order in which the arguments draw their numbers, so the expected order is worked out
    // from the built rows, not written down.
    acts.push_back(CtrlAct(static_cast<int>(random() % 24), static_cast<int>(random() % 4),
                           static_cast<int>(random() % 3), static_cast<int>(random() % 3),
                           static_cast<int>(random() % 3), static_cast<int>(random() % 20),
                           static_cast<int64_t>(random() % 5), i));
  }
  reader.ctrlActs.Set(acts);
  Load();
  LoadLoops();
  auto* list = new CGCtrlActSumManager(&doc, 0, &doc);
  list->Build();
  int key = 0, direction = 0;
  // Before any sort the document's stored state has key -1, meaning no column, and direction 1.
  doc.GetListSortStatus().GetCtrlActListSort(key, direction);
  EXPECT_EQ(key, -1);
  EXPECT_EQ(direction, 1);
  for (int sortKey = 0; sortKey <= 8; ++sortKey) {
    for (bool ascending : {true, false}) {
      // Each round starts from the default order; otherwise ties would keep the order left by the
      // previous sort.
      list->SortDefault();
      std::vector<int> before;
      std::vector<const CGCtrlActData*> rows;
      for (int i = 0; i < list->GetCount(); ++i) {
        before.push_back(i);
        // Sorting moves the items without replacing them, so these pointers still identify the
        // rows afterwards.
        rows.push_back(list->GetItem(i));
      }
      auto compare = [&](int a, int b) {
        // Key 0 is the target text, which the list has to put together with the loop and pattern
        // names, so it can't be compared from the two rows alone. The action text is filled too
        // but not used.
        if (sortKey == 0) {
          CString ta, tb, action;
          list->BuildTexts(*rows[a], ta, action);
          list->BuildTexts(*rows[b], tb, action);
          return ta.Compare(tb.c_str());
        }
        return rows[a]->CompareByKey(*rows[b], sortKey);
      };
      // Worked out before the list is sorted, from the indices of the saved rows.
      const std::vector<int> expected = SelectionOrder(before, ascending, compare);
      list->Sort(sortKey, ascending);
      for (int i = 0; i < list->GetCount(); ++i) {
        EXPECT_EQ(list->GetItem(i), rows[expected[i]])
            << "key " << sortKey << (ascending ? " up" : " down") << " row " << i;
      }
    }
  }
  // Ascending and descending by event number mirror each other group by group, and rows of one
  // number keep their relative order in both.
  list->SortDefault();
  list->Sort(6, true);
  std::vector<const CGCtrlActData*> up;
  for (int i = 0; i < list->GetCount(); ++i) up.push_back(list->GetItem(i));
  list->SortDefault();
  list->Sort(6, false);
  for (int n = 0; n < 3; ++n) {
    std::vector<const CGCtrlActData*> a, b;
    for (auto* r : up)
      if (r->GetEventNumber() == n) a.push_back(r);
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->GetItem(i)->GetEventNumber() == n) b.push_back(list->GetItem(i));
    EXPECT_EQ(a, b) << n;
  }
  // The event numbers run from 0 to 2, so the descending order has to begin with 2.
  EXPECT_EQ(list->GetItem(0)->GetEventNumber(), 2);
}

TEST_F(CtrlTest, RangesWidthsAndBuildOrder) {
  reader.ctrlAlarms.Set({CtrlAlarm(1, 1, 1, 1, 30, 0, 30), CtrlAlarm(1, 1, 1, 1, 10, 0, 10),
                         CtrlAlarm(1, 1, 1, 1, 20, 0, 20), CtrlAlarm(2, 1, 1, 1, 20, 0, 21)});
  Load();
  auto* list = new CGCtrlAlarmSumManager(&doc, 0, &doc);
  EXPECT_EQ(list->IsBuilt(), 0);
  list->Build();
  EXPECT_EQ(list->IsBuilt(), 1);
  // By time; the two records at 20 s in the order they were made (from the last record).
  std::vector<int> positions;
  for (int i = 0; i < list->GetCount(); ++i) positions.push_back(list->GetItem(i)->GetDataPosition());
  EXPECT_EQ(positions, (std::vector<int>{10, 21, 20, 30}));
  EXPECT_EQ(list->GetItem(4), nullptr);
  EXPECT_EQ(list->GetItem(-1), nullptr);
  int64_t lo = 0, hi = 0;
  // Rows 1 and 2 hold the positions 21 and 20, and the range still comes back with the smaller one
  // first.
  list->GetDataPositionRange(1, 2, lo, hi);
  EXPECT_EQ(lo, 20);
  EXPECT_EQ(hi, 21);
  list->GetDataPositionRange(6, 9, lo, hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, -1);
  EXPECT_TRUE(list->IsRowInDataRange(3, 30, 30));
  // Row 4 doesn't exist, so the answer is false even for a range that covers the positions of all
  // four rows.
  EXPECT_FALSE(list->IsRowInDataRange(4, 0, 99));
  EXPECT_EQ(list->CountInDataRange(15, 25), 2);
  // Takes back the built state but not the rows: the move below still finds all four.
  list->Invalidate();
  EXPECT_EQ(list->IsBuilt(), 0);

  CGSetBaseFontSize(14);
  doc.GetDisplayParams().GetTimeAxisParam().mode = 0x0000;
  // With mode 0 the time column shows no part and is 10 wide, so the sum is 63 + 63 + 84 + 294 +
  // 10 = 514.
  EXPECT_EQ(list->GetRowWidth(), 63 + 63 + 84 + 294 + 10);
  CGCtrlActSumManager acts(nullptr, 0, &doc);
  EXPECT_EQ(acts.GetRowWidth(), 294 + 98 + 10);

  CGCore other;
  // The rows change their parent instead of being copied, so the list ends up empty and the other
  // node has the four children.
  list->MoveRowsTo(&other);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(other.GetChildCount(), 4);
}

}  // namespace
}  // namespace ost
