/*
 * Keeps notes tied to sample positions in two forms: plain records that answer queries, and
 * on-screen marks that draw a label with a tip at their sample. AddMarksFromManager turns records
 * into marks, and CopyFrom writes marks back over existing records, paired by child index. Each
 * list keeps its own count, which its add, remove and delete methods must adjust together with the
 * children. Labels, lines and hit tests all go through the mark's position methods, which map a
 * sample index to root coordinates by way of the graph's time axis; without that axis nothing is
 * drawn.
 */
#include "graph/Mark.h"

#include <algorithm>
#include <bit>

#include "graph/Graph.h"
#include "graph/TimeAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

int CGLowestBitIndex(uint64_t mask) {
  // All ones stands for every group, so it must not come out as bit 0; an empty mask is caught as
  // well, since countr_zero would return 64 for it. Mask 12 gives 2.
  if (mask == 0 || mask == ~uint64_t{0}) return -1;
  return std::countr_zero(mask);
}

uint64_t CGBitFromIndex(int group) {
  if (group < 0) return ~uint64_t{0};
  // Shifting a 64-bit value by 64 or more is undefined, hence this test before the shift. Group 3
  // gives 8, which CGLowestBitIndex turns back into 3.
  if (group >= 64) return 0;
  return uint64_t{1} << group;
}

// ---- Records

CGMarkData::CGMarkData(CGCore* parent, int id, int group, int64_t position, const CString* text, COLORREF color)
    : CGCore(parent, id), group_(group), position_(position), color_(color) {
  SetText(text);
}

void CGMarkData::SetText(const CString* text) {
  if (text) {
    text_ = *text;
  } else {
    text_.Empty();
  }
}

bool CGMarkDataManager::Matches(int group, const CGMarkData* record) {
  // Asking for group 2 accepts records of groups 2 and -1 and rejects one of group 5.
  return group == -1 || record->GetGroup() == group || record->GetGroup() == -1;
}

void CGMarkDataManager::RemoveMark(CGMarkData* record) {
  if (!record) return;
  // The count covers only records at position 0 or later, so removing one at a negative position
  // leaves it alone. The position has to be read before Dispose.
  if (record->GetPosition() >= 0) --count_;
  record->Dispose();
}

void CGMarkDataManager::RemoveMarksInRange(int group, int64_t from, int64_t to) {
  for (CGCore* c = GetFirstChild(); c;) {
    // The next sibling is fetched first because RemoveMark may dispose of c.
    CGCore* next = c->GetNextSibling();
    CGMarkData* record = CGCast<CGMarkData>(c);
    if (record && record->GetPosition() >= from && record->GetPosition() <= to && Matches(group, record)) {
      RemoveMark(record);
    }
    c = next;
  }
}

CGMarkData* CGMarkDataManager::AddMark(int group, int64_t position, int flags, int kind, const CString* text,
                                       COLORREF color) {
  auto* record = CGTakeOrNew<CGMarkData>(this, 0, u" (marks)", group, position, text, color);
  if (!record) return nullptr;
  // These setters repeat the constructor arguments, so the record holds the right values even if
  // CGTakeOrNew returns one that wasn't constructed with them. The second colour, flags and kind
  // aren't constructor arguments and must be set here in either case.
  record->SetGroup(group);
  record->SetPosition(position);
  record->SetText(text);
  record->SetColor(color);
  record->SetAltColor(0x0200FF00);
  record->SetFlags(flags);
  record->SetKind(kind);
  if (position >= 0) ++count_;
  return record;
}

void CGMarkDataManager::DeleteChildren() {
  CGCore::DeleteChildren();
  // The base class knows nothing of this count, so it is reset here.
  count_ = 0;
}

// Fills the array in child order, not by position, and stops after n records, so it needs room for
// n pointers. Both ends of the range are included, and the result tells how many entries were
// written.
int CGMarkDataManager::GetMarksInRange(int group, int64_t from, int64_t to, int n, CGMarkData** records) const {
  int found = 0;
  for (CGCore* c = GetFirstChild(); c && found < n; c = c->GetNextSibling()) {
    CGMarkData* record = CGCast<CGMarkData>(c);
    if (!record || record->GetPosition() < from || record->GetPosition() > to) continue;
    if (group < 0 || Matches(group, record)) records[found++] = record;
  }
  return found;
}

