// The class-wide skin records of the digital view and the records of the two GUI styles.
//
// The cell colour table is shared by the value columns and the time column: for each row look a
// fill colour, four border colours and two text colours (enabled, dim). The looks are the even
// and odd rows (row index parity from 0), the selection's start or end row and the rows inside
// the selection. The view itself adds its background and frame colours.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"
#include "ui/skin/SheetSkins.h"
#include "ui/skin/Skin.h"

namespace ost {

enum NgSRowLook : int { kNgLookEven = 0, kNgLookOdd = 1, kNgLookSelectedEnd = 2, kNgLookSelectedInner = 3 };

struct SNgSCellLook {
  COLORREF fill = 0;
  COLORREF left = 0;
  COLORREF top = 0;
  COLORREF right = 0;
  COLORREF bottom = 0;
  COLORREF text = 0;
  COLORREF dimText = 0;
};

// The digital view's record: the cell colour table and the view colour pair.
struct SNgSDigitalSkin {
  SNgSCellLook looks[4];
  COLORREF backColour = 0;
  COLORREF frameColour = 0;
};

template <class F>
void ForEachSkinImage(const SNgSDigitalSkin&, F&&) {}

// The look of a row: selected rows by whether they end the selection, others by parity.
inline NgSRowLook NgSRowLookOf(bool selected, bool selectionEnd, int64_t row) {
  if (selected) return selectionEnd ? kNgLookSelectedEnd : kNgLookSelectedInner;
  return (row & 1) == 0 ? kNgLookEven : kNgLookOdd;
}

// The records of one GUI style for every skinned class of the digital view.
struct SNgDigitalStyle {
  SNgSDigitalSkin view;
  // Value columns: the current-column corner marks and the alarm marks.
  SSkinImage currentMark;
  SSkinImage alarmMark;
  // Time column: cell image, insets, font style, offsets and colours; and its mark image.
  SSkSLineSkin timeLine;
  SSkinImage timeMark;
};

const SNgDigitalStyle& NgDigitalLightStyle();
const SNgDigitalStyle& NgDigitalDarkStyle();
// Hands every class of the digital view its record of the style.
void NgApplyDigitalStyle(const SNgDigitalStyle& style);
// Back to empty records (for tests).
void NgResetDigitalSkins();

}  // namespace ost
