/*
 * Builds and fills an integration report's screen: two header labels above one tab page per
 * display group, each page showing the same values in a horizontal and a vertical sheet.
 * BuildScreen creates the widgets with fixed ids; the other methods find them again by id and put
 * in texts, values and sizes. RefreshSheets writes titles, units, times and values, while
 * ApplyNames rewrites just titles and units. Both turn a group's channel ids into list positions
 * through FindChannelIndex and ColumnTitle. Page p belongs to display group p, so pages and groups
 * must keep the same order.
 */
#include "reports/screens/TRIntegrationRoot.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "reports/documents/TRIntegrationDocument.h"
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
// The sheet and first-column ids repeat on every page, so these widgets have to be looked up from
// their page; the two header labels above are looked up from the root.
constexpr int kVerticalFirst = 1029;
constexpr int kHorizontalFirst = 1030;

// Puts a loaded label and a value into one line with a leading space: label "Start" and value "X"
// give " Start : X".
CString HeaderLine(unsigned labelId, const CString& value) {
  CString text;
  text.Format(u" %s : %s", LoadLangString(labelId).c_str(), value.c_str());
  return text;
}

// Null when there is no document or it holds no integration data. The list belongs to that data,
// so callers fetch it anew on each call and do not keep the pointer.
const CTSVDispGroupInfoList* GroupsOf(const CGTRIntegrationDocument* document) {
  const CTSVFormatTRIData* data = document ? document->GetIntegrationData() : nullptr;
  return data ? &data->GetDispGroupList() : nullptr;
}

}  // namespace

CGTRIntegrationRoot::CGTRIntegrationRoot(CGTRIntegrationDocument* document, int id, uint32_t state, HWND host,
                                         IRootHostView* view, int flag)
    : CGRMVBlockRoot(document, id, state, 1, kRMVRootBackColor, host, view, flag), document_(document) {}

CGTRIntegrationRoot::~CGTRIntegrationRoot() = default;

// A failed allocation comes back as null; any other exception from the constructor passes on to
// the caller.
CGTRIntegrationRoot* CreateTRIntegrationRoot(CGTRIntegrationDocument* document, int id, uint32_t state, HWND host,
                                             IRootHostView* view, int flag) {
  CGTRIntegrationRoot* root = nullptr;
  try {
    root = new CGTRIntegrationRoot(document, id, state, host, view, flag);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return CGRMVFinishCreate(root, document);
}

// With duplicate ids the first one counts. An unknown id gives a position one past the end, which
// the callers' bounds checks turn into blanks: with three channels it gives 3, and RefreshSheets
// then asks for field 4 of a record whose last field is 3.
int CGTRIntegrationRoot::FindChannelIndex(const CString& channelId) const {
  if (!document_) return 0;
  const std::vector<CString>& list = document_->m_channels;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == channelId) return static_cast<int>(i);
  }
  return static_cast<int>(list.size());
}

// Mode 0 shows the channel text itself, mode 1 takes m_channelIds and any other mode m_tags, all
// by the channel's position. False means that the chosen list is too short: the title is then left
// untouched and callers keep the text already on the sheet. The unit is set in either case, blank
// when there is none. document_ must not be null here.
bool CGTRIntegrationRoot::ColumnTitle(const CString& channelId, int mode, CString* title, CString* unit) const {
  const size_t c = static_cast<size_t>(FindChannelIndex(channelId));
  bool titled = true;
  if (mode == 0) {
    *title = channelId;
  } else {
    const std::vector<CString>& list = mode == 1 ? document_->m_channelIds : document_->m_tags;
    titled = c < list.size();
    if (titled) *title = list[c];
  }
  if (c < document_->m_units.size()) {
    *unit = document_->m_units[c];
  } else {
    *unit = CString();
  }
  return titled;
}

