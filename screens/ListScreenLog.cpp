/*
 * Shows the operation log as rows, with optional buttons that open an entry's details, and prints
 * it with the sub-lines of each entry. Refreshing rereads the row count and the time base and lays
 * everything out, which creates or reuses one button per row. Mouse input goes first to a button
 * under the pointer and otherwise to the base list, and a double click on a settings change can
 * open a comparison. Printing walks the entries once to find where each page starts and keeps the
 * result until the order, layout or scale changes. Progress queries read the state of a file
 * search under a lock.
 */
#include "screens/ListScreenLog.h"

#include <algorithm>
#include <climits>

#include "foundation/ZoneTime.h"
#include "model/document/DataDoc.h"
#include "model/opelog/GenericLog.h"
#include "model/opelog/LogManager.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PrintInfo.h"
#include "screens/ListKinds.h"
#include "screens/ListRoot.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/skin/ListButtons.h"

namespace ost {

namespace {

// Shared by all log screens and not owned here. While it is null, pressing a details button does
// nothing.
ILogDetailDialog* g_detailDialog = nullptr;

// An entry without a log number of its own: record kind 1 with operation kind 100, or kind 2
// with operation kind 4.
bool HasNoLogNumber(const CGGenericLog& e) {
  const _SFAOperationLog& r = e.Record();
  return (r.recordKind == 1 && r.operationKind == 100) || (r.recordKind == 2 && r.operationKind == 4);
}

// Measures with the given font and then puts the old one back, so the caller's DC is unchanged.
// Without a font, the one already selected is used.
int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  CFont* old = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  const int w = dc->GetTextExtent(text).cx;
  if (old) dc->SelectObject(old);
  return w;
}

}  // namespace

void SetLogDetailDialog(ILogDetailDialog* dialog) { g_detailDialog = dialog; }
ILogDetailDialog* GetLogDetailDialog() { return g_detailDialog; }

// Returns the size of the difference split into seconds and milliseconds, with the sign apart.
// Going forward, 10 s 200 ms minus 8 s 700 ms first gives 2 s and -500 ms; borrowing a second
// makes it 1 s 500 ms. Going back, 8 s 700 ms minus 10 s 200 ms gives -2 s and 500 ms, which
// becomes -1 s and -500 ms. Within the same second only the milliseconds count.
SLogTimeDifference LogTimeDifference(int64_t s, int ms, int64_t startSeconds, int startMs) {
  int64_t ds = 0;
  int dms = 0;
  if (s > startSeconds) {
    ds = s - startSeconds;
    dms = ms - startMs;
    if (ms < startMs) {
      --ds;
      dms += 1000;
    }
  } else if (s < startSeconds) {
    ds = s - startSeconds;
    dms = ms - startMs;
    if (ms > startMs) {
      ++ds;
      dms -= 1000;
    }
  } else {
    dms = ms - startMs;
  }
  // The sign is taken before the parts lose theirs. By now both parts have the same sign or are 0,
  // so dropping the signs separately gives the right size.
  const bool negative = ds * 1000 + dms < 0;
  return SLogTimeDifference{ds < 0 ? -ds : ds, dms < 0 ? -dms : dms, negative};
}

CGSkListScreenLog::CGSkListScreenLog(CGScrollManager* manager, int id, uint32_t state, int detailsShown,
                                     CGLogManager* log)
    : CGSkListScreen(manager, id, state), log_(log), detailsShown_(detailsShown) {
  // The callback holds a bare pointer to this screen, so it must not be called after the screen is
  // gone.
  comparison_.SetRepaint([this] { OnComparisonUnavailable(); });
}

// Climbs from the parent upwards and returns the nearest list root, or null if the screen is not
// inside one.
CGSkListRoot* CGSkListScreenLog::ListRoot() const {
  for (CGCore* e = GetParent(); e; e = e->GetParent())
    if (auto* root = CGCast<CGSkListRoot>(e)) return root;
  return nullptr;
}

// Both sides must agree: the root's flag has to be exactly 1 and the comparison itself has to
// report that it is available.
int CGSkListScreenLog::IsComparisonAvailable() const {
  const CGSkListRoot* root = ListRoot();
  return root && root->GetComparisonAvailable() == 1 && comparison_.IsAvailable() ? 1 : 0;
}

