// CGCircleScreen: the plot square of the circular chart. It defines the chart's circles (the
// outer data circle inside the label band, the inner circle about the centre and the alarm band
// next to it) and keeps the scroll state of the shown revolution: its first data index and the
// number of points the scrolling covers.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/Channel.h"
#include "ui/framework/Group.h"

namespace ost {

// The alarm band's two places (the document's circular alarm position values).
inline constexpr int kCircleAlarmOutside = 1;
inline constexpr int kCircleAlarmInside = 2;

class CGCircleAlarmGroupManager;
class CGCircleCursor;
class CGCircleData;
class CGCircleGraph;
class CGCircleTrendAxis;
struct SCircleChannelDisplay;

class CGCircleScreen : public CGGroup {
  CG_CLASS(CGCircleScreen, CGGroup)

 public:
  // Registers itself as the screen of a circular graph parent.
  CGCircleScreen(CGCore* parent, int id, uint32_t state, COLORREF gridColor, COLORREF plotColor, int pointCount);
  ~CGCircleScreen() override;

  // The cursor, one painter per channel and the alarm group manager with a group per channel.
  virtual void Build(int channels);
  virtual void SetDisplayMode(int mode);
  // Record i to painter i and alarm group i; painters beyond the count are hidden.
  virtual void SetChannels(int count, const SCircleChannelDisplay* records);
  virtual void SetAlarmsVisible(int visible);
  virtual void SetCursorVisible(int visible);
  virtual void SetTimeAxis(CGCircleTrendAxis* axis);
  virtual void SetLineWidth(int width);
  virtual void SetCursorIndexes(int64_t first, int64_t second);
  virtual void GetCursorIndexes(int64_t& first, int64_t& second) const;
  // Kept for the owner (not drawn); the screen is painted into the back buffer.
  virtual void SetHighlight(CGPrimitive* element);
  // Clips to the strip [left + x, left + x + width] of the screen's rectangle (root
  // coordinates), both edges kept inside it.
  virtual void ClipToStrip(CDC* dc, int x, int width);
  void SetPrintLineWidth(int width);
  // The cursor's index at a point of the screen, 0 without a cursor.
  int64_t PointToIndex(const CGPoint64& point) const;
  CGPrimitive* GetHighlight() const { return highlight_; }
  // The offset of the printed tile, added to the screen's print origin.
  void SetPrintOffset(int64_t x, int64_t y) {
    printOffsetX_ = x;
    printOffsetY_ = y;
  }
  int64_t GetPrintOffsetX() const { return printOffsetX_; }
  int64_t GetPrintOffsetY() const { return printOffsetY_; }
  int GetAlarmBandPosition() const { return 2; }
  void GetPrintOriginInRoot(CGPoint64* out) const override;
  void GetPrintOriginInRoot(POINT* out) const override;
  void GetPrintRectInRoot(CGRect64* out) const override;
  void GetPrintRectInRoot(RECT* out) const override;
  void GetPrintChildOffset(CGPoint64* out) const override;
  int GetDisplayMode() const { return displayMode_; }
  int GetAlarmsVisible() const { return alarmsVisible_; }
  void SelectData(int index);
  void SetChannelData(int index, CGChannel* channel);
  void SetDataState(int index, uint32_t state);
  // The painter order of a paint, first to last; drawing runs from the last to the first, so
  // the selected channel comes out on top just after the channels sharing its value rings.
  std::vector<CGCircleData*> PaintOrder() const;
  // The alarm arcs (when shown), then the waves.
  void PaintData(CDC* dc);
  void PrintData(CDC* dc, CPrintInfo* info);
  void PaintCursor(CDC* dc);
  void PrintCursor(CDC* dc, CPrintInfo* info);
  CGCircleData* GetPainter(int index) const;
  CGCircleCursor* GetCursor() const { return cursor_; }
  CGCircleAlarmGroupManager* GetAlarmManager() const { return alarms_; }

  // The sample count of the first painter child that has samples, else 0.
  virtual int64_t GetDataCount() const;
  virtual void SetFirstIndex(int64_t index) { firstIndex_ = index; }
  // Limits the first index to [0, scroll count - points per revolution], 0 applied last.
  virtual void UpdateScrollRange();

