// The frame's commands on the active document's views, panels, bars and TRIG mark.
#include "app/commands/ViewCommands.h"

#include <algorithm>

#include "app/documents/ViewerDoc.h"
#include "app/shell/DisplayOptions.h"
#include "app/shell/FrameDocuments.h"
#include "app/views/ViewerViews.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "platform/window/MessageQueue.h"
#include "screens/ZRRoot.h"

namespace ost {
namespace {

// WM_UNICHAR, the upper end of the keyboard range that DropPendingInput removes.
constexpr UINT kUniChar = 0x0109;

// The same range as `(kind & 0xF0) == 0x10`, the form used for the cursor panel below.
bool IsDataKind(int kind) { return kind >= 0x10 && kind <= 0x1F; }

CGDataDoc* DataOf(const CDocument* doc) {
  const auto* base = dynamic_cast<const CViewerDocBase*>(doc);
  return base ? base->GetDataDoc() : nullptr;
}

IFrameDualDoc* DualOf(const CDocument* doc) {
  const auto* dual = dynamic_cast<const CDualDocument*>(doc);
  return dual ? dual->GetDualDoc() : nullptr;
}

// Null means that the document has no open view of this kind; OnView then asks the host to open
// one.
CGCore* ViewRoot(CGDataDoc& doc, EDocView kind) {
  switch (kind) {
    case EDocView::kGraph: return doc.GetGraphRoot();
    case EDocView::kSheet: return doc.GetSheetRoot();
    case EDocView::kCircular: return doc.GetCircularRoot();
    case EDocView::kList: return doc.GetListRoot();
  }
  return nullptr;
}

// The position in this array is the bar index used with the host: 0 tool bar, 1 search bar, 2
// superimposed bar. The loops over three bars depend on this order and length.
constexpr UINT kBarCommands[] = {kCmdToolBar, kCmdSearchBar, kCmdSuperimposedBar};

}  // namespace

// Keys and clicks queued before a panel command are thrown away so that they don't reach the panel
// once it opens. The empty loops run until no message in the range is left, for all windows of
// this thread. The mouse range starts at WM_LBUTTONDOWN, just above WM_MOUSEMOVE, so moves stay
// queued.
void DropPendingInput() {
  MSG msg{};
  while (PeekMessage(&msg, nullptr, WM_KEYDOWN, kUniChar, PM_REMOVE)) {
  }
  while (PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_MOUSEHWHEEL, PM_REMOVE)) {
  }
}

// The specific classes are tested before the general data test, so such a document keeps its own
// kind even if it also holds data. A viewer document without data yet counts as no document.
int GetDocumentKind(const CDocument* doc) {
  if (!doc) return kDocKindNone;
  if (dynamic_cast<const CKtvwDefaultDoc*>(doc)) return kDocKindDefault;
  if (dynamic_cast<const CKtvwTLogDoc*>(doc)) return kDocKindTlog;
  if (dynamic_cast<const CDualDocument*>(doc)) return kDocKindSuperimposed;
  if (const CGDataDoc* data = DataOf(doc)) return data->IsDisplayData() ? kDocKindDisplay : kDocKindEvent;
  return kDocKindNone;
}

// This list must agree with OnCommand: an id added to one needs adding to the other.
bool CViewCommands::Handles(UINT id) {
  switch (id) {
    case kCmdViewGraph:
    case kCmdViewSheet:
    case kCmdViewCircular:
    case kCmdViewList:
    case kCmdControlPanel:
    case kCmdStatistics:
    case kCmdFileConfiguration:
    case kCmdLearningModel:
    case kCmdTrigMark:
    case kCmdToolBar:
    case kCmdSearchBar:
    case kCmdSuperimposedBar: return true;
    default: return false;
  }
}

bool CViewCommands::OnCommand(UINT id) {
  switch (id) {
    case kCmdViewGraph: OnView(EDocView::kGraph); return true;
    case kCmdViewSheet: OnView(EDocView::kSheet); return true;
    case kCmdViewCircular: OnView(EDocView::kCircular); return true;
    case kCmdViewList: OnView(EDocView::kList); return true;
    case kCmdControlPanel: OnControl(); return true;
    case kCmdStatistics: OnStatistics(); return true;
    case kCmdFileConfiguration: OnFileConfiguration(); return true;
    case kCmdLearningModel: OnLearningModel(); return true;
    case kCmdTrigMark: OnTrigMark(); return true;
    default: break;
  }
  for (int bar = 0; bar < 3; ++bar)
    if (id == kBarCommands[bar]) {
      // Each bar command is a toggle: with the search bar visible, its id matches index 1 and
      // ShowBar(1, false) hides it.
      host_.ShowBar(bar, !host_.IsBarVisible(bar));
      return true;
    }
  return false;
}

