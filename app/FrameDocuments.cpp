#include "app/FrameDocuments.h"

#include "app/DisplayOptions.h"
#include "app/DualDocument.h"
#include "app/FrameHelpers.h"
#include "app/MainFrame.h"
#include "app/startup/StartupSteps.h"
#include "app/SummationDocument.h"
#include "app/ZrView.h"
#include "model/document/CommonDoc.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "platform/PathCompare.h"

namespace ost {
namespace {

IIntegrationOpenDialog* integrationOpenDialog = nullptr;

}  // namespace

void CFrameChildDocument::NotifyFramework(int code) {
  if (CGCommonDoc* doc = GetFrameworkDoc()) doc->Notify(code, nullptr);
}

CGDataDoc* CKtvwTLogDoc::GetDataDoc() const { return CGCast<CGDataDoc>(GetFrameworkDoc()); }

void CDualDocument::NotifyFramework(int code) {
  if (IFrameDualDoc* dual = GetDualDoc()) dual->Notify(code);
}

IIntegrationOpenDialog* GetIntegrationOpenDialog() { return integrationOpenDialog; }
void SetIntegrationOpenDialog(IIntegrationOpenDialog* dialog) { integrationOpenDialog = dialog; }

}  // namespace ost

// ---- The main frame's further documents and its own document commands

namespace ost {

void CMainFrame::AddDocumentTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
  if (docTemplate) docs_.AddDocTemplate(std::move(docTemplate));
}

const CDocTemplate* CMainFrame::FindTemplate(UINT id) const {
  for (const auto& docTemplate : docs_.Templates())
    if (docTemplate->GetResourceId() == id) return docTemplate.get();
  return nullptr;
}

bool CMainFrame::OpenFrameChildDocument(CDocument* doc) {
  auto* child = dynamic_cast<CFrameChildDocument*>(doc);
  if (!child) return false;
  if (dynamic_cast<CDualDisplayDocument*>(doc)) return OpenDualGraphView(doc);
  CString title = doc->GetTitle().IsEmpty() ? doc->GetPathName() : doc->GetTitle();
  // A document with a view of its own: the view's window and screen first (error 0 shown when
  // the screen cannot be built, the child then stays empty), then the child frame, whose
  // content the window then covers.
  CZrViewBase* view = child->MakeChildView(hwnd_);
  auto* hosting = dynamic_cast<CZrView*>(view);
  if (hosting) {
    // The skinned widgets take the style in force before the first screen is built.
    if (!skinsApplied_) {
      ApplyStyleSkins(GetGuiStyle());
      skinsApplied_ = true;
    }
    if (hwnd_)
      hosting->Place(RECT{});
    else
      hosting->OnInitialUpdate(nullptr);
    if (!hosting->GetWindowTitle().IsEmpty()) title = hosting->GetWindowTitle();
  }
  const size_t index = client_.AddChild(doc, view, title);
  if (hosting && hwnd_) hosting->Place(CMDIClient::ContentRect(client_.Child(index)));
  SyncMenu();
  Invalidate();
  return true;
}

CDocument* CMainFrame::FindDocumentByPath(const char16_t* path, const CGCommonDoc* excluded) const {
  if (!path || !*path) return nullptr;
  for (CDocument* doc : docs_.Documents()) {
    if (auto* viewer = dynamic_cast<CViewerDocBase*>(doc)) {
      const CGDataDoc* data = viewer->GetDataDoc();
      if (data && data != excluded && data->IsSamePath(path)) return doc;
    } else if (auto* other = dynamic_cast<CFrameChildDocument*>(doc)) {
      const CGCommonDoc* framework = other->GetFrameworkDoc();
      if ((!framework || framework != excluded) && PathsEqual(doc->GetPathName(), path)) return doc;
    }
  }
  return nullptr;
}

EOpenResult CMainFrame::OpenWorkFileDocument(const char16_t* extension) {
  if (workFolder_.empty()) workFolder_ = GetPrivateDataFolder();
  CTemporaryDocumentFile file;
  if (!file.Create(workFolder_, extension)) {
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  // The file goes when `file` does, whether the open took it or not.
  return OpenDocumentFile(file.Path(), true);
}

void CMainFrame::OnSuperimposedDisplay() {
  // The last superimposed display in window order, when it has its view, comes forward.
  int found = -1;
  for (size_t index : client_.ZOrderFromTop())
    if (dynamic_cast<CDualDocument*>(client_.Child(index).document)) found = int(index);
  if (found >= 0 && static_cast<CDualDocument*>(client_.Child(size_t(found)).document)->HasViewRoot()) {
    client_.Activate(size_t(found));
    SyncMenu();
    Invalidate();
    return;
  }
  OpenWorkFileDocument(u".OVD");
}

void CMainFrame::OnIntegrationDataOpen() {
  IIntegrationOpenDialog* dialog = GetIntegrationOpenDialog();
  if (!dialog || dialog->DoModal() != IDOK) return;
  // The confirmed conditions are kept at once, so that a viewer started next shows them.
  if (profile_ && writeBack_) CRegisterInfoManager::GetInstance().LoadSaveSummation(*profile_, 1);
  const CString conditions = dialog->GetConditionText();
  for (size_t index : client_.ZOrderFromTop()) {
    auto* doc = dynamic_cast<CSummationDocment*>(client_.Child(index).document);
    if (!doc || doc->GetOpenConditionText() != conditions) continue;
    if (doc->HasViewRoot()) client_.Activate(index);
    SyncMenu();
    Invalidate();
    return;
  }
  // A refused open posts no box of its own: the load's result code decides what is shown, after
  // the window opened or was refused.
  GetSummationLoadReport().Take();  // what an open from elsewhere left is not this one's
  reportLoadError_ = true;
  OpenWorkFileDocument(u".ESD");
  reportLoadError_ = false;
  const int box = GetSummationLoadReport().Take();
  if (box >= 0) PostError(box);
}

}  // namespace ost
