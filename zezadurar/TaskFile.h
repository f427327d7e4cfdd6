// The task file (".apt") through which the print service hands one task to the runner and the
// runner reports back each file's result (little-endian):
//
//      0     4  language id (the settings header's OutputLanguage)
//      4  2272  the task settings record (SAPTaskSetting)
//   2276     4  file count n (written when n is at least 1)
//   per file i, from 2280 + 528 * i:
//      +0  520  path, UTF-16[260], NUL-terminated
//    +520    4  status: 1 pending, 2 being handled, 3 done
//    +524    4  result (signed): -1 not set, 0 success, other values failure
//
// The service writes every status 1 and every result -1; the runner changes status and result
// of each file in place.
//
// Beside it, the output list ("<GUID>.out" for "<GUID>.apt") names every output the runner
// reserved, file by file, as "<file index>:<UTF-8 path>" records each ended by a NUL, appended
// and flushed before the output is written. When the runner ends inside a file (killed, stopped,
// crashed) the outputs of that file are what is removed before the file runs again, so that it
// runs again into the same names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

inline constexpr size_t kTaskFileCountOffset = 4 + kTaskSettingSize;      // 2276
inline constexpr size_t kTaskFileItemsOffset = kTaskFileCountOffset + 4;  // 2280
inline constexpr size_t kTaskFileItemSize = 528;
inline constexpr size_t kTaskFileStatusOffset = 520;
inline constexpr size_t kTaskFileResultOffset = 524;

inline constexpr uint32_t kTaskFilePending = 1;
inline constexpr uint32_t kTaskFileRunning = 2;
inline constexpr uint32_t kTaskFileDone = 3;
inline constexpr int32_t kTaskFileNoResult = -1;

struct STaskFileItem {
  CString path;
  uint32_t status = kTaskFilePending;
  int32_t result = kTaskFileNoResult;
};

// The bytes of a task file (2,276 bytes when there are no items).
std::vector<uint8_t> ComposeTaskFile(uint32_t language, const SAPTaskSetting& record,
                                     const std::vector<STaskFileItem>& items);

// Reads up to `count` items from the bytes of a task file; answers how many were there whole.
size_t ReadTaskFileItems(std::span<const uint8_t> bytes, size_t count, std::vector<STaskFileItem>& items);

// Reads a whole task file (the runner's side): false when it is shorter than its count says.
bool ParseTaskFile(std::span<const uint8_t> bytes, uint32_t& language, SAPTaskSetting& record,
                   std::vector<STaskFileItem>& items);

// The output list of a task file: its ".apt" replaced by ".out".
CString TaskOutputListPath(const CString& taskFile);
// Appends one record and flushes it; false when the list cannot be written.
bool AppendTaskOutput(const CString& listPath, size_t fileIndex, const CString& output);
// The records of a list, in the order written (a record cut short at the end is left out).
std::vector<std::pair<size_t, CString>> ReadTaskOutputs(const CString& listPath);
// Removes what file `fileIndex` of a task left: each output listed for it that is a regular
// file (never followed through a link), and the temporary files of a write into it (the output's
// name followed by ".~tmp" and eight hexadecimal digits). Answers how many files went.
int RemoveTaskOutputs(const CString& listPath, size_t fileIndex);

}  // namespace ost
