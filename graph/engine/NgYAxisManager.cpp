/*
 * Turns the axes' band fractions into pixel rectangles, groups the axes into columns and passes
 * painting, mouse input and paper layout on to them. On screen, SetDisplayKind sets the bands,
 * then LayoutColumns picks columns from the axes' current rectangles, measures labels and writes
 * new rectangles. Printing follows a parallel path over the print rectangles but stores its result
 * in the same column value of each axis, so each path replaces the other's columns. BindChannels
 * has to come before ApplyAxisSettings, which fetches the channel texts. Mouse routing rests on a
 * hovered and a pressed axis, the hovered one taking precedence.
 */
#include "graph/engine/NgYAxisManager.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/sources/NgChannel.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/PrintInfo.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// The row of a band fraction: floor(height x fraction + 0.5); a fraction from a setting record
// that is not finite counts as the default, and the row stays within the framework's bounds.
int64_t BandRow(int64_t height, double fraction, double fallback) {
  if (!std::isfinite(fraction)) fraction = fallback;
  const double row = std::floor(static_cast<double>(height) * fraction + 0.5);
  // The clamp comes before the cast because converting a double outside the range of int64_t is
  // undefined behaviour. With a height of 401 and a fraction of 0.5 the row is floor(201.0) = 201.
  constexpr double kLimit = static_cast<double>(int64_t{1} << 40);
  return static_cast<int64_t>(std::clamp(row, -kLimit, kLimit));
}

}  // namespace

CGNgYAxisManager::CGNgYAxisManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height) {}

// The result can be null, so callers test it before use. The index is the child index, which is
// also the index of the axis's setting record.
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

