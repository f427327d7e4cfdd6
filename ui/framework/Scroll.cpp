// The scroll manager and the scroll area.
#include "ui/framework/Scroll.h"

#include <algorithm>

#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

// ---- CGScrollManager

CGScrollManager::CGScrollManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                 uint32_t frameStyle, int barThickness, int filled, COLORREF backColor)
    : CGGroup(parent, id, state, x, y, width, height, frameStyle, filled, backColor), barThickness_(barThickness) {}

// Compares addresses without touching the part, so it can be called while the part is being
// destroyed. A part whose slot was since taken by a later registration clears nothing.
void CGScrollManager::Unregister(const CGPrimitive* part) {
  if (scrollArea_ == part) scrollArea_ = nullptr;
  if (vScrollBar_ == part) vScrollBar_ = nullptr;
  if (hScrollBar_ == part) hScrollBar_ = nullptr;
}

void CGScrollManager::GetViewSize(int64_t* width, int64_t* height) const {
  if (!scrollArea_) return;
  *width = scrollArea_->GetWidth();
  *height = scrollArea_->GetHeight();
}

void CGScrollManager::GetScrollPos(int64_t* x, int64_t* y) const {
  if (!scrollArea_) return;
  *x = scrollArea_->GetScrollPosition().x;
  *y = scrollArea_->GetScrollPosition().y;
}

void CGScrollManager::GetContentSize(int64_t* width, int64_t* height) const {
  if (!scrollArea_) return;
  *width = scrollArea_->GetContentSize().cx;
  *height = scrollArea_->GetContentSize().cy;
}

// These are whole state values, not shown or hidden flags. LayoutAll compares them from pass to
// pass to see whether SyncScrollBars changed a bar.
void CGScrollManager::GetBarStates(int* horizontal, int* vertical) const {
  *horizontal = hScrollBar_ ? static_cast<int>(hScrollBar_->GetState()) : 0;
  *vertical = vScrollBar_ ? static_cast<int>(vScrollBar_->GetState()) : 0;
}

// The area and the bars clamp separately but agree once SyncScrollBars has given the bars the same
// sizes: with content 1000 and view 300, y = 900 becomes 700 in both.
void CGScrollManager::SetScrollPos(int64_t x, int64_t y) {
  if (scrollArea_) scrollArea_->SetScrollPosition(x, y);
  if (hScrollBar_) hScrollBar_->SetValue(x);
  if (vScrollBar_) vScrollBar_->SetValue(y);
}

// Reached from the horizontal bar's OnAction with a position the bar has already clamped.
// SetScrollX paints into the back buffer and CopyToWindow shows the result; the bar is not set
// again.
void CGScrollManager::ScrollToX(int64_t x) {
  if (scrollArea_) scrollArea_->SetScrollX(x);
  CopyToWindow();
}

void CGScrollManager::ScrollToY(int64_t y) {
  if (scrollArea_) scrollArea_->SetScrollY(y);
  CopyToWindow();
}

void CGScrollManager::SyncScrollBars() {
  if (!scrollArea_) return;
  const CGPoint64 pos = scrollArea_->GetScrollPosition();
  // Writing the position back clamps it against the current sizes. With content 1000 and position
  // 700, a view that grew from 300 to 500 brings it to 500.
  scrollArea_->SetScrollPosition(pos.x, pos.y);
  const CGPoint64 clamped = scrollArea_->GetScrollPosition();
  const CGSize64 content = scrollArea_->GetContentSize();
  if (vScrollBar_) {
    // The range goes first because SetValue clamps against it. SetRange can also show or hide the
    // bar, which LayoutAll then notices.
    vScrollBar_->SetRange(0, content.cy, scrollArea_->GetHeight());
    vScrollBar_->SetValue(clamped.y);
  }
  if (hScrollBar_) {
    hScrollBar_->SetRange(0, content.cx, scrollArea_->GetWidth());
    hScrollBar_->SetValue(clamped.x);
  }
}

void CGScrollManager::SelectPrintPage(int page) {
  // Without page columns there is no page to select (and nothing to divide by).
  if (!scrollArea_ || pagesAcross_ <= 0) return;
  // Pages count from 0, row by row: with 3 across, page 7 is column 1, row 2. The 64-bit types
  // keep the products with the steps below from overflowing an int.
  const int64_t column = page % pagesAcross_;
  const int64_t row = page / pagesAcross_;
  // The print position is clamped to the print content, so a page near the end can start earlier
  // than its column and row alone would give.
  scrollArea_->SetPrintScrollPosition(column * pageStepX_ + pageOriginX_, row * pageStepY_ + pageOriginY_);
}

void CGScrollManager::SetPrintPaging(int across, int down, int stepX, int stepY, int originX, int originY) {
  pagesAcross_ = across;
  pagesDown_ = down;
  pageStepX_ = stepX;
  pageStepY_ = stepY;
  pageOriginX_ = originX;
  pageOriginY_ = originY;
}

