// The trend value axis's parts, skins and setting record, its header layout, hit zones, the
// band drags of the free zone layout, the hover header and the wheel.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/GraphDraw.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/engine/NgYAxis.h"
#include "graph/engine/NgYAxisManager.h"
#include "graph/engine/NgZoom.h"
#include "platform/window/Cursor.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {

namespace {

// Skins are shared by all axes. Entry 0 serves axes whose firstSkin_ is set, entry 1 the others.
SNgYAxisButtonSkin g_buttonSkins[2];
SNgYAxisFrameSkin g_frameSkins[2];
CGNgYAxisSheetCallback g_sheetCallback = nullptr;
// One zone and one press point for all axes: only one can be under the pointer or pressed.
int g_zone = kNgZoneNone;
CGPoint64 g_pressPoint;

// Bounds for scrolling with the wheel: the first for the values of a linear axis, the second for
// the exponents of a logarithmic one.
constexpr double kLinearLimit = 1e16;
constexpr double kDecadeLimit = 16.0;
constexpr int kStyleChanged = 19;

// The returned bitmaps are dropped. The point is to have them requested once when the skin is set,
// ahead of the first header that DrawHeaderFrame paints with the same ids.
void LoadFrameBitmaps(const SNgYAxisFrameSkin& skin) {
  for (uint32_t id : {skin.normalImage, skin.normalMask, skin.largeImage, skin.largeMask}) {
    if (id != 0) CGGetBitmap(static_cast<int>(id));
  }
}

// A text of at most `limit` units from a zero-terminated record field of `size` units.
CString FieldText(const char16_t* field, size_t size, size_t limit) {
  // Stops at the field size, the limit or the first zero, whichever comes first, so a field filled
  // to its last unit without a terminator is not read past its end.
  size_t n = 0;
  while (n < size && n < limit && field[n] != 0) ++n;
  return CString(std::u16string(field, n).c_str());
}

// Keeps the last unit for the terminator: a text of 20 units in a field of 16 loses 5. The rest is
// filled with zeros, so nothing of an earlier, longer text stays in the record. The size must be
// at least 1, as size - 1 would wrap for 0.
void CopyField(const CString& text, char16_t* field, size_t size) {
  const size_t n = std::min<size_t>(static_cast<size_t>(std::max(text.GetLength(), 0)), size - 1);
  std::memcpy(field, text.c_str(), n * sizeof(char16_t));
  std::fill(field + n, field + size, u'\0');
}

}  // namespace

// ---- Parts and skins

void CGNgYAxis::SetButtonSkins(const SNgYAxisButtonSkin& first, const SNgYAxisButtonSkin& second) {
  // Buttons that already exist keep their pictures until LoadHeaderImages runs, which happens on a
  // style change or when SetSkinSet switches an axis to the other skin.
  g_buttonSkins[0] = first;
  g_buttonSkins[1] = second;
}

void CGNgYAxis::SetFrameSkins(const SNgYAxisFrameSkin& first, const SNgYAxisFrameSkin& second) {
  g_frameSkins[0] = first;
  g_frameSkins[1] = second;
  LoadFrameBitmaps(first);
  LoadFrameBitmaps(second);
}

void CGNgYAxis::SetSheetCallback(CGNgYAxisSheetCallback callback) { g_sheetCallback = callback; }

void CGNgYAxis::ResetClassSettings() {
  g_buttonSkins[0] = g_buttonSkins[1] = SNgYAxisButtonSkin{};
  g_frameSkins[0] = g_frameSkins[1] = SNgYAxisFrameSkin{};
  g_sheetCallback = nullptr;
  g_zone = kNgZoneNone;
  g_pressPoint = CGPoint64();
}

int CGNgYAxis::GetCurrentZone() { return g_zone; }

const SNgYAxisButtonSkin& CGNgYAxis::ButtonSkin() const { return g_buttonSkins[firstSkin_ ? 0 : 1]; }
const SNgYAxisFrameSkin& CGNgYAxis::FrameSkin() const { return g_frameSkins[firstSkin_ ? 0 : 1]; }

void CGNgYAxis::SetHeaderMargins(int left, int right, int top, int bottom) {
  marginLeft_ = left;
  marginRight_ = right;
  marginTop_ = top;
  marginBottom_ = bottom;
}

