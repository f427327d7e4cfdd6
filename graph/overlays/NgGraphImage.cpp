/*
 * Shows pictures over a graph's plot, each centred on its time span, together with a bar that a
 * manager keeps beside them as a child. The group's entries hold image, times and state; the
 * picture elements are only slots that get an entry by position at each full layout. LayoutAll
 * must therefore run SizeImages, which assigns entries and sizes, before Layout, which turns times
 * into x positions. Mouse events change an entry's state between shown, highlighted, opened and
 * closed and then ask for a new layout. Changes to the group come back through OnNotify, which
 * either rebuilds the slots or lays them out again.
 */
#include "graph/overlays/NgGraphImage.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgDataBuff.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgTAxis.h"
#include "graph/overlays/NgImageBar.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/overlays/OverlaySupport.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiPlus.h"
#include "graph/sources/ImageWindow.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Shared by all pictures and managers, so SetSkin changes every graph at once. Both slots start
// out dark.
SNgGraphImageSkin g_skin[2] = {kNgGraphImageDarkSkin, kNgGraphImageDarkSkin};

bool IsZeroTime(const SPreciseTime& t) { return t.seconds == 0 && t.fraction == 0.0; }

RECT Grown(RECT r, int by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

void FrameRect1(CDC* dc, const RECT& r, COLORREF colour) {
  CBrush brush(colour);
  dc->FrameRect(r, &brush);
}

// A NaN or infinite value gives 0, and the clamp keeps the rest inside the int64_t range, because
// converting an out-of-range double is undefined. The fraction is cut toward zero: 150.9 gives 150
// and -3.7 gives -3.
int64_t Trunc64(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(std::trunc(std::clamp(v, -4.0e18, 4.0e18)));
}

void OnOpenClicked(CGPrimitive* button, int, void*) {
  if (auto* picture = CGCast<CGNgGraphImage>(button->GetParent())) picture->Open();
}

// Closing only changes the entry's state; the element stays in place and the relayout makes it
// inactive.
void OnCloseClicked(CGPrimitive* button, int, void*) {
  auto* picture = CGCast<CGNgGraphImage>(button->GetParent());
  if (!picture || !picture->GetEntry()) return;
  picture->GetEntry()->SetState(kNgImageClosed);
  RelayoutGraph(picture);
}

}  // namespace

// ---- CGNgBitmapButton

void CGNgBitmapButton::GetVisibleRect(RECT* out) const {
  // A button straddles the picture's edge, so it borrows the parent's visible rectangle instead of
  // its own. For a highlighted picture that is the whole visible band, which leaves the half
  // outside the picture paintable.
  if (auto* parent = CGCast<CGPrimitive>(GetParent()))
    parent->GetVisibleRect(out);
  else
    CGBitmapButton::GetVisibleRect(out);
}

// ---- CGNgGraphImage

void CGNgGraphImage::SetSkin(const SNgGraphImageSkin& first, const SNgGraphImageSkin& second) {
  g_skin[0] = first;
  g_skin[1] = second;
}
// Any nonzero flag picks the first skin given to SetSkin, and 0 picks the second.
const SNgGraphImageSkin& CGNgGraphImage::GetSkin(int flag) { return g_skin[flag ? 0 : 1]; }
void CGNgGraphImage::ResetSkinForTest() { g_skin[0] = g_skin[1] = kNgGraphImageDarkSkin; }

// The entry and the hook are only forgotten here, not deleted: entries are reached through the
// group, and the hook is the manager.
void CGNgGraphImage::Dispose() {
  entry_ = nullptr;
  hook_ = nullptr;
  CGPrimitive::Dispose();
}

CGNgBitmapButton* CGNgGraphImage::GetOpenButton() const {
  return CGCast<CGNgBitmapButton>(FindChildById(kNgImageOpenButtonId));
}
CGNgBitmapButton* CGNgGraphImage::GetCloseButton() const {
  return CGCast<CGNgBitmapButton>(FindChildById(kNgImageCloseButtonId));
}

bool CGNgGraphImage::IsHighlighted() const { return entry_ && entry_->GetState() == kNgImageHighlighted; }

