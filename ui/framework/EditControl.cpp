// The edit box: the text, its selection and caret, keyboard and mouse editing, the clipboard,
// single lines, lines split at line breaks or wrapped at the width, the password character and
// an input method's uncommitted text.
#include <algorithm>
#include <optional>

#include "platform/gdi/WindowDC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/ControlSupport.h"

namespace ost::ctl {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsWordChar(char16_t c) { return !(c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'); }
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// A displayed line: [start, end) of the displayed text, without its line break.
struct Line {
  int start;
  int end;
};

struct EditState : ControlBase {
  std::u16string text;
  int anchor = 0;
  int caret = 0;
  int marginLeft = 1;
  int marginRight = 1;
  char16_t passwordChar = 0;
  bool passwordCharSet = false;
  bool focused = false;
  bool selecting = false;
  int scrollX = 0;
  int firstLine = 0;
  std::u16string preedit;
  int preeditCursor = 0;

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  bool Multiline() const { return (style & ES_MULTILINE) != 0; }
  bool Wraps() const { return Multiline() && !(style & ES_AUTOHSCROLL); }
  bool ReadOnly() const { return (style & ES_READONLY) != 0; }
  char16_t MaskChar() const {
    if (passwordCharSet) return passwordChar;
    return (style & ES_PASSWORD) ? u'*' : 0;
  }
  int SelMin() const { return std::min(anchor, caret); }
  int SelMax() const { return std::max(anchor, caret); }
  int Border() const { return (style & WS_BORDER) ? 1 : 0; }
  RECT Area() const {
    RECT c{};
    GetClientRect(hwnd, &c);
    const int b = Border();
    return RECT{b + marginLeft, b, std::max(b + marginLeft, static_cast<int>(c.right) - b - marginRight),
                static_cast<int>(c.bottom) - b};
  }

  // ---- What is shown: the text (or its mask) with the uncommitted text at the caret.
  std::u16string Shown() const {
    std::u16string shown = MaskChar() ? std::u16string(text.size(), MaskChar()) : text;
    if (!preedit.empty()) shown.insert(static_cast<size_t>(caret), preedit);
    return shown;
  }
  int ToShown(int index) const {
    return (!preedit.empty() && index > caret) ? index + static_cast<int>(preedit.size()) : index;
  }
  int FromShown(int shown) const {
    if (preedit.empty() || shown <= caret) return shown;
    const int p = static_cast<int>(preedit.size());
    return shown < caret + p ? caret : shown - p;
  }
  int ShownCaret() const { return caret + (preedit.empty() ? 0 : preeditCursor); }

  std::vector<Line> Lines(const std::u16string& shown) {
    std::vector<Line> lines;
    const int n = static_cast<int>(shown.size());
    if (!Multiline()) {
      lines.push_back({0, n});
      return lines;
    }
    const int width = std::max(1, static_cast<int>(RectWidth(Area())));
    int start = 0;
    for (;;) {
      int end = start;
      while (end < n && shown[end] != u'\r' && shown[end] != u'\n') ++end;
      if (Wraps()) {
        WrapParagraph(shown, start, end, width, &lines);
      } else {
        lines.push_back({start, end});
      }
      if (end >= n) break;
      start = end + ((shown[end] == u'\r' && end + 1 < n && shown[end + 1] == u'\n') ? 2 : 1);
      if (start >= n) {
        lines.push_back({n, n});
        break;
      }
    }
    return lines;
  }

  void WrapParagraph(const std::u16string& shown, int start, int end, int width, std::vector<Line>* lines) {
    if (start == end) {
      lines->push_back({start, end});
      return;
    }
    CDC& dc = Measure();
    while (start < end) {
      int fit = 0;
      SIZE size{};
      dc.GetTextExtentExPoint(shown.data() + start, end - start, width, &fit, nullptr, &size);
      if (start + fit >= end) {
        lines->push_back({start, end});
        return;
      }
      int cut = start + std::max(fit, 1);
      // Back to after the last blank that fits; a word longer than the line is cut where it
      // stops fitting.
      int blank = cut;
      while (blank > start && shown[blank - 1] != u' ') --blank;
      if (blank > start) cut = blank;
      if (cut < end && IsLowSurrogate(shown[cut]) && cut - 1 > start) --cut;
      lines->push_back({start, cut});
      start = cut;
    }
  }

  int LineOf(const std::vector<Line>& lines, int shownIndex) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (shownIndex <= lines[i].end) return static_cast<int>(i);
    }
    return static_cast<int>(lines.size()) - 1;
  }

