#include "search/engine/LinkInfo.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>

namespace ost {

namespace {

int64_t g_maxLinkDataCount = 524288000;

int Clamp(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

int Order(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

double Seconds(const SFATime& t) {
  return static_cast<double>(t.seconds) +
         (t.denominator != 0 ? static_cast<double>(t.numerator) / static_cast<double>(t.denominator) : 0.0);
}

const uint8_t* Id(const CGFileInfo& file, size_t offset) { return file.RecordField(offset, found_record::kIdSize); }

bool NonZero(const uint8_t* id) {
  return id && std::any_of(id, id + found_record::kIdSize, [](uint8_t b) { return b != 0; });
}

bool SameBytes(const uint8_t* a, const uint8_t* b, size_t size) { return a && b && std::memcmp(a, b, size) == 0; }

// a is continued by b through the chain identifiers.
bool ChainedByIds(const CGFileInfo& a, const CGFileInfo& b) {
  const uint8_t* own = Id(a, found_record::kOwnId);
  return NonZero(own) && SameBytes(own, Id(b, found_record::kPrecedingId), found_record::kIdSize);
}

bool HardStop(const CGFileInfo& f) { return f.GetStopCondition() == 1 || f.GetStopCondition() == 4; }
bool HardStart(const CGFileInfo& f) { return f.GetStartCondition() == 1 || f.GetStartCondition() == 4; }

// The scans lost between two continuous files by a restart after a black out: the whole sampling
// intervals of the pause, less the one that separates any two scans. None without a positive
// interval.
int64_t GapCount(const CGFileInfo& a, const CGFileInfo& b) {
  if (b.GetStartCondition() != 3) return 0;
  const double pause = Seconds(b.GetStartTime()) - Seconds(a.GetStopTime());
  const double interval = b.GetSamplingInterval() / 1000.0;
  if (!(interval > 0) || !(pause > interval)) return 0;
  const double steps = pause / interval;
  return steps < 9.0e18 ? static_cast<int64_t>(steps) - 1 : INT64_MAX / 2;
}

CGFileInfo* NextMember(const CGFileInfo* file) {
  for (CGCore* n = file ? file->GetNextSibling() : nullptr; n; n = n->GetNextSibling()) {
    if (auto* f = CGCast<CGFileInfo>(n)) return f;
  }
  return nullptr;
}

}  // namespace

void SetMaxLinkDataCount(int64_t count) { g_maxLinkDataCount = count; }
int64_t GetMaxLinkDataCount() { return g_maxLinkDataCount; }

CGLinkInfo::~CGLinkInfo() { delete pending_; }

CGLinkInfo* CGLinkInfo::Create() {
  if (OnSearchWorker()) return CGNew<CGLinkInfo>();
  if (auto* link = static_cast<CGLinkInfo*>(CGTakeFromStock(&kClassDesc, nullptr))) {
    link->DeleteChildren();
    link->SetId(0);
    link->ClearFlags();
    return link;
  }
  return CGNew<CGLinkInfo>();
}

void CGLinkInfo::ClearFlags() {
  if (pending_) {
    pending_->DeleteChildren();
    delete pending_;
    pending_ = nullptr;
  }
  linked_ = fileMissing_ = duplicate_ = sorted_ = paired_ = 0;
  dataCount_ = 0;
  segmentEnds_.clear();
}

void CGLinkInfo::Dispose() {
  ClearFlags();
  DeleteChildren();
  if (OnSearchWorker()) {
    Detach();
    delete this;
    return;
  }
  CGCore::Dispose();
}

CGFileInfo* CGLinkInfo::First() const {
  for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
    if (auto* f = CGCast<CGFileInfo>(n)) return f;
  }
  return nullptr;
}

CGFileInfo* CGLinkInfo::Last() const {
  for (CGCore* n = GetLastChild(); n; n = n->GetPrevSibling()) {
    if (auto* f = CGCast<CGFileInfo>(n)) return f;
  }
  return nullptr;
}

CGFileInfo* CGLinkInfo::FirstKnown() const {
  if (CGFileInfo* f = First()) return f;
  return pending_ ? CGCast<CGFileInfo>(pending_->GetFirstChild()) : nullptr;
}

int CGLinkInfo::GetMemberCount() const {
  int n = 0;
  for (CGFileInfo* f = First(); f; f = NextMember(f)) ++n;
  return n;
}

CGFileInfo* CGLinkInfo::GetMember(int index) const {
  CGFileInfo* f = First();
  for (int i = 0; f && i < index; ++i) f = NextMember(f);
  return index >= 0 ? f : nullptr;
}

int CGLinkInfo::GetPendingCount() const { return pending_ ? pending_->GetChildCount() : 0; }

void CGLinkInfo::AddFile(CGFileInfo* file) {
  if (!file) return;
  if (file->GetContinuation() == 1) {
    if (!pending_) {
      pending_ = CGNew<CGCore>();
      if (!CGCheckAlloc(pending_, u" (search link)")) {
        file->Dispose();
        return;
      }
    }
    file->AppendTo(pending_);
  } else {
    file->AppendTo(this);
  }
  sorted_ = 0;
  linked_ = 0;
  dataCount_ = 0;
}

bool CGLinkInfo::UsesIds() const {
  const CGFileInfo* f = FirstKnown();
  return f && (f->GetContinuation() == 0 || f->GetContinuation() == 1);
}

bool CGLinkInfo::Continuous(const CGFileInfo& a, const CGFileInfo& b, bool ids) const {
  if (ids) return ChainedByIds(a, b);
  return a.GetLastDataNo() + 1 == b.GetFirstDataNo();
}

namespace {

CGFileInfo* PreviousMember(const CGFileInfo* file) {
  for (CGCore* n = file ? file->GetPrevSibling() : nullptr; n; n = n->GetPrevSibling()) {
    if (auto* f = CGCast<CGFileInfo>(n)) return f;
  }
  return nullptr;
}

// The bytes of a record field as a key; empty when the record does not hold it.
std::string FieldKey(char tag, const CGFileInfo& file, size_t offset, size_t size) {
  const uint8_t* bytes = file.RecordField(offset, size);
  if (!bytes) return {};
  std::string key(1, tag);
  key.append(reinterpret_cast<const char*>(bytes), size);
  return key;
}

std::string IdKey(const CGFileInfo& file, size_t offset) {
  const uint8_t* id = Id(file, offset);
  return NonZero(id) ? FieldKey('I', file, offset, found_record::kIdSize) : std::string();
}

// The key under which IsSameData of a member can hold: the header time for a file with chain
// identifiers (none when it is zero), the data numbers for one without.
std::string SameDataKeyAsMember(const CGFileInfo& c) {
  if (c.GetContinuation() == -1) {
    std::string key(1, 'N');
    const int64_t numbers[2] = {c.GetFirstDataNo(), c.GetLastDataNo()};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    return key;
  }
  const uint8_t* time = c.RecordField(found_record::kHeaderTime, found_record::kTimeSize);
  if (!NonZero(time)) return {};
  return FieldKey('H', c, found_record::kHeaderTime, found_record::kTimeSize);
}

// The keys of a file that waits: it may match a member of either kind.
std::vector<std::string> SameDataKeysAsCandidate(const CGFileInfo& f) {
  std::vector<std::string> keys;
  std::string numbers(1, 'N');
  const int64_t n[2] = {f.GetFirstDataNo(), f.GetLastDataNo()};
  numbers.append(reinterpret_cast<const char*>(n), sizeof n);
  keys.push_back(std::move(numbers));
  std::string time = FieldKey('H', f, found_record::kHeaderTime, found_record::kTimeSize);
  if (!time.empty()) keys.push_back(std::move(time));
  return keys;
}

using FileIndex = std::unordered_map<std::string, std::vector<CGFileInfo*>>;

void AddTo(FileIndex& index, const std::string& key, CGFileInfo* file) {
  if (!key.empty()) index[key].push_back(file);
}

const std::vector<CGFileInfo*>* Lookup(const FileIndex& index, const std::string& key) {
  if (key.empty()) return nullptr;
  const auto it = index.find(key);
  return it == index.end() ? nullptr : &it->second;
}

// The members of a link, indexed by the fields the placement of a waiting file compares, each
// with a number that grows along the link's order (so that the first of several candidates is
// known without a walk).
class CMemberIndex {
 public:
  explicit CMemberIndex(CGFileInfo* first) {
    for (CGFileInfo* c = first; c; c = NextMember(c)) Add(c);
    Renumber(first);
  }

