/*
 * Builds the two displays of a report page, finds their parts again and sizes them, and cuts
 * tab-separated lines into fields. A display is made empty: its cells come from a fill handed over
 * through RMVSetPendingFill, which waits in the sheet until a paint or print while visible, or
 * until RMVRunPendingFills walks the tree. The builders keep no pointers to the columns, so the
 * lookup functions find them again by class or id. The order in which columns are created is
 * therefore their channel or data row number.
 */
#include "reports/screens/RMVSheets.h"

#include "ui/sheet/Toggles.h"
#include "ui/skin/ScrollBars.h"

namespace ost {

namespace {

constexpr COLORREF kPageBack = 0x025E5E5E;
constexpr int kRowHeight = 16;

}  // namespace

void CGRMVItemSheet::RunPendingFill() {
  if (!pendingFill_) return;
  auto fill = std::move(pendingFill_);
  // The fill is moved to a local and the member cleared before the call, so a fill that leads to
  // another paint does not start itself again, and one that sets a new fill does not lose it. A
  // moved-from std::function has an unspecified value, hence the explicit null.
  pendingFill_ = nullptr;
  fill();
}

void CGRMVItemSheet::Paint(CDC* dc) {
  if (pendingFill_ && (GetEffectiveState() & CG_STATE_VISIBLE)) RunPendingFill();
  CGSkItemSheet::Paint(dc);
}

void CGRMVItemSheet::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (pendingFill_ && (GetEffectiveState() & CG_STATE_VISIBLE)) RunPendingFill();
  CGSkItemSheet::PrintPaint(dc, info);
}

void CGRMVSheet::RunPendingFill() {
  if (!pendingFill_) return;
  auto fill = std::move(pendingFill_);
  pendingFill_ = nullptr;
  fill();
}

void CGRMVSheet::Paint(CDC* dc) {
  if (pendingFill_ && (GetEffectiveState() & CG_STATE_VISIBLE)) RunPendingFill();
  CGSkSheet::Paint(dc);
}

void CGRMVSheet::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (pendingFill_ && (GetEffectiveState() & CG_STATE_VISIBLE)) RunPendingFill();
  CGSkSheet::PrintPaint(dc, info);
}

void RMVSetPendingFill(CGSheet* sheet, std::function<void()> fill) {
  if (auto* v = CGCast<CGRMVItemSheet>(sheet)) {
    // A fill that is still waiting is replaced, not queued behind, so the latest request is the
    // one that runs. An empty function cancels the waiting fill; for other sheets it is tested
    // first, because calling an empty std::function throws.
    v->SetPendingFill(std::move(fill));
  } else if (auto* h = CGCast<CGRMVSheet>(sheet)) {
    h->SetPendingFill(std::move(fill));
  } else if (fill) {
    fill();
  }
}

void RMVRunPendingFills(CGCore* tree) {
  if (!tree) return;
  if (auto* v = CGCast<CGRMVItemSheet>(tree)) v->RunPendingFill();
  if (auto* h = CGCast<CGRMVSheet>(tree)) h->RunPendingFill();
  // Visibility is not asked for here, unlike in Paint: hidden displays and pages behind other tabs
  // are filled too.
  for (CGCore* c = tree->GetFirstChild(); c; c = c->GetNextSibling()) RMVRunPendingFills(c);
}

CGSkRowColumn* RMVMakePageContainer(CGCore* page) {
  return new CGSkRowColumn(page, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kPageBack, CG_LAYOUT_TOP_TO_BOTTOM,
                           CG_LAYOUT_STRETCH_LAST);
}

template <class Sheet>
Sheet* RMVMakeSheet(CGCore* parent, int id, uint32_t state, int64_t rows) {
  auto* sheet = new Sheet(parent, id, state, 0, 0, 0, 0, 1, kRowHeight, rows, kRowHeight);
  new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
  auto* h = new CGSkHScrollBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10);
  h->CreateParts(1);
  h->SetSize(20, 20);
  auto* v = new CGSkVScrollBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10);
  v->CreateParts(1);
  v->SetSize(20, 20);
  v->SetStep(sheet->GetRowHeight());
  return sheet;
}
// The template's body lies in this source file, so a sheet kind used elsewhere needs its own
// instantiation here, or the program does not link.
template CGSkSheet* RMVMakeSheet<CGSkSheet>(CGCore*, int, uint32_t, int64_t);
template CGRMVSheet* RMVMakeSheet<CGRMVSheet>(CGCore*, int, uint32_t, int64_t);
template CGRMVItemSheet* RMVMakeSheet<CGRMVItemSheet>(CGCore*, int, uint32_t, int64_t);
template CGSkItemSheet* RMVMakeSheet<CGSkItemSheet>(CGCore*, int, uint32_t, int64_t);
template CGSkResizeSheet* RMVMakeSheet<CGSkResizeSheet>(CGCore*, int, uint32_t, int64_t);

