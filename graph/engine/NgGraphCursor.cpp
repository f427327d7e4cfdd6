/*
 * Draws one or two time cursors over a plot screen, with a head on each curve and a box showing
 * the value there, on screen and on paper. The mouse handlers turn a pixel into a time through the
 * axis, store it as time A or B, and erase and redraw narrow strips; the layout pass then reads
 * the channels at those times and fills the boxes. Painters, channels and boxes are matched by
 * position: painter k among the screen's children owns table entry k and child boxes 2k (A) and
 * 2k+1 (B). Boxes must therefore be created before the channel layout is set, and channels handed
 * over before that layout resolves its indices. Skins and drag state are file-wide, so all cursors
 * share them.
 */
#include "graph/engine/NgGraphCursor.h"

#include <algorithm>
#include <cmath>

#include "graph/Axis.h"
#include "graph/Graph.h"
#include "graph/GraphData.h"
#include "graph/GraphDraw.h"
#include "graph/GraphScreen.h"
#include "graph/circle/CircleCursor.h"
#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgTAxisIF.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr int kBoxWidth = 90;
constexpr int kBoxHeight = 45;
// Box width and the gap to the line: the room a box needs beside the cursor.
constexpr int64_t kBoxRoom = 110;

// State of the drag in progress: which of the two times follows the mouse, and the unsnapped time
// under the pointer, which may lie outside the visible range and then drives the scroll timer.
struct DragState {
  bool movingA = false;
  SPreciseTime raw;
};
// One record serves all cursor objects; a button press on any of them overwrites it.
DragState g_drag;

struct CursorSkins {
  CGSkinState<SNgCursorSkin> first, second;
  bool installed = false;
};
// A function-local static is built on first use, so callers do not depend on the initialisation
// order of other source files.
CursorSkins& Skins() {
  static CursorSkins skins;
  return skins;
}

// The circular chart's cursor reads the first record's line and head colours.
class CircleStyleSource : public ICGNgCursorStyleSource {
 public:
  // The argument which is ignored. Until skins are installed the result is false and out is left
  // untouched.
  bool GetSkin(int which, CGNgCursorStyle& out) const override {
    if (!Skins().installed) return false;
    const SNgCursorSkin& s = CGNgGraphCursor::GetSkin(true);
    out.lineColor = s.lineColour;
    out.markColor = s.headColour;
    return true;
  }
};
CircleStyleSource g_circleSource;

// Over-range and under-range samples still get a head on screen; other statuses do not.
bool Drawable(int status) { return status == CG_SAMPLE_VALID || status == CG_SAMPLE_OVER || status == CG_SAMPLE_UNDER; }

// A plain cast would wrap a far-off position onto the wrong side: 3000000000 would become
// -1294967296, while the clamp gives 2147483647.
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool IsMinMax(const CGNgChannel* channel) { return channel && channel->GetDataKind() == kNgDataKindMinMax; }

// Put in place of the moving time while the graph scrolls. InVisibleRange rejects it as long as
// the axis starts at zero or later, so the repaint leaves that cursor out.
const SPreciseTime kHiddenTime{-1, 0.0};

}  // namespace

// ---- Skins and shared state

void CGNgGraphCursor::SetSkins(const SNgCursorSkin& first, const SNgCursorSkin& second) {
  Skins().first.Set(first);
  Skins().second.Set(second);
  Skins().installed = true;
  // The source is registered only after both records and the flag are set, so a reader reached
  // through it finds complete skins.
  CGNgSetCursorStyleSource(&g_circleSource);
}

const SNgCursorSkin& CGNgGraphCursor::GetSkin(bool first) { return GetSkinState(first).Get(); }

const CGSkinState<SNgCursorSkin>& CGNgGraphCursor::GetSkinState(bool first) {
  return first ? Skins().first : Skins().second;
}

void CGNgGraphCursor::ResetSkins() {
  Skins().first.Reset();
  Skins().second.Reset();
  Skins().installed = false;
  // The setter returns the source it replaces, so clearing it also tells whether this file's
  // source was the one in place.
  ICGNgCursorStyleSource* previous = CGNgSetCursorStyleSource(nullptr);
  // Another source installed meanwhile stays in place.
  if (previous != &g_circleSource) CGNgSetCursorStyleSource(previous);
}

bool CGNgGraphCursor::IsMovingA() { return g_drag.movingA; }
SPreciseTime CGNgGraphCursor::GetRawTime() { return g_drag.raw; }
void CGNgGraphCursor::ResetDragState() { g_drag = DragState{}; }

// ---- Construction and settings

CGNgGraphCursor::CGNgGraphCursor(CGCore* screen, int id, uint32_t state) : CGGraphCursor(screen, id, state) {}

// Makes two boxes per painter, A's then B's, as children of the cursor. Their tops are 50 apart:
// 70, 120, 170 and so on, which leaves 5 between boxes 45 high. If an allocation fails, the boxes
// made so far remain.
void CGNgGraphCursor::CreateValueBoxes(IGraphFactory* factory, int count) {
  if (count <= 0) return;
  for (int i = 0; i < 2 * count; ++i) {
    const int y = 70 + 50 * i;
    CGPrimitive* box = factory ? factory->CreateCursorValue(this, 0, 0, 20, y, kBoxWidth, kBoxHeight)
                               : CGNew<CGNgCursorValue>(this, 0, 0u, 20, y, kBoxWidth, kBoxHeight);
    if (!CGCheckAlloc(box, u" (cursor value box)")) return;
    // A factory may hand back another kind of primitive; only this type takes the settings. Boxes
    // made after a setter was called pick up the stored values here.
    if (auto* v = CGCast<CGNgCursorValue>(box)) {
      v->SetTwoStateTexts(twoStateText_);
      v->SetSkinSet(skinSet_);
      v->SetLabelKind(labelKind_);
    }
  }
}

