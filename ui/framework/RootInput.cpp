// The screen root's input: mouse, wheel, keys and shortcuts, timers, tooltips and the in-place
// controls, each dispatched into the tree inside a drawing pass.
#include <new>

#include "foundation/lang/LangStrings.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowTimers.h"
#include "ui/framework/InPlaceControls.h"
#include "ui/framework/PageController.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {

namespace {

int g_blinkPhase = 1;
int g_animationCounter = 0;

// The one framework timer of the elements: where it was started and its id (0: none runs).
struct FrameworkTimer {
  HWND window = nullptr;
  int id = 0;
};
FrameworkTimer g_timer;

CGPoint64 Plus(const CGPoint64& p, const CGPoint64& offset) { return CGPoint64(p.x + offset.x, p.y + offset.y); }

}  // namespace

int CGGetBlinkPhase() { return g_blinkPhase; }
int CGGetAnimationCounter() { return g_animationCounter; }

// ---- The framework timer

int CGGetRunningTimer() {
  // A timer dies with its window; the framework then has none running.
  if (g_timer.id != 0 && !IsWindow(g_timer.window)) g_timer = {};
  return g_timer.id;
}

void CGStartTimer(const CGPrimitive* element, int id, uint32_t elapseMs) {
  if (CGGetRunningTimer() != 0 || !element || id == 0) return;
  HWND host = element->GetHostWindow();
  if (host && SetTimer(host, static_cast<uintptr_t>(id), elapseMs, nullptr)) g_timer = {host, id};
}

void CGStopTimer(const CGPrimitive* element) {
  if (CGGetRunningTimer() == 0) return;
  // Killed where it was started, whichever element asks.
  KillTimer(g_timer.window, static_cast<uintptr_t>(g_timer.id));
  g_timer = {};
}

// ---- Shortcuts

struct CGRoot::Shortcut {
  Shortcut* next = nullptr;
  CString text;
  CGPrimitive* owner = nullptr;
};

int CGRoot::AddShortcut(CGPrimitive* owner, const CString& text) {
  Shortcut* s = CGNew<Shortcut>();
  if (!CGCheckAlloc(s, u"AddShortcut()")) return 0;
  s->text = text;
  s->text.MakeUpper();
  s->owner = owner;
  Shortcut** tail = &shortcuts_;
  while (*tail) tail = &(*tail)->next;
  *tail = s;
  return 1;
}

int CGRoot::AddShortcut(CGPrimitive* owner, unsigned stringId) { return AddShortcut(owner, LoadLangString(stringId)); }

void CGRoot::FreeShortcuts() {
  while (shortcuts_) {
    Shortcut* next = shortcuts_->next;
    delete shortcuts_;
    shortcuts_ = next;
  }
}

void CGRoot::BuildKeyText(uint32_t key, uint32_t repeat, uint32_t flags, CString* out) {
  out->Empty();
  if (repeat >= 2) return;
  if (GetKeyState(VK_CONTROL) & 0x8000) *out += u"Ctrl+";
  if (GetKeyState(VK_SHIFT) & 0x8000) *out += u"Shift+";
  *out += static_cast<char16_t>(key & 0xFFFF);
}

// ---- Keys

void CGRoot::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  if (!CanDispatch() || IsAnyInPlaceControlOpen()) return;
  InDrawingPass([&] {
    if (shortcuts_) {
      CString text;
      BuildKeyText(key, repeat, flags, &text);
      text.MakeUpper();
      for (Shortcut* s = shortcuts_; s; s = s->next) {
        // An owner deleted since it registered is passed over.
        if (s->text == text && IsDescendant(s->owner)) s->owner->OnAction();
      }
    }
    CGGroup::OnKeyDown(key, repeat, flags);
  });
}

void CGRoot::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) {
  if (!CanDispatch() || IsAnyInPlaceControlOpen()) return;
  InDrawingPass([&] { CGGroup::OnKeyUp(key, repeat, flags); });
}

// ---- Keyboard focus

namespace {

// The first tabs under an element (depth first) that are a stop of the Tab order.
CGPageController* FirstTabStrip(CGCore* node) {
  for (CGCore* c = node->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPageController* tabs = CGCast<CGPageController>(c)) {
      if (tabs->IsTabStop()) return tabs;
    }
    if (!CGHasState(CGCast<CGPrimitive>(c), CG_STATE_ACTIVE)) continue;
    if (CGPageController* inner = FirstTabStrip(c)) return inner;
  }
  return nullptr;
}

}  // namespace

