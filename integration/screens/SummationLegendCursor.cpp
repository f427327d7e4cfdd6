/*
 * Fills, lays out, draws and prints a legend with three alternative pages: channel names, values
 * at the cursor, and a comparison of two dates. The labels are created once; the update methods
 * then read the document, hide a page's labels and show as many as the current group needs. The
 * layout methods take row positions from label visibility and column widths from label text, so an
 * update has to come before the layout that measures it. Colour swatches are not controls but are
 * painted beside the rows, in the same channel order as the text.
 */
#include "integration/screens/SummationLegendCursor.h"

#include <algorithm>

#include "foundation/PreciseTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/params/AppSettings.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kPanelGrey = 0x025E5E5E;
constexpr COLORREF kBlack = 0x02000000;
constexpr unsigned IDS_TOTAL = 10213;
constexpr unsigned IDS_UPPER = 10214;
constexpr unsigned IDS_LOWER = 10215;
constexpr unsigned IDS_DIFF = 10216;
constexpr unsigned IDS_RATE_OF_CHANGE = 10217;

// Labels per page: 50 names; 51 name and value pairs; 4 header labels and 51 rows of five.
constexpr int kCursorRows = SUMMATION_LEGEND_CHANNELS + 1;
constexpr int kComparisonColumns = 5;
// Works out to 50, 102 and 259 labels, enough for a full group plus the total row, so the update
// methods never need to create any.
constexpr int kLabelCounts[3] = {SUMMATION_LEGEND_CHANNELS, 2 * kCursorRows, 4 + kComparisonColumns * kCursorRows};

CString WithDecimalPoint(CString text) {
  if (GetDecimalPointType() == 1) text.Replace(u'.', u',');
  return text;
}

bool IsShown(const CGPrimitive* p) { return CGHasState(p, CG_STATE_VISIBLE); }

}  // namespace

// 1234.5 becomes "1234.50", or "1234,50" when the decimal point type is 1. No thousands separator
// is written, so the replacement can only touch the decimal point.
CString FormatSummationValue(double value) {
  CString text;
  text.Format(u"%.2lf", value);
  return WithDecimalPoint(text);
}

CString FormatSummationRate(double percent) {
  CString text;
  text.Format(u"%.2lf%%", percent);
  return WithDecimalPoint(text);
}

CGSummationLegendCursor::CGSummationLegendCursor(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                                 int height, uint32_t frameStyle, int filled, COLORREF backColor)
    : CGSkGroup(parent, id, state, x, y, width, height, frameStyle, filled, backColor) {}

// Call once, before any update or layout: the other methods treat a null selector as "not built",
// and a second call would append another set of labels to the same lists.
void CGSummationLegendCursor::Build() {
  selector_ = new CGSelector(this, 0, CG_STATE_ACTIVE, 18, 0, 0, 0, 0);
  for (int p = 0; p < 3; ++p) {
    pages_[p] = new CGSkGroup(selector_, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kPanelGrey);
    labels_[p].reserve(static_cast<size_t>(kLabelCounts[p]));
    for (int i = 0; i < kLabelCounts[p]; ++i) labels_[p].push_back(MakeSummationLegendLabel(pages_[p]));
  }
  selector_->Select(0);
}

CGSkGroup* CGSummationLegendCursor::GetPage(int index) const {
  return index >= 0 && index < 3 ? pages_[index] : nullptr;
}

// The mode less one is the page index. A mode outside the range leaves the selected page as it is.
void CGSummationLegendCursor::SelectPage(int legendMode) {
  if (!selector_ || legendMode < SUMMATION_LEGEND_NAMES || legendMode > SUMMATION_LEGEND_COMPARISON) return;
  selector_->Select(legendMode - 1);
}

// A missing document or a negative count gives 0, and the upper limit keeps row indexes computed
// from the result inside the label lists.
int CGSummationLegendCursor::ChannelCount() const {
  if (!doc_) return 0;
  return std::clamp(doc_->GetGroupChannelCount(doc_->GetCurrentGroup()), 0, SUMMATION_LEGEND_CHANNELS);
}

