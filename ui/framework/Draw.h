// The framework's drawing library: the free functions every Draw and PrintDraw paints with, on
// a device context and with 32-bit rectangles in the context's coordinates (an element's
// GetRectInRoot on screen, GetPrintRectInRoot on paper).
//
// It fixes the framework's look: flat and 3-D frames derived from one base colour, engraved text
// for disabled elements, a three-dot ellipsis drawn as squares, skin images cut from horizontal
// strips of equal images (image n of a strip of w x h images starts at x = n x w), nine-patch
// frames, and images blended through 24-bit masks (white opaque, black transparent) by our own
// integer arithmetic. Every function makes its own pens and brushes for the call and restores
// what it selected; only the text colour, background colour and text alignment it sets stay
// set. A null context, bitmap or text draws nothing.
//
// Colours are COLORREF words; a top byte of 2 marks a palette-relative colour, and colour
// arithmetic works on the three low bytes and gives a plain colour (top byte 0). Text alignment
// codes: 1 left, 2 right, 3 centre (any other: no alignment change and x = 0). Escapement 900
// reads upwards; any other escapement of vertical text reads downwards.
//
// UI thread only: the switches and the colour table are process-wide and unguarded.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "platform/gdi/DC.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

class CGPrimitive;

// The framework's palette colours.
inline constexpr COLORREF CG_BLACK = 0x2000000;
inline constexpr COLORREF CG_WHITE = 0x2FFFFFF;
inline constexpr COLORREF CG_GREY = 0x2C0C0C0;
inline constexpr COLORREF CG_DARK_GREY = 0x25E5E5E;

// Text alignment codes.
inline constexpr int CG_ALIGN_LEFT = 1;
inline constexpr int CG_ALIGN_RIGHT = 2;
inline constexpr int CG_ALIGN_CENTER = 3;

// Edge bits of CGDrawRectEdges.
inline constexpr int CG_EDGE_TOP = 1;
inline constexpr int CG_EDGE_BOTTOM = 2;
inline constexpr int CG_EDGE_LEFT = 4;
inline constexpr int CG_EDGE_RIGHT = 8;

// The limit of the mask blend's buffers: images and masks above it are not blended.
inline constexpr int64_t CG_BLEND_BUFFER_BYTES = 0x100000;

// ---- The root's contexts and the switches
CDC* CGGetBackDC(const CGPrimitive* element);
CDC* CGGetWindowDC(const CGPrimitive* element);
// Copies the rectangle from the back buffer to the window when both contexts exist.
void CGCopyBackToWindow(const CGPrimitive* element, const RECT& r);
bool CGDrawingEnabled();
void CGSetDrawingEnabled(bool enabled);
bool CGIsColorPrint();
void CGSetColorPrint(bool color);
// Copies up to 32 colours into the default colour table.
void CGSetColorTable(int count, const COLORREF* colors);
COLORREF CGGetTableColor(int index);
bool CGFixedWidgetColors();
void CGSetFixedWidgetColors(bool fixed);

// ---- Objects and clipping
// Width 0: a null pen; otherwise a solid pen of the width.
void CGCreatePen(int width, COLORREF color, CPen* pen);
// Filled: a solid brush; otherwise a hollow one.
void CGCreateBrush(int filled, COLORREF color, CBrush* brush);
// Selects the rectangle (the context's device units) as the clip.
void CGSetClipRect(CDC* dc, const RECT& r);

// ---- Colour arithmetic (per channel, clamped to 0..255)
// light = min(c + 63, 255); dark = light - 127, or 0 when light < 127.
void CGGetHighlightShadowColors(COLORREF color, COLORREF* light, COLORREF* dark);
// A frame's two colours against its background: the first equal to the background takes the
// second's value, else the second equal to it takes the first's (so a frame never vanishes into
// the background on one side only).
void ResolveColorClash(COLORREF* first, COLORREF* second, COLORREF background);
// White for a dark background (R + G + B <= 384), else black.
COLORREF ContrastTextColor(COLORREF background);
COLORREF CGScaleColor(COLORREF color, double factor);
COLORREF CGAddToColor(COLORREF color, int delta);
void CGLightenColor(COLORREF color, COLORREF* out);  // min(c + 98, 255)
COLORREF CGDarkenColor(COLORREF color);              // 4c / 5
COLORREF CGBrightenColor(COLORREF color);            // min(5c / 4, 255)
COLORREF CGMixColors(COLORREF a, COLORREF b);        // (a + b) / 2

