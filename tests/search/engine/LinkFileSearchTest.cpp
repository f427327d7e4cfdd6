// The link search on folders of builder-made NKT files: candidates by data numbers before and
// after the opened file, gaps and the files that fill them, backfill copies, the progress
// dialog of large searches and its cancel, taking candidates, and the chains by ids.
#include "search/engine/LinkFileSearch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dataserver/FileDownloadMgr.h"
#include "dataserver/MessageConversion.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/DataServerPeer.h"
#include "tests/support/FakeProgressDialog.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using Range = std::pair<int64_t, int64_t>;
constexpr int64_t kBase = 1700000000;

// NKT start and stop modes as stored: 0 is "Manual", 1 an ordinary start or stop.
constexpr uint16_t kManual = 0;
constexpr uint16_t kPlain = 1;

// A plain file of `scans` data of 1 s from data number `first`, of one recording.
test::NktFileSpec FileSpec(int64_t first, int scans, uint16_t start = kPlain, uint16_t stop = kPlain,
                           int64_t series = -77) {
  return test::PlainRecordingNktFile(kBase, first, scans, start, stop, series);
}

std::vector<Range> Ranges(const CGLinkFileManager& link, ELinkGroup group) {
  std::vector<Range> out;
  for (CGCore* c = link.GetGroup(group)->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* e = CGCast<CGLinkFileInfo>(c);
    out.emplace_back(e->GetFirstDataNumber(), e->GetLastDataNumber());
  }
  return out;
}

// The search with a header read that can be slowed, so that a dialog sees it running.
class CTestSearch : public CLinkFileSearch {
 public:
  CTestSearch() { SetLinkSearch(this); }
  ~CTestSearch() override { SetLinkSearch(nullptr); }
  int32_t ReadCandidateHeader(const char16_t* path, _SFAFileHeader& header) override {
    if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ++reads;
    if (auto found = scripted.find(path); found != scripted.end()) {
      header = found->second;
      return kFaOk;
    }
    return CLinkFileSearch::ReadCandidateHeader(path, header);
  }
  int delayMs = 0;
  int reads = 0;
  std::map<std::u16string, _SFAFileHeader> scripted;
};

class CEventDoc : public CGDataDoc {
 public:
  bool IsEventLinkMode() const override { return eventMode; }
  bool eventMode = false;
};

class LinkFileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }

  std::u16string Write(const std::string& name, const test::NktFileSpec& spec) {
    const std::string path = dir_.path() + "/" + name;
    EXPECT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec)));
    return Utf8ToUtf16(path);
  }
  // Opens the named file in the document; its link manager.
  CGLinkFileManager& Open(const std::u16string& path) {
    doc_.NewDocument();
    EXPECT_EQ(doc_.LoadDocument(path.c_str()), 1);
    return *doc_.GetLinkFileManager();
  }

  test::TempFolder dir_{"linksearch"};
  CTestSearch search_;
  CEventDoc doc_;
};

// Candidates by data numbers: the previous files nearest first, the next ones in order, each
// chain ending at a file that starts (or ends) a series or at a missing number.
TEST_F(LinkFileSearchTest, FolderCandidatesByDataNumbers) {
  struct SCase {
    const char* name;
    Range opened;
    std::vector<std::pair<Range, std::pair<uint16_t, uint16_t>>> others;  // range, start and stop
    std::vector<Range> previous, next;
  } cases[] = {
      {"both sides",
       {100, 199},
       {{{0, 99}, {kPlain, kPlain}}, {{200, 299}, {kPlain, kPlain}}, {{300, 349}, {kPlain, kPlain}}},
       {{0, 99}},
       {{200, 299}, {300, 349}}},
      {"a manual start is no next candidate", {0, 99}, {{{100, 199}, {kManual, kPlain}}}, {}, {}},
      {"a manual stop ends the chain",
       {0, 99},
       {{{100, 199}, {kPlain, kManual}}, {{200, 299}, {kPlain, kPlain}}},
       {},
       {{100, 199}}},
      {"a missing number ends the chain", {0, 99}, {{{100, 199}, {kPlain, kPlain}}, {{201, 299}, {kPlain, kPlain}}},
       {}, {{100, 199}}},
      {"a range from 0 has no previous", {0, 99}, {{{0, -1}, {kPlain, kPlain}}}, {}, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder dir("linkcase");
    auto write = [&](const std::string& name, const test::NktFileSpec& spec) {
      const std::string path = dir.path() + "/" + name;
      EXPECT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec)));
      return Utf8ToUtf16(path);
    };
    const std::u16string opened =
        write("m.nkt", FileSpec(c.opened.first, static_cast<int>(c.opened.second - c.opened.first + 1)));
    int i = 0;
    for (const auto& [range, modes] : c.others) {
      write("f" + std::to_string(i++) + ".nkt",
            FileSpec(range.first, static_cast<int>(range.second - range.first + 1), modes.first, modes.second));
    }
    CGLinkFileManager& link = Open(opened);
    EXPECT_TRUE(search_.Refresh(doc_, link));
    EXPECT_EQ(link.IsSearched(), 1);
    EXPECT_EQ(Ranges(link, ELinkGroup::kPrevious), c.previous);
    EXPECT_EQ(Ranges(link, ELinkGroup::kNext), c.next);
    EXPECT_EQ(Ranges(link, ELinkGroup::kOwn), std::vector<Range>{c.opened});
  }
}

