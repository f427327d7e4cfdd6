// CGZRSOmitLabels: a skinned label column that shortens a text too wide for its cell to the whole
// characters that fit, draws three dots after it, and offers the whole text as the tooltip while
// the pointer rests on such a row. A text that fits is drawn as CGSkSLabels draws it.
#pragma once

#include "ui/skin/SkinSheetColumns.h"

namespace ost {

class CGZRSOmitLabels : public CGSkSLabels {
  CG_CLASS(CGZRSOmitLabels, CGSkSLabels)

 public:
  using CGSkSLabels::CGSkSLabels;

  void Draw(CDC* dc) override;
  void DrawRow(CDC* dc, int64_t row) override;
  void GetTooltipText(CString* out) const override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;

  // One cell: the skin's frame, the text cut with dots when it does not fit.
  using CGSkSLabels::DrawCell;
  void DrawCell(CDC* dc, const RECT& r, int64_t row, const CString& text);
  int64_t GetHoveredRow() const { return hovered_; }
  // Whether the row's whole text is wider than the column less 4 (it is then cut).
  bool IsRowShortened(int64_t row) const;

 private:
  int64_t hovered_ = -1;
};

}  // namespace ost
