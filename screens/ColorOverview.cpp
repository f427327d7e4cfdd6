/*
 * Binds a colour bar to the display group and data range of the document above it, splits a graph
 * between that overview and a waveform area, and lets a drag bar resize its parent. Notifications
 * enter through OnNotify, which looks up the document and then rebinds, refreshes or redraws. A
 * drag runs from press through moves to release: the press draws an outline, moves replace it, and
 * the release erases it and applies the rectangle. Two points at file scope carry the drag between
 * these handlers.
 */
#include "screens/ColorOverview.h"

#include <algorithm>

#include "graph/overlays/NgWaveform.h"
#include "graph/overlays/Triangles.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "platform/gdi/DC.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"
#include "screens/ColorBar.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kOverviewBack = 0x025E5E5E;
constexpr COLORREF kGripFill = 0x02C0C0C0;
constexpr COLORREF kGripLight = 0x02FFFFFF;
constexpr COLORREF kGripShadow = 0x02000000;

// Saturates instead of wrapping when 64-bit pointer arithmetic leaves the int range of a RECT
// field.
int ClampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Set by the press and unchanged until the next one. Offsets are measured from here, so no error
// adds up from move to move.
CGPoint64 gDragStart;
CGPoint64 gLastPoint;

}  // namespace

CGPoint64 GetSpreaderDragStart() { return gDragStart; }
CGPoint64 GetSpreaderLastPoint() { return gLastPoint; }

// ---- The overview

CGColorOverview::CGColorOverview(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                 uint32_t frameStyle, int filled, COLORREF backColor, int layoutKind,
                                 uint32_t layoutFlags)
    : CGSkRowColumn(parent, id, state, x, y, width, height, frameStyle, filled, backColor, layoutKind, layoutFlags) {}

// Searched anew on each call; null without a bar, which the callers check.
CGColorBar* CGColorOverview::GetColorBar() const {
  return CGCast<CGColorBar>(FindChildByClass(&CGColorBar::kClassDesc));
}

CGDataDoc* CGColorOverview::Document() const {
  return CGCast<CGDataDoc>(CGFindAncestor(const_cast<CGColorOverview*>(this), &CGDataDoc::kClassDesc));
}

void CGColorOverview::OnNotify(int code, void* data) {
  switch (code) {
    case kNotifyDataRange: RefreshDataRange(Document()); return;
    case kNotifyDocumentBound: BindToCurrentGroup(Document()); return;
    case kNotifyMarks: RedrawMarkers(); return;
    default: CGSkRowColumn::OnNotify(code, data);
  }
}

void CGColorOverview::ScalePrintLayout(int scale) {
  CGSkRowColumn::ScalePrintLayout(scale);
  CGColorBar* bar = GetColorBar();
  if (!bar) return;
  const auto* spreader = CGCast<CGKtSpreader>(FindChildByClass(&CGKtSpreader::kClassDesc));
  const int64_t band = spreader ? spreader->GetPrintHeight() : 0;
  // A printed height of 600 with a spreader band of 24 leaves the bar 576. A band taller than the
  // overview gives 0, not a negative height.
  bar->SetPrintRect(CGRect64(0, 0, GetPrintWidth(), std::max<int64_t>(GetPrintHeight() - band, 0)));
}

void CGColorOverview::ApplyDataRange(CGDataDoc* doc) {
  CGColorBar* bar = GetColorBar();
  if (!bar || !doc) return;
  const int64_t n = doc->GetDataCount();
  if (auto* markers = CGCast<CGTriangles>(bar->FindChildByClass(&CGTriangles::kClassDesc))) markers->SetRange(0, n - 1);
  if (CGColorBarScreen* screen = bar->GetScreen()) {
    screen->SetDirty(1);
    if (CGColorBarCursor* cursor = screen->GetCursor()) {
      cursor->SetStart(doc->GetTimeOfDataNoSeconds(0));
      cursor->SetEnd(doc->GetTimeOfDataNoSeconds(n - 1));
    }
  }
}

// Without a document or a current group, the rows are unbound and hidden and the height stays as
// it was. The layout comes last so that it sees the row states and the height set before it.
void CGColorOverview::BindToCurrentGroup(CGDataDoc* doc) {
  CGColorBar* bar = GetColorBar();
  if (!bar) return;
  CGColorBarScreen* screen = bar->GetScreen();
  if (screen) screen->SetDirty(1);
  const CGGroupDataManager* groups = doc ? doc->GetGroupDataManager() : nullptr;
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  for (int i = 0; i < kOverviewRows; ++i) {
    CGKtChannelSetting* setting = group ? group->GetChannelSetting(i) : nullptr;
    if (screen) {
      if (CGColorBarData* row = screen->GetRow(i)) row->SetChannel(setting);
    }
    // A setting that exists but is not valid is still handed to the row, yet its bar is hidden.
    bar->SetBarState(i, setting && setting->IsValid() ? CG_STATE_ACTIVE : 0u);
  }
  if (group) SetHeight(group->GetColourOverview());
  ApplyDataRange(doc);
  bar->LayoutAll();
}

