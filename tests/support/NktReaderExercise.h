// Asks a reader of NKT files every question that the shared reader walk (ReaderExercise.h) does
// not: messages, images and their payloads, operation-log entries and details, signatures,
// control summaries, loops, patterns and backfill records, and every ISignin read, with indexes
// around the edges of what it reports. Answers are not checked, only survived. Works through
// the interfaces alone.
#pragma once

#include "fileaccess/IFileAccess.h"
#include "fileaccess/ISignin.h"

namespace ost::test {

void ExerciseEventsAndSignin(IFileAccess& reader, ISignin& signin);

}  // namespace ost::test
