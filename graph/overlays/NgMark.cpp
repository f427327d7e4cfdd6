/*
 * Draws, prints and hit-tests marks pinned to points in time, and keeps the band that is their
 * parent. The band turns records into child marks, and a mark asks the band for the time axis, the
 * time formatter, the print scale and the common baseline, so without a band or axis it neither
 * draws nor moves. On screen, Draw measures the texts, sets the size and calls Layout before
 * building the outline. On paper, PrintDraw has to run ScalePrintLayout both before and after
 * measuring. The band caches its tallest screen height in maxHeight_, where a negative value means
 * it must be worked out again.
 */
#include "graph/overlays/NgMark.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgTAxisIF.h"
#include "platform/gdi/DC.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Texts are measured, drawn and shown with at most this many characters.
constexpr int kShownUnits = 71;

CGEventCallback g_doubleClick = nullptr;
NgMarkShiftClickHook g_shiftClick = nullptr;

CString Shown(const CString& text) { return text.GetLength() > kShownUnits ? text.Left(kShownUnits) : text; }

// A fixed field read up to its first NUL, never past its end.
CString FieldText(const char16_t* field, int units) {
  int n = 0;
  while (n < units && field[n] != 0) ++n;
  return CString(field, n);
}

// Fills the rest of the field with NULs, so the result is terminated and carries nothing over from
// earlier contents.
template <int N>
void PutField(char16_t (&field)[N], const CString& text) {
  const int n = std::min(text.GetLength(), N - 1);
  std::copy_n(text.c_str(), n, field);
  std::fill(field + n, field + N, u'\0');
}

// Written as "not above zero", so a time of exactly zero counts as well as a negative one. The
// anchor methods put such marks at the left edge of the axis instead of converting the time.
bool BeforeEpoch(const SPreciseTime& t) { return !(static_cast<double>(t.seconds) + t.fraction > 0.0); }

// Holds a coordinate to a quarter of the int range, so that callers can still add or subtract
// widths without overflow: 3,000,000,000 becomes 536,870,911.
int Clamp32(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 4, INT32_MAX / 4)); }

}  // namespace

// ---- CGNgMarkManager

CGNgMarkManager::CGNgMarkManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, 0x25E5E5E) {}

CGNgMarkManager::~CGNgMarkManager() = default;

// The band counts as hit only where one of its marks lies; the space between marks returns false.
// The point is first moved by the child offset, because the mark rectangles are in child
// coordinates.
bool CGNgMarkManager::HitTest(const CGPoint64& point, uint32_t bits) const {
  if ((GetState() & bits) != bits) return false;
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* mark = CGCast<CGNgMark>(c);
    if (mark && mark->Rect().PtInRect(p)) return true;
  }
  return false;
}

// Prefers a mark from the stock and creates one only when there is none. Returns null on failed
// allocation, with count_ and maxHeight_ unchanged.
CGNgMark* CGNgMarkManager::AddMark(const SNgMarkRecord& record) {
  auto* mark = static_cast<CGNgMark*>(CGTakeFromStock(&CGNgMark::kClassDesc, this));
  if (mark) {
    // A mark from the stock skips the constructor call below, so it is given the font for the
    // current base size here.
    mark->SetLogFont(CGMakeFontRecord(nullptr, CGGetBaseFontSize(), 0, 0));
  } else {
    mark = CGNew<CGNgMark>(this, record.id, 3, 0, 0, 100, 20);
    if (!CGCheckAlloc(mark, u" (marks)")) return nullptr;
    // The handler is attached only at creation, so a double-click hook set later does not reach
    // marks that already exist.
    if (g_doubleClick) mark->AddEventHandler(kNgMarkEventDoubleClick, g_doubleClick);
  }
  mark->SetRecord(record);
  mark->SetState(CG_STATE_ACTIVE);
  ++count_;
  // A negative maximum must stay negative: raising it to this mark's height alone would pass for a
  // valid cache and ignore taller marks already in the band.
  if (maxHeight_ >= 0) maxHeight_ = std::max(maxHeight_, mark->CalcHeight());
  return mark;
}

