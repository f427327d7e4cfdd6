/*
 * Draws the skinned containers and arranges the tabs and arrow buttons of the page controllers.
 * Painting goes from back to front: the background fill, then the border or nine-patch, then mark
 * and caption. GetBackColor mostly hands on the parent's answer, so a background runs down the
 * element tree. For the tabs, CreateScrollButtons makes the arrows, LayoutWith places pages, tabs
 * and arrows and decides whether scrolling is needed, the controller's Draw paints the tabs
 * unselected, and CGSkTabPage::Draw adds the selected one. Skins are set through static SetSkin
 * methods, so a record serves a whole class and not one object.
 */
#include "ui/skin/Containers.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawNinePatchFrame.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/skin/ArrowButtons.h"

namespace ost {

namespace {

constexpr int kTabRepeatMs = 150;

bool Enabled(const CGPrimitive* element) { return element->HasEffectiveState(CG_STATE_ACTIVE); }

// CGFitTextToWidth cuts the string it is given, so it works on a copy; with INT_MAX as the limit
// nothing is cut and size.cx is the full width.
int TextWidth(CGFont* font, const CString& text) {
  SIZE size{};
  CString copy = text;
  CGFitTextToWidth(&size, font, INT_MAX, &copy);
  return size.cx;
}

// The index picks the frame of the strip, 0 for enabled and 1 for disabled in the calls here. A
// skin without a frame size, or a rectangle without area, draws nothing.
void DrawBorder(CDC* dc, const RECT& r, const SSkinFrame& f, const CGSkinImageBitmaps& b, int index) {
  if (f.FrameWidth <= 0 || f.FrameHeight <= 0 || RectWidth(r) <= 0 || RectHeight(r) <= 0) return;
  CGDrawNinePatchFrame(dc, r, b.Image(), b.Mask(), f.FrameWidth, f.FrameHeight, f.EdgeLeft, f.EdgeTop, f.EdgeRight,
                       f.EdgeBottom, index);
}

// A holder that is itself one of these containers asks its own parent in turn, so the colour
// climbs until an ancestor answers for itself. `own` is used only when the parent is not a
// CGPrimitive.
COLORREF HolderBackOr(const CGGroup* group, COLORREF own) {
  if (const auto* parent = CGCast<CGPrimitive>(group->GetParent())) return parent->GetBackColor();
  return own;
}

}  // namespace

void CGSkDrawGroupFrame(CDC* dc, const RECT& r, uint32_t frameStyle, COLORREF fill, COLORREF light, COLORREF dark) {
  if (frameStyle & 0x10000) {
    // The shift moves the flag bit to 0x8000, where the mask drops it: 0x10004 gives w = 2, so the
    // two rings together take 4 pixels.
    const int w = static_cast<int>((frameStyle >> 1) & 0x7FFF);
    CGFillRect3D(dc, r, w, fill, dark, light);
    // The second ring starts where the first one ends and takes the two shades in the opposite
    // order, which turns sunken into raised.
    RECT inner = r;
    InflateRect(&inner, -w, -w);
    CGDraw3DFrame(dc, inner, w, light, dark);
  } else {
    CGFillRect3D(dc, r, static_cast<int>(frameStyle & 0xFFFF), fill, dark, light);
  }
}

// ---- Row/column and group box

COLORREF CGSkRowColumn::GetBackColor() const { return HolderBackOr(this, GetOwnBackColor()); }

void CGSkRowColumn::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  const COLORREF fill = GetBackColor();
  COLORREF light = 0, dark = 0;
  // The shades are derived from the inherited fill, so the frame suits the background it stands
  // on. CGSkPageController::Draw differs: it derives them from its own colour.
  CGGetHighlightShadowColors(fill, &light, &dark);
  CGSkDrawGroupFrame(dc, r, GetFrameStyle(), fill, light, dark);
}

COLORREF CGSkGroupBox::GetBackColor() const { return HolderBackOr(this, GetOwnBackColor()); }