// Clearing the root's flag makes IsComparisonAvailable return 0, and the redraw then paints the
// comparable rows without their bold look.
void CGSkListScreenLog::OnComparisonUnavailable() {
  if (CGSkListRoot* root = ListRoot()) root->ClearComparisonAvailable();
  Redraw();
}

CGSkListScreenLog::~CGSkListScreenLog() {
  // The progress dialog calls this screen; it must be gone first.
  WaitUntilDialogReleased();
  // The buttons were allocated in Layout with this screen as their parent, and buttons_ only holds
  // plain pointers to them.
  DeleteChildren();
}

// The log takes an int index, so a row above INT_MAX is refused before the cast could wrap it.
const CGGenericLog* CGSkListScreenLog::EntryOf(int64_t row) const {
  if (!log_ || row < 0 || row > INT_MAX) return nullptr;
  return log_->GetLog(static_cast<int>(row));
}

// A negative cached count means not counted yet. Refresh sets it afresh, since the log can grow in
// between.
int64_t CGSkListScreenLog::GetRowCount() const {
  if (cachedRowCount_ < 0) const_cast<CGSkListScreenLog*>(this)->cachedRowCount_ = log_ ? log_->GetLogCount() : 0;
  return cachedRowCount_;
}

int CGSkListScreenLog::GetRowHeight() const { return GetListMeasures().RowHeight(); }

int CGSkListScreenLog::Margin() const { return GetListMeasures().large ? 8 : 4; }

int CGSkListScreenLog::GetContentWidth() const {
  const SListMeasures m = GetListMeasures();
  const int k = m.large ? 2 : 1;
  return 94 * m.h + 32 * m.h + 22 * m.h + 14 * m.h + k * timeWidth_ + (detailsShown_ ? k * 26 * m.h : 0);
}

// The colour comes from the root. If the screen is its own root, the base colour is used, so the
// screen does not end up asking itself.
COLORREF CGSkListScreenLog::GetBackColor() const {
  const CGRoot* root = CGGetRoot(this);
  return root && root != static_cast<const CGCore*>(this) ? root->GetBackColor() : CGSkListScreen::GetBackColor();
}

// The screen keeps its own sorted copy of the rows, which OnLButtonDblClk uses to tell whether
// exactly one row is selected. The base class still gets the ends in their original order.
void CGSkListScreenLog::SetSelection(int64_t a, int64_t b) {
  if (a < 0 || b < 0) {
    selectionFirst_ = selectionLast_ = -1;
  } else {
    selectionFirst_ = std::min(a, b);
    selectionLast_ = std::max(a, b);
  }
  CGSkListScreen::SetSelection(a, b);
}

void CGSkListScreenLog::SelectAllRows() {
  // In an empty log this becomes SetSelection(0, -1), which clears the selection.
  SetSelection(0, GetRowCount() - 1);
  if (auto* parent = CGCast<CGPrimitive>(GetParent()); parent && (parent->GetState() & CG_STATE_VISIBLE))
    parent->Redraw();
}

// A user's click on the current sort column flips the direction, and a click on another column
// starts with direction 1. So with column 2 active, clicking 3 gives 3 with 1, and clicking 3
// again gives 3 with 0. When the call does not come from the user, key is ignored and the order
// stored in the document is loaded instead. Either way the result is written back to the document
// and applied to the log.
void CGSkListScreenLog::SortByColumn(int key, bool user) {
  CGDataDoc* doc = GetListDocument();
  if (user) {
    if (key == sortKey_) {
      sortDirection_ = sortDirection_ ? 0 : 1;
    } else {
      sortKey_ = key;
      sortDirection_ = 1;
    }
  } else if (doc) {
    doc->GetListSortStatus().GetLogListSort(sortKey_, sortDirection_);
  }
  if (doc) doc->GetListSortStatus().SetLogListSort(sortKey_, sortDirection_);
  if (log_) log_->FilterAndSort(sortKey_, sortDirection_ != 0);
  // Entries differ in their number of sub-lines, so a new order moves the page starts.
  pagesValid_ = false;
}