// Staggers the shown axes so that their bands overlap and each one is shifted up from the one
// before. With 5 axes the step is 0.025 and the band height 0.9: the first axis gets 0.1 to 1.0,
// the last 0.0 to 0.9.
void CGNgYAxisManager::LayoutSlideZone() {
  const int n = CountShown();
  double d = 0.025, e = 1.0;
  // From 13 axes on, the total shift is held at 0.3 and the height at 0.7, so the bands stop
  // shrinking and the steps get smaller instead: 21 axes are 0.015 apart.
  if (n >= 13) {
    d = 0.3 / (n - 1);
    e = 0.7;
  } else if (n >= 1) {
    e = 1.0 - (n - 1) * 0.025;
  }
  // k counts only the shown axes, so hidden ones leave no hole in the stagger.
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

// Stacks the shown axes from top to bottom without overlap, with a gap g between neighbours. For 4
// axes g is 0.025 and h is (1 - 0.075) / 4 = 0.23125, so the tops are 0, 0.25625, 0.5125 and
// 0.76875 and the last band ends at 1.0.
void CGNgYAxisManager::LayoutAutoZone() {
  const int n = CountShown();
  // Beyond 12 axes the gaps together take 0.3 of the height, which keeps h positive at 0.7 / n.
  // The division is reached only with n above 12, so n - 1 is never zero.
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

// Takes the band kept in each shown axis, which CopyAxisSetting also writes when it copies a moved
// axis.
void CGNgYAxisManager::LayoutFreeZone() {
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (!a) continue;
    if (a->IsShownAxis())
      a->SetBand(a->GetStoredBandTop(), a->GetStoredBandBottom());
    else
      a->SetBand(0.0, 1.0);
  }
}

// Changes only the bands and the free zone flag; the rectangles follow at the next LayoutColumns.
// An unknown kind is still stored, but the bands and flags stay as they were.
void CGNgYAxisManager::SetDisplayKind(int kind) {
  HideHeaders();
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

// Compares only with axes at lower positions, because those already have their column in the
// current pass. A missing axis fits anywhere.
bool CGNgYAxisManager::IsColumnFree(int position, int column, bool print) const {
  const CGNgYAxis* a = GetAxis(position);
  if (!a) return true;
  const CGRect64& ra = print ? a->PrintRect() : a->Rect();
  for (int q = 0; q < position; ++q) {
    const CGNgYAxis* b = GetAxis(q);
    if (!b || !b->IsShownAxis() || b->GetColumn() != column) continue;
    const CGRect64& rb = print ? b->PrintRect() : b->Rect();
    // Both comparisons are strict, so axes that merely touch can share a column: 0 to 100 and 100
    // to 200 do not overlap, 0 to 101 and 100 to 200 do.
    if (ra.top < rb.bottom && rb.top < ra.bottom) return false;
  }
  return true;
}

// The axes before a position can occupy at most that many columns, so one of the columns 0 to
// position is free. If the axes at 0 and 1 stand in columns 0 and 1 and both overlap the axis at
// 2, it gets column 2.
int CGNgYAxisManager::FirstFreeColumn(int position, bool print) const {
  for (int c = 0; c <= position; ++c) {
    if (IsColumnFree(position, c, print)) return c;
  }
  return position;
}

void CGNgYAxisManager::AssignColumns() {
  // The order must be ascending: FirstFreeColumn reads the columns this loop has just given to the
  // earlier axes.
  for (int p = 0; p < GetAxisCount(); ++p) {
    CGNgYAxis* a = GetAxis(p);
    if (!a) continue;
    a->SetColumn(a->IsShownAxis() ? FirstFreeColumn(p, false) : -1);
  }
}

// Overwrites the column values used on screen; AssignColumns, run by the next LayoutColumns, sets
// them again from the screen rectangles.
void CGNgYAxisManager::AssignPrintColumns() {
  for (int p = 0; p < GetAxisCount(); ++p) {
    CGNgYAxis* a = GetAxis(p);
    if (!a) continue;
    a->SetColumn(a->IsShownAxis() ? FirstFreeColumn(p, true) : -1);
  }
}

int CGNgYAxisManager::ColumnOf(int index) const {
  CGNgYAxis* a = GetAxis(index);
  return a ? a->GetColumn() : -1;
}

// The two extra characters are padding around the label, and the product is truncated. A label
// width of 5 at 6.0 per character gives 42 + 6 = 48, or 57 for an expanded column.
int64_t CGNgYAxisManager::ColumnWidth(int labelWidth, double characterWidth, bool expanded) {
  return static_cast<int64_t>((labelWidth + 2) * characterWidth) + (expanded ? 15 : 6);
}

void CGNgYAxisManager::LayoutColumns() {
  // The columns have to be chosen before SetPosSize below replaces the rectangles that the overlap
  // test reads.
  AssignColumns();
  int highest = -1;
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (!a || !a->IsShownAxis()) continue;
    a->UpdateLabelFormat();
    highest = std::max(highest, a->GetColumn());
  }
  // A character is taken to be half the base font size wide.
  const double character = CGGetBaseFontSize() * 0.5;
  int64_t x = 0;
  // Runs from the highest column down because x grows to the right and column 0 has to end up
  // last, next to the plot. With no shown axis, highest is -1 and the loop does not run.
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
      // All axes of a column get the widest label width, so they share one left edge and one
      // width.
      a->SetLabelWidth(widest);
      const int64_t top = BandRow(plotHeight_, a->GetBandTop(), 0.0);
      const int64_t bottom = BandRow(plotHeight_, a->GetBandBottom(), 1.0);
      // Bands are relative to the plot, so its top is added here. A band whose bottom lies above
      // its top gets height 0 instead of a negative one.
      a->SetPosSize(x, plotTop_ + top, width, std::max<int64_t>(bottom - top, 0));
    }
    x += width;
  }
}

int64_t CGNgYAxisManager::LayoutAndGetWidth() {
  LayoutColumns();
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    // Any axis of column 0 will do, since LayoutColumns gives them all the same x and width.
    if (!a || !a->IsShownAxis() || a->GetColumn() != 0) continue;
    CGRect64 r;
    a->GetRect(&r);
    return r.right + 5;
  }
  return 5;
}

