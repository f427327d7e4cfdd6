// The viewer's dialogs of the application's commands: Print Setup, Comment Print Settings, and
// the automatic print/convert command's settings password ("Input Password") and settings view,
// all owned by the main window.
#pragma once

#include <functional>

#include "app/commands/AppCommands.h"
#include "platform/WinTypes.h"

namespace ost {

class CViewerCommandDialogs : public IAppCommandDialogs {
 public:
  // `owner` answers the window the dialogs are made over.
  explicit CViewerCommandDialogs(std::function<HWND()> owner) : owner_(std::move(owner)) {}
  // Print Setup on the application's printer settings; Comment Print Settings on the values.
  bool RunPrintSetup(uint32_t flags) override;
  bool RunCommentPrintSettings(SCommentPrintSettings& settings) override;
  bool RunAutoPrintPassword() override;
  bool RunAutoPrintSettings() override;
  // The Search Open dialog over the frame with the application's time-zone choice.
  void RunSearchOpen(int fontSizeMode, int timeZoneMode) override;

 private:
  HWND Owner() const { return owner_ ? owner_() : nullptr; }
  std::function<HWND()> owner_;
};

}  // namespace ost
