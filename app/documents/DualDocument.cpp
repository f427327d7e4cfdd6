// The superimposed display document, its template and the frame's ports for it.
#include "app/documents/DualDocument.h"

#include <vector>

#include "app/documents/ViewerDoc.h"
#include "app/shell/FrameHelpers.h"
#include "app/shell/FrameHost.h"
#include "app/shell/FrameMenus.h"
#include "app/startup/Language.h"
#include "app/views/DualGraphView.h"
#include "foundation/lang/LanguageManager.h"
#include "graph/engine/DualDispGroup.h"
#include "model/document/DataDoc.h"
#include "model/document/DualSourceAdapter.h"
#include "panels/DualCursorRoot.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/Menu.h"
#include "screens/ZRRoot.h"
#include "screens/settings/GroupAssignment.h"
#include "settings/DualSettingFile.h"
#include "superimposed/DualCursorPanel.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualDocRoot.h"
#include "superimposed/DualGraphRoot.h"
#include "ui/framework/Draw.h"
#include "ui/framework/RootMaster.h"

namespace ost {

namespace {

constexpr const char16_t* kDualDocString = u"\nDualGraph\nDualGraph\nDualGraph(*.OVD)\n.OVD\nKtvw.Document\n";

// The file-list handler of the group assignment dialog's rows.
void OnAssignFileList(CGPrimitive* element, int, void*) { OnDualSourceFileChanged(element); }

// The superimposed display's font-size switch re-applies the UI language program-wide, in the
// language in force (English when no language file is current).
void ApplyDualUiLanguage() { ApplyUiLanguage(CMLLanguageManager::GetInstance()->GetCurrentLanguageIndex() >= 0, {}); }

}  // namespace

bool IsWorkFileName(const CString& path) {
  const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  CString name = path.Mid(slash + 1).Left(3);
  return name.MakeUpper() == CString(u"~!~");
}

// The frame's view of the superimposed document.
class CDualDisplayDocument::CFrameView : public IFrameDualDoc {
 public:
  explicit CFrameView(CGDualDoc& doc) : doc_(doc) {}
  void Notify(int code) override { doc_.NotifyAll(code); }
  CGDataDoc* GetSourceDoc(int index) const override { return doc_.GetSourceDoc(index); }
  int GetYAxisGridDensity() const override { return doc_.GetYAxisGridDensity(); }
  int GetTimeAxisGridDensity() const override { return doc_.GetTimeAxisParam().GetTAxisGridDensity(); }
  void SetTrigMarkShow(int flag) override { doc_.ShowTrigMarks(flag); }

