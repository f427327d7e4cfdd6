/*
 * Lays out, draws and drives a menu bar with one open popup and at most one sub-popup beside it.
 * Layout turns the menu's texts into title rectangles, OpenPopup and OpenSub turn items into row
 * rectangles, and hit tests and drawing then work from these, rectangle i belonging to entry i.
 * The open state is four indexes, -1 meaning none: open_ picks the popup, hot_ its highlighted
 * item, sub_ the item whose sub-popup shows and subHot_ the highlighted item in that. OpenItem and
 * SubItem turn the indexes into items, or null. Clicks and Return go through Choose, which hands
 * back a command id and closes the menu.
 */
#include "platform/frame/MenuBar.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/window/VirtualKeys.h"

namespace ost {
namespace {

constexpr int kTitlePadding = 8;
constexpr int kPopupTextLeft = 22;   // room for the check mark
constexpr int kPopupRightRoom = 20;  // room for the sub-popup arrow
constexpr int kAcceleratorGap = 24;

// The right and bottom edges are outside, so a point on the edge shared by two neighbouring titles
// or rows hits just one of them.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool Selectable(const SMenuItem& item) { return !item.separator && item.enabled; }

// The next selectable item from `from` in `step` direction, wrapping; -1 when none.
int NextSelectable(const SMenuItem& popup, int from, int step) {
  // An empty popup gives n = 0: the loop does not run and nothing is divided by zero.
  const int n = int(popup.items.size());
  // k runs up to n, so the search ends on `from` itself and a lone selectable item is found again.
  // From -1 with step 1 it tries 0 to n - 1.
  for (int k = 1; k <= n; ++k) {
    // The remainder of a negative number is negative in C++, hence the second + n and % n. With n
    // = 5, from = 0 and step = -1: -1 % 5 = -1, then 4, the last item.
    const int i = ((from + step * k) % n + n) % n;
    if (Selectable(popup.items[size_t(i)])) return i;
  }
  return -1;
}

}  // namespace

// The indexes refer to the old menu, so they are reset before the pointer changes. Emptying
// titles_ makes the next OpenPopup measure the new menu if no layout came first. The bar keeps a
// plain pointer and does not free the menu, which must outlive its use here.
void CMenuBar::SetMenu(CMenu* menu) {
  Close();
  menu_ = menu;
  titles_.clear();
}

void CMenuBar::Layout(CDC& dc, int width) {
  width_ = width;
  RECT bounds = bounds_;
  // A top bar is rebuilt from the client corner. A bottom bar keeps its place and takes the new
  // width; a side bar keeps its whole rectangle, and LayoutAt then sets width_ back to that
  // rectangle's width.
  switch (edge_) {
    case EMenuBarEdge::kTop: bounds = RECT{0, 0, width, kMenuBarHeight}; break;
    case EMenuBarEdge::kBottom: bounds.right = bounds.left + width; break;
    default: break;
  }
  LayoutAt(dc, bounds, edge_);
}

void CMenuBar::LayoutAt(CDC& dc, const RECT& bounds, EMenuBarEdge edge) {
  edge_ = edge;
  bounds_ = bounds;
  width_ = bounds.right - bounds.left;
  titles_.clear();
  if (!menu_) return;
  const bool vertical = edge == EMenuBarEdge::kLeft || edge == EMenuBarEdge::kRight;
  // The titles start behind the grip. Only the coordinate that runs along the bar advances.
  int x = bounds.left + kGripLength, y = bounds.top + kGripLength;
  for (const SMenuItem& popup : menu_->Popups()) {
    if (vertical) {
      titles_.push_back(RECT{bounds.left, y, bounds.right, y + kMenuBarHeight});
      y += kMenuBarHeight;
      continue;
    }
    // Measured on the shown text, the same string Draw puts out. A text 30 wide gives 46; with
    // bounds.left = 0 the first title spans 4 to 50 and the next starts at 50.
    const int w = dc.GetTextExtent(MenuTextShown(popup.text)).cx + 2 * kTitlePadding;
    titles_.push_back(RECT{x, bounds.top, x + w, bounds.top + kMenuBarHeight});
    x += w;
  }
}

int CMenuBar::VerticalWidth(CDC& dc) const {
  int width = 0;
  if (menu_)
    for (const SMenuItem& popup : menu_->Popups())
      width = std::max<int>(width, dc.GetTextExtent(MenuTextShown(popup.text)).cx + 2 * kTitlePadding);
  // Short titles, or no menu at all, still give a bar 40 wide.
  return std::max(width, 40);
}

RECT CMenuBar::GripRect() const {
  if (edge_ == EMenuBarEdge::kLeft || edge_ == EMenuBarEdge::kRight)
    return RECT{bounds_.left, bounds_.top, bounds_.right, bounds_.top + kGripLength};
  return RECT{bounds_.left, bounds_.top, bounds_.left + kGripLength, bounds_.bottom};
}

// Gives -1 as well while titles_ is empty, between SetMenu and the next layout.
int CMenuBar::HitTitle(POINT p) const {
  for (size_t i = 0; i < titles_.size(); ++i)
    if (Inside(titles_[i], p)) return int(i);
  return -1;
}

// Points into the menu's own items, so changes through it change the menu. The index is checked
// against the current popups on each call.
SMenuItem* CMenuBar::OpenItem() const {
  if (!menu_ || open_ < 0 || size_t(open_) >= menu_->Popups().size()) return nullptr;
  return &menu_->Popups()[size_t(open_)];
}

SMenuItem* CMenuBar::SubItem() const {
  SMenuItem* popup = OpenItem();
  if (!popup || sub_ < 0 || size_t(sub_) >= popup->items.size()) return nullptr;
  SMenuItem& item = popup->items[size_t(sub_)];
  // An item that has no popup counts as no sub-popup, so callers may use the result's items
  // without a further test.
  return item.popup ? &item : nullptr;
}

UINT CMenuBar::HotCommand() const {
  // The sub-popup answers only once it has a hot item. One opened by hovering has none yet, and
  // the answer then comes from its parent row, which is a popup and gives 0.
  if (const SMenuItem* sub = SubItem(); sub && subHot_ >= 0 && size_t(subHot_) < sub->items.size()) {
    const SMenuItem& item = sub->items[size_t(subHot_)];
    return item.popup || item.separator ? 0 : item.id;
  }
  const SMenuItem* popup = OpenItem();
  if (!popup || hot_ < 0 || size_t(hot_) >= popup->items.size()) return 0;
  const SMenuItem& item = popup->items[size_t(hot_)];
  return item.popup || item.separator ? 0 : item.id;
}

// Works in two passes: the widest text and accelerator set a common width, then each item gets its
// row. Separators get a rectangle too, since the callers use one index for both items and rects.
void CMenuBar::LayoutPopup(CDC& dc, const SMenuItem& popup, POINT at, std::vector<RECT>& rects, RECT& frame) const {
  int textWidth = 0, accelWidth = 0;
  for (const SMenuItem& item : popup.items) {
    if (item.separator) continue;
    textWidth = std::max<int>(textWidth, dc.GetTextExtent(MenuTextShown(item.text)).cx);
    const CString accel = MenuAcceleratorText(item.text);
    if (!accel.IsEmpty()) accelWidth = std::max<int>(accelWidth, dc.GetTextExtent(accel).cx);
  }
  // Text 60 and accelerator 40 give 22 + 60 + 24 + 40 + 20 = 166. Text 60 without accelerators
  // gives 102, raised to 120.
  const int width =
      std::max(120, kPopupTextLeft + textWidth + (accelWidth ? kAcceleratorGap + accelWidth : 0) + kPopupRightRoom);
  rects.clear();
  // Two pixels are left free around the rows for the frame. With at.y = 20, an item, a separator
  // and an item run from 22 to 69 and the frame ends at 71.
  int y = at.y + 2;
  for (const SMenuItem& item : popup.items) {
    const int h = item.separator ? kMenuSeparatorHeight : kMenuItemHeight;
    rects.push_back(RECT{at.x + 2, y, at.x + width - 2, y + h});
    y += h;
  }
  frame = RECT{at.x, at.y, at.x + width, y + 2};
}

void CMenuBar::OpenPopup(CDC& dc, int index) {
  if (!menu_ || index < 0 || size_t(index) >= menu_->Popups().size()) return;
  // Makes sure that there is a title rectangle for `index`, which is read below.
  if (titles_.size() != menu_->Popups().size()) Layout(dc, width_);
  open_ = index;
  // The new popup starts with nothing hot. Resetting sub_ also hides the old sub-popup, whose
  // index would otherwise be applied to this popup's items.
  hot_ = -1;
  sub_ = -1;
  subHot_ = -1;
  SMenuItem& popup = menu_->Popups()[size_t(index)];
  // Runs before the rows are measured, so that texts changed by the updater are laid out at their
  // new width.
  if (updater_) updater_(popup);
  // Away from the bar's edge: below a top bar's title, above a bottom one's, beside a side one's.
  const RECT& title = titles_[size_t(index)];
  // Laid out below the title first, because the other edges need the finished size. The result is
  // then shifted as a whole.
  LayoutPopup(dc, popup, POINT{title.left, title.bottom}, items_, popupRect_);
  int dx = 0, dy = 0;
  // On a bottom bar the popup's lower edge lands on the title's top. On a left bar the popup moves
  // right by the title's width, on a right bar left by its own width, and both go up by the
  // title's height so that their tops line up.
  switch (edge_) {
    case EMenuBarEdge::kBottom: dy = title.top - popupRect_.bottom; break;
    case EMenuBarEdge::kLeft: dx = title.right - title.left, dy = title.top - title.bottom; break;
    case EMenuBarEdge::kRight: dx = -(popupRect_.right - popupRect_.left), dy = title.top - title.bottom; break;
    default: break;
  }
  if (dx || dy) {
    for (RECT& r : items_) r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    popupRect_ = RECT{popupRect_.left + dx, popupRect_.top + dy, popupRect_.right + dx, popupRect_.bottom + dy};
  }
}

void CMenuBar::OpenSub(CDC& dc, int index) {
  SMenuItem* popup = OpenItem();
  // The old sub-popup is dropped before the checks, so an index that is out of range or has no
  // popup just closes it.
  sub_ = -1;
  subHot_ = -1;
  subItems_.clear();
  if (!popup || index < 0 || size_t(index) >= popup->items.size() || !popup->items[size_t(index)].popup) return;
  sub_ = index;
  // LayoutPopup puts its first row 2 below `at`, so starting 2 above the parent row brings the two
  // level. The frames overlap by 2 pixels in width.
  LayoutPopup(dc, popup->items[size_t(index)], POINT{popupRect_.right - 2, items_[size_t(index)].top - 2}, subItems_,
              subRect_);
}

void CMenuBar::Close() {
  open_ = -1;
  hot_ = -1;
  sub_ = -1;
  subHot_ = -1;
  items_.clear();
  subItems_.clear();
}

// The result says that the input was used, not that a command was chosen; the caller reads that
// from `command`, which stays 0 here unless an enabled command item was hit. `index` must be valid
// for popup.items.
bool CMenuBar::Choose(CDC& dc, SMenuItem& popup, int index, bool inSub, UINT& command) {
  SMenuItem& item = popup.items[size_t(index)];
  if (item.separator || !item.enabled) return true;  // the menu stays open
  if (item.popup) {
    // Popup items inside a sub-popup do not open, since the state holds a single sub-popup level.
    if (!inSub) OpenSub(dc, index);
    return true;
  }
  command = item.id;
  Close();
  return true;
}

bool CMenuBar::OnMouseDown(CDC& dc, POINT p, UINT& command) {
  command = 0;
  if (IsOpen()) {
    // The sub-popup is tested first because it overlaps the popup and is drawn over it.
    if (SMenuItem* sub = SubItem(); sub && Inside(subRect_, p)) {
      for (size_t i = 0; i < subItems_.size(); ++i)
        if (Inside(subItems_[i], p)) return Choose(dc, *sub, int(i), true, command);
      // A click on the frame around the rows is used up and leaves the menu open.
      return true;
    }
    if (Inside(popupRect_, p)) {
      for (size_t i = 0; i < items_.size(); ++i)
        if (Inside(items_[i], p)) return Choose(dc, *OpenItem(), int(i), false, command);
      return true;
    }
    const int title = HitTitle(p);
    // open_ is at least 0 here, so a miss (-1) cannot match it and goes on to Close.
    if (title == open_) {
      Close();
      return true;
    }
    Close();
    if (title >= 0) OpenPopup(dc, title);
    return true;  // a click that closes the menu does nothing else
  }
  const int title = HitTitle(p);
  // With the menu closed, a click beside the titles is left to the owner.
  if (title < 0) return false;
  OpenPopup(dc, title);
  return true;
}

bool CMenuBar::OnMouseMove(CDC& dc, POINT p) {
  if (!IsOpen()) return false;
  const int title = HitTitle(p);
  // Titles come before the popups, so sliding along the bar switches popups without a click.
  if (title >= 0 && title != open_) {
    OpenPopup(dc, title);
    return true;
  }
  // While the pointer is in the sub-popup, hot_ and sub_ stay as they are and keep it open.
  if (SubItem() && Inside(subRect_, p)) {
    int hot = -1;
    for (size_t i = 0; i < subItems_.size(); ++i)
      if (Inside(subItems_[i], p) && Selectable(SubItem()->items[i])) hot = int(i);
    const bool changed = hot != subHot_;
    subHot_ = hot;
    return changed;
  }
  // Outside the popups the last highlight stays and no repaint is asked for.
  if (!Inside(popupRect_, p)) return false;
  int hot = -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (Inside(items_[i], p) && Selectable(OpenItem()->items[i])) hot = int(i);
  const bool changed = hot != hot_;
  hot_ = hot;
  if (hot >= 0 && OpenItem()->items[size_t(hot)].popup) {
    // Opened only when another item's sub-popup, or none, shows. Reopening on each move would lay
    // it out again and clear subHot_.
    if (sub_ != hot) OpenSub(dc, hot);
  } else if (changed) {
    sub_ = -1;
    subItems_.clear();
  }
  return changed;
}

// subHot_ >= 0 is the sign that the keys act in the sub-popup. One opened by hovering has no hot
// item, so the keys still act on its parent until Right or Return enters it.
bool CMenuBar::OnKey(CDC& dc, int vk, UINT& command) {
  command = 0;
  SMenuItem* popup = OpenItem();
  if (!popup) return false;
  SMenuItem* sub = SubItem();
  switch (vk) {
    case VK_ESCAPE:
      if (sub && subHot_ >= 0) {
        sub_ = -1;
        subItems_.clear();
      } else {
        Close();
      }
      return true;
    case VK_UP:
    case VK_DOWN: {
      const int step = vk == VK_DOWN ? 1 : -1;
      if (sub && subHot_ >= 0)
        subHot_ = NextSelectable(*sub, subHot_, step);
      else
        hot_ = NextSelectable(*popup, hot_ < 0 ? (step > 0 ? -1 : 0) : hot_, step);
      return true;
    }
    case VK_RIGHT:
      if (hot_ >= 0 && popup->items[size_t(hot_)].popup && subHot_ < 0) {
        OpenSub(dc, hot_);
        // OpenSub has just succeeded for hot_, which is a popup item, so SubItem is not null here.
        subHot_ = NextSelectable(*SubItem(), -1, 1);
        return true;
      }
      [[fallthrough]];
    case VK_LEFT: {
      if (vk == VK_LEFT && sub && subHot_ >= 0) {
        sub_ = -1;
        subHot_ = -1;
        subItems_.clear();
        return true;
      }
      const int n = int(menu_->Popups().size());
      // Wraps at both ends: with 3 popups and the first one open, Left gives -1, then 2.
      OpenPopup(dc, ((open_ + (vk == VK_RIGHT ? 1 : -1)) % n + n) % n);
      return true;
    }
    case VK_RETURN:
      if (sub && subHot_ >= 0) return Choose(dc, *sub, subHot_, true, command);
      if (hot_ >= 0) {
        Choose(dc, *popup, hot_, false, command);
        // After a command the menu is closed and SubItem is null. After a popup item its first
        // selectable row becomes hot, which moves the keys into the sub-popup.
        if (SubItem()) subHot_ = NextSelectable(*SubItem(), -1, 1);
      }
      return true;
    default:
      // The key codes of letters and digits equal their upper-case characters, so vk can be
      // compared with a mnemonic directly.
      if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        if (sub && subHot_ >= 0) return ChooseMnemonic(dc, *sub, subHot_, true, char16_t(vk), command);
        return ChooseMnemonic(dc, *popup, hot_, false, char16_t(vk), command);
      }
      return true;  // an open menu takes every key
  }
}

