/*
 * Draws a document's edit marks as list rows and keeps the selected rows in step with a linked
 * range of data numbers. Notifications drive it: a bind stores the document, renews the row count
 * and time mode and takes the range from the two cursors, while codes 8 and 9 only take the range
 * again. SetLinkedRange turns data numbers into selected rows, and a row selection is translated
 * to data numbers and sent through it too. Screen and paper share DrawCells, with their own scale,
 * colour, font and last column.
 */
#include "screens/ListScreenMark.h"

#include <algorithm>

#include "model/document/DataDoc.h"
#include "model/document/EditMarks.h"
#include "model/lists/ListTexts.h"
#include "platform/gdi/DC.h"
#include "screens/ListKinds.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

constexpr int kMarkIcons = 405;
constexpr int kMarkIconMask = 406;
constexpr int kMarkIconSize = 16;
constexpr unsigned kAllGroupsText = 3408;

// The mark's icon: 3 for a recorder's mark in a file of family 0x15, 0 for the other recorder
// marks, 1 for a viewer mark, 2 for a trigger mark; -1 none.
int MarkIconIndex(const CGEditMarkData& mark, uint32_t fileKind) {
  // The trigger test comes first, so a mark that would also pass a later test still gets icon 2.
  if (mark.IsTrigger()) return 2;
  if (mark.IsViewerMark()) return 1;
  if (mark.GetOrigin() == 0) return (fileKind >> 24) == 0x15 ? 3 : 0;
  return -1;
}

}  // namespace

CGSkListScreenMark::CGSkListScreenMark(CGScrollManager* manager, int id, uint32_t state)
    : CGSkListScreen(manager, id, state), icons_(CGGetBitmap(kMarkIcons)), iconMask_(CGGetBitmap(kMarkIconMask)) {
  SetFrameStyle(1);
}

const CGEditMarkData* CGSkListScreenMark::GetMarkOfRow(int64_t row) const {
  const CGDataDoc* doc = GetListDocument();
  if (!doc || row < 0 || row >= GetRowCount()) return nullptr;
  return doc->GetEditMarkManager().GetMarkAt(static_cast<int>(row), false);
}

int64_t CGSkListScreenMark::GetRowCount() const {
  const CGDataDoc* doc = GetListDocument();
  if (!doc) return 0;
  // A negative count means not counted yet; the first call that needs it counts the marks, and
  // Bind counts them afresh.
  if (cachedRowCount_ < 0)
    const_cast<CGSkListScreenMark*>(this)->cachedRowCount_ = doc->GetEditMarkManager().GetMarkCount();
  return cachedRowCount_;
}

int CGSkListScreenMark::GetRowHeight() const { return GetListMeasures().RowHeight(); }

int CGSkListScreenMark::GetContentWidth() const {
  const SListMeasures m = GetListMeasures();
  return firstWidth_ + secondWidth_ + m.Column(8) + m.Column(7) + m.Column(6) + m.Column(1);
}

void CGSkListScreenMark::RowsOfRange(int64_t lo, int64_t hi, int64_t* begin, int64_t* end) const {
  const int64_t count = GetRowCount();
  // Both loops rely on ascending data numbers, and the second goes on where the first stopped.
  // With marks at 10, 20 and 30, the range 15 to 25 gives begin 1 and end 2. A range past the last
  // mark gives 3 and 3, so neither result may be used as a row without a check against the count.
  int64_t r = 0;
  while (r < count && GetMarkOfRow(r)->GetDataNumber() < lo) ++r;
  *begin = r;
  while (r < count && GetMarkOfRow(r)->GetDataNumber() <= hi) ++r;
  *end = r;
}

void CGSkListScreenMark::SetLinkedRange(int64_t first, int64_t last) {
  linkedStart_ = first;
  linkedEnd_ = last;
  // A range with an unset end is stored, but the selected rows stay as they were.
  if (first < 0 || last < 0) return;
  int64_t begin = 0, end = 0;
  RowsOfRange(std::min(first, last), std::max(first, last), &begin, &end);
  // The order of the two rows carries the direction: with marks at 10, 20 and 30, linking 15 to 25
  // passes rows 1 and 2, and linking 25 to 15 passes 2 and 1. Equal ends take the second branch.
  if (first < last) {
    SetSelectionRows(begin, end);
  } else {
    SetSelectionRows(end, begin);
  }
}

int64_t CGSkListScreenMark::GetLinkedStart() const {
  const CGDataDoc* doc = GetListDocument();
  // Only the answer is limited; the stored end keeps the number it was given.
  return doc ? std::min(linkedStart_, doc->GetDataCount() - 1) : linkedStart_;
}

int64_t CGSkListScreenMark::GetLinkedEnd() const {
  const CGDataDoc* doc = GetListDocument();
  return doc ? std::min(linkedEnd_, doc->GetDataCount() - 1) : linkedEnd_;
}

void CGSkListScreenMark::SetSelection(int64_t a, int64_t b) {
  const CGEditMarkData* m1 = GetMarkOfRow(ClampRow(a));
  const CGEditMarkData* m2 = GetMarkOfRow(ClampRow(b));
  // The signs are tested on the rows as passed in, not on the clamped ones. A missing mark, as in
  // an empty list, ends here too.
  if (a < 0 || b < 0 || !m1 || !m2) {
    CGSkListScreen::SetSelection(-1, -1);
    return;
  }
  SetLinkedRange(m1->GetDataNumber(), m2->GetDataNumber());
}

