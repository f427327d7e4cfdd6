// The superimposed display root's printing: the range question, the job's start (font, scale,
// page, print settings to the graph), the page count and each page's time range, the page
// layout under the header and the header facts.
#include <algorithm>
#include <cmath>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/params/PrintParam.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"
#include "resources/ResourceIds.h"
#include "screens/GraphRoot.h"
#include "superimposed/DualCursorPanel.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualGraphRoot.h"
#include "superimposed/DualPrintPages.h"
#include "superimposed/graph/DualGraph.h"
#include "superimposed/graph/DualWaveform.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/UiFonts.h"

namespace ost {

namespace {

// The frame's superimposed cursor panel while it is shown, else null.
IDualCursorPanel* ShownPanel() {
  IDualCursorPanel* panel = GetDualCursorPanel();
  return panel && panel->IsShown() ? panel : nullptr;
}

}  // namespace

// Asks only if the print range reaches outside the data. For data from 10:00 to 11:00, a range
// from 9:50 to 10:30 brings up the question, while 10:00 to 11:00 does not. Without a document or
// a data range there is nothing to compare, and printing goes on.
bool CGDualGraphRoot::ConfirmPrintRange() {
  CGDualDoc* doc = GetDocument();
  if (!doc) return true;
  SPreciseTime p, q;
  doc->GetPrintRange(&p, &q);
  SPreciseTime s, e;
  if (!GetCombinedDataRange(s, e)) return true;
  if (!PreciseTimeLess(p, s) && !PreciseTimeGreater(q, e)) return true;
  return MessageBoxEx(CGGetMainWindow(), LoadLangString(IDS_PRINT_RANGE_BEYOND_DATA), LoadLangString(IDS_PRODUCT_NAME),
                      MB_OKCANCEL | MB_ICONWARNING, LANGIDFROMLCID(GetThreadLocale())) == IDOK;
}

// Print calls this with 1 and EndPrint with 0, so the two must stay paired. A panel that is not
// shown is left alone.
void CGDualGraphRoot::PrepareCursorPanelForPrint(int flag) {
  if (IDualCursorPanel* panel = ShownPanel()) panel->PrepareForPrint(flag, GetDocument());
}

// Passes on the device's width in pixels (HORZRES) and in millimetres (HORZSIZE), from which its
// resolution follows. Without a device context both are 0.
int CGDualGraphRoot::GetPrintLineWidth(CDC* dc, int index) {
  CGDualDoc* doc = GetDocument();
  const int horzRes = dc ? dc->GetDeviceCaps(HORZRES) : 0;
  const int horzSize = dc ? dc->GetDeviceCaps(HORZSIZE) : 0;
  if (!doc) return PrintLineWidthPixels(index, false, 0, horzRes, horzSize);
  const SPrintParam& print = doc->GetPrintParam();
  return PrintLineWidthPixels(index, print.GetFixedPageSize() != 0, print.GetOutputDpi(), horzRes, horzSize);
}

double CGDualGraphRoot::GetPrintGridDivisions(CDC* dc, int width) const {
  return DualPrintGridDivisions(width, dc ? dc->GetDeviceCaps(LOGPIXELSX) : 0);
}

double CGDualGraphRoot::GetPrintPageSpan() const {
  CGDualDoc* doc = GetDocument();
  if (!doc) return 0;
  const SPrintParam& print = doc->GetPrintParam();
  // Page mode 0 puts the whole print range on one page, so the span is the length of the range.
  if (print.GetPageMode() == 0) {
    SPreciseTime p, q;
    doc->GetPrintRange(&p, &q);
    return DualSecondsBetween(q, p);
  }
  // The divisions are those SelectPrintPage stored for the latest page, so in this mode the span
  // is current only after a page has been selected.
  return DualPrintPageSpan(printGridDivisions_, DualPrintGridSeconds(print.GetGrid()), GetSmallestSampleInterval());
}

// Prepares the job once; PrintContents then runs for a page. The steps depend on each other: fonts
// and scale come before the layout, and the layout before the page count. Without a document
// default print settings are used.
void CGDualGraphRoot::Print(CDC* dc, CPrintInfo* info) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  const int dpiX = dc ? dc->GetDeviceCaps(LOGPIXELSX) : 0;
  const int dpiY = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0;
  SPrintParam print = doc ? doc->GetPrintParam() : SPrintParam{};
  PrepareCursorPanelForPrint(1);
  // 1. Print font.
  SetPrintFontSizeAll(GetPrintFontPixels(DualPrintFontIndex(print.GetFontHeight()), dpiY));
  // 2. Print scale.
  int scale = GetPrintScale(dc);
  // 3. Page and margin.
  const int width = print.GetPageWidth(dc);
  const int height = print.GetPageHeight(dc);
  // Half an inch: 300 pixels at 600 dots per inch. A fixed page size drops the margin and takes
  // its scale from the settings instead of the device.
  int margin = (height > width ? dpiX : dpiY) / 2;
  const bool fixed = print.GetFixedPageSize() != 0;
  if (fixed) {
    margin = 0;
    scale = std::max(1, print.GetOutputScale());
  }
  CGSetPrintScale(scale);
  // 4. Print rectangle and page-number frame.
  const int right = std::max(margin, width - margin), bottom = std::max(margin, height - margin);
  SetPrintRect(CGRect64{margin, margin, right, bottom});
  // The band is one base font line high. The sum is made in 64 bits and then limited, because the
  // product could exceed the range of RECT's fields.
  const int64_t band = int64_t{margin} + int64_t{CGGetBaseFontSize()} * scale;
  SetPageNumberRect(RECT{margin, margin, right, static_cast<int>(std::min<int64_t>(band, INT32_MAX))});
  // 5. The print settings to the graph.
  if (area) {
    area->SetPrintGridInterval(DualPrintGridSeconds(print.GetGrid()));
    area->SetPrintSubGrid(print.GetSubGrid());
    area->SetPrintYAxisCount(print.GetYAxisNumber());
    area->SetPrintLineWidth(GetPrintLineWidth(dc, DualPrintLineIndex(print.GetLineWidth())), 1, 1, 1);
    area->SetLegendLayoutKind(static_cast<int16_t>(print.GetLegendPosition()));
    const uint32_t* colours = print.GetMarkColors();
    const COLORREF marks[2] = {colours[0], colours[1]};
    area->SetMarkPrintColors(2, marks);
  }
  CGSetColorPrint(print.GetColorMode() != 0);
  // 6. Layout and page count.
  ScalePrintLayoutAll(scale);
  // Counting must follow the layout, which sets the area's axis width and printOverflow_, both
  // read by GetPageCount.
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(1, GetPageCount(dc))));
  // The fixed page's scale is set again once layout and counting are done; PrintContents reads it
  // back through CGGetPrintScale.
  if (fixed) CGSetPrintScale(std::max(1, print.GetOutputScale()));
}

