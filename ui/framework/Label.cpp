#include "ui/framework/Label.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/gdi/PrintInfo.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

int CGFitFontSize(int64_t width, int64_t height, int length) {
  if (length <= 0) return CGGetBaseFontSize();
  const int64_t size = std::min<int64_t>(height, (width / length) * 2);
  return static_cast<int>(std::clamp<int64_t>(size, 4, 96));
}

// ---- CGLabel

CGLabel::CGLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int margin, int filled,
                 COLORREF backColor, int alignment, COLORREF textColor, int fontSize, int fontStyle, unsigned textId)
    : CGLabel(parent, id, state, x, y, width, height, margin, filled, backColor, alignment, textColor, fontSize,
              fontStyle, static_cast<const char16_t*>(nullptr)) {
  CGPrimitive::SetText(textId);
}

CGLabel::CGLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int margin, int filled,
                 COLORREF backColor, int alignment, COLORREF textColor, int fontSize, int fontStyle,
                 const char16_t* text)
    : CGPrimitive(parent, id, state, x, y, width, height),
      textColor_(textColor),
      backColor_(backColor),
      margin_(margin),
      filled_(filled),
      alignment_(alignment),
      fontStyle_(fontStyle) {
  CGLabel::SetFontSize(fontSize);
  text_ = text ? CString(text) : CString();
}

CGLabel::CGLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int filled,
                 COLORREF backColor, int alignment, COLORREF textColor, int fontSize, int fontStyle, unsigned textId)
    : CGLabel(parent, id, state, x, y, width, height, 0, filled, backColor, alignment, textColor, fontSize, fontStyle,
              textId) {}

CGLabel::CGLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int filled,
                 COLORREF backColor, int alignment, COLORREF textColor, int fontSize, int fontStyle,
                 const char16_t* text)
    : CGPrimitive(parent, id, state, x, y, width, height),
      textColor_(textColor),
      backColor_(backColor),
      margin_(0),
      filled_(filled),
      alignment_(alignment),
      fontStyle_(fontStyle),
      text_(text ? CString(text) : CString()) {
  CGLabel::SetFontSize(fontSize);
}

void CGLabel::FetchFont() {
  if (fontSize_ <= 0) {
    FitFontToSize();
  } else {
    font_ = CGGetFont(fontSize_, fontStyle_, FontEscapement());
  }
}

int CGLabel::SetFontSize(int size) {
  if (size == fontSize_) return 0;
  fontSize_ = size;
  FetchFont();
  return 1;
}

void CGLabel::SetLogFont(const LOGFONTW& logFont) {
  if (font_ && font_->IsSameLogFont(logFont)) return;
  fontSize_ = logFont.lfHeight;
  font_ = CGGetFontIndirect(logFont);
}

int CGLabel::SetStyleBit(int bit, int on) {
  if (((fontStyle_ & bit) != 0) == (on != 0)) return 0;
  fontStyle_ ^= bit;
  FetchFont();
  return 1;
}

void CGLabel::FitFontToSize() {
  font_ = CGGetFont(CGFitFontSize(GetWidth(), GetHeight(), text_.GetLength()), fontStyle_, FontEscapement());
}

namespace {

int Store(int* field, int value) {
  if (*field == value) return 0;
  *field = value;
  return 1;
}

int Store(COLORREF* field, COLORREF value) {
  if (*field == value) return 0;
  *field = value;
  return 1;
}

}  // namespace

int CGLabel::SetLabelBackColor(COLORREF color) { return Store(&backColor_, color); }
int CGLabel::SetLabelTextColor(COLORREF color) { return Store(&textColor_, color); }
int CGLabel::SetAlignment(int alignment) { return Store(&alignment_, alignment); }
int CGLabel::SetFilled(int filled) { return Store(&filled_, filled); }

COLORREF CGLabel::GetBackColor() const { return filled_ ? backColor_ : CGPrimitive::GetBackColor(); }

void CGLabel::Layout() {
  if (fontSize_ == 0) FitFontToSize();
}

void CGLabel::Draw(CDC* dc) {
  if (!font_) return;
  RECT r;
  GetRectInRoot(&r);
  InflateRect(&r, -margin_, -margin_);
  if (HasEffectiveState(CG_STATE_ACTIVE)) {
    CGFillAndDrawText(dc, r, filled_, backColor_, alignment_, textColor_, font_, text_, 0);
  } else {
    CGDrawEngravedText(dc, r, filled_, GetBackColor(), alignment_, font_, text_);
  }
}