void CGNgYAxis::GetHeaderMargins(int* left, int* right, int* top, int* bottom) const {
  *left = marginLeft_;
  *right = marginRight_;
  *top = marginTop_;
  *bottom = marginBottom_;
}

// Creates the zoom control and the two header buttons with the axis as their parent; the button
// handlers find the axis again that way. An allocation may fail, so the other methods test each
// part for null before using it.
void CGNgYAxis::BuildParts() {
  // The top margin of 25 makes the room above the axis in which the buttons stand.
  SetHeaderMargins(0, 2, 25, 10);
  zoom_ = CGNew<CGNgZoom>(this, 0, 0u, 0, 0, 24, 64, static_cast<COLORREF>(0x02000000));
  if (CGCheckAlloc(zoom_, u" (value axis)")) {
    zoom_->SetSkinSet(firstSkin_);
    zoom_->Build();
  }
  // The buttons take their size from the skin at this moment, so the skins and firstSkin_ have to
  // be set beforehand.
  const SNgYAxisButtonSkin& skin = ButtonSkin();
  toggle_ = CGNew<CGSkTogIconButton>(this, 0, 0u, 0, -18, static_cast<int>(skin.toggleWidth),
                                     static_cast<int>(skin.toggleHeight), 0, static_cast<COLORREF>(0x02C0C0C0), 12, u"",
                                     20, static_cast<int>(skin.toggleWidth), static_cast<int>(skin.toggleHeight),
                                     static_cast<int>(skin.toggleOnImage), static_cast<int>(skin.toggleOffImage));
  if (CGCheckAlloc(toggle_, u" (value axis)")) toggle_->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnToggleChanged);
  settings_ = CGNew<CGIconButton>(this, 0, 0u, 0, -18, static_cast<int>(skin.settingsWidth),
                                  static_cast<int>(skin.settingsHeight), 0, 0, static_cast<int>(skin.settingsWidth),
                                  static_cast<int>(skin.settingsHeight), static_cast<int>(skin.settingsImage),
                                  static_cast<int>(skin.settingsDisabledImage));
  if (CGCheckAlloc(settings_, u" (value axis)")) settings_->AddEventHandler(CG_EVENT_CLICKED, &OnSettingsClicked);
}

void CGNgYAxis::OnToggleChanged(CGPrimitive* element, int, void*) {
  if (CGNgYAxis* axis = CGCast<CGNgYAxis>(element->GetParent())) axis->ToggleExpanded();
}

// Hands the axis, not the button, to the sheet callback. Without a callback the click has no
// effect.
void CGNgYAxis::OnSettingsClicked(CGPrimitive* element, int code, void* data) {
  if (g_sheetCallback) g_sheetCallback(CGCast<CGPrimitive>(element->GetParent()), code, data);
}

void CGNgYAxis::LoadHeaderImages() {
  const SNgYAxisButtonSkin& skin = ButtonSkin();
  if (toggle_) {
    toggle_->SetTogImages(20, static_cast<int>(skin.toggleWidth), static_cast<int>(skin.toggleHeight),
                          static_cast<int>(skin.toggleOnImage), static_cast<int>(skin.toggleOffImage));
  }
  if (settings_) {
    settings_->SetIconImages(0, static_cast<int>(skin.settingsWidth), static_cast<int>(skin.settingsHeight),
                             static_cast<int>(skin.settingsImage), static_cast<int>(skin.settingsDisabledImage));
  }
}

void CGNgYAxis::SetSkinSet(bool first) {
  if (first != firstSkin_) {
    firstSkin_ = first;
    LoadHeaderImages();
  }
  // The zoom control is told even when the axis's own choice did not change, so it cannot fall out
  // of step with it.
  if (zoom_) zoom_->SetSkinSet(first);
}

void CGNgYAxis::OnNotify(int code, void* data) {
  if (code == kStyleChanged) LoadHeaderImages();
  CGYAxis::OnNotify(code, data);
}

