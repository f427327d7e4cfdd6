/*
 * Runs the popup that filters the operation log: a scrollable list of choices above an OK and a
 * cancel button. The dialog builds its root and hidden window once, then SetKind fills the list
 * and ShowAt places and shows the window. OK applies the list's choices to the log, hides the
 * window and tells the list root. The dialog owns both the window and the root, but only refers to
 * the list root, which must outlive it.
 */
#include "screens/LogFilterDialog.h"

#include "foundation/lang/LangStrings.h"
#include "model/opelog/LogManager.h"
#include "platform/window/Painting.h"
#include "ui/dialog/DialogTemplate.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"
#include "ui/skin/Buttons.h"
#include "screens/FilterSelect.h"
#include "ui/skin/ScrollBars.h"

namespace ost {
namespace {

constexpr COLORREF kListBack = 0x02C0C0C0;
constexpr unsigned kOkText = 2802;
constexpr unsigned kCancelText = 2803;

// `data` points to a stored dialog pointer, not to the dialog itself, hence the extra dereference.
void OkClicked(CGPrimitive*, int, void* data) {
  if (auto* dialog = *static_cast<CLogFilterDialog**>(data)) dialog->OnOk();
}
void CancelClicked(CGPrimitive*, int, void* data) {
  if (auto* dialog = *static_cast<CLogFilterDialog**>(data)) dialog->OnCancel();
}

}  // namespace

CGLogFilterRoot::CGLogFilterRoot(CGCore* parent, CGLogManager& log)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 0), log_(log) {}

// Creates the parts with no size; PlaceParts must follow before they can be seen. The bars and the
// list are children of the scroll manager, while the buttons belong to the root and so do not
// scroll.
void CGLogFilterRoot::Build() {
  const int bar = CGFontSizeType::IsLarge() ? 32 : 16;
  auto* manager = new CGFilterScrollMgr(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, bar, 1, kListBack);
  auto* v = new CGSkVScrollBar(manager, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, bar);
  v->CreateParts(1);
  auto* h = new CGSkHScrollBar(manager, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, bar);
  h->CreateParts(1);
  manager_ = manager;
  list_ = new CGSkFilterSelect(manager, kLogFilterListId, CG_STATE_ACTIVE, &log_);
  ok_ = new CGSkPushButton(this, CG_FILTER_OK_ID, CG_STATE_ACTIVE, 0, 0, 0, 0, CGGetBaseFontSize(), kOkText);
  cancel_ = new CGSkPushButton(this, kLogFilterCancelId, CG_STATE_ACTIVE, 0, 0, 0, 0, CGGetBaseFontSize(), kCancelText);
}

void CGLogFilterRoot::PlaceParts() {
  const int k = CGFontSizeType::IsLarge() ? 2 : 1;
  const int w = static_cast<int>(GetWidth()), h = static_cast<int>(GetHeight());
  const int margin = 10 * k, buttonW = 70 * k, buttonH = 24 * k;
  // Laid out from the bottom right. At 345 by 240 with k 1, the buttons' top is 240 - 10 - 24 =
  // 206, the list is 325 by 186, OK starts at 185 and cancel at 265. The max calls keep a small
  // window from giving the list a negative size or the buttons a negative left.
  const int buttonsTop = h - margin - buttonH;
  if (manager_) manager_->SetPosSize(margin, margin, std::max(0, w - 2 * margin), std::max(0, buttonsTop - 2 * margin));
  if (ok_) ok_->SetPosSize(std::max(0, w - 2 * (buttonW + margin)), buttonsTop, buttonW, buttonH);
  if (cancel_) cancel_->SetPosSize(std::max(0, w - buttonW - margin), buttonsTop, buttonW, buttonH);
  LayoutAll();
}

void CGLogFilterRoot::OnSize(UINT type, int cx, int cy) {
  CGSkRoot::OnSize(type, cx, cy);
  // The size is set before PlaceParts, which computes from GetWidth and GetHeight.
  SetSize(cx, cy);
  PlaceParts();
}

