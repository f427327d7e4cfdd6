/*
 * Shows the channels of a document's current group as a table of values under one tab per group,
 * and prints these tables page by page. One digital sheet serves the tabs: a rebuild moves it
 * below the current one and fills it from the group. Changes in the document arrive as
 * notification codes, which update parts of the sheet; what the user does in the sheet goes the
 * other way, through static handlers that write cursors or channel into the document and then tell
 * the other windows. A print job first fixes the rows and page area, then counts pages, then
 * selects a group for each page and draws it.
 */
#include "screens/SheetRoot.h"

#include <algorithm>
#include <array>
#include <new>

#include "graph/digital/NgSDigital.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "model/params/PrintParam.h"
#include "model/params/ZezaDurarParam.h"
#include "model/transfer/CursorDataCopy.h"
#include "platform/gdi/DC.h"
#include "screens/PrintHeader.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Containers.h"

namespace ost {
namespace {

// The document's notifications besides the cursors and the group change.
constexpr int kNotifyBound = 4;
constexpr int kNotifyChannelSelected = 14;

constexpr COLORREF kSheetBack = 0x025E5E5E;
constexpr int kSheetFrameWidth = 1;
constexpr int kSheetBarThickness = 16;
constexpr int kSheetHeaderHeight = 42;
constexpr int kNormalColumnWidth = 100;
constexpr int kMinMaxColumnWidth = 175;
constexpr int kLargeNormalColumnWidth = 200;
// Large mode does not simply double the widths: 100 becomes 200, but 175 becomes 250, so these
// need their own constants.
constexpr int kLargeMinMaxColumnWidth = 250;

// The process-wide callbacks receive a sheet or time line but no root, so the owner is found by
// climbing the parents, starting with the node itself.
CGSheetRoot* RootOf(CGCore* node) {
  for (CGCore* n = node; n; n = n->GetParent())
    if (auto* root = CGCast<CGSheetRoot>(n)) return root;
  return nullptr;
}

// Searches depth first through all levels below the node, the node itself excluded; a null node
// gives null.
CGNgSDigital* FindDigitalBelow(CGCore* node) {
  for (CGCore* c = node ? node->GetFirstChild() : nullptr; c; c = c->GetNextSibling()) {
    if (auto* sheet = CGCast<CGNgSDigital>(c)) return sheet;
    if (CGNgSDigital* below = FindDigitalBelow(c)) return below;
  }
  return nullptr;
}

CGZRGroupData* CurrentGroup(CGDataDoc* doc) { return doc ? doc->GetGroupDataManager()->GetCurrentGroup() : nullptr; }

// Carries the root to the static event handlers, which get just a data pointer.
struct SRootHandlerData {
  CGSheetRoot* root;
};

// Null when there is no panel and also when the panel does not offer this interface, so callers
// test the result.
IStatisticsPanelPages* StatisticsPages() {
  return dynamic_cast<IStatisticsPanelPages*>(GetStatisticsPrintPanel());
}

}  // namespace

// Gives -1 without data. A time outside the range is drawn to the nearer end: with 100 points, one
// before the start gives 0 and one after the end gives 99.
int64_t SheetDataNoOfTime(const CGDataDoc& doc, const SPreciseTime& time) {
  const int64_t count = doc.GetDataCount();
  if (count <= 0) return -1;
  if (doc.IsTimeInDataRange(count, time)) return doc.GetDataNoAtTimeAll(time);
  return PreciseTimeToSeconds(time) < PreciseTimeToSeconds(doc.GetStartTime()) ? 0 : count - 1;
}

// `from` is settled first because a missing `to` copies it. With 10 pages, 4 to 0 becomes 4 to 4,
// 12 to 20 becomes 10 to 10, and 8 to 3 is swapped to 3 to 8.
void CorrectTypedPageRange(int total, int& from, int& to) {
  if (from < 1) from = 1;
  if (from > total) from = total;
  if (to < 1) to = from;
  if (to > total) to = total;
  if (from > to) std::swap(from, to);
}

CGSheetRoot::CGSheetRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view, int value,
                         int baseFontSize)
    : CGMultiGroupPrintRoot(parent, id, state, host, view, value), baseFontSize_(baseFontSize) {
  SetPrintHeader(1);
}

CGSheetRoot::~CGSheetRoot() = default;

void CGSheetRoot::Build() {
  // The digital view's callbacks serve every sheet root of the process.
  CGNgSTimeLine::SetTimeDoubleClickHook(&CGSheetRoot::OnTimeLineClick);
  CGNgSColumn::SetColumnClickHook(&CGSheetRoot::OnChannelSelected);
  CGNgSTimeLine::SetRowSelectHook(&CGSheetRoot::OnSelectionTimesChanged);
  CGDataDoc* doc = GetDataDoc();
  auto* pages = new CGSkPageFastController(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, kSheetTabWidth, 0, kSheetBack, 0);
  pages->CreateScrollButtons(0);
  pages_ = pages;
  CGGroupDataManager* groups = doc ? doc->GetGroupDataManager() : nullptr;
  // Each group slot gets a tab, even without channels (then inactive), so that a tab's index is
  // the group's index; Rebuild and OnPageChanged rely on this.
  for (int g = 0; g < kPrintGroupSlots; ++g) {
    const CString name = groups ? groups->GetGroupName(g) : CString();
    const CGZRGroupData* group = groups ? groups->GetGroup(g) : nullptr;
    auto* page = new CGSkTabPage(pages, 0, group && group->HasChannels() ? CG_STATE_ACTIVE : 0, 24, baseFontSize_, name);
    page->SetHintText(name + u"\n" + name);
  }
  if (HWND host = GetHostWindow()) {
    RECT client{};
    if (GetClientRect(host, &client)) SetSize(client.right - client.left, client.bottom - client.top);
  }
  LayoutAll();
  const SRootHandlerData data{this};
  pages->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGSheetRoot::OnPageChanged, sizeof(data), &data);
  header_ = new CGPrintHeader(this, 0, CG_STATE_ACTIVE, true);
  header_->SetDocument(doc);
}

