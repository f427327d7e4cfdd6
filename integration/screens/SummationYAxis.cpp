#include "integration/screens/SummationYAxis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "integration/screens/SummationGraphPorts.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kPanelColor = 0x025E5E5E;
constexpr COLORREF kPrintBlack = 0x02000000;

int TextHeight(CDC* dc, CGFont* font) {
  const int fallback = std::abs(CGFont::GetHeight(font));
  if (!dc) return fallback;
  CFont* old = font ? dc->SelectObject(CGFont::GetFont(font)) : nullptr;
  TEXTMETRICW tm{};
  const int h = dc->GetTextMetrics(&tm) ? tm.tmHeight : fallback;
  if (font) dc->SelectObject(old);
  return h;
}

}  // namespace

CGSummationYAxis::CGSummationYAxis(CGCore* parent)
    : CGSkGroup(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kPanelColor), fontSize_(CGGetBaseFontSize()) {
  labelFont_ = CGGetFont(fontSize_, 0, 0);
  titleFont_ = CGGetFont(fontSize_, 0, 900);
}

void CGSummationYAxis::SetRange(double minimum, double maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  if (maximum == 0 && minimum == maximum) {
    minimum_ = 0;
    maximum_ = 1;
  }
  const double span = std::max(minimum_, maximum_) - std::min(minimum_, maximum_);
  double f = std::pow(10.0, std::floor(std::log10(span * 0.25)));
  // An empty or unbounded span has no step: the axis then draws no labels, ticks or grid.
  if (!(span > 0) || !std::isfinite(span) || !(f > 0) || !std::isfinite(f)) {
    step_ = 0;
  } else {
    if (span / f >= 15) {
      f *= 5;
    } else if (span / f >= 5) {
      f *= 2;
    }
    step_ = minimum_ < maximum_ ? f : -f;
  }
  UpdateLabelFormat();
}

void CGSummationYAxis::UpdateLabelFormat() {
  const double m = std::max(std::fabs(minimum_), std::fabs(maximum_));
  const double lm = std::log10(m);
  int width = lm > 0 && std::isfinite(lm) ? static_cast<int>(std::floor(lm)) + 1 : 1;
  int decimals = 0;
  const double ls = std::log10(std::fabs(step_));
  if (ls < 0 && std::isfinite(ls)) {
    decimals = static_cast<int>(-std::floor(ls));
    if (decimals > 0) width += decimals + 1;
  }
  if (minimum_ < 0 || maximum_ < 0) ++width;
  labelFormat_.Format(u"%%%d.%dlf", width, decimals);
  labelWidth_ = std::max(width, 3);
}

int CGSummationYAxis::GetRequiredWidth() const { return 15 + (labelWidth_ + 2) * fontSize_ / 2; }

void CGSummationYAxis::DrawLabels(CDC* dc, bool draw, int x, int top, int height, COLORREF color, CGFont* font,
                                  std::vector<CString>* listed) const {
  if (!(std::fabs(step_) > 0) || height <= 0) return;
  const double span = (maximum_ - minimum_) / step_;
  if (!std::isfinite(span) || span < 0 || span > 1e6) return;
  const int n = static_cast<int>(std::ceil(span));
  const double start = std::floor(minimum_ / step_) * step_;
  const int textHeight = TextHeight(dc, font);
  const int half = textHeight / 2;
  int64_t last = -100;
  for (int i = 0; i <= n + 1; ++i) {
    const double v = start + i * step_;
    const int64_t y = top + CGValueToPixelY(height - 1, minimum_, maximum_, v);
    if (y < top || y > top + height - 1) continue;
    if (std::llabs(last - y) < textHeight) continue;
    CString text;
    text.Format(labelFormat_.c_str(), v);
    CGApplyDecimalSeparator(&text);
    last = y + half;
    if (listed) listed->push_back(text);
    if (draw) CGDrawTextAt(dc, x, static_cast<int>(last), TA_BOTTOM | TA_RIGHT, color, font, text);
  }
}

