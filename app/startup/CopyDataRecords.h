// The records that viewers and a parent program hand each other as copy data: the open-file
// record (1,056 bytes) of messages 1048 and 1060, and the 520-byte path of message 1067.
//
//   Open-file record, little-endian: 0 link-all flag i32 · 4 document number u32 ·
//   8 add-to-recent-files flag i32 · 12 reserved u32 · 16 path, 260 UTF-16 units ·
//   536 host name, 260 UTF-16 units. Text fields are zero-padded and must hold a NUL.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/CString.h"

namespace ost {

// Copy-data codes and user messages of the main frame and its parent.
enum EViewerMessage : uint32_t {
  kMsgOpenFileFromParent = 1048,
  kMsgAskDocumentNumber = 1054,
  kMsgOpenFileFromViewer = 1060,
  kMsgOpenFileInfo = 1067,
  kMsgQueryAlive = 0x410,
  kMsgShowWindow = 0x411,
  kMsgCloseViewer = 0x413,
  kMsgBringToFront = 0x416,
  kMsgStartedToParent = 0x423,
  kMsgSecondInstanceToParent = 0x440,
  kMsgDocumentClosedToParent = 0x442,
  kMsgParentRequest = 0x444,
  // The logging program's answer to a view's learning request and its acknowledgement of the
  // result, as the view takes them.
  kMsgLearningAnswerFromPeer = 0x462,
  kMsgLearningDoneFromPeer = 0x463,
  kMsgShowError = 0x500,
};

inline constexpr size_t kOpenFileRecordSize = 1056;
inline constexpr size_t kPathRecordSize = 520;
inline constexpr int kRecordTextUnits = 260;

struct SOpenFileRecord {
  int32_t linkAll = 0;
  uint32_t documentNumber = 0;
  int32_t addToRecentFiles = 1;
  CString path;
  CString hostName;
};

std::vector<uint8_t> EncodeOpenFileRecord(const SOpenFileRecord& record);
// Nothing unless the bytes are exactly one record whose two text fields each hold a NUL.
std::optional<SOpenFileRecord> DecodeOpenFileRecord(std::span<const uint8_t> bytes);

std::vector<uint8_t> EncodePathRecord(const CString& path);
std::optional<CString> DecodePathRecord(std::span<const uint8_t> bytes);

}  // namespace ost
