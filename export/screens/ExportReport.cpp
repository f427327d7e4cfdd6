/*
 * Lets the user set up a report from a data document (template, time range, report kind, channels
 * and output files) and then runs its creation. A CFileReportCondManager record carries the
 * choices: PrepareReportCondition fits it to the document, the root's LoadCondition spreads it
 * over the widgets, and StoreCondition reads it back after OK. In between, the widgets' events go
 * through OnWidget to the root's reactions, which keep the times, file names and visible groups in
 * step. The root remembers browsed paths and custom times apart from what the fields show, so
 * names can be rebuilt and times restored. Group states must be set before Layout, which derives
 * the sheet's height from them.
 */
#include "export/screens/ExportReport.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

#include "foundation/lang/LangStrings.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/params/Conditions.h"
#include "platform/FileDialog.h"
#include "platform/Locale.h"
#include "platform/PathCompare.h"
#include "platform/TextCodec.h"
#include "screens/settings/DisplaySettingGadgets.h"
#include "ui/dialog/ChannelSelect.h"
#include "ui/dialog/PathDialog.h"
#include "ui/framework/Calendar.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinEntryColumns.h"
#include "ui/skin/SkinSheetColumns.h"

namespace ost {

namespace {

constexpr unsigned kTextCaption = 1433, kTextFile = 3402, kTextNone = 3203, kTextOk = 2802, kTextCancel = 2803;
constexpr unsigned kTextTemplate = 3571, kTextRange = 3572, kTextType = 3573, kTextCreationTime = 3574;
constexpr unsigned kTextSaveInterval = 3575, kTextCreationInterval = 3576, kTextFileCreation = 3577;
constexpr unsigned kTextReportChannel = 3578, kTextOpenTemplate = 3253, kTextChangeName = 3252;
constexpr int kErrorTemplateAbnormal = 38;
constexpr int kMaxReportChannels = 12200;
// Longest output path, in string units, that CheckReportPathLength accepts before the dialog
// opens: 240 passes, 241 does not.
constexpr int kMaxStoredPath = 240;

// Channel label mode for the whole process. It cannot be a member of the root because
// SelectChannel is static and runs without one; CExportReportDlg::SetChannelNameMode writes it.
int g_reportNameMode = 0;

// Climbs the parent chain from the element itself to the nearest report root. The result is null
// for an element outside such a root, and OnWidget then drops the event.
CGExportReportRoot* RootOf(CGPrimitive* element) {
  for (CGCore* node = element; node; node = node->GetParent())
    if (auto* root = CGCast<CGExportReportRoot>(node)) return root;
  return nullptr;
}

// The data registered with each event handler. The id tells the single function OnWidget which
// widget it was registered for.
struct Handler {
  int id;
  int code;
};

// The one handler behind the report's widgets: it finds the root from the element and picks the
// reaction by the registered id. A new widget needs both a Listen call and a case here.
void OnWidget(CGPrimitive* element, int code, void* data) {
  CGExportReportRoot* root = RootOf(element);
  if (!root) return;
  const Handler& h = *static_cast<const Handler*>(data);
  switch (h.id) {
    case kRepRangeId:
      // The list reports twice per change. Before the commit it still holds the old range, which
      // is the last chance to save the custom times; after it, the new range can be applied.
      if (code == CG_EVENT_BEFORE_COMMIT)
        root->OnRangeChanging();
      else
        root->OnRangeChanged();
      break;
    case kRepStartDateId:
    case kRepStartHourId:
    case kRepStartMinuteId:
    case kRepStartSecondId: root->OnTimeChanged(false); break;
    case kRepEndDateId:
    case kRepEndHourId:
    case kRepEndMinuteId:
    case kRepEndSecondId: root->OnTimeChanged(true); break;
    case kRepKindId: root->OnKindChanged(); break;
    case kRepSplitId: root->OnSplitChanged(); break;
    case kRepTemplateBrowseId: root->OnBrowseTemplate(); break;
    case kRepOutputBrowseId:
    case kRepFirstBrowseId:
    case kRepSecondBrowseId: root->OnBrowseOutput(h.id); break;
    case kRepOkId: CDialog::EndHostDialog(element, IDOK); break;
    case kRepCancelId: CDialog::EndHostDialog(element, IDCANCEL); break;
    default: break;
  }
}

// Registers OnWidget for one event of a widget. The range list is registered twice, once for each
// event it reacts to.
void Listen(CGPrimitive* widget, int code, int id) {
  if (!widget) return;
  const Handler data{id, code};
  widget->AddEventHandler(code, &OnWidget, sizeof(data), &data);
}

// File name suffix when one file takes the whole report, by kind: 0 gives _HD, 1 _DW, 2 _DM, 3 _B,
// 4 _C. Any other kind gives an empty suffix, so the name is just the document's title.
const char16_t* CombinedSuffix(int kind) {
  static const char16_t* const kSuffixes[] = {u"_HD", u"_DW", u"_DM", u"_B", u"_C"};
  return kind >= 0 && kind <= 4 ? kSuffixes[kind] : u"";
}

// Suffixes of the two files when the report is split; kind 1 gives _D and _W. Kinds 3 and 4 have
// no pair and get empty suffixes, as do values outside 0 to 4.
void SplitSuffixes(int kind, const char16_t*& first, const char16_t*& second) {
  static const char16_t* const kFirst[] = {u"_H", u"_D", u"_D", u"", u""};
  static const char16_t* const kSecond[] = {u"_D", u"_W", u"_M", u"", u""};
  first = kind >= 0 && kind <= 4 ? kFirst[kind] : u"";
  second = kind >= 0 && kind <= 4 ? kSecond[kind] : u"";
}

// The path without the extension of its file name (the part from the name's last dot).
CString WithoutExtension(const CString& path) {
  const SPathParts parts = SplitPath(path.c_str());
  return parts.drive + parts.folder + parts.name;
}

// Tells whether something stands at the path. It uses lstat, so a symbolic link counts as itself:
// a dangling link exists, and a link to a folder is not a folder. A path that cannot be turned
// into UTF-8, or that lstat fails on, counts as absent and leaves the folder flag untouched.
bool Exists(const CString& path, bool& folder) {
  std::string utf8;
  if (!PathToUtf8(std::u16string_view(path.c_str()), utf8)) return false;
  struct stat st {};
  if (lstat(utf8.c_str(), &st) != 0) return false;
  folder = S_ISDIR(st.st_mode);
  return true;
}

// The files the record names: one when split is 0, otherwise the pair. Entries can be empty, so
// callers that touch the disk must test for that.
std::vector<CString> OutputsOf(const CFileReportCondManager& conditions) {
  if (conditions.GetSplit() == 0) return {conditions.GetText()};
  CString first, second;
  conditions.GetTextPair(first, second);
  return {first, second};
}

// Turns local calendar fields into seconds since 1970. The isdst argument is 0 for standard time
// or -1 to let mktime decide whether summer time applies. A failure returns -1, which callers read
// as no time.
int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second, int isdst) {
  std::tm tm{};
  // The tm structure counts years from 1900 and months from 0, so March 2024 is stored as 124 and
  // 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = isdst;
  const std::time_t t = std::mktime(&tm);
  return t == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(t);
}

}  // namespace

