// The drop-down list: the items, the selection, the field with its button, and the list that
// drops below the field in a popup window.
#include <algorithm>

#include "platform/gdi/WindowDC.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Monitors.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/ControlSupport.h"

namespace ost::ctl {

namespace {

struct ComboState;

// The popup that shows the dropped list; its state points to the combo's.
struct ListState : ControlBase {
  ComboState* combo = nullptr;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
};

struct ComboState : ControlBase {
  std::vector<std::u16string> items;
  int cursel = -1;
  int fieldItemHeight = 0;  // 0: from the font
  int itemHeight = 0;
  int droppedWidth = 0;
  // The height the control was given: the field and the most the dropped list may take.
  int requestedHeight = 0;
  bool resizing = false;
  bool dropped = false;
  bool focused = false;
  HWND list = nullptr;
  int topIndex = 0;
  int hot = -1;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  int Count() const { return static_cast<int>(items.size()); }
  int FieldItemHeight() { return fieldItemHeight > 0 ? fieldItemHeight : LineHeight() + 2; }
  int ItemHeight() { return itemHeight > 0 ? itemHeight : LineHeight() + 2; }
  int FieldHeight() { return FieldItemHeight() + 6; }
  int ListRoom() { return std::max(ItemHeight(), requestedHeight - FieldHeight()); }
  int VisibleItems() { return std::clamp(ListRoom() / std::max(1, ItemHeight()), 1, std::max(1, Count())); }