// For a collapsed axis with settings allowed, the settings button keeps the state it has. It is
// thus not brought up by a header that has room for the toggle alone.
void CGNgYAxis::SetHeaderState(uint32_t state, bool withSettings) {
  if (toggle_) toggle_->SetState(state);
  if (!settings_) return;
  if (!withSettings) {
    settings_->SetState(0);
  } else if (expanded_ == kNgAxisExpanded) {
    settings_->SetState(state);
  }
}

void CGNgYAxis::SyncToggle(int expandedState) {
  if (toggle_) toggle_->SetValue(expandedState == kNgAxisExpanded ? 1 : 0);
}

void CGNgYAxis::HideHeader() {
  // Draw tests this flag, so clearing it takes away the frame along with the buttons at the next
  // paint.
  hover_ = false;
  if (toggle_) toggle_->SetState(0);
  if (settings_) settings_->SetState(0);
}

// ---- The setting record

void CGNgYAxis::SetReferenceSpan(double lower, double upper) {
  double span = std::fabs(upper - lower);
  if (scaleKind_ == kNgScaleLog) {
    // On a logarithmic axis the span is counted in decades: 0.01 to 100 gives 4. A limit of zero
    // or below has no logarithm, and the span becomes 0.
    span = lower > 0 && upper > 0 ? std::fabs(std::log10(upper) - std::log10(lower)) : 0.0;
  }
  referenceSpan_ = std::isfinite(span) ? span : 0.0;
}

// The order matters: the scale kind must be in place before SetReferenceSpan reads it, and the
// label format is updated after the new range is set.
void CGNgYAxis::ApplySetting(const SNgYAxisSetting& record) {
  shownFlag_ = record.shown;
  legendExpanded_ = record.legendExpanded;
  expanded_ = record.expandedState;
  titleSource_ = record.titleSource;
  scaleKind_ = record.scaleKind;
  exponent_ = record.exponentFlag;
  gridDensity_ = record.gridDensity;
  color_ = record.colour;
  carried1_ = record.carried1;
  carried2_ = record.carried2;
  // Band edges in percent from the bottom; the stored fractions count from the top. A record's
  // edge that is not a number keeps the full band.
  const double top = 1.0 - record.upperBand / 100.0, bottom = 1.0 - record.lowerBand / 100.0;
  // An upper edge of 100 and a lower edge of 50 percent become 0 and 0.5, the upper half of the
  // plot. GetSetting turns them back with the same formula.
  storedTop_ = std::isfinite(top) ? top : 0.0;
  storedBottom_ = std::isfinite(bottom) ? bottom : 1.0;
  customOn_ = record.customStepFlag;
  customStep_ = record.customStep;
  // The whole record is kept so that GetSetting can return the fields the axis itself does not
  // use.
  trips_ = record;
  SetReferenceSpan(record.lower, record.upper);
  if (zoom_) {
    zoom_->SetLevelAndBase(record.zoomLevel);
    zoom_->SetState(0);
  }
  title_ = FieldText(record.unit, std::size(record.unit), 16);
  caption_ = FieldText(record.name, std::size(record.name), 128);
  SetRange(record.lower, record.upper);
  UpdateLabelFormat();
  SyncToggle(expanded_);
}

void CGNgYAxis::GetSetting(SNgYAxisSetting& record) const {
  // The trip fields and the channel index go back as they came; the rest from the axis.
  record = trips_;
  record.shown = static_cast<uint8_t>(shownFlag_ != 0);
  record.legendExpanded = legendExpanded_;
  record.expandedState = expanded_;
  record.scaleKind = scaleKind_;
  record.titleSource = titleSource_;
  record.exponentFlag = exponent_;
  // Without a zoom control the level that came in with the last record is passed on.
  record.zoomLevel = zoom_ ? zoom_->GetLevel() : record.zoomLevel;
  record.gridDensity = gridDensity_;
  record.colour = color_;
  CopyField(caption_, record.name, std::size(record.name));
  CopyField(title_, record.unit, std::size(record.unit));
  record.upperBand = 100.0 - storedTop_ * 100.0;
  record.lowerBand = 100.0 - storedBottom_ * 100.0;
  record.carried1 = carried1_;
  record.carried2 = carried2_;
  // These are the current ends of the range, including what the wheel has shifted, not the ones
  // the record arrived with.
  record.lower = bottom_;
  record.upper = top_;
  record.customStepFlag = customOn_;
  record.customStep = customStep_;
}