 private:
  CGDualDoc& doc_;
};

CDualDisplayDocument::CDualDisplayDocument(IDualDocumentPort& port) : port_(port) {
  dual_ = CGNew<CGDualDoc>(CGRootMaster::GetInstance(), 0, this);
  if (!dual_) return;
  frameView_ = std::make_unique<CFrameView>(*dual_);
  IDualCursorPanel* panel = GetDualCursorPanel();
  CGNew<CGDualCursorRelay>(dual_, kDualRelayId, panel ? panel->GetRelayOwner() : nullptr);
}

CDualDisplayDocument::~CDualDisplayDocument() {
  if (!dual_) return;
  // The relay tells the cursor panel first, so that it lets go of the document.
  if (auto* relay = CGCast<CGDualCursorRelay>(dual_->FindChildById(kDualRelayId))) relay->LetGo();
  frameView_.reset();
  // The display roots under the document belong to their views, which may outlive it while the
  // frame closes: they are let go of first (a root without its document does nothing).
  std::vector<CGCore*> roots;
  for (CGCore* c = dual_->GetFirstChild(); c; c = c->GetNextSibling())
    if (CGCast<CGZRRoot>(c)) roots.push_back(c);
  for (CGCore* root : roots) root->Detach();
  delete dual_;
  dual_ = nullptr;
}

CGCommonDoc* CDualDisplayDocument::GetFrameworkDoc() const { return dual_; }
IFrameDualDoc* CDualDisplayDocument::GetDualDoc() const { return frameView_.get(); }

bool CDualDisplayDocument::OnOpenDocument(const CString& path) {
  if (!dual_ || !dual_->OnOpenDocument(path.c_str())) return false;
  CDualSettingFile settings;
  if (settings.Load(path.c_str()) != 1) return true;  // an empty work file: a display without sources
  IDualSourceDoc* opened = nullptr;
  SDualSource sources[2];
  settings.OpenSourceDocuments(path.c_str(), port_, &opened, sources);
  dual_->CollectCandidates();
  dual_->SetSources(sources[0], sources[1]);
  loadedFromFile_ = dual_->LoadSettingsFile(path.c_str());
  dual_->SetSettingsPath(path);
  return true;
}

void CDualDisplayDocument::OnCloseDocument() {
  if (dual_) dual_->CloseDocument();
}

bool CDualDisplayDocument::SaveModified() { return dual_ && dual_->SaveModified() != 0; }

bool CDualDisplayDocument::DoFileSave() { return DoSave(GetPathName().c_str()); }

void CDualDisplayDocument::SetPathName(const CString& path, bool addToRecent) {
  const bool recent = addToRecent && !IsWorkFileName(path);
  if (dual_ && !forwarding_) {
    // The framework document keeps the path and hands it back here while it is pending; after
    // that (Save As) it keeps its own, and the path is taken here directly.
    forwarding_ = true;
    calledBack_ = false;
    dual_->SetPathName(path, recent ? 1 : 0);
    forwarding_ = false;
    if (!calledBack_) CDocument::SetPathName(path, recent);
    return;
  }
  calledBack_ = true;
  CDocument::SetPathName(path, recent);
}

bool CDualDisplayDocument::DoSave(const char16_t* path) { return dual_ && dual_->Save(path) != 0; }

bool CDualDisplayDocument::HandlesCommand(UINT id) const {
  switch (id) {
    case kCmdDualSave:
    case kCmdDualSaveAs:
    case kCmdDualAbsoluteTime:
    case kCmdDualRelativeTime:
    case kCmdDualGroupAssignment:
    case kCmdDualPrintSettings:
    case kCmdControlPanel: return true;
    default: return false;
  }
}

void CDualDisplayDocument::OnUpdateCmdUI(CCmdUI& ui) {
  if (!dual_ || !HandlesCommand(ui.m_nID)) return;
  const bool source = dual_->HasAnySource();
  switch (ui.m_nID) {
    case kCmdDualGroupAssignment:
    case kCmdControlPanel: ui.Enable(true); return;
    case kCmdDualAbsoluteTime:
      ui.Enable(source);
      ui.SetCheck(dual_->GetTimeAxisParam().IsAbsoluteTime());
      return;
    case kCmdDualRelativeTime:
      ui.Enable(source);
      ui.SetCheck(dual_->GetTimeAxisParam().IsRelativeTime());
      return;
    default: ui.Enable(source); return;
  }
}

bool CDualDisplayDocument::OnCmdMsg(UINT id) {
  if (!dual_ || !HandlesCommand(id)) return false;
  switch (id) {
    case kCmdDualSave: DoFileSave(); break;
    case kCmdDualSaveAs:
      dual_->SaveAs();
      // The chosen path is saved at once, as the framework's save does after its dialog.
      if (dual_->IsSavedAs()) DoSave(dual_->GetSettingsPath().c_str());
      break;
    case kCmdDualAbsoluteTime: dual_->OnAbsoluteTime(); break;
    case kCmdDualRelativeTime: dual_->OnRelativeTime(); break;
    case kCmdDualGroupAssignment: dual_->OnGroupAssignment(); break;
    case kCmdDualPrintSettings: dual_->OnPrintSettings(); break;
    case kCmdControlPanel:
      // Window > "C&ontrol" over a superimposed display opens its own cursor panel.
      if (auto* panel = dynamic_cast<CDualCursorDialog*>(GetDualCursorPanel())) panel->ShowPanel();
      break;
    default: return false;
  }
  return true;
}

namespace {

// The frame's data files and placements, as the settings file and the superimposed document
// ask for them.
class CFrameDualPort : public IDualDocumentPort {
 public:
  explicit CFrameDualPort(IFrameHost& frame) : frame_(frame) {}

