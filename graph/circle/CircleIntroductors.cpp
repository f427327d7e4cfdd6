/*
 * Draws and lays out a legend panel of colour swatches with text, and runs the circular chart's
 * horizontal scroll bar with a jump button at each end. The panel measures its shown entries, can
 * narrow the swatch width they share until the widest one fits, and then places them in a grid.
 * Printing follows the same path with separate sizes, so entry print heights and fonts have to be
 * scaled before anything is measured or laid out for paper. A jump button changes its parent bar's
 * value and then runs the bar's action, which scrolls the chart. The bar registers itself with a
 * circular graph parent when built and withdraws when destroyed.
 */
#include "graph/circle/CircleIntroductors.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graph/circle/CircleGraph.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

// ---- CGIntroductor

CGIntroductor::CGIntroductor(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                             int swatchWidth, int fontSize, COLORREF textColor)
    : CGPrimitive(parent, id, state, x, y, width, height),
      swatchWidth_(swatchWidth < 4 ? 3 : swatchWidth),
      font_(CGGetFont(fontSize, 0, 0)),
      fontSize_(fontSize),
      textColor_(textColor),
      printSwatchWidth_(swatchWidth) {}

int CGIntroductor::EntryWidth() const {
  // The width is worked out from the font size without a device context, so the box can measure
  // before any drawing. Halving is integer division: font size 13 gives 6 per half, so 2 * 6 + 5 =
  // 17 pixels come on top of swatch and text. DrawEntry measures the real text again and cuts it
  // if this figure was too small.
  return swatchWidth_ + CGTextByteLength(fontSize_ / 2, text_) + 2 * (fontSize_ / 2) + 5;
}

int CGIntroductor::PrintEntryWidth() const {
  const int s = std::max(CGGetPrintScale(), 1);
  // Until ScalePrintFont has run there is no print font and the screen font's height is used,
  // which makes the entry come out at screen size.
  const int h = std::abs(CGFont::GetHeight(printFont_ ? printFont_ : font_));
  return s * 5 + printSwatchWidth_ + CGTextByteLength(h / 2, text_) + 2 * (h / 2);
}

// The height is taken from the screen font, not from the previous print font, so repeated calls do
// not multiply the scale. A scale below 1 leaves the earlier print font in place.
void CGIntroductor::ScalePrintFont(int scale) {
  if (scale < 1) return;
  printFont_ = CGGetFont(std::abs(CGFont::GetHeight(font_)) * scale, 0, 0);
}

void CGIntroductor::OnLButtonDown(uint32_t, const CGPoint64&) {
  // Only an entry in state 3, the state the box also counts as shown, reports a click.
  if (GetState() == 3) FireEvent(2);
}

// The font must already be selected into dc, because the extents are measured with it. Without a
// dc the text comes back whole and cut stays false.
CString CGIntroductor::FitText(CDC* dc, const CString& text, int width, bool& cut) {
  cut = false;
  if (!dc || dc->GetTextExtent(text).cx <= width) return text;
  cut = true;
  // Seven pixels are kept free for the dots, which DrawEntry sets 2, 4 and 6 pixels after the
  // text. A width under 7 ends with an empty prefix, since the loop stops at length 0.
  int n = text.GetLength();
  while (n > 0 && dc->GetTextExtent(text.Left(n)).cx > width - 7) --n;
  return text.Left(n);
}

void CGIntroductor::DrawEntry(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  COLORREF light, dark;
  CGGetHighlightShadowColors(swatchColor_, &light, &dark);
  CGFillRect3D(dc, RECT{r.left + 1, r.top + 1, r.left + swatchWidth_ - 2, r.bottom - 1}, 1, swatchColor_, light, dark);
  const RECT text{r.left + swatchWidth_ + 4, r.top, r.right, r.bottom};
  // Selected before FitText and the later extent call, as both measure with the font currently in
  // dc.
  draw::Selection<CFont> keep(dc, CGFont::GetFont(font_));
  bool cut = false;
  const CString shown = FitText(dc, text_, text.right - text.left, cut);
  if (!cut) {
    CGDrawTextInRect(dc, text, 3, textColor_, font_, text_, 0);
    return;
  }
  CGDrawTextInRect(dc, text, 1, textColor_, font_, shown, 0);
  // Three dots one pixel apart after the cut text.
  const int end = text.left + dc->GetTextExtent(shown).cx;
  const int fh = std::abs(CGFont::GetHeight(font_));
  // The dots sit on the last pixel row of a text line centred in the entry. With top 10, bottom 30
  // and font height 12, y is (20 - 12) / 2 + 10 + 12 - 1 = 25.
  const int y = (r.bottom - r.top - fh) / 2 + r.top + fh - 1;
  for (int dx : {2, 4, 6}) dc->SetPixel(end + dx, y, textColor_);
}