// The order is fixed by labelKind_, which DrawTitleWith uses as the index: 0 name, 1 tag, 2
// comment.
void CGNgYAxis::SetChannelTexts(const CString& name, const CString& tag, const CString& comment) {
  channelTexts_[0] = name;
  channelTexts_[1] = tag;
  channelTexts_[2] = comment;
}

void CGNgYAxis::SetStateTexts(const CString& zero, const CString& one) {
  zeroText_ = zero;
  oneText_ = one;
}

// The result tells the caller whether the width really changed.
bool CGNgYAxis::SetPrintLineWidth(int width) {
  if (width == printLineWidth_) return false;
  printLineWidth_ = width;
  return true;
}

// Looked up from the parent at each call and null for an axis that stands elsewhere, so callers
// have to check it.
CGNgYAxisManager* CGNgYAxis::Manager() const { return CGCast<CGNgYAxisManager>(GetParent()); }

// Without a manager the outputs are left untouched, which is why callers set them to 0 beforehand.
void CGNgYAxis::GetPlotArea(int64_t* top, int64_t* height) const {
  if (const CGNgYAxisManager* m = Manager()) m->GetPlotArea(top, height);
}

void CGNgYAxis::GetPrintPlotArea(int64_t* top, int64_t* height) const {
  if (const CGNgYAxisManager* m = Manager()) m->GetPrintPlotArea(top, height);
}

// Two-state axes have no trips to show. For the rest the display kind decides: full and slide show
// them on the selected axis, auto on each axis, and free on the axes sharing the selected one's
// column. A negative kind counts as full.
bool CGNgYAxis::ShowsTrips() const {
  if (!IsShownAxis() || IsTwoState()) return false;
  const CGNgYAxisManager* m = Manager();
  if (!m) return false;
  int kind = m->GetDisplayKind();
  if (kind < 0) kind = kNgZoneFull;
  const CGNgYAxis* selected = m->GetAxis(m->GetSelectedAxis());
  switch (kind) {
    case kNgZoneFull:
    case kNgZoneSlide: return selected == this;
    case kNgZoneAuto: return true;
    case kNgZoneFree: return selected && selected->GetColumn() == GetColumn();
    default: return false;
  }
}

// ---- Layout

void CGNgYAxis::Layout() {
  const SNgYAxisButtonSkin& skin = ButtonSkin();
  int64_t y = -(static_cast<int64_t>(skin.toggleHeight) + 5);
  if (freeZone_) y += 3;
  const int64_t width = GetWidth();
  if (expanded_ == kNgAxisExpanded) {
    if (toggle_) toggle_->MoveTo(8, y);
    if (settings_) settings_->MoveTo(width - static_cast<int64_t>(skin.settingsWidth), y);
  } else if (toggle_) {
    // A collapsed axis has room for the toggle alone, which is centred and moved 3 pixels right:
    // width 30 and toggle 16 give x = 10. The settings button stays where it was.
    toggle_->MoveTo((width - static_cast<int64_t>(skin.toggleWidth)) / 2 + 3, y);
  }
}

void CGNgYAxis::LayoutAll() {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  Layout();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->LayoutAll();
  }
}

// Uses the frame and not Rect(), so the header above the axis also receives the mouse. The state
// must contain all the requested bits, not just one of them.
bool CGNgYAxis::HitTest(const CGPoint64& point, uint32_t bits) const {
  CGRect64 f;
  GetFrameRect(&f);
  return f.PtInRect(point) && (GetState() & bits) == bits;
}

void CGNgYAxis::SetBackColor(COLORREF color) {
  // From here on Draw adjusts the channel colour for contrast. Until a background has been set it
  // uses the colour as it is.
  stripBackKnown_ = true;
  stripBack_ = color;
  if (zoom_) zoom_->SetBackColor(color);
}

int CGNgYAxis::SetFontSize(int size) {
  CGAxis::SetFontSize(size);
  // Built from fontSize_ after the base class has taken the size. The angle is in tenths of a
  // degree, so 900 makes the title read upwards.
  titleFont_ = CGGetFont(fontSize_, 0, 900);
  if (zoom_) zoom_->SetFontSize(size);
  return 1;
}

