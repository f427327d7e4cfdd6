#include "integration/screens/SummationTwoLineLabel.h"

#include <climits>
#include <cstdlib>

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Group.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

constexpr COLORREF kPrintBlack = 0x02000000;

int TextWidth(CGFont* font, const CString& text) {
  SIZE size{};
  CString copy = text;
  CGFitTextToWidth(&size, font, INT_MAX, &copy);
  return size.cx;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

int SummationTwoLineSplit(CGFont* font, const CString& text, int width) {
  const int length = text.GetLength();
  int fitting = 0;
  int n = 0;
  while (n < length) {
    // One character further: a surrogate pair is one character.
    int next = n + 1;
    if (next < length && IsHighSurrogate(text.GetAt(n)) && IsLowSurrogate(text.GetAt(next))) ++next;
    if (TextWidth(font, text.Left(next)) > width) break;
    fitting = next;
    n = next;
  }
  return fitting;
}

CGSummationTwoLineLabel::CGSummationTwoLineLabel(CGCore* parent)
    : CGSkLabel(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, 0, CGGetBaseFontSize(), 0,
                u"") {}

void CGSummationTwoLineLabel::DrawLines(CDC* dc, const RECT& r, int width, CGFont* font, bool print) {
  const CString& text = Text();
  const bool enabled = HasEffectiveState(CG_STATE_ACTIVE);
  CGFont* half = CGGetFont(std::abs(CGFont::GetHeight(font)) / 2, 0, 0);
  const int n = SummationTwoLineSplit(half, text, width);
  const CString lines[2] = {text.Left(n), text.Mid(n)};
  const int middle = r.top + (r.bottom - r.top) / 2;
  const RECT rects[2] = {RECT{r.left, r.top, r.right, middle}, RECT{r.left, middle, r.right, r.bottom}};
  for (int i = 0; i < 2; ++i) {
    if (print) {
      CGFillAndDrawText(dc, rects[i], IsFilled() == 1 ? 1 : 0, GetSkin().BackColor, GetAlignment(), kPrintBlack, half,
                        lines[i], 1);
    } else if (enabled) {
      CGFillAndDrawText(dc, rects[i], IsFilled() == 1 ? 1 : 0, GetSkin().BackColor, GetAlignment(), GetSkin().TextColor,
                        half, lines[i], 0);
    } else {
      CGDrawEngravedText(dc, rects[i], IsFilled(), GetBackColor(), GetAlignment(), half, lines[i]);
    }
  }
}

void CGSummationTwoLineLabel::Draw(CDC* dc) {
  CGFont* font = GetFont();
  if (!dc || !font) return;
  if (TextWidth(font, Text()) <= GetWidth()) {
    DrawLabelText(dc, Text());
    return;
  }
  DrawLines(dc, TextRect(), static_cast<int>(GetWidth()), font, false);
}

void CGSummationTwoLineLabel::PrintDraw(CDC* dc, CPrintInfo* info) {
  CGFont* font = GetPrintFont();
  if (!dc || !font) return;
  RECT r;
  GetPrintRectInRoot(&r);
  const int width = static_cast<int>(GetPrintWidth());
  if (TextWidth(font, Text()) <= width) {
    CGFillAndDrawText(dc, r, IsFilled() == 1 ? 1 : 0, GetSkin().BackColor, GetAlignment(), kPrintBlack, font, Text(),
                      1);
    return;
  }
  DrawLines(dc, r, width, font, true);
}

}  // namespace ost