void CGLabel::ScalePrintLayout(int scale) {
  const int size =
      GetPrintFontFollowsScreen() ? CGAdjustFontSizeForLocale(CGFont::GetHeight(font_)) * scale : GetPrintFontSize();
  printFont_ = CGGetFont(size, 0, 0);
}

int CGLabel::SetPrintFont(int height) {
  printFont_ = CGGetFont(height, 0, 0);
  return 1;
}

CGFont* CGLabel::FitPrintFont(CDC* dc) {
  if (!printFont_ || !dc) return printFont_;
  const int64_t room = GetPrintWidth() - 2 * static_cast<int64_t>(printMargin_);
  CGFont* font = printFont_;
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  int height = CGFont::GetHeight(font);
  while (dc->GetTextExtent(text_).cx > room && height > 4) {
    CGFont* smaller = CGGetFont(--height, 0, 0);
    if (!smaller) break;
    font = smaller;
    dc->SelectObject(CGFont::GetFont(font));
  }
  if (old) dc->SelectObject(old);
  return font;
}

void CGLabel::PrintDraw(CDC* dc, CPrintInfo* info) {
  CGFont* font = FitPrintFont(dc);
  if (!font) return;
  RECT r;
  GetPrintRectInRoot(&r);
  CGDrawTextInRect(dc, r, printMargin_, alignment_, CG_BLACK, font, text_, 0);
}

// ---- CGVLabel

CGVLabel::CGVLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int filled,
                   COLORREF backColor, int alignment, COLORREF textColor, int fontSize, int fontStyle, int escapement,
                   const char16_t* text)
    : CGLabel(parent, id, state, x, y, width, height, filled, backColor, alignment, textColor, fontSize, fontStyle,
              text),
      escapement_(escapement) {
  SetFontSizeField(-1);
  SetFontSize(fontSize);
}

void CGVLabel::Draw(CDC* dc) {
  if (!GetFont()) return;
  RECT r;
  GetRectInRoot(&r);
  CGFillAndDrawVerticalText(dc, r, IsFilled(), GetLabelBackColor(), GetAlignment(), escapement_, GetTextColor(),
                            GetFont(), Text());
}

void CGVLabel::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!GetFont()) return;
  RECT r;
  GetPrintRectInRoot(&r);
  CGFillAndDrawVerticalText(dc, r, 0, 0, GetAlignment(), escapement_, CG_BLACK, GetPrintFont(), Text());
}

void CGVLabel::SetLogFont(const LOGFONTW& logFont) {
  logFont_ = logFont;
  if (GetFont() && GetFont()->IsSameLogFont(logFont)) return;
  SetFontSizeField(logFont.lfHeight);
  const int style = GetFontStyle();
  logFont_.lfEscapement = escapement_;
  logFont_.lfWeight = (style & CG_FONT_BOLD) ? 700 : 400;
  logFont_.lfItalic = (style & CG_FONT_ITALIC) ? 1 : 0;
  logFont_.lfUnderline = (style & CG_FONT_UNDERLINE) ? 1 : 0;
  SetFontEntry(CGGetFontIndirect(logFont_));
}

void CGVLabel::ScalePrintLayout(int scale) {
  SetPrintFontEntry(
      CGGetFont(scale * CGAdjustFontSizeForLocale(CGFont::GetHeight(GetFont())), GetFontStyle(), escapement_));
}

// ---- CGButtonLabel

namespace {

struct LabelColors {
  COLORREF text, fill, topLeft, bottomRight;
};
LabelColors g_buttonLabel{CG_BLACK, CG_GREY, 0x2CACACA, CG_DARK_GREY};
LabelColors g_spanLabel{CG_WHITE, CG_DARK_GREY, CG_BLACK, 0x2CACACA};

// The four edges of the print rectangle as black 1-pixel lines; false when it is empty.
bool DrawPrintEdges(const CGPrimitive* label, CDC* dc, RECT* r) {
  label->GetPrintRectInRoot(r);
  if (IsRectEmpty(*r)) return false;
  CGDrawRectEdges(dc, *r, CG_EDGE_LEFT | CG_EDGE_RIGHT | CG_EDGE_TOP | CG_EDGE_BOTTOM, CG_BLACK);
  return true;
}

}  // namespace

CGButtonLabel::CGButtonLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                             unsigned textId)
    : CGLabel(parent, id, state, x, y, width, height, 0, CG_BLACK, CG_ALIGN_CENTER, CG_WHITE, fontSize, 0, textId) {}

CGButtonLabel::CGButtonLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                             const char16_t* text)
    : CGLabel(parent, id, state, x, y, width, height, 0, CG_BLACK, CG_ALIGN_CENTER, CG_WHITE, fontSize, 0, text) {}

