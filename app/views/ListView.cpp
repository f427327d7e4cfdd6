// The list window of a data document.
#include "app/views/ListView.h"

#include "app/shell/FrameMenus.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/transfer/ListCopy.h"
#include "model/transfer/TransferPorts.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "screens/ListRoot.h"

namespace ost {
namespace {

// Hosts a data document's list root, either in a window of its own or, without a frame window,
// painted through a buffer into the frame's context. The file family decides how the root is made,
// and title, drawing and commands then reach it through one cast, so without a root they give an
// empty title or do nothing. The command filter names more than the view carries out: the two mark
// commands get their state here but are left for the document to run.
constexpr UINT kCmdListPrint = 57607;
constexpr UINT kCmdListPrintPreview = 57609;

// The ids are not one run: 30215 and 30217 to 30220 give false. They match the Format items in
// ListViewMenu; an item added there but not here would be neither updated nor run by this view.
bool IsTimeFormatCommand(UINT id) {
  return (id >= 30211 && id <= 30214) || id == 30216 || (id >= 30221 && id <= 30223);
}

// Lets UpdateCopyListCommand, which works on an ICommandUi, set a menu item of the frame. It keeps
// only a reference, so it must not outlive the CCmdUI it wraps.
class CCmdUiEnable : public ICommandUi {
 public:
  explicit CCmdUiEnable(CCmdUI& ui) : ui_(ui) {}
  void Enable(bool enable) override { ui_.Enable(enable); }

 private:
  CCmdUI& ui_;
};

}  // namespace

CMenu ListViewMenu() {
  CMenu menu = DisplayDocumentMenu();
  auto& popups = menu.Popups();
  SMenuItem time = MenuPopup(
      u"&Time",
      {MenuPopup(u"&Format", {MenuCommand(30211, u"&YYMMDD"), MenuCommand(30212, u"MM&DD"),
                              MenuCommand(30213, u"D&ays"), MenuCommand(30214, u"&None"), MenuSeparator(),
                              MenuCommand(30221, u"HH:MM:&SS.SSS"), MenuCommand(30222, u"HH:&MM:SS"),
                              MenuCommand(30223, u"&HH:MM"), MenuSeparator(), MenuCommand(30216, u"Data N&o.")})});
  // Starting at the end means that Time becomes the last popup when no Window menu is found. The
  // comparison includes the ampersand, so renaming that menu or moving its access key would also
  // lead there.
  auto at = popups.end();
  for (auto it = popups.begin(); it != popups.end(); ++it)
    if (it->text == CString(u"&Window")) at = it;
  // The insertion can invalidate at and every other iterator into the popups, so neither may be
  // used after it.
  popups.insert(at, std::move(time));
  return menu;
}

SListViewKind ListViewKindOf(uint32_t family, bool wirelessLink) {
  switch (family) {
    case 0x0A:
    case 0x0B: return {true, 1};
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
    // A wireless link hides only the detail lines and keeps the program: 0x13 gives {true, 2}
    // normally and {false, 2} for a wireless file. 0x15 is not listed and falls to {false, 0}.
    case 0x16: return {!wirelessLink, 2};
    default: return {false, 0};
  }
}

CViewerListView::~CViewerListView() { DestroyViewWindow(); }

bool CViewerListView::Place(const RECT& content) { return PlaceWindow(frame_, document_, content); }

void CViewerListView::OnLButtonDown(uint32_t flags, POINT point) {
  if (CGSkListRoot* root = GetListRoot(); root && root->GetFilterDialog()) root->GetFilterDialog()->Hide();
  // The base class gets the click in every case, also when there is no root or no filter dialog.
  CZrView::OnLButtonDown(flags, point);
}

CString CViewerListView::GetWindowTitle() const {
  const CGSkListRoot* root = GetListRoot();
  // The document is taken from the root and not from document_, which stays null in a view
  // constructed without a frame.
  const CGDataDoc* doc = root ? root->GetDataDoc() : nullptr;
  CString title;
  if (doc) doc->GetListWindowTitle(title);
  return title;
}

std::unique_ptr<CGZRRoot> CViewerListView::CreateRoot(CGCore* document) {
  auto* doc = CGCast<CGDataDoc>(document);
  if (!doc) return nullptr;
  const SListViewKind kind = ListViewKindOf(doc->GetFileFamily(), doc->IsWirelessFile());
  // The server is asked about the program of this family, so the kind must be known first.
  // Families outside the list ask with 0.
  const bool available = GetDataDocApplication().IsFileServerAvailable(kind.programKind);
  CGSkListRoot* root = CreateListRoot(doc, 0, CG_STATE_ACTIVE, GetSafeHwnd(), this, 0, kind.detailsShown, available);
  if (root) root->ShowOperationLogElement();
  // Ownership of the raw pointer passes to the caller here; a root that could not be made becomes
  // an empty pointer.
  return std::unique_ptr<CGZRRoot>(root);
}

CGSkListRoot* CViewerListView::GetListRoot() const { return CGCast<CGSkListRoot>(GetZrRoot()); }

void CViewerListView::OnDraw(CDC& dc, const RECT& content, const SFrameLook&) {
  if (frame_) {
    // The root lies in its own window: its image (seen while the window is hidden) is drawn
    // from its back buffer, which also takes input.
    DrawRootInContent(dc, content, false);
    return;
  }
  CGSkListRoot* root = GetListRoot();
  const int width = content.right - content.left, height = content.bottom - content.top;
  if (!root || width <= 0 || height <= 0) return;
  // The root is laid out again only when the size differs, so repeated draws at one size skip that
  // work.
  if (root->GetWidth() != width || root->GetHeight() != height) root->OnSize(0, width, height);
  CDC buffer;
  CBitmap bitmap;
  // If any of these steps fails, the content is left as it was and the next draw tries again.
  if (!buffer.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, width, height) ||
      !buffer.SelectObject(&bitmap))
    return;
  root->Paint(&buffer);
  buffer.SelectClipRgn(nullptr);
  // The root paints from (0, 0) in the buffer and the copy moves it into place. A content
  // rectangle of (10, 30, 210, 130) gives a 200 by 100 bitmap copied to (10, 30).
  dc.BitBlt(content.left, content.top, width, height, &buffer, 0, 0, SRCCOPY);
}

