/*
 * Holds the two complete sets of sheet and gadget skins, light and dark, as constant tables.
 * MakeLight and MakeDark each fill one record, and CGGetSheetGadgetSkins builds both once and
 * hands out a shared reference to the one asked for. Colours are COLORREF values with the bytes in
 * the order blue, green, red below a high byte of 2, so 0x02FFA21F is red 0x1F, green 0xA2, blue
 * 0xFF. The two functions assign the same members in the same order, and a member added to one set
 * needs its counterpart in the other.
 */
#include "ui/skin/SheetSkins.h"

#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

// For cells whose four edges share one colour.
SSkBorderColors All(COLORREF c) { return {c, c, c, c}; }

SSkSheetGadgetSkins MakeLight() {
  // Members not assigned below keep the defaults of the type, and so do fields a braced list does
  // not name. Named fields must follow their order of declaration, or the code does not compile.
  SSkSheetGadgetSkins s;
  // Plain and odd rows alternate between two fills, and the selected fills keep that alternation
  // (0x7F and 0x8F grey). Three values in Edges equal the row's fill, so only the third, slightly
  // darker one stands out as a line. The selected edges all equal the selected fill and do not
  // stand out, so a changed fill has to be repeated in its edges.
  s.SheetCell = {.FillColor = 0x02FDF3E7,
                 .OddFillColor = 0x02FFFFFF,
                 .SelectedFillColor = 0x027F7F7F,
                 .SelectedOddFillColor = 0x028F8F8F,
                 .TextColor = 0x02333333,
                 .SelectedTextColor = 0x02FFFFFF,
                 .DisabledTextColor = 0x02999999,
                 .SelectedDisabledTextColor = 0x02BEBEBE,
                 .Edges = {0x02FDF3E7, 0x02FDF3E7, 0x02EEE5DA, 0x02FDF3E7},
                 .OddEdges = {0x02FFFFFF, 0x02FFFFFF, 0x02EEE5DA, 0x02FFFFFF},
                 .SelectedEdges = All(0x027F7F7F),
                 .SelectedOddEdges = All(0x028F8F8F)};
  s.SheetBack = {.BackColor = 0x02999999, .FrameColor = 0x02808080};
  // The inner lists, such as the one for Title, are positional: reordering the fields of their
  // struct would change their meaning without an error where the types still fit.
  s.SColumn = {.Title = {20100, 0, 3, 40, 1, 1, 1, 1},
               .FontStyle = 1,
               .PressedOffsetX = 1,
               .PressedOffsetY = 1,
               .ShadowOffsetX = 1,
               .ShadowOffsetY = 1,
               .TextColor = 0x02333333,
               .DisabledTextColor = 0x02999999,
               .PressedTextColor = 0x02FFA21F,
               .HoverTextColor = 0x02FFA21F,
               .ShadowColor = 0x02FFFFFF};
  // The offsets are all 0 and the selected text colours repeat the unselected ones, so in the
  // light set neither sets a selected line apart.
  s.SLine = {.Cell = {20109, 0, 3, 20, 1, 1, 1, 1},
             .FontStyle = 0,
             .SelectedOffsetX = 0,
             .SelectedOffsetY = 0,
             .ShadowOffsetX = 0,
             .ShadowOffsetY = 0,
             .TextColor = 0x02333333,
             .SelectedTextColor = 0x02333333,
             .DisabledTextColor = 0x02999999,
             .SelectedDisabledTextColor = 0x02999999,
             .ShadowColor = 0x02FFFFFF};
  s.SCheckIconLine = {.Check = {20102, 0, 13, 13}};
  s.SChannelLine = {.ColorFrameColor = 0x02808080};
  s.SComboBoxs = {.Button = {20103, 20106, 16, 16, 4, 4, 4, 5}, .Arrow = {20104, 20105, 8, 5}};
  // The Selected colours repeat the plain ones state by state. To keep a selected button's text
  // like an unselected one's, change both of a pair together, the darkened hover colour included.
  s.SPushButtons = {.Face = {20101, 0, 11, 20, 5, 5, 5, 5},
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
                    .ShadowColor = 0x02FFFFFF};
  s.SRadioButtons = {.Mark = {20111, 20112, 13, 13}};
  // The face has the same measures as the push button's but an image number of its own. Here the
  // two disabled text colours differ: 0x9F grey when off, the paler 0xBE grey when on.
  s.STogLabelButtons = {.Check = {20115, 0, 13, 13},
                        .Face = {20114, 0, 11, 20, 5, 5, 5, 5},
                        .OffTextColor = 0x02333333,
                        .OnTextColor = 0x02333333,
                        .OffDisabledTextColor = 0x029F9F9F,
                        .OnDisabledTextColor = 0x02BEBEBE};
  s.SCyclicLabels = {.Marker = {20107, 20108, 16, 16}};
  s.STogIconButtons = {.Icon = {20113, 0, 13, 13}};
  s.SAlarmDigitals = {.Mark = {23064, 0, 6, 15}};
  s.DynSTitleBar = {.Back = {20120, 0, 3, 18, 1, 1, 1, 1}};
  // Wholly positional, without field names, so its order must match the struct.
  s.SortMark = {25000, 25001, 7, 5};
  return s;
}

