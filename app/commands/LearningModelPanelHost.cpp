// The learning-model window as a floating panel of the main frame.
#include "app/commands/LearningModelPanelHost.h"

#include "app/documents/ViewerDoc.h"
#include "model/document/DataDoc.h"

namespace ost {

CFrameLearningModelPanel::CFrameLearningModelPanel(HWND frame, std::function<CGDataDoc*()> activeDoc)
    : frame_(frame), activeDoc_(std::move(activeDoc)), dialog_(frame, this) {
  // The dialog receives `this` while the members are still being initialised, and `shown_` is
  // declared after it. The window is therefore made in the body, when each member a callback could
  // touch has its value.
  dialog_.Create();
}

// The window is destroyed here, while `dialog_` and the other members still exist. IsWindow guards
// against a handle whose window has already gone, for instance together with its parent.
CFrameLearningModelPanel::~CFrameLearningModelPanel() {
  if (HWND window = dialog_.GetSafeHwnd(); window && IsWindow(window)) DestroyWindow(window);
}

void CFrameLearningModelPanel::Restore() {
  if (HWND window = dialog_.GetSafeHwnd()) ShowWindow(window, SW_RESTORE);
}

void CFrameLearningModelPanel::Notify(int code, CGDataDoc* doc) { dialog_.NotifyRoot(code, doc); }

void CFrameLearningModelPanel::OpenForDocument(CGDataDoc* doc, HWND view) { dialog_.OpenFor(doc, view); }

// The host document must be a viewer document that holds this very data document. If it holds
// another one, the answer is null rather than the other document's analysis.
CDocumentAnalysis* CFrameLearningModelPanel::GetAnalysis(CGDataDoc& doc) {
  auto* shell = dynamic_cast<CViewerDocBase*>(doc.GetHostDocument());
  return shell && shell->GetDataDoc() == &doc ? shell->GetAnalysis() : nullptr;
}

void CFrameLearningModelPanel::OnReflectRequested(CGDataDoc& doc) {
  auto* shell = dynamic_cast<CViewerDocBase*>(doc.GetHostDocument());
  // `&&` binds tighter than `?:`, so the whole ownership test picks between the request and null.
  // A document without a learning request is left as it is.
  if (ILearningRequest* request = shell && shell->GetDataDoc() == &doc ? shell->GetLearningRequest() : nullptr)
    request->SetState(kLearningRequested);
}

void CFrameLearningModelPanel::SetBusyShown(bool shown) {
  if (CGCreateLearningModelExRoot* root = dialog_.GetLearningRoot()) root->ShowStatusPanel(shown);
}

// The view window's handle, widened to 64 bits, serves as the reply address; 0 means there is no
// root yet. The const_cast is there because the root is reached through a non-const accessor, and
// nothing is changed.
uint64_t CFrameLearningModelPanel::GetRequestSender() const {
  const CGCreateLearningModelExRoot* root = const_cast<CCreateLearningModelExDialog&>(dialog_).GetLearningRoot();
  return root ? static_cast<uint64_t>(reinterpret_cast<uintptr_t>(root->GetViewWindow())) : 0;
}

void CFrameLearningModelPanel::ResetResult() {
  if (CGCreateLearningModelExRoot* root = dialog_.GetLearningRoot()) root->Reset();
}

// With a root, closing is left to its CloseWindow and `shown_` is not touched here; ClearOpenFlag
// is the host call that clears it. Only the fallback hides the window and clears the flag itself.
void CFrameLearningModelPanel::Close() {
  if (CGCreateLearningModelExRoot* root = dialog_.GetLearningRoot()) {
    root->CloseWindow();
    return;
  }
  if (HWND window = dialog_.GetSafeHwnd()) ShowWindow(window, SW_HIDE);
  shown_ = false;
}

void CFrameLearningModelPanel::DocumentClosing(const CGDataDoc* doc) {
  if (CGCreateLearningModelExRoot* root = dialog_.GetLearningRoot()) root->OnDocumentClosed(doc);
}

}  // namespace ost