// Replaces the whole set. The count and the maximum are reset before the loop because AddMark
// builds on both; null records or a count of zero leave an empty band.
void CGNgMarkManager::SetMarks(int count, const SNgMarkRecord* records) {
  DeleteChildren();
  count_ = 0;
  maxHeight_ = 20;
  for (int i = 0; records && i < count; ++i) AddMark(records[i]);
}

void CGNgMarkManager::UpdateMark(const SNgMarkRecord& record) {
  auto* mark = CGCast<CGNgMark>(FindChildById(record.id));
  if (!mark) return;
  mark->SetRecord(record);
  // The changed mark may have been the tallest and may now be lower, which only a new scan in
  // GetMaxMarkHeight can tell.
  maxHeight_ = -1;
}

void CGNgMarkManager::RemoveMarkById(int id) {
  auto* mark = CGCast<CGNgMark>(FindChildById(id));
  if (!mark) return;
  mark->Dispose();
  --count_;
  maxHeight_ = -1;
}

// Both ends belong to the range: a mark exactly at from or to is removed too.
void CGNgMarkManager::RemoveMarksInRange(const SPreciseTime& from, const SPreciseTime& to) {
  for (CGCore* c = GetFirstChild(); c;) {
    // Taken before Dispose, since the mark's sibling link must not be read afterwards.
    CGCore* next = c->GetNextSibling();
    auto* mark = CGCast<CGNgMark>(c);
    if (mark && !PreciseTimeLess(mark->GetTime(), from) && !PreciseTimeGreater(mark->GetTime(), to)) {
      mark->Dispose();
      --count_;
      maxHeight_ = -1;
    }
    c = next;
  }
}

// Can be called with null records to learn the count first. The incoming value of count is
// overwritten and not used as a capacity, so the array must have room for count_ records.
void CGNgMarkManager::GetMarkRecords(int& count, SNgMarkRecord* records) const {
  count = count_;
  if (!records) return;
  int i = 0;
  for (CGCore* c = GetFirstChild(); c && i < count_; c = c->GetNextSibling())
    if (auto* mark = CGCast<CGNgMark>(c)) mark->GetRecord(records[i++]);
}

// Rescans only when the cache is marked stale. The result is at least 20 and sets the baseline on
// which the tips of all marks stand, so one tall mark moves the others down.
int CGNgMarkManager::GetMaxMarkHeight() {
  if (maxHeight_ < 0) {
    maxHeight_ = 20;
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* mark = CGCast<CGNgMark>(c)) maxHeight_ = std::max(maxHeight_, mark->CalcHeight());
  }
  return maxHeight_;
}

// The print counterpart of GetMaxMarkHeight, worked out anew on each call, with 20 times the print
// scale as its minimum.
int CGNgMarkManager::GetMaxMarkInnerHeight() const {
  int height = 20 * printScale_;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* mark = CGCast<CGNgMark>(c)) height = std::max(height, mark->CalcPrintHeight());
  return height;
}

void CGNgMarkManager::GetShownTimeRange(SPreciseTime& from, SPreciseTime& to) const {
  from = to = SPreciseTime{};
  if (axis_) axis_->GetVisibleRange(from, to);
}

// A mark with negative seconds passes without any visibility or range test, as it is pinned to the
// left edge of the axis. Other marks must be visible and lie within the range, ends included.
bool CGNgMarkManager::TakesPart(const CGNgMark& mark, const SPreciseTime& from, const SPreciseTime& to) {
  if (mark.GetTime().seconds < 0) return true;
  return CGHasState(&mark, CG_STATE_VISIBLE) && !PreciseTimeLess(mark.GetTime(), from) &&
         !PreciseTimeGreater(mark.GetTime(), to);
}

// Goes from the last child to the first, so that where lines coincide the first child's is drawn
// last and stays on top.
void CGNgMarkManager::DrawMarkLines(CDC* dc, int y1, int y2) {
  if (!dc || !axis_) return;
  SPreciseTime from, to;
  axis_->GetVisibleRange(from, to);
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* mark = CGCast<CGNgMark>(c);
    POINT anchor;
    if (!mark || !TakesPart(*mark, from, to) || !mark->GetAnchor(&anchor)) continue;
    CPen pen(PS_SOLID, 1, mark->GetColour());
    // Declared after the pen so that it is destroyed first, and the pen is no longer selected when
    // it goes away.
    draw::Selection<CPen> selection(dc, &pen);
    dc->MoveTo(anchor.x, y1);
    dc->LineTo(anchor.x, y2);
  }
}

