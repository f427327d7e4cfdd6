// The viewer's dialogs of the automatic print/convert command: the settings password ("Input
// Password") and the settings view, both owned by the main window.
#pragma once

#include <functional>

#include "app/AppCommands.h"
#include "platform/WinTypes.h"

namespace ost {

class CViewerCommandDialogs : public IAppCommandDialogs {
 public:
  // `owner` answers the window the dialogs are made over.
  explicit CViewerCommandDialogs(std::function<HWND()> owner) : owner_(std::move(owner)) {}
  bool RunAutoPrintPassword() override;
  bool RunAutoPrintSettings() override;

 private:
  HWND Owner() const { return owner_ ? owner_() : nullptr; }
  std::function<HWND()> owner_;
};

}  // namespace ost
