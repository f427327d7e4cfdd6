// CGNgCircleWaveform: the waveform area of the circular trend chart. The value-axis strip on the
// left, a splitter, and the chart; the area forwards the display screens' calls to the chart,
// its time axis, marks and ring axes and to the strip, keeping the strip's Y axes and the ring
// axes in step (the ring axes take their ranges from the Y axes at every layout).
//
// Five class-wide notification callbacks report to the circular display root; three hooks hand
// the digital table view its skin records when the style changes. UI thread only.
#pragma once

#include <cstdint>

#include "graph/circular/NgCircleMarkManager.h"
#include "graph/engine/NgWaveformIF.h"

namespace ost {

class CGChannel;
class CGNgCircleGraph;
class CGSkHSplitter;
class IGraphFactory;
class CGNgCircleWaveform;

using NgCircleNotifyCallback = void (*)(CGNgCircleWaveform* area, int value, int value2, int value3);

// The digital table view's skin records pass through these hooks, which that view registers: two
// records of bitmaps and colours, and two texts. Unregistered hooks do nothing.
struct SNgDigitalSkinHooks {
  void (*firstRecord)(const void* record) = nullptr;
  void (*secondRecord)(const void* record) = nullptr;
  void (*texts)(const CString& first, const CString& second) = nullptr;
};
void NgSetDigitalSkinHooks(const SNgDigitalSkinHooks& hooks);
void NgResetDigitalSkinHooks();
void NgApplyDigitalSkinFirst(const void* record);
void NgApplyDigitalSkinSecond(const void* record);
void NgApplyDigitalSkinTexts(const CString& first, const CString& second);

class CGNgCircleWaveform : public CGNgWaveformIF {
  CG_CLASS(CGNgCircleWaveform, CGNgWaveformIF)