  int XIn(const std::u16string& shown, const Line& line, int shownIndex) {
    if (shownIndex <= line.start) return 0;
    SIZE s = Measure().GetTextExtentPoint32(shown.data() + line.start, std::min(shownIndex, line.end) - line.start);
    return s.cx;
  }

  // The boundary of a line nearest to x (line-relative pixels).
  int IndexAtX(const std::u16string& shown, const Line& line, int x) {
    const std::u16string part =
        shown.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.end - line.start));
    const std::vector<int> ext = PrefixExtents(Measure(), part);
    int best = 0, bestDistance = std::abs(x);
    for (size_t i = 0; i < ext.size(); ++i) {
      const int d = std::abs(x - ext[i]);
      if (d < bestDistance) best = static_cast<int>(i) + 1, bestDistance = d;
    }
    int index = line.start + best;
    if (index < line.end && index > line.start && IsLowSurrogate(shown[index])) --index;
    return index;
  }

  int HitTest(int x, int y) {
    const std::u16string shown = Shown();
    const std::vector<Line> lines = Lines(shown);
    const RECT area = Area();
    const int lh = LineHeight();
    int li = firstLine + (y - static_cast<int>(area.top)) / lh;
    if (y < area.top) li = firstLine - 1;
    li = std::clamp(li, 0, static_cast<int>(lines.size()) - 1);
    return FromShown(IndexAtX(shown, lines[li], x - static_cast<int>(area.left) + scrollX));
  }

  // Scrolls so that the caret is inside the area.
  void ScrollToCaret() {
    const std::u16string shown = Shown();
    const std::vector<Line> lines = Lines(shown);
    const RECT area = Area();
    const int li = LineOf(lines, ShownCaret());
    const int x = XIn(shown, lines[li], ShownCaret());
    const int width = std::max(1, static_cast<int>(RectWidth(area)));
    if (Wraps()) {
      scrollX = 0;
    } else if (x - scrollX >= width) {
      scrollX = x - width + 1;
    } else if (x < scrollX) {
      scrollX = x;
    }
    const int visible = std::max(1, static_cast<int>(RectHeight(area)) / LineHeight());
    if (li < firstLine) firstLine = li;
    if (li >= firstLine + visible) firstLine = li - visible + 1;
    firstLine = std::clamp(firstLine, 0, std::max(0, static_cast<int>(lines.size()) - 1));
  }

  void PlaceSystemCaret() {
    if (!focused) return;
    POINT p = CaretPoint();
    SetCaretPos(p.x, p.y);
  }

  POINT CaretPoint() {
    const std::u16string shown = Shown();
    const std::vector<Line> lines = Lines(shown);
    const RECT area = Area();
    const int li = LineOf(lines, ShownCaret());
    return POINT{static_cast<int>(area.left) + XIn(shown, lines[li], ShownCaret()) - scrollX,
                 static_cast<int>(area.top) + (li - firstLine) * LineHeight()};
  }

  void Changed(bool userEdit) {
    anchor = std::clamp(anchor, 0, static_cast<int>(text.size()));
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    ScrollToCaret();
    PlaceSystemCaret();
    Invalidate();
    if (userEdit) {
      // The window text follows the box's text.
      DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      NotifyCommand(EN_CHANGE);
    }
  }

  void MoveCaret(int to, bool extend) {
    caret = std::clamp(to, 0, static_cast<int>(text.size()));
    if (!extend) anchor = caret;
    Changed(false);
  }

  void Replace(std::u16string_view with) {
    if (ReadOnly()) return;
    const int from = SelMin();
    text.replace(static_cast<size_t>(from), static_cast<size_t>(SelMax() - from), with);
    caret = anchor = from + static_cast<int>(with.size());
    Changed(true);
  }

  int PreviousStop(int i, bool word) const {
    if (i <= 0) return 0;
    if (!word) return (i >= 2 && IsLowSurrogate(text[i - 1]) && IsHighSurrogate(text[i - 2])) ? i - 2 : i - 1;
    while (i > 0 && !IsWordChar(text[i - 1])) --i;
    while (i > 0 && IsWordChar(text[i - 1])) --i;
    return i;
  }
  int NextStop(int i, bool word) const {
    const int n = static_cast<int>(text.size());
    if (i >= n) return n;
    if (!word) return (i + 1 < n && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1])) ? i + 2 : i + 1;
    while (i < n && IsWordChar(text[i])) ++i;
    while (i < n && !IsWordChar(text[i])) ++i;
    return i;
  }

  // Home and End of the displayed line of the caret; Up and Down keep the caret's x.
  int LineStop(bool end) {
    const std::u16string shown = Shown();
    const std::vector<Line> lines = Lines(shown);
    const Line& line = lines[LineOf(lines, ShownCaret())];
    return FromShown(end ? line.end : line.start);
  }
  int VerticalStop(int step) {
    const std::u16string shown = Shown();
    const std::vector<Line> lines = Lines(shown);
    const int li = LineOf(lines, ShownCaret());
    const int target = std::clamp(li + step, 0, static_cast<int>(lines.size()) - 1);
    if (target == li) return caret;
    return FromShown(IndexAtX(shown, lines[target], XIn(shown, lines[li], ShownCaret())));
  }

  // ---- Clipboard
  bool CanCopy() const { return !MaskChar() && SelMax() > SelMin(); }
  void Copy() {
    if (!CanCopy()) return;
    if (!OpenClipboard(hwnd)) return;
    if (EmptyClipboard()) SetClipboardText(std::u16string_view(text).substr(SelMin(), SelMax() - SelMin()));
    CloseClipboard();
  }
  void Cut() {
    if (!CanCopy() || ReadOnly()) return;
    Copy();
    Replace(u"");
  }
  void Paste() {
    if (ReadOnly() || !OpenClipboard(hwnd)) return;
    std::optional<std::u16string> pasted = GetClipboardText();
    CloseClipboard();
    if (!pasted) return;
    // A single line takes the clipboard's first line.
    if (!Multiline()) pasted->resize(std::min(pasted->size(), pasted->find_first_of(u"\r\n")));
    Replace(*pasted);
  }

  void KeyDownMessage(int vk) {
    const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    switch (vk) {
      case VK_LEFT:
        MoveCaret((SelMax() > SelMin() && !shift && !ctrl) ? SelMin() : PreviousStop(caret, ctrl), shift);
        break;
      case VK_RIGHT:
        MoveCaret((SelMax() > SelMin() && !shift && !ctrl) ? SelMax() : NextStop(caret, ctrl), shift);
        break;
      case VK_HOME: MoveCaret(ctrl ? 0 : LineStop(false), shift); break;
      case VK_END: MoveCaret(ctrl ? static_cast<int>(text.size()) : LineStop(true), shift); break;
      case VK_UP:
      case VK_DOWN:
        if (Multiline()) MoveCaret(VerticalStop(vk == VK_UP ? -1 : 1), shift);
        break;
      case VK_DELETE:
        if (shift) {
          Cut();
        } else if (SelMax() > SelMin()) {
          Replace(u"");
        } else if (caret < static_cast<int>(text.size()) && !ReadOnly()) {
          anchor = NextStop(caret, ctrl);
          Replace(u"");
        }
        break;
      case VK_INSERT:
        if (ctrl) Copy();
        if (shift) Paste();
        break;
      default: break;
    }
  }

  void CharMessage(char16_t c) {
    switch (c) {
      case 0x01:  // Ctrl+A
        anchor = 0;
        MoveCaret(static_cast<int>(text.size()), true);
        return;
      case 0x03:  // Ctrl+C
        Copy();
        return;
      case 0x16:  // Ctrl+V
        Paste();
        return;
      case 0x18:  // Ctrl+X
        Cut();
        return;
      case u'\b':
        if (SelMax() == SelMin() && caret > 0 && !ReadOnly()) anchor = PreviousStop(caret, false);
        Replace(u"");
        return;
      case u'\r':
        if (Multiline()) Replace(u"\r\n");
        return;
      case u'\t':
        if (Multiline()) Replace(u"\t");
        return;
      default:
        if (c < 0x20 || c == 0x7F) return;
        Replace(std::u16string_view(&c, 1));
    }
  }

  void PaintMessage() {
    CPaintDC dc(hwnd);
    if (!dc.IsValid()) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    COLORREF back = Enabled() ? kWindow : kWindowDisabled;
    COLORREF textColor = Enabled() ? kText : kGrayText;
    if (hook) hook->GetControlColors(hwnd, &textColor, &back);
    dc.FillSolidRect(client, back);
    if (Border()) {
      CBrush frame(kBorder);
      dc.FrameRect(client, &frame);
    }
    const RECT area = Area();
    dc.IntersectClipRect(area);
    CFont* old = dc.SelectObject(Font());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    const std::u16string shown = Shown();
    const std::vector<Line> lines = Lines(shown);
    const int lh = LineHeight();
    const bool showSelection = focused && SelMax() > SelMin();
    const int selFrom = ToShown(SelMin()), selTo = ToShown(SelMax());
    const int preFrom = caret, preTo = caret + static_cast<int>(preedit.size());
    for (int li = firstLine; li < static_cast<int>(lines.size()); ++li) {
      const int y = static_cast<int>(area.top) + (li - firstLine) * lh;
      if (y >= area.bottom) break;
      const Line& line = lines[li];
      const int x0 = static_cast<int>(area.left) - scrollX;
      const std::u16string part =
          shown.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.end - line.start));
      const std::vector<int> ext = PrefixExtents(dc, part);
      auto xAt = [&](int shownIndex) {
        const int k = std::clamp(shownIndex, line.start, line.end) - line.start;
        return x0 + (k == 0 ? 0 : ext[static_cast<size_t>(k - 1)]);
      };
      dc.SetTextColor(textColor);
      if (!part.empty()) dc.TextOut(x0, y, part.c_str(), static_cast<int>(part.size()));
      if (showSelection) {
        const int a = std::max(selFrom, line.start), b = std::min(selTo, line.end);
        if (b > a) {
          const RECT band{xAt(a), y, xAt(b), y + lh};
          dc.FillSolidRect(band, kHighlight);
          dc.SetTextColor(kHighlightText);
          dc.TextOut(xAt(a), y, shown.c_str() + a, b - a);
        }
      }
      if (!preedit.empty() && preTo > line.start && preFrom < line.end) {
        const int a = std::max(preFrom, line.start), b = std::min(preTo, line.end);
        dc.FillSolidRect(RECT{xAt(a), y + lh - 1, xAt(b), y + lh}, kText);
      }
    }
    if (focused) {
      const POINT p = CaretPoint();
      dc.FillSolidRect(RECT{p.x, p.y, p.x + 1, p.y + lh}, kText);
    }
    if (old) dc.SelectObject(old);
    if (hook) {
      dc.SelectClipRgn(nullptr);
      hook->AfterPaint(hwnd, &dc);
    }
  }
};

