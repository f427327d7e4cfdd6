// CGCircleGraph: the container of a circular chart. It holds the chart screen and the time axis
// (found through its fields, each may be missing) and answers the chart's data count and the
// rows of its two circles, which the axes, painters and cursor convert to radii.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "platform/TimeZone.h"
#include "ui/framework/Group.h"

namespace ost {

class CGChannel;
class CGCircleScreen;
class CGCircleTrendAxis;
class CGCircleTripManager;
class CGCircleYAxis;
class CGScrollBar;

class CGCircleGraph : public CGGroup {
  CG_CLASS(CGCircleGraph, CGGroup)

 public:
  CGCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int unused1, int unused2,
                int fontSize);

  // The screen's sample count, 0 without a screen.
  virtual int64_t GetDataCount() const;
  // The rows (root coordinates) of the top of the outer data circle and of the inner circle;
  // both 0 without a screen.
  virtual void GetRadii(int& outerTop, int& innerTop) const;
  virtual void GetPrintRadii(int& outerTop, int& innerTop) const;

  // The parts in their order: screen, overlays (rings, time grid and labels), the scales with
  // the selected channel's on top, and the caption band.
  virtual void PaintParts(CDC* dc);
  // Column 0 for the selected channel's shown axis, then every other shown axis the first
  // column in which no shown axis overlaps it vertically; hidden axes get column -1.
  virtual void AssignAxisColumns();
  virtual void SelectChannel(int index);
  // The state of the channel's painter and alarm group.
  virtual void SetChannelState(int index, uint32_t state);
  virtual void SetScreenAlarmsVisible(int visible);
  // A hook for derived graphs once their parts are made.
  virtual void OnBuilt() {}
  virtual void SetAllAxisDigits(int digits);
  // When it changes: every value axis takes the label level and recomputes its minor step.
  virtual void SetLabelLevel(int level);
  virtual void SetSampleInterval(double seconds);
  // Column 0 on the centre line, further columns to its right by their label widths.
  virtual void LayoutAxes();
  virtual void SetColumnDigits(int column, int digits);
  virtual void MoveColumn(int column, int x);
  virtual void UpdateAxisFormats();
  virtual void ScrollTo(int64_t first);
  // The parts on paper in the paint order, the caption band last.
  virtual void PrintParts(CDC* dc, CPrintInfo* info);
  virtual void PrintScales(CDC* dc, CPrintInfo* info);

  // The value-axis columns on paper, then every axis the print width of the widest one.
  virtual void LayoutAxesForPrint(int scale);

  void SetRevolutionSeconds(int seconds);
  void SetLineWidth(int width);
  void SetPrintLineWidth(int width);
  void SetChannelData(int index, CGChannel* channel);
  // The channel's painter and its alarm group take the colour (when the screen has children).
  void SetChannelColor(int index, COLORREF color);
  void SetTimeZone(const TIME_ZONE_INFORMATION& zone);
  // The clamp flag of every value axis.
  void SetAxesClamp(int clamp);
  int GetAlarmsVisible() const;
  int GetAlarmBandPosition() const;
  void GetScreenSize(int& width, int& height) const;
  void MoveAllAxes(int x);
  void MoveColumnForPrint(int column, int x);
  void SetAxesPrintWidth(int width);
  // The rings of every shown column-0 value axis on paper.
  void PrintRings(CDC* dc);
  // The tiling of a print job over several pages: columns x rows of tiles of the given size,
  // offset by (x, y). With no columns the chart is not tiled.
  void SetPrintPageGrid(int columns, int rows, int columnWidth, int rowHeight, int xOffset, int yOffset);
  // The screen's print offset moves to the page's tile; nothing without columns.
  void SetPrintPage(int page);
  // The chart's picture without the cursor, the screen's disc clipped 2 pixels short on the
  // right: what lies under the cursor while it moves.
  void RedrawUnderCursor(CDC* dc);
  // The revolution ending at `index`: first = min(C - N, max(0, index - N)), then at least 0.
  void ScrollToIndex(int64_t index);
  void UpdateScrollBar();
  void PaintScales(CDC* dc);
  // The n-th value axis among the children (null when there are fewer).
  CGCircleYAxis* GetValueAxis(int n) const;
  int GetValueAxisCount() const;

  // The square plot centred above the caption band (and above a shown scroll bar).
  void Layout() override;
  void LayoutAll() override;
  void Paint(CDC* dc) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override { PrintParts(dc, info); }
  // The print square: the page's rectangle shortened at the bottom for the caption's line.
  void ScalePrintLayout(int scale) override;
  void ScalePrintLayoutAll(int scale) override;
  void SetPrintCaptionBand(const RECT& band) { printCaptionBand_ = band; }
  void Draw(CDC* dc) override;
  // The background; the time axis turns white on a dark one and black on a light one.
  void SetBackColor(COLORREF color) override;
  COLORREF GetForeColor() const override { return GetBackColor(); }
  // Columns x rows of the print page grid; an untiled chart is one page.
  int GetPageCount(CDC* dc) override;
  // Axis buttons may be dropped on the chart; a drop is handed to the owner (event 10).
  int CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) override;
  void AcceptDrop(CGPrimitive* dragged) override;
  int SetFontSize(int size) override {
    fontSize_ = size;
    return 1;
  }
  // A column-0 value axis first, then the base's search.
  CGPrimitive* ChildAt(const CGPoint64& point, uint32_t bits) const override;
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override;

  CGCircleScreen* GetScreen() const { return screen_; }
  CGScrollBar* GetScrollBar() const { return scrollBar_; }
  CGCircleTripManager* GetTripManager() const { return tripManager_; }
  void SetTripManager(CGCircleTripManager* trips) { tripManager_ = trips; }
  void SetScrollBar(CGScrollBar* bar) { scrollBar_ = bar; }
  const RECT& GetCaptionBand() const { return captionBand_; }
  int GetSelectedChannel() const { return selectedChannel_; }
  void SetDisplayMode(int mode) { displayMode_ = mode; }
  void SetScreen(CGCircleScreen* screen) { screen_ = screen; }
  CGCircleTrendAxis* GetTimeAxis() const { return timeAxis_; }
  void SetTimeAxis(CGCircleTrendAxis* axis) { timeAxis_ = axis; }
  int GetFontSize() const { return fontSize_; }

 protected:
  int revolutionSeconds_ = 3600;
  double sampleInterval_ = 1.0;
  int selectedChannel_ = 0;
  CGCircleScreen* screen_ = nullptr;
  CGScrollBar* scrollBar_ = nullptr;
  CGCircleTrendAxis* timeAxis_ = nullptr;
  CGCircleTripManager* tripManager_ = nullptr;
  int fontSize_;
  int lineWidth_ = 1;
  int displayMode_ = 1;
  RECT captionBand_{};
  RECT printCaptionBand_{};
  int labelLevel_ = -1;
  struct PageGrid {
    int columns = 0, rows = 0, columnWidth = 0, rowHeight = 0, xOffset = 0, yOffset = 0;
  } pageGrid_;
};

}  // namespace ost
