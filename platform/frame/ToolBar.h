// A tool bar of 16 x 16 buttons drawn by this layer, its images a PNG strip among the resource
// bitmaps (platform/gdi/Image.h: "<resource folder>/bitmaps/<id>.png", one 16 x 16 image per
// button, left to right in the order of the buttons that are not separators).
//
// A button may be replaced by a drop-down button shown by its text ("YGrid"). Button states are
// asked at idle time through the owner's command updater. The bar's state (visible, the button
// order) is kept in the profile; a stored order that is not the same set of buttons is ignored.
#pragma once

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/frame/FrameLook.h"
#include "platform/frame/Menu.h"

namespace ost {

class CDC;
class CWinAppProfile;
namespace gdi {
struct BitmapData;
}

inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr int kToolImageSize = 16;
inline constexpr int kToolBarHeight = 26;

struct SToolButton {
  UINT id = ID_SEPARATOR;
  int image = -1;        // index in the strip; -1 for separators and drop-down buttons
  CString dropDownText;  // a drop-down button's text
  bool enabled = true;
  bool checked = false;
  RECT rect{};
  CString toolTip;  // the tip of the button's command, empty for none
};

class CToolBar {
 public:
  // Takes the buttons and the image strip of resource `resourceId`; false when the strip is
  // missing, damaged or holds fewer 16 x 16 images than there are buttons.
  bool LoadToolBar(int resourceId, const std::vector<UINT>& buttons);
  // Buttons without art: every button is drawn as a plain square (an owner with no strip).
  void SetButtons(const std::vector<UINT>& buttons);
  int ResourceId() const { return resourceId_; }

  // Replaces the button of `id` with a drop-down button shown by `text`; false when absent.
  bool ReplaceWithDropDown(UINT id, const CString& text);
  // The index of a command's button, -1 when it has none.
  int CommandToIndex(UINT id) const;
  size_t GetCount() const { return buttons_.size(); }
  const SToolButton& GetButton(size_t index) const { return buttons_[index]; }
  // Every button of the command takes the tip; false when the bar has no such button.
  bool SetToolTip(UINT id, const CString& tip) {
    bool found = false;
    for (SToolButton& button : buttons_)
      if (button.id == id && id != ID_SEPARATOR) {
        button.toolTip = tip;
        found = true;
      }
    return found;
  }
  std::vector<UINT> ButtonIds() const;

  // Asks each button's state; answers whether any changed (the owner then repaints).
  bool UpdateButtons(const CommandUpdater& update);

  // The command whose button the pointer rests on (0: none): an enabled one is drawn hot, in a
  // highlighted box. Answers whether the bar's look changed (the owner then repaints).
  bool SetHotCommand(UINT id) {
    const UINT hot = CommandToIndex(id) >= 0 ? id : 0;
    if (hot == hot_) return false;
    hot_ = hot;
    return true;
  }
  UINT HotCommand() const { return hot_; }

  void SetVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }

  // Lays the buttons out from `origin` up to `width`; buttons that do not fit are hidden.
  void Layout(CDC& dc, POINT origin, int width);
  // Docked at a left or right edge: the buttons one below the other from `origin` down to
  // `height`, the bar kToolBarHeight wide; separators lie across, a drop-down button is a square
  // with its arrow.
  void LayoutVertical(CDC& dc, POINT origin, int height);
  // Floating: rows of at most `width` from `origin`, a row starting with no separator; answers
  // the height the rows take.
  int LayoutWrapped(CDC& dc, POINT origin, int width);
  // The length the bar takes along its edge with every button shown, its grip included.
  int NaturalLength(CDC& dc, bool vertical) const;
  // The rectangle the last layout gave the bar.
  const RECT& Bounds() const { return bounds_; }
  bool IsVertical() const { return vertical_; }
  // The grip at the start of a docked bar (the strip before its first button), by which the bar
  // is dragged to another edge or off the frame.
  RECT GripRect() const;
  static constexpr int kGripLength = 6;
  void Draw(CDC& dc, const SFrameLook& look) const;
  // The enabled button under a point (its index), -1 for none.
  int HitTest(POINT p) const;

  // Profile: section "<section>-<resource id>", values "Visible" and "Buttons" (the ids joined
  // by ','). LoadState takes a stored order only when it holds exactly the bar's buttons.
  bool SaveState(CWinAppProfile& profile, const CString& section) const;
  void LoadState(CWinAppProfile& profile, const CString& section);

 private:
  int resourceId_ = 0;
  std::vector<SToolButton> buttons_;
  std::shared_ptr<gdi::BitmapData> images_;
  bool visible_ = true;
  bool vertical_ = false;
  UINT hot_ = 0;
  RECT bounds_{};
  int ButtonLength(CDC& dc, const SToolButton& b, bool vertical) const;
};

}  // namespace ost
