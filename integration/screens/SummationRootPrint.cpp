// The integration screen on paper: page 1 the graph area as on the screen (without the tool
// bar), then the table pages of the current group (one column per channel, one row per hour,
// day or month of the period), those of the selected date first and, while comparison is on,
// those of the comparison date after them. Every page has the page number above the printable
// area and a header block of four lines. Lengths are multiples of the print scale k.
#include <algorithm>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "integration/screens/SummationLegendCursor.h"
#include "integration/screens/SummationRoot.h"
#include "ui/framework/Calendar.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/UiFonts.h"

namespace ost {

namespace {

constexpr COLORREF kBlack = 0x02000000;
constexpr unsigned IDS_SERIAL_NO = 3786;
constexpr unsigned IDS_PRINT_GROUP = 3452;
constexpr unsigned IDS_PRINT_RANGE = 3460;
// Indexed by the period number; PrintDraw checks for 0 to 3 before it reads an entry.
constexpr unsigned kPeriodNameIds[4] = {10218, 10219, 10220, 10221};
// Sunday first, as the weekly rows run.
constexpr unsigned kWeekdayIds[7] = {3820, 3814, 3815, 3816, 3817, 3818, 3819};

// Never below 1, because the column and row counts per page divide by multiples of it.
int PrintScale() { return std::max(1, CGGetPrintScale()); }

// Rounds up, so a part-filled page counts as a page: 31 rows at 25 per page give 2. Nothing to
// print gives 0 pages; b must be positive.
int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }

// The day `offset` days after (year, month, day) within at most one month's carry.
void AddDays(int* year, int* month, int* day, int offset) {
  *day += offset;
  // One carry is enough for the offsets of 0 to 6 used within a week: 2024/12/29 plus 6 is day 35,
  // which becomes 2025/01/04.
  const int days = CGDaysInMonth(*year, *month);
  if (days > 0 && *day > days) {
    *day -= days;
    if (++*month > 12) {
      *month = 1;
      ++*year;
    }
  }
}

CString LabelColon(unsigned id) { return LoadLangString(id) + CString(u":"); }

}  // namespace

int SummationPrintRows(int period, int year, int month) {
  switch (period) {
    case SUMMATION_DAILY:
      return 24;
    case SUMMATION_WEEKLY:
      return 7;
    case SUMMATION_MONTHLY:
      return CGDaysInMonth(year, month);
    case SUMMATION_YEARLY:
      return 12;
    default:
      return 0;
  }
}

CString FormatSummationRowLabel(int period, int year, int month, int day, int row) {
  CString text;
  switch (period) {
    case SUMMATION_DAILY:
      text.Format(u"%d/%02d/%02d %02d:00", year, month, day, row);
      break;
    case SUMMATION_WEEKLY: {
      int y = year, m = month, d = day;
      AddDays(&y, &m, &d, row);
      // The name comes from the row number, not from the date, so the two agree only if the week's
      // date is a Sunday. A row outside 0 to 6 gets no name.
      const CString weekday = row >= 0 && row < 7 ? LoadLangString(kWeekdayIds[row]) : CString();
      text.Format(u"%d/%02d/%02d (%s)", y, m, d, weekday.c_str());
      break;
    }
    case SUMMATION_MONTHLY:
      // No carry is needed as long as the date is the first of the month, as the tool bar stores
      // it: the last row of a 31-day month is 30, giving day 31.
      text.Format(u"%d/%02d/%02d", year, month, day + row);
      break;
    case SUMMATION_YEARLY:
      // In the same way this relies on a stored month of 1, so that rows 0 to 11 give months 1 to
      // 12.
      text.Format(u"%d/%02d", year, month + row);
      break;
    default:
      break;
  }
  return text;
}

