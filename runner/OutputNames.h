// Output names of the runner's tasks: the data file's name with an optional serial-number prefix
// and kind suffix, in the task's output folder, made unique by a number.
//
// The chosen name is reserved on disk at once (an empty file made with O_CREAT|O_EXCL), so a
// file that appears between the choice and the write is never overwritten: a name that exists
// in any form, a dangling link included, counts as taken. The job's writer replaces its own
// reservation; a job that fails removes it (ReleaseReservation).
#pragma once

#include "platform/CString.h"

namespace ost {

// The longest output path, in UTF-16 units, and the longest file name, in UTF-8 bytes.
inline constexpr int kOutputPathLimit = 259;
inline constexpr int kOutputNameByteLimit = 255;

// A serial number from a data file made safe as a name part: '/' and control characters become
// '_', so that a text such as "../x" cannot leave the output folder.
CString SanitizeNamePart(const CString& text);

// Folder + "/" + [prefix "_"] name [ "_" suffix] + extension of `sourcePath`, control
// characters of the name made '_'. False when the folder is empty or not an absolute path, or
// the result is longer than kOutputPathLimit or its name longer than kOutputNameByteLimit bytes.
bool FormOutputName(const CString& folder, const CString& sourcePath, bool prefixOn, const CString& prefix,
                    bool suffixOn, const CString& suffix, CString& out);

// The first free path of the candidate's folder and name with `extension`: the name itself, then
// name_01 to name_99, then name_100 and on; the path is reserved before it is answered. False
// when no path can be formed or reserved (a name too long, a folder that cannot be written).
bool ReserveUniquePath(const CString& candidate, const CString& extension, CString& out);

// Removes a reservation that the job did not fill (an empty regular file at `path`).
void ReleaseReservation(const CString& path);

}  // namespace ost
