/*
 * Defines a light and a dark style for the digital table view and hands either one to the cell,
 * data and time-line classes as their skins. A style is built when first asked for and then kept,
 * so switching only passes on finished records. The skins are set through static calls on the
 * classes, so a style holds for the whole class and not for a single view.
 */
#include "graph/digital/NgDigitalSkins.h"

#include "graph/digital/NgSData.h"
#include "graph/digital/NgSDigital.h"
#include "graph/digital/NgSTimeLine.h"

namespace ost {

namespace {

// #RRGGBB as a palette-relative colour.
constexpr COLORREF Hex(uint32_t rgb) { return 0x02000000u | RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// All arguments have the same type, so a swapped pair compiles and shows only as wrong colours.
// Hex turns the byte order round, as a COLORREF has red lowest: 0x446395 becomes 0x02956344.
SNgSCellLook Look(uint32_t fill, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t text,
                  uint32_t dim) {
  return SNgSCellLook{Hex(fill), Hex(left), Hex(top), Hex(right), Hex(bottom), Hex(text), Hex(dim)};
}

SNgDigitalStyle MakeLight() {
  SNgDigitalStyle s;
  // The left and top edges have the fill colour, so only the right and bottom lines stand out and
  // neighbouring cells do not show a double line.
  s.view.looks[kNgLookEven] = Look(0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x999999, 0x999999, 0x333333, 0x999999);
  s.view.looks[kNgLookOdd] = Look(0xE6E6E6, 0xE6E6E6, 0xE6E6E6, 0x999999, 0x999999, 0x333333, 0x999999);
  s.view.looks[kNgLookSelectedEnd] = Look(0x446395, 0x446395, 0x446395, 0x446395, 0x333333, 0xFFFFFF, 0x6284B7);
  s.view.looks[kNgLookSelectedInner] = Look(0x7182AA, 0x7182AA, 0x7182AA, 0x7182AA, 0x333333, 0xFFFFFF, 0xACACAC);
  s.view.backColour = Hex(0xE6EAEC);
  s.view.frameColour = Hex(0x333333);
  s.currentMark = SSkinImage{23060, 23061, 14, 14};
  s.alarmMark = SSkinImage{23064, 0, 6, 15};
  SSkSLineSkin& t = s.timeLine;
  t.Cell = SSkinFrame{23059, 0, 3, 19, 1, 1, 1, 1};
  t.FontStyle = 0;
  t.SelectedOffsetX = t.SelectedOffsetY = 0;
  t.ShadowOffsetX = t.ShadowOffsetY = 1;
  t.TextColor = Hex(0x333333);
  t.SelectedTextColor = Hex(0xFFFFFF);
  t.DisabledTextColor = t.SelectedDisabledTextColor = Hex(0x333333);
  t.ShadowColor = Hex(0x282B31);
  s.timeMark = SSkinImage{23062, 23063, 13, 14};
  return s;
}

SNgDigitalStyle MakeDark() {
  SNgDigitalStyle s;
  s.view.looks[kNgLookEven] = Look(0x333333, 0x333333, 0x333333, 0x232323, 0x303030, 0xDDDDDD, 0x7A7A7A);
  s.view.looks[kNgLookOdd] = Look(0x404040, 0x404040, 0x404040, 0x232323, 0x303030, 0xDDDDDD, 0x7A7A7A);
  s.view.looks[kNgLookSelectedEnd] = Look(0x466040, 0x466040, 0x466040, 0x232323, 0x303030, 0xDDDDDD, 0x879783);
  s.view.looks[kNgLookSelectedInner] = Look(0x2F4728, 0x2F4728, 0x2F4728, 0x232323, 0x303030, 0xDDDDDD, 0x788773);
  s.view.backColour = Hex(0x242424);
  s.view.frameColour = Hex(0x000000);
  // The image numbers are the light style's plus 1000, 23060 becoming 24060, and the mark sizes
  // are the same in both.
  s.currentMark = SSkinImage{24060, 24061, 14, 14};
  s.alarmMark = SSkinImage{24064, 0, 6, 15};
  SSkSLineSkin& t = s.timeLine;
  t.Cell = SSkinFrame{24059, 0, 5, 20, 2, 1, 2, 2};
  t.FontStyle = 0;
  // Unlike in the light style, selected text is offset by one in both directions and keeps the
  // normal text colour.
  t.SelectedOffsetX = t.SelectedOffsetY = 1;
  t.ShadowOffsetX = t.ShadowOffsetY = 1;
  t.TextColor = t.SelectedTextColor = Hex(0xDDDDDD);
  t.DisabledTextColor = t.SelectedDisabledTextColor = Hex(0x545454);
  t.ShadowColor = Hex(0x000000);
  s.timeMark = SSkinImage{24062, 24063, 13, 14};
  return s;
}

}  // namespace

// The local static is built once, on the first call, and the reference stays valid until the
// program ends.
const SNgDigitalStyle& NgDigitalLightStyle() {
  static const SNgDigitalStyle style = MakeLight();
  return style;
}

const SNgDigitalStyle& NgDigitalDarkStyle() {
  static const SNgDigitalStyle style = MakeDark();
  return style;
}

// A field added to SNgDigitalStyle takes effect only when it is passed on here.
void NgApplyDigitalStyle(const SNgDigitalStyle& style) {
  CGNgSDigital::SetSkin(style.view);
  CGNgSData::SetSkin(SNgSDataSkin{style.currentMark, style.alarmMark});
  CGNgSTimeLine::SetSkin(style.timeLine);
  CGNgSTimeLine::SetMarkSkin(style.timeMark);
}

void NgResetDigitalSkins() {
  CGNgSDigital::ResetSkin();
  CGNgSData::ResetSkin();
  CGNgSTimeLine::ResetSkins();
}

}  // namespace ost