CString CGSummationRoot::FormatPeriodRange(int year, int month, int day) const {
  CString text;
  // Without a document the period is -1, which matches no case and gives an empty text.
  switch (doc_ ? doc_->GetPeriod() : -1) {
    case SUMMATION_DAILY:
      text.Format(u"%d/%02d/%02d %02d:00 - %02d:00", year, month, day, 0, 23);
      break;
    case SUMMATION_WEEKLY: {
      int y = year, m = month, d = day;
      AddDays(&y, &m, &d, 6);
      text.Format(u"%d/%02d/%02d - %d/%02d/%02d", year, month, day, y, m, d);
      break;
    }
    case SUMMATION_MONTHLY:
      // The day passed in is ignored; the range runs from the 1st to the last day of the month.
      text.Format(u"%d/%02d/%02d - %d/%02d/%02d", year, month, 1, year, month, CGDaysInMonth(year, month));
      break;
    case SUMMATION_YEARLY:
      text.Format(u"%d/%02d - %d/%02d", year, 1, year, 12);
      break;
    default:
      break;
  }
  return text;
}

int CGSummationRoot::ChannelColumnsPerPage(int printWidth) const {
  const int k = PrintScale();
  // The first 200k hold the row label (150k) and the "Sum" cell (50k); each channel takes 100k. A
  // width of 700 at k = 1 gives 5 channels. A page too narrow for one still gets one, so the page
  // division stays valid.
  return std::max(1, (printWidth - 200 * k) / (100 * k));
}

int CGSummationRoot::RowsPerPage() const {
  const int k = PrintScale();
  CGRect64 r;
  GetPrintRect(&r);
  // The 120k are 80k for the header block and 40k for the name and unit lines of the table. A
  // height of 1000 at k = 1 leaves room for 44 rows.
  return std::max<int>(1, static_cast<int>((r.Height() - 120 * k) / (20 * k)));
}

// Prepares the print job in a fixed order: the scale first, since PrintScale reads it, then the
// print rectangle, since RowsPerPage reads it, then the page count and the layout. Counting pages
// earlier would use the measures of a previous job.
void CGSummationRoot::Print(CDC* dc, CPrintInfo* info) {
  // This part acts on the screen controls and runs even when there is no device context.
  if (CGFontSizeType::IsSavedModeLarge()) {
    ShowInPlaceControls();
    ApplyFontSizes();
    ApplyUiFontToTree(this);
    LayoutAll();
    Redraw();
  }
  if (!dc) return;
  const int k = GetPrintScale(dc);
  CGSetPrintScale(k);
  const int wd = dc->GetDeviceCaps(HORZRES);
  const int ht = dc->GetDeviceCaps(VERTRES);
  const int dpi = wd < ht ? dc->GetDeviceCaps(LOGPIXELSX) : dc->GetDeviceCaps(LOGPIXELSY);
  // LOGPIXELS values are pixels per inch, so the margin is half an inch: 300 pixels at 600 dpi.
  const int m = dpi / 2;
  CGRect64 page(0, 0, wd, ht);
  page.DeflateRect(m, m, m, m);
  SetPrintRect(page);
  // The page number gets a strip one font height tall within the top margin, ending where the
  // print rectangle begins.
  SetPageNumberRect(RECT{m, m - k * CGGetBaseFontSize(), wd - m, m});
  const int pages = GetPageCount(dc);
  if (info) {
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<uint32_t>(pages));
    info->SetPageRange(1, static_cast<uint32_t>(pages));
  }
  ScalePrintLayoutAll(k);
}

