/*
 * Turns the on-samples of each alarm level into filled ring sectors on a circular trend, on screen
 * and on paper. Settings, time axis and display mode pass from manager to group to alarm. Layout
 * then hands each visible alarm its square, and has to run again when visibility or the band width
 * changes. Painting climbs back to the enclosing screen for widths and offsets, finds the runs of
 * on-indexes, turns them into angles and draws polygons. Two process-wide caches support this:
 * alarm words, which live for one group paint, and sector outlines, which persist between paints.
 */
#include "graph/circle/CircleAlarm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "graph/GraphDraw.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrendAxis.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"

namespace ost {
namespace {

constexpr double kPi = std::numbers::pi;

// Starts at the parent, so a node never finds itself. The result is null for a null node or when
// no ancestor is a circle screen, and callers then skip their drawing or layout.
CGCircleScreen* ScreenAbove(const CGCore* node) {
  for (CGCore* c = node ? node->GetParent() : nullptr; c; c = c->GetParent()) {
    if (CGCircleScreen* screen = CGCast<CGCircleScreen>(c)) return screen;
  }
  return nullptr;
}

// Moves each side inwards, so both dimensions fall by twice the amount: a 400 square shrunk by 10
// becomes 380 with the same centre. A large amount can leave an empty or inverted rectangle.
RECT Shrunk(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The alarm words of one channel over one range, read once while a group paints: its four
// levels test the same words, so the channel is asked once per index instead of once per
// level. Valid only inside a group's paint (the data may change between paints).
struct AlarmWords {
  // Number of open scopes. WordsFor uses the buffer only while this is above zero.
  int depth = 0;
  const CGChannel* channel = nullptr;
  int64_t first = 0, last = -1;
  std::vector<uint8_t> words;
};
// Holds one channel and range at a time. A request for another overwrites the buffer that earlier
// pointers refer to.
AlarmWords g_words;

class AlarmWordsScope {
 public:
  AlarmWordsScope() { ++g_words.depth; }
  ~AlarmWordsScope() {
    // Only the outermost scope ends the cache. Clearing the channel forces a fresh read at the
    // next paint, while the vector keeps its memory for reuse.
    if (--g_words.depth == 0) g_words.channel = nullptr;
  }
  AlarmWordsScope(const AlarmWordsScope&) = delete;
  AlarmWordsScope& operator=(const AlarmWordsScope&) = delete;
};

// The outlines of the last sectors drawn. The rings of every channel's group lie at the same
// radii, so a run common to the channels gives the same sector once per channel: its points
// are worked out once and replayed. Each entry holds its outlines one after another: a polygon
// of n >= 4 points, or a single pair (2 points) drawn as a stroke.
struct SectorOutlines {
  bool used = false;
  POINT centre{};
  int outer = 0, inner = 0;
  double a1 = 0, a2 = 0;
  int total = 0;
  std::vector<POINT> points;
  std::vector<int> sizes;
};
// Entries hold geometry only, no colour and no sample data, so they need no clearing when the data
// changes. The oldest of the eight is overwritten first.
std::array<SectorOutlines, 8> g_sectors;
size_t g_nextSector = 0;

// Angles are compared exactly. That suffices because equal runs go through the same arithmetic and
// give identical doubles; a near miss merely computes the sector again.
SectorOutlines* FindSector(POINT c, int outer, int inner, double a1, double a2) {
  for (SectorOutlines& s : g_sectors) {
    if (s.used && s.centre.x == c.x && s.centre.y == c.y && s.outer == outer && s.inner == inner && s.a1 == a1 &&
        s.a2 == a2) {
      return &s;
    }
  }
  return nullptr;
}

// Draws with whatever pen and brush are selected now, which lets one channel's outline be replayed
// in another channel's colour.
void DrawOutlines(CDC* dc, const SectorOutlines& s) {
  const POINT* p = s.points.data();
  for (int n : s.sizes) {
    if (n >= 4) {
      CGGraphPolygon(dc, p, n);
    } else {
      dc->MoveTo(p[0]);
      // LineTo leaves out its end pixel, so going one row further paints the inner point, even
      // when both points coincide.
      dc->LineTo(p[1].x, p[1].y + 1);
    }
    p += n;
  }
}

// The words of first..last for the channel, or null outside a group's paint.
const uint8_t* WordsFor(const CGChannel* channel, int64_t first, int64_t last) {
  // Ranges above 2^26 indexes get no buffer, which limits it to 64 MiB. The caller then asks for
  // each index separately.
  if (g_words.depth == 0 || !channel || last < first || last - first >= (int64_t{1} << 26)) return nullptr;
  if (g_words.channel != channel || g_words.first != first || g_words.last != last) {
    g_words.words.resize(static_cast<size_t>(last - first + 1));
    for (int64_t i = first; i <= last; ++i) {
      // Starts at zero so that an index for which no alarm is written counts as off. The status is
      // not used.
      uint8_t alarm = 0;
      int status = CG_SAMPLE_NO_DATA;
      channel->GetAlarm(i, &alarm, &status);
      g_words.words[static_cast<size_t>(i - first)] = alarm;
    }
    g_words.channel = channel;
    g_words.first = first;
    g_words.last = last;
  }
  return g_words.words.data();
}

}  // namespace

// ---- CGCircleAlarm

CGCircleAlarm::CGCircleAlarm(CGCore* parent, int id, uint32_t state, int level)
    : CGAlarm(parent, id, state, 0, 0, 0, 0, 0x02FFFFFF, nullptr, nullptr, level) {}

CGCircleScreen* CGCircleAlarm::Screen() const { return ScreenAbove(this); }

void CGCircleAlarm::SetPrintRingRect(const RECT& r) {
  // Kept without the screen's tile offset, which may change from page to page.
  printRingRect_ = r;
  if (CGCircleScreen* screen = Screen()) {
    OffsetRect(&printRingRect_, -static_cast<int>(screen->GetPrintOffsetX()),
               -static_cast<int>(screen->GetPrintOffsetY()));
  }
}

// Adds the offset of the current page to the stored rectangle. A left edge of 500 set at offset
// 100 is kept as 400 and comes back as 700 once the offset is 300.
RECT CGCircleAlarm::PrintRingRect() const {
  RECT r = printRingRect_;
  if (CGCircleScreen* screen = Screen()) {
    OffsetRect(&r, static_cast<int>(screen->GetPrintOffsetX()), static_cast<int>(screen->GetPrintOffsetY()));
  }
  return r;
}

// Ring squares are not recomputed here. Layout skips hidden alarms, so a change of visibility
// shows in the ring positions only after the next layout.
void CGCircleAlarm::ApplySetting(const SCircleChannelDisplay& record) {
  SetForeColor(record.color);
  SetState(record.shown ? 3 : 0);
}

void CGCircleAlarm::GetDrawRange(int64_t& first, int64_t& last) const {
  first = last = -1;
  if (!timeAxis_) return;
  timeAxis_->GetVisibleIndexRange(first, last);
  // With 100 samples a visible range of -20..120 becomes 0..99. Without samples or channel top is
  // -1, both ends become -1 and Draw does nothing; min(0, top) keeps the lower bound from
  // exceeding the upper, as std::clamp requires.
  const int64_t top = (GetChannel() ? GetChannel()->GetSampleCount() : 0) - 1;
  first = std::clamp<int64_t>(first, std::min<int64_t>(0, top), top);
  last = std::clamp<int64_t>(last, std::min<int64_t>(0, top), top);
}

void CGCircleAlarm::GetPrintRange(int64_t& first, int64_t& last) const {
  // Without a time axis the range stays 0..-1, which PrintDraw rejects by its negative end.
  first = 0;
  last = -1;
  if (timeAxis_) timeAxis_->GetPrintIndexRange(first, last);
}

void CGCircleAlarm::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  Draw(dc);
}

void CGCircleAlarm::Draw(CDC* dc) {
  int64_t first = 0, last = 0;
  GetDrawRange(first, last);
  if (first >= 0 && last >= 0) DrawRange(dc, first, last);
}

void CGCircleAlarm::DrawRange(CDC* dc, int64_t first, int64_t last) { DrawRangeOn(dc, first, last, false); }

void CGCircleAlarm::PrintMarks(CDC* dc, CPrintInfo*, int64_t first, int64_t last) {
  DrawRangeOn(dc, first, last, true);
}

void CGCircleAlarm::PrintDraw(CDC* dc, CPrintInfo* info) {
  int64_t first = 0, last = -1;
  GetPrintRange(first, last);
  if (first >= 0 && last >= 0) PrintMarks(dc, info, first, last);
}

// On paper the boundary circles belong to each visible alarm, whereas on screen only
// PaintEmphasised adds them.
void CGCircleAlarm::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  PrintDraw(dc, info);
  PrintRings(dc);
}