void CGNgYAxisManager::SwapWithSelectedColumn(int c) {
  // Read once before the loop, because the loop changes the selected axis's own column. A hidden
  // or missing selected axis yields -1 and nothing is exchanged.
  const int selectedColumn = ColumnOf(selected_);
  if (selectedColumn < 0 || selectedColumn == c) return;
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (!a || !a->IsShownAxis()) continue;
    if (a->GetColumn() == c)
      a->SetColumn(selectedColumn);
    else if (a->GetColumn() == selectedColumn)
      a->SetColumn(c);
  }
}

// ---- Axes, channels and records

namespace {

// Index 0 serves managers whose firstSkin_ is true, index 1 the others.
SNgYAxisMarkerSkin g_markerSkins[2];

// The limits are half the int range, so even the difference of two clamped values, at most
// 1073741823 + 1073741824 = 2147483647, still fits an int when a rectangle's width is computed.
int ClampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

}  // namespace

void CGNgYAxisManager::SetMarkerSkins(const SNgYAxisMarkerSkin& first, const SNgYAxisMarkerSkin& second) {
  CopyMarkerSkin(first, g_markerSkins[0]);
  CopyMarkerSkin(second, g_markerSkins[1]);
}

void CGNgYAxisManager::ResetMarkerSkins() { g_markerSkins[0] = g_markerSkins[1] = SNgYAxisMarkerSkin{}; }

// The bitmaps are requested here but their handles are not kept; Draw requests them again by the
// same numbers. A zero number means there is no bitmap.
void CGNgYAxisManager::CopyMarkerSkin(const SNgYAxisMarkerSkin& from, SNgYAxisMarkerSkin& to) {
  to = from;
  if (to.image != 0) CGGetBitmap(static_cast<int>(to.image));
  if (to.mask != 0) CGGetBitmap(static_cast<int>(to.mask));
}

const SNgYAxisMarkerSkin& CGNgYAxisManager::GetMarkerSkin() const { return g_markerSkins[firstSkin_ ? 0 : 1]; }

void CGNgYAxisManager::CreateAxes(int n) {
  for (int i = 0; i < n; ++i) {
    // State 0 leaves the axis hidden until ApplyAxisSettings activates it. If an allocation fails,
    // the loop ends and the axes created so far remain.
    auto* axis = CGNew<CGNgYAxis>(this, 0, 0u, 50 * i, 60, 40, 120, static_cast<COLORREF>(0x020000FF));
    if (!CGCheckAlloc(axis, u" (value axes)")) return;
    axis->SetSkinSet(firstSkin_);
    axis->BuildParts();
    axis->AddEventHandler(CG_EVENT_CLICKED, &OnAxisClicked);
  }
}

// Follows the same steps as CreateAxes, but the factory chooses the concrete axis type. The result
// is cast first, and the allocation check sees the cast pointer.
void CGNgYAxisManager::CreateAxesWithFactory(IGraphFactory* factory, int n) {
  if (!factory) return;
  for (int i = 0; i < n; ++i) {
    CGNgYAxis* axis = CGCast<CGNgYAxis>(factory->CreateYAxis(this, 0, 0, 50 * i, 60, 40, 120, 0x020000FF));
    if (!CGCheckAlloc(axis, u" (value axes)")) return;
    axis->SetSkinSet(firstSkin_);
    axis->BuildParts();
    axis->AddEventHandler(CG_EVENT_CLICKED, &OnAxisClicked);
  }
}

void CGNgYAxisManager::OnAxisClicked(CGPrimitive* element, int code, void*) {
  CGNgWaveformIF* area = CGCast<CGNgWaveformIF>(CGFindAncestor(element, &CGNgWaveformIF::kClassDesc));
  if (!area) return;
  // The index among the manager's children serves directly as the selected axis number.
  const int index = element->GetIndex();
  CGElementGuard guard(area);
  area->LayoutAll();
  area->SetSelection(index, -1);
  area->OnSelectionChanged(area, 0, 0);
  area->OnApplied(area, 0, 0);
  area->OnAxisClicked(area, code, 0);
  area->OnAxisStateChanged(area, 0, 0);
  // The hooks run outside code that may destroy the area, so the redraw depends on the guard.
  if (guard.Alive()) area->Redraw();
}