// `hot` is the current index at the level being searched. A letter that matches nothing is still
// used up and changes nothing.
bool CMenuBar::ChooseMnemonic(CDC& dc, SMenuItem& popup, int hot, bool inSub, char16_t mnemonic, UINT& command) {
  std::vector<int> matches;
  for (size_t i = 0; i < popup.items.size(); ++i)
    if (Selectable(popup.items[i]) && MenuMnemonic(popup.items[i].text) == mnemonic) matches.push_back(int(i));
  if (matches.empty()) return true;
  if (matches.size() == 1) {
    // The only item with that letter is chosen at once, as Return on it would: a command closes
    // the menu, a sub-popup opens with its first item hot.
    (inSub ? subHot_ : hot_) = matches[0];
    // The hot index is set before this call because Choose may call Close, which resets it. Set
    // afterwards, it would outlast the menu.
    Choose(dc, popup, matches[0], inSub, command);
    if (!inSub && SubItem()) subHot_ = NextSelectable(*SubItem(), -1, 1);
    return true;
  }
  // Several items share the letter: each press makes the next of them hot, chosen by Return.
  const auto next = std::upper_bound(matches.begin(), matches.end(), hot);
  const int item = next == matches.end() ? matches.front() : *next;
  if (inSub) {
    subHot_ = item;
  } else {
    hot_ = item;
    // A sub-popup stays open only while its own parent row is the hot one.
    if (sub_ != item) {
      sub_ = -1;
      subItems_.clear();
    }
  }
  return true;
}

