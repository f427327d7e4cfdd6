/*
 * Draws summed report data as stacked column charts with a legend, on screen and on paper.
 * CGABGraph::Build makes the legend entries and, inside a scrolling strip, one chart for each
 * distinct set of bars. Layout and ScalePrintLayout then divide the area between legend and strip,
 * narrowing the legend's colour boxes when room is short. Each chart fixes its value axis when it
 * gets its data, and one routine draws it for both outputs. Screen and print keep separate sizes,
 * box widths and bar widths; the print ones start from the screen values, so a screen layout has
 * to come first.
 */
#include "reports/widgets/ColumnBarGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/DC.h"
#include "reports/documents/RMVDocument.h"
#include "reports/documents/SumBarData.h"
#include "reports/widgets/ReportDrawing.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/skin/ScrollBars.h"

namespace ost {

using report_draw::TextWidth;

namespace {

// One colour shared by all legend entries: ApplyStyleColor on any entry changes it for every one.
// Printing uses black instead.
COLORREF& LegendTextColor() {
  static COLORREF color = 0x02333333;
  return color;
}

// Shared by all charts in the same way; on screen it colours the axes, the labels and the grid.
COLORREF& ChartLineColor() {
  static COLORREF color = 0x02333333;
  return color;
}

constexpr COLORREF kSeriesColor = 0x02C0C0C0;

int Clamp32(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A Windows font height may be negative, so the sign is dropped.
int FontHeight(CGFont* font) { return std::abs(CGFont::GetHeight(font)); }

// Without a font the one already selected in the context is measured. The old font is put back
// only when another was selected.
int TextHeight(CDC* dc, CGFont* font) {
  if (!dc) return 0;
  CFont* old = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  TEXTMETRICW tm{};
  const int h = dc->GetTextMetrics(&tm) ? tm.tmHeight : FontHeight(font);
  if (font) dc->SelectObject(old);
  return h;
}

CString FormatNumber(const CString& format, double value) {
  CString text;
  text.Format(format.c_str(), value);
  return text;
}

// ceil(a / b) for a >= 0, b > 0.
int64_t CeilDiv(int64_t a, int64_t b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

// Rounds the maximum up to one leading digit and derives the step and label format from it. A
// maximum of 347 has the unit 100 and becomes 400; with a minimum of 0 and five divisions the step
// is 80 and the format "%4.0lf".
SABGraphAxis ComputeABGraphAxis(double dataMaximum, double dataMinimum, int divisions) {
  SABGraphAxis axis;
  // A total that is no number (a file may hold "nan") counts as 0, as an empty one does.
  if (!std::isfinite(dataMaximum)) dataMaximum = 0;
  if (!std::isfinite(dataMinimum)) dataMinimum = 0;
  const double x = dataMaximum;
  if (x > 0 && std::isfinite(x)) {
    const double e = std::floor(std::log10(x));
    const double unit = std::pow(10.0, e);
    axis.maximum = static_cast<int>(std::ceil(x / unit)) * unit;
  } else {
    axis.maximum = x;
  }
  axis.minimum = dataMinimum;
  const int d = divisions == 0 ? 1 : divisions;
  axis.step = (axis.maximum - axis.minimum) / d;
  // Written as a negated test so that zero, negative and NaN steps all become 1; DrawChart divides
  // by the step.
  if (!(axis.step > 0)) axis.step = 1.0;
  // The logarithm of 0 is undefined: a zero (or negative) range takes the fixed format.
  const double largest = std::max(std::fabs(axis.maximum), std::fabs(axis.minimum));
  // Ranges above 10000 take the exponent form: log10 of 10000 is 4 and stays fixed, 20000 rounds
  // up to 5 and does not.
  if (largest > 0 && std::isfinite(largest) && static_cast<int>(std::ceil(std::log10(largest))) > 4) {
    axis.format.Format(u"%%%d.%dle", 1, 6);
    axis.exponent = 1;
    return axis;
  }
  const double stepLog = std::log10(std::fabs(axis.step));
  int digits = stepLog < 0 ? static_cast<int>(-std::floor(stepLog)) : 0;
  int width = 4;
  // Looks for the most decimals, up to six, whose last digit is not zero. A step of 0.25 prints as
  // 0.250000 down to 0.250, then 0.25 ends in 5: two decimals and a width of 9.
  for (int p = 6; p >= 1; --p) {
    CString fixed;
    fixed.Format(u"%%.%df", p);
    const CString text = FormatNumber(fixed, axis.step);
    if (text.GetAt(text.GetLength() - 1) != u'0') {
      digits = std::max(digits, p);
      width = digits + 7;
      break;
    }
  }
  axis.format.Format(u"%%%d.%dlf", width, digits);
  axis.exponent = 0;
  return axis;
}

// Number of bars from one time label to the next so that labels do not overlap: a label of 50
// pixels at a pitch of 20 gives 3. The result is at least 1, and DrawChart relies on that when
// dividing by it.
int ABGraphLabelStride(int labelWidth, int pitch) {
  if (pitch <= 0) return 1;
  return std::max(1, static_cast<int>(CeilDiv(std::max(labelWidth, 0), pitch)));
}

// ---- CGABGraphIntroductor

CGABGraphIntroductor::CGABGraphIntroductor(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                           int boxWidth, int fontSize)
    : CGPrimitive(parent, id, state, x, y, width, height),
      boxWidth_(boxWidth < 4 ? 3 : boxWidth),
      printBoxWidth_(boxWidth < 4 ? 3 : boxWidth) {
  // The print font is the screen font until ScalePrintLayout makes a scaled one.
  font_ = CGGetFont(fontSize, 0, 0);
  printFont_ = font_;
}

void CGABGraphIntroductor::ApplyStyleColor(const COLORREF* colors) {
  if (colors) LegendTextColor() = colors[0];
}

COLORREF CGABGraphIntroductor::GetTextColor() { return LegendTextColor(); }

// No device context is at hand here, so the width is reckoned from half the font height; DrawEntry
// measures the text itself and cuts it if it turns out wider.
int CGABGraphIntroductor::GetPreferredWidth() const {
  const int half = FontHeight(font_) / 2;
  return boxWidth_ + CGTextByteLength(half, text_) + half * 2 + 5;
}

// printBoxWidth_ already holds printer pixels, so only the gap of 5 is multiplied by the scale.
int CGABGraphIntroductor::GetPreferredPrintWidth(int scale) const {
  const int half = FontHeight(printFont_) / 2;
  return 5 * scale + printBoxWidth_ + CGTextByteLength(half, text_) + half * 2 + 5;
}

// Shared by screen and print: the colour box on the left, the text centred in the rest, or cut and
// followed by dots when it is too wide.
void CGABGraphIntroductor::DrawEntry(CDC* dc, const RECT& outer, int boxWidth, int textLeft, COLORREF textColor,
                                     CGFont* font, int scale) {
  const RECT r{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
  if (r.right <= r.left || r.bottom <= r.top) return;
  CGDrawFrameRect(dc, RECT{r.left + scale, r.top + scale, r.left + boxWidth - 2 * scale, r.bottom - scale}, 0, 1,
                  color_, color_);
  const RECT area{textLeft, r.top, r.right, r.bottom};
  const int areaWidth = area.right - area.left;
  if (TextWidth(dc, font, text_) <= areaWidth) {
    CGDrawTextInRect(dc, area, 0, CG_ALIGN_CENTER, textColor, font, text_, 1);
    return;
  }
  CString prefix = text_;
  SIZE size{0, 0};
  // Eight pixels are kept for the dots. The measured width of the shortened text comes back in
  // size and places them two pixels behind it.
  CGFitTextToWidth(&size, font, areaWidth - 8, &prefix);
  CGDrawTextInRect(dc, area, 0, CG_ALIGN_LEFT, textColor, font, prefix, 1);
  const int fh = FontHeight(font);
  // The lowest pixel row of vertically centred text: in 20 pixels a font of 12 starts at 4 and
  // ends at 15.
  const int y = r.top + (r.bottom - r.top - fh) / 2 + fh - 1;
  CGDrawSmallEllipsis(dc, POINT{area.left + static_cast<int>(size.cx) + 2, y}, textColor);
}

void CGABGraphIntroductor::DrawScreen(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  DrawEntry(dc, r, boxWidth_, r.left + 1 + boxWidth_ - 2 + 6, LegendTextColor(), font_, 1);
}

void CGABGraphIntroductor::DrawPrint(CDC* dc) {
  if (!dc) return;
  const int s = CGGetPrintScale();
  RECT r;
  GetPrintRectInRoot(&r);
  DrawEntry(dc, r, printBoxWidth_, r.left + printBoxWidth_ + 5 * s - 1, CG_BLACK, printFont_, s);
}

void CGABGraphIntroductor::SetLogFont(const LOGFONTW& logFont) { font_ = CGGetFontIndirect(logFont); }

void CGABGraphIntroductor::SetText(const CString& text) {
  text_ = text;
  SetHintText(text + u"\n" + text);
}

void CGABGraphIntroductor::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (HasEffectiveState(CG_STATE_ACTIVE)) FireEvent(CG_EVENT_CLICKED);
}

// Sets only height and font; the width comes from the box's Arrange. It must run before the box
// measures for print, since ShownEntries reads the print height.
void CGABGraphIntroductor::ScalePrintLayout(int scale) {
  SetPrintHeight(static_cast<int64_t>(scale) * GetHeight());
  printFont_ = CGGetFont(FontHeight(font_) * scale, 0, 0);
}

// ---- CGABGraphIntroductorsBox

CGABGraphIntroductorsBox::CGABGraphIntroductorsBox(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                                   int height, int filled, COLORREF backColor)
    : CGSkGroup(parent, id, state, x, y, width, height, 0, filled, backColor) {}

// Gives the cell size every arrangement uses: the widest and the tallest visible entry. Hidden
// entries and children of other types are passed over, and without entries both sizes are 0.
int CGABGraphIntroductorsBox::ShownEntries(bool print, int scale, int* maxWidth, int* maxHeight) const {
  int count = 0;
  *maxWidth = 0;
  *maxHeight = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const auto* e = CGCast<CGABGraphIntroductor>(c);
    if (!e || !CGHasState(e, CG_STATE_VISIBLE)) continue;
    ++count;
    *maxWidth = std::max(*maxWidth, print ? e->GetPreferredPrintWidth(scale) : e->GetPreferredWidth());
    *maxHeight = std::max(*maxHeight, Clamp32(print ? e->GetPrintHeight() : e->GetHeight()));
  }
  return count;
}

// Fills columns from the height: seven entries of 90 by 12 in a height of 58 give four rows, so
// two columns and 190 pixels with the margins. 0 means that no row fits or there are no entries.
int CGABGraphIntroductorsBox::GetNeededWidth(int height) const {
  int ew = 0, eh = 0;
  const int c = ShownEntries(false, 1, &ew, &eh);
  const int available = height - 10;
  if (available < eh || eh <= 0) return 0;
  return Clamp32(CeilDiv(c, available / eh) * ew + 10);
}

// May narrow the boxes until one entry fits across, and they stay narrowed; callers reset them
// first. In a width of 200, five entries of 90 by 12 stand two to a row, so three rows need 46. 0
// means that even the smallest boxes are too wide.
int CGABGraphIntroductorsBox::GetNeededHeight(int width) {
  int ew = 0, eh = 0;
  int c = ShownEntries(false, 1, &ew, &eh);
  const int available = width - 10;
  // The size is measured again before more is tested, because the last possible step narrows the
  // boxes and still returns false.
  while (ew > available) {
    const bool more = ShrinkBoxes();
    c = ShownEntries(false, 1, &ew, &eh);
    if (!more) break;
  }
  if (ew > available) return 0;
  return Clamp32(CeilDiv(c, std::max(1, available / std::max(1, ew))) * eh + 10);
}

// The same search with the print sizes and boxes; the margin of 10 grows with the scale.
int CGABGraphIntroductorsBox::GetPrintNeededHeight(int width, int scale) {
  int ew = 0, eh = 0;
  int c = ShownEntries(true, scale, &ew, &eh);
  const int available = width - 10 * scale;
  while (ew > available) {
    const bool more = ShrinkPrintBoxes(scale);
    c = ShownEntries(true, scale, &ew, &eh);
    if (!more) break;
  }
  if (ew > available) return 0;
  return Clamp32(CeilDiv(c, std::max(1, available / std::max(1, ew))) * eh + 10 * scale);
}

// Narrows all boxes by one pixel, down to 5, and tells whether a further step is possible. The
// step from 6 to 5 therefore returns false although it changed the width.
bool CGABGraphIntroductorsBox::ShrinkBoxes() {
  if (boxWidth_ >= 6) {
    --boxWidth_;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* e = CGCast<CGABGraphIntroductor>(c)) e->SetBoxWidth(boxWidth_);
    }
  }
  return boxWidth_ > 5;
}

// The print counterpart, with 5 * scale as its lower limit.
bool CGABGraphIntroductorsBox::ShrinkPrintBoxes(int scale) {
  if (printBoxWidth_ > 5 * scale) {
    --printBoxWidth_;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* e = CGCast<CGABGraphIntroductor>(c)) e->SetPrintBoxWidth(printBoxWidth_);
    }
  }
  return printBoxWidth_ > 5 * scale;
}