void CGButtonLabel::SetButtonLabelColors(COLORREF text, COLORREF face, COLORREF light, COLORREF dark) {
  g_buttonLabel = {text, face, light, dark};
}

COLORREF CGButtonLabel::GetButtonLabelFaceColor() { return g_buttonLabel.fill; }

void CGButtonLabel::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, g_buttonLabel.fill, g_buttonLabel.topLeft, g_buttonLabel.bottomRight);
  CGFillAndDrawText(dc, r, 0, 0, CG_ALIGN_CENTER, g_buttonLabel.text, GetFont(), Text(), 0);
}

void CGButtonLabel::PrintDraw(CDC* dc, CPrintInfo* info) {
  RECT r;
  if (!DrawPrintEdges(this, dc, &r)) return;
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, CG_BLACK, GetPrintFont(), Text(), 0);
}

// ---- CGTimeLabel and CGSpanLabel

namespace {

// 10^digits for the digits the fraction can have (0 to 9).
int64_t FractionScale(int digits) {
  int64_t p = 1;
  for (int i = 0; i < std::clamp(digits, 0, 9); ++i) p *= 10;
  return p;
}

// The fraction as a number of 1/p units, rounded; whole seconds it holds (a fraction that rounds
// up to p, or one outside 0..1) are carried into `seconds`.
int64_t FractionUnits(double fraction, int64_t p, int64_t* seconds) {
  if (!std::isfinite(fraction)) return 0;
  int64_t units = 0;
  CGSecondsToInt64(fraction * static_cast<double>(p) + 0.5, &units);
  int64_t carry = units / p;
  units %= p;
  if (units < 0) {
    units += p;
    --carry;
  }
  *seconds += carry;
  return units;
}

}  // namespace

CGTimeLabel::CGTimeLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                         int fractionDigits)
    : CGLabel(parent, id, state, x, y, width, height, 0, CG_DARK_GREY, CG_ALIGN_CENTER, CG_WHITE, CGGetBaseFontSize(),
              0, static_cast<const char16_t*>(nullptr)) {
  CGTimeLabel::SetDecimals(fractionDigits);
}

void CGTimeLabel::SetDecimals(int digits) {
  fractionDigits_ = digits;
  timeFormat_.Format(u"\n%%02d:%%02d:%%02d.%%0%dd", std::clamp(digits, 0, 9));
}

void CGTimeLabel::SetTime(int64_t time, double fraction) {
  time_ = time;
  fraction_ = fraction;
  int64_t seconds = time;
  const int64_t units = FractionUnits(fraction, FractionScale(fractionDigits_), &seconds);
  CString text;
  try {
    CGFormatDate(0, static_cast<time_t>(seconds), &text);
  } catch (const CGException&) {
    SetText(CString());
    return;
  }
  const time_t t = static_cast<time_t>(seconds);
  struct tm local {};
  if (!localtime_r(&t, &local)) {
    SetText(CString());
    return;
  }
  text.AppendFormat(timeFormat_.c_str(), local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(units));
  SetText(text);
}

void CGTimeLabel::Lines(CString* date, CString* time) const {
  const CString& text = Text();
  const int feed = text.Find(u'\n');
  if (feed < 0) {
    *date = text;
    *time = CString();
    return;
  }
  *date = text.Left(feed);
  *time = text.Mid(feed + 1);
}

void CGTimeLabel::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, CG_DARK_GREY, CG_BLACK, 0x2CACACA);
  if (GetState() & CG_STATE_MASKED_TEXT) return;
  CString date, time;
  Lines(&date, &time);
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  CGDrawTextAt(dc, cx, cy, TA_BOTTOM | TA_CENTER, CG_WHITE, GetFont(), date);
  CGDrawTextAt(dc, cx, cy, TA_TOP | TA_CENTER, CG_WHITE, GetFont(), time);
}

void CGTimeLabel::PrintDraw(CDC* dc, CPrintInfo* info) {
  RECT r;
  if (!DrawPrintEdges(this, dc, &r)) return;
  CString date, time;
  Lines(&date, &time);
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  CGDrawTextAt(dc, cx, cy, TA_BOTTOM | TA_CENTER, CG_BLACK, GetPrintFont(), date);
  CGDrawTextAt(dc, cx, cy, TA_TOP | TA_CENTER, CG_BLACK, GetPrintFont(), time);
}