  // The value rings of the column-0 axes, the time axis (spokes and rim labels); nothing for a
  // screen of no size.
  virtual void DrawOverlays(CDC* dc);
  virtual void PrintOverlays(CDC* dc, CPrintInfo* info);
  // The overlays shown (state 3, as built) or left out (state 0) on the screen and on paper.
  void SetOverlayState(uint32_t state) { overlayState_ = state; }
  uint32_t GetOverlayState() const { return overlayState_; }
  // The value every painter keeps for its owner.
  void SetWaveformsValue(int value);

  // The surround in the graph's colour, the disc in the plot colour and its two shaded rings.
  void Draw(CDC* dc) override;
  // The screen alone: the graph paints the children in its own order.
  void Paint(CDC* dc) override;
  // The outer data circle and the inner circle, black, unfilled.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The screen alone, as on the screen: the graph prints the waves, alarms and cursor in its
  // own order (printing the children here as well would put every wave on the page twice).
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void SetBackColor(COLORREF color) override { plotColor_ = color; }
  // The scroll range, then the label band by the base font size.
  void Layout() override;
  // The ellipse inscribed in the rectangle as 16 arcs shading from a (top left) to b (bottom
  // right) along both sides.
  static void DrawGradientRing(CDC* dc, const RECT& r, int penWidth, COLORREF a, COLORREF b);
  // The square about the centre holding the alarm rings; its width is the alarm band's. The
  // band lies round the inner circle, or just inside the outer data circle when the alarms are
  // shown outside.
  void GetAlarmBandRect(RECT& out, int& width) const;
  void GetPrintAlarmBandRect(RECT& out, int& width) const;
  void SetForeColor(COLORREF color) override { gridColor_ = color; }
  COLORREF GetForeColor() const override { return gridColor_; }

  void SetPointCount(int count) { pointCount_ = count; }
  int GetPointCount() const { return pointCount_; }
  int64_t GetFirstIndex() const { return firstIndex_; }
  int64_t GetScrollCount() const { return scrollCount_; }
  COLORREF GetGridColor() const { return gridColor_; }
  COLORREF GetPlotColor() const { return plotColor_; }
  void SetExtraMargin(int margin) { extraMargin_ = margin; }
  // Where the alarm band lies: kCircleAlarmOutside by the outer circle, else by the inner one.
  void SetAlarmPosition(int position) { alarmOutside_ = position == kCircleAlarmOutside; }
  bool AreAlarmsOutside() const { return alarmOutside_; }

  // The geometry (doubled in the large font mode, scaled on paper).
  int GetOuterMargin() const;
  int GetInnerRadius() const;
  int GetAlarmBandWidth() const;
  int GetLabelBand() const { return labelBand_; }
  int GetPrintOuterMargin() const;
  int GetPrintInnerRadius() const;
  int GetPrintAlarmBandWidth() const;
  int GetPrintLabelBand() const;
  int GetPrintExtraMargin() const;

  // The centre of the screen's rectangle in root coordinates (on paper: of the print rectangle).
  POINT CentreInRoot() const;
  POINT PrintCentreInRoot() const;

  CGCircleGraph* Graph() const;

 protected:
  CGCircleCursor* cursor_ = nullptr;
  CGCircleAlarmGroupManager* alarms_ = nullptr;
  int displayMode_ = 1;
  int64_t firstIndex_ = 0;
  int64_t scrollCount_ = 0;
  COLORREF gridColor_;
  COLORREF plotColor_;
  int pointCount_;
  int selectedData_ = 0;
  int alarmsVisible_ = 0;
  int alarmBandWidth_ = 20;
  int labelBand_;
  int extraMargin_ = 0;
  bool alarmOutside_ = false;
  int innerRadius_ = 20;
  CGPrimitive* highlight_ = nullptr;
  int64_t printOffsetX_ = 0, printOffsetY_ = 0;
  uint32_t overlayState_ = CG_STATE_ACTIVE;
};

}  // namespace ost
