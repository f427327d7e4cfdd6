// The file open and save dialogs and the folder chooser on the desktop: the GTK file chooser
// behind IOpenFileDialog, ISaveFileDialog and IFolderDialog (platform/FileDialog.h). The caller's thread runs a modal loop while the
// chooser is up on the presenter thread, as with the colour dialog. Each filter page becomes a
// chooser filter whose patterns match the extension's letters in any case. Without the GTK
// backend the dialogs show nothing and answer "cancelled".
#pragma once

#include "platform/FileDialog.h"

namespace ost {

class GtkOpenFileDialog final : public IOpenFileDialog {
 public:
  bool Show(const SOpenFileRequest& request, CString& chosen, int& filterIndex) override;
};

class GtkSaveFileDialog final : public ISaveFileDialog {
 public:
  bool Show(const SSaveFileRequest& request, CString& chosen) override;
};

class GtkFolderDialog final : public IFolderDialog {
 public:
  bool Show(const SFolderRequest& request, CString& chosen) override;
};

}  // namespace ost
