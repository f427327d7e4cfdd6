// The skinned column kinds: each keeps its plain base's storage, texts, events, editing and
// printing and draws its cells on screen from the sheet skin (CGSkSheet's cell drawing), with
// alternating shading from an even row 0.
#pragma once

#include "ui/sheet/Digitals.h"
#include "ui/sheet/Labels.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

// Row 0, 2, 4 ... is even.
inline bool CGSkEvenRow(int64_t row) { return (row & 1) == 0; }

// Labels in the skin's cell frame and text, inner margin 4, in the column's alignment.
class CGSkSLabels : public CGSLabels {
  CG_CLASS(CGSkSLabels, CGSLabels)

 public:
  using CGSLabels::CGSLabels;
  bool CoversCells() const override { return true; }
  void DrawRow(CDC* dc, int64_t row) override;
  // Every visible row, also while the column is scrolled out of the parent's view.
  void Draw(CDC* dc) override;

 protected:
  // The frame and the text of one cell.
  void DrawSkinCell(CDC* dc, const RECT& r, int64_t row, const CString& text);
};

// Values or status words in the skin's cell frame, right aligned with inner margin 5.
class CGSkSDigitals : public CGSDigitals {
  CG_CLASS(CGSkSDigitals, CGSDigitals)

 public:
  using CGSDigitals::CGSDigitals;
  bool CoversCells() const override { return true; }
  void DrawRow(CDC* dc, int64_t row) override;
  void Draw(CDC* dc) override;
};

}  // namespace ost
