/*
 * Draws a progress box with a title and two lines, one for the current item and one for the total,
 * each with a text and a segmented gauge. Show saves the window pixels under the box into a bitmap
 * and then calls Paint, which puts that picture back and draws the box over it. Paint works in the
 * back buffer when there is one and copies the finished box to the window. Skins, title and total
 * label are shared by all boxes, while the percentages and the saved picture belong to one box.
 */
#include "graph/engine/NgProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/WideFormat.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

SNgProgressSkin gSkins[2];
CString gTitle;
CString gTotalLabel;

// The framework's base font height of the box's texts.
constexpr int kFontHeight = 12;
constexpr int kTitleBarHeight = 22;

COLORREF ArgbToColor(uint32_t argb) {
  // Drops alpha and reorders the bytes, as a COLORREF keeps red in the lowest one: 0xFF102030
  // becomes 0x00302010.
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Straight blend of two ARGB colours' colour parts.
COLORREF Blend(uint32_t top, uint32_t bottom, double t) {
  auto part = [&](int shift) {
    const double a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
    // Runs from top at t = 0 to bottom at t = 1; parts 200 and 100 at t = 0.5 give 150.
    return static_cast<int>(std::lround(a + (b - a) * t));
  };
  return RGB(part(16), part(8), part(0));
}

}  // namespace

CGNgProgress::CGNgProgress(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height) {}

CGNgProgress::~CGNgProgress() {
  // GDI does not delete a bitmap that is still selected into a DC, so the earlier one is selected
  // back before the members are released.
  if (savedDC_ && previousBitmap_) savedDC_->SelectObject(previousBitmap_);
}

void CGNgProgress::SetSkins(const SNgProgressSkin& first, const SNgProgressSkin& second) {
  gSkins[0] = first;
  gSkins[1] = second;
}
const SNgProgressSkin& CGNgProgress::GetSkin(bool first) { return gSkins[first ? 0 : 1]; }
void CGNgProgress::SetTitle(const CString& text) { gTitle = text; }
void CGNgProgress::SetTotalLabel(const CString& text) { gTotalLabel = text; }
void CGNgProgress::ResetClassSettings() {
  gSkins[0] = gSkins[1] = SNgProgressSkin{};
  gTitle.Empty();
  gTotalLabel.Empty();
}

CString CGNgProgress::FormatLine(const CString& label, double percent) {
  // The limits only keep the cast to int in range; values above 100 are still shown as they are.
  const double clamped = std::isfinite(percent) ? std::clamp(percent, -1e9, 1e9) : 0.0;
  const int p = static_cast<int>(clamped);
  // Fewer digits get more spaces, so 7, 42 and 100 take the same number of characters. The
  // fraction is cut off: 99.9 shows as 99%.
  const char16_t* format = p < 10 ? u"%s   %d%%" : (p <= 99 ? u"%s  %d%%" : u"%s %d%%");
  return CString(FormatWide(format, label.c_str(), p).c_str());
}

int CGNgProgress::GaugeFill(int width, double percent) {
  if (!std::isfinite(percent)) return 0;
  // The 6 pixels are the 3 pixel margins on both sides: a width of 206 at 50 percent fills 100.
  const double fill = static_cast<double>(width - 6) * std::clamp(percent, 0.0, 100.0) / 100.0;
  return std::max(0, static_cast<int>(fill));
}

void CGNgProgress::Show(CDC* windowDC) {
  if ((GetState() & CG_STATE_ACTIVE) != CG_STATE_ACTIVE || !windowDC) return;
  RECT r;
  GetRectInRoot(&r);
  if (IsRectEmpty(r)) return;
  const SIZE size{r.right - r.left, r.bottom - r.top};
  if (!savedDC_) {
    auto dc = std::make_unique<CDC>();
    auto bitmap = std::make_unique<CBitmap>();
    // The members are set only after both creations succeed, so a failed call leaves them empty
    // and the next Show tries again.
    if (!dc->CreateCompatibleDC(windowDC) || !bitmap->CreateCompatibleBitmap(windowDC, size.cx, size.cy)) return;
    previousBitmap_ = dc->SelectObject(bitmap.get());
    savedDC_ = std::move(dc);
    savedBitmap_ = std::move(bitmap);
    savedSize_ = size;
  }
  ++showCount_;
  // Must run before Paint, which covers these pixels with the box.
  savedDC_->BitBlt(0, 0, savedSize_.cx, savedSize_.cy, windowDC, r.left, r.top, SRCCOPY);
  Paint(windowDC);
}

