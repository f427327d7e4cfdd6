// CGNgCursorValueEx: the compact value box of the extended cursor, tied to the cursor line by a
// 20-pixel leader, with a triangle colour mark, outlined texts (a one-pixel halo in the inverted
// colour) and icons before the minimum and the maximum of a min/max sample. Its colours and
// icons come from the cursor skin (NgGraphCursor.h); its width on screen and on paper is shared
// by every extended box and set by the extended cursor before each layout.
#pragma once

#include "graph/engine/NgCursorValue.h"

namespace ost {

class CGNgCursorValueEx : public CGNgCursorValue {
  CG_CLASS(CGNgCursorValueEx, CGNgCursorValue)

 public:
  using CGNgCursorValue::CGNgCursorValue;

  static void SetBoxWidth(int width);
  static int GetBoxWidth();
  static void SetPrintBoxWidth(int width);
  static int GetPrintBoxWidth();
  // Both widths back to the plain box's 90 pixels.
  static void ResetBoxWidths();

  // Height 60 in the Large font mode, else 30; the shared width; beside the anchor.
  void Layout() override;
  void Draw(CDC* dc) override;
  // The parent's: the leader outside the box is drawn too.
  void GetVisibleRect(RECT* out) const override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  CGPoint64 GetAnchor() const { return CGPoint64(GetAnchorX(), GetAnchorY()); }
  bool GetSide() const { return IsRightSide(); }
  // The box's left and right, widened by the leader on the cursor's side.
  void GetExtentX(int64_t& left, int64_t& right) const;
  void GetPrintExtentX(int64_t& left, int64_t& right) const;
  // Moves the box to the other side of the line (by the shared width + 40 pixels, on paper the
  // print width + 40 x print scale) and answers the new side.
  bool FlipSide();
  bool FlipPrintSide();

 private:
  // The text drawn four times offset by one pixel in the inverted colour, then in place.
  static void DrawHaloText(CDC* dc, int x, int y, uint32_t align, COLORREF colour, CGFont* font, const CString& text);
};

}  // namespace ost
