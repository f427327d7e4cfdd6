/*
 * Routes an error box to the installed port or, while none is set, to the data document's
 * application, which gets the code alone.
 */
#include "screens/ScreenMessages.h"

#include "model/document/DocumentPorts.h"

namespace ost {

namespace {

IScreenMessages* g_messages = nullptr;

}  // namespace

void SetScreenMessages(IScreenMessages* messages) { g_messages = messages; }

int ShowScreenMessage(int code, const CString& text) {
  if (g_messages) return g_messages->Show(code, text);
  return GetDataDocApplication().ShowErrorMessage(code);
}

}  // namespace ost