// Looks at the direct children of the current group's tab. It gives null while that group has no
// sheet, even if one still hangs below another tab, so callers have to test the result.
CGNgSDigital* CGSheetRoot::GetDigitalSheet() const {
  const CGDataDoc* doc = GetDataDoc();
  CGTabPage* page = doc && pages_ ? pages_->GetPage(doc->GetCurrentGroupIndex()) : nullptr;
  for (CGCore* c = page ? page->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
    if (auto* sheet = CGCast<CGNgSDigital>(c)) return sheet;
  return nullptr;
}

// Reuses the one sheet from whichever tab holds it and creates it when there is none. Rebuild, the
// caller, has already checked the document that is used here without a test.
CGNgSDigital* CGSheetRoot::PlaceDigitalSheet(CGPrimitive* page) {
  if (CGNgSDigital* sheet = FindDigitalBelow(this)) {
    sheet->Detach();
    sheet->AppendTo(page);
    sheet->SetState(CG_STATE_ACTIVE);
    return sheet;
  }
  auto* sheet = new CGNgSDigital(page, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, kSheetFrameWidth, kSheetBarThickness, 0,
                                 kSheetRowHeight);
  sheet->BuildParts(factory_);
  // Format and zone are set here at creation; a reused sheet keeps its time line, and later
  // changes reach it through the notifications.
  if (auto* line = CGCast<CGNgSTimeLineEx>(sheet->GetTimeLine())) {
    CGDataDoc* doc = GetDataDoc();
    line->SetTimeFormat(static_cast<int>(doc->GetDisplayParams().GetTimeAxisParam().GetTimeDisplayMode()));
    TIME_ZONE_INFORMATION zone{};
    doc->GetTimeZoneInformation(zone);
    line->SetTimeZone(zone);
    const SRootHandlerData data{this};
    line->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGSheetRoot::OnRowSelection, sizeof(data), &data);
  }
  return sheet;
}

// Selects the rows between the two cursors by their times. Without a time source the selection
// stays as it is.
void CGSheetRoot::SetCursorTimes(CGNgSDigital* sheet) {
  CGDataDoc* doc = GetDataDoc();
  CGNgTime* times = sheet->GetTimeSource();
  if (!doc || !times) return;
  const SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  const int64_t a = cursor.GetCursorA(), b = cursor.GetCursorB();
  if (a < 0 && b < 0) {
    sheet->SetSelection(-1, -1);
    return;
  }
  // A single cursor stands for both ends: A at -1 and B at 40 selects 40 to 40.
  const int64_t first = a >= 0 ? a : b, second = b >= 0 ? b : a;
  sheet->SetSelectionByTimes(times->GetTimeAt(first), times->GetTimeAt(second));
}

// Brings tabs, sheet, channels and cursors in line with the document. Everything is read again, so
// it can run at any group change.
void CGSheetRoot::Rebuild() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc || !pages_) return;
  // The title is the child frame's: the host window is a child of the main frame, whose caption
  // the root's own text would take.
  doc->GetSheetWindowTitle(title_);
  CGGroupDataManager* groups = doc->GetGroupDataManager();
  for (int g = 0; g < kPrintGroupSlots; ++g) {
    CGTabPage* page = pages_->GetPage(g);
    if (!page) continue;
    const CGZRGroupData* group = groups->GetGroup(g);
    page->SetState(group && group->HasChannels() ? CG_STATE_ACTIVE : 0);
    const CString name = groups->GetGroupName(g);
    page->SetText(name);
    page->SetHintText(name + u"\n" + name);
  }
  const int current = doc->GetCurrentGroupIndex();
  // Setting the tab may raise its change event; OnPageChanged then finds the index equal to the
  // document's and stops there.
  pages_->SetValue(current);
  CGTabPage* page = pages_->GetPage(current);
  CGZRGroupData* group = groups->GetCurrentGroup();
  if (!group || !group->HasChannels() || !page) {
    // Searched from the root, since the sheet may still hang below the tab of the previous group.
    // The next group with channels gets a new one.
    if (CGNgSDigital* sheet = FindDigitalBelow(this)) sheet->Dispose();
    return;
  }
  CGNgSDigital* sheet = PlaceDigitalSheet(page);
  sheet->SetId(current);
  // While a job is running, a new or moved sheet has to take over the row range that
  // SetSheetPrintRange stored.
  if (printing_) sheet->SetPrintRows(printFirst_, printLast_);
  int count = 0;
  const auto& adapters = group->CollectValidChannels(count);
  std::array<CGNgChannel*, kPlaceCount> channels{};
  // Copied one by one because the sheet takes an array of the channels' base class pointers.
  for (int i = 0; i < count; ++i) channels[static_cast<size_t>(i)] = adapters[static_cast<size_t>(i)];
  // The rows come first: the value columns made for the channels take the sheet's row count.
  CGNgTime* times = group->GetTimeAdapter();
  sheet->SetRowCount(times ? times->GetCount() : 0);
  sheet->SetChannels(count, channels.data());

  int32_t axis = 0, stored = -1;
  doc->GetDisplayParams().GetYAxisParam().GetGroupAxis(current, axis, stored);
  // The stored channel counts only if it lies within the list and is valid; otherwise the first
  // valid one is used, or -1 when none is. With 4 channels a stored 6 therefore falls back. The
  // choice is not written to the document.
  int select = stored;
  if (select < 0 || select >= count || !adapters[static_cast<size_t>(select)] ||
      !adapters[static_cast<size_t>(select)]->IsValid()) {
    select = -1;
    for (int i = 0; i < count; ++i)
      if (adapters[static_cast<size_t>(i)] && adapters[static_cast<size_t>(i)]->IsValid()) {
        select = i;
        break;
      }
  }
  sheet->SetCurrentColumn(select);

  const CDisplayParamManager& params = doc->GetDisplayParams();
  // Has to come before SetCursorTimes, which returns without selecting when the sheet has no time
  // source.
  sheet->SetTimeSource(times);
  sheet->SetMarkSource(group->GetMarkAdapter());
  sheet->SetValuesShown(true);
  sheet->SetAlarmMarksShown(params.GetShowAlarm() != 0);
  sheet->SetLabelKind(params.GetYAxisParam().GetChannelNameMode());
  SetCursorTimes(sheet);
  if (CGNgSColumn* header = sheet->GetColumnHeader()) header->ResetHeaderFont();
}