// The circles come after the fill so that the sectors cannot cover them. DrawRings does not test
// visibility, so the caller has to.
void CGCircleAlarm::PaintEmphasised(CDC* dc) {
  Paint(dc);
  DrawRings(dc);
}

void CGCircleAlarm::PrintPaintEmphasised(CDC* dc, CPrintInfo* info) {
  PrintDraw(dc, info);
  PrintRings(dc);
}

// Walks from a1 down to a2, collecting one outer and one inner point per step. Outer points fill
// outline_ downwards from 127 and inner points upwards from 128, so the slice around the middle is
// always a closed polygon in order, without any reversing.
int CGCircleAlarm::FillSector(CDC* dc, POINT c, int outer, int inner, double a1, double a2) {
  // Below one pixel of radius the step 1 / (2R) has no end worth drawing.
  if (outer < 1 || !(a1 >= a2) || !std::isfinite(a1) || !std::isfinite(a2)) return 0;
  if (const SectorOutlines* known = FindSector(c, outer, inner, a1, a2)) {
    DrawOutlines(dc, *known);
    return known->total;
  }
  SectorOutlines& record = g_sectors[g_nextSector++ % g_sectors.size()];
  // Marked unused while being refilled, so a half-built outline can never match a lookup.
  record.used = false;
  record.points.clear();
  record.sizes.clear();
  // Half a pixel of arc at the outer radius: for radius 200 the step is 0.0025 rad. Steps that
  // round to the same pixels are dropped below.
  const double step = 1.0 / (2.0 * outer);
  int pairs = 0, total = 0;
  const auto flush = [&]() {
    if (pairs >= 2) {
      CGGraphPolygon(dc, outline_ + 128 - pairs, 2 * pairs);
      record.points.insert(record.points.end(), outline_ + 128 - pairs, outline_ + 128 + pairs);
      record.sizes.push_back(2 * pairs);
    } else if (pairs == 1) {
      dc->MoveTo(outline_[127]);
      dc->LineTo(outline_[128].x, outline_[128].y + 1);
      record.points.insert(record.points.end(), outline_ + 127, outline_ + 129);
      record.sizes.push_back(2);
    }
  };
  for (double a = a1;; a -= step) {
    const bool end = a <= a2;
    // The last step is pulled back to a2 exactly, so the sector ends on its true edge whatever the
    // step size.
    if (end) a = a2;
    const double cosine = std::cos(a), sine = std::sin(a);
    const POINT po = CGCirclePolarPoint(c, cosine, sine, outer), pi = CGCirclePolarPoint(c, cosine, sine, inner);
    const bool same = pairs > 0 && outline_[127 - (pairs - 1)].x == po.x && outline_[127 - (pairs - 1)].y == po.y &&
                      outline_[128 + (pairs - 1)].x == pi.x && outline_[128 + (pairs - 1)].y == pi.y;
    if (!same) {
      // Pair k sits at 127 - k and 128 + k, so CG_CIRCLE_BAND_BATCH must not exceed 128 and
      // outline_ must hold at least 128 plus that many points.
      outline_[127 - pairs] = po;
      outline_[128 + pairs] = pi;
      ++pairs;
      ++total;
      if (pairs == CG_CIRCLE_BAND_BATCH) {
        flush();
        // The last pair also opens the next polygon, so consecutive polygons share an edge and
        // leave no gap. It is not counted again in total.
        outline_[127] = po;
        outline_[128] = pi;
        pairs = 1;
      }
    }
    if (end) break;
  }
  flush();
  record.used = true;
  record.centre = c;
  record.outer = outer;
  record.inner = inner;
  record.a1 = a1;
  record.a2 = a2;
  record.total = total;
  return total;
}

