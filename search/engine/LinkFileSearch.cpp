/*
 * Finds the files that continue an opened document's recording before and after it, and keeps them
 * as candidates in the groups of a CGLinkFileManager. Refresh and SearchPaths choose the way by
 * the opened entry's source kind: by data numbers, by chain ids, from the server or from the
 * partner document. Files become entries in temporary lists and are then chained up to the first
 * break or, in event-link mode, sorted with gap entries between them; what fits nowhere is given
 * up. TakeNext and TakePrevious later move the front candidate of a side into the own members and
 * push the link's ends outward.
 */
#include "search/engine/LinkFileSearch.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "dataserver/FileDownloadMgr.h"
#include "foundation/MainFrameServices.h"
#include "foundation/lang/LangStrings.h"
#include "platform/CaseMapping.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

constexpr int64_t kMaxNumber = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinNumber = std::numeric_limits<int64_t>::min();

// Both steps stay at the limit instead of overflowing, which would be undefined for a signed
// number: After(kMaxNumber) is kMaxNumber again, so loops that advance with it must test for the
// limit themselves.
int64_t After(int64_t n) { return n == kMaxNumber ? n : n + 1; }
int64_t Before(int64_t n) { return n == kMinNumber ? n : n - 1; }

CGLinkFileInfo* AsEntry(CGCore* node) { return node ? CGCast<CGLinkFileInfo>(node) : nullptr; }
// The list walkers accept null and answer null, so an absent or empty list simply ends a loop.
CGLinkFileInfo* FirstOf(const CGCore* list) { return list ? AsEntry(list->GetFirstChild()) : nullptr; }
CGLinkFileInfo* LastOf(const CGCore* list) { return list ? AsEntry(list->GetLastChild()) : nullptr; }
CGLinkFileInfo* NextOf(const CGLinkFileInfo* entry) { return entry ? AsEntry(entry->GetNextSibling()) : nullptr; }

bool IsZeroId(const SFAGuid& id) {
  static const SFAGuid kZero{};
  return id == kZero;
}
// Two ids are the same id only when neither is all zero.
bool SameId(const SFAGuid& a, const SFAGuid& b) { return !IsZeroId(a) && a == b; }

// The time fields hold four different identities of an entry. The chain by ids compares field 0 of
// one file with field 1 of the file before it; fields 2 and 3 serve to recognise copies.
const SFAGuid& PrecedingId(const CGLinkFileInfo& e) { return e.GetTimeField(0); }
const SFAGuid& OwnId(const CGLinkFileInfo& e) { return e.GetTimeField(1); }
const SFAGuid& HeaderTime(const CGLinkFileInfo& e) { return e.GetTimeField(2); }
const SFAGuid& RecordingStart(const CGLinkFileInfo& e) { return e.GetTimeField(3); }

using Range = std::pair<int64_t, int64_t>;

bool SameRange(const CGLinkFileInfo& a, const CGLinkFileInfo& b) {
  return a.GetFirstDataNumber() == b.GetFirstDataNumber() && a.GetLastDataNumber() == b.GetLastDataNumber();
}

// A temporary list of entries; whatever is left in it is given up.
class CEntryList {
 public:
  CEntryList() = default;
  // An entry leaves this list by being appended to another one, so only those that found no place
  // are deleted here. Copying is ruled out because the node owns its children.
  ~CEntryList() { node_.DeleteChildren(); }
  CEntryList(const CEntryList&) = delete;
  CEntryList& operator=(const CEntryList&) = delete;
  CGCore* get() { return &node_; }
  bool empty() const { return node_.GetFirstChild() == nullptr; }

 private:
  CGCore node_;
};

CGLinkFileInfo* MakeGap(int64_t first, int64_t last) {
  // A gap is an entry with a range but no times, which is how HasNoTimes tells it from a file
  // elsewhere. It is created without a parent, so the caller has to insert it.
  CGLinkFileInfo* gap = CreateLinkFileInfo(nullptr, 0);
  if (!gap) return nullptr;
  gap->SetFirstDataNumber(first);
  gap->SetLastDataNumber(last);
  // The gap gets one empty path; if that fails, the half-built entry belongs to nobody yet and has
  // to be given up here.
  if (!gap->AddPath(u"", 0)) {
    gap->Dispose();
    return nullptr;
  }
  return gap;
}

// The entry's first file moves to the other entry, as one more copy of its range.
void GiveFirstFile(CGLinkFileInfo& from, CGLinkFileInfo& to) {
  // Just the first file moves. The source entry itself remains, possibly with no file left, and
  // its owner still has to dispose of it.
  if (CGCore* file = from.GetFirstChild()) file->AppendTo(&to);
}

// Every own member keeps only the file the document loaded.
void KeepCurrentFiles(CGLinkFileManager& link) {
  for (CGLinkFileInfo* e = FirstOf(link.GetGroup(ELinkGroup::kOwn)); e; e = NextOf(e)) {
    CGCore* file = e->GetFirstChild();
    while (file) {
      // The next sibling is read before the file may be disposed of, since the link to it goes
      // with the file.
      CGCore* next = file->GetNextSibling();
      auto* linked = CGCast<CGLinkFile>(file);
      if (!linked || !linked->GetFlag()) file->Dispose();
      file = next;
    }
  }
}

void Empty(CGLinkFileManager& link, ELinkGroup group) { link.GetGroup(group)->DeleteChildren(); }

bool HasGapOrMark(const CGLinkFileManager& link) {
  for (CGLinkFileInfo* e = FirstOf(link.GetGroup(ELinkGroup::kOwn)); e; e = NextOf(e)) {
    if (e->HasNoTimes() || e->IsPending()) return true;
  }
  return false;
}

// E into the gap G, marked to be loaded, when its range lies inside G's.
bool FitIntoGap(CGLinkFileInfo& e, CGLinkFileInfo& g) {
  // Four cases: the same range, the same start, the same end, or strictly inside. On false neither
  // entry has been changed, so the caller can try the next gap.
  const int64_t e1 = e.GetFirstDataNumber(), e2 = e.GetLastDataNumber();
  const int64_t g1 = g.GetFirstDataNumber(), g2 = g.GetLastDataNumber();
  // A reversed range could otherwise pass the comparisons below and leave gaps that overlap.
  if (e2 < e1) return false;
  auto mark = [&] {
    e.SetPending(1);
    e.SetPathFlag(0, 0);
  };
  if (g1 == e1 && g2 == e2) {
    e.InsertBefore(&g);
    mark();
    // The gap goes last because it marks the place where the entry is inserted.
    g.Dispose();
    return true;
  }
  if (g1 == e1 && e2 < g2) {
    e.InsertBefore(&g);
    mark();
    // Gap 10..50 and entry 10..20 leave the entry followed by the gap 21..50. The sum cannot
    // overflow, as e2 is below g2.
    g.SetFirstDataNumber(e2 + 1);
    return true;
  }
  if (g1 < e1 && e2 == g2) {
    e.InsertAfter(&g);
    mark();
    // Gap 10..50 and entry 30..50 leave the gap 10..29 followed by the entry.
    g.SetLastDataNumber(e1 - 1);
    return true;
  }
  if (g1 < e1 && e2 < g2) {
    // The second gap is made before anything is altered, so a failure leaves the list as it was.
    // Gap 10..50 and entry 20..30 become gap 10..19, the entry, and gap 31..50.
    CGLinkFileInfo* rest = MakeGap(e2 + 1, g2);
    if (!rest) return false;
    g.SetLastDataNumber(e1 - 1);
    e.InsertAfter(&g);
    mark();
    rest->InsertAfter(&e);
    return true;
  }
  return false;
}

