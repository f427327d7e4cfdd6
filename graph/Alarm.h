// Alarm bars: one horizontal row per alarm of a channel at the bottom of the plot, filled in the
// alarm's colour over the samples whose alarm status has the alarm's bit. CGAlarm is one row,
// CGAlarmGroup stacks the rows of one channel, CGAlarmGroupManager holds one group per channel;
// the groups lie on top of each other and the front (selected) one is painted last.
#pragma once

#include <cstdint>

#include "platform/gdi/GdiObjects.h"
#include "ui/framework/Channel.h"
#include "ui/framework/Group.h"

namespace ost {

class CGTrendAxis;

class CGAlarmGroupManager : public CGGroup {
  CG_CLASS(CGAlarmGroupManager, CGGroup)

 public:
  CGAlarmGroupManager(CGCore* parent, int id, uint32_t state);

  virtual void SetChannelData(int index, CGChannel* channel);
  virtual void SetChannelColor(int index, COLORREF color);

  void Draw(CDC* dc) override {}
  void Paint(CDC* dc) override;
  void Layout() override;
  void LayoutAll() override;
  void GetVisibleRect(RECT* out) const override;
  void GetVisiblePrintRect(RECT* out) const override;
  void ScalePrintLayout(int scale) override;
  void ScalePrintLayoutAll(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override {}

  void SetFrontGroup(int index) { front_ = index; }
  int GetFrontGroup() const { return front_; }
  void SetBarHeight(int height);
  void SetGroupState(int index, uint32_t state);
  void DrawRange(CDC* dc, int64_t first, int64_t last);

 private:
  int front_ = 0;
};

class CGAlarmGroup : public CGGroup {
  CG_CLASS(CGAlarmGroup, CGGroup)

 public:
  CGAlarmGroup(CGCore* parent, int id, uint32_t state);

  virtual void Rebuild() {}
  void Draw(CDC* dc) override {}
  void Layout() override;
  void ScalePrintLayout(int scale) override;
  void GetVisibleRect(RECT* out) const override;
  void GetVisiblePrintRect(RECT* out) const override;
  void SetDataSource(CGCore* source) override;
  void SetForeColor(COLORREF color) override;

  void SetBarHeight(int height);
  void SetRowsState(uint32_t state);
  void DrawRange(CDC* dc, int64_t first, int64_t last);
};

class CGAlarm : public CGPrimitive {
  CG_CLASS(CGAlarm, CGPrimitive)

 public:
  // A bit number outside 0..31 gives an empty mask (the row never fills).
  CGAlarm(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color,
          CGTrendAxis* timeAxis, CGChannel* channel, int bit);

  virtual void DrawRange(CDC* dc, int64_t first, int64_t last);
  virtual bool IsOnInRange(int64_t first, int64_t last) const;
  virtual bool IsOnAt(int64_t index) const;
  virtual void PrintRange(CDC* dc, int64_t first, int64_t last);

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void GetVisibleRect(RECT* out) const override;
  void GetVisiblePrintRect(RECT* out) const override;
  void SetForeColor(COLORREF color) override { color_ = color; }
  COLORREF GetForeColor() const override { return color_; }
  void SetDataSource(CGCore* source) override { channel_ = CGCast<CGChannel>(source); }
  virtual COLORREF GetPrintColor() const;

  uint32_t GetMask() const { return mask_; }
  CGChannel* GetChannel() const { return channel_; }

 private:
  // Fills [x(s), x(e) + 1) over the row's height below its separator.
  void FillRun(CDC* dc, int64_t s, int64_t e, int64_t ox, const RECT& row, const CBrush& brush) const;

  COLORREF color_;
  CGTrendAxis* timeAxis_;
  CGChannel* channel_;
  uint32_t mask_;
};

}  // namespace ost
