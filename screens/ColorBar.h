// The colour bar of the trend-graph screen: one thin band per channel of the current display
// group, each pixel column coloured by the channel's value at the matching point of the whole
// file on a 50-step scale from blue (low end of the display span) through cyan, green and yellow
// to red (high end); display data shows its maximum in the upper and its minimum in the lower
// half of a band. A white frame over the bands (the cursor) marks the time range the trend
// graph shows; a press, double click or drag on the bands moves it there.
//
// CGColorBar holds the triangle marker row and one CGKtColorBarScreen, centred vertically. The
// screen holds the band rows (CGColorBarData) and the cursor, and paints the rows through a
// cached bitmap: colouring every column of up to 50 channels costs one sample query per column
// and channel, so the rows are painted again only when the dirty flag is set or the size
// changed; every other paint (each cursor move, each scroll of the trend graph) copies the
// cache and draws the frame over it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/GdiObjects.h"
#include "ui/framework/Group.h"
#include "ui/skin/Containers.h"

namespace ost {

class CGKtChannel;
class INgMarkList;

// The colour scale, index 0 (low) to 49 (high), as plain RGB colours.
inline constexpr int kColorBarSteps = 50;
COLORREF ColorBarPaletteColor(int index);

// Sample status codes the rows tell apart.
inline constexpr int kSampleNormal = 0;
inline constexpr int kSampleNoData = 3;
inline constexpr int kSamplePlusOver = 6;
inline constexpr int kSampleMinusOver = 7;

// Event the cursor fires at the start of every draw, so that its position and span can follow
// the trend graph's visible range.
inline constexpr int kColorBarCursorDrawing = 4;

// The palette index of a sample against a display span: 49 for +OVER or a value above the span,
// 0 for -OVER or a value below it, else the 50-step index; a reversed span colours like a
// normal one, and an empty span (lo = hi) gives 0. -1 for any other status (abnormal, no data).
int ColorBarIndex(double value, int status, double lo, double hi);

class CGColorBarScreen;

// One band row, bound to one channel (not owned).
class CGColorBarData : public CGPrimitive {
  CG_CLASS(CGColorBarData, CGPrimitive)

 public:
  CGColorBarData(CGCore* parent, int id, uint32_t state, CGKtChannel* channel);

  void SetChannel(CGKtChannel* channel) { channel_ = channel; }
  CGKtChannel* GetChannel() const { return channel_; }
  // A changed state makes the screen's cache stale.
  void SetState(uint32_t bits) override;
  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void OnAction() override { FireEvent(CG_EVENT_CLICKED); }

  // The channel's data count; 0 without a channel.
  int GetDataCount() const;
  // The sample and its status; status 3 without a channel.
  void GetValueAt(int64_t dataNumber, double& value, int& status) const;
  void GetMaxValueAt(int64_t dataNumber, double& value, int& status) const;
  void GetMinValueAt(int64_t dataNumber, double& value, int& status) const;
  // Screen: the palette colour, grey 0x025E5E5E for an abnormal sample. Print: the palette
  // colour in a colour job, else the grey (i x 5.1) of its index; black for an abnormal sample.
  COLORREF GetScreenColor(double value, int status) const;
  COLORREF GetPrintColor(double value, int status) const;
  // Whether the row has samples to show (a channel whose data is loaded).
  bool HasChannelData() const;

 protected:
  double SpanLow() const;
  double SpanHigh() const;
  // One column's colours over the rows of a rectangle: the whole column here, the two halves in
  // the min/max row.
  virtual void FillColumn(CDC* dc, int x, int top, int bottom, int64_t dataNumber, bool print) const;
  void DrawColumns(CDC* dc, const RECT& r, bool print) const;

 private:
  CGKtChannel* channel_;
};

// The band row of display data: the maximum in the upper half, the minimum in the lower (the
// other way round for a reversed span).
class CGColorBarDataMinMax : public CGColorBarData {
  CG_CLASS(CGColorBarDataMinMax, CGColorBarData)

 public:
  using CGColorBarData::CGColorBarData;

