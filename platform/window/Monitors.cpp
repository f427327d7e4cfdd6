#include "platform/window/Monitors.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include "platform/window/Window.h"

namespace ost {

namespace {

struct Layout {
  std::mutex lock;  // a leaf lock
  std::vector<MonitorLayout> monitors{MonitorLayout{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}};
};

Layout& TheLayout() {
  static Layout* layout = new Layout;
  return *layout;
}

HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

int64_t DistanceSquared(const RECT& r, POINT p) {
  int64_t dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  int64_t dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

RECT VirtualScreen(const std::vector<MonitorLayout>& m) {
  RECT v{};
  for (const MonitorLayout& l : m) v = UnionRect(v, l.monitor);
  return v;
}

}  // namespace

void SetMonitorLayout(const std::vector<MonitorLayout>& monitors) {
  Layout& l = TheLayout();
  std::lock_guard<std::mutex> guard(l.lock);
  l.monitors.clear();
  for (MonitorLayout m : monitors) {
    if (IsRectEmpty(m.monitor)) continue;
    m.work = IsRectEmpty(m.work) ? m.monitor : IntersectRect(m.work, m.monitor);
    if (IsRectEmpty(m.work)) m.work = m.monitor;
    l.monitors.push_back(m);
  }
  if (l.monitors.empty()) l.monitors.push_back(MonitorLayout{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}});
}

std::vector<MonitorLayout> GetMonitorLayout() {
  Layout& l = TheLayout();
  std::lock_guard<std::mutex> guard(l.lock);
  return l.monitors;
}

HMONITOR MonitorFromPoint(POINT screen, uint32_t flags) {
  std::vector<MonitorLayout> m = GetMonitorLayout();
  size_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < m.size(); ++i) {
    if (PtInRect(m[i].monitor, screen)) return HandleOf(i);
    int64_t d = DistanceSquared(m[i].monitor, screen);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  if (flags == MONITOR_DEFAULTTONEAREST) return HandleOf(best);
  if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
  return nullptr;
}

HMONITOR MonitorFromRect(const RECT& screen, uint32_t flags) {
  std::vector<MonitorLayout> m = GetMonitorLayout();
  int64_t bestArea = 0;
  size_t best = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    RECT r = IntersectRect(m[i].monitor, screen);
    int64_t area = int64_t{RectWidth(r)} * RectHeight(r);
    if (area > bestArea) bestArea = area, best = i;
  }
  if (bestArea > 0) return HandleOf(best);
  return MonitorFromPoint(POINT{screen.left + RectWidth(screen) / 2, screen.top + RectHeight(screen) / 2}, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, uint32_t flags) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(0);
  if (IsRectEmpty(r)) return MonitorFromPoint(POINT{r.left, r.top}, flags);
  return MonitorFromRect(r, flags);
}

bool GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  if (!info || info->cbSize < sizeof(MONITORINFO)) return false;
  std::vector<MonitorLayout> m = GetMonitorLayout();
  size_t i = reinterpret_cast<uintptr_t>(monitor);
  if (i == 0 || i > m.size()) return false;
  info->rcMonitor = m[i - 1].monitor;
  info->rcWork = m[i - 1].work;
  info->dwFlags = i == 1 ? MONITORINFOF_PRIMARY : 0;
  return true;
}

int GetSystemMetrics(int index) {
  std::vector<MonitorLayout> m = GetMonitorLayout();
  RECT v = VirtualScreen(m);
  switch (index) {
    case SM_CXSCREEN: return RectWidth(m.front().monitor);
    case SM_CYSCREEN: return RectHeight(m.front().monitor);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_XVIRTUALSCREEN: return v.left;
    case SM_YVIRTUALSCREEN: return v.top;
    case SM_CXVIRTUALSCREEN: return RectWidth(v);
    case SM_CYVIRTUALSCREEN: return RectHeight(v);
    case SM_CMONITORS: return static_cast<int>(m.size());
  }
  return 0;
}

bool SystemParametersInfo(UINT action, UINT uiParam, void* param, UINT winIni) {
  (void)uiParam;
  (void)winIni;
  if (action != SPI_GETWORKAREA || !param) return false;
  *static_cast<RECT*>(param) = GetMonitorLayout().front().work;
  return true;
}

}  // namespace ost