// Must use the same division as PrintPaint, or pages would be missing or blank at the end. With 12
// channels at 5 per page, 31 rows on one page and comparison on, it gives 3 * 2 + 1 = 7. A group
// without channels has the graph page only.
int CGSummationRoot::GetPageCount(CDC* dc) {
  if (!doc_ || !dc) return 1;
  const int k = PrintScale();
  const int wd = dc->GetDeviceCaps(HORZRES);
  const int ht = dc->GetDeviceCaps(VERTRES);
  const int dpi = wd < ht ? dc->GetDeviceCaps(LOGPIXELSX) : dc->GetDeviceCaps(LOGPIXELSY);
  // Equals the width of the rectangle set in Print: the page less a margin on both sides.
  const int columns = ChannelColumnsPerPage(wd - 2 * (dpi / 2));
  const int c = doc_->GetGroupChannelCount(doc_->GetCurrentGroup());
  const int columnPages = CeilDiv(c, columns);
  const int rp = RowsPerPage();
  int y = 0, m = 0, d = 0;
  doc_->GetDate(&y, &m, &d);
  int rowPages = CeilDiv(SummationPrintRows(doc_->GetPeriod(), y, m), rp);
  // The comparison date's row pages are counted separately, as its month may be longer: at 28 rows
  // per page a 28-day month needs 1 page and a 31-day month 2.
  if (doc_->GetCompare()) {
    doc_->GetCompareDate(&y, &m, &d);
    rowPages += CeilDiv(SummationPrintRows(doc_->GetPeriod(), y, m), rp);
  }
  (void)k;
  return columnPages * rowPages + 1;
}

// The top 80k stay free for the four header lines of 20k. Only the page container carries this
// offset; the tab and the graph start at 0 and share its size.
void CGSummationRoot::ScalePrintLayout(int k) {
  CGRect64 r;
  GetPrintRect(&r);
  const int64_t wp = r.Width(), hp = std::max<int64_t>(0, r.Height() - 80 * k);
  if (pages_) pages_->SetPrintPosSize(0, 80 * k, wp, hp);
  if (CGSummationGraph* graph = GetGraph()) {
    if (auto* tab = CGCast<CGPrimitive>(graph->GetParent())) tab->SetPrintPosSize(0, 0, wp, hp);
    graph->SetPrintPosSize(0, 0, wp, hp);
  }
}

void CGSummationRoot::ScalePrintLayoutAll(int k) {
  CGZRRoot::ScalePrintLayoutAll(k);
  // The containers' own passes give their pages their whole print size; the graph area keeps
  // the page below the header block.
  ScalePrintLayout(k);
  // Comes after ScalePrintLayout, so the graph arranges its parts within its final print size.
  if (CGSummationGraph* graph = GetGraph()) graph->ScalePrintLayoutAll(k);
}

void CGSummationRoot::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!doc_) return;
  const int k = PrintScale();
  CGRect64 r;
  GetPrintRect(&r);
  const int x0 = static_cast<int>(r.left), y0 = static_cast<int>(r.top);
  CGFont* font = CGGetFont(k * CGGetBaseFontSize(), 0, 0);
  const int group = doc_->GetCurrentGroup();
  int y = 0, m = 0, d = 0;
  doc_->GetDate(&y, &m, &d);
  CString range = FormatPeriodRange(y, m, d);
  if (doc_->GetCompare()) {
    doc_->GetCompareDate(&y, &m, &d);
    // The comparison period follows the selected one on the same line, separated by a comma.
    range += CString(u", ") + FormatPeriodRange(y, m, d);
  }
  const int period = doc_->GetPeriod();
  const CString periodName = period >= 0 && period < 4 ? LoadLangString(kPeriodNameIds[period]) : CString();
  CGDrawTextAt(dc, x0, y0, TA_LEFT, kBlack, font, LabelColon(IDS_SERIAL_NO));
  CGDrawTextAt(dc, x0 + 150 * k, y0, TA_LEFT, kBlack, font, doc_->GetSerialNo());
  CGDrawTextAt(dc, x0, y0 + 20 * k, TA_LEFT, kBlack, font, LabelColon(IDS_PRINT_GROUP));
  CGDrawTextAt(dc, x0 + 150 * k, y0 + 20 * k, TA_LEFT, kBlack, font, doc_->GetGroupName(group));
  CGDrawTextAt(dc, x0, y0 + 40 * k, TA_LEFT, kBlack, font, LabelColon(IDS_PRINT_RANGE));
  CGDrawTextAt(dc, x0 + 150 * k, y0 + 40 * k, TA_LEFT, kBlack, font, range);
  CGDrawTextAt(dc, x0, y0 + 60 * k, TA_LEFT, kBlack, font, periodName);
}

