// The list window's Copy: the rows of the list page on display as tab-separated text on the
// clipboard, a header naming the columns and then one line per row. Eight pages copy: alarms,
// marks, image marks, the operation log, events, control modes, control alarms and control
// actions. Most take the entries between the document's two cursors; the mark list takes the
// range its list screen holds and the operation log the rows selected in its list.
//
// Each builder writes the whole text of its page (no CR LF at the end) and answers false when
// there is nothing to copy. Texts grow as they are written: the per-page row widths only
// reserve room ahead, so a long label, loop name or user name is copied whole.
#pragma once

#include <cstdint>

#include "fileaccess/FileAccessRecords.h"
#include "model/transfer/ClipboardText.h"
#include "platform/CString.h"

namespace ost {

class CGDataDoc;
class CGSingleAlarmListManager;
class CImageDataManager;
class ICommandUi;
struct SDocCtrlMode;

// The room reserved per row, in characters.
inline constexpr int kAlarmRowWidth = 81;
inline constexpr int kMarkRowWidth = 162;
inline constexpr int kOperationLogRowWidth = 187;
inline constexpr int kEventRowWidth = 93;
inline constexpr int kCtrlModeRowWidth = 124;
inline constexpr int kCtrlAlarmRowWidth = 61;
inline constexpr int kCtrlActionRowWidth = 176;

bool CopyAlarmListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text);
// `from` and `to` as the mark list screen holds them: from > to copies nothing.
bool CopyMarkListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text);
bool CopyImageMarkListText(const CGDataDoc& doc, const CImageDataManager* images, int64_t from, int64_t to,
                           CString& text);
// Rows first..last of the operation log's shown list.
bool CopyOperationLogText(const CGDataDoc& doc, int first, int last, CString& text);
bool CopyEventListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text);
bool CopyCtrlModeListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text);
bool CopyCtrlAlarmListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text);
bool CopyCtrlActionListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text);

// One row of the control-mode list (time TAB name ... CR LF).
void AppendCtrlModeRow(const CGDataDoc& doc, const SDocCtrlMode& mode, std::u16string& out);

// The time cell of the control alarm and action rows, by the time base: absolute, the seconds as
// local time in the document's zone by the time-axis formats; relative, from the data start;
// any other base leaves the text as it is.
void FormatEntryTime(const CGDataDoc& doc, int64_t seconds, int milliseconds, uint32_t timeBase, CString& text);
// The language text of the id, written "<%s>" when bracket is set.
void LoadTextOrBracketed(unsigned id, CString& text, bool bracket);

// The fields of a control-mode record: the entry's two 16-bit values are the loop number
// (negative for a program record) and the external-loop flag; its byte values 0-5 the states
// run/reset, hold, wait, run/stop, auto/manual/cascade and set point, byte value 6 the mask of
// the states that changed.
struct SCtrlModeFields {
  int loop = -1;
  int external = 0;
  int states[6] = {};
  int mask = 0;
};
SCtrlModeFields DecodeCtrlMode(const _SFAPlListBItem& r);
enum ECtrlCell { kRunReset, kHold, kWait, kRunStop, kAutoManual, kSetPoint };
// The state's text ("Damaged", the value's text or "Unknown"), as "<%s>" when it changed.
CString CtrlCellText(const SCtrlModeFields& f, ECtrlCell cell);
bool CtrlCellChanged(const SCtrlModeFields& f, ECtrlCell cell);
// The document's alarm list, built first when it is not; null when the document has none.
CGSingleAlarmListManager* GetBuiltAlarmList(const CGDataDoc& doc);

// The Copy of the list window: nothing (the clipboard untouched) without a list window;
// otherwise the clipboard steps with the text of the page on display.
EClipboardCopy CopyListToClipboard(const CGDataDoc& doc);
bool IsCopyListEnabled(const CGDataDoc& doc);
void UpdateCopyListCommand(const CGDataDoc& doc, ICommandUi& command);

}  // namespace ost
