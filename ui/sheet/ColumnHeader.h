// The column header of a sheet: the bar above the sheet screen that shows every column's title
// following the horizontal scroll. Titles that act as buttons can be pressed (the click fires
// event 8 on the column); the right edge of a resizable column's title is a grip that resizes
// it within its width limits, and a double click on the grip restores the default width; the
// row-title column's title selects all rows, or clears the selection when all are selected.
#pragma once

#include <cstdint>

#include "ui/sheet/SheetArray.h"

namespace ost {

class CGSColumn : public CGSheetGadget {
  CG_CLASS(CGSColumn, CGSheetGadget)

 public:
  // At (0, 0), width 0 (the sheet places it); registers as the sheet's column-title bar.
  CGSColumn(CGCore* sheet, int id, uint32_t state, int height);
  ~CGSColumn() override;
  void Detach() override;

  // The pressed column's title in the released (pressed) look, and the row-title column's
  // title over it when that is another gadget.
  virtual void DrawReleasedTitle(CDC* dc);
  virtual void DrawPressedTitle(CDC* dc);
  // One title cell: framed in the raised title colours; a title button of a column that is not
  // shown and enabled is engraved.
  virtual void DrawTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                             const CString& text);
  // The same sunken, the enabled text in the pressed colour.
  virtual void DrawPressedTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                                    const CString& text);
  virtual void DrawHoverTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                                  const CString& text);

  // Points in the header's parent coordinates (the sheet's).
  CGSheetArray* TitleGadgetAt(const CGPoint64& point) const;
  CGSheetArray* ResizeTargetAt(const CGPoint64& point) const;
  bool IsOverTitle(const CGSheetArray* gadget, const CGPoint64& point) const;
  CGSheetArray* GetPressedTitle() const { return pressedTitle_; }
  // A column that goes is no longer pressed or resized (nor anything a derived header keeps).
  virtual void ForgetColumn(const CGSheetArray* column) {
    if (pressedTitle_ == column) pressedTitle_ = nullptr;
    if (resizeTarget_ == column) resizeTarget_ = nullptr;
  }
  CGSheetArray* GetResizeTarget() const { return resizeTarget_; }

  void Draw(CDC* dc) override;
  // Never over the horizontal scroll bar.
  void GetVisibleRect(RECT* out) const override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnMouseOver(const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  // The title click: event 8 on the column; the row-title column's title toggles select-all.
  void OnAction() override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 protected:
  CGSheetScreen* Screen() const;
  CGPrimitive* RowTitle() const;
  void ShowPressedLook(bool pressed);
  void RedrawSheet();

  CGSheetArray* pressedTitle_ = nullptr;
  CGSheetArray* resizeTarget_ = nullptr;
  CGPoint64 lastPoint_;
};

}  // namespace ost
