#include "graph/engine/NgCursorValue.h"

#include <cmath>

#include "foundation/PreciseTime.h"
#include "platform/Locale.h"
#include "platform/WideFormat.h"
#include "ui/framework/Channel.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

CGNgCursorValue::CGNgCursorValue(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height), width_(width) {}

CString CGNgCursorValue::FormatValue(int notation, int decimals, int status, double value) const {
  CString text;
  if (status == CG_SAMPLE_VALID) {
    if (twoStateTexts_ && channel_ && channel_->IsStepLine()) {
      if (CompareFraction(value, 0.0, 4) == 0) channel_->GetExtraText1(&text);
      else if (CompareFraction(value, 1.0, 4) == 0) channel_->GetExtraText2(&text);
    }
    if (text.IsEmpty()) {
      CString format;
      if (notation == 1) CGMakeExpFormat(decimals, &format);
      else CGMakeFixedFormat(decimals, &format);
      text = CString(FormatWide(format.c_str(), value).c_str());
      if (notation == 1) CGCompactExponentText(&text);
    }
    return text;
  }
  const LANGID language = LANGIDFROMLCID(GetThreadLocale());
  CGGetDataStatusText(status == CG_SAMPLE_UNDER ? 1 : 0, language, &text);
  return text;
}

void CGNgCursorValue::SetReading(bool rightSide, int64_t anchorX, int64_t anchorY, int minimumStatus,
                                 int maximumStatus, double minimum, double maximum) {
  side_ = rightSide;
  anchorX_ = anchorX;
  anchorY_ = anchorY;
  title_.Empty();
  if (channel_) channel_->GetLabel(labelKind_, &title_);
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
  maximumText_.Empty();
}

void CGNgCursorValue::Layout() {
  const bool twoLines = GetChannelKind() == kNgDataKindMinMax;
  const int64_t height = twoLines ? 45 : 30;
  const int64_t x = side_ ? anchorX_ + 20 : anchorX_ - width_ - 20;
  const int64_t y = anchorY_ - (twoLines ? 22 : 15);
  SetPosSize(x, y, width_, height);
}

}  // namespace ost
