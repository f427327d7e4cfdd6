#include "platform/frame/DockBars.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/Profile.h"
#include "platform/frame/FloatingToolWindow.h"
#include "platform/gdi/DC.h"
#include "platform/window/Monitors.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"

namespace ost {
namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool Vertical(EDockSide side) { return side == EDockSide::kLeft || side == EDockSide::kRight; }

size_t SideIndex(EDockSide side) { return size_t(side); }

}  // namespace

CDockBars::CDockBars() = default;
CDockBars::~CDockBars() = default;

void CDockBars::SetOwner(HWND owner, ButtonHandler onButton, LookSource look, HoverHandler onHover) {
  owner_ = owner;
  onButton_ = std::move(onButton);
  look_ = std::move(look);
  onHover_ = std::move(onHover);
}

void CDockBars::Add(CToolBar* bar, const CString& title, EDockSide side, int row) {
  SEntry entry;
  entry.bar = bar;
  entry.title = title;
  entry.place.side = side == EDockSide::kFloating ? EDockSide::kTop : side;
  entry.place.row = std::clamp(row, 0, kMaxDockRow);
  entry.place.dockSide = entry.place.side;
  entry.place.dockRow = entry.place.row;
  bars_.push_back(std::move(entry));
}

CDockBars::SEntry* CDockBars::Find(const CToolBar* bar) {
  for (SEntry& e : bars_)
    if (e.bar == bar) return &e;
  return nullptr;
}

const CDockBars::SEntry* CDockBars::Find(const CToolBar* bar) const {
  for (const SEntry& e : bars_)
    if (e.bar == bar) return &e;
  return nullptr;
}

const SDockPlace& CDockBars::Place(const CToolBar* bar) const {
  static const SDockPlace none;
  const SEntry* e = Find(bar);
  return e ? e->place : none;
}

HWND CDockBars::FloatingWindow(const CToolBar* bar) const {
  const SEntry* e = Find(bar);
  return e && e->window ? e->window->Window() : nullptr;
}

void CDockBars::SetTitle(const CToolBar* bar, const CString& title) {
  if (SEntry* e = Find(bar)) {
    e->title = title;
    if (e->window) e->window->SetTitle(title);
  }
}

RECT CDockBars::Layout(CDC& dc, RECT area) {
  retired_.clear();
  area_ = area;
  RECT inner = area;
  for (size_t s = 0; s < 4; ++s) {
    rowRects_[s].clear();
    rowNumbers_[s].clear();
  }
  // The menu bar first, at the very edge of its side.
  if (menuBar_) {
    switch (menuSide_) {
      case EDockSide::kBottom:
        menuRect_ = RECT{inner.left, std::max(inner.top, inner.bottom - kMenuBarHeight), inner.right, inner.bottom};
        inner.bottom = menuRect_.top;
        menuBar_->LayoutAt(dc, menuRect_, EMenuBarEdge::kBottom);
        break;
      case EDockSide::kLeft:
      case EDockSide::kRight: {
        const int width = std::min(menuBar_->VerticalWidth(dc), std::max(0, int(inner.right - inner.left)));
        const bool left = menuSide_ == EDockSide::kLeft;
        menuRect_ = left ? RECT{inner.left, inner.top, inner.left + width, inner.bottom}
                         : RECT{inner.right - width, inner.top, inner.right, inner.bottom};
        if (left)
          inner.left = menuRect_.right;
        else
          inner.right = menuRect_.left;
        menuBar_->LayoutAt(dc, menuRect_, left ? EMenuBarEdge::kLeft : EMenuBarEdge::kRight);
        break;
      }
      default:
        menuRect_ = RECT{inner.left, inner.top, inner.right, std::min(inner.bottom, inner.top + kMenuBarHeight)};
        inner.top = menuRect_.bottom;
        menuBar_->LayoutAt(dc, menuRect_, EMenuBarEdge::kTop);
        break;
    }
  }
  // Top and bottom rows span the width; the left and right ones the height they leave.
  for (EDockSide side : {EDockSide::kTop, EDockSide::kBottom, EDockSide::kLeft, EDockSide::kRight}) {
    std::map<int, std::vector<CToolBar*>> rows;
    for (const SEntry& e : bars_)
      if (e.place.side == side && e.bar->IsVisible()) rows[e.place.row].push_back(e.bar);
    for (const auto& [number, row] : rows) {
      RECT strip{};
      switch (side) {
        case EDockSide::kTop:
          strip = RECT{inner.left, inner.top, inner.right, std::min(inner.bottom, inner.top + kToolBarHeight)};
          inner.top = strip.bottom;
          break;
        case EDockSide::kBottom:
          strip = RECT{inner.left, std::max(inner.top, inner.bottom - kToolBarHeight), inner.right, inner.bottom};
          inner.bottom = strip.top;
          break;
        case EDockSide::kLeft:
          strip = RECT{inner.left, inner.top, std::min(inner.right, inner.left + kToolBarHeight), inner.bottom};
          inner.left = strip.right;
          break;
        default:
          strip = RECT{std::max(inner.left, inner.right - kToolBarHeight), inner.top, inner.right, inner.bottom};
          inner.right = strip.left;
          break;
      }
      rowRects_[SideIndex(side)].push_back(strip);
      rowNumbers_[SideIndex(side)].push_back(number);
      const bool vertical = Vertical(side);
      int at = vertical ? strip.top : strip.left;
      const int end = vertical ? strip.bottom : strip.right;
      for (size_t i = 0; i < row.size(); ++i) {
        const int length =
            i + 1 == row.size()
                ? std::max(0, end - at)
                : std::clamp(std::max(row[i]->NaturalLength(dc, vertical), kMinDockedLength), 0, std::max(0, end - at));
        if (vertical)
          row[i]->LayoutVertical(dc, POINT{strip.left, at}, length);
        else
          row[i]->Layout(dc, POINT{at, strip.top}, length);
        at += length;
      }
    }
  }
  for (SEntry& e : bars_) SyncWindow(e);
  return inner;
}

