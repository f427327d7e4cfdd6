/*
 * Lets the user pick a value axis and drag its vertical zone, which each button keeps as fractions
 * of the box's zone. Layout derives the box's zone in pixels from the plot and has each visible
 * button turn its fractions into a rectangle; releasing an edge drag runs the other way, from
 * rectangle to fractions. SetZoneMode rewrites only fractions and button modes, so the rectangles
 * follow at the next Layout. Drag feedback goes straight to the window and is erased by copying
 * the back buffer over it. The grabbed part, press point and cursors are shared by all buttons, so
 * only one drag can run at a time.
 */
#include "graph/AxisBox.h"

#include <algorithm>
#include <cmath>

#include "graph/Axis.h"
#include "graph/Graph.h"
#include "graph/GraphDraw.h"
#include "graph/GraphScreen.h"
#include "platform/window/Cursor.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

int g_part = 0;
CGPoint64 g_press;
uint32_t g_hoverCursor = 0, g_draggingCursor = 0, g_targetCursor = 0;

}  // namespace

int CGAxisButton::DraggedPart() { return g_part; }

// A zero hover or dragging cursor leaves the current cursor alone; the target cursor is used only
// when a dragging cursor is set too.
void CGAxisButton::SetDragCursors(uint32_t hover, uint32_t dragging, uint32_t overTarget) {
  g_hoverCursor = hover;
  g_draggingCursor = dragging;
  g_targetCursor = overTarget;
}

CGAxisBox* CGAxisButton::Box() const { return CGCast<CGAxisBox>(CGFindAncestor(GetParent(), &CGAxisBox::kClassDesc)); }

// A button without a box counts as unlocked, so in mode 2 it can still be dragged as a handle.
int CGAxisButton::IsBoxLocked() const {
  const CGAxisBox* box = Box();
  return box ? box->GetLocked() : 0;
}

void CGAxisButton::DrawHomePlace(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, CG_BLACK, CG_BLACK, 0x02CACACA);
}

void CGAxisButton::DrawDragImage(CDC* dc, int overTarget) {
  if (!dc) return;
  const RECT r = ClipToRECT(CGGetDragRect());
  dc->FillSolidRect(r, color_);
  CGDraw3DFrame(dc, r, 1, 0x02CACACA, CG_BLACK);
}

void CGAxisButton::MoveFocusRect(const CGRect64& to) {
  // The old place must be restored before CGSetDragRect overwrites the only record of where the
  // focus rectangle was drawn.
  CGCopyBackToWindow(this, ClipToRECT(CGGetDragRect()));
  CGSetDragRect(to);
  if (CDC* window = CGGetWindowDC(this)) window->DrawFocusRect(ClipToRECT(to));
}

void CGAxisButton::OnMouseEnter(const CGPoint64& point) {
  if (mode == 1) {
    // Forgetting the last part makes OnMouseOver see a change and set the cursor even if the
    // pointer enters over the same part it left.
    g_part = 0;
    OnMouseOver(point);
  } else if (DragsAsHandle() && g_hoverCursor) {
    CGSetCursor(this, g_hoverCursor);
  }
  CGRadioButton::OnMouseEnter(point);
}

void CGAxisButton::OnMouseLeave(const CGPoint64& point) {
  CGRadioButton::OnMouseLeave(point);
  if (mode == 1 || mode == 2) CGSetSystemCursor(this, IDC_ARROW);
}

void CGAxisButton::OnMouseOver(const CGPoint64& point) {
  if (mode != 1) {
    CGRadioButton::OnMouseOver(point);
    return;
  }
  const int part = ZoneHitTest(point);
  if (part == g_part) return;
  g_part = part;
  if (part == 1 || part == 2) {
    CGSetSystemCursor(this, IDC_SIZENS);
  } else if (part == 3) {
    CGSetSystemCursor(this, IDC_ARROW);
  }
}

