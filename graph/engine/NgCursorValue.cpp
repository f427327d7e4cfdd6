/*
 * Turns a cursor reading into a value box and paints it on screen or paper. SetReading stores the
 * side, the anchor and the finished texts; Layout or ScalePrintLayout then derives the rectangle
 * from the anchor, and Draw or PrintDraw paints the stored texts into it. A new reading therefore
 * needs a new layout before it is drawn. Whether the box has one value row or two is asked of the
 * channel at layout and again at drawing, so the channel's kind must stay the same between them.
 * The screen colours lie in two records shared by every box.
 */
#include "graph/engine/NgCursorValue.h"

#include <algorithm>
#include <cmath>

#include "foundation/PreciseTime.h"
#include "platform/Locale.h"
#include "platform/WideFormat.h"
#include "platform/gdi/GdiPlus.h"
#include "ui/framework/Channel.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Both records start as all zeros, which is alpha 0: the panel stays invisible until colours are
// installed.
struct BoxSkins {
  SNgCursorValueSkin first, second;
};
// Created on the first call, so it can be used from other static initialisers whatever their
// order.
BoxSkins& Skins() {
  static BoxSkins skins;
  return skins;
}

}  // namespace

// The constructor's width is kept apart from the rectangle because both layouts compute from it;
// the height given here is replaced by the first layout.
CGNgCursorValue::CGNgCursorValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height), width_(width) {
  font_ = CGGetFont(CGGetBaseFontSize(), 0, 0);
}

// Hands out the shared record itself, so a write through it changes every box with the same
// skin-set flag.
SNgCursorValueSkin& CGNgCursorValue::SkinRecord(bool first) { return first ? Skins().first : Skins().second; }
void CGNgCursorValue::SetSkins(const SNgCursorValueSkin& first, const SNgCursorValueSkin& second) {
  Skins().first = first;
  Skins().second = second;
}
const SNgCursorValueSkin& CGNgCursorValue::GetSkin(bool first) { return SkinRecord(first); }
void CGNgCursorValue::ResetSkins() { Skins() = BoxSkins{}; }

// Changes the shared record, not just this box, so the skin set has to be chosen first. 25 percent
// gives 0.75 x 255 = 191.25, cut to alpha 191; the colour bits stay as they are.
void CGNgCursorValue::SetTransparency(int percent) {
  // Any percent is taken; only the low 8 bits of the product become the alpha.
  const double opacity = 1.0 - static_cast<double>(percent) / 100.0;
  // Goes through a signed 64-bit integer because a percent above 100 makes the product negative,
  // and converting a negative double straight to an unsigned type is undefined. 200 percent gives
  // -255, whose low byte is 1.
  const auto product = static_cast<int64_t>(std::clamp(opacity * 255.0, -1.0e15, 1.0e15));
  const uint32_t alpha = static_cast<uint32_t>(product) & 0xFFu;
  SNgCursorValueSkin& skin = SkinRecord(skinSet_);
  for (uint32_t* c : {&skin.gradientTop, &skin.gradientBottom, &skin.frame}) *c = (*c & 0x00FFFFFFu) | (alpha << 24);
}

// A failed font lookup keeps the font in use.
void CGNgCursorValue::SetLogFont(const LOGFONTW& logFont) {
  if (CGFont* font = CGGetFontIndirect(logFont)) font_ = font;
}

void CGNgCursorValue::GetVisiblePrintRect(RECT* out) const {
  if (const CGPrimitive* parent = ParentElement()) {
    parent->GetVisiblePrintRect(out);
  } else {
    CGPrimitive::GetVisiblePrintRect(out);
  }
}

// Converts a copy, so the stored texts, and what their getters answer, keep the separator they
// were formatted with.
CString CGNgCursorValue::Shown(const CString& text) {
  CString shown = text;
  CGApplyDecimalSeparator(&shown);
  return shown;
}

// The fill starts one pixel inside and ends before the right and bottom frame lines, so a
// translucent gradient is not blended over the frame.
void CGNgCursorValue::DrawPanel(CDC* dc, const RECT& r, const SNgCursorValueSkin& skin) {
  gdiplus::Graphics g(dc);
  const auto argb = [](uint32_t c) { return gdiplus::Color(c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); };
  const float l = static_cast<float>(r.left), t = static_cast<float>(r.top);
  const float w = static_cast<float>(r.right - r.left), h = static_cast<float>(r.bottom - r.top);
  gdiplus::LinearGradientBrush brush(gdiplus::PointF{l, t}, gdiplus::PointF{l, t + h}, argb(skin.gradientTop),
                                     argb(skin.gradientBottom));
  gdiplus::Pen pen(argb(skin.frame), 1.0f);
  g.DrawRectangle(&pen, l, t, w, h);
  g.FillRectangle(&brush, l + 1, t + 1, w - 1, h - 1);
}

