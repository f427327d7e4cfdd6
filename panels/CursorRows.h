// The rows shared by the cursor-value table and the cursor information of the superimposed
// display: the band of data numbers and times at cursors A and B with their differences, the
// sheet of channel values at both cursors and B-A (two rows a channel, Max then Min, for min/max
// data), and their copy text. The owners keep what differs (ids, states, where the data numbers
// come from); these helpers build, label, fill and read the elements the same way for both.
#pragma once

#include <array>
#include <cstdint>

#include "panels/LabelDigitals.h"
#include "platform/CString.h"
#include "ui/skin/SkinDigitals.h"

namespace ost {

class CGCore;
class CGDataDoc;
class CGIntDigital;
class CGKtChannelSetting;
class CGPrimitive;
class CGSkButtonLabel;
class CGSkDigitalVolume;
class CGSkDynSheet;
class CGSkIntDigital;
class CGSkSMinMaxChannelLine;
class CGSkSpanLabel;
class CGTimeLabelManager;
class CGZRGroupData;
struct TIME_ZONE_INFORMATION;

using CGCursorAlarmValues = CZRSLabelDigitalsTmpl<CGSkSCursorAlarmDigitals>;

// The channel places of a display group.
inline constexpr int kCursorChannelPlaces = 50;
// The sheet's top below the band and the height of its title row, at the normal font size.
inline constexpr int kCursorSheetTop = 80;
inline constexpr int kCursorSheetTitleHeight = 20;
// The rows the sheet holds.
inline constexpr int kCursorSheetRows = 100;

// The band above the sheet: a grid of three rows (titles, data numbers, times) by four columns
// (captions, A, B, difference).
struct SCursorBand {
  CGSkButtonLabel* title = nullptr;
  CGSkButtonLabel* headA = nullptr;
  CGSkButtonLabel* headB = nullptr;
  CGSkButtonLabel* headDiff = nullptr;
  CGSkButtonLabel* numberCaption = nullptr;
  CGSkDigitalVolume* numberA = nullptr;
  CGSkDigitalVolume* numberB = nullptr;
  CGSkIntDigital* numberDiff = nullptr;
  CGSkButtonLabel* timeCaption = nullptr;
  CGTimeLabelManager* timeA = nullptr;
  CGTimeLabelManager* timeB = nullptr;
  CGSkSpanLabel* timeDiff = nullptr;
};

// A place on the band at the normal font size.
struct SCursorPlace {
  int x, y, width, height;
};

// The places of the band's elements, in the order of SCursorBand.
inline constexpr SCursorPlace kCursorBandPlaces[12] = {
    {1, 1, 216, 24},   {217, 1, 96, 24},   {313, 1, 96, 24}, {409, 1, 112, 24}, {1, 25, 216, 24},  {217, 25, 96, 24},
    {313, 25, 96, 24}, {409, 25, 112, 24}, {1, 49, 216, 30}, {217, 49, 96, 30}, {313, 49, 96, 30}, {409, 49, 112, 30}};

// The band's elements in the order of SCursorBand.
std::array<CGPrimitive*, 12> CursorBandElements(const SCursorBand& band);

// The element ids of the band, in the order of SCursorBand.
struct SCursorBandIds {
  int title, headA, headB, headDiff, numberCaption, numberA, numberB, numberDiff, timeCaption, timeA, timeB;
};

// The states the band's fields are created in.
struct SCursorBandStates {
  uint32_t numbers;     // the A and B number fields
  uint32_t numberDiff;  // the difference number field
  uint32_t times;       // the A and B time managers
  uint32_t timeDiff;    // the difference time
};

// The sheet's channel column and its three value columns.
struct SCursorColumns {
  CGSkSMinMaxChannelLine* channelLine = nullptr;
  CGCursorAlarmValues* valueA = nullptr;
  CGCursorAlarmValues* valueB = nullptr;
  CGSkSCursorDigitals* valueDiff = nullptr;
};

// The ids of the sheet and its value columns.
struct SCursorSheetIds {
  int sheet, valueA, valueB, valueDiff;
};

// Creates the band's elements under the parent, with an empty title.
SCursorBand BuildCursorBand(CGCore* parent, int fontSize, const SCursorBandIds& ids, const SCursorBandStates& states);
// Creates the sheet (at kCursorSheetTop, 521 wide) with its screen, scroll bar, title row and columns; every
// value cell starts with no sample (status 3).
SCursorColumns BuildCursorSheet(CGCore* parent, int fontSize, int height, const SCursorSheetIds& ids,
                                CGSkDynSheet*& sheet);

// The band's number field of cursor A (which 0), cursor B (1) or the difference (else).
CGIntDigital* CursorNumberField(const SCursorBand& band, int which);

// Whether a channel place holds a channel.
bool IsCursorChannelAssigned(const CGKtChannelSetting* s);
// The channels a display group holds (0 without group).
int CountCursorChannels(const CGZRGroupData* group);
// The channel column's title for a channel name mode (empty for an unknown one).
CString CursorChannelTitle(int mode);
// A number field's text, empty while it is blank.
CString CursorFieldText(const CGPrimitive* field);
// The text a time manager shows: its absolute face while shown, else its span face. With
// blankAfterDate the character after the date (the tenth) becomes a blank.
CString CursorTimeText(const CGTimeLabelManager* manager, bool blankAfterDate);

// One row a channel, or two (Max then Min) for min/max data.
void SetCursorColumnsMinMax(const SCursorColumns& columns, bool minMax);
void SetCursorTimeZone(const SCursorBand& band, const TIME_ZONE_INFORMATION& zone);
// The A and B number fields accept 0 to the last data number of a document with that many.
void SetCursorNumberRange(const SCursorBand& band, int64_t dataCount);
// The label, unit, colour and decimals of every channel of the group (none without group) on its
// rows, one or two a channel, below rowLimit.
void LabelCursorRows(const SCursorColumns& columns, const CGZRGroupData* group, int mode, bool minMax,
                     int64_t rowLimit);
// The channel's values, statuses, alarms and state texts at data numbers a and b (-1 reads as no
// sample) on its rows from row on; the number of rows the channel takes. Without
// stateTextsAlways only a step line keeps its state texts.
int FillCursorChannelValues(const SCursorColumns& columns, const CGKtChannelSetting* s, int64_t a, int64_t b,
                            bool minMax, int64_t row, bool stateTextsAlways);
// Shows the time of data number n of the document on a time manager.
void SetCursorTime(const CGDataDoc* doc, CGTimeLabelManager* manager, int64_t n);
// The duration between data numbers a and b of the document.
CString CursorSpanText(const CGDataDoc* doc, int64_t a, int64_t b);

// Appends the copy text below the heads line: the data numbers, the times, the sheet's titles and
// its first rows rows, tab-separated, one line each.
void AppendCursorCopyText(CString& text, const SCursorBand& band, const SCursorColumns& columns, int64_t rows,
                          bool minMax, bool blankAfterDate);

}  // namespace ost
