#include "model/document/EditMarks.h"

#include <algorithm>
#include <cstring>

#include "foundation/RecorderText.h"
#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/params/AppSettings.h"
#include "resources/ResourceIds.h"

namespace ost {
namespace {

template <size_t N>
bool SameText(const char16_t (&a)[N], const char16_t (&b)[N]) {
  const size_t n = WideLength(a, N);
  return n == WideLength(b, N) && std::equal(a, a + n, b);
}

template <size_t N>
void CopyText(char16_t (&to)[N], const char16_t (&from)[N]) {
  const size_t n = std::min(WideLength(from, N), N - 1);
  for (size_t i = 0; i < N; ++i) to[i] = i < n ? from[i] : u'\0';
}

template <size_t N>
std::u16string TextOf(const char16_t (&field)[N]) {
  return std::u16string(field, WideLength(field, N));
}

// The sign of a - b, the difference taken in 64 bits and cut to its low 32 bits.
int Sign32(int64_t a, int64_t b) {
  const int32_t d = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)));
  return (d > 0) - (d < 0);
}

int CompareMarks(const CGEditMarkData& a, const CGEditMarkData& b) {
  const SMarkRecord& x = a.Record();
  const SMarkRecord& y = b.Record();
  const int64_t keys[][2] = {{x.dataNumber, y.dataNumber},
                             {x.seconds, y.seconds},
                             {x.milliseconds, y.milliseconds},
                             {x.secondSeconds, y.secondSeconds},
                             {x.secondMilliseconds, y.secondMilliseconds},
                             {x.sourceIndex, y.sourceIndex}};
  for (const auto& k : keys) {
    if (const int s = Sign32(k[0], k[1])) return s;
  }
  return 0;
}

bool GroupMatches(int32_t markGroup, int32_t group) { return group == -1 || markGroup == group || markGroup == -1; }

}  // namespace

// ---- One mark

CGEditMarkData::CGEditMarkData(int32_t id, const SMarkRecord& record, int64_t offset) : id_(id) {
  record_ = record;
  CopyText(record_.user, record.user);
  CopyText(record_.text, record.text);
  record_.dataNumber = AddDataNumbers(record.dataNumber, offset);
}

void CGEditMarkData::ToRecord(SMarkRecord& out) const {
  out = record_;
  CopyText(out.user, record_.user);
  CopyText(out.text, record_.text);
}

bool CGEditMarkData::EqualsRecord(const SMarkRecord& o) const {
  const SMarkRecord& m = record_;
  return m.sourceIndex == o.sourceIndex && m.messageNumber == o.messageNumber &&
         m.secondaryNumber == o.secondaryNumber && m.seconds == o.seconds && m.milliseconds == o.milliseconds &&
         m.group == o.group && m.dataNumber == o.dataNumber && SameText(m.user, o.user) && SameText(m.text, o.text) &&
         m.trigger == o.trigger && m.showTime == o.showTime && m.type == o.type && m.origin == o.origin &&
         m.secondSeconds == o.secondSeconds && m.secondMilliseconds == o.secondMilliseconds &&
         m.messageKind == o.messageKind && m.colour == o.colour && m.secondColour == o.secondColour &&
         m.boundary == o.boundary;
}

CString CGEditMarkData::GetNumberPrefix() const {
  CString prefix;
  if (record_.messageNumber <= 0) return prefix;
  if (record_.secondaryNumber >= 0) {
    prefix.Format(u"%d-%d:", record_.secondaryNumber, record_.messageNumber);
  } else {
    prefix.Format(u"%d:", record_.messageNumber);
  }
  return prefix;
}

CString CGEditMarkData::GetKindText() const {
  return StartCauseTextAuto(IsViewerMark(), IsTrigger(), IsBackfillMark(), record_.messageKind,
                            TextOf(record_.user).c_str(), false);
}

CString CGEditMarkData::GetSecondTimeText(const TIME_ZONE_INFORMATION& zone) const {
  CString text;
  if (!HasSecondTime()) return text;
  FormatDateTimeText(zone, kDateYearMonthDay, GetDateFormat(), GetMonthFormat(), record_.secondSeconds,
                     record_.secondMilliseconds, text);
  return text;
}

// ---- The manager

CGEditMarkDataManager::CGEditMarkDataManager() = default;
CGEditMarkDataManager::~CGEditMarkDataManager() = default;

