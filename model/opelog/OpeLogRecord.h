// The fields of an operation-log record (the 624-byte record of IFileAccess::GetOperationLog)
// that the entry decoders read.
//
//   0   uint32  source kind            24  int32   log number
//   4   uint16  batch-group mask       28  int32   factor (kind) code
//   8   SFATime time                   32  uint32  operation code
//   36  int32   detail line count      40  32 UTF-16 units: the user name
//   104 520 bytes of the family's parameters
#pragma once

#include <cstdint>
#include <cstring>

#include "fileaccess/FileAccessRecords.h"
#include "foundation/ByteOrder.h"
#include "platform/CString.h"

namespace ost {

inline constexpr size_t kOpeLogRecordSize = sizeof(_SFAOperationLog);
static_assert(kOpeLogRecordSize == 624);
// The family's parameters at record offset 104 onwards.
inline constexpr size_t kOpeLogParamsOffset = offsetof(_SFAOperationLog, detail);
static_assert(kOpeLogParamsOffset == 104);

inline int32_t OpeLogNumber(const _SFAOperationLog& r) { return r.entryInt; }
inline int32_t OpeLogFactor(const _SFAOperationLog& r) { return r.operationKind; }
inline uint32_t OpeLogCode(const _SFAOperationLog& r) { return static_cast<uint32_t>(r.operationCode); }
inline uint16_t OpeLogBatchMask(const _SFAOperationLog& r) { return r.entryValue; }

// The parameters as unsigned numbers at an offset of the record (104 and beyond).
inline uint16_t OpeLogParam16(const _SFAOperationLog& r, size_t recordOffset) {
  return LoadLE16(r.detail + (recordOffset - kOpeLogParamsOffset));
}
inline uint32_t OpeLogParam32(const _SFAOperationLog& r, size_t recordOffset) {
  return LoadLE32(r.detail + (recordOffset - kOpeLogParamsOffset));
}

// The user name, read no further than its 32 units.
inline CString OpeLogUserName(const _SFAOperationLog& r) {
  return CString(r.user, static_cast<int>(WideLength(r.user, std::size(r.user))));
}

// Copies a record byte for byte (padding included, so that records compare by their bytes).
inline void CopyOpeLogRecord(_SFAOperationLog& to, const _SFAOperationLog& from) { std::memcpy(&to, &from, sizeof to); }

}  // namespace ost
