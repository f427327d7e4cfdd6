/*
 * Builds and runs the tabbed window of lists: alarms, marks, images, events, control lists and the
 * operation log. Build adds the pages the document has data managers for and then binds the
 * document through OnNotify, the path later changes take too. Header buttons are looked up by
 * numeric id, so the tables that build, size and caption them have to agree. Clicks and selections
 * arrive through small handlers that recover the root, which sorts, or moves the document's
 * cursors. Printing uses the same element tree as the screen, so anything changed for paper is put
 * back afterwards.
 */
#include "screens/ListRoot.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/lists/AlarmList.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/EventList.h"
#include "model/opelog/LogManager.h"
#include "model/params/ZezaDurarParam.h"
#include "model/transfer/ListCopy.h"
#include "platform/Locale.h"
#include "platform/gdi/PrintInfo.h"
#include "screens/ColumnHeader.h"
#include "screens/FlatButton.h"
#include "screens/ListKinds.h"
#include "screens/ListScreen.h"
#include "screens/ListScreenAlarm.h"
#include "screens/ListScreenCtrl.h"
#include "screens/ListScreenCtrlMode.h"
#include "screens/ListScreenEvent.h"
#include "screens/ListScreenImage.h"
#include "screens/ListScreenLog.h"
#include "screens/ListScreenMark.h"
#include "screens/PrintHeader.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Containers.h"
#include "ui/skin/ListButtons.h"
#include "ui/skin/ScrollBars.h"

