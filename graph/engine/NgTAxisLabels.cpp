// The time axis's labels, its date and span boxes, its titles and the order in which its strip
// is drawn and printed.
#include <algorithm>
#include <cmath>

#include "foundation/ZoneTime.h"
#include "graph/Graph.h"
#include "graph/engine/NgTAxis.h"
#include "platform/WideFormat.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

// The 0x02 high byte is the Win32 PALETTERGB form, so these are palette-relative black and white
// rather than plain RGB values.
constexpr COLORREF kPrintBlack = 0x02000000;
constexpr COLORREF kPrintWhite = 0x02FFFFFF;

// Code in this file picks texts by position: 1 and 2 name the mode, 3 to 10 are the units of the
// span box, 18 and 20 to 29 are titles. Reordering or inserting an entry shifts those meanings,
// and SetTexts replaces the texts by the same positions.
const char16_t* const kDefaultTexts[kNgTAxisTextCount] = {
    u"Ready",      u"Relative Time", u"Absolute Time", u"sec/div",     u"min/div",     u"hour/div",
    u"hours/div",  u"day/div",       u"days/div",      u"month/div",   u"months/div",  u"SUN",
    u"MON",        u"TUE",           u"WED",           u"THU",         u"FRI",         u"SAT",
    u"[h:m:s]",    u"[DAY h:m:s]",   u"[M/D h:m]",     u"[D/M h:m]",   u"[D.M h:m]",   u"[Y/M/D]",
    u"[M/D/Y]",    u"[D/M/Y]",       u"[D.M.Y]",       u"[Y/M]",       u"[M/Y]",       u"[M.Y]"};

CString gTexts[kNgTAxisTextCount];
// False means gTexts must be filled from the defaults before it is read. Both are file-wide, so
// all axes share one set of texts.
bool gTextsSet = false;

void EnsureTexts() {
  if (gTextsSet) return;
  for (int i = 0; i < kNgTAxisTextCount; ++i) gTexts[i] = kDefaultTexts[i];
  gTextsSet = true;
}

// The text comes in by value, so the swap of '/' for '-' touches a copy and the shared text keeps
// its slashes.
CString Dashed(CString text) {
  text.Replace(u"/", u"-");
  return text;
}

CString Wide(const std::u16string& s) { return CString(s.c_str()); }

}  // namespace

void CGNgTAxis::SetTexts(const CString (&texts)[kNgTAxisTextCount]) {
  for (int i = 0; i < kNgTAxisTextCount; ++i) gTexts[i] = texts[i];
  gTextsSet = true;
}

// Only the flag is dropped here; the defaults are copied back by the next GetText, and until then
// gTexts still holds the old strings.
void CGNgTAxis::ResetTexts() { gTextsSet = false; }

// The result refers to the shared slot itself, so a later SetTexts changes what an earlier
// caller's reference reads. An index out of range gives an empty string instead of reading past
// the array.
const CString& CGNgTAxis::GetText(int index) {
  EnsureTexts();
  static const CString empty;
  return index >= 0 && index < kNgTAxisTextCount ? gTexts[index] : empty;
}

// Picks the largest unit that fits and cuts the number down to whole units: 5400 gives
// "1hour/div", 7200 gives "2hours/div". A month counts as 30 days (2592000 seconds). Negative,
// infinite and NaN input gives an empty string.
CString FormatSpanText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return CString();
  // The cap keeps the cast within int, since converting a larger double would be undefined.
  auto whole = [](double x) { return static_cast<int>(std::min(x, 2.0e9)); };
  const CString* unit;
  CString number;
  if (seconds < 0.1) {
    number = Wide(FormatWide(u"%.2f", seconds));
    unit = &CGNgTAxis::GetText(3);
  } else if (seconds < 1) {
    number = Wide(FormatWide(u"%.1f", seconds));
    unit = &CGNgTAxis::GetText(3);
  } else if (seconds < 60) {
    number = Wide(FormatWide(u"%d", whole(seconds)));
    unit = &CGNgTAxis::GetText(3);
  } else if (seconds < 3600) {
    number = Wide(FormatWide(u"%d", whole(seconds / 60)));
    unit = &CGNgTAxis::GetText(4);
  } else if (seconds < 86400) {
    number = Wide(FormatWide(u"%d", whole(seconds / 3600)));
    // The singular text holds below two full units, because the number is cut to 1 there. The day
    // and month branches follow the same rule.
    unit = &CGNgTAxis::GetText(seconds < 7200 ? 5 : 6);
  } else if (seconds < 2592000) {
    number = Wide(FormatWide(u"%d", whole(seconds / 86400)));
    unit = &CGNgTAxis::GetText(seconds < 172800 ? 7 : 8);
  } else {
    number = Wide(FormatWide(u"%d", whole(seconds / 2592000)));
    unit = &CGNgTAxis::GetText(seconds < 5184000 ? 9 : 10);
  }
  return number + *unit;
}

