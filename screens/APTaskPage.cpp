/*
 * Builds and runs the settings page for one auto-print task, copying a SAPTaskSetting record into
 * widgets and back. Build creates the widget tree once. LoadTaskSetting then fills it from a
 * record, and SaveTaskSetting writes the widget values out. In between, widget events go to one
 * handler, OnWidget, which calls the Update methods to pick the page mode and enable states and
 * then lays out or redraws. Widgets are found by id and absent ones are skipped, so loading before
 * Build fills none of them. The print groups are held as a copy, while the header items are
 * reached through a pointer into the loaded record.
 */
#include "screens/APTaskPage.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "foundation/lang/LangStrings.h"
#include "platform/FileDialog.h"
#include "platform/Locale.h"
#include "screens/APSelectionDialogs.h"
#include "screens/DialogParts.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/Scroll.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/ToggleButtons.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

namespace {

constexpr COLORREF kSectionBack = 0x025E5E5E;
constexpr COLORREF kText = 0x02000000;
constexpr COLORREF kField = 0x02FFFFFF;
// Unscaled units: captions start at x 10 and controls at x 180. Layout multiplies the recorded
// positions by Scale().
constexpr int kLabelX = 10, kLabelWidth = 170, kControlX = 180, kRowHeight = 20;

int Scale() { return CGFontSizeType::IsNormal() ? 1 : 2; }
// Rows are 25 apart and controls 20 high, which leaves a gap of 5; row 2 starts at y 55. Section
// heights have to leave room for the rows placed in them.
int RowY(int row) { return 5 + 25 * row; }
CString Colon(unsigned id) { return LoadLangString(id) + u":"; }

// The 32 durations of the grid and split drop-downs (index 0 has no text).
constexpr unsigned kDurationIds[32] = {0,    3482, 3483, 3484, 3485, 3486, 3487, 3488, 3489, 3490, 3491,
                                       3492, 3495, 3496, 3498, 3499, 3511, 3512, 3513, 3514, 3515, 3516,
                                       3517, 3518, 3524, 3525, 3527, 3530, 3541, 3542, 3543, 3544};
// The sub-division texts that are not durations of the list.
constexpr unsigned k50ms = 33220, k20ms = 33221, k10ms = 33222, k5ms = 33223, k2ms = 33224;
constexpr unsigned k15days = 33225, k10days = 33226, k5days = 33227;
constexpr unsigned kNone = 3203;
// Duration ids by name.
constexpr unsigned k100ms = 3482, k200ms = 3483, k500ms = 3484, k1sec = 3485, k2sec = 3486, k5sec = 3487,
                   k10sec = 3488, k30sec = 3490, k1min = 3491, k2min = 3492, k5min = 3495, k10min = 3496,
                   k30min = 3499, k1hour = 3511, k2hours = 3512, k3hours = 3513, k4hours = 3514, k6hours = 3515,
                   k12hours = 3517, k1day = 3524, k1month = 3543;

// Five finer steps offered under one main duration, from coarse to fine. The row number is the
// index of that duration in kDurationIds: row 12 stands for the 5 minute entry and offers 2
// minutes down to 5 seconds.
struct SSubRow {
  int row;
  unsigned choices[5];
};
// Rows may be left out: 23, 25 and 27 to 29, for example, have no entry, and their six table slots
// stay 0, meaning no text. A value added to kApGridValues, or a new result of SubSplitRow, needs a
// row here or its sub-division entries come out blank.
constexpr SSubRow kSubRows[] = {
    {1, {k50ms, k20ms, k10ms, k5ms, k2ms}},
    {2, {k100ms, k50ms, k20ms, k10ms, k5ms}},
    {3, {k200ms, k100ms, k50ms, k20ms, k10ms}},
    {4, {k500ms, k200ms, k100ms, k50ms, k20ms}},
    {5, {k1sec, k500ms, k200ms, k100ms, k50ms}},
    {6, {k2sec, k1sec, k500ms, k200ms, k100ms}},
    {7, {k5sec, k2sec, k1sec, k500ms, k200ms}},
    {8, {k10sec, k5sec, k2sec, k1sec, k500ms}},
    {9, {k10sec, k5sec, k2sec, k1sec, k500ms}},
    {10, {k30sec, k10sec, k5sec, k2sec, k1sec}},
    {11, {k1min, k30sec, k10sec, k5sec, k2sec}},
    {12, {k2min, k1min, k30sec, k10sec, k5sec}},
    {13, {k5min, k2min, k1min, k30sec, k10sec}},
    {14, {k10min, k5min, k2min, k1min, k30sec}},
    {15, {k10min, k5min, k2min, k1min, k30sec}},
    {16, {k30min, k10min, k5min, k2min, k1min}},
    {17, {k1hour, k30min, k10min, k5min, k2min}},
    {18, {k1hour, k30min, k10min, k5min, k2min}},
    {19, {k2hours, k1hour, k30min, k10min, k5min}},
    {20, {k3hours, k1hour, k30min, k10min, k5min}},
    {21, {k4hours, k2hours, k1hour, k30min, k10min}},
    {22, {k6hours, k3hours, k1hour, k30min, k10min}},
    {24, {k12hours, k6hours, k3hours, k1hour, k30min}},
    {26, {k1day, k12hours, k6hours, k3hours, k1hour}},
    {30, {k15days, k10days, k5days, k1day, k12hours}},
    {31, {k1month, k15days, k10days, k5days, k1day}},
};

// Flattens kSubRows into 32 rows of six text ids, so that an item index is 6 * row + offset.
// Offset 0 is the "none" text and offsets 1 to 5 are the choices: index 74 is row 12, offset 2,
// the 1 minute text. Built on first use and static, so the pointer that Build gives to the combo
// boxes stays valid.
const std::array<unsigned, 192>& SubTable() {
  static const std::array<unsigned, 192> table = [] {
    std::array<unsigned, 192> t{};
    for (const SSubRow& r : kSubRows) {
      t[static_cast<size_t>(6 * r.row)] = kNone;
      for (int c = 0; c < 5; ++c) t[static_cast<size_t>(6 * r.row + 1 + c)] = r.choices[c];
    }
    return t;
  }();
  return table;
}

// Gives the first index holding the value, or -1. Build adds the value sets in the order of these
// lists, so a position found here is also the number of the matching value set.
template <size_t N>
int PositionIn(const std::array<int, N>& list, int value) {
  for (size_t i = 0; i < N; ++i)
    if (list[i] == value) return static_cast<int>(i);
  return -1;
}

CGAPTaskSettingPage* PageOf(CGPrimitive* element) { return DialogRootOf<CGAPTaskSettingPage>(element); }

// Event data that carries the widget's id, which lets a single callback serve the whole page.
struct SHandler {
  int id;
};

// Reacts to value changes and clicks across the page. It works from the id stored by Listen, and
// does nothing for an element that has no settings page above it.
void OnWidget(CGPrimitive* element, int, void* data) {
  CGAPTaskSettingPage* page = PageOf(element);
  if (!page) return;
  const int id = static_cast<const SHandler*>(data)->id;
  switch (id) {
    case kApOnOffId:
    case kApFileKindId:
    case kApTaskTypeId:
      // The mode has to be settled first, because Layout reads pageMode_ to decide which sections
      // show and how high the content is.
      page->UpdateTaskMode();
      page->LayoutAll();
      page->Redraw();
      break;
    case kApDeviceTqId:
    case kApDeviceKtId:
    case kApDeviceZyId:
      // Must run before UpdateTaskMode: it may set the file kind back to 0, and the page mode is
      // derived from the file kind.
      page->UpdateFileKindChoice();
      page->UpdateTaskMode();
      page->LayoutAll();
      page->Redraw();
      break;
    case kApTaskNameId: page->ShowNameHint(); break;
    case kApSearchFolderId:
    case kApOutputFolderId: {
      CString text = EntryText(CGCast<CGSkText>(element));
      // Writes back only when something was cut. Should the write raise the change event again,
      // the second pass finds nothing left to trim and ends there.
      if (TrimTrailingPathSeparators(text)) element->SetEditText(text);
      element->Redraw();
      break;
    }
    case kApSearchBrowseId: page->BrowseTaskFolder(kApSearchFolderId); break;
    case kApOutputBrowseId: page->BrowseTaskFolder(kApOutputFolderId); break;
    // Values in the printer list are indexes into printers_, so the value can be passed on
    // directly. With no printer selected it is -1, which empties the paper list.
    case kApPrinterId: page->FillPaperSizes(page->ValueOf(kApPrinterId)); if (auto* e = page->Widget(kApPaperId)) e->Redraw(); break;
    case kApHeaderItemId: page->SelectHeaderItems(); break;
    case kApRangeId: {
      // Option 0 is the whole range and option 1 a specified one. The six time fields stay visible
      // either way but are active only for option 1.
      const bool specify = page->ValueOf(kApRangeId) == 1;
      for (int i = 0; i < 6; ++i)
        if (auto* e = page->Widget(kApRangeFirstTimeId + i)) e->SetState(specify ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
      page->Redraw();
      break;
    }
    case kApPrintTypeFirstId:
    case kApPrintTypeFirstId + 2:
      // Offsets 0 and 2 are the trend and circular toggles, the two print types that the graph
      // options depend on.
      page->UpdateGraphOptionStates(page->ValueOf(kApPrintTypeFirstId) != 0, page->ValueOf(kApPrintTypeFirstId + 2) != 0);
      page->Redraw();
      break;
    case kApSelectGroupId: page->SelectGroups(); break;
    case kApLegendId: page->UpdateLegendPositionState(); page->Redraw(); break;
    case kApGraphFormatId: page->UpdateGridState(); page->Redraw(); break;
    case kApGridId: page->OnDivisionChanged(false); page->Redraw(); break;
    case kApSplitId: page->OnDivisionChanged(true); page->Redraw(); break;
    // The step applies to the first kind of conversion data, so its field follows that one toggle.
    case kApConvertDataFirstId:
      if (auto* e = page->Widget(kApStepId))
        e->SetState(page->ValueOf(kApConvertDataFirstId) != 0 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
      page->Redraw();
      break;
    // Widgets such as the report toggles also send events here but need no reaction; their values
    // are picked up on saving.
    default: break;
  }
}

// Accepts null, so the result of a failed widget creation can be passed straight in.
void Listen(CGPrimitive* widget, int code, int id) {
  if (!widget) return;
  const SHandler data{id};
  widget->AddEventHandler(code, &OnWidget, sizeof(data), &data);
}

// Copies a text into a fixed field, NUL-terminated and cut to fit.
template <size_t N>
void PutText(char16_t (&field)[N], const CString& text) {
  SetFieldText(field, text.view());
}

}  // namespace

// Maps a split value to the row of SubTable whose finer steps it uses. Several splits share a row
// (21 and 22 both use 16), and unlisted values fall back to row 12. Build, load and save must all
// go through this mapping, since a sub-split is stored as an offset within the row.
int SubSplitRow(int split) {
  switch (split) {
    case 16: return 12;
    case 17: return 13;
    case 20: return 15;
    case 21:
    case 22: return 16;
    case 23:
    case 24: return 17;
    case 25: return 19;
    case 27:
    case 28:
    case 29: return 24;
    default: return 12;
  }
}

// Out-of-range indexes, including the -1 of an empty selection, give 0, the same result as a slot
// without text.
unsigned SubDivisionTextId(int index) {
  return index >= 0 && index < 192 ? SubTable()[static_cast<size_t>(index)] : 0;
}

// Cuts trailing slashes and backslashes and reports whether the text changed. "a/b//" becomes
// "a/b", "//" becomes "/", and "/" or an empty text is left alone with a false result.
bool TrimTrailingPathSeparators(CString& text) {
  std::u16string_view v = text.view();
  size_t n = v.size();
  while (n > 0 && (v[n - 1] == u'\\' || v[n - 1] == u'/')) --n;
  // Without drives a text of separators alone is the root: one separator stays.
  if (n == 0 && !v.empty()) n = 1;
  if (n == v.size()) return false;
  // The shortened part is copied into its own string before the assignment, because v still points
  // into the buffer of text.
  text = CString(std::u16string(v.substr(0, n)));
  return true;
}

CGAPTaskSettingPage::CGAPTaskSettingPage(CGCore* parent, int id)
    : CGSkGroup(parent, id, CG_STATE_ACTIVE, 0, 0, 690, 230, 0, 0, kSectionBack) {}

// The const_cast is there because the lookup goes through a non-const FindById; it lets const
// methods such as SaveTaskSetting reach the widgets.
CGPrimitive* CGAPTaskSettingPage::Widget(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGAPTaskSettingPage*>(this)->FindById(id));
}

// Two different fallbacks: a missing widget reads as 0, while a widget that cannot supply a value
// reads as -1. Callers use -1 to recognise a control with nothing selected, so the two should not
// be merged.
int CGAPTaskSettingPage::ValueOf(int id) const {
  int value = 0;
  if (CGPrimitive* e = Widget(id)) {
    if (e->GetValue(&value) != CG_VALUE_OK) return -1;
  }
  return value;
}

void CGAPTaskSettingPage::SetWidgetState(int id, uint32_t state) const {
  if (CGPrimitive* e = Widget(id)) e->SetState(state);
}

void CGAPTaskSettingPage::SetWidgetValue(int id, int value) const {
  if (CGPrimitive* e = Widget(id)) e->SetValue(value);
}

void CGAPTaskSettingPage::Build() {
  if (built_) return;
  // Set before any widget exists, so a build that stops early on a failed allocation is not
  // repeated. The page then stays partly filled, and the null checks in the other methods cover
  // the gaps.
  built_ = true;
  const int font = CGGetBaseFontSize();
  const CGTextEditStyle style{1, kText, kField, CG_ALIGN_LEFT, font};

  auto* manager = CGNew<CGScrollManager>(this, kApPageScrollManagerId, CG_STATE_ACTIVE, 0, 0, 780, 230, 0, 16, 0,
                                         CG_INHERIT_COLOR);
  if (!CGCheckAlloc(manager, u" (task page)")) return;
  auto* area = CGNew<CGScroll>(manager, kApPageScrollId, CG_STATE_ACTIVE);
  if (auto* bar = CGNew<CGSkTransparentVScrollBar>(manager, kApPageScrollBarId, CG_STATE_ACTIVE, 0, 0, 10, 230, 16))
    bar->CreateParts(1);
  if (!area) return;
  area->SetBackColor(CG_INHERIT_COLOR);
  area->SetContentSize(780, 725);
  auto* body = CGNew<CGSkGroup>(area, kApPageBodyId, CG_STATE_ACTIVE, 0, 0, 780, 1080);
  if (!body) return;
  auto* column = CGNew<CGSkRowColumn>(body, kApPageColumnId, CG_STATE_ACTIVE, 0, 0, 780, 725, 0, 0, CG_INHERIT_COLOR,
                                      CG_LAYOUT_TOP_TO_BOTTOM, 0);
  if (!column) return;
  column->SetMargins(0, 0, 0, 0, 0);

  // Eleven slots, which must match both the length of kApSectionIds and the columns of kShown in
  // Layout. A section that could not be created stays null, and the helpers below skip a null
  // parent.
  CGPrimitive* sections[11]{};
  for (size_t i = 0; i < kApSectionIds.size(); ++i)
    sections[i] = Placed(CGNew<CGSkGroup>(column, kApSectionIds[i], CG_STATE_ACTIVE, 0, 0, 800, kApSectionHeights[i], 0,
                                          1, kSectionBack),
                         0, 0, 800, kApSectionHeights[i]);

  // Captions get id 0, as no other method looks them up. Like the controls they pass through
  // Placed, with the unscaled position given a second time for Layout to scale.
  const auto label = [&](CGPrimitive* parent, const CString& text, int x, int y, int w) {
    if (!parent) return static_cast<CGSkLabel*>(nullptr);
    return Placed(CGNew<CGSkLabel>(parent, 0, CG_STATE_ACTIVE, x, y, w, kRowHeight, 0, 0, CG_INHERIT_COLOR,
                                   CG_ALIGN_LEFT, kText, font, 0, text.c_str()),
                  x, y, w, kRowHeight);
  };
  const auto rowLabel = [&](CGPrimitive* parent, int row, unsigned textId) {
    label(parent, Colon(textId), kLabelX, RowY(row), kLabelWidth);
  };
  struct SOption {
    CString text;
    int x, w;
  };
  // Creates a radio box whose options take the ids directly after the box: id + 1 for the first,
  // id + 2 for the second. Those ids must stay free for it, since UpdateFileKindChoice addresses
  // single options this way. The value of the box is the option's position, counted from 0.
  const auto choice = [&](CGPrimitive* parent, int id, int row, int width, std::vector<SOption> options) {
    if (!parent) return;
    auto* box = Placed(CGNew<CGSkRadioBox>(parent, id, CG_STATE_ACTIVE, kControlX, RowY(row), width, kRowHeight, 0, 0,
                                           CG_INHERIT_COLOR, 0, 0, 0),
                       kControlX, RowY(row), width, kRowHeight);
    if (!box) return;
    for (size_t k = 0; k < options.size(); ++k)
      Placed(CGNew<CGSkRadioIconButton>(box, id + 1 + static_cast<int>(k), CG_STATE_ACTIVE, options[k].x, 0,
                                        options[k].w, kRowHeight, kText, font, options[k].text.c_str(), 4, 13, 13, 0, 0),
             options[k].x, 0, options[k].w, kRowHeight);
    // The start value is set before the handler is attached, so OnWidget does not run against a
    // page that is still being built. The combo boxes below keep the same order.
    box->SetValue(0);
    Listen(box, CG_EVENT_VALUE_CHANGED, id);
  };
  const auto offOn = [&](CGPrimitive* parent, int id, int row) {
    choice(parent, id, row, 340, {{CString(u"OFF"), 0, 160}, {CString(u"ON"), 170, 160}});
  };
  const auto toggle = [&](CGPrimitive* parent, int id, unsigned textId, int x, int y, int w) {
    if (!parent) return;
    auto* t = Placed(CGNew<CGSkTogIconButton>(parent, id, CG_STATE_ACTIVE, x, y, w, kRowHeight, 0, kText, font,
                                              LoadLangString(textId).c_str(), 4, 13, 13, 0, 0),
                     x, y, w, kRowHeight);
    Listen(t, CG_EVENT_VALUE_CHANGED, id);
  };
  // Without a values array the list starts at 0, otherwise at its first value. A count of 0
  // creates an empty list, which is how the printer and paper boxes begin before the printers are
  // read.
  const auto combo = [&](CGPrimitive* parent, int id, int row, int x, int width, int count, const unsigned* ids,
                         const int* values) {
    if (!parent) return;
    auto* c = Placed(CGNew<CGSkComboBox>(parent, id, CG_STATE_ACTIVE, x, RowY(row), width, kRowHeight, 100, kText,
                                         kField, CG_ALIGN_LEFT, font, count, ids, values),
                     x, RowY(row), width, kRowHeight);
    if (c && count > 0) c->SetValue(values ? values[0] : 0);
    Listen(c, CG_EVENT_VALUE_CHANGED, id);
  };
  // Takes limits and a start value but attaches no listener: these fields are read on saving and
  // change nothing else on the page.
  const auto number = [&](CGPrimitive* parent, int id, int x, int y, int width, int digits, int lo, int hi, int v) {
    if (!parent) return;
    Placed(CGNew<CGSkIntValue>(parent, id, CG_STATE_ACTIVE, x, y, width, kRowHeight, style, digits, lo, hi, v), x, y,
           width, kRowHeight);
  };
  const auto button = [&](CGPrimitive* parent, int id, unsigned textId, int x, int y, int width) {
    if (!parent) return;
    Listen(Placed(CGNew<CGSkPushButton>(parent, id, CG_STATE_ACTIVE, x, y, width, kRowHeight, font, textId), x, y,
                  width, kRowHeight),
           CG_EVENT_CLICKED, id);
  };
  const auto text = [&](CGPrimitive* parent, int id, int row, int width, int limit) {
    if (!parent) return;
    Listen(Placed(CGNew<CGSkText>(parent, id, CG_STATE_ACTIVE, kControlX, RowY(row), width, kRowHeight, style, u"",
                                  limit),
                  kControlX, RowY(row), width, kRowHeight),
           CG_EVENT_VALUE_CHANGED, id);
  };
  const auto L = [](unsigned id) { return LoadLangString(id); };

  // On/off
  rowLabel(sections[0], 0, 33101);
  offOn(sections[0], kApOnOffId, 0);
  // Task
  rowLabel(sections[1], 0, 33102);
  text(sections[1], kApTaskNameId, 0, 200, 30);
  rowLabel(sections[1], 1, 2203);
  toggle(sections[1], kApDeviceTqId, 33103, kControlX, RowY(1), 150);
  toggle(sections[1], kApDeviceKtId, 33104, kControlX + 160, RowY(1), 150);
  toggle(sections[1], kApDeviceZyId, 33105, kControlX + 320, RowY(1), 150);
  rowLabel(sections[1], 2, 33115);
  choice(sections[1], kApFileKindId, 2, 510, {{L(33116), 0, 160}, {L(33117), 170, 160}, {L(33190), 340, 160}});
  // Task kind and folders
  rowLabel(sections[2], 0, 33109);
  choice(sections[2], kApTaskTypeId, 0, 500, {{L(33110), 0, 160}, {L(33111), 170, 160}, {L(33112), 340, 190}});
  rowLabel(sections[2], 1, 33106);
  text(sections[2], kApSearchFolderId, 1, 300, 256);
  button(sections[2], kApSearchBrowseId, 33107, 490, RowY(1), 80);
  rowLabel(sections[2], 2, 33108);
  text(sections[2], kApOutputFolderId, 2, 300, 256);
  button(sections[2], kApOutputBrowseId, 33107, 490, RowY(2), 80);
  rowLabel(sections[2], 3, 33191);
  offOn(sections[2], kApSerialPrefixId, 3);
  // Printer
  rowLabel(sections[3], 0, 33122);
  combo(sections[3], kApPrinterId, 0, kControlX, 200, 0, nullptr, nullptr);
  rowLabel(sections[3], 1, 33123);
  combo(sections[3], kApPaperId, 1, kControlX, 200, 0, nullptr, nullptr);
  rowLabel(sections[3], 2, 33124);
  choice(sections[3], kApOrientationId, 2, 340, {{L(33125), 0, 160}, {L(33126), 170, 160}});
  rowLabel(sections[3], 3, 3447);
  choice(sections[3], kApColorModeId, 3, 340, {{L(3474), 0, 160}, {L(3473), 170, 160}});
  // Channel name
  rowLabel(sections[4], 0, 33135);
  static const unsigned kChannelIds[] = {2404, 2532, 2533};
  static const int kChannelValues[] = {0, 1, 2};
  combo(sections[4], kApChannelNameId, 0, kControlX, 100, 3, kChannelIds, kChannelValues);
  // Header and range
  rowLabel(sections[5], 0, 33113);
  button(sections[5], kApHeaderItemId, 10204, kControlX, RowY(0), 100);
  rowLabel(sections[5], 1, 33118);
  choice(sections[5], kApRangeId, 1, 270, {{L(3461), 0, 160}, {L(3463), 170, 100}});
  {
    // Six fields forming a start and an end time, hours, minutes and seconds each. Their ids run
    // on from kApRangeFirstTimeId: offsets 0 to 2 are the start, 3 to 5 the end.
    const int xs[6] = {450, 475, 500, 530, 555, 580};
    const int limits[6] = {23, 59, 59, 23, 59, 59};
    for (int i = 0; i < 6; ++i) number(sections[5], kApRangeFirstTimeId + i, xs[i], RowY(1), 20, 2, 0, limits[i], 0);
    const struct {
      const char16_t* t;
      int x, w;
    } seps[] = {{u":", 470, 5}, {u":", 495, 5}, {u"-", 520, 10}, {u":", 550, 5}, {u":", 575, 5}};
    for (const auto& sep : seps) label(sections[5], CString(sep.t), sep.x, RowY(1), sep.w);
  }
  rowLabel(sections[5], 2, 33121);
  offOn(sections[5], kApStatisticsId, 2);
  // Print/convert types
  rowLabel(sections[6], 0, 33127);
  {
    // Three toggles to a line: number 4 lands in column 1 of row 1, at x 340 and y 30. The
    // position in this array is the id offset, and typeBits in load and save relies on it, so the
    // order cannot change on its own.
    const unsigned ids[6] = {10223, 2835, 33130, 2401, 2421, 2482};
    for (int i = 0; i < 6; ++i)
      toggle(sections[6], kApPrintTypeFirstId + i, ids[i], kControlX + 160 * (i % 3), RowY(i / 3), i == 5 ? 180 : 150);
  }
  // Report kinds
  rowLabel(sections[7], 0, 33133);
  {
    // Toggle i stands for bit i of ReportKinds. The order of the texts therefore decides what a
    // stored bit means, even though the text ids are not ascending.
    const unsigned ids[9] = {3788, 3789, 3790, 3791, 3794, 3795, 3793, 3796, 3810};
    for (int i = 0; i < 9; ++i)
      toggle(sections[7], kApReportKindFirstId + i, ids[i], kControlX + 160 * (i % 3), RowY(i / 3), 150);
  }
  // Page combination
  rowLabel(sections[8], 0, 33180);
  offOn(sections[8], kApPageCombinationId, 0);
  // Graph options
  CGPrimitive* graph = sections[9];
  rowLabel(graph, 0, 3456);
  button(graph, kApSelectGroupId, 10204, kControlX, RowY(0), 100);
  rowLabel(graph, 1, 3428);
  static const unsigned kLineIds[] = {3468, 3469, 3470, 3471, 3472};
  static const int kLineValues[] = {0, 1, 2, 3, 4};
  combo(graph, kApLineThickId, 1, kControlX, 100, 5, kLineIds, kLineValues);
  rowLabel(graph, 2, 33211);
  static const unsigned kZoneIds[] = {33136, 33137, 33138};
  // These values start at 1, unlike the neighbouring lists.
  static const int kZoneValues[] = {1, 2, 3};
  combo(graph, kApYAxisZoneId, 2, kControlX, 100, 3, kZoneIds, kZoneValues);
  rowLabel(graph, 3, 33140);
  number(graph, kApActiveYAxisId, kControlX, RowY(3), 100, 0, 1, 50, 1);
  rowLabel(graph, 4, 3446);
  number(graph, kApYAxisColumnsId, kControlX, RowY(4), 100, 0, 1, 50, 1);
  rowLabel(graph, 5, 3205);
  choice(graph, kApLegendId, 5, 340, {{L(33212), 0, 160}, {L(33213), 170, 160}});
  rowLabel(graph, 6, 33141);
  static const unsigned kLegendIds[] = {3833, 3834, 3835, 3836};
  static const int kLegendValues[] = {0, 1, 2, 3};
  combo(graph, kApLegendPositionId, 6, kControlX, 100, 4, kLegendIds, kLegendValues);
  rowLabel(graph, 7, 3431);
  static const unsigned kFontIds[] = {3822, 3823, 3824, 3825, 3826, 3827, 3828, 3829, 3830, 3831, 3832};
  static const int kFontValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  combo(graph, kApGraphFontId, 7, kControlX, 100, 11, kFontIds, kFontValues);
  rowLabel(graph, 8, 3427);
  choice(graph, kApGraphFormatId, 8, 370, {{L(3464), 0, 160}, {L(3465), 170, 190}});
  // A French locale gets a wider caption for the sub-division, which moves the box behind it from
  // x 425 to x 475.
  const bool french = PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale())) == 0x0C;
  const int subLabelWidth = french ? 120 : 70;
  // Builds a main duration box and its dependent sub-division box. The sub box knows all 192 table
  // entries, and a value set limits it to the six of one row. Set number n belongs to the n-th
  // main value, which is how OnDivisionChanged and LoadTaskSetting find it.
  const auto division = [&](int row, int mainId, int subId, unsigned perId, unsigned subTextId, unsigned labelId) {
    rowLabel(graph, row, labelId);
    auto* main = Placed(CGNew<CGSkComboBoxEx>(graph, mainId, CG_STATE_ACTIVE, kControlX, RowY(row), 100, kRowHeight,
                                              100, kText, kField, CG_ALIGN_LEFT, font, 32, kDurationIds, 1),
                        kControlX, RowY(row), 100, kRowHeight);
    label(graph, L(perId), 285, RowY(row), 40);
    label(graph, L(subTextId), 345, RowY(row), subLabelWidth);
    auto* sub = Placed(CGNew<CGSkComboBoxEx>(graph, subId, CG_STATE_ACTIVE, 345 + subLabelWidth + 10, RowY(row), 100,
                                             kRowHeight, 100, kText, kField, CG_ALIGN_LEFT, font, 192,
                                             SubTable().data(), mainId == kApGridId ? 26 : 11),
                       345 + subLabelWidth + 10, RowY(row), 100, kRowHeight);
    if (!main || !sub) return;
    if (mainId == kApGridId) {
      main->AddValueSet(static_cast<int>(kApGridValues.size()), kApGridValues.data());
      for (int g : kApGridValues) {
        // A grid value is itself the table row: value 12 offers items 72 to 77.
        const int items[6] = {6 * g, 6 * g + 1, 6 * g + 2, 6 * g + 3, 6 * g + 4, 6 * g + 5};
        sub->AddValueSet(6, items);
      }
    } else {
      main->AddValueSet(static_cast<int>(kApSplitValues.size()), kApSplitValues.data());
      for (int s : kApSplitValues) {
        // Splits sharing a row still add a set each. Dropping the duplicates would shift the set
        // numbers away from the positions in kApSplitValues.
        const int r = SubSplitRow(s);
        const int items[6] = {6 * r, 6 * r + 1, 6 * r + 2, 6 * r + 3, 6 * r + 4, 6 * r + 5};
        sub->AddValueSet(6, items);
      }
    }
    main->SelectValueSet(0);
    sub->SelectValueSet(0);
    Listen(main, CG_EVENT_VALUE_CHANGED, mainId);
  };
  division(9, kApGridId, kApSubGridId, 3430, 3441, 3429);
  division(10, kApSplitId, kApSubSplitId, 3444, 3445, 3443);
  // Conversion
  CGPrimitive* conv = sections[10];
  rowLabel(conv, 0, 33142);
  choice(conv, kApOutputFormatId, 0, 340, {{L(33143), 0, 160}, {L(33144), 170, 160}});
  rowLabel(conv, 1, 33145);
  {
    // The fourth toggle wraps to row 2, which is why the next caption is placed on row 3.
    const unsigned ids[4] = {33116, 2401, 2421, 2482};
    for (int i = 0; i < 4; ++i)
      toggle(conv, kApConvertDataFirstId + i, ids[i], kControlX + 160 * (i % 3), RowY(1 + i / 3), i == 3 ? 200 : 150);
  }
  rowLabel(conv, 3, 33146);
  number(conv, kApGroupFromId, kControlX, RowY(3), 100, 0, 1, 60, 1);
  label(conv, CString(u"-"), 287, RowY(3), 10);
  number(conv, kApGroupToId, 300, RowY(3), 100, 0, 1, 60, 50);
  rowLabel(conv, 4, 3386);
  number(conv, kApStepId, kControlX, RowY(4), 100, 0, 1, 32000000, 1);

  // The printers, read once.
  EnumerateTaskPrinters(printers_);
  // List values are indexes into printers_. That vector must keep its order while the list is in
  // use, or a selection would lead to another printer's paper sizes.
  if (auto* printer = CGCast<CGComboBox>(Widget(kApPrinterId))) {
    std::vector<CString> names;
    std::vector<int> values;
    for (size_t i = 0; i < printers_.size(); ++i) {
      names.push_back(printers_[i].name);
      values.push_back(static_cast<int>(i));
    }
    printer->SetItems(static_cast<int>(names.size()), names.data(), values.data());
    // Nothing is selected until a record is loaded, and the paper list follows the printer.
    printer->SetSelectedIndex(-1);
  }
  if (auto* paper = CGCast<CGComboBox>(Widget(kApPaperId))) paper->SetSelectedIndex(-1);
  // Comes last because it works on the tree as it stands; widgets added after this call would be
  // missed.
  ApplyUiFontToTree(this);
}

