// The drawing objects a device context selects: pens, brushes, fonts, bitmaps and rectangular
// regions, shaped like the MFC classes the drawing code is written against.
//
// An object's description lives in shared data: a device context that selects an object keeps
// a reference to that data, so deleting or destroying the object while it is still selected
// cannot leave the context drawing with freed memory (on Windows that is a resource leak or a
// fault). SelectObject still hands back the previously selected C++ object, as MFC does; the
// caller keeps it alive until it selects it again.
//
// Bitmaps are Cairo image surfaces: 1-bit and 24-bit bitmaps are RGB24 surfaces (a 1-bit bitmap
// holds only black and white pixels), 32-bit bitmaps ARGB32 surfaces. The depth the bitmap was
// made with is kept and reported by GetBitmap.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "platform/gdi/GdiTypes.h"

namespace ost {

class CDC;

namespace gdi {

struct PenData {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BitmapData;

struct BrushData {
  uint32_t style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  // BS_PATTERN: the pattern bitmap; a 1-bit pattern paints its 0 bits in the text colour and
  // its 1 bits in the background colour of the context it is drawn on.
  std::shared_ptr<BitmapData> pattern;
};

struct FontData {
  LOGFONTW logFont;
};

// A bitmap's pixels. The surface is owned (one reference).
struct BitmapData {
  BitmapData(cairo_surface_t* s, int bits) : surface(s), bitsPixel(bits) {}
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;
  int Width() const;
  int Height() const;
  cairo_surface_t* surface;
  int bitsPixel;
};

// Makes the pixels of a new bitmap: zero-filled (black; transparent for 32 bits). Null when the
// size is not positive, above 32767 on a side, or memory is short.
std::shared_ptr<BitmapData> NewBitmapData(int width, int height, int bitsPixel);

}  // namespace gdi

class CGdiObject {
 public:
  virtual ~CGdiObject() = default;
  virtual int GetObjectType() const = 0;
  // Copies the object's description (LOGPEN, LOGBRUSH, LOGFONTW or BITMAP) into `out` when
  // `size` is large enough; answers the bytes written, 0 for an empty object or a short buffer.
  virtual int GetObject(int size, void* out) const = 0;
  // Drops this object's description; contexts that still select it keep their copy. Stock
  // objects cannot be deleted.
  virtual bool DeleteObject() = 0;
  virtual bool IsEmpty() const = 0;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  bool CreatePen(int style, int width, COLORREF color);
  bool CreatePenIndirect(const LOGPEN& pen);
  int GetLogPen(LOGPEN* out) const;

  int GetObjectType() const override { return OBJ_PEN; }
  int GetObject(int size, void* out) const override;
  bool DeleteObject() override;
  bool IsEmpty() const override { return !data_; }

  const std::shared_ptr<const gdi::PenData>& Data() const { return data_; }

 private:
  friend CPen* StockPen(int);
  std::shared_ptr<const gdi::PenData> data_;
  bool stock_ = false;
};

class CBitmap;

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  bool CreateSolidBrush(COLORREF color);
  bool CreateBrushIndirect(const LOGBRUSH& brush);
  // A copy of the bitmap's pixels repeated from the brush origin.
  bool CreatePatternBrush(const CBitmap* bitmap);
  int GetLogBrush(LOGBRUSH* out) const;

  int GetObjectType() const override { return OBJ_BRUSH; }
  int GetObject(int size, void* out) const override;
  bool DeleteObject() override;
  bool IsEmpty() const override { return !data_; }

  const std::shared_ptr<const gdi::BrushData>& Data() const { return data_; }

 private:
  friend CBrush* StockBrush(int);
  friend CBrush* HalftoneBrush();
  std::shared_ptr<const gdi::BrushData> data_;
  bool stock_ = false;
};

class CFont : public CGdiObject {
 public:
  CFont() = default;
  bool CreateFontIndirect(const LOGFONTW* logFont);
  // The short form: height, escapement, weight, italic, underline, character set and face.
  bool CreateFont(int height, int width, int escapement, int orientation, int weight, uint8_t italic, uint8_t underline,
                  uint8_t strikeOut, uint8_t charSet, uint8_t outPrecision, uint8_t clipPrecision, uint8_t quality,
                  uint8_t pitchAndFamily, const char16_t* face);
  int GetLogFont(LOGFONTW* out) const;

  int GetObjectType() const override { return OBJ_FONT; }
  int GetObject(int size, void* out) const override;
  bool DeleteObject() override;
  bool IsEmpty() const override { return !data_; }