// Stores only the pointer and count. Texts already shown on the axes do not change until
// ApplyAxisSettings runs again. A null array or a negative count binds no channels.
void CGNgYAxisManager::BindChannels(int count, CGNgChannel* const* channels) {
  channels_ = channels;
  channelCount_ = channels ? std::max(count, 0) : 0;
}

void CGNgYAxisManager::ApplyAxisSettings(int count, const SNgYAxisSetting* records) {
  // Without records the count becomes 0, which hides all axes in the loop below.
  if (!records) count = 0;
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* axis = GetAxis(i);
    if (!axis) continue;
    if (i >= count) {
      axis->SetState(0);
      continue;
    }
    const SNgYAxisSetting& r = records[i];
    const int k = r.channelIndex;
    // A channel index outside the bound range, such as -1, gives no channel: the axis still takes
    // its record, but with empty texts.
    CGNgChannel* channel = k >= 0 && k < channelCount_ ? channels_[k] : nullptr;
    // Only a step line channel fills these two texts. For other channels empty strings are passed
    // on, replacing those of a channel shown earlier.
    CString zero, one;
    if (channel && channel->IsStepLine()) {
      channel->GetExtraText1(&zero);
      channel->GetExtraText2(&one);
    }
    axis->SetStateTexts(zero, one);
    axis->ApplySetting(r);
    CString name, tag, comment;
    if (channel) {
      channel->GetLabel(0, &name);
      channel->GetLabel(1, &tag);
      channel->GetLabel(2, &comment);
    }
    axis->SetChannelTexts(name, tag, comment);
    axis->SetState(r.shown ? CG_STATE_ACTIVE : 0);
  }
}

void CGNgYAxisManager::GetAxisSettings(int count, SNgYAxisSetting* records) const {
  if (!records) return;
  // Records past the last axis are left untouched, so the caller has to initialise them.
  for (int i = 0; i < count && i < GetAxisCount(); ++i) GetAxisSetting(i, records[i]);
}

void CGNgYAxisManager::GetAxisSetting(int index, SNgYAxisSetting& record) const {
  if (const CGNgYAxis* axis = GetAxis(index)) axis->GetSetting(record);
}

void CGNgYAxisManager::CopyAxisSetting(int from, int to) {
  CGNgYAxis* source = GetAxis(from);
  CGNgYAxis* target = GetAxis(to);
  if (!source || !target) return;
  SNgYAxisSetting record;
  source->GetSetting(record);
  target->ApplySetting(record);
  // The record alone is enough for an axis that was not moved. A moved one also passes on its
  // vertical position, while the target keeps its own left and right edges.
  if (!source->WasMoved()) return;
  CGRect64 r = target->Rect();
  r.top = source->Rect().top;
  r.bottom = source->Rect().bottom;
  target->SetRect(r);
  if (plotHeight_ > 0) {
    const double q = static_cast<double>(plotHeight_);
    // Converts pixels back to fractions of the plot. With plotTop_ 20, plotHeight_ 400 and a
    // rectangle from 120 to 220, t and h are both 0.25 and the band is 0.25 to 0.5. Limiting t to
    // 0.99 leaves room for the minimum height of 0.01.
    const double t = std::clamp(static_cast<double>(r.top - plotTop_) / q, 0.0, 0.99);
    double h = std::clamp(static_cast<double>(std::max<int64_t>(1, r.Height())) / q, 0.01, 1.0);
    // Shortens the band rather than moving it: t = 0.8 with h = 0.4 becomes 0.8 to 1.0.
    if (t + h > 1.0) h = 1.0 - t;
    target->SetBand(t, t + h);
    // The stored band is set as well, because LayoutFreeZone restores the band from it.
    target->SetStoredBand(t, t + h);
  }
  if (CGPrimitive* area = CGCast<CGPrimitive>(CGFindAncestor(this, &CGNgWaveformIF::kClassDesc))) area->LayoutAll();
}