// Shrinking only ever goes down, so a new layout starts from here; otherwise a once narrow window
// would keep its small boxes.
void CGABGraphIntroductorsBox::ResetBoxes() {
  boxWidth_ = 20;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* e = CGCast<CGABGraphIntroductor>(c)) e->SetBoxWidth(20);
  }
}

void CGABGraphIntroductorsBox::ResetPrintBoxes(int scale) {
  printBoxWidth_ = 20 * scale;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* e = CGCast<CGABGraphIntroductor>(c)) e->SetPrintBoxWidth(20 * scale);
  }
}

// Puts the entries in one column if the height allows, else in the fewest columns that fit, else
// shows none.
void CGABGraphIntroductorsBox::Arrange(bool print, int scale) {
  const int64_t margin = print ? 5 * scale : 5;
  const int64_t w = print ? GetPrintWidth() : GetWidth();
  const int64_t h = print ? GetPrintHeight() : GetHeight();
  const int64_t innerW = w - 2 * margin, innerH = h - 2 * margin;
  if (innerW <= 0 || innerH <= 0) return;
  int ew = 0, eh = 0;
  const int c = ShownEntries(print, scale, &ew, &eh);
  auto place = [&](CGPrimitive* e, int64_t x, int64_t y, int64_t cw, int64_t ch) {
    if (print) {
      e->SetPrintPosSize(x, y, cw, ch);
    } else {
      e->SetPosSize(x, y, cw, ch);
    }
  };
  auto shown = [](CGCore* c) -> CGPrimitive* {
    auto* e = CGCast<CGABGraphIntroductor>(c);
    return e && CGHasState(e, CG_STATE_VISIBLE) ? e : nullptr;
  };
  if (innerH >= static_cast<int64_t>(c) * eh) {
    int64_t y = margin;
    for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
      if (CGPrimitive* e = shown(n)) {
        place(e, margin, y, innerW, eh);
        y += eh;
      }
    }
    return;
  }
  // Entries without room get an empty rectangle and keep their visible state, so a later, larger
  // layout finds them again.
  if (innerH < eh || innerW < ew) {
    for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
      if (CGPrimitive* e = shown(n)) place(e, 0, 0, 0, 0);
    }
    return;
  }
  // The search ends at the latest with one column per entry, since one row is known to fit. Seven
  // entries of height 12 in 40 pixels need 48 with two columns and 36 with three, so m becomes 3.
  // Columns may get narrower than the widest entry; its text is then cut.
  int64_t m = 2;
  int64_t cw = innerW / 2;
  while (innerH < eh * CeilDiv(c, m)) {
    ++m;
    cw = innerW / m;
  }
  int64_t x = margin, y = margin;
  for (CGCore* n = GetFirstChild(); n; n = n->GetNextSibling()) {
    CGPrimitive* e = shown(n);
    if (!e) continue;
    place(e, x, y, cw, eh);
    // Wraps when the next cell would pass the right edge. With margin 5 and three columns of 60
    // the edge is 185: from x = 65 the next cell ends at 185 and stays, from x = 125 it would end
    // at 245.
    if (m * cw + margin < x + 2 * cw) {
      y += eh;
      x = margin;
    } else {
      x += cw;
    }
  }
}

