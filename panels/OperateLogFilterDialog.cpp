/*
 * Runs a popup that is built once and then only hidden and shown again, so its widgets outlive
 * every closing. OnInitDialog creates the root and its children; PrepareColumn refills the boxes
 * for one column, and ShowAt sizes and shows the window without touching them. Button clicks reach
 * the root through free functions that look it up from the clicked element, while typed text
 * arrives as a WM_COMMAND in the dialog and is handed to the root. On OK the list writes its ticks
 * to the filter before the owning list window is told.
 */
#include "panels/OperateLogFilterDialog.h"

#include "foundation/lang/LangStrings.h"
#include "model/opelog/LogManager.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/InPlaceControls.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Entries.h"
#include "screens/FilterSelect.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"

namespace ost {

namespace {

constexpr COLORREF kListBack = 0x02C0C0C0;
constexpr COLORREF kSearchFill = 0x02FFFFFF;
constexpr COLORREF kSearchFrame = 0x025E5E5E;
// Leaves a margin of 10 beyond the normal layout: the last button ends at 265 + 70 = 335 and the
// button row at 210 + 20 = 230.
constexpr SIZE kPopupSize{345, 240};
// Twice kPopupSize in both directions, matching the largest factor Scale() returns. Anything laid
// out beyond it would have no room in the buffer.
constexpr SIZE kBackBufferSize{690, 480};

// The captions of the five labelled children.
constexpr struct {
  // Build loads its texts itself and does not read this table, so a new captioned child needs an
  // entry in both places or its text stays in the old language after a switch.
  int id;
  unsigned text;
} kCaptions[] = {{kLogFilterSearchLabelId, 2505},
                 {kLogFilterOkId, 2802},
                 {kLogFilterCancelButtonId, 2803},
                 {kLogFilterSelectAllId, 3457},
                 {kLogFilterClearAllId, 3458}};

// Factor for coordinates written for the normal font mode: the button row at y 210 moves to 420 in
// Large.
int Scale() { return CGFontSizeType::IsLarge() ? 2 : 1; }

CGOperateLogFilterRoot* RootOf(CGPrimitive* element) { return CGCast<CGOperateLogFilterRoot>(CGGetRoot(element)); }

// The element alone leads to the root, so the handlers are registered without data and ignore that
// argument.
void OkClicked(CGPrimitive* button, int, void*) {
  if (auto* root = RootOf(button)) root->OnOk();
}
void CancelClicked(CGPrimitive* button, int, void*) {
  if (auto* root = RootOf(button)) root->OnCancel();
}
void SelectAllClicked(CGPrimitive* button, int, void*) {
  if (auto* root = RootOf(button)) root->OnSelectAll();
}
void ClearAllClicked(CGPrimitive* button, int, void*) {
  if (auto* root = RootOf(button)) root->OnClearAll();
}

// Only hides: the window and its widgets stay for the next ShowAt.
void HideHost(CGRoot* root) {
  if (HWND host = root->GetHostWindow(); host && IsWindow(host)) ShowWindow(host, SW_HIDE);
}

}  // namespace

CGOperateLogFilterRoot::CGOperateLogFilterRoot(CGCore* parent) : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1) {}