void CGNgMarkManager::PrintMarkLines(CDC* dc, int y1, int y2) {
  if (!dc || !axis_) return;
  SPreciseTime from, to;
  axis_->GetPrintRange(from, to);
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* mark = CGCast<CGNgMark>(c);
    POINT anchor;
    if (!mark || !TakesPart(*mark, from, to) || !mark->GetPrintAnchor(&anchor)) continue;
    CPen pen(PS_SOLID, 1, CGIsColorPrint() ? mark->GetPrintColour() : CG_BLACK);
    draw::Selection<CPen> selection(dc, &pen);
    dc->MoveTo(anchor.x, y1);
    dc->LineTo(anchor.x, y2);
  }
}

// Uses each mark's colour index to look up the table. A mark whose index lies outside it keeps its
// print colour, and screen colours are not touched.
void CGNgMarkManager::SetPrintColours(int count, const COLORREF* colours) {
  if (!colours) return;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* mark = CGCast<CGNgMark>(c);
    if (!mark) continue;
    const int i = mark->GetColourIndex();
    if (i >= 0 && i < count) mark->SetPrintColour(colours[i]);
  }
}

void CGNgMarkManager::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !axis_ || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  PrintDraw(dc, info);
  SPreciseTime from, to;
  axis_->GetPrintRange(from, to);
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* mark = CGCast<CGNgMark>(c);
    if (mark && TakesPart(*mark, from, to)) mark->PrintPaint(dc, info);
  }
}

// ---- CGNgMark

struct CGNgMark::Lines {
  // Entries 0 to count - 1 are filled without gaps, from the bottom line of the box upwards.
  int count = 0;
  CString text[3];
  CGFont* font[3] = {};
  int height[3] = {};
  int widest = 0;
};

