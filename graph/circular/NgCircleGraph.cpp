/*
 * Builds a circular trend chart from child parts and keeps them in step: screen, legend, trip
 * manager, marks, scroll bar, time axis and one value axis per ring. BuildParts comes first; the
 * setters then pass settings on to whichever parts exist. Ring axes are found by their order among
 * the children, and that index is also the group number used for selection and visibility. Layout
 * places the parts on the screen and ScalePrintLayout on paper, each giving the ring axes one
 * shared extent derived from the screen part's square. PaintParts and PrintParts draw the parts in
 * a fixed order, so later ones cover earlier ones.
 */
#include "graph/circular/NgCircleGraph.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "graph/circle/CircleData.h"
#include "graph/circle/CircleScreen.h"
#include "graph/circle/CircleTrip.h"
#include "graph/circle/CircleYAxis.h"
#include "graph/circular/NgCircleHScrollBar.h"
#include "graph/circular/NgCircleMarkManager.h"
#include "graph/circular/NgCircleSpecGridAxis.h"
#include "graph/circular/NgCircleTrendAxis.h"
#include "graph/engine/NgGraphFactory.h"
#include "graph/engine/NgLegendIF.h"
#include "graph/sources/NgChannel.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

// Finds the part of the radius between the outer margin and the inner circle. For a screen at 0 of
// height 400, margin 20 and inner radius 50, the top is 21 and the length 200 - 71 = 129, which
// ends at 150, exactly on the inner circle.
SNgRingExtent NgCircleRingExtent(int screenTop, int screenHeight, int outerMargin, int innerRadius, bool large,
                                 bool print) {
  const int e = large && !print ? 2 : 1;
  SNgRingExtent out;
  out.top = screenTop + outerMargin + e;
  out.length = screenHeight / 2 - (outerMargin + e + innerRadius);
  if (!print) out.top = std::max(out.top, large ? 56 : 28);
  // Margins that use up the whole radius would give a length of zero or less, so one row is kept.
  out.length = std::max(out.length, 1);
  return out;
}

SChannelTripSetting NgCircleTripSettingOf(const SNgYAxisSetting& record) {
  SChannelTripSetting out;
  out.exponentForm = record.exponentFlag ? 1 : 0;
  for (int j = 0; j < 4; ++j) {
    out.shown[j] = record.tripShown[j];
    out.colors[j] = record.tripColours[j];
    out.setPoints[j] = record.tripValues[j];
  }
  return out;
}

// Writes back only the four trip lines. The exponent flag and the rest of the record stay as the
// caller had them.
void NgCircleStoreTripSetting(const SChannelTripSetting& trips, SNgYAxisSetting& record) {
  for (int j = 0; j < 4; ++j) {
    record.tripShown[j] = trips.shown[j];
    record.tripColours[j] = trips.colors[j];
    record.tripValues[j] = trips.setPoints[j];
  }
}

// Places a range of samples in the middle of one revolution of r points. The result is the free
// margin before the range when it fits, and r itself when it does not or when there is no second
// end.
int64_t NgCircleCentreRange(int64_t r, int64_t a, int64_t b, bool keepEnd, int64_t& start) {
  if (b < 0) {
    start = 0;
    return r;
  }
  const int64_t span = a > b ? a - b : b - a;
  if (r >= span) {
    // With r 100 and the ends 30 and 70 the span is 40, the margin 30 and the start 0. With the
    // ends 10 and 50 the start is -20, so callers must expect a negative one.
    const int64_t around = (r - span) / 2;
    start = std::min(a, b) - around;
    return around;
  }
  // The range is longer than a revolution, so only one of its ends can be kept, and keepEnd picks
  // which.
  start = keepEnd ? b : a;
  return r;
}

CGNgCircleGraph::CGNgCircleGraph(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frame,
                                 int fontSize)
    : CGCircleGraph(parent, id, state, x, y, width, height, frame, 0, fontSize) {}

CGCircleScreen* CGNgCircleGraph::CreateScreen() { return new CGCircleScreen(this, 0, 3, 0x02808080, 0x02606060, 0); }

