/*
 * Keeps child frames in two vectors: children_ in the order they were added, and z_ with indices
 * into it from bottom to top, its last entry being the active child. Layout supplies the area from
 * which cascade, tile, icon and maximised rectangles are computed; the results are stored in the
 * children, where hit testing and drawing read them. State changes end in PlaceIcons, because the
 * icons' slots depend on which children are minimised. Removing a child renumbers those after it,
 * so an index kept by a caller can go stale.
 */
#include "platform/frame/MdiClient.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/DC.h"

namespace ost {
namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// With an empty area no cascade step is used up: `placed` stays false and a later Layout gives the
// child its place.
size_t CMDIClient::AddChild(CDocument* document, CView* view, const CString& title) {
  SChildFrame child{document, view, title, {}, EChildState::kNormal, {}, false};
  if (!Empty(area_)) {
    child.normal = CascadeRect(nextCascade_++);
    child.placed = true;
  }
  child.rect = child.normal;
  // A child opened while the active one is maximised opens maximised in its place.
  const bool maximized = IsActiveMaximized();
  // IsActiveMaximized had to be read before this point: once z_ grows, the new and still normal
  // child is the active one.
  children_.push_back(child);
  z_.push_back(children_.size() - 1);
  if (maximized) {
    for (size_t i = 0; i + 1 < children_.size(); ++i)
      if (children_[i].state == EChildState::kMaximized) Restore(i);
    Maximize(children_.size() - 1);
  }
  Layout(area_);
  return children_.size() - 1;
}

// The old state is read first, as the erasures change what ActiveIndex answers. Higher indices
// then drop by one: with z_ {0, 2, 1}, erasing 1 leaves {0, 2}, which becomes {0, 1}. Callers pass
// a valid index and call Layout afterwards.
void CMDIClient::Erase(size_t index) {
  const bool wasActiveMaximized = int(index) == ActiveIndex() && children_[index].state == EChildState::kMaximized;
  children_.erase(children_.begin() + std::ptrdiff_t(index));
  z_.erase(std::remove(z_.begin(), z_.end(), index), z_.end());
  for (size_t& z : z_)
    if (z > index) --z;
  // The child that comes up in place of a maximised one is maximised as well.
  if (wasActiveMaximized && !z_.empty()) Maximize(z_.back());
}

void CMDIClient::RemoveDocument(CDocument* document) {
  // Going down from the last index keeps those still to be visited valid. If the child promoted to
  // maximised belongs to the same document, its own turn follows and passes the state on.
  for (size_t i = children_.size(); i-- > 0;)
    if (children_[i].document == document) Erase(i);
  if (children_.empty()) nextCascade_ = 0;
  Layout(area_);
}

void CMDIClient::RemoveChild(size_t index) {
  if (index >= children_.size()) return;
  Erase(index);
  if (children_.empty()) nextCascade_ = 0;
  Layout(area_);
}

void CMDIClient::SetTitle(size_t index, const CString& title) {
  if (index < children_.size()) children_[index].title = title;
}

CDocument* CMDIClient::ActiveDocument() const {
  const int active = ActiveIndex();
  return active < 0 ? nullptr : children_[size_t(active)].document;
}

void CMDIClient::Activate(size_t index) {
  if (index >= children_.size()) return;
  // Taken before z_ changes, to know which child to restore. Activating the child already on top
  // leaves its state alone.
  const int before = ActiveIndex();
  const bool maximized = before >= 0 && size_t(before) != index && IsActiveMaximized();
  z_.erase(std::remove(z_.begin(), z_.end(), index), z_.end());
  z_.push_back(index);
  if (maximized) {
    Restore(size_t(before));
    Maximize(index);
  }
}

int CMDIClient::FindDocument(const CDocument* document) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].document == document) return int(i);
  return -1;
}

void CMDIClient::ActivateNext() {
  if (z_.size() < 2) return;
  // Rotates the stack: {0, 1, 2} becomes {1, 2, 0}, so repeated calls reach the children in turn.
  Activate(z_.front());
}

// `normal` stays untouched, which is what lets Restore bring the child back. The z-order does not
// change here; that is Activate's work.
void CMDIClient::Maximize(size_t index) {
  if (index >= children_.size()) return;
  children_[index].state = EChildState::kMaximized;
  children_[index].rect = area_;
  PlaceIcons();
}

