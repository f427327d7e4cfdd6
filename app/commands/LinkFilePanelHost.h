// The File Configuration panel as one of the main frame's floating panels: made hidden with the
// frame, shown by command 30508 with the active data document, hidden by Esc or its close box
// (which clears the frame's shown flag), and told of the documents' link changes.
#pragma once

#include <functional>

#include "app/commands/ViewCommands.h"
#include "search/views/LinkFilePanel.h"

namespace ost {

class CFrameLinkFilePanel : public IFramePanel {
 public:
  // `beforePress` hides the list views' floating windows before a press in the panel.
  CFrameLinkFilePanel(HWND frame, std::function<void()> beforePress);

  HWND Window() const override { return dialog_.GetSafeHwnd(); }
  bool IsShownFlag() const override { return shown_; }
  void SetShownFlag(bool shown) override { shown_ = shown; }
  void Restore() override;
  void Notify(int code, CGDataDoc* doc) override;
  // A link command's direction (1 previous, 0 next), or -1: the document's link changed.
  void UpdateLinkView(CGDataDoc* doc, int direction);

  CLinkFileDialog& Dialog() { return dialog_; }

 private:
  HWND frame_;
  bool placed_ = false;
  CLinkFileDialog dialog_;
  bool shown_ = false;
};

}  // namespace ost
