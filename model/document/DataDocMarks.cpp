// The document's edit marks: made from the messages of every file block, shown or hidden with
// the application's TRIG-mark flag, and moved with the data numbers when files are inserted.
#include <vector>

#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"

namespace ost {

int CGDataDoc::LoadMarksFromFiles() {
  if (!blocks_) return 1;
  std::vector<const SMarkRecord*> messages;
  for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
    const CGFileBlock* block = blocks_->GetBlock(i);
    const int64_t offset = blocks_->GetBlockOffset(block);
    messages.clear();
    for (int m = 0; m < block->GetMessageCount(); ++m) messages.push_back(block->GetMessage(m));
    editMarks_->AddMarks(messages, offset);
  }
  editMarks_->DropEmptyBackfills();
  return 1;
}

int CGDataDoc::AppendMark(const char16_t* text, bool allGroups, int32_t type, int32_t showTime, int64_t nowSeconds,
                          int32_t nowMilliseconds) {
  const int64_t n = display_.GetCursorParam().GetCursorA();
  if (n < 0) return 0;
  int64_t seconds = 0;
  int ms = 0;
  GetTimeOfDataNoParts(n, seconds, ms);
  const int32_t group = allGroups ? kMarkAllGroups : GetCurrentGroupIndex();
  const SMarkRecord record = MakeAppendedMarkRecord(n, seconds, ms, group, text, type, showTime, nowSeconds,
                                                    nowMilliseconds, GetGuiStyleValue());
  if (!editMarks_->AddAppendedMark(record)) return 0;
  SetModifiedFlag(true);
  SetMarksChangedAt(n);
  return 1;
}

void CGDataDoc::TakeTrigMarkFlag(int flag) { editMarks_->SetTrigMarkShow(flag != 0); }

void CGDataDoc::ClearEditMarks() { editMarks_->RemoveAllMarks(); }

void CGDataDoc::ShiftMarkDataNumbers(int64_t position, int64_t count) {
  if (position < 0) {
    editMarks_->ShiftAll(count);
    markNotes_->ShiftAll(count);
    rangeComments_->ShiftAll(count);
  } else {
    editMarks_->ShiftFrom(position, count);
    markNotes_->ShiftFrom(position, count);
    rangeComments_->ShiftFrom(position, count);
  }
  if (imageMarks_) {
    if (position < 0)
      imageMarks_->ShiftAll(count, true);
    else
      imageMarks_->ShiftFrom(position, count, true);
  }
}

}  // namespace ost