void CGCircleAlarm::DrawRangeOn(CDC* dc, int64_t first, int64_t last, bool print) {
  CGCircleScreen* screen = Screen();
  if (!dc || !timeAxis_ || !screen || first < 0 || last < first) return;
  const RECT r = print ? PrintRingRect() : ringRect_;
  const int w = print ? screen->GetPrintAlarmBandWidth() : screen->GetAlarmBandWidth();
  const int h = r.bottom - r.top;
  if (!print && w / 4 >= h / 2) return;
  // With h = 400 and w = 40 the ring spans radii 199 to 190. The next level's square is 10 further
  // in on each side, giving 189 to 180, so neighbouring rings do not overlap.
  const int outer = h / 2 - 1, inner = h / 2 - w / 4;
  if (outer < 1) return;
  const POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  int64_t reference = last;
  if (print) {
    int64_t f = 0, l = -1;
    timeAxis_->GetDataIndexRange(f, l);
    // Angles on paper count back from the end of the data, not of the printed range. If printing
    // stops at 50 and the data at 80, index 50 lies 30 steps back from the reference.
    reference = std::max(last, l);
  }
  // At least 1, because theta divides by it.
  const int n = std::max(timeAxis_->GetPointsPerRevolution(), 1);
  const double offset = timeAxis_->GetRotationOffset();
  // The reference index lies at pi / 2 plus the rotation offset and older indexes at larger
  // angles. With n = 360 and no offset, an index 90 steps back lies at pi. A run's start thus has
  // the larger angle, as FillSector expects for a1.
  const auto theta = [&](double i) { return (static_cast<double>(reference) - i) * 2 * kPi / n + offset + kPi / 2; };
  const COLORREF color = print ? GetPrintColor() : GetForeColor();
  CPen pen(PS_SOLID, 1, color);
  CBrush brush(color);
  // Declared after the pen and brush, so the selections end before those objects are destroyed.
  draw::Selection<CPen> keepPen(dc, &pen);
  draw::Selection<CBrush> keepBrush(dc, &brush);
  const auto stroke = [&](double angle) {
    const POINT po = CGCirclePolarPoint(c, angle, outer), pi = CGCirclePolarPoint(c, angle, inner);
    dc->MoveTo(po);
    dc->LineTo(pi);
    dc->LineTo(pi.x + 1, pi.y + 1);
  };
  const uint8_t* words = WordsFor(GetChannel(), first, last);
  const uint32_t mask = GetMask();
  // The index at or after i whose on-state is `on`, last + 1 when none.
  // With a mask of one bit, eight words at a time are tested at once.
  const uint32_t low = mask & 0xFF;
  // The eight-byte test needs a single bit: with several, a word is on when any is set, which
  // comparing with the full pattern would miss.
  const bool oneBit = low != 0 && (low & (low - 1)) == 0;
  // Repeats the bit in each byte: 0x04 becomes 0x0404040404040404. All bytes being alike, byte
  // order does not matter.
  const uint64_t lanes = uint64_t{low} * 0x0101010101010101ULL;
  const auto skip = [&](int64_t i, bool on) {
    if (words) {
      if (oneBit) {
        // The value that eight words not being looked for would give: all clear when seeking an
        // on-word, all set when seeking an off-word. The first block that differs is left to the
        // single-step loop.
        const uint64_t want = on ? 0 : lanes;
        while (last - i >= 8) {
          uint64_t eight = 0;
          std::memcpy(&eight, words + (i - first), 8);
          if ((eight & lanes) != want) break;
          i += 8;
        }
      }
      while (i <= last && ((words[i - first] & mask) != 0) != on) ++i;
    } else {
      while (i <= last && IsOnAt(i) != on) ++i;
    }
    return i;
  };
  for (int64_t i = skip(first, true); i <= last; i = skip(i, true)) {
    // A run of on-indexes s..e.
    const int64_t s = i;
    i = skip(i, false);
    const int64_t e = i - 1;
    if (displayMode_ == 2) {
      if (s == e) {
        stroke(theta(static_cast<double>(s)));
      } else {
        FillSector(dc, c, outer, inner, theta(static_cast<double>(s)), theta(static_cast<double>(e)));
      }
    } else {
      // Outside mode 2 a run reaches half an index beyond each end, but not past the range. In
      // range 0..100 a run 10..12 covers 9.5..12.5, and a run of just 0 covers 0..0.5. Only a
      // range of a single index leaves from equal to to.
      const double from = s == first ? static_cast<double>(s) : static_cast<double>(s) - 0.5;
      const double to = e == last ? static_cast<double>(e) : static_cast<double>(e) + 0.5;
      if (from == to) {
        stroke(theta(from));
      } else {
        FillSector(dc, c, outer, inner, theta(from), theta(to));
      }
    }
  }
}

