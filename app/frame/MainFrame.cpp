// The viewer's MDI main frame: its window, menus, bars, child frames, commands and messages.
#include "app/frame/MainFrame.h"

#include <poll.h>

#include <algorithm>
#include <new>

#include "app/commands/AiAnalyzeCommand.h"
#include "app/commands/DocumentCommandHost.h"
#include "app/commands/LearningModelPanelHost.h"
#include "app/commands/LinkFilePanelHost.h"
#include "app/commands/ViewCommands.h"
#include "app/documents/DocTemplates.h"
#include "app/documents/DualDocument.h"
#include "app/documents/KtReportDocs.h"
#include "app/documents/TSVReportDocs.h"
#include "app/frame/FrameBars.h"
#include "app/frame/FrameLayout.h"
#include "app/frame/FrameProfile.h"
#include "app/shell/AnalysisPanels.h"
#include "app/shell/ConfiguratorPrograms.h"
#include "app/shell/DisplayOptions.h"
#include "app/shell/FrameDocuments.h"
#include "app/shell/FrameHelpers.h"
#include "app/shell/FrameMenus.h"
#include "app/startup/Language.h"
#include "app/views/CircularView.h"
#include "app/views/DualGraphView.h"
#include "app/views/ListView.h"
#include "app/views/SheetView.h"
#include "app/views/TLogViews.h"
#include "app/views/ViewerGraphView.h"
#include "app/views/ViewerViews.h"
#include "app/views/ZrView.h"
#include "foundation/MainFrameServices.h"
#include "foundation/lang/LangStrings.h"
#include "foundation/lang/LanguageManager.h"
#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/DocumentPorts.h"
#include "model/lists/DocumentLists.h"
#include "model/params/AppSettings.h"
#include "panels/ImageDialog.h"
#include "panels/OpeLogDetailDialog.h"
#include "panels/RangeCommentDeleteDialog.h"
#include "platform/Locale.h"
#include "platform/PathCompare.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/WindowDC.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowTimers.h"
#include "screens/GraphImageBar.h"
#include "screens/GraphRoot.h"
#include "search/views/SearchResultOpen.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ToolTip.h"

namespace ost {

// Maximises the MDI child frame in wParam (the MDI client's message).
inline constexpr UINT kMsgMdiMaximize = 0x0225;
namespace {

// The timer of the tool-bar tip's delay.
constexpr uintptr_t kToolTipTimer = 0x5470;
constexpr uintptr_t kTimeWatchTimer = 0x5471;

// The document strings of the templates registered so far, in their order: the default document
// first (it takes any file and opens none), then the display data document's, whose templates
// of the graph, sheet and circular windows share one string.
constexpr const char16_t* kDefaultDocString = u"\nDefault\nDefault\nDefault File(*.*)\n.*\n";
constexpr const char16_t* kDisplayDocString =
    u"\nDisplay\nDisplay\nDisplay File(*.tsd)\n"
    u".tsd;.tse;.tds;.tev;.kld;.ksd;.kse;.kds;.kev;.kad;.kae;.kbd;.kbe;.pds;.pev;.yxe;.rld;.fen;.WLD;.WLC;.tsef;.tlk\n"
    u"Ktvw.Document\n";

constexpr const char16_t* kToolBarSection = u"ToolBar";
constexpr const char16_t* kStatusBarSection = u"StatusBar";

const SFrameLook& CurrentLook() { return GetGuiStyle() == kGuiStyleDark ? DarkFrameLook() : LightFrameLook(); }

// The default template answers "foreign" for every path not already open: its filter ".*" is
// no extension a file has.
class CDefaultDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
  EMatchConfidence MatchDocType(const CString& path, CDocument*& match) override {
    match = nullptr;
    for (const auto& doc : Documents()) {
      if (PathsEqual(doc->GetPathName(), path)) {
        match = doc.get();
        return EMatchConfidence::kYesAlreadyOpen;
      }
    }
    return EMatchConfidence::kYesAttemptForeign;
  }
};

CFrameMarkDialog frameMarkDialog;
CRangeCommentDeleteChooser frameCommentDeleteDialog;
COpeLogDetailRunner frameLogDetailDialog;

}  // namespace

// The frame's answers to the data documents' layout, batch and print-setting questions, beside
// the dialogs of the viewer's command host.
class CMainFrame::CLayoutCommandHost : public CViewerCommandHost {
 public:
  CLayoutCommandHost(CMainFrame& frame, CGBatchGroupMgr& batches)
      : CViewerCommandHost([&frame] { return frame.hwnd_; },
                           [&frame](CGDataDoc& doc, EDocView kind) { return frame.OpenViewOf(doc, kind); }),
        frame_(frame),
        batches_(batches) {}
  SSavedWindowLayout GetCurrentLayout(const CGDataDoc& doc) const override {
    return ost::CollectViewLayout(frame_.client_, &doc);
  }
  void ApplyFrameLayout(CGDataDoc& doc, const SSavedWindowLayout& layout) override {
    frame_.CloseViewsNotInLayout(layout, &doc);
  }
  bool GetBatchMemberPaths(const CGDataDoc& doc, std::vector<CString>& paths) override {
    const CGBatchGroup* group = batches_.FindGroup(doc.GetBatchKey());
    if (!group) return false;
    for (int i = 0; i < group->GetFileCount(); ++i)
      if (const CGBatchFileInfo* file = group->GetFile(i)) paths.push_back(file->GetPath());
    return true;
  }
  int ShowPrintSettingDialog(CGDataDoc& doc) override {
    return ost::ShowPrintSettingDialog(doc.GetPrintParamRecord()) == 1 ? IDOK : IDCANCEL;
  }

 private:
  CMainFrame& frame_;
  CGBatchGroupMgr& batches_;
};

// What the data documents and the link commands ask of the application.
class CMainFrame::CApplicationPort : public IDataDocApplication, public ILinkShell, public ISearchOpenFrame {
 public:
  explicit CApplicationPort(CMainFrame& frame) : frame_(frame), commands_(frame, batches_) {
    // The screens' framework: its font and bitmap caches and the stock of parked roots.
    if (!CGRootMaster::GetInstance()) {
      master_ = std::make_unique<CGRootMaster>();
      master_->CreateManagers();
    }
    SetDataDocApplication(this);
    commands_.SetActiveRootFinder([&frame]() -> const CGCore* {
      const CZrView* view = frame.ActiveHostingView();
      return view ? view->GetRoot() : nullptr;
    });
    SetDataDocCommandHost(&commands_);
    SetLinkShell(this);
    SetSearchOpenFrame(this);
    SetDataDocLists(&GetDocumentLists());
    // The documents made from now on find the graph's root class and image bar.
    InstallGraphRootPorts();
  }
  ~CApplicationPort() override {
    SetDataDocLists(nullptr);
    SetSearchOpenFrame(nullptr);
    SetLinkShell(nullptr);
    SetDataDocCommandHost(nullptr);
    SetDataDocApplication(nullptr);
  }
  // IDataDocApplication
  int ShowErrorMessage(int code) override { return frame_.errors_.Show(code); }
  int ShowErrorMessageText(int code, const CString& text) override { return frame_.errors_.Show(code, text); }
  // The graph's selection, channel lists, legend mode, axis width and visible range.
  void StoreGraphStateToGroup(CGDataDoc&, CGCore& graphRoot) override {
    if (auto* root = CGCast<CGGraphRoot>(&graphRoot)) {
      root->StoreGraphYAxisToGroup();
      root->StoreGraphTimeRangeToGroup();
    }
  }
  bool IsPrintMode() const override { return frame_.profile_ && !frame_.writeBack_; }
  CGCommonDoc* GetActiveDocument() const override {
    if (CViewerDoc* doc = frame_.ActiveDataDoc()) return doc->GetDataDoc();
    auto* other = dynamic_cast<CFrameChildDocument*>(frame_.client_.ActiveDocument());
    return other ? other->GetFrameworkDoc() : nullptr;
  }
  CGBatchGroupMgr* GetBatchGroupMgr() override { return &batches_; }
  CGCommonDoc* FindTopDataDoc() const override { return frame_.viewCommands_->FindTopDataDoc(); }
  void ShowProgressDialog(IProgressHolder& holder) override { ost::ShowProgressDialog(holder); }
  bool IsWindowLayoutChanged(CGDataDoc& doc) override { return doc.IsWindowLayoutChanged(); }
  std::vector<CGDataDoc*> GetOpenDataDocs() const override {
    std::vector<CGDataDoc*> docs;
    for (CViewerDoc* d : frame_.DataDocuments())
      if (d->GetDataDoc()) docs.push_back(d->GetDataDoc());
    return docs;
  }
  void SetStatusText(const CString& text) override { frame_.SetStatusPaneText(0, text, true); }
  int ActivateOrForwardFile(const char16_t* path, CGCommonDoc* doc) override {
    return frame_.ActivateOrForwardFile(path, doc);
  }
  void NotifyFrameDocumentClosed(int number, CGCommonDoc* doc) override { frame_.NotifyDocumentClosed(number, doc); }
  bool HasCloseRequest() const override { return frame_.closeRequested_; }
  bool IsFileServerAvailable(int kind) override { return ost::IsFileServerAvailable(kind); }
  CString GetFileServerExePath(int kind) override {
    CString path;
    ost::GetFileServerExePath(kind, path);
    return path;
  }
  CString GetConfiguratorProgramName(int kind) override {
    CString name;
    ost::GetConfiguratorProgramName(kind, name);
    return name;
  }
  // ILinkShell: the download slots keep their defaults.
  void PostErrorMessage(int code) override { frame_.PostError(code); }
  void BringDocumentToFront(const char16_t* path) override {
    for (CViewerDoc* d : frame_.DataDocuments())
      if (path && PathsEqual(d->GetPathName(), path)) frame_.ActivateDocument(d);
  }
  CGDataDoc* OpenDocumentFile(const char16_t* path) override {
    if (!path || frame_.OpenDocumentFile(path, true) == EOpenResult::kFailed) return nullptr;
    CViewerDoc* active = frame_.ActiveDataDoc();
    return active ? active->GetDataDoc() : nullptr;
  }
  void NotifyViews(CGDataDoc&, int) override { frame_.Invalidate(); }
  // ISearchOpenFrame: a window of any kind of document shows the path.
  bool FindOpenDocumentByPath(const char16_t* path) override { return frame_.FindDocumentByPath(path, nullptr); }
  void UpdateLinkView(CGDataDoc* doc, int direction) override {
    if (frame_.linkPanel_) frame_.linkPanel_->UpdateLinkView(doc, direction);
    frame_.Invalidate();
  }

