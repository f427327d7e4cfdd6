/*
 * Builds and runs a sheet in which the user edits, row by row, how channels are drawn: axis
 * sharing, scale, zone, trip lines, grid and colours. Build creates the columns and a two-row
 * toolbar under ids from g_ids, and RegisterHandlers then routes their events to two static
 * callbacks that work on the current row or the selected rows. ToolDefs and LayoutDefs tie toolbar
 * items, widths and visibility flags to columns, so sizing, alignment and the saved layout share
 * the same tables. Rows enter and leave as SChannelDispParam records, written first and validated
 * afterwards, because a row may use another row's axis. Ids and hooks are process-wide.
 */
#include "screens/settings/DisplaySetting.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/lang/LangStrings.h"
#include "model/data/ChannelSettings.h"
#include "platform/WideFormat.h"
#include "resources/ResourceIds.h"
#include "screens/settings/DisplaySettingGadgets.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Choices.h"
#include "ui/sheet/Toggles.h"
#include "ui/skin/Containers.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

// The position in this table matters: code addresses a control by its entry and looks the id up
// afterwards, with entries 33 to 63 being the toolbar buttons. The closing 0 stands for an entry
// without a control; Build, ColumnById and ToolItem pass over an id of 0.
const int kGroupSettingControlIds[kDisplaySettingIdCount] = {
    2822, 2845, 2848, 2816, 2817, 2818, 2819, 2820, 2821, 2823, 2824, 2825, 2826, 2827, 2828, 2829, 2830,
    2831, 2832, 2833, 2834, 2835, 2836, 2837, 2838, 2839, 2840, 2841, 2842, 2843, 2844, 2846, 2847, 2858,
    2859, 2860, 2861, 2862, 2863, 2864, 2865, 2866, 2867, 2868, 2869, 2870, 2871, 2872, 2873, 2874, 2875,
    2876, 2877, 2878, 2879, 2880, 2881, 2882, 2883, 2884, 2885, 2886, 2887, 2888, 0};

namespace {

constexpr COLORREF kPanelColor = 0x025E5E5E;
// COLORREF holds 0x00BBGGRR, so 0x0000FF is red. Rows take the colours by index modulo 16: row 16
// gets the first colour again.
constexpr COLORREF kRowPalette[16] = {0x0000FF, 0x008000, 0xFF0000, 0xE22B8A, 0x2A2AA5, 0x00A5FF,
                                      0x32CD9A, 0xE6D8AD, 0xEE82EE, 0x808080, 0x00FF00, 0xFFFF00,
                                      0x8B0000, 0x00FFFF, 0xC0C0C0, 0x800080};
constexpr COLORREF kTripColors[kDispTripCount] = {0x0000FF, 0xFF0000, 0x0080FF, 0xFF8000};
// Bounds what the scale, trip and grid columns accept and what RoundDownToNiceStep returns.
constexpr double kValueLimit = 1e16;
// Serves as the smallest grid interval and as the tolerance below which two values count as equal.
constexpr double kTiny = 1e-16;
// The widest a stored column may be: the toolbar rows' width in the Large mode.
constexpr int64_t kMaxStoredWidth = 2 * 10400;

// The ids in use, shared by all instances. Controls receive their id when Build creates them and
// some are later searched by the id found here, so a change through SetControlIds has to come
// before Build.
int g_ids[kDisplaySettingIdCount] = {
    2822, 2845, 2848, 2816, 2817, 2818, 2819, 2820, 2821, 2823, 2824, 2825, 2826, 2827, 2828, 2829, 2830,
    2831, 2832, 2833, 2834, 2835, 2836, 2837, 2838, 2839, 2840, 2841, 2842, 2843, 2844, 2846, 2847, 2858,
    2859, 2860, 2861, 2862, 2863, 2864, 2865, 2866, 2867, 2868, 2869, 2870, 2871, 2872, 2873, 2874, 2875,
    2876, 2877, 2878, 2879, 2880, 2881, 2882, 2883, 2884, 2885, 2886, 2887, 2888, 0};
// The three hooks are process-wide and may stay null. Without a picker a click on a channel cell
// does nothing; without scale hooks fixed values are used.
ChannelPickerHook g_picker = nullptr;
DefaultScaleHook g_scaleMin = nullptr;
DefaultScaleHook g_scaleMax = nullptr;

const DisplaySettingColumnTexts& ColumnTexts() { return CGGetDisplaySettingStyleRecord()->columnTexts; }
const DisplaySettingTipTexts& TipTexts() { return CGGetDisplaySettingStyleRecord()->tipTexts; }
const DisplaySettingChoiceTexts& ChoiceTexts() { return CGGetDisplaySettingStyleRecord()->choiceTexts; }

// A trip line takes four consecutive entries: group, toggle, value, colour. For k = 2 the toggle
// is entry kIdTripBase + 9.
int TripGroup(int k) { return kIdTripBase + 4 * k; }   // k = 0 to 3
int TripToggle(int k) { return kIdTripBase + 4 * k + 1; }
int TripValue(int k) { return kIdTripBase + 4 * k + 2; }
int TripColor(int k) { return kIdTripBase + 4 * k + 3; }
constexpr int kToolCorner = 63;
// A trip line takes three consecutive button entries, so k = 3 gives 57, 58 and 59, just below the
// grid toggle button at 60.
int ToolTripToggle(int k) { return 48 + 3 * k; }
int ToolTripValue(int k) { return 49 + 3 * k; }
int ToolTripColor(int k) { return 50 + 3 * k; }

// Where a column lies: an entry of the control-id table, or a fixed id (negative entry).
struct ColumnRef {
  int entry;
  int fixedId;
  // Resolves the id at the time of the call. The cached tables below therefore hold entries rather
  // than ids and follow a later SetControlIds.
  int Id() const { return entry >= 0 ? g_ids[entry] : fixedId; }
};
ColumnRef Entry(int e) { return {e, 0}; }
ColumnRef Fixed(int id) { return {-1, id}; }

// The toolbar kinds whose icons the skin gives.
enum ToolKind { kGroupUnit = 0, kGroupUnitScale = 1, kCopy = 2, kIncrement = 3, kToggle = 4, kDefault = 5 };

// One toolbar item: the column it lies under, its row (0 buttons, 1 paste toggles), what it is
// (the id-table entry of a button, the mask index of a toggle) and its Normal width.
struct ToolDef {
  ColumnRef under;
  int row;
  int item;
  int width;
  int kind;
};

// Lists the items in left-to-right order, which is the order in which Build creates the columns.
// In each toolbar row the Normal widths under a column add up to the width of that column: the
// axis number's buttons take 25 + 30 + 45 = 100, the title's 30 + 120 = 150. A new column needs
// items here with a matching sum, or the toolbar drifts out of line with the columns to its right.
std::vector<ToolDef> MakeToolDefs() {
  std::vector<ToolDef> d = {
      {Entry(kIdChannel), 0, 33, 140, kIncrement},   {Entry(kIdAxisNo), 0, 34, 25, kDefault},
      {Entry(kIdAxisNo), 0, 35, 30, kGroupUnit},     {Entry(kIdAxisNo), 0, 36, 45, kGroupUnitScale},
      {Entry(kIdMode), 0, 37, 90, kCopy},            {Entry(kIdType), 0, 38, 80, kCopy},
      {Entry(kIdTitle), 0, 39, 30, kToggle},         {Entry(kIdTitle), 0, 40, 120, kCopy},
      {Entry(kIdForm), 0, 41, 40, kToggle},          {Fixed(kMeterFirstId), 0, 42, 40, kCopy},
      {Fixed(kMeterSecondId), 0, 43, 40, kCopy},     {Entry(kIdScaleMin), 0, 44, 80, kDefault},
      {Entry(kIdScaleMax), 0, 45, 80, kDefault},     {Entry(kIdGridToggle), 0, 60, 30, kToggle},
      {Entry(kIdGridValue), 0, 61, 70, kCopy},       {Entry(kIdZoneMin), 0, 46, 40, kCopy},
      {Entry(kIdZoneMax), 0, 47, 40, kCopy},         {Entry(kIdColor), 0, 62, 50, kDefault},
  };
  for (int k = 0; k < kDispTripCount; ++k) {
    d.push_back({Entry(TripToggle(k)), 0, ToolTripToggle(k), 30, kToggle});
    d.push_back({Entry(TripValue(k)), 0, ToolTripValue(k), 70, kDefault});
    d.push_back({Entry(TripColor(k)), 0, ToolTripColor(k), 50, kDefault});
  }
  // The item numbers of the second row are the mask indices that WriteRow and ValidateRow test.
  // Index 0, the show flag, is missing here because its toggle sits in the corner under the row
  // header.
  const ToolDef second[] = {
      {Entry(kIdChannel), 1, 1, 140, kToggle},    {Entry(kIdAxisNo), 1, 2, 100, kToggle},
      {Entry(kIdMode), 1, 3, 90, kToggle},        {Entry(kIdType), 1, 4, 80, kToggle},
      {Entry(kIdTitle), 1, 5, 150, kToggle},      {Entry(kIdForm), 1, 6, 40, kToggle},
      {Fixed(kMeterBoxId), 1, 7, 80, kToggle},    {Entry(kIdScaleMin), 1, 8, 80, kToggle},
      {Entry(kIdScaleMax), 1, 9, 80, kToggle},    {Entry(kIdGridToggle), 1, 24, 30, kToggle},
      {Entry(kIdGridValue), 1, 25, 70, kToggle},  {Entry(kIdZoneMin), 1, 10, 40, kToggle},
      {Entry(kIdZoneMax), 1, 11, 40, kToggle},    {Entry(kIdColor), 1, 26, 50, kToggle},
  };
  for (const ToolDef& t : second) d.push_back(t);
  // The trip lines take mask indices 12 to 23, three for each line; the grid and the colour follow
  // with 24 to 26.
  for (int k = 0; k < kDispTripCount; ++k) {
    d.push_back({Entry(TripToggle(k)), 1, 12 + 3 * k, 30, kToggle});
    d.push_back({Entry(TripValue(k)), 1, 13 + 3 * k, 70, kToggle});
    d.push_back({Entry(TripColor(k)), 1, 14 + 3 * k, 50, kToggle});
  }
  return d;
}

const std::vector<ToolDef>& ToolDefs() {
  static const std::vector<ToolDef> defs = MakeToolDefs();
  return defs;
}

// The paste toggles have no entry in the id table; their ids run on from kPasteToggleBaseId by
// mask index, which lets PasteToggle find them by plain addition.
int ToolId(const ToolDef& t) { return t.row == 0 ? g_ids[t.item] : kPasteToggleBaseId + t.item; }

// The 37 elements of the column layout, in record order, with their Normal widths.
struct LayoutDef {
  ColumnRef ref;
  int width;
  int visibility;  // the visibility flag of a column group, -1 for other elements
};

// The order is part of the stored layout: GetSheetInfo and ApplySheetInfo use the position here as
// the index into the record. Inserting or moving an element makes an older record apply its widths
// to the wrong columns, and the number of elements has to agree with kDisplaySettingLayoutCount.
std::vector<LayoutDef> MakeLayoutDefs() {
  std::vector<LayoutDef> d = {
      {Fixed(kRowHeaderId), 48, -1},   {Entry(kIdChannel), 140, 0},    {Entry(kIdYAxisGroup), 420, 1},
      {Entry(kIdAxisNo), 100, -1},     {Entry(kIdMode), 90, -1},       {Entry(kIdType), 80, -1},
      {Entry(kIdTitle), 150, -1},      {Entry(kIdForm), 40, 2},        {Fixed(kMeterBoxId), 80, 3},
      {Fixed(kMeterFirstId), 40, -1},  {Fixed(kMeterSecondId), 40, -1}, {Entry(kIdScaleGroup), 160, 4},
      {Entry(kIdScaleMin), 80, -1},    {Entry(kIdScaleMax), 80, -1},   {Entry(kIdZoneGroup), 80, 5},
      {Entry(kIdZoneMin), 40, -1},     {Entry(kIdZoneMax), 40, -1},
  };
  for (int k = 0; k < kDispTripCount; ++k) {
    // The trip groups take visibility flags 6 to 9; the grid follows with 10 and the colour with
    // 11.
    d.push_back({Entry(TripGroup(k)), 150, 6 + k});
    d.push_back({Entry(TripToggle(k)), 30, -1});
    d.push_back({Entry(TripValue(k)), 70, -1});
    d.push_back({Entry(TripColor(k)), 50, -1});
  }
  d.push_back({Entry(kIdGridGroup), 100, 10});
  d.push_back({Entry(kIdGridToggle), 30, -1});
  d.push_back({Entry(kIdGridValue), 70, -1});
  d.push_back({Entry(kIdColor), 50, 11});
  return d;
}

const std::vector<LayoutDef>& LayoutDefs() {
  static const std::vector<LayoutDef> defs = MakeLayoutDefs();
  return defs;
}

// The column groups with a visibility flag, in flag order.
ColumnRef VisibilityGroup(int flag) {
  // The position is the flag number, so this list must agree with the visibility values in
  // MakeLayoutDefs and with the order of visible_.
  static const ColumnRef groups[kDisplaySettingVisibilityCount] = {
      Entry(kIdChannel),  Entry(kIdYAxisGroup), Entry(kIdForm),   Fixed(kMeterBoxId),
      Entry(kIdScaleGroup), Entry(kIdZoneGroup), Entry(TripGroup(0)), Entry(TripGroup(1)),
      Entry(TripGroup(2)), Entry(TripGroup(3)), Entry(kIdGridGroup), Entry(kIdColor)};
  return groups[flag];
}

// Width limits for user resizing, by Normal minimum and maximum.
struct Limits {
  int minimum;
  int maximum;
};
// Returns Normal sizes; ApplyModeSizes multiplies them by the mode factor. Narrow toggle and
// colour columns get a smaller minimum than the general 40.
Limits LimitsOf(const ColumnRef& ref) {
  const int id = ref.Id();
  if (ref.entry == kIdForm || ref.entry == kIdGridToggle) return {30, 400};
  for (int k = 0; k < kDispTripCount; ++k) {
    if (ref.entry == TripToggle(k)) return {30, 400};
    if (ref.entry == TripColor(k)) return {20, 400};
  }
  if (ref.entry == kIdColor) return {20, 400};
  // Half of the meter box's maximum of 400, since the two radio columns share the box equally.
  if (id == kMeterSecondId) return {40, 200};
  if (id == kRowHeaderId) return {48, 400};
  return {40, 400};
}

// "Trip%d" of the column-title table with the line's number; a text whose conversions are not
// those of the built-in one is not used as a format.
CString TripTitle(int k) {
  const CString& format = ColumnTexts().tripFormat;
  // The title text is replaceable, so its conversions are compared with those of "Trip%d" before
  // it is used as a format; a text with, say, %s would read an argument that is not there. An
  // empty or unsuitable text falls back to the string table. k counts from 0 and the title from 1.
  if (!format.IsEmpty() && CheckFormatSpecs(format.c_str(), u"Trip%d")) {
    return CString(FormatWide(format.c_str(), k + 1).c_str());
  }
  CString text;
  FormatLangString(&text, IDS_FMT_TRIP, k + 1);
  return text;
}

// The row label format of the string table ("W%02d") in the 64-bit form the row-number column
// takes: the one integer conversion gets the 64-bit size. Null when the text is not such a format.
CString RowNumberFormat(unsigned id) {
  const CString text = LoadLangString(id);
  std::vector<CString> specs;
  CollectFormatSpecs(text.c_str(), specs);
  // Exactly one conversion ending in d is accepted, because the column passes a single integer.
  if (specs.size() != 1 || specs[0].IsEmpty() || specs[0][specs[0].GetLength() - 1] != u'd') return CString();
  const std::u16string s = text.str();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u'%') continue;
    // A doubled percent sign is literal text and is stepped over, so that the search reaches the
    // real conversion.
    if (i + 1 < s.size() && s[i + 1] == u'%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < s.size() && (s[j] == u'-' || s[j] == u'+' || s[j] == u' ' || s[j] == u'#' || s[j] == u'0')) ++j;
    while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') ++j;
    // I64 goes between the width and the d: "W%02d" becomes "W%02I64d". A conversion with
    // something else before the d, such as a precision or a size prefix, does not get here and
    // yields the null string.
    if (j < s.size() && s[j] == u'd') return CString((s.substr(0, j) + u"I64" + s.substr(j)).c_str());
    return CString();
  }
  return CString();
}

