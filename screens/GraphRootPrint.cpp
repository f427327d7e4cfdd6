// The graph root's printing: the job's start, the page layout under the page header (the frame's
// panels, the image strip, the graph), the time window of each page and the runner's entries.
#include <algorithm>
#include <cstdint>

#include "foundation/lang/LangStrings.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/overlays/NgWaveform.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/params/PrintParam.h"
#include "model/params/ZezaDurarParam.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/window/Window.h"
#include "screens/GraphImagePrinter.h"
#include "screens/GraphPrintPanels.h"
#include "screens/GraphRoot.h"
#include "screens/PrintHeader.h"
#include "screens/PrintPageSpans.h"
#include "ui/framework/Core.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/Root.h"
#include "ui/framework/UiFonts.h"

namespace ost {
namespace {

constexpr unsigned kStringRangeBeyondData = 6032;
constexpr unsigned kStringProductTitle = 802;

// Neither pointer is owned or deleted here. A null or hidden panel takes no room on the page and
// is not painted; every use goes through Shown or its own null test.
IGraphPrintPanel* g_cursorPanel = nullptr;
IGraphPrintPanel* g_statisticsPanel = nullptr;

double Seconds(const SPreciseTime& t) { return PreciseTimeToSeconds(t); }

// Any index is accepted: one outside the table takes the nearest row, so -3 reads row 0. The table
// holds milliseconds and the callers work in seconds, so an entry of 500 returns 0.5.
double PrintGridSeconds(int index) {
  const int row = std::clamp(index, 0, STimeAxisParam::kGridIntervalCount - 1);
  return STimeAxisParam::kGridIntervalsMs[row] / 1000.0;
}

bool Shown(const IGraphPrintPanel* panel) { return panel && panel->IsShown(); }

}  // namespace

void SetGraphPrintPanels(IGraphPrintPanel* cursorValues, IGraphPrintPanel* statistics) {
  g_cursorPanel = cursorValues;
  g_statisticsPanel = statistics;
}
IGraphPrintPanel* GetCursorValuePrintPanel() { return g_cursorPanel; }
IGraphPrintPanel* GetStatisticsGraphPrintPanel() { return g_statisticsPanel; }

// True means the job may go on: there is no document, the range lies within the data, or the user
// pressed OK in the warning. The count is raised to at least 1 before the last data time is asked
// for.
bool CGGraphRoot::CheckPrintRange() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return true;
  SPreciseTime start, end;
  doc->GetPrintRangeTimes(start, end);
  const int64_t count = std::max<int64_t>(doc->GetDataCount(), 1);
  const SPreciseTime first = doc->GetStartTime(), last = doc->GetLastDataTime(count);
  // A range that starts exactly at the first data time and ends exactly at the last one passes
  // without the message.
  if (!PreciseTimeLess(start, first) && !PreciseTimeGreater(end, last)) return true;
  return MessageBoxEx(CGGetMainWindow(), LoadLangString(kStringRangeBeyondData), LoadLangString(kStringProductTitle),
                      MB_OKCANCEL | MB_ICONWARNING, LANGIDFROMLCID(GetThreadLocale())) == IDOK;
}

// Copies the stored print settings into the waveform. It runs at the job's start and again for
// each page, after the page's group is selected and before the layout is scaled. Without a DC the
// resolution counts as 0.
void CGGraphRoot::LayoutForPrint(CDC* dc) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  const SPrintParam& print = doc->GetPrintParamRecord();
  SetPrintFontSizeAll(GetPrintFontPixels(print.GetFontHeight(), dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0));
  if (CGNgWaveform* area = GetWaveform()) {
    area->SetPrintTickStep(PrintGridSeconds(print.GetGrid()));
    area->SetPrintGridDensity(print.GetSubGrid());
    area->SetPrintColumnCount(print.GetYAxisNumber());
    const int width = GetPrintLineWidth(dc, print.GetLineWidth());
    area->SetPrintLineWidths(width, width, width, width);
    area->SetLegendLayoutKind(static_cast<int16_t>(print.GetLegendPosition()));
    area->SetCursorPrintBoxMode(print.GetShowFlag());
    const uint32_t* colours = print.GetMarkColors();
    const COLORREF marks[2] = {colours[0], colours[1]};
    area->SetMarkPrintColours(2, marks);
  }
  CGSetColorPrint(print.GetColorMode() != 0);
}