CGNgMark::CGNgMark(CGCore* band, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(band, id, state, x, y, width, height) {
  SetLogFont(CGMakeFontRecord(nullptr, CGGetBaseFontSize(), 0, 0));
}

CGNgMark::~CGNgMark() = default;

void CGNgMark::Dispose() {
  DeleteChildren();
  CGPrimitive::Dispose();
}

// The two hooks take effect differently: the double-click one is copied into marks as AddMark
// creates them, while the shift-click one is looked up at each button release.
void CGNgMark::SetMarkHooks(CGEventCallback doubleClick, NgMarkShiftClickHook shiftClick) {
  g_doubleClick = doubleClick;
  g_shiftClick = shiftClick;
}

void CGNgMark::ResetHooksForTest() { SetMarkHooks(nullptr, nullptr); }

CGNgMarkManager* CGNgMark::Band() const { return CGCast<CGNgMarkManager>(GetParent()); }

// An unknown kind is drawn as a centred box, but kind_ itself is kept so that GetRecord gives back
// the value that was set. The range test relies on the box kinds and the pennant being
// consecutive.
int CGNgMark::Shape() const { return kind_ >= kNgMarkBoxLeft && kind_ <= kNgMarkPennant ? kind_ : kNgMarkBoxCentred; }

void CGNgMark::SetLogFont(const LOGFONTW& logFont) {
  screenFont_ = logFont;
  hasScreenFont_ = true;
}

void CGNgMark::SetRecord(const SNgMarkRecord& record) {
  SetId(record.id);
  kind_ = record.kind;
  colourIndex_ = record.colourIndex;
  showTime_ = record.showTime;
  group_ = record.group;
  time_ = record.time;
  message_ = FieldText(record.message, kNgMarkMessageUnits);
  label_ = FieldText(record.label, kNgMarkLabelUnits);
  colour_ = record.colour;
  // Both heights depend on the kind, the texts and the time setting, so they may be computed only
  // after those fields are stored.
  SetHeight(CalcHeight());
  printHeight_ = CalcPrintHeight();
  UpdateTooltip();
}

void CGNgMark::GetRecord(SNgMarkRecord& out) const {
  out = SNgMarkRecord{};
  out.id = GetId();
  out.kind = kind_;
  out.colourIndex = colourIndex_;
  out.group = group_;
  out.time = time_;
  out.colour = colour_;
  out.showTime = showTime_;
  PutField(out.message, Shown(message_));
  PutField(out.label, Shown(label_));
}

CString CGNgMark::GetTimeText() const {
  CGNgMarkManager* band = Band();
  if (!showTime_ || !band || !band->GetMarkTimeFormatter()) return CString();
  CString text;
  band->GetMarkTimeFormatter()->Format(text, time_);
  return Shown(text);
}

// Height in multiples of the font size: 1 for the message, 1 for the label and 0.6 for the time,
// matching the smaller font in MeasureTexts. All three give 2.6; a pennant has no text and takes
// 0.5.
double CGNgMark::HeightFactor() const {
  if (Shape() == kNgMarkPennant) return 0.5;
  double f = 0;
  if (showTime_ && !GetTimeText().IsEmpty()) f += 0.6;
  if (!message_.IsEmpty()) f += 1;
  if (!label_.IsEmpty()) f += 1;
  return f;
}

// With a base font size of 16 and normal fonts, a mark with all three lines gets 16 * 2.6 + 6 =
// 47.6, cut to 47; one with only a message gets 22.
int CGNgMark::CalcHeight() const {
  const double add = CGFontSizeType::IsLarge() ? 12 : 6;
  return static_cast<int>(std::trunc(CGGetBaseFontSize() * HeightFactor() + add));
}

int CGNgMark::CalcPrintHeight() const {
  CGNgMarkManager* band = Band();
  const int scale = band ? band->GetPrintScale() : 1;
  const double unit = GetPrintFontFollowsScreen() ? static_cast<double>(scale) * CGGetBaseFontSize()
                                                  : GetPrintFontSize();
  return static_cast<int>(std::trunc(unit * HeightFactor() + 15));
}

// Puts a slash only between parts that are not empty: time, label and message give
// "10:15/Pump/Started", and without a label "10:15/Started".
void CGNgMark::UpdateTooltip() {
  const CString time = GetTimeText();
  const CString label = Shown(label_);
  const CString message = Shown(message_);
  CString text = time;
  if (!time.IsEmpty() && (!label.IsEmpty() || !message.IsEmpty())) text += u"/";
  text += label;
  if (!label.IsEmpty() && !message.IsEmpty()) text += u"/";
  text += message;
  SetHintText(CString(u"\n") + text);
}

// Collects the non-empty lines in drawing order: message at the bottom, label above it, time on
// top. Without a device context the sizes stay 0. For print, ScalePrintLayout must have set the
// two print fonts beforehand.
void CGNgMark::MeasureTexts(CDC* dc, bool print, Lines* lines) const {
  *lines = Lines{};
  if (Shape() == kNgMarkPennant) return;
  CGFont* big = print ? printFont_ : CGGetFontIndirect(screenFont_);
  CGFont* small = print ? smallPrintFont_
                        : CGGetFont(static_cast<int>(std::trunc(CGGetBaseFontSize() * 0.6)), 0, 0);
  const CString texts[3] = {Shown(message_), Shown(label_), GetTimeText()};
  CGFont* fonts[3] = {big, big, small};
  for (int i = 0; i < 3; ++i) {
    if (texts[i].IsEmpty()) continue;
    const int n = lines->count++;
    lines->text[n] = texts[i];
    lines->font[n] = fonts[i];
    SIZE size{0, 0};
    if (dc) {
      draw::Selection<CFont> selection(dc, CGFont::GetFont(fonts[i]));
      size = dc->GetTextExtent(texts[i]);
    }
    lines->height[n] = size.cy;
    lines->widest = std::max<int>(lines->widest, size.cx);
  }
}

// Gives the tip of the mark in root coordinates. Without an axis it returns false and leaves the
// output alone; with one it fills the output even when it returns false for a time outside the
// axis. With the band's top at 100 and a maximum height of 47, y is 146.
bool CGNgMark::GetAnchor(POINT* out) const {
  CGNgMarkManager* band = Band();
  INgTAxis* axis = band ? band->GetTimeAxis() : nullptr;
  if (!axis) return false;
  RECT axisRect;
  axis->GetRectInRoot(&axisRect);
  const int64_t x = BeforeEpoch(time_) ? axisRect.left : axis->PreciseTimeToRootX(time_);
  RECT bandRect;
  band->GetRectInRoot(&bandRect);
  *out = POINT{Clamp32(x), bandRect.top + band->GetMaxMarkHeight() - 1};
  // Tests the unclamped value, so that clamping cannot affect whether a far-off time counts as
  // inside the axis.
  return x >= axisRect.left && x <= axisRect.right;
}

bool CGNgMark::GetPrintAnchor(POINT* out) const {
  CGNgMarkManager* band = Band();
  INgTAxis* axis = band ? band->GetTimeAxis() : nullptr;
  if (!axis) return false;
  RECT axisRect;
  axis->GetPrintRectInRoot(&axisRect);
  const int64_t x = BeforeEpoch(time_) ? axisRect.left : axis->PreciseTimeToPagePrintX(time_);
  RECT bandRect;
  band->GetPrintRectInRoot(&bandRect);
  *out = POINT{Clamp32(x), bandRect.top + band->GetMaxMarkInnerHeight() - 1};
  return x >= axisRect.left && x <= axisRect.right;
}

// Turns a box to the other side of its anchor when it would stick out of the visible band. With a
// band from 0 to 500 and a width of 100, a centred box at 30 would start at -20 and becomes a
// right box; at 480 it would end at 530 and becomes a left box. If the other side has no room
// either, the shape stays.
int CGNgMark::ShapeInBand(int64_t anchorX, int64_t width) const {
  const int shape = Shape();
  CGNgMarkManager* band = Band();
  if (!band || shape == kNgMarkPennant) return shape;
  RECT r;
  band->GetVisibleRect(&r);
  if (r.right <= r.left) return shape;
  const int64_t left = shape == kNgMarkBoxLeft    ? anchorX - width
                       : shape == kNgMarkBoxRight ? anchorX
                                                  : anchorX - width / 2;
  if (left < r.left && anchorX + width <= r.right) return kNgMarkBoxRight;
  if (left + width > r.right && anchorX - width >= r.left) return kNgMarkBoxLeft;
  return shape;
}

// The anchor is the last row of the box and, for a left box, its last column, hence the added s: 1
// on screen, the print scale on paper. Anchor (50, 46) with size 40 x 47 gives top 0 and, for a
// left box, left 11.
POINT CGNgMark::TopLeftFor(int shape, POINT a, int64_t w, int64_t h, int s) {
  const int64_t top = a.y - h + s;
  switch (shape) {
    case kNgMarkBoxLeft: return POINT{Clamp32(a.x - w + s), Clamp32(top)};
    case kNgMarkBoxRight:
    case kNgMarkPennant: return POINT{a.x, Clamp32(top)};
    default: return POINT{Clamp32(a.x - w / 2), Clamp32(top)};
  }
}

void CGNgMark::Layout() {
  CGNgMarkManager* band = Band();
  POINT anchor;
  if (band && band->GetTimeAxis()) {
    // The result can be ignored: an axis is present, so the point is filled in, and a mark outside
    // the axis is simply moved to where its time lies.
    GetAnchor(&anchor);
    RECT bandRect;
    band->GetRectInRoot(&bandRect);
    const POINT local{anchor.x - bandRect.left, anchor.y - bandRect.top};
    const POINT at = TopLeftFor(ShapeInBand(anchor.x, GetWidth()), local, GetWidth(), GetHeight(), 1);
    MoveTo(at.x, at.y);
  }
  UpdateTooltip();
  CGPrimitive::Layout();
}

void CGNgMark::GetVisibleRect(RECT* out) const {
  if (CGNgMarkManager* band = Band())
    band->GetVisibleRect(out);
  else
    CGPrimitive::GetVisibleRect(out);
}

void CGNgMark::GetVisiblePrintRect(RECT* out) const {
  if (CGNgMarkManager* band = Band())
    band->GetVisiblePrintRect(out);
  else
    CGPrimitive::GetVisiblePrintRect(out);
}

bool CGNgMark::HitTest(const CGPoint64& point, uint32_t bits) const {
  return Rect().PtInRect(point) && (GetState() & bits) == bits;
}

// Starts from 0, 0 because GetAnchor leaves the point untouched when there is no axis.
void CGNgMark::GetChildOffset(CGPoint64* out) const {
  POINT anchor{0, 0};
  GetAnchor(&anchor);
  *out = CGPoint64(-anchor.x, -anchor.y);
}

// Works upwards: the alignment makes each y the bottom of its line, and the line's height is then
// subtracted. Baseline 140 with heights 16, 16 and 10 puts the bottoms at 140, 124 and 108.
void CGNgMark::DrawLines(CDC* dc, const Lines& lines, int centreX, int baseline) const {
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const uint32_t oldAlign = dc->SetTextAlign(TA_BOTTOM | TA_CENTER);
  int y = baseline;
  for (int i = 0; i < lines.count; ++i) {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(lines.font[i]));
    dc->TextOut(centreX, y, lines.text[i]);
    y -= lines.height[i];
  }
  dc->SetTextAlign(oldAlign);
  dc->SetBkMode(oldMode);
}

