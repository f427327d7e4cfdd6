/*
 * Draws the small widgets of a settings sheet and handles clicks on two of them. The check column
 * and the meter radio column paint a skin frame first and then place their marks and content
 * inside it. Images and sizes are looked up in the shared style record at paint time, so nothing
 * taken from it is kept in the widgets. In the check column one box calculation serves painting,
 * the mouse test and the editor position, so the three have to change together. Code that fires an
 * event guards the element first, because a handler may destroy it.
 */
#include "screens/settings/DisplaySettingGadgets.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/DC.h"
#include "ui/framework/DisplaySettingStyles.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

namespace {

bool Even(int64_t row) { return (row & 1) == 0; }

// A negative width counts as 0. A rectangle smaller than two frames comes out inverted, so callers
// clamp the sizes they derive from it to 0.
RECT Shrunk(const RECT& r, int by) {
  const int f = by > 0 ? by : 0;
  return RECT{r.left + f, r.top + f, r.right - f, r.bottom - f};
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

const CGDisplaySettingStyleRecord& Styles() { return *CGGetDisplaySettingStyleRecord(); }

// The font selected for the measurement and the previous one put back.
class FontSelection {
 public:
  // When the font yields no CFont nothing is selected, old_ stays null and the text is measured in
  // whatever font the context already has.
  FontSelection(CDC* dc, CGFont* font) : dc_(dc), old_(nullptr) {
    if (CFont* f = CGFont::GetFont(font)) old_ = dc->SelectObject(f);
  }
  // Restoring in the destructor covers the early return taken when the measurement fails.
  ~FontSelection() {
    if (old_) dc_->SelectObject(old_);
  }
  FontSelection(const FontSelection&) = delete;
  FontSelection& operator=(const FontSelection&) = delete;

 private:
  CDC* dc_;
  CFont* old_;
};

}  // namespace

// Worked example: prefix extents 10, 20, 30, 40 with room 36 and slack 6 give a limit of 30. The
// search tries length 2 (fits), 3 (30 fits exactly) and 4 (too wide), and answers 3. A null
// context, an empty text or a failed measurement answers 0, which callers treat as nothing to
// draw. A room smaller than the slack makes the limit negative and also ends at 0.
int CGDSFittingPrefixLength(CDC* dc, CGFont* font, const CString& text, int room, int slack) {
  const int n = text.GetLength();
  if (!dc || n == 0) return 0;
  FontSelection selection(dc, font);
  std::vector<int> partial(static_cast<size_t>(n));
  SIZE size{};
  // With a null fit count the Win32 measurement ignores the room and fills in the extent of every
  // prefix. The search needs them all, since it may look at any length up to n.
  if (!dc->GetTextExtentExPoint(text.c_str(), n, room, nullptr, partial.data(), &size)) return 0;
  // Extents of prefixes grow with their length: the fitting lengths are the ones before the
  // first that does not fit.
  const int64_t limit = static_cast<int64_t>(room) - slack;
  int lo = 0, hi = n;  // lengths lo fit, lengths above hi do not
  while (lo < hi) {
    // The midpoint rounds up so that mid is above lo. Rounded down, lo = 2 and hi = 3 would give
    // mid = 2, and a fitting length would leave lo where it was and loop forever.
    const int mid = lo + (hi - lo + 1) / 2;
    if (partial[static_cast<size_t>(mid - 1)] <= limit) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  // A cut right after a high surrogate would separate it from its low half, so the prefix gives up
  // that one unit.
  if (lo > 0 && IsHighSurrogate(text[lo - 1])) --lo;
  return lo;
}

// ---- CGDSSkSCheckTexts

CGDSSkSCheckTexts::CGDSSkSCheckTexts(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                     int frameWidth, int fontSize, unsigned titleId, int maxLength)
    : CGSkSTexts(parent, id, state, hasRowStates, width, frameWidth, fontSize, titleId, maxLength) {
  // The checks are indexed by the base class's row numbers, so both constructors register the
  // array with the base.
  RegisterRowArray(&checks_);
}

CGDSSkSCheckTexts::CGDSSkSCheckTexts(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                     int frameWidth, int fontSize, const char16_t* title, int maxLength)
    : CGSkSTexts(parent, id, state, hasRowStates, width, frameWidth, fontSize, title, maxLength) {
  RegisterRowArray(&checks_);
}

// Any nonzero value becomes 1. DrawCheckCell multiplies the stored value by 2 to pick an image, so
// a raw value such as 5 would point far along the strip.
void CGDSSkSCheckTexts::SetRowInt(int64_t row, int value) {
  if (row < 0 || row >= GetRowCount()) return;
  checks_.Set(row, value ? 1 : 0);
}

// A row outside the column leaves the out value untouched, so the caller has to initialise it.
void CGDSSkSCheckTexts::GetRowInt(int64_t row, int* out) const {
  if (row < 0 || row >= GetRowCount()) return;
  *out = checks_.At(row);
}

// For a cell of 100 by 20 at the origin and a frame of 1, the inner height is 18, the side 14 and
// the box runs from 3,3 to 17,17. A cell too low for a box gets side 0, which no click can hit.
RECT CGDSSkSCheckTexts::CheckBoxOf(const RECT& cell) const {
  const RECT inner = Shrunk(cell, GetFrameWidth());
  const int side = std::max(0, static_cast<int>(inner.bottom - inner.top) - 4);
  return RECT{inner.left + 2, inner.top + 2, inner.left + 2 + side, inner.top + 2 + side};
}

// Shared by Draw and DrawRow, which have already checked the context; row must be valid. The frame
// goes first because the box and the text are painted over it.
void CGDSSkSCheckTexts::DrawCheckCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const int checked = checks_.At(row);
  CGSkSheet::DrawSkinFrame(dc, r, selected, Even(row), GetFrameWidth());
  const RECT inner = Shrunk(r, GetFrameWidth());
  RECT box = CheckBoxOf(r);
  const CheckTextsIconStyle& style = Styles().checkTexts;
  // The strip holds two images for unchecked (0, 1) and two for checked (2, 3). The odd one is
  // taken when the row state equals the visible flag exactly; this is no bit test, so a row with
  // further flags gets the even one.
  const int image = 2 * checked + (GetRowState(row) == CG_STATE_VISIBLE ? 1 : 0);
  CGDrawStripImageMasked(dc, &box, CGBitmap::GetBitmap(Styles().checkTextsBitmaps[0]),
                         CGBitmap::GetBitmap(Styles().checkTextsBitmaps[1]), style.width, style.height, image);
  // The strip call received the address of box, so the box is worked out again before the text
  // position is taken from it.
  box = CheckBoxOf(r);
  CString text;
  GetRowValueText(row, &text);
  // The mask replaces the text before measuring, so the cut fits the width of the mask characters
  // and not that of the hidden text.
  if (GetState() & CG_STATE_MASKED_TEXT) {
    CString mask;
    CGMakePasswordMask(text, &mask);
    text = mask;
  }
  const RECT area{box.right + 4, inner.top, inner.right, inner.bottom};
  const int keep = CGDSFittingPrefixLength(dc, GetFont(), text, area.right - area.left);
  if (keep <= 0) return;
  // The colour follows the check and the selection, not the row's own state, so an enabled but
  // unchecked row is greyed too.
  const COLORREF color = CGSkSheet::CellTextColor(selected, checked ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  CGDrawTextInRect(dc, area, 0, CG_ALIGN_LEFT, color, GetFont(), text.Left(keep), 1);
}

void CGDSSkSCheckTexts::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRowRect(row, &r);
  DrawCheckCell(dc, r, row);
}

void CGDSSkSCheckTexts::Draw(CDC* dc) {
  if (!dc) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawCheckCell(dc, r, row); });
}

