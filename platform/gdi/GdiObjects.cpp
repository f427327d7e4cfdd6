#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/DC.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/PixelFormat.h"

namespace ost {

namespace gdi {

BitmapData::~BitmapData() {
  if (surface) cairo_surface_destroy(surface);
}

int BitmapData::Width() const { return surface ? cairo_image_surface_get_width(surface) : 0; }
int BitmapData::Height() const { return surface ? cairo_image_surface_get_height(surface) : 0; }

std::shared_ptr<BitmapData> NewBitmapData(int width, int height, int bitsPixel) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  if (bitsPixel != 1 && bitsPixel != 24 && bitsPixel != 32) return nullptr;
  cairo_format_t format = bitsPixel == 32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
  cairo_surface_t* s = cairo_image_surface_create(format, width, height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // Cairo's new image surfaces are zero-filled: black, and transparent for 32 bits.
  return std::make_shared<BitmapData>(s, bitsPixel);
}

}  // namespace gdi

namespace {

template <typename T>
int CopyOut(const T& value, int size, void* out) {
  if (!out || size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(out, &value, sizeof(T));
  return static_cast<int>(sizeof(T));
}

}  // namespace

// ---- Pixels

CBitmapPixels::CBitmapPixels(cairo_surface_t* surface) : surface_(surface) {
  if (!surface_ || cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) return;
  cairo_surface_flush(surface_);
  cairo_format_t f = cairo_image_surface_get_format(surface_);
  if (f != CAIRO_FORMAT_RGB24 && f != CAIRO_FORMAT_ARGB32) return;
  data_ = cairo_image_surface_get_data(surface_);
  width_ = cairo_image_surface_get_width(surface_);
  height_ = cairo_image_surface_get_height(surface_);
  stride_ = cairo_image_surface_get_stride(surface_);
  alpha_ = f == CAIRO_FORMAT_ARGB32;
}

CBitmapPixels::~CBitmapPixels() {
  if (data_) cairo_surface_mark_dirty(surface_);
}

// ---- Pens

bool CPen::CreatePen(int style, int width, COLORREF color) {
  if (stock_) return false;
  auto d = std::make_shared<gdi::PenData>();
  d->style = style & PS_STYLE_MASK;
  d->width = width < 0 ? 0 : width;
  d->color = color;
  data_ = std::move(d);
  return true;
}

bool CPen::CreatePenIndirect(const LOGPEN& pen) {
  return CreatePen(static_cast<int>(pen.lopnStyle), pen.lopnWidth.x, pen.lopnColor);
}

int CPen::GetLogPen(LOGPEN* out) const {
  if (!data_ || !out) return 0;
  out->lopnStyle = static_cast<uint32_t>(data_->style);
  out->lopnWidth = POINT{data_->width, 0};
  out->lopnColor = data_->color;
  return static_cast<int>(sizeof(LOGPEN));
}

int CPen::GetObject(int size, void* out) const {
  LOGPEN p;
  if (!GetLogPen(&p)) return 0;
  return CopyOut(p, size, out);
}

bool CPen::DeleteObject() {
  if (stock_ || !data_) return false;
  data_.reset();
  return true;
}

// ---- Brushes

bool CBrush::CreateSolidBrush(COLORREF color) {
  if (stock_) return false;
  auto d = std::make_shared<gdi::BrushData>();
  d->style = BS_SOLID;
  d->color = color;
  data_ = std::move(d);
  return true;
}

bool CBrush::CreateBrushIndirect(const LOGBRUSH& brush) {
  if (stock_) return false;
  if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL) return false;
  auto d = std::make_shared<gdi::BrushData>();
  d->style = brush.lbStyle;
  d->color = brush.lbColor;
  data_ = std::move(d);
  return true;
}

bool CBrush::CreatePatternBrush(const CBitmap* bitmap) {
  if (stock_ || !bitmap || bitmap->IsEmpty()) return false;
  const auto& src = bitmap->Data();
  auto copy = gdi::NewBitmapData(src->Width(), src->Height(), src->bitsPixel);
  if (!copy) return false;
  {
    CBitmapPixels from(src->surface), to(copy->surface);
    if (!from.ok() || !to.ok()) return false;
    for (int y = 0; y < from.height(); ++y) std::memcpy(to.Row(y), from.Row(y), static_cast<size_t>(from.width()) * 4);
  }
  auto d = std::make_shared<gdi::BrushData>();
  d->style = BS_PATTERN;
  d->pattern = std::move(copy);
  data_ = std::move(d);
  return true;
}

int CBrush::GetLogBrush(LOGBRUSH* out) const {
  if (!data_ || !out) return 0;
  out->lbStyle = data_->style;
  out->lbColor = data_->color;
  out->lbHatch = static_cast<uintptr_t>(data_->hatch);
  return static_cast<int>(sizeof(LOGBRUSH));
}

int CBrush::GetObject(int size, void* out) const {
  LOGBRUSH b;
  if (!GetLogBrush(&b)) return 0;
  return CopyOut(b, size, out);
}

bool CBrush::DeleteObject() {
  if (stock_ || !data_) return false;
  data_.reset();
  return true;
}

// ---- Fonts

bool CFont::CreateFontIndirect(const LOGFONTW* logFont) {
  if (stock_ || !logFont) return false;
  auto d = std::make_shared<gdi::FontData>();
  d->logFont = *logFont;
  d->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  data_ = std::move(d);
  return true;
}

bool CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, uint8_t italic,
                       uint8_t underline, uint8_t strikeOut, uint8_t charSet, uint8_t outPrecision,
                       uint8_t clipPrecision, uint8_t quality, uint8_t pitchAndFamily, const char16_t* face) {
  LOGFONTW lf = MakeLogFont(face, height, weight, charSet, escapement, italic != 0);
  lf.lfWidth = width;
  lf.lfOrientation = orientation;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  return CreateFontIndirect(&lf);
}