void CGABGraphIntroductorsBox::Layout() {
  FireEvent(CG_EVENT_LAYOUT);
  Arrange(false, 1);
}

// Entry heights and fonts are not scaled here; CGABGraph::ScalePrintLayout does that for each
// entry beforehand.
void CGABGraphIntroductorsBox::ScalePrintLayout(int scale) {
  FireEvent(CG_EVENT_LAYOUT);
  Arrange(true, scale);
}

void CGABGraphIntroductorsBox::PrintPaint(CDC* dc, CPrintInfo* info) { CGSkGroup::PrintPaint(dc, info); }

void CGABGraphIntroductorsBox::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  InflateRect(&r, -2, -2);
  CGDrawFrameRect(dc, r, printFrameWidth_, 0, CG_BLACK, CG_WHITE);
}

// ---- CGABGraphArea

CGABGraphArea::CGABGraphArea(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int filled,
                             COLORREF backColor)
    : CGGroup(parent, id, state, x, y, width, height, 0, filled, backColor) {}

void CGABGraphArea::ApplyStyleColor(const COLORREF* colors) {
  if (colors) ChartLineColor() = colors[0];
}

COLORREF CGABGraphArea::GetLineColor() { return ChartLineColor(); }

// Keeps the pointer for drawing, so the data must outlive its use here. The axis is computed only
// now: totals that change later need another call.
void CGABGraphArea::SetBarData(CGSumBarData* data) {
  data_ = data;
  axis_ = data ? ComputeABGraphAxis(data->GetMaximum(), data->GetMinimum(), divisions_) : SABGraphAxis{};
}

