#include "ui/dialog/DialogTemplate.h"

#include <algorithm>
#include <array>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

namespace ost {

namespace {

// The screens' templates. The group setting and Select Channel shells size their windows from
// their roots when they open; their template sizes only give the first frame.
constexpr std::array<SDialogTemplate, 22> kTemplates{{
    {DLG_SELECT_CHANNEL, u"Select Channel", u"MS Shell Dlg", 8, 186, 200},
    {DLG_CONVERT, u"Convert", u"Arial", 9, 295, 157},
    {DLG_GROUP_SETTING, u"Display Group Setting", u"MS Shell Dlg", 8, 614, 453},
    {DLG_OPELOG_FILTER, u"", u"MS Shell Dlg", 8, 230, 148},
    {DLG_EXPORT_REPORT, u"Export Report", u"Arial", 9, 380, 380},
    {DLG_SIGNIN_AUTHENTICATE, u"Signature", u"Arial", 9, 247, 93},
    {DLG_SIGNIN_APPLY, u"Apply signature", u"Arial", 9, 267, 120},
    {DLG_SIGNIN_CHECK, u"Check signature files", u"Arial", 9, 355, 215},
    {DLG_SIGNIN_RESULT, u"Signature results", u"Arial", 9, 355, 215},
    {DLG_SELECT_GROUP, u"Select Group", u"Arial", 9, 400, 180},
    {DLG_GROUP_ASSIGNMENT, u"Group assignment", u"MS Shell Dlg", 8, 320, 81},
    {DLG_AP_SETTING, u"Vellicor/Auto Convert Setting", u"Arial", 9, 547, 572},
    {DLG_SETTINGS_LOGIN, u"Input Password", u"Arial", 9, 220, 100},
    {DLG_AP_HEADER_ITEM, u"Select Header Item", u"Arial", 9, 407, 252},
    {DLG_AP_SELECT_GROUP, u"Select Group", u"Arial", 9, 353, 173},
    {DLG_SETTINGS_CHANGE_PASSWORD, u"Change Password", u"Arial", 9, 267, 118},
    {DLG_AP_MONITOR, u"Print/Convert Operation", u"Arial", 9, 467, 361},
    {DLG_PRINT_SETTING, u"Printout Setup", u"Arial", 9, 380, 233},
    {DLG_HEADER_SELECT, u"Select Header Item", u"Arial", 9, 312, 200},
    {DLG_COMMENT_PRINT, u"Comment Print Settings", u"Arial", 9, 211, 223},
    {241, u"Search Open", u"Arial", 9, 346, 230},
    {217, u"File Configuration", u"Arial", 9, 192, 128},
}};

constexpr char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

const SDialogTemplate* FindDialogTemplate(int id) {
  for (const SDialogTemplate& t : kTemplates)
    if (t.id == id) return &t;
  return nullptr;
}

SIZE GetDialogBaseUnits(const char16_t* fontFace, int pointSize) {
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return SIZE{1, 1};
  const int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
  CFont font;
  if (!font.CreateFont(-MulDiv(pointSize, dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                       fontFace ? fontFace : u"MS Shell Dlg"))
    return SIZE{1, 1};
  CFont* previous = dc.SelectObject(&font);
  const SIZE extent = dc.GetTextExtentPoint32(kAlphabet, 52);
  TEXTMETRICW metrics{};
  dc.GetTextMetrics(&metrics);
  dc.SelectObject(previous);
  return SIZE{std::max(1, (extent.cx / 26 + 1) / 2), std::max(1, static_cast<int>(metrics.tmHeight))};
}

SIZE DialogUnitsToPixels(SIZE units, SIZE baseUnits) {
  return SIZE{MulDiv(units.cx, baseUnits.cx, 4), MulDiv(units.cy, baseUnits.cy, 8)};
}

SIZE GetTemplatePixelSize(const SDialogTemplate& dialogTemplate) {
  return DialogUnitsToPixels(SIZE{dialogTemplate.cx, dialogTemplate.cy},
                             GetDialogBaseUnits(dialogTemplate.fontFace, dialogTemplate.pointSize));
}

}  // namespace ost
