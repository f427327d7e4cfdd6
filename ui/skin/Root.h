// The skinned root and its native in-place controls.
//
// CGSkRoot is the root of every skinned screen: its background is the skin's (whatever colour it
// was made with), and the in-place controls it lends are the skinned ones below. CSkTextEdit and
// CSkPasswdEdit draw a 1-pixel frame in the skin's four frame colours over the edit, CSkCombo
// draws its field, button and frames from the skin; while a control is open for an element they
// paint in the skin's text and background colours, while closed in the control's own. A pointer
// move over an open control of a skinned screen is handed to the root (the host gets no mouse
// messages while the pointer is over a child window), so that hover looks end under it.
#pragma once

#include <memory>

#include "platform/gdi/GdiObjects.h"
#include "ui/framework/InPlaceControls.h"
#include "ui/framework/Root.h"
#include "ui/skin/Skin.h"

namespace ost {

// Hands a pointer move at a point of an open in-place control to the owner's root when that root
// is skinned, in the host's client coordinates; false when nothing was handed on.
bool CGSkForwardPointerMove(HWND control, CGPrimitive* owner, WPARAM keyFlags, LPARAM point);

class CSkTextEdit : public CTextEdit {
  CG_SKIN_STATE(SSkEditSkin)
  // Copies the record and makes the class's brush of its BackColor anew.
  static void SetSkin(const SSkEditSkin& record);
  // The class's brush: one solid brush of BackColor, empty before the first style.
  static const CBrush& GetBrush();
  // Deletes the brush (with the skin reset).
  static void DeleteBrush() { Brush().DeleteObject(); }

 public:
  using CTextEdit::CTextEdit;

 protected:
  bool BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  bool GetControlColors(HWND control, COLORREF* text, COLORREF* back) override;
  void AfterPaint(HWND control, CDC* dc) override;

 private:
  static CBrush& Brush();
};

class CSkPasswdEdit : public CPasswdEdit {
  CG_SKIN_STATE(SSkEditSkin)
  static void SetSkin(const SSkEditSkin& record);
  static const CBrush& GetBrush();
  // Deletes the brush (with the skin reset).
  static void DeleteBrush() { Brush().DeleteObject(); }

 public:
  using CPasswdEdit::CPasswdEdit;

 protected:
  bool BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  bool GetControlColors(HWND control, COLORREF* text, COLORREF* back) override;
  void AfterPaint(HWND control, CDC* dc) override;

 private:
  static CBrush& Brush();
};

class CSkCombo : public CCombo {
  CG_SKIN_STATE(SSkComboSkin)
  static void SetSkin(const SSkComboSkin& record);
  static const CBrush& GetBrush();
  // Deletes the brush (with the skin reset).
  static void DeleteBrush() { Brush().DeleteObject(); }

 public:
  using CCombo::CCombo;

 protected:
  bool BeforeMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  bool GetControlColors(HWND control, COLORREF* text, COLORREF* back) override;
  // The field as the skin draws it: back colour, the button's nine-patch and arrow at
  // (w - 18, 3)-(w - 2, h - 3), the outer and inner frames, then the text clipped to
  // (3, 3)-(w - 20, h - 3) (nothing of it when the combo is narrower than that).
  void AfterPaint(HWND control, CDC* dc) override;

 private:
  static CBrush& Brush();
};

// Draws as the plain month calendar; it takes no skin colours.
class CSkCalendar : public CCalendar {
 public:
  using CCalendar::CCalendar;
};

// The factory of the skinned controls.
class CGSkInPlaceControlFactory : public CGInPlaceControlFactory {
 public:
  std::unique_ptr<CTextEdit> MakeTextEdit(CGRoot* root) override { return std::make_unique<CSkTextEdit>(root); }
  std::unique_ptr<CPasswdEdit> MakePasswordEdit(CGRoot* root) override { return std::make_unique<CSkPasswdEdit>(root); }
  std::unique_ptr<CCombo> MakeCombo(CGRoot* root) override { return std::make_unique<CSkCombo>(root); }
  std::unique_ptr<CCalendar> MakeCalendar(CGRoot* root) override { return std::make_unique<CSkCalendar>(root); }
};

class CGSkRoot : public CGRoot {
  CG_CLASS(CGSkRoot, CGRoot)
  CG_SKIN_RECORD(SSkRootSkin)

 public:
  // The root part is made without a host; with one the skinned root then attaches itself, so
  // that its controls are the skinned ones.
  CGSkRoot(CGCore* parent, int id, uint32_t state, int filled, COLORREF backColor, HWND host, int inPlaceControls);
  CGSkRoot(CGCore* parent, int id, uint32_t state, HWND host, int inPlaceControls);

  // Fills the root's rectangle with the skin's BackColor.
  void Draw(CDC* dc) override;
  // The skin's BackColor, whatever colour the root was made with.
  COLORREF GetBackColor() const override;

  // The factory every skinned root makes its controls through; null (the default) makes the
  // skinned controls. Tests put scripted controls in their place here.
  static void SetControlFactory(CGInPlaceControlFactory* factory);

 protected:
  CGInPlaceControlFactory& GetInPlaceControlFactory() const override;
  // The skinned edits are made with a border.
  uint32_t GetInPlaceEditStyle() const override { return WS_BORDER; }
};

}  // namespace ost
