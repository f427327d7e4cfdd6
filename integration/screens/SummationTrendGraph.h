// One period of integration data as lines: each channel of the group a line through its column
// values in its colour, channel 0 drawn last so that it lies on top, over the same column
// geometry as the bar graph, with a vertical cursor line. A line ends at the last row the data
// holds: columns without data are not drawn through.
#pragma once

#include "platform/CString.h"
#include "ui/skin/Containers.h"

namespace ost {

class ISummationGraphData;
class CGSummationTAxis;
class CGSummationYAxis;

// A polyline with a round marker at each point on a value scale (negative values on the zero
// line). A point at or right of `rightLimit` ends the line with a segment to the limit at that
// point's height.
void CGDrawMarkedPolyline(CDC* dc, int penWidth, int markerSize, int extent, int zeroLine, double minimum,
                          double maximum, int rightLimit, int count, const int* positions, const double* values,
                          COLORREF color);

class CGSummationTrendGraph : public CGSkGroup {
  CG_CLASS(CGSummationTrendGraph, CGSkGroup)

 public:
  explicit CGSummationTrendGraph(CGCore* parent);

  // The time axis (period kind 0) and one value axis [0, 10].
  virtual void Build();

  void SetDocument(ISummationGraphData* document) { document_ = document; }
  void SetGroup(int group) { group_ = group; }
  void SetPeriodKind(int kind);
  void SetPeriodDate(int year, int month, int day);
  // [0, 1.1 x maximum].
  void SetValueMax(double maximum);
  void SetUnitText(const CString& text);
  void SetCursorVisible(bool visible) { cursorShown_ = visible; }
  bool GetCursorVisible() const { return cursorShown_; }
  void SetCursorColumn(int column) { cursorColumn_ = column; }
  int GetCursorColumn() const { return cursorColumn_; }
  void SetCursorColor(COLORREF color) { cursorColor_ = color; }
  // Through the graph area; without one the graph keeps it.
  void SelectColumn(int column);
  int GetAxisWidth() const;

  CGSummationTAxis* GetTimeAxis() const;
  CGSummationYAxis* GetValueAxis() const;
  // The column under a point in window coordinates, -1 for none.
  int ColumnAt(int x, int y) const;

  void Draw(CDC* dc) override;
  void Layout() override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  void DrawLines(CDC* dc, bool print);

  int kind_ = 0;
  int year_ = 1990;
  int month_ = 1;
  int day_ = 1;
  int cursorColumn_ = 0;
  bool cursorShown_ = false;
  COLORREF cursorColor_ = 0x02FF0000;
  int group_ = 0;
  ISummationGraphData* document_ = nullptr;
};

}  // namespace ost
