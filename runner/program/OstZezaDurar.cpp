// OstZezaDurar: runs the one task file named by "/APC=<path>" and ends with exit code 0 (128 +
// the signal when SIGTERM, SIGINT or SIGHUP ended it, after it removed the unfinished file's
// outputs).
#include <vector>

#include "platform/CString.h"
#include "platform/TextCodec.h"
#include "runner/OutputJournal.h"
#include "runner/ZezaDurarApp.h"

int main(int argc, char** argv) {
  std::vector<ost::CString> arguments;
  arguments.reserve(argc > 1 ? static_cast<size_t>(argc - 1) : 0);
  for (int i = 1; i < argc; ++i) arguments.push_back(ost::CString(ost::Utf8ToUtf16(argv[i])));
  // Before any thread starts: a stop takes back the unfinished file's outputs.
  ost::StartStopWatcher();
  ost::CKtvwZezaDurar app;
  if (!app.InitInstance(arguments)) return 0;
  app.Run();
  ost::CAPPrtCvtTaskManager::GetInstance().Close();
  return 0;
}