// Takes a point in the parent's coordinates, like Rect(). The result does not depend on the free
// zone layout; the callers check that themselves before they start a drag.
int CGNgYAxis::HitZone(const CGPoint64& point) const {
  const bool large = !CGFontSizeType::IsNormal();
  CGRect64 f;
  GetFrameRect(&f);
  const CGRect64& r = Rect();
  if (!f.PtInRect(point)) return kNgZoneNone;
  if (!r.PtInRect(point)) {
    // With a frame top of 75 and an axis top of 100, rows 75 to 79 are the top edge, and 80 to 99,
    // where the buttons stand, give no zone. A large font doubles the edge to 8.
    const int edge = 4 + (large ? 4 : 0);
    if (point.y >= f.bottom - edge) return kNgZoneBottomEdge;
    if (point.y <= f.top + edge) return kNgZoneTopEdge;
    return kNgZoneNone;
  }
  if (expanded_ != kNgAxisExpanded) return kNgZoneBody;
  // The zoom control is tested before the pick strip, so an open control keeps the pointer where
  // the two overlap.
  if (zoom_ && CGHasState(zoom_, CG_STATE_ACTIVE)) {
    // The control's rectangle in the axis's parent coordinates, widened to the left by its width.
    CGRect64 z = zoom_->Rect();
    z.OffsetRect(CGSize64(r.left, r.top));
    z.left -= z.Width();
    if (z.PtInRect(point)) return kNgZoneZoom;
  }
  if (point.x >= r.right - 16) return kNgZonePick;
  return kNgZoneBody;
}

void CGNgYAxis::SetZoneCursor(int zone) {
  const SNgYAxisButtonSkin& skin = ButtonSkin();
  // A skin without its own cursor has id 0 here and gets the system cursor of the same meaning.
  auto cursor = [this](uint32_t resource, uint32_t system) {
    if (resource != 0)
      CGSetCursor(this, resource);
    else
      CGSetSystemCursor(this, system);
  };
  if (freeZone_) {
    switch (zone) {
      case kNgZoneTopEdge:
      case kNgZoneBottomEdge: CGSetSystemCursor(this, IDC_SIZENS); return;
      case kNgZoneBody: cursor(skin.moveCursor, IDC_SIZEALL); return;
      case kNgZonePick:
        if (IsTwoState())
          CGSetSystemCursor(this, IDC_ARROW);
        else if (expanded_ == kNgAxisExpanded)
          cursor(skin.pickCursor, IDC_HAND);
        else
          cursor(skin.moveCursor, IDC_SIZEALL);
        return;
      default: CGSetSystemCursor(this, IDC_ARROW); return;
    }
  }
  if (zone == kNgZonePick && expanded_ == kNgAxisExpanded && !IsTwoState())
    cursor(skin.pickCursor, IDC_HAND);
  else
    CGSetSystemCursor(this, IDC_ARROW);
}

// ---- Mouse

void CGNgYAxis::ToggleExpanded() {
  expanded_ = expanded_ == kNgAxisExpanded ? kNgAxisCollapsed : kNgAxisExpanded;
  if (settings_) settings_->SetState(expanded_ == kNgAxisExpanded ? CG_STATE_ACTIVE : 0);
  if (zoom_) zoom_->SetState(0);
  if (CGNgWaveformIF* area = CGCast<CGNgWaveformIF>(CGFindAncestor(this, &CGNgWaveformIF::kClassDesc))) {
    area->OnAxisStateChanged(area, 0, 0);
    area->LayoutAll();
  }
}

void CGNgYAxis::OnMouseEnter(const CGPoint64& point) {
  hover_ = true;
  if (toggle_) toggle_->SetState(CG_STATE_ACTIVE);
  if (settings_ && expanded_ == kNgAxisExpanded) settings_->SetState(CG_STATE_ACTIVE);
  // The axis may be destroyed during the pause below, so the guard has to be asked before any
  // member is touched again.
  CGElementGuard guard(this);
  if (CGNgYAxisManager* m = Manager()) {
    m->LayoutAll();
    m->Redraw();
  }
  // The header shows at once; after a short pause the axis paints once more, so that the
  // header of a neighbour that went away is not left over it.
  CGGraphSleep(100);
  if (!guard.Alive()) return;
  Redraw();
  g_zone = HitZone(point);
  SetZoneCursor(g_zone);
  // The former wheel target is kept so that OnMouseLeave can hand the wheel back to it.
  previousWheelTarget_ = CGSetWheelTarget(this, this);
}