// Maps display rows to channel indexes. With three channels a bar graph gives 2, 1, 0 and any
// other graph kind 0, 1, 2. Text and swatches both go through here, which is what keeps each
// colour beside its name.
std::vector<int> CGSummationLegendCursor::DisplayOrder(int count) const {
  std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
  const bool lastFirst = doc_ && doc_->GetGraphKind() == SUMMATION_BAR_GRAPH;
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = lastFirst ? count - 1 - i : i;
  return order;
}

void CGSummationLegendCursor::HideAll(int page) {
  for (CGSummationLegendLabel* label : labels_[page]) label->SetState(0);
}

void CGSummationLegendCursor::Show(CGSummationLegendLabel* label, const CString& text) {
  label->SetState(CG_STATE_ACTIVE);
  label->SetText(text);
}

// The page is cleared before the document is checked, so without a document it ends up empty
// rather than showing old names.
void CGSummationLegendCursor::UpdateLegend() {
  if (!selector_) return;
  HideAll(0);
  if (!doc_) return;
  CString names[SUMMATION_LEGEND_CHANNELS];
  const int n = std::clamp(doc_->GetGroupChannelNames(doc_->GetCurrentGroup(), doc_->GetChannelNameMode(),
                                                      SUMMATION_LEGEND_CHANNELS, names),
                           0, SUMMATION_LEGEND_CHANNELS);
  int next = 0;
  for (int ch : DisplayOrder(n)) Show(labels_[0][static_cast<size_t>(next++)], names[ch]);
}

// Labels are used in pairs, name at 2r and value at 2r + 1, with the total in the pair after the
// last channel: for three channels, labels 6 and 7.
void CGSummationLegendCursor::UpdateCursorValues() {
  if (!selector_ || !doc_) return;
  const int group = doc_->GetCurrentGroup();
  CString names[SUMMATION_LEGEND_CHANNELS];
  double values[SUMMATION_LEGEND_CHANNELS] = {};
  const int n = std::clamp(
      doc_->GetGroupChannelNames(group, doc_->GetChannelNameMode(), SUMMATION_LEGEND_CHANNELS, names), 0,
      SUMMATION_LEGEND_CHANNELS);
  int y = 0, m = 0, d = 0;
  doc_->GetDate(&y, &m, &d);
  // This test must stay ahead of HideAll, or a cursor on a missing column would blank the page.
  if (!doc_->GetRowValues(doc_->GetPeriod(), y, m, d, group, doc_->GetCursorColumn(), SUMMATION_LEGEND_CHANNELS,
                          values)) {
    return;  // no such column: the page keeps what it showed
  }
  HideAll(1);
  if (n < 1) return;
  std::vector<CGSummationLegendLabel*>& labels = labels_[1];
  double sum = 0.0;
  size_t next = 0;
  for (int ch : DisplayOrder(n)) {
    Show(labels[next++], names[ch]);
    Show(labels[next++], FormatSummationValue(values[ch]));
    // Adds the unrounded values, so the total can differ from the sum of the printed ones: 0.004
    // twice shows as 0.00 and 0.00 but totals 0.01.
    sum += values[ch];
  }
  Show(labels[next++], LoadLangString(IDS_TOTAL));
  Show(labels[next], FormatSummationValue(sum));
}

