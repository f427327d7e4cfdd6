/*
 * Lets the user pick a colour, fits a printed group title to its width, and keeps the sort state
 * behind heading clicks. The heading row updates its map of packed values before the base class
 * handles the release, and its title-cell overrides draw the mark on the sorted heading. Label
 * columns hold no sort data: they find the heading row through their sheet at each call and use
 * the entry stored under their own address. No rows are reordered here; the code records
 * directions, draws the mark and fires events.
 */
#include "ui/skin/SkinSortColumns.h"

#include "platform/ColorDialog.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Line.h"
#include "ui/skin/Buttons.h"

namespace ost {

// ---- CGColorPicker

void CGColorPicker::Draw(CDC* dc) {
  if (!dc) return;
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, color_, CG_DARK_GREY, CG_DARK_GREY);
}

void CGColorPicker::DrawIntoBackBuffer() {
  if (CDC* dc = CGGetBackDC(this)) Draw(dc);
}

void CGColorPicker::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (HasEffectiveState(CG_STATE_ACTIVE)) DrawIntoBackBuffer();
}

void CGColorPicker::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  if (HasEffectiveState(CG_STATE_ACTIVE)) DrawIntoBackBuffer();
}

void CGColorPicker::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!HasEffectiveState(CG_STATE_ACTIVE)) return;
  DrawIntoBackBuffer();
  // The picker can be deleted while the dialog is open, so the guard is taken before it opens and
  // asked before any member is touched again.
  CGElementGuard guard(this);
  COLORREF chosen = color_;
  if (!SystemColorDialog().Show(SColorRequest{GetHostWindow(), color_, CString()}, chosen)) return;
  if (!guard.Alive()) return;
  color_ = chosen;
  Redraw();
  // The event comes last because its handler may delete this picker; no member is used after it.
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

// ---- CGZRSGroup

namespace {

// Selects the font just for the measurement and puts the old one back. Without a context or a font
// the width is 0, so the title then counts as fitting any room that is not negative.
int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  if (!dc || !font) return 0;
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  const int cx = dc->GetTextExtent(text).cx;
  dc->SelectObject(old);
  return cx;
}

}  // namespace

CGFont* CGZRSGroup::GetFittingPrintTitleFont(CDC* dc) {
  CGFont* font = GetPrintFont();
  // The margin is computed in 64 bits. A print width of 500 at print scale 3 leaves 488 for the
  // title.
  const int64_t room = GetPrintWidth() - 4 * int64_t{CGGetPrintScale()};
  if (room >= TextWidth(dc, font, GetTitle())) return font;
  // Heights go down one at a time: a print font of height 12 is followed by 11, 10 and so on. If
  // the title is too wide even at 4, the font of height 4 is still returned. A print font of
  // height 4 or less skips the loop and is returned as it is.
  for (int n = CGFont::GetHeight(font) - 1; n >= 4; --n) {
    font = CGGetFont(n, 0, 0);
    if (room >= TextWidth(dc, font, GetTitle())) break;
  }
  return font;
}

// ---- CGSkSortSColumn

namespace {

struct SSortMarkStyle {
  int imageId = 0;
  int maskId = 0;
  int width = 0;
  int height = 0;
};

// One style shared by all sort heading rows, built at the first call. It starts with image id 0,
// for which DrawSortMark draws nothing.
SSortMarkStyle& SortMark() {
  static SSortMarkStyle style;
  return style;
}

}  // namespace

void CGSkSortSColumn::SetStyle(int imageId, int maskId, int width, int height) {
  SSortMarkStyle& s = SortMark();
  s.imageId = imageId;
  s.maskId = maskId;
  s.width = width;
  s.height = height;
}

void CGSkSortSColumn::ResetStyle() { SortMark() = SSortMarkStyle(); }

int CGSkSortSColumn::GetSortState(const CGSheetArray* column, uint32_t* value) const {
  const auto it = values_.find(column);
  if (it == values_.end()) return 0;
  *value = it->second;
  return 1;
}

int CGSkSortSColumn::GetSortTag(const CGSheetArray* column, uint16_t* tag) const {
  const auto it = values_.find(column);
  if (it == values_.end()) return 0;
  *tag = static_cast<uint16_t>(it->second >> 16);
  return 1;
}

uint32_t* CGSkSortSColumn::SetSortState(const CGSheetArray* column, int direction) {
  // An existing entry is left alone by try_emplace, so the start value with tag 0xFFFF applies to
  // new entries only. Setting direction 2 on 0x00050001 gives 0x00050002.
  const auto [it, added] = values_.try_emplace(column, 0xFFFF0000u);
  it->second = (it->second & 0xFFFF0000u) | (static_cast<uint32_t>(direction) & 0xFFFF);
  // Map nodes do not move when others are added, so the pointer stays valid until this column's
  // entry is erased.
  return &it->second;
}

