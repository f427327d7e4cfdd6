#include "ui/framework/InPlaceControls.h"

#include <algorithm>

#include "platform/window/Clipboard.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

CGInPlaceControlFactory* g_factory = nullptr;

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

WPARAM FontParam(CGFont* font) { return reinterpret_cast<WPARAM>(CGFont::GetFont(font)); }

}  // namespace

void CGSetInPlaceControlFactory(CGInPlaceControlFactory* factory) { g_factory = factory; }

CGInPlaceControlFactory& CGGetInPlaceControlFactory() {
  static CGInPlaceControlFactory standard;
  return g_factory ? *g_factory : standard;
}

// ---- The common part

CInPlaceControl::~CInPlaceControl() { DestroyWindow(); }

bool CInPlaceControl::Create(HWND parent, int id, const RECT& rect, uint32_t style) {
  DestroyWindow();
  window_ = MakeWindow(ClassName(), parent, id, rect, (style | WS_CHILD) & ~WS_VISIBLE);
  if (!window_) return false;
  SetControlHook(window_, this);
  return true;
}

HWND CInPlaceControl::MakeWindow(const char16_t* className, HWND parent, int id, const RECT& rect, uint32_t style) {
  if (!RegisterControlClasses()) return nullptr;
  return CreateWindowEx(0, className, u"", style, rect.left, rect.top, RectWidth(rect), RectHeight(rect), parent, id,
                        nullptr);
}

void CInPlaceControl::DestroyWindow() {
  HWND w = window_;
  window_ = nullptr;
  if (w && IsWindow(w)) {
    SetControlHook(w, nullptr);
    ::ost::DestroyWindow(w);
  }
}

bool CInPlaceControl::Exists() const { return window_ && IsWindow(window_); }

void CInPlaceControl::SetOwner(CGPrimitive* owner) {
  owner_ = owner;
  ownerGuard_ = owner ? std::make_unique<CGElementGuard>(owner) : nullptr;
}

void CInPlaceControl::PostEnd(int reason) const {
  if (HWND host = owner_ ? owner_->GetHostWindow() : nullptr) PostMessage(host, CG_WM_END_IN_PLACE, 0, reason);
}

bool CInPlaceControl::CommitOnTabOrEnter(WPARAM key) {
  if (key == static_cast<WPARAM>(VK_TAB)) {
    const CGRoot* root = OwnerAlive() ? CGGetRoot(owner_) : nullptr;
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0 && root && root->HasKeyboardNavigation()) {
      // Ctrl+Tab switches a dialog's pages: the edit ends as a click elsewhere ends it, and the
      // key goes on to the dialog once the end has been handled.
      HWND host = owner_->GetHostWindow();
      Commit(CG_COMMIT_OTHER);
      if (host) PostMessage(host, WM_KEYDOWN, static_cast<WPARAM>(VK_TAB), 0);
      return true;
    }
    Commit(ShiftDown() ? CG_COMMIT_SHIFT_TAB : CG_COMMIT_TAB);
    return true;
  }
  if (key == static_cast<WPARAM>(VK_RETURN)) {
    Commit(ShiftDown() ? CG_COMMIT_SHIFT_ENTER : CG_COMMIT_ENTER);
    return true;
  }
  return false;
}

void CInPlaceControl::ShowAndFocus() {
  ShowWindow(window_, SW_SHOW);
  SetFocus(window_);
}

void CInPlaceControl::FollowOwner() {
  if (!OwnerAlive() || !Exists()) return;
  RECT r;
  owner_->GetRectInRoot(&r);
  MoveWindow(window_, r.left, r.top, RectWidth(r), RectHeight(r), true);
}

LRESULT CInPlaceControl::EndEditing(WPARAM wParam, LPARAM lParam) {
  const bool alive = OwnerAlive();
  CGPrimitive* owner = owner_;
  SetOwner(nullptr);
  // An owner deleted since the control was opened is only forgotten.
  if (alive) owner->EndEdit(static_cast<int>(lParam));
  return 0;
}

// ---- The text and password edits

