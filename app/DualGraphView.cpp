/*
 * Shows a superimposed display in its own window through a root built from the document's
 * CGDualDoc. OnDraw places the window, brings the root to the client size and draws it; that first
 * draw also lets later sizes through OnSize. Commands must pass Handles before RunDualViewCommand
 * sees them, and its answer decides whether the framework's print or preview follows.
 */
#include "app/DualGraphView.h"

#include "app/DualDocument.h"
#include "platform/window/Painting.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualGraphRootFactory.h"

namespace ost {

namespace {

constexpr UINT kCmdPrint = 57607;
constexpr UINT kCmdPrintPreview = 57609;

}  // namespace

CDualGraphView::~CDualGraphView() {
  // The root goes before its window.
  DestroyViewWindow();
}

CGDualDoc* CDualGraphView::Dual() const { return doc_.GetDualGraphDoc(); }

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
  // When placing fails nothing is drawn and painted_ keeps its value, so a first draw is simply
  // tried again.
  if (!Place(content)) return;
  RECT client{};
  if (!painted_ && GetClientRect(GetSafeHwnd(), &client) &&
      (GetRoot()->GetWidth() != client.right - client.left || GetRoot()->GetHeight() != client.bottom - client.top))
    GetRoot()->OnSize(0, client.right - client.left, client.bottom - client.top);
  // The root draws from 0,0, so the origin moves to the content's corner and is put back for
  // whoever uses the DC next.
  const POINT old = dc.OffsetViewportOrg(content.left, content.top);
  if (GetPreview())
    PaintPreview(dc, RECT{0, 0, content.right - content.left, content.bottom - content.top});
  else
    GetRoot()->OnDraw(&dc);
  dc.SetViewportOrg(old);
  painted_ = true;
}

// Sizes that come before the first draw are dropped; OnDraw makes up for them while painted_ is
// still false.
void CDualGraphView::OnSize(UINT type, int cx, int cy) {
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
      // Both ends belong to a range: 30280 is taken, 30281 is not.
      return (id >= 30271 && id <= 30280) || (id >= 30311 && id <= 30315) || (id >= 30411 && id <= 30413) ||
             (id >= 30431 && id <= 30433) || (id >= 30441 && id <= 30443) || (id >= 30446 && id <= 30448);
  }
}

void CDualGraphView::OnUpdateCommand(CCmdUI& ui) const {
  CGDualDoc* dual = Dual();
  if (!dual) return;  // the items stay as they are
  const SDualViewCommandState state = UpdateDualViewCommand(int(ui.m_nID), *dual, GetZrRoot(), {});
  if (state.keep) return;
  ui.Enable(state.handled && state.enabled);
  ui.SetCheck(state.handled && state.checked);
}

bool CDualGraphView::OnCommand(UINT id) {
  CGDualDoc* dual = Dual();
  // False leaves the id to the caller.
  if (!dual || !GetZrRoot() || !Handles(id)) return false;
  const bool go = RunDualViewCommand(int(id), *dual, GetZrRoot(), {});
  if (id == kCmdPrint || id == kCmdPrintPreview) {
    // The print range was confirmed (or nothing is printed); the framework's print goes on.
    if (!go) return true;
    if (id == kCmdPrint) {
      OnFilePrint();
    } else if (OnFilePrintPreview() && GetSafeHwnd()) {
      InvalidateRect(GetSafeHwnd(), nullptr, false);
    }
  }
  return true;
}

}  // namespace ost