// Sizes in the tables are Normal sizes; a mode other than Normal doubles them.
int ModeFactor() { return CGFontSizeType::IsNormal() ? 1 : 2; }

// The data given to both static callbacks. For OnCellEvent, what is a CellWhat code; for
// OnToolClicked it is the id-table entry of the button.
struct HandlerData {
  CGDisplaySetting* self;
  int what;
};

// Codes of the cell handlers.
enum CellWhat {
  kOnType,
  kOnScale,
  kOnZone,
  kOnGridBefore,
  kOnGridStored,
  kOnForm,
  kOnAxis,
  kOnAxisOpens,
  kOnChannelClick,
  kOnResize,
  kOnShown,
};

// Answers -1 for an element that is not a column, which OnCellEvent then treats as no row.
int64_t CurrentRowOf(const CGPrimitive* element) {
  const auto* column = CGCast<CGSheetArray>(element);
  return column ? column->GetCurrentRow() : -1;
}

}  // namespace

// ---- The 1-2-5 rounding

double RoundDownToNiceStep(double x) {
  // Written as a negated comparison so that NaN, which fails every comparison, also ends here
  // instead of reaching log10. Zero and negative input give kTiny as well.
  if (!(x >= kTiny)) return kTiny;
  if (x > kValueLimit) return kValueLimit;
  // Splits x into a power of ten and a leading digit: 37 gives e = 1, p = 10 and d = 3, so the
  // result is 20.
  int e = static_cast<int>(std::floor(std::log10(x)));
  double p = std::pow(10.0, e);
  int d = static_cast<int>(x / p);
  // log10 rounds up just below a power of ten (the leading digit then reads 0) and may round
  // down just above one (it reads 10): take the neighbouring power instead.
  if (d <= 0) {
    p = std::pow(10.0, --e);
    d = static_cast<int>(x / p);
  } else if (d >= 10) {
    p = std::pow(10.0, ++e);
    d = static_cast<int>(x / p);
  }
  // Digits 3 and 4 fall back to 2, and 5 to 9 to 5, so the step is not raised above x: 0.8 becomes
  // 0.5 and 4 becomes 2. The clamp keeps the factor between 1 and 5 should the digit still be off
  // after the correction.
  const int m = (d == 3 || d == 4) ? 2 : std::min(std::max(d, 1), 5);
  return p * m;
}

// ---- The layout record

void PackDisplaySettingLayout(const SDisplaySettingLayout& layout, SSheetDispParamInfo* entry) {
  entry->columnCount = kDisplaySettingLayoutCount;
  for (int i = 0; i < kDisplaySettingLayoutCount; ++i) {
    // State and width share one 64-bit value, state in the low half and width in the high half:
    // state 3 with width 140 gives 0x0000008C00000003. The cast through uint32_t stops a negative
    // state from being sign-extended into the width.
    const uint64_t low = static_cast<uint32_t>(layout.state[i]);
    const uint64_t high = static_cast<uint64_t>(static_cast<uint32_t>(layout.width[i])) << 32;
    entry->widths[i] = static_cast<int64_t>(high | low);
  }
}

bool UnpackDisplaySettingLayout(const SSheetDispParamInfo& entry, SDisplaySettingLayout* layout) {
  // A record with another number of columns is refused as a whole, since its positions could not
  // be matched to LayoutDefs. The output is left untouched in that case.
  if (entry.columnCount != kDisplaySettingLayoutCount) return false;
  layout->count = kDisplaySettingLayoutCount;
  for (int i = 0; i < kDisplaySettingLayoutCount; ++i) {
    const uint64_t v = static_cast<uint64_t>(entry.widths[i]);
    // The way through uint32_t restores the bits as they were packed, including a negative number.
    layout->state[i] = static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFFu));
    layout->width[i] = static_cast<int32_t>(static_cast<uint32_t>(v >> 32));
  }
  return true;
}

// ---- Process-wide tables

void CGDisplaySetting::SetControlIds(const int (&ids)[kDisplaySettingIdCount]) {
  std::copy(std::begin(ids), std::end(ids), std::begin(g_ids));
}
const int* CGDisplaySetting::GetControlIds() { return g_ids; }
void CGDisplaySetting::SetColumnTitles(const DisplaySettingColumnTexts& texts) {
  CGGetDisplaySettingStylePort()->SetDisplaySettingColumnTexts(texts);
}
void CGDisplaySetting::SetToolTexts(const DisplaySettingTipTexts& texts) {
  CGGetDisplaySettingStylePort()->SetDisplaySettingTipTexts(texts);
}
void CGDisplaySetting::SetChoiceTexts(const DisplaySettingChoiceTexts& texts) {
  CGGetDisplaySettingStylePort()->SetDisplaySettingChoiceTexts(texts);
}
void CGDisplaySetting::LoadTexts() {
  DisplaySettingTexts texts;
  CGLoadDisplaySettingTexts(&texts);
  ApplyDisplaySettingTexts(texts);
}
// The hooks apply to the sheets that exist already as well, because they are read at the moment of
// use. Passing null switches a hook off.
void CGDisplaySetting::SetChannelPickerHook(ChannelPickerHook hook) { g_picker = hook; }
void CGDisplaySetting::SetDefaultScaleMinHook(DefaultScaleHook hook) { g_scaleMin = hook; }
void CGDisplaySetting::SetDefaultScaleMaxHook(DefaultScaleHook hook) { g_scaleMax = hook; }

// ---- Construction

CGDisplaySetting::CGDisplaySetting(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                   const SDisplaySettingVisibility* visibility, bool digitalType)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, kPanelColor), digitalType_(digitalType) {
  // Stands in when the caller passes no visibility record. The constructor just stores the flags;
  // the sheet and its columns come with Build, and until then the row count is 0 and the column
  // lookups return null.
  const SDisplaySettingVisibility all;
  const SDisplaySettingVisibility& v = visibility ? *visibility : all;
  std::copy(std::begin(v.shown), std::end(v.shown), std::begin(visible_));
}

CGDisplaySetting::~CGDisplaySetting() = default;

namespace {
constexpr int kFixedColumnIds[4] = {kRowHeaderId, kMeterBoxId, kMeterFirstId, kMeterSecondId};
}  // namespace