// Opens the editor for the current row. The row is read after the event, so a handler that moves
// the current row decides which text is edited, and one that destroys the column stops the method
// at the guard.
void CGDSSkSCheckTexts::BeginEdit() {
  CGElementGuard guard(this);
  FireEvent(CG_EVENT_EDIT_BEGINS);
  if (!guard.Alive()) return;
  const int64_t row = GetCurrentRow();
  RECT r;
  GetRowRect(row, &r);
  const RECT box = CheckBoxOf(r);
  r.left += (box.right - box.left) + 2;
  CString text;
  GetRowValueText(row, &text);
  if (GetState() & CG_STATE_MASKED_TEXT) {
    OpenInPlacePasswordEdit(r, GetFont(), text, 2);
  } else {
    OpenInPlaceTextEdit(r, GetFont(), text, 2, 0);
  }
}

// Acts on the current row rather than on a row computed from the point; the point serves just to
// test the box. The armed flag is read and cleared before anything else, so one press leads to at
// most one change even when a later check returns early.
void CGDSSkSCheckTexts::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const bool armed = PressArmed();
  SetPressArmed(false);
  if (!armed) return;
  const int64_t row = GetCurrentRow();
  // The state has to equal the active value exactly; other rows ignore the click.
  if (GetRowState(row) != CG_STATE_ACTIVE) return;
  EnsureRowVisible(row);
  // A checked row has two outcomes: a hit on the box clears the check and returns without an
  // editor, while a click elsewhere leaves the check set and falls through to BeginEdit.
  if (checks_.At(row)) {
    // The cell in the coordinates the point is given in (the column's parent's).
    const int64_t top = Rect().top + CGSheetMultiply(row, GetRowHeight());
    const RECT cell = ClipToRECT(CGRect64(Rect().left, top, Rect().right, top + GetRowHeight()));
    const RECT box = CheckBoxOf(cell);
    // Right and bottom edges lie outside, as is usual for a RECT, so a box from 3 to 17 takes
    // points 3 to 16.
    if (point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom) {
      checks_.Set(row, 0);
      ShowRow(row);
      return;
    }
  } else {
    checks_.Set(row, 1);
    Redraw();
  }
  BeginEdit();
}