// E merged into a list: into a gap it fits, or as one more file of an entry of its range.
void MergeInto(CGCore* list, CGLinkFileInfo* e) {
  // Takes over the entry in every case: it ends up in the list, or hands on its file and is
  // disposed of, or is disposed of unused.
  for (CGLinkFileInfo* entry = FirstOf(list); entry; entry = NextOf(entry)) {
    if (entry->HasNoTimes()) {
      // Returns at once on success, because the gap may have been disposed of and its sibling link
      // must not be read any more.
      if (FitIntoGap(*e, *entry)) return;
      continue;
    }
    if (SameRange(*entry, *e)) {
      // A file already present under the first path is not added twice. The entry is disposed of
      // below either way.
      if (!entry->SharesFirstPath(*e)) GiveFirstFile(*e, *entry);
      break;
    }
  }
  e->Dispose();
}

// Event-link mode: the entries sorted into a list ascending, with gaps from `expected` on.
void MergeAscending(CGCore* from, CGCore* into, int64_t expected) {
  // An insertion sort: each entry goes before the first one that starts after it ends. With 1..10
  // and 21..30 in the list, 11..20 lands before 21..30.
  while (CGLinkFileInfo* e = FirstOf(from)) {
    e->Detach();
    bool placed = false;
    for (CGLinkFileInfo* entry = FirstOf(into); entry; entry = NextOf(entry)) {
      if (SameRange(*entry, *e)) {
        if (!entry->SharesFirstPath(*e)) GiveFirstFile(*e, *entry);
        // The shell that gave its file, or whose file was already known, is no longer needed.
        e->Dispose();
        placed = true;
        break;
      }
      if (entry->GetFirstDataNumber() > e->GetLastDataNumber()) {
        e->InsertBefore(entry);
        placed = true;
        break;
      }
    }
    if (!placed) e->AppendTo(into);
  }
  // The second pass fills the holes. With 101 expected and files 101..200 and 301..400, the number
  // moves to 201, a gap 201..300 goes in before the second file, and the number moves to 401.
  int64_t n = expected;
  for (CGLinkFileInfo* entry = FirstOf(into); entry; entry = NextOf(entry)) {
    // A gap already in the list covers its range, so it just moves the expected number on.
    if (entry->HasNoTimes()) {
      n = std::max(n, After(entry->GetLastDataNumber()));
      continue;
    }
    if (entry->GetFirstDataNumber() > n) {
      // Inserted before the current entry, the new gap is not visited by this loop. If it cannot
      // be made, the list simply has no gap there.
      if (CGLinkFileInfo* gap = MakeGap(n, entry->GetFirstDataNumber() - 1)) gap->InsertBefore(entry);
    }
    // Overlapping entries never move the expected number back, so no gap covers a file.
    n = std::max(n, After(entry->GetLastDataNumber()));
  }
}

// The same into the previous candidates, descending, with gaps from `expected` down.
void MergeDescending(CGCore* from, CGCore* into, int64_t expected) {
  // Highest numbers come first here, so an entry goes before the first one that ends below its
  // start.
  while (CGLinkFileInfo* e = FirstOf(from)) {
    e->Detach();
    bool placed = false;
    for (CGLinkFileInfo* entry = FirstOf(into); entry; entry = NextOf(entry)) {
      if (SameRange(*entry, *e)) {
        if (!entry->SharesFirstPath(*e)) GiveFirstFile(*e, *entry);
        e->Dispose();
        placed = true;
        break;
      }
      if (entry->GetLastDataNumber() < e->GetFirstDataNumber()) {
        e->InsertBefore(entry);
        placed = true;
        break;
      }
    }
    if (!placed) e->AppendTo(into);
  }
  // With 99 expected and files 80..99 and 40..59, the number falls to 79, a gap 60..79 goes in
  // between the two, and the number falls to 39.
  int64_t n = expected;
  for (CGLinkFileInfo* entry = FirstOf(into); entry; entry = NextOf(entry)) {
    if (entry->HasNoTimes()) {
      n = std::min(n, Before(entry->GetFirstDataNumber()));
      continue;
    }
    if (entry->GetLastDataNumber() < n) {
      if (CGLinkFileInfo* gap = MakeGap(entry->GetLastDataNumber() + 1, n)) gap->InsertBefore(entry);
    }
    // Taking the smaller number keeps an overlapping entry from raising the expected number again,
    // which would put a gap over a listed file.
    n = std::min(n, Before(entry->GetFirstDataNumber()));
  }
}

// Files left over that are copies of a chained entry's range join it (the first such entry in
// list order that lacks the file).
void GiveDuplicates(CGCore* from, CGCore* into) {
  // Grouped by exact range, so a leftover is compared with the entries of its own range instead of
  // the whole list.
  std::map<Range, std::vector<CGLinkFileInfo*>> byRange;
  for (CGLinkFileInfo* entry = FirstOf(into); entry; entry = NextOf(entry))
    byRange[{entry->GetFirstDataNumber(), entry->GetLastDataNumber()}].push_back(entry);
  for (CGLinkFileInfo* rest = FirstOf(from); rest; rest = NextOf(rest)) {
    // An entry that has no file has nothing to give.
    if (!rest->GetFirstChild()) continue;
    auto found = byRange.find({rest->GetFirstDataNumber(), rest->GetLastDataNumber()});
    if (found == byRange.end()) continue;
    for (CGLinkFileInfo* entry : found->second) {
      if (!entry->SharesFirstPath(*rest)) {
        // Only the file changes its parent. The leftover stays in its list, so the walk over the
        // siblings goes on undisturbed, and the list's owner deletes it later.
        GiveFirstFile(*rest, *entry);
        break;
      }
    }
  }
}

// The entries of a list by one of their data numbers, each number's entries in list order: the
// first entry of the list with a number is the front of its queue.
class CNumberIndex {
 public:
  // The index is a snapshot of pointers: entries may move to another list afterwards, but none may
  // be disposed of before it was taken.
  CNumberIndex(CGCore* list, bool byLast) {
    for (CGLinkFileInfo* e = FirstOf(list); e; e = NextOf(e))
      entries_[byLast ? e->GetLastDataNumber() : e->GetFirstDataNumber()].push_back(e);
  }
  CGLinkFileInfo* Take(int64_t n) {
    auto found = entries_.find(n);
    if (found == entries_.end() || found->second.empty()) return nullptr;
    CGLinkFileInfo* e = found->second.front();
    // Each entry is handed out once. This bounds the chain loops even when an entry's numbers lead
    // back to a number already asked for.
    found->second.pop_front();
    return e;
  }

 private:
  std::map<int64_t, std::deque<CGLinkFileInfo*>> entries_;
};

