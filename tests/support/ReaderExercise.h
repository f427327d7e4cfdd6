// Asks an open reader every question of the reader interface, with indexes around the edges of
// what it reports (negative ones included) and scan ranges that run past the data: the work of
// the readers' fuzz targets and damaged-file tests. Answers are not checked, only survived.
#pragma once

#include "fileaccess/IFileAccess.h"

namespace ost::test {

void ExerciseFileAccess(IFileAccess& reader);

}  // namespace ost::test