void CGDualGraphRoot::EndPrint() {
  PrepareCursorPanelForPrint(0);
  CGZRRoot::EndPrint();
}

// A job has at least one page. One page is also the answer when the whole range goes on one page,
// when the cursor panel did not fit, or when the range has no length. Otherwise the range is
// divided into spans of T seconds, computed as in SelectPrintPage.
int CGDualGraphRoot::GetPageCount(CDC* dc) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area || !doc->HasAnySource()) return 1;
  const int w = area->GetPrintAxisWidth();
  const SPrintParam& print = doc->GetPrintParam();
  if (w <= 0 || print.GetPageMode() == 0 || printOverflow_) return 1;
  SPreciseTime p, q;
  doc->GetPrintRange(&p, &q);
  if (PreciseTimeEqual(p, q)) return 1;
  const double n = GetPrintGridDivisions(dc, w);
  const double T = DualPrintPageSpan(n, DualPrintGridSeconds(print.GetGrid()), GetSmallestSampleInterval());
  return DualPrintPageCount(DualSecondsBetween(q, p), T);
}

// Stacks the header, the cursor panel if shown, and the graph, with gaps of h. For a header of
// 200, h of 60 and a panel of 300, the panel runs from 260 to 560 and the graph starts at 620;
// without the panel it starts at 260.
void CGDualGraphRoot::ScalePrintLayout(int scale) {
  ApplyFontSizes();
  const int64_t width = GetPrintWidth(), height = GetPrintHeight();
  int64_t headerHeight = 0;
  if (CGDualPrintHeader* header = GetPrintHeader()) {
    // A header that is switched off gets no width and counts as height 0, so what follows moves
    // up.
    header->SetState(headerFlag_ ? CG_STATE_ACTIVE : 0);
    header->SetPrintPosSize(0, 0, headerFlag_ ? width : 0, 0);
    header->ScalePrintLayout(scale);
    headerHeight = headerFlag_ ? header->GetPrintHeight() : 0;
  }
  const int64_t h = int64_t{CGGetBaseFontSize()} * scale / 2;
  printOverflow_ = false;
  int64_t top = headerHeight + h;
  if (IDualCursorPanel* panel = ShownPanel()) {
    const SIZE s0 = panel->GetGroupPrintSize(0, scale), s1 = panel->GetGroupPrintSize(1, scale);
    // The two groups stand side by side if they fit, and the taller one sets the height. Otherwise
    // they are stacked: widths of 600 and 500 on a page of 1000 add their heights.
    const int64_t m = width < int64_t{s0.cx} + s1.cx ? int64_t{s0.cy} + s1.cy : std::max(s0.cy, s1.cy);
    const CGRect64& page = PrintRect();
    int64_t panelTop = page.top + headerHeight + h;
    int64_t panelBottom = panelTop + m;
    // A panel that is too tall is cut at the page bottom. The flag then makes GetPageCount answer
    // 1.
    if (page.bottom < panelBottom) {
      panelBottom = page.bottom;
      printOverflow_ = true;
    }
    panel->PlaceForPrint(RECT{static_cast<int>(page.left), static_cast<int>(panelTop),
                              static_cast<int>(page.left + width), static_cast<int>(panelBottom)},
                         scale);
    top = headerHeight + m + 2 * h;
  }
  if (CGDualWaveform* area = GetWaveform()) {
    // The limit keeps height - top from going negative; a full page leaves the graph a height of
    // 0.
    top = std::min(top, height);
    // Its own layout follows with the children's (ScalePrintLayoutAll).
    area->SetPrintPosSize(0, top, width, height - top);
  }
}

