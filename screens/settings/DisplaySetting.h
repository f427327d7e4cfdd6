// The display-setting sheet: the display settings of the waveform places of one display group
// as a table, one row per place (W01, W02 ...), with the channel, the Y axis (number, mode,
// type, title), the number format, the meter choice, scale, grid, zone, colour and four trip
// lines, and two toolbar rows under the rows: action buttons aligned with the columns and one
// paste toggle per column that decides whether Paste writes it.
//
// The element keeps no document: the embedding screen hands it the group's channel table,
// writes one SChannelDispParam per row into it and reads them back on commit; defaults, copy
// and paste, axis grouping and validation happen inside.
//
//   CGDisplaySetting::SetControlIds(kGroupSettingControlIds);   // once, before the first build
//   auto* ds = new CGDisplaySetting(parent, 1, CG_STATE_ACTIVE, 0, 0, 900, 500, nullptr, false);
//   ds->Build(50);
//   ds->SetFontSize(12);
//   ds->SetChannelTable(count, channels);
//   ds->SetRows(50, records);
//
// The hooks, the control-id table and the text tables (the framework's copies of the display-
// setting texts, ui/framework/DisplaySettingStyles.h) are process-wide. UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "model/params/LayoutParams.h"
#include "platform/CString.h"
#include "screens/settings/ChannelDispParam.h"
#include "ui/framework/DisplaySettingStyles.h"
#include "ui/framework/Group.h"

namespace ost {

class CGKtDefaultChSetting;
class CGSheetArray;
class CGSkDynSheet;
class CGDSToolBarScroll;
class CGPrimitive;

inline constexpr int kDisplaySettingIdCount = 65;
inline constexpr int kDisplaySettingLayoutCount = 37;
inline constexpr int kDisplaySettingPasteCount = 27;
inline constexpr int kDisplaySettingVisibilityCount = 12;
// The channel table holds at most this many entries; an index at or past it names no channel.
inline constexpr int kDisplaySettingMaxChannels = 12200;
// The name under which the group-setting screen keeps the column layout.
inline constexpr const char16_t* kGroupSettingSheetLayoutName = u"Group Setting";

// The control ids of the display-group-setting screen (the table's default).
extern const int kGroupSettingControlIds[kDisplaySettingIdCount];

// Entries of the control-id table.
enum DisplaySettingIdEntry {
  kIdForm = 0,
  kIdGridGroup = 1,
  kIdColor = 2,
  kIdChannel = 3,
  kIdYAxisGroup = 4,
  kIdAxisNo = 5,
  kIdMode = 6,
  kIdType = 7,
  kIdTitle = 8,
  kIdScaleGroup = 9,
  kIdScaleMin = 10,
  kIdScaleMax = 11,
  kIdZoneGroup = 12,
  kIdZoneMin = 13,
  kIdZoneMax = 14,
  kIdTripBase = 15,  // + 4 (k - 1): group, toggle, value, colour of trip line k
  kIdGridToggle = 31,
  kIdGridValue = 32,
  kIdToolBase = 33,  // toolbar buttons of the first row, entries 33 to 63
  kIdTitleBar = 64,
};

// Fixed ids.
inline constexpr int kRowHeaderId = 1025;
inline constexpr int kMeterBoxId = 1026;
inline constexpr int kMeterFirstId = 1027;
inline constexpr int kMeterSecondId = 1028;
inline constexpr int kPasteToggleBaseId = 1029;  // + mask index

// The visibility record: channel, Y axis, number format, meter, scale, zone, trip lines 1 to 4,
// grid, colour.
struct SDisplaySettingVisibility {
  bool shown[kDisplaySettingVisibilityCount] = {true, true, true, true, true, true,
                                                true, true, true, true, true, true};
};

// The column layout the element fills: the count (37) and one (state, width) pair per element.
struct SDisplaySettingLayout {
  int32_t count = 0;
  int32_t state[kDisplaySettingLayoutCount] = {};
  int32_t width[kDisplaySettingLayoutCount] = {};
};

// The layout in the sheet-layout entry kept by name: one 64-bit entry per pair, the state in
// the low 32 bits and the width in the high 32 bits.
void PackDisplaySettingLayout(const SDisplaySettingLayout& layout, SSheetDispParamInfo* entry);
// False (nothing changed) for an entry whose count is not 37.
bool UnpackDisplaySettingLayout(const SSheetDispParamInfo& entry, SDisplaySettingLayout* layout);

using ChannelPickerHook = int (*)(int count, CGKtDefaultChSetting* const* table, int current);
using DefaultScaleHook = double (*)(const CGKtDefaultChSetting* channel);

// 1-2-5 rounding down into [1e-16, 1e16].
double RoundDownToNiceStep(double x);

class CGDisplaySetting : public CGGroup {
  CG_CLASS(CGDisplaySetting, CGGroup)

 public:
  CGDisplaySetting(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                   const SDisplaySettingVisibility* visibility, bool digitalType);
  ~CGDisplaySetting() override;

  // ---- Process-wide tables and hooks
  static void SetControlIds(const int (&ids)[kDisplaySettingIdCount]);
  static const int* GetControlIds();
  static void SetColumnTitles(const DisplaySettingColumnTexts& texts);
  static void SetToolTexts(const DisplaySettingTipTexts& texts);
  static void SetChoiceTexts(const DisplaySettingChoiceTexts& texts);
  // Loads the three tables in the current UI language (again after a language switch).
  static void LoadTexts();
  static void SetChannelPickerHook(ChannelPickerHook hook);
  static void SetDefaultScaleMinHook(DefaultScaleHook hook);
  static void SetDefaultScaleMaxHook(DefaultScaleHook hook);

