/*
 * Gives the print-job driver one way to print graph, circular, sheet and list roots.
 * OnInitialUpdate has the derived view build its root from the document; begin, page and end calls
 * are then forwarded to that root, which also supplies the page count. Without a root those calls
 * do nothing and the count is 0. The graph view reaches its root through an interface held in a
 * unique_ptr, while the other three share a template that owns a raw root pointer. The error sink
 * and the graph factory are process-wide, so views share them.
 */
#include "runner/PrintViews.h"

#include <new>

#include "app/views/ListView.h"
#include "model/document/DataDoc.h"
#include "screens/CircularRoot.h"
#include "screens/ListRoot.h"
#include "screens/SheetRoot.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// A function-local static is constructed on first use, so a sink can be installed even during
// another unit's static initialisation.
std::function<void(int)>& ErrorSink() {
  static std::function<void(int)> sink;
  return sink;
}

ZezaDurarGraphPrinterFactory& GraphFactory() {
  static ZezaDurarGraphPrinterFactory factory;
  return factory;
}

// The size the views' roots are laid out to; printing lays them out again to the page.
constexpr int kViewWidth = 1200;
constexpr int kViewHeight = 800;

}  // namespace

void SetZezaDurarViewErrorSink(std::function<void(int)> sink) { ErrorSink() = std::move(sink); }

// Affects graph views whose root is built afterwards; a root already built stays. Passing an empty
// function brings MakeGraphRootPrinter back.
void SetZezaDurarGraphPrinterFactory(ZezaDurarGraphPrinterFactory factory) { GraphFactory() = std::move(factory); }

void CZrViewZezaDurar::ReportError(int code) {
  // Calling an empty std::function throws std::bad_function_call, so without a sink the code is
  // dropped.
  if (ErrorSink()) ErrorSink()(code);
}

void CZrViewZezaDurar::SetZezaDurarPeriod(const SPeriod& period) {
  if (doc_) doc_->SetPrintRangeTimes(period.start, period.end);
}

void CZrViewZezaDurar::OnInitialUpdate() {
  // Failure is reported, not returned: the caller sees it later as a page count of 0.
  if (!CreateZezaDurarRoot()) ReportError(0);
}

// ---- Graph

CViewerGraphViewZezaDurar::~CViewerGraphViewZezaDurar() = default;

bool CViewerGraphViewZezaDurar::CreateZezaDurarRoot() {
  if (!doc_) return false;
  // The trend-graph root unless a test installed its own printer.
  root_ = GraphFactory() ? GraphFactory()(*doc_) : MakeGraphRootPrinter(*doc_);
  return root_ != nullptr;
}

void CViewerGraphViewZezaDurar::BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) {
  if (!root_) return;
  // The display settings go in before the root begins, so that it begins printing with the job's
  // legend, axes and names.
  root_->ApplyZezaDurarParams(settings);
  root_->BeginZezaDurar(dc, info, settings);
}

void CViewerGraphViewZezaDurar::EndZezaDurar(CDC*, CPrintInfo*) {
  if (root_) root_->EndZezaDurar();
}

void CViewerGraphViewZezaDurar::PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) {
  if (root_) root_->PrintAutoPage(dc, info, page, settings);
}

int CViewerGraphViewZezaDurar::GetAutoPageCount(CDC* dc) { return root_ ? root_->GetPrintPageCount(dc) : 0; }

// ---- The roots' views

template <class Root>
CRootViewZezaDurar<Root>::~CRootViewZezaDurar() {
  // Root must be a complete type here for its destructor to run, which is why this body sits
  // beside the includes of the root headers.
  delete root_;
}

template <class Root>
CGRoot* CRootViewZezaDurar<Root>::GetRoot() const {
  return root_;
}

template <class Root>
bool CRootViewZezaDurar<Root>::Adopt(Root* root) {
  // Ownership passes to the view here, and the destructor deletes the root. A null root is stored
  // too, which keeps the later root checks valid.
  root_ = root;
  if (!root_) return false;
  // The size is set before LayoutAll, which has to lay out to it.
  root_->SetSize(kViewWidth, kViewHeight);
  root_->LayoutAll();
  return true;
}

