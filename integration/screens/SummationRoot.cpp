/*
 * Builds a tabbed screen around one graph object that is moved from page to page instead of being
 * made once per group. Build creates all pages up front, activates those that have a group and
 * puts the graph on the current one. When the tab changes, the document learns the new group
 * first, then the graph changes parent and refreshes. The graph is looked up by its id in the
 * tree, so it is found under whichever page holds it. Shell notifications lead to the same text,
 * font and layout methods. Without a document, the pages and an empty graph still exist.
 */
#include "integration/screens/SummationRoot.h"

#include <algorithm>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"

namespace ost {

namespace {

constexpr COLORREF kPanelGrey = 0x025E5E5E;
constexpr unsigned IDS_CAPTION = 30008;

// Notifications from the shell to every root.
constexpr int kNotifyStyleChanged = 278;
constexpr int kNotifyDecimalPointChanged = 279;
constexpr int kNotifyLanguageApplied = 295;
constexpr int kNotifyFontSizeNormal = 326;
constexpr int kNotifyFontSizeLarge = 327;

void (*g_uiLanguageHook)() = nullptr;

}  // namespace

void CGSummationRoot::SetUiLanguageHook(void (*hook)()) { g_uiLanguageHook = hook; }

CGSummationRoot::CGSummationRoot(CGCore* parent, ISummationScreenDoc* doc, int id, uint32_t state, HWND host,
                                 IRootHostView* view, int value)
    : CGZRRoot(parent, id, state, host, view, value), doc_(doc) {}

CGSummationRoot* CGSummationRoot::Create(CGCore* parent, ISummationScreenDoc* doc, int id, uint32_t state, HWND host,
                                         IRootHostView* view, int value) {
  CGSummationRoot* root = nullptr;
  try {
    root = new CGSummationRoot(parent, doc, id, state, host, view, value);
    root->Build();
  } catch (const std::bad_alloc&) {
    // If the constructor's own allocation failed, root is still null and the delete does nothing;
    // if Build ran out of memory, it removes the partly built root. Other exceptions pass through
    // to the caller.
    delete root;
    return nullptr;
  }
  return root;
}

void CGSummationRoot::Build() {
  if (built_) return;
  built_ = true;
  pages_ = new CGSkPageController(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 64, 0, kPanelGrey, 1);
  pages_->CreateScrollButtons(1);
  // The handler captures nothing, so it finds its root by walking up the parents of the control
  // that raised the event.
  pages_->AddEventHandler(CG_EVENT_VALUE_CHANGED, [](CGPrimitive* e, int, void*) {
    for (CGCore* n = e; n; n = n->GetParent()) {
      if (auto* root = CGCast<CGSummationRoot>(n)) {
        root->OnTabChanged();
        return;
      }
    }
  });
  // A page measures its tab from the caption it is made with: the groups' pages get their names
  // at once.
  const int groups = doc_ ? std::min(doc_->GetGroupCount(), SUMMATION_MAX_TABS) : 0;
  // Pages beyond the group count are made with state 0 and no caption. Without a document groups
  // is 0, so the caption expression never reaches doc_.
  for (int i = 0; i < SUMMATION_MAX_TABS; ++i) {
    tabs_[i] = new CGSkTabPage(pages_, 0, 0, 0, CGGetBaseFontSize(), i < groups ? doc_->GetGroupName(i) : CString());
  }
  auto* graph = new CGSummationGraph(tabs_[0], SUMMATION_GRAPH_ID, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kPanelGrey);
  graph->Build();
  if (!doc_) return;
  graph->SetDocument(doc_);
  for (int i = 0; i < groups; ++i) {
    const CString name = doc_->GetGroupName(i);
    tabs_[i]->SetState(CG_STATE_ACTIVE);
    tabs_[i]->SetText(name);
    CString hint;
    hint.Format(u"%s\n%s", name.c_str(), name.c_str());
    tabs_[i]->SetHintText(hint);
  }
  const int current = doc_->GetCurrentGroup();
  // Group 0 needs no move, since the graph was created on the first page; an index outside the
  // groups leaves it there too.
  if (current > 0 && current < groups) {
    graph->Detach();
    graph->PrependTo(tabs_[current]);
    pages_->SetValue(current);
  }
}

// An index below 200 but past the last group still returns a page, though an inactive one.
CGSkTabPage* CGSummationRoot::GetTabPage(int index) const {
  return index >= 0 && index < SUMMATION_MAX_TABS ? tabs_[index] : nullptr;
}

// Callers must expect null, as the graph is searched for in the tree and not kept in a member.
CGSummationGraph* CGSummationRoot::GetGraph() const {
  return CGCast<CGSummationGraph>(const_cast<CGSummationRoot*>(this)->FindById(SUMMATION_GRAPH_ID));
}

CString CGSummationRoot::GetCaption() const {
  CString caption;
  // A failed lookup or format leaves an empty caption rather than partial text.
  if (!FormatLangString(&caption, IDS_CAPTION, doc_ ? doc_->GetFolder().c_str() : u"")) caption.Empty();
  // The text ends "]\" in the string tables: the backslash after the bracket is no part of it.
  if (caption.GetLength() > 1 && caption.Right(2) == CString(u"]\\")) caption = caption.Left(caption.GetLength() - 1);
  return caption;
}

void CGSummationRoot::ApplyFontSizes() {
  const int size = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(size);
  SetFontSize(size);
  // The normal width of 64 is the one Build gives the page container; other font sizes double it.
  if (pages_) pages_->SetFixedTabWidth(CGFontSizeType::IsNormal() ? 64 : 128);
}

void CGSummationRoot::RefreshLegendCursor() {
  if (CGSummationGraph* graph = GetGraph()) graph->RefreshLegendCursor();
}

void CGSummationRoot::OnTabChanged() {
  if (!pages_ || !doc_) return;
  CGTabPage* page = pages_->GetPage(-1);
  CGSummationGraph* graph = GetGraph();
  if (!page || !graph) return;
  // Build creates the pages in group order, so a page's index among the tab pages is also its
  // group number.
  const int index = page->GetIndexOfKind(&CGSkTabPage::kClassDesc);
  if (index < 0) return;
  // The group has to be set before OnGroupChanged below, so that the graph refreshes with the new
  // group as the current one.
  doc_->SetCurrentGroup(index);
  // Choosing the page that already holds the graph skips the move but still refreshes and lays
  // out.
  if (graph->GetParent() != page) {
    graph->Detach();
    graph->PrependTo(page);
  }
  graph->OnGroupChanged();
  graph->SetState(CG_STATE_ACTIVE);
  LayoutAll();
  Redraw();
}

void CGSummationRoot::OnLanguageChanged() {
  if (CGSummationGraph* graph = GetGraph()) {
    graph->GetToolBar()->UpdateHintTexts();
    graph->RefreshLegendCursor();
  }
  ApplyOwnTexts();
  SetText(GetCaption());
}

void CGSummationRoot::ApplyUiFont() { ApplyUiFontToTree(this); }

void CGSummationRoot::Layout() {
  if (pages_) pages_->SetPosSize(0, 0, GetWidth(), GetHeight());
}

void CGSummationRoot::OnNotify(int code, void* data) {
  switch (code) {
    case kNotifyStyleChanged:
      Redraw();
      return;
    case kNotifyDecimalPointChanged:
      RefreshLegendCursor();
      Redraw();
      return;
    // The order matters: new texts and font sizes change what the controls need, so the layout
    // comes after them and the drawing last.
    case kNotifyLanguageApplied:
      OnLanguageChanged();
      ApplyFontSizes();
      ApplyUiFont();
      LayoutAll();
      Redraw();
      return;
    // Nothing is resized here directly; the hook does that for the whole program, and without one
    // only the in-place controls are handled.
    case kNotifyFontSizeNormal:
    case kNotifyFontSizeLarge:
      ShowInPlaceControls();
      if (g_uiLanguageHook) g_uiLanguageHook();
      return;
    default:
      CGZRRoot::OnNotify(code, data);
      return;
  }
}

}  // namespace ost