// Unlike DrawEntry, this fills the swatch flat over the full inner height and passes the whole
// text on, without measuring it or adding dots.
void CGIntroductor::DrawEntryPlain(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  CBrush swatch(swatchColor_);
  dc->FillRect(RECT{r.left, r.top, r.left + swatchWidth_, r.bottom}, &swatch);
  CGDrawTextInRect(dc, RECT{r.left + swatchWidth_ + 5, r.top, r.right, r.bottom}, 1, textColor_, font_, text_, 0);
}

void CGIntroductor::PrintEntry(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // Without colour printing all swatches come out black, so only the text tells the entries apart.
  CBrush swatch(CGIsColorPrint() ? swatchColor_ : CG_BLACK);
  dc->FillRect(RECT{r.left + 1, r.top + 1, r.left + printSwatchWidth_ - 2, r.bottom - 1}, &swatch);
  const int s = std::max(CGGetPrintScale(), 1);
  // The -1 cancels the one-pixel inset of r, so the text starts where PrintEntryWidth assumes.
  // With scale 4 and swatch 80 that is 1 + 80 + 20 - 1 = 100 from the entry's edge, equal to its 4
  // * 5 + 80.
  CGDrawTextInRect(dc, RECT{r.left + printSwatchWidth_ + 5 * s - 1, r.top, r.right, r.bottom}, 1, CG_BLACK,
                   printFont_ ? printFont_ : font_, text_, 0);
}

// ---- CGIntroductorsBox

CGIntroductorsBox::CGIntroductorsBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                     int frameWidth)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, 0x025E5E5E), frameWidth_(frameWidth) {}

// The index counts CGIntroductor children in child order, hidden ones included, so hiding an entry
// does not renumber the others. Children of other types are skipped without using up an index, and
// an index past the end gives null.
CGIntroductor* CGIntroductorsBox::GetIntroductor(int index) const {
  if (index < 0) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGIntroductor* e = CGCast<CGIntroductor>(c); e && index-- == 0) return e;
  }
  return nullptr;
}

int CGIntroductorsBox::CountIntroductors() const {
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) n += CGCast<CGIntroductor>(c) ? 1 : 0;
  return n;
}

int CGIntroductorsBox::CountShown() const {
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGIntroductor* e = CGCast<CGIntroductor>(c);
    n += e && e->GetState() == 3 ? 1 : 0;
  }
  return n;
}

// Width and height are separate maxima and may come from different entries; together they form the
// uniform cell used for the grid. Both stay 0 when nothing is shown, which callers test before
// dividing.
void CGIntroductorsBox::GetMaxEntrySize(int& width, int& height) const {
  width = height = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGIntroductor* e = CGCast<CGIntroductor>(c);
    if (!e || e->GetState() != 3) continue;
    width = std::max(width, e->EntryWidth());
    height = std::max(height, static_cast<int>(e->GetHeight()));
  }
}

void CGIntroductorsBox::SetSwatchWidth(int width) {
  swatchWidth_ = width;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGIntroductor* e = CGCast<CGIntroductor>(c)) e->SetSwatchWidth(width);
  }
}

// From 20 this gives 19 and answers 1; from 6 it gives 5 and answers 0. At 5 nothing changes and
// the answer is also 0, so a caller that needs to know whether the last call had an effect must
// compare the width, as GetRequiredHeight does.
int CGIntroductorsBox::ShrinkSwatch() {
  if (swatchWidth_ < 6) return 0;
  SetSwatchWidth(swatchWidth_ - 1);
  return swatchWidth_ > 5;
}

