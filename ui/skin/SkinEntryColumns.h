// The skinned entry and button columns: text, value, drop-down choice, push-button and cyclic
// label columns keep their bases' values, editing, events, keyboard handling and printing and
// paint their cells from the sheet skin. The push-button column adds a hover look that follows
// the pointer from row to row (the sheet's hover row).
#pragma once

#include "ui/sheet/ButtonColumns.h"
#include "ui/sheet/Choices.h"
#include "ui/sheet/Labels.h"
#include "ui/sheet/Values.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

// Texts in the skin's cell, 4 pixels inside the frame; a password column shows one '*' per
// character.
class CGSkSTexts : public CGSTexts {
  CG_CLASS(CGSkSTexts, CGSTexts)

 public:
  using CGSTexts::CGSTexts;
  bool CoversCells() const override { return true; }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;

 private:
  void DrawSkinCell(CDC* dc, const RECT& r, int64_t row);
};

// Values right aligned in the skin's cell.
class CGSkSValues : public CGSValues {
  CG_CLASS(CGSkSValues, CGSValues)

 public:
  using CGSValues::CGSValues;
  bool CoversCells() const override { return true; }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;

 private:
  void DrawSkinCell(CDC* dc, const RECT& r, int64_t row);
};

// The skin's cell, a 16-pixel drop-down button with its arrow at the right (the disabled images
// for a row that is not shown and enabled), and the chosen item's text.
void CGDrawSkinComboCell(CDC* dc, const RECT& r, const SSkSComboBoxsSkin& skin, const CGSkinState<SSkSComboBoxsSkin>& state,
                         bool selected, bool even, uint32_t rowState, int frameWidth, CGFont* font,
                         const CString& text);

class CGSkSComboBoxs : public CGSComboBoxs {
  CG_CLASS(CGSkSComboBoxs, CGSComboBoxs)
  CG_SKIN_RECORD(SSkSComboBoxsSkin)

 public:
  using CGSComboBoxs::CGSComboBoxs;
  bool CoversCells() const override { return true; }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
};

class CGSkSComboBoxsEx : public CGSComboBoxsEx {
  CG_CLASS(CGSkSComboBoxsEx, CGSComboBoxsEx)
  CG_SKIN_RECORD(SSkSComboBoxsSkin)

 public:
  using CGSComboBoxsEx::CGSComboBoxsEx;
  bool CoversCells() const override { return true; }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
};

// Push buttons drawn from the face strip: look (0 normal, 1 disabled, 2 pressed, 3 hover) +
// (selected ? 4 : 0) + (odd row ? 8 : 0).
class CGSkSPushButtons : public CGSPushButtons {
  CG_CLASS(CGSkSPushButtons, CGSPushButtons)
  CG_SKIN_RECORD(SSkSPushButtonsSkin)

 public:
  using CGSPushButtons::CGSPushButtons;
  bool CoversCells() const override { return true; }

  virtual void DrawRowHover(CDC* dc, int64_t row);
  void DrawRowNormal(CDC* dc, int64_t row) override;
  void DrawRowPressed(CDC* dc, int64_t row) override;
  void DrawRow(CDC* dc, int64_t row) override { DrawRowNormal(dc, row); }
  // While the press lasts the pressed row under the pointer is pressed; while the pointer is in
  // the column the sheet's hover row is hovered (when enabled); every other row is normal.
  void Draw(CDC* dc) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseOver(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  // An armed release over an enabled row shows it hovered and clicks when it is the pressed row.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;

 private:
  enum Look { kNormal = 0, kPressed = 2, kHover = 3 };
  void DrawLook(CDC* dc, int64_t row, Look look);
  // The row painted in the look into the back buffer and shown.
  void ShowLook(int64_t row, Look look);
};

// The label of the row's index modulo the label count, with the cycle marker at the right;
// without labels the cell shows no text.
class CGSkSCyclicLabels : public CGSCyclicLabels {
  CG_CLASS(CGSkSCyclicLabels, CGSCyclicLabels)
  CG_SKIN_RECORD(SSkSCyclicLabelsSkin)

 public:
  using CGSCyclicLabels::CGSCyclicLabels;
  bool CoversCells() const override { return true; }
  void DrawRowLabel(CDC* dc, int64_t row) override;
  // The current label moved up by half a row and the next one below it, marker image 2.
  void DrawRowRolling(CDC* dc, int64_t row) override;
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;

 private:
  void DrawSkinCell(CDC* dc, const RECT& r, int64_t row, int marker);
};

}  // namespace ost
