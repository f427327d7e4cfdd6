// CDC: a device context shaped like the MFC class the drawing code is written against, over a
// Cairo surface.
//
// A context draws in one of two ways:
// - raster (image surfaces at one device pixel per surface pixel: memory, window and screen
//   contexts): lines, frames, fills, shapes, blits and raster operations are our own loops over
//   the surface's pixels and own exactly the pixels the Windows rules give them (no
//   antialiasing); text and the antialiased drawing of gdiplus::Graphics go through Cairo.
// - vector (printer contexts on PDF surfaces, preview contexts drawing printer units onto a
//   screen image at a scale): the same calls become Cairo paths in device units. Such a surface
//   can neither be read back nor XOR-ed: XOR drawing, DrawFocusRect and the inverting raster
//   operations do nothing there and GetPixel answers CLR_INVALID.
//
// Coordinates: a logical point (x, y) is the device point (x - window origin + viewport origin);
// SelectClipRgn takes device units, IntersectClipRect and GetClipBox logical ones. Every
// drawing is clipped to the clip rectangle and to the surface; coordinates anywhere in the
// 32-bit range are safe.
//
// Pixel ownership in raster mode (pixel (x, y) covers [x, x + 1) x [y, y + 1)):
// - FillRect (l, t, r, b) paints exactly [l, r) x [t, b).
// - 1-pixel pens run from the first point up to, not including, the last one (LineTo and
//   Polyline leave out the end pixel). Styled pens (PS_DOT, PS_DASH...) count their pattern in
//   pixels along the line from the MoveTo: PS_DOT is 3 pixels on, 3 off; PS_DASH 18 on, 6 off;
//   PS_DASHDOT 9, 6, 3, 6; PS_DASHDOTDOT 9, 3, 3, 3, 3, 3. Gaps take the background colour in
//   OPAQUE background mode and are left alone in TRANSPARENT mode. Wider pens are solid with
//   round ends and joins: they cover the pixels whose centres lie within half the width of the
//   line through the points (through pixel centres for odd widths, pixel corners for even).
// - Rectangle and Ellipse (l, t, r, b) draw inside the box: a 1-pixel pen outlines columns l and
//   r - 1 and rows t and b - 1; with a null pen the fill covers [l, r - 1) x [t, b - 1).
// - Polygon fills the pixels whose centres lie inside the path through the points' pixel
//   centres (half-open: left and top edges in, right and bottom out), then outlines it.
// - Arc, Pie and Chord run counter-clockwise on the screen from the radial through the first
//   point to the radial through the second; equal radials give the whole ellipse. AngleArc
//   takes degrees counter-clockwise on the screen.
// - Halftone and other 1-bit pattern brushes paint their 0 bits in the text colour and their 1
//   bits in the background colour; the halftone brush gives the text colour to the pixels
//   whose (x - brush origin x) + (y - brush origin y) is even. DrawFocusRect inverts the pixels
//   of the rectangle's edge with that same phase, so drawing it twice restores the pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiTypes.h"