namespace ost {
namespace {

constexpr COLORREF kHeaderBack = 0x025E5E5E;
constexpr int kBarThickness = 16;

enum EScreenKind { kMarkKind, kImageKind, kEventKind, kCtrlModeKind, kCtrlAlarmKind, kCtrlActKind };

// The handler data is the address of a root pointer, as registered with sizeof(self) and &self,
// not the root itself; hence the extra dereference.
CGSkListRoot* RootOf(void* data) { return data ? *static_cast<CGSkListRoot**>(data) : nullptr; }

void SelectionChanged(CGPrimitive* element, int, void* data) {
  if (auto* root = RootOf(data)) root->OnListSelectionChanged(CGCast<CGSkListScreen>(element));
}
void PageChanged(CGPrimitive*, int, void* data) {
  if (auto* root = RootOf(data)) root->OnListPageChanged();
}
void AlarmColumnClicked(CGPrimitive* element, int, void* data) {
  auto* header = CGCast<CGColumnHeader>(element);
  if (auto* root = RootOf(data); root && header) root->OnAlarmColumnClicked(header->GetColumnIndex());
}
void LogColumnClicked(CGPrimitive* element, int, void* data) {
  auto* root = RootOf(data);
  if (!root || !element) return;
  // The log's sort keys are the button ids counted from 1873, so 1875 is key 2.
  root->OnLogColumnClicked(element->GetId() - 1873);
}

// A sortable header of a flat page: its root, page and sort key.
struct SColumnClick {
  CGSkListRoot* root;
  int pageId;
  int key;
};

void FlatColumnClicked(CGPrimitive* element, int, void* data) {
  if (!data) return;
  const SColumnClick click = *static_cast<SColumnClick*>(data);
  if (click.root) click.root->OnFlatColumnClicked(click.pageId, click.key, element);
}

// The header row of a list page (the CGList's registered header).
CGPrimitive* HeaderRowOf(const CGList* list) { return list ? list->GetHeaderRow() : nullptr; }

// The next sibling is fetched before `fn` runs, so `fn` may remove the child it is given.
template <class Fn>
void ForEachChild(CGCore* parent, Fn fn) {
  if (!parent) return;
  for (CGCore* c = parent->GetFirstChild(); c;) {
    CGCore* next = c->GetNextSibling();
    fn(c);
    c = next;
  }
}

// Header rows mix three button classes with different setters; an element of another class is left
// alone.
void SetSortMarkOf(CGCore* button, int mark) {
  if (auto* h = CGCast<CGColumnHeader>(button))
    h->SetSortMark(mark);
  else if (auto* f = CGCast<CGSkFlatButton>(button))
    f->SetSortMark(mark);
  else if (auto* s = CGCast<CGSkListColumnSortBtn>(button))
    s->SetSortOrder(mark);
}

// The clicked button shows 2 - flag, every other button of its row none.
void MarkRow(CGCore* row, CGCore* clicked, int flag) {
  ForEachChild(row, [&](CGCore* c) {
    // Flag 1 (ascending) gives mark 1 and flag 0 gives mark 2. A null `clicked` matches no child
    // and clears the whole row.
    SetSortMarkOf(c, c == clicked ? 2 - flag : kSortMarkNone);
    if (auto* p = CGCast<CGPrimitive>(c)) p->Redraw();
  });
}

// Read once, when the log page is built, so it has to be set before Build. Without a maker there
// is no dialog, and a click on a filter icon does nothing.
OperateLogFilterDialogMaker g_filterDialogMaker = nullptr;

}  // namespace

void SetOperateLogFilterDialogMaker(OperateLogFilterDialogMaker maker) { g_filterDialogMaker = maker; }

// Places the dialog under its button in screen coordinates. Kind 2 lines up with the button's left
// edge. For the others, with origin x 100 and a button ending at 500, the normal dialog runs from
// 255 to 600, ending level with the button.
RECT LogFilterDialogRect(int kind, POINT origin, const RECT& button, bool large) {
  const int width = large ? 690 : 345, height = large ? 480 : 240;
  const int left = kind == 2 ? origin.x + button.left : origin.x + button.right - 345;
  const int top = origin.y + button.bottom;
  return RECT{left, top, left + width, top + height};
}

// Adds up the parts of the time text that are switched on, in half font sizes. With font size 12
// (h = 6), an absolute year-month-day date, a time with milliseconds and the data number need 10 +
// 66 + 78 + 66 = 220. Days count only in relative time, and the other date forms only in absolute
// time.
int GetTimeColumnContentWidth(const CGDataDoc& doc, bool withDataNumber) {
  const SListMeasures m = GetListMeasures();
  const STimeAxisParam& t = doc.GetTimeAxisParam();
  const int h = m.h;
  int w = m.large ? 20 : 10;
  if (!t.IsDateHidden()) {
    if (t.IsRelativeTime()) {
      if (t.IsDateFormatDays()) w += 4 * h;
    } else if (t.IsAbsoluteTime()) {
      if (t.IsDateFormatYYMMDD())
        w += 11 * h;
      else if (t.IsDateFormatMMDD())
        w += 6 * h;
    }
  }
  if (!t.IsTimeHidden()) {
    if (t.IsTimeFormatHHMMSSmmm())
      w += 13 * h;
    else if (t.IsTimeFormatHHMMSS())
      w += 9 * h;
    else if (t.IsTimeFormatHHMM())
      w += 6 * h;
  }
  if (withDataNumber && t.IsDataNoShown()) w += 11 * h;
  return w;
}

// The largest whole scale at which a log row fits the paper width, never below 1. The fixed
// columns take 162 half font sizes: with halfFont 6 and a time column of 150 a row is 1122 wide,
// so 4800 printable pixels give scale 4.
int LogPrintScale(int printableWidth, int halfFont, int timeColumnWidth) {
  const int64_t row = static_cast<int64_t>(32 + 22 + 14 + 94) * halfFont + timeColumnWidth;
  if (row <= 0 || printableWidth <= 0) return 1;
  return static_cast<int>(std::max<int64_t>(1, printableWidth / row));
}

// Stores the two flags and nothing more; no page exists until Build has run, so methods that look
// for lists test for null.
CGSkListRoot::CGSkListRoot(CGDataDoc* doc, int id, uint32_t state, HWND host, IRootHostView* view, int value,
                           bool detailsShown, bool comparisonAvailable)
    : CGZRRoot(doc, id, state, host, view, value),
      detailsShown_(detailsShown ? 1 : 0),
      comparisonAvailable_(comparisonAvailable ? 1 : 0) {}

CGSkListRoot::~CGSkListRoot() {
  if (filterDialog_) filterDialog_->Hide();
}

// Creates the page, its list and the empty header row, and returns the list for the caller to
// fill. The list must stay the page's first child, because FindList and GetPageCount take it from
// there.
CGList* CGSkListRoot::AddPage(int pageId, unsigned captionId, int headerHeight) {
  auto* page = new CGSkTabPage(pages_, pageId, CG_STATE_ACTIVE, 0, 0, kHeaderBack, 0, CGGetBaseFontSize(), captionId);
  auto* list = new CGList(page, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, kBarThickness);
  // The header buttons in one row, left to right, each as high as the row; the list moves the
  // row with its horizontal scroll.
  auto* row =
      new CGSkRowColumn(list, 0, CG_STATE_ACTIVE, 0, 0, 0, headerHeight, 0, 1, kHeaderBack, CG_LAYOUT_LEFT_TO_RIGHT, 0);
  list->SetHeaderRow(row);
  return list;
}

// The button takes its height from the row, so the row has to exist first. Columns added with
// width 0 that hold times get their width from UpdateTimeHeaders, along with a caption if theirs
// is 0.
void CGSkListRoot::AddFlat(CGList* list, int id, unsigned captionId, int width, int sortable) {
  CGPrimitive* row = HeaderRowOf(list);
  if (!row) return;
  auto* b = new CGSkFlatButton(row, id, CG_STATE_ACTIVE, 0, 0, width, static_cast<int>(row->GetHeight()),
                               CGGetBaseFontSize(), captionId, sortable);
  (void)b;
}

static void AddBars(CGList* list) {
  auto* v = new CGSkVScrollBar(list, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, kBarThickness);
  v->CreateParts(1);
  auto* h = new CGSkHScrollBar(list, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, kBarThickness);
  h->CreateParts(1);
}

void CGSkListRoot::BuildAlarmListPage() {
  CGDataDoc* doc = GetDataDoc();
  const SListMeasures m = GetListMeasures();
  CGList* list = AddPage(kAlarmListPageId, 2401, m.RowHeight());
  auto* alarms =
      doc ? CGCast<CGAlarmListDataManager>(doc->FindChildByClass(&CGAlarmListDataManager::kClassDesc)) : nullptr;
  // The columns come from the manager, so its list is built before they are counted. Without a
  // manager the page still appears, with an empty header row.
  if (alarms && !alarms->IsBuilt()) alarms->Build();
  CGPrimitive* row = HeaderRowOf(list);
  if (alarms && row) {
    CGSkListRoot* self = this;
    for (int c = 0; c < alarms->GetColumnCount(); ++c) {
      auto* h = new CGColumnHeader(row, 0, CG_STATE_ACTIVE, 0, 0, alarms->GetColumnWidth(c), m.RowHeight(),
                                   CGGetBaseFontSize(), c, alarms);
      h->AddEventHandler(2, AlarmColumnClicked, sizeof(self), &self);
    }
  }
  auto* screen = new CGSkListScreenAlarm(list, kAlarmListScreenId, CG_STATE_ACTIVE);
  AddBars(list);
  CGSkListRoot* self = this;
  screen->AddEventHandler(1, SelectionChanged, sizeof(self), &self);
}

// Fills one page from the table for its kind. The order of the AddFlat calls is the column order
// on screen and, for sortable pages, also decides the sort keys, so moving a line changes what a
// click sorts by.
void CGSkListRoot::BuildFlatPage(int pageId, unsigned captionId, int kind) {
  const SListMeasures m = GetListMeasures();
  CGList* list = AddPage(pageId, captionId, m.RowHeight(kind == kCtrlModeKind ? 2 : 1));
  const int h = m.h;
  CGSkListScreen* screen = nullptr;
  switch (kind) {
    case kMarkKind:
      AddFlat(list, 1857, 0, 0, 0);
      AddFlat(list, 1858, 0, 0, 0);
      AddFlat(list, 2816, 2424, m.Column(6), 0);
      AddFlat(list, 2817, 2426, m.Column(7), 0);
      AddFlat(list, 2818, 2425, m.Column(8), 0);
      AddFlat(list, 2819, 2427, m.Column(1), 0);
      screen = new CGSkListScreenMark(list, kMarkListScreenId, CG_STATE_ACTIVE);
      break;
    case kImageKind:
      AddFlat(list, 2562, 0, 0, 0);
      AddFlat(list, 2563, 0, 0, 0);
      AddFlat(list, 2820, 2411, m.Column(6), 0);
      AddFlat(list, 2821, 2426, m.Column(7), 0);
      AddFlat(list, 2822, 2425, m.Column(8), 0);
      screen = new CGSkListScreenImage(list, kImageListScreenId, CG_STATE_ACTIVE);
      break;
    case kEventKind:
      AddFlat(list, 2823, 2442, 21 * h, 1);
      AddFlat(list, 2824, 2406, 9 * h, 1);
      AddFlat(list, 2825, 2407, 4 * h + m.Fixed(18), 1);
      AddFlat(list, 1889, 2443, 0, 1);
      AddFlat(list, 1890, 2444, 0, 1);
      screen = new CGSkListScreenEvent(list, kEventListScreenId, CG_STATE_ACTIVE);
      break;
    case kCtrlModeKind: {
      AddFlat(list, 1905, 0, 0, 0);
      AddFlat(list, 2826, 2442, 21 * h, 0);
      // Two blocks of two levels: a caption over three cells.
      const int r = m.RowHeight();
      const struct {
        int block;
        int upper;
        unsigned upperText;
        int cells[3];
        unsigned cellTexts[3];
      } blocks[] = {{2836, 2827, 2447, {2834, 2828, 2829}, {2449, 2450, 2461}},
                    {2835, 2830, 2448, {2831, 2832, 2833}, {2462, 2463, 2464}}};
      CGPrimitive* row = HeaderRowOf(list);
      for (const auto& b : blocks) {
        auto* group = new CGSkGroup(row, b.block, CG_STATE_ACTIVE, 0, 0, 30 * h, 2 * r, 0, 1, kHeaderBack);
        new CGSkFlatButton(group, b.upper, CG_STATE_ACTIVE, 0, 0, 30 * h, r, CGGetBaseFontSize(), b.upperText, 0);
        // Each cell is a third of the block and sits in the second row: with h = 6 the block is
        // 180 wide and its cells start at 0, 60 and 120. ApplyLanguageLayout repeats these
        // positions.
        for (int i = 0; i < 3; ++i)
          new CGSkFlatButton(group, b.cells[i], CG_STATE_ACTIVE, 10 * h * i, r, 10 * h, r, CGGetBaseFontSize(),
                             b.cellTexts[i], 0);
      }
      screen = new CGSkListScreenCtrlMode(list, kCtrlModeListScreenId, CG_STATE_ACTIVE);
      break;
    }
    case kCtrlAlarmKind:
      AddFlat(list, 3074, 2405, 6 * m.b, 1);
      AddFlat(list, 3075, 2632, 42 * h, 1);
      AddFlat(list, 3076, 2406, 9 * h, 1);
      AddFlat(list, 3077, 2407, 9 * h, 1);
      AddFlat(list, 3078, 0, 0, 1);
      screen = new CGSkListScreenCtrlAlarm(list, kCtrlAlarmListScreenId, CG_STATE_ACTIVE);
      break;
    case kCtrlActKind:
      AddFlat(list, 3081, 2442, 42 * h, 1);
      AddFlat(list, 3082, 2405, 7 * m.b, 1);
      AddFlat(list, 3083, 0, 0, 1);
      screen = new CGSkListScreenCtrlAct(list, kCtrlActListScreenId, CG_STATE_ACTIVE);
      break;
  }
  AddBars(list);
  CGSkListRoot* self = this;
  if (screen) screen->AddEventHandler(1, SelectionChanged, sizeof(self), &self);
  // Only these kinds react to a click on a column header; the mark, image and control mode lists
  // are not sorted by column.
  if (kind == kEventKind || kind == kCtrlAlarmKind || kind == kCtrlActKind) {
    int key = 0;
    ForEachChild(HeaderRowOf(list), [&](CGCore* c) {
      // Keys count the header's children from 0 in row order. In the event list 0 is the loop name
      // and 4 the end time, matching the switch in OnFlatColumnClicked.
      const SColumnClick click{this, pageId, key++};
      if (auto* p = CGCast<CGPrimitive>(c)) p->AddEventHandler(2, FlatColumnClicked, sizeof(click), &click);
    });
  }
}

// Events are sorted in the document's manager and their key and direction are stored with the
// document; the control lists sort through their own screen. Either way `flag` ends up as 1 for
// ascending, and that drives the mark in the header.
void CGSkListRoot::OnFlatColumnClicked(int pageId, int key, CGPrimitive* button) {
  CGDataDoc* doc = GetDataDoc();
  CGList* list = FindList(pageId);
  CGSkListScreen* screen = list ? list->GetListScreen() : nullptr;
  if (!doc || !screen) return;
  int flag = 1;
  if (pageId == kEventListPageId) {
    auto* events = CGCast<CGEventListDataManager>(doc->FindChildByClass(&CGEventListDataManager::kClassDesc));
    if (!events) return;
    switch (key) {
      case 0: events->ToggleLoopNameSort(true); break;
      case 1: events->ToggleLevelSort(true); break;
      case 2: events->ToggleKindSort(true); break;
      case 3: events->ToggleStartSort(true); break;
      case 4: events->ToggleEndSort(true); break;
      default: return;
    }
    flag = events->IsAscending() ? 1 : 0;
    doc->GetListSortStatus().SetEventListSort(key, flag);
    // Sorting moves the entries to other rows, so the selected row numbers would now point at
    // different entries.
    screen->SetSelectionRows(-1, -1);
  } else if (auto* control = CGCast<CGSkListScreenCtrlSum>(screen)) {
    flag = control->SortByColumn(key) ? 1 : 0;
    control->SetSelection(-1, -1);
    control->Layout();
  } else {
    return;
  }
  MarkRow(HeaderRowOf(list), button, flag);
  screen->Redraw();
}

// A document without a log manager gets no log page, and GetLogScreen then returns null.
void CGSkListRoot::BuildLogPage() {
  CGDataDoc* doc = GetDataDoc();
  auto* log = doc ? CGCast<CGLogManager>(doc->FindChildByClass(&CGLogManager::kClassDesc)) : nullptr;
  if (!log) return;
  const SListMeasures m = GetListMeasures();
  const int h = m.h;
  CGList* list = AddPage(kLogListPageId, 2482, m.RowHeight());
  CGPrimitive* row = HeaderRowOf(list);
  CGSkListRoot* self = this;
  AddFlat(list, 1873, 2483, 14 * h, 1);
  AddFlat(list, 1874, 0, 0, 1);
  const struct {
    int id;
    unsigned caption;
    int width;
  } filters[] = {{1875, 2426, 22 * h}, {1876, 2427, 32 * h}, {kLogOperationButtonId, 2484, 94 * h}};
  for (const auto& f : filters)
    new CGSkFilterButton(row, f.id, CG_STATE_ACTIVE, 0, 0, f.width, m.RowHeight(), 0, CGGetBaseFontSize(), f.caption,
                         1);
  AddFlat(list, kLogDetailButtonId, 2102, 26 * h, 1);
  ForEachChild(row, [&](CGCore* c) {
    // The detail button gets no handler, as it is not a sort column; its id lies outside the keys
    // OnLogColumnClicked accepts.
    if (c->GetId() != kLogDetailButtonId)
      if (auto* p = CGCast<CGPrimitive>(c)) p->AddEventHandler(2, LogColumnClicked, sizeof(self), &self);
  });
  new CGSkListScreenLog(list, kLogListScreenId, CG_STATE_ACTIVE, detailsShown_, log);
  AddBars(list);
  // The dialog is made once and starts hidden; ShowOperationLogFilter later moves it under the
  // button clicked.
  if (!filterDialog_ && g_filterDialogMaker) {
    filterDialog_ = g_filterDialogMaker(*log, *this);
    if (filterDialog_) filterDialog_->Hide();
  }
}

// Has to run once, right after construction. The alarm and mark pages are created in any case, the
// others only if the document has the matching data.
void CGSkListRoot::Build() {
  CGDataDoc* doc = GetDataDoc();
  pages_ = new CGSkPageController(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kHeaderBack, 0);
  pages_->CreateScrollButtons(1);
  CGSkListRoot* self = this;
  pages_->AddEventHandler(1, PageChanged, sizeof(self), &self);
  BuildAlarmListPage();
  BuildFlatPage(kMarkListPageId, 2421, kMarkKind);
  if (doc && doc->GetImageDataManager()) BuildFlatPage(kImageListPageId, 2410, kImageKind);
  if (doc && doc->FindChildByClass(&CGEventListDataManager::kClassDesc)) {
    BuildFlatPage(kEventListPageId, 2441, kEventKind);
    BuildFlatPage(kCtrlModeListPageId, 2446, kCtrlModeKind);
  }
  if (doc && doc->FindChildByClass(&CGCtrlAlarmSumManager::kClassDesc))
    BuildFlatPage(kCtrlAlarmListPageId, 2630, kCtrlAlarmKind);
  if (doc && doc->FindChildByClass(&CGCtrlActSumManager::kClassDesc))
    BuildFlatPage(kCtrlActListPageId, 2635, kCtrlActKind);
  BuildLogPage();
  pages_->SetValue(0);
  // Binding goes through the same notification as a later rebind, which sets column widths, sort
  // marks, fonts and texts. The pages must therefore all exist by now.
  OnNotify(kListNotifyBind, doc);
  LayoutAll();
  // ScalePrintLayout and ScaleListPrintLayout return at once while header_ is null, so nothing can
  // be laid out for paper before this point.
  header_ = new CGPrintHeader(this, 0, CG_STATE_ACTIVE, false);
  header_->SetDocument(doc);
}

void CGSkListRoot::ShowOperationLogElement() {
  if (auto* b = CGCast<CGPrimitive>(FindById(kLogDetailButtonId))) b->SetState(detailsShown_ ? CG_STATE_ACTIVE : 0);
}

// True if at least one requested list has a page, even if that list has no rows. The pairs are the
// ones BeginPrintWithSettings collects.
bool CGSkListRoot::HasPrintableList(int flags) const {
  const std::pair<int, int> pairs[] = {
      {kPrintAlarmList, kAlarmListPageId}, {kPrintMarkList, kMarkListPageId}, {kPrintOperationLog, kLogListPageId}};
  for (const auto& [flag, page] : pairs)
    if ((flags & flag) && FindList(page)) return true;
  return false;
}

CGList* CGSkListRoot::FindList(int pageId) const {
  if (!pages_) return nullptr;
  auto* page = CGCast<CGPrimitive>(pages_->FindById(pageId));
  // The id lookup may find an element deeper in the tree; only a direct child of the controller
  // counts as a page.
  if (!page || page->GetParent() != pages_) return nullptr;
  return CGCast<CGList>(page->GetFirstChild());
}

CGSkListScreen* CGSkListRoot::FindScreen(int pageId) const {
  CGList* list = FindList(pageId);
  return list ? list->GetListScreen() : nullptr;
}

CGSkListScreenLog* CGSkListRoot::GetLogScreen() const { return CGCast<CGSkListScreenLog>(FindScreen(kLogListPageId)); }

int CGSkListRoot::GetCurrentPageIndex() const {
  if (!pages_) return -1;
  int index = -1;
  pages_->GetValue(&index);
  return index;
}

int CGSkListRoot::GetCurrentPageId() const {
  // Index -1 asks the controller for its current page, as in GetPageCount.
  CGTabPage* page = pages_ ? pages_->GetPage(-1) : nullptr;
  return page ? page->GetId() : -1;
}

void CGSkListRoot::SelectAllLogRows() {
  if (auto* log = GetLogScreen()) log->SelectAllRows();
}

// Carries a selection made in one list over to the document's cursors, the other windows and the
// other lists here. Code 8 reports a moved cursor A and 9 a moved cursor B; if both moved, 9 is
// sent.
void CGSkListRoot::OnListSelectionChanged(CGSkListScreen* screen) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc || !screen) return;
  SCursorParam& cursors = doc->GetDisplayParams().GetCursorParam();
  int code = 0;
  const int64_t a = screen->GetLinkedStart();
  if (a != cursors.GetCursorA()) {
    cursors.SetCursorA(a);
    doc->SetModifiedFlag(1);
    code = 8;
  }
  const int64_t b = screen->GetLinkedEnd();
  if (b != cursors.GetCursorB()) {
    cursors.SetCursorB(b);
    doc->SetModifiedFlag(1);
    code = 9;
  }
  doc->NotifyExceptHost(GetHostWindow(), code, doc);
  // The other lists of this window select the same data range.
  CGCore* own = screen;
  while (own && own->GetParent() != pages_) own = own->GetParent();
  ForEachChild(pages_, [&](CGCore* c) {
    if (auto* page = CGCast<CGTabPage>(c); page && c != own) page->OnNotify(code, doc);
  });
}