// Looks in the two caches first and then searches the sheet. The search matters inside Build,
// where the caches are not filled until the columns have been created.
CGSheetArray* CGDisplaySetting::ColumnById(int id) const {
  if (!sheet_ || id == 0) return nullptr;
  for (int i = 0; i < 4; ++i) {
    if (kFixedColumnIds[i] == id && fixedColumns_[i]) return fixedColumns_[i];
  }
  for (int e = 0; e < kDisplaySettingIdCount; ++e) {
    if (columns_[e] && columns_[e]->GetId() == id) return columns_[e];
  }
  return CGCast<CGSheetArray>(sheet_->FindById(id));
}

// Takes an entry of the id table, not an id. An entry out of range gives null, so callers test the
// result rather than the entry.
CGSheetArray* CGDisplaySetting::Column(int entry) const {
  if (entry < 0 || entry >= kDisplaySettingIdCount) return nullptr;
  return columns_[entry] ? columns_[entry] : ColumnById(g_ids[entry]);
}

// Finds a toolbar button by entry with a search through the sheet on each call; buttons are not
// cached as the columns are.
CGPrimitive* CGDisplaySetting::ToolItem(int entry) const {
  if (!sheet_ || entry < 0 || entry >= kDisplaySettingIdCount || g_ids[entry] == 0) return nullptr;
  return CGCast<CGPrimitive>(sheet_->FindById(g_ids[entry]));
}

CGPrimitive* CGDisplaySetting::PasteToggle(int maskIndex) const {
  if (!sheet_ || maskIndex < 0 || maskIndex >= kDisplaySettingPasteCount) return nullptr;
  return CGCast<CGPrimitive>(sheet_->FindById(kPasteToggleBaseId + maskIndex));
}

void CGDisplaySetting::Build(int rows) {
  // A second call does nothing, so the number of rows is settled by the first one.
  if (sheet_) return;
  rows = std::max(rows, 0);
  const int fs = fontSize_;
  const DisplaySettingColumnTexts& ct = ColumnTexts();
  const DisplaySettingChoiceTexts& ch = ChoiceTexts();
  // 1. The dynamic sheet with its transparent bars and its column header.
  sheet_ = new CGSkDynSheet(this, 0, CG_STATE_ACTIVE, 0, 0, static_cast<int>(GetWidth()),
                            static_cast<int>(GetHeight()), 1, 10, rows, 16);
  auto* screen = new CGSkSheetScreen(sheet_, 0, CG_STATE_ACTIVE);
  auto* vBar = new CGSkTransparentVScrollBar(sheet_, 0, 0, 0, 0, 0, 0, 10);
  auto* hBar = new CGSkTransparentHScrollBar(sheet_, 0, 0, 0, 0, 0, 0, 10);
  vBar->CreateParts(1);
  hBar->CreateParts(1);
  auto* header = new CGSkDynSColumn(sheet_, 0, CG_STATE_ACTIVE, 30);
  header->CreateHideButton(11, 11, 4, 0, 0);
  // 2. The row header.
  const CString rowFormat = RowNumberFormat(static_cast<unsigned>(ch.waveNumberFormatId));
  const CString rowTitle = LoadLangString(static_cast<unsigned>(ct.numberId));
  auto* rowHeader = new CGSkSCheckIconLine(sheet_, kRowHeaderId, CG_STATE_ACTIVE, 1, 48, 1, fs, rowTitle.c_str(), 1,
                                           rowFormat.c_str(), 0, 0, 0, 0, 0);
  rowHeader->SetWidthLimits(48, 400);
  // 3. The title bar with one show button per column group.
  auto* titleBar = new CGSkDynSTitleBar(sheet_, g_ids[kIdTitleBar], CG_STATE_ACTIVE, 0, 0, 0, 20);
  {
    CString hints[12];
    // The titles follow the order in which the columns are created below: channel, axis, form,
    // meter, scale, grid, zone, colour, then the trip lines. This differs from the order of the
    // visibility flags, where the trip lines come before the grid. The meter has no title, so its
    // hint is just the leading line break.
    const CString groupTitles[12] = {ct.channel, ct.yAxis, ct.form, CString(), ct.scale, ct.grid, ct.zone, ct.color};
    for (int i = 0; i < 8; ++i) hints[i] = CString(u"\n") + groupTitles[i];
    for (int k = 0; k < kDispTripCount; ++k) {
      hints[8 + k] = CString(u"\n") + TripTitle(k);
    }
    titleBar->CreateShowButtons(12, hints, 11, 11, 4, 0, 0);
  }
  // 4, 5. The toolbar area with its two rows, and the corner under the row header.
  BuildToolBar(14);
  // 6. The columns.
  const auto titled = [](const CString& t) { return t.c_str(); };
  auto* channel = new CGDSSkSValueButtons(screen, g_ids[kIdChannel], CG_STATE_ACTIVE, 1, 140, 1, 1, fs,
                                          titled(ct.channel));
  for (int r = 0; r < rows; ++r) {
    // Rows start without a channel. The number in the cell is an index into the channel table and
    // -1 stands for none.
    channel->SetRowInt(r, -1);
    channel->SetRowText(r, ch.none);
  }
  auto* yGroup = new CGSGroup(screen, g_ids[kIdYAxisGroup], CG_STATE_ACTIVE, 1, 420, 1, fs, titled(ct.yAxis), 1);
  auto* axisNo = new CGSkSComboBoxsEx(yGroup, g_ids[kIdAxisNo], CG_STATE_ACTIVE, 1, 100, 1, 200, fs,
                                      titled(ct.yAxisNo), 0, nullptr, nullptr, 0);
  {
    std::vector<CString> labels(static_cast<size_t>(rows));
    std::vector<int> values(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      // The label counts from 1 while the stored value is the row index from 0, so the first entry
      // carries the value 0.
      FormatLangString(&labels[static_cast<size_t>(r)], static_cast<unsigned>(ch.yAxisNumberFormatId), r + 1);
      values[static_cast<size_t>(r)] = r;
    }
    axisNo->SetItemsFromTexts(rows, labels.data(), values.data());
    axisNo->SetAllItemsShown(3);
    // At the start each row owns its axis, which is expressed by a row naming itself. The other
    // axis methods rely on this form.
    for (int r = 0; r < rows; ++r) axisNo->SetRowInt(r, r);
  }
  const unsigned modeIds[2] = {static_cast<unsigned>(ch.detailId), static_cast<unsigned>(ch.compactId)};
  new CGSkSCyclicLabels(yGroup, g_ids[kIdMode], CG_STATE_ACTIVE, 1, 90, 1, fs, titled(ct.mode), 2, modeIds);
  const unsigned typeIds[3] = {static_cast<unsigned>(ch.linearId), static_cast<unsigned>(ch.logId),
                               static_cast<unsigned>(ch.digitalId)};
  // The Digital choice is the last of the three texts, so leaving it out means passing 2 instead
  // of 3. ReloadTexts has to use the same count.
  new CGSkSCyclicLabels(yGroup, g_ids[kIdType], CG_STATE_ACTIVE, 1, 80, 1, fs, titled(ct.yAxisType),
                        digitalType_ ? 3 : 2, typeIds);
  new CGDSSkSCheckTexts(yGroup, g_ids[kIdTitle], CG_STATE_ACTIVE, 1, 150, 1, fs, titled(ct.yAxisTitle), 30);
  const unsigned formIds[2] = {static_cast<unsigned>(ch.fFormId), static_cast<unsigned>(ch.eFormId)};
  new CGSkSCyclicLabels(screen, g_ids[kIdForm], CG_STATE_ACTIVE, 1, 40, 1, fs, titled(ct.form), 2, formIds);
  auto* meter = new CGSKSRadioBoxs(screen, kMeterBoxId, CG_STATE_ACTIVE, 1, 80, 1, fs, u"");
  auto* meterFirst = new CGSkSMeterRadioButtons(meter, kMeterFirstId, CG_STATE_ACTIVE, 1, 40, 1, fs, u"", 1);
  // The first radio column cannot be dragged by itself; AlignAfterResize keeps the two columns at
  // equal halves.
  meterFirst->SetResizable(false);
  new CGSkSMeterRadioButtons(meter, kMeterSecondId, CG_STATE_ACTIVE, 1, 40, 1, fs, u"", 0);
  auto* scale = new CGSGroup(screen, g_ids[kIdScaleGroup], CG_STATE_ACTIVE, 1, 160, 1, fs, titled(ct.scale), 1);
  new CGSkSValues(scale, g_ids[kIdScaleMin], CG_STATE_ACTIVE, 1, 80, 1, fs, titled(ct.minimum), -kValueLimit,
                  kValueLimit);
  new CGSkSValues(scale, g_ids[kIdScaleMax], CG_STATE_ACTIVE, 1, 80, 1, fs, titled(ct.maximum), -kValueLimit,
                  kValueLimit);
  auto* grid = new CGSGroup(screen, g_ids[kIdGridGroup], CG_STATE_ACTIVE, 1, 100, 1, fs, titled(ct.grid), 1);
  new CGSkSTogIconButtons(grid, g_ids[kIdGridToggle], CG_STATE_ACTIVE, 1, 30, 1, fs, u"", 0, 0, 0, 0, 0);
  new CGSkSValues(grid, g_ids[kIdGridValue], CG_STATE_ACTIVE, 1, 70, 1, fs, titled(ct.value), -kValueLimit,
                  kValueLimit);
  auto* zone = new CGSGroup(screen, g_ids[kIdZoneGroup], CG_STATE_ACTIVE, 1, 80, 1, fs, titled(ct.zone), 1);
  auto* zoneMin = new CGSkSValues(zone, g_ids[kIdZoneMin], CG_STATE_ACTIVE, 1, 40, 1, fs, titled(ct.minimum), 0, 99);
  auto* zoneMax = new CGSkSValues(zone, g_ids[kIdZoneMax], CG_STATE_ACTIVE, 1, 40, 1, fs, titled(ct.maximum), 1, 100);
  // Zone values keep one decimal. SetRowDecimals leaves the two zone columns out, so the channel's
  // decimals do not alter this.
  for (int r = 0; r < rows; ++r) {
    zoneMin->SetRowDecimals(r, 1);
    zoneMax->SetRowDecimals(r, 1);
  }
  std::vector<COLORREF> palette(static_cast<size_t>(rows));
  // The palette has one colour for each row and repeats after 16.
  for (int r = 0; r < rows; ++r) palette[static_cast<size_t>(r)] = kRowPalette[r % 16];
  new CGSColors(screen, g_ids[kIdColor], CG_STATE_ACTIVE, 1, 50, 1, fs, titled(ct.color), rows, palette.data());
  for (int k = 0; k < kDispTripCount; ++k) {
    const CString title = TripTitle(k);
    auto* trip = new CGSGroup(screen, g_ids[TripGroup(k)], CG_STATE_ACTIVE, 1, 150, 1, fs, title.c_str(), 1);
    new CGSkSTogIconButtons(trip, g_ids[TripToggle(k)], CG_STATE_ACTIVE, 1, 30, 1, fs, u"", 0, 0, 0, 0, 0);
    new CGSkSValues(trip, g_ids[TripValue(k)], CG_STATE_ACTIVE, 1, 70, 1, fs, titled(ct.value), -kValueLimit,
                    kValueLimit);
    new CGSColors(trip, g_ids[TripColor(k)], CG_STATE_ACTIVE, 1, 50, 1, fs, titled(ct.color), rows, palette.data());
  }
  for (int e = 0; e < kDisplaySettingIdCount; ++e) {
    // Fills the cache once the columns exist. Entries that belong to buttons are not columns, so
    // the cast leaves them null.
    if (g_ids[e] != 0) columns_[e] = CGCast<CGSheetArray>(sheet_->FindById(g_ids[e]));
  }
  for (int i = 0; i < 4; ++i) fixedColumns_[i] = CGCast<CGSheetArray>(sheet_->FindById(kFixedColumnIds[i]));
  // 7. Width limits.
  for (const LayoutDef& l : LayoutDefs()) {
    // The limits are Normal sizes here; ApplyModeSizes sets them again with the mode's factor.
    if (CGSheetArray* c = ColumnById(l.ref.Id())) {
      const Limits lim = LimitsOf(l.ref);
      c->SetWidthLimits(lim.minimum, lim.maximum);
    }
  }
  // 8. The handlers.
  RegisterHandlers();
  // 9. The visibility flags.
  ApplyVisibility();
  // 10. The grid and the trip lines 3 and 4 start collapsed.
  for (int entry : {static_cast<int>(kIdGridGroup), TripGroup(2), TripGroup(3)}) {
    // Collapsing changes the column's shown state and not visible_, so ApplySheetInfo may open
    // these groups again from a stored layout.
    if (CGSheetArray* c = Column(entry)) sheet_->ShowColumn(c->GetIndex(), 0);
  }
  // Comes last because it writes texts into columns that must exist by now.
  ReloadTexts();
}

