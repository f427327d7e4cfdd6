/*
 * Shows a scrolling grid of number buttons with a none button above it and a scroll bar at the
 * right. Build on the manager makes the three parts and hands the callbacks to the screen before
 * Populate, since buttons get their handlers when they are made. Update later fits the existing
 * buttons to a new list, and Layout settles positions and scrolls to the selection. Pressing a
 * button moves the selection at once; releasing it reports either a click or a mere change. Wheel
 * input goes through the scroll bar first and then to the grid.
 */
#include "ui/skin/SelectScreen.h"

#include <vector>

#include "platform/WideFormat.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/skin/ScrollBars.h"

namespace ost {

namespace {

// Pads to five characters, so 7 reads "00007"; longer numbers are not cut.
CString NumberText(int number) { return CString(FormatWide(u"%05d", number)); }

COLORREF RootBack(const CGPrimitive* element) {
  const CGRoot* root = CGGetRoot(element);
  // An element without a root falls back to the default root colour.
  return root ? root->GetBackColor() : CG_ROOT_BACK_COLOR;
}

}  // namespace

// ---- CGSkSelectButton

CGSkSelectButton::CGSkSelectButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   int fontSize, int number, const char16_t* text, int selected)
    : CGSkPushButton(parent, id, state, x, y, width, height, fontSize, u""),
      number_(number),
      selected_(selected ? 1 : 0) {
  // Only a null text selects the number; an empty string stays an empty caption.
  SetText(text ? CString(text) : NumberText(number));
}

void CGSkSelectButton::SetNumberText(int number) { SetText(NumberText(number)); }

void CGSkSelectButton::Draw(CDC* dc) {
  // Selection outranks hovering, so the selected button keeps its pressed look under the mouse.
  if (IsPressedNow() || selected_) {
    DrawPressed(dc);
  } else if (IsHovered()) {
    // In this button the DrawDisabledOff look serves as the hover look.
    DrawDisabledOff(dc);
  } else {
    DrawNormal(dc);
  }
}

void CGSkSelectButton::DrawPressed(CDC* dc) {
  const SSkPushButtonSkin& s = GetSkin();
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, GetBackColor(), 0, 0);
  const CGSkinImageBitmaps& face = CGSkPushButton::SkinState().Images(0);
  // Without a frame size the face is left out, and the background and caption are still painted.
  if (s.Face.FrameWidth > 0 && s.Face.FrameHeight > 0)
    CGDrawNinePatch(dc, r, face.Image(), face.Mask(), s.Face.FrameWidth, s.Face.FrameHeight, s.Face.EdgeLeft,
                    s.Face.EdgeTop, s.Face.EdgeRight, s.Face.EdgeBottom, 2);
  CString caption;
  GetText(&caption);
  if (!caption.IsEmpty())
    CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, POINT{s.PressedOffsetX, s.PressedOffsetY}, s.HoverTextColor, GetFont(),
                     caption, 0);
}

void CGSkSelectButton::OnMouseEnter(const CGPoint64& point) {
  if (!IsActive()) return;
  // Calls the primitive's handler directly, passing over those of the button classes between, and
  // then shows the hover look itself. A selected button is not repainted, as its look does not
  // change.
  CGPrimitive::OnMouseEnter(point);
  if (!selected_) ShowInBackBuffer(&CGButton::DrawDisabledOff);
}

void CGSkSelectButton::OnMouseLeave(const CGPoint64& point) {
  if (!IsActive()) return;
  CGPrimitive::OnMouseLeave(point);
  if (!selected_) ShowInBackBuffer(&CGButton::DrawNormal);
}

void CGSkSelectButton::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!IsActive()) return;
  CGButton::SetPressedInside(1);
  // Walks the sibling ring from the next element until it comes back to this one. It stops at the
  // first selected button, which is enough because at most one is meant to be selected.
  for (CGCore* c = GetNext(); c && c != this; c = c->GetNext()) {
    auto* other = CGCast<CGSkSelectButton>(c);
    if (other && other->HasEffectiveState(CG_STATE_ACTIVE) && other->selected_) {
      other->selected_ = 0;
      other->Redraw();
      break;
    }
  }
  selected_ = 1;
  Redraw();
}

void CGSkSelectButton::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (IsActive() && HitTest(point, CG_STATE_VISIBLE)) {
    // The press has already moved the selection, so a release elsewhere does not undo it but tells
    // the host through the change event.
    OnAction();
  } else {
    FireEvent(CG_EVENT_VALUE_CHANGED);
  }
}

// ---- CGSelectScreen

COLORREF CGSelectScreen::GetBackColor() const { return RootBack(this); }

int CGSelectScreen::SetFontSize(int size) {
  // Kept for GetFontSize; the base applies it.
  fontSize_ = size;
  return CGScroll::SetFontSize(size);
}

