/*
 * Builds, labels, sizes, fills and prints the tabbed screen of one report document. BuildScreen
 * makes a page for each record kind present, with a horizontal and a vertical sheet, and leaves
 * the cells empty. FillSheets then hands every such sheet a fill that runs when it is first shown,
 * and OnNotify decides which of texts, sizes and fills to redo after a change. For an unattended
 * job BeginZezaDurar must come first, as it records the tabs and page counts from which
 * PrintAutoPage finds the tab of a job page.
 */
#include "reports/screens/ReportRoot.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "reports/documents/RMVDocument.h"
#include "reports/screens/RMVScreenText.h"
#include "reports/screens/RMVSheets.h"
#include "reports/screens/ReportColumnBar.h"
#include "reports/widgets/ReportTabPages.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"
#include "model/params/ZezaDurarParam.h"
#include "ui/sheet/Toggles.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheetColumns.h"

namespace ost {

namespace {

constexpr COLORREF kSilver = 0x02C0C0C0;
constexpr COLORREF kDarkGrey = 0x025E5E5E;
constexpr COLORREF kBlack = 0x02000000;

// Element() chooses where to search by the range an id lies in. A new part of the Batch Info page
// therefore needs an id above kRMVPageBatchInfo and not above kBatchDescriptionColumn, or that
// limit has to move with it.
constexpr int kLabelStartTime = 1025;
constexpr int kLabelSerialNo = 1028;
constexpr int kLabelUnitNo = 1029;
constexpr int kBatchNoValue = 1041;
constexpr int kLotNoValue = 1043;
// The comment captions and values take three ids each, 1044 to 1046 and 1047 to 1049, so the ids
// following these two constants are taken.
constexpr int kCommentCaption = 1044;
constexpr int kCommentValue = 1047;
constexpr int kBatchTextLabel = 1050;
constexpr int kBatchSheet = 1051;
constexpr int kBatchNoColumn = 1052;
constexpr int kBatchTitleColumn = 1053;
constexpr int kBatchDescriptionColumn = 1054;

// The kind is used in two ways: as a bit of the document's kind mask and as the value a record's
// own kind is compared with.
struct KindPage {
  int kind;
  int pageId;
  int captionId;
};
// The kind pages in the order they are made.
constexpr KindPage kKindPages[] = {
    {kRMVKindHourly, kRMVPageHourly, 3788},   {kRMVKindDaily, kRMVPageDaily, 3789},
    {kRMVKindWeekly, kRMVPageWeekly, 3790},   {kRMVKindMonthly, kRMVPageMonthly, 3791},
    {kRMVKindBatch, kRMVPageBatch, 3794},     {kRMVKindDailyCustom, kRMVPageDailyCustom, 3795},
    {kRMVKindFree, kRMVPageFree, 3793},
};

// The bit is tested against the items chosen in the job settings. An item whose page was not built
// is passed over.
struct AutoItem {
  int bit;
  int pageId;
};
// The report items in the order an unattended job prints them.
constexpr AutoItem kAutoItems[] = {
    {kRMVItemFree, kRMVPageFree},       {kRMVItemHourly, kRMVPageHourly},   {kRMVItemDaily, kRMVPageDaily},
    {kRMVItemWeekly, kRMVPageWeekly},   {kRMVItemMonthly, kRMVPageMonthly}, {kRMVItemBatch, kRMVPageBatch},
    {kRMVItemDailyCustom, kRMVPageDailyCustom}, {kRMVItemAll, kRMVPageAll}, {kRMVItemColumnBar, kRMVPageColumnBar},
};

// The fields of a tab-separated line, as views into it.
void SplitFields(std::u16string_view line, std::vector<std::u16string_view>* fields) {
  // Clearing keeps the vector's capacity, so a caller that passes the same vector for record after
  // record seldom allocates.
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

// A record may have fewer fields than the report has channels; the missing ones read as empty
// text.
CString FieldOf(const std::vector<std::u16string_view>& fields, size_t index) {
  return index < fields.size() ? CString(fields[index]) : CString();
}

// Declared ahead because both FieldValue overloads call it before its body.
const CString& FieldValueOf(std::u16string_view field, int style, CString* out);

// A field's text in the user's decimal separator, written into `out`, whose buffer is reused
// from value to value (a report holds millions of them).
const CString& FieldValue(const std::vector<std::u16string_view>& fields, size_t index, CString* out) {
  return FieldValueOf(index < fields.size() ? fields[index] : std::u16string_view(), CGGetDecimalSeparatorStyle(), out);
}

// Field `index` of a tab-separated line, found without splitting the rest, in the decimal
// separator of `style`.
const CString& FieldValue(std::u16string_view line, size_t index, int style, CString* out) {
  // Skips `index` tabs and then takes the text up to the next one: for index 2 of "a\tb\tc" two
  // tabs are passed and "c" runs to the end of the line. A line that ends too early gives an empty
  // text.
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    const size_t tab = line.find(u'\t', start);
    if (tab == std::u16string_view::npos) return FieldValueOf(std::u16string_view(), style, out);
    start = tab + 1;
  }
  const size_t end = line.find(u'\t', start);
  return FieldValueOf(line.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start),
                      style, out);
}

const CString& FieldValueOf(std::u16string_view field, int style, CString* out) {
  const int length = static_cast<int>(field.size());
  // The returned reference is `out` itself, so the next call with the same buffer overwrites the
  // earlier value. The field must not be a view into `out`, whose buffer is rewritten here.
  char16_t* buffer = out->GetBuffer(length);
  std::copy(field.begin(), field.end(), buffer);
  out->ReleaseBuffer(length);
  // Only a separator the user's style changes makes the conversion run.
  const char16_t foreign = style == 1 ? u'.' : u',';
  // Under style 1 a "12.5" holds the foreign "." and is converted; under another style it has no
  // "," and stays as copied.
  if (field.find(foreign) != std::u16string_view::npos) CGConvertDecimalSeparator(style, out);
  return *out;
}

CString HeaderLine(const char16_t* item, const CString& value) {
  CString text;
  text.Format(u" %s : %s", item ? item : u"", value.c_str());
  return text;
}

// Multiplied before dividing to keep the integer result close: size 12 gives 18, size 11 gives 16.
int LabelHeight(int f) { return f * 12 / 8; }

}  // namespace