// Creates the children at normal-size coordinates; Layout moves them to the current mode. If the
// scroll manager cannot be made, list_ stays null, which is why the other methods test it.
void CGOperateLogFilterRoot::Build(CGLogManager* log) {
  log_ = log;
  const int font = CGGetBaseFontSize();
  CGNew<CGSkLabel>(this, kLogFilterSearchLabelId, CG_STATE_ACTIVE, 10, 10, 60, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT,
                   CG_BLACK, font, 0, LoadLangString(2505).c_str());
  // Has no id of its own, so Layout finds it as the next sibling of the search label. It must be
  // created directly after that label.
  CGNew<CGSkLabel>(this, 0, CG_STATE_ACTIVE, 70, 10, 10, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, CG_BLACK, font, 0,
                   u":");
  const CGTextEditStyle style{1, CG_BLACK, kSearchFill, CG_ALIGN_LEFT, font, false, kSearchFrame, kSearchFrame, 0};
  CGNew<CGSkText>(this, kLogFilterSearchTextId, CG_STATE_ACTIVE, 80, 10, 255, 20, style, u"", kLogFilterSearchLimit);
  const int bar = CGFontSizeType::IsLarge() ? 32 : 16;
  manager_ = CGNew<CGFilterScrollMgr>(this, 0, CG_STATE_ACTIVE, 10, 40, 325, 160, 0, bar, 1, kListBack);
  if (manager_) {
    if (auto* v = CGNew<CGSkVScrollBar>(manager_, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, bar)) v->CreateParts(1);
    if (auto* h = CGNew<CGSkHScrollBar>(manager_, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, bar)) h->CreateParts(1);
    list_ = CGNew<CGSkFilterSelect>(manager_, kLogFilterSelectId, CG_STATE_ACTIVE, log);
  }
  // Buttons are 70 wide and start 85 apart, which leaves gaps of 15; the last one ends at 335,
  // level with the scroll area's right edge (10 + 325).
  const struct {
    int id;
    int x;
    unsigned text;
    CGEventCallback handler;
  } buttons[] = {{kLogFilterOkId, 10, 2802, &OkClicked},
                 {kLogFilterCancelButtonId, 95, 2803, &CancelClicked},
                 {kLogFilterSelectAllId, 180, 3457, &SelectAllClicked},
                 {kLogFilterClearAllId, 265, 3458, &ClearAllClicked}};
  for (const auto& b : buttons)
    if (auto* button = CGNew<CGSkPushButton>(this, b.id, CG_STATE_ACTIVE, b.x, 210, 70, 20, font, b.text))
      button->AddEventHandler(CG_EVENT_CLICKED, b.handler);
  // Comes last because it walks the children that exist at that moment.
  ApplyUiFont();
}

// Repeats Build's positions with the current factor, so a moved widget has to be changed in both.
// The search box at 80, 10 with size 255 x 20 becomes 160, 20 with 510 x 40 in Large.
void CGOperateLogFilterRoot::Layout() {
  const int m = Scale();
  const auto place = [this](int id, int x, int y, int w, int h) {
    if (auto* p = CGCast<CGPrimitive>(FindById(id))) p->SetPosSize(x, y, w, h);
  };
  if (manager_) manager_->SetPosSize(10, 40 * m, 325 * m, 160 * m);
  if (auto* label = CGCast<CGPrimitive>(FindById(kLogFilterSearchLabelId))) {
    label->SetPosSize(10 * m, 10 * m, 60, 20 * m);
    if (auto* colon = CGCast<CGPrimitive>(label->GetNextSibling())) colon->SetPosSize(70 * m, 10 * m, 10, 20 * m);
  }
  place(kLogFilterSearchTextId, 80 * m, 10 * m, 255 * m, 20 * m);
  place(kLogFilterOkId, 10, 210 * m, 70 * m, 20 * m);
  place(kLogFilterCancelButtonId, 95 * m, 210 * m, 70 * m, 20 * m);
  place(kLogFilterSelectAllId, 180 * m, 210 * m, 70 * m, 20 * m);
  place(kLogFilterClearAllId, 265 * m, 210 * m, 70 * m, 20 * m);
  CGSkRoot::Layout();
}

void CGOperateLogFilterRoot::Draw(CDC* dc) {
  const COLORREF back = GetBackColor();
  COLORREF light = back, dark = back;
  CGGetHighlightShadowColors(back, &light, &dark);
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, back, dark, dark);
  const bool large = CGFontSizeType::IsLarge();
  // In the normal mode the frame starts at 9, 39, one pixel outside the scroll area at 10, 40, and
  // ends at 335 and 200, which are 10 + 325 and 40 + 160. These numbers must follow any change to
  // that area.
  CGDrawRectEdges(dc, 9, large ? 78 : 39, large ? 670 : 335, large ? 400 : 200,
                  CG_EDGE_LEFT | CG_EDGE_RIGHT | CG_EDGE_TOP | CG_EDGE_BOTTOM, dark);
  // Passed on at each draw, so the list follows a changed background of the root.
  if (list_) list_->SetBackColor(back);
}

