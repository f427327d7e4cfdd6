/*
 * Paints sheet cells as small buttons and turns clicks on them into row values. The toggle and
 * radio columns change how a cell looks and what it stores beside its value; their mouse handling
 * comes from their base classes. The cyclic label column tracks the mouse itself: a press arms the
 * current row and draws it half rolled, moves arm or disarm it, and a release while armed stores
 * the next index, repaints and fires the change event. The check-and-value column keeps no row
 * data here but forwards to two child columns, which are found by position, so their creation
 * order matters.
 */
#include "ui/sheet/ButtonColumns.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawCheckBox.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Labels.h"
#include "ui/sheet/Values.h"

namespace ost {

namespace {

bool InRows(const CGSheetArray* column, int64_t row) { return row >= 0 && row < column->GetRowCount(); }
// Looks at the direct parent only: a column nested inside a group on a screen does not count as
// being in the screen.
bool InScreen(const CGCore* column) { return CGIsKindOf(column->GetParent(), &CGSheetScreen::kClassDesc); }

void ClipTo(CDC* dc, const RECT& r) { CGSetClipRect(dc, r); }

}  // namespace

// ---- CGSTogIconButtons

CGSTogIconButtons::CGSTogIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                     int frameWidth, int fontSize, unsigned titleId, int imageCount, int imageWidth,
                                     int imageHeight, int imageId, int maskId)
    : CGSToggleButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId, 0, nullptr),
      imageCount_(imageCount),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight) {
  Init(imageId, maskId);
}

CGSTogIconButtons::CGSTogIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                     int frameWidth, int fontSize, const char16_t* title, int imageCount,
                                     int imageWidth, int imageHeight, int imageId, int maskId)
    : CGSToggleButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, title),
      imageCount_(imageCount),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight) {
  Init(imageId, maskId);
}

// An id of 0 means no picture: the pointer stays null and is handed on as such when the cell is
// drawn.
void CGSTogIconButtons::Init(int imageId, int maskId) {
  if (imageId) image_ = CGGetBitmap(imageId);
  if (maskId) mask_ = CGGetBitmap(maskId);
}

// With four images, value 1 gives image 1 on an enabled row and image 3 on a disabled one. With
// two images the disabled row's 3 is clamped to 1, so it looks like the enabled one. Only the low
// four bits of imageCount_ are the count; when they are 0 the upper bound is held at 0, because
// std::clamp needs a bound that is not below the lower one.
int CGSTogIconButtons::ImageIndex(int64_t row) const {
  const int value = Value(row);
  const int index = (GetRowState(row) & CG_STATE_ENABLED) ? value : value + 2;
  return std::clamp(index, 0, std::max(0, (imageCount_ & 15) - 1));
}

void CGSTogIconButtons::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  // The face comes before the visibility test, so a hidden row still gets its background and loses
  // only the image.
  CGDrawSheetCellFace(dc, r, GetFrameWidth(), IsRowSelected(row));
  if (!(GetRowState(row) & CG_STATE_VISIBLE)) return;
  RECT image = r;
  CGDrawStripImageTransparent(dc, &image, CGBitmap::GetBitmap(image_), CGBitmap::GetBitmap(mask_), imageWidth_,
                              imageHeight_, ImageIndex(row));
}

// ---- CGSRadioIconButtons

CGSRadioIconButtons::CGSRadioIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                         int frameWidth, int markStyle, int fontSize, unsigned titleId, int iconId,
                                         int maskId)
    : CGSRadioButtons(parent, id, state, hasRowStates, width, frameWidth, markStyle, fontSize, titleId) {
  Init(iconId, maskId);
}

CGSRadioIconButtons::CGSRadioIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                         int frameWidth, int fontSize, unsigned titleId, int iconId, int maskId)
    : CGSRadioButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId) {
  Init(iconId, maskId);
}

