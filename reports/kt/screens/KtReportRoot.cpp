/*
 * Builds, fills and prints the screen of one report document, whose records stand in two sheets
 * laid out in opposite directions. CreateKtReportRoot constructs the root and then runs
 * BuildScreen, which creates labels, sheets and columns from the document's channel and record
 * counts and ends by notifying the document's activation. Values reach the cells through
 * FillDisplays, called from the base class's notification handling, so the fill methods look up
 * existing columns by id, class and sibling order. Print sets the page rectangles and the scale
 * before the pages are counted and the page header is drawn.
 */
#include "reports/kt/screens/KtReportRoot.h"

#include <algorithm>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "reports/kt/KtManRptDoc.h"
#include "reports/kt/screens/KtRootCommon.h"
#include "reports/screens/RMVRoot.h"
#include "reports/screens/RMVScreenText.h"
#include "reports/widgets/ItemSheet.h"
#include "reports/widgets/ReportSheetGadgets.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/UiFonts.h"
#include "ui/sheet/Toggles.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

namespace {

constexpr COLORREF kSilver = 0x02C0C0C0;
constexpr COLORREF kBlack = 0x02000000;

// Multiplies before dividing, so little is lost to integer division: a font size of 9 gives 108 /
// 8 = 13, where dividing 12 / 8 first would give 9.
int LabelHeight(int f) { return f * 12 / 8; }

// The state decides how the sheet starts: BuildScreen passes 0 for the hidden horizontal display
// and CG_STATE_ACTIVE for the vertical one.
template <class Sheet>
Sheet* MakeSheet(CGCore* parent, int id, uint32_t state, int64_t rows) {
  auto* sheet = new Sheet(parent, id, state, 0, 0, 0, 0, 1, 16, rows, 16);
  new CGSkSheetScreen(sheet, kKtReportSheetScreenId, CG_STATE_ACTIVE);
  auto* h = new CGSkHScrollBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10);
  h->CreateParts(1);
  h->SetSize(20, 20);
  auto* v = new CGSkVScrollBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10);
  v->CreateParts(1);
  v->SetSize(20, 20);
  // The step is a copy of the row height at this moment, so ApplyFontSize has to set it again
  // after it changes the height.
  v->SetStep(sheet->GetRowHeight());
  return sheet;
}

// The date is a parameter because the callers differ: BuildScreen passes it as the document holds
// it, UpdateStartLabel passes it reformatted. A failed format gives an empty line.
CString StartLine(const CGKtReportDoc* doc, const CString& startDate) {
  CString text;
  if (!FormatLangString(&text, 1111, CString(doc->GetHeaderTitle()).c_str(), startDate.c_str(),
                        CString(doc->GetStartTime()).c_str()))
    text.Empty();
  return text;
}

CString SecondLine(const CGKtReportDoc* doc) {
  CString text;
  if (!FormatLangString(&text, 1112, CString(doc->GetSerialNo()).c_str(), CString(doc->GetFileMessage()).c_str()))
    text.Empty();
  return text;
}

// Loads consecutive strings from id 3781 on, one per status mark. The setters are static, so the
// texts belong to the two column classes and not to one screen; ApplyTexts hands them over again
// after a language change.
void HandStatusTexts() {
  CString marks[kReportStatusMarkCount];
  for (int i = 0; i < kReportStatusMarkCount; ++i) marks[i] = LoadLangString(static_cast<unsigned>(3781 + i));
  CGReportSChannel::SetStatusMarkTexts(marks, kReportStatusMarkCount);
  CGReportSStatus::SetStatusMarkTexts(marks, kReportStatusMarkCount);
}

// Collects the record groups in sibling order. Callers take the position in the result as the
// record index, so BuildScreen must create one group per record, in record order. A missing sheet
// or screen gives an empty list.
std::vector<CGSGroup*> Groups(CGSheet* sheet) {
  std::vector<CGSGroup*> out;
  CGSheetScreen* screen = sheet ? sheet->GetScreen() : nullptr;
  if (!screen) return out;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* g = CGCast<CGSGroup>(c)) out.push_back(g);
  }
  return out;
}

// The same walk for the vertical display; here the position in the result is the channel index.
std::vector<CGReportSChannel*> Channels(CGSheet* sheet) {
  std::vector<CGReportSChannel*> out;
  CGSheetScreen* screen = sheet ? sheet->GetScreen() : nullptr;
  if (!screen) return out;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* ch = CGCast<CGReportSChannel>(c)) out.push_back(ch);
  }
  return out;
}