void CGNgGraphCursor::SetTimes(const SPreciseTime& a, const SPreciseTime& b) {
  timeA_ = a;
  timeB_ = b;
  // The boxes still hold readings for the old times, so they stay hidden until the next layout
  // fills them again.
  HideBoxes();
}

void CGNgGraphCursor::GetTimes(SPreciseTime& a, SPreciseTime& b) const {
  a = timeA_;
  b = timeB_;
}

// Keeps plain pointers and deletes none of them, so the channels must outlive their use here. The
// tables per painter are not rebuilt: SetChannelLayout has to follow, or they keep the earlier
// pointers.
void CGNgGraphCursor::SetChannels(int count, CGNgChannel* const* channels) {
  channels_.clear();
  if (count > 0 && channels) channels_.assign(channels, channels + count);
}

// Resolves each display state to a channel pointer and an array index, and passes channel and
// colour to that painter's two boxes. With 8 boxes and a count of 2 there are 4 places: places 0
// and 1 follow the states, places 2 and 3 get no channel and their boxes are hidden.
void CGNgGraphCursor::SetChannelLayout(int count, const SNgChannelDisplayState* states) {
  painterChannels_.clear();
  painterArrays_.clear();
  const int boxes = GetChildCount() / 2;
  // Covers the existing box pairs even when count is smaller, so boxes left from a longer layout
  // are reset too. The clamp turns a negative count into 0 and bounds the table size at 65536.
  const int places = std::max(boxes, std::clamp(count, 0, 1 << 16));
  for (int j = 0; j < places; ++j) {
    CGNgChannel* channel = nullptr;
    int array = -1;
    COLORREF colour = 0x02FFFFFF;
    if (j < count && states) {
      const int32_t index = states[j].channelArrayIndex;
      // An index outside the current channel list leaves the place with a null channel and array
      // -1 instead of reading past the vector.
      if (index >= 0 && index < static_cast<int32_t>(channels_.size())) {
        channel = channels_[static_cast<size_t>(index)];
        array = index;
      }
      colour = states[j].colour;
    }
    // Pushed for each place, even without a channel, because the position in these tables is the
    // painter index.
    painterChannels_.push_back(channel);
    painterArrays_.push_back(array);
    for (int k = 0; k < 2; ++k) {
      auto* box = CGCast<CGNgCursorValue>(GetChild(2 * j + k));
      if (!box) continue;
      box->SetChannel(channel);
      if (j < count) box->SetColour(colour);
      if (j >= count || !channel) box->SetState(0);
    }
  }
}

void CGNgGraphCursor::SetLabelKind(int kind) {
  labelKind_ = kind;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* box = CGCast<CGNgCursorValue>(c)) box->SetLabelKind(kind);
}

void CGNgGraphCursor::SetShowValues(bool show) {
  showValues_ = show;
  // Hidden in both cases: when switched on, the boxes come back with the next update, which fills
  // them with current readings.
  HideBoxes();
}

void CGNgGraphCursor::SetTwoStateText(bool on) {
  twoStateText_ = on;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* box = CGCast<CGNgCursorValue>(c)) box->SetTwoStateTexts(on);
}

void CGNgGraphCursor::SetSkinSet(bool first) {
  skinSet_ = first;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* box = CGCast<CGNgCursorValue>(c)) box->SetSkinSet(first);
}

void CGNgGraphCursor::SetBoxTransparency(int percent) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* box = CGCast<CGNgCursorValue>(c)) {
      box->SetTransparency(percent);
      return;  // the skin record is shared by every box of the same set
    }
  }
}

void CGNgGraphCursor::HideBoxes() {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* e = CGCast<CGPrimitive>(c)) e->SetState(0);
}

// ---- Parts around the cursor

class CGNgGraphCursor::PainterScope {
 public:
  // Caches the painter list while at least one scope is open, so PainterIndex searches a vector
  // instead of casting its way through the siblings for each lookup. Only the outermost scope
  // builds the list; nested ones reuse it. Painters must not be added or removed while a scope is
  // open.
  explicit PainterScope(const CGNgGraphCursor* cursor) : cursor_(cursor) {
    if (cursor_->scopeDepth_++ == 0) cursor_->scopePainters_ = cursor_->GetPainters();
  }
  // The list itself is kept, but at depth 0 PainterIndex ignores it and the next outermost scope
  // replaces it.
  ~PainterScope() { --cursor_->scopeDepth_; }
  PainterScope(const PainterScope&) = delete;
  PainterScope& operator=(const PainterScope&) = delete;
  const std::vector<CGGraphData*>& Painters() const { return cursor_->scopePainters_; }

 private:
  const CGNgGraphCursor* cursor_;
};

CGGraphScreen* CGNgGraphCursor::Screen() const { return CGCast<CGGraphScreen>(GetParent()); }

CGGraph* CGNgGraphCursor::Graph() const {
  // The class descriptor passed to the search is what makes the static_cast valid; a null result
  // stays null.
  return static_cast<CGGraph*>(CGFindAncestor(const_cast<CGNgGraphCursor*>(this), &CGGraph::kClassDesc));
}

CGNgHTScrollBar* CGNgGraphCursor::GetTimeBar() const {
  CGGraph* graph = Graph();
  return graph ? CGCast<CGNgHTScrollBar>(graph->GetHScrollBar()) : nullptr;
}

// Collects the data painters in sibling order. That order defines the painter index, so it must be
// the same one PainterIndex counts by.
std::vector<CGGraphData*> CGNgGraphCursor::GetPainters() const {
  std::vector<CGGraphData*> painters;
  if (const CGCore* screen = GetParent()) {
    for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* p = CGCast<CGGraphData>(c)) painters.push_back(p);
  }
  return painters;
}

