// The colour dialog on the desktop: the GTK implementation of IColorDialog
// (platform/ColorDialog.h). As with the message boxes, the caller's thread runs a modal loop
// while the chooser is up on the presenter thread, so its owner window is disabled and its
// messages and timers keep running. Without the GTK backend it shows nothing and answers
// "cancelled".
#pragma once

#include "platform/ColorDialog.h"

namespace ost {

class GtkColorDialog final : public IColorDialog {
 public:
  bool Show(const SColorRequest& request, COLORREF& chosen) override;
};

}  // namespace ost