void CGTRIntegrationRoot::BuildScreen() {
  CheckInjectedBuildFailure();
  const int f = CGGetBaseFontSize();
  auto* main = new CGSkRowColumn(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kSilver, CG_LAYOUT_TOP_TO_BOTTOM,
                                 CG_LAYOUT_STRETCH_LAST);
  SetMainContainer(main);
  // The labels start empty and ApplyTexts fills them by id. Their height is one and a half times
  // the font size in whole numbers: 9 gives 108 / 8 = 13. ApplyFontSizes repeats this formula, so
  // change both together.
  for (int id : {kSerialLabel, kStartLabel})
    new CGSkLabel(main, id, CG_STATE_ACTIVE, 0, 0, 0, f * 12 / 8, 1, kSilver, CG_ALIGN_LEFT, kBlack, f, 0, u"");
  const int64_t rows = document_ ? static_cast<int64_t>(document_->m_blockTimes.size()) : 0;
  const CTSVDispGroupInfoList* groups = GroupsOf(document_);
  // Without channels, blocks or group data no page controller is made and the screen keeps just
  // its two labels. The later methods therefore test the controller before they use it.
  if (document_ && !document_->m_channels.empty() && rows > 0 && groups) {
    auto* controller = new CGSkPageController(main, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 0, kDarkGrey, 0);
    controller->CreateScrollButtons(1);
    const bool large = !CGFontSizeType::IsNormal();
    for (int g = 0; g < groups->GetCount(); ++g) {
      const CTSVDispGroupInfo& group = groups->GetAt(g);
      const CString name = group.GetName();
      auto* page = new CGSkReportTabPage(controller, 0, CG_STATE_ACTIVE,
                                         RMVMeasureTabWidth(GetHostWindow(), name, f, large), 1, kSilver, kBlack, f,
                                         name);
      CGSkRowColumn* container = RMVMakePageContainer(page);
      // A negative count becomes 0, here and in RefreshSheets, so that both see the same number of
      // channels.
      const int channels = std::max(0, group.GetChannelCount());
      // The two sheets are transposed: the horizontal one has a column group per block and a row
      // per channel, the vertical one a record per block and a column per channel. Both are sized
      // here from the block count, and RefreshSheets later fills them by the same indexes.
      SRMVHorizontalSpec h;
      h.id = kHorizontalSheet;
      h.firstColumnId = kHorizontalFirst;
      h.channels = channels;
      h.groups = rows;
      h.fontSize = f;
      h.statusTitle = u"Status";
      h.valueTitles = {CString(u"Inst")};
      RMVBuildHorizontalDisplay(container, h);
      SRMVVerticalSpec v;
      v.id = kVerticalSheet;
      v.firstColumnId = kVerticalFirst;
      v.records = rows;
      v.n = 1;
      v.channels = channels;
      v.fontSize = f;
      RMVBuildVerticalDisplay(container, v);
    }
    controller->SetValue(0);
  }
  // Has to follow the creation of labels and pages, because it finds them by id.
  ApplyTexts();
  ApplyFonts();
}

void CGTRIntegrationRoot::UpdateStartTimeLabel() {
  // Before BuildScreen has run there is no child and so no label to update.
  if (!document_ || !GetFirstChild()) return;
  if (auto* l = CGCast<CGPrimitive>(FindById(kStartLabel)))
    l->SetText(HeaderLine(3787, RMVReformatDateInText(document_->m_startTime)));
}