// The first paint allocates the buffer, then lays out and shows the in-place controls before the
// base class draws. If allocation fails nothing is painted, and a later paint tries again while
// there is still no buffer.
void CGOperateLogFilterRoot::OnDraw(CDC* paintDC) {
  if (!paintDC) return;
  if (!GetBackDC()) {
    if (!AllocateBackDC(paintDC, RECT{0, 0, kBackBufferSize.cx, kBackBufferSize.cy})) return;
    SetRepaintPending();
    LayoutAll();
    ShowInPlaceControls();
  }
  CGSkRoot::OnDraw(paintDC);
}

void CGOperateLogFilterRoot::ShowFilterKind(int kind) {
  if (!list_) return;
  if (manager_) manager_->SetScrollPos(0, 0);
  ClearSearchText();
  list_->SetKind(kind);
  // Must follow SetKind, since the answer has to come from the new column's boxes.
  EnableOk(list_->AnyTicked());
  LayoutAll();
  SetRepaintPending();
  Redraw();
}

// The root's in-place edit is matched against the search box by owner, so changes made while it
// serves another element are ignored.
void CGOperateLogFilterRoot::OnSearchTextChanged() {
  auto* box = CGCast<CGPrimitive>(FindById(kLogFilterSearchTextId));
  CTextEdit* edit = GetTextEdit();
  if (!list_ || !box || !edit || !edit->IsOpen() || edit->GetOwner() != box) return;
  HWND window = edit->GetWindow();
  CString text = GetWindowTextString(window);
  if (text.GetLength() > kLogFilterSearchLimit) {
    text = text.Left(kLogFilterSearchLimit);
    // Pasting 70 characters leaves the first 64. Should this call report a change itself, the text
    // is then no longer over the limit and is not cut again.
    SetWindowText(window, text.c_str());
    // Setting the text puts the caret at the start; this returns it to the end so typing can go
    // on.
    SendMessage(window, EM_SETSEL, kLogFilterSearchLimit, kLogFilterSearchLimit);
    SendMessage(window, EM_SCROLLCARET, 0, 0);
  }
  box->SetEditText(text);
  list_->ShowMatching(text);
  LayoutAll();
  Redraw();
}

void CGOperateLogFilterRoot::EnableOk(bool enabled) { CGSetOkEnabled(this, enabled); }

// The text lives in two places, the edit window and the box. Testing Exists rather than IsOpen
// also empties an edit window that is closed, so it keeps no old search.
void CGOperateLogFilterRoot::ClearSearchText() {
  if (CTextEdit* edit = GetTextEdit(); edit && edit->Exists()) SetWindowText(edit->GetWindow(), u"");
  if (auto* box = CGCast<CGPrimitive>(FindById(kLogFilterSearchTextId))) box->SetEditText(CString());
}

void CGOperateLogFilterRoot::ApplyUiFont() {
  const LOGFONTW font = GetUiLogFont();
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* p = CGCast<CGPrimitive>(c)) p->SetLogFont(font);
}

void CGOperateLogFilterRoot::ApplyLanguage() {
  ApplyUiFont();
  for (const auto& caption : kCaptions)
    if (auto* p = CGCast<CGPrimitive>(FindById(caption.id))) p->SetText(LoadLangString(caption.text));
}

void CGOperateLogFilterRoot::SetAllChecks(bool on) {
  if (!list_) return;
  const std::vector<CGSkTogIconButton*> boxes = list_->Boxes();
  // The state is set without the boxes' change events, which would count again.
  for (CGSkTogIconButton* box : boxes) box->SetValue(on ? 1 : 0);
  // Set by hand to match the silent changes above: with 12 boxes the count becomes 12 or 0.
  list_->SetTickedCount(on ? static_cast<int>(boxes.size()) : 0);
  Redraw();
}

void CGOperateLogFilterRoot::NotifyOwner() {
  if (owner_) owner_->OnLogFilterApplied();
}

// The filter is applied before the owner is told, because the owner reacts to the result.
void CGOperateLogFilterRoot::OnOk() {
  if (list_) list_->Apply();
  NotifyOwner();
  HideHost(this);
}

// The abandoned ticks stay in the boxes until SetKind rebuilds them, so a column must be prepared
// again before the next showing.
void CGOperateLogFilterRoot::OnCancel() { HideHost(this); }

void CGOperateLogFilterRoot::OnSelectAll() {
  SetAllChecks(true);
  EnableOk(true);
}

