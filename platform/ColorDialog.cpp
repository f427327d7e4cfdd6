/*
 * Hands out the installed colour dialog, or a silent fallback, through one global pointer that is
 * borrowed and never deleted here.
 */
#include "platform/ColorDialog.h"

namespace ost {
namespace {

class CSilentColorDialog final : public IColorDialog {
 public:
  // Leaves the chosen colour untouched.
  bool Show(const SColorRequest&, COLORREF&) override { return false; }
};

CSilentColorDialog g_silent;
IColorDialog* g_dialog = nullptr;

}  // namespace

IColorDialog& SystemColorDialog() { return g_dialog ? *g_dialog : g_silent; }
void SetSystemColorDialog(IColorDialog* dialog) { g_dialog = dialog; }

}  // namespace ost