std::vector<CString> CGSummationYAxis::GetDrawnLabels(CDC* dc, int height) const {
  std::vector<CString> labels;
  DrawLabels(dc, false, 0, 0, height, 0, labelFont_, &labels);
  return labels;
}

void CGSummationYAxis::Draw(CDC* dc) {
  CGSkGroup::Draw(dc);
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  const int fs = fontSize_;
  const COLORREF color = GetSummationAxisColor();
  const int x = r.right - 6;
  const int top = r.top + fs / 2;
  const int bottom = r.bottom - fs / 2;
  DrawLabels(dc, true, x, top, bottom - top, color, labelFont_, nullptr);
  CGDrawGridLines(dc, RECT{r.right - 6, top, r.right, bottom}, minimum_, maximum_, step_, PS_SOLID, color);
  CGDrawLine(dc, r.right - 1, top, r.right - 1, bottom - 1, 2, color);
  if (!title_.IsEmpty()) {
    CGDrawTextAt(dc, x - labelWidth_ * fs / 2 - 2, (top + bottom) / 2, TA_BOTTOM | TA_CENTER, color, titleFont_,
                 u"[" + title_ + u"]");
  }
}

void CGSummationYAxis::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  const int k = CGGetPrintScale();
  RECT r;
  GetPrintRectInRoot(&r);
  const int fs = fontSize_;
  const int x = r.right - 6 * k;
  const int top = r.top + k * fs / 2;
  const int bottom = r.bottom - k * fs / 2;
  DrawLabels(dc, true, x, top, bottom - top, kPrintBlack, CGGetFont(k * CGGetBaseFontSize(), 0, 0), nullptr);
  CGDrawGridLines(dc, RECT{r.right - 6 * k, top, r.right, bottom}, minimum_, maximum_, step_, PS_SOLID, kPrintBlack);
  CGDrawLine(dc, r.right - k, top, r.right - k, bottom - k, 2 * k, kPrintBlack);
  if (!title_.IsEmpty()) {
    CGDrawTextAt(dc, x - 2 * k - k * labelWidth_ * fs / 2, (top + bottom) / 2, TA_BOTTOM | TA_CENTER, kPrintBlack,
                 CGGetFont(k * CGGetBaseFontSize(), 0, 900), u"[" + title_ + u"]");
  }
}

void CGSummationYAxis::DrawGrid(CDC* dc, int from, int to) {
  if (!dc || GetHeight() == 0) return;
  RECT r;
  GetRectInRoot(&r);
  const int top = r.top + fontSize_ / 2;
  const int bottom = r.bottom - fontSize_ / 2 - 1;
  const COLORREF grid = GetSummationGridColor();
  CGDrawGridLines(dc, from, top, to, bottom, minimum_, maximum_, step_, PS_SOLID, grid);
  CGDrawLine(dc, from, top, to, top, 1, grid);
  CGDrawLine(dc, to, top, to, bottom, 1, grid);
  CGDrawLine(dc, to, bottom, from, bottom, 1, grid);
}

void CGSummationYAxis::PrintGrid(CDC* dc, int from, int to) {
  if (!dc || GetPrintHeight() == 0) return;
  const int k = CGGetPrintScale();
  RECT r;
  GetPrintRectInRoot(&r);
  const int top = r.top + k * fontSize_ / 2;
  const int bottom = r.bottom - k * fontSize_ / 2 - 1;
  CGDrawGridLines(dc, from, top, to, bottom, minimum_, maximum_, step_, PS_SOLID, kPrintBlack);
  CGDrawLine(dc, from, top, to, top, k, kPrintBlack);
  CGDrawLine(dc, to, top, to, bottom, k, kPrintBlack);
  CGDrawLine(dc, to, bottom, from, bottom, k, kPrintBlack);
}

void CGSummationYAxis::SetLogFont(const LOGFONTW& logFont) {
  fontSize_ = std::abs(static_cast<int>(logFont.lfHeight));
  labelFont_ = CGGetFontByFace(logFont.lfFaceName, logFont.lfHeight, 0, 0);
  titleFont_ = CGGetFontByFace(logFont.lfFaceName, logFont.lfHeight, 0, 900);
}

}  // namespace ost