void CGSkSortSColumn::SetSortTag(const CGSheetArray* column, int tag) {
  const auto [it, added] = values_.try_emplace(column, 0u);
  // The tag is cut to 16 bits: -1 is stored as 0xFFFF, which GetSortKey reads back as -1, and
  // 65536 becomes 0.
  it->second = (it->second & 0xFFFF) | ((static_cast<uint32_t>(tag) & 0xFFFF) << 16);
}

void CGSkSortSColumn::SortBy(CGSheetArray* column) {
  if (!column) return;
  uint32_t value = 0;
  if (column != sorted_) {
    // Only the direction is cleared; the previous column keeps its entry and its tag.
    if (sorted_ && GetSortState(sorted_, &value)) SetSortState(sorted_, 0);
    SetSortState(column, 1);
    sorted_ = column;
  } else if (GetSortState(column, &value)) {
    // Direction 1 turns into 2; 2 turns into 1, and so does the 0 of an entry that has only been
    // given a tag.
    SetSortState(column, (value & 0xFFFF) == 1 ? 2 : 1);
  }
}

void CGSkSortSColumn::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGSheetArray* pressed = pressedTitle_;
  // A release that belongs to a resize or to a pressed child does not sort. The sort step runs
  // before the base release, so whatever that sets off already finds the new direction.
  if (!resizeTarget_ && !GetPressedChild() && pressed) {
    CGSheetArray* column = nullptr;
    if (CGCast<CGSGroup>(pressed)) {
      // The group's column under the click, by its rectangle in root coordinates.
      RECT header;
      GetRectInRoot(&header);
      // Moves the click from the space of Rect() into root coordinates. With Rect().left 10, a
      // root left edge of 110 and point.x 60, x is 160.
      const int64_t x = point.x - Rect().left + header.left;
      for (CGCore* c = pressed->GetFirstChild(); c && !column; c = c->GetNextSibling()) {
        auto* child = CGCast<CGSheetArray>(c);
        if (!child) continue;
        RECT r;
        child->GetRectInRoot(&r);
        // The left edge is excluded and the right one included, so neighbours sharing an edge
        // never both match: x 150 belongs to the column from 100 to 150, not to the one from 150
        // to 200. A click that hits no column leaves null, which SortBy ignores.
        if (r.left < x && x <= r.right) column = child;
      }
    } else {
      column = pressed;
    }
    SortBy(column);
  }
  // The base release can lead to handlers that delete this heading row, so the redraw depends on
  // the guard.
  CGElementGuard guard(this);
  CGSkDynSColumn::OnLButtonUp(flags, point);
  if (guard.Alive()) Redraw();
}

void CGSkSortSColumn::OnAction() {
  // Kept in a local because the base call may change the member. It is only compared afterwards,
  // never dereferenced, so it does not matter if that heading has been deleted.
  CGSheetArray* pressed = pressedTitle_;
  CGElementGuard guard(this);
  CGSkDynSColumn::OnAction();
  if (!guard.Alive()) return;
  // After a click on a group the pressed title is the group while the sorted column lies inside
  // it, so the column needs an event of its own.
  if (sorted_ && sorted_ != pressed) sorted_->FireEvent(CG_EVENT_TITLE_CLICKED);
}

void CGSkSortSColumn::DrawSortMark(CDC* dc, const RECT& cell) {
  uint32_t value = 0;
  if (!dc || !sorted_ || !GetSortState(sorted_, &value)) return;
  RECT column;
  sorted_->GetRectInRoot(&column);
  // Every title cell drawn comes through here, and the sorted one is recognised by its left and
  // right edges alone. The cell must therefore be in root coordinates, as the column's rectangle
  // is.
  if (column.left != cell.left || column.right != cell.right) return;
  if (!HasEffectiveState(CG_STATE_VISIBLE)) return;
  const SSortMarkStyle& s = SortMark();
  // The bitmaps are looked up by id at each drawing, in the root master of the time: a style may
  // be set before that master holds its bitmaps, or outlive the master it was set under.
  CGBitmap* image = s.imageId > 0 ? CGGetBitmap(s.imageId) : nullptr;
  CGBitmap* mask = s.maskId > 0 ? CGGetBitmap(s.maskId) : nullptr;
  if (!image) return;
  RECT mark;
  mark.right = cell.right - 3;
  mark.left = mark.right - s.width;
  // Centred vertically: a mark 8 high in a cell from 100 to 120 starts at 106.
  mark.top = cell.top + (cell.bottom - cell.top - s.height) / 2;
  mark.bottom = mark.top + s.height;
  // Adding 1 selects the greyed image and adding 2 the reverse one: direction 2 in a disabled
  // heading row gives image 3.
  const int index = (HasEffectiveState(CG_STATE_ACTIVE) ? 0 : 1) + ((value & 0xFFFF) != 1 ? 2 : 0);
  CGDrawStripImageMasked(dc, &mark, CGBitmap::GetBitmap(image), CGBitmap::GetBitmap(mask), s.width, s.height, index);
}

