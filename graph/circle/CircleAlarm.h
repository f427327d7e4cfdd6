// The alarms of the circular chart: per channel a band of four thin concentric rings round the
// inner circle, one per alarm level (level 0 outermost), filled over the angles of the samples
// whose alarm of that level is on. CGCircleAlarmGroupManager holds one CGCircleAlarmGroup per
// channel, each group four CGCircleAlarm; the selected channel's group is painted last with
// its rings' boundary circles.
//
// UI thread only: while a group paints, its levels share one read of the channel's alarm words,
// and the outlines of the last sectors drawn are kept for the channels whose runs repeat them;
// both are process-wide.
#pragma once

#include <cstdint>

#include "graph/Alarm.h"
#include "graph/circle/CircleData.h"

namespace ost {

class CGCircleScreen;
class CGCircleTrendAxis;

class CGCircleAlarm : public CGAlarm {
  CG_CLASS(CGCircleAlarm, CGAlarm)

 public:
  CGCircleAlarm(CGCore* parent, int id, uint32_t state, int level);

  virtual void SetTimeAxis(CGCircleTrendAxis* axis) { timeAxis_ = axis; }
  virtual void ApplySetting(const SCircleChannelDisplay& record);
  virtual void DrawRings(CDC* dc);
  virtual void PaintEmphasised(CDC* dc);
  virtual void GetDrawRange(int64_t& first, int64_t& last) const;
  virtual void PrintMarks(CDC* dc, CPrintInfo* info, int64_t first, int64_t last);
  virtual void PrintRings(CDC* dc);
  virtual void PrintPaintEmphasised(CDC* dc, CPrintInfo* info);
  virtual void GetPrintRange(int64_t& first, int64_t& last) const;

  void Paint(CDC* dc) override;
  void Draw(CDC* dc) override;
  void DrawRange(CDC* dc, int64_t first, int64_t last) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void ScalePrintLayout(int) override {}
  void Layout() override {}

  void SetDisplayMode(int mode) { displayMode_ = mode; }
  int GetDisplayMode() const { return displayMode_; }
  // The ring's square (root coordinates), set by the group's layout.
  void SetRingRect(const RECT& r) { ringRect_ = r; }
  // The print ring's square (root coordinates of the page being laid out); it follows the
  // screen's tile offset from page to page.
  void SetPrintRingRect(const RECT& r);
  RECT PrintRingRect() const;
  const RECT& GetRingRect() const { return ringRect_; }
  CGCircleTrendAxis* GetTimeAxis() const { return timeAxis_; }
  // The sector between a1 > a2 on the ring's radii as polygons; each answers the pairs drawn.
  int FillSector(CDC* dc, POINT centre, int outer, int inner, double a1, double a2);

 protected:
  CGCircleScreen* Screen() const;
  void DrawRangeOn(CDC* dc, int64_t first, int64_t last, bool print);
  void DrawCircles(CDC* dc, bool print);

  POINT outline_[CG_CIRCLE_LINE_BATCH] = {};
  int displayMode_ = 0;
  CGCircleTrendAxis* timeAxis_ = nullptr;
  RECT ringRect_{};
  RECT printRingRect_{};
};

class CGCircleAlarmGroup : public CGAlarmGroup {
  CG_CLASS(CGCircleAlarmGroup, CGAlarmGroup)

 public:
  CGCircleAlarmGroup(CGCore* parent, int id, uint32_t state) : CGAlarmGroup(parent, id, state) {}

  virtual void PaintEmphasised(CDC* dc);
  virtual void CreateAlarms();
  virtual void SetTimeAxis(CGCircleTrendAxis* axis);
  virtual void ApplySetting(const SCircleChannelDisplay& record);

  // The alarm band's square, then each shown alarm a ring W / 4 further in.
  void Layout() override;
  void ScalePrintLayout(int scale) override;
  void Draw(CDC*) override {}
  void Rebuild() override {}
  // The alarms from the last to the first (level 3 first).
  void Paint(CDC* dc) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
};

class CGCircleAlarmGroupManager : public CGAlarmGroupManager {
  CG_CLASS(CGCircleAlarmGroupManager, CGAlarmGroupManager)

 public:
  CGCircleAlarmGroupManager(CGCore* parent, int id, uint32_t state) : CGAlarmGroupManager(parent, id, state) {}

  virtual void CreateGroups(int channels);
  virtual void SetTimeAxis(CGCircleTrendAxis* axis);
  virtual void ApplyAlarmSettings(int count, const SCircleChannelDisplay* records);
  void SetDisplayMode(int mode);

  void Layout() override {}
  void LayoutAll() override;
  void ScalePrintLayout(int) override {}
  void ScalePrintLayoutAll(int scale) override;
  // Every shown group from the last to the first, the front group last and emphasised.
  void Paint(CDC* dc) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
};

}  // namespace ost
