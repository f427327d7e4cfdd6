/*
 * Lets the user edit a print record in a dialog: a root element builds the controls once, places
 * them for the normal or large font mode, fills them from the record and copies them back on
 * request. SetPrintParam hands over the record and must come before StorePrintParam, which writes
 * into that same record. Time zone, time ranges and groups come from a source object. Control
 * events go through one handler that finds the root and calls its methods; these change controls,
 * the kept times and the group flags, while the record stays as it was until StoreControls runs.
 */
#include "dialogs/PrintSettingDlg.h"

#include <algorithm>

#include "dialogs/PrintSpans.h"
#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "graph/overlays/UtcTimeLabel.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/params/PrintParam.h"
#include "platform/Locale.h"
#include "screens/settings/SelectGroup.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinSortColumns.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

constexpr int kTemplateId = 208;
constexpr unsigned kCaptionText = 1430;
// Client sizes, not outer window sizes. The large one is not an exact double (934 against 2 x 474
// = 948), so a change to one does not give the other.
constexpr SIZE kNormalWindow{700, 474};
constexpr SIZE kLargeWindow{1400, 934};
constexpr COLORREF kPanelColor = 0x025E5E5E;
constexpr COLORREF kTextColor = 0x02000000;
constexpr COLORREF kFieldColor = 0x02FFFFFF;
// The two mark colors serve twice: as the pickers' starting colors in Build, and as what
// StoreControls writes if a picker can't be found.
constexpr uint32_t kRecorderMarkColor = 0x0200B4FF;
constexpr uint32_t kViewerMarkColor = 0x0200FF00;

// Position of the third entry of kRangeTexts, and the one range whose times the user may edit.
// Ranges 0 and 1 take their times from the source.
constexpr int kRangeSpecify = 2;

// ---- Control events

struct SHandler {
  // Carries the control's id through the handler's untyped data pointer, so that one function can
  // serve all the controls listened to.
  int id;
};

// The handler is a free function, so it climbs from the element through its parents to the first
// CGPrintSettingRoot. An event from an element under no such root is dropped.
void OnControl(CGPrimitive* element, int code, void* data) {
  const int id = static_cast<SHandler*>(data)->id;
  CGPrintSettingRoot* root = nullptr;
  for (CGCore* node = element; node && !root; node = node->GetParent()) root = CGCast<CGPrintSettingRoot>(node);
  if (!root) return;
  switch (id) {
    case kPrsRangeId:
      // The range list reports both before and after a choice is committed. The first call still
      // sees the old range, which is the last chance to keep the times typed for it.
      if (code == CG_EVENT_BEFORE_COMMIT)
        root->OnRangeChanging();
      else
        root->OnRangeChanged();
      break;
    case kPrsStartDateId:
    case kPrsStartHourId:
    case kPrsStartMinuteId:
    case kPrsStartSecondId:
    case kPrsEndDateId:
    case kPrsEndHourId:
    case kPrsEndMinuteId:
    // Both ends share one method, which tells start from end by the id.
    case kPrsEndSecondId: root->OnTimeEntered(id); break;
    case kPrsPageModeId: root->OnPageModeChanged(); break;
    case kPrsGridId: root->OnGridChanged(); break;
    case kPrsSplitId: root->OnSplitChanged(); break;
    case kPrsSelectGroupsId: root->OnSelectGroups(); break;
    // OK just ends the dialog with IDOK. The record is not written here; that takes a call of
    // StorePrintParam while the dialog object still exists.
    case kPrsOkId: CDialog::EndHostDialog(element, IDOK); break;
    case kPrsCancelId: CDialog::EndHostDialog(element, IDCANCEL); break;
    default: break;
  }
}

// Registers one event code; a control that needs two, such as the range list, is passed in twice.
void Listen(CGPrimitive* widget, int code, int id) {
  const SHandler data{id};
  widget->AddEventHandler(code, &OnControl, sizeof(data), &data);
}

CString Colon(unsigned id) { return LoadLangString(id) + u":"; }

// A missing control reads as 0, which for a list or radio box is the same as its first choice.
int ValueOf(const CGPrimitive* element) {
  int value = 0;
  if (element) element->GetValue(&value);
  return value;
}

// The widths of the "Sub Grid"/"Sub Split" labels and the two mark labels by the language.
struct SLabelWidths {
  // Widths in Normal units: w1 for the two sub labels, w2 for the recorder mark label, w3 for the
  // viewer mark label. Layout derives the Large widths from them.
  int w1, w2, w3;
};
// Just the primary language counts, so Austrian and Swiss German get the same widths as German.
SLabelWidths LabelWidths() {
  switch (PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()))) {
    case LANG_GERMAN: return {60, 130, 120};
    case LANG_FRENCH: return {110, 130, 120};
    default: return {60, 110, 105};
  }
}

// One element's place in Normal sizes; Large doubles it unless the layout says otherwise.
struct SPlace {
  int id;
  int x, y, w, h;
};

// The labels: id, string, y (the row labels at x 0, 170 x 20).
struct SRowLabel {
  int id;
  unsigned text;
  int y;
};
// Build makes a label from each entry and Layout places it by the same id, so a new row is entered
// once. Its y has to agree with the y Layout gives the row's field.
constexpr SRowLabel kRowLabels[] = {
    {1056, 3460, 0},   {1058, 3453, 50},  {1060, 3427, 75},  {1061, 3428, 100}, {1062, 3431, 125},
    {1063, 3429, 150}, {1065, 3442, 175}, {1067, 3443, 200}, {1070, 3446, 225}, {1071, 3432, 250},
    {1072, 3447, 275}, {1073, 3448, 300}, {1074, 61510, 325}, {1075, 2304, 350},
};