void CGSkSortSColumn::DrawTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                                    const CString& text) {
  CGSkDynSColumn::DrawTitleCell(dc, r, framed, button, state, font, text);
  // The mark goes on after the base drawing, which would otherwise paint over it.
  DrawSortMark(dc, r);
}

void CGSkSortSColumn::DrawPressedTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state,
                                           CGFont* font, const CString& text) {
  CGSkDynSColumn::DrawPressedTitleCell(dc, r, framed, button, state, font, text);
  DrawSortMark(dc, r);
}

void CGSkSortSColumn::DrawHoverTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state,
                                         CGFont* font, const CString& text) {
  CGSkDynSColumn::DrawHoverTitleCell(dc, r, framed, button, state, font, text);
  DrawSortMark(dc, r);
}

void RegisterHideButtonClick(CGCore* node, CGEventCallback callback) {
  if (!node) return;
  if (auto* button = CGCast<CGSkHideButton>(node->FindChildByClass(&CGSkHideButton::kClassDesc))) {
    button->AddEventHandler(CG_EVENT_CLICKED, callback);
  }
}

// ---- CGSkSortSLabels

CGSkSortSLabels::~CGSkSortSLabels() {
  // The heading row's map is keyed by address and sorted_ is a plain pointer. Without this call
  // the entry would outlive the column, a new column at the same address would inherit it, and
  // sorted_ could dangle.
  if (CGSkSortSColumn* sort = SortColumn()) sort->ForgetColumn(this);
}

CGSkSortSColumn* CGSkSortSLabels::SortColumn() const {
  const CGSheet* sheet = GetSheet();
  return sheet ? CGCast<CGSkSortSColumn>(sheet->FindChildByClass(&CGSkSortSColumn::kClassDesc)) : nullptr;
}

int CGSkSortSLabels::GetSortDirection() const {
  const CGSkSortSColumn* sort = SortColumn();
  uint32_t value = 0;
  return sort && sort->GetSortState(this, &value) ? static_cast<int>(value & 0xFFFF) : 0;
}

int CGSkSortSLabels::GetSortKey() const {
  const CGSkSortSColumn* sort = SortColumn();
  uint16_t tag = 0xFFFF;
  // 0xFFFF is reserved for no key, so keys from 0 to 65534 come back as they were set.
  if (!sort || !sort->GetSortTag(this, &tag) || tag == 0xFFFF) return -1;
  return tag;
}

void CGSkSortSLabels::SetSortDirection(int direction) {
  if (CGSkSortSColumn* sort = SortColumn()) sort->SetSortState(this, direction);
}

void CGSkSortSLabels::SetSortKey(int key) {
  if (CGSkSortSColumn* sort = SortColumn()) sort->SetSortTag(this, key);
}

void CGSkSortSLabels::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  CGSheet* sheet = GetSheet();
  auto* line = sheet ? CGCast<CGSLine>(sheet->GetRowTitleGadget()) : nullptr;
  if (!line) {
    CGSkSLabels::OnLButtonDown(flags, point);
    return;
  }
  // The point from the screen's content into the sheet's coordinates, on the line's left edge:
  // the row under it is the row the press was on.
  int64_t y = point.y;
  // With the screen's top at 40 and a scroll position of 100, a press at content y 130 lies at 70
  // in the sheet.
  if (const CGScroll* screen = sheet->GetScrollArea()) y += screen->Rect().top - screen->GetScrollPosition().y;
  line->OnLButtonDown(flags, CGPoint64(line->Rect().left, y));
}

void CGSkSortSLabels::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  // Only noted here; the event is held back until the button is released.
  doubleClicked_ = true;
  CGSkSLabels::OnLButtonDblClk(flags, point);
}

void CGSkSortSLabels::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (doubleClicked_) {
    // Cleared before the event, because the handler may delete this column or bring about another
    // release; each double click is thus reported once.
    doubleClicked_ = false;
    CGElementGuard guard(this);
    FireEvent(CG_EVENT_SORT_DOUBLE_CLICK);
    if (!guard.Alive()) return;
  }
  CGSkSLabels::OnLButtonUp(flags, point);
}

}  // namespace ost