// ---- Lines, frames and fills
void CGDrawPixel(CDC* dc, POINT p, COLORREF color);
void CGDrawLine(CDC* dc, int x1, int y1, int x2, int y2, int width, COLORREF color);
// 1-pixel lines along the chosen edges, in the order left, right, top, bottom.
void CGDrawRectEdges(CDC* dc, const RECT& r, int edges, COLORREF color);
void CGDrawRectEdges(CDC* dc, int left, int top, int right, int bottom, int edges, COLORREF color);
// A frame of width w (all of it in the frame colour when 2w reaches the width or height), the
// inside filled when asked.
void CGDrawFrameRect(CDC* dc, const RECT& r, int width, int filled, COLORREF frameColor, COLORREF fillColor);
void CGDrawFrameRect(CDC* dc, int x, int y, int w, int h, int width, int filled, COLORREF frameColor,
                     COLORREF fillColor);
// `rings` 1-pixel rings inside the rectangle: the first colour on the left column and top row
// (but the top-right pixel), the second on the right column and bottom row (but the
// bottom-left pixel). Raised: light first; sunken: dark first.
void CGDraw3DFrame(CDC* dc, const RECT& r, int rings, COLORREF topLeft, COLORREF bottomRight);
void CGFillRect3D(CDC* dc, const RECT& r, int rings, COLORREF fill, COLORREF topLeft, COLORREF bottomRight);
void CGDrawBorders(CDC* dc, const RECT& r, int width, COLORREF left, COLORREF top, COLORREF right, COLORREF bottom);
void CGFillRectWithBorders(CDC* dc, const RECT& r, int width, COLORREF fill, COLORREF left, COLORREF top,
                           COLORREF right, COLORREF bottom);
// The 50 % checkerboard in the two colours (exchanged when `swap` is set).
void CGFillHalftoneRect(CDC* dc, const RECT& r, COLORREF color1, COLORREF color2, int swap);
// Kind 1: one ring of the second entries; kind 2: a ring of the first entries and one inside it
// of the second; other kinds nothing.
void CGDrawButtonFrame(CDC* dc, const RECT& r, int kind, COLORREF fill, const COLORREF topLeft[2],
                       const COLORREF bottomRight[2]);
void CGDrawLampFace(CDC* dc, const RECT& r, COLORREF color, int lit);
void CGDrawRoundRect(CDC* dc, const RECT& r, int radius, int filled, COLORREF penColor, COLORREF fillColor);

// ---- Shapes
void CGDrawPolyline(CDC* dc, int count, const POINT* points, int width, COLORREF color);
void CGDrawPolygon(CDC* dc, int count, const POINT* points, int penWidth, int filled, COLORREF penColor,
                   COLORREF fillColor);
void CGDrawFilledPolygon(CDC* dc, int count, const POINT* points, COLORREF fill, COLORREF outline);
void CGDrawEllipse(CDC* dc, const RECT& r, int penWidth, int filled, COLORREF penColor, COLORREF fillColor);
// A focus mark: every other pixel of the rectangle's outline in black, the same pixels however
// often it is drawn.
void CGDrawFocusDots(CDC* dc, const RECT& r);
// Dotted XOR outline: drawing it twice erases it.
void CGDrawXorEllipse(CDC* dc, const RECT& r);
// The points of two angles (radians, clockwise on screen from the right-hand middle point) on
// the ellipse of the rectangle.
void CGGetEllipsePoints(const RECT& r, double angle1, double angle2, POINT* p1, POINT* p2);
void CGDrawPie(CDC* dc, const RECT& r, double angle1, double angle2, int penWidth, int filled, COLORREF penColor,
               COLORREF fillColor);
void CGDrawPieOutlined(CDC* dc, const RECT& r, double angle1, double angle2, int penWidth, int filled,
                       COLORREF penColor, COLORREF fillColor);
void CGDrawXorPie(CDC* dc, const RECT& r, double angle1, double angle2);
void CGDrawArc(CDC* dc, const RECT& r, double angle1, double angle2, int width, COLORREF color);
void CGDrawArcPoints(CDC* dc, const RECT& r, POINT p1, POINT p2, COLORREF color);
void CGDrawRadioMark(CDC* dc, const RECT& r, COLORREF color, int selected);
void CGDrawSkinRadioMark(CDC* dc, const RECT& r, COLORREF dot, COLORREF face, COLORREF shadow, int selected);

