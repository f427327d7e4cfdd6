/*
 * Runs the window side of a modal search dialog around a single view object. The first
 * OnInitDialog builds the view and attaches it; RestorePlacement then positions the window and
 * fills the view's conditions and list settings from the application's stores. While the window
 * lives, OnMessage limits its size and hands file drops and clock changes to the view. OnDestroy
 * writes the settings back through SavePlacement before it stops the search.
 */
#include "search/views/FileSearchDialog.h"

#include <algorithm>

#include "model/params/Conditions.h"
#include "model/params/LayoutParams.h"
#include "platform/window/Input.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Monitors.h"
#include "platform/window/VirtualKeys.h"
#include "search/views/FileSearchLists.h"
#include "search/views/FileSearchRoot.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/InPlaceControls.h"

namespace ost {

CFileSearchDlg::CFileSearchDlg(HWND parent) : CDialog(DLG_FILE_SEARCH, parent) {}

// The dialog owns the view and deletes it here, not in OnDestroy, so GetView still returns it
// after the window has closed.
CFileSearchDlg::~CFileSearchDlg() { delete view_; }

bool CFileSearchDlg::OnInitDialog() {
  // A view left from an earlier showing is used again. Only a new one receives timeZoneMode_, so a
  // later SetTimeZoneMode does not reach a view that already exists.
  if (!view_) {
    view_ = new CGFileSearchRoot(nullptr, GetSafeHwnd());
    view_->SetTimeZoneMode(timeZoneMode_);
    view_->Build();
  }
  AttachRoot(view_);
  SetForwarding(DLG_FORWARD_TIMER | DLG_FORWARD_WHEEL | DLG_FORWARD_SIZE);
  ApplyBaseFontSize(view_);
  RestorePlacement();
  SetCaption(kFileSearchCaptionId);
  ApplyUiFont();
  DragAcceptFiles(GetSafeHwnd(), true);
  return true;
}

void CFileSearchDlg::RestorePlacement() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  RECT stored{};
  if (GetDialogDispParamManager().GetRect(kFileSearchPlacementName, stored)) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // Only the top strip of the stored rectangle is tested, its height reduced by the present
    // client height. With a client bottom of 600, a stored {100, 50, 1000, 700} is tested as {100,
    // 50, 1000, 100}.
    const RECT test{stored.left, stored.top, stored.right, stored.bottom - client.bottom};
    RECT main{};
    HWND mainWindow = mainWindow_ ? mainWindow_ : GetParentWindow();
    // Without a main window, or with one that lies on no monitor, this is null and the stored
    // rectangle is not used.
    const HMONITOR mainMonitor =
        mainWindow && GetWindowRect(mainWindow, &main) ? MonitorFromRect(main, MONITOR_DEFAULTTONULL) : nullptr;
    if (mainMonitor && mainMonitor == MonitorFromRect(test, MONITOR_DEFAULTTONULL))
      MoveWindow(hwnd, stored.left, stored.top, stored.right - stored.left, stored.bottom - stored.top, true);
    else
      CenterWindow();
  } else {
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int cx = (window.left + window.right) / 2;
    const int cy = (window.top + window.bottom) / 2;
    // Centred where the window was made, but kept inside the work area of its monitor: a window
    // made at the desktop's corner would otherwise start with its caption off the screen.
    int x = cx - kFileSearchFirstSize.cx / 2, y = cy - kFileSearchFirstSize.cy / 2;
    RECT work{};
    MONITORINFO info;
    if (HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY); monitor && GetMonitorInfo(monitor, &info))
      work = info.rcWork;
    else
      SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The lower limit is applied last, so the left and top edges win when the work area is smaller
    // than the window. A window centred on (0, 0) gives x = 0 - 450 = -450, which becomes 0 on a
    // work area that starts at 0.
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - kFileSearchFirstSize.cx));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - kFileSearchFirstSize.cy));
    MoveWindow(hwnd, x, y, kFileSearchFirstSize.cx, kFileSearchFirstSize.cy, true);
  }
  if (view_) view_->LoadConditions(GetFileSearchCondManager());
  if (view_) LoadFileSearchListStores(*view_, GetSheetDispParamManager(), GetSheetSortParamManager());
}

void CFileSearchDlg::SavePlacement() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  RECT window{};
  if (GetWindowRect(hwnd, &window)) GetDialogDispParamManager().SetRect(kFileSearchPlacementName, window);
  if (!view_) return;
  SaveFileSearchListStores(*view_, GetSheetDispParamManager(), GetSheetSortParamManager());
  // The rectangle and the list stores are already written here, so a throw from SaveConditions
  // does not undo them.
  try {
    view_->SaveConditions(GetFileSearchCondManager());
  } catch (const CGException&) {
    // A date no control offers: the conditions stored before stay.
  }
}

bool CFileSearchDlg::PreTranslateMessage(MSG& msg) {
  if (view_ && msg.hwnd && (msg.message == WM_KEYDOWN || msg.message == WM_MOUSEWHEEL)) {
    // An edit that does not exist gives a null handle. The test of msg.hwnd above keeps a message
    // without a window from matching it.
    const HWND text = view_->GetTextEdit() ? view_->GetTextEdit()->GetWindow() : nullptr;
    const HWND password = view_->GetPasswordEdit() ? view_->GetPasswordEdit()->GetWindow() : nullptr;
    const auto key = static_cast<uint32_t>(msg.wParam);
    const bool endsDialog = msg.message == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE);
    if ((msg.hwnd == text || msg.hwnd == password) && !endsDialog)
      SendMessage(GetSafeHwnd(), msg.message, msg.wParam, msg.lParam);
  }
  return CDialog::PreTranslateMessage(msg);
}

void CFileSearchDlg::OnDestroy() {
  if (!view_) return;
  view_->ShowInPlaceControls();
  SavePlacement();
  view_->StopSearch();
}

bool CFileSearchDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (!info) return false;
      const bool normal = CGFontSizeType::IsNormal();
      const SIZE minimum = normal ? kFileSearchMinNormal : kFileSearchMinLarge;
      const SIZE maximum = normal ? kFileSearchMaxNormal : kFileSearchMaxLarge;
      info->ptMinTrackSize = POINT{minimum.cx, minimum.cy};
      info->ptMaxTrackSize = POINT{maximum.cx, maximum.cy};
      *result = 0;
      return true;
    }
    case WM_DROPFILES:
      if (!view_) return false;
      view_->OnDropFiles(reinterpret_cast<HDROP>(wParam));
      *result = 0;
      return true;
    case WM_TIMECHANGE:
      if (!view_) return false;
      *result = view_->OnTimeChange();
      return true;
    default: return false;
  }
}

}  // namespace ost
