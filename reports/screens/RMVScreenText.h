// Text steps the report screens share: the display form of a file's dates, the date and time
// halves of a record's time text, the status marks of a status text, the batch comment date and
// the width of a tab caption.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/window/Window.h"

namespace ost {

// The date "YYYY/MM/DD" in the display date format; a date that cannot be read (before 1970, a
// month or day out of range, no date at all) is kept as it stands, so one bad record does not
// stop the rest of a fill.
CString RMVReformatDate(const CString& date);
// The date part of a text (its first 10 characters when longer, else the whole text) replaced,
// wherever it occurs, by its display form.
CString RMVReformatDateInText(const CString& text);

// A time text split at its first blank: the date before it (empty without a blank), the time
// after it (the whole text without a blank).
void RMVSplitDateTime(const CString& text, CString* date, CString* time);

// Report status marks: "Er" 1, "Ov" 2, "Pw" 4, "Cg" 8, "Bo" 16, each found anywhere in the text.
inline constexpr int kRMVStatusEr = 1;
inline constexpr int kRMVStatusOv = 2;
inline constexpr int kRMVStatusPw = 4;
inline constexpr int kRMVStatusCg = 8;
inline constexpr int kRMVStatusBo = 16;
int RMVParseStatusMarks(const CString& text);

// A batch comment's date: every "/" removed, then year (4), month (2) and day (2) written back by
// the date format (0 y/m/d, 1 m/d/y, 2 d/m/y, 3 d.m.y, 4 d-m-y); a shorter text gives shorter
// parts. Another format keeps the text as it stands.
CString RMVFormatBatchDate(int dateFormat, const CString& text);

// A tab's width for its caption: the caption's extent in the framework font of `fontSize` on the
// host window's context plus 20 (Normal) or 40 (Large), at least 80 or 160; without a host the
// least width.
int RMVMeasureTabWidth(HWND host, const CString& caption, int fontSize, bool large);
// A text's extent in the framework font of `fontSize` on the host window's context (a memory
// context while the host has no area); -1 without a host.
int RMVMeasureText(HWND host, const CString& text, int fontSize);

}  // namespace ost
