/*
 * Turns the base font size and the document's time settings into the measures and texts that list
 * screens draw. GetListMeasures takes a snapshot, so callers fetch it anew after a font size
 * change.
 */
#include "screens/ListKinds.h"

#include "model/document/DataDoc.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/ListSkins.h"

namespace ost {

int SListMeasures::Column(int kind) const { return Fixed(GetListColumnWidth(kind)); }

SListMeasures GetListMeasures() {
  const int b = CGGetBaseFontSize();
  return SListMeasures{b, b / 2, !CGFontSizeType::IsNormal()};
}

CString ListDataNoTime(const CGDataDoc& doc, int64_t dataNumber, uint32_t mode, bool suffix) {
  CString text;
  if (dataNumber < 0) return text;
  doc.GetTimeTextOfDataNo(dataNumber, mode, CGGetDateOrder(), CGGetMonthStyle(), text);
  if (suffix && (mode & kListShowDataNumbers)) {
    CString number;
    // Zero-filled to eight digits: 42 appends [00000042].
    number.Format(u"[%08I64d]", static_cast<long long>(dataNumber));
    text += number;
  }
  return text;
}

void DrawListCell(CDC* dc, const RECT& cell, const CString& text, int alignment, int margin, COLORREF color,
                  CGFont* font, bool whole) {
  if (text.IsEmpty() || cell.right <= cell.left) return;
  // The shortening works on a copy. In a cell 100 wide with margin 4 the text gets 92 pixels.
  CString shown = text;
  if (!whole) CGSkListScreen::EllipsizeText(dc, cell.right - cell.left - 2 * margin, &shown, font);
  if (shown.IsEmpty()) return;
  CGDrawTextInRect(dc, cell, margin, alignment, color, font, shown, 0);
}

}  // namespace ost
