/*
 * Offers files to the search result tables, finishes the tables and checks which files, links and
 * rows remain. Read makes a file, Add passes it to a table, and Finish applies an optional message
 * condition before items and rows are read. Links of different series can share a row when their
 * times overlap, and the paired flag on a link keeps it from opening a row of its own. The
 * grouping and the rows are also compared with slow, simple searches over random input; both sides
 * change the paired flags, so these are reset between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "search/engine/ResultTables.h"

namespace ost {
namespace {

// The recording, the folder and the tag together decide which link a file joins. The name and the
// numbers play no part in that.
struct FileSpec {
  std::u16string name;
  int64_t first = 0;
  int64_t count = 10;
  const char16_t* message = u"ok";
  int64_t tag = 0;
  uint8_t recording = 1;
  int64_t stopSeconds = -1;
};

// A freshly read file as the worker offers it: one record, owned by the caller.
std::unique_ptr<CGFileInfo> Read(const FileSpec& s) {
  auto f = std::make_unique<CGFileInfo>();
  // The record has room for one message and no channels, which is just what SetMessage(0, ...)
  // below needs.
  f->AllocateRecord(found_record::RecordSize(1, 0));
  f->SetPath((u"/data/" + s.name).c_str());
  f->SetFirstDataNo(s.first);
  f->SetLastDataNo(s.first + s.count - 1);
  f->SetDataCount(static_cast<int>(s.count));
  f->SetSamplingInterval(1000);
  f->SetProcessType(1);
  f->SetStartCondition(2);
  f->SetStopCondition(2);
  // At one scan per second, data numbers and seconds coincide. An explicit stop moves the times
  // only: stop 109 with 10 scans gives a start of 100 s, whatever the first number is.
  const int64_t stop = s.stopSeconds >= 0 ? s.stopSeconds : s.first + s.count - 1;
  f->SetStopTime(SFATime{stop, 0, 1000});
  f->SetStartTime(SFATime{stop - s.count + 1, 0, 1000});
  f->SetContinuation(-1);
  f->SetSeriesTag(s.tag);
  uint8_t start[16] = {s.recording};
  f->SetRecordingStart(start);
  f->SetMessageCount(1);
  f->SetMessage(0, s.message);
  return f;
}

SFSMessageCond Wants(const char16_t* pattern) {
  SFSMessageCond c{};
  c.kind = kCondMessage;
  // copy writes no terminator and takes at most 71 characters. The zeroed structure supplies the
  // terminator behind a shorter pattern.
  std::u16string_view(pattern).copy(c.pattern, 71);
  return c;
}

// One name per item. For a table of links this is the link's combined name, such as
// "a.tsd,...,c.tsd".
std::vector<std::u16string> Names(const CGSearchTable& table) {
  std::vector<std::u16string> names;
  for (int i = 0; i < table.GetItemCount(); ++i) {
    CString name;
    table.GetItem(i)->GetFileName(&name);
    names.push_back(name.str());
  }
  return names;
}

TEST(SearchTables, FilesLinksAndPartialLinks) {
  CGFileViewTable files;
  CGAllLinkViewTable links;
  CGPartialLinkViewTable partial;
  // a, b and c are one recording numbered 0 to 29 with a failing file in the middle, which is
  // where the three tables differ.
  const FileSpec specs[] = {
      {u"a.tsd", 0, 10, u"ok"},
      {u"b.tsd", 10, 10, u"bad"},
      {u"c.tsd", 20, 10, u"ok"},
      {u"x.tsd", 0, 10, u"bad", 0, 2},  // a recording of its own, failing
  };
  for (const FileSpec& s : specs) {
    // The file object ends with each turn of the loop, while the tables go on using its record
    // through their own shares.
    const auto read = Read(s);
    for (CGSearchTable* table : std::initializer_list<CGSearchTable*>{&files, &links, &partial}) table->Add(read.get());
  }
  CGMessageCond cond(nullptr, Wants(u"ok"));
  for (CGSearchTable* table : std::initializer_list<CGSearchTable*>{&files, &links, &partial}) table->Finish(&cond);

  EXPECT_EQ(Names(files), (std::vector<std::u16string>{u"a.tsd", u"c.tsd"}));
  // The plain file table has items but makes no rows.
  EXPECT_EQ(files.GetRowCount(), 0);
  // The link passes as a whole, so it stays whole; the failing recording goes.
  EXPECT_EQ(Names(links), (std::vector<std::u16string>{u"a.tsd,...,c.tsd"}));
  EXPECT_EQ(links.GetRowCount(), 1);
  // Cut down to its matching files, linked again: a and c are no longer continuous.
  EXPECT_EQ(Names(partial), (std::vector<std::u16string>{u"a.tsd", u"c.tsd"}));
  // Without b the numbers jump from 9 to 20, which cuts the continuous recording into two links
  // and so two rows.
  EXPECT_EQ(partial.GetRowCount(), 2);

  const auto shared = Read({u"s.tsd"});
  CGFileViewTable a, b;
  a.Add(shared.get());
  b.Add(shared.get());
  // One share for the caller's object and one for each of the two tables.
  EXPECT_EQ(shared->GetShareCount(), 3) << "tables share the record, never copy it";
}

TEST(SearchTables, DualIntervalSeriesShareARowWhenTheirTimesOverlap) {
  for (bool overlapping : {true, false}) {
    CGAllLinkViewTable links;
    const auto fast = Read({u"fast.tsd", 0, 100, u"ok", 1});
    // fast covers 0 to 99 s. slow has 10 scans, so a stop at 50 gives 41 to 50 s, inside that
    // range, and a stop at 500 gives 491 to 500 s, outside it. The differing tags keep the two in
    // separate links either way.
    const auto slow = Read({u"slow.tsd", 0, 10, u"ok", 2, 1, overlapping ? 50 : 500});
    links.Add(fast.get());
    links.Add(slow.get());
    // A null condition filters nothing, so both files stay.
    links.Finish(nullptr);
    ASSERT_EQ(links.GetItemCount(), 2) << "two series, two links";
    CGLinkInfo *first = nullptr, *second = nullptr;
    if (overlapping) {
      ASSERT_EQ(links.GetRowCount(), 1);
      links.GetRow(0, &first, &second);
      EXPECT_NE(second, nullptr);
    } else {
      ASSERT_EQ(links.GetRowCount(), 2);
      links.GetRow(1, &first, &second);
      EXPECT_EQ(second, nullptr);
    }
  }
}

TEST(SearchTables, RowsSortByTheirFirstThenSecondLinks) {
  // Rows by start time: first links of rows 0 and 1 start together, the second links decide, a
  // row without a second link first; equal rows keep their order.
  CGAllLinkViewTable links;
  // Recordings 1 and 2 have a partner and 3 to 5 do not, which makes five rows. The first links
  // start at 100 s, except p4 at 41 s. The second links start at 101 s for q1 and at 99 s for q2.
  const FileSpec specs[] = {
      {u"p1.tsd", 0, 10, u"ok", 1, 1, 109}, {u"q1.tsd", 0, 5, u"ok", 2, 1, 105},  {u"p2.tsd", 0, 10, u"ok", 1, 2, 109},
      {u"q2.tsd", 0, 5, u"ok", 2, 2, 103},  {u"p3.tsd", 0, 10, u"ok", 1, 3, 109}, {u"p4.tsd", 0, 10, u"ok", 1, 4, 50},
      {u"p5.tsd", 0, 10, u"ok", 1, 5, 109},
  };
  // The temporary file is gone after this statement; the table's own share keeps the record.
  for (const FileSpec& s : specs) links.Add(Read(s).get());
  links.Finish(nullptr);
  ASSERT_EQ(links.GetRowCount(), 5);
  links.SortRows(kSortStartTime, true);
  std::vector<std::u16string> order;
  for (int64_t i = 0; i < links.GetRowCount(); ++i) {
    CGLinkInfo *first = nullptr, *second = nullptr;
    links.GetRow(static_cast<size_t>(i), &first, &second);
    CString name;
    first->GetFileName(&name);
    order.push_back(name.str());
  }
  // p4 starts earliest. p3 and p5 tie without a second link and keep their order, then p2 comes
  // before p1 because 99 is less than 101.
  EXPECT_EQ(order, (std::vector<std::u16string>{u"p4.tsd", u"p3.tsd", u"p5.tsd", u"p2.tsd", u"p1.tsd"}));
  links.SortRows(kSortStartTime, false);
  CGLinkInfo* top = nullptr;
  // Null is passed for the second link, which is not wanted here.
  links.GetRow(0, &top, nullptr);
  CString name;
  top->GetFileName(&name);
  EXPECT_EQ(name, u"p1.tsd");
}

// The rows as the tables first built them: every link compared with every later one.
std::vector<CGLinkViewTable::Row> RowsComparingEveryPair(const CGLinkViewTable& table) {
  std::vector<CGLinkViewTable::Row> rows;
  for (CGCore* n = table.GetFirstChild(); n; n = n->GetNextSibling()) {
    auto* p = CGCast<CGLinkInfo>(n);
    // A flagged link opens no row, but the inner loop does not look at the flag, so it can still
    // be the partner of an earlier link.
    if (!p || p->IsPaired()) continue;
    bool partnered = false;
    for (CGCore* m = n->GetNextSibling(); m; m = m->GetNextSibling()) {
      auto* q = CGCast<CGLinkInfo>(m);
      if (q && CGLinkViewTable::IsPartner(*p, *q)) {
        rows.emplace_back(p, q);
        q->SetPaired(1);
        partnered = true;
      }
    }
    if (!partnered) rows.emplace_back(p, nullptr);
  }
  return rows;
}

// Takes the direct children in sibling order and skips any that are not links, so an index means
// the same link as long as the table is not rebuilt.
std::vector<CGLinkInfo*> LinksOf(const CGLinkViewTable& table) {
  std::vector<CGLinkInfo*> links;
  for (CGCore* n = table.GetFirstChild(); n; n = n->GetNextSibling()) {
    if (auto* link = CGCast<CGLinkInfo>(n)) links.push_back(link);
  }
  return links;
}

TEST(SearchTables, GroupedLinksAndRowsMatchTheEveryPairComparison) {
  // Random folders of dual-interval recordings: few recording starts, folders (one differing
  // only in case) and series, times that overlap or not, repeated names. The files must land in
  // the links the first-match search gives, and the rows must be those of comparing every pair,
  // in the same order, from any paired flags the links start with.
  std::mt19937 random(84);
  // Counts rows with two links over all trials. Without it the comparison could succeed on input
  // that never forms a pair.
  int pairs = 0;
  const char16_t* const folders[] = {u"/data/a/", u"/data/b/", u"/data/A/"};
  for (int trial = 0; trial < 300; ++trial) {
    CGAllLinkViewTable table;
    for (int round = 0; round < 2; ++round) {  // a second search into the emptied table
      table.DeleteChildren();
      // Between 1 and 60 files share at most 27 keys (three recordings, three folders, three
      // tags), so links with several files are common.
      const int count = 1 + static_cast<int>(random() % 60);
      struct Key {
        uint8_t recording;
        int folder;
        int64_t tag;
      };
      std::vector<Key> keys;
      std::vector<std::vector<std::u16string>> expected;  // names by link, first match
      std::vector<std::unique_ptr<CGFileInfo>> files;
      for (int i = 0; i < count; ++i) {
        FileSpec spec;
        spec.name = u"f" + std::u16string(1, static_cast<char16_t>(u'a' + random() % 26)) + u".tsd";
        spec.tag = 1 + static_cast<int64_t>(random() % 3);
        spec.recording = static_cast<uint8_t>(1 + random() % 3);
        spec.first = static_cast<int64_t>(random() % 100);
        spec.count = 1 + static_cast<int64_t>(random() % 30);
        // The stop is drawn independently of the data numbers, so the order by time and the order
        // by number can disagree.
        spec.stopSeconds = static_cast<int64_t>(random() % 200);
        const int folder = static_cast<int>(random() % 3);
        auto file = Read(spec);
        // Replaces the "/data/" path that Read set, since the folder is part of the grouping.
        file->SetPath((folders[folder] + spec.name).c_str());
        const Key key{spec.recording, folder, spec.tag};
        size_t at = 0;
        // A linear search for the first equal key. Folders are compared by index, so "/data/a/"
        // and "/data/A/" count as different.
        while (at < keys.size() && !(keys[at].recording == key.recording && keys[at].folder == key.folder &&
                                     keys[at].tag == key.tag)) {
          ++at;
        }
        if (at == keys.size()) {
          keys.push_back(key);
          expected.emplace_back();
        }
        expected[at].push_back(spec.name);
        table.Add(file.get());
        files.push_back(std::move(file));
      }
      std::vector<std::vector<std::u16string>> placed;
      for (CGLinkInfo* link : LinksOf(table)) {
        placed.emplace_back();
        // The children are read before Finish, while they are still in the order in which they
        // were added.
        for (int i = 0; i < link->GetChildCount(); ++i) {
          CString name;
          AsFileInfo(link->GetChild(i))->GetFileName(&name);
          placed.back().push_back(name.str());
        }
      }
      ASSERT_EQ(placed, expected) << "trial " << trial;

      table.Finish(nullptr);
      // Listed afresh after Finish, so links it adds or removes cannot leave stale pointers in the
      // list.
      const std::vector<CGLinkInfo*> links = LinksOf(table);
      // The first run starts with all flags clear, the second with about a quarter of the links
      // already paired.
      for (int flags = 0; flags < 2; ++flags) {
        std::vector<int> paired;
        for (size_t i = 0; i < links.size(); ++i) paired.push_back(flags ? static_cast<int>(random() % 4 == 0) : 0);
        for (size_t i = 0; i < links.size(); ++i) links[i]->SetPaired(paired[i]);
        table.BuildRows();
        std::vector<CGLinkViewTable::Row> rows;
        for (int64_t i = 0; i < table.GetRowCount(); ++i) {
          CGLinkViewTable::Row row;
          table.GetRow(static_cast<size_t>(i), &row.first, &row.second);
          rows.push_back(row);
          pairs += row.second ? 1 : 0;
        }
        // The flags BuildRows left are saved first. The starting flags are then restored, so that
        // the reference begins from the same state.
        std::vector<int> pairedAfter;
        for (CGLinkInfo* link : links) pairedAfter.push_back(link->IsPaired());
        for (size_t i = 0; i < links.size(); ++i) links[i]->SetPaired(paired[i]);
        EXPECT_EQ(rows, RowsComparingEveryPair(table)) << "trial " << trial;
        // Despite the name, these are the flags after the reference has run. Equal lists mean that
        // both ways mark the same links.
        std::vector<int> pairedBefore;
        for (CGLinkInfo* link : links) pairedBefore.push_back(link->IsPaired());
        EXPECT_EQ(pairedAfter, pairedBefore) << "trial " << trial;
      }
    }
  }
  EXPECT_GT(pairs, 100) << "the inputs hold partners";
}

}  // namespace
}  // namespace ost
