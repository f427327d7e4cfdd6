#include "ui/framework/PageController.h"

#include <algorithm>
#include <limits>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/Button.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/framework/Scroll.h"

namespace ost {

namespace {

constexpr int kArrowRepeatMs = 150;

int TabEnd(const CGTabPage* page) { return page->GetTabX() + page->GetTabWidth(); }

int TextWidth(CGFont* font, const CString& text) {
  CString all = text;
  SIZE size{};
  CGFitTextToWidth(&size, font, std::numeric_limits<int>::max(), &all);
  return size.cx;
}

void FillSolid(CDC* dc, const RECT& r, COLORREF color) {
  CBrush brush(color);
  dc->FillRect(r, &brush);
}

// The clicked event of an arrow: one step of its controller's row of tabs.
struct ArrowTag {
  int direction;
};

void OnArrowClicked(CGPrimitive* arrow, int, void* data) {
  if (CGPageController* controller = CGCast<CGPageController>(arrow->GetParent())) {
    controller->ScrollTabs(static_cast<ArrowTag*>(data)->direction, arrow);
  }
}

}  // namespace

// ---- CGPageController

CGPageController::CGPageController(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   int fixedTabWidth, int filled, COLORREF backColor, int sharedContent)
    : CGPageController(parent, id, state, x, y, width, height, fixedTabWidth, filled, backColor, 0, sharedContent) {}

CGPageController::CGPageController(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   int fixedTabWidth, int filled, COLORREF backColor, int brightTabs, int sharedContent)
    : CGGroup(parent, id, state, x, y, width, height, 0, filled, backColor),
      sharedContent_(sharedContent),
      fixedTabWidth_(fixedTabWidth),
      brightTabs_(brightTabs) {}

CGTabPage* CGPageController::GetPage(int index) const {
  if (index < 0) index = currentIndex_;
  return static_cast<CGTabPage*>(FindChildByClass(&CGTabPage::kClassDesc, index));
}

int CGPageController::GetPageCount() const { return CountChildrenByClass(&CGTabPage::kClassDesc); }

CGTabPage* CGPageController::GetVisiblePage(int n) const {
  if (n < 0) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGTabPage* page = CGCast<CGTabPage>(c);
    if (page && (page->GetState() & CG_STATE_VISIBLE) && n-- == 0) return page;
  }
  return nullptr;
}

int CGPageController::VisibleIndexOf(const CGTabPage* page) const {
  int k = 0;
  for (CGCore* c = GetFirstChild(); c && c != page; c = c->GetNextSibling()) {
    const CGTabPage* p = CGCast<CGTabPage>(c);
    if (p && (p->GetState() & CG_STATE_VISIBLE)) ++k;
  }
  return k;
}

int CGPageController::CountEnabledPages() const {
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGHasState(CGCast<CGTabPage>(c), CG_STATE_ACTIVE)) ++n;
  }
  return n;
}

void CGPageController::SetAllTabWidths(int width) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGTabPage* page = CGCast<CGTabPage>(c)) page->SetTabWidth(width);
  }
}

int CGPageController::GetMaxNaturalTabWidth() const {
  int widest = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGTabPage* page = CGCast<CGTabPage>(c);
    if (page && (page->GetState() & CG_STATE_VISIBLE)) widest = std::max(widest, page->GetNaturalTabWidth());
  }
  return widest;
}

int CGPageController::TallestCaption() const {
  int tallest = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (const CGTabPage* page = CGCast<CGTabPage>(c)) tallest = std::max(tallest, CGFont::GetHeight(page->GetFont()));
  }
  return tallest;
}

void CGPageController::SetAllChildrenState(uint32_t state) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetChildrenState(state);
  }
}

void CGPageController::CreateScrollButtons(int frameStyle) {
  auto* left = CGNew<CGScrollLeftButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, kArrowRepeatMs);
  auto* right = CGNew<CGScrollRightButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, kArrowRepeatMs);
  if (CGCheckAlloc(left, u" (CGPageController::CreateScrollButtons)")) {
    const ArrowTag tag{-1};
    left->AddEventHandler(CG_EVENT_CLICKED, &OnArrowClicked, sizeof tag, &tag);
    scrollLeftButton_ = left;
  }
  if (CGCheckAlloc(right, u" (CGPageController::CreateScrollButtons)")) {
    const ArrowTag tag{1};
    right->AddEventHandler(CG_EVENT_CLICKED, &OnArrowClicked, sizeof tag, &tag);
    scrollRightButton_ = right;
  }
}

