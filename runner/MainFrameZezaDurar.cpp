/*
 * Holds the one open document, its views and the statistics panel for the print tasks. Opening a
 * document first closes the previous one, then builds a view through the template table; OpenViews
 * adds further views of a data document on request. The frame owns the views, while active_ and
 * the lists it hands out are plain pointers into that collection. The statistics panel is separate
 * from the document: it is made when first needed and kept until the frame goes.
 */
#include "runner/MainFrameZezaDurar.h"

#include <algorithm>
#include <utility>

#include "app/documents/ViewerDoc.h"
#include "app/startup/WidgetStyles.h"
#include "export/convert/ConvertPorts.h"
#include "model/params/AppSettings.h"
#include "panels/CalculatePanel.h"
#include "panels/CalculateRoot.h"
#include "platform/frame/DocManager.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "runner/DocTemplatesZezaDurar.h"
#include "screens/SheetRoot.h"
#include "ui/framework/RootMaster.h"

namespace ost {

CMainFrameZezaDurar& CMainFrameZezaDurar::GetInstance() {
  static CMainFrameZezaDurar frame;
  return frame;
}

CMainFrameZezaDurar::~CMainFrameZezaDurar() {
  CloseDocument();
  ReleaseStatisticsPanel();
}

void CMainFrameZezaDurar::ReleaseStatisticsPanel() {
  if (statisticsPanel_) {
    // Each registration is withdrawn only if it still names this frame's panel, so a panel
    // registered by other code stays in place. Doing it before the reset keeps the global pointers
    // from dangling.
    if (GetStatisticsPrintPanel() == statisticsPanel_.get()) SetStatisticsPrintPanel(nullptr);
    if (GetStatisticsPanelPort() == statisticsPanel_.get()) SetStatisticsPanelPort(nullptr);
  }
  // The panel was built on a raw pointer to the root, so the panel goes first.
  statisticsPanel_.reset();
  statisticsRoot_.reset();
}

void CMainFrameZezaDurar::EnsureStatisticsPanel() {
  // A print panel that is already registered is used as it is, and without a root master none can
  // be built. PrepareStatistics then finds no panel and returns false.
  if (statisticsPanel_ || GetStatisticsPrintPanel() || !CGRootMaster::GetInstance()) return;
  statisticsRoot_ = std::make_unique<CGCalculateRoot>(CGRootMaster::GetInstance(), nullptr);
  statisticsRoot_->Build();
  statisticsPanel_ = std::make_unique<CCalculatePanel>(statisticsRoot_.get());
  SetStatisticsPrintPanel(statisticsPanel_.get());
  if (!GetStatisticsPanelPort()) SetStatisticsPanelPort(statisticsPanel_.get());
}

void CMainFrameZezaDurar::OpenDocument(CDocument& document, const CString& title) {
  // The sheet and report widgets take the GUI style once, before the first view is built.
  static const bool styled = (ApplySheetAndReportStyle(GetGuiStyle()), true);
  (void)styled;
  CloseDocument();
  document_ = &document;
  title_ = title;
  const CDocTemplate* docTemplate = document.GetDocTemplate();
  const UINT id = docTemplate ? docTemplate->GetResourceId() : 0;
  if (id == kZezaDurarGraphTemplate) {
    auto* viewer = dynamic_cast<CViewerDocBase*>(&document);
    doc_ = viewer ? viewer->GetDataDoc() : nullptr;
    OpenViews(1);
    return;
  }
  const SZezaDurarTemplate* entry = FindZezaDurarTemplate(id);
  // The default template and unknown ids have no view, so the document stays held with its title
  // but with no view.
  if (!entry || !entry->makeView) return;
  OpenTextDocument(entry->makeView(document), title,
                   id == kZezaDurarManualTemplate ? EZezaDurarView::kManual : EZezaDurarView::kReport);
  // OpenTextDocument closes the current document first and so clears this pointer; it has to be
  // set again.
  document_ = &document;
}

void CMainFrameZezaDurar::OpenTextDocument(std::unique_ptr<CZrViewZezaDurar> view, const CString& title,
                                           EZezaDurarView kind) {
  CloseDocument();
  title_ = title;
  if (!view) return;
  view->OnInitialUpdate();
  AddView(kind, std::move(view));
}

void CMainFrameZezaDurar::CloseDocument() {
  // Cleared before the views, since it points at one of them.
  active_ = nullptr;
  views_.clear();
  document_ = nullptr;
  doc_ = nullptr;
  title_ = CString();
}

CZrViewZezaDurar* CMainFrameZezaDurar::FindView(EZezaDurarView kind) const {
  for (const auto& [k, view] : views_)
    if (k == kind) return view.get();
  return nullptr;
}

void CMainFrameZezaDurar::AddView(EZezaDurarView kind, std::unique_ptr<CZrViewZezaDurar> view) {
  // Taken before the move, which leaves the unique_ptr null. The view added last is thus the
  // active one.
  active_ = view.get();
  views_.emplace_back(kind, std::move(view));
}

// A view that is already open is reused and made active, so repeated calls make no duplicates. The
// order is fixed as graph, circular, sheet, list, and the last one asked for ends up active: types
// 3 leaves the sheet active. Any bit above the low 16 asks for the list view.
void CMainFrameZezaDurar::OpenViews(int printTypes) {
  if (!doc_ || !document_) return;
  auto open = [&](EZezaDurarView kind, UINT templateId) {
    if (CZrViewZezaDurar* view = FindView(kind)) {
      active_ = view;
      return;
    }
    const SZezaDurarTemplate* entry = FindZezaDurarTemplate(templateId);
    std::unique_ptr<CZrViewZezaDurar> view = entry && entry->makeView ? entry->makeView(*document_) : nullptr;
    if (!view) return;
    view->OnInitialUpdate();
    AddView(kind, std::move(view));
  };
  if (printTypes & 1) open(EZezaDurarView::kGraph, kZezaDurarGraphTemplate);
  if (printTypes & 4) open(EZezaDurarView::kCircular, kZezaDurarCircularTemplate);
  if (printTypes & 2) open(EZezaDurarView::kSheet, kZezaDurarSheetTemplate);
  if (printTypes & ~0xFFFF) open(EZezaDurarView::kList, kZezaDurarListTemplate);
}

// These numbers are the ones stored in a saved layout and differ from the print-type bits:
// circular is 1 here but bit 4 there, and the sheet is 2 in both.
int CMainFrameZezaDurar::GetViewKind(const CZrViewZezaDurar* view) {
  if (dynamic_cast<const CViewerGraphViewZezaDurar*>(view)) return 0;
  if (dynamic_cast<const CViewerCircularViewZezaDurar*>(view)) return 1;
  if (dynamic_cast<const CViewerSheetViewZezaDurar*>(view)) return 2;
  if (dynamic_cast<const CViewerListViewZezaDurar*>(view)) return 3;
  return -1;
}

std::vector<CZrViewZezaDurar*> CMainFrameZezaDurar::ViewsActiveFirst() const {
  std::vector<CZrViewZezaDurar*> views = GetViews();
  auto it = std::find(views.begin(), views.end(), active_);
  // Moves the active view to the front and keeps the others in order: graph, circular, sheet with
  // the sheet active becomes sheet, graph, circular.
  if (it != views.end()) std::rotate(views.begin(), it, it + 1);
  return views;
}

void CMainFrameZezaDurar::GetWindowLayout(SSavedWindowLayout& layout) const {
  layout.count = 0;
  if (!doc_) return;
  WINDOWPLACEMENT placement;
  placement.showCmd = SW_SHOWNORMAL;
  for (CZrViewZezaDurar* view : ViewsActiveFirst()) {
    if (layout.count >= kSavedViewCount) break;
    const int kind = GetViewKind(view);
    if (kind < 0 || view->GetDataDoc() != doc_) continue;
    layout.kinds[static_cast<size_t>(layout.count)] = kind;
    layout.placements[static_cast<size_t>(layout.count)] = placement;
    ++layout.count;
  }
}

// Closes at most one view, and only the graph view. The layout must hold fewer views than are
// open, and the first open kind it lacks, counted from the active view, must be the graph. With a
// layout of just the sheet, open views 2, 0, 1 lose the graph, while 1, 0, 2 stop at the circular
// view and lose nothing.
void CMainFrameZezaDurar::ApplyWindowLayout(const SSavedWindowLayout& layout) {
  SSavedWindowLayout current;
  GetWindowLayout(current);
  const int given = std::clamp(layout.count, 0, kSavedViewCount);
  if (given >= current.count) return;
  const auto begin = layout.kinds.begin(), end = layout.kinds.begin() + given;
  int missing = -1;
  for (int i = 0; i < current.count && missing < 0; ++i) {
    const int kind = current.kinds[static_cast<size_t>(i)];
    if (std::find(begin, end, kind) == end) missing = kind;
  }
  if (missing != 0) return;
  for (CZrViewZezaDurar* view : ViewsActiveFirst()) {
    if (GetViewKind(view) != 0 || view->GetDataDoc() != doc_) continue;
    // The closed view's frame goes; the next view in order becomes the active one.
    auto it = std::find_if(views_.begin(), views_.end(), [&](const auto& e) { return e.second.get() == view; });
    // Noted before the erase, which destroys the view and leaves the pointer dangling.
    const bool wasActive = active_ == view;
    it = views_.erase(it);
    // The erase returns the following view; if the closed one was last, the first view becomes
    // active instead.
    if (wasActive) active_ = views_.empty() ? nullptr : (it != views_.end() ? it : views_.begin())->second.get();
    return;
  }
}

bool CMainFrameZezaDurar::PrepareStatistics(CGDataDoc& doc) {
  MSG msg;
  // This loop and the next throw away the keyboard and mouse messages waiting in the thread's
  // queue without dispatching them, so input queued earlier does not reach a window afterwards.
  while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  EnsureStatisticsPanel();
  // The registered panel may be one this frame did not make. The cast gives null if there is none
  // or if it lacks the page interface.
  IStatisticsPanelPages* panel = dynamic_cast<IStatisticsPanelPages*>(GetStatisticsPrintPanel());
  if (!panel) return false;
  // The panel calculates for the document as the Statistics command does, but stays unseen;
  // meanwhile the document is the runner's top data document, whose notifications the panel
  // takes.
  CGDataDoc* before = std::exchange(statisticsDoc_, &doc);
  panel->SetDocument(&doc);
  statisticsDoc_ = before;
  panel->ShowHidden();
  return true;
}

// The vector is a copy, so a caller can walk it while the frame's own list changes, but each
// pointer lasts only until its view is closed.
std::vector<CZrViewZezaDurar*> CMainFrameZezaDurar::GetViews() const {
  std::vector<CZrViewZezaDurar*> views;
  for (const auto& entry : views_) views.push_back(entry.second.get());
  return views;
}

}  // namespace ost
