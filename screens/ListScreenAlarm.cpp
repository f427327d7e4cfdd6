/*
 * Shows the document's alarm list as rows and selects them by data number rather than by row
 * number. Notifications drive it: a bind finds and builds the list, counts its rows and takes over
 * the cursors, and later cursor notifications move the linked range. A row selection is turned
 * into the data numbers it covers and stored in that same linked range, from which IsRowSelected
 * answers. Painting and printing share one cell routine. Until a bind has found a list there are
 * no rows and nothing is drawn.
 */
#include "screens/ListScreenAlarm.h"

#include <algorithm>

#include "model/document/DataDoc.h"
#include "model/lists/AlarmList.h"
#include "model/lists/ListTexts.h"
#include "platform/gdi/DC.h"
#include "screens/ListKinds.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

constexpr int kAlarmIcons = 403;
constexpr int kAlarmIconMask = 404;
constexpr int kIconSize = 12;
constexpr unsigned kTypeTitleText = 2407;

}  // namespace

CGSkListScreenAlarm::CGSkListScreenAlarm(CGScrollManager* manager, int id, uint32_t state)
    : CGSkListScreen(manager, id, state), icons_(CGGetBitmap(kAlarmIcons)), iconMask_(CGGetBitmap(kAlarmIconMask)) {
  SetFrameStyle(1);
}

// The three result ranges do not overlap: 8 gives 9, 21 gives 10, 31 gives 20 and 9 gives 21, so
// the strip's order differs from that of the type numbers. Types 12 to 20, negative types and
// those above 31 share icon 0.
int CGSkListScreenAlarm::GetTypeIconIndex(int type) {
  if (type >= 0 && type <= 8) return type + 1;
  if (type >= 9 && type <= 11) return type + 12;
  if (type >= 21 && type <= 31) return type - 11;
  return 0;
}

int64_t CGSkListScreenAlarm::GetRowCount() const {
  if (!list_) return 0;
  // A negative count means not counted yet; the cast lets this const method fill the cache.
  if (cachedRowCount_ < 0) const_cast<CGSkListScreenAlarm*>(this)->cachedRowCount_ = list_->GetRowCount();
  return cachedRowCount_;
}

int CGSkListScreenAlarm::GetRowHeight() const { return GetListMeasures().RowHeight(); }

int CGSkListScreenAlarm::GetContentWidth() const {
  if (!list_) return 0;
  int64_t sum = 0;
  // A negative column width counts as 0, and the 64-bit sum is capped so that it cannot overflow
  // the int result.
  for (int c = 0; c < list_->GetColumnCount(); ++c) sum += std::max(list_->GetColumnWidth(c), 0);
  return static_cast<int>(std::min<int64_t>(sum, INT32_MAX));
}

void CGSkListScreenAlarm::SetLinkedRange(int64_t first, int64_t last) {
  // With the button held and a start of 50, the range 30 to 50 keeps start 50 and sets end 30;
  // moving on to 50 to 70 sets end 70. linkedEnd_ can therefore be the smaller one, and
  // IsRowSelected has to sort the pair.
  if (mousePressed_ && linkedStart_ >= 0 && (first == linkedStart_ || last == linkedStart_)) {
    // The range runs from the row the mouse selection started on, perhaps backwards.
    linkedEnd_ = first == linkedStart_ ? last : first;
  } else {
    linkedStart_ = std::min(first, last);
    linkedEnd_ = std::max(first, last);
  }
  CGSkListScreen::SetSelection(-1, -1);
}

bool CGSkListScreenAlarm::IsRowSelected(int64_t row) const {
  if (!list_ || linkedStart_ < 0 || linkedEnd_ < 0 || row < 0 || row >= GetRowCount()) return false;
  return list_->IsRowInDataRange(static_cast<int>(row), std::min(linkedStart_, linkedEnd_),
                                 std::max(linkedStart_, linkedEnd_));
}

void CGSkListScreenAlarm::SetSelection(int64_t a, int64_t b) {
  const int64_t count = GetRowCount();
  if (list_ && count > 0 && a >= 0 && b >= 0) {
    const int64_t r1 = std::min(ClampRow(std::min(a, b)), count - 1);
    const int64_t r2 = std::min(ClampRow(std::max(a, b)), count - 1);
    int64_t lo = -1, hi = -1;
    list_->GetDataPositionRange(static_cast<int>(r1), static_cast<int>(r2), lo, hi);
    SetLinkedRange(lo, hi);
  }
  // Comes last because SetLinkedRange has just cleared the base's row selection. With a negative
  // row or an empty list the linked range stays as it was.
  CGSkListScreen::SetSelection(a, b);
}

