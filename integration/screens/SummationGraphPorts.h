// What the integration graphs ask of their surroundings: the graph area that holds both panes
// (the shared column count and value-axis widths, the cursor column), the integration data (a
// group's channels, colours and values), and the screen's axis and grid colours, which the GUI
// style sets.
#pragma once

#include "platform/WinTypes.h"

namespace ost {

class CGCore;

// The graph area of the integration screen, as its graphs see it.
class ISummationGraphArea {
 public:
  virtual ~ISummationGraphArea() = default;
  // Columns of the current period; over both dates while comparison is on.
  virtual int GetColumnCount() const = 0;
  // The widths every pane gives its left and right value axes.
  virtual int GetLeftAxisWidth() const = 0;
  virtual int GetRightAxisWidth() const = 0;
  // A graph was clicked on a column (-1: the whole-period bar).
  virtual void SelectColumn(int column) = 0;
};

// The nearest ancestor of `node` that is a graph area; null without one.
ISummationGraphArea* FindSummationGraphArea(const CGCore* node);

// The integration data, as the graphs read it. Periods: 0 daily, 1 weekly, 2 monthly, 3 yearly.
class ISummationGraphData {
 public:
  virtual ~ISummationGraphData() = default;
  // The member count of a group; -1 when there is no such group.
  virtual int GetGroupChannelCount(int group) const = 0;
  // The colours of the group's first channels (at most `count`); the number written, -1 for a
  // group that does not exist.
  virtual int GetGroupColors(int group, int count, COLORREF* out) const = 0;
  // One column's values of the group's first `count` channels, or the period's totals for
  // column -1; 0 when the period's table has no such row.
  virtual int GetRowValues(int period, int year, int month, int day, int group, int row, int count,
                           double* out) const = 0;
  // One channel's values of the period's rows 0, 1, ...; the number written (at most `count`).
  virtual int GetChannelSeries(int period, int year, int month, int day, int group, int slot, int count,
                               double* out) const = 0;
};

// The colours of the labels, ticks, axis lines and titles of both axes, and of the grid lines
// and plot frames.
COLORREF GetSummationAxisColor();
COLORREF GetSummationGridColor();
void SetSummationAxisColors(COLORREF axis, COLORREF grid);

}  // namespace ost
