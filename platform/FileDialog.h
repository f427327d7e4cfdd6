// The file save and open dialogs, behind an interface as the message boxes are: the window implementation
// is installed by the shell with SetSystemSaveFileDialog; until then the silent one answers
// "cancelled". Tests install a CScriptedSaveFileDialog, which keeps every request and answers
// with a chosen name or a cancel.
#pragma once

#include <vector>

#include "platform/CString.h"

namespace ost {

inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;
inline constexpr uint32_t OFN_NOCHANGEDIR = 0x00000008;
inline constexpr uint32_t OFN_NOTESTFILECREATE = 0x00010000;

struct SSaveFileRequest {
  CString proposedName;
  // Filter pairs of a text and its patterns, separated by '|', as the shell's dialogs take them.
  CString filter;
  uint32_t flags = 0;
  // The window title; empty for the dialog's own.
  CString title;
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

// The file open dialog, behind the same kind of port: the request's proposed name is the file
// the dialog starts at; until an implementation is installed the silent one answers "cancelled".
class IOpenFileDialog {
 public:
  virtual ~IOpenFileDialog() = default;
  // Shows the dialog; true with the chosen path on OK.
  virtual bool Show(const SSaveFileRequest& request, CString& chosen) = 0;
};

IOpenFileDialog& SystemOpenFileDialog();
void SetSystemOpenFileDialog(IOpenFileDialog* dialog);

class CScriptedOpenFileDialog : public IOpenFileDialog {
 public:
  CScriptedOpenFileDialog(bool ok, CString answer) : ok_(ok), answer_(std::move(answer)) {}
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

}  // namespace ost