// The entries that continue the numbers from n on, moved in order to the end of the list; the
// chain ends after a file that ends its series.
void ChainAscending(CGCore* from, CGCore* into, int64_t n) {
  // From 101 on, the files 101..200, 201..300 and 350..400 give a chain of the first two: 301 is
  // not found, and 350..400 stays in the source list.
  CNumberIndex index(from, false);
  while (CGLinkFileInfo* found = index.Take(n)) {
    found->AppendTo(into);
    n = After(found->GetLastDataNumber());
    // At the highest number After would return the same number again, so the chain has to end
    // here.
    if (found->CheckStopCause() || found->GetLastDataNumber() == kMaxNumber) break;
  }
  // Runs after the chain is complete, so that a second copy of a chained range can join its entry
  // instead of being lost with the source list.
  GiveDuplicates(from, into);
}

void ChainDescending(CGCore* from, CGCore* into, int64_t n) {
  // Indexed by last number, because a file precedes the chain when it ends right before the
  // chain's first number: with 99 asked for, 50..99 is taken and 49 is asked for next.
  CNumberIndex index(from, true);
  while (CGLinkFileInfo* found = index.Take(n)) {
    found->AppendTo(into);
    // Tested before the subtraction: no file is looked for below number 0, and the lowest number
    // cannot underflow.
    if (found->CheckStartCause() || found->GetFirstDataNumber() <= 0) break;
    n = found->GetFirstDataNumber() - 1;
  }
  GiveDuplicates(from, into);
}

// Without a recorded partner range the other series has no starting point yet, so its entry with
// the lowest last number starts the chain and its range is recorded. On equal numbers the earlier
// entry of the list stays chosen.
void ChainOther(CGLinkFileManager& link, CGCore* other) {
  CGCore* partner = link.GetGroup(ELinkGroup::kPartner);
  if (!link.HasPartnerRange()) {
    CGLinkFileInfo* lowest = nullptr;
    for (CGLinkFileInfo* e = FirstOf(other); e; e = NextOf(e)) {
      if (!lowest || e->GetLastDataNumber() < lowest->GetLastDataNumber()) lowest = e;
    }
    if (!lowest) return;
    link.SetPartnerRange(lowest->GetFirstDataNumber(), lowest->GetLastDataNumber());
    lowest->AppendTo(partner);
    // The starting file already ends its series, so nothing may follow it; further copies of it
    // are still collected.
    if (lowest->CheckStopCause()) {
      GiveDuplicates(other, partner);
      return;
    }
  }
  ChainAscending(other, partner, After(link.GetPartnerLast()));
}

bool IsBackfillPair(const CString& upperExtension) {
  // Compares exactly, so the extension has to be in upper case already.
  return upperExtension == u".TSE" || upperExtension == u".TSEF";
}

CString UpperAscii(const CString& text) {
  std::u16string out(text.c_str());
  // Changes ASCII letters alone, so the text keeps its length and the result does not depend on a
  // locale.
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return CString(out.c_str());
}