void CGAxisButton::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (mode == 1) {
    g_press = point;
    g_part = ZoneHitTest(point);
    CGRect64 r;
    GetRectInRoot(&r);
    // The drag rectangle is kept in root coordinates, while the press point and hit test use the
    // box's coordinates.
    CGSetDragRect(r);
    if (CDC* window = CGGetWindowDC(this)) window->DrawFocusRect(ClipToRECT(r));
    return;
  }
  if (DragsAsHandle()) {
    if (g_draggingCursor) CGSetCursor(this, g_draggingCursor);
    CGSetDragPoint(point);
    CGRect64 r;
    GetRectInRoot(&r);
    CGSetDragRect(r);
    // The home place goes into the back buffer, so every later copy back to the window reveals it
    // where the moving image has passed. The image itself goes only to the window.
    DrawHomePlace(CGGetBackDC(this));
    DrawDragImage(CGGetWindowDC(this), 0);
    return;
  }
  CGRadioButton::OnLButtonDown(flags, point);
}

void CGAxisButton::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  CGAxisBox* box = Box();
  if (mode == 1 && box && g_part != 0) {
    // The button's rectangle from its zone, then the grabbed part moved within the box's zone.
    LayoutInZone(box->GetZoneTop(), box->GetZoneHeight());
    const int64_t zoneTop = box->GetZoneTop(), zoneBottom = box->GetZoneTop() + box->GetZoneHeight();
    // The offset is the whole distance from the press, applied to a rectangle rebuilt from the
    // unchanged fractions on each move, so clamping and rounding do not add up. With a top at 50
    // and a press at row 52, moves to 60 and then 67 give tops of 58 and 65.
    const int64_t dy = point.y - g_press.y;
    CGRect64 r = Rect();
    if (g_part == 1) {
      r.top = std::clamp(r.top + dy, zoneTop, zoneBottom);
    } else if (g_part == 2) {
      r.bottom = std::clamp(r.bottom + dy, zoneTop, zoneBottom);
    } else {
      const int64_t h = r.Height();
      int64_t top = r.top + dy;
      // The lower limit is applied first so that a bar taller than the zone ends up aligned with
      // the zone's top.
      top = std::min(top, zoneBottom - h);
      top = std::max(top, zoneTop);
      r.top = top;
      r.bottom = top + h;
    }
    SetRect(r);
    CGRect64 root;
    GetRectInRoot(&root);
    // A top dragged below the bottom is an upside-down rectangle until the release orders it.
    const CGRect64 focus(root.left, std::min(root.top, root.bottom), root.right, std::max(root.top, root.bottom));
    MoveFocusRect(focus);
    return;
  }
  if (DragsAsHandle()) {
    CGPrimitive* target = CGFindDropTargetAt(this, point);
    if (g_targetCursor && g_draggingCursor) CGSetCursor(this, target ? g_targetCursor : g_draggingCursor);
    // Erasing uses the old drag rectangle, so it has to come before the offset. Here each step is
    // relative to the previous point, which is why the drag point is stored again below, unlike
    // the edge drag.
    CGCopyBackToWindow(this, ClipToRECT(CGGetDragRect()));
    const CGPoint64 last = CGGetDragPoint();
    CGRect64 r = CGGetDragRect();
    r.OffsetRect(CGPoint64(point.x - last.x, point.y - last.y));
    CGSetDragRect(r);
    CGSetDragPoint(point);
    DrawDragImage(CGGetWindowDC(this), target != nullptr);
    return;
  }
  CGRadioButton::OnMouseMove(flags, point);
}

void CGAxisButton::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGAxisBox* box = Box();
  if (mode == 1) {
    // The focus rectangle is erased even when no part was grabbed or there is no box; the zone
    // then stays as it was.
    CGCopyBackToWindow(this, ClipToRECT(CGGetDragRect()));
    if (g_part != 0 && box) {
      // The dragged button becomes the selected one, and its zone is final before the event is
      // fired.
      box->SetValue(GetIndex());
      UpdateZoneFromRect(box->GetZoneTop(), box->GetZoneHeight());
      // The rectangle follows the ordered zone at once (it may have been upside down).
      LayoutInZone(box->GetZoneTop(), box->GetZoneHeight());
      FireEvent(6);
    }
    g_part = 0;
    return;
  }
  if (DragsAsHandle()) {
    if (g_hoverCursor) CGSetCursor(this, g_hoverCursor);
    if (CGPrimitive* target = CGFindDropTargetAt(this, point)) {
      // The image is removed before the target handles the drop, so nothing it draws is
      // overwritten by the erase.
      CGCopyBackToWindow(this, ClipToRECT(CGGetDragRect()));
      target->AcceptDrop(this);
      target->EndDrop();
    } else {
      CGRect64 home;
      GetRectInRoot(&home);
      // The lambda captures nothing because CGSlideBack takes a plain function pointer; the button
      // reaches it as the element argument.
      CGSlideBack(
          home,
          [](CGPrimitive* element, const CGRect64& from) {
            CGCopyBackToWindow(element, ClipToRECT(from));
            element->DrawDragImage(CGGetWindowDC(element), 0);
          },
          this);
      // The slide leaves its last image on the window, so it is erased here.
      CGCopyBackToWindow(this, ClipToRECT(CGGetDragRect()));
    }
    OnAction();
    CGSetSystemCursor(this, IDC_ARROW);
    return;
  }
  CGRadioButton::OnLButtonUp(flags, point);
}