CGPrimitive* CGRoot::GetFocusElement() const { return focus_ ? focus_->Get() : nullptr; }

void CGRoot::RepaintAround(CGPrimitive* element) {
  CGPrimitive* parent = CGCast<CGPrimitive>(element->GetParent());
  RedrawPrimitive(parent ? parent : element);
}

void CGRoot::SetFocusElement(CGPrimitive* element, bool byKeyboard) {
  if (!keyboardNavigation_) return;
  if (element && element != this && !IsDescendant(element)) element = nullptr;
  if (element && byKeyboard) focusCues_ = true;
  const bool mark = element && focusCues_;
  CGPrimitive* old = GetFocusElement();
  if (old == element && (!element || element->HasFocusMark() == mark)) return;
  if (old && old != element) {
    old->SetFocusMark(false);
    RepaintAround(old);
  }
  if (old != element) focus_.reset(element ? new CGElementGuard(element) : nullptr);
  if (element) {
    element->SetFocusMark(mark);
    RepaintAround(element);
  }
}

bool CGRoot::OnNavigationKey(uint32_t key) {
  if (!keyboardNavigation_ || !CanDispatch()) return false;
  const bool tab = key == static_cast<uint32_t>(VK_TAB);
  const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (IsAnyInPlaceControlOpen()) {
    // A Tab typed while a field's edit was opening reached the host: it ends that edit as the
    // edit's own Tab would, moving the focus on.
    if (!tab) return false;
    for (CInPlaceControl* c : std::initializer_list<CInPlaceControl*>{textEdit_.get(), passwordEdit_.get(), combo_.get()}) {
      if (c && c->IsOpen()) {
        c->Commit(back ? CG_COMMIT_SHIFT_TAB : CG_COMMIT_TAB);
        return true;
      }
    }
    return false;
  }
  bool taken = false;
  InDrawingPass([&] {
    CGPrimitive* focus = GetFocusElement();
    if (tab && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
      // Ctrl+Tab and Ctrl+Shift+Tab switch the pages of the tabs holding the focus, else of the
      // dialog's first tabs, wherever the focus is.
      CGPageController* tabs = nullptr;
      for (CGCore* c = focus; c && c != this && !tabs; c = c->GetParent()) tabs = CGCast<CGPageController>(c);
      if (!tabs || !tabs->IsTabStop()) tabs = FirstTabStrip(this);
      if (!tabs) return;
      taken = true;
      tabs->StepPage(back ? -1 : 1, true);
      return;
    }
    if (tab) {
      taken = true;
      CGPrimitive* next = nullptr;
      if (focus && focus != this) {
        next = back ? focus->PreviousFocusable() : focus->NextFocusable();
      } else {
        next = back ? LastFocusable() : FirstFocusable();
      }
      if (!next) return;
      focusCues_ = true;
      next->TakeFocus(focus);
      return;
    }
    // Only a stop still shown and enabled acts on a key.
    if (focus && focus != this && focus->IsFocusable() && focus->HasEffectiveState(CG_STATE_ACTIVE))
      taken = focus->OnFocusKey(key);
  });
  return taken;
}

// ---- Mouse

void CGRoot::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  ActivateHost();
  CommitInPlaceControls();
  CancelTooltip();
  CaptureMouse();
  if (CanDispatch()) InDrawingPass([&] { CGGroup::OnLButtonDown(flags, point); });
}

void CGRoot::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  ReleaseCapture();
  if (CanDispatch()) InDrawingPass([&] { CGGroup::OnLButtonUp(flags, point); });
}

void CGRoot::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  CaptureMouse();
  CommitInPlaceControls();
  if (CanDispatch()) InDrawingPass([&] { CGGroup::OnLButtonDblClk(flags, point); });
}

void CGRoot::OnRButtonDown(uint32_t flags, const CGPoint64& point) {
  if (CanDispatch()) InDrawingPass([&] { CGGroup::OnRButtonDown(flags, point); });
}

void CGRoot::OnRButtonUp(uint32_t flags, const CGPoint64& point) {
  if (CanDispatch()) InDrawingPass([&] { CGGroup::OnRButtonUp(flags, point); });
}

void CGRoot::OnRButtonDblClk(uint32_t flags, const CGPoint64& point) {
  if (CanDispatch()) InDrawingPass([&] { CGGroup::OnRButtonDblClk(flags, point); });
}

