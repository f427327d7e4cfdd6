// The mark dialog of Append Mark and Edit Mark, as a port: the application shows the real one,
// tests script it. Without one set, the dialog answers Cancel and no mark changes.
#pragma once

#include <cstdint>

#include "platform/CString.h"

namespace ost {

// What the dialog shows and, after OK, what the user chose.
struct SMarkDialogValues {
  CString text;
  bool allGroups = true;  // "All Groups"; false for "Group on Display"
  int32_t type = 2;
  int32_t showTime = 0;
  bool append = true;  // the dialog appends a mark (else it edits one)
};

class IMarkDialog {
 public:
  virtual ~IMarkDialog() = default;
  // 1 for OK (the values then hold the user's choices); anything else leaves them unused.
  virtual int ShowMarkDialog(SMarkDialogValues& values) = 0;
};

IMarkDialog& GetMarkDialog();
void SetMarkDialog(IMarkDialog* dialog);

}  // namespace ost
