// Append Mark and Edit Mark: the mark dialog asks for the text, groups, type and time display;
// on OK the mark is appended at cursor A or the chosen mark takes the values, the views and a
// superimposed display are told, and the file holding the mark gets its marks-changed flag so
// that its settings file is written on save.
#include <chrono>

#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/MarkDialog.h"
#include "platform/WallClock.h"

namespace ost {
namespace {

class CCancellingMarkDialog : public IMarkDialog {
 public:
  int ShowMarkDialog(SMarkDialogValues&) override { return 0; }
};

CCancellingMarkDialog cancellingDialog;
IMarkDialog* markDialog = nullptr;

}  // namespace

IMarkDialog& GetMarkDialog() { return markDialog ? *markDialog : cancellingDialog; }
void SetMarkDialog(IMarkDialog* dialog) { markDialog = dialog; }

void CGDataDoc::SetMarksChangedAt(int64_t n) {
  if (!blocks_) return;
  for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
    CGFileBlock* block = blocks_->GetBlock(i);
    const int64_t first = blocks_->GetBlockOffset(block);
    if (n >= first && n < first + block->GetDataCount()) {
      block->SetMarksChanged(1);
      return;
    }
  }
}

int CGDataDoc::AppendMark() {
  SMarkDialogValues values;
  if (GetMarkDialog().ShowMarkDialog(values) != 1) return 0;
  const int64_t now = WallClockUnixMs();
  if (!AppendMark(values.text.c_str(), values.allGroups, values.type, values.showTime, now / 1000,
                  static_cast<int32_t>(now % 1000)))
    return 0;
  Notify(kNotifyMarksChanged, nullptr);
  NotifySuperimposedDocument(this, kNotifyMarksChanged);
  return 1;
}

int CGDataDoc::EditMark(int32_t markId) {
  const CGEditMarkData* mark = editMarks_->FindMarkById(markId);
  if (!mark) return 0;
  SMarkDialogValues values;
  values.text = CString(mark->Record().text);
  values.allGroups = mark->GetGroup() == kMarkAllGroups;
  values.type = mark->Record().type;
  values.showTime = mark->Record().showTime;
  values.append = mark->IsViewerMark();
  if (GetMarkDialog().ShowMarkDialog(values) != 1) return 0;
  const int32_t group = values.allGroups ? kMarkAllGroups : GetCurrentGroupIndex();
  if (!editMarks_->EditMark(markId, group, values.text.c_str(), values.type, values.showTime)) return 0;
  Notify(kNotifyMarksChanged, nullptr);
  NotifySuperimposedDocument(this, kNotifyMarksChanged);
  SetModifiedFlag(true);
  SetMarksChangedAt(mark->GetDataNumber());
  return 1;
}

}  // namespace ost