// Can be called again on the same picture: a button that already exists is kept, so its click
// handler is not added twice.
void CGNgGraphImage::BuildButtons() {
  if (!GetOpenButton()) {
    auto* open = CGNew<CGNgBitmapButton>(this, kNgImageOpenButtonId, 0);
    if (CGCheckAlloc(open, u" (image marks)")) open->AddEventHandler(CG_EVENT_CLICKED, OnOpenClicked);
  }
  if (!GetCloseButton()) {
    auto* close = CGNew<CGNgBitmapButton>(this, kNgImageCloseButtonId, 0);
    if (CGCheckAlloc(close, u" (image marks)")) close->AddEventHandler(CG_EVENT_CLICKED, OnCloseClicked);
  }
}

void CGNgGraphImage::Layout() {
  CGNgBitmapButton* open = GetOpenButton();
  CGNgBitmapButton* close = GetCloseButton();
  const int state = entry_ ? entry_->GetState() : 0;
  // A shown picture is active but has its buttons switched off; they appear only while it is
  // highlighted.
  if (state == kNgImageShown) {
    SetState(CG_STATE_ACTIVE);
    if (open) open->SetState(0);
    if (close) close->SetState(0);
  } else if (state == kNgImageHighlighted) {
    SetState(CG_STATE_ACTIVE);
    const SNgGraphImageSkin& skin = GetSkin(skinFlag_);
    // The 64-bit width is capped so that the button arithmetic below stays within int.
    const int wp = static_cast<int>(std::min<int64_t>(GetWidth(), 1 << 24));
    if (open) {
      int image = 0, mask = 0;
      open->GetImageIds(&image, &mask);
      // The images are set again only when the skin's ids differ from the current ones, so
      // repeated layouts do not reload them.
      if (image != skin.openImage || mask != skin.openMask) open->SetButtonImages(skin.openImage, skin.openMask);
      open->SetState(CG_STATE_ACTIVE);
      // Puts the button pair across the top right corner. With a picture 200 wide, an open button
      // of 20 by 16 and a close button 16 wide, open goes to x 172 and y -8, and close follows at
      // 192 and ends at 208, half of it outside.
      open->SetPosSize(wp - skin.closeWidth / 2 - skin.openWidth, -skin.openHeight / 2, skin.openWidth,
                       skin.openHeight);
    }
    if (close) {
      int image = 0, mask = 0;
      close->GetImageIds(&image, &mask);
      if (image != skin.closeImage || mask != skin.closeMask) close->SetButtonImages(skin.closeImage, skin.closeMask);
      close->SetState(CG_STATE_ACTIVE);
      const int64_t left = open ? open->Rect().right : wp - skin.closeWidth / 2;
      const int64_t top = open ? open->Rect().top : -skin.openHeight / 2;
      close->SetPosSize(left, top, skin.closeWidth, skin.closeHeight);
    }
  } else {
    // Covers a missing entry and the opened and closed states: the element itself goes inactive.
    SetState(0);
  }
  CGPrimitive::Layout();
}

void CGNgGraphImage::GetVisibleRect(RECT* out) const {
  CGNgGraphImageManager* band = Band();
  RECT bandVisible{};
  if (band) band->GetVisibleRect(&bandVisible);
  // Highlighted pictures may paint anywhere in the visible band, since their buttons and outer
  // frame reach beyond the picture's rectangle.
  if (IsHighlighted()) {
    *out = bandVisible;
    return;
  }
  // Other shown pictures get one extra pixel on each side, cut to the band. In any remaining state
  // the result is empty, and DrawImage then returns without painting.
  if (entry_ && entry_->GetState() == kNgImageShown && band) {
    RECT own;
    GetRectInRoot(&own);
    *out = IntersectRect(Grown(own, 1), bandVisible);
    return;
  }
  *out = RECT{};
}

// Inside the rectangle the state bits alone decide. Outside it a highlighted picture still answers
// for its buttons, so moving onto the protruding half of a button does not count as leaving the
// picture. The child offset converts the point into the buttons' coordinates.
bool CGNgGraphImage::HitTest(const CGPoint64& point, uint32_t bits) const {
  if (Rect().PtInRect(point)) return (GetState() & bits) == bits;
  if (!IsHighlighted()) return false;
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  for (const CGNgBitmapButton* button : {GetOpenButton(), GetCloseButton()})
    if (button && button->HitTest(p, bits)) return true;
  return false;
}

void CGNgGraphImage::OnMouseEnter(const CGPoint64& point) {
  if (entry_ && entry_->GetState() == kNgImageShown) {
    // The new state is laid out before the base class handles the event, so the buttons are
    // already active at that moment. OnMouseLeave mirrors these steps.
    entry_->SetState(kNgImageHighlighted);
    Layout();
    CGPrimitive::OnMouseEnter(point);
    RelayoutGraph(this);
    return;
  }
  CGPrimitive::OnMouseEnter(point);
}

