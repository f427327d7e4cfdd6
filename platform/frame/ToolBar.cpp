/*
 * Holds a row of tool buttons, places them in one of three ways, paints them and stores their
 * order in the profile. The layout methods write each button's rectangle, and an empty one means
 * hidden: Draw skips it and HitTest cannot hit it. One of them has to run before drawing, and
 * again after the button list changes. UpdateButtons refreshes the enabled and checked states that
 * Draw and HitTest read.
 */
#include "platform/frame/ToolBar.h"

#include <algorithm>
#include <set>

#include "platform/Profile.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Image.h"

namespace ost {
namespace {

constexpr int kButtonWidth = 23;
constexpr int kSeparatorWidth = 8;

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

std::vector<SToolButton> MakeButtons(const std::vector<UINT>& ids) {
  std::vector<SToolButton> buttons;
  int image = 0;
  for (UINT id : ids) {
    SToolButton b;
    b.id = id;
    // Separators take no picture from the strip: ids 10, 0, 11 give images 0 and 1 to the two
    // buttons.
    if (id != ID_SEPARATOR) b.image = image++;
    buttons.push_back(b);
  }
  return buttons;
}

}  // namespace

bool CToolBar::LoadToolBar(int resourceId, const std::vector<UINT>& buttons) {
  std::shared_ptr<gdi::BitmapData> strip = LoadResourceBitmap(resourceId);
  const size_t images = size_t(std::count_if(buttons.begin(), buttons.end(), [](UINT id) { return id != 0; }));
  // Checked before anything is stored, so a failed load leaves the previous buttons and pictures
  // in place. The strip must hold one picture for each id that is not a separator.
  if (!strip || strip->Height() < kToolImageSize || size_t(strip->Width() / kToolImageSize) < images) return false;
  resourceId_ = resourceId;
  images_ = std::move(strip);
  buttons_ = MakeButtons(buttons);
  return true;
}

void CToolBar::SetButtons(const std::vector<UINT>& buttons) {
  // Without a strip Draw paints a plain square for each picture.
  images_.reset();
  buttons_ = MakeButtons(buttons);
}

bool CToolBar::ReplaceWithDropDown(UINT id, const CString& text) {
  const int index = CommandToIndex(id);
  if (index < 0) return false;
  buttons_[size_t(index)].dropDownText = text;
  return true;
}

int CToolBar::CommandToIndex(UINT id) const {
  // Separators share one id, so that id cannot name a single button.
  if (id == ID_SEPARATOR) return -1;
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].id == id) return int(i);
  return -1;
}

std::vector<UINT> CToolBar::ButtonIds() const {
  std::vector<UINT> ids;
  for (const SToolButton& b : buttons_) ids.push_back(b.id);
  return ids;
}

bool CToolBar::UpdateButtons(const CommandUpdater& update) {
  bool changed = false;
  for (SToolButton& b : buttons_) {
    if (b.id == ID_SEPARATOR) continue;
    // The update starts from the present state, so whatever the updater leaves alone stays, and an
    // empty updater changes nothing.
    CCmdUI ui(b.id, b.enabled, b.checked);
    if (update) update(ui);
    // Compared before the new values are stored; afterwards the two sides would be equal and no
    // change would be reported.
    changed |= ui.IsEnabled() != b.enabled || ui.IsChecked() != b.checked;
    b.enabled = ui.IsEnabled();
    b.checked = ui.IsChecked();
  }
  return changed;
}

int CToolBar::ButtonLength(CDC& dc, const SToolButton& b, bool vertical) const {
  if (b.id == ID_SEPARATOR) return kSeparatorWidth;
  // The extra 18 is for the margins and the arrow. On a vertical bar the button keeps the common
  // width, as Draw then shows one letter.
  if (!b.dropDownText.IsEmpty() && !vertical) return dc.GetTextExtent(b.dropDownText).cx + 18;
  return kButtonWidth;
}

void CToolBar::Layout(CDC& dc, POINT origin, int width) {
  vertical_ = false;
  bounds_ = RECT{origin.x, origin.y, origin.x + width, origin.y + kToolBarHeight};
  int x = origin.x + kGripLength;
  for (SToolButton& b : buttons_) {
    const int w = ButtonLength(dc, b, false);
    // A button that does not fit is hidden without moving x, so a narrower one after it may still
    // take the room.
    if (x + w > bounds_.right) {
      b.rect = RECT{};
      continue;
    }
    b.rect = RECT{x, origin.y + 2, x + w, origin.y + kToolBarHeight - 2};
    x += w;
  }
}