void CDockBars::SyncWindow(SEntry& entry) {
  if (!entry.window) return;
  entry.window->Show(entry.place.side == EDockSide::kFloating && entry.bar->IsVisible());
}

namespace {

// A grip's mark: three dots across the middle of its strip, a quiet sign of where to take it.
void DrawGrip(CDC& dc, const RECT& grip, bool vertical, COLORREF colour) {
  const int cx = (grip.left + grip.right) / 2, cy = (grip.top + grip.bottom) / 2;
  for (int k = -1; k <= 1; ++k) {
    const POINT dot = vertical ? POINT{cx + 4 * k, cy} : POINT{cx, cy + 4 * k};
    dc.FillSolidRect(RECT{dot.x, dot.y, dot.x + 1, dot.y + 1}, colour);
  }
}

}  // namespace

void CDockBars::Draw(CDC& dc, const SFrameLook& look) const {
  for (const SEntry& e : bars_) {
    if (e.place.side == EDockSide::kFloating || !e.bar->IsVisible()) continue;
    e.bar->Draw(dc, look);
    DrawGrip(dc, e.bar->GripRect(), e.bar->IsVertical(), look.line);
  }
  if (menuBar_) {
    const EMenuBarEdge edge = menuBar_->Edge();
    DrawGrip(dc, menuBar_->GripRect(), edge == EMenuBarEdge::kLeft || edge == EMenuBarEdge::kRight, look.line);
  }
}

void CDockBars::DrawDragOutline(CDC& dc, const SFrameLook& look) const {
  if ((drag_.bar || drag_.menu) && drag_.moved) {
    // The outline of where the bar goes: a docked strip or the floating window's place.
    const RECT r = DragOutline(drag_.at);
    dc.FillSolidRect(RECT{r.left, r.top, r.right, r.top + 2}, look.text);
    dc.FillSolidRect(RECT{r.left, r.bottom - 2, r.right, r.bottom}, look.text);
    dc.FillSolidRect(RECT{r.left, r.top, r.left + 2, r.bottom}, look.text);
    dc.FillSolidRect(RECT{r.right - 2, r.top, r.right, r.bottom}, look.text);
  }
}

CToolBar* CDockBars::HitGrip(POINT p) const {
  for (const SEntry& e : bars_)
    if (e.place.side != EDockSide::kFloating && e.bar->IsVisible() && Inside(e.bar->GripRect(), p)) return e.bar;
  return nullptr;
}