void CGIntroductorsBox::SetPrintSwatchWidth(int width) {
  printSwatchWidth_ = width;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGIntroductor* e = CGCast<CGIntroductor>(c)) e->SetPrintSwatchWidth(width);
  }
}

int CGIntroductorsBox::ShrinkPrintSwatch() {
  // The floor grows with the print scale: at scale 4 the swatch starts at 80 after
  // ResetPrintSwatch and stops at 20.
  const int limit = std::max(CGGetPrintScale(), 1) * 5;
  if (limit >= printSwatchWidth_) return 0;
  SetPrintSwatchWidth(printSwatchWidth_ - 1);
  return limit < printSwatchWidth_;
}

void CGIntroductorsBox::ResetPrintSwatch() { SetPrintSwatchWidth(std::max(CGGetPrintScale(), 1) * 20); }

void CGIntroductorsBox::GetMaxPrintEntrySize(int& width, int& height) const {
  width = height = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGIntroductor* e = CGCast<CGIntroductor>(c);
    if (!e || e->GetState() != 3) continue;
    width = std::max(width, e->PrintEntryWidth());
    // Print heights are 64-bit, so the value is capped before the cast to int.
    height = std::max(height, static_cast<int>(std::min<int64_t>(e->GetPrintHeight(), INT32_MAX)));
  }
}

// The factor applies to the entry heights, while the fonts follow the global print scale, so the
// two can differ. Run this before the print size queries and ScalePrintLayout, which read both
// results.
void CGIntroductorsBox::ScalePrintFonts(int factor) {
  const int scale = std::max(CGGetPrintScale(), 1);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGIntroductor* e = CGCast<CGIntroductor>(c);
    if (!e) continue;
    e->SetPrintHeight(int64_t{factor} * e->GetHeight());
    e->ScalePrintFont(scale);
  }
}

// This changes state: the swatch stays as narrow as the loop left it, and printing then uses that
// width. ResetPrintSwatch widens it again.
int CGIntroductorsBox::GetRequiredPrintHeight(int width) {
  const int n = CountShown();
  const int margins = 10 * std::max(CGGetPrintScale(), 1);
  int w = 0, h = 0;
  GetMaxPrintEntrySize(w, h);
  if (n == 0 || w <= 0) return margins;
  const int available = width - margins;
  while (w > available) {
    const int before = printSwatchWidth_;
    ShrinkPrintSwatch();
    GetMaxPrintEntrySize(w, h);
    // When the swatch can shrink no further and the entry is still too wide, this ends the loop,
    // which would otherwise never finish.
    if (printSwatchWidth_ == before && w > available) return 0;
  }
  const int perRow = available / w;
  return (n + perRow - 1) / perRow * h + margins;
}

int CGIntroductorsBox::GetRequiredPrintWidth(int height) const {
  const int n = CountShown();
  const int margins = 10 * std::max(CGGetPrintScale(), 1);
  int w = 0, h = 0;
  GetMaxPrintEntrySize(w, h);
  if (n == 0 || h <= 0) return margins;
  // Past this test at least one row fits, so perColumn is 1 or more and the division below is
  // valid.
  if (h > height - margins) return 0;
  const int perColumn = (height - margins) / h;
  return (n + perColumn - 1) / perColumn * w + margins;
}

void CGIntroductorsBox::ScalePrintLayout(int scale) {
  const int64_t m = 5 * std::max(scale, 1);
  const CGRect64& own = PrintRect();
  const int64_t innerW = own.Width() - 2 * m, innerH = own.Height() - 2 * m;
  int w = 0, h = 0;
  GetMaxPrintEntrySize(w, h);
  std::vector<CGIntroductor*> shown;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGIntroductor* e = CGCast<CGIntroductor>(c);
    if (e && e->GetState() == 3) shown.push_back(e);
  }
  const int64_t n = static_cast<int64_t>(shown.size());
  if (n == 0 || h <= 0) return;
  // A single column is preferred whenever all rows fit, and each entry then gets the full inner
  // width.
  if (innerH >= n * h) {
    for (int64_t k = 0; k < n; ++k) shown[static_cast<size_t>(k)]->SetPrintPosSize(m, m + k * h, innerW, h);
    return;
  }
  // Not even one cell fits, so the entries keep their position but shrink to nothing. This test
  // also guarantees that the column search below ends.
  if (innerH < h || innerW < w) {
    for (CGIntroductor* e : shown) e->SetPrintPosSize(e->PrintRect().left, e->PrintRect().top, 0, 0);
    return;
  }
  // The search starts at 2 because one column was ruled out above, and it ends at d = n at the
  // latest, where a single row is left. With 7 entries of height 20 and innerH 50, 2 columns need
  // 80, 3 need 60 and 4 need 40, so d is 4.
  int64_t d = 2;
  while (innerH < int64_t{h} * ((n + d - 1) / d)) ++d;
  const int64_t columnWidth = innerW / d;
  for (int64_t k = 0; k < n; ++k) {
    // Cells fill row by row: with 4 columns, k = 5 lands in column 1 of row 1.
    shown[static_cast<size_t>(k)]->SetPrintPosSize(m + (k % d) * columnWidth, m + (k / d) * h, columnWidth, h);
  }
}

