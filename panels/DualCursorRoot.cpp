/*
 * Hosts the cursor groups in a modeless dialog with a copy button. The dialog owns the root, and
 * the root passes document notifications to the groups, keeps the caption up to date and turns
 * font size changes into a new window size. Create leads to OnInitDialog, which builds the root;
 * most calls do nothing before that. For printing, the readings are refilled, the size of a group
 * is asked for, the root is placed on the page and then painted.
 */
#include "panels/DualCursorRoot.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/document/DocumentPorts.h"
#include "platform/WideFormat.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "superimposed/DualDoc.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

constexpr unsigned kControlTextId = 2601;
constexpr int kNotifyDateFormat = 280;
constexpr int kNotifyLanguage = 295;
constexpr int kButtonSize = 28;

struct STextEntry {
  int element;
  int string;
};
// The first group's children; the second group's are 10 further.
constexpr STextEntry kTexts[] = {{1026, 3882}, {1027, 2604}, {1028, 2422}, {1029, 2621}, {1030, 2622},
                                 {1031, 2623}, {1032, 2608}, {1033, 2609}, {1034, 2610}};

int Scale() { return CGFontSizeType::IsNormal() ? 1 : 2; }

}  // namespace

CString DualCursorCaption(const CString& text) {
  // Without a text the caption is the control text alone; with "a" it is the control text followed
  // by [a].
  const CString control = LoadLangString(kControlTextId);
  if (text.IsEmpty()) return control;
  return control + CString(u"[") + text + CString(u"]");
}

// ---- CGDualCursorRoot

CGDualCursorRoot::CGDualCursorRoot(CGCore* parent, HWND dialog, CDualCursorDialog* owner)
    : CGMLLangRoot(parent, 0, SIZE{kDualCursorClientWidth, kDualCursorMinClientHeight}, dialog, CG_STATE_ACTIVE),
      owner_(owner),
      fontSize_(CGGetBaseFontSize()),
      caption_(DualCursorCaption(CString())) {}

void CGDualCursorRoot::Build() {
  if (group_) return;
  RegisterTexts();
  // Starts visible but not active; OnNotify activates it once a superimposed document is there.
  auto* button = new CGSkIconButton(this, kDualCursorCopyButtonId, CG_STATE_VISIBLE, 0, 0, kButtonSize, kButtonSize, 0,
                                    0, 24, 24, 419, 420);
  CGDualCursorRoot* self = this;
  button->AddEventHandler(CG_EVENT_CLICKED, &CGDualCursorRoot::OnCopyClicked, sizeof self, &self);
  // Set before group_, because Layout tests only group_ and then uses copy_ without a check.
  copy_ = button;
  group_ = new CGDualCursorGroup(this, fontSize_);
  group_->Build();
  const SIZE size = GetHostClientSize();
  SetSize(size.cx, size.cy);
  LayoutAll();
}

void CGDualCursorRoot::OnCopyClicked(CGPrimitive*, int, void* data) {
  CGDualCursorRoot* root = *static_cast<CGDualCursorRoot**>(data);
  if (root->group_) root->group_->CopyToClipboard();
}

void CGDualCursorRoot::RegisterTexts() {
  for (int source = 0; source < 2; ++source)
    for (const STextEntry& e : kTexts)
      RegisterText(e.element + source * kDualInfoSourceIdStep, e.string, CG_TEXT_KIND_TEXT);
}

void CGDualCursorRoot::ApplyTextsAndNotify(int code, void* document) {
  // Own texts first: the title ids are registered with the same string that SetTitle formats with
  // the source number, so the groups must have the last word.
  ApplyOwnTexts();
  if (group_) group_->OnNotify(code, document);
}

void CGDualCursorRoot::ApplyLanguage() { ApplyUiFontToTree(this); }

void CGDualCursorRoot::ApplyFontSize() {
  fontSize_ = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  // GetGroupHeight reads this base size, so the window size has to be worked out after this call.
  CGSetBaseFontSize(fontSize_);
  SetFontSize(fontSize_);
  if (group_) group_->SetPanelFontSize(fontSize_);
  LayoutAll();
}

SIZE CGDualCursorRoot::GetHostClientSize() const {
  const int k = Scale();
  // With a base font size of 12 the height is 28 + 2 * 262 + 10 = 562 in normal mode and 56 + 2 *
  // 524 + 10 = 1114 in large mode; the final 10 is not scaled.
  return SIZE{kDualCursorClientWidth * k, kButtonSize * k + 2 * CGDualCursorGroup::GetGroupHeight() + 10};
}