// Calls f for the existing axes in index order. A return inside f skips only the current axis; it
// does not end the loop.
template <class F>
static void ForEachAxis(const CGNgYAxisManager* m, F&& f) {
  for (int i = 0; i < m->GetAxisCount(); ++i) {
    if (CGNgYAxis* a = m->GetAxis(i)) f(a);
  }
}

// Like the grid, scale, clip and print line setters below, this reaches only axes that exist now.
// The manager keeps no copy, so axes created later do not receive the value.
void CGNgYAxisManager::SetLabelKind(int kind) {
  ForEachAxis(this, [&](CGNgYAxis* a) { a->SetLabelKind(kind); });
}
void CGNgYAxisManager::SetSkinSet(bool first) {
  // Kept in the manager too, since CreateAxes hands it to new axes and GetMarkerSkin chooses the
  // marker by it.
  firstSkin_ = first;
  ForEachAxis(this, [&](CGNgYAxis* a) { a->SetSkinSet(first); });
}
void CGNgYAxisManager::SetGridDensity(int level) {
  ForEachAxis(this, [&](CGNgYAxis* a) { a->SetGridDensity(level); });
}
void CGNgYAxisManager::SetAxisGridDensity(int index, int level) {
  if (CGNgYAxis* a = GetAxis(index)) a->SetGridDensity(level);
}
void CGNgYAxisManager::SetScaleMode(int mode) {
  ForEachAxis(this, [&](CGNgYAxis* a) { a->SetScaleMode(mode); });
}
void CGNgYAxisManager::SetClip(int clip) {
  ForEachAxis(this, [&](CGNgYAxis* a) { a->SetClip(clip); });
}
void CGNgYAxisManager::SetFreeZone(int free) {
  ForEachAxis(this, [&](CGNgYAxis* a) { a->SetFreeZone(free); });
}
void CGNgYAxisManager::SetPrintLineWidth(int width) {
  ForEachAxis(this, [&](CGNgYAxis* a) { a->SetPrintLineWidth(width); });
}

// ---- Columns

int CGNgYAxisManager::GetMaxColumn() const {
  // Stays -1 when no axis is shown, so a loop from this value down to 0 does nothing.
  int highest = -1;
  ForEachAxis(this, [&](CGNgYAxis* a) {
    if (a->IsShownAxis()) highest = std::max(highest, a->GetColumn());
  });
  return highest;
}

int CGNgYAxisManager::GetColumnLabelWidth(int column) const {
  int widest = 0;
  ForEachAxis(this, [&](CGNgYAxis* a) {
    if (a->IsShownAxis() && a->GetColumn() == column) widest = std::max(widest, a->GetLabelWidth());
  });
  return widest;
}

bool CGNgYAxisManager::ColumnHasExpandedAxis(int column) const {
  bool expanded = false;
  ForEachAxis(this, [&](CGNgYAxis* a) {
    if (a->IsShownAxis() && a->GetColumn() == column && a->GetExpandedState() == kNgAxisExpanded) expanded = true;
  });
  return expanded;
}

CGNgYAxis* CGNgYAxisManager::LastAxisInColumn(int column) const {
  // Hidden axes carry column -1, so negative columns are refused at once.
  if (column < 0) return nullptr;
  CGNgYAxis* last = nullptr;
  ForEachAxis(this, [&](CGNgYAxis* a) {
    if (a->IsShownAxis() && a->GetColumn() == column) last = a;
  });
  return last;
}

void CGNgYAxisManager::UpdateLabelFormats() {
  ForEachAxis(this, [](CGNgYAxis* a) {
    if (a->IsShownAxis()) a->UpdateLabelFormat();
  });
}