CGSkSelectButton* CGSelectScreen::MakeButton(int index, int columns, int number, const CString* text, int selected) {
  // Cells are 199 by 20 and buttons 198 by 18, which leaves gaps of 1 and 2 pixels. Index 5 in two
  // columns is column 1 of row 2, at (199, 40).
  auto* button = CGNew<CGSkSelectButton>(this, 0, CG_STATE_ACTIVE, (index % columns) * 199, (index / columns) * 20, 198,
                                         18, 12, number, text ? text->c_str() : nullptr, selected);
  if (!CGCheckAlloc(button, u" (selection button)")) return nullptr;
  // Handlers are attached only here for new buttons, so SetHandlers has to run before the buttons
  // are made.
  if (click_) button->AddEventHandler(CG_EVENT_CLICKED, click_);
  if (change_) button->AddEventHandler(CG_EVENT_VALUE_CHANGED, change_);
  return button;
}

void CGSelectScreen::Populate(int columns, int selected, int count, const int* numbers, const CString* texts) {
  if (columns < 1) columns = 2;
  // Without numbers the count drops to 0, so the array is not read.
  if (!numbers || count < 0) count = 0;
  count_ = count;
  selectedTop_ = 0;
  contentBottom_ = 0;
  // Adds buttons without removing earlier ones; Update is the call for changing a list already
  // shown.
  for (int i = 0; i < count; ++i) {
    CGSkSelectButton* b = MakeButton(i, columns, numbers[i], texts ? &texts[i] : nullptr, numbers[i] == selected);
    if (!b) continue;
    if (numbers[i] == selected) selectedTop_ = b->Rect().top;
    contentBottom_ = b->Rect().bottom;
  }
}

void CGSelectScreen::Update(int columns, int selected, int count, const int* numbers, const CString* texts) {
  if (columns < 1) columns = 2;
  if (!numbers || count < 0) count = 0;
  std::vector<CGSkSelectButton*> buttons;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* b = CGCast<CGSkSelectButton>(c)) buttons.push_back(b);
  // Surplus buttons are parked in the object stock.
  while (static_cast<int>(buttons.size()) > count) {
    // Taken from the end, so the remaining buttons keep their indexes and places.
    buttons.back()->Dispose();
    buttons.pop_back();
  }
  // Missing ones come from the stock while it has some, else they are made.
  for (int i = static_cast<int>(buttons.size()); i < count; ++i) {
    if (auto* parked = static_cast<CGSkSelectButton*>(CGTakeFromStock(&CGSkSelectButton::kClassDesc, this))) {
      // A parked button may still carry the handlers of its former use; they are dropped first so
      // that its events reach only the current callbacks.
      parked->FreeEventHandlers();
      parked->MoveTo((i % columns) * 199, (i / columns) * 20);
      if (click_) parked->AddEventHandler(CG_EVENT_CLICKED, click_);
      if (change_) parked->AddEventHandler(CG_EVENT_VALUE_CHANGED, change_);
      buttons.push_back(parked);
    } else if (CGSkSelectButton* made = MakeButton(i, columns, -1, nullptr, 0)) {
      buttons.push_back(made);
    } else {
      break;
    }
  }
  selectedTop_ = 0;
  contentBottom_ = 0;
  // Runs over the buttons that exist, never more than count, so numbers and texts are not read
  // past count even when making a button failed.
  for (size_t i = 0; i < buttons.size(); ++i) {
    CGSkSelectButton* b = buttons[i];
    b->SetSelectNumber(numbers[i]);
    b->SetText(texts ? texts[i] : NumberText(numbers[i]));
    b->SetSelected(numbers[i] == selected);
    if (numbers[i] == selected) selectedTop_ = b->Rect().top;
    contentBottom_ = b->Rect().bottom;
  }
  count_ = static_cast<int>(buttons.size());
  // -1 stands for the none button, so the grid has no selected row, even if -1 occurs in the list.
  if (selected == -1) selectedTop_ = 0;
}

void CGSelectScreen::Layout() {
  const bool large = CGFontSizeType::IsLarge();
  const int columnWidth = large ? 398 : 199, rowHeight = large ? 40 : 20;
  const int width = large ? 396 : 198, height = large ? 36 : 18;
  int i = 0;
  int64_t selected = -1;
  contentBottom_ = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* b = CGCast<CGSkSelectButton>(c);
    if (!b) continue;
    // The columns are fixed at two here, whatever count Populate or Update was given. In Large
    // mode index 5 lands at (398, 80).
    b->SetPosSize((i % 2) * columnWidth, (i / 2) * rowHeight, width, height);
    b->SetFontSize(large ? 24 : 12);
    if (b->IsSelected()) selected = b->Rect().top;
    contentBottom_ = b->Rect().bottom;
    ++i;
  }
  SetContentSize(GetWidth(), contentBottom_);
  if (selected >= 0) {
    const CGPoint64 pos = GetScrollPosition();
    const int64_t h = GetHeight();
    // A selected top of 200 in a view 100 high at position 0 is out of view: y = 200 + 18 - 100 =
    // 118 puts the button's bottom at the view's bottom. Near the top of the grid the result would
    // be negative and becomes 0.
    if (selected < pos.y || pos.y + h < selected) {
      int64_t y = selected + height - h;
      if (y < 0) y = 0;
      SetScrollPosition(pos.x, y);
    }
  }
  CGScroll::Layout();
}

