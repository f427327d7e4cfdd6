// The clipboard steps that every copy of a data document shares: open the clipboard with the
// main window as owner, empty it, build the text, hand it over as CF_UNICODETEXT in a movable,
// zero-filled global block of (characters + 1) x 2 bytes, close it. A failed step shows its
// error box (15 open, 16 empty, 17 set); after a successful open the clipboard is closed in
// every case. The clipboard is emptied before the text is built, so a copy that finds nothing
// leaves it empty.
//
// Text conventions: cells separated by TAB, every line ended by CR LF, except that the whole
// text never ends with CR LF (DropFinalLineBreak).
#pragma once

#include <functional>

#include "platform/CString.h"

namespace ost {

inline constexpr int kErrorClipboardOpen = 15;
inline constexpr int kErrorClipboardEmpty = 16;
inline constexpr int kErrorClipboardSet = 17;

inline constexpr char16_t kCellSeparator[] = u"\t";
inline constexpr char16_t kLineBreak[] = u"\r\n";

// What a copy answers: Done (the text is on the clipboard), Nothing (the clipboard was emptied
// and nothing put on it), the failed step, or NoWindow (the clipboard not touched).
enum class EClipboardCopy { kDone, kNothing, kOpenFailed, kEmptyFailed, kSetFailed, kNoMemory, kNoWindow };

// Runs the steps; `build` writes the text and answers false when there is nothing to copy.
EClipboardCopy CopyTextToClipboard(const std::function<bool(CString& text)>& build);

// The text without its last CR LF, when it ends with one.
void DropFinalLineBreak(CString& text);

}  // namespace ost
