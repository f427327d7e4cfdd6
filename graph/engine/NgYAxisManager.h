// CGNgYAxisManager: the value axes of a waveform area, its children, placed in columns left of
// the plot. A zone layout gives every axis its vertical band (full, slide, auto or free zone);
// axes whose bands overlap stand side by side in separate columns, the others share one; the
// highest column stands at the left and column 0 next to the plot. A column is as wide as its
// widest labels need.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/engine/NgYAxis.h"
#include "ui/framework/Primitive.h"

namespace ost {

// Display kinds: the zone layouts.
inline constexpr int kNgZoneFull = 1;
inline constexpr int kNgZoneSlide = 2;
inline constexpr int kNgZoneAuto = 3;
inline constexpr int kNgZoneFree = 4;

class CGNgYAxisManager : public CGPrimitive {
  CG_CLASS(CGNgYAxisManager, CGPrimitive)

 public:
  CGNgYAxisManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // The plot's top and height the bands are fractions of.
  void SetPlotArea(int64_t top, int64_t height) {
    plotTop_ = top;
    plotHeight_ = height;
  }
  void SetDisplayKind(int kind);
  int GetDisplayKind() const { return displayKind_; }
  void LayoutFullZone();
  void LayoutSlideZone();
  void LayoutAutoZone();
  void LayoutFreeZone();
  // Columns from the rectangles of the previous layout: -1 for an axis not shown.
  void AssignColumns();
  void Layout() override { LayoutColumns(); }
  void LayoutColumns();
  // LayoutColumns, then the right edge of an axis in column 0 plus 5 (5 when column 0 is empty).
  int64_t LayoutAndGetWidth();
  // The axes of column c and those of the selected axis's column exchange their columns.
  void SwapWithSelectedColumn(int c);
  int ColumnOf(int index) const;
  // The width of a column whose widest label is L characters.
  static int64_t ColumnWidth(int labelWidth, double characterWidth, bool expanded);

  CGNgYAxis* GetAxis(int i) const;
  int GetAxisCount() const;
  void SetSelectedAxis(int i) { selected_ = i; }
  int GetSelectedAxis() const { return selected_; }

 private:
  int CountShown() const;

  int64_t plotTop_ = 0;
  int64_t plotHeight_ = 0;
  int displayKind_ = kNgZoneFull;
  int selected_ = 0;
};

}  // namespace ost