void CGSheetRoot::ApplyYAxisChannel() {
  CGDataDoc* doc = GetDataDoc();
  CGNgSDigital* sheet = GetDigitalSheet();
  if (!doc || !sheet) return;
  int32_t axis = 0, channel = -1;
  doc->GetDisplayParams().GetYAxisParam().GetGroupAxis(doc->GetCurrentGroupIndex(), axis, channel);
  sheet->SetCurrentColumn(channel);
  Refresh();
}

void CGSheetRoot::ApplyChannelNameMode() {
  CGDataDoc* doc = GetDataDoc();
  CGNgSDigital* sheet = GetDigitalSheet();
  if (!doc || !sheet) return;
  sheet->SetLabelKind(doc->GetDisplayParams().GetYAxisParam().GetChannelNameMode());
  Refresh();
}

void CGSheetRoot::ApplyShowAlarm() {
  CGDataDoc* doc = GetDataDoc();
  CGNgSDigital* sheet = GetDigitalSheet();
  if (!doc || !sheet) return;
  sheet->SetAlarmMarksShown(doc->GetDisplayParams().GetShowAlarm() != 0);
  Refresh();
}

void CGSheetRoot::OnGroupChanged() { OnNotify(kNotifyBound, GetDataDoc()); }

void CGSheetRoot::Refresh() {
  LayoutAll();
  Redraw();
}

// Both cursors are selected again in any case; `b` just decides whose row is scrolled to the
// centre. A cursor at -1 leaves the scroll position alone.
void CGSheetRoot::ApplyCursor(bool b) {
  CGDataDoc* doc = GetDataDoc();
  CGNgSDigital* sheet = GetDigitalSheet();
  if (!doc || !sheet) return;
  SetCursorTimes(sheet);
  const SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  const int64_t row = b ? cursor.GetCursorB() : cursor.GetCursorA();
  if (row >= 0) sheet->ScrollRowToCentre(row);
  Refresh();
}

void CGSheetRoot::ApplyCursorA() { ApplyCursor(false); }
void CGSheetRoot::ApplyCursorB() { ApplyCursor(true); }

// Does not draw; OnNotify follows it with Refresh where the column's new width has to take effect.
void CGSheetRoot::ApplyTimeDisplayMode() {
  CGDataDoc* doc = GetDataDoc();
  CGNgSDigital* sheet = GetDigitalSheet();
  auto* line = sheet ? CGCast<CGNgSTimeLineEx>(sheet->GetTimeLine()) : nullptr;
  if (!doc || !line) return;
  line->SetTimeFormat(static_cast<int>(doc->GetDisplayParams().GetTimeAxisParam().GetTimeDisplayMode()));
  line->FitWidth();
}

void CGSheetRoot::ApplyTwoValueMode() {
  CGDataDoc* doc = GetDataDoc();
  CGNgSDigital* sheet = GetDigitalSheet();
  if (!doc || !sheet || !sheet->GetDigitalScreen()) return;
  sheet->GetDigitalScreen()->SetStateTextsUsed(doc->GetDisplayParams().GetTwoValueMode() != 0);
}

// The size goes to three places: the member used for the print measures, the process-wide base
// size and this root's own font.
void CGSheetRoot::ApplyBaseFontSize() {
  baseFontSize_ = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(baseFontSize_);
  SetFontSize(baseFontSize_);
}

// Sets the tab, row, bar, column and header sizes for the normal or large mode. The column widths
// are starting values: the next LayoutAll replaces them wherever the header gives a preferred
// width.
void CGSheetRoot::ApplyFontSizeMode() {
  const bool large = !CGFontSizeType::IsNormal();
  ApplyBaseFontSize();
  if (pages_) pages_->SetFixedTabWidth(large ? 2 * kSheetTabWidth : kSheetTabWidth);
  CGNgSDigital* sheet = GetDigitalSheet();
  if (!sheet) return;
  sheet->SetRowHeight(large ? kSheetRowHeightLarge : kSheetRowHeight);
  sheet->SetBarThickness(large ? 2 * kSheetBarThickness : kSheetBarThickness);
  if (CGNgSDigitalScreen* screen = sheet->GetDigitalScreen()) {
    for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* normal = CGCast<CGNgSNormalData>(c)) normal->SetWidth(large ? kLargeNormalColumnWidth : kNormalColumnWidth);
      if (auto* pair = CGCast<CGNgSMinMaxData>(c)) pair->SetWidth(large ? kLargeMinMaxColumnWidth : kMinMaxColumnWidth);
    }
  }
  if (CGNgSTimeLine* line = sheet->GetTimeLine()) {
    ApplyUiFontToTree(line);
    // Computed from the base width each time, not from the current width, so repeated calls do not
    // make the column grow.
    line->SetWidth(GetDigitalTimeColumnWidth() * (large ? 2 : 1));
  }
  if (CGNgSColumn* header = sheet->GetColumnHeader()) header->SetHeight(large ? 2 * kSheetHeaderHeight : kSheetHeaderHeight);
}