// Position among the data painters only; other children of the screen do not count. Returns -1 for
// a painter that is not there.
int CGNgGraphCursor::PainterIndex(const CGGraphData* painter) const {
  if (scopeDepth_ > 0) {
    const auto it = std::find(scopePainters_.begin(), scopePainters_.end(), painter);
    return it == scopePainters_.end() ? -1 : static_cast<int>(it - scopePainters_.begin());
  }
  int k = 0;
  if (const CGCore* screen = GetParent()) {
    for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (!CGCast<CGGraphData>(c)) continue;
      if (c == painter) return k;
      ++k;
    }
  }
  return -1;
}

CGNgChannel* CGNgGraphCursor::GetPainterChannel(CGGraphData* painter) const {
  const int k = PainterIndex(painter);
  // A table entry wins even when it is null, so a place laid out without a channel reads nothing.
  // The painter's own channel serves only painters beyond the table.
  if (k >= 0 && k < static_cast<int>(painterChannels_.size())) return painterChannels_[static_cast<size_t>(k)];
  return painter ? CGCast<CGNgChannel>(painter->GetChannel()) : nullptr;
}

CGNgCursorValue* CGNgGraphCursor::GetValueBox(CGGraphData* painter, int second) const {
  const int k = PainterIndex(painter);
  if (k < 0) return nullptr;
  // Painter 3 owns children 6 and 7; a nonzero second picks 7, the box for time B.
  return CGCast<CGNgCursorValue>(GetChild(2 * k + (second ? 1 : 0)));
}

// Gives the time span held in the painter's data buffer. Without a manager, a table entry or a
// buffer it falls back to the visible range, so the caller still gets limits to test against.
void CGNgGraphCursor::GetPainterBufferRange(CGGraphData* painter, SPreciseTime& start, SPreciseTime& end) const {
  const int k = PainterIndex(painter);
  if (manager_ && k >= 0 && k < static_cast<int>(painterArrays_.size())) {
    if (const CGNgDataBuff* buffer = manager_->GetBuffer(painterArrays_[static_cast<size_t>(k)])) {
      start = buffer->GetRangeStart();
      end = buffer->GetRangeEnd();
      return;
    }
  }
  GetVisibleRange(start, end);
}

void CGNgGraphCursor::GetVisibleRange(SPreciseTime& start, SPreciseTime& end) const {
  // Without an axis both ends stay at the default time.
  start = end = SPreciseTime{};
  if (axis_) axis_->GetVisibleRange(start, end);
}

void CGNgGraphCursor::GetPrintVisibleRange(SPreciseTime& start, SPreciseTime& end) const {
  start = end = SPreciseTime{};
  if (axis_) axis_->GetPrintSpan(start, end);
}

bool CGNgGraphCursor::InVisibleRange(const SPreciseTime& time) const {
  SPreciseTime vs, ve;
  GetVisibleRange(vs, ve);
  // Both ends count as visible.
  return PreciseTimeGreaterOrEqual(time, vs) && PreciseTimeLessOrEqual(time, ve);
}

int64_t CGNgGraphCursor::RootX(const SPreciseTime& time) const { return axis_ ? axis_->PreciseTimeToRootX(time) : 0; }

// ---- Reading and mapping

bool CGNgGraphCursor::GetMinMaxAt(CGGraphData* painter, const SPreciseTime& time, double& minimum, double& maximum,
                                  int& minimumStatus, int& maximumStatus) const {
  const CGNgChannel* channel = GetPainterChannel(painter);
  if (!channel) return false;
  // Starting from the no-data word means that a read which writes nothing is reported as no data.
  // The single word carries the status of both the minimum and the maximum.
  uint16_t word = kNgNoMinMaxWord;
  channel->GetMinMaxExact(time, minimum, maximum, word);
  minimumStatus = CGNgChannel::GetStatusField(word);
  maximumStatus = CGNgChannel::GetMaxStatusField(word);
  // Half a pair is not enough: both ends need data, since head and box use the two together.
  return minimumStatus != CG_SAMPLE_NO_DATA && maximumStatus != CG_SAMPLE_NO_DATA;
}

bool CGNgGraphCursor::GetValueAt(CGGraphData* painter, const SPreciseTime& time, double& value, int& status) const {
  const CGNgChannel* channel = GetPainterChannel(painter);
  if (!channel) return false;
  uint16_t word = kNgNoValueWord;
  channel->GetValueExact(time, value, word);
  status = CGNgChannel::GetStatusField(word);
  return status != CG_SAMPLE_NO_DATA;
}

bool CGNgGraphCursor::GetPrintMinMaxAt(CGGraphData* painter, const SPreciseTime& time, double& minimum, double& maximum,
                                       int& minimumStatus, int& maximumStatus) const {
  // Paper uses the same samples as the screen; the difference lies in how MapValue turns them into
  // rows.
  return GetMinMaxAt(painter, time, minimum, maximum, minimumStatus, maximumStatus);
}

bool CGNgGraphCursor::GetPrintValueAt(CGGraphData* painter, const SPreciseTime& time, double& value,
                                      int& status) const {
  return GetValueAt(painter, time, value, status);
}

// Converts a value to a pixel row on screen or on paper. It fails when the axis reports no data or
// the row falls outside -32767 to 32766. Such a row is dropped, not clamped: 40000 gives false, so
// no head appears at a false height.
bool CGNgGraphCursor::MapValue(CGGraphData* painter, double value, int status, int& y, bool paper) const {
  const CGYAxis* axis = painter ? painter->GetValueAxis() : nullptr;
  if (!axis) return false;  // a painter without a value axis draws nothing
  // The axis works on a copy, so its verdict does not alter the caller's status.
  int rowStatus = status;
  y = paper ? axis->ValueToPrintPixelY(value, rowStatus) : axis->ValueToPixelY(value, rowStatus);
  return rowStatus != CG_SAMPLE_NO_DATA && y >= -32767 && y <= 32766;
}

