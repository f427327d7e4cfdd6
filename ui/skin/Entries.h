// The skinned entry fields and numeric displays: text and number fields, a path field, the
// drop-down fields, the date field, the up/down fields and the read-only number. Editing,
// ranges, formats and events are the framework widgets'; these draw flat in the skin's colours
// (the Disabled ones unless shown and enabled along the whole path).
#pragma once

#include "ui/framework/Calendar.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/Digital.h"
#include "ui/framework/TextEntry.h"
#include "ui/skin/ArrowButtons.h"
#include "ui/skin/Skin.h"

namespace ost {

// The entry field face: filled, a flat frame of the field's border width, and the edit text
// (asterisks for a password field) with a margin of 3 inside the frame, clipped.
void CGSkDrawEntryField(CDC* dc, CGTextEdit* field, const SSkEntrySkin& skin, const CString& text);

#define CG_SK_ENTRY(Name, Base)                      \
  class Name : public Base {                         \
    CG_CLASS(Name, Base)                             \
    CG_SKIN_RECORD(SSkEntrySkin)                     \
                                                     \
   public:                                           \
    using Base::Base;                                \
    void Draw(CDC* dc) override {                    \
      CString text;                                  \
      GetEditText(&text);                            \
      CGSkDrawEntryField(dc, this, GetSkin(), text); \
    }                                                \
  };

CG_SK_ENTRY(CGSkText, CGText)
CG_SK_ENTRY(CGSkValue, CGValue)
CG_SK_ENTRY(CGSkIntValue, CGIntValue)
CG_SK_ENTRY(CGSkIntValueEx, CGIntValueEx)

#undef CG_SK_ENTRY

// A path field drawn shortened to its width; it keeps the full path.
class CGSkFilePathText : public CGSkText {
  CG_CLASS(CGSkFilePathText, CGSkText)

 public:
  using CGSkText::CGSkText;
  void Draw(CDC* dc) override;
};

// The drop-down face: flat frame, the button nine-patch and arrow in a 16-pixel column at the
// right inside the frame (frame 0 enabled, 1 not; narrower in a field too narrow for it), the
// shown text beside it with a margin of 4, clipped.
void CGSkDrawComboField(CDC* dc, CGComboBox* field, const CGSkinState<SSkComboBoxSkin>& skin, int alignment);

class CGSkComboBox : public CGComboBox {
  CG_CLASS(CGSkComboBox, CGComboBox)
  CG_SKIN_RECORD(SSkComboBoxSkin)

 public:
  using CGComboBox::CGComboBox;
  void Draw(CDC* dc) override;
};

class CGSkComboBoxEx : public CGComboBoxEx {
  CG_CLASS(CGSkComboBoxEx, CGComboBoxEx)
  CG_SKIN_RECORD(SSkComboBoxSkin)

 public:
  using CGComboBoxEx::CGComboBoxEx;
  void Draw(CDC* dc) override;
};

// The date field: its three number fields and two separators in the skin's colours, laid out
// anew at every paint by the font size mode (gap 3, widths 32, 5, 16, 5, 16; doubled in Large).
class CGSkCalendar : public CGCalendar {
  CG_CLASS(CGSkCalendar, CGCalendar)
  CG_SKIN_RECORD(SSkComboBoxSkin)

 public:
  using CGCalendar::CGCalendar;
  void Draw(CDC* dc) override;
  void DrawDropButton(CDC* dc, const RECT& button) override;
  // The button's width at the right end, two pixels inside the frame.
  RECT GetDropButtonRect() const override;
  // Places the parts in one row at y = frame width from x = frame width + gap.
  void LayoutParts();
};

// The up/down fields: flat frame and fill, the value right-aligned left of the up button; made
// with the skinned volume buttons in the places of the plain ones.
class CGSkDigitalVolume : public CGDigitalVolume {
  CG_CLASS(CGSkDigitalVolume, CGDigitalVolume)
  CG_SKIN_STATE(SSkDigitalVolumeSkin)
  // Also hands the buttons to the skinned volume buttons.
  static void SetSkin(const SSkDigitalVolumeSkin& record);

 public:
  CGSkDigitalVolume(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  void Draw(CDC* dc) override;
};

class CGSkDigitalVolume64 : public CGDigitalVolume64 {
  CG_CLASS(CGSkDigitalVolume64, CGDigitalVolume64)
  CG_SKIN_STATE(SSkDigitalVolumeSkin)
  static void SetSkin(const SSkDigitalVolumeSkin& record);

 public:
  CGSkDigitalVolume64(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  CGSkDigitalVolume64(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF textColor,
                      COLORREF fillColor, COLORREF topLeftColor, COLORREF bottomRightColor);
  void Draw(CDC* dc) override;
};

// A read-only number: flat frame and fill, the value with a margin of 4 in its alignment.
class CGSkIntDigital : public CGIntDigital {
  CG_CLASS(CGSkIntDigital, CGIntDigital)
  CG_SKIN_RECORD(SSkEntrySkin)

 public:
  using CGIntDigital::CGIntDigital;
  void Draw(CDC* dc) override;
};

// A one-line entry that keeps only texts a file could be named (CGFileNameText's rule, which
// also refuses "." and ".."): a refused commit is dropped and the field keeps its text.
class CGSkFileNameText : public CGSkText {
  CG_CLASS(CGSkFileNameText, CGSkText)

 public:
  using CGSkText::CGSkText;
  void SetEditText(const CString& text) override;
};

}  // namespace ost