bool CGEditMarkDataManager::InsertSorted(CGEditMarkData* mark) {
  // The run of equal marks; a duplicate unless every one of them is a trigger or backfill mark.
  auto first =
      std::lower_bound(sorted_.begin(), sorted_.end(), mark,
                       [](const CGEditMarkData* a, const CGEditMarkData* b) { return CompareMarks(*a, *b) < 0; });
  auto last = first;
  while (last != sorted_.end() && CompareMarks(**last, *mark) == 0) {
    if (!(*last)->IsTrigger() && !(*last)->IsBackfillMark()) return false;
    ++last;
  }
  sorted_.insert(last, mark);
  return true;
}

bool CGEditMarkDataManager::AddMark(const SMarkRecord& record, int64_t offset) {
  auto mark = std::make_unique<CGEditMarkData>(nextId_++, record, offset);
  if (mark->GetDataNumber() >= 0 && !InsertSorted(mark.get())) return false;
  marks_.push_back(std::move(mark));
  return true;
}

void CGEditMarkDataManager::AddMarks(std::span<const SMarkRecord* const> records, int64_t offset) {
  if (records.empty()) return;
  marks_.reserve(marks_.size() + records.size());
  for (const SMarkRecord* record : records) {
    if (record) marks_.push_back(std::make_unique<CGEditMarkData>(nextId_++, *record, offset));
  }
  // The stable sort keeps equal marks in list order, as inserting them one by one does, and
  // drops the same duplicates.
  RebuildSorted();
}

bool CGEditMarkDataManager::AddAppendedMark(const SMarkRecord& record) {
  if (!AddMark(record, 0)) return false;
  std::rotate(marks_.begin(), marks_.end() - 1, marks_.end());
  return true;
}

SMarkRecord MakeAppendedMarkRecord(int64_t dataNumber, int64_t seconds, int32_t milliseconds, int32_t group,
                                   const char16_t* text, int32_t type, int32_t showTime, int64_t nowSeconds,
                                   int32_t nowMilliseconds, int style) {
  SMarkRecord r;
  r.sourceIndex = kMarkSourceViewer;
  r.secondaryNumber = 0;
  r.messageNumber = 0;
  r.seconds = seconds;
  r.milliseconds = milliseconds;
  r.readerValue = 0;
  r.group = group;
  r.dataNumber = dataNumber;
  SetMarkText(r.user, u"");
  SetMarkText(r.text, text);
  r.trigger = 0;
  r.showTime = showTime;
  r.type = type;
  r.origin = 1;
  r.secondSeconds = nowSeconds;
  r.secondMilliseconds = nowMilliseconds;
  r.messageKind = 0;
  r.colour = CGEditMarkDataManager::GetMarkColour(style, 1);
  r.secondColour = kFileMarkSecondColour;
  r.boundary = 0;
  return r;
}

void CGEditMarkDataManager::Dispose(const std::vector<CGEditMarkData*>& drop) {
  if (drop.empty()) return;
  std::vector<const CGEditMarkData*> order(drop.begin(), drop.end());
  std::sort(order.begin(), order.end(), std::less<>());
  std::erase_if(sorted_, [&](const CGEditMarkData* m) {
    return std::binary_search(order.begin(), order.end(), m, std::less<>());
  });
  std::erase_if(marks_, [&](const std::unique_ptr<CGEditMarkData>& m) {
    return std::binary_search(order.begin(), order.end(), static_cast<const CGEditMarkData*>(m.get()), std::less<>());
  });
}

void CGEditMarkDataManager::RebuildSorted() {
  // The same result as inserting every mark in list order, in one stable sort: within a run of
  // equal marks (list order kept), a mark is a duplicate once a kept mark before it in the run
  // is neither a trigger nor a backfill mark.
  sorted_.clear();
  for (const auto& m : marks_) {
    if (m->GetDataNumber() >= 0) sorted_.push_back(m.get());
  }
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const CGEditMarkData* a, const CGEditMarkData* b) { return CompareMarks(*a, *b) < 0; });
  std::vector<CGEditMarkData*> kept;
  std::vector<CGEditMarkData*> duplicates;
  kept.reserve(sorted_.size());
  bool runHasPlain = false;
  for (CGEditMarkData* m : sorted_) {
    const bool sameRun = !kept.empty() && CompareMarks(*kept.back(), *m) == 0;
    if (!sameRun) runHasPlain = false;
    if (sameRun && runHasPlain) {
      duplicates.push_back(m);
      continue;
    }
    kept.push_back(m);
    runHasPlain = runHasPlain || (!m->IsTrigger() && !m->IsBackfillMark());
  }
  sorted_ = std::move(kept);
  Dispose(duplicates);
}