// In these tables the position of a text is the value of the choice, which is what the record
// stores, so reordering changes the meaning of stored records. Build passes the lengths as plain
// numbers (3, 5, 11, 4), which must follow a change here.
constexpr unsigned kRangeTexts[] = {3461, 3462, 3463};
constexpr unsigned kLineTexts[] = {3468, 3469, 3470, 3471, 3472};
constexpr unsigned kFontTexts[] = {3822, 3823, 3824, 3825, 3826, 3827, 3828, 3829, 3830, 3831, 3832};
constexpr unsigned kLegendTexts[] = {3833, 3834, 3835, 3836};

// Null means that the real selection dialog is run.
CPrintSettingDlg::GroupPicker g_groupPicker = nullptr;

// The flags go in as the starting selection and are overwritten after OK; on any other result
// GetSelection is not called.
bool RunSelectGroup(HWND owner, CGZRGroupData* const* groups, uint8_t* flags) {
  CSelectGroupDlg dialog(owner, groups, flags);
  if (dialog.DoModal() != IDOK) return false;
  dialog.GetSelection(flags);
  return true;
}

}  // namespace

// ---- The data file window's source

CDataDocPrintSource::CDataDocPrintSource(CGDataDoc& doc) : doc_(doc) {
  // The group pointers are fetched once, so a group the document replaces later is not noticed by
  // this source. Without a manager the loop is skipped.
  if (CGGroupDataManager* manager = doc.GetGroupDataManager())
    for (int i = 0; i < 200; ++i) groups_[i] = manager->GetGroup(i);
}

// Starts zeroed, so a document that fills in nothing gives a zone without bias or daylight rule,
// which is UTC.
TIME_ZONE_INFORMATION CDataDocPrintSource::GetTimeZone() const {
  TIME_ZONE_INFORMATION zone{};
  doc_.GetTimeZoneInformation(zone);
  return zone;
}

void CDataDocPrintSource::GetDataRange(int64_t& start, int64_t& end) const {
  // An empty document asks for the time of count 1, so GetLastDataTime is not called with 0. Both
  // ends keep whole seconds only.
  const int64_t count = doc_.GetDataCount();
  start = doc_.GetStartTime().seconds;
  end = doc_.GetLastDataTime(count > 0 ? count : 1).seconds;
}

void CDataDocPrintSource::GetCursorRange(int64_t& a, int64_t& b) const {
  a = doc_.GetCursorATime().seconds;
  b = doc_.GetCursorBTime().seconds;
}

// ---- The root

CGPrintSettingRoot::CGPrintSettingRoot(CGCore* parent, IPrintSettingSource* source)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), fontSize_(CGGetBaseFontSize()), source_(source) {
  // Every group starts selected. LoadControls replaces the flags for a data file only; with
  // another source StoreControls writes these ones.
  groups_.fill(1);
}

// The record is the caller's, so it is let go of and not deleted.
CGPrintSettingRoot::~CGPrintSettingRoot() { param_ = nullptr; }

int CGPrintSettingRoot::SetFontSize(int size) {
  fontSize_ = size;
  return CGSkRoot::SetFontSize(size);
}

// Null when the id is absent or the element is not a CGPrimitive. FindById is not const, hence the
// cast.
CGPrimitive* CGPrintSettingRoot::Control(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGPrintSettingRoot*>(this)->FindById(id));
}

// The limits are wall times of the given zone, so their UTC seconds move with it: one hour east of
// UTC the minimum falls at 23:00 UTC on 31 December 1989.
int64_t CGPrintSettingRoot::MinimumTime(const TIME_ZONE_INFORMATION& zone) {
  return LocalTimeToUtcSeconds(zone, DateFields{1990, 1, 1, 0, 0, 0});
}

int64_t CGPrintSettingRoot::MaximumTime(const TIME_ZONE_INFORMATION& zone) {
  return LocalTimeToUtcSeconds(zone, DateFields{2037, 12, 31, 23, 59, 59});
}