// FillSheets skips results of 0 and below, so neither the column bar page (0) nor Batch Info (-1)
// is given a fill.
int RMVKindOfPageId(int pageId) {
  for (const KindPage& k : kKindPages) {
    if (k.pageId == pageId) return k.kind;
  }
  if (pageId == kRMVPageAll) return kRMVKindAll;
  if (pageId == kRMVPageColumnBar) return 0;
  return -1;
}

// The first two characters of the model choose the left offset and the number of value columns
// that RMVFitScale makes room for. At scale 2 a model beginning with "TQ" gets offset 60 * 2 - 50
// = 70 and 6 columns; an unlisted one gets 20 and 5 at every scale.
SRMVModelMargins RMVModelMargins(const CString& model, int scale) {
  const CString key = model.GetLength() > 2 ? model.Left(2) : model;
  if (key == u"TQ" || key == u"TN" || key == u"TV") return {60 * scale - 50, 6};
  if (key == u"VQ") return {60 * scale - 50, 7};
  return {20, 5};
}

// Negative counts add nothing, so {3, -1, 2} gives 5. The sum is kept in 64 bits and cut to
// kRMVMaxJobPages before it is narrowed, so large counts cannot overflow an int.
int RMVJobPageTotal(const int* pages, int count) {
  int64_t total = 0;
  for (int e = 0; e < count; ++e) total += std::max(0, pages[e]);
  return static_cast<int>(std::min<int64_t>(total, kRMVMaxJobPages));
}

int RMVFitScale(int bodyWidth, int columns, int scale) {
  // The width wanted at scale 1: a first column of 160 and `columns` columns of 120. For 6 columns
  // that is 880; at scale 4 it needs 3520, so a body of 3000 falls back to 3000 / 880 = 3. The
  // result is never above the given scale, and it is at least 1 when reduced.
  const int w = columns * 120 + 160;
  if (bodyWidth < w * scale) return std::max(1, bodyWidth / w);
  return scale;
}

int CGRMVReportRoot::ParseStatusMarks(const CString& text) { return RMVParseStatusMarks(text); }

CGRMVReportRoot::CGRMVReportRoot(CGRMVReportDocument* document, int id, uint32_t state, HWND host,
                                 IRootHostView* view, int flag)
    : CGRMVRoot(document, id, state, 1, kRMVRootBackColor, host, view, flag), document_(document) {}

CGRMVReportRoot::~CGRMVReportRoot() = default;