// The row count must be read before LayoutAll, because Layout creates the buttons from it. The
// time of data number 0 is kept as the base for relative times. The parent is laid out after this
// screen, and redrawn only while visible.
void CGSkListScreenLog::Refresh(CGDataDoc* doc) {
  if (!doc) return;
  SetListDocument(doc);
  cachedRowCount_ = log_ ? log_->GetLogCount() : 0;
  timeMode_ = doc->GetTimeAxisParam().GetTimeDisplayMode();
  int ms = 0;
  doc->GetTimeOfDataNoParts(0, startSeconds_, ms);
  startMs_ = ms;
  pagesValid_ = false;
  LayoutAll();
  if (auto* parent = CGCast<CGPrimitive>(GetParent())) {
    parent->LayoutAll();
    if (parent->GetState() & CG_STATE_VISIBLE) parent->Redraw();
  }
}

// A new document clears the selection, whose row numbers belong to the old list. Code 16 only
// changes how times are shown and keeps it. Other codes are ignored and do not reach the base
// class.
void CGSkListScreenLog::OnNotify(int code, void* data) {
  if (code == kListNotifyBind) {
    SetSelection(-1, -1);
    Refresh(data ? static_cast<CGDataDoc*>(data) : GetListDocument());
  } else if (code == 16) {
    Refresh(GetListDocument());
  }
}

// The columns are 0 number, 1 time, 2 user, 3 factor and 4 operation. An entry without a log
// number gives an empty text in column 0, where DrawNumber paints a dash instead.
CString CGSkListScreenLog::GetCellText(int64_t row, int cell) const {
  const CGGenericLog* e = EntryOf(row);
  CString text;
  if (!e) return text;
  switch (cell) {
    case 0:
      if (!HasNoLogNumber(*e)) text.Format(u"[%08d]", e->GetLogNumber());
      return text;
    case 1: {
      int low = 0, ms = 0;
      e->GetTimeParts(low, ms);
      const int64_t seconds = e->Record().time.seconds;
      const CGDataDoc* doc = GetListDocument();
      if (!doc) return text;
      // The top four bits of the low 16 choose the form. With 1 there, as in 0x1003, the entry's
      // UTC seconds are shown as local time in the document's zone; with another value the
      // distance from data number 0 is shown.
      if ((timeMode_ & 0xF000) == 0x1000) {
        TIME_ZONE_INFORMATION zone;
        doc->GetTimeZoneInformation(zone);
        doc->FormatTimeByMode(CGGetDateOrder(), CGGetMonthStyle(), UtcSecondsToLocalTime(zone, seconds), ms, text);
      } else {
        const SLogTimeDifference d = LogTimeDifference(seconds, ms, startSeconds_, startMs_);
        doc->FormatTimeValueByMode(d.seconds, d.milliseconds, d.negative, text);
      }
      return text;
    }
    case 2:
      e->GetUserName(text);
      return text;
    case 3:
      e->GetFactorText(text);
      return text;
    case 4:
      e->GetOperationText(text);
      return text;
    default:
      return text;
  }
}

void CGSkListScreenLog::DrawNumber(CDC* dc, const RECT& cell, const CGGenericLog& entry, int inset, COLORREF color,
                                   CGFont* font) {
  if (!HasNoLogNumber(entry)) {
    CString number;
    number.Format(u"[%08d]", entry.GetLogNumber());
    DrawListCell(dc, cell, number, CG_ALIGN_LEFT, inset, color, font, true);
    return;
  }
  // "[", "-" and "]" where a number's brackets and middle would stand.
  const int w = TextWidth(dc, font, CString(u"[00000000]"));
  // The box is as wide as a full eight-digit number plus its insets, so the brackets line up with
  // those of the numbered rows above and below.
  const RECT box{cell.left, cell.top, cell.left + w + 2 * inset, cell.bottom};
  CGDrawTextInRect(dc, box, inset, CG_ALIGN_LEFT, color, font, CString(u"["), 0);
  CGDrawTextInRect(dc, box, inset, CG_ALIGN_CENTER, color, font, CString(u"-"), 0);
  CGDrawTextInRect(dc, box, inset, CG_ALIGN_RIGHT, color, font, CString(u"]"), 0);
}

