// The small widgets of the display-setting sheet: the Title column (a check box in front of each
// text), the paste toggles under the columns (a button whose frame shows its on/off value), one
// radio column of the meter box, the channel column (push buttons carrying a channel index) and
// the scroll area that holds the two toolbar rows under the rows.
//
// Their images come from the process-wide copies of the display-setting styles
// (ui/framework/DisplaySettingStyles.h), read when drawing, so a style switch shows at the next
// paint. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Scroll.h"
#include "ui/sheet/RowArray.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/SkinEntryColumns.h"
#include "ui/skin/SkinToggleColumns.h"

namespace ost {

class CDC;
class CGFont;

// The longest prefix of the text (in UTF-16 units, never half a surrogate pair) whose width in
// the font plus `slack` pixels is at most `room`: one measurement of the text gives the extent
// of every prefix, and a binary search over them finds the cut.
int CGDSFittingPrefixLength(CDC* dc, CGFont* font, const CString& text, int room, int slack = 6);

// The text column with a check per row: checked rows show their own text, unchecked rows show
// it greyed. A click on the box of a checked row clears the check; any other click on an enabled
// row checks it and opens the editor.
class CGDSSkSCheckTexts : public CGSkSTexts {
  CG_CLASS(CGDSSkSCheckTexts, CGSkSTexts)

 public:
  CGDSSkSCheckTexts(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                    unsigned titleId, int maxLength);
  CGDSSkSCheckTexts(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth, int fontSize,
                    const char16_t* title, int maxLength);

  void Draw(CDC* dc) override;
  void DrawRow(CDC* dc, int64_t row) override;
  // Fires event 12, then opens the text (or password) editor over the cell right of the box.
  void BeginEdit() override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  // The check of a row (0 or 1); rows outside the column are ignored.
  void SetRowInt(int64_t row, int value) override;
  void GetRowInt(int64_t row, int* out) const override;

  // The check box of a cell rectangle (any coordinates): the cell less the frame, then a square
  // of the inner height less 4, 2 pixels in.
  RECT CheckBoxOf(const RECT& cell) const;

 private:
  void DrawCheckCell(CDC* dc, const RECT& r, int64_t row);
  CGRowArray<int> checks_{0};
};

// A toggle button whose frame follows its value: the off face, or the on face with the overlay
// image (style flag 0x10) or the button's own icon. A release inside flips the value and fires
// event 1; a release outside keeps it.
class CGDSSkTogChangableIcon : public CGSkIconButton {
  CG_CLASS(CGDSSkTogChangableIcon, CGSkIconButton)

 public:
  static constexpr uint32_t kOverlayStyle = 0x10;

  CGDSSkTogChangableIcon(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameStyle,
                         int imageMode, int iconWidth, int iconHeight, int imageId, int maskId, int value);

  void SetValue(int value) override { value_ = value ? 1 : 0; }
  int GetValue(int* out) const override {
    *out = value_;
    return CG_VALUE_OK;
  }
  using CGSkIconButton::GetValue;
  using CGSkIconButton::SetValue;
  // Flips the value, fires event 1 and shows the new face.
  void OnAction() override;
  void DrawSkin(CDC* dc, uint32_t state, int pressed, int hover) override;

 private:
  int value_;
};

// One radio column of the meter box: the radio mark, then the first (flag 1) or second (flag 0)
// meter icon of the style.
class CGSkSMeterRadioButtons : public CGSkSRadioIconButtons {
  CG_CLASS(CGSkSMeterRadioButtons, CGSkSRadioIconButtons)

 public:
  CGSkSMeterRadioButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                         int fontSize, const char16_t* title, int firstIcon);
  int GetIconFlag() const { return firstIcon_; }

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  int firstIcon_;
};

// Push buttons whose rows carry a number besides their text (-1 until set).
class CGDSSkSValueButtons : public CGSkSPushButtons {
  CG_CLASS(CGDSSkSValueButtons, CGSkSPushButtons)

 public:
  CGDSSkSValueButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                      int bevelWidth, int alignment, int fontSize, unsigned titleId);
  CGDSSkSValueButtons(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                      int bevelWidth, int fontSize, const char16_t* title);

  // Rows outside 0 to row count - 1 are ignored; reading one leaves the out value unchanged.
  void SetRowInt(int64_t row, int value) override;
  void GetRowInt(int64_t row, int* out) const override;

 private:
  CGRowArray<int> values_{-1};
};

// The scroll area of the toolbar rows: filled with its background colour; a layout keeps the
// scroll position within the content.
class CGDSToolBarScroll : public CGScroll {
  CG_CLASS(CGDSToolBarScroll, CGScroll)

 public:
  using CGScroll::CGScroll;
  void Draw(CDC* dc) override;
  void Layout() override;
};

}  // namespace ost
