// CGNgGraphCursor: the two measuring cursors of the trend graph, Cursor A and Cursor B. Each is
// a vertical line over the plot screen at a time, with a small head where it crosses a shown
// channel's sample at exactly that time and, when values are shown, a value box beside each
// head. A press sets both cursors to the nearest sample time and a drag pulls Cursor B away
// from it, so one gesture marks a range; Ctrl moves Cursor A alone and Shift Cursor B alone
// (once both are set). Dragging past the plot's edges scrolls the graph every 50 ms.
//
// It is a child of the plot screen, beside the screen's painters (the CGGraphData children of
// the screen, in creation order); painter k has the value boxes 2k (Cursor A) and 2k + 1
// (Cursor B). The screen hands it the channel sources, the per-painter display states, the time
// axis and, for the buffered ranges, the data manager. The generic cursor's index positions stay
// -1: positions here are times.
//
// Moves are reported with code 8 (Cursor A) or 9 (Cursor B) to the nearest ancestor that is an
// INgCursorMoveHook (the waveform area); without one nothing is called. The scrolling while
// dragging goes through the time scroll bar of the nearest graph ancestor.
//
// Skins: two SNgCursorSkin records installed process-wide (SetSkins); the skin-set flag picks
// one. The circular chart's cursor takes the first record's line and head colours once the
// records are installed. UI thread only; the drag state is shared by all cursors.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/PreciseTime.h"
#include "graph/GraphCursor.h"
#include "graph/sources/NgChannel.h"
#include "graph/sources/NgDisplayRecords.h"
#include "ui/skin/Skin.h"

namespace ost {

class CGGraph;
class CGGraphData;
class CGGraphScreen;
class CGNgCursorValue;
class CGNgDataManager;
class CGNgHTScrollBar;
class IGraphFactory;
class INgTAxis;

// The icon strip of the extended value boxes (cell 0 before the minimum, 1 before the maximum),
// the leader-line and box-text colours of those boxes, and the cursor line and head colours.
struct SNgCursorSkin {
  int32_t iconImageId = 0;
  int32_t iconMaskId = 0;
  int32_t iconCellWidth = 0;
  int32_t iconCellHeight = 0;
  COLORREF leaderColour = 0;
  COLORREF textColour = 0;
  COLORREF lineColour = 0;
  COLORREF headColour = 0;
};

template <class F>
void ForEachSkinImage(const SNgCursorSkin& s, F&& f) {
  f(SSkinImage{s.iconImageId, s.iconMaskId, s.iconCellWidth, s.iconCellHeight});
}

// Where a cursor move is reported.
class INgCursorMoveHook {
 public:
  virtual ~INgCursorMoveHook() = default;
  virtual void OnCursorMoved(int code) = 0;
};

inline constexpr int kNgCursorAMoved = 8;
inline constexpr int kNgCursorBMoved = 9;
// The printed cursor line in colour printing.
inline constexpr COLORREF kNgPrintCursorColour = RGB(0, 0, 153);

class CGNgGraphCursor : public CGGraphCursor {
  CG_CLASS(CGNgGraphCursor, CGGraphCursor)

 public:
  CGNgGraphCursor(CGCore* screen, int id, uint32_t state);

  // ---- Set by the plot screen
  // 2 x count boxes of 90 x 45 at (20, 70 + 50 i), state 0, made by the factory's value-box
  // operation when one is given; nothing for a count of 0 or less.
  virtual void CreateValueBoxes(IGraphFactory* factory, int count);
  void CreateValueBoxes(int count) { CreateValueBoxes(nullptr, count); }
  // Stores both times and hides every box; the next layout places them again.
  void SetTimes(const SPreciseTime& a, const SPreciseTime& b);
  void GetTimes(SPreciseTime& a, SPreciseTime& b) const;
  const SPreciseTime& GetTimeA() const { return timeA_; }
  const SPreciseTime& GetTimeB() const { return timeB_; }
  void SetSelectedChannel(int index) { selected_ = index; }
  int GetSelectedChannel() const { return selected_; }
  void SetChannels(int count, CGNgChannel* const* channels);
  // Painter j's two boxes get the channel its state names (none when the index is outside the
  // channel array) and the state's colour; the remaining boxes get none and state 0.
  void SetChannelLayout(int count, const SNgChannelDisplayState* states);
  void SetLabelKind(int kind);
  void SetLineWidth(int width) { lineWidth_ = width < 0 ? 0 : width; }
  int GetLineWidth() const { return lineWidth_; }
  void SetTimeAxis(INgTAxis* axis) { axis_ = axis; }
  INgTAxis* GetTimeAxis() const { return axis_; }
  // The buffers whose time ranges decide where boxes may show (one per bound channel).
  void SetDataManager(CGNgDataManager* manager) { manager_ = manager; }
  void SetShowValues(bool show);
  bool GetShowValues() const { return showValues_; }
  void SetTwoStateText(bool on);
  void SetSkinSet(bool first);
  bool GetSkinSet() const { return skinSet_; }
  void SetBoxTransparency(int percent);
  void SetPrintBoxMode(int mode) { printBoxMode_ = mode; }

  static void SetSkins(const SNgCursorSkin& first, const SNgCursorSkin& second);
  static const SNgCursorSkin& GetSkin(bool first);
  static const CGSkinState<SNgCursorSkin>& GetSkinState(bool first);
  // Back to empty records (and the circular cursor to its plain colours).
  static void ResetSkins();
  // Whether the last press moves Cursor A, and the raw time under the pointer.
  static bool IsMovingA();
  static SPreciseTime GetRawTime();
  static void ResetDragState();