void CGNgGraphImage::OnMouseLeave(const CGPoint64& point) {
  if (entry_ && entry_->GetState() == kNgImageHighlighted) {
    entry_->SetState(kNgImageShown);
    Layout();
    CGPrimitive::OnMouseLeave(point);
    RelayoutGraph(this);
    return;
  }
  CGPrimitive::OnMouseLeave(point);
}

void CGNgGraphImage::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // The entry is kept in a local because entry_ belongs to the slot and can change or be cleared
  // while the click is handled.
  CGNgImageInfo* entry = entry_;
  if (!entry || !Rect().PtInRect(point)) {
    CGPrimitive::OnLButtonUp(flags, point);
    return;
  }
  // Shift sends the picture behind the others, a plain click brings it to the front.
  const bool changed = (flags & MK_SHIFT) ? entry->SendToBack() : entry->BringToFront();
  CGElementGuard guard(this);
  CGPrimitive::OnLButtonUp(flags, point);  // a button's click happens here
  // The button handler called above may have destroyed this element, so no member may be touched
  // before the guard is asked.
  if (!guard.Alive() || !changed) return;
  // Highlighting is taken back because the entry may now belong to another slot; the hook then
  // lays out again and replays the mouse position, which finds the picture under the pointer
  // afresh.
  if (entry->GetState() == kNgImageHighlighted) entry->SetState(kNgImageShown);
  if (hook_) hook_->OnImageClicked(CGPoint64(point.x, point.y));
}

void CGNgGraphImage::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  // A double click on a button goes to the base class, so that quick clicks on the close button do
  // not open the picture.
  for (const CGNgBitmapButton* button : {GetOpenButton(), GetCloseButton()})
    if (button && button->HitTest(p, CG_STATE_ACTIVE)) {
      CGPrimitive::OnLButtonDblClk(flags, point);
      return;
    }
  Open();
}

void CGNgGraphImage::Open() {
  CGNgImageInfo* entry = entry_;
  if (!entry) return;
  // The state changes before the window or the hook is called, so both already see the entry as
  // opened.
  entry->SetState(kNgImageOpened);
  RECT r;
  GetRectInRoot(&r);
  // The window and the hook get the picture's place in screen coordinates. Without a host window
  // the rectangle stays in root coordinates.
  if (HWND host = GetHostWindow()) {
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ClientToScreen(host, &a);
    ClientToScreen(host, &b);
    r = RECT{a.x, a.y, b.x, b.y};
  }
  CGNgImageInfoGroup* group = entry->GetGroup();
  // The group's own image window takes precedence; the hook is called only when there is none.
  if (group && group->GetImageWindow()) {
    group->GetImageWindow()->Show(entry, r);
    entry->NotifyOwner();
    return;
  }
  if (group)
    if (NgImageOpenHook hook = group->GetOpenHook()) hook(entry, r);
  entry->RequestRedraw();
}

void CGNgGraphImage::DrawImage(CDC* dc) {
  if (!dc || !entry_ || !entry_->GetImage() || entry_->GetImageWidth() == 0 || entry_->GetImageHeight() == 0) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  RECT r;
  GetRectInRoot(&r);
  if (IsRectEmpty(r)) return;
  // Translucency 0 means opaque: 0.25 gives an alpha of 0.75, which goes into the colour matrix's
  // alpha scale. Opaque pictures take the plain call without attributes.
  const double alpha = 1.0 - entry_->GetTranslucency();
  gdiplus::Graphics g(dc);
  gdiplus::Image picture(entry_->GetImagePixels());
  const gdiplus::RectF dest{static_cast<float>(r.left), static_cast<float>(r.top),
                            static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)};
  const float w = static_cast<float>(entry_->GetImageWidth()), h = static_cast<float>(entry_->GetImageHeight());
  if (alpha < 1.0) {
    gdiplus::ColorMatrix matrix;
    matrix.m[3][3] = static_cast<float>(alpha);
    gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix);
    g.DrawImage(&picture, dest, 0, 0, w, h, gdiplus::UnitPixel, &attributes);
  } else {
    g.DrawImage(&picture, dest, 0, 0, w, h, gdiplus::UnitPixel);
  }
}

// ---- CGNgGraphImageManager

CGNgGraphImageManager::CGNgGraphImageManager(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                             int height)
    : CGNgImageBand(parent, id, state, x, y, width, height) {}

