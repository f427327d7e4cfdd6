// Print Setup (File > Print Setup): the printer, paper and orientation every later print job
// starts from. It is shown on the application's printer settings and, on OK, keeps the choice
// there (AppPrinter.h), so the next print dialog opens with it.
#pragma once

#include <cstdint>

#include "platform/window/Window.h"

namespace ost {

class CPrintSetupDialog {
 public:
  // `flags`: the print dialog's PD_* flags (a set-up dialog shows no page numbers).
  CPrintSetupDialog(uint32_t flags, HWND parent) : flags_(flags), parent_(parent) {}
  // IDOK with the settings kept, IDCANCEL with nothing changed.
  int DoModal();
  uint32_t GetFlags() const { return flags_; }

 private:
  uint32_t flags_;
  HWND parent_;
};

}  // namespace ost
