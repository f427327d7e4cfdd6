/*
 * Paints and prints the columns of the report sheets from texts and status bits held in arrays
 * sized by the row count. The channel column and the date lines group the rows into blocks of n +
 * 1, a status row followed by n value rows, so gadgets side by side need the same n to line up.
 * Draw and DrawRow both turn a row into its block's first row and paint whole blocks; PrintDraw
 * gets its blocks from ReportPrintedBlocks. The tag, status and value gadgets work row by row.
 * Setters ignore an index out of range and getters answer it with an empty entry. The column
 * header's mouse handlers switch between sibling sheets.
 */
#include "reports/widgets/ReportSheetGadgets.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/gdi/DC.h"
#include "reports/widgets/ReportDrawing.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Group.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

using report_draw::TextWidth;

namespace {

// One entry per status bit, in bit order. The leading blank separates the marks when
// ReportStatusPrintText joins them.
const char16_t* const kPrintMarks[kReportStatusMarkCount] = {u" Er", u" Ov", u" Pw", u" Cg", u" Bo"};

// One table for all channel columns, apart from the status column's table below, so the two kinds
// of gadget can show different words for the same bit.
CString* ChannelMarkTexts() {
  static CString texts[kReportStatusMarkCount];
  return texts;
}

CString* StatusMarkTexts() {
  static CString texts[kReportStatusMarkCount];
  return texts;
}

// Copies no more than the table holds; with fewer texts the remaining entries keep what they had,
// and a null pointer changes nothing.
void CopyMarkTexts(CString* target, const CString* texts, int count) {
  if (!texts) return;
  const int n = std::min(count, kReportStatusMarkCount);
  for (int i = 0; i < n; ++i) target[i] = texts[i];
}

// Makes `v` hold `count` default entries; the out-of-memory box and an empty array when it
// cannot.
template <class T>
bool MakeArray(std::vector<T>* v, int64_t count) {
  // A count of 0 or less is a success that leaves the vector alone, so true does not promise that
  // there are entries.
  if (count <= 0) return true;
  try {
    v->assign(static_cast<size_t>(count), T());
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  v->clear();
  CGShowOutOfMemory(u"report sheet");
  return false;
}

// Each entry type has one shared empty value, so a reference can be returned for a bad index too.
// A reference into the array holds only until the array is replaced.
template <class T>
const T& EntryOr(const std::vector<T>& v, int64_t i) {
  static const T kEmpty{};
  return i >= 0 && i < static_cast<int64_t>(v.size()) ? v[static_cast<size_t>(i)] : kEmpty;
}

// Dropping an index out of range also covers an array that could not be made: it is empty, so each
// index is out of range.
template <class T>
void SetEntry(std::vector<T>* v, int64_t i, const T& value) {
  if (i >= 0 && i < static_cast<int64_t>(v->size())) (*v)[static_cast<size_t>(i)] = value;
}

// Value texts are made on their first set: a sheet that is never filled (a hidden page's, a
// display never switched to) keeps no string per cell. `count` is the array's full size.
void SetCellText(std::vector<CString>* v, int64_t count, int64_t i, const CString& text) {
  if (i < 0 || i >= count) return;
  // The array gets its full size at once, so later sets need only the index test. If that fails
  // the text is dropped, the array stays empty and the next set tries again.
  if (v->empty() && !MakeArray(v, count)) return;
  (*v)[static_cast<size_t>(i)] = text;
}

// Width of one icon cell or one text cell; a mark takes two of them, so 30 pixels, or 60 in large
// mode.
int MarkCellWidth() { return report_draw::LargeMode() ? 30 : 15; }
int ValueMargin() { return report_draw::LargeMode() ? 10 : 5; }

// The date/time part width on screen: (base font size / 2) x 10.
int LabelPartWidth(int scale) { return (CGGetBaseFontSize() * scale / 2) * 10; }

// The rectangle spanning `rows` rows from `r` down.
RECT Rows(const RECT& r, int rows) {
  const int h = r.bottom - r.top;
  return RECT{r.left, r.top, r.right, r.top + h * rows};
}

// Index 0 is `first` itself; with a first row from 100 to 120, index 2 gives 140 to 160. Callers
// pass k + 1 to reach value row k below the status row.
RECT RowAt(const RECT& first, int index) {
  const int h = first.bottom - first.top;
  return RECT{first.left, first.top + h * index, first.right, first.top + h * (index + 1)};
}

// The line skin's cell image in the landed row parity (evenRow: the look of row 0 of a plain
// skinned line).
void DrawLineCell(CDC* dc, const RECT& r, bool selected, bool evenRow) {
  CGSkSheet::DrawSkinImageCell(dc, r, CGSkSLine::GetSkin().Cell, CGSkSLine::SkinState().Images(0), selected,
                               CG_STATE_ACTIVE, evenRow);
}

COLORREF LineTextColor(bool selected) {
  return selected ? CGSkSLine::GetSkin().SelectedTextColor : CGSkSLine::GetSkin().TextColor;
}

// The first columns' title: the header's normal renderer for the background, the style's icon
// and the title beside it.
void DrawIconTitle(CDC* dc, CGSheetArray* line, CGSColumn* header, int top, int bottom, const SSkinImage& icon,
                   const CGSkinImageBitmaps& iconImages) {
  if (!dc || !header) return;
  RECT r;
  line->GetRectInRoot(&r);
  r.top = top;
  r.bottom = bottom;
  const bool framed = report_draw::TitleHasBackground(line);
  // Both states are combined with a bitwise and, so the title looks enabled only when the line and
  // the header both are.
  const uint32_t state = line->GetEffectiveState() & header->GetEffectiveState();
  // The first pass has an empty title and paints just the background. The text follows in a second
  // pass without a frame, which would otherwise cover the icon.
  header->DrawTitleCell(dc, r, framed, line->IsTitleButton(), state, line->GetFont(), CString());
  const int cx = TextWidth(dc, line->GetFont(), line->GetTitle());
  const int width = r.right - r.left;
  // Centres icon and text as one group. For a width of 200, a text of 80 and an icon of 20 the
  // margin is (200 - 80 - 20) / 2 = 50: the icon spans 50 to 70 and the text box 65 to 150. Large
  // mode counts the text twice, which gives a margin of 10 here.
  int g = report_draw::LargeMode() ? (width - 2 * cx - icon.FrameWidth) / 2 : (width - cx - icon.FrameWidth) / 2;
  // A title too wide for the column would give a negative margin and move the icon out of the
  // cell.
  g = std::max(g, 5);
  RECT iconRect{r.left + g, r.top, r.left + g + icon.FrameWidth, r.bottom};
  // Saved before the drawing call, which gets the rectangle by a non-const pointer; the text
  // position must not depend on what the call leaves in it.
  const int iconRight = iconRect.right;
  if (const CBitmap* image = iconImages.Image()) {
    CGDrawStripImageMasked(dc, &iconRect, image, iconImages.Mask(), icon.FrameWidth, icon.FrameHeight, 0);
  }
  header->DrawTitleCell(dc, RECT{iconRight - 5, r.top, r.right - g, r.bottom}, false, line->IsTitleButton(), state,
                        line->GetFont(), line->GetTitle());
}

// On paper the line's title cell is only a black frame; neither icon nor title text is printed.
void PrintFrameTitle(CDC* dc, const CGPrimitive* line, int top, int bottom) {
  if (!dc) return;
  RECT r;
  line->GetPrintRectInRoot(&r);
  r.top = top;
  r.bottom = bottom;
  CGDrawRectEdges(dc, r, CG_EDGE_TOP | CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
}

const CBitmap* BitmapOf(const CGBitmap* entry) { return CGBitmap::GetBitmap(entry); }

}  // namespace

// Bits 0 and 2 (the value 5) give " Er Pw". Bits beyond the five marks are ignored, and without a
// set bit the text is empty.
CString ReportStatusPrintText(int bits) {
  CString text;
  for (int i = 0; i < kReportStatusMarkCount; ++i) {
    if (bits & (1 << i)) text += kPrintMarks[i];
  }
  return text;
}

// There is always at least one part: an empty text gives one empty part. Blanks are not merged, so
// "A  B" with two blanks gives "A", an empty part and "B", and a trailing blank adds an empty
// part. DrawType depends on this count.
void SplitAtBlanks(const CString& text, std::vector<CString>* parts) {
  parts->clear();
  CString rest = text;
  for (int blank = rest.Find(u' '); !rest.IsEmpty() && blank >= 0; blank = rest.Find(u' ')) {
    parts->push_back(rest.Left(blank));
    rest = rest.Mid(blank + 1);
  }
  parts->push_back(rest);
}

void ReportPrintedBlocks(int64_t first, int64_t last, int64_t printOffsetY, int printRowHeight, int64_t printHeight,
                         int itemsPerRow, int n, int64_t* firstRow, int64_t* blockCount) {
  *firstRow = first;
  *blockCount = 0;
  // Guards the divisions below; the caller then gets a count of 0 and the first row unchanged.
  if (printRowHeight <= 0 || n < 1) return;
  const int64_t c = std::max(1, itemsPerRow);
  const int64_t h = printRowHeight;
  // The scroll offset is turned into whole rows: 80 pixels at a row height of 20 skip 4 rows when
  // there is one item per row. The callers derive the block from this row by division, so page
  // offsets have to land on a block's first row.
  const int64_t s = first + c * (std::max<int64_t>(printOffsetY, 0) / h);
  const int64_t f = printHeight / h;
  *firstRow = s;
  if (f < 1) return;
  // `f` rows fit on the page, and `e` lies the largest multiple of n + 1 not above f - 1 past the
  // start. With n = 3, a start at 0 and 13 rows fitting, `e` is row 12.
  int64_t e = s + c * ((f - 1) - (f - 1) % (n + 1));
  e = std::min(e, last);
  int64_t count = 0;
  // A block counts only if its last row, start + n, is not past `e`, so no block is split. In the
  // example the blocks at 0, 4 and 8 count, which makes 3.
  for (int64_t start = s; start + n <= e; start += n + 1) ++count;
  *blockCount = count;
}

// ---- CGReportSChannel

CGReportSChannel::CGReportSChannel(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                   int fontSize, const char16_t* title, int n, int markImageId, int markMaskId)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title), n_(n) {
  markImage_ = CGGetBitmap(markImageId);
  markMask_ = CGGetBitmap(markMaskId);
  // Rows left over after the last full block belong to no block and stay unpainted: 62 rows with n
  // = 3 make 15 blocks, and rows 60 and 61 are left.
  if (n_ > 0) blocks_ = GetRowCount() / (n_ + 1);
  if (n_ > 0 && blocks_ > 0) {
    // Without the status array the block count becomes 0. Drawing, printing and the value setters
    // test that count, so the column stays blank instead of reading an empty array.
    if (!MakeArray(&status_, blocks_)) blocks_ = 0;
  } else {
    blocks_ = 0;
  }
}

void CGReportSChannel::SetBlockStatus(int64_t block, int bits) { SetEntry(&status_, block, bits); }
int CGReportSChannel::GetBlockStatus(int64_t block) const { return EntryOr(status_, block); }
// Values are numbered without the status rows: value k of a block has the index block * n + k, so
// with n = 3 value 1 of block 2 is index 7. An index in range also drops the value source, since
// the column shows either stored texts or the source's.
void CGReportSChannel::SetValueText(int64_t index, const CString& text) {
  if (index < 0 || index >= blocks_ * n_) return;
  source_ = nullptr;
  SetCellText(&values_, blocks_ * n_, index, text);
}

CString CGReportSChannel::GetValueText(int64_t index) const {
  CString scratch;
  return ValueAt(index, &scratch);
}

// The result refers either to a stored text or to `scratch`, so `scratch` must live as long as the
// reference, and the next call with the same one overwrites it. The source is asked only for an
// index in range.
const CString& CGReportSChannel::ValueAt(int64_t index, CString* scratch) const {
  if (!source_) return EntryOr(values_, index);
  *scratch = index >= 0 && index < blocks_ * n_ ? source_(index) : CString();
  return *scratch;
}

void CGReportSChannel::SetValueSource(ValueSource source) {
  source_ = std::move(source);
  // Assigning a new vector gives the memory back, which clear() would not have to do. From here on
  // the source is called for each cell painted or printed, so whatever it refers to must outlive
  // its use here.
  if (source_) values_ = std::vector<CString>();
}

void CGReportSChannel::SetStatusMarkTexts(const CString* texts, int count) {
  CopyMarkTexts(ChannelMarkTexts(), texts, count);
}

const CString& CGReportSChannel::GetStatusMarkText(int bit) {
  static const CString kEmpty;
  return bit >= 0 && bit < kReportStatusMarkCount ? ChannelMarkTexts()[bit] : kEmpty;
}

// Paints the status row and its n value rows; `start` must be the block's first row. The selection
// look of the whole block follows that row alone.
void CGReportSChannel::DrawBlock(CDC* dc, int64_t start) {
  const int64_t block = start / (n_ + 1);
  if (block < 0 || block >= blocks_) return;
  RECT r;
  GetRowRect(start, &r);
  const bool sel = IsRowSelected(start);
  // Rows the clip leaves out are skipped (a one-row scroll repaints a block for a single row).
  RECT clip;
  const bool clipped = dc->GetClipBox(&clip) != 0;
  // Without a clip box no row counts as hidden. A row that only touches the clip's edge is
  // skipped, because the bottom coordinate is exclusive.
  auto hidden = [&](const RECT& row) { return clipped && (row.bottom <= clip.top || row.top >= clip.bottom); };
  if (!hidden(r)) {
    CGSkSheet::DrawSkinFrame(dc, r, sel, (start & 1) == 0, GetFrameWidth());
    report_draw::DrawMarks(dc, r, status_[static_cast<size_t>(block)], BitmapOf(markImage_), BitmapOf(markMask_),
                           MarkCellWidth(), ChannelMarkTexts(), CGSkSheet::CellTextColor(sel, CG_STATE_ACTIVE),
                           GetFont());
  }
  const int m = ValueMargin();
  CString scratch;
  for (int k = 0; k < n_; ++k) {
    const RECT row = RowAt(r, k + 1);
    if (hidden(row)) continue;
    // The shading follows the sheet's row number, not the place in the block, so the stripes run
    // on across block borders even when n + 1 is odd.
    CGSkSheet::DrawSkinFrame(dc, row, sel, ((start + k + 1) & 1) == 0, GetFrameWidth());
    CGSkSheet::DrawSkinText(dc, row, sel, CG_STATE_ACTIVE, m, CG_ALIGN_RIGHT, GetFont(),
                            ValueAt(block * n_ + k, &scratch));
  }
}

void CGReportSChannel::Draw(CDC* dc) {
  if (!dc || blocks_ <= 0) return;
  int64_t first = 0, last = -1;
  GetVisibleRows(&first, &last);
  // Goes back to the first row of the block that the first visible row lies in, so a block
  // scrolled half out of view is still painted. With n = 3 and first visible row 6, painting
  // starts at 6 - 2 = 4.
  for (int64_t start = first - first % (n_ + 1); start <= last; start += n_ + 1) DrawBlock(dc, start);
}

void CGReportSChannel::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE) || blocks_ <= 0) return;
  // The whole block is painted for one row, so the clip has to keep it from spilling out of the
  // column's visible part.
  report_draw::ClipToVisible(dc, this);
  DrawBlock(dc, row - row % (n_ + 1));
}