CGRMVItemSheet* RMVBuildVerticalDisplay(CGCore* parent, const SRMVVerticalSpec& spec) {
  const int n = spec.n < 0 ? 0 : spec.n;
  // The row count and SetRowsPerItem must use the same n + 1: with n = 2 and 3 records there are 9
  // rows in items of 3. A negative n counts as 0, which leaves the status row alone.
  auto* sheet = RMVMakeSheet<CGRMVItemSheet>(parent, spec.id, CG_STATE_ACTIVE, (n + 1) * spec.records);
  sheet->SetRowsPerItem(n + 1);
  const int f = spec.fontSize;
  if (spec.withType) {
    auto* line = new CGReportSDateTimeTypeLine(sheet, spec.firstColumnId, CG_STATE_VISIBLE, 0,
                                               spec.typeWidth + 5 * f + 7 * f, 1, f, u"", 2, 0, nullptr, n);
    line->SetPartWidths(7 * f, spec.typeWidth, 5 * f);
  } else {
    new CGReportSDateTimeLine(sheet, spec.firstColumnId, CG_STATE_VISIBLE, 0, 150, 1, f, u"", 2, 0, nullptr, n);
  }
  new CGReportSColumn(sheet, 0, 7, 36);
  CGSheetScreen* screen = sheet->GetScreen();
  for (int c = 0; c < spec.channels; ++c) new CGReportSChannel(screen, 0, CG_STATE_VISIBLE, 0, 120, 1, f, u"", n);
  return sheet;
}

CGRMVSheet* RMVBuildHorizontalDisplay(CGCore* parent, const SRMVHorizontalSpec& spec) {
  auto* sheet = RMVMakeSheet<CGRMVSheet>(parent, spec.id, 0, spec.channels);
  const int f = spec.fontSize;
  new CGReportSTagUnitLine(sheet, spec.firstColumnId, CG_STATE_VISIBLE, 0, 160, 1, f, u"", 2, 0, nullptr);
  new CGReportSColumn(sheet, 0, 7, 36);
  CGSheetScreen* screen = sheet->GetScreen();
  for (int64_t g = 0; g < spec.groups; ++g) {
    // Frame width 1 gives the group a title level of its own: the record's title above the
    // status and kind titles of its columns (a group without one shows only its own title).
    auto* group = new CGSGroup(screen, 0, CG_STATE_VISIBLE, 1, 0, 1, f, u"", 1);
    new CGReportSStatus(group, 0, CG_STATE_ACTIVE, 0, 120, 1, f, spec.statusTitle.c_str());
    // Value columns are created in data row order, since FillHorizontal writes data row d into the
    // d-th value column it finds.
    for (const CString& title : spec.valueTitles) new CGReportSValue(group, 0, CG_STATE_ACTIVE, 0, 120, 1, f, title.c_str());
  }
  return sheet;
}

CGReportSDateTimeLine* RMVVerticalFirstColumn(CGSheet* sheet) {
  return sheet ? CGCast<CGReportSDateTimeLine>(sheet->GetRowTitleGadget()) : nullptr;
}

CGReportSTagUnitLine* RMVHorizontalFirstColumn(CGSheet* sheet) {
  return sheet ? CGCast<CGReportSTagUnitLine>(sheet->GetRowTitleGadget()) : nullptr;
}

std::vector<CGReportSChannel*> RMVChannelColumns(CGSheet* sheet) {
  std::vector<CGReportSChannel*> out;
  CGSheetScreen* screen = sheet ? sheet->GetScreen() : nullptr;
  if (!screen) return out;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* ch = CGCast<CGReportSChannel>(c)) out.push_back(ch);
  }
  return out;
}