void CInPlaceEdit::OpenOver(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin,
                            char16_t passwordChar) {
  SetOwner(owner);
  MoveWindow(window_, rect.left, rect.top, RectWidth(rect), RectHeight(rect), true);
  SendMessage(window_, WM_SETFONT, FontParam(font), 1);
  SendMessage(window_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
              MAKELPARAM(static_cast<uint16_t>(margin), static_cast<uint16_t>(margin)));
  SetWindowText(window_, text.c_str());
  if (passwordChar) SendMessage(window_, EM_SETPASSWORDCHAR, passwordChar, 0);
  SendMessage(window_, EM_SETSEL, 0, -1);
  ShowAndFocus();
}

void CInPlaceEdit::Commit(int reason) {
  if (!Exists()) return;
  const CString text = GetWindowTextString(window_);
  ShowWindow(window_, SW_HIDE);
  if (!owner_) return;
  // Each step checks that the owner is still there: the handlers of its events may rebuild the
  // screen.
  if (OwnerAlive()) owner_->FireEvent(CG_EVENT_BEFORE_COMMIT);
  if (OwnerAlive()) owner_->SetEditText(text);
  if (OwnerAlive()) owner_->FireEvent(CG_EVENT_VALUE_CHANGED);
  AfterCommit();
  if (OwnerAlive()) PostEnd(reason);
}

bool CInPlaceEdit::BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_KEYDOWN: return CommitOnTabOrEnter(wParam);
    case WM_CHAR:
      // The characters of Tab, Enter and Escape do nothing in the box.
      return wParam == u'\t' || wParam == u'\r' || wParam == u'\n' || wParam == 0x1B;
    case WM_MOUSEWHEEL: return true;
    default: return false;
  }
  (void)control;
  (void)lParam;
  (void)result;
}

int CTextEdit::Open(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin, int wrap) {
  if (!Exists()) return 0;
  if ((wrap != 0) != (wrap_ != 0)) {
    wrap_ = wrap;
    HWND parent = GetParent(window_);
    const uint32_t style = wrap ? (WS_BORDER | ES_AUTOVSCROLL | ES_MULTILINE)
                                : (WS_BORDER | ES_AUTOVSCROLL | ES_MULTILINE | ES_AUTOHSCROLL);
    if (!Create(parent, CG_ID_TEXT_EDIT, rect, style)) return 0;
  }
  OpenOver(owner, rect, font, text, margin, 0);
  return 1;
}

bool CTextEdit::BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_PASTE) {
    Paste();
    *result = 0;
    return true;
  }
  // Ctrl+V (its character) and Shift+Insert paste the same way.
  if ((message == WM_CHAR && wParam == 0x16) || (message == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_INSERT) &&
                                                 ShiftDown() && !(GetKeyState(VK_CONTROL) & 0x8000))) {
    Paste();
    return true;
  }
  return CInPlaceEdit::BeforeMessage(control, message, wParam, lParam, result);
}

void CTextEdit::Paste() {
  if (OpenClipboard(window_)) {
    std::u16string pasted;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) pasted = GetClipboardText().value_or(std::u16string());
    CloseClipboard();
    const size_t cr = pasted.find(u'\r');
    if (cr != std::u16string::npos) pasted.resize(cr);
    const std::u16string current = GetWindowTextString(window_).str();
    uint32_t start = 0, end = 0;
    SendMessage(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    start = std::min<uint32_t>(start, static_cast<uint32_t>(current.size()));
    end = std::clamp<uint32_t>(end, start, static_cast<uint32_t>(current.size()));
    // After a line break in the clipboard the rest of the text is dropped.
    std::u16string next = current.substr(0, start) + pasted;
    if (cr == std::u16string::npos) next += current.substr(end);
    SetWindowText(window_, next.c_str());
    const int caret = static_cast<int>(start + pasted.size());
    SendMessage(window_, EM_SETSEL, caret, caret);
    SendMessage(window_, EM_SCROLLCARET, 0, 0);
  }
  // Dialogs that watch the box hear of the paste (setting the text reports no change).
  if (owner_) {
    if (HWND host = owner_->GetHostWindow())
      PostMessage(host, WM_COMMAND, MAKEWPARAM(CG_ID_TEXT_EDIT, EN_CHANGE), reinterpret_cast<LPARAM>(host));
  }
}