// The log is sorted by its stored key when its page is first shown, not when it is built. The done
// flag is kept in the document, and later calls return early. Passing false marks this as a sort
// not caused by a click.
void CGSkListRoot::SortLogOnce() {
  CGDataDoc* doc = GetDataDoc();
  CGSkListScreenLog* log = GetLogScreen();
  if (!doc || !log || doc->GetListSortStatus().IsLogListSorted()) return;
  int key = 0, direction = 1;
  doc->GetListSortStatus().GetLogListSort(key, direction);
  log->SortByColumn(key, false);
  doc->GetListSortStatus().SetLogListSorted(1);
  if (auto* list = FindList(kLogListPageId)) list->LayoutAll();
}

void CGSkListRoot::OnListPageChanged() {
  if (GetCurrentPageId() == kLogListPageId) SortLogOnce();
}

void CGSkListRoot::OnAlarmColumnClicked(int column) {
  CGDataDoc* doc = GetDataDoc();
  CGList* list = FindList(kAlarmListPageId);
  auto* screen = list ? CGCast<CGSkListScreenAlarm>(list->GetListScreen()) : nullptr;
  if (!doc || !screen) return;
  auto* alarms = const_cast<CGAlarmListDataManager*>(screen->GetAlarmList());
  if (!alarms) return;
  int key = 0, flag = 0;
  doc->GetListSortStatus().GetAlarmListSort(key, flag);
  // Another column always starts ascending; the same column flips. With key 2 and flag 1 stored, a
  // click on column 2 gives 0 and a click on column 3 gives 1.
  const int next = (column != key || flag == 0) ? 1 : 0;
  doc->GetListSortStatus().SetAlarmListSort(column, next);
  alarms->Sort(column, next != 0);
  CGCore* row = HeaderRowOf(list);
  CGCore* clicked = nullptr;
  // The clicked header is found again by its column index, since the handler passes on just that
  // number.
  ForEachChild(row, [&](CGCore* c) {
    if (auto* h = CGCast<CGColumnHeader>(c); h && h->GetColumnIndex() == column) clicked = c;
  });
  MarkRow(row, clicked, next);
  screen->SetSelectionRows(-1, -1);
  screen->Redraw();
}