void CGGraphRoot::Print(CDC* dc, CPrintInfo* info) {
  // A job runs in the Normal mode: the tree takes its fonts before it is laid out on paper (a
  // Large window gets its own back with the notification at the job's end).
  ApplyUiFontToTree(this);
  CGDataDoc* doc = GetDataDoc();
  const int dpiY = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0;
  const int fontHeight = doc ? doc->GetPrintParamRecord().GetFontHeight() : 2;
  SetPrintFontSizeAll(GetPrintFontPixels(fontHeight, dpiY));
  // PrintContents selects the group of each page it prints, so the group current before the job is
  // saved first.
  SaveCurrentGroup();
  BeginPrintJob(dc, nullptr);
  // The page count is taken at the printer's own scale, the pages drawn at the stored one.
  CGSetPrintScale(GetPrintScale(dc));
  const int total = GetTotalPageCount(dc);
  // A count of 0 still gives one page, and a huge one stops at kMaxPrintJobPages before it becomes
  // unsigned.
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::clamp(total, 1, kMaxPrintJobPages)));
  if (doc && doc->GetPrintParamRecord().GetFixedPageSize())
    CGSetPrintScale(std::max(1, doc->GetPrintParamRecord().GetOutputScale()));
}

// The address of `params` is kept for the whole job and read again on each page, so the object
// must outlive the last page printed.
void CGGraphRoot::BeginZezaDurar(CDC* dc, CPrintInfo*, const SZezaDurarParam& params) { BeginPrintJob(dc, &params); }

// Sets up what both kinds of job share: base font size, print scale, margins, print rectangle and
// page number band. A null `params` marks a plain job, for which PrintContents skips the extra
// settings.
void CGGraphRoot::BeginPrintJob(CDC* dc, const SZezaDurarParam* params) {
  CGDataDoc* doc = GetDataDoc();
  zezaParams_ = params;
  // The job prints in the sizes of the mode it runs in (Normal for every job).
  printBaseFontSize_ = CGGetBaseFontSize();
  const int dpiX = dc ? dc->GetDeviceCaps(LOGPIXELSX) : 0;
  const int dpiY = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0;
  const int fontHeight = doc ? doc->GetPrintParamRecord().GetFontHeight() : 2;
  SetPrintFontSizeAll(GetPrintFontPixels(fontHeight, dpiY));
  int scale = GetPrintScale(dc);
  int width = dc ? dc->GetDeviceCaps(HORZRES) : 0;
  int height = dc ? dc->GetDeviceCaps(VERTRES) : 0;
  // Half an inch, taken from the horizontal resolution on an upright page and from the vertical
  // one otherwise: 600 dpi gives 300 pixels. It is worked out again below because the document's
  // page size can turn the page the other way.
  int margin = (width < height ? dpiX : dpiY) / 2;
  if (doc) {
    const SPrintParam& print = doc->GetPrintParamRecord();
    width = print.GetPageWidth(dc);
    height = print.GetPageHeight(dc);
    margin = (width < height ? dpiX : dpiY) / 2;
    // A stored output scale comes from a settings file: at least 1.
    if (print.GetFixedPageSize()) {
      margin = 0;
      scale = std::max(1, print.GetOutputScale());
    }
  }
  CGSetPrintScale(scale);
  if (auto* header = CGCast<CGPrintHeader>(FindChildByClass(&CGPrintHeader::kClassDesc)))
    header->SetPrintResolution(dpiY);
  // A page narrower or lower than its margin gives an empty rectangle, not an inverted one: width
  // 400 with margin 300 would put the right edge at 100, so it becomes 300.
  const int right = std::max(margin, width - margin), bottom = std::max(margin, height - margin);
  SetPrintRect(CGRect64{margin, margin, right, bottom});
  // One text line at print scale below the top margin: margin 300, font size 12 and scale 5 end
  // the band at 360. The 64-bit product is capped before it is cast back to int.
  const int64_t band = int64_t{margin} + int64_t{printBaseFontSize_} * scale;
  SetPageNumberRect(RECT{margin, margin, right, static_cast<int>(std::min<int64_t>(band, INT32_MAX))});
  LayoutForPrint(dc);
  if (params) ApplyZezaDurarParams(dc, *params);
}

