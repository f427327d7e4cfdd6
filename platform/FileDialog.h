// The file save and open dialogs, behind interfaces as the message boxes are: the window
// implementations are installed by the shell with SetSystemSaveFileDialog and
// SetSystemOpenFileDialog; until then the silent ones answer "cancelled". Tests install a
// CScriptedSaveFileDialog or CScriptedOpenFileDialog, which keep every request and answer with a
// chosen name or a cancel.
//
// Filters are the shell's form: pairs of a caption and its patterns, each followed by '|', the
// whole ended by a further '|' ("Text (*.txt)|*.txt|All (*.*)|*.*||"); the patterns of a pair are
// separated by ';' (blanks around them ignored) and match names with the extension's letters in
// any case.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ost {

inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;
inline constexpr uint32_t OFN_NOCHANGEDIR = 0x00000008;
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x00001000;

// One page of a filter: its caption and its patterns.
struct SFileFilterPage {
  CString caption;
  std::vector<CString> patterns;
};
// The pages of a filter text; a caption without its patterns ends the list.
std::vector<SFileFilterPage> ParseFileFilter(const CString& filter);
// Whether a file name matches one pattern ('*' and '?' wildcards, letters in any case).
bool FileFilterPatternMatches(const CString& pattern, const CString& name);
inline constexpr uint32_t OFN_NOTESTFILECREATE = 0x00010000;

struct SSaveFileRequest {
  CString proposedName;
  // Filter pairs of a text and its patterns, separated by '|', as the shell's dialogs take them.
  CString filter;
  uint32_t flags = 0;
  // The window title; empty for the dialog's own.
  CString title;
  // The folder shown first; empty for the dialog's own choice.
  CString startFolder;
  // The caption of the button that accepts the choice; empty for the dialog's own.
  CString acceptLabel;
};

class ISaveFileDialog {
 public:
  virtual ~ISaveFileDialog() = default;
  // Shows the dialog; true with the chosen path on OK.
  virtual bool Show(const SSaveFileRequest& request, CString& chosen) = 0;
};

ISaveFileDialog& SystemSaveFileDialog();
// Sets the implementation (null returns to the silent one); it must outlive its use.
void SetSystemSaveFileDialog(ISaveFileDialog* dialog);

class CScriptedSaveFileDialog : public ISaveFileDialog {
 public:
  // OK with `answer`, or cancel when `ok` is false.
  CScriptedSaveFileDialog(bool ok, CString answer) : ok_(ok), answer_(std::move(answer)) {}
  bool Show(const SSaveFileRequest& request, CString& chosen) override {
    requests.push_back(request);
    if (ok_) chosen = answer_;
    return ok_;
  }
  std::vector<SSaveFileRequest> requests;

 private:
  bool ok_;
  CString answer_;
};

// The panel an Open dialog shows below its file list, drawn by the program: the dialog asks
// for its size once, tells it each change of the selected file and each left click on it, and
// shows what it paints. Every call comes on the thread that runs the dialog.
class IOpenFileDialogPanel {
 public:
  virtual ~IOpenFileDialogPanel() = default;
  // The panel's size in pixels.
  virtual SIZE GetPanelSize() = 0;
  // The selection became `path` (empty: no file selected); `emptyNameBox` set true asks the
  // dialog to empty its file-name box.
  virtual void OnSelectionChanged(const CString& path, bool& emptyNameBox) = 0;
  // A left click at a point of the panel.
  virtual void OnPanelClick(POINT point) {}
  // Draws the panel on an image surface of its size.
  virtual void PaintPanel(cairo_surface_t* surface) = 0;
};

struct SOpenFileRequest {
  CString title;  // empty: the dialog's own caption
  CString filter;
  int filterIndex = 1;  // the page shown first, from 1
  CString startFolder;  // empty: the dialog's own choice
  uint32_t flags = 0;
  // The user browses and picks but changes no file: no dragging out or dropping in, no context
  // menu, no renaming or deleting, and Delete, F2 and Ctrl+X, V and D do nothing outside the
  // file-name box.
  bool restricted = false;
  // Shown below the file list when not null; it must outlive the dialog.
  IOpenFileDialogPanel* panel = nullptr;
  // The caption of the button that accepts the choice; empty for the dialog's own.
  CString acceptLabel;
};

class IOpenFileDialog {
 public:
  virtual ~IOpenFileDialog() = default;
  // Shows the dialog; true with the chosen path on OK. `filterIndex` is the page shown when it
  // closed (from 1), on OK and on cancel.
  virtual bool Show(const SOpenFileRequest& request, CString& chosen, int& filterIndex) = 0;
};

IOpenFileDialog& SystemOpenFileDialog();
// Sets the implementation (null returns to the silent one); it must outlive its use.
void SetSystemOpenFileDialog(IOpenFileDialog* dialog);

class CScriptedOpenFileDialog : public IOpenFileDialog {
 public:
  // OK with `answer`, or cancel when `ok` is false; the page is the one asked for unless
  // `closingIndex` is given.
  CScriptedOpenFileDialog(bool ok, CString answer, int closingIndex = 0)
      : ok_(ok), answer_(std::move(answer)), closingIndex_(closingIndex) {}
  bool Show(const SOpenFileRequest& request, CString& chosen, int& filterIndex) override {
    requests.push_back(request);
    // The user's selections, in order, before the answer.
    for (const CString& path : selections) {
      bool empty = false;
      if (request.panel) request.panel->OnSelectionChanged(path, empty);
      if (empty) ++nameBoxEmptied;
    }
    for (POINT point : clicks)
      if (request.panel) request.panel->OnPanelClick(point);
    filterIndex = closingIndex_ > 0 ? closingIndex_ : request.filterIndex;
    if (ok_) chosen = answer_;
    return ok_;
  }
  std::vector<SOpenFileRequest> requests;
  // Selected one after another while the dialog shows; how often the name box was emptied.
  std::vector<CString> selections;
  int nameBoxEmptied = 0;
  // Left clicks on the panel after the selections.
  std::vector<POINT> clicks;

 private:
  bool ok_;
  CString answer_;
  int closingIndex_;
};

// The folder chooser: picks one existing folder of the file system.
struct SFolderRequest {
  CString title;          // empty: the dialog's own caption
  CString initialFolder;  // preselected when it exists; empty: the dialog's own choice
};

class IFolderDialog {
 public:
  virtual ~IFolderDialog() = default;
  // Shows the chooser; true with the chosen folder's path on OK.
  virtual bool Show(const SFolderRequest& request, CString& chosen) = 0;
};

IFolderDialog& SystemFolderDialog();
// Sets the implementation (null returns to the silent one, which answers "cancelled"); it must
// outlive its use.
void SetSystemFolderDialog(IFolderDialog* dialog);

// Shows the installed folder chooser with the title and the folder preselected; true with the
// chosen folder on OK. A trailing '/' of the answer is dropped (but for the root itself).
bool BrowseForFolder(const CString& title, const CString& initialFolder, CString& chosen);

class CScriptedFolderDialog : public IFolderDialog {
 public:
  CScriptedFolderDialog(bool ok, CString answer) : ok_(ok), answer_(std::move(answer)) {}
  bool Show(const SFolderRequest& request, CString& chosen) override {
    requests.push_back(request);
    if (ok_) chosen = answer_;
    return ok_;
  }
  std::vector<SFolderRequest> requests;

 private:
  bool ok_;
  CString answer_;
};

}  // namespace ost