void CMDIClient::Minimize(size_t index) {
  if (index >= children_.size()) return;
  children_[index].state = EChildState::kMinimized;
  // A minimised child gives the top to the next one that is not minimised.
  if (int(index) == ActiveIndex() && z_.size() > 1) {
    // Minimising 2 in {0, 1, 2} with 1 already an icon gives {2, 0, 1}, then {2, 1, 0}. If the
    // others are icons too, the loop finds nothing and an icon is active.
    z_.erase(std::remove(z_.begin(), z_.end(), index), z_.end());
    z_.insert(z_.begin(), index);
    for (auto it = z_.rbegin(); it != z_.rend(); ++it) {
      if (children_[*it].state == EChildState::kMinimized) continue;
      const size_t next = *it;
      // std::next(it).base() is the forward iterator to the element `it` refers to. Erasing
      // invalidates the iterators, so the index is copied first and the loop ends here.
      z_.erase(std::next(it).base());
      z_.push_back(next);
      break;
    }
  }
  PlaceIcons();
}

void CMDIClient::Restore(size_t index) {
  if (index >= children_.size()) return;
  children_[index].state = EChildState::kNormal;
  children_[index].rect = children_[index].normal;
  PlaceIcons();
}

void CMDIClient::ToggleMaximize(size_t index) {
  if (index >= children_.size()) return;
  if (children_[index].state == EChildState::kMaximized)
    Restore(index);
  else
    Maximize(index);
}

bool CMDIClient::IsActiveMaximized() const {
  const int active = ActiveIndex();
  return active >= 0 && children_[size_t(active)].state == EChildState::kMaximized;
}

void CMDIClient::SetChildRect(size_t index, const RECT& rect) {
  if (index >= children_.size() || children_[index].state != EChildState::kNormal) return;
  // The top-left corner stays and the other edges give way: a rectangle 50 wide at left 10 ends at
  // 130.
  RECT r = rect;
  if (Width(r) < kChildMinWidth) r.right = r.left + kChildMinWidth;
  if (Height(r) < kChildMinHeight) r.bottom = r.top + kChildMinHeight;
  children_[index].normal = children_[index].rect = r;
  children_[index].placed = true;
}

RECT CMDIClient::CascadeRect(size_t n) const {
  // Each one step right of and below the one before; past the room for another step the cascade
  // starts again at the corner.
  const int width = Width(area_), height = Height(area_);
  // An area of 800 by 600 gives children of 600 by 450 and room of 200 by 150, so 150 / 24 + 1 = 7
  // steps: n = 6 lies 144 pixels in, n = 7 is back at the corner. The lower bounds keep the
  // modulus from being zero in a tiny area.
  const int childWidth = std::max(80, width * 3 / 4), childHeight = std::max(60, height * 3 / 4);
  const int roomX = std::max(0, width - childWidth), roomY = std::max(0, height - childHeight);
  const int steps = std::max(1, std::min(roomX, roomY) / kChildCascadeStep + 1);
  const int offset = int(n % size_t(steps)) * kChildCascadeStep;
  const int left = area_.left + offset, top = area_.top + offset;
  return RECT{left, top, left + childWidth, top + childHeight};
}

RECT CMDIClient::IconRect(size_t n) const {
  // Rows fill from the left and stack upwards. In an area 800 wide five icons fit, so n = 6 lands
  // in row 1, column 1. The lower bound of one avoids a division by zero.
  const int perRow = std::max(1, Width(area_) / kChildIconWidth);
  const int row = int(n) / perRow, column = int(n) % perRow;
  const int left = area_.left + column * kChildIconWidth;
  const int bottom = area_.bottom - row * kChildCaptionHeight;
  return RECT{left, bottom - kChildCaptionHeight, left + kChildIconWidth, bottom};
}

// Slots follow the order of children_, so a mere change of z-order leaves the icons where they
// are.
void CMDIClient::PlaceIcons() {
  size_t n = 0;
  for (SChildFrame& child : children_)
    if (child.state == EChildState::kMinimized) child.rect = IconRect(n++);
}

