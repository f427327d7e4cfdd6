// Asks a reader every question of the reader interface, with indexes around the edges of what it
// reports (negative ones included) and scan ranges that run past the data: the work of the
// readers' fuzz targets and damaged-file tests. Whatever the file, the answers keep the
// interface's rules, and the walk answers the rules it saw broken (none, for a sound reader):
//   - a query answered kFaNotSupported leaves its record as it was (or cleared);
//   - a query that fails otherwise leaves its record cleared: what it held before is gone (the
//     reader may set its format's fixed defaults after clearing it);
//   - a range read gives no more scans than it was asked for, and none for a negative count;
//   - a query with a general form in the interface (the batch comments' texts) answers as that
//     form does: the same result and the same record;
//   - every result code is one the interface documents, the status codes read are common codes
//     (0-10; the Ex form with bit 8 too), and the source kind and reader family are in range.
// The reader may be open or not (after an Open that failed).
#pragma once

#include <string>
#include <vector>

#include "fileaccess/IFileAccess.h"

namespace ost::test {

std::vector<std::string> ExerciseFileAccess(IFileAccess& reader);
// The same walk for the fuzz targets: a broken rule is printed and aborts the process, so that
// the fuzzer keeps the input that broke it.
void ExerciseFileAccessOrAbort(IFileAccess& reader);

}  // namespace ost::test