int CGABGraphArea::GetBarCount() const { return data_ ? std::max(0, data_->GetBarCount()) : 0; }

// Also sets the bar width that drawing and print scaling use, so it must run before them. With a
// base font of 12 the left margin is 104; 24 bars of 10 ask for 104 + 2 * 25 * 10 = 604 pixels,
// which makes the gaps as wide as the bars.
int CGABGraphArea::GetPreferredWidth() {
  barWidth_ = CGFontSizeType::IsNormal() ? 10 : 20;
  const int64_t b3 = CGGetBaseFontSize() / 3;
  const int64_t l = b3 * 26;
  const int64_t n = GetBarCount();
  return Clamp32(std::max(l + 2 * (n + 1) * barWidth_, l + b3 * 20));
}

int CGABGraphArea::GetPrintWidth(int scale) const {
  const int64_t b3 = CGGetBaseFontSize() / 3;
  const int64_t l = b3 * scale * 26;
  const int64_t n = GetBarCount();
  return Clamp32(std::max(l + 2 * (n + 1) * printBarWidth_, l + scale * b3 * 20));
}

// The width GetPrintWidth cannot go below, however narrow the bars are.
int CGABGraphArea::GetMinimumPrintWidth(int scale) const {
  const int64_t b3 = CGGetBaseFontSize() / 3;
  return Clamp32(b3 * scale * 26 + scale * b3 * 20);
}