CGRMVReportRoot* CreateRMVReportRoot(CGRMVReportDocument* document, int id, uint32_t state, HWND host,
                                     IRootHostView* view, int flag) {
  CGRMVReportRoot* root = nullptr;
  try {
    root = new CGRMVReportRoot(document, id, state, host, view, flag);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Running out of memory in the constructor has already ended in null. The pointer to use is the
  // one CGRMVFinishCreate returns, not `root`.
  return CGRMVFinishCreate(root, document);
}

// ---- Parts

CGPageController* CGRMVReportRoot::GetPageController() const {
  CGPrimitive* main = GetMainContainer();
  return main ? CGCast<CGPageController>(main->FindChildByClass(&CGPageController::kClassDesc)) : nullptr;
}

CGTabPage* CGRMVReportRoot::GetPage(int pageId) const {
  CGPageController* controller = GetPageController();
  return controller ? CGCast<CGTabPage>(controller->FindChildById(pageId)) : nullptr;
}

CGCore* CGRMVReportRoot::Element(int id) const {
  CGPrimitive* main = GetMainContainer();
  if (!main) return nullptr;
  // Header labels are direct children of the main container and pages are direct children of the
  // page controller. Batch Info parts lie deeper and are searched for below their own page. Ids
  // outside these ranges are searched for from the root, but only when there is a page controller.
  if (id == kLabelStartTime || id == kLabelSerialNo || id == kLabelUnitNo) return main->FindChildById(id);
  CGPageController* controller = GetPageController();
  if (!controller) return nullptr;
  if (id >= kRMVPageHourly && id <= kRMVPageBatchInfo) return controller->FindChildById(id);
  if (id > kRMVPageBatchInfo && id <= kBatchDescriptionColumn) {
    CGCore* batch = controller->FindChildById(kRMVPageBatchInfo);
    return batch ? batch->FindById(id) : nullptr;
  }
  return const_cast<CGRMVReportRoot*>(this)->FindById(id);
}

int CGRMVReportRoot::ChannelCount() const { return document_ ? std::max(0, document_->GetChannelCount()) : 0; }

CString CGRMVReportRoot::ChannelLabel(int channel, int mode) const {
  if (!document_) return CString();
  // Mode 0 takes the names in m_channels, mode 1 the ids, and any other mode the tags. These lists
  // can be shorter than the channel count, so a channel past the end gets an empty label.
  const std::vector<CString>& list =
      mode == 0 ? document_->m_channels : mode == 1 ? document_->m_channelIds : document_->m_tags;
  return channel >= 0 && static_cast<size_t>(channel) < list.size() ? list[static_cast<size_t>(channel)] : CString();
}

CString CGRMVReportRoot::ChannelUnit(int channel) const {
  if (!document_) return CString();
  const std::vector<CString>& list = document_->m_units;
  return channel >= 0 && static_cast<size_t>(channel) < list.size() ? list[static_cast<size_t>(channel)] : CString();
}

CString CGRMVReportRoot::KindName(int kind) const {
  for (const KindPage& k : kKindPages) {
    if (k.kind == kind) return LoadLangString(static_cast<unsigned>(k.captionId));
  }
  // kRMVKindAll has no row in the table, so it has no name here; the combined page names the kind
  // of each record instead.
  return CString();
}

int CGRMVReportRoot::GetTabWidth(int stringId, int fontSize) const {
  return RMVMeasureTabWidth(GetHostWindow(), LoadLangString(static_cast<unsigned>(stringId)), fontSize,
                            !CGFontSizeType::IsNormal());
}

int CGRMVReportRoot::GetKindColumnWidth(int fontSize) const {
  // The column is as wide as the widest single word of the kind captions, not the widest caption.
  // At size 12 with words of 40 and 70 and a pad of 10, the width goes from the least 60 to 80. A
  // failed measurement returns -1 and, with the pad, stays below that least width.
  int width = 5 * fontSize;
  if (!GetHostWindow()) return width;
  const int pad = CGFontSizeType::IsNormal() ? 10 : 20;
  for (int id : {3788, 3789, 3790, 3791, 3793, 3794, 3795, 3881}) {
    std::vector<CString> words;
    SplitAtBlanks(LoadLangString(static_cast<unsigned>(id)), &words);
    for (const CString& word : words) {
      width = std::max(width, RMVMeasureText(GetHostWindow(), word, fontSize) + pad);
    }
  }
  return width;
}

// ---- Building

void CGRMVReportRoot::BuildTextTable() {
  // Pairs of element id and string id, which ApplyTexts walks to set the texts. An id may be
  // registered although its page is not built: Element() then finds nothing and the entry is
  // skipped. The page ids are also looked up here for their tab widths, so a new page needs a row.
  static const int kTable[][2] = {{1030, 3788}, {1031, 3789}, {1032, 3790}, {1033, 3791}, {1034, 3794},
                                  {1035, 3795}, {1036, 3793}, {1037, 3796}, {1038, 3810}, {1039, 3881},
                                  {1040, 2302}, {1042, 2303}, {1050, 2305}, {1052, 3204}, {1053, 2306},
                                  {1054, 2307}};
  for (const auto& e : kTable) RegisterText(e[0], e[1], CG_TEXT_KIND_TEXT);
}

// The texts are handed to the two column classes and not to single columns, so one call covers
// every display. They are copies in the current language, which is why ApplyTexts calls this
// again.
void CGRMVReportRoot::HandStatusMarkTexts() {
  CString marks[kReportStatusMarkCount];
  for (int i = 0; i < kReportStatusMarkCount; ++i) marks[i] = LoadLangString(static_cast<unsigned>(3781 + i));
  CGReportSChannel::SetStatusMarkTexts(marks, kReportStatusMarkCount);
  CGReportSStatus::SetStatusMarkTexts(marks, kReportStatusMarkCount);
}

// Makes the element tree with mostly blank labels, then lets ApplyTexts and ApplyFonts finish it.
// The sheets get their cells later, through FillSheets. The main container is set before the
// document is tested, so a root without a document still has one.
void CGRMVReportRoot::BuildScreen() {
  CheckInjectedBuildFailure();
  BuildTextTable();
  const int f = CGGetBaseFontSize();
  auto* main = new CGSkRowColumn(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kSilver, CG_LAYOUT_TOP_TO_BOTTOM,
                                 CG_LAYOUT_STRETCH_LAST);
  SetMainContainer(main);
  if (!document_) return;
  document_->LoadLabels(kRMVLabelIds, 22);
  document_->SetLabelIds(kRMVLabelIds, 22);
  document_->SetHeaderItems(kRMVReportHeaderItems, 2);
  const int* items = nullptr;
  const int itemCount = document_->GetHeaderItems(&items);
  for (int i = 0; i < itemCount && items; ++i) {
    // Header items 0, 1 and 2 stand for serial number, unit number and start time. Another number
    // maps to 0 and gets no label.
    const int id = items[i] == 0 ? kLabelSerialNo : items[i] == 1 ? kLabelUnitNo : items[i] == 2 ? kLabelStartTime : 0;
    if (id == 0) continue;
    new CGSkLabel(main, id, CG_STATE_ACTIVE, 0, 0, 0, LabelHeight(f), 1, kSilver, CG_ALIGN_LEFT, kBlack, f, 0, u"");
  }

  const int blocks = static_cast<int>(document_->m_blockKinds.size());
  // Without channels or records no page controller is made at all, and the page lookups then
  // answer null.
  if (ChannelCount() > 0 && blocks > 0) {
    HandStatusMarkTexts();
    auto* controller = new CGSkPageController(main, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 0, kDarkGrey, 0);
    controller->CreateScrollButtons(1);
    int kindPages = 0;
    for (const KindPage& k : kKindPages) {
      if (!(document_->m_kindsMask & k.kind)) continue;
      BuildKindPage(controller, k.pageId, k.captionId, k.kind);
      ++kindPages;
    }
    // The combined page needs at least two kinds; with one it would only repeat that kind's
    // records. Its presence is what GetPresentReportItems later checks.
    if (kindPages >= 2) BuildKindPage(controller, kRMVPageAll, 3796, kRMVKindAll);
    if (document_->m_hasSum) {
      auto* page = new CGSkReportTabPage(controller, kRMVPageColumnBar, CG_STATE_ACTIVE, GetTabWidth(3810, f), 1,
                                         kSilver, kBlack, f, 3810u);
      RMVBuildColumnBarGraph(page, document_);
    }
    if ((document_->m_kindsMask & kRMVKindBatch) && document_->HasBatchInfo()) BuildBatchInfoPage(controller);
    controller->SetValue(0);
  }
  ApplyTexts();
  ApplyFonts();
}

void CGRMVReportRoot::BuildKindPage(CGCore* controller, int pageId, int captionId, int kind) {
  const int f = CGGetBaseFontSize();
  auto* page = new CGSkReportTabPage(controller, pageId, CG_STATE_ACTIVE, GetTabWidth(captionId, f), 1, kSilver,
                                     kBlack, f, static_cast<unsigned>(captionId));
  CGSkRowColumn* container = RMVMakePageContainer(page);

  const int blocks = static_cast<int>(document_->m_blockKinds.size());
  int64_t records = 0, groups = 0;
  for (int b = 0; b < blocks; ++b) {
    const bool ofKind = kind == kRMVKindAll || document_->m_blockKinds[static_cast<size_t>(b)] == kind;
    if (!ofKind) continue;
    ++records;
    // The two displays count differently: a record without a time has rows in the vertical display
    // but no group in the horizontal one. Five records, one of them without a time, give 5 records
    // and 4 groups. FillHorizontal skips by the same tests, and the two must stay alike or titles
    // and values land in the wrong group.
    if (b < static_cast<int>(document_->m_blockTimes.size()) && !document_->m_blockTimes[static_cast<size_t>(b)].IsEmpty())
      ++groups;
  }
  const int n = RowsOfKind(kind);
  // The caption of the status row comes from the first record, those of the data rows from
  // the first record that has each.
  std::vector<std::u16string_view> fields;
  SRMVHorizontalSpec h;
  // Both first columns of a page take their id from the same page number, which is raised only
  // after both sheets exist. ApplyTexts recognises this screen's columns by the range from 0 up to
  // displayPages_.
  h.firstColumnId = HorizontalFirstColumnId(displayPages_);
  h.channels = ChannelCount();
  h.groups = groups;
  h.fontSize = f;
  const CString status = document_->m_blockStatusLines.empty() ? CString() : document_->m_blockStatusLines[0];
  // Field 0 of a status line is the row's caption and the channels follow from field 1. The line
  // is held in `status` because the fields are views into it.
  SplitFields(status.view(), &fields);
  h.statusTitle = FieldOf(fields, 0);
  for (int d = 0; d < n; ++d) h.valueTitles.push_back(RowCaption(kind, d));
  RMVBuildHorizontalDisplay(container, h);

  SRMVVerticalSpec v;
  v.firstColumnId = VerticalFirstColumnId(displayPages_);
  v.records = records;
  v.n = n;
  v.channels = ChannelCount();
  v.fontSize = f;
  v.withType = kind == kRMVKindAll;
  // The kind part exists on the combined page only. ApplyFontSizes measures it again, since its
  // width depends on the language and the font size.
  v.typeWidth = v.withType ? GetKindColumnWidth(f) : 0;
  RMVBuildVerticalDisplay(container, v);
  ++displayPages_;
}

// The longest record of the kind sets the number of data rows for all of them: records with 3 and
// 5 lines give 5. Without a record of the kind the answer is 0.
int CGRMVReportRoot::RowsOfKind(int kind) const {
  int rows = 0;
  const int blocks = static_cast<int>(document_->m_blockKinds.size());
  for (int b = 0; b < blocks; ++b)
    if (kind == kRMVKindAll || document_->m_blockKinds[static_cast<size_t>(b)] == kind)
      rows = std::max(rows, document_->GetBlockLineCount(b));
  return rows;
}

CString CGRMVReportRoot::RowCaption(int kind, int d) const {
  const int blocks = static_cast<int>(document_->m_blockKinds.size());
  for (int b = 0; b < blocks; ++b) {
    if (kind != kRMVKindAll && document_->m_blockKinds[static_cast<size_t>(b)] != kind) continue;
    // Records too short for row d are passed over. With records of 1 and 3 lines, the caption of
    // row 2 comes from the second record; if none has the row, the caption is empty.
    if (d >= document_->GetBlockLineCount(b)) continue;
    std::vector<std::u16string_view> fields;
    SplitFields(document_->GetBlockRecord(b, d).View(), &fields);
    return CString(FieldOf(fields, 0));
  }
  return CString();
}

void CGRMVReportRoot::BuildBatchInfoPage(CGCore* controller) {
  const int f = CGGetBaseFontSize();
  auto* page = new CGSkReportTabPageEx(controller, kRMVPageBatchInfo, CG_STATE_ACTIVE, GetTabWidth(3881, f), 1,
                                       kSilver, kBlack, f, 3881u, 10);
  auto* content = new CGSkRowColumn(page, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 0, CG_INHERIT_COLOR,
                                    CG_LAYOUT_TOP_TO_BOTTOM, CG_LAYOUT_STRETCH_LAST);
  content->SetMargins(5, 10, 10, 10, 10);
  // One line of the page: the caption, a colon and the value side by side. Caption and value carry
  // ids so that later text changes can find them, while the colon never changes and has id 0.
  const auto row = [&](int captionId, const CString& caption, int valueId) {
    auto* line = new CGSkRowColumn(content, 0, CG_STATE_ACTIVE, 0, 0, 0, f, 0, 0, CG_INHERIT_COLOR,
                                   CG_LAYOUT_LEFT_TO_RIGHT, CG_LAYOUT_STRETCH_LAST);
    new CGSkLabel(line, captionId, CG_STATE_ACTIVE, 0, 0, 100, f, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kBlack, f, 0,
                  caption.c_str());
    new CGSkLabel(line, 0, CG_STATE_ACTIVE, 0, 0, 10, f, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kBlack, f, 0, u":");
    new CGSkLabel(line, valueId, CG_STATE_ACTIVE, 0, 0, 0, f, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kBlack, f, 0, u"");
  };
  CString lot, batch;
  document_->GetBatchInfo(lot, batch);
  row(1040, LoadLangString(2302), kBatchNoValue);
  row(1042, LoadLangString(2303), kLotNoValue);
  // These captions stay empty here; ApplyTexts writes them, as they consist of a translated word
  // and a number.
  for (int i = 0; i < 3; ++i) row(kCommentCaption + i, CString(), kCommentValue + i);
  if (auto* v = CGCast<CGPrimitive>(content->FindById(kBatchNoValue))) v->SetText(batch);
  if (auto* v = CGCast<CGPrimitive>(content->FindById(kLotNoValue))) v->SetText(lot);
  for (int i = 0; i < 3; ++i) {
    CString a, b, c;
    // A comment has three parts, shown joined by commas, and a wholly empty comment shows nothing
    // instead of ",,". The first part appears as stored until UpdateHeaderTexts puts its date into
    // the display order.
    document_->GetBatchComment(i, a, b, c);
    if (auto* v = CGCast<CGPrimitive>(content->FindById(kCommentValue + i)))
      v->SetText(a.IsEmpty() && b.IsEmpty() && c.IsEmpty() ? CString() : a + u"," + b + u"," + c);
  }
  new CGSkLabel(content, kBatchTextLabel, CG_STATE_ACTIVE, 0, 0, 0, f, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kBlack, f,
                0, LoadLangString(2305).c_str());
  auto* sheet = RMVMakeSheet<CGSkResizeSheet>(content, kBatchSheet, CG_STATE_ACTIVE, 24);
  new CGSkSColumn(sheet, 0, CG_STATE_ACTIVE, 30);
  new CGSkSLine(sheet, kBatchNoColumn, CG_STATE_ACTIVE, 0, 30, 1, f, LoadLangString(3204).c_str(), 3, 1, nullptr);
  auto* titles = new CGSkSLabels(sheet->GetScreen(), kBatchTitleColumn, CG_STATE_ACTIVE, 0, 200, 1, f,
                                 LoadLangString(2306).c_str());
  auto* descriptions = new CGSkSLabels(sheet->GetScreen(), kBatchDescriptionColumn, CG_STATE_ACTIVE, 0, 600, 1, f,
                                       LoadLangString(2307).c_str());
  titles->SetWidthLimits(0, 10000);
  descriptions->SetWidthLimits(0, 10000);
  // The 24 text fields match the row count given to RMVMakeSheet above; change both together.
  for (int i = 0; i < 24; ++i) {
    CString title, description;
    document_->GetTextField(i, title, description);
    titles->SetRowText(i, title);
    descriptions->SetRowText(i, description);
  }
}

// ---- Texts and sizes

void CGRMVReportRoot::ApplyTexts() {
  // Runs at the end of the build and again on a language change, so it sets texts on existing
  // elements and creates none.
  if (!document_) return;
  CString title;
  FormatLangString(&title, 1426, document_->m_fileName.c_str(), document_->m_extension.c_str());
  SetText(title);
  SetDocumentTitle(title);
  HandStatusMarkTexts();
  // The table's elements are pages and Batch Info parts: looked up where they lie.
  GetTextTable().ForEach([this](int32_t id, const SGTextEntry& entry) {
    if (auto* e = CGCast<CGPrimitive>(Element(id))) {
      CString text;
      // An element keeps its former text when the string cannot be loaded.
      if (LoadLangString(static_cast<unsigned>(entry.stringId), &text)) e->SetText(text);
    }
  });
  const int f = CGGetBaseFontSize();
  // Tab widths follow the captions, so they are measured anew from the strings once the texts are
  // set. Pages that were not built are skipped.
  for (int id = kRMVPageHourly; id <= kRMVPageBatchInfo; ++id) {
    if (CGTabPage* page = GetPage(id)) {
      const SGTextEntry* entry = GetTextTable().Find(id);
      if (entry) page->SetTabWidth(GetTabWidth(entry->stringId, f));
    }
  }
  document_->LoadLabels(kRMVLabelIds, 22);
  document_->SetLabelIds(kRMVLabelIds, 22);
  document_->SetHeaderItems(kRMVReportHeaderItems, 2);
  if (auto* l = CGCast<CGPrimitive>(Element(kLabelSerialNo))) l->SetText(HeaderLine(document_->GetLabel(0), document_->m_serialNo));
  if (auto* l = CGCast<CGPrimitive>(Element(kLabelUnitNo))) l->SetText(HeaderLine(document_->GetLabel(1), document_->m_unitNo));
  if (auto* l = CGCast<CGPrimitive>(Element(kLabelStartTime))) l->SetText(HeaderLine(document_->GetLabel(2), document_->m_startTime));
  // Each display's first title cell names the other display, the one it switches to, so the
  // horizontal sheet gets toVertical and the vertical sheet toHorizontal.
  const CString toVertical = LoadLangString(3002), toHorizontal = LoadLangString(3001);
  if (CGPageController* controller = GetPageController()) {
    for (int i = 0; i < controller->GetPageCount(); ++i) {
      CGTabPage* page = controller->GetPage(i);
      CGPrimitive* h = RMVHorizontalFirstColumn(RMVPageSheet(page, kRMVHorizontalSheetId));
      CGPrimitive* v = RMVVerticalFirstColumn(RMVPageSheet(page, kRMVVerticalSheetId));
      // This screen's own first columns only (ids 1124 + p and 1224 + p of its p-th page).
      if (h && h->GetId() >= HorizontalFirstColumnId(0) && h->GetId() < HorizontalFirstColumnId(displayPages_))
        h->SetText(toVertical);
      if (v && v->GetId() >= VerticalFirstColumnId(0) && v->GetId() < VerticalFirstColumnId(displayPages_))
        v->SetText(toHorizontal);
    }
  }
  const CString comment = LoadLangString(2304);
  for (int i = 0; i < 3; ++i) {
    if (auto* e = CGCast<CGPrimitive>(Element(kCommentCaption + i))) {
      CString caption;
      caption.Format(u"%s%d", comment.c_str(), i + 1);
      e->SetText(caption);
    }
  }
}

void CGRMVReportRoot::ApplyFontSizes() {
  const int f = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  // The base size is stored as well as used, because the building functions and ApplyTexts read it
  // back through CGGetBaseFontSize. The column and row sizes below are Normal figures times k, so
  // switching back and forth does not make them drift.
  CGSetBaseFontSize(f);
  SetFontSize(f);
  const bool large = !CGFontSizeType::IsNormal();
  const int k = large ? 2 : 1;
  for (int id : {kLabelSerialNo, kLabelStartTime}) {
    if (auto* l = CGCast<CGPrimitive>(Element(id))) l->SetHeight(LabelHeight(f));
  }
  CGPageController* controller = GetPageController();
  if (controller) {
    for (int i = 0; i < controller->GetPageCount(); ++i) {
      CGTabPage* page = controller->GetPage(i);
      const int id = page->GetId();
      // Batch Info has neither display; its own sheet is sized further down.
      if (id == kRMVPageBatchInfo) continue;
      RMVApplyDisplaySizes(RMVPageSheet(page, kRMVHorizontalSheetId), large, 160);
      CGSheet* vertical = RMVPageSheet(page, kRMVVerticalSheetId);
      RMVApplyDisplaySizes(vertical, large, 150);
      // This has to follow RMVApplyDisplaySizes, which has just set the first column to the plain
      // 150 or 300. With f = 12 and a kind width of 80 the column becomes 80 + 60 + 84 = 224,
      // split into parts of 84, 80 and 60.
      if (id == kRMVPageAll && vertical) {
        if (auto* line = CGCast<CGReportSDateTimeTypeLine>(vertical->GetRowTitleGadget())) {
          const int t = GetKindColumnWidth(f);
          line->SetWidth(t + 5 * f + 7 * f);
          line->SetPartWidths(7 * f, t, 5 * f);
        }
      }
    }
  }
  if (auto* sheet = CGCast<CGSheet>(Element(kBatchSheet))) {
    sheet->SetRowHeight(16 * k);
    sheet->SetBarThickness(16 * k);
    if (auto* c = CGCast<CGPrimitive>(Element(kBatchNoColumn))) c->SetWidth(30 * k);
    if (auto* header = CGCast<CGPrimitive>(sheet->GetColumnTitleBar())) header->SetHeight(30 * k);
    if (auto* c = CGCast<CGPrimitive>(Element(kBatchTitleColumn))) c->SetWidth(200 * k);
    if (auto* c = CGCast<CGPrimitive>(Element(kBatchDescriptionColumn))) c->SetWidth(600 * k);
    if (CGCore* content = sheet->GetParent()) {
      // The other children of the page, the caption lines and the label above the sheet, are one
      // font size high. The sheet is left out because it takes the rest of the page.
      for (CGCore* c = content->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (c != sheet) {
          if (auto* e = CGCast<CGPrimitive>(c)) e->SetHeight(f);
        }
      }
    }
  }
  for (int id = kRMVPageHourly; id <= kRMVPageBatchInfo; ++id) {
    if (id == kRMVPageColumnBar && !(document_ && document_->m_hasSum)) continue;
    if (CGTabPage* page = GetPage(id)) {
      if (const SGTextEntry* entry = GetTextTable().Find(id)) page->SetTabWidth(GetTabWidth(entry->stringId, f));
      if (id == kRMVPageColumnBar) page->LayoutAll();
    }
  }
}

void CGRMVReportRoot::Layout() {
  CGPrimitive* main = GetMainContainer();
  if (!main) return;
  // For a file with extension .RBI, in upper or lower case, the serial number label is hidden on
  // every layout.
  if (document_ && document_->m_extension.CompareNoCase(u".RBI") == 0) {
    if (auto* l = CGCast<CGPrimitive>(Element(kLabelSerialNo))) l->SetState(0);
  }
  // Leaves a margin of 5 on each side: a width of 810 gives the container 800.
  main->SetPosSize(5, 5, GetWidth() - 10, GetHeight() - 10);
}

// ---- Filling

void CGRMVReportRoot::UpdateHeaderTexts() {
  // Does nothing before the screen is built, as notifications are handled without regard to that.
  if (!document_ || !GetFirstChild()) return;
  if (auto* l = CGCast<CGPrimitive>(Element(kLabelStartTime))) {
    l->SetText(HeaderLine(document_->GetLabel(2), RMVReformatDateInText(document_->m_startTime)));
  }
  for (int i = 0; i < 3; ++i) {
    auto* label = CGCast<CGPrimitive>(Element(kCommentValue + i));
    if (!label) continue;
    CString a, b, c;
    document_->GetBatchComment(i, a, b, c);
    // A comment without its first part has no date to rewrite, so its label keeps the text it has.
    if (a.IsEmpty()) continue;
    // Only the first 10 characters are the date. With date order 1, "2024/03/05 10:20" becomes
    // "03/05/2024" followed by the untouched " 10:20". The text is read from the document each
    // time, so a date already rewritten is not rewritten again.
    const int split = std::min(10, a.GetLength());
    a = RMVFormatBatchDate(CGGetDateOrder(), a.Left(split)) + a.Mid(split);
    label->SetText(a + u"," + b + u"," + c);
  }
}

// Fills nothing itself for the two display sheets but leaves each a function to run when it is
// shown. A second call before that replaces the waiting one. The functions hold this root and the
// sheet as bare pointers, so both must still exist when they run.
void CGRMVReportRoot::FillSheets() {
  CGPageController* controller = GetPageController();
  if (!controller || !document_) return;
  for (int i = 0; i < controller->GetPageCount(); ++i) {
    CGTabPage* page = controller->GetPage(i);
    const int kind = RMVKindOfPageId(page->GetId());
    if (kind <= 0) continue;
    if (CGSheet* h = RMVPageSheet(page, kRMVHorizontalSheetId))
      RMVSetPendingFill(h, [this, h, kind] { FillHorizontal(h, kind); });
    if (CGSheet* v = RMVPageSheet(page, kRMVVerticalSheetId))
      RMVSetPendingFill(v, [this, v, kind] { FillVertical(v, kind); });
  }
}

void CGRMVReportRoot::FillHorizontal(CGSheet* sheet, int kind) {
  const int mode = document_->GetChannelNameMode();
  const int channels = ChannelCount();
  if (CGReportSTagUnitLine* first = RMVHorizontalFirstColumn(sheet)) {
    for (int i = 0; i < channels; ++i) {
      first->SetItemText(i, ChannelLabel(i, mode));
      first->SetRowUnitText(i, ChannelUnit(i));
    }
  }
  const std::vector<CGSGroup*> groups = RMVRecordGroups(sheet);
  const int blocks = static_cast<int>(document_->m_blockKinds.size());
  std::vector<std::u16string_view> fields;
  CString value;
  size_t g = 0;
  // `r` counts the document's records and `g` the groups. `g` moves only for a record that passes
  // both tests below, in step with the count made in BuildKindPage. The second condition stops the
  // loop when the groups are used up.
  for (int r = 0; r < blocks && g < groups.size(); ++r) {
    const size_t rs = static_cast<size_t>(r);
    const int recordKind = document_->m_blockKinds[rs];
    const CString time = rs < document_->m_blockTimes.size() ? document_->m_blockTimes[rs] : CString();
    if (time.IsEmpty()) continue;
    if (kind != kRMVKindAll && recordKind != kind) continue;
    // Only a record with a non-zero time kind has a date to reformat; for the others the time text
    // is shown as stored.
    const bool dated = rs < document_->m_blockTimeKinds.size() && document_->m_blockTimeKinds[rs] != 0;
    CString title = dated ? RMVReformatDateInText(time) : time;
    if (kind == kRMVKindAll) title += CString(u" (") + KindName(recordKind) + u")";
    CGSGroup* group = groups[g++];
    group->SetText(title);
    if (CGReportSStatus* status = RMVGroupStatus(group)) {
      const CString line = rs < document_->m_blockStatusLines.size() ? document_->m_blockStatusLines[rs] : CString();
      SplitFields(line.view(), &fields);
      // Channel j is field j + 1, as field 0 is the caption. A line "St\tEr\tOv" gives channel 0
      // status 1 and channel 1 status 2; channels past its end get 0.
      for (int j = 0; j < channels; ++j) status->SetRowStatus(j, RMVParseStatusMarks(FieldOf(fields, j + 1)));
    }
    const std::vector<CGReportSValue*> values = RMVGroupValues(group);
    for (size_t d = 0; d < values.size(); ++d) {
      // The record stays in a variable while the fields view its text.
      const CRMVTSVRecord line = document_->GetBlockRecord(r, static_cast<int>(d));
      SplitFields(line.View(), &fields);
      for (int j = 0; j < channels; ++j) values[d]->SetItemText(j, FieldValue(fields, j + 1, &value));
    }
  }
}

void CGRMVReportRoot::FillVertical(CGSheet* sheet, int kind) {
  const int mode = document_->GetChannelNameMode();
  const int channels = ChannelCount();
  const int blocks = static_cast<int>(document_->m_blockKinds.size());
  CGReportSDateTimeLine* first = RMVVerticalFirstColumn(sheet);
  // Uses the number of data rows the sheet was built with, because the value source below divides
  // by it.
  const int n = first ? first->GetKindCount() : RowsOfKind(kind);
  std::vector<std::u16string_view> fields;
  if (first) {
    if (kind == kRMVKindAll) {
      if (auto* typed = CGCast<CGReportSDateTimeTypeLine>(first)) {
        // Indexing by document record is right only on the combined page, where no record is
        // skipped and the sheet counts the same way.
        for (int b = 0; b < blocks; ++b) typed->SetTypeText(b, KindName(document_->m_blockKinds[static_cast<size_t>(b)]));
      }
    }
    const CString status = document_->m_blockStatusLines.empty() ? CString() : document_->m_blockStatusLines[0];
    SplitFields(status.view(), &fields);
    first->SetStatusRowLabel(FieldOf(fields, 0));
    for (int d = 0; d < n; ++d) first->SetKindLabel(d, RowCaption(kind, d));
  }
  const std::vector<CGReportSChannel*> columns = RMVChannelColumns(sheet);
  for (size_t i = 0; i < columns.size(); ++i) {
    columns[i]->SetTitleText(ChannelLabel(static_cast<int>(i), mode));
    columns[i]->SetUnitText(ChannelUnit(static_cast<int>(i)));
  }
  // The sheet's blocks by record; the value cells read their fields from the records when
  // drawn (only the rows on screen or on a printed page are ever asked for).
  auto records = std::make_shared<std::vector<int>>();
  int64_t b = 0;
  for (int r = 0; r < blocks; ++r) {
    const size_t rs = static_cast<size_t>(r);
    if (kind != kRMVKindAll && document_->m_blockKinds[rs] != kind) continue;
    // Turns the sheet's record number into the document's. If the kind's records are 1 and 4 in
    // the document, the list is {1, 4} and sheet record 1 reads document record 4.
    records->push_back(r);
    if (first) {
      CString date, time;
      // A time text without a blank has no date part: the whole text goes to the time column and
      // the date stays empty.
      RMVSplitDateTime(rs < document_->m_blockTimes.size() ? document_->m_blockTimes[rs] : CString(), &date, &time);
      const bool dated = rs < document_->m_blockTimeKinds.size() && document_->m_blockTimeKinds[rs] != 0;
      if (dated && !date.IsEmpty()) date = RMVReformatDate(date);
      first->SetDateText(b, date);
      first->SetTimeText(b, time);
    }
    if (!columns.empty()) {
      const CString status = rs < document_->m_blockStatusLines.size() ? document_->m_blockStatusLines[rs] : CString();
      SplitFields(status.view(), &fields);
      for (size_t i = 0; i < columns.size(); ++i) columns[i]->SetBlockStatus(b, RMVParseStatusMarks(FieldOf(fields, i + 1)));
    }
    ++b;
  }
  // Guards the division by n in the value source; without data rows no source is set.
  if (n > 0) {
    // The separator of the fill's moment, as texts set then would have kept it (a change of
    // setting fills again).
    const CGRMVReportDocument* document = document_;
    const int style = CGGetDecimalSeparatorStyle();
    for (size_t i = 0; i < columns.size(); ++i) {
      columns[i]->SetValueSource([document, records, n, style, field = i + 1](int64_t index) {
        const size_t block = static_cast<size_t>(index / n);
        if (block >= records->size()) return CString();
        const CRMVTSVRecord line = document->GetBlockRecord((*records)[block], static_cast<int>(index % n));
        CString value;
        FieldValue(line.View(), field, style, &value);
        return value;
      });
    }
  }
  (void)channels;
}

// Labels by the given mode, not the document's own, so a job can show other names than the
// document is set to. Either sheet may be null.
void CGRMVReportRoot::ApplyChannelLabels(CGSheet* horizontal, CGSheet* vertical, int mode) {
  const int channels = ChannelCount();
  if (CGReportSTagUnitLine* first = RMVHorizontalFirstColumn(horizontal)) {
    for (int i = 0; i < channels; ++i) {
      first->SetItemText(i, ChannelLabel(i, mode));
      first->SetRowUnitText(i, ChannelUnit(i));
    }
  }
  const std::vector<CGReportSChannel*> columns = RMVChannelColumns(vertical);
  for (size_t i = 0; i < columns.size(); ++i) {
    columns[i]->SetTitleText(ChannelLabel(static_cast<int>(i), mode));
    columns[i]->SetUnitText(ChannelUnit(static_cast<int>(i)));
  }
}

void CGRMVReportRoot::SetChannelNameMode(int mode) {
  // A waiting fill would label the channels by the document's mode again afterwards.
  RMVRunPendingFills(this);
  if (CGPageController* controller = GetPageController()) {
    for (int i = 0; i < controller->GetPageCount(); ++i) {
      CGTabPage* page = controller->GetPage(i);
      CGSheet* vertical = RMVPageSheet(page, kRMVVerticalSheetId);
      ApplyChannelLabels(RMVPageSheet(page, kRMVHorizontalSheetId), vertical, mode);
      // A page without a vertical display is the column bar page or Batch Info; the call does
      // nothing where there is no graph.
      if (!vertical) RMVRefreshColumnBarNames(page, mode);
    }
  }
  LayoutAll();
  Redraw();
}

// For the default and the format notifications a non-null `data` asks for the cells to be filled
// again, while null renews the header texts only. The Redraw that follows lets the visible sheets
// run their waiting fills.
void CGRMVReportRoot::OnNotify(int code, void* data) {
  switch (code) {
    case kRMVNotifyGuiStyle: Redraw(); return;
    case kRMVNotifyDecimalPoint:
    case kRMVNotifyDateFormat:
      UpdateHeaderTexts();
      if (data) FillSheets();
      Redraw();
      return;
    case kRMVNotifyLanguage:
      ApplyTexts();
      // Sizes come after texts here, so that widths are measured in the new language.
      ApplyFontSizes();
      ApplyFonts();
      Redraw();
      return;
    case kRMVNotifyFontNormal:
    case kRMVNotifyFontLarge: OnFontSizeNotify(); return;
    default:
      UpdateHeaderTexts();
      if (data) FillSheets();
      CGPrimitive::OnNotify(code, data);
      if (code == kRMVNotifyActivated) RelayoutForFonts();
      Redraw();
      return;
  }
}

// ---- Printing

int CGRMVReportRoot::CurrentPageCount(CDC* dc) {
  CGPageController* controller = GetPageController();
  if (!GetFirstChild() || !controller) return 0;
  // Index -1 stands for the page now selected. The count therefore always concerns one tab, and a
  // job has to select each tab before asking.
  CGTabPage* page = controller->GetPage(-1);
  if (!page) return 0;
  if (page->GetId() == kRMVPageBatchInfo) {
    auto* sheet = CGCast<CGSheet>(page->FindById(kBatchSheet));
    return sheet ? sheet->GetPageCount(dc) : 0;
  }
  CGSheet* sheet = RMVShownPageSheet(page);
  // A page without a sheet, such as the column bar page, prints as one page.
  return sheet ? sheet->GetPageCount(dc) : 1;
}

int CGRMVReportRoot::GetPageCount(CDC* dc) { return CurrentPageCount(dc); }

void CGRMVReportRoot::Print(CDC* dc, CPrintInfo* info) {
  const int s = GetPrintScale(dc);
  const SRMVModelMargins margins = RMVModelMargins(document_ ? document_->m_model : CString(), s);
  BeginPrintGeometry(dc, margins.offset);
  int scale = s;
  if (CGPageController* controller = GetPageController()) {
    CGSheet* horizontal = RMVPageSheet(controller->GetPage(-1), kRMVHorizontalSheetId);
    // Only a visible horizontal display may lower the scale, so that its first column and the
    // model's number of value columns fit the printable width. The vertical display keeps the full
    // scale.
    if (horizontal && (horizontal->GetState() & CG_STATE_VISIBLE))
      scale = RMVFitScale(static_cast<int>(GetPrintWidth()), margins.columns, s);
  }
  ScaleTreeForPrint(scale);
  // Pages are counted after the tree is scaled, because the count is to be that of the scaled
  // sheets.
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(0, GetPageCount(dc))));
}

