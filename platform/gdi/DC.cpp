/*
 * Holds a device context's state and its drawing surface, and turns both into what the drawing
 * routines work with. A logical point becomes a device point by the viewport and window origins,
 * and a surface point by origin_ and, for vector targets, scale_. Raster work runs between
 * OpenRaster, which hands out the pixels and the clip, and CloseRaster, which adds the touched
 * area to changedRect_ until FinishDrawing reports it. Vector work takes its clip and transform
 * from GetCairo, which rebuilds them after InvalidateCairoClip. The functions here that make a
 * context start with DeleteDC, so one object can be reused.
 */
#include "platform/gdi/DC.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/PrintJob.h"
#include "platform/gdi/Raster.h"

namespace ost {

namespace {

// Atomic, so a size set on one thread can be read on another without a data race.
std::atomic<int> g_screenWidth{1920};
std::atomic<int> g_screenHeight{1080};

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r;
  IntersectRect(&r, &a, &b);
  return r;
}

// Saturates instead of wrapping: 2147483647 + 10, summed in 64 bits, stays 2147483647.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// Sizes below 1 are raised to 1, so (0, 600) is stored as 1 x 600.
void SetScreenSize(int width, int height) {
  g_screenWidth = std::max(1, width);
  g_screenHeight = std::max(1, height);
}

SIZE GetScreenSize() { return SIZE{g_screenWidth.load(), g_screenHeight.load()}; }

DeviceCaps ScreenCaps() {
  DeviceCaps c;
  SIZE s = GetScreenSize();
  c.technology = DT_RASDISPLAY;
  c.logPixelsX = c.logPixelsY = 96;
  c.horzRes = s.cx;
  c.vertRes = s.cy;
  // At 96 pixels to an inch of 25.4 mm, millimetres are pixels * 254 / 960. MulDiv rounds to the
  // nearest: 1920 gives 508, and 1080 gives 286 (from 285.75).
  c.horzSizeMm = MulDiv(s.cx, 254, 960);
  c.vertSizeMm = MulDiv(s.cy, 254, 960);
  c.bitsPixel = 32;
  c.numColors = -1;
  return c;
}

CDC::CDC() { Reset(); }

CDC::~CDC() { DeleteDC(); }

// Each selected object is kept twice: the pointer that the next SelectObject answers, and its
// shared data. Both must be set together. The bitmap stays null here; CreateCompatibleDC fills it
// in.
void CDC::Reset() {
  state_ = State{};
  state_.penObject = StockPen(BLACK_PEN);
  state_.pen = state_.penObject->Data();
  state_.brushObject = StockBrush(WHITE_BRUSH);
  state_.brush = state_.brushObject->Data();
  state_.fontObject = StockFont(SYSTEM_FONT);
  state_.font = state_.fontObject->Data();
  saved_.clear();
}

// Answers whether the context was valid. The order matters: an open document is aborted while its
// surface still exists, and FinishDrawing must run before changed_ is cleared or the last changed
// rectangle would go unreported.
bool CDC::DeleteDC() {
  if (job_ && job_->docOpen) AbortDoc();
  job_.reset();
  FinishDrawing();
  DropTarget();
  defaultBitmap_.DeleteObject();
  pendingMask_.reset();
  raster_ = true;
  printing_ = memory_ = monochrome_ = false;
  scale_ = 1.0;
  origin_ = POINT{};
  deviceBounds_ = RECT{};
  caps_ = DeviceCaps{};
  changed_ = nullptr;
  changedRect_ = RECT{};
  bool was = valid_;
  valid_ = false;
  Reset();
  return was;
}

// Takes its own reference to the surface. The old target is released first, so when the same
// surface may be passed again the caller must hold a reference of its own, as the selected
// bitmap's data does.
void CDC::SetTarget(cairo_surface_t* surface, bool raster, double scale, POINT origin, const RECT& deviceBounds) {
  DropTarget();
  if (surface) target_ = cairo_surface_reference(surface);
  raster_ = raster;
  scale_ = scale;
  origin_ = origin;
  deviceBounds_ = deviceBounds;
  InvalidateCairoClip();
}

// The Cairo context is bound to the surface it was created on, so the two go together; GetCairo
// makes a new one for the next target.
void CDC::DropTarget() {
  if (cairo_) {
    cairo_destroy(cairo_);
    cairo_ = nullptr;
  }
  if (target_) {
    cairo_surface_destroy(target_);
    target_ = nullptr;
  }
}

bool CDC::CreateCompatibleDC(CDC* dc) {
  DeleteDC();
  caps_ = dc ? dc->caps_ : ScreenCaps();
  // The other capabilities are copied from the printer, so text is measured at its resolution, but
  // this context draws on pixels.
  if (dc && dc->printing_) caps_.technology = DT_RASPRINTER;
  memory_ = true;
  valid_ = true;
  defaultBitmap_.CreateBitmap(1, 1, 1, 1, nullptr);
  state_.bitmapObject = &defaultBitmap_;
  state_.bitmap = defaultBitmap_.Data();
  SetTarget(state_.bitmap->surface, true, 1.0, POINT{}, RECT{0, 0, 1, 1});
  return true;
}

bool CDC::AttachSurface(cairo_surface_t* surface, POINT origin, const RECT* clip,
                        std::function<void(const RECT&)> changed) {
  // Runs before the checks, so a refused surface leaves the context deleted, not as it was.
  DeleteDC();
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_format_t f = cairo_image_surface_get_format(surface);
  // Both formats store a pixel in 32 bits, which OpenRaster relies on when it hands out the data
  // as uint32_t.
  if (f != CAIRO_FORMAT_RGB24 && f != CAIRO_FORMAT_ARGB32) return false;
  RECT bounds{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  if (clip) bounds = Intersect(bounds, *clip);
  // From surface pixels to device units: a 200 x 100 surface with origin (10, 20) gets the bounds
  // (-10, -20, 190, 80).
  OffsetRect(&bounds, -origin.x, -origin.y);
  caps_ = ScreenCaps();
  valid_ = true;
  SetTarget(surface, true, 1.0, origin, bounds);
  changed_ = std::move(changed);
  changedRect_ = RECT{};
  return true;
}

void CDC::FinishDrawing() {
  FlushPendingMask();
  if (changed_ && !IsRectEmpty(changedRect_)) {
    RECT r = changedRect_;
    // Cleared before the call, so a callback that calls FinishDrawing again does not get the same
    // rectangle twice.
    changedRect_ = RECT{};
    changed_(r);
  }
  changedRect_ = RECT{};
}

int CDC::CompatibleBitsPixel() const {
  if (memory_ && state_.bitmap) return state_.bitmap->bitsPixel;
  return 24;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case TECHNOLOGY: return caps_.technology;
    case HORZSIZE: return caps_.horzSizeMm;
    case VERTSIZE: return caps_.vertSizeMm;
    case HORZRES: return caps_.horzRes;
    case VERTRES: return caps_.vertRes;
    // The depth follows the selected bitmap (1 for the default one), while the other values stay
    // as they were when the context was made.
    case BITSPIXEL: return memory_ && state_.bitmap ? state_.bitmap->bitsPixel : caps_.bitsPixel;
    case PLANES: return 1;
    case NUMCOLORS: return caps_.numColors;
    case RASTERCAPS: return raster_ ? (RC_BITBLT | RC_STRETCHBLT | RC_DIBTODEV) : (RC_STRETCHBLT | RC_DIBTODEV);
    case LOGPIXELSX: return caps_.logPixelsX;
    case LOGPIXELSY: return caps_.logPixelsY;
    case PHYSICALWIDTH: return caps_.physicalWidth;
    case PHYSICALHEIGHT: return caps_.physicalHeight;
    case PHYSICALOFFSETX: return caps_.physicalOffsetX;
    case PHYSICALOFFSETY: return caps_.physicalOffsetY;
    default: return 0;
  }
}

cairo_surface_t* CDC::GetSurface() const { return target_; }

// The context is kept between calls, and the clip and matrix are set up again only when marked
// stale. Code that changes the clip, the origin or the target must therefore call
// InvalidateCairoClip. Null without a target.
cairo_t* CDC::GetCairo() {
  if (!target_) return nullptr;
  if (!cairo_) {
    cairo_ = cairo_create(target_);
    cairoClipValid_ = false;
  }
  if (!cairoClipValid_) {
    // cairo_clip can only narrow the present clip, so the old one is removed first; otherwise a
    // clip could never grow again.
    cairo_reset_clip(cairo_);
    cairo_identity_matrix(cairo_);
    // Translating before scaling leaves the origin unscaled: with origin 10 and scale 0.5, device
    // x 100 lands at surface x 60.
    cairo_translate(cairo_, origin_.x, origin_.y);
    cairo_scale(cairo_, scale_, scale_);
    RECT c = DeviceClip();
    cairo_new_path(cairo_);
    // The edges become doubles before the subtraction, since the width of a very wide clip may not
    // fit in 32 bits.
    cairo_rectangle(cairo_, c.left, c.top, static_cast<double>(c.right) - c.left,
                    static_cast<double>(c.bottom) - c.top);
    cairo_clip(cairo_);
    cairoClipValid_ = true;
  }
  return cairo_;
}

bool CDC::CanDraw() const {
  if (!target_) return false;
  // A context with a print job draws only while a page is open; contexts without a job skip this
  // test.
  if (job_ && !job_->pageOpen) return false;
  return true;
}

COLORREF CDC::DeviceColor(COLORREF c) const {
  c = gdi::PlainColor(c);
  if (memory_ && state_.bitmap && state_.bitmap->bitsPixel == 1)
    return gdi::IsLightColor(c) ? RGB(255, 255, 255) : RGB(0, 0, 0);
  if (monochrome_) {
    // The weights add up to 1000 and the 500 rounds to the nearest: white stays 255 and pure red
    // becomes 76.
    uint8_t g = static_cast<uint8_t>((GetRValue(c) * 299u + GetGValue(c) * 587u + GetBValue(c) * 114u + 500u) / 1000u);
    return RGB(g, g, g);
  }
  return c;
}

// ---- Objects

CPen* CDC::SelectObject(CPen* pen) {
  // A null or empty object is refused and the selection stays as it was. The brush and font forms
  // work the same way.
  if (!pen || pen->IsEmpty()) return nullptr;
  CPen* old = state_.penObject;
  state_.penObject = pen;
  state_.pen = pen->Data();
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush || brush->IsEmpty()) return nullptr;
  CBrush* old = state_.brushObject;
  state_.brushObject = brush;
  state_.brush = brush->Data();
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  if (!font || font->IsEmpty()) return nullptr;
  CFont* old = state_.fontObject;
  state_.fontObject = font;
  state_.font = font->Data();
  return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!memory_ || !bitmap || bitmap->IsEmpty()) return nullptr;
  FlushPendingMask();
  CBitmap* old = state_.bitmapObject;
  state_.bitmapObject = bitmap;
  state_.bitmap = bitmap->Data();
  // The bounds become the new bitmap's size. A clip set earlier stays in force, and DeviceClip
  // cuts it to these bounds.
  SetTarget(state_.bitmap->surface, true, 1.0, POINT{}, RECT{0, 0, state_.bitmap->Width(), state_.bitmap->Height()});
  return old;
}