// ".tse" and ".TSEF" copies of one range are one entry, the backfill copy first; another
// series' file is left out of an ordinary refresh.
TEST_F(LinkFileSearchTest, BackfillCopiesJoinOneEntry) {
  CGLinkFileManager& link = Open(Write("a.tse", FileSpec(0, 100)));
  Write("b.tse", FileSpec(100, 100));
  Write("b.TSEF", FileSpec(100, 100));
  // A copy in lower case is a backfill copy too; the first of them in name order goes first.
  Write("c.tsef", FileSpec(100, 100));
  Write("d.tse", FileSpec(200, 100, kPlain, kPlain, 5));
  ASSERT_TRUE(search_.Refresh(doc_, link));
  ASSERT_EQ(Ranges(link, ELinkGroup::kNext), (std::vector<Range>{{100, 199}}));
  auto* entry = CGCast<CGLinkFileInfo>(link.GetGroup(ELinkGroup::kNext)->GetFirstChild());
  ASSERT_EQ(entry->GetChildCount(), 3);
  EXPECT_EQ(CString(entry->GetPath(0)).Right(6), CString(u"b.TSEF"));
  EXPECT_EQ(CString(entry->GetPath(1)).Right(5), CString(u"b.tse"));
  EXPECT_EQ(CString(entry->GetPath(2)).Right(6), CString(u"c.tsef"));
  EXPECT_EQ(link.GetEntryCount(ELinkGroup::kPartner), 0);
  EXPECT_TRUE(link.GetOtherSeriesName().IsEmpty());
}

// Event-link mode: missing numbers become a gap entry before the next file; once taken, the
// gap is filled by a file that fits it in any of the four ways.
TEST_F(LinkFileSearchTest, GapsAndTheFilesThatFitThem) {
  struct SCase {
    Range file;
    std::vector<Range> own;
    std::vector<int> marked;
  } cases[] = {
      {{101, 200}, {{0, 100}, {101, 200}, {201, 300}}, {0, 1, 0}},
      {{101, 150}, {{0, 100}, {101, 150}, {151, 200}, {201, 300}}, {0, 1, 0, 0}},
      {{151, 200}, {{0, 100}, {101, 150}, {151, 200}, {201, 300}}, {0, 0, 1, 0}},
      {{121, 180}, {{0, 100}, {101, 120}, {121, 180}, {181, 200}, {201, 300}}, {0, 0, 1, 0, 0}},
  };
  doc_.eventMode = true;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file.first);
    test::TempFolder dir("linkgap");
    auto write = [&](const std::string& name, const test::NktFileSpec& spec) {
      const std::string path = dir.path() + "/" + name;
      EXPECT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec)));
      return Utf8ToUtf16(path);
    };
    CGLinkFileManager& link = Open(write("a.nkt", FileSpec(0, 101)));
    write("c.nkt", FileSpec(201, 100));
    ASSERT_TRUE(search_.Refresh(doc_, link));
    ASSERT_EQ(Ranges(link, ELinkGroup::kNext), (std::vector<Range>{{101, 200}, {201, 300}}));
    EXPECT_TRUE(CLinkFileSearch::StartsWithGap(link, ELinkGroup::kNext));
    EXPECT_EQ(CLinkFileSearch::CountGaps(link, ELinkGroup::kNext), 1);
    CLinkFileSearch::TakeNext(link);
    EXPECT_EQ(link.IsGapPresent(), 1);
    CLinkFileSearch::TakeNext(link);
    EXPECT_EQ(link.GetLastDataNo(), 300);

    write("b.nkt", FileSpec(c.file.first, static_cast<int>(c.file.second - c.file.first + 1)));
    ASSERT_TRUE(search_.Refresh(doc_, link));
    EXPECT_EQ(Ranges(link, ELinkGroup::kOwn), c.own);
    std::vector<int> marked;
    for (CGCore* e = link.GetGroup(ELinkGroup::kOwn)->GetFirstChild(); e; e = e->GetNextSibling())
      marked.push_back(CGCast<CGLinkFileInfo>(e)->IsPending());
    EXPECT_EQ(marked, c.marked);
    EXPECT_EQ(CLinkFileSearch::CountMarked(link), 1);
    CGLinkFileInfo* fill = CLinkFileSearch::GetMarkedEntry(link);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetFirstDataNumber(), c.file.first);
    EXPECT_EQ(CLinkFileSearch::ClearMark(link), fill);
    // Gap entries of the unfilled rest keep the flag; the exact fit leaves none.
    EXPECT_EQ(link.IsGapPresent(), c.own.size() > 3 ? 1 : 0);
  }
}