  IDualSourceDoc* OpenDataDocument(const CString& path) override {
    if (frame_.OpenDocumentFile(path, true) == EOpenResult::kFailed) return nullptr;
    auto* viewer = dynamic_cast<CViewerDocBase*>(frame_.FindDocumentByPath(path.c_str(), nullptr));
    CGDataDoc* data = viewer ? viewer->GetDataDoc() : nullptr;
    if (!data) return nullptr;
    for (const auto& a : adapters_)
      if (&a->GetDocument() == data) return a.get();
    adapters_.push_back(std::make_unique<CDataDocDualSource>(*data));
    return adapters_.back().get();
  }
  void SetJoinedFiles(IDualSourceDoc* document, const std::vector<CString>& paths) override {
    // The files after the first join the document as its next members, in the chain's order.
    auto* source = dynamic_cast<CDataDocDualSource*>(document);
    if (source) source->GetDocument().LinkFileList(paths);
  }
  IDualDoc* FindOpenDualDocument() override {
    CGDualDoc* doc = FindDualDoc();
    return doc ? &doc->GetFileView() : nullptr;
  }
  bool GetDualWindowPlacement(const IDualDoc&, WINDOWPLACEMENT* placement) override {
    return placement && frame_.GetSuperimposedPlacement(*placement);
  }

 private:
  IFrameHost& frame_;
  // Adapters of the documents opened for a settings file; the superimposed document takes its
  // own for the same documents, so these only need to live as long as the frame.
  std::vector<std::unique_ptr<CDataDocDualSource>> adapters_;
};

// The frame's dialogs for the superimposed documents.
class CFrameDualShell : public IDualDocShell {
 public:
  CFrameDualShell(IFrameHost& frame, IDualDocumentPort& port) : frame_(frame), port_(port) {}

  bool RunGroupAssignment(SDualSource& first, SDualSource& second, const std::vector<IDualSourceDoc*>& documents,
                          IDualDocRoot*) override {
    CDistributeGroupDlg dialog(frame_.Window());
    dialog.SetSources(&first, &second);
    dialog.SetDocuments(documents);
    CGDualDispGroup::SetFirstListHandler(&OnAssignFileList);
    const bool ok = dialog.DoModal() == IDOK;
    if (ok) dialog.GetSources(&first, &second);
    return ok;
  }
  bool ShowPrintSettings(SPrintParam& param) override { return ShowPrintSettingDialog(param) == 1; }
  void SetPrintColourMode(int mode) override { CGSetColorPrint(mode != 0); }
  IDualDocumentPort* GetDocumentPort() override { return &port_; }

 private:
  IFrameHost& frame_;
  IDualDocumentPort& port_;
};

struct SDualInstall {
  explicit SDualInstall(IFrameHost& frame) : port(frame), shell(frame, port), panel(frame.Window()) {
    // Made hidden with the frame; it lives as long as the frame's services.
    panel.Create();
  }
  CFrameDualPort port;
  CFrameDualShell shell;
  CDualCursorDialog panel;
};

}  // namespace

bool UpdateDualDisplayCommand(const CMDIClient& client, CCmdUI& ui) {
  const int active = client.ActiveIndex();
  if (active < 0) return false;
  const SChildFrame& child = client.Child(size_t(active));
  if (auto* view = dynamic_cast<CDualGraphView*>(child.view); view && CDualGraphView::Handles(ui.m_nID)) {
    view->OnUpdateCommand(ui);
    return true;
  }
  if (auto* doc = dynamic_cast<CDualDisplayDocument*>(child.document);
      doc && doc->HandlesCommand(ui.m_nID)) {
    doc->OnUpdateCmdUI(ui);
    return true;
  }
  return false;
}

bool RunDualDisplayCommand(const CMDIClient& client, UINT id) {
  const int active = client.ActiveIndex();
  if (active < 0) return false;
  const SChildFrame& child = client.Child(size_t(active));
  if (auto* view = dynamic_cast<CDualGraphView*>(child.view); view && view->OnCommand(id)) return true;
  auto* doc = dynamic_cast<CDualDisplayDocument*>(child.document);
  return doc && doc->OnCmdMsg(id);
}

void InstallDualDisplay(IFrameHost& frame) {
  // One frame a run: the services live as long as the program.
  static SDualInstall* install = nullptr;
  delete install;
  install = new SDualInstall(frame);
  SetDualDocShell(&install->shell);
  SetDualCursorPanel(&install->panel);
  CGDualGraphRoot::SetUiLanguageHook(&ApplyDualUiLanguage);
  IDualDocumentPort& port = install->port;
  frame.AddDocumentTemplate(std::make_unique<CDocTemplate>(
      kDualDocTemplateId, kDualDocString, [&port] { return std::make_unique<CDualDisplayDocument>(port); }));
}

}  // namespace ost