void CGReportSChannel::PrintBlock(CDC* dc, const RECT& statusRow, int64_t block) {
  const int s = CGGetPrintScale();
  CGDrawRectEdges(dc, statusRow, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
  CGDrawTextInRect(dc, statusRow, 5 * s, CG_ALIGN_LEFT, CG_BLACK, GetPrintFont(),
                   ReportStatusPrintText(status_[static_cast<size_t>(block)]), 1);
  CString scratch;
  for (int k = 0; k < n_; ++k) {
    const RECT row = RowAt(statusRow, k + 1);
    CGDrawRectEdges(dc, row, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
    CGDrawTextInRect(dc, row, 5 * s, CG_ALIGN_RIGHT, CG_BLACK, GetPrintFont(), ValueAt(block * n_ + k, &scratch), 1);
  }
}

void CGReportSChannel::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || blocks_ <= 0) return;
  const auto* screen = CGCast<CGSheetScreen>(GetScrollArea());
  if (!screen) return;
  int64_t first = 0, last = -1;
  GetPrintRange(&first, &last);
  int64_t start = 0, count = 0;
  ReportPrintedBlocks(first, last, screen->GetPrintScrollPosition().y, GetPrintRowHeight(), screen->GetPrintHeight(),
                      GetPrintRowInterval(), n_, &start, &count);
  if (count <= 0) return;
  RECT r;
  GetPrintRowRect(start, &r);
  // Height of a whole block; the rectangle moves on by this much after each one.
  const int step = (n_ + 1) * (r.bottom - r.top);
  for (int64_t i = 0; i < count; ++i) {
    const int64_t block = (start + i * (n_ + 1)) / (n_ + 1);
    // The printed range may reach into rows after the last full block, which have no status entry
    // to read.
    if (block >= blocks_) break;
    PrintBlock(dc, r, block);
    OffsetRect(&r, 0, step);
  }
}