EDockSide CDockBars::DropSide(POINT p, int* row) const {
  // Over the menu bar: its side, the row next to it.
  if (menuBar_ && Inside(menuRect_, p)) {
    const auto& numbers = rowNumbers_[SideIndex(menuSide_)];
    if (row) *row = numbers.empty() ? 0 : std::max(0, numbers.front() - 1);
    return menuSide_;
  }
  // Over an existing row: that row.
  for (EDockSide side : {EDockSide::kTop, EDockSide::kBottom, EDockSide::kLeft, EDockSide::kRight}) {
    const auto& rects = rowRects_[SideIndex(side)];
    for (size_t i = 0; i < rects.size(); ++i) {
      if (!Inside(rects[i], p)) continue;
      if (row) *row = rowNumbers_[SideIndex(side)][i];
      return side;
    }
  }
  if (!Inside(area_, p)) return EDockSide::kFloating;
  // Near an edge: a new row there, inside the side's rows. The nearest edge wins.
  const int distances[4] = {p.y - area_.top, area_.bottom - 1 - p.y, p.x - area_.left, area_.right - 1 - p.x};
  int best = -1;
  for (int s = 0; s < 4; ++s) {
    // The side's rows widen its zone.
    const int rows = int(rowRects_[s].size()) * kToolBarHeight;
    if (distances[s] < rows + kDockZone &&
        (best < 0 || distances[s] - rows < distances[best] - int(rowRects_[best].size()) * kToolBarHeight))
      best = s;
  }
  if (best < 0) return EDockSide::kFloating;
  if (row) {
    const auto& numbers = rowNumbers_[size_t(best)];
    *row = numbers.empty() ? 0 : std::min(kMaxDockRow, numbers.back() + 1);
  }
  return EDockSide(best);
}

void CDockBars::Dock(CToolBar* bar, EDockSide side, int row) {
  SEntry* e = Find(bar);
  if (!e || side == EDockSide::kFloating) return;
  e->place.side = side;
  e->place.row = std::clamp(row, 0, kMaxDockRow);
  e->place.dockSide = side;
  e->place.dockRow = e->place.row;
  if (e->window) {
    // The window may be the one whose message docks the bar: it ends at the next layout.
    e->window->Show(false);
    retired_.push_back(std::move(e->window));
  }
}

