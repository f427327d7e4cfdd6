/*
 * Turns channel samples into coloured pixel columns, and mouse positions into times. For each
 * pixel column a row queries its channel, ColorBarIndex places the sample in the display span, and
 * the result picks a palette colour, a grey or the colour for abnormal samples. The screen places
 * and paints the rows, keeps the finished pixels and then lets the cursor draw on top. Presses and
 * drags go from the screen to the cursor, which moves and fires a change event. BuildColorBarParts
 * makes the rows hidden and without channels, so channels, row states and the cursor's start, end
 * and span must be set and the bar laid out before the bands and frame can show.
 */
#include "screens/ColorBar.h"

#include <algorithm>
#include <cmath>

#include "graph/overlays/Triangles.h"
#include "model/data/ChannelSettings.h"
#include "model/data/KtChannel.h"
#include "platform/gdi/DC.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"

namespace ost {

namespace {

// Red-green-blue triples, low to high.
constexpr uint32_t kPalette[kColorBarSteps] = {
    0x0000FF, 0x0015FF, 0x002AFF, 0x003FFF, 0x0054FF, 0x0069FF, 0x007EFF, 0x0093FF, 0x00A8FF, 0x00BDFF,
    0x00D2FF, 0x00E7FF, 0x00FFFF, 0x00FFE7, 0x00FFD2, 0x00FFBD, 0x00FFA8, 0x00FF93, 0x00FF7E, 0x00FF69,
    0x00FF54, 0x00FF3F, 0x00FF2A, 0x00FF15, 0x00FF00, 0x15FF00, 0x2AFF00, 0x3FFF00, 0x54FF00, 0x69FF00,
    0x7EFF00, 0x93FF00, 0xA8FF00, 0xBDFF00, 0xD2FF00, 0xE7FF00, 0xFFFF00, 0xFFEB00, 0xFFD700, 0xFFC300,
    0xFFAF00, 0xFF9B00, 0xFF8700, 0xFF7300, 0xFF5F00, 0xFF4C00, 0xFF3900, 0xFF2600, 0xFF1300, 0xFF0000,
};

constexpr COLORREF kAbnormalScreen = 0x025E5E5E;
constexpr COLORREF kAbnormalPrint = 0x02000000;
constexpr COLORREF kPrintOutline = 0xDCDCDC;

// Saturates instead of wrapping, so a 64-bit size beyond the int range keeps its sign when it
// reaches the bitmap calls.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

RECT ToRect(const CGRect64& r) { return ClipToRECT(r); }

}  // namespace

COLORREF ColorBarPaletteColor(int index) {
  // The table holds red in the high byte while a COLORREF holds it in the low one, so the bytes
  // are taken apart and swapped: entry 1, 0x0015FF, becomes 0xFF1500. An index outside 0..49 takes
  // the nearest end.
  const uint32_t rgb = kPalette[std::clamp(index, 0, kColorBarSteps - 1)];
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int ColorBarIndex(double value, int status, double lo, double hi) {
  if (lo > hi) std::swap(lo, hi);
  // The over-range statuses are settled before the value is looked at, so the number that comes
  // with them has no effect.
  if (status == kSamplePlusOver) return kColorBarSteps - 1;
  if (status == kSampleMinusOver) return 0;
  if (status != kSampleNormal) return -1;
  // These two tests run before the one for an empty span: with lo = hi = 10 a value of 12 gives
  // 49, and only 10 itself reaches the later return of 0.
  if (value < lo) return 0;
  if (value > hi) return kColorBarSteps - 1;
  // An empty span would divide 0 by 0: every value on it is the low end.
  if (!(hi > lo)) return 0;
  // With a span of 0 to 200 a value of 50 scales to 12.5 and gives index 12. The value 200 scales
  // to 50, one past the table, which the final min brings back to 49.
  const double scaled = (value - lo) / (hi - lo) * 50.0;
  if (!(scaled > 0.0)) return 0;  // also a value that is no number
  return std::min(static_cast<int>(scaled), kColorBarSteps - 1);
}

// ---- Rows

CGColorBarData::CGColorBarData(CGCore* parent, int id, uint32_t state, CGKtChannel* channel)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0), channel_(channel) {}

// The comparison must come before the base call stores the new bits. Without the dirty mark the
// screen would go on copying a cached picture that shows the row in its old state.
void CGColorBarData::SetState(uint32_t bits) {
  if (bits != GetState()) {
    if (auto* screen = CGCast<CGColorBarScreen>(GetParent())) screen->SetDirty(1);
  }
  CGPrimitive::SetState(bits);
}

int CGColorBarData::GetDataCount() const { return channel_ ? channel_->GetDataCount() : 0; }

// The status is preset because a row may have no channel. The value is then left as the caller
// passed it, and the no-data status leads to index -1 and the abnormal colour.
void CGColorBarData::GetValueAt(int64_t n, double& value, int& status) const {
  status = kSampleNoData;
  if (channel_) channel_->GetValueAtIndex(n, value, status);
}

void CGColorBarData::GetMaxValueAt(int64_t n, double& value, int& status) const {
  status = kSampleNoData;
  if (channel_) channel_->GetMaxAtIndex(n, value, status);
}

void CGColorBarData::GetMinValueAt(int64_t n, double& value, int& status) const {
  status = kSampleNoData;
  if (channel_) channel_->GetMinAtIndex(n, value, status);
}

double CGColorBarData::SpanLow() const { return channel_ ? channel_->GetSpanLow() : 0.0; }
double CGColorBarData::SpanHigh() const { return channel_ ? channel_->GetSpanHigh() : 0.0; }

COLORREF CGColorBarData::GetScreenColor(double value, int status) const {
  const int i = ColorBarIndex(value, status, SpanLow(), SpanHigh());
  return i < 0 ? kAbnormalScreen : ColorBarPaletteColor(i);
}

COLORREF CGColorBarData::GetPrintColor(double value, int status) const {
  const int i = ColorBarIndex(value, status, SpanLow(), SpanHigh());
  if (i < 0) return kAbnormalPrint;
  if (CGIsColorPrint()) return ColorBarPaletteColor(i);
  // Index 10 gives grey 51 and index 49 gives 249, so the highest step stays just short of white.
  const int grey = static_cast<int>(i * 5.1) & 0xFF;
  return RGB(grey, grey, grey);
}

bool CGColorBarData::HasChannelData() const {
  if (!channel_) return false;
  // A group place's setting shows the samples of the file channel it is bound to.
  if (const auto* setting = CGCast<CGKtChannelSetting>(channel_)) {
    // A setting counts as loaded only when it is bound and the bound channel has a data manager. A
    // channel of another class is accepted without a further test.
    const CGKtDefaultChSetting* bound = setting->GetBoundChannel();
    return bound && bound->GetDataManager();
  }
  return true;
}

void CGColorBarData::FillColumn(CDC* dc, int x, int top, int bottom, int64_t n, bool print) const {
  double value = 0.0;
  int status = kSampleNoData;
  GetValueAt(n, value, status);
  dc->FillSolidRect(RECT{x, top, x + 1, bottom}, print ? GetPrintColor(value, status) : GetScreenColor(value, status));
}

void CGColorBarData::DrawColumns(CDC* dc, const RECT& r, bool print) const {
  const int width = r.right - r.left;
  if (width <= 0) return;
  // The whole file is spread over the width and each column takes the sample at its truncated
  // position. 1000 data over 400 pixels give a step of 2.5 and the numbers 0, 2, 5, 7, so samples
  // in between are skipped; 100 data give 0.25, so each sample fills four columns.
  const double step = static_cast<double>(GetDataCount()) / width;
  double p = 0.0;
  for (int i = 0; i < width; ++i) {
    FillColumn(dc, r.left + i, r.top, r.bottom, static_cast<int64_t>(p), print);
    p += step;
  }
}

void CGColorBarData::Draw(CDC* dc) {
  if (!dc || !HasChannelData()) return;
  RECT r;
  GetRectInRoot(&r);
  DrawColumns(dc, r, false);
}

void CGColorBarData::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !HasChannelData() || GetPrintHeight() <= 0) return;
  ClipToVisiblePrint(dc);
  RECT r;
  GetPrintRectInRoot(&r);
  DrawColumns(dc, r, true);
  if (!CGIsColorPrint())
    CGDrawRectEdges(dc, r, CG_EDGE_TOP | CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, kPrintOutline);
}