CGSRadioIconButtons::CGSRadioIconButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                         int frameWidth, int fontSize, const char16_t* title, int iconId, int maskId)
    : CGSRadioButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  Init(iconId, maskId);
}

void CGSRadioIconButtons::Init(int iconId, int maskId) {
  if (iconId) icon_ = CGGetBitmap(iconId);
  if (maskId) mask_ = CGGetBitmap(maskId);
}

void CGSRadioIconButtons::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  // The base draws the radio mark first; the icon is then laid over the finished cell.
  DrawRadioCell(dc, r, row, false);
  const CBitmap* icon = CGBitmap::GetBitmap(icon_);
  if (!icon || !(GetRowState(row) & CG_STATE_VISIBLE)) return;
  const int h = GetRowHeight();
  // The first h pixels are left free as a square for the mark, plus a gap of 2. In a row 20 high,
  // a 16 pixel high icon starts 22 to the right of the cell's edge and 2 below its top. An icon
  // higher than the row gets a negative offset and starts above it.
  const int left = r.left + h + 2;
  const int top = r.top + (h - icon->Height()) / 2;
  const RECT at{left, top, left + icon->Width(), top + icon->Height()};
  // Without a mask the icon is copied as a full rectangle, so its own background covers the cell.
  if (const CBitmap* mask = CGBitmap::GetBitmap(mask_)) {
    CGDrawMaskedBitmap(dc, icon, mask, POINT{0, 0}, at);
  } else {
    CGDrawBitmap(dc, icon, POINT{0, 0}, at);
  }
}

// ---- CGSTogLabelButtons

CGSTogLabelButtons::CGSTogLabelButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                       int frameWidth, int fontSize, unsigned titleId, int checkMode,
                                       COLORREF offTextColor, COLORREF offBackColor, int count, const int* values)
    : CGSToggleButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId, count, values),
      checkMode_(checkMode),
      offTextColor_(offTextColor),
      offBackColor_(offBackColor) {
  RegisterRowArray(&labels_);
}

CGSTogLabelButtons::CGSTogLabelButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                       int frameWidth, int fontSize, const char16_t* title, int checkMode,
                                       COLORREF offTextColor, COLORREF offBackColor, int count, const int* values)
    : CGSToggleButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, title, count, values),
      checkMode_(checkMode),
      offTextColor_(offTextColor),
      offBackColor_(offBackColor) {
  RegisterRowArray(&labels_);
}

// A row outside the column is ignored, so texts can be set only once the rows exist.
void CGSTogLabelButtons::SetRowText(int64_t row, const CString& text) {
  if (InRows(this, row)) labels_.Set(row, text);
}

void CGSTogLabelButtons::GetRowText(int64_t row, CString* out) const {
  *out = InRows(this, row) ? labels_.At(row) : CString();
}

// Draws one of two looks chosen by checkMode_: a check box with the text to its right, or a framed
// push button with centred text. Selection decides the background in both, ahead of checkMode_ and
// offBackColor_.
void CGSTogLabelButtons::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSheetColors& c = SheetColors();
  const bool selected = IsRowSelected(row);
  const COLORREF back = selected ? c.selectedCell : (checkMode_ ? c.cell : offBackColor_);
  // The cell is filled only when the column sits directly in a sheet screen. Elsewhere this method
  // paints no background, just the box or frame and the text.
  if (InScreen(this)) CGFillRect3D(dc, r, 1, back, c.cellEdgeTopLeft, c.cellEdgeBottomRight);
  const uint32_t state = GetRowState(row);
  if (!(state & CG_STATE_VISIBLE)) return;
  const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  const bool on = Value(row) != 0;
  if (checkMode_) {
    const int h = inner.bottom - inner.top;
    // The box is a square set in by 3 on each side: with an inner height of 18 it measures 12 by
    // 12. The text then starts 18 from the inner left edge, which leaves the same gap of 3 after
    // the box.
    const RECT box{inner.left + 3, inner.top + 3, inner.left + h - 3, inner.bottom - 3};
    CGDrawCheckBox(dc, box, back, on);
    const RECT text{inner.left + h, inner.top, inner.right, inner.bottom};
    // The state is compared as a whole here, not tested for one bit: any state other than exactly
    // CG_STATE_ACTIVE gives the disabled text colour.
    CGDrawTextInRect(dc, text, 0, CG_ALIGN_LEFT, state == CG_STATE_ACTIVE ? c.cellText : c.disabledText, GetFont(),
                     labels_.At(row), 1);
  } else {
    // On and off use the same two edge colours in swapped places, so the frame turns from one
    // relief to the other with the value.
    if (on) {
      CGDraw3DFrame(dc, inner, 1, c.cellEdgeTopLeft, c.cellEdgeBottomRight);
    } else {
      CGDraw3DFrame(dc, inner, 1, c.cellEdgeBottomRight, c.cellEdgeTopLeft);
    }
    CGDrawTextInRect(dc, inner, 0, CG_ALIGN_CENTER, on ? c.pressedText : offTextColor_, GetFont(), labels_.At(row), 1);
  }
}