void CGPrintSettingRoot::Build() {
  // The outer group doubles as the sign that the controls exist, so a second call adds nothing.
  if (Control(kPrsOuterGroupId)) return;
  // Read once for all controls, so the base font size has to be set before Build; the dialog's
  // constructor does that.
  const int font = CGGetBaseFontSize();
  const CGTextEditStyle style{1, kTextColor, kFieldColor, CG_ALIGN_LEFT, font};
  // The zero positions are placeholders. Layout finds each label by its id and places it.
  const auto label = [&](CGCore* parent, int id, const CString& text) {
    return new CGSkLabel(parent, id, CG_STATE_ACTIVE, 0, 0, 170, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kTextColor,
                         font, 0, text.c_str());
  };
  // The buttons have id 0 and can't be looked up. Layout reaches them as children of their box in
  // order, so the order of these calls decides which width each one gets.
  const auto radio = [&](CGCore* box, int index, unsigned text) {
    new CGSkRadioIconButton(box, 0, CG_STATE_ACTIVE, 0, 0, 110, 20, kTextColor, font, LoadLangString(text).c_str(), 4,
                            13, 13, 0, 0);
    (void)index;
  };
  auto* outer = new CGSkGroup(this, kPrsOuterGroupId, CG_STATE_ACTIVE, 0, 0, 700, 430, 0, 1, kPanelColor);
  auto* inner = new CGSkGroup(outer, kPrsInnerGroupId, CG_STATE_ACTIVE, 15, 12, 690, 380, 0, 1, kPanelColor);
  for (const SRowLabel& r : kRowLabels) label(inner, r.id, Colon(r.text));

  auto* range = new CGSkComboBox(inner, kPrsRangeId, CG_STATE_ACTIVE, 0, 0, 110, 20, 100, kTextColor, kFieldColor,
                                 CG_ALIGN_LEFT, font, 3, kRangeTexts, nullptr);
  // Both codes are needed: the first saves the typed times, the second shows those of the new
  // range.
  Listen(range, CG_EVENT_BEFORE_COMMIT, kPrsRangeId);
  Listen(range, CG_EVENT_VALUE_CHANGED, kPrsRangeId);

  // Both ends sit in one group, so EnableTimes can lock or free them through a single state.
  auto* times = new CGSkGroup(inner, kPrsTimeGroupId, CG_STATE_ACTIVE, 0, 0, 600, 20);
  // The ids run from hourId in steps of one: hour, colon, minute, colon, second. Minutes are thus
  // hourId + 2 and seconds hourId + 4, which Layout, ShowTime and ReadTime rely on.
  const auto timeGroup = [&](int dateId, int hourId, int x0) {
    Listen(new CGSkUtcCalender(times, dateId, CG_STATE_ACTIVE, x0, 0, 110, 20, 1, 15, font), CG_EVENT_VALUE_CHANGED,
           dateId);
    const int limits[3][2] = {{0, 23}, {0, 59}, {0, 59}};
    for (int f = 0; f < 3; ++f) {
      Listen(new CGSkIntValue(times, hourId + 2 * f, CG_STATE_ACTIVE, x0 + 120 + 35 * f, 0, 20, 20, style, 2,
                              limits[f][0], limits[f][1], 0),
             CG_EVENT_VALUE_CHANGED, hourId + 2 * f);
      if (f < 2) label(times, hourId + 2 * f + 1, CString(u":"));
    }
  };
  timeGroup(kPrsStartDateId, kPrsStartHourId, 0);
  label(times, 1057, CString(u"-"));
  timeGroup(kPrsEndDateId, kPrsEndHourId, 250);

  auto* groupRow = new CGSkGroup(inner, 1059, CG_STATE_ACTIVE, 0, 0, 420, 20);
  auto* groupMode = new CGSkRadioBox(groupRow, kPrsGroupModeId, CG_STATE_ACTIVE, 0, 0, 335, 20, 0, 0, CG_INHERIT_COLOR,
                                     0, 0, 0);
  radio(groupMode, 0, 3454);
  radio(groupMode, 1, 3455);
  radio(groupMode, 2, 3456);
  groupMode->SetValue(0);
  Listen(new CGSkPushButton(groupRow, kPrsSelectGroupsId, CG_STATE_ACTIVE, 340, 0, 80, 20, font, 10212u),
         CG_EVENT_CLICKED, kPrsSelectGroupsId);

  auto* pageMode = new CGSkRadioBox(inner, kPrsPageModeId, CG_STATE_ACTIVE, 0, 0, 300, 20, 0, 0, CG_INHERIT_COLOR, 0,
                                    0, 0);
  radio(pageMode, 0, 3464);
  radio(pageMode, 1, 3465);
  pageMode->SetValue(0);
  Listen(pageMode, CG_EVENT_VALUE_CHANGED, kPrsPageModeId);

  new CGSkComboBox(inner, kPrsLineWidthId, CG_STATE_ACTIVE, 0, 0, 110, 20, 100, kTextColor, kFieldColor,
                   CG_ALIGN_LEFT, font, 5, kLineTexts, nullptr);
  new CGSkComboBox(inner, kPrsFontHeightId, CG_STATE_ACTIVE, 0, 0, 110, 20, 200, kTextColor, kFieldColor,
                   CG_ALIGN_LEFT, font, 11, kFontTexts, nullptr);

  // The span lists: one entry per span code (its index), the grid and split choices as a value
  // set; the subdivision lists: one entry per code x 6 + position, one value set per row.
  unsigned spanIds[kPrintSpanCodes];
  for (int c = 0; c < kPrintSpanCodes; ++c) spanIds[c] = PrintSpanTextId(c);
  unsigned subIds[kPrintSpanCodes * kPrintSubdivisions];
  // Flattens the table so that an entry's index holds both the span code and the position: with 6
  // positions, code 4 and position 2 give 4 x 6 + 2 = 26.
  for (int c = 0; c < kPrintSpanCodes; ++c)
    for (int p = 0; p < kPrintSubdivisions; ++p) subIds[c * kPrintSubdivisions + p] = PrintSubdivisionIds(c)[p];
  const auto subList = [&](int id) {
    auto* list = new CGSkComboBoxEx(inner, id, CG_STATE_ACTIVE, 0, 0, 110, 20, 120, kTextColor, kFieldColor,
                                    CG_ALIGN_LEFT, font, kPrintSpanCodes * kPrintSubdivisions, subIds, kPrintSpanCodes);
    for (int c = 0; c < kPrintSpanCodes; ++c) {
      int set[kPrintSubdivisions];
      for (int p = 0; p < kPrintSubdivisions; ++p) set[p] = c * kPrintSubdivisions + p;
      // A code without subdivisions (its first id is 0) still adds a set, an empty one. Leaving it
      // out would shift the later sets, and a set's number must stay equal to its code.
      list->AddValueSet(PrintSubdivisionIds(c)[0] ? kPrintSubdivisions : 0, set);
    }
    list->SelectValueSet(0);
    return list;
  };
  auto* grid = new CGSkComboBoxEx(inner, kPrsGridId, CG_STATE_ACTIVE, 0, 0, 110, 20, 200, kTextColor, kFieldColor,
                                  CG_ALIGN_LEFT, font, kPrintSpanCodes, spanIds, 1);
  grid->AddValueSet(kPrintGridChoices, PrintGridCodes().data());
  grid->SelectValueSet(0);
  grid->SetValue(16);
  Listen(grid, CG_EVENT_BEFORE_COMMIT, kPrsGridId);
  label(inner, 1076, LoadLangString(3430));
  label(inner, 1064, Colon(3441));
  subList(kPrsSubGridId);
  // Registered after the sub grid list is made, since OnGridChanged looks that list up and
  // switches it.
  Listen(grid, CG_EVENT_VALUE_CHANGED, kPrsGridId);

  // A percentage from 25 to 75, starting at 50.
  new CGSkIntValue(inner, kPrsImageOccupationId, CG_STATE_ACTIVE, 0, 0, 110, 20, style, 0, 25, 75, 50);
  label(inner, 1066, CString(u"%"));

  auto* split = new CGSkComboBoxEx(inner, kPrsSplitId, CG_STATE_ACTIVE, 0, 0, 110, 20, 200, kTextColor, kFieldColor,
                                   CG_ALIGN_LEFT, font, kPrintSpanCodes, spanIds, 1);
  split->AddValueSet(kCircularSplitChoices, CircularSplitCodes().data());
  split->SelectValueSet(0);
  split->SetValue(16);
  Listen(split, CG_EVENT_VALUE_CHANGED, kPrsSplitId);
  label(inner, 1068, LoadLangString(3444));
  label(inner, 1069, Colon(3445));
  subList(kPrsSubSplitId);

  new CGSkIntValue(inner, kPrsYAxisId, CG_STATE_ACTIVE, 0, 0, 110, 20, style, 0, 1, 50, 1);
  new CGSkComboBox(inner, kPrsLegendId, CG_STATE_ACTIVE, 0, 0, 110, 20, 100, kTextColor, kFieldColor, CG_ALIGN_LEFT,
                   font, 4, kLegendTexts, nullptr);
  auto* color = new CGSkRadioBox(inner, kPrsColorModeId, CG_STATE_ACTIVE, 0, 0, 200, 20, 0, 0, CG_INHERIT_COLOR, 0, 0,
                                 0);
  radio(color, 0, 3474);
  radio(color, 1, 3473);
  color->SetValue(1);
  label(inner, 1077, LoadLangString(3449));
  new CGColorPicker(inner, kPrsRecorderMarkId, CG_STATE_ACTIVE, 0, 0, 50, 20, kRecorderMarkColor);
  label(inner, 1078, LoadLangString(3451));
  new CGColorPicker(inner, kPrsViewerMarkId, CG_STATE_ACTIVE, 0, 0, 50, 20, kViewerMarkColor);
  auto* show = new CGSkRadioBox(inner, kPrsShowFlagId, CG_STATE_ACTIVE, 0, 0, 200, 20, 0, 0, CG_INHERIT_COLOR, 0, 0, 0);
  radio(show, 0, 61470);
  radio(show, 1, 61471);
  show->SetValue(0);
  new CGSkText(inner, kPrsCommentId, CG_STATE_ACTIVE, 0, 0, 460, 20, style, u"", 128);

  auto* buttons = new CGSkGroup(outer, kPrsButtonGroupId, CG_STATE_ACTIVE, 0, 400, 655, 30);
  Listen(new CGSkPushButton(buttons, kPrsOkId, CG_STATE_ACTIVE, 460, 0, 80, 20, font, 2802u), CG_EVENT_CLICKED,
         kPrsOkId);
  Listen(new CGSkPushButton(buttons, kPrsCancelId, CG_STATE_ACTIVE, 570, 0, 80, 20, font, 2803u), CG_EVENT_CLICKED,
         kPrsCancelId);
  // Times and grids start locked, in line with page mode 0. SetPrintParam later sets both states
  // from the record.
  EnableTimes(false);
  EnableGrids(false);
}