// Moves a column horizontally and recomputes its vertical extent from the bands, while each axis
// keeps its width.
void CGNgYAxisManager::PlaceColumn(int column, int64_t x) {
  ForEachAxis(this, [&](CGNgYAxis* a) {
    if (!a->IsShownAxis() || a->GetColumn() != column) return;
    const int64_t top = BandRow(plotHeight_, a->GetBandTop(), 0.0);
    const int64_t bottom = BandRow(plotHeight_, a->GetBandBottom(), 1.0);
    a->SetPosSize(x, plotTop_ + top, a->GetWidth(), std::max<int64_t>(bottom - top, 0));
  });
}

void CGNgYAxisManager::SetColumnWidth(int column, int64_t width) {
  ForEachAxis(this, [&](CGNgYAxis* a) {
    if (a->IsShownAxis() && a->GetColumn() == column) a->SetWidth(width);
  });
}

void CGNgYAxisManager::SetColumnLabelWidth(int column, int width) {
  ForEachAxis(this, [&](CGNgYAxis* a) {
    if (a->IsShownAxis() && a->GetColumn() == column) a->SetLabelWidth(width);
  });
}

void CGNgYAxisManager::MoveColumnForPrint(int column, int64_t x) {
  ForEachAxis(this, [&](CGNgYAxis* a) {
    if (a->IsShownAxis() && a->GetColumn() == column) a->MovePrintTo(x, a->PrintRect().top);
  });
}

void CGNgYAxisManager::SetPrintWidths(int64_t width) {
  ForEachAxis(this, [&](CGNgYAxis* a) { a->SetPrintWidth(width); });
}

// Asks the axes for their own hover state and does not use hovered_, which only the mouse routing
// maintains. If several report it, the one with the highest index wins.
CGNgYAxis* CGNgYAxisManager::HoveredAxis() const {
  CGNgYAxis* hovered = nullptr;
  ForEachAxis(this, [&](CGNgYAxis* a) {
    if (a->IsShownAxis() && a->IsHovered()) hovered = a;
  });
  return hovered;
}

bool CGNgYAxisManager::HasHoveredAxis() const { return HoveredAxis() != nullptr; }

void CGNgYAxisManager::HideHeaders() {
  ForEachAxis(this, [](CGNgYAxis* a) {
    if (a->IsShownAxis()) a->HideHeader();
  });
  // Cleared without a leave call to the axis, so the next OnMouseOver on it sends a fresh enter.
  hovered_ = nullptr;
}

// ---- Paper

void CGNgYAxisManager::ScalePrintLayout(int scale) {
  // The axes' print rectangles must be scaled first, because LayoutColumnsForPrint picks the
  // columns from them.
  ForEachAxis(this, [&](CGNgYAxis* a) {
    a->ScalePrintLayout(scale);
    a->SetPrintWidth(5 * static_cast<int64_t>(scale));
  });
  LayoutColumnsForPrint(scale);
}

void CGNgYAxisManager::LayoutColumnsForPrint(int scale) {
  AssignPrintColumns();
  // Columns 0 to limit - 1 are printed. With a limit of 2 and the selected axis in column 3,
  // columns 3 and 1 are exchanged. A limit of 0 prints no column.
  const int limit = printColumnLimit_;
  const int selectedColumn = ColumnOf(selected_);
  // The selected axis is always printed: its column changes places with the last one printed.
  if (limit > 0 && selectedColumn >= 0 && limit - 1 < selectedColumn) SwapWithSelectedColumn(limit - 1);
  UpdateLabelFormats();
  // Only the size taken from the screen font is multiplied by the scale; the print font size is
  // used as it is.
  const double character = GetPrintFontFollowsScreen() ? CGGetBaseFontSize() * 0.5 * scale : GetPrintFontSize() * 0.5;
  int64_t x = 0;
  for (int c = GetMaxColumn(); c >= 0; --c) {
    const int widest = GetColumnLabelWidth(c);
    SetColumnLabelWidth(c, widest);
    int64_t width = static_cast<int64_t>((widest + 2) * character);
    if (ColumnHasExpandedAxis(c)) width += 5 * static_cast<int64_t>(scale);
    // The offset test uses the column's start, before its label space is added. The axes go after
    // that space: with scale 4 and width 100 the first column's axes stand at 100, and being 20
    // wide they end at 120, with the next column starting at 124.
    const int64_t start = x;
    x += width;
    const bool printed = c < limit && start >= printOffset_;
    ForEachAxis(this, [&](CGNgYAxis* a) {
      if (!a->IsShownAxis() || a->GetColumn() != c) return;
      a->MovePrintTo(x, a->PrintRect().top);
      a->SetPrintEnabled(printed);
    });
    x += 6 * static_cast<int64_t>(scale);
  }
}