// Creates the toolbar as the sheet's footer and the corner beside it. The items get no position of
// their own here; the two row containers lay them out from left to right in the order of ToolDefs.
void CGDisplaySetting::BuildToolBar(int rowHeight) {
  const CGDisplaySettingStyleRecord& styles = *CGGetDisplaySettingStyleRecord();
  const DisplaySettingTipTexts& tips = TipTexts();
  toolBar_ = new CGDSToolBarScroll(sheet_, 0, CG_STATE_ACTIVE);
  sheet_->SetFooter(toolBar_);
  toolBar_->SetPosSize(0, 0, 10400, 2 * rowHeight);
  toolBar_->SetBackColor(kPanelColor);
  // 1670 is the sum of the Normal widths of one toolbar row with nothing hidden.
  // UpdateToolBarContent replaces it when widths or visibility change.
  toolBar_->SetContentSize(1670, 2 * rowHeight);
  for (int r = 0; r < 2; ++r) {
    rows_[r] = new CGSkRowColumn(toolBar_, 0, CG_STATE_ACTIVE, 0, r * rowHeight, 10400, rowHeight, 0, 1,
                                 kPanelColor, CG_LAYOUT_LEFT_TO_RIGHT, 0);
  }
  // The hints of the first row by entry.
  CString hints[kDisplaySettingIdCount];
  const CString firstTen[10] = {tips.showHide, tips.increment, tips.restoreDefault, tips.groupByUnit,
                                tips.groupByUnitAndScale, tips.copy, tips.copyMode, tips.titleMode,
                                tips.copyType, tips.typeForm};
  hints[kToolCorner] = firstTen[0];
  // Places texts 1 to 9 at entries 33 to 41; text 0 belongs to the corner button and was set
  // before the loop.
  for (int i = 1; i < 10; ++i) hints[32 + i] = firstTen[i];
  // The hints of the two meter buttons come from the string table, and an id of 0 or less leaves
  // the button without a hint.
  if (tips.tipId1 > 0) LoadLangString(static_cast<unsigned>(tips.tipId1), &hints[42]);
  if (tips.tipId2 > 0) LoadLangString(static_cast<unsigned>(tips.tipId2), &hints[43]);
  hints[44] = tips.rowTips[0];
  hints[45] = tips.rowTips[1];
  hints[46] = tips.rowTips[2];
  hints[47] = tips.rowTips[3];
  for (int k = 0; k < kDispTripCount; ++k) {
    hints[ToolTripToggle(k)] = tips.rowTips[4];
    hints[ToolTripValue(k)] = tips.rowTips[5];
    hints[ToolTripColor(k)] = tips.rowTips[6];
  }
  hints[60] = tips.rowTips[7];
  hints[61] = tips.rowTips[8];
  hints[62] = tips.rowTips[9];

  // Creates a first-row button with the id of its entry; the kind selects the icon in the skin's
  // toolbar record. An entry without hint text gets no hint at all.
  const auto makeButton = [&](CGCore* parent, int entry, int x, int y, int width, int kind) {
    const ToolBarIconEntry& icon = styles.toolBar[kind];
    auto* b = new CGSkColorizeIconBtn(parent, g_ids[entry], CG_STATE_ACTIVE, x, y, width, rowHeight, 0,
                                      CG_IMAGE_STRIP | 4, icon.width, icon.height, icon.maskId);
    if (!hints[entry].IsEmpty()) b->SetHintText(hints[entry]);
    return b;
  };
  const auto makeToggle = [&](CGCore* parent, int mask, int x, int y, int width) {
    return new CGDSSkTogChangableIcon(parent, kPasteToggleBaseId + mask, CG_STATE_ACTIVE, x, y, width, rowHeight,
                                      CGDSSkTogChangableIcon::kOverlayStyle, 0, 0, 0, 0, 0, 1);
  };
  for (const ToolDef& t : ToolDefs()) {
    if (t.row == 0) {
      makeButton(rows_[0], t.item, 0, 0, t.width, t.kind);
    } else {
      makeToggle(rows_[1], t.item, 0, 0, t.width);
    }
  }
  corner_ = new CGGroup(sheet_, 0, CG_STATE_ACTIVE, 0, 0, 48, 2 * rowHeight, 0, 1, kPanelColor);
  sheet_->SetFooterCorner(corner_);
  // The button is created before the toggle, and ApplyModeSizes depends on that: it puts the
  // corner's first child at the top and the other one below it.
  makeButton(corner_, kToolCorner, 0, 0, 48, kToggle);
  makeToggle(corner_, 0, 0, rowHeight, 48);
}

// Needs the finished columns and toolbar, and has to run before ApplyVisibility, whose events are
// handled through what is registered here. A missing element is skipped.
void CGDisplaySetting::RegisterHandlers() {
  const auto on = [this](CGPrimitive* element, int code, int what) {
    if (!element) return;
    const HandlerData data{this, what};
    element->AddEventHandler(code, &CGDisplaySetting::OnCellEvent, sizeof(data), &data);
  };
  for (const ToolDef& t : ToolDefs()) {
    // The paste toggles get no handler; their values are read when PasteRows runs.
    if (t.row != 0) continue;
    if (CGPrimitive* b = ToolItem(t.item)) {
      const HandlerData data{this, t.item};
      b->AddEventHandler(CG_EVENT_CLICKED, &CGDisplaySetting::OnToolClicked, sizeof(data), &data);
    }
  }
  // The corner button is not part of ToolDefs and is therefore registered separately.
  if (CGPrimitive* b = ToolItem(kToolCorner)) {
    const HandlerData data{this, kToolCorner};
    b->AddEventHandler(CG_EVENT_CLICKED, &CGDisplaySetting::OnToolClicked, sizeof(data), &data);
  }
  on(Column(kIdType), CG_EVENT_VALUE_CHANGED, kOnType);
  on(Column(kIdScaleMin), CG_EVENT_VALUE_CHANGED, kOnScale);
  on(Column(kIdScaleMax), CG_EVENT_VALUE_CHANGED, kOnScale);
  on(Column(kIdZoneMin), CG_EVENT_VALUE_CHANGED, kOnZone);
  on(Column(kIdZoneMax), CG_EVENT_VALUE_CHANGED, kOnZone);
  // The grid value needs two events: the first saves the old interval before the commit, the
  // second checks the new one and may put the old one back.
  on(Column(kIdGridValue), CG_EVENT_BEFORE_COMMIT, kOnGridBefore);
  on(Column(kIdGridValue), CG_EVENT_VALUE_CHANGED, kOnGridStored);
  on(Column(kIdForm), CG_EVENT_VALUE_CHANGED, kOnForm);
  on(Column(kIdAxisNo), CG_EVENT_VALUE_CHANGED, kOnAxis);
  on(Column(kIdAxisNo), CG_EVENT_EDIT_BEGINS, kOnAxisOpens);
  on(Column(kIdChannel), CG_EVENT_CLICKED, kOnChannelClick);
  for (const LayoutDef& l : LayoutDefs()) {
    CGSheetArray* c = ColumnById(l.ref.Id());
    on(c, CG_EVENT_COLUMN_RESIZED, kOnResize);
    // Listening to groups with a flag is enough, because AlignAfterShow also covers the columns
    // inside a group.
    if (l.visibility >= 0) on(c, CG_EVENT_COLUMN_SHOWN, kOnShown);
  }
}

// Carries the constructor's flags over to the column groups. The event is fired by hand after the
// state is set, so that AlignAfterShow hides or shows the matching toolbar items.
void CGDisplaySetting::ApplyVisibility() {
  for (int f = 0; f < kDisplaySettingVisibilityCount; ++f) {
    CGSheetArray* c = ColumnById(VisibilityGroup(f).Id());
    if (!c) continue;
    c->SetState(visible_[f] ? CG_STATE_ACTIVE : 0);
    c->FireEvent(CG_EVENT_COLUMN_SHOWN);
  }
}

// The numbers in the switch are the button entries of MakeToolDefs; a button added there needs a
// case here. A negative argument to CopyColumn or ToggleColumn is a fixed id with its sign
// reversed.
void CGDisplaySetting::OnToolClicked(CGPrimitive* element, int code, void* data) {
  const auto* d = static_cast<const HandlerData*>(data);
  CGDisplaySetting* self = d->self;
  const int e = d->what;
  switch (e) {
    case kToolCorner: self->ToggleShow(); return;
    case 33: self->Increment(); return;
    case 34: self->AxisDefault(); return;
    case 35: self->GroupByUnit(false); return;
    case 36: self->GroupByUnit(true); return;
    case 37: self->CopyColumn(kIdMode); return;
    case 38: self->CopyColumn(kIdType); return;
    case 39: self->ToggleColumn(kIdTitle); return;
    case 40: self->CopyColumn(kIdTitle); return;
    case 41: self->ToggleColumn(kIdForm); return;
    // Both meter buttons copy the box, since the choice between the two radio columns is one value
    // held by the box.
    case 42:
    case 43: self->CopyColumn(-kMeterBoxId); return;
    case 44: self->ScaleDefault(false); return;
    case 45: self->ScaleDefault(true); return;
    case 46: self->CopyColumn(kIdZoneMin); return;
    case 47: self->CopyColumn(kIdZoneMax); return;
    case 60: self->ToggleColumn(kIdGridToggle); return;
    case 61: self->CopyColumn(kIdGridValue); return;
    case 62: self->ColorDefault(); return;
    default: break;
  }
  // The trip buttons are matched by computation: entry 52 is ToolTripValue(1), so it resets the
  // value of the second trip line.
  for (int k = 0; k < kDispTripCount; ++k) {
    if (e == ToolTripToggle(k)) self->ToggleColumn(TripToggle(k));
    if (e == ToolTripValue(k)) self->TripValueDefault(k);
    if (e == ToolTripColor(k)) self->TripColorDefault(k);
  }
}

