// CGNgWaveform: the trend graph's waveform area, the element a display screen creates and
// drives. Its children, in creation order: the load progress box (hidden, centred, painted over
// everything), the value-axis strip, the splitter and the trend graph. It lays them out, updates
// the display buffers before every paint, places the value-axis strip on paper beside the graph,
// and forwards the screens' requests to the graph and the strip.
//
// The change hooks are process-wide: one function each for the whole program, null until a
// display screen sets one; with no hook set nothing is called. ResetHooks clears them (tests).
// Cursor moves reach the area as an INgCursorMoveHook and go out through the cursor hook.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/engine/NgGraphCursor.h"
#include "graph/engine/NgWaveformIF.h"

namespace ost {

class CGNgGraph;
class CGNgMark;
class CGNgProgress;
class CGNgImageInfoGroup;
class CGSkHSplitter;
class IGraphFactory;
class IMarkTimeStrFormater;
struct SMarkNoteRecord;
struct SNgMarkRecord;

// (sender, value, value), as the area's change operations give them.
using NgWaveformHook = void (*)(CGPrimitive* sender, int a, int b);

// The most axis-setting records the area keeps for its legend (the legend's axis table).
inline constexpr int kNgMaxAxisSettings = 50;

enum class NgWaveformHookKind { Applied, SelectionChanged, CursorMoved, AxisClicked, LegendChanged, LegendClicked };

class CGNgWaveform : public CGNgWaveformIF, public INgCursorMoveHook {
  CG_CLASS(CGNgWaveform, CGNgWaveformIF)

 public:
  CGNgWaveform(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t margin,
               int filled);

  // ---- Framework
  void Draw(CDC* dc) override;
  void Paint(CDC* dc) override;
  void Layout() override;
  void SetForeColor(COLORREF color) override;
  void SetBackColor(COLORREF color) override;
  void ScalePrintLayout(int scale) override;

  // ---- Building
  int BuildParts(int legendWidth, int axisCount, int painterCount) override {
    return BuildWithFactory(nullptr, legendWidth, axisCount, painterCount);
  }
  virtual int BuildWithFactory(IGraphFactory* factory, int legendWidth, int axisCount, int painterCount);

  // ---- The waveform-area contract
  void BindChannels(int count, CGNgChannel* const* channels) override;
  void SetSelection(int axis, int channel) override;
  void SetAxisSettings(int count, const SNgYAxisSetting* records) override;
  void SetChannelState(int index, int state, int unused) override;
  void SetChannelLayout(int count, const SNgChannelDisplayState* states, int unused,
                        const SNgChannelDisplayState* unusedStates) override;
  void SetTimeRange(const SPreciseTime& from, const SPreciseTime& to) override;
  void SetLabelKind(int kind) override;
  void SetLegendMode(int mode) override;
  int GetLegendMode() override;
  void SetScreenMode(int mode, int, int) override;
  void ShowAlarms(int flag) override;
  void SetGraphState(int state, int, int) override;
  void ShowLegend(int flag, int a, int b) override;
  void GetSelection(int* axisOrGroup, int* channel) override;
  int GetChannelStates(int count, SNgChannelDisplayState* records) override;
  void GetAxisSettings(int count, SNgYAxisSetting* records) override;
  void GetMarkRecords(int* count, void* records) override;
  void SetTimeGridDensity(int level) override;
  void SetTimeGridShown(int shown) override;
  void OnApplied(CGPrimitive* sender, int a, int b) override;
  void OnSelectionChanged(CGPrimitive* sender, int a, int b) override;
  void OnCursorMoved(CGPrimitive* sender, int a, int b) override;
  void OnAxisClicked(CGPrimitive* sender, int a, int b) override;
  void OnLegendChanged(CGPrimitive* sender, int a, int b) override;
  void OnLegendClicked(CGPrimitive* sender, int a, int b) override;
  // INgCursorMoveHook: the cursor's code (8 Cursor A, 9 Cursor B).
  void OnCursorMoved(int code) override { OnCursorMoved(this, code, 0); }

  // ---- New operations
  virtual void SetScaleMode(int mode);
  virtual void SetMarkPrintColours(int count, const COLORREF* colours);
  virtual void SetPrintSpans(const SPreciseTime& spanStart, const SPreciseTime& spanEnd, const SPreciseTime& rangeStart,
                             const SPreciseTime& rangeEnd);
  virtual void SetPrintColumnCount(int limit);

  // ---- Forwarders to the graph
  CGNgMark* AddMark(const SNgMarkRecord& record);
  void RemoveMarkById(int id);
  void RemoveMarksInRange(const SPreciseTime& from, const SPreciseTime& to);
  void UpdateMark(const SNgMarkRecord& record);
  void SetMarks(int count, const SNgMarkRecord* records);
  void SetMarkTimeFormatter(IMarkTimeStrFormater* formatter);
  void SetMarkNotes(int count, SMarkNoteRecord* const* records, const int32_t* autoPlace);
  void GetCursorTimes(SPreciseTime& a, SPreciseTime& b) const;
  void SetCursorTimes(const SPreciseTime& a, const SPreciseTime& b);
  void SetCursorBoxTransparency(int percent);
  void SetCursorShowValues(bool show);
  void GetViewRange(SPreciseTime& start, SPreciseTime& end) const;
  int GetTimeAxisWidth() const;
  int GetTimeAxisPrintWidth() const;
  int GetGridDensity() const;
  void RelayoutImageBar();
  void SetDataRange(const SPreciseTime& start, const SPreciseTime& end);
  void SetScrollRange(const SPreciseTime& start, const SPreciseTime& end);
  void SetTickStep(double seconds);
  void SetPrintGridDensity(int density);
  void SetPrintTickStep(double seconds);
  void SetLegendLayoutKind(int16_t kind);
  // The axis's first shown channel becomes the selection (when it has one); the axis comes first
  // in the strip.
  void SelectAxis(int axis);
  void SetTwoStateText(bool on);
  // Answers whether the frame width differs from the stored one, and stores it.
  bool SetPrintLineWidths(int painterWidth, int frameWidth, int timeAxisWidth, int valueAxisWidth);
  void SetSkinFlag(int flag);
  void SetAxisGridDensity(int axis, int level);
  void SetImageMarks(CGNgImageInfoGroup* group);
  void SetCursorPrintBoxMode(int mode) { cursorPrintBoxMode_ = mode; }
  int GetCursorPrintBoxMode() const { return cursorPrintBoxMode_; }

  CGNgGraph* GetGraph() const;
  CGNgProgress* GetProgress() const { return progress_; }
  CGSkHSplitter* GetSplitter() const { return splitter_; }

  // ---- Process-wide hooks
  static void SetHook(NgWaveformHookKind kind, NgWaveformHook hook);
  static NgWaveformHook GetHook(NgWaveformHookKind kind);
  static void SetAfterLongLoadHook(void (*hook)(CGCore* screen));
  static void SetTripClickHook(CGEventCallback hook);
  static void ResetHooks();

 private:
  static void OnSplitterMoved(CGPrimitive* splitter, int code, void* data);
  static void OnGraphLaidOut(CGPrimitive* graph, int code, void* data);
  void CallHook(NgWaveformHookKind kind, CGPrimitive* sender, int a, int b);

  CGNgProgress* progress_ = nullptr;
  CGSkHSplitter* splitter_ = nullptr;
  int cursorPrintBoxMode_ = 0;
  int printFrameWidth_ = 1;
  // A copy of the last axis settings, for the legend's axis tree.
  std::vector<SNgYAxisSetting> axisSettings_;
};

}  // namespace ost