// Turns a page number into a block of the table. With 3 column pages and one row page per date,
// page 1 is the graph, pages 2 to 4 show the selected date and 5 to 7 the comparison date.
void CGSummationRoot::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !info) return;
  DrawPageNumber(dc, info);
  PrintDraw(dc, info);
  const int p = static_cast<int>(info->m_nCurPage);
  if (p == 1) {
    if (CGSummationGraph* graph = GetGraph()) graph->PrintPaint(dc, info);
    return;
  }
  if (!doc_) return;
  CGRect64 r;
  GetPrintRect(&r);
  const int cp = ChannelColumnsPerPage(static_cast<int>(r.Width()));
  const int rp = RowsPerPage();
  const int c = doc_->GetGroupChannelCount(doc_->GetCurrentGroup());
  const int n = CeilDiv(c, cp);
  // A group without channels has no table; leaving here also avoids dividing by zero when q is
  // split below.
  if (n < 1) return;
  int y = 0, m = 0, d = 0;
  doc_->GetDate(&y, &m, &d);
  const int rows1 = SummationPrintRows(doc_->GetPeriod(), y, m);
  const int w = n * CeilDiv(rows1, rp);
  int q = 0, rows = rows1;
  // q counts table pages from 0 within one date. Page 2 gives 0 for the selected date; with w = 3,
  // page 5 gives 0 for the comparison date.
  if (p <= w + 1) {
    q = p - 2;
  } else {
    if (!doc_->GetCompare()) return;
    doc_->GetCompareDate(&y, &m, &d);
    rows = SummationPrintRows(doc_->GetPeriod(), y, m);
    q = p - w - 2;
  }
  const int lastRowPage = CeilDiv(rows, rp) - 1;
  // Pages go through all channels before moving on to the next rows: with n = 3, q = 4 is the
  // second row page and the second column page.
  const int rowPage = q / n, columnPage = q % n;
  // A page number past the end keeps its header and page number but gets no table.
  if (rowPage > lastRowPage) return;
  // The last page takes what is left: with 12 channels at 5 per page the third has 12 - 10 = 2.
  // The rows below work alike, 31 at 25 per page leaving 6.
  const int columnsOnPage = columnPage == n - 1 ? c - cp * columnPage : cp;
  const int rowsOnPage = rowPage == lastRowPage ? rows - rp * rowPage : rp;
  PrintTableGrid(dc, columnsOnPage, rowsOnPage);
  PrintTable(dc, y, m, d, columnsOnPage, cp * columnPage, rowsOnPage, rp * rowPage);
}

// Its lines must match the cells PrintTable fills, as both compute their positions separately from
// the same multiples of k.
void CGSummationRoot::PrintTableGrid(CDC* dc, int columns, int rows) {
  const int k = PrintScale();
  CGRect64 r;
  GetPrintRect(&r);
  const int x0 = static_cast<int>(r.left), y0 = static_cast<int>(r.top);
  const int right = x0 + (columns + 2) * 100 * k;
  for (int i = 0; i <= rows + 1; ++i) {
    const int y = i == 0 ? y0 + 80 * k : y0 + (i + 5) * 20 * k;
    CGDrawLine(dc, x0, y, right, y, k, kBlack);
  }
  const int bottom = y0 + 80 * k + (rows + 2) * 20 * k;
  for (int i = 0; i <= columns + 2; ++i) {
    // The label and "Sum" columns are 150k and 50k wide; from i = 2 on the lines are 100k apart.
    // The line at 150k starts below the heading, so the heading above those two columns stays
    // undivided.
    const int x = i == 0 ? x0 : (i == 1 ? x0 + 150 * k : (i == 2 ? x0 + 200 * k : x0 + 100 * k * i));
    CGDrawLine(dc, x, i == 1 ? y0 + 120 * k : y0 + 80 * k, x, bottom, k, kBlack);
  }
}

