// What the viewer answers for the data documents' commands that need the shell: the dialogs the
// documents run, made over the main frame's window; the application-wide TRIG-mark flag and
// print colour mode; the graph root of a document (its state stored, a notification, a reset to
// its window); and a saved view placed through the view templates (an open view of the kind is
// activated, else the template makes one). The list window's answers come from its base;
// everything else keeps the host's defaults.
#pragma once

#include <functional>

#include "app/commands/ListCommandHost.h"
#include "app/commands/ViewCommands.h"
#include "model/document/DocumentCommands.h"
#include "platform/window/Window.h"

namespace ost {

// The view kinds of a saved window layout (0 graph, 1 circular, 2 sheet, 3 list) as the view
// templates know them; false for another value.
bool SavedViewKindToView(int kind, EDocView& view);

class CViewerCommandHost : public CListWindowCommandHost {
 public:
  // Opens or activates a view of a kind for a data document; false when none could be had.
  using ViewOpener = std::function<bool(CGDataDoc& doc, EDocView kind)>;
  // `owner` answers the window the dialogs are made over (the main frame's).
  explicit CViewerCommandHost(std::function<HWND()> owner, ViewOpener openView = {})
      : owner_(std::move(owner)), openView_(std::move(openView)) {}

  bool GetTrigMarkShow() const override;
  // The trend engine prints in colour for a mode other than 0.
  void SetPrintColourMode(int mode) override;
  // The graph root's visible range and Y-axis state into the document's current group.
  void StoreGraphState(CGDataDoc& doc) override;
  void NotifyGraphRoot(CGDataDoc& doc, int code) override;
  // The graph root sized to its window again, its range re-applied.
  void ResetGraphLayout(CGDataDoc& doc) override;
  void PlaceView(CGDataDoc& doc, int kind, const WINDOWPLACEMENT& placement) override;
  // The open superimposed display (the first under the root master), null without one.
  IDualDocument* FindDualDocument() override;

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
  ViewOpener openView_;
};

}  // namespace ost
