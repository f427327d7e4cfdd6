// CGDualWaveform: the waveform area of the superimposed display, the root's first child. The
// shared Y-axis area (all channels of both sources) at the left, the splitter that sets its
// width, and the dual graph at the right. It implements the trend engine's waveform-area
// contract, so the root drives it like any trend area, adds the per-source operations of the
// superimposed display (mostly forwarded to the graph), refreshes the data before every paint,
// places the Y-axis band on paper and reports the user's edits through eight process-wide hooks.
//
// The hooks are installed once for the whole program (each finds its root from the element it is
// given); one not set is skipped. ResetHooks clears them and the legend lists' hooks (tests).
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/sources/NgDisplayRecords.h"
#include "platform/TimeZone.h"
#include "superimposed/graph/DualGraphHost.h"

namespace ost {

class CGDualGraph;
class CGDualGraphScreen;
class CGNgProgress;
class CGSkHSplitter;
class IGraphFactory;
class IMarkTimeStrFormater;
struct SMarkNoteRecord;
struct SNgMarkRecord;
struct SZRRangeCommentEntry;

enum class DualHookKind {
  YAxisWidthChanged,     // (area, 0, null)
  SelectionChanged,      // (area, 0, null)
  CursorChanged,         // (area, 8 cursor A alone / 9 cursor B, both or cleared, null)
  ChannelSettingEdited,  // (area, 0, null)
  LegendStatesChanged,   // (area, 0, the legend list)
  ChannelRecordsChanged, // (area, 0, null)
  LinkTwinAxes,          // (area, 0, null)
  RefreshDone,           // (the plot screen, 0, null)
};
inline constexpr int kDualHookCount = 8;
using DualWaveformHook = void (*)(CGPrimitive* sender, int code, CGPrimitive* element);

class CGDualWaveform : public CGNgWaveformIF {
  CG_CLASS(CGDualWaveform, CGNgWaveformIF)

 public:
  CGDualWaveform(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t margin = 0,
                 int filled = 0);

  // ---- Own work
  // Progress (330 x 98, hidden), Y-axis scroll manager (200 wide) for the Y-axis places, the
  // splitter and the graph; answers 1. The root passes its factory, 150, 100, 100.
  virtual int Build(IGraphFactory* factory, int legendWidth, int yAxisPlaces, int channelPlaces);
  void Layout() override;
  void Paint(CDC* dc) override;
  void Draw(CDC* dc) override;
  void SetBackColor(COLORREF color) override;
  COLORREF GetBackColor() const override { return back_; }
  void SetForeColor(COLORREF color) override;
  void ScalePrintLayout(int scale) override;
  void SetHost(IDualGraphHost* host);

  // ---- The waveform-area contract
  int BuildParts(int, int, int) override { return 0; }
  void BindChannels(int count, CGNgChannel* const* channels) override;
  void SetSelection(int group, int channel) override;
  void SetAxisSettings(int count, const SNgYAxisSetting* records) override;
  void SetChannelState(int channel, int state, int) override;
  void SetChannelLayout(int, const SNgChannelDisplayState*, int, const SNgChannelDisplayState*) override {}
  void SetTimeRange(const SPreciseTime&, const SPreciseTime&) override {}
  void SetLabelKind(int mode) override { SetChannelNameMode(mode); }
  void SetLegendMode(int mode) override { SetLegendListMode(mode); }
  int GetLegendMode() override { return 0; }
  void SetScreenMode(int thickness, int, int) override { SetWaveThickness(thickness); }
  void ShowAlarms(int flag) override { SetShowAlarm(flag); }
  void SetGraphState(int flag, int, int) override { SetShowCursorValues(flag); }
  void ShowLegend(int flag, int, int) override { SetLegendShown(flag); }
  void GetSelection(int* group, int* channel) override;
  int GetChannelStates(int count, SNgChannelDisplayState*) override { return count; }
  void GetAxisSettings(int, SNgYAxisSetting*) override {}
  void GetMarkRecords(int*, void*) override {}
  void SetGridDensity(int level) override { SetYAxisGridDensity(level); }
  void SetTimeGridDensity(int level) override;
  void SetTimeGridShown(int shown) override;
  void OnApplied(CGPrimitive*, int, int) override { NotifyYAxisWidthChanged(); }
  void OnSelectionChanged(CGPrimitive*, int, int) override { NotifySelectionChanged(); }
  void OnCursorMoved(CGPrimitive*, int code, int) override { NotifyCursorChanged(code); }
  void OnAxisClicked(CGPrimitive*, int, int) override { NotifyChannelSettingEdited(); }
  void OnLegendChanged(CGPrimitive* legend, int, int) override { NotifyLegendStatesChanged(legend); }
  void OnFinished(CGPrimitive*, int, int) override { NotifyChannelRecordsChanged(); }
  void OnAxisStateChanged(CGPrimitive*, int, int) override { NotifyYAxisChanged(); }