// Event-link mode: gaps stand only where no file holds the numbers, also when a file's range
// lies inside another's; previous candidates get their gaps counting down.
TEST_F(LinkFileSearchTest, EventGapsNeverCoverAFile) {
  doc_.eventMode = true;
  CGLinkFileManager& link = Open(Write("m.nkt", FileSpec(500, 101)));
  Write("a.nkt", FileSpec(201, 100));
  Write("b.nkt", FileSpec(250, 11));
  Write("e.nkt", FileSpec(601, 100));
  Write("f.nkt", FileSpec(620, 11));
  Write("g.nkt", FileSpec(701, 100));
  Write("h.nkt", FileSpec(900, 10));
  ASSERT_TRUE(search_.Refresh(doc_, link));
  EXPECT_EQ(Ranges(link, ELinkGroup::kNext),
            (std::vector<Range>{{601, 700}, {620, 630}, {701, 800}, {801, 899}, {900, 909}}));
  EXPECT_EQ(Ranges(link, ELinkGroup::kPrevious), (std::vector<Range>{{301, 499}, {201, 300}, {250, 260}}));
  EXPECT_EQ(CLinkFileSearch::CountGaps(link, ELinkGroup::kNext), 1);
  EXPECT_EQ(CLinkFileSearch::CountGaps(link, ELinkGroup::kPrevious), 1);
}

// The dialog shows for more than 20 folder files or 20 paths or more; its cancel ends the
// search incomplete, with what was found so far still sorted.
TEST_F(LinkFileSearchTest, ProgressDialogAndCancel) {
  struct SCase {
    int files;
    bool paths;
    bool cancel;
    int dialogs;
    bool complete;
  } cases[] = {
      {20, false, false, 0, true}, {21, false, false, 1, true}, {20, true, false, 1, true},
      {19, true, false, 0, true},  {21, false, true, 1, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files << (c.paths ? " paths" : " files") << (c.cancel ? " cancel" : ""));
    test::TempFolder dir("linkprogress");
    test::FakeProgressDialog dialog;
    if (c.cancel) dialog.CancelWhen([](const test::ProgressSnapshot& s) { return s.position >= 2; });
    std::vector<CString> paths;
    // The opened file is one of the folder's files.
    for (int i = 0; i < c.files; ++i) {
      const std::string path = dir.path() + "/f" + std::to_string(100 + i) + ".nkt";
      ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(FileSpec(i * 10, 10))));
      paths.emplace_back(Utf8ToUtf16(path).c_str());
    }
    CGLinkFileManager& link = Open(paths[0].c_str());
    search_.delayMs = c.cancel ? 40 : 0;
    const bool result = c.paths ? search_.SearchPaths(doc_, link, paths) : search_.Refresh(doc_, link);
    search_.delayMs = 0;
    EXPECT_TRUE(dialog.WaitAllClosed());
    EXPECT_TRUE(search_.IsSearchFinished(link));
    EXPECT_EQ(dialog.DialogCount(), c.dialogs);
    EXPECT_EQ(result, c.complete);
    EXPECT_EQ(link.IsSearched(), c.complete ? 1 : 0);
    const int next = link.GetEntryCount(ELinkGroup::kNext);
    if (c.complete) {
      EXPECT_EQ(next, c.files - 1);
    } else {
      EXPECT_GT(next, 0);
      EXPECT_LT(next, c.files - 1);
    }
    if (c.dialogs) {
      const std::vector<test::ProgressSnapshot> seen = dialog.Snapshots();
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(seen.front().title, u"Searching...");
      EXPECT_EQ(seen.front().maximum, c.files + 1);
    }
  }
}

// Opening the partner: the other series' files chain into the other-series list from its
// lowest file, the first found names the partner, and the same series still gives candidates.
TEST_F(LinkFileSearchTest, OtherSeriesFilesFormThePartnerList) {
  CGLinkFileManager& link = Open(Write("m.nkt", FileSpec(0, 100)));
  Write("a.nkt", FileSpec(50, 50, kPlain, kPlain, 5));
  Write("b.nkt", FileSpec(0, 50, kPlain, kPlain, 5));
  Write("c.nkt", FileSpec(200, 100, kPlain, kPlain, 5));
  Write("n.nkt", FileSpec(100, 100));
  // No partner document opens here, so the pairing itself fails.
  EXPECT_EQ(doc_.OpenPartner(), 0);
  EXPECT_EQ(Ranges(link, ELinkGroup::kPartner), (std::vector<Range>{{0, 49}, {50, 99}}));
  EXPECT_EQ(CString(link.GetOtherSeriesName()).Right(5), CString(u"a.nkt"));
  EXPECT_EQ(search_.GetPartnerPath(link), link.GetOtherSeriesName());
  EXPECT_EQ(link.GetPartnerFirst(), 0);
  EXPECT_EQ(link.GetPartnerLast(), 49);
  // The same series' next file was taken in by the opening.
  EXPECT_EQ(Ranges(link, ELinkGroup::kOwn), (std::vector<Range>{{0, 99}, {100, 199}}));

  // An ordinary link leaves the other series out.
  EXPECT_EQ(doc_.LinkAll(), 1);
  EXPECT_EQ(link.GetEntryCount(ELinkGroup::kPartner), 0);
}