  const std::shared_ptr<const gdi::FontData>& Data() const { return data_; }

 private:
  friend CFont* StockFont(int);
  std::shared_ptr<const gdi::FontData> data_;
  bool stock_ = false;
};

// A view of a bitmap's pixels in Cairo's order (see PixelFormat.h), open between a flush and a
// mark-dirty of the surface: pixels written through it are seen by later drawing.
class CBitmapPixels {
 public:
  explicit CBitmapPixels(cairo_surface_t* surface);
  ~CBitmapPixels();
  CBitmapPixels(const CBitmapPixels&) = delete;
  CBitmapPixels& operator=(const CBitmapPixels&) = delete;

  bool ok() const { return data_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }  // bytes
  bool hasAlpha() const { return alpha_; }
  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(data_ + static_cast<ptrdiff_t>(y) * stride_); }

 private:
  cairo_surface_t* surface_;
  unsigned char* data_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;
  bool alpha_ = false;
};

class CBitmap : public CGdiObject {
 public:
  CBitmap() = default;

  // A bitmap of the depth of the context's surface (the bitmap selected into a memory context:
  // a fresh memory context holds a 1-bit one, as on Windows; 24 bits for window, screen and
  // printer contexts). Null context: the screen.
  bool CreateCompatibleBitmap(CDC* dc, int width, int height);
  // A bitmap of 1, 24 or 32 bits per pixel. For 1 bit, `bits` (may be null) holds rows of
  // 16-bit-aligned bytes, the leftmost pixel in the high bit, 1 = white; other depths start
  // black.
  bool CreateBitmap(int width, int height, unsigned planes, unsigned bitsPixel, const void* bits);
  // A device-independent bitmap of 1, 24 or 32 bits, zero-filled.
  bool CreateDIBSection(int width, int height, int bitsPixel);
  // The resource bitmap of that id (see Image.h: LoadResourceBitmap). False, and the object
  // empty, when it cannot be loaded.
  bool LoadBitmap(unsigned resourceId);
  // Takes over pixels made elsewhere (a decoded image).
  void Attach(std::shared_ptr<gdi::BitmapData> data) { data_ = std::move(data); }

  int GetBitmap(BITMAP* out) const;
  int Width() const;
  int Height() const;
  int BitsPixel() const { return data_ ? data_->bitsPixel : 0; }
  cairo_surface_t* Surface() const { return data_ ? data_->surface : nullptr; }

  int GetObjectType() const override { return OBJ_BITMAP; }
  int GetObject(int size, void* out) const override;
  bool DeleteObject() override;
  bool IsEmpty() const override { return !data_; }

  const std::shared_ptr<gdi::BitmapData>& Data() const { return data_; }

 private:
  std::shared_ptr<gdi::BitmapData> data_;
};

// A rectangular region (the only kind the drawing code selects as a clip).
class CRgn : public CGdiObject {
 public:
  CRgn() = default;
  bool CreateRectRgn(int left, int top, int right, int bottom);
  bool CreateRectRgnIndirect(const RECT& r) { return CreateRectRgn(r.left, r.top, r.right, r.bottom); }
  void SetRectRgn(int left, int top, int right, int bottom);
  // NULLREGION, SIMPLEREGION or RGN_ERROR for an empty object.
  int GetRgnBox(RECT* out) const;

  int GetObjectType() const override { return OBJ_REGION; }
  int GetObject(int size, void* out) const override { return 0; }
  bool DeleteObject() override {
    valid_ = false;
    return true;
  }
  bool IsEmpty() const override { return !valid_; }

 private:
  RECT box_{};
  bool valid_ = false;
};

// A LOGFONTW of the face (at most 31 units kept), height, weight, character set, escapement
// (tenths of a degree) and italic flag, every other member 0.
LOGFONTW MakeLogFont(const char16_t* face, int height, int weight = FW_NORMAL, uint8_t charSet = ANSI_CHARSET,
                     int escapement = 0, bool italic = false);

// The stock objects (WHITE_BRUSH ... NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT); null for other
// indices. SYSTEM_FONT is Arial with a 16-pixel cell; DEFAULT_GUI_FONT Arial with an 11-pixel em.
CPen* StockPen(int index);
CBrush* StockBrush(int index);
CFont* StockFont(int index);
// The 50 % checkerboard brush: 1-bit pattern, so it paints in the text and background colours.
// At the brush origin the pixel takes the text colour; its four neighbours the background.
CBrush* HalftoneBrush();

}  // namespace ost