// Places are relative to the parent group. Most Large places are twice the Normal ones; those that
// are not are given as separate numbers, so a moved control may need both changed.
void CGPrintSettingRoot::Layout() {
  const bool large = CGFontSizeType::IsLarge();
  const SLabelWidths w = LabelWidths();
  const int k = large ? 2 : 1;
  const auto place = [&](int id, int x, int y, int width, int height) {
    if (CGPrimitive* e = Control(id)) e->SetPosSize(x, y, width, height);
  };
  // Normal places, doubled in Large.
  const auto scaled = [&](int id, int x, int y, int width, int height) { place(id, x * k, y * k, width * k, height * k); };
  // Doubling would give 350, but the row labels are 380 wide in Large, so the fields start at 420.
  const int column = large ? 420 : 175;
  if (large) {
    place(kPrsOuterGroupId, 0, 0, 1400, 860);
    place(kPrsInnerGroupId, 15, 24, 1380, 760);
  } else {
    place(kPrsOuterGroupId, 0, 0, 700, 430);
    place(kPrsInnerGroupId, 15, 12, 690, 380);
  }
  for (const SRowLabel& r : kRowLabels) place(r.id, 0, r.y * k, large ? 380 : 170, 20 * k);
  // Takes Normal y and width and scales them; x is the field column, which is already in the units
  // of the mode.
  const auto field = [&](int id, int y, int width) { place(id, column, y * k, width * k, 20 * k); };
  field(kPrsRangeId, 0, 110);
  place(kPrsTimeGroupId, column, 25 * k, 600 * k, 20 * k);
  for (int end = 0; end < 2; ++end) {
    const int x0 = end ? 250 : 0;
    const int date = end ? kPrsEndDateId : kPrsStartDateId;
    const int hour = end ? kPrsEndHourId : kPrsStartHourId;
    scaled(date, x0, 0, 110, 20);
    for (int f = 0; f < 3; ++f) {
      scaled(hour + 2 * f, x0 + 120 + 35 * f, 0, 20, 20);
      // The colon stands in the gap between two fields: in Normal sizes hours cover 120 to 140,
      // the colon 147 to 152, and minutes start at 155.
      if (f < 2) scaled(hour + 2 * f + 1, x0 + 147 + 35 * f, 0, 5, 20);
    }
  }
  // The dash falls between the start seconds, which end at 210, and the end date at 250.
  scaled(1057, 230, 0, 10, 20);
  place(1059, column, 50 * k, large ? 920 : 420, 20 * k);
  place(kPrsGroupModeId, 0, 0, large ? 740 : 335, 20 * k);
  place(kPrsSelectGroupsId, large ? 760 : 340, 0, large ? 160 : 80, 20 * k);
  // Sets the box's children side by side, each starting where the one before ends. For the group
  // mode box in Normal, 130, 95 and 110 give x 0, 130 and 225 and fill the box's 335. Children
  // beyond the list get the default width.
  const auto radios = [&](int boxId, std::initializer_list<int> widths) {
    auto* box = Control(boxId);
    if (!box) return;
    int x = 0, i = 0;
    auto wIt = widths.begin();
    for (CGCore* c = box->GetFirstChild(); c; c = c->GetNextSibling(), ++i) {
      const int width = wIt != widths.end() ? *wIt++ : 110 * k;
      if (auto* p = CGCast<CGPrimitive>(c)) p->SetPosSize(x, 0, width, 20 * k);
      x += width;
    }
  };
  // "On Display Only" is the longest caption: its button takes the room the others do not need.
  radios(kPrsGroupModeId, {large ? 270 : 130, large ? 210 : 95, large ? 230 : 110});
  field(kPrsPageModeId, 75, 300);
  radios(kPrsPageModeId, {large ? 236 : 110, 140 * k});
  field(kPrsLineWidthId, 100, 110);
  field(kPrsFontHeightId, 125, 110);
  field(kPrsGridId, 150, 110);
  const int unitX = large ? 650 : 290;
  place(1076, unitX, 150 * k, 40 * k, 20 * k);
  // The sub lists start where this label ends, so a longer language moves them right: in Normal
  // the default 60 puts them at 365 + 60 = 425, the French 110 at 475.
  const int w1 = large ? 2 * w.w1 + 88 : w.w1;
  const int subLabelX = large ? 786 : 365;
  const int subX = large ? 2 * w.w1 + 88 + 786 : 365 + w.w1;
  place(1064, subLabelX, 150 * k, w1, 20 * k);
  place(kPrsSubGridId, subX, 150 * k, 110 * k, 20 * k);
  field(kPrsImageOccupationId, 175, 110);
  place(1066, unitX, 175 * k, 40 * k, 20 * k);
  field(kPrsSplitId, 200, 110);
  place(1068, unitX, 200 * k, 40 * k, 20 * k);
  place(1069, subLabelX, 200 * k, w1, 20 * k);
  place(kPrsSubSplitId, subX, 200 * k, 110 * k, 20 * k);
  field(kPrsYAxisId, 225, 110);
  field(kPrsLegendId, 250, 110);
  field(kPrsColorModeId, 275, 200);
  radios(kPrsColorModeId, {large ? 236 : 110, 110 * k});
  place(1077, column, 300 * k, large ? 2 * w.w2 + 40 : w.w2, 20 * k);
  // The picker follows its label. In Normal it touches it (175 + 110 = 285); in Large the label
  // ends at 2 x 110 + 460 = 680 and the picker starts at 728, a gap of 48. A change to the label's
  // width has to be made here too.
  place(kPrsRecorderMarkId, large ? 2 * w.w2 + 508 : column + w.w2, 300 * k, 50 * k, 20 * k);
  place(1078, large ? 910 : 365, 300 * k, large ? 2 * w.w3 + 16 : w.w3, 20 * k);
  place(kPrsViewerMarkId, large ? 2 * w.w3 + 958 : 365 + w.w3, 300 * k, 50 * k, 20 * k);
  field(kPrsShowFlagId, 325, 200);
  radios(kPrsShowFlagId, {large ? 236 : 110, large ? 236 : 110});
  place(kPrsCommentId, column, 350 * k, large ? 920 : 460, 20 * k);
  if (large) {
    place(kPrsButtonGroupId, 0, 800, 1310, 60);
    place(kPrsOkId, 920, 0, 160, 40);
    place(kPrsCancelId, 1140, 0, 160, 40);
  } else {
    place(kPrsButtonGroupId, 0, 400, 655, 30);
    place(kPrsOkId, 460, 0, 80, 20);
    place(kPrsCancelId, 570, 0, 80, 20);
  }
  CGSkRoot::Layout();
}