void CGCircleAlarm::DrawCircles(CDC* dc, bool print) {
  CGCircleScreen* screen = Screen();
  if (!dc || !screen) return;
  const RECT r = print ? PrintRingRect() : ringRect_;
  const int w = print ? screen->GetPrintAlarmBandWidth() : screen->GetAlarmBandWidth();
  CPen pen(PS_SOLID, 1, print ? CG_BLACK : screen->GetGridColor());
  draw::Selection<CPen> keep(dc, &pen);
  for (const RECT& q : {r, Shrunk(r, w / 4)}) {
    if (IsRectEmpty(q)) continue;
    // Equal start and end points make Arc draw the complete ellipse.
    dc->Arc(q.left, q.top, q.right, q.bottom, q.left, q.top, q.left, q.top);
  }
}

void CGCircleAlarm::DrawRings(CDC* dc) { DrawCircles(dc, false); }
void CGCircleAlarm::PrintRings(CDC* dc) { DrawCircles(dc, true); }

// ---- CGCircleAlarmGroup

void CGCircleAlarmGroup::CreateAlarms() {
  // The alarms are reached later through the group's child list. A second call would add four
  // more, and Layout would then divide the band by eight.
  for (int level = 0; level < 4; ++level) new CGCircleAlarm(this, 0, 3, level);
}