// A value of a record's row: the text of the row's kind, empty for a row of no kind.
CString RowValue(const CGKtReportData* record, int row, int channel) {
  const int kind = record->GetRowKind(row);
  if (kind < 0) return CString();
  CString value(record->GetValueText(kind, channel));
  // The separator is put into this local copy at fill time, which is why a change of the
  // decimal-point setting has to fill the sheets again.
  CGApplyDecimalSeparator(&value);
  return value;
}

}  // namespace

// The document may be null: no caption is set here then, and BuildScreen stops after the empty
// main container.
CGKtReportRoot::CGKtReportRoot(CGKtReportDoc* document, int id, uint32_t state, HWND host, IRootHostView* view,
                               int value)
    : CGKtScreenRoot(document, id, state, host, view, value), document_(document) {
  if (document_) SetText(KtReportCaption(document_->GetFileName(), document_->GetExtension()));
}

CGKtReportRoot::~CGKtReportRoot() = default;

// Construction and building are guarded separately because they fail differently. If the
// constructor throws, new has already released the memory and there is no root to dispose of; if
// BuildScreen throws, a partly built root exists and must be disposed of. Exceptions other than
// std::bad_alloc pass through to the caller.
CGKtReportRoot* CreateKtReportRoot(CGKtReportDoc* document, int id, uint32_t state, HWND host, IRootHostView* view,
                                   int flags) {
  CGKtReportRoot* root = nullptr;
  try {
    root = new CGKtReportRoot(document, id, state, host, view, flags);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  try {
    root->BuildScreen();
  } catch (const std::bad_alloc&) {
    root->Dispose();
    return nullptr;
  }
  return root;
}

// The main container has to be the root's first child, because the sheet lookups, Layout and
// ScalePrintLayout all start from GetFirstChild. The counts are read once here; the fill methods
// add no groups or columns later.
void CGKtReportRoot::BuildScreen() {
  CheckInjectedKtBuildFailure();
  BuildTextTable();
  const int f = CGGetBaseFontSize();
  auto* main = new CGSkRowColumn(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kSilver, CG_LAYOUT_TOP_TO_BOTTOM,
                                 CG_LAYOUT_STRETCH_LAST);
  if (!document_) return;
  new CGSkLabel(main, kKtReportStartLabelId, CG_STATE_ACTIVE, 0, 0, 0, LabelHeight(f), 1, kSilver, CG_ALIGN_LEFT,
                kBlack, f, 0, StartLine(document_, CString(document_->GetStartDate())).c_str());
  new CGSkLabel(main, kKtReportSecondLabelId, CG_STATE_ACTIVE, 0, 0, 0, LabelHeight(f), 1, kSilver, CG_ALIGN_LEFT,
                kBlack, f, 0, SecondLine(document_).c_str());
  // A negative count is taken as zero, which leaves the sheets without record or channel columns.
  const int channels = std::max(0, document_->GetChannelCount());
  const int records = std::max(0, document_->GetRecordCount());

  // The horizontal display, hidden: a row per channel, a group per record.
  auto* horizontal = MakeSheet<CGSkSheet>(main, kKtReportHorizontalId, 0, channels);
  new CGReportSTagUnitLine(horizontal, kKtReportTagUnitId, CG_STATE_VISIBLE, 0, 160, 1, f,
                           LoadLangString(3002).c_str(), 2, 0, nullptr);
  new CGReportSColumn(horizontal, 0, 7, 36);
  const CString status = LoadLangString(3003);
  for (int r = 0; r < records; ++r) {
    const CGKtReportData* record = document_->GetRecord(r);
    auto* group = new CGSGroup(horizontal->GetScreen(), 0, CG_STATE_VISIBLE, 1, 0, 1, f, u"", 1);
    new CGReportSStatus(group, 0, CG_STATE_ACTIVE, 0, 120, 1, f, status.c_str(), kReportMarkImageId,
                        kReportMarkMaskId);
    // A null record still gets its group, with a status column and four untitled value columns, so
    // the groups after it keep their index.
    for (int row = 0; row < kKtReportValueRows; ++row) {
      const CString title = record ? CString(record->GetRowKindText(row)) : CString();
      new CGReportSValue(group, 0, CG_STATE_ACTIVE, 0, 120, 1, f, title.c_str());
    }
  }
  HandStatusTexts();

  // The vertical display, shown: five rows per record.
  auto* vertical =
      MakeSheet<CGSkItemSheet>(main, kKtReportVerticalId, CG_STATE_ACTIVE, int64_t{kKtReportValueRows + 1} * records);
  // A status row and four value rows form one item, so 100 records need 500 rows. The row count
  // above is multiplied in 64 bits and cannot overflow int for a large record count.
  vertical->SetRowsPerItem(kKtReportValueRows + 1);
  new CGReportSDateTimeLine(vertical, kKtReportDateTimeId, CG_STATE_VISIBLE, 0, 150, 1, f,
                            LoadLangString(3001).c_str(), 2, 0, nullptr, kKtReportValueRows);
  new CGReportSColumn(vertical, 0, 7, 36);
  for (int c = 0; c < channels; ++c)
    new CGReportSChannel(vertical->GetScreen(), 0, CG_STATE_VISIBLE, 0, 120, 1, f, u"", kKtReportValueRows,
                         kReportMarkImageId, kReportMarkMaskId);

  // Comes after all elements exist, since OnNotify answers an activation by filling the sheets,
  // reformatting the start date and setting the sizes.
  document_->Notify(kRMVNotifyActivated, document_);
  LayoutAll();
}

CGSheet* CGKtReportRoot::GetHorizontalSheet() const {
  CGCore* main = GetFirstChild();
  return main ? CGCast<CGSheet>(main->FindChildById(kKtReportHorizontalId)) : nullptr;
}

CGSheet* CGKtReportRoot::GetVerticalSheet() const {
  CGCore* main = GetFirstChild();
  return main ? CGCast<CGSheet>(main->FindChildById(kKtReportVerticalId)) : nullptr;
}

// Reads the visible bit on each call instead of keeping a flag, so the page count follows the
// display visible at that moment. The vertical sheet is returned without a test of its own state,
// and the result can be null.
CGSheet* CGKtReportRoot::GetShownSheet() const {
  CGSheet* horizontal = GetHorizontalSheet();
  if (horizontal && (horizontal->GetState() & CG_STATE_VISIBLE)) return horizontal;
  return GetVerticalSheet();
}

// ---- Filling

void CGKtReportRoot::FillDisplays() {
  // Covers a root that is not built yet or has no document. FillHorizontal and FillVertical read
  // document_ without a check of their own and depend on this one.
  if (!GetFirstChild() || !document_) return;
  FillHorizontal();
  FillVertical();
}

void CGKtReportRoot::FillHorizontal() {
  CGSheet* sheet = GetHorizontalSheet();
  if (!sheet) return;
  const int channels = std::max(0, document_->GetChannelCount());
  if (auto* line = CGCast<CGReportSTagUnitLine>(sheet->GetRowTitleGadget())) {
    for (int i = 0; i < channels; ++i) {
      line->SetItemText(i, CString(document_->GetChannelName(i)));
      line->SetRowUnitText(i, CString(document_->GetUnit(i)));
    }
  }
  const std::vector<CGSGroup*> groups = Groups(sheet);
  // The groups date from the build, so the smaller count keeps the index inside both: 10 groups
  // and 12 records fill 10 groups.
  const int records = std::min<int>(static_cast<int>(groups.size()), std::max(0, document_->GetRecordCount()));
  for (int r = 0; r < records; ++r) {
    const CGKtReportData* record = document_->GetRecord(r);
    if (!record) continue;
    CString title;
    title.Format(u"%s %s", RMVReformatDate(CString(record->GetDate())).c_str(), CString(record->GetTime()).c_str());
    groups[static_cast<size_t>(r)]->SetText(title);
    FillRecordGroup(groups[static_cast<size_t>(r)], record);
  }
}

// Finds the columns by class in one pass over the children. BuildScreen creates the value columns
// in row order, so values[row] is the column of that row, and each channel is one item in every
// column.
void CGKtReportRoot::FillRecordGroup(CGSGroup* group, const CGKtReportData* record) {
  const int channels = std::max(0, document_->GetChannelCount());
  std::vector<CGReportSValue*> values;
  CGReportSStatus* status = nullptr;
  for (CGCore* c = group->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* s = CGCast<CGReportSStatus>(c)) status = s;
    if (auto* v = CGCast<CGReportSValue>(c)) values.push_back(v);
  }
  for (int i = 0; i < channels; ++i) {
    if (status) status->SetRowStatus(i, record->GetStatus(i));
    for (size_t row = 0; row < values.size() && row < kKtReportValueRows; ++row)
      values[row]->SetItemText(i, RowValue(record, static_cast<int>(row), i));
  }
}

