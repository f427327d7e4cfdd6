// The Edit, TimeAxis, View, Convert and Information commands of a data document's windows: what
// each changes in the document and whom it tells, the command states the views ask for, the
// alarm and mark searches of the cursors, Delete and Reset Mark, and the start of the file's
// configuration program.
#include <algorithm>
#include <cstdio>

#include "model/document/CommandLines.h"
#include "model/document/DataDoc.h"
#include "model/document/ImageMarks.h"
#include "model/params/AppSettings.h"

namespace ost {
namespace {

// Used while no other host is set, so callers always get a usable reference and need no null test.
IDataDocCommandHost defaultHost;
// Held as a bare pointer and not owned: whoever sets a host must keep it alive until another one,
// or null, replaces it.
IDataDocCommandHost* commandHost = nullptr;

// Calls f (block, first, last) for every file block with data, in order.
template <class F>
void ForEachBlock(const CGFileBlockManager* blocks, F&& f) {
  if (!blocks) return;
  for (int i = 0; i < blocks->GetBlockCount(); ++i) {
    CGFileBlock* block = blocks->GetBlock(i);
    // Block offsets count in document data numbers, so f can compare its range directly with
    // cursors and marks.
    const int64_t first = blocks->GetBlockOffset(block);
    // The range is inclusive: a block at offset 100 with 50 data gives 100 to 149. With a count of
    // zero, last falls one below first and the range is empty.
    f(*block, first, first + block->GetDataCount() - 1);
  }
}

// Compares the whole byte in bits 16 to 23, so 0x40000 matches and 0x50000 does not. SelectAll
// tests the single bit 0x40000 instead, which both values pass.
bool IsSecuredKind(uint32_t kindCode) { return ((kindCode >> 16) & 0xFF) == 4; }

}  // namespace

IDataDocCommandHost& GetDataDocCommandHost() { return commandHost ? *commandHost : defaultHost; }
// Passing null brings the default host back.
void SetDataDocCommandHost(IDataDocCommandHost* host) { commandHost = host; }

// Does nothing when the host finds no dual document. Other codes than the two tested here are
// passed to the children without touching the refresh flags.
void NotifySuperimposedDocument(CGDataDoc* doc, int code) {
  IDualDocument* dual = GetDataDocCommandHost().FindDualDocument();
  if (!dual) return;
  if (code == kNotifyGeneral) {
    dual->SetRefreshFlags(0, 0, 1);
  } else if (code == kNotifyLayoutApplied) {
    dual->SetRefreshFlags(1, 0, 1);
    // The argument is true when doc is not the dual document's source 0, which tells it which of
    // its sources the new layout came from.
    dual->SetOtherDocument(dual->GetSourceDoc(0) != doc);
  }
  // Comes last, so that the refresh flags are already set when the children are told.
  dual->NotifyChildren(code);
}

// ---- Cursors

void CGDataDoc::SelectAll() {
  IDataDocCommandHost& host = GetDataDocCommandHost();
  // The page index that counts as the log page depends on the family: 3 for time zone documents, 2
  // for the rest.
  const int logPage = IsTimeZoneFamily() ? 3 : 2;
  // The command goes to the log rows only if the list exists, is in the active child, shows the
  // log page and the kind code has bit 0x40000. In any other case it selects data with the
  // cursors.
  if (GetListRoot() && host.IsListRootInActiveChild(*this) && host.GetListCurrentPage(*this) == logPage &&
      (GetFileKindCode() & 0x40000) != 0) {
    host.SelectAllLogRows(*this);
    return;
  }
  const int64_t count = GetDataCount();
  // Without data there is no valid last number, so the cursors, the modified flag and the views
  // stay as they are.
  if (count < 1) return;
  SCursorParam& cursors = display_.GetCursorParam();
  cursors.SetCursorA(0);
  // Data numbers start at 0, so 1000 data put the cursors at 0 and 999.
  cursors.SetCursorB(count - 1);
  cursors.SetWholeRange(1);
  SetModifiedFlag(true);
  // One notification serves for both cursors, as in EraseCursors.
  Notify(kNotifyCursorB, nullptr);
}

void CGDataDoc::EraseCursors() {
  SCursorParam& cursors = display_.GetCursorParam();
  // -1 means not set: GetCommandState takes a cursor as placed only from 0 upwards.
  cursors.SetCursorA(-1);
  cursors.SetCursorB(-1);
  SetModifiedFlag(true);
  Notify(kNotifyCursorB, nullptr);
}

namespace {

// Puts cursor A or B at a data number: the document is modified and the views are told.
void PlaceCursor(CGDataDoc& doc, bool cursorA, int64_t n) {
  // The number is stored as given, with no check against the data count, so callers must pass a
  // valid one.
  SCursorParam& cursors = doc.GetDisplayParams().GetCursorParam();
  if (cursorA)
    cursors.SetCursorA(n);
  else
    cursors.SetCursorB(n);
  doc.SetModifiedFlag(true);
  doc.Notify(cursorA ? kNotifyCursorA : kNotifyCursorB, nullptr);
}

// Moves a cursor to a searched data number when the search found one (not negative).
void MoveCursorTo(CGDataDoc& doc, bool cursorA, int64_t found) {
  // A failed search leaves the document unmodified and sends no notification, unlike the mark
  // searches below, which call PlaceCursor directly.
  if (found >= 0) PlaceCursor(doc, cursorA, found);
}

}  // namespace

void CGDataDoc::NextAlarmCursorA() {
  // The search starts from the cursor's own position, so repeating the command steps from one
  // status change to the next.
  MoveCursorTo(*this, true, FindNextStatusChange(display_.GetCursorParam().GetCursorA()));
}
void CGDataDoc::PrevAlarmCursorA() {
  MoveCursorTo(*this, true, FindPrevStatusChange(display_.GetCursorParam().GetCursorA()));
}
void CGDataDoc::NextAlarmCursorB() {
  MoveCursorTo(*this, false, FindNextStatusChange(display_.GetCursorParam().GetCursorB()));
}
void CGDataDoc::PrevAlarmCursorB() {
  MoveCursorTo(*this, false, FindPrevStatusChange(display_.GetCursorParam().GetCursorB()));
}

// Scans all marks and keeps the closest one strictly beyond n, so it does not depend on their
// order. With marks at 10, 40 and 25, searching above 20 first takes 40, then 25, and returns 25.
// Returns n itself when nothing lies on that side.
int64_t CGDataDoc::NearestMarkDataNo(int64_t n, bool above) const {
  const int32_t group = GetCurrentGroupIndex();
  int64_t best = n;
  // Needed because best starts at n: no number above n is smaller than n, so without this flag the
  // first candidate could never be taken.
  bool found = false;
  for (int i = 0; i < editMarks_->GetMarkCount(); ++i) {
    const CGEditMarkData* mark = editMarks_->GetMarkAt(i, false);
    // A negative current group accepts marks of every group. Otherwise a mark counts if it is in
    // the current group or has group -1, which belongs to all groups.
    if (!mark || (group >= 0 && mark->GetGroup() != group && mark->GetGroup() != -1)) continue;
    const int64_t d = mark->GetDataNumber();
    // The strict comparison with n skips marks at the cursor itself; otherwise the cursor would
    // never get past a mark it stands on.
    if ((above ? d > n : d < n) && (!found || (above ? d < best : d > best))) {
      best = d;
      found = true;
    }
  }
  return best;
}

int64_t CGDataDoc::NextMarkDataNo(int64_t n) const { return NearestMarkDataNo(n, true); }
int64_t CGDataDoc::PrevMarkDataNo(int64_t n) const { return NearestMarkDataNo(n, false); }

// The mark search moves the cursor even when it stays where it is: modified and notified.
void CGDataDoc::NextMarkCursorA() { PlaceCursor(*this, true, NextMarkDataNo(display_.GetCursorParam().GetCursorA())); }
void CGDataDoc::PrevMarkCursorA() { PlaceCursor(*this, true, PrevMarkDataNo(display_.GetCursorParam().GetCursorA())); }
void CGDataDoc::NextMarkCursorB() { PlaceCursor(*this, false, NextMarkDataNo(display_.GetCursorParam().GetCursorB())); }
void CGDataDoc::PrevMarkCursorB() { PlaceCursor(*this, false, PrevMarkDataNo(display_.GetCursorParam().GetCursorB())); }

// ---- Marks and notes

void CGDataDoc::RemoveMarksBetweenCursors() {
  // The cursors may stand in either order, so the smaller number is passed as the start of the
  // range. The last argument tells the mark list whether the file is of the secured kind.
  const SCursorParam& cursors = display_.GetCursorParam();
  editMarks_->RemoveMarksInRangeEx(GetCurrentGroupIndex(), std::min(cursors.GetCursorA(), cursors.GetCursorB()),
                                   std::max(cursors.GetCursorA(), cursors.GetCursorB()),
                                   IsSecuredKind(GetFileKindCode()));
}

void CGDataDoc::DeleteMarks() {
  // Without file blocks no mark is removed, but the document is still set modified and the views
  // are still told.
  if (blocks_ && blocks_->GetBlockCount() > 0) {
    const SCursorParam& cursors = display_.GetCursorParam();
    const int64_t from = std::min(cursors.GetCursorA(), cursors.GetCursorB());
    const int64_t to = std::max(cursors.GetCursorA(), cursors.GetCursorB());
    const int32_t group = GetCurrentGroupIndex();
    // Runs before the removal, because it finds the affected blocks by counting marks that are
    // still there. Done afterwards, the count would miss the marks just deleted and their blocks
    // would not be flagged.
    ForEachBlock(blocks_, [&](CGFileBlock& block, int64_t first, int64_t last) {
      // Cuts the cursor range to the block: cursors at 120 and 80 give 80 to 120, and a block of
      // 100 to 149 is checked from 100 to 120. If they do not overlap, low exceeds high and the
      // block is left alone.
      const int64_t low = std::max(from, first);
      const int64_t high = std::min(to, last);
      if (low <= high && editMarks_->CountGroupMarksInRange(group, low, high, false) > 0) block.SetMarksChanged(1);
    });
    RemoveMarksBetweenCursors();
  }
  SetModifiedFlag(true);
  Notify(kNotifyMarksChanged, nullptr);
  NotifySuperimposedDocument(this, kNotifyMarksChanged);
}

void CGDataDoc::ReloadMarks() {
  // The marks held in memory go first, so that afterwards the list holds what the files supply.
  editMarks_->RemoveAllMarks();
  LoadMarksFromFiles();
}

void CGDataDoc::ResetMarks() {
  if (blocks_ && blocks_->GetBlockCount() > 0) {
    // The comparison has to come before ReloadMarks, which replaces the edited marks it looks at.
    ForEachBlock(blocks_, [&](CGFileBlock& block, int64_t first, int64_t last) {
      const int count = editMarks_->CountMarksBetween(first, last, false);
      // A differing count settles the matter at once; the loop below then does not run.
      bool same = count > 0 && count == block.GetMessageCount();
      // The marks of the block's range for all groups, in sorted order, against its messages;
      // a message's data number is relative to the block, a mark's to the document.
      int position = 0;
      for (int i = 0; same && i < editMarks_->GetMarkCount(); ++i) {
        const CGEditMarkData* mark = editMarks_->GetMarkAt(i, false);
        if (!mark || mark->GetDataNumber() < first || mark->GetDataNumber() > last) continue;
        // position advances only for marks inside this block, so the block's first mark meets
        // message 0, its second message 1, and so on.
        const SMarkRecord* message = block.GetMessage(position++);
        if (!message) {
          same = false;
          break;
        }
        // Works on a copy, so the block's own message keeps its relative data number.
        SMarkRecord placed = *message;
        // In a block that starts at 100, a message at 5 is compared as data number 105.
        placed.dataNumber = AddDataNumbers(message->dataNumber, first);
        same = mark->EqualsRecord(placed);
      }
      block.SetMarksChanged(same ? 0 : 1);
    });
  }
  ReloadMarks();
  SetModifiedFlag(true);
  // Applies the host's setting to the reloaded marks before the views are told to redraw them.
  editMarks_->SetTrigMarkShow(GetDataDocCommandHost().GetTrigMarkShow());
  Notify(kNotifyMarksChanged, nullptr);
  NotifySuperimposedDocument(this, kNotifyMarksChanged);
}

void CGDataDoc::DeleteMarkNotesCommand() {
  DeleteMarkNotes();
  NotifySuperimposedDocument(this, kNotifyMarkNotesChanged);
}

void CGDataDoc::SetMarkNoteNormal() {
  // The superimposed document is told only if SetMarkNotesExpanded returns nonzero.
  if (SetMarkNotesExpanded(1)) NotifySuperimposedDocument(this, kNotifyMarksChanged);
}

void CGDataDoc::SetMarkNoteCompact() {
  if (SetMarkNotesExpanded(0)) NotifySuperimposedDocument(this, kNotifyMarksChanged);
}

void CGDataDoc::SetTrigMarkShow(int flag) {
  // Only what is shown changes, so the document is not set modified here.
  editMarks_->SetTrigMarkShow(flag != 0);
  Notify(kNotifyMarksChanged, nullptr);
  NotifySuperimposedDocument(this, kNotifyMarksChanged);
}

void CGDataDoc::ApplyMarkStyleColours(int style) { editMarks_->ApplyStyleColours(style); }

void CGDataDoc::TakeGuiStyle() {
  display_.UpdateStyleColour();
  ApplyMarkStyleColours(GetGuiStyleValue());
}

// ---- Display modes

void CGDataDoc::SetAbsoluteTime() {
  display_.GetTimeAxisParam().SetAbsoluteTime();
  SetModifiedFlag(true);
  Notify(kNotifyTimeBase, nullptr);
}

void CGDataDoc::SetRelativeTime() {
  display_.GetTimeAxisParam().SetRelativeTime();
  SetModifiedFlag(true);
  Notify(kNotifyTimeBase, nullptr);
}

void CGDataDoc::ToggleShowAlarm() {
  // Any nonzero value counts as shown and becomes 0; 0 becomes 1.
  display_.SetShowAlarm(display_.GetShowAlarm() ? 0 : 1);
  SetModifiedFlag(true);
  Notify(kNotifyShowAlarm, nullptr);
}

void CGDataDoc::SetChannelNameModeCommand(int mode) {
  static constexpr int kCodes[3] = {kNotifyChannelNameChannel, kNotifyChannelNameTagNo, kNotifyChannelNameTagComment};
  // Also guards the index into kCodes below.
  if (mode < 0 || mode > 2) return;
  SYAxisParam& axis = display_.GetYAxisParam();
  // Choosing the mode already in use neither modifies the document nor disturbs the views.
  if (axis.GetChannelNameMode() == mode) return;
  axis.SetChannelNameMode(mode);
  // Done before the notification, so the views find the alarm list already in its new order.
  ResortAlarmListByChannel();
  SetModifiedFlag(true);
  Notify(kCodes[mode], nullptr);
}

void CGDataDoc::SetLoopNameMode(int mode) {
  if (mode < 0 || mode > 2 || display_.GetLoopNameMode() == mode) return;
  display_.SetLoopNameMode(mode);
  // The code is computed from the mode, so the three loop name codes must follow each other in
  // mode order: mode 2 sends the base plus 2. Unlike the channel name mode, this does not set the
  // document modified.
  Notify(kNotifyLoopNameBase + mode, nullptr);
}

void CGDataDoc::SetPatternNameMode(int mode) {
  if (mode < 0 || mode > 1 || display_.GetPatternMode() == mode) return;
  display_.SetPatternMode(mode);
  Notify(kNotifyPatternNameBase + mode, nullptr);
}

void CGDataDoc::SetTwoValueModeCommand(int mode) {
  if (mode < 0 || mode > 1 || display_.GetTwoValueMode() == mode) return;
  display_.SetTwoValueMode(mode);
  SetModifiedFlag(true);
  Notify(kNotifyTwoValueMode, nullptr);
}

void CGDataDoc::ResortAlarmListByChannel() {
  int key = -1, direction = 0;
  sortStatus_.GetAlarmListSort(key, direction);
  // Only an alarm list sorted by key 1, the channel, depends on the channel name mode. It keeps
  // its direction; a list sorted by another key is left alone.
  if (key == 1) GetDataDocCommandHost().SortAlarmList(*this, key, direction);
}

// ---- Image marks

void CGDataDoc::SetImageMarkNormal() {
  CImageDataManager* images = GetCommandImageMarks();
  if (images && images->GetImageCount() > 0) images->SetAllNormal();
}

void CGDataDoc::SetImageMarkCompact() {
  CImageDataManager* images = GetCommandImageMarks();
  if (images && images->GetImageCount() > 0) images->SetAllCompact();
}

bool CGDataDoc::HasImageMarks() const {
  const CImageDataManager* images = GetCommandImageMarks();
  return images && images->GetImageCount() > 0;
}

// Reports 0, the normal size, when the document has no image mark manager, whatever size was
// stored.
int CGDataDoc::GetImageMarkSize() const { return GetCommandImageMarks() ? imageMarkSize_ : 0; }

void CGDataDoc::SetImageMarkSize(int size) {
  if (!GetCommandImageMarks()) return;
  // Sizes are 0 normal, 1 small and 2 large; any other value falls back to normal.
  imageMarkSize_ = size >= 0 && size < 3 ? size : 0;
}

// ---- Queries of the states

bool CGDataDoc::HasAlarmInData() const {
  SDocAlarm alarm;
  for (int i = 0; i < GetAlarmCount(); ++i) {
    // Only alarms with position kind 2 count, and one is enough to end the search. GetCommandState
    // uses this to enable the alarm conversion.
    if (GetAlarm(i, alarm) && alarm.positionKind == 2) return true;
  }
  return false;
}

// True means that the id belongs to the document, not that anything changed. The command state is
// not checked here, so disabled commands must be held back by the caller.
bool CGDataDoc::OnDocumentCommand(int id) {
  switch (id) {
    case kCmdSelectAll: SelectAll(); return true;
    case kCmdEraseCursor: EraseCursors(); return true;
    case kCmdNextAlarmCursorA: NextAlarmCursorA(); return true;
    case kCmdPrevAlarmCursorA: PrevAlarmCursorA(); return true;
    case kCmdNextAlarmCursorB: NextAlarmCursorB(); return true;
    case kCmdPrevAlarmCursorB: PrevAlarmCursorB(); return true;
    case kCmdNextMarkCursorA: NextMarkCursorA(); return true;
    case kCmdPrevMarkCursorA: PrevMarkCursorA(); return true;
    case kCmdNextMarkCursorB: NextMarkCursorB(); return true;
    case kCmdPrevMarkCursorB: PrevMarkCursorB(); return true;
    case kCmdDeleteMark: DeleteMarks(); return true;
    case kCmdResetMark: ResetMarks(); return true;
    case kCmdAppendMark: AppendMark(); return true;
    case kCmdAppendMarkNote:
      AppendMarkNote();
      // AppendMarkNote is followed by the message to the superimposed document here, whereas
      // DeleteMarkNotesCommand sends its own.
      NotifySuperimposedDocument(this, kNotifyMarkNotesChanged);
      return true;
    case kCmdDeleteMarkNote: DeleteMarkNotesCommand(); return true;
    case kCmdAppendRangeComment:
      AppendRangeComment();
      NotifySuperimposedDocument(this, kNotifyRangeCommentsChanged);
      return true;
    case kCmdDeleteRangeComment:
      DeleteRangeComments();
      NotifySuperimposedDocument(this, kNotifyRangeCommentsChanged);
      return true;
    case kCmdAbsoluteTime: SetAbsoluteTime(); return true;
    case kCmdRelativeTime: SetRelativeTime(); return true;
    case kCmdShowAlarm: ToggleShowAlarm(); return true;
    case kCmdChannelNameChannel: SetChannelNameModeCommand(0); return true;
    case kCmdChannelNameTagNo: SetChannelNameModeCommand(1); return true;
    case kCmdChannelNameTagComment: SetChannelNameModeCommand(2); return true;
    case kCmdLoopNumber: SetLoopNameMode(0); return true;
    case kCmdLoopTagNo: SetLoopNameMode(1); return true;
    case kCmdLoopTagComment: SetLoopNameMode(2); return true;
    // The values run against the order of the names: 1 shows the name, 0 the number.
    // GetCommandState uses the same mapping.
    case kCmdPatternName: SetPatternNameMode(1); return true;
    case kCmdPatternNumber: SetPatternNameMode(0); return true;
    case kCmdTwoValueDigits: SetTwoValueModeCommand(0); return true;
    case kCmdTwoValueLabel: SetTwoValueModeCommand(1); return true;
    case kCmdMarkNoteNormal: SetMarkNoteNormal(); return true;
    case kCmdMarkNoteCompact: SetMarkNoteCompact(); return true;
    case kCmdImageMarkNormal: SetImageMarkNormal(); return true;
    case kCmdImageMarkCompact: SetImageMarkCompact(); return true;
    case kCmdImageMarkSmall: SetImageMarkSize(1); return true;
    case kCmdImageMarkSizeNormal: SetImageMarkSize(0); return true;
    case kCmdImageMarkLarge: SetImageMarkSize(2); return true;
    case kCmdSettingInformation: StartConfigurator(); return true;
    case kCmdPrintSettings: ShowPrintSettings(); return true;
    case kCmdDisplayGroupSetting: ShowDisplayGroupSetting(); return true;
    case kCmdApplySignature: ApplySignature(); return true;
    // The argument selects what is converted, 0 to 8 in the order of these cases.
    case kCmdConvertData: ConvertTo(0); return true;
    case kCmdConvertAlarm: ConvertTo(1); return true;
    case kCmdConvertMark: ConvertTo(2); return true;
    case kCmdConvertImageMark: ConvertTo(3); return true;
    case kCmdConvertEvent: ConvertTo(4); return true;
    case kCmdConvertCtrlMode: ConvertTo(5); return true;
    case kCmdConvertOperationLog: ConvertTo(6); return true;
    case kCmdConvertCtrlAlarm: ConvertTo(7); return true;
    case kCmdConvertStatistics: ConvertTo(8); return true;
    default: return false;
  }
}

SCommandState CGDataDoc::GetCommandState(int id, ECopyWindow window) const {
  const IDataDocCommandHost& host = GetDataDocCommandHost();
  const SCursorParam& cursors = display_.GetCursorParam();
  const bool bothSet = cursors.GetCursorA() >= 0 && cursors.GetCursorB() >= 0;
  const CGZRGroupData* group = groups_ ? groups_->GetCurrentGroup() : nullptr;
  const bool groupHasChannels = group && group->HasChannels();
  const bool groupHasVisible = group && group->CountVisibleChannels() > 0;
  const bool controls = host.HasControlSummaries(*this);
  SCommandState s;
  // Assumed for every id and withdrawn only in the default case, so a known command can be handled
  // and yet disabled.
  s.handled = true;
  switch (id) {
    case kCmdCopy:
      s.enabled =
          window == ECopyWindow::kList ? host.UpdateCopyListCommand(*this) : host.UpdateCopyCursorDataCommand(*this);
      break;
    case kCmdSelectAll:
    case kCmdResetMark:
    case kCmdPrintSettings:
    case kCmdDisplayGroupSetting:
    case kCmdConvertData: s.enabled = true; break;
    case kCmdEraseCursor:
    case kCmdDeleteMark: s.enabled = bothSet; break;
    // A mark is appended at a single position, so both cursors must coincide: 50 and 50 enable it,
    // 50 and 60 do not.
    case kCmdAppendMark: s.enabled = cursors.GetCursorA() >= 0 && cursors.GetCursorB() == cursors.GetCursorA(); break;
    case kCmdNextAlarmCursorA:
    case kCmdPrevAlarmCursorA:
    case kCmdNextAlarmCursorB:
    // Needs the alarm display switched on as well as both cursors and a visible channel in the
    // current group.
    case kCmdPrevAlarmCursorB: s.enabled = display_.GetShowAlarm() && bothSet && groupHasVisible; break;
    case kCmdNextMarkCursorA:
    case kCmdPrevMarkCursorA:
    case kCmdNextMarkCursorB:
    case kCmdPrevMarkCursorB: s.enabled = editMarks_->CountMarks(-1, true) > 0 && bothSet && groupHasVisible; break;
    case kCmdAbsoluteTime:
      s.enabled = true;
      s.checked = display_.GetTimeAxisParam().IsAbsoluteTime() ? 1 : 0;
      break;
    case kCmdRelativeTime:
      s.enabled = true;
      s.checked = display_.GetTimeAxisParam().GetTimeBase() == 0x2000 ? 1 : 0;
      break;
    case kCmdShowAlarm:
      s.enabled = true;
      s.checked = display_.GetShowAlarm() ? 1 : 0;
      break;
    case kCmdChannelNameChannel:
    case kCmdChannelNameTagNo:
    case kCmdChannelNameTagComment:
      // Only the tag number choice can be disabled, when the document has no tag numbers; a
      // disabled item is then never checked either.
      s.enabled = id != kCmdChannelNameTagNo || HasTagNumbers() != 0;
      // Subtracting ids gives the mode only while the three ids are consecutive and in the order
      // channel, tag number, tag comment. The loop name ids below rely on the same rule.
      s.checked = s.enabled && display_.GetYAxisParam().GetChannelNameMode() == id - kCmdChannelNameChannel ? 1 : 0;
      break;
    case kCmdLoopNumber:
    case kCmdLoopTagNo:
    case kCmdLoopTagComment:
      s.enabled = controls;
      s.checked = display_.GetLoopNameMode() == id - kCmdLoopNumber ? 1 : 0;
      break;
    case kCmdPatternName:
    case kCmdPatternNumber:
      s.enabled = controls;
      s.checked = display_.GetPatternMode() == (id == kCmdPatternName ? 1 : 0) ? 1 : 0;
      break;
    case kCmdAppendMarkNote:
      s.enabled = groupHasChannels && cursors.GetCursorA() >= 0 && cursors.GetCursorB() == cursors.GetCursorA();
      break;
    case kCmdDeleteMarkNote:
    case kCmdAppendRangeComment:
    case kCmdDeleteRangeComment: s.enabled = groupHasChannels && bothSet; break;
    case kCmdMarkNoteNormal:
    case kCmdMarkNoteCompact: s.enabled = groupHasChannels && HasMarkNotesInGroup(); break;
    case kCmdImageMarkNormal:
    case kCmdImageMarkCompact: s.enabled = groupHasChannels && HasImageMarks(); break;
    case kCmdImageMarkSmall:
    case kCmdImageMarkSizeNormal:
    case kCmdImageMarkLarge: {
      // The ids run small, normal, large while the stored sizes are 1, 0, 2, so this table
      // translates between them. It must agree with the sizes that OnDocumentCommand sets.
      static constexpr int kSizes[3] = {1, 0, 2};
      s.enabled = groupHasChannels && HasImageMarks();
      s.checked = GetImageMarkSize() == kSizes[id - kCmdImageMarkSmall] ? 1 : 0;
      break;
    }
    case kCmdConvertAlarm: s.enabled = HasAlarmInData(); break;
    case kCmdConvertMark: s.enabled = editMarks_->CountMarks(-1, true) > 0; break;
    case kCmdConvertImageMark: s.enabled = HasImageMarks(); break;
    case kCmdConvertEvent: s.enabled = blocks_ && blocks_->GetListACount() >= 1; break;
    case kCmdConvertCtrlMode:
      // Either kind of control record is enough, as one conversion covers both.
      s.enabled = blocks_ && (blocks_->GetCtrlModeCount() >= 1 || blocks_->GetCtrlActCount() >= 1);
      break;
    case kCmdConvertCtrlAlarm: {
      SDocCtrlAlarm alarm;
      // Stops at the first control alarm with position kind 2, the same condition HasAlarmInData
      // uses for ordinary alarms.
      for (int i = 0; !s.enabled && blocks_ && i < blocks_->GetCtrlAlarmCount(); ++i)
        s.enabled = blocks_->GetCtrlAlarm(i, alarm) && alarm.positionKind == 2;
      break;
    }
    case kCmdConvertOperationLog: s.enabled = host.GetOperationLogCount(*this) > 0; break;
    case kCmdConvertStatistics: s.enabled = host.IsStatisticsAvailable(); break;
    case kCmdSettingInformation: s.enabled = UpdateSettingInformationCommand(); break;
    case kCmdApplySignature: s.enabled = GetSignatureCommandState() != 0; break;
    default: s.handled = false; break;
  }
  return s;
}

// ---- The configuration program

int CGDataDoc::StartConfigurator() {
  // Everything starts at zero, so the program still gets defined values if GetDataTimeRange leaves
  // some of them unset.
  int64_t startSeconds = 0, endSeconds = 0;
  int startMs = 0, endMs = 0, linked = 0;
  GetDataTimeRange(startSeconds, startMs, endSeconds, endMs, linked);
  // The ost:: prefix is needed: without it the name would find this member function, which hides
  // the free function and takes no arguments.
  return ost::StartConfigurator(*this, startSeconds, startMs, endSeconds, endMs, linked != 0);
}

}  // namespace ost