 private:
  CMainFrame& frame_;
  std::unique_ptr<CGRootMaster> master_;
  CGBatchGroupMgr batches_;
  CLayoutCommandHost commands_;
};

// The frame as the display options and the view commands see it.
class CMainFrame::CFrameCommandHost : public IDisplayOptionHost, public IViewCommandHost, public IViewFrame {
 public:
  explicit CFrameCommandHost(CMainFrame& frame) : frame_(frame) {}

  // IViewFrame
  void BeginPrintJob() override { CDisplayOptions::BeginPrintJob(); }
  void EndPrintJob() override { frame_.options_->EndPrintJob(); }
  void BeginPreviewLayout(CZrViewBase* view) override {
    previewView_ = view;
    frame_.printPreview_ = true;
    frame_.viewCommands_->BeginPreviewLayout();
  }
  void EndPreviewLayout() override {
    frame_.viewCommands_->EndPreviewLayout();
    frame_.printPreview_ = false;
    previewView_ = nullptr;
  }
  CZrViewBase* PreviewView() const override { return previewView_; }

  // IDisplayOptionHost
  // The data documents take the GUI style first; the frame's further documents are told too.
  void NotifyDocuments(int code) override {
    for (CDocument* doc : ChildDocuments()) {
      if (auto* viewer = dynamic_cast<CViewerDocBase*>(doc); viewer && viewer->GetDataDoc()) {
        viewer->GetDataDoc()->TakeGuiStyle();
        viewer->GetDataDoc()->Notify(code, nullptr);
      } else if (auto* other = dynamic_cast<CFrameChildDocument*>(doc))
        other->NotifyFramework(code);
    }
    if (frame_.linkPanel_) frame_.linkPanel_->Notify(code, frame_.viewCommands_->FindTopDataDoc());
    // A shown image window writes its title in the top data document's zone and forms again.
    if (frame_.imageDialog_) frame_.imageDialog_->OnFrameNotification(frame_.viewCommands_->FindTopDataDoc());
    frame_.Invalidate();
  }
  // A font-mode change moves the learning-model window to the corner at the mode's size.
  // The documents' relays carry the codes to the analysis panels; the font-size modes reach the
  // panels also without a document (the windows move back to the corner).
  void NotifyPanels(int code) override {
    if (CFrameAnalysisPanels* panels = frame_.analysisPanels_.get())
      panels->NotifyAll(code, frame_.viewCommands_->FindTopDataDoc());
    if (frame_.learningPanel_) frame_.learningPanel_->Notify(code, nullptr);
  }
  // The time zone reaches the data documents and the superimposed displays.
  void BroadcastTimeZone(int code) override {
    for (CDocument* doc : ChildDocuments()) {
      if (auto* viewer = dynamic_cast<CViewerDocBase*>(doc); viewer && viewer->GetDataDoc())
        viewer->GetDataDoc()->Notify(code, nullptr);
      else if (auto* dual = dynamic_cast<CDualDocument*>(doc))
        dual->NotifyFramework(code);
    }
    if (frame_.imageDialog_) frame_.imageDialog_->OnFrameNotification(frame_.viewCommands_->FindTopDataDoc());
    frame_.Invalidate();
  }
  bool IsTimeZoneChoiceAvailable() const override {
    if (CGDataDoc* data = frame_.viewCommands_->GetActiveDataDoc()) return data->UsesFileTimeZone();
    // A superimposed display offers the choice when each of its sources, where set, shows its
    // file's own zone.
    IFrameDualDoc* dual = frame_.GetActiveSuperimposedDoc();
    if (!dual) return false;
    for (int i = 0; i < 2; ++i)
      if (CGDataDoc* source = dual->GetSourceDoc(i); source && !source->UsesFileTimeZone()) return false;
    return true;
  }
  void ApplyVisualStyle(bool) override { frame_.Invalidate(); }
  // The active document's graph takes its stored cursor transparency again (the cursor boxes'
  // colours are the style's).
  void ReapplyCursorTransparency() override {
    CViewerDoc* doc = frame_.ActiveDataDoc();
    CGDataDoc* data = doc ? doc->GetDataDoc() : nullptr;
    if (auto* root = data ? CGCast<CGGraphRoot>(data->GetGraphRoot()) : nullptr)
      root->SetCursorTransparency(data->GetDisplayParams().GetCursorParam().GetTransparency());
  }
  std::vector<HWND> VisibleModelessDialogs() const override { return frame_.modeless_; }
  void RebuildUiFont(bool) override {
    frame_.menuBar_.Close();
    frame_.Invalidate();
  }

  // IViewCommandHost
  HWND ActiveViewWindow() const override {
    const int active = frame_.client_.ActiveIndex();
    const auto* view = active < 0 ? nullptr : dynamic_cast<CZrViewBase*>(frame_.client_.Child(size_t(active)).view);
    return view ? view->GetSafeHwnd() : nullptr;
  }
  IFramePanel* Panel(EPanel panel) const override {
    if (panel == EPanel::kFileConfiguration) return frame_.linkPanel_.get();
    if (panel == EPanel::kLearningModel) return frame_.learningPanel_.get();
    if (CFrameAnalysisPanels* panels = frame_.analysisPanels_.get()) {
      if (panel == EPanel::kCursorValues) return &panels->Cursor();
      if (panel == EPanel::kStatistics) return &panels->Statistics();
    }
    return nullptr;
  }
  std::vector<CDocument*> ChildDocuments() const override {
    std::vector<CDocument*> docs;
    for (size_t index : frame_.client_.ZOrderFromTop()) docs.push_back(frame_.client_.Child(index).document);
    return docs;
  }
  bool OpenView(EDocView kind, CDocument* doc) override {
    if (kind == EDocView::kGraph) return frame_.OpenGraphView(doc);
    if (kind == EDocView::kSheet) return frame_.OpenSheetView(doc);
    if (kind == EDocView::kList) return frame_.OpenListView(doc);
    if (kind == EDocView::kCircular) return frame_.OpenCircularView(doc);
    return false;
  }
  bool IsBarVisible(int bar) const override { return Bar(bar).IsVisible(); }
  void ShowBar(int bar, bool show) override {
    const_cast<CToolBar&>(Bar(bar)).SetVisible(show);
    frame_.SyncMenu();
  }
  void ShowMenuBar(bool show) override {
    frame_.menuBar_.Close();
    frame_.menuBarShown_ = show;
    frame_.Invalidate();
  }
  void DetachAccelerators() override { frame_.acceleratorsDetached_ = true; }
  void AttachAccelerators() override { frame_.acceleratorsDetached_ = false; }
  void FocusFrame() override {
    if (frame_.hwnd_ && IsWindow(frame_.hwnd_)) SetFocus(frame_.hwnd_);
  }
  void SetGridButtonItem(int button, int item) override {
    if (frame_.gridItems_[button == 0 ? 0 : 1] == item) return;
    frame_.gridItems_[button == 0 ? 0 : 1] = item;
    frame_.Invalidate();
  }

 private:
  const CToolBar& Bar(int bar) const {
    return bar == 0 ? frame_.mainBar_ : bar == 1 ? frame_.searchBar_ : frame_.superimposedBar_;
  }
  CMainFrame& frame_;
  CZrViewBase* previewView_ = nullptr;
};

CMainFrame::CMainFrame()
    : port_(std::make_unique<CApplicationPort>(*this)),
      commandHost_(std::make_unique<CFrameCommandHost>(*this)),
      options_(std::make_unique<CDisplayOptions>(*commandHost_)),
      viewCommands_(std::make_unique<CViewCommands>(*commandHost_, *options_)),
      mainMenu_(MainFrameMenu()),
      documentMenu_(GraphWindowMenu()),
      sheetMenu_(SheetViewMenu()),
      circularMenu_(CircularViewMenu()),
      listMenu_(ListViewMenu()),
      mainKeys_(MenuAccelerators(kMenuMainFrame)),
      documentKeys_(MenuAccelerators(kMenuDisplayDocument)),
      dualMenu_(DualDisplayMenu()),
      dualKeys_(DualDisplayAccelerators()) {
  docs_.AddDocTemplate(std::make_unique<CDefaultDocTemplate>(
      130, kDefaultDocString, [this] { return std::make_unique<CKtvwDefaultDoc>(pending_); }));
  docs_.AddDocTemplate(std::make_unique<CMultiExtDocTemplate>(
      141, kDisplayDocString, [this] { return std::make_unique<CViewerDoc>(pending_); }));
  // The sheet and circular windows' templates answer a display file as surely as the graph's, so
  // an open takes the graph's (the first among equals); the frame opens their windows through
  // them on an open document.
  for (const UINT id : {kSheetViewTemplateId, kCircularViewTemplateId})
    docs_.AddDocTemplate(std::make_unique<CMultiExtDocTemplate>(
        id, kDisplayDocString, [this] { return std::make_unique<CViewerDoc>(pending_); }));
  AddTLogTemplate(*this, pending_);
  AddKtReportTemplates(*this, pending_);
  AddReportTemplates(*this);
  // The menus take their texts from the language file, and follow its switches.
  CMLMenuManager::GetInstance()->AttachMenu(kMenuMainFrame, &mainMenu_);
  CMLMenuManager::GetInstance()->AttachMenu(kMenuDisplayDocument, &documentMenu_);
  CMLMenuManager::GetInstance()->AttachMenu(kSheetViewTemplateId, &sheetMenu_);
  CMLMenuManager::GetInstance()->AttachMenu(kCircularViewTemplateId, &circularMenu_);
  CMLMenuManager::GetInstance()->AttachMenu(kListViewTemplateId, &listMenu_);
  CMLMenuManager::GetInstance()->AttachMenu(kDualDocTemplateId, &dualMenu_);
  menuBar_.SetMenu(&mainMenu_);
  menuBar_.SetPopupUpdater([this](SMenuItem& popup) { PrepareMenu(popup); });
  SetStatusIndicators(LANGIDFROMLCID(GetThreadLocale()));
  CString ready(u"Ready");
  LoadLangString(57345, &ready);
  statusBar_.SetText(ready);
  SetViewFrame(commandHost_.get());
  SetMainFrame(this);
  SetMarkDialog(&frameMarkDialog);
  SetRangeCommentDeleteDialog(&frameCommentDeleteDialog);
}