// The columns run 14 h for the number, the time, then 22, 32 and 94 h. Layout and PrintEntryLine
// add up the same widths to place the buttons and the sub-lines, so a change here must be made
// there too.
void CGSkListScreenLog::DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, int inset, COLORREF color,
                                  CGFont* font) {
  const CGGenericLog* e = EntryOf(row);
  if (!e) return;
  const SListMeasures m = GetListMeasures();
  const int s = scale;
  RECT cell{r.left, r.top, r.left + 14 * m.h * s, r.bottom};
  DrawNumber(dc, cell, *e, inset, color, font);
  cell.left = cell.right;
  cell.right = cell.left + timeWidth_ * s;
  DrawListCell(dc, cell, GetCellText(row, 1), CG_ALIGN_CENTER, inset, color, font, true);
  struct Fitted {
    int width, cell, alignment, room;
  } rest[] = {{22 * m.h * s, 2, CG_ALIGN_LEFT, 22 * m.h * s - inset},
              {32 * m.h * s, 3, CG_ALIGN_CENTER, 32 * m.h * s - 2 * inset},
              {94 * m.h * s, 4, CG_ALIGN_LEFT, 94 * m.h * s - 2 * inset}};
  // These three texts have no fixed length, so each is shortened to its room before drawing. The
  // room is the column's width less its insets: for the last column with h = 8, scale 1 and inset
  // 4 it is 752 - 8 = 744.
  for (const Fitted& f : rest) {
    cell.left = cell.right;
    cell.right = cell.left + f.width;
    CString text = GetCellText(row, f.cell);
    EllipsizeText(dc, f.room, &text, font);
    DrawListCell(dc, cell, text, f.alignment, inset, color, font, true);
  }
}

void CGSkListScreenLog::DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  // The button takes the row's selected state here, before Paint draws it, because Paint draws the
  // rows first and the buttons afterwards.
  if (CGSkLogDispButton* b = GetDisplayButton(row)) b->SetSelected(selected);
  const CGGenericLog* entry = EntryOf(row);
  if (!entry) return;
  // With the comparison available, a settings change that can be compared is drawn twice,
  // 1 pixel apart, so that its row looks bold.
  const CGDataDoc* doc = GetListDocument();
  if (doc && IsComparisonAvailable() && IsComparableSettingChange(entry->Record(), *doc)) {
    RECT shifted = r;
    ++shifted.left;
    ++shifted.right;
    DrawCells(dc, shifted, row, 1, Margin(), GetRowTextColor(selected), GetScreenFont());
  }
  DrawCells(dc, r, row, 1, Margin(), GetRowTextColor(selected), GetScreenFont());
}

// ---- Display buttons

CGSkLogDispButton* CGSkListScreenLog::GetDisplayButton(int64_t row) const {
  // A button's place in buttons_ is its row number. Null means the row is out of range or has no
  // button.
  return row >= 0 && row < static_cast<int64_t>(buttons_.size()) ? buttons_[static_cast<size_t>(row)] : nullptr;
}

// A handler without an object of its own, so it finds the screen through the button's parent. The
// entry is looked up by row when the click comes, so after a new sort the button opens the entry
// that now stands in its row.
void CGSkListScreenLog::OpenLogDetail(CGPrimitive* button, int, void*) {
  auto* screen = CGCast<CGSkListScreenLog>(button->GetParent());
  auto* b = CGCast<CGSkLogDispButton>(button);
  if (!screen || !b || !g_detailDialog) return;
  if (const CGGenericLog* entry = screen->EntryOf(b->GetRowIndex()))
    g_detailDialog->Run(screen->GetListDocument(), *entry);
}