void CGSkGroupBox::Draw(CDC* dc) {
  const SSkGroupBoxSkin& s = GetSkin();
  const bool enabled = Enabled(this);
  RECT r;
  GetRectInRoot(&r);
  const COLORREF back = GetBackColor();
  // The whole box is cleared first because the border starts half a caption height lower: with a
  // caption 14 high, the top 7 rows get their background only from this fill.
  CGFillRect3D(dc, r, 0, back, 0, 0);
  const int h = CaptionHeight();
  RECT frame = r;
  frame.top += h / 2;
  DrawBorder(dc, frame, s.Frame, SkinState().Images(0), enabled ? 0 : 1);
  CString caption;
  GetText(&caption);
  RECT band{r.left + 3 + h / 2, r.top, 0, r.top + h};
  band.right = band.left + TextWidth(GetFont(), caption) + 3;
  CGFillRect3D(dc, band, 0, back, 0, 0);
  if (!caption.IsEmpty()) {
    const RECT text{band.left + 3, band.top, band.right - 3, band.bottom};
    CGDrawTextInRect(dc, text, 0, CG_ALIGN_LEFT, enabled ? s.TextColor : s.DisabledTextColor, GetFont(), caption, 0);
  }
}

void CGSkDrawMarkedGroupBox(CDC* dc, CGGroupBox* box, const RECT& r, bool enabled, int on, const SSkinFrame& frame,
                            const CGSkinImageBitmaps& frameBitmaps, const SSkinImage& mark,
                            const CGSkinImageBitmaps& markBitmaps, COLORREF textColor, COLORREF disabledTextColor) {
  const COLORREF back = box->GetBackColor();
  CGFillRect3D(dc, r, 0, back, 0, 0);
  const int h = CGFont::GetHeight(box->GetFont());
  RECT f = r;
  f.top += h / 2;
  DrawBorder(dc, f, frame, frameBitmaps, enabled ? 0 : 1);
  CString caption;
  box->GetText(&caption);
  // With a font height of 14 and a mark of 13 by 13, the frame starts 7 below the top, a is 7 in
  // from the left, the mark spans 10 to 23 and the caption starts at 26.
  const int a = f.left + h / 2;
  const int textLeft = a + 3 + mark.FrameWidth + 3;
  const int textRight = textLeft + TextWidth(box->GetFont(), caption);
  // The band is centred on the frame's top line, here at 7 - 6 = 1 below the top, and has to be
  // filled after the frame to break that line. A mark 20 high would start at 7 - 10 = -3, so max
  // holds it at the top of the box.
  const int bandTop = std::max(r.top, f.top - mark.FrameHeight / 2);
  CGFillRect3D(dc, RECT{a, bandTop, textRight + 3, bandTop + mark.FrameHeight}, 0, back, 0, 0);
  RECT square{a + 3, bandTop, a + 3 + mark.FrameWidth, bandTop + mark.FrameHeight};
  if (mark.FrameWidth > 0 && mark.FrameHeight > 0)
    CGDrawStripImageMasked(dc, &square, markBitmaps.Image(), markBitmaps.Mask(), mark.FrameWidth, mark.FrameHeight,
                           (on ? 1 : 0) + (enabled ? 0 : 2));
  if (!caption.IsEmpty())
    CGDrawTextInRect(dc, RECT{textLeft, r.top, textRight, r.top + h}, 0, CG_ALIGN_LEFT,
                     enabled ? textColor : disabledTextColor, box->GetFont(), caption, 0);
}

void CGSkRadioGroupBox::Draw(CDC* dc) {
  const SSkRadioGroupBoxSkin& s = GetSkin();
  // Starting from 0 draws the box unmarked should GetValue write nothing.
  int on = 0;
  GetValue(&on);
  RECT r;
  GetRectInRoot(&r);
  CGSkDrawMarkedGroupBox(dc, this, r, Enabled(this), on, s.Frame, SkinState().Images(0), s.Radio, SkinState().Images(1),
                         s.TextColor, s.DisabledTextColor);
}