// The step chooses the title's precision and the order its layout. With printed set, the title
// comes from the fixed table, so texts given to SetTexts do not reach it. For example, step 86400
// with order 4 takes index 25, "[D/M/Y]", and returns "[D-M-Y]".
CString CGNgTAxis::TitleForStep(double step, int order, bool printed) {
  static const char16_t* const kPrinted[] = {u"[h:m:s]", u"[M/D h:m]", u"[M/D h:m]", u"[D/M h:m]", u"[D.M h:m]",
                                             u"[Y/M/D]", u"[M/D/Y]",   u"[D/M/Y]",   u"[D.M.Y]",   u"[Y/M]",
                                             u"[M/Y]",   u"[M/Y]",     u"[M.Y]"};
  // Order 4 (day-month-year with dashes) takes order 2's titles written with '-'.
  const bool dashed = order == 4;
  // Orders outside 0 to 4 are clamped, which keeps both index sums below inside their tables.
  const int o = dashed ? 2 : std::clamp(order, 0, 3);
  int index;  // into the shared texts
  int fixed;  // into the printed titles
  if (step < 3600) {
    index = 18;
    fixed = 0;
  } else if (step < 86400) {
    // Orders 0 and 1 share "[M/D h:m]" because the year is not shown. The printed table repeats
    // that title instead, so it can be indexed by a plain sum.
    index = o <= 1 ? 20 : 19 + o;
    fixed = 1 + o;
  } else if (step < 2592000) {
    index = 23 + o;
    fixed = 5 + o;
  } else {
    // Without a day, orders 1 and 2 read the same, "[M/Y]"; the printed table again holds it
    // twice, at 10 and 11.
    index = o == 0 ? 27 : (o == 3 ? 29 : 28);
    fixed = 9 + o;
  }
  CString title = printed ? CString(kPrinted[fixed]) : GetText(index);
  return dashed ? Dashed(title) : title;
}

void CGNgTAxis::UpdateTitle() {
  const CString title = TitleForStep(tickStep_, CGGetDateOrder(), false);
  SetTitle(&title);
}

// Returns nothing: the result goes to printTitle_. It uses the print tick step, which is held
// apart from the screen's tickStep_, so the two titles can differ.
void CGNgTAxis::GetTitleText() { printTitle_ = TitleForStep(printTickStep_, CGGetDateOrder(), true); }

void CGNgTAxis::ApplyMode() { SetText(GetText(mode_ == CG_TIME_RELATIVE ? 1 : 2)); }

// The label's detail follows the step: fractions of a second below 1, whole seconds below an hour,
// date and hour below a day, then a date, then year and month from 30 days up.
CString CGNgTAxis::FormatTickLabel(double t, double step) const {
  // The tick is rounded to the label's precision before it is split, so "%05.2f" never shows 60.
  const double unit = step < 0.1 ? 0.01 : (step < 1 ? 0.1 : 1.0);
  // With a step of 0.05, a time of 59.996 becomes 60.00 here, so the split gives the next minute
  // and 00.00 seconds.
  const double rounded = std::round(t / unit) * unit;
  const double whole = std::floor(rounded);
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone_, static_cast<int64_t>(std::clamp(whole, -1e13, 1e13)));
  // A zero year is taken as a failed conversion and gives an empty label.
  if (local.wYear == 0) return CString();
  const double seconds = local.wSecond + std::clamp(rounded - whole, 0.0, 0.999);
  if (step < 0.1) return Wide(FormatWide(u"%02d:%02d:%05.2f", local.wHour, local.wMinute, seconds));
  if (step < 1) return Wide(FormatWide(u"%02d:%02d:%04.1f", local.wHour, local.wMinute, seconds));
  if (step < 3600) return Wide(FormatWide(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond));
  CString text;
  const int order = CGGetDateOrder();
  const int names = CGGetMonthStyle() == 1 ? 1 : 0;
  if (step < 86400) {
    FormatDateText(kDateMonthDay, order, names, local, text);
    // The minutes are a literal ":00", so ticks for these steps have to fall on full local hours;
    // CollectLabels shifts the one-hour range by the zone bias for this.
    return text + Wide(FormatWide(u" %02d:00", local.wHour));
  }
  FormatDateText(step < 2592000 ? kDateYearMonthDay : kDateYearMonth, order, names, local, text);
  return text;
}

