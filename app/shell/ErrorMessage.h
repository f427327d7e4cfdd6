// The viewer's one table of error codes and the presenter that shows them.
//
// A caller names a code (0 to 76); the table gives the number shown, the style (error, warning,
// information), where the message comes from (a language string, or 0: the numbered messages of
// the box itself) and the buttons. The box is owned by the main frame, or by the modal window
// that is up over it. ShowErrorMessage waits for the user's answer; message 0x500 to the frame
// shows a box later, and while one such box is open further 0x500 messages are dropped.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/MessageBox.h"

namespace ost {

struct SErrorRow {
  int code;
  int shownNumber;
  int style;
  unsigned stringId;  // 0: the message of the shown number in the box's own table
  uint32_t buttons;   // MB_OK, MB_OKCANCEL, MB_YESNO
  // The English message of the string id, used when no language text has it.
  const char16_t* builtInText;
};

// The row of a code; null for a code outside 0-76 or without a row.
const SErrorRow* FindErrorRow(int code);
// Every row, in code order.
const SErrorRow* ErrorRows(int& count);

class CErrorMessage {
 public:
  explicit CErrorMessage(HWND frame) : frame_(frame) {}
  virtual ~CErrorMessage() = default;

  // Shows the box of a code; `extra` follows the numbered message on its own line, or replaces
  // a language string's message. Answers the box's result, 0 when nothing was shown.
  int Show(int code, const char16_t* extra = nullptr) const;
  // The frame, or its last active popup while a modal window has disabled it.
  HWND Owner() const;

 private:
  HWND frame_;
};

// Message 0x500: shows the code's box unless one of these is open already. Answers 1.
class CPostedErrorBoxes {
 public:
  explicit CPostedErrorBoxes(const CErrorMessage& presenter) : presenter_(presenter) {}
  int OnShowErrorMessage(int code, const char16_t* extra);
  bool IsShowing() const { return showing_; }

 private:
  const CErrorMessage& presenter_;
  bool showing_ = false;
};

}  // namespace ost