CGSpanLabel::CGSpanLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                         int fractionDigits)
    : CGLabel(parent, id, state, x, y, width, height, 0, CG_DARK_GREY, CG_ALIGN_RIGHT, CG_WHITE, CGGetBaseFontSize(), 0,
              static_cast<const char16_t*>(nullptr)) {
  CGSpanLabel::SetDecimals(fractionDigits);
}

void CGSpanLabel::SetSpanLabelColors(COLORREF text, COLORREF fill, COLORREF top, COLORREF bottom) {
  g_spanLabel = {text, fill, top, bottom};
}

void CGSpanLabel::SetDecimals(int digits) {
  fractionDigits_ = digits;
  // Hours are not reduced modulo 24 and may pass the 32-bit range.
  spanFormat_.Format(u"%%02I64d:%%02d:%%02d.%%0%dd", std::clamp(digits, 0, 9));
}

void CGSpanLabel::SetSpan(int64_t seconds, double fraction) {
  const bool negative = seconds < 0 || fraction < 0;
  // The magnitude, saturated: the most negative span has no positive counterpart.
  int64_t s = seconds == INT64_MIN ? INT64_MAX : (seconds < 0 ? -seconds : seconds);
  const int64_t units = FractionUnits(std::fabs(fraction), FractionScale(fractionDigits_), &s);
  if (s < 0) s = INT64_MAX;  // a carry past the largest span
  CString text;
  text.Format(spanFormat_.c_str(), s / 3600, static_cast<int>(s / 60 - (s / 3600) * 60), static_cast<int>(s % 60),
              static_cast<int>(units));
  SetText(negative ? CString(u"-") + text : text);
}

void CGSpanLabel::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, g_spanLabel.fill, g_spanLabel.topLeft, g_spanLabel.bottomRight);
  if (GetState() & CG_STATE_MASKED_TEXT) return;
  CGDrawTextInRect(dc, r, 4, CG_ALIGN_RIGHT, g_spanLabel.text, GetFont(), Text(), 0);
}

void CGSpanLabel::PrintDraw(CDC* dc, CPrintInfo* info) {
  RECT r;
  if (!DrawPrintEdges(this, dc, &r)) return;
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, CG_BLACK, GetPrintFont(), Text(), 0);
}

// ---- CGLabelEx

CGLabelEx::CGLabelEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
                     int margin, int filled, COLORREF frameColor, COLORREF backColor, int alignment, COLORREF textColor,
                     int fontSize, int fontStyle, int lineHeight)
    : CGLabel(parent, id, state, x, y, width, height, margin, filled, backColor, alignment, textColor, fontSize,
              fontStyle, 0u),
      lineHeight_(lineHeight),
      frameWidth_(frameWidth),
      frameColor_(frameColor) {}

CString CGLabelEx::TakeLine(CDC* dc, int width, CString* remaining) {
  const std::u16string& r = remaining->str();
  const size_t feed = r.find(u'\n');
  const int candidate = static_cast<int>(feed == std::u16string::npos ? r.size() : feed);
  // The number of characters that fit: one measure of the candidate gives the extent of every
  // prefix.
  int fit = candidate;
  if (candidate > 0) {
    int counted = 0;
    dc->GetTextExtentExPoint(r.data(), candidate, width, &counted, nullptr, nullptr);
    fit = counted;
  }
  // At least one character, so that every line advances (a line feed at the start gives an empty
  // line); a surrogate pair is never split.
  int take = candidate == 0 ? 0 : std::min(std::max(fit, 1), candidate);
  auto isHigh = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  if (take > 0 && take < candidate && isHigh(r[take - 1])) take += take == 1 ? 1 : -1;
  CString line(r.substr(0, take));
  std::u16string rest = r.substr(take);
  if (!rest.empty() && rest[0] == u'\n') rest.erase(0, 1);
  *remaining = CString(std::move(rest));
  return line;
}

void CGLabelEx::Draw(CDC* dc) {
  if (!HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, frameWidth_, IsFilled(), frameColor_, GetLabelBackColor());
  CGFont* font = GetFont();
  if (!font) return;
  InflateRect(&r, -GetMargin(), -GetMargin());
  const int width = r.right - r.left;
  draw::Selection<CFont> selected(dc, CGFont::GetFont(font));
  RECT line{r.left, r.top, r.right, r.top + lineHeight_};
  CString remaining = Text();
  while (!remaining.IsEmpty()) {
    const CString text = TakeLine(dc, width, &remaining);
    if (!text.IsEmpty()) {
      CGDrawTextInRect(dc, line, 0, GetAlignment(), GetTextColor(), font, text, 0);
    }
    OffsetRect(&line, 0, lineHeight_);
  }
}

}  // namespace ost