int CGMarkDataManager::CountMarksInRange(int group, int64_t from, int64_t to) const {
  int count = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGMarkData* record = CGCast<CGMarkData>(c);
    if (!record || record->GetPosition() < from || record->GetPosition() > to) continue;
    // A group of 0 or more counts only its own records here; those of group -1 are left out,
    // unlike in GetMarksInRange.
    if (group < 0 || record->GetGroup() == group) ++count;
  }
  return count;
}

CGMarkData* CGMarkDataManager::FindMark(int group, int64_t position) const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGMarkData* record = CGCast<CGMarkData>(c);
    // The first match in child order wins, so with several records at one position a record of
    // group -1 can be returned ahead of one of the requested group.
    if (record && record->GetPosition() == position && Matches(group, record)) return record;
  }
  return nullptr;
}

int CGMarkDataManager::GetColorsAt(int group, int64_t position, int n, int* colors) const {
  int found = 0;
  for (CGCore* c = GetFirstChild(); c && found < n; c = c->GetNextSibling()) {
    const CGMarkData* record = CGCast<CGMarkData>(c);
    if (record && record->GetPosition() == position && Matches(group, record)) {
      // One entry is written per matching record, so equal colours appear more than once.
      colors[found++] = static_cast<int>(record->GetColor());
    }
  }
  return found;
}

int CGMarkDataManager::GetFlagsAt(int group, int64_t position, int n, int* flags) const {
  int found = 0;
  for (CGCore* c = GetFirstChild(); c && found < n; c = c->GetNextSibling()) {
    const CGMarkData* record = CGCast<CGMarkData>(c);
    if (record && record->GetPosition() == position && Matches(group, record)) flags[found++] = record->GetFlags();
  }
  return found;
}

// Scans the whole list, since nothing here keeps the records sorted by position. With records at
// 10, 50 and 30, a t of 10 gives 30, while 50 gives 50: a result equal to t means that no later
// mark exists.
int64_t CGMarkDataManager::NextMarkPosition(int group, int64_t t) const {
  bool any = false;
  int64_t best = t;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGMarkData* record = CGCast<CGMarkData>(c);
    if (!record || !Matches(group, record) || record->GetPosition() <= t) continue;
    if (!any || record->GetPosition() < best) best = record->GetPosition();
    any = true;
  }
  return best;
}

int64_t CGMarkDataManager::PrevMarkPosition(int group, int64_t t) const {
  bool any = false;
  int64_t best = t;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGMarkData* record = CGCast<CGMarkData>(c);
    if (!record || !Matches(group, record) || record->GetPosition() >= t) continue;
    // best starts at t, which is greater than every candidate, so the first one must be taken
    // without comparing. With records at 10, 30 and 50, a t of 50 takes 10 first and ends at 30.
    if (!any || record->GetPosition() > best) best = record->GetPosition();
    any = true;
  }
  return best;
}

void CGMarkDataManager::CopyFrom(const CGMarkManager& band) {
  int i = 0;
  // i advances for skipped children too, which keeps record i paired with mark i. No records are
  // created, so marks beyond the last record are ignored.
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling(), ++i) {
    CGMarkData* record = CGCast<CGMarkData>(c);
    const CGMark* mark = CGCast<CGMark>(band.GetChild(i));
    if (!record || !mark) continue;
    const bool counted = record->GetPosition() >= 0;
    record->SetGroup(mark->GetGroup());
    record->SetPosition(mark->GetPosition());
    CString text;
    mark->GetText(&text);
    record->SetText(&text);
    record->SetColor(mark->GetForeColor());
    record->SetKind(2);
    record->SetFlags(0);
    record->SetAltColor(0x0200FF00);
    // The new position may lie on the other side of zero, so the count moves by the difference:
    // from -1 to 40 adds 1, from 40 to -1 subtracts 1, and otherwise it stays.
    count_ += (record->GetPosition() >= 0) - (counted ? 1 : 0);
  }
}

// ---- The band

CGMark::CGMark(CGCore* parent, int id, uint32_t state, uint64_t groupMask, int64_t position, int fontSize,
               const CString& text, COLORREF color)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0),
      group_(CGLowestBitIndex(groupMask)),
      position_(position),
      text_(text),
      color_(color),
      fontSize_(fontSize) {}