void CDockBars::Float(CToolBar* bar, POINT screen) {
  SEntry* e = Find(bar);
  if (!e) return;
  if (e->place.side != EDockSide::kFloating) {
    e->place.dockSide = e->place.side;
    e->place.dockRow = e->place.row;
  }
  // Without a frame window there is no window to float in: the bar stays docked.
  if (!owner_) return;
  e->place.side = EDockSide::kFloating;
  e->place.floatAt = screen;
  if (!e->window) {
    CToolBar* const target = bar;
    CFloatingToolWindow::SHandlers handlers;
    handlers.button = [this](const SToolButton& button) {
      if (onButton_) onButton_(button);
    };
    handlers.dropped = [this, target](POINT p) { DropFloating(target, p); };
    handlers.dockBack = [this, target] { DockBack(target); };
    handlers.look = look_;
    handlers.hover = [this](UINT command) {
      if (onHover_) onHover_(command);
    };
    e->window = std::make_unique<CFloatingToolWindow>(owner_, bar, e->title, std::move(handlers));
    if (!e->window->Create(screen)) {
      // No window: the bar stays where it was docked.
      e->window.reset();
      e->place.side = e->place.dockSide;
      e->place.row = e->place.dockRow;
      return;
    }
  } else {
    SetWindowPos(e->window->Window(), nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SyncWindow(*e);
  if (owner_) InvalidateRect(owner_, nullptr, true);
}

void CDockBars::DockBack(CToolBar* bar) {
  SEntry* e = Find(bar);
  if (!e || e->place.side != EDockSide::kFloating) return;
  Dock(bar, e->place.dockSide, e->place.dockRow);
  if (owner_) InvalidateRect(owner_, nullptr, true);
}

void CDockBars::DockMenuBar(EDockSide side) {
  if (side != EDockSide::kFloating) menuSide_ = side;
}

bool CDockBars::HitMenuGrip(POINT p) const { return menuBar_ && Inside(menuBar_->GripRect(), p); }

void CDockBars::BeginMenuDrag(POINT p) {
  drag_ = SDrag{};
  drag_.menu = true;
  drag_.start = p;
  drag_.at = p;
}

void CDockBars::BeginDrag(CToolBar* bar, POINT p) {
  drag_ = SDrag{};
  drag_.bar = bar;
  drag_.start = p;
  drag_.at = p;
  drag_.grab = POINT{p.x - bar->Bounds().left, p.y - bar->Bounds().top};
}

void CDockBars::DragTo(POINT p) {
  drag_.at = p;
  // A press that barely moves is no drag: the bar stays.
  if (std::abs(p.x - drag_.start.x) > 3 || std::abs(p.y - drag_.start.y) > 3) drag_.moved = true;
}

EDockSide CDockBars::MenuDropSide(POINT p) const {
  // The nearest edge of the dock area within the zone; elsewhere the bar stays.
  if (!Inside(area_, p)) return menuSide_;
  const int distances[4] = {p.y - area_.top, area_.bottom - 1 - p.y, p.x - area_.left, area_.right - 1 - p.x};
  int best = -1;
  for (int s = 0; s < 4; ++s)
    if (distances[s] < kDockZone + kToolBarHeight && (best < 0 || distances[s] < distances[best])) best = s;
  return best < 0 ? menuSide_ : EDockSide(best);
}

RECT CDockBars::DragOutline(POINT p) const {
  if (drag_.menu) {
    // The strip the menu bar would take at that edge.
    const int thick = menuSide_ == EDockSide::kLeft || menuSide_ == EDockSide::kRight
                          ? int(menuRect_.right - menuRect_.left)
                          : kMenuBarHeight;
    switch (MenuDropSide(p)) {
      case EDockSide::kBottom: return RECT{area_.left, area_.bottom - kMenuBarHeight, area_.right, area_.bottom};
      case EDockSide::kLeft: return RECT{area_.left, area_.top, area_.left + std::max(thick, 40), area_.bottom};
      case EDockSide::kRight: return RECT{area_.right - std::max(thick, 40), area_.top, area_.right, area_.bottom};
      default: return RECT{area_.left, area_.top, area_.right, area_.top + kMenuBarHeight};
    }
  }
  int row = 0;
  const EDockSide side = DropSide(p, &row);
  const RECT& b = drag_.bar->Bounds();
  const int length = std::max(b.right - b.left, b.bottom - b.top);
  switch (side) {
    case EDockSide::kTop:
    case EDockSide::kBottom: {
      const int top =
          std::clamp(p.y - kToolBarHeight / 2, area_.top, std::max(area_.top, area_.bottom - kToolBarHeight));
      return RECT{area_.left, top, std::min(area_.right, area_.left + length), top + kToolBarHeight};
    }
    case EDockSide::kLeft:
    case EDockSide::kRight: {
      const int left =
          std::clamp(p.x - kToolBarHeight / 2, area_.left, std::max(area_.left, area_.right - kToolBarHeight));
      return RECT{left, area_.top, left + kToolBarHeight, std::min(area_.bottom, area_.top + length)};
    }
    default: {
      const POINT corner{p.x - std::min<int>(drag_.grab.x, kFloatingRowWidth), p.y - drag_.grab.y};
      return RECT{corner.x, corner.y, corner.x + kFloatingRowWidth + 4,
                  corner.y + kFloatingCaptionHeight + kToolBarHeight};
    }
  }
}

void CDockBars::EndDrag(POINT p) {
  CToolBar* bar = drag_.bar;
  const bool moved = drag_.moved;
  const POINT grab = drag_.grab;
  const bool menu = drag_.menu;
  drag_ = SDrag{};
  if (menu) {
    if (moved) DockMenuBar(MenuDropSide(p));
    return;
  }
  if (!bar || !moved) return;
  int row = 0;
  const EDockSide side = DropSide(p, &row);
  if (side != EDockSide::kFloating) {
    Dock(bar, side, row);
    return;
  }
  POINT screen{p.x - std::min<int>(grab.x, kFloatingRowWidth), p.y - grab.y};
  if (owner_) ClientToScreen(owner_, &screen);
  Float(bar, screen);
}

bool CDockBars::DropFloating(CToolBar* bar, POINT screen) {
  SEntry* e = Find(bar);
  if (!e || e->place.side != EDockSide::kFloating) return false;
  POINT p = screen;
  if (owner_) ScreenToClient(owner_, &p);
  int row = 0;
  const EDockSide side = owner_ ? DropSide(p, &row) : EDockSide::kFloating;
  if (side == EDockSide::kFloating) {
    RECT r{};
    if (e->window && GetWindowRect(e->window->Window(), &r)) e->place.floatAt = POINT{r.left, r.top};
    return false;
  }
  Dock(bar, side, row);
  if (owner_) InvalidateRect(owner_, nullptr, true);
  return true;
}

void CDockBars::DestroyWindows() {
  drag_ = SDrag{};
  retired_.clear();
  for (SEntry& e : bars_) e.window.reset();
  owner_ = nullptr;
}

void CDockBars::RedrawFloating() const {
  for (const SEntry& e : bars_)
    if (e.window) e.window->Redraw();
}

void CDockBars::SaveState(CWinAppProfile& profile, const CString& section) const {
  if (menuBar_) {
    CString name = section;
    name += u"-MenuBar";
    profile.WriteProfileInt(name, u"Dock", int(menuSide_));
  }
  for (const SEntry& e : bars_) {
    CString name;
    name.Format(u"%s-%d", section.c_str(), e.bar->ResourceId());
    profile.WriteProfileInt(name, u"Dock", int(e.place.side));
    profile.WriteProfileInt(name, u"Row", e.place.row);
    profile.WriteProfileInt(name, u"FloatX", e.place.floatAt.x);
    profile.WriteProfileInt(name, u"FloatY", e.place.floatAt.y);
    profile.WriteProfileInt(name, u"DockBackSide", int(e.place.dockSide));
    profile.WriteProfileInt(name, u"DockBackRow", e.place.dockRow);
  }
}

void CDockBars::LoadState(CWinAppProfile& profile, const CString& section) {
  if (menuBar_) {
    CString name = section;
    name += u"-MenuBar";
    const int side = int(profile.GetProfileInt(name, u"Dock", int(menuSide_)));
    if (side >= 0 && side < 4) menuSide_ = EDockSide(side);
  }
  for (SEntry& e : bars_) {
    CString name;
    name.Format(u"%s-%d", section.c_str(), e.bar->ResourceId());
    const int side = int(profile.GetProfileInt(name, u"Dock", -1));
    const int row = int(profile.GetProfileInt(name, u"Row", e.place.row));
    const int backSide = int(profile.GetProfileInt(name, u"DockBackSide", int(e.place.dockSide)));
    const int backRow = int(profile.GetProfileInt(name, u"DockBackRow", e.place.dockRow));
    if (backSide >= 0 && backSide < 4 && backRow >= 0 && backRow <= kMaxDockRow) {
      e.place.dockSide = EDockSide(backSide);
      e.place.dockRow = backRow;
    }
    if (side < 0 || side > 4 || row < 0 || row > kMaxDockRow) continue;
    if (side < 4) {
      Dock(e.bar, EDockSide(side), row);
      continue;
    }
    POINT at{int(profile.GetProfileInt(name, u"FloatX", 0)), int(profile.GetProfileInt(name, u"FloatY", 0))};
    // A place off every screen (a monitor since taken away) comes back at the frame's corner.
    if (!MonitorFromPoint(at, MONITOR_DEFAULTTONULL)) {
      RECT frame{};
      at = owner_ && GetWindowRect(owner_, &frame) ? POINT{frame.left + 200, frame.top + 200} : POINT{200, 200};
    }
    const EDockSide keepSide = e.place.dockSide;
    const int keepRow = e.place.dockRow;
    Float(e.bar, at);
    if (e.place.side == EDockSide::kFloating) {
      e.place.dockSide = keepSide;
      e.place.dockRow = keepRow;
    }
  }
}

}  // namespace ost