void CMDIClient::RestoreMaximized() {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].state == EChildState::kMaximized) Restore(i);
}

void CMDIClient::Cascade() {
  // Maximised children must become normal first, or the next Layout would stretch them over the
  // area again.
  RestoreMaximized();
  size_t n = 0;
  for (size_t index : z_) {
    SChildFrame& child = children_[index];
    if (child.state == EChildState::kMinimized) continue;
    child.normal = child.rect = CascadeRect(n++);
    child.placed = true;
  }
  nextCascade_ = n;
  PlaceIcons();
}

void CMDIClient::Tile() {
  RestoreMaximized();
  std::vector<size_t> shown;
  size_t icons = 0;
  for (size_t index : ZOrderFromTop()) {
    if (children_[index].state == EChildState::kMinimized)
      ++icons;
    else
      shown.push_back(index);
  }
  if (shown.empty()) return;
  RECT area = area_;
  if (icons > 0) {
    const int perRow = std::max(1, Width(area_) / kChildIconWidth);
    const int rows = int((icons + size_t(perRow) - 1) / size_t(perRow));
    // Keeps one minimum child height for the tiles, even if they then reach down over the icons.
    area.bottom = std::max(area.top + kChildMinHeight, area.bottom - rows * kChildCaptionHeight);
  }
  // As many columns as the square root rounds to; the last columns take one more row each when
  // the children do not fill the grid.
  const int count = int(shown.size());
  // The cast drops the fraction. Five children give 2 columns, 2 base rows and 1 extra, so the
  // columns hold 2 and 3; the sum is `count`, which keeps `placed` within `shown`.
  const int columns = std::max(1, int(std::sqrt(double(count))));
  const int baseRows = count / columns, extra = count % columns;
  int placed = 0;
  for (int column = 0; column < columns; ++column) {
    const int rows = baseRows + (column >= columns - extra ? 1 : 0);
    // Neighbouring columns compute their shared edge with the same formula, so rounding leaves no
    // gap: a width of 800 in 3 columns gives edges at 0, 266, 533 and 800.
    const int left = area.left + Width(area) * column / columns;
    const int right = area.left + Width(area) * (column + 1) / columns;
    for (int row = 0; row < rows; ++row) {
      const int top = area.top + Height(area) * row / rows;
      const int bottom = area.top + Height(area) * (row + 1) / rows;
      SChildFrame& child = children_[shown[size_t(placed++)]];
      child.normal = child.rect = RECT{left, top, right, bottom};
      child.placed = true;
    }
  }
}

void CMDIClient::ArrangeIcons() { PlaceIcons(); }

void CMDIClient::Layout(const RECT& area) {
  // The children keep their places in the client area: when its corner moves (a bar docked at
  // another edge, or shown or hidden) they move with it.
  const int dx = area.left - area_.left, dy = area.top - area_.top;
  if ((dx || dy) && !Empty(area_) && !Empty(area)) {
    for (SChildFrame& child : children_) {
      child.rect = RECT{child.rect.left + dx, child.rect.top + dy, child.rect.right + dx, child.rect.bottom + dy};
      // Moved along with `rect`, so a maximised or minimised child also returns to the shifted
      // place.
      child.normal =
          RECT{child.normal.left + dx, child.normal.top + dy, child.normal.right + dx, child.normal.bottom + dy};
    }
  }
  // Stored after the shift, which needs the old corner, and before the loop, where CascadeRect
  // reads it.
  area_ = area;
  for (SChildFrame& child : children_) {
    if (!child.placed && !Empty(area_)) {
      child.normal = CascadeRect(nextCascade_++);
      child.placed = true;
      // A maximised or minimised child gets `normal` for a later Restore; its shown rectangle is
      // set further down.
      if (child.state == EChildState::kNormal) child.rect = child.normal;
    }
    if (child.state == EChildState::kMaximized) child.rect = area_;
  }
  PlaceIcons();
}

int CMDIClient::HitTest(POINT p) const {
  // The children proper: the sizing band outside a child's outline belongs to what lies there.
  for (auto it = z_.rbegin(); it != z_.rend(); ++it)
    if (Inside(children_[*it].rect, p)) return int(*it);
  return -1;
}

