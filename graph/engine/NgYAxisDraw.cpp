// The trend value axis on screen and paper: the header frame, the scale strip (labels, ticks,
// axis line), the vertical title, the grid across the plot and the print pass.
#include <algorithm>
#include <cmath>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Contrast.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kBlack = 0x02000000;
constexpr COLORREF kWhite = 0x02FFFFFF;

// The halved limits run from -1073741824 to 1073741823, so the difference of two results is at
// most 2147483647, which still fits an int. Callers can subtract or add two such edges without
// going through 64 bits.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// A rectangle whose edges (and so their sums and differences) stay well inside 32 bits.
RECT Bounded(const RECT& r) { return RECT{ToInt(r.left), ToInt(r.top), ToInt(r.right), ToInt(r.bottom)}; }
RECT Bounded(const CGRect64& r) { return RECT{ToInt(r.left), ToInt(r.top), ToInt(r.right), ToInt(r.bottom)}; }

// Lines (or labels) at `step` over `span` come at most one per pixel row of `pixels`: only then
// are they drawn (a step of 0 or one that is not finite never is).
bool AtMostOnePerPixel(double span, double step, int64_t pixels) {
  if (!std::isfinite(step) || step == 0.0 || !std::isfinite(span)) return false;
  // Span 100 at step 0.5 gives 200 lines: 200 rows pass, 199 do not. The sign of the step plays no
  // part, so a reversed axis is judged the same way, and a height of zero or less counts as one
  // row.
  return std::fabs(span / step) <= static_cast<double>(std::max<int64_t>(pixels, 1));
}

int TextHeight(CDC* dc, CGFont* font) {
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  TEXTMETRICW tm{};
  if (dc->GetTextMetrics(&tm)) return tm.tmHeight;
  // If the metrics cannot be read, the font's own height stands in. GDI font heights may be
  // negative, hence the absolute value.
  return std::abs(CGFont::GetHeight(font));
}

// Measures along the text's own direction. DrawTitleWith compares the result with the strip's
// height, not its width, because the title runs vertically.
int TextExtent(CDC* dc, CGFont* font, const CString& text) {
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  return dc->GetTextExtent(text).cx;
}

}  // namespace

// Below density 4 this is the dense step. From 4 on it is a coarser step picked by scale mode, and
// a custom step replaces that one if it is larger still: with step 10, a custom 25 gives 25, while
// a custom 5 leaves 10. PrintOwnGrid rules solid lines at this step in the dense mode.
double CGNgYAxis::GetLabelStep() const {
  double step = denseStep_;
  if (gridDensity_ >= 4) step = scaleMode_ == kNgScaleDense ? GetStep(3) : GetStep(0);
  if (gridDensity_ >= 4 && customOn_ && std::isfinite(customStep_) && std::fabs(customStep_) > std::fabs(step)) {
    // The stored custom step may have either sign. Here it takes the direction of the axis,
    // negative when the bottom value is above the top value.
    step = bottom_ > top_ ? -std::fabs(customStep_) : std::fabs(customStep_);
  }
  return step;
}

// One filled text is enough. DrawStateLabels prints the number for the state whose text is empty.
bool CGNgYAxis::UsesStateTexts() const {
  const CGNgYAxisManager* manager = Manager();
  return manager && manager->GetOption() && (!zeroText_.IsEmpty() || !oneText_.IsEmpty());
}

// ---- Screen

void CGNgYAxis::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  // The clip has to be set before Draw, since the header frame, labels and title reach outside the
  // axis's own rectangle and the buttons painted afterwards share the same clip.
  CGSetClipRect(dc, visible);
  Draw(dc);
  // The header buttons stand above the axis's own rectangle: they are drawn inside the axis's
  // clip, which reaches over the whole strip, not inside their own rectangles' parents.
  struct Walk {
    // An element is drawn before its children, and a hidden element hides its whole subtree. The
    // context is restored before the children are visited, so a child is not cut off by a clip its
    // parent set.
    static void Subtree(CDC* dc, CGPrimitive* e) {
      if (!(e->GetState() & CG_STATE_VISIBLE)) return;
      // Each part draws on the context as the axis left it (a part that changes the clip or the
      // selections leaves the next one unharmed).
      const int saved = dc->SaveDC();
      e->Draw(dc);
      dc->RestoreDC(saved);
      // Siblings are painted from last to first, so where two overlap the first child ends up on
      // top.
      for (CGCore* c = e->GetLastChild(); c; c = c->GetPrevSibling()) {
        if (CGPrimitive* child = CGCast<CGPrimitive>(c)) Subtree(dc, child);
      }
    }
  };
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (CGPrimitive* child = CGCast<CGPrimitive>(c)) Walk::Subtree(dc, child);
  }
}