int CPasswdEdit::Open(CGPrimitive* owner, const RECT& rect, CGFont* font, const CString& text, int margin) {
  if (!Exists()) return 0;
  OpenOver(owner, rect, font, text, margin, u'*');
  return 1;
}

void CPasswdEdit::AfterCommit() {
  if (Exists()) SetWindowText(window_, u"");
}

// ---- The drop-down list

int CCombo::ValueOf(int position) const {
  if (position < 0 || position >= static_cast<int>(positions_.size())) return -1;
  const int index = positions_[static_cast<size_t>(position)];
  return hasMap_ ? valueMap_[static_cast<size_t>(index)] : index;
}

int CCombo::Open(CGPrimitive* owner, const RECT& rect, int listHeight, CGFont* font, int count, const CString* items,
                 int itemTextCount, const int* valueMap, int value, int dropDown) {
  if (!Exists()) return 0;
  SetOwner(owner);
  itemCount_ = std::max(0, count);
  hasMap_ = valueMap != nullptr;
  valueMap_.assign(valueMap ? valueMap : nullptr, valueMap ? valueMap + itemCount_ : nullptr);
  // The positions listed: a text index outside the texts is left out (the map may name more
  // texts than there are).
  positions_.clear();
  for (int i = 0; i < itemCount_; ++i) {
    const int text = hasMap_ ? valueMap_[static_cast<size_t>(i)] : i;
    if (items && text >= 0 && text < itemTextCount) positions_.push_back(i);
  }
  lastSelection_ = -1;
  for (size_t p = 0; p < positions_.size(); ++p) {
    if (ValueOf(static_cast<int>(p)) == value) {
      lastSelection_ = static_cast<int>(p);
      break;
    }
  }
  SendMessage(window_, WM_SETFONT, FontParam(font), 0);
  SendMessage(window_, CB_RESETCONTENT, 0, 0);
  for (int i : positions_) {
    const int text = hasMap_ ? valueMap_[static_cast<size_t>(i)] : i;
    SendMessage(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[text].c_str()));
  }
  SendMessage(window_, CB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(lastSelection_)), 0);
  if (lastSelection_ < 0) {
    CString shown;
    if (owner_) owner_->GetEditText(&shown);
    SetWindowText(window_, shown.c_str());
  }
  const int h = RectHeight(rect);
  MoveWindow(window_, rect.left - 1, rect.top - 1, RectWidth(rect) + 1, h + 2 + std::max(listHeight, h), false);
  SendMessage(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, h - 4));
  SendMessage(window_, CB_SHOWDROPDOWN, dropDown ? 1 : 0, 0);
  ShowAndFocus();
  return 1;
}

void CCombo::FollowOwner() {
  if (!OwnerAlive() || !Exists()) return;
  RECT r;
  owner_->GetRectInRoot(&r);
  SetWindowPos(window_, nullptr, r.left - 1, r.top - 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, false);
}

void CCombo::Commit(int reason) {
  if (!Exists()) return;
  ShowWindow(window_, SW_HIDE);
  if (!owner_) return;
  const int selection = static_cast<int>(SendMessage(window_, CB_GETCURSEL, 0, 0));
  if (selection != lastSelection_) {
    lastSelection_ = selection;
    if (OwnerAlive()) owner_->SetSelectedIndex(ValueOf(selection));
    if (OwnerAlive()) owner_->FireEvent(CG_EVENT_VALUE_CHANGED);
  }
  if (OwnerAlive()) PostEnd(reason);
}

bool CCombo::IsDroppedDown() const { return Exists() && SendMessage(window_, CB_GETDROPPEDSTATE, 0, 0) != 0; }

bool CCombo::BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  (void)control;
  (void)lParam;
  (void)result;
  return message == WM_KEYDOWN && CommitOnTabOrEnter(wParam);
}

void CCombo::OnControlNotify(HWND control, int code) {
  if (code == CBN_SELCHANGE) SelectionChanged();
  if (code == CBN_DROPDOWN) MeasureDroppedWidth();
  (void)control;
}