void CGColorBarDataMinMax::FillColumn(CDC* dc, int x, int top, int bottom, int64_t n, bool print) const {
  double maximum = 0.0, minimum = 0.0;
  int maxStatus = kSampleNoData, minStatus = kSampleNoData;
  GetMaxValueAt(n, maximum, maxStatus);
  GetMinValueAt(n, minimum, minStatus);
  // An odd height gives the extra pixel to the lower half: 10 to 15 splits at 12. A row one pixel
  // high, 10 to 11, splits at 10, so its upper half is empty and only the lower colour shows.
  const int mid = (top + bottom) / 2;
  auto colour = [&](double v, int s) { return print ? GetPrintColor(v, s) : GetScreenColor(v, s); };
  // An empty span is not normal here, so it takes the same order as a reversed one.
  const bool normal = SpanHigh() > SpanLow();
  const COLORREF upper = normal ? colour(maximum, maxStatus) : colour(minimum, minStatus);
  const COLORREF lower = normal ? colour(minimum, minStatus) : colour(maximum, maxStatus);
  dc->FillSolidRect(RECT{x, top, x + 1, mid}, upper);
  dc->FillSolidRect(RECT{x, mid, x + 1, bottom}, lower);
}

// ---- Cursor

CGColorBarCursor::CGColorBarCursor(CGCore* parent, int id, uint32_t state, double start, double end)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0), start_(start), end_(end) {}