// Works in the coordinates of Rect(), and HitTest and HitZone rely on it to take in the header
// area. With the margins 0, 2, 25, 10 from BuildParts, a rectangle 0,100 to 60,400 becomes 0,75 to
// 62,410. In the large font layout with font size 12 the top becomes 52 and the bottom 416.
void CGNgYAxis::GetFrameRect(CGRect64* out) const {
  const bool large = !CGFontSizeType::IsNormal();
  CGRect64 r = Rect();
  r.left -= marginLeft_;
  r.right += marginRight_;
  r.top -= marginTop_ + (large ? 23 : 0);
  r.bottom += marginBottom_ + (large ? fontSize_ / 2 : 0);
  *out = r;
}

// Takes root coordinates. The top and bottom are reckoned as in GetFrameRect, so a change to the
// margins or the large layout's extra height has to be made in both, or the drawn header and the
// area that reacts to the mouse drift apart.
void CGNgYAxis::DrawHeaderFrame(CDC* dc, const CGRect64& r) {
  const bool large = !CGFontSizeType::IsNormal();
  RECT f;
  f.left = ToInt(r.left + 2 + (large ? 4 : 0) - marginLeft_);
  f.right = ToInt(r.right + marginRight_ + 2 + (large ? 4 : 0));
  f.top = ToInt(r.top - marginTop_ - (large ? 23 : 0));
  f.bottom = ToInt(r.bottom + marginBottom_ + (large ? fontSize_ / 2 : 0));
  {
    // The plain fill comes first: it is the whole background when the skin has no image, and it
    // lies beneath the nine-patch otherwise.
    CBrush brush(GetBackColor());
    dc->FillRect(f, &brush);
  }
  const SNgYAxisFrameSkin& skin = FrameSkin();
  const SNgYAxisFrameRegion& region = large ? skin.large : skin.normal;
  const uint32_t imageId = large ? skin.largeImage : skin.normalImage;
  const uint32_t maskId = large ? skin.largeMask : skin.normalMask;
  // An image id of 0 means the skin has no frame picture, and empty cells cannot be cut into nine
  // parts. In both cases the plain fill remains. A missing mask is allowed and is passed on as
  // null.
  if (imageId != 0 && region.cellWidth > 0 && region.cellHeight > 0) {
    // The frame image holds its variants as cells: 0 for an enabled axis, 1 for one that is not.
    const int cell = (GetState() & CG_STATE_ENABLED) ? 0 : 1;
    const CBitmap* image = CGBitmap::GetBitmap(CGGetBitmap(static_cast<int>(imageId)));
    const CBitmap* mask = maskId ? CGBitmap::GetBitmap(CGGetBitmap(static_cast<int>(maskId))) : nullptr;
    if (image)
      CGDrawNinePatch(dc, f, image, mask, static_cast<int>(region.cellWidth), static_cast<int>(region.cellHeight),
                      static_cast<int>(region.insetX), static_cast<int>(region.insetY), static_cast<int>(region.insetX),
                      static_cast<int>(region.insetY), cell);
  }
  if (freeZone_) {
    // The grip of the band drag along the top and the bottom edge.
    for (int x = f.left + 5; x < f.right - 5; x += 2) {
      dc->SetPixel(x, f.top + 4, kBlack);
      dc->SetPixel(x, f.bottom - 5, kWhite);
    }
    // These rows start one pixel further left than the pair above, so black and white dots
    // interlock diagonally instead of forming columns. At the top the white row lies below the
    // black one, at the bottom edge the black row lies above the white.
    for (int x = f.left + 4; x < f.right - 4; x += 2) {
      dc->SetPixel(x, f.top + 5, kWhite);
      dc->SetPixel(x, f.bottom - 6, kBlack);
    }
  }
}