bool CGNgGraphCursor::MapMinMax(CGGraphData* painter, double minimum, int minimumStatus, double maximum,
                                int maximumStatus, int& yMin, int& yMax, bool paper) const {
  return MapValue(painter, minimum, minimumStatus, yMin, paper) &&
         MapValue(painter, maximum, maximumStatus, yMax, paper);
}

// ---- Snapping

SPreciseTime CGNgGraphCursor::SnapToSample(const SPreciseTime& time) const {
  // Limits the time to the scroll bar's range, then moves it to the nearest sample of the first
  // painter that has a channel. Later painters are not consulted, so that one channel sets the
  // grid for the cursor. With no channel at all the result is the default time.
  SPreciseTime t = time;
  if (const CGNgHTScrollBar* bar = GetTimeBar()) {
    if (PreciseTimeGreaterOrEqual(t, bar->GetRangeEnd()))
      t = bar->GetRangeEnd();
    else if (PreciseTimeLessOrEqual(t, bar->GetRangeStart()))
      t = bar->GetRangeStart();
  }
  const PainterScope scope(this);
  for (CGGraphData* painter : scope.Painters()) {
    const CGNgChannel* channel = GetPainterChannel(painter);
    if (!channel) continue;
    SPreciseTime sample;
    uint16_t word = 0;
    if (IsMinMax(channel)) {
      double minimum = 0, maximum = 0;
      channel->GetMinMaxNearest(t, sample, minimum, maximum, word);
    } else {
      double value = 0;
      channel->GetValueNearest(t, sample, value, word);
    }
    // Returning inside the loop is what makes the first channel decide; a painter without one was
    // skipped above.
    return sample;
  }
  return SPreciseTime{};
}

SPreciseTime CGNgGraphCursor::SnapTime(int64_t x) const {
  return axis_ ? SnapToSample(axis_->XToTime(x)) : SPreciseTime{};
}

// ---- Drawing on screen

void CGNgGraphCursor::DrawValueHead(CDC* dc, int64_t x, CGGraphData* painter, const SPreciseTime& time) {
  double value = 0;
  int status = CG_SAMPLE_NO_DATA, y = 0;
  if (!GetValueAt(painter, time, value, status) || !Drawable(status) || !MapValue(painter, value, status, y, false))
    return;
  // A line width of 1 gives radius 2, a width of 3 gives 3. EraseCursorStrip is sized to match, so
  // the two formulas must change together.
  const int radius = (lineWidth_ + 1) / 2 + 1;
  CPen pen(PS_SOLID, 1, Skin().headColour);
  // Declared after the pen, so it ends first and the pen is not destroyed while still selected.
  draw::Selection<CPen> keep(dc, &pen);
  // AngleArc joins the current position to the start of the arc with a line, so the pen first
  // moves to the 0-degree point to avoid a stray stroke.
  dc->MoveTo(ClampToInt(x + radius), y);
  dc->AngleArc(ClampToInt(x), y, radius, 0.0f, 360.0f);
}

namespace {

// Upper half-circle about (x, top), lower about (x, bottom), joined at x - r and x + r.
void DrawCapsule(CDC* dc, int x, int top, int bottom, int radius) {
  // Needs top <= bottom. Angles run counter-clockwise: the first arc goes from x + r over the top
  // to x - r, the second from x - r under the bottom back to x + r, and the last line closes the
  // shape.
  dc->MoveTo(x + radius, top);
  dc->AngleArc(x, top, radius, 0.0f, 180.0f);
  dc->LineTo(x - radius, bottom);
  dc->AngleArc(x, bottom, radius, 180.0f, 180.0f);
  dc->LineTo(x + radius, top);
}

}  // namespace

void CGNgGraphCursor::DrawMinMaxHead(CDC* dc, int64_t x, CGGraphData* painter, const SPreciseTime& time) {
  double minimum = 0, maximum = 0;
  int minimumStatus = CG_SAMPLE_NO_DATA, maximumStatus = CG_SAMPLE_NO_DATA, yMin = 0, yMax = 0;
  if (!GetMinMaxAt(painter, time, minimum, maximum, minimumStatus, maximumStatus)) return;
  if (!Drawable(minimumStatus) || !Drawable(maximumStatus)) return;
  if (!MapMinMax(painter, minimum, minimumStatus, maximum, maximumStatus, yMin, yMax, false)) return;
  const int o = (lineWidth_ + 1) / 2;
  CPen pen(PS_SOLID, 1, Skin().headColour);
  draw::Selection<CPen> keep(dc, &pen);
  // min and max order the rows whichever way the axis runs. With line width 1 and rows 100 and
  // 140, the arc centres are 99 and 141, so the outline spans 97 to 143.
  DrawCapsule(dc, ClampToInt(x), std::min(yMax, yMin) - o, std::max(yMax, yMin) + o, 2);
}

void CGNgGraphCursor::DrawCursorAt(CDC* dc, const SPreciseTime& time) {
  const CGGraphScreen* screen = Screen();
  // A time outside the visible range draws nothing, which is also how the hidden time suppresses a
  // cursor.
  if (!dc || !axis_ || !screen || !InVisibleRange(time)) return;
  const int64_t x = RootX(time);
  RECT r;
  screen->GetRectInRoot(&r);
  const int xi = ClampToInt(x);
  CGDrawLine(dc, xi, r.top, xi, r.bottom, 1, Skin().lineColour);
  const PainterScope scope(this);
  for (CGGraphData* painter : scope.Painters()) {
    if (!painter->HasEffectiveState(CG_STATE_ACTIVE)) continue;
    if (IsMinMax(GetPainterChannel(painter))) {
      DrawMinMaxHead(dc, x, painter, time);
    } else {
      DrawValueHead(dc, x, painter, time);
    }
  }
}