// Buttons are created as the list grows and are not deleted when it shrinks; surplus ones get
// state 0. With 5 buttons and 3 rows, buttons 3 and 4 are switched off and can be used again
// later. The second loop places new and old buttons alike.
void CGSkListScreenLog::Layout() {
  CGSkListScreen::Layout();
  const SListMeasures m = GetListMeasures();
  const int x = 14 * m.h + timeWidth_ + 22 * m.h + 32 * m.h + 94 * m.h;
  const int width = 26 * m.h;
  const int h = GetRowHeight();
  const int64_t n = detailsShown_ ? GetRowCount() : 0;
  for (int64_t i = static_cast<int64_t>(buttons_.size()); i < n; ++i) {
    auto* b = new CGSkLogDispButton(this, 0, CG_STATE_ACTIVE, x, static_cast<int>(i * h), width, h, m.b,
                                    kLogDisplayButtonText, static_cast<int>(i));
    b->AddEventHandler(CG_EVENT_CLICKED, &CGSkListScreenLog::OpenLogDetail);
    buttons_.push_back(b);
  }
  for (size_t j = 0; j < buttons_.size(); ++j) {
    CGSkLogDispButton* b = buttons_[j];
    if (static_cast<int64_t>(j) < n) {
      b->SetPosSize(x, static_cast<int64_t>(j) * h, width, h);
      b->SetRowIndex(static_cast<int>(j));
      const CGGenericLog* e = EntryOf(static_cast<int64_t>(j));
      // An entry without children has nothing to open, so its button is visible but not active,
      // and OnLButtonDown, which looks for active buttons, passes over it.
      b->SetState(e && e->GetChildCount() > 0 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
    } else {
      b->SetState(0);
    }
  }
  pagesValid_ = false;
}

// Paints the rows and then only the buttons of the visible rows, so the cost does not grow with
// the length of the log.
void CGSkListScreenLog::Paint(CDC* dc) {
  if (!dc || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  const CGRect64 visible = GetVisibleRect64();
  if (visible.IsRectEmpty()) return;
  ClipToVisible(dc);
  Draw(dc);
  int64_t first = 0, last = -1;
  GetVisibleRows(&first, &last);
  for (int64_t r = last; r >= first; --r) {
    if (CGSkLogDispButton* b = GetDisplayButton(r)) {
      b->Paint(dc);
      // The clip is set again after each button, so the next one does not depend on the clip its
      // neighbour left behind.
      ClipToVisible(dc);
    }
  }
}

// The point is first moved into the children's coordinates by the child offset. Only buttons in
// visible rows are tested, and null means the point belongs to the list itself.
CGPrimitive* CGSkListScreenLog::ChildAt(const CGPoint64& point, uint32_t bits) const {
  int64_t first = 0, last = -1;
  GetVisibleRows(&first, &last);
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  for (int64_t r = first; r <= last; ++r) {
    CGSkLogDispButton* b = GetDisplayButton(r);
    if (b && b->HitTest(p, bits)) return b;
  }
  return nullptr;
}

// Remembers the pressed button so that the following drag and release go to it, even when the
// pointer has left it. Without a button the press is the list's own and selects rows.
void CGSkListScreenLog::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  pressedButton_ = ChildAt(point, CG_STATE_ACTIVE);
  if (!pressedButton_) {
    CGSkListScreen::OnLButtonDown(flags, point);
    return;
  }
  SetPressedChild(pressedButton_);
  CGPoint64 offset;
  GetChildOffset(&offset);
  pressedButton_->OnLButtonDown(flags, CGPoint64(point.x + offset.x, point.y + offset.y));
}

void CGSkListScreenLog::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!pressedButton_) {
    CGSkListScreen::OnLButtonUp(flags, point);
    return;
  }
  CGPrimitive* b = pressedButton_;
  // Cleared before the button is told, because the release can run the click handler and open a
  // dialog; mouse messages that arrive meanwhile must not find a pressed button.
  pressedButton_ = nullptr;
  CGPoint64 offset;
  GetChildOffset(&offset);
  b->OnLButtonUp(flags, CGPoint64(point.x + offset.x, point.y + offset.y));
  SetPressedChild(nullptr);
}

// A drag that began on a button reaches it as a plain mouse move, and the list does not extend its
// selection.
void CGSkListScreenLog::OnMouseDrag(uint32_t flags, const CGPoint64& point) {
  if (!pressedButton_) {
    CGSkListScreen::OnMouseDrag(flags, point);
    return;
  }
  CGPoint64 offset;
  GetChildOffset(&offset);
  pressedButton_->OnMouseMove(flags, CGPoint64(point.x + offset.x, point.y + offset.y));
}