void CGNgYAxis::Draw(CDC* dc) {
  if (!dc) return;
  CGRect64 r;
  GetRectInRoot(&r);
  // The frame fills its whole rectangle, so it must be painted before the scale or it would cover
  // the labels and ticks.
  if (hover_) DrawHeaderFrame(dc, r);
  // The ticks take just the rightmost 6 pixels of the axis. Labels are right-aligned at the
  // strip's left edge and so extend into the rest of the width.
  RECT strip{ToInt(r.right - 6), ToInt(r.top), ToInt(r.right), ToInt(r.bottom)};
  // The channel's colour where it reads on the axis's background (a dark channel on the Dark
  // look's strip would not), else black or white.
  DrawScale(dc, strip, stripBackKnown_ ? ReadableTextColor(color_, stripBack_) : color_);
}

void CGNgYAxis::DrawLogLabels(CDC* dc, int x, int top, int height, COLORREF color, CGFont* font) const {
  if (!std::isfinite(lowerDecade_) || !std::isfinite(upperDecade_) || lowerDecade_ == upperDecade_) return;
  // The loop runs over whole decades around the range. For 0.5 to 200, about -0.3 to 2.3 in
  // decades, it goes from -1 to 3, and the row checks below drop the values that fall outside.
  const double from = std::floor(lowerDecade_), to = std::ceil(upperDecade_);
  // More decades than pixel rows: the labels would be denser than one per pixel.
  if (to - from > std::max(height, 1)) return;
  const int textHeight = TextHeight(dc, font);
  int perDecade = 1;
  // The labels for 2 and 5 are added when a decade is taller than three lines of text. A height of
  // 301 over two decades gives 150 pixels each, so with a text height of 14 (42 for three) the
  // labels run 1, 2, 5, 10, 20 and so on.
  if (from != to && 3.0 * textHeight < static_cast<double>(height - 1) / (to - from)) perDecade = 3;
  static constexpr double kMultipliers[] = {1.0, 2.0, 5.0};
  CString format, text;
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  for (double i = from; i <= to; i += 1) {
    if (exponent_) {
      format = labelFormat_;
    } else {
      // Decades below 1 pass their distance from 1 as the number of decimals, 2 for the decade -2,
      // so that 0.01 is not printed as 0. From decade 0 upwards none are needed.
      CGMakeFixedFormat(i < 0 ? static_cast<int>(-i) : 0, &format);
    }
    for (int j = 0; j < perDecade; ++j) {
      const double v = kMultipliers[j] * std::pow(10.0, i);
      const int64_t y = top + CGBoundedPixel(CGValueToPixelY(height - 1, lowerDecade_, upperDecade_, std::log10(v)));
      // Values grow within a decade while their rows move up, so once one is above the strip the
      // remaining multiples are too. A row below the strip is merely skipped, because later ones
      // may still fall inside.
      if (y < top) break;
      if (y > top + height - 1) continue;
      text.Format(format.c_str(), v);
      CGApplyDecimalSeparator(&text);
      if (exponent_ == 1) CGCompactNumberText(&text);
      // Bottom-aligned text is placed half a text height below the row, which centres the label on
      // its tick.
      CGDrawTextAt(dc, x, ToInt(y + textHeight / 2), TA_BOTTOM | TA_RIGHT, color, nullptr, text);
    }
  }
}

void CGNgYAxis::DrawStateLabels(CDC* dc, int x, int top, int height, COLORREF color, CGFont* font) const {
  const double span = top_ - bottom_;
  if (!HasSpan() || !std::isfinite(span)) return;
  const int textHeight = TextHeight(dc, font);
  // The first value is the multiple of the span at or beyond the bottom end, the second lies one
  // span further. For 0 to 1 these are 0 and 1. For a reversed axis from 1 to 0 the span is -1 and
  // they are 1 and 0.
  const double a = std::floor(bottom_ / span) * span;
  const double lowest = std::min(bottom_, top_);
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  // Far outside any row, so the first label is never taken for an overlap, yet halved so that y -
  // previous cannot overflow.
  int64_t previous = INT64_MIN / 2;
  CString text;
  for (double v : {a, a + span}) {
    const int64_t y = top + CGBoundedPixel(CGValueToPixelY(height - 1, bottom_, top_, v));
    if (y < top || y > top + height - 1) continue;
    if (std::llabs(y - previous) < textHeight) continue;
    // The zero text belongs to the numerically lower end, whichever way up the axis stands, so a
    // reversed axis shows it at the top. A state without a text falls back to its number.
    text = CompareFraction(v, lowest, 4) == 0 ? zeroText_ : oneText_;
    if (text.IsEmpty()) text.Format(u"%3.0lf", v);
    CGDrawTextAt(dc, x, ToInt(y + textHeight / 2), TA_BOTTOM | TA_RIGHT, color, nullptr, text);
    previous = y;
  }
}