void CGNgMark::Draw(CDC* dc) {
  CGNgMarkManager* band = Band();
  if (!dc || !band || !band->GetTimeAxis()) return;
  Lines lines;
  MeasureTexts(dc, false, &lines);
  // The width is known only once the texts are measured on this device context. Layout must
  // follow, since the left edge depends on the width.
  SetSize(lines.widest + 6, CalcHeight());
  Layout();
  POINT a;
  if (!GetAnchor(&a)) return;
  const bool large = CGFontSizeType::IsLarge();
  const int c = large ? 6 : 3;
  // Width and height are capped so that, with an anchor already held by Clamp32, the sums for the
  // corners below stay within int.
  const int w = static_cast<int>(std::min<int64_t>(GetWidth(), 1 << 20));
  const int h = static_cast<int>(std::min<int64_t>(GetHeight(), 1 << 20));
  const int x = a.x, y = a.y;
  const int shape = ShapeInBand(x, w);
  POINT p[7];
  int n = 0;
  switch (shape) {
    case kNgMarkBoxLeft:
      p[n++] = {x - w, y - h + 1}, p[n++] = {x - w, y - c}, p[n++] = {x - c, y - c}, p[n++] = {x, y},
      p[n++] = {x, y - h + 1};
      break;
    case kNgMarkBoxRight:
      p[n++] = {x, y - h + 1}, p[n++] = {x, y}, p[n++] = {x + c, y - c}, p[n++] = {x + w, y - c},
      p[n++] = {x + w, y - h + 1};
      break;
    case kNgMarkPennant: {
      // A pennant has no measured text, so w is just the margin of 6: k becomes 6 * 3 / 3 = 6 with
      // normal fonts and 12 * 6 / 3 = 24 with large ones.
      const int k = ((large ? 2 * w : w) * c) / 3;
      p[n++] = {x, y - h + 1}, p[n++] = {x, y}, p[n++] = {x + k / 2, y - h / 2}, p[n++] = {x + k, y - h / 2},
      p[n++] = {x + k, y - h + 1};
      break;
    }
    default:
      p[n++] = {x - w / 2, y - h + 1}, p[n++] = {x - w / 2, y - c}, p[n++] = {x - c, y - c}, p[n++] = {x, y},
      p[n++] = {x + c, y - c}, p[n++] = {x + w / 2, y - c}, p[n++] = {x + w / 2, y - h + 1};
      break;
  }
  CGDrawFilledPolygon(dc, n, p, band->GetBackColor(), colour_);
  if (shape == kNgMarkPennant) return;
  const int centre = shape == kNgMarkBoxLeft ? x - w / 2 : shape == kNgMarkBoxRight ? x + w / 2 : x;
  const COLORREF oldColour = dc->SetTextColor(colour_);
  DrawLines(dc, lines, centre, y - c - (large ? 2 : 1));
  dc->SetTextColor(oldColour);
}