// Template type from the extension: 1 for .xlsm, 2 for .tpl, and 0 for everything else, an empty
// path included. The type selects the extension of the outputs and the filter of the output file
// dialog.
int ReportTemplateTypeOf(const CString& path) {
  const CString extension = SplitPath(path.c_str()).extension;
  if (extension == CString(u".xlsm")) return 1;
  if (extension == CString(u".tpl")) return 2;
  return 0;
}

CString ReportExtensionOf(int templateType) {
  return LoadLangString(templateType == 1 ? 1164 : templateType == 2 ? 1165 : 1163);
}

// ---- The channel sheet

// ---- The root

CGExportReportRoot::CGExportReportRoot(CGCore* parent) : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1) {}

// Finds a widget by id. FindById is not const, hence the cast that lets const methods such as
// StoreCondition use this. Callers test the result for null.
CGPrimitive* CGExportReportRoot::Widget(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGExportReportRoot*>(this)->FindById(id));
}

// Reads a widget's number. A missing widget reads as 0, which is also a real choice in the lists,
// so the result cannot tell the two apart.
int CGExportReportRoot::ValueOf(int id) const {
  int value = 0;
  if (CGPrimitive* e = Widget(id)) e->GetValue(&value);
  return value;
}

void CGExportReportRoot::SetText(int id, const CString& text) {
  if (CGPrimitive* e = Widget(id)) e->SetText(text);
}

CString CGExportReportRoot::TextOf(int id) const {
  CString text;
  if (CGPrimitive* e = Widget(id)) e->GetText(&text);
  return text;
}

