// The mark notes and range comments of a data document: the user's annotations of one display
// group each. A mark note is a titled comment balloon pinned to one data number; a range
// comment is a line of text over a data-number range, drawn between two arrows. The trend
// graph draws both and edits their records in place through the pointers handed out here; a
// pointer stays valid until its note or comment is removed.
//
// Both managers keep their entries as framework children in the order added, so a removed
// entry goes to the framework's object stock and a later add takes it back from there. Group
// matching is exact: there is no value that stands for every group.
//
// The display settings file stores them per file block, data numbers relative to the block's
// first data: a note as a 688-byte entry (list header and the note's 680-byte record), a range
// comment as a 144-byte entry.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/PreciseTime.h"
#include "graph/sources/NgMarkRecords.h"
#include "platform/WinTypes.h"
#include "settings/SettingLists.h"
#include "ui/framework/Core.h"

namespace ost {

class CGDataDoc;
class CSettingFile;

inline constexpr size_t kCommentTextUnits = kRangeCommentTextUnits;  // 56
// The change codes the document tells its views with when notes or comments changed.
inline constexpr int kNotifyMarkNotesChanged = 281;
inline constexpr int kNotifyRangeCommentsChanged = 296;

// A range comment's record (136 bytes as stored), as the trend graph's sources declare it.
using SRangeCommentRecord = SNgRangeCommentRecord;
static_assert(kCommentTextUnits == kNgRangeCommentTextUnits);

// Copies a text into a fixed field: at most the field less one unit, then zeros.
void SetAnnotationText(std::span<char16_t> field, std::u16string_view text);

// The note record as its 680 stored bytes and back (the texts end at the field less one unit).
std::array<uint8_t, kMarkNoteRecordSize> EncodeMarkNoteRecord(const SMarkNoteRecord& record);
SMarkNoteRecord DecodeMarkNoteRecord(const std::array<uint8_t, kMarkNoteRecordSize>& bytes);

class CGMarkNoteData : public CGCore {
  CG_CLASS(CGMarkNoteData, CGCore)

 public:
  explicit CGMarkNoteData(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  int32_t GetGroup() const { return group_; }
  SMarkNoteRecord& Record() { return record_; }
  const SMarkNoteRecord& Record() const { return record_; }
  int32_t GetNewFlag() const { return newFlag_; }
  void SetNewFlag(int32_t flag) { newFlag_ = flag; }
  // Every field at once (a note from the stock keeps its old ones).
  void Set(int32_t group, const SMarkNoteRecord& record, int32_t newFlag);

 private:
  int32_t group_ = -1;
  SMarkNoteRecord record_;
  int32_t newFlag_ = 1;  // appended and not yet shown by the graph
};

class CGMarkNoteDataManager : public CGCore {
  CG_CLASS(CGMarkNoteDataManager, CGCore)

 public:
  explicit CGMarkNoteDataManager(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  // Appends a note (from the stock, else new). std::bad_alloc when memory runs out; nothing is
  // added then.
  CGMarkNoteData* AddNote(int32_t group, const SMarkNoteRecord& record, int32_t newFlag);
  // Every note of the group whose data number lies in [from, to]; the number removed.
  int RemoveNotes(int32_t group, int64_t from, int64_t to);
  void RemoveAllNotes() { DeleteChildren(); }

  int CountNotes(int32_t group) const;
  int CountNotesInRange(int32_t group, int64_t from, int64_t to) const;
  int CountAllNotesInRange(int64_t from, int64_t to) const;
  int CountAllNotes() const { return GetChildCount(); }
  CGMarkNoteData* GetNote(int index) const {
    return CGCast<CGMarkNoteData>(GetChild(index < 0 ? GetChildCount() : index));
  }

  // The records of the group's notes in order, at most out.size(), each with its time
  // refreshed from its data number; the number stored.
  int GetNotes(const CGDataDoc& doc, int32_t group, std::span<SMarkNoteRecord*> out);
  // The new flags of the group's notes, in the order of GetNotes.
  int GetNewFlags(int32_t group, std::span<int32_t> out) const;
  void SetNewFlags(int32_t group, std::span<const int32_t> flags);
  // Every note's expanded word; true when any note changed.
  bool SetExpandedAll(int32_t value);

  // Adds delta to every note at or after `from`, or to every note.
  void ShiftFrom(int64_t from, int64_t delta);
  void ShiftAll(int64_t delta) { ShiftFrom(INT64_MIN, delta); }

 private:
  template <class F>
  void ForEach(F&& f) const;
};

class CGRangeCommentData : public CGCore {
  CG_CLASS(CGRangeCommentData, CGCore)