// ---- CGSelectScrollMgr

COLORREF CGSelectScrollMgr::GetBackColor() const { return RootBack(this); }

void CGSelectScrollMgr::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, GetBackColor(), 0, 0);
}

int CGSelectScrollMgr::SetFontSize(int size) {
  fontSize_ = size;
  return CGScrollManager::SetFontSize(size);
}

CGSkSelectButton* CGSelectScrollMgr::GetNoneButton() const {
  // The number buttons are children of the screen, so the none button is the only one of its class
  // that Build puts directly under the manager.
  return static_cast<CGSkSelectButton*>(FindChildByClass(&CGSkSelectButton::kClassDesc));
}

void CGSelectScrollMgr::Build(int columns, int selected, int count, const int* numbers, const CString* texts,
                              CGEventCallback click, CGEventCallback change) {
  // Selected when the choice is -1. SetNoneHandler must come before Build for its handler to be
  // attached.
  auto* none = CGNew<CGSkSelectButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 198, 18, CGGetBaseFontSize(), -1, nullptr,
                                       selected == -1);
  if (CGCheckAlloc(none, u" (selection none button)") && none_) none->AddEventHandler(CG_EVENT_CLICKED, none_);
  auto* screen = CGNew<CGSelectScreen>(this, 0, CG_STATE_ACTIVE);
  if (CGCheckAlloc(screen, u" (selection screen)")) {
    screen->SetHandlers(click, change);
    screen->Populate(columns, selected, count, numbers, texts);
  }
  auto* bar = CGNew<CGSkVScrollBar>(this, 0, CG_STATE_ACTIVE, 0, 0, GetBarThickness(), 0, 10);
  if (CGCheckAlloc(bar, u" (selection scroll bar)")) bar->CreateParts(1);
}

void CGSelectScrollMgr::Layout() {
  const int64_t w = GetWidth(), h = GetHeight(), t = GetBarThickness();
  int64_t y0 = 0;
  if (CGSkSelectButton* none = GetNoneButton()) {
    none->SetPosSize(0, 0, w - t, CGFontSizeType::IsLarge() ? 36 : 18);
    // A hidden none button gives its room to the grid. With width 300, height 200 and a bar 16
    // thick, a visible one of 18 makes the grid start at 20 and measure 284 by 180.
    if (none->GetState() & CG_STATE_VISIBLE) y0 = none->GetHeight() + 2;
  }
  if (CGScroll* area = GetScrollArea()) area->SetPosSize(0, y0, w - t, h - y0);
  if (CGScrollBar* bar = GetVScrollBar()) bar->SetPosSize(w - t, 0, t, h);
}

int CGSelectScrollMgr::CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) {
  CGScrollBar* bar = GetVScrollBar();
  CGScroll* area = GetScrollArea();
  if (!bar || !area || !HasEffectiveState(CG_STATE_ACTIVE) || !bar->HasEffectiveState(CG_STATE_ACTIVE)) return 0;
  const int64_t y = area->GetScrollPosition().y;
  // A positive delta scrolls up, possible only below the top. Downward there must be content left:
  // height 180 at position 20 with content 200 gives 0.
  if (delta > 0) return y > 0 ? 1 : 0;
  return area->GetHeight() + y < area->GetContentSize().cy ? 1 : 0;
}

int CGSelectScrollMgr::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  CGScrollBar* bar = GetVScrollBar();
  if (!bar || !bar->HasEffectiveState(CG_STATE_ACTIVE)) return 0;
  // Integer division drops partial notches: 240 moves back two steps, while 60 moves none but
  // still counts as handled.
  const int64_t position = static_cast<int64_t>(delta / -120) * bar->GetStep() + bar->GetPosition();
  bar->SetValue(position);
  bar->RedrawBar();
  // Reads the position back from the bar instead of using the computed one, so grid and bar agree
  // on what the bar accepted.
  ScrollToY(bar->GetPosition());
  return 1;
}

void CGSelectScrollMgr::ScrollToY(int64_t y) {
  if (CGScroll* area = GetScrollArea()) area->SetScrollY(y);
  // The screen paints no background of its own, so the whole manager is redrawn to clear the
  // places the buttons have left.
  Redraw();
}

}  // namespace ost
