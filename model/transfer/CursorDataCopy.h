// The sheet window's Copy: the recorded values between the two cursors of a data document as
// tab-separated text on the clipboard. A header names the time column and every switched-on
// channel of the current display group (for display data a title above each channel's minimum
// column, then a second line of "Min" and "Max"); then one line per data number with its time
// and each channel's value (display data: minimum and maximum).
//
// The text grows as it is written: the sizes of the fixed cell widths only reserve room, so a
// long label, unit, time or value is copied whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/transfer/ClipboardText.h"
#include "platform/CString.h"

namespace ost {

class CGDataDoc;
class CGKtChannel;
class ICommandUi;

// The most rows a copy holds: the command is enabled while |cursor A - cursor B| < 1000.
inline constexpr int64_t kMaxCursorDataRows = 1000;

// The switched-on channels of the document's current display group, in place order.
std::vector<const CGKtChannel*> GetShownChannels(const CGDataDoc& doc);

// The whole text for data numbers from..to of the channels; false when the document's file kind
// has neither the display-data bit (2) nor the event-data bit (1).
bool BuildCursorDataText(const CGDataDoc& doc, const std::vector<const CGKtChannel*>& channels, int64_t from,
                         int64_t to, CString& text);

// The header lines (each ended by CR LF) for the time base, name mode and channels.
void CursorDataHeader(uint32_t timeBase, int nameMode, bool displayData,
                      const std::vector<const CGKtChannel*>& channels, std::u16string& out);

// One value cell, TAB and its text: the status word for a status other than 0; for a two-state
// channel "0"/"1" or, in label mode, its state text; otherwise the value in `format` with the
// application's decimal separator, the exponent shortened for a logarithmic channel.
void FormatCursorDataCell(const CGKtChannel& channel, int status, double value, const char16_t* format, bool labelMode,
                          int decimalStyle, std::u16string& out);

// The Copy of the sheet window, over the current group's switched-on channels.
EClipboardCopy CopyCursorDataToClipboard(const CGDataDoc& doc);
EClipboardCopy CopyCursorDataToClipboard(const CGDataDoc& doc, const std::vector<const CGKtChannel*>& channels);

// Enabled with at least one switched-on channel, both cursors set and fewer than 1000 data
// numbers between them.
bool IsCopyCursorDataEnabled(const CGDataDoc& doc, size_t shownChannels);
void UpdateCopyCursorDataCommand(const CGDataDoc& doc, ICommandUi& command);

}  // namespace ost