void CGReportSChannel::DrawTitle(CDC* dc, int top, int bottom) {
  if (!dc || !GetSheet()) return;
  RECT cell;
  GetRectInRoot(&cell);
  cell.top = top;
  cell.bottom = bottom;
  // Only bits set for both the column and its header remain, and the title looks enabled only if
  // the result is exactly the active state.
  const uint32_t state = GetEffectiveState() & CGGetEffectiveState(GetColumnHeader());
  report_draw::DrawChannelTitle(dc, cell, report_draw::TitleHasBackground(this), state, IsTitleButton(), GetTitleSkin(),
                                GetTitleImages(), GetFont(), name_, unit_);
}

void CGReportSChannel::PrintTitle(CDC* dc, int top, int bottom) {
  if (!dc) return;
  RECT cell;
  GetPrintRectInRoot(&cell);
  cell.top = top;
  cell.bottom = bottom;
  report_draw::PrintChannelTitle(dc, cell, GetPrintFont(), name_, unit_);
}

// ---- CGReportSDateTimeLine

CGReportSDateTimeLine::CGReportSDateTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                             int frameWidth, int fontSize, const char16_t* title, int alignment,
                                             int numberOffset, const char16_t* format, int n)
    : CGSkSLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, alignment, numberOffset, format),
      n_(n) {
  if (n_ > 0) blocks_ = GetRowCount() / (n_ + 1);
  if (n_ > 0 && blocks_ > 0) {
    // The three arrays are kept together or not at all, so a block that exists has both its texts.
    // The kind labels number n and serve each block alike.
    if (!MakeArray(&dates_, blocks_) || !MakeArray(&times_, blocks_) || !MakeArray(&kindLabels_, n_)) {
      dates_.clear();
      times_.clear();
      kindLabels_.clear();
      blocks_ = 0;
    }
  } else {
    blocks_ = 0;
  }
}

