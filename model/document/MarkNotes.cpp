/*
 * Keeps a document's mark notes and range comments as child nodes of two managers and converts
 * them to and from settings-file entries. Adding takes a node from the stock or makes one, then
 * overwrites every field. Queries and shifts go through a ForEach walk over the children; removals
 * first collect the nodes and dispose of them after the walk. Saving makes data numbers relative
 * to the first data number of the range, and loading adds an offset back. Duplicate comments are
 * found through byte keys that must agree with IsIdentical.
 */
#include "model/document/MarkNotes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>

#include "model/document/DataDoc.h"
#include "settings/RecordImage.h"
#include "settings/SettingFile.h"

namespace ost {
namespace {

// The note's 680-byte record.
namespace note_record {
// Byte offsets of the stored layout; moving one makes entries already saved unreadable. The two
// int32 words at 8 and 12 fill the space before the double at 16, so the numbers run without a gap
// up to the title at 40.
constexpr SField<int64_t> kDataNumber{0};
constexpr SField<int32_t> kExpanded{8};
constexpr SField<int32_t> kSide{12};
constexpr SField<double> kVerticalPosition{16};
constexpr SField<int64_t> kTimeSeconds{24};
constexpr SField<double> kTimeFraction{32};
constexpr SText kTitle{40, kNoteTitleUnits};
constexpr SText kComment{168, kNoteCommentUnits};
}  // namespace note_record

// a - b held at the limits of int64.
int64_t SubtractDataNumbers(int64_t a, int64_t b) {
  int64_t difference = 0;
  // Subtraction overflows only when the signs differ, so the sign of b tells the direction: 5 -
  // INT64_MIN gives INT64_MAX, and -2 - INT64_MAX gives INT64_MIN.
  if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? INT64_MAX : INT64_MIN;
  return difference;
}

// The view points into the field itself, so it must not outlive the record. The field's size
// bounds the length even when no terminator is there.
std::u16string_view TextOf(std::span<const char16_t> field) {
  return {field.data(), WideLength(field.data(), field.size())};
}

// NaN never equals itself under ==, so without the second test a comment with a NaN position would
// not match its own copy.
bool SamePosition(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A node of the class under `parent`: one parked in the framework's stock, else a new one
// (std::bad_alloc when memory runs out, with nothing linked). A parked node keeps its old
// fields: the caller sets them all.
template <class T>
T* TakeOrMake(CGCore* parent) {
  if (auto* node = static_cast<T*>(CGTakeFromStock(&T::kClassDesc, parent))) {
    // Children and id left from the node's earlier use are cleared, so that it starts like a new
    // one with id 0.
    node->DeleteChildren();
    node->SetId(0);
    return node;
  }
  return new T(parent, 0);
}

// The identity of a range comment (group, start, end, vertical position and text) as bytes,
// for finding identical ones among many at once. Every NaN position is one key, and so are 0
// and -0, as for the comparison of IsIdentical.
std::string CommentKey(int32_t group, const SRangeCommentRecord& r) {
  double position = r.verticalPosition;
  // NaN has many bit patterns; one fixed pattern makes their key bytes equal.
  if (std::isnan(position)) position = std::numeric_limits<double>::quiet_NaN();
  // Not a no-op: -0.0 compares equal to 0.0, so this replaces it with +0.0, whose bytes differ.
  if (position == 0.0) position = 0.0;
  const std::u16string_view text = TextOf(r.text);
  // The fixed part takes 28 bytes (group at 0, start at 4, end at 12, position at 20) and the text
  // follows at two bytes a unit, so "abc" gives 34. As the text comes last, its length needs no
  // field of its own.
  std::string key(4 + 8 + 8 + 8 + text.size() * 2, '\0');
  char* at = key.data();
  std::memcpy(at, &group, 4);
  std::memcpy(at + 4, &r.start, 8);
  std::memcpy(at + 12, &r.end, 8);
  std::memcpy(at + 20, &position, 8);
  if (!text.empty()) std::memcpy(at + 28, text.data(), text.size() * 2);
  return key;
}

}  // namespace

void SetAnnotationText(std::span<char16_t> field, std::u16string_view text) {
  // An empty field has no room for a terminator, and size() - 1 below would wrap around.
  if (field.empty()) return;
  const size_t n = std::min(text.size(), field.size() - 1);
  // Zeros go through to the end of the field, so no remains of a longer earlier text stay behind.
  // In a field of 4 units, "abcdef" becomes "abc" and one zero, and "a" is followed by three.
  std::fill(std::copy_n(text.begin(), n, field.begin()), field.end(), u'\0');
}

std::array<uint8_t, kMarkNoteRecordSize> EncodeMarkNoteRecord(const SMarkNoteRecord& record) {
  // Starting from zeros keeps stray memory out of any byte that no field writes.
  std::array<uint8_t, kMarkNoteRecordSize> bytes{};
  const CRecordSpan r(bytes.data(), bytes.size());
  r.Set(note_record::kDataNumber, record.dataNumber);
  r.Set(note_record::kExpanded, record.expanded);
  r.Set(note_record::kSide, record.side);
  r.Set(note_record::kVerticalPosition, record.verticalPosition);
  r.Set(note_record::kTimeSeconds, record.time.seconds);
  r.Set(note_record::kTimeFraction, record.time.fraction);
  r.SetText(note_record::kTitle, TextOf(record.title));
  r.SetText(note_record::kComment, TextOf(record.comment));
  return bytes;
}

SMarkNoteRecord DecodeMarkNoteRecord(const std::array<uint8_t, kMarkNoteRecordSize>& bytes) {
  const CRecordSpan r = ReadSpan(bytes.data(), bytes.size());
  SMarkNoteRecord record;
  record.dataNumber = r.Get(note_record::kDataNumber);
  record.expanded = r.Get(note_record::kExpanded);
  record.side = r.Get(note_record::kSide);
  record.verticalPosition = r.Get(note_record::kVerticalPosition);
  record.time.seconds = r.Get(note_record::kTimeSeconds);
  record.time.fraction = r.Get(note_record::kTimeFraction);
  // A text that fills its field without a terminator is cut to leave room for one.
  SetAnnotationText(record.title, r.GetText(note_record::kTitle));
  SetAnnotationText(record.comment, r.GetText(note_record::kComment));
  return record;
}

// ---- Mark notes

void CGMarkNoteData::Set(int32_t group, const SMarkNoteRecord& record, int32_t newFlag) {
  group_ = group;
  record_ = record;
  // The plain copy above may bring a full field without a terminator or leftovers behind one.
  // Writing both texts again from the caller's record ends them properly.
  SetAnnotationText(record_.title, TextOf(record.title));
  SetAnnotationText(record_.comment, TextOf(record.comment));
  newFlag_ = newFlag;
}

// The next sibling is read after f returns, so f must not dispose of or move the node it is given.
// Children of another class are skipped.
template <class F>
void CGMarkNoteDataManager::ForEach(F&& f) const {
  for (CGCore* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    if (auto* note = CGCast<CGMarkNoteData>(child)) f(*note);
  }
}

CGMarkNoteData* CGMarkNoteDataManager::AddNote(int32_t group, const SMarkNoteRecord& record, int32_t newFlag) {
  CGMarkNoteData* note = TakeOrMake<CGMarkNoteData>(this);
  // A node from the stock still holds its former note's values, so all of them are set before it
  // is handed out.
  note->Set(group, record, newFlag);
  return note;
}

// Both limits are included; with from above to nothing matches and the result is 0.
int CGMarkNoteDataManager::RemoveNotes(int32_t group, int64_t from, int64_t to) {
  std::vector<CGMarkNoteData*> drop;
  ForEach([&](CGMarkNoteData& n) {
    const int64_t d = n.Record().dataNumber;
    if (n.GetGroup() == group && d >= from && d <= to) drop.push_back(&n);
  });
  // Disposing inside the walk would take away the node whose sibling comes next.
  for (CGMarkNoteData* n : drop) n->Dispose();
  return static_cast<int>(drop.size());
}

int CGMarkNoteDataManager::CountNotes(int32_t group) const {
  int count = 0;
  ForEach([&](const CGMarkNoteData& n) { count += n.GetGroup() == group; });
  return count;
}

int CGMarkNoteDataManager::CountNotesInRange(int32_t group, int64_t from, int64_t to) const {
  int count = 0;
  ForEach([&](const CGMarkNoteData& n) {
    const int64_t d = n.Record().dataNumber;
    count += n.GetGroup() == group && d >= from && d <= to;
  });
  return count;
}

int CGMarkNoteDataManager::CountAllNotesInRange(int64_t from, int64_t to) const {
  int count = 0;
  ForEach([&](const CGMarkNoteData& n) {
    const int64_t d = n.Record().dataNumber;
    count += d >= from && d <= to;
  });
  return count;
}

// Writes the refreshed time into the stored records, which is why it is not const. Notes that no
// longer fit in out are neither stored nor refreshed. The pointers lead into the notes themselves,
// so edits through them change the document.
int CGMarkNoteDataManager::GetNotes(const CGDataDoc& doc, int32_t group, std::span<SMarkNoteRecord*> out) {
  size_t stored = 0;
  ForEach([&](CGMarkNoteData& n) {
    if (stored >= out.size() || n.GetGroup() != group) return;
    n.Record().time = doc.GetTimeOfDataNo(n.Record().dataNumber);
    out[stored++] = &n.Record();
  });
  return static_cast<int>(stored);
}

// Uses the same filter and order as GetNotes, so flag i belongs to record i as long as no note is
// added or removed between the two calls.
int CGMarkNoteDataManager::GetNewFlags(int32_t group, std::span<int32_t> out) const {
  size_t stored = 0;
  ForEach([&](const CGMarkNoteData& n) {
    if (stored < out.size() && n.GetGroup() == group) out[stored++] = n.GetNewFlag();
  });
  return static_cast<int>(stored);
}

// Flags are used up in note order. With fewer flags than notes, the remaining notes keep theirs;
// surplus flags are ignored.
void CGMarkNoteDataManager::SetNewFlags(int32_t group, std::span<const int32_t> flags) {
  size_t next = 0;
  ForEach([&](CGMarkNoteData& n) {
    if (next < flags.size() && n.GetGroup() == group) n.SetNewFlag(flags[next++]);
  });
}

bool CGMarkNoteDataManager::SetExpandedAll(int32_t value) {
  bool changed = false;
  ForEach([&](CGMarkNoteData& n) {
    // A note that already has the value does not count as a change.
    if (n.Record().expanded == value) return;
    n.Record().expanded = value;
    changed = true;
  });
  return changed;
}

void CGMarkNoteDataManager::ShiftFrom(int64_t from, int64_t delta) {
  ForEach([&](CGMarkNoteData& n) {
    int64_t& d = n.Record().dataNumber;
    // With from 100 and delta 50, a note at 99 stays and one at 100 moves to 150. Each note is
    // visited once, so a moved note is not shifted again.
    if (d >= from) d = AddDataNumbers(d, delta);
  });
}

// ---- Range comments

void CGRangeCommentData::Set(int32_t group, const SRangeCommentRecord& record) {
  group_ = group;
  record_ = record;
  SetAnnotationText(record_.text, TextOf(record.text));
}

// Must treat the same comments as equal as CommentKey does, NaN and signed zero included; a field
// added to one belongs in the other too.
bool CGRangeCommentData::IsIdentical(int32_t group, const SRangeCommentRecord& other) const {
  return group_ == group && record_.start == other.start && record_.end == other.end &&
         SamePosition(record_.verticalPosition, other.verticalPosition) && TextOf(record_.text) == TextOf(other.text);
}

namespace {
// The base class serves as the default. As it chooses nothing, a deletion that finds several
// comments removes none until a real dialog is set.
IRangeCommentDeleteDialog g_defaultDeleteDialog;
IRangeCommentDeleteDialog* g_deleteDialog = nullptr;
}  // namespace

IRangeCommentDeleteDialog& GetRangeCommentDeleteDialog() {
  return g_deleteDialog ? *g_deleteDialog : g_defaultDeleteDialog;
}
void SetRangeCommentDeleteDialog(IRangeCommentDeleteDialog* dialog) { g_deleteDialog = dialog; }

// The same rule as for the notes: f must leave the current node linked where it is.
template <class F>
void CGRangeCommentDataMgr::ForEach(F&& f) const {
  for (CGCore* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    if (auto* comment = CGCast<CGRangeCommentData>(child)) f(*comment);
  }
}

CGRangeCommentData* CGRangeCommentDataMgr::AddRangeComment(int32_t group, const SRangeCommentRecord& record) {
  CGRangeCommentData* comment = TakeOrMake<CGRangeCommentData>(this);
  comment->Set(group, record);
  return comment;
}

// The pointers lead into the stored records. Unlike GetNotes nothing is refreshed, so this one can
// be const.
int CGRangeCommentDataMgr::GetComments(int32_t group, std::span<SRangeCommentRecord*> out) const {
  size_t stored = 0;
  ForEach([&](CGRangeCommentData& c) {
    if (stored < out.size() && c.GetGroup() == group) out[stored++] = &c.Record();
  });
  return static_cast<int>(stored);
}

int CGRangeCommentDataMgr::GetAllComments(std::span<SRangeCommentRecord*> out) const {
  size_t stored = 0;
  ForEach([&](CGRangeCommentData& c) {
    if (stored < out.size()) out[stored++] = &c.Record();
  });
  return static_cast<int>(stored);
}

int CGRangeCommentDataMgr::CountComments(int32_t group) const {
  int count = 0;
  ForEach([&](const CGRangeCommentData& c) { count += c.GetGroup() == group; });
  return count;
}

int CGRangeCommentDataMgr::CountCommentsOverlapping(int32_t group, int64_t from, int64_t to) const {
  int count = 0;
  // Touching ends count as overlap: for 10 to 20, a comment over 5 to 10 is counted and one over
  // 21 to 30 is not.
  ForEach([&](const CGRangeCommentData& c) { count += c.GetGroup() == group && c.Overlaps(from, to); });
  return count;
}

int CGRangeCommentDataMgr::CountAllCommentsOverlapping(int64_t from, int64_t to) const {
  int count = 0;
  ForEach([&](const CGRangeCommentData& c) { count += c.Overlaps(from, to); });
  return count;
}

// Hands out the nodes rather than their records, so that a caller can dispose of them once the
// walk is over.
std::vector<CGRangeCommentData*> CGRangeCommentDataMgr::CollectOverlapping(int32_t group, int64_t from,
                                                                           int64_t to) const {
  std::vector<CGRangeCommentData*> found;
  ForEach([&](CGRangeCommentData& c) {
    if (c.GetGroup() == group && c.Overlaps(from, to)) found.push_back(&c);
  });
  return found;
}

std::vector<CGRangeCommentData*> CGRangeCommentDataMgr::CollectAllOverlapping(int64_t from, int64_t to) const {
  std::vector<CGRangeCommentData*> found;
  ForEach([&](CGRangeCommentData& c) {
    if (c.Overlaps(from, to)) found.push_back(&c);
  });
  return found;
}

bool CGRangeCommentDataMgr::HasIdenticalComment(int32_t group, const SRangeCommentRecord& record) const {
  bool found = false;
  // After the first match the comparison is skipped, though the walk still runs to the end.
  ForEach([&](const CGRangeCommentData& c) { found = found || c.IsIdentical(group, record); });
  return found;
}

int CGRangeCommentDataMgr::RemoveDuplicateComments() {
  std::unordered_set<std::string> seen;
  std::vector<CGRangeCommentData*> drop;
  ForEach([&](CGRangeCommentData& c) {
    // insert reports false for a key already seen. The walk goes in the order added, so the later
    // copy is the one dropped.
    if (!seen.insert(CommentKey(c.GetGroup(), c.Record())).second) drop.push_back(&c);
  });
  for (CGRangeCommentData* c : drop) c->Dispose();
  return static_cast<int>(drop.size());
}

int CGRangeCommentDataMgr::DeleteCommentsInRange(int32_t group, int64_t from, int64_t to, CGDataDoc& doc) {
  std::vector<CGRangeCommentData*> found = CollectOverlapping(group, from, to);
  // A single match is deleted without asking, and no match skips the dialog as well.
  if (found.size() > 1) {
    std::vector<CGRangeCommentData*> chosen = GetRangeCommentDeleteDialog().Choose(CGGetMainWindow(), found, doc);
    // Only comments that were offered go, each once, whatever the dialog answers.
    std::erase_if(found,
                  [&](CGRangeCommentData* c) { return std::find(chosen.begin(), chosen.end(), c) == chosen.end(); });
  }
  // After a dialog, found holds just the offered comments that were chosen; for A, B and C with
  // the answer B, B only B goes and the result is 1. An empty answer leaves nothing to dispose of.
  for (CGRangeCommentData* c : found) c->Dispose();
  return static_cast<int>(found.size());
}

void CGRangeCommentDataMgr::ShiftFrom(int64_t from, int64_t delta) {
  ForEach([&](CGRangeCommentData& c) {
    SRangeCommentRecord& r = c.Record();
    // The end decides, so a comment lying across from moves as a whole and keeps its length: with
    // from 100 and delta 10, 90 to 120 becomes 100 to 130, while 50 to 99 stays.
    if (r.end < from) return;
    r.start = AddDataNumbers(r.start, delta);
    r.end = AddDataNumbers(r.end, delta);
  });
}

// ---- Settings files

std::vector<SSettingMarkNote> SaveNoteEntries(const CGMarkNoteDataManager& notes, int64_t first, int64_t last,
                                              bool all) {
  std::vector<SSettingMarkNote> entries;
  for (int i = 0; i < notes.CountAllNotes(); ++i) {
    const CGMarkNoteData* note = notes.GetNote(i);
    // Works on a copy, because the number is made relative below and the document's own note must
    // keep its absolute one.
    SMarkNoteRecord record = note->Record();
    if (!all && (record.dataNumber < first || record.dataNumber > last)) continue;
    // With all set, a note before first gets a negative number: 990 with first 1000 is stored as
    // -10, and loading at offset 1000 gives 990 again.
    record.dataNumber = SubtractDataNumbers(record.dataNumber, first);
    SSettingMarkNote& entry = entries.emplace_back();
    entry.group = note->GetGroup();
    entry.record = EncodeMarkNoteRecord(record);
  }
  return entries;
}

std::vector<SSettingRangeComment> SaveCommentEntries(const CGRangeCommentDataMgr& comments, int64_t first,
                                                     int64_t last) {
  std::vector<SSettingRangeComment> entries;
  for (const CGRangeCommentData* comment : comments.CollectAllOverlapping(first, last)) {
    const SRangeCommentRecord& r = comment->Record();
    SSettingRangeComment& entry = entries.emplace_back();
    entry.group = comment->GetGroup();
    // A comment that only partly overlaps is stored whole, not clipped: 90 to 150 with first 100
    // becomes -10 to 50.
    entry.start = SubtractDataNumbers(r.start, first);
    entry.end = SubtractDataNumbers(r.end, first);
    // The entry holds the position as an integer word. Copying the bits, not converting the value,
    // keeps fractions and NaN; LoadCommentEntries turns it back the same way.
    entry.third = std::bit_cast<int64_t>(r.verticalPosition);
    entry.text = TextOf(r.text);
  }
  return entries;
}

void LoadNoteEntries(CGMarkNoteDataManager& notes, std::span<const SSettingMarkNote> entries, int64_t offset) {
  for (const SSettingMarkNote& entry : entries) {
    SMarkNoteRecord record = DecodeMarkNoteRecord(entry.record);
    record.dataNumber = AddDataNumbers(record.dataNumber, offset);
    // There is no check for duplicates, so loading the same entries twice doubles the notes,
    // unlike the comments.
    notes.AddNote(entry.group, record, 0);
  }
}

int LoadCommentEntries(CGRangeCommentDataMgr& comments, std::span<const SSettingRangeComment> entries, int64_t offset) {
  // The keys of the comments there, so that a file of many comments is not checked against
  // every comment once per entry.
  std::unordered_set<std::string> present;
  for (int i = 0; i < comments.CountAllComments(); ++i) {
    const CGRangeCommentData* c = comments.GetComment(i);
    present.insert(CommentKey(c->GetGroup(), c->Record()));
  }
  int added = 0;
  for (const SSettingRangeComment& entry : entries) {
    SRangeCommentRecord record;
    record.start = AddDataNumbers(entry.start, offset);
    record.end = AddDataNumbers(entry.end, offset);
    record.verticalPosition = std::bit_cast<double>(entry.third);
    // The text is cut to the field before the key is built, so an overlong entry still matches the
    // shortened comment stored from it earlier.
    SetAnnotationText(record.text, entry.text);
    // The insert also records the new key, so a second identical entry in the same file is skipped
    // too.
    if (!present.insert(CommentKey(entry.group, record)).second) continue;
    comments.AddRangeComment(entry.group, record);
    ++added;
  }
  return added;
}

void ApplySettingNotes(CGDataDoc& doc, const CSettingFile& file, int64_t offset) {
  LoadNoteEntries(doc.GetMarkNoteManager(), file.MarkNotes(), offset);
}

void ApplySettingComments(CGDataDoc& doc, const CSettingFile& file, int64_t offset) {
  LoadCommentEntries(doc.GetRangeCommentManager(), file.RangeComments(), offset);
  // The count is the file's, not the number added: with 5 comments in the file and 2 already
  // there, 3 are added and 5 is recorded. Without a current block the comments are still loaded.
  if (CGFileBlock* block = doc.GetCurrentBlock())
    block->SetRangeCommentsLoaded(static_cast<int>(file.RangeComments().size()));
}

void ApplySettingNotesAndComments(CGDataDoc& doc, const CSettingFile& file, int64_t offset) {
  ApplySettingNotes(doc, file, offset);
  ApplySettingComments(doc, file, offset);
}

// allNotes widens the notes only; the comments are limited to those overlapping the range either
// way.
void FillSettingNotesAndComments(const CGDataDoc& doc, CSettingFile& file, int64_t first, int64_t last, bool allNotes) {
  file.SetMarkNotes(SaveNoteEntries(doc.GetMarkNoteManager(), first, last, allNotes));
  file.SetRangeComments(SaveCommentEntries(doc.GetRangeCommentManager(), first, last));
}

}  // namespace ost