// Most parts are not stored here: creating them with this graph as parent makes them children, and
// the getters look them up again. Without a factory there is no legend, which is why the other
// methods test for it.
int CGNgCircleGraph::BuildParts(IGraphFactory* factory, int legendWidth, int axisCount, int displayKind) {
  CGCheckAlloc(CreateScreen(), u"circular chart");
  if (factory) {
    legend_ = factory->CreateLegendList(this, 0, 3, 0, 0, legendWidth, 0);
    if (CGCheckAlloc(legend_, u"circular chart")) {
      if (INgLegendList* list = GetLegendList()) list->BuildLegend(factory, legendWidth);
    }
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
  // The same limit sizes the fixed arrays used for pens and trip settings, so an index below it
  // fits them all.
  const int rings = std::clamp(axisCount, 0, kNgCircleMaxAxes);
  for (int i = 0; i < rings; ++i) {
    auto* axis = new CGNgCircleSpecGridAxis(this, 0, 3, 0, 12 * i + 25, 5, 10, 0x02FFFFFF);
    if (!CGCheckAlloc(axis, u"circular chart")) continue;
    // Label mode and state texts may have been set before the axes existed, so each new axis
    // receives the remembered values.
    axis->SetChartLabelMode(labelMode_);
    axis->SetChartStateTexts(stateTexts_);
  }
  if (CGCircleScreen* screen = GetScreen()) {
    // Comes after the axes and the time axis have been created, since it is given their number and
    // then the time axis itself.
    screen->Build(rings);
    screen->SetTimeAxis(GetTimeAxis());
  }
  return 1;
}

CGNgCircleTrendAxis* CGNgCircleGraph::GetNgTimeAxis() const { return CGCast<CGNgCircleTrendAxis>(GetTimeAxis()); }

// Counts ring axes only and passes over other children. An index past the last one answers null,
// which is what ends the loops over the axes in this class.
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

// Keeps the caller's array by pointer, so it must outlive its use here. SetAxisSettings reads the
// channels for their state texts, so bind them before applying settings.
void CGNgCircleGraph::BindChannels(int count, CGNgChannel* const* channels) {
  channelCount_ = channels ? std::max(count, 0) : 0;
  channels_ = channels;
  if (INgLegendList* list = GetLegendList()) list->BindChannels(channelCount_, channels);
}

// Null both when there is no legend and when the legend does not offer this interface.
INgLegendList* CGNgCircleGraph::GetLegendList() const { return dynamic_cast<INgLegendList*>(legend_); }

void CGNgCircleGraph::SetTripSettings(int n, const SNgYAxisSetting* records) {
  CGCircleTripManager* trips = GetTripManager();
  if (!trips || !records || n <= 0) return;
  n = std::min(n, kNgCircleMaxAxes);
  SChannelTripSetting converted[kNgCircleMaxAxes];
  for (int i = 0; i < n; ++i) converted[i] = NgCircleTripSettingOf(records[i]);
  trips->ApplyTripSettings(n, converted);
}

void CGNgCircleGraph::SetChannelTrips(int channel, const SNgYAxisSetting& record) {
  CGCircleTripManager* trips = GetTripManager();
  if (!trips || channel < 0 || channel >= kNgCircleMaxAxes) return;
  // The lines before the channel's keep what they hold.
  SChannelTripSetting current[kNgCircleMaxAxes];
  // Reads the lines up to and including this channel, replaces the last entry and applies them all
  // again. For channel 2, entries 0 and 1 go back as they were read and entry 2 is new.
  trips->GetTripSettings(channel + 1, current);
  current[channel] = NgCircleTripSettingOf(record);
  trips->ApplyTripSettings(channel + 1, current);
}

void CGNgCircleGraph::GetTripSettings(int n, SNgYAxisSetting* records) const {
  const CGCircleTripManager* trips = GetTripManager();
  if (!trips || !records || n <= 0) return;
  n = std::min(n, kNgCircleMaxAxes);
  SChannelTripSetting current[kNgCircleMaxAxes];
  // Starting from the caller's own records means that an entry the trip manager does not fill goes
  // back with the values it came with.
  for (int i = 0; i < n; ++i) current[i] = NgCircleTripSettingOf(records[i]);
  trips->GetTripSettings(n, current);
  for (int i = 0; i < n; ++i) NgCircleStoreTripSetting(current[i], records[i]);
}

// Null records leave the axis settings alone, while null entries clear the channels. The legend
// gets the limited channel count too, so it agrees with the screen.
void CGNgCircleGraph::SetChannels(int count, const SNgChannelDisplayState* entries, int n,
                                  const SNgYAxisSetting* records) {
  if (records) SetAxisSettings(n, records);
  if (!entries) count = 0;
  count = std::clamp(count, 0, kNgCircleMaxAxes);
  if (CGCircleScreen* screen = GetScreen()) {
    SCircleChannelDisplay pens[kNgCircleMaxAxes];
    for (int i = 0; i < count; ++i) {
      const SNgChannelDisplayState& e = entries[i];
      // An entry outside the displayed list draws against no ring.
      const bool onRing = e.axisIndex >= 0 && e.axisIndex < kNgCircleMaxAxes;
      pens[i] = SCircleChannelDisplay{static_cast<uint8_t>(e.shown ? 1 : 0),
                                      static_cast<int16_t>(onRing ? e.axisIndex : -1), e.colour};
    }
    screen->SetChannels(count, pens);
  }
  if (INgLegendList* list = GetLegendList()) list->SetChannels(count, entries, records ? n : 0, records);
}

void CGNgCircleGraph::SetSelection(int group, int channel) {
  INgLegendList* list = GetLegendList();
  // Either number may be negative and is then looked up from the other one through the legend.
  // Without a legend, group and channel are taken to be the same number.
  if (channel < 0 && list) channel = list->FindLegendEntry(group);
  if (group < 0) group = list ? list->FindGroupOfChannel(channel) : channel;
  // Kinds 1 and 2 follow the group here; the waveform area re-applies kinds 3 and 4, which read
  // its value axes.
  SetSelectedGroup(group);
  // The plot screen brings the channel's wave and alarms to the front; the ring axes keep the
  // visibility the display kind gave them.
  if (channel >= 0) {
    // Reached only with a resolved channel, so a failed lookup keeps the previously selected one.
    selectedChannel_ = channel;
    if (CGCircleScreen* screen = GetScreen()) screen->SelectData(channel);
  }
  if (list) list->SetSelection(group, channel);
}

// Changes nothing and answers false when the group has no legend entry, where SetSelection would
// still switch the group.
bool CGNgCircleGraph::SelectGroup(int group) {
  INgLegendList* list = GetLegendList();
  if (group < 0 || !list) return false;
  const int channel = list->FindLegendEntry(group);
  if (channel < 0) return false;
  SetSelection(group, channel);
  return true;
}

// The legend's own selection wins when there is one; the graph's members are used only without it.
void CGNgCircleGraph::GetSelection(int* group, int* channel) const {
  if (const INgLegendList* list = GetLegendList()) {
    list->GetLegendSelection(group, channel);
    return;
  }
  if (group) *group = group_;
  if (channel) *channel = GetSelectedChannel();
}

void CGNgCircleGraph::SetListMode(int mode) {
  if (INgLegendList* list = GetLegendList()) list->SetListMode(mode);
}

int CGNgCircleGraph::GetListMode() const {
  const INgLegendList* list = GetLegendList();
  return list ? list->GetListMode() : 0;
}

// Answers the count it was given even when there is no legend to ask, and the states are then left
// unwritten.
int CGNgCircleGraph::GetChannelStates(int n, SNgChannelDisplayState* states) {
  if (INgLegendList* list = GetLegendList(); list && states && n > 0) list->GetChannelStates(n, states);
  return n;
}

void CGNgCircleGraph::SetLabelKind(int kind) {
  if (INgLegendList* list = GetLegendList()) list->SetLabelKind(kind);
}

void CGNgCircleGraph::GetLegendItemSize(int printScale, int& width, int& height) {
  width = height = 0;
  if (INgLegendList* list = GetLegendList()) list->GetLegendItemRect(printScale, width, height);
}

// Record i belongs to ring axis i, and axes without a record are hidden. This sets the visibility
// from the records, so whichever of this and SetDisplayKind is called last decides which axes
// show.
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
    // Only a step line has texts for its two states. For other channels, and for an index outside
    // the bound ones, the strings stay empty and clear texts left from an earlier setting.
    if (c >= 0 && c < channelCount_ && channels_[c] && channels_[c]->IsStepLine()) {
      channels_[c]->GetExtraText1(&zero);
      channels_[c]->GetExtraText2(&one);
    }
    axis->SetStateTexts(zero, one);
  }
  // With null records this does nothing, so the trip lines stay even though the axes have been
  // hidden.
  SetTripSettings(n, records);
}