// ---- CGDSSkTogChangableIcon

CGDSSkTogChangableIcon::CGDSSkTogChangableIcon(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                               int height, int frameStyle, int imageMode, int iconWidth,
                                               int iconHeight, int imageId, int maskId, int value)
    : CGSkIconButton(parent, id, state, x, y, width, height, frameStyle, imageMode, iconWidth, iconHeight, imageId,
                     maskId),
      value_(value ? 1 : 0) {}

// The value flips before the event, so a handler that reads it gets the new one. The repaint
// touches this object and is therefore skipped if a handler destroyed it.
void CGDSSkTogChangableIcon::OnAction() {
  CGElementGuard guard(this);
  value_ = value_ ? 0 : 1;
  FireEvent(CG_EVENT_VALUE_CHANGED);
  if (guard.Alive()) ShowInBackBuffer(&CGButton::DrawDisabledOff);
}

void CGDSSkTogChangableIcon::DrawSkin(CDC* dc, uint32_t state, int pressed, int hover) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, GetBackColor());
  // Disabled wins over pressed, and pressed over hover: a disabled button under the mouse still
  // shows image 1.
  const int index = !(state & CG_STATE_ENABLED) ? 1 : pressed ? 2 : hover ? 3 : 0;
  const CGDisplaySettingStyleRecord& s = Styles();
  const ToggleIconFace& face = value_ ? s.togChangable.onFace : s.togChangable.offFace;
  // The style bitmaps lie in image and mask pairs: 0 and 1 for the on face, 2 and 3 for the off
  // face, 4 and 5 for the overlay.
  CGBitmap* const* bitmaps = value_ ? &s.togChangableBitmaps[0] : &s.togChangableBitmaps[2];
  CGDrawNinePatch(dc, r, CGBitmap::GetBitmap(bitmaps[0]), CGBitmap::GetBitmap(bitmaps[1]), face.width, face.height,
                  face.insetLeft, face.insetTop, face.insetRight, face.insetBottom, index);
  if (!value_) return;
  // The overlay style replaces the button's own icon altogether; if its bitmap is missing, just
  // the on face is shown.
  if (GetFrameStyle() & kOverlayStyle) {
    const CBitmap* overlay = CGBitmap::GetBitmap(s.togChangableBitmaps[4]);
    if (!overlay) return;
    RECT at = r;
    CGDrawStripImageMasked(dc, &at, overlay, CGBitmap::GetBitmap(s.togChangableBitmaps[5]),
                           s.togChangable.overlayWidth, s.togChangable.overlayHeight, 0);
    return;
  }
  const bool enabled = (state & CG_STATE_ENABLED) != 0;
  if (GetImageMode() & CG_IMAGE_STRIP) {
    // The low four bits of the mode give the number of images in the strip. The look is held
    // within them: with 3 images, hover (3) falls back to 2, and a count of 0 gives 0.
    const int count = GetImageMode() & 15;
    const int look = std::max(0, std::min(index, count - 1));
    CGDrawStripImageMasked(dc, &r, CGBitmap::GetBitmap(GetNormalImage()), CGBitmap::GetBitmap(GetMaskImage()),
                           GetIconWidth(), GetIconHeight(), look);
  } else {
    // Without a strip there is no separate hover image, so hover borrows the pressed one.
    CGBitmap* image = !enabled ? GetDisabledImage() : (pressed || hover) ? GetPressedImage() : GetNormalImage();
    CGDrawBitmapCentered(dc, &r, CGBitmap::GetBitmap(image));
  }
}