void CGNgYAxis::OnMouseOver(const CGPoint64& point) {
  g_zone = HitZone(point);
  SetZoneCursor(g_zone);
  CGPrimitive::OnMouseOver(point);
}

void CGNgYAxis::OnMouseLeave(const CGPoint64& point) {
  CGSetSystemCursor(this, IDC_ARROW);
  if (zoom_) zoom_->SetState(0);
  // The header has to be hidden before the manager lays out and redraws, or it would be painted
  // once more.
  HideHeader();
  if (CGNgYAxisManager* m = Manager()) {
    m->LayoutAll();
    m->Redraw();
  }
  CGSetWheelTarget(this, previousWheelTarget_);
  previousWheelTarget_ = nullptr;
  CGPrimitive::OnMouseLeave(point);
}

void CGNgYAxis::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // The rectangle at the press is the base for the whole drag. OnMouseMove adds the total distance
  // to it, so clamping at the plot's edge does not shift the band for good.
  dragStart_ = Rect();
  moved_ = false;
  dragFrameShown_ = false;
  g_zone = HitZone(point);
  g_pressPoint = point;
  CGElementGuard guard(this);
  // The range test relies on the top edge, bottom edge and body zones being consecutive values.
  // OnMouseMove and OnLButtonUp use the same test.
  if (g_zone >= kNgZoneTopEdge && g_zone <= kNgZoneBody) {
    if (zoom_) zoom_->SetState(0);
    if (freeZone_) DrawDragFrame(CGGetWindowDC(this));
    CGSetWheelTarget(this, this);
  } else if (g_zone == kNgZonePick && !IsTwoState() && zoom_) {
    CGSetWheelTarget(this, zoom_);
    // The press is in the parent's coordinates, the mapping in the root's.
    CGRect64 inRoot;
    GetRectInRoot(&inRoot);
    double value = 0;
    // A press at y 150 on an axis with top 100 in its parent and 130 in the root maps to 180.
    // Without the shift the zoom would be centred on the wrong value.
    PixelToValue(static_cast<int>(std::clamp<int64_t>(point.y - Rect().top + inRoot.top, INT32_MIN, INT32_MAX)), value);
    zoom_->SetCentre(value);
    zoom_->PlaceAt(CGPoint64(point.x - Rect().left, point.y), GetWidth());
  }
  FireEvent(CG_EVENT_CLICKED);
  // A handler of the click event may have destroyed the axis, so the base class is called only if
  // it is still alive.
  if (!guard.Alive()) return;
  CGPrimitive::OnLButtonDown(flags, point);
}

void CGNgYAxis::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (!freeZone_ || g_zone < kNgZoneTopEdge || g_zone > kNgZoneBody) {
    CGPrimitive::OnMouseMove(flags, point);
    return;
  }
  moved_ = true;
  int64_t plotTop = 0, plotHeight = 0;
  GetPlotArea(&plotTop, &plotHeight);
  // Both edges are held inside the plot. A negative plot height is treated as 0, because
  // std::clamp needs its bounds in order.
  const int64_t lowest = plotTop, highest = plotTop + std::max<int64_t>(plotHeight, 0);
  const int64_t dy = point.y - g_pressPoint.y;
  CGRect64 r = dragStart_;
  switch (g_zone) {
    case kNgZoneTopEdge: r.top = std::clamp(dragStart_.top + dy, lowest, highest); break;
    case kNgZoneBottomEdge: r.bottom = std::clamp(dragStart_.bottom + dy, lowest, highest); break;
    default:
      r.top += dy;
      r.bottom += dy;
      // Moving the body keeps its height: in a plot from 0 to 400, a band from 100 to 200 dragged
      // down by 250 would reach 350 to 450 and is set back to 300 to 400. The top is checked last,
      // so it wins for a band taller than the plot.
      if (r.bottom > highest) {
        r.top -= r.bottom - highest;
        r.bottom = highest;
      }
      if (r.top < lowest) {
        r.bottom += lowest - r.top;
        r.top = lowest;
      }
      break;
  }
  SetRect(r);
  DrawDragFrame(CGGetWindowDC(this));
}