void CGSkListScreenMark::DataRangeToRows(int64_t first, int64_t last, int64_t* firstRow, int64_t* lastRow) const {
  const CGDataDoc* doc = GetListDocument();
  if (!doc) return;
  // Searching just the first rows works because marks beyond the last data number sort to the end.
  const int64_t inside = doc->GetEditMarkManager().CountMarksBetween(0, doc->GetDataCount() - 1, false);
  const int64_t n = std::min(inside, GetRowCount());
  int64_t lo = -1, hi = -1;
  for (int64_t r = 0; r < n; ++r) {
    const int64_t d = GetMarkOfRow(r)->GetDataNumber();
    if (d < first || d > last) continue;
    if (lo < 0) lo = r;
    hi = r;
  }
  // With no mark in the range the outputs are left untouched, so the caller must preset them.
  // Otherwise both rows are inclusive, unlike the end from RowsOfRange: marks at 10, 20 and 30
  // with the range 15 to 35 give rows 1 and 2.
  if (lo < 0) return;
  *firstRow = lo;
  *lastRow = hi;
}

void CGSkListScreenMark::DrawCells(CDC* dc, const RECT& r, const CGEditMarkData& mark, int scale, COLORREF color,
                                   CGFont* font, bool onPaper) {
  const CGDataDoc* doc = GetListDocument();
  if (!doc) return;
  const SListMeasures m = GetListMeasures();
  const int s = scale;
  // The cell starts without width at the row's left edge, and next() begins each cell where the
  // previous one ended. A column that draws nothing must still call it, or the later columns shift
  // left.
  RECT cell{r.left, r.top, r.left, r.bottom};
  auto next = [&](int width) {
    cell.left = cell.right;
    cell.right = cell.left + width * s;
  };
  const SMarkRecord& rec = mark.Record();
  next(firstWidth_);
  DrawListCell(dc, cell, ListDataNoTime(*doc, mark.GetDataNumber(), timeMode_), CG_ALIGN_CENTER, 4 * s, color, font,
               true);
  next(secondWidth_);
  if (mark.HasSecondTime()) {
    CString created;
    doc->FormatDataTime(rec.secondSeconds, rec.secondMilliseconds, timeMode_, CGGetDateOrder(), CGGetMonthStyle(),
                        created, false);
    DrawListCell(dc, cell, created, CG_ALIGN_CENTER, 4 * s, color, font, true);
  }
  next(m.Column(4));
  if (mark.IsRecorderMessage()) DrawListCell(dc, cell, mark.GetNumberPrefix(), CG_ALIGN_RIGHT, 0, color, font, true);
  next(m.Column(5));
  {
    // The message is shortened to its cell less 4.
    CString text = FieldText(rec.text);
    EllipsizeText(dc, cell.right - cell.left - 4 * s, &text, font);
    DrawListCell(dc, cell, text, CG_ALIGN_LEFT, 0, color, font, true);
  }
  next(m.Column(7));
  DrawListCell(dc, cell, FieldText(rec.user), CG_ALIGN_LEFT, 4 * s, color, font);
  next(m.Column(8));
  CString group;
  // Group numbers count from 0 but are shown from 1, so group 0 reads 1.
  if (mark.GetGroup() < 0) {
    group = LangText(kAllGroupsText);
  } else {
    group.Format(u"%d", mark.GetGroup() + 1);
  }
  DrawListCell(dc, cell, group, CG_ALIGN_LEFT, 4 * s, color, font);
  next(m.Column(1));
  const int icon = MarkIconIndex(mark, doc->GetFileKindCode());
  // Paper names the kind in words. On screen the cell stays empty when the mark has no icon or the
  // bitmap is missing.
  if (onPaper) {
    DrawListCell(dc, cell, mark.GetKindText(), CG_ALIGN_LEFT, 4 * s, color, font);
  } else if (icon >= 0 && icons_ && icons_->GetBitmap()) {
    RECT place = cell;
    CGDrawStripImageTransparent(dc, &place, icons_->GetBitmap(), iconMask_ ? iconMask_->GetBitmap() : nullptr,
                                kMarkIconSize, kMarkIconSize, icon);
  }
}

void CGSkListScreenMark::DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  if (const CGEditMarkData* mark = GetMarkOfRow(row))
    DrawCells(dc, r, *mark, 1, GetRowTextColor(selected), GetScreenFont(), false);
}

// `selected` has no effect on paper: the row prints in black either way.
void CGSkListScreenMark::PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  if (const CGEditMarkData* mark = GetMarkOfRow(row))
    DrawCells(dc, r, *mark, GetPrintScale(), kListPrintBlack, GetPrintFont(), true);
}

void CGSkListScreenMark::FollowCursors() {
  const CGDataDoc* doc = GetListDocument();
  if (!doc) return;
  const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
  SetLinkedRange(c.GetCursorA(), c.GetCursorB());
}

void CGSkListScreenMark::Bind(CGDataDoc* doc) {
  SetListDocument(doc);
  // The count is renewed before FollowCursors because its row search is bounded by it, and the
  // document is stored first because that search reads it back through GetListDocument.
  cachedRowCount_ = doc->GetEditMarkManager().GetMarkCount();
  timeMode_ = doc->GetTimeAxisParam().GetTimeDisplayMode();
  startTime_ = doc->GetTimeOfDataNoSeconds(0);
  FollowCursors();
  Relayout();
}

void CGSkListScreenMark::OnNotify(int code, void* data) {
  // `data` is read as a document for the bind code alone; 10, 15 and 16 bind the current document
  // again to pick up its changed marks and time mode.
  CGDataDoc* doc = code == kListNotifyBind && data ? static_cast<CGDataDoc*>(data) : GetListDocument();
  switch (code) {
    case kListNotifyBind:
    case 10:
    case 15:
    case 16:
      if (doc) Bind(doc);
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