// The group keeps a pointer to its listeners, so the manager must sign off before it is gone.
CGNgGraphImageManager::~CGNgGraphImageManager() {
  if (group_) group_->RemoveListener(this);
}

void CGNgGraphImageManager::SetGroup(CGNgImageInfoGroup* group) {
  if (group_ == group) return;
  if (group_) group_->RemoveListener(this);
  group_ = group;
  if (group_) group_->AddListener(this);
  if (bar_) bar_->SetGroup(group_);
}

void CGNgGraphImageManager::SetTimeAxis(CGNgTAxis* axis) { SetTimeAxis(static_cast<INgTAxis*>(axis)); }

void CGNgGraphImageManager::SetTimeAxis(INgTAxis* axis) {
  axis_ = axis;
  if (bar_) bar_->SetTimeAxis(axis);
}

void CGNgGraphImageManager::SetSkinFlag(int flag) {
  skinFlag_ = flag;
  if (bar_) bar_->SetSkinFlag(flag);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* picture = CGCast<CGNgGraphImage>(c)) picture->SetSkinFlag(flag);
}

void CGNgGraphImageManager::BuildParts(IGraphFactory* factory) {
  // A factory lives for one build: it is used while the parts are made and then forgotten, and
  // later rebuilds make the standard parts.
  factory_ = factory;
  // Pictures are made first, while factory_ is still set. The bar does not exist yet on the first
  // build, so it gets its axis, skin and group before building its own parts.
  if (group_) Rebuild();
  if (!bar_ && factory_) {
    bar_ = CGCast<CGNgGraphImageBar>(factory_->CreateGraphImageBar(this, 0, 3, 0, 0, 0, 0));
    if (bar_) {
      bar_->SetTimeAxis(axis_);
      bar_->SetSkinFlag(skinFlag_);
      bar_->SetGroup(group_);
      bar_->BuildParts(factory_);
    }
  }
  factory_ = nullptr;
}

void CGNgGraphImageManager::Rebuild() {
  // The bar is detached first so that DeleteChildren removes the pictures but spares it, and is
  // then attached again ahead of the new pictures.
  if (bar_) bar_->Detach();
  DeleteChildren();
  if (bar_) bar_->AppendTo(this);
  const int count = group_ ? group_->GetEntryCount() : 0;
  for (int i = 0; i < count; ++i) {
    // A picture comes from stock if there is one, then from the factory during a build, and
    // otherwise from a plain allocation. It has no entry yet; SizeImages hands it out at the next
    // layout.
    auto* picture = static_cast<CGNgGraphImage*>(CGTakeFromStock(&CGNgGraphImage::kClassDesc, this));
    if (!picture && factory_) picture = CGCast<CGNgGraphImage>(factory_->CreateGraphImage(this, 0, 3, 0, 0, 0, 0));
    if (!picture && !factory_) {
      picture = CGNew<CGNgGraphImage>(this, 0, 3, 0, 0, 0, 0);
      if (!CGCheckAlloc(picture, u" (image marks)")) return;
    }
    if (!picture) continue;
    picture->BuildButtons();
    picture->SetSkinFlag(skinFlag_);
    picture->SetClickHook(this);
  }
  if (bar_) bar_->Rebuild(factory_, group_);
}

void CGNgGraphImageManager::OnNotify(int code, void* data) {
  if (!data) {  // the group went away
    if (code == kNgImageNotifyChanged) {
      group_ = nullptr;
      if (bar_) bar_->SetGroup(nullptr);
    }
    return;
  }
  if (data != group_) return;
  if (code == kNgImageNotifyRebuilt) {
    Rebuild();
  } else if (code == kNgImageNotifyChanged) {
    LayoutAll();
    if (CGGetRoot(this)) RelayoutGraph(this);
  }
}

void CGNgGraphImageManager::LayoutAll() {
  // The time span covered by the pictures is collected anew by Layout at the end of this method.
  placedFrom_ = placedTo_ = SPreciseTime{};
  auto* parent = CGCast<CGPrimitive>(GetParent());
  const int64_t width = parent ? parent->GetWidth() : GetWidth();
  const int64_t height = parent ? parent->GetHeight() : GetHeight();
  SetPosSize(0, 0, width, height);
  if (bar_) {
    bar_->SetPosSize(0, 0, width, kNgImageBarHeight);
    bar_->LayoutAll();
  }
  // Pictures start at y 15, so 25 pixels of the height are held back. The clamp gives 0 for a plot
  // lower than that.
  SizeImages(static_cast<int>(std::clamp<int64_t>(height - 25, 0, 1 << 24)));
  Layout();
}