// Walks down from the top child and stops at the first that takes the point. A normal child is
// tested for band, buttons, caption and content in that order, because these overlap and the first
// match wins.
SChildHit CMDIClient::HitTestPart(POINT p) const {
  for (auto it = z_.rbegin(); it != z_.rend(); ++it) {
    const SChildFrame& child = children_[*it];
    const RECT& r = child.rect;
    SChildHit hit{int(*it), EChildHit::kContent};
    if (child.state != EChildState::kNormal) {
      if (!Inside(r, p)) continue;
      if (child.state == EChildState::kMaximized) return hit;
      hit.part = EChildHit::kCaption;
      for (EChildHit button : {EChildHit::kMinimize, EChildHit::kMaximize, EChildHit::kClose})
        if (Inside(CaptionButtonRect(child, button), p)) hit.part = button;
      return hit;
    }
    // The sizing band is the outline and a few pixels outside it, so the content keeps every
    // pixel of its own; near a corner either edge of the band sizes both ways.
    const int out = kChildSizingBorder - 1;
    // `out` is 3 here: with the left edge at 100, x from 97 to 100 sizes the child and 101 is its
    // own.
    if (!Inside(RECT{r.left - out, r.top - out, r.right + out, r.bottom + out}, p)) continue;
    const bool leftBand = p.x <= r.left, rightBand = p.x >= r.right - 1;
    const bool topBand = p.y <= r.top, bottomBand = p.y >= r.bottom - 1;
    if (leftBand || rightBand || topBand || bottomBand) {
      // A point on one edge's band also counts for a nearby edge: on the left band with the top at
      // 50, y = 61 gives kTopLeft and y = 62 gives kLeft.
      const bool left = leftBand || ((topBand || bottomBand) && p.x < r.left + kChildCornerReach);
      const bool right = rightBand || ((topBand || bottomBand) && p.x >= r.right - kChildCornerReach);
      const bool top = topBand || ((leftBand || rightBand) && p.y < r.top + kChildCornerReach);
      const bool bottom = bottomBand || ((leftBand || rightBand) && p.y >= r.bottom - kChildCornerReach);
      hit.part = top && left       ? EChildHit::kTopLeft
                 : top && right    ? EChildHit::kTopRight
                 : bottom && left  ? EChildHit::kBottomLeft
                 : bottom && right ? EChildHit::kBottomRight
                 : left            ? EChildHit::kLeft
                 : right           ? EChildHit::kRight
                 : top             ? EChildHit::kTop
                                   : EChildHit::kBottom;
      return hit;
    }
    for (EChildHit button : {EChildHit::kMinimize, EChildHit::kMaximize, EChildHit::kClose}) {
      if (Inside(CaptionButtonRect(child, button), p)) {
        hit.part = button;
        return hit;
      }
    }
    if (p.y < r.top + kChildCaptionHeight) hit.part = EChildHit::kCaption;
    return hit;
  }
  return {};
}

RECT CMDIClient::ContentRect(const SChildFrame& child) {
  const RECT& r = child.rect;
  switch (child.state) {
    case EChildState::kMaximized: return r;
    case EChildState::kMinimized: return RECT{r.left, r.bottom, r.left, r.bottom};
    case EChildState::kNormal: break;
  }
  // The outline takes one pixel at the sides and bottom; at the top it is counted in the caption
  // height.
  return RECT{r.left + 1, r.top + kChildCaptionHeight, r.right - 1, r.bottom - 1};
}

RECT CMDIClient::ButtonRectIn(const RECT& band, EChildHit button) {
  // Slots count from the right. For a band ending at 300, close spans 281 to 297, maximise 263 to
  // 279 and minimise 245 to 261.
  const int slot = button == EChildHit::kClose ? 0 : button == EChildHit::kMaximize ? 1 : 2;
  const int right = band.right - 3 - slot * (kChildButtonWidth + kChildButtonGap);
  const int top = band.top + (Height(band) - kChildButtonHeight) / 2;
  return RECT{right - kChildButtonWidth, top, right, top + kChildButtonHeight};
}

RECT CMDIClient::CaptionButtonRect(const SChildFrame& child, EChildHit button) {
  if (child.state == EChildState::kMaximized) return RECT{};
  const RECT& r = child.rect;
  return ButtonRectIn(RECT{r.left + 1, r.top + 1, r.right - 1, r.top + kChildCaptionHeight}, button);
}

