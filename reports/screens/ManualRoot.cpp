/*
 * Builds the screen for a manual-sample document and keeps it in step with that document.
 * BuildScreen creates the header labels, the sheet and its columns without sample values; a later
 * notification carrying the document as sender makes RefreshSheet fill the cells. The channel-name
 * mode kept in mode_ decides which of the document's lists titles the columns, and a print job can
 * change it before pages are produced. Column order inside the sheet's screen stands for the
 * channel index, so building, refilling and renaming all depend on that order.
 */
#include "reports/screens/ManualRoot.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/params/ZezaDurarParam.h"
#include "reports/documents/RMVDocument.h"
#include "reports/screens/RMVScreenText.h"
#include "reports/screens/RMVSheets.h"
#include "reports/widgets/ManualSheetGadgets.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinColumnHeader.h"

namespace ost {

namespace {

constexpr COLORREF kSilver = 0x02C0C0C0;
constexpr COLORREF kDarkGrey = 0x025E5E5E;
constexpr COLORREF kBlack = 0x02000000;
// Indexed by header item: 0 serial number, 1 unit number, 2 start time. UpdateHeaderLabels keeps
// its values in the same order, so the two arrays must change together.
constexpr int kHeaderLabelIds[3] = {1026, 1027, 1028};

// Gives null for an index outside the list, so a channel without an id, tag or unit is handled by
// the caller instead of being read past the end.
const CString* ListEntry(const std::vector<CString>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

CGRMVManualRoot::CGRMVManualRoot(CGRMVManualDocument* document, int id, uint32_t state, HWND host,
                                 IRootHostView* view, int flag)
    : CGRMVRoot(document, id, state, 1, kRMVRootBackColor, host, view, flag), document_(document) {
  // The starting mode comes from the document, or is 0 without one; SetChannelNameMode replaces it
  // later.
  mode_ = document ? document->GetChannelNameMode() : 0;
}

CGRMVManualRoot::~CGRMVManualRoot() = default;

// Memory can run out at two points: the constructor is guarded here, while BuildScreen and the
// first notification are guarded inside CGRMVFinishCreate, which also disposes of the half-built
// screen.
CGRMVManualRoot* CreateRMVManualRoot(CGRMVManualDocument* document, int id, uint32_t state, HWND host,
                                     IRootHostView* view, int flag) {
  CGRMVManualRoot* root = nullptr;
  try {
    root = new CGRMVManualRoot(document, id, state, host, view, flag);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return CGRMVFinishCreate(root, document);
}

// Looks the sheet up on each call instead of keeping a pointer; the answer is null until
// BuildScreen has got as far as the sheet, so callers test it.
CGSheet* CGRMVManualRoot::GetSheet() const {
  CGPrimitive* main = GetMainContainer();
  return main ? CGCast<CGSheet>(main->FindChildByClass(&CGSheet::kClassDesc)) : nullptr;
}

void CGRMVManualRoot::BuildTextTable() { RegisterText(kRMVManualDateTimeId, 3813, CG_TEXT_KIND_TEXT); }

void CGRMVManualRoot::BuildScreen() {
  CheckInjectedBuildFailure();
  BuildTextTable();
  const int f = CGGetBaseFontSize();
  auto* main = new CGSkRowColumn(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kDarkGrey, CG_LAYOUT_TOP_TO_BOTTOM,
                                 CG_LAYOUT_STRETCH_LAST);
  SetMainContainer(main);
  // Without a document the screen stays an empty main container. It is registered before this
  // return, so Layout still has something to size.
  if (!document_) return;
  document_->LoadLabels(kRMVLabelIds, 22);
  document_->SetLabelIds(kRMVLabelIds, 22);
  document_->SetHeaderItems(kRMVManualHeaderItems, 1);
  const int* items = nullptr;
  const int count = document_->GetHeaderItems(&items);
  for (int i = 0; i < count && items; ++i) {
    // The item indexes the three-entry id array, so a value outside 0 to 2 must be skipped.
    if (items[i] < 0 || items[i] > 2) continue;
    // The label height is one and a half times the font size, truncated: size 8 gives 12, size 9
    // gives 13. ApplyFontSizes repeats this formula and has to agree with it.
    new CGSkLabel(main, kHeaderLabelIds[items[i]], CG_STATE_ACTIVE, 0, 0, 0, f * 12 / 8, 1, kSilver, CG_ALIGN_LEFT,
                  kBlack, f, 0, u"");
  }
  // The sheet gets one row per record held now; RefreshSheet writes to rows by record index and
  // does not change the row count.
  const int64_t rows = static_cast<int64_t>(document_->m_measureRecords.size());
  auto* sheet = RMVMakeSheet<CGSkSheet>(main, 0, CG_STATE_ACTIVE, rows);
  new CGSkManualSDateTimeLine(sheet, kRMVManualDateTimeId, CG_STATE_VISIBLE, 0, 144, 1, f,
                              LoadLangString(3813).c_str(), 2, 0, nullptr);
  new CGSkSColumn(sheet, 0, CG_STATE_VISIBLE, 36);
  // Columns are added in channel order with empty titles, and go under the sheet's screen, where
  // RefreshSheet and SetChannelNameMode look for them.
  for (size_t c = 0; c < document_->m_channels.size(); ++c)
    new CGSkManualSChannel(sheet->GetScreen(), 0, CG_STATE_ACTIVE, 0, 112, 1, f, u"");
  UpdateHeaderLabels();
  ApplyFonts();
}

void CGRMVManualRoot::SetColumnName(CGCore* column, int channel, int mode) {
  auto* c = CGCast<CGSkManualSChannel>(column);
  if (!c || !document_) return;
  // Mode 0 takes the channel names, 1 the channel ids, and any other value the tags. The unit does
  // not depend on the mode. Where a list has no entry for the channel, the column keeps the text
  // it had.
  const std::vector<CString>& list =
      mode == 0 ? document_->m_channels : mode == 1 ? document_->m_channelIds : document_->m_tags;
  if (const CString* title = ListEntry(list, channel)) c->SetTitleText(*title);
  if (const CString* unit = ListEntry(document_->m_units, channel)) c->SetUnitText(*unit);
}

void CGRMVManualRoot::RefreshSheet(CGCore* sender) {
  // The sender doubles as the data source: a notification from anything but a manual document
  // leaves the sheet as it is.
  auto* document = CGCast<CGRMVManualDocument>(sender);
  CGSheet* sheet = GetSheet();
  if (!document || !sheet) return;
  const std::vector<CRMVTSVRecord>& records = document->m_measureRecords;
  if (auto* line = CGCast<CGSkManualSDateTimeLine>(sheet->GetRowTitleGadget())) {
    for (size_t j = 0; j < records.size(); ++j)
      line->SetDateText(static_cast<int64_t>(j), RMVReformatDateInText(records[j].GetField(0)));
  }
  CGSheetScreen* screen = sheet->GetScreen();
  if (!screen) return;
  std::vector<CGSkManualSChannel*> columns;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* ch = CGCast<CGSkManualSChannel>(c)) columns.push_back(ch);
  }
  // The smaller count bounds both loops, so neither a column without a channel nor a channel
  // without a column is touched.
  const size_t channels = std::min(columns.size(), document->m_channels.size());
  for (size_t i = 0; i < channels; ++i) SetColumnName(columns[i], static_cast<int>(i), mode_);
  std::vector<std::u16string_view> fields;
  for (size_t j = 0; j < records.size(); ++j) {
    RMVSplitFields(records[j].View(), &fields);
    for (size_t i = 0; i < channels; ++i) {
      // Field 0 is the date and time, so channel i reads field i + 1: channel 0 takes field 1. A
      // short record gives empty text, which overwrites whatever the cell showed before.
      CString value = i + 1 < fields.size() ? CString(fields[i + 1]) : CString();
      // The separator is changed in a copy; the document's record keeps its own text, from which
      // the next decimal-point notification starts again.
      CGApplyDecimalSeparator(&value);
      columns[i]->SetValueText(static_cast<int64_t>(j), value);
    }
  }
}

void CGRMVManualRoot::SetChannelNameMode(int mode) {
  mode_ = mode;
  CGSheet* sheet = GetSheet();
  if (!sheet || !sheet->GetScreen()) return;
  int i = 0;
  for (CGCore* c = sheet->GetScreen()->GetFirstChild(); c; c = c->GetNextSibling()) {
    // The index advances on channel columns alone, so other children of the screen do not shift
    // the names.
    if (CGCast<CGSkManualSChannel>(c)) SetColumnName(c, i++, mode);
  }
  sheet->LayoutAll();
  sheet->Redraw();
}

void CGRMVManualRoot::UpdateHeaderLabels() {
  if (!document_) return;
  const CString* values[3] = {&document_->m_serialNo, &document_->m_unitNo, &document_->m_startTime};
  for (int i = 0; i < 3; ++i) {
    // BuildScreen creates labels just for the items the document lists, so an id may have no label
    // and is then passed over.
    if (auto* l = CGCast<CGPrimitive>(FindById(kHeaderLabelIds[i]))) {
      CString text;
      const char16_t* label = document_->GetLabel(i);
      text.Format(u" %s : %s", label ? label : u"", values[i]->c_str());
      l->SetText(text);
    }
  }
}

void CGRMVManualRoot::ApplyTexts() {
  if (!document_) return;
  CString title;
  FormatLangString(&title, 1425, document_->m_fileName.c_str(), document_->m_extension.c_str());
  SetText(title);
  SetDocumentTitle(title);
  // Labels depend on the language, so they are loaded again before UpdateHeaderLabels composes the
  // header lines from them.
  document_->LoadLabels(kRMVLabelIds, 22);
  document_->SetLabelIds(kRMVLabelIds, 22);
  document_->SetHeaderItems(kRMVManualHeaderItems, 1);
  UpdateHeaderLabels();
  ApplyOwnTexts();
}

void CGRMVManualRoot::ApplyFontSizes() {
  const int f = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  // The base font size is shared beyond this screen: BuildScreen sizes new elements by it and the
  // page header on paper takes its font from it.
  CGSetBaseFontSize(f);
  SetFontSize(f);
  // Normal keeps the sizes BuildScreen used and Large doubles them: a channel column goes from 112
  // to 224, the date column from 144 to 288.
  const int k = CGFontSizeType::IsNormal() ? 1 : 2;
  if (CGPrimitive* main = GetMainContainer()) {
    for (CGCore* c = main->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* l = CGCast<CGSkLabel>(c)) l->SetHeight(f * 12 / 8);
    }
  }
  CGSheet* sheet = GetSheet();
  if (!sheet) return;
  sheet->SetRowHeight(16 * k);
  sheet->SetBarThickness(16 * k);
  if (auto* bar = CGCast<CGPrimitive>(sheet->GetHScrollBar())) bar->SetSize(20 * k, 20 * k);
  if (auto* bar = CGCast<CGPrimitive>(sheet->GetVScrollBar())) bar->SetSize(20 * k, 20 * k);
  if (auto* header = CGCast<CGPrimitive>(sheet->GetColumnTitleBar())) header->SetHeight(36 * k);
  if (CGSheetScreen* screen = sheet->GetScreen()) {
    for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* ch = CGCast<CGSkManualSChannel>(c)) ch->SetWidth(112 * k);
    }
  }
  // The date column belongs to the sheet, not to its screen, so the loop above does not meet it
  // and it is found by id.
  if (auto* line = CGCast<CGPrimitive>(FindById(kRMVManualDateTimeId))) line->SetWidth(144 * k);
}

