/*
 * Paints two kinds of label column: one with a framed cell, an optional check mark and a label,
 * the other with a time text on a coloured cell. What a row shows is held in per-row arrays that
 * the constructors register with the base class. The look is held in one static style per kind,
 * shared by all columns of that kind, so setting a style affects them all. Drawing goes from the
 * visible rows to DrawCell, which reads the row's entries and the shared style. The setters only
 * store values and don't repaint.
 */
#include "reports/widgets/OnOffLabels.h"

#include "foundation/ZoneTime.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

// The style together with the bitmaps its image ids stand for, looked up once in SetStyle so that
// drawing a cell needs no lookup.
struct SBoolLabelLineBitmaps {
  SBoolLabelLineStyle style;
  CGBitmap* frame = nullptr;
  CGBitmap* frameMask = nullptr;
  CGBitmap* check = nullptr;
  CGBitmap* checkMask = nullptr;
};

SBoolLabelLineBitmaps& BoolLineSkin() {
  static SBoolLabelLineBitmaps skin;
  return skin;
}

STimeLabelsStyle& TimeLabelsStyle() {
  static STimeLabelsStyle style;
  return style;
}

// Measures with the given font and then puts the previous one back, so the context is unchanged
// for the caller. Without a font, the one already selected is measured with.
int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  if (!dc) return 0;
  CFont* old = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  const int cx = dc->GetTextExtent(text).cx;
  if (font) dc->SelectObject(old);
  return cx;
}

}  // namespace

// ---- CGSkSBoolLabelLine

CGSkSBoolLabelLine::CGSkSBoolLabelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                       int frameWidth, int fontSize, const char16_t* title, int alignment)
    : CGSLabelLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, alignment) {
  // Neither constructor delegates to the other, so each has to register the array itself.
  RegisterRowArray(&flags_);
}

CGSkSBoolLabelLine::CGSkSBoolLabelLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                       int frameWidth, int fontSize, unsigned titleId, int alignment)
    : CGSLabelLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, titleId, alignment) {
  RegisterRowArray(&flags_);
}

void CGSkSBoolLabelLine::SetItemFlags(int64_t item, uint32_t flags) {
  if (item >= 0 && item < GetRowCount()) flags_.Set(item, flags);
}

// Picks the frame image within the strip. The first flag wins: a row with both frame flags gets
// image 1, a row with neither gets image 0.
int CGSkSBoolLabelLine::FrameIndex(uint32_t flags) {
  if (flags & CG_BOOL_LABEL_FRAME1) return 1;
  if (flags & CG_BOOL_LABEL_FRAME2) return 2;
  return 0;
}

// Style and bitmaps are replaced together. Changing the style alone would leave bitmaps that don't
// match its sizes and borders.
void CGSkSBoolLabelLine::SetStyle(const SBoolLabelLineStyle& style) {
  SBoolLabelLineBitmaps& s = BoolLineSkin();
  s.style = style;
  s.frame = CGGetBitmap(style.frameImageId);
  s.frameMask = CGGetBitmap(style.frameMaskId);
  s.check = CGGetBitmap(style.checkImageId);
  s.checkMask = CGGetBitmap(style.checkMaskId);
}

void CGSkSBoolLabelLine::ResetStyle() { BoolLineSkin() = SBoolLabelLineBitmaps(); }

const SBoolLabelLineStyle& CGSkSBoolLabelLine::GetStyle() { return BoolLineSkin().style; }

void CGSkSBoolLabelLine::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

void CGSkSBoolLabelLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SBoolLabelLineBitmaps& s = BoolLineSkin();
  const SBoolLabelLineStyle& st = s.style;
  const uint32_t flags = flags_.At(row);
  CGDrawNinePatch(dc, r, CGBitmap::GetBitmap(s.frame), CGBitmap::GetBitmap(s.frameMask), st.frameWidth,
                  st.frameHeight, st.left, st.top, st.right, st.bottom, FrameIndex(flags));
  // The room for the check mark is reserved even in rows without one, so that the labels line up
  // down the column.
  RECT text{r.left + st.checkWidth + 2, r.top, r.right, r.bottom};
  if (flags & CG_BOOL_LABEL_CHECK) {
    RECT box{r.left, r.top, text.left, r.bottom};
    CGDrawStripImageMasked(dc, &box, CGBitmap::GetBitmap(s.check), CGBitmap::GetBitmap(s.checkMask), st.checkWidth,
                           st.checkHeight, 0);
  }
  const CString& label = Label(row);
  if (label.IsEmpty()) return;
  CGFont* font = GetFont();
  // Tests whether the label fits beside its 5 pixel margin. With a cell 100 wide and a check 13
  // wide, the text area runs from 15 to 100, so a label up to 80 wide is drawn whole. A wider one
  // is shortened with an ellipsis between 20 and 90.
  if (TextWidth(dc, font, label) <= text.right - text.left - 5) {
    CGDrawTextInRect(dc, text, 5, CG_ALIGN_LEFT, st.textColor, font, label, 1);
  } else {
    text.left += 5;
    text.right -= 10;
    CGDrawTextWithEllipsis(dc, text, st.textColor, font, label);
  }
}

// ---- CGSkSLabelsEx

CGSkSLabelsEx::CGSkSLabelsEx(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                             int fontSize, const char16_t* title)
    : CGSkSLabelsEx(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, CG_ALIGN_LEFT) {}

CGSkSLabelsEx::CGSkSLabelsEx(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                             int fontSize, const char16_t* title, int alignment)
    : CGSheetArray(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title), alignment_(alignment) {
  RegisterRowArray(&looks_);
  RegisterRowArray(&seconds_);
  RegisterRowArray(&milliseconds_);
  // The time zone is read once here, so a change of the system's zone shows only in columns
  // created afterwards.
  GetTimeZoneInformation(&zone_);
}

// Seconds and milliseconds are stored side by side and belong together; passing -1 for either
// makes the row show no time.
void CGSkSLabelsEx::SetTime(int64_t row, int64_t seconds, int milliseconds) {
  if (row < 0 || row >= GetRowCount()) return;
  seconds_.Set(row, seconds);
  milliseconds_.Set(row, milliseconds);
}

void CGSkSLabelsEx::SetRowKind(int64_t row, int look) {
  if (row >= 0 && row < GetRowCount()) looks_.Set(row, look);
}

// Returns the look as it was set, not the style index; a row outside the sheet answers 0.
int CGSkSLabelsEx::GetRowKind(int64_t row) const {
  return row >= 0 && row < GetRowCount() ? looks_.At(row) : 0;
}

CString CGSkSLabelsEx::GetItemText(int64_t row) const {
  CString text;
  if (row < 0 || row >= GetRowCount()) return text;
  const int64_t seconds = seconds_.At(row);
  const int milliseconds = milliseconds_.At(row);
  // Since -1 marks a missing time in either array, it can't be displayed as a time itself.
  if (seconds == -1 || milliseconds == -1) return text;
  FormatDateTimeText(zone_, kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(), seconds, milliseconds, text);
  return text;
}

// Maps a row's look to its column in the style tables: 1 gives 1, 4 gives 2, and every other
// value, such as 2 or 3, falls back to 0. The result therefore stays within 0 to 2.
int CGSkSLabelsEx::LookIndex(int look) {
  if (look == 1) return 1;
  if (look == 4) return 2;
  return 0;
}

void CGSkSLabelsEx::SetStyle(const STimeLabelsStyle& style) { TimeLabelsStyle() = style; }

const STimeLabelsStyle& CGSkSLabelsEx::GetStyle() { return TimeLabelsStyle(); }

void CGSkSLabelsEx::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const STimeLabelsStyle& s = TimeLabelsStyle();
  const int k = LookIndex(GetRowKind(row));
  // The cell is filled even when there is no time, so a blank row still shows the colours of its
  // look and old text is painted over.
  CGFillRectWithBorders(dc, r, GetFrameWidth(), s.fill[k], s.edges[k][0], s.edges[k][1], s.edges[k][2],
                        s.edges[k][3]);
  const CString text = GetItemText(row);
  if (!text.IsEmpty()) CGDrawTextInRect(dc, r, 4, alignment_, s.text[k], GetFont(), text, 1);
}

void CGSkSLabelsEx::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

void CGSkSLabelsEx::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT visible, r;
  GetVisibleRect(&visible);
  // The row's rectangle may reach past the visible part of the column, so drawing is clipped to
  // that part first.
  CGSetClipRect(dc, visible);
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

}  // namespace ost