// ---- Layout

void CGPageController::Layout() {
  if (!GetFirstChild()) return;
  if (fixedTabWidth_ > 0) SetAllTabWidths(std::min(fixedTabWidth_, GetMaxNaturalTabWidth()));
  const int f = TallestCaption();
  int sum = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGTabPage* page = CGCast<CGTabPage>(c);
    if (!page) continue;
    page->SetPosSize(0, 0, GetWidth(), GetHeight());
    if (page->GetState() & CG_STATE_VISIBLE) {
      page->SetTabX(sum);
      sum += page->GetTabWidth();
    }
  }
  tabBandHeight_ = f + 8;
  tabAreaWidth_ = sum;
  const int64_t w = GetWidth();
  if (w < sum) {
    const int e = f + 3;
    if (scrollRightButton_) {
      scrollRightButton_->SetPosSize(w - e, 0, e, e);
      scrollRightButton_->SetState(CG_STATE_ACTIVE);
    }
    if (scrollLeftButton_) {
      scrollLeftButton_->SetPosSize(w - (2 * f + 6), 0, e, e);
      scrollLeftButton_->SetState(CG_STATE_ACTIVE);
    }
    tabAreaWidth_ = static_cast<int>(w - 2 * f - 6);
  } else {
    firstVisibleTab_ = 0;
    if (scrollRightButton_) scrollRightButton_->SetState(0);
    if (scrollLeftButton_) scrollLeftButton_->SetState(0);
  }
  EnsureTabVisible();
}

void CGPageController::EnsureTabVisible() {
  if (!GetPage(0)) return;
  const CGTabPage* cur = GetPage(currentIndex_);
  if (!cur) cur = GetPage(0);
  const int k = VisibleIndexOf(cur);
  if (k < firstVisibleTab_) {
    firstVisibleTab_ = k;
    return;
  }
  int n = 0;
  while (GetVisiblePage(n)) ++n;
  if (firstVisibleTab_ < 0) firstVisibleTab_ = 0;
  for (;;) {
    const CGTabPage* first = GetVisiblePage(firstVisibleTab_);
    if (first && TabEnd(cur) - first->GetTabX() <= tabAreaWidth_) break;
    ++firstVisibleTab_;
    if (firstVisibleTab_ >= n || firstVisibleTab_ >= k) break;
  }
  if (firstVisibleTab_ >= n) firstVisibleTab_ = n - 1;
  if (n <= 0) return;
  // The smallest first tab from which the row up to the last tab still fits, never past the
  // current one.
  const CGTabPage* last = GetVisiblePage(n - 1);
  while (firstVisibleTab_ > 0) {
    --firstVisibleTab_;
    const CGTabPage* first = GetVisiblePage(firstVisibleTab_);
    if (first && TabEnd(last) - first->GetTabX() > tabAreaWidth_) {
      ++firstVisibleTab_;
      break;
    }
  }
}

void CGPageController::ScrollTabs(int direction, CGPrimitive* arrow) {
  if (direction < 0) {
    firstVisibleTab_ = std::max(0, firstVisibleTab_ - 1);
  } else {
    int n = 0;
    while (GetVisiblePage(n)) ++n;
    const CGTabPage* last = GetVisiblePage(n - 1);
    const CGTabPage* first = GetVisiblePage(firstVisibleTab_);
    if (!last || !first || TabEnd(last) - first->GetTabX() <= tabAreaWidth_) return;
    firstVisibleTab_ = std::min(n - 1, firstVisibleTab_ + 1);
  }
  CDC* back = CGGetBackDC(this);
  if (!back) return;
  Paint(back);
  if (arrow) {
    // The arrow is still held: pressed again over the new row.
    if (CGButton* button = CGCast<CGButton>(arrow)) {
      button->ClipToVisible(back);
      button->DrawPressed(back);
    }
  }
  CopyToWindow();
}