// The type of the fourth argument selects the constructor: a uint64_t 8 is a mask and gives group
// 3, while an int 8 is group 8 itself.
CGMark::CGMark(CGCore* parent, int id, uint32_t state, int group, int64_t position, int fontSize, const CString& text,
               COLORREF color)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0),
      group_(group),
      position_(position),
      text_(text),
      color_(color),
      fontSize_(fontSize) {}

void CGMark::GetVisibleRect(RECT* out) const {
  // The mark's own box is empty until Draw has set it, so the band's visible area is used instead.
  if (const CGPrimitive* parent = ParentElement()) {
    parent->GetVisibleRect(out);
  } else {
    CGPrimitive::GetVisibleRect(out);
  }
}

void CGMark::GetMarkPosition(POINT& point, int& outside) const {
  outside = 1;
  const auto* band = CGCast<CGMarkManager>(GetParent());
  const CGTrendAxis* axis = band ? band->TimeAxis() : nullptr;
  if (!axis) return;
  const int64_t x = axis->IndexToX(position_);
  // Tested in axis coordinates, left edge included and right edge excluded, before the origin is
  // added.
  outside = (x < axis->Rect().left || x >= axis->Rect().right) ? 1 : 0;
  CGPoint64 graphOrigin, bandOrigin;
  band->GetOriginInRoot(&graphOrigin);
  CGRect64 bandRect;
  band->GetRectInRoot(&bandRect);
  bandOrigin = CGPoint64(bandRect.left, bandRect.top);
  // A sample far outside the view can map beyond the int range of POINT, so the sum is clamped
  // before the cast.
  point.x = static_cast<int>(std::clamp<int64_t>(x + graphOrigin.x, INT32_MIN, INT32_MAX));
  // A band with its top at 100 and a height of 20 puts the tip on row 119, its last row.
  point.y = static_cast<int>(band->GetHeight() - 1 + bandOrigin.y);
}

void CGMark::Draw(CDC* dc) {
  POINT p;
  int outside = 1;
  GetMarkPosition(p, outside);
  if (!dc || outside) return;
  CGFont* font = CGGetFont(fontSize_, 0, 0);
  SIZE size{};
  {
    // The text extent depends on the font selected in dc, so the label font must be selected while
    // measuring.
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    size = dc->GetTextExtent(text_);
  }
  const int w = size.cx + 4, h = size.cy + 4;
  // The mark's rectangle becomes its label box, in the band's coordinates, for the hit test.
  CGRect64 band64;
  if (const CGPrimitive* parent = ParentElement()) parent->GetRectInRoot(&band64);
  // A text of 30 by 12 gives w 34 and h 16. With the tip at (100, 119) and the band at (50, 100),
  // the box lands at (33, 3) within the band.
  SetPosSize(p.x - w / 2 - band64.left, p.y - h - band64.top, w, h);
  // A box whose bottom edge is broken by a tip two pixels deep. With the same numbers it spans x
  // 83 to 117 and y 104 to 117, with the tip at 119.
  const POINT shape[7] = {{p.x - w / 2, p.y - h + 1}, {p.x - w / 2, p.y - 2}, {p.x - 2, p.y - 2},        {p.x, p.y},
                          {p.x + 2, p.y - 2},         {p.x + w / 2, p.y - 2}, {p.x + w / 2, p.y - h + 1}};
  const CGPrimitive* band = ParentElement();
  CGDrawFilledPolygon(dc, 7, shape, band ? band->GetBackColor() : CG_DARK_GREY, color_);
  CGDrawTextAt(dc, p.x, p.y - 1, TA_BOTTOM | TA_CENTER, color_, font, text_);
}

COLORREF CGMark::GetPrintColor() const { return CGIsColorPrint() ? CGScaleColor(color_, 0.5) : CG_BLACK; }