// Builds the widget tree: a column of groups stacked from top to bottom, several of which share
// one purpose and are shown in turn. sheet_ marks the tree as built, so a second call does
// nothing. The states given here are only a starting point that UpdateControlStates replaces.
void CGExportReportRoot::CreateControls() {
  if (sheet_) return;
  const int font = CGGetBaseFontSize();
  const CGTextEditStyle style{1, 0x02000000, 0x02FFFFFF, CG_ALIGN_RIGHT, font};
  // The choice lists are wider in the languages whose texts run longer.
  const uint16_t language = PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()));
  // Width of the choice lists. Lists standing second in a row start at w + 190, which is the 180
  // of the first list plus its width plus a gap of 10; in German that is 340.
  const int w = language == LANG_GERMAN ? 150 : language == LANG_FRENCH ? 160 : language == LANG_RUSSIAN ? 190 : 100;
  const auto label = [&](CGCore* parent, int id, int x, int y, int width, const CString& text) {
    return new CGSkLabel(parent, id, CG_STATE_ACTIVE, x, y, width, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT,
                         0x02000000, font, 0, text.c_str());
  };
  const auto colon = [](unsigned id) { return LoadLangString(id) + u":"; };
  // Makes a list from a table of text ids, or, without a table, from count ids in a row starting
  // at firstId. The 24 hours from 3590, for example, use 3590 to 3613.
  const auto combo = [&](CGCore* parent, int id, int x, int y, int count, unsigned firstId, const unsigned* ids) {
    std::vector<unsigned> list;
    for (int i = 0; i < count; ++i) list.push_back(ids ? ids[i] : firstId + static_cast<unsigned>(i));
    auto* box = new CGSkComboBox(parent, id, CG_STATE_ACTIVE, x, y, w, 20, 200, 0x02000000, 0x02FFFFFF, CG_ALIGN_LEFT,
                                 font, count, list.data(), nullptr);
    return box;
  };
  const auto path = [&](CGCore* parent, int id, int x, int y, int width) {
    return new CGSkFilePathLabel(parent, id, CG_STATE_ACTIVE, x, y, width, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT,
                                 0x02000000, font, 0, u"");
  };
  const auto button = [&](CGCore* parent, int id, int x, int y, int width, const char16_t* text) {
    auto* b = new CGSkPushButton(parent, id, CG_STATE_ACTIVE, x, y, width, 20, font, text);
    Listen(b, CG_EVENT_CLICKED, id);
    return b;
  };
  auto* column = new CGSkRowColumn(this, 0, CG_STATE_ACTIVE, 15, 10, 700, 710, 0, 0, CG_INHERIT_COLOR,
                                   CG_LAYOUT_TOP_TO_BOTTOM, 0);
  auto* main = new CGSkGroup(column, 0, CG_STATE_ACTIVE, 0, 0, 690, 100);
  label(main, 0, 0, 0, 70, colon(kTextTemplate));
  path(main, kRepTemplateLabelId, 75, 0, 520);
  button(main, kRepTemplateBrowseId, 595, 0, 40, u"...");
  label(main, 0, 0, 25, 170, colon(kTextRange));
  static const unsigned kRanges[] = {3461, 3462, 3463};
  auto* range = combo(main, kRepRangeId, 180, 25, 3, 0, kRanges);
  Listen(range, CG_EVENT_BEFORE_COMMIT, kRepRangeId);
  Listen(range, CG_EVENT_VALUE_CHANGED, kRepRangeId);
  // Starts visible but not active: the times are shown for every range and can be edited only for
  // range 2.
  auto* times = new CGSkGroup(main, kRepTimeGroupId, CG_STATE_VISIBLE, 180, 50, 600, 20);
  // Builds the start side and then the end side with the same layout, 250 pixels apart.
  for (int side = 0; side < 2; ++side) {
    const int x0 = side * 250;
    const int base = side ? kRepEndDateId : kRepStartDateId;
    Listen(new CGSkCalendar(times, base, CG_STATE_ACTIVE, x0, 0, 110, 20, 1, 16, font), CG_EVENT_VALUE_CHANGED, base);
    // The ids of a side follow a fixed pattern from its date: hour at base + 1, minute at base +
    // 3, second at base + 5, with the colon labels on base + 2 and base + 4. ShowSide and
    // ComposeSide use the same offsets, so the ids must keep this spacing.
    const int fields[] = {base + 1, base + 3, base + 5};
    const int limits[] = {23, 59, 59};
    for (int f = 0; f < 3; ++f) {
      Listen(new CGSkIntValue(times, fields[f], CG_STATE_ACTIVE, x0 + 120 + f * 35, 0, 20, 20, style, 2, 0,
                              limits[f], 0),
             CG_EVENT_VALUE_CHANGED, fields[f]);
      if (f < 2) label(times, base + 2 + f * 2, x0 + 147 + f * 35, 0, 8, CString(u":"));
    }
    if (side == 0) label(times, 0, 230, 0, 15, CString(u"-"));
  }
  label(main, 0, 0, 75, 170, colon(kTextType));
  Listen(combo(main, kRepKindId, 180, 75, 5, 3581, nullptr), CG_EVENT_VALUE_CHANGED, kRepKindId);

  const auto schedule = [&](int id, int height, uint32_t state) {
    return new CGSkGroup(column, id, state, 0, 0, 690, height);
  };
  // These text ids have gaps (3497 is followed by 3499 and 3511), so the lists need tables. The
  // position in a table is what matters to the reader of the list, so entries should not be
  // reordered lightly.
  static const unsigned kSaves[] = {3492, 3493, 3494, 3495, 3496, 3497, 3499, 3511};
  static const unsigned kCreates[] = {3514, 3515, 3516, 3517, 3519};
  // The five schedule groups take the ids kRepHourlyGroupId + kind, in the order of the kinds.
  // UpdateControlStates finds the group to show by that sum, and Layout finds the custom one as +
  // 4.
  auto* hourly = schedule(kRepHourlyGroupId, 25, CG_STATE_ACTIVE);
  label(hourly, 0, 0, 0, 170, colon(kTextCreationTime));
  combo(hourly, kRepHourlyHourId, 180, 0, 24, 3590, nullptr);
  auto* weekly = schedule(kRepHourlyGroupId + 1, 25, 0);
  label(weekly, 0, 0, 0, 170, colon(kTextCreationTime));
  combo(weekly, kRepWeekId, 180, 0, 7, 3651, nullptr);
  combo(weekly, kRepWeeklyHourId, w + 190, 0, 24, 3590, nullptr);
  auto* monthly = schedule(kRepHourlyGroupId + 2, 25, 0);
  label(monthly, 0, 0, 0, 170, colon(kTextCreationTime));
  combo(monthly, kRepDayId, 180, 0, 28, 3621, nullptr);
  combo(monthly, kRepMonthlyHourId, w + 190, 0, 24, 3590, nullptr);
  auto* batch = schedule(kRepHourlyGroupId + 3, 25, 0);
  label(batch, 0, 0, 0, 170, colon(kTextSaveInterval));
  combo(batch, kRepBatchSaveId, 180, 0, 8, 0, kSaves);
  auto* custom = schedule(kRepHourlyGroupId + 4, 75, 0);
  label(custom, 0, 0, 0, 170, colon(kTextCreationTime));
  combo(custom, kRepCustomHourId, 180, 0, 24, 3590, nullptr);
  combo(custom, kRepCustomMinuteId, w + 190, 0, 60, 3700, nullptr);
  label(custom, 0, 0, 25, 170, colon(kTextSaveInterval));
  combo(custom, kRepCustomSaveId, 180, 25, 8, 0, kSaves);
  label(custom, 0, 0, 50, 170, colon(kTextCreationInterval));
  combo(custom, kRepCustomCreateId, 180, 50, 5, 0, kCreates);
  auto* split = schedule(kRepSplitGroupId, 25, CG_STATE_ACTIVE);
  label(split, 0, 0, 0, 170, colon(kTextFileCreation));
  static const unsigned kSplits[] = {3662, 3661};
  // Values paired with the texts: text 3662 stands for 0, one file, and text 3661 for 1, two
  // files. The text ids run the other way round, so the pairing is given explicitly.
  static const int kSplitValues[] = {0, 1};
  Listen(new CGSkComboBox(split, kRepSplitId, CG_STATE_ACTIVE, 180, 0, w, 20, 100, 0x02000000, 0x02FFFFFF,
                          CG_ALIGN_LEFT, font, 2, kSplits, kSplitValues),
         CG_EVENT_VALUE_CHANGED, kRepSplitId);

  auto* channels = new CGSkGroup(column, kRepChannelGroupId, CG_STATE_ACTIVE, 0, 0, 650, 485);
  label(channels, 0, 10, 0, 200, LoadLangString(kTextReportChannel));
  sheet_ = new CGSkReportChSheet(channels, kRepSheetId, CG_STATE_ACTIVE, 0, 25, 635, 460);
  sheet_->BuildSheet(kReportRows);

  auto* one = new CGSkGroup(column, kRepOneFileGroupId, CG_STATE_ACTIVE, 0, 0, 650, 40);
  label(one, 0, 0, 10, 35, colon(kTextFile));
  path(one, kRepOutputLabelId, 40, 10, 550);
  button(one, kRepOutputBrowseId, 595, 10, 40, u"...");
  // Shares its place with the one file group: UpdateControlStates shows exactly one of the two. It
  // is 70 high against 40, a difference Layout takes from the channel sheet.
  auto* two = new CGSkGroup(column, kRepTwoFileGroupId, 0, 0, 0, 650, 70);
  label(two, kRepFirstLabelId, 0, 10, 50, LoadLangString(kTextFile));
  path(two, kRepFirstPathId, 55, 10, 535);
  button(two, kRepFirstBrowseId, 595, 10, 40, u"...");
  label(two, kRepSecondLabelId, 0, 40, 50, LoadLangString(kTextFile));
  path(two, kRepSecondPathId, 55, 40, 535);
  button(two, kRepSecondBrowseId, 595, 40, 40, u"...");

  auto* bar = new CGSkGroup(column, 0, CG_STATE_ACTIVE, 0, 0, 655, 30);
  // Starts visible but inactive. It becomes active once a template path is set.
  auto* ok = new CGSkPushButton(bar, kRepOkId, CG_STATE_VISIBLE, 445, 0, 80, 20, font, kTextOk);
  Listen(ok, CG_EVENT_CLICKED, kRepOkId);
  Listen(new CGSkPushButton(bar, kRepCancelId, CG_STATE_ACTIVE, 555, 0, 80, 20, font, kTextCancel), CG_EVENT_CLICKED,
         kRepCancelId);
  // Registered through a static call, so the picker belongs to no particular root. That is why
  // SelectChannel gets everything it needs from its arguments and g_reportNameMode.
  CGSkReportChSheet::SetChannelPicker(&CGExportReportRoot::SelectChannel);
}

