/*
 * Draws a document's events as list rows and keeps them in step with a linked range of data
 * numbers. A bind notification fetches the event list, the row count and the time display, then
 * takes the linked range from the document's cursors; later notifications repeat just the part
 * that changed. Selecting rows turns them into a range, and a range set from outside lights up
 * rows through an overlap test made at query time. Screen and paper share one cell routine. Until
 * a document with an event list is bound, the row count is 0.
 */
#include "screens/ListScreenEvent.h"

#include <algorithm>

#include "model/document/DataDoc.h"
#include "model/lists/EventList.h"
#include "model/lists/ListTexts.h"
#include "platform/gdi/DC.h"
#include "screens/ListKinds.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr int kEventIcons = 409;
constexpr int kEventIconMask = 410;
constexpr int kIconSize = 12;
constexpr unsigned kTimeEventText = 2445;

// The data numbers an event spans: its ON (0 without one) to its OFF.
int64_t EventFirst(const CGEventListData& e) { return std::max(e.GetStartPosition(), 0); }
int64_t EventLast(const CGEventListData& e) { return e.GetEndPosition(); }

}  // namespace

CGSkListScreenEvent::CGSkListScreenEvent(CGScrollManager* manager, int id, uint32_t state)
    : CGSkListScreen(manager, id, state), icons_(CGGetBitmap(kEventIcons)), iconMask_(CGGetBitmap(kEventIconMask)) {
  SetFrameStyle(1);
}

int CGSkListScreenEvent::GetTypeIconIndex(int kind) {
  if (kind == 0) return 1;
  if (kind == 1) return 2;
  if (kind >= 21 && kind <= 30) return kind - 18;
  return 0;
}

// A negative cached count means the rows have not been counted yet, so the first call asks the
// list and stores the answer. The const_cast is what lets this const query fill that cache.
int64_t CGSkListScreenEvent::GetRowCount() const {
  if (!list_) return 0;
  if (cachedRowCount_ < 0) const_cast<CGSkListScreenEvent*>(this)->cachedRowCount_ = list_->GetRowCount();
  return cachedRowCount_;
}

int CGSkListScreenEvent::GetRowHeight() const { return GetListMeasures().RowHeight(); }

// The sum has to follow the steps in DrawCells: 21 h for the loop, 9 h for the level, timeWidth_
// twice, and 2 * 2 h that make up the 4 h of the kind column, with Fixed(18) for the icon. A
// column changed in one place must change in the other.
int CGSkListScreenEvent::GetContentWidth() const {
  const SListMeasures m = GetListMeasures();
  return 2 * (timeWidth_ + 2 * m.h) + 21 * m.h + 9 * m.h + m.Fixed(18);
}

void CGSkListScreenEvent::SetLinkedRange(int64_t first, int64_t last) {
  linkedStart_ = first;
  linkedEnd_ = last;
  CGSkListScreen::SetSelection(-1, -1);
}

// Both ranges include their ends, so touching at one data number is enough. The linked ends are
// sorted first because SetSelection may store them reversed: with 500 and 200 linked, an event
// from 100 to 200 counts as selected, since 100 <= 500 and 200 <= 200.
bool CGSkListScreenEvent::IsRowSelected(int64_t row) const {
  if (!list_ || linkedStart_ < 0 || linkedEnd_ < 0) return false;
  const CGEventListData* e = list_->GetRow(static_cast<int>(row));
  if (!e) return false;
  const int64_t lo = std::min(linkedStart_, linkedEnd_), hi = std::max(linkedStart_, linkedEnd_);
  return EventFirst(*e) <= hi && lo <= EventLast(*e);
}