// ---- CGSCyclicLabels

CGSCyclicLabels::CGSCyclicLabels(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                 int fontSize, unsigned titleId, int labelCount, const unsigned* labelIds)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId) {
  Init(labelCount, labelIds);
}

CGSCyclicLabels::CGSCyclicLabels(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                 int fontSize, const char16_t* title, int labelCount, const unsigned* labelIds)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  Init(labelCount, labelIds);
}

// A negative count gives no labels. With null ids the labels still exist as empty texts, so clicks
// go on cycling and SetTexts can fill them later. When ids are given, the array must hold at least
// labelCount entries.
void CGSCyclicLabels::Init(int labelCount, const unsigned* labelIds) {
  RegisterRowArray(&indexes_);
  labels_.resize(std::max(labelCount, 0));
  if (!labelIds) return;
  for (size_t i = 0; i < labels_.size(); ++i) LoadLangString(labelIds[i], &labels_[i]);
}

// Wraps any stored index into the list, negative ones included. With 3 labels, index -1 gives (-1
// % 3 + 3) % 3 = 2, and the same row with step 1 gives 0. The sum is made in 64 bits so that the
// largest int plus a step does not overflow.
const CString* CGSCyclicLabels::LabelOf(int64_t row, int step) const {
  const int n = GetLabelCount();
  if (n == 0) return nullptr;
  const int64_t i = ((static_cast<int64_t>(indexes_.At(row)) + step) % n + n) % n;
  return &labels_[i];
}

void CGSCyclicLabels::SetRowInt(int64_t row, int index) {
  if (InRows(this, row)) indexes_.Set(row, index);
}

// An invalid row leaves the caller's variable untouched, so callers should give it a value
// beforehand.
void CGSCyclicLabels::GetRowInt(int64_t row, int* out) const {
  if (InRows(this, row)) *out = indexes_.At(row);
}

void CGSCyclicLabels::GetRowValueText(int64_t row, CString* out) const {
  if (!InRows(this, row)) return;
  if (const CString* label = LabelOf(row)) *out = *label;
}

void CGSCyclicLabels::SetRowValueText(int64_t row, const CString& text) {
  if (!InRows(this, row)) return;
  for (int i = 0; i < GetLabelCount(); ++i) {
    if (labels_[i] == text) indexes_.Set(row, i);
  }
}

// Works by comparing texts: the string is loaded and matched against the labels as they are now,
// so after SetTexts an id may no longer match anything.
void CGSCyclicLabels::SetRowValueTextById(int64_t row, unsigned stringId) {
  SetRowValueText(row, LoadLangString(stringId));
}

void CGSCyclicLabels::SetTexts(const CString* texts, int count) {
  if (!texts) return;
  // Stops at the shorter of the two counts: fewer texts leave the remaining labels as they were,
  // and extra texts are dropped.
  for (int i = 0; i < GetLabelCount() && i < count; ++i) labels_[i] = texts[i];
}