// B goes first so that A lies on top where they overlap; equal times are drawn once.
void CGNgGraphCursor::DrawBoth(CDC* dc) {
  DrawCursorAt(dc, timeB_);
  if (PreciseTimeNotEqual(timeA_, timeB_)) DrawCursorAt(dc, timeA_);
}

void CGNgGraphCursor::DrawAtSecond(CDC* dc) {
  // Equal times are left to DrawAtFirst, so using both calls does not draw the line twice.
  if (PreciseTimeNotEqual(timeA_, timeB_)) DrawCursorAt(dc, timeB_);
}

void CGNgGraphCursor::DrawAtFirst(CDC* dc) { DrawCursorAt(dc, timeA_); }

// Removes a cursor by copying a clean strip from source over it. The source must not contain that
// cursor, or the copy puts it back.
void CGNgGraphCursor::EraseCursorStrip(CDC* destination, CDC* source, const SPreciseTime& time) {
  const CGGraphScreen* screen = Screen();
  if (!destination || !source || !screen || !axis_ || !InVisibleRange(time)) return;
  RECT r;
  screen->GetRectInRoot(&r);
  const int half = (lineWidth_ + 1) / 2;
  const int x = ClampToInt(RootX(time) - half - 1);
  // With line width 1, half is 1 and the strip starts 2 left of the line and is 5 wide, which just
  // covers a head of radius 2.
  CGGraphBitBlt(destination, x, r.top, 2 * half + 3, r.bottom - r.top, source, x, r.top);
}

void CGNgGraphCursor::FillBackground(CDC* dc) {
  CGGraphScreen* screen = Screen();
  if (!dc || !screen || !axis_) return;
  SPreciseTime vs, ve;
  GetVisibleRange(vs, ve);
  const bool a = PreciseTimeGreaterOrEqual(timeA_, vs);
  const bool b = PreciseTimeGreaterOrEqual(timeB_, vs) && PreciseTimeNotEqual(timeA_, timeB_);
  if (!a && !b) return;
  // Clipping comes first, so a strip at the edge does not paint outside the visible part.
  ClipToVisible(dc);
  RECT r;
  screen->GetRectInRoot(&r);
  // DrawBackground takes a position relative to the screen's left edge. A cursor at root x 340 on
  // a screen starting at 40 gives 298, so the 5 pixels 298 to 302 have the line in the middle.
  auto strip = [&](const SPreciseTime& t) { screen->DrawBackground(dc, RootX(t) - r.left - 2, 5); };
  if (a) strip(timeA_);
  if (b) strip(timeB_);
}

// Brings only the cursor strips from the back buffer to the window, not the whole surface.
void CGNgGraphCursor::CopyToWindow() {
  CDC* window = CGGetWindowDC(this);
  CDC* back = CGGetBackDC(this);
  EraseCursorStrip(window, back, timeA_);
  if (PreciseTimeNotEqual(timeA_, timeB_)) EraseCursorStrip(window, back, timeB_);
}

// Paints from the last child to the first, so boxes of earlier painters end up on top, and then
// the selected pair above the rest.
void CGNgGraphCursor::PaintBoxes(CDC* dc, CPrintInfo* info, bool paper) {
  const int selected = selected_;
  auto paint = [&](CGCore* c) {
    auto* box = CGCast<CGNgCursorValue>(c);
    if (!box) return;
    if (paper) {
      box->SetPrintBoxMode(printBoxMode_);
      box->PrintPaint(dc, info);
    } else {
      box->Paint(dc);
    }
  };
  int index = GetChildCount() - 1;
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling(), --index) {
    // Children 6 and 7 both give 3, so a pair is skipped together. With a negative selection
    // nothing is skipped.
    if (index / 2 == selected) continue;
    paint(c);
  }
  if (selected >= 0) {
    paint(GetChild(2 * selected));
    paint(GetChild(2 * selected + 1));
  }
}

void CGNgGraphCursor::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  // The clip has to be set before Draw and stays in force for the boxes, which are painted last to
  // lie over the lines.
  CGSetClipRect(dc, visible);
  Draw(dc);
  PaintBoxes(dc, nullptr, false);
}

// ---- Value boxes

bool CGNgGraphCursor::BoxGoesRight(const RECT& screen, int64_t x) const {
  // Right is chosen when the box fits there, or when the left has no room either. On a screen from
  // 0 to 800, x = 690 goes right and 700 goes left; on one from 0 to 200, x = 100 fits on neither
  // side and goes right.
  return x <= int64_t{screen.right} - kBoxRoom || x <= int64_t{screen.left} + kBoxRoom;
}

bool CGNgGraphCursor::BoxGoesRightOnPaper(const RECT& paper, int64_t x) const {
  // Page pixels are finer, so the room grows with the print scale.
  const int64_t room = kBoxRoom * CGGetPrintScale();
  return x <= int64_t{paper.right} - room || x <= int64_t{paper.left} + room;
}

void CGNgGraphCursor::PlaceMinMaxBox(CGGraphData* painter, int64_t x, const SPreciseTime& time, int second,
                                     bool right) {
  CGNgCursorValue* box = GetValueBox(painter, second);
  double minimum = 0, maximum = 0;
  int minimumStatus = 0, maximumStatus = 0, yMin = 0, yMax = 0;
  // Returning early leaves the box hidden, because UpdateValueBoxes has already switched it off.
  if (!box || !GetMinMaxAt(painter, time, minimum, maximum, minimumStatus, maximumStatus)) return;
  if (!MapMinMax(painter, minimum, minimumStatus, maximum, maximumStatus, yMin, yMax, false)) return;
  CGPoint64 origin;
  GetOriginInRoot(&origin);
  // The box sits halfway between the two rows, relative to the cursor's own origin. The sum is
  // taken in 64 bits.
  box->SetReading(right, x - origin.x, (int64_t{yMin} + yMax) / 2 - origin.y, minimumStatus, maximumStatus, minimum,
                  maximum);
  box->SetShown(1);
  // Layout comes after the reading and the shown flag because it works from them.
  box->Layout();
}