// Disabled here means visible but not active, so the times of the other ranges can still be read.
void CGPrintSettingRoot::EnableTimes(bool enable) {
  if (CGPrimitive* times = Control(kPrsTimeGroupId)) times->SetState(enable ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

// Acts on the grid lists alone; the circular split lists keep their state in either page mode.
void CGPrintSettingRoot::EnableGrids(bool enable) {
  for (int id : {kPrsGridId, kPrsSubGridId})
    if (CGPrimitive* list = Control(id)) list->SetState(enable ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

// Has to run before LoadControls, so that each sub list already offers the set its value belongs
// to. A grid's set number is its span code, while a split's is the row CircularSplitRow gives.
// Codes that are not among the choices fall back to set 0.
void CGPrintSettingRoot::SelectSubPages() {
  if (!param_) return;
  auto* sub = CGCast<CGComboBoxEx>(Control(kPrsSubGridId));
  auto* subSplit = CGCast<CGComboBoxEx>(Control(kPrsSubSplitId));
  const int grid = param_->GetGrid();
  const int split = param_->GetCircularInterval();
  if (sub) sub->SelectValueSet(PrintGridIndex(grid) >= 0 ? grid : 0);
  if (subSplit) subSplit->SelectValueSet(CircularSplitIndex(split) >= 0 ? CircularSplitRow(split) : 0);
}

// The seconds are UTC; date and clock fields show them as wall time in the source's zone.
void CGPrintSettingRoot::ShowTime(bool end, int64_t seconds) {
  if (!source_) return;
  const SYSTEMTIME t = UtcSecondsToLocalTime(source_->GetTimeZone(), seconds);
  const int date = end ? kPrsEndDateId : kPrsStartDateId;
  const int hour = end ? kPrsEndHourId : kPrsStartHourId;
  if (auto* calendar = CGCast<CGSkUtcCalender>(Control(date))) calendar->SetSystemTime(t);
  const int fields[3] = {t.wHour, t.wMinute, t.wSecond};
  for (int f = 0; f < 3; ++f)
    if (CGPrimitive* e = Control(hour + 2 * f)) e->SetValue(fields[f]);
}

void CGPrintSettingRoot::ShowTimes(int64_t start, int64_t end) {
  ShowTime(false, start);
  ShowTime(true, end);
}

// The inverse of ShowTime. The result can be kNoSeconds, which OnTimeEntered tests for, and it is
// -1 when there is no source.
int64_t CGPrintSettingRoot::ReadTime(bool end) const {
  if (!source_) return -1;
  const int date = end ? kPrsEndDateId : kPrsStartDateId;
  const int hour = end ? kPrsEndHourId : kPrsStartHourId;
  int year = 0, month = 0, day = 0;
  if (auto* calendar = CGCast<CGSkUtcCalender>(Control(date))) calendar->GetDateParts(&year, &month, &day);
  const DateFields fields{uint16_t(year), uint16_t(month), uint16_t(day), uint16_t(ValueOf(Control(hour))),
                          uint16_t(ValueOf(Control(hour + 2))), uint16_t(ValueOf(Control(hour + 4)))};
  return LocalTimeToUtcSeconds(source_->GetTimeZone(), fields);
}

// Without a source only the range is loaded, since times can't be shown without a zone.
void CGPrintSettingRoot::LoadControls() {
  if (!param_) return;
  if (CGPrimitive* range = Control(kPrsRangeId)) range->SetValue(param_->GetPrintRange());
  if (!source_) return;
  const TIME_ZONE_INFORMATION zone = source_->GetTimeZone();
  const int64_t lo = MinimumTime(zone), hi = MaximumTime(zone);
  // The record's times are kept whatever its range is, so they are what appears when the user
  // later turns to the specified range.
  keptStart_ = std::clamp<int64_t>(param_->GetStartTime().seconds, lo, hi);
  keptEnd_ = std::clamp<int64_t>(param_->GetEndTime().seconds, lo, hi);
  ShowTimes(keptStart_, keptEnd_);

  // From here on controls are used without a null test, so Build must have run.
  Control(kPrsPageModeId)->SetValue(param_->GetPageMode());
  Control(kPrsLineWidthId)->SetValue(param_->GetLineWidth());
  Control(kPrsGridId)->SetValue(param_->GetGrid());
  // Grid code and position are packed into one value as in Build; StoreControls takes them apart
  // again.
  Control(kPrsSubGridId)->SetValue(param_->GetGrid() * kPrintSubdivisions + param_->GetSubGrid());
  Control(kPrsSplitId)->SetValue(param_->GetCircularInterval());
  // The same packing, but with the split's row in place of its code.
  Control(kPrsSubSplitId)
      ->SetValue(CircularSplitRow(param_->GetCircularInterval()) * kPrintSubdivisions + param_->GetCircularSubInterval());
  Control(kPrsYAxisId)->SetValue(param_->GetYAxisNumber());
  Control(kPrsColorModeId)->SetValue(param_->GetColorMode() ? 1 : 0);
  Control(kPrsShowFlagId)->SetValue(param_->GetShowFlag());
  if (auto* recorder = CGCast<CGColorPicker>(Control(kPrsRecorderMarkId)))
    recorder->SetColor(param_->GetMarkColors()[0]);
  if (auto* viewer = CGCast<CGColorPicker>(Control(kPrsViewerMarkId))) viewer->SetColor(param_->GetMarkColors()[1]);
  if (auto* comment = CGCast<CGSkText>(Control(kPrsCommentId))) comment->SetEditText(param_->GetText());
  Control(kPrsImageOccupationId)->SetValue(param_->GetImageMarkOccupation());
  // Page mode 0 has no use of the grid lists, so they are locked, as OnPageModeChanged does.
  EnableGrids(param_->GetPageMode() != 0);

  const bool dataFile = source_->IsDataFile();
  CGPrimitive* groupMode = Control(kPrsGroupModeId);
  CGPrimitive* select = Control(kPrsSelectGroupsId);
  if (dataFile) {
    groupMode->SetValue(param_->GetPrintGroupMode());
    groupMode->SetState(CG_STATE_ACTIVE);
    int count = kPrintGroupCount;
    param_->GetSelectedGroups(count, groups_.data());
    select->SetState(CG_STATE_ACTIVE);
  } else {
    // Groups can be chosen for data files only. The mode is set to 0 as well as locked, so
    // StoreControls writes 0 into the record.
    groupMode->SetValue(0);
    groupMode->SetState(CG_STATE_VISIBLE);
    select->SetState(CG_STATE_VISIBLE);
  }
  Control(kPrsFontHeightId)->SetValue(param_->GetFontHeight());
  Control(kPrsLegendId)->SetValue(param_->GetLegendPosition());
}

// The times written are those on display, also for ranges 0 and 1.
void CGPrintSettingRoot::StoreControls() {
  if (!param_) return;
  param_->SetPrintRange(ValueOf(Control(kPrsRangeId)));
  if (source_) {
    param_->SetStartTime(ReadTime(false));
    param_->SetEndTime(ReadTime(true));
  }
  param_->SetPageMode(ValueOf(Control(kPrsPageModeId)));
  param_->SetLineWidth(ValueOf(Control(kPrsLineWidthId)));
  const int grid = ValueOf(Control(kPrsGridId));
  param_->SetGrid(grid);
  // Takes the grid's share off again: value 26 with grid 4 gives 26 - 24 = 2. This holds as long
  // as the sub list shows the set of the current grid, which OnGridChanged sees to.
  param_->SetSubGrid(ValueOf(Control(kPrsSubGridId)) - grid * kPrintSubdivisions);
  const int split = ValueOf(Control(kPrsSplitId));
  param_->SetCircularInterval(split);
  param_->SetCircularSubInterval(ValueOf(Control(kPrsSubSplitId)) - CircularSplitRow(split) * kPrintSubdivisions);
  param_->SetYAxisNumber(ValueOf(Control(kPrsYAxisId)));
  param_->SetColorMode(ValueOf(Control(kPrsColorModeId)) == 1 ? 1 : 0);
  uint32_t colors[2] = {kRecorderMarkColor, kViewerMarkColor};
  if (auto* recorder = CGCast<CGColorPicker>(Control(kPrsRecorderMarkId))) colors[0] = recorder->GetColor();
  if (auto* viewer = CGCast<CGColorPicker>(Control(kPrsViewerMarkId))) colors[1] = viewer->GetColor();
  param_->SetMarkColors(2, colors);
  param_->SetShowFlag(ValueOf(Control(kPrsShowFlagId)));
  CString comment;
  if (auto* text = CGCast<CGSkText>(Control(kPrsCommentId))) text->GetEditText(&comment);
  param_->SetText(comment.c_str());
  param_->SetImageMarkOccupation(ValueOf(Control(kPrsImageOccupationId)));
  param_->SetPrintGroupMode(ValueOf(Control(kPrsGroupModeId)));
  param_->SetSelectedGroups(kPrintGroupCount, groups_.data());
  param_->SetFontHeight(ValueOf(Control(kPrsFontHeightId)));
  param_->SetLegendPosition(ValueOf(Control(kPrsLegendId)));
}

void CGPrintSettingRoot::OnRangeChanging() {
  // With the other ranges the fields show the source's times, and keeping those would overwrite
  // what the user had typed.
  if (!source_ || ValueOf(Control(kPrsRangeId)) != kRangeSpecify) return;
  keptStart_ = ReadTime(false);
  keptEnd_ = ReadTime(true);
}

void CGPrintSettingRoot::OnRangeChanged() {
  if (!source_) return;
  const int range = ValueOf(Control(kPrsRangeId));
  int64_t start = -1, end = -1;
  if (range == 0)
    source_->GetAllRange(start, end);
  else if (range == 1)
    source_->GetCursorRange(start, end);
  else {
    start = keptStart_;
    end = keptEnd_;
  }
  // -1 marks a missing time. If either end is missing both are replaced, so a range is not mixed
  // from two origins.
  if (start == -1 || end == -1) source_->GetDataRange(start, end);
  ShowTimes(start, end);
  EnableTimes(range == kRangeSpecify);
  Redraw();
}

void CGPrintSettingRoot::OnTimeEntered(int id) {
  if (!source_) return;
  // Relies on the ids of the end fields lying above those of the start fields.
  const bool end = id >= kPrsEndDateId;
  const int date = end ? kPrsEndDateId : kPrsStartDateId;
  const int hour = end ? kPrsEndHourId : kPrsStartHourId;
  const TIME_ZONE_INFORMATION zone = source_->GetTimeZone();
  // If IsDaylightStartHour reports the entered hour, the hour is moved on by one, for example from
  // 2 to 3. Minutes and seconds play no part in the test, so it is made just after a change of
  // date or hour.
  if (id == date || id == hour) {
    int year = 0, month = 0, day = 0;
    if (auto* calendar = CGCast<CGSkUtcCalender>(Control(date))) calendar->GetDateParts(&year, &month, &day);
    const DateFields fields{uint16_t(year), uint16_t(month), uint16_t(day), uint16_t(ValueOf(Control(hour))), 0, 0};
    if (IsDaylightStartHour(zone, fields)) Control(hour)->SetValue(ValueOf(Control(hour)) + 1);
  }
  int64_t seconds = ReadTime(end);
  const int64_t lo = MinimumTime(zone), hi = MaximumTime(zone);
  // A time that can't be converted is treated like one that is too early and becomes the minimum.
  if (seconds == kNoSeconds || seconds <= lo)
    seconds = lo;
  else if (seconds >= hi)
    seconds = hi;
  (end ? keptEnd_ : keptStart_) = seconds;
  // Written back so the fields show the limited time: a date in 1985 turns into 1 January 1990,
  // 00:00:00.
  ShowTime(end, seconds);
  Redraw();
}

void CGPrintSettingRoot::OnPageModeChanged() {
  EnableGrids(ValueOf(Control(kPrsPageModeId)) != 0);
  Redraw();
}

// Carries the chosen subdivision over to another span by its text, because the same text can stand
// at a different position there.
void CGPrintSettingRoot::SwitchSubList(int listId, int newSet) {
  auto* list = CGCast<CGComboBoxEx>(Control(listId));
  if (!list) return;
  CString previous;
  // Must be read before the set is switched, while the list still shows the old choice.
  list->GetEditText(&previous);
  list->SelectValueSet(newSet);
  // First entry of the new set, used when no text matches. Set 5 covers 30 to 35, so a match at
  // position 3 gives 33 and none gives 30.
  int chosen = newSet * kPrintSubdivisions;
  for (int p = 0; p < kPrintSubdivisions; ++p) {
    CString text;
    list->GetItemText(newSet * kPrintSubdivisions + p, &text);
    if (!previous.IsEmpty() && text == previous) {
      chosen = newSet * kPrintSubdivisions + p;
      break;
    }
  }
  list->SetValue(chosen);
  Redraw();
}

void CGPrintSettingRoot::OnGridChanged() {
  const int grid = ValueOf(Control(kPrsGridId));
  SwitchSubList(kPrsSubGridId, PrintGridIndex(grid) >= 0 ? grid : 0);
}

void CGPrintSettingRoot::OnSplitChanged() {
  const int split = ValueOf(Control(kPrsSplitId));
  SwitchSubList(kPrsSubSplitId, CircularSplitIndex(split) >= 0 ? CircularSplitRow(split) : 0);
}

void CGPrintSettingRoot::OnSelectGroups() {
  if (!source_ || !source_->IsDataFile()) return;
  // The picker works on a copy, so a cancelled selection leaves groups_ unchanged.
  std::array<uint8_t, 200> flags = groups_;
  if (CPrintSettingDlg::PickGroups(GetHostWindow(), source_->GetGroups(), flags.data())) groups_ = flags;
}

// ---- The dialog

void CPrintSettingDlg::SetGroupPicker(GroupPicker picker) { g_groupPicker = picker; }

// A picker that was set replaces the dialog and has to keep its contract: true means that the
// flags hold the new selection.
bool CPrintSettingDlg::PickGroups(HWND owner, CGZRGroupData* const* groups, uint8_t* flags) {
  return g_groupPicker ? g_groupPicker(owner, groups, flags) : RunSelectGroup(owner, groups, flags);
}

CPrintSettingDlg::CPrintSettingDlg(HWND parent, IPrintSettingSource* source)
    : CDialog(kTemplateId, parent) {
  // The controls take the font of the mode as they are made (not every control follows a later
  // font size change).
  CGSetBaseFontSize(ApplyBaseFontSize(nullptr));
  root_ = new CGPrintSettingRoot(CGRootMaster::GetInstance(), source);
  root_->Build();
  ApplyBaseFontSize(root_);
}

// The dialog owns the root it made; the record and the source are not deleted here.
CPrintSettingDlg::~CPrintSettingDlg() { delete root_; }

void CPrintSettingDlg::SetPrintParam(SPrintParam* param) {
  // The order matters: the record first, then the sub lists' sets, then the values that must lie
  // within those sets. With a null record the two later steps return at once and the controls keep
  // what they show.
  root_->SetRecord(param);
  root_->SelectSubPages();
  root_->LoadControls();
  if (param) {
    // LoadControls leaves the state of the time fields alone, so it is set here from the record's
    // range.
    if (CGPrimitive* times = root_->Control(kPrsTimeGroupId))
      times->SetState(param->GetPrintRange() == kRangeSpecify ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  }
  root_->LayoutAll();
  root_->Redraw();
}

// The record given to SetPrintParam must still exist at this point; without one nothing is stored.
void CPrintSettingDlg::StorePrintParam() { root_->StoreControls(); }

bool CPrintSettingDlg::OnInitDialog() {
  AttachRoot(root_);
  const SIZE size = CGFontSizeType::IsLarge() ? kLargeWindow : kNormalWindow;
  // The size is set before centering, which depends on it.
  SetClientSize(size.cx, size.cy);
  CenterWindow();
  SetCaption(kCaptionText);
  ApplyUiFont();
  return true;
}

}  // namespace ost
