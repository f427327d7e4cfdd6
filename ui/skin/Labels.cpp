#include "ui/skin/Labels.h"

#include <climits>

#include "platform/WideFormat.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"

namespace ost {

namespace {

bool Enabled(const CGPrimitive* element) { return element->HasEffectiveState(CG_STATE_ACTIVE); }

// The two lines of a time label's text: up to its line feed and after it; without one, the
// whole text on both.
void SplitLines(const CString& text, CString* date, CString* time) {
  const int feed = text.Find(u'\n');
  if (feed < 0) {
    *date = text;
    *time = text;
    return;
  }
  *date = text.Left(feed);
  *time = text.Mid(feed + 1);
}

// The entry colours: the plain ones when shown and enabled along the whole path.
struct EntryColors {
  COLORREF fill, border, text;
};
EntryColors ColorsOf(const SSkEntrySkin& s, bool enabled) {
  return enabled ? EntryColors{s.FillColor, s.BorderColor, s.TextColor}
                 : EntryColors{s.DisabledFillColor, s.DisabledBorderColor, s.DisabledTextColor};
}

int TextWidth(CGFont* font, const CString& text) {
  SIZE size{};
  CString copy = text;
  CGFitTextToWidth(&size, font, INT_MAX, &copy);
  return size.cx;
}

}  // namespace

// ---- CGSkLabel

RECT CGSkLabel::TextRect() const {
  RECT r;
  GetRectInRoot(&r);
  InflateRect(&r, -GetMargin(), -GetMargin());
  return r;
}

void CGSkLabel::DrawLabelText(CDC* dc, const CString& text) {
  CGFont* font = GetFont();
  if (!font) return;
  const RECT r = TextRect();
  if (Enabled(this)) {
    CGFillAndDrawText(dc, r, IsFilled() == 1 ? 1 : 0, GetSkin().BackColor, GetAlignment(), GetSkin().TextColor, font,
                      text, 0);
  } else {
    CGDrawEngravedText(dc, r, IsFilled(), GetBackColor(), GetAlignment(), font, text);
  }
}

void CGSkLabel::Draw(CDC* dc) { DrawLabelText(dc, Text()); }

void CGSkOmitLabel::Draw(CDC* dc) {
  CGFont* font = GetFont();
  if (!font) return;
  if (!Enabled(this) || TextWidth(font, Text()) <= GetWidth()) {
    DrawLabelText(dc, Text());
    return;
  }
  const RECT r = TextRect();
  CString cut = Text();
  SIZE size{};
  CGFitTextToWidth(&size, font, RectWidth(r) - 6, &cut);
  DrawLabelText(dc, cut);
  for (int i = 0; i < 3; ++i) CGDrawPixel(dc, POINT{r.left + size.cx + 2 * i, r.top + size.cy}, GetSkin().TextColor);
}

void CGSkFilePathLabel::Draw(CDC* dc) {
  CGFont* font = GetFont();
  if (!font) return;
  CString shortened;
  CGShortenPathToFit(font, static_cast<int>(GetWidth()), Text(), &shortened);
  DrawLabelText(dc, shortened);
}

// ---- CGSkButtonLabel

void CGSkButtonLabel::Draw(CDC* dc) { DrawFace(dc, GetEffectiveState()); }

void CGSkButtonLabel::DrawFace(CDC* dc, uint32_t effectiveState) {
  const SSkButtonLabelSkin& s = GetSkin();
  const bool enabled = (effectiveState & CG_STATE_ACTIVE) == CG_STATE_ACTIVE;
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, CGButtonLabel::GetButtonLabelFaceColor(), 0, 0);
  if (enabled) {
    CGDrawBorders(dc, r, 1, s.BorderLeftColor, s.BorderTopColor, s.BorderRightColor, s.BorderBottomColor);
  } else {
    CGDrawBorders(dc, r, 1, s.DisabledBorderLeftColor, s.DisabledBorderTopColor, s.DisabledBorderRightColor,
                  s.DisabledBorderBottomColor);
  }
  InflateRect(&r, -1, -1);
  const CGSkinImageBitmaps& face = SkinState().Images(0);
  if (face.Image() && s.Face.FrameWidth > 0 && s.Face.FrameHeight > 0 && RectWidth(r) > 0 && RectHeight(r) > 0) {
    const int frame = enabled ? 0 : 1;
    const RECT source{frame * s.Face.FrameWidth, 0, (frame + 1) * s.Face.FrameWidth, s.Face.FrameHeight};
    CGStretchMaskedBitmap(dc, face.Image(), face.Mask(), source, r);
  }
  if (!Text().IsEmpty())
    CGFillAndDrawText(dc, r, 0, 0, CG_ALIGN_CENTER, enabled ? s.TextColor : s.DisabledTextColor, GetFont(), Text(), 0);
}

