// Dialog templates of the screens: caption, font and size only, no controls (every screen draws
// its controls with a framework root).
//
// A size is in dialog units, which scale with the template's font: one horizontal unit is a
// quarter of the font's average character width and one vertical unit an eighth of its height
// (x * cx / 4, y * cy / 8), cx and cy measured with the text layout (Pango) on the screen context
// as Windows measures them: cx from the extent of "A".."Z" "a".."z" as (width / 26 + 1) / 2, cy
// the font's cell height.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace ost {

inline constexpr int DLG_SELECT_CHANNEL = 201;
inline constexpr int DLG_CONVERT = 203;
inline constexpr int DLG_GROUP_SETTING = 205;
inline constexpr int DLG_OPELOG_FILTER = 214;
inline constexpr int DLG_EXPORT_REPORT = 244;
inline constexpr int DLG_SIGNIN_AUTHENTICATE = 230;
inline constexpr int DLG_SIGNIN_APPLY = 231;
inline constexpr int DLG_SIGNIN_CHECK = 232;
inline constexpr int DLG_SIGNIN_RESULT = 233;
inline constexpr int DLG_SELECT_GROUP = 255;
inline constexpr int DLG_GROUP_ASSIGNMENT = 572;
inline constexpr int DLG_AP_SETTING = 583;
inline constexpr int DLG_SETTINGS_LOGIN = 584;
inline constexpr int DLG_AP_HEADER_ITEM = 588;
inline constexpr int DLG_AP_SELECT_GROUP = 590;
inline constexpr int DLG_SETTINGS_CHANGE_PASSWORD = 594;
inline constexpr int DLG_AP_MONITOR = 600;
inline constexpr int DLG_PRINT_SETTING = 208;
inline constexpr int DLG_HEADER_SELECT = 220;
inline constexpr int DLG_COMMENT_PRINT = 236;

struct SDialogTemplate {
  int id = 0;
  const char16_t* caption = u"";
  const char16_t* fontFace = u"MS Shell Dlg";
  int pointSize = 8;
  // The size in dialog units.
  int cx = 0;
  int cy = 0;
};

// The template of an id; null for an id without one.
const SDialogTemplate* FindDialogTemplate(int id);

// The dialog base units (average character width, character height) of a font in pixels of the
// screen; never below 1.
SIZE GetDialogBaseUnits(const char16_t* fontFace, int pointSize);
// Dialog units to pixels with the base units: x * cx / 4, y * cy / 8 (MulDiv rounding).
SIZE DialogUnitsToPixels(SIZE units, SIZE baseUnits);
// The template's size in pixels on its own font.
SIZE GetTemplatePixelSize(const SDialogTemplate& dialogTemplate);

}  // namespace ost