// Rewrites each page from the sending document. For a page it first resolves the group's channels
// to list positions, titles and units, then walks the blocks once and writes each value to both
// sheets. Positions and titles come from document_, but rows and values from the sender, so the
// two are expected to be the same document.
void CGTRIntegrationRoot::RefreshSheets(CGCore* sender) {
  auto* document = CGCast<CGTRIntegrationDocument>(sender);
  CGPageController* controller = GetPageController();
  const CTSVDispGroupInfoList* groups = GroupsOf(document);
  if (!document || !controller || !groups) return;
  const int mode = document->GetChannelNameMode();
  const int rows = static_cast<int>(document->m_blockTimes.size());
  std::vector<std::u16string_view> fields;
  int g = 0;
  for (int p = 0; p < controller->GetPageCount() && g < groups->GetCount(); ++p, ++g) {
    CGTabPage* page = controller->GetPage(p);
    const CTSVDispGroupInfo& group = groups->GetAt(g);
    const int channels = std::max(0, group.GetChannelCount());
    // The count is not negative here, which matters because a negative one would turn into a huge
    // vector size. Resolving the channels before the block loop saves a search of the channel list
    // for each cell.
    std::vector<int> positions(static_cast<size_t>(channels));
    std::vector<CString> titles(static_cast<size_t>(channels)), units(static_cast<size_t>(channels));
    std::vector<bool> titled(static_cast<size_t>(channels));
    for (int i = 0; i < channels; ++i) {
      const CString id = group.GetChannelId(i);
      positions[static_cast<size_t>(i)] = FindChannelIndex(id);
      titled[static_cast<size_t>(i)] = ColumnTitle(id, mode, &titles[static_cast<size_t>(i)], &units[static_cast<size_t>(i)]);
    }
    CGSheet* horizontal = RMVPageSheet(page, kHorizontalSheet);
    CGSheet* vertical = RMVPageSheet(page, kVerticalSheet);
    CGReportSTagUnitLine* tags = RMVHorizontalFirstColumn(horizontal);
    const std::vector<CGSGroup*> columns = RMVRecordGroups(horizontal);
    CGReportSDateTimeLine* times = RMVVerticalFirstColumn(vertical);
    const std::vector<CGReportSChannel*> channelColumns = RMVChannelColumns(vertical);
    for (int i = 0; i < channels; ++i) {
      const size_t is = static_cast<size_t>(i);
      if (tags) {
        // A channel without a title in this mode keeps its old text, but its unit is overwritten,
        // with a blank if need be.
        if (titled[is]) tags->SetItemText(i, titles[is]);
        tags->SetRowUnitText(i, units[is]);
      }
      if (is < channelColumns.size()) {
        if (titled[is]) channelColumns[is]->SetTitleText(titles[is]);
        channelColumns[is]->SetUnitText(units[is]);
      }
    }
    if (times) {
      times->SetStatusRowLabel(u"Status");
      times->SetKindLabel(0, u"Inst");
    }
    for (int t = 0; t < rows; ++t) {
      const CString& text = document->m_blockTimes[static_cast<size_t>(t)];
      // Held in a local for the whole pass, because the split fields are views of its text and not
      // copies.
      const CTSVRecord record = document->GetBlockFirstRecord(t);
      RMVSplitFields(record.view(), &fields);
      // Null when the sheet has fewer column groups than the document has blocks; what is fetched
      // from it is tested before use.
      CGSGroup* column = static_cast<size_t>(t) < columns.size() ? columns[static_cast<size_t>(t)] : nullptr;
      CGReportSStatus* status = RMVGroupStatus(column);
      const std::vector<CGReportSValue*> value = RMVGroupValues(column);
      if (column) column->SetText(RMVReformatDateInText(text));
      if (times) {
        CString date, time;
        RMVSplitDateTime(text, &date, &time);
        // An empty date goes to the sheet as it is, without a pass through the date formatter.
        times->SetDateText(t, date.IsEmpty() ? date : RMVReformatDate(date));
        times->SetTimeText(t, time);
      }
      for (int i = 0; i < channels; ++i) {
        // Field 0 is not a channel value, hence the + 1. If the file lists channels A, B, C and
        // the group C, A, the positions are 2 and 0 and the values come from fields 3 and 1. A
        // field past the end of the record gives a blank cell.
        const size_t field = static_cast<size_t>(positions[static_cast<size_t>(i)]) + 1;
        CString v = field < fields.size() ? CString(fields[field]) : CString();
        // Changes the text in place before either sheet receives it, so both show the same
        // separator.
        CGApplyDecimalSeparator(&v);
        if (status) status->SetRowStatus(i, 0);
        if (!value.empty()) value[0]->SetItemText(i, v);
        if (static_cast<size_t>(i) < channelColumns.size()) {
          channelColumns[static_cast<size_t>(i)]->SetBlockStatus(t, 0);
          channelColumns[static_cast<size_t>(i)]->SetValueText(t, v);
        }
      }
    }
  }
}