// Places the mark with the printWidth_ left by the latest PrintDraw. It uses Shape() as it is, so
// unlike on screen a box is not turned round at the edges of the band.
void CGNgMark::ScalePrintLayout(int scale) {
  CGNgMarkManager* band = Band();
  const int s = std::max(1, scale);
  printHeight_ = CalcPrintHeight();
  const int unit = GetPrintFontFollowsScreen() ? CGGetBaseFontSize() * s : GetPrintFontSize();
  printFont_ = CGGetFont(unit, 0, 0);
  smallPrintFont_ = CGGetFont(static_cast<int>(std::trunc(unit * 0.6)), 0, 0);
  POINT anchor;
  if (band && band->GetTimeAxis()) {
    GetPrintAnchor(&anchor);
    RECT bandRect;
    band->GetPrintRectInRoot(&bandRect);
    const POINT local{anchor.x - bandRect.left, anchor.y - bandRect.top};
    const POINT at = TopLeftFor(Shape(), local, printWidth_, printHeight_, s);
    SetPrintPosSize(at.x, at.y, printWidth_, printHeight_);
  }
  CGPrimitive::ScalePrintLayout(scale);
}

void CGNgMark::PrintDraw(CDC* dc, CPrintInfo* info) {
  CGNgMarkManager* band = Band();
  if (!dc || !band || !band->GetTimeAxis()) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  // Opens the clip area to the left as far as 0, so that a box reaching out past the band's left
  // edge is not cut off there.
  visible.left = 0;
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  const int s = band->GetPrintScale();
  ScalePrintLayout(s);  // the fonts first, for the measure
  Lines lines;
  MeasureTexts(dc, true, &lines);
  printWidth_ = lines.widest + 9 * s;
  // Run again because the first pass placed the mark with the old width; only now is the width of
  // the measured texts known.
  ScalePrintLayout(s);
  POINT a;
  if (!GetPrintAnchor(&a)) return;
  const COLORREF ink = CGIsColorPrint() ? printColour_ : CG_BLACK;
  // The tip is a tenth of the band's print height, but at least twice the scale: at scale 4, a
  // height of 300 gives 30, and a height of 50 gives 8 instead of 5.
  const int pn = std::max<int>(2 * s, static_cast<int>(band->GetPrintHeight() / 10));
  const int w = static_cast<int>(std::min<int64_t>(printWidth_, 1 << 24));
  const int h = static_cast<int>(std::min<int64_t>(printHeight_, 1 << 24));
  const int x = a.x, y = a.y;
  POINT p[7];
  int n = 0;
  switch (Shape()) {
    case kNgMarkBoxLeft:
      p[n++] = {x - w, y - h + 1}, p[n++] = {x - w, y - pn}, p[n++] = {x - pn, y - pn}, p[n++] = {x, y},
      p[n++] = {x, y - h + 1};
      break;
    case kNgMarkBoxRight:
      p[n++] = {x, y - h + 1}, p[n++] = {x, y}, p[n++] = {x + pn, y - pn}, p[n++] = {x + w, y - pn},
      p[n++] = {x + w, y - h + 1};
      break;
    case kNgMarkPennant:
      p[n++] = {x, y - h}, p[n++] = {x, y}, p[n++] = {x + w / 2, y - h / 2}, p[n++] = {x + w, y - h / 2},
      p[n++] = {x + w, y - h};
      break;
    default:
      p[n++] = {x - w / 2, y - h + 1}, p[n++] = {x - w / 2, y - pn}, p[n++] = {x - pn, y - pn}, p[n++] = {x, y},
      p[n++] = {x + pn, y - pn}, p[n++] = {x + w / 2, y - pn}, p[n++] = {x + w / 2, y - h + 1};
      break;
  }
  CGDrawFilledPolygon(dc, n, p, 0x2FFFFFF, ink);
  if (Shape() == kNgMarkPennant) return;
  const int centre = Shape() == kNgMarkBoxLeft ? x - w / 2 : Shape() == kNgMarkBoxRight ? x + w / 2 : x;
  const COLORREF oldColour = dc->SetTextColor(ink);
  DrawLines(dc, lines, centre, y - pn / 2);
  dc->SetTextColor(oldColour);
}

void CGNgMark::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  if (Rect().PtInRect(point)) {
    // The event handler may delete this mark. The guard has to exist before the event fires, and
    // once it reports the mark gone, no member or base method may be used.
    CGElementGuard guard(this);
    FireEvent(kNgMarkEventDoubleClick);
    if (!guard.Alive()) return;
  }
  CGPrimitive::OnLButtonDblClk(flags, point);
}

// A release with Shift held ends here even when no hook is set; the base class does not see it.
void CGNgMark::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (flags & MK_SHIFT) {
    if (g_shiftClick) g_shiftClick(this, 2, CGGetRoot(this));
    return;
  }
  CGPrimitive::OnLButtonUp(flags, point);
}

}  // namespace ost