void CGNgYAxis::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGElementGuard guard(this);
  // A press and release without movement leaves the band fractions as they were.
  if (freeZone_ && moved_ && g_zone >= kNgZoneTopEdge && g_zone <= kNgZoneBody) {
    int64_t plotTop = 0, plotHeight = 0;
    GetPlotArea(&plotTop, &plotHeight);
    if (plotHeight > 0) {
      CGRect64 r = Rect();
      // One edge may have been dragged past the other, so they are put in order before the
      // fractions are taken.
      r.NormalizeRect();
      const double q = static_cast<double>(plotHeight);
      // The band keeps at least 1 percent of the plot. One squeezed flat at the very bottom of 400
      // rows gets t = 0.99 and h = 0.01 and so still ends at 1.0.
      const double t = std::clamp(static_cast<double>(r.top - plotTop) / q, 0.0, 0.99);
      double h = std::clamp(static_cast<double>(std::max<int64_t>(1, r.Height())) / q, 0.01, 1.0);
      if (t + h > 1.0) h = 1.0 - t;
      // Both pairs are written: the band pair places the axis, for instance on paper, and the
      // stored pair goes into the record through GetSetting.
      bandTop_ = storedTop_ = t;
      bandBottom_ = storedBottom_ = t + h;
    }
    if (CDC* window = CGGetWindowDC(this)) CGPrimitive::EraseDragImage(window);
    dragFrameShown_ = false;
  } else if (g_zone == kNgZonePick && !IsTwoState() && zoom_) {
    // The zoom control was centred and placed at the press and becomes visible on release.
    zoom_->SetState(expanded_ == kNgAxisExpanded ? CG_STATE_ACTIVE : 0);
  }
  CGPrimitive::OnLButtonUp(flags, point);
  if (!guard.Alive()) return;
  FireEvent(CG_EVENT_CLICKED);
}

int CGNgYAxis::CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) {
  return HasEffectiveState(CG_STATE_ACTIVE) && expanded_ != kNgAxisCollapsed ? 1 : 0;
}

int CGNgYAxis::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  if (scaleKind_ == kNgScaleLinear) {
    double shift = (delta > 0 ? 1.0 : -1.0) * denseStep_;
    if (std::isfinite(shift)) {
      // The shift is shortened so that the end in question lands exactly on the limit. Adding the
      // same amount to both ends keeps the span: 0 to 100 with a dense step of 10 moves to 10 to
      // 110.
      if (bottom_ + shift <= -kLinearLimit)
        shift = -kLinearLimit - bottom_;
      else if (top_ + shift >= kLinearLimit)
        shift = kLinearLimit - top_;
      // The steps stay as they are: only the range moves.
      if (std::isfinite(shift)) {
        bottom_ += shift;
        top_ += shift;
      }
    }
  } else if (scaleKind_ == kNgScaleLog && std::isfinite(lowerDecade_) && std::isfinite(upperDecade_)) {
    // A logarithmic axis moves by one decade, so 1 to 1000 becomes 10 to 10000. With the upper end
    // already at decade 16 the shift upwards shrinks to 0.
    double k = delta > 0 ? 1.0 : -1.0;
    if (std::floor(lowerDecade_) + k <= -kDecadeLimit)
      k = -kDecadeLimit - std::floor(lowerDecade_);
    else if (std::ceil(upperDecade_) + k >= kDecadeLimit)
      k = kDecadeLimit - std::ceil(upperDecade_);
    lowerDecade_ += k;
    upperDecade_ += k;
    // The values are recomputed from the decades, so the two descriptions of the range stay in
    // agreement.
    bottom_ = std::pow(10.0, lowerDecade_);
    top_ = std::pow(10.0, upperDecade_);
  }
  // Fired even when a limit or the scale kind kept the range in place, and the wheel message
  // counts as handled then too.
  FireEvent(CG_EVENT_CLICKED);
  return 1;
}

}  // namespace ost
