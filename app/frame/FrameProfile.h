// What the main frame keeps in the profile: its placement (section "Window Placement") and the
// recent-file list (section "Recent File List", "File1" to "File8", newest first).
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/Profile.h"
#include "platform/WinTypes.h"

namespace ost {

inline constexpr const char16_t* kPlacementSection = u"Window Placement";
inline constexpr const char16_t* kRecentFileSection = u"Recent File List";

// Writes the placement as profile strings ("%d", "%ld,%ld", "%ld,%ld,%ld,%ld").
bool SaveWindowPlacement(CWinAppProfile& profile, const WINDOWPLACEMENT& placement);
// Reads the stored values over `placement`: a missing or empty value keeps the field, a value
// that does not parse keeps the fields it did not fill; a minimised show command becomes normal.
void RestoreWindowPlacement(CWinAppProfile& profile, WINDOWPLACEMENT& placement);

bool SaveRecentFiles(CWinAppProfile& profile, const std::vector<CString>& files);
std::vector<CString> LoadRecentFiles(CWinAppProfile& profile, int count);

}  // namespace ost
