// CGNgTrip: a trip (an alarm set point of a value axis) on the trend graph, with its label at the
// right of the plot: a box as wide as the trip column with a small arrow whose tip lies on the
// trip line, and the value right-aligned in it. The label is drawn only while the value maps
// inside the axis's value area, above its bottom row. A text too wide for the column takes a
// smaller font, down to 1 pixel, where it is drawn whether it fits or not. In the Large font
// size mode a label that would be cut at the top of the column hangs below the line instead.
//
// The owner axis rows are window rows (page rows on paper), as the trend value axis maps them.
#pragma once

#include <cstdint>

#include "graph/Trip.h"

namespace ost {

class CGNgYAxis;
class CGFont;
class INgValueAxes;

class CGNgTrip : public CGTrip {
  CG_CLASS(CGNgTrip, CGTrip)

 public:
  CGNgTrip(CGCore* parent, int id, uint32_t state, CGYAxis* owner, COLORREF color, int fontHeight, double value);

  // The owner becomes the value axis of that index; unchanged without axes.
  void SetValueAxis(int index, const INgValueAxes* axes);
  void SetShown(bool shown) { SetState(shown ? CG_STATE_ACTIVE : 0); }
  // Shown, its owner a trend value axis, and that axis shown.
  bool IsActive() const;
  CGNgYAxis* GetNgAxis() const;

  // The label's place: window x of the column's left, window y of the value on the owner axis;
  // outside when the value does not map, lies above the value area or on its bottom row or
  // below. The page form likewise.
  void GetLabelPlace(POINT& point, bool& outside) const;
  void GetPrintLabelPlace(POINT& point, bool& outside) const;
  // The label font height for the text in the column: from `start` down while the text is wider
  // than `room`, to 1 at the least.
  static int FitFontHeight(CDC* dc, const CString& text, int start, int room);
  // The contrast colour of a background: black where red, green and blue add up to more than
  // 384, else white.
  static COLORREF ContrastColor(COLORREF background);

  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The trip column's, as on screen: the label spans the column.
  void GetVisiblePrintRect(RECT* out) const override;
  COLORREF GetPrintColor() const override;
  void DrawLabel(CDC* dc) override;
  void DrawLabelIn(CDC* dc, COLORREF color) override;

 private:
  // The label's height on screen: 12, or 24 in the Large font size mode.
  static int LabelHeight();
  int ColumnWidth() const;
};

}  // namespace ost
