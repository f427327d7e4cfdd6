// CGDualGraphScreen: the plot area of the dual graph. It holds the trend engine's painters, data
// manager, alarm marks and the dual cursor; what is dual is that each painter and alarm group is
// tied to the time axis of its own source (painters below source 0's channel count to source 0's
// axis, the rest to source 1's), that the buffers are refilled whenever either window moved, that
// the out-of-data shading covers what lies outside both sources' data (and the gap between them)
// and that each source's waves are clipped to its own data.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgAlarm.h"
#include "graph/engine/NgGraphScreen.h"

namespace ost {

class CGDualGraphCursor;
class CGNgProgress;
class INgMarkLines;
class INgTripLines;
class IDualTAxisController;
class INgTAxis;

class CGDualAlarmGroupManager : public CGNgAlarmGroupManager {
  CG_CLASS(CGDualAlarmGroupManager, CGNgAlarmGroupManager)

 public:
  using CGNgAlarmGroupManager::CGNgAlarmGroupManager;
  // Group i gets source 0's axis when i < the count, else source 1's.
  void SetAxes(INgTAxis* axis0, INgTAxis* axis1, int sourceZeroCount);
};

// Called after a refresh that showed progress (the root drops the input queued meanwhile).
using DualRefreshHook = void (*)(CGPrimitive* screen);

class CGDualGraphScreen : public CGNgGraphScreen {
  CG_CLASS(CGDualGraphScreen, CGNgGraphScreen)

 public:
  CGDualGraphScreen(CGCore* parent, int id, uint32_t state);

  // Data manager, cursor (state 3) with its value boxes, one painter per place, the alarm manager.
  void BuildChildren(IGraphFactory* factory, int places);
  void SetAxes(INgTAxis* axis0, INgTAxis* axis1);
  INgTAxis* GetAxis(int source) const { return source == 0 ? axis0_ : source == 1 ? axis1_ : nullptr; }
  // The cursor's first axis is source 0's when present, else source 1's; its second axis is
  // source 1's only when both are present.
  void SetCursorAxes(bool source0, bool source1);
  void SetProgress(CGNgProgress* progress) { progress_ = progress; }
  // The value axes, the trip lines and each source's mark lines the screen draws.
  void SetParts(INgValueAxes* values, INgTripLines* trips, INgMarkLines* marks0, INgMarkLines* marks1) {
    values_ = values;
    trips_ = trips;
    marks_[0] = marks0;
    marks_[1] = marks1;
    SetValueAxes(values);
    SetTripLines(trips);
  }
  void SetCursorController(IDualTAxisController* controller);
  void BindSourceChannels(int count, CGNgChannel* const* channels, int sourceZeroCount);
  void SetChannelRecords(int count, const SNgChannelDisplayState* records);
  void SetDualSelection(int group, int channel);
  void SetChannelState(int channel, int state);
  void SetWaveThickness(int thickness);
  void SetTwoValueMode(bool on);
  void SetCursors(const SPreciseTime& a, const SPreciseTime& b);
  void ClearCursors();
  CGDualGraphCursor* GetDualCursor() const;
  int GetSourceZeroCount() const { return sourceZeroCount_; }

  // Refills the buffers when either source's window moved or the channels were bound again.
  // Answers whether it refilled.
  bool RefreshData();
  int GetAlarmBandHeight() const;
  int GetPrintAlarmBandHeight() const;
  // The progress decision of the last refresh: the samples counted and whether progress showed.
  int64_t GetLastSampleCount() const { return lastSamples_; }
  bool LastRefreshShowedProgress() const { return lastProgress_; }

  void SetBackColor(COLORREF color) override;
  COLORREF GetBackColor() const override { return back_; }
  void CalcDataClipRect(RECT& rect, INgTAxis* timeAxis) override;
  void Paint(CDC* dc) override;
  void Draw(CDC* dc) override;
  void DrawBackground(CDC* dc, int64_t x, int64_t width) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // Repaints the columns [x, x + width) relative to the screen's left.
  virtual void RepaintBand(CDC* dc, int64_t x, int64_t width);

  static void SetRefreshHook(DualRefreshHook hook);
  static DualRefreshHook GetRefreshHook();
  // The thresholds of the progress display: samples to load with a full refill / without one.
  static constexpr int64_t kProgressFullRefill = 1000000;
  static constexpr int64_t kProgressShift = 5000000;

 private:
  // Out-of-data shading left of both sources' data, right of both, and in the gap between them.
  void DrawShading(CDC* dc, const RECT& r);
  void DrawTimeGrid(CDC* dc, const RECT& r, bool paper);
  INgTAxis* TimeGridAxis() const;
  int GetYAxisCountForGrid() const { return values_ ? values_->GetYAxisCount() : 0; }
  CGNgYAxis* GridAxis(int i) const { return values_ ? values_->GetYAxisAt(i) : nullptr; }

  CGNgProgress* progress_ = nullptr;
  INgValueAxes* values_ = nullptr;
  INgTripLines* trips_ = nullptr;
  INgMarkLines* marks_[2] = {};
  INgTAxis* axis0_ = nullptr;
  INgTAxis* axis1_ = nullptr;
  COLORREF back_ = 0xFFFFFF;
  int group_ = -1, channel_ = -1;
  int sourceZeroCount_ = 0;
  SPreciseTime start0_, start1_, end0_, end1_;
  bool dirty_ = false;
  int64_t lastSamples_ = 0;
  bool lastProgress_ = false;
};

}  // namespace ost
