// The skin of the skinned sheets and their columns: the sheet-gadget records of each style,
// which follow the widget records and are applied after them (CGApplySkinStyle). Each record
// goes to the classes that draw from it; a class keeps its own copy with the bitmaps resolved.
#pragma once

#include "ui/skin/ListSkins.h"
#include "ui/skin/Skin.h"

namespace ost {

enum class CGSkinStyleKind;

// The cells of every skinned column: fill and four edge colours (left, top, right, bottom) by
// selection and row parity, and the text colours by selection and row state.
struct SSkSheetCellSkin {
  COLORREF FillColor = 0;
  COLORREF OddFillColor = 0;
  COLORREF SelectedFillColor = 0;
  COLORREF SelectedOddFillColor = 0;
  COLORREF TextColor = 0;
  COLORREF SelectedTextColor = 0;
  COLORREF DisabledTextColor = 0;
  COLORREF SelectedDisabledTextColor = 0;
  SSkBorderColors Edges;
  SSkBorderColors OddEdges;
  SSkBorderColors SelectedEdges;
  SSkBorderColors SelectedOddEdges;
};

struct SSkSheetBackSkin {
  COLORREF BackColor = 0;
  COLORREF FrameColor = 0;
};

// Column titles: strip images 0 normal, 1 disabled, 2 pressed, 3 hover.
struct SSkSColumnSkin {
  SSkinFrame Title;
  int32_t FontStyle = 0;
  int32_t PressedOffsetX = 0;
  int32_t PressedOffsetY = 0;
  int32_t ShadowOffsetX = 0;
  int32_t ShadowOffsetY = 0;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
  COLORREF PressedTextColor = 0;
  COLORREF HoverTextColor = 0;
  COLORREF ShadowColor = 0;
};

// Line cells: image (selected ? 2 : 0) + (not enabled ? 1 : 0) + (odd row ? 4 : 0); its text
// part is also the entry CGSkSheet::DrawShadowText reads.
struct SSkSLineSkin {
  SSkinFrame Cell;
  int32_t FontStyle = 0;
  int32_t SelectedOffsetX = 0;
  int32_t SelectedOffsetY = 0;
  int32_t ShadowOffsetX = 0;
  int32_t ShadowOffsetY = 0;
  COLORREF TextColor = 0;
  COLORREF SelectedTextColor = 0;
  COLORREF DisabledTextColor = 0;
  COLORREF SelectedDisabledTextColor = 0;
  COLORREF ShadowColor = 0;
};

// Images 0 unchecked, 1 checked, 2 unchecked disabled, 3 checked disabled.
struct SSkSCheckIconLineSkin {
  SSkinImage Check;
};

struct SSkSChannelLineSkin {
  COLORREF ColorFrameColor = 0;
};

// The drop-down button and its arrow: 0 enabled, 1 disabled.
struct SSkSComboBoxsSkin {
  SSkinFrame Button;
  SSkinImage Arrow;
};

// Face image: look (0 normal, 1 disabled, 2 pressed, 3 hover) + (selected ? 4 : 0) + (odd ? 8 : 0).
struct SSkSPushButtonsSkin {
  SSkinFrame Face;
  int32_t FontStyle = 0;
  int32_t PressedOffsetX = 0;
  int32_t PressedOffsetY = 0;
  int32_t ShadowOffsetX = 0;
  int32_t ShadowOffsetY = 0;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
  COLORREF PressedTextColor = 0;
  COLORREF HoverTextColor = 0;
  COLORREF SelectedTextColor = 0;
  COLORREF SelectedDisabledTextColor = 0;
  COLORREF SelectedPressedTextColor = 0;
  COLORREF SelectedHoverTextColor = 0;
  COLORREF ShadowColor = 0;
};

// Images 0 off, 1 on, 2 off disabled, 3 on disabled.
struct SSkSRadioButtonsSkin {
  SSkinImage Mark;
};

struct SSkSTogLabelButtonsSkin {
  SSkinImage Check;
  SSkinFrame Face;
  COLORREF OffTextColor = 0;
  COLORREF OnTextColor = 0;
  COLORREF OffDisabledTextColor = 0;
  COLORREF OnDisabledTextColor = 0;
};

// Images 0 enabled, 1 disabled, 2 pressed.
struct SSkSCyclicLabelsSkin {
  SSkinImage Marker;
};

struct SSkSTogIconButtonsSkin {
  SSkinImage Icon;
};

// 24 marks of 6 x 15: image 0 (red) a level in alarm, image 8 (green) any other level.
struct SSkSAlarmDigitalsSkin {
  SSkinImage Mark;
};

struct SSkDynSTitleBarSkin {
  SSkinFrame Back;
};

template <class F>
void ForEachSkinImage(const SSkSheetCellSkin&, F&&) {}
template <class F>
void ForEachSkinImage(const SSkSheetBackSkin&, F&&) {}
template <class F>
void ForEachSkinImage(const SSkSChannelLineSkin&, F&&) {}
template <class F>
void ForEachSkinImage(const SSkSColumnSkin& s, F&& f) {
  ForEachSkinImage(s.Title, f);
}
template <class F>
void ForEachSkinImage(const SSkSLineSkin& s, F&& f) {
  ForEachSkinImage(s.Cell, f);
}
template <class F>
void ForEachSkinImage(const SSkSCheckIconLineSkin& s, F&& f) {
  ForEachSkinImage(s.Check, f);
}
template <class F>
void ForEachSkinImage(const SSkSComboBoxsSkin& s, F&& f) {
  ForEachSkinImage(s.Button, f);
  ForEachSkinImage(s.Arrow, f);
}
template <class F>
void ForEachSkinImage(const SSkSPushButtonsSkin& s, F&& f) {
  ForEachSkinImage(s.Face, f);
}
template <class F>
void ForEachSkinImage(const SSkSRadioButtonsSkin& s, F&& f) {
  ForEachSkinImage(s.Mark, f);
}
template <class F>
void ForEachSkinImage(const SSkSTogLabelButtonsSkin& s, F&& f) {
  ForEachSkinImage(s.Check, f);
  ForEachSkinImage(s.Face, f);
}
template <class F>
void ForEachSkinImage(const SSkSCyclicLabelsSkin& s, F&& f) {
  ForEachSkinImage(s.Marker, f);
}
template <class F>
void ForEachSkinImage(const SSkSTogIconButtonsSkin& s, F&& f) {
  ForEachSkinImage(s.Icon, f);
}
template <class F>
void ForEachSkinImage(const SSkSAlarmDigitalsSkin& s, F&& f) {
  ForEachSkinImage(s.Mark, f);
}
template <class F>
void ForEachSkinImage(const SSkDynSTitleBarSkin& s, F&& f) {
  ForEachSkinImage(s.Back, f);
}

// The sheet-gadget records of one style, in the order they follow the widget records.
struct SSkSheetGadgetSkins {
  SSkSheetCellSkin SheetCell;
  SSkSheetBackSkin SheetBack;
  SSkSColumnSkin SColumn;
  SSkSLineSkin SLine;
  SSkSCheckIconLineSkin SCheckIconLine;
  SSkSChannelLineSkin SChannelLine;
  SSkSComboBoxsSkin SComboBoxs;
  SSkSPushButtonsSkin SPushButtons;
  SSkSRadioButtonsSkin SRadioButtons;
  SSkSTogLabelButtonsSkin STogLabelButtons;
  SSkSCyclicLabelsSkin SCyclicLabels;
  SSkSTogIconButtonsSkin STogIconButtons;
  SSkSAlarmDigitalsSkin SAlarmDigitals;
  SSkDynSTitleBarSkin DynSTitleBar;
  // The sorted column's mark strip: ascending active, inactive, descending active, inactive.
  SSkinImage SortMark;
};

const SSkSheetGadgetSkins& CGGetSheetGadgetSkins(CGSkinStyleKind kind);

// A class's copy of a record that holds colours only.
template <class Record>
class CGSkinColors {
 public:
  void Set(const Record& record) { record_ = record; }
  void Reset() { record_ = Record{}; }
  const Record& Get() const { return record_; }

 private:
  Record record_{};
};

}  // namespace ost