CLogFilterDialog::CLogFilterDialog(CGLogManager& log, CGSkListRoot& listRoot, HWND owner) : listRoot_(listRoot) {
  root_ = new CGLogFilterRoot(CGRootMaster::GetInstance(), log);
  // Build has to run before the handlers are added, because FindById looks up the buttons it
  // creates.
  root_->Build();
  CLogFilterDialog* self = this;
  if (auto* ok = CGCast<CGPrimitive>(root_->FindById(CG_FILTER_OK_ID)))
    ok->AddEventHandler(CG_EVENT_CLICKED, OkClicked, sizeof(self), &self);
  if (auto* cancel = CGCast<CGPrimitive>(root_->FindById(kLogFilterCancelId)))
    cancel->AddEventHandler(CG_EVENT_CLICKED, CancelClicked, sizeof(self), &self);
  // Hidden at the template's size until a header opens it.
  SIZE size{345, 240};
  if (const SDialogTemplate* t = FindDialogTemplate(DLG_OPELOG_FILTER)) size = GetTemplatePixelSize(*t);
  CGHostOptions options;
  options.style = WS_POPUP;
  options.parent = owner;
  window_ = CGCreateScreenHost(root_, RECT{0, 0, size.cx, size.cy}, options);
  root_->SetSize(size.cx, size.cy);
  root_->PlaceParts();
}

CLogFilterDialog::~CLogFilterDialog() {
  // The window goes before the root it hosts. IsWindow covers a handle whose window is already
  // gone, as Windows destroys owned popups along with their owner.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  delete root_;
}

void CLogFilterDialog::SetKind(int kind) {
  if (!root_->GetList()) return;
  root_->GetList()->SetKind(kind);
  // OK is usable only while at least one choice is ticked, so it is set again for the new kind's
  // choices.
  CGSetOkEnabled(root_, root_->GetList()->AnyTicked());
  root_->PlaceParts();
}

void CLogFilterDialog::ShowAt(const RECT& rect) {
  if (!window_) return;
  MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
  root_->SetSize(rect.right - rect.left, rect.bottom - rect.top);
  root_->PlaceParts();
  ShowWindow(window_, SW_SHOW);
  InvalidateRect(window_, nullptr, true);
}

void CLogFilterDialog::Hide() {
  if (window_ && IsWindow(window_)) ShowWindow(window_, SW_HIDE);
}

void CLogFilterDialog::RefreshTexts() {
  if (auto* ok = CGCast<CGPrimitive>(root_->FindById(CG_FILTER_OK_ID))) ok->SetText(kOkText);
  if (auto* cancel = CGCast<CGPrimitive>(root_->FindById(kLogFilterCancelId))) cancel->SetText(kCancelText);
  // A kind below 0 means none was chosen yet. Otherwise setting the same kind again refreshes the
  // list and the OK state.
  if (CGSkFilterSelect* list = root_->GetList(); list && list->GetKind() >= 0) SetKind(list->GetKind());
  root_->Redraw();
}

void CLogFilterDialog::SetFontSize(int size) {
  if (size <= 0) return;
  root_->SetFontSize(size);
  root_->PlaceParts();
  root_->Redraw();
}

void CLogFilterDialog::OnOk() {
  // Applied before the list root is told, so that it finds the new filter in place when it
  // responds.
  if (root_->GetList()) root_->GetList()->Apply();
  Hide();
  listRoot_.OnLogFilterApplied();
}

std::unique_ptr<IOperateLogFilterDialog> MakeLogFilterDialog(CGLogManager& log, CGRoot& root) {
  auto* listRoot = CGCast<CGSkListRoot>(&root);
  // Without a list root there is nobody to tell about an applied filter, so no dialog is made.
  if (!listRoot) return nullptr;
  HWND host = root.GetHostWindow();
  // The popup is tied to the top-level window rather than the host, which may be a child window;
  // with no host it has no owner.
  HWND owner = host ? GetAncestor(host, GA_ROOT) : nullptr;
  return std::make_unique<CLogFilterDialog>(log, *listRoot, owner);
}

}  // namespace ost
