// Messages to the parent program that started the viewer.
#include "app/startup/ParentChannel.h"

#include "app/startup/SingleInstance.h"
#include "app/startup/ViewerChannel.h"

namespace ost {

// Reaches another program through SendChannelMessage at the endpoint ParentEndpointName derives
// from its window handle, with a single connect attempt per call. Posting drops both the answer
// and the result, asking hands them back, and ProgramWindowRoute wraps asking as a callable for
// copy-data records. Without a handle or a folder nothing is sent.
void PostToParentProgram(const std::string& folder, uint64_t parent, uint32_t message, uint32_t wParam,
                         uint32_t lParam) {
  if (!parent || folder.empty()) return;
  int32_t answer = 0;
  SSendLimits limits;
  limits.connectAttempts = 1;
  limits.servedBound = kParentPostBound;
  limits.answerBound = kParentPostBound;
  SendChannelMessage(folder, ParentEndpointName(parent), {message, wParam, lParam, {}}, answer, limits);
}

ForeignCopyDataRoute ProgramWindowRoute(const std::string& folder) {
  // The folder is captured by value, so the route may outlive the string it was made from.
  return [folder](HWND window, int code, uint64_t, const std::vector<uint8_t>& record, LRESULT& answer) {
    int32_t taken = 0;
    const bool sent = AskParentProgram(folder, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window)),
                                       static_cast<uint32_t>(code), record, taken,
                                       std::chrono::milliseconds(kTimePositionSendTimeoutMs));
    answer = taken;
    return sent;
  };
}

bool AskParentProgram(const std::string& folder, uint64_t parent, uint32_t message, std::vector<uint8_t> bytes,
                      int32_t& answer, std::chrono::milliseconds bound) {
  answer = 0;
  if (!parent || folder.empty()) return false;
  SSendLimits limits;
  limits.connectAttempts = 1;
  limits.servedBound = bound;
  limits.answerBound = bound;
  if (SendChannelMessage(folder, ParentEndpointName(parent), {message, 0, 0, std::move(bytes)}, answer, limits))
    return true;
  // Cleared again so that a failed call leaves 0 whatever the send wrote; ProgramWindowRoute
  // copies this value even on failure.
  answer = 0;
  return false;
}

}  // namespace ost