void CGSheetRoot::FitDataColumns() {
  // Measuring text takes a device context; without the back buffer's the columns keep their
  // widths.
  CDC* dc = GetBackDC();
  CGNgSDigital* sheet = dc ? GetDigitalSheet() : nullptr;
  CGNgSColumn* header = sheet ? sheet->GetColumnHeader() : nullptr;
  CGNgSDigitalScreen* screen = sheet ? sheet->GetDigitalScreen() : nullptr;
  if (!header || !screen) return;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* column = CGCast<CGNgSData>(c);
    if (!column || !(column->GetState() & CG_STATE_VISIBLE)) continue;
    const CGNgChannel* channel = column->GetChannel();
    const int width = header->GetPreferredWidth(dc, column->GetLabel(), channel ? channel->GetValueDisplayKind() : 0);
    // A preferred width of zero or less counts as no answer and leaves the column as it is.
    if (width > 0) column->SetWidth(width);
  }
}

void CGSheetRoot::LayoutAll() {
  // Comes before the base layout, which then arranges the columns with their fitted widths.
  FitDataColumns();
  CGMultiGroupPrintRoot::LayoutAll();
}

void CGSheetRoot::OnNotify(int code, void* data) {
  CGDataDoc* doc = GetDataDoc();
  switch (code) {
    case kNotifyBound:
    case kNotifyGroupChanged:
      // Rebuild goes first because the steps after it work on the sheet that it puts below the
      // current tab. Fonts follow once all parts exist, and the layout comes last since it
      // measures with those fonts.
      Rebuild();
      ApplyTimeDisplayMode();
      ApplyTwoValueMode();
      ApplyFontSizeMode();
      ApplyUiFontToTree(this);
      Refresh();
      return;
    case 5:
    case 6:
    case 7: ApplyChannelNameMode(); return;
    case kNotifyCursorA: ApplyCursorA(); return;
    case kNotifyCursorB: ApplyCursorB(); return;
    case 11: ApplyShowAlarm(); return;
    case kNotifyChannelSelected: ApplyYAxisChannel(); return;
    case 15: Refresh(); return;
    case kNotifyTimeFormat:
      ApplyTimeDisplayMode();
      Refresh();
      return;
    case 278:
    case 279:
    case 280: Redraw(); return;
    case 293:
      ApplyTwoValueMode();
      Redraw();
      return;
    case 297:
      // The zone is read again only for a document that uses the file's own; the redraw takes
      // place either way.
      if (doc && doc->UsesFileTimeZone()) {
        CGNgSDigital* sheet = GetDigitalSheet();
        if (auto* line = sheet ? CGCast<CGNgSTimeLineEx>(sheet->GetTimeLine()) : nullptr) {
          TIME_ZONE_INFORMATION zone{};
          doc->GetTimeZoneInformation(zone);
          line->SetTimeZone(zone);
        }
      }
      Redraw();
      return;
    case 326:
    case 327:
      ShowInPlaceControls();
      ApplyFontSizeMode();
      Refresh();
      return;
    default: CGMultiGroupPrintRoot::OnNotify(code, data); return;
  }
}

void CGSheetRoot::OnSize(UINT type, int cx, int cy) {
  CGMultiGroupPrintRoot::OnSize(type, cx, cy);
  SetSize(cx, cy);
  LayoutAll();
}

void CGSheetRoot::ApplyFontSize() { ApplyUiFontToTree(this); }

void CGSheetRoot::Copy() {
  // The clipboard steps show their own error boxes (an unopenable clipboard: 15).
  if (CGDataDoc* doc = GetDataDoc()) CopyCursorDataToClipboard(*doc);
}

bool CGSheetRoot::HasChannels() const {
  const CGZRGroupData* group = CurrentGroup(GetDataDoc());
  return group && group->HasChannels();
}

// ---- The handlers

void CGSheetRoot::OnPageChanged(CGPrimitive*, int, void* data) {
  CGSheetRoot* root = static_cast<SRootHandlerData*>(data)->root;
  CGDataDoc* doc = root->GetDataDoc();
  if (!doc || !root->pages_) return;
  const int index = root->pages_->GetCurrentIndex();
  // Ends the loop between tab and document: when Rebuild sets the tab to the document's group,
  // nothing is left to change and no further notification goes out.
  if (index == doc->GetCurrentGroupIndex()) return;
  doc->GetGroupDataManager()->SetCurrentGroupIndex(index);
  // Sent without leaving out this window, because its own sheet has to move below the new tab too.
  // The index is set beforehand, as the receivers rebuild from it.
  doc->Notify(kNotifyGroupChanged, nullptr);
  doc->SetModifiedFlag(true);
}

// Leaves out this root's own window, whose sheet already shows the change; notified as well, it
// would scroll the row just clicked to the centre.
void CGSheetRoot::NotifyOtherWindows(int code) {
  if (CGDataDoc* doc = GetDataDoc()) doc->NotifyExceptHost(GetHostWindow(), code, nullptr);
}

