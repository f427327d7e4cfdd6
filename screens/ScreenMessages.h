// The error box of the screens of this layer, reached through a port that the shell implements
// (the shell's presenter sits above the screens).
#pragma once

#include "platform/CString.h"

namespace ost {

// The error box of a code as the shell shows it; `text`, when not empty, is the formatted
// message. Answers the button (IDOK, IDCANCEL).
class IScreenMessages {
 public:
  virtual ~IScreenMessages() = default;
  virtual int Show(int code, const CString& text) = 0;
};
// The port in use (not owned); null goes back to the data document's application, codes only.
void SetScreenMessages(IScreenMessages* messages);
int ShowScreenMessage(int code, const CString& text = CString());

}  // namespace ost
