/*
 * Paints the native edit and combo controls in skin colours and lets the skinned root choose the
 * factory that makes them. Each of the three control classes keeps one skin record and one brush
 * for all its instances, and SetSkin replaces both together. BeforeMessage passes pointer moves on
 * to the root, GetControlColors supplies colours while the control is open, and AfterPaint draws
 * over what the control has painted.
 */
#include "ui/skin/Root.h"

#include "platform/gdi/DC.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "ui/framework/Draw.h"

namespace ost {

namespace {

// Shared by the skinned roots and not owned: nothing here deletes it, so a factory set through
// SetControlFactory must outlive its use or be replaced by null first.
CGInPlaceControlFactory* g_controlFactory = nullptr;

CGSkInPlaceControlFactory& SkinnedFactory() {
  static CGSkInPlaceControlFactory factory;
  return factory;
}

// Four 1-pixel strips inside the client area: left, top, right, then the full-width bottom.
void DrawClientFrame(HWND control, CDC* dc, COLORREF left, COLORREF top, COLORREF right, COLORREF bottom) {
  RECT client{};
  if (!dc || !GetClientRect(control, &client)) return;
  const int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return;
  // Later strips win at the corners: top over left, right over top, bottom over both sides. In a
  // 100 by 20 client area the right strip is column 99 and the bottom one row 19.
  dc->FillSolidRect(RECT{0, 0, 1, h}, left);
  dc->FillSolidRect(RECT{0, 0, w, 1}, top);
  dc->FillSolidRect(RECT{w - 1, 0, w, h}, right);
  dc->FillSolidRect(RECT{0, h - 1, w, h}, bottom);
}

// The CBrush object stays the same while its GDI handle changes, so a raw handle kept from before
// a style change is no longer valid.
void RemakeBrush(CBrush& brush, COLORREF color) {
  brush.DeleteObject();
  brush.CreateSolidBrush(color);
}

}  // namespace

bool CGSkForwardPointerMove(HWND control, CGPrimitive* owner, WPARAM keyFlags, LPARAM point) {
  if (!owner) return false;
  CGRoot* root = CGGetRoot(owner);
  if (!root || !CGIsKindOf(root, &CGSkRoot::kClassDesc)) return false;
  HWND host = root->GetHostWindow();
  if (!host) return false;
  // These macros keep the sign. With the mouse captured, a point 3 pixels left of the control
  // arrives as -3, where LOWORD would give 65533.
  POINT p{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  // The control's client point in the host's client coordinates, where the root takes every
  // other pointer move.
  MapWindowPoints(control, host, &p, 1);
  // For a control at (40, 60) in the host, a move at (5, 3) reaches the root as (45, 63).
  root->OnMouseMove(static_cast<uint32_t>(keyFlags), CGPoint64{p.x, p.y});
  return true;
}

// ---- Edits

CBrush& CSkTextEdit::Brush() {
  static CBrush brush;
  return brush;
}
const CBrush& CSkTextEdit::GetBrush() { return Brush(); }

// The record and the brush carry the same BackColor, so they must change together, or the text
// background from GetControlColors would differ from the brush.
void CSkTextEdit::SetSkin(const SSkEditSkin& record) {
  SkinState().Set(record);
  RemakeBrush(Brush(), record.BackColor);
}

// The result of the forwarding is ignored and the base class still gets the move, so the edit's
// own mouse handling goes on.
bool CSkTextEdit::BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MOUSEMOVE && IsOpen()) CGSkForwardPointerMove(control, owner_, wParam, lParam);
  return CTextEdit::BeforeMessage(control, message, wParam, lParam, result);
}

bool CSkTextEdit::GetControlColors(HWND control, COLORREF* text, COLORREF* back) {
  // Both outputs stay untouched on false, so the caller must not read them then.
  if (!IsOpen()) return false;
  *text = GetSkin().TextColor;
  *back = GetSkin().BackColor;
  return true;
}

void CSkTextEdit::AfterPaint(HWND control, CDC* dc) {
  const SSkEditSkin& s = GetSkin();
  DrawClientFrame(control, dc, s.FrameLeftColor, s.FrameTopColor, s.FrameRightColor, s.FrameBottomColor);
}

CBrush& CSkPasswdEdit::Brush() {
  static CBrush brush;
  return brush;
}
const CBrush& CSkPasswdEdit::GetBrush() { return Brush(); }

// The record type is that of CSkTextEdit, but the state and brush are this class's own; a style
// has to set both classes.
void CSkPasswdEdit::SetSkin(const SSkEditSkin& record) {
  SkinState().Set(record);
  RemakeBrush(Brush(), record.BackColor);
}

bool CSkPasswdEdit::BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MOUSEMOVE && IsOpen()) CGSkForwardPointerMove(control, owner_, wParam, lParam);
  return CPasswdEdit::BeforeMessage(control, message, wParam, lParam, result);
}

bool CSkPasswdEdit::GetControlColors(HWND control, COLORREF* text, COLORREF* back) {
  if (!IsOpen()) return false;
  *text = GetSkin().TextColor;
  *back = GetSkin().BackColor;
  return true;
}

void CSkPasswdEdit::AfterPaint(HWND control, CDC* dc) {
  const SSkEditSkin& s = GetSkin();
  DrawClientFrame(control, dc, s.FrameLeftColor, s.FrameTopColor, s.FrameRightColor, s.FrameBottomColor);
}

// ---- Combo

CBrush& CSkCombo::Brush() {
  static CBrush brush;
  return brush;
}
const CBrush& CSkCombo::GetBrush() { return Brush(); }