void CGDisplaySetting::OnCellEvent(CGPrimitive* element, int code, void* data) {
  const auto* d = static_cast<const HandlerData*>(data);
  CGDisplaySetting* self = d->self;
  // The clamp comes before the narrowing to int. A row beyond the end becomes the row count and a
  // missing row stays -1, so both fail the range test below.
  const int row = static_cast<int>(std::clamp<int64_t>(CurrentRowOf(element), -1, self->GetRowCount()));
  const bool inRange = row >= 0 && row < self->GetRowCount();
  switch (d->what) {
    // A new scale is treated like a new type because the grid interval must not exceed the scale's
    // span.
    case kOnType:
    case kOnScale:
      if (inRange) self->UpdateTypeDependents(row, row);
      break;
    case kOnZone:
      if (inRange) {
        self->FixZone(row);
        self->RedrawColumns();
      }
      break;
    // Keeps the interval as it was before the edit in gridBeforeEdit_, from where
    // OnGridIntervalStored takes it back if the new one is rejected; -1 marks that no value could
    // be read.
    case kOnGridBefore: {
      double v = -1;
      auto* c = CGCast<CGSheetArray>(element);
      if (!c || !inRange || c->GetValue(&v) != CG_VALUE_OK) v = -1;
      self->gridBeforeEdit_ = v;
      break;
    }
    case kOnGridStored:
      if (inRange) self->OnGridIntervalStored(row);
      break;
    case kOnForm:
      if (inRange) {
        // The format is applied before the decimals, which depend on it: an exponential row shows
        // 4 decimals, a fixed-point row those of its channel.
        const int f = self->GetInt(kIdForm, row);
        self->SetRowNumberFormat(row, f);
        self->ApplyRowDecimals(row, f);
        self->RedrawColumns();
      }
      break;
    case kOnAxis:
      if (inRange) {
        // Rows that were sharing this row's axis move along first; then the row's own cells are
        // enabled or locked, depending on whether it still owns its axis.
        self->FollowAxisOwner(row);
        self->SetAxisCellsState(row, self->RowAxis(row) == row ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
        self->RedrawColumns();
      }
      break;
    case kOnAxisOpens:
      if (inRange) {
        // The list is rebuilt each time it opens, because which rows own an axis changes with the
        // edits.
        self->OfferAxisEntries(row);
        CGSetWheelTarget(self, element);
      }
      break;
    case kOnChannelClick: {
      if (!g_picker || !inRange) break;
      // The wheel target is cleared while the picker runs and put back afterwards.
      CGPrimitive* previous = CGSetWheelTarget(self, nullptr);
      // The hook is outside code and the sheet may be gone when it returns. The guard is a local
      // object, so the test touches no member; after a negative answer nothing of self may be
      // used.
      CGElementGuard guard(self);
      const int chosen = g_picker(self->channelCount_, self->table_, self->RowChannelIndex(row));
      if (!guard.Alive()) return;
      CGSetWheelTarget(self, previous);
      self->SetRowChannel(row, chosen);
      // The decimals depend on the channel, so they are set after it. A row that ends up without a
      // channel keeps the decimals it had.
      if (self->RowChannelIndex(row) >= 0) self->ApplyRowDecimals(row, self->GetInt(kIdForm, row));
      self->RedrawColumns();
      break;
    }
    case kOnResize:
      self->AlignAfterResize(CGCast<CGSheetArray>(element));
      break;
    case kOnShown:
      self->AlignAfterShow(CGCast<CGSheetArray>(element));
      break;
    default: break;
  }
}

// ---- Layout and sizes

void CGDisplaySetting::Layout() {
  if (sheet_) {
    sheet_->SetPosSize(0, 0, GetWidth(), GetHeight());
    const int mode = CGFontSizeType::GetMode();
    // The sizes of a mode are applied when the mode changes and not on each layout pass; otherwise
    // column widths set by the user or by a stored layout would be reset every time.
    if (mode != appliedMode_) {
      appliedMode_ = mode;
      ApplyModeSizes();
    }
  }
  CGGroup::Layout();
}

// Resets columns, bars and toolbar items to the table sizes times the mode factor, which also
// discards changed widths. Requires Build, since sheet_, toolBar_, rows_ and corner_ are used
// without a test.
void CGDisplaySetting::ApplyModeSizes() {
  const int k = ModeFactor();
  sheet_->SetRowHeight(16 * k);
  sheet_->SetBarThickness(10 * k);
  if (CGPrimitive* header = sheet_->GetColumnTitleBar()) {
    header->SetHeight(30 * k);
    if (auto* dyn = CGCast<CGDynSColumn>(header)) {
      if (CGIconButton* hide = dyn->HideButton()) hide->SetSize(11 * k, 11 * k);
    }
  }
  if (CGPrimitive* bar = sheet_->GetTitleBar()) bar->SetHeight(20 * k);
  for (const LayoutDef& l : LayoutDefs()) {
    CGSheetArray* c = ColumnById(l.ref.Id());
    if (!c) continue;
    c->SetWidth(l.width * k);
    const Limits lim = LimitsOf(l.ref);
    c->SetWidthLimits(lim.minimum * k, lim.maximum * k);
  }
  // 28 is two toolbar rows of 14, the row height Build passes to BuildToolBar.
  toolBar_->SetPosSize(toolBar_->Rect().left, toolBar_->Rect().top, 10400 * k, 28 * k);
  for (int r = 0; r < 2; ++r) rows_[r]->SetPosSize(0, 14 * k * r, 10400 * k, 14 * k);
  for (const ToolDef& t : ToolDefs()) {
    auto* item = CGCast<CGPrimitive>(rows_[t.row]->FindChildById(ToolId(t)));
    if (item) item->SetSize(t.width * k, 14 * k);
  }
  corner_->SetSize(48 * k, 28 * k);
  for (CGCore* c = corner_->GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* p = CGCast<CGPrimitive>(c)) {
      p->SetPosSize(0, c == corner_->GetFirstChild() ? 0 : 14 * k, 48 * k, 14 * k);
    }
  }
  UpdateToolBarContent();
}

// Sets the scrollable width to that of the wider toolbar row, counting visible items. It has to
// follow a change of item widths or states, or the scroll range stays at the old width.
void CGDisplaySetting::UpdateToolBarContent() {
  if (!toolBar_) return;
  int64_t widest = 0;
  for (CGPrimitive* row : rows_) {
    int64_t total = 0;
    for (CGCore* c = row->GetFirstChild(); c; c = c->GetNextSibling()) {
      const auto* p = CGCast<CGPrimitive>(c);
      if (p && (p->GetState() & CG_STATE_VISIBLE)) total += p->GetWidth();
    }
    widest = std::max(widest, total);
  }
  toolBar_->SetContentSize(widest, toolBar_->GetHeight());
  const CGPoint64 at = toolBar_->GetScrollPosition();
  toolBar_->SetScrollPosition(at.x, at.y);
}

// Brings the toolbar items above or below a resized column back to its width. A column that has no
// items beneath it, such as a group, passes through without a change to them.
void CGDisplaySetting::AlignAfterResize(CGSheetArray* column) {
  if (!column || !toolBar_) return;
  const int id = column->GetId();
  if (id == kMeterBoxId || id == kMeterSecondId || id == kMeterFirstId) {
    // The box's width is split equally between its two radio columns.
    CGSheetArray* box = ColumnById(kMeterBoxId);
    CGSheetArray* first = ColumnById(kMeterFirstId);
    CGSheetArray* second = ColumnById(kMeterSecondId);
    if (!box || !first || !second) return;
    const int64_t total = id == kMeterBoxId ? box->GetWidth() : first->GetWidth() + second->GetWidth();
    // The second column takes the odd unit: a total of 81 is split into 40 and 41.
    first->SetWidth(total / 2);
    second->SetWidth(total - total / 2);
    box->SetWidth(total);
    const int64_t widths[3] = {first->GetWidth(), second->GetWidth(), total};
    // The items under the three meter columns in the same order: the two Copy buttons and the
    // paste toggle with mask index 7, which spans the box.
    const int ids[3] = {g_ids[42], g_ids[43], kPasteToggleBaseId + 7};
    for (int i = 0; i < 3; ++i) {
      if (auto* item = CGCast<CGPrimitive>(sheet_->FindById(ids[i]))) item->SetWidth(widths[i]);
    }
  } else {
    const int64_t width = column->GetWidth();
    for (int r = 0; r < 2; ++r) {
      std::vector<CGPrimitive*> items;
      for (const ToolDef& t : ToolDefs()) {
        // Compares ids rather than column pointers, so entries and fixed ids are treated alike.
        if (t.row != r || t.under.Id() != id) continue;
        if (auto* item = CGCast<CGPrimitive>(rows_[r]->FindChildById(ToolId(t)))) items.push_back(item);
      }
      if (items.empty()) continue;
      // With the title at 200 in Normal mode the toggle stays at 30 and Copy gets 170.
      if (r == 0 && column == Column(kIdTitle) && items.size() == 2) {
        // The check toggle keeps its width; Copy takes the rest.
        items[1]->SetWidth(std::max<int64_t>(0, width - items[0]->GetWidth()));
        continue;
      }
      int64_t total = 0;
      for (CGPrimitive* item : items) total += item->GetWidth();
      int64_t used = 0;
      for (size_t i = 0; i + 1 < items.size(); ++i) {
        // Shares the new width in proportion to the present widths, rounded to the nearest unit.
        // Items of 25, 30 and 45 under a column of 110 become 28 and 33, and the last one takes
        // the remaining 49, so the sum is exact whatever the rounding did. If the present widths
        // add up to 0, the width is divided evenly.
        const int64_t w = total > 0 ? (items[i]->GetWidth() * width * 2 + total) / (2 * total)
                                    : width / static_cast<int64_t>(items.size());
        items[i]->SetWidth(w);
        used += w;
      }
      items.back()->SetWidth(std::max<int64_t>(0, width - used));
    }
  }
  // The rows place their items again before the content width is measured.
  for (CGPrimitive* row : rows_) row->Layout();
  UpdateToolBarContent();
}

// Gives the toolbar items of a shown or hidden column the state of that column.
void CGDisplaySetting::AlignAfterShow(CGSheetArray* column) {
  if (!column || !toolBar_) return;
  const uint32_t state = column->GetState();
  // The ids of the column and of its children.
  std::vector<int> ids{column->GetId()};
  // Toolbar items lie under the single columns and not under a group, so a group's children are
  // included: hiding the scale group also hides buttons 44 and 45 and paste toggles 8 and 9.
  for (CGCore* c = column->GetFirstChild(); c; c = c->GetNextSibling()) ids.push_back(c->GetId());
  for (const ToolDef& t : ToolDefs()) {
    if (std::find(ids.begin(), ids.end(), t.under.Id()) == ids.end()) continue;
    if (auto* item = CGCast<CGPrimitive>(rows_[t.row]->FindChildById(ToolId(t)))) item->SetState(state);
  }
  for (CGPrimitive* row : rows_) row->Layout();
  UpdateToolBarContent();
}

int CGDisplaySetting::SetFontSize(int size) {
  fontSize_ = size;
  CGGroup::SetFontSize(size);
  LayoutAll();
  return 1;
}

