// The superimposed display's view, its menu 144 and its keys.
#include "app/views/DualGraphView.h"

#include "app/shell/FrameMenus.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualGraphRootFactory.h"

namespace ost {

namespace {}  // namespace

// Builds the menu and keys of a superimposed display window and ties that window to the display's
// root and command table. The document is asked for its framework document at every use, so a view
// without one shows an empty title and refuses commands. Placing the view leads to its window and
// root; the first successful draw then sets a flag, and until that happens resizes are dropped. A
// command must pass the id filter and find a document and a root before the command table runs it,
// and printing goes on into the base view only when the table agrees.
CMenu DualDisplayMenu() {
  // An item added here does nothing through this view until its id is in Handles as well, because
  // OnCommand refuses other ids. For example 30201, 30153 and 33067 stand in this menu but not in
  // Handles, so OnCommand returns false for them.
  CMenu menu({
      MenuPopup(
          u"&File",
          {MenuCommand(kCmdFileOpen, u"&Open...\tCtrl+O"), MenuCommand(30001, u"Searc&h Open..."),
           MenuCommand(30002, u"Integration Data Op&en..."), MenuCommand(kCmdFileClose, u"&Close"), MenuSeparator(),
           MenuCommand(57603, u"&Save Display Setting\tCtrl+S"), MenuCommand(57604, u"S&ave Display Setting As..."),
           MenuSeparator(), MenuCommand(kCmdPrint, u"&Print...\tCtrl+P"),
           MenuCommand(kCmdPrintPreview, u"Print Pre&view"), MenuCommand(30033, u"Pr&int Settings..."),
           MenuCommand(kCmdPrintSetup, u"P&rint Setup..."), MenuSeparator(),
           MenuCommand(kCmdRecentFileFirst, u"Recent File"), MenuSeparator(), MenuCommand(kCmdAppExit, u"E&xit")}),
      MenuPopup(u"&Edit", {MenuCommand(30101, u"Select &All\tCtrl+A"), MenuCommand(30102, u"&Erase Cursor")}),
      MenuPopup(u"&View",
                {MenuCommand(30201, u"A&bsolute Time"), MenuCommand(30202, u"R&elative Time"), MenuSeparator(),
                 MenuCommand(30403, u"&Alarm"),
                 MenuPopup(u"Channel &Name", {MenuCommand(30411, u"&Channel"), MenuCommand(30412, u"Tag &No"),
                                              MenuCommand(30413, u"Ta&g Comment")}),
                 MenuPopup(u"T&wo Value", {MenuCommand(30419, u"&Digits"), MenuCommand(30420, u"&Label")}),
                 MenuSeparator(), MenuCommand(30153, u"&Group Assignment"), MenuSeparator(),
                 MenuPopup(u"Font Size(&2)", {MenuCommand(33067, u"&Normal"), MenuCommand(33066, u"&Large")})}),
      MenuPopup(u"&Graph",
                {MenuCommand(30251, u"&All"),
                 MenuCommand(30261, u"Zoom &In"),
                 MenuCommand(30262, u"Zoom &Out"),
                 MenuSeparator(),
                 MenuCommand(30271, u"Grid(&S)"),
                 MenuPopup(u"Time &Grid", {MenuCommand(30272, u"Sta&ndard Grid"), MenuCommand(30273, u"Dense &Grid1"),
                                           MenuCommand(30274, u"Dense Grid2(&R)"), MenuCommand(30275, u"Dense Grid&3"),
                                           MenuCommand(30276, u"&Dense Grid4")}),
                 MenuSeparator(),
                 MenuCommand(30277, u"&Individual Mode"),
                 MenuCommand(30278, u"&Sychronous Mode"),
                 MenuCommand(30279, u"Align with Time"),
                 MenuCommand(30280, u"Align with First Data"),
                 MenuSeparator(),
                 MenuCommand(30303, u"&Full Zone"),
                 MenuCommand(30306, u"F&ree Zone"),
                 MenuCommand(30307, u"&Clip"),
                 MenuPopup(u"&Y Grid", {MenuCommand(30311, u"Sta&ndard Grid"), MenuCommand(30312, u"Dense Grid&1"),
                                        MenuCommand(30313, u"Dense Grid&2"), MenuCommand(30314, u"Dense Grid&3"),
                                        MenuCommand(30315, u"Dense Grid&4")}),
                 MenuPopup(u"Scale Inter&val", {MenuCommand(30320, u"&Fixed"), MenuCommand(30321, u"&Dense Grid")}),
                 MenuSeparator(),
                 MenuPopup(u"&Wave Thickness", {MenuCommand(30431, u"&Normal"), MenuCommand(30432, u"&Middle"),
                                                MenuCommand(30433, u"Thic&k")}),
                 MenuCommand(30441, u"&Legend"),
                 MenuPopup(u"Legend &Mode", {MenuCommand(30442, u"&Channel"), MenuCommand(30443, u"&Axis")}),
                 MenuCommand(30446, u"Curs&or Value"),
                 MenuPopup(u"C&ursor", {MenuCommand(30447, u"&Opaque"), MenuCommand(30448, u"&Transparent")})}),
      MenuPopup(u"&Window", {MenuCommand(kCmdWindowCascade, u"&Cascade"), MenuCommand(kCmdControlPanel, u"C&ontrol"),
                             MenuCommand(kCmdWindowTile, u"&Tile"), MenuCommand(kCmdWindowArrange, u"&Arrange Icons")}),
  });
  // Comment Print Settings before Print Setup, as on the other display windows: the display's
  // page header prints the comment boxes too.
  InsertCommentPrintMenuItem(menu);
  return menu;
}

CAcceleratorTable DualDisplayAccelerators() {
  // The text after the tab in a menu item is only a label; these entries make the keys work, so
  // the two must be changed together. 57603 and 30101 are the Save Display Setting and Select All
  // items above. Ctrl+F6 and Ctrl+Tab both send the next-window command.
  return CAcceleratorTable({{FVIRTKEY | FCONTROL, 'O', uint16_t(kCmdFileOpen)},
                            {FVIRTKEY | FCONTROL, VK_F6, uint16_t(kCmdNextWindow)},
                            {FVIRTKEY | FCONTROL, VK_TAB, uint16_t(kCmdNextWindow)},
                            {FVIRTKEY | FCONTROL, 'S', 57603},
                            {FVIRTKEY | FCONTROL, 'A', 30101},
                            {FVIRTKEY | FCONTROL, 'P', uint16_t(kCmdPrint)}});
}

// The window is taken down in this destructor because doc_ and the overrides of this class still
// exist here; once the base destructor runs, virtual calls no longer reach them.
CDualGraphView::~CDualGraphView() {
  // The root goes before its window.
  DestroyViewWindow();
}

// The result can be null and is not kept between calls, so callers that use the document test it
// each time.
CGDualDoc* CDualGraphView::Dual() const { return doc_.GetDualGraphDoc(); }

// Any document other than a superimposed one gives null instead of a root. The root receives this
// view's window handle as it is at the moment of the call, and the view itself as its host.
std::unique_ptr<CGZRRoot> CDualGraphView::CreateRoot(CGCore* document) {
  auto* dual = CGCast<CGDualDoc>(document);
  if (!dual) return nullptr;
  return CreateDualGraphRoot(*dual, GetSafeHwnd(), this);
}

CString CDualGraphView::GetWindowTitle() const {
  CString title;
  if (const CGDualDoc* dual = Dual()) dual->GetSourcesTitle(title);
  return title;
}

bool CDualGraphView::Place(const RECT& content) { return PlaceWindow(frame_, Dual(), content); }

void CDualGraphView::OnDraw(CDC& dc, const RECT& content, const SFrameLook&) {
  // While painted_ is false the call asks for the first layout too. The flag is set only when the
  // draw succeeds, so a failed first draw is followed by another attempt with layout, and later
  // draws skip it.
  if (DrawRootInContent(dc, content, !painted_)) painted_ = true;
}

void CDualGraphView::OnSize(UINT type, int cx, int cy) {
  // A size that arrives before the first paint is dropped, not stored. Nothing is lost by that,
  // since the first paint lays the root out for the window as it is then.
  if (painted_ && GetRoot()) CZrView::OnSize(type, cx, cy);
}

bool CDualGraphView::Handles(UINT id) {
  switch (id) {
    case kCmdPrint:
    case kCmdPrintPreview:
    case 30101:
    case 30102:
    case 30251:
    case 30261:
    case 30262:
    case 30303:
    case 30306:
    case 30307:
    case 30320:
    case 30321:
    case 30403:
    case 30419:
    case 30420: return true;
    default:
      // The ranges are inclusive and leave gaps between them: 30279 is accepted, while 30316 and
      // 30444 give false. OnCommand relies on this test, so a new id must be added here before the
      // command table can get it.
      return (id >= 30271 && id <= 30280) || (id >= 30311 && id <= 30315) || (id >= 30411 && id <= 30413) ||
             (id >= 30431 && id <= 30433) || (id >= 30441 && id <= 30443) || (id >= 30446 && id <= 30448);
  }
}

void CDualGraphView::OnUpdateCommand(CCmdUI& ui) const {
  CGDualDoc* dual = Dual();
  if (!dual) return;  // the items stay as they are
  // The command table alone decides the state; this view only copies it to the menu item.
  const SDualViewCommandState state = UpdateDualViewCommand(int(ui.m_nID), *dual, GetZrRoot(), {});
  if (state.keep) return;
  // An id the table does not handle ends up disabled and unchecked, whatever its other flags say,
  // because both calls require state.handled.
  ui.Enable(state.handled && state.enabled);
  ui.SetCheck(state.handled && state.checked);
}

bool CDualGraphView::OnCommand(UINT id) {
  CGDualDoc* dual = Dual();
  // False tells the caller that this view did not take the command. All three conditions come
  // before the table is called, so it runs with a document and a root.
  if (!dual || !GetZrRoot() || !Handles(id)) return false;
  // For commands other than the two print ones this result is not looked at: the command counts as
  // carried out even when the table returns false.
  const bool go = RunDualViewCommand(int(id), *dual, GetZrRoot(), {});
  if (id == kCmdPrint || id == kCmdPrintPreview) {
    // The print range was confirmed (or nothing is printed); the framework's print goes on.
    if (!go) return true;
    if (id == kCmdPrint) {
      OnFilePrint();
    } else if (OnFilePrintPreview() && GetSafeHwnd()) {
      // The window is repainted after a preview that succeeded, without erasing the background
      // first. The handle is tested because InvalidateRect with a null window would redraw every
      // window on the screen.
      InvalidateRect(GetSafeHwnd(), nullptr, false);
    }
  }
  return true;
}

}  // namespace ost
