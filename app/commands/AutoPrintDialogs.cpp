// The dialogs of the application's commands: Print Setup, Comment Print Settings, auto print.
#include "app/commands/AutoPrintDialogs.h"

#include "dialogs/PrintSetupDialog.h"
#include "dialogs/SealDialog.h"
#include "model/params/AppSettings.h"
#include "screens/APSetting.h"
#include "screens/PasswordDialogs.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

// Both dialogs are skinned screens: they draw with the skins of the GUI style, applied as each
// opens (the style may have changed since the last screen; without them the screen shows no
// skin at all).
void ApplyScreenStyle() {
  CGApplySkinStyle(GetGuiStyle() == kGuiStyleDark ? CGSkinStyleKind::dark : CGSkinStyleKind::light);
}

}  // namespace

bool CViewerCommandDialogs::RunPrintSetup(uint32_t flags) {
  CPrintSetupDialog setup(flags, Owner());
  return setup.DoModal() == IDOK;
}

bool CViewerCommandDialogs::RunCommentPrintSettings(SCommentPrintSettings& settings) {
  ApplyScreenStyle();
  CSealDialog seal(settings, Owner());
  if (seal.DoModal() != IDOK) return false;
  static_cast<SSealSettings&>(settings) = seal.GetSettings();
  return true;
}

bool CViewerCommandDialogs::RunAutoPrintPassword() {
  ApplyScreenStyle();
  CZRLoginDialog login(Owner());
  return login.DoModal() == IDOK;
}

bool CViewerCommandDialogs::RunAutoPrintSettings() {
  ApplyScreenStyle();
  CAPSettingDialog settings(Owner());
  return settings.DoModal() == IDOK;
}

}  // namespace ost