// Taking the next file of a series end freezes that side; a growing opened entry is replaced
// by the file that completes it.
TEST_F(LinkFileSearchTest, TakingCandidates) {
  CGLinkFileManager& link = Open(Write("a.nkt", FileSpec(0, 100)));
  Write("b.nkt", FileSpec(100, 100, kPlain, kManual));
  ASSERT_TRUE(search_.Refresh(doc_, link));
  ASSERT_NE(CLinkFileSearch::TakeNext(link), nullptr);
  EXPECT_EQ(link.IsNextAllowed(), 0);
  EXPECT_EQ(link.GetMembersAfter(), 1);
  EXPECT_NE(search_.TestNextLinkFile(link), 0);
  Write("c.nkt", FileSpec(200, 100));
  ASSERT_TRUE(search_.Refresh(doc_, link));
  EXPECT_EQ(link.GetEntryCount(ELinkGroup::kNext), 0);
  EXPECT_EQ(CLinkFileSearch::TakeNext(link), nullptr);
  EXPECT_EQ(Ranges(link, ELinkGroup::kOwn), (std::vector<Range>{{0, 99}, {100, 199}}));

  // A lone growing entry: the completed listing takes its place as the opened entry.
  test::TempFolder other("linkgrow");
  const std::string grown = other.path() + "/g.nkt";
  ASSERT_TRUE(test::WriteFile(grown.c_str(), test::BuildNktFile(FileSpec(0, 100))));
  CGLinkFileManager& fresh = Open(Utf8ToUtf16(grown));
  fresh.GetOpenedEntry()->SetStillRecording(1);
  CGLinkFileInfo* completed = CreateLinkFileInfo(nullptr, 0);
  completed->SetFirstDataNumber(0);
  completed->SetLastDataNumber(150);
  completed->SetStartTimeParts(kBase, 0);
  completed->SetEndTimeParts(kBase + 150, 0);
  completed->AddPath(u"/nowhere/g.nkt", 0);
  fresh.AddEntry(ELinkGroup::kNext, completed);
  EXPECT_EQ(CLinkFileSearch::TakeNext(fresh), completed);
  EXPECT_EQ(fresh.GetOpenedEntry(), completed);
  EXPECT_EQ(completed->GetSourceKind(), kLinkSourceServer);
  EXPECT_EQ(Ranges(fresh, ELinkGroup::kOwn), (std::vector<Range>{{0, 150}}));
  EXPECT_EQ(fresh.GetMembersAfter(), 0);
}

// The document's own link command takes the next file of the folder through the search.
TEST_F(LinkFileSearchTest, LinkNextCommandOpensTheNextFile) {
  CGLinkFileManager& link = Open(Write("a.nkt", FileSpec(0, 100)));
  Write("b.nkt", FileSpec(100, 100));
  Write("c.nkt", FileSpec(200, 50));
  ASSERT_EQ(doc_.GetDataCount(), 100);
  EXPECT_EQ(doc_.LinkNextCommand(), 1);
  EXPECT_EQ(doc_.GetDataCount(), 200);
  EXPECT_EQ(Ranges(link, ELinkGroup::kOwn), (std::vector<Range>{{0, 99}, {100, 199}}));
  EXPECT_EQ(Ranges(link, ELinkGroup::kNext), (std::vector<Range>{{200, 249}}));
  EXPECT_EQ(link.GetMembersAfter(), 1);
  EXPECT_EQ(doc_.LinkNextCommand(), 1);
  EXPECT_EQ(doc_.GetDataCount(), 250);
}

// ---- Chains by ids, on headers scripted from the opened file's own

SFAGuid Id(uint32_t n) {
  SFAGuid id{};
  id.data1 = n;
  return id;
}