void CGSkListScreenLog::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (pressedButton_ && (flags & MK_LBUTTON)) {
    OnMouseDrag(flags, point);
    return;
  }
  CGSkListScreen::OnMouseMove(flags, point);
}

void CGSkListScreenLog::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  // The press selects the row; a settings change on it opens its comparison when it can.
  OnLButtonDown(flags, point);
  // Just one selected row may open the comparison. The limit of INT_MAX keeps the casts below from
  // losing part of the row number.
  if (IsComparisonAvailable() && selectionFirst_ >= 0 && selectionFirst_ == selectionLast_ &&
      selectionFirst_ <= INT_MAX)
    comparison_.OpenSettingComparison(GetListDocument(), EntryOf(selectionFirst_), int(selectionFirst_),
                                      int(selectionLast_));
  ReleaseCapture();
}

// ---- Printing

void CGSkListScreenLog::ScalePrintLayout(int scale) {
  CGSkListScreen::ScalePrintLayout(scale);
  // The scale is part of the print layout, so page starts found under the old one cannot be
  // reused.
  pagesValid_ = false;
}

// Fills pageStarts_ with the entry and line at which each page begins. An entry takes one line
// plus its sub-lines and moves to a new page if it does not fit in the rest of the current one.
// With 10 lines a page and entries of 4, 5 and 3 lines, the first two use 9 and the third starts
// page 2.
void CGSkListScreenLog::WalkPages() {
  const int64_t count = GetRowCount();
  const int lines = GetRowsPerPage();
  // The lines per page and the entry count are checked here. Changes that affect neither, such as
  // a new sort order, must reset pagesValid_ themselves.
  if (pagesValid_ && pagesRowsPerPage_ == lines && pagesEntryCount_ == count) return;
  pageStarts_.assign(1, SPageStart{0, 0});
  // With no lines on a page the inner loop would never use up its remainder, so only the single
  // start at entry 0 is kept.
  if (lines > 0) {
    int64_t u = 0;
    for (int64_t i = 0; i < count; ++i) {
      const CGGenericLog* e = EntryOf(i);
      const int64_t need = 1 + (e ? e->GetSubLineCount() : 0);
      if (u > 0 && u + need > lines) {
        pageStarts_.push_back(SPageStart{static_cast<int>(i), 0});
        u = 0;
      }
      // An entry taller than a page runs on from the page it starts.
      int64_t remaining = need;
      while (remaining > lines - u) {
        remaining -= lines - u;
        pageStarts_.push_back(SPageStart{static_cast<int>(i), static_cast<int>(need - remaining)});
        u = 0;
      }
      u += remaining;
    }
  }
  pagesValid_ = true;
  pagesRowsPerPage_ = lines;
  pagesEntryCount_ = count;
}

const std::vector<CGSkListScreenLog::SPageStart>& CGSkListScreenLog::GetPageStarts() {
  WalkPages();
  return pageStarts_;
}

// An empty log still counts as one page, on which PrintDraw puts just its two rules.
int CGSkListScreenLog::GetPageCount(CDC* dc) {
  if (GetRowCount() <= 0 || GetRowsPerPage() <= 0) return 1;
  WalkPages();
  return static_cast<int>(pageStarts_.size());
}

void CGSkListScreenLog::PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  const int s = GetPrintScale();
  DrawCells(dc, r, row, s, 4 * s, kListPrintBlack, GetPrintFont());
}