CGdiObject* CDC::SelectStockObject(int index) {
  // A stock index belongs to one kind of object, so the lookups are tried in turn until one
  // answers.
  if (CPen* p = StockPen(index)) return SelectObject(p);
  if (CBrush* b = StockBrush(index)) return SelectObject(b);
  if (CFont* f = StockFont(index)) return SelectObject(f);
  return nullptr;
}

// ---- Attributes

COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(state_.textColor, c); }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(state_.bkColor, c); }
int CDC::SetBkMode(int mode) {
  // An unknown mode changes nothing and answers 0, which is not a valid mode; SetROP2,
  // SetStretchBltMode and SetPolyFillMode refuse in the same way.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}
uint32_t CDC::SetTextAlign(uint32_t align) { return std::exchange(state_.textAlign, align); }
int CDC::SetROP2(int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(state_.rop2, mode);
}
int CDC::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(state_.stretchMode, mode);
}
int CDC::SetPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return std::exchange(state_.polyFillMode, mode);
}
POINT CDC::SetBrushOrg(int x, int y) { return std::exchange(state_.brushOrg, POINT{x, y}); }

// ---- Coordinates and clipping

POINT CDC::SetViewportOrg(int x, int y) { return std::exchange(state_.viewportOrg, POINT{x, y}); }

