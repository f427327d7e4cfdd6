// The frame's tool bars docked at the edges of its client area or floating in tool windows of
// their own.
//
// Each bar has a place: a side (top, bottom, left, right) and a row on it, or floating at a
// point of the screen. Rows of a side lie from the edge inwards in the order of their numbers;
// the bars of one row lie along it in the order they were added, each as long as it needs but at
// least kMinDockedLength, the last one to the row's end. The area the rows leave is the MDI
// client's. A floating bar remembers the side and row it came from, where it docks back.
//
// A drag by a docked bar's grip (or a floating window's caption) ends at a point: near an edge
// of the frame's dock area, or over a row of a side, the bar docks there; anywhere else it
// floats. The places are kept in the profile beside the bar's own state.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/frame/FrameLook.h"
#include "platform/frame/MenuBar.h"
#include "platform/frame/ToolBar.h"

namespace ost {

class CDC;
class CWinAppProfile;

enum class EDockSide { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kFloating = 4 };

struct SDockPlace {
  EDockSide side = EDockSide::kTop;
  int row = 0;
  // Floating: the window's top-left corner on the screen.
  POINT floatAt{};
  // Where a floating bar docks back.
  EDockSide dockSide = EDockSide::kTop;
  int dockRow = 0;
};

inline constexpr int kMinDockedLength = 240;
// How near an edge of the dock area a drag must end to dock there.
inline constexpr int kDockZone = 24;
inline constexpr int kMaxDockRow = 15;

class CFloatingToolWindow;

class CDockBars {
 public:
  CDockBars();
  ~CDockBars();
  CDockBars(const CDockBars&) = delete;
  CDockBars& operator=(const CDockBars&) = delete;

  // The frame window that owns the floating windows (null: none are made, as for a frame
  // without a window) and what a floating window's button press does.
  using ButtonHandler = std::function<void(const SToolButton& button)>;
  using LookSource = std::function<const SFrameLook&()>;
  // `onHover` hears the command of the floating button under the pointer (0 off the buttons).
  using HoverHandler = std::function<void(UINT command)>;
  void SetOwner(HWND owner, ButtonHandler onButton, LookSource look, HoverHandler onHover = {});

  // The menu bar: docked at any side, outside the tool bars' rows there; it does not float (a
  // drag that docks nowhere leaves it where it was).
  void SetMenuBar(CMenuBar* menuBar) { menuBar_ = menuBar; }
  EDockSide MenuBarSide() const { return menuSide_; }
  void DockMenuBar(EDockSide side);

  // A bar docked at `side` in `row`; its title captions its floating window.
  void Add(CToolBar* bar, const CString& title, EDockSide side, int row);
  size_t GetCount() const { return bars_.size(); }
  CToolBar* Bar(size_t index) const { return bars_[index].bar; }
  const SDockPlace& Place(const CToolBar* bar) const;
  bool IsFloating(const CToolBar* bar) const { return Place(bar).side == EDockSide::kFloating; }
  // The floating window of a bar, null while it is docked.
  HWND FloatingWindow(const CToolBar* bar) const;
  void SetTitle(const CToolBar* bar, const CString& title);

  // Lays the visible docked bars out at the edges of `area` (the frame's client area below its
  // menu bar and above its status bar) and answers the area they leave. Floating windows follow
  // their bars' visibility.
  RECT Layout(CDC& dc, RECT area);
  const RECT& DockArea() const { return area_; }
  // The visible docked bars; the outline of a drag under way, drawn over everything else.
  void Draw(CDC& dc, const SFrameLook& look) const;
  void DrawDragOutline(CDC& dc, const SFrameLook& look) const;

  // The visible docked bar whose grip lies under a point of the frame's client area.
  CToolBar* HitGrip(POINT p) const;
  // The side a drag ending at a client point docks to, with the row (an existing row under the
  // point, else a new one at the inner end); kFloating when the point docks nowhere.
  EDockSide DropSide(POINT p, int* row) const;

  void Dock(CToolBar* bar, EDockSide side, int row);
  // Floats the bar with its window's top-left corner at a point of the screen.
  void Float(CToolBar* bar, POINT screen);
  // A floating bar back at the side and row it came from.
  void DockBack(CToolBar* bar);

  // A drag by a grip: started at a client point, followed, ended (docking or floating the bar
  // where the point is) or cancelled. While one is under way its outline is drawn.
  void BeginDrag(CToolBar* bar, POINT p);
  // The same for the menu bar, by its grip.
  bool HitMenuGrip(POINT p) const;
  void BeginMenuDrag(POINT p);
  bool IsDragging() const { return drag_.bar != nullptr || drag_.menu; }
  void DragTo(POINT p);
  void EndDrag(POINT p);
  void CancelDrag() { drag_ = SDrag{}; }

  // A floating window's caption dragged to a point of the screen: over the frame's dock area it
  // docks there; false when the bar stays floating.
  bool DropFloating(CToolBar* bar, POINT screen);

  // The floating windows end (the owner goes); the places stay.
  void DestroyWindows();
  // Idle time: floating windows repaint their buttons' new states.
  void RedrawFloating() const;

  // Profile: beside the bar's own values in "<section>-<resource id>": "Dock" (0 top, 1 bottom,
  // 2 left, 3 right, 4 floating), "Row", "FloatX", "FloatY", "DockBackSide", "DockBackRow"; the
  // menu bar's side as "Dock" in "<section>-MenuBar".
  // Values out of range keep the bar's place; a floating place off every screen comes back
  // beside the frame.
  void SaveState(CWinAppProfile& profile, const CString& section) const;
  void LoadState(CWinAppProfile& profile, const CString& section);

 private:
  struct SEntry {
    CToolBar* bar = nullptr;
    CString title;
    SDockPlace place;
    std::unique_ptr<CFloatingToolWindow> window;
  };
  struct SDrag {
    CToolBar* bar = nullptr;
    POINT start{};
    POINT at{};
    POINT grab{};  // the press relative to the bar's corner
    bool moved = false;
    bool menu = false;  // the menu bar is dragged
  };
  SEntry* Find(const CToolBar* bar);
  const SEntry* Find(const CToolBar* bar) const;
  // The rectangle the dragged bar would take were it dropped at the point (client coordinates).
  RECT DragOutline(POINT p) const;
  // Where a drag of the menu bar ending at the point docks it: an edge near it, else its side.
  EDockSide MenuDropSide(POINT p) const;
  void SyncWindow(SEntry& entry);
  // The thickness of each side's rows (for the drop test).
  std::vector<RECT> rowRects_[4];
  std::vector<int> rowNumbers_[4];
  std::vector<SEntry> bars_;
  CMenuBar* menuBar_ = nullptr;
  EDockSide menuSide_ = EDockSide::kTop;
  RECT menuRect_{};
  HWND owner_ = nullptr;
  ButtonHandler onButton_;
  LookSource look_;
  HoverHandler onHover_;
  // Floating windows of bars docked since the last layout (one of them may have been handling
  // the message that docked its bar).
  std::vector<std::unique_ptr<CFloatingToolWindow>> retired_;
  RECT area_{};
  SDrag drag_;
};

}  // namespace ost