void CGDualCursorRoot::ResizeHostWindow(bool repaint) {
  const SIZE size = GetHostClientSize();
  if (HWND host = GetHostWindow()) {
    // With a host window the new size comes back through OnSize, which does the layout; without
    // one it is done here.
    MoveWindow(host, 0, 0, size.cx, size.cy, repaint);
  } else {
    SetSize(size.cx, size.cy);
    LayoutAll();
  }
}

void CGDualCursorRoot::SetCaption(const CString& text) {
  caption_ = DualCursorCaption(text);
  // The owner gets the plain text, because it puts the control text and brackets around it itself.
  // Passing caption_ would wrap it twice.
  if (owner_) owner_->SetCaption(text);
}

void CGDualCursorRoot::Layout() {
  CGMLLangRoot::Layout();
  if (!group_) return;
  const int k = Scale();
  const int64_t w = GetWidth();
  const int64_t h = GetHeight();
  // The button ends 2 units before the right edge: at width 600 it covers 570 to 598.
  copy_->SetPosSize(w - 30 * k, k, kButtonSize * k, kButtonSize * k);
  // One pixel below the button in both modes: it ends at 1 + 28 = 29 or 2 + 56 = 58.
  const int top = k == 1 ? 30 : 59;
  group_->SetPosSize(0, top, w, std::max<int64_t>(h - top, 0));
  group_->SetPanelFontSize(fontSize_);
  ApplyUiFontToTree(this);
}

void CGDualCursorRoot::OnSize(UINT type, int cx, int cy) {
  ShowInPlaceControls();
  SetSize(cx, cy);
  LayoutAll();
  Redraw();
}

void CGDualCursorRoot::OnNotify(int code, void* data) {
  // Returns early, so caption and copy button stay as they are.
  if (code == kNotifyDateFormat) {
    CGPrimitive::OnNotify(code, data);
    return;
  }
  if (code == kNotifyLanguage) {
    ApplyTextsAndNotify(code, data);
    ApplyLanguage();
    Redraw();
    return;
  }
  // Null stands for no superimposed document: the copy button loses its active state, the caption
  // falls back to the control text and the groups are cleared.
  auto* dual = CGCast<CGDualDoc>(static_cast<CGCore*>(data));
  if (dual) {
    copy_->SetState(CG_STATE_ACTIVE);
    CString sources;
    if (dual->HasAnySource()) dual->GetSourcesGroupTitle(sources);
    SetCaption(sources);
  } else {
    copy_->SetState(CG_STATE_VISIBLE);
    SetCaption(CString());
  }
  if (group_) group_->OnNotify(code, dual);
  Redraw();
  // Font size first, then the window, because the host size is computed from the mode and the base
  // font size.
  if (code == 326 || code == 327) {
    ApplyFontSize();
    ApplyUiFontToTree(this);
    ResizeHostWindow(true);
  }
}

void CGDualCursorRoot::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  CString text;
  BuildKeyText(key, repeat, flags, &text);
  // The key is not used up by the copy; the base class still gets it.
  if (group_ && text == CString(u"Ctrl+C")) group_->CopyToClipboard();
  CGMLLangRoot::OnKeyDown(key, repeat, flags);
}

void CGDualCursorRoot::ScalePrintLayout(int scale) {
  if (!group_) return;
  // Applied before the base call, since it lays out the screen elements whose widths and heights
  // the printed sizes are derived from.
  if (CGFontSizeType::IsSavedModeLarge()) ApplyFontSize();
  CGMLLangRoot::ScalePrintLayout(scale);
  group_->SetPrintRect(CGRect64{0, 0, GetPrintWidth(), GetPrintHeight()});
}

void CGDualCursorRoot::SetFirstPrintPage(int page) {
  // No null check per group is needed: Build fills group_ with both information groups and their
  // sheets.
  for (int i = 0; group_ && i < 2; ++i) group_->GetInfoGroup(i)->GetSheet()->SetFirstPageNumber(page);
}

void CGDualCursorRoot::GetPrintSizes(int64_t& w1, int64_t& h1, int64_t& w2, int64_t& h2) const {
  w1 = h1 = w2 = h2 = 0;
  if (group_) group_->GetPrintContentSizes(w1, h1, w2, h2);
}

void CGDualCursorRoot::UpdateGroups(bool printing, CGDualDoc* document) {
  if (group_) group_->RefreshForPrint(printing, document);
}

// ---- CDualCursorDialog

CDualCursorDialog::CDualCursorDialog(HWND parent) : CDialog(0, parent) {}

