#include "graph/circular/NgCircleGraph.h"

#include <algorithm>
#include <cstdlib>

#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrip.h"
#include "graph/circular/NgCircleHScrollBar.h"
#include "graph/circular/NgCircleMarkManager.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/sources/NgChannel.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

SNgRingExtent NgCircleRingExtent(int screenTop, int screenHeight, int outerMargin, int innerRadius, bool large,
                                 bool print) {
  const int e = large && !print ? 2 : 1;
  SNgRingExtent out;
  out.top = screenTop + outerMargin + e;
  out.length = screenHeight / 2 - (outerMargin + e + innerRadius);
  if (!print) out.top = std::max(out.top, large ? 56 : 28);
  out.length = std::max(out.length, 1);
  return out;
}

int64_t NgCircleCentreRange(int64_t r, int64_t a, int64_t b, bool keepEnd, int64_t& start) {
  if (b < 0) {
    start = 0;
    return r;
  }
  const int64_t span = a > b ? a - b : b - a;
  if (r >= span) {
    const int64_t around = (r - span) / 2;
    start = std::min(a, b) - around;
    return around;
  }
  start = keepEnd ? b : a;
  return r;
}

CGNgCircleGraph::CGNgCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frame,
                                 int fontSize)
    : CGCircleGraph(parent, id, state, x, y, width, height, frame, 0, fontSize) {}

CGCircleScreen* CGNgCircleGraph::CreateScreen() { return new CGCircleScreen(this, 0, 3, 0x02808080, 0x02606060, 0); }

int CGNgCircleGraph::BuildParts(IGraphFactory* factory, int legendWidth, int axisCount, int displayKind) {
  CGCheckAlloc(CreateScreen(), u"circular chart");
  if (factory) {
    legend_ = factory->CreateLegendList(this, 0, 3, 0, 0, legendWidth, 0);
    CGCheckAlloc(legend_, u"circular chart");
  }
  auto* trips = new CGCircleTripManager(this, 0, 3, 0, 0, 60, 20, 1);
  CGCheckAlloc(trips, u"circular chart");
  displayKind_ = displayKind;
  marks_ = new CGNgCircleMarkManager(this, 0, 3, 1, 1, 100, GetFontSize() + 4);
  CGCheckAlloc(marks_, u"circular chart");
  auto* bar = new CGNgCircleHScrollBar(this, 0, 3, 0, 0, 100, 16, 10);
  if (CGCheckAlloc(bar, u"circular chart")) {
    bar->CreateParts(1);
    bar->SetSize(bar->GetWidth(), 16);
    SetScrollBar(bar);
  }
  auto* time = new CGNgCircleTrendAxis(this, 0, 3, 0, 0, 100, 8, 0x02FFFFFF, 0, 0);
  if (CGCheckAlloc(time, u"circular chart")) time->SetMode(CG_TIME_ABSOLUTE);
  const int rings = std::clamp(axisCount, 0, kNgCircleMaxAxes);
  for (int i = 0; i < rings; ++i) {
    auto* axis = new CGNgCircleSpecGridAxis(this, 0, 3, 0, 12 * i + 25, 5, 10, 0x02FFFFFF);
    if (!CGCheckAlloc(axis, u"circular chart")) continue;
    axis->SetChartLabelMode(labelMode_);
    axis->SetChartStateTexts(stateTexts_);
  }
  if (CGCircleScreen* screen = GetScreen()) {
    screen->Build(rings);
    screen->SetTimeAxis(GetTimeAxis());
  }
  return 1;
}

CGNgCircleTrendAxis* CGNgCircleGraph::GetNgTimeAxis() const { return CGCast<CGNgCircleTrendAxis>(GetTimeAxis()); }

CGNgCircleSpecGridAxis* CGNgCircleGraph::GetRingAxis(int i) const {
  if (i < 0) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGNgCircleSpecGridAxis* axis = CGCast<CGNgCircleSpecGridAxis>(c)) {
      if (i-- == 0) return axis;
    }
  }
  return nullptr;
}

int CGNgCircleGraph::GetRingAxisCount() const {
  int n = 0;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) n += CGCast<CGNgCircleSpecGridAxis>(c) ? 1 : 0;
  return n;
}

void CGNgCircleGraph::BindChannels(int count, CGNgChannel* const* channels) {
  channelCount_ = channels ? std::max(count, 0) : 0;
  channels_ = channels;
}

