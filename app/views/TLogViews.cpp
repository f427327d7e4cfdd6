// The TLOG window: its document, its view and its template.
#include "app/views/TLogViews.h"

#include "app/shell/FrameHost.h"
#include "app/shell/FrameMenus.h"
#include "app/startup/Language.h"
#include "app/views/ReportViews.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/DocumentPorts.h"
#include "platform/gdi/DC.h"
#include "platform/window/Window.h"
#include "tlog/TLogCommands.h"
#include "tlog/TLogDoc.h"
#include "tlog/TLogDocPort.h"
#include "tlog/TLogRoot.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"

namespace ost {
namespace {

// The fields are separated by newlines and the first and last are empty, so the newlines at both
// ends count.
constexpr const char16_t* kTLogDocString = u"\nTLog\nTLog\nTLog File(*.ktg)\n.ktg\nKtvw.Document\n";
constexpr unsigned kTitleFormat = 1410;  // "TLOG File[%s%s]"

}  // namespace

// The factory keeps a reference to `pending` and reads it only when a document is made, so
// `pending` must outlive the template.
void AddTLogTemplate(IFrameHost& frame, SPendingDocument& pending) {
  frame.AddDocumentTemplate(std::make_unique<CDocTemplate>(
      kTLogTemplateId, kTLogDocString, [&pending] { return std::make_unique<CKtvwTLogDocument>(pending); }));
}

// Works by position on the main frame's menu: popup 0 is replaced as File and popup 1 is extended
// as View. A change in the order of MainFrameMenu's popups must be matched here.
CMenu TLogViewMenu() {
  CMenu menu = MainFrameMenu();
  auto& popups = menu.Popups();
  popups[0] = MenuPopup(
      u"&File",
      {MenuCommand(kCmdFileOpen, u"&Open...\tCtrl+O"), MenuCommand(30001, u"Searc&h Open..."),
       MenuCommand(30002, u"Integration Data Op&en..."), MenuCommand(kCmdFileClose, u"&Close"), MenuSeparator(),
       MenuCommand(kCmdTLogSave, u"&Save Display Setting\tCtrl+S"), MenuSeparator(),
       MenuPopup(u"Con&vert", {MenuCommand(kCmdTLogConvert, u"&Data To...")}), MenuSeparator(),
       MenuCommand(kCmdPrint, u"&Print...\tCtrl+P"), MenuCommand(kCmdPrintPreview, u"Print Pre&view"),
       MenuCommand(kCmdPrintSetup, u"P&rint Setup..."), MenuSeparator(),
       MenuCommand(kCmdTLogAbout, u"&About Document..."), MenuSeparator(),
       MenuCommand(kCmdRecentFileFirst, u"Recent File"), MenuSeparator(), MenuCommand(kCmdAppExit, u"E&xit")});
  auto& view = popups[1].items;
  const std::vector<SMenuItem> own = {
      MenuPopup(u"Channel &Name",
                {MenuCommand(kCmdTLogNameChannel, u"&Channel"), MenuCommand(kCmdTLogNameTag, u"Ta&g Comment")}),
      MenuPopup(u"&Date", {MenuCommand(kCmdTLogDateFull, u"&YYMMDD"), MenuCommand(kCmdTLogDateMonthDay, u"&MMDD"),
                           MenuCommand(kCmdTLogDateNone, u"&None")}),
      MenuPopup(u"&Time",
                {MenuCommand(kCmdTLogTimeMs, u"HH:MM:&SS.SSS"), MenuCommand(kCmdTLogTimeSeconds, u"HH:&MM:SS"),
                 MenuCommand(kCmdTLogTimeMinutes, u"&HH:MM"), MenuCommand(kCmdTLogTimeNone, u"&None")}),
      MenuCommand(kCmdTLogDataNo, u"Data N&o."),
      MenuCommand(kCmdTLogFlags, u"F&lags"),
      MenuSeparator(),
  };
  // The TLOG items go in front of the view items already there, and the separator that ends `own`
  // divides the two groups.
  view.insert(view.begin(), own.begin(), own.end());
  // Inserting at end() - 1 puts Window just before the last popup, so that one stays last.
  popups.insert(popups.end() - 1, MenuPopup(u"&Window", WindowArrangeItems()));
  return menu;
}

// ---- The view

CKtvwTLogView::~CKtvwTLogView() { DestroyViewWindow(); }

bool CKtvwTLogView::Place(const RECT& content) { return PlaceWindow(frame_, doc_, content); }

CGKtTLogRoot* CKtvwTLogView::GetTLogRoot() const { return CGCast<CGKtTLogRoot>(GetZrRoot()); }

// A null document gives a null screen, which OnInitialUpdate treats like a failed build. An
// override must also return null when there is no document, because OnInitialUpdate uses doc_ once
// it has a screen.
CGKtTLogRoot* CKtvwTLogView::MakeScreen() { return doc_ ? doc_->CreateRoot(GetSafeHwnd(), this, 0, 3, 0) : nullptr; }

void CKtvwTLogView::OnInitialUpdate(CGCore*) {
  CGKtTLogRoot* root = nullptr;
  KeepingMainCaption([&] { root = MakeScreen(); });
  // The view owns the screen from here on; the raw pointer is only borrowed for the steps below.
  // SetRoot comes before the null test, so it is called with null too when the build failed.
  SetRoot(std::unique_ptr<CGZRRoot>(root));
  if (!root) {
    GetDataDocApplication().ShowErrorMessage(kErrorInsufficientMemory);
    return;
  }
  KeepingMainCaption([&] {
    // The fonts are applied before InitialUpdate, so the first layout already runs with them.
    ApplyUiFontToTree(root);
    root->InitialUpdate();
  });
  CString title;
  // The format puts nothing between name and extension. When the text cannot be formatted the
  // title is left empty rather than half made.
  if (!FormatLangString(&title, kTitleFormat, doc_->GetFileName().c_str(), doc_->GetExtension().c_str())) title.Empty();
  title_ = title;
}

void CKtvwTLogView::OnDraw(CDC& dc, const RECT& content, const SFrameLook&) {
  CGKtTLogRoot* root = GetTLogRoot();
  if (frame_) {
    // The first Place may create the screen, so the pointer fetched above can be out of date and
    // is fetched again.
    if (!Place(content) || !(root = GetTLogRoot())) return;
    const POINT old = dc.OffsetViewportOrg(content.left, content.top);
    root->OnDraw(&dc);
    dc.SetViewportOrg(old);
    return;
  }
  const int width = content.right - content.left, height = content.bottom - content.top;
  if (!root || width <= 0 || height <= 0) return;
  // Without a window nothing else sizes the screen in this path, so it is fitted to the content
  // before painting, and only when the size differs. An 800 by 600 screen drawn into 800 by 500 is
  // resized once, and the next draw at that size skips the call.
  if (root->GetWidth() != width || root->GetHeight() != height) root->OnSize(0, width, height);
  const POINT old = dc.OffsetViewportOrg(content.left, content.top);
  root->Paint(&dc);
  dc.SetViewportOrg(old);
}

int CKtvwTLogView::RootPreparePrinting(CPrintInfo* info) {
  CGKtTLogRoot* root = GetTLogRoot();
  if (!root) return 0;
  // The job runs in the Normal sizes: a screen laid out for the Large ones is laid out again.
  if (CGFontSizeType::IsSavedModeLarge()) root->InitialUpdate();
  return CZrView::RootPreparePrinting(info);
}

bool CKtvwTLogView::Handles(UINT id) const { return id == kCmdPrint || id == kCmdPrintPreview; }

// Does not look at the id: the document passes on only ids that Handles accepts.
void CKtvwTLogView::OnUpdateCommand(CCmdUI& ui) const { ui.Enable(GetTLogRoot() != nullptr); }

bool CKtvwTLogView::OnCommand(UINT id) {
  if (!Handles(id) || !GetTLogRoot()) return false;
  if (id == kCmdPrint)
    OnFilePrint();
  else
    OnFilePrintPreview();
  return true;
}

// ---- The document

CKtvwTLogDocument::CKtvwTLogDocument(SPendingDocument& pending) : menu_(TLogViewMenu()) {
  // Only the first document made after the application was given them takes them.
  const uint32_t number = pending.number;
  // The host name is copied because the next statement empties `pending`. The local copy also
  // keeps the c_str() pointer valid while the framework document is constructed.
  const CString host = pending.hostName;
  pending = SPendingDocument{};
  try {
    doc_ = std::make_unique<CGKtTLogDoc>(CGRootMaster::GetInstance(), 0, this, int(number),
                                         host.IsEmpty() ? nullptr : host.c_str());
  } catch (const std::bad_alloc&) {
    doc_.reset();
  }
  // The manager is given the address of menu_, so the destructor detaches it before the member
  // goes.
  CMLMenuManager::GetInstance()->AttachMenu(kTLogTemplateId, &menu_);
}

// Left to themselves the members would be destroyed in reverse order of declaration, doc_ before
// view_, so both are reset by hand in the order the screen needs.
CKtvwTLogDocument::~CKtvwTLogDocument() {
  CMLMenuManager::GetInstance()->DetachMenu(&menu_);
  // The screen lies under the framework document: the view goes first.
  view_.reset();
  doc_.reset();
}

CGCommonDoc* CKtvwTLogDocument::GetFrameworkDoc() const { return doc_.get(); }

bool CKtvwTLogDocument::OnOpenDocument(const CString& path) {
  // A document whose framework document could not be allocated cannot open anything. The tag row
  // and the damage check follow only after a successful load.
  if (!CDocument::OnOpenDocument(path) || !doc_) return false;
  if (!doc_->Load(path.c_str())) return false;
  doc_->SetTagCommentRow(1);
  doc_->CheckDamaged();
  return true;
}

void CKtvwTLogDocument::OnCloseDocument() {
  // The view goes while the framework document is still alive; doc_ itself stays until the
  // destructor.
  view_.reset();
  if (doc_) doc_->CloseDocument();
  CDocument::OnCloseDocument();
}

bool CKtvwTLogDocument::SaveModified() {
  if (!doc_) return false;
  // An unmodified document answers true without asking; otherwise the framework document decides,
  // and 0 means do not go on.
  return !IsModified() || doc_->SaveModified() != 0;
}

void CKtvwTLogDocument::SetPathName(const CString& path, bool addToRecent) {
  // The framework document hands the path back to its host (this document) while it stores it.
  if (doc_ && !forwarding_) {
    forwarding_ = true;
    doc_->SetPathName(path, addToRecent);
    forwarding_ = false;
    // If no path came back during the forwarding, it is stored directly, without adding it to the
    // recent files.
    if (CDocument::GetPathName().IsEmpty()) CDocument::SetPathName(path, false);
    return;
  }
  CDocument::SetPathName(path, addToRecent);
}

bool CKtvwTLogDocument::DoSave(const char16_t* path) {
  if (!doc_) return false;
  const bool saved = doc_->SaveSettings(path ? path : doc_->GetFullPath().c_str());
  // A failed save leaves the modified flag as it was, so the settings still count as unsaved.
  if (saved) SetModifiedFlag(false);
  return saved;
}

CZrViewBase* CKtvwTLogDocument::MakeChildView(HWND frame) {
  // The view is made once; later calls return the same one, whatever `frame` they pass. The
  // document keeps ownership.
  if (!view_) view_ = CreateView(frame);
  return view_.get();
}

std::unique_ptr<CKtvwTLogView> CKtvwTLogDocument::CreateView(HWND frame) {
  return std::make_unique<CKtvwTLogView>(doc_.get(), frame);
}

bool CKtvwTLogDocument::HasViewRoot() const { return view_ && view_->GetTLogRoot(); }

bool CKtvwTLogDocument::HandlesCommand(UINT id) const {
  switch (id) {
    case kCmdTLogSave:
    case kCmdTLogNameChannel:
    case kCmdTLogNameTag:
    case kCmdTLogDateFull:
    case kCmdTLogDateMonthDay:
    case kCmdTLogDateNone:
    case kCmdTLogTimeMs:
    case kCmdTLogTimeSeconds:
    case kCmdTLogTimeMinutes:
    case kCmdTLogTimeNone:
    case kCmdTLogDataNo:
    case kCmdTLogFlags:
    case kCmdTLogConvert:
    case kCmdTLogAbout: return true;
    // Print and Print Preview count as handled only while a view exists.
    default: return view_ && view_->Handles(id);
  }
}

// Shared path of the row header settings: change, redraw, mark modified. It uses doc_ unchecked,
// so callers must have tested it, as OnCmdMsg does.
void CKtvwTLogDocument::Displayed(void (*change)(CGKtTLogDoc&)) {
  change(*doc_);
  doc_->RedrawRowHeader();
  doc_->SetModifiedFlag(true);
}

bool CKtvwTLogDocument::OnCmdMsg(UINT id) {
  if (!HandlesCommand(id)) return false;
  // The view's commands are passed on before the doc_ test, so the view alone answers for them,
  // false when it has no screen.
  if (view_ && view_->Handles(id)) return view_->OnCommand(id);
  // Without a framework document every command does nothing.
  if (!doc_) return true;
  const HWND owner = CGGetMainWindow();
  switch (id) {
    case kCmdTLogSave:
      // For a document from a host the command is consumed without saving, matching the disabled
      // menu item in OnUpdateCmdUI.
      if (doc_->GetHostName().IsEmpty()) DoSave(nullptr);
      return true;
    case kCmdTLogNameChannel:
    case kCmdTLogNameTag:
      doc_->SetChannelNameMode(id == kCmdTLogNameChannel ? 0 : 1);
      doc_->SetModifiedFlag(true);
      return true;
    // The numbers passed here and in the time cases are the ones OnUpdateCmdUI compares to set the
    // check marks, so both places must change together.
    case kCmdTLogDateFull: Displayed([](CGKtTLogDoc& d) { d.SetDateMode(10); }); return true;
    case kCmdTLogDateMonthDay: Displayed([](CGKtTLogDoc& d) { d.SetDateMode(5); }); return true;
    case kCmdTLogDateNone: Displayed([](CGKtTLogDoc& d) { d.SetDateMode(0); }); return true;
    case kCmdTLogTimeMs: Displayed([](CGKtTLogDoc& d) { d.SetTimeMode(12); }); return true;
    case kCmdTLogTimeSeconds: Displayed([](CGKtTLogDoc& d) { d.SetTimeMode(8); }); return true;
    case kCmdTLogTimeMinutes: Displayed([](CGKtTLogDoc& d) { d.SetTimeMode(5); }); return true;
    case kCmdTLogTimeNone: Displayed([](CGKtTLogDoc& d) { d.SetTimeMode(0); }); return true;
    case kCmdTLogDataNo:
      // Toggles between no data numbers and 4 digits: 0 becomes 4, and any other count becomes 0.
      Displayed([](CGKtTLogDoc& d) { d.SetDataNoDigits(d.GetDataNoDigits() == 0 ? 4 : 0); });
      return true;
    case kCmdTLogFlags: Displayed([](CGKtTLogDoc& d) { d.SetFlagIconMode(d.GetFlagIconMode() ? 0 : 1); }); return true;
    case kCmdTLogConvert: {
      CKtTLogDocPort port(*doc_);
      RunTLogConvertData(port, owner);
      return true;
    }
    case kCmdTLogAbout: {
      CKtTLogDocPort port(*doc_);
      RunTLogFileInformation(port, owner);
      return true;
    }
    default: return false;
  }
}

void CKtvwTLogDocument::OnUpdateCmdUI(CCmdUI& ui) {
  const UINT id = ui.m_nID;
  // Same order as in OnCmdMsg: the view's commands first, then the test for the framework
  // document, so that the switch can use it freely.
  if (view_ && view_->Handles(id)) {
    view_->OnUpdateCommand(ui);
    return;
  }
  if (!HandlesCommand(id)) return;
  if (!doc_) {
    ui.Enable(false);
    return;
  }
  const CGKtTLogDoc& d = *doc_;
  switch (id) {
    case kCmdTLogSave: ui.Enable(d.GetHostName().IsEmpty()); return;
    case kCmdTLogNameChannel: ui.SetCheck(d.GetChannelNameMode() == 0); return;
    case kCmdTLogNameTag:
      ui.Enable(d.GetNoTagFlag() == 0);
      ui.SetCheck(d.GetChannelNameMode() == 1);
      return;
    case kCmdTLogDateFull: ui.SetCheck(d.GetDateMode() == 10); return;
    case kCmdTLogDateMonthDay: ui.SetCheck(d.GetDateMode() == 5); return;
    case kCmdTLogDateNone: ui.SetCheck(d.GetDateMode() == 0); return;
    case kCmdTLogTimeMs: ui.SetCheck(d.GetTimeMode() == 12); return;
    case kCmdTLogTimeSeconds: ui.SetCheck(d.GetTimeMode() == 8); return;
    case kCmdTLogTimeMinutes: ui.SetCheck(d.GetTimeMode() == 5); return;
    case kCmdTLogTimeNone: ui.SetCheck(d.GetTimeMode() == 0); return;
    case kCmdTLogDataNo: ui.SetCheck(d.GetDataNoDigits() != 0); return;
    case kCmdTLogFlags: ui.SetCheck(d.GetFlagIconMode() != 0); return;
    case kCmdTLogConvert:
    case kCmdTLogAbout: ui.Enable(true); return;
    default: return;
  }
}

}  // namespace ost