void CGNgGraphCursor::PlaceValueBox(CGGraphData* painter, int64_t x, const SPreciseTime& time, int second, bool right) {
  CGNgCursorValue* box = GetValueBox(painter, second);
  double value = 0;
  int status = 0, y = 0;
  if (!box || !GetValueAt(painter, time, value, status) || !MapValue(painter, value, status, y, false)) return;
  CGPoint64 origin;
  GetOriginInRoot(&origin);
  box->SetReading(right, x - origin.x, y - origin.y, status, value);
  box->SetShown(1);
  box->Layout();
}

// Refreshes one box per painter for time A (second = 0) or B (second = 1). Each is hidden first
// and shown again only if the time lies in the painter's buffered data, the painter is active and
// a reading can be mapped.
void CGNgGraphCursor::UpdateValueBoxes(const SPreciseTime& time, int second) {
  const CGGraphScreen* screen = Screen();
  if (!showValues_ || !screen || !axis_) return;
  const int64_t x = RootX(time);
  RECT r;
  screen->GetRectInRoot(&r);
  const bool right = BoxGoesRight(r, x);
  const bool same = PreciseTimeEqual(timeA_, timeB_);
  const PainterScope scope(this);
  for (CGGraphData* painter : scope.Painters()) {
    CGNgCursorValue* box = GetValueBox(painter, second);
    if (!box) continue;
    box->SetShown(0);
    // When both times coincide, A's box already shows the value, so B's stays hidden.
    if (second && same) continue;
    SPreciseTime bs, be;
    GetPainterBufferRange(painter, bs, be);
    if (PreciseTimeLess(time, bs) || PreciseTimeGreater(time, be)) continue;
    if (!painter->HasEffectiveState(CG_STATE_ACTIVE)) continue;
    if (IsMinMax(GetPainterChannel(painter))) {
      PlaceMinMaxBox(painter, x, time, second, right);
    } else {
      PlaceValueBox(painter, x, time, second, right);
    }
  }
}

void CGNgGraphCursor::Layout() {
  // Takes the screen's size before the boxes are placed, since their positions are relative to
  // this element.
  if (const CGGraphScreen* screen = Screen()) SetPosSize(0, 0, screen->GetWidth(), screen->GetHeight());
  UpdateValueBoxes(timeA_, 0);
  if (PreciseTimeNotEqual(timeA_, timeB_)) UpdateValueBoxes(timeB_, 1);
}

// ---- Mouse

SPreciseTime& CGNgGraphCursor::Moving() { return g_drag.movingA ? timeA_ : timeB_; }

// Tells the nearest ancestor that implements the hook which cursor moved, and stops there. The
// handler may destroy this cursor, so callers either call it last or hold a guard across it.
void CGNgGraphCursor::Notify() {
  const int code = g_drag.movingA ? kNgCursorAMoved : kNgCursorBMoved;
  for (CGCore* c = GetParent(); c; c = c->GetParent()) {
    if (auto* hook = dynamic_cast<INgCursorMoveHook*>(c)) {
      hook->OnCursorMoved(code);
      return;
    }
  }
}

void CGNgGraphCursor::ShowGraph() {
  CGPrimitive* target = Graph();
  if (!target) target = Screen();
  if (!target) return;
  // The order matters: positions first, then the back buffer, then the copy to the window.
  target->LayoutAll();
  target->PaintToBackBuffer();
  target->CopyToWindow();
}

// Starts a drag. Control moves A, Shift moves B, and a plain click puts both on the same sample
// and then drags B, leaving A as the fixed end. The modifiers count only if both times are at or
// after the visible start.
void CGNgGraphCursor::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!axis_) return;
  HideBoxes();
  const int64_t x = point.x - Rect().left;
  g_drag.raw = axis_->XToTime(x);
  const SPreciseTime s = SnapTime(x);
  CGElementGuard guard(this);
  // Clears the old cursors from back buffer and window. This must happen before the times change
  // below, because the strips are located from the old values.
  if (CDC* back = CGGetBackDC(this)) FillBackground(back);
  CopyToWindow();
  SPreciseTime vs, ve;
  GetVisibleRange(vs, ve);
  const bool bothSet = PreciseTimeGreaterOrEqual(timeA_, vs) && PreciseTimeGreaterOrEqual(timeB_, vs);
  if ((flags & MK_CONTROL) && bothSet) {
    timeA_ = s;
    g_drag.movingA = true;
  } else if ((flags & MK_SHIFT) && bothSet) {
    timeB_ = s;
    g_drag.movingA = false;
  } else {
    timeA_ = timeB_ = s;
    g_drag.movingA = false;
  }
  Notify();
  if (guard.Alive()) ShowGraph();
}

// Moves the dragged cursor without snapping to a sample; the timer and the button release do the
// snapping. Only the strip under the line is redrawn, so the graph is not repainted on each move.
void CGNgGraphCursor::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (!axis_) return;
  const int64_t x = point.x - Rect().left;
  g_drag.raw = axis_->XToTime(x);
  if (x < 0 || x > GetWidth()) {
    // The flag keeps further moves outside the element from starting the timer again.
    if (!autoScroll_) CGStartTimer(this, CG_TIMER_REPEAT, 50);
    autoScroll_ = true;
  } else {
    if (autoScroll_) CGStopTimer(this);
    autoScroll_ = false;
  }
  const SPreciseTime t = axis_->XToTimeClamped(x);
  SPreciseTime d0, d1;
  axis_->GetDataRange(d0, d1);
  CDC* window = CGGetWindowDC(this);
  CDC* back = CGGetBackDC(this);
  SPreciseTime& moving = Moving();
  if (PreciseTimeGreaterOrEqual(t, d0) && PreciseTimeLessOrEqual(t, d1)) {
    if (PreciseTimeNotEqual(t, moving)) {
      // Erase before assigning: the strip's position comes from the old time.
      EraseCursorStrip(window, back, moving);
      moving = t;
      DrawCursorAt(window, moving);
    }
  } else {
    EraseCursorStrip(window, back, moving);
    // Beyond the data the cursor is held at the nearer end. Both cursors are redrawn, since the
    // erased strip may have cut through the other one.
    moving = PreciseTimeLess(t, d0) ? d0 : d1;
    DrawBoth(window);
  }
  // While the timer is scrolling, the notification comes from OnTimer instead.
  if (!autoScroll_) Notify();
}

