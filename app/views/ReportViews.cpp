// The views of the tab-separated report files and their menu.
#include "app/views/ReportViews.h"

#include "app/shell/DisplayOptions.h"
#include "app/shell/FrameMenus.h"
#include "app/startup/WidgetStyles.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "platform/gdi/DC.h"
#include "platform/window/Window.h"
#include "reports/documents/DemandReportDocument.h"
#include "reports/documents/RMCManualDoc.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/documents/TRIntegrationDocument.h"
#include "reports/screens/DemandReportRoot.h"
#include "reports/screens/ManualRoot.h"
#include "reports/screens/ReportColumnBar.h"
#include "reports/screens/ReportRoot.h"
#include "reports/screens/TRIntegrationRoot.h"
#include "reports/widgets/ReportWidgetSkins.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// The page headers' title: the title's text with its two %s replaced by the file name and the
// extension ("%%" one "%"), as a plain format would; a text from the language file is never
// used as a format itself.
CString FormatBuiltInTitle(unsigned id, const CString& name, const CString& extension) {
  CString pattern;
  // Without a text in the language file the title is empty, not an error.
  if (!LoadLangString(id, &pattern)) return CString();
  CString out;
  // Counts the %s already replaced: the first takes the name, the second the extension. With name
  // "A" and extension "B", "%s-%s 100%%" becomes "A-B 100%". A third %s, or a single % before
  // another character or at the end, is copied as it stands.
  int used = 0;
  for (int i = 0; i < pattern.GetLength(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.GetLength() && pattern[i + 1] == u's' && used < 2) {
      out += used++ == 0 ? name : extension;
      // Skips the second character of the pair, as the loop itself steps over only one.
      ++i;
    } else if (pattern[i] == u'%' && i + 1 < pattern.GetLength() && pattern[i + 1] == u'%') {
      out += u'%';
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

void InstallReportViewSkins(int style) {
  // The frame's style routine hands every later style over; a report window opened before the
  // first one takes the style in force now.
  ApplySheetAndReportStyle(GetStyleSkinSet(style).style);
}

CMenu ReportViewMenu(bool channelNames) {
  CMenu menu = MainFrameMenu();
  auto& popups = menu.Popups();
  // Relies on the order of the main frame's menu: popup 0 is replaced as a whole by this File
  // menu, and popup 1 receives the channel names below. A change of that order must be followed
  // here.
  popups[0] = MenuPopup(
      u"&File",
      {MenuCommand(kCmdFileOpen, u"&Open...\tCtrl+O"), MenuCommand(30001, u"Searc&h Open..."),
       MenuCommand(30002, u"Integration Data Op&en..."), MenuCommand(kCmdFileClose, u"&Close"), MenuSeparator(),
       MenuCommand(kCmdSaveDisplaySetting, u"&Save Display Setting\tCtrl+S"), MenuSeparator(),
       MenuCommand(kCmdPrint, u"&Print...\tCtrl+P"), MenuCommand(kCmdPrintPreview, u"Print Pre&view"),
       MenuCommand(kCmdPrintSetup, u"P&rint Setup..."), MenuSeparator(),
       MenuCommand(kCmdRecentFileFirst, u"Recent File"), MenuSeparator(), MenuCommand(kCmdAppExit, u"E&xit")});
  if (channelNames) {
    auto& view = popups[1].items;
    // Both insertions go to the front, so the separator is put in first and ends up below the
    // Channel Name popup.
    view.insert(view.begin(), MenuSeparator());
    view.insert(view.begin(), MenuPopup(u"Channel &Name", {MenuCommand(kCmdChannelNameChannel, u"&Channel"),
                                                           MenuCommand(kCmdChannelNameTagNo, u"Tag &No"),
                                                           MenuCommand(kCmdChannelNameTagComment, u"Ta&g Comment")}));
  }
  // Window goes just before the last popup, which therefore stays last. The menu must not be
  // empty, or end() - 1 would not be valid.
  popups.insert(popups.end() - 1, MenuPopup(u"&Window", WindowArrangeItems()));
  return menu;
}

CRMVReportView::~CRMVReportView() { DestroyViewWindow(); }

bool CRMVReportView::Place(const RECT& content) { return PlaceWindow(frame_, doc_, content); }

void CRMVReportView::OnInitialUpdate(CGCore*) {
  // The skins are applied before the screen is made, so that the root is created with the current
  // style in force.
  InstallReportViewSkins(GetGuiStyle());
  // root_ takes ownership of what CreateScreen returns. A missing document, or one of a type the
  // derived view does not accept, gives null and so ends in the same message as a lack of memory.
  KeepingMainCaption([&] { root_.reset(doc_ ? CreateScreen() : nullptr); });
  if (!root_) {
    GetDataDocApplication().ShowErrorMessage(kErrorInsufficientMemory);
    return;
  }
  CString title;
  // doc_ can be used without a test from here on, because root_ is only set when there is a
  // document. A title that cannot be formatted becomes empty and does not stop the window from
  // opening.
  if (!FormatLangString(&title, titleId_, doc_->m_fileName.c_str(), doc_->m_extension.c_str())) title.Empty();
  // The title is the child frame's caption; the main window keeps its own (the root's text
  // would become the caption of the view window's parent, the main window).
  title_ = title;
  // The printed title is built separately from the caption, by the function above that never
  // treats the language text as a format. The root gets this one, while title_ stays with the
  // view.
  printTitle_ = FormatBuiltInTitle(titleId_, doc_->m_fileName, doc_->m_extension);
  root_->SetDocumentTitle(printTitle_);
}

CGRoot* CRMVReportView::HostedRoot() const { return root_.get(); }
// Without a root the result is 0, so there is nothing to prepare for printing.
int CRMVReportView::RootPreparePrinting(CPrintInfo* info) { return root_ ? root_->PreparePrinting(info) : 0; }
void CRMVReportView::RootBeginPreview() {
  if (root_) root_->EnterPrintPreview();
}
void CRMVReportView::RootEndPreview() {
  if (root_) root_->LeavePrintPreview();
}
void CRMVReportView::ReleaseRoot() { root_.reset(); }

void CRMVReportView::OnDraw(CDC& dc, const RECT& content, const SFrameLook&) {
  if (frame_) {
    // The view's window shows the screen; the frame's own drawing takes its image too.
    if (!Place(content)) return;
    // The root draws from (0, 0), so the origin is moved to the content's corner for the call. It
    // must be put back afterwards, since the context belongs to the caller and is used for the
    // rest of the frame.
    const POINT old = dc.OffsetViewportOrg(content.left, content.top);
    root_->OnDraw(&dc);
    dc.SetViewportOrg(old);
    return;
  }
  const int width = content.right - content.left, height = content.bottom - content.top;
  if (!root_ || width <= 0 || height <= 0) return;
  // A root without a window gets no size messages, so a changed content size is passed on here
  // before painting.
  if (root_->GetWidth() != width || root_->GetHeight() != height) root_->OnSize(0, width, height);
  const POINT old = dc.OffsetViewportOrg(content.left, content.top);
  root_->Paint(&dc);
  dc.SetViewportOrg(old);
}

bool CRMVReportView::Handles(UINT id) const {
  switch (id) {
    case kCmdChannelNameChannel:
    case kCmdChannelNameTagNo:
    // The channel name commands are accepted only by views that have channel names, which is why
    // this function depends on the object and is not static.
    case kCmdChannelNameTagComment: return HasChannelNames();
    case kCmdPrint:
    case kCmdPrintPreview: return true;
    default: return false;
  }
}

bool CRMVReportView::IsTagNoEnabled() const {
  CString row;
  // Only these two document types are asked for a row of channel ids. For other types, or while
  // the data is not there, the row stays empty and Tag No is disabled.
  if (const auto* manual = CGCast<CGRMCManualDoc>(doc_)) {
    if (manual->GetManualData()) row = manual->GetManualData()->GetTableHeader().GetChIdRow();
  } else if (const auto* report = CGCast<CGRMCReportDocument>(doc_)) {
    if (report->GetReportData()) row = report->GetReportData()->GetTableHeader().GetChIdRow();
  }
  return !row.IsEmpty();
}

void CRMVReportView::OnUpdateCommand(CCmdUI& ui) const {
  const UINT id = ui.m_nID;
  if (id == kCmdPrint || id == kCmdPrintPreview) {
    ui.Enable(root_ != nullptr);
    return;
  }
  if (!doc_) return;
  // The mode is the distance from the first channel name command: 0 for channel, 1 for tag number,
  // 2 for tag comment. The three ids must therefore stay consecutive and in this order. Ids are
  // not checked here, so callers should pass only those Handles accepts.
  const int mode = int(id - kCmdChannelNameChannel);
  ui.Enable(id != kCmdChannelNameTagNo || IsTagNoEnabled());
  // The mark is read from the document, so the item of its current mode is checked and the other
  // two are not.
  ui.SetCheck(doc_->GetChannelNameMode() == mode);
}

bool CRMVReportView::OnCommand(UINT id) {
  // The Handles test also protects the default branch below: only channel name commands can get
  // there, so the mode worked out from the id lies between 0 and 2.
  if (!Handles(id) || !root_) return false;
  switch (id) {
    case kCmdPrint: OnFilePrint(); return true;
    case kCmdPrintPreview: OnFilePrintPreview(); return true;
    default: {
      const int mode = int(id - kCmdChannelNameChannel);
      // The document is changed before the root is told, and only when the mode differs. The
      // derived view does the change, as each document type has its own setters.
      if (doc_ && doc_->GetChannelNameMode() != mode) SetDocumentMode(mode);
      // The screen re-applies the mode also when it did not change.
      root_->SetChannelNameMode(mode);
      return true;
    }
  }
}

CGRMVRoot* CKtvwTSVManualView::CreateScreen() {
  auto* doc = CGCast<CGRMVManualDocument>(GetDocument());
  // Null for another document type, which OnInitialUpdate reports as a failure. The caller takes
  // ownership of the new root.
  return doc ? CreateRMVManualRoot(doc, 0, 3, GetSafeHwnd(), this, 0) : nullptr;
}
void CKtvwTSVManualView::SetDocumentMode(int mode) {
  auto* doc = CGCast<CGRMCManualDoc>(GetDocument());
  if (!doc) return;
  // Modes other than 0 and 1 all select the tag comment, so a fourth mode would need a branch of
  // its own here and in the other views' versions.
  mode == 0 ? doc->SetChannelNameChannel() : mode == 1 ? doc->SetChannelNameTagNo() : doc->SetChannelNameTagComment();
}

CGRMVRoot* CKtvwTSVReportView::CreateScreen() {
  auto* doc = CGCast<CGRMVReportDocument>(GetDocument());
  return doc ? CreateRMVReportRoot(doc, 0, 3, GetSafeHwnd(), this, 0) : nullptr;
}
void CKtvwTSVReportView::SetDocumentMode(int mode) {
  // The cast is to a different class than in CreateScreen above: CGRMCReportDocument, the one
  // IsTagNoEnabled also uses.
  auto* doc = CGCast<CGRMCReportDocument>(GetDocument());
  if (!doc) return;
  mode == 0 ? doc->SetChannelNameChannel() : mode == 1 ? doc->SetChannelNameTagNo() : doc->SetChannelNameTagComment();
}

CGRMVRoot* CKtvwTSVTRIntegrationView::CreateScreen() {
  auto* doc = CGCast<CGTRIntegrationDocument>(GetDocument());
  return doc ? CreateTRIntegrationRoot(doc, 0, 3, GetSafeHwnd(), this, 0) : nullptr;
}
void CKtvwTSVTRIntegrationView::SetDocumentMode(int mode) {
  // Here the screen and the mode setters use the same document class, unlike in the manual and
  // report views.
  auto* doc = CGCast<CGTRIntegrationDocument>(GetDocument());
  if (!doc) return;
  mode == 0 ? doc->SetChannelNameChannel() : mode == 1 ? doc->SetChannelNameTagNo() : doc->SetChannelNameTagComment();
}

CGRMVRoot* CKtvwTSVDemandReportView::CreateScreen() {
  auto* doc = CGCast<CGDemandReportDocument>(GetDocument());
  // Follows the same pattern as the other three views, but this view defines no SetDocumentMode of
  // its own beside it.
  return doc ? CreateDemandReportRoot(doc, 0, 3, GetSafeHwnd(), this, 0) : nullptr;
}

}  // namespace ost