// Draws at the rectangle it is given, not at the row's own place, which lets the rolling look
// reuse it for two shifted labels. State and selection still come from the row.
void CGSCyclicLabels::DrawMarkedLabel(CDC* dc, const RECT& r, int64_t row, const CString& label) {
  const uint32_t state = GetRowState(row);
  const int H = r.bottom - r.top;
  // The marker is the left half of an upward arrow at the right end of the cell. For a cell 20
  // high, g is 8 and q is 4: the tip lies 4 from the right edge, the head reaches out to 12 from
  // it, and the shaft runs from 8 to 4 down to 2 above the bottom.
  const int x0 = r.right - H / 2 - 2, g = (H - 4) / 2, q = (H - 4) / 4;
  const POINT marker[5] = {{x0 + g, r.top + 2},
                           {x0, r.top + 2 + g},
                           {x0 + q, r.top + 2 + g},
                           {x0 + q, r.bottom - 2},
                           {x0 + g, r.bottom - 2}};
  CGDrawFilledPolygon(dc, 5, marker, (state & CG_STATE_ENABLED) ? 0x02FFB4B4 : SheetColors().disabledText, CG_BLACK);
  CGDrawTextInRect(dc, r, 2, CG_ALIGN_LEFT, SheetCellTextColorFor(state, IsRowSelected(row)), GetFont(), label, 1);
}

void CGSCyclicLabels::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const SSheetColors& c = SheetColors();
  const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (!IsRectEmpty(inner)) dc->FillSolidRect(inner, CGSheetCellFill(IsRowSelected(row)));
  if (GetFrameWidth() > 0) CGDraw3DFrame(dc, r, GetFrameWidth(), c.cellEdgeTopLeft, c.cellEdgeBottomRight);
  // With no labels the pointer is null and the cell stays an empty, framed face.
  const CString* label = LabelOf(row);
  if (label && (GetRowState(row) & CG_STATE_VISIBLE)) DrawMarkedLabel(dc, r, row, *label);
}

// Repaints one row outside a full Draw, so it sets the clip itself: a row that is partly scrolled
// out must not paint beyond the column's visible area.
void CGSCyclicLabels::DrawRowLabel(CDC* dc, int64_t row) {
  if (!dc || !InRows(this, row)) return;
  RECT visible;
  GetVisibleRect(&visible);
  ClipTo(dc, visible);
  RECT r;
  GetRowRect(row, &r);
  DrawCell(dc, r, row);
}

// Shows the row halfway between its present label and the next one. Nothing is stored: the index
// changes only on release, and DrawRowLabel brings back the normal look.
void CGSCyclicLabels::DrawRowRolling(CDC* dc, int64_t row) {
  if (!dc || !InRows(this, row)) return;
  RECT r, update;
  GetRowRect(row, &r);
  GetRowUpdateRect(row, &update);
  const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  RECT clip;
  // The clip is cut to the inside of the cell, so the frame drawn earlier survives and the halves
  // of the labels that stick out are cut off. An empty intersection means that nothing of the row
  // can be seen.
  if (!IntersectRect(&clip, &update, &inner)) return;
  ClipTo(dc, clip);
  dc->FillSolidRect(r, CGSheetCellFill(IsRowSelected(row)));
  const int H = r.bottom - r.top;
  RECT cell = r;
  // Both edges move by the same H / 2, so the height stays H even when it is odd. For a row from
  // 100 to 120, the present label goes to 90 to 110 and the next one to 110 to 130, and the clip
  // leaves half of each.
  cell.top -= H / 2;
  cell.bottom -= H / 2;
  if (!(GetRowState(row) & CG_STATE_VISIBLE)) return;
  if (const CString* label = LabelOf(row)) DrawMarkedLabel(dc, cell, row, *label);
  cell.top += H;
  cell.bottom += H;
  if (const CString* next = LabelOf(row, 1)) DrawMarkedLabel(dc, cell, row, *next);
}

