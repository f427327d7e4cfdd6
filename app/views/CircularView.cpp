// The circular window of a display or event document.
#include "app/views/CircularView.h"

#include "app/shell/FrameMenus.h"
#include "app/views/ViewerGraphView.h"
#include "model/document/DataDoc.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "screens/CircularRoot.h"

namespace ost {
namespace {

// Seconds for one turn of the chart, in the order of the Round Scale menu: 3600 is 1 hour, 86400
// is 1 day and 2419200 is 4 weeks. The position is the command's distance from the first id, so
// ids, menu and table must change together.
constexpr int kRoundScaleOfCommand[] = {3600, 7200, 21600, 28800, 43200, 57600, 86400, 172800, 604800, 1209600, 2419200};

bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

}  // namespace

// Maps a Round Scale command to its seconds: the first id gives 3600 and the third 21600. An id
// outside the range gives 0 and never reaches the table.
int RoundScaleOfCommand(UINT id) {
  return InRange(id, kCmdCircularRoundFirst, kCmdCircularRoundLast) ? kRoundScaleOfCommand[id - kCmdCircularRoundFirst]
                                                                     : 0;
}

// Takes the display document's menu and adds the Chart popup to it. The ids written as numbers
// here belong to the ranges that Handles, OnUpdateCommand and OnCommand treat by their distance
// from the first id, so the items of each such popup must keep consecutive ids in this order.
CMenu CircularViewMenu() {
  CMenu menu = DisplayDocumentMenu();
  auto& popups = menu.Popups();
  SMenuItem chart = MenuPopup(
      u"&Chart",
      {MenuPopup(u"&Round Scale",
                 {MenuCommand(30231, u"&1 hour"), MenuCommand(30232, u"&2 hours"), MenuCommand(30233, u"&6 hours"),
                  MenuCommand(30234, u"&8 hours"), MenuCommand(30235, u"12 &hours"), MenuCommand(30236, u"16 ho&urs"),
                  MenuCommand(30237, u"1 D&ay"), MenuCommand(30238, u"2 Da&ys"), MenuCommand(30239, u"1 &week"),
                  MenuCommand(30240, u"2 wee&ks"), MenuCommand(30241, u"&4 weeks")}),
       MenuCommand(kCmdCircularZoomIn, u"Zoom &In"), MenuCommand(kCmdCircularZoomOut, u"Zoom &Out"), MenuSeparator(),
       MenuCommand(kCmdCircularTimeGrid, u"Grid(&S)"),
       MenuPopup(u"&Time Grid", {MenuCommand(30272, u"Sta&ndard Grid"), MenuCommand(30273, u"Dense &Grid1"),
                                 MenuCommand(30274, u"Dense Grid2(&R)"), MenuCommand(30275, u"Dense Grid&3"),
                                 MenuCommand(30276, u"&Dense Grid4")}),
       MenuSeparator(),
       MenuPopup(u"Y-Axis &Zone", {MenuCommand(30303, u"&Full Zone"), MenuCommand(30304, u"&Slide Zone"),
                                   MenuCommand(30305, u"&Auto Zone"), MenuCommand(30306, u"F&ree Zone")}),
       MenuPopup(u"&Y Grid", {MenuCommand(30311, u"Sta&ndard Grid"), MenuCommand(30312, u"Dense Grid&1"),
                              MenuCommand(30313, u"Dense Grid&2"), MenuCommand(30314, u"Dense Grid&3"),
                              MenuCommand(30315, u"Dense Grid&4")}),
       MenuPopup(u"Scale Inter&val",
                 {MenuCommand(kCmdCircularScaleFixed, u"&Fixed"), MenuCommand(kCmdCircularScaleDense, u"&Dense Grid")}),
       MenuSeparator(),
       MenuPopup(u"Line T&hickness", {MenuCommand(kCmdCircularThinWave, u"&Normal"),
                                      MenuCommand(kCmdCircularMiddleWave, u"&Middle"),
                                      MenuCommand(kCmdCircularThickWave, u"Thic&k")}),
       MenuCommand(kCmdCircularLegend, u"&Legend"),
       MenuPopup(u"Legend &Mode", {MenuCommand(kCmdCircularLegendChannel, u"&Channel"),
                                   MenuCommand(kCmdCircularLegendAxis, u"&Axis")}),
       MenuSeparator(), MenuCommand(kCmdCircularAlarmInside, u"Alarm Insid&e"),
       MenuCommand(kCmdCircularAlarmOutside, u"Alarm O&utside")});
  // Before "&Window".
  auto at = popups.end();
  // If no popup has this exact text, ampersand included, the position stays at the end and Chart
  // becomes the last popup.
  for (auto it = popups.begin(); it != popups.end(); ++it)
    if (it->text == CString(u"&Window")) at = it;
  popups.insert(at, std::move(chart));
  return menu;
}

// The window goes while the object is still a whole CViewerCircularView; in a base destructor,
// virtual calls would no longer reach this class.
CViewerCircularView::~CViewerCircularView() { DestroyViewWindow(); }

bool CViewerCircularView::Place(const RECT& content) { return PlaceWindow(frame_, doc_, content); }

std::unique_ptr<CGZRRoot> CViewerCircularView::CreateRoot(CGCore* document) {
  // Only a CGDataDoc can be shown as a circular chart; for any other document there is no root,
  // and the functions below must cope with that.
  if (!CGCast<CGDataDoc>(document)) return nullptr;
  InstallCircularRootPorts();
  CGCircularRoot* root = CreateCircularRoot(document, 0, CG_STATE_ACTIVE, GetSafeHwnd(), this, 0);
  // A scale interval chosen earlier through OnCommand carries over to a new window. 0 means none
  // is stored, and the root keeps the mode it was created with.
  if (root && GetYAxisScaleInterval() != 0) root->SetScaleIntervalMode(GetYAxisScaleInterval());
  // The caller becomes the owner of the root.
  return std::unique_ptr<CGZRRoot>(root);
}

// The title comes from the document, and is empty while there is no root or the root has no data
// document.
CString CViewerCircularView::GetWindowTitle() const {
  const CGCircularRoot* root = GetCircularRoot();
  const CGDataDoc* data = root ? root->GetDataDoc() : nullptr;
  CString title;
  if (data) data->GetCircularWindowTitle(title);
  return title;
}

// The result may be null, so each user tests it before use.
CGCircularRoot* CViewerCircularView::GetCircularRoot() const { return CGCast<CGCircularRoot>(GetZrRoot()); }

// Draws in one of two ways. With a frame, the view's own window is placed and the root draws into
// the given DC as well; without one, the root is sized to the content and painted through a
// bitmap.
void CViewerCircularView::OnDraw(CDC& dc, const RECT& content, const SFrameLook&) {
  if (frame_) {
    // The view's window shows the root; the frame's own drawing takes its image too.
    if (!Place(content)) return;
    // The root draws from its own origin, so the DC's origin moves to the content's corner for the
    // call and is put back afterwards.
    const POINT old = dc.OffsetViewportOrg(content.left, content.top);
    GetRoot()->OnDraw(&dc);
    dc.SetViewportOrg(old);
    return;
  }
  CGCircularRoot* root = GetCircularRoot();
  const int width = content.right - content.left, height = content.bottom - content.top;
  if (!root || width <= 0 || height <= 0) return;
  // Resized only when the size differs, so a repaint at the same size does not repeat the root's
  // size handling. A content from (100, 50) to (900, 650) asks for 800 by 600.
  if (root->GetWidth() != width || root->GetHeight() != height) root->OnSize(0, width, height);
  CDC buffer;
  CBitmap bitmap;
  // If the buffer cannot be made, nothing is drawn and the target keeps what it showed.
  if (!buffer.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, width, height) ||
      !buffer.SelectObject(&bitmap))
    return;
  root->Paint(&buffer);
  // Painting may leave a clip region selected in the buffer; it is dropped before the whole image
  // is copied.
  buffer.SelectClipRgn(nullptr);
  dc.BitBlt(content.left, content.top, width, height, &buffer, 0, 0, SRCCOPY);
}