void CGRoot::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (calendar_ && calendar_->Exists() && IsWindowVisible(calendar_->GetWindow())) return;
  if (host_) TrackMouseLeave(host_);
  // A release the root never saw (it happened outside, without capture).
  if (!(flags & MK_LBUTTON) && GetPressedChild()) OnLButtonUp(flags, point);
  if (!backDC_) return;
  InDrawingPass([&] {
    if (GetPressedChild()) {
      CGGroup::OnMouseMove(flags, point);
      return;
    }
    if (flags & MK_LBUTTON) return;
    CGPrimitive* target = IsCursorOverHost() ? ChildAt(point, CG_STATE_VISIBLE) : nullptr;
    CGPoint64 offset;
    GetChildOffset(&offset);
    const CGPoint64 p = Plus(point, offset);
    if (target != GetHoverChild()) {
      CGPrimitive* old = GetHoverChild();
      SetHoverChild(target);
      if (old) old->OnMouseLeave(p);
      if (target) {
        target->OnMouseEnter(p);
      } else {
        ReleaseCapture();
      }
    }
    if (CGPrimitive* hover = GetHoverChild()) hover->OnMouseOver(p);
  });
}

LRESULT CGRoot::TrackCursor() {
  if (!backDC_) return 0;
  InDrawingPass([&] {
    if (combo_ && combo_->IsOpen() && combo_->IsDroppedDown()) return;
    POINT p{};
    GetCursorPos(&p);
    if (host_) ScreenToClient(host_, &p);
    OnMouseLeave(CGPoint64(p.x, p.y));
  });
  return 0;
}

// ---- Wheel

CGPrimitive* CGRoot::SetWheelTarget(CGPrimitive* target) {
  CGPrimitive* previous = wheelTarget_;
  wheelTarget_ = target;
  return previous;
}

int CGRoot::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  if (flags == MK_LBUTTON) return 0;
  // The target may have been deleted since it was set: only a pointer still in the tree is used.
  if (!wheelTarget_ || !IsDescendant(wheelTarget_)) return 0;
  if (!wheelTarget_->CanScrollByWheel(flags, delta, point)) return 0;
  CommitInPlaceControls();
  int result = 0;
  InDrawingPass([&] { result = wheelTarget_->OnMouseWheel(flags, delta, point); });
  if (host_) {
    // The content moved under the pointer: the hover follows it.
    POINT client{static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
    ScreenToClient(host_, &client);
    OnMouseMove(flags, CGPoint64(client.x, client.y));
  }
  return result;
}

// ---- Timers

void CGRoot::OnTimer(int id) {
  switch (id) {
    case CG_TIMER_REPEAT:
      if (GetPressedChild() && GetPressedChild() != this && backDC_)
        InDrawingPass([&] { GetPressedChild()->OnTimer(id); });
      break;
    case CG_TIMER_BLINK:
    case CG_TIMER_ANIMATION:
      if (id == CG_TIMER_BLINK) {
        g_blinkPhase = !g_blinkPhase;
      } else {
        ++g_animationCounter;
      }
      if (GetFirstChild()) InDrawingPass([&] { CGGroup::OnTimer(id); });
      break;
    case CG_TIMER_TOOLTIP_SHOW: ShowTooltip(); break;
    case CG_TIMER_TOOLTIP_HIDE: CancelTooltip(); break;
    default: break;
  }
}

// ---- Tooltips (plain window timers of the host, apart from the elements' framework timer)

void CGRoot::SetTooltipTarget(CGPrimitive* target) {
  if (!IsHostActive()) target = nullptr;
  if (target && target != tooltipTarget_) {
    if (tooltipTarget_) CancelTooltip();
    CString text;
    target->GetTooltipText(&text);
    if (CGRootMaster* master = CGRootMaster::GetInstance()) master->SetTooltipText(text);
    if (host_) SetTimer(host_, CG_TIMER_TOOLTIP_SHOW, CG_TOOLTIP_DELAY_MS, nullptr);
  } else if (!target) {
    CancelTooltip();
  }
  tooltipTarget_ = target;
}