void CGSCyclicLabels::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCell(dc, r, row); });
}

// Draws into the back buffer and then shows the row. ShowRow is called even when there is no back
// buffer to draw into.
void CGSCyclicLabels::Redraw(int64_t row, bool rolling) {
  if (CDC* dc = CGGetBackDC(this)) {
    if (rolling) {
      DrawRowRolling(dc, row);
    } else {
      DrawRowLabel(dc, row);
    }
  }
  ShowRow(row);
}

void CGSCyclicLabels::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  SetCurrentRow(RowFromPoint(point));
  const int64_t row = GetCurrentRow();
  // Without labels there is nothing to advance to: clicks are ignored.
  if (GetLabelCount() == 0 || !HasRowState(row, CG_STATE_ACTIVE)) {
    SetPressArmed(false);
    return;
  }
  SetPressArmed(true);
  Redraw(row, true);
}

// The pressed row stays the current one while the mouse moves. Leaving it disarms the press and
// restores the label, and coming back arms it and rolls it again. Moves that do not cross the
// row's border return early, which avoids needless repainting.
void CGSCyclicLabels::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  const int64_t row = GetCurrentRow();
  if (GetLabelCount() == 0 || !HasRowState(row, CG_STATE_ACTIVE)) return;
  const bool over = RowFromPoint(point) == row;
  if (over == PressArmed()) return;
  SetPressArmed(over);
  Redraw(row, over);
}

void CGSCyclicLabels::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const int64_t row = GetCurrentRow();
  const int n = GetLabelCount();
  if (n == 0 || !HasRowState(row, CG_STATE_ACTIVE) || !PressArmed()) return;
  // The old index is wrapped before 1 is added, so an index set from outside is brought into range
  // by the first click: with 3 labels, 5 becomes 2 and then 0.
  const int64_t index = ((static_cast<int64_t>(indexes_.At(row)) % n + n) % n + 1) % n;
  indexes_.Set(row, static_cast<int>(index));
  Redraw(row, false);
  // Fired last, when the new index is stored and drawn, so a handler that reads the row gets the
  // new value.
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

// ---- CGSCheckValues

CGSCheckValues::CGSCheckValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int fontSize, unsigned titleId)
    : CGSGroup(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId, 1) {
  CreateColumns(false, 0, 0, 0, 0, 0);
}

CGSCheckValues::CGSCheckValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int fontSize, const char16_t* title)
    : CGSGroup(parent, id, state, hasRowStates, width, frameWidth, fontSize, title, 1) {
  CreateColumns(false, 0, 0, 0, 0, 0);
}

CGSCheckValues::CGSCheckValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int fontSize, const char16_t* title, int imageCount, int imageWidth, int imageHeight,
                               int imageId, int maskId)
    : CGSGroup(parent, id, state, hasRowStates, width, frameWidth, fontSize, title, 1) {
  CreateColumns(true, imageCount, imageWidth, imageHeight, imageId, maskId);
}

void CGSCheckValues::CreateColumns(bool icons, int imageCount, int imageWidth, int imageHeight, int imageId,
                                   int maskId) {
  // A second call does nothing. More children would leave the first two as the parts and merely
  // take up space.
  if (GetChildCount() > 0) return;
  const int h = GetRowHeight();
  const int hasStates = HasRowStates() ? 1 : 0;
  if (icons) {
    // The check part must be made first, as CheckPart takes child 0 and ValuePart child 1. It is
    // as wide as a row is high, and the value part gets the rest: a column 120 wide with rows of
    // 18 is split into 18 and 102.
    CGCheckAlloc(CGNew<CGSTogIconButtons>(this, 0, CG_STATE_ACTIVE, hasStates, h, 0, GetFontSize(), u"", imageCount,
                                          imageWidth, imageHeight, imageId, maskId),
                 u" (check values)");
  } else {
    CGCheckAlloc(CGNew<CGSToggleButtons>(this, 0, CG_STATE_ACTIVE, hasStates, h, 0, GetFontSize(), u""),
                 u" (check values)");
  }
  CGCheckAlloc(CGNew<CGSValues>(this, 0, CG_STATE_ACTIVE, hasStates, static_cast<int>(GetWidth()) - h, 0, GetFontSize(),
                                u"", -999999999.0, 999999999.0),
               u" (check values)");
  // Parts created when the sheet already has rows must be given its row count, or they would not
  // match the other columns.
  if (const CGSheet* sheet = GetSheet()) SetRowCount(sheet->GetRowCount());
}