 public:
  explicit CGRangeCommentData(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  int32_t GetGroup() const { return group_; }
  SRangeCommentRecord& Record() { return record_; }
  const SRangeCommentRecord& Record() const { return record_; }
  void Set(int32_t group, const SRangeCommentRecord& record);
  // Not ending before `from` and not starting after `to`.
  bool Overlaps(int64_t from, int64_t to) const { return !(record_.end < from || record_.start > to); }
  // The same group, start, end, vertical position and text.
  bool IsIdentical(int32_t group, const SRangeCommentRecord& other) const;

 private:
  int32_t group_ = -1;
  SRangeCommentRecord record_;
};

// The selection dialog "Delete text comment line": lists the comments and answers the ones the
// user chose; Cancel answers none. The default answers none; the screens install the real one.
class IRangeCommentDeleteDialog {
 public:
  virtual ~IRangeCommentDeleteDialog() = default;
  virtual std::vector<CGRangeCommentData*> Choose(HWND parent, std::span<CGRangeCommentData* const> comments,
                                                  CGDataDoc& doc) {
    return {};
  }
};

IRangeCommentDeleteDialog& GetRangeCommentDeleteDialog();
// The pointer must outlive its use; null returns to the default.
void SetRangeCommentDeleteDialog(IRangeCommentDeleteDialog* dialog);

class CGRangeCommentDataMgr : public CGCore {
  CG_CLASS(CGRangeCommentDataMgr, CGCore)

 public:
  explicit CGRangeCommentDataMgr(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  // Appends a comment (from the stock, else new); std::bad_alloc when memory runs out.
  CGRangeCommentData* AddRangeComment(int32_t group, const SRangeCommentRecord& record);
  void RemoveAllComments() { DeleteChildren(); }

  // The records of the group's comments (of every comment) in order, at most out.size().
  int GetComments(int32_t group, std::span<SRangeCommentRecord*> out) const;
  int GetAllComments(std::span<SRangeCommentRecord*> out) const;
  int CountComments(int32_t group) const;
  int CountAllComments() const { return GetChildCount(); }
  CGRangeCommentData* GetComment(int index) const {
    return CGCast<CGRangeCommentData>(GetChild(index < 0 ? GetChildCount() : index));
  }

  int CountCommentsOverlapping(int32_t group, int64_t from, int64_t to) const;
  int CountAllCommentsOverlapping(int64_t from, int64_t to) const;
  std::vector<CGRangeCommentData*> CollectOverlapping(int32_t group, int64_t from, int64_t to) const;
  std::vector<CGRangeCommentData*> CollectAllOverlapping(int64_t from, int64_t to) const;

  bool HasIdenticalComment(int32_t group, const SRangeCommentRecord& record) const;
  // Of comments identical to an earlier one only the earliest stays; the number removed.
  int RemoveDuplicateComments();
  // The group's comments overlapping [from, to]: one goes at once; of several, the ones the
  // user picks in the selection dialog (owned by the main window) go. The number removed.
  int DeleteCommentsInRange(int32_t group, int64_t from, int64_t to, CGDataDoc& doc);

  // Adds delta to both ends of every comment whose end is at or after `from`, or of every one.
  void ShiftFrom(int64_t from, int64_t delta);
  void ShiftAll(int64_t delta) { ShiftFrom(INT64_MIN, delta); }

 private:
  template <class F>
  void ForEach(F&& f) const;
};

// ---- The notes and comments of a settings file

// The settings file's notes and range comments taken into the document at a data-number
// offset: every note is added (not new); a comment only when no identical one is there yet.
// The current file block records the number of range comments the file holds as its range
// comments loaded.
void ApplySettingNotesAndComments(CGDataDoc& doc, const CSettingFile& file, int64_t offset);
// The document's notes (every one with allNotes, else those with data numbers in [first,
// last]) and its range comments overlapping [first, last] put into the settings file, data
// numbers relative to first.
void FillSettingNotesAndComments(const CGDataDoc& doc, CSettingFile& file, int64_t first, int64_t last, bool allNotes);

// The two halves of the above.
void ApplySettingNotes(CGDataDoc& doc, const CSettingFile& file, int64_t offset);
void ApplySettingComments(CGDataDoc& doc, const CSettingFile& file, int64_t offset);
// The stored entries taken in at an offset (comments without those already there; the number
// of comments added) and the entries of the notes and comments of a range.
void LoadNoteEntries(CGMarkNoteDataManager& notes, std::span<const SSettingMarkNote> entries, int64_t offset);
int LoadCommentEntries(CGRangeCommentDataMgr& comments, std::span<const SSettingRangeComment> entries, int64_t offset);
std::vector<SSettingMarkNote> SaveNoteEntries(const CGMarkNoteDataManager& notes, int64_t first, int64_t last,
                                              bool all);
std::vector<SSettingRangeComment> SaveCommentEntries(const CGRangeCommentDataMgr& comments, int64_t first,
                                                     int64_t last);

}  // namespace ost
