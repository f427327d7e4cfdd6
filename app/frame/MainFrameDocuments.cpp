// The main frame's documents: opening files and their windows, further documents, numbers.
#include "app/frame/MainFrame.h"

#include <sys/stat.h>

#include "app/commands/ViewCommands.h"
#include "app/documents/DocTemplates.h"
#include "app/documents/DualDocument.h"
#include "app/documents/SummationDocument.h"
#include "app/documents/ViewerDoc.h"
#include "app/shell/DisplayOptions.h"
#include "app/shell/FrameDocuments.h"
#include "app/shell/FrameHelpers.h"
#include "app/startup/StartupSteps.h"
#include "app/views/CircularView.h"
#include "app/views/DualGraphView.h"
#include "app/views/ListView.h"
#include "app/views/SheetView.h"
#include "app/views/ViewerGraphView.h"
#include "app/views/ViewerViews.h"
#include "app/views/ZrView.h"
#include "foundation/ByteView.h"
#include "model/document/CommonDoc.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "panels/OperateLogFilterDialog.h"
#include "platform/PathCompare.h"
#include "platform/TextCodec.h"
#include "screens/GraphRoot.h"
#include "screens/SheetRoot.h"
#include "settings/DualSettingFile.h"
#include "settings/SettingFile.h"
#include "superimposed/DualDoc.h"