void CGColorOverview::RedrawMarkers() {
  CGColorBar* bar = GetColorBar();
  CGRoot* root = CGGetRoot(this);
  if (!bar || !root) return;
  if (auto* markers = CGCast<CGTriangles>(bar->FindChildByClass(&CGTriangles::kClassDesc)))
    root->RedrawPrimitive(markers);
}

void CGColorOverview::RefreshDataRange(CGDataDoc* doc) {
  CGColorBar* bar = GetColorBar();
  if (!bar) return;
  ApplyDataRange(doc);
  bar->LayoutAll();
  if (CGRoot* root = CGGetRoot(this)) root->RedrawPrimitive(bar);
}

// ---- The graph container

CGKtGraph::CGKtGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGSkRowColumn(parent, id, state, x, y, width, height, 0, 0, kOverviewBack, CG_LAYOUT_TOP_TO_BOTTOM,
                    CG_LAYOUT_STRETCH_LAST) {}

CGColorOverview* CGKtGraph::GetColorOverview() const {
  return CGCast<CGColorOverview>(FindChildByClass(&CGColorOverview::kClassDesc));
}

CGNgWaveform* CGKtGraph::GetWaveform() const {
  return CGCast<CGNgWaveform>(FindChildByClass(&CGNgWaveform::kClassDesc));
}

// An overview 80 pixels high at scale 6 takes 480; a printed height of 3000 then leaves the
// waveform 2520, starting at 480. Without an overview, h is 0 and the waveform gets the whole
// graph.
void CGKtGraph::ScalePrintLayout(int scale) {
  CGColorOverview* overview = GetColorOverview();
  const int64_t h = overview ? overview->GetHeight() * scale : 0;
  if (overview) overview->SetPrintPosSize(0, 0, GetPrintWidth(), h);
  if (CGNgWaveform* waveform = GetWaveform()) waveform->SetPrintPosSize(0, h, GetPrintWidth(), GetPrintHeight() - h);
}

// ---- The spreader

CGKtSpreader::CGKtSpreader(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
                           int edge, int minimum, int maximum)
    : CGPrimitive(parent, id, state, x, y, width, height),
      frameWidth_(frameWidth),
      edge_(edge),
      minimum_(minimum),
      maximum_(maximum) {}

// Each grip line is two frame widths thick. With a frame width of 1 and a horizontal bar from 100
// to 106, the lines cover 100 to 102 and 104 to 106.
void CGKtSpreader::DrawGrip(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  const int t = frameWidth_;
  RECT first = r, second = r;
  if (IsHorizontal()) {
    first.right = r.left + 2 * t;
    second.left = r.right - 2 * t;
  } else {
    first.bottom = r.top + 2 * t;
    second.top = r.bottom - 2 * t;
  }
  CGFillRect3D(dc, first, t, kGripFill, kGripLight, kGripShadow);
  CGFillRect3D(dc, second, t, kGripFill, kGripLight, kGripShadow);
}

// The edge opposite the dragged one stays fixed and anchors both limits. The maximum is applied
// before the minimum, so the minimum wins if they conflict. For the bottom edge, limits 4 and 200
// and a parent from 100 to 180, a drag of +150 gives 330, cut to 300; a drag of -100 gives 80,
// raised to 104.
void CGKtSpreader::ComputeTrackRect(const CGPoint64& start, const CGPoint64& current, RECT* out) const {
  RECT r{};
  if (const CGPrimitive* parent = ParentElement()) parent->GetRectInRoot(&r);
  const int64_t dx = current.x - start.x;
  const int64_t dy = current.y - start.y;
  const int64_t maximum = maximum_, minimum = minimum_;
  switch (edge_) {
    case kSpreaderLeft:
      r.left = ClampInt(r.left + dx);
      // The size is computed in 64 bits because the difference of two extreme int edges can
      // overflow int.
      if (int64_t{r.right} - r.left > maximum) r.left = ClampInt(r.right - maximum);
      if (int64_t{r.right} - r.left < minimum) r.left = ClampInt(r.right - minimum);
      break;
    case kSpreaderRight:
      r.right = ClampInt(r.right + dx);
      if (int64_t{r.right} - r.left > maximum) r.right = ClampInt(r.left + maximum);
      if (int64_t{r.right} - r.left < minimum) r.right = ClampInt(r.left + minimum);
      break;
    case kSpreaderTop:
      r.top = ClampInt(r.top + dy);
      if (int64_t{r.bottom} - r.top > maximum) r.top = ClampInt(r.bottom - maximum);
      if (int64_t{r.bottom} - r.top < minimum) r.top = ClampInt(r.bottom - minimum);
      break;
    default:
      r.bottom = ClampInt(r.bottom + dy);
      if (int64_t{r.bottom} - r.top > maximum) r.bottom = ClampInt(r.top + maximum);
      if (int64_t{r.bottom} - r.top < minimum) r.bottom = ClampInt(r.top + minimum);
      break;
  }
  *out = r;
}