// Keys 0 to 4 belong to the buttons 1873 to 1877. Keys 2 to 4 also carry a filter icon, and a
// click on it opens the dialog and leaves the sorting as it is.
void CGSkListRoot::OnLogColumnClicked(int key) {
  CGDataDoc* doc = GetDataDoc();
  CGList* list = FindList(kLogListPageId);
  CGSkListScreenLog* log = GetLogScreen();
  if (!doc || !log || key < 0 || key > 4) return;
  CGCore* row = HeaderRowOf(list);
  CGCore* clicked = row ? row->FindById(1873 + key) : nullptr;
  if (auto* f = CGCast<CGSkFilterButton>(clicked); f && f->IsFilterIconClicked()) {
    ShowOperationLogFilter(key);
    return;
  }
  log->SortByColumn(key, true);
  int stored = 0, flag = 1;
  // The flag is read back after the sort, so the mark shows the direction that SortByColumn left
  // in the status.
  doc->GetListSortStatus().GetLogListSort(stored, flag);
  MarkRow(row, clicked, flag);
  log->SetSelectionRows(-1, -1);
  log->Layout();
  log->Redraw();
}

// Only kinds 2 to 4 have a filter. The kind is set before the dialog is shown.
void CGSkListRoot::ShowOperationLogFilter(int kind) {
  auto* button = CGCast<CGPrimitive>(FindById(1873 + kind));
  if (!filterDialog_ || !button || kind < 2 || kind > 4) return;
  filterDialog_->SetKind(kind);
  // The button's rectangle is relative to the root, while the dialog needs screen coordinates, so
  // the host's client origin is added. Without a host window the origin stays 0, 0.
  POINT origin{0, 0};
  if (HWND host = GetHostWindow()) ClientToScreen(host, &origin);
  CGRect64 r;
  button->GetRectInRoot(&r);
  const RECT inRoot{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                    static_cast<int>(r.bottom)};
  filterDialog_->ShowAt(LogFilterDialogRect(kind, origin, inRoot, GetListMeasures().large));
}

namespace {

// A text's width in the font (the DC's own without one), plus `extra`; 0 without a DC.
int TextExtentPlus(const CString& text, CGFont* font, int extra) {
  // A memory DC compatible with the screen: the widths are in screen pixels and no window has to
  // be painted for them.
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return 0;
  if (CFont* f = CGFont::GetFont(font)) dc.SelectObject(f);
  return dc.GetTextExtent(text).cx + extra;
}

// Null both for an unknown id and for an element of another class. The const_cast lets const
// methods use the non-const lookup.
template <class T>
T* Find(const CGCore* root, int id) {
  return CGCast<T>(const_cast<CGCore*>(root)->FindById(id));
}

// The buttons of a header row in row order.
std::vector<CGCore*> RowButtons(const CGList* list) {
  std::vector<CGCore*> buttons;
  ForEachChild(HeaderRowOf(list), [&](CGCore* c) { buttons.push_back(c); });
  return buttons;
}

// The row's button at the key's position shows 2 - flag, the others none; a key outside the
// row marks none.
void MarkRowAt(const CGList* list, int key, int flag) {
  const std::vector<CGCore*> buttons = RowButtons(list);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // A negative key is tested before the cast; as size_t it would be huge.
    SetSortMarkOf(buttons[i], key >= 0 && size_t(key) == i ? 2 - flag : kSortMarkNone);
    if (auto* p = CGCast<CGPrimitive>(buttons[i])) p->Redraw();
  }
}

}  // namespace

// Stores the widths of the absolute and relative headings in the document, each with 20 pixels to
// spare. Without a host window the widths stored earlier remain.
void CGSkListRoot::MeasureTimeHeaderTexts() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc || !GetHostWindow()) return;
  CGFont* font = CGGetFont(CGGetBaseFontSize(), 0, 0);
  doc->SetTimeHeadingWidths(TextExtentPlus(LoadLangString(2422), font, 20),
                            TextExtentPlus(LoadLangString(2423), font, 20));
}

int CGSkListRoot::MeasureLangText(unsigned stringId, int height, int extra) const {
  // The 0 is harmless to callers, which take the maximum of this and the width the column's
  // content needs.
  if (!GetHostWindow()) return 0;
  CZrLocalizationData::SetUiFontClass(LANGIDFROMLCID(GetThreadLocale()));
  LOGFONTW logFont{};
  if (const LOGFONTW* ui = CZrLocalizationData::GetUiLogFont()) logFont = *ui;
  logFont.lfHeight = height;
  return TextExtentPlus(LoadLangString(stringId), CGGetFontIndirect(logFont), extra);
}