class ChainByIdsTest : public LinkFileSearchTest {
 protected:
  void SetUp() override {
    LinkFileSearchTest::SetUp();
    path_ = Write("a.nkt", FileSpec(0, 100));
    Open(path_);
    IFileAccess* reader = OpenFileAccess(path_.c_str());
    ASSERT_NE(reader, nullptr);
    ClearRecord(base_);
    ASSERT_EQ(reader->GetFileHeader(&base_), kFaOk);
    CloseFileAccess(reader);
  }
  // A candidate continuing `preceding` as `own`, data numbers from `first`.
  std::u16string Candidate(const std::u16string& name, uint32_t preceding, uint32_t own, int64_t first,
                           int64_t last, uint32_t headerTime) {
    _SFAFileHeader h = base_;
    h.linkFlag = 1;
    h.firstLinkId = Id(preceding);
    h.secondLinkId = Id(own);
    h.fileId = Id(headerTime);
    h.firstScan = first;
    h.lastScan = last;
    const std::u16string path = u"/scripted/" + name;
    search_.scripted[path] = h;
    return path;
  }
  // A link whose opened entry continues id 10 as id 11.
  std::unique_ptr<CGLinkFileManager> ChainLink(uint32_t preceding = 10) {
    CGLinkFileInfo* opened = doc_.MakeLinkEntry(Candidate(u"own.nkt", preceding, 11, 1000, 1099, 500).c_str());
    opened->SetPathFlag(0, 1);
    return std::make_unique<CGLinkFileManager>(nullptr, 0, opened);
  }

  std::u16string path_;
  _SFAFileHeader base_;
};

TEST_F(ChainByIdsTest, ShuffledIdsChainOverSeveralPasses) {
  std::unique_ptr<CGLinkFileManager> link = ChainLink();
  ASSERT_TRUE(link->UsesChainIds());
  // Next: 11 -> 12 -> 13 -> 14; previous: 10 <- 9 <- 8. Numbers do not matter.
  std::vector<CString> paths = {
      Candidate(u"n3.nkt", 13, 14, 1300, 1399, 4).c_str(), Candidate(u"p2.nkt", 8, 9, 800, 899, 2).c_str(),
      Candidate(u"n2.nkt", 12, 13, 1200, 1299, 3).c_str(), Candidate(u"p1.nkt", 9, 10, 900, 999, 1).c_str(),
      Candidate(u"n1.nkt", 11, 12, 1100, 1199, 5).c_str(), Candidate(u"z.nkt", 0, 0, 5000, 5099, 6).c_str(),
      // A second copy of n1 (same header time) joins its entry.
      Candidate(u"n1copy.nkt", 11, 12, 1100, 1199, 5).c_str(),
  };
  ASSERT_TRUE(search_.SearchPaths(doc_, *link, paths));
  EXPECT_EQ(Ranges(*link, ELinkGroup::kNext), (std::vector<Range>{{1100, 1199}, {1200, 1299}, {1300, 1399}}));
  EXPECT_EQ(Ranges(*link, ELinkGroup::kPrevious), (std::vector<Range>{{900, 999}, {800, 899}}));
  auto* n1 = CGCast<CGLinkFileInfo>(link->GetGroup(ELinkGroup::kNext)->GetFirstChild());
  EXPECT_EQ(n1->GetChildCount(), 2);
  EXPECT_EQ(CLinkFileSearch::GetChainEndId(*link), Id(14));
  CLinkFileSearch::TakeNext(*link);
  EXPECT_EQ(link->GetOwnEnd(), Id(12));
  CLinkFileSearch::TakePrevious(*link);
  EXPECT_EQ(link->GetPrecedingEnd(), Id(9));
}

TEST_F(ChainByIdsTest, ZeroIdsNeverChain) {
  std::unique_ptr<CGLinkFileManager> link = ChainLink(0);
  std::vector<CString> paths = {Candidate(u"p.nkt", 0, 0, 900, 999, 1).c_str(),
                                Candidate(u"q.nkt", 5, 0, 800, 899, 2).c_str()};
  ASSERT_TRUE(search_.SearchPaths(doc_, *link, paths));
  EXPECT_EQ(link->GetEntryCount(ELinkGroup::kPrevious), 0);
  EXPECT_EQ(link->GetEntryCount(ELinkGroup::kNext), 0);
}

// A completed listing of the growing opened file follows it, and taking it replaces it; an
// equal header time joins the entry it copies.
TEST_F(ChainByIdsTest, CompletedListingReplacesTheGrowingEntry) {
  std::unique_ptr<CGLinkFileManager> link = ChainLink();
  link->GetOpenedEntry()->SetStillRecording(1);
  std::vector<CString> paths = {Candidate(u"short.nkt", 10, 11, 1000, 1050, 7).c_str(),
                                Candidate(u"done.nkt", 10, 11, 1000, 1199, 8).c_str(),
                                Candidate(u"copy.nkt", 77, 78, 1, 2, 500).c_str()};
  ASSERT_TRUE(search_.SearchPaths(doc_, *link, paths));
  EXPECT_EQ(Ranges(*link, ELinkGroup::kNext), (std::vector<Range>{{1000, 1199}}));
  EXPECT_EQ(link->GetOpenedEntry()->GetChildCount(), 2);
  CGLinkFileInfo* taken = CLinkFileSearch::TakeNext(*link);
  EXPECT_EQ(link->GetOpenedEntry(), taken);
  EXPECT_EQ(Ranges(*link, ELinkGroup::kOwn), (std::vector<Range>{{1000, 1199}}));
}