void CGKtReportRoot::FillVertical() {
  CGSheet* sheet = GetVerticalSheet();
  if (!sheet) return;
  const int records = std::max(0, document_->GetRecordCount());
  if (auto* line = CGCast<CGReportSDateTimeLine>(sheet->GetRowTitleGadget())) {
    for (int r = 0; r < records; ++r) {
      const CGKtReportData* record = document_->GetRecord(r);
      if (!record) continue;
      line->SetDateText(r, RMVReformatDate(CString(record->GetDate())));
      line->SetTimeText(r, CString(record->GetTime()));
    }
    line->SetStatusRowLabel(LoadLangString(3003));
    // Every record stands under record 0's row titles.
    const CGKtReportData* first = records > 0 ? document_->GetRecord(0) : nullptr;
    for (int row = 0; row < kKtReportValueRows; ++row)
      line->SetKindLabel(row, first ? CString(first->GetRowKindText(row)) : CString());
  }
  const std::vector<CGReportSChannel*> columns = Channels(sheet);
  for (size_t i = 0; i < columns.size(); ++i) {
    columns[i]->SetChannelName(CString(document_->GetChannelName(static_cast<int>(i))));
    columns[i]->SetUnitText(CString(document_->GetUnit(static_cast<int>(i))));
    FillChannelColumn(static_cast<int>(i));
  }
}