 protected:
  void FillColumn(CDC* dc, int x, int top, int bottom, int64_t dataNumber, bool print) const override;
};

// The frame that marks the visible time range, in seconds between the file's first and last
// sample.
class CGColorBarCursor : public CGPrimitive {
  CG_CLASS(CGColorBarCursor, CGPrimitive)

 public:
  CGColorBarCursor(CGCore* parent, int id, uint32_t state, double start, double end);

  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override {}
  // The position, kept to [start, end].
  void SetValue(double value) override;
  void SetPosition(double value) { SetValue(value); }
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override { MoveToPoint(point); }
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override { MoveToPoint(point); }
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { MoveToPoint(point); }
  // A move with the left button held drags the frame.
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;

  void SetStart(double start) { start_ = start; }
  void SetEnd(double end) { end_ = end; }
  void SetSpan(double span) { span_ = span; }
  double GetStart() const { return start_; }
  double GetEnd() const { return end_; }
  double GetPosition() const { return position_; }
  double GetSpan() const { return span_; }
  // The frame in root coordinates as the next draw places it.
  CGRect64 ComputeFrameRect() const;
  const CGRect64& GetFrameRect() const { return frame_; }
  // The time under a point x pixels from the screen's left edge; false when the cursor is too
  // narrow to map pixels to time (2 pixels or less).
  bool TimeAt(int64_t x, double* time) const;

 private:
  // Centres the marked range on the point; event 1 when the position moved by more than 1 ms.
  void MoveToPoint(const CGPoint64& point);

  double start_;
  double end_;
  double position_ = 0.0;
  double span_ = 0.0;
  CGRect64 frame_;
};

class CGColorBarScreen : public CGSkRowColumn {
  CG_CLASS(CGColorBarScreen, CGSkRowColumn)

 public:
  CGColorBarScreen(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  ~CGColorBarScreen() override;

  void Paint(CDC* dc) override;
  // The visible rows share the height with 1-pixel gaps; more rows than pixels get 1 pixel each
  // without gaps and margins. The screen's own height follows the rows.
  void Layout() override;
  // The visible rows stacked from the top at row height x scale, no gaps, no margins.
  void ScalePrintLayout(int scale) override;

  void SetBarState(int index, uint32_t state);
  void SetDirty(int dirty) { dirty_ = dirty; }
  int GetDirty() const { return dirty_; }
  int GetCachedWidth() const { return cachedWidth_; }
  int GetCachedHeight() const { return cachedHeight_; }
  CGColorBarData* GetRow(int index) const;
  CGColorBarCursor* GetCursor() const;

 private:
  void RefreshCache(CDC* dc, const RECT& r, int width, int height);

  int dirty_ = 1;
  int cachedWidth_ = 0;
  int cachedHeight_ = 0;
  std::unique_ptr<CBitmap> cache_;
};

// The screen the graph screen builds: a press anywhere on the bands moves the cursor.
class CGKtColorBarScreen : public CGColorBarScreen {
  CG_CLASS(CGKtColorBarScreen, CGColorBarScreen)

 public:
  using CGColorBarScreen::CGColorBarScreen;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;

 private:
  CGPoint64 ToCursor(const CGPoint64& point) const;
};

class CGColorBar : public CGSkRowColumn {
  CG_CLASS(CGColorBar, CGSkRowColumn)

 public:
  CGColorBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // Centres the marker row and the screen vertically; the screen's cache becomes stale.
  void LayoutAll() override;
  void SetBarState(int index, uint32_t state);
  CGColorBarScreen* GetScreen() const;
};

// Height of the colour bar's triangle marker row.
inline constexpr int kColorBarMarkerHeight = 7;
// The parts of a colour bar as the graph screen builds them: the marker row (over `marks`, may
// be null) and a screen of `rows` band rows (min/max rows for display data) unbound, with the
// cursor. The screen, or null when memory ran out.
CGKtColorBarScreen* BuildColorBarParts(CGColorBar* bar, int rows, bool minMax, INgMarkList* marks);

}  // namespace ost