// Draws labels and ticks for the screen, the drag image and paper alike; the caller chooses strip,
// colour and font. Labels need an expanded axis, while the ticks are drawn for a collapsed one as
// well.
void CGNgYAxis::DrawScaleIn(CDC* dc, const RECT& given, COLORREF color, CGFont* font, bool print) {
  const RECT strip = Bounded(given);
  const int top = strip.top, height = strip.bottom - strip.top;
  if (height <= 0) return;
  const double span = top_ - bottom_;
  if (expanded_ == kNgAxisExpanded) {
    if (scaleKind_ == kNgScaleLog) {
      DrawLogLabels(dc, strip.left, top, height, color, font);
    } else if (scaleKind_ == kNgScaleTwoState && UsesStateTexts()) {
      DrawStateLabels(dc, strip.left, top, height, color, font);
    } else if (HasSpan()) {
      // A two-state axis without state texts uses its whole span as the step, so numbers can
      // appear only at the two states and not in between.
      const double step = scaleKind_ == kNgScaleTwoState ? span : GetScaleStep();
      CString format = labelFormat_;
      if (print && scaleKind_ == kNgScaleTwoState) format = u"%3.0lf";
      if (AtMostOnePerPixel(span, step, height)) {
        DrawLabels(dc, strip.left, top, height, bottom_, top_, step, 0, color, font, format);
      }
    }
  }
  // Ticks across the strip.
  if (scaleKind_ == kNgScaleLog) {
    // The strip's bottom edge is exclusive, as usual for a RECT, but the line routines take the
    // last row itself, hence the minus one. The labels above use height - 1 for the same reason,
    // which keeps text and ticks on the same rows.
    DrawLogGrid(dc, strip.left, top, strip.right, strip.bottom - 1, lowerDecade_, upperDecade_, color, font);
  } else if (HasSpan()) {
    GridLines(dc, strip.left, top, strip.right, strip.bottom - 1,
              scaleKind_ == kNgScaleTwoState ? span : GetScaleStep(), PS_SOLID, color);
  }
}

void CGNgYAxis::DrawScale(CDC* dc, const RECT& strip, COLORREF color) {
  if (!dc) return;
  const RECT b = Bounded(strip);
  DrawScaleIn(dc, b, color, font_, false);
  CGDrawLine(dc, b.right - 1, b.top, b.right - 1, b.bottom - 1, 1, color);
  DrawTitle(dc, b, color);
}

