#include "platform/FileDialog.h"

namespace ost {
namespace {

class CSilentSaveFileDialog final : public ISaveFileDialog {
 public:
  bool Show(const SSaveFileRequest&, CString&) override { return false; }
};

class CSilentOpenFileDialog final : public IOpenFileDialog {
 public:
  bool Show(const SSaveFileRequest&, CString&) override { return false; }
};

CSilentSaveFileDialog g_silent;
ISaveFileDialog* g_dialog = nullptr;
CSilentOpenFileDialog g_silentOpen;
IOpenFileDialog* g_openDialog = nullptr;

}  // namespace

ISaveFileDialog& SystemSaveFileDialog() { return g_dialog ? *g_dialog : g_silent; }
void SetSystemSaveFileDialog(ISaveFileDialog* dialog) { g_dialog = dialog; }
IOpenFileDialog& SystemOpenFileDialog() { return g_openDialog ? *g_openDialog : g_silentOpen; }
void SetSystemOpenFileDialog(IOpenFileDialog* dialog) { g_openDialog = dialog; }

}  // namespace ost
