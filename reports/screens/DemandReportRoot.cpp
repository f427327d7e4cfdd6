/*
 * Shows a demand report as two labels and one tab page that holds a horizontal and a vertical
 * display of the same blocks. BuildScreen creates the elements from the document's block times and
 * group names, and ApplyTexts, ApplyFonts and ApplyFontSizes give them their language-dependent
 * texts, fonts and sizes. RefreshSheets writes the values, reading each block's first record once
 * and filling both displays from it. A report without blocks has no tab page, so the methods that
 * work on the page check for it first.
 */
#include "reports/screens/DemandReportRoot.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "reports/documents/DemandReportDocument.h"
#include "reports/screens/RMVScreenText.h"
#include "reports/screens/RMVSheets.h"
#include "reports/widgets/ReportTabPages.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"
#include "ui/sheet/Toggles.h"
#include "ui/skin/Labels.h"

namespace ost {

namespace {

constexpr COLORREF kSilver = 0x02C0C0C0;
constexpr COLORREF kDarkGrey = 0x025E5E5E;
constexpr COLORREF kBlack = 0x02000000;
constexpr int kSerialLabel = 1025;
constexpr int kStartLabel = 1026;
constexpr int kVerticalSheet = kRMVBlockVerticalSheet;
constexpr int kHorizontalSheet = kRMVBlockHorizontalSheet;
constexpr int kVerticalFirst = 1029;
constexpr int kHorizontalFirst = 1030;

// Gives an empty text for an index outside the list, so a units list shorter than the list of
// groups leaves the remaining units blank.
CString Entry(const std::vector<CString>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : CString();
}

CString HeaderLine(unsigned labelId, const CString& value) {
  CString text;
  text.Format(u" %s : %s", LoadLangString(labelId).c_str(), value.c_str());
  return text;
}

}  // namespace

CGDemandReportRoot::CGDemandReportRoot(CGDemandReportDocument* document, int id, uint32_t state, HWND host,
                                       IRootHostView* view, int flag)
    : CGRMVBlockRoot(document, id, state, 1, kRMVRootBackColor, host, view, flag), document_(document) {}

CGDemandReportRoot::~CGDemandReportRoot() = default;

// Only the constructor is guarded here: if it runs out of memory there is no root yet, and null is
// returned. A constructed root goes on to CGRMVFinishCreate.
CGDemandReportRoot* CreateDemandReportRoot(CGDemandReportDocument* document, int id, uint32_t state, HWND host,
                                           IRootHostView* view, int flag) {
  CGDemandReportRoot* root = nullptr;
  try {
    root = new CGDemandReportRoot(document, id, state, host, view, flag);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return CGRMVFinishCreate(root, document);
}

// The labels are created empty and get their texts from ApplyTexts at the end, which finds them by
// id. Without a document or blocks the screen consists of these two labels alone.
void CGDemandReportRoot::BuildScreen() {
  CheckInjectedBuildFailure();
  const int f = CGGetBaseFontSize();
  auto* main = new CGSkRowColumn(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kSilver, CG_LAYOUT_TOP_TO_BOTTOM,
                                 CG_LAYOUT_STRETCH_LAST);
  SetMainContainer(main);
  for (int id : {kSerialLabel, kStartLabel})
    new CGSkLabel(main, id, CG_STATE_ACTIVE, 0, 0, 0, f * 12 / 8, 1, kSilver, CG_ALIGN_LEFT, kBlack, f, 0, u"");
  const int64_t blocks = document_ ? static_cast<int64_t>(document_->m_blockTimes.size()) : 0;
  if (blocks > 0) {
    auto* controller = new CGSkPageController(main, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 0, kDarkGrey, 0);
    controller->CreateScrollButtons(1);
    const CString caption = LoadLangString(3890);
    auto* page = new CGSkReportTabPage(controller, 0, CG_STATE_ACTIVE,
                                       RMVMeasureTabWidth(GetHostWindow(), caption, f, !CGFontSizeType::IsNormal()), 1,
                                       kSilver, kBlack, f, caption);
    CGSkRowColumn* container = RMVMakePageContainer(page);
    const int64_t groups = static_cast<int64_t>(document_->m_groupNames.size());
    SRMVHorizontalSpec h;
    h.id = kHorizontalSheet;
    h.firstColumnId = kHorizontalFirst;
    // Groups of the document are the channels of the display, and blocks are its column groups.
    // With 4 groups and 24 blocks the horizontal display has 4 channels and 24 column groups,
    // while the vertical one has 24 records with a single value row each.
    h.channels = groups;
    h.groups = blocks;
    h.fontSize = f;
    h.statusTitle = u"Status";
    h.valueTitles = {CString(u"Inst")};
    RMVBuildHorizontalDisplay(container, h);
    SRMVVerticalSpec v;
    v.id = kVerticalSheet;
    v.firstColumnId = kVerticalFirst;
    v.records = blocks;
    v.n = 1;
    v.channels = static_cast<int>(groups);
    v.fontSize = f;
    RMVBuildVerticalDisplay(container, v);
    controller->SetValue(0);
  }
  ApplyTexts();
  ApplyFonts();
}

// Does nothing until the screen has children, since the label is one of them.
void CGDemandReportRoot::UpdateStartTimeLabel() {
  if (!document_ || !GetFirstChild()) return;
  if (auto* l = CGCast<CGPrimitive>(FindById(kStartLabel)))
    l->SetText(HeaderLine(3787, RMVReformatDateInText(document_->m_startTime)));
}

// Takes the document from the sender and not from document_, so a sender of another class changes
// nothing. The columns were created by BuildScreen; this method only fills those it finds, and the
// loops are bounded by both the column count and the document's counts.
void CGDemandReportRoot::RefreshSheets(CGCore* sender) {
  auto* document = CGCast<CGDemandReportDocument>(sender);
  CGPageController* controller = GetPageController();
  CGTabPage* page = controller ? controller->GetPage(0) : nullptr;
  if (!document || !page) return;
  const int groups = static_cast<int>(document->m_groupNames.size());
  const int blocks = static_cast<int>(document->m_blockTimes.size());
  std::vector<std::u16string_view> fields;
  std::vector<CString> values(static_cast<size_t>(groups));
  CGSheet* horizontal = RMVPageSheet(page, kHorizontalSheet);
  CGSheet* vertical = RMVPageSheet(page, kVerticalSheet);
  CGReportSTagUnitLine* tags = RMVHorizontalFirstColumn(horizontal);
  if (tags) {
    for (int g = 0; g < groups; ++g) {
      tags->SetItemText(g, document->m_groupNames[static_cast<size_t>(g)]);
      tags->SetRowUnitText(g, Entry(document->m_units, g));
    }
  }
  const std::vector<CGSGroup*> columns = RMVRecordGroups(horizontal);
  CGReportSDateTimeLine* times = RMVVerticalFirstColumn(vertical);
  if (times) {
    times->SetStatusRowLabel(u"Status");
    times->SetKindLabel(0, u"Inst");
  }
  const std::vector<CGReportSChannel*> channels = RMVChannelColumns(vertical);
  for (size_t g = 0; g < channels.size() && g < static_cast<size_t>(groups); ++g) {
    channels[g]->SetTitleText(document->m_groupNames[g]);
    channels[g]->SetUnitText(Entry(document->m_units, static_cast<int>(g)));
  }
  for (int b = 0; b < blocks; ++b) {
    const CString& title = document->m_blockTimes[static_cast<size_t>(b)];
    // The record is held in a local variable because fields contains views and not copies: the
    // text they refer to must stay alive until the values have been copied out below.
    const CTSVRecord record = document->GetBlockFirstRecord(b);
    RMVSplitFields(record.view(), &fields);
    for (int g = 0; g < groups; ++g) {
      // Field 0 is not a group value, so group g reads field g + 1. With 3 fields and 4 groups,
      // groups 0 and 1 get fields 1 and 2, and groups 2 and 3 are set to empty, which also clears
      // what the previous block left in the reused list.
      values[static_cast<size_t>(g)] = static_cast<size_t>(g) + 1 < fields.size() ? CString(fields[g + 1]) : CString();
      CGApplyDecimalSeparator(&values[static_cast<size_t>(g)]);
    }
    if (static_cast<size_t>(b) < columns.size()) {
      CGSGroup* column = columns[static_cast<size_t>(b)];
      column->SetText(RMVReformatDateInText(title));
      CGReportSStatus* status = RMVGroupStatus(column);
      const std::vector<CGReportSValue*> value = RMVGroupValues(column);
      for (int g = 0; g < groups; ++g) {
        // Each status cell is set to 0 here and in the vertical display; the record supplies
        // values only.
        if (status) status->SetRowStatus(g, 0);
        if (!value.empty()) value[0]->SetItemText(g, values[static_cast<size_t>(g)]);
      }
    }
    if (times) {
      CString date, time;
      RMVSplitDateTime(title, &date, &time);
      // An empty date is passed on as it is and not reformatted.
      times->SetDateText(b, date.IsEmpty() ? date : RMVReformatDate(date));
      times->SetTimeText(b, time);
    }
    for (size_t g = 0; g < channels.size() && g < static_cast<size_t>(groups); ++g) {
      channels[g]->SetBlockStatus(b, 0);
      // With one value row per block, the block index is also the value index.
      channels[g]->SetValueText(b, values[g]);
    }
  }
}

// Called at the end of the build and usable again later, because it looks up each element by id
// and skips those that do not exist. The tab width is measured again along with the caption, since
// a text in another language can be wider or narrower.
void CGDemandReportRoot::ApplyTexts() {
  if (!document_) return;
  CString title;
  FormatLangString(&title, 1437, document_->m_fileName.c_str(), document_->m_extension.c_str());
  SetText(title);
  SetDocumentTitle(title);
  const int f = CGGetBaseFontSize();
  if (CGPageController* controller = GetPageController()) {
    if (CGTabPage* page = controller->GetPage(0)) {
      const CString caption = LoadLangString(3890);
      page->SetText(caption);
      page->SetTabWidth(RMVMeasureTabWidth(GetHostWindow(), caption, f, !CGFontSizeType::IsNormal()));
    }
  }
  if (auto* l = CGCast<CGPrimitive>(FindById(kSerialLabel))) l->SetText(HeaderLine(3786, document_->m_serialNo));
  if (auto* l = CGCast<CGPrimitive>(FindById(kStartLabel))) l->SetText(HeaderLine(3787, document_->m_startTime));
  if (auto* e = CGCast<CGPrimitive>(FindById(kVerticalFirst))) e->SetText(LoadLangString(3001));
  if (auto* e = CGCast<CGPrimitive>(FindById(kHorizontalFirst))) e->SetText(LoadLangString(3002));
}

// The labels are resized even when there is no page; the tab and the two displays are reached only
// through the page, so the method ends early without one. A font size of 10 gives a label height
// of 120 / 8 = 15, the same formula as in BuildScreen.
void CGDemandReportRoot::ApplyFontSizes() {
  const int f = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(f);
  SetFontSize(f);
  const bool large = !CGFontSizeType::IsNormal();
  for (int id : {kSerialLabel, kStartLabel}) {
    if (auto* l = CGCast<CGPrimitive>(FindById(id))) l->SetHeight(f * 12 / 8);
  }
  CGPageController* controller = GetPageController();
  CGTabPage* page = controller ? controller->GetPage(0) : nullptr;
  if (!page) return;
  page->SetTabWidth(RMVMeasureTabWidth(GetHostWindow(), LoadLangString(3890), f, large));
  RMVApplyDisplaySizes(RMVPageSheet(page, kHorizontalSheet), large, 160);
  RMVApplyDisplaySizes(RMVPageSheet(page, kVerticalSheet), large, 150);
}

}  // namespace ost