SSkSheetGadgetSkins MakeDark() {
  SSkSheetGadgetSkins s;
  // Selection shows in the fill alone: both selected fills are dark greens, and the text colours
  // stay those of unselected cells. Here the third and fourth edge values differ from the fill,
  // where the light set has only the third.
  s.SheetCell = {.FillColor = 0x02333333,
                 .OddFillColor = 0x02404040,
                 .SelectedFillColor = 0x022B402F,
                 .SelectedOddFillColor = 0x0237503C,
                 .TextColor = 0x02DDDDDD,
                 .SelectedTextColor = 0x02DDDDDD,
                 .DisabledTextColor = 0x02787878,
                 .SelectedDisabledTextColor = 0x02787878,
                 .Edges = {0x02333333, 0x02333333, 0x02232323, 0x02303030},
                 .OddEdges = {0x02404040, 0x02404040, 0x02232323, 0x02303030},
                 .SelectedEdges = All(0x022B402F),
                 .SelectedOddEdges = All(0x0237503C)};
  s.SheetBack = {.BackColor = 0x02242424, .FrameColor = 0x02000000};
  // Pressed and hovered titles share one green, as they share one blue in the light set.
  s.SColumn = {.Title = {21201, 0, 5, 40, 2, 2, 2, 2},
               .FontStyle = 1,
               .PressedOffsetX = 1,
               .PressedOffsetY = 1,
               .ShadowOffsetX = 1,
               .ShadowOffsetY = 1,
               .TextColor = 0x02DDDDDD,
               .DisabledTextColor = 0x02545454,
               .PressedTextColor = 0x0234CD34,
               .HoverTextColor = 0x0234CD34,
               .ShadowColor = 0x02000000};
  // Unlike the light set, this one gives selected text and shadow an offset of 1 in both
  // directions; the text colours again do not change with selection.
  s.SLine = {.Cell = {21207, 0, 5, 20, 2, 1, 2, 1},
             .FontStyle = 0,
             .SelectedOffsetX = 1,
             .SelectedOffsetY = 1,
             .ShadowOffsetX = 1,
             .ShadowOffsetY = 1,
             .TextColor = 0x02DDDDDD,
             .SelectedTextColor = 0x02DDDDDD,
             .DisabledTextColor = 0x02545454,
             .SelectedDisabledTextColor = 0x02545454,
             .ShadowColor = 0x02000000};
  s.SCheckIconLine = {.Check = {21202, 0, 13, 13}};
  s.SChannelLine = {.ColorFrameColor = 0x02000000};
  s.SComboBoxs = {.Button = {21203, 0, 15, 15, 2, 2, 2, 2}, .Arrow = {21204, 21205, 6, 5}};
  // Pressed and hovered text share one colour, selected or not, so four fields have to change
  // together to keep it so.
  s.SPushButtons = {.Face = {21208, 0, 17, 20, 8, 8, 8, 8},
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
                    .ShadowColor = 0x02000000};
  s.SRadioButtons = {.Mark = {21209, 21210, 11, 11}};
  // Off and on use the same text colours here, disabled ones included, so the caption's colour
  // does not tell the two states apart.
  s.STogLabelButtons = {.Check = {21213, 0, 13, 13},
                        .Face = {21212, 0, 17, 20, 8, 8, 8, 8},
                        .OffTextColor = 0x02FFFFFF,
                        .OnTextColor = 0x02FFFFFF,
                        .OffDisabledTextColor = 0x02868686,
                        .OnDisabledTextColor = 0x02868686};
  s.SCyclicLabels = {.Marker = {21206, 0, 15, 15}};
  s.STogIconButtons = {.Icon = {21211, 0, 13, 13}};
  s.SAlarmDigitals = {.Mark = {24064, 0, 6, 15}};
  s.DynSTitleBar = {.Back = {22418, 0, 3, 18, 1, 1, 1, 1}};
  s.SortMark = {25100, 25101, 7, 5};
  return s;
}

}  // namespace

const SSkSheetGadgetSkins& CGGetSheetGadgetSkins(CGSkinStyleKind kind) {
  // Both sets are built on the first call, whichever is asked for, and initialising a local static
  // is thread-safe in C++. The references stay valid while the program runs, so callers may keep
  // them, but a kept one does not follow a change of style: ask again with the new kind.
  static const SSkSheetGadgetSkins light = MakeLight();
  static const SSkSheetGadgetSkins dark = MakeDark();
  // Any kind other than dark gets the light set.
  return kind == CGSkinStyleKind::dark ? dark : light;
}

}  // namespace ost