CMainFrame::~CMainFrame() {
  if (GetViewFrame() == commandHost_.get()) SetViewFrame(nullptr);
  if (GetMainFrame() == this) {
    SetMainFrame(nullptr);
    if (&GetMarkDialog() == &frameMarkDialog) SetMarkDialog(nullptr);
    if (&GetRangeCommentDeleteDialog() == &frameCommentDeleteDialog) SetRangeCommentDeleteDialog(nullptr);
    if (GetLogDetailDialog() == &frameLogDetailDialog) SetLogDetailDialog(nullptr);
  }
  if (server_) UnwatchFileDescriptor(server_->Descriptor());
  if (imageDialog_ && GetGraphImageMarkHost().GetImageWindow() == imageDialog_.get())
    GetGraphImageMarkHost().SetImageWindow(nullptr);
  if (learningPanel_) CZrView::SetLearningModelDialog(nullptr);
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // Documents go before the port their close reports to.
  CloseAllDocuments();
  CMLMenuManager::GetInstance()->DetachMenu(&mainMenu_);
  CMLMenuManager::GetInstance()->DetachMenu(&documentMenu_);
  CMLMenuManager::GetInstance()->DetachMenu(&sheetMenu_);
  CMLMenuManager::GetInstance()->DetachMenu(&circularMenu_);
  CMLMenuManager::GetInstance()->DetachMenu(&listMenu_);
  CMLMenuManager::GetInstance()->DetachMenu(&dualMenu_);
}

void CMainFrame::CloseAllDocuments() {
  client_ = CMDIClient();
  // The views go first: a view's root lies under the document's data.
  for (const auto& view : views_)
    for (CViewerDoc* d : DataDocuments()) d->RemoveView(view.get());
  views_.clear();
  docs_.CloseAllDocuments();
  menuBar_.SetMenu(&mainMenu_);
}

bool CMainFrame::Create(RECT placement) {
  // The bars first: a strip that cannot load keeps the frame from being made.
  std::vector<UINT> mainButtons;
  for (int id : MainToolBarButtons()) mainButtons.push_back(UINT(id));
  if (!mainBar_.LoadToolBar(126, mainButtons) || !searchBar_.LoadToolBar(127, SearchBarButtons()) ||
      !superimposedBar_.LoadToolBar(581, SuperimposedBarButtons()) || !yGridBar_.LoadToolBar(128, YGridBarButtons()) ||
      !xGridBar_.LoadToolBar(129, XGridBarButtons()))
    return false;
  mainBar_.ReplaceWithDropDown(kYGridButton, DropDownButtonText(kYGridButton));
  mainBar_.ReplaceWithDropDown(kXGridButton, DropDownButtonText(kXGridButton));
  // Docked at the top: the main bar in the first row, the search and superimposed display bars
  // sharing the second.
  if (dock_.GetCount() == 0) {
    dock_.Add(&mainBar_, u"Tool Bar", EDockSide::kTop, 0);
    dock_.Add(&searchBar_, u"Search Bar", EDockSide::kTop, 1);
    dock_.Add(&superimposedBar_, u"Superimposed Display Bar", EDockSide::kTop, 1);
    dock_.SetMenuBar(&menuBar_);
  }
  yGridBar_.SetVisible(false);
  xGridBar_.SetVisible(false);
  // The built-in texts' tips; a language switch gives the bars its own.
  for (CToolBar* bar : {&mainBar_, &searchBar_, &superimposedBar_, &yGridBar_, &xGridBar_}) SetCommandToolTips(*bar);
  if (!measure_.CreateCompatibleDC(nullptr)) return false;
  if (CFont* font = StockFont(DEFAULT_GUI_FONT)) measure_.SelectObject(font);

  const CString className = MainWindowClassName();
  WNDCLASS existing;
  if (!GetClassInfo(className, existing)) {
    WNDCLASS cls;
    // Double-clicks reach the frame as such: a caption's maximises or restores its child.
    cls.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    cls.lpfnWndProc = &CMainFrame::Procedure;
    cls.background = LightFrameLook().face;
    cls.lpszClassName = className.c_str();
    if (!RegisterClass(cls)) return false;
  }
  hwnd_ = CreateWindowEx(WS_EX_ACCEPTFILES, className, u"Ostrevan", WS_OVERLAPPEDWINDOW, placement.left, placement.top,
                         placement.right - placement.left, placement.bottom - placement.top, nullptr, 0, nullptr);
  if (!hwnd_) return false;
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<intptr_t>(this));
  dock_.SetOwner(
      hwnd_, [this](const SToolButton& button) { OnFloatingButton(button); },
      []() -> const SFrameLook& { return CurrentLook(); }, [this](UINT command) { OnToolHoverCommand(command); });
  SetDockTitles();
  imageDialog_ = std::make_unique<CImageDialog>(hwnd_);
  if (imageDialog_->Create()) GetGraphImageMarkHost().SetImageWindow(imageDialog_.get());
  frameLogDetailDialog.SetMainFrame(hwnd_);
  SetLogDetailDialog(&frameLogDetailDialog);
  // The routine of the style in force runs once as the window is made, before any document
  // opens, so every widget class holds its style from the start.
  ApplyStyleSkins(GetGuiStyle());
  skinsApplied_ = true;
  errors_ = CErrorMessage(hwnd_);
  postedErrors_ = std::make_unique<CPostedErrorBoxes>(errors_);
  linkPanel_ = std::make_unique<CFrameLinkFilePanel>(hwnd_, [this] { HideListSubWindows(); });
  analysisPanels_ = std::make_unique<CFrameAnalysisPanels>(hwnd_, [this] { HideListSubWindows(); });
  learningPanel_ = std::make_unique<CFrameLearningModelPanel>(hwnd_, [this]() -> CGDataDoc* {
    CViewerDoc* doc = ActiveDataDoc();
    return doc ? doc->GetDataDoc() : nullptr;
  });
  CZrView::SetLearningModelDialog(learningPanel_.get());
  static CFrameAiAnalyzeDialog aiAnalyzeDialog;
  SetAiAnalyzeDialog(&aiAnalyzeDialog);
  RECT client{};
  GetClientRect(hwnd_, &client);
  Layout(client.right, client.bottom);
  if (!timeWatch_) timeWatch_ = std::make_unique<CTimeChangeWatch>();
  timeWatch_->Poll();
  SetTimer(hwnd_, kTimeWatchTimer, kTimeWatchMs, nullptr);
  ShowWindow(hwnd_, SW_SHOW);
  return true;
}

