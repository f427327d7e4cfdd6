// The default password of the automatic-print settings screens.
//
// It is a setting of the installation: the value "DefaultSettingsPassword" under
// HKLM\SOFTWARE\Tarvesko\QUMBRAX+ STANDARD\Ostrevan, in the scrambled (or plain) form of the text
// scrambler. Without that value the built-in default applies, which the program keeps only in
// scrambled form.
//
// The password is a secret: callers compare with it and never log, show or store it in the clear.
#pragma once

#include "platform/CString.h"

namespace ost {

// The default password; false when the installation's setting is there but cannot be decoded.
bool LoadDefaultSettingsPassword(CString& password);

}  // namespace ost