void CGSkListScreenLog::PrintEntryLine(CDC* dc, const RECT& r, int entry, int line) {
  if (line == 0) {
    PrintRow(dc, r, entry);
    return;
  }
  const CGGenericLog* e = EntryOf(entry);
  if (!e) return;
  int k = line - 1;
  for (int i = 0; i < e->GetChildCount(); ++i) {
    const auto* sub = CGCast<CGGenericSubLog>(e->GetChild(i));
    if (!sub) continue;
    if (k >= sub->GetLineCount()) {
      k -= sub->GetLineCount();
      continue;
    }
    CString text;
    sub->GetLine(k, text);
    const SListMeasures m = GetListMeasures();
    const int s = GetPrintScale();
    // Skips the first four columns, so the sub-lines stand under the operation text.
    const int left = r.left + (14 * m.h + timeWidth_ + 22 * m.h + 32 * m.h) * s;
    const int width = 94 * m.h * s;
    // The stops are measured from the column's left edge, which is passed as the tab origin. With
    // a width of 752 they lie at 263, 488 and 526.
    const int stops[3] = {width * 35 / 100, width * 65 / 100, width * 70 / 100};
    CFont* old = GetPrintFont() ? dc->SelectObject(CGFont::GetFont(GetPrintFont())) : nullptr;
    TEXTMETRICW tm{};
    dc->GetTextMetrics(&tm);
    const int y = r.top + ((r.bottom - r.top) - tm.tmHeight) / 2;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(kListPrintBlack);
    const RECT clip{left + 4 * s, r.top, left + width - 4 * s, r.bottom};
    // SaveDC and RestoreDC undo the clipping, while the font, colour and background mode are put
    // back by hand below.
    dc->SaveDC();
    dc->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    dc->TabbedTextOut(left + 4 * s, y, text.c_str(), text.GetLength(), 3, stops, left);
    dc->RestoreDC(-1);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    if (old) dc->SelectObject(old);
    return;
  }
}

// Prints the lines between this page's start and the next one, closed off by a rule above and
// below. The lower rule follows the last printed line, so on a short page it moves up.
void CGSkListScreenLog::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !info) return;
  CGRect64 area;
  GetPrintRectInRoot(&area);
  const int left = static_cast<int>(area.left), right = static_cast<int>(area.right);
  CGDrawLine(dc, left, static_cast<int>(area.top), right, static_cast<int>(area.top), 1, kListPrintBlack);
  const int h = GetRowHeight() * GetPrintScale();
  RECT row{left, static_cast<int>(area.top) + 1, right, static_cast<int>(area.top) + 1 + h};
  // The print framework counts pages from 1, pageStarts_ from 0.
  const int page = static_cast<int>(info->m_nCurPage) - 1;
  const int64_t count = GetRowCount();
  if (count > 0 && GetRowsPerPage() > 0) {
    WalkPages();
    if (page >= 0 && page < static_cast<int>(pageStarts_.size())) {
      const SPageStart from = pageStarts_[static_cast<size_t>(page)];
      const bool last = page + 1 == static_cast<int>(pageStarts_.size());
      const SPageStart to = last ? SPageStart{static_cast<int>(count), 0} : pageStarts_[static_cast<size_t>(page) + 1];
      for (int e = from.entry; e < to.entry || (e == to.entry && to.line > 0); ++e) {
        const CGGenericLog* entry = EntryOf(e);
        const int lines = 1 + (entry ? entry->GetSubLineCount() : 0);
        const int first = e == from.entry ? from.line : 0;
        const int end = e == to.entry ? to.line : lines;
        for (int k = first; k < end; ++k) {
          PrintEntryLine(dc, row, e, k);
          OffsetRect(&row, 0, h);
        }
        if (e == to.entry) break;
      }
    }
  }
  CGDrawLine(dc, left, row.top, right, row.top, 1, kListPrintBlack);
}

// ---- The settings-file search's progress

void CGSkListScreenLog::GetProgressRange(double& minimum, double& maximum) {
  // The progress values are read under HolderLock, so code that changes them while the dialog is
  // asking must hold the same lock.
  std::lock_guard<std::mutex> lock(HolderLock());
  minimum = 0;
  maximum = searchFileCount_;
}

void CGSkListScreenLog::GetProgressPosition(double& position) {
  std::lock_guard<std::mutex> lock(HolderLock());
  position = searchPosition_;
}

void CGSkListScreenLog::GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) {
  std::lock_guard<std::mutex> lock(HolderLock());
  // The text is copied while the lock is held, so the caller's string does not depend on later
  // changes.
  text = searchFileText_;
}

}  // namespace ost