LRESULT CMainFrame::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CMainFrame*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProc(hwnd, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT CMainFrame::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(hwnd_);
      if (dc.IsValid()) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        Paint(dc, client);
      }
      return 0;
    }
    case WM_SIZE: Layout(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDOWN:
      HideToolTip();
      OnMouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      HideToolTip();
      OnDoubleClick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      // The wheel comes to the focus window, the frame: the active view under the pointer turns.
      // The view's default handling passes the wheel on to its parent, the frame, again: that
      // turn ends here instead of going back down.
      if (wheelForwarded_) return 0;
      if (CZrView* view = ActiveHostingView(); view && view->GetSafeHwnd() && !menuBar_.IsOpen()) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd_, &p);
        const RECT& r = view->GetPlacedRect();
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
          wheelForwarded_ = true;
          const LRESULT turned = SendMessage(view->GetSafeHwnd(), WM_MOUSEWHEEL, wParam, lParam);
          wheelForwarded_ = false;
          return turned;
        }
      }
      return DefWindowProc(hwnd_, message, wParam, lParam);
    case WM_LBUTTONUP:
      if (dock_.IsDragging()) {
        // A bar dragged by its grip docks at the edge it was dropped at, or floats.
        dock_.EndDrag(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        ReleaseCapture();
        RECT client{};
        GetClientRect(hwnd_, &client);
        Layout(client.right, client.bottom);
        Invalidate();
        return 0;
      }
      if (drag_.index >= 0) {
        DragChild(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        drag_ = SChildDrag{};
        ReleaseCapture();
        return 0;
      }
      ForwardToPressedView(message, wParam, lParam);
      pressedView_ = nullptr;
      return 0;
    case WM_MOUSEMOVE:
      // A release the view's window took ends the press the frame passed on.
      if (!(wParam & MK_LBUTTON)) pressedView_ = nullptr;
      if (drag_.index >= 0) {
        DragChild(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      if (dock_.IsDragging()) {
        dock_.DragTo(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        Invalidate();
        return 0;
      }
      if (ForwardToPressedView(message, wParam, lParam)) return 0;
      if (menuBar_.OnMouseMove(measure_, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Invalidate();
      // An open popup lies over the tool bars: the buttons under it give no tip or prompt.
      OnToolHover(menuBar_.IsOpen() ? POINT{-1, -1} : POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      ShowMenuPrompt();
      // On a button: told when the pointer leaves the frame's own area (into a view or off the
      // window), which no move of the frame's reports.
      if (hoveredTool_ != 0) TrackMouseLeave(hwnd_);
      return 0;
    case WM_MOUSELEAVE:
      // Off the frame from a button: the button plain again, its tip gone, the idle message.
      HideToolTip();
      OnToolHoverCommand(0);
      return 0;
    case WM_TIMER:
      if (wParam == kTimeWatchTimer) {
        if (timeWatch_ && timeWatch_->Poll()) SendMessage(hwnd_, WM_TIMECHANGE, 0, 0);
        return 0;
      }
      // A timer of someone else's (a view's or a control's) is not the frame's to answer.
      if (wParam != kToolTipTimer) return DefWindowProc(hwnd_, message, wParam, lParam);
      KillTimer(hwnd_, kToolTipTimer);
      ShowHoveredToolTip();
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: a bar's drag ends where it started.
      if (dock_.IsDragging() && reinterpret_cast<HWND>(lParam) != hwnd_) {
        dock_.CancelDrag();
        Invalidate();
      }
      return 0;
    case WM_SETCURSOR:
      // The move arrows over a docked bar's grip.
      if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT) {
        POINT p{};
        if (GetCursorPos(&p) && ScreenToClient(hwnd_, &p) &&
            (dock_.IsDragging() || dock_.HitGrip(p) || dock_.HitMenuGrip(p))) {
          SetCursor(LoadSystemCursor(IDC_SIZEALL));
          return 1;
        }
      }
      return DefWindowProc(hwnd_, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: OnKey(message, wParam, lParam); return 0;
    case WM_KEYUP:
      if (CZrView* view = ActiveHostingView(); view && !menuBar_.IsOpen()) {
        LRESULT answer = 0;
        if (view->WindowProc(message, wParam, lParam, &answer)) return answer;
      }
      return DefWindowProc(hwnd_, message, wParam, lParam);
    case WM_COMMAND: {
      // One command's registry changes reach the hive in one rewrite.
      CRegistryWriteBatch writes;
      OnCommand(LOWORD(wParam));
      return 0;
    }
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case kMsgShowError: return postedErrors_ ? postedErrors_->OnShowErrorMessage(int(wParam), nullptr) : 1;
    case kMsgCloseViewer: CloseRequest(); return 1;
    case kMsgChannelReady:
      if (server_) {
        server_->ServePending([this](const SChannelMessage& m) { return DispatchViewerMessage(*this, m); });
        if (server_ && !closing_) WatchFileDescriptor(server_->Descriptor(), POLLIN, hwnd_, kMsgChannelReady);
      }
      return 0;
    case WM_MDIACTIVATE:
    case WM_MDIRESTORE:
    case kMsgMdiMaximize: {
      // The roots bring their child frames forward (and back from an icon) by their windows.
      const int child = ChildOfFrameWindow(reinterpret_cast<HWND>(wParam));
      if (child < 0) return 0;
      if (message == WM_MDIACTIVATE)
        client_.Activate(size_t(child));
      else if (message == WM_MDIRESTORE)
        client_.Restore(size_t(child));
      else
        client_.Maximize(size_t(child));
      SyncMenu();
      Invalidate();
      return 0;
    }
    case WM_MDIGETACTIVE: {
      const int active = client_.ActiveIndex();
      auto* view = active < 0 ? nullptr : dynamic_cast<CZrView*>(client_.Child(size_t(active)).view);
      return view ? reinterpret_cast<LRESULT>(view->GetFrameWindow()) : 0;
    }
    case kMsgChildFrameChanged: OnChildFrameChanged(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_CLOSE: {
      // The profile values kept at the close, in one rewrite.
      CRegistryWriteBatch writes;
      OnClose();
      return 0;
    }
    case WM_TIMECHANGE: return options_->OnTimeChange(wParam, lParam);
    case kMsgLanguageChanged: RefreshTexts(uint16_t(lParam)); return 0;
    case WM_DESTROY:
      dock_.DestroyWindows();
      if (server_) UnwatchFileDescriptor(server_->Descriptor());
      server_ = nullptr;
      if (toParent_) toParent_(kMsgSecondInstanceToParent, uint64_t(reinterpret_cast<uintptr_t>(hwnd_)), 0);
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
  }
}

void CMainFrame::AddModelessDialog(HWND dialog) {
  if (dialog && std::find(modeless_.begin(), modeless_.end(), dialog) == modeless_.end()) modeless_.push_back(dialog);
}

void CMainFrame::RemoveModelessDialog(HWND dialog) {
  modeless_.erase(std::remove(modeless_.begin(), modeless_.end(), dialog), modeless_.end());
}

void CMainFrame::UseTimeChangeWatch(std::unique_ptr<CTimeChangeWatch> watch) {
  timeWatch_ = std::move(watch);
  if (timeWatch_) timeWatch_->Poll();
}

void CMainFrame::Invalidate() {
  if (hwnd_ && IsWindow(hwnd_)) InvalidateRect(hwnd_, nullptr, true);
}

void CMainFrame::Layout(int width, int height) {
  const int bottom = statusVisible_ ? height - kStatusBarHeight : height;
  // The menu bar and the docked tool bars take the edges of what the status bar leaves; the
  // rest is the MDI client's.
  client_.Layout(dock_.Layout(measure_, RECT{0, 0, width, std::max(0, bottom)}));
}

void CMainFrame::Paint(CDC& dc, const RECT& client) {
  const SFrameLook& look = CurrentLook();
  CFont* font = StockFont(DEFAULT_GUI_FONT);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  Layout(client.right - client.left, client.bottom - client.top);
  dc.FillSolidRect(client, look.face);
  menuBar_.Draw(dc, look);
  // The line between the menu bar and the rest, on its inner side.
  const RECT& menu = menuBar_.Bounds();
  switch (menuBar_.Edge()) {
    case EMenuBarEdge::kBottom: dc.FillSolidRect(RECT{menu.left, menu.top, menu.right, menu.top + 1}, look.line); break;
    case EMenuBarEdge::kLeft:
      dc.FillSolidRect(RECT{menu.right - 1, menu.top, menu.right, menu.bottom}, look.line);
      break;
    case EMenuBarEdge::kRight:
      dc.FillSolidRect(RECT{menu.left, menu.top, menu.left + 1, menu.bottom}, look.line);
      break;
    default: dc.FillSolidRect(RECT{0, menu.bottom - 1, client.right, menu.bottom}, look.line); break;
  }
  // A graph view's own window is shown only for the active child while nothing the frame draws
  // (an open menu, a drop-down) lies over the children; otherwise the frame shows its image.
  const bool overlay = menuBar_.IsOpen() || (dropDown_ && dropDown_->GetCount() > 0);
  // The maximised active child's buttons end the menu bar; a minimised child's window hides.
  if (client_.IsActiveMaximized())
    for (EChildHit button : {EChildHit::kMinimize, EChildHit::kMaximize, EChildHit::kClose})
      CMDIClient::DrawButton(dc, look, MaximizedButtonRect(button), button, true);
  for (size_t i = 0; i < client_.GetCount(); ++i)
    if (auto* hosting = dynamic_cast<CZrView*>(client_.Child(i).view);
        hosting && client_.Child(i).state == EChildState::kMinimized)
      hosting->SetWindowShown(false);
  client_.Draw(dc, look, [&](CDC& d, size_t index, const RECT& content) {
    auto* view = dynamic_cast<CZrViewBase*>(client_.Child(index).view);
    if (auto* hosting = dynamic_cast<CZrView*>(view))
      hosting->SetWindowShown(!overlay && int(index) == client_.ActiveIndex());
    if (view) view->OnDraw(d, content, look);
  });
  // The docked bars over the children: a child moved partly out of the client area does not
  // cover them.
  dock_.Draw(dc, look);
  if (statusVisible_) statusBar_.Draw(dc, look, RECT{0, client.bottom - kStatusBarHeight, client.right, client.bottom});
  dock_.DrawDragOutline(dc, look);
  if (dropDown_ && dropDown_->GetCount() > 0) {
    const RECT first = dropDown_->GetButton(0).rect;
    const RECT last = dropDown_->GetButton(dropDown_->GetCount() - 1).rect;
    const RECT frame{first.left - 7, first.top - 3, last.right + 7, last.bottom + 3};
    dc.FillSolidRect(frame, look.line);
    dropDown_->Draw(dc, look);
  }
  menuBar_.DrawPopups(dc, look);
  if (old) dc.SelectObject(old);
}

void CMainFrame::SetStatusIndicators(uint16_t languageId) {
  std::vector<UINT> ids;
  for (int id : StatusIndicators(languageId)) ids.push_back(UINT(id));
  const CString text = statusBar_.GetPaneText(0);
  statusBar_.SetIndicators(ids);
  statusBar_.SetText(text);
  // Indicators with a language text show it; the message pane keeps its own.
  std::vector<SStatusPane> panes;
  for (size_t i = 0; i < statusBar_.GetCount(); ++i)
    panes.push_back({statusBar_.GetItemID(i), statusBar_.GetPaneText(i), 0});
  UpdateStatusBarTexts(panes, {});
  for (size_t i = 0; i < panes.size(); ++i) statusBar_.SetPaneText(i, panes[i].text);
  Invalidate();
}

void CMainFrame::SetStatusPaneText(size_t index, const CString& text, bool update) {
  if (!statusBar_.SetPaneText(index, text)) return;
  Invalidate();
  if (update && hwnd_) UpdateWindow(hwnd_);
}

UINT CMainFrame::CurrentMenuId() const {
  if (const auto* child = dynamic_cast<const CFrameChildDocument*>(client_.ActiveDocument());
      child && child->GetChildMenuId())
    return child->GetChildMenuId();
  if (ActiveSheetView()) return kSheetViewTemplateId;
  if (ActiveCircularView()) return kCircularViewTemplateId;
  if (ActiveListView()) return kListViewTemplateId;
  if (ActiveDualChild()) return kDualDocTemplateId;
  return ActiveDataDoc() ? kMenuDisplayDocument : kMenuMainFrame;
}

void CMainFrame::SyncMenu() {
  auto* child = dynamic_cast<CFrameChildDocument*>(client_.ActiveDocument());
  CMenu* childMenu = child ? child->GetChildMenu() : nullptr;
  CMenu* wanted = childMenu              ? childMenu
                  : ActiveSheetView()    ? &sheetMenu_
                  : ActiveCircularView() ? &circularMenu_
                  : ActiveListView()     ? &listMenu_
                  : ActiveDataDoc()      ? &documentMenu_
                  : ActiveDualChild()    ? &dualMenu_
                                         : &mainMenu_;
  if (menuBar_.GetMenu() != wanted) {
    menuBar_.SetMenu(wanted);
    menuBar_.Layout(measure_, hwnd_ ? [this] {
      RECT r{};
      GetClientRect(hwnd_, &r);
      return int(r.right);
    }()
                                    : 0);
  }
}

void CMainFrame::PrepareMenu(SMenuItem& popup) {
  // The recent files stand where the "Recent File" item is: "&1 name" up to "&8 name", or that
  // item greyed when the list is empty.
  auto& items = popup.items;
  auto first = std::find_if(items.begin(), items.end(), [](const SMenuItem& i) {
    return !i.popup && i.id >= kCmdRecentFileFirst && i.id < kCmdRecentFileFirst + kRecentFileCount;
  });
  if (first != items.end()) {
    auto last = std::find_if(first, items.end(), [](const SMenuItem& i) {
      return i.popup || i.id < kCmdRecentFileFirst || i.id >= kCmdRecentFileFirst + kRecentFileCount;
    });
    const auto at = items.erase(first, last) - items.begin();
    std::vector<SMenuItem> entries;
    if (recent_.Paths().empty()) {
      // The placeholder keeps its language key, so that it is captioned in the current
      // language now and at every switch; the file entries have none.
      SMenuItem placeholder = MenuCommand(kCmdRecentFileFirst, u"Recent File");
      placeholder.key.Format(u"%u#%u", CurrentMenuId(), kCmdRecentFileFirst);
      CString text;
      if (CMLLanguageManager::GetInstance()->GetMenuText(placeholder.key, &text)) placeholder.text = text;
      placeholder.enabled = false;
      entries.push_back(placeholder);
    }
    for (size_t i = 0; i < recent_.Paths().size(); ++i) {
      // A '&' of the path is shown as itself, not as a mnemonic mark.
      CString shown = recent_.Paths()[i];
      shown.Replace(u"&", u"&&");
      CString text;
      text.Format(u"&%d %s", int(i + 1), shown.c_str());
      entries.push_back(MenuCommand(kCmdRecentFileFirst + UINT(i), text.c_str()));
    }
    items.insert(items.begin() + at, entries.begin(), entries.end());
  }
  FillWindowList(popup);
  UpdatePopupItems(popup, [this](CCmdUI& ui) {
    if (ui.m_nID == kCmdRecentFileFirst && recent_.Paths().empty()) return;  // stays greyed
    UpdateCommand(ui);
  });
}

CViewerDoc* CMainFrame::ActiveDataDoc() const { return dynamic_cast<CViewerDoc*>(client_.ActiveDocument()); }

bool CMainFrame::FrameHandles(UINT id) const {
  if (id >= kCmdRecentFileFirst && id < kCmdRecentFileFirst + kRecentFileCount) return true;
  if (id >= kCmdFirstWindow && id < kCmdFirstWindow + kWindowListCount) return true;
  if (CDisplayOptions::Handles(id) || CViewCommands::Handles(id)) return true;
  switch (id) {
    case kCmdSuperimposedDisplay:
    case kCmdIntegrationDataOpen:
    case kCmdFileClose:
    case kCmdAppExit:
    case kCmdWindowCascade:
    case kCmdWindowTile:
    case kCmdWindowArrange:
    case kCmdNextWindow:
    case kCmdViewStatusBar: return true;
    default: return false;
  }
}

void CMainFrame::FrameUpdate(CCmdUI& ui) const {
  if (CDisplayOptions::Handles(ui.m_nID)) {
    options_->OnUpdate(ui);
    return;
  }
  if (CViewCommands::Handles(ui.m_nID)) {
    viewCommands_->OnUpdate(ui);
    return;
  }
  if (ui.m_nID >= kCmdFirstWindow && ui.m_nID < kCmdFirstWindow + kWindowListCount) {
    const size_t n = ui.m_nID - kCmdFirstWindow;
    ui.Enable(n < client_.GetCount());
    ui.SetCheck(n < client_.GetCount() && int(n) == client_.ActiveIndex());
    return;
  }
  switch (ui.m_nID) {
    case kCmdSuperimposedDisplay: {
      const int kind = GetDocumentKind(client_.ActiveDocument());
      ui.Enable(kind >= kDocKindDisplay && kind <= 0x1F);
      return;
    }
    case kCmdFileClose:
    case kCmdWindowCascade:
    case kCmdWindowTile: ui.Enable(client_.GetCount() > 0); return;
    case kCmdWindowArrange: {
      bool icons = false;
      for (size_t i = 0; i < client_.GetCount(); ++i) icons |= client_.Child(i).state == EChildState::kMinimized;
      ui.Enable(icons);
      return;
    }
    case kCmdViewStatusBar: ui.SetCheck(statusVisible_); return;
    default: ui.Enable(true); return;
  }
}

void CMainFrame::AddCommandHandler(UINT id, CommandRunner run, CommandStater update) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.id == id; }),
                  handlers_.end());
  if (run) handlers_.push_back({id, std::move(run), std::move(update)});
}

const CMainFrame::SCommandHandler* CMainFrame::FindHandler(UINT id) const {
  for (const SCommandHandler& h : handlers_)
    if (h.id == id) return &h;
  return nullptr;
}

bool CMainFrame::ReplaceMenuItem(UINT id, const SMenuItem& replacement) {
  bool replaced = false;
  for (CMenu* menu : {&mainMenu_, &documentMenu_, &sheetMenu_, &circularMenu_, &listMenu_}) {
    if (SMenuItem* item = menu->FindCommand(id)) {
      const CString key = item->key;
      *item = replacement;
      if (!key.IsEmpty()) item->key = key;
      replaced = true;
    }
  }
  menuBar_.Close();
  Invalidate();
  return replaced;
}

bool CMainFrame::UseLanguageMenu(bool languageFileLoaded) {
  CMLMenuManager* menus = CMLMenuManager::GetInstance();
  const SMenuItem* popup = menus->LanguagePopup();
  if (!popup || !ReplaceMenuItem(kCmdLanguage, *popup)) return false;
  for (const SMenuItem& item : popup->items) {
    if (!item.enabled) continue;  // past the command range: listed, never chosen
    AddCommandHandler(
        item.id,
        [this, languageFileLoaded](UINT command) {
          SLanguageHooks hooks;
          hooks.setStatusPaneText = [this](const CString& text) { SetStatusPaneText(0, text, false); };
          hooks.notifyPanels = [this] {
            if (analysisPanels_) analysisPanels_->OnLanguageChanged(viewCommands_->FindTopDataDoc());
            if (learningPanel_) learningPanel_->Notify(295, nullptr);
          };
          hooks.frameLanguageChanged = [this](uint32_t, LANGID locale) {
            if (hwnd_ && IsWindow(hwnd_))
              SendMessage(hwnd_, kMsgLanguageChanged, 0, LPARAM(locale));
            else
              RefreshTexts(locale);
          };
          // Screens that re-title themselves on the switch give their title to their view's
          // parent, this window: it keeps its own caption.
          const CString caption = hwnd_ ? GetWindowTextString(hwnd_) : CString();
          OnLanguageCommand(command, languageFileLoaded, hooks);
          if (hwnd_ && IsWindow(hwnd_) && GetWindowTextString(hwnd_) != caption) SetWindowText(hwnd_, caption.c_str());
        },
        [](CCmdUI& ui) {
          const int current = CMLLanguageManager::GetInstance()->GetCurrentLanguageIndex();
          ui.SetCheck(current >= 0 && ui.m_nID == kFirstLanguageCommand + UINT(current));
        });
  }
  menus->RetranslateMenus();
  RefreshTexts(LANGIDFROMLCID(GetThreadLocale()));
  return true;
}

void CMainFrame::RefreshTexts(uint16_t locale) {
  CMLMenuManager::GetInstance()->RetranslateMenus();
  SetStatusIndicators(locale);
  for (CToolBar* bar : {&mainBar_, &searchBar_, &superimposedBar_, &yGridBar_, &xGridBar_}) SetCommandToolTips(*bar);
  SetDockTitles();
  menuBar_.Close();
  if (hwnd_ && IsWindow(hwnd_)) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    Layout(client.right, client.bottom);
  }
  Invalidate();
}

void CMainFrame::OnProgressShowing(bool shown) {
  // The floating panels hide while the dialog shows; the frame has none of its own yet.
  progressShowing_ = shown;
  Invalidate();
}

void CMainFrame::UpdateCommand(CCmdUI& ui) {
  // A command nobody carries out is shown disabled.
  if (!RouteUpdate(ui)) ui.Enable(false);
}

bool CMainFrame::IsCommandRouted(UINT id) {
  CCmdUI ui(id);
  return RouteUpdate(ui);
}

bool CMainFrame::RouteUpdate(CCmdUI& ui) {
  if (UpdateDualDisplayCommand(client_, ui)) return true;
  if (CViewerGraphView* view = ActiveGraphView(); view && CViewerGraphView::Handles(ui.m_nID)) {
    view->OnUpdateCommand(ui);
    return true;
  }
  if (CViewerCircularView* view = ActiveCircularView(); view && CViewerCircularView::Handles(ui.m_nID)) {
    view->OnUpdateCommand(ui);
    return true;
  }
  if (CViewerSheetView* view = ActiveSheetView(); view && CViewerSheetView::Handles(ui.m_nID)) {
    view->OnUpdateCommand(ui);
    return true;
  }
  if (CViewerListView* view = ActiveListView(); view && view->GetListRoot() && CViewerListView::Handles(ui.m_nID)) {
    view->OnUpdateCommand(ui);
    return true;
  }
  if (CViewerDoc* doc = ActiveDataDoc(); doc && CViewerDoc::HandlesCommand(ui.m_nID)) {
    doc->OnUpdateCmdUI(ui);
    return true;
  }
  if (auto* child = dynamic_cast<CFrameChildDocument*>(client_.ActiveDocument());
      child && child->HandlesCommand(ui.m_nID)) {
    child->OnUpdateCmdUI(ui);
    return true;
  }
  if (const SCommandHandler* handler = FindHandler(ui.m_nID)) {
    ui.Enable(true);
    if (handler->update) handler->update(ui);
    return true;
  }
  if (FrameHandles(ui.m_nID)) {
    ui.Enable(true);
    FrameUpdate(ui);
    return true;
  }
  return false;
}

bool CMainFrame::OnCommand(UINT id) {
  CCmdUI state(id);
  UpdateCommand(state);
  if (!state.IsEnabled()) return false;
  if (CViewerGraphView* view = ActiveGraphView(); view && view->OnCommand(id)) {
    Invalidate();
    return true;
  }
  if (RunDualDisplayCommand(client_, id)) {
    Invalidate();
    return true;
  }
  if (CViewerCircularView* view = ActiveCircularView(); view && view->OnCommand(id)) {
    Invalidate();
    return true;
  }
  if (CViewerSheetView* view = ActiveSheetView(); view && view->OnCommand(id)) {
    Invalidate();
    return true;
  }
  if (CViewerListView* view = ActiveListView(); view && view->OnCommand(id)) {
    Invalidate();
    return true;
  }
  if (CViewerDoc* doc = ActiveDataDoc(); doc && doc->OnCmdMsg(id)) {
    Invalidate();
    return true;
  }
  if (auto* child = dynamic_cast<CFrameChildDocument*>(client_.ActiveDocument());
      child && child->HandlesCommand(id) && child->OnCmdMsg(id)) {
    Invalidate();
    return true;
  }
  if (const SCommandHandler* handler = FindHandler(id)) {
    const CommandRunner run = handler->run;  // the handler may replace itself
    run(id);
    Invalidate();
    return true;
  }
  if (id >= kCmdRecentFileFirst && id < kCmdRecentFileFirst + kRecentFileCount) {
    const size_t index = id - kCmdRecentFileFirst;
    if (index >= recent_.Paths().size()) return false;
    const CString path = recent_.Paths()[index];
    // A recent file that cannot be opened any more leaves the list.
    if (OpenDocumentFile(path, true) == EOpenResult::kFailed) recent_.Remove(index);
    return true;
  }
  if (id >= kCmdFirstWindow && id < kCmdFirstWindow + kWindowListCount) {
    const size_t index = id - kCmdFirstWindow;
    if (index >= client_.GetCount()) return false;
    // An icon chosen from the list comes back at its place.
    if (client_.Child(index).state == EChildState::kMinimized) client_.Restore(index);
    client_.Activate(index);
    SyncMenu();
    Invalidate();
    return true;
  }
  if (options_->OnCommand(id) || viewCommands_->OnCommand(id)) {
    SyncMenu();
    Invalidate();
    return true;
  }
  switch (id) {
    case kCmdSuperimposedDisplay: OnSuperimposedDisplay(); break;
    case kCmdIntegrationDataOpen: OnIntegrationDataOpen(); break;
    case kCmdFileClose:
      // A close while the graph window shows its print preview only leaves the preview.
      if (CZrView* view = ActiveZrView(); view && view->OnClosePreview()) break;
      if (const int active = ActiveDocument(); active >= 0)
        CloseDocument(size_t(active));
      else if (const int child = client_.ActiveIndex(); child >= 0)
        CloseChild(size_t(child));  // one of the frame's further documents
      return true;
    case kCmdAppExit: PostMessage(hwnd_, WM_CLOSE, 0, 0); return true;
    case kCmdWindowCascade: client_.Cascade(); break;
    case kCmdWindowTile: client_.Tile(); break;
    case kCmdWindowArrange: client_.ArrangeIcons(); break;
    case kCmdNextWindow:
      // While a print preview is shown the windows stay as they are.
      if (!IsAnyPreviewShown()) client_.ActivateNext();
      break;
    case kCmdViewStatusBar: statusVisible_ = !statusVisible_; break;
    default: return false;
  }
  SyncMenu();
  Invalidate();
  return true;
}

void CMainFrame::OnIdle() {
  viewCommands_->UpdateGridButtons();
  const CommandUpdater update = [this](CCmdUI& ui) { UpdateCommand(ui); };
  bool changed = mainBar_.UpdateButtons(update);
  changed |= searchBar_.UpdateButtons(update);
  changed |= superimposedBar_.UpdateButtons(update);
  if (changed) {
    Invalidate();
    dock_.RedrawFloating();
  }
}

void CMainFrame::ToggleDropDown(const SToolButton& button) {
  CToolBar* bar = button.id == UINT(kYGridButton) ? &yGridBar_ : button.id == UINT(kXGridButton) ? &xGridBar_ : nullptr;
  // A drop-down bar is shown only while it is open: its buttons take clicks only then.
  if (dropDown_) dropDown_->SetVisible(false);
  if (!bar || bar == dropDown_) {
    dropDown_ = nullptr;
    Invalidate();
    return;
  }
  dropDown_ = bar;
  bar->SetVisible(true);
  // Under its button, its items' states asked as it opens.
  const int width = 12 + int(bar->GetCount()) * 23;
  bar->Layout(measure_, POINT{button.rect.left, button.rect.bottom + 2}, width);
  bar->UpdateButtons([this](CCmdUI& ui) { UpdateCommand(ui); });
  Invalidate();
}

void CMainFrame::OnFloatingButton(const SToolButton& button) {
  if (button.dropDownText.IsEmpty()) {
    PostMessage(hwnd_, WM_COMMAND, WPARAM(button.id), 0);
    return;
  }
  // The drop-down is drawn by the frame: it opens on the frame just below the floating window,
  // under the button's column, where the window does not cover it.
  SToolButton placed = button;
  RECT window{};
  if (HWND floating = dock_.FloatingWindow(&mainBar_); floating && GetWindowRect(floating, &window)) {
    POINT corner{button.rect.left, button.rect.top};
    ClientToScreen(floating, &corner);
    POINT below{corner.x, window.bottom};
    ScreenToClient(hwnd_, &below);
    const int height = button.rect.bottom - button.rect.top;
    placed.rect = RECT{below.x, below.y - height - 2, below.x + (button.rect.right - button.rect.left), below.y - 2};
  }
  ToggleDropDown(placed);
}

void CMainFrame::SetDockTitles() {
  // The text of the bar's View menu item, without its marks.
  const auto find = [](const std::vector<SMenuItem>& items, UINT id, CString& text, const auto& self) -> bool {
    for (const SMenuItem& item : items) {
      if (!item.popup && item.id == id) {
        text = MenuTextShown(item.text);
        return true;
      }
      if (item.popup && self(item.items, id, text, self)) return true;
    }
    return false;
  };
  const std::pair<const CToolBar*, UINT> bars[] = {
      {&mainBar_, 59392}, {&searchBar_, 30486}, {&superimposedBar_, 30487}};
  for (const auto& [bar, id] : bars) {
    CString text;
    if (find(mainMenu_.Popups(), id, text, find) && !text.IsEmpty()) dock_.SetTitle(bar, text);
  }
}

void CMainFrame::OnToolHover(POINT p) {
  UINT command = 0;
  std::vector<const CToolBar*> bars;
  if (dropDown_) bars.push_back(dropDown_);
  for (const CToolBar* bar : {&mainBar_, &searchBar_, &superimposedBar_})
    if (bar->IsVisible() && !dock_.IsFloating(bar)) bars.push_back(bar);
  // Disabled buttons have their tips and prompts too.
  for (const CToolBar* bar : bars) {
    for (size_t i = 0; i < bar->GetCount() && command == 0; ++i) {
      const SToolButton& button = bar->GetButton(i);
      if (button.id != ID_SEPARATOR && PtInRect(&button.rect, p)) command = button.id;
    }
    if (command != 0) break;
  }
  OnToolHoverCommand(command);
}

void CMainFrame::OnToolHoverCommand(UINT command) {
  if (command == hoveredTool_) return;
  // The button under the pointer is drawn hot, the one it left plain again.
  bool floatingChanged = false;
  for (CToolBar* bar : {&mainBar_, &searchBar_, &superimposedBar_}) {
    if (!bar->SetHotCommand(command)) continue;
    if (dock_.IsFloating(bar)) {
      floatingChanged = true;
    } else if (hwnd_ && IsWindow(hwnd_)) {
      const RECT bounds = bar->Bounds();
      InvalidateRect(hwnd_, &bounds, true);
    }
  }
  if (floatingChanged) dock_.RedrawFloating();
  // Each new button starts the delay again; the tip of the one before goes at once.
  if (toolTip_) toolTip_->Show(0);
  KillTimer(hwnd_, kToolTipTimer);
  hoveredTool_ = command;
  CString prompt;
  if (command != 0) {
    GetCommandPrompt(command, &prompt);  // nothing when the string table has no text
    SetTimer(hwnd_, kToolTipTimer, kToolTipDelayMs, nullptr);
  } else {
    // Off the buttons the message pane shows the idle message again.
    prompt = u"Ready";
    LoadLangString(57345, &prompt);
  }
  SetStatusPaneText(0, prompt, true);
}

void CMainFrame::ShowMenuPrompt() {
  if (!menuBar_.IsOpen()) {
    if (!menuPrompted_) return;
    menuPrompted_ = false;
    promptedMenuCommand_ = 0;
    CString ready = u"Ready";
    LoadLangString(57345, &ready);
    SetStatusPaneText(0, ready, true);
    return;
  }
  const UINT command = menuBar_.HotCommand();
  if (menuPrompted_ && command == promptedMenuCommand_) return;
  menuPrompted_ = true;
  promptedMenuCommand_ = command;
  // A popup title, a separator or no item: the idle message.
  CString prompt = u"Ready";
  if (command != 0)
    GetCommandPrompt(command, &prompt);
  else
    LoadLangString(57345, &prompt);
  SetStatusPaneText(0, prompt, true);
}

void CMainFrame::ShowHoveredToolTip() {
  if (hoveredTool_ == 0) return;
  CString tip;
  for (const CToolBar* bar : {dropDown_, static_cast<CToolBar*>(&mainBar_), &searchBar_, &superimposedBar_}) {
    const int index = bar ? bar->CommandToIndex(hoveredTool_) : -1;
    if (index < 0) continue;
    tip = bar->GetButton(size_t(index)).toolTip;
    break;
  }
  if (tip.IsEmpty()) return;
  if (!toolTip_) toolTip_ = std::make_unique<CToolTip>(nullptr);
  toolTip_->Create();
  toolTip_->SetText(tip);
  toolTip_->Show(1);
}

void CMainFrame::HideToolTip() {
  KillTimer(hwnd_, kToolTipTimer);
  if (toolTip_) toolTip_->Show(0);
}

void CMainFrame::OnMouseDown(POINT p, WPARAM keys) {
  HideListSubWindows();
  UINT command = 0;
  if (dropDown_) {
    // A click in the open drop-down bar chooses its item; any click closes it, and one on its
    // own button does nothing else.
    CToolBar* open = dropDown_;
    dropDown_ = nullptr;
    Invalidate();
    const int item = open->HitTest(p);
    open->SetVisible(false);
    if (item >= 0) {
      PostMessage(hwnd_, WM_COMMAND, WPARAM(open->GetButton(size_t(item)).id), 0);
      return;
    }
    const int index = mainBar_.HitTest(p);
    const UINT own = open == &yGridBar_ ? UINT(kYGridButton) : UINT(kXGridButton);
    if (index >= 0 && mainBar_.GetButton(size_t(index)).id == own) return;
    RECT r{};
    for (size_t i = 0; i < open->GetCount(); ++i) {
      const RECT& b = open->GetButton(i).rect;
      if (i == 0) r = b;
      r.right = std::max(r.right, b.right);
    }
    if (p.x >= r.left - 6 && p.x < r.right + 6 && p.y >= r.top - 2 && p.y < r.bottom + 2) return;
  }
  if (menuBar_.OnMouseDown(measure_, p, command)) {
    Invalidate();
    ShowMenuPrompt();
    if (command) PostMessage(hwnd_, WM_COMMAND, WPARAM(command), 0);
    return;
  }
  if (CToolBar* bar = dock_.HitGrip(p)) {
    dock_.BeginDrag(bar, p);
    SetCapture(hwnd_);
    return;
  }
  if (dock_.HitMenuGrip(p)) {
    dock_.BeginMenuDrag(p);
    SetCapture(hwnd_);
    return;
  }
  for (const CToolBar* bar : {&mainBar_, &searchBar_, &superimposedBar_}) {
    if (dock_.IsFloating(bar)) continue;
    const int index = bar->HitTest(p);
    if (index < 0) continue;
    const SToolButton& button = bar->GetButton(size_t(index));
    if (button.dropDownText.IsEmpty())
      PostMessage(hwnd_, WM_COMMAND, WPARAM(button.id), 0);
    else
      ToggleDropDown(button);
    return;
  }
  if (client_.IsActiveMaximized()) {
    for (EChildHit button : {EChildHit::kMinimize, EChildHit::kMaximize, EChildHit::kClose}) {
      if (PtInRect(MaximizedButtonRect(button), p)) {
        OnChildButton(size_t(client_.ActiveIndex()), button);
        return;
      }
    }
  }
  const SChildHit hit = client_.HitTestPart(p);
  if (hit.index < 0) return;
  const size_t child = size_t(hit.index);
  if (hit.index != client_.ActiveIndex()) {
    client_.Activate(child);
    SyncMenu();
    Invalidate();
  }
  switch (hit.part) {
    case EChildHit::kMinimize:
    case EChildHit::kMaximize:
    case EChildHit::kClose: OnChildButton(child, hit.part); return;
    case EChildHit::kContent: ForwardToView(child, WM_LBUTTONDOWN, keys, p); return;
    case EChildHit::kNone: return;
    default: break;
  }
  // The caption moves the child and an edge sizes it while the button is held; an icon stays.
  if (client_.Child(child).state != EChildState::kNormal) return;
  drag_ = SChildDrag{hit.index, hit.part, p, client_.Child(child).rect};
  SetCapture(hwnd_);
}

void CMainFrame::OnDoubleClick(POINT p, WPARAM keys) {
  const SChildHit hit = client_.HitTestPart(p);
  if (hit.index >= 0 && hit.part == EChildHit::kCaption) {
    menuBar_.Close();
    const size_t child = size_t(hit.index);
    client_.Activate(child);
    if (client_.Child(child).state == EChildState::kMinimized)
      client_.Restore(child);
    else
      client_.ToggleMaximize(child);
    SyncMenu();
    Invalidate();
    return;
  }
  OnMouseDown(p, keys);
}

void CMainFrame::OnChildButton(size_t index, EChildHit button) {
  if (index >= client_.GetCount()) return;
  const EChildState state = client_.Child(index).state;
  switch (button) {
    case EChildHit::kMinimize:
      if (state == EChildState::kMinimized)
        client_.Restore(index);
      else
        client_.Minimize(index);
      break;
    case EChildHit::kMaximize:
      if (state == EChildState::kMaximized)
        client_.Restore(index);
      else
        client_.Maximize(index);
      break;
    case EChildHit::kClose:
      // The close of a child whose view shows its print preview only leaves the preview.
      if (auto* view = dynamic_cast<CZrView*>(client_.Child(index).view); view && view->OnClosePreview()) break;
      CloseChild(index);
      return;
    default: return;
  }
  SyncMenu();
  Invalidate();
}

void CMainFrame::DragChild(POINT p) {
  if (drag_.index < 0 || size_t(drag_.index) >= client_.GetCount()) return;
  const int dx = p.x - drag_.start.x, dy = p.y - drag_.start.y;
  RECT r = drag_.rect;
  switch (drag_.part) {
    case EChildHit::kCaption: r = OffsetRect(r, dx, dy); break;
    case EChildHit::kLeft: r.left += dx; break;
    case EChildHit::kRight: r.right += dx; break;
    case EChildHit::kTop: r.top += dy; break;
    case EChildHit::kBottom: r.bottom += dy; break;
    case EChildHit::kTopLeft: r.left += dx, r.top += dy; break;
    case EChildHit::kTopRight: r.right += dx, r.top += dy; break;
    case EChildHit::kBottomLeft: r.left += dx, r.bottom += dy; break;
    case EChildHit::kBottomRight: r.right += dx, r.bottom += dy; break;
    default: return;
  }
  // A left or top edge dragged past the smallest size stops there instead of pushing the child.
  if (r.right - r.left < kChildMinWidth && r.left != drag_.rect.left) r.left = r.right - kChildMinWidth;
  if (r.bottom - r.top < kChildMinHeight && r.top != drag_.rect.top) r.top = r.bottom - kChildMinHeight;
  // The caption stays reachable: never above the area's top.
  const RECT& area = client_.Area();
  if (drag_.part == EChildHit::kCaption && r.top < area.top) r = OffsetRect(r, 0, area.top - r.top);
  if (r.top < area.top && drag_.part != EChildHit::kCaption) r.top = area.top;
  client_.SetChildRect(size_t(drag_.index), r);
  Invalidate();
}

RECT CMainFrame::MaximizedButtonRect(EChildHit button) const {
  if (!client_.IsActiveMaximized()) return RECT{};
  const RECT& area = client_.Area();
  const RECT& menu = menuBar_.Bounds();
  // At the end of a menu bar along the top or bottom; at the foot of one at a side.
  if (menuBar_.Edge() == EMenuBarEdge::kLeft || menuBar_.Edge() == EMenuBarEdge::kRight)
    return CMDIClient::ButtonRectIn(RECT{menu.left, menu.bottom - kMenuBarHeight, menu.right, menu.bottom - 1}, button);
  const int top = menuBar_.Edge() == EMenuBarEdge::kBottom ? menu.top + 1 : menu.top;
  return CMDIClient::ButtonRectIn(RECT{area.left, top, area.right, top + kMenuBarHeight - 1}, button);
}

int CMainFrame::ChildOfFrameWindow(HWND frameWindow) const {
  if (!frameWindow) return -1;
  for (size_t i = 0; i < client_.GetCount(); ++i)
    if (auto* view = dynamic_cast<CZrView*>(client_.Child(i).view); view && view->GetFrameWindow() == frameWindow)
      return int(i);
  return -1;
}

void CMainFrame::OnChildFrameChanged(HWND frameWindow) {
  const int child = ChildOfFrameWindow(frameWindow);
  if (child < 0) return;
  // A child frame window maximised by someone else (a print preview) maximises its child; when
  // it is restored, the child goes back to the state it had before.
  const bool zoomed = IsZoomed(frameWindow);
  const auto it = windowMaximized_.find(frameWindow);
  if (zoomed && it == windowMaximized_.end()) {
    windowMaximized_[frameWindow] = client_.Child(size_t(child)).state;
    client_.Activate(size_t(child));
    client_.Maximize(size_t(child));
  } else if (!zoomed && it != windowMaximized_.end()) {
    const EChildState before = it->second;
    windowMaximized_.erase(it);
    if (before == EChildState::kNormal) client_.Restore(size_t(child));
    if (before == EChildState::kMinimized) client_.Minimize(size_t(child));
  } else {
    return;
  }
  SyncMenu();
  Invalidate();
}

bool CMainFrame::IsAnyPreviewShown() const {
  if (printPreview_) return true;
  for (size_t i = 0; i < client_.GetCount(); ++i)
    if (auto* view = dynamic_cast<CZrView*>(client_.Child(i).view); view && view->GetPreview()) return true;
  return false;
}

CString CMainFrame::WindowListName(size_t index) const {
  if (index >= client_.GetCount()) return CString();
  const SChildFrame& child = client_.Child(index);
  bool shared = child.title.IsEmpty();
  for (size_t i = 0; i < client_.GetCount() && !shared; ++i)
    shared = i != index && client_.Child(i).title == child.title;
  if (!shared || !child.document) return child.title;
  // Two files of the same batch title their windows alike: the file's name tells them apart, or
  // its whole path when files of the same name in two folders do.
  const auto fileOf = [](const CDocument* doc) {
    const CString path = doc ? doc->GetPathName() : CString();
    return path.Mid(path.ReverseFind(u'/') + 1);
  };
  CString file = fileOf(child.document);
  if (file.IsEmpty()) return child.title;
  for (size_t i = 0; i < client_.GetCount(); ++i) {
    const SChildFrame& other = client_.Child(i);
    if (i != index && other.document != child.document && other.title == child.title && fileOf(other.document) == file)
      file = child.document->GetPathName();
  }
  CString name;
  name.Format(child.title.IsEmpty() ? u"%s%s" : u"%s (%s)", child.title.c_str(), file.c_str());
  return name;
}

void CMainFrame::FillWindowList(SMenuItem& popup) const {
  auto& items = popup.items;
  const auto isEntry = [](const SMenuItem& i) {
    return !i.popup && i.id >= kCmdFirstWindow && i.id < kCmdFirstWindow + kWindowListCount;
  };
  // The list made the last time goes, with the separator before it.
  const auto first = std::find_if(items.begin(), items.end(), isEntry);
  if (first != items.end()) {
    auto from = first;
    if (from != items.begin() && std::prev(from)->separator) --from;
    items.erase(from, items.end());
  }
  const bool windowMenu =
      std::any_of(items.begin(), items.end(), [](const SMenuItem& i) { return !i.popup && i.id == kCmdWindowCascade; });
  if (!windowMenu || client_.GetCount() == 0) return;
  items.push_back(MenuSeparator());
  for (size_t i = 0; i < client_.GetCount() && i < kWindowListCount; ++i) {
    // A '&' of the name is shown as itself, not as a mnemonic mark.
    CString shown = WindowListName(i);
    shown.Replace(u"&", u"&&");
    CString text;
    text.Format(u"&%d %s", int(i + 1), shown.c_str());
    items.push_back(MenuCommand(kCmdFirstWindow + UINT(i), text.c_str()));
  }
}

bool CMainFrame::ForwardToView(size_t child, UINT message, WPARAM wParam, POINT p) {
  auto* view = dynamic_cast<CZrView*>(client_.Child(child).view);
  if (!view || !view->GetSafeHwnd()) return false;
  const RECT content = CMDIClient::ContentRect(client_.Child(child));
  if (p.x < content.left || p.x >= content.right || p.y < content.top || p.y >= content.bottom) return false;
  // The window lies over the content from now on, so what follows the press (moves, the
  // release, the root's capture) goes to the window itself.
  view->PlaceWindow(hwnd_, nullptr, content);
  view->SetWindowShown(true);
  const LPARAM at = MAKELPARAM(p.x - content.left, p.y - content.top);
  pressedView_ = view->GetSafeHwnd();
  SendMessage(view->GetSafeHwnd(), message, wParam, at);
  return true;
}

bool CMainFrame::ForwardToPressedView(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!pressedView_ || !IsWindow(pressedView_)) return false;
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd_, &p);
  ScreenToClient(pressedView_, &p);
  SendMessage(pressedView_, message, wParam, MAKELPARAM(uint16_t(p.x), uint16_t(p.y)));
  return true;
}

