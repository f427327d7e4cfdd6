// CGTriangles: the strip of triangle markers under the colour bar of the graph screen. It marks
// the document's marks of the current display group (and those of every group) at their data
// numbers and the two cursors, over an index range from the first to the last data point.
#pragma once

#include <cstdint>

#include "graph/sources/NgMarkRecords.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGTriangles : public CGPrimitive {
  CG_CLASS(CGTriangles, CGPrimitive)

 public:
  CGTriangles(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, INgMarkList* marks,
              int64_t firstCursor, int64_t secondCursor, int64_t minimum, int64_t maximum);

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  void SetMarkList(INgMarkList* marks) { marks_ = marks; }
  void SetCursors(int64_t first, int64_t second) {
    firstCursor_ = first;
    secondCursor_ = second;
  }
  void SetRange(int64_t minimum, int64_t maximum) override {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  // The group whose marks are shown (marks of group -1 always are).
  void SetCurrentGroup(int32_t group) { group_ = group; }
  // x of a position over a strip from `left`, `width` wide: left + 1 + (width - 2) / (max - min)
  // x (p - min); 0 when the range is empty.
  int64_t PositionToX(int64_t position, int64_t left, int64_t width) const;

 private:
  void DrawTriangle(CDC* dc, int64_t x, int top, int bottom, COLORREF colour, bool print) const;

  INgMarkList* marks_;
  int64_t firstCursor_, secondCursor_;
  int64_t minimum_, maximum_;
  int32_t group_ = -1;
};

}  // namespace ost