// Shows the sections of the current page mode, sizes the scrolled content to them and applies the
// font scale. It reads pageMode_, so UpdateTaskMode must have run for the shown sections to match
// the widget values.
void CGAPTaskSettingPage::Layout() {
  const int s = Scale();
  // The sections of the page mode.
  static constexpr bool kShown[5][11] = {
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1},
      {1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0}, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}};
  // Keeps the row index inside kShown. Mode 0 is task off, 1 data files printed or sent to PDF, 2
  // data files converted, and 3 and 4 the other file kinds.
  const int mode = std::clamp(pageMode_, 0, 4);
  contentHeight_ = 0;
  for (size_t i = 0; i < kApSectionIds.size(); ++i) {
    SetWidgetState(kApSectionIds[i], kShown[mode][i] ? CG_STATE_ACTIVE : 0);
    if (kShown[mode][i]) contentHeight_ += kApSectionHeights[i];
  }
  // The third task option starts at x 340, so a width of 320 ends before it and 500 includes its
  // start.
  taskChoiceWidth_ = mode >= 3 ? 320 : 500;
  // In these stored rectangles right and bottom hold the width and height, not the far edges. The
  // originals stay unscaled, so repeated layouts do not add up.
  for (auto& [element, r] : placed_) {
    int width = r.right;
    if (element->GetId() == kApTaskTypeId) width = taskChoiceWidth_;
    element->SetPosSize(r.left * s, r.top * s, width * s, r.bottom * s);
  }
  // The third option lies outside a narrow Task choice: not offered.
  SetWidgetState(kApTaskConvertOptionId, taskChoiceWidth_ == 500 ? CG_STATE_ACTIVE : 0);

  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  // contentHeight_ is a sum of unscaled section heights: 600 at scale 2 gives 1200 here, and a
  // body height of 1210.
  const int h = contentHeight_ * s;
  if (auto* manager = CGCast<CGScrollManager>(Widget(kApPageScrollManagerId))) {
    manager->SetPosSize(0, 0, width, height);
    manager->SetBarThickness(16 * s);
    if (CGScroll* area = manager->GetScrollArea()) area->SetContentSize(width, h);
  }
  if (CGPrimitive* body = Widget(kApPageBodyId)) body->SetPosSize(0, 0, width, std::max(h + 10, 1080));
  if (CGPrimitive* column = Widget(kApPageColumnId)) column->SetPosSize(0, 0, width, h);
  // The base layout runs after the sizes above are set, so that it works with the new ones.
  CGSkGroup::Layout();
}

