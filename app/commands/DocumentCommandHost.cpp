// What the viewer answers for the data documents' commands that need the shell.
#include "app/commands/DocumentCommandHost.h"

#include "export/convert/Convertors.h"
#include "export/screens/ConvertDialog.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "screens/GraphRoot.h"
#include "screens/SigninCommand.h"
#include "screens/settings/GroupSettingDlg.h"
#include "superimposed/DualDoc.h"
#include "ui/framework/DisplaySettingStyles.h"
#include "ui/framework/Draw.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

// The skinned screens draw with the skins of the GUI style, applied as each screen opens: the
// style may have changed since the last one, and the skins' bitmaps live in the caches of the
// root master in force (which hands the ones it has back at once).
void ApplyScreenStyles() {
  // Any style other than the dark one takes the light set, for the skins and both icon styles
  // alike, so the three always match.
  const bool dark = GetGuiStyle() == kGuiStyleDark;
  CGApplySkinStyle(dark ? CGSkinStyleKind::dark : CGSkinStyleKind::light);
  ApplyDisplaySettingSheetIconStyle(dark ? kDarkDisplaySettingSheetIconStyle : kLightDisplaySettingSheetIconStyle);
  ApplyDisplaySettingIconStyle(dark ? kDarkDisplaySettingIconStyle : kLightDisplaySettingIconStyle);
}

}  // namespace

// The `::ost::` qualifier is needed: inside the class the bare name finds this method, not the
// free function that makes the dialog. The last parameter, the font mode, is ignored, and without
// an owner function the dialog gets a null owner.
IGroupSettingDialog* CViewerCommandHost::CreateGroupSettingDialog(CGDataDoc& doc, int nameMode, int) {
  ApplyScreenStyles();
  return ::ost::CreateGroupSettingDialog(doc, owner_ ? owner_() : nullptr, nameMode);
}

ISigninGroupPort* CViewerCommandHost::GetSigninGroup(int kind) { return CreateSigninGroupPort(kind); }

SAuthenticateResult CViewerCommandHost::ShowAuthenticateDialog(ISigninGroupPort& group, int formatClass, int value) {
  ApplyScreenStyles();
  return CSigninCommandDialogs(owner_ ? owner_() : nullptr).ShowAuthenticate(group, formatClass, value);
}

// `level` and `texts` are the caller's own variables, handed on by reference to the dialog class.
// The returned number is passed back unchanged, so its meaning is set by ShowSignin.
int CViewerCommandHost::ShowSigninDialog(ISigninGroupPort& group, const CString& caption, int userIndex, int& level,
                                         CString& texts) {
  ApplyScreenStyles();
  return CSigninCommandDialogs(owner_ ? owner_() : nullptr).ShowSignin(group, caption, userIndex, level, texts);
}

void CViewerCommandHost::ShowSigninResultDialog(ISigninGroupPort& group, int userIndex, int level,
                                                const CString& texts) {
  ApplyScreenStyles();
  CSigninCommandDialogs(owner_ ? owner_() : nullptr).ShowSigninResult(group, userIndex, level, texts);
}

IConvertDialog* CViewerCommandHost::CreateConvertDialog(CGDataDoc& doc, int type, int nameMode, int titleId) {
  ApplyScreenStyles();
  return MakeConvertDialog(owner_ ? owner_() : nullptr, doc, type, nameMode, static_cast<unsigned>(titleId));
}

IDocConvertor* CViewerCommandHost::CreateConvertor(CGDataDoc& doc, int fileType) {
  return CreateDocConvertor(doc, fileType);
}

// Saved numbers are matched case by case because they are stored in layouts: 1 is the circular
// view and 2 the sheet. For another value, such as 4, `view` is left unwritten, so a caller must
// test the result before reading it.
bool SavedViewKindToView(int kind, EDocView& view) {
  switch (kind) {
    case 0: view = EDocView::kGraph; return true;
    case 1: view = EDocView::kCircular; return true;
    case 2: view = EDocView::kSheet; return true;
    case 3: view = EDocView::kList; return true;
    default: return false;
  }
}

// Without the `::ost::` qualifier this would call itself without end, since the member hides the
// global function of the same name.
bool CViewerCommandHost::GetTrigMarkShow() const { return ::ost::GetTrigMarkShow() != 0; }

void CViewerCommandHost::SetPrintColourMode(int mode) { CGSetColorPrint(mode != 0); }

IDualDocument* CViewerCommandHost::FindDualDocument() { return FindDualDoc(); }

namespace {
// The methods below test the result for null and then do nothing, so a document without a graph
// root can be passed to them.
CGGraphRoot* GraphRootOf(CGDataDoc& doc) { return CGCast<CGGraphRoot>(doc.GetGraphRoot()); }
}  // namespace

void CViewerCommandHost::StoreGraphState(CGDataDoc& doc) {
  if (CGGraphRoot* root = GraphRootOf(doc)) {
    root->StoreGraphYAxisToGroup();
    root->StoreGraphTimeRangeToGroup();
  }
}

void CViewerCommandHost::NotifyGraphRoot(CGDataDoc& doc, int code) {
  if (CGGraphRoot* root = GraphRootOf(doc)) root->OnNotify(code, nullptr);
}

// A client rectangle starts at 0,0, so the differences are the plain width and height: right 800
// and bottom 600 give OnSize(0, 800, 600). When the root has no host window, or its size can't be
// read, the waveform is laid out again without a new size.
void CViewerCommandHost::ResetGraphLayout(CGDataDoc& doc) {
  CGGraphRoot* root = GraphRootOf(doc);
  if (!root) return;
  RECT client{};
  if (HWND host = root->GetHostWindow(); host && GetClientRect(host, &client))
    root->OnSize(0, client.right - client.left, client.bottom - client.top);
  else
    root->RelayoutWaveform(true);
}

// `view` starts uninitialised and is set only by a successful conversion, so that test must come
// before the opener is called. The saved placement is not applied here, and the opener's false
// result is dropped: a view that can't be had is passed over silently.
void CViewerCommandHost::PlaceView(CGDataDoc& doc, int kind, const WINDOWPLACEMENT&) {
  EDocView view;
  if (!openView_ || !SavedViewKindToView(kind, view)) return;
  openView_(doc, view);
}

}  // namespace ost