// The index is a block, not a row: with n = 3, row 9 belongs to block 9 / 4 = 2.
void CGReportSDateTimeLine::SetDateText(int64_t block, const CString& text) { SetEntry(&dates_, block, text); }
void CGReportSDateTimeLine::SetTimeText(int64_t block, const CString& text) { SetEntry(&times_, block, text); }
const CString& CGReportSDateTimeLine::GetDateText(int64_t block) const { return EntryOr(dates_, block); }
const CString& CGReportSDateTimeLine::GetTimeText(int64_t block) const { return EntryOr(times_, block); }
// Label k stands beside value row k of each block; the status row has its own label.
void CGReportSDateTimeLine::SetKindLabel(int k, const CString& text) { SetEntry(&kindLabels_, k, text); }
const CString& CGReportSDateTimeLine::GetKindLabel(int k) const { return EntryOr(kindLabels_, k); }

void CGReportSDateTimeLine::DrawDateTime(CDC* dc, const RECT& part, int rowHeight, int64_t block, bool selected,
                                         bool print) {
  // Centres two text lines in the n + 1 rows: the free height is n - 1 rows, half of it above.
  // With n = 3 and rows of 20 pixels the date is at 20 to 40 and the time at 40 to 60 of 80. With
  // n = 1 they fill the block.
  const int offset = ((n_ - 1) * rowHeight) / 2;
  const RECT date{part.left, part.top + offset, part.right, part.top + offset + rowHeight};
  const RECT time{part.left, date.bottom, part.right, date.bottom + rowHeight};
  const COLORREF color = print ? CG_BLACK : LineTextColor(selected);
  CGFont* font = print ? GetPrintFont() : GetFont();
  CGDrawTextInRect(dc, date, 5, CG_ALIGN_CENTER, color, font, GetDateText(block), 1);
  CGDrawTextInRect(dc, time, 5, CG_ALIGN_CENTER, color, font, GetTimeText(block), 1);
}