// The chain by the plain rule: pass after pass over the candidates left, each tried in turn.
void PlainChain(CGLinkFileManager& link, std::vector<CGLinkFileInfo*> list) {
  SFAGuid a = link.GetPrecedingEnd(), b = link.GetOwnEnd();
  auto same = [](const SFAGuid& x, const SFAGuid& y) { return !(x == SFAGuid{}) && x == y; };
  for (;;) {
    bool placed = false;
    std::vector<CGLinkFileInfo*> rest;
    for (CGLinkFileInfo* e : list) {
      if (same(e->GetTimeField(1), a) && link.IsPreviousAllowed()) {
        link.AddEntry(ELinkGroup::kPrevious, e);
        a = e->GetTimeField(0);
        placed = true;
        continue;
      }
      CGCore* tail = link.GetGroup(ELinkGroup::kNext)->GetLastChild();
      if (!tail) tail = link.GetGroup(ELinkGroup::kOwn)->GetLastChild();
      auto* q = CGCast<CGLinkFileInfo>(tail);
      const bool follows = q && q->GetStillRecording()
                               ? !e->GetStillRecording() && same(e->GetTimeField(1), q->GetTimeField(1)) &&
                                     e->GetFirstDataNumber() == q->GetFirstDataNumber() &&
                                     e->GetLastDataNumber() >= q->GetLastDataNumber()
                               : same(e->GetTimeField(0), b);
      if (follows && link.IsNextAllowed()) {
        link.AddEntry(ELinkGroup::kNext, e);
        b = e->GetTimeField(1);
        placed = true;
        continue;
      }
      bool merged = false;
      for (ELinkGroup g : {ELinkGroup::kOwn, ELinkGroup::kPrevious, ELinkGroup::kNext}) {
        for (CGCore* c = link.GetGroup(g)->GetFirstChild(); c && !merged; c = c->GetNextSibling()) {
          auto* p = CGCast<CGLinkFileInfo>(c);
          if (p->HasNoTimes() || !(p->GetTimeField(2) == e->GetTimeField(2)) || p->SharesFirstPath(*e)) continue;
          e->GetFirstChild()->AppendTo(p);
          e->Dispose();
          merged = true;
        }
        if (merged) break;
      }
      if (!merged) rest.push_back(e);
    }
    if (!placed) {
      for (CGLinkFileInfo* e : rest) e->Dispose();
      return;
    }
    list = rest;
  }
}

std::vector<std::u16string> Dump(const CGLinkFileManager& link) {
  std::vector<std::u16string> out;
  for (ELinkGroup g : {ELinkGroup::kOwn, ELinkGroup::kPrevious, ELinkGroup::kNext}) {
    out.push_back(u"--");
    for (CGCore* c = link.GetGroup(g)->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* e = CGCast<CGLinkFileInfo>(c);
      std::u16string line = Utf8ToUtf16(std::to_string(e->GetFirstDataNumber()));
      for (int i = 0; i < e->GetChildCount(); ++i) line += u" " + std::u16string(e->GetPath(i));
      out.push_back(line);
    }
  }
  return out;
}

// Random candidates with forks, copies, zero ids and a growing opened file: the indexed chain
// ends exactly as the plain passes do.
TEST_F(ChainByIdsTest, IndexedChainEqualsThePlainPasses) {
  std::mt19937 random(7);
  // The trials must chain and merge copies, or they compare nothing.
  int chainedTrials = 0, copyTrials = 0, passTrials = 0;
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    const bool growing = trial % 5 == 0;
    std::vector<std::u16string> paths;
    const int n = 2 + static_cast<int>(random() % 14);
    for (int i = 0; i < n; ++i) {
      // Names repeat now and then, so that a copy may already be held.
      const std::u16string name = u"c" + Utf8ToUtf16(std::to_string(random() % 12)) + u".nkt";
      const uint32_t preceding = random() % 4 == 0 ? 0 : 8 + random() % 8;
      const uint32_t own = random() % 6 == 0 ? 0 : 8 + random() % 8;
      const int64_t first = growing && random() % 3 == 0 ? 1000 : 100 * (random() % 20);
      paths.push_back(Candidate(name + Utf8ToUtf16(std::to_string(i)), preceding, own, first,
                                first + 99 + static_cast<int64_t>(random() % 200), 1 + random() % 6));
      if (random() % 5 == 0) paths.back() = Candidate(name, preceding, own, first, first + 99, 1 + random() % 6);
    }
    std::unique_ptr<CGLinkFileManager> indexed = ChainLink(8 + random() % 8);
    std::unique_ptr<CGLinkFileManager> plain = ChainLink(indexed->GetPrecedingEnd().data1);
    indexed->GetOpenedEntry()->SetStillRecording(growing);
    plain->GetOpenedEntry()->SetStillRecording(growing);
    std::vector<CString> list(paths.begin(), paths.end());
    ASSERT_TRUE(search_.SearchPaths(doc_, *indexed, list));
    std::vector<CGLinkFileInfo*> entries;
    for (const std::u16string& path : paths) {
      if (CGLinkFileInfo* e = doc_.MakeLinkEntry(path.c_str())) entries.push_back(e);
    }
    PlainChain(*plain, entries);
    ASSERT_EQ(Dump(*indexed), Dump(*plain));
    const int chained = indexed->GetEntryCount(ELinkGroup::kNext) + indexed->GetEntryCount(ELinkGroup::kPrevious);
    chainedTrials += chained > 0;
    passTrials += chained > 2;
    copyTrials += CLinkFileSearch::CountFiles(*indexed, ELinkGroup::kNext) +
                      CLinkFileSearch::CountFiles(*indexed, ELinkGroup::kPrevious) +
                      indexed->GetOpenedEntry()->GetChildCount() - 1 >
                  chained;
  }
  EXPECT_GT(chainedTrials, 100);
  EXPECT_GT(passTrials, 20);
  EXPECT_GT(copyTrials, 20);
}