// Scrolls the graph while the pointer is held outside the element. The step is the distance of the
// raw time beyond the visible edge, so pulling further out scrolls faster. It ends when the raw
// time is back in view or reaches the end of the scroll range.
void CGNgGraphCursor::OnTimer(int id) {
  if (id != CG_TIMER_REPEAT) return;
  CGNgHTScrollBar* bar = GetTimeBar();
  if (!bar || !axis_) {
    CGStopTimer(this);
    autoScroll_ = false;
    return;
  }
  CGElementGuard guard(this);
  SPreciseTime vs, ve;
  GetVisibleRange(vs, ve);
  SPreciseTime& raw = g_drag.raw;
  double step = 0.0;
  bool done = true;
  if (PreciseTimeGreater(raw, ve)) {
    step = NgSecondsBetween(raw, ve);
    done = PreciseTimeGreaterOrEqual(raw, bar->GetRangeEnd());
  } else if (PreciseTimeLess(raw, vs)) {
    step = -NgSecondsBetween(vs, raw);
    done = PreciseTimeLessOrEqual(raw, bar->GetRangeStart());
  }
  SPreciseTime& moving = Moving();
  // A zero or non-finite step cannot advance the view, so it stops the timer too.
  if (done || step == 0.0 || !std::isfinite(step)) {
    CGStopTimer(this);
    autoScroll_ = false;
    bool moved = false;
    if (PreciseTimeLessOrEqual(raw, bar->GetRangeStart())) {
      bar->SetPosition(bar->GetRangeStart());
      moved = true;
    }
    if (PreciseTimeGreaterOrEqual(raw, bar->GetRangeEnd())) {
      bar->SetPosition(bar->GetRangeEnd());
      moved = true;
    }
    if (moved) {
      const SPreciseTime kept = moving;
      // OnAction repaints the graph, and the moving cursor must not be painted into the back
      // buffer, from which it is later erased.
      moving = kHiddenTime;
      bar->OnAction();
      // OnAction may destroy this element; after that no member may be touched.
      if (!guard.Alive()) return;
      Moving() = kept;
    }
  } else {
    // The graph repaints while it scrolls: the moving cursor is left out of that paint.
    const SPreciseTime kept = moving;
    moving = kHiddenTime;
    bar->SetPosition(PreciseTimeAddSeconds(bar->GetTimePosition(), step));
    bar->OnAction();
    if (!guard.Alive()) return;
    // Moving() is asked again because a handler run by OnAction may have changed which cursor is
    // being dragged.
    Moving() = kept;
    // The raw time advances with the view, which keeps the overshoot constant. If the view ends at
    // 100 s and raw is 103 s, the step is 3 s; afterwards they stand at 103 and 106.
    raw = PreciseTimeAddSeconds(raw, step);
  }
  const SPreciseTime s = SnapToSample(raw);
  CDC* window = CGGetWindowDC(this);
  // The old strip is cleared before the snapped time replaces it, then boxes and line follow the
  // new time.
  EraseCursorStrip(window, CGGetBackDC(this), Moving());
  Moving() = s;
  UpdateValueBoxes(s, g_drag.movingA ? 0 : 1);
  DrawCursorAt(window, s);
  Notify();
}

void CGNgGraphCursor::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // The timer stops before anything else, so no further scroll step follows the release.
  CGStopTimer(this);
  autoScroll_ = false;
  if (!axis_) return;
  // The drag left an unsnapped time; here the cursor lands on an actual sample.
  Moving() = SnapTime(point.x - Rect().left);
  if (!g_drag.movingA) UpdateValueBoxes(timeB_, 1);
  CGElementGuard guard(this);
  Notify();
  if (guard.Alive()) ShowGraph();
}

// ---- Paper

void CGNgGraphCursor::GetGraphPrintRect(RECT* out) const {
  *out = RECT{};
  if (const CGGraph* graph = Graph()) graph->GetPrintRectInRoot(out);
}

void CGNgGraphCursor::GetScreenPrintRect(RECT* out) const {
  *out = RECT{};
  if (const CGGraphScreen* screen = Screen()) screen->GetPrintRectInRoot(out);
}

// Counterpart of Layout for paper. It fills the same box objects with page positions, so the
// screen layout has to run again before they are shown in the window.
void CGNgGraphCursor::ScalePrintLayout(int scale) {
  if (const CGGraphScreen* screen = Screen()) SetPrintPosSize(0, 0, screen->GetPrintWidth(), screen->GetPrintHeight());
  UpdatePrintValueBoxes(timeA_, 0);
  if (PreciseTimeNotEqual(timeA_, timeB_)) UpdatePrintValueBoxes(timeB_, 1);
}

void CGNgGraphCursor::PrintValueHead(CDC* dc, int64_t x, CGGraphData* painter, const SPreciseTime& time) {
  double value = 0;
  int status = 0, y = 0;
  if (!GetPrintValueAt(painter, time, value, status) || !MapValue(painter, value, status, y, true)) return;
  // The radius follows the print scale, not the line width: scale 4 gives 12 page pixels.
  const int radius = 3 * CGGetPrintScale();
  CPen pen(PS_SOLID, 2, CG_BLACK);
  draw::Selection<CPen> keep(dc, &pen);
  dc->MoveTo(ClampToInt(x + radius), y);
  dc->AngleArc(ClampToInt(x), y, radius, 0.0f, 360.0f);
}

