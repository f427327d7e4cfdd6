// CGDualGraphCursor: the A and B cursors of the superimposed display. Both times are kept in
// source 0's time frame (the first axis). A painter drawing against the second axis (source 1's)
// is read at the cursor time plus the offset between the two windows, (window start of the second
// axis) - (window start of the first axis); without a second axis the offset is 0. The cursor
// snaps to the nearest sample of any bound painter, scrolls both sources together (through the
// graph's IDualTAxisController) when dragged past the plot, and keeps the trend cursor's heads,
// value boxes and erasing.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/overlays/NgGraphEx.h"

namespace ost {

class CGGraphData;
class IDualTAxisController;
class INgTAxis;

class CGDualGraphCursor : public CGNgGraphCursorEx {
  CG_CLASS(CGDualGraphCursor, CGNgGraphCursorEx)

 public:
  using CGNgGraphCursorEx::CGNgGraphCursorEx;

  void SetSecondAxis(INgTAxis* axis) { second_ = axis; }
  INgTAxis* GetSecondAxis() const { return second_; }
  void SetController(IDualTAxisController* controller) { controller_ = controller; }
  void SetSelection(int group, int channel);
  void GetSelection(int* group, int* channel) const override;
  int GetGroupOfChannel(int channel) const override;
  int GetBoxWidth() const override;

  // Seconds from the first axis's window start to the second's; 0 without a second axis.
  double GetOffset() const;
  // The first axis's data range joined with the second's moved back by the offset.
  void GetDataUnion(SPreciseTime& start, SPreciseTime& end) const;
  // The nearest sample time (in source 0's frame) of any bound painter; {0, 0} without one.
  SPreciseTime Snap(const SPreciseTime& time) const;
  void Clear();
  // The time at which a painter is read for cursor time t.
  SPreciseTime QueryTime(const CGGraphData* painter, const SPreciseTime& t) const;
  bool UsesSecondAxis(const CGGraphData* painter) const;

  // ---- The cursor family's operations, as the dual cursor does them
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnTimer(int id) override;
  void DrawCursorAt(CDC* dc, const SPreciseTime& time) override;
  void EraseCursorStrip(CDC* destination, CDC* source, const SPreciseTime& time) override;
  void PrintCursorAt(CDC* dc, const SPreciseTime& time) override;
  void UpdateValueBoxes(const SPreciseTime& time, int second) override;
  void GetPrintVisibleRange(SPreciseTime& start, SPreciseTime& end) const override;
  bool GetMinMaxAt(CGGraphData* painter, const SPreciseTime& time, double& minimum, double& maximum,
                   int& minimumStatus, int& maximumStatus) const override;
  bool GetValueAt(CGGraphData* painter, const SPreciseTime& time, double& value, int& status) const override;
  // On paper within half the printed seconds per pixel the host gives (the painter's own axis's
  // without a host).
  bool GetPrintMinMaxAt(CGGraphData* painter, const SPreciseTime& time, double& minimum, double& maximum,
                        int& minimumStatus, int& maximumStatus) const override;
  bool GetPrintValueAt(CGGraphData* painter, const SPreciseTime& time, double& value, int& status) const override;
  // The band of the screen under each visible cursor line repainted (one band when A equals B).
  void RepaintUnderCursors();

  // Whether the auto-scroll timer runs (tests).
  bool IsAutoScrolling() const { return timerOn_; }

 private:
  INgTAxis* First() const { return GetTimeAxis(); }
  // Half the window a painter is read in: h on screen, on paper the host's when it gives one.
  double HalfWindow(const CGGraphData* painter, bool paper) const;
  bool ReadMinMax(CGGraphData* painter, const SPreciseTime& time, double h, double& minimum, double& maximum,
                  int& minimumStatus, int& maximumStatus) const;
  bool ReadValue(CGGraphData* painter, const SPreciseTime& time, double h, double& value, int& status) const;
  void NotifyMoved();
  void SetDragged(const SPreciseTime& t);
  const SPreciseTime& Dragged() const;

  INgTAxis* second_ = nullptr;
  IDualTAxisController* controller_ = nullptr;
  int group_ = -1, channel_ = -1;
  bool timerOn_ = false;
  mutable bool printSource_ = false;
};

}  // namespace ost