// ---- Switching

void CGPageController::SetValue(int index) {
  if (sharedContent_) {
    if (index == currentIndex_) return;
    CGTabPage* target = GetPage(index);
    // An index without a page would leave the content owned by nobody.
    if (!target) return;
    CGTabPage* current = GetPage(currentIndex_);
    CGCore* content = current ? current->GetFirstChild() : nullptr;
    currentIndex_ = index;
    if (content) {
      content->Detach();
      content->AppendTo(target);
    }
    return;
  }
  currentIndex_ = index;
  SetAllChildrenState(0);
  if (CGTabPage* page = GetPage(index)) {
    page->SetChildrenState(CG_STATE_ACTIVE);
    page->LayoutAll();
  }
}

int CGPageController::GetValue(int* out) const {
  *out = currentIndex_;
  return CG_VALUE_OK;
}

void CGPageController::SelectPage(CGTabPage* page) {
  if (!page) return;
  const int index = page->GetIndexOfKind(&CGTabPage::kClassDesc);
  if (index == currentIndex_) return;
  CGElementGuard guard(this);
  FireEvent(CG_EVENT_BEFORE_COMMIT);
  if (!guard.Alive()) return;
  SetValue(index);
  FireEvent(CG_EVENT_VALUE_CHANGED);
  if (!guard.Alive()) return;
  PaintToBackBuffer();
  CopyToWindow();
}

// ---- Hit tests and the mouse

CGTabPage* CGPageController::TabAt(const CGPoint64& point) const {
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  if (p.x >= tabAreaWidth_ || p.y >= tabBandHeight_) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGTabPage* page = CGCast<CGTabPage>(c);
    if (page && page->HitTab(p)) return page;
  }
  return nullptr;
}

CGPrimitive* CGPageController::ChildAt(const CGPoint64& point, uint32_t bits) const {
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  for (CGPrimitive* e : {scrollLeftButton_, scrollRightButton_, extraElement2_, extraElement1_}) {
    if (e && (e->GetState() & bits) == bits && e->HitTest(p, CG_STATE_VISIBLE)) return e;
  }
  if (CGTabPage* page = TabAt(point)) return page;
  return GetPage(currentIndex_);
}

void CGPageController::Press(uint32_t flags, const CGPoint64& point, bool doubleClick) {
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  const auto press = [&](CGPrimitive* e) {
    SetPressedChild(e);
    if (doubleClick) {
      e->OnLButtonDblClk(flags, p);
    } else {
      e->OnLButtonDown(flags, p);
    }
  };
  for (CGPrimitive* e : {scrollLeftButton_, scrollRightButton_, extraElement1_, extraElement2_}) {
    if (e && e->HitTest(p, CG_STATE_VISIBLE) && CGHasState(e, CG_STATE_ACTIVE)) {
      press(e);
      return;
    }
  }
  if (CGTabPage* page = TabAt(point)) {
    SetPressedChild(nullptr);
    // A click on a tab moves the keyboard focus to the row quietly, as on a button.
    if (IsTabStop() && !TakeRootFocusQuietly()) return;
    SelectPage(page);
    return;
  }
  CGTabPage* current = GetPage(currentIndex_);
  if (CGHasState(current, CG_STATE_ACTIVE)) {
    press(current);
  } else {
    SetPressedChild(nullptr);
  }
}

void CGPageController::OnLButtonDown(uint32_t flags, const CGPoint64& point) { Press(flags, point, false); }
void CGPageController::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) { Press(flags, point, true); }

void CGPageController::OnNotify(int code, void* data) {
  CGGroup::OnNotify(code, data);
  if (code == 4) LayoutAll();
}

// ---- Keyboard focus

bool CGPageController::IsTabStop() const { return CGIsKeyboardStop(this) && CountEnabledPages() > 0; }

bool CGPageController::IsFocusable() const { return IsTabStop() || CGGroup::IsFocusable(); }

CGPrimitive* CGPageController::FirstFocusable() { return IsTabStop() ? this : CGGroup::FirstFocusable(); }