void CGSheetRoot::OnRowSelection(CGPrimitive* line, int, void* data) {
  CGSheetRoot* root = static_cast<SRootHandlerData*>(data)->root;
  CGDataDoc* doc = root->GetDataDoc();
  auto* timeLine = CGCast<CGNgSTimeLine>(line);
  CGSheet* sheet = timeLine ? timeLine->GetSheet() : nullptr;
  if (!doc || !sheet) return;
  int64_t s = -1, e = -1;
  sheet->GetSelection(&s, &e);
  if (s < 0 || e < 0) return;
  // A selection dragged upwards comes with its ends reversed; cursor A takes the lower row and B
  // the higher.
  const int64_t first = std::min(s, e), last = std::max(s, e);
  SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  // A single row puts both cursors on it. One notification is enough, since a receiver selects
  // from both cursors whichever code it gets.
  if (first == last) {
    if (first == cursor.GetCursorA()) return;
    cursor.SetCursorA(first);
    cursor.SetCursorB(first);
    doc->SetModifiedFlag(true);
    root->NotifyOtherWindows(kNotifyCursorA);
    return;
  }
  // Each end is compared by itself, so just the moved cursor is announced: with cursors at 10 and
  // 50, selecting 10 to 60 notifies for B alone.
  if (first != cursor.GetCursorA()) {
    cursor.SetCursorA(first);
    doc->SetModifiedFlag(true);
    root->NotifyOtherWindows(kNotifyCursorA);
  }
  if (last != cursor.GetCursorB()) {
    cursor.SetCursorB(last);
    doc->SetModifiedFlag(true);
    root->NotifyOtherWindows(kNotifyCursorB);
  }
}

// Unlike OnRowSelection this goes by the times of the selection and converts them to data numbers
// of the document, so a time outside the data ends on its first or last point.
void CGSheetRoot::OnSelectionTimesChanged(CGSheet* sheet) {
  CGSheetRoot* root = RootOf(sheet);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  auto* digital = CGCast<CGNgSDigital>(sheet);
  if (!doc || !digital || !digital->GetTimeSource()) return;
  int64_t s = -1, e = -1;
  digital->GetSelection(&s, &e);
  if (s < 0 || e < 0) return;
  SPreciseTime first, second;
  digital->GetSelectionTimes(first, second);
  const int64_t a = SheetDataNoOfTime(*doc, first), b = SheetDataNoOfTime(*doc, second);
  SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
  if (a != cursor.GetCursorA()) {
    cursor.SetCursorA(a);
    doc->SetModifiedFlag(true);
    root->NotifyOtherWindows(kNotifyCursorA);
  }
  if (b != cursor.GetCursorB()) {
    cursor.SetCursorB(b);
    doc->SetModifiedFlag(true);
    root->NotifyOtherWindows(kNotifyCursorB);
  }
}

void CGSheetRoot::OnChannelSelected(CGSheet* sheet) {
  CGSheetRoot* root = RootOf(sheet);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  auto* digital = CGCast<CGNgSDigital>(sheet);
  CGZRGroupData* group = CurrentGroup(doc);
  if (!doc || !digital || !group) return;
  const int channel = digital->GetCurrentColumn();
  SYAxisParam& yAxis = doc->GetDisplayParams().GetYAxisParam();
  const int index = doc->GetCurrentGroupIndex();
  int32_t storedAxis = 0, storedChannel = -1;
  yAxis.GetGroupAxis(index, storedAxis, storedChannel);
  // Selecting the stored channel again neither marks the document as changed nor bothers other
  // windows.
  if (channel == storedChannel) return;
  int count = 0;
  const auto& adapters = group->CollectValidChannels(count);
  const CGNgChannelAdapter* adapter = channel >= 0 && channel < count ? adapters[static_cast<size_t>(channel)] : nullptr;
  const CGKtChannelSetting* setting = adapter ? adapter->GetChannelSetting() : nullptr;
  // The axis follows the channel's display place; without a valid adapter or setting, the group
  // keeps its stored axis.
  yAxis.SetGroupAxis(index, setting ? setting->GetDisplayPlace() : storedAxis, channel);
  root->NotifyOtherWindows(kNotifyChannelSelected);
  doc->SetModifiedFlag(true);
}

void CGSheetRoot::OnTimeLineClick(CGNgSTimeLine* line) {
  CGSheetRoot* root = RootOf(line);
  CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CGSheet* sheet = line ? line->GetSheet() : nullptr;
  CGNgTime* times = line ? line->GetTimeSource() : nullptr;
  if (!doc || !sheet || !times) return;
  int64_t s = -1, e = -1;
  sheet->GetSelection(&s, &e);
  if (s < 0) return;
  const int64_t n = SheetDataNoOfTime(*doc, times->GetTimeAt(s));
  const int group = doc->GetCurrentGroupIndex();
  // Takes the first mark on the clicked row that belongs to the current group; a mark with a
  // negative group number is accepted in each group.
  for (const CGEditMarkData* mark : doc->GetEditMarkManager().MarksAt(n)) {
    if (mark->GetGroup() == group || mark->GetGroup() < 0) {
      doc->EditMark(mark->GetId());
      // Leaves the loop at once, so it does not go on over marks that the edit may have changed.
      return;
    }
  }
}

// ---- Time formats