void CGCircleAlarmGroup::SetTimeAxis(CGCircleTrendAxis* axis) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleAlarm* alarm = CGCast<CGCircleAlarm>(c)) alarm->SetTimeAxis(axis);
  }
}

void CGCircleAlarmGroup::ApplySetting(const SCircleChannelDisplay& record) {
  SetState(record.shown ? 3 : 0);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleAlarm* alarm = CGCast<CGCircleAlarm>(c)) alarm->ApplySetting(record);
  }
}

void CGCircleAlarmGroup::Layout() {
  CGCircleScreen* screen = ScreenAbove(this);
  if (!screen) return;
  RECT r;
  int w = 0;
  screen->GetAlarmBandRect(r, w);
  const int alarms = std::max(GetChildCount(), 1);
  // Hidden alarms still count in the division, so ring width does not change with visibility. With
  // w = 40 and level 1 hidden, level 2 moves out to inset 10. DrawRangeOn uses w / 4, which
  // matches this step only while the group has four children.
  const int s = w / alarms;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGCircleAlarm* alarm = CGCast<CGCircleAlarm>(c);
    // Hidden levels take no ring: the shown ones stay adjacent.
    if (!alarm || !(alarm->GetState() & CG_STATE_VISIBLE)) continue;
    alarm->SetRingRect(r);
    r = Shrunk(r, s);
  }
}

void CGCircleAlarmGroup::ScalePrintLayout(int) {
  CGCircleScreen* screen = ScreenAbove(this);
  if (!screen) return;
  RECT r;
  int w0 = 0;
  screen->GetPrintAlarmBandRect(r, w0);
  // Takes the width that DrawRangeOn also uses for printing, so ring spacing and ring thickness
  // agree; w0 only satisfies the call.
  const int w = screen->GetPrintAlarmBandWidth();
  const int s = w / std::max(GetChildCount(), 1);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGCircleAlarm* alarm = CGCast<CGCircleAlarm>(c);
    if (!alarm || !(alarm->GetState() & CG_STATE_VISIBLE)) continue;
    alarm->SetPrintRingRect(r);
    r = Shrunk(r, s);
  }
}

