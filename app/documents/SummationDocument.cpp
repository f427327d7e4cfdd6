// The integration document, its view and its template.
#include "app/documents/SummationDocument.h"

#include "app/documents/DualDocument.h"
#include "app/shell/FrameHost.h"
#include "app/shell/FrameMenus.h"
#include "app/startup/Language.h"
#include "foundation/lang/LanguageManager.h"
#include "integration/screens/SummationDocAdapter.h"
#include "integration/screens/SummationOpenDlg.h"
#include "integration/screens/SummationRoot.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "model/params/SummationOpenCond.h"
#include "platform/gdi/DC.h"
#include "platform/window/Window.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"

namespace ost {
namespace {

// Connects the integration screen to the viewer's frame. InstallSummationDisplay registers the
// open dialog, the load report and a template whose factory makes a CSummationDocment. That
// document owns the framework document and, once MakeChildView is called, a view that builds the
// CGSummationRoot screen over both. Commands enter at the document, which answers the conversion
// and save itself and passes the channel-name and print commands to the view. The view must be
// destroyed before the framework document, because its screen lies under that document.
constexpr const char16_t* kSummationDocString = u"\nSummation\nSummation\nSummation File(*.ESD)\n.ESD\nKtvw.Document\n";

// The Integration Data Open dialog over the frame's window.
class CFrameSummationOpenDialog : public IIntegrationOpenDialog {
 public:
  explicit CFrameSummationOpenDialog(IFrameHost& frame) : frame_(frame) {}
  int DoModal() override {
    // The window is asked for at each opening, so the dialog gets the frame's window of that
    // moment.
    CSummationOpenDlg dialog(frame_.Window());
    return dialog.DoModal();
  }
  // Read from the shared condition manager, since the dialog object is gone once DoModal returns.
  CString GetConditionText() const override { return GetSummationOpenCondManager().GetText(); }

