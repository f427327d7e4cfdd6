// The security attributes of the files and folders that the viewer shares with the print
// service and with the other users of the machine (the automatic-print settings and their
// password file, the folders of the data-server download).
//
// Every local user may read, write, run and delete them (the owner, the superuser and everyone
// else alike); nobody but the owner and the superuser may change their permissions. Files get
// mode 0666 and folders 0777, set explicitly on each created file and folder
// (ApplySecurityAttributes), so the process's umask does not narrow them.
#pragma once

#include "platform/FileSecurity.h"

namespace ost {

inline constexpr uint32_t kSharedFileMode = 0666;
inline constexpr uint32_t kSharedFolderMode = 0777;

// Fills `attributes`: its length, no handle inheritance and the shared permissions, which the
// structure owns until FreeSharedSecurityAttributes. True when they were made.
bool MakeSharedSecurityAttributes(SECURITY_ATTRIBUTES& attributes);
// Frees the permissions when there are any and clears the pointer.
void FreeSharedSecurityAttributes(SECURITY_ATTRIBUTES& attributes);

}  // namespace ost
