// The arrangement of a data document's views over the main frame's child frames.
#include "app/frame/FrameLayout.h"

#include <algorithm>

#include "app/commands/ViewCommands.h"
#include "app/frame/MainFrame.h"
#include "app/shell/FrameDocuments.h"
#include "app/views/ListView.h"
#include "app/views/ViewerGraphView.h"
#include "app/views/ZrView.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "screens/ListRoot.h"

namespace ost {
namespace {

// Whether the view hosts a root of the kind the screens registered.
bool HostsRootOf(const CView* view, EViewRoot kind) {
  const auto* zr = dynamic_cast<const CZrViewBase*>(view);
  // The class is looked up on each call; while none is registered for the kind, or the view has no
  // root, the answer is false.
  const CGClassDesc* desc = GetViewRootClass(kind);
  return zr && desc && zr->GetRoot() && CGIsKindOf(zr->GetRoot(), desc);
}

bool Contains(const SSavedWindowLayout& layout, int kind) {
  // The count may come from a stored record, so it is bounded before it moves the iterator: -1
  // searches nothing, and a count that is too large stops at kSavedViewCount.
  const int count = std::clamp(layout.count, 0, kSavedViewCount);
  return std::find(layout.kinds.begin(), layout.kinds.begin() + count, kind) != layout.kinds.begin() + count;
}

}  // namespace

int GetViewKind(const CView* view) {
  if (!view) return -1;
  if (dynamic_cast<const CViewerGraphView*>(view)) return kLayoutGraph;
  if (dynamic_cast<const CViewerListView*>(view)) return kLayoutList;
  // Circular and sheet windows are told by their root, so one without a root falls through to -1
  // and is left out of a collected layout.
  if (HostsRootOf(view, EViewRoot::kCircular)) return kLayoutCircular;
  if (HostsRootOf(view, EViewRoot::kSheet)) return kLayoutSheet;
  return -1;
}

CGDataDoc* GetViewDataDoc(const CView* view) {
  const auto* zr = dynamic_cast<const CZrViewBase*>(view);
  CGRoot* root = zr ? zr->GetRoot() : nullptr;
  // The document is found as the root's parent, not through the child frame; a view without a root
  // belongs to none.
  return root ? CGCast<CGDataDoc>(root->GetParent()) : nullptr;
}

WINDOWPLACEMENT GetChildPlacement(const SChildFrame& child) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(WINDOWPLACEMENT);
  // A maximised or minimised child keeps its own place as its normal position.
  placement.showCmd = child.state == EChildState::kMaximized   ? SW_SHOWMAXIMIZED
                      : child.state == EChildState::kMinimized ? SW_SHOWMINIMIZED
                                                               : SW_SHOWNORMAL;
  placement.ptMinPosition = POINT{-1, -1};
  placement.ptMaxPosition = POINT{-1, -1};
  // A child placed at 10,10,400,300 and then maximised reports that rectangle, not the area it
  // fills now; one never placed reports its current rectangle.
  placement.rcNormalPosition = child.state == EChildState::kNormal || !child.placed ? child.rect : child.normal;
  return placement;
}

SSavedWindowLayout CollectViewLayout(const CMDIClient& client, const CGDataDoc* doc) {
  SSavedWindowLayout layout;
  // Without this, a view that has no data document would give null below and match a null `doc`.
  if (!doc) return layout;
  for (size_t index : client.ZOrderFromTop()) {
    if (layout.count >= kSavedViewCount) break;
    const SChildFrame& child = client.Child(index);
    const int kind = GetViewKind(child.view);
    if (kind < 0 || GetViewDataDoc(child.view) != doc) continue;
    layout.kinds[size_t(layout.count)] = kind;
    layout.placements[size_t(layout.count)] = GetChildPlacement(child);
    ++layout.count;
  }
  return layout;
}

int FindViewNotInLayout(const CMDIClient& client, const CGDataDoc* doc, const SSavedWindowLayout& layout) {
  const SSavedWindowLayout current = CollectViewLayout(client, doc);
  // Only the counts decide whether to go on. With list, graph and sheet shown from the top and a
  // layout of list and sheet, 2 < 3 and the graph is the missing kind, so its child is returned.
  // With a layout of graph and sheet, the list is missing and the answer is -1.
  if (std::clamp(layout.count, 0, kSavedViewCount) >= current.count) return -1;
  int missing = -1;
  for (int i = 0; i < current.count && missing < 0; ++i)
    if (!Contains(layout, current.kinds[size_t(i)])) missing = current.kinds[size_t(i)];
  if (missing != kLayoutGraph) return -1;
  // The collected record keeps kinds and no child indexes, so the graph's child is searched for
  // again.
  for (size_t index : client.ZOrderFromTop()) {
    const CView* view = client.Child(index).view;
    if (dynamic_cast<const CViewerGraphView*>(view) && GetViewDataDoc(view) == doc) return int(index);
  }
  return -1;
}