void CSkCombo::SetSkin(const SSkComboSkin& record) {
  SkinState().Set(record);
  RemakeBrush(Brush(), record.BackColor);
}

bool CSkCombo::BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MOUSEMOVE && IsOpen()) CGSkForwardPointerMove(control, owner_, wParam, lParam);
  return CCombo::BeforeMessage(control, message, wParam, lParam, result);
}

bool CSkCombo::GetControlColors(HWND control, COLORREF* text, COLORREF* back) {
  if (!IsOpen()) return false;
  *text = GetSkin().TextColor;
  *back = GetSkin().BackColor;
  return true;
}

// Covers the whole client area again, so the order counts: the back colour first, then button and
// frames, and the text last.
void CSkCombo::AfterPaint(HWND control, CDC* dc) {
  RECT client{};
  if (!dc || !GetClientRect(control, &client)) return;
  const int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return;
  const SSkComboSkin& s = GetSkin();
  const CGSkinState<SSkComboSkin>& state = SkinState();
  dc->FillSolidRect(client, s.BackColor);
  // In a 100 by 22 combo this is (82, 3)-(98, 19). The width is always 16, so the check below
  // skips the button just for heights of 6 or less.
  RECT button{w - 18, 3, w - 2, h - 3};
  if (RectWidth(button) > 0 && RectHeight(button) > 0) {
    CGDrawNinePatch(dc, button, state.Images(0).Image(), state.Images(0).Mask(), s.Button.FrameWidth,
                    s.Button.FrameHeight, s.Button.EdgeLeft, s.Button.EdgeTop, s.Button.EdgeRight, s.Button.EdgeBottom,
                    0);
    if (s.Arrow.FrameWidth > 0 && s.Arrow.FrameHeight > 0)
      CGDrawStripImageMasked(dc, &button, state.Images(1).Image(), state.Images(1).Mask(), s.Arrow.FrameWidth,
                             s.Arrow.FrameHeight, 0);
  }
  auto frame = [dc](const RECT& r, COLORREF color) {
    if (RectWidth(r) <= 0 || RectHeight(r) <= 0) return;
    dc->FillSolidRect(RECT{r.left, r.top, r.left + 1, r.bottom}, color);
    dc->FillSolidRect(RECT{r.left, r.top, r.right, r.top + 1}, color);
    dc->FillSolidRect(RECT{r.right - 1, r.top, r.right, r.bottom}, color);
    dc->FillSolidRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
  };
  // At 100 by 22 the outer frame runs over columns 1 to 99 and rows 1 to 20, the inner one over
  // columns 2 to 98 and rows 2 to 19.
  frame(RECT{1, 1, w, h - 1}, s.OuterFrameColor);
  frame(RECT{2, 2, w - 1, h - 2}, s.InnerFrameColor);
  // The text of the current selection, or the window text without one.
  CString text;
  const LRESULT selected = SendMessage(control, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected.
  if (selected >= 0) {
    const LRESULT length = SendMessage(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    // An error (-1), an empty item or a length of 65536 and more leaves the text empty, so no
    // buffer is made from a bad length.
    if (length > 0 && length < 0x10000) {
      // The length leaves out the terminating null that CB_GETLBTEXT writes: a 3-character item
      // needs 4 here and is cut back to 3 below.
      std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
      SendMessage(control, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(buffer.data()));
      buffer.resize(static_cast<size_t>(length));
      text = CString(buffer);
    }
  } else {
    text = GetWindowTextString(control);
  }
  RECT textRect{3, 3, w - 20, h - 3};
  if (text.IsEmpty() || RectWidth(textRect) <= 0 || RectHeight(textRect) <= 0) return;
  // Saved after the early return above, so each SaveDC meets its RestoreDC, which also lifts the
  // clip.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(textRect);
  CFont* font = reinterpret_cast<CFont*>(SendMessage(control, WM_GETFONT, 0, 0));
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(s.TextColor);
  RECT inner{textRect.left + 2, textRect.top, textRect.right - 2, textRect.bottom};
  dc->DrawText(text, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (old) dc->SelectObject(old);
  dc->RestoreDC(saved);
}

// ---- Root

CGSkRoot::CGSkRoot(CGCore* parent, int id, uint32_t state, int filled, COLORREF backColor, HWND host,
                   int inPlaceControls)
    : CGRoot(parent, id, state, filled, backColor, nullptr, inPlaceControls) {
  // Attached here because a virtual call made inside CGRoot's constructor would reach CGRoot's own
  // GetInPlaceControlFactory, not the override below.
  if (host) AttachToHost(host);
}

CGSkRoot::CGSkRoot(CGCore* parent, int id, uint32_t state, HWND host, int inPlaceControls)
    : CGRoot(parent, id, state, nullptr, inPlaceControls) {
  if (host) AttachToHost(host);
}

void CGSkRoot::Draw(CDC* dc) {
  RECT r{};
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, GetSkin().BackColor, GetSkin().BackColor, GetSkin().BackColor);
}

COLORREF CGSkRoot::GetBackColor() const { return GetSkin().BackColor; }

void CGSkRoot::SetControlFactory(CGInPlaceControlFactory* factory) { g_controlFactory = factory; }

CGInPlaceControlFactory& CGSkRoot::GetInPlaceControlFactory() const {
  // Looked up at each call, so a new factory affects later requests and leaves controls already
  // made as they are.
  return g_controlFactory ? *g_controlFactory : SkinnedFactory();
}

}  // namespace ost