void CGNgProgress::Paint(CDC* dc) {
  if ((GetState() & CG_STATE_ACTIVE) != CG_STATE_ACTIVE) return;
  CDC* back = CGGetBackDC(this);
  CDC* window = dc ? dc : CGGetWindowDC(this);
  RECT r;
  GetRectInRoot(&r);
  if (IsRectEmpty(r)) return;
  ++paintCount_;
  CDC* target = back ? back : window;
  if (!target) return;
  const int saved = target->SaveDC();
  CGSetClipRect(target, r);
  if (savedDC_) target->BitBlt(r.left, r.top, savedSize_.cx, savedSize_.cy, savedDC_.get(), 0, 0, SRCCOPY);
  Draw(target);
  target->RestoreDC(saved);
  // Copying only the finished picture keeps the separate drawing steps off the window.
  if (back && window && back != window) {
    const int savedWindow = window->SaveDC();
    CGSetClipRect(window, r);
    window->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, back, r.left, r.top, SRCCOPY);
    window->RestoreDC(savedWindow);
  }
}

void CGNgProgress::Draw(CDC* dc) {
  if (!dc) return;
  const SNgProgressSkin& skin = GetSkin(skinFlag_ != 0);
  RECT r;
  GetRectInRoot(&r);
  const int height = r.bottom - r.top;
  // The gradient, row by row, then the frame.
  for (int y = 0; y < height; ++y) {
    // Dividing by height - 1 gives the last row exactly the bottom colour; a box one row high
    // would divide by zero and takes the top colour instead.
    CBrush brush(Blend(skin.gradientTop, skin.gradientBottom, height > 1 ? static_cast<double>(y) / (height - 1) : 0.0));
    const RECT row{r.left, r.top + y, r.right, r.top + y + 1};
    dc->FillRect(row, &brush);
  }
  CBrush frame(ArgbToColor(skin.frame));
  dc->FrameRect(r, &frame);
  const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  dc->FrameRect(inner, &frame);

  const int titleHeight = skin.titleHeight > 0 ? skin.titleHeight : kTitleBarHeight;
  const RECT title{r.left + 1, r.top + 1, r.right - 1, r.top + titleHeight};
  CGFont* bold = CGGetFont(kFontHeight, 1, 0);
  CGDrawTextInRect(dc, title, CG_ALIGN_CENTER, skin.textColor, bold, gTitle, 1);

  // Each line is 31 pixels high with 4 pixels between them, so the content ends 68 pixels below
  // the title.
  const int t = r.top + titleHeight;
  DrawLine(dc, RECT{r.left + 10, t + 2, r.right - 10, t + 33}, itemLabel_, itemPercent_, skin);
  DrawLine(dc, RECT{r.left + 10, t + 37, r.right - 10, t + 68}, gTotalLabel, totalPercent_, skin);
}

void CGNgProgress::DrawLine(CDC* dc, const RECT& line, const CString& text, double percent,
                            const SNgProgressSkin& skin) {
  CGFont* font = CGGetFont(kFontHeight, 0, 0);
  const RECT textRect{line.left + 10, line.top, line.right, line.top + 16};
  CGDrawTextInRect(dc, textRect, CG_ALIGN_LEFT, skin.textColor, font, FormatLine(text, percent), 1);
  const RECT gauge{line.left, line.top + 18, line.right, line.bottom};
  CBrush frame(ArgbToColor(skin.frame));
  dc->FrameRect(gauge, &frame);
  // A step of zero or less would never bring the loop below to its end.
  if (skin.segmentWidth <= 0) return;
  const int fill = GaugeFill(line.right - line.left, percent);
  const int left = line.left + 3;
  const int right = left + fill;
  CBrush segment(skin.textColor);
  for (int x = left; x < right; x += skin.segmentWidth) {
    // Each piece leaves a one pixel gap, and the last is cut at the fill's end: width 8 and fill
    // 20 from x = 13 give 13 to 20, 21 to 28 and 29 to 33.
    const RECT piece{x, gauge.top + 3, std::min(x + skin.segmentWidth - 1, right), gauge.bottom - 3};
    dc->FillRect(piece, &segment);
  }
}

}  // namespace ost