void CGReportSDateTimeLine::DrawLabels(CDC* dc, const RECT& part, int rowHeight, int64_t start, bool selected,
                                       bool print) {
  CGFont* font = print ? GetPrintFont() : GetFont();
  const COLORREF color = print ? CG_BLACK : LineTextColor(selected);
  const RECT first{part.left, part.top, part.right, part.top + rowHeight};
  RECT clip;
  // Skipping by the clip is for the screen only; on paper each row of the block is drawn.
  const bool clipped = !print && dc->GetClipBox(&clip) != 0;
  // k = -1 is the status row, which puts value row k at position k + 1, as in the channel columns.
  for (int k = -1; k < n_; ++k) {
    const RECT row = RowAt(first, k + 1);
    if (clipped && (row.bottom <= clip.top || row.top >= clip.bottom)) continue;
    if (print) {
      CGDrawRectEdges(dc, row, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
    } else {
      DrawLineCell(dc, row, selected, ((start + k + 1) & 1) == 0);
    }
    CGDrawTextInRect(dc, row, 5, CG_ALIGN_CENTER, color, font, k < 0 ? statusLabel_ : GetKindLabel(k), 1);
  }
}

// Divides the block into a date and time part on the left, painted as one tall cell, and a label
// part on the right, painted row by row.
void CGReportSDateTimeLine::DrawBlock(CDC* dc, int64_t start) {
  const int64_t block = start / (n_ + 1);
  if (!InBlocks(block)) return;
  RECT r;
  GetRowRect(start, &r);
  const int rh = r.bottom - r.top;
  const bool sel = IsRowSelected(start);
  // The halving is done in integers, so base font sizes 12 and 13 both give 60 pixels.
  const int w = LabelPartWidth(1);
  const RECT whole = Rows(r, n_ + 1);
  const RECT left{whole.left, whole.top, whole.right - w, whole.bottom};
  DrawLineCell(dc, left, sel, false);
  DrawDateTime(dc, left, rh, block, sel, false);
  DrawLabels(dc, RECT{whole.right - w, whole.top, whole.right, whole.bottom}, rh, start, sel, false);
}

void CGReportSDateTimeLine::Draw(CDC* dc) {
  if (!dc || blocks_ <= 0) return;
  int64_t first = 0, last = -1;
  GetVisibleRows(&first, &last);
  for (int64_t start = first - first % (n_ + 1); start <= last; start += n_ + 1) DrawBlock(dc, start);
}

// One row cannot be painted alone, because date and time span the block; the clip limits the
// repaint to the visible part.
void CGReportSDateTimeLine::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE) || blocks_ <= 0) return;
  report_draw::ClipToVisible(dc, this);
  DrawBlock(dc, row - row % (n_ + 1));
}

void CGReportSDateTimeLine::PrintBlock(CDC* dc, const RECT& statusRow, int64_t block, int scale) {
  const int rp = statusRow.bottom - statusRow.top;
  const RECT whole = Rows(statusRow, n_ + 1);
  // The scale is applied before the halving, so an odd font size keeps its half: 13 at scale 2
  // gives 130 and not twice 60.
  const int w = LabelPartWidth(scale);
  const RECT left{whole.left, whole.top, whole.right - w, whole.bottom};
  CGDrawRectEdges(dc, left, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
  DrawDateTime(dc, left, rp, block, false, true);
  DrawLabels(dc, RECT{whole.right - w, whole.top, whole.right, whole.bottom}, rp, block * (n_ + 1), false, true);
}

void CGReportSDateTimeLine::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || blocks_ <= 0) return;
  const auto* screen = CGCast<CGSheetScreen>(GetScrollArea());
  int64_t first = 0, last = -1;
  GetPrintRange(&first, &last);
  int64_t start = 0, count = 0;
  // When the scroll area is not a sheet screen the offset is taken as 0 and the line still prints,
  // whereas the channel column prints nothing then.
  ReportPrintedBlocks(first, last, screen ? screen->GetPrintScrollPosition().y : 0, GetPrintRowHeight(),
                      GetPrintHeight(), GetPrintRowInterval(), n_, &start, &count);
  if (count <= 0) return;
  RECT r;
  GetPrintRowRect(start, &r);
  const int step = (n_ + 1) * (r.bottom - r.top);
  const int s = CGGetPrintScale();
  for (int64_t i = 0; i < count; ++i) {
    const int64_t block = (start + i * (n_ + 1)) / (n_ + 1);
    if (!InBlocks(block)) break;
    PrintBlock(dc, r, block, s);
    OffsetRect(&r, 0, step);
  }
}

void CGReportSDateTimeLine::DrawTitle(CDC* dc, int top, int bottom) {
  DrawIconTitle(dc, this, GetColumnHeader(), top, bottom, GetTitleIcon(), IconState().Images(0));
}

