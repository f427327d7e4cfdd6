#include <gtest/gtest.h>

#include "model/lists/EventList.h"
#include "resources/ResourceIds.h"
#include "tests/model/lists/ListFixtures.h"

namespace ost {
namespace {

// An event record of a loop: its start and end data numbers (-1 none; without an end the event
// is still on at its file's end) and its times.
_SFAPlListAItem Event(int loop, int level, int kind, int64_t startSeconds, int start, int end,
                      int64_t endSeconds = -1) {
  _SFAPlListAItem e{};
  e.entryNumber = loop;
  e.entryByte = level;
  e.kind = kind;
  e.startScan = start;
  e.endScan = end;
  e.startTime = {startSeconds, 0, 1000};
  e.endTime = {endSeconds, 0, 1000};
  return e;
}

// The events of each file, with its data count.
struct SEventFile {
  int32_t dataCount;
  std::vector<_SFAPlListAItem> events;
};

struct EventListTest : ::testing::Test {
  // A document of the files, data number 0 at `startSeconds`, and its event list.
  void Load(const std::vector<SEventFile>& files, int64_t startSeconds = 0) {
    d = std::make_unique<test::DocWithChannels>(1, 0x01010001, files.front().dataCount, startSeconds);
    d->file().events.Set(files.front().events);
    for (size_t i = 1; i < files.size(); ++i) d->AddFile(files[i].dataCount).events.Set(files[i].events);
    ASSERT_TRUE(d->Load());
    list = new CGEventListDataManager(&d->doc, 0);
  }
  std::vector<int> Levels() const {
    std::vector<int> v;
    for (int i = 0; i < list->GetRowCount(); ++i) v.push_back(list->GetRow(i)->GetLevelIndex());
    return v;
  }
  std::unique_ptr<test::DocWithChannels> d;
  CGEventListDataManager* list = nullptr;  // a child of the document
};

TEST_F(EventListTest, RecordsOfOneEventMerge) {
  struct Case {
    const char* what;
    std::vector<SEventFile> files;
    int start, end, open;
  };
  const Case cases[] = {
      {"open and closed", {{901, {Event(1, 0, 21, 100, 5, -1), Event(1, 0, 21, 100, 5, 50, 160)}}}, 5, 50, 0},
      {"closed and open", {{901, {Event(1, 0, 21, 100, 5, 50, 160), Event(1, 0, 21, 100, 5, -1)}}}, 5, 50, 0},
      // Open in two files: the later end, and the start of the file that has one.
      {"two open", {{701, {Event(1, 0, 21, 100, 5, -1)}}, {200, {Event(1, 0, 21, 100, -1, -1)}}}, 5, 900, 1},
      {"a missing start", {{901, {Event(1, 0, 21, 100, -1, -1), Event(1, 0, 21, 100, 7, -1)}}}, 7, 900, 1},
  };
  for (const Case& c : cases) {
    Load(c.files);
    list->Build(&d->doc);
    ASSERT_EQ(list->GetRowCount(), 1) << c.what;
    const CGEventListData* row = list->GetRow(0);
    EXPECT_EQ(row->GetStartPosition(), c.start) << c.what;
    EXPECT_EQ(row->GetEndPosition(), c.end) << c.what;
    EXPECT_EQ(row->IsOpen(), c.open) << c.what;
    EXPECT_EQ(row->GetEndSeconds(), c.end) << c.what;  // the document's time of the end position
    EXPECT_FALSE(list->IsSorted());
  }
  // Without end positions (a file without data yet) the times are the records' own: a missing
  // one comes from the other. (The rows are made from the last record to the first, so the
  // second record is the first row.)
  Load({{0, {Event(1, 0, 21, 100, 5, -1, 160), Event(1, 0, 21, 100, 5, -1, -1)}}});
  list->Build(&d->doc);
  ASSERT_EQ(list->GetRowCount(), 1);
  EXPECT_EQ(list->GetRow(0)->GetEndSeconds(), 160);
  // Different levels, kinds, loops or start times stay apart.
  Load({{1000,
         {Event(1, 0, 21, 100, 5, 50), Event(1, 1, 21, 100, 5, 50), Event(1, 0, 22, 100, 5, 50),
          Event(2, 0, 21, 100, 5, 50), Event(1, 0, 21, 101, 5, 50)}}});
  list->Build(&d->doc);
  EXPECT_EQ(list->GetRowCount(), 5);
}

TEST_F(EventListTest, TogglesAlternateAndAnotherColumnStartsAscending) {
  Load({{1000, {Event(1, 2, 0, 10, 1, 2), Event(1, 0, 1, 20, 3, 4), Event(1, 1, 21, 30, 5, 6)}}});
  list->Build(&d->doc);
  list->ToggleKindSort(true);  // right after a build: ascending
  EXPECT_TRUE(list->IsAscending());
  EXPECT_EQ(Levels(), (std::vector<int>{2, 0, 1}));
  list->ToggleKindSort(true);
  EXPECT_FALSE(list->IsAscending());
  EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 2}));
  list->ToggleKindSort(true);
  EXPECT_TRUE(list->IsAscending());
  list->ToggleKindSort(true);
  list->ToggleLevelSort(true);
  EXPECT_TRUE(list->IsAscending());
  EXPECT_EQ(Levels(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list->GetSortState(), 1 << 2);
  list->ToggleLevelSort(false);  // not stored: the same column sorts descending again and again
  list->ToggleLevelSort(false);
  EXPECT_EQ(Levels(), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(list->GetSortState(), 1 << 2);
}

TEST_F(EventListTest, EndSortPutsEventsWithoutAnEndFirstAscendingAndLastDescending) {
  // A file without data yet: the event still on has no end position.
  Load({{0,
         {Event(1, 0, 0, 10, 1, 40, 50), Event(2, 1, 0, 11, 1, -1), Event(3, 2, 0, 12, 1, 30, 40),
          Event(4, 3, 0, 13, 1, 30, -1), Event(5, 4, 0, 14, 1, 30, 35)}}});
  list->Build(&d->doc);
  list->ToggleEndSort(true);
  EXPECT_EQ(Levels(), (std::vector<int>{1, 4, 2, 3, 0}));  // at 30: 35 s, 40 s, then no end time
  list->ToggleEndSort(true);
  EXPECT_EQ(Levels(), (std::vector<int>{0, 3, 2, 4, 1}));
  list->Reset();  // by start position; equal positions in the default order (start time)
  EXPECT_EQ(Levels(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list->GetSortState(), 1 << 4);
  EXPECT_TRUE(list->IsAscending());
}

TEST_F(EventListTest, CountsKindsLoopsAndTimes) {
  Load({{1000, {Event(0, 0, 2, 10, 10, 20, 99), Event(-1, 0, 30, 11, -1, 5, 99)}}}, 1000);
  list->Build(&d->doc);
  EXPECT_EQ(list->CountInRange(-1, 100), 0);
  EXPECT_EQ(list->CountInRange(0, -1), 0);
  EXPECT_EQ(list->CountInRange(0, 100), 2);
  EXPECT_EQ(list->CountInRange(21, 100), 0);
  EXPECT_EQ(list->CountInRange(6, 9), 0);
  const CGEventListData* first = list->GetRow(0);
  EXPECT_EQ(first->GetKindTextId(), static_cast<unsigned>(IDS_EVENT_KIND_UNKNOWN));  // kind 2
  EXPECT_EQ(list->GetRow(1)->GetKindTextId(), static_cast<unsigned>(IDS_EVENT_KIND_OTL));
  EXPECT_EQ(first->GetStartSeconds(), 1010);          // the document's time of position 10
  EXPECT_EQ(list->GetRow(1)->GetStartSeconds(), 11);  // no position at all: the record's time
  EXPECT_EQ(list->GetRow(1)->GetEndSeconds(), 1005);
  EXPECT_EQ(list->GetRow(2), nullptr);
  EXPECT_EQ(list->GetRow(-1), nullptr);

  CString name = u"x";
  list->GetLoopName(name, -1, 0);
  EXPECT_EQ(name, CString());
  list->GetLoopName(name, 0, 1);
  EXPECT_EQ(name, CString(u"EXT.LP01"));
  list->GetLoopComment(name, 0, 0);
  EXPECT_EQ(name, CString());
}

TEST(PMarkData, ForgetsItsMarkWhenParked) {
  CGCore parent;
  CGCore markA, markB;
  CGPMarkData* node = CreatePMarkData(&parent, 3, &markA);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetMark(), &markA);
  node->Dispose();
  CGPMarkData* again = CreatePMarkData(&parent, 4, &markB);
  EXPECT_EQ(again, node);  // taken back from the stock
  EXPECT_EQ(again->GetMark(), &markB);
  EXPECT_EQ(again->GetId(), 4);
}

}  // namespace
}  // namespace ost
