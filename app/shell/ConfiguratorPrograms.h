// The maker's configuration programs that the viewer starts, and the hardware configuration
// tool's server program.
//
// The configurators of the two recorder families (KTPConfig, kind 0; KtConfigure, kind 1) lie in
// the viewer's program folder, one language edition per UI language; which edition is taken
// follows the calling thread's locale through a table of language ids. The server program
// (kind 2, "nktserver.exe") lies in the install folder of the hardware configuration tool, which
// the registry names.
#pragma once

#include <span>

#include "platform/CString.h"
#include "platform/Locale.h"

namespace ost {

struct SConfiguratorRow {
  LANGID language;
  const char16_t* program;  // empty: the row names no program
};

inline constexpr const char16_t* kFileServerProgramName = u"nktserver.exe";

// The KtConfigure table (kind 1) and the KTPConfig table (kind 0), nine rows each, in table order.
std::span<const SConfiguratorRow> KtConfigureTable();
std::span<const SConfiguratorRow> KtpConfigTable();

// The configurator of kind 0 or 1 for a language found in a folder: its full path (folder,
// separator, name) or its file name; empty when no candidate of the table is there, or for
// another kind.
CString FindConfigurator(int kind, const CString& folder, LANGID language, bool fullPath);

// The folder the configurators are looked up in: the program folder. Empty (the default)
// stands for the folder of the running executable.
void SetConfiguratorFolder(const CString& folder);
CString GetConfiguratorFolder();

// Kind 0 or 1: the file name of the configurator for the thread locale (empty when none);
// kind 2: "nktserver.exe"; other kinds: empty.
void GetConfiguratorProgramName(int kind, CString& out);
// Kind 0 or 1: the configurator's full path; kind 2: the hardware configuration tool's install
// folder, a separator and "nktserver.exe", or empty when the folder is not registered; other
// kinds: empty.
void GetFileServerExePath(int kind, CString& out);
// Kind 0 or 1: a configurator is found; kind 2: the install folder is registered and the server
// program in it is a regular file; other kinds: false.
bool IsFileServerAvailable(int kind);

}  // namespace ost