LOGFONTW MakeLogFont(const char16_t* face, int height, int weight, uint8_t charSet, int escapement, bool italic) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = charSet;
  size_t n = WideLength(face, LF_FACESIZE - 1);
  if (face) std::copy(face, face + n, lf.lfFaceName);
  return lf;
}

int CFont::GetLogFont(LOGFONTW* out) const {
  if (!data_ || !out) return 0;
  *out = data_->logFont;
  return static_cast<int>(sizeof(LOGFONTW));
}

int CFont::GetObject(int size, void* out) const {
  if (!data_) return 0;
  return CopyOut(data_->logFont, size, out);
}

bool CFont::DeleteObject() {
  if (stock_ || !data_) return false;
  data_.reset();
  return true;
}

// ---- Bitmaps

bool CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  int bits = dc ? dc->CompatibleBitsPixel() : 24;
  data_ = gdi::NewBitmapData(width, height, bits);
  return data_ != nullptr;
}

bool CBitmap::CreateBitmap(int width, int height, unsigned planes, unsigned bitsPixel, const void* bits) {
  if (planes != 1) return false;
  data_ = gdi::NewBitmapData(width, height, static_cast<int>(bitsPixel));
  if (!data_) return false;
  if (bitsPixel == 1 && bits) {
    const auto* src = static_cast<const uint8_t*>(bits);
    size_t rowBytes = ((static_cast<size_t>(width) + 15) / 16) * 2;
    CBitmapPixels px(data_->surface);
    for (int y = 0; y < height; ++y) {
      uint32_t* row = px.Row(y);
      for (int x = 0; x < width; ++x) {
        bool one = (src[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
        row[x] = one ? 0xFFFFFFFF : 0xFF000000;
      }
    }
  }
  return true;
}

bool CBitmap::CreateDIBSection(int width, int height, int bitsPixel) {
  data_ = gdi::NewBitmapData(width, height < 0 ? -height : height, bitsPixel);
  return data_ != nullptr;
}

bool CBitmap::LoadBitmap(unsigned resourceId) {
  data_ = LoadResourceBitmap(static_cast<int>(resourceId));
  return data_ != nullptr;
}

int CBitmap::Width() const { return data_ ? data_->Width() : 0; }
int CBitmap::Height() const { return data_ ? data_->Height() : 0; }

int CBitmap::GetBitmap(BITMAP* out) const {
  if (!data_ || !out) return 0;
  out->bmType = 0;
  out->bmWidth = data_->Width();
  out->bmHeight = data_->Height();
  out->bmWidthBytes = static_cast<int32_t>(((static_cast<int64_t>(out->bmWidth) * data_->bitsPixel + 15) / 16) * 2);
  out->bmPlanes = 1;
  out->bmBitsPixel = static_cast<uint16_t>(data_->bitsPixel);
  out->bmBits = nullptr;
  return static_cast<int>(sizeof(BITMAP));
}

int CBitmap::GetObject(int size, void* out) const {
  BITMAP b;
  if (!GetBitmap(&b)) return 0;
  return CopyOut(b, size, out);
}

bool CBitmap::DeleteObject() {
  if (!data_) return false;
  data_.reset();
  return true;
}

// ---- Regions

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  SetRectRgn(left, top, right, bottom);
  return true;
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
  box_ = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  valid_ = true;
}

int CRgn::GetRgnBox(RECT* out) const {
  if (!valid_) return RGN_ERROR;
  if (out) *out = box_;
  return IsRectEmpty(box_) ? NULLREGION : SIMPLEREGION;
}

// ---- Stock objects

CPen* StockPen(int index) {
  static CPen* pens = [] {
    static CPen p[3];
    p[0].CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    p[1].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    p[2].CreatePen(PS_NULL, 0, RGB(0, 0, 0));
    for (auto& pen : p) pen.stock_ = true;
    return p;
  }();
  switch (index) {
    case WHITE_PEN: return &pens[0];
    case BLACK_PEN: return &pens[1];
    case NULL_PEN: return &pens[2];
    default: return nullptr;
  }
}

CBrush* StockBrush(int index) {
  static CBrush* brushes = [] {
    static CBrush b[6];
    const uint8_t greys[5] = {255, 192, 128, 64, 0};
    for (int i = 0; i < 5; ++i) b[i].CreateSolidBrush(RGB(greys[i], greys[i], greys[i]));
    LOGBRUSH hollow;
    hollow.lbStyle = BS_NULL;
    b[5].CreateBrushIndirect(hollow);
    for (auto& brush : b) brush.stock_ = true;
    return b;
  }();
  if (index < WHITE_BRUSH || index > NULL_BRUSH) return nullptr;
  return &brushes[index];
}

CFont* StockFont(int index) {
  static CFont* fonts = [] {
    static CFont f[2];
    f[0].CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
    f[1].CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
    for (auto& font : f) font.stock_ = true;
    return f;
  }();
  switch (index) {
    case SYSTEM_FONT: return &fonts[0];
    case DEFAULT_GUI_FONT: return &fonts[1];
    default: return nullptr;
  }
}

CBrush* HalftoneBrush() {
  static CBrush* brush = [] {
    static CBrush b;
    auto pattern = gdi::NewBitmapData(2, 2, 1);
    {
      CBitmapPixels px(pattern->surface);
      px.Row(0)[0] = 0xFF000000;
      px.Row(0)[1] = 0xFFFFFFFF;
      px.Row(1)[0] = 0xFFFFFFFF;
      px.Row(1)[1] = 0xFF000000;
    }
    auto d = std::make_shared<gdi::BrushData>();
    d->style = BS_PATTERN;
    d->pattern = std::move(pattern);
    b.data_ = std::move(d);
    b.stock_ = true;
    return &b;
  }();
  return brush;
}

}  // namespace ost