// Sets the time range the graph prints for the current page. Without print info page 1 is taken.
void CGDualGraphRoot::SelectPrintPage(CDC* dc, CPrintInfo* info) {
  CGDualDoc* doc = GetDocument();
  CGDualWaveform* area = GetWaveform();
  if (!doc || !area) return;
  SPreciseTime p, q;
  doc->GetPrintRange(&p, &q);
  const SPrintParam& print = doc->GetPrintParam();
  SDualSpan data{p, q};
  SPreciseTime pageEnd = q;
  if (print.GetPageMode() != 0) {
    printGridDivisions_ = GetPrintGridDivisions(dc, area->GetPrintAxisWidth());
    const double T = DualPrintPageSpan(printGridDivisions_, DualPrintGridSeconds(print.GetGrid()),
                                       GetSmallestSampleInterval());
    data = DualPrintPageRange(p, q, T, info ? static_cast<int>(info->m_nCurPage) : 1);
    // Every page keeps the scale of a whole page span (the seconds per printed pixel the cursor
    // readouts use); the last one's data stops at the range end.
    pageEnd = T > 0 ? DualAddSeconds(data.start, T) : data.end;
  } else {
    // With the whole range on one page the grid follows the length of the range and the time axis
    // settings, replacing the interval and sub-grid that Print had set.
    area->SetPrintGridInterval(PickGridInterval(0, DualSecondsBetween(q, p)));
    area->SetPrintSubGrid(doc->GetTimeAxisParam().GetTAxisGridDensity());
  }
  // The first pair sets the scale, the second the data drawn. If T is 30 s and the last page
  // starts at 90 s of a 100 s range, the axis runs from 90 to 120 and the data stops at 100.
  area->SetPrintRanges(data.start, pageEnd, data.start, data.end);
}

// The layout comes first because SelectPrintPage derives the page span from the area's printed
// axis width.
void CGDualGraphRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  ScalePrintLayoutAll(CGGetPrintScale());
  ClipToVisiblePrint(dc);
  SelectPrintPage(dc, info);
  PrintPaint(dc, info);
}

void CGDualGraphRoot::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  if (headerFlag_ && info) DrawPageNumber(dc, info);
  // The panel is not one of the children that PrintDraw visits, so it is printed separately.
  if (IDualCursorPanel* panel = ShownPanel()) panel->PrintPage(dc, info ? static_cast<int>(info->m_nCurPage) : 1);
  PrintDraw(dc, info);
}

// The first child is printed last, so it lies on top of its siblings where they overlap. A single
// child skips the loop and is printed once.
void CGDualGraphRoot::PrintDraw(CDC* dc, CPrintInfo* info) {
  CGCore* first = GetFirstChild();
  for (CGCore* c = first ? first->GetNextSibling() : nullptr; c; c = c->GetNextSibling())
    if (auto* child = CGCast<CGPrimitive>(c)) child->PrintPaint(dc, info);
  if (auto* child = CGCast<CGPrimitive>(first)) child->PrintPaint(dc, info);
}

// Collects what the header shows. Missing parts keep their defaults, and the present and hasRange
// flags tell which parts hold real values. The comment text is filled in even when no source is
// loaded.
SDualHeaderFacts CGDualGraphRoot::GetHeaderFacts() const {
  SDualHeaderFacts f;
  CGDualDoc* doc = GetDocument();
  if (!doc) return f;
  SDualSource sources[2];
  doc->GetSources(sources[0], sources[1]);
  for (int i = 0; i < 2; ++i) {
    CGDataDoc* d = doc->GetSourceDoc(i);
    if (!d) continue;
    SDualHeaderSource& s = f.src[i];
    s.present = true;
    s.title = d->GetTitleText();
    if (CGGroupDataManager* groups = d->GetGroupDataManager())
      if (CGZRGroupData* group = groups->GetGroup(sources[i].groupIndex)) s.group = group->GetName();
    d->GetTimeZoneInformation(s.zone);
    s.usesFileZone = d->UsesFileTimeZone();
  }
  f.comment = doc->GetPrintParam().GetText();
  if (!doc->HasAnySource()) return f;
  doc->GetPrintRange(&f.start, &f.end);
  f.hasRange = true;
  // The print range is in source 0's time. With both sources present it is also converted to
  // source 1's time, giving the header a second range.
  if (f.src[0].present && f.src[1].present && GetWaveform()) {
    f.secondStart = ConvertSourceTime(0, 1, f.start);
    f.secondEnd = ConvertSourceTime(0, 1, f.end);
    f.hasSecondRange = true;
  }
  return f;
}

}  // namespace ost