void CViewCommands::OnUpdate(CCmdUI& ui) const {
  const int kind = GetDocumentKind(GetActiveChildDocument());
  switch (ui.m_nID) {
    case kCmdViewGraph:
    case kCmdViewSheet:
    case kCmdViewCircular:
    case kCmdViewList:
    case kCmdLearningModel: ui.Enable(IsDataKind(kind)); return;
    case kCmdStatistics: {
      ui.Enable(IsDataKind(kind));
      const IFramePanel* panel = host_.Panel(EPanel::kStatistics);
      ui.SetCheck(panel && panel->IsShownFlag());
      return;
    }
    case kCmdControlPanel: {
      // The upper four bits give the family of the kind: 0x12 and 0x1F both mask to 0x10, a data
      // document, and 0x31 masks to 0x30, a superimposed one. The check mark then follows the
      // panel that OnControl would open for that family.
      ui.Enable((kind & 0xF0) == 0x10 || (kind & 0xF0) == 0x30);
      const IFramePanel* panel =
          host_.Panel((kind & 0xF0) == 0x30 ? EPanel::kSuperimposedCursor : EPanel::kCursorValues);
      ui.SetCheck(panel && panel->IsShownFlag());
      return;
    }
    case kCmdFileConfiguration: ui.Enable(true); return;
    case kCmdTrigMark: ui.SetCheck(GetTrigMarkShow() != 0); return;
    default: break;
  }
  for (int bar = 0; bar < 3; ++bar)
    if (ui.m_nID == kBarCommands[bar]) ui.SetCheck(host_.IsBarVisible(bar));
}

// The first document in the host's list is taken as the active one, so the host must list the
// active child first.
CDocument* CViewCommands::GetActiveChildDocument() const {
  const std::vector<CDocument*> docs = host_.ChildDocuments();
  return docs.empty() ? nullptr : docs.front();
}

CGDataDoc* CViewCommands::GetActiveDataDoc() const {
  CDocument* doc = GetActiveChildDocument();
  const int kind = GetDocumentKind(doc);
  // The kind was found by a successful dynamic_cast, so the static_cast to the same class is valid
  // here.
  if (kind == kDocKindTlog) return static_cast<const CKtvwTLogDoc*>(doc)->GetDataDoc();
  return kind == kDocKindDisplay || kind == kDocKindEvent ? DataOf(doc) : nullptr;
}

// Unlike GetActiveDataDoc, this passes over children without data and takes the first that has
// some, even if it isn't the active one.
CGDataDoc* CViewCommands::FindTopDataDoc() const {
  for (CDocument* doc : host_.ChildDocuments())
    if (CGDataDoc* data = DataOf(doc)) return data;
  return nullptr;
}

// A document has at most one root per kind to look up, so an open view is brought forward rather
// than opened twice.
void CViewCommands::OnView(EDocView kind) {
  CGDataDoc* data = GetActiveDataDoc();
  if (!data) return;
  if (auto* root = CGCast<CGZRRoot>(ViewRoot(*data, kind))) {
    root->ActivateFrame();
    return;
  }
  host_.OpenView(kind, GetActiveChildDocument());
}

void CViewCommands::OnControl() {
  DropPendingInput();
  const int kind = GetDocumentKind(GetActiveChildDocument());
  const EPanel which = (kind & 0xF0) == 0x30 ? EPanel::kSuperimposedCursor : EPanel::kCursorValues;
  IFramePanel* panel = host_.Panel(which);
  // The flag, not the window's visibility, decides whether the panel is open, so whatever hides
  // the panel must also clear the flag or this command stays without effect.
  if (!panel || panel->IsShownFlag()) return;
  panel->SetShownFlag(true);
  panel->Restore();
  if (which == EPanel::kCursorValues)
    if (CGDataDoc* data = GetActiveDataDoc()) data->Activate(nullptr);
}

// There is no test of the shown flag here: running the command again reloads the open panel for
// the document that is active now, which may be null.
void CViewCommands::OnStatistics() {
  DropPendingInput();
  IFramePanel* panel = host_.Panel(EPanel::kStatistics);
  if (!panel) return;
  panel->SetShownFlag(true);
  panel->OpenForDocument(GetActiveDataDoc(), nullptr);
  panel->Restore();
}

void CViewCommands::OnFileConfiguration() {
  IFramePanel* panel = host_.Panel(EPanel::kFileConfiguration);
  if (!panel || panel->IsShownFlag()) return;
  panel->SetShownFlag(true);
  // The panel is told of the active document before it is shown, so it doesn't first appear with
  // an earlier one's content.
  panel->Notify(4, GetActiveDataDoc());
  panel->Restore();
}

void CViewCommands::OnLearningModel() {
  DropPendingInput();
  IFramePanel* panel = host_.Panel(EPanel::kLearningModel);
  // All conditions are tested before the flag is set. Setting it earlier and then returning for
  // want of a view would leave the panel marked as open and block the next attempt.
  if (!panel || panel->IsShownFlag() || !GetActiveChildDocument()) return;
  HWND view = host_.ActiveViewWindow();
  if (!view) return;
  panel->SetShownFlag(true);
  panel->OpenForDocument(GetActiveDataDoc(), view);
  panel->Restore();
}

