// One period of integration data as stacked bars: a bar per column of the period (hour, weekday,
// day of the month, month) over the time axis, each stacking the group's channels in their
// colours, and at the right one bar for the whole period on a value axis of its own. While the
// cursor is on, a click picks a column (or the whole-period bar) and the bar under the pointer
// gets a hover frame.
//
//   | left axis | column plot over the time axis | 15 | right axis | whole-period plot | 15 |
#pragma once

#include "platform/CString.h"
#include "ui/skin/Containers.h"

namespace ost {

class ISummationGraphData;
class CGSummationTAxis;
class CGSummationYAxis;

// Draws a stacked bar: channel 0 at the bottom, each channel the band between its cumulative
// height and the one below it (negative values count as 0); a positive channel whose band
// rounds to nothing gets `minimumHeight` pixels.
void CGDrawStackedBar(CDC* dc, int x, int width, int count, const double* values, const COLORREF* colors, int extent,
                      int zeroLine, double minimum, double maximum, int minimumHeight);

class CGSummationBarGraph : public CGSkGroup {
  CG_CLASS(CGSummationBarGraph, CGSkGroup)

 public:
  explicit CGSummationBarGraph(CGCore* parent);

  // The time axis (period kind 0), the left value axis [0, 10] and the right one [0, 100].
  virtual void Build();

  void SetDocument(ISummationGraphData* document) { document_ = document; }
  void SetGroup(int group) { group_ = group; }
  void SetPeriodKind(int kind);
  void SetPeriodDate(int year, int month, int day);
  // [0, 1.1 x column maximum] on the left, [0, 1.1 x period maximum] on the right.
  void SetValueRanges(double columnMaximum, double periodMaximum);
  void SetUnitText(const CString& text);
  void SetCursorVisible(bool visible) { cursorShown_ = visible; }
  bool GetCursorVisible() const { return cursorShown_; }
  void SetCursorColumn(int column) { cursorColumn_ = column; }
  int GetCursorColumn() const { return cursorColumn_; }
  void SetCursorColors(COLORREF cursor, COLORREF hover);
  // Through the graph area, which gives it to both panes; without one the graph keeps it.
  void SelectColumn(int column);
  int GetLeftAxisWidth() const;
  int GetRightAxisWidth() const;

  CGSummationTAxis* GetTimeAxis() const;
  CGSummationYAxis* GetLeftAxis() const;
  CGSummationYAxis* GetRightAxis() const;
  // The column under a point in window coordinates: a column, -1 for the whole-period bar, or
  // kNoColumn.
  static constexpr int kNoColumn = -2;
  int ColumnAt(int x, int y) const;
  // The rectangle of the last hover frame drawn (empty when none).
  const RECT& GetHoverFrame() const { return hoverFrame_; }

  void Draw(CDC* dc) override;
  void Layout() override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnMouseOver(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  struct Geometry;
  // The column bars, cursor and whole-period geometry on screen or paper.
  bool MakeGeometry(bool print, Geometry* g) const;
  void DrawBars(CDC* dc, bool print);
  // The shared column count and axis widths, from the graph area when there is one.
  int ColumnCount() const;
  CGPoint64 ToWindow(const CGPoint64& point) const;

  int kind_ = 0;
  int year_ = 1990;
  int month_ = 1;
  int day_ = 1;
  int cursorColumn_ = 0;
  bool cursorShown_ = false;
  COLORREF cursorColor_ = 0x02FF0000;
  COLORREF hoverColor_ = 0x02FF8000;
  int group_ = 0;
  ISummationGraphData* document_ = nullptr;
  RECT hoverFrame_{};
};

}  // namespace ost
