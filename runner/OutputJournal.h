// What the runner has reserved of the file it works on, so that a runner asked to end (SIGTERM
// from the print service's stop, or from a service that finds it left by an earlier start)
// takes back the outputs of that unfinished file before it ends, and cancels the print jobs it
// made for it: the file runs again, into the same names, and nothing half-written stays, neither
// a file nor a job held in a queue. Each reservation is appended to the task file's
// output list (zezadurar/TaskFile.h) too, for a runner that could not clean up (killed, crashed).
//
// The lock is held while a name is reserved and noted, and while a file's end is written to the
// task file: the stop never sees a reservation that is not noted, nor removes the outputs of a
// file whose end was written.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>

#include "platform/CString.h"

namespace ost {

std::mutex& OutputJournalLock();

// The output list to append to (empty: none, as for a runner started without a task file).
void SetOutputList(const CString& listPath);
// The file of the task now handled; its noted outputs are the ones a stop removes.
void BeginJournalFile(size_t fileIndex);
// Notes a reservation just made (the caller holds the lock).
void NoteReservedOutput(const CString& path);
// Runs `writeEnd` (the file's result and status) under the lock, then forgets the file's outputs:
// they are finished.
void EndJournalFile(const std::function<void()>& writeEnd);

// Blocks SIGTERM, SIGINT and SIGHUP in the calling thread (call it first in main, before any
// thread starts) and starts the thread that waits for them: it removes the unfinished file's
// outputs and ends the process with 128 + the signal.
void StartStopWatcher();
// The stop watcher's work without the end of the process (for tests): answers how many files
// were removed (the file's print jobs are cancelled too).
int RemoveUnfinishedOutputs();

}  // namespace ost
