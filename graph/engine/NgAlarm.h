// The alarm marks of the trend graph: a strip along the bottom of the plot screen, four rows high
// (alarm 1 at the top, alarm 4 at the bottom), in which every stretch of time a channel had an
// alarm active is filled in the channel's colour.
//
// CGNgAlarmGroupManager is the strip; it holds one CGNgAlarms per channel place. All groups lie in
// the same strip, one over the other; the group of the selected index is painted last.
//
// CGNgAlarms reads the alarm bits (the four low bits of a point's status word; bit k is alarm
// k + 1) from the display buffer of the channel its display state names, and draws by the mode
// the buffer was filled in, so buffer point i is always what the drawing takes it for:
//   mode 2 (min/max a sample)  runs, each sample covering the interval that ends at its time;
//   mode 1 (a value a sample)  runs, each sample covering the interval centred on its time;
//   mode 3 (min/max a column)  one pixel column per point.
// On paper it reads the channel itself over the print range, at most a few samples a column.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/Alarm.h"
#include "graph/sources/NgDisplayRecords.h"

namespace ost {

class CGNgDataBuff;
class IDataClipRectCalculator;
class IGraphFactory;
class INgTAxis;

// Whether bit k (0-3) of a 16-bit status word is set.
inline bool IsAlarmBitSet(int k, uint16_t status) { return k >= 0 && k < 4 && ((status >> k) & 1) != 0; }

class CGNgAlarms : public CGAlarmGroup {
  CG_CLASS(CGNgAlarms, CGAlarmGroup)

 public:
  CGNgAlarms(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  void SetBuffer(CGNgDataBuff* buffer) { buffer_ = buffer; }
  CGNgDataBuff* GetBuffer() const { return buffer_; }
  void SetTimeAxis(INgTAxis* axis) { timeAxis_ = axis; }
  INgTAxis* GetTimeAxis() const { return timeAxis_; }
  void SetClipCalculator(IDataClipRectCalculator* calculator) { clip_ = calculator; }
  void SetColor(COLORREF color) { color_ = color; }
  COLORREF GetColor() const { return color_; }
  // Colour and shown flag of the channel's display state.
  void ApplyDisplayState(const SNgChannelDisplayState& state);

  // The runs of the time range, by the buffer's mode.
  void DrawRange(CDC* dc, const SPreciseTime& from, const SPreciseTime& to);
  using CGAlarmGroup::DrawRange;
  void PrintRange(CDC* dc, const SPreciseTime& from, const SPreciseTime& to);
  void DrawRuns(CDC* dc, bool centred);
  void DrawPerColumn(CDC* dc);
  void PrintRuns(CDC* dc, const SPreciseTime& from, const SPreciseTime& to, double interval, bool centred);
  void PrintPerColumn(CDC* dc, const SPreciseTime& from, const SPreciseTime& to, double secondsPerColumn);

  // ---- Queries through the buffer's channel (neutral without a buffer)
  double GetSampleInterval() const;
  int GetDataKind() const;
  int64_t CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const;
  void GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const;
  void GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum, uint16_t& word) const;
  void GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value, uint16_t& word) const;
  void GetMinMaxNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& minimum, double& maximum,
                        uint16_t& word) const;
  void GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                      uint16_t& word) const;
  void GetVisibleRange(SPreciseTime& from, SPreciseTime& to) const;
  void GetPrintRange(SPreciseTime& from, SPreciseTime& to) const;
  // The nearest samples to from and to (min/max form when `minMax`) become first and last; a
  // first before from moves on by one interval; a last equal to to takes one off the count.
  // Answers whether last equals to.
  bool FindSampleSpan(bool minMax, const SPreciseTime& from, const SPreciseTime& to, double interval,
                      SPreciseTime& first, SPreciseTime& last, int64_t& count) const;

  void Draw(CDC* dc) override;
  void GetVisibleRect(RECT* out) const override;
  void Layout() override {}
  void ScalePrintLayout(int scale) override {}
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  COLORREF GetPrintColor() const;
  void SetForeColor(COLORREF color) override { color_ = color; }
  COLORREF GetForeColor() const override { return color_; }

 private:
  // Row k of the rectangle, x from left to right (window or page pixels), filled solid.
  void FillRow(CDC* dc, const RECT& r, int k, int64_t left, int64_t right, COLORREF color) const;
  void DrawSeparators(CDC* dc, const RECT& r, COLORREF first, COLORREF second, bool halftone) const;

  COLORREF color_ = 0x02FFFFFF;
  INgTAxis* timeAxis_ = nullptr;
  CGNgDataBuff* buffer_ = nullptr;
  IDataClipRectCalculator* clip_ = nullptr;
};

class CGNgAlarmGroupManager : public CGAlarmGroupManager {
  CG_CLASS(CGNgAlarmGroupManager, CGAlarmGroupManager)

 public:
  CGNgAlarmGroupManager(CGCore* parent, int id, uint32_t state);

  // n groups (id 0, state 0, height 16), each with the plot screen as its clip calculator.
  void CreateGroups(int n);
  virtual void CreateGroupsWithFactory(IGraphFactory* factory, int n);
  void SetTimeAxis(int n, INgTAxis* axis);
  void SetShown(bool shown) { SetState(shown ? CG_STATE_ACTIVE : 0); }
  CGNgAlarms* GetGroup(int i) const;
  int GetGroupCount() const { return GetChildCount(); }
  void SetSelectedIndex(int index) override { SetFrontGroup(index); }
  // The shown groups of the list from its last entry to its first, clipped to the strip.
  void PaintGroups(CDC* dc, CGNgAlarms* const* groups, int count);
  // Every shown group from the last child to the first, the selected one last.
  void DrawRange(CDC* dc, const SPreciseTime& from, const SPreciseTime& to);
  using CGAlarmGroupManager::DrawRange;
  // The strip's height on screen: 16, or 32 in the Large font size mode.
  static int StripHeight();

  void GetVisibleRect(RECT* out) const override;
  void Layout() override;
  void LayoutAll() override { CGPrimitive::LayoutAll(); }
  void SetForeColor(COLORREF color) override { foreColor_ = color; }
  COLORREF GetForeColor() const override { return foreColor_; }
  void ScalePrintLayoutAll(int scale) override { CGPrimitive::ScalePrintLayoutAll(scale); }
  void ScalePrintLayout(int scale) override;

  // The clip calculator of the groups: the plot screen the manager was made on, else null.
  void SetClipCalculator(IDataClipRectCalculator* calculator) { calculator_ = calculator; }

 private:
  COLORREF foreColor_ = 0;
  IDataClipRectCalculator* calculator_ = nullptr;
};

}  // namespace ost