void CGNgYAxis::DrawTitleWith(CDC* dc, const RECT& given, COLORREF color, CGFont* font, int gapScale, int unitSize) {
  const RECT strip = Bounded(given);
  CString name;
  // Source 2 shows the axis's own caption. Otherwise labelKind_ picks one of the three texts from
  // SetChannelTexts, and an index outside 0 to 2 leaves the name empty.
  if (titleSource_ == 2) {
    name = caption_;
  } else if (labelKind_ >= 0 && labelKind_ <= 2) {
    name = channelTexts_[labelKind_];
  }
  // Despite its name, title_ holds the unit: ApplySetting fills it from the record's unit field.
  const CString& unit = title_;
  int x = strip.left - 2 * gapScale;
  // With labels showing, the title moves left past them, allowing half the font size for each unit
  // of labelWidth_. Font size 12 and a label width of 6 give 36 pixels, on top of the fixed gap.
  if (expanded_ == kNgAxisExpanded) x -= unitSize * labelWidth_ / 2;
  const int height = strip.bottom - strip.top;
  if (height <= 0) return;
  const CString bracketed = unit.IsEmpty() ? CString() : CString(u"[") + unit + CString(u"]");
  CString fitting;
  // Tried in order: name with unit, nothing if the unit alone is too long, the unit alone if no
  // room for a name is left, else the split below. At height 100 and gap scale 1, a full text of
  // 140 with a bracketed unit of 30 is split, and the name gets 100 - 6 - 30 = 64 pixels.
  bool fits = false;
  if (unit.IsEmpty()) {
    fits = TextExtent(dc, font, name) <= height;
    fitting = name;
  } else {
    const CString full = name + bracketed;
    if (TextExtent(dc, font, full) <= height) {
      fits = true;
      fitting = full;
    } else if (TextExtent(dc, font, bracketed) > height) {
      return;  // not even the unit fits: no title at all
    } else if (TextExtent(dc, font, unit + CString(u"[ ]")) >= height - 6 * gapScale) {
      fits = true;
      fitting = bracketed;
    }
  }
  if (fits) {
    if (!fitting.IsEmpty()) {
      CGDrawTextAt(dc, x, (strip.top + strip.bottom) / 2, TA_BOTTOM | TA_CENTER, color, font, fitting);
    }
    return;
  }
  // Split: the unit from the top, the name cut below it, three squares marking the cut.
  int w = 0;
  if (!unit.IsEmpty()) {
    w = TextExtent(dc, font, bracketed);
    // The title font is turned by 90 degrees and reads upwards, so right alignment puts the end of
    // the text at the given y. The unit therefore hangs down from the top of the strip.
    CGDrawTextAt(dc, x, strip.top, TA_BOTTOM | TA_RIGHT, color, font, bracketed);
  }
  CString cut = name;
  SIZE cutSize{};
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    CGFitTextToWidth(&cutSize, font, height - 6 * gapScale - w, &cut);
  }
  // Six gap units stay free between the unit and the end of the cut name. The squares marking the
  // cut go into that space.
  const int y = strip.top + w + 6 * gapScale;
  CGDrawTextAt(dc, x, y, TA_BOTTOM | TA_RIGHT, color, font, cut);
  if (cut.IsEmpty()) return;
  // The squares grow with the text, so they stay visible at print resolution, and the lower bound
  // keeps them at one pixel or more. With size 1 and y at 36 they sit on rows 36, 34 and 32.
  const int e = std::max(1, static_cast<int>(cutSize.cy) / std::max(1, CGGetBaseFontSize()));
  CBrush brush(color);
  for (int k : {0, 2, 4}) {
    RECT square{x, y - k * e, x + e, y - k * e + e};
    dc->FillRect(square, &brush);
  }
}

void CGNgYAxis::DrawTitle(CDC* dc, const RECT& strip, COLORREF color) {
  if (!dc) return;
  DrawTitleWith(dc, strip, color, titleFont_, 1, fontSize_);
}

// Surrounds the axis with its margins and 2 more pixels. Normalizing matters during an edge drag,
// because OnMouseMove may carry the top edge below the bottom one.
void CGNgYAxis::GetDragFrame(CGRect64* out) const {
  CGRect64 r;
  GetRectInRoot(&r);
  CGRect64 f(r.left - 2 - marginLeft_, r.top - 2 - marginTop_, r.right + 2 + marginRight_,
             r.bottom + 2 + marginBottom_);
  f.NormalizeRect();
  *out = f;
}

void CGNgYAxis::DrawDragFrame(CDC* dc) {
  if (!dc) return;
  // The previous image goes first, even if the axis is no longer shown. DrawFocusRect inverts
  // pixels, so a frame that is not removed would stay behind or cancel against the new one.
  if (dragFrameShown_) EraseDragImage(dc);
  if (!IsShownAxis()) return;
  CGRect64 f;
  GetDragFrame(&f);
  dc->DrawFocusRect(ClipToRECT(f));
  CGRect64 r;
  GetRectInRoot(&r);
  RECT strip{ToInt(r.right - 6), ToInt(r.top), ToInt(r.right), ToInt(r.bottom)};
  DrawScaleIn(dc, strip, color_, font_, false);
  RECT shifted = strip;
  OffsetRect(&shifted, 1, 1);
  // A second scale in black, offset by one pixel right and down, sets the dragged scale off from
  // the curves beneath it.
  DrawScaleIn(dc, shifted, kBlack, font_, false);
  CGSetDragRect(f);
  lastDragFrame_ = f;
  // Tells the next call that there is an image to erase. OnLButtonDown and OnLButtonUp clear it at
  // the ends of a drag.
  dragFrameShown_ = true;
}