// Zero until SetPrintPaging is called. With 3 across and 2 down it is 6, matching pages 0 to 5 of
// SelectPrintPage.
int CGScrollManager::GetPageCount(CDC* dc) { return pagesAcross_ * pagesDown_; }

namespace {

// The rectangle filled with the colour in a sunken 1-pixel frame of its dark and light variant.
void FillSunken(CDC* dc, const RECT& r, COLORREF color) {
  COLORREF light, dark;
  CGGetHighlightShadowColors(color, &light, &dark);
  // Dark is passed before light, the reverse of what DrawTrack does for its thumb; this order
  // makes the frame look sunken.
  CGFillRect3D(dc, r, 1, color, dark, light);
}

}  // namespace

void CGScrollManager::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  const COLORREF back = GetBackColor();
  FillSunken(dc, r, back);
  // The corner belongs to neither bar, since Layout stops each one short of the other, so the
  // manager paints it.
  if (CGHasState(vScrollBar_, CG_STATE_ACTIVE) && CGHasState(hScrollBar_, CG_STATE_ACTIVE)) {
    RECT corner = r;
    corner.left = static_cast<int32_t>(r.right - vScrollBar_->GetWidth());
    corner.top = static_cast<int32_t>(r.bottom - hScrollBar_->GetHeight());
    // One pixel is left free at the right and bottom so that the manager's own frame line stays
    // visible there.
    --corner.right;
    --corner.bottom;
    COLORREF face;
    CGLightenColor(back, &face);
    FillSunken(dc, corner, face);
  }
}

// The bars' well is drawn as the manager's frame is.
void CGScrollBar::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  FillSunken(dc, r, GetBackColor());
}

void CGScrollManager::Layout() {
  const int64_t w = GetWidth();
  const int64_t h = GetHeight();
  // The style is read as a signed 32-bit number before it is widened.
  const int64_t m = static_cast<int32_t>(GetFrameStyle());
  const int64_t t = barThickness_;
  const bool vShown = CGHasState(vScrollBar_, CG_STATE_VISIBLE);
  const bool hShown = CGHasState(hScrollBar_, CG_STATE_VISIBLE);
  // Beside a shown bar the far margin is dropped and the area touches the bar. For 200 x 100,
  // margin 2 and thickness 16, the area is 182 x 82 with both bars and 196 x 96 with none.
  if (scrollArea_) scrollArea_->SetPosSize(m, m, vShown ? w - m - t : w - 2 * m, hShown ? h - m - t : h - 2 * m);
  if (vScrollBar_) vScrollBar_->SetPosSize(w - t, 0, t, hShown ? h - t : h);
  if (hScrollBar_) hScrollBar_->SetPosSize(0, h - t, vShown ? w - t : w, t);
}

// Showing one bar shrinks the view and can make the other necessary. With content 190 x 150 in a
// 200 x 100 manager, no margin and thickness 16, the first pass shows the vertical bar, the second
// finds 184 < 190 and shows the horizontal one, and the third changes nothing.
void CGScrollManager::LayoutAll() {
  int h = 0, v = 0;
  GetBarStates(&h, &v);
  for (int pass = 0; pass < 6; ++pass) {
    CGPrimitive::LayoutAll();
    SyncScrollBars();
    int nh = 0, nv = 0;
    GetBarStates(&nh, &nv);
    // Unchanged states mean that the pass just made already used the final set of bars.
    if (nh == h && nv == v) return;
    h = nh;
    v = nv;
  }
  // The bars' visibility keeps alternating: both hidden, laid out once more.
  if (vScrollBar_) vScrollBar_->SetState(0);
  if (hScrollBar_) hScrollBar_->SetState(0);
  // SyncScrollBars is left out here, since its SetRange could show a bar again.
  CGPrimitive::LayoutAll();
}

void CGScrollManager::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  CGSetWheelTarget(this, this);
  CGGroup::OnLButtonDown(flags, point);
}

int CGScrollManager::CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) {
  if (!HasEffectiveState(CG_STATE_ACTIVE) || !CGHasState(vScrollBar_, CG_STATE_ACTIVE) || !scrollArea_) return 0;
  const CGPoint64 pos = scrollArea_->GetScrollPosition();
  // The low 16 bits hold the signed delta: 0xFF88 is -120, a turn towards the user.
  if (static_cast<int16_t>(delta) > 0) return pos.y > 0;
  return scrollArea_->GetHeight() + pos.y < scrollArea_->GetContentSize().cy;
}