// The application-wide flag is stored first and then pushed to the open documents, so both hold
// the same value.
void CViewCommands::OnTrigMark() {
  const int flag = GetTrigMarkShow() ? 0 : 1;
  SetTrigMarkFlag(flag);
  SetTrigMarkToDocuments(flag);
}

void CViewCommands::SetTrigMarkToDocuments(int flag) {
  for (CDocument* doc : host_.ChildDocuments()) {
    if (CGDataDoc* data = DataOf(doc))
      data->TakeTrigMarkFlag(flag);
    else if (IFrameDualDoc* dual = DualOf(doc))
      dual->SetTrigMarkShow(flag);
  }
}

IFrameDualDoc* CViewCommands::GetActiveSuperimposedDoc() const { return DualOf(GetActiveChildDocument()); }

void CViewCommands::UpdateGridButtons() {
  CGDataDoc* data = GetActiveDataDoc();
  if (!data) {
    if (IFrameDualDoc* dual = GetActiveSuperimposedDoc()) {
      // The Y-axis density is counted from 1 and the button items from 0, so density 1 selects
      // item 0. The time-axis density is used as it is.
      host_.SetGridButtonItem(0, dual->GetYAxisGridDensity() - 1);
      host_.SetGridButtonItem(1, dual->GetTimeAxisGridDensity());
    }
    return;
  }
  host_.SetGridButtonItem(0, data->GetDisplayParams().GetYAxisParam().GetGridDensity() - 1);
  host_.SetGridButtonItem(1, data->GetDisplayParams().GetTimeAxisParam().GetTAxisGridDensity());
}

// Must be paired with EndPreviewLayout, which reads the state recorded here. The view's resizing
// is deferred while the menu and bars go, so that it need not follow each step.
void CViewCommands::BeginPreviewLayout() {
  CZrViewBase* view = host_.PreviewView();
  if (view) view->SetResizeDeferred(1);
  host_.ShowMenuBar(false);
  for (int bar = 0; bar < 3; ++bar) {
    // Visibility is recorded before hiding; read afterwards it would be false for every bar.
    barsBeforePreview_[static_cast<size_t>(bar)] = host_.IsBarVisible(bar);
    if (barsBeforePreview_[static_cast<size_t>(bar)]) host_.ShowBar(bar, false);
  }
  if (view) view->SetResizeDeferred(0);
  CollectAndHidePanels(true);
  host_.DetachAccelerators();
  acceleratorsSaved_ = true;
  CDisplayOptions::BeginPrintJob();
}

void CViewCommands::EndPreviewLayout() {
  CZrViewBase* view = host_.PreviewView();
  if (view) view->SetResizeDeferred(1);
  host_.ShowMenuBar(true);
  // Only the bars that were visible return: a record of true, false, true brings back bars 0 and
  // 2.
  for (int bar = 0; bar < 3; ++bar)
    if (barsBeforePreview_[static_cast<size_t>(bar)]) host_.ShowBar(bar, true);
  if (view) view->SetResizeDeferred(0);
  ShowHiddenPanels();
  // The mark keeps the accelerators from being attached again when no detach came before.
  if (acceleratorsSaved_) {
    host_.AttachAccelerators();
    acceleratorsSaved_ = false;
  }
  options_.EndPrintJob();
  host_.FocusFrame();
}

// Starts from an empty list, so panels of an earlier preview aren't carried over. With `hide`
// false it only collects.
void CViewCommands::CollectAndHidePanels(bool hide) {
  hidden_.clear();
  std::vector<IFramePanel*> panels;
  // Panels that are missing or have no window are left out, since there would be no handle to
  // match.
  for (size_t i = 0; i < kPanelCount; ++i)
    if (IFramePanel* p = host_.Panel(static_cast<EPanel>(i)); p && p->Window()) panels.push_back(p);
  // In window order: the top-level windows in the desktop's z-order.
  struct SWalk {
    std::vector<IFramePanel*>* panels;
    std::vector<IFramePanel*>* found;
  } walk{&panels, &hidden_};
  // The walk finishes before EnumWindows returns, so passing the address of the local `walk` is
  // valid. Windows come topmost first, and invisible ones are skipped so that a panel closed
  // before the preview isn't shown after it.
  EnumWindows(
      [](HWND w, LPARAM param) -> bool {
        auto* s = reinterpret_cast<SWalk*>(param);
        if (!IsWindowVisible(w)) return true;
        for (IFramePanel* p : *s->panels)
          if (p->Window() == w) s->found->push_back(p);
        return true;
      },
      reinterpret_cast<LPARAM>(&walk));
  if (hide)
    for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it) ShowWindow((*it)->Window(), SW_HIDE);
}

void CViewCommands::ShowHiddenPanels() {
  // Goes from the lowest panel to the topmost, and SW_SHOWNA shows each without activating it. The
  // panels' shown flags were not changed by the hiding, so they need no restoring.
  for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it) ShowWindow((*it)->Window(), SW_SHOWNA);
}

}  // namespace ost