// Unlike the cursor page, this one is rebuilt even when a row is missing; only the cells that
// depend on the missing side are left blank.
void CGSummationLegendCursor::UpdateComparison() {
  if (!selector_ || !doc_) return;
  const int group = doc_->GetCurrentGroup();
  const int period = doc_->GetPeriod();
  CString names[SUMMATION_LEGEND_CHANNELS];
  double upper[SUMMATION_LEGEND_CHANNELS] = {};
  double lower[SUMMATION_LEGEND_CHANNELS] = {};
  const int n = std::clamp(
      doc_->GetGroupChannelNames(group, doc_->GetChannelNameMode(), SUMMATION_LEGEND_CHANNELS, names), 0,
      SUMMATION_LEGEND_CHANNELS);
  int y = 0, m = 0, d = 0;
  doc_->GetDate(&y, &m, &d);
  const bool hasUpper =
      doc_->GetRowValues(period, y, m, d, group, doc_->GetCursorColumn(), SUMMATION_LEGEND_CHANNELS, upper) != 0;
  // Overwrites the selected date, so the upper values have to be read before this call.
  doc_->GetCompareDate(&y, &m, &d);
  const bool hasLower = doc_->GetRowValues(period, y, m, d, group, doc_->GetCompareCursorColumn(),
                                           SUMMATION_LEGEND_CHANNELS, lower) != 0;
  HideAll(2);
  if (n < 1) return;
  std::vector<CGSummationLegendLabel*>& labels = labels_[2];
  // The headings follow the order in which the row helper below fills its cells: lower, upper,
  // difference, rate.
  Show(labels[0], LoadLangString(IDS_LOWER));
  Show(labels[1], LoadLangString(IDS_UPPER));
  Show(labels[2], LoadLangString(IDS_DIFF));
  Show(labels[3], LoadLangString(IDS_RATE_OF_CHANGE));
  size_t next = 4;
  auto row = [&](const CString& name, double u, double l) {
    Show(labels[next++], name);
    Show(labels[next++], hasLower ? FormatSummationValue(l) : CString());
    Show(labels[next++], hasUpper ? FormatSummationValue(u) : CString());
    const bool both = hasUpper && hasLower;
    Show(labels[next++], both ? FormatSummationValue(u - l) : CString());
    // The rate is relative to the lower value: upper 150 and lower 120 give a difference of 30.00
    // and a rate of 25.00%. The comparison with zero guards the division, leaving the cell blank
    // instead.
    Show(labels[next++], both && CompareFraction(l, 0.0, 4) != 0 ? FormatSummationRate((u - l) / l * 100.0)
                                                                   : CString());
  };
  double sumUpper = 0.0, sumLower = 0.0;
  for (int ch : DisplayOrder(n)) {
    row(names[ch], upper[ch], lower[ch]);
    sumUpper += upper[ch];
    sumLower += lower[ch];
  }
  // The total's rate is computed from the two sums; it is not a sum or average of the channel
  // rates.
  row(LoadLangString(IDS_TOTAL), sumUpper, sumLower);
}

// Measures with the label's own font on the root's back DC and puts the previous font back
// afterwards. Without a root or DC it returns 0, so callers fall back to their minimum widths.
int CGSummationLegendCursor::TextWidth(CGSummationLegendLabel* label) const {
  CGRoot* root = CGGetRoot(this);
  CDC* dc = root ? root->GetBackDC() : nullptr;
  if (!dc) return 0;
  CString text;
  label->GetText(&text);
  CFont* old = dc->SelectObject(CGFont::GetFont(label->GetFont()));
  const int width = static_cast<int>(dc->GetTextExtent(text).cx);
  dc->SelectObject(old);
  return width;
}

void CGSummationLegendCursor::LayoutLegendPage(int f, int h) {
  int y = 0;
  for (CGSummationLegendLabel* label : labels_[0]) {
    label->SetAlignment(1);
    label->SetPosSize(0, y, 100 * f, h);
    // Hidden labels take no height. The shown ones come first in the list, so the page ends right
    // below the last of them.
    if (IsShown(label)) y += h;
  }
  pages_[0]->SetSize(100 * f, y);
}