void CGAxisButton::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !HasEffectiveState(CG_STATE_ACTIVE)) return;
  RECT r;
  GetPrintRectInRoot(&r);
  dc->FillSolidRect(r, color_);
  CGDrawRectEdges(dc, r, 15, CG_BLACK);
}

CGAxisButton::CGAxisButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color)
    : CGRadioButton(parent, id, state, x, y, width, height, 1), color_(color) {}

// Inverse of LayoutInZone, and also the place where an upside-down rectangle is put in order. In a
// zone at 10 of height 200, a button over rows 60 to 160 gets top 0.25 and height 0.5. The results
// are saved too, so the saved presets bring them back.
void CGAxisButton::UpdateZoneFromRect(int64_t boxZoneTop, int64_t boxZoneHeight) {
  // A plot too short for a zone has nothing to measure the button against: the zone stays.
  if (boxZoneHeight <= 0) return;
  const int64_t top = std::min(Rect().top, Rect().bottom), bottom = std::max(Rect().top, Rect().bottom);
  const double h = static_cast<double>(boxZoneHeight);
  zoneTop = std::clamp(static_cast<double>(top - boxZoneTop) / h, 0.0, 0.99);
  zoneHeight = std::clamp(static_cast<double>(std::max<int64_t>(bottom - top, 1)) / h, 0.01, 1.0);
  savedTop = zoneTop;
  // The top is at most 0.99, so at least 0.01 of height remains. In a zone of height 50, a button
  // collapsed onto the bottom edge gets top 0.99 and height 0.02, which is cut to 0.01.
  if (zoneTop + zoneHeight > 1) zoneHeight = 1 - zoneTop;
  savedHeight = zoneHeight;
}

// Rounds to the nearest pixel and keeps the left edge and width, so the horizontal place must be
// set separately.
void CGAxisButton::LayoutInZone(int64_t boxZoneTop, int64_t boxZoneHeight) {
  const double h = static_cast<double>(boxZoneHeight);
  const int64_t top = static_cast<int64_t>(std::floor(h * zoneTop + 0.5)) + boxZoneTop;
  const int64_t height = static_cast<int64_t>(std::floor(h * zoneHeight + 0.5));
  SetPosSize(Rect().left, top, GetWidth(), height);
}

// Truncates where the screen layout rounds: half of a height of 101 is 50 here and 51 there.
void CGAxisButton::PrintLayoutInZone(int64_t boxZoneTop, int64_t boxZoneHeight) {
  const double h = static_cast<double>(boxZoneHeight);
  const int64_t top = static_cast<int64_t>(h * zoneTop) + boxZoneTop;
  const int64_t height = static_cast<int64_t>(h * zoneHeight);
  SetPrintRect(CGRect64(PrintRect().left, top, PrintRect().right, top + height));
}

int CGAxisButton::ZoneHitTest(const CGPoint64& point) const {
  const CGRect64& r = Rect();
  if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) return 0;
  // The top edge is tested first and wins where the two bands overlap: in a button 6 pixels tall,
  // the first four rows are the top edge and the last two the bottom edge.
  if (point.y < r.top + 4) return 1;
  if (point.y >= r.bottom - 4) return 2;
  return 3;
}

