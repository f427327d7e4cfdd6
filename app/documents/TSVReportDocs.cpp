// The documents of the tab-separated report files and their templates.
#include "app/documents/TSVReportDocs.h"

#include "app/documents/ViewerDoc.h"
#include "app/shell/FrameHost.h"
#include "app/startup/Language.h"
#include "foundation/lang/LanguageManager.h"
#include "reports/documents/DemandReportDocument.h"
#include "reports/documents/RMCManualDoc.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/documents/TRIntegrationDocument.h"
#include "reports/screens/RMVRoot.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

// Registers four document templates and supplies the documents they make. A template's factory
// builds a derived document, whose constructor makes the framework document of its kind and hands
// it to the shared base, even when it is null. The base then serves opening, closing,
// notifications and commands, and calls the derived CreateView when the child frame first wants a
// view. The view works on the framework document through a plain pointer, so it has to be
// destroyed first.
constexpr const char16_t* kManualDocString = u"\nManual\nManual\nManual File(*.tmn)\n.tmn;.kam\nKtvw.Document\n";
// Fields are split by line breaks and the first is empty here. The fifth, ".tre;.kar;.rbi", is the
// list CMultiExtDocTemplate matches paths against, so an extension missing there is not matched
// even if the filter text names it.
constexpr const char16_t* kReportDocString = u"\nReport\nReport\nReport File(*.tre)\n.tre;.kar;.rbi\nKtvw.Document\n";
constexpr const char16_t* kIntegrationDocString =
    u"\nTRIntegration\nTRIntegration\nTRIntegration File(*.tri)\n.tri\nKtvw.Document\n";
constexpr const char16_t* kDemandDocString =
    u"\nDemandReport\nDemandReport\nDemandReport File(*.dre)\n.dre\nKtvw.Document\n";

