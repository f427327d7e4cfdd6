// CGNgGraph: the trend graph of one display group. A scroll manager that builds, owns and lays
// out the legend list, the trip-line column, the mark row, the mark-note layer, the plot screen
// (data manager, cursor, painters, alarm marks and, when built through a factory, the image
// marks), the time scroll bar and the time axis, in that order, and links the time axis to the
// parts that place items in time. It binds the group's channels, carries selection, styles,
// time ranges and print settings to the parts, scrolls in time by whole pixels (ITimeScroller)
// and answers the legend's print questions (INgGraph).
//
// The legend list is another layer's class made by the graph factory; the graph reaches it only
// through INgLegendList and builds without one when no factory makes it. The value axes belong
// to the waveform area that holds the graph; the graph answers them to the plot screen and the
// trips as INgValueAxes (from the area, or from a source set in its place).
//
// The time scroll bar scrolls in time, not in pixels: the generic re-ranging of the scroll
// manager's bars from the content size is not done (it would hide the bar).
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/Graph.h"
#include "graph/engine/NgGraphIF.h"
#include "graph/engine/NgGraphScreen.h"

namespace ost {

class CGNgChannel;
class CGNgGraphCursor;
class CGNgGraphImageManager;
class CGNgHTScrollBar;
class CGNgImageInfoGroup;
class CGNgMark;
class CGNgMarkManager;
class CGNgMarkNoteManager;
class CGNgTAxis;
class CGNgTripManager;
class CGNgYAxisManager;
class IGraphFactory;
class IMarkTimeStrFormater;
class INgLegendList;
struct SMarkNoteRecord;
struct SNgChannelDisplayState;
struct SNgMarkRecord;
struct SNgYAxisSetting;

class CGNgGraph : public CGGraph, public ITimeScroller, public INgGraph, public INgValueAxes {
  CG_CLASS(CGNgGraph, CGGraph)

 public:
  CGNgGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // ---- Framework
  void Draw(CDC* dc) override;
  void Layout() override;
  void LayoutAll() override;
  void SetForeColor(COLORREF color) override;
  void SetBackColor(COLORREF color) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  void ScalePrintLayout(int scale) override;
  // The frame, then every part from the clip the graph was given: the plot screen and the axes
  // clip to themselves while they print, and the legend and labels printed after them would be
  // cut away. The graph leaves the clip as it found it.
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The time bar keeps the time range it was given.
  void SyncScrollBars() override {}
  // The plot screen only; answers 1.
  virtual int SetScreenMode(int mode);

  // ---- Building and binding
  virtual void BuildPartsWithFactory(IGraphFactory* factory, int legendWidth, int painterCount, int tripAxisCount);
  virtual void BuildParts(int legendWidth, int painterCount, int tripAxisCount) {
    BuildPartsWithFactory(nullptr, legendWidth, painterCount, tripAxisCount);
  }
  virtual void BindChannels(int count, CGNgChannel* const* channels);
  virtual void SetSelection(int axisGroup, int channel);
  virtual void SetPartsValue(int skinFlag);
  virtual void SetChannelLayout(int count, const SNgChannelDisplayState* states, int tripCount,
                                const SNgYAxisSetting* records);
  virtual void SetMarkPrintColours(int count, const COLORREF* colours);
  virtual void SetPrintSpans(const SPreciseTime& spanStart, const SPreciseTime& spanEnd, const SPreciseTime& rangeStart,
                             const SPreciseTime& rangeEnd);
  // The visible range moves to start at t by whole pixels; see the source for the edge rules.
  virtual void ShowTime(const SPreciseTime& t);
  virtual void SetPlotHeight(int height);

  // ---- ITimeScroller, INgGraph, INgValueAxes
  void ScrollTo(const SPreciseTime& time) override { ShowTime(time); }
  int16_t GetLegendLayoutKind() override;
  void GetLegendItemSize(int printScale, int& width, int& height) override;
  bool IsLegendShrunk() override { return legendShrunk_; }
  int GetYAxisCount() const override;
  CGNgYAxis* GetYAxisAt(int index) const override;
  // Answers the value axes from this source instead of the waveform area (null: the area).
  void SetValueAxisSource(const INgValueAxes* source) { axisSource_ = source; }

  // ---- Parts
  CGNgGraphScreen* GetNgPlotScreen() const { return CGCast<CGNgGraphScreen>(GetPlotArea()); }
  CGNgTAxis* GetNgTimeAxis() const;
  CGNgTripManager* GetNgTripManager() const;
  CGNgHTScrollBar* GetTimeScrollBar() const;
  CGNgGraphImageManager* GetImageManager() const;
  CGNgGraphCursor* GetNgCursor() const;
  CGNgMarkManager* GetMarkRow() const { return markRow_; }
  CGNgMarkNoteManager* GetMarkNoteLayer() const { return noteLayer_; }
  CGPrimitive* GetLegendElement() const { return legend_; }
  INgLegendList* GetLegend() const;
  // The value-axis manager of the waveform area that holds the graph; null outside one.
  CGNgYAxisManager* GetValueAxisManager() const;