void CGDisplaySetting::SetTitleLengthMode(int inCharacters) {
  if (CGSheetArray* title = Column(kIdTitle)) title->SetLengthInCharacters(inCharacters);
}

// Writes the replaceable texts into the existing columns: the trip titles, the type and mode
// choices and the channel title. Build ends with it, and SetChannelNameMode uses it to change the
// channel column's heading.
void CGDisplaySetting::ReloadTexts() {
  const DisplaySettingColumnTexts& ct = ColumnTexts();
  const DisplaySettingChoiceTexts& ch = ChoiceTexts();
  for (int k = 0; k < kDispTripCount; ++k) {
    if (CGSheetArray* trip = Column(TripGroup(k))) {
      trip->SetText(TripTitle(k));
    }
  }
  if (CGSheetArray* type = Column(kIdType)) {
    const CString texts[3] = {ch.linear, ch.log, ch.digital};
    type->SetTexts(texts, digitalType_ ? 3 : 2);
  }
  if (CGSheetArray* mode = Column(kIdMode)) {
    const CString texts[2] = {ch.detail, ch.compact};
    mode->SetTexts(texts, 2);
  }
  if (CGSheetArray* channel = Column(kIdChannel)) {
    const CString* titles[3] = {&ct.channel, &ct.tagNo, &ct.tagComment};
    // Name mode 0 heads the column with the channel text, 1 with the tag number and 2 with the tag
    // comment.
    channel->SetText(*titles[std::clamp(nameMode_, 0, 2)]);
  }
}

void CGDisplaySetting::SetTitleBold(unsigned flag) {
  if (auto* bar = CGCast<CGDynSTitleBar>(sheet_ ? sheet_->GetTitleBar() : nullptr)) bar->SetTitleBold(flag != 0);
}
void CGDisplaySetting::SetTitleItalic(unsigned flag) {
  if (auto* bar = CGCast<CGDynSTitleBar>(sheet_ ? sheet_->GetTitleBar() : nullptr)) bar->SetTitleBold(flag != 0);
}
void CGDisplaySetting::SetTitleUnderline(unsigned flag) {
  if (auto* bar = CGCast<CGDynSTitleBar>(sheet_ ? sheet_->GetTitleBar() : nullptr)) bar->SetTitleBold(flag != 0);
}

// ---- Cells

int CGDisplaySetting::GetRowCount() const { return sheet_ ? static_cast<int>(sheet_->GetRowCount()) : 0; }

// A non-negative number is an entry of the id table; a negative one is a fixed id with its sign
// reversed, as in -kRowHeaderId. A missing column reads as 0. SetInt follows the same rule, while
// GetDouble and SetDouble take table entries only.
int CGDisplaySetting::GetInt(int entry, int row) const {
  int v = 0;
  CGSheetArray* c = entry >= 0 ? Column(entry) : ColumnById(-entry);
  if (c) c->GetRowInt(row, &v);
  return v;
}

double CGDisplaySetting::GetDouble(int entry, int row) const {
  double v = 0;
  if (CGSheetArray* c = Column(entry)) c->GetRowDouble(row, &v);
  return v;
}

void CGDisplaySetting::SetInt(int entry, int row, int value) {
  CGSheetArray* c = entry >= 0 ? Column(entry) : ColumnById(-entry);
  if (c) c->SetRowInt(row, value);
}

void CGDisplaySetting::SetDouble(int entry, int row, double value) {
  if (CGSheetArray* c = Column(entry)) c->SetRowDouble(row, value);
}

void CGDisplaySetting::RedrawColumns() {
  if (sheet_ && CGGetRoot(this)) sheet_->Redraw();
}

// Keeps the pointer and makes no copy, so the array has to outlive its use here. A null table sets
// the count to 0. The rows are not relabelled; they keep their index, which from now on refers to
// the new table.
void CGDisplaySetting::SetChannelTable(int count, CGKtDefaultChSetting* const* table) {
  channelCount_ = table ? std::clamp(count, 0, kDisplaySettingMaxChannels) : 0;
  table_ = table;
}

// Checks the stored index against the current table on each call. A row whose index lies outside
// it, or whose slot is null, counts as a row without channel, even though the cell still holds the
// old number.
int CGDisplaySetting::RowChannelIndex(int row) const {
  if (row < 0 || row >= GetRowCount()) return -1;
  const int i = GetInt(kIdChannel, row);
  return i >= 0 && i < channelCount_ && table_ && table_[i] ? i : -1;
}

CGKtDefaultChSetting* CGDisplaySetting::RowChannel(int row) const {
  const int i = RowChannelIndex(row);
  return i >= 0 ? table_[i] : nullptr;
}

int CGDisplaySetting::RowAxis(int row) const {
  // A row whose number names no entry of the list answers -1, not a neighbour's axis.
  int v = -1;
  if (CGSheetArray* c = Column(kIdAxisNo)) c->GetRowInt(row, &v);
  return v;
}

void CGDisplaySetting::LabelRowChannel(int row) {
  CGSheetArray* c = Column(kIdChannel);
  if (!c) return;
  CString text = ChoiceTexts().none;
  if (CGKtDefaultChSetting* channel = RowChannel(row)) channel->GetLabel(nameMode_, &text);
  c->SetRowText(row, text);
}

// Takes an index into the channel table, not the channel's number; WriteRow translates between the
// two. An invalid index is stored as -1 and labelled with the "none" text.
void CGDisplaySetting::SetRowChannel(int row, int index) {
  const bool valid = index >= 0 && index < channelCount_ && table_ && table_[index];
  SetInt(kIdChannel, row, valid ? index : -1);
  LabelRowChannel(row);
}

void CGDisplaySetting::SetChannelNameMode(int mode) {
  nameMode_ = std::clamp(mode, 0, 2);
  ReloadTexts();
  for (int r = 0; r < GetRowCount(); ++r) {
    // Rows without a channel are passed over, as their text does not depend on the name mode.
    if (RowChannelIndex(r) >= 0) LabelRowChannel(r);
  }
}

void CGDisplaySetting::GetSelection(int64_t* start, int64_t* end) const {
  *start = -1;
  *end = -1;
  if (sheet_) sheet_->GetSelection(start, end);
}

void CGDisplaySetting::SetSelection(int64_t start, int64_t end) {
  if (sheet_) sheet_->SetSelection(start, end);
}

// Gives the selection as an ascending range within the rows. Without a selection the toolbar
// actions apply to the whole sheet; in an empty sheet that yields 0 and -1, which callers
// recognise by first being greater than last.
void CGDisplaySetting::GetSelectedRowRange(int* first, int* last) const {
  int64_t s = -1, e = -1;
  GetSelection(&s, &e);
  const int rows = GetRowCount();
  if (s < 0 || e < 0) {
    *first = 0;
    *last = rows - 1;
    return;
  }
  if (e < s) std::swap(s, e);
  *first = static_cast<int>(std::min<int64_t>(s, rows - 1));
  *last = static_cast<int>(std::min<int64_t>(e, rows - 1));
}

void CGDisplaySetting::ApplyRowDecimals(int row, int format) {
  const CGKtDefaultChSetting* channel = RowChannel(row);
  // Exponential format has 4 decimals whatever the channel; in fixed-point the channel decides,
  // and a row without channel gets 3.
  SetRowDecimals(row, format == 1 ? 4 : channel ? channel->GetDecimals() : 3);
}

void CGDisplaySetting::GetChoiceTexts(DisplaySettingChoiceTexts* out) const { *out = ChoiceTexts(); }

namespace {
// The seven numeric cells that follow the row's number format.
constexpr int kNumericEntries[7] = {kIdScaleMin, kIdScaleMax, 17, 21, 25, 29, kIdGridValue};
}  // namespace

void CGDisplaySetting::SetRowDecimals(int row, int decimals) {
  for (int e : kNumericEntries) {
    if (CGSheetArray* c = Column(e)) c->SetRowDecimals(row, decimals);
  }
}

void CGDisplaySetting::SetRowNumberFormat(int row, int format) {
  for (int e : kNumericEntries) {
    if (CGSheetArray* c = Column(e)) c->SetRowExpFormat(row, format);
  }
}

// Enables or locks the cells whose settings belong to the axis rather than to the channel. The
// axis number itself is not in the list, so a row on another row's axis can still be moved back;
// channel, form, meter and colour also stay editable.
void CGDisplaySetting::SetAxisCellsState(int row, uint32_t state) {
  const int entries[] = {kIdMode,         kIdType,         kIdTitle,        kIdScaleMin,     kIdScaleMax,
                         kIdZoneMin,      kIdZoneMax,      TripToggle(0),   TripValue(0),    TripColor(0),
                         TripToggle(1),   TripValue(1),    TripColor(1),    TripToggle(2),   TripValue(2),
                         TripColor(2),    TripToggle(3),   TripValue(3),    TripColor(3),    kIdGridToggle,
                         kIdGridValue};
  for (int e : entries) {
    CGSheetArray* c = Column(e);
    if (!c) continue;
    // Cells hidden by the row's type stay hidden.
    if (c->GetRowOwnState(row) == 0 && (c->GetParent() == Column(kIdGridGroup) ||
                                        c->GetParent() == Column(TripGroup(0)) ||
                                        c->GetParent() == Column(TripGroup(1)) ||
                                        c->GetParent() == Column(TripGroup(2)) ||
                                        c->GetParent() == Column(TripGroup(3)))) {
      continue;
    }
    c->SetRowState(row, state);
  }
}

// Keeps axis references one step deep. If rows 1 and 2 use axis 1 and row 1 moves to axis 0, row 2
// is moved to 0 too; otherwise it would refer to a row that no longer owns its axis.
void CGDisplaySetting::FollowAxisOwner(int row) {
  const int axis = RowAxis(row);
  for (int r = 0; r < GetRowCount(); ++r) {
    if (r != row && RowAxis(r) == row) SetInt(kIdAxisNo, r, axis);
  }
}

void CGDisplaySetting::UpdateTypeDependents(int first, int last) {
  // The range is cut to the existing rows, so callers may pass a selection as it is.
  for (int r = std::max(first, 0); r <= last && r < GetRowCount(); ++r) {
    UpdateGridState(r);
    FitGridInterval(r);
    UpdateTripState(r);
  }
  RedrawColumns();
}

void CGDisplaySetting::UpdateGridState(int row) {
  const int type = GetInt(kIdType, row);
  // Shown cells keep the row's axis state: enabled on the owning row only.
  const uint32_t shown = RowAxis(row) == row ? CG_STATE_ACTIVE : CG_STATE_VISIBLE;
  // Log and Digital rows have no grid cells; state 0 hides them. SetAxisCellsState leaves such
  // cells hidden, so it is this method that brings them back for a Linear row.
  const uint32_t state = type == 1 || type == 2 ? 0 : shown;
  for (int e : {static_cast<int>(kIdGridToggle), static_cast<int>(kIdGridValue)}) {
    if (CGSheetArray* c = Column(e)) c->SetRowState(row, state);
  }
}

void CGDisplaySetting::UpdateTripState(int row) {
  const uint32_t shown = RowAxis(row) == row ? CG_STATE_ACTIVE : CG_STATE_VISIBLE;
  // Trip lines disappear for Digital alone; a Log row keeps them, unlike the grid.
  const uint32_t state = GetInt(kIdType, row) == 2 ? 0 : shown;
  for (int k = 0; k < kDispTripCount; ++k) {
    for (int e : {TripToggle(k), TripValue(k), TripColor(k)}) {
      if (CGSheetArray* c = Column(e)) c->SetRowState(row, state);
    }
  }
}