void CGReportSDateTimeLine::PrintTitle(CDC* dc, int top, int bottom) { PrintFrameTitle(dc, this, top, bottom); }

// ---- CGReportSDateTimeTypeLine

CGReportSDateTimeTypeLine::CGReportSDateTimeTypeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                                     int frameWidth, int fontSize, const char16_t* title, int alignment,
                                                     int numberOffset, const char16_t* format, int n)
    : CGReportSDateTimeLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, alignment, numberOffset,
                            format, n) {
  // Made only if the base constructor got its blocks. A failure here sets the block count to 0 as
  // well, so no block is painted without its type text.
  if (blocks_ > 0 && !MakeArray(&types_, blocks_)) blocks_ = 0;
}

void CGReportSDateTimeTypeLine::SetTypeText(int64_t block, const CString& text) { SetEntry(&types_, block, text); }
const CString& CGReportSDateTimeTypeLine::GetTypeText(int64_t block) const { return EntryOr(types_, block); }

void CGReportSDateTimeTypeLine::DrawType(CDC* dc, const RECT& part, int rowHeight, int64_t block, bool print) {
  CGFont* font = print ? GetPrintFont() : GetFont();
  const COLORREF color = print ? CG_BLACK : LineTextColor(false);
  const CString& type = GetTypeText(block);
  std::vector<CString> words;
  SplitAtBlanks(type, &words);
  // Exactly two words go on the two lines that DrawDateTime uses for date and time, so they stand
  // level with them. One word, three or more, or words with two blanks between them are drawn
  // whole, centred in the part.
  if (words.size() == 2) {
    const int offset = ((n_ - 1) * rowHeight) / 2;
    const RECT upper{part.left, part.top + offset, part.right, part.top + offset + rowHeight};
    const RECT lower{part.left, upper.bottom, part.right, upper.bottom + rowHeight};
    CGDrawTextInRect(dc, upper, 5, CG_ALIGN_CENTER, color, font, words[0], 1);
    CGDrawTextInRect(dc, lower, 5, CG_ALIGN_CENTER, color, font, words[1], 1);
  } else {
    CGDrawTextInRect(dc, part, 5, CG_ALIGN_CENTER, color, font, type, 1);
  }
}

void CGReportSDateTimeTypeLine::DrawBlock(CDC* dc, int64_t start) {
  const int64_t block = start / (n_ + 1);
  if (!InBlocks(block)) return;
  RECT r;
  GetRowRect(start, &r);
  const int rh = r.bottom - r.top;
  const bool sel = IsRowSelected(start);
  const RECT whole = Rows(r, n_ + 1);
  // The parts are measured from the right edge, and date and time take the rest. With a block from
  // 0 to 300, t = 80 and l = 60, date and time get 0 to 160, the type 160 to 240 and the labels
  // 240 to 300.
  const int t = typeWidth_, l = labelWidth_;
  const RECT dateTime{whole.left, whole.top, whole.right - (t + l), whole.bottom};
  const RECT type{whole.right - (t + l), whole.top, whole.right - l, whole.bottom};
  DrawLineCell(dc, dateTime, sel, false);
  DrawDateTime(dc, dateTime, rh, block, sel, false);
  DrawLineCell(dc, type, sel, false);
  DrawType(dc, type, rh, block, false);
  DrawLabels(dc, RECT{whole.right - l, whole.top, whole.right, whole.bottom}, rh, start, sel, false);
}

void CGReportSDateTimeTypeLine::PrintBlock(CDC* dc, const RECT& statusRow, int64_t block, int scale) {
  const int rp = statusRow.bottom - statusRow.top;
  const RECT whole = Rows(statusRow, n_ + 1);
  // The screen widths are multiplied by the print scale, so the type and label parts keep their
  // proportions on paper.
  const int t = typeWidth_ * scale, l = labelWidth_ * scale;
  const RECT dateTime{whole.left, whole.top, whole.right - (t + l), whole.bottom};
  const RECT type{whole.right - (t + l), whole.top, whole.right - l, whole.bottom};
  CGDrawRectEdges(dc, dateTime, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
  DrawDateTime(dc, dateTime, rp, block, false, true);
  CGDrawRectEdges(dc, type, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
  DrawType(dc, type, rp, block, true);
  DrawLabels(dc, RECT{whole.right - l, whole.top, whole.right, whole.bottom}, rp, block * (n_ + 1), false, true);
}

// ---- CGReportSColumn

bool CGReportSColumn::GetSwitchCell(CGRect64* out) const {
  // The switch cell is where the header's height crosses the row title gadget's width. Without a
  // parent sheet or such a gadget there is no cell, and `out` is left alone.
  const auto* sheet = CGCast<CGSheet>(GetParent());
  const CGPrimitive* line = sheet ? sheet->GetRowTitleGadget() : nullptr;
  if (!line) return false;
  *out = CGRect64(line->Rect().left, Rect().top, line->Rect().right, Rect().bottom);
  return true;
}

// Keeps a press on a column's resize spot from also counting as a press on the switch cell.
bool CGReportSColumn::Usable(const CGPoint64& point) const {
  return HasEffectiveState(CG_STATE_ACTIVE) && !ResizeTargetAt(point);
}

void CGReportSColumn::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!Usable(point)) return;
  CGRect64 cell;
  if (GetSwitchCell(&cell) && cell.PtInRect(point)) {
    // The cast needs no test here: GetSwitchCell returned true, so the parent is a sheet with a
    // row title gadget.
    const auto* sheet = CGCast<CGSheet>(GetParent());
    pressedTitle_ = CGCast<CGSheetArray>(sheet->GetRowTitleGadget());
    Redraw();
  } else {
    pressedTitle_ = nullptr;
  }
}