void CGNgGraphCursor::PrintMinMaxHead(CDC* dc, int64_t x, CGGraphData* painter, const SPreciseTime& time) {
  double minimum = 0, maximum = 0;
  int minimumStatus = 0, maximumStatus = 0, yMin = 0, yMax = 0;
  if (!GetPrintMinMaxAt(painter, time, minimum, maximum, minimumStatus, maximumStatus)) return;
  if (!MapMinMax(painter, minimum, minimumStatus, maximum, maximumStatus, yMin, yMax, true)) return;
  const int radius = 3 * CGGetPrintScale();
  CPen pen(PS_SOLID, 2, CG_BLACK);
  draw::Selection<CPen> keep(dc, &pen);
  // The radius is also the distance kept from the values. At scale 2 with rows 100 and 140 the
  // centres are 94 and 146, and the outline reaches from 88 to 152.
  DrawCapsule(dc, ClampToInt(x), std::min(yMin, yMax) - radius, std::max(yMin, yMax) + radius, radius);
}

void CGNgGraphCursor::PrintCursorAt(CDC* dc, const SPreciseTime& time) {
  if (!dc || !axis_) return;
  SPreciseTime ps, pe;
  GetPrintVisibleRange(ps, pe);
  // Both ends of the printed span are included.
  if (PreciseTimeLess(time, ps) || PreciseTimeGreater(time, pe)) return;
  RECT r;
  GetScreenPrintRect(&r);
  const int64_t x = axis_->PreciseTimeToPagePrintX(time);
  const int xi = ClampToInt(x);
  // Without colour printing the line falls back to black.
  CGDrawLine(dc, xi, r.top, xi, r.bottom, 2, CGIsColorPrint() ? kNgPrintCursorColour : CG_BLACK);
  const PainterScope scope(this);
  for (CGGraphData* painter : scope.Painters()) {
    if (!painter->HasEffectiveState(CG_STATE_ACTIVE)) continue;
    if (IsMinMax(GetPainterChannel(painter))) {
      PrintMinMaxHead(dc, x, painter, time);
    } else {
      PrintValueHead(dc, x, painter, time);
    }
  }
}

void CGNgGraphCursor::PrintLines(CDC* dc) {
  PrintCursorAt(dc, timeB_);
  if (PreciseTimeNotEqual(timeA_, timeB_)) PrintCursorAt(dc, timeA_);
}

void CGNgGraphCursor::PlacePrintMinMaxBox(CGGraphData* painter, int64_t x, const SPreciseTime& time, int second,
                                          bool right) {
  CGNgCursorValue* box = GetValueBox(painter, second);
  double minimum = 0, maximum = 0;
  int minimumStatus = 0, maximumStatus = 0, yMin = 0, yMax = 0;
  if (!box || !GetPrintMinMaxAt(painter, time, minimum, maximum, minimumStatus, maximumStatus)) return;
  if (!MapMinMax(painter, minimum, minimumStatus, maximum, maximumStatus, yMin, yMax, true)) return;
  CGPoint64 origin;
  // The page has its own origin; the screen origin would shift the box.
  GetPrintOriginInRoot(&origin);
  box->SetReading(right, x - origin.x, (int64_t{yMin} + yMax) / 2 - origin.y, minimumStatus, maximumStatus, minimum,
                  maximum);
  box->SetShown(1);
  box->ScalePrintLayout(CGGetPrintScale());
}

void CGNgGraphCursor::PlacePrintValueBox(CGGraphData* painter, int64_t x, const SPreciseTime& time, int second,
                                         bool right) {
  CGNgCursorValue* box = GetValueBox(painter, second);
  double value = 0;
  int status = 0, y = 0;
  if (!box || !GetPrintValueAt(painter, time, value, status) || !MapValue(painter, value, status, y, true)) return;
  CGPoint64 origin;
  GetPrintOriginInRoot(&origin);
  box->SetReading(right, x - origin.x, y - origin.y, status, value);
  box->SetShown(1);
  box->ScalePrintLayout(CGGetPrintScale());
}

// Works like UpdateValueBoxes, but tests the time against the printed span instead of the
// painter's buffer, and measures the room beside the line in page pixels.
void CGNgGraphCursor::UpdatePrintValueBoxes(const SPreciseTime& time, int second) {
  if (!showValues_ || !axis_) return;
  SPreciseTime ps, pe;
  GetPrintVisibleRange(ps, pe);
  const int64_t x = axis_->PreciseTimeToPagePrintX(time);
  RECT r;
  GetScreenPrintRect(&r);
  const bool right = BoxGoesRightOnPaper(r, x);
  const bool same = PreciseTimeEqual(timeA_, timeB_);
  const PainterScope scope(this);
  for (CGGraphData* painter : scope.Painters()) {
    CGNgCursorValue* box = GetValueBox(painter, second);
    if (!box) continue;
    // Hidden first, so a box left visible by the screen layout is not printed with an old reading.
    box->SetShown(0);
    if (second && same) continue;
    if (PreciseTimeLess(time, ps) || PreciseTimeGreater(time, pe)) continue;
    if (!painter->HasEffectiveState(CG_STATE_ACTIVE)) continue;
    if (IsMinMax(GetPainterChannel(painter))) {
      PlacePrintMinMaxBox(painter, x, time, second, right);
    } else {
      PlacePrintValueBox(painter, x, time, second, right);
    }
  }
}

void CGNgGraphCursor::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  PrintDraw(dc, info);
  // Boxes go on after the lines so that the lines do not run through the text.
  PaintBoxes(dc, info, true);
}

}  // namespace ost