POINT CDC::OffsetViewportOrg(int dx, int dy) {
  POINT old = state_.viewportOrg;
  state_.viewportOrg = POINT{Clamp32(int64_t{old.x} + dx), Clamp32(int64_t{old.y} + dy)};
  return old;
}

POINT CDC::SetWindowOrg(int x, int y) { return std::exchange(state_.windowOrg, POINT{x, y}); }

// With viewport origin 100 and window origin 30 the offset is 70, so logical 5 becomes device 75.
// DPtoLP undoes this except where a result was clamped.
void CDC::LPtoDP(POINT* points, int count) const {
  for (int i = 0; i < count; ++i) {
    points[i].x = Clamp32(points[i].x + OffsetX());
    points[i].y = Clamp32(points[i].y + OffsetY());
  }
}

void CDC::DPtoLP(POINT* points, int count) const {
  for (int i = 0; i < count; ++i) {
    points[i].x = Clamp32(points[i].x - OffsetX());
    points[i].y = Clamp32(points[i].y - OffsetY());
  }
}

// Relies on RECT being laid out as two POINTs: left and top, then right and bottom.
void CDC::LPtoDP(RECT* r) const { LPtoDP(reinterpret_cast<POINT*>(r), 2); }
void CDC::DPtoLP(RECT* r) const { DPtoLP(reinterpret_cast<POINT*>(r), 2); }

