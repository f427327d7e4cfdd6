/*
 * Runs the panel as a popup window that owns a view, with the view mirroring the top document's
 * link files in a three-column sheet. Changes enter through OnNotify, which binds the document,
 * refills the sheet from the link manager's groups and relabels the elements; button presses go
 * the other way, to the document held in doc_. Sizes are written for the Normal font mode and
 * multiplied by Scale in Layout. ShowFor does nothing until Create has made the window, and
 * closing the panel hides it without destroying it.
 */
#include "search/views/LinkFilePanel.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/LinkFileInfo.h"
#include "model/document/LinkFileManager.h"
#include "reports/widgets/OnOffLabels.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Label.h"
#include "ui/framework/ScreenHost.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

namespace {

constexpr char16_t kPanelClass[] = u"OstLinkFilePanel";
constexpr COLORREF kLabelBack = 0x02C0C0C0;
constexpr COLORREF kLabelText = 0x02000000;
constexpr int kButtonIds[] = {kLinkPanelPrev, kLinkPanelNext, kLinkPanelMake, kLinkPanelAll};

int Scale() { return CGFontSizeType::IsNormal() ? 1 : 2; }

// The entries of a list of the link, in order.
template <typename Visit>
void ForEachEntry(const CGLinkFileManager& link, ELinkGroup group, Visit visit) {
  // The next sibling is read after visit returns, so a visitor must not remove the entry it is
  // given. Children that are not CGLinkFileInfo are skipped.
  for (CGCore* c = link.GetGroup(group)->GetFirstChild(); c; c = c->GetNextSibling())
    if (const auto* entry = CGCast<CGLinkFileInfo>(c)) visit(*entry);
}

}  // namespace

// The file count wins over the mark: (3, true) gives 1, (1, true) gives 4 and (1, false) gives 0.
int LinkRowState(int filesInEntry, bool oneFileMark) {
  if (filesInEntry >= 2) return 1;
  return oneFileMark ? 4 : 0;
}

CGLinkFileRoot::CGLinkFileRoot(CGCore* parent, int id, HWND host)
    : CGMLLangRoot(parent, id, kLinkPanelWindow, host, CG_STATE_ACTIVE) {}