// Replaces an interval wider than the scale by a nice step near a quarter of it: with a scale from
// 0 to 10 and an interval of 20, 2.5 is rounded down to 2. An interval equal to the span is kept.
// The absolute value allows a scale whose minimum is above its maximum.
void CGDisplaySetting::FitGridInterval(int row) {
  const double span = std::fabs(GetDouble(kIdScaleMax, row) - GetDouble(kIdScaleMin, row));
  if (GetDouble(kIdGridValue, row) > span) SetDouble(kIdGridValue, row, RoundDownToNiceStep(span * 0.25));
}

void CGDisplaySetting::OnGridIntervalStored(int row) {
  const double v = GetDouble(kIdGridValue, row);
  const double span = std::fabs(GetDouble(kIdScaleMax, row) - GetDouble(kIdScaleMin, row));
  // With a span of 20 an entry of 7 is stored as 5, while 30 is rejected and the interval saved
  // before the edit returns.
  if (v > span || v < kTiny) {
    SetDouble(kIdGridValue, row, gridBeforeEdit_);
  } else {
    SetDouble(kIdGridValue, row, RoundDownToNiceStep(v));
  }
  RedrawColumns();
}

// Puts the two limits in ascending order and keeps them apart: 80 and 20 become 20 and 80, and two
// equal limits of 50 become 49 and 51.
void CGDisplaySetting::FixZone(int row) {
  double lo = GetDouble(kIdZoneMin, row);
  double hi = GetDouble(kIdZoneMax, row);
  if (std::fabs(lo - hi) < kTiny) {
    lo -= 1;
    hi += 1;
  } else if (lo > hi) {
    std::swap(lo, hi);
  }
  SetDouble(kIdZoneMin, row, lo);
  SetDouble(kIdZoneMax, row, hi);
}

void CGDisplaySetting::OfferAxisEntries(int row) {
  auto* combo = CGCast<CGSComboBoxsEx>(Column(kIdAxisNo));
  if (!combo) return;
  // Offers the row itself and the rows that own their axis, so a choice cannot point to a row that
  // is itself a guest. With axes 0, 0 and 2, row 2 is offered 0 and 2 but not 1.
  for (int i = 0; i < GetRowCount(); ++i) combo->SetItemShown(i, i == row || RowAxis(i) == i ? 3 : 0);
}

// ---- Toolbar actions

void CGDisplaySetting::Increment() {
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  if (first > last) return;
  // The first selected row supplies the starting channel, and the rows below it receive the
  // following table indices. If it has no channel, the whole selection is cleared.
  int c = RowChannelIndex(first);
  for (int r = first; r <= last; ++r) {
    if (c < 0) {
      SetRowChannel(r, -1);
      continue;
    }
    SetRowChannel(r, c);
    // Decimals follow the newly set channel, so this comes after SetRowChannel.
    ApplyRowDecimals(r, GetInt(kIdForm, r));
    // Past the end of the table the count does not wrap: with 4 channels and a start at 2, four
    // rows get 2, 3, none and none.
    if (++c >= channelCount_) c = -1;
  }
  RedrawColumns();
}

// Flips the selected cells together. Mixed cells are first made equal to the top one, so 1, 0, 1
// becomes 1, 1, 1 and the next press gives 0, 0, 0.
void CGDisplaySetting::ToggleColumn(int entry) {
  CGSheetArray* c = entry >= 0 ? Column(entry) : ColumnById(-entry);
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  if (!c || first > last) return;
  int firstValue = 0;
  c->GetRowInt(first, &firstValue);
  bool same = true;
  for (int r = first + 1; r <= last && same; ++r) {
    int v = 0;
    c->GetRowInt(r, &v);
    same = v == firstValue;
  }
  const int value = same ? (firstValue == 0 ? 1 : 0) : firstValue;
  for (int r = first; r <= last; ++r) c->SetRowInt(r, value);
  // The number format also governs how the row's numeric cells are shown, so these are updated
  // along with the toggle.
  if (entry == kIdForm) {
    for (int r = first; r <= last; ++r) {
      SetRowNumberFormat(r, value);
      ApplyRowDecimals(r, value);
    }
  }
  RedrawColumns();
}

void CGDisplaySetting::ToggleShow() { ToggleColumn(-kRowHeaderId); }

// Copies the first selected row's value to the rows below it. The branches exist because text,
// floating-point and integer columns are read and written through different calls.
void CGDisplaySetting::CopyColumn(int entry) {
  CGSheetArray* c = entry >= 0 ? Column(entry) : ColumnById(-entry);
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  if (!c || first > last) return;
  if (entry == kIdTitle) {
    CString text;
    // Copies the text of the title; its on/off flag is a separate integer value with its own
    // toggle button.
    c->GetRowValueText(first, &text);
    for (int r = first + 1; r <= last; ++r) c->SetRowValueText(r, text);
  } else if (entry == kIdGridValue || entry == kIdZoneMin || entry == kIdZoneMax) {
    double v = 0;
    c->GetRowDouble(first, &v);
    for (int r = first + 1; r <= last; ++r) c->SetRowDouble(r, v);
    if (entry != kIdGridValue) {
      // Copying one limit can put it on the wrong side of the other in a target row, so the pair
      // is checked in the whole range.
      for (int r = first; r <= last; ++r) FixZone(r);
    }
  } else {
    int v = 0;
    c->GetRowInt(first, &v);
    for (int r = first + 1; r <= last; ++r) c->SetRowInt(r, v);
    // The type decides which grid and trip cells are visible, so those states must follow the
    // copied value.
    if (entry == kIdType) UpdateTypeDependents(first, last);
  }
  RedrawColumns();
}

void CGDisplaySetting::AxisDefault() {
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  for (int r = first; r <= last; ++r) {
    // Rows that already own their axis need no change.
    if (RowAxis(r) == r) continue;
    SetInt(kIdAxisNo, r, r);
    SetAxisCellsState(r, CG_STATE_ACTIVE);
    FollowAxisOwner(r);
  }
  RedrawColumns();
}

// Takes the limit from the hook where the row has a channel and the hook is set; otherwise 10 for
// the maximum and -10 for the minimum. The other limit and the grid interval stay as they are.
void CGDisplaySetting::ScaleDefault(bool maximum) {
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  const DefaultScaleHook hook = maximum ? g_scaleMax : g_scaleMin;
  for (int r = first; r <= last; ++r) {
    const CGKtDefaultChSetting* channel = RowChannel(r);
    const double v = channel && hook ? hook(channel) : (maximum ? 10.0 : -10.0);
    SetDouble(maximum ? kIdScaleMax : kIdScaleMin, r, v);
  }
  RedrawColumns();
}

void CGDisplaySetting::TripValueDefault(int trip) {
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  for (int r = first; r <= last; ++r) {
    const double lo = GetDouble(kIdScaleMin, r);
    const double hi = GetDouble(kIdScaleMax, r);
    // The first two lines go to the ends of the scale, the others a quarter of the span inside:
    // for -10 to 10 the values are 10, -10, 5 and -5.
    const double values[kDispTripCount] = {hi, lo, hi - (hi - lo) * 0.25, lo + (hi - lo) * 0.25};
    SetDouble(TripValue(trip), r, values[trip]);
  }
  RedrawColumns();
}

void CGDisplaySetting::TripColorDefault(int trip) {
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  for (int r = first; r <= last; ++r) SetInt(TripColor(trip), r, static_cast<int>(kTripColors[trip]));
  RedrawColumns();
}

void CGDisplaySetting::ColorDefault() {
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  // The colour depends on the row's index in the sheet and not on its place in the selection.
  for (int r = first; r <= last; ++r) SetInt(kIdColor, r, static_cast<int>(kRowPalette[r % 16]));
  RedrawColumns();
}