void CGNgTAxis::CollectLabels(int64_t left, int64_t right, double start, double end, double step, bool paper,
                              std::vector<SNgTickLabel>* out) const {
  out->clear();
  std::vector<SNgGridLine> lines, unused;
  // The same ticks as the grid (the same rules where they would be denser than pixels), with
  // steps below two hours from the local standard-time multiples.
  if (step >= 3600.0 && step < 7200.0) {
    // These checks keep the division and the loop count below meaningful. The list was cleared
    // first, so a refused range yields no labels.
    if (!std::isfinite(start) || !std::isfinite(end) || !(start < end) || right < left) return;
    // More than one step per pixel means several ticks would share a pixel, so none are listed.
    if ((end - start) / static_cast<double>(right - left + 1) > step) return;
    // Bias is in minutes with UTC = local + bias. For Bias -330, step 3600 and start 1000, the
    // floor gives 5 * 3600 - 19800 = -1800, which is 05:00 local time; plain UTC multiples would
    // fall on half hours there.
    const double bias = 60.0 * zone_.Bias;
    const double t0 = std::floor((start - bias) / step) * step + bias;
    // The first tick can lie almost a full step before start, so extra ticks are tried at the end;
    // the pixel test drops those outside the range.
    const double count = std::ceil((end - start) / step) + 1;
    for (int64_t k = 0; k <= static_cast<int64_t>(count); ++k) {
      const double t = t0 + static_cast<double>(k) * step;
      const int64_t x = SecondsToX(t, paper);
      if (x >= left && x <= right) lines.push_back(SNgGridLine{x, t});
    }
  } else {
    CollectGridLines(left, right, start, end, step, 0.0, paper, &lines, &unused);
  }
  for (const SNgGridLine& l : lines) out->push_back(SNgTickLabel{l.x, l.time, FormatTickLabel(l.time, step)});
}

// Labels are centred on their ticks from left to left + width - 1, and a null font leaves the DC's
// current font in use.
void CGNgTAxis::DrawLabels(CDC* dc, int64_t left, int y, int64_t width, double start, double end, double step,
                           COLORREF color, CGFont* font, bool paper) {
  if (!dc || width <= 0) return;
  std::vector<SNgTickLabel> labels;
  CollectLabels(left, left + width - 1, start, end, step, paper, &labels);
  CFont* previousFont = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(color);
  const uint32_t align = dc->SetTextAlign(TA_CENTER | TA_TOP);
  bool first = true;
  int64_t previousX = 0, previousWidth = 0;
  for (const SNgTickLabel& l : labels) {
    if (l.x < left || l.x > left + width - 1) continue;
    // Distances run between label centres, so equally wide labels keep at least 20 pixels between
    // them. After a label at 100 that is 50 wide, the next one drawn is at 170 or later; skipped
    // ticks do not move the reference.
    if (!first && l.x < previousX + previousWidth + 20) continue;
    const SIZE size = dc->GetTextExtent(l.text);
    dc->TextOut(static_cast<int>(l.x), y, l.text);
    first = false;
    previousX = l.x;
    previousWidth = size.cx;
  }
  dc->SetTextAlign(align);
  if (previousFont) dc->SelectObject(previousFont);
}

void CGNgTAxis::DrawDateBox(CDC* dc, int x, int y, COLORREF textColor, COLORREF backColor, CGFont* font,
                            double seconds) {
  // Written as a negated comparison so that NaN is refused together with negative times.
  if (!dc || !(seconds >= 0) || !std::isfinite(seconds)) return;
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone_, static_cast<int64_t>(std::min(seconds, 1e13)));
  if (local.wYear == 0) return;
  CString text;
  FormatDateText(kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle() == 1 ? 1 : 0, local, text);
  CFont* previousFont = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  const SIZE size = dc->GetTextExtent(text);
  if (previousFont) dc->SelectObject(previousFont);
  // The box is the measured text plus 4 by 2 pixels, matching the text offset of 2 and 1 below;
  // change these numbers together. Text is measured in the font it is drawn with.
  CGFillRect3D(dc, RECT{x, y, x + size.cx + 4, y + size.cy + 2}, 1, backColor, textColor, textColor);
  CGDrawTextAt(dc, x + 2, y + 1, TA_LEFT | TA_TOP, textColor, font, text);
}

// Anchored at its right edge: the box grows to the left as the text gets longer.
void CGNgTAxis::DrawSpanBox(CDC* dc, int rightX, int y, double step, COLORREF textColor, COLORREF backColor,
                            CGFont* font) {
  if (!dc) return;
  const CString text = FormatSpanText(step);
  CFont* previousFont = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  const SIZE size = dc->GetTextExtent(text);
  if (previousFont) dc->SelectObject(previousFont);
  CGFillRect3D(dc, RECT{rightX - size.cx - 4, y, rightX, y + size.cy + 2}, 1, backColor, textColor, textColor);
  CGDrawTextAt(dc, rightX - 2, y + 1, TA_RIGHT | TA_TOP, textColor, font, text);
}