// Made with its owner under the application's root master (so the program-wide switches reach
// it), the framework document of a kind; null when memory ran out. The owner keeps it: it goes
// before the root master does.
template <class D>
std::unique_ptr<CGRMVDocument> MakeFrameworkDocument(IShellDocument* owner) {
  // Only a failed allocation becomes null; other exceptions pass through to whoever is making the
  // document.
  try {
    return std::make_unique<D>(CGRootMaster::GetInstance(), 0, owner);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The report screens' font-size switch re-applies the UI language program-wide, in the language
// in force (English when no language file is current).
void ApplyReportUiLanguage() { ApplyUiLanguage(CMLLanguageManager::GetInstance()->GetCurrentLanguageIndex() >= 0, {}); }

}  // namespace

// The factories run later, when a template makes a document, so the language hook is in place
// before a report screen can exist.
void AddReportTemplates(IFrameHost& frame) {
  CGRMVRoot::SetUiLanguageHook(&ApplyReportUiLanguage);
  frame.AddDocumentTemplate(std::make_unique<CMultiExtDocTemplate>(
      kTSVManualTemplateId, kManualDocString, [] { return std::make_unique<CKtvwTSVManualDoc>(); }));
  frame.AddDocumentTemplate(std::make_unique<CMultiExtDocTemplate>(
      kTSVReportTemplateId, kReportDocString, [] { return std::make_unique<CKtvwTSVReportDoc>(); }));
  frame.AddDocumentTemplate(std::make_unique<CMultiExtDocTemplate>(
      kTSVIntegrationTemplateId, kIntegrationDocString, [] { return std::make_unique<CKtvwTSVTRIntegrationDoc>(); }));
  frame.AddDocumentTemplate(std::make_unique<CMultiExtDocTemplate>(
      kTSVDemandTemplateId, kDemandDocString, [] { return std::make_unique<CKtvwTSVDemandReportDoc>(); }));
}

CKtvwTSVDocBase::CKtvwTSVDocBase(UINT menuId, bool channelNames)
    : menuId_(menuId), menu_(ReportViewMenu(channelNames)) {
  CMLMenuManager::GetInstance()->AttachMenu(menuId_, &menu_);
}

// Members would otherwise be destroyed in reverse order of declaration, doc_ before view_; the
// explicit resets turn that round. The menu is detached while menu_ still exists.
CKtvwTSVDocBase::~CKtvwTSVDocBase() {
  CMLMenuManager::GetInstance()->DetachMenu(&menu_);
  // The screen lies under the framework document: the view goes first.
  view_.reset();
  doc_.reset();
}

void CKtvwTSVDocBase::SetReportDocument(std::unique_ptr<CGRMVDocument> doc) { doc_ = std::move(doc); }

// A null framework document, left by a failed allocation in the constructor, makes the open fail
// here instead of in the constructor.
bool CKtvwTSVDocBase::OnOpenDocument(const CString& path) {
  if (!CDocument::OnOpenDocument(path) || !doc_) return false;
  return doc_->LoadFile(path);
}

// The view is destroyed before the file is closed; the framework document object itself stays
// until the destructor.
void CKtvwTSVDocBase::OnCloseDocument() {
  view_.reset();
  if (doc_) doc_->CloseFile();
  CDocument::OnCloseDocument();
}

// The document keeps ownership, and while the view exists later calls return it and ignore their
// `frame`.
CZrViewBase* CKtvwTSVDocBase::MakeChildView(HWND frame) {
  if (!view_) view_ = CreateView(frame);
  return view_.get();
}

void CKtvwTSVDocBase::NotifyFramework(int code) {
  if (!doc_) return;
  if (view_)
    view_->KeepingMainCaption([&] { doc_->Notify(code, doc_.get()); });
  else
    doc_->Notify(code, doc_.get());
}

bool CKtvwTSVDocBase::HasViewRoot() const { return view_ && view_->GetReportRoot(); }

// Save Display Setting is claimed even without a view, so that OnUpdateCmdUI can disable it.
bool CKtvwTSVDocBase::HandlesCommand(UINT id) const {
  return id == kCmdSaveDisplaySetting || (view_ && view_->Handles(id));
}

bool CKtvwTSVDocBase::OnCmdMsg(UINT id) { return view_ && view_->OnCommand(id); }

void CKtvwTSVDocBase::OnUpdateCmdUI(CCmdUI& ui) {
  if (ui.m_nID == kCmdSaveDisplaySetting) {
    // Returning at once keeps the view from changing this item's state afterwards.
    ui.Enable(false);
    return;
  }
  if (view_ && view_->Handles(ui.m_nID)) view_->OnUpdateCommand(ui);
}

CKtvwTSVManualDoc::CKtvwTSVManualDoc() : CKtvwTSVDocBase(kTSVManualTemplateId, true) {
  std::unique_ptr<CGRMVDocument> doc = MakeFrameworkDocument<CGRMCManualDoc>(this);
  // The labels and header items are set before the base receives the document; after a failed
  // allocation the null is passed on untouched.
  if (doc) {
    doc->LoadLabels(kRMVLabelIds, 22);
    doc->SetLabelIds(kRMVLabelIds, 22);
    doc->SetHeaderItems(kRMVManualHeaderItems, 1);
  }
  SetReportDocument(std::move(doc));
}

std::unique_ptr<CRMVReportView> CKtvwTSVManualDoc::CreateView(HWND frame) {
  return std::make_unique<CKtvwTSVManualView>(GetReportDocument(), frame);
}

CKtvwTSVReportDoc::CKtvwTSVReportDoc() : CKtvwTSVDocBase(kTSVReportTemplateId, true) {
  std::unique_ptr<CGRMVDocument> doc = MakeFrameworkDocument<CGRMCReportDocument>(this);
  if (doc) {
    doc->LoadLabels(kRMVLabelIds, 22);
    doc->SetLabelIds(kRMVLabelIds, 22);
    doc->SetHeaderItems(kRMVReportHeaderItems, 2);
  }
  SetReportDocument(std::move(doc));
}

std::unique_ptr<CRMVReportView> CKtvwTSVReportDoc::CreateView(HWND frame) {
  return std::make_unique<CKtvwTSVReportView>(GetReportDocument(), frame);
}

CKtvwTSVTRIntegrationDoc::CKtvwTSVTRIntegrationDoc() : CKtvwTSVDocBase(kTSVIntegrationTemplateId, true) {
  SetReportDocument(MakeFrameworkDocument<CGTRIntegrationDocument>(this));
}

std::unique_ptr<CRMVReportView> CKtvwTSVTRIntegrationDoc::CreateView(HWND frame) {
  return std::make_unique<CKtvwTSVTRIntegrationView>(GetReportDocument(), frame);
}

// The false builds the menu without the channel-name items the other three kinds ask for.
CKtvwTSVDemandReportDoc::CKtvwTSVDemandReportDoc() : CKtvwTSVDocBase(kTSVDemandTemplateId, false) {
  SetReportDocument(MakeFrameworkDocument<CGDemandReportDocument>(this));
}

std::unique_ptr<CRMVReportView> CKtvwTSVDemandReportDoc::CreateView(HWND frame) {
  return std::make_unique<CKtvwTSVDemandReportView>(GetReportDocument(), frame);
}

}  // namespace ost