bool CMenuBar::OnMnemonic(CDC& dc, char16_t mnemonic) {
  if (!menu_ || mnemonic == 0) return false;
  // Mnemonics are compared in upper case, so a lower-case ASCII letter is folded first: 'f'
  // becomes 'F'.
  const char16_t upper = mnemonic >= u'a' && mnemonic <= u'z' ? char16_t(mnemonic - u'a' + u'A') : mnemonic;
  for (size_t i = 0; i < menu_->Popups().size(); ++i) {
    if (MenuMnemonic(menu_->Popups()[i].text) != upper) continue;
    OpenPopup(dc, int(i));
    // Comes after OpenPopup, which clears hot_ and lets the updater set the enabled states that
    // this search depends on.
    hot_ = NextSelectable(menu_->Popups()[i], -1, 1);
    return true;
  }
  return false;
}

void CMenuBar::Draw(CDC& dc, const SFrameLook& look) const {
  dc.FillSolidRect(bounds_, look.face);
  if (!menu_) return;
  dc.SetBkMode(TRANSPARENT);
  // Bounded by both sizes because the titles may lag behind the menu until the next layout.
  for (size_t i = 0; i < titles_.size() && i < menu_->Popups().size(); ++i) {
    const RECT& r = titles_[i];
    const bool open = int(i) == open_;
    if (open) dc.FillSolidRect(r, look.highlight);
    dc.SetTextColor(open ? look.highlightText : look.text);
    dc.TextOut(r.left + kTitlePadding, r.top + 3, MenuTextShown(menu_->Popups()[i].text));
  }
}