// A FEN32Plus logger link has no candidates to find: its refresh empties both sides and counts
// as complete; a path list is taken as it is, changing nothing.
TEST_F(ChainByIdsTest, LoggerFilesOfTheSecondKindFindNothing) {
  std::unique_ptr<CGLinkFileManager> link = ChainLink();
  link->GetOpenedEntry()->SetSourceKind(kLinkSourceFenPlus);
  for (ELinkGroup side : {ELinkGroup::kPrevious, ELinkGroup::kNext})
    link->AddEntry(side, doc_.MakeLinkEntry(Candidate(u"x.nkt", 1, 2, 1, 2, 3).c_str()));
  const std::vector<CString> paths = {Candidate(u"n.nkt", 11, 12, 1100, 1199, 5).c_str()};
  EXPECT_TRUE(search_.SearchPaths(doc_, *link, paths));
  EXPECT_EQ(link->GetEntryCount(ELinkGroup::kNext), 1);
  EXPECT_EQ(link->GetEntryCount(ELinkGroup::kPrevious), 1);
  EXPECT_TRUE(search_.Refresh(doc_, *link));
  EXPECT_EQ(link->IsSearched(), 1);
  EXPECT_EQ(link->GetEntryCount(ELinkGroup::kNext), 0);
  EXPECT_EQ(link->GetEntryCount(ELinkGroup::kPrevious), 0);
}

// ---- The data-server refresh against the server stand-in

std::string IdHex(const SFAGuid& id) {
  uint8_t b[16];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(id.data1 >> (8 * i));
  b[4] = static_cast<uint8_t>(id.data2 & 0xFF);
  b[5] = static_cast<uint8_t>(id.data2 >> 8);
  b[6] = static_cast<uint8_t>(id.data3 & 0xFF);
  b[7] = static_cast<uint8_t>(id.data3 >> 8);
  std::memcpy(b + 8, id.data4, 8);
  std::string out;
  char two[3];
  for (uint8_t v : b) {
    std::snprintf(two, sizeof two, "%02x", v);
    out += two;
  }
  return out;
}

SFAGuid FileId(int n) {
  SFAGuid id{};
  id.data1 = 0xF00 + static_cast<uint32_t>(n);
  return id;
}