CGPrimitive* CGPageController::LastFocusable() {
  if (!IsTabStop()) return CGGroup::LastFocusable();
  CGTabPage* page = GetPage(currentIndex_);
  CGPrimitive* last = page && page->IsFocusable() ? page->LastFocusable() : nullptr;
  return last ? last : this;
}

CGPrimitive* CGPageController::NextFocusable() {
  if (IsTabStop()) {
    CGTabPage* page = GetPage(currentIndex_);
    if (CGPrimitive* first = page && page->IsFocusable() ? page->FirstFocusable() : nullptr) return first;
  }
  return CGGroup::NextFocusable();
}

void CGPageController::TakeFocus(CGPrimitive* previous) {
  TakeRootFocus(previous);
}

bool CGPageController::OnFocusKey(uint32_t key) {
  if (key == static_cast<uint32_t>(VK_LEFT)) {
    StepPage(-1, false);
    return true;
  }
  if (key == static_cast<uint32_t>(VK_RIGHT)) {
    StepPage(1, false);
    return true;
  }
  return false;
}

void CGPageController::DrawFocusMark(CDC* dc) {
  const CGTabPage* page = GetPage(currentIndex_);
  if (!dc || !page || !(page->GetState() & CG_STATE_VISIBLE)) return;
  RECT r;
  page->GetTabRect(&r);
  InflateRect(&r, -3, -3);
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  // Only the part of the tab inside the row shows (the arrows lie beyond it).
  RECT band;
  GetRectInRoot(&band);
  r.right = static_cast<int32_t>(std::min<int64_t>(r.right, int64_t{band.left} + tabAreaWidth_ - 3));
  if (r.right - r.left < 2) return;
  CGDrawFocusDots(dc, r);
}

bool CGPageController::StepPage(int direction, bool wrap) {
  const int count = GetPageCount();
  if (count <= 0 || direction == 0) return false;
  const int step = direction < 0 ? -1 : 1;
  CGTabPage* target = nullptr;
  for (int i = 1; i < count; ++i) {
    int index = currentIndex_ + step * i;
    if (wrap) {
      index = ((index % count) + count) % count;
    } else if (index < 0 || index >= count) {
      break;
    }
    CGTabPage* page = GetPage(index);
    if (page && page->GetState() == CG_STATE_ACTIVE) {
      target = page;
      break;
    }
  }
  if (!target) return false;
  CGRoot* root = CGGetRoot(this);
  CGPrimitive* focus = root ? root->GetFocusElement() : nullptr;
  const bool focusInside = focus && focus != this && IsDescendant(focus);
  CGElementGuard guard(this);
  SelectPage(target);
  if (!guard.Alive()) return true;
  EnsureTabVisible();
  if (focusInside && IsTabStop()) {
    if ((root = CGGetRoot(this))) root->SetFocusElement(this, true);
    if (!guard.Alive()) return true;
  }
  PaintToBackBuffer();
  CopyToWindow();
  return true;
}

// ---- Painting

void CGPageController::Paint(CDC* dc) {
  if (!dc || !GetFirstChild() || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  Draw(dc);
  if (CGTabPage* page = GetPage(currentIndex_)) page->Paint(dc);
  for (CGPrimitive* e : {scrollLeftButton_, scrollRightButton_, extraElement1_, extraElement2_}) {
    if (e) e->Paint(dc);
  }
  if (HasFocusMark()) {
    CGSetClipRect(dc, visible);
    DrawFocusMark(dc);
  }
}

void CGPageController::Draw(CDC* dc) {
  CGGroup::Draw(dc);
  // From the first tab in view (counted among the shown pages, as the tabs' rectangles are).
  for (CGCore* c = GetFirstVisibleTabPage(); c; c = c->GetNextSibling()) {
    CGTabPage* page = CGCast<CGTabPage>(c);
    if (!page || !(page->GetState() & CG_STATE_VISIBLE)) continue;
    const COLORREF b = page->GetBackColor();
    const COLORREF fill = brightTabs_ ? CGBrightenColor(b) : CGDarkenColor(b);
    COLORREF light, dark;
    CGGetHighlightShadowColors(fill, &light, &dark);
    page->DrawTab(dc, fill, light, dark);
  }
}

void CGPageController::ScalePrintLayout(int scale) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGTabPage* page = CGCast<CGTabPage>(c)) page->SetPrintPosSize(0, 0, GetPrintWidth(), GetPrintHeight());
  }
}

