// What the viewer answers for the data documents' commands that need the shell: the dialogs the
// documents run (so far the Display Group Setting dialog), made over the main frame's window.
// The list window's answers come from its base; everything else keeps the host's defaults.
#pragma once

#include <functional>

#include "app/ListCommandHost.h"
#include "model/document/DocumentCommands.h"
#include "platform/window/Window.h"

namespace ost {

class CViewerCommandHost : public CListWindowCommandHost {
 public:
  // `owner` answers the window the dialogs are made over (the main frame's).
  explicit CViewerCommandHost(std::function<HWND()> owner) : owner_(std::move(owner)) {}

  IGroupSettingDialog* CreateGroupSettingDialog(CGDataDoc& doc, int nameMode, int fontMode) override;
  // The signature command: the sign-in group of a kind and the three dialogs over it.
  ISigninGroupPort* GetSigninGroup(int kind) override;
  SAuthenticateResult ShowAuthenticateDialog(ISigninGroupPort& group, int formatClass, int value) override;
  int ShowSigninDialog(ISigninGroupPort& group, const CString& caption, int userIndex, int& level,
                       CString& texts) override;
  void ShowSigninResultDialog(ISigninGroupPort& group, int userIndex, int level, const CString& texts) override;
  // The Convert dialog of the document's convert commands.
  IConvertDialog* CreateConvertDialog(CGDataDoc& doc, int type, int nameMode, int titleId) override;
  // The conversion engine's convertor of a file type for the document's convert commands.
  IDocConvertor* CreateConvertor(CGDataDoc& doc, int fileType) override;

 private:
  std::function<HWND()> owner_;
};

}  // namespace ost