void CGNgCursorValue::Draw(CDC* dc) {
  if (!dc || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRectInRoot(&r);
  DrawPanel(dc, r, SkinRecord(skinSet_));
  CGDrawFrameRect(dc, RECT{r.left + 3, r.top + 3, r.left + 13, r.top + 13}, 1, 1, CG_BLACK, colour_);
  // The title; cut with an ellipsis, keeping room for it, when it does not fit.
  RECT title{r.left + 16, r.top, r.right, r.top + 16};
  // This copy is only measured: if fitting shortened it, the title is too wide. The drawing calls
  // get the full title.
  CString fitted = title_;
  SIZE size{};
  CGFitTextToWidth(&size, font_, title.right - title.left, &fitted);
  if (fitted.GetLength() < title_.GetLength()) {
    const int base = std::max(CGGetBaseFontSize(), 1);
    // The room kept grows with the font: 6 pixels when its height equals the base size, 12 at
    // twice that.
    title.right -= CGFont::GetHeight(font_) * 6 / base;
    CGDrawTextWithEllipsis(dc, title, CG_BLACK, font_, title_);
  } else {
    CGDrawTextInRect(dc, title, 0, CG_ALIGN_LEFT, CG_BLACK, font_, title_, 0);
  }
  const bool twoLines = GetChannelKind() == kNgDataKindMinMax;
  if (twoLines) {
    CGDrawTextAt(dc, r.left + 3, r.top + 16, TA_LEFT | TA_TOP, CG_BLACK, font_, u"Max:");
    CGDrawTextAt(dc, r.right - 3, r.top + 16, TA_RIGHT | TA_TOP, CG_BLACK, font_, Shown(maximumText_));
    CGDrawTextAt(dc, r.left + 3, r.top + 32, TA_LEFT | TA_TOP, CG_BLACK, font_, u"Min:");
    CGDrawTextAt(dc, r.right - 3, r.top + 32, TA_RIGHT | TA_TOP, CG_BLACK, font_, Shown(valueText_));
  } else {
    CGDrawTextAt(dc, r.left + 3, r.top + 16, TA_LEFT | TA_TOP, CG_BLACK, font_, u"Val:");
    CGDrawTextAt(dc, r.right - 3, r.top + 16, TA_RIGHT | TA_TOP, CG_BLACK, font_, Shown(valueText_));
  }
}

// Only sizes and gaps are scaled; the anchor must already be in page pixels. With scale 4 and
// width 90, a left-side box starts 4 x (90 + 20) = 440 before the anchor and ends 80 before it.
void CGNgCursorValue::ScalePrintLayout(int scale) {
  const int s = std::max(scale, 1);
  printFont_ = CGGetFont(CGGetBaseFontSize() * s, 0, 0);
  const bool twoLines = GetChannelKind() == kNgDataKindMinMax;
  const int64_t height = (twoLines ? 45 : 30) * int64_t{s};
  const int64_t width = int64_t{s} * width_;
  const int64_t x = side_ ? anchorX_ + 20 * int64_t{s} : anchorX_ - s * (int64_t{width_} + 20);
  SetPrintPosSize(x, anchorY_ - height / 2, width, height);
}

void CGNgCursorValue::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  // The offsets below use the global print scale, while the rectangle came from ScalePrintLayout's
  // argument; the two must agree or the rows leave the box.
  const int s = std::max(CGGetPrintScale(), 1);
  RECT r;
  GetPrintRectInRoot(&r);
  CGDrawFrameRect(dc, r, 2, 1, CG_BLACK, CG_WHITE);
  CGDrawFrameRect(dc, RECT{r.left + 3 * s, r.top + 3 * s, r.left + 13 * s, r.top + 13 * s}, 1, 1, CG_BLACK,
                  CGIsColorPrint() ? colour_ : CG_BLACK);
  // The print font is null until ScalePrintLayout has run; the screen font stands in.
  CGFont* font = printFont_ ? printFont_ : font_;
  const RECT title{r.left + 16 * s, r.top, r.right, r.top + 16 * s};
  CGDrawTextWithEllipsis(dc, title, CG_BLACK, font, title_);
  if (GetChannelKind() == kNgDataKindMinMax) {
    CGDrawTextAt(dc, r.left + 3 * s, r.top + 16 * s, TA_LEFT | TA_TOP, CG_BLACK, font, u"Max:");
    CGDrawTextAt(dc, r.right - 3 * s, r.top + 16 * s, TA_RIGHT | TA_TOP, CG_BLACK, font, Shown(maximumText_));
    CGDrawTextAt(dc, r.left + 3 * s, r.top + 32 * s, TA_LEFT | TA_TOP, CG_BLACK, font, u"Min:");
    CGDrawTextAt(dc, r.right - 3 * s, r.top + 32 * s, TA_RIGHT | TA_TOP, CG_BLACK, font, Shown(valueText_));
  } else {
    CGDrawTextAt(dc, r.left + 3 * s, r.top + 16 * s, TA_LEFT | TA_TOP, CG_BLACK, font, u"Val:");
    CGDrawTextAt(dc, r.right - 3 * s, r.top + 16 * s, TA_RIGHT | TA_TOP, CG_BLACK, font, Shown(valueText_));
  }
}

