#include "app/DocumentCommandHost.h"

#include "model/params/AppSettings.h"
#include "settings/screens/GroupSettingDlg.h"
#include "ui/framework/DisplaySettingStyles.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

// The skinned screens draw with the skins of the GUI style: applied before the first screen, and
// again when the style has changed since.
void ApplyScreenStyles() {
  static int applied = -1;
  const int style = GetGuiStyle();
  if (style == applied) return;
  applied = style;
  const bool dark = style == kGuiStyleDark;
  CGApplySkinStyle(dark ? CGSkinStyleKind::dark : CGSkinStyleKind::light);
  ApplyDisplaySettingSheetIconStyle(dark ? kDarkDisplaySettingSheetIconStyle : kLightDisplaySettingSheetIconStyle);
  ApplyDisplaySettingIconStyle(dark ? kDarkDisplaySettingIconStyle : kLightDisplaySettingIconStyle);
}

}  // namespace

IGroupSettingDialog* CViewerCommandHost::CreateGroupSettingDialog(CGDataDoc& doc, int nameMode, int) {
  ApplyScreenStyles();
  return ::ost::CreateGroupSettingDialog(doc, owner_ ? owner_() : nullptr, nameMode);
}

}  // namespace ost