void CToolBar::LayoutVertical(CDC& dc, POINT origin, int height) {
  vertical_ = true;
  bounds_ = RECT{origin.x, origin.y, origin.x + kToolBarHeight, origin.y + height};
  int y = origin.y + kGripLength;
  bool full = false;
  for (SToolButton& b : buttons_) {
    const int h = ButtonLength(dc, b, true);
    // Past the first button that does not fit nothing shows, no lone separators at the end.
    full = full || y + h > bounds_.bottom;
    if (full) {
      b.rect = RECT{};
      continue;
    }
    b.rect = b.id == ID_SEPARATOR ? RECT{origin.x + 2, y, origin.x + kToolBarHeight - 2, y + h}
                                  : RECT{origin.x + 1, y, origin.x + kToolBarHeight - 1, y + h};
    y += h;
  }
  // Nor does a separator that ends the shown buttons.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    // Hidden entries are passed over from the end. Shown separators are then cleared one by one
    // until a real button is met.
    if (it->rect.bottom <= it->rect.top) continue;
    if (it->id != ID_SEPARATOR) break;
    it->rect = RECT{};
  }
}

// Breaks the buttons into rows of at most `width` and answers the height they need. It starts 2
// pixels in and leaves no room for a grip.
int CToolBar::LayoutWrapped(CDC& dc, POINT origin, int width) {
  vertical_ = false;
  int x = origin.x + 2, y = origin.y;
  int rows = 1;
  for (SToolButton& b : buttons_) {
    const int w = ButtonLength(dc, b, false);
    if (b.id == ID_SEPARATOR && x == origin.x + 2) {
      b.rect = RECT{};  // no row starts with a separator
      continue;
    }
    // The second condition keeps a button wider than the row on the row it starts. With width 60,
    // buttons of 23 stand at 2 and 25; the third would end at 71 and wraps.
    if (x + w > origin.x + width && x > origin.x + 2) {
      if (b.id == ID_SEPARATOR) {
        b.rect = RECT{};
        // A separator at the break is replaced by the break itself. With x at the right edge the
        // next button fails the fit test.
        x = origin.x + width;  // the next button starts the next row
        continue;
      }
      x = origin.x + 2;
      // Rows overlap by 2 pixels, so the margin between them is not doubled; the height below
      // counts the same way.
      y += kToolBarHeight - 2;
      ++rows;
    }
    b.rect = RECT{x, y + 2, x + w, y + kToolBarHeight - 2};
    x += w;
  }
  const int height = rows * (kToolBarHeight - 2) + 2;
  bounds_ = RECT{origin.x, origin.y, origin.x + width, origin.y + height};
  return height;
}

// The length needed to show every entry, independent of the current layout: three plain buttons
// and a separator take 3 * 23 + 8 = 77 beyond the grip and margin.
int CToolBar::NaturalLength(CDC& dc, bool vertical) const {
  int length = kGripLength + 2;
  for (const SToolButton& b : buttons_) length += ButtonLength(dc, b, vertical);
  return length;
}

RECT CToolBar::GripRect() const {
  if (vertical_) return RECT{bounds_.left, bounds_.top, bounds_.right, bounds_.top + kGripLength};
  return RECT{bounds_.left, bounds_.top, bounds_.left + kGripLength, bounds_.bottom};
}

void CToolBar::Draw(CDC& dc, const SFrameLook& look) const {
  dc.FillSolidRect(bounds_, look.face);
  dc.SetBkMode(TRANSPARENT);
  CDC images;
  CBitmap strip;
  // Pictures need both a strip and a memory DC; if either is lacking, plain squares are drawn.
  const bool haveImages = images_ && images.CreateCompatibleDC(&dc);
  if (haveImages) {
    strip.Attach(images_);
    images.SelectObject(&strip);
  }
  for (const SToolButton& b : buttons_) {
    const RECT& r = b.rect;
    if (r.right <= r.left) continue;
    if (b.id == ID_SEPARATOR) {
      if (vertical_) {
        const int y = (r.top + r.bottom) / 2;
        dc.FillSolidRect(RECT{r.left + 2, y, r.right - 2, y + 1}, look.line);
      } else {
        const int x = (r.left + r.right) / 2;
        dc.FillSolidRect(RECT{x, r.top + 2, x + 1, r.bottom - 2}, look.line);
      }
      continue;
    }
    if (b.checked) dc.FillSolidRect(r, look.highlight);
    // A disabled button does not light up even if its id is the hot one. The hot look is painted
    // over the checked one.
    if (b.id == hot_ && b.enabled) {
      // Hot: the highlight with a one-pixel border of the active caption's colour.
      dc.FillSolidRect(r, look.highlight);
      dc.FillSolidRect(RECT{r.left, r.top, r.right, r.top + 1}, look.activeCaption);
      dc.FillSolidRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, look.activeCaption);
      dc.FillSolidRect(RECT{r.left, r.top, r.left + 1, r.bottom}, look.activeCaption);
      dc.FillSolidRect(RECT{r.right - 1, r.top, r.right, r.bottom}, look.activeCaption);
    }
    if (!b.dropDownText.IsEmpty()) {
      dc.SetTextColor(b.enabled ? look.text : look.disabledText);
      // Standing on a side the button is a square: the text's first letter beside the arrow.
      dc.TextOut(r.left + 3, r.top + 4, vertical_ ? b.dropDownText.Left(1) : b.dropDownText);
      // The drop-down arrow: a small downward triangle at the right.
      const int x = r.right - 11, y = r.top + 9;
      // Three rows of widths 6, 4 and 2 in the text colour set above, so the arrow greys with the
      // text.
      for (int k = 0; k < 3; ++k) dc.FillSolidRect(RECT{x + k, y + k, x + 6 - k, y + k + 1}, dc.GetTextColor());
      continue;
    }
    const int x = r.left + (r.right - r.left - kToolImageSize) / 2;
    const int y = r.top + (r.bottom - r.top - kToolImageSize) / 2;
    // Picture n starts n * kToolImageSize pixels into the strip.
    if (haveImages)
      dc.BitBlt(x, y, kToolImageSize, kToolImageSize, &images, b.image * kToolImageSize, 0, SRCCOPY);
    else
      dc.FillSolidRect(RECT{x, y, x + kToolImageSize, y + kToolImageSize}, look.button);
    if (!b.enabled) {
      // Disabled: the image under a veil of the face colour, every other row.
      for (int yy = 0; yy < kToolImageSize; yy += 2)
        dc.FillSolidRect(RECT{x, y + yy, x + kToolImageSize, y + yy + 1}, look.face);
    }
  }
}