  // The contract's operations under the superimposed display's names.
  void SetYAxisZoomMode(int mode) { SetDisplayKind(mode); }
  void SetYAxisClip(int clip) { SetClip(clip); }
  void SetChannelNameMode(int mode);
  void SetLegendListMode(int mode);
  void SetWaveThickness(int thickness);
  void SetShowAlarm(int flag);
  void SetShowCursorValues(int flag);
  void SetLegendShown(int flag);
  void SetYAxisGridDensity(int level);
  void SetGridShow(int shown) { SetTimeGridShown(shown); }

  void NotifyYAxisWidthChanged();
  void NotifySelectionChanged();
  void NotifyCursorChanged(int code);
  void NotifyChannelSettingEdited();
  void NotifyLegendStatesChanged(CGPrimitive* legend);
  void NotifyChannelRecordsChanged();
  void NotifyYAxisChanged();

  // ---- Appended operations
  virtual void SetYAxisScaleIntervalMode(int mode);
  virtual void SetMarkPrintColors(int count, const COLORREF* colors);
  virtual void SetPrintRanges(const SPreciseTime& pageStart, const SPreciseTime& pageEnd,
                              const SPreciseTime& dataStart, const SPreciseTime& dataEnd);
  virtual void SetPrintYAxisCount(int count);

  // ---- Per-source operations the root calls
  void BindSourceChannels(int count, CGNgChannel* const* channels, int sourceZeroCount);
  void SetActiveSource(int count, int sourceZeroCount);
  void SetChannelRecords(int n, const SNgChannelDisplayState* states, int n0, int m, const SNgYAxisSetting* axes,
                         int m0);
  void UpdateChannelRecords(int n, const SNgChannelDisplayState* states, int n0, int m,
                            const SNgYAxisSetting* axes, int m0);
  void SetTimeAxisMode(int mode);
  void SetSourceWindow(int source, SPreciseTime& start, SPreciseTime& end);
  void SetSourceScrollRange(int source, const SPreciseTime& start, const SPreciseTime& end);
  void SetSourceDataRange(int source, const SPreciseTime& start, const SPreciseTime& end);
  void SetSourceTimeOrigin(int source, const SPreciseTime& origin);
  void SetSourceTimeZone(int source, const TIME_ZONE_INFORMATION& zone);
  void GetSourceWindow(int source, SPreciseTime& start, SPreciseTime& end) const;
  void GetSourceScrollRange(int source, SPreciseTime& start, SPreciseTime& end) const;
  double GetScrollOffset(int source) const;
  int GetAxisWidth() const;
  int GetPrintAxisWidth() const;
  void SetTimeMode(int relative);
  void SetGridInterval(double seconds);
  void SetPrintGridInterval(double seconds);
  void SetPrintSubGrid(int count);
  // Answers whether the frame width changed.
  bool SetPrintLineWidth(int lineWidth, int frameWidth, int axisValue, int yValue);
  void SetLegendLayoutKind(int16_t kind);
  void SetCursors(const SPreciseTime& a, const SPreciseTime& b);
  void GetCursors(SPreciseTime& a, SPreciseTime& b) const;
  // Then the cursor-changed hook with code 9.
  void ClearCursors();
  void SelectAll();
  void SetCursorAxes(bool source0, bool source1);
  void SetCursorTransparency(int percent);
  void SetTwoValueMode(int flag);
  void SetMarks(int source, int count, const SNgMarkRecord* records);
  void SetMarkNotes(int source, int count, SMarkNoteRecord* const* records);
  void SetRangeComments(int source, int count, const SZRRangeCommentEntry* entries);
  void SetMarkTimeFormatter(int source, IMarkTimeStrFormater* formatter);
  void EqualizeMarkHeights();
  void SetMarkManagerState(int source, int state);
  void SetSourceChoiceList(int count, const CString* names);
  void SetGroupChoiceList(int source, int count, const CString* names, const int* values);
  void SetSourceChoices(int file0, int group0, int file1, int group1);
  void GetSourceChoices(int* file0, int* group0, int* file1, int* group1) const;
  void SetSourceLegendListMode(int source, int mode);
  int GetSourceLegendListMode(int source) const;
  int GetChannelStates(int source, int maximum, SNgChannelDisplayState* records) const;
  void ReadGroupSettingState(int group, SNgYAxisSetting* record) const;
  void LinkTwinChannel(int channel, int twin);

  CGDualGraph* GetGraph() const { return graph_; }
  CGNgProgress* GetProgress() const { return progress_; }
  CGSkHSplitter* GetSplitter() const { return splitter_; }
  int GetPrintFrameWidth() const { return printFrameWidth_; }

  // ---- Process-wide hooks
  static void SetHook(DualHookKind kind, DualWaveformHook hook);
  static DualWaveformHook GetHook(DualHookKind kind);
  static void ResetHooks();

 private:
  static void OnSplitterMoved(CGPrimitive* splitter, int code, void* data);
  static void OnGraphLaidOut(CGPrimitive* graph, int code, void* data);
  static void OnScreenRefreshed(CGPrimitive* screen);
  void CallHook(DualHookKind kind, int code, CGPrimitive* element);

  CGDualGraph* graph_ = nullptr;
  CGNgProgress* progress_ = nullptr;
  CGSkHSplitter* splitter_ = nullptr;
  COLORREF back_ = 0x2FFFFFF;
  int printFrameWidth_ = 1;
  bool laying_ = false;
};

}  // namespace ost