// Erasing works only if the parent's rectangle, the limits and gDragStart are the same as when the
// outline was drawn, since the second XOR must hit the same pixels. Each ring lies one pixel
// inside the one before.
void CGKtSpreader::DrawOutline(CDC* dc, const CGPoint64& point) const {
  if (!dc) return;
  RECT r{};
  ComputeTrackRect(gDragStart, point, &r);
  CGSetClipRect(dc, r);
  for (int ring = 0; ring < 3; ++ring) {
    dc->DrawFocusRect(r);
    InflateRect(&r, -1, -1);
  }
}

void CGKtSpreader::OnMouseEnter(const CGPoint64& point) {
  if (GetState() == CG_STATE_ACTIVE) CGSetSystemCursor(this, IsHorizontal() ? IDC_SIZEWE : IDC_SIZENS);
  CGPrimitive::OnMouseEnter(point);
}

void CGKtSpreader::OnMouseLeave(const CGPoint64& point) {
  CGPrimitive::OnMouseLeave(point);
  CGSetSystemCursor(this, IDC_ARROW);
}

// The points are stored even when a DC is missing. The grip is copied to the window before the
// outline is drawn, because a later copy would overwrite the XOR-ed pixels and the next erase
// would leave marks.
void CGKtSpreader::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  gDragStart = gLastPoint = point;
  CDC* window = CGGetWindowDC(this);
  CDC* back = CGGetBackDC(this);
  if (!window || !back) return;
  ClipToVisible(window);
  ClipToVisible(back);
  DrawGripTo(back);
  BlitFromBackBuffer(window, back);
  DrawOutline(window, point);
}

void CGKtSpreader::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  // Movement across the drag axis does not change the outline, so redrawing it would only cause
  // flicker.
  if (Along(point) == Along(gLastPoint)) return;
  CDC* window = CGGetWindowDC(this);
  DrawOutline(window, gLastPoint);
  DrawOutline(window, point);
  gLastPoint = point;
}

void CGKtSpreader::RestoreArrowOutsideHost(const CGPoint64& point) const {
  const HWND host = GetHostWindow();
  if (!host) return;
  // The point is relative to the spreader; adding the spreader's origin gives the coordinates used
  // for the window lookup.
  CGPoint64 origin;
  GetOriginInRoot(&origin);
  const POINT client{ClampInt(origin.x + point.x), ClampInt(origin.y + point.y)};
  const HWND hit = ChildWindowFromPoint(host, client);
  // Outside the host, or over a child window that is not ours.
  if (!hit || hit != host) CGSetSystemCursor(this, IDC_ARROW);
}

// The outline is erased before the parent's rectangle changes, because it is computed from that
// rectangle. A release level with the press along the drag axis only repaints the bar and fires no
// event.
void CGKtSpreader::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // The outline is where it was drawn last, which need not be the release point.
  DrawOutline(CGGetWindowDC(this), gLastPoint);
  if (Along(point) == Along(gDragStart)) {
    PaintToBackBuffer();
    CopyToWindow();
    RestoreArrowOutsideHost(point);
    return;
  }
  CGPrimitive* parent = ParentElement();
  if (!parent) return;
  RECT r{};
  ComputeTrackRect(gDragStart, point, &r);
  // The tracked rectangle is in root coordinates, the parent's in its own parent's.
  CGPoint64 origin;
  parent->GetOriginInRoot(&origin);
  CGRect64 target(r.left, r.top, r.right, r.bottom);
  target.OffsetRect(-origin.x, -origin.y);
  parent->SetRect(target);
  // Guards against this spreader being destroyed during the layout and painting below; its members
  // are not used again until the check.
  CGElementGuard guard(this);
  CGPrimitive* outer = CGCast<CGPrimitive>(parent->GetParent());
  // The layout starts one level above the parent, where possible, so that the parent's siblings
  // adapt to its new size.
  CGPrimitive* relaid = outer ? outer : parent;
  relaid->LayoutAll();
  relaid->PaintToBackBuffer();
  relaid->CopyToWindow();
  if (!guard.Alive()) return;
  RestoreArrowOutsideHost(point);
  OnAction();
}

}  // namespace ost