CGLinkFileRoot* CGLinkFileRoot::Create(CGCore* parent, HWND host) {
  auto* root = new CGLinkFileRoot(parent, 0, host);
  root->Build();
  root->BuildTextTable();
  // 234 - 116 = 118, the height Build gives the container. The host takes that size for now;
  // OnInitDialog sets the real window size afterwards.
  root->container_->SetSize(kLinkPanelWindow.cx, kLinkPanelWindow.cy - 116);
  root->container_->LayoutAll();
  if (host) {
    // The shell's windows have no frame of their own: the window takes the container's size.
    SetWindowPos(host, nullptr, 0, 0, static_cast<int>(root->container_->GetWidth()),
                 static_cast<int>(root->container_->GetHeight()), SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
  }
  return root;
}

void CGLinkFileRoot::Build() {
  container_ = new CGSkGroup(this, 0, CG_STATE_ACTIVE, 0, 0, 583, 118);
  group_ = new CGSkGroup(container_, kLinkPanelGroup, CG_STATE_ACTIVE, 0, 0, 583, 60);
  folder_ = new CGSkLabel(group_, kLinkPanelFolderLabel, CG_STATE_ACTIVE, 4, 2, 50, 20, 1, kLabelBack, CG_ALIGN_LEFT,
                          kLabelText, 12, 0, u"");
  path_ = new CGSkFilePathLabel(group_, 0, CG_STATE_ACTIVE, 54, 2, 525, 20, 2, 1, kLabelBack, CG_ALIGN_LEFT,
                                kLabelText, 12, 0, u"");
  new CGSkPushButton(group_, kLinkPanelPrev, 1, 4, 30, 58, 20, 12, u"");
  new CGSkPushButton(group_, kLinkPanelNext, 1, 82, 30, 58, 20, 12, u"");
  new CGSkPushButton(group_, kLinkPanelMake, CG_STATE_ACTIVE, 160, 30, 58, 20, 12, u"");
  new CGSkPushButton(group_, kLinkPanelAll, CG_STATE_ACTIVE, 238, 30, 58, 20, 12, u"");
  for (int id : kButtonIds)
    if (CGPrimitive* button = GetButton(id)) button->AddEventHandler(2, &CGLinkFileRoot::OnButton);
  sheet_ = new CGSkSheet(container_, kLinkPanelSheet, CG_STATE_ACTIVE, 0, 60, 583, 57, 1, 16, 0, 17);
  auto* screen = new CGSkSheetScreen(sheet_, 0, CG_STATE_ACTIVE);
  auto* vBar = new CGSkVScrollBar(sheet_, 0, 0, 0, 0, 0, 0, 16);
  auto* hBar = new CGSkHScrollBar(sheet_, 0, 0, 0, 0, 0, 0, 16);
  vBar->CreateParts(1);
  hBar->CreateParts(1);
  names_ = new CGSkSBoolLabelLine(sheet_, kLinkPanelFileName, CG_STATE_ACTIVE, 1, 180, 1, 12, u"", CG_ALIGN_LEFT);
  names_->SetWidthLimits(180, 400);
  new CGSkSColumn(sheet_, 0, CG_STATE_ACTIVE, 17);
  starts_ = new CGSkSLabelsEx(screen, kLinkPanelStartTime, CG_STATE_ACTIVE, 1, 192, 1, 12, u"");
  stops_ = new CGSkSLabelsEx(screen, kLinkPanelStopTime, CG_STATE_ACTIVE, 1, 192, 1, 12, u"");
  starts_->SetWidthLimits(180, 300);
  stops_->SetWidthLimits(180, 300);
  sheet_->SetRowCount(0);
}

CGPrimitive* CGLinkFileRoot::GetButton(int id) const {
  return group_ ? CGCast<CGPrimitive>(group_->FindChildById(id)) : nullptr;
}

void CGLinkFileRoot::Layout() {
  CGMLLangRoot::Layout();
  if (!container_) return;
  const int k = Scale();
  const int64_t height = GetHeight();
  // At height 234 in Normal mode the container is 233 high and the sheet takes 173 from y = 60.
  // The clamps keep a very low window from giving negative heights.
  container_->SetPosSize(0, 0, 583 * k, std::max<int64_t>(0, height - 1));
  group_->SetPosSize(0, 0, 583 * k, 60 * k);
  folder_->SetPosSize(4 * k, 2 * k, 50 * k, 20 * k);
  path_->SetPosSize(54 * k, 2 * k, 525 * k, 20 * k);
  const int buttonX[] = {4, 82, 160, 238};
  for (int i = 0; i < 4; ++i)
    if (CGPrimitive* button = GetButton(kButtonIds[i])) button->SetPosSize(buttonX[i] * k, 30 * k, 58 * k, 20 * k);
  sheet_->SetPosSize(0, 60 * k, 583 * k, std::max<int64_t>(0, height - 61 * k));
  sheet_->SetRowHeight(17 * k);
  names_->SetWidth(180 * k);
  names_->SetWidthLimits(180 * k, 400 * k);
  for (CGSkSLabelsEx* column : {starts_, stops_}) {
    column->SetWidth(192 * k);
    column->SetWidthLimits(180 * k, 300 * k);
  }
  ApplyUiFontToTree(this);
}

// The first step binds or clears doc_ by comparing the data with the top document; the second
// handles language and font codes whatever document came. doc_ stays set only while the last
// notification concerned the top document.
void CGLinkFileRoot::OnNotify(int code, void* data) {
  auto* object = CGCast<CGDataDoc>(static_cast<CGCore*>(data));
  CGCore* top = GetDataDocApplication().FindTopDataDoc();
  const bool refreshCode = code == kLinkPanelRefresh || code == kLinkPanelLinkChanged || code == kLinkPanelFilesChanged;
  if (object && object == top) {
    doc_ = object;
    if (refreshCode) {
      Refresh(doc_);
      CGMLLangRoot::OnNotify(code, data);
      ApplyTexts();
      ApplyFonts();
      if (retitle_) retitle_();
    } else {
      CGMLLangRoot::OnNotify(code, data);
    }
    Redraw();
  } else {
    // Another window on top (a report, no document): the panel shows nothing for it.
    doc_ = nullptr;
    if (refreshCode) Refresh(nullptr);
  }
  if (code == kLinkPanelLanguage) {
    BuildTextTable();
    ApplyTexts();
    ApplyFonts();
    Redraw();
  } else if (code == kLinkPanelFontNormal || code == kLinkPanelFontLarge) {
    // Both font codes take the same path, because the mode is read from CGFontSizeType: it must be
    // switched before the notification arrives. The window is resized last, through the hook.
    baseFontSize_ = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
    CGSetBaseFontSize(baseFontSize_);
    SetFontSize(baseFontSize_);
    LayoutAll();
    ApplyUiFontToTree(this);
    if (resize_) resize_();
  }
}

// A null document clears folder and rows and leaves all four buttons visible but not active. It
// needs the buttons from Build, as GetButton's results are used directly.
void CGLinkFileRoot::Refresh(CGDataDoc* doc) {
  if (doc) {
    path_->SetText(doc->GetLinkFolder());
    GetButton(kLinkPanelPrev)->SetState(doc->UpdateLinkPreviousCommand() ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
    GetButton(kLinkPanelNext)->SetState(doc->UpdateLinkNextCommand() ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
    GetButton(kLinkPanelMake)->SetState(CG_STATE_ACTIVE);
    GetButton(kLinkPanelAll)->SetState(CG_STATE_ACTIVE);
    FillFileList(doc);
  } else {
    path_->SetText(CString());
    for (int id : kButtonIds) GetButton(id)->SetState(CG_STATE_VISIBLE);
    sheet_->SetRowCount(0);
  }
  sheet_->LayoutAll();
}

// Writes one row per file and moves row past them: an entry with 3 files at row 2 fills rows 2 to
// 4 and leaves row at 5. Its rows all carry the entry's times, and an entry without files writes
// nothing.
void CGLinkFileRoot::AddEntryRows(const CGLinkFileInfo& entry, bool own, int64_t& row) {
  const int files = entry.GetChildCount();
  const int state = LinkRowState(files, entry.IsPending() != 0);
  const bool gap = entry.HasNoTimes();
  CString lack;
  if (gap) LoadLangString(kLinkGapStringId, &lack);
  // These stay at -1 for a gap, whose times are not read; its rows show the gap string in place of
  // file names.
  int64_t startSeconds = -1, endSeconds = -1;
  int32_t startMs = -1, endMs = -1;
  if (!gap) {
    entry.GetStartTimeParts(startSeconds, startMs);
    entry.GetEndTimeParts(endSeconds, endMs);
  }
  for (int i = 0; i < files; ++i, ++row) {
    // Only the own group can get the extra 2. As state is 0, 1 or 4, the sum keeps both parts
    // apart: 1 + 2 = 3, 4 + 2 = 6. The time columns get the state alone.
    const uint32_t flags = static_cast<uint32_t>(state + (own && entry.GetPathFlag(i) ? 2 : 0));
    names_->SetRowText(row, gap ? lack : entry.GetFileName(i));
    names_->SetItemFlags(row, flags);
    starts_->SetTime(row, startSeconds, startMs);
    stops_->SetTime(row, endSeconds, endMs);
    starts_->SetRowKind(row, state);
    stops_->SetRowKind(row, state);
  }
}

// Walks the groups twice in the same order, first to count and then to fill, so the sheet has all
// its rows before one is written. Two previous files, an own entry of two and one next file give 5
// rows, the own ones at 2 and 3.
void CGLinkFileRoot::FillFileList(CGDataDoc* doc) {
  const CGLinkFileManager* link = doc ? doc->GetLinkFileManager() : nullptr;
  if (!link) return;
  int64_t count = 0;
  for (ELinkGroup group : {ELinkGroup::kPrevious, ELinkGroup::kOwn, ELinkGroup::kNext})
    ForEachEntry(*link, group, [&](const CGLinkFileInfo& entry) { count += entry.GetChildCount(); });
  sheet_->SetRowCount(count);
  sheet_->LayoutAll();
  TIME_ZONE_INFORMATION zone{};
  doc->GetTimeZoneInformation(zone);
  starts_->SetTimeZone(zone);
  stops_->SetTimeZone(zone);
  int64_t row = 0;
  for (ELinkGroup group : {ELinkGroup::kPrevious, ELinkGroup::kOwn, ELinkGroup::kNext}) {
    ForEachEntry(*link, group,
                 [&](const CGLinkFileInfo& entry) { AddEntryRows(entry, group == ELinkGroup::kOwn, row); });
  }
  int64_t first = -1, last = -1;
  sheet_->GetSelection(&first, &last);
  // With rows 3 to 6 selected, direction 1 scrolls to row 3 and any other value to row 6. The test
  // against count skips a row that a shorter list no longer has.
  const int64_t target = direction_ == 1 ? first : last;
  if (target >= 0 && target < count) sheet_->EnsureCellVisible(0, target);
}

void CGLinkFileRoot::BuildTextTable() {
  CGTextTable& table = GetTextTable();
  table.Clear();
  const int texts[][2] = {{kLinkPanelFolderLabel, 2513}, {kLinkPanelPrev, 2936},     {kLinkPanelNext, 2937},
                          {kLinkPanelMake, 2938},        {kLinkPanelAll, 2939},      {kLinkPanelFileName, 2202},
                          {kLinkPanelStartTime, 2226},   {kLinkPanelStopTime, 2227}};
  for (const auto& t : texts) table.Set(t[0], t[1], 0);
}

void CGLinkFileRoot::ApplyTexts() {
  // Must come before the folder caption: the table also holds that label, with the plain string,
  // and would replace the text with the colon.
  ApplyOwnTexts();
  // The folder caption ends with a colon.
  CString folder;
  if (LoadLangString(2513, &folder)) folder_->SetText(folder + u":");
}

void CGLinkFileRoot::ApplyFonts() { ApplyUiFontToTree(this); }

// Static, so the view is found from the pressed element through its root. Prev, Next and All only
// run the document's command; the panel follows when OnNotify gets a change code.
void CGLinkFileRoot::OnButton(CGPrimitive* element, int, void*) {
  auto* root = CGCast<CGLinkFileRoot>(CGGetRoot(element));
  CGDataDoc* doc = root ? root->doc_ : nullptr;
  if (!doc) return;
  switch (element->GetId()) {
    case kLinkPanelPrev: doc->LinkPreviousCommand(); break;
    case kLinkPanelNext: doc->LinkNextCommand(); break;
    case kLinkPanelMake:
      // A data-server source that reports itself busy refuses (error 40) and changes nothing.
      if (doc->ReloadLinkFilesChecked()) root->OnNotify(kLinkPanelRefresh, doc);
      break;
    case kLinkPanelAll: doc->LinkAll(); break;
    default: break;
  }
}

// ---- The panel window

CLinkFileDialog::~CLinkFileDialog() {
  // The stored pointer is cleared first, so messages sent during DestroyWindow go to DefWindowProc
  // and not to this object. IsWindow covers a window already destroyed with its owner, since hwnd_
  // is not reset then.
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  delete view_;
}

bool CLinkFileDialog::Create() {
  if (hwnd_) return true;
  // Registration is tried once per process and the result kept, so after a failure every later
  // Create returns false too.
  static const bool registered = [] {
    WNDCLASS existing;
    if (GetClassInfo(kPanelClass, existing)) return true;
    WNDCLASS cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = &CLinkFileDialog::Procedure;
    cls.lpszClassName = kPanelClass;
    return RegisterClass(cls);
  }();
  if (!registered) return false;
  CString caption;
  if (!LoadLangString(kLinkPanelCaptionId, &caption)) caption = u"File Configuration";
  // The creation parameter is picked up by Procedure at WM_NCCREATE. Without WS_VISIBLE the window
  // stays hidden until ShowFor.
  hwnd_ = CreateWindowEx(0, kPanelClass, caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0,
                         kLinkPanelWindow.cx, kLinkPanelWindow.cy, parent_, 0, this);
  if (!hwnd_) return false;
  OnInitDialog();
  return true;
}

void CLinkFileDialog::OnInitDialog() {
  view_ = CGLinkFileRoot::Create(nullptr, hwnd_);
  if (!view_) return;
  view_->AttachToHost(hwnd_);
  view_->SetWindowHooks(
      [this] {
        CString caption;
        if (LoadLangString(kLinkPanelCaptionId, &caption)) SetWindowText(hwnd_, caption.c_str());
        SetDialogUiFont(hwnd_);
      },
      [this] { ApplyWindowSize(); });
  ApplyUiFontToTree(view_);
  // The view was built at Normal sizes, so the current font mode is applied here before the window
  // gets its size.
  const int size = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  view_->SetBaseFontSize(size);
  CGSetBaseFontSize(size);
  view_->SetFontSize(size);
  view_->LayoutAll();
  ApplyWindowSize();
}

void CLinkFileDialog::ApplyWindowSize() {
  if (!hwnd_) return;
  const SIZE size = CGFontSizeType::IsNormal() ? kLinkPanelWindow : kLinkPanelWindowLarge;
  MoveWindow(hwnd_, 0, 0, size.cx, size.cy, true);
}

void CLinkFileDialog::ShowFor(CGDataDoc* doc) {
  if (!hwnd_) return;
  if (view_) view_->OnNotify(kLinkPanelRefresh, doc);
  ShowWindow(hwnd_, SW_RESTORE);
}

// Window and view are kept for the next ShowFor; the callback runs while the window is still on
// screen.
void CLinkFileDialog::OnCancel() {
  if (onHidden_) onHidden_();
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

LRESULT CLinkFileDialog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<intptr_t>(cs ? cs->lpCreateParams : nullptr));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  // Null for messages that come before WM_NCCREATE, such as the first WM_GETMINMAXINFO, which then
  // take the default path.
  auto* panel = reinterpret_cast<CLinkFileDialog*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
  if (!panel || message == WM_NCDESTROY) return DefWindowProc(hwnd, message, wParam, lParam);
  // Messages arrive while CreateWindowEx is still running, before Create has its return value, and
  // Handle needs hwnd_ for them.
  if (!panel->hwnd_) panel->hwnd_ = hwnd;
  return panel->Handle(message, wParam, lParam);
}

LRESULT CLinkFileDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      RECT window{}, client{};
      GetWindowRect(hwnd_, &window);
      GetClientRect(hwnd_, &client);
      // Track sizes count the whole window but the width limits only the client area, so the frame
      // is added: a frame 16 wide gives widths from 599 to 1182.
      const int frameX = (window.right - window.left) - (client.right - client.left);
      const int frameY = (window.bottom - window.top) - (client.bottom - client.top);
      if (info) {
        info->ptMinTrackSize = POINT{frameX + kLinkPanelMinWidth, frameY + kLinkPanelMinHeight};
        info->ptMaxTrackSize = POINT{frameX + kLinkPanelMaxWidth, kLinkPanelMaxHeight};
      }
      return DefWindowProc(hwnd_, message, wParam, lParam);
    }
    // Returns without DefWindowProc, which would destroy the window on WM_CLOSE.
    case WM_CLOSE: OnCancel(); return 0;
    case WM_KEYDOWN:
      if (static_cast<uint32_t>(wParam) == VK_ESCAPE) {
        OnCancel();
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (beforePress_) beforePress_();
      break;
    case WM_NCACTIVATE:
      if (!wParam && view_) view_->ShowInPlaceControls();
      return DefWindowProc(hwnd_, message, wParam, lParam);
    default: break;
  }
  LRESULT result = 0;
  // The view gets the message first; what it does not take goes to DefWindowProc.
  if (view_ && CGForwardToRoot(view_, hwnd_, message, wParam, lParam, &result)) return result;
  return DefWindowProc(hwnd_, message, wParam, lParam);
}

}  // namespace ost