// Gives each time column the larger of what its content and its heading need, and sets the same
// width on the header button and the list screen; if the two differed, cells and headers would not
// line up.
void CGSkListRoot::UpdateTimeHeaders() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  // Has to come first: `stored` below reads the heading widths this call refreshes.
  MeasureTimeHeaderTexts();
  const SListMeasures m = GetListMeasures();
  const STimeAxisParam& t = doc->GetDisplayParams().GetTimeAxisParam();
  const bool absolute = t.IsAbsoluteTime(), relative = t.IsRelativeTime();
  const CString heading = absolute ? LoadLangString(2422) : relative ? LoadLangString(2423) : CString();
  const int stored = absolute ? doc->GetAbsoluteTimeHeadingWidth() : doc->GetRelativeTimeHeadingWidth();
  const unsigned creationId = absolute ? 2428 : relative ? 2429 : 0;
  const CString creation = creationId ? LoadLangString(creationId) : CString();
  const int fs = CGGetBaseFontSize();
  const int withNumber = GetTimeColumnContentWidth(*doc, true);
  const int without = GetTimeColumnContentWidth(*doc, false);
  // Ids of pages that were not built are skipped. A null text keeps the caption and changes the
  // width alone, as for the event list's start and end columns.
  auto set = [&](int id, const CString* text, int w) {
    auto* p = Find<CGPrimitive>(this, id);
    if (!p) return;
    if (text) p->SetText(*text);
    p->SetWidth(w);
  };
  const int time = std::max(withNumber, stored);
  // The creation time never shows a data number, so it starts from the narrower content width.
  // With no heading to measure, the content alone decides.
  const int created = std::max(without + m.Fixed(5), creationId ? MeasureLangText(creationId, fs, 4) : 0);
  set(1857, &heading, time);
  set(1858, &creation, created);
  if (auto* s = CGCast<CGSkListScreenMark>(FindScreen(kMarkListPageId))) s->SetColumnWidths(time, created);
  set(2562, &heading, time);
  set(2563, &creation, created);
  if (auto* s = CGCast<CGSkListScreenImage>(FindScreen(kImageListPageId))) s->SetColumnWidths(time, created);
  const int event = std::max({withNumber, MeasureLangText(2443, fs, 10), MeasureLangText(2444, fs, 10)});
  set(1889, nullptr, event);
  set(1890, nullptr, event);
  if (auto* s = CGCast<CGSkListScreenEvent>(FindScreen(kEventListPageId))) s->SetTimeColumnWidth(event);
  set(1905, &heading, time);
  if (auto* s = CGCast<CGSkListScreenCtrlMode>(FindScreen(kCtrlModeListPageId))) s->SetTimeColumnWidth(time);
  // Log times carry no data number either, hence `without`: content 154 against a heading of 90
  // gives 154.
  const int logTime = std::max(without, stored);
  set(1874, &heading, logTime);
  if (auto* s = GetLogScreen()) s->SetTimeColumnWidth(logTime);
  set(3078, &heading, time);
  set(3083, &heading, time);
}

// Restores the header marks from the sort status kept in the document, without sorting the event
// or alarm data; the log may be sorted on the way if its page is showing.
void CGSkListRoot::UpdateSortMarks() {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  const CListSortStatusManager& sort = doc->GetListSortStatus();
  int key = 0, flag = 1;
  sort.GetAlarmListSort(key, flag);
  ForEachChild(HeaderRowOf(FindList(kAlarmListPageId)), [&](CGCore* c) {
    if (auto* h = CGCast<CGColumnHeader>(c)) h->SetSortMark(h->GetColumnIndex() == key ? 2 - flag : kSortMarkNone);
  });
  if (const CGList* events = FindList(kEventListPageId)) {
    sort.GetEventListSort(key, flag);
    MarkRowAt(events, key, flag);
  }
  UpdateLogSortMarks();
  // The two getters share one signature, so a table of page and getter lets a single loop serve
  // both control lists.
  const std::pair<int, void (CListSortStatusManager::*)(int&, int&) const> controls[] = {
      {kCtrlAlarmListPageId, &CListSortStatusManager::GetCtrlAlarmListSort},
      {kCtrlActListPageId, &CListSortStatusManager::GetCtrlActListSort}};
  for (const auto& [page, get] : controls) {
    const CGList* list = FindList(page);
    if (!list) continue;
    (sort.*get)(key, flag);
    if (key == -1) {
      // Never sorted: the time column, the row's last, shows ascending.
      const std::vector<CGCore*> buttons = RowButtons(list);
      MarkRowAt(list, int(buttons.size()) - 1, 1);
    } else {
      MarkRowAt(list, key, flag);
    }
  }
}

void CGSkListRoot::UpdateLogSortMarks() {
  CGDataDoc* doc = GetDataDoc();
  const CGList* list = FindList(kLogListPageId);
  if (!doc || !list) return;
  int key = 0, flag = 1;
  doc->GetListSortStatus().GetLogListSort(key, flag);
  // A stored key outside 0 to 4 turns into -1, which no button of this row has, so all marks are
  // cleared.
  const int marked = key >= 0 && key <= 4 ? 1873 + key : -1;
  ForEachChild(HeaderRowOf(list), [&](CGCore* c) {
    SetSortMarkOf(c, c->GetId() == marked ? 2 - flag : kSortMarkNone);
    if (auto* p = CGCast<CGPrimitive>(c)) p->Redraw();
  });
  // If the log page is already current, no page change will follow to start the first sort, so it
  // is started here.
  if (GetCurrentPageId() == kLogListPageId) SortLogOnce();
}

// The filter state is kept in the log manager; the buttons merely mirror it. Called on binding and
// after the dialog has applied a filter.
void CGSkListRoot::UpdateLogFilterMarks() {
  CGDataDoc* doc = GetDataDoc();
  auto* log = doc ? CGCast<CGLogManager>(doc->FindChildByClass(&CGLogManager::kClassDesc)) : nullptr;
  if (!log) return;
  const std::pair<int, int> filters[] = {
      {1875, kLogKeyUser}, {1876, kLogKeyFactor}, {kLogOperationButtonId, kLogKeyOperation}};
  for (const auto& [id, column] : filters)
    if (auto* b = Find<CGSkFilterButton>(this, id)) b->SetFilterActive(log->GetFilter().IsKindEnabled(column) ? 1 : 0);
}

void CGSkListRoot::OnLogFilterApplied() {
  UpdateLogFilterMarks();
  if (CGSkListScreenLog* log = GetLogScreen()) {
    // Filtering changes which entry stands in which row, so the selection goes before the screen
    // reads the log again.
    log->SetSelectionRows(-1, -1);
    log->Refresh(GetDataDoc());
  }
  Redraw();
}

// Sets every header to one row height, or two for the control mode list. The ids are listed by
// hand, so a new header button has to be added here as well as to its builder.
void CGSkListRoot::ApplyHeaderHeights() {
  const SListMeasures m = GetListMeasures();
  const int r = m.RowHeight();
  for (const int id : {2819, 2816, 2820, 2817, 2821, 2818, 2822, 1873, 1875, 1876, 1877, 1878, 2823, 2824, 2825})
    if (auto* p = Find<CGPrimitive>(this, id)) p->SetHeight(r);
  // These two columns stand beside the two-level blocks and cover both levels: 36 pixels, or 72
  // when Large.
  for (const int id : {2826, 1905})
    if (auto* p = Find<CGPrimitive>(this, id)) p->SetHeight(2 * r);
  for (const int id : {2834, 2836, 2827, 2831})
    if (auto* p = Find<CGPrimitive>(this, id)) p->SetHeight(r);
  for (const int page : {kAlarmListPageId, kMarkListPageId, kImageListPageId, kLogListPageId, kEventListPageId,
                         kCtrlModeListPageId, kCtrlAlarmListPageId, kCtrlActListPageId}) {
    CGList* list = FindList(page);
    if (!list) continue;
    // Scroll bars follow the font size mode too: 16 normally, 32 when Large.
    list->SetBarThickness(m.Fixed(kBarThickness));
    const int height = page == kCtrlModeListPageId ? 2 * r : r;
    if (CGPrimitive* row = list->GetHeaderRow()) {
      row->SetHeight(height);
      ForEachChild(row, [&](CGCore* c) {
        if (auto* h = CGCast<CGColumnHeader>(c)) h->SetHeight(height);
      });
    }
  }
  for (const int id : {3074, 3075, 3076, 3077, 3078, 3081, 3082, 3083})
    if (auto* p = Find<CGPrimitive>(this, id)) p->SetHeight(r);
}

// Sets the fixed column widths for the current font size. The numbers repeat those used in the
// page builders and must be changed together with them. Time columns are missing here because
// UpdateTimeHeaders sizes them.
void CGSkListRoot::ApplyLanguageLayout() {
  const SListMeasures m = GetListMeasures();
  const int h = m.h;
  auto width = [&](int id, int w) {
    if (auto* p = Find<CGPrimitive>(this, id)) p->SetWidth(w);
  };
  width(2819, m.Column(1));
  for (const int id : {2816, 2820}) width(id, m.Column(6));
  for (const int id : {2817, 2821}) width(id, m.Column(7));
  for (const int id : {2818, 2822}) width(id, m.Column(8));
  width(1873, 14 * h);
  width(1875, 22 * h);
  width(1876, 32 * h);
  width(kLogOperationButtonId, 94 * h);
  width(kLogDetailButtonId, 26 * h);
  width(2823, 21 * h);
  width(2824, 9 * h);
  width(2825, 4 * h + m.Fixed(18));
  const int r = m.RowHeight();
  // Puts a cell into the lower level, one row down: with h = 6, `x` is 60 for a block's second
  // cell and 120 for its third. The first cells sit at 0 and need just a width here.
  auto place = [&](int id, int x) {
    if (auto* p = Find<CGPrimitive>(this, id)) p->SetPosSize(x, r, 10 * h, r);
  };
  width(2826, 21 * h);
  width(2834, 10 * h);
  place(2828, 10 * h);
  place(2829, 20 * h);
  width(2836, 30 * h);
  width(2827, 30 * h);
  width(2831, 10 * h);
  place(2832, 10 * h);
  place(2833, 20 * h);
  width(2835, 30 * h);
  ApplyTabWidths();
  width(3074, 6 * m.b);
  width(3075, 42 * h);
  width(3076, 9 * h);
  width(3077, 9 * h);
  width(3081, 42 * h);
  width(3082, 7 * m.b);
  CGDataDoc* doc = GetDataDoc();
  auto* alarms =
      doc ? CGCast<CGAlarmListDataManager>(doc->FindChildByClass(&CGAlarmListDataManager::kClassDesc)) : nullptr;
  if (alarms) {
    // The counter follows the row order in which the columns were created, so the row must hold
    // nothing but column headers.
    int c = 0;
    ForEachChild(HeaderRowOf(FindList(kAlarmListPageId)), [&](CGCore* e) {
      if (auto* p = CGCast<CGPrimitive>(e)) p->SetWidth(alarms->GetColumnWidth(c++));
    });
  }
}