void CGColorBarCursor::SetValue(double value) {
  // A value that is no number would pass through the clamp unchanged and spoil every later frame.
  // The limits are sorted because start may lie above end, which clamp does not allow. Changing
  // start or end does not clamp the position again, so set them before the value.
  if (std::isnan(value)) return;
  position_ = std::clamp(value, std::min(start_, end_), std::max(start_, end_));
}

CGRect64 CGColorBarCursor::ComputeFrameRect() const {
  CGRect64 r;
  GetRectInRoot(&r);
  // Two pixels are left out for the side margins of the rows. Position is the left edge of the
  // range: at width 102, start 0, end 200, position 50 and span 40, the scale is 0.5 and the frame
  // runs from 25 to 46 relative to the cursor's left edge. With start equal to end there is no
  // scale, and the frame covers the full width.
  const double w = static_cast<double>(GetWidth() - 2);
  int64_t left = r.left;
  int64_t right = r.left + 1 + static_cast<int64_t>(w);
  if (end_ != start_) {
    const double s = w / (end_ - start_);
    left = r.left + static_cast<int64_t>((position_ - start_) * s);
    right = static_cast<int64_t>((position_ + span_ - start_) * s + 1.0 + static_cast<double>(r.left));
  }
  // A range that reaches past start or end is cut at the cursor's own edges.
  left = std::max(left, r.left);
  right = std::min(right, r.right);
  return CGRect64(left, r.top, right, r.bottom);
}

void CGColorBarCursor::Draw(CDC* dc) {
  FireEvent(kColorBarCursorDrawing);
  // The span is tested after the event because a listener may only just have set it. A span of 0
  // draws no frame.
  if (!dc || !(span_ > 0.0)) return;
  frame_ = ComputeFrameRect();
  CGDrawFrameRect(dc, ToRect(frame_), 1, 0, CG_WHITE, 0);
}

bool CGColorBarCursor::TimeAt(int64_t x, double* time) const {
  const int64_t w = GetWidth() - 2;
  // A cursor of 2 pixels or less has no pixels to map: the time would divide by 0.
  if (w <= 0) return false;
  *time = start_ + static_cast<double>(x - 1) * (end_ - start_) / static_cast<double>(w);
  return true;
}

void CGColorBarCursor::MoveToPoint(const CGPoint64& point) {
  double t = 0.0;
  if (!TimeAt(point.x, &t)) return;
  // Half the span is taken off because position is the frame's left edge: a press at time 100 with
  // span 40 asks for position 80.
  const double moved = t - span_ * 0.5;
  if (!(std::fabs(moved - position_) > 0.001)) return;
  SetValue(moved);
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

void CGColorBarCursor::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (flags & MK_LBUTTON) MoveToPoint(point);
}

// ---- Screen

