// One running viewer per version, and the hand-over of a second start's files to it.
//
// The running viewer holds the version's instance lock and serves the version's socket; a second
// start of the same version finds the lock held, brings the running viewer to the front (0x416),
// forwards its open-file-info file (1067) or each of its files (1060), and ends. Viewers of two
// versions use two names and so run side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/startup/CommandLine.h"
#include "app/startup/CopyDataRecords.h"
#include "app/startup/ViewerChannel.h"

namespace ost {

// "Ostrevan R3.18.01": the name of the instance lock and socket, as the main window class was.
CString MainWindowClassName();
// The same, as the file system names it.
std::string InstanceName();

// What the second start forwards, in order: 0x416, then one 1067 or one 1060 per file.
std::vector<SChannelMessage> HandOverMessages(const CKtvwCmdLineInfo& info, const std::vector<CString>& files);

// Sends the hand-over to the running viewer; answers how many messages it took (0 when none was
// found in time). The caller ends afterwards whatever the count.
int HandOverToRunningViewer(const std::string& folder, const std::string& name, const CKtvwCmdLineInfo& info,
                            const std::vector<CString>& files, const SSendLimits& limits = SSendLimits{});

// The endpoint of the parent program named by "PWH=": "<folder>/parent-<handle in hex>.sock".
std::string ParentEndpointName(uint64_t parentWindow);

// What the running viewer's frame does with a message from another process.
class IFrameMessageTarget {
 public:
  virtual ~IFrameMessageTarget() = default;
  // False while the frame is closing (or before it takes copy data).
  virtual bool AcceptsCopyData() const = 0;
  virtual void OpenFromParent(const SOpenFileRecord& record) = 0;
  virtual void OpenFromViewer(const SOpenFileRecord& record) = 0;
  virtual void ProcessOpenFileInfo(const CString& path) = 0;
  virtual void BringDocumentNumberToFront(uint32_t number) = 0;
  virtual void ShowWindowRequest(int showCommand) = 0;
  virtual void CloseRequest() = 0;
  virtual void RegisterDocumentNumbers() = 0;
  // A learning program's answer (0x462) or acknowledgement (0x463) for the view whose request
  // waits for it, from the peer with user id `peerUid`; false when no view waits (none here).
  virtual bool DeliverLearningMessage(uint32_t /*message*/, uint32_t /*wParam*/, uint32_t /*lParam*/,
                                      uint32_t /*peerUid*/) {
    return false;
  }
};

// The answer to one message: 1 when handled, 0 when refused (while closing, an unknown code, a
// record of the wrong size or without its terminators, a path that is no existing regular file, a
// learning answer no view waits for).
int32_t DispatchViewerMessage(IFrameMessageTarget& frame, const SChannelMessage& message);

}  // namespace ost