void CGRMVManualRoot::Layout() {
  if (CGPrimitive* main = GetMainContainer()) main->SetSize(GetWidth(), GetHeight());
}

void CGRMVManualRoot::OnNotify(int code, void* data) {
  auto* sender = static_cast<CGCore*>(data);
  switch (code) {
    case kRMVNotifyGuiStyle:
    case kRMVNotifyDecimalPoint:
    case kRMVNotifyDateFormat:
      RefreshSheet(sender);
      Redraw();
      return;
    case kRMVNotifyLanguage:
      // This branch does not read the sender, which lets OnFontSizeNotify send the language code
      // with null data.
      ApplyTexts();
      ApplyFontSizes();
      ApplyFonts();
      Redraw();
      return;
    case kRMVNotifyFontNormal:
    case kRMVNotifyFontLarge: OnFontSizeNotify(); return;
    default:
      // The cells are refilled before the framework sees the notification; on activation the
      // relayout comes last, so it works on the new contents.
      RefreshSheet(sender);
      CGPrimitive::OnNotify(code, data);
      if (code == kRMVNotifyActivated) RelayoutForFonts();
      return;
  }
}

int CGRMVManualRoot::GetPageCount(CDC* dc) {
  CGSheet* sheet = GetFirstChild() ? GetSheet() : nullptr;
  return sheet ? sheet->GetPageCount(dc) : 0;
}

void CGRMVManualRoot::Print(CDC* dc, CPrintInfo* info) {
  // Offset 0 selects the inch layout. The geometry must be set before the tree is scaled, and the
  // pages are counted after both, on the scaled sheet.
  const int s = BeginPrintGeometry(dc, 0);
  ScaleTreeForPrint(s);
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(0, GetPageCount(dc))));
}

void CGRMVManualRoot::PrintWithParam(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) {
  // The mode is stored in mode_ and stays in force on the screen after the job.
  SetChannelNameMode(settings.GetChannelNameMode());
  Print(dc, info);
}

void CGRMVManualRoot::PrintContentsWithParam(CDC* dc, CPrintInfo* info, void*, const SZezaDurarParam& settings) {
  // The mode is applied again here, so the contents carry the job's names without relying on an
  // earlier PrintWithParam call.
  SetChannelNameMode(settings.GetChannelNameMode());
  PrintContents(dc, info);
}

}  // namespace ost