CGColorBarScreen::CGColorBarScreen(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGSkRowColumn(parent, id, state, x, y, width, height, 0, 1, 0x025E5E5E, CG_LAYOUT_TOP_TO_BOTTOM,
                    CG_LAYOUT_STRETCH_LAST) {
  SetMargins(1, 1, 1, 1, 1);
}

CGColorBarScreen::~CGColorBarScreen() = default;

CGColorBarData* CGColorBarScreen::GetRow(int index) const {
  if (index < 0) return nullptr;
  return CGCast<CGColorBarData>(FindChildByClass(&CGColorBarData::kClassDesc, index));
}

CGColorBarCursor* CGColorBarScreen::GetCursor() const {
  return CGCast<CGColorBarCursor>(FindChildByClass(&CGColorBarCursor::kClassDesc));
}

void CGColorBarScreen::SetBarState(int index, uint32_t state) {
  if (CGColorBarData* row = GetRow(index)) row->SetState(state);
}

void CGColorBarScreen::Layout() {
  const int a = CountChildrenByClassAndState(&CGColorBarData::kClassDesc, CG_STATE_ACTIVE);
  if (a == 0) return;
  // Solves a rows of height h plus a - 1 gaps plus the margins for h. With height 100, margins of
  // 1 and 4 rows, h is 95 / 4 = 23, the screen shrinks to 97, and the rows start at 1, 25, 49 and
  // 73.
  const int64_t h = (GetHeight() - marginTop - marginBottom - a + 1) / a;
  int64_t top = marginTop;
  if (h >= 1) {
    spacing = 1;
    SetHeight(a * (h + 1) - 1 + marginTop + marginBottom);
  } else {
    // More rows than pixels: one pixel each, no gaps, and the margins dropped, so the rows start
    // at the top and the last one lies inside the screen.
    spacing = 0;
    SetHeight(a);
    top = 0;
  }
  const int64_t rowHeight = h >= 1 ? h : 1;
  const int64_t width = GetWidth() - marginLeft - marginRight;
  int64_t y = top;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* row = CGCast<CGColorBarData>(c);
    if (!row) continue;
    // Hidden rows get the common height too, but no position, and they take up no space.
    row->SetHeight(rowHeight);
    if (!(row->GetState() & CG_STATE_VISIBLE)) continue;
    row->SetPosSize(marginLeft, y, width, rowHeight);
    y += rowHeight + spacing;
  }
  // The cursor covers the screen with its margins, so its width less 2 equals the width of the
  // rows and times line up with their columns.
  if (CGColorBarCursor* cursor = GetCursor()) cursor->SetPosSize(0, 0, GetWidth(), GetHeight());
}

void CGColorBarScreen::ScalePrintLayout(int scale) {
  int64_t y = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* row = CGCast<CGColorBarData>(c);
    if (!row || !(row->GetState() & CG_STATE_VISIBLE)) continue;
    // Builds on the row heights the last Layout set: rows 23 high at scale 4 start at 0, 92 and
    // 184.
    const int64_t h = row->GetHeight() * scale;
    row->SetPrintPosSize(0, y, GetPrintWidth(), h);
    y += h;
  }
}

void CGColorBarScreen::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  RECT r;
  GetRectInRoot(&r);
  const int width = ToInt(GetWidth());
  const int height = ToInt(GetHeight());
  // The size is compared as well as the flag, since a resize alone does not set the flag here.
  if (cache_ && dirty_ == 0 && cachedWidth_ == width && cachedHeight_ == height) {
    CGDrawBitmap(dc, cache_.get(), POINT{0, 0}, r);
  } else {
    Draw(dc);
    for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
      if (auto* row = CGCast<CGColorBarData>(c)) row->Paint(dc);
    }
    CGSetClipRect(dc, visible);
    // The pixels are read back from the target, so this must come after the rows and before the
    // cursor; otherwise the frame would be stored in the cache and stay behind when the cursor
    // moves.
    RefreshCache(dc, r, width, height);
    dirty_ = 0;
  }
  if (CGColorBarCursor* cursor = GetCursor()) cursor->Paint(dc);
}

void CGColorBarScreen::RefreshCache(CDC* dc, const RECT& r, int width, int height) {
  if (width != cachedWidth_ || height != cachedHeight_ || !cache_) {
    cache_.reset();
    cachedWidth_ = width;
    cachedHeight_ = height;
    if (width <= 0 || height <= 0) return;
    auto bitmap = std::make_unique<CBitmap>();
    // Without a bitmap the rows are painted directly on every paint.
    if (!bitmap->CreateCompatibleBitmap(dc, width, height)) return;
    cache_ = std::move(bitmap);
  }
  if (!cache_) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return;
  CBitmap* old = memory.SelectObject(cache_.get());
  memory.BitBlt(0, 0, width, height, dc, r.left, r.top, SRCCOPY);
  // A bitmap can be selected into only one device context at a time, so it is released here before
  // later paints draw from it.
  memory.SelectObject(old);
}