// Draws axis and grid first and the columns last, so that the columns cover the grid. s is the
// print scale and is 1 on screen.
void CGABGraphArea::DrawChart(CDC* dc, const RECT& r, bool print, int s) {
  if (!dc || !data_) return;
  const int base = CGGetBaseFontSize();
  const int bm = print ? base * s : base;
  // Must match the margin in the width functions, including the division by 3 before multiplying,
  // or the bars would not fill the width asked for.
  const int l = print ? (base / 3) * s * 26 : (base / 3) * 26;
  const int w = print ? printBarWidth_ : barWidth_;
  const int n = GetBarCount();
  const int pw = (r.right - r.left) - l;
  // Two text heights stay free above for the status marks and four below for the time and date
  // labels.
  const int ph = (r.bottom - r.top) - 6 * bm;
  // A plot of 500 pixels with 24 bars of 10 gives (500 - 250) / 25 = 10. With too little room the
  // gap turns negative and the bars overlap.
  const int g = (pw - w * (n + 1)) / (n + 1);
  const int pitch = w + g;
  const int x0 = r.left + l;
  const int plotTop = r.top + 2 * bm;
  const int baseLine = r.bottom - 4 * bm;
  const COLORREF line = print ? CG_BLACK : ChartLineColor();
  const COLORREF grid = print ? kSeriesColor : ChartLineColor();
  CGFont* font = CGGetFont(bm, 0, 0);
  const double minimum = axis_.minimum, maximum = axis_.maximum, step = axis_.step;

  // 1, 2: the value axis and the grid.
  CGDrawLine(dc, x0, plotTop, x0, baseLine, 1, line);
  CGDrawGridLines(dc, RECT{x0, plotTop, x0 + pw, baseLine}, minimum, maximum, step, PS_SOLID, grid);

  // 3: the value labels, one text height apart at least.
  const int tm = TextHeight(dc, font);
  // The cap of 1000 keeps a tiny step from making an endless run of labels.
  const int labels = static_cast<int>(std::min(1000.0, std::ceil((maximum - minimum) / step))) + 1;
  int previous = -100;
  for (int i = 0; i <= labels; ++i) {
    // Labels stand on whole multiples of the step, not on the minimum itself; those outside the
    // plot are skipped below.
    const double v = std::floor(minimum / step) * step + i * step;
    const int y = plotTop + Clamp32(CGValueToPixelY(ph - 1, minimum, maximum, v));
    if (y < plotTop || y > plotTop + ph - 1) continue;
    // A label closer than one text height to the last one drawn is left out, so that the two do
    // not overlap.
    if (std::abs(previous - (y + tm / 2)) < tm) continue;
    CString text = FormatNumber(axis_.format, v);
    if (axis_.exponent) CGCompactNumberText(&text);
    CGApplyDecimalSeparator(&text);
    // The text stands on a line half its height below the value, which centres it on the grid
    // line.
    CGDrawTextAt(dc, x0, y + tm / 2, TA_RIGHT | TA_BOTTOM, line, font, text);
    previous = y + tm / 2;
  }

  // 4: the time axis.
  CGDrawLine(dc, x0, baseLine, x0 + pw, baseLine, 1, line);
  // From here on there is at least one bar, so the indexes 0 and n - 1 are valid.
  if (n <= 0) return;

  // Only the bars in the clip box are drawn: a chart of a year of hours is far wider than the
  // view.
  RECT clip{r.left, r.top, r.right, r.bottom};
  RECT box;
  if (!print && dc->GetClipBox(&box) != 0) clip = box;
  int firstBar = 0, lastBar = n - 1;
  if (pitch > 0) {
    // One bar more is taken on each side, so that the series lines reaching in from bars outside
    // the clip box are drawn too. The clamp keeps the indexes valid when the chart lies wholly
    // outside it.
    firstBar = std::clamp((clip.left - x0 - g - w) / pitch - 1, 0, n - 1);
    lastBar = std::clamp((clip.right - x0) / pitch + 1, 0, n - 1);
  }
  auto barLeft = [&](int i) { return x0 + g + i * pitch; };

  // 5: ticks.
  const int tick = print ? 3 * s : 3;
  for (int i = firstBar; i <= lastBar; ++i) {
    // The middle of the gap to the right of bar i.
    const int x = x0 + g + w + g / 2 + i * pitch;
    CGDrawLine(dc, x, baseLine, x, baseLine + tick, 1, line);
  }

  // 6: time labels every k bars, and the last bar's.
  CString label;
  data_->GetTimeLabel(0, &label);
  // The first label's width stands for all of them.
  const int k = ABGraphLabelStride(TextWidth(dc, font, label), pitch);
  auto timeLabel = [&](int i) {
    CString t;
    data_->GetTimeLabel(i, &t);
    const int left = barLeft(i) + w / 2;
    CGDrawTextInRect(dc, RECT{left, baseLine, left + pitch, r.bottom - 2 * bm}, 0, CG_ALIGN_CENTER, line, font, t, 0);
  };
  if (pitch <= 0) {
    // Bars without room of their own: only the first label.
    timeLabel(0);
  } else {
    // Starts on a multiple of k, so the same bars carry labels at any scroll position, and one
    // label early because a label reaches to the right. Stopping before n - k leaves room for the
    // last bar's: with n = 24 and k = 3 labels stand at 0, 3 and so on to 18, then at 23.
    for (int i = std::max(0, (firstBar / k - 1) * k); i < n - k && i <= lastBar + k; i += k) timeLabel(i);
    if (n / k >= 1) timeLabel(n - 1);
  }

  // 7: date labels of the first and the last bar.
  CString first;
  data_->GetDateLabel(0, &first);
  CGDrawTextInRect(dc, RECT{x0, r.bottom - 2 * bm, x0 + pw / 2, r.bottom}, 0, CG_ALIGN_LEFT, line, font, first, 0);
  // The last date is drawn only if half the plot holds a date, judged by the first one; otherwise
  // the two would run into each other.
  if (n > 1 && pw / 2 >= TextWidth(dc, font, first)) {
    CString last;
    data_->GetDateLabel(n - 1, &last);
    CGDrawTextInRect(dc, RECT{x0 + pw / 2, r.bottom - 2 * bm, x0 + pw, r.bottom}, 0, CG_ALIGN_RIGHT, line, font, last,
                     0);
  }

  // 8-10: the stacked columns, the status marks and the series lines.
  const int channels = data_->GetChannelCount();
  // chans and counts run in parallel; channels that are null are left out of both.
  std::vector<CGSumChannel*> chans;
  std::vector<bool> counts;
  CString firstUnit;
  for (int j = 0; j < channels; ++j) {
    CGSumChannel* c = data_->GetChannel(j);
    if (!c) continue;
    CString unit;
    c->GetUnit(&unit);
    if (chans.empty()) firstUnit = unit;
    chans.push_back(c);
    // Only values of the first channel's unit can be added up in one column. A channel of another
    // unit keeps its place in the lists but gets height 0.
    counts.push_back(unit == firstUnit);
  }
  std::vector<int> tops(chans.size()), previousTops(chans.size());
  // Piles up the channels of bar i from the base line and stores the upper edge of each one. Every
  // element of out is written, so its old contents do not matter.
  auto stack = [&](int i, std::vector<int>* out, bool fill) {
    int top = baseLine;
    for (size_t j = 0; j < chans.size(); ++j) {
      double value = 0;
      int status = 0;
      chans[j]->GetSample(i, &value, &status);
      // The negated comparison also catches NaN. Such a value adds no height, and the channel's
      // edge falls on the one below it.
      if (!(value >= 0) || !std::isfinite(value) || !counts[j]) value = 0;
      const int height = Clamp32(CGValueToPixelX(ph, minimum, maximum, value));
      if (fill && height > 0) {
        const COLORREF color = chans[j]->GetColor();
        CGDrawFrameRect(dc, RECT{barLeft(i), top - height, barLeft(i) + w, top}, 0, 1, color, color);
      }
      top -= height;
      (*out)[j] = top;
    }
  };
  for (int i = firstBar; i <= lastBar; ++i) {
    stack(i, &tops, true);
    if (!chans.empty()) {
      CString marks;
      // Only the first channel is asked for marks; they are centred over the bar, just above the
      // plot.
      chans[0]->GetStatusMarks(i, &marks);
      if (!marks.IsEmpty()) {
        const int tw = TextWidth(dc, font, marks);
        const int cx = barLeft(i) + w / 2;
        CGDrawTextInRect(dc, RECT{cx - tw / 2, baseLine - ph - tm, cx - tw / 2 + tw, baseLine - ph}, 0, CG_ALIGN_LEFT,
                         line, font, marks, 0);
      }
    }
    // The first bar drawn has no earlier edges to connect to; previousTops is filled only after
    // it.
    if (i > firstBar) {
      for (size_t j = 0; j < chans.size(); ++j) {
        CGDrawLine(dc, barLeft(i - 1) + w, previousTops[j], barLeft(i), tops[j], 1, kSeriesColor);
      }
    }
    // Hands this bar's edges to the next round without allocating; the next call overwrites the
    // other vector.
    std::swap(tops, previousTops);
  }
}

