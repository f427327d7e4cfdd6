// CGNgWaveformIF: the abstract waveform area. It owns the value-axis strip at its left (a
// scroll manager holding the axes' scroll area and manager) and declares the operations through
// which the display screens drive an area, and the eight change hooks through which an area
// reports back (empty here). What an area can do with the strip alone (the axis settings in and
// out, the display kind, the clip flag and the grid density) it does here; the rest is the
// derived area's, which forwards it to its graph, legend, trip lines and time axis.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/engine/NgYAxis.h"
#include "graph/sources/NgDisplayRecords.h"
#include "ui/framework/Group.h"

namespace ost {

class CGNgChannel;
class CGNgYAxisScrlMgr;
class CGNgYAxisManager;

class CGNgWaveformIF : public CGRowColumn {
  CG_CLASS(CGNgWaveformIF, CGRowColumn)

 public:
  CGNgWaveformIF(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, uint32_t margin,
                 int filled);
  // The value-axis strip goes first.
  ~CGNgWaveformIF() override;

  CGPrimitive* GetPart() const { return part_; }
  CGNgYAxisScrlMgr* GetYAxisScrollManager() const { return yAxes_; }
  // The strip's manager, null without one.
  CGNgYAxisManager* GetYAxisManager() const;
  int64_t GetYAxisAreaWidth() const;
  void SetYAxisAreaWidth(int64_t width);
  CGNgYAxis* GetYAxisAt(int i) const;
  int GetYAxisCount() const;
  int GetDisplayKind() const;

  void SetForeColor(COLORREF color) override = 0;
  void SetBackColor(COLORREF color) override = 0;

  // ---- What the display screens drive
  virtual int BuildParts(int legendWidth, int axisCount, int painterCount) = 0;
  virtual void BindChannels(int count, CGNgChannel* const* channels) = 0;
  virtual void SetSelection(int axis, int channel) = 0;
  virtual void SetDisplayKind(int kind);
  virtual void SetClip(int clip);
  // The records to the value-axis manager; a derived area passes them to its trip lines too.
  virtual void SetAxisSettings(int count, const SNgYAxisSetting* records);
  virtual void SetChannelState(int a, int b, int c) = 0;
  virtual void SetChannelLayout(int a, const SNgChannelDisplayState* first, int b,
                                const SNgChannelDisplayState* second) = 0;
  virtual void SetTimeRange(const SPreciseTime& from, const SPreciseTime& to) = 0;
  virtual void SetLabelKind(int kind) = 0;
  virtual void SetLegendMode(int mode) = 0;
  virtual int GetLegendMode() = 0;
  virtual void SetScreenMode(int a, int b, int c) = 0;
  virtual void ShowAlarms(int flag) = 0;
  virtual void SetGraphState(int state, int a, int b) = 0;
  virtual void ShowLegend(int flag, int a, int b) = 0;
  virtual void GetSelection(int* axisOrGroup, int* channel) = 0;
  virtual int GetChannelStates(int count, SNgChannelDisplayState* records) = 0;
  // The records from the value-axis manager; a derived area adds its legend's and trips' parts.
  virtual void GetAxisSettings(int count, SNgYAxisSetting* records);
  virtual void GetMarkRecords(int* count, void* records) = 0;
  virtual void SetGridDensity(int level);
  virtual void SetTimeGridDensity(int level) = 0;
  virtual void SetTimeGridShown(int shown) = 0;

  // ---- Change hooks (sender, value, value)
  virtual void OnApplied(CGPrimitive* sender, int a, int b) {}
  virtual void OnSelectionChanged(CGPrimitive* sender, int a, int b) {}
  virtual void OnCursorMoved(CGPrimitive* sender, int a, int b) {}
  virtual void OnAxisClicked(CGPrimitive* sender, int a, int b) {}
  virtual void OnLegendChanged(CGPrimitive* sender, int a, int b) {}
  virtual void OnLegendClicked(CGPrimitive* sender, int a, int b) {}
  virtual void OnFinished(CGPrimitive* sender, int a, int b) {}
  virtual void OnAxisStateChanged(CGPrimitive* sender, int a, int b) {}

  // The click handler of every axis's settings button.
  static void SetYAxisSheetCallback(CGNgYAxisSheetCallback callback);

 protected:
  // The strip (owned) and the main part (the derived area's; not owned through this pointer).
  void SetYAxisScrollManager(CGNgYAxisScrlMgr* manager) { yAxes_ = manager; }
  void SetPart(CGPrimitive* part) { part_ = part; }

 private:
  CGNgYAxisScrlMgr* yAxes_ = nullptr;
  CGPrimitive* part_ = nullptr;
};

}  // namespace ost