// The gate of OnCommand: an id missing here is never carried out. An id added here also needs its
// own branch in OnCommand, or it would fall through to the last else there and be taken for a Y
// grid density.
bool CViewerCircularView::Handles(UINT id) {
  switch (id) {
    case kCmdCircularZoomIn:
    case kCmdCircularZoomOut:
    case kCmdCircularTimeGrid:
    case kCmdCircularScaleFixed:
    case kCmdCircularScaleDense:
    case kCmdCircularThinWave:
    case kCmdCircularMiddleWave:
    case kCmdCircularThickWave:
    case kCmdCircularLegend:
    case kCmdCircularLegendChannel:
    case kCmdCircularLegendAxis:
    case kCmdCircularAlarmInside:
    case kCmdCircularAlarmOutside:
    case kCmdCircularPrint:
    case kCmdCircularPrintPreview:
    case kCmdCircularCopy: return true;
    default:
      return InRange(id, kCmdCircularRoundFirst, kCmdCircularRoundLast) ||
             InRange(id, kCmdCircularTimeGridFirst, kCmdCircularTimeGridLast) ||
             InRange(id, kCmdCircularZoneFirst, kCmdCircularZoneLast) ||
             InRange(id, kCmdCircularYGridFirst, kCmdCircularYGridLast);
  }
}

