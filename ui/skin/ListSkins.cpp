/*
 * Keeps two constant sets of list records and hands the one for the requested style to the classes
 * that paint with it. CGApplyListSkins picks a set through CGGetListSkins and stores its four
 * records class-wide, three through SetSkin and the row colours through SetListScreenSkin;
 * CGResetListSkins clears the same four holders. The default column widths are a separate table
 * that no style changes.
 */
#include "ui/skin/ListSkins.h"

#include <array>

#include "ui/skin/SkinStyles.h"
#include "ui/skin/Widgets.h"

namespace ost {

namespace {

// The column and filter buttons' texts are chosen to read on their olive faces in every active
// state: white, light yellow when hot (Light); light green pressed and hot (Dark).
const SSkListSkins kLightList{
    .ListColumnBtn = {.Face = {.ImageId = 25002,
                               .MaskId = 0,
                               .FrameWidth = 2,
                               .FrameHeight = 18,
                               .EdgeLeft = 0,
                               .EdgeTop = 0,
                               .EdgeRight = 1,
                               .EdgeBottom = 1},
                      .TextColor = 0x02FFFFFF,
                      .DisabledTextColor = 0x029F9F9F,
                      .PressedTextColor = 0x02D7FE00,
                      .HoverTextColor = 0x0280FFFF,
                      .SortMark = {.ImageId = 25000, .MaskId = 25001, .FrameWidth = 7, .FrameHeight = 5}},
    .FilterButton = {.Face = {.ImageId = 25002,
                              .MaskId = 0,
                              .FrameWidth = 2,
                              .FrameHeight = 18,
                              .EdgeLeft = 0,
                              .EdgeTop = 0,
                              .EdgeRight = 1,
                              .EdgeBottom = 1},
                     .TextColor = 0x02FFFFFF,
                     .DisabledTextColor = 0x029F9F9F,
                     .PressedTextColor = 0x02D7FE00,
                     .HoverTextColor = 0x0280FFFF,
                     .SortMark = {.ImageId = 25000, .MaskId = 25001, .FrameWidth = 7, .FrameHeight = 5},
                     .FilterIcon = {.ImageId = 25006, .MaskId = 25007, .FrameWidth = 13, .FrameHeight = 13}},
    .LogDispButton = {.Face = {.ImageId = 20101,
                               .MaskId = 0,
                               .FrameWidth = 11,
                               .FrameHeight = 20,
                               .EdgeLeft = 5,
                               .EdgeTop = 5,
                               .EdgeRight = 5,
                               .EdgeBottom = 5},
                      .FontStyle = 0,
                      .PressedOffsetX = 1,
                      .PressedOffsetY = 1,
                      .ShadowOffsetX = 1,
                      .ShadowOffsetY = 1,
                      .TextColor = 0x02404040,
                      .DisabledTextColor = 0x029F9F9F,
                      .PressedTextColor = 0x02D7FE00,
                      // Darker than the style's 0x02E68000, which reads on no face (at best 4.0:1).
                      .HoverTextColor = 0x02AA5A00,
                      .SelectedTextColor = 0x02404040,
                      .SelectedDisabledTextColor = 0x029F9F9F,
                      .SelectedPressedTextColor = 0x02D7FE00,
                      .SelectedHoverTextColor = 0x02AA5A00,
                      .ShadowColor = 0x02FFFFFF},
    .ListScreen = {.RowColor = 0x02FDF3E7,
                   .OddRowColor = 0x02FFFFFF,
                   .SelectedRowColor = 0x027F7F7F,
                   .SelectedOddRowColor = 0x028F8F8F,
                   .TextColor = 0x02333333,
                   .SelectedTextColor = 0x02FFFFFF,
                   .DisabledTextColor = 0x02999999,
                   .DisabledSelectedTextColor = 0x02BEBEBE,
                   .RowBorder = {0x02FDF3E7, 0x02FDF3E7, 0x02EEE5DA, 0x02FDF3E7},
                   .OddRowBorder = {0x02FFFFFF, 0x02FFFFFF, 0x02EEE5DA, 0x02FFFFFF},
                   .SelectedRowBorder = {0x027F7F7F, 0x027F7F7F, 0x027F7F7F, 0x027F7F7F},
                   .SelectedOddRowBorder = {0x028F8F8F, 0x028F8F8F, 0x028F8F8F, 0x028F8F8F},
                   .MarkerColor = 0x02FFFFFF,
                   .MarkerInnerColor = 0x02000000},
};

// Designated initializers must follow the field order of ListSkins.h, and a field left out
// silently stays 0, which is black for a colour. A COLORREF holds blue, green and red from high to
// low below its top byte, so 0x0233CC66 is red 0x66, green 0xCC, blue 0x33. The log button's edges
// leave a middle of 17 - 8 - 8 = 1 by 20 - 8 - 8 = 4 pixels. A selected row's four border colours
// equal its fill (0x022B402F on even rows), so no grid line shows there; change them together.
const SSkListSkins kDarkList{
    .ListColumnBtn = {.Face = {.ImageId = 25102,
                               .MaskId = 0,
                               .FrameWidth = 2,
                               .FrameHeight = 18,
                               .EdgeLeft = 0,
                               .EdgeTop = 0,
                               .EdgeRight = 1,
                               .EdgeBottom = 1},
                      .TextColor = 0x02FFFFFF,
                      .DisabledTextColor = 0x02868686,
                      .PressedTextColor = 0x02A0FFA0,
                      .HoverTextColor = 0x02A0FFA0,
                      .SortMark = {.ImageId = 25100, .MaskId = 25101, .FrameWidth = 7, .FrameHeight = 5}},
    .FilterButton = {.Face = {.ImageId = 25102,
                              .MaskId = 0,
                              .FrameWidth = 2,
                              .FrameHeight = 18,
                              .EdgeLeft = 0,
                              .EdgeTop = 0,
                              .EdgeRight = 1,
                              .EdgeBottom = 1},
                     .TextColor = 0x02FFFFFF,
                     .DisabledTextColor = 0x02868686,
                     .PressedTextColor = 0x02A0FFA0,
                     .HoverTextColor = 0x02A0FFA0,
                     .SortMark = {.ImageId = 25100, .MaskId = 25101, .FrameWidth = 7, .FrameHeight = 5},
                     .FilterIcon = {.ImageId = 25109, .MaskId = 25110, .FrameWidth = 13, .FrameHeight = 13}},
    .LogDispButton = {.Face = {.ImageId = 21208,
                               .MaskId = 0,
                               .FrameWidth = 17,
                               .FrameHeight = 20,
                               .EdgeLeft = 8,
                               .EdgeTop = 8,
                               .EdgeRight = 8,
                               .EdgeBottom = 8},
                      .FontStyle = 0,
                      .PressedOffsetX = 1,
                      .PressedOffsetY = 1,
                      .ShadowOffsetX = 1,
                      .ShadowOffsetY = 1,
                      .TextColor = 0x02FFFFFF,
                      .DisabledTextColor = 0x02868686,
                      .PressedTextColor = 0x0233CC66,
                      .HoverTextColor = 0x0233CC66,
                      .SelectedTextColor = 0x02FFFFFF,
                      .SelectedDisabledTextColor = 0x02868686,
                      .SelectedPressedTextColor = 0x0233CC66,
                      .SelectedHoverTextColor = 0x0233CC66,
                      .ShadowColor = 0x02000000},
    .ListScreen = {.RowColor = 0x02333333,
                   .OddRowColor = 0x02404040,
                   .SelectedRowColor = 0x022B402F,
                   .SelectedOddRowColor = 0x0237503C,
                   .TextColor = 0x02FFFFFF,
                   .SelectedTextColor = 0x02FFFFFF,
                   .DisabledTextColor = 0x02787878,
                   .DisabledSelectedTextColor = 0x02787878,
                   .RowBorder = {0x02333333, 0x02333333, 0x02232323, 0x02303030},
                   .OddRowBorder = {0x02404040, 0x02404040, 0x02232323, 0x02303030},
                   .SelectedRowBorder = {0x022B402F, 0x022B402F, 0x022B402F, 0x022B402F},
                   .SelectedOddRowBorder = {0x0237503C, 0x0237503C, 0x0237503C, 0x0237503C},
                   .MarkerColor = 0x02FFFFFF,
                   .MarkerInnerColor = 0x02000000},
};

// Indexed by column and in pixels; the nine add up to 960. The array size is fixed, so a tenth
// value does not compile, while a removed one would leave a 0 width at the end.
constexpr std::array<int, 9> kListColumnWidths{120, 60, 54, 78, 30, 192, 222, 96, 108};

}  // namespace

// Returns a reference to a constant that lives as long as the program, so a caller may keep it. It
// applies nothing: the painting classes change when CGApplyListSkins runs.
const SSkListSkins& CGGetListSkins(CGSkinStyleKind kind) {
  // Light is the fallback for any kind other than dark, so a kind added to the enum gets the light
  // set until it has a case of its own here.
  return kind == CGSkinStyleKind::dark ? kDarkList : kLightList;
}

// The records go to the classes, not to single buttons, so one call serves existing and later
// instances alike. A record added to SSkListSkins needs a line here and its counterpart in
// CGResetListSkins, or it would keep the previous style's values.
void CGApplyListSkins(CGSkinStyleKind kind) {
  const SSkListSkins& skins = CGGetListSkins(kind);
  CGSkListColumnBtn::SetSkin(skins.ListColumnBtn);
  CGSkFilterButton::SetSkin(skins.FilterButton);
  CGSkLogDispButton::SetSkin(skins.LogDispButton);
  // The row colours are copied by plain assignment into one object shared by the lists derived
  // from CGSkListScroll. The assignment repaints nothing, so rows already on the screen keep their
  // old colours until they are drawn again.
  CGSkListScroll::SetListScreenSkin(skins.ListScreen);
}

// Undoes CGApplyListSkins for the same four classes. It does not return to the light set; a style
// must be applied again before the lists are drawn.
void CGResetListSkins() {
  CGSkListColumnBtn::ResetSkin();
  CGSkFilterButton::ResetSkin();
  CGSkLogDispButton::ResetSkin();
  // The empty braces make a default record in which all colours are 0. Rows and their text would
  // both be black if they were drawn from it.
  CGSkListScroll::SetListScreenSkin({});
}

int GetListColumnWidth(int index, int) {
  // The sign is tested before the cast below, since -1 as a size_t would be a huge index. Index 8
  // gives 108 and index 9 gives 0. No width in the table is 0, so a result of 0 means the index
  // was out of range.
  if (index < 0 || index >= static_cast<int>(kListColumnWidths.size())) return 0;
  return kListColumnWidths[static_cast<size_t>(index)];
}

}  // namespace ost