void CGABGraphArea::Draw(CDC* dc) {
  CGGroup::Draw(dc);
  RECT r;
  GetRectInRoot(&r);
  DrawChart(dc, r, false, 1);
}

void CGABGraphArea::PrintDraw(CDC* dc, CPrintInfo* info) {
  RECT r;
  GetPrintRectInRoot(&r);
  DrawChart(dc, r, true, CGGetPrintScale());
}

// ---- CGABGraphScreen

void CGABGraphScreen::Layout() {
  int64_t x = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* chart = CGCast<CGABGraphArea>(c);
    if (!chart) continue;
    const int w = chart->GetPreferredWidth();
    chart->SetPosSize(x, 0, w, GetHeight());
    x += w;
  }
  // The content is at least as wide as the view, so the background drawn for it also covers the
  // part behind the last chart.
  SetContentSize(std::max(x, GetWidth()), GetHeight());
}

// Sets the charts side by side and returns their total width, which ScalePrintLayout compares with
// the page.
int64_t CGABGraphScreen::PlacePrint(int scale) {
  int64_t x = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* chart = CGCast<CGABGraphArea>(c);
    if (!chart) continue;
    const int w = chart->GetPrintWidth(scale);
    chart->SetPrintPosSize(x, 0, w, GetPrintHeight());
    x += w;
  }
  SetPrintContentSize(std::max(x, GetPrintWidth()), GetPrintHeight());
  return x;
}

