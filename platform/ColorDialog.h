// The colour dialog, behind an interface as the message boxes and the file dialog are: the
// desktop implementation (platform/gtk/GtkColorDialog.h) is installed by the viewer with
// SetSystemColorDialog; until then the silent one answers "cancelled". Tests install a
// CScriptedColorDialog, which keeps every request and answers OK with a chosen colour or Cancel.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace ost {

struct HWND__;
using HWND = HWND__*;

struct SColorRequest {
  HWND owner = nullptr;
  COLORREF initial = 0;
  // The dialog's title; empty: the desktop's own.
  CString title;
};

class IColorDialog {
 public:
  virtual ~IColorDialog() = default;
  // Shows the dialog modally; true with the chosen colour (a plain RGB value) on OK.
  virtual bool Show(const SColorRequest& request, COLORREF& chosen) = 0;
};

IColorDialog& SystemColorDialog();
// Sets the implementation (null returns to the silent one); it must outlive its use.
void SetSystemColorDialog(IColorDialog* dialog);

class CScriptedColorDialog : public IColorDialog {
 public:
  // OK with `answer`, or Cancel when `ok` is false.
  CScriptedColorDialog(bool ok, COLORREF answer) : ok_(ok), answer_(answer) {}
  bool Show(const SColorRequest& request, COLORREF& chosen) override {
    requests.push_back(request);
    if (ok_) chosen = answer_;
    return ok_;
  }
  std::vector<SColorRequest> requests;

 private:
  bool ok_;
  COLORREF answer_;
};

}  // namespace ost