void CGSummationLegendCursor::LayoutCursorPage(int f, int h) {
  const std::vector<CGSummationLegendLabel*>& labels = labels_[1];
  // Only the rows in use are measured, because hidden labels keep their old text and a long value
  // from an earlier, larger group would widen the column.
  const int rows = std::min(ChannelCount() + 1, kCursorRows);
  int vw = 0;
  for (int r = 0; r < rows; ++r) vw = std::max(vw, TextWidth(labels[static_cast<size_t>(2 * r + 1)]));
  int y = 0;
  for (int r = 0; r < kCursorRows; ++r) {
    CGSummationLegendLabel* name = labels[static_cast<size_t>(2 * r)];
    CGSummationLegendLabel* value = labels[static_cast<size_t>(2 * r + 1)];
    name->SetAlignment(1);
    // At f = 1 with values 40 wide, the name gets 105 - 40 = 65 and the value runs from 75 to 115,
    // which leaves a gap of 10 and a right edge that does not move with the width.
    name->SetPosSize(0, y, std::max(0, 105 * f - vw), h);
    value->SetAlignment(2);
    value->SetPosSize(115 * f - vw, y, vw, h);
    if (IsShown(value)) y += h;
  }
  pages_[1]->SetSize(115 * f, y);
}

void CGSummationLegendCursor::ComparisonWidths(int f, int w[4]) const {
  const std::vector<CGSummationLegendLabel*>& labels = labels_[2];
  const int rows = std::min(ChannelCount() + 1, kCursorRows);
  for (int c = 0; c < 4; ++c) {
    int widest = TextWidth(labels[static_cast<size_t>(c)]);
    for (int r = 0; r < rows; ++r) {
      // Skips the 4 headings, then the name that starts each row of five, so c selects the same
      // column as its heading.
      widest = std::max(widest, TextWidth(labels[static_cast<size_t>(4 + r * kComparisonColumns + 1 + c)]));
    }
    w[c] = std::max(widest, 50 * f);
  }
}

void CGSummationLegendCursor::LayoutComparisonPage(int f, int h) {
  const std::vector<CGSummationLegendLabel*>& labels = labels_[2];
  int w[4];
  ComparisonWidths(f, w);
  // Columns are placed from the right edge with gaps of 10 * f. With f = 1 and all four widths at
  // 50 they start at 80, 140, 200 and 260, and the names get 270 - 200 = 70.
  const int x[4] = {280 * f - (w[0] + w[1] + w[2] + w[3]), 290 * f - (w[1] + w[2] + w[3]), 300 * f - (w[2] + w[3]),
                    310 * f - w[3]};
  for (int c = 0; c < 4; ++c) {
    labels[static_cast<size_t>(c)]->SetAlignment(3);
    labels[static_cast<size_t>(c)]->SetPosSize(x[c], 0, w[c], h);
  }
  const int nameWidth = std::max(0, 270 * f - (w[0] + w[1] + w[2] + w[3]));
  int y = 0, shownRows = 0;
  for (int r = 0; r < kCursorRows; ++r) {
    CGSummationLegendLabel* name = labels[static_cast<size_t>(4 + r * kComparisonColumns)];
    if (IsShown(name)) {
      // Advancing before placing puts the first row one line down, below the headings. Hidden rows
      // after the last shown one stay at its position.
      y += h;
      ++shownRows;
    }
    name->SetAlignment(1);
    name->SetPosSize(0, y, nameWidth, h);
    for (int c = 0; c < 4; ++c) {
      CGSummationLegendLabel* cell = labels[static_cast<size_t>(4 + r * kComparisonColumns + 1 + c)];
      cell->SetAlignment(2);
      cell->SetPosSize(x[c], y, w[c], h);
    }
  }
  // The extra row is the headings': three shown rows give a height of 4 * h.
  pages_[2]->SetSize(310 * f, h * (shownRows + 1));
}