char16_t UpperUnit(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The name ends in the text, ASCII letters compared without case.
bool EndsWithUpper(std::u16string_view name, std::u16string_view upper) {
  // The second text must be given in upper case, since only the name is folded. The length test
  // also keeps the subtraction below from wrapping round.
  if (name.size() < upper.size()) return false;
  const size_t from = name.size() - upper.size();
  for (size_t i = 0; i < upper.size(); ++i) {
    if (UpperUnit(name[from + i]) != upper[i]) return false;
  }
  return true;
}

bool ExtensionMatches(std::u16string_view name, const CString& upperExtension) {
  if (IsBackfillPair(upperExtension)) {
    // "*.TSE?": the name ends in ".TSE" or in ".TSE" and one more character.
    return EndsWithUpper(name, u".TSE") || (!name.empty() && EndsWithUpper(name.substr(0, name.size() - 1), u".TSE"));
  }
  return EndsWithUpper(name, std::u16string_view(upperExtension.c_str(), static_cast<size_t>(upperExtension.GetLength())));
}

// The backfill copy (".TSEF") of an entry goes first, so it is tried first when loaded.
void BackfillFirst(CGCore* list) {
  for (CGLinkFileInfo* e = FirstOf(list); e; e = NextOf(e)) {
    // With fewer than two files there is no order to change.
    if (e->GetChildCount() < 2) continue;
    for (CGCore* c = e->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* file = CGCast<CGLinkFile>(c);
      if (!file) continue;
      const CString& path = file->GetPath();
      // Extensions compare without case here, as every file name of the link does.
      if (EndsWithUpper(std::u16string_view(path.c_str(), static_cast<size_t>(path.GetLength())), u".TSEF")) {
        // Moving the file changes the sibling links this loop follows, so the loop is left right
        // after it.
        if (c != e->GetFirstChild()) c->PrependTo(e);
        break;
      }
    }
  }
}

DSGuid ToServerId(const SFAGuid& id) {
  DSGuid out{};
  // The first three parts are written lowest byte first and the last eight bytes as they are:
  // data1 0x01020304 gives 04 03 02 01. Shifts make this the same on any byte order.
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(id.data1 >> (8 * i));
  out[4] = static_cast<uint8_t>(id.data2);
  out[5] = static_cast<uint8_t>(id.data2 >> 8);
  out[6] = static_cast<uint8_t>(id.data3);
  out[7] = static_cast<uint8_t>(id.data3 >> 8);
  for (int i = 0; i < 8; ++i) out[static_cast<size_t>(8 + i)] = id.data4[i];
  return out;
}

// The progress of one search's candidates: with the dialog for many, quietly otherwise.
class CCandidateRun {
 public:
  CCandidateRun(CLinkSearchProgress& progress, int64_t candidates, bool dialog)
      : progress_(progress), dialog_(dialog) {
    // One step more than there are candidates: the extra one is taken by Finish, after the
    // chaining, so the count is not full while that work still runs. Start has to come before the
    // dialog is shown, as it resets the shared state.
    progress_.Start(candidates + 1, kLinkSearchingCaptionId);
    if (dialog_) ShowProgressDialog(progress_);
  }
  bool Cancelled() { return dialog_ && progress_.IsCancelled(); }
  void Step(const CString& detail) { progress_.Step(detail); }
  // The last step; true when no dialog was shown or every candidate was handled.
  bool Finish() {
    progress_.Step();
    // Five candidates make a total of 6. Stopping after three leaves the position at 4 and answers
    // false; a cancel that comes after the last candidate still counts as finished.
    return !dialog_ || progress_.GetPos() >= progress_.GetTotal();
  }

 private:
  CLinkSearchProgress& progress_;
  bool dialog_;
};

// The chain by ids: each candidate placed before or after the chain, or as a copy of a linked
// file; passes over the candidates left repeat while one was chained, so files may come in any
// order.
//
// The passes are run without visiting every candidate of every pass: the candidates keep their
// order from pass to pass, and a candidate that cannot be placed leaves the state as it was, so
// a pass may jump from where it stands to the first later candidate that the current state can
// place (found in indexes by id and by copy key) and leave the ones in between for the next
// pass. The outcome is that of visiting each in turn; files in reverse order cost about what
// files in order do.
class CIdChain {
 public:
  // The source kind and both chain ends are read once, here. The ends then move on in this object
  // while the link's own stay as they are until a candidate is taken.
  explicit CIdChain(CGLinkFileManager& link)
      : link_(link), kind_(link.GetOpenedEntry() ? link.GetOpenedEntry()->GetSourceKind() : 0),
        a_(link.GetPrecedingEnd()), b_(link.GetOwnEnd()) {}

  ~CIdChain() {
    // Run detached the candidates from their list, so the ones not placed belong to this object.
    // The slots of placed or merged ones are null by then.
    for (CGLinkFileInfo* e : pending_) {
      if (e) e->Dispose();
    }
  }

  void Run(CGCore* list) {
    while (CGLinkFileInfo* e = FirstOf(list)) {
      e->Detach();
      // The index in this vector is the candidate's position for the whole run; removal clears the
      // slot and never shifts the others.
      pending_.push_back(e);
    }
    ids_.resize(pending_.size());
    for (int p = 0; p < static_cast<int>(pending_.size()); ++p) {
      const CGLinkFileInfo& e = *pending_[static_cast<size_t>(p)];
      SIds& ids = ids_[static_cast<size_t>(p)];
      // Zero ids are kept out of the id indexes, so files without an id never chain to each other.
      ids.hasOwn = !IsZeroId(OwnId(e));
      ids.hasPreceding = !IsZeroId(PrecedingId(e));
      ids.own = Bytes(OwnId(e));
      ids.preceding = Bytes(PrecedingId(e));
      ids.key = KeyOf(e);
      if (ids.hasOwn) byOwn_[ids.own].insert(p);
      if (ids.hasPreceding) byPreceding_[ids.preceding].insert(p);
      byKey_[ids.key].insert(p);
    }
    // The entries already linked are entered after the candidates are indexed, because AddPlaced
    // looks up waiting copies in that index.
    int rank = 0;
    for (ELinkGroup group : {ELinkGroup::kOwn, ELinkGroup::kPrevious, ELinkGroup::kNext}) {
      for (CGLinkFileInfo* e = FirstOf(link_.GetGroup(group)); e; e = NextOf(e)) AddPlaced(*e, rank);
      ++rank;
    }
    int cursor = 0;
    bool chained = false;
    for (;;) {
      // Suppose the chain ends in A and the candidates are C (after B) at 0 and B (after A) at 1.
      // The first pass jumps to 1 and chains B, the second finds C at 0, and a third finds nothing
      // and ends the run.
      const int p = NextCandidate(cursor);
      if (p < 0) {
        // Only a chained file moves the ends and so can make room for others; a merged copy
        // changes neither end and is no reason for another pass. Every repeated pass has removed a
        // candidate, so the run ends.
        if (!chained) break;
        cursor = 0;
        chained = false;
        continue;
      }
      CGLinkFileInfo* e = pending_[static_cast<size_t>(p)];
      // Chaining is tried before merging, so a file that extends the chain becomes an entry of its
      // own even if it also looks like a copy.
      if (TryChain(*e)) {
        Remove(p);
        chained = true;
      } else if (MergeDuplicate(*e)) {
        Remove(p);
      }
      // Also moves on when the candidate was refused, for instance a copy whose path is already
      // listed, or the same one would be returned forever.
      cursor = p + 1;
    }
  }

 private:
  using IdBytes = std::array<uint8_t, 16>;
  using Key = std::array<uint8_t, 32>;

  static IdBytes Bytes(const SFAGuid& id) {
    const DSGuid g = ToServerId(id);
    IdBytes out{};
    std::copy(g.begin(), g.end(), out.begin());
    return out;
  }

  static void PutNumber(Key& key, size_t at, int64_t n) {
    // The unsigned cast gives negative numbers well-defined bytes to shift out.
    for (size_t i = 0; i < 8; ++i) key[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(n) >> (8 * i));
  }

  // What makes two entries copies of one file, by the first entry's source kind.
  Key KeyOf(const CGLinkFileInfo& e) const {
    // Bytes 0 to 15 hold an id, 16 to 23 the first number and 24 to 31 the last; parts a kind does
    // not use stay zero. One kind is used for all entries, as keys built differently could not be
    // compared.
    Key key{};
    const IdBytes id = Bytes(kind_ == kLinkSourceFenLogger ? RecordingStart(e)
                             : kind_ == kLinkSourceServer  ? OwnId(e)
                                                           : HeaderTime(e));
    std::copy(id.begin(), id.end(), key.begin());
    // For kLinkSourceFenLogger the last number is left out, so two entries of one recording start
    // and first number match even if they end at different numbers.
    if (kind_ == kLinkSourceFenLogger || kind_ == kLinkSourceServer) PutNumber(key, 16, e.GetFirstDataNumber());
    if (kind_ == kLinkSourceServer) PutNumber(key, 24, e.GetLastDataNumber());
    return key;
  }

  static int FirstFrom(const std::map<IdBytes, std::set<int>>& index, const SFAGuid& id, int cursor) {
    // A zero id stands for no id, so it finds nothing.
    if (IsZeroId(id)) return -1;
    auto found = index.find(Bytes(id));
    if (found == index.end()) return -1;
    auto at = found->second.lower_bound(cursor);
    return at == found->second.end() ? -1 : *at;
  }

  // The first candidate from the cursor on that the state may place; -1 when none.
  int NextCandidate(int cursor) const {
    // Has to offer at least every candidate that TryChain or MergeDuplicate would accept, since
    // the ones it passes over are not tried in this pass. A change to the conditions there needs
    // the same change here.
    int best = -1;
    auto take = [&](int p) {
      if (p >= 0 && (best < 0 || p < best)) best = p;
    };
    if (link_.IsPreviousAllowed()) take(FirstFrom(byOwn_, a_, cursor));
    if (link_.IsNextAllowed()) {
      const CGLinkFileInfo* q = Tail();
      if (q && q->GetStillRecording()) {
        // While the tail is still recording, its successor is a completed listing with the same
        // own id, not a file that names it as preceding.
        take(FirstFrom(byOwn_, OwnId(*q), cursor));
      } else {
        take(FirstFrom(byPreceding_, b_, cursor));
      }
    }
    if (auto at = copies_.lower_bound(cursor); at != copies_.end()) take(*at);
    return best;
  }

  const CGLinkFileInfo* Tail() const {
    // The end of the chain is the last next candidate, or the last own member while there are no
    // candidates.
    const CGLinkFileInfo* q = LastOf(link_.GetGroup(ELinkGroup::kNext));
    return q ? q : LastOf(link_.GetGroup(ELinkGroup::kOwn));
  }

  // The candidate leaves the indexes; its entry may already have been given up (merged).
  void Remove(int p) {
    const size_t at = static_cast<size_t>(p);
    if (!pending_[at]) return;
    pending_[at] = nullptr;
    // Works from the stored ids and never touches the entry, which MergeDuplicate has already
    // disposed of when it succeeded.
    const SIds& ids = ids_[at];
    if (ids.hasOwn) Erase(byOwn_, ids.own, p);
    if (ids.hasPreceding) Erase(byPreceding_, ids.preceding, p);
    Erase(byKey_, ids.key, p);
    copies_.erase(p);
  }

  template <class Index, class K>
  static void Erase(Index& index, const K& key, int p) {
    auto found = index.find(key);
    if (found == index.end()) return;
    found->second.erase(p);
    // Empty sets are dropped, so an id that is found has at least one candidate waiting.
    if (found->second.empty()) index.erase(found);
  }

  void AddPlaced(CGLinkFileInfo& e, int rank) {
    // Gaps stand for no file and can have no copies.
    if (e.HasNoTimes()) return;
    const Key key = KeyOf(e);
    placed_[key].push_back({rank, &e});
    if (auto found = byKey_.find(key); found != byKey_.end()) {
      // A candidate being chained is still in the index at this point and marks itself as a copy;
      // the Remove that Run calls right afterwards takes that mark away.
      for (int p : found->second) {
        if (pending_[static_cast<size_t>(p)]) copies_.insert(p);
      }
    }
  }

  bool TryChain(CGLinkFileInfo& e) {
    if (SameId(OwnId(e), a_) && link_.IsPreviousAllowed()) {
      e.AppendTo(link_.GetGroup(ELinkGroup::kPrevious));
      // The file placed in front now decides which id is wanted next. If it names no preceding id,
      // SameId fails from here on and this side is complete.
      a_ = PrecedingId(e);
      AddPlaced(e, 1);
      return true;
    }
    // Read before anything is appended, as the append would make the candidate itself the tail.
    const CGLinkFileInfo* q = Tail();
    bool follows = false;
    // With a growing tail of 100..150, a completed listing with the same own id and the range
    // 100..180 follows it; 100..140 does not, because it holds less than is already linked.
    if (q && q->GetStillRecording()) {
      // A later, completed listing of the same growing file.
      follows = !e.GetStillRecording() && SameId(OwnId(e), OwnId(*q)) &&
                e.GetFirstDataNumber() == q->GetFirstDataNumber() && e.GetLastDataNumber() >= q->GetLastDataNumber();
    } else {
      follows = SameId(PrecedingId(e), b_);
    }
    if (follows && link_.IsNextAllowed()) {
      e.AppendTo(link_.GetGroup(ELinkGroup::kNext));
      // Later files have to name this one as their preceding file.
      b_ = OwnId(e);
      AddPlaced(e, 2);
      return true;
    }
    return false;
  }

  // The first linked entry (own members, then previous, then next candidates) that is the same
  // file and lacks this copy receives it.
  bool MergeDuplicate(CGLinkFileInfo& e) {
    auto found = placed_.find(KeyOf(e));
    if (found == placed_.end()) return false;
    // Sorted as a copy by rank. Entries of both sides are added in the order they were chained, so
    // the stable sort keeps that order within each group.
    std::vector<SPlaced> order = found->second;
    std::stable_sort(order.begin(), order.end(), [](const SPlaced& x, const SPlaced& y) { return x.rank < y.rank; });
    for (const SPlaced& p : order) {
      if (p.entry->SharesFirstPath(e)) continue;
      GiveFirstFile(e, *p.entry);
      // The entry is gone after this; its caller may use the candidate's position but not the
      // entry.
      e.Dispose();
      return true;
    }
    return false;
  }

  // Rank 0 is an own member, 1 a previous and 2 a next candidate; the lowest rank receives a copy
  // first.
  struct SPlaced {
    int rank;
    CGLinkFileInfo* entry;
  };
  // Taken from the entry before the run starts, so the indexes can be cleaned up after the entry
  // has been disposed of.
  struct SIds {
    IdBytes own{};
    IdBytes preceding{};
    Key key{};
    bool hasOwn = false;
    bool hasPreceding = false;
  };

  CGLinkFileManager& link_;
  int32_t kind_;
  // The own id a file must have to go in front of the chain, and below it the id a file must name
  // as preceding to go behind it.
  SFAGuid a_;
  SFAGuid b_;
  std::vector<CGLinkFileInfo*> pending_;
  std::vector<SIds> ids_;
  std::map<IdBytes, std::set<int>> byOwn_;
  std::map<IdBytes, std::set<int>> byPreceding_;
  std::map<Key, std::set<int>> byKey_;
  // Positions of waiting candidates whose key equals that of a placed entry. A set keeps them
  // ordered, so the first one from the cursor on is found directly.
  std::set<int> copies_;
  std::map<Key, std::vector<SPlaced>> placed_;
};

void CommonStart(CGLinkFileManager& link, bool otherSeriesToo) {
  // Own members remain, reduced to their loaded file, because a search adds the other copies anew.
  // The partner's entries are cleared only by the ways that fill or replace them.
  KeepCurrentFiles(link);
  Empty(link, ELinkGroup::kPrevious);
  Empty(link, ELinkGroup::kNext);
  if (otherSeriesToo) Empty(link, ELinkGroup::kPartner);
}

}  // namespace

