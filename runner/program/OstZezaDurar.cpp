// OstZezaDurar: runs the one task file named by "/APC=<path>" and ends with exit code 0.
#include <vector>

#include "platform/CString.h"
#include "platform/TextCodec.h"
#include "runner/ZezaDurarApp.h"

int main(int argc, char** argv) {
  std::vector<ost::CString> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(ost::Utf8ToUtf16(argv[i]));
  ost::CKtvwZezaDurar app;
  if (!app.InitInstance(arguments)) return 0;
  app.Run();
  ost::CAPPrtCvtTaskManager::GetInstance().Close();
  return 0;
}