void CGNgYAxisManager::GetPrintExtents(int64_t* first, int64_t* second) const {
  *first = 0;
  *second = 0;
  if (const CGNgYAxis* a = LastAxisInColumn(0)) *first = a->PrintRect().right + 5;
  // The column numbered by the limit is the first one left out. Higher columns stand further left,
  // so its right edge separates the omitted columns from the printed ones; 0 means nothing was cut
  // off.
  if (const CGNgYAxis* a = LastAxisInColumn(printColumnLimit_)) *second = a->PrintRect().right;
}

// Sets only the clip region. In preview its left edge moves right by two scaled units.
void CGNgYAxisManager::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  RECT clip;
  GetVisiblePrintRect(&clip);
  if (info && info->m_bPreview) clip.left += 2 * CGGetPrintScale();
  CGSetClipRect(dc, clip);
}

// ---- Screen

void CGNgYAxisManager::SetBackColor(COLORREF color) {
  backColor_ = color;
  ForEachAxis(this, [&](CGNgYAxis* a) {
    // Axes not visible at this moment keep their previous colour.
    if (a->GetState() & CG_STATE_VISIBLE) a->SetBackColor(color);
  });
}

int CGNgYAxisManager::SetFontSize(int size) {
  ForEachAxis(this, [&](CGNgYAxis* a) { a->SetFontSize(size); });
  return 1;
}

void CGNgYAxisManager::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  {
    CBrush brush(backColor_);
    dc->FillRect(r, &brush);
  }
  const CGNgYAxis* axis = GetAxis(selected_);
  // No marker appears for a hidden selected axis, nor below while the skin is still in its default
  // state with zero image and size.
  if (!axis || !axis->IsShownAxis()) return;
  const SNgYAxisMarkerSkin& skin = GetMarkerSkin();
  if (skin.image == 0 || skin.width == 0 || skin.height == 0) return;
  CGRect64 a;
  axis->GetRectInRoot(&a);
  const bool large = !CGFontSizeType::IsNormal();
  // x is the marker's left edge, not its centre. For an axis with left 100, width 40 and bottom
  // 300 at normal font size, the marker starts at (120, 313) when hovered and at (123, 305)
  // otherwise.
  int64_t x = a.left + a.Width() / 2, y = a.bottom + (large ? 26 : 13);
  if (!axis->IsHovered()) {
    x += 3;
    y = a.bottom + (large ? 10 : 5);
  }
  const RECT source{0, 0, static_cast<int>(skin.width), static_cast<int>(skin.height)};
  const RECT dest{ClampInt(x), ClampInt(y), ClampInt(x + skin.width), ClampInt(y + skin.height)};
  const CBitmap* image = CGBitmap::GetBitmap(CGGetBitmap(static_cast<int>(skin.image)));
  const CBitmap* mask = skin.mask ? CGBitmap::GetBitmap(CGGetBitmap(static_cast<int>(skin.mask))) : nullptr;
  if (image) CGStretchMaskedBitmap(dc, image, mask, source, dest);
}