 public:
  CGNgCircleWaveform(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // The factory the chart makes its legend with (kept, not owned; null: no legend).
  void SetGraphFactory(IGraphFactory* factory) { factory_ = factory; }

  // Strip, splitter and chart; the arguments are the legend width, the display kind and the
  // value-axis count. Answers 1.
  int BuildParts(int legendWidth, int displayKind, int axisCount) override;
  // The chart the build makes (a CGNgCircleGraph here); a variant may make its own kind. Null
  // when it cannot be allocated.
  virtual CGNgCircleGraph* CreateChart(int fontSize);
  void BindChannels(int count, CGNgChannel* const* channels) override;
  void SetSelection(int group, int channel) override;
  void SetDisplayKind(int kind) override;
  void SetAxisSettings(int count, const SNgYAxisSetting* records) override;
  void SetChannelState(int channel, int state, int) override;
  // The display entries to the plot screen and the legend (the settings come separately).
  void SetChannelLayout(int count, const SNgChannelDisplayState* entries, int, const SNgChannelDisplayState*) override;
  // The start of the range becomes the time axis's origin.
  void SetTimeRange(const SPreciseTime& from, const SPreciseTime&) override { SetTimeOrigin(from, 0); }
  void SetLabelKind(int kind) override { SetHighlight(kind); }
  void SetLegendMode(int mode) override { SetListMode(mode); }
  int GetLegendMode() override { return GetListMode(); }
  void SetScreenMode(int kind, int, int) override;
  // The plot screen's alarm rings.
  void ShowAlarms(int flag) override;
  // The alarm band by the outer circle (1) or by the inner one (any other value).
  void SetAlarmPosition(int position);
  // The plot screen's cursor shown (state not 0) or hidden.
  void SetGraphState(int state, int, int) override;
  // The value axes' clip flag, and the same flag in every value-ring axis.
  void SetClip(int clip) override;
  void ShowLegend(int flag, int, int) override;
  void GetSelection(int* group, int* channel) override;
  int GetChannelStates(int count, SNgChannelDisplayState* states) override;
  // The value axes' records, then the legend's flags and the trip lines' fields.
  void GetAxisSettings(int count, SNgYAxisSetting* records) override;
  void GetMarkRecords(int* count, void* records) override;
  void SetTimeGridDensity(int level) override;
  void SetTimeGridShown(int shown) override;
  // Every value-ring axis keeps the value in its setting word.
  void SetAxesValue(int value);
  // The plot screen's overlays (rings, time grid, trip circles) shown or left out.
  void ShowScreenOverlay(bool shown);
  // New setting records for the value axes beside the chart, the legend and the trip circles;
  // the ring axes follow the value axes at the next layout.
  void SetChannelValues(int n, const SNgYAxisSetting* records);
  // The first value axis beside the chart takes the value (its value operation), or keeps it
  // in its setting word.
  void SetAxisOption(int value);
  void SetAxisField(int value);
  // Every waveform painter of the plot screen keeps the value.
  void SetWaveformsValue(int value);
  // The chart's sampling interval (seconds a point), which its time axis takes.
  void SetSampleInterval(double seconds);

  // ---- The area's own operations
  void NotifyA(CGPrimitive* sender, int value = 0, int value2 = 0);
  void NotifyB(CGPrimitive* sender, int value = 0, int value2 = 0);
  void NotifyC(CGPrimitive* sender, int value = 0, int value2 = 0);
  void NotifyD(CGPrimitive* sender, int value = 0, int value2 = 0);
  void NotifyE(CGPrimitive* sender, int value = 0, int value2 = 0);
  static void SetNotifyCallbacks(NgCircleNotifyCallback a, NgCircleNotifyCallback b, NgCircleNotifyCallback c,
                                 NgCircleNotifyCallback d, NgCircleNotifyCallback e);
  static void ResetNotifyCallbacks() { SetNotifyCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr); }
  void SetMarks(int n, int64_t value, const SNgCircleMarkRecord* records);
  void RecolorMarks(int n, const COLORREF* colours);
  void SetTimeWindow(int64_t first, int64_t last, int64_t printFirst, int64_t printLast);
  void SetPrintGridLevel(int level);
  void SetTimeAxisValue(int value);
  void SetMarkList(INgMarkList* list);
  INgMarkList* GetMarkList() const;
  void SetLabelMode(int mode);
  void SetStateTextFlag(bool on);
  // The group alone (see CGNgCircleGraph::SelectGroup).
  bool SelectGroup(int group);
  // The per-channel settings (value axes, rings, trips; when records are given), then the plot
  // screen's pens and the legend.
  void SetChannels(int count, const SNgChannelDisplayState* entries, int n, const SNgYAxisSetting* records);
  // The time axis's origin: the day of `time` and its time of day plus `offset` seconds.
  void SetTimeOrigin(const SPreciseTime& time, double offset);
  // The legend's and the value axes' label kind.
  void SetHighlight(int kind);
  void SetListMode(int mode);
  int GetListMode() const;
  // The plot screen's cursor: shown or hidden, its two data indexes, the index under a point.
  void ShowCursor(bool shown);
  void SetCursorIndexes(int64_t first, int64_t second);
  void GetCursorIndexes(int64_t& first, int64_t& second) const;
  int64_t CursorIndexAt(const CGPoint64& point) const;
  // A channel's alarm source to the plot screen's alarm group of that channel.
  void SetChannelAlarms(int channel, CGChannel* source);
  // The revolution span in seconds (0 without chart); a new span re-ranges the scroll bar.
  int GetRevolutionSeconds() const;
  void SetRevolutionSeconds(int seconds);
  // The plot screen's first data index and the scroll bar's position.
  void SetFirstIndex(int64_t index);
  // The plot screen's display mode (its cursor, waveforms and alarm rings follow).
  void SetDisplayMode(int mode);
  // The time axis's relative-time mode (0 absolute).
  void SetRelativeTime(int mode);
  // The time axis's screen grid level, 0 without one.
  int GetScreenGridLevel() const;
  // A mark of the layer's own (display group, data index, text, colour), and the removal of the
  // layer's own marks whose data index lies in [from, to].
  void AddMark(int group, int64_t position, const CString& text, COLORREF color);
  void RemoveMarksInRange(int64_t from, int64_t to);
  // Lays out and repaints the legend.
  void RefreshLegend();
  // A channel's four trip lines from its setting record.
  void SetChannelTrips(int channel, const SNgYAxisSetting& record);
  int64_t CentreRange(int64_t a, int64_t b, bool keepEnd, int64_t& start) const;

  void Draw(CDC* dc) override;
  void Layout() override;
  void LayoutAll() override;
  // The parts scaled for print, then the chart stretched over what the Y-axis area and the
  // splitter leave of the area's print width and height: the page is not the screen enlarged, so
  // the chart (and its legend on the right) ends at the area's edge.
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC*, CPrintInfo*) override {}
  void SetForeColor(COLORREF color) override;
  void SetBackColor(COLORREF color) override;

  CGNgCircleGraph* GetChart() const;
  CGSkHSplitter* GetSplitter() const { return splitter_; }

 private:
  static void OnSplitterMoved(CGPrimitive* splitter, int code, void* data);
  static void OnRingAxisLayout(CGPrimitive* axis, int code, void* data);

  IGraphFactory* factory_ = nullptr;
  CGSkHSplitter* splitter_ = nullptr;
};

}  // namespace ost
