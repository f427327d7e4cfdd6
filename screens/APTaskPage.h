// The task setting page: the form on which one automatic print/convert task is edited, shown
// one task settings record at a time. The settings view owns one page and moves it from tab to
// tab; the page writes nothing to disk and shows no boxes: it keeps its input valid through its
// controls (length and number limits, choices disabled or not offered).
//
//   page->LoadTaskSetting(image.tasks[i]);   // the record stays in place while it is shown
//   ...
//   page->SaveTaskSetting(image.tasks[i]);
//
// Eleven sections stack top to bottom; the page mode (On/Off, File Kind, Task) decides which are
// shown. Printers and papers come from the printer table (APTaskPrinters.h), read once in Build.
// UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "screens/APTaskPrinters.h"
#include "ui/skin/Containers.h"

namespace ost {

struct SAPTaskSetting;
struct SAPHeaderItemSelect;
class CAPHeaderItemDialog;
class CAPSelectGroupDialog;

// Element ids of the page.
enum EAPTaskPageId : int {
  kApPageScrollManagerId = 3072,
  kApPageScrollId = 3073,
  kApPageScrollBarId = 3074,
  kApPageBodyId = 3075,
  kApPageColumnId = 3076,
  kApOnOffId = 3079,
  kApTaskNameId = 3086,
  kApDeviceTqId = 3089,
  kApDeviceKtId = 3090,
  kApDeviceZyId = 3091,
  kApFileKindId = 3093,
  kApTaskTypeId = 3100,
  kApTaskConvertOptionId = 3103,
  kApSearchFolderId = 3105,
  kApSearchBrowseId = 3106,
  kApOutputFolderId = 3108,
  kApOutputBrowseId = 3109,
  kApSerialPrefixId = 3111,
  kApPrinterId = 3116,
  kApPaperId = 3118,
  kApOrientationId = 3120,
  kApColorModeId = 3124,
  kApChannelNameId = 3129,
  kApHeaderItemId = 3132,
  kApRangeId = 3134,
  kApRangeFirstTimeId = 3137,  // 3137-3139 start, 3140-3142 end
  kApStatisticsId = 3149,
  kApPrintTypeFirstId = 3155,  // 3155-3160
  kApReportKindFirstId = 3164,  // 3164-3172
  kApPageCombinationId = 3175,
  kApSelectGroupId = 3180,
  kApLineThickId = 3182,
  kApYAxisZoneId = 3184,
  kApActiveYAxisId = 3186,
  kApYAxisColumnsId = 3188,
  kApLegendId = 3190,
  kApLegendPositionId = 3194,
  kApGraphFontId = 3200,
  kApGraphFormatId = 3202,
  kApGridId = 3206,
  kApSubGridId = 3209,
  kApSplitId = 3211,
  kApSubSplitId = 3214,
  kApOutputFormatId = 3219,
  kApConvertDataFirstId = 3224,  // 3224-3227
  kApGroupFromId = 3229,
  kApGroupToId = 3230,
  kApStepId = 3233,
};

// Section ids, top to bottom.
inline constexpr std::array<int, 11> kApSectionIds{3077, 3084, 3098, 3114, 3127, 3130, 3152, 3161, 3173, 3178, 3217};
inline constexpr std::array<int, 11> kApSectionHeights{25, 75, 100, 100, 25, 75, 50, 75, 25, 275, 125};

// The grid list (indices into the 32 durations) and the split list.
inline constexpr std::array<int, 26> kApGridValues{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                   14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 26, 30, 31};
inline constexpr std::array<int, 11> kApSplitValues{16, 17, 20, 21, 22, 23, 24, 25, 27, 28, 29};
// The row of the sub-split table of a split index.
int SubSplitRow(int split);
// The string id of item `index` (6 x row + choice) of the sub-grid and sub-split table; 0 for
// none.
unsigned SubDivisionTextId(int index);

// Cuts a trailing run of '\' and '/' from a folder text; true when it changed.
bool TrimTrailingPathSeparators(CString& text);

class CGAPTaskSettingPage : public CGSkGroup {
  CG_CLASS(CGAPTaskSettingPage, CGSkGroup)

 public:
  CGAPTaskSettingPage(CGCore* parent, int id);

  void Build();
  // Shows a record; the record must stay in place while it is shown (the header-item dialog
  // edits its block) and a file kind other than 0-2 is mended to 0 in it.
  void LoadTaskSetting(SAPTaskSetting& record);
  void SaveTaskSetting(SAPTaskSetting& record) const;
  void Layout() override;

  void UpdateTaskMode();
  void UpdateFileKindChoice();
  void UpdateGraphOptionStates(bool trend, bool circular);
  void UpdateLegendPositionState();
  void UpdateGridState();
  void SelectGroups();
  void SelectHeaderItems();
  // The folder chooser for the text field `fieldId`.
  void BrowseTaskFolder(int fieldId);
  void SelectPrinterFromSetting(const SAPTaskSetting& record);
  void FillPaperSizes(int index);
  void FillPdfPrinterPaperSizes();
  // The grid (false) or split (true) drop-down changed: its sub drop-down takes the value set of
  // the new value and keeps the shown text when the set has it, else "None".
  void OnDivisionChanged(bool split);
  // The tab hint of the enclosing tab: the name twice, or empty.
  void ShowNameHint();

  // Gives every control of the form the state (1 shown only, 3 editable).
  void SetBodyState(uint32_t state);

  int GetPageMode() const { return pageMode_; }
  int GetContentHeight() const { return contentHeight_; }
  int GetTaskChoiceWidth() const { return taskChoiceWidth_; }
  const std::vector<SAPPrinterEntry>& GetPrinters() const { return printers_; }
  const uint8_t* GetGroupFlags() const { return groups_.data(); }
  CGPrimitive* Widget(int id) const;
  int ValueOf(int id) const;

  // How the two selection dialogs run (their DoModal unless a test sets them).
  std::function<int(CAPSelectGroupDialog&)> runGroupDialog;
  std::function<int(CAPHeaderItemDialog&)> runHeaderDialog;

 private:
  template <class T>
  T* Placed(T* element, int x, int y, int width, int height) {
    if (element) placed_.push_back({element, RECT{x, y, width, height}});
    return element;
  }
  void SetWidgetState(int id, uint32_t state) const;
  void SetWidgetValue(int id, int value) const;

  int contentHeight_ = 25;
  int taskChoiceWidth_ = 500;
  int pageMode_ = 0;
  std::vector<SAPPrinterEntry> printers_;
  std::array<uint8_t, 60> groups_{};
  SAPHeaderItemSelect* headerItems_ = nullptr;
  std::vector<std::pair<CGPrimitive*, RECT>> placed_;  // x, y, width, height at Normal size
  bool built_ = false;
};

}  // namespace ost