// Stacks the page from top to bottom: header, panels, image strip, then the graph in whatever
// height is left. Positions are relative to the root's print rectangle except for the panels,
// which `place` shifts to page coordinates.
void CGGraphRoot::ScalePrintLayout(int scale) {
  // Half a text line at print scale, 30 for font size 12 and scale 5. Outside a job
  // printBaseFontSize_ may still be 0, and then the current font size serves.
  const int64_t gap = int64_t{printBaseFontSize_ ? printBaseFontSize_ : CGGetBaseFontSize()} * scale / 2;
  const int64_t width = GetPrintWidth(), height = GetPrintHeight();
  int64_t headerHeight = 0;
  if (auto* header = CGCast<CGPrintHeader>(FindChildByClass(&CGPrintHeader::kClassDesc))) {
    const bool shown = GetPrintHeader() != 0;
    header->SetState(shown ? CG_STATE_ACTIVE : 0);
    // The header starts with height 0 and its height is read back after its own layout has run; a
    // hidden header leaves headerHeight at 0.
    header->SetPrintPosSize(0, 0, shown ? width : 0, 0);
    if (shown) {
      header->ScalePrintLayout(scale);
      headerHeight = header->GetPrintHeight();
    }
  }
  CGPrimitive* controller = pages_;
  auto* images = CGCast<CGGraphImagePrinter>(FindChildByClass(&CGGraphImagePrinter::kClassDesc));
  // Cleared for each layout and set by `place` when a panel is cut. ApplyPageTimeWindow reads it,
  // so the layout has to run before the time window is chosen.
  panelOverflow_ = false;
  if (!controller) {
    if (images) images->SetState(0);
    return;
  }
  int64_t top = std::min(headerHeight + gap, height);
  const int64_t bottom = height;
  // Panels print in page coordinates: the root's print rectangle starts at its margin.
  const CGRect64& page = PrintRect();
  const int64_t x0 = 0, y0 = top;
  int64_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  const auto place = [&](IGraphPrintPanel* panel, int64_t x, int64_t y, int64_t w, int64_t h) {
    int64_t b = y + h;
    if (b > bottom) {
      // A panel that would pass the page's bottom is cut there, and one that starts below it gets
      // height 0.
      b = std::max(y, bottom);
      panelOverflow_ = true;
    }
    panel->PlaceForPrint(RECT{static_cast<int>(page.left + x), static_cast<int>(page.top + y),
                              static_cast<int>(page.left + x + w), static_cast<int>(page.top + b)},
                         scale);
  };
  if (IGraphPrintPanel* cursor = g_cursorPanel; Shown(cursor)) {
    const SIZE size = cursor->GetPrintSize(scale);
    w1 = std::max<int64_t>(size.cx, 0);
    h1 = std::max<int64_t>(size.cy, 0);
    place(cursor, x0, y0, w1, h1);
  }
  if (IGraphPrintPanel* statistics = g_statisticsPanel; Shown(statistics)) {
    const SIZE size = statistics->GetPrintSize(scale);
    w2 = std::max<int64_t>(size.cx, 0);
    h2 = std::max<int64_t>(size.cy, 0);
    int64_t x = x0, y = y0;
    if (w1 != 0 && h1 != 0) {
      // The second panel goes beside the first if both and the gap fit, otherwise below it. With
      // width 1000 and gap 30, widths 600 and 450 need 1080, so the second goes below.
      if (w1 + w2 + gap > width)
        y += h1 + gap;
      else
        x += w1 + gap;
    }
    place(statistics, x, y, w2, h2);
  }
  // The same width test as for the placement, and the two must stay alike. Heights 200 and 100
  // with gap 30 move `top` by 330 when stacked and by 230 side by side. With one panel the other's
  // height is 0, so both branches agree.
  if (h1 + h2 > 0) top += (w1 + w2 + gap > width ? h1 + h2 : std::max(h1, h2)) + gap;
  top = std::min(top, bottom);

  CGDataDoc* doc = GetDataDoc();
  CGNgImageInfoGroup* group = images ? images->GetImages() : nullptr;
  if (doc && doc->HasImageMarks() && group) {
    SPreciseTime start, end;
    doc->GetPrintRangeTimesSnapped(start, end);
    group->SetTimeRange(start, end);
  }
  const int64_t rest = bottom - top;
  if (images) {
    // Only pictures take room: image marks whose pictures do not decode would leave the share
    // blank between the header and the graph.
    if (!panelOverflow_ && rest > 0 && width > 0 && group && images->FirstPicture()) {
      const int occupation = doc ? static_cast<uint16_t>(doc->GetPrintParamRecord().GetImageMarkOccupation()) : 0;
      // The setting is a percentage of the height left: 30 of 800 gives a strip of 240. A value
      // above 100 is held to the whole rest, which leaves the graph a height of 0.
      const int64_t strip = std::min<int64_t>(rest * occupation / 100, rest);
      images->SetState(CG_STATE_ACTIVE);
      images->SetPrintPosSize(0, top, width, strip);
      top += strip;
    } else {
      images->SetState(0);
    }
  }
  controller->SetPrintPosSize(0, top, width, bottom - top);
}