void CGMark::GetMarkPrintPosition(POINT& point, int& outside) const {
  outside = 1;
  const auto* band = CGCast<CGMarkManager>(GetParent());
  const CGTrendAxis* axis = band ? band->TimeAxis() : nullptr;
  if (!axis) return;
  // Same steps as GetMarkPosition, but every rectangle, height and origin is the print one, so the
  // two sets must not be mixed.
  const int64_t x = axis->IndexToPixelInRange(position_);
  outside = (x < axis->PrintRect().left || x >= axis->PrintRect().right) ? 1 : 0;
  CGPoint64 graphOrigin;
  band->GetPrintOriginInRoot(&graphOrigin);
  CGRect64 bandRect;
  band->GetPrintRectInRoot(&bandRect);
  point.x = static_cast<int>(std::clamp<int64_t>(x + graphOrigin.x, INT32_MIN, INT32_MAX));
  point.y = static_cast<int>(band->GetPrintHeight() - 1 + bandRect.top);
}

void CGMark::PrintDraw(CDC* dc, CPrintInfo* info) {
  POINT p;
  int outside = 1;
  GetMarkPrintPosition(p, outside);
  if (!dc || outside) return;
  const int k = CGGetPrintScale();
  CGFont* font = CGGetFont(k * CGAdjustFontSizeForLocale(fontSize_), 0, 0);
  SIZE size{};
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    size = dc->GetTextExtent(text_);
  }
  // The margins and the tip grow with k, as the font does, so the label keeps its proportions on
  // paper. The mark's rectangle isn't changed here, which leaves hit testing tied to the last
  // screen drawing.
  const int w = size.cx + 4 * k, h = size.cy + 4 * k;
  const POINT shape[7] = {
      {p.x - w / 2, p.y - h + 1}, {p.x - w / 2, p.y - 2 * k}, {p.x - 2 * k, p.y - 2 * k}, {p.x, p.y},
      {p.x + 2 * k, p.y - 2 * k}, {p.x + w / 2, p.y - 2 * k}, {p.x + w / 2, p.y - h + 1}};
  const COLORREF color = GetPrintColor();
  CGDrawFilledPolygon(dc, 7, shape, CG_WHITE, color);
  CGDrawTextAt(dc, p.x, p.y - 2 * k, TA_BOTTOM | TA_CENTER, color, font, text_);
}

bool CGMark::HitTest(const CGPoint64& point, uint32_t bits) const {
  POINT p;
  int outside = 1;
  GetMarkPosition(p, outside);
  // A mark that has moved off the axis isn't laid out again by Draw and keeps its old rectangle,
  // so it would still be hit there without this test.
  if (outside) return false;
  return CGPrimitive::HitTest(point, bits);
}

CGMarkManager::CGMarkManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGGroup(parent, id, state, x, y, width, height, 0, 0, CG_DARK_GREY) {
  if (CGGraph* graph = CGCast<CGGraph>(parent)) graph->RegisterMarkBand(this);
}

CGMarkManager::~CGMarkManager() {
  if (CGGraph* graph = CGCast<CGGraph>(GetParent())) graph->UnregisterPart(this);
}

CGTrendAxis* CGMarkManager::TimeAxis() const {
  const CGGraph* graph = CGCast<CGGraph>(GetParent());
  // Null when the parent isn't a graph or its time axis isn't a CGTrendAxis; the callers here then
  // return without drawing.
  return graph ? CGCast<CGTrendAxis>(graph->GetTimeAxis()) : nullptr;
}

CGMark* CGMarkManager::AddMark(uint64_t groupMask, int64_t position, const CString& text, COLORREF color) {
  const int g = CGLowestBitIndex(groupMask);
  // With group 0 selected, mask 4 gives group 2 and an inactive mark, while a mask of all ones
  // gives -1 and an active one.
  const uint32_t state = (g == selected_ || g == -1 || selected_ == -1) ? CG_STATE_ACTIVE : 0;
  auto* mark = CGTakeOrNew<CGMark>(this, 0, u" (marks)", state, groupMask, position, CGGetBaseFontSize(), text, color);
  if (!mark) return nullptr;
  // As the first child, the new mark is reached last by Paint, which runs backwards, and so ends
  // up on top of the others.
  mark->PrependTo(this);
  mark->SetState(state);
  mark->SetGroup(g);
  mark->SetPosition(position);
  mark->SetText(text);
  mark->SetForeColor(color);
  ++count_;
  return mark;
}

void CGMarkManager::AddMarksFromManager(const CGMarkDataManager& records) {
  for (CGCore* c = records.GetFirstChild(); c; c = c->GetNextSibling()) {
    if (const CGMarkData* record = CGCast<CGMarkData>(c)) AddMarkFromData(*record);
  }
}