void CGNgGraphImageManager::SizeImages(int h0) {
  if (!group_ || !axis_) return;
  SPreciseTime from, to;
  axis_->GetViewRange(from, to);
  // A zero time at either end means there is no view range yet, and the pictures are left as they
  // are.
  if (IsZeroTime(from) || IsZeroTime(to)) return;
  const int mode = group_->GetSizeMode();
  // With a plot 325 high, h0 is 300: mode 0 gives 150, mode 1 gives 75, mode 2 gives 300, and any
  // other mode gives 0.
  const int height = mode == 0 ? h0 / 2 : mode == 1 ? h0 / 4 : mode == 2 ? h0 : 0;
  int i = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* picture = CGCast<CGNgGraphImage>(c);
    if (!picture) continue;
    // The n-th picture gets the n-th entry; the bar fails the cast and does not use up an index.
    // This is how a changed entry order reaches the screen.
    CGNgImageInfo* entry = group_->GetEntry(i++);
    // Resets the picture to x 0 and no size. Layout adds its shift to this x, and a picture
    // outside the view keeps the empty size.
    picture->SetPosSize(0, 15, 0, 0);
    picture->SetEntry(entry);
    picture->Layout();
    if (!entry) continue;
    const SPreciseTime& start = entry->GetStartTime();
    const SPreciseTime& end = entry->GetEndTime();
    // True when the picture's start or its end lies within the view, or when the picture spans
    // beyond both ends of it.
    const bool overlaps = (PreciseTimeLess(from, start) && PreciseTimeLess(start, to)) ||
                          (PreciseTimeLess(from, end) && PreciseTimeLess(end, to)) ||
                          (PreciseTimeLess(start, from) && PreciseTimeLess(to, end));
    const int64_t w = entry->GetImageWidth(), h = entry->GetImageHeight();
    if (overlaps && w > 0 && h > 0) {
      // Keeps the aspect ratio: an image of 640 by 480 at height 150 becomes 200 wide. The product
      // is 64-bit so that large images do not overflow.
      picture->SetSize(int64_t{height} * w / h, height);
      picture->Layout();  // the buttons of a highlighted picture go to its new top edge
    }
  }
}

void CGNgGraphImageManager::Layout() {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* picture = CGCast<CGNgGraphImage>(c);
    if (picture) picture->SetState(picture->GetEntry() && picture->GetEntry()->IsShown() ? CG_STATE_ACTIVE : 0);
  }
  if (axis_) {
    SPreciseTime from, to;
    axis_->GetViewRange(from, to);
    const double s = NgSecondsBetween(to, from);
    const double a = axis_->GetAxisWidth();
    if (s > 0 && a > 0) {
      bool placed = false;
      for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
        auto* picture = CGCast<CGNgGraphImage>(c);
        CGNgImageInfo* entry = picture ? picture->GetEntry() : nullptr;
        // An opened picture still gets its position and counts toward the placed span, although it
        // is not drawn in that state.
        if (!entry || !(entry->IsShown() || entry->GetState() == kNgImageOpened)) continue;
        // Works in seconds from the view's start. For a view of 100 s on 500 pixels, a picture 200
        // wide from second 40 to 60 has its centre at 50 and a half width of 20 s, so it covers 30
        // to 70 and its left edge lands on pixel 150.
        const double c0 = (NgSecondsBetween(entry->GetStartTime(), from) + NgSecondsBetween(entry->GetEndTime(), from)) / 2;
        const double half = static_cast<double>(picture->GetWidth()) * s / (2 * a);
        const double left = c0 - half, right = c0 + half;
        const CGRect64& r = picture->Rect();
        // The shift is relative to the current left edge, so SizeImages must have put it back to 0
        // beforehand.
        picture->MoveTo(r.left + Trunc64(left * a / s), r.top);
        const SPreciseTime l = PreciseTimeAddSeconds(from, left), rt = PreciseTimeAddSeconds(from, right);
        // The placed flag lets the first picture set both ends; compared with the initial zero
        // time, no start would ever count as earlier.
        if (!placed || PreciseTimeLess(l, placedFrom_)) placedFrom_ = l;
        if (!placed || PreciseTimeGreater(rt, placedTo_)) placedTo_ = rt;
        placed = true;
      }
    }
  }
  CGNgImageBand::Layout();
}