// Picks the text in order: a state text for a valid 0 or 1 of a step-drawn channel, else the
// formatted number; a status other than valid gives the status word and ignores the value.
CString CGNgCursorValue::FormatValue(int notation, int decimals, int status, double value) const {
  CString text;
  if (status == CG_SAMPLE_VALID) {
    if (twoStateTexts_ && channel_ && channel_->IsStepLine()) {
      if (CompareFraction(value, 0.0, 4) == 0)
        channel_->GetExtraText1(&text);
      else if (CompareFraction(value, 1.0, 4) == 0)
        channel_->GetExtraText2(&text);
    }
    // Also reached when the channel's state text is empty, so such a value still shows as a
    // number.
    if (text.IsEmpty()) {
      CString format;
      if (notation == 1)
        CGMakeExpFormat(decimals, &format);
      else
        CGMakeFixedFormat(decimals, &format);
      text = CString(FormatWide(format.c_str(), value).c_str());
      if (notation == 1) CGCompactExponentText(&text);
    }
    return text;
  }
  const LANGID language = LANGIDFROMLCID(GetThreadLocale());
  CGGetDataStatusText(status == CG_SAMPLE_UNDER ? 1 : 0, language, &text);
  return text;
}

// Texts are formatted here and not while drawing, so a later change of channel, notation or
// decimals shows only after the next reading. Without a channel the title stays empty and the
// number has no decimals.
void CGNgCursorValue::SetReading(bool rightSide, int64_t anchorX, int64_t anchorY, int minimumStatus, int maximumStatus,
                                 double minimum, double maximum) {
  side_ = rightSide;
  anchorX_ = anchorX;
  anchorY_ = anchorY;
  title_.Empty();
  if (channel_) channel_->GetLabel(labelKind_, &title_);
  // The minimum shares the field of the single value, which is why the \"Min:\" row prints
  // valueText_.
  valueText_ = FormatValue(GetNotation(), GetDecimalPlaces(), minimumStatus, minimum);
  maximumText_ = FormatValue(GetNotation(), GetDecimalPlaces(), maximumStatus, maximum);
}

void CGNgCursorValue::SetReading(bool rightSide, int64_t anchorX, int64_t anchorY, int status, double value) {
  side_ = rightSide;
  anchorX_ = anchorX;
  anchorY_ = anchorY;
  title_.Empty();
  if (channel_) channel_->GetLabel(labelKind_, &title_);
  valueText_ = FormatValue(GetNotation(), GetDecimalPlaces(), status, value);
  // Drops the maximum of an earlier min/max reading.
  maximumText_.Empty();
}

// Keeps a 20-pixel gap to the anchor and centres the box on it vertically. With anchor x 200 and
// width 90, the left-side box runs from 90 to 180, the right-side one from 220 to 310.
void CGNgCursorValue::Layout() {
  const bool twoLines = GetChannelKind() == kNgDataKindMinMax;
  const int64_t height = twoLines ? 45 : 30;
  const int64_t x = side_ ? anchorX_ + 20 : anchorX_ - width_ - 20;
  const int64_t y = anchorY_ - (twoLines ? 22 : 15);
  SetPosSize(x, y, width_, height);
}

}  // namespace ost