void CGRMVReportRoot::SelectForPrint(int tabIndex, int scale) {
  if (CGPageController* controller = GetPageController()) controller->SetValue(tabIndex);
  ScaleTreeForPrint(scale);
}

void CGRMVReportRoot::BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) {
  const int s = GetPrintScale(dc);
  BeginPrintGeometry(dc, RMVModelMargins(document_ ? document_->m_model : CString(), s).offset);
  // Besides setting the labels, this runs every waiting fill, including those of tabs that were
  // never shown, so the job's sheets have their contents before pages are counted.
  SetChannelNameMode(settings.GetChannelNameMode());
  autoCount_ = 0;
  autoTotal_ = 0;
  const int items = settings.GetReportItems();
  if (CGPageController* controller = GetPageController()) {
    for (const AutoItem& item : kAutoItems) {
      if (!(items & item.bit)) continue;
      CGTabPage* page = GetPage(item.pageId);
      if (!page) continue;
      int index = 0;
      while (index < controller->GetPageCount() && controller->GetPage(index) != page) ++index;
      // At most one entry is written for each row of kAutoItems, so autoTabs_ and autoPages_ must
      // be at least as long as that table.
      autoTabs_[autoCount_++] = index;
    }
  }
  for (int e = 0; e < autoCount_; ++e) {
    // GetPageCount answers for the selected tab alone, so each chosen tab is selected and scaled
    // before its pages are counted.
    SelectForPrint(autoTabs_[e], s);
    autoPages_[e] = std::max(0, GetPageCount(dc));
  }
  autoTotal_ = RMVJobPageTotal(autoPages_, autoCount_);
  if (info) info->SetMaxPage(static_cast<uint32_t>(autoTotal_));
}