void CCombo::SelectionChanged() {
  const int selection = static_cast<int>(SendMessage(window_, CB_GETCURSEL, 0, 0));
  if (selection != lastSelection_) {
    lastSelection_ = selection;
    if (OwnerAlive()) {
      owner_->FireEvent(CG_EVENT_BEFORE_COMMIT);
      if (OwnerAlive()) owner_->SetSelectedIndex(ValueOf(selection));
      if (CGRoot* root = CGGetRoot(owner_); root && OwnerAlive()) {
        root->BeginDraw();
        owner_->FireEvent(CG_EVENT_VALUE_CHANGED);
        root->EndDraw();
      }
    }
  }
  if (Exists()) InvalidateRect(window_, nullptr, false);
}

void CCombo::MeasureDroppedWidth() {
  const LRESULT fieldHeight = SendMessage(window_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  const int saved = dc.SaveDC();
  dc.SelectObject(reinterpret_cast<CFont*>(SendMessage(window_, WM_GETFONT, 0, 0)));
  int widest = 0;
  const int count = static_cast<int>(SendMessage(window_, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::u16string text(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(window_, CB_GETLBTEXTLEN, i, 0))), u'\0');
    SendMessage(window_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    widest =
        std::max(widest, static_cast<int>(dc.GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size())).cx));
  }
  dc.RestoreDC(saved);
  RECT client{};
  GetClientRect(window_, &client);
  SendMessage(window_, CB_SETDROPPEDWIDTH, std::max(widest + 2, static_cast<int>(client.right)), 0);
  SendMessage(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight);
}

// ---- The month calendar

bool CCalendar::Create(HWND parent, int id, const RECT& rect, uint32_t style) {
  if (!CInPlaceControl::Create(parent, id, RECT{0, 0, 0, 0}, style)) return false;
  RECT size{};
  SendMessage(window_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
  SetWindowPos(window_, nullptr, 0, 0, RectWidth(size), RectHeight(size), SWP_NOZORDER | SWP_NOACTIVATE);
  (void)rect;
  return true;
}

void CCalendar::FollowOwner() {
  if (Exists()) InvalidateRect(window_, nullptr, false);
}

int CCalendar::Open(CGPrimitive* owner, const POINT& point, const SYSTEMTIME* date) {
  if (!Exists()) return 0;
  SetOwner(owner);
  SetWindowPos(window_, nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (date) {
    SendMessage(window_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(date));
    SYSTEMTIME today{};
    GetSystemTime(&today);
    SendMessage(window_, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
  }
  ShowAndFocus();
  return 1;
}

void CCalendar::Commit(int reason) {
  if (!Exists()) return;
  ShowWindow(window_, SW_HIDE);
  if (OwnerAlive()) PostEnd(reason);
}

bool CCalendar::BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != CG_WM_END_IN_PLACE) return false;
  *result = EndEditing(wParam, lParam);
  (void)control;
  return true;
}

void CCalendar::OnControlNotify(HWND control, int code) {
  if (code == MCN_SELCHANGE) SelectionChanged();
  if (code == MCN_SELECT) Commit(CG_COMMIT_OTHER);
  (void)control;
}

void CCalendar::SelectionChanged() {
  if (!OwnerAlive()) return;
  SYSTEMTIME chosen{};
  SendMessage(window_, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen));
  if (chosen.wYear <= 1970 || chosen.wYear >= 3000) return;
  ICalendarDate* calendar = owner_->AsCalendarDate();
  if (!calendar) return;
  owner_->FireEvent(CG_EVENT_BEFORE_COMMIT);
  if (!OwnerAlive()) return;
  try {
    calendar->SetDate(chosen.wYear, chosen.wMonth, chosen.wDay);
  } catch (const CGException&) {
    return;  // a date the element refuses leaves it as it was
  }
  if (OwnerAlive()) owner_->FireEvent(CG_EVENT_VALUE_CHANGED);
  if (OwnerAlive()) owner_->Redraw();
}

}  // namespace ost