void CGNgCircleGraph::SetAxisSettings(int n, const SNgYAxisSetting* records) {
  if (!records) n = 0;
  for (int i = 0; i < kNgCircleMaxAxes; ++i) {
    CGNgCircleSpecGridAxis* axis = GetRingAxis(i);
    if (!axis) break;
    if (i >= n) {
      axis->SetState(0);
      continue;
    }
    const SNgYAxisSetting& r = records[i];
    axis->ApplySettings(r, r.gridDensity);
    axis->SetState(r.shown ? 3 : 0);
    const int c = r.channelIndex;
    CString zero, one;
    if (c >= 0 && c < channelCount_ && channels_[c] && channels_[c]->IsStepLine()) {
      channels_[c]->GetExtraText1(&zero);
      channels_[c]->GetExtraText2(&one);
    }
    axis->SetStateTexts(zero, one);
  }
}

void CGNgCircleGraph::SetDisplayKind(int kind, int n, const bool* yVisible, const int* yNumber) {
  displayKind_ = kind;
  const int count = GetRingAxisCount();
  auto yShown = [&](int i) { return yVisible && i >= 0 && i < n && yVisible[i]; };
  switch (kind) {
    case 1:
    case 2:
      for (int i = 0; i < count; ++i) GetRingAxis(i)->SetState(i == group_ ? 3 : 0);
      break;
    case 3:
      for (int i = 0; i < count; ++i) GetRingAxis(i)->SetState(yShown(i) ? 3 : 0);
      break;
    case 4: {
      const bool hasSelected = yNumber && group_ >= 0 && group_ < n;
      for (int i = 0; i < count; ++i) {
        const bool on = hasSelected && yShown(i) && yNumber[i] == yNumber[group_];
        GetRingAxis(i)->SetState(on ? 3 : 0);
      }
      break;
    }
    default: break;
  }
}

void CGNgCircleGraph::SetSelectedGroup(int group) {
  group_ = group;
  if (displayKind_ == 1 || displayKind_ == 2) SetDisplayKind(displayKind_);
  if (marks_) marks_->SelectGroup(group);
}

void CGNgCircleGraph::SetLabelMode(int mode) {
  labelMode_ = mode;
  for (int i = 0; CGNgCircleSpecGridAxis* axis = GetRingAxis(i); ++i) axis->SetChartLabelMode(mode);
}

void CGNgCircleGraph::SetStateTextFlag(bool on) {
  stateTexts_ = on;
  for (int i = 0; CGNgCircleSpecGridAxis* axis = GetRingAxis(i); ++i) axis->SetChartStateTexts(on);
}

void CGNgCircleGraph::SetLegendVisible(bool on) {
  if (legend_) legend_->SetState(on ? 3 : 0);
}

void CGNgCircleGraph::RecolorMarks(int n, const COLORREF* colours) {
  if (marks_) marks_->RecolorMarks(n, colours);
}

void CGNgCircleGraph::SetTimeWindow(int64_t first, int64_t last, int64_t printFirst, int64_t printLast) {
  if (CGNgCircleTrendAxis* axis = GetNgTimeAxis()) {
    axis->SetWindow(first, last);
    axis->SetPrintedRange(printFirst, printLast);
  }
}

int64_t CGNgCircleGraph::CentreRange(int64_t a, int64_t b, bool keepEnd, int64_t& start) const {
  const int64_t r = GetTimeAxis() ? GetTimeAxis()->GetPointsPerRevolution() : 1;
  return NgCircleCentreRange(r, a, b, keepEnd, start);
}

void CGNgCircleGraph::Layout() {
  const CGRect64& own = Rect();
  int64_t right = own.Width(), bottom = own.Height();
  if (CGScrollBar* bar = GetScrollBar()) {
    const int64_t barHeight = bar->GetHeight();
    bar->SetPosSize(0, bottom - barHeight, right, barHeight);
    UpdateScrollBar();
    if (bar->GetState() == 3) bottom -= barHeight;
  }
  if (legend_ && (legend_->GetState() & CG_STATE_VISIBLE)) {
    const int64_t lw = CGFontSizeType::IsLarge() ? 300 : 150;
    legend_->SetBackColor(GetBackColor());
    legend_->SetPosSize(right - lw - 2, 0, lw, bottom);
    right -= lw;
  }
  const int64_t b = CGGetBaseFontSize();
  const int64_t stripTop = bottom - b - 7;
  bottom = stripTop;
  const int64_t w = std::max<int64_t>(right, 0), h = std::max<int64_t>(bottom, 0);
  const int64_t d = std::min(w, h);
  const int64_t cx = w / 2, cy = h / 2;
  const int64_t x = cx - d / 2, y = cy - d / 2;
  if (GetScreen()) GetScreen()->SetPosSize(x, y, d, d);
  if (GetTimeAxis()) GetTimeAxis()->SetPosSize(x, y, d, d);
  if (marks_) marks_->SetPosSize(x, y, d, d);
  if (GetTripManager()) GetTripManager()->SetPosSize(x, y, d, d);
  CGRect64 root;
  GetRectInRoot(&root);
  labelStrip_ = RECT{static_cast<int>(root.left + 1), static_cast<int>(root.top + stripTop + 1),
                     static_cast<int>(root.left + right - 1), static_cast<int>(root.top + stripTop + b + 7 - 1)};
  CGGroup::Layout();
  PlaceRingAxes();
}