  // The control's own height is the field's; what it was given beyond that is room for the list.
  void FitToField() {
    RECT r{};
    GetWindowRect(hwnd, &r);
    resizing = true;
    SetWindowPos(hwnd, nullptr, 0, 0, RectWidth(r), FieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    resizing = false;
  }

  void Choose(int index) {
    if (Count() == 0) return;
    index = std::clamp(index, 0, Count() - 1);
    if (index == cursel) return;
    cursel = index;
    hot = index;
    if (dropped) {
      if (cursel < topIndex) topIndex = cursel;
      if (cursel >= topIndex + VisibleItems()) topIndex = cursel - VisibleItems() + 1;
      InvalidateRect(list, nullptr, false);
    }
    Invalidate();
    NotifyCommand(CBN_SELCHANGE);
  }

  void Drop() {
    if (dropped || !IsWindow(hwnd)) return;
    NotifyCommand(CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return;
    if (!RegisterComboClasses()) return;
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int width = std::max(droppedWidth, static_cast<int>(RectWidth(r)));
    const int height = VisibleItems() * ItemHeight() + 2;
    POINT at{r.left, r.bottom};
    MONITORINFO info;
    if (GetMonitorInfo(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &info) && at.y + height > info.rcWork.bottom &&
        r.top - height >= info.rcWork.top)
      at.y = r.top - height;  // no room below: above the field
    list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, CG_COMBO_LIST_CLASS, u"", WS_POPUP, at.x, at.y, width,
                          height, GetAncestor(hwnd, GA_ROOT), 0, this);
    if (!list) return;
    dropped = true;
    hot = cursel;
    topIndex = std::clamp(cursel - VisibleItems() + 1, 0, std::max(0, Count() - VisibleItems()));
    if (cursel >= 0 && cursel < topIndex) topIndex = cursel;
    ShowWindow(list, SW_SHOWNOACTIVATE);
    SetCapture(list);
    Invalidate();
  }

  void CloseUp() {
    if (!dropped) return;
    dropped = false;
    HWND popup = list;
    list = nullptr;
    if (GetCapture() == popup) ReleaseCapture();
    if (IsWindow(popup)) DestroyWindow(popup);
    Invalidate();
    NotifyCommand(CBN_CLOSEUP);
  }

  int ItemAt(int y) {
    if (y < 1) return -1;
    const int index = topIndex + (y - 1) / std::max(1, ItemHeight());
    return (index >= 0 && index < Count()) ? index : -1;
  }

  void PaintField() {
    CPaintDC dc(hwnd);
    if (!dc.IsValid()) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    COLORREF back = Enabled() ? kWindow : kWindowDisabled;
    COLORREF textColor = Enabled() ? kText : kGrayText;
    if (hook) hook->GetControlColors(hwnd, &textColor, &back);
    dc.FillSolidRect(client, back);
    CBrush frame(kBorder);
    dc.FrameRect(client, &frame);
    const int button = std::max(12, static_cast<int>(RectHeight(client)) - 2);
    const RECT face{client.right - 1 - button, 1, client.right - 1, client.bottom - 1};
    dc.FillSolidRect(face, kFace);
    // The arrow: a small downward triangle in the button's middle.
    const int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2;
    for (int i = 0; i < 4; ++i)
      dc.FillSolidRect(RECT{cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i}, Enabled() ? kText : kGrayText);
    std::u16string shown;
    if (cursel >= 0 && cursel < Count()) {
      shown = items[static_cast<size_t>(cursel)];
    } else {
      shown = GetWindowTextString(hwnd).str();
    }
    const RECT field{2, 2, face.left - 1, client.bottom - 2};
    const bool highlight = focused && !dropped;
    if (highlight) dc.FillSolidRect(field, kHighlight);
    CFont* old = dc.SelectObject(Font());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(!Enabled() ? kGrayText : highlight ? kHighlightText : textColor);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    const int y = (RectHeight(client) - LineHeight()) / 2;
    dc.IntersectClipRect(field);
    dc.TextOut(field.left + 1, y, shown.c_str(), static_cast<int>(shown.size()));
    if (old) dc.SelectObject(old);
    if (hook) {
      dc.SelectClipRgn(nullptr);
      hook->AfterPaint(hwnd, &dc);
    }
  }

  void PaintList(HWND popup) {
    CPaintDC dc(popup);
    if (!dc.IsValid()) return;
    RECT client{};
    GetClientRect(popup, &client);
    COLORREF back = kWindow;
    COLORREF textColor = kText;
    if (hook) hook->GetControlColors(hwnd, &textColor, &back);
    dc.FillSolidRect(client, back);
    CBrush frame(kText);
    dc.FrameRect(client, &frame);
    CFont* old = dc.SelectObject(Font());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    const int ih = ItemHeight();
    const int marked = hot >= 0 ? hot : cursel;
    for (int i = topIndex; i < Count(); ++i) {
      const int y = 1 + (i - topIndex) * ih;
      if (y >= client.bottom - 1) break;
      const RECT row{1, y, client.right - 1, std::min(static_cast<int>(client.bottom) - 1, y + ih)};
      if (i == marked) dc.FillSolidRect(row, kHighlight);
      dc.SetTextColor(i == marked ? kHighlightText : textColor);
      const std::u16string& t = items[static_cast<size_t>(i)];
      dc.TextOut(row.left + 2, y + (ih - LineHeight()) / 2, t.c_str(), static_cast<int>(t.size()));
    }
    if (old) dc.SelectObject(old);
  }

  LRESULT ListMessage(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT client{};
    GetClientRect(popup, &client);
    const bool inside = PtInRect(client, p);
    switch (message) {
      case WM_PAINT: PaintList(popup); return 0;
      case WM_MOUSEMOVE:
        if (inside) {
          const int at = ItemAt(p.y);
          if (at >= 0 && at != hot) {
            hot = at;
            InvalidateRect(popup, nullptr, false);
          }
        }
        return 0;
      case WM_LBUTTONDOWN:
        if (!inside) CloseUp();  // a click elsewhere only closes the list
        return 0;
      case WM_LBUTTONUP:
        if (inside) {
          const int at = ItemAt(p.y);
          if (at >= 0) Choose(at);
          CloseUp();
        }
        return 0;
      case WM_CAPTURECHANGED:
        if (dropped && reinterpret_cast<HWND>(lParam) != popup) CloseUp();
        return 0;
      default: return DefWindowProc(popup, message, wParam, lParam);
    }
  }

  void KeyDownMessage(int vk) {
    const int page = VisibleItems();
    switch (vk) {
      case VK_F4: dropped ? CloseUp() : Drop(); break;
      case VK_UP:
      case VK_LEFT: Choose(cursel < 0 ? 0 : cursel - 1); break;
      case VK_DOWN:
      case VK_RIGHT: Choose(cursel < 0 ? 0 : cursel + 1); break;
      case VK_PRIOR: Choose(cursel - page); break;
      case VK_NEXT: Choose(cursel < 0 ? page - 1 : cursel + page); break;
      case VK_HOME: Choose(0); break;
      case VK_END: Choose(Count() - 1); break;
      case VK_ESCAPE:
      case VK_RETURN: CloseUp(); break;
      default: break;
    }
  }
};

LRESULT ListState::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    combo = cs ? static_cast<ComboState*>(cs->lpCreateParams) : nullptr;
    return 0;
  }
  if (!combo) return DefWindowProc(hwnd, message, wParam, lParam);
  return combo->ListMessage(hwnd, message, wParam, lParam);
}

LRESULT ComboState::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      requestedHeight = cs ? cs->cy : 0;
      FitToField();
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (wp && !(wp->flags & SWP_NOSIZE)) {
        if (!resizing) requestedHeight = wp->cy;
        wp->cy = FieldHeight();
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (wp && (wp->flags & SWP_HIDEWINDOW)) CloseUp();
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_SHOWWINDOW:
      if (!wParam) CloseUp();
      return 0;
    case WM_DESTROY: CloseUp(); return 0;
    case WM_PAINT: PaintField(); return 0;
    case WM_SETTEXT:
    case WM_ENABLE: Invalidate(); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFONT:
      SetFont(wParam);
      FitToField();
      if (lParam) Invalidate();
      return 0;
    case WM_SETFOCUS:
      focused = true;
      Invalidate();
      return 0;
    case WM_KILLFOCUS:
      focused = false;
      CloseUp();
      Invalidate();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd);
      dropped ? CloseUp() : Drop();
      return 0;
    case WM_KEYDOWN: KeyDownMessage(static_cast<int>(wParam)); return 0;
    case WM_SYSKEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_DOWN) || wParam == static_cast<WPARAM>(VK_UP)) {
        dropped ? CloseUp() : Drop();
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: {
      // A letter selects the next item that starts with it.
      const char16_t c = static_cast<char16_t>(wParam);
      if (c < 0x20 || Count() == 0) return 0;
      auto lower = [](char16_t u) { return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + 32) : u; };
      for (int k = 1; k <= Count(); ++k) {
        const int i = ((cursel < 0 ? -1 : cursel) + k) % Count();
        const std::u16string& t = items[static_cast<size_t>(i)];
        if (!t.empty() && lower(t[0]) == lower(c)) {
          Choose(i);
          break;
        }
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      if (dropped) {
        topIndex = std::clamp(topIndex - notches, 0, std::max(0, Count() - VisibleItems()));
        InvalidateRect(list, nullptr, false);
      } else if (notches != 0) {
        Choose(cursel < 0 ? 0 : cursel - notches);
      }
      return 0;
    }
    case CB_ADDSTRING: {
      const char16_t* t = reinterpret_cast<const char16_t*>(lParam);
      items.emplace_back(t ? t : u"");
      if (dropped) InvalidateRect(list, nullptr, false);
      return Count() - 1;
    }
    case CB_RESETCONTENT:
      items.clear();
      cursel = -1;
      hot = -1;
      topIndex = 0;
      Invalidate();
      return 0;
    case CB_GETCOUNT: return Count();
    case CB_GETCURSEL: return cursel;
    case CB_SETCURSEL: {
      const int index = static_cast<int>(static_cast<intptr_t>(wParam));
      cursel = (index >= 0 && index < Count()) ? index : -1;
      Invalidate();
      return cursel < 0 && index >= 0 ? CB_ERR : cursel;
    }
    case CB_GETLBTEXTLEN: {
      const int index = static_cast<int>(static_cast<intptr_t>(wParam));
      return (index >= 0 && index < Count()) ? static_cast<LRESULT>(items[static_cast<size_t>(index)].size()) : CB_ERR;
    }
    case CB_GETLBTEXT: {
      const int index = static_cast<int>(static_cast<intptr_t>(wParam));
      if (index < 0 || index >= Count()) return CB_ERR;
      const std::u16string& t = items[static_cast<size_t>(index)];
      if (auto* out = reinterpret_cast<char16_t*>(lParam)) {
        std::copy(t.begin(), t.end(), out);
        out[t.size()] = 0;
      }
      return static_cast<LRESULT>(t.size());
    }
    case CB_SETITEMHEIGHT: {
      const int h = std::clamp(static_cast<int>(LOWORD(static_cast<uintptr_t>(lParam))), 1, 255);
      if (static_cast<intptr_t>(wParam) == -1) {
        fieldItemHeight = h;
        FitToField();
      } else {
        itemHeight = h;
      }
      Invalidate();
      return 0;
    }
    case CB_GETITEMHEIGHT: return static_cast<intptr_t>(wParam) == -1 ? FieldItemHeight() : ItemHeight();
    case CB_SHOWDROPDOWN: wParam ? Drop() : CloseUp(); return 1;
    case CB_GETDROPPEDSTATE: return dropped ? 1 : 0;
    case CB_SETDROPPEDWIDTH:
      droppedWidth = std::max(0, static_cast<int>(static_cast<intptr_t>(wParam)));
      return droppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT r{};
      GetWindowRect(hwnd, &r);
      return std::max(droppedWidth, static_cast<int>(RectWidth(r)));
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

bool RegisterComboClasses() {
  return RegisterControlClass(CG_COMBO_CLASS, &ControlProcedure<ComboState>, IDC_ARROW, CS_DBLCLKS) &&
         RegisterControlClass(CG_COMBO_LIST_CLASS, &ControlProcedure<ListState>, IDC_ARROW, 0);
}

}  // namespace ost::ctl