// SetAllChecks leaves the OK button alone; its callers set the matching state.
void CGOperateLogFilterRoot::OnClearAll() {
  SetAllChecks(false);
  EnableOk(false);
}

COperateLogFilterDlg::COperateLogFilterDlg(HWND parent, CGLogManager* log, CGSkListRoot* listRoot)
    : CDialog(kOperateLogFilterTemplate, parent), log_(log), listRoot_(listRoot) {}

// The window goes first, while the root it may still send messages to exists; the root is detached
// before it is deleted. The IsWindow test covers a popup already destroyed together with its owner
// window.
COperateLogFilterDlg::~COperateLogFilterDlg() {
  if (HWND hwnd = GetSafeHwnd(); hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  AttachRoot(nullptr);
  root_.reset();
}

bool COperateLogFilterDlg::Create() {
  if (!CreateModeless(WS_POPUP)) return false;
  SetClientSize(kPopupSize.cx, kPopupSize.cy);
  return true;
}

bool COperateLogFilterDlg::OnInitDialog() {
  if (root_) return true;
  root_ = std::make_unique<CGOperateLogFilterRoot>(CGRootMaster::GetInstance());
  root_->Build(log_);
  AttachRoot(root_.get());
  root_->SetOwner(listRoot_);
  root_->SetLogManager(log_);
  SetForwarding(DLG_FORWARD_WHEEL);
  return true;
}

// For a control's notification the low word of wParam is its id and the high word the code.
// Everything but a text change of the in-place edit is answered with false.
bool COperateLogFilterDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (message != WM_COMMAND || !root_) return false;
  const auto w = static_cast<uintptr_t>(wParam);
  if (LOWORD(w) != CG_ID_TEXT_EDIT || HIWORD(w) != EN_CHANGE) return false;
  root_->OnSearchTextChanged();
  *result = 0;
  return true;
}

void COperateLogFilterDlg::PrepareColumn(int kind) {
  if (root_) root_->ShowFilterKind(kind);
}

// The size comes from the rectangle, not from kPopupSize: 100, 50, 445, 290 gives 345 x 240. The
// root is laid out before the window becomes visible.
void COperateLogFilterDlg::ShowAt(const RECT& rect) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  MoveWindow(hwnd, rect.left, rect.top, w, h, true);
  if (root_) {
    root_->SetSize(w, h);
    root_->LayoutAll();
    root_->SetRepaintPending();
  }
  ShowWindow(hwnd, SW_SHOW);
  InvalidateRect(hwnd, nullptr, true);
}

void COperateLogFilterDlg::Hide() {
  if (HWND hwnd = GetSafeHwnd(); hwnd && IsWindow(hwnd)) ShowWindow(hwnd, SW_HIDE);
}

void COperateLogFilterDlg::RefreshTexts() {
  if (!root_) return;
  root_->ApplyLanguage();
  // The filter's values are texts of the language too: the shown column's boxes anew.
  if (CGSkFilterSelect* list = root_->GetList(); list && list->GetKind() >= kLogKeyUser) {
    list->SetKind(list->GetKind());
    // The rebuilt boxes may be ticked differently from those they replace, so OK is decided anew.
    root_->EnableOk(list->AnyTicked());
  }
  root_->LayoutAll();
  root_->Redraw();
}

// Lays out the widgets again but leaves the window's size to the next ShowAt.
void COperateLogFilterDlg::SetFontSize(int size) {
  if (!root_ || size <= 0) return;
  root_->SetFontSize(size);
  root_->LayoutAll();
  root_->Redraw();
}

// The dialog keeps plain pointers to the log and the list root, so both must outlive it.
std::unique_ptr<IOperateLogFilterDialog> MakeOperateLogFilterDialog(CGLogManager& log, CGRoot& root) {
  auto* listRoot = CGCast<CGSkListRoot>(&root);
  if (!listRoot) return nullptr;
  HWND host = root.GetHostWindow();
  auto dialog = std::make_unique<COperateLogFilterDlg>(host ? GetAncestor(host, GA_ROOT) : nullptr, &log, listRoot);
  if (!dialog->Create()) return nullptr;
  return dialog;
}

}  // namespace ost