void CGABGraphScreen::ScalePrintLayout(int scale) {
  FireEvent(CG_EVENT_LAYOUT);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    // Starts from the screen bar width, so Layout must have set it through GetPreferredWidth.
    if (auto* chart = CGCast<CGABGraphArea>(c)) chart->SetPrintBarWidth(scale * chart->GetBarWidth());
  }
  printPasses_ = 0;
  int64_t total = PlacePrint(scale);
  // Each pass narrows every bar by 2 pixels, never below 1; the charts cannot get narrower than
  // their minimum width, so the loop ends when a pass narrows nothing.
  while (total > GetPrintWidth()) {
    bool narrowed = false;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* chart = CGCast<CGABGraphArea>(c);
      if (!chart) continue;
      const int before = chart->GetPrintWidth(scale);
      chart->SetPrintBarWidth(std::max(1, chart->GetPrintBarWidth() - 2));
      // Progress is judged by the chart's width, not the bar's: a chart at its minimum width no
      // longer counts even if its bars could still shrink. With 24 bars one pass saves 2 * 25 * 2
      // = 100 pixels.
      if (chart->GetPrintWidth(scale) < before) narrowed = true;
    }
    if (!narrowed) break;
    ++printPasses_;
    total = PlacePrint(scale);
  }
}

COLORREF CGABGraphScreen::GetBackColor() const { return CGPrimitive::GetBackColor(); }

void CGABGraphScreen::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  // The pattern is laid over the whole view first; the plain rectangle of the content, shifted by
  // the scroll position, then covers it as far as the content reaches.
  CGFillHalftoneRect(dc, r, CG_WHITE, CG_BLACK, 0);
  const CGSize64& content = GetContentSize();
  if (content.cx > 0 && content.cy > 0) {
    const CGPoint64& pos = GetScrollPosition();
    const RECT c{Clamp32(r.left - pos.x), Clamp32(r.top - pos.y), Clamp32(r.left - pos.x + content.cx),
                 Clamp32(r.top - pos.y + content.cy)};
    CGDrawFrameRect(dc, c, 0, 1, GetBackColor(), GetBackColor());
  }
}

// ---- CGABGraphScrollManager

bool CGABGraphScrollManager::CanWheelScroll(int delta) const {
  const CGScrollBar* bar = GetHScrollBar();
  if (!HasEffectiveState(CG_STATE_ACTIVE) || !bar || !bar->HasEffectiveState(CG_STATE_ACTIVE)) return false;
  int64_t x = 0, y = 0, vw = 0, vh = 0, cw = 0, ch = 0;
  GetScrollPos(&x, &y);
  GetViewSize(&vw, &vh);
  GetContentSize(&cw, &ch);
  // A positive delta scrolls towards the start and needs something hidden on the left, any other
  // needs something on the right. A view of 400 at 200 in a content of 600 is at its end.
  return delta > 0 ? x > 0 : vw + x < cw;
}

int CGABGraphScrollManager::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  CGScrollBar* bar = GetHScrollBar();
  if (!bar || !bar->HasEffectiveState(CG_STATE_ACTIVE)) return 0;
  int64_t x = 0, y = 0;
  GetScrollPos(&x, &y);
  // A delta of 120 moves one step left and -120 one step right; the integer division makes smaller
  // amounts move nothing.
  bar->SetValue(x + static_cast<int64_t>(delta / -120) * bar->GetStep());
  bar->RedrawBar();
  int64_t value = 0;
  // The value is read back from the bar, so the strip follows what the bar accepted and not what
  // was asked for.
  bar->GetValue(&value);
  ScrollToX(value);
  return 1;
}

void CGABGraphScrollManager::ScalePrintLayout(int scale) {
  FireEvent(CG_EVENT_LAYOUT);
  if (CGScroll* strip = GetScrollArea()) strip->SetPrintPosSize(0, 0, GetPrintWidth(), GetPrintHeight());
}

// ---- CGABGraph

CGABGraph::CGABGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGSkRowColumn(parent, id, state, x, y, width, height, 0, 0, CG_INHERIT_COLOR, 0, 0) {}

// Meant for one call: another one would add a second legend and a second strip as children. A null
// document leaves the graph empty.
void CGABGraph::Build(CGRMVReportDocument* document) {
  document_ = document;
  if (!document) return;
  std::vector<unsigned> kinds;
  document->GetReportKinds(kinds);
  // The first kind's data supplies the legend for all charts.
  first_ = kinds.empty() ? nullptr : document->GetSumBarData(static_cast<int>(kinds[0]));
  const int base = CGGetBaseFontSize();

  legend_ = new CGABGraphIntroductorsBox(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 1, 0x025E5E5E);
  const int mode = document->GetChannelNameMode();
  const int entries = first_ ? std::min(first_->GetChannelCount(), kABGraphMaxLegendEntries) : 0;
  for (int j = 0; j < entries; ++j) {
    CGSumChannel* channel = first_->GetChannel(j);
    // Stops at the first missing channel, so entry j always belongs to channel j; RefreshLegend
    // depends on that.
    if (!channel) break;
    auto* entry = new CGABGraphIntroductor(legend_, j, CG_STATE_ACTIVE, 0, 0, 80, 12, 20, base - 2);
    entry->SetColor(channel->GetColor());
    CString text;
    channel->GetLabel(mode, &text);
    entry->SetText(text);
  }

  manager_ = new CGABGraphScrollManager(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 16, 0, CG_INHERIT_COLOR);
  strip_ = new CGABGraphScreen(manager_, 0, CG_STATE_ACTIVE);
  auto* bar = new CGSkHScrollBar(manager_, 0, CG_STATE_ACTIVE, 0, 0, 0, 16, 16);
  bar->CreateParts(1);

  // One chart per kind; a kind the file lists twice still gets one.
  std::vector<CGSumBarData*> charted;
  for (unsigned kind : kinds) {
    CGSumBarData* data = document->GetSumBarData(static_cast<int>(kind));
    // A kind without data or without bars gets no chart.
    if (!data || data->GetBarCount() < 1) continue;
    if (std::find(charted.begin(), charted.end(), data) != charted.end()) continue;
    charted.push_back(data);
    auto* chart = new CGABGraphArea(strip_, static_cast<int>(kind), CG_STATE_ACTIVE, 0, 0, 0, 0, 1, 0x025E5E5E);
    chart->SetBarData(data);
  }
}