namespace ost {

namespace gdiplus {
class Graphics;
}  // namespace gdiplus

namespace gdi {
struct PrintJob;
struct TextFont;
struct PixelTarget;
struct Paint;
}  // namespace gdi

// What GetDeviceCaps answers for a context.
struct DeviceCaps {
  int technology = DT_RASDISPLAY;
  int logPixelsX = 96;
  int logPixelsY = 96;
  int horzRes = 0;  // pixels
  int vertRes = 0;
  int horzSizeMm = 0;
  int vertSizeMm = 0;
  int physicalWidth = 0;  // printers only
  int physicalHeight = 0;
  int physicalOffsetX = 0;
  int physicalOffsetY = 0;
  int bitsPixel = 32;
  int numColors = -1;
};

// The screen every window-less context is compatible with (the window layer sets its size).
void SetScreenSize(int width, int height);
SIZE GetScreenSize();
DeviceCaps ScreenCaps();

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // ---- Making a context
  // A memory context compatible with `dc` (null: the screen). It holds a 1 x 1 1-bit bitmap
  // until another one is selected, and measures text with no display.
  bool CreateCompatibleDC(CDC* dc);
  // A raster context over any RGB24 or ARGB32 image surface (a window's front buffer, a
  // caller's image): device pixel (0, 0) is surface pixel `origin`, drawing is clipped to
  // `clip` (surface pixels; null: the whole surface). At the end of drawing (FinishDrawing, or
  // the destructor) `changed` receives a rectangle in surface pixels, within the clip, that
  // holds everything drawn since the last report (it may be a little larger, never smaller),
  // when anything was.
  bool AttachSurface(cairo_surface_t* surface, POINT origin = {}, const RECT* clip = nullptr,
                     std::function<void(const RECT&)> changed = {});
  // Ends the drawing of an attached surface: reports the changed rectangle once.
  void FinishDrawing();
  // A printer context: see Printer.h (CreatePrinterDC) and its preview form.
  bool DeleteDC();
  bool IsValid() const { return valid_; }
  // The depth of a bitmap compatible with this context: that of the bitmap selected into a
  // memory context, else 24.
  int CompatibleBitsPixel() const;

  // ---- Device
  int GetDeviceCaps(int index) const;
  // True for printer and preview contexts (MFC's IsPrinting).
  bool IsPrinting() const { return printing_; }
  // True where pixels can be read and combined (raster contexts).
  bool HasPixelAccess() const { return raster_; }
  // The Cairo surface drawn on, and the context's own Cairo context with its clip and device
  // transform applied (device units; the caller saves and restores any state it changes).
  cairo_surface_t* GetSurface() const;
  cairo_t* GetCairo();
  // The device transform: surface coordinates of a device point (scale and origin).
  double DeviceScale() const { return scale_; }
  POINT DeviceOrigin() const { return origin_; }
  // The colour as this device shows it: grey on a monochrome print job, black or white on a
  // 1-bit bitmap, the colour with its flag byte dropped elsewhere.
  COLORREF DeviceColor(COLORREF c) const;
  bool IsMonochromeDevice() const { return monochrome_; }

  // ---- Objects (each answers the previous object, or null when it cannot be selected)
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  // Memory contexts only; the bitmap becomes the surface drawn on.
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const { return state_.penObject; }
  CBrush* GetCurrentBrush() const { return state_.brushObject; }
  CFont* GetCurrentFont() const { return state_.fontObject; }
  CBitmap* GetCurrentBitmap() const { return state_.bitmapObject; }
  static CBrush* GetHalftoneBrush() { return HalftoneBrush(); }