// ---- Grid across the plot

void CGNgYAxis::GridLines(CDC* dc, int left, int top, int right, int bottom, double step, int penStyle,
                          COLORREF color) const {
  // The bottom argument is the last row to draw on, not one past it. The density check also bounds
  // the loop below: its count cannot exceed the number of rows, or 1 for a very low plot.
  if (!HasSpan() || !AtMostOnePerPixel(top_ - bottom_, step, bottom - top)) return;
  // The multiples of the step between the ends, each row bounded before it is offset: a step far
  // coarser than the range (a custom step) lands far outside and is skipped, never wrapped.
  const double s = std::fabs(step);
  // For the range 3 to 17 and step 5 the first index is 0 and the count 3, so the loop tries 0, 5,
  // 10, 15 and 20, and the row check drops 0 and 20. The extra turn covers ranges that do not
  // start on a multiple.
  const double first = std::floor(std::min(bottom_, top_) / s);
  const double count = std::ceil(std::fabs(top_ - bottom_) / s);
  if (!std::isfinite(first) || !std::isfinite(count)) return;
  CPen pen(penStyle, 1, color);
  draw::Selection<CPen> selection(dc, &pen);
  for (int64_t i = 0; i <= static_cast<int64_t>(count) + 1; ++i) {
    // Each value is computed from its index instead of by repeated adding, so rounding errors do
    // not build up along the axis.
    const double v = (first + static_cast<double>(i)) * s;
    const int64_t y = top + CGBoundedPixel(CGValueToPixelY(bottom - top, bottom_, top_, v));
    if (y < top || y > bottom) continue;
    dc->MoveTo(left, static_cast<int>(y));
    dc->LineTo(right, static_cast<int>(y));
  }
}

void CGNgYAxis::DrawDecadeLines(CDC* dc, int left, int top, int right, int bottom, double lowerDecade,
                                double upperDecade, double multiplier, int penStyle, COLORREF color) const {
  // Writing the last test as a negated comparison also rejects a multiplier that is not a number,
  // before its logarithm is taken.
  if (!dc || !std::isfinite(lowerDecade) || !std::isfinite(upperDecade) || lowerDecade == upperDecade ||
      !(multiplier > 0)) {
    return;
  }
  const double from = std::floor(lowerDecade), to = std::ceil(upperDecade);
  if (to - from > std::max(1, bottom - top)) return;
  CPen pen(penStyle, 1, color);
  draw::Selection<CPen> selection(dc, &pen);
  // One line per decade at multiplier times ten to the i: a multiplier of 2 gives 0.2, 2, 20 and
  // so on. Rows move up as i grows, so the first one above the plot ends the loop.
  for (double i = from; i <= to; i += 1) {
    const int64_t y =
        top + CGBoundedPixel(CGValueToPixelY(bottom - top, lowerDecade, upperDecade, std::log10(multiplier) + i));
    if (y < top) break;
    if (y > bottom) continue;
    dc->MoveTo(left, ToInt(y));
    dc->LineTo(right, ToInt(y));
  }
}

void CGNgYAxis::LogLines(CDC* dc, int left, int top, int right, int bottom, int penStyle, COLORREF color) const {
  if (!std::isfinite(lowerDecade_) || !std::isfinite(upperDecade_) || lowerDecade_ == upperDecade_) return;
  // Three decades on 200 rows ask for 30 lines and get the full grid. Eight decades on 60 rows
  // would ask for 80, so just the powers of ten are drawn.
  const double decades = std::ceil(upperDecade_) - std::floor(lowerDecade_);
  // Ten lines a decade only where they come at most one per pixel row; else the powers of ten.
  if (10.0 * decades <= std::max(bottom - top, 1)) {
    CGDrawLogGridLines(dc, left, top, right, bottom, lowerDecade_, upperDecade_, penStyle, color);
  } else {
    DrawDecadeLines(dc, left, top, right, bottom, lowerDecade_, upperDecade_, 1.0, penStyle, color);
  }
}