void CGRoot::ShowTooltip() {
  if (host_) KillTimer(host_, CG_TIMER_TOOLTIP_SHOW);
  if (!IsCursorOverHost()) return;
  if (CGRootMaster* master = CGRootMaster::GetInstance()) master->ShowTooltipWindow(1);
  if (host_) SetTimer(host_, CG_TIMER_TOOLTIP_HIDE, CG_TOOLTIP_SHOW_MS, nullptr);
  CaptureMouse();
}

void CGRoot::CancelTooltip() {
  ReleaseCapture();
  if (host_) {
    KillTimer(host_, CG_TIMER_TOOLTIP_SHOW);
    KillTimer(host_, CG_TIMER_TOOLTIP_HIDE);
  }
  if (CGRootMaster* master = CGRootMaster::GetInstance()) master->ShowTooltipWindow(0);
}

// ---- In-place controls

bool CGRoot::IsAnyInPlaceControlOpen() const {
  return (textEdit_ && textEdit_->IsOpen()) || (passwordEdit_ && passwordEdit_->IsOpen()) ||
         (combo_ && combo_->IsOpen()) || (calendar_ && calendar_->IsOpen());
}

void CGRoot::CommitInPlaceControls() {
  for (CInPlaceControl* c :
       std::initializer_list<CInPlaceControl*>{textEdit_.get(), passwordEdit_.get(), combo_.get(), calendar_.get()}) {
    if (c && c->IsOpen()) c->Commit(CG_COMMIT_OTHER);
  }
}

void CGRoot::ShowInPlaceControls() {
  for (CInPlaceControl* c :
       std::initializer_list<CInPlaceControl*>{textEdit_.get(), passwordEdit_.get(), combo_.get(), calendar_.get()}) {
    if (c && c->IsOpen() && IsWindowVisible(c->GetWindow())) c->FollowOwner();
  }
}

int CGRoot::CommitTextEdit(int reason) {
  if (!textEdit_ || !textEdit_->Exists()) return 0;
  textEdit_->Commit(reason);
  return 1;
}

LRESULT CGRoot::EndInPlaceEditing(WPARAM wParam, LPARAM lParam) {
  const std::initializer_list<CInPlaceControl*> controls{textEdit_.get(), passwordEdit_.get(), combo_.get(),
                                                         calendar_.get()};
  InDrawingPass([&] {
    for (CInPlaceControl* c : controls) {
      if (c && c->IsOpen()) {
        c->EndEditing(wParam, lParam);
        return;
      }
    }
  });
  // The keys come back to the screen when the editing did not move on to another control: the
  // focus would otherwise stay on a hidden one.
  const HWND focus = GetFocus();
  if (host_ && focus && !IsWindowVisible(focus)) {
    for (CInPlaceControl* c : controls) {
      if (c && c->GetWindow() == focus) SetFocus(host_);
    }
  }
  return 0;
}

int CGRoot::OpenTextEdit(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin,
                         int wrap) {
  if (!textEdit_ || !textEdit_->Exists()) return 0;
  SetFocusElement(owner, false);
  return textEdit_->Open(owner, rect, font, text, margin, wrap);
}

int CGRoot::OpenPasswordEdit(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin) {
  if (!passwordEdit_ || !passwordEdit_->Exists()) return 0;
  SetFocusElement(owner, false);
  return passwordEdit_->Open(owner, rect, font, text, margin);
}

int CGRoot::OpenCombo(CGPrimitive* owner, const RECT& rect, int listHeight, CGFont* font, int count,
                      const CString* items, int itemTextCount, const int* indexMap, int selected, int dropDown) {
  if (!combo_ || !combo_->Exists()) return 0;
  SetFocusElement(owner, false);
  return combo_->Open(owner, rect, listHeight, font, count, items, itemTextCount, indexMap, selected, dropDown);
}

int CGRoot::OpenCalendar(CGPrimitive* owner, const POINT& point, const SYSTEMTIME* date) {
  return calendar_ && calendar_->Exists() ? calendar_->Open(owner, point, date) : 0;
}

void CGRoot::Cut() {
  if (textEdit_ && textEdit_->IsOpen()) SendMessage(textEdit_->GetWindow(), WM_CUT, 0, 0);
}

void CGRoot::Copy() {
  if (textEdit_ && textEdit_->IsOpen()) SendMessage(textEdit_->GetWindow(), WM_COPY, 0, 0);
}

void CGRoot::Paste() {
  if (textEdit_ && textEdit_->IsOpen()) SendMessage(textEdit_->GetWindow(), WM_PASTE, 0, 0);
}

}  // namespace ost