// Each look has its own virtual method, so a subclass can replace a single one; RedrawLamp reaches
// the two enabled looks through the same methods.
void CGSkTogGroupBox::Draw(CDC* dc) {
  int on = 0;
  GetValue(&on);
  if (Enabled(this)) {
    on ? DrawChecked(dc) : DrawUnchecked(dc);
  } else {
    on ? DrawDisabledChecked(dc) : DrawDisabledUnchecked(dc);
  }
}

// Both state and `on` come from the caller and not from the box, which lets RedrawLamp show a mark
// that differs from the stored value. Only the enabled bit of the state is looked at.
void CGSkTogGroupBox::DrawLook(CDC* dc, uint32_t state, int on) {
  const SSkTogGroupBoxSkin& s = GetSkin();
  RECT r;
  GetRectInRoot(&r);
  CGSkDrawMarkedGroupBox(dc, this, r, (state & CG_STATE_ENABLED) != 0, on, s.Frame, SkinState().Images(0), s.Check,
                         SkinState().Images(1), s.TextColor, s.DisabledTextColor);
}

// ---- Tab pages

COLORREF CGSkTabPage::GetBackColor() const {
  // The page's own colour only decides the case and is not returned: a page with one shows the
  // skin's page colour. A filled page set to CG_INHERIT_COLOR counts as having none.
  const bool own = GetFilled() && GetOwnBackColor() != CG_INHERIT_COLOR;
  if (own || !CGCast<CGPrimitive>(GetParent()))
    return Enabled(this) ? GetSkin().PageColor : GetSkin().DisabledPageColor;
  // The cast holds because the test above has already returned for a parent that is not a
  // CGPrimitive.
  return static_cast<const CGPrimitive*>(GetParent())->GetBackColor();
}

void CGSkTabPage::Draw(CDC* dc) {
  const uint32_t state = GetEffectiveState();
  // The frame has to come before the tab: DrawTab lengthens a selected tab downwards, and that
  // extra part must lie over the frame's top edge, not under it.
  DrawPageFrame(dc, state);
  DrawTab(dc, state, 1);
}

void CGSkTabPage::DrawPageFrame(CDC* dc, uint32_t state) {
  const SSkTabPageSkin& s = GetSkin();
  RECT r;
  GetRectInRoot(&r);
  r.top += GetTabBandHeight();
  CGFillRect3D(dc, r, 0, GetBackColor(), 0, 0);
  DrawBorder(dc, r, s.Frame, SkinState().Images(1), (state & CG_STATE_ENABLED) ? 0 : 1);
}

void CGSkTabPage::DrawTab(CDC* dc, uint32_t state, int selected) {
  const SSkTabPageSkin& s = GetSkin();
  RECT t;
  GetTabRect(&t);
  const auto* controller = CGCast<CGPrimitive>(GetParent());
  // The tab is drawn through a mask, so the controller's background is laid under it first. This
  // happens before the rectangle is lengthened, so the added strip is not filled with that
  // background.
  CGFillRect3D(dc, t, 0, controller ? controller->GetBackColor() : GetBackColor(), 0, 0);
  if (selected) t.bottom += s.Frame.EdgeTop;
  // Strip order: 0 unselected, 1 selected, 2 disabled unselected, 3 disabled selected.
  const int index = (selected ? 1 : 0) + ((state & CG_STATE_ENABLED) ? 0 : 2);
  if (s.Tab.FrameWidth > 0 && s.Tab.FrameHeight > 0 && RectWidth(t) > 0 && RectHeight(t) > 0)
    CGDrawNinePatch(dc, t, SkinState().Images(0).Image(), SkinState().Images(0).Mask(), s.Tab.FrameWidth,
                    s.Tab.FrameHeight, s.Tab.EdgeLeft, s.Tab.EdgeTop, s.Tab.EdgeRight, s.Tab.EdgeBottom, index);
  t.left += 3;
  t.right -= 3;
  CString caption;
  GetText(&caption);
  DrawTabText(dc, state, selected, t, GetFont(), caption);
}