// Sizes go from the inside out: the page from its labels, the selector from the page, this group
// from the selector's content plus margins. Only the current mode's page is laid out, so a mode
// change needs another layout.
void CGSummationLegendCursor::Layout() {
  SetState(CG_STATE_ACTIVE);
  if (!selector_ || !doc_) return;
  const bool normal = CGFontSizeType::IsNormal();
  const int h = normal ? 16 : 32;
  const int f = normal ? 1 : 2;
  const int mode = doc_->GetLegendMode();
  CGSkGroup* page = nullptr;
  if (mode == SUMMATION_LEGEND_NAMES) {
    LayoutLegendPage(f, h);
    page = pages_[0];
  } else if (mode == SUMMATION_LEGEND_CURSOR) {
    LayoutCursorPage(f, h);
    page = pages_[1];
  } else if (mode == SUMMATION_LEGEND_COMPARISON) {
    LayoutComparisonPage(f, h);
    page = pages_[2];
  }
  if (!page) return;
  CGRect64 r;
  page->GetRect(&r);
  selector_->SetSize(r.Width(), r.Height());
  SetSize(r.Width() + 24 * f, r.Height() + 6);
}

void CGSummationLegendCursor::DrawSwatches(CDC* dc, int left, int firstY, int step, int k, bool print) {
  const int n = ChannelCount();
  if (n < 1) return;
  COLORREF colors[SUMMATION_LEGEND_CHANNELS] = {};
  // A negative result, for a group that does not exist, becomes 0 and draws nothing.
  const int got = std::clamp(doc_->GetGroupColors(doc_->GetCurrentGroup(), SUMMATION_LEGEND_CHANNELS, colors), 0, n);
  int y = firstY;
  for (int ch : DisplayOrder(got)) {
    // At scale 1 a swatch covers 3 to 15 from the left edge, inside the margin of 18 before the
    // labels. The outline is thickened by the scale only in print.
    CGDrawFrameRect(dc, left + 3 * k, y, 12 * k, 12 * k, print ? k : 1, 1, kBlack,
                    colors[ch]);
    y += step;
  }
}

void CGSummationLegendCursor::Draw(CDC* dc) {
  CGSkGroup::Draw(dc);
  if (!doc_) return;
  const int f = CGFontSizeType::IsNormal() ? 1 : 2;
  const int h = 16 * f;
  CGRect64 r;
  GetRectInRoot(&r);
  // The offset of 2 centres a swatch of 12 in a row of 16. In comparison mode the first swatch
  // drops one row to clear the headings.
  const int top = static_cast<int>(r.top) + 2 * f + (doc_->GetLegendMode() == SUMMATION_LEGEND_COMPARISON ? h : 0);
  DrawSwatches(dc, static_cast<int>(r.left), top, h, f, false);
}

void CGSummationLegendCursor::ScalePrintLayoutAll(int scale) {
  if (!IsShown(this)) return;
  ScalePrintLayout(scale);
}