CGPoint64 CGKtColorBarScreen::ToCursor(const CGPoint64& point) const {
  // The cursor measures x from its own left edge, so each mouse handler converts its point here
  // before passing it on.
  CGPoint64 offset;
  GetChildOffset(&offset);
  return CGPoint64(point.x + offset.x, point.y + offset.y);
}

void CGKtColorBarScreen::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (CGColorBarCursor* cursor = GetCursor()) cursor->OnLButtonDown(flags, ToCursor(point));
}
void CGKtColorBarScreen::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (CGColorBarCursor* cursor = GetCursor()) cursor->OnLButtonUp(flags, ToCursor(point));
}
void CGKtColorBarScreen::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  if (CGColorBarCursor* cursor = GetCursor()) cursor->OnLButtonDblClk(flags, ToCursor(point));
}
void CGKtColorBarScreen::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (CGColorBarCursor* cursor = GetCursor()) cursor->OnMouseMove(flags, ToCursor(point));
}

// ---- The bar

CGColorBar::CGColorBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGSkRowColumn(parent, id, state, x, y, width, height, 0, 1, 0x025E5E5E, CG_LAYOUT_TOP_TO_BOTTOM,
                    CG_LAYOUT_STRETCH_LAST) {}

CGColorBarScreen* CGColorBar::GetScreen() const {
  return CGCast<CGColorBarScreen>(FindChildByClass(&CGColorBarScreen::kClassDesc));
}

void CGColorBar::SetBarState(int index, uint32_t state) {
  if (CGColorBarScreen* screen = GetScreen()) screen->SetBarState(index, state);
}

void CGColorBar::LayoutAll() {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  CGColorBarScreen* screen = GetScreen();
  if (screen) screen->SetDirty(1);
  // An earlier call left centring margins behind. They are reset so that the first pass offers the
  // screen the full height again, not the height it shrank to last time.
  marginTop = 1;
  marginBottom = 2;
  CGRowColumn::Layout();
  // The screen fits its height to its rows; then the two children sit in the vertical middle.
  if (screen) screen->Layout();
  int64_t sum = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* e = CGCast<CGPrimitive>(c); e && (e->GetState() & CG_STATE_VISIBLE)) sum += e->GetHeight();
  }
  // What the visible children leave free is split, with an odd pixel going below: a free height of
  // 17 gives 8 above and 9 below. The second pass then places the children with these margins.
  const int64_t free = GetHeight() - sum;
  marginTop = static_cast<int>(free / 2);
  marginBottom = static_cast<int>(free - free / 2);
  CGRowColumn::Layout();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* e = CGCast<CGPrimitive>(c)) e->LayoutAll();
  }
}

CGKtColorBarScreen* BuildColorBarParts(CGColorBar* bar, int rows, bool minMax, INgMarkList* marks) {
  if (!bar) return nullptr;
  auto* triangles = CGNew<CGTriangles>(bar, 0, CG_STATE_ACTIVE, 0, 0, 0, kColorBarMarkerHeight, marks, -1, -1, 0, 0);
  if (!CGCheckAlloc(triangles, u" (colour bar)")) return nullptr;
  auto* screen = CGNew<CGKtColorBarScreen>(bar, 1, CG_STATE_ACTIVE, 0, 0, 0, 0);
  if (!CGCheckAlloc(screen, u" (colour bar)")) return nullptr;
  for (int i = 0; i < rows; ++i) {
    // State 0 keeps a row hidden until SetBarState turns it on, and the null channel keeps it from
    // drawing until SetChannel. On a failed allocation the parts already made stay under the bar.
    CGColorBarData* row =
        minMax ? CGNew<CGColorBarDataMinMax>(screen, i, 0u, nullptr) : CGNew<CGColorBarData>(screen, i, 0u, nullptr);
    if (!CGCheckAlloc(row, u" (colour bar)")) return nullptr;
  }
  // The cursor takes the id after the last row. With start and end both 0 its position can only be
  // 0 until the real range is set.
  auto* cursor = CGNew<CGColorBarCursor>(screen, rows, CG_STATE_ACTIVE, 0.0, 0.0);
  if (!CGCheckAlloc(cursor, u" (colour bar)")) return nullptr;
  return screen;
}

}  // namespace ost