CZrView* CMainFrame::ActiveHostingView() const {
  const int active = client_.ActiveIndex();
  return active < 0 ? nullptr : dynamic_cast<CZrView*>(client_.Child(size_t(active)).view);
}

void CMainFrame::OnDropFiles(HDROP drop) {
  menuBar_.Close();
  HideListSubWindows();
  // The paths first, then the opens: an open may show a box that runs the queue.
  std::vector<CString> paths;
  const uint32_t count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t length = DragQueryFile(drop, i, nullptr, 0);
    std::u16string path(size_t(length) + 1, u'\0');
    const uint32_t copied = DragQueryFile(drop, i, path.data(), length + 1);
    path.resize(std::min(copied, length));
    if (!path.empty()) paths.push_back(CString(path));
  }
  DragFinish(drop);
  for (const CString& path : paths) OpenDocumentFile(path, true);
}

void CMainFrame::OnKey(UINT message, WPARAM vk, LPARAM lParam) {
  UINT command = 0;
  if (menuBar_.IsOpen()) {
    if (menuBar_.OnKey(measure_, int(vk), command)) Invalidate();
    ShowMenuPrompt();
    if (command) PostMessage(hwnd_, WM_COMMAND, WPARAM(command), 0);
    return;
  }
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (message == WM_KEYDOWN && control && (vk == VK_F6 || vk == VK_TAB) && IsAnyPreviewShown()) return;
  if (message == WM_KEYDOWN && control && vk == VK_F4) {
    // Ctrl+F4 closes the active child frame (a preview shown in it only ends).
    if (const int active = client_.ActiveIndex(); active >= 0) OnChildButton(size_t(active), EChildHit::kClose);
    return;
  }
  // The graph view sees a key before translation: its open in-place edit takes the Ctrl keys.
  if (CViewerGraphView* graph = message == WM_KEYDOWN ? ActiveGraphView() : nullptr;
      graph && graph->PreTranslateKey(uint32_t(vk), (GetKeyState(VK_CONTROL) & 0x8000) != 0))
    return;
  MSG msg;
  msg.hwnd = hwnd_;
  msg.message = message;
  msg.wParam = vk;
  // A document window of the frame's further documents with a menu of its own takes the
  // documents' keys of its own menu's commands (Ctrl+P prints it).
  auto* child = dynamic_cast<CFrameChildDocument*>(client_.ActiveDocument());
  CMenu* childMenu = child && child->GetChildMenuId() != 0 ? child->GetChildMenu() : nullptr;
  const CAcceleratorTable childKeys =
      childMenu ? ChildWindowAccelerators(*childMenu) : CAcceleratorTable(std::vector<ACCEL>{});
  const CAcceleratorTable& keys = ActiveDataDoc()     ? documentKeys_
                                  : childMenu         ? childKeys
                                  : ActiveDualChild() ? dualKeys_
                                                      : mainKeys_;
  if (const UINT id = acceleratorsDetached_ ? 0 : keys.TranslateKey(msg)) {
    PostMessage(hwnd_, WM_COMMAND, WPARAM(id), 0);
    return;
  }
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  if (message == WM_SYSKEYDOWN && alt && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
    if (menuBar_.OnMnemonic(measure_, char16_t(vk))) Invalidate();
    ShowMenuPrompt();
    return;
  }
  // The keys the frame has no use for go to the active view (the views that take keys pass
  // them to their roots).
  if (message == WM_KEYDOWN) {
    if (CZrView* view = ActiveHostingView()) {
      LRESULT answer = 0;
      if (view->WindowProc(message, vk, lParam, &answer)) return;
    }
  }
  DefWindowProc(hwnd_, message, vk, lParam);
}