// ---- CGTabPage

CGTabPage::CGTabPage(CGCore* parent, int id, uint32_t state, int tabWidth, int filled, COLORREF backColor,
                     COLORREF captionColor, int fontSize, unsigned captionId)
    : CGTabPage(parent, id, state, tabWidth, filled, backColor, captionColor, fontSize, LoadLangString(captionId)) {}

CGTabPage::CGTabPage(CGCore* parent, int id, uint32_t state, int tabWidth, int filled, COLORREF backColor,
                     COLORREF captionColor, int fontSize, const CString& caption)
    : CGGroup(parent, id, state, 0, 0, 0, 0, 0, filled, backColor),
      captionColor_(captionColor),
      captionFont_(CGGetFont(fontSize, 0, 0)),
      caption_(caption),
      tabWidth_(tabWidth) {
  naturalWidth_ = ComputeNaturalWidth();
  if (tabWidth_ <= 0) tabWidth_ = naturalWidth_;
}

CGTabPage::CGTabPage(CGCore* parent, int id, uint32_t state, int tabWidth, int fontSize, const CString& caption)
    : CGTabPage(parent, id, state, tabWidth, 1, CG_GREY, CG_BLACK, fontSize, caption) {}

int CGTabPage::ComputeNaturalWidth() const {
  const int64_t bytes = CGTextByteLength(1, caption_);
  const int64_t width = bytes * (CGFont::GetHeight(captionFont_) / 2) + 7;
  return static_cast<int>(std::clamp<int64_t>(width, 16, std::numeric_limits<int>::max()));
}

void CGTabPage::SetLogFont(const LOGFONTW& logFont) {
  if (captionFont_ && captionFont_->IsSameLogFont(logFont)) return;
  captionFont_ = CGGetFontIndirect(logFont);
}

int CGTabPage::GetTabBandHeight() const {
  if (const CGPageController* c = CGCast<CGPageController>(GetParent())) return c->GetTabBandHeight();
  return CGFont::GetHeight(captionFont_) + 8;
}

void CGTabPage::GetScrollOffset(POINT* out) const {
  *out = POINT{0, 0};
  if (const CGPageController* c = CGCast<CGPageController>(GetParent())) {
    if (const CGTabPage* first = c->GetFirstVisibleTabPage()) out->x = first->GetTabX();
  }
}

void CGTabPage::GetTabRect(RECT* out) const {
  RECT r;
  GetRectInRoot(&r);
  POINT scroll;
  GetScrollOffset(&scroll);
  r.left += tabX_ - scroll.x;
  r.right = r.left + tabWidth_;
  r.bottom = r.top + GetTabBandHeight();
  *out = r;
}

bool CGTabPage::HitTab(const CGPoint64& point) const {
  if (GetState() != CG_STATE_ACTIVE) return false;
  POINT scroll;
  GetScrollOffset(&scroll);
  const int64_t x = point.x - Rect().left + scroll.x;
  const int64_t y = point.y - Rect().top;
  return y <= GetTabBandHeight() && tabX_ <= x && x <= int64_t{tabX_} + tabWidth_;
}

CGPrimitive* CGTabPage::NextFocusable() {
  CGPageController* controller = CGCast<CGPageController>(GetParent());
  // Past the controller: its own NextFocusable would lead into the page again.
  if (controller && controller->IsTabStop()) return controller->CGGroup::NextFocusable();
  return CGGroup::NextFocusable();
}

CGPrimitive* CGTabPage::PreviousFocusable() {
  CGPageController* controller = CGCast<CGPageController>(GetParent());
  if (controller && controller->IsTabStop()) return controller;
  return CGGroup::PreviousFocusable();
}

void CGTabPage::OnMouseEnter(const CGPoint64& point) {
  if (HitTab(point)) CGGroup::OnMouseEnter(point);
}