 private:
  IFrameHost& frame_;
};

}  // namespace

CMenu SummationViewMenu() {
  CMenu menu = MainFrameMenu();
  auto& popups = menu.Popups();
  // The positions are those of MainFrameMenu: entry 0 is replaced as the File popup and entry 1 is
  // extended below. A change of order there has to be followed here.
  popups[0] = MenuPopup(
      u"&File",
      {MenuCommand(kCmdFileOpen, u"&Open...\tCtrl+O"), MenuCommand(30001, u"Searc&h Open..."),
       MenuCommand(30002, u"Integration Data Op&en..."), MenuCommand(kCmdFileClose, u"&Close"), MenuSeparator(),
       MenuCommand(kCmdSummationSaveDisplay, u"&Save Display Setting\tCtrl+S"), MenuSeparator(),
       MenuPopup(u"Con&vert", {MenuCommand(kCmdIntegrationDataTo, u"&Integration Data To...")}), MenuSeparator(),
       MenuCommand(kCmdPrint, u"&Print...\tCtrl+P"), MenuCommand(kCmdPrintPreview, u"Print Pre&view"),
       MenuCommand(kCmdPrintSetup, u"P&rint Setup..."), MenuSeparator(),
       MenuCommand(kCmdRecentFileFirst, u"Recent File"), MenuSeparator(), MenuCommand(kCmdAppExit, u"E&xit")});
  auto& view = popups[1].items;
  // Both inserts go to the front, so the separator goes in first and ends up below Channel Name,
  // above the items that were there.
  view.insert(view.begin(), MenuSeparator());
  view.insert(view.begin(), MenuPopup(u"Channel &Name", {MenuCommand(kCmdChannelNameChannel, u"&Channel"),
                                                         MenuCommand(kCmdChannelNameTagNo, u"Tag &No"),
                                                         MenuCommand(kCmdChannelNameTagComment, u"Ta&g Comment")}));
  // Window goes before the last popup. The insert may move the popups in memory, so the reference
  // view must not be used after it.
  popups.insert(popups.end() - 1, MenuPopup(u"&Window", WindowArrangeItems()));
  return menu;
}

int CSummationLoadReport::Take() {
  // -1 stands for no box. Reading also resets the report, so one load's outcome and its show flag
  // do not carry over to the next.
  const int box = show_ ? SummationLoadErrorCode(code_) : -1;
  code_ = kSummationLoaded;
  show_ = true;
  return box;
}

CSummationLoadReport& GetSummationLoadReport() {
  // Lives until the program ends, as InstallSummationDisplay hands out its address.
  static CSummationLoadReport report;
  return report;
}

// ---- The view

CSummationView::CSummationView(CGSummationDoc* doc, HWND frame) : doc_(doc), frame_(frame) {
  // Without a document there is no adapter, and CreateRoot then returns null.
  if (doc_) adapter_ = std::make_unique<CSummationScreenDocAdapter>(*doc_);
}

// The body runs before the members are destroyed, so the window goes while adapter_ still exists.
CSummationView::~CSummationView() { DestroyViewWindow(); }

bool CSummationView::Place(const RECT& content) { return PlaceWindow(frame_, doc_, content); }

CGSummationRoot* CSummationView::GetSummationRoot() const { return CGCast<CGSummationRoot>(GetZrRoot()); }

std::unique_ptr<CGZRRoot> CSummationView::CreateRoot(CGCore*) {
  if (!doc_ || !adapter_) return nullptr;
  // The screen gets the document and the adapter as plain pointers; both have to outlive it.
  return std::unique_ptr<CGZRRoot>(CGSummationRoot::Create(doc_, adapter_.get(), 0, 3, GetSafeHwnd(), this, 1));
}

void CSummationView::OnInitialUpdate(CGCore*) {
  // The screens title their host's parent, the main window: the caption stays the child's.
  KeepingMainCaption([&] { CZrView::OnInitialUpdate(doc_); });
  // Emptied first, so a screen that cannot be built does not leave an earlier caption behind.
  title_.Empty();
  CGSummationRoot* root = GetSummationRoot();
  if (!root) return;
  title_ = root->GetCaption();
  KeepingMainCaption([&] {
    root->SetText(title_);
    root->ApplyFontSizes();
    root->ApplyUiFont();
  });
}

void CSummationView::OnDraw(CDC& dc, const RECT& content, const SFrameLook&) {
  CGSummationRoot* root = GetSummationRoot();
  // Place can build the screen, so the root is fetched again after it instead of using the one
  // read above.
  if (frame_) {
    // The view's window shows the screen; the frame's own drawing takes its image too.
    if (!Place(content) || !(root = GetSummationRoot())) return;
    // The screen draws from its own (0, 0). With content at left 200 and top 80 that point lands
    // on (200, 80), and the old origin is put back afterwards.
    const POINT old = dc.OffsetViewportOrg(content.left, content.top);
    root->OnDraw(&dc);
    dc.SetViewportOrg(old);
    return;
  }
  const int width = content.right - content.left, height = content.bottom - content.top;
  if (!root || width <= 0 || height <= 0) return;
  // Without a window no size message arrives, so the size comes from the drawing area, and the
  // layout is redone only when it differs.
  if (root->GetWidth() != width || root->GetHeight() != height) root->OnSize(0, width, height);
  const POINT old = dc.OffsetViewportOrg(content.left, content.top);
  root->Paint(&dc);
  dc.SetViewportOrg(old);
}

// The document also asks this while it has no view. The ids must match the cases of
// OnUpdateCommand and OnCommand.
bool CSummationView::Handles(UINT id) {
  switch (id) {
    case kCmdChannelNameChannel:
    case kCmdChannelNameTagNo:
    case kCmdChannelNameTagComment:
    case kCmdPrint:
    case kCmdPrintPreview: return true;
    default: return false;
  }
}

void CSummationView::OnUpdateCommand(CCmdUI& ui) const {
  switch (ui.m_nID) {
    case kCmdChannelNameChannel:
    case kCmdChannelNameTagNo:
    case kCmdChannelNameTagComment:
      ui.Enable(doc_ != nullptr);
      // The mode is the id's distance from kCmdChannelNameChannel, so Channel is mode 0. The three
      // ids must keep the spacing of the modes.
      ui.SetCheck(doc_ && doc_->GetChannelNameMode() == int(ui.m_nID) - kCmdChannelNameChannel);
      return;
    case kCmdPrint:
    case kCmdPrintPreview: ui.Enable(GetZrRoot() != nullptr); return;
    default: return;
  }
}

bool CSummationView::OnCommand(UINT id) {
  switch (id) {
    case kCmdChannelNameChannel:
    case kCmdChannelNameTagNo:
    case kCmdChannelNameTagComment: {
      if (!doc_) return true;
      // The mode is stored before the screen is refreshed, and also when there is no screen to
      // refresh.
      doc_->SetChannelNameMode(int(id) - kCmdChannelNameChannel);
      if (CGSummationRoot* root = GetSummationRoot()) {
        KeepingMainCaption([&] {
          root->RefreshLegendCursor();
          root->LayoutAll();
          root->Redraw();
        });
      }
      return true;
    }
    case kCmdPrint:
      // Without a screen the command counts as not handled, while the channel-name commands return
      // true even without a document.
      if (!GetZrRoot()) return false;
      OnFilePrint();
      return true;
    case kCmdPrintPreview:
      if (!GetZrRoot()) return false;
      OnFilePrintPreview();
      return true;
    default: return false;
  }
}

// ---- The document

CSummationDocment::CSummationDocment() : menu_(SummationViewMenu()) {
  try {
    // The framework document receives this object as its host while the constructor is still
    // running. Only a failed allocation is caught; doc_ then stays null, and the other methods
    // test for that.
    doc_ = std::make_unique<CGSummationDoc>(CGRootMaster::GetInstance(), 0, this);
  } catch (const std::bad_alloc&) {
    doc_.reset();
  }
  CMLMenuManager::GetInstance()->AttachMenu(kSummationTemplateId, &menu_);
}

CSummationDocment::~CSummationDocment() {
  // The manager was given the address of menu_, so it has to let go before the member is
  // destroyed.
  CMLMenuManager::GetInstance()->DetachMenu(&menu_);
  // The screen lies under the framework document: the view goes first.
  view_.reset();
  doc_.reset();
}

CGCommonDoc* CSummationDocment::GetFrameworkDoc() const { return doc_.get(); }

CString CSummationDocment::GetOpenConditionText() const { return doc_ ? doc_->GetOpenConditionText() : CString(); }

bool CSummationDocment::OnOpenDocument(const CString& path) {
  if (!CDocument::OnOpenDocument(path) || !doc_) return false;
  return doc_->Load(path.c_str());
}

void CSummationDocment::OnCloseDocument() {
  // The view goes while the framework document is still open. The document object itself stays
  // until destruction.
  view_.reset();
  if (doc_) doc_->CloseDocument();
  CDocument::OnCloseDocument();
}

void CSummationDocment::SetPathName(const CString& path, bool addToRecent) {
  // Work files are kept out of the recent-file list whatever the caller asks.
  const bool recent = addToRecent && !IsWorkFileName(path);
  // The framework document hands the path back to its host (this document) while it stores it.
  if (doc_ && !forwarding_) {
    // The call below comes back into this method with the flag set and then stores the path in
    // CDocument at the end. Without the flag the two documents would call each other without end.
    // If no path was handed back, the check after it stores the path here.
    forwarding_ = true;
    doc_->SetPathName(path, recent ? 1 : 0);
    forwarding_ = false;
    if (CDocument::GetPathName().IsEmpty()) CDocument::SetPathName(path, false);
    return;
  }
  CDocument::SetPathName(path, recent);
}

void CSummationDocment::NotifyFramework(int code) {
  if (!doc_) return;
  // The screen's language switch titles its host's parent, the main window.
  if (view_)
    view_->KeepingMainCaption([&] { doc_->Notify(code, nullptr); });
  else
    doc_->Notify(code, nullptr);
}

CZrViewBase* CSummationDocment::MakeChildView(HWND frame) {
  // Made once; a later call returns the same view and ignores its frame argument. The document
  // keeps ownership.
  if (!view_) view_ = CreateView(frame);
  return view_.get();
}

std::unique_ptr<CSummationView> CSummationDocment::CreateView(HWND frame) {
  return std::make_unique<CSummationView>(doc_.get(), frame);
}

bool CSummationDocment::HasViewRoot() const { return view_ && view_->GetZrRoot(); }

bool CSummationDocment::HandlesCommand(UINT id) const {
  return id == kCmdIntegrationDataTo || id == kCmdSummationSaveDisplay || CSummationView::Handles(id);
}

bool CSummationDocment::OnCmdMsg(UINT id) {
  if (id == kCmdIntegrationDataTo) {
    // While a second period is compared nothing is converted, yet the command still counts as
    // handled.
    if (doc_ && !doc_->GetCompare()) doc_->OnIntegrationDataTo();
    return true;
  }
  // Taken without effect, matching the disabled menu entry.
  if (id == kCmdSummationSaveDisplay) return true;
  return view_ && CSummationView::Handles(id) && view_->OnCommand(id);
}

void CSummationDocment::OnUpdateCmdUI(CCmdUI& ui) {
  switch (ui.m_nID) {
    case kCmdSummationSaveDisplay: ui.Enable(false); return;
    // The conversion writes the one period shown: not while a second one is compared.
    case kCmdIntegrationDataTo: ui.Enable(doc_ && !doc_->GetCompare()); return;
    default:
      if (CSummationView::Handles(ui.m_nID)) {
        // Without a view nobody else would set the state, so the entry is disabled here.
        if (view_)
          view_->OnUpdateCommand(ui);
        else
          ui.Enable(false);
      }
      return;
  }
}

void InstallSummationDisplay(IFrameHost& frame) {
  // One frame a run: the dialog lives as long as the program.
  static CFrameSummationOpenDialog* dialog = nullptr;
  // Deleting null on the first call does nothing. A later call replaces the dialog, and
  // SetIntegrationOpenDialog has to follow so that the new one is registered.
  delete dialog;
  dialog = new CFrameSummationOpenDialog(frame);
  SetIntegrationOpenDialog(dialog);
  SetSummationShell(&GetSummationLoadReport());
  // Its font-size switch re-applies the UI language program-wide, in the language in force.
  CGSummationRoot::SetUiLanguageHook(
      [] { ApplyUiLanguage(CMLLanguageManager::GetInstance()->GetCurrentLanguageIndex() >= 0, {}); });
  // The factory runs for each document, so each has its own menu and framework document.
  frame.AddDocumentTemplate(std::make_unique<CDocTemplate>(kSummationTemplateId, kSummationDocString,
                                                           [] { return std::make_unique<CSummationDocment>(); }));
}

}  // namespace ost
