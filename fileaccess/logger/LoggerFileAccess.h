// CLoggerFileAccess: what the readers of the two logger formats (FENLOGGER and FEN32Plus)
// share: Open reads the whole file into memory and hands its bytes to the format's parser, so
// no file handle stays open after Open and the parser works on bytes alone (the same entry
// reads bytes that are already in memory); and the many operations neither logger format has
// data for.
//
// Both formats derive their alarms from the changes of the alarm bits of the scans' status
// from scan to scan. The list is built once per open file, by the first operation that needs it
// (BuildAlarmList of the format); a build that fails keeps the alarms found before the failure
// and its result is what GetAlarmCount answers.
//
// The logger files hold no messages: the message count is 0 and GetMessage leaves its record
// untouched. Every other operation neither format has data for answers kFaNotSupported without
// touching its arguments (CFileAccessBase).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fileaccess/FileAccessBase.h"
#include "fileaccess/logger/LoggerBlock.h"
#include "platform/CString.h"

namespace ost {

class CLoggerFileAccess : public CFileAccessBase {
 public:
  // Keeps the path, reads the file (kFaCannotOpen when it cannot be opened, kFaReadFailure
  // when it cannot be read) and parses its bytes with OpenFromBytes.
  int32_t Open(const char16_t* path) final;
  // Parses a whole file held in memory; the bytes need not outlive the call. A reader that
  // was open is closed first.
  virtual int32_t OpenFromBytes(std::span<const uint8_t> file) = 0;
  // The same without copying the blocks' bodies, which stay views of `file`: the bytes must
  // outlive every later call until Close or the next Open (a header read of bytes already held).
  int32_t OpenOverBytes(std::span<const uint8_t> file);
  // The same over a whole file's bytes the reader takes over and keeps until Close or the next
  // Open (the information open hands over the bytes it read): nothing is copied.
  int32_t OpenOwnedBytes(std::vector<uint8_t> file);

  const CString& GetPath() const { return path_; }

  int32_t GetAlarmCount(int32_t* count) final;
  // kFaIndexOutOfRange for an index outside the list, negative ones included.
  int32_t GetAlarm(int32_t index, _SFAAlarmInfo* alarm) final;
  // The same as ReadStatusCodes: the logger formats have no further status bit.
  int32_t ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                            int32_t* scansRead) final;

  int32_t GetMessageCount(int32_t* count) override;
  int32_t GetMessage(int32_t index, _SFAMessageInfo* message) override;

 protected:
  // How the blocks of the open in progress take their bodies.
  LoggerBody Bodies() const { return bodies_; }
  // Appends the alarms of the open file to `alarms`; the result of the derivation (kFaOk, or
  // the failure that ended it). Called at most once per open file.
  virtual int32_t BuildAlarmList(std::vector<_SFAAlarmInfo>& alarms) const = 0;
  // Drops the alarm list, for Close.
  void ForgetAlarms();
  // Lets go of the bytes OpenOwnedBytes kept, for Close (after the blocks that view them).
  void ReleaseOwnedBytes() { owned_ = {}; }

 private:
  void EnsureAlarms();

  CString path_;
  LoggerBody bodies_ = LoggerBody::Copy;
  bool alarmsBuilt_ = false;
  int32_t alarmResult_ = kFaOk;
  std::vector<_SFAAlarmInfo> alarms_;
  std::vector<uint8_t> owned_;  // the file's bytes the blocks view, when taken over
};

// The scans firstScan .. firstScan + count - 1 cut so that they do not pass the last of
// `scanCount` scans: the number of scans to walk, 0 when there are none.
int32_t ScansWithinData(int32_t firstScan, int32_t count, int32_t scanCount);

// The scan index firstScan + k, or -1 (no such scan) when it passes the int32 range.
int32_t LoggerScanAt(int32_t firstScan, int32_t k);

// An alarm derived from a change of alarm bit `bit` of a channel at a scan: alarm index
// `listLength` + 1, the alarm value all ones, state 2 when the bit was set before (the alarm went
// off) and 1 when it was clear (it came on), the alarm number of the bit's level, no
// acknowledge flag (-1).
_SFAAlarmInfo MakeLoggerAlarm(size_t listLength, SFATime time, int32_t channel, bool wasSet, int32_t bit,
                              int32_t alarmType, int32_t scan);

}  // namespace ost