void CGSummationRoot::PrintTable(CDC* dc, int year, int month, int day, int columns, int firstColumn, int rows,
                                 int firstRow) {
  if (!doc_) return;
  const int k = PrintScale();
  CGRect64 r;
  GetPrintRect(&r);
  const int x0 = static_cast<int>(r.left), y0 = static_cast<int>(r.top);
  const int group = doc_->GetCurrentGroup();
  CString unit = doc_->GetGroupUnit(group);
  // A group without a unit gets an empty cell instead of a bare pair of brackets.
  if (!unit.IsEmpty()) unit = CString(u"[") + unit + CString(u"]");
  const int count = doc_->GetGroupChannelCount(group);
  if (count < 1) return;
  std::vector<CString> names(static_cast<size_t>(count));
  // Names are fetched for the whole group, not just this page, so they are indexed by the channel
  // number ch.
  doc_->GetGroupChannelNames(group, doc_->GetChannelNameMode(), count, names.data());
  CGFont* font = CGGetFont(k * CGGetBaseFontSize(), 0, 0);
  for (int j = 0; j < columns; ++j) {
    const int ch = firstColumn + j;
    if (ch < 0 || ch >= count) break;
    const int left = x0 + (j + 2) * 100 * k;
    const RECT nameCell{left, y0 + 80 * k, left + 100 * k, y0 + 100 * k};
    CGFont* nameFont = font;
    // The font is selected only to measure the name, and the old one is put back before drawing. A
    // name wider than its 100k column gets a fitted font; if none is found, the normal one stays.
    CFont* old = dc->SelectObject(CGFont::GetFont(font));
    const bool wide = dc->GetTextExtent(names[static_cast<size_t>(ch)]).cx > 100 * k;
    dc->SelectObject(old);
    if (wide) {
      if (CGFont* fitted = CGFitFontToWidth(nameCell, font, names[static_cast<size_t>(ch)])) nameFont = fitted;
    }
    CGDrawTextInRect(dc, nameCell, 3, kBlack, nameFont, names[static_cast<size_t>(ch)], 0);
    CGDrawTextInRect(dc, RECT{left, y0 + 100 * k, left + 100 * k, y0 + 120 * k}, 3, kBlack, font, unit, 0);
  }
  std::vector<double> values(static_cast<size_t>(count));
  const int period = doc_->GetPeriod();
  for (int i = 0; i < rows; ++i) {
    const int row = firstRow + i;
    // Row 0 starts at 120k, just under the heading, on the same 20k steps as the grid. i is the
    // place on the page, while row is the place in the whole period and picks the label and
    // values.
    const int top = y0 + (6 + i) * 20 * k, bottom = y0 + (7 + i) * 20 * k;
    CGDrawTextInRect(dc, RECT{x0, top, x0 + 150 * k, bottom}, 3, kBlack, font,
                     FormatSummationRowLabel(period, year, month, day, row), 0);
    CGDrawTextInRect(dc, RECT{x0 + 150 * k, top, x0 + 200 * k, bottom}, 3, kBlack, font, CString(u"Sum"), 0);
    // Clears the previous row's numbers, so they cannot show up again in a channel that is left
    // unfilled.
    std::fill(values.begin(), values.end(), 0.0);
    // A row the period's table does not hold prints blank cells rather than zeros.
    if (!doc_->GetRowValues(period, year, month, day, group, row, count, values.data())) continue;
    for (int j = 0; j < columns; ++j) {
      const int ch = firstColumn + j;
      if (ch < 0 || ch >= count) break;
      // The value's rectangle is 95k wide in a 100k column, ending 5k before the next vertical
      // line.
      const int left = x0 + 200 * k + 100 * k * j;
      CGDrawTextInRect(dc, RECT{left, top, left + 95 * k, bottom}, 2, kBlack, font,
                       FormatSummationValue(values[static_cast<size_t>(ch)]), 0);
    }
  }
}

}  // namespace ost