  // The member the file goes before (`before` true) or after, as the first member in link order
  // that the file continues, that continues the file, or that holds the same data; null when none.
  CGFileInfo* Place(const CGFileInfo& f, bool& before) const {
    CGFileInfo* best = nullptr;
    auto consider = [&](const std::vector<CGFileInfo*>* list) {
      if (!list) return;
      for (CGFileInfo* c : *list) {
        if (best && order_.at(c) >= order_.at(best)) continue;
        if (ChainedByIds(f, *c) || ChainedByIds(*c, f) || c->IsSameData(f)) best = c;
      }
    };
    consider(Lookup(byPreceding_, IdKey(f, found_record::kOwnId)));
    consider(Lookup(byOwn_, FieldKey('I', f, found_record::kPrecedingId, found_record::kIdSize)));
    for (const std::string& key : SameDataKeysAsCandidate(f)) consider(Lookup(bySameData_, key));
    if (best) before = ChainedByIds(f, *best);
    return best;
  }

  // A member just put before or after `next`.
  void Placed(CGFileInfo* file) {
    Add(file);
    CGFileInfo* prev = PreviousMember(file);
    CGFileInfo* next = NextMember(file);
    if (!Number(file, prev, next)) {
      CGFileInfo* first = file;
      while (CGFileInfo* p = PreviousMember(first)) first = p;
      Renumber(first);
    }
  }