void CGIntroductorsBox::PrintDraw(CDC* dc, CPrintInfo*) {
  if (!dc) return;
  RECT r;
  GetPrintRectInRoot(&r);
  CGDraw3DFrame(dc, RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, frameWidth_, CG_BLACK, CG_BLACK);
}

void CGIntroductorsBox::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  PrintDraw(dc, info);
  // Walking from the last child to the first puts earlier children on top where they overlap.
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (e && (e->GetState() & CG_STATE_VISIBLE)) e->PrintPaint(dc, info);
  }
}

void CGIntroductorsBox::SetSwatchColor(int index, COLORREF color) {
  if (CGIntroductor* e = GetIntroductor(index)) e->SetSwatchColor(color);
}

// Changing the state can alter the shown count and the cell size, but this method does not itself
// call Layout.
void CGIntroductorsBox::SetIntroductorState(int index, uint32_t state) {
  if (CGIntroductor* e = GetIntroductor(index)) e->SetState(state);
}

void CGIntroductorsBox::SetTextColorAll(COLORREF color) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGIntroductor* e = CGCast<CGIntroductor>(c)) e->SetTextColor(color);
  }
}

// May narrow the swatch for good, as the print form does; ResetSwatch restores it. With width 210,
// a widest entry of 90 and height 20, 200 pixels are usable, giving 2 per row; 5 shown entries
// need 3 rows, so the answer is 3 * 20 + 10 = 70.
int CGIntroductorsBox::GetRequiredHeight(int width) {
  const int n = CountShown();
  int w = 0, h = 0;
  GetMaxEntrySize(w, h);
  // No entry to place, or entries of no size: only the margins.
  if (n == 0 || w <= 0) return 10;
  const int available = width - 10;
  while (w > available) {
    const int before = swatchWidth_;
    ShrinkSwatch();
    GetMaxEntrySize(w, h);
    if (swatchWidth_ == before && w > available) return 0;
  }
  const int perRow = available / w;
  return (n + perRow - 1) / perRow * h + 10;
}

int CGIntroductorsBox::GetRequiredWidth(int height) const {
  const int n = CountShown();
  int w = 0, h = 0;
  GetMaxEntrySize(w, h);
  if (n == 0 || h <= 0) return 10;
  // The swatch plays no part in the height, so unlike GetRequiredHeight there is nothing to shrink
  // here and the answer is simply 0.
  if (h > height - 10) return 0;
  const int perColumn = (height - 10) / h;
  return (n + perColumn - 1) / perColumn * w + 10;
}