// ---- The progress

void CLinkSearchProgress::Start(int64_t total, int captionId) {
  // The wait comes before the lock is taken: the dialog reads its values under the same lock and
  // would be blocked by a waiting holder.
  WaitUntilDialogReleased();
  ResetProgressFlags();
  std::lock_guard<std::mutex> hold(HolderLock());
  total_ = total;
  pos_ = 0;
  captionId_ = captionId;
  detail_.Empty();
}

void CLinkSearchProgress::Step(const CString& detail) {
  std::lock_guard<std::mutex> hold(HolderLock());
  ++pos_;
  detail_ = detail;
}

void CLinkSearchProgress::Step() {
  std::lock_guard<std::mutex> hold(HolderLock());
  // Leaves the detail text of the last candidate standing.
  ++pos_;
}

int64_t CLinkSearchProgress::GetPos() {
  std::lock_guard<std::mutex> hold(HolderLock());
  return pos_;
}

int64_t CLinkSearchProgress::GetTotal() {
  std::lock_guard<std::mutex> hold(HolderLock());
  return total_;
}

CString CLinkSearchProgress::GetDetail() {
  std::lock_guard<std::mutex> hold(HolderLock());
  return detail_;
}

void CLinkSearchProgress::GetProgressRange(double& minimum, double& maximum) {
  std::lock_guard<std::mutex> hold(HolderLock());
  minimum = 0;
  maximum = static_cast<double>(total_);
}

void CLinkSearchProgress::GetProgressPosition(double& position) {
  std::lock_guard<std::mutex> hold(HolderLock());
  position = static_cast<double>(pos_);
}

void CLinkSearchProgress::GetProgressTitle(CString& text) {
  // The id is copied under the lock and the text loaded after its release, so the lock is not held
  // during the lookup.
  int id = 0;
  {
    std::lock_guard<std::mutex> hold(HolderLock());
    id = captionId_;
  }
  text.Empty();
  if (id == 0) return;
  text = LoadLangString(static_cast<unsigned>(id));
  // The search caption alone has a built-in text for when the language strings lack it; any other
  // missing caption stays empty.
  if (text.IsEmpty() && id == kLinkSearchingCaptionId) text = u"Searching...";
}