// The clip is stored as it was set and cut to the bounds at each use, so it remains right when the
// target changes.
RECT CDC::DeviceClip() const {
  if (!state_.hasClip) return deviceBounds_;
  return Intersect(deviceBounds_, state_.clip);
}

int CDC::ClipKind() const { return IsRectEmpty(DeviceClip()) ? NULLREGION : SIMPLEREGION; }

int CDC::SelectClipRect(const RECT* deviceRect) {
  if (!deviceRect) {
    state_.hasClip = false;
  } else {
    state_.hasClip = true;
    state_.clip = *deviceRect;
  }
  InvalidateCairoClip();
  return ClipKind();
}

int CDC::SelectClipRgn(const CRgn* region) {
  if (!region) return SelectClipRect(nullptr);
  RECT box;
  // On an error the old clip stays. Otherwise the clip becomes the region's bounding box, so an
  // L-shaped region clips to the whole box around it.
  if (region->GetRgnBox(&box) == RGN_ERROR) return RGN_ERROR;
  return SelectClipRect(&box);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  RECT r{Clamp32(left + OffsetX()), Clamp32(top + OffsetY()), Clamp32(right + OffsetX()), Clamp32(bottom + OffsetY())};
  // Starts from the current clip, or from the whole device without one, so the result can only
  // shrink. With a clip of (0, 0, 40, 40) and an offset of 10, the logical (0, 0, 50, 50) gives
  // (10, 10, 40, 40).
  RECT current = state_.hasClip ? state_.clip : deviceBounds_;
  state_.clip = Intersect(current, r);
  state_.hasClip = true;
  InvalidateCairoClip();
  return ClipKind();
}

int CDC::GetClipBox(RECT* out) const {
  RECT c = DeviceClip();
  if (IsRectEmpty(c)) {
    *out = RECT{};
    return NULLREGION;
  }
  *out = RECT{Clamp32(c.left - OffsetX()), Clamp32(c.top - OffsetY()), Clamp32(c.right - OffsetX()),
              Clamp32(c.bottom - OffsetY())};
  return SIMPLEREGION;
}

bool CDC::PtVisible(int x, int y) const {
  Pt64 p = ToDevice(x, y);
  RECT c = DeviceClip();
  // Right and bottom edges are outside. The point is compared in 64 bits, so a far-off one cannot
  // wrap into the clip.
  return p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom;
}