// Collects the columns anew on each call, so it also works alone for a single channel; an index
// outside the list is ignored.
void CGKtReportRoot::FillChannelColumn(int channel) {
  const std::vector<CGReportSChannel*> columns = Channels(GetVerticalSheet());
  if (channel < 0 || static_cast<size_t>(channel) >= columns.size()) return;
  CGReportSChannel* column = columns[static_cast<size_t>(channel)];
  const int records = std::max(0, document_->GetRecordCount());
  for (int r = 0; r < records; ++r) {
    const CGKtReportData* record = document_->GetRecord(r);
    if (!record) continue;
    // Status and values are numbered separately: the status by record, the values without counting
    // the status row. Value row 1 of record 2 therefore has index 2 * 4 + 1 = 9.
    column->SetBlockStatus(r, record->GetStatus(channel));
    for (int row = 0; row < kKtReportValueRows; ++row)
      column->SetValueText(int64_t{r} * kKtReportValueRows + row, RowValue(record, row, channel));
  }
}

void CGKtReportRoot::UpdateStartLabel() {
  if (!document_) return;
  if (auto* label = CGCast<CGPrimitive>(FindById(kKtReportStartLabelId)))
    label->SetText(StartLine(document_, RMVReformatDate(CString(document_->GetStartDate()))));
}

// ---- Texts, fonts, sizes and layout

void CGKtReportRoot::BuildTextTable() {
  RegisterText(kKtReportTagUnitId, 3002, CG_TEXT_KIND_TEXT);
  RegisterText(kKtReportDateTimeId, 3001, CG_TEXT_KIND_TEXT);
}

// The second label and the caption mix a language string with document data, so they are formatted
// again here instead of being registered by id in BuildTextTable.
void CGKtReportRoot::ApplyTexts() {
  if (!document_) return;
  if (auto* label = CGCast<CGPrimitive>(FindById(kKtReportSecondLabelId))) label->SetText(SecondLine(document_));
  SetText(KtReportCaption(document_->GetFileName(), document_->GetExtension()));
  HandStatusTexts();
  ApplyOwnTexts();
}

void CGKtReportRoot::ApplyFonts() { ApplyUiFontToTree(this); }