std::vector<CGSGroup*> RMVRecordGroups(CGSheet* sheet) {
  std::vector<CGSGroup*> out;
  CGSheetScreen* screen = sheet ? sheet->GetScreen() : nullptr;
  if (!screen) return out;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* g = CGCast<CGSGroup>(c)) out.push_back(g);
  }
  return out;
}

CGReportSStatus* RMVGroupStatus(CGSGroup* group) {
  return group ? CGCast<CGReportSStatus>(group->FindChildByClass(&CGReportSStatus::kClassDesc)) : nullptr;
}

std::vector<CGReportSValue*> RMVGroupValues(CGSGroup* group) {
  std::vector<CGReportSValue*> out;
  if (!group) return out;
  for (CGCore* c = group->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* v = CGCast<CGReportSValue>(c)) out.push_back(v);
  }
  return out;
}

// Sizes are computed from the Normal figures and not from the present ones, so repeated calls do
// not add up. One function serves both displays, as the loop over the columns a display does not
// have finds nothing.
void RMVApplyDisplaySizes(CGSheet* sheet, bool large, int firstWidth) {
  if (!sheet) return;
  const int k = large ? 2 : 1;
  sheet->SetRowHeight(16 * k);
  sheet->SetBarThickness(16 * k);
  if (auto* bar = CGCast<CGPrimitive>(sheet->GetHScrollBar())) bar->SetSize(20 * k, 20 * k);
  if (auto* bar = CGCast<CGPrimitive>(sheet->GetVScrollBar())) {
    bar->SetSize(20 * k, 20 * k);
    // The step is read back from the sheet, so the row height has to be set before this.
    if (auto* v = CGCast<CGScrollBar>(bar)) v->SetStep(sheet->GetRowHeight());
  }
  if (auto* header = CGCast<CGPrimitive>(sheet->GetColumnTitleBar())) header->SetHeight(36 * k);
  if (auto* first = CGCast<CGPrimitive>(sheet->GetRowTitleGadget())) first->SetWidth(firstWidth * k);
  for (CGReportSChannel* ch : RMVChannelColumns(sheet)) ch->SetWidth(120 * k);
  for (CGSGroup* g : RMVRecordGroups(sheet)) {
    if (CGReportSStatus* s = RMVGroupStatus(g)) s->SetWidth(120 * k);
    for (CGReportSValue* v : RMVGroupValues(g)) v->SetWidth(120 * k);
  }
}

CGSheet* RMVPageSheet(CGCore* page, int id) {
  if (!page) return nullptr;
  CGCore* container = page->FindChildByClass(&CGSkRowColumn::kClassDesc);
  if (!container) return nullptr;
  return CGCast<CGSheet>(container->FindChildById(id));
}

CGSheet* RMVShownPageSheet(CGCore* page, int horizontalId, int verticalId) {
  // Without a visible horizontal display the answer is the vertical one, whatever its state, and
  // null for a page that has neither.
  if (RMVHorizontalShown(page, horizontalId)) return RMVPageSheet(page, horizontalId);
  return RMVPageSheet(page, verticalId);
}

bool RMVHorizontalShown(CGCore* page, int horizontalId) {
  CGSheet* horizontal = RMVPageSheet(page, horizontalId);
  return horizontal && (horizontal->GetState() & CG_STATE_VISIBLE);
}

// A line with k tabs gives k + 1 fields, so an empty line gives one empty field and a closing tab
// adds an empty last one. The views point into the caller's text, which must outlive them.
void RMVSplitFields(std::u16string_view line, std::vector<std::u16string_view>* fields) {
  fields->clear();
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find(u'\t', start);
    if (tab == std::u16string_view::npos) {
      fields->push_back(line.substr(start));
      return;
    }
    fields->push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

CString RMVField(std::u16string_view line, int index) {
  if (index < 0) return CString();
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const size_t tab = line.find(u'\t', start);
    // Too few tabs give an empty text: in "a\tb" index 1 is "b" and index 2 is empty, the same as
    // for a field that is present but blank.
    if (tab == std::u16string_view::npos) return CString();
    start = tab + 1;
  }
  const size_t end = line.find(u'\t', start);
  return CString(line.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
}

}  // namespace ost