// `size` is only tested for 0; the measures come from the global base font size, which must
// already be set. ApplyUiFontSize does so before it calls this.
void CGSkListRoot::ApplyBaseFontSize(int size) {
  if (size == 0) return;
  ApplyHeaderHeights();
  ApplyLanguageLayout();
  // The Ctrl Mode List's header of two levels.
  CGList* list = FindList(kCtrlModeListPageId);
  if (!list) return;
  const SListMeasures m = GetListMeasures();
  const int r = m.RowHeight();
  if (CGPrimitive* row = list->GetHeaderRow()) row->SetHeight(2 * r);
  // Keeps the width the element has now, so it has to run after ApplyLanguageLayout has set that
  // width.
  auto moveDown = [&](int id) {
    if (auto* p = Find<CGPrimitive>(this, id)) p->SetPosSize(0, r, p->GetWidth(), p->GetHeight());
  };
  moveDown(2834);
  if (Find<CGPrimitive>(this, 2835)) {
    if (auto* program = Find<CGPrimitive>(this, 2830))
      program->SetPosSize(program->Rect().left, program->Rect().top, 30 * m.h, r);
    moveDown(2831);
  }
}

// Derives the font size from the thread's language and the font size mode, then makes it the
// global base before anything is measured, as all list measures are computed from it.
void CGSkListRoot::ApplyUiFontSize() {
  CZrLocalizationData::SetUiFontClass(LANGIDFROMLCID(GetThreadLocale()));
  const int size = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(size);
  if (filterDialog_) filterDialog_->SetFontSize(size);
  ApplyBaseFontSize(size);
}

void CGSkListRoot::RegisterTexts() {
  // Pairs of element id and string id, which should match the captions used by the builders. The
  // time columns 1857, 1858, 1874, 1905, 2562, 2563, 3078 and 3083 are absent because their
  // headings depend on the time mode and are set by UpdateTimeHeaders.
  const std::pair<int, int> texts[] = {
      {2817, 2426}, {2819, 2427}, {2816, 2424}, {2818, 2425}, {2820, 2411}, {2821, 2426}, {2822, 2425}, {1873, 2483},
      {1875, 2426}, {1876, 2427}, {1877, 2484}, {1878, 2102}, {2823, 2442}, {2824, 2406}, {2825, 2407}, {1889, 2443},
      {1890, 2444}, {2826, 2442}, {2827, 2447}, {2834, 2449}, {2828, 2450}, {2829, 2461}, {2830, 2448}, {2831, 2462},
      {2832, 2463}, {2833, 2464}, {1824, 2401}, {1856, 2421}, {2560, 2410}, {1872, 2482}, {1888, 2441}, {1904, 2446},
      {3072, 2630}, {3079, 2635}, {3074, 2405}, {3075, 2632}, {3076, 2406}, {3077, 2407}, {3081, 2442}, {3082, 2405}};
  for (const auto& [element, string] : texts) RegisterText(element, string, CG_TEXT_KIND_TEXT);
}

// Registration comes first, as ApplyOwnTexts works from the registered pairs. The tab hints are
// built separately, since each is made of two lines.
void CGSkListRoot::ApplyLanguage() {
  RegisterTexts();
  ApplyOwnTexts();
  // The Ctrl Mode header's two blocks carry the captions of their upper cells.
  if (auto* p = Find<CGPrimitive>(this, 2836)) p->SetText(2447);
  if (auto* p = Find<CGPrimitive>(this, 2835)) p->SetText(2448);
  const std::pair<int, unsigned> pages[] = {
      {kAlarmListPageId, 2401},    {kMarkListPageId, 2421},      {kImageListPageId, 2410},   {kEventListPageId, 2441},
      {kCtrlModeListPageId, 2446}, {kCtrlAlarmListPageId, 2630}, {kCtrlActListPageId, 2635}, {kLogListPageId, 2482}};
  for (const auto& [id, caption] : pages) {
    auto* page = Find<CGPrimitive>(this, id);
    const CString text = LoadLangString(caption);
    // A caption that does not load leaves the old hint in place.
    if (!page || text.IsEmpty()) continue;
    CString hint;
    hint.Format(u"%s\n%s", text.c_str(), text.c_str());
    page->SetHintText(hint);
  }
}

void CGSkListRoot::ApplyFontSize() { ApplyUiFontToTree(this); }

void CGSkListRoot::RefreshForDocument() {
  // The child frame takes its title from the view (the document's list window title): the
  // root's own text would name the window its host lies in, the main frame.
  UpdateTimeHeaders();
  UpdateSortMarks();
  UpdateLogFilterMarks();
  ApplyUiFontSize();
}

int ListTabWidth(LANGID language, bool large) {
  int width = 180;
  // The sublanguage is dropped, so the regional forms of a language share one width: German tabs
  // are 140 wide in any country and 280 when Large. Languages not listed keep 180.
  switch (PRIMARYLANGID(language)) {
    case 0x04:                      // Chinese
    case 0x09:                      // English
    case 0x12: width = 110; break;  // Korean
    case 0x07: width = 140; break;  // German
    case 0x11: width = 80; break;   // Japanese
    case 0x19: width = 210; break;  // Russian
    default: break;
  }
  return large ? 2 * width : width;
}

void CGSkListRoot::ApplyTabWidths() {
  if (!pages_) return;
  const int width = ListTabWidth(LANGIDFROMLCID(GetThreadLocale()), GetListMeasures().large);
  pages_->SetAllTabWidths(width);
}

// Codes handled here are passed to the base class only where the lists themselves must react; code
// 278 just lays out again, 280 and 297 just redraw. All unlisted codes go to the base class.
void CGSkListRoot::OnNotify(int code, void* data) {
  switch (code) {
    case kListNotifyBind:
      RefreshForDocument();
      CGZRRoot::OnNotify(code, data);
      LayoutAll();
      Redraw();
      // Texts, fonts, widths and heights are set once the children know the document, and they
      // change the size of the headers; the layout is therefore repeated after them.
      ApplyLanguage();
      ApplyFontSize();
      ApplyLanguageLayout();
      ApplyHeaderHeights();
      LayoutAll();
      Redraw();
      return;
    case 5:
    case 6:
    case 7:
    case 16:
      // The new time format changes column widths, so the screens receive them before they handle
      // the notification.
      if (code == 16) UpdateTimeHeaders();
      CGZRRoot::OnNotify(code, data);
      LayoutAll();
      Redraw();
      return;
    case 278:
      LayoutAll();
      Redraw();
      return;
    case 280:
    case 297: Redraw(); return;
    case 295:
      ApplyLanguage();
      ApplyUiFontSize();
      ApplyFontSize();
      ApplyLanguageLayout();
      if (CGDataDoc* doc = GetDataDoc())
        if (auto* log = CGCast<CGLogManager>(doc->FindChildByClass(&CGLogManager::kClassDesc))) {
          // The manager switches language before the dialog reloads its texts.
          log->OnLanguageChanged();
          if (filterDialog_) filterDialog_->RefreshTexts();
        }
      // Comes after the font and layout steps, because the headings are measured in the new
      // language and at the new size.
      UpdateTimeHeaders();
      LayoutAll();
      Redraw();
      return;
    case 326:
    case 327:
      // The font size mode changed: the sizes of the new mode, then the lists laid out anew.
      ShowInPlaceControls();
      // The base font size must change before the time headers are measured, or they would keep
      // the width of the old mode.
      ApplyUiFontSize();
      ApplyFontSize();
      UpdateTimeHeaders();
      LayoutAll();
      Redraw();
      return;
    default: CGZRRoot::OnNotify(code, data);
  }
}

