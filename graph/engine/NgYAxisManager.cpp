#include "graph/engine/NgYAxisManager.h"

#include <algorithm>
#include <cmath>

#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

// The row of a band fraction: floor(height x fraction + 0.5); a fraction from a setting record
// that is not finite counts as the default, and the row stays within the framework's bounds.
int64_t BandRow(int64_t height, double fraction, double fallback) {
  if (!std::isfinite(fraction)) fraction = fallback;
  const double row = std::floor(static_cast<double>(height) * fraction + 0.5);
  constexpr double kLimit = static_cast<double>(int64_t{1} << 40);
  return static_cast<int64_t>(std::clamp(row, -kLimit, kLimit));
}

}  // namespace

CGNgYAxisManager::CGNgYAxisManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height) {}

CGNgYAxis* CGNgYAxisManager::GetAxis(int i) const { return CGCast<CGNgYAxis>(GetChild(i)); }
int CGNgYAxisManager::GetAxisCount() const { return GetChildCount(); }

int CGNgYAxisManager::CountShown() const {
  int n = 0;
  for (int i = 0; i < GetAxisCount(); ++i) {
    if (CGNgYAxis* a = GetAxis(i); a && a->IsShownAxis()) ++n;
  }
  return n;
}

void CGNgYAxisManager::LayoutFullZone() {
  for (int i = 0; i < GetAxisCount(); ++i) {
    if (CGNgYAxis* a = GetAxis(i)) a->SetBand(0.0, 1.0);
  }
}

void CGNgYAxisManager::LayoutSlideZone() {
  const int n = CountShown();
  double d = 0.025, e = 1.0;
  if (n >= 13) {
    d = 0.3 / (n - 1);
    e = 0.7;
  } else if (n >= 1) {
    e = 1.0 - (n - 1) * 0.025;
  }
  int k = 0;
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (!a) continue;
    if (!a->IsShownAxis()) {
      a->SetBand(0.0, 1.0);
      continue;
    }
    const double top = (n - 1 - k) * d;
    a->SetBand(top, top + e);
    ++k;
  }
}

void CGNgYAxisManager::LayoutAutoZone() {
  const int n = CountShown();
  const double g = n <= 12 ? 0.025 : 0.3 / (n - 1);
  const double h = n > 0 ? (1.0 - (n - 1) * g) / n : 1.0;
  int k = 0;
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (!a) continue;
    if (!a->IsShownAxis()) {
      a->SetBand(0.0, 1.0);
      continue;
    }
    const double top = k * (h + g);
    a->SetBand(top, top + h);
    ++k;
  }
}

void CGNgYAxisManager::LayoutFreeZone() {
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (!a) continue;
    if (a->IsShownAxis()) a->SetBand(a->GetStoredBandTop(), a->GetStoredBandBottom());
    else a->SetBand(0.0, 1.0);
  }
}

void CGNgYAxisManager::SetDisplayKind(int kind) {
  displayKind_ = kind;
  switch (kind) {
    case kNgZoneFull: LayoutFullZone(); break;
    case kNgZoneSlide: LayoutSlideZone(); break;
    case kNgZoneAuto: LayoutAutoZone(); break;
    case kNgZoneFree: LayoutFreeZone(); break;
    default: return;
  }
  for (int i = 0; i < GetAxisCount(); ++i) {
    if (CGNgYAxis* a = GetAxis(i)) a->SetFreeZone(kind == kNgZoneFree ? 1 : 0);
  }
}

void CGNgYAxisManager::AssignColumns() {
  const int count = GetAxisCount();
  for (int p = 0; p < count; ++p) {
    CGNgYAxis* a = GetAxis(p);
    if (!a) continue;
    if (!a->IsShownAxis()) {
      a->SetColumn(-1);
      continue;
    }
    CGRect64 ra;
    a->GetRect(&ra);
    for (int c = 0; c <= p; ++c) {
      bool free = true;
      for (int q = 0; q < p && free; ++q) {
        CGNgYAxis* b = GetAxis(q);
        if (!b || !b->IsShownAxis() || b->GetColumn() != c) continue;
        CGRect64 rb;
        b->GetRect(&rb);
        if (ra.top < rb.bottom && rb.top < ra.bottom) free = false;
      }
      if (free) {
        a->SetColumn(c);
        break;
      }
    }
  }
}

int CGNgYAxisManager::ColumnOf(int index) const {
  CGNgYAxis* a = GetAxis(index);
  return a ? a->GetColumn() : -1;
}

int64_t CGNgYAxisManager::ColumnWidth(int labelWidth, double characterWidth, bool expanded) {
  return static_cast<int64_t>((labelWidth + 2) * characterWidth) + (expanded ? 15 : 6);
}

void CGNgYAxisManager::LayoutColumns() {
  AssignColumns();
  int highest = -1;
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (!a || !a->IsShownAxis()) continue;
    a->UpdateLabelFormat();
    highest = std::max(highest, a->GetColumn());
  }
  const double character = CGGetBaseFontSize() * 0.5;
  int64_t x = 0;
  for (int c = highest; c >= 0; --c) {
    int widest = 0;
    bool expanded = false;
    for (int i = 0; i < GetAxisCount(); ++i) {
      CGNgYAxis* a = GetAxis(i);
      if (!a || !a->IsShownAxis() || a->GetColumn() != c) continue;
      widest = std::max(widest, a->GetLabelWidth());
      expanded = expanded || a->GetExpandedState() == 2;
    }
    const int64_t width = ColumnWidth(widest, character, expanded);
    for (int i = 0; i < GetAxisCount(); ++i) {
      CGNgYAxis* a = GetAxis(i);
      if (!a || !a->IsShownAxis() || a->GetColumn() != c) continue;
      a->SetLabelWidth(widest);
      const int64_t top = BandRow(plotHeight_, a->GetBandTop(), 0.0);
      const int64_t bottom = BandRow(plotHeight_, a->GetBandBottom(), 1.0);
      a->SetPosSize(x, plotTop_ + top, width, std::max<int64_t>(bottom - top, 0));
    }
    x += width;
  }
}

int64_t CGNgYAxisManager::LayoutAndGetWidth() {
  LayoutColumns();
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (!a || !a->IsShownAxis() || a->GetColumn() != 0) continue;
    CGRect64 r;
    a->GetRect(&r);
    return r.right + 5;
  }
  return 5;
}

void CGNgYAxisManager::SwapWithSelectedColumn(int c) {
  const int selectedColumn = ColumnOf(selected_);
  if (selectedColumn < 0 || selectedColumn == c) return;
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (!a || !a->IsShownAxis()) continue;
    if (a->GetColumn() == c) a->SetColumn(selectedColumn);
    else if (a->GetColumn() == selectedColumn) a->SetColumn(c);
  }
}

}  // namespace ost