// Draws the fine lines first and the major ones last, so a row that belongs to both shows the
// major colour. Logarithmic and two-state axes have no such pair of steps and return early.
void CGNgYAxis::DrawOwnGrid(CDC* dc, int left, int right) {
  if (!dc) return;
  CGRect64 r;
  GetRectInRoot(&r);
  const int top = ToInt(r.top), bottom = ToInt(r.bottom - 1);
  if (bottom <= top) return;
  const SNgYAxisFrameSkin& skin = FrameSkin();
  if (scaleKind_ == kNgScaleLog) {
    LogLines(dc, left, top, right, bottom, PS_SOLID, skin.majorGrid);
    return;
  }
  if (!HasSpan()) return;
  const double span = top_ - bottom_;
  if (scaleKind_ == kNgScaleTwoState) {
    GridLines(dc, left, top, right, bottom, span, PS_SOLID, skin.majorGrid);
    return;
  }
  const double signedCustom = bottom_ > top_ ? -std::fabs(customStep_) : std::fabs(customStep_);
  // A span of 1000 with a custom step of 2 asks for 500 lines; on 400 rows GridLines would refuse
  // them, so a framed block stands in. A custom step of 0 or one that is not finite goes to the
  // other branch, where GridLines draws nothing for it.
  if (customOn_ && std::isfinite(customStep_) && customStep_ != 0.0 &&
      std::fabs(span) / std::fabs(customStep_) >= static_cast<double>(r.bottom - r.top)) {
    // Custom lines denser than the pixels: the band as one framed block.
    RECT band{left, top, right, bottom + 1};
    CGDrawFrameRect(dc, band, 1, 1, skin.majorGrid, skin.fineGrid);
  } else {
    GridLines(dc, left, top, right, bottom, customOn_ ? signedCustom : denseStep_, PS_SOLID, skin.fineGrid);
  }
  GridLines(dc, left, top, right, bottom, GetMajorOrCustomStep(), PS_SOLID, skin.majorGrid);
}

// The plain variant of DrawOwnGrid: one caller-given colour and a single step, with no custom or
// major lines.
void CGNgYAxis::DrawGrid(CDC* dc, int left, int right, COLORREF color) {
  if (!dc) return;
  CGRect64 r;
  GetRectInRoot(&r);
  const int top = ToInt(r.top), bottom = ToInt(r.bottom - 1);
  if (bottom <= top) return;
  if (scaleKind_ == kNgScaleLog) {
    LogLines(dc, left, top, right, bottom, PS_SOLID, color);
  } else {
    GridLines(dc, left, top, right, bottom, scaleKind_ == kNgScaleTwoState ? top_ - bottom_ : denseStep_, PS_SOLID,
              color);
  }
}

void CGNgYAxis::PrintOwnGrid(CDC* dc, int left, int right) {
  if (!dc) return;
  CGRect64 r;
  GetPrintRectInRoot(&r);
  const int top = ToInt(r.top), bottom = ToInt(r.bottom - 1);
  if (bottom <= top) return;
  if (scaleKind_ == kNgScaleLog) {
    LogLines(dc, left, top, right, bottom, PS_DOT, kBlack);
    // Solid lines go over the dotted ones at the powers of ten. Black is used for both, so the
    // line style has to tell the decades from the lines between.
    DrawDecadeLines(dc, left, top, right, bottom, lowerDecade_, upperDecade_, 1.0, PS_SOLID, kBlack);
    return;
  }
  if (!HasSpan()) return;
  const double span = top_ - bottom_;
  if (scaleKind_ == kNgScaleTwoState) {
    GridLines(dc, left, top, right, bottom, span, PS_SOLID, kBlack);
    return;
  }
  const double signedCustom = bottom_ > top_ ? -std::fabs(customStep_) : std::fabs(customStep_);
  if (customOn_ && std::isfinite(customStep_) && customStep_ != 0.0 &&
      std::fabs(span) / std::fabs(customStep_) >= static_cast<double>(r.bottom - r.top)) {
    RECT band{left, top, right, bottom + 1};
    CGDrawFrameRect(dc, band, 1, 1, FrameSkin().majorGrid, kBlack);
  } else {
    GridLines(dc, left, top, right, bottom, customOn_ ? signedCustom : denseStep_, PS_DOT, kBlack);
  }
  GridLines(dc, left, top, right, bottom, GetMajorOrCustomStep(), PS_SOLID, kBlack);
  // In the dense mode the lines at the label step are drawn solid too, over the dotted fine grid.
  if (scaleMode_ == kNgScaleDense) GridLines(dc, left, top, right, bottom, GetLabelStep(), PS_SOLID, kBlack);
}