void CGNgYAxisManager::Paint(CDC* dc) {
  if (!dc || !HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (IsRectEmpty(visible)) return;
  CGSetClipRect(dc, visible);
  Draw(dc);
  CGNgYAxis* hovered = HoveredAxis();
  // Painting backwards puts lower indexes on top, which matches the ascending search in ChildAt:
  // where axes overlap, the one seen is the one hit.
  for (int i = GetAxisCount() - 1; i >= 0; --i) {
    CGNgYAxis* a = GetAxis(i);
    if (a && a != hovered) a->Paint(dc);
  }
  if (hovered) hovered->Paint(dc);
}

// Expects the point before the child offset is added and adds it itself. Handlers therefore pass
// their original point here and use InChildSpace only for calls to an axis; otherwise the offset
// would count twice.
CGPrimitive* CGNgYAxisManager::ChildAt(const CGPoint64& point, uint32_t bits) const {
  CGPoint64 offset;
  GetChildOffset(&offset);
  const CGPoint64 p(point.x + offset.x, point.y + offset.y);
  if (hovered_ && hovered_->HitTest(p, bits)) return hovered_;
  for (int i = 0; i < GetAxisCount(); ++i) {
    CGNgYAxis* a = GetAxis(i);
    if (a && a->HitTest(p, bits)) return a;
  }
  return nullptr;
}

namespace {

CGPoint64 InChildSpace(const CGPrimitive* e, const CGPoint64& point) {
  CGPoint64 offset;
  e->GetChildOffset(&offset);
  return CGPoint64(point.x + offset.x, point.y + offset.y);
}

}  // namespace

void CGNgYAxisManager::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // A hovered axis gets the press directly and pressed_ is not set; OnLButtonUp has a matching
  // branch.
  if (hovered_) {
    hovered_->OnLButtonDown(flags, InChildSpace(this, point));
    return;
  }
  pressed_ = CGCast<CGNgYAxis>(ChildAt(point, CG_STATE_ACTIVE));
  SetPressedChild(pressed_);
  if (pressed_) pressed_->OnLButtonDown(flags, InChildSpace(this, point));
}

// Treated as another press, so the release that follows finds its axis.
void CGNgYAxisManager::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) { OnLButtonDown(flags, point); }

void CGNgYAxisManager::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (hovered_) {
    // The release can trigger click handlers that destroy this manager, so the hover is
    // re-evaluated only if it still exists.
    CGElementGuard guard(this);
    hovered_->OnLButtonUp(flags, InChildSpace(this, point));
    if (guard.Alive()) OnMouseOver(point);
    return;
  }
  CGNgYAxis* child = pressed_;
  // Cleared before the call, so that no member is touched after the axis's handler has run.
  pressed_ = nullptr;
  SetPressedChild(nullptr);
  if (child) child->OnLButtonUp(flags, InChildSpace(this, point));
}

void CGNgYAxisManager::OnMouseOver(const CGPoint64& point) {
  if (!CGHasState(this, CG_STATE_VISIBLE)) return;
  const CGPoint64 p = InChildSpace(this, point);
  CGNgYAxis* c = CGCast<CGNgYAxis>(ChildAt(point, CG_STATE_ACTIVE));
  if (c != hovered_) {
    // The old axis is left only once the pointer is outside its rectangle. If no axis is hit but
    // the pointer is still inside, it stays hovered.
    if (hovered_ && !hovered_->Rect().PtInRect(p)) {
      CGNgYAxis* old = hovered_;
      // Reset before the call, so code reached from the leave handler no longer sees the old axis
      // as hovered.
      hovered_ = nullptr;
      old->OnMouseLeave(p);
    }
    if (c) {
      hovered_ = c;
      c->OnMouseEnter(p);
    }
  }
  if (c) c->OnMouseOver(p);
}

void CGNgYAxisManager::OnMouseLeave(const CGPoint64& point) {
  if (hovered_) {
    CGNgYAxis* old = hovered_;
    hovered_ = nullptr;
    old->OnMouseLeave(InChildSpace(this, point));
  }
  CGPrimitive::OnMouseLeave(point);
}

void CGNgYAxisManager::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  // With no hovered axis, the pressed one keeps receiving moves, even when the pointer has left it
  // during a drag.
  CGNgYAxis* target = hovered_ ? hovered_ : pressed_;
  if (target) target->OnMouseMove(flags, InChildSpace(this, point));
}

}  // namespace ost