void CMainFrame::UseProfile(CWinAppProfile* profile, bool writeBack) {
  profile_ = profile;
  writeBack_ = writeBack;
  if (!profile_) return;
  recent_.Assign(LoadRecentFiles(*profile_, kRecentFileCount));
  // The integration open conditions the last run confirmed: the open dialog shows them.
  CRegisterInfoManager::GetInstance().LoadSaveSummation(*profile_, 0);
  for (CToolBar* bar : {&mainBar_, &searchBar_, &superimposedBar_}) bar->LoadState(*profile_, kToolBarSection);
  dock_.LoadState(*profile_, kToolBarSection);
  statusVisible_ = profile_->GetProfileInt(kStatusBarSection, u"Visible", 1) != 0;
  if (hwnd_) {
    WINDOWPLACEMENT placement;
    if (GetWindowPlacement(hwnd_, &placement)) {
      RestoreWindowPlacement(*profile_, placement);
      SetWindowPlacement(hwnd_, &placement);
    }
  }
  Invalidate();
}

void CMainFrame::OnClose() {
  closing_ = true;
  if (!IsWindowEnabled(hwnd_)) {
    // A modal window is up: cancel it and try again, a bounded number of times, so that one
    // that ignores the cancel cannot keep the close going round for ever.
    HWND popup = GetLastActivePopup(hwnd_);
    if (popup && popup != hwnd_) SendMessage(popup, WM_COMMAND, WPARAM(IDCANCEL), 0);
    if (++closeRetries_ > kMaxCloseRetries) {
      closeRetries_ = 0;
      closing_ = false;
      return;
    }
    PostMessage(hwnd_, WM_CLOSE, 0, 0);
    return;
  }
  closeRetries_ = 0;
  menuBar_.Close();
  // A document that will not close (its save question answered Cancel) keeps the frame open.
  for (CDocument* doc : docs_.Documents()) {
    if (!doc->SaveModified()) {
      closing_ = false;
      return;
    }
  }
  if (profile_ && writeBack_) {
    WINDOWPLACEMENT placement;
    if (GetWindowPlacement(hwnd_, &placement)) SaveWindowPlacement(*profile_, placement);
    SaveRecentFiles(*profile_, recent_.Paths());
    for (const CToolBar* bar : {&mainBar_, &searchBar_, &superimposedBar_}) bar->SaveState(*profile_, kToolBarSection);
    dock_.SaveState(*profile_, kToolBarSection);
    profile_->WriteProfileInt(kStatusBarSection, u"Visible", statusVisible_ ? 1 : 0);
    CRegisterInfoManager::GetInstance().LoadSaveSummation(*profile_, 1);
  }
  // The documents close with the frame, while the profile they keep their values in is alive.
  CloseAllDocuments();
  DestroyWindow(hwnd_);
}