// Gives the channel sheet the height the other groups leave free, then lays out the children. The
// visible groups add up to 705 pixels in every arrangement, inside the column's 710. The group
// states must already be right, since the height comes from them.
void CGExportReportRoot::Layout() {
  CGPrimitive* custom = Widget(kRepHourlyGroupId + 4);
  CGPrimitive* two = Widget(kRepTwoFileGroupId);
  CGPrimitive* split = Widget(kRepSplitGroupId);
  // The custom schedule is 75 high where the others are 25, so the sheet gives up 50. A second
  // file costs 30 more, and a hidden split row returns 25. Kind 4 thus gets 410 + 25 = 435, kind 0
  // with two files 430, and kind 3 gets 485.
  int height = custom && custom->GetState() != 0 ? 410 : 460;
  if (two && two->GetState() != 0) height -= 30;
  if (split && split->GetState() == 0) height += 25;
  if (sheet_) {
    sheet_->SetPosSize(0, 25, 635, height);
    sheet_->Layout();
  }
  // The extra 25 pixels hold the heading above the sheet.
  if (CGPrimitive* group = Widget(kRepChannelGroupId)) group->SetPosSize(0, 0, 650, height + 25);
  for (CGCore* child = GetFirstChild(); child; child = child->GetNextSibling())
    if (auto* e = CGCast<CGPrimitive>(child)) e->Layout();
}

void CGExportReportRoot::SetDocument(CGDataDoc* doc) { doc_ = doc; }

// Takes over a table whose index is the channel number, limiting the count to 0 to 12200. A null
// table empties the list. Only the pointers are copied, so the settings must outlive their use
// here and in the record StoreCondition fills.
void CGExportReportRoot::SetChannels(int count, const CGKtDefaultChSetting* const* table) {
  const int n = std::clamp(count, 0, kMaxReportChannels);
  channels_.assign(table ? table : nullptr, table ? table + n : nullptr);
  if (sheet_) sheet_->SetChannels(static_cast<int>(channels_.size()), channels_.data());
}

// The document's first and last data times in seconds. A document without data gives its start
// time twice, and no document gives 0 and 0.
void CGExportReportRoot::SpanOfDocument(int64_t& start, int64_t& end) const {
  start = end = 0;
  if (!doc_) return;
  const int64_t n = doc_->GetDataCount();
  start = doc_->GetStartTime().seconds;
  end = n > 0 ? doc_->GetLastDataTime(n).seconds : start;
}

// Shows a time in the fields of one side, as local time. A negative time or one that cannot be
// converted leaves the fields as they are.
void CGExportReportRoot::ShowSide(bool endSide, int64_t seconds) {
  const int base = endSide ? kRepEndDateId : kRepStartDateId;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (seconds < 0 || !localtime_r(&t, &local)) return;
  if (auto* date = CGCast<CGCalendar>(Widget(base))) {
    // A date the calendar refuses by throwing is passed over, and the time fields below are still
    // set.
    try {
      date->SetDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    } catch (const CGException&) {
    }
  }
  if (CGPrimitive* e = Widget(base + 1)) e->SetValue(local.tm_hour);
  if (CGPrimitive* e = Widget(base + 3)) e->SetValue(local.tm_min);
  if (CGPrimitive* e = Widget(base + 5)) e->SetValue(local.tm_sec);
}

// Reads the fields of one side back into seconds, the reverse of ShowSide. It returns -1 when the
// fields form no time mktime can express. In the hour that occurs twice when summer time ends,
// mktime chooses which one is meant.
int64_t CGExportReportRoot::ComposeSide(bool endSide) const {
  const int base = endSide ? kRepEndDateId : kRepStartDateId;
  int year = 1970, month = 1, day = 1;
  if (auto* date = CGCast<CGCalendar>(Widget(base))) date->GetDate(&year, &month, &day);
  const int hour = ValueOf(base + 1), minute = ValueOf(base + 3), second = ValueOf(base + 5);
  int64_t t = LocalSeconds(year, month, day, hour, minute, second, -1);
  std::tm check{};
  const std::time_t tt = static_cast<std::time_t>(t);
  // An hour the clocks skip is read as standard time, which lands in the hour after the skip
  // (02:30 on the day summer time starts is 03:30).
  if (t >= 0 && localtime_r(&tt, &check) && check.tm_hour != hour)
    t = LocalSeconds(year, month, day, hour, minute, second, 0);
  return t;
}

// Fills the widgets from the record. SetCondition attaches the document and channels first,
// because the proposed output name needs the document, and sets the group states and layout
// afterwards.
void CGExportReportRoot::LoadCondition(const CFileReportCondManager& conditions) {
  if (CGPrimitive* e = Widget(kRepRangeId)) e->SetValue(conditions.GetRange());
  ShowSide(false, conditions.GetStartTime());
  // The custom times take the record's own numbers and not the fields' contents, so a time
  // ShowSide could not show is still kept. A stored -1 later makes OnRangeChanged fall back to the
  // whole span.
  customStart_ = conditions.GetStartTime();
  ShowSide(true, conditions.GetEndTime());
  customEnd_ = conditions.GetEndTime();
  const int kind = conditions.GetKind();
  if (CGPrimitive* e = Widget(kRepKindId)) e->SetValue(kind);
  const auto set = [&](int id, int value) {
    if (CGPrimitive* e = Widget(id)) e->SetValue(value);
  };
  // Only the lists of the record's kind are set. The hour has its own list in each of four groups,
  // so the value must go to the one that will be shown.
  switch (kind) {
    case 0: set(kRepHourlyHourId, conditions.GetHour()); break;
    case 1:
      set(kRepWeekId, conditions.GetWeek());
      set(kRepWeeklyHourId, conditions.GetHour());
      break;
    case 2:
      set(kRepDayId, conditions.GetDay());
      set(kRepMonthlyHourId, conditions.GetHour());
      break;
    case 3: set(kRepBatchSaveId, conditions.GetSaveCycle()); break;
    case 4:
      set(kRepCustomHourId, conditions.GetHour());
      set(kRepCustomMinuteId, conditions.GetMinute());
      set(kRepCustomSaveId, conditions.GetSaveCycle());
      set(kRepCustomCreateId, conditions.GetCreateCycle());
      break;
    default: break;
  }
  set(kRepSplitId, conditions.GetSplit());
  CString first, second;
  MakeSplitFileLabels(kind, first, second);
  SetText(kRepFirstLabelId, first);
  SetText(kRepSecondLabelId, second);
  for (int r = 0; r < kReportRows && sheet_; ++r) {
    // In the record an empty slot is channel 0xFFFF; in the sheet it is -1. StoreCondition
    // translates back.
    uint16_t channel = 0xFFFF, unit = 0;
    conditions.GetChannelSlot(r, channel, unit);
    sheet_->SetRow(r, channel == 0xFFFF ? -1 : channel, unit);
  }
  templatePath_ = conditions.GetTemplateFile();
  SetText(kRepTemplateLabelId, templatePath_);
  // Must come before the output name below, whose extension depends on the type.
  templateType_ = ReportTemplateTypeOf(templatePath_);
  const CString output = conditions.GetText();
  SetText(kRepOutputLabelId, output.IsEmpty() ? MakeOutputName(templateType_, kind, CString()) : output);
  // The stored single output is shown but not remembered as browsed, so the next change of kind,
  // split or template replaces it with a name built from the document. The stored pair is
  // remembered, and such a change renews only its extensions.
  browsedOutput_ = CString();
  conditions.GetTextPair(browsedFirst_, browsedSecond_);
  SetText(kRepFirstPathId, browsedFirst_);
  SetText(kRepSecondPathId, browsedSecond_);
}