void CGCircleAlarmGroup::Paint(CDC* dc) {
  // Must outlive the loop: while it is open, the levels share the words that the first of them
  // reads.
  AlarmWordsScope words;
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (CGCircleAlarm* alarm = CGCast<CGCircleAlarm>(c)) alarm->Paint(dc);
  }
}

void CGCircleAlarmGroup::PaintEmphasised(CDC* dc) {
  AlarmWordsScope words;
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    CGCircleAlarm* alarm = CGCast<CGCircleAlarm>(c);
    // Tested here because PaintEmphasised would draw the circles of a hidden alarm as well.
    if (alarm && (alarm->GetState() & CG_STATE_VISIBLE)) alarm->PaintEmphasised(dc);
  }
}

void CGCircleAlarmGroup::PrintPaint(CDC* dc, CPrintInfo* info) {
  AlarmWordsScope words;
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (CGCircleAlarm* alarm = CGCast<CGCircleAlarm>(c)) alarm->PrintPaint(dc, info);
  }
}

// ---- CGCircleAlarmGroupManager

void CGCircleAlarmGroupManager::CreateGroups(int channels) {
  for (int i = 0; i < channels; ++i) {
    auto* group = new CGCircleAlarmGroup(this, 0, 3);
    group->CreateAlarms();
  }
}

void CGCircleAlarmGroupManager::SetTimeAxis(CGCircleTrendAxis* axis) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleAlarmGroup* group = CGCast<CGCircleAlarmGroup>(c)) group->SetTimeAxis(axis);
  }
}

// Records are matched to children by position. With 3 records and 5 groups, groups 3 and 4 are
// hidden; a null array hides them all.
void CGCircleAlarmGroupManager::ApplyAlarmSettings(int count, const SCircleChannelDisplay* records) {
  int i = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling(), ++i) {
    CGCircleAlarmGroup* group = CGCast<CGCircleAlarmGroup>(c);
    if (!group) continue;
    if (i < count && records) {
      group->ApplySetting(records[i]);
    } else {
      group->SetState(0);
    }
  }
}

// Mode 2 draws runs from first to last on-index exactly; other values widen them by half an index.
void CGCircleAlarmGroupManager::SetDisplayMode(int mode) {
  for (CGCore* g = GetFirstChild(); g; g = g->GetNextSibling()) {
    for (CGCore* c = g->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (CGCircleAlarm* alarm = CGCast<CGCircleAlarm>(c)) alarm->SetDisplayMode(mode);
    }
  }
}

void CGCircleAlarmGroupManager::LayoutAll() {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleAlarmGroup* group = CGCast<CGCircleAlarmGroup>(c)) group->Layout();
  }
}

void CGCircleAlarmGroupManager::ScalePrintLayoutAll(int scale) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGCircleAlarmGroup* group = CGCast<CGCircleAlarmGroup>(c)) group->ScalePrintLayout(scale);
  }
}

void CGCircleAlarmGroupManager::Paint(CDC* dc) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  CGCircleAlarmGroup* front = nullptr;
  int index = GetChildCount();
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    // Counts down before the checks, so hidden groups keep their number and the index stays the
    // child position that GetFrontGroup is compared with.
    --index;
    CGCircleAlarmGroup* group = CGCast<CGCircleAlarmGroup>(c);
    if (!group || !(group->GetState() & CG_STATE_VISIBLE)) continue;
    if (index == GetFrontGroup()) {
      // Held back until the others are painted, so that its sectors and circles lie on top. A
      // hidden front group never gets here, and nothing is emphasised.
      front = group;
      continue;
    }
    group->Paint(dc);
  }
  if (front) front->PaintEmphasised(dc);
}

// Same order as on screen, with the front group printed last over the others, but without setting
// a clip rectangle.
void CGCircleAlarmGroupManager::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  CGCircleAlarmGroup* front = nullptr;
  int index = GetChildCount();
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    --index;
    CGCircleAlarmGroup* group = CGCast<CGCircleAlarmGroup>(c);
    if (!group || !(group->GetState() & CG_STATE_VISIBLE)) continue;
    if (index == GetFrontGroup()) {
      front = group;
      continue;
    }
    group->PrintPaint(dc, info);
  }
  if (front) front->PrintPaint(dc, info);
}

}  // namespace ost