bool CGSheetRoot::OnTimeFormat(unsigned command) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return false;
  STimeAxisParam& t = doc->GetDisplayParams().GetTimeAxisParam();
  switch (command) {
    case kCmdDateYYMMDD: t.SetDateFormatYYMMDD(); break;
    case kCmdDateMMDD: t.SetDateFormatMMDD(); break;
    case kCmdDateDays: t.SetDateFormatDays(); break;
    case kCmdDateNone: t.SetDateFormatNone(); break;
    case kCmdTimeHHMMSSmmm: t.SetTimeFormatHHMMSSmmm(); break;
    case kCmdTimeHHMMSS: t.SetTimeFormatHHMMSS(); break;
    case kCmdTimeHHMM: t.SetTimeFormatHHMM(); break;
    case kCmdDataNo: t.SetDataNoShown(t.IsDataNoShown() ? 0 : 1); break;
    // Answers false before anything is marked or sent, so a caller can pass the command on.
    default: return false;
  }
  doc->SetModifiedFlag(true);
  // This root is updated directly, and the list roots through their registered class; while no
  // list class is registered, that second step is skipped.
  OnNotify(kNotifyTimeFormat, doc);
  if (const CGClassDesc* lists = GetViewRootClass(EViewRoot::kList)) doc->NotifyKind(lists, kNotifyTimeFormat, doc);
  return true;
}

bool CGSheetRoot::OnUpdateTimeFormat(unsigned command, bool* enabled, bool* checked) const {
  const CGDataDoc* doc = GetDataDoc();
  // Without a document the eight format commands are still answered, as disabled and unchecked;
  // any other command gives false in both cases.
  bool on = doc != nullptr, mark = false;
  if (doc) {
    const STimeAxisParam& t = doc->GetDisplayParams().GetTimeAxisParam();
    switch (command) {
      // Date formats depend on the time mode: this one and the next need absolute time, the days
      // format relative time. A format that does not fit the mode is never shown as checked, even
      // if it is stored.
      case kCmdDateYYMMDD: on = t.IsAbsoluteTime(), mark = on && t.IsDateFormatYYMMDD(); break;
      case kCmdDateMMDD: on = t.IsAbsoluteTime(), mark = on && t.IsDateFormatMMDD(); break;
      case kCmdDateDays: on = t.IsRelativeTime(), mark = on && t.IsDateFormatDays(); break;
      case kCmdDateNone: mark = t.IsDateHidden(); break;
      case kCmdTimeHHMMSSmmm: mark = t.IsTimeFormatHHMMSSmmm(); break;
      case kCmdTimeHHMMSS: mark = t.IsTimeFormatHHMMSS(); break;
      case kCmdTimeHHMM: mark = t.IsTimeFormatHHMM(); break;
      case kCmdDataNo: mark = t.IsDataNoShown(); break;
      default: return false;
    }
  } else if (command != kCmdDateYYMMDD && command != kCmdDateMMDD && command != kCmdDateDays &&
             command != kCmdDateNone && command != kCmdTimeHHMMSSmmm && command != kCmdTimeHHMMSS &&
             command != kCmdTimeHHMM && command != kCmdDataNo) {
    return false;
  }
  if (enabled) *enabled = on;
  if (checked) *checked = on && mark;
  return true;
}

// ---- Printing

void CGSheetRoot::GetPrintDataRange(int64_t& first, int64_t& last) const {
  first = last = 0;
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  SPreciseTime t0, t1;
  doc->GetPrintRangeTimes(t0, t1);
  first = SheetDataNoOfTime(*doc, t0);
  last = SheetDataNoOfTime(*doc, t1);
  // A document without data answers -1 at both ends; the sheet then gets rows 0 to 0 instead of
  // negative ones.
  if (first == -1 && last == -1) first = last = 0;
}

void CGSheetRoot::SetSheetPrintRange(int64_t first, int64_t last) {
  // The range is kept as well as passed on, because the sheet may be moved or made anew when a
  // page selects another group.
  printing_ = true;
  printFirst_ = first;
  printLast_ = last;
  if (CGNgSDigital* sheet = GetDigitalSheet()) sheet->SetPrintRows(first, last);
}

void CGSheetRoot::EndPrint() {
  printing_ = false;
  // Back to zero, so DrawPageNumber no longer replaces the maximum page.
  jobPages_ = 0;
  CGMultiGroupPrintRoot::EndPrint();
}

int CGSheetRoot::GetStatisticsPageCount(CDC* dc) {
  // Reset first, so that a hidden or absent panel leaves no offset from an earlier count. The
  // offset is the number of statistics pages that come before the table pages.
  SetPageOffset(0);
  IStatisticsPrintPanel* panel = GetStatisticsPrintPanel();
  if (panel && panel->IsShown())
    SetPageOffset(static_cast<uint16_t>(panel->GetPrintPageCount(dc, CGGetPrintScale())));
  return GetPageOffset();
}

int CGSheetRoot::GetPageCount(CDC* dc) {
  CGNgSDigital* sheet = GetDigitalSheet();
  if (!sheet) return 1;
  // Each group is capped by itself; Print caps the sum of all pages again.
  return std::clamp(sheet->GetPageCount(dc), 0, kMaxPrintJobPages);
}

void CGSheetRoot::LayoutForPrint(CDC*) {
  if (CGDataDoc* doc = GetDataDoc()) CGSetColorPrint(doc->GetPrintParamRecord().GetColorMode() != 0);
}