// ---- Grid lines: horizontal lines at the multiples of `step` between the minimum (bottom) and
// the maximum (top), vertical ones with the minimum at the left. A step of 0 or less, values
// that are not numbers, or lines denser than one per pixel draw nothing.
void CGDrawGridLines(CDC* dc, int x1, int top, int x2, int bottom, double minimum, double maximum, double step,
                     int penStyle, COLORREF color);
void CGDrawGridLines(CDC* dc, const RECT& r, double minimum, double maximum, double step, int penStyle, COLORREF color);
void CGDrawVGridLines(CDC* dc, int left, int y1, int right, int y2, double minimum, double maximum, double step,
                      int penStyle, COLORREF color);
void CGDrawVGridLines(CDC* dc, const RECT& r, double minimum, double maximum, double step, int penStyle,
                      COLORREF color);
// Lines of a logarithmic scale from decade `minimum` to decade `maximum` (log10 of the values);
// nothing when there are more decades than pixels.
void CGDrawLogGridLines(CDC* dc, int x1, int top, int x2, int bottom, double minimum, double maximum, int penStyle,
                        COLORREF color);
void CGDrawLogGridLines(CDC* dc, const RECT& r, double minimum, double maximum, int penStyle, COLORREF color);
void CGFillGridLines(CDC* dc, int left, int top, int right, int bottom, double minimum, double maximum, double step,
                     COLORREF color);
void CGFillVGridLines(CDC* dc, int left, int top, int right, int bottom, double minimum, double maximum, double step,
                      COLORREF color);

// ---- Text (transparent background; the font is selected for the call when given)
void CGDrawTextAt(CDC* dc, int x, int y, uint32_t textAlign, COLORREF color, CGFont* font, const CString& text);
void CGDrawTextAt(CDC* dc, POINT p, uint32_t textAlign, COLORREF color, CGFont* font, const CString& text);
// One line vertically centred in the rectangle deflated by the margin, aligned and offset; with
// `clip`, clipped to the rectangle.
void CGDrawTextInRect(CDC* dc, const RECT& r, int margin, int alignment, POINT offset, COLORREF color, CGFont* font,
                      const CString& text, int clip);
void CGDrawTextInRect(CDC* dc, const RECT& r, int margin, int alignment, COLORREF color, CGFont* font,
                      const CString& text, int clip);
void CGDrawTextInRect(CDC* dc, const RECT& r, int alignment, COLORREF color, CGFont* font, const CString& text,
                      int clip);
void CGFillAndDrawText(CDC* dc, const RECT& r, int filled, COLORREF fill, int alignment, COLORREF color, CGFont* font,
                       const CString& text, int clip);
// Rotated text; the font must carry the escapement.
void CGDrawVerticalText(CDC* dc, const RECT& r, int alignment, int escapement, COLORREF color, CGFont* font,
                        const CString& text);
void CGFillAndDrawVerticalText(CDC* dc, const RECT& r, int filled, COLORREF fill, int alignment, int escapement,
                               COLORREF color, CGFont* font, const CString& text);
// Disabled look: the text in the highlight of the colour one pixel down and right, then in its
// shadow in place.
void CGDrawEngravedText(CDC* dc, const RECT& r, int alignment, COLORREF color, CGFont* font, const CString& text);
void CGDrawEngravedText(CDC* dc, const RECT& r, int filled, COLORREF color, int alignment, CGFont* font,
                        const CString& text);
void CGDrawEngravedVerticalText(CDC* dc, const RECT& r, int alignment, int escapement, COLORREF color, CGFont* font,
                                const CString& text);
void CGFillAndDrawEngravedVerticalText(CDC* dc, const RECT& r, int filled, COLORREF color, int alignment,
                                       int escapement, CGFont* font, const CString& text);
// The value formatted with a printf format of the program's own, in the configured decimal
// separator.
void CGTextOutNumber(CDC* dc, int x, int y, const char16_t* format, double value);
// The longest prefix of the text not wider than `width` (perhaps empty) and its extent.
void CGFitTextToWidth(SIZE* size, CGFont* font, int width, CString* text);
void CGFitTextToWidth(CGFont* font, int width, CString* text);
// The largest plain font, from the given one's height down to 4, in which the text is narrower
// than the rectangle.
CGFont* CGFitFontToWidth(const RECT& r, CGFont* font, const CString& text);
void CGDrawTextWithEllipsis(CDC* dc, const RECT& r, COLORREF color, CGFont* font, const CString& text);
void CGDrawTextWithEllipsisBelow(CDC* dc, const RECT& r, int margin, POINT offset, COLORREF color, CGFont* font,
                                 const CString& text);