void CGNgTAxis::Draw(CDC* dc) {
  if (!dc) return;
  GetLeftTime();
  CGRect64 r;
  CGPrimitive::GetRectInRoot(&r);
  DrawLabels(dc, r.left, static_cast<int>(r.bottom), r.right - r.left, spanStart_, spanEnd_, tickStep_, color_, font_,
             false);
  // Puts both boxes under the row of labels, which starts at r.bottom, with an overlap of one
  // pixel row.
  const int boxY = static_cast<int>(r.bottom) + fontSize_ - 1;
  int64_t graphLeft = r.left;
  if (CGGraph* graph = Graph()) {
    CGRect64 g;
    graph->GetRectInRoot(&g);
    graphLeft = g.left;
  }
  DrawDateBox(dc, static_cast<int>(graphLeft) + 1, boxY, color_, GetBackColor(), font_, std::trunc(spanStart_));
  if (gridShown_) {
    DrawGridLines(dc, r.left, static_cast<int>(r.top), r.right - 1, static_cast<int>(r.bottom), spanStart_, spanEnd_,
                  PS_SOLID, tickStep_, color_, 0.0, color_, false);
  }
  CPen pen(PS_SOLID, 1, color_);
  CPen* previous = dc->SelectObject(&pen);
  dc->MoveTo(static_cast<int>(r.left) - 1, static_cast<int>(r.top));
  // LineTo leaves out its end point, so the line covers r.left - 1 to r.right, one pixel beyond
  // the strip on either side.
  dc->LineTo(static_cast<int>(r.right) + 1, static_cast<int>(r.top));
  // The pen must leave the DC before it is destroyed at the end of the function.
  dc->SelectObject(previous);
  // Stays 0 without a plot screen or trip column, and the span box then ends at x 0, left of the
  // root's origin.
  int64_t spanRight = 0;
  if (plotScreen_ && tripColumn_) {
    CGRect64 p;
    plotScreen_->GetRectInRoot(&p);
    spanRight = p.right + tripColumn_->GetWidth() + 1;
  }
  DrawSpanBox(dc, static_cast<int>(spanRight), boxY, tickStep_, color_, GetBackColor(), font_);
  DrawCaption(dc);
}

// Follows the order of Draw with print rectangles, the print tick step and font, and fixed black
// on white in place of the axis colours.
void CGNgTAxis::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  GetVisibleTimeSpan();
  CGRect64 r;
  CGPrimitive::GetPrintRectInRoot(&r);
  // An empty print rectangle ends the call before anything is drawn, the caption included.
  if (r.right <= r.left || r.bottom <= r.top) return;
  DrawLabels(dc, r.left, static_cast<int>(r.bottom), r.right - r.left, spanStart_, spanEnd_, printTickStep_,
             kPrintBlack, printFont_, true);
  // lfHeight is negative when a font is given by character height, hence the absolute value.
  const int fontHeight = printFont_ ? std::abs(printFont_->GetLogFont().lfHeight) : fontSize_;
  const int boxY = static_cast<int>(r.bottom) + fontHeight - 1;
  int64_t graphLeft = r.left;
  if (CGGraph* graph = Graph()) {
    CGRect64 g;
    graph->GetPrintRectInRoot(&g);
    graphLeft = g.left;
  }
  DrawDateBox(dc, static_cast<int>(graphLeft) + 1, boxY, kPrintBlack, kPrintWhite, printFont_,
              std::trunc(spanStart_));
  if (gridShown_) {
    DrawGridLines(dc, r.left, static_cast<int>(r.top), r.right - 1, static_cast<int>(r.bottom), spanStart_, spanEnd_,
                  PS_SOLID, printTickStep_, kPrintBlack, 0.0, kPrintBlack, true);
  }
  CPen pen(PS_SOLID, printLineWidth_, kPrintBlack);
  CPen* previous = dc->SelectObject(&pen);
  dc->MoveTo(static_cast<int>(r.left), static_cast<int>(r.top));
  dc->LineTo(static_cast<int>(r.right), static_cast<int>(r.top));
  dc->SelectObject(previous);
  int64_t spanRight = 0;
  if (plotScreen_ && tripColumn_) {
    CGRect64 p, t;
    plotScreen_->GetPrintRectInRoot(&p);
    tripColumn_->GetPrintRect(&t);
    spanRight = p.right + (t.right - t.left);
  }
  DrawSpanBox(dc, static_cast<int>(spanRight), boxY, printTickStep_, kPrintBlack, kPrintWhite, printFont_);
  PrintCaption(dc);
}

}  // namespace ost