// ---- CGSkTimeLabel and CGSkSpanLabel

CGSkTimeLabel::CGSkTimeLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                             int fractionDigits)
    : CGTimeLabel(parent, id, state, x, y, width, height, fractionDigits) {
  GetTimeZoneInformation(&timeZone_);
}

void CGSkTimeLabel::Draw(CDC* dc) {
  const EntryColors c = ColorsOf(GetSkin(), Enabled(this));
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, 1, 1, c.border, c.fill);
  if (GetState() & CG_STATE_MASKED_TEXT) return;
  CString date, time;
  SplitLines(Text(), &date, &time);
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  CGDrawTextAt(dc, cx, cy, TA_BOTTOM | TA_CENTER, c.text, GetFont(), date);
  CGDrawTextAt(dc, cx, cy, TA_TOP | TA_CENTER, c.text, GetFont(), time);
}

void CGSkSpanLabel::Draw(CDC* dc) {
  const EntryColors c = ColorsOf(GetSkin(), Enabled(this));
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, 1, 1, c.border, c.fill);
  if (GetState() & CG_STATE_MASKED_TEXT) return;
  CGDrawTextInRect(dc, r, 4, CG_ALIGN_RIGHT, c.text, GetFont(), Text(), 0);
}

// ---- CGTimeLabelManager

CGTimeLabelManager::CGTimeLabelManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGLabel(parent, id, state, x, y, width, height, 0, 0, CG_ALIGN_LEFT, 0, 0, 0, u"") {}

void CGTimeLabelManager::Layout() {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* label = CGCast<CGLabel>(c)) label->SetPosSize(0, 0, GetWidth(), GetHeight());
  }
  CGLabel::Layout();
}

void CGTimeLabelManager::ScalePrintLayout(int scale) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* label = CGCast<CGLabel>(c)) label->SetPrintPosSize(0, 0, GetPrintWidth(), GetPrintHeight());
  }
}

void CGTimeLabelManager::SetText(const CString& text) {
  CGLabel::SetText(text);
  bool time = false, span = false;
  for (CGCore* c = GetFirstChild(); c && !(time && span); c = c->GetNextSibling()) {
    if (!time && CGIsKindOf(c, &CGTimeLabel::kClassDesc)) {
      static_cast<CGTimeLabel*>(c)->SetText(text);
      time = true;
    } else if (!span && CGIsKindOf(c, &CGSpanLabel::kClassDesc)) {
      static_cast<CGSpanLabel*>(c)->SetText(text);
      span = true;
    }
  }
}

void CGTimeLabelManager::ShowSpan(int show) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGIsKindOf(c, &CGTimeLabel::kClassDesc)) static_cast<CGPrimitive*>(c)->SetState(show ? 0 : CG_STATE_ACTIVE);
    if (CGIsKindOf(c, &CGSpanLabel::kClassDesc)) static_cast<CGPrimitive*>(c)->SetState(show ? CG_STATE_ACTIVE : 0);
  }
}

CString CGTimeLabelManager::FormatSpan(int64_t span, int spanMilliseconds) {
  const bool negative = span < 0;
  // The size of the span; the most negative value has no positive twin and is taken one less.
  const uint64_t size = negative ? static_cast<uint64_t>(-(span + 1)) + 1 : static_cast<uint64_t>(span);
  const uint64_t days = size / 86400;
  const int hours = static_cast<int>(size / 3600 % 24);
  const int minutes = static_cast<int>(size / 60 % 60);
  const int seconds = static_cast<int>(size % 60);
  std::u16string text = negative ? u"-" : u"";
  if (days != 0) text += FormatWide(u"%I64u ", static_cast<unsigned long long>(days));
  text += FormatWide(u"%02d:%02d:%02d", hours, minutes, seconds);
  text += FormatWide(u".%03d", spanMilliseconds);
  return CString(text);
}

void CGTimeLabelManager::SetTimes(int64_t time, int milliseconds, int64_t span, int spanMilliseconds) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGIsKindOf(c, &CGSkUtcTimeLabelPort::kClassDesc)) {
      static_cast<CGSkUtcTimeLabelPort*>(c)->SetUtcTime(time, milliseconds * 0.001);
      break;
    }
  }
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGIsKindOf(c, &CGSpanLabel::kClassDesc)) {
      static_cast<CGSpanLabel*>(c)->SetText(FormatSpan(span, spanMilliseconds));
      break;
    }
  }
}

}  // namespace ost