void CGSheetRoot::Print(CDC* dc, CPrintInfo* info) {
  // Printing walks through the groups, so the one shown on screen is noted before the first is
  // selected.
  SaveCurrentGroup();
  const int scale = GetPrintScale(dc);
  CGSetPrintScale(scale);
  const int width = dc ? dc->GetDeviceCaps(HORZRES) : 0;
  const int height = dc ? dc->GetDeviceCaps(VERTRES) : 0;
  // The resolution is taken along the shorter side of the paper, and the margin on all four sides
  // is half an inch of it.
  const int inch = dc ? dc->GetDeviceCaps(width < height ? LOGPIXELSX : LOGPIXELSY) : 0;
  if (header_) header_->SetPrintResolution(dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0);
  const int m = inch / 2;
  // At 600 dots per inch m is 300, so a page 4,800 dots wide is printed from 300 to 4,500. The max
  // calls keep the area from turning inside out on a tiny or missing device.
  SetPrintRect(CGRect64{m, m, std::max(m, width - m), std::max(m, height - m)});
  // The page number stands in the top margin, one scaled text line high and ending where the print
  // area begins: size 12 at scale 6 takes 72 dots, 228 to 300 for a margin of 300.
  SetPageNumberRect(RECT{m, m - baseFontSize_ * scale, width - m, m});
  int64_t first = 0, last = 0;
  GetPrintDataRange(first, last);
  // The rows must be set before the pages are counted, because the count comes from the sheet.
  SetSheetPrintRange(first, last);
  LayoutForPrint(dc);
  // Added in 64 bits, so the sum cannot overflow before it is cut to the job's limit.
  const int64_t sum = int64_t{GetStatisticsPageCount(dc)} + GetTotalPageCount(dc);
  const int total = static_cast<int>(std::min<int64_t>(sum, kMaxPrintJobPages));
  jobPages_ = total;
  if (!info) return;
  int from = 1, to = total;
  // A typed range counts only for a real print with the selection or page option set; a preview
  // offers all pages.
  if (!info->m_bPreview && (info->m_dialogFlags & (kPrintDialogSelection | PD_PAGENUMS))) {
    const SPrintPageRange typed = GetTypedPrintPageRange();
    from = typed.from;
    to = typed.to;
    CorrectTypedPageRange(total, from, to);
  }
  info->SetMinPage(static_cast<uint16_t>(from));
  info->SetMaxPage(static_cast<uint16_t>(to));
  info->SetPageRange(static_cast<uint16_t>(from), static_cast<uint16_t>(to));
}

void CGSheetRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  if (!HasPrintGroups() || !info) return;
  // The group is selected first, since it decides which sheet the layout and scaling below work
  // on.
  SelectGroupOfPage(info);
  LayoutForPrint(dc);
  ScalePrintLayoutAll(CGGetPrintScale());
  PrintPaint(dc, info);
}

void CGSheetRoot::ScalePrintLayout(int scale) {
  if (!header_) return;
  header_->SetState(CG_STATE_ACTIVE);
  header_->SetPrintPosSize(0, 0, GetPrintWidth(), 0);
  header_->ScalePrintLayout(scale);
  // The header knows its height only after its own scaled layout, so it is read here and not
  // earlier.
  const int64_t h = header_->GetPrintHeight();
  // Half a text line separates header and table: size 12 at scale 6 gives 36, so below a header of
  // 300 the pages start at 336 and an area 4,000 high leaves them 3,664.
  const int64_t l = int64_t{baseFontSize_} * scale / 2;
  if (pages_) pages_->SetPrintPosSize(0, l + h, GetPrintWidth(), std::max<int64_t>(0, GetPrintHeight() - l - h));
  IStatisticsPanelPages* panel = StatisticsPages();
  if (panel && panel->IsShown()) {
    const CGRect64& r = PrintRect();
    // The tab pages are placed relative to the print area, while the panel gets page coordinates;
    // hence the added left and top.
    panel->SetPrintRect(CGRect64{r.left, r.top + l + h, r.left + GetPrintWidth(), r.top + GetPrintHeight()});
  }
}

void CGSheetRoot::PrintChildren(CDC* dc, CPrintInfo* info) {
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* child = CGCast<CGPrimitive>(c);
    if (!child) continue;
    // The header is drawn on each page, for statistics and tables alike.
    if (child == header_) {
      child->PrintPaint(dc, info);
      continue;
    }
    // With an offset of 2, pages 1 and 2 are statistics and page 3 is the first table page. The
    // child sees its page within the group, so the job's number is put back right after the call.
    if (info->m_nCurPage > static_cast<uint32_t>(GetPageOffset())) {
      const uint32_t page = info->m_nCurPage;
      info->m_nCurPage = static_cast<uint32_t>(GetPageInGroup(info));
      child->PrintPaint(dc, info);
      info->m_nCurPage = page;
    } else if (IStatisticsPanelPages* panel = StatisticsPages(); panel && panel->IsShown()) {
      panel->PreparePrintPage();
      panel->PrintPage(dc, info);
    }
  }
}

void CGSheetRoot::DrawPageNumber(CDC* dc, CPrintInfo* info) {
  if (!info || jobPages_ <= 0) {
    CGMultiGroupPrintRoot::DrawPageNumber(dc, info);
    return;
  }
  // With pages 3 to 5 of 12 chosen, the maximum page is 5, but the number drawn should count to
  // 12. The total is lent to the base drawing and the chosen maximum restored, as the print loop
  // still needs it.
  const uint32_t last = info->GetMaxPage();
  info->SetMaxPage(static_cast<uint32_t>(jobPages_));
  CGMultiGroupPrintRoot::DrawPageNumber(dc, info);
  info->SetMaxPage(last);
}

void CGSheetRoot::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !info || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  // Nothing is drawn, not even the page number, when no part of the print area is visible.
  if (IsRectEmpty(visible)) return;
  if (pageNumberShown_) DrawPageNumber(dc, info);
  PrintChildren(dc, info);
}

// ---- The print runner