void CGSkTabPage::DrawTabText(CDC* dc, uint32_t state, int selected, const RECT& r, CGFont* font, const CString& text) {
  if (text.IsEmpty() || !font) return;
  const SSkTabPageSkin& s = GetSkin();
  const bool enabled = (state & CG_STATE_ENABLED) != 0;
  const COLORREF color = enabled ? (selected ? s.SelectedTabTextColor : s.TabTextColor)
                                 : (selected ? s.DisabledSelectedTabTextColor : s.DisabledTabTextColor);
  const int width = RectWidth(r);
  // The shadow offset counts as part of the caption's width: in 60 pixels, a text of 58 with an
  // offset of 3 needs 61 and is cut to fit 54.
  if (TextWidth(font, text) + s.ShadowOffsetX > width) {
    CString cut = text;
    SIZE size{};
    CGFitTextToWidth(&size, font, width - 6, &cut);
    if (selected)
      CGDrawTextInRect(dc, r, 0, CG_ALIGN_LEFT, POINT{s.ShadowOffsetX, s.ShadowOffsetY}, s.ShadowColor, font, cut, 0);
    CGDrawTextInRect(dc, r, 0, CG_ALIGN_LEFT, color, font, cut, 0);
    const int h = CGFont::GetHeight(font);
    // The dots are placed from the measured width of the cut text, so that text must be
    // left-aligned. They stand 2, 4 and 6 pixels past its end, which is what the 6 held back above
    // are for, at the bottom of a line centred in r.
    const int x = r.left + size.cx + 2;
    const int y = r.top + (RectHeight(r) - h) / 2 + h;
    for (int i = 0; i < 3; ++i) CGDrawPixel(dc, POINT{x + 2 * i, y}, color);
    return;
  }
  if (selected)
    CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, POINT{s.ShadowOffsetX, s.ShadowOffsetY}, s.ShadowColor, font, text, 0);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, color, font, text, 0);
}

// ---- Page controllers

int CGSkFastRightIndex(int count, int index, int areaWidth, int lastTabX, int lastTabWidth, int firstTabX) {
  if (count <= 0) return 0;
  // The sum is taken in 64 bits so that large tab positions cannot overflow it.
  if (static_cast<int64_t>(areaWidth) >= static_cast<int64_t>(lastTabX) + lastTabWidth - firstTabX) return index;
  int next = index + 10;
  if (lastTabWidth > 0) {
    const int k = areaWidth / lastTabWidth;
    if (count - index - 10 < k) next = count - k;
  }
  // Both limits can be reached: a last tab wider than the area gives k = 0 and next = count, one
  // past the end, while a k above count gives a negative index.
  return std::max(0, std::min(next, count - 1));
}

// The button skins belong to the button classes, not to this controller.
// CGSkPageFastController::SetSkin writes the same left and right ones, so the later call decides
// for both controllers.
void CGSkPageController::SetSkin(const SSkPageControllerSkin& record) {
  SkinState().Set(record);
  CGSkTabButtonLeft::SetSkin(record.LeftButton);
  CGSkTabButtonRight::SetSkin(record.RightButton);
}

// The left and right tab buttons get the same values as from the plain page controller.
void CGSkPageFastController::SetSkin(const SSkPageFastControllerSkin& record) {
  SkinState().Set(record);
  CGSkTabButtonLeft::SetSkin(record.LeftButton);
  CGSkFastTabButtonLeft::SetSkin(record.FastLeftButton);
  CGSkFastTabButtonRight::SetSkin(record.FastRightButton);
  CGSkTabButtonRight::SetSkin(record.RightButton);
}