// Lets selected rows with the same unit share the axis of the topmost of them, on request only if
// their default scales agree as well. Units V, A, V in rows 0 to 2 give the axes 0, 1, 0.
void CGDisplaySetting::GroupByUnit(bool andScale) {
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  if (first > last) return;
  // Starts from separate axes, so sharing left from earlier does not affect the comparison.
  for (int r = first; r <= last; ++r) {
    SetInt(kIdAxisNo, r, r);
    SetAxisCellsState(r, CG_STATE_ACTIVE);
  }
  const auto defaults = [](const CGKtDefaultChSetting* c, double* lo, double* hi) {
    // Compares the channels' default limits, not the ones entered in the rows. Without both hooks
    // the limits are 0 for all channels, so the scale then separates nothing and the unit alone
    // decides.
    if (g_scaleMin && g_scaleMax) {
      *lo = g_scaleMin(c);
      *hi = g_scaleMax(c);
    } else {
      *lo = *hi = 0;
    }
  };
  for (int r = first; r < last; ++r) {
    const CGKtDefaultChSetting* rc = RowChannel(r);
    if (!rc) continue;
    // The axis of row r and not r itself: row r may already have joined a row above, and later
    // matches must join the same owner.
    const int a = RowAxis(r);
    CString unit;
    rc->GetUnit(&unit);
    double rlo = 0, rhi = 0;
    if (andScale) defaults(rc, &rlo, &rhi);
    for (int i = r + 1; i <= last; ++i) {
      const CGKtDefaultChSetting* ic = RowChannel(i);
      // Skips rows without a channel, which have no unit to compare, and rows already on this
      // axis.
      if (!ic || RowAxis(i) == a) continue;
      CString u;
      ic->GetUnit(&u);
      if (u != unit) continue;
      if (andScale) {
        double lo = 0, hi = 0;
        defaults(ic, &lo, &hi);
        if (!(std::fabs(lo - rlo) < kTiny && std::fabs(hi - rhi) < kTiny)) continue;
      }
      SetInt(kIdAxisNo, i, a);
      SetAxisCellsState(i, i == a ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
      FollowAxisOwner(i);
    }
  }
  RedrawColumns();
}

// ---- Reading and writing rows

void CGDisplaySetting::ReadRow(int row, SChannelDispParam* p) const {
  const CGKtDefaultChSetting* channel = RowChannel(row);
  // The record carries the channel's number from the manager, not the index into this sheet's
  // table, so it stays meaningful where the table is arranged differently. WriteRow makes the
  // reverse search.
  p->channel = channel ? channel->GetIndexInManager() : -1;
  p->channelRepeat = p->channel;
  p->show = GetInt(-kRowHeaderId, row);
  p->scaleMin = GetDouble(kIdScaleMin, row);
  p->scaleMax = GetDouble(kIdScaleMax, row);
  p->zoneMin = GetDouble(kIdZoneMin, row);
  p->zoneMax = GetDouble(kIdZoneMax, row);
  p->numberFormat = GetInt(kIdForm, row);
  p->meter = GetInt(-kMeterBoxId, row);
  p->color = GetInt(kIdColor, row);
  p->yAxisNo = RowAxis(row);
  p->mode = GetInt(kIdMode, row);
  p->type = GetInt(kIdType, row);
  p->titleOn = GetInt(kIdTitle, row);
  CString title;
  if (CGSheetArray* c = Column(kIdTitle)) c->GetRowValueText(row, &title);
  std::fill(std::begin(p->title), std::end(p->title), u'\0');
  // Cuts the title to 31 units. The array was zero-filled before, so a terminating zero remains
  // and no old text is left behind it.
  const int n = std::min(title.GetLength(), kDispTitleUnits - 1);
  for (int i = 0; i < n; ++i) p->title[i] = title[i];
  for (int k = 0; k < kDispTripCount; ++k) {
    p->tripOn[k] = GetInt(TripToggle(k), row);
    p->tripValue[k] = GetDouble(TripValue(k), row);
    p->tripColor[k] = GetInt(TripColor(k), row);
  }
  p->gridOn = GetInt(kIdGridToggle, row);
  p->gridInterval = GetDouble(kIdGridValue, row);
}

// Reads from the first row on and returns the number of records filled, which may be less than
// count if the sheet has fewer rows.
int CGDisplaySetting::GetRows(int count, SChannelDispParam* records) const {
  if (!records) return 0;
  const int n = std::clamp(count, 0, GetRowCount());
  for (int r = 0; r < n; ++r) ReadRow(r, &records[r]);
  return n;
}

// As GetRows, but starting at the selection, or at the first row if nothing is selected. The array
// must have room for maximum records.
int CGDisplaySetting::CopyRows(int maximum, SChannelDispParam* records) const {
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  if (!records || first > last) return 0;
  const int n = std::clamp(maximum, 0, last - first + 1);
  for (int i = 0; i < n; ++i) ReadRow(first + i, &records[i]);
  return n;
}

// Writes the fields whose mask flag is set, without checking how they fit together; ValidateRow
// has to follow. The mask needs one flag for each of the indices 0 to 26.
void CGDisplaySetting::WriteRow(int row, const SChannelDispParam& p, const bool* mask) {
  if (mask[0]) SetInt(-kRowHeaderId, row, p.show);
  if (mask[1]) {
    int index = -1;
    if (p.channel >= 0 && table_) {
      // Tries the slot with the channel's own number first, which hits when the table is in number
      // order, and searches the table otherwise. A number that is not found leaves the index at
      // -1, and the row ends up without a channel.
      if (p.channel < channelCount_ && table_[p.channel] && table_[p.channel]->GetIndexInManager() == p.channel) {
        index = p.channel;
      } else {
        for (int i = 0; i < channelCount_; ++i) {
          if (table_[i] && table_[i]->GetIndexInManager() == p.channel) {
            index = i;
            break;
          }
        }
      }
    }
    SetRowChannel(row, index);
  }
  if (mask[2]) SetInt(kIdAxisNo, row, p.yAxisNo);
  if (mask[3]) SetInt(kIdMode, row, p.mode);
  if (mask[4]) SetInt(kIdType, row, p.type);
  if (mask[5]) {
    // One flag covers the title's on/off state and its text. The scan stops at the array's size,
    // so a title that fills it without a terminating zero is not read past its end.
    SetInt(kIdTitle, row, p.titleOn);
    int n = 0;
    while (n < kDispTitleUnits && p.title[n]) ++n;
    if (CGSheetArray* c = Column(kIdTitle)) c->SetRowValueText(row, CString(std::u16string(p.title, p.title + n)));
  }
  if (mask[6]) SetInt(kIdForm, row, p.numberFormat);
  if (mask[7]) SetInt(-kMeterBoxId, row, p.meter);
  if (mask[8]) SetDouble(kIdScaleMin, row, p.scaleMin);
  if (mask[9]) SetDouble(kIdScaleMax, row, p.scaleMax);
  if (mask[10]) SetDouble(kIdZoneMin, row, p.zoneMin);
  if (mask[11]) SetDouble(kIdZoneMax, row, p.zoneMax);
  for (int k = 0; k < kDispTripCount; ++k) {
    if (mask[12 + 3 * k]) SetInt(TripToggle(k), row, p.tripOn[k]);
    if (mask[13 + 3 * k]) SetDouble(TripValue(k), row, p.tripValue[k]);
    if (mask[14 + 3 * k]) SetInt(TripColor(k), row, p.tripColor[k]);
  }
  if (mask[24]) SetInt(kIdGridToggle, row, p.gridOn);
  if (mask[25]) SetDouble(kIdGridValue, row, p.gridInterval);
  if (mask[26]) SetInt(kIdColor, row, p.color);
}

// Brings a row's dependent cells in line after WriteRow. It looks at other rows too, so the rows
// written together should be complete before the first one is validated.
void CGDisplaySetting::ValidateRow(int row, const bool* mask) {
  if (mask[1]) {
    LabelRowChannel(row);
    const CGKtDefaultChSetting* channel = RowChannel(row);
    // Set before the number format is handled: if that flag is on too, ApplyRowDecimals below has
    // the last word and an exponential row gets its 4 decimals.
    SetRowDecimals(row, channel ? channel->GetDecimals() : 3);
  }
  if (mask[2]) {
    // An axis is accepted if it is the row itself or a row that owns its axis; otherwise the row
    // gets its own. If rows 0, 1 and 2 name 0, 2 and 0, row 1 is set back to 1 because row 2 is a
    // guest on axis 0. The range test stands before RowAxis(d), so a number outside the sheet is
    // not looked up.
    const int d = RowAxis(row);
    if (d == row) {
      SetAxisCellsState(row, CG_STATE_ACTIVE);
    } else if (d < 0 || d >= GetRowCount() || RowAxis(d) != d) {
      SetInt(kIdAxisNo, row, row);
      SetAxisCellsState(row, CG_STATE_ACTIVE);
    } else {
      SetAxisCellsState(row, CG_STATE_VISIBLE);
    }
    FollowAxisOwner(row);
  }
  if (mask[6]) {
    const int f = GetInt(kIdForm, row);
    SetRowNumberFormat(row, f);
    ApplyRowDecimals(row, f);
  }
  if (mask[10] || mask[11]) FixZone(row);
  if (mask[25]) UpdateGridState(row);
  // These two run whatever the mask says, because a new scale or type can affect the interval and
  // the trip cells even if those were not pasted.
  FitGridInterval(row);
  UpdateTripState(row);
}

void CGDisplaySetting::SetRows(int count, const SChannelDispParam* records) {
  if (!records) return;
  const int n = std::clamp(count, 0, GetRowCount());
  bool all[kDisplaySettingPasteCount];
  std::fill(std::begin(all), std::end(all), true);
  // Two passes are needed: a row may name an axis owner further down, whose own axis number must
  // be in place before it is checked.
  for (int r = 0; r < n; ++r) WriteRow(r, records[r], all);
  for (int r = 0; r < n; ++r) ValidateRow(r, all);
}

void CGDisplaySetting::ReadPasteMask(bool* mask) const {
  for (int i = 0; i < kDisplaySettingPasteCount; ++i) {
    // A toggle that cannot be found counts as on, so its field is pasted.
    int v = 1;
    if (CGPrimitive* t = PasteToggle(i)) t->GetValue(&v);
    mask[i] = v != 0;
  }
}

// Fills the selection with the records, repeating them as often as they fit. Three records on a
// selection of 7 rows give two full blocks and one row with the first record; five records on 2
// rows use just the first two.
void CGDisplaySetting::PasteRows(int count, const SChannelDispParam* records) {
  int first = 0, last = -1;
  GetSelectedRowRange(&first, &last);
  if (!records || count < 1 || first > last) return;
  bool mask[kDisplaySettingPasteCount];
  ReadPasteMask(mask);
  const int n = last - first + 1;
  const int blocks = n / count;
  for (int j = 0; j < blocks; ++j) {
    const int base = first + j * count;
    for (int i = 0; i < count; ++i) WriteRow(base + i, records[i], mask);
    // A block is validated after it is completely written, for the sake of references between its
    // rows.
    for (int i = 0; i < count; ++i) ValidateRow(base + i, mask);
  }
  // The remaining rows, fewer than count, take the leading records. With a selection shorter than
  // count there are no full blocks and this part does everything.
  const int base = first + blocks * count;
  for (int i = 0; i < n % count; ++i) WriteRow(base + i, records[i], mask);
  for (int i = 0; i < n % count; ++i) ValidateRow(base + i, mask);
  RedrawColumns();
}

// ---- The column layout

void CGDisplaySetting::GetSheetInfo(SDisplaySettingLayout* layout) const {
  layout->count = kDisplaySettingLayoutCount;
  const auto& defs = LayoutDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    const CGSheetArray* c = ColumnById(defs[i].ref.Id());
    // A missing column leaves its place in the record as the caller passed it.
    if (!c) continue;
    layout->state[i] = static_cast<int32_t>(c->GetState());
    layout->width[i] = static_cast<int32_t>(c->GetWidth());
  }
}

// Needs the built sheet and a record with the expected count. The states come first, then the
// widths, and after a layout pass the resize events that bring the toolbar into line.
void CGDisplaySetting::ApplySheetInfo(const SDisplaySettingLayout& layout) {
  if (!sheet_ || layout.count != kDisplaySettingLayoutCount) return;
  const auto& defs = LayoutDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    CGSheetArray* c = ColumnById(defs[i].ref.Id());
    if (!c) continue;
    const uint32_t state = static_cast<uint32_t>(layout.state[i]);
    if (defs[i].visibility >= 0) {
      // A group switched off at construction stays hidden whatever the record says; its width is
      // still taken over below.
      if (!visible_[defs[i].visibility]) continue;
      if (c->GetState() != state) sheet_->ShowColumn(c->GetIndex(), state);
    } else {
      c->SetState(state);
    }
  }
  for (size_t i = 0; i < defs.size(); ++i) {
    CGSheetArray* c = ColumnById(defs[i].ref.Id());
    if (!c) continue;
    // The record comes from the profile: a width outside what any font mode lays out is not
    // taken as it stands.
    c->SetWidth(std::clamp<int64_t>(layout.width[i], 0, kMaxStoredWidth));
  }
  LayoutAll();
  for (size_t i = 0; i < defs.size(); ++i) {
    // Fired by hand so that AlignAfterResize adapts the toolbar items to the restored widths.
    if (CGSheetArray* c = ColumnById(defs[i].ref.Id())) c->FireEvent(CG_EVENT_COLUMN_RESIZED);
  }
  RedrawColumns();
}

// Saves the layout under the fixed name that RestoreSheetLayout looks up, so sheets of this kind
// share one stored layout within a manager.
void CGDisplaySetting::StoreSheetLayout(CSheetDispParamManager* manager) const {
  if (!manager) return;
  SDisplaySettingLayout layout;
  GetSheetInfo(&layout);
  SSheetDispParamInfo entry;
  entry.name = kGroupSettingSheetLayoutName;
  PackDisplaySettingLayout(layout, &entry);
  manager->SetSheetLayout(entry);
}

// Returns false without changing the sheet if there is no entry under the name or its column count
// differs. It should run after Build: ApplySheetInfo does nothing before that, yet the answer
// would still be true.
bool CGDisplaySetting::RestoreSheetLayout(const CSheetDispParamManager& manager) {
  SSheetDispParamInfo entry;
  if (!manager.GetSheetLayout(kGroupSettingSheetLayoutName, entry)) return false;
  SDisplaySettingLayout layout;
  if (!UnpackDisplaySettingLayout(entry, &layout)) return false;
  ApplySheetInfo(layout);
  return true;
}

}  // namespace ost
