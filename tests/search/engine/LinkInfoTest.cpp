/*
 * Builds small CGLinkInfo objects from file descriptions, runs the link pass over them and
 * compares the resulting links by the names of their members. A FileSpec becomes a CGFileInfo in
 * MakeFile, Table::NewLink puts the files into a link under a common root, and Table::LinkAll
 * calls BuildLinks on the links below that root. A link cut in two shows up as a further sibling,
 * so Names has to be read after LinkAll to see the final grouping. The chain merge is also checked
 * against a simple model on pseudo-random input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "search/engine/LinkInfo.h"
#include "tests/search/engine/LinkChainBuilder.h"

namespace ost {
namespace {

// The defaults describe a continuous recording of 100 scans, one per second, numbered 0 to 99.
// Tests change only the fields that matter to them, so a changed default shifts the expected
// counts and times of many tests.
struct FileSpec {
  std::u16string name = u"f.tsd";
  int64_t first = 0;
  int64_t count = 100;
  int interval = 1000;       // ms
  int process = 1;           // 0 batch, 1 continuous
  int start = 2;             // start condition
  int stop = 2;              // stop condition
  int64_t stopSeconds = -1;  // -1: the last data number's second
  // With -1 a file becomes a member as soon as it is added. The tests that place files by
  // identifier set 1, and such files wait as pending until the link pass.
  int continuation = -1;
  uint8_t preceding = 0;
  uint8_t own = 0;
  uint8_t header = 0;
  std::u16string serial = u"S1";
};

// Data numbers run from first to first + count - 1. The returned pointer goes straight into
// AddFile, and no test deletes it.
CGFileInfo* MakeFile(const FileSpec& s) {
  CGFileInfo* f = CGFileInfo::Create();
  EXPECT_EQ(f->AllocateRecord(found_record::kFixedSize), 1);
  f->SetPath((u"/data/" + s.name).c_str());
  f->SetFirstDataNo(s.first);
  f->SetLastDataNo(s.first + s.count - 1);
  f->SetDataCount(static_cast<int>(s.count));
  f->SetSamplingInterval(s.interval);
  f->SetProcessType(s.process);
  f->SetStartCondition(s.start);
  f->SetStopCondition(s.stop);
  // Without an explicit stop, the time follows from the last data number: first 100, count 100 and
  // 1000 ms give 199 s, and the start below becomes 199 - 99 = 100 s. Consecutive numbers
  // therefore also mean consecutive times.
  const int64_t stop = s.stopSeconds >= 0 ? s.stopSeconds : (s.first + s.count - 1) * s.interval / 1000;
  f->SetStopTime(SFATime{stop, 0, 1000});
  f->SetStartTime(SFATime{stop - (s.count - 1) * s.interval / 1000, 0, 1000});
  f->SetContinuation(s.continuation);
  // One buffer serves all three setters. Byte 0 is rewritten before each call, so each assignment
  // must stay directly ahead of its setter; the other 15 bytes remain zero.
  uint8_t id[16] = {};
  id[0] = s.preceding;
  f->SetPrecedingId(id);
  id[0] = s.own;
  f->SetOwnId(id);
  id[0] = s.header;
  f->SetHeaderTime(id);
  f->SetSerialNo(s.serial.c_str());
  f->SetFileKind(2);
  return f;
}

// A parent holding the links a pass makes, as a table does.
struct Table {
  Table() : root(new CGCore()) {}
  ~Table() { delete root; }
  // The link is appended after those already there, so a test can add more links after a pass and
  // build only the new ones.
  CGLinkInfo* NewLink(const std::vector<FileSpec>& files) {
    CGLinkInfo* link = CGLinkInfo::Create();
    link->AppendTo(root);
    for (const FileSpec& s : files) link->AddFile(MakeFile(s));
    return link;
  }
  // Links every link in order, also those a pass inserts.
  void LinkAll(bool full) {
    // The next sibling is read after BuildLinks returns, so a link inserted behind the current one
    // is visited in the same walk. Fetching it beforehand would skip that link. The cast is
    // unchecked: root may hold links only.
    for (CGCore* n = root->GetFirstChild(); n; n = n->GetNextSibling()) static_cast<CGLinkInfo*>(n)->BuildLinks(full);
  }
  // One inner list per link in sibling order, with the members in their order inside the link.
  // GetFileName gives the name without the "/data/" that MakeFile puts in front.
  std::vector<std::vector<std::u16string>> Names() const {
    std::vector<std::vector<std::u16string>> out;
    for (CGCore* n = root->GetFirstChild(); n; n = n->GetNextSibling()) {
      auto* link = static_cast<CGLinkInfo*>(n);
      std::vector<std::u16string> names;
      for (int i = 0; i < link->GetMemberCount(); ++i) {
        CString name;
        link->GetMember(i)->GetFileName(&name);
        names.push_back(name.str());
      }
      out.push_back(names);
    }
    return out;
  }
  CGCore* root;
};

FileSpec Spec(const char16_t* name, int64_t first, int64_t count = 100) {
  FileSpec s;
  s.name = name;
  s.first = first;
  s.count = count;
  return s;
}

// The files arrive as 200, 0, 100 and must come out ordered by data number. Three names are
// shortened to first and last.
TEST(SearchLinks, BatchRecordingsAreWholeOnlyFromAManualStartToAManualStop) {
  for (bool manualStop : {true, false}) {
    Table table;
    FileSpec a = Spec(u"c.tsd", 200), b = Spec(u"a.tsd", 0), c = Spec(u"b.tsd", 100);
    for (FileSpec* s : {&a, &b, &c}) s->process = 0;
    // The variable names cross the file names: b is a.tsd, the lowest in data numbers, and so
    // carries the manual start, while a is c.tsd, the last one, and carries the stop that varies.
    b.start = 1;
    a.stop = manualStop ? 1 : 2;
    CGLinkInfo* link = table.NewLink({a, b, c});
    table.LinkAll(true);
    EXPECT_EQ(table.Names(), (std::vector<std::vector<std::u16string>>{{u"a.tsd", u"b.tsd", u"c.tsd"}}));
    EXPECT_EQ(link->IsFileMissing(), manualStop ? 0 : 1);
    EXPECT_EQ(link->GetDataCount(), 300);
    CString name;
    link->GetFileName(&name);
    EXPECT_EQ(name, u"a.tsd,...,c.tsd");
  }
}

TEST(SearchLinks, HardStopsAndJumpsCutLinks) {
  {
    Table table;
    FileSpec a = Spec(u"a.tsd", 0), b = Spec(u"b.tsd", 100), c = Spec(u"c.tsd", 200);
    // The numbers 199 and 200 of b and c are continuous, so the stop condition alone causes the
    // cut.
    b.stop = 4;  // triggered stop
    table.NewLink({a, b, c});
    table.LinkAll(true);
    EXPECT_EQ(table.Names(), (std::vector<std::vector<std::u16string>>{{u"a.tsd", u"b.tsd"}, {u"c.tsd"}}));
  }
  {
    // A jump in data numbers cuts a continuous recording ...
    Table table;
    // a ends at 99 and b begins at 150, so 50 numbers are absent between them.
    table.NewLink({Spec(u"a.tsd", 0), Spec(u"b.tsd", 150)});
    table.LinkAll(true);
    EXPECT_EQ(table.Names(), (std::vector<std::vector<std::u16string>>{{u"a.tsd"}, {u"b.tsd"}}));
  }
  {
    // ... and only adds the missing numbers to a batch one.
    Table table;
    FileSpec a = Spec(u"a.tsd", 0), b = Spec(u"b.tsd", 150);
    a.process = b.process = 0;
    CGLinkInfo* link = table.NewLink({a, b});
    table.LinkAll(true);
    EXPECT_EQ(table.Names().size(), 1u);
    // The count spans the gap: 100 scans of a, 50 absent numbers and 100 scans of b make 250,
    // which agrees with the range 0 to 249.
    EXPECT_EQ(link->GetDataCount(), 250);
    EXPECT_EQ(link->GetFirstDataNo(), 0);
    EXPECT_EQ(link->GetLastDataNo(), 249);
  }
}

TEST(SearchLinks, ARestartAfterABlackOutCountsTheLostScans) {
  Table table;
  FileSpec a = Spec(u"a.tsd", 0), b = Spec(u"b.tsd", 100);
  b.start = 3;
  // b stops at 208 s and holds 100 scans, so it starts at 208 - 99 = 109 s, while a stopped at 99
  // s.
  b.stopSeconds = 99 + 10 + 99;  // b's first sample 10 s after a's last
  CGLinkInfo* link = table.NewLink({a, b});
  table.LinkAll(true);
  // Ten seconds at one scan per second are ten steps, and one of them is the normal step to the
  // next scan. Nine scans are lost: 100 + 9 + 100 = 209.
  EXPECT_EQ(link->GetDataCount(), 209);
  // Only b loses its interval; a keeps 1000 ms. The count falls back to the plain sum of 200.
  b.interval = 0;  // no interval: no gap, no division
  Table zero;
  CGLinkInfo* z = zero.NewLink({a, b});
  zero.LinkAll(true);
  EXPECT_EQ(z->GetDataCount(), 200);
}

TEST(SearchLinks, SegmentsEndWhereTheCountPassesTheMaximum) {
  const int64_t saved = GetMaxLinkDataCount();
  // The maximum is shared by the whole process. It is put back before the first assertion, so a
  // failing ASSERT_EQ cannot leave 1000 behind for other tests.
  SetMaxLinkDataCount(1000);
  Table table;
  CGLinkInfo* link = table.NewLink({Spec(u"a.tsd", 0, 600), Spec(u"b.tsd", 600, 600), Spec(u"c.tsd", 1200, 600)});
  table.LinkAll(true);
  SetMaxLinkDataCount(saved);
  EXPECT_EQ(table.Names().size(), 1u) << "not cut";
  std::vector<std::pair<CGFileInfo*, int>> segments;
  link->GetSegments(segments);
  // Two files of 600 scans make 1200, which is over 1000, so no two files fit into one segment and
  // every member begins its own. The link itself stays whole.
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0], std::make_pair(link->GetMember(0), 1));
  EXPECT_EQ(segments[1], std::make_pair(link->GetMember(1), 1));
  EXPECT_EQ(segments[2], std::make_pair(link->GetMember(2), 1));
}

TEST(SearchLinks, DuplicatesKeepTheBackfillCopy) {
  Table table;
  // Both copies cover the numbers 0 to 99. The .TSEF file wins although it is added second, and
  // both the link and the surviving member remember that there was a duplicate.
  FileSpec a = Spec(u"a.tse", 0), copy = Spec(u"a.TSEF", 0), b = Spec(u"b.tse", 100);
  CGLinkInfo* link = table.NewLink({a, copy, b});
  table.LinkAll(true);
  EXPECT_EQ(table.Names(), (std::vector<std::vector<std::u16string>>{{u"a.TSEF", u"b.tse"}}));
  EXPECT_EQ(link->IsDuplicate(), 1);
  EXPECT_EQ(link->GetMember(0)->IsDuplicate(), 1);
  CString name;
  link->GetFileName(&name);
  EXPECT_EQ(name, u"a.TSEF, b.tse");
}

TEST(SearchLinks, ChainedFilesArePlacedByTheirIdentifiers) {
  // A chain 1 -> 2 -> 3 -> 4 added out of order, and a chain of its own (7 -> 8).
  auto chained = [](const char16_t* name, uint8_t preceding, uint8_t own) {
    // All files get the same data numbers, so only the identifiers can decide the order. The
    // header equals the file's own id and is therefore different for each file, which keeps any
    // from being taken for a copy of another.
    FileSpec s = Spec(name, 0);
    s.continuation = 1;
    s.preceding = preceding;
    s.own = own;
    s.header = own;
    return s;
  };
  Table table;
  // No other file has own id 7 or preceding id 8, so x.tsd fits nowhere in the chain and must end
  // up in a link of its own.
  CGLinkInfo* link = table.NewLink({chained(u"c.tsd", 2, 3), chained(u"x.tsd", 7, 8), chained(u"a.tsd", 0, 1),
                                    chained(u"d.tsd", 3, 4), chained(u"b.tsd", 1, 2)});
  EXPECT_EQ(link->GetMemberCount(), 0);
  EXPECT_EQ(link->GetPendingCount(), 5);
  table.LinkAll(true);
  EXPECT_EQ(table.Names(),
            (std::vector<std::vector<std::u16string>>{{u"a.tsd", u"b.tsd", u"c.tsd", u"d.tsd"}, {u"x.tsd"}}));
  // The file left over has moved to the inserted link instead of waiting on in this one.
  EXPECT_EQ(link->GetPendingCount(), 0);
}

// 2,000 files of one recording chained backwards (the order that made the merge cubic) become
// one link in chain order.
TEST(SearchLinks, ABackwardChainOfTwoThousandFilesBecomesOneLinkInOrder) {
  Table table;
  test::AddBackwardIdChain(table.root, 2000);
  table.LinkAll(true);
  const auto names = table.Names();
  // ASSERT, not EXPECT, because the lines below index into names[0].
  ASSERT_EQ(names.size(), 1u);
  ASSERT_EQ(names[0].size(), 2000u);
  // Strict less-than on neighbours checks the order and rules out repeated names at once. It
  // relies on the builder's names sorting in chain order.
  for (size_t i = 1; i < names[0].size(); ++i) ASSERT_LT(names[0][i - 1], names[0][i]) << i;
}

// The merge against the plain pass-by-pass placement it replaced, on small sets with repeated
// ids and copies (so that several members compete for a file): the same links in the same order.
TEST(SearchLinks, ChainMergeMatchesThePassByPassPlacement) {
  struct Model {
    uint8_t preceding, own, header;
    int name;
  };
  // True when b directly follows a. An own id of 0 means no id, so it never matches a preceding id
  // of 0.
  auto chained = [](const Model& a, const Model& b) { return a.own != 0 && a.own == b.preceding; };
  auto same = [](const Model& a, const Model& b) { return a.header != 0 && a.header == b.header; };
  // The old placement, on the models: a pass over the files waiting, each put before the first
  // member it continues or after the first that continues it or holds the same data.
  auto reference = [&](std::vector<Model> pending) {
    std::vector<std::vector<int>> links;
    while (!pending.empty()) {
      std::vector<Model> members{pending.front()};
      pending.erase(pending.begin());
      for (bool placed = true; placed && !pending.empty();) {
        placed = false;
        // The pass walks a copy, because placed files are erased from pending inside the loop.
        const std::vector<Model> waiting = pending;
        for (const Model& f : waiting) {
          for (size_t c = 0; c < members.size(); ++c) {
            // Coming before has precedence when a file could go on both sides of the same member.
            // The search stops at the first member that fits, so the order of members decides
            // between rivals.
            const bool before = chained(f, members[c]);
            if (!before && !chained(members[c], f) && !same(members[c], f)) continue;
            members.insert(members.begin() + static_cast<std::ptrdiff_t>(before ? c : c + 1), f);
            for (size_t w = 0; w < pending.size(); ++w)
              if (pending[w].name == f.name) {
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(w));
                break;
              }
            // A placed file can make room for one that was already passed over, so another pass is
            // needed.
            placed = true;
            break;
          }
        }
      }
      // Neighbours holding the same data: the first stays.
      std::vector<int> names;
      // Copies drop out only when adjacent: headers 3, 3, 1, 3 keep the first, third and fourth. A
      // dropped entry is overwritten with the one that stayed, so a longer run is compared with
      // the survivor.
      for (size_t i = 0; i < members.size(); ++i)
        if (i == 0 || !same(members[i - 1], members[i])) names.push_back(members[i].name);
        else members[i] = members[i - 1];
      links.push_back(names);
    }
    // Sorting both results takes the order of the links out of the comparison; the order inside
    // each link still counts.
    std::sort(links.begin(), links.end());
    return links;
  };
  // A fixed seed makes every run use the same sets, so a reported round can be reproduced.
  uint32_t seed = 12345;
  auto next = [&](int n) {
    // Unsigned overflow wraps as intended. The result comes from the upper bits, because the low
    // bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  for (int round = 0; round < 300; ++round) {
    const int count = 2 + next(12);
    std::vector<Model> models;
    // Ids from 0 to 5 and headers from 0 to 4 over as many as 13 files make repeats frequent.
    // Braces evaluate the next() calls from left to right, so the sequence is the same everywhere.
    for (int i = 0; i < count; ++i)
      models.push_back({static_cast<uint8_t>(next(6)), static_cast<uint8_t>(next(6)), static_cast<uint8_t>(next(5)), i});
    Table table;
    CGLinkInfo* link = CGLinkInfo::Create();
    link->AppendTo(table.root);
    for (const Model& m : models) {
      FileSpec s = Spec(u"", 0);
      // The model's number becomes one letter, 0 as mA.tsd, and is read back below from the
      // character at index 1.
      s.name = u"m" + std::u16string(1, static_cast<char16_t>(u'A' + m.name)) + u".tsd";
      s.process = 0;  // a batch recording: a gap in the chain does not cut the link
      s.continuation = 1;
      s.preceding = m.preceding;
      s.own = m.own;
      s.header = m.header;
      link->AddFile(MakeFile(s));
    }
    table.LinkAll(true);
    std::vector<std::vector<int>> got;
    for (const auto& names : table.Names()) {
      std::vector<int> ids;
      for (const std::u16string& n : names) ids.push_back(n[1] - u'A');
      got.push_back(ids);
    }
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, reference(models)) << "round " << round;
  }
}

TEST(SearchLinks, AnswersAsOneFile) {
  Table table;
  FileSpec a = Spec(u"a.tsd", 0, 10), b = Spec(u"b.tsd", 10, 10);
  CGLinkInfo* link = table.NewLink({b, a});
  link->GetMember(0)->SetMessageCount(0);
  table.LinkAll(true);
  EXPECT_EQ(link->GetDataCount(), 20);
  // The stop comes from b, whose last number is 19, and the start from a, although b was added
  // first.
  EXPECT_EQ(link->GetStopTime().seconds, 19);
  EXPECT_EQ(link->GetStartTime().seconds, 0);
  EXPECT_EQ(link->GetDamageState(), 0);
  // One damaged member is enough to make the whole link report damage.
  link->GetMember(0)->SetDamageState(1);
  EXPECT_EQ(link->GetDamageState(), 1);

  // z.tsd covers 15 to 24 s and so meets the link's 0 to 19 s, while y.tsd at 100 to 109 s does
  // not. Each is built on its own so that the first link is not passed through BuildLinks again.
  CGLinkInfo* later = table.NewLink({Spec(u"z.tsd", 15, 10)});
  later->BuildLinks(true);
  CGLinkInfo* apart = table.NewLink({Spec(u"y.tsd", 100, 10)});
  apart->BuildLinks(true);
  EXPECT_TRUE(link->Overlaps(*later));
  EXPECT_TRUE(later->Overlaps(*link));
  EXPECT_FALSE(link->Overlaps(*apart));

  // A link without members answers -1 where there is no file to ask, and GetFileName leaves the
  // caller's string as it was.
  CGLinkInfo* empty = table.NewLink({});
  EXPECT_EQ(empty->GetSamplingInterval(), -1);
  EXPECT_EQ(empty->GetDamageState(), -1);
  EXPECT_EQ(empty->GetSeriesTag(), -1);
  CString name = u"same";
  empty->GetFileName(&name);
  EXPECT_EQ(name, u"same");
}

}  // namespace
}  // namespace ost