CDualCursorDialog::~CDualCursorDialog() {
  // Cleared only if it still points here, so that a dialog registered later stays registered.
  if (GetDualCursorPanel() == this) SetDualCursorPanel(nullptr);
  // The root is detached while it still exists; root_ is destroyed only after this body has run.
  AttachRoot(nullptr);
}

bool CDualCursorDialog::Create() {
  // A second call keeps the existing window and reports success.
  if (GetSafeHwnd()) return true;
  return CreateModeless(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
}

bool CDualCursorDialog::OnInitDialog() {
  if (!root_) {
    // Owned by the dialog alone (no master), so that it goes with the dialog whatever outlives it.
    root_ = std::make_unique<CGDualCursorRoot>(nullptr, GetSafeHwnd(), this);
    root_->Build();
  }
  AttachRoot(root_.get());
  // Size forwarding is on before ResizeHostWindow below, so that the root hears of its first size.
  SetForwarding(DLG_FORWARD_SIZE | DLG_FORWARD_TIMER | DLG_FORWARD_WHEEL);
  root_->ApplyFontSize();
  SetCaption(CString());
  root_->ResizeHostWindow(true);
  return true;
}

void CDualCursorDialog::SetCaption(const CString& text) {
  if (!root_) return;
  CDialog::SetCaption(DualCursorCaption(text));
}

void CDualCursorDialog::ShowPanel() {
  if (shown_) return;
  shown_ = true;
  if (HWND hwnd = GetSafeHwnd()) ShowWindow(hwnd, SW_RESTORE);
}

void CDualCursorDialog::OnCancel() {
  // The window is only hidden, so the root and its readings stay for the next ShowPanel. With
  // shown_ false, PrepareForPrint skips the refill too.
  if (HWND hwnd = GetSafeHwnd()) ShowWindow(hwnd, SW_HIDE);
  shown_ = false;
}

bool CDualCursorDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Windows can send this message while the window is being created, before there is a root; it is
  // then left to the default handling.
  if (message != WM_GETMINMAXINFO || !root_) return false;
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  const bool large = !CGFontSizeType::IsNormal();
  const int width = large ? kDualCursorClientWidthLarge : kDualCursorClientWidth;
  // Equal minimum and maximum fix the width, so the user can drag only the height.
  info->ptMinTrackSize.x = width;
  info->ptMaxTrackSize.x = width;
  info->ptMinTrackSize.y = large ? kDualCursorMinClientHeightLarge : kDualCursorMinClientHeight;
  info->ptMaxTrackSize.y = large ? kDualCursorMaxHeightLarge : kDualCursorMaxHeight;
  *result = 0;
  return true;
}

bool CDualCursorDialog::TakesKey(uint32_t virtualKey) const {
  return virtualKey != VK_RETURN && virtualKey != VK_ESCAPE;
}

void CDualCursorDialog::PrepareForPrint(int flag, CGDualDoc* document) {
  // A nonzero flag reads the print cursors; a call with 0 brings the screen cursors back.
  if (root_ && shown_) root_->UpdateGroups(flag != 0, document);
}

SIZE CDualCursorDialog::GetGroupPrintSize(int source, int scale) {
  if (!root_ || (source != 0 && source != 1)) return SIZE{0, 0};
  // The print scale is global, so it is put back after measuring. A scale below 1 counts as 1.
  const int before = CGGetPrintScale();
  CGSetPrintScale(std::max(scale, 1));
  int64_t w[2], h[2];
  root_->GetPrintSizes(w[0], h[0], w[1], h[1]);
  CGSetPrintScale(before);
  // The 64-bit sizes are capped, since SIZE holds 32-bit values.
  return SIZE{static_cast<int>(std::min<int64_t>(w[source], INT32_MAX)),
              static_cast<int>(std::min<int64_t>(h[source], INT32_MAX))};
}

void CDualCursorDialog::PlaceForPrint(const RECT& rect, int scale) {
  printRect_ = rect;
  if (!root_) return;
  // The rectangle comes before the layout, which decides by the printed width whether the groups
  // stand side by side.
  root_->SetPrintRect(CGRect64{rect.left, rect.top, rect.right, rect.bottom});
  root_->ScalePrintLayoutAll(std::max(scale, 1));
}

void CDualCursorDialog::PrintPage(CDC* dc, int page) {
  if (!root_) return;
  root_->SetFirstPrintPage(page);
  CPrintInfo info;
  // The sheets get the page number as passed, while the print info never goes below 1.
  info.m_nCurPage = static_cast<uint32_t>(std::max(page, 1));
  root_->PrintPaint(dc, &info);
}

}  // namespace ost