// Relabels both sheets of each page without touching the values. Each sheet has its own mode, so
// ColumnTitle runs separately for the two. A title that cannot be found leaves the old one in
// place, as in RefreshSheets.
void CGTRIntegrationRoot::ApplyNames(int horizontalMode, int verticalMode) {
  CGPageController* controller = GetPageController();
  const CTSVDispGroupInfoList* groups = GroupsOf(document_);
  if (!controller || !groups) return;
  for (int p = 0; p < controller->GetPageCount() && p < groups->GetCount(); ++p) {
    CGTabPage* page = controller->GetPage(p);
    const CTSVDispGroupInfo& group = groups->GetAt(p);
    CGReportSTagUnitLine* tags = RMVHorizontalFirstColumn(RMVPageSheet(page, kHorizontalSheet));
    const std::vector<CGReportSChannel*> columns = RMVChannelColumns(RMVPageSheet(page, kVerticalSheet));
    for (int i = 0; i < group.GetChannelCount(); ++i) {
      CString title, unit;
      const CString id = group.GetChannelId(i);
      if (tags) {
        if (ColumnTitle(id, horizontalMode, &title, &unit)) tags->SetItemText(i, title);
        tags->SetRowUnitText(i, unit);
      }
      if (static_cast<size_t>(i) < columns.size()) {
        if (ColumnTitle(id, verticalMode, &title, &unit)) columns[static_cast<size_t>(i)]->SetTitleText(title);
        columns[static_cast<size_t>(i)]->SetUnitText(unit);
      }
    }
  }
}

void CGTRIntegrationRoot::SetChannelNameMode(int mode) {
  // The passed mode goes to the horizontal sheets, and the vertical ones follow the document's own
  // mode. Without a document ApplyNames finds no groups and returns at once.
  ApplyNames(mode, document_ ? document_->GetChannelNameMode() : mode);
  LayoutAll();
  Redraw();
}

// Sets the window title, the header labels and the first-column texts. It can be called again at
// any time after the build, since it looks up every widget by id and skips those it does not find.
void CGTRIntegrationRoot::ApplyTexts() {
  if (!document_) return;
  CString title;
  FormatLangString(&title, 1438, document_->m_fileName.c_str(), document_->m_extension.c_str());
  SetText(title);
  SetDocumentTitle(title);
  if (auto* l = CGCast<CGPrimitive>(FindById(kSerialLabel))) l->SetText(HeaderLine(3786, document_->m_serialNo));
  if (auto* l = CGCast<CGPrimitive>(FindById(kStartLabel))) l->SetText(HeaderLine(3787, document_->m_startTime));
  if (CGPageController* controller = GetPageController()) {
    const CString toHorizontal = LoadLangString(3001), toVertical = LoadLangString(3002);
    for (int p = 0; p < controller->GetPageCount(); ++p) {
      CGTabPage* page = controller->GetPage(p);
      // The pair is crossed: the first column of the vertical sheet gets the text for going to the
      // horizontal one, and the other way round. The search starts at the page because each page
      // uses the same two ids.
      if (auto* e = CGCast<CGPrimitive>(page->FindById(kVerticalFirst))) e->SetText(toHorizontal);
      if (auto* e = CGCast<CGPrimitive>(page->FindById(kHorizontalFirst))) e->SetText(toVertical);
    }
  }
}

void CGTRIntegrationRoot::ApplyFontSizes() {
  const int f = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  // Set before anything is resized; BuildScreen takes its own font size from this base value.
  CGSetBaseFontSize(f);
  SetFontSize(f);
  const bool large = !CGFontSizeType::IsNormal();
  for (int id : {kSerialLabel, kStartLabel}) {
    if (auto* l = CGCast<CGPrimitive>(FindById(id))) l->SetHeight(f * 12 / 8);
  }
  CGPageController* controller = GetPageController();
  if (!controller) return;
  for (int p = 0; p < controller->GetPageCount(); ++p) {
    CGTabPage* page = controller->GetPage(p);
    // Each tab as wide as its own name needs.
    CString name;
    page->GetText(&name);
    // Measured with the new size, by the same call that BuildScreen makes for a new tab.
    page->SetTabWidth(RMVMeasureTabWidth(GetHostWindow(), name, f, large));
    RMVApplyDisplaySizes(RMVPageSheet(page, kHorizontalSheet), large, 160);
    RMVApplyDisplaySizes(RMVPageSheet(page, kVerticalSheet), large, 150);
  }
}

}  // namespace ost