void CViewerCircularView::OnUpdateCommand(CCmdUI& ui) const {
  CGCircularRoot* root = GetCircularRoot();
  const CGDataDoc* data = root ? root->GetDataDoc() : nullptr;
  // Without a root and its document the item is disabled and nothing more is asked. Otherwise it
  // starts enabled, and the cases below only narrow that or set the check mark.
  ui.Enable(root != nullptr && data != nullptr);
  if (!root || !data) return;
  const CDisplayParamManager& params = data->GetDisplayParams();
  const UINT id = ui.m_nID;
  switch (id) {
    case kCmdCircularPrint:
    // Printing and preview need at least one channel in the chart.
    case kCmdCircularPrintPreview: ui.Enable(root->HasChannels()); return;
    // Copy needs nothing beyond the root and document tested above, and has no check mark.
    case kCmdCircularCopy: return;
    case kCmdCircularZoomIn: ui.Enable(root->CanZoomIn()); return;
    case kCmdCircularZoomOut: ui.Enable(root->CanZoomOut()); return;
    case kCmdCircularTimeGrid: ui.SetCheck(root->IsTimeGridShown()); return;
    // 1 is the fixed interval and 2 the dense grid, the same values OnCommand stores. While the
    // mode is neither, neither item is checked.
    case kCmdCircularScaleFixed: ui.SetCheck(root->GetScaleIntervalMode() == 1); return;
    case kCmdCircularScaleDense: ui.SetCheck(root->GetScaleIntervalMode() == 2); return;
    // The thicknesses 1, 3 and 5 must match those OnCommand sets, or the menu would check no item
    // after a choice.
    case kCmdCircularThinWave: ui.SetCheck(params.GetWaveThickness() == 1); return;
    case kCmdCircularMiddleWave: ui.SetCheck(params.GetWaveThickness() == 3); return;
    case kCmdCircularThickWave: ui.SetCheck(params.GetWaveThickness() == 5); return;
    case kCmdCircularLegend: ui.SetCheck(params.GetLegendParam().GetShowLegend() != 0); return;
    case kCmdCircularLegendChannel: ui.SetCheck(params.GetLegendParam().GetLegendMode() == 1); return;
    case kCmdCircularLegendAxis: ui.SetCheck(params.GetLegendParam().GetLegendMode() == 2); return;
    case kCmdCircularAlarmInside:
    case kCmdCircularAlarmOutside:
      ui.Enable(root->IsAlarmShown());
      // Inside is position 2 and outside position 1, as in OnCommand, although the inside item
      // comes first in the menu.
      ui.SetCheck(root->GetAlarmPosition() == (id == kCmdCircularAlarmInside ? 2 : 1));
      return;
    default: break;
  }
  // The ranges do not count alike. Time grid densities start at 0, while zone modes and Y grid
  // densities start at 1: the third item means 2 for the time grid but 3 for the other two.
  // OnCommand uses the same offsets, and both must change together.
  if (InRange(id, kCmdCircularRoundFirst, kCmdCircularRoundLast))
    ui.SetCheck(root->IsRoundScale(RoundScaleOfCommand(id)));
  else if (InRange(id, kCmdCircularTimeGridFirst, kCmdCircularTimeGridLast))
    ui.SetCheck(root->GetTimeGridDensity() == int(id - kCmdCircularTimeGridFirst));
  else if (InRange(id, kCmdCircularZoneFirst, kCmdCircularZoneLast))
    ui.SetCheck(root->GetYZoomMode() == int(id - kCmdCircularZoneFirst) + 1);
  else if (InRange(id, kCmdCircularYGridFirst, kCmdCircularYGridLast))
    ui.SetCheck(root->GetYGridDensity() == int(id - kCmdCircularYGridFirst) + 1);
}

