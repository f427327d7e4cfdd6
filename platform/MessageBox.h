// Message boxes, shaped like the Windows MessageBoxEx call.
//
// The program shows its boxes through IMessageBox. The window implementation comes with the UI
// framework and is installed with SetSystemMessageBox; until then (and in programs without a
// user, such as the print service) the silent one answers 0: no box was shown, no button
// pressed. Tests install a RecordingMessageBox, which keeps every box it was asked to show and
// answers a chosen button.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/CString.h"

namespace ost {

// A window handle; the UI framework's window table gives them meaning. Null: no owner.
struct HWND__;
using HWND = HWND__*;

// Box types: buttons in bits 0-3, icon in bits 4-7, with their Windows values.
inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_OKCANCEL = 0x01;
inline constexpr uint32_t MB_ABORTRETRYIGNORE = 0x02;
inline constexpr uint32_t MB_YESNOCANCEL = 0x03;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_RETRYCANCEL = 0x05;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr uint32_t MB_ICONMASK = 0xF0;

// The buttons a box answers with.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  // Shows a modal box; answers the button pressed, 0 when no box could be shown. `language` is
  // the language of the box's buttons.
  virtual int Show(HWND owner, const CString& text, const CString& caption, uint32_t type, uint16_t language) = 0;
};

// The implementation in use: the one given to SetSystemMessageBox, else the silent one.
IMessageBox& SystemMessageBox();
// Sets the implementation (null returns to the silent one); it must outlive its use.
void SetSystemMessageBox(IMessageBox* box);

// Shows a box through SystemMessageBox.
int MessageBoxEx(HWND owner, const CString& text, const CString& caption, uint32_t type, uint16_t language);

// Keeps every box it is asked to show; answers `answer`. Safe to use from several threads.
class RecordingMessageBox final : public IMessageBox {
 public:
  struct Shown {
    HWND owner;
    CString text;
    CString caption;
    uint32_t type;
    uint16_t language;
  };
  explicit RecordingMessageBox(int answer = IDOK) : answer_(answer) {}
  int Show(HWND owner, const CString& text, const CString& caption, uint32_t type, uint16_t language) override;
  std::vector<Shown> Boxes() const;
  void Clear();
  void SetAnswer(int answer);

 private:
  mutable std::mutex lock_;
  std::vector<Shown> boxes_;
  int answer_;
};

}  // namespace ost