// The printed counterpart of Layout. Label widths are still measured on the screen's DC and then
// multiplied by k, so the proportions follow the screen text.
void CGSummationLegendCursor::ScalePrintLayout(int k) {
  if (!selector_ || !doc_) return;
  const int mode = doc_->GetLegendMode();
  const int h = 16 * k;
  CGSkGroup* page = nullptr;
  int pageWidth = 0, y = 0;
  if (mode == SUMMATION_LEGEND_NAMES) {
    page = pages_[0];
    // The names column is at least 50 units wide before scaling and grows with the longest shown
    // name.
    int c = 50;
    for (CGSummationLegendLabel* label : labels_[0]) {
      if (IsShown(label)) c = std::max(c, TextWidth(label));
    }
    for (CGSummationLegendLabel* label : labels_[0]) {
      label->SetAlignment(1);
      label->SetPrintPosSize(0, y, k * c, h);
      if (IsShown(label)) y += h;
    }
    pageWidth = k * c;
  } else if (mode == SUMMATION_LEGEND_CURSOR) {
    page = pages_[1];
    const std::vector<CGSummationLegendLabel*>& labels = labels_[1];
    const int rows = std::min(ChannelCount() + 1, kCursorRows);
    int vw = 0;
    for (int r = 0; r < rows; ++r) vw = std::max(vw, TextWidth(labels[static_cast<size_t>(2 * r + 1)]));
    const int nameWidth = std::max(0, 105 * k - k * vw);
    for (int r = 0; r < kCursorRows; ++r) {
      CGSummationLegendLabel* name = labels[static_cast<size_t>(2 * r)];
      CGSummationLegendLabel* value = labels[static_cast<size_t>(2 * r + 1)];
      name->SetAlignment(1);
      name->SetPrintPosSize(0, y, nameWidth, h);
      value->SetAlignment(2);
      // At k = 4 with values 40 wide, the name gets 420 - 160 = 260 and the value runs from 300 to
      // 460, which is the page width of 115 * 4.
      value->SetPrintPosSize(nameWidth + 10 * k, y, k * vw, h);
      if (IsShown(value)) y += h;
    }
    pageWidth = 115 * k;
  } else if (mode == SUMMATION_LEGEND_COMPARISON) {
    page = pages_[2];
    const std::vector<CGSummationLegendLabel*>& labels = labels_[2];
    // The minimum column width depends on the screen's font factor, so that factor is passed here;
    // k is applied to the results afterwards.
    const int f = CGFontSizeType::IsNormal() ? 1 : 2;
    int w[4];
    ComparisonWidths(f, w);
    const int x[4] = {280 * k - k * (w[0] + w[1] + w[2] + w[3]), 290 * k - k * (w[1] + w[2] + w[3]),
                      300 * k - k * (w[2] + w[3]), 310 * k - k * w[3]};
    for (int c = 0; c < 4; ++c) {
      labels[static_cast<size_t>(c)]->SetAlignment(3);
      labels[static_cast<size_t>(c)]->SetPrintPosSize(x[c], 0, k * w[c], h);
    }
    const int nameWidth = std::max(0, k * (270 - (w[0] + w[1] + w[2] + w[3])));
    int shownRows = 0;
    for (int r = 0; r < kCursorRows; ++r) {
      CGSummationLegendLabel* name = labels[static_cast<size_t>(4 + r * kComparisonColumns)];
      if (IsShown(name)) {
        y += h;
        ++shownRows;
      }
      name->SetAlignment(1);
      name->SetPrintPosSize(0, y, nameWidth, h);
      for (int c = 0; c < 4; ++c) {
        CGSummationLegendLabel* cell = labels[static_cast<size_t>(4 + r * kComparisonColumns + 1 + c)];
        cell->SetAlignment(2);
        cell->SetPrintPosSize(x[c], y, k * w[c], h);
      }
    }
    // The loop counted only the rows in y, so the height is set again with the heading row
    // included.
    y = h * (shownRows + 1);
    pageWidth = 310 * k;
  }
  if (!page) return;
  page->SetPrintPosSize(0, 0, pageWidth, y);
  for (CGSummationLegendLabel* label : labels_[page == pages_[0] ? 0 : (page == pages_[1] ? 1 : 2)]) {
    // Each shown label scales itself only after its print rectangle has been set above.
    if (IsShown(label)) label->ScalePrintLayout(k);
  }
  selector_->SetPrintPosSize(18 * k, 20 * k, pageWidth, y);
  SetPrintSize(pageWidth + 24 * k, y + 6 * k);
}

void CGSummationLegendCursor::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!doc_) return;
  const int k = std::max(CGGetPrintScale(), 1);
  CGRect64 r;
  GetPrintRectInRoot(&r);
  // 22 is the selector's print offset of 20 plus the 2 that centres the swatch; 38 adds the
  // heading row of 16.
  const int top = static_cast<int>(r.top) + (doc_->GetLegendMode() == SUMMATION_LEGEND_COMPARISON ? 38 : 22) * k;
  DrawSwatches(dc, static_cast<int>(r.left), top, 16 * k, k, true);
}

}  // namespace ost