// The integer of a row is its check state; the number, its format, its text and the editing belong
// to the value part. If a part is null the call does nothing, and a getter leaves the output as it
// was.
void CGSCheckValues::GetRowInt(int64_t row, int* out) const {
  if (CGSheetArray* part = CheckPart()) part->GetRowInt(row, out);
}
void CGSCheckValues::SetRowInt(int64_t row, int value) {
  if (CGSheetArray* part = CheckPart()) part->SetRowInt(row, value);
}
void CGSCheckValues::GetRowDouble(int64_t row, double* out) const {
  if (CGSheetArray* part = ValuePart()) part->GetRowDouble(row, out);
}
void CGSCheckValues::SetRowDouble(int64_t row, double value) {
  if (CGSheetArray* part = ValuePart()) part->SetRowDouble(row, value);
}
void CGSCheckValues::SetRowDecimals(int64_t row, int decimals) {
  if (CGSheetArray* part = ValuePart()) part->SetRowDecimals(row, decimals);
}
void CGSCheckValues::SetRowExpFormat(int64_t row, int exponent) {
  if (CGSheetArray* part = ValuePart()) part->SetRowExpFormat(row, exponent);
}
void CGSCheckValues::GetRowValueText(int64_t row, CString* out) const {
  if (CGSheetArray* part = ValuePart()) part->GetRowValueText(row, out);
}
void CGSCheckValues::SetRowValueText(int64_t row, const CString& text) {
  if (CGSheetArray* part = ValuePart()) part->SetRowValueText(row, text);
}
void CGSCheckValues::SetRange(double minimum, double maximum) {
  if (CGSheetArray* part = ValuePart()) part->SetRange(minimum, maximum);
}
void CGSCheckValues::BeginEdit() {
  if (CGSheetArray* part = ValuePart()) part->BeginEdit();
}

void CGSCheckValues::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // The group records the row itself before passing the press on, because OnLButtonUp uses it to
  // decide which row to tick.
  SetCurrentRow(RowFromPoint(point));
  CGSGroup::OnLButtonDown(flags, point);
}

void CGSCheckValues::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGPrimitive* pressed = GetPressedChild();
  CGSheetArray* check = CheckPart();
  // Only an armed press on a child other than the check part ticks the row. It sets 1 and does not
  // toggle, so a row that is already ticked stays ticked.
  if (pressed && check && pressed != check && PressArmed()) {
    const int64_t row = GetCurrentRow();
    check->SetRowInt(row, 1);
    if (CDC* dc = CGGetBackDC(this)) check->DrawRow(dc, row);
    check->ShowRow(row);
  }
  // Runs after the tick, so whatever the group does on release already finds the row checked.
  CGSGroup::OnLButtonUp(flags, point);
}

// Gives callers public access to the protected constructor with images. The behaviour is that of
// the base; only the check part differs, being a strip of images.
CGSCheckIconValues::CGSCheckIconValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                       int frameWidth, int fontSize, const char16_t* title, int imageCount,
                                       int imageWidth, int imageHeight, int imageId, int maskId)
    : CGSCheckValues(parent, id, state, hasRowStates, width, frameWidth, fontSize, title, imageCount, imageWidth,
                     imageHeight, imageId, maskId) {}

}  // namespace ost