void CLinkSearchProgress::GetProgressMessage(CDC*, CFont*, int, CString& text) {
  std::lock_guard<std::mutex> hold(HolderLock());
  text = detail_;
}

// ---- The folder

// The name as it sorts ignoring case: ASCII folded here, any other text by the full folding.
std::u16string SortKey(const std::u16string& name) {
  std::u16string key(name);
  for (char16_t& c : key) {
    if (c >= 0x80) {
      // The first unit outside ASCII discards what was folded so far, because the whole name has
      // to go through the same folding.
      const CString folded = FoldCase(name);
      return std::u16string(folded.c_str(), static_cast<size_t>(folded.GetLength()));
    }
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return key;
}

std::vector<SLinkFolderName> ListLinkFolder(const CString& folder, const CString& extension) {
  namespace fs = std::filesystem;
  // The key is built once per name, not again in each comparison of the sort.
  struct SNamed {
    std::u16string key;
    std::u16string name;
    bool folder;
  };
  std::vector<SNamed> named;
  const CString upperExtension = UpperAscii(extension);
  std::error_code error;
  // Errors end the loop instead of throwing: a folder that cannot be opened gives an empty list,
  // and one that fails midway gives the names read up to then.
  fs::directory_iterator it(fs::path(Utf16ToUtf8(folder.c_str())), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string raw = it->path().filename().string();
    std::u16string wide = Utf8ToUtf16(raw);
    // A name without a text form cannot be named to the document.
    if (wide.empty() || Utf16ToUtf8(wide) != raw) continue;
    if (!ExtensionMatches(wide, upperExtension)) continue;
    // Has its own error code, so an entry whose kind cannot be read does not end the listing; it
    // then counts as a file.
    std::error_code kindError;
    const bool isFolder = it->is_directory(kindError);
    std::u16string key = SortKey(wide);
    named.push_back({std::move(key), std::move(wide), isFolder});
  }
  std::sort(named.begin(), named.end(), [](const SNamed& a, const SNamed& b) {
    if (a.key != b.key) return a.key < b.key;
    // Names that differ only in case have equal keys, and the exact name gives them a fixed order
    // that does not depend on the file system's.
    return a.name < b.name;
  });
  std::vector<SLinkFolderName> names;
  names.reserve(named.size());
  for (const SNamed& n : named) names.push_back({CString(n.name.c_str()), n.folder});
  return names;
}

// ---- The search

CLinkFileSearch& InstallLinkFileSearch() {
  // The static object outlives every use of the pointer registered below, and repeated calls
  // register the same one.
  static CLinkFileSearch search;
  SetLinkSearch(&search);
  return search;
}

void UninstallLinkFileSearch() { SetLinkSearch(nullptr); }

CLinkFileSearch::~CLinkFileSearch() = default;

bool CLinkFileSearch::IsSearchFinished(CGLinkFileManager&) { return progress_.IsDialogReleased() != 0; }

bool CLinkFileSearch::Refresh(CGDataDoc& doc, CGLinkFileManager& link) {
  const CGLinkFileInfo* first = link.GetOpenedEntry();
  bool result = false;
  // With no opened entry the kind counts as 0. A link with chain ids is searched by them before
  // the partner is considered.
  switch (first ? first->GetSourceKind() : 0) {
    case kLinkSourceFenLogger: result = FolderSearchByNumbers(doc, link); break;
    case kLinkSourceFenPlus:
      // For this kind no files are searched; both sides are emptied and the search counts as done.
      Empty(link, ELinkGroup::kPrevious);
      Empty(link, ELinkGroup::kNext);
      result = true;
      break;
    case kLinkSourceServer: result = ServerRefresh(doc, link); break;
    default:
      if (link.UsesChainIds()) {
        result = SearchByIds(doc, link, nullptr);
      } else if (doc.TakesLinksFromPartner()) {
        result = PartnerRefresh(doc, link);
      } else {
        result = FolderSearchByNumbers(doc, link);
      }
      break;
  }
  link.SetSearched(result ? 1 : 0);
  return result;
}

bool CLinkFileSearch::SearchPaths(CGDataDoc& doc, CGLinkFileManager& link, const std::vector<CString>& paths) {
  const CGLinkFileInfo* first = link.GetOpenedEntry();
  const int32_t kind = first ? first->GetSourceKind() : 0;
  // Answers success without touching the groups or the searched mark.
  if (kind == kLinkSourceFenPlus) return true;
  const bool result = kind != kLinkSourceFenLogger && link.UsesChainIds() ? SearchByIds(doc, link, &paths)
                                                                         : PathSearchByNumbers(doc, link, paths);
  link.SetSearched(result ? 1 : 0);
  return result;
}

bool CLinkFileSearch::FolderSearchByNumbers(CGDataDoc& doc, CGLinkFileManager& link) {
  CommonStart(link, true);
  const CString upper = UpperAscii(link.GetExtension());
  const std::vector<SLinkFolderName> names = ListLinkFolder(link.GetFolder(), link.GetExtension());
  const int64_t count = static_cast<int64_t>(names.size());
  // The count includes sub-folders, since each listed name takes a step below.
  CCandidateRun run(progress_, count, count > kLinkSearchQuietFiles);
  CEntryList before, after, other;
  const bool acceptsOther = doc.AcceptsOtherSeries();
  for (const SLinkFolderName& listed : names) {
    // After a cancel, the files read so far are still chained; only the result tells that the
    // search was not complete.
    if (run.Cancelled()) break;
    const CString path = link.GetFolder() + listed.name;
    if (!listed.folder) {
      if (CGLinkFileInfo* e = doc.MakeLinkEntry(path.c_str())) {
        if (e->GetFinalValue() == link.GetSeriesTag()) {
          // With own numbers 100..200, 50..99 goes before and 201..300 after. A range such as
          // 150..160, a forbidden side, or a later file that starts a series goes to MergeInto,
          // which keeps it only if it fills a gap or copies an own range.
          if (e->GetLastDataNumber() < link.GetFirstDataNo() && link.IsPreviousAllowed()) {
            e->AppendTo(before.get());
          } else if (link.GetLastDataNo() < e->GetFirstDataNumber() && link.IsNextAllowed() &&
                     !e->CheckStartCause()) {
            e->AppendTo(after.get());
          } else {
            MergeInto(link.GetGroup(ELinkGroup::kOwn), e);
          }
        } else if (!acceptsOther) {
          e->Dispose();
        } else if (link.HasPartnerRange()) {
          if (e->GetFirstDataNumber() <= link.GetPartnerLast()) {
            MergeInto(link.GetGroup(ELinkGroup::kPartner), e);
          } else {
            e->AppendTo(other.get());
          }
        } else {
          // The other series is named after the first of its files found in name order.
          if (other.empty() && e->GetPath(0)) link.SetOtherSeriesName(e->GetPath(0));
          e->AppendTo(other.get());
        }
      }
    }
    run.Step(listed.name);
  }
  // Event-link mode keeps all files of a side and shows the holes as gaps. Otherwise a side ends
  // at the first missing number.
  if (doc.IsEventLinkMode()) {
    MergeAscending(after.get(), link.GetGroup(ELinkGroup::kNext), After(link.GetLastDataNo()));
    MergeDescending(before.get(), link.GetGroup(ELinkGroup::kPrevious), Before(link.GetFirstDataNo()));
    // Without a recorded range the other series' gaps count from its lowest file found.
    int64_t expected = kMaxNumber;
    for (CGLinkFileInfo* e = FirstOf(other.get()); e; e = NextOf(e))
      expected = std::min(expected, e->GetFirstDataNumber());
    if (link.HasPartnerRange()) expected = After(link.GetPartnerLast());
    MergeAscending(other.get(), link.GetGroup(ELinkGroup::kPartner), expected);
  } else {
    ChainAscending(after.get(), link.GetGroup(ELinkGroup::kNext), After(link.GetLastDataNo()));
    // Numbering starts at 0, so nothing is looked for in front of a link that begins there.
    if (link.GetFirstDataNo() != 0)
      ChainDescending(before.get(), link.GetGroup(ELinkGroup::kPrevious), link.GetFirstDataNo() - 1);
    ChainOther(link, other.get());
  }
  // Done after the merging, as only then has each entry collected its copies.
  if (IsBackfillPair(upper)) {
    BackfillFirst(link.GetGroup(ELinkGroup::kNext));
    BackfillFirst(link.GetGroup(ELinkGroup::kPrevious));
  }
  return run.Finish();
}

bool CLinkFileSearch::PathSearchByNumbers(CGDataDoc& doc, CGLinkFileManager& link,
                                          const std::vector<CString>& paths) {
  // The partner's entries stay, because given paths are sorted only into the two sides of this
  // link.
  CommonStart(link, false);
  const int64_t count = static_cast<int64_t>(paths.size());
  CCandidateRun run(progress_, count, count >= kLinkSearchQuietFiles);
  CEntryList before, after;
  for (const CString& path : paths) {
    if (run.Cancelled()) break;
    if (CGLinkFileInfo* e = doc.MakeLinkEntry(path.c_str())) {
      if (e->GetLastDataNumber() < link.GetFirstDataNo() && link.IsPreviousAllowed()) {
        e->AppendTo(before.get());
      } else if (link.GetLastDataNo() < e->GetFirstDataNumber() && link.IsNextAllowed()) {
        e->AppendTo(after.get());
      } else {
        // A path that overlaps the own numbers is dropped; unlike in the folder search, it is not
        // used to fill a gap.
        e->Dispose();
      }
    }
    run.Step(path);
  }
  if (doc.IsEventLinkMode()) {
    MergeAscending(after.get(), link.GetGroup(ELinkGroup::kNext), After(link.GetLastDataNo()));
    MergeDescending(before.get(), link.GetGroup(ELinkGroup::kPrevious), Before(link.GetFirstDataNo()));
  } else {
    ChainAscending(after.get(), link.GetGroup(ELinkGroup::kNext), After(link.GetLastDataNo()));
    if (link.GetFirstDataNo() != 0)
      ChainDescending(before.get(), link.GetGroup(ELinkGroup::kPrevious), link.GetFirstDataNo() - 1);
  }
  return run.Finish();
}

bool CLinkFileSearch::SearchByIds(CGDataDoc& doc, CGLinkFileManager& link, const std::vector<CString>* paths) {
  CommonStart(link, false);
  // The candidates: the given paths, or the folder's files (its folders are counted, not read).
  std::vector<std::pair<CString, bool>> candidates;
  if (paths) {
    for (const CString& path : *paths) candidates.emplace_back(path, false);
  } else {
    for (const SLinkFolderName& listed : ListLinkFolder(link.GetFolder(), link.GetExtension()))
      candidates.emplace_back(listed.name, listed.folder);
  }
  const int64_t count = static_cast<int64_t>(candidates.size());
  // Exactly kLinkSearchQuietFiles given paths already bring up the dialog, while a folder needs
  // one name more.
  CCandidateRun run(progress_, count, paths ? count >= kLinkSearchQuietFiles : count > kLinkSearchQuietFiles);
  CEntryList list;
  for (const auto& [text, folder] : candidates) {
    if (run.Cancelled()) break;
    if (!folder) {
      // Given paths are complete, whereas folder names need the folder in front.
      const CString path = paths ? text : link.GetFolder() + text;
      if (CGLinkFileInfo* e = doc.MakeLinkEntry(path.c_str())) e->AppendTo(list.get());
    }
    run.Step(text);
  }
  // The temporary lives to the end of this statement, and its destructor gives up the candidates
  // that found no place.
  CIdChain(link).Run(list.get());
  return run.Finish();
}

bool CLinkFileSearch::ServerRefresh(CGDataDoc& doc, CGLinkFileManager& link) {
  CGZRFileDownloadMgr* manager = doc.GetDownloadManager();
  const CGLinkFileInfo* first = link.GetOpenedEntry();
  if (manager && first) {
    CGCore before, after;
    manager->SplitSequence(ToServerId(RecordingStart(*first)), ToServerId(OwnId(*first)), &before, &after);
    // If the server has nothing on either side, the candidates already listed are kept.
    if (before.GetFirstChild() || after.GetFirstChild()) {
      KeepCurrentFiles(link);
      Empty(link, ELinkGroup::kPrevious);
      Empty(link, ELinkGroup::kNext);
      CEntryList list;
      // One from before, one from after, in turn.
      while (before.GetFirstChild() || after.GetFirstChild()) {
        // Files b1, b2 before and a1 after are listed as b1, a1, b2. The order matters only
        // between copies, since the chain by ids accepts files in any order.
        for (CGCore* side : {&before, &after}) {
          CGCore* node = side->GetFirstChild();
          if (!node) continue;
          if (auto* file = CGCast<CGZRFileSrvDataFile>(node)) {
            if (CGLinkFileInfo* e = CGDataDoc::MakeServerLinkFileInfo(*file)) e->AppendTo(list.get());
          }
          // Disposed of whether or not an entry came of it, so each round shortens a side and the
          // outer loop ends.
          node->Dispose();
        }
      }
      CIdChain(link).Run(list.get());
    }
    before.DeleteChildren();
    after.DeleteChildren();
  }
  return true;
}

bool CLinkFileSearch::PartnerRefresh(CGDataDoc& doc, CGLinkFileManager& link) {
  CGDataDoc* partner = doc.GetPartner();
  return RefreshFromPartner(link, partner ? partner->GetLinkFileManager() : nullptr);
}

bool CLinkFileSearch::RefreshFromPartner(CGLinkFileManager& link, CGLinkFileManager* other) {
  CommonStart(link, true);
  // Without another link the sides just stay empty. The same link is excluded because its partner
  // group was emptied above.
  if (!other || other == &link) return true;
  CGCore* next = link.GetGroup(ELinkGroup::kNext);
  // Skips the first partner entry and starts with the one after it.
  CGLinkFileInfo* e = NextOf(FirstOf(other->GetGroup(ELinkGroup::kPartner)));
  while (e && e->GetLastDataNumber() > link.GetLastDataNo()) {
    // Read before the move, which puts the entry among new siblings. The entries change hands, so
    // the other link no longer has them.
    CGLinkFileInfo* following = NextOf(e);
    e->AppendTo(next);
    e = following;
  }
  return true;
}

// ---- Taking candidates

CGLinkFileInfo* CLinkFileSearch::TakeNext(CGLinkFileManager& link) {
  CGLinkFileInfo* e = FirstOf(link.GetGroup(ELinkGroup::kNext));
  if (!e) return nullptr;
  e->Detach();
  CGCore* own = link.GetGroup(ELinkGroup::kOwn);
  // Whether the opened entry is a growing listing is asked before that listing may go.
  CGLinkFileInfo* opened = link.GetOpenedEntry();
  const bool openedGrows = opened && opened->GetStillRecording();
  int after = link.GetMembersAfter();
  // A growing listing at the end is replaced by the file taken, so it leaves the count as well:
  // with 2 members after, the count goes to 1 and returns to 2 below.
  if (CGLinkFileInfo* last = LastOf(own); last && last->GetStillRecording()) {
    // The link must not keep pointing to an entry about to be disposed of.
    if (last == opened) link.SetOpenedEntry(nullptr);
    last->Dispose();
    --after;
  }
  if (openedGrows) {
    link.SetOpenedEntry(e);
    e->SetSourceKind(kLinkSourceServer);
  }
  e->AppendTo(own);
  // A gap has no data to load, yet its range still moves the link's last number below.
  if (!e->HasNoTimes()) e->SetLoaded(1);
  link.SetLastDataNo(e->GetLastDataNumber());
  if (link.UsesChainIds()) link.SetOwnEnd(OwnId(*e));
  if (e->HasNoTimes()) link.SetGapPresent(1);
  if (e->CheckStopCause()) link.ForbidNext();
  // Once the first member starts its series nothing can precede it, so the previous candidates are
  // dropped. The member may be the entry just taken.
  if (CGLinkFileInfo* front = FirstOf(own); front && front->CheckStartCause()) {
    Empty(link, ELinkGroup::kPrevious);
    link.ForbidPrevious();
  }
  link.SetMemberCounts(link.GetMembersBefore(), after + 1);
  return e;
}

CGLinkFileInfo* CLinkFileSearch::TakePrevious(CGLinkFileManager& link) {
  CGLinkFileInfo* e = FirstOf(link.GetGroup(ELinkGroup::kPrevious));
  if (!e) return nullptr;
  e->Detach();
  CGCore* own = link.GetGroup(ELinkGroup::kOwn);
  // Here the growing listing stays a member, as it is at the other end; only the role of opened
  // entry passes to the file taken.
  if (const CGLinkFileInfo* opened = link.GetOpenedEntry(); opened && opened->GetStillRecording()) {
    link.SetOpenedEntry(e);
    e->SetSourceKind(kLinkSourceServer);
  }
  e->PrependTo(own);
  if (!e->HasNoTimes()) e->SetLoaded(1);
  // The link's front end moves out to this entry, and with chain ids the next previous file must
  // have the id this one names as preceding.
  link.SetFirstDataNo(e->GetFirstDataNumber());
  if (link.UsesChainIds()) link.SetPrecedingEnd(PrecedingId(*e));
  if (e->HasNoTimes()) link.SetGapPresent(1);
  if (e->CheckStartCause()) link.ForbidPrevious();
  // If the last member ends its series, nothing can follow, and the next candidates are dropped.
  if (CGLinkFileInfo* back = LastOf(own); back && back->CheckStopCause()) {
    Empty(link, ELinkGroup::kNext);
    link.ForbidNext();
  }
  link.SetMemberCounts(link.GetMembersBefore() + 1, link.GetMembersAfter());
  return e;
}

void CLinkFileSearch::UpdateSide(CGLinkFileManager& link, ELinkGroup side) {
  if (side != ELinkGroup::kNext && side != ELinkGroup::kPrevious) return;
  // Each pass takes one entry out of the side, so the loop ends.
  while (CGLinkFileInfo* e = FirstOf(link.GetGroup(side))) {
    bool taken = false;
    // One flagged file is enough to take the entry. The first entry without any ends the loop, so
    // candidates behind it wait even if they are flagged.
    for (int i = 0; i < e->GetChildCount() && !taken; ++i) taken = e->GetPathFlag(i) != 0;
    if (!taken) break;
    if (side == ELinkGroup::kNext) {
      TakeNext(link);
    } else {
      TakePrevious(link);
    }
  }
}

void CLinkFileSearch::UpdateOwn(CGLinkFileManager& link) { link.SetGapPresent(HasGapOrMark(link) ? 1 : 0); }

CGLinkFileInfo* CLinkFileSearch::GetMarkedEntry(const CGLinkFileManager& link) {
  // Searches from the back, so of several marked entries the last one is returned.
  for (CGCore* c = link.GetGroup(ELinkGroup::kOwn)->GetLastChild(); c; c = c->GetPrevSibling()) {
    if (CGLinkFileInfo* e = AsEntry(c); e && e->IsPending()) return e;
  }
  return nullptr;
}

CGLinkFileInfo* CLinkFileSearch::ClearMark(CGLinkFileManager& link) {
  CGLinkFileInfo* e = GetMarkedEntry(link);
  if (e) e->SetPending(0);
  // Computed anew, since other marks or gaps may remain among the own members.
  link.SetGapPresent(HasGapOrMark(link) ? 1 : 0);
  return e;
}

int CLinkFileSearch::CountMarked(const CGLinkFileManager& link) {
  int n = 0;
  for (CGLinkFileInfo* e = FirstOf(link.GetGroup(ELinkGroup::kOwn)); e; e = NextOf(e)) n += e->IsPending() != 0;
  return n;
}

int CLinkFileSearch::CountGaps(const CGLinkFileManager& link, ELinkGroup group) {
  int n = 0;
  for (CGLinkFileInfo* e = FirstOf(link.GetGroup(group)); e; e = NextOf(e)) n += e->HasNoTimes() ? 1 : 0;
  return n;
}

int CLinkFileSearch::CountFiles(const CGLinkFileManager& link, ELinkGroup group) {
  int n = 0;
  for (CGLinkFileInfo* e = FirstOf(link.GetGroup(group)); e; e = NextOf(e)) n += e->GetChildCount();
  return n;
}

bool CLinkFileSearch::StartsWithGap(const CGLinkFileManager& link, ELinkGroup group) {
  const CGLinkFileInfo* e = FirstOf(link.GetGroup(group));
  return e && e->HasNoTimes();
}

SFAGuid CLinkFileSearch::GetChainEndId(const CGLinkFileManager& link) {
  // Next candidates decide the end if there are any; their last entry gives its own id.
  if (const CGLinkFileInfo* next = LastOf(link.GetGroup(ELinkGroup::kNext))) return OwnId(*next);
  const CGLinkFileInfo* last = LastOf(link.GetGroup(ELinkGroup::kOwn));
  if (!last) return SFAGuid{};
  // A growing last member will be replaced by its completed listing, so the end lies in front of
  // it, at the id it names as preceding.
  return last->GetStillRecording() ? PrecedingId(*last) : OwnId(*last);
}

}  // namespace ost