void CGTabPage::Layout() {
  CGPrimitive* content = CGCast<CGPrimitive>(GetFirstChild());
  if (!content) return;
  const int band = GetTabBandHeight();
  content->SetPosSize(3, int64_t{band} + 3, GetWidth() - 6, GetHeight() - band - 6);
}

void CGTabPage::LayoutAll() {
  Layout();
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i))) e->LayoutAll();
  }
}

void CGTabPage::ScalePrintLayout(int scale) {
  if (CGPrimitive* content = CGCast<CGPrimitive>(GetFirstChild())) {
    content->SetPrintPosSize(0, 0, GetPrintWidth(), GetPrintHeight());
  }
}

void CGTabPage::Draw(CDC* dc) {
  const COLORREF b = GetBackColor();
  COLORREF light, dark;
  CGGetHighlightShadowColors(b, &light, &dark);
  DrawTab(dc, b, light, dark);
  RECT body;
  GetRectInRoot(&body);
  body.top += GetTabBandHeight();
  body.right -= 1;
  body.bottom -= 1;
  FillSolid(dc, body, b);
  RECT t;
  GetTabRect(&t);
  // The top edge stays open under the tab, so the current tab joins the body.
  const POINT leftPart[3] = {{t.left, body.top}, {body.left, body.top}, {body.left, body.bottom}};
  CGDrawPolyline(dc, 3, leftPart, 1, light);
  const POINT rightPart[3] = {{body.left, body.bottom}, {body.right, body.bottom}, {body.right, body.top}};
  CGDrawPolyline(dc, 3, rightPart, 1, dark);
  CGDrawLine(dc, body.right, body.top, t.right - 1, body.top, 1, light);
}

void CGTabPage::DrawTab(CDC* dc, COLORREF fill, COLORREF light, COLORREF dark) {
  RECT t;
  GetTabRect(&t);
  const int r = t.right - 1;
  const POINT outline[6] = {{t.left, t.bottom}, {t.left, t.top + 3}, {t.left + 3, t.top},
                            {r - 3, t.top},     {r, t.top + 3},      {r, t.bottom}};
  CGDrawPolygon(dc, 6, outline, 0, 1, fill, fill);
  CGDrawPolyline(dc, 4, outline, 1, light);
  CGDrawPolyline(dc, 3, outline + 3, 1, dark);
  const POINT inner[3] = {{r - 3, t.top + 1}, {r - 1, t.top + 3}, {r - 1, t.bottom}};
  CGDrawPolyline(dc, 3, inner, 1, CGMixColors(fill, light));
  RECT c = t;
  c.right = r;
  c.left += 3;
  c.right -= 3;
  DrawTabCaption(dc, GetEffectiveState(), c, fill, captionColor_, captionFont_, caption_);
}

void CGTabPage::DrawTabCaption(CDC* dc, uint32_t state, const RECT& r, COLORREF fill, COLORREF color, CGFont* font,
                               const CString& text) {
  if (text.IsEmpty()) return;
  const bool enabled = (state & CG_STATE_ENABLED) != 0;
  const int width = r.right - r.left;
  if (TextWidth(font, text) > width) {
    CString prefix = text;
    SIZE size{};
    CGFitTextToWidth(&size, font, width - 6, &prefix);
    const int h = CGFont::GetHeight(font);
    const POINT dots{r.left + size.cx + 2, r.top + (r.bottom - r.top - h) / 2 + h};
    if (enabled) {
      CGDrawTextInRect(dc, r, CG_ALIGN_LEFT, color, font, prefix, 0);
      CGDrawSmallEllipsis(dc, dots, color);
    } else {
      COLORREF light, dark;
      CGGetHighlightShadowColors(fill, &light, &dark);
      CGDrawEngravedText(dc, r, CG_ALIGN_LEFT, fill, font, prefix);
      CGDrawSmallEllipsis(dc, POINT{dots.x + 1, dots.y + 1}, light);
      CGDrawSmallEllipsis(dc, dots, dark);
    }
    return;
  }
  if (enabled) {
    CGDrawTextInRect(dc, r, CG_ALIGN_CENTER, color, font, text, 0);
  } else {
    CGDrawEngravedText(dc, r, CG_ALIGN_CENTER, fill, font, text);
  }
}

}  // namespace ost
