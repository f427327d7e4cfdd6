// The older recorder file library's header readers as file-kind detection asks for them
// (IOlderRecorderHeaders of FileKind.h). The front end installs them when the program starts, so
// that IdentifyFileFamily knows the family of a KTA file.
//
// The binary container of the KT-P files has no reader of its own here yet: its test answers
// "bad header", and detection does not recognise those files, as without the library.
#pragma once

#include "fileaccess/FileKind.h"

namespace ost {

// The program-wide object.
IOlderRecorderHeaders& OlderRecorderHeaders();

// Installs it into detection (SetOlderRecorderHeaders); done once when the program starts, and
// harmless again.
void InstallOlderRecorderHeaders();

}  // namespace ost
