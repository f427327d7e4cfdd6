// The menu bar and its open popup, drawn into the owner window's own buffer (so a capture of
// the window shows an open menu) and driven by the owner's mouse and key messages.
//
// The owner lays the bar out at the top of its client area, draws the bar and, last of all,
// the open popup over everything else. A click on a title opens its popup (after the owner's
// update of its items), a second click closes it; while one is open, moving over another title
// opens that one. A click on an enabled command closes the menu and answers the command; a popup
// item opens its sub-popup beside it; a click elsewhere closes the menu. Keys while open: Up and
// Down move the hot item, Left and Right the popup, Return chooses, Escape closes; an item's
// mnemonic letter chooses it (when several items share the letter, it moves among them).
#pragma once

#include <functional>
#include <vector>

#include "platform/frame/FrameLook.h"
#include "platform/frame/Menu.h"

namespace ost {

class CDC;

inline constexpr int kMenuBarHeight = 20;
inline constexpr int kMenuItemHeight = 20;
inline constexpr int kMenuSeparatorHeight = 7;

// The frame edge the menu bar is docked at: along the top or bottom its titles stand in a row,
// at the left or right one below the other; its popups open away from the edge.
enum class EMenuBarEdge { kTop, kBottom, kLeft, kRight };

class CMenuBar {
 public:
  // Called with the popup about to open so that its items get their states.
  using PopupUpdater = std::function<void(SMenuItem& popup)>;

  void SetMenu(CMenu* menu);
  CMenu* GetMenu() const { return menu_; }
  void SetPopupUpdater(PopupUpdater updater) { updater_ = std::move(updater); }

  // Measures the titles with the DC's font; the bar spans `width` from the top-left corner, or,
  // once placed at another edge, keeps its place there (a bottom bar taking the new width).
  void Layout(CDC& dc, int width);
  // Places the bar in `bounds` at an edge and lays its titles out there.
  void LayoutAt(CDC& dc, const RECT& bounds, EMenuBarEdge edge);
  EMenuBarEdge Edge() const { return edge_; }
  const RECT& Bounds() const { return bounds_; }
  // The width the titles need standing one below the other.
  int VerticalWidth(CDC& dc) const;
  // The grip at the start of the bar, by which it is dragged to another edge.
  RECT GripRect() const;
  static constexpr int kGripLength = 4;
  void Draw(CDC& dc, const SFrameLook& look) const;
  // The open popups (and the sub-popup), drawn last.
  void DrawPopups(CDC& dc, const SFrameLook& look) const;

  // Mouse and keys in the owner's client coordinates. Each answers whether it used the input
  // (the owner then repaints); a chosen command lands in `command`.
  bool OnMouseDown(CDC& dc, POINT p, UINT& command);
  bool OnMouseMove(CDC& dc, POINT p);
  bool OnKey(CDC& dc, int vk, UINT& command);
  // Alt with a mnemonic opens the popup it marks.
  bool OnMnemonic(CDC& dc, char16_t mnemonic);

  void OpenPopup(CDC& dc, int index);
  void Close();
  bool IsOpen() const { return open_ >= 0; }
  int OpenIndex() const { return open_; }
  int HotItem() const { return hot_; }
  // The command of the highlighted item (the sub-popup's while one shows), 0 for none, a popup
  // or a separator.
  UINT HotCommand() const;
  // The title under a point, -1 for none.
  int HitTitle(POINT p) const;
  const std::vector<RECT>& TitleRects() const { return titles_; }
  // The rectangles of the open popup's items (and of the sub-popup's).
  const std::vector<RECT>& ItemRects() const { return items_; }
  RECT PopupRect() const { return popupRect_; }

 private:
  SMenuItem* OpenItem() const;
  SMenuItem* SubItem() const;
  void LayoutPopup(CDC& dc, const SMenuItem& popup, POINT at, std::vector<RECT>& rects, RECT& frame) const;
  void OpenSub(CDC& dc, int index);
  void DrawPopup(CDC& dc, const SFrameLook& look, const SMenuItem& popup, const std::vector<RECT>& rects,
                 const RECT& frame, int hot) const;
  bool Choose(CDC& dc, SMenuItem& popup, int index, bool inSub, UINT& command);
  // A letter or digit key in an open popup: the item whose mnemonic it is.
  bool ChooseMnemonic(CDC& dc, SMenuItem& popup, int hot, bool inSub, char16_t mnemonic, UINT& command);

  CMenu* menu_ = nullptr;
  PopupUpdater updater_;
  std::vector<RECT> titles_;
  int width_ = 0;
  EMenuBarEdge edge_ = EMenuBarEdge::kTop;
  RECT bounds_{};
  int open_ = -1;
  int hot_ = -1;
  std::vector<RECT> items_;
  RECT popupRect_{};
  int sub_ = -1;  // the item of the open popup whose sub-popup shows
  int subHot_ = -1;
  std::vector<RECT> subItems_;
  RECT subRect_{};
};

}  // namespace ost