// Derives the state of every group and of OK from the range, kind, split and template. It moves
// nothing, so a caller that may have changed which groups are shown must call Layout afterwards.
void CGExportReportRoot::UpdateControlStates() {
  if (CGPrimitive* e = Widget(kRepTimeGroupId)) e->SetState(ValueOf(kRepRangeId) == 2 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  const int kind = ValueOf(kRepKindId);
  for (int k = 0; k < 5; ++k)
    if (CGPrimitive* e = Widget(kRepHourlyGroupId + k)) e->SetState(k == kind ? CG_STATE_ACTIVE : 0);
  // Kinds 3 and 4 offer no split into two files, so the row disappears.
  if (CGPrimitive* e = Widget(kRepSplitGroupId)) e->SetState(kind == 3 || kind == 4 ? 0 : CG_STATE_ACTIVE);
  // The kind is tested as well because the hidden split list keeps its value: a 1 chosen under
  // kind 0 must not bring up the two file group under kind 3.
  const bool two = kind >= 0 && kind <= 2 && ValueOf(kRepSplitId) == 1;
  if (CGPrimitive* e = Widget(kRepTwoFileGroupId)) e->SetState(two ? CG_STATE_ACTIVE : 0);
  if (CGPrimitive* e = Widget(kRepOneFileGroupId)) e->SetState(two ? 0 : CG_STATE_ACTIVE);
  if (CGPrimitive* e = Widget(kRepOkId)) e->SetState(templatePath_.IsEmpty() ? CG_STATE_VISIBLE : CG_STATE_ACTIVE);
}

// Writes the widgets' contents into the record, the counterpart of LoadCondition. Only the
// schedule values of the current kind are written; the record keeps its other ones.
void CGExportReportRoot::StoreCondition(CFileReportCondManager& conditions) const {
  conditions.SetFlag(templateType_ == 2 ? 1 : 0);
  conditions.SetRange(ValueOf(kRepRangeId));
  conditions.SetStartTime(ComposeSide(false));
  conditions.SetEndTime(ComposeSide(true));
  const int kind = ValueOf(kRepKindId);
  conditions.SetKind(kind);
  switch (kind) {
    case 0: conditions.SetHour(ValueOf(kRepHourlyHourId)); break;
    case 1:
      conditions.SetWeek(ValueOf(kRepWeekId));
      conditions.SetHour(ValueOf(kRepWeeklyHourId));
      break;
    case 2:
      conditions.SetDay(ValueOf(kRepDayId));
      conditions.SetHour(ValueOf(kRepMonthlyHourId));
      break;
    case 3: conditions.SetSaveCycle(ValueOf(kRepBatchSaveId)); break;
    case 4:
      conditions.SetHour(ValueOf(kRepCustomHourId));
      conditions.SetMinute(ValueOf(kRepCustomMinuteId));
      conditions.SetSaveCycle(ValueOf(kRepCustomSaveId));
      conditions.SetCreateCycle(ValueOf(kRepCustomCreateId));
      break;
    default: break;
  }
  conditions.SetSplit(ValueOf(kRepSplitId));
  for (int r = 0; r < kReportRows && sheet_; ++r) {
    int channel = -1, unit = 0;
    sheet_->GetRow(r, &channel, &unit);
    // A row without a channel (-1) is stored as 0xFFFF, the record's mark for an empty slot.
    conditions.SetChannelSlot(r, channel < 0 ? 0xFFFF : static_cast<uint16_t>(channel), static_cast<uint16_t>(unit));
    // The slot also carries a pointer to the channel's settings. A number beyond the document's
    // table, as after loading a record made with more channels, keeps its number but gets a null
    // pointer.
    const bool inTable = channel >= 0 && channel < static_cast<int>(channels_.size());
    conditions.SetSlotPointer(r, inTable ? const_cast<CGKtDefaultChSetting*>(channels_[static_cast<size_t>(channel)])
                                         : nullptr);
  }
  conditions.SetTemplateFile(TextOf(kRepTemplateLabelId).c_str());
  conditions.SetText(TextOf(kRepOutputLabelId).c_str());
  conditions.SetTextPair(TextOf(kRepFirstPathId).c_str(), TextOf(kRepSecondPathId).c_str());
}

// Proposes the single output path. A path chosen by the user keeps its folder and name and only
// changes extension. Otherwise the name comes from the document: folder /data, title Run.dat and
// kind 1 give /data/Run_DW plus the extension. Without a document the result is empty.
CString CGExportReportRoot::MakeOutputName(int templateType, int kind, const CString& path) const {
  if (!path.IsEmpty()) return WithoutExtension(path) + ReportExtensionOf(templateType);
  if (!doc_) return CString();
  return doc_->GetFolder() + u"/" + SplitPath(doc_->GetOutputFileTitle().c_str()).name + CombinedSuffix(kind) +
         ReportExtensionOf(templateType);
}

// The pair's version of MakeOutputName, working in place: each path is decided on its own, so one
// can be the user's and the other built from the document. With title Run and kind 2 the built
// names are Run_D and Run_M.
void CGExportReportRoot::MakeSplitOutputNames(int templateType, int kind, CString& first, CString& second) const {
  const char16_t *a = u"", *b = u"";
  SplitSuffixes(kind, a, b);
  const CString extension = ReportExtensionOf(templateType);
  const auto make = [&](CString& path, const char16_t* suffix) {
    if (!path.IsEmpty()) {
      path = WithoutExtension(path) + extension;
    } else if (doc_) {
      path = doc_->GetFolder() + u"/" + SplitPath(doc_->GetOutputFileTitle().c_str()).name + suffix + extension;
    }
  };
  make(first, a);
  make(second, b);
}

// Labels in front of the two paths, naming the part each file takes. A kind outside 0 to 4 uses
// entry 3, the plain colon.
void CGExportReportRoot::MakeSplitFileLabels(int kind, CString& first, CString& second) {
  static const char16_t* const kFirst[] = {u"(H):", u"(D):", u"(D):", u":", u":"};
  static const char16_t* const kSecond[] = {u"(D):", u"(W):", u"(M):", u":", u":"};
  const int k = kind >= 0 && kind <= 4 ? kind : 3;
  first = LoadLangString(kTextFile) + kFirst[k];
  second = LoadLangString(kTextFile) + kSecond[k];
}

// Lets the user pick a channel for a sheet row and returns its number, or the current one when the
// dialog is cancelled.
int CGExportReportRoot::SelectChannel(int count, const CGKtDefaultChSetting* const* table, int current) {
  std::vector<int> numbers;
  std::vector<CString> labels;
  // Numbers and labels must stay parallel, so a channel without settings still adds an entry to
  // both: -1 and an empty label.
  for (int i = 0; table && i < count; ++i) {
    CString text;
    if (table[i]) {
      numbers.push_back(i);
      table[i]->GetLabel(g_reportNameMode, &text);
    } else {
      numbers.push_back(-1);
    }
    labels.push_back(text);
  }
  CChSelectDialog dialog(nullptr);
  dialog.SetNameMode(g_reportNameMode);
  dialog.SetSelection(current);
  dialog.SetChannels(std::move(numbers), std::move(labels));
  dialog.SetNoneChoice(CH_SELECT_NONE_SHOWN | CH_SELECT_NONE_ENABLED, LoadLangString(kTextNone));
  return dialog.DoModal() == IDOK ? dialog.GetSelection() : current;
}

// Rebuilds all the shown output paths after a change of kind, split or template type.
void CGExportReportRoot::RefreshOutputNames() {
  const int kind = ValueOf(kRepKindId);
  SetText(kRepOutputLabelId, MakeOutputName(templateType_, kind, browsedOutput_));
  // Works on copies so that browsedFirst_ and browsedSecond_ stay empty until the user chooses a
  // path. Were the built names kept there, a change from kind 0 to kind 1 would treat Run_H as the
  // user's choice and never turn it into Run_D.
  CString first = browsedFirst_, second = browsedSecond_;
  MakeSplitOutputNames(templateType_, kind, first, second);
  SetText(kRepFirstPathId, first);
  SetText(kRepSecondPathId, second);
}

// Saves the edited times when the user leaves range 2. It must run before the list commits its new
// value: afterwards the range reads as the new one and OnRangeChanged overwrites the fields.
void CGExportReportRoot::OnRangeChanging() {
  if (ValueOf(kRepRangeId) != 2) return;
  customStart_ = ComposeSide(false);
  customEnd_ = ComposeSide(true);
}

// Shows the times that belong to the new range: the whole document for 0, the cursors for 1, the
// saved custom times for 2.
void CGExportReportRoot::OnRangeChanged() {
  int64_t allStart = 0, allEnd = 0;
  SpanOfDocument(allStart, allEnd);
  int64_t start = allStart, end = allEnd;
  const int range = ValueOf(kRepRangeId);
  if (range == 1 && doc_) {
    const SCursorParam& cursors = doc_->GetDisplayParams().GetCursorParam();
    // A negative cursor position means the cursor is not set, and -1 passes that on to the test
    // below.
    start = cursors.GetCursorA() < 0 ? -1 : doc_->GetCursorATime().seconds;
    end = cursors.GetCursorB() < 0 ? -1 : doc_->GetCursorBTime().seconds;
  } else if (range == 2) {
    start = customStart_;
    end = customEnd_;
  }
  // One missing end is enough to drop both, so a single cursor gives the whole document and not a
  // mixed range.
  if (start == -1 || end == -1) {
    start = allStart;
    end = allEnd;
  }
  ShowSide(false, start);
  ShowSide(true, end);
  if (CGPrimitive* e = Widget(kRepTimeGroupId)) e->SetState(range == 2 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  Redraw();
}

// Brings an edited time into the document's span and remembers it as the custom time. With data
// from 10:00:00 to 12:00:00, an entry of 12:30:00 turns into 12:00:00 in the field too. Each side
// is limited without regard to the other.
void CGExportReportRoot::OnTimeChanged(bool endSide) {
  const int base = endSide ? kRepEndDateId : kRepStartDateId;
  int64_t t = ComposeSide(endSide);
  // A time the clocks skipped shows as the time it stands for.
  std::tm check{};
  const std::time_t tt = static_cast<std::time_t>(t);
  if (t >= 0 && localtime_r(&tt, &check) && check.tm_hour != ValueOf(base + 1)) ShowSide(endSide, t);
  int64_t first = 0, last = 0;
  SpanOfDocument(first, last);
  // Without a document the span is 0 to 0, so the document is tested first; otherwise each entry
  // would collapse to 1970. A -1 from ComposeSide lies below the first data time and becomes that
  // time.
  if (doc_ && t < first) {
    t = first;
    ShowSide(endSide, t);
  } else if (doc_ && t > last) {
    t = last;
    ShowSide(endSide, t);
  }
  (endSide ? customEnd_ : customStart_) = t;
  Redraw();
}

// The states come first because Layout reads them, and the names follow because their suffixes
// depend on the kind.
void CGExportReportRoot::OnKindChanged() {
  UpdateControlStates();
  CString first, second;
  MakeSplitFileLabels(ValueOf(kRepKindId), first, second);
  SetText(kRepFirstLabelId, first);
  SetText(kRepSecondLabelId, second);
  RefreshOutputNames();
  Layout();
  Redraw();
}

void CGExportReportRoot::OnSplitChanged() {
  UpdateControlStates();
  RefreshOutputNames();
  Layout();
  Redraw();
}

// Lets the user choose the template and adjusts what depends on it: the template type, the output
// extensions and the OK button. Without a host window it does nothing.
void CGExportReportRoot::OnBrowseTemplate() {
  if (!GetHostWindow()) return;
  CPathDialog dialog(true, CString(), OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     LoadLangString(1010) + u" " + LoadLangString(1019), GetHostWindow());
  // The dialog starts in the folder of the template chosen before.
  const int slash = templatePath_.ReverseFind(u'/');
  // A template directly below the root has its slash at 0 and one without a folder gives -1; in
  // both cases no start folder is set.
  if (slash > 0) dialog.SetStartFolder(templatePath_.Left(slash));
  dialog.SetTitle(LoadLangString(kTextOpenTemplate));
  const bool ok = dialog.DoModal() == IDOK;
  const CString chosen = dialog.GetPathName();
  // A path the field cannot hold is refused whole rather than cut into another file's name.
  if (ok && chosen.GetLength() <= kReportPathUnits) {
    templatePath_ = chosen;
    SetText(kRepTemplateLabelId, chosen);
    // The type must be renewed before the names are refreshed, since they take their extension
    // from it.
    templateType_ = ReportTemplateTypeOf(chosen);
    RefreshOutputNames();
  }
  if (CGPrimitive* e = Widget(kRepOkId)) e->SetState(templatePath_.IsEmpty() ? CG_STATE_VISIBLE : CG_STATE_ACTIVE);
  Redraw();
}

// Lets the user choose one of the three output paths; the button decides which remembered path and
// which label are updated. The choice is kept as browsed, so later changes of kind leave its name
// alone.
void CGExportReportRoot::OnBrowseOutput(int buttonId) {
  if (!GetHostWindow()) return;
  CString& browsed = buttonId == kRepOutputBrowseId ? browsedOutput_
                     : buttonId == kRepFirstBrowseId ? browsedFirst_
                                                     : browsedSecond_;
  const int labelId = buttonId == kRepOutputBrowseId ? kRepOutputLabelId
                      : buttonId == kRepFirstBrowseId ? kRepFirstPathId
                                                      : kRepSecondPathId;
  static const unsigned kNames[] = {1012, 1013, 1011};
  static const unsigned kPatterns[] = {1022, 1023, 1021};
  // Keeps the index inside the three entries of the tables above.
  const int type = std::clamp(templateType_, 0, 2);
  CPathDialog dialog(false, browsed, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOTESTFILECREATE,
                     LoadLangString(kNames[type]) + u" " + LoadLangString(kPatterns[type]), GetHostWindow());
  dialog.SetTitle(LoadLangString(kTextChangeName));
  if (dialog.DoModal() != IDOK) return;
  CString chosen = dialog.GetPathName();
  const CString extension = ReportExtensionOf(templateType_);
  // The extension is added, not exchanged: a name typed as a.txt becomes a.txt followed by the
  // report's extension. A difference in letter case alone adds nothing.
  if (SplitPath(chosen.c_str()).extension.CompareNoCase(extension) != 0) chosen += extension;
  // Tested after the extension is added, since that can push a path over the limit. The earlier
  // path then stays in place.
  if (chosen.GetLength() > kReportPathUnits) return;
  browsed = chosen;
  SetText(labelId, chosen);
  Redraw();
}

// ---- The dialog

CExportReportDlg::CExportReportDlg(HWND parent)
    : CDialog(DLG_EXPORT_REPORT, parent), root_(new CGExportReportRoot(CGRootMaster::GetInstance())) {
  // The widgets are built here and not when the window opens, because SetCondition fills them
  // before DoModal is called.
  root_->CreateControls();
  SetForwarding(DLG_FORWARD_TIMER | DLG_FORWARD_WHEEL);
}

// The dialog owns the root, although the root is created below the shared root master.
CExportReportDlg::~CExportReportDlg() { delete root_; }

// Sets the mode in both places that label channels, the selection dialog and the sheet, so that
// they show the same names.
void CExportReportDlg::SetChannelNameMode(int mode) {
  g_reportNameMode = mode;
  if (root_->GetSheet()) root_->GetSheet()->SetNameMode(mode);
}

// Loads a record for a document. The order matters: document and channels, then the values, then
// the states derived from them, then the layout derived from the states. A null document leaves
// the dialog unchanged.
void CExportReportDlg::SetCondition(const CFileReportCondManager& conditions, CGDataDoc* doc) {
  if (!doc) return;
  root_->SetDocument(doc);
  std::vector<const CGKtDefaultChSetting*> table;
  if (CGChannelManager* manager = doc->GetChannelManager()) {
    const int n = std::min(manager->GetChannelCount(), kMaxReportChannels);
    for (int i = 0; i < n; ++i) table.push_back(manager->GetChannelSetting(i));
  }
  root_->SetChannels(static_cast<int>(table.size()), table.data());
  root_->LoadCondition(conditions);
  root_->UpdateControlStates();
  root_->Layout();
  root_->Redraw();
}

void CExportReportDlg::GetCondition(CFileReportCondManager& conditions) const { root_->StoreCondition(conditions); }

namespace {

// The right and bottom edges, in the root, of the shown elements below `node`. The channel
// sheet counts by its own rectangle: its parts (the button bar is wider than the sheet) scroll
// inside it and are clipped to it.
void ExtendToShownElements(const CGCore* node, int64_t& right, int64_t& bottom) {
  // The walk starts at the children, so the given node's own rectangle, which for the root is the
  // whole window, does not count.
  for (const CGCore* c = node->GetFirstChild(); c; c = c->GetNextSibling()) {
    const auto* e = CGCast<CGPrimitive>(c);
    // A hidden element is skipped with everything below it, so groups not in use do not enlarge
    // the window.
    if (!e || !e->HasEffectiveState(CG_STATE_VISIBLE)) continue;
    CGRect64 r;
    e->GetRectInRoot(&r);
    // An empty rectangle adds no edge of its own, but the elements below it are still visited.
    if (r.right > r.left && r.bottom > r.top) {
      right = std::max(right, r.right);
      bottom = std::max(bottom, r.bottom);
    }
    if (!CGCast<CGSkReportChSheet>(e)) ExtendToShownElements(c, right, bottom);
  }
}

}  // namespace

bool CExportReportDlg::OnInitDialog() {
  AttachRoot(root_);
  SIZE size = GetTemplateSize();
  root_->SetPosSize(0, 0, size.cx, size.cy);
  // The elements need their final positions before they can be measured below.
  root_->Layout();
  // The controls sit at fixed pixel positions while the template counts in dialog units of the
  // measured font: where the fonts make the window smaller than its controls, it grows to hold
  // them all, so that none (OK and Cancel among them) falls outside it.
  int64_t right = 0, bottom = 0;
  ExtendToShownElements(root_, right, bottom);
  constexpr int64_t kMargin = 10;
  // The window only grows, each direction on its own. With the margin, a right edge at 715 needs a
  // width of 725; a template already 800 wide keeps its 800.
  if (right + kMargin > size.cx || bottom + kMargin > size.cy) {
    size.cx = static_cast<int>(std::max<int64_t>(size.cx, right + kMargin));
    size.cy = static_cast<int>(std::max<int64_t>(size.cy, bottom + kMargin));
    SetClientSize(size.cx, size.cy);
    // The root has to follow the enlarged window and be laid out again.
    root_->SetPosSize(0, 0, size.cx, size.cy);
    root_->Layout();
  }
  SetCaption(kTextCaption);
  ApplyUiFont();
  return true;
}

// ---- The command

int CreateReport(CGDataDoc&, const CFileReportCondManager&) { return -1; }

// Tests the outputs the record will use, both of them when split. RunExportReport calls it before
// showing the dialog.
bool CheckReportPathLength(const CFileReportCondManager& conditions) {
  for (const CString& path : OutputsOf(conditions))
    if (path.GetLength() > kMaxStoredPath) return false;
  return true;
}

// Fits the record, which may come from another document, to this one: it drops a template without
// an extension, brings the times into the data's span and fills an unused channel list. It must
// run before the dialog loads the record.
void PrepareReportCondition(CGDataDoc& doc, CFileReportCondManager& conditions) {
  // An empty template keeps OK inactive until the user chooses one.
  if (SplitPath(conditions.GetTemplateFile().c_str()).extension.IsEmpty()) conditions.SetTemplateFile(u"");
  const int64_t n = doc.GetDataCount();
  int64_t spanStart = doc.GetStartTime().seconds;
  int64_t spanEnd = n > 0 ? doc.GetLastDataTime(n).seconds : spanStart;
  const SCursorParam& cursors = doc.GetDisplayParams().GetCursorParam();
  // For range 1 with both cursors set, the limits are the cursor times instead of the whole data.
  if (conditions.GetRange() == 1 && cursors.GetCursorA() >= 0 && cursors.GetCursorB() >= 0) {
    spanStart = doc.GetCursorATime().seconds;
    spanEnd = doc.GetCursorBTime().seconds;
  }
  int64_t start = conditions.GetStartTime(), end = conditions.GetEndTime();
  // Sorts the times, clips them and, where nothing is left, takes the whole span. With a span of
  // 1000 to 2000, stored times 2500 and 1500 become 1500 to 2000, while 100 to 500 clips to 1000
  // and 500 and so becomes 1000 to 2000.
  if (start > end) std::swap(start, end);
  start = std::max(start, spanStart);
  end = std::min(end, spanEnd);
  if (end < start) {
    start = spanStart;
    end = spanEnd;
  }
  conditions.SetStartTime(start);
  conditions.SetEndTime(end);
  bool any = false;
  for (int r = 0; r < kReportRows; ++r) {
    uint16_t channel = 0xFFFF, unit = 0;
    conditions.GetChannelSlot(r, channel, unit);
    any = any || channel != 0xFFFF;
  }
  CGChannelManager* manager = doc.GetChannelManager();
  // One channel already in a slot is enough to leave the list as the user set it.
  if (any || !manager || manager->GetChannelCount() == 0) return;
  // Fills the rows in order, row 0 with channel 0 and so on, up to the smaller of the row count
  // and the number of channels.
  const int count = std::min({kReportRows, manager->GetChannelCount(), kMaxReportChannels});
  for (int r = 0; r < count; ++r) {
    uint16_t channel = 0, unit = 0;
    // SetChannelSlot writes channel and unit together, so the unit is read first and handed back
    // unchanged.
    conditions.GetChannelSlot(r, channel, unit);
    conditions.SetChannelSlot(r, static_cast<uint16_t>(r), unit);
  }
}

// Decides whether the outputs may be written. A folder in the place of a file is reported and
// refused at once; existing files lead to a single question, even when both of a pair exist. With
// nothing there, it answers true without asking.
bool ConfirmReportOverwrite(const CFileReportCondManager& conditions) {
  IDataDocApplication& app = GetDataDocApplication();
  bool existing = false;
  for (const CString& path : OutputsOf(conditions)) {
    bool folder = false;
    if (path.IsEmpty() || !Exists(path, folder)) continue;
    if (folder) {
      app.ShowErrorMessage(kErrorFolderExists);
      return false;
    }
    existing = true;
  }
  // The files stay: a creation that succeeds replaces them, one that fails leaves them.
  return !existing || app.ShowErrorMessage(kErrorFileExists) == IDOK;
}

void OnExportReport(CGDataDoc& doc, HWND owner) {
  CExportReportDlg dialog(owner);
  RunExportReport(doc, dialog);
}

// Runs the whole command with a dialog given by the caller. The record is shared by the process,
// so what the user confirms with OK is what the next report starts from.
void RunExportReport(CGDataDoc& doc, CExportReportDlg& dialog) {
  IDataDocApplication& app = GetDataDocApplication();
  CFileReportCondManager& conditions = GetFileReportCondManager();
  PrepareReportCondition(doc, conditions);
  // A stored output path that is too long ends the command before the dialog appears.
  if (!CheckReportPathLength(conditions)) {
    app.ShowErrorMessage(kErrorCannotWrite);
    return;
  }
  dialog.SetChannelNameMode(doc.GetDisplayParams().GetYAxisParam().GetChannelNameMode());
  dialog.SetCondition(conditions, &doc);
  // The same dialog is shown again after a refusal or a failure, its widgets still holding the
  // user's entries. Cancelling ends the loop.
  while (dialog.DoModal() == IDOK) {
    dialog.GetCondition(conditions);
    if (!ConfirmReportOverwrite(conditions)) continue;
    const int result = CreateReport(doc, conditions);
    if (result == 0) {
      for (const CString& path : OutputsOf(conditions)) app.ActivateOrForwardFile(path.c_str(), &doc);
      return;
    }
    // Result 5 is reported as a full disk and 6 as an abnormal template; any other nonzero result
    // as a file that cannot be written.
    app.ShowErrorMessage(result == 5 ? kErrorDiskFull : result == 6 ? kErrorTemplateAbnormal : kErrorCannotWrite);
    // The creation made nothing it could leave behind, so there is nothing to remove: the
    // outputs that were there before are the user's own files.
  }
}

}  // namespace ost
