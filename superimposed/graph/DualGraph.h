// CGDualGraph: the graph of the superimposed display. It lays the channels of two sources over
// one plot: the Y axes (the waveform area's) and the trip lines are shared, and everything that
// depends on time is kept per source: a time axis, a time scroll bar, the marks, the mark notes
// and the range comments. Each source shows its own window; the windows move together
// (synchronous mode, 1) or one by one (individual mode, 0), and in individual mode the end of a
// scroll action snaps the offset between them to the common sample step the host gives.
//
// The channel array holds source 0's channels first, then source 1's, with source 0's count
// beside it; display states and value-axis settings come in the same order.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgGraphIF.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/sources/NgDisplayRecords.h"
#include "platform/TimeZone.h"
#include "superimposed/graph/DualGraphHost.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGDualGraphCursor;
class CGDualGraphScreen;
class CGDualHScrollBar;
class CGDualLegendList;
class CGNgChannel;
class CGNgMarkManager;
class CGNgMarkNoteManager;
class CGNgProgress;
class CGNgTAxis;
class CGNgTripManager;
class CGZRRangeCommentMgr;
class IGraphFactory;
class IMarkTimeStrFormater;
struct SMarkNoteRecord;
struct SNgMarkRecord;
struct SZRRangeCommentEntry;

inline constexpr int kDualIndividualMode = 0;
inline constexpr int kDualSynchronousMode = 1;