void CGAPTaskSettingPage::SetBodyState(uint32_t state) { SetWidgetState(kApPageBodyId, state); }

// Sets the hint of the enclosing tab to the task name on two lines, or clears it for an empty
// name. Without a tab page above this one nothing happens.
void CGAPTaskSettingPage::ShowNameHint() {
  auto* tab = CGCast<CGPrimitive>(CGFindAncestor(this, &CGTabPage::kClassDesc));
  if (!tab) return;
  const CString name = EntryText(CGCast<CGSkText>(Widget(kApTaskNameId)));
  tab->SetHintText(name.IsEmpty() ? CString() : name + u"\n" + name);
}

// When the third device kind is the sole one chosen, the file kind goes back to option 0 and the
// other two options are shown inactive. Any other combination, including none chosen, leaves all
// three available.
void CGAPTaskSettingPage::UpdateFileKindChoice() {
  const bool onlyZy = ValueOf(kApDeviceZyId) == 1 && ValueOf(kApDeviceTqId) != 1 && ValueOf(kApDeviceKtId) != 1;
  if (onlyZy) SetWidgetValue(kApFileKindId, 0);
  SetWidgetState(kApFileKindId + 1, CG_STATE_ACTIVE);
  SetWidgetState(kApFileKindId + 2, onlyZy ? CG_STATE_VISIBLE : CG_STATE_ACTIVE);
  SetWidgetState(kApFileKindId + 3, onlyZy ? CG_STATE_VISIBLE : CG_STATE_ACTIVE);
}

