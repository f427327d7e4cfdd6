// The older recorders' manual-sample and report documents, their views and templates.
#include "app/documents/KtReportDocs.h"

#include "app/documents/ViewerDoc.h"
#include "app/shell/FrameHost.h"
#include "app/shell/FrameMenus.h"
#include "app/startup/Language.h"
#include "app/views/ReportViews.h"
#include "foundation/lang/LanguageManager.h"
#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "platform/gdi/DC.h"
#include "platform/window/Window.h"
#include "reports/kt/KtManRptDoc.h"
#include "reports/kt/screens/KtManualRoot.h"
#include "reports/kt/screens/KtReportRoot.h"
#include "reports/kt/screens/KtRootCommon.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"

namespace ost {
namespace {

// ".kwr" is listed twice, as the recorders' viewer always listed it.
constexpr const char16_t* kReportDocString =
    u"\nReport\nReport\nReport File(*.kdr)\n.kdr;.khr;.kwr;.kwr;.kmr\nKtvw.Document\n";
constexpr const char16_t* kManualDocString = u"\nManual\nManual\nManual File(*.kmn)\n.kmn\nKtvw.Document\n";

// The framework document of a kind under the root master, taking over the values the
// application holds for the next document; null when memory ran out.
template <class D>
std::unique_ptr<CGCommonDoc> MakeFrameworkDocument(IHostDocument* owner, SPendingDocument& pending) {
  // The values are copied and the slot is reset before the document is built, so the next document
  // cannot take them over, even when this construction fails. The local strings also keep the
  // pointers passed below valid for the whole constructor call.
  const uint32_t number = pending.number;
  const CString host = pending.hostName;
  const CString link = pending.linkFile;
  pending = SPendingDocument{};
  try {
    // An empty host name or link file is passed as null, not as an empty string.
    return std::make_unique<D>(CGRootMaster::GetInstance(), 0, owner, static_cast<int>(number),
                               host.IsEmpty() ? nullptr : host.c_str(), link.IsEmpty() ? nullptr : link.c_str());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void ApplyKtUiLanguage() { ApplyUiLanguage(CMLLanguageManager::GetInstance()->GetCurrentLanguageIndex() >= 0, {}); }

}  // namespace

// The factories keep the address of `pending` and read it each time a document is made, not at
// registration. It must therefore outlive the templates, and its values must be filled in before a
// document is created.
void AddKtReportTemplates(IFrameHost& frame, SPendingDocument& pending) {
  SetKtUiLanguageHook(&ApplyKtUiLanguage);
  SPendingDocument* slot = &pending;
  frame.AddDocumentTemplate(std::make_unique<CMultiExtDocTemplate>(
      kKtReportTemplateId, kReportDocString, [slot] { return std::make_unique<CKtvwReportDoc>(*slot); }));
  frame.AddDocumentTemplate(std::make_unique<CDocTemplate>(
      kKtManualTemplateId, kManualDocString, [slot] { return std::make_unique<CKtvwManualDoc>(*slot); }));
}

// ---- Views

CKtvwManRptView::~CKtvwManRptView() { DestroyViewWindow(); }

bool CKtvwManRptView::Place(const RECT& content) { return PlaceWindow(frame_, doc_, content); }

// A null `document` falls back to the one the view was made with. The title is emptied before the
// root is checked, so a view without a screen or document has no caption left from before.
void CKtvwManRptView::OnInitialUpdate(CGCore* document) {
  InstallReportViewSkins(GetGuiStyle());
  KeepingMainCaption([&] { CZrView::OnInitialUpdate(document ? document : doc_); });
  title_.Empty();
  if (!GetZrRoot() || !doc_) return;
  // The document's class picks the caption: a report document gets the report caption, any other
  // the manual one.
  title_ = CGCast<CGKtReportDoc>(doc_) ? KtReportCaption(doc_->GetFileName(), doc_->GetExtension())
                                       : KtManualCaption(doc_->GetFileName(), doc_->GetExtension());
}

void CKtvwManRptView::OnDraw(CDC& dc, const RECT& content, const SFrameLook&) {
  if (frame_) {
    // The view's window shows the screen; the frame's own drawing takes its image too.
    if (!Place(content)) return;
    // The root draws from its own (0,0), so the origin is moved to the content's corner: with
    // content.left 10, its x 0 lands 10 further right. The old origin is put back because the
    // caller goes on using the same DC.
    const POINT old = dc.OffsetViewportOrg(content.left, content.top);
    GetZrRoot()->OnDraw(&dc);
    dc.SetViewportOrg(old);
    return;
  }
  CGZRRoot* root = GetZrRoot();
  const int width = content.right - content.left, height = content.bottom - content.top;
  if (!root || width <= 0 || height <= 0) return;
  // Without a host frame the root is fitted to the content here, just before painting, and only
  // when the size differs, so that repeated draws do not lay the screen out again.
  if (root->GetWidth() != width || root->GetHeight() != height) root->OnSize(0, width, height);
  const POINT old = dc.OffsetViewportOrg(content.left, content.top);
  root->Paint(&dc);
  dc.SetViewportOrg(old);
}

bool CKtvwManRptView::Handles(UINT id) const { return id == kCmdPrint || id == kCmdPrintPreview; }

void CKtvwManRptView::OnUpdateCommand(CCmdUI& ui) const {
  if (Handles(ui.m_nID)) ui.Enable(GetZrRoot() != nullptr);
}

bool CKtvwManRptView::OnCommand(UINT id) {
  // The same condition as in OnUpdateCommand: without a root the print commands are disabled there
  // and not carried out here.
  if (!GetZrRoot()) return false;
  if (id == kCmdPrint) {
    OnFilePrint();
    return true;
  }
  if (id == kCmdPrintPreview) {
    OnFilePrintPreview();
    return true;
  }
  return false;
}

std::unique_ptr<CGZRRoot> CKtvwManualView::CreateRoot(CGCore*) {
  // The cast yields null for a null document or one of another class, and then no root is made.
  auto* doc = CGCast<CGKtManualDoc>(GetDocument());
  if (!doc) return nullptr;
  return std::unique_ptr<CGZRRoot>(CreateKtManualRoot(doc, 0, 3, GetSafeHwnd(), this, 0));
}

std::unique_ptr<CGZRRoot> CKtvwReportView::CreateRoot(CGCore*) {
  auto* doc = CGCast<CGKtReportDoc>(GetDocument());
  if (!doc) return nullptr;
  std::unique_ptr<CGZRRoot> root(CreateKtReportRoot(doc, 0, 3, GetSafeHwnd(), this, 0));
  // Only the report screen has the UI font applied over its whole tree after creation; the manual
  // root is returned as created.
  if (root) ApplyUiFontToTree(root.get());
  return root;
}

// ---- Documents

CKtvwManRptDoc::CKtvwManRptDoc(UINT menuId) : menuId_(menuId), menu_(ReportViewMenu(false)) {
  // The manager is given the address of the member `menu_`, so the destructor detaches it before
  // the member goes.
  CMLMenuManager::GetInstance()->AttachMenu(menuId_, &menu_);
}

CKtvwManRptDoc::~CKtvwManRptDoc() {
  CMLMenuManager::GetInstance()->DetachMenu(&menu_);
  // The screen lies under the framework document: the view goes first.
  view_.reset();
  doc_.reset();
}

bool CKtvwManRptDoc::OnOpenDocument(const CString& path) {
  // Without a framework document, as after an allocation failure in the constructor, the open
  // fails here.
  if (!CDocument::OnOpenDocument(path) || !doc_) return false;
  return doc_->LoadDocument(path.c_str()) != 0;
}

void CKtvwManRptDoc::OnCloseDocument() {
  // As in the destructor, the view goes before the framework document is closed, since its screen
  // lies under that document.
  view_.reset();
  if (doc_) doc_->CloseDocument();
  CDocument::OnCloseDocument();
}

void CKtvwManRptDoc::SetPathName(const CString& path, bool addToRecent) {
  // The framework document may hand the path back to its owner, which re-enters this method;
  // `forwarding_` then sends that inner call straight to the base class instead of round again. If
  // the base still has no path afterwards, it is set here, without an entry in the recent list.
  if (doc_ && !forwarding_) {
    forwarding_ = true;
    doc_->SetPathName(path, addToRecent ? 1 : 0);
    forwarding_ = false;
    if (CDocument::GetPathName().IsEmpty()) CDocument::SetPathName(path, false);
    return;
  }
  CDocument::SetPathName(path, addToRecent);
}

CZrViewBase* CKtvwManRptDoc::MakeChildView(HWND frame) {
  // The view is made on the first call and owned by the document; later calls return the same one
  // and ignore `frame`.
  if (!view_) view_ = CreateView(frame);
  return view_.get();
}

void CKtvwManRptDoc::NotifyFramework(int code) {
  if (!doc_) return;
  if (view_)
    view_->KeepingMainCaption([&] { doc_->Notify(code, doc_.get()); });
  else
    doc_->Notify(code, doc_.get());
}

bool CKtvwManRptDoc::HasViewRoot() const { return view_ && view_->GetZrRoot(); }

bool CKtvwManRptDoc::HandlesCommand(UINT id) const {
  // The save command is claimed here only so that OnUpdateCmdUI can disable it; the view's
  // OnCommand carries out nothing but print and preview.
  return id == kCmdSaveDisplaySetting || (view_ && view_->Handles(id));
}

bool CKtvwManRptDoc::OnCmdMsg(UINT id) { return view_ && view_->OnCommand(id); }

void CKtvwManRptDoc::OnUpdateCmdUI(CCmdUI& ui) {
  if (ui.m_nID == kCmdSaveDisplaySetting) {
    ui.Enable(false);
    return;
  }
  if (view_ && view_->Handles(ui.m_nID)) view_->OnUpdateCommand(ui);
}

CKtvwManualDoc::CKtvwManualDoc(SPendingDocument& pending) : CKtvwManRptDoc(kKtManualTemplateId) {
  // Done in the body, when the base is already built, because the framework document receives
  // `this` as its owner. It may be null, which OnOpenDocument checks.
  SetFrameworkDoc(MakeFrameworkDocument<CGKtManualDoc>(this, pending));
}

CGKtManualDoc* CKtvwManualDoc::GetManualDoc() const { return CGCast<CGKtManualDoc>(GetFrameworkDoc()); }

std::unique_ptr<CKtvwManRptView> CKtvwManualDoc::CreateView(HWND frame) {
  return std::make_unique<CKtvwManualView>(GetFrameworkDoc(), frame);
}

CKtvwReportDoc::CKtvwReportDoc(SPendingDocument& pending) : CKtvwManRptDoc(kKtReportTemplateId) {
  SetFrameworkDoc(MakeFrameworkDocument<CGKtReportDoc>(this, pending));
}

CGKtReportDoc* CKtvwReportDoc::GetReportDoc() const { return CGCast<CGKtReportDoc>(GetFrameworkDoc()); }

std::unique_ptr<CKtvwManRptView> CKtvwReportDoc::CreateView(HWND frame) {
  // Called from MakeChildView, which keeps the view; the framework document is passed as a plain
  // pointer and stays owned by this document.
  return std::make_unique<CKtvwReportView>(GetFrameworkDoc(), frame);
}

}  // namespace ost
