// The main frame's further documents: their templates, child frames, path lookup and work files.
#include "app/frame/MainFrame.h"

#include "app/shell/FrameDocuments.h"
#include "app/shell/DisplayOptions.h"
#include "app/documents/DualDocument.h"
#include "app/views/DualGraphView.h"
#include "app/shell/FrameHelpers.h"
#include "app/startup/StartupSteps.h"
#include "app/documents/SummationDocument.h"
#include "app/documents/ViewerDoc.h"
#include "app/views/ZrView.h"
#include "model/document/CommonDoc.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "platform/PathCompare.h"
#include "superimposed/DualDoc.h"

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


bool CMainFrame::OpenDualGraphView(CDocument* document) {
  auto* doc = dynamic_cast<CDualDisplayDocument*>(document);
  CGDualDoc* dual = doc ? doc->GetDualGraphDoc() : nullptr;
  if (!dual) return false;
  auto view = std::make_unique<CDualGraphView>(*doc, hwnd_);
  // Without a root (error 0 has been shown) the window still opens, empty.
  if (hwnd_) {
    view->Place(RECT{});
  } else {
    view->OnInitialUpdate(dual);
  }
  CDualGraphView* shown = view.get();
  AddView(doc, std::move(view));
  doc->SetHasViewRoot(shown->GetRoot() != nullptr);
  WINDOWPLACEMENT placement{};
  if (doc->IsLoadedFromFile()) {
    dual->ApplyWindowPlacement();
  } else if (GetSuperimposedPlacement(placement)) {
    dual->SetWindowPlacement(placement);
  }
  return true;
}

bool CMainFrame::ActiveDualChild() const {
  const int active = client_.ActiveIndex();
  return active >= 0 && dynamic_cast<CDualDisplayDocument*>(client_.Child(size_t(active)).document) != nullptr;
}

void CMainFrame::TellDualDisplay(CViewerDoc* doc, bool opened) {
  CGDualDoc* dual = FindDualDoc();
  if (dual && doc && doc->GetDataDoc()) dual->OnDataDocOpenedOrClosed(doc->GetDataDoc(), opened);
}

}  // namespace ost