void CGMarkManager::RemoveMark(CGMark* mark) {
  // A mark with another parent is refused, since the count covers this band's children only.
  if (!mark || mark->GetParent() != this) return;
  mark->Dispose();
  --count_;
}

void CGMarkManager::RemoveMarksInRange(int64_t from, int64_t to) {
  for (CGCore* c = GetFirstChild(); c;) {
    CGCore* next = c->GetNextSibling();
    if (CGMark* mark = CGCast<CGMark>(c); mark && mark->GetPosition() >= from && mark->GetPosition() <= to) {
      RemoveMark(mark);
    }
    c = next;
  }
}

void CGMarkManager::DeleteChildren() {
  CGGroup::DeleteChildren();
  count_ = 0;
}

// Selecting group 2 activates the marks of groups 2 and -1 and sets the state of the others to 0.
// The group is stored as well, because AddMark compares later marks with it.
void CGMarkManager::SelectGroup(int group) {
  selected_ = group;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGMark* mark = CGCast<CGMark>(c)) {
      mark->SetState(mark->GetGroup() == group || mark->GetGroup() == -1 ? CG_STATE_ACTIVE : 0);
    }
  }
}

void CGMarkManager::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  const CGTrendAxis* axis = TimeAxis();
  if (!axis) return;
  int64_t first = 0, last = 0;
  // The index range is fetched once, so marks outside the view are dropped by a plain comparison
  // instead of a coordinate mapping for each.
  axis->GetVisibleIndexRange(first, last);
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    CGMark* mark = CGCast<CGMark>(c);
    if (mark && CGHasState(mark, CG_STATE_VISIBLE) && mark->GetPosition() >= first && mark->GetPosition() <= last) {
      mark->Paint(dc);
    }
  }
}

void CGMarkManager::FillBackground(CDC* dc) {
  if (!dc || Rect().IsRectEmpty()) return;
  // The clip is set before filling, so the fill stays within the visible part of the band.
  ClipToVisible(dc);
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, GetBackColor());
}

void CGMarkManager::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  const CGTrendAxis* axis = TimeAxis();
  if (!axis) return;
  int64_t first = 0, last = 0;
  // Printing goes by the axis's data index range, not by the visible range that Paint uses, and
  // calls PrintDraw on each mark directly.
  axis->GetDataIndexRange(first, last);
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    CGMark* mark = CGCast<CGMark>(c);
    if (mark && CGHasState(mark, CG_STATE_VISIBLE) && mark->GetPosition() >= first && mark->GetPosition() <= last) {
      mark->PrintDraw(dc, info);
    }
  }
}

void CGMarkManager::PrintMarkLines(CDC* dc, int top, int bottom) {
  const CGTrendAxis* axis = TimeAxis();
  if (!dc || !axis) return;
  int64_t first = 0, last = 0;
  axis->GetDataIndexRange(first, last);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGMark* mark = CGCast<CGMark>(c);
    if (!mark || !CGHasState(mark, CG_STATE_VISIBLE) || mark->GetPosition() < first || mark->GetPosition() > last) {
      continue;
    }
    POINT p;
    int outside = 1;
    mark->GetMarkPrintPosition(p, outside);
    // x comes from the label's own print position, so the line stands exactly under the tip; top
    // and bottom are used as the caller passes them.
    if (!outside) CGDrawLine(dc, p.x, top, p.x, bottom, 1, mark->GetPrintColor());
  }
}

void CGMarkManager::DrawMarkLines(CDC* dc, int top, int bottom) {
  const CGTrendAxis* axis = TimeAxis();
  if (!dc || !axis) return;
  int64_t first = 0, last = 0;
  axis->GetVisibleIndexRange(first, last);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGMark* mark = CGCast<CGMark>(c);
    // The same state and range tests as in Paint, so lines and labels cover the same marks; a
    // change to one belongs in the other too.
    if (!mark || !CGHasState(mark, CG_STATE_VISIBLE) || mark->GetPosition() < first || mark->GetPosition() > last) {
      continue;
    }
    POINT p;
    int outside = 1;
    mark->GetMarkPosition(p, outside);
    if (!outside) CGDrawLine(dc, p.x, top, p.x, bottom, 1, mark->GetForeColor());
  }
}

}  // namespace ost