void CGNgYAxis::PrintGrid(CDC* dc, int left, int right, COLORREF color) {
  if (!dc) return;
  CGRect64 r;
  GetPrintRectInRoot(&r);
  const int top = ToInt(r.top), bottom = ToInt(r.bottom - 1);
  if (bottom <= top) return;
  if (scaleKind_ == kNgScaleLog) {
    LogLines(dc, left, top, right, bottom, PS_DOT, color);
  } else {
    GridLines(dc, left, top, right, bottom, scaleKind_ == kNgScaleTwoState ? top_ - bottom_ : denseStep_, PS_DOT,
              color);
  }
}

// ---- Paper

COLORREF CGNgYAxis::GetPrintColor() const { return CGIsColorPrint() ? color_ : kBlack; }

// The base class scales the rectangle first. Its left edge and width are kept, while top and
// height are worked out anew from the band fractions, so the axis lines up with the printed plot
// area.
void CGNgYAxis::ScalePrintLayout(int scale) {
  CGYAxis::ScalePrintLayout(scale);
  // An axis outside a value-axis strip keeps its scaled rectangle: it has no plot area to
  // follow.
  if (!Manager()) return;
  int64_t top = 0, height = 0;
  GetPrintPlotArea(&top, &height);
  auto row = [height](double fraction) {
    if (!std::isfinite(fraction)) fraction = 0.0;
    // Rounds to the nearest row: at height 1000 the fractions 0.25 and 0.6667 give 250 and 667.
    // The clamp must come before the cast, since converting a double that does not fit an int64_t
    // is undefined.
    const double v = std::floor(static_cast<double>(height) * fraction + 0.5);
    return static_cast<int64_t>(std::clamp(v, -1e12, 1e12));
  };
  const int64_t t = row(bandTop_), b = row(bandBottom_);
  CGRect64 p = PrintRect();
  SetPrintPosSize(p.left, top + t, p.Width(), std::max<int64_t>(b - t, 0));
}

void CGNgYAxis::PrintDraw(CDC* dc, CPrintInfo* info) {
  // The flag works for one pass only and is set again here, before the context is checked, so a
  // skipped axis comes back without the caller's help.
  if (!printEnabled_) {
    // Left out of this pass by the print layout: printed again from the next one.
    printEnabled_ = true;
    return;
  }
  if (!dc) return;
  const COLORREF color = GetPrintColor();
  CGRect64 r;
  GetPrintRectInRoot(&r);
  const RECT strip = Bounded(r);
  // Unlike on screen, the strip is the full print rectangle and not its last 6 pixels, so the
  // ticks span its whole width.
  DrawScaleIn(dc, strip, color, printFont_, true);
  {
    CPen pen(PS_SOLID, std::max(1, printLineWidth_), color);
    draw::Selection<CPen> selection(dc, &pen);
    dc->MoveTo(strip.right - 1, strip.top);
    // LineTo leaves out its end point, so drawing to the exclusive bottom edge reaches the last
    // row.
    dc->LineTo(strip.right - 1, strip.bottom);
  }
  PrintTitle(dc, color);
}

void CGNgYAxis::PrintTitle(CDC* dc, COLORREF color) {
  if (!dc) return;
  CGRect64 r;
  GetPrintRectInRoot(&r);
  const int scale = CGGetPrintScale();
  // The same measure DrawTitle takes from the screen font, here in printer units: either the
  // screen size times the print scale or the separate print font size. It decides how far the
  // title keeps clear of the labels.
  const int unit = GetPrintFontFollowsScreen() ? fontSize_ * scale : GetPrintFontSize();
  DrawTitleWith(dc, Bounded(r), color, printTitleFont_, scale, unit);
}

}  // namespace ost
