/*
 * Holds the installed dialog and passes channel requests to it.
 */
#include "ui/dialog/ChannelSelect.h"

#include "platform/MessageBox.h"

namespace ost {

namespace {
IChannelSelectDialog* g_dialog = nullptr;
}

void SetChannelSelectDialog(IChannelSelectDialog* dialog) { g_dialog = dialog; }
IChannelSelectDialog* GetChannelSelectDialog() { return g_dialog; }

void CChSelectDialog::SetChannels(std::vector<int> indexes, std::vector<CString> labels) {
  // Must precede the move, which empties indexes; surplus labels are cut.
  labels.resize(indexes.size());
  request_.indexes = std::move(indexes);
  request_.labels = std::move(labels);
}

int CChSelectDialog::DoModal() {
  if (!g_dialog) return IDCANCEL;
  // Run edits a copy, so cancelling leaves the request untouched; on IDOK only the selection is
  // taken over.
  SChannelSelectRequest working = request_;
  const int answer = g_dialog->Run(working);
  if (answer != IDOK) return IDCANCEL;
  request_.selection = working.selection;
  return IDOK;
}

}  // namespace ost