void CGEditMarkDataManager::RemoveMarksInRangeEx(int32_t group, int64_t from, int64_t to, bool secured) {
  std::vector<CGEditMarkData*> drop;
  for (const auto& m : marks_) {
    const int64_t n = m->GetDataNumber();
    if (n < from || n > to) continue;
    const int32_t markGroup = secured && m->IsTrigger() ? -1 : m->GetGroup();
    if (group != -1 && markGroup != group && markGroup != -1) continue;
    if (secured && !(m->IsViewerMark() || m->IsBackfillMark() || (m->IsTrigger() && trigShown_))) continue;
    drop.push_back(m.get());
  }
  Dispose(drop);
  RebuildSorted();
}

void CGEditMarkDataManager::RemoveMarkAndResort(const CGEditMarkData* mark) {
  Dispose({const_cast<CGEditMarkData*>(mark)});
  RebuildSorted();
}

void CGEditMarkDataManager::RemoveAllMarks() {
  sorted_.clear();
  marks_.clear();
}

void CGEditMarkDataManager::DropEmptyBackfills() {
  // Each backfill start, in list order, takes the first backfill end (in list order) left at the
  // data number directly before it. Ends only ever go, so a start that finds none never finds
  // one later: one pass makes the pairs that searching the list again from its start after each
  // removal makes, without the square of the list's length a file of many backfills would cost.
  std::vector<CGEditMarkData*> ends;
  for (const auto& m : marks_) {
    if (m->GetSourceIndex() == kMarkSourceBackfillEnd) ends.push_back(m.get());
  }
  if (ends.empty()) return;
  // By data number, list order kept within one; taken[g] counts the ends taken from the group
  // that begins at g.
  const auto byNumber = [](const CGEditMarkData* a, const CGEditMarkData* b) {
    return a->GetDataNumber() < b->GetDataNumber();
  };
  std::stable_sort(ends.begin(), ends.end(), byNumber);
  std::vector<size_t> taken(ends.size(), 0);
  std::vector<CGEditMarkData*> drop;
  for (const auto& m : marks_) {
    if (m->GetSourceIndex() != kMarkSourceBackfillStart || m->GetDataNumber() == INT64_MIN) continue;
    const int64_t before = m->GetDataNumber() - 1;
    const auto group = std::partition_point(ends.begin(), ends.end(),
                                            [&](const CGEditMarkData* e) { return e->GetDataNumber() < before; });
    const size_t g = static_cast<size_t>(group - ends.begin());
    const size_t next = g + (g < taken.size() ? taken[g] : 0);
    if (next >= ends.size() || ends[next]->GetDataNumber() != before) continue;
    ++taken[g];
    drop.push_back(m.get());
    drop.push_back(ends[next]);
  }
  if (drop.empty()) return;
  Dispose(drop);
  RebuildSorted();
}

int CGEditMarkDataManager::CountMarks(int32_t group, bool hideTrigger) const {
  int n = 0;
  for (const CGEditMarkData* m : sorted_) {
    if (m->IsTrigger()) {
      n += trigShown_ || !hideTrigger;
    } else {
      n += GroupMatches(m->GetGroup(), group);
    }
  }
  return n;
}

int CGEditMarkDataManager::CountGroupMarksInRange(int32_t group, int64_t from, int64_t to, bool hideTrigger) const {
  int n = 0;
  for (const CGEditMarkData* m : sorted_) {
    if (m->GetDataNumber() < from || m->GetDataNumber() > to) continue;
    const int32_t g = m->IsTrigger() ? -1 : m->GetGroup();
    if (g != group && g != -1) continue;
    if (m->IsTrigger() && !trigShown_ && hideTrigger) continue;
    ++n;
  }
  return n;
}

int CGEditMarkDataManager::CountMarksBetween(int64_t from, int64_t to, bool hideTrigger) const {
  int n = 0;
  for (const CGEditMarkData* m : sorted_) {
    if (m->GetDataNumber() < from || m->GetDataNumber() > to) continue;
    if (m->IsTrigger() && !trigShown_ && hideTrigger) continue;
    ++n;
  }
  return n;
}

int CGEditMarkDataManager::CountTriggerMarks() const {
  return static_cast<int>(std::count_if(marks_.begin(), marks_.end(), [](const auto& m) { return m->IsTrigger(); }));
}

const CGEditMarkData* CGEditMarkDataManager::GetListMark(int index) const {
  return index >= 0 && index < GetListCount() ? marks_[static_cast<size_t>(index)].get() : nullptr;
}