void CGNgCircleGraph::PlaceRingAxes() {
  CGCircleScreen* screen = GetScreen();
  if (!screen) return;
  const CGRect64& s = screen->Rect();
  const SNgRingExtent e =
      NgCircleRingExtent(static_cast<int>(s.top), static_cast<int>(s.Height()), screen->GetOuterMargin(),
                         screen->GetInnerRadius(), CGFontSizeType::IsLarge(), false);
  const int64_t centreX = s.left + s.Width() / 2;
  for (int i = 0; CGNgCircleSpecGridAxis* axis = GetRingAxis(i); ++i) {
    axis->SetPosSize(centreX, e.top, std::max<int64_t>(axis->GetWidth(), 1), e.length);
    axis->SetColumn(0);
  }
}

void CGNgCircleGraph::PaintParts(CDC* dc) {
  if (!dc) return;
  CGCircleScreen* screen = GetScreen();
  if (CGCircleTrendAxis* time = GetTimeAxis()) time->UpdateIndexRange();
  if (screen) {
    screen->Paint(dc);
    // The rings of the visible ring axes, the time grid and the trip circles.
    screen->DrawOverlays(dc);
  }
  if (marks_) marks_->Paint(dc);
  if (screen) screen->PaintData(dc);
  // The scales, the selected group's on top.
  CGNgCircleSpecGridAxis* selected = GetRingAxis(group_);
  for (int i = 0; CGNgCircleSpecGridAxis* axis = GetRingAxis(i); ++i) {
    if (axis != selected && (axis->GetState() & CG_STATE_VISIBLE)) axis->DrawScaleInOwnRect(dc);
  }
  if (selected && (selected->GetState() & CG_STATE_VISIBLE)) selected->DrawScaleInOwnRect(dc);
  if (screen) screen->PaintCursor(dc);
  RECT visible;
  GetVisibleRect(&visible);
  CGSetClipRect(dc, visible);
  if (CGCircleTrendAxis* time = GetTimeAxis()) time->DrawCaptionBand(dc, labelStrip_);
  if (legend_ && (legend_->GetState() & CG_STATE_VISIBLE)) legend_->Paint(dc);
}

void CGNgCircleGraph::PrintParts(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  CGCircleScreen* screen = GetScreen();
  if (screen) {
    screen->PrintPaint(dc, info);
    screen->PrintOverlays(dc, info);
  }
  if (marks_) marks_->PrintPaint(dc, info);
  if (GetFirstChild()) PrintScales(dc, info);
  if (screen) {
    screen->PrintData(dc, info);
    screen->PrintCursor(dc, info);
  }
  if (CGCircleTrendAxis* time = GetTimeAxis()) time->PrintCaptionBand(dc, printCaptionBand_);
  if (legend_ && (legend_->GetState() & CG_STATE_VISIBLE)) legend_->PrintPaint(dc, info);
}

void CGNgCircleGraph::ScalePrintLayout(int scale) {
  CGCircleGraph::ScalePrintLayout(scale);
  PlacePrintParts();
}

void CGNgCircleGraph::ScalePrintLayoutAll(int scale) {
  // The children scale their own print rectangles first; the shared extent is placed last.
  CGCircleGraph::ScalePrintLayoutAll(scale);
  PlacePrintParts();
}

void CGNgCircleGraph::PlacePrintParts() {
  CGCircleScreen* screen = GetScreen();
  if (!screen) return;
  const CGRect64& r = screen->PrintRect();
  if (marks_) marks_->SetPrintPosSize(r.left, r.top, r.Width(), r.Height());
  // The ring axes share one extent on the printed upper radius, without the screen's minimum.
  const SNgRingExtent e = NgCircleRingExtent(static_cast<int>(r.top), static_cast<int>(r.Height()),
                                             screen->GetPrintOuterMargin(), screen->GetPrintInnerRadius(), false, true);
  for (int i = 0; CGNgCircleSpecGridAxis* axis = GetRingAxis(i); ++i) {
    const CGRect64& p = axis->PrintRect();
    axis->SetPrintPosSize(p.left, e.top, std::max<int64_t>(p.Width(), 1), e.length);
  }
}

void CGNgCircleGraph::SetBackColor(COLORREF color) {
  CGCircleGraph::SetBackColor(color);
  if (legend_) legend_->SetBackColor(color);
}

void CGNgCircleGraph::SetForeColor(COLORREF color) {
  if (GetScreen()) GetScreen()->SetForeColor(color);
}

}  // namespace ost
