/*
 * Allocates the permissions object that a SECURITY_ATTRIBUTES points to, and later deletes it.
 */
#include "foundation/SharedSecurity.h"

#include <new>

namespace ost {

bool MakeSharedSecurityAttributes(SECURITY_ATTRIBUTES& attributes) {
  attributes.nLength = sizeof(SECURITY_ATTRIBUTES);
  attributes.bInheritHandle = false;
  attributes.lpSecurityDescriptor = new (std::nothrow) SFilePermissions{kSharedFileMode, kSharedFolderMode};
  return attributes.lpSecurityDescriptor != nullptr;
}

void FreeSharedSecurityAttributes(SECURITY_ATTRIBUTES& attributes) {
  delete attributes.lpSecurityDescriptor;
  // Cleared so that a second call deletes null, which does nothing.
  attributes.lpSecurityDescriptor = nullptr;
}

}  // namespace ost