  // ---- Construction
  // The toolbar, the sheet and all columns for `rows` places.
  virtual void Build(int rows);
  void Layout() override;
  virtual int GetFontSize() const { return fontSize_; }
  int SetFontSize(int size) override;
  virtual void SetTitleLengthMode(int inCharacters);
  virtual void ReloadTexts();
  // A language root's refresh of the element's own texts.
  void RefreshTexts(const void* texts) override { ReloadTexts(); }
  // The three caption-style operations the embedding screens call; the title bar's caption of
  // this element has the bold style only, and each of the three sets it (nonzero: bold).
  virtual void SetTitleBold(unsigned flag);
  virtual void SetTitleItalic(unsigned flag);
  virtual void SetTitleUnderline(unsigned flag);

  // ---- The embedding screen's operations
  // The operations that load a group (the channel table, the name mode, the rows) do not
  // repaint: the embedding screen shows the group once it is loaded.
  // The count is limited to 0 to 12,200.
  void SetChannelTable(int count, CGKtDefaultChSetting* const* table);
  CGKtDefaultChSetting* const* GetChannelTable() const { return table_; }
  int GetChannelCount() const { return channelCount_; }
  int GetChannelNameMode() const { return nameMode_; }
  void SetChannelNameMode(int mode);
  int GetRowCount() const;
  int GetRows(int count, SChannelDispParam* records) const;
  void SetRows(int count, const SChannelDispParam* records);
  int CopyRows(int maximum, SChannelDispParam* records) const;
  void PasteRows(int count, const SChannelDispParam* records);
  void GetSelection(int64_t* start, int64_t* end) const;
  void SetSelection(int64_t start, int64_t end);
  void GetSelectedRowRange(int* first, int* last) const;
  void ApplyRowDecimals(int row, int format);
  void GetChoiceTexts(DisplaySettingChoiceTexts* out) const;
  void GetSheetInfo(SDisplaySettingLayout* layout) const;
  void ApplySheetInfo(const SDisplaySettingLayout& layout);
  // The layout kept by name in the manager, and back.
  void StoreSheetLayout(CSheetDispParamManager* manager) const;
  bool RestoreSheetLayout(const CSheetDispParamManager& manager);

  // ---- Row helpers
  void SetRowDecimals(int row, int decimals);
  void SetRowNumberFormat(int row, int format);
  void SetAxisCellsState(int row, uint32_t state);
  void FollowAxisOwner(int row);
  void UpdateTypeDependents(int first, int last);
  void UpdateGridState(int row);
  void UpdateTripState(int row);
  void FitGridInterval(int row);
  void FixZone(int row);

  // ---- Toolbar actions (the buttons' clicks), callable directly
  void Increment();
  void ToggleShow();
  void AxisDefault();
  void GroupByUnit(bool andScale);
  void CopyColumn(int entry);
  void ToggleColumn(int entry);
  void ScaleDefault(bool maximum);
  void TripValueDefault(int trip);
  void TripColorDefault(int trip);
  void ColorDefault();
  // The in-place choices the axis drop-down of a row offers.
  void OfferAxisEntries(int row);

  // ---- Parts (null before Build or when missing)
  CGSkDynSheet* GetSheet() const { return sheet_; }
  CGDSToolBarScroll* GetToolBar() const { return toolBar_; }
  // The cell column of a control-id entry, or of a fixed id.
  CGSheetArray* Column(int entry) const;
  CGSheetArray* ColumnById(int id) const;
  // A toolbar item by its id (first row by entry, second row by paste toggle id).
  CGPrimitive* ToolItem(int entry) const;
  CGPrimitive* PasteToggle(int maskIndex) const;

  // The channel of a row, null without one.
  CGKtDefaultChSetting* RowChannel(int row) const;
  int RowChannelIndex(int row) const;
  int RowAxis(int row) const;

 private:
  struct ToolItems;
  void BuildToolBar(int rowHeight);
  void ApplyModeSizes();
  void RegisterHandlers();
  void ApplyVisibility();
  void LabelRowChannel(int row);
  void SetRowChannel(int row, int index);
  void WriteRow(int row, const SChannelDispParam& record, const bool* mask);
  void ValidateRow(int row, const bool* mask);
  void ReadRow(int row, SChannelDispParam* record) const;
  void ReadPasteMask(bool* mask) const;
  void RedrawColumns();
  void AlignAfterResize(CGSheetArray* column);
  void AlignAfterShow(CGSheetArray* column);
  void UpdateToolBarContent();
  void OnGridIntervalStored(int row);
  int GetInt(int entry, int row) const;
  double GetDouble(int entry, int row) const;
  void SetInt(int entry, int row, int value);
  void SetDouble(int entry, int row, double value);

  static void OnToolClicked(CGPrimitive* element, int code, void* data);
  static void OnCellEvent(CGPrimitive* element, int code, void* data);

  double gridBeforeEdit_ = 1.0;
  int nameMode_ = 0;
  int channelCount_ = 0;
  CGKtDefaultChSetting* const* table_ = nullptr;
  bool visible_[kDisplaySettingVisibilityCount];
  bool digitalType_;
  int fontSize_ = 14;
  int appliedMode_ = -1;
  CGSkDynSheet* sheet_ = nullptr;
  CGDSToolBarScroll* toolBar_ = nullptr;
  CGPrimitive* rows_[2] = {};
  CGPrimitive* corner_ = nullptr;
  // The columns found once after building, by id-table entry and by fixed id.
  CGSheetArray* columns_[kDisplaySettingIdCount] = {};
  CGSheetArray* fixedColumns_[4] = {};
};

}  // namespace ost