bool CViewerCircularView::OnCommand(UINT id) {
  CGCircularRoot* root = GetCircularRoot();
  // False tells the caller that the command was not taken, which is also the answer for this
  // view's own ids while it has no root.
  if (!root || !Handles(id)) return false;
  switch (id) {
    // The whole job: no check of the print range and nothing stored first.
    case kCmdCircularPrint: OnFilePrint(); return true;
    // The preview begins the root's preview first.
    case kCmdCircularPrintPreview: OnFilePrintPreview(); return true;
    case kCmdCircularCopy: root->Copy(); return true;
    case kCmdCircularZoomIn: root->ZoomIn(); return true;
    case kCmdCircularZoomOut: root->ZoomOut(); return true;
    case kCmdCircularTimeGrid: root->ToggleTimeGrid(); return true;
    case kCmdCircularScaleFixed:
    case kCmdCircularScaleDense:
      // The choice is stored outside the view first and then applied to this root, so CreateRoot
      // finds it for windows opened later. Roots of other open windows are not touched here.
      SetYAxisScaleInterval(id == kCmdCircularScaleFixed ? 1 : 2);
      root->SetScaleIntervalMode(GetYAxisScaleInterval());
      return true;
    case kCmdCircularThinWave: root->SetWaveThickness(1); return true;
    case kCmdCircularMiddleWave: root->SetWaveThickness(3); return true;
    case kCmdCircularThickWave: root->SetWaveThickness(5); return true;
    case kCmdCircularLegend: root->ToggleLegend(); return true;
    case kCmdCircularLegendChannel: root->SetLegendMode(1); return true;
    case kCmdCircularLegendAxis: root->SetLegendMode(2); return true;
    case kCmdCircularAlarmInside: root->SetAlarmPosition(2); return true;
    case kCmdCircularAlarmOutside: root->SetAlarmPosition(1); return true;
    default: break;
  }
  // Handles has let only known ids through and the switch has returned for the single commands, so
  // what remains lies in one of the four ranges. That is why the last else can take the id as a Y
  // grid command without a test.
  if (InRange(id, kCmdCircularRoundFirst, kCmdCircularRoundLast)) root->SetRoundScale(RoundScaleOfCommand(id));
  else if (InRange(id, kCmdCircularTimeGridFirst, kCmdCircularTimeGridLast))
    root->SetTimeGridDensity(int(id - kCmdCircularTimeGridFirst));
  else if (InRange(id, kCmdCircularZoneFirst, kCmdCircularZoneLast))
    root->SetYZoomMode(int(id - kCmdCircularZoneFirst) + 1);
  else
    root->SetYGridDensity(int(id - kCmdCircularYGridFirst) + 1);
  return true;
}

}  // namespace ost
