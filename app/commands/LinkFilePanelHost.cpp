// The File Configuration panel as a floating panel of the main frame.
#include "app/commands/LinkFilePanelHost.h"

#include "app/shell/FrameHelpers.h"

namespace ost {

CFrameLinkFilePanel::CFrameLinkFilePanel(HWND frame, std::function<void()> beforePress)
    : frame_(frame), dialog_(frame) {
  // Both callbacks are set before Create, so they are in place as soon as the window exists.
  // Clearing `shown_` matters because the menu command does nothing while the flag is set.
  dialog_.SetOnHidden([this] { shown_ = false; });
  dialog_.SetBeforePress(std::move(beforePress));
  dialog_.Create();
}

void CFrameLinkFilePanel::Restore() {
  HWND window = dialog_.GetSafeHwnd();
  if (!window) return;
  // The panel is placed beside the frame only the first time, before it becomes visible. Later
  // calls skip this, so a position the user has chosen is kept.
  if (!placed_) PlaceToolWindowBesideFrame(frame_, window);
  placed_ = true;
  ShowWindow(window, SW_RESTORE);
}

void CFrameLinkFilePanel::Notify(int code, CGDataDoc* doc) {
  if (CGLinkFileRoot* view = dialog_.GetView()) view->OnNotify(code, doc);
}

void CFrameLinkFilePanel::UpdateLinkView(CGDataDoc* doc, int direction) {
  CGLinkFileRoot* view = dialog_.GetView();
  if (!view) return;
  // Directions 0 and 1 go to the view as a link command, and `doc` is then unused. A negative
  // value such as -1 refreshes the panel for `doc` instead.
  if (direction >= 0)
    view->SetDirection(direction);
  else
    view->OnNotify(kLinkPanelRefresh, doc);
}

}  // namespace ost