void CGRMVReportRoot::PrintAutoPage(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) {
  if (autoCount_ == 0 || !info) return;
  SetChannelNameMode(settings.GetChannelNameMode());
  const int p = static_cast<int>(info->m_nCurPage);
  int entry = 0, before = 0;
  if (p > 0) {
    int running = 0;
    entry = -1;
    for (int e = 0; e < autoCount_; ++e) {
      // Finds the tab holding job page p. With page counts {3, 0, 2}, page 4 passes the first tab,
      // passes the empty one, and stops at the third with before = 3, which makes it page 1 there.
      // A page past the last tab draws nothing, and page 0 takes the first tab.
      if (running + autoPages_[e] >= p) {
        entry = e;
        before = running;
        break;
      }
      running += autoPages_[e];
    }
    if (entry < 0) return;
  }
  CGPageController* controller = GetPageController();
  // The tab is selected again only when the job moves on to another one, using the scale of the
  // last scaling.
  if (controller && controller->GetPage(-1) && controller->GetCurrentIndex() != autoTabs_[entry])
    SelectForPrint(autoTabs_[entry], GetLastPrintScale());
  if (!(GetState() & CG_STATE_VISIBLE) || PrintRect().Width() <= 0 || PrintRect().Height() <= 0) return;
  if (GetPrintHeader()) DrawPageHeader(dc, p, autoTotal_);
  const uint32_t page = info->m_nCurPage;
  // The header above shows the number within the job, but a sheet must see the number within its
  // own tab. The field is changed for the drawing and put back afterwards, because the caller's
  // info counts job pages.
  info->m_nCurPage = static_cast<uint32_t>(std::max(1, p - before));
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    if (auto* e = CGCast<CGPrimitive>(c)) e->PrintPaint(dc, info);
  }
  info->m_nCurPage = page;
}

int CGRMVReportRoot::GetPresentReportItems() const {
  if (!document_) return 0;
  const int mask = document_->m_kindsMask;
  // Bits 1 to 6 of the kind mask become item bits 0 to 5, so a mask of 6 gives 3. The free kind,
  // the column bar and the combined page do not follow from this shift and are added one by one.
  int items = (mask >> 1) & 0x3F;
  if (mask & kRMVKindFree) items |= kRMVItemFree;
  if (document_->m_hasSum) items |= kRMVItemColumnBar;
  if (GetPage(kRMVPageAll)) items |= kRMVItemAll;
  return items;
}

}  // namespace ost
