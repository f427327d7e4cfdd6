// The sheet window of a display or event document.
#include "app/views/SheetView.h"

#include <new>

#include "app/shell/DisplayOptions.h"
#include "app/shell/FrameMenus.h"
#include "app/views/ViewerDocument.h"
#include "graph/digital/NgDigitalSkins.h"
#include "model/document/DataDoc.h"
#include "model/transfer/CursorDataCopy.h"
#include "model/transfer/TransferPorts.h"
#include "screens/SheetRoot.h"

namespace ost {
namespace {

// The range tests rely on the date ids, and likewise the time ids, being numbered without foreign
// commands between their ends. Data No. lies outside both ranges and is tested alone.
bool IsTimeFormatCommand(UINT id) {
  return (id >= kCmdDateYYMMDD && id <= kCmdDateNone) || id == kCmdDataNo ||
         (id >= kCmdTimeHHMMSSmmm && id <= kCmdTimeHHMM);
}

// Adapts the frame's CCmdUI to the ICommandUi that UpdateCopyCursorDataCommand takes. It holds
// only a reference, so it must not outlive the CCmdUI.
class CCmdUiEnable : public ICommandUi {
 public:
  explicit CCmdUiEnable(CCmdUI& ui) : ui_(ui) {}
  void Enable(bool enable) override { ui_.Enable(enable); }

 private:
  CCmdUI& ui_;
};

}  // namespace

void InstallSheetViewSkins(int style) {
  // Style 1 gives the dark look and every other value the light one, so 0 and 2 are both light.
  // The lambda captures nothing, so the copy kept by the port stays valid after this function
  // returns.
  const auto apply = [](int s) { NgApplyDigitalStyle(s == 1 ? NgDigitalDarkStyle() : NgDigitalLightStyle()); };
  // Registered again on every open under one name: the port stays single, and comes back when
  // the ports were cleared in between.
  SetStyleSkinPort("digital view", [apply](const SStyleSkinSet& set) { apply(set.style); });
  // Setting the port only stores the callback here, so the style in force is applied by hand.
  apply(GetStyleSkinSet(style).style);
}

CMenu SheetViewMenu() {
  CMenu menu = DisplayDocumentMenu();
  auto& popups = menu.Popups();
  SMenuItem time = MenuPopup(
      u"&Time", {MenuPopup(u"&Format", {MenuCommand(kCmdDateYYMMDD, u"&YYMMDD"), MenuCommand(kCmdDateMMDD, u"MM&DD"),
                                        MenuCommand(kCmdDateDays, u"D&ays"), MenuCommand(kCmdDateNone, u"&None"),
                                        MenuSeparator(), MenuCommand(kCmdTimeHHMMSSmmm, u"HH:MM:&SS.SSS"),
                                        MenuCommand(kCmdTimeHHMMSS, u"HH:&MM:SS"), MenuCommand(kCmdTimeHHMM, u"&HH:MM"),
                                        MenuSeparator(), MenuCommand(kCmdDataNo, u"Data N&o.")})});
  // Before "&Window".
  auto at = popups.end();
  // Without a "&Window" popup `at` stays at the end and "&Time" becomes the last popup.
  for (auto it = popups.begin(); it != popups.end(); ++it)
    if (it->text == CString(u"&Window")) at = it;
  popups.insert(at, std::move(time));
  return menu;
}

CViewerSheetView::~CViewerSheetView() { DestroyViewWindow(); }

CGSheetRoot* CViewerSheetView::MakeSheetRoot(CGCore* document) {
  return CreateSheetRoot(document, 0, CG_STATE_ACTIVE, GetSafeHwnd(), this);
}

// Takes ownership of the raw pointer from MakeSheetRoot. Only std::bad_alloc becomes null; other
// exceptions pass through to the caller.
std::unique_ptr<CGZRRoot> CViewerSheetView::CreateRoot(CGCore* document) {
  // The root's building lets an allocation failure out; here it means no root.
  try {
    return std::unique_ptr<CGZRRoot>(MakeSheetRoot(document));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CString CViewerSheetView::GetWindowTitle() const {
  CString title;
  if (const CGDataDoc* data = doc_.GetDataDoc()) data->GetSheetWindowTitle(title);
  return title;
}

bool CViewerSheetView::Place(const RECT& content) { return PlaceWindow(frame_, doc_.GetDataDoc(), content); }

void CViewerSheetView::OnDraw(CDC& dc, const RECT& content, const SFrameLook&) {
  if (!Place(content)) return;
  // The root draws from its own (0,0), so the origin moves to the content's corner: with content
  // at (40, 60) its point (5, 5) lands 45 across and 65 down. The old origin is put back for the
  // frame's later drawing.
  const POINT old = dc.OffsetViewportOrg(content.left, content.top);
  GetRoot()->OnDraw(&dc);
  dc.SetViewportOrg(old);
}

CGSheetRoot* CViewerSheetView::GetSheetRoot() const { return CGCast<CGSheetRoot>(GetZrRoot()); }

// Judges by the id alone, whether or not a root exists; OnUpdateCommand and OnCommand test for the
// root themselves.
bool CViewerSheetView::Handles(UINT id) {
  return IsTimeFormatCommand(id) || id == kCmdSheetCopy || id == kCmdSheetPrint || id == kCmdSheetPrintPreview ||
         id == kCmdAiAnalyze;
}

void CViewerSheetView::OnUpdateCommand(CCmdUI& ui) const {
  CGSheetRoot* root = GetSheetRoot();
  const CGDataDoc* data = root ? root->GetDataDoc() : nullptr;
  // This return comes before the branches because they dereference both pointers.
  if (!root || !data) {
    ui.Enable(false);
    return;
  }
  const UINT id = ui.m_nID;
  if (IsTimeFormatCommand(id)) {
    bool enabled = false, checked = false;
    root->OnUpdateTimeFormat(id, &enabled, &checked);
    ui.Enable(enabled);
    ui.SetCheck(checked ? 1 : 0);
  } else if (id == kCmdSheetCopy) {
    CCmdUiEnable enable(ui);
    UpdateCopyCursorDataCommand(*data, enable);
  } else if (id == kCmdSheetPrint || id == kCmdSheetPrintPreview) {
    ui.Enable(root->HasChannels());
  } else if (id == kCmdAiAnalyze) {
    OnUpdateAiAnalyze(ui);
  }
}

bool CViewerSheetView::OnCommand(UINT id) {
  CGSheetRoot* root = GetSheetRoot();
  if (!root || !Handles(id)) return false;
  // A time format answers with the root's own result, while the commands below report true once
  // called, whatever their outcome.
  if (IsTimeFormatCommand(id)) return root->OnTimeFormat(id);
  switch (id) {
    case kCmdSheetCopy: OnEditCopy(); return true;
    case kCmdSheetPrint: OnFilePrint(); return true;
    case kCmdSheetPrintPreview: OnFilePrintPreview(); return true;
    case kCmdAiAnalyze: OnAiAnalyze(); return true;
    // An id added to Handles but given no case here ends as not handled.
    default: return false;
  }
}

}  // namespace ost