// The band covers the whole plot, so it reports a hit only over a picture or its buttons and
// leaves the rest to the elements below.
bool CGNgGraphImageManager::HitTest(const CGPoint64& point, uint32_t bits) const {
  if ((GetState() & bits) != bits) return false;
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* picture = CGCast<CGNgGraphImage>(c);
    if (picture && picture->HitTest(p, CG_STATE_ACTIVE)) return true;
  }
  return false;
}

void CGNgGraphImageManager::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  const SNgGraphImageSkin* skin = nullptr;
  CGNgGraphImage* highlighted = nullptr;
  // Painting runs from the last child to the first, the reverse of HitTest, so the picture on top
  // is also the one the mouse finds first. The highlighted one is held back and painted over all
  // others.
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* picture = CGCast<CGNgGraphImage>(c);
    if (!picture || !(picture->GetEffectiveState() & CG_STATE_VISIBLE)) continue;
    CGNgImageInfo* entry = picture->GetEntry();
    if (!entry || !entry->IsShown()) continue;
    if (entry->GetState() == kNgImageHighlighted) {
      highlighted = picture;
      continue;
    }
    picture->DrawImage(dc);
    skin = &CGNgGraphImage::GetSkin(skinFlag_);
    RECT r;
    picture->GetRectInRoot(&r);
    if (!IsRectEmpty(r)) FrameRect1(dc, r, skin->frame);
  }
  if (!highlighted) return;
  skin = &CGNgGraphImage::GetSkin(skinFlag_);
  highlighted->DrawImage(dc);
  RECT r;
  highlighted->GetRectInRoot(&r);
  if (!IsRectEmpty(r)) {
    // Two one-pixel frames, one on the edge and one just outside it, make the highlight two pixels
    // thick.
    FrameRect1(dc, r, skin->highlight);
    FrameRect1(dc, Grown(r, 1), skin->highlight);
  }
  for (CGNgBitmapButton* button : {highlighted->GetOpenButton(), highlighted->GetCloseButton()})
    if (button && (button->GetState() & CG_STATE_VISIBLE)) button->Paint(dc);
}

void CGNgGraphImageManager::ScalePrintLayout(int scale) {
  auto* parent = CGCast<CGPrimitive>(GetParent());
  const int64_t width = parent ? parent->GetPrintWidth() : GetPrintWidth();
  const int64_t height = parent ? parent->GetPrintHeight() : GetPrintHeight();
  SetPrintPosSize(0, 0, width, height);
  // The bar's paper rectangle set here is what PrintBarLine reads its ends from, so this must run
  // before printing.
  if (bar_) bar_->SetPrintPosSize(0, 0, width, barPrintHeight_);
}

void CGNgGraphImageManager::DrawBarBaseline(CDC* dc, COLORREF color) {
  if (bar_ && group_ && group_->GetEntryCount() > 0) bar_->DrawBaseline(dc, color);
}

void CGNgGraphImageManager::PaintBar(CDC* dc) {
  if (bar_ && group_ && group_->GetEntryCount() > 0) bar_->Paint(dc);
}

void CGNgGraphImageManager::DrawBarBaseline(CDC* dc) {
  auto* plot = CGCast<CGPrimitive>(GetParent());
  DrawBarBaseline(dc, plot ? plot->GetBackColor() : GetBackColor());
}

void CGNgGraphImageManager::PrintBarLine(CDC* dc) {
  if (!bar_) return;
  RECT r;
  bar_->GetPrintRectInRoot(&r);
  PrintBarLine(dc, r.left, r.right);
}

void CGNgGraphImageManager::PrintBarLine(CDC* dc, int x1, int x2) {
  // On paper the line needs at least one entry in the view range, whereas the screen baseline
  // needs only a group that is not empty.
  if (bar_ && group_ && group_->AnyInViewRange()) bar_->PrintLine(dc, x1, x2);
}

void CGNgGraphImageManager::PrintPaintBar(CDC* dc) {
  if (bar_) bar_->PrintPaint(dc, nullptr);
}

void CGNgGraphImageManager::OnImageClicked(const CGPoint64& point) {
  // The layout comes first so the slots hold the new order. Clearing the hover child makes the
  // picture under the pointer count as newly entered, and the band's origin is added because
  // OnMouseOver takes the point in the parent's coordinates.
  LayoutAll();
  SetHoverChild(nullptr);
  const CGRect64& r = Rect();
  OnMouseOver(CGPoint64{point.x + r.left, point.y + r.top});
}

}  // namespace ost