  // ---- The framework's operations
  void Paint(CDC* dc) override;
  void FillBackground(CDC* dc) override;
  void CopyToWindow() override;
  void Layout() override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnTimer(int id) override;
  void ScalePrintLayout(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  // Cursor B, then Cursor A when they differ; the second only when it differs; the first.
  void DrawBoth(CDC* dc) override;
  void DrawAtSecond(CDC* dc) override;
  void DrawAtFirst(CDC* dc) override;
  // B, then A, each only inside the printed range.
  void PrintLines(CDC* dc) override;

  // ---- The cursor's own operations
  virtual void GetVisibleRange(SPreciseTime& start, SPreciseTime& end) const;
  // True when a box at root x goes right of the line: x <= right - 110 or x <= left + 110.
  virtual bool BoxGoesRight(const RECT& screen, int64_t x) const;
  virtual void PrintCursorAt(CDC* dc, const SPreciseTime& time);
  virtual bool GetPrintMinMaxAt(CGGraphData* painter, const SPreciseTime& time, double& minimum, double& maximum,
                                int& minimumStatus, int& maximumStatus) const;
  virtual bool GetPrintValueAt(CGGraphData* painter, const SPreciseTime& time, double& value, int& status) const;
  virtual bool BoxGoesRightOnPaper(const RECT& paper, int64_t x) const;
  virtual void GetGraphPrintRect(RECT* out) const;
  virtual void GetScreenPrintRect(RECT* out) const;
  virtual void PrintMinMaxHead(CDC* dc, int64_t x, CGGraphData* painter, const SPreciseTime& time);
  virtual void PrintValueHead(CDC* dc, int64_t x, CGGraphData* painter, const SPreciseTime& time);
  virtual void GetPrintVisibleRange(SPreciseTime& start, SPreciseTime& end) const;
  virtual void UpdatePrintValueBoxes(const SPreciseTime& time, int second);
  virtual void PlacePrintMinMaxBox(CGGraphData* painter, int64_t x, const SPreciseTime& time, int second, bool right);
  virtual void PlacePrintValueBox(CGGraphData* painter, int64_t x, const SPreciseTime& time, int second, bool right);
  // Copies the strip of a cursor from the source to the destination (nothing outside the
  // visible range).
  virtual void EraseCursorStrip(CDC* destination, CDC* source, const SPreciseTime& time);
  virtual void DrawCursorAt(CDC* dc, const SPreciseTime& time);
  virtual void DrawValueHead(CDC* dc, int64_t x, CGGraphData* painter, const SPreciseTime& time);
  // The capsule head of one min/max painter.
  virtual void DrawMinMaxHead(CDC* dc, int64_t x, CGGraphData* painter, const SPreciseTime& time);
  virtual void UpdateValueBoxes(const SPreciseTime& time, int second);
  virtual void PlaceMinMaxBox(CGGraphData* painter, int64_t x, const SPreciseTime& time, int second, bool right);
  virtual void PlaceValueBox(CGGraphData* painter, int64_t x, const SPreciseTime& time, int second, bool right);
  // The sample exactly at the time with its statuses; false without a channel or a sample.
  virtual bool GetMinMaxAt(CGGraphData* painter, const SPreciseTime& time, double& minimum, double& maximum,
                           int& minimumStatus, int& maximumStatus) const;
  virtual bool GetValueAt(CGGraphData* painter, const SPreciseTime& time, double& value, int& status) const;
  virtual CGNgCursorValue* GetValueBox(CGGraphData* painter, int second) const;
  // The time range held in the painter's buffer; without a buffer the visible range.
  virtual void GetPainterBufferRange(CGGraphData* painter, SPreciseTime& start, SPreciseTime& end) const;
  // The channel a painter draws: its display state's, else the painter's own.
  virtual CGNgChannel* GetPainterChannel(CGGraphData* painter) const;

  // The axis time at x (not clamped), clamped into the time bar's range and snapped to the
  // first channel-bearing painter's nearest sample; the zero time without such a painter.
  SPreciseTime SnapTime(int64_t x) const;
  SPreciseTime SnapToSample(const SPreciseTime& time) const;
  // The painters beside the cursor, in the screen's creation order.
  std::vector<CGGraphData*> GetPainters() const;
  int PainterIndex(const CGGraphData* painter) const;
  CGNgHTScrollBar* GetTimeBar() const;

 private:
  CGGraphScreen* Screen() const;
  CGGraph* Graph() const;
  SPreciseTime& Moving();
  void HideBoxes();
  void Notify();
  void ShowGraph();
  int64_t RootX(const SPreciseTime& time) const;
  bool InVisibleRange(const SPreciseTime& time) const;
  bool MapValue(CGGraphData* painter, double value, int status, int& y, bool paper) const;
  bool MapMinMax(CGGraphData* painter, double minimum, int minimumStatus, double maximum, int maximumStatus, int& yMin,
                 int& yMax, bool paper) const;
  void PaintBoxes(CDC* dc, CPrintInfo* info, bool paper);
  const SNgCursorSkin& Skin() const { return GetSkin(skinSet_); }
  // While one operation walks the painters they cannot change: their list is taken once and
  // painter indexes come from it.
  class PainterScope;

  SPreciseTime timeA_, timeB_;
  int selected_ = 0;
  std::vector<CGNgChannel*> channels_;
  std::vector<CGNgChannel*> painterChannels_;
  std::vector<int> painterArrays_;
  int lineWidth_ = 1;
  bool showValues_ = false;
  INgTAxis* axis_ = nullptr;
  CGNgDataManager* manager_ = nullptr;
  bool skinSet_ = true;
  bool twoStateText_ = false;
  int printBoxMode_ = 0;
  int labelKind_ = 0;
  bool autoScroll_ = false;
  mutable std::vector<CGGraphData*> scopePainters_;
  mutable int scopeDepth_ = 0;
};

}  // namespace ost
