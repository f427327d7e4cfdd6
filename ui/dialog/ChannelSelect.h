// The Select Channel dialog (template 201, "Select Channel") for choosing one channel, behind a
// port: the file-dialog subsystem installs the dialog that shows the list, tests install a
// scripted one. Without an installed dialog DoModal answers IDCANCEL.
//
//   CChSelectDialog dialog(owner);
//   dialog.SetNameMode(mode);
//   dialog.SetSelection(current);                 // a channel index, -1 none
//   dialog.SetChannels(indexes, labels);          // the offered channels, in list order
//   dialog.SetNoneChoice(3, text);                // 3: "None" shown and enabled
//   if (dialog.DoModal() == IDOK) current = dialog.GetSelection();   // -1 for "None"
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "platform/window/Window.h"

namespace ost {

// The state bits of the "None" choice.
inline constexpr int CH_SELECT_NONE_SHOWN = 1;
inline constexpr int CH_SELECT_NONE_ENABLED = 2;

struct SChannelSelectRequest {
  HWND owner = nullptr;
  int nameMode = 0;
  // In: the current channel index (-1 none); out after IDOK: the chosen one (-1 "None").
  int selection = -1;
  std::vector<int> indexes;
  std::vector<CString> labels;  // parallel to indexes
  int noneState = 0;
  CString noneText;
};

class IChannelSelectDialog {
 public:
  virtual ~IChannelSelectDialog() = default;
  // Shows the request modally: IDOK with request.selection set, or IDCANCEL.
  virtual int Run(SChannelSelectRequest& request) = 0;
};

// The process-wide dialog (not owned); null removes it. UI thread.
void SetChannelSelectDialog(IChannelSelectDialog* dialog);
IChannelSelectDialog* GetChannelSelectDialog();

class CChSelectDialog {
 public:
  explicit CChSelectDialog(HWND owner) { request_.owner = owner; }

  void SetNameMode(int mode) { request_.nameMode = mode; }
  void SetSelection(int channelIndex) { request_.selection = channelIndex; }
  // The offered channels; a label list shorter than the index list gets empty labels.
  void SetChannels(std::vector<int> indexes, std::vector<CString> labels);
  void SetNoneChoice(int state, const CString& text) {
    request_.noneState = state;
    request_.noneText = text;
  }
  // IDOK or IDCANCEL; the selection changes only on IDOK.
  int DoModal();
  int GetSelection() const { return request_.selection; }
  const SChannelSelectRequest& GetRequest() const { return request_; }

 private:
  SChannelSelectRequest request_;
};

}  // namespace ost