void CMDIClient::DrawButton(CDC& dc, const SFrameLook& look, const RECT& r, EChildHit button, bool restore) {
  dc.FillSolidRect(r, look.line);
  dc.FillSolidRect(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, look.face);
  const COLORREF ink = look.text;
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // A rectangle's outline of two-pixel top and one-pixel sides, as window glyphs are drawn.
  const auto outline = [&](int left, int top, int right, int bottom) {
    dc.FillSolidRect(RECT{left, top, right, top + 2}, ink);
    dc.FillSolidRect(RECT{left, bottom - 1, right, bottom}, ink);
    dc.FillSolidRect(RECT{left, top, left + 1, bottom}, ink);
    dc.FillSolidRect(RECT{right - 1, top, right, bottom}, ink);
  };
  switch (button) {
    case EChildHit::kMinimize:
    case EChildHit::kMaximize:
      if (button == EChildHit::kMinimize && !restore) {
        dc.FillSolidRect(RECT{cx - 4, cy + 2, cx + 3, cy + 4}, ink);
      } else if (restore) {
        outline(cx - 2, cy - 5, cx + 5, cy + 1);
        // Wipes the part of the rear frame that the front one covers; its lines would show through
        // otherwise.
        dc.FillSolidRect(RECT{cx - 5, cy - 2, cx + 2, cy + 4}, look.face);
        outline(cx - 5, cy - 2, cx + 2, cy + 4);
      } else {
        outline(cx - 5, cy - 5, cx + 4, cy + 4);
      }
      break;
    case EChildHit::kClose:
      // Eight rows, each with a two-pixel piece of both diagonals: row -4 starts them at cx - 4
      // and cx + 3, row 3 at the same columns with the strokes swapped.
      for (int i = -4; i <= 3; ++i) {
        dc.FillSolidRect(RECT{cx + i, cy + i, cx + i + 2, cy + i + 1}, ink);
        dc.FillSolidRect(RECT{cx - i - 1, cy + i, cx - i + 1, cy + i + 1}, ink);
      }
      break;
    default: break;
  }
}

void CMDIClient::Draw(CDC& dc, const SFrameLook& look, const ContentPainter& paintContent) const {
  dc.FillSolidRect(area_, look.workspace);
  const int active = ActiveIndex();
  for (size_t index : z_) {
    const SChildFrame& child = children_[index];
    const RECT& r = child.rect;
    const bool isActive = int(index) == active;
    if (child.state != EChildState::kMaximized) {
      dc.FillSolidRect(r, look.line);
      const RECT caption{r.left + 1, r.top + 1, r.right - 1, r.top + kChildCaptionHeight};
      dc.FillSolidRect(caption, isActive ? look.activeCaption : look.caption);
      const RECT minimize = CaptionButtonRect(child, EChildHit::kMinimize);
      // Saved so that the title's clip, text colour and background mode do not reach what is drawn
      // next. The clip ends 2 pixels before the minimise button, which cuts a long title there.
      dc.SaveDC();
      dc.IntersectClipRect(caption.left, caption.top, minimize.left - 2, caption.bottom);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(look.captionText);
      dc.TextOut(r.left + 6, r.top + 3, child.title);
      dc.RestoreDC(-1);
      // An icon's first button restores it.
      const bool icon = child.state == EChildState::kMinimized;
      for (EChildHit button : {EChildHit::kMinimize, EChildHit::kMaximize, EChildHit::kClose})
        DrawButton(dc, look, CaptionButtonRect(child, button), button, icon && button == EChildHit::kMinimize);
      if (child.state == EChildState::kMinimized) continue;
    }
    const RECT content = ContentRect(child);
    dc.FillSolidRect(content, look.pane);
    // Calling an empty std::function would throw, so without a painter the pane colour stands
    // alone. The painter gets the index in children_, not the z position.
    if (paintContent) {
      dc.SaveDC();
      dc.IntersectClipRect(content.left, content.top, content.right, content.bottom);
      paintContent(dc, index, content);
      dc.RestoreDC(-1);
    }
  }
}

}  // namespace ost