void CGSkPageController::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  COLORREF light = 0, dark = 0;
  CGGetHighlightShadowColors(GetOwnBackColor(), &light, &dark);
  CGSkDrawGroupFrame(dc, r, GetFrameStyle(), GetBackColor(), light, dark);
  for (CGCore* c = GetFirstVisibleTabPage(); c; c = c->GetNextSibling()) {
    // The arrow buttons are children of the controller too, so a sibling that is not a skinned
    // page is passed over.
    auto* page = CGCast<CGSkTabPage>(c);
    if (page && (page->GetState() & CG_STATE_VISIBLE)) page->DrawTab(dc, page->GetEffectiveState(), 0);
  }
}

namespace {

// The data is the direction given to MakeTabButton, -1 for left and 1 for right. The controller is
// found as the button's parent, so the buttons must stay its direct children.
void OnTabArrow(CGPrimitive* button, int, void* data) {
  const int direction = *static_cast<const int*>(data);
  if (auto* controller = CGCast<CGPageController>(button->GetParent())) controller->ScrollTabs(direction, button);
}

void OnFastArrow(CGPrimitive* button, int, void* data) {
  const int direction = *static_cast<const int*>(data);
  if (auto* controller = CGCast<CGSkPageFastController>(button->GetParent())) {
    direction < 0 ? controller->FastLeft(button) : controller->FastRight(button);
  }
}

template <class Button>
CGPrimitive* MakeTabButton(CGPageController* controller, int frameStyle, CGEventCallback handler, int direction) {
  // The button starts without a size; LayoutWith places it and switches its state. A failed
  // allocation returns null, which LayoutWith accepts.
  auto* button = CGNew<Button>(controller, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, frameStyle, kTabRepeatMs);
  if (!CGCheckAlloc(button, u" (tab button)")) return nullptr;
  button->AddEventHandler(CG_EVENT_CLICKED, handler, sizeof direction, &direction);
  return button;
}

}  // namespace

void CGSkPageController::CreateScrollButtons(int frameStyle) {
  scrollLeftButton_ = MakeTabButton<CGSkTabButtonLeft>(this, frameStyle, &OnTabArrow, -1);
  scrollRightButton_ = MakeTabButton<CGSkTabButtonRight>(this, frameStyle, &OnTabArrow, 1);
}

void CGSkPageFastController::CreateScrollButtons(int frameStyle) {
  CGSkPageController::CreateScrollButtons(frameStyle);
  // LayoutWith and the two getters rely on this assignment: extraElement1_ is the fast left
  // button, extraElement2_ the fast right one.
  extraElement1_ = MakeTabButton<CGSkFastTabButtonLeft>(this, frameStyle, &OnFastArrow, -1);
  extraElement2_ = MakeTabButton<CGSkFastTabButtonRight>(this, frameStyle, &OnFastArrow, 1);
}

void CGSkPageController::Layout() { LayoutWith(2, 0); }

void CGSkPageFastController::Layout() { LayoutWith(4, CGFontSizeType::IsLarge() ? 15 : 0); }

