// The result codes the runner writes for each file of a task file, and what the tasks return.
#pragma once

#include <cstdint>

namespace ost {

enum ETaskResult : int32_t {
  kTaskResultDone = 0,        // printed or converted; also when nothing was selected to print
  kTaskResultJobFailed = 1,   // the print job or a conversion failed
  kTaskResultCannotOpen = 4,  // the file cannot be opened; an old output cannot be deleted
  kTaskResultNothing = 6,     // no channel in the selected groups, or no period of the data
  kTaskResultNoPrinter = 7,   // a print task's printer is not available (not installed, or the
                              // print server does not answer): the service's code for it
  kTaskResultFailed = 8,      // model refused, no task for the kind, no document, no output name
};

}  // namespace ost