bool CViewerListView::Handles(UINT id) {
  return IsTimeFormatCommand(id) || id == UINT(kCmdCopy) || id == kCmdListPrint || id == kCmdListPrintPreview ||
         id == UINT(kCmdAppendMark) || id == UINT(kCmdDeleteMark);
}

bool CViewerListView::OnCommand(UINT id) {
  CGSkListRoot* root = GetListRoot();
  if (!root) return false;
  if (id == kCmdCopy) {
    OnEditCopy();
    return true;
  }
  if (id == kCmdListPrint) {
    OnFilePrint();
    return true;
  }
  if (id == kCmdListPrintPreview) {
    OnFilePrintPreview();
    return true;
  }
  if (IsTimeFormatCommand(id)) return root->OnTimeFormat(id);
  // Append Mark and Delete Mark end here although Handles accepts them; false leaves them to be
  // carried out elsewhere.
  return false;
}

void CViewerListView::OnUpdateCommand(CCmdUI& ui) const {
  const CGSkListRoot* root = GetListRoot();
  if (!root) return;
  const UINT id = ui.m_nID;
  if (id == kCmdCopy) {
    const CGDataDoc* doc = root->GetDataDoc();
    if (!doc) return ui.Enable(false);
    CCmdUiEnable enable(ui);
    UpdateCopyListCommand(*doc, enable);
  } else if (IsTimeFormatCommand(id)) {
    bool enabled = false, checked = false;
    // When the root gives no answer the item keeps its state, so the two false defaults are not
    // applied to it.
    if (!root->OnUpdateTimeFormat(id, &enabled, &checked)) return;
    ui.Enable(enabled);
    ui.SetCheck(checked ? 1 : 0);
  } else if (id == kCmdListPrint || id == kCmdListPrintPreview) {
    ui.Enable(true);
  } else if (id == kCmdAppendMark) {
    ui.Enable(root->IsAppendMarkEnabled());
  } else if (id == kCmdDeleteMark) {
    ui.Enable(root->IsDeleteMarkEnabled());
  }
}

}  // namespace ost
