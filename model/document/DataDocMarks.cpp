// The document's edit marks: made from the messages of every file block, shown or hidden with
// the application's TRIG-mark flag, and moved with the data numbers when files are inserted.
#include "model/document/DataDoc.h"

namespace ost {

int CGDataDoc::LoadMarksFromFiles() {
  if (!blocks_) return 1;
  for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
    const CGFileBlock* block = blocks_->GetBlock(i);
    const int64_t offset = blocks_->GetBlockOffset(block);
    for (int m = 0; m < block->GetMessageCount(); ++m) editMarks_->AddMark(*block->GetMessage(m), offset);
  }
  editMarks_->DropEmptyBackfills();
  return 1;
}

void CGDataDoc::TakeTrigMarkFlag(int flag) { editMarks_->SetTrigMarkShow(flag != 0); }

void CGDataDoc::ClearEditMarks() { editMarks_->RemoveAllMarks(); }

void CGDataDoc::ShiftMarkDataNumbers(int64_t position, int64_t count) {
  if (position < 0) {
    editMarks_->ShiftAll(count);
  } else {
    editMarks_->ShiftFrom(position, count);
  }
  if (imageMarks_) {
    if (position < 0) imageMarks_->ShiftAll(count, true);
    else imageMarks_->ShiftFrom(position, count, true);
  }
}

}  // namespace ost