const CGEditMarkData* CGEditMarkDataManager::GetMarkAt(int index, bool hideTrigger) const {
  if (index < 0) return nullptr;
  for (const CGEditMarkData* m : sorted_) {
    if (hideTrigger && !trigShown_ && m->IsTrigger()) continue;
    if (index-- == 0) return m;
  }
  return nullptr;
}

bool CGEditMarkDataManager::EditMark(int32_t id, int32_t group, const char16_t* text, int32_t type, int32_t showTime) {
  for (auto& m : marks_) {
    if (m->GetId() != id) continue;
    m->Edit(group, text, type, showTime);
    return true;
  }
  return false;
}

const CGEditMarkData* CGEditMarkDataManager::FindMarkById(int32_t id) const {
  for (const auto& m : marks_) {
    if (m->GetId() == id) return m.get();
  }
  return nullptr;
}

bool CGEditMarkDataManager::MoveMarkToEnd(int32_t id) {
  const auto it = std::find_if(marks_.begin(), marks_.end(), [id](const auto& m) { return m->GetId() == id; });
  if (it == marks_.end()) return false;
  std::rotate(it, it + 1, marks_.end());
  return true;
}

std::vector<const CGEditMarkData*> CGEditMarkDataManager::MarksAt(int64_t n) const {
  auto first = std::partition_point(sorted_.begin(), sorted_.end(),
                                    [&](const CGEditMarkData* m) { return m->GetDataNumber() < n; });
  std::vector<const CGEditMarkData*> at;
  for (; first != sorted_.end() && (*first)->GetDataNumber() == n; ++first) at.push_back(*first);
  return at;
}

void CGEditMarkDataManager::FillGraphRecord(const CGEditMarkData& mark,
                                            const std::function<SPreciseTime(int64_t)>& timeOf,
                                            SGraphMarkRecord& out) const {
  const SMarkRecord& r = mark.Record();
  out = SGraphMarkRecord{};
  out.id = mark.GetId();
  out.kind = r.type;
  out.colourIndex = r.origin;
  out.showTime = r.showTime;
  out.group = r.group;
  out.colour = r.colour;
  out.time = timeOf(mark.GetDataNumber());
  CopyText(out.label, r.user);
  CString text;
  if (mark.IsTrigger()) {
    // From the string table each time, so that a language change shows.
    text = LoadLangString(r.boundary ? IDS_MARK_BOUNDARY : IDS_MARK_TRIG);
  } else {
    text = mark.IsRecorderMessage() ? mark.GetNumberPrefix() : CString();
    text += CString(TextOf(r.text).c_str());
  }
  SetMarkText(out.message, text.c_str());
}

int CGEditMarkDataManager::GetMarks(int32_t group, const std::function<SPreciseTime(int64_t)>& timeOf,
                                    std::vector<SGraphMarkRecord>& out) const {
  out.clear();
  if (group < 0) return 0;
  for (const auto& m : marks_) {
    if (m->GetDataNumber() < 0) continue;
    const bool take = m->IsTrigger() ? trigShown_ : GroupMatches(m->GetGroup(), group);
    if (!take) continue;
    out.emplace_back();
    FillGraphRecord(*m, timeOf, out.back());
  }
  return static_cast<int>(out.size());
}

bool CGEditMarkDataManager::GetMarkListEntry(int index, SNgMarkListEntry* out) const {
  if (!out || index < 0 || index >= GetMarkCount()) return false;
  const CGEditMarkData& m = *sorted_[static_cast<size_t>(index)];
  const SMarkRecord& r = m.Record();
  *out = SNgMarkListEntry{};
  out->id = m.GetId();
  out->group = r.group;
  out->dataNumber = m.GetDataNumber();
  out->text = r.text;
  out->textUnits = kMarkTextUnits;
  out->colour = r.colour;
  out->colourIndex = r.origin;
  return true;
}

void CGEditMarkDataManager::RecolourMarks(int32_t colourIndex, uint32_t colour) {
  for (const auto& m : marks_)
    if (m->GetOrigin() == colourIndex) m->SetColour(colour);
}

void CGEditMarkDataManager::SetTrigMarkShow(bool show) {
  trigShown_ = show;
  for (const auto& m : marks_) {
    if (m->IsTrigger()) m->SetGroup(show ? kMarkAllGroups : kMarkNoGroup);
  }
}

uint32_t CGEditMarkDataManager::GetMarkColour(int style, int32_t origin) {
  if (origin != 1) return kFileMarkColour;
  return style == 1 ? kViewerMarkColourDark : kViewerMarkColourLight;
}