// Renews colours and texts in the order Build made the entries. Nothing is laid out here, so a
// text of another length gets its room only at the next Layout.
void CGABGraph::RefreshLegend() {
  if (!legend_ || !first_ || !document_) return;
  const int mode = document_->GetChannelNameMode();
  int j = 0;
  for (CGCore* c = legend_->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* entry = CGCast<CGABGraphIntroductor>(c);
    if (!entry) continue;
    CGSumChannel* channel = first_->GetChannel(j++);
    if (!channel) break;
    entry->SetColor(channel->GetColor());
    CString text;
    channel->GetLabel(mode, &text);
    entry->SetText(text);
  }
}

// Puts the legend on the right of a wide area and below a tall or square one; the scrolling strip
// gets the rest.
void CGABGraph::Layout() {
  FireEvent(CG_EVENT_LAYOUT);
  const bool normal = CGFontSizeType::IsNormal();
  if (legend_) {
    for (CGCore* c = legend_->GetFirstChild(); c; c = c->GetNextSibling()) {
      // The sizes are set before any measuring, since the legend's needs follow from the entry
      // heights.
      if (auto* e = CGCast<CGPrimitive>(c)) e->SetSize(normal ? 80 : 160, normal ? 12 : 24);
    }
  }
  if (manager_) manager_->SetBarThickness(normal ? 16 : 32);
  const int64_t W = GetWidth(), H = GetHeight();
  CGRect64 rest(0, 0, W, H);
  if (legend_ && CGHasState(legend_, CG_STATE_VISIBLE)) {
    legend_->ResetBoxes();
    // The legend should fit in what is left beside a square: at 800 by 500 that is 300 pixels. If
    // it needs more even with the smallest boxes, it still gets its full width and the strip gives
    // way.
    if (W > H) {
      int e = legend_->GetNeededWidth(Clamp32(H));
      while (W - H < e) {
        const bool more = legend_->ShrinkBoxes();
        e = legend_->GetNeededWidth(Clamp32(H));
        if (!more) break;
      }
      legend_->SetPosSize(W - e, 0, e, H);
      rest.right -= e;
    } else {
      int e = legend_->GetNeededHeight(Clamp32(W));
      if (H - W < e) {
        bool more = true;
        while (H - W < e && more) {
          more = legend_->ShrinkBoxes();
          e = legend_->GetNeededHeight(Clamp32(W));
        }
        if (H - W < e) {
          // Even the smallest boxes leave the legend taller than the room: take the boxes no
          // smaller than needed for that smallest height.
          const int smallest = e;
          legend_->ResetBoxes();
          e = legend_->GetNeededHeight(Clamp32(W));
          while (e > smallest && legend_->ShrinkBoxes()) e = legend_->GetNeededHeight(Clamp32(W));
          // The shrink that returns false ends the loop without a new measurement, so e may still
          // be the height before it; the minimum corrects that.
          e = std::min(e, smallest);
        }
      }
      legend_->SetPosSize(0, H - e, W, e);
      rest.bottom -= e;
    }
  }
  if (manager_) manager_->SetPosSize(rest.left, rest.top, rest.Width(), rest.Height());
}

void CGABGraph::ScalePrintLayout(int scale) {
  FireEvent(CG_EVENT_LAYOUT);
  const int64_t pw = GetPrintWidth(), ph = GetPrintHeight();
  int64_t y = 0;
  if (legend_ && CGHasState(legend_, CG_STATE_VISIBLE)) {
    if (CGFontSizeType::IsSavedModeLarge()) Layout();
    // Gives the entries their print height and font before GetPrintNeededHeight measures them.
    for (CGCore* c = legend_->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* e = CGCast<CGPrimitive>(c)) e->ScalePrintLayout(scale);
    }
    legend_->ResetPrintBoxes(scale);
    const int e = legend_->GetPrintNeededHeight(Clamp32(pw), scale);
    // On paper the legend stands above the charts over the full width, whatever the shape of the
    // page.
    legend_->SetPrintPosSize(0, 0, pw, e);
    y = e + 2 * static_cast<int64_t>(CGGetBaseFontSize());
  }
  // Twenty scaled pixels stay free at the bottom. With a height of 3000, a scale of 4 and y = 224
  // the charts get 3000 - 80 - 224 = 2696; a legend taller than the page leaves them 0, not a
  // negative height.
  if (manager_) manager_->SetPrintPosSize(0, y, pw, std::max<int64_t>(0, ph - 20 * static_cast<int64_t>(scale) - y));
}

}  // namespace ost