void CGNgCircleGraph::SetDisplayKind(int kind, int n, const bool* yVisible, const int* yNumber) {
  displayKind_ = kind;
  const int count = GetRingAxisCount();
  // A missing array or an index past its end counts as not visible.
  auto yShown = [&](int i) { return yVisible && i >= 0 && i < n && yVisible[i]; };
  switch (kind) {
    case 1:
    case 2:
      // Kinds 1 and 2 show the selected group's axis alone; a group without an axis hides them
      // all.
      for (int i = 0; i < count; ++i) GetRingAxis(i)->SetState(i == group_ ? 3 : 0);
      break;
    case 3:
      for (int i = 0; i < count; ++i) GetRingAxis(i)->SetState(yShown(i) ? 3 : 0);
      break;
    case 4: {
      const bool hasSelected = yNumber && group_ >= 0 && group_ < n;
      for (int i = 0; i < count; ++i) {
        // Shows the visible axes that share the selected group's number. With numbers 1, 2, 1 and
        // group 0 selected, axes 0 and 2 show if both are marked visible.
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
  // Kinds 3 and 4 need the caller's arrays, which are not kept, so only the first two can be
  // applied again from here.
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
  // Without a time axis a revolution counts as one point, so the division into a margin still has
  // a valid length.
  const int64_t r = GetTimeAxis() ? GetTimeAxis()->GetPointsPerRevolution() : 1;
  return NgCircleCentreRange(r, a, b, keepEnd, start);
}

void CGNgCircleGraph::Layout() {
  const CGRect64& own = Rect();
  int64_t right = own.Width(), bottom = own.Height();
  if (CGScrollBar* bar = GetScrollBar()) {
    const int64_t barHeight = bar->GetHeight();
    bar->SetPosSize(0, bottom - barHeight, right, barHeight);
    // The bar's state is read only after this update, so that the space taken from the chart
    // matches whether the bar is shown now.
    UpdateScrollBar();
    if (bar->GetState() == 3) bottom -= barHeight;
  }
  if (legend_ && (legend_->GetState() & CG_STATE_VISIBLE)) {
    const int64_t lw = CGFontSizeType::IsLarge() ? 300 : 150;
    legend_->SetBackColor(GetBackColor());
    // The legend takes the height down to the scroll bar; the label strip is cut off only
    // afterwards and so lies beside the legend, not under it.
    legend_->SetPosSize(right - lw - 2, 0, lw, bottom);
    right -= lw;
  }
  const int64_t b = CGGetBaseFontSize();
  const int64_t stripTop = bottom - b - 7;
  bottom = stripTop;
  const int64_t w = std::max<int64_t>(right, 0), h = std::max<int64_t>(bottom, 0);
  // The circle needs a square, centred in what is left. With 650 by 581 the side is 581, the
  // centre 325, 290 and the corner 35, 0.
  const int64_t d = std::min(w, h);
  const int64_t cx = w / 2, cy = h / 2;
  const int64_t x = cx - d / 2, y = cy - d / 2;
  if (GetScreen()) GetScreen()->SetPosSize(x, y, d, d);
  if (GetTimeAxis()) GetTimeAxis()->SetPosSize(x, y, d, d);
  if (marks_) marks_->SetPosSize(x, y, d, d);
  if (GetTripManager()) GetTripManager()->SetPosSize(x, y, d, d);
  CGRect64 root;
  GetRectInRoot(&root);
  // Held in root coordinates because the caption band is drawn straight into the graph's device
  // context; one pixel stays free on every side.
  labelStrip_ = RECT{static_cast<int>(root.left + 1), static_cast<int>(root.top + stripTop + 1),
                     static_cast<int>(root.left + right - 1), static_cast<int>(root.top + stripTop + b + 7 - 1)};
  CGGroup::Layout();
  // Runs last because the ring axes are placed from the screen's final rectangle.
  PlaceRingAxes();
}

void CGNgCircleGraph::PlaceRingAxes() {
  CGCircleScreen* screen = GetScreen();
  if (!screen) return;
  const CGRect64& s = screen->Rect();
  const SNgRingExtent e =
      NgCircleRingExtent(static_cast<int>(s.top), static_cast<int>(s.Height()), screen->GetOuterMargin(),
                         screen->GetInnerRadius(), CGFontSizeType::IsLarge(), false);
  ringExtent_ = e;
  // All ring axes stand on the same vertical line through the centre, with the same top and
  // length, so equal rows on different axes mean equal radii.
  const int64_t centreX = s.left + s.Width() / 2;
  for (int i = 0; CGNgCircleSpecGridAxis* axis = GetRingAxis(i); ++i) {
    axis->SetPosSize(centreX, e.top, std::max<int64_t>(axis->GetWidth(), 1), e.length);
    // An axis in any other column would not take mouse hits, as CGCircleYAxis::HitTest accepts
    // column 0 only.
    axis->SetColumn(0);
  }
}

void CGNgCircleGraph::PaintParts(CDC* dc) {
  if (!dc) return;
  CGCircleScreen* screen = GetScreen();
  // The index range is brought up to date before anything is painted, so that the time grid and
  // the curves use the same one.
  if (CGCircleTrendAxis* time = GetTimeAxis()) time->UpdateIndexRange();
  if (screen) {
    screen->Paint(dc);
    // The rings of the visible ring axes, the time grid and the trip circles.
    screen->DrawOverlays(dc);
  }
  // Marks come between the rings and the curves, so the curves stay readable over them.
  if (marks_) marks_->Paint(dc);
  if (screen) screen->PaintData(dc);
  // The scales, the selected group's on top.
  CGNgCircleSpecGridAxis* selected = GetRingAxis(group_);
  // Ring axes overlap on the centre line, so the selected one is left out here and painted after
  // the others.
  for (int i = 0; CGNgCircleSpecGridAxis* axis = GetRingAxis(i); ++i) {
    if (axis != selected && (axis->GetState() & CG_STATE_VISIBLE)) axis->DrawScaleInOwnRect(dc);
  }
  if (selected && (selected->GetState() & CG_STATE_VISIBLE)) selected->DrawScaleInOwnRect(dc);
  if (screen) screen->PaintCursor(dc);
  RECT visible;
  GetVisibleRect(&visible);
  // The captions and the legend lie outside the screen's square, so the clip is set to the graph's
  // whole visible area before they are drawn.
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
  // On paper the scales go down before the curves, the reverse of PaintParts, so printed curves
  // run over the labels.
  if (GetFirstChild()) PrintScales(dc, info);
  if (screen) {
    // Values off the scale lie outside the disc: the curves stay within the screen's square,
    // as on the screen, and the clip of the page comes back for the captions and the legend.
    const int saved = dc->SaveDC();
    RECT visible;
    screen->GetVisiblePrintRect(&visible);
    dc->IntersectClipRect(visible);
    screen->PrintData(dc, info);
    dc->RestoreDC(saved);
    screen->PrintCursor(dc, info);
  }
  if (CGCircleTrendAxis* time = GetTimeAxis()) time->PrintCaptionBand(dc, printCaptionBand_);
  if (legend_ && (legend_->GetState() & CG_STATE_VISIBLE)) legend_->PrintPaint(dc, info);
}

void CGNgCircleGraph::ScalePrintLayout(int scale) {
  // The children's print rectangles scale from their screen ones first.
  CGGroup::ScalePrintLayout(scale);
  const int s = std::max(scale, 1);
  const CGRect64& p = PrintRect();
  const int64_t pw = std::max<int64_t>(p.Width(), 0), ph = std::max<int64_t>(p.Height(), 0);
  const int64_t f = GetFontSize();
  // The legend on the right, as wide as its widest label or item.
  int64_t legendWidth = 0;
  legendShrunk_ = false;
  INgLegendList* list = GetLegendList();
  if (list && legend_ && (legend_->GetState() & CG_STATE_VISIBLE)) {
    int itemWidth = 0, itemHeight = 0;
    list->GetLegendItemRect(s, itemWidth, itemHeight);
    // A negative answer from the legend counts as no entries, which keeps the height needed from
    // shrinking.
    const int64_t entries = std::max(list->GetChannelLegendValue(1), 0);
    // One scaled line of text plus the entries must fit the page height. At scale 4 with font size
    // 12, 20 entries of height 50 need 48 + 1000 = 1048; on a shorter page the items are measured
    // again at int(2.64) = 2.
    if (ph < s * f + entries * int64_t{itemHeight}) {
      // Two thirds of the scale, never below 1.
      list->GetLegendItemRect(std::max(static_cast<int>(s * 0.66), 1), itemWidth, itemHeight);
      legendShrunk_ = true;
    }
    legendWidth = std::max<int64_t>({list->GetLabelWidth(), itemWidth, 0});
    legend_->SetPrintPosSize(legendWidth > pw ? pw : pw - legendWidth, 0, legendWidth, ph);
  }
  // The label strip under the circle; the legend's width and the strip's height are not scaled.
  const int64_t b = CGGetBaseFontSize();
  const int64_t stripTop = ph - b - 7, stripRight = std::max<int64_t>(0, pw - legendWidth);
  int64_t width = stripRight, height = std::max<int64_t>(stripTop, 0);
  // Room for the time labels above and below a square that would fill the height.
  const int64_t a = s * f, t = height - width;
  // Here t is the spare height over the width. With a text line of 48 and a strip 1000 wide, a
  // height of 900 gives t = -100 and drops to 852, which becomes the side; a height of 1060 gives
  // t = 60 and drops by 36 to 1024, so the width still limits the side to 1000.
  if (t < 0) {
    height -= a;
  } else if (t < a) {
    height -= a - t;
  } else if (t < 2 * a) {
    height -= 2 * a - t;
  }
  width = std::max<int64_t>(width, 0), height = std::max<int64_t>(height, 0);
  const int64_t side = std::min(width, height);
  const int64_t x = width / 2 - side / 2, y = height / 2 - side / 2;
  // The value axes keep their place on the square's centre line as the square moves.
  if (CGCircleScreen* screen = GetScreen()) {
    // Taken before the loop below gives the screen its new square, because the shift is measured
    // from the old centre.
    const CGRect64 scaled = screen->PrintRect();
    const int64_t dy = (y + side / 2) - (scaled.top + scaled.bottom) / 2;
    // Moves every value axis among the children, not just the ring axes; those get their final
    // extent in PlacePrintParts.
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (CGCircleYAxis* axis = CGCast<CGCircleYAxis>(c))
        axis->MovePrintTo(axis->PrintRect().left, axis->PrintRect().top + dy);
    }
  }
  // These parts share one square, so that curves, time grid, trip circles and marks have the same
  // centre and radius. A part that was not created is passed over.
  for (CGPrimitive* part : std::initializer_list<CGPrimitive*>{GetScreen(), GetTimeAxis(), GetTripManager(), marks_}) {
    if (part) part->SetPrintPosSize(x, y, side, side);
  }
  // The strip on the page, shrunk by the scale on every side.
  CGRect64 root;
  GetPrintRectInRoot(&root);
  printCaptionBand_ = RECT{static_cast<int>(root.left + s), static_cast<int>(root.top + stripTop + s),
                           static_cast<int>(root.left + stripRight - s), static_cast<int>(root.top + ph - s)};
  PlacePrintParts();
}

void CGNgCircleGraph::ScalePrintLayoutAll(int scale) {
  // The children scale their own print rectangles first; the shared extent is placed last.
  CGCircleGraph::ScalePrintLayoutAll(scale);
  PlacePrintParts();
}

// Called at the end of both print scaling methods, since scaling the children changes the
// rectangles it sets. It needs the screen's print square and print margins to be final.
void CGNgCircleGraph::PlacePrintParts() {
  CGCircleScreen* screen = GetScreen();
  if (!screen) return;
  const CGRect64& r = screen->PrintRect();
  if (marks_) marks_->SetPrintPosSize(r.left, r.top, r.Width(), r.Height());
  // The ring axes share one extent on the printed upper radius, without the screen's minimum.
  const SNgRingExtent e = NgCircleRingExtent(static_cast<int>(r.top), static_cast<int>(r.Height()),
                                             screen->GetPrintOuterMargin(), screen->GetPrintInnerRadius(), false, true);
  printRingExtent_ = e;
  for (int i = 0; CGNgCircleSpecGridAxis* axis = GetRingAxis(i); ++i) {
    const CGRect64& p = axis->PrintRect();
    // Only top and length are replaced. The left edge and the width keep what the scaling gave
    // them, with at least one pixel of width.
    axis->SetPrintPosSize(p.left, e.top, std::max<int64_t>(p.Width(), 1), e.length);
  }
}

void CGNgCircleGraph::SetBackColor(COLORREF color) {
  CGCircleGraph::SetBackColor(color);
  // The legend has a background of its own and would otherwise keep the old colour until the next
  // Layout.
  if (legend_) legend_->SetBackColor(color);
}

void CGNgCircleGraph::SetForeColor(COLORREF color) {
  if (GetScreen()) GetScreen()->SetForeColor(color);
}

}  // namespace ost