namespace ost {

namespace {

bool IsFolder(const CString& path) {
  std::string utf8;
  struct stat st {};
  return PathToUtf8(path.view(), utf8) && stat(utf8.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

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

std::vector<CViewerDoc*> CMainFrame::DataDocuments() const {
  std::vector<CViewerDoc*> docs;
  for (CDocument* d : docs_.Documents())
    if (auto* v = dynamic_cast<CViewerDoc*>(d)) docs.push_back(v);
  return docs;
}

int CMainFrame::ActiveDocument() const {
  const CViewerDoc* active = ActiveDataDoc();
  const std::vector<CViewerDoc*> docs = DataDocuments();
  for (size_t i = 0; i < docs.size(); ++i)
    if (docs[i] == active) return int(i);
  return -1;
}

void CMainFrame::ActivateDocument(CDocument* doc) {
  const int child = client_.FindDocument(doc);
  if (child >= 0) client_.Activate(size_t(child));
  SyncMenu();
  Invalidate();
}

bool CMainFrame::OpenGraphView(CDocument* document) {
  auto* doc = dynamic_cast<CViewerDoc*>(document);
  if (!doc) return false;
  if (ActivateViewOf(doc, [](CView* v) { return dynamic_cast<CViewerGraphView*>(v) != nullptr; })) return true;
  InstallGraphRootPorts();
  // The operation log's filter window the list roots make hidden with their log pages.
  SetOperateLogFilterDialogMaker(MakeOperateLogFilterDialog);
  // The skinned widgets of the graph screens take the style in force before the first is built.
  if (!skinsApplied_) {
    ApplyStyleSkins(GetGuiStyle());
    skinsApplied_ = true;
  }
  AddView(doc, std::make_unique<CViewerGraphView>(*doc, hwnd_));
  return true;
}

bool CMainFrame::OpenViewOf(CGDataDoc& data, EDocView kind) {
  for (CViewerDoc* doc : DataDocuments()) {
    if (doc->GetDataDoc() != &data) continue;
    switch (kind) {
      case EDocView::kGraph: return OpenGraphView(doc);
      case EDocView::kSheet: return OpenSheetView(doc);
      case EDocView::kCircular: return OpenCircularView(doc);
      case EDocView::kList:
        return ActivateViewOf(doc, [](CView* v) { return dynamic_cast<CViewerListView*>(v) != nullptr; }) ||
               OpenListView(doc);
    }
    return false;
  }
  return false;
}

CViewerGraphView* CMainFrame::ActiveGraphView() const {
  const int active = client_.ActiveIndex();
  return active < 0 ? nullptr : dynamic_cast<CViewerGraphView*>(client_.Child(size_t(active)).view);
}

bool CMainFrame::OpenSheetView(CDocument* document) {
  auto* doc = dynamic_cast<CViewerDoc*>(document);
  if (!doc || !doc->GetDataDoc()) return false;
  if (ActivateViewOf(doc, [](CView* v) { return dynamic_cast<CViewerSheetView*>(v) != nullptr; })) return true;
  if (!FindTemplate(kSheetViewTemplateId)) return false;
  InstallSheetRootPorts();
  if (!skinsApplied_) {
    ApplyStyleSkins(GetGuiStyle());
    skinsApplied_ = true;
  }
  InstallSheetViewSkins(GetGuiStyle());
  // Without a root (error 0 shown) the sheet view stays, empty.
  AddView(doc, std::make_unique<CViewerSheetView>(*doc, hwnd_));
  return true;
}

CViewerSheetView* CMainFrame::ActiveSheetView() const {
  const int active = client_.ActiveIndex();
  return active < 0 ? nullptr : dynamic_cast<CViewerSheetView*>(client_.Child(size_t(active)).view);
}

CViewerListView* CMainFrame::ActiveListView() const {
  const int active = client_.ActiveIndex();
  return active < 0 ? nullptr : dynamic_cast<CViewerListView*>(client_.Child(size_t(active)).view);
}

CZrView* CMainFrame::ActiveZrView() const {
  const int active = client_.ActiveIndex();
  return active < 0 ? nullptr : dynamic_cast<CZrView*>(client_.Child(size_t(active)).view);
}

EOpenResult CMainFrame::OpenDocumentFile(const CString& given, bool addToRecentFiles) {
  std::vector<CDocument*> before;
  try {
    before = docs_.Documents();
  } catch (const std::bad_alloc&) {
    PostError(kErrorInsufficientMemory);
    return EOpenResult::kFailed;
  }
  try {
    return OpenDocumentFileOf(given, addToRecentFiles);
  } catch (const std::bad_alloc&) {
    GetDataDocApplication().SetOutOfMemory(false);
  }
  // Memory ran out after the document opened (its window, its view): the document goes again,
  // with the window it may have got, so that none is left without one.
  try {
    for (CDocument* doc : docs_.Documents()) {
      if (std::find(before.begin(), before.end(), doc) != before.end()) continue;
      bool shown = false;
      for (size_t i = client_.GetCount(); i-- > 0;)
        if (client_.Child(i).document == doc) {
          CloseChild(i);
          shown = true;
        }
      if (!shown) docs_.CloseDocument(doc);
    }
  } catch (const std::bad_alloc&) {
  }
  PostError(kErrorInsufficientMemory);
  return EOpenResult::kFailed;
}

EOpenResult CMainFrame::OpenDocumentFileOf(const CString& given, bool addToRecentFiles) {
  if (given.IsEmpty() || IsFolder(given) || !IsExistingFile(given)) {
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  const CString path = ResolvePath(given);
  if (PathExtension(path).CompareNoCase(u".lkt") == 0) {
    for (CViewerDoc* d : DataDocuments()) {
      if (PathsEqual(d->GetPathName(), path)) {
        ActivateDocument(d);
        return EOpenResult::kAlreadyOpen;
      }
    }
    return OpenLinkSettings(path);
  }
  CDocument* openOne = nullptr;
  EMatchConfidence confidence = EMatchConfidence::kNoAttempt;
  const CDocTemplate* chosen = docs_.ChooseTemplate(path, openOne, confidence);
  const bool ownTemplate =
      chosen && (confidence == EMatchConfidence::kYesAttemptNative || confidence == EMatchConfidence::kYesAlreadyOpen);
  if (PathExtension(path).CompareNoCase(u".ovd") == 0 && !ownTemplate) {
    // The superimposed display reads its settings file first; the display itself is not built
    // yet, so even a file that reads opens nothing.
    CDualSettingFile settings;
    settings.Load(path);
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  const CDocManager::SOpened opened = docs_.OpenDocumentFile(path, addToRecentFiles);
  pending_.linkFile.Empty();
  switch (opened.result) {
    case CDocManager::EOpen::kAlreadyOpen: ActivateDocument(opened.document); return EOpenResult::kAlreadyOpen;
    case CDocManager::EOpen::kOpened: break;
    default: {
      const bool outOfMemory =
          GetDataDocApplication().IsOutOfMemory() || opened.result == CDocManager::EOpen::kOutOfMemory;
      GetDataDocApplication().SetOutOfMemory(false);
      if (outOfMemory || !reportLoadError_) PostError(outOfMemory ? kErrorInsufficientMemory : kErrorCannotRead);
      return EOpenResult::kFailed;
    }
  }
  auto* doc = dynamic_cast<CViewerDoc*>(opened.document);
  if (!doc && OpenFrameChildDocument(opened.document)) {
    if (addToRecentFiles) AddRecentFile(path);
    return EOpenResult::kOpened;
  }
  if (!doc) {
    // Only display documents have windows; any other opens nothing.
    docs_.CloseDocument(opened.document);
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  OpenGraphView(doc);
  // The windows stored with the display settings come back; with none stored, the windows as
  // they stand now become the document's layout. Either way a window opened, closed or moved
  // from here on makes the document modified, so that closing it asks to save.
  if (CGDataDoc* data = doc->GetDataDoc()) data->RestoreWindowLayout();
  TellDualDisplay(doc, true);
  if (addToRecentFiles) AddRecentFile(path);
  return EOpenResult::kOpened;
}

bool CMainFrame::OpenListView(CDocument* document) {
  auto* doc = dynamic_cast<CViewerDoc*>(document);
  if (!doc || !doc->GetDataDoc()) return false;
  return AddViewWithRoot(doc, std::make_unique<CViewerListView>(doc->GetDataDoc(), hwnd_));
}

bool CMainFrame::OpenCircularView(CDocument* document) {
  auto* doc = dynamic_cast<CViewerDoc*>(document);
  if (!doc || !doc->GetDataDoc()) return false;
  if (ActivateViewOf(doc, [](CView* v) { return dynamic_cast<CViewerCircularView*>(v) != nullptr; })) return true;
  if (!FindTemplate(kCircularViewTemplateId)) return false;
  return AddViewWithRoot(doc, std::make_unique<CViewerCircularView>(doc->GetDataDoc(), hwnd_));
}

bool CMainFrame::ActivateViewOf(const CDocument* doc, bool (*isKind)(CView*)) {
  for (size_t i = 0; i < client_.GetCount(); ++i) {
    if (client_.Child(i).document == doc && isKind(client_.Child(i).view)) {
      client_.Activate(i);
      SyncMenu();
      Invalidate();
      return true;
    }
  }
  return false;
}

void CMainFrame::AddView(CDocument* doc, std::unique_ptr<CZrView> view) {
  doc->AddView(view.get());
  const size_t index = client_.AddChild(doc, view.get(), view->GetWindowTitle());
  // The window lies over the child's content; each paint of the frame moves it with the child.
  if (hwnd_) view->Place(CMDIClient::ContentRect(client_.Child(index)));
  views_.push_back(std::move(view));
  SyncMenu();
  Invalidate();
}

bool CMainFrame::AddViewWithRoot(CViewerDoc* doc, std::unique_ptr<CZrView> view) {
  // The view's window and its root first (error 0 has been shown when the root cannot be made),
  // then the child frame, whose content the window then covers.
  if (hwnd_) {
    if (!view->Place(RECT{})) return false;
  } else {
    view->OnInitialUpdate(doc->GetDataDoc());
    if (!view->GetRoot()) return false;
  }
  AddView(doc, std::move(view));
  return true;
}

CViewerCircularView* CMainFrame::ActiveCircularView() const {
  const int active = client_.ActiveIndex();
  return active < 0 ? nullptr : dynamic_cast<CViewerCircularView*>(client_.Child(size_t(active)).view);
}

EOpenResult CMainFrame::OpenLinkSettings(const CString& path) {
  CSettingFile settings;
  if (settings.Load(path) != 1) {
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  const CString name(settings.LinkHeader().fileName);
  const int slash = path.ReverseFind(u'/');
  const CString folder = path.Left(slash + 1);
  // The stored name comes from the file: only a plain name of a file beside the link file.
  const bool plain = !name.IsEmpty() && name.Find(u'/') < 0 && name.Find(u'\\') < 0 && name != u"." && name != u"..";
  CString dataFile;
  dataFile.Format(u"%s%s%s", u"", folder.c_str(), name.c_str());
  if (!plain || !IsPathInsideFolder(dataFile, folder) || !IsExistingFile(dataFile)) {
    PostError(kErrorCannotRead);
    return EOpenResult::kFailed;
  }
  pending_.linkFile = path;
  const EOpenResult result = OpenDocumentFile(dataFile, true);
  pending_.linkFile.Empty();
  return result;
}

void CMainFrame::NotifyDocumentClosed(int number, const CGCommonDoc* closing) {
  if (number == 0 || !toParent_) return;
  for (CViewerDoc* d : DataDocuments()) {
    const CGDataDoc* data = d->GetDataDoc();
    if (data && data != closing && data->GetDocNumber() == number) return;
  }
  toParent_(kMsgDocumentClosedToParent, uint64_t(reinterpret_cast<uintptr_t>(hwnd_)), uint32_t(number));
}

int CMainFrame::ActivateOrForwardFile(const char16_t* path, const CGCommonDoc* excluded) {
  if (!path || !*path) return 0;
  for (CViewerDoc* d : DataDocuments()) {
    const CGDataDoc* data = d->GetDataDoc();
    if (!data || data == excluded || !data->IsSamePath(path)) continue;
    if (data->GetDocNumber() != 0) return data->GetDocNumber();
  }
  const CString name(path);
  if (!askParent_ || name.GetLength() > kRecordTextUnits - 1 || IsFolder(name) || !IsExistingFile(name)) return 0;
  // The record: the frame's window handle (8 bytes), then the path in 260 units.
  ByteWriter w(Endian::kLittle);
  w.u64(uint64_t(reinterpret_cast<uintptr_t>(hwnd_)));
  const std::vector<uint8_t> text = EncodePathRecord(name);
  std::vector<uint8_t> bytes = w.take();
  bytes.insert(bytes.end(), text.begin(), text.end());
  int32_t answer = 0;
  if (!askParent_(kMsgAskDocumentNumber, std::move(bytes), answer)) return 0;
  return answer;
}

void CMainFrame::CloseDocument(size_t index) {
  const std::vector<CViewerDoc*> docs = DataDocuments();
  if (index >= docs.size()) return;
  CViewerDoc* doc = docs[index];
  TellDualDisplay(doc, false);
  client_.RemoveDocument(doc);
  std::vector<CView*> views = doc->Views();
  // The views go first: a view's root lies under the document's data.
  for (CView* v : views) doc->RemoveView(v);
  views_.erase(
      std::remove_if(views_.begin(), views_.end(),
                     [&](const auto& v) { return std::find(views.begin(), views.end(), v.get()) != views.end(); }),
      views_.end());
  docs_.CloseDocument(doc);
  SyncMenu();
  Invalidate();
}

void CMainFrame::SetPendingDocument(uint32_t number, const CString& hostName) {
  pending_.number = number;
  pending_.hostName = hostName;
}

uint32_t CMainFrame::DocumentNumber(size_t index) const {
  const std::vector<CViewerDoc*> docs = DataDocuments();
  return index < docs.size() && docs[index]->GetDataDoc() ? uint32_t(docs[index]->GetDataDoc()->GetDocNumber()) : 0;
}

CString CMainFrame::DocumentHostName(size_t index) const {
  const std::vector<CViewerDoc*> docs = DataDocuments();
  return index < docs.size() && docs[index]->GetDataDoc() ? docs[index]->GetDataDoc()->GetHostName() : CString();
}

std::vector<CString> CMainFrame::DocumentLines(size_t index) const {
  std::vector<CString> lines;
  const std::vector<CViewerDoc*> docs = DataDocuments();
  if (index >= docs.size()) return lines;
  const int child = client_.FindDocument(docs[index]);
  if (child < 0) return lines;
  if (!dynamic_cast<const CZrViewBase*>(client_.Child(size_t(child)).view)) return lines;
  const CFileFactsView facts(*docs[index]);
  lines.push_back(facts.GetWindowTitle());
  for (const CString& line : facts.FactLines()) lines.push_back(line);
  return lines;
}

void CMainFrame::OpenFromParent(const SOpenFileRecord& record) {
  HideListSubWindows();
  // The record's number and host go to the document it opens; an empty host clears the one held.
  SetPendingDocument(record.documentNumber, record.hostName);
  ShowWindowRequest(SW_RESTORE);
  OpenDocumentFile(record.path, record.addToRecentFiles != 0);
  BringDocumentNumberToFront(record.documentNumber);
}

void CMainFrame::OpenFromViewer(const SOpenFileRecord& record) {
  HideListSubWindows();
  const size_t before = DocumentCount();
  ShowWindowRequest(SW_RESTORE);
  OpenDocumentFile(record.path, record.addToRecentFiles != 0);
  BringDocumentNumberToFront(record.documentNumber);
  // With the link-all flag, a document that was added links every file of its link.
  if (record.linkAll && DocumentCount() > before)
    if (CViewerDoc* active = ActiveDataDoc(); active && active->GetDataDoc()) active->GetDataDoc()->LinkAll();
}

void CMainFrame::ProcessOpenFileInfo(const CString& path) {
  HideListSubWindows();
  if (openFileInfoHandler_) openFileInfoHandler_(path);
}

void CMainFrame::BringDocumentNumberToFront(uint32_t number) {
  if (!hwnd_) return;
  if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
  SetForegroundWindow(hwnd_);
  if (number == 0) return;
  for (CViewerDoc* d : DataDocuments()) {
    if (d->GetDataDoc() && d->GetDataDoc()->GetDocNumber() == int(number)) {
      ActivateDocument(d);
      return;
    }
  }
}

void CMainFrame::RegisterDocumentNumbers() {
  // Every document without a number asks the parent for one.
  for (CViewerDoc* d : DataDocuments())
    if (CGDataDoc* data = d->GetDataDoc(); data && data->GetDocNumber() == 0) data->RegisterDocNumber();
}

}  // namespace ost