// ---- Saved states

int CDC::SaveDC() {
  // Copies the whole state, clip, origins and current position included; the number answered is
  // the new depth of the stack.
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

// With three states saved, -1 restores the third and keeps two, while 1 restores the first and
// keeps none. Zero or a number beyond the stack fails and changes nothing.
bool CDC::RestoreDC(int saved) {
  size_t index;
  if (saved < 0) {
    // Widened before negating, because the negative of the lowest int does not fit in an int.
    size_t back = static_cast<size_t>(-static_cast<int64_t>(saved));
    if (back > saved_.size()) return false;
    index = saved_.size() - back;
  } else {
    if (saved == 0 || static_cast<size_t>(saved) > saved_.size()) return false;
    index = static_cast<size_t>(saved) - 1;
  }
  // Copied out first, since the resize destroys this entry along with the later ones.
  State s = saved_[index];
  saved_.resize(index);
  bool bitmapChanged = s.bitmap != state_.bitmap;
  state_ = std::move(s);
  // The target must follow the restored bitmap, or drawing would go on into the one selected since
  // the save.
  if (bitmapChanged && memory_ && state_.bitmap)
    SetTarget(state_.bitmap->surface, true, 1.0, POINT{}, RECT{0, 0, state_.bitmap->Width(), state_.bitmap->Height()});
  // Needed even when the bitmap is the same, because the restored clip may differ.
  InvalidateCairoClip();
  return true;
}

// ---- Raster access

bool CDC::OpenRaster(gdi::PixelTarget* t) {
  if (!raster_ || !CanDraw()) return false;
  FlushPendingMask();
  if (cairo_surface_get_type(target_) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  // Cairo may hold drawing back; it must reach the pixels before they are read or written
  // directly. CloseRaster gives the matching mark of what changed.
  cairo_surface_flush(target_);
  t->data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target_));
  if (!t->data) return false;
  // Cairo's stride is in bytes, this one in 32-bit pixels: 800 bytes make 200.
  t->stride = cairo_image_surface_get_stride(target_) / 4;
  t->width = cairo_image_surface_get_width(target_);
  t->height = cairo_image_surface_get_height(target_);
  RECT c = DeviceClip();
  // Moves the clip from device units to surface pixels and cuts it to the surface, so loops that
  // stay inside it cannot leave the buffer.
  t->clipLeft = std::max<int64_t>(int64_t{c.left} + origin_.x, 0);
  t->clipTop = std::max<int64_t>(int64_t{c.top} + origin_.y, 0);
  t->clipRight = std::min<int64_t>(int64_t{c.right} + origin_.x, t->width);
  t->clipBottom = std::min<int64_t>(int64_t{c.bottom} + origin_.y, t->height);
  // False when the clip leaves no pixel to draw.
  return t->clipLeft < t->clipRight && t->clipTop < t->clipBottom;
}

// Takes the touched area in surface pixels, right and bottom excluded; it may reach past the
// surface and is cut here.
void CDC::CloseRaster(int64_t l, int64_t t, int64_t r, int64_t b) {
  if (!target_) return;
  int w = cairo_image_surface_get_width(target_), h = cairo_image_surface_get_height(target_);
  l = std::max<int64_t>(l, 0);
  t = std::max<int64_t>(t, 0);
  r = std::min<int64_t>(r, w);
  b = std::min<int64_t>(b, h);
  if (l >= r || t >= b) {
    cairo_surface_mark_dirty_rectangle(target_, 0, 0, 0, 0);
    return;
  }
  cairo_surface_mark_dirty_rectangle(target_, static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
                                     static_cast<int>(b - t));
  // Back to device units, since NoteChanged clips there before it returns to surface pixels.
  NoteChanged(RECT{static_cast<int32_t>(l - origin_.x), static_cast<int32_t>(t - origin_.y),
                   static_cast<int32_t>(r - origin_.x), static_cast<int32_t>(b - origin_.y)});
}