template <class Root>
void CRootViewZezaDurar<Root>::BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) {
  if (!root_) return;
  root_->BeginPrintWithSettings(dc, info, settings);
  // Set only when the root really began, so EndRootPrint does not end a print that never started.
  printing_ = true;
}

template <class Root>
void CRootViewZezaDurar<Root>::PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) {
  if (root_) root_->PrintPageWithSettings(dc, info, page, settings);
}

// The list root keeps no display state of its own while it prints: it has nothing to end.
template <class Root>
void CRootViewZezaDurar<Root>::EndRootPrint() {
  // The test is made at compile time for each Root. For a root without EndPrint the branch is
  // discarded, so the template still compiles and only the flag is cleared.
  if constexpr (requires(Root& r) { r.EndPrint(); }) {
    if (root_ && printing_) root_->EndPrint();
  }
  printing_ = false;
}

// These match the extern template lines in the header. Another root type needs a line in both
// places, or its users fail to link.
template class CRootViewZezaDurar<CGCircularRoot>;
template class CRootViewZezaDurar<CGSheetRoot>;
template class CRootViewZezaDurar<CGSkListRoot>;

CViewerCircularViewZezaDurar::~CViewerCircularViewZezaDurar() = default;

bool CViewerCircularViewZezaDurar::CreateZezaDurarRoot() {
  if (!doc_) return false;
  InstallCircularRootPorts();
  return Adopt(CreateCircularRoot(doc_, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0));
}

int CViewerCircularViewZezaDurar::GetAutoPageCount(CDC* dc) { return root_ ? root_->GetTotalPageCount(dc) : 0; }

void CViewerCircularViewZezaDurar::ApplyZezaDurarSettings(int, const SZezaDurarParam& settings) {
  if (root_) root_->ApplyZezaDurarSettings(settings);
}

CViewerSheetViewZezaDurar::~CViewerSheetViewZezaDurar() = default;

bool CViewerSheetViewZezaDurar::CreateZezaDurarRoot() {
  if (!doc_) return false;
  InstallSheetRootPorts();
  // The root's building lets an allocation failure out; here it means no root.
  CGSheetRoot* root = nullptr;
  // Only std::bad_alloc is turned into a missing root, which Adopt answers with false and
  // OnInitialUpdate reports as code 0. Other exceptions pass through.
  try {
    root = CreateSheetRoot(doc_, 0, CG_STATE_ACTIVE, nullptr, nullptr);
  } catch (const std::bad_alloc&) {
    root = nullptr;
  }
  return Adopt(root);
}

int CViewerSheetViewZezaDurar::GetAutoPageCount(CDC* dc) { return root_ ? root_->GetPageCountWithExtra(dc) : 0; }

void CViewerSheetViewZezaDurar::ApplyZezaDurarSettings(int, const SZezaDurarParam& settings) {
  if (root_) root_->ApplyZezaDurarSettings(settings);
}

CViewerListViewZezaDurar::~CViewerListViewZezaDurar() = default;

bool CViewerListViewZezaDurar::CreateZezaDurarRoot() {
  if (!doc_) return false;
  const SListViewKind kind = ListViewKindOf(doc_->GetFileFamily(), doc_->IsWirelessFile());
  CGSkListRoot* root = CreateListRoot(doc_, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0, kind.detailsShown, false);
  // The log element is shown before Adopt runs LayoutAll, so the layout already takes it into
  // account.
  if (root) root->ShowOperationLogElement();
  return Adopt(root);
}

int CViewerListViewZezaDurar::GetAutoPageCount(CDC*) { return root_ ? root_->GetPrintPageTotal() : 0; }

bool CViewerListViewZezaDurar::HasListKind(int kind) const {
  if (!root_) return false;
  // The kind is compared whole, not as a mask: 0x10000 asks for alarms, but 0x30000 (alarms and
  // marks together) falls to the default and gives false. Ask for one bit at a time.
  switch (kind) {
    case kPrintAlarmList: return root_->FindById(kAlarmListPageId) != nullptr;
    case kPrintMarkList: return root_->FindById(kMarkListPageId) != nullptr;
    case kPrintOperationLog: return root_->FindById(kLogListPageId) != nullptr;
    default: return false;
  }
}

}  // namespace ost