// Hidden bars, separators, disabled buttons and buttons without a rectangle all give -1.
int CToolBar::HitTest(POINT p) const {
  if (!visible_) return -1;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const SToolButton& b = buttons_[i];
    if (b.id != ID_SEPARATOR && b.enabled && Inside(b.rect, p)) return int(i);
  }
  return -1;
}

bool CToolBar::SaveState(CWinAppProfile& profile, const CString& section) const {
  CString name;
  // The resource id keeps bars apart within one section: section "Bars" and id 128 give
  // "Bars-128". LoadState must build the same name.
  name.Format(u"%s-%d", section.c_str(), resourceId_);
  CString order;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    CString one;
    one.Format(i ? u",%u" : u"%u", buttons_[i].id);
    order += one;
  }
  // The order is written only if the visibility was; the result is true when both succeed.
  return profile.WriteProfileInt(name, u"Visible", visible_ ? 1 : 0) &&
         profile.WriteProfileString(name, u"Buttons", order.c_str());
}

void CToolBar::LoadState(CWinAppProfile& profile, const CString& section) {
  CString name;
  name.Format(u"%s-%d", section.c_str(), resourceId_);
  // Taken over even if the stored order is rejected below. With nothing stored, the present
  // visibility stays.
  visible_ = profile.GetProfileInt(name, u"Visible", visible_ ? 1 : 0) != 0;
  const CString stored = profile.GetProfileString(name, u"Buttons");
  if (stored.IsEmpty()) return;
  // The stored ids, each a decimal number of at most 5 digits.
  std::vector<UINT> ids;
  UINT value = 0;
  int digits = 0;
  // Runs one step past the end, where a comma is supplied to close the last number: "12,0" gives
  // 12 and 0. An empty field or a stray character drops the whole order.
  for (size_t i = 0; i <= stored.str().size(); ++i) {
    const char16_t c = i < stored.str().size() ? stored.str()[i] : u',';
    if (c == u',') {
      if (digits == 0) return;
      ids.push_back(value);
      value = 0;
      digits = 0;
    } else if (c >= u'0' && c <= u'9' && digits < 5) {
      // With five digits the value stays at or below 99999 and cannot overflow; a sixth digit ends
      // in the return below.
      value = value * 10 + UINT(c - u'0');
      ++digits;
    } else {
      return;
    }
  }
  // Multisets, because the separator id may occur several times. The stored list must hold the
  // same ids equally often, so an order saved for another set of buttons is ignored and none is
  // lost or doubled.
  std::multiset<UINT> have, want;
  for (const SToolButton& b : buttons_) have.insert(b.id);
  for (UINT id : ids) want.insert(id);
  if (have != want) return;
  std::vector<SToolButton> reordered;
  std::vector<bool> used(buttons_.size(), false);
  for (UINT id : ids) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
      // Each entry is used once, so repeated separators are taken in turn. Buttons 10, 0, 11, 0
      // with stored "0,11,0,10" are taken from places 1, 2, 3 and 0.
      if (used[i] || buttons_[i].id != id) continue;
      used[i] = true;
      // The whole entry is copied, so picture index, drop-down text and state move with the id. So
      // does the old rectangle, which is why a layout must follow.
      reordered.push_back(buttons_[i]);
      break;
    }
  }
  buttons_ = std::move(reordered);
}

}  // namespace ost