void CGReportSColumn::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // Taken before anything else, so that the redraw at the end can find out whether this header
  // still exists.
  CGElementGuard guard(this);
  const bool wasPressed = pressedTitle_ != nullptr;
  // Cleared wherever the button is released, so the title does not stay pressed after the pointer
  // was dragged away.
  pressedTitle_ = nullptr;
  CGRowColumn* container = nullptr;
  // Finds the nearest enclosing row or column container; the sheets to switch are its direct
  // children.
  for (CGCore* c = GetParent(); c; c = c->GetParent()) {
    if ((container = CGCast<CGRowColumn>(c))) break;
  }
  CGRect64 cell;
  if (Usable(point) && GetSwitchCell(&cell) && cell.PtInRect(point) && container) {
    for (CGCore* c = container->GetFirstChild(); c; c = c->GetNextSibling()) {
      // Each sheet's state is flipped: 0 becomes active and anything else becomes 0. Of two sheets
      // the shown one hides and the hidden one appears, provided that just one was active before.
      if (auto* sheet = CGCast<CGSheet>(c)) sheet->SetState(sheet->GetState() == 0 ? CG_STATE_ACTIVE : 0);
    }
  }
  if (container) {
    // The layout comes after the states have changed, so the container arranges its children by
    // their new states before it is redrawn.
    container->LayoutAll();
    container->Redraw();
  } else if (wasPressed && guard.Alive()) {
    Redraw();
  }
}

// ---- CGReportSTagUnitLine

CGReportSTagUnitLine::CGReportSTagUnitLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                           int frameWidth, int fontSize, const char16_t* title, int alignment,
                                           int numberOffset, const char16_t* format)
    : CGSkSLine(sheet, id, state, hasRowStates, width, frameWidth, fontSize, title, alignment, numberOffset, format) {
  const int64_t rows = GetRowCount();
  // Tags and units are kept together or not at all; the drawing methods test only the tags, so
  // both have to be emptied.
  if (rows > 0 && (!MakeArray(&tags_, rows) || !MakeArray(&units_, rows))) {
    tags_.clear();
    units_.clear();
  }
}

void CGReportSTagUnitLine::SetItemText(int64_t row, const CString& text) { SetEntry(&tags_, row, text); }
void CGReportSTagUnitLine::SetRowUnitText(int64_t row, const CString& text) { SetEntry(&units_, row, text); }
const CString& CGReportSTagUnitLine::GetTagText(int64_t row) const { return EntryOr(tags_, row); }
const CString& CGReportSTagUnitLine::GetUnitText(int64_t row) const { return EntryOr(units_, row); }

void CGReportSTagUnitLine::DrawTagRow(CDC* dc, const RECT& r, int64_t row) {
  DrawLineCell(dc, r, IsRowSelected(row), (row & 1) == 1);
  const CString& unit = GetUnitText(row);
  const CString& tag = GetTagText(row);
  // The room for the unit is measured with its brackets although it is drawn without them, which
  // leaves a gap between tag and unit. The brackets' width is kept free even when there is no
  // unit.
  const int ux = TextWidth(dc, GetFont(), u"[" + unit + u"]");
  const COLORREF color = CGSkSLine::GetSkin().TextColor;
  // With a row from 0 to 200 and a unit room of 40, a tag wider than 158 is cut with dots in 5 to
  // 148; a shorter one is drawn whole in 0 to 158, and the unit in 158 to 198.
  if (TextWidth(dc, GetFont(), tag) > (r.right - ux) - r.left - 2) {
    CGDrawTextWithEllipsis(dc, RECT{r.left + 5, r.top, r.right - ux - 12, r.bottom}, color, GetFont(), tag);
  } else {
    CGDrawTextInRect(dc, RECT{r.left, r.top, r.right - ux - 2, r.bottom}, 5, CG_ALIGN_LEFT, color, GetFont(), tag, 1);
  }
  if (!unit.IsEmpty()) {
    CGDrawTextInRect(dc, RECT{r.right - ux - 2, r.top, r.right - 2, r.bottom}, 0, CG_ALIGN_RIGHT, color, GetFont(),
                     unit, 1);
  }
}

void CGReportSTagUnitLine::PrintTagRow(CDC* dc, const RECT& r, int64_t row) {
  CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
  const CString& unit = GetUnitText(row);
  const CString& tag = GetTagText(row);
  const int ux = TextWidth(dc, GetPrintFont(), u"[" + unit + u"]");
  const RECT tagCell{r.left, r.top, r.right - ux, r.bottom};
  // On paper a long tag is printed in a smaller font instead of being cut, while the unit stays in
  // the print font.
  CGDrawTextInRect(dc, tagCell, 5, CG_ALIGN_LEFT, CG_BLACK,
                   report_draw::FitFont(dc, GetPrintFont(), tagCell.right - tagCell.left, tag), tag, 1);
  if (!unit.IsEmpty()) {
    CGDrawTextInRect(dc, RECT{r.right - ux, r.top, r.right, r.bottom}, 5, CG_ALIGN_RIGHT, CG_BLACK, GetPrintFont(),
                     unit, 1);
  }
}