// Puts the header at the top of the print rectangle and the pages half a text line below it. Font
// size 12, scale 5 and a header 200 high start the pages at 230; their height never drops below 0.
void CGSkListRoot::ScalePrintLayout(int scale) {
  if (!header_ || !pages_) return;
  header_->SetState(CG_STATE_ACTIVE);
  header_->SetPrintPosSize(0, 0, GetPrintWidth(), 0);
  header_->ScalePrintLayout(scale);
  const int64_t g = static_cast<int64_t>(CGGetBaseFontSize()) * scale / 2;
  const int64_t top = g + header_->GetPrintHeight();
  pages_->SetPrintPosSize(0, top, GetPrintWidth(), std::max<int64_t>(0, GetPrintHeight() - top));
}

void CGSkListRoot::PrintPaint(CDC* dc, CPrintInfo* info) {
  auto* operation = CGCast<CGSkListColumnSortBtn>(FindById(kLogOperationButtonId));
  auto* detail = CGCast<CGPrimitive>(FindById(kLogDetailButtonId));
  // On paper the operation column also stands for the details: its caption becomes the two texts
  // joined by a slash and the detail button is hidden. Both are restored after painting, since the
  // window shows the same elements.
  const bool merge = operation && detail && detailsShown_;
  if (merge) {
    operation->SetText(LoadLangString(2484) + u"/" + LoadLangString(2102));
    detail->SetState(0);
  }
  CGZRRoot::PrintPaint(dc, info);
  DrawPageNumber(dc, info);
  if (merge) {
    operation->SetText(2484u);
    detail->SetState(CG_STATE_ACTIVE);
  }
}

// Counts only the list on the current page, at the layout it has now. To count another list, it
// has to be made current and laid out first.
int CGSkListRoot::GetPageCount(CDC* dc) {
  CGTabPage* page = pages_ ? pages_->GetPage(-1) : nullptr;
  auto* list = page ? CGCast<CGList>(page->GetFirstChild()) : nullptr;
  return list && list->GetListScreen() ? list->GetListScreen()->GetPageCount(dc) : 0;
}

void CGSkListRoot::Copy() {
  if (CGDataDoc* doc = GetDataDoc()) CopyListToClipboard(*doc);
}

void CGSkListRoot::OnSize(UINT type, int cx, int cy) {
  CGZRRoot::OnSize(type, cx, cy);
  SetSize(cx, cy);
  LayoutAll();
}

void CGSkListRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  // Page 0 means that no page has been started, so nothing is painted.
  if (info && info->m_nCurPage != 0) PrintPaint(dc, info);
}

// Settles scale and margins and lays the whole tree out for paper. The margins are half an inch,
// or 0 with a fixed page size, where the stored scale also replaces the one passed in.
void CGSkListRoot::PreparePrintLayout(CDC* dc, int scale) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  const SPrintParam& p = doc->GetPrintParam();
  int mx = dc ? dc->GetDeviceCaps(LOGPIXELSX) / 2 : 0;
  int my = dc ? dc->GetDeviceCaps(LOGPIXELSY) / 2 : 0;
  if (header_) header_->SetPrintResolution(dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0);
  // A stored output scale comes from a settings file: at least 1.
  if (p.GetFixedPageSize()) {
    mx = my = 0;
    scale = std::max(1, p.GetOutputScale());
  }
  const int width = p.GetPageWidth(dc);
  const int height = p.GetPageHeight(dc);
  CGSkListScreenLog* log = GetLogScreen();
  // For this kind of file the scale fitted to the log's row width takes precedence over both the
  // passed and the stored scale.
  if ((doc->GetFileKindCode() & 0x40000) && log)
    scale = LogPrintScale(width - 2 * mx, CGGetBaseFontSize() / 2, log->GetTimeColumnWidth());
  scale = std::max(1, scale);
  // The global scale is set before the tree is laid out; lastPrintScale_ keeps it for a later
  // layout of another list.
  CGSetPrintScale(scale);
  lastPrintScale_ = scale;
  SetPrintRect(CGRect64{mx, my, std::max(mx, width - mx), std::max(my, height - my)});
  // The page number band lies above the print rectangle, inside the top margin: margin 300, font
  // size 12 and scale 5 put it from 240 to 300. BeginPrintWithSettings places it below the margin.
  SetPageNumberRect(RECT{mx, my - CGGetBaseFontSize() * scale, width - mx, my});
  ScalePrintLayoutAll(scale);
}

void CGSkListRoot::Print(CDC* dc, CPrintInfo* info) {
  CGZRRoot::Print(dc, info);
  // The page count on the next line depends on the print layout, so the layout has to come first.
  PreparePrintLayout(dc, CGGetPrintScale());
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(0, GetPageCount(dc))));
}

// On false the two references are left untouched, so callers must test the result before using
// them.
bool CGSkListRoot::GetMarkScreenRange(int64_t& first, int64_t& second) const {
  CGSkListScreen* s = FindScreen(kMarkListPageId);
  if (!s) return false;
  first = s->GetLinkedStart();
  second = s->GetLinkedEnd();
  return true;
}

bool CGSkListRoot::GetOperationLogSelection(int& first, int& last) const {
  CGSkListScreenLog* s = GetLogScreen();
  if (!s) return false;
  int64_t a = -1, b = -1;
  s->GetSelectionRange(&a, &b);
  first = static_cast<int>(a);
  last = static_cast<int>(b);
  return true;
}

bool CGSkListRoot::GetImageMarkScreenRange(int64_t& first, int64_t& second) const {
  CGSkListScreen* s = FindScreen(kImageListPageId);
  if (!s) return false;
  first = s->GetLinkedStart();
  second = s->GetLinkedEnd();
  return true;
}

bool CGSkListRoot::OnTimeFormat(unsigned command) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return false;
  STimeAxisParam& t = doc->GetDisplayParams().GetTimeAxisParam();
  switch (command) {
    case 30211: t.SetDateFormatYYMMDD(); break;
    case 30212: t.SetDateFormatMMDD(); break;
    case 30213: t.SetDateFormatDays(); break;
    case 30214: t.SetDateFormatNone(); break;
    case 30221: t.SetTimeFormatHHMMSSmmm(); break;
    case 30222: t.SetTimeFormatHHMMSS(); break;
    case 30223: t.SetTimeFormatHHMM(); break;
    // This command toggles, while the others select one format out of a group.
    case 30216: t.SetDataNoShown(t.IsDataNoShown() ? 0 : 1); break;
    default: return false;
  }
  doc->SetModifiedFlag(1);
  // This window updates itself directly; sheet windows are then told separately, provided their
  // root class has been registered.
  OnNotify(16, doc);
  if (const CGClassDesc* sheet = GetViewRootClass(EViewRoot::kSheet)) doc->NotifyKind(sheet, 16, doc);
  return true;
}

bool CGSkListRoot::OnUpdateTimeFormat(unsigned command, bool* enabled, bool* checked) const {
  const CGDataDoc* doc = GetDataDoc();
  // Without a document every command is reported as known, disabled and unchecked. With one, an
  // unknown command returns false and leaves the outputs alone.
  bool on = doc != nullptr, mark = false;
  if (doc) {
    const STimeAxisParam& t = doc->GetDisplayParams().GetTimeAxisParam();
    switch (command) {
      // The comma operator sets `on` first and `mark` then uses it, so a date form is never
      // checked in a time mode that disables it.
      case 30211: on = t.IsAbsoluteTime(), mark = on && t.IsDateFormatYYMMDD(); break;
      case 30212: on = t.IsAbsoluteTime(), mark = on && t.IsDateFormatMMDD(); break;
      case 30213: on = t.IsRelativeTime(), mark = on && t.IsDateFormatDays(); break;
      case 30214: mark = t.IsDateHidden(); break;
      case 30221: mark = t.IsTimeFormatHHMMSSmmm(); break;
      case 30222: mark = t.IsTimeFormatHHMMSS(); break;
      case 30223: mark = t.IsTimeFormatHHMM(); break;
      case 30216: mark = t.IsDataNoShown(); break;
      default: return false;
    }
  }
  if (enabled) *enabled = on;
  if (checked) *checked = mark;
  return true;
}

