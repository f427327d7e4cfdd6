// One running viewer per version, and the hand-over of a second start's files to it.
#include "app/startup/SingleInstance.h"

#include <cstdio>

#include "platform/TextCodec.h"

namespace ost {

// Carries a second start's files to the running viewer and answers the messages that arrive there.
// HandOverMessages builds the list, HandOverToRunningViewer sends it in order and counts the
// deliveries, and DispatchViewerMessage turns a received message into a call on the frame. Records
// are encoded on one side and decoded on the other, so both must agree on codes and layouts.
CString MainWindowClassName() { return CString(u"Ostrevan R3.18.01"); }

std::string InstanceName() { return Utf16ToUtf8(MainWindowClassName().view()); }

std::vector<SChannelMessage> HandOverMessages(const CKtvwCmdLineInfo& info, const std::vector<CString>& files) {
  std::vector<SChannelMessage> out;
  out.push_back({kMsgBringToFront, 0, 0, {}});
  // An open-file-info path takes the place of the file list: the result is then exactly two
  // messages and the files are not looked at.
  if (!info.openFileInfoPath.IsEmpty()) {
    out.push_back({kMsgOpenFileInfo, 0, 0, EncodePathRecord(info.openFileInfoPath)});
    return out;
  }
  for (const CString& file : files) {
    SOpenFileRecord record;
    record.linkAll = info.linkAll;
    record.addToRecentFiles = info.addToRecentFiles;
    record.path = file;
    out.push_back({kMsgOpenFileFromViewer, 0, 0, EncodeOpenFileRecord(record)});
  }
  return out;
}

int HandOverToRunningViewer(const std::string& folder, const std::string& name, const CKtvwCmdLineInfo& info,
                            const std::vector<CString>& files, const SSendLimits& limits) {
  int taken = 0;
  SSendLimits next = limits;
  for (const SChannelMessage& m : HandOverMessages(info, files)) {
    int32_t answer = 0;
    if (!SendChannelMessage(folder, name, m, answer, next)) {
      // No viewer took the first message in time: nothing more is tried.
      if (taken == 0) break;
      // A later message that fails is skipped, not retried: of three messages with only the second
      // lost, the count is 2.
      continue;
    }
    ++taken;
    // Once the viewer is found it is served; later messages need no long search.
    next.connectAttempts = limits.connectAttempts < 10 ? limits.connectAttempts : 10;
  }
  return taken;
}

std::string ParentEndpointName(uint64_t parentWindow) {
  // Room for the longest name: 7 characters of prefix, 16 hex digits and the terminator make 24. A
  // handle of 0x1A2B gives "parent-1a2b".
  char name[32];
  std::snprintf(name, sizeof name, "parent-%llx", static_cast<unsigned long long>(parentWindow));
  return name;
}

int32_t DispatchViewerMessage(IFrameMessageTarget& frame, const SChannelMessage& m) {
  switch (m.message) {
    case kMsgOpenFileFromParent:
    case kMsgOpenFileFromViewer: {
      // Asked first, so a closing frame refuses before the record is decoded or the disk is looked
      // at.
      if (!frame.AcceptsCopyData()) return 0;
      auto record = DecodeOpenFileRecord(m.bytes);
      if (!record || !IsExistingFile(record->path)) return 0;
      if (m.message == kMsgOpenFileFromParent)
        frame.OpenFromParent(*record);
      else
        frame.OpenFromViewer(*record);
      return 1;
    }
    case kMsgOpenFileInfo: {
      if (!frame.AcceptsCopyData()) return 0;
      auto path = DecodePathRecord(m.bytes);
      if (!path || !IsExistingFile(*path)) return 0;
      frame.ProcessOpenFileInfo(*path);
      return 1;
    }
    // Messages that carry no record are refused when bytes come with them, even this query.
    case kMsgQueryAlive: return m.bytes.empty() ? 1 : 0;
    case kMsgShowWindow:
      if (!m.bytes.empty()) return 0;
      frame.ShowWindowRequest(int32_t(m.lParam));
      return 1;
    case kMsgCloseViewer:
      if (!m.bytes.empty()) return 0;
      frame.CloseRequest();
      return 1;
    case kMsgBringToFront:
      if (!m.bytes.empty()) return 0;
      // The number comes from wParam; the hand-over of a second start sends 0 here.
      frame.BringDocumentNumberToFront(m.wParam);
      return 1;
    case kMsgParentRequest:
      if (!m.bytes.empty()) return 0;
      frame.RegisterDocumentNumbers();
      return 1;
    case kMsgLearningAnswerFromPeer:
    case kMsgLearningDoneFromPeer:
      // The logging program answers a view's learning request: carried, not copied data.
      if (!m.bytes.empty()) return 0;
      // Here the frame's own result decides the answer; the other handled cases answer 1 once the
      // frame has been called.
      return frame.DeliverLearningMessage(m.message, m.wParam, m.lParam, m.peerUid) ? 1 : 0;
    default: return 0;
  }
}

}  // namespace ost