void CDC::NoteChanged(const RECT& deviceRect) {
  if (!changed_) return;
  RECT r = Intersect(deviceRect, DeviceClip());
  if (IsRectEmpty(r)) return;
  OffsetRect(&r, origin_.x, origin_.y);
  // Keeps one bounding box in surface pixels, so two dots in opposite corners report everything
  // between them. UnionRect ignores an empty rectangle, so the first change is taken as it is.
  UnionRect(&changedRect_, &changedRect_, &r);
}

gdi::Paint CDC::PenPaint(COLORREF color) const {
  gdi::Paint p;
  p.rop2 = state_.rop2;
  p.pixel = gdi::ColorToPixel(DeviceColor(color));
  return p;
}

// For a pattern brush the paint points into patternPixels, so that vector must outlive the paint
// and not be resized meanwhile. False means there is nothing to paint with.
bool CDC::BrushPaint(const gdi::BrushData& brush, int rop2, gdi::Paint* paint,
                     std::vector<uint32_t>* patternPixels) const {
  if (brush.style == BS_NULL) return false;
  paint->rop2 = rop2;
  if (brush.style == BS_PATTERN && brush.pattern) {
    CBitmapPixels src(brush.pattern->surface);
    if (!src.ok()) return false;
    int w = src.width(), h = src.height();
    patternPixels->resize(static_cast<size_t>(w) * h);
    bool mono = brush.pattern->bitsPixel == 1;
    // The colours are read now; changing the text or background colour later does not affect a
    // paint already made.
    uint32_t zero = gdi::ColorToPixel(DeviceColor(state_.textColor)),
             one = gdi::ColorToPixel(DeviceColor(state_.bkColor));
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = src.Row(y);
      for (int x = 0; x < w; ++x) {
        uint32_t p = row[x];
        (*patternPixels)[static_cast<size_t>(y) * w + x] =
            mono ? ((p & 0xFFFFFF) ? one : zero) : gdi::ColorToPixel(DeviceColor(gdi::PixelToColor(p)));
      }
    }
    paint->pattern = patternPixels->data();
    paint->patternStride = w;
    paint->patternWidth = w;
    paint->patternHeight = h;
    // The brush origin is in device units and the paint's origin in surface pixels, hence the
    // added origin_.
    paint->originX = int64_t{state_.brushOrg.x} + origin_.x;
    paint->originY = int64_t{state_.brushOrg.y} + origin_.y;
    return true;
  }
  paint->pixel = gdi::ColorToPixel(DeviceColor(brush.color));
  return true;
}

void CDC::SetCairoColor(cairo_t* cr, COLORREF c) const {
  c = DeviceColor(c);
  cairo_set_source_rgb(cr, gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c));
}

bool CDC::SetCairoBrush(cairo_t* cr, const gdi::BrushData& brush) const {
  if (brush.style == BS_NULL) return false;
  if (brush.style == BS_PATTERN && brush.pattern) {
    std::vector<uint32_t> pixels;
    gdi::Paint paint;
    // Only the pixels and the pattern size are used from this paint; the raster operation plays no
    // part in a Cairo source.
    if (!BrushPaint(brush, R2_COPYPEN, &paint, &pixels)) return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, paint.patternWidth, paint.patternHeight);
    {
      // The block ends the pixel access before the surface becomes a pattern.
      CBitmapPixels px(s);
      if (!px.ok()) {
        cairo_surface_destroy(s);
        return false;
      }
      for (int y = 0; y < paint.patternHeight; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(y) * paint.patternWidth, paint.patternWidth, px.Row(y));
    }
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    // The pattern holds its own reference to the surface, as the context later does to the
    // pattern, so both can be released here.
    cairo_surface_destroy(s);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // A pattern's matrix maps drawing coordinates to pattern coordinates, hence the minus: with
    // brush origin 3, device x 3 reads column 0. origin_ is left out because GetCairo's transform
    // already applies it.
    cairo_matrix_init_translate(&m, -state_.brushOrg.x, -state_.brushOrg.y);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    return true;
  }
  SetCairoColor(cr, brush.color);
  return true;
}

}  // namespace ost