void CGDrawEllipsisDots(CDC* dc, POINT p, COLORREF color, int size);
void CGDrawSmallEllipsis(CDC* dc, POINT p, COLORREF color);
void CGDrawVerticalEllipsisDots(CDC* dc, POINT p, COLORREF color, int size);
// A path shortened to the width by replacing its last folders with "..." (the leading folders
// stay); the last candidate when none fits.
void CGShortenPathToFit(CGFont* font, int width, const CString& path, CString* result);
// The same in the given context with the given font; without a context, a font or a positive
// width the path is copied unchanged.
void CGShortenPathToFit(CDC* dc, CFont* font, int width, const CString& path, CString* result);
// A path drawn within the rectangle, its first folders replaced by "..." (the trailing folders
// stay) until it fits.
void CGDrawPathFitted(CDC* dc, const RECT& r, int margin, COLORREF color, CGFont* font, const CString& path);

// ---- Bitmaps (`offset` is the position in the bitmap the drawing starts from)
void CGDrawBitmap(CDC* dc, const CBitmap* bitmap, POINT offset, const RECT& r);
void CGDrawBitmapAt(CDC* dc, const CBitmap* bitmap, POINT offset, POINT p);
// A copy when both rectangles have one size, else a HALFTONE stretch.
void CGStretchBitmap(CDC* dc, const CBitmap* bitmap, const RECT& source, const RECT& dest);
// The whole bitmap centred in the rectangle, which becomes the image's rectangle.
void CGDrawBitmapCentered(CDC* dc, RECT* r, const CBitmap* bitmap);
// Image `index` of a strip of width x height images, centred in the rectangle, which becomes
// the image's rectangle.
void CGDrawStripImage(CDC* dc, RECT* r, const CBitmap* bitmap, int width, int height, int index);
// Through a 1-bit mask (set bits opaque): the mask with SRCAND, then the image with SRCINVERT.
void CGDrawTransparentBitmap(CDC* dc, const CBitmap* bitmap, const CBitmap* mask, POINT offset, const RECT& r);
void CGDrawStripImageTransparent(CDC* dc, RECT* r, const CBitmap* bitmap, const CBitmap* mask, int width, int height,
                                 int index);
void CGDrawBitmapCenteredTransparent(CDC* dc, RECT* r, const CBitmap* bitmap, const CBitmap* mask);
// Through a mask: a 24-bit one blends per pixel (CGBlendWithMask), a 1-bit one as
// CGDrawTransparentBitmap; without a mask CGDrawBitmap.
void CGDrawMaskedBitmap(CDC* dc, const CBitmap* bitmap, const CBitmap* mask, POINT offset, const RECT& r);
void CGStretchMaskedBitmap(CDC* dc, const CBitmap* bitmap, const CBitmap* mask, const RECT& source, const RECT& dest);
void CGDrawStripImageMasked(CDC* dc, RECT* r, const CBitmap* bitmap, const CBitmap* mask, int width, int height,
                            int index);
// A resizable frame cut from strip image `index` (width x height) with the four insets.
void CGDrawNinePatch(CDC* dc, const RECT& r, const CBitmap* bitmap, const CBitmap* mask, int width, int height,
                     int left, int top, int right, int bottom, int index);
// Every pixel of the rectangle: the target pixel at the same offset becomes the per-channel
// average of the context's pixel and the source bitmap's.
void CGAverageWithScreen(CDC* dc, const RECT& r, const CBitmap* source, CBitmap* target);
// The 24-bit mask blend over pixel buffers (rows of 0x00RRGGBB words): `image` (w1 x h1) is
// blended in place with `background` (w3 x h3) through `mask` (w2 x h2) from the offset: a mask
// grey g = (R + G + B) / 3 above 248 keeps the image pixel, 8 or below takes the background
// pixel, in between each channel becomes (image x g + background x (255 - g)) >> 8. Answers
// whether anything was blended.
struct CGPixelBuffer {
  uint32_t* pixels;
  int width;
  int height;
  int stride;  // in pixels
  uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
};
bool CGBlendWithMask(const CGPixelBuffer& image, const CGPixelBuffer& mask, const CGPixelBuffer& background,
                     POINT offset);

// ---- Geometry
// True when the point lies within width / 2 of the segment.
bool CGPtNearSegment(POINT p, POINT end1, POINT end2, int width);

}  // namespace ost