// Derives the page mode from the on/off, file kind and task type widgets, then sets the printer
// controls for the task. It may change the task type widget and refills the paper list, so
// LoadTaskSetting calls it before restoring the stored printer and paper.
void CGAPTaskSettingPage::UpdateTaskMode() {
  const bool on = ValueOf(kApOnOffId) == 1;
  const int kind = ValueOf(kApFileKindId);
  if (!on) {
    pageMode_ = 0;
  } else if (kind == 0) {
    pageMode_ = ValueOf(kApTaskTypeId) == kTaskTypeConvert ? 2 : 1;
  } else {
    // Conversion is available for file kind 0 only, so the choice drops back to printing before
    // the narrower layout hides that option.
    if (ValueOf(kApTaskTypeId) == kTaskTypeConvert) SetWidgetValue(kApTaskTypeId, kTaskTypePrint);
    pageMode_ = kind == 1 ? 3 : 4;
  }
  // Read again here because the branch above may just have replaced the type.
  const int task = ValueOf(kApTaskTypeId);
  if (task == kTaskTypePrint) {
    for (int id : {kApPrinterId, kApPaperId, kApOrientationId, kApColorModeId}) SetWidgetState(id, CG_STATE_ACTIVE);
    SetWidgetState(kApSerialPrefixId, CG_STATE_VISIBLE);
    // With no printer selected the value is -1, and the paper sizes of the first printer are
    // offered instead.
    FillPaperSizes(std::max(0, ValueOf(kApPrinterId)));
  } else if (task == kTaskTypePdf) {
    SetWidgetState(kApPrinterId, CG_STATE_VISIBLE);
    for (int id : {kApPaperId, kApOrientationId, kApColorModeId, kApSerialPrefixId}) SetWidgetState(id, CG_STATE_ACTIVE);
    // PDF output uses the paper sizes of the PDF printer, whatever the inactive printer box shows.
    FillPdfPrinterPaperSizes();
  } else {
    for (int id : {kApPrinterId, kApPaperId, kApOrientationId, kApColorModeId}) SetWidgetState(id, CG_STATE_VISIBLE);
    SetWidgetState(kApSerialPrefixId, CG_STATE_ACTIVE);
  }
}

