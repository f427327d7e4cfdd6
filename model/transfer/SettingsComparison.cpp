#include "model/transfer/SettingsComparison.h"

#include "foundation/SystemUtil.h"
#include "model/blocks/FileBlockManager.h"
#include "model/document/CommandLines.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/opelog/GenericLog.h"
#include "model/transfer/TransferPorts.h"

namespace ost {
namespace {

// The text of a detail line after its first TAB; empty without one.
CString TextAfterTab(const CGCore* line) {
  const auto* detail = CGCast<CGGenericSubLog>(line);
  if (!detail) return CString();
  const CString& raw = detail->GetRawText();
  const int tab = raw.Find(u'\t');
  return tab < 0 ? CString() : raw.Mid(tab + 1);
}

}  // namespace

int StartSettingsComparison(CGDataDoc& doc, const CGGenericLog* entry) {
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  if (!entry || !blocks || !blocks->GetFirstBlock()) return 0;
  const CString header = doc.GetHeaderText();
  CString a, b;
  if (entry->GetChildCount() > 1) {
    a = TextAfterTab(entry->GetChild(0));
    b = TextAfterTab(entry->GetChild(1));
  }
  const int32_t number = entry->Record().DetailInt(0);

  IDataDocApplication& app = GetDataDocApplication();
  const CString program =
      app.IsFileServerAvailable(kConfiguratorServer) ? app.GetFileServerExePath(kConfiguratorServer) : CString();
  if (program.IsEmpty() || !IsRegularFile(program)) {
    if (IListWindowCopy* window = FindListWindowCopy(doc)) window->ClearOperationLogCompareFlag();
    app.ShowErrorMessage(kErrorProgramStart);
    return 0;
  }
  SCommandLine command;
  if (!BuildComparisonCommandLine(program, a, b, header, number, command) || !StartProgramNoWait(command)) {
    app.ShowErrorMessage(kErrorProgramStart);
    return 0;
  }
  return 1;
}

}  // namespace ost