// ---- CGSkSMeterRadioButtons

CGSkSMeterRadioButtons::CGSkSMeterRadioButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                               int frameWidth, int fontSize, const char16_t* title, int firstIcon)
    : CGSkSRadioIconButtons(parent, id, state, hasRowStates, width, frameWidth, fontSize, title, 0, 0),
      firstIcon_(firstIcon) {}

// The radio mark comes from the skin shared with the base class, the meter icon from the
// display-setting styles. A missing or zero-sized icon leaves the mark alone in the cell.
void CGSkSMeterRadioButtons::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  CGSkSheet::DrawSkinFrame(dc, r, selected, Even(row), GetFrameWidth());
  const RECT inner = Shrunk(r, GetFrameWidth());
  const int side = std::max(0, static_cast<int>(inner.bottom - inner.top));
  RECT square{inner.left, inner.top, inner.left + side, inner.top + side};
  const SSkSRadioButtonsSkin& skin = CGSkSRadioIconButtons::GetSkin();
  const CGSkinImageBitmaps& marks = CGSkSRadioIconButtons::SkinState().Images(0);
  const int on = Value(row) ? 1 : 0;
  // The mark is drawn through a copy, because the icon's position is still taken from square
  // afterwards.
  RECT at = square;
  CGDrawStripImageMasked(dc, &at, marks.Image(), marks.Mask(), skin.Mark.FrameWidth, skin.Mark.FrameHeight,
                         CGSkRowEnabled(state) ? on : on + 2);
  const CGDisplaySettingStyleRecord& s = Styles();
  const MeterRadioIcon& icon = firstIcon_ ? s.meterRadio.first : s.meterRadio.second;
  const CBitmap* image = CGBitmap::GetBitmap(s.meterRadioBitmaps[firstIcon_ ? 0 : 2]);
  if (!image || icon.width <= 0 || icon.height <= 0) return;
  // Centres the icon vertically: an inner area from 1 to 19 and an icon 12 high give a top of 1 +
  // 6 / 2 = 4.
  const int top = inner.top + ((inner.bottom - inner.top) - icon.height) / 2;
  const RECT place{square.right + 2, top, square.right + 2 + icon.width, top + icon.height};
  CGDrawMaskedBitmap(dc, image, CGBitmap::GetBitmap(s.meterRadioBitmaps[firstIcon_ ? 1 : 3]), POINT{0, 0}, place);
}

// ---- CGDSSkSValueButtons

CGDSSkSValueButtons::CGDSSkSValueButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                         int frameWidth, int bevelWidth, int alignment, int fontSize,
                                         unsigned titleId)
    : CGSkSPushButtons(parent, id, state, hasRowStates, width, frameWidth, bevelWidth, alignment, fontSize, titleId) {
  RegisterRowArray(&values_);
}

CGDSSkSValueButtons::CGDSSkSValueButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width,
                                         int frameWidth, int bevelWidth, int fontSize, const char16_t* title)
    : CGSkSPushButtons(parent, id, state, hasRowStates, width, frameWidth, bevelWidth, fontSize, title) {
  RegisterRowArray(&values_);
}

// The number is stored as given, so -1 written here cannot be told from a row that was not set.
void CGDSSkSValueButtons::SetRowInt(int64_t row, int value) {
  if (row < 0 || row >= GetRowCount()) return;
  values_.Set(row, value);
}

void CGDSSkSValueButtons::GetRowInt(int64_t row, int* out) const {
  if (row < 0 || row >= GetRowCount()) return;
  *out = values_.At(row);
}

// ---- CGDSToolBarScroll

void CGDSToolBarScroll::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, GetBackColor());
}

// The base layout has to run first: setting the unchanged position again then fits it to the new
// sizes, for instance after the content has shrunk.
void CGDSToolBarScroll::Layout() {
  CGScroll::Layout();
  const CGPoint64 at = GetScrollPosition();
  SetScrollPosition(at.x, at.y);
}

}  // namespace ost