void CGAxisButton::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  if (!HasEffectiveState(CG_STATE_ACTIVE)) {
    CGFillHalftoneRect(dc, RECT{r.left + 1, r.top, r.right - 1, r.bottom}, color_, CG_DARK_GREY, 0);
    return;
  }
  if (pinned && mode == 2) {
    CGFillHalftoneRect(dc, RECT{r.left + 1, r.top, r.right - 1, r.bottom}, color_, CG_BLACK, 0);
  } else {
    dc->FillSolidRect(RECT{r.left + 1, r.top, r.right - 1, r.bottom}, color_);
  }
  int value = 0;
  GetValue(&value);
  if (value) {
    CGDraw3DFrame(dc, r, 1, CG_BLACK, 0x02CACACA);
  } else {
    CGDraw3DFrame(dc, r, 1, 0x02CACACA, CG_BLACK);
  }
}

// The percentages count up from the bottom while zones count down from the top: 20 to 70 saves top
// 0.3 and height 0.5 and returns 30. Only the saved values change; modes 1, 4 and 5 of SetZoneMode
// copy them into the zone.
double CGAxisButton::SetZonePercent(double lower, double upper) {
  savedTop = (100 - upper) / 100;
  savedHeight = (upper - lower) / 100;
  return 100 - upper;
}

CGAxisBox::CGAxisBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int spacing)
    : CGRadioBox(parent, id, state, x, y, width, height, 0, 1, CG_DARK_GREY, CG_LAYOUT_LEFT_TO_RIGHT, 0, 0) {
  this->spacing = spacing;
}

// Inactive buttons get the full zone, keep their mode and take no slot. A mode outside 1 to 6 is
// stored but changes no button.
void CGAxisBox::SetZoneMode(int mode) {
  zoneMode_ = mode;
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGAxisButton* b = CGCast<CGAxisButton>(c); b && CGHasState(b, CG_STATE_ACTIVE)) ++n;
  }
  // From 13 buttons on, the gaps together stay at 0.3 of the height, so they cannot use up the
  // zone. At 13 the formula still gives 0.025, so there is no jump.
  const double gap = n >= 13 ? 0.3 / (n - 1) : 0.025;
  int j = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGAxisButton* b = CGCast<CGAxisButton>(c);
    if (!b) continue;
    if (mode < 1 || mode > 6) continue;
    if (!CGHasState(b, CG_STATE_ACTIVE)) {
      b->zoneTop = 0;
      b->zoneHeight = 1;
      continue;
    }
    switch (mode) {
      case 1:
      case 4:
      case 5:
        b->zoneTop = b->savedTop;
        b->zoneHeight = b->savedHeight;
        // Box mode 4 makes the buttons draggable handles, and mode 5 lets their edges and bars be
        // dragged within the zone.
        b->mode = mode == 4 ? 2 : (mode == 5 ? 1 : 0);
        break;
      case 2:
        b->zoneTop = 0;
        b->zoneHeight = 1;
        b->mode = 0;
        break;
      case 3:
        // Every button has the same height, each one gap lower than the last: three buttons get
        // height 0.95 and tops 0, 0.025 and 0.05.
        b->zoneTop = j * gap;
        b->zoneHeight = 1 - (n - 1) * gap;
        b->mode = 0;
        break;
      case 6: {
        // The height left after the gaps is shared equally: three buttons get about 0.317 each,
        // with tops near 0, 0.342 and 0.683. The division is reached only for an active button, so
        // n is at least 1.
        const double e = (1 - (n - 1) * gap) / n;
        b->zoneTop = j * (e + gap);
        b->zoneHeight = e;
        b->mode = 0;
        break;
      }
    }
    ++j;
  }
}

// Answers 1 only when the flag changed.
int CGAxisBox::SetLocked(int locked) {
  if (locked == locked_) return 0;
  locked_ = locked;
  return 1;
}

// The search includes the given index and does not wrap around; -1 means no active button from
// there on.
int CGAxisBox::FirstShownButton(int index) const {
  if (index < 0) index = 0;
  for (int i = index; i < GetChildCount(); ++i) {
    if (const CGAxisButton* b = CGCast<CGAxisButton>(GetChild(i)); b && CGHasState(b, CG_STATE_ACTIVE)) return i;
  }
  return -1;
}