// The server lists the recording's five files; the opened one is the third. Nearest first
// before it, in order after it, each chained by the ids the server reports.
TEST_F(LinkFileSearchTest, ServerRefreshChainsTheListedFiles) {
  test::DataServerPeer peer;
  ASSERT_TRUE(peer.ok()) << "the stand-in did not start";
  ASSERT_TRUE(peer.Set("\"list_batch\": 1000000, \"info_batch\": 500, \"chunk_limit\": 1048576, "
                       "\"reply_version\": null, \"availability\": 0"));
  CGLinkFileManager& link = Open(Write("F3.nkt", FileSpec(200, 100)));
  CGLinkFileInfo* opened = link.GetOpenedEntry();
  // The opened file as the server names it: its own id, continuing the second file.
  opened->SetContinuationNumber(1);
  opened->SetTimeField(0, FileId(2));
  opened->SetTimeField(1, FileId(3));
  link.SetPrecedingEnd(FileId(2));
  link.SetOwnEnd(FileId(3));

  const std::string sequence = IdHex(opened->GetTimeField(3));
  std::string files = "[";
  // Listed out of order, so that the split and the chain have work to do.
  for (int n : {4, 1, 3, 5, 2}) {
    const int64_t first = 100 * (n - 1);
    files += std::string(files.size() > 1 ? ", " : "") + "{\"name\": \"F" + std::to_string(n) +
             ".nkt\", \"size\": 100, \"seed\": " + std::to_string(n) + ", \"sequence\": \"" + sequence +
             "\", \"link\": 1, \"data_count\": 100, \"first_data_number\": " + std::to_string(first) +
             ", \"start\": [" + std::to_string(kBase + first) + ", 0, 1], \"end\": [" +
             std::to_string(kBase + first + 99) + ", 0, 1], \"start_cause\": 1, \"stop_cause\": 1" +
             ", \"second_id\": \"" + (n > 1 ? IdHex(FileId(n - 1)) : std::string(32, '0')) +
             "\", \"file_id\": \"" + IdHex(FileId(n)) + "\"}";
  }
  files += "]";
  const char kDataSet[] = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";
  ASSERT_TRUE(peer.Files(files, kDataSet));

  test::TempFolder downloads("linkserver");
  auto* manager = new CGZRFileDownloadMgr(nullptr, 1, Utf8ToUtf16(downloads.path()));
  SFileSrvConnectParams params;
  params.serverHostName = u"127.0.0.1";
  params.loginText = u"operator:pass";
  params.controlPort = peer.controlPort();
  params.dataPort = peer.dataPort();
  params.protocolVersion = kDSVersion80;
  for (size_t i = 0; i < 16; ++i) params.dataSetId[i] = static_cast<uint8_t>(0xA0 + i);
  manager->SetConnectParams(params);
  // An entry of no blocks: the list is refreshed and nothing but the settings is fetched.
  bool cancelled = false;
  ASSERT_EQ(manager->DownloadEntry(SOpenFileInfoEntry{}, cancelled), 0);
  ASSERT_NE(manager->GetFileList(), nullptr);
  doc_.AttachDownloadManager(manager, 0);
  ASSERT_EQ(opened->GetSourceKind(), kLinkSourceServer);

  ASSERT_TRUE(search_.Refresh(doc_, link));
  EXPECT_EQ(link.IsSearched(), 1);
  EXPECT_EQ(Ranges(link, ELinkGroup::kPrevious), (std::vector<Range>{{100, 199}, {0, 99}}));
  EXPECT_EQ(Ranges(link, ELinkGroup::kNext), (std::vector<Range>{{300, 399}, {400, 499}}));
  auto* next = CGCast<CGLinkFileInfo>(link.GetGroup(ELinkGroup::kNext)->GetFirstChild());
  EXPECT_EQ(CString(next->GetPath(0)), CString(Utf8ToUtf16(downloads.path() + "/F4.nkt").c_str()));
  EXPECT_EQ(next->GetSourceKind(), kLinkSourceServer);
  EXPECT_EQ(next->GetStartCause(), 2);
  EXPECT_EQ(CLinkFileSearch::GetChainEndId(link), FileId(5));
  // The server's listing of the opened file itself joins its entry as a copy.
  EXPECT_EQ(opened->GetChildCount(), 2);
}

// The partner's other-series entries after its first become this link's next candidates up to
// the first that ends no later than this link's range.
TEST_F(LinkFileSearchTest, PartnerRefreshStopsAtTheFirstEntryNotBeyond) {
  CGLinkFileManager& link = Open(Write("a.nkt", FileSpec(0, 100)));
  CGLinkFileManager partner(nullptr, 0, nullptr);
  for (Range r : std::vector<Range>{{0, 99}, {100, 199}, {200, 299}, {50, 60}, {300, 399}}) {
    CGLinkFileInfo* e = CreateLinkFileInfo(nullptr, 0);
    e->SetFirstDataNumber(r.first);
    e->SetLastDataNumber(r.second);
    partner.AddEntry(ELinkGroup::kPartner, e);
  }
  ASSERT_TRUE(search_.RefreshFromPartner(link, &partner));
  EXPECT_EQ(Ranges(link, ELinkGroup::kNext), (std::vector<Range>{{100, 199}, {200, 299}}));
  EXPECT_EQ(Ranges(partner, ELinkGroup::kPartner), (std::vector<Range>{{0, 99}, {50, 60}, {300, 399}}));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The viewer's search serves every document once installed; the uninstall restores the
// default.
TEST(LinkFileSearchInstall, TheViewerSearchServesEveryDocument) {
  CLinkFileSearch& installed = InstallLinkFileSearch();
  EXPECT_EQ(&GetLinkSearch(), static_cast<ILinkSearch*>(&installed));
  EXPECT_EQ(&InstallLinkFileSearch(), &installed);
  UninstallLinkFileSearch();
  EXPECT_EQ(dynamic_cast<CLinkFileSearch*>(&GetLinkSearch()), nullptr);
}

}  // namespace
}  // namespace ost