bool CGSkListRoot::IsAppendMarkEnabled() const {
  const CGDataDoc* doc = GetDataDoc();
  if (!doc || !pages_ || GetCurrentPageId() == kLogListPageId) return false;
  const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
  // A mark is added at a single position: both cursors must be set and equal. Deleting accepts any
  // range between two set cursors.
  return c.GetCursorA() != -1 && c.GetCursorA() == c.GetCursorB();
}

bool CGSkListRoot::IsDeleteMarkEnabled() const {
  const CGDataDoc* doc = GetDataDoc();
  if (!doc || !pages_ || GetCurrentPageId() == kLogListPageId) return false;
  const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
  return c.GetCursorA() != -1 && c.GetCursorB() != -1;
}

void CGSkListRoot::ApplyZezaDurarSettings(CDC*, const SZezaDurarParam& settings) {
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  SYAxisParam& y = doc->GetDisplayParams().GetYAxisParam();
  if (y.GetChannelNameMode() != settings.GetChannelNameMode()) y.SetChannelNameMode(settings.GetChannelNameMode());
}

// Lays out the header and the current list for a job with settings. Unlike ScalePrintLayout, it
// reserves at least one text line for the header, since the page number is drawn in that band.
void CGSkListRoot::ScaleListPrintLayout(int scale) {
  if (!header_) return;
  header_->SetState(CG_STATE_ACTIVE);
  header_->SetPrintPosSize(0, 0, GetPrintWidth(), 0);
  header_->ScalePrintLayoutAll(scale);
  const int64_t band = static_cast<int64_t>(CGGetBaseFontSize()) * scale;
  // With font size 12 and scale 5 the band is 60: a header 40 high counts as 60, and the list
  // starts at 30 + 60 = 90.
  const int64_t top = band / 2 + std::max<int64_t>(header_->GetPrintHeight(), band);
  if (!pages_) return;
  pages_->SetPrintPosSize(0, top, GetPrintWidth(), std::max<int64_t>(0, GetPrintHeight() - top));
  pages_->ScalePrintLayoutAll(scale);
}

// Prepares a job that may print several lists: it fixes the scale, notes the controller index of
// each wanted page and counts that list's pages. PrintPageWithSettings relies on these arrays, so
// this has to run first.
void CGSkListRoot::BeginPrintWithSettings(CDC* dc, CPrintInfo*, const SZezaDurarParam& settings) {
  printListCount_ = 0;
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return;
  int scale = GetPrintScale(dc);
  const SPrintParam& p = doc->GetPrintParam();
  int mx = dc ? dc->GetDeviceCaps(LOGPIXELSX) / 2 : 0;
  int my = dc ? dc->GetDeviceCaps(LOGPIXELSY) / 2 : 0;
  if (p.GetFixedPageSize()) {
    mx = my = 0;
    scale = p.GetOutputScale();
  }
  const int width = p.GetPageWidth(dc);
  const int height = p.GetPageHeight(dc);
  CGSkListScreenLog* log = GetLogScreen();
  if ((doc->GetFileKindCode() & 0x40000) && log)
    scale = LogPrintScale(width - 2 * mx, CGGetBaseFontSize() / 2, log->GetTimeColumnWidth());
  // A stored output scale comes from a settings file, and a page may be narrower than a row:
  // the layouts divide by the scale.
  scale = std::max(1, scale);
  CGSetPrintScale(scale);
  lastPrintScale_ = scale;
  SetPageNumberRect(RECT{mx, my, width - mx, my + CGGetBaseFontSize() * scale});
  SetPrintRect(CGRect64{mx, my, std::max(mx, width), std::max(my, height - my)});

  const std::pair<int, int> wanted[] = {
      {kPrintAlarmList, kAlarmListPageId}, {kPrintMarkList, kMarkListPageId}, {kPrintOperationLog, kLogListPageId}};
  for (const auto& [flag, pageId] : wanted) {
    if (!(settings.GetListItems() & flag) || !pages_) continue;
    // The index is stored, not the id, because pages_->SetValue selects by index. Lists print in
    // the order of `wanted`: alarms, marks, operation log.
    for (int i = 0; i < pages_->GetPageCount(); ++i)
      if (pages_->GetPage(i)->GetId() == pageId) printListPages_[printListCount_++] = i;
  }
  ApplyZezaDurarSettings(dc, settings);
  for (int i = 0; i < printListCount_; ++i) {
    // GetPageCount sees only the current page, so each list is brought to the front and laid out
    // before it is counted. The last list counted stays current.
    pages_->SetValue(printListPages_[i]);
    ScaleListPrintLayout(scale);
    printListCounts_[i] = std::max(0, GetPageCount(dc));
  }
}

int CGSkListRoot::GetPrintPageTotal() const {
  int total = 0;
  for (int i = 0; i < printListCount_; ++i) total += printListCounts_[i];
  return total;
}

// Prints one page of the whole job. The job page chooses the list and the page within it, while
// `pageShown` is merely the number printed on the paper.
void CGSkListRoot::PrintPageWithSettings(CDC* dc, CPrintInfo* info, int pageShown, const SZezaDurarParam& settings) {
  if (printListCount_ == 0 || !info || !dc) return;
  const int page = static_cast<int>(info->m_nCurPage);
  if (page < 1 || page > GetPrintPageTotal()) return;
  ApplyZezaDurarSettings(dc, settings);
  // Page counts are taken off list by list. With counts 3, 0 and 2, job page 4 leaves 1 after the
  // first list, passes the empty second one and becomes page 1 of the third.
  int list = 0, within = page;
  while (list < printListCount_ - 1 && within > printListCounts_[list]) within -= printListCounts_[list++];
  const int target = printListPages_[list];
  const int current = GetCurrentPageIndex();
  // The layout is repeated only when the list changes, at the scale BeginPrintWithSettings stored;
  // following pages of the same list reuse it.
  if (pages_ && current != -1 && current != target) {
    pages_->SetValue(target);
    ScaleListPrintLayout(lastPrintScale_);
  }
  ClipToVisiblePrint(dc);

  const uint32_t jobPage = info->m_nCurPage;
  // m_nCurPage takes three values in turn: the shown number for the page number, the page within
  // the list for the children, and finally the job page again for the caller.
  info->m_nCurPage = static_cast<uint32_t>(pageShown);
  DrawPageNumber(dc, info);
  auto* operation = CGCast<CGSkListColumnSortBtn>(FindById(kLogOperationButtonId));
  auto* detail = CGCast<CGPrimitive>(FindById(kLogDetailButtonId));
  const bool merge = operation && detail && detailsShown_;
  if (merge) {
    operation->SetText(LoadLangString(2484) + u"/" + LoadLangString(2102));
    detail->SetState(0);
  }
  CGRect64 visible;
  GetPrintRect(&visible);
  if ((GetState() & CG_STATE_VISIBLE) && visible.Width() > 0 && visible.Height() > 0) {
    info->m_nCurPage = static_cast<uint32_t>(within);
    // The children are painted directly, because this class's PrintPaint would draw the page
    // number a second time, with the page within the list.
    ForEachChild(this, [&](CGCore* c) {
      if (auto* child = CGCast<CGPrimitive>(c)) child->PrintPaint(dc, info);
    });
  }
  if (merge) {
    operation->SetText(2484u);
    detail->SetState(CG_STATE_ACTIVE);
  }
  info->m_nCurPage = jobPage;
}

CGSkListRoot* CreateListRoot(CGDataDoc* doc, int id, uint32_t state, HWND host, IRootHostView* view, int value,
                             bool detailsShown, bool comparisonAvailable) {
  // Registers the class under the list kind, so that code elsewhere can address list windows by
  // kind, as OnTimeFormat does for sheets. Build is a separate step after construction, and a
  // failed allocation returns null before it.
  SetViewRootClass(EViewRoot::kList, &CGSkListRoot::kClassDesc);
  auto* root = CGNew<CGSkListRoot>(doc, id, state, host, view, value, detailsShown, comparisonAvailable);
  if (!root) return nullptr;
  root->Build();
  return root;
}

}  // namespace ost