void CGEditMarkDataManager::ApplyStyleColours(int style) {
  for (const auto& m : marks_) m->SetColour(GetMarkColour(style, m->GetOrigin()));
}

void CGEditMarkDataManager::ShiftFrom(int64_t from, int64_t delta) {
  for (const auto& m : marks_) {
    const int64_t n = m->GetDataNumber();
    if (n < from) continue;
    m->SetDataNumber(AddDataNumbers(n, delta));
  }
  // Marks that became non-negative join the sorted view there; a duplicate is disposed.
  Resort();
}

void CGEditMarkDataManager::Resort() { RebuildSorted(); }

std::vector<SSettingMark> CGEditMarkDataManager::SaveBlockEntries(int64_t first, int64_t last) const {
  std::vector<SSettingMark> entries;
  for (const CGEditMarkData* m : sorted_) {
    if (m->GetDataNumber() < first || m->GetDataNumber() > last) continue;
    SMarkRecord record;
    m->ToRecord(record);
    record.dataNumber = AddDataNumbers(record.dataNumber, first == INT64_MIN ? INT64_MAX : -first);
    entries.push_back(MarkEntryFromRecord(record));
  }
  return entries;
}

void CGEditMarkDataManager::LoadBlockEntries(const std::vector<SSettingMark>& entries, int64_t blockStart, int style) {
  std::vector<SMarkRecord> records;
  records.reserve(entries.size());
  for (const SSettingMark& entry : entries) {
    SMarkRecord& record = records.emplace_back(MarkRecordFromEntry(entry));
    record.colour = GetMarkColour(style, record.origin);
    record.secondColour = record.origin == 1 ? kViewerMarkColourDark : kFileMarkSecondColour;
  }
  std::vector<const SMarkRecord*> each;
  each.reserve(records.size());
  for (const SMarkRecord& record : records) each.push_back(&record);
  AddMarks(each, blockStart);
}

// ---- Stored entries

SSettingMark MarkEntryFromRecord(const SMarkRecord& r) {
  SSettingMark e;
  e.valueA = static_cast<uint32_t>(r.sourceIndex);
  e.valueB = static_cast<uint32_t>(r.secondaryNumber);
  e.valueC = static_cast<uint32_t>(r.messageNumber);
  e.time = r.seconds;
  e.milliseconds = static_cast<uint32_t>(r.milliseconds);
  e.valueD = static_cast<uint32_t>(r.group);
  e.dataNumber = r.dataNumber;
  e.firstText = TextOf(r.user);
  e.secondText = TextOf(r.text);
  e.valueE = static_cast<uint32_t>(r.trigger);
  e.valueF = static_cast<uint32_t>(r.showTime);
  e.valueG = static_cast<uint32_t>(r.type);
  e.kind = static_cast<uint32_t>(r.origin);
  e.secondTime = r.secondSeconds;
  e.secondMilliseconds = static_cast<uint32_t>(r.secondMilliseconds);
  e.valueH = static_cast<uint32_t>(r.messageKind);
  e.textColor = r.colour;
  e.color = r.secondColour;
  e.valueI = static_cast<uint32_t>(r.boundary);
  return e;
}

SMarkRecord MarkRecordFromEntry(const SSettingMark& e) {
  SMarkRecord r;
  r.sourceIndex = static_cast<int32_t>(e.valueA);
  r.secondaryNumber = static_cast<int32_t>(e.valueB);
  r.messageNumber = static_cast<int32_t>(e.valueC);
  r.seconds = e.time;
  r.milliseconds = static_cast<int32_t>(e.milliseconds);
  r.readerValue = 0;
  r.group = static_cast<int32_t>(e.valueD);
  r.dataNumber = e.dataNumber;
  SetMarkText(r.user, e.firstText.c_str());
  SetMarkText(r.text, e.secondText.c_str());
  r.trigger = static_cast<int32_t>(e.valueE);
  r.showTime = static_cast<int32_t>(e.valueF);
  r.type = static_cast<int32_t>(e.valueG);
  r.origin = static_cast<int32_t>(e.kind);
  r.secondSeconds = e.secondTime;
  r.secondMilliseconds = static_cast<int32_t>(e.secondMilliseconds);
  r.messageKind = static_cast<int32_t>(e.valueH);
  r.colour = e.textColor;
  r.secondColour = e.color;
  r.boundary = static_cast<int32_t>(e.valueI);
  return r;
}

}  // namespace ost