  // ---- Forwarders to the mark row and the mark-note layer (nothing without the part)
  CGNgMark* AddMark(const SNgMarkRecord& record);
  void RemoveMarkById(int id);
  void RemoveMarksInRange(const SPreciseTime& from, const SPreciseTime& to);
  void UpdateMark(const SNgMarkRecord& record);
  void GetMarkRecords(int& count, SNgMarkRecord* records) const;
  void SetMarks(int count, const SNgMarkRecord* records);
  void SetMarkTimeFormatter(IMarkTimeStrFormater* formatter);
  void SetMarkNotes(int count, SMarkNoteRecord* const* records, const int32_t* autoPlace);

  // ---- Forwarders to the legend list (nothing, or 0, without one)
  void SetChannels(int count, const SNgChannelDisplayState* states, int tripCount, const SNgYAxisSetting* records);
  void GetChannelSettings(int count, SNgYAxisSetting* records);
  int GetLegendListMode() const;
  int GetLegendValue(int which) const;
  void SetLegendListMode(int mode);
  void ShowLegend(bool shown, int first, int second);
  void SetLabelKind(int kind);
  // The first shown channel of an axis group, the group of a channel; -1 without a legend.
  int FindLegendEntry(int axisGroup) const;
  int FindGroupOfChannel(int channel) const;
  // The legend's selection; the outputs stay as they are without a legend.
  void GetLegendSelection(int* axisGroup, int* channel) const;
  // The legend's shown flags and channel rows; the records stay as they are without a legend.
  void GetChannelStates(int count, SNgChannelDisplayState* states);

  // ---- Time
  void SetVisibleRange(const SPreciseTime& start, const SPreciseTime& end);
  void SetScrollRange(const SPreciseTime& start, const SPreciseTime& end);
  void SetDataRange(const SPreciseTime& start, const SPreciseTime& end);
  void GetViewRange(SPreciseTime& start, SPreciseTime& end) const;
  int GetTimeAxisWidth() const;
  int GetTimeAxisPrintWidth() const;
  int GetGridDensity() const;
  void SetGridDensity(int density);
  void SetGridShown(bool shown);
  void SetTickStep(double seconds);
  void SetPrintGridDensity(int density);
  void SetPrintTickStep(double seconds);

  // ---- Plot screen, trips, cursor
  // Answers whether the frame width changed.
  bool SetPrintLineWidths(int frameWidth, int painterWidth, int axisWidth);
  void SetTrips(int count, const SNgYAxisSetting* records);
  void UpdateBuffers();
  void SetCursorState(bool on);
  void GetCursorTimes(SPreciseTime& a, SPreciseTime& b) const;
  void SetCursorTimes(const SPreciseTime& a, const SPreciseTime& b);
  void SetCursorBoxTransparency(int percent);
  void SetCursorShowValues(bool show);
  void SetCursorTwoStateText(bool on);
  void ShowAlarms(bool shown);
  void RelayoutImageBar();
  void SetImageMarks(CGNgImageInfoGroup* group);

  // ---- Print settings
  void SetLegendLayoutKind(int16_t kind) { legendKind_ = kind; }
  void SetLegendPrintSize(int width, int height) { legendPrintWidth_ = width, legendPrintHeight_ = height; }
  void GetLegendPrintSize(int& width, int& height) const { width = legendPrintWidth_, height = legendPrintHeight_; }
  void SetAxisStripPrintRect(const RECT& rect) { stripPrintRect_ = rect; }
  const RECT& GetAxisStripPrintRect() const { return stripPrintRect_; }
  int GetPrintFrameWidth() const { return printFrameWidth_; }
  int16_t GetLegendPrintColumns() const { return legendPrintColumns_; }
  int16_t GetLegendPrintRows() const { return legendPrintRows_; }

 private:
  // The scroll range widened to the shown image marks (the layout pass's second half).
  void WidenScrollRangeToImages();

  CGNgMarkManager* markRow_ = nullptr;
  CGNgMarkNoteManager* noteLayer_ = nullptr;
  CGPrimitive* legend_ = nullptr;
  const INgValueAxes* axisSource_ = nullptr;
  int legendPrintWidth_ = 0;
  int legendPrintHeight_ = 0;
  int16_t legendPrintRows_ = 1;
  int16_t legendPrintColumns_ = 1;
  bool legendShrunk_ = false;
  int16_t legendKind_ = kNgLegendRight;
  int printFrameWidth_ = 1;
  RECT stripPrintRect_{0, 0, 0, 0};
  int layoutNesting_ = 0;
};

}  // namespace ost
