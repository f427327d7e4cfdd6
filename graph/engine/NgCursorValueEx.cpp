/*
 * Places, flips and paints the compact value box, using the readings and texts held by the base
 * class. The width comes from two file-wide variables, one for screen and one for paper, and must
 * be set before the matching layout. Flipping moves a rectangle that is already laid out, so it
 * comes after the layout and before drawing. While drawing, the panel colours come from the base
 * class's shared record, but the text and leader colours and the icons come from the cursor skin
 * of the same skin-set flag.
 */
#include "graph/engine/NgCursorValueEx.h"

#include <algorithm>

#include "graph/engine/NgGraphCursor.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// A change reaches a box only at its next layout. The print width is in page pixels and is not
// multiplied by the print scale.
int g_boxWidth = 90;
int g_printBoxWidth = 90;
constexpr int64_t kLeader = 20;

}  // namespace

void CGNgCursorValueEx::SetBoxWidth(int width) { g_boxWidth = std::max(width, 0); }
int CGNgCursorValueEx::GetBoxWidth() { return g_boxWidth; }
void CGNgCursorValueEx::SetPrintBoxWidth(int width) { g_printBoxWidth = std::max(width, 0); }
int CGNgCursorValueEx::GetPrintBoxWidth() { return g_printBoxWidth; }
void CGNgCursorValueEx::ResetBoxWidths() { g_boxWidth = g_printBoxWidth = 90; }

// The height doesn't depend on the data kind, because the minimum and maximum share one row.
void CGNgCursorValueEx::Layout() {
  const bool large = CGFontSizeType::IsLarge();
  const int64_t height = large ? 60 : 30;
  const int64_t width = g_boxWidth;
  const int64_t x = IsRightSide() ? GetAnchorX() + kLeader : GetAnchorX() - width - kLeader;
  SetPosSize(x, GetAnchorY() - (large ? 30 : 15), width, height);
}

void CGNgCursorValueEx::GetVisibleRect(RECT* out) const {
  if (const CGPrimitive* parent = ParentElement()) {
    parent->GetVisibleRect(out);
  } else {
    CGPrimitive::GetVisibleRect(out);
  }
}

// Reads the laid-out rectangle. A right-side box with anchor 100 and width 90 lies at 120 to 210,
// and its extent, 100 to 210, reaches back to the cursor line.
void CGNgCursorValueEx::GetExtentX(int64_t& left, int64_t& right) const {
  left = Rect().left;
  right = Rect().right;
  if (IsRightSide()) {
    left -= kLeader;
  } else {
    right += kLeader;
  }
}

void CGNgCursorValueEx::GetPrintExtentX(int64_t& left, int64_t& right) const {
  const int64_t leader = kLeader * std::max(CGGetPrintScale(), 1);
  left = PrintRect().left;
  right = PrintRect().right;
  if (IsRightSide()) {
    left -= leader;
  } else {
    right += leader;
  }
}

// The shift is the width plus a leader on each side. With anchor 200 and width 90, a left edge at
// 220 moves by 130 to 90, just where Layout would put it. This holds only if the shared width has
// not changed since the layout.
bool CGNgCursorValueEx::FlipSide() {
  const int64_t shift = int64_t{g_boxWidth} + 40;
  MoveTo(Rect().left + (IsRightSide() ? -shift : shift), Rect().top);
  // Switched after the move, since the direction of the shift depends on the old side.
  SetSide(!IsRightSide());
  return IsRightSide();
}

bool CGNgCursorValueEx::FlipPrintSide() {
  // Only the two leaders are scaled; the print width already counts page pixels.
  const int64_t shift = int64_t{g_printBoxWidth} + 40 * int64_t{std::max(CGGetPrintScale(), 1)};
  MovePrintTo(PrintRect().left + (IsRightSide() ? -shift : shift), PrintRect().top);
  SetSide(!IsRightSide());
  return IsRightSide();
}

void CGNgCursorValueEx::DrawHaloText(CDC* dc, int x, int y, uint32_t align, COLORREF colour, CGFont* font,
                                     const CString& text) {
  // Flips the three colour bytes and clears the top one: black text gets a white halo.
  const COLORREF halo = (colour ^ 0xFFFFFFu) & 0x00FFFFFFu;
  for (const POINT d : {POINT{-1, 0}, POINT{1, 0}, POINT{0, -1}, POINT{0, 1}})
    CGDrawTextAt(dc, x + d.x, y + d.y, align, halo, font, text);
  // Drawn last, so the halo shows only around the letters.
  CGDrawTextAt(dc, x, y, align, colour, font, text);
}