void CMainFrame::ServeChannel(CChannelServer* server) {
  server_ = server;
  if (server_ && hwnd_) WatchFileDescriptor(server_->Descriptor(), POLLIN, hwnd_, kMsgChannelReady);
}

void CMainFrame::SetCopyDataAccepted(bool accepted) {
  CMainFrameLockScope lock;
  copyDataAccepted_ = accepted;
}

bool CMainFrame::IsCopyDataAccepted() const {
  CMainFrameLockScope lock;
  return copyDataAccepted_;
}

void CMainFrame::PostError(int code) {
  lastPostedError_ = code;
  if (hwnd_) PostMessage(hwnd_, kMsgShowError, WPARAM(code), 0);
}

void CMainFrame::AddRecentFile(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  // Temporary files of the frame's own commands never enter the list.
  if (path.Mid(slash + 1).Left(3) == u"~!~") return;
  recent_.Add(path);
}

void CMainFrame::ShowWindowRequest(int showCommand) {
  if (hwnd_ && (showCommand != SW_RESTORE || IsIconic(hwnd_))) ShowWindow(hwnd_, showCommand);
}

void CMainFrame::CloseRequest() {
  // From now on the documents' save questions offer Yes and No only: the close cannot be
  // cancelled.
  closing_ = true;
  closeRequested_ = true;
  if (!hwnd_) return;
  if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
  SetForegroundWindow(GetLastActivePopup(hwnd_));
  PostMessage(hwnd_, WM_CLOSE, 0, 0);
}

bool CMainFrame::DeliverLearningMessage(uint32_t message, uint32_t wParam, uint32_t lParam, uint32_t peerUid) {
  static_assert(kMsgLearningAnswerFromPeer == kMsgLearningAnswer && kMsgLearningDoneFromPeer == kMsgLearningDone);
  const int waiting = message == kMsgLearningAnswer ? kLearningRequested : kLearningResultSent;
  for (size_t i = 0; i < client_.GetCount(); ++i) {
    auto* view = dynamic_cast<CZrView*>(client_.Child(i).view);
    ILearningRequest* request = view ? view->FindLearningRequest() : nullptr;
    if (!request || request->GetState() != waiting || !view->GetSafeHwnd()) continue;
    // The answer reaches the view's window, as the logging program's message would on the
    // desktop; the view takes it only from the peer its request went to.
    CMessagePeerScope peer(peerUid);
    SendMessage(view->GetSafeHwnd(), message, wParam, lParam);
    return true;
  }
  return false;
}

}  // namespace ost