// The rows are clamped for reading, but the sign checks use the raw values, so a negative row
// leaves the linked range untouched and goes only to the base class.
void CGSkListScreenEvent::SetSelection(int64_t a, int64_t b) {
  const int64_t count = GetRowCount();
  const int64_t r1 = std::clamp<int64_t>(std::min(a, b), 0, std::max<int64_t>(count - 1, 0));
  const int64_t r2 = std::clamp<int64_t>(std::max(a, b), 0, std::max<int64_t>(count - 1, 0));
  if (list_ && count > 0 && a >= 0 && b >= 0) {
    int64_t first = INT64_MAX, last = -1;
    for (int64_t r = r1; r <= r2; ++r) {
      const CGEventListData* e = list_->GetRow(static_cast<int>(r));
      if (!e) continue;
      first = std::min(first, EventFirst(*e));
      last = std::max(last, EventLast(*e));
    }
    // INT64_MAX is still there when no row gave an event; it becomes -1, which IsRowSelected takes
    // as no range.
    if (first == INT64_MAX) first = -1;
    // The order of a and b carries the direction. If rows 2 to 5 span data 100 to 900, selecting 2
    // then 5 stores 100 and 900, and selecting 5 then 2 stores 900 and 100.
    if (a <= b) {
      linkedStart_ = first;
      linkedEnd_ = last;
    } else {
      linkedStart_ = last;
      linkedEnd_ = first;
    }
  }
  CGSkListScreen::SetSelection(a, b);
}

CString CGSkListScreenEvent::GetCellText(int64_t row, Cell cell) const {
  const CGEventListData* e = list_ && row >= 0 ? list_->GetRow(static_cast<int>(row)) : nullptr;
  const CGDataDoc* doc = GetListDocument();
  CString text;
  if (!e) return text;
  switch (cell) {
    case kLoopName:
      // A negative loop number marks a time event, which has a fixed text for a name and no
      // comment.
      if (e->GetLoopNumber() < 0) return LangText(kTimeEventText);
      list_->GetLoopName(text, e->GetLoopNumber(), 0);
      return text;
    case kLoopComment:
      if (e->GetLoopNumber() >= 0) list_->GetLoopComment(text, e->GetLoopNumber(), 0);
      return text;
    case kLevel:
      // The level index counts from 0 and is shown from 1, so index 0 reads "L01".
      text.Format(u"L%02d", e->GetLevelIndex() + 1);
      return text;
    case kKind:
      return LangText(e->GetKindTextId());
    case kOnTime:
      return doc ? ListDataNoTime(*doc, e->GetStartPosition(), timeMode_) : text;
    case kOffTime:
      // An event still on has no OFF time.
      if (!doc || e->IsOpen() || e->GetEndSeconds() < 0 || e->GetEndMilliseconds() < 0) return text;
      return ListDataNoTime(*doc, e->GetEndPosition(), timeMode_);
  }
  return text;
}