bool GetSuperimposedPlacement(const CMDIClient& client, WINDOWPLACEMENT& placement) {
  for (size_t index : client.ZOrderFromTop()) {
    const SChildFrame& child = client.Child(index);
    if (dynamic_cast<const CDualDocument*>(child.document)) {
      placement = GetChildPlacement(child);
      return true;
    }
  }
  return false;
}

void HideListSubWindows(const CMDIClient& client) {
  for (size_t index = 0; index < client.GetCount(); ++index) {
    // Each step may yield null: another kind of view, a list without a root, or a root that has
    // made no dialog is passed over.
    const auto* list = dynamic_cast<const CViewerListView*>(client.Child(index).view);
    CGSkListRoot* root = list ? list->GetListRoot() : nullptr;
    if (IOperateLogFilterDialog* filter = root ? root->GetFilterDialog() : nullptr) filter->Hide();
  }
}

}  // namespace ost

// ---- The main frame's layout operations

namespace ost {

int CMainFrame::GetViewKind(size_t child) const {
  // The `ost::` is needed: inside the class the plain name finds this member and hides the free
  // function.
  return child < client_.GetCount() ? ost::GetViewKind(client_.Child(child).view) : -1;
}

SSavedWindowLayout CMainFrame::CollectViewLayout() const {
  return ost::CollectViewLayout(client_, viewCommands_->GetActiveDataDoc());
}

void CMainFrame::CloseViewsNotInLayout(const SSavedWindowLayout& layout, const CGDataDoc* doc) {
  // A null `doc` means the active data document. At most one child closes per call, and its index
  // is used at once, before the list of children can change.
  const int child = FindViewNotInLayout(client_, doc ? doc : viewCommands_->GetActiveDataDoc(), layout);
  if (child >= 0) CloseChild(size_t(child));
}

bool CMainFrame::GetSuperimposedPlacement(WINDOWPLACEMENT& placement) const {
  return ost::GetSuperimposedPlacement(client_, placement);
}

void CMainFrame::HideListSubWindows() { ost::HideListSubWindows(client_); }

IFrameDualDoc* CMainFrame::GetActiveSuperimposedDoc() const { return viewCommands_->GetActiveSuperimposedDoc(); }

void CMainFrame::CloseChild(size_t index) {
  if (index >= client_.GetCount()) return;
  // A copy, not a reference: the view and document pointers are still needed after RemoveChild has
  // taken the entry out.
  const SChildFrame child = client_.Child(index);
  // Removed before the search below, so that FindDocument sees only the remaining children and a
  // negative answer means this was the document's last one.
  client_.RemoveChild(index);
  // The document goes with its last child frame.
  if (client_.FindDocument(child.document) < 0) {
    if (auto* data = dynamic_cast<CViewerDoc*>(child.document)) {
      const std::vector<CViewerDoc*> docs = DataDocuments();
      const auto it = std::find(docs.begin(), docs.end(), data);
      if (it != docs.end()) {
        // CloseDocument takes the position in DataDocuments(), not the child index: the second
        // data document gives 1, wherever its window stood.
        CloseDocument(size_t(it - docs.begin()));
        return;
      }
    }
    // A view's root lies under its document's framework document: the view goes first.
    if (child.view && child.document) {
      // The document lets go of the view before the frame's smart pointer to it is erased; the
      // other way round it could be handed a pointer to a destroyed view.
      child.document->RemoveView(child.view);
      views_.erase(std::remove_if(views_.begin(), views_.end(), [&](const auto& v) { return v.get() == child.view; }),
                   views_.end());
    }
    // Last, since `child.document` must not be used once its document is closed.
    if (child.document) docs_.CloseDocument(child.document);
  } else if (child.view && child.document) {
    // Another child still shows the document, so only this view goes and the document stays open.
    child.document->RemoveView(child.view);
    views_.erase(std::remove_if(views_.begin(), views_.end(), [&](const auto& v) { return v.get() == child.view; }),
                 views_.end());
  }
  // The active child may be a different one now, or none, and the menu depends on it.
  SyncMenu();
  Invalidate();
}

}  // namespace ost