// Chooses the part of the print range that the page shows. It must follow LayoutForPrint and the
// layout: it needs the plot's print width and panelOverflow_, and its one-page branch replaces the
// tick step and grid density set there.
void CGGraphRoot::ApplyPageTimeWindow(CDC* dc, CPrintInfo* info) {
  CGNgWaveform* area = GetWaveform();
  CGDataDoc* doc = GetDataDoc();
  if (!area || !doc) return;
  const SPrintParam& print = doc->GetPrintParamRecord();
  SPreciseTime rangeStart, rangeEnd;
  doc->GetPrintRangeTimes(rangeStart, rangeEnd);
  SPreciseTime start = rangeStart, end = rangeEnd, drawnEnd = rangeEnd;
  const int width = area->GetTimeAxisPrintWidth();
  // A group printed on one page (outside page mode, without a plot width, or with a cut panel)
  // shows the whole range.
  if (print.GetPageMode() != 0 && width > 0 && !panelOverflow_) {
    const double divisions = GetPlotDivisions(width, dc ? dc->GetDeviceCaps(LOGPIXELSX) : 0);
    const double length = Seconds(rangeEnd) - Seconds(rangeStart);
    // The window is computed in seconds from the start of the range, from 0.0 to its length, and
    // added back to the precise start time afterwards.
    const SPrintPageSpan span = PrintPageWindow(0.0, length, GetPageInGroup(info), divisions,
                                                PrintGridSeconds(print.GetGrid()), GetDivisionInterval());
    start = PreciseTimeAddSeconds(rangeStart, span.start);
    end = PreciseTimeAddSeconds(rangeStart, span.end);
    // Once the span reaches the full length, the exact end time is used, so that a round trip
    // through seconds cannot shift it.
    drawnEnd = span.drawnEnd >= length ? rangeEnd : PreciseTimeAddSeconds(rangeStart, span.drawnEnd);
  } else {
    area->SetPrintTickStep(PickGridInterval(Seconds(rangeStart), Seconds(rangeEnd)));
    area->SetPrintGridDensity(doc->GetDisplayParams().GetTimeAxisParam().GetTAxisGridDensity());
  }
  // The first pair is the page's whole window; the second stops at drawnEnd, and the image data
  // gets that same shorter span.
  area->SetPrintSpans(start, end, start, drawnEnd);
  if (doc->HasImageMarks())
    if (CImageDataManager* images = doc->GetImageDataManager()) images->SetTimeRange(start, drawnEnd);
}

// Prints one page. The order matters: select the group, apply the settings to it, lay out, clip,
// choose the time window from the finished layout, then paint.
void CGGraphRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  if (!HasPrintGroups()) return;
  SelectGroupOfPage(info);
  LayoutForPrint(dc);
  if (zezaParams_) {
    ApplyZezaDurarParams(dc, *zezaParams_);
    RefreshStatisticsPanel();
  }
  ScalePrintLayoutAll(CGGetPrintScale());
  // The page is clipped to the root while it prints and ends with the clip it started with.
  const int saved = dc ? dc->SaveDC() : 0;
  ClipToVisiblePrint(dc);
  ApplyPageTimeWindow(dc, info);
  PrintPaint(dc, info);
  if (saved > 0) dc->RestoreDC(saved);
}