void CGReportSTagUnitLine::Draw(CDC* dc) {
  if (!dc || tags_.empty()) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawTagRow(dc, r, row); });
}

void CGReportSTagUnitLine::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE) || tags_.empty()) return;
  report_draw::ClipToVisible(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawTagRow(dc, r, row);
}

void CGReportSTagUnitLine::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || tags_.empty()) return;
  ForEachPrintedRow([&](int64_t row, const RECT& r) { PrintTagRow(dc, r, row); });
}

void CGReportSTagUnitLine::DrawTitle(CDC* dc, int top, int bottom) {
  DrawIconTitle(dc, this, GetColumnHeader(), top, bottom, GetTitleIcon(), IconState().Images(0));
}

void CGReportSTagUnitLine::PrintTitle(CDC* dc, int top, int bottom) { PrintFrameTitle(dc, this, top, bottom); }

// ---- CGReportSStatus

CGReportSStatus::CGReportSStatus(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                                 int fontSize, const char16_t* title, int markImageId, int markMaskId)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  markImage_ = CGGetBitmap(markImageId);
  markMask_ = CGGetBitmap(markMaskId);
  // If the array cannot be made it stays empty, and the drawing and printing methods return at
  // once.
  MakeArray(&status_, GetRowCount());
}

void CGReportSStatus::SetRowStatus(int64_t row, int bits) { SetEntry(&status_, row, bits); }
int CGReportSStatus::GetRowStatus(int64_t row) const { return EntryOr(status_, row); }

void CGReportSStatus::SetStatusMarkTexts(const CString* texts, int count) {
  CopyMarkTexts(StatusMarkTexts(), texts, count);
}

const CString& CGReportSStatus::GetStatusMarkText(int bit) {
  static const CString kEmpty;
  return bit >= 0 && bit < kReportStatusMarkCount ? StatusMarkTexts()[bit] : kEmpty;
}

void CGReportSStatus::DrawStatusRow(CDC* dc, const RECT& r, int64_t row) {
  CGSkSheet::DrawSkinFrame(dc, r, IsRowSelected(row), (row & 1) == 1, GetFrameWidth());
  // Shares the mark layout with the channel columns but takes its words from the status column's
  // own table.
  report_draw::DrawMarks(dc, r, GetRowStatus(row), BitmapOf(markImage_), BitmapOf(markMask_), MarkCellWidth(),
                         StatusMarkTexts(), CGSkSheet::CellTextColor(false, CG_STATE_ACTIVE), GetFont());
}

void CGReportSStatus::Draw(CDC* dc) {
  if (!dc || status_.empty()) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawStatusRow(dc, r, row); });
}

void CGReportSStatus::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE) || status_.empty()) return;
  RECT r;
  GetRowRect(row, &r);
  DrawStatusRow(dc, r, row);
}

void CGReportSStatus::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || status_.empty()) return;
  const int s = CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
    // The margin grows with the print scale; the marks are printed as short texts instead of
    // icons.
    CGDrawTextInRect(dc, r, 5 * s, CG_ALIGN_LEFT, CG_BLACK, GetPrintFont(), ReportStatusPrintText(GetRowStatus(row)),
                     1);
  });
}

// ---- CGReportSValue

CGReportSValue::CGReportSValue(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                               int fontSize, const char16_t* title)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title),
      rows_(std::max<int64_t>(0, GetRowCount())) {}

// The array is made with the first text, sized by the row count taken at construction. Until then
// GetValueText answers with an empty text.
void CGReportSValue::SetItemText(int64_t row, const CString& text) { SetCellText(&values_, rows_, row, text); }
const CString& CGReportSValue::GetValueText(int64_t row) const { return EntryOr(values_, row); }

void CGReportSValue::DrawValueRow(CDC* dc, const RECT& r, int64_t row) {
  const bool sel = IsRowSelected(row);
  CGSkSheet::DrawSkinFrame(dc, r, sel, (row & 1) == 1, GetFrameWidth());
  CGSkSheet::DrawSkinText(dc, r, sel, CG_STATE_ACTIVE, 5, CG_ALIGN_RIGHT, GetFont(), GetValueText(row));
}

void CGReportSValue::Draw(CDC* dc) {
  // Tests the row count and not the text array, because a column that was never filled still has
  // to show its empty cells.
  if (!dc || rows_ <= 0) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawValueRow(dc, r, row); });
}

void CGReportSValue::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE) || rows_ <= 0) return;
  RECT r;
  GetRowRect(row, &r);
  DrawValueRow(dc, r, row);
}

void CGReportSValue::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || rows_ <= 0) return;
  const int s = CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
    CGDrawTextInRect(dc, r, 5 * s, CG_ALIGN_RIGHT, CG_BLACK, GetPrintFont(), GetValueText(row), 1);
  });
}

}  // namespace ost
