// The skinned toggle, radio and group columns: radio marks and toggle icons from the skin, the
// toggle-label column as a check box with a text or as a face that shows on and off, the radio
// box whose option columns paint the marks, and the check-icon-with-value group whose two
// skinned children draw inside the group's frame. Values, clicks, events and printing are the
// plain columns'.
//
// Mark index of a row: on (its value is nonzero) when the row is shown and enabled, else on + 2.
#pragma once

#include "ui/sheet/ButtonColumns.h"
#include "ui/sheet/Toggles.h"
#include "ui/skin/SkinEntryColumns.h"

namespace ost {

class CGSkSRadioButtons : public CGSRadioButtons {
  CG_CLASS(CGSkSRadioButtons, CGSRadioButtons)
  CG_SKIN_RECORD(SSkSRadioButtonsSkin)

 public:
  using CGSRadioButtons::CGSRadioButtons;

 protected:
  // The frame, the mark in the left square and, without a frame, the title beside it.
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
};

class CGSkSRadioIconButtons : public CGSRadioIconButtons {
  CG_CLASS(CGSkSRadioIconButtons, CGSRadioIconButtons)
  CG_SKIN_RECORD(SSkSRadioButtonsSkin)

 public:
  using CGSRadioIconButtons::CGSRadioIconButtons;

 protected:
  // The frame, the mark, and the icon at its own size 2 pixels right of the mark; no text.
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
};

class CGSkSTogIconButtons : public CGSTogIconButtons {
  CG_CLASS(CGSkSTogIconButtons, CGSTogIconButtons)
  CG_SKIN_RECORD(SSkSTogIconButtonsSkin)

 public:
  using CGSTogIconButtons::CGSTogIconButtons;
  bool CoversCells() const override { return true; }

 protected:
  // The column's own strip when it has one, else the skin's icon, centred.
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
};

class CGSkSTogLabelButtons : public CGSTogLabelButtons {
  CG_CLASS(CGSkSTogLabelButtons, CGSTogLabelButtons)
  CG_SKIN_RECORD(SSkSTogLabelButtonsSkin)

 public:
  using CGSTogLabelButtons::CGSTogLabelButtons;

 protected:
  // Check mode: the check image and the text beside it; else the face (on or off) with the text
  // centred, the selection showing only in the fill under the face.
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;
};

// The radio box paints only each row's background; its option columns paint the marks.
class CGSKSRadioBoxs : public CGSRadioBoxs {
  CG_CLASS(CGSKSRadioBoxs, CGSRadioBoxs)

 public:
  using CGSRadioBoxs::CGSRadioBoxs;
  void Draw(CDC* dc) override;
};

class CGSkSCheckIconValues : public CGSCheckIconValues {
  CG_CLASS(CGSkSCheckIconValues, CGSCheckIconValues)

 public:
  // As the plain group, with skinned children (CreateColumns).
  CGSkSCheckIconValues(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                       int fontSize, const char16_t* title, int imageCount, int imageWidth, int imageHeight,
                       int imageId, int maskId);

  // The toggle icon (as wide as a row is high) and the value beside it, both without a frame,
  // in place of any children made before; the group takes the sheet's row count.
  void CreateColumns(int imageCount, int imageWidth, int imageHeight, int imageId, int maskId);
  // Each row's background; the children draw themselves.
  void Draw(CDC* dc) override;
  // The background, then the row of every child shown along its path.
  void DrawRow(CDC* dc, int64_t row) override;
};

}  // namespace ost
