// Joining the files of one recording: members taken in before the first file, after the last
// one or into a gap between two members, with the document-wide data numbers and everything
// that refers to them kept consistent, the size of a document limited, a file that the data
// server is still recording grown, and a partner document paired.
#include "model/document/DataDocLink.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <thread>

#include "dataserver/FileDownloadMgr.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "foundation/SystemUtil.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "platform/PathCompare.h"
#include "platform/window/MessageQueue.h"
#include "resources/ResourceIds.h"
#include "settings/SettingFile.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// These defaults serve until SetLinkSearch or SetLinkShell installs another object, and a null set
// there brings them back. The pointers own nothing: whoever installs a search or shell must keep
// it alive while it is installed.
ILinkSearch gDefaultSearch;
ILinkSearch* gSearch = nullptr;
ILinkShell gDefaultShell;
ILinkShell* gShell = nullptr;

// Whole intervals in a span of seconds, toward zero as a cast to int does, held within a range
// that no sum of document counts can overflow.
int64_t WholeIntervals(double seconds, double interval) {
  const double q = seconds / interval;
  // An interval of zero gives an infinite quotient, held at the bound with its sign, or for 0/0 a
  // NaN, which fails both comparisons and counts as 0. Clamping comes before the cast because
  // casting a double outside the int64_t range is undefined.
  if (!std::isfinite(q)) return q > 0 ? 4 * kMaxDocumentData : (q < 0 ? -4 * kMaxDocumentData : 0);
  const double bound = 4.0 * static_cast<double>(kMaxDocumentData);
  return static_cast<int64_t>(std::clamp(q, -bound, bound));
}

// The data count of an entry, held within the same range.
int64_t EntryCount(const CGLinkFileInfo& entry) {
  // The subtraction is done in 128 bits because two int64_t numbers can lie further apart than
  // int64_t can hold. An entry from 100 to 199 counts 100; one whose last number lies before its
  // first counts zero or less.
  const __int128 n = static_cast<__int128>(entry.GetLastDataNumber()) - entry.GetFirstDataNumber() + 1;
  const __int128 bound = 4 * static_cast<__int128>(kMaxDocumentData);
  return static_cast<int64_t>(std::clamp(n, -bound, bound));
}

CGLinkFileInfo* FirstEntry(const CGLinkFileManager* link, ELinkGroup group) {
  CGCore* node = link ? link->GetGroup(group) : nullptr;
  return node ? CGCast<CGLinkFileInfo>(node->GetFirstChild()) : nullptr;
}

CGLinkFileInfo* NextEntry(const CGLinkFileInfo* entry) {
  return entry ? CGCast<CGLinkFileInfo>(entry->GetNextSibling()) : nullptr;
}

// Walks the document's own group from its end, so gaps are filled from the last pending file
// backwards. AddLinkedFile clears the pending mark after a join, and the next call then finds the
// entry before it.
CGLinkFileInfo* LastPendingEntry(const CGLinkFileManager* link) {
  CGCore* own = link ? link->GetGroup(ELinkGroup::kOwn) : nullptr;
  for (CGCore* c = own ? own->GetLastChild() : nullptr; c; c = c->GetPrevSibling()) {
    if (auto* entry = CGCast<CGLinkFileInfo>(c); entry && entry->IsPending()) return entry;
  }
  return nullptr;
}

// Counts the joins a side can give, not its entries: an entry without times is never joined by
// itself, it moves over together with the entry behind it when AddLinkedFile joins that one.
int64_t CountWithTimes(const CGLinkFileManager* link, ELinkGroup group) {
  int64_t n = 0;
  for (CGLinkFileInfo* e = FirstEntry(link, group); e; e = NextEntry(e)) n += !e->HasNoTimes();
  return n;
}

int64_t CountPending(const CGLinkFileManager* link) {
  int64_t n = 0;
  for (CGLinkFileInfo* e = FirstEntry(link, ELinkGroup::kOwn); e; e = NextEntry(e)) n += e->IsPending() != 0;
  return n;
}

// These kinds decide whether the clock time between two files becomes placeholder data. The start
// set also takes 7, which the stop set does not.
bool IsStopByInterruption(int kind) { return kind == 3 || kind == 8; }
bool IsStartByInterruption(int kind) { return kind == 3 || kind == 7 || kind == 8; }
// A first or last block whose outer end is of one of these kinds is taken as the end of the
// recording: with no candidate left, the side is not expected to grow through the download.
bool IsManualOrTriggered(int kind) { return kind == 1 || kind == 4; }

// The reader of a member (null when it did not open), closed when the operation ends in any way.
class CMemberReader {
 public:
  explicit CMemberReader(IFileAccess* reader) : reader_(reader) {}
  ~CMemberReader() {
    if (reader_) GetReaderOpener().Close(reader_);
  }
  // Copying is barred because each copy would close the same reader again in its destructor.
  CMemberReader(const CMemberReader&) = delete;
  CMemberReader& operator=(const CMemberReader&) = delete;
  IFileAccess* get() const { return reader_; }

 private:
  IFileAccess* reader_;
};

// The blocks of a member not yet linked: given up unless released.
class CPendingBlocks {
 public:
  ~CPendingBlocks() {
    if (placeholder) placeholder->Dispose();
    if (member) member->Dispose();
  }
  // Call this only once both blocks are linked into the block manager. Called earlier, a later
  // failure would leak them; left out, the destructor would dispose of blocks that the document is
  // using.
  void Release() { placeholder = member = nullptr; }
  CGFileBlock* placeholder = nullptr;
  CGFileBlock* member = nullptr;
};

// The byte-exact base name of a path: its part after the last separator.
CString BaseNameOf(const CString& path) {
  // Starting at -1 makes a path without a separator come back whole, since Mid(0) is then taken.
  // "a/b.dat" has its cut at 1 and gives "b.dat"; a path ending in a separator gives an empty
  // name, which IsPlainBaseName refuses.
  int cut = -1;
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == u'/' || path[i] == u'\\') cut = i;
  }
  return path.Mid(cut + 1);
}

// A name the download manager may be handed: no separator, no parent step, not empty.
bool IsPlainBaseName(const CString& name) {
  if (name.IsEmpty() || name == u"." || name == u"..") return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    const char16_t c = name[i];
    // The colon is refused as well, since on Windows "C:x" names a drive and "x:y" a stream of a
    // file rather than a plain file.
    if (c == u'/' || c == u'\\' || c == u':' || c < 0x20) return false;
  }
  return true;
}