// The cell starts with no width at the row's left edge, and each call of next moves it on by one
// column. The calls must therefore stay in column order, and leaving one out shifts the columns
// after it. Widths are given unscaled; next applies the scale.
void CGSkListScreenEvent::DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font,
                                    bool onPaper) {
  const CGEventListData* e = list_ ? list_->GetRow(static_cast<int>(row)) : nullptr;
  if (!e) return;
  const SListMeasures m = GetListMeasures();
  const int s = scale;
  RECT cell{r.left, r.top, r.left, r.bottom};
  auto next = [&](int width) {
    cell.left = cell.right;
    cell.right = cell.left + width * s;
  };
  // Loop: a time event is named over the whole cell; otherwise name, then comment.
  next(21 * m.h);
  if (e->GetLoopNumber() < 0) {
    DrawListCell(dc, cell, GetCellText(row, kLoopName), CG_ALIGN_LEFT, 4 * s, color, font);
  } else {
    RECT half = cell;
    // The halving comes before the scaling, so paper keeps the screen's proportions. With h = 7
    // the loop cell is 147 wide, the name gets 73 and the comment the remaining 74.
    half.right = cell.left + (21 * m.h) / 2 * s;
    DrawListCell(dc, half, GetCellText(row, kLoopName), CG_ALIGN_LEFT, 4 * s, color, font);
    half.left = half.right;
    half.right = cell.right;
    DrawListCell(dc, half, GetCellText(row, kLoopComment), CG_ALIGN_LEFT, 4 * s, color, font);
  }
  next(9 * m.h);
  DrawListCell(dc, cell, GetCellText(row, kLevel), CG_ALIGN_CENTER, 4 * s, color, font);
  // Kind and icon; on paper the kind text takes the icon's place too.
  next(onPaper ? 4 * m.h + 12 : (m.large ? 4 * m.h + 18 : 4 * m.h));
  DrawListCell(dc, cell, GetCellText(row, kKind), CG_ALIGN_CENTER, 4 * s, color, font);
  if (!onPaper) {
    next(18);
    RECT icon{cell.left, cell.top, cell.left + kIconSize, cell.bottom};
    if (icons_ && icons_->GetBitmap())
      CGDrawStripImageTransparent(dc, &icon, icons_->GetBitmap(), iconMask_ ? iconMask_->GetBitmap() : nullptr,
                                  kIconSize, kIconSize, GetTypeIconIndex(e->GetKind()));
  }
  next(timeWidth_);
  DrawListCell(dc, cell, GetCellText(row, kOnTime), CG_ALIGN_CENTER, 0, color, font, true);
  next(timeWidth_);
  DrawListCell(dc, cell, GetCellText(row, kOffTime), CG_ALIGN_CENTER, 0, color, font, true);
}

void CGSkListScreenEvent::DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, 1, GetRowTextColor(selected), GetScreenFont(), false);
}

void CGSkListScreenEvent::PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, GetPrintScale(), kListPrintBlack, GetPrintFont(), true);
}

// The cursors' range is stored first, which also clears the row selection. When the cursors cover
// the whole range, selecting all rows then replaces it with the span of the events. In an empty
// list that call is SetSelection(0, -1), which keeps the cursors' range.
void CGSkListScreenEvent::FollowCursors() {
  const CGDataDoc* doc = GetListDocument();
  if (!doc) return;
  const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
  SetLinkedRange(c.GetCursorA(), c.GetCursorB());
  if (c.GetWholeRange()) SetSelection(0, GetRowCount() - 1);
}

// The document must not be null. The list and its row count are set before FollowCursors, which
// may select up to the last row and would otherwise use the count of the previous document.
void CGSkListScreenEvent::Bind(CGDataDoc* doc) {
  SetListDocument(doc);
  list_ = CGCast<CGEventListDataManager>(doc->FindChildByClass(&CGEventListDataManager::kClassDesc));
  cachedRowCount_ = list_ ? list_->GetRowCount() : 0;
  timeMode_ = doc->GetTimeAxisParam().GetTimeDisplayMode();
  startTime_ = doc->GetTimeOfDataNoSeconds(0);
  FollowCursors();
  Relayout();
}

void CGSkListScreenEvent::OnNotify(int code, void* data) {
  // Only a bind carries its document in data; other codes, and a bind without data, work on the
  // document already held.
  CGDataDoc* doc = code == kListNotifyBind && data ? static_cast<CGDataDoc*>(data) : GetListDocument();
  switch (code) {
    case kListNotifyBind:
      if (doc) Bind(doc);
      return;
    case 5:
    case 6:
      CGSkListScreen::OnNotify(code, data);
      Relayout();
      return;
    case 8:
    case 9:
      FollowCursors();
      Relayout();
      return;
    case 16:
      if (doc) {
        timeMode_ = doc->GetTimeAxisParam().GetTimeDisplayMode();
        startTime_ = doc->GetTimeOfDataNoSeconds(0);
      }
      Relayout();
      return;
    default:
      CGSkListScreen::OnNotify(code, data);
  }
}

}  // namespace ost
