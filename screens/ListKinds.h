// What the list screens of the kinds share: the measures of the fixed columns, the bound
// document's cursors and time display, and the texts of data-number times.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "screens/ListScreen.h"

namespace ost {

class CGDataDoc;

// The time display mode's bit that appends the data number to data-number times.
inline constexpr uint32_t kListShowDataNumbers = 0x100;

// The base font size (b) and half of it (h); Large doubles the fixed sizes.
struct SListMeasures {
  int b;
  int h;
  bool large;
  // The row height of 18 (36 when Large) times `rows`.
  int RowHeight(int rows = 1) const { return (large ? 36 : 18) * rows; }
  // A fixed column of the table (kinds 0 to 8), doubled when Large.
  int Column(int kind) const;
  // A fixed size doubled when Large.
  int Fixed(int pixels) const { return large ? 2 * pixels : pixels; }
};
SListMeasures GetListMeasures();

// The time of a data number by the mode (absolute or relative), with "[%08d]" appended when the
// mode shows data numbers and `suffix` allows it; empty for a negative data number.
CString ListDataNoTime(const CGDataDoc& doc, int64_t dataNumber, uint32_t mode, bool suffix = true);

// A cell's text: shortened to the cell width less 2 x margin (unless `whole`), drawn with the
// margin, vertically centred, in the colour and font; an empty text draws nothing.
void DrawListCell(CDC* dc, const RECT& cell, const CString& text, int alignment, int margin, COLORREF color,
                  CGFont* font, bool whole = false);

}  // namespace ost
