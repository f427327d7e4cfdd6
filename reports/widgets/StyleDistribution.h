// The hand-over of a GUI style to the sheet gadgets and report widgets: the style routine fills
// one SSheetWidgetStyle and one SButtonLegendStyle per style (GetSheetWidgetStyle,
// GetButtonLegendStyle give the Light and Dark values) and passes them to ApplySheetWidgetStyle
// and ApplyButtonLegendStyle; the language refresh passes the report channel sheet's 18 texts to
// ApplyChannelSheetTexts. Each operation keeps nothing itself: it calls the classes' static
// setters in a fixed order, and each class copies its part into its class-wide copy, which
// every instance draws with from its next paint on.
#pragma once

#include <array>
#include <functional>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "reports/widgets/ReportWidgetSkins.h"
#include "ui/skin/ListSkins.h"
#include "ui/skin/Skin.h"

namespace ost {

enum class CGSkinStyleKind;

// The three looks of the time labels (looks 0, 1 and 4): fill, text and four edge colours each.
struct STimeLabelStyle {
  COLORREF FillColors[3] = {};
  COLORREF TextColors[3] = {};
  SSkBorderColors EdgeColors[3] = {};
};

// The on/off label line: the frame (image, mask, size, borders), the text colour and the check
// mark (image, mask, size).
struct SBoolLabelLineSkin {
  SSkinFrame Frame;
  COLORREF TextColor = 0;
  SSkinImage CheckMark;
};

// The wait progress bar: the trough nine-patch (image, mask, size, margins) and the chunk image.
struct SWaitBarSkin {
  SSkinFrame Trough;
  SSkinImage Chunk;
};

// The range comments' colour pair (first: text and fill, second: halo and outline).
struct SRangeCommentStyle {
  COLORREF First = 0;
  COLORREF Second = 0;
};

// One style's values for the sheet widgets, in the order the setters take them.
struct SSheetWidgetStyle {
  COLORREF MultilineTextColor = 0;          // CGOpeMultilineLabel::SetStyle
  SSkinImage SortMark;                      // CGSkSortSColumn::SetStyle
  STimeLabelStyle TimeLabels;               // CGSkSLabelsEx::SetStyle
  SBoolLabelLineSkin BoolLabelLine;        // CGSkSBoolLabelLine::SetStyle
  SReportSTitleSkin SheetTitle;             // the report, manual-sample and TLOG columns
  SSkListColumnBtnSkin ListColumnBtn;       // CGSkListColumnBtn::SetSkin
  SSkListScreenSkin ListScreen;             // CGSkListScroll::SetListScreenSkin
  SSkLogDispButtonSkin LogDispButton;       // CGSkLogDispButton::SetSkin
  SSkinImage DateTimeTitleIcon;             // CGReportSDateTimeLine::ApplyTitleIcon
  SSkinImage TagUnitTitleIcon;              // CGReportSTagUnitLine::ApplyTitleIcon
  SRangeCommentStyle RangeComment;          // CGZRRangeComment's colours
  SWaitBarSkin WaitProgressBar;     // CGSkWaitProgressBar::ApplySkin
  SSkFilterButtonSkin FilterButton;         // CGSkFilterButton::SetSkin
};

// A button style of the report channel sheet: the second value is the button's bitmap id, the
// third and fourth its icon geometry; the first is not used.
struct SChSheetButtonStyle {
  int32_t Unused = 0;
  int32_t ImageId = 0;
  int32_t IconA = 0;
  int32_t IconB = 0;
};

struct SButtonLegendStyle {
  SChSheetButtonStyle IncrementButton;
  SChSheetButtonStyle SumScaleButton;
  SSkinImage LegendIcon;  // the legend lists' extra icon button
};

inline constexpr int kChannelSheetTextCount = 18;
using ChannelSheetTexts = std::array<CString, kChannelSheetTextCount>;
// The string ids of the 18 texts, in their order (0: the unused entry, an empty text).
const std::array<unsigned, kChannelSheetTextCount>& ChannelSheetTextIds();

const SSheetWidgetStyle& GetSheetWidgetStyle(CGSkinStyleKind kind);
const SButtonLegendStyle& GetButtonLegendStyle(CGSkinStyleKind kind);

void ApplySheetWidgetStyle(const SSheetWidgetStyle& style);
void ApplyButtonLegendStyle(const SButtonLegendStyle& style);
void ApplyChannelSheetTexts(const ChannelSheetTexts& texts);

// The class-wide copies of the classes whose own static setter is not there yet: the setters
// above store into these until each class takes its part itself.
struct SPendingWidgetCopies {
  COLORREF MultilineTextColor = 0;
  SSkinImage SortMark;
  STimeLabelStyle TimeLabels;
  SBoolLabelLineSkin BoolLabelLine;
  SWaitBarSkin WaitProgressBar;
  SChSheetButtonStyle IncrementButton;
  SChSheetButtonStyle SumScaleButton;
  ChannelSheetTexts ChSheetTexts;
};
const SPendingWidgetCopies& GetPendingWidgetCopies();

// Hears the name of every setter as it is called (tests); an empty function stops it.
void SetStyleDistributionRecorder(std::function<void(const char* setter)> recorder);

}  // namespace ost