void CMenuBar::DrawPopup(CDC& dc, const SFrameLook& look, const SMenuItem& popup, const std::vector<RECT>& rects,
                         const RECT& frame, int hot) const {
  // The whole frame is filled in the line colour and all but one pixel around it covered again,
  // which leaves the border.
  dc.FillSolidRect(frame, look.line);
  dc.FillSolidRect(RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, look.menu);
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < popup.items.size() && i < rects.size(); ++i) {
    const SMenuItem& item = popup.items[i];
    const RECT& r = rects[i];
    if (item.separator) {
      dc.FillSolidRect(RECT{r.left + 4, r.top + 3, r.right - 4, r.top + 4}, look.line);
      continue;
    }
    if (int(i) == hot) dc.FillSolidRect(r, look.highlight);
    // Sets the colour for the whole row: the check mark and arrow below read it back through
    // GetTextColor. Disabled wins over hot.
    dc.SetTextColor(!item.enabled ? look.disabledText : int(i) == hot ? look.highlightText : look.text);
    if (item.checked) {
      // A check mark of two strokes.
      const int x = r.left + 6, y = r.top + 10;
      for (int k = 0; k < 3; ++k) dc.FillSolidRect(RECT{x + k, y + k, x + k + 2, y + k + 2}, dc.GetTextColor());
      // The short stroke went down to the right by 2 pixels; this one climbs from y + 1 to y - 4.
      for (int k = 0; k < 6; ++k) dc.FillSolidRect(RECT{x + 3 + k, y + 1 - k, x + 5 + k, y + 3 - k}, dc.GetTextColor());
    }
    dc.TextOut(r.left + kPopupTextLeft, r.top + 3, MenuTextShown(item.text));
    const CString accel = MenuAcceleratorText(item.text);
    // Right-aligned: the accelerators end at the same distance from the row's edge, leaving the
    // arrow's room free.
    if (!accel.IsEmpty()) dc.TextOut(r.right - kPopupRightRoom - dc.GetTextExtent(accel).cx, r.top + 3, accel);
    if (item.popup) {
      // The sub-popup arrow: a small right-pointing triangle.
      const int x = r.right - 12, y = r.top + 6;
      // Four columns of heights 8, 6, 4 and 2, centred on the same line.
      for (int k = 0; k < 4; ++k) dc.FillSolidRect(RECT{x + k, y + k, x + k + 1, y + 8 - k}, dc.GetTextColor());
    }
  }
}

void CMenuBar::DrawPopups(CDC& dc, const SFrameLook& look) const {
  const SMenuItem* popup = OpenItem();
  if (!popup) return;
  // While a sub-popup shows, its parent row is the highlighted one, whatever hot_ says. The
  // sub-popup follows so that it covers the overlap.
  DrawPopup(dc, look, *popup, items_, popupRect_, sub_ >= 0 ? sub_ : hot_);
  if (const SMenuItem* sub = SubItem()) DrawPopup(dc, look, *sub, subItems_, subRect_, subHot_);
}

}  // namespace ost