// Expects the box to be sized already, normally from GetRequiredHeight or GetRequiredWidth. It
// never narrows the swatch itself; it only chooses the number of columns, by the same steps as
// ScalePrintLayout with fixed margins of 5.
void CGIntroductorsBox::Layout() {
  const int64_t innerW = GetWidth() - 10, innerH = GetHeight() - 10;
  const int n = CountShown();
  int w = 0, h = 0;
  GetMaxEntrySize(w, h);
  std::vector<CGIntroductor*> shown;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGIntroductor* e = CGCast<CGIntroductor>(c);
    if (e && e->GetState() == 3) shown.push_back(e);
  }
  if (n == 0 || h <= 0) return;
  if (innerH >= int64_t{n} * h) {
    for (int k = 0; k < n; ++k) shown[static_cast<size_t>(k)]->SetPosSize(5, 5 + int64_t{k} * h, innerW, h);
    return;
  }
  if (innerH < h || innerW < w) {
    for (CGIntroductor* e : shown) e->SetPosSize(e->Rect().left, e->Rect().top, 0, 0);
    return;
  }
  int d = 2;
  while (innerH < int64_t{h} * ((n + d - 1) / d)) ++d;
  // The columns share the whole inner width, so a cell may be wider than the widest entry; the
  // remainder of the division stays unused at the right.
  const int64_t columnWidth = innerW / d;
  for (int k = 0; k < n; ++k) {
    shown[static_cast<size_t>(k)]->SetPosSize(5 + (k % d) * columnWidth, 5 + int64_t{k / d} * h, columnWidth, h);
  }
}

void CGIntroductorsBox::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  r = RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  COLORREF light, dark;
  const COLORREF back = GetBackColor();
  CGGetHighlightShadowColors(back, &light, &dark);
  CGDraw3DFrame(dc, r, frameWidth_, light, dark);
  const RECT inner{r.left + frameWidth_, r.top + frameWidth_, r.right - frameWidth_, r.bottom - frameWidth_};
  // Light and dark are swapped against the outer frame, so the inner edge is shaded the opposite
  // way.
  CGFillRect3D(dc, inner, 1, back, dark, light);
  // The selection index counts hidden entries too, so it can point at one that is not shown; no
  // mark is drawn then. The mark is one pixel wide on the entry's edge, which DrawEntry leaves
  // free through its inset.
  if (CGIntroductor* e = GetIntroductor(selected_); e && e->GetState() == 3) {
    RECT s;
    e->GetRectInRoot(&s);
    CGDraw3DFrame(dc, s, 1, 0x0200DCFF, 0x0200DCFF);
  }
}

// ---- Skip buttons

CGCircleSkipButton::CGCircleSkipButton(CGCore* parent, int id, uint32_t state, int64_t step, int direction)
    : CGScrollButton(parent, id, state, 0, 0, 0, 0, 1, 50), step_(step), direction_(direction) {}

// The value must be set before the bar's action runs, because that action reads the position back
// to scroll the chart. With step 3600 and direction -1, a bar at 7200 is asked to go to 3600. A
// button whose parent is not a scroll bar does nothing, and its event is not fired either.
void CGCircleSkipButton::OnAction() {
  CGScrollBar* bar = CGCast<CGScrollBar>(GetParent());
  if (!bar) return;
  bar->SetValue(bar->GetPosition() + direction_ * step_);
  bar->RedrawBar();
  bar->OnAction();
  FireEvent(2);
}

void CGCircleSkipButton::DrawNormal(CDC* dc) { DrawFace(dc, false); }

void CGCircleSkipButton::DrawPressed(CDC* dc) { DrawFace(dc, true); }

void CGCircleSkipButton::DrawFace(CDC* dc, bool pressed) {
  if (!dc) return;
  ClipToVisible(dc);
  RECT r;
  GetRectInRoot(&r);
  if (pressed) {
    CBrush face(0x02C0C0C0);
    dc->FillRect(r, &face);
    CGDraw3DFrame(dc, r, 1, CG_BLACK, CG_WHITE);
    // Shifted only after the face and frame are drawn, so just the triangles move.
    OffsetRect(&r, 1, 1);
  } else {
    CGFillRect3D(dc, r, 1, 0x02C0C0C0, CG_WHITE, CG_BLACK);
  }
  const int w = r.right - r.left, h = r.bottom - r.top, my = r.top + h / 2, dy = h * 3 / 10;
  CPen pen(PS_SOLID, 1, CG_BLACK);
  CBrush brush(pressed && direction_ > 0 ? CG_BLACK : 0x02CA9696);
  // The selections are declared after the pen and brush and therefore end before those are
  // destroyed.
  draw::Selection<CPen> keepPen(dc, &pen);
  draw::Selection<CBrush> keepBrush(dc, &brush);
  // The two triangles meet in the middle. For a cell 30 wide and 20 high at left 0, they span 4 to
  // 15 and 15 to 25, with a half height of 6.
  const int x15 = r.left + w * 15 / 100, x50 = r.left + w / 2, x85 = r.left + w * 85 / 100;
  for (auto [a, b] : {std::pair{x15, x50}, std::pair{x50, x85}}) {
    POINT t[3];
    if (direction_ < 0) {
      t[0] = POINT{a, my}, t[1] = POINT{b, my - dy}, t[2] = POINT{b, my + dy};
    } else {
      t[0] = POINT{b, my}, t[1] = POINT{a, my - dy}, t[2] = POINT{a, my + dy};
    }
    dc->Polygon(t, 3);
  }
}