void CGSkPageController::LayoutWith(int buttons, int extraTabWidth) {
  if (!GetFirstChild()) return;
  // The fixed width is an upper limit: with 80 set and a widest natural tab of 65, all tabs get
  // 65, plus the extra width.
  if (GetFixedTabWidth() > 0) SetAllTabWidths(std::min(GetFixedTabWidth(), GetMaxNaturalTabWidth()) + extraTabWidth);
  const int f = GetTallestCaption();
  const int band = f + 8;
  int sum = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGTabPage* page = CGCast<CGTabPage>(c);
    if (!page) continue;
    // Each page covers the whole controller, tab band included; DrawPageFrame leaves the band out
    // again. Hidden pages are sized too but take no room in the row of tabs.
    page->SetPosSize(0, 0, GetWidth(), GetHeight());
    if (page->GetState() & CG_STATE_VISIBLE) {
      page->SetTabX(sum);
      sum += page->GetTabWidth();
    }
  }
  const int64_t w = GetWidth();
  // Right to left: right, fast right, fast left, left.
  CGPrimitive* order[4] = {scrollRightButton_, buttons == 4 ? extraElement2_ : nullptr,
                           buttons == 4 ? extraElement1_ : nullptr, scrollLeftButton_};
  // With two buttons the left one moves to slot 1, beside the right one, because the loops below
  // visit only the first `buttons` slots.
  if (buttons == 2) order[1] = scrollLeftButton_, order[3] = nullptr;
  if (w < sum) {
    // For f = 14 the band is 22, a button 17 and top 2. In a width of 300, four buttons stand at
    // 283, 266, 249 and 232, and 232 is left as the tab area. The place of a missing button stays
    // reserved.
    const int size = f + 3;
    const int top = (band - size) / 2;
    for (int i = 0; i < buttons; ++i) {
      if (!order[i]) continue;
      order[i]->SetPosSize(w - int64_t{size} * (i + 1), top, size, size);
      order[i]->SetState(CG_STATE_ACTIVE);
    }
    SetTabGeometry(band, static_cast<int>(w - int64_t{buttons} * size));
  } else {
    // Once all tabs fit, the arrows are hidden, so the row has to go back to its first tab;
    // otherwise tabs scrolled out earlier could not be reached with them.
    SetFirstVisibleTab(0);
    for (int i = 0; i < buttons; ++i)
      if (order[i]) order[i]->SetState(0);
    SetTabGeometry(band, sum);
  }
  EnsureTabVisible();
}

void CGSkPageFastController::FastLeft(CGPrimitive* button) {
  SetFirstVisibleTab(std::max(0, GetFirstVisibleTab() - 10));
  RepaintAfterStep(button);
}

void CGSkPageFastController::FastRight(CGPrimitive* button) {
  // Counts the shown pages by the same index that GetFirstVisibleTab uses. If the last or the
  // first page in view is missing, the step changes nothing.
  int n = 0;
  while (GetVisiblePage(n)) ++n;
  const CGTabPage* last = GetVisiblePage(n - 1);
  const CGTabPage* first = GetVisiblePage(GetFirstVisibleTab());
  if (!last || !first) return;
  SetFirstVisibleTab(CGSkFastRightIndex(n, GetFirstVisibleTab(), GetTabAreaWidth(), last->GetTabX(),
                                        last->GetTabWidth(), first->GetTabX()));
  RepaintAfterStep(button);
}

// Paints the controller into the back buffer and copies it to the window once at the end. Without
// a back DC nothing is repainted, though the new first tab is already set.
void CGSkPageFastController::RepaintAfterStep(CGPrimitive* button) {
  CDC* back = CGGetBackDC(this);
  if (!back) return;
  Paint(back);
  // The step comes from a button's click handler, so that button is drawn pressed again over the
  // fresh picture before the copy.
  if (CGButton* held = CGCast<CGButton>(button)) {
    held->ClipToVisible(back);
    held->DrawPressed(back);
  }
  CopyToWindow();
}

// ---- Panels

namespace {

// The group is asked through its virtual GetBackColor, so both panel classes get their holder's
// colour for the fill and the shades.
void DrawPanel(CDC* dc, const CGGroup* group) {
  RECT r;
  group->GetRectInRoot(&r);
  const COLORREF fill = group->GetBackColor();
  COLORREF light = 0, dark = 0;
  CGGetHighlightShadowColors(fill, &light, &dark);
  CGSkDrawGroupFrame(dc, r, group->GetFrameStyle(), fill, light, dark);
}

}  // namespace

COLORREF CGSkGroup::GetBackColor() const { return HolderBackOr(this, GetOwnBackColor()); }
void CGSkGroup::Draw(CDC* dc) { DrawPanel(dc, this); }
COLORREF CGSkRadioBox::GetBackColor() const { return HolderBackOr(this, GetOwnBackColor()); }
void CGSkRadioBox::Draw(CDC* dc) { DrawPanel(dc, this); }

}  // namespace ost