class CGDualGraph : public CGPrimitive,
                    public ITimeScroller,
                    public IDualTAxisController,
                    public INgGraph,
                    public INgValueAxes {
  CG_CLASS(CGDualGraph, CGPrimitive)

 public:
  CGDualGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // ---- Framework
  void Draw(CDC* dc) override;
  void Layout() override;
  void SetBackColor(COLORREF color) override;
  void SetForeColor(COLORREF color) override;
  void ScalePrintLayout(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  virtual void SetMarkPrintColors(int count, const COLORREF* colors);
  // Page start and end, printed data start and end, in source 0's time (source 1's when source 0
  // is empty); source 1's axis gets them through the host's conversion.
  virtual void SetPrintRanges(const SPreciseTime& pageStart, const SPreciseTime& pageEnd,
                              const SPreciseTime& dataStart, const SPreciseTime& dataEnd);

  // ---- Building and binding
  void BuildParts(IGraphFactory* factory, int legendWidth, int channelPlaces, int tripPlaces, CGNgProgress* progress);
  void BindChannels(int count, CGNgChannel* const* channels, int sourceZeroCount);
  void SetChannelRecords(int n, const SNgChannelDisplayState* states, int n0, int m, const SNgYAxisSetting* axes,
                         int m0);
  void UpdateChannelRecords(int n, const SNgChannelDisplayState* states, int n0, int m,
                            const SNgYAxisSetting* axes, int m0);
  void SetTripRecords(int m, const SNgYAxisSetting* axes);
  void SetSelection(int group, int channel);
  int GetFirstChannelOfGroup(int group) const;
  int GetGroupOfChannel(int channel) const;
  void SetHost(IDualGraphHost* host) { host_ = host; }
  IDualGraphHost* GetHost() const { return host_; }

  // ---- Time
  void SetTimeAxisMode(int mode);
  int GetTimeAxisMode() const { return mode_; }
  void SetActiveSource(int count, int sourceZeroCount);
  int GetActiveSource() const { return active_; }
  // The axis takes the window (aligned to its pixels), the window as held is written back.
  void SetSourceWindow(int source, SPreciseTime& start, SPreciseTime& end);
  void GetSourceWindow(int source, SPreciseTime& start, SPreciseTime& end) const;
  void SetSourceScrollRange(int source, const SPreciseTime& start, const SPreciseTime& end);
  void GetSourceScrollRange(int source, SPreciseTime& start, SPreciseTime& end) const;
  void SetSourceDataRange(int source, const SPreciseTime& start, const SPreciseTime& end);
  double GetScrollOffset(int source) const;
  CGNgTAxis* GetTimeAxis(int source) const;
  CGDualHScrollBar* GetScrollBar(int source) const;
  void SetSourceTimeOrigin(int source, const SPreciseTime& origin);
  void SetTimeMode(int relative);
  void SetSourceTimeZone(int source, const TIME_ZONE_INFORMATION& zone);
  void SetGridInterval(double seconds);
  void SetGridDensity(int density);
  void SetGridShow(bool shown);
  void SetPrintGridInterval(double seconds);
  void SetPrintSubGrid(int count);
  void ScrollSourceTo(int source, const SPreciseTime& time);
  // A scroll bar of this graph moved to a time.
  void ScrollTo(const SPreciseTime& time, CGDualHScrollBar* bar);
  void ScrollTo(const SPreciseTime& time) override;
  void ShiftWindows(double seconds) override;
  // Individual mode only: the moved bar's offset against the other source's snapped to the
  // host's step (no snapping without a step).
  void SnapScrollOffset(int kind, const SPreciseTime& time, CGDualHScrollBar* bar);
  void UpdateAxisVisibility();
  void SelectAll();
  void SetCursors(const SPreciseTime& a, const SPreciseTime& b);
  void GetCursors(SPreciseTime& a, SPreciseTime& b) const;
  void ClearCursors();
  bool RefreshData();

  // ---- Marks
  void SetMarks(int source, int count, const SNgMarkRecord* records);
  void SetMarkNotes(int source, int count, SMarkNoteRecord* const* records);
  void SetRangeComments(int source, int count, const SZRRangeCommentEntry* entries);
  void EqualizeMarkHeights();
  void SetMarkTimeFormatter(int source, IMarkTimeStrFormater* formatter);
  void SetMarkManagerState(int source, int state);
  CGNgMarkManager* GetMarkManager(int source) const;
  CGNgMarkNoteManager* GetMarkNoteManager(int source) const;
  CGZRRangeCommentMgr* GetRangeCommentManager(int source) const;

  // ---- Settings
  void SetChannelNameMode(int mode);
  void SetWaveThickness(int thickness);
  // Stores the frame width (answers whether it changed) for the legend; the line width to every
  // painter, the axis value to both axes.
  bool SetPrintLineWidth(int frameWidth, int lineWidth, int axisValue);
  void ReadGroupSettingState(int group, SNgYAxisSetting* record) const;
  void SetLegendLayoutKindValue(int16_t kind) { legendKind_ = kind; }
  void SetYAxisPrintRect(const RECT& rect) { yAxisPrintRect_ = rect; }
  const RECT& GetYAxisPrintRect() const { return yAxisPrintRect_; }
  void GetLegendPrintSize(int& width, int& height) const { width = legendW_, height = legendH_; }
  int GetLegendPrintRows() const { return legendRows_; }
  // The rows of the printed legend for items w x h on a page `pageWidth` wide; the columns of
  // each list come back through c0 and c1.
  int ComputePrintLegendGrid(int w, int h, int pageWidth, int* c0, int* c1) const;
  // Fits the Y axes to a height (the screen layout's last step).
  void LayoutYAxes(int64_t height);

  // ---- INgGraph, INgValueAxes
  int16_t GetLegendLayoutKind() override;
  void GetLegendItemSize(int printScale, int& width, int& height) override;
  bool IsLegendShrunk() override { return printPass_; }
  bool IsPrintPass() const { return printPass_; }
  int GetYAxisCount() const override;
  CGNgYAxis* GetYAxisAt(int index) const override;

  // ---- Parts
  CGDualLegendList* GetLegendList() const { return legend_; }
  CGNgTripManager* GetTripManager() const { return trips_; }
  CGDualGraphScreen* GetScreen() const { return screen_; }
  CGDualGraphCursor* GetCursor() const;

 private:
  void RelayoutArea();
  void NotifyCursors();
  int SourceOfBar(const CGDualHScrollBar* bar) const;

  CGDualLegendList* legend_ = nullptr;
  CGNgTripManager* trips_ = nullptr;
  CGNgMarkManager* marks_[2] = {};
  CGZRRangeCommentMgr* comments_[2] = {};
  CGNgMarkNoteManager* notes_[2] = {};
  CGNgTAxis* axes_[2] = {};
  CGDualGraphScreen* screen_ = nullptr;
  IDualGraphHost* host_ = nullptr;
  int mode_ = kDualSynchronousMode;
  int active_ = -1;
  int16_t legendKind_ = 3;
  int legendW_ = 0, legendH_ = 0, legendRows_ = 0;
  int16_t columns_[2] = {1, 1};
  bool printPass_ = false;
  int printFrameWidth_ = 1;
  RECT yAxisPrintRect_{0, 0, 0, 0};
};

}  // namespace ost