int CGScrollManager::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  if (!vScrollBar_ || !vScrollBar_->HasEffectiveState(CG_STATE_ACTIVE)) return 0;
  // Division truncates toward zero, so a delta of 60 moves nothing, yet the message still counts
  // as handled.
  const int notches = static_cast<int16_t>(delta) / 120;
  if (scrollArea_) {
    const CGPoint64 pos = scrollArea_->GetScrollPosition();
    // At position 100 with step 16, a delta of 240 leads to 68. SetScrollPos holds the result
    // within the content and fires no event.
    SetScrollPos(pos.x, pos.y - notches * vScrollBar_->GetStep());
  }
  // SetScrollPos does not paint, so the manager is repainted here.
  PaintToBackBuffer();
  CopyToWindow();
  return 1;
}

// ---- CGScroll

CGScroll::CGScroll(CGCore* parent, int id, uint32_t state)
    : CGGroup(parent, id, state, 0, 0, 0, 0, 0, 1, CG_DARK_GREY) {
  if (CGScrollManager* manager = CGCast<CGScrollManager>(parent)) manager->RegisterScrollArea(this);
}

CGScroll::~CGScroll() {
  if (CGScrollManager* manager = CGCast<CGScrollManager>(GetParent())) manager->Unregister(this);
}

void CGScroll::Detach() {
  // Done before the base call, while GetParent still leads to the manager.
  if (CGScrollManager* manager = CGCast<CGScrollManager>(GetParent())) manager->Unregister(this);
  CGGroup::Detach();
}

namespace {

// At most `content - view`, then at least 0. The difference saturates: a content size near the
// 64-bit limit with a negative view (or the reverse) must not overflow.
int64_t ClampScroll(int64_t value, int64_t content, int64_t view) {
  // The lower bound is applied last, so a view larger than its content gives 0: content 200 and
  // view 300 limit the value to -100, which becomes 0.
  return std::max<int64_t>(std::min(value, geometry_detail::SaturatingSub(content, view)), 0);
}

}  // namespace

// Uses the sizes as they are now, so a new content size must be set before the position that
// depends on it.
void CGScroll::SetScrollPosition(int64_t x, int64_t y) {
  scrollPos_ = CGPoint64(ClampScroll(x, contentSize_.cx, GetWidth()), ClampScroll(y, contentSize_.cy, GetHeight()));
}

void CGScroll::SetPrintScrollPosition(int64_t x, int64_t y) {
  printScrollPos_ = CGPoint64(ClampScroll(x, printContentSize_.cx, GetPrintWidth()),
                              ClampScroll(y, printContentSize_.cy, GetPrintHeight()));
}

POINT CGScroll::PrintContentToView(const CGPoint64& p) const {
  return POINT{static_cast<int32_t>(p.x - printScrollPos_.x), static_cast<int32_t>(p.y - printScrollPos_.y)};
}

void CGScroll::ResetScroll() {
  scrollPos_ = CGPoint64();
  contentSize_ = CGSize64();
  printScrollPos_ = CGPoint64();
  printContentSize_ = CGSize64();
}

void CGScroll::SetScrollX(int64_t x) {
  // Stored as given: a caller other than a bar has to clamp the value itself.
  scrollPos_.x = x;
  PaintToBackBuffer();
}

void CGScroll::SetScrollY(int64_t y) {
  scrollPos_.y = y;
  PaintToBackBuffer();
}

void CGScroll::UpdateContentSize() { contentSize_ = CGSize64(GetWidth(), GetHeight()); }

void CGScroll::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillHalftoneRect(dc, r, CG_WHITE, CG_BLACK, 0);
  if (contentSize_.cx <= 0 || contentSize_.cy <= 0) return;
  // The content rectangle moves against the scroll: at y = 700, content 1000 high spans -700 to
  // 300 relative to the area's top.
  const CGPoint64 topLeft = ContentToView(CGPoint64());
  const CGPoint64 bottomRight = ContentToView(CGPoint64(contentSize_.cx, contentSize_.cy));
  CGRect64 area;
  GetRectInRoot(&area);
  CGRect64 content(topLeft, bottomRight);
  content.OffsetRect(area.left, area.top);
  CGFillRect3D(dc, ClipToRECT(content), 1, CG_DARK_GREY, 0x2CACACA, CG_BLACK);
}

// The scroll position is added with the same sign as in ViewToContent. Scrolling therefore changes
// this offset and leaves the children's own rectangles alone.
void CGScroll::GetChildOffset(CGPoint64* out) const {
  CGGroup::GetChildOffset(out);
  *out += CGSize64(scrollPos_.x, scrollPos_.y);
}

void CGScroll::GetPrintChildOffset(CGPoint64* out) const {
  CGGroup::GetPrintChildOffset(out);
  *out += CGSize64(printScrollPos_.x, printScrollPos_.y);
}

void CGScroll::OnNotify(int code, void* data) {
  // The reset comes before the children are told, so a content size that a child sets while
  // handling the code is not wiped afterwards.
  if (code == 1) ResetScroll();
  CGGroup::OnNotify(code, data);
}

}  // namespace ost