// The partner path is compared as the link search names it, without regard to case.
bool SamePathIgnoringCase(const char16_t* a, const CString& b) {
  const CString left(a);
  // Equal lengths are a precondition of the loop, which indexes both texts with one counter.
  if (left.GetLength() != b.GetLength()) return false;
  for (int i = 0; i < left.GetLength(); ++i) {
    char16_t x = left[i];
    char16_t y = b[i];
    // Only the letters A to Z are folded. Other letters, and the two kinds of separator, must
    // match exactly.
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// ---- The progress

void CLinkProgress::Reset(int64_t total, int captionId) {
  ResetProgressFlags();
  // The counts, caption and text are written and read here under this one lock, so a reader in
  // another thread cannot see a new total with an old count.
  std::lock_guard<std::mutex> hold(HolderLock());
  total_ = total;
  done_ = 0;
  captionId_ = captionId;
  text_.Empty();
}

void CLinkProgress::Step() {
  {
    std::lock_guard<std::mutex> hold(HolderLock());
    // The count stops at the total, so surplus steps cannot push the position past the maximum of
    // the range.
    if (done_ < total_) ++done_;
  }
  // The hook runs after the inner scope has released the lock. It receives this object and may ask
  // for GetDone or GetTotal, which lock the same mutex; calling it under the lock would then
  // deadlock.
  if (hook_) hook_(*this);
}

// Fills the bar whatever was done. The loops also call it when they stop early, so a full bar does
// not tell that every member joined.
void CLinkProgress::Finish() {
  std::lock_guard<std::mutex> hold(HolderLock());
  done_ = total_;
}

void CLinkProgress::SetText(const CString& text) {
  std::lock_guard<std::mutex> hold(HolderLock());
  text_ = text;
}

int64_t CLinkProgress::GetDone() {
  std::lock_guard<std::mutex> hold(HolderLock());
  return done_;
}

int64_t CLinkProgress::GetTotal() {
  std::lock_guard<std::mutex> hold(HolderLock());
  return total_;
}

void CLinkProgress::GetProgressRange(double& minimum, double& maximum) {
  std::lock_guard<std::mutex> hold(HolderLock());
  minimum = 0;
  maximum = static_cast<double>(total_);
}

void CLinkProgress::GetProgressPosition(double& position) {
  std::lock_guard<std::mutex> hold(HolderLock());
  position = static_cast<double>(done_);
}

void CLinkProgress::GetProgressTitle(CString& text) {
  int id = 0;
  {
    std::lock_guard<std::mutex> hold(HolderLock());
    // The id is copied under the lock and the text loaded after it, so the lock is not held while
    // resources are read.
    id = captionId_;
  }
  text = LoadLangString(static_cast<unsigned>(id));
  // Only the linking caption has a built-in text; another id whose string is not found gives an
  // empty title.
  if (text.IsEmpty() && id == kLinkingCaptionId) text = u"Linking...";
}

void CLinkProgress::GetProgressMessage(CDC*, CFont*, int, CString& text) {
  std::lock_guard<std::mutex> hold(HolderLock());
  text = text_;
}

// ---- The ports' defaults

void ILinkSearch::UpdateSide(CGLinkFileManager& link, ELinkGroup side) {
  // Moves the joined entries of one side into the own group. Both groups must exist. The entries
  // are collected first and moved afterwards, because moving one takes it out of the sibling chain
  // that the loop is walking.
  CGCore* group = link.GetGroup(side);
  CGCore* own = link.GetGroup(ELinkGroup::kOwn);
  std::vector<CGLinkFileInfo*> taken;
  for (CGCore* c = group->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* entry = CGCast<CGLinkFileInfo>(c);
    if (!entry) continue;
    for (int i = 0; i < entry->GetChildCount(); ++i) {
      // One flagged path is enough to count the entry as joined. AddLinkedFile sets the flag of
      // the path it joined, and flag 0 of an entry without times that goes along with it, so the
      // flags must be set before this call.
      if (entry->GetPathFlag(i)) {
        taken.push_back(entry);
        break;
      }
    }
  }
  if (side == ELinkGroup::kPrevious) {
    // The nearest previous file is first among the candidates and goes in front last.
    for (CGLinkFileInfo* entry : taken) {
      // With candidates P1 (nearest) and P2 both taken, P1 is prepended and then P2, which leaves
      // the own group as P2, P1, then the earlier members.
      entry->SetLoaded(1);
      entry->PrependTo(own);
    }
  } else {
    for (CGLinkFileInfo* entry : taken) {
      entry->SetLoaded(1);
      entry->AppendTo(own);
    }
  }
}

int32_t ILinkSearch::ReadCandidateHeader(const char16_t* path, _SFAFileHeader& header) {
  return ReadFileHeader(path, &header);
}

uint32_t ILinkSearch::NowMs() { return GetTickCount(); }

void ILinkSearch::PumpWhileWaiting() {
  MSG msg;
  // At most one message is handled per call, so that WaitForLinkSearch can look at the search and
  // the time limit between two messages.
  if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit stays for the loop that owns it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      // The quit just posted can be taken out again by the next call; the short sleep keeps the
      // wait from spinning on it at full speed.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return;
  }
  // With no message waiting, the thread yields for about a millisecond instead of polling without
  // a pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ILinkSearch& GetLinkSearch() { return gSearch ? *gSearch : gDefaultSearch; }
void SetLinkSearch(ILinkSearch* search) { gSearch = search; }

bool WaitForLinkSearch(ILinkSearch& search, CGLinkFileManager& link) {
  const uint32_t start = search.NowMs();
  // A negative limit is held at zero, since the cast would turn it into a wait of many days. With
  // a limit of zero a search that is already finished still gives true, because the loop tests
  // that first.
  const uint32_t limit = static_cast<uint32_t>(std::max(search.GetWaitLimitMs(), 0));
  while (!search.IsSearchFinished(link)) {
    // The unsigned difference stays right when the tick counter wraps: a start at 0xFFFFFFF0 and a
    // reading of 0x10 give 0x20, which is 32 ms.
    if (search.NowMs() - start >= limit) return false;
    search.PumpWhileWaiting();
  }
  return true;
}

void ILinkShell::PostErrorMessage(int code) { GetDataDocApplication().ShowErrorMessage(code); }

bool ILinkShell::DownloadWantsProgress(CGDataDoc& doc) {
  return doc.GetDownloadManager() && doc.GetDownloadManager()->ShowsProgress();
}

bool ILinkShell::IsDownloadLogging(CGDataDoc& doc) {
  return doc.GetDownloadManager() && doc.GetDownloadManager()->HasLoggingId();
}

// Zero means success, as DownloadMember reads it; without a manager the answer is -1. For a file
// still being recorded the base name is not used: the manager is asked for its logging file, and
// the name it is given room for is dropped.
int ILinkShell::DownloadFile(CGDataDoc& doc, const CString& baseName, bool recording) {
  CGZRFileDownloadMgr* manager = doc.GetDownloadManager();
  if (!manager) return -1;
  if (recording) {
    std::u16string name;
    return manager->DownloadLoggingFile(name);
  }
  return manager->DownloadListedFile(std::u16string(baseName.c_str()), true);
}

ILinkShell& GetLinkShell() { return gShell ? *gShell : gDefaultShell; }
void SetLinkShell(ILinkShell* shell) { gShell = shell; }

// ---- Link entries and the limit

CGLinkFileInfo* CGDataDoc::MakeLinkEntry(const char16_t* path) const {
  // Builds a next or previous candidate from a file's header and gives null unless the file
  // belongs to this recording: its kind code, recording id and header text must all agree with the
  // document. The caller receives an entry that is in no group yet.
  if (!path || !blocks_) return nullptr;
  _SFAFileHeader header;
  ClearRecord(header);
  if (GetLinkSearch().ReadCandidateHeader(path, header) != kFaOk) return nullptr;
  // Bits 2-9 of the kind code differ between files of one recording.
  constexpr uint32_t kVariantBits = 0x3FCu;
  // The variant bits are masked out on both sides: 0x1004 and 0x1008 both become 0x1000 and match,
  // while 0x1005 keeps its lowest bit and is refused.
  if ((header.familyCode & ~kVariantBits) != (GetFileKindCode() & ~kVariantBits)) return nullptr;
  // A placeholder stands for a gap and not for a file, so the walk goes back to the last block
  // that is not one. If there is none, or it has no batch information, the recording id is not
  // compared.
  const CGFileBlock* last = blocks_->GetLastBlock();
  while (last && last->IsPlaceholder()) last = static_cast<const CGFileBlock*>(last->GetPrevSibling());
  if (last && last->GetBatchInfo() && !(header.recordingId == last->GetBatchInfo()->GetBatchTime())) return nullptr;
  // The length is bounded by the size of the header field, which may be filled to its end without
  // a terminator.
  CString text(header.serialNumber, static_cast<int>(WideLength(header.serialNumber, kHeaderTextUnits)));
  if (text.Left(kHeaderTextUnits) != headerText_) return nullptr;
  CGLinkFileInfo* entry = CreateLinkFileInfo(nullptr, 0);
  if (!entry) return nullptr;
  // The fill takes the size from the file system too.
  entry->FillFromHeader(header, path, download_ ? kLinkSourceServer : 0);
  entry->SetPending(0);
  if (!entry->AddPath(path, 0)) {
    // The entry is in no group, so nobody else would dispose of it.
    entry->Dispose();
    return nullptr;
  }
  return entry;
}

namespace {

SFAGuid ToLinkId(const DSGuid& id) {
  SFAGuid out{};
  // The first three fields are put together from the lowest byte up, so the result does not depend
  // on the byte order of the machine: bytes 78 56 34 12 give 0x12345678. The last eight bytes are
  // copied in their order.
  out.data1 = static_cast<uint32_t>(id[0]) | static_cast<uint32_t>(id[1]) << 8 | static_cast<uint32_t>(id[2]) << 16 |
              static_cast<uint32_t>(id[3]) << 24;
  out.data2 = static_cast<uint16_t>(id[4] | id[5] << 8);
  out.data3 = static_cast<uint16_t>(id[6] | id[7] << 8);
  for (int i = 0; i < 8; ++i) out.data4[i] = id[static_cast<size_t>(8 + i)];
  return out;
}

int32_t MillisecondsOfFraction(double fraction) {
  if (!std::isfinite(fraction)) return 0;
  // The upper bound of 999 keeps the value a valid millisecond part: 0.5 gives 500, and 0.9996
  // gives 999 rather than a 1000 that would belong to the next second.
  return static_cast<int32_t>(std::clamp(fraction * 1000.0, 0.0, 999.0));
}

}  // namespace

CGLinkFileInfo* CGDataDoc::MakeServerLinkFileInfo(const CGZRFileSrvDataFile& file) {
  const SFileSrvDataFileInfo& info = file.GetInfo();
  // A file that already has a local copy is named by it; otherwise the entry gets the path the
  // download will write to.
  const std::u16string path = file.GetLocalPath().empty() ? file.GetDownloadPath() : file.GetLocalPath();
  if (path.empty() || CString(path.c_str()).GetLength() > kMaxLinkPathUnits) return nullptr;
  CGLinkFileInfo* entry = CreateLinkFileInfo(nullptr, 0);
  if (!entry) return nullptr;
  // The server counts in 64 bits; a range past the signed range is held at its end.
  constexpr uint64_t kMaxNumber = static_cast<uint64_t>(INT64_MAX);
  const int64_t first = static_cast<int64_t>(std::min(info.firstDataNumber, kMaxNumber));
  const int64_t count = static_cast<int64_t>(info.dataCount);
  entry->SetFirstDataNumber(first);
  // The comparison is arranged so that the sum is formed only when it fits. First 100 with count
  // 50 gives last 149; count 0 gives last 99, an empty range that EntryCount reads as 0.
  entry->SetLastDataNumber(first > INT64_MAX - count ? INT64_MAX : first + count - 1);
  entry->SetStartTimeParts(info.startTime.seconds, MillisecondsOfFraction(info.startTime.fraction));
  entry->SetEndTimeParts(info.endTime.seconds, MillisecondsOfFraction(info.endTime.fraction));
  // The server reports the recorder's own start and stop codes.
  entry->SetStartCause(MapNktStartMode(static_cast<int32_t>(std::min<uint32_t>(info.startCause, 0x7FFFFFFF))));
  entry->SetStopCause(MapNktStopMode(static_cast<int32_t>(std::min<uint32_t>(info.stopCause, 0x7FFFFFFF))));
  entry->SetContinuationNumber(static_cast<int32_t>(info.linkValue));
  entry->SetTimeField(0, ToLinkId(info.secondId));
  entry->SetTimeField(1, ToLinkId(info.fileId));
  entry->SetTimeField(3, ToLinkId(info.sequenceId));
  entry->SetFileSize(static_cast<int64_t>(std::min(info.size, kMaxNumber)));
  entry->SetSourceKind(kLinkSourceServer);
  // The condition covers the whole "or": either the flag or the logging ids make the entry one
  // that is still recording. AddNextMember later relies on this to drop the local copy.
  entry->SetStillRecording(info.flag != 0 || file.CarriesLoggingIds() ? 1 : 0);
  if (!entry->AddPath(path.c_str(), 0)) {
    entry->Dispose();
    return nullptr;
  }
  return entry;
}

// Tells whether the entry, or by default the first next candidate, may join behind without taking
// the document over its size limit. OpenMember asks again right before each join, because earlier
// joins have changed the count.
int CGDataDoc::CanAddNext(const CGLinkFileInfo* entry) const {
  if (!entry) entry = FirstEntry(link_, ELinkGroup::kNext);
  const CGFileBlock* last = blocks_ ? blocks_->GetLastBlock() : nullptr;
  if (!entry) {
    // With no candidate at hand, only a running download can bring a further file, so a document
    // without one answers no.
    if (!download_ || !last || !last->GetBasicFileInfo()) return 0;
    if (IsManualOrTriggered(last->GetBasicFileInfo()->GetStopCondition())) return 0;
    ILinkShell& shell = GetLinkShell();
    auto& self = const_cast<CGDataDoc&>(*this);
    // The condition spans both tests: a download that is not logging gives 1 at once, and a
    // logging one gives 1 only in state 2.
    return !shell.IsDownloadLogging(self) || shell.GetDownloadState(self) == 2 ? 1 : 0;
  }
  if (!securedFamily_ && entry->HasNoTimes()) return 0;
  int64_t h = GetDataCount() + EntryCount(*entry);
  if (entry->HasNoTimes()) {
    // An entry without times is joined together with its follower, so the follower's data must fit
    // too.
    if (const CGLinkFileInfo* next = NextEntry(entry)) h += EntryCount(*next);
  } else if (last && last->GetBasicFileInfo()) {
    const double interval = GetSamplingIntervalForDivision();
    // The added half interval turns the later truncation into rounding. With an interval of 1 s, a
    // last scan at 100.0 s and a start at 103.1 s, the span is 3.6 and gives 3 whole intervals.
    const double g = entry->GetStartTime() - last->GetBasicFileInfo()->GetLastScanSeconds() + interval / 2;
    h += WholeIntervals(g, interval) - (last->GetLoggingFlag() ? last->GetDataCount() : 0) - 1;
  }
  // The limit itself is allowed: a sum equal to kMaxDocumentData gives 1, one more gives 0.
  return h < kMaxDocumentData + 1 ? 1 : 0;
}

// The mirror of CanAddNext for the front of the document: the clock gap runs from the entry's end
// to the first block's start, and a missing candidate is judged by how the first block started.
int CGDataDoc::CanAddPrevious(const CGLinkFileInfo* entry) const {
  if (!entry) entry = FirstEntry(link_, ELinkGroup::kPrevious);
  const CGFileBlock* first = blocks_ ? blocks_->GetFirstBlock() : nullptr;
  if (!entry) {
    if (!download_ || !first || !first->GetBasicFileInfo()) return 0;
    return IsManualOrTriggered(first->GetBasicFileInfo()->GetStartCondition()) ? 0 : 1;
  }
  if (!securedFamily_ && entry->HasNoTimes()) return 0;
  int64_t d = GetDataCount() + EntryCount(*entry);
  if (entry->HasNoTimes()) {
    if (const CGLinkFileInfo* next = NextEntry(entry)) d += EntryCount(*next);
  } else if (first) {
    const double interval = GetSamplingIntervalForDivision();
    const double g = first->GetStartTime() - entry->GetEndTime() + interval / 2;
    // Two files lying 3 intervals apart have 2 points missing between them, hence the one taken
    // off.
    d += WholeIntervals(g, interval) - 1;
  }
  return d < kMaxDocumentData + 1 ? 1 : 0;
}

// The entry's own data is not added to the count, because the placeholder it goes into is already
// part of the document's total. Only time lost at the edges of the gap can make the document
// longer.
int CGDataDoc::CanFillGap(const CGLinkFileInfo* entry) const {
  if (!entry) entry = LastPendingEntry(link_);
  if (!entry || !blocks_) return 0;
  const int64_t total = GetDataCount();
  const CGFileBlock* gap = blocks_->FindPlaceholder(entry->GetFirstDataNumber(), entry->GetLastDataNumber());
  const auto* a = gap ? static_cast<const CGFileBlock*>(gap->GetPrevSibling()) : nullptr;
  const auto* b = gap ? static_cast<const CGFileBlock*>(gap->GetNextSibling()) : nullptr;
  // Without a placeholder between two blocks that have file information, no edge can be measured,
  // and only the present total is tested.
  if (!a || !b || !a->GetBasicFileInfo() || !b->GetBasicFileInfo()) return total < kMaxDocumentData + 1 ? 1 : 0;
  const double interval = GetSamplingIntervalForDivision();
  int64_t d = total;
  const CGBasicFileInfo& ai = *a->GetBasicFileInfo();
  const CGBasicFileInfo& bi = *b->GetBasicFileInfo();
  // The data numbers run on across this edge although the recording was interrupted, so the
  // placeholder does not contain the lost time. If the block before ends with number 499, the
  // entry begins with 500 and starts 10 s later at a 1 s interval, 9 points are added.
  if (entry->GetFirstDataNumber() == ai.GetLastScan() + 1 && IsStopByInterruption(ai.GetStopCondition())) {
    d += WholeIntervals(entry->GetStartTime() - ai.GetLastScanSeconds() + interval / 2, interval) - 1;
  }
  if (bi.GetFirstScan() == entry->GetLastDataNumber() + 1 && IsStartByInterruption(bi.GetStartCondition())) {
    d += WholeIntervals(b->GetStartTime() - entry->GetEndTime() + interval / 2, interval) - 1;
  }
  return d < kMaxDocumentData + 1 ? 1 : 0;
}

void CGDataDoc::ReportTooManyData() {
  // The flag outlasts this join: it ends the loops over gaps and over the members of a link file,
  // and UpdateLinkSideCommand disables the link commands while it is set.
  linkLimit_ = 1;
  linkProgress_->Finish();
  if (!GetDataDocApplication().IsPrintMode()) GetDataDocApplication().ShowErrorMessage(kErrorTooManyData);
}

// ---- Members

CGFileBlock* CGDataDoc::MakeGapPlaceholder(int64_t length, int gapFlag) {
  // Callers pass gap flag 1 when the length comes from data numbers and 0 when it comes from clock
  // times. The new block belongs to the caller until it is linked, and a failed allocation travels
  // as bad_alloc to AddLinkedFile, which reports it.
  CGFileBlock* block = CGFileBlock::Create(nullptr, 0, u"", 0);
  if (!block) throw std::bad_alloc();
  block->MakePlaceholder(length, gapFlag);
  return block;
}

void CGDataDoc::TakeMemberMarks(const CGFileBlock& block, int64_t offset, bool reverse, const CString& path) {
  // The member's own settings file holds its marks as the user left them (messages included);
  // only a member without one, or with no marks in it, takes its messages as they were recorded.
  if (!ApplyMemberMarks(path.c_str(), offset)) {
    const int n = block.GetMessageCount();
    std::vector<const SMarkRecord*> messages;
    messages.reserve(static_cast<size_t>(n));
    // For a member joined in front the messages are handed over last to first, so three messages
    // go as 2, 1, 0.
    for (int k = 0; k < n; ++k) messages.push_back(block.GetMessage(reverse ? n - 1 - k : k));
    editMarks_->AddMarks(messages, offset);
  }
  editMarks_->DropEmptyBackfills();
  ApplyMemberNotes(path.c_str(), offset);
  ApplyMemberComments(path.c_str(), offset);
}

// Only collects the values and changes no channel, so a read that fails halfway leaves the
// document as it was. The list may then be partly filled and the callers drop it.
int CGDataDoc::ReadCalibration(IFileAccess& reader, SCalibrationValues& values) const {
  values.clear();
  if (!channels_ || channels_->GetChannelCount() == 0) return 0;
  for (int i = 0; i < channels_->GetChannelCount(); ++i) {
    CGKtDefaultChSetting* setting = channels_->GetChannelSetting(i);
    // A missing setting is skipped without closing up the index, which must keep naming the same
    // channel in the reader.
    if (!setting) continue;
    // The loop ends at the first analysis channel, so neither it nor the channels behind it are
    // asked from the file.
    if (setting->GetChannelKind() == kAnalysisChannelKind) break;
    _SFAChannelInfo record;
    ClearRecord(record);
    if (reader.GetChannelInfo(i, &record) != kFaOk) return 0;
    values.emplace_back(setting, record.inputCorrection);
  }
  return 1;
}

void CGDataDoc::ApplyCalibration(const SCalibrationValues& values) {
  // The list holds pointers to the channel settings, so it must be applied while those settings
  // still exist.
  for (const auto& [setting, value] : values) setting->SetCalibrationValue(value);
}

int CGDataDoc::RefreshCalibration(IFileAccess& reader) {
  SCalibrationValues values;
  if (!ReadCalibration(reader, values)) return 0;
  ApplyCalibration(values);
  return 1;
}

// Runs the tests common to every join and gives null when the member cannot be opened. The size is
// tested before the download, so that a file too large for the document is not fetched in vain.
// Whoever gets the reader must close it, which CMemberReader does.
IFileAccess* CGDataDoc::OpenMember(CGLinkFileInfo& entry, int pathIndex, ELinkGroup side, CString& path) {
  if (HasHostName() || !blocks_) return nullptr;
  const int fits = side == ELinkGroup::kPrevious ? CanAddPrevious(&entry)
                   : side == ELinkGroup::kNext   ? CanAddNext(&entry)
                                                 : CanFillGap(&entry);
  if (!fits) {
    ReportTooManyData();
    return nullptr;
  }
  // The download is asked for a file before or after the others, not for a gap.
  if (side != ELinkGroup::kOwn && download_ && DownloadMember(entry, pathIndex) != 0) return nullptr;
  path = CString(entry.GetPath(pathIndex));
  return GetReaderOpener().Open(path.c_str());
}

void CGDataDoc::TakeMemberOperationLog(IFileAccess& reader) {
  sortStatus_.SetDefaultSortApplied(0);
  int32_t logCount = 0;
  // The count only serves to find out whether the reader has an operation log at all; its value is
  // not used.
  if (reader.GetOperationLogCount(&logCount) == kFaOk) GetDataDocLists().LoadOperationLog(*this, reader);
}

int CGDataDoc::JoinMemberSamples(IFileAccess& reader, CGFileBlock& member, int mode) {
  TakeMemberOperationLog(reader);
  // Files of the 0x0A and 0x0B families read their calibration again when a member joins in
  // front, the others when one joins behind.
  const uint32_t family = GetFileFamily();
  // With mode 1 for a join in front and 0 for one behind, family 0x0A reads at mode 1 (true equals
  // true) but not at mode 0, while any other family reads at mode 0 (false equals false) but not
  // at mode 1.
  const bool readsCalibration = (family == 0x0A || family == 0x0B) == (mode == 1);
  SCalibrationValues calibration;
  // The values are read before the samples load, so that a failing read ends the join with the
  // channels untouched, and they are applied only when the samples are in.
  if (readsCalibration && !ReadCalibration(reader, calibration)) return 0;
  if (!channels_ || !channels_->LoadFileBlock(reader, member, mode)) return 0;
  ApplyCalibration(calibration);
  return 1;
}

// Runs when the member's block and samples are already in the document. The offset is the
// document-wide number of the member's first point, and marks, notes, comments and images are all
// placed with it, so data numbers must have been shifted before.
int CGDataDoc::FinishMemberJoin(IFileAccess& reader, CGFileBlock& member, int64_t offset, bool inFront,
                                const CString& path) {
  UpdateSignatureCommandState();
  GetDataDocLists().BuildLists(*this, reader);
  TakeMemberMarks(member, offset, inFront, path);
  if (!AddImageMarksOfBlock(member, offset)) return 0;
  // The manager is tested after the images were added because that step creates it for the first
  // block with image marks. The stored states need the images in place, and the bar is rebuilt
  // last to show them.
  if (HasImageMarkManager()) {
    ApplyMemberImageStates(path.c_str());
    RebuildImageBar();
  }
  return 1;
}

// Joins a file in front: measures the gap to the present first block, prepares the placeholder and
// the member, then links both and renumbers what was there. Everything up to the linking may fail
// and then disposes of the prepared blocks.
int CGDataDoc::AddPreviousMember(CGLinkFileInfo& entry, int pathIndex) {
  CString path;
  CMemberReader opened(OpenMember(entry, pathIndex, ELinkGroup::kPrevious, path));
  if (!opened.get()) return 0;
  IFileAccess& reader = *opened.get();
  CGFileBlock* first = blocks_->GetFirstBlock();
  if (!first) return 0;
  CPendingBlocks made;
  const double interval = GetSamplingIntervalForDivision();
  if (!entry.HasContinuationNumber()) {
    const int64_t firstNumber = first->GetBasicFileInfo() ? first->GetBasicFileInfo()->GetFirstScan() : 0;
    // Without a continuation number the gap follows from data numbers: an entry ending at 499
    // before a block starting at 600 leaves 100 points. Adjoining or overlapping numbers give zero
    // or less and no placeholder.
    const int64_t c = firstNumber - entry.GetLastDataNumber() - 1;
    if (c > 0) made.placeholder = MakeGapPlaceholder(c, 1);
  } else {
    const int stop = entry.GetStopCause();
    const int start = first->GetBasicFileInfo() ? first->GetBasicFileInfo()->GetStartCondition() : 0;
    if (stop == 3 || stop == 8 || stop == 9 || IsStartByInterruption(start)) {
      const double g = first->GetStartTime() - entry.GetEndTime() + interval / 2;
      // One interval is the normal distance between neighbouring points, so only two or more mean
      // lost data: 5 intervals make a placeholder of 4 points. Clocks that overlap give 0.
      const int64_t q = g > 0 ? WholeIntervals(g, interval) : 0;
      if (q >= 2) made.placeholder = MakeGapPlaceholder(q - 1, 0);
    }
  }
  made.member = blocks_->AddFileBlock(reader, path.c_str());
  if (!made.member || !JoinMemberSamples(reader, *made.member, 1)) return 0;

  CGFileBlock* member = made.member;
  if (CGFileBlock* placeholder = made.placeholder) {
    blocks_->PrependBlock(placeholder);
    // The data already there moves back by each block's count as the block goes in front. With a
    // placeholder of 100 and a member of 500, a mark at 10 moves to 110 and then to 610 and stays
    // on the same point.
    ShiftAllDataNumbers(placeholder->GetDataCount());
  }
  blocks_->PrependBlock(member);
  made.Release();
  ShiftAllDataNumbers(member->GetDataCount());
  blocks_->TakeReferenceFromLogging(member);
  return FinishMemberJoin(reader, *member, 0, true, path);
}

// A last block still being logged is replaced by the newer, longer reading of the same file;
// otherwise the file is appended as a new member.
int CGDataDoc::AddNextMember(CGLinkFileInfo& entry, int pathIndex) {
  const CGFileBlock* last = blocks_ ? blocks_->GetLastBlock() : nullptr;
  const int added =
      last && last->GetLoggingFlag() ? ReplaceLoggingBlock(entry, pathIndex) : AppendMember(entry, pathIndex);
  // This happens whether or not the join succeeded. The member's reader was closed when the call
  // above returned, so the file can be deleted. If the copy stayed, DownloadMember would find it
  // and not fetch the grown file next time.
  if (download_ && entry.GetStillRecording()) {
    // The local copy of a file still being recorded goes, but only a copy in the download
    // folder: the path comes from the server's list and is resolved before it is compared.
    const CString folder(download_->GetDownloadFolder().c_str());
    const char16_t* path = entry.GetPath(pathIndex);
    if (path && !folder.IsEmpty() && IsPathInsideFolder(path, folder.c_str())) DeleteFilePath(path);
  }
  return added;
}

int CGDataDoc::AppendMember(CGLinkFileInfo& entry, int pathIndex) {
  CString path;
  CMemberReader opened(OpenMember(entry, pathIndex, ELinkGroup::kNext, path));
  if (!opened.get()) return 0;
  IFileAccess& reader = *opened.get();
  CGFileBlock* last = blocks_->GetLastBlock();
  if (!last) return 0;
  CPendingBlocks made;
  const double interval = GetSamplingIntervalForDivision();
  if (!entry.HasContinuationNumber()) {
    // With no file information the number before the first point is taken as -1, so an entry that
    // starts at 0 needs no placeholder.
    const int64_t lastNumber = last->GetBasicFileInfo() ? last->GetBasicFileInfo()->GetLastScan() : -1;
    const int64_t c = entry.GetFirstDataNumber() - lastNumber - 1;
    if (c > 0) made.placeholder = MakeGapPlaceholder(c, 1);
  } else if (IsStartByInterruption(entry.GetStartCause()) && last->GetBasicFileInfo()) {
    const double g = entry.GetStartTime() - last->GetBasicFileInfo()->GetLastScanSeconds() + interval / 2;
    const int64_t q = g > 0 ? WholeIntervals(g, interval) : 0;
    if (q >= 2) made.placeholder = MakeGapPlaceholder(q - 1, 0);
  }
  made.member = blocks_->AddFileBlock(reader, path.c_str());
  if (!made.member) return 0;
  // The flag makes the next call of AddNextMember replace this block instead of appending another.
  made.member->SetLoggingFlag(entry.GetStillRecording());
  if (!JoinMemberSamples(reader, *made.member, 0)) return 0;

  CGFileBlock* member = made.member;
  if (made.placeholder) blocks_->AppendBlock(made.placeholder);
  // The offset is read after the placeholder is linked and before the member is: 1000 points and a
  // placeholder of 9 put the member at 1009.
  const int64_t offset = blocks_->GetDataCount();
  blocks_->AppendBlock(member);
  made.Release();
  currentBlock_ = member;

  _SFADeviceInfo device;
  ClearRecord(device);
  _SFAFileHeader header;
  ClearRecord(header);
  // Both records must be readable before the document's start time and first data number move to
  // the new file; otherwise they stay as they were. Of the device record only this success counts.
  if (reader.GetDeviceInfo(&device) == kFaOk && reader.GetFileHeader(&header) == kFaOk) {
    SetStartTime(header.firstScanTime.seconds, MillisecondsOf(header.firstScanTime));
    firstDataNumber_ = offset + header.firstScan;
  }
  return FinishMemberJoin(reader, *member, offset, false, path);
}

// Swaps the last, still growing block for a new reading of its file. No gap is measured, since the
// new block takes the place of the old one.
int CGDataDoc::ReplaceLoggingBlock(CGLinkFileInfo& entry, int pathIndex) {
  CString path;
  CMemberReader opened(OpenMember(entry, pathIndex, ELinkGroup::kNext, path));
  if (!opened.get()) return 0;
  IFileAccess& reader = *opened.get();
  CGFileBlock* old = blocks_->GetLastBlock();
  if (!old) return 0;
  CPendingBlocks made;
  made.member = blocks_->AddFileBlock(reader, path.c_str());
  if (!made.member) return 0;
  made.member->SetLoggingFlag(entry.GetStillRecording());
  // The old block must still be linked here, as its samples are what the new reading refreshes.
  // After ReplaceLastBlock the old pointer is not used again.
  if (!channels_ || !channels_->RefreshFileBlock(reader, *made.member, *old)) return 0;
  CGFileBlock* member = made.member;
  blocks_->ReplaceLastBlock(member);
  made.Release();
  currentBlock_ = member;
  // The total now contains the new block, so taking off its own count gives its start: 1250 points
  // with a block of 250 give 1000.
  const int64_t offset = blocks_->GetDataCount() - member->GetDataCount();
  std::vector<const SMarkRecord*> messages;
  for (int m = 0; m < member->GetMessageCount(); ++m) {
    const SMarkRecord* mark = member->GetMessage(m);
    // Marks with a trigger are left out when a growing file is read again.
    if (mark && !mark->trigger) messages.push_back(mark);
  }
  editMarks_->AddMarks(messages, offset);
  editMarks_->DropEmptyBackfills();
  _SFAFileHeader header;
  ClearRecord(header);
  if (reader.GetFileHeader(&header) == kFaOk) {
    SetStartTime(header.firstScanTime.seconds, MillisecondsOf(header.firstScanTime));
    firstDataNumber_ = offset + header.firstScan;
  }
  GetDataDocLists().BuildLists(*this, reader);
  return 1;
}

// Puts a file into the gap held for it. Unlike the joins at the ends, the block takes over numbers
// that the document already counts, so the steps differ: the placeholder is looked up, the
// channels are opened at that position, and then the block goes in.
int CGDataDoc::FillGapMember(CGLinkFileInfo& entry, int pathIndex) {
  CString path;
  CMemberReader opened(OpenMember(entry, pathIndex, ELinkGroup::kOwn, path));
  if (!opened.get()) return 0;
  IFileAccess& reader = *opened.get();
  CPendingBlocks made;
  made.member = blocks_->AddFileBlock(reader, path.c_str());
  if (!made.member) return 0;
  // The placeholder is found (a file that fits none is refused) and what remains of the gap
  // made before the samples join the channels; nothing can fail after they joined.
  CGFileBlockManager::CPlaceholderFill fill;
  if (!blocks_->PreparePlaceholderFill(*made.member, GetSamplingIntervalForDivision(), fill)) return 0;
  // The position is asked for while the placeholder still covers these numbers, before
  // FillPlaceholder changes the list of blocks.
  const int position = blocks_->GetDataBlockPosition(entry.GetFirstDataNumber());
  if (!InsertBlockChannels(reader, *made.member, position)) return 0;
  CGFileBlock* member = made.member;
  blocks_->FillPlaceholder(member, fill);
  made.Release();
  TakeMemberOperationLog(reader);
  const int64_t reference = GetReferenceDataNumber();
  if (reference != firstDataNumber_) {
    const CGFileBlock* before = static_cast<const CGFileBlock*>(member->GetPrevSibling());
    // If part of the gap remains in front of the member, the renumbering must start there, or that
    // remainder would keep its old numbers. When reference and first number are equal nothing is
    // shifted.
    const CGFileBlock* from = before && before->IsPlaceholder() ? before : member;
    ShiftDataNumbersFrom(blocks_->GetBlockOffset(from), reference - firstDataNumber_);
  }
  return FinishMemberJoin(reader, *member, blocks_->GetBlockOffset(member), false, path);
}

// ---- Candidate loops

bool CGDataDoc::IsOpenElsewhere(const char16_t* path) const {
  for (CGDataDoc* doc : GetDataDocApplication().GetOpenDataDocs()) {
    if (doc != this && doc->IsSamePath(path)) return true;
  }
  return false;
}

void CGDataDoc::NotifyMembersChanged() {
  TakeTrigMarkFlag(GetTrigMarkShow());
  ILinkShell& shell = GetLinkShell();
  shell.NotifyViews(*this, kNotifyGeneral);
  shell.NotifyViews(*this, kNotifyMembersAdded);
  shell.NotifySuperimposed(*this, kNotifySuperimposedMembers);
}

// Joins one file of a side, or fills one gap, and gives 1 if it did. An entry can list several
// paths to the same file; they are tried in order until one joins. The loops pass notify 0 and
// tell the views once at the end.
int CGDataDoc::AddLinkedFile(ELinkGroup side, int notify, int show) {
  if (!link_) return 0;
  const bool gap = side == ELinkGroup::kOwn;
  CGLinkFileInfo* first = gap ? LastPendingEntry(link_) : FirstEntry(link_, side);
  if (!first) return 0;
  CGLinkFileInfo* aside = nullptr;
  CGLinkFileInfo* entry = first;
  // In the secured family an entry without times comes with a follower. The follower is what gets
  // joined, and the entry set aside is flagged with it so that both leave the candidates.
  if (!gap && first->HasNoTimes() && NextEntry(first) && securedFamily_) {
    aside = first;
    entry = NextEntry(first);
  }
  if (entry->HasNoTimes() && !gap) return 0;
  const CString firstPath(entry->GetPath(0) ? entry->GetPath(0) : u"");
  ILinkShell& shell = GetLinkShell();
  try {
    for (int i = 0; i < entry->GetChildCount(); ++i) {
      const char16_t* path = entry->GetPath(i);
      // A file open in another document is passed over. If no path is left, the loop ends and that
      // document is brought to the front instead.
      if (!path || IsOpenElsewhere(path)) continue;
      if (show) linkProgress_->SetText(path);
      int added = 0;
      if (side == ELinkGroup::kPrevious)
        added = AddPreviousMember(*entry, i);
      else if (side == ELinkGroup::kNext)
        added = AddNextMember(*entry, i);
      else
        added = FillGapMember(*entry, i);
      if (!added) {
        // A member whose data joined before a later step failed is in the document: another
        // path of the same file must not join it twice.
        if (linkLimit_ || (blocks_ && blocks_->FindBlockByPath(path))) return 0;
        continue;
      }
      if (aside) aside->SetPathFlag(0, 1);
      entry->SetPathFlag(i, 1);
      if (gap) {
        // The mark is cleared before the search updates its own group; otherwise the next call
        // would pick the same entry again.
        entry->SetPending(0);
        GetLinkSearch().UpdateOwn(*link_);
      } else {
        GetLinkSearch().UpdateSide(*link_, side);
      }
      if (notify) NotifyMembersChanged();
      return 1;
    }
  } catch (const std::bad_alloc&) {
    if (!GetDataDocApplication().IsPrintMode()) shell.PostErrorMessage(kErrorNoMemoryForAllFiles);
    shell.BringDocumentToFront(firstPath.c_str());
    return 0;
  }
  shell.BringDocumentToFront(firstPath.c_str());
  return 0;
}

int CGDataDoc::AddPreviousLinkedFile(int notify, int show) {
  return AddLinkedFile(ELinkGroup::kPrevious, notify, show);
}
int CGDataDoc::AddNextLinkedFile(int notify, int show) { return AddLinkedFile(ELinkGroup::kNext, notify, show); }
int CGDataDoc::FillNextGap(int notify, int show) { return AddLinkedFile(ELinkGroup::kOwn, notify, show); }

void CGDataDoc::StartLinkProgress(int64_t total) {
  linkProgress_->Reset(total, kLinkingCaptionId);
  // DownloadMember reads this flag to decide whether a failed download must also complete the
  // progress.
  linkProgressShown_ = 1;
  GetDataDocApplication().ShowProgressDialog(*linkProgress_);
}

void CGDataDoc::FinishLinking() {
  NotifyMembersChanged();
  SetModifiedFlag(true);
  ILinkShell& shell = GetLinkShell();
  shell.UpdateLinkView(this, -1);
  CGCommonDoc* active = GetDataDocApplication().GetActiveDocument();
  // If another data document is active, its link view is refreshed too, since it may be the one on
  // screen.
  if (auto* other = CGCast<CGDataDoc>(active); other && other != this) shell.UpdateLinkView(other, -1);
}

int CGDataDoc::AddAllLinked() { return AddAllCandidates(true); }
int CGDataDoc::AddAllNextAndFill() { return AddAllCandidates(false); }

int CGDataDoc::AddAllCandidates(bool withPrevious) {
  if (HasHostName()) return 0;
  // The counts are taken before the first join, because joined entries leave their groups and a
  // later count would be smaller.
  const int64_t n = withPrevious ? CountWithTimes(link_, ELinkGroup::kPrevious) : 0;
  const int64_t m = CountWithTimes(link_, ELinkGroup::kNext);
  const int64_t k = CountPending(link_);
  if (n + m + k < 1) return 1;
  linkCancelled_ = 0;
  // The progress appears from 21 joins on, or for fewer when a download asks for it; AddFromSide
  // starts at 20.
  const bool progress = n + m + k > 20 || (download_ && GetLinkShell().DownloadWantsProgress(*this));
  if (progress) StartLinkProgress(n + m + k);
  bool failed = false;
  bool lastFailed = false;
  auto cancelled = [&] {
    // A cancel is kept in the member, so it still holds for the later loops and for the result
    // after the progress is gone.
    if (progress && linkProgress_->IsCancelled()) linkCancelled_ = 1;
    return linkCancelled_ != 0;
  };
  // The next side first, then the previous one; a failing member ends both. Gaps are filled
  // whatever their failures.
  for (ELinkGroup side : {ELinkGroup::kNext, ELinkGroup::kPrevious}) {
    const int64_t count = side == ELinkGroup::kNext ? m : n;
    for (int64_t i = 0; i < count && !failed && !cancelled(); ++i) {
      lastFailed = !AddLinkedFile(side, 0, 1);
      failed = lastFailed;
      if (!failed && progress) linkProgress_->Step();
    }
  }
  for (int64_t i = 0; i < k && !linkLimit_ && !cancelled(); ++i) {
    lastFailed = !FillNextGap(0, 1);
    if (!lastFailed && progress) linkProgress_->Step();
  }
  if (progress && lastFailed) linkProgress_->Finish();
  FinishLinking();
  linkProgressShown_ = 0;
  // Failed gaps do not lower the result; only a cancel or a failing member at one of the ends
  // gives 0.
  return linkCancelled_ || failed ? 0 : 1;
}

// Joins at most the wanted number of files, limited by what the side has. Nothing to join counts
// as success, and so does stopping at a member that fails: only a cancel gives 0.
int CGDataDoc::AddFromSide(ELinkGroup side, int64_t count) {
  const int64_t n = std::min(count, CountWithTimes(link_, side));
  if (n <= 0) return 1;
  linkCancelled_ = 0;
  const bool progress = n >= 20;
  if (progress) StartLinkProgress(n);
  for (int64_t i = 0; i < n; ++i) {
    if (progress && linkProgress_->IsCancelled()) {
      linkCancelled_ = 1;
      break;
    }
    if (!AddLinkedFile(side, 0, 1)) {
      if (progress) linkProgress_->Finish();
      break;
    }
    if (progress) linkProgress_->Step();
  }
  FinishLinking();
  return linkCancelled_ ? 0 : 1;
}

int CGDataDoc::AddNextLinkedFiles(int count) {
  if (!ReloadLinkFiles()) return 0;
  if (!WaitForSearch()) return 0;
  return AddFromSide(ELinkGroup::kNext, count);
}

int CGDataDoc::AddPreviousLinkedFiles(int count) {
  if (!ReloadLinkFiles()) return 0;
  if (!WaitForSearch()) return 0;
  return AddFromSide(ELinkGroup::kPrevious, count);
}

int CGDataDoc::AddNextFromList(const std::vector<CString>& paths) {
  if (HasHostName() || !link_) return 0;
  // The given paths replace a search of the folder as the source of candidates, and at most as
  // many joins as paths are tried.
  if (!GetLinkSearch().SetCandidates(*this, *link_, paths, ELinkGroup::kNext)) return 0;
  if (!WaitForSearch()) return 0;
  return AddFromSide(ELinkGroup::kNext, static_cast<int64_t>(paths.size()));
}

int CGDataDoc::AddPreviousFromList(const std::vector<CString>& paths) {
  if (HasHostName() || !link_) return 0;
  if (!GetLinkSearch().SetCandidates(*this, *link_, paths, ELinkGroup::kPrevious)) return 0;
  if (!WaitForSearch()) return 0;
  return AddFromSide(ELinkGroup::kPrevious, static_cast<int64_t>(paths.size()));
}

// ---- Searches, the whole link, lists and partners

int CGDataDoc::WaitForSearch() { return link_ && WaitForLinkSearch(GetLinkSearch(), *link_) ? 1 : 0; }

int CGDataDoc::ReloadLinkFiles() {
  if (HasHostName() || !link_) return 0;
  const int changed = GetLinkSearch().Search(*this, *link_);
  if (changed) GetLinkShell().UpdateLinkView(this, -1);
  return changed;
}

// Gives 0 only for a failed download. Whether the search found a change is not passed on, unlike
// with ReloadLinkFiles.
int CGDataDoc::ReloadLinkFilesChecked() {
  if (download_ && GetLinkShell().DownloadFailed(*this)) {
    GetDataDocApplication().ShowErrorMessage(kErrorDownloadFailed);
    return 0;
  }
  ReloadLinkFiles();
  return 1;
}

void CGDataDoc::SetLinkSearched(int flag) {
  if (link_) link_->SetSearched(flag);
}

CString CGDataDoc::GetLinkFolder() const {
  if (download_) return CString(download_->GetTitleText().c_str());
  return batchKey_.folder.IsEmpty() ? GetFolder() : batchKey_.folder;
}

int CGDataDoc::LinkAll() {
  if (HasHostName() || !link_) return 0;
  ILinkShell& shell = GetLinkShell();
  if (download_) {
    const CGFileBlock* first = blocks_ ? blocks_->GetFirstBlock() : nullptr;
    const CGFileBlock* last = blocks_ ? blocks_->GetLastBlock() : nullptr;
    // A side can still grow if it has no candidate and the block at that end did not finish in a
    // way that ends the recording. Only then does a failed download matter; with both sides
    // complete, linking goes on without it.
    const bool nextGrows = !FirstEntry(link_, ELinkGroup::kNext) && last && last->GetBasicFileInfo() &&
                           !IsManualOrTriggered(last->GetBasicFileInfo()->GetStopCondition());
    const bool prevGrows = !FirstEntry(link_, ELinkGroup::kPrevious) && first && first->GetBasicFileInfo() &&
                           !IsManualOrTriggered(first->GetBasicFileInfo()->GetStartCondition());
    if ((nextGrows || prevGrows) && shell.DownloadFailed(*this)) {
      GetDataDocApplication().ShowErrorMessage(kErrorDownloadFailed);
      return 0;
    }
  }
  partnerRequest_ = 0;
  ReloadLinkFiles();
  if (!WaitForSearch()) return 0;
  int done = AddAllLinked();
  if (done && download_ && shell.IsDownloadLogging(*this)) {
    // While the recorder is logging, one further file may have arrived during the joins. If it can
    // be appended as a candidate, one join takes it; if not, a new search and a second full pass
    // look for it.
    if (AppendNextDownloadedFile()) {
      AddNextLinkedFile(1, 0);
    } else if (!shell.DownloadFailed(*this) && ReloadLinkFiles()) {
      if (WaitForSearch()) done = AddAllLinked();
    }
  }
  PromoteGroupStates();
  return done;
}

int CGDataDoc::LinkFileList(const std::vector<CString>& paths) {
  if (HasHostName() || !link_) return 0;
  if (GetLinkSearch().SetCandidates(*this, *link_, paths, ELinkGroup::kNext) && !WaitForSearch()) return 0;
  const int64_t c = static_cast<int64_t>(paths.size());
  if (c < 2) return 1;
  linkCancelled_ = 0;
  const bool progress = c >= 20;
  if (progress) StartLinkProgress(c - 1);
  // The counter starts at 1, so a list of five paths makes four attempts. It does not pick a path:
  // each attempt takes the next candidate in the group, and one that fails does not end the loop.
  for (int64_t i = 1; i < c; ++i) {
    if (progress && linkProgress_->IsCancelled()) {
      linkCancelled_ = 1;
      break;
    }
    if (AddNextLinkedFile(1, 0) && progress) linkProgress_->Step();
  }
  if (progress) linkProgress_->Finish();
  linkProgressShown_ = 0;
  return linkCancelled_ ? 0 : 1;
}

int CGDataDoc::OpenPartner() {
  if (HasHostName() || !link_) return 0;
  partnerRequest_ = 1;
  ReloadLinkFiles();
  if (!WaitForSearch()) return 0;
  // Members that fail to join do not stop the pairing; only the user's cancel does.
  if (!AddAllLinked() && linkCancelled_) return 0;
  ILinkSearch& search = GetLinkSearch();
  CString partnerPath = search.GetPartnerPath(*link_);
  if (partnerPath.IsEmpty()) {
    const CGLinkFileInfo* candidate = FirstEntry(link_, ELinkGroup::kPartner);
    if (candidate && candidate->GetPath(0)) partnerPath = candidate->GetPath(0);
  }
  if (partnerPath.IsEmpty()) return 0;
  auto ownsPath = [&](const CGDataDoc* doc) {
    // A document is recognised by the first entry of its own group, comparing each path of that
    // entry.
    const CGLinkFileInfo* own = doc ? FirstEntry(doc->link_, ELinkGroup::kOwn) : nullptr;
    for (int i = 0; own && i < own->GetChildCount(); ++i) {
      if (const char16_t* p = own->GetPath(i); p && SamePathIgnoringCase(p, partnerPath)) return true;
    }
    return false;
  };
  CGDataDoc* partner = nullptr;
  for (CGDataDoc* doc : GetDataDocApplication().GetOpenDataDocs()) {
    if (doc != this && ownsPath(doc)) {
      partner = doc;
      break;
    }
  }
  if (!partner) partner = GetLinkShell().OpenDocumentFile(partnerPath.c_str());
  // The document taken must be the partner: a failed open leaves another (or this) active.
  if (!partner || partner == this || !ownsPath(partner) || !partner->link_) return 0;
  // The flag is up while the partner links its own files in the call below, and is taken down
  // after it.
  partner->partnerCall_ = 1;
  // Pairing is kept mutual: a former partner on either side that still points back is released
  // first. Without this it would go on pointing at a document that now belongs to another pair.
  if (partner_ && partner_ != partner && partner_->partner_ == this) partner_->partner_ = nullptr;
  if (partner->partner_ && partner->partner_ != this && partner->partner_->partner_ == partner) {
    partner->partner_->partner_ = nullptr;
  }
  partner_ = partner;
  partner->partner_ = this;
  auto record = [&] {
    // The last number is included in the range: a first number of 0 with 1000 points is recorded
    // as 0 to 999.
    search.RecordPartnerNumbers(*link_, partner->GetFirstDataNumber(),
                                partner->GetFirstDataNumber() + partner->GetDataCount() - 1);
    search.RecordPartnerNumbers(*partner->link_, GetFirstDataNumber(), GetFirstDataNumber() + GetDataCount() - 1);
  };
  record();
  partner->LinkAll();
  partner->partnerCall_ = 0;
  // Recorded a second time because LinkAll may have added data to the partner and changed its
  // range.
  record();
  return 1;
}

void CGDataDoc::PromoteGroupStates() {
  for (int32_t& state : groupStates_) {
    // Only states of 1 change, so running this again after a further link command does no harm to
    // those already raised.
    if (state == 1) state = 4;
  }
}

// ---- The members of a link file

int CGDataDoc::LoadLinkMembers(CSettingFile& linkFile) {
  const SSettingLinkHeader& link = linkFile.LinkHeader();
  return AddLinkFileMembers(link.joinPrevious, link.joinNext);
}

int CGDataDoc::AddLinkFileMembers(int64_t before, int64_t after) {
  if (HasHostName() || !link_) return 1;
  // If the search reports no change there is nothing to wait for, and the candidates already in
  // the groups are used.
  if (ReloadLinkFiles() && !WaitForSearch()) return 1;
  // A negative count from the link file is taken as none, so it cannot cut down the other side's
  // share.
  before = std::max<int64_t>(before, 0);
  after = std::max<int64_t>(after, 0);
  const int64_t total = before + after;
  if (total < 1) return 1;
  linkCancelled_ = 0;
  const bool progress = total >= 20;
  if (progress) StartLinkProgress(total);
  for (int64_t i = 0; i < total && !linkLimit_; ++i) {
    if (progress && linkProgress_->IsCancelled()) {
      linkCancelled_ = 1;
      break;
    }
    const ELinkGroup side = i < before ? ELinkGroup::kPrevious : ELinkGroup::kNext;
    const int joined = AddLinkedFile(side, 0, progress ? 1 : 0);
    if (progress) linkProgress_->Step();
    // The counts come from the link file: a side ends when it has no entry left to join (a
    // retry would find the same), however many joins the file asks for; the previous side
    // then hands over to the next.
    if (!joined) {
      if (side == ELinkGroup::kNext) break;
      // The loop's increment then lands on the first index of the next side. With 5 before and 2
      // after, a failure at index 2 sets 4, and the loop goes on with 5.
      i = before - 1;
    }
  }
  if (progress) linkProgress_->Finish();
  linkProgressShown_ = 0;
  return 1;
}

// ---- The link commands

bool CGDataDoc::SideMayGrow(ELinkGroup side) const {
  if (!download_ || FirstEntry(link_, side)) return false;
  // The blocks must exist; LinkSideCommand tests them before it asks.
  const CGFileBlock* end = side == ELinkGroup::kPrevious ? blocks_->GetFirstBlock() : blocks_->GetLastBlock();
  const CGBasicFileInfo* info = end ? end->GetBasicFileInfo() : nullptr;
  if (!info) return false;
  return !IsManualOrTriggered(side == ELinkGroup::kPrevious ? info->GetStartCondition() : info->GetStopCondition());
}

int CGDataDoc::LinkSideCommand(ELinkGroup side) {
  if (HasHostName() || !link_ || !blocks_) return 0;
  ILinkShell& shell = GetLinkShell();
  if (SideMayGrow(side) && shell.DownloadFailed(*this)) {
    GetDataDocApplication().ShowErrorMessage(kErrorDownloadFailed);
    return 0;
  }
  // A search already made is kept, so repeated commands work through its candidates.
  if (!link_->IsSearched()) ReloadLinkFiles();
  // The order of these tests matters: AppendNextDownloadedFile acts on the document and runs only
  // when the side is out of candidates and the recorder is logging. A new search follows only if
  // it brought nothing and the download has not failed.
  if (side == ELinkGroup::kNext && download_ && shell.IsDownloadLogging(*this) && !FirstEntry(link_, side) &&
      !AppendNextDownloadedFile() && !shell.DownloadFailed(*this)) {
    ReloadLinkFiles();
  }
  shell.UpdateLinkView(this, side == ELinkGroup::kPrevious ? 1 : 0);
  ILinkSearch& search = GetLinkSearch();
  const int canAdd = side == ELinkGroup::kPrevious ? CanAddPrevious() : CanAddNext();
  // Zero from the test means that the file can be linked, as UpdateLinkSideCommand reads it too.
  const int answered =
      side == ELinkGroup::kPrevious ? search.TestPrevLinkFile(*link_) : search.TestNextLinkFile(*link_);
  if (link_->IsIncomplete() || !canAdd || answered) return 0;
  if (!AddLinkedFile(side, 1, 0)) return 0;
  SetModifiedFlag(true);
  shell.UpdateLinkView(this, -1);
  PromoteGroupStates();
  return 1;
}

int CGDataDoc::LinkPreviousCommand() { return LinkSideCommand(ELinkGroup::kPrevious); }
int CGDataDoc::LinkNextCommand() { return LinkSideCommand(ELinkGroup::kNext); }

bool CGDataDoc::UpdateLinkSideCommand(ELinkGroup side) const {
  if (linkLimit_ || !link_) return false;
  // Before a search nothing is known of the candidates, so the command stays enabled and searches
  // when it is used.
  if (!link_->IsSearched()) return true;
  if (link_->IsIncomplete()) return false;
  const int canAdd = side == ELinkGroup::kPrevious ? CanAddPrevious() : CanAddNext();
  if (!canAdd) return false;
  ILinkSearch& search = GetLinkSearch();
  return (side == ELinkGroup::kPrevious ? search.TestPrevLinkFile(*link_) : search.TestNextLinkFile(*link_)) == 0;
}

bool CGDataDoc::UpdateLinkPreviousCommand() const { return UpdateLinkSideCommand(ELinkGroup::kPrevious); }
bool CGDataDoc::UpdateLinkNextCommand() const { return UpdateLinkSideCommand(ELinkGroup::kNext); }

int CGDataDoc::LoggingWaveformDisplay() {
  ILinkShell& shell = GetLinkShell();
  if (HasHostName() || !link_ || !download_ || !shell.IsDownloadLogging(*this)) return 0;
  if (shell.DownloadFailed(*this)) {
    GetDataDocApplication().ShowErrorMessage(kErrorDownloadFailed);
    return 0;
  }
  if (!ReloadLinkFiles() || !WaitForSearch()) return 0;
  // Only later files and gaps are taken, since a running recording grows at its end. The steps
  // after it follow LinkAll: one file that has just arrived, or else a new search and a second
  // pass.
  int done = AddAllNextAndFill();
  if (done) {
    if (AppendNextDownloadedFile()) {
      AddNextLinkedFile(1, 0);
    } else if (!shell.DownloadFailed(*this) && ReloadLinkFiles() && WaitForSearch()) {
      done = AddAllNextAndFill();
    }
  }
  PromoteGroupStates();
  return done;
}

bool CGDataDoc::UpdateLoggingWaveformDisplay() const {
  if (!link_ || !download_) return false;
  auto& self = const_cast<CGDataDoc&>(*this);
  return GetLinkShell().GetDownloadState(self) == 2 && GetLinkSearch().TestNextLinkFile(*link_) == 0;
}

// ---- Downloads

int CGDataDoc::DownloadMember(CGLinkFileInfo& entry, int pathIndex) {
  if (!download_) return 0;
  const char16_t* path = entry.GetPath(pathIndex);
  // A file already on disk is not fetched again, which also covers a path that was downloaded for
  // an earlier attempt.
  if (path && FileExists(path)) return 0;
  // Only a base name goes to the download manager: the name comes from the server's list.
  const CString name = BaseNameOf(CString(path ? path : u""));
  // The result starts as a failure, so a name that is refused takes the same way out as a download
  // that fails.
  int result = -1;
  if (IsPlainBaseName(name)) result = GetLinkShell().DownloadFile(*this, name, entry.GetStillRecording() != 0);
  if (result == 0) return 0;
  if (linkProgressShown_) linkProgress_->Finish();
  GetDataDocApplication().ShowErrorMessage(kErrorDownloadFailed);
  return result ? result : -1;
}

}  // namespace ost