void CGSheetRoot::ApplyZezaDurarSettings(const SZezaDurarParam& settings) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  CDisplayParamManager& params = doc->GetDisplayParams();
  // Alarm marks are turned on whatever the settings hold; name mode and statistics follow the
  // settings.
  if (params.GetShowAlarm() == 0) params.SetShowAlarm(1);
  SYAxisParam& y = params.GetYAxisParam();
  if (y.GetChannelNameMode() != settings.GetChannelNameMode()) y.SetChannelNameMode(settings.GetChannelNameMode());
  if (settings.GetStatistics()) {
    if (IStatisticsPanelPages* panel = StatisticsPages()) {
      panel->SetDocument(doc);
      panel->ShowHidden();
    }
  }
}

void CGSheetRoot::BeginPrintWithSettings(CDC* dc, CPrintInfo*, const SZezaDurarParam& settings) {
  // The runner's job numbers its pages by its own maximum page.
  jobPages_ = 0;
  const int scale = GetPrintScale(dc);
  CGSetPrintScale(scale);
  const int width = dc ? dc->GetDeviceCaps(HORZRES) : 0;
  const int height = dc ? dc->GetDeviceCaps(VERTRES) : 0;
  const int inch = dc ? dc->GetDeviceCaps(width < height ? LOGPIXELSX : LOGPIXELSY) : 0;
  if (header_) header_->SetPrintResolution(dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0);
  const int m = inch / 2;
  SetPrintRect(CGRect64{m, m, std::max(m, width - m), std::max(m, height - m)});
  // Here the page number lies inside the print area, from its top edge downwards, whereas Print
  // puts it into the margin above.
  SetPageNumberRect(RECT{m, m, width - m, m + baseFontSize_ * scale});
  int64_t first = 0, last = 0;
  GetPrintDataRange(first, last);
  SetSheetPrintRange(first, last);
  LayoutForPrint(dc);
  ApplyZezaDurarSettings(settings);
}

int CGSheetRoot::GetPageCountWithExtra(CDC* dc) {
  const int64_t sum = int64_t{GetTotalPageCount(dc)} + GetTotalExtraPageCount(dc);
  return static_cast<int>(std::min<int64_t>(sum, kMaxPrintJobPages));
}

// Works with two numbers: `page` is the one printed on the paper, while the current page in `info`
// counts this root's own pages and selects group and content. That field is changed for each
// drawing step and must hold its first value again on return.
void CGSheetRoot::PrintPageWithSettings(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) {
  if (!HasPrintGroups() || !dc || !info) return;
  const uint32_t saved = info->m_nCurPage;
  const int own = static_cast<int>(saved);
  SelectGroupOfPageWithExtra(info);
  int64_t first = 0, last = 0;
  // Set again for each page, after the group has been selected, so that the sheet now below the
  // current tab has the print rows.
  GetPrintDataRange(first, last);
  SetSheetPrintRange(first, last);
  LayoutForPrint(dc);
  ApplyZezaDurarSettings(settings);
  const bool extra = IsExtraPage(own);
  IStatisticsPanelPages* panel = StatisticsPages();
  // The panel is scaled before the call below, in which ScalePrintLayout gives it its rectangle
  // under the header.
  if (extra && panel) {
    panel->SetDocument(GetDataDoc());
    panel->ScalePrintLayout(CGGetPrintScale());
  }
  ScalePrintLayoutAll(CGGetPrintScale());
  const CGRect64& r = PrintRect();
  // Keeps drawing within the margins; the clip is removed at the end so that it does not narrow
  // the next page.
  dc->IntersectClipRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                        static_cast<int>(r.bottom));
  if (pageNumberShown_) {
    info->m_nCurPage = static_cast<uint32_t>(page);
    DrawPageNumber(dc, info);
    info->m_nCurPage = saved;
  }
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* child = CGCast<CGPrimitive>(c);
    if (!child) continue;
    if (child == header_) {
      child->PrintPaint(dc, info);
    } else if (extra) {
      if (panel) {
        panel->PreparePrintPage();
        info->m_nCurPage = static_cast<uint32_t>(GetPageInGroupWithExtra(own));
        panel->PrintPage(dc, info);
        info->m_nCurPage = saved;
      }
    } else {
      info->m_nCurPage = static_cast<uint32_t>(GetPageInOwnPages(own));
      child->PrintPaint(dc, info);
      info->m_nCurPage = saved;
    }
  }
  dc->SelectClipRgn(nullptr);
  info->m_nCurPage = saved;
}

// ---- Creation

CGSheetRoot* CreateSheetRoot(CGCore* document, int id, uint32_t state, HWND host, IRootHostView* view) {
  (void)id;
  (void)state;
  auto* root = new CGSheetRoot(document, 0, CG_STATE_ACTIVE, host, view, 0, CGGetBaseFontSize());
  try {
    root->Build();
    // The first fill takes the same path as a later binding, so a new root and a bound one end up
    // alike.
    root->OnNotify(kNotifyBound, document);
    if (const CGDataDoc* doc = root->GetDataDoc()) {
      const SCursorParam& cursor = doc->GetDisplayParams().GetCursorParam();
      // Cursor B is preferred when it is set. Either code selects both cursors; the choice settles
      // which row is scrolled into the centre. With neither set, the table stays where it is.
      if (cursor.GetCursorA() != -1 || cursor.GetCursorB() != -1)
        root->OnNotify(cursor.GetCursorB() != -1 ? kNotifyCursorB : kNotifyCursorA, document);
    }
  } catch (const std::bad_alloc&) {
    // Building allocates many parts; if memory runs out, the half-built root is removed before the
    // error goes on to the caller.
    delete root;
    throw;
  }
  return root;
}

// Registers the class under its view kind, so that other code can address sheet roots without
// knowing this class, as OnTimeFormat does for the lists.
void InstallSheetRootPorts() { SetViewRootClass(EViewRoot::kSheet, &CGSheetRoot::kClassDesc); }

}  // namespace ost