  // ---- Attributes
  COLORREF SetTextColor(COLORREF c);
  COLORREF GetTextColor() const { return state_.textColor; }
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const { return state_.bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return state_.bkMode; }
  uint32_t SetTextAlign(uint32_t align);
  uint32_t GetTextAlign() const { return state_.textAlign; }
  int SetROP2(int mode);
  int GetROP2() const { return state_.rop2; }
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return state_.stretchMode; }
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const { return state_.polyFillMode; }
  POINT SetBrushOrg(int x, int y);
  POINT GetBrushOrg() const { return state_.brushOrg; }

  // ---- Coordinates and clipping
  POINT SetViewportOrg(int x, int y);
  POINT SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  POINT OffsetViewportOrg(int dx, int dy);
  POINT GetViewportOrg() const { return state_.viewportOrg; }
  POINT SetWindowOrg(int x, int y);
  POINT GetWindowOrg() const { return state_.windowOrg; }
  void LPtoDP(POINT* points, int count = 1) const;
  void DPtoLP(POINT* points, int count = 1) const;
  void LPtoDP(RECT* r) const;
  void DPtoLP(RECT* r) const;
  // Device units; null removes the clip. Answers the region kind of the clip that results.
  int SelectClipRgn(const CRgn* region);
  int SelectClipRect(const RECT* deviceRect);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const RECT& r) { return IntersectClipRect(r.left, r.top, r.right, r.bottom); }
  // The clip in logical units (the whole surface without one).
  int GetClipBox(RECT* out) const;
  bool PtVisible(int x, int y) const;

  // ---- Saved states
  // Answers the saved state's number (1, 2, ...), 0 on failure.
  int SaveDC();
  // -1: the last saved state; n > 0: the state SaveDC answered n for (later ones are dropped).
  bool RestoreDC(int saved);

  // ---- Lines and shapes
  POINT MoveTo(int x, int y);
  POINT MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  bool LineTo(int x, int y);
  bool LineTo(POINT p) { return LineTo(p.x, p.y); }
  POINT GetCurrentPosition() const { return state_.currentPos; }
  bool Polyline(const POINT* points, int count);
  bool PolylineTo(const POINT* points, int count);
  bool Polygon(const POINT* points, int count);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Rectangle(const RECT& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
  bool Ellipse(int left, int top, int right, int bottom);
  bool Ellipse(const RECT& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
  bool Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  bool Arc(const RECT& r, POINT start, POINT end) {
    return Arc(r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
  }
  bool Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  bool Pie(const RECT& r, POINT start, POINT end) {
    return Pie(r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
  }
  bool Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  // A line from the current position to the arc's start, then the arc of the circle about
  // (x, y); the current position moves to the arc's end.
  bool AngleArc(int x, int y, int radius, float startDegrees, float sweepDegrees);

  // ---- Fills
  void FillRect(const RECT& r, const CBrush* brush);
  void FillSolidRect(const RECT& r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color) { FillSolidRect(RECT{x, y, x + cx, y + cy}, color); }
  // FillSolidRect of each of the n rectangles with one colour, in any order (their pixels are
  // the same whatever the order). On a raster surface the rectangles one pixel wide are painted
  // side by side a band of rows at a time (a graph's min/max columns).
  void FillSolidRects(const RECT* rects, size_t n, COLORREF color);
  void FrameRect(const RECT& r, const CBrush* brush);
  void InvertRect(const RECT& r);
  void DrawFocusRect(const RECT& r);
  // Fills with the selected brush by a raster operation (PATCOPY, PATINVERT, DSTINVERT,
  // BLACKNESS, WHITENESS).
  bool PatBlt(int x, int y, int width, int height, uint32_t rop);

  // ---- Pixels and blits
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  // Answers the colour set, CLR_INVALID outside the clip or surface.
  COLORREF SetPixel(int x, int y, COLORREF color);
  bool SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }
  // SRCCOPY, SRCAND, SRCINVERT, SRCPAINT, NOTSRCCOPY and the source-less operations. A 1-bit
  // source paints its 0 bits in this context's text colour and its 1 bits in its background
  // colour; a colour source copied into a 1-bit bitmap gives 1 where it matches the source
  // context's background colour. Source and destination may be the same surface, overlapping.
  bool BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, uint32_t rop);
  bool StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  uint32_t rop);
  // Draws the part of `image` at `src` into `dest`, each pixel's opacity being the grey level
  // ((R + G + B) / 3) of the mask's pixel at the same place: the form of a blend through a
  // 24-bit mask that any context can draw, vector ones included.
  bool DrawImageThroughMask(const RECT& dest, const CBitmap& image, POINT src, const CBitmap& mask);

  // ---- Text
  bool TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.c_str(), text.GetLength()); }
  bool TextOut(int x, int y, const char16_t* text, int count);
  // ETO_OPAQUE fills `rect` with the background colour, ETO_CLIPPED clips the text to it.
  bool ExtTextOut(int x, int y, uint32_t options, const RECT* rect, const char16_t* text, int count);
  // Tabs move to the given stops (relative to `tabOrigin`); no stops: every 8 average character
  // widths; one stop: every that many pixels. Answers the extent drawn.
  SIZE TabbedTextOut(int x, int y, const char16_t* text, int count, int tabCount, const int* tabStops, int tabOrigin);
  // Single line or word-wrapped text in a rectangle; answers the text's height (DT_CALCRECT
  // measures and sets the rectangle without drawing).
  int DrawText(const CString& text, RECT* rect, uint32_t format);
  SIZE GetTextExtent(const CString& text) const { return GetTextExtentPoint32(text.c_str(), text.GetLength()); }
  SIZE GetTextExtentPoint32(const char16_t* text, int count) const;
  // Fills `fit` with how many units fit in `maxExtent` (when not null) and `partial[i]` with
  // the extent of the first i + 1 units (when not null; `count` entries).
  bool GetTextExtentExPoint(const char16_t* text, int count, int maxExtent, int* fit, int* partial, SIZE* size) const;
  bool GetTextMetrics(TEXTMETRICW* out) const;

  // ---- Printing (printer contexts; SP_ERROR out of order)
  int StartDoc(const DOCINFOW& doc);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();

 protected:
  friend class gdiplus::Graphics;
  friend bool CreatePrinterDC(CDC&, const CString&, const DEVMODEW&, const CString&);
  friend bool CreatePreviewDC(CDC&, const CDC&, cairo_surface_t*, double, POINT);

  struct State {
    CPen* penObject = nullptr;
    std::shared_ptr<const gdi::PenData> pen;
    CBrush* brushObject = nullptr;
    std::shared_ptr<const gdi::BrushData> brush;
    CFont* fontObject = nullptr;
    std::shared_ptr<const gdi::FontData> font;
    CBitmap* bitmapObject = nullptr;
    std::shared_ptr<gdi::BitmapData> bitmap;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    uint32_t textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    POINT brushOrg;
    POINT viewportOrg;
    POINT windowOrg;
    POINT currentPos;
    bool hasClip = false;
    RECT clip;              // device units
    int64_t styleStep = 0;  // position in the pen's style pattern, continued by LineTo
  };

  void Reset();
  // Raster work: the surface's pixels with the clip in surface pixels (false when there is
  // nothing to draw on), then the pixels marked changed within [l, r) x [t, b).
  bool OpenRaster(gdi::PixelTarget* t);
  void CloseRaster(int64_t l, int64_t t, int64_t r, int64_t b);
  bool CanDraw() const;
  // Pens and brushes as pixel paints of this device.
  gdi::Paint PenPaint(COLORREF color) const;
  bool BrushPaint(const gdi::BrushData& brush, int rop2, gdi::Paint* paint, std::vector<uint32_t>* patternPixels) const;
  // Vector work: the Cairo context with the clip and device transform, and a brush as a source.
  bool SetCairoBrush(cairo_t* cr, const gdi::BrushData& brush) const;
  void SetCairoColor(cairo_t* cr, COLORREF c) const;
  void SetTarget(cairo_surface_t* surface, bool raster, double scale, POINT origin, const RECT& deviceBounds);
  void DropTarget();
  // The clip in device units: the clip rectangle within the device's bounds.
  RECT DeviceClip() const;
  int ClipKind() const;
  void InvalidateCairoClip() { cairoClipValid_ = false; }
  void NoteChanged(const RECT& deviceRect);
  int64_t OffsetX() const { return static_cast<int64_t>(state_.viewportOrg.x) - state_.windowOrg.x; }
  int64_t OffsetY() const { return static_cast<int64_t>(state_.viewportOrg.y) - state_.windowOrg.y; }

  // Drawing (DCDraw.cpp, DCBlit.cpp, DCText.cpp), in 64-bit device coordinates.
 public:
  struct Pt64 {
    int64_t x, y;
  };
  struct Rect64 {
    int64_t left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
  };
  enum class Shape { ellipse, arc, pie, chord };

 protected:
  Pt64 ToDevice(int x, int y) const { return Pt64{x + OffsetX(), y + OffsetY()}; }
  Rect64 ToDevice(const RECT& r) const {
    return Rect64{r.left + OffsetX(), r.top + OffsetY(), r.right + OffsetX(), r.bottom + OffsetY()};
  }
  bool PenIsNull() const { return !state_.pen || state_.pen->style == PS_NULL; }
  void StrokePath(const std::vector<Pt64>& points, bool closed, bool continueStyle);
  void StrokeVector(const std::vector<Pt64>& points, bool closed, bool continueStyle);
  void FillPolygonDevice(const std::vector<Pt64>& points, int fillMode);
  void FillDeviceRect(const Rect64& r, const gdi::BrushData& brush, int rop2);
  // Ellipse, Arc, Pie and Chord in the box, with the radials through `from` and `to`.
  void DrawEllipseShape(Shape kind, Rect64 box, double fromX, double fromY, double toX, double toY);
  void DrawCircleArc(Pt64 centre, int64_t radius, double startDegrees, double sweepDegrees);
  bool BlitRaster(int64_t x, int64_t y, int64_t w, int64_t h, CDC* source, int64_t xs, int64_t ys, uint32_t rop);
  bool BlitVector(int64_t x, int64_t y, int64_t w, int64_t h, CDC* source, int64_t xs, int64_t ys, uint32_t rop);
  // Paints a source surface's part scaled into a device rectangle through Cairo.
  void PaintSurfaceScaled(cairo_surface_t* src, double xs, double ys, double ws, double hs, const Rect64& dest,
                          cairo_filter_t filter, double alpha);
  void FlushPendingMask();
  bool DrawTextRun(int x, int y, uint32_t options, const RECT* rect, const char16_t* text, int count, SIZE* drawn);
  // The selected font as this thread lays it out (unsmoothed on 1-bit bitmaps).
  const gdi::TextFont& Font() const;

  State state_;
  std::vector<State> saved_;
  cairo_surface_t* target_ = nullptr;  // one reference held
  cairo_t* cairo_ = nullptr;
  bool cairoClipValid_ = false;
  bool raster_ = true;
  bool printing_ = false;
  bool memory_ = false;
  bool monochrome_ = false;  // a monochrome print job
  double scale_ = 1.0;
  POINT origin_;
  RECT deviceBounds_{};  // the surface's extent (and the attached clip) in device units
  DeviceCaps caps_;
  bool valid_ = false;
  CBitmap defaultBitmap_;  // the 1 x 1 1-bit bitmap of a fresh memory context
  std::function<void(const RECT&)> changed_;
  RECT changedRect_{};
  std::unique_ptr<gdi::PrintJob> job_;
  // Vector devices: a 1-bit mask blitted with SRCAND waits for the SRCINVERT of its image.
  struct PendingMask {
    std::shared_ptr<gdi::BitmapData> mask;
    int64_t x = 0, y = 0, w = 0, h = 0, xs = 0, ys = 0;
    COLORREF text = 0, bk = 0;
  };
  std::unique_ptr<PendingMask> pendingMask_;
};

// Device-independent bits of a bitmap (24 or 32 bits a pixel, or 1 with white as 1), rows
// padded to 4 bytes, bottom-up unless the header's height is negative; scan line `start` is
// the first row handed over (counted from the bottom for bottom-up bits). With null `bits`,
// GetDIBits fills the header with the bitmap's own width, height, depth and size. Each answers
// the scan lines copied, 0 on failure. `dc` is unused (the bits are device-independent).
int GetDIBits(CDC* dc, const CBitmap& bitmap, unsigned start, unsigned lines, void* bits, BITMAPINFO* info,
              unsigned usage = DIB_RGB_COLORS);
int SetDIBits(CDC* dc, CBitmap& bitmap, unsigned start, unsigned lines, const void* bits, const BITMAPINFO* info,
              unsigned usage = DIB_RGB_COLORS);

}  // namespace ost
