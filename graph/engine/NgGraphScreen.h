// CGNgGraphScreen: the plot area of the trend graph. It owns the data manager with the display
// buffers, holds one waveform painter per channel place, the cursor, the alarm-mark strip and
// (when built by a factory) the image manager; it decides when the buffers are refilled, paints
// everything in a fixed order on screen and on paper, and tells each painter and alarm group
// where its data may be drawn.
//
// Screen paint, clipped to the visible rectangle: background; the time axis's out-of-data bands;
// the image bar's baseline; the grid of the selected value axes; the time grid; the trip lines;
// the image bar; then the alarm marks and the painters in draw order (the selected channel on
// top, the channels of its value axis just under it, the others below); then the mark lines,
// the cursor and the image manager. With no channel selected (index below 0) no waveform and no
// alarm mark is drawn. Paper prints the same parts in the same order.
//
// The value axes, trip lines and mark lines belong to other parts of the graph; the screen reaches
// them through the abstract classes it is given (INgValueAxes, INgTripLines, INgMarkLines) and
// draws without any that are missing.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/PreciseTime.h"
#include "graph/GraphScreen.h"
#include "graph/engine/NgDataManager.h"
#include "graph/sources/NgDisplayRecords.h"

namespace ost {

class CGNgAlarmGroupManager;
class CGNgAlarms;
class CGNgGraphData;
class CGNgImageBand;
class CGNgTAxis;
class CGNgYAxis;
class IGraphFactory;
class INgMarkLines;
class INgTripLines;

// The value axes of the waveform area, by the index the display states name.
class INgValueAxes {
 public:
  virtual ~INgValueAxes() = default;
  virtual int GetYAxisCount() const = 0;
  // Null for an index without an axis.
  virtual CGNgYAxis* GetYAxisAt(int index) const = 0;
};

// The plot screen a framework element is, as a clip calculator; null for any other element.
IDataClipRectCalculator* NgClipCalculatorOf(const CGCore* element);

class CGNgGraphScreen : public CGGraphScreen, public IDataClipRectCalculator {
  CG_CLASS(CGNgGraphScreen, CGGraphScreen)

 public:
  CGNgGraphScreen(CGCore* parent, int id, uint32_t state);
  ~CGNgGraphScreen() override;
  CGNgGraphScreen(const CGNgGraphScreen&) = delete;
  CGNgGraphScreen& operator=(const CGNgGraphScreen&) = delete;

  // ---- Building and binding
  // Data manager, count painters (hidden, line width 1) and the alarm strip with count groups.
  void Build(int count);
  // The same through the factory, with the cursor and the image manager, which builds itself.
  virtual void BuildWithFactory(IGraphFactory* factory, int count);
  void BindChannels(int count, CGNgChannel* const* channels);
  // Painter and alarm group i take the buffer of the channel state i names, its colour and
  // shown flag; the painter draws against the value axis the state names.
  void SetDisplayStates(int count, const SNgChannelDisplayState* states);
  void SetSelection(int axisGroup, int channel);
  void SetTimeAxis(int count, CGNgTAxis* axis);
  void SetValueAxes(INgValueAxes* axes) { valueAxes_ = axes; }
  void SetTripLines(INgTripLines* trips) { tripLines_ = trips; }
  void SetMarkLines(INgMarkLines* marks) { markLines_ = marks; }
  void SetLabelKind(int kind);
  void SetSkinFlag(int flag);
  void SetPrintLineWidth(int width);
  void SetImageBarPrintHeight(int height);
  void SetVisibleSpan(const SPreciseTime& start, const SPreciseTime& end);
  double GetVisibleSpan() const { return visibleSpan_; }
  void ShowAlarms(bool shown);
  void SetForceUpdate() { forceUpdate_ = true; }

  // ---- Buffers
  // False when the range is the stored one (to 0.1 ms) and no update is forced; otherwise
  // stores it, clears the force flag and answers true.
  virtual bool SetUpdateRange(const SPreciseTime& start, const SPreciseTime& end);
  // Refills the buffers for the time axis's visible range when it changed or a binding forces
  // it. Answers whether the buffers were refilled.
  bool UpdateBuffers();

  // Whether any buffer would refill fully for the visible range (instead of shifting).
  bool NeedsFullRefill() const;
  // Refills every buffer for the visible range without the heavy-load decision or progress.
  void RefillBuffers();

  // ---- Queries
  bool IsAxisSelected(int axis) const;
  int GetSelectedAxisGroup() const { return selectedAxisGroup_; }
  int GetAlarmRowPrintAllowance() const;
  CGNgDataManager* GetDataManager() const { return dataManager_; }
  CGNgAlarmGroupManager* GetNgAlarmManager() const { return alarms_; }
  CGNgImageBand* GetImageManager() const { return imageManager_; }
  CGNgGraphData* GetNgPainter(int index) const;
  CGNgTAxis* GetNgTimeAxis() const { return timeAxis_; }
  // The painters (with their alarm groups) in draw order: the selected channel first, the
  // others of its value axis next, every other shown painter last, each group in child order.
  void GetDrawOrder(std::vector<int>* order) const;
  // The sum of the shown painters' sample counts over a range given in either order.
  int64_t CountShownSamples(const SPreciseTime& a, const SPreciseTime& b) const;

  // ---- IDataClipRectCalculator: the visible rectangle, narrowed to the time axis's data range.
  void CalcDataClipRect(RECT& rect, INgTAxis* timeAxis) override;

  // ---- Drawing
  void Draw(CDC* dc) override;
  void Paint(CDC* dc) override;
  void SetForeColor(COLORREF color) override;
  // The image manager is hit before the other children.
  CGPrimitive* ChildAt(const CGPoint64& point, uint32_t bits) const override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // After the visible range moved by dx pixels (positive: later times): the buffers are
  // updated, the picture in the context moves by -dx and only the strip that came into view is
  // drawn; a move of three quarters of the width or more repaints the whole screen.
  void ScrollView(CDC* dc, int64_t dx);
  // The shown painters in draw order, the selected one last.
  void PaintPainters(CDC* dc);
  // The strip [x, x + width) of the plot, repainted where a cursor left it.
  void DrawBackground(CDC* dc, int64_t x, int64_t width) override;
  void SetPainterLineWidth(int width) override;
  // Painters and the alarm strip fill the screen; the content is the screen itself.
  void Layout() override;
  void UpdateContentSize() override;

 private:
  // The grids of the selected value axes and the time axis, then the trip lines, over r.
  void DrawGridsAndTrips(CDC* dc, const RECT& r, int left, int right, bool paper);

  double visibleSpan_ = 1.0;
  int selectedAxisGroup_ = -1;
  bool forceUpdate_ = false;
  SPreciseTime updateStart_, updateEnd_;
  CGNgDataManager* dataManager_ = nullptr;
  CGNgImageBand* imageManager_ = nullptr;
  CGNgAlarmGroupManager* alarms_ = nullptr;
  CGNgTAxis* timeAxis_ = nullptr;
  INgValueAxes* valueAxes_ = nullptr;
  INgTripLines* tripLines_ = nullptr;
  INgMarkLines* markLines_ = nullptr;
};

}  // namespace ost