// Line, axis and legend options serve both graph kinds, font and format need trend, and the splits
// need circular. Options that do not apply stay visible but inactive.
void CGAPTaskSettingPage::UpdateGraphOptionStates(bool trend, bool circular) {
  const uint32_t either = trend || circular ? CG_STATE_ACTIVE : CG_STATE_VISIBLE;
  for (int id : {kApLineThickId, kApYAxisZoneId, kApActiveYAxisId, kApYAxisColumnsId, kApLegendId})
    SetWidgetState(id, either);
  for (int id : {kApGraphFontId, kApGraphFormatId}) SetWidgetState(id, trend ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  for (int id : {kApSplitId, kApSubSplitId}) SetWidgetState(id, circular ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  SetWidgetState(kApSelectGroupId, CG_STATE_ACTIVE);
  // These two calls read the toggles themselves rather than the parameters, so the toggles must
  // already hold their new values when this method runs.
  UpdateLegendPositionState();
  UpdateGridState();
}

// Legend option 0 means the legend is drawn, so a position can be chosen only then and with at
// least one graph type on.
void CGAPTaskSettingPage::UpdateLegendPositionState() {
  const bool graphs = ValueOf(kApPrintTypeFirstId) == 1 || ValueOf(kApPrintTypeFirstId + 2) == 1;
  SetWidgetState(kApLegendPositionId, graphs && ValueOf(kApLegendId) == 0 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

void CGAPTaskSettingPage::UpdateGridState() {
  const bool on = ValueOf(kApPrintTypeFirstId) == 1 && ValueOf(kApGraphFormatId) == 1;
  for (int id : {kApGridId, kApSubGridId}) SetWidgetState(id, on ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

// Offers the sub-divisions that fit the new main value and keeps the chosen duration where
// possible. Matching goes by text, because the same duration has a different index in each row.
// Going from split 16 to 17 moves from row 12 to 13, so 1 minute changes from item 74 to item 81.
void CGAPTaskSettingPage::OnDivisionChanged(bool split) {
  auto* main = CGCast<CGComboBoxEx>(Widget(split ? kApSplitId : kApGridId));
  auto* sub = CGCast<CGComboBoxEx>(Widget(split ? kApSubSplitId : kApSubGridId));
  if (!main || !sub) return;
  int value = 0;
  main->GetValue(&value);
  const int position = split ? PositionIn(kApSplitValues, value) : PositionIn(kApGridValues, value);
  // A main value missing from the list gives -1 and falls back to the first set.
  sub->SelectValueSet(std::max(position, 0));
  const unsigned shown = SubDivisionTextId(sub->GetSelectedIndex());
  const std::vector<int> offered = sub->OfferedItems();
  // The first offered item is the fallback when the old duration is not in the new row. An empty
  // offer gives -1.
  int chosen = offered.empty() ? -1 : offered.front();
  for (int item : offered)
    if (shown != 0 && SubDivisionTextId(item) == shown) {
      chosen = item;
      break;
    }
  sub->SetValue(chosen);
}

// Replaces the paper list with that of one printer and keeps the current size if the new printer
// offers it, otherwise taking the first size. An index outside printers_ clears the list and the
// selection.
void CGAPTaskSettingPage::FillPaperSizes(int index) {
  auto* paper = CGCast<CGComboBox>(Widget(kApPaperId));
  if (!paper) return;
  int current = -1;
  // The size must be read before SetItems replaces the list that it belongs to.
  if (paper->GetValue(&current) != CG_VALUE_OK) current = -1;
  if (index < 0 || index >= static_cast<int>(printers_.size())) {
    paper->SetItems(0, nullptr, nullptr);
    paper->SetSelectedIndex(-1);
    return;
  }
  const SAPPrinterEntry& entry = printers_[static_cast<size_t>(index)];
  std::vector<int> values(entry.paperIds.begin(), entry.paperIds.end());
  paper->SetItems(static_cast<int>(values.size()), entry.paperNames.data(), values.data());
  if (values.empty()) {
    paper->SetSelectedIndex(-1);
    return;
  }
  paper->SetValue(entry.Offers(current) ? current : values.front());
}

// When no PDF printer is known, or it is not among the listed printers, the paper list stays as it
// is.
void CGAPTaskSettingPage::FillPdfPrinterPaperSizes() {
  const CString pdf = GetPdfPrinterName();
  for (size_t i = 0; i < printers_.size(); ++i)
    if (!pdf.IsEmpty() && printers_[i].name == pdf) {
      FillPaperSizes(static_cast<int>(i));
      return;
    }
}

// Restores printer and paper from the record. With no stored name the first printer is taken, with
// A4 if it offers that. A printer that is not found leaves both boxes without a selection.
void CGAPTaskSettingPage::SelectPrinterFromSetting(const SAPTaskSetting& record) {
  auto* printer = CGCast<CGComboBox>(Widget(kApPrinterId));
  auto* paper = CGCast<CGComboBox>(Widget(kApPaperId));
  if (!printer || !paper) return;
  CString name = FieldText(record.PrinterName);
  const auto find = [&](const CString& n) {
    for (size_t i = 0; i < printers_.size(); ++i)
      if (printers_[i].name == n) return static_cast<int>(i);
    return -1;
  };
  if (name.IsEmpty()) {
    printer->SetValue(0);
    FillPaperSizes(0);
    paper->SetSelectedIndex(-1);
    if (!printers_.empty() && printers_[0].Offers(kPaperA4)) paper->SetValue(kPaperA4);
    return;
  }
  const int shown = find(name);
  if (shown >= 0) printer->SetValue(shown);
  // For PDF the box keeps showing the stored printer, but from here on the paper sizes are those
  // of the PDF printer.
  if (record.TaskType == kTaskTypePdf) name = GetPdfPrinterName();
  const int i = find(name);
  if (i < 0) {
    printer->SetSelectedIndex(-1);
    paper->SetSelectedIndex(-1);
    return;
  }
  if (record.TaskType == kTaskTypePrint || record.TaskType == kTaskTypeConvert)
    FillPaperSizes(i);
  else if (record.TaskType == kTaskTypePdf)
    FillPdfPrinterPaperSizes();
  paper->SetValue(kPaperA4);  // no selection when the list lacks it
  // The stored size overrides the A4 set just before, provided this printer offers it; otherwise
  // the A4 attempt stands.
  if (printers_[static_cast<size_t>(i)].Offers(record.PaperSize)) paper->SetValue(record.PaperSize);
}

// Fills the page from a record. The order matters, since mode, printer and sub-division steps
// depend on widgets set earlier. The record is not only read: an unknown file kind is corrected in
// it.
void CGAPTaskSettingPage::LoadTaskSetting(SAPTaskSetting& r) {
  std::copy(std::begin(r.PrintGroups), std::end(r.PrintGroups), groups_.begin());
  // The page keeps this pointer, so the record must outlive its use here. The header dialog edits
  // the items directly in the record, unlike groups_, which is a copy until saved.
  headerItems_ = &r.HeaderItems;
  SetWidgetValue(kApOnOffId, r.TaskOn != 0 ? 1 : 0);
  if (CGPrimitive* e = Widget(kApTaskNameId)) e->SetEditText(FieldText(r.TaskName));
  ShowNameHint();
  SetWidgetValue(kApDeviceTqId, (r.DeviceKinds & kDeviceKindTq) ? 1 : 0);
  SetWidgetValue(kApDeviceKtId, (r.DeviceKinds & kDeviceKindKt) ? 1 : 0);
  SetWidgetValue(kApDeviceZyId, (r.DeviceKinds & kDeviceKindZy) ? 1 : 0);
  UpdateFileKindChoice();
  if (r.FileKind > kFileKindManual) r.FileKind = kFileKindData;
  SetWidgetValue(kApFileKindId, static_cast<int>(r.FileKind));
  SetWidgetValue(kApTaskTypeId, r.TaskType > kTaskTypeConvert ? kTaskTypePrint : r.TaskType);
  // Needs the on/off, file kind and task type set above. It also refills the paper list, so the
  // stored printer and paper are selected after it.
  UpdateTaskMode();
  if (CGPrimitive* e = Widget(kApSearchFolderId)) e->SetEditText(FieldText(r.SearchFolder));
  if (CGPrimitive* e = Widget(kApOutputFolderId)) e->SetEditText(FieldText(r.OutputFolder));
  SetWidgetValue(kApSerialPrefixId, r.SerialNoPrefix != 0 ? 1 : 0);
  SelectPrinterFromSetting(r);
  // The record holds 1 or 2 while the choice holds 0 or 1; saving turns option 0 back into 1 and
  // option 1 into 2.
  SetWidgetValue(kApOrientationId, r.Orientation == 1 ? 0 : 1);
  SetWidgetValue(kApColorModeId, r.ColorPrint != 0 ? 1 : 0);
  SetWidgetValue(kApChannelNameId, static_cast<int>(r.ChannelNameKind));
  // Stored flag and option run opposite ways: a set flag selects option 0. The legend below works
  // the same way.
  SetWidgetValue(kApRangeId, r.RangeAll != 0 ? 0 : 1);
  for (int i = 0; i < 3; ++i) {
    SetWidgetValue(kApRangeFirstTimeId + i, r.RangeStart[i]);
    SetWidgetValue(kApRangeFirstTimeId + 3 + i, r.RangeEnd[i]);
  }
  SetWidgetValue(kApStatisticsId, r.Statistics != 0 ? 1 : 0);
  // Toggles 3 to 5 use bits 16 to 18: a value of 0x10005 switches on toggles 0, 2 and 3.
  // SaveTaskSetting holds the same table, and both must change together.
  const int typeBits[6] = {0, 1, 2, 16, 17, 18};
  for (int i = 0; i < 6; ++i) SetWidgetValue(kApPrintTypeFirstId + i, (r.PrintTypes >> typeBits[i]) & 1);
  for (int i = 0; i < 9; ++i) SetWidgetValue(kApReportKindFirstId + i, (r.ReportKinds >> i) & 1);
  SetWidgetValue(kApPageCombinationId, r.PageCombination != 0 ? 1 : 0);
  SetWidgetValue(kApLineThickId, r.LineThick);
  SetWidgetValue(kApYAxisZoneId, static_cast<int>(r.YAxisZone));
  SetWidgetValue(kApActiveYAxisId, r.ActiveYAxisNo);
  SetWidgetValue(kApYAxisColumnsId, r.YAxisColumnNum);
  SetWidgetValue(kApLegendId, r.Legend != 0 ? 0 : 1);
  SetWidgetValue(kApLegendPositionId, static_cast<int>(r.LegendPosition));
  SetWidgetValue(kApGraphFontId, static_cast<int>(r.GraphFontSize));
  SetWidgetValue(kApGraphFormatId, r.PrintGraphFormat == 1 ? 1 : 0);
  if (auto* grid = CGCast<CGComboBoxEx>(Widget(kApGridId))) grid->SetValue(r.GraphGrid);
  if (auto* sub = CGCast<CGComboBoxEx>(Widget(kApSubGridId))) {
    // The set is chosen before the value so that the item belongs to the offered row. Grid 12 with
    // sub-grid 3 gives item 75, the 30 second text.
    sub->SelectValueSet(std::max(PositionIn(kApGridValues, r.GraphGrid), 0));
    sub->SetValue(6 * r.GraphGrid + r.GraphSubGrid);
  }
  if (auto* split = CGCast<CGComboBoxEx>(Widget(kApSplitId))) split->SetValue(r.CircularSplit);
  if (auto* sub = CGCast<CGComboBoxEx>(Widget(kApSubSplitId))) {
    sub->SelectValueSet(std::max(PositionIn(kApSplitValues, r.CircularSplit), 0));
    // The stored offset counts within the shared row: split 21 with offset 2 gives 6 * 16 + 2 =
    // 98, the 10 minute text.
    sub->SetValue(6 * SubSplitRow(r.CircularSplit) + r.CircularSubSplit);
  }
  SetWidgetValue(kApOutputFormatId, r.OutputFormat != 0 ? 1 : 0);
  for (int i = 0; i < 4; ++i) SetWidgetValue(kApConvertDataFirstId + i, (r.ConvertData >> i) & 1);
  SetWidgetValue(kApGroupFromId, static_cast<int>(r.ConvertGroupFrom));
  SetWidgetValue(kApGroupToId, static_cast<int>(r.ConvertGroupTo));
  SetWidgetValue(kApStepId, static_cast<int>(r.ConvertStep));
  // Enable rules.
  for (int i = 0; i < 6; ++i)
    SetWidgetState(kApRangeFirstTimeId + i, r.RangeAll == 1 ? CG_STATE_VISIBLE : CG_STATE_ACTIVE);
  UpdateGraphOptionStates((r.PrintTypes & 1) != 0, (r.PrintTypes & 4) != 0);
  UpdateLegendPositionState();
  UpdateGridState();
  SetWidgetState(kApStepId, (r.ConvertData & 1) ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

// Writes the widget values into a record, which need not be the loaded one. Some fields keep their
// old content when a list shows nothing, so the record passed in should already hold sensible
// values.
void CGAPTaskSettingPage::SaveTaskSetting(SAPTaskSetting& r) const {
  std::copy(groups_.begin(), groups_.end(), std::begin(r.PrintGroups));
  // When saving into the loaded record the items are already in place, and copying them would be a
  // self-assignment.
  if (headerItems_ && headerItems_ != &r.HeaderItems) r.HeaderItems = *headerItems_;
  r.TaskOn = ValueOf(kApOnOffId) == 1 ? 1 : 0;
  PutText(r.TaskName, EntryText(CGCast<CGSkText>(Widget(kApTaskNameId))));
  uint32_t kinds = 0;
  if (ValueOf(kApDeviceTqId) == 1) kinds |= kDeviceKindTq;
  if (ValueOf(kApDeviceKtId) == 1) kinds |= kDeviceKindKt;
  if (ValueOf(kApDeviceZyId) == 1) kinds |= kDeviceKindZy;
  r.DeviceKinds = kinds;
  // A choice without a value reads as -1 and is stored as 0, the first option.
  r.FileKind = static_cast<uint32_t>(std::max(0, ValueOf(kApFileKindId)));
  r.TaskType = static_cast<uint8_t>(std::max(0, ValueOf(kApTaskTypeId)));
  PutText(r.SearchFolder, EntryText(CGCast<CGSkText>(Widget(kApSearchFolderId))));
  PutText(r.OutputFolder, EntryText(CGCast<CGSkText>(Widget(kApOutputFolderId))));
  r.SerialNoPrefix = ValueOf(kApSerialPrefixId) == 1 ? 1 : 0;
  CString printer;
  // The name is taken only when the index points at a real entry. Otherwise an empty name is
  // stored, which a later load treats as a request for the first printer.
  if (auto* e = CGCast<CGComboBox>(Widget(kApPrinterId)))
    if (e->GetSelectedIndex() >= 0 && e->GetSelectedIndex() < e->GetItemCount()) e->GetEditText(&printer);
  PutText(r.PrinterName, printer);
  r.PaperSize = static_cast<int16_t>(ValueOf(kApPaperId));
  r.Orientation = ValueOf(kApOrientationId) == 1 ? 2 : 1;
  r.ColorPrint = ValueOf(kApColorModeId) == 1 ? 1 : 0;
  // A drop-down that shows nothing (the record held a value outside its list) leaves its field.
  const auto keep = [this](int id, auto& field) {
    const int value = ValueOf(id);
    // The decltype of a reference parameter is itself a reference, so it is stripped to cast to
    // the plain field type, whatever its width.
    if (value >= 0) field = static_cast<std::remove_reference_t<decltype(field)>>(value);
  };
  keep(kApChannelNameId, r.ChannelNameKind);
  r.RangeAll = ValueOf(kApRangeId) == 0 ? 1 : 0;
  for (int i = 0; i < 3; ++i) {
    r.RangeStart[i] = static_cast<uint8_t>(ValueOf(kApRangeFirstTimeId + i));
    r.RangeEnd[i] = static_cast<uint8_t>(ValueOf(kApRangeFirstTimeId + 3 + i));
  }
  r.Statistics = ValueOf(kApStatisticsId) == 1 ? 1 : 0;
  const int typeBits[6] = {0, 1, 2, 16, 17, 18};
  uint32_t types = 0;
  for (int i = 0; i < 6; ++i)
    if (ValueOf(kApPrintTypeFirstId + i) == 1) types |= 1u << typeBits[i];
  r.PrintTypes = types;
  uint32_t reports = 0;
  for (int i = 0; i < 9; ++i)
    if (ValueOf(kApReportKindFirstId + i) == 1) reports |= 1u << i;
  r.ReportKinds = reports;
  r.PageCombination = ValueOf(kApPageCombinationId) == 1 ? 1 : 0;
  keep(kApLineThickId, r.LineThick);
  keep(kApYAxisZoneId, r.YAxisZone);
  r.ActiveYAxisNo = static_cast<int16_t>(ValueOf(kApActiveYAxisId));
  r.YAxisColumnNum = static_cast<int16_t>(ValueOf(kApYAxisColumnsId));
  r.Legend = ValueOf(kApLegendId) == 0 ? 1 : 0;
  keep(kApLegendPositionId, r.LegendPosition);
  keep(kApGraphFontId, r.GraphFontSize);
  r.PrintGraphFormat = static_cast<int16_t>(ValueOf(kApGraphFormatId));
  keep(kApGridId, r.GraphGrid);
  // Must follow the grid line above, because the offset is taken against the grid just stored:
  // item 75 with grid 12 gives 75 - 72 = 3.
  if (ValueOf(kApSubGridId) >= 0) r.GraphSubGrid = static_cast<int16_t>(ValueOf(kApSubGridId) - 6 * r.GraphGrid);
  keep(kApSplitId, r.CircularSplit);
  // The reverse of the load step, using the row of the split just stored; item 98 with split 21
  // gives 2.
  if (ValueOf(kApSubSplitId) >= 0)
    r.CircularSubSplit = static_cast<int16_t>(ValueOf(kApSubSplitId) - 6 * SubSplitRow(r.CircularSplit));
  r.OutputFormat = ValueOf(kApOutputFormatId) == 1 ? 1 : 0;
  uint32_t data = 0;
  for (int i = 0; i < 4; ++i)
    if (ValueOf(kApConvertDataFirstId + i) == 1) data |= 1u << i;
  r.ConvertData = data;
  r.ConvertGroupFrom = static_cast<uint32_t>(ValueOf(kApGroupFromId));
  r.ConvertGroupTo = static_cast<uint32_t>(ValueOf(kApGroupToId));
  r.ConvertStep = static_cast<uint32_t>(ValueOf(kApStepId));
}

// The dialog works on its own groups, and groups_ changes only on OK. The record itself follows
// with the next SaveTaskSetting. If runGroupDialog is set, it runs in place of the modal dialog.
void CGAPTaskSettingPage::SelectGroups() {
  CAPSelectGroupDialog dialog(GetHostWindow());
  dialog.SetGroups(groups_.data());
  const int result = runGroupDialog ? runGroupDialog(dialog) : dialog.DoModal();
  if (result == IDOK) dialog.GetGroups(groups_.data());
}

// Does nothing until a record has been loaded. On OK the items go straight through the pointer
// into that record, without waiting for a save.
void CGAPTaskSettingPage::SelectHeaderItems() {
  if (!headerItems_) return;
  CAPHeaderItemDialog dialog(GetHostWindow());
  dialog.SetHeaderItems(*headerItems_);
  const int result = runHeaderDialog ? runHeaderDialog(dialog) : dialog.DoModal();
  if (result == IDOK) dialog.GetHeaderItems(*headerItems_);
}

// Lets the user pick a folder for one of the two folder fields, starting from its present text.
// The field is left untouched when the dialog is cancelled or returns an empty or unchanged path.
void CGAPTaskSettingPage::BrowseTaskFolder(int fieldId) {
  if (!GetHostWindow()) return;
  CGPrimitive* field = Widget(fieldId);
  if (!field) return;
  const CString current = EntryText(CGCast<CGSkText>(field));
  SFolderRequest request;
  request.initialFolder = current;
  CString chosen;
  if (!SystemFolderDialog().Show(request, chosen) || chosen.IsEmpty()) return;
  if (chosen == current) return;
  field->SetEditText(chosen);
  field->Redraw();
}

}  // namespace ost