LRESULT EditState::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam); cs && cs->lpszName) text = cs->lpszName;
      return 0;
    case WM_SETTEXT: {
      const char16_t* t = reinterpret_cast<const char16_t*>(lParam);
      text = t ? t : u"";
      anchor = caret = 0;
      scrollX = 0;
      firstLine = 0;
      preedit.clear();
      Changed(false);
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_PAINT: PaintMessage(); return 0;
    case WM_SIZE:
    case WM_ENABLE:
      ScrollToCaret();
      Invalidate();
      return 0;
    case WM_SETFONT:
      SetFont(wParam);
      ScrollToCaret();
      if (lParam) Invalidate();
      return 0;
    case WM_SETFOCUS:
      focused = true;
      CreateCaret(hwnd, 1, LineHeight());
      PlaceSystemCaret();
      Invalidate();
      NotifyCommand(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused = false;
      selecting = false;
      DestroyCaret();
      Invalidate();
      NotifyCommand(EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN: KeyDownMessage(static_cast<int>(wParam)); return 0;
    case WM_CHAR: CharMessage(static_cast<char16_t>(wParam)); return 0;
    case WM_IME_COMPOSITION: {
      std::u16string t;
      int cursor = 0;
      GetCompositionText(hwnd, &t, &cursor);
      if (!t.empty() && SelMax() > SelMin()) Replace(u"");  // the composition takes the selection's place
      preedit = t;
      preeditCursor = cursor;
      Changed(false);
      return 0;
    }
    case WM_IME_ENDCOMPOSITION:
      preedit.clear();
      Changed(false);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      const int at = HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      SetCapture(hwnd);
      selecting = true;
      MoveCaret(at, KeyDown(VK_SHIFT));
      return 0;
    }
    case WM_MOUSEMOVE:
      if (selecting) MoveCaret(HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
      return 0;
    case WM_LBUTTONUP:
      if (selecting) {
        selecting = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      const int at = HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      int from = at, to = at;
      while (from > 0 && IsWordChar(text[from - 1])) --from;
      while (to < static_cast<int>(text.size()) && IsWordChar(text[to])) ++to;
      anchor = from;
      MoveCaret(to, true);
      return 0;
    }
    case WM_CAPTURECHANGED: selecting = false; return 0;
    case WM_MOUSEWHEEL:
      if (Multiline()) {
        firstLine = std::max(0, firstLine - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        Invalidate();
      }
      return 0;
    case WM_CUT: Cut(); return 0;
    case WM_COPY: Copy(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR:
      if (SelMax() > SelMin()) Replace(u"");
      return 0;
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<uint32_t*>(wParam) = static_cast<uint32_t>(SelMin());
      if (lParam) *reinterpret_cast<uint32_t*>(lParam) = static_cast<uint32_t>(SelMax());
      return MAKELRESULT(static_cast<uint16_t>(std::min(SelMin(), 0xFFFF)),
                         static_cast<uint16_t>(std::min(SelMax(), 0xFFFF)));
    case EM_SETSEL: {
      const int n = static_cast<int>(text.size());
      const int start = static_cast<int>(static_cast<intptr_t>(wParam));
      const int end = static_cast<int>(static_cast<intptr_t>(lParam));
      if (start < 0) {
        anchor = caret;  // no selection
      } else {
        anchor = std::min(start, n);
        caret = (end < 0) ? n : std::min(end, n);
      }
      Changed(false);
      return 0;
    }
    case EM_REPLACESEL: {
      const char16_t* t = reinterpret_cast<const char16_t*>(lParam);
      const bool wasReadOnly = ReadOnly();
      style &= ~ES_READONLY;  // a program may replace what a user may not
      Replace(t ? std::u16string_view(t) : std::u16string_view());
      if (wasReadOnly) style |= ES_READONLY;
      return 0;
    }
    case EM_SCROLLCARET:
      ScrollToCaret();
      Invalidate();
      return 1;
    case EM_SETMARGINS:
      if (wParam & EC_LEFTMARGIN) marginLeft = std::max(0, static_cast<int>(LOWORD(static_cast<uintptr_t>(lParam))));
      if (wParam & EC_RIGHTMARGIN) marginRight = std::max(0, static_cast<int>(HIWORD(static_cast<uintptr_t>(lParam))));
      ScrollToCaret();
      Invalidate();
      return 0;
    case EM_GETMARGINS: return MAKELRESULT(static_cast<uint16_t>(marginLeft), static_cast<uint16_t>(marginRight));
    case EM_SETPASSWORDCHAR:
      passwordChar = static_cast<char16_t>(wParam);
      passwordCharSet = true;
      Invalidate();
      return 0;
    case EM_GETPASSWORDCHAR: return MaskChar();
    case EM_GETLINECOUNT: return static_cast<LRESULT>(Lines(Shown()).size());
    case EM_POSFROMCHAR: {
      const std::u16string shown = Shown();
      const std::vector<Line> lines = Lines(shown);
      const int at = ToShown(std::clamp(static_cast<int>(wParam), 0, static_cast<int>(text.size())));
      const int li = LineOf(lines, at);
      const RECT area = Area();
      return MAKELRESULT(static_cast<uint16_t>(area.left + XIn(shown, lines[li], at) - scrollX),
                         static_cast<uint16_t>(area.top + (li - firstLine) * LineHeight()));
    }
    case EM_CHARFROMPOS: {
      const int at = HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      const std::vector<Line> lines = Lines(Shown());
      return MAKELRESULT(static_cast<uint16_t>(at), static_cast<uint16_t>(LineOf(lines, ToShown(at))));
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

bool RegisterEditClass() {
  return RegisterControlClass(CG_EDIT_CLASS, &ControlProcedure<EditState>, IDC_IBEAM, CS_DBLCLKS);
}

}  // namespace ost::ctl
