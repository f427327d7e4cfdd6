// The style values of the report gadgets: the sheet-title skin of the channel columns (report,
// manual-sample and TLOG columns each keep a copy), the title icons of the first columns, and the
// call that hands the Light or Dark values of a GUI style to every report gadget class.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"
#include "ui/skin/Skin.h"

namespace ost {

enum class CGSkinStyleKind;

// The title cell of a channel column: the frame strip (image 0 normal, image 1 disabled) with its
// borders, the title font style and the two title colours.
struct SReportSTitleSkin {
  SSkinFrame Title;
  int32_t FontStyle = 0;
  COLORREF TitleColor = 0;
  COLORREF DimmedTitleColor = 0;
};

template <class F>
void ForEachSkinImage(const SReportSTitleSkin& s, F&& f) {
  ForEachSkinImage(s.Title, f);
}

// The report gadgets' values of one style.
struct SReportWidgetSkins {
  SReportSTitleSkin ChannelTitle;
  SSkinImage DateTimeTitleIcon;
  SSkinImage TagUnitTitleIcon;
};

const SReportWidgetSkins& GetReportWidgetSkins(CGSkinStyleKind kind);

// Hands the style's values to every report gadget class (the channel columns, the manual-sample
// and TLOG columns, the first columns' title icons). The next paint shows them.
void ApplyReportWidgetSkins(CGSkinStyleKind kind);
// Every report gadget class's values back to zero (before the bitmap cache goes).
void ResetReportWidgetSkins();

}  // namespace ost