void CGNgCursorValueEx::Draw(CDC* dc) {
  if (!dc || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  const CGSkinState<SNgCursorSkin>& skinState = CGNgGraphCursor::GetSkinState(GetSkinSet());
  const SNgCursorSkin& skin = skinState.Get();
  RECT r;
  GetRectInRoot(&r);
  // The anchor is relative to the parent, whereas the drawing calls take root coordinates, so the
  // parent's origin is added.
  CGPoint64 origin;
  if (const CGPrimitive* parent = ParentElement()) parent->GetOriginInRoot(&origin);
  // The margin of 64 leaves room for the 20 pixels of leader added below without integer overflow;
  // y has nothing added and needs none.
  const int ax = static_cast<int>(std::clamp<int64_t>(origin.x + GetAnchorX(), INT32_MIN + 64, INT32_MAX - 64));
  const int ay = static_cast<int>(std::clamp<int64_t>(origin.y + GetAnchorY(), INT32_MIN, INT32_MAX));
  CGDrawLine(dc, ax, ay, IsRightSide() ? ax + 20 : ax - 20, ay, 1, skin.leaderColour);
  DrawPanel(dc, r, SkinRecord(GetSkinSet()));
  const POINT mark[3] = {{r.left + 1, r.top + 1}, {r.left + 8, r.top + 1}, {r.left + 1, r.top + 8}};
  CGDrawFilledPolygon(dc, 3, mark, GetColour(), GetColour());
  CGFont* font = GetFont();
  const int fontHeight = CGFont::GetHeight(font);
  RECT title{r.left + 6, r.top + 3, r.right, r.top + 3 + fontHeight};
  CString fitted = GetTitle();
  SIZE size{};
  CGFitTextToWidth(&size, font, title.right - title.left, &fitted);
  if (fitted.GetLength() < GetTitle().GetLength()) {
    title.right -= fontHeight * 6 / std::max(CGGetBaseFontSize(), 1);
    const COLORREF halo = (skin.textColour ^ 0xFFFFFFu) & 0x00FFFFFFu;
    // The halo copies are shifted but keep the narrowed width, so each is cut for the same width
    // as the text on top of them.
    for (const POINT d : {POINT{-1, 0}, POINT{1, 0}, POINT{0, -1}, POINT{0, 1}}) {
      RECT o = title;
      OffsetRect(&o, d.x, d.y);
      CGDrawTextWithEllipsis(dc, o, halo, font, GetTitle());
    }
    CGDrawTextWithEllipsis(dc, title, skin.textColour, font, GetTitle());
  } else {
    DrawHaloText(dc, title.left, title.top, TA_LEFT | TA_TOP, skin.textColour, font, GetTitle());
  }
  // The value row hangs from the bottom edge, so it fits both box heights.
  const int textY = r.bottom - fontHeight;
  if (GetChannelKind() == kNgDataKindMinMax) {
    const CGSkinImageBitmaps& icons = skinState.Images(0);
    RECT minIcon{r.left + 6, r.bottom - 1 - (skin.iconCellHeight + 2), r.left + 6 + skin.iconCellWidth, r.bottom - 1};
    // A skin without icon cells draws no icons, but the texts keep their places. Cell 0 of the
    // strip marks the minimum, cell 1 the maximum.
    if (skin.iconCellWidth > 0 && skin.iconCellHeight > 0)
      CGDrawStripImageMasked(dc, &minIcon, icons.Image(), icons.Mask(), skin.iconCellWidth, skin.iconCellHeight, 0);
    DrawHaloText(dc, r.left + skin.iconCellWidth + 8, textY, TA_LEFT | TA_TOP, skin.textColour, font,
                 Shown(GetValueText()));
    // Starts the maximum near the middle: in a box 90 wide, 90 - 78 / 2 - 1 = 50 pixels from the
    // left.
    const int maxLeft = r.right - (r.right - r.left - 12) / 2 - 1;
    RECT maxIcon{maxLeft, minIcon.top, maxLeft + skin.iconCellWidth, minIcon.bottom};
    if (skin.iconCellWidth > 0 && skin.iconCellHeight > 0)
      CGDrawStripImageMasked(dc, &maxIcon, icons.Image(), icons.Mask(), skin.iconCellWidth, skin.iconCellHeight, 1);
    DrawHaloText(dc, maxIcon.right + 2, textY, TA_LEFT | TA_TOP, skin.textColour, font, Shown(GetMaximumText()));
  } else {
    DrawHaloText(dc, r.right - 1, textY, TA_RIGHT | TA_TOP, skin.textColour, font, Shown(GetValueText()));
  }
}

void CGNgCursorValueEx::ScalePrintLayout(int scale) {
  const int s = std::max(scale, 1);
  // A print font size of its own is taken as it is, without the scale; the base size is multiplied
  // by it.
  const int fontSize =
      GetPrintFontSize() > 0 && !GetPrintFontFollowsScreen() ? GetPrintFontSize() : CGGetBaseFontSize() * s;
  SetPrintFontEntry(CGGetFont(fontSize, 0, 0));
  // Two text lines plus a fifth of the font size: size 40 gives 8 + 80 = 88. Unlike on screen, the
  // height follows the font.
  const int64_t height = fontSize / 5 + 2 * int64_t{fontSize};
  const int64_t width = g_printBoxWidth;
  const int64_t x = IsRightSide() ? GetAnchorX() + kLeader * s : GetAnchorX() - kLeader * s - width;
  SetPrintPosSize(x, GetAnchorY() - height / 2, width, height);
}

void CGNgCursorValueEx::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  const int s = std::max(CGGetPrintScale(), 1);
  RECT r;
  GetPrintRectInRoot(&r);
  CGPoint64 origin;
  if (const CGPrimitive* parent = ParentElement()) parent->GetPrintOriginInRoot(&origin);
  // Half the integer range leaves ample room for the scaled leader added below.
  const int ax = static_cast<int>(std::clamp<int64_t>(origin.x + GetAnchorX(), INT32_MIN / 2, INT32_MAX / 2));
  const int ay = static_cast<int>(std::clamp<int64_t>(origin.y + GetAnchorY(), INT32_MIN, INT32_MAX));
  CGDrawLine(dc, ax, ay, IsRightSide() ? ax + 20 * s : ax - 20 * s, ay, s, CG_BLACK);
  // Box mode 1 leaves out the white background along with the frame, so whatever was printed
  // before shows through.
  if (GetPrintBoxMode() != 1) CGDrawFrameRect(dc, r, 2, 1, CG_BLACK, CG_WHITE);
  const COLORREF markColour = CGIsColorPrint() ? GetColour() : CG_BLACK;
  const POINT mark[3] = {{r.left + s, r.top + s}, {r.left + s + 8 * s, r.top + s}, {r.left + s, r.top + s + 8 * s}};
  CGDrawFilledPolygon(dc, 3, mark, markColour, markColour);
  // Falls back to the screen font if no print layout has set one.
  CGFont* font = GetPrintFont() ? GetPrintFont() : GetFont();
  const int fontHeight = CGFont::GetHeight(font);
  const RECT title{r.left + 6 * s, r.top + 3 * s, r.right, r.top + 3 * s + fontHeight};
  CGDrawTextWithEllipsis(dc, title, CG_BLACK, font, GetTitle());
  const int textY = r.bottom - fontHeight;
  if (GetChannelKind() == kNgDataKindMinMax) {
    // Paper has no icons; the position alone tells the values apart, minimum left and maximum
    // right.
    CGDrawTextAt(dc, r.left + 6 * s, textY, TA_LEFT | TA_TOP, CG_BLACK, font, Shown(GetValueText()));
    CGDrawTextAt(dc, r.right - 2 * s, textY, TA_RIGHT | TA_TOP, CG_BLACK, font, Shown(GetMaximumText()));
  } else {
    // The white halo keeps the digits readable over the plot when there is no white box; its
    // offset stays one page pixel at any scale.
    DrawHaloText(dc, r.right - s, textY, TA_RIGHT | TA_TOP, CG_BLACK, font, Shown(GetValueText()));
  }
}

}  // namespace ost