// `page` is just the number to be shown; the group and time window still follow the job page in
// `info`. It is reset to 0 afterwards, which makes PrintPaint fall back to the job page.
bool CGGraphRoot::PrintAutoPage(CDC* dc, CPrintInfo* info, int page) {
  if (!HasPrintGroups() || !info) return false;
  pageShown_ = page;
  PrintContents(dc, info);
  pageShown_ = 0;
  return true;
}

void CGGraphRoot::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  const uint32_t jobPage = info ? info->m_nCurPage : 0;
  if (GetPrintHeader() && info) {
    // The shown number replaces the job page only while the page number is drawn. The panels and
    // children painted later receive the job page again.
    if (pageShown_ > 0) info->m_nCurPage = static_cast<uint32_t>(pageShown_);
    DrawPageNumber(dc, info);
    info->m_nCurPage = jobPage;
  }
  for (IGraphPrintPanel* panel : {g_cursorPanel, g_statisticsPanel}) {
    if (!Shown(panel)) continue;
    panel->SetPrintPage(static_cast<int>(pageShown_ > 0 ? pageShown_ : jobPage));
    panel->PrintPaint(dc, info);
  }
  PrintDraw(dc, info);
}

// Paints the children from last to first but holds the image strip back to the end, so it is drawn
// over anything it overlaps.
void CGGraphRoot::PrintDraw(CDC* dc, CPrintInfo* info) {
  CGPrimitive* images = nullptr;
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* child = CGCast<CGPrimitive>(c);
    if (!child) continue;
    if (CGCast<CGGraphImagePrinter>(child)) {
      images = child;
      continue;
    }
    child->PrintPaint(dc, info);
  }
  if (images) images->PrintPaint(dc, info);
}

// Writes the job's settings into the document's own display parameters, and touches the waveform
// for legend and alarms only when they change. Alarms and clipping are switched on whatever
// `params` says.
void CGGraphRoot::ApplyZezaDurarParams(CDC*, const SZezaDurarParam& params) {
  CGDataDoc* doc = GetDataDoc();
  CGNgWaveform* area = GetWaveform();
  if (!doc || !area) return;
  CDisplayParamManager& display = doc->GetDisplayParams();
  SLegendParam& legend = display.GetLegendParam();
  if (legend.GetShowLegend() != params.GetShowLegend()) {
    legend.SetShowLegend(params.GetShowLegend());
    area->ShowLegend(legend.GetShowLegend(), 0, 0);
  }
  if (!display.GetShowAlarm()) {
    display.SetShowAlarm(1);
    area->ShowAlarms(1);
  }
  SYAxisParam& yAxis = display.GetYAxisParam();
  yAxis.SetZoomMode(params.GetYAxisZoomMode());
  // Axis numbers in the settings start at 1: 1 selects axis 0, while 0 gives -1 and keeps the
  // current selection. The selection is then read back, so what is stored for the group is what
  // the waveform really holds.
  const int axis = params.GetJobYAxisNumber() - 1;
  if (axis >= 0) area->SelectAxis(axis);
  int selectedAxis = 0, selectedChannel = 0;
  area->GetSelection(&selectedAxis, &selectedChannel);
  yAxis.SetGroupAxis(doc->GetCurrentGroupIndex(), selectedAxis, selectedChannel);
  if (yAxis.GetChannelNameMode() != params.GetChannelNameMode()) yAxis.SetChannelNameMode(params.GetChannelNameMode());
  if (!yAxis.GetClip()) yAxis.SetClip(1);
  if (params.GetHideWindow()) {
    if (g_statisticsPanel) {
      g_statisticsPanel->SetDocument(doc);
      g_statisticsPanel->SetShown(true);
    }
    if (HWND main = CGGetMainWindow()) ShowWindow(main, SW_HIDE);
  }
}

// Binds the shown panel to the document again; PrintContents calls this for each page of a job
// with settings, after that page's group is selected.
void CGGraphRoot::RefreshStatisticsPanel() {
  if (Shown(g_statisticsPanel)) g_statisticsPanel->SetDocument(GetDataDoc());
}

}  // namespace ost
