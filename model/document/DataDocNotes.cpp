// The document's mark notes and range comments: the commands that append and delete them
// between the cursors, the notes' display size, handing the notes to the graph, and taking in
// a link member's notes and comments from its settings file.
#include <algorithm>
#include <memory>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "resources/ResourceIds.h"
#include "settings/SettingFile.h"

namespace ost {
namespace {

// Calls f for every file block whose data numbers [o, o + count - 1] meet [from, to].
template <class F>
void ForBlocksMeeting(const CGFileBlockManager* blocks, int64_t from, int64_t to, F&& f) {
  if (!blocks) return;
  for (int i = 0; i < blocks->GetBlockCount(); ++i) {
    CGFileBlock* block = blocks->GetBlock(i);
    const int64_t first = blocks->GetBlockOffset(block);
    const int64_t last = first + block->GetDataCount() - 1;
    if (block->GetDataCount() > 0 && std::max(from, first) <= std::min(to, last)) f(*block, first, last);
  }
}

}  // namespace

CGMarkNoteData* CGDataDoc::AppendMarkNote() {
  const int64_t a = display_.GetCursorParam().GetCursorA();
  SMarkNoteRecord record;
  record.dataNumber = a;
  record.expanded = 1;
  record.side = 1;
  record.verticalPosition = kAnnotationMiddle;
  record.time = GetTimeOfDataNo(a);
  SetAnnotationText(record.title, LoadLangString(IDS_MARK_NOTE_TITLE).c_str());
  SetAnnotationText(record.comment, LoadLangString(IDS_MARK_NOTE_COMMENT).c_str());
  CGMarkNoteData* note = markNotes_->AddNote(GetCurrentGroupIndex(), record, 1);
  SetModifiedFlag(true);
  Notify(kNotifyMarkNotesChanged, nullptr);
  ForBlocksMeeting(blocks_, a, a, [](CGFileBlock& block, int64_t, int64_t) { block.SetNotesChanged(1); });
  return note;
}

CGRangeCommentData* CGDataDoc::AppendRangeComment() {
  const SCursorParam& cursors = display_.GetCursorParam();
  SRangeCommentRecord record;
  record.start = std::min(cursors.GetCursorA(), cursors.GetCursorB());
  record.end = std::max(cursors.GetCursorA(), cursors.GetCursorB());
  record.verticalPosition = kAnnotationMiddle;
  SetAnnotationText(record.text, LoadLangString(IDS_MARK_NOTE_COMMENT).c_str());
  CGRangeCommentData* comment = rangeComments_->AddRangeComment(GetCurrentGroupIndex(), record);
  ForBlocksMeeting(blocks_, record.start, record.end,
                   [](CGFileBlock& block, int64_t, int64_t) { block.SetRangeCommentsChanged(1); });
  SetModifiedFlag(true);
  Notify(kNotifyRangeCommentsChanged, nullptr);
  return comment;
}

int CGDataDoc::DeleteRangeComments() {
  const SCursorParam& cursors = display_.GetCursorParam();
  const int64_t from = std::min(cursors.GetCursorA(), cursors.GetCursorB());
  const int64_t to = std::max(cursors.GetCursorA(), cursors.GetCursorB());
  const int removed = rangeComments_->DeleteCommentsInRange(GetCurrentGroupIndex(), from, to, *this);
  ForBlocksMeeting(blocks_, from, to, [](CGFileBlock& block, int64_t, int64_t) { block.SetRangeCommentsChanged(1); });
  SetModifiedFlag(true);
  Notify(kNotifyRangeCommentsChanged, nullptr);
  return removed;
}

bool CGDataDoc::HasMarkNotesInGroup() const { return markNotes_->CountNotes(GetCurrentGroupIndex()) > 0; }

void CGDataDoc::RemoveMarkNotesBetweenCursors() {
  const SCursorParam& cursors = display_.GetCursorParam();
  markNotes_->RemoveNotes(GetCurrentGroupIndex(), std::min(cursors.GetCursorA(), cursors.GetCursorB()),
                          std::max(cursors.GetCursorA(), cursors.GetCursorB()));
}

void CGDataDoc::DeleteMarkNotes() {
  if (blocks_ && blocks_->GetBlockCount() > 0) {
    const SCursorParam& cursors = display_.GetCursorParam();
    const int64_t from = std::min(cursors.GetCursorA(), cursors.GetCursorB());
    const int64_t to = std::max(cursors.GetCursorA(), cursors.GetCursorB());
    const int32_t group = GetCurrentGroupIndex();
    ForBlocksMeeting(blocks_, from, to, [&](CGFileBlock& block, int64_t first, int64_t last) {
      if (markNotes_->CountNotesInRange(group, std::max(from, first), std::min(to, last)) > 0) block.SetNotesChanged(1);
    });
    RemoveMarkNotesBetweenCursors();
  }
  SetModifiedFlag(true);
  Notify(kNotifyMarkNotesChanged, nullptr);
}

bool CGDataDoc::SetMarkNotesExpanded(int32_t value) {
  const bool changed = markNotes_->SetExpandedAll(value);
  if (changed) {
    SetModifiedFlag(true);
    Notify(kNotifyMarkNotesChanged, nullptr);
  }
  return changed;
}

int CGDataDoc::GetNotesForGraph(std::vector<SMarkNoteRecord*>& notes, std::vector<int32_t>& newFlags) {
  const int32_t group = GetCurrentGroupIndex();
  const int count = markNotes_->CountNotes(group);
  notes.assign(static_cast<size_t>(count), nullptr);
  newFlags.assign(static_cast<size_t>(count), 0);
  notes.resize(static_cast<size_t>(markNotes_->GetNotes(*this, group, notes)));
  newFlags.resize(static_cast<size_t>(markNotes_->GetNewFlags(group, newFlags)));
  const std::vector<int32_t> cleared(newFlags.size(), 0);
  markNotes_->SetNewFlags(group, cleared);
  return static_cast<int>(notes.size());
}

void CGDataDoc::RemoveDuplicateRangeComments() { rangeComments_->RemoveDuplicateComments(); }

int CGDataDoc::ApplyMemberNotes(const char16_t* memberPath, int64_t offset) {
  std::unique_ptr<CSettingFile> file = MakeSettingFile();
  if (!file || ReadSettingsFile(*file, memberPath, u".vkt") != 1) return 0;
  ApplySettingNotes(*this, *file, offset);
  return 1;
}

int CGDataDoc::ApplyMemberComments(const char16_t* memberPath, int64_t offset) {
  std::unique_ptr<CSettingFile> file = MakeSettingFile();
  if (!file || ReadSettingsFile(*file, memberPath, u".vkt") != 1) return 0;
  ApplySettingComments(*this, *file, offset);
  return 1;
}

}  // namespace ost