// Scans to the end because matching rows need not be adjacent: matches at rows 2 and 5 give 2 to
// 5, whatever lies between. Without a match the outputs are left untouched, so the caller must set
// them beforehand.
void CGSkListScreenAlarm::DataRangeToRows(int64_t first, int64_t last, int64_t* firstRow, int64_t* lastRow) const {
  if (!list_) return;
  int64_t lo = -1, hi = -1;
  const int64_t count = GetRowCount();
  for (int64_t r = 0; r < count; ++r) {
    if (!list_->IsRowInDataRange(static_cast<int>(r), first, last)) continue;
    if (lo < 0) lo = r;
    hi = r;
  }
  if (lo < 0) return;
  *firstRow = lo;
  *lastRow = hi;
}

void CGSkListScreenAlarm::DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font,
                                    bool onPaper) {
  if (!list_ || row < 0 || row >= GetRowCount()) return;
  const auto* data = dynamic_cast<const CGAlarmListData*>(list_->GetRow(static_cast<int>(row)));
  if (!data) return;
  const SListMeasures m = GetListMeasures();
  const CString typeTitle = LangText(kTypeTitleText);
  RECT cell{r.left, r.top, r.left, r.bottom};
  for (int c = 0; c < list_->GetColumnCount(); ++c) {
    cell.left = cell.right;
    cell.right = cell.left + list_->GetColumnWidth(c) * scale;
    CString text, title;
    list_->GetCellText(static_cast<int>(row), c, text);
    list_->GetColumnTitle(c, title);
    // The type column is found by its title text, not by its position. This branch serves the
    // screen, where the scale is 1, so its widths are not multiplied; on paper the type is drawn
    // as plain text.
    if (!onPaper && title == typeTitle) {
      // The type's text over 4h, then its icon centred in 12 pixels.
      RECT part{cell.left, cell.top, cell.left + 4 * m.h, cell.bottom};
      DrawListCell(dc, part, text, CG_ALIGN_CENTER, 0, color, font, true);
      RECT icon{part.right, cell.top, part.right + kIconSize, cell.bottom};
      if (icons_ && icons_->GetBitmap())
        CGDrawStripImageTransparent(dc, &icon, icons_->GetBitmap(), iconMask_ ? iconMask_->GetBitmap() : nullptr,
                                    kIconSize, kIconSize, GetTypeIconIndex(data->GetType()));
      continue;
    }
    const int align = list_->GetColumnAlign(c);
    DrawListCell(dc, cell, text, align ? align : CG_ALIGN_LEFT, 4 * scale, color, font);
  }
}

void CGSkListScreenAlarm::DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, 1, GetRowTextColor(selected), GetScreenFont(), false);
}

void CGSkListScreenAlarm::PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, GetPrintScale(), kListPrintBlack, GetPrintFont(), true);
}

void CGSkListScreenAlarm::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // Set before the base handles the press, so that a range linked during that call already sees
  // the button as held.
  mousePressed_ = true;
  CGSkListScreen::OnLButtonDown(flags, point);
}

void CGSkListScreenAlarm::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  mousePressed_ = false;
  CGSkListScreen::OnLButtonUp(flags, point);
}

void CGSkListScreenAlarm::FollowCursors() {
  const CGDataDoc* doc = GetListDocument();
  if (!doc) return;
  const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
  SetLinkedRange(c.GetCursorA(), c.GetCursorB());
  // Replaces the cursor range just linked by the smallest to the largest data number of the list's
  // rows.
  if (c.GetWholeRange()) SetSelection(0, GetRowCount() - 1);
}

void CGSkListScreenAlarm::Bind(CGDataDoc* doc) {
  SetListDocument(doc);
  list_ = CGCast<CGAlarmListDataManager>(doc->FindChildByClass(&CGAlarmListDataManager::kClassDesc));
  if (list_ && !list_->IsBuilt()) list_->Build();
  // Has to be refreshed before FollowCursors, which clamps to the row count and may select up to
  // the last row.
  cachedRowCount_ = list_ ? list_->GetRowCount() : 0;
  FollowCursors();
  Relayout();
}

void CGSkListScreenAlarm::OnNotify(int code, void* data) {
  switch (code) {
    case kListNotifyBind:
      if (data) Bind(static_cast<CGDataDoc*>(data));
      return;
    case 5:
    case 6:
    case 7:
    case 16:
      CGSkListScreen::OnNotify(code, data);
      Relayout();
      return;
    case 8:
    case 9:
      FollowCursors();
      Relayout();
      return;
    default:
      CGSkListScreen::OnNotify(code, data);
  }
}

}  // namespace ost
