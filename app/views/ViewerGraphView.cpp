// The trend-graph window of a display or event document.
#include "app/views/ViewerGraphView.h"

#include "app/views/ViewerDocument.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "platform/window/Painting.h"
#include "screens/GraphRoot.h"

namespace ost {
namespace {

// Ties a document's trend graph root to a window and turns menu command ids into calls on that
// root or on the data document. Place creates the window and, through CreateRoot, the root;
// OnUpdateCommand and OnCommand then look both objects up again on each call, because either can
// be missing. Handles is the gate in front of OnCommand, so the two have to change together.
// Resizes are passed on only after a first successful draw has set painted_. The scale mode below
// is shared by the whole process and outlives the single view.
int g_scaleInterval = 0;

}  // namespace

int GetYAxisScaleInterval() { return g_scaleInterval; }
// A mode outside 0 to 2 is ignored and the old one stays: after 1, a call with 3 still leaves 1.
void SetYAxisScaleInterval(int mode) {
  if (mode >= 0 && mode <= 2) g_scaleInterval = mode;
}

// The base destructor only detaches and hides the windows, so they are destroyed here, while this
// class's overrides can still be called.
CViewerGraphView::~CViewerGraphView() {
  // The root goes before its window.
  DestroyViewWindow();
}

// The caller owns the returned root; a null one makes Place return false. A document that is not a
// CGDataDoc skips the style step, and a stored scale mode of 0 leaves the graph's own mode alone.
std::unique_ptr<CGZRRoot> CViewerGraphView::CreateRoot(CGCore* document) {
  // The document takes the GUI style in force, and the new graph is told of it: a viewer that
  // starts in Dark shows its first graph dark.
  auto* data = CGCast<CGDataDoc>(document);
  if (data) data->TakeGuiStyle();
  std::unique_ptr<CGZRRoot> root(CreateGraphRoot(document, 0, CG_STATE_ACTIVE, GetSafeHwnd(), this, 0));
  if (root) root->OnNotify(kNotifyStyle, nullptr);
  // A new graph takes the application's scale interval.
  if (auto* graph = CGCast<CGGraphRoot>(root.get()); graph && GetYAxisScaleInterval() != 0)
    graph->SetYAxisScaleIntervalMode(GetYAxisScaleInterval());
  return root;
}

CString CViewerGraphView::GetWindowTitle() const {
  CString title;
  if (const CGDataDoc* data = doc_.GetDataDoc()) data->GetGraphWindowTitle(title);
  return title;
}

// Without a data document the first placement fails, but a window that already exists is still
// moved, since the document is needed only for making the root.
bool CViewerGraphView::Place(const RECT& content) { return PlaceWindow(frame_, doc_.GetDataDoc(), content); }

// Until one draw succeeds, each draw asks for the root to be sized first. That makes up for the
// resizes OnSize dropped before then, and a failed draw leaves painted_ false so that the next one
// tries again.
void CViewerGraphView::OnDraw(CDC& dc, const RECT& content, const SFrameLook&) {
  if (DrawRootInContent(dc, content, !painted_)) painted_ = true;
}

void CViewerGraphView::OnSize(UINT type, int cx, int cy) {
  if (painted_) CZrView::OnSize(type, cx, cy);
}

bool CViewerGraphView::PreTranslateKey(uint32_t key, bool ctrlDown) {
  CGGraphRoot* root = GetGraphRoot();
  return root && root->OnEditKey(key, ctrlDown);
}

ILearningRequest* CViewerGraphView::FindLearningRequest() { return doc_.GetLearningRequest(); }

CGGraphRoot* CViewerGraphView::GetGraphRoot() const { return CGCast<CGGraphRoot>(GetZrRoot()); }

// OnCommand refuses an id that is not accepted here, so a new command needs an entry here as well
// as its own case there. The ranges include both ends; 30271 is listed singly because it toggles
// the time grid, while 30272 to 30276 choose its density.
bool CViewerGraphView::Handles(UINT id) {
  switch (id) {
    case kCmdGraphCursorValue:
    case kCmdGraphLegend:
    case kCmdGraphLegendChannel:
    case kCmdGraphLegendAxis:
    case kCmdGraphTimeGrid:
    case kCmdGraphZoomIn:
    case kCmdGraphZoomOut:
    case kCmdGraphAll:
    case kCmdGraphClip:
    case kCmdGraphThinWave:
    case kCmdGraphMiddleWave:
    case kCmdGraphThickWave:
    case kCmdGraphOpaqueCursor:
    case kCmdGraphTransparentCursor:
    case kCmdGraphPrint:
    case kCmdGraphPrintPreview:
    case kCmdGraphScaleFixed:
    case kCmdGraphScaleDense:
    case kCmdGraphCopy:
    case kCmdAiAnalyze:
    case kCmdImageMarkNormal:
    case kCmdImageMarkCompact:
    case kCmdImageMarkSmall:
    case kCmdImageMarkSizeNormal:
    case kCmdImageMarkLarge: return true;
    default:
      return (id >= kCmdGraphTimeGridFirst && id <= kCmdGraphTimeGridLast) ||
             (id >= kCmdGraphYZoomFirst && id <= kCmdGraphYZoomLast) ||
             (id >= kCmdGraphYGridFirst && id <= kCmdGraphYGridLast);
  }
}

// Everything is greyed without a root or a data document. Otherwise the item starts enabled, and a
// case may narrow that or set the check mark.
void CViewerGraphView::OnUpdateCommand(CCmdUI& ui) const {
  CGGraphRoot* root = GetGraphRoot();
  const CGDataDoc* data = doc_.GetDataDoc();
  ui.Enable(root != nullptr && data != nullptr);
  if (!root || !data) return;
  const CDisplayParamManager& params = data->GetDisplayParams();
  switch (ui.m_nID) {
    case kCmdGraphCopy: return;  // always offered
    case kCmdAiAnalyze: OnUpdateAiAnalyze(ui); return;
    case kCmdImageMarkNormal:
    case kCmdImageMarkCompact:
    case kCmdImageMarkSmall:
    case kCmdImageMarkSizeNormal:
    case kCmdImageMarkLarge: {
      const SCommandState state = data->GetCommandState(int(ui.m_nID));
      ui.Enable(state.enabled);
      // A negative value means the command has no check state, so the mark is left untouched.
      if (state.checked >= 0) ui.SetCheck(state.checked);
      return;
    }
    case kCmdGraphPrint:
    case kCmdGraphPrintPreview: ui.Enable(root->UpdatePrintCommand()); return;
    case kCmdGraphCursorValue: ui.SetCheck(params.GetCursorParam().GetShowValue() != 0); return;
    case kCmdGraphLegend: ui.SetCheck(params.GetLegendParam().GetShowLegend() != 0); return;
    case kCmdGraphLegendChannel: ui.SetCheck(params.GetLegendParam().GetLegendMode() == 1); return;
    case kCmdGraphLegendAxis: ui.SetCheck(params.GetLegendParam().GetLegendMode() == 2); return;
    case kCmdGraphTimeGrid: ui.SetCheck(params.GetTimeAxisParam().GetTAxisGridShow() != 0); return;
    case kCmdGraphClip: ui.SetCheck(params.GetYAxisParam().GetClip() != 0); return;
    // The three widths are matched exactly, with the numbers OnCommand sets; a thickness of 2
    // would leave all three items unchecked.
    case kCmdGraphThinWave: ui.SetCheck(params.GetWaveThickness() == 1); return;
    case kCmdGraphMiddleWave: ui.SetCheck(params.GetWaveThickness() == 3); return;
    case kCmdGraphThickWave: ui.SetCheck(params.GetWaveThickness() == 5); return;
    case kCmdGraphOpaqueCursor: ui.SetCheck(params.GetCursorParam().GetTransparency() == 0); return;
    case kCmdGraphTransparentCursor: ui.SetCheck(params.GetCursorParam().GetTransparency() == 70); return;
    case kCmdGraphScaleFixed: ui.SetCheck(root->GetYAxisScaleIntervalMode() == 1); return;
    case kCmdGraphScaleDense: ui.SetCheck(root->GetYAxisScaleIntervalMode() == 2); return;
    // The time grid counts from 0 and both Y-axis ranges from 1: id 30273 stands for time density
    // 1, 30305 for zoom mode 3 and 30311 for grid density 1.
    default:
      if (ui.m_nID >= kCmdGraphTimeGridFirst && ui.m_nID <= kCmdGraphTimeGridLast)
        ui.SetCheck(root->GetTimeGridDensity() == int(ui.m_nID - kCmdGraphTimeGridFirst));
      else if (ui.m_nID >= kCmdGraphYZoomFirst && ui.m_nID <= kCmdGraphYZoomLast)
        ui.SetCheck(root->GetYAxisZoomMode() == int(ui.m_nID - kCmdGraphYZoomFirst) + 1);
      else if (ui.m_nID >= kCmdGraphYGridFirst && ui.m_nID <= kCmdGraphYGridLast)
        ui.SetCheck(root->GetYAxisGridDensity() == int(ui.m_nID - kCmdGraphYGridFirst) + 1);
      return;
  }
}

// True means the id belongs to this view, even if the user cancelled or a print failed; false
// means there is no root or the id is not one of its own.
bool CViewerGraphView::OnCommand(UINT id) {
  CGGraphRoot* root = GetGraphRoot();
  if (!root || !Handles(id)) return false;
  switch (id) {
    case kCmdGraphPrint:
    case kCmdGraphPrintPreview:
      // A print range beyond the data is printed only when the user agrees.
      if (!root->CheckPrintRange()) break;
      // The pages show what the window shows.
      root->ShowInPlaceControls();
      root->StoreGraphYAxisToGroup();
      root->StoreGraphTimeRangeToGroup();
      if (id == kCmdGraphPrint) {
        OnFilePrint();
      } else if (OnFilePrintPreview() && GetSafeHwnd()) {
        InvalidateRect(GetSafeHwnd(), nullptr, false);
      }
      break;
    case kCmdGraphCopy: OnEditCopy(); break;
    case kCmdAiAnalyze: OnAiAnalyze(); break;
    case kCmdImageMarkNormal:
    case kCmdImageMarkCompact:
    case kCmdImageMarkSmall:
    case kCmdImageMarkSizeNormal:
    case kCmdImageMarkLarge:
      if (CGDataDoc* data = doc_.GetDataDoc()) {
        // Kept for comparison after the command, so that choosing the size already in force does
        // not set the modified flag here.
        const int size = data->GetImageMarkSize();
        // The image window closes before the marks change their form; the graph shows them anew.
        if (id == kCmdImageMarkNormal || id == kCmdImageMarkCompact) root->HideImageWindow();
        data->OnDocumentCommand(int(id));
        if (data->GetImageMarkSize() != size) data->SetModifiedFlag(true);
        root->OnNotify(kNotifyRelayout, nullptr);
      }
      break;
    case kCmdGraphCursorValue: root->ToggleCursorValue(); break;
    case kCmdGraphLegend: root->ToggleLegend(); break;
    case kCmdGraphLegendChannel: root->SetLegendMode(1); break;
    case kCmdGraphLegendAxis: root->SetLegendMode(2); break;
    case kCmdGraphTimeGrid: root->ToggleTimeGrid(); break;
    case kCmdGraphZoomIn: root->ZoomIn(); break;
    case kCmdGraphZoomOut: root->ZoomOut(); break;
    case kCmdGraphAll: root->ShowAll(); break;
    case kCmdGraphClip: root->ToggleYAxisClip(); break;
    case kCmdGraphThinWave: root->SetWaveThickness(1); break;
    case kCmdGraphMiddleWave: root->SetWaveThickness(3); break;
    case kCmdGraphThickWave: root->SetWaveThickness(5); break;
    case kCmdGraphOpaqueCursor: root->SetCursorTransparency(0); break;
    case kCmdGraphTransparentCursor: root->SetCursorTransparency(70); break;
    case kCmdGraphScaleFixed:
    case kCmdGraphScaleDense:
      // An application-wide setting: the windows made from now on take it too.
      SetYAxisScaleInterval(id == kCmdGraphScaleFixed ? 1 : 2);
      // Only this window's graph changes at once; graphs open in other windows are not touched
      // here.
      root->SetYAxisScaleIntervalMode(GetYAxisScaleInterval());
      break;
    // Handles has already filtered the id, so what is neither Y zoom nor Y grid must be a time
    // grid density, as 30274 gives 2. An id added to Handles without its own case would land here
    // too.
    default:
      if (id >= kCmdGraphYZoomFirst && id <= kCmdGraphYZoomLast)
        root->SetYAxisZoomMode(int(id - kCmdGraphYZoomFirst) + 1);
      else if (id >= kCmdGraphYGridFirst && id <= kCmdGraphYGridLast)
        root->SetYAxisGridDensity(int(id - kCmdGraphYGridFirst) + 1);
      else
        root->SetTimeGridDensity(int(id - kCmdGraphTimeGridFirst));
      break;
  }
  return true;
}

}  // namespace ost