// Every size is computed from a fixed base value and not from the current size, so repeated calls
// do not make anything grow. The base values match those in BuildScreen and must change together
// with them; with k = 2 a row of 16 becomes 32 and a column of 120 becomes 240.
void CGKtReportRoot::ApplyFontSize() {
  const int f = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(f);
  SetFontSize(f);
  const int k = CGFontSizeType::IsNormal() ? 1 : 2;
  for (int id : {kKtReportStartLabelId, kKtReportSecondLabelId}) {
    if (auto* label = CGCast<CGPrimitive>(FindById(id))) label->SetHeight(LabelHeight(f));
  }
  for (CGSheet* sheet : {GetHorizontalSheet(), GetVerticalSheet()}) {
    if (!sheet) continue;
    sheet->SetRowHeight(16 * k);
    sheet->SetBarThickness(16 * k);
    if (auto* bar = CGCast<CGPrimitive>(sheet->GetHScrollBar())) bar->SetSize(20 * k, 20 * k);
    if (auto* bar = CGCast<CGPrimitive>(sheet->GetVScrollBar())) {
      bar->SetSize(20 * k, 20 * k);
      // Has to follow SetRowHeight, because the step is taken from the new row height.
      if (auto* v = CGCast<CGScrollBar>(bar)) v->SetStep(sheet->GetRowHeight());
    }
    if (auto* header = CGCast<CGPrimitive>(sheet->GetColumnTitleBar())) header->SetHeight(36 * k);
  }
  if (CGSheet* h = GetHorizontalSheet()) {
    if (auto* line = CGCast<CGPrimitive>(h->GetRowTitleGadget())) line->SetWidth(160 * k);
    for (CGSGroup* g : Groups(h)) {
      for (CGCore* c = g->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (CGCast<CGReportSStatus>(c) || CGCast<CGReportSValue>(c)) CGCast<CGPrimitive>(c)->SetWidth(120 * k);
      }
    }
  }
  if (CGSheet* v = GetVerticalSheet()) {
    if (auto* line = CGCast<CGPrimitive>(v->GetRowTitleGadget())) line->SetWidth(150 * k);
    for (CGReportSChannel* ch : Channels(v)) ch->SetWidth(120 * k);
  }
}

void CGKtReportRoot::Layout() {
  if (auto* first = CGCast<CGPrimitive>(GetFirstChild())) first->SetPosSize(5, 5, GetWidth() - 10, GetHeight() - 10);
}

// ---- Notifications


// ---- Printing

int CGKtReportRoot::GetPageCount(CDC* dc) {
  CGSheet* sheet = GetShownSheet();
  return sheet ? sheet->GetPageCount(dc) : 0;
}

// The scale argument is not used; the first child takes the whole print width and height.
void CGKtReportRoot::ScalePrintLayout(int) {
  if (auto* first = CGCast<CGPrimitive>(GetFirstChild()))
    first->SetPrintRect(CGRect64{0, 0, GetPrintWidth(), GetPrintHeight()});
}

void CGKtReportRoot::Print(CDC* dc, CPrintInfo* info) {
  // With the large mode saved, sizes and fonts are applied again before the base class prints, and
  // LayoutAll comes last so that it arranges the elements at their new sizes.
  if (CGFontSizeType::IsSavedModeLarge()) {
    ShowInPlaceControls();
    ApplyFontSize();
    ApplyFonts();
    LayoutAll();
  }
  CGRoot::Print(dc, info);
  if (!dc) return;
  const SKtPageGeometry g = KtPageGeometry(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY),
                                           dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
  headerRect_ = g.header;
  // Has to precede the fit below, which works on the width of the body.
  SetPrintRect(CGRect64{g.body.left, g.body.top, g.body.right, g.body.bottom});
  layoutScale_ = CGGetPrintScale();
  CGSheet* horizontal = GetHorizontalSheet();
  if (horizontal && (horizontal->GetState() & CG_STATE_VISIBLE))
    layoutScale_ = KtFitHorizontalScale(static_cast<int>(GetPrintWidth()), layoutScale_);
  // The body rectangle is kept across the scaled layout and set again afterwards, so the pages are
  // counted for the page body with the scale already applied.
  const CGRect64 body = PrintRect();
  ScalePrintLayoutAll(layoutScale_);
  SetPrintRect(body);
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(0, GetPageCount(dc))));
}

// Draws both texts into headerRect_, which Print computes from the device, so Print has to come
// first. The total in a text such as "3/12" is the one Print stored with SetMaxPage.
void CGKtReportRoot::PrintPageHeader(CDC* dc, CPrintInfo* info) {
  if (!dc || !info || !document_) return;
  CGFont* font = CGGetFont(CGGetBaseFontSize() * CGGetPrintScale(), 0, 0);
  CGDrawTextInRect(dc, headerRect_, CG_ALIGN_LEFT, RGB(0, 0, 0), font,
                   KtPageHeaderTitle(KtReportKindId(document_->GetExtension()), document_->GetFileName(),
                                     document_->GetExtension()),
                   0);
  CString number;
  number.Format(u"%d/%d", static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage()));
  CGDrawTextInRect(dc, headerRect_, CG_ALIGN_RIGHT, RGB(0, 0, 0), font, number, 0);
}

void CGKtReportRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  // Page number 0 or a missing info prints no contents.
  if (!info || info->m_nCurPage == 0) return;
  CGRoot::PrintContents(dc, info);
}

}  // namespace ost