// ---- CGCircleHScrollBar

CGCircleHScrollBar::CGCircleHScrollBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                       int64_t step)
    : CGHScrollBar(parent, id, state, x, y, width, height, step) {
  if (CGCircleGraph* graph = CGCast<CGCircleGraph>(parent)) graph->SetScrollBar(this);
}

CGCircleHScrollBar::~CGCircleHScrollBar() {
  // The graph's pointer is cleared only if it still refers to this bar, so a bar registered later
  // is not dropped.
  if (CGCircleGraph* graph = CGCast<CGCircleGraph>(GetParent()); graph && graph->GetScrollBar() == this) {
    graph->SetScrollBar(nullptr);
  }
}

int CGCircleHScrollBar::CreateParts(int frameStyle) {
  const int made = CGHScrollBar::CreateParts(frameStyle);
  skipLeft_ = new CGCircleSkipLeftButton(this, 0, 3, GetStep());
  skipRight_ = new CGCircleSkipRightButton(this, 0, 3, GetStep());
  return made;
}

// Changes only the buttons' step; whether they are shown is still decided in Layout from the bar's
// own step.
void CGCircleHScrollBar::SetSkipStep(int64_t step) {
  for (CGCircleSkipButton* b : {skipLeft_, skipRight_}) {
    if (b) b->SetStep(step);
  }
  if (skipLeft_) skipLeft_->SetHintText(CString(u"\nBack 1 revolution"));
  if (skipRight_) skipRight_->SetHintText(CString(u"\nForward 1 revolution"));
}

void CGCircleHScrollBar::Layout() {
  // The base places its parts first; without skip buttons that placement stands, otherwise arrows
  // and track are moved inward below.
  CGHScrollBar::Layout();
  // For a bar 400 wide and 22 high, h is 20 and f is 30. The left skip starts at 1, the left arrow
  // at 31, the track at 51 with width 298, the right arrow at 349 and the right skip at 369,
  // leaving one pixel at the end.
  const int64_t h = GetHeight() - 2, f = (h / 2) * 3, w = GetWidth();
  const bool skips = GetMaximum() - GetMinimum() >= 2 * GetStep();
  for (CGCircleSkipButton* b : {skipLeft_, skipRight_}) {
    if (b) b->SetState(skips ? 3 : 0);
  }
  if (!skips) return;
  if (skipLeft_) skipLeft_->SetPosSize(1, 1, f, h);
  if (skipRight_) skipRight_->SetPosSize(w - f - 1, 1, f, h);
  CGPrimitive* left = nullptr;
  CGPrimitive* right = nullptr;
  // The arrows are told apart by type, so it does not matter which of the two the base holds
  // first.
  for (CGPrimitive* b : {GetFirstButton(), GetSecondButton()}) {
    if (CGCast<CGScrollLeftButton>(b)) left = b;
    if (CGCast<CGScrollRightButton>(b)) right = b;
  }
  if (left) left->SetPosSize(1 + f, 1, h, h);
  if (right) right->SetPosSize(w - f - 1 - h, 1, h, h);
  // On a bar too narrow for all the buttons the track width stops at 0 instead of going negative.
  if (CGPrimitive* track = GetTrack()) track->SetPosSize(1 + f + h, 1, std::max<int64_t>(w - 2 * (1 + f + h), 0), h);
}

void CGCircleHScrollBar::OnAction() {
  // The skip buttons arrive here as well, through the bar's action. Under a parent that is not a
  // circular graph only the base's handling runs.
  if (CGCircleGraph* graph = CGCast<CGCircleGraph>(GetParent())) graph->ScrollTo(GetPosition());
  CGHScrollBar::OnAction();
}

}  // namespace ost