 private:
  static constexpr int64_t kStep = int64_t{1} << 32;

  void Add(CGFileInfo* c) {
    AddTo(byPreceding_, FieldKey('I', *c, found_record::kPrecedingId, found_record::kIdSize), c);
    AddTo(byOwn_, IdKey(*c, found_record::kOwnId), c);
    AddTo(bySameData_, SameDataKeyAsMember(*c), c);
  }
  // A number between the neighbours' (false when there is no room left between them).
  bool Number(CGFileInfo* file, CGFileInfo* prev, CGFileInfo* next) {
    if (!prev && !next) {
      order_[file] = 0;
      return true;
    }
    if (!prev) {
      order_[file] = order_.at(next) - kStep;
      return true;
    }
    if (!next) {
      order_[file] = order_.at(prev) + kStep;
      return true;
    }
    const int64_t low = order_.at(prev), high = order_.at(next);
    if (high - low < 2) return false;
    order_[file] = low + (high - low) / 2;
    return true;
  }
  void Renumber(CGFileInfo* first) {
    int64_t n = 0;
    for (CGFileInfo* c = first; c; c = NextMember(c), n += kStep) order_[c] = n;
  }

  FileIndex byPreceding_, byOwn_, bySameData_;
  std::unordered_map<const CGFileInfo*, int64_t> order_;
};

}  // namespace

// Each pass goes over the files put aside, in their order, and places every one that a member
// continues, that continues a member or that copies one; passes repeat while one was placed.
// A file that found no place is looked at again only once a member it could join was placed
// after that look (the others would find none again), in the same order as a full pass would:
// so a chain given backwards costs a look per file and per placed neighbour, not a pass over all
// files per file placed.
void CGLinkInfo::MergePending(CGLinkInfo& link) {
  if (!pending_) return;
  std::vector<CGFileInfo*> waiting;
  for (CGCore* n = pending_->GetFirstChild(); n; n = n->GetNextSibling()) {
    if (auto* f = CGCast<CGFileInfo>(n)) waiting.push_back(f);
  }
  if (waiting.empty()) return;
  const int count = static_cast<int>(waiting.size());
  // The waiting files by the fields a newly placed member can match.
  FileIndex byOwn, byPreceding, bySameData;
  for (int i = 0; i < count; ++i) {
    CGFileInfo* f = waiting[static_cast<size_t>(i)];
    AddTo(byOwn, IdKey(*f, found_record::kOwnId), f);
    AddTo(byPreceding, FieldKey('I', *f, found_record::kPrecedingId, found_record::kIdSize), f);
    for (const std::string& key : SameDataKeysAsCandidate(*f)) AddTo(bySameData, key, f);
  }
  std::unordered_map<const CGFileInfo*, int> position;
  for (int i = 0; i < count; ++i) position[waiting[static_cast<size_t>(i)]] = i;
  std::vector<char> placedFile(static_cast<size_t>(count), 0);
  // The pass a file is queued for (0 none).
  std::vector<int> queuedFor(static_cast<size_t>(count), 0);
  CMemberIndex members(link.First());

  std::priority_queue<int, std::vector<int>, std::greater<int>> thisPass;
  std::vector<int> nextPass;
  for (int i = 0; i < count; ++i) thisPass.push(i), queuedFor[static_cast<size_t>(i)] = 1;
  int pass = 1;
  int remaining = count;
  int current = -1;
  // A file that a newly placed member may now take: looked at later in this pass when it comes
  // after the file just placed, else in the next pass.
  auto wake = [&](const std::vector<CGFileInfo*>* list) {
    if (!list) return;
    for (CGFileInfo* f : *list) {
      const int i = position.at(f);
      if (placedFile[static_cast<size_t>(i)]) continue;
      const int want = i > current ? pass : pass + 1;
      if (queuedFor[static_cast<size_t>(i)] >= want) continue;
      queuedFor[static_cast<size_t>(i)] = want;
      if (want == pass) thisPass.push(i);
      else nextPass.push_back(i);
    }
  };
  for (;;) {
    bool placed = false;
    while (!thisPass.empty()) {
      current = thisPass.top();
      thisPass.pop();
      if (placedFile[static_cast<size_t>(current)]) continue;
      CGFileInfo* f = waiting[static_cast<size_t>(current)];
      bool before = false;
      CGFileInfo* c = members.Place(*f, before);
      if (!c) continue;
      if (before) f->InsertBefore(c);
      else f->InsertAfter(c);
      members.Placed(f);
      placedFile[static_cast<size_t>(current)] = 1;
      placed = true;
      --remaining;
      // Who may join f: a file f continues (its own id is f's preceding one), a file that
      // continues f, a file holding the same data.
      wake(Lookup(byOwn, FieldKey('I', *f, found_record::kPrecedingId, found_record::kIdSize)));
      wake(Lookup(byPreceding, IdKey(*f, found_record::kOwnId)));
      wake(Lookup(bySameData, SameDataKeyAsMember(*f)));
    }
    if (!placed || remaining == 0) break;
    ++pass;
    current = -1;
    for (int i : nextPass)
      if (!placedFile[static_cast<size_t>(i)]) thisPass.push(i);
    nextPass.clear();
  }
}

void CGLinkInfo::DropDuplicates() {
  // Each step either moves on or drops a member, so the walk ends after at most as many steps
  // as there are members.
  for (CGFileInfo* a = First(); a;) {
    CGFileInfo* b = NextMember(a);
    if (!b) break;
    if (!a->IsSameData(*b)) {
      a = b;
      continue;
    }
    // The backfill copy stays in place of the file it copies.
    CGFileInfo* stays = b->IsBackfill() ? b : a;
    CGFileInfo* dropped = stays == b ? a : b;
    stays->SetDuplicate(1);
    dropped->Dispose();
    a = stays;
  }
}

CGFileInfo* CGLinkInfo::CutScan(int processType, bool ids) {
  CGFileInfo* node = First();
  if (!node) return nullptr;
  int64_t running = node->GetDataCount();
  for (CGFileInfo* next = NextMember(node); next; node = next, next = NextMember(node)) {
    if (node->GetLoggerFamily() &&
        (!node->GetFenLoggerFamily() || !next->GetFenLoggerFamily() ||
         !SameBytes(node->RecordField(found_record::kRecordingStartCopy, found_record::kTimeSize),
                    next->RecordField(found_record::kRecordingStartCopy, found_record::kTimeSize),
                    found_record::kTimeSize))) {
      return node;
    }
    if (HardStop(*node) || HardStart(*next)) return node;
    running += next->GetDataCount();
    if (Continuous(*node, *next, ids)) {
      running += GapCount(*node, *next);
    } else if (processType != 0) {
      return node;
    } else {
      running += next->GetFirstDataNo() - node->GetLastDataNo() - 1;
    }
    if (running > g_maxLinkDataCount) {
      segmentEnds_.push_back(node);
      running = next->GetDataCount();
    }
  }
  return node;
}

void CGLinkInfo::BuildLinks(bool full) {
  const bool ids = UsesIds();
  dataCount_ = 0;
  if (!sorted_) {
    Sort(ids ? kSortOrderKey : kSortFirstDataNo, true);
    sorted_ = 1;
  }
  if (ids && full) {
    if (pending_ && pending_->GetChildCount() > 0) {
      if (!First()) pending_->GetFirstChild()->AppendTo(this);
      MergePending(*this);
      while (pending_->GetChildCount() > 0) {
        CGLinkInfo* link = Create();
        if (!CGCheckAlloc(link, u" (search link)")) break;
        pending_->GetFirstChild()->AppendTo(link);
        MergePending(*link);
        link->sorted_ = 1;
        link->InsertAfter(this);
      }
    }
    DropDuplicates();
  }
  if (!ids && full) {
    DropDuplicates();
    CGFileInfo* first = First();
    if (first && first->GetProcessType() == 0) {
      // A batch recording is whole when it was started and stopped by hand with nothing missing
      // between.
      CGFileInfo* last = Last();
      bool whole = HardStart(*first) && HardStop(*last);
      for (CGFileInfo* f = first; whole && f != last; f = NextMember(f)) whole = Continuous(*f, *NextMember(f), false);
      fileMissing_ = whole ? 0 : 1;
    }
  }
  segmentEnds_.clear();
  CGFileInfo* stop = CutScan(GetProcessType(), ids);
  if (stop && stop != Last()) {
    CGLinkInfo* rest = Create();
    if (CGCheckAlloc(rest, u" (search link)")) {
      rest->sorted_ = sorted_;
      for (CGFileInfo* f = NextMember(stop); f;) {
        CGFileInfo* next = NextMember(f);
        f->AppendTo(rest);
        f = next;
      }
      rest->InsertAfter(this);
      if (!full) {
        rest->duplicate_ = duplicate_;
        rest->fileMissing_ = fileMissing_;
      }
    }
  }
  if (full) {
    duplicate_ = 0;
    for (CGFileInfo* f = First(); f; f = NextMember(f)) duplicate_ |= f->IsDuplicate() ? 1 : 0;
  }
  linked_ = 1;
}

void CGLinkInfo::GetSegments(std::vector<std::pair<CGFileInfo*, int>>& segments) const {
  segments.clear();
  int count = 0;
  size_t end = 0;
  for (CGFileInfo* f = First(); f; f = NextMember(f)) {
    ++count;
    if (end < segmentEnds_.size() && segmentEnds_[end] == f) {
      segments.emplace_back(f, count);
      count = 0;
      ++end;
    }
  }
  if (CGFileInfo* last = Last()) segments.emplace_back(last, count);
}

int64_t CGLinkInfo::GetSeriesTag() const {
  const CGFileInfo* f = FirstKnown();
  return f ? f->GetSeriesTag() : -1;
}

bool CGLinkInfo::Overlaps(const CGLinkInfo& other) const {
  SFATime start = GetStartTime();
  SFATime stop = GetStopTime();
  SFATime otherStart = other.GetStartTime();
  SFATime otherStop = other.GetStopTime();
  const bool startWithin = otherStart <= start && start <= otherStop;
  const bool stopWithin = otherStart <= stop && stop <= otherStop;
  const bool contains = start <= otherStart && otherStop <= stop;
  return startWithin || stopWithin || contains;
}

const uint8_t* CGLinkInfo::RecordingStartBytes() const {
  const CGFileInfo* f = FirstKnown();
  return f ? f->RecordField(found_record::kRecordingStart, found_record::kTimeSize) : nullptr;
}

int64_t CGLinkInfo::ComputeDataCount() const {
  const bool ids = UsesIds();
  CGFileInfo* f = First();
  if (!f) return 0;
  int64_t count = f->GetDataCount();
  for (CGFileInfo* next = NextMember(f); next; f = next, next = NextMember(f)) {
    count += Continuous(*f, *next, ids) ? GapCount(*f, *next) : next->GetFirstDataNo() - f->GetLastDataNo() - 1;
    count += next->GetDataCount();
  }
  return count;
}

// ---- IFileInfo

void CGLinkInfo::GetFileName(CString* name) const {
  CGFileInfo* first = First();
  if (!name || !first) return;
  CGFileInfo* last = Last();
  CString a, b;
  first->GetFileName(&a);
  if (first == last) {
    *name = a;
    return;
  }
  last->GetFileName(&b);
  *name = a + (NextMember(first) == last ? u", " : u",...,") + b;
}

void CGLinkInfo::GetFolder(CString* folder) const {
  if (const CGFileInfo* f = FirstKnown()) f->GetFolder(folder);
}

void CGLinkInfo::GetBatchInfo(int* used, SFATime* recordingStart, CString* name, int* lotNo, int* lotDigits) const {
  if (const CGFileInfo* f = FirstKnown()) f->GetBatchInfo(used, recordingStart, name, lotNo, lotDigits);
}

void CGLinkInfo::GetDeviceType(CString* text) const {
  if (const CGFileInfo* f = First()) f->GetDeviceType(text);
}

void CGLinkInfo::GetSerialNo(CString* text) const {
  if (const CGFileInfo* f = First()) f->GetSerialNo(text);
}

int CGLinkInfo::GetChannelCount() const {
  const CGFileInfo* f = First();
  return f ? f->GetChannelCount() : 0;
}

void CGLinkInfo::GetChannel(int index, SFoundChannel* entry) const {
  if (const CGFileInfo* f = First()) f->GetChannel(index, entry);
}

int CGLinkInfo::GetFileKind() const {
  const CGFileInfo* f = First();
  return f ? f->GetFileKind() : 0;
}

int CGLinkInfo::GetProcessType() const {
  const CGFileInfo* f = First();
  return f ? f->GetProcessType() : -1;
}

int64_t CGLinkInfo::GetFirstDataNo() const {
  const CGFileInfo* f = First();
  return f ? f->GetFirstDataNo() : 0;
}

int CGLinkInfo::GetSamplingInterval() const {
  const CGFileInfo* f = First();
  return f ? f->GetSamplingInterval() : -1;
}

int64_t CGLinkInfo::GetLastDataNo() const {
  const CGFileInfo* f = Last();
  return f ? f->GetLastDataNo() : 0;
}

SFATime CGLinkInfo::GetStopTime() const {
  const CGFileInfo* f = Last();
  return f ? f->GetStopTime() : SFATime{0, 0, 0};
}

void CGLinkInfo::GetBatchComments(CString* first, CString* second, CString* third) const {
  if (const CGFileInfo* f = Last()) f->GetBatchComments(first, second, third);
}

int CGLinkInfo::GetSignatureCount() const {
  const CGFileInfo* f = Last();
  return f ? f->GetSignatureCount() : 0;
}

void CGLinkInfo::GetSignature(int index, SFoundSignature* entry) const {
  if (const CGFileInfo* f = Last()) f->GetSignature(index, entry);
}

int CGLinkInfo::GetTextFieldCount() const {
  const CGFileInfo* f = Last();
  return f ? f->GetTextFieldCount() : 0;
}

void CGLinkInfo::GetTextField(int index, CString* title, CString* text) const {
  if (const CGFileInfo* f = Last()) f->GetTextField(index, title, text);
}

void CGLinkInfo::GetTimeZoneRecord(int which, _SFATimeZone* record) const {
  if (const CGFileInfo* f = Last()) f->GetTimeZoneRecord(which, record);
}

void CGLinkInfo::SetTimeZoneRecord(int, const _SFATimeZone&) {}

int CGLinkInfo::GetDataCount() const {
  if (!linked_) return Clamp(ComputeDataCount());
  if (dataCount_ == 0) dataCount_ = ComputeDataCount();
  return Clamp(dataCount_);
}

SFATime CGLinkInfo::GetStartTime() const {
  const CGFileInfo* last = Last();
  if (!last) return SFATime{0, 0, 0};
  SFATime stop = last->GetStopTime();
  const int64_t count = linked_ ? (dataCount_ ? dataCount_ : ComputeDataCount()) : ComputeDataCount();
  if (count <= 0) return stop;
  const int64_t ms = (count - 1) * static_cast<int64_t>(last->GetSamplingInterval());
  SFATime span{ms / 1000, static_cast<int32_t>(ms % 1000), 1000};
  SFATime start = stop - span;
  SetMillisecondDenominator(start);
  return start;
}

int CGLinkInfo::GetDamageState() const {
  const CGFileInfo* last = nullptr;
  for (CGFileInfo* f = First(); f; f = NextMember(f)) {
    if (f->GetDamageState() == 1) return 1;
    last = f;
  }
  return last ? last->GetDamageState() : -1;
}

int CGLinkInfo::GetMessageCount() const {
  int64_t total = 0;
  for (CGFileInfo* f = First(); f; f = NextMember(f)) total += std::max(f->GetMessageCount(), 0);
  return Clamp(total);
}

void CGLinkInfo::GetMessage(int index, CString* text) const {
  if (index < 0) return;
  int64_t at = index;
  for (CGFileInfo* f = First(); f; f = NextMember(f)) {
    const int count = std::max(f->GetMessageCount(), 0);
    if (at < count) {
      f->GetMessage(static_cast<int>(at), text);
      return;
    }
    at -= count;
  }
}

int CGLinkInfo::CompareTo(const IComparable& otherItem, int sortKey, int /*option*/) const {
  // The rows of one link table are all links.
  const auto& other = static_cast<const CGLinkInfo&>(otherItem);
  switch (sortKey) {
    case kSortFirstDataNo:
    case kSortLastDataNo:
    case kSortOrderKey: return 0;
    case kSortDuplicateFlag: return Order(duplicate_, other.duplicate_);
    case kSortFileMissingFlag: return Order(fileMissing_, other.fileMissing_);
    default: return CompareFileInfos(*this, other, sortKey);
  }
}

}  // namespace ost