void CGAxisBox::Layout() {
  int64_t x = leftMargin;
  zoneTop_ = 0;
  zoneHeight_ = GetHeight();
  if (const CGGraph* graph = CGCast<CGGraph>(graph_)) {
    if (const CGGraphScreen* plot = graph->GetPlotArea()) {
      const int64_t alarm = plot->GetAlarmAreaHeight() + 3;
      zoneTop_ = plot->Rect().top + topOffset;
      // A top offset smaller than the alarm area plus 3 reserves that area and ignores the bottom
      // offset. With a plot height of 200 and an alarm area of 17, a top offset of 10 leaves 170;
      // a top offset of 30 with a bottom offset of 10 leaves 160.
      zoneHeight_ =
          topOffset < alarm ? plot->GetHeight() - topOffset - alarm : plot->GetHeight() - bottomOffset - topOffset;
      zoneHeight_ = std::max<int64_t>(zoneHeight_, 0);
    }
  }
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGAxisButton* b = CGCast<CGAxisButton>(c);
    if (!b || !CGHasState(b, CG_STATE_VISIBLE)) continue;
    b->MoveTo(x, b->Rect().top);
    b->LayoutInZone(zoneTop_, zoneHeight_);
    x += b->GetWidth() + spacing;
  }
  // The loop adds spacing after the last button as well, so one spacing is taken off.
  SetWidth(x + rightExtra - spacing);
}

void CGAxisBox::ScalePrintLayout(int k) {
  int64_t printZoneTop = 0, printZoneHeight = GetPrintHeight();
  if (const CGGraph* graph = CGCast<CGGraph>(graph_)) {
    if (const CGGraphScreen* plot = graph->GetPlotArea()) {
      const int64_t alarm = plot->GetAlarmAreaPrintHeight();
      printZoneTop = plot->PrintRect().top + k * topOffset;
      printZoneHeight = k * topOffset < alarm ? plot->GetPrintHeight() - alarm - k * topOffset
                                              : plot->GetPrintHeight() - 2 * k * topOffset;
      printZoneHeight = std::max<int64_t>(printZoneHeight, 0);
    }
  }
  const int64_t start = k * leftMargin;
  int64_t left = start;
  const CGAxisButton* first = nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGAxisButton* b = CGCast<CGAxisButton>(c);
    if (!b) continue;
    const int64_t x = zoneMode_ == 6 ? start : left;
    // Inactive buttons get no width on paper but still receive a print rectangle.
    const int64_t width = CGHasState(b, CG_STATE_ACTIVE) ? k * b->GetWidth() : 0;
    b->SetPrintRect(CGRect64(x, b->PrintRect().top, x + width, b->PrintRect().bottom));
    // Must follow SetPrintRect, because it keeps the left and right edges set there.
    b->PrintLayoutInZone(printZoneTop, printZoneHeight);
    if (!CGHasState(b, CG_STATE_ACTIVE)) continue;
    if (!first) first = b;
    if (zoneMode_ != 6) left += b->GetPrintWidth() + k * spacing;
  }
  // Stacked buttons share one column, so the box is as wide as the first active button. With scale
  // 4, margin 2, button width 10 and spacing 3, this gives 8 + 40 + 12 = 60.
  if (zoneMode_ == 6) left = start + (first ? first->GetPrintWidth() : 0) + k * spacing;
  SetPrintRect(CGRect64(PrintRect().left, PrintRect().top, PrintRect().left + left, PrintRect().bottom));
}

void CGAxisBox::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(RECT{r.left, r.top + 1, r.right, r.bottom}, GetBackColor());
  int selected = -1;
  GetValue(&selected);
  const CGAxisButton* b = CGCast<CGAxisButton>(GetChild(selected));
  if (!b || !CGHasState(b, CG_STATE_ACTIVE)) return;
  RECT br;
  b->GetRectInRoot(&br);
  const int centre = (br.left + br.right) / 2;
  // The marker points down at the selected button and fills the 10 rows above it, outside the
  // button's own rectangle.
  const POINT triangle[3] = {{br.left, br.top - 10}, {centre, br.top - 1}, {br.right - 1, br.top - 10}};
  CGDrawFilledPolygon(dc, 3, triangle, 0x0200DCFF, 0x020000C8);
}

// Any value axis is accepted wherever it is dropped; the point and flags play no part.
int CGAxisBox::CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) {
  return CGIsKindOf(dragged, &CGYAxis::kClassDesc) ? 1 : 0;
}

void CGAxisBox::AcceptDrop(CGPrimitive* dragged) {
  // The element is recorded before the event, so a handler can look up what was dropped.
  CGSetDroppedElement(dragged);
  FireEvent(CG_EVENT_DROPPED);
}

}  // namespace ost
