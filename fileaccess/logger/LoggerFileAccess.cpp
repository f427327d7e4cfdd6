#include "fileaccess/logger/LoggerFileAccess.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "fileaccess/logger/LoggerBlock.h"
#include "platform/CFile.h"

namespace ost {
namespace {

// Reads the whole file. The length is taken once; a file that shrinks meanwhile gives what it
// still holds, one that cannot be read gives false.
bool ReadWholeFile(CFile& file, std::vector<uint8_t>& bytes) {
  const uint64_t length = file.GetLength();
  try {
    bytes.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const uint32_t chunk = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, 1u << 24));
    const uint32_t got = file.Read(bytes.data() + done, chunk);
    if (got == 0) {
      if (file.LastError() != 0) return false;
      break;
    }
    done += got;
  }
  bytes.resize(done);
  return true;
}

}  // namespace

int32_t CLoggerFileAccess::Open(const char16_t* path) {
  Close();
  path_ = path ? path : u"";
  if (path == nullptr) return kFaCannotOpen;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return kFaCannotOpen;
  std::vector<uint8_t> bytes;
  const bool read = ReadWholeFile(file, bytes);
  file.Close();
  if (!read) return kFaReadFailure;
  return OpenFromBytes(bytes);
}

int32_t CLoggerFileAccess::OpenOverBytes(std::span<const uint8_t> file) {
  struct Viewing {
    LoggerBody& bodies;
    explicit Viewing(LoggerBody& b) : bodies(b) { bodies = LoggerBody::View; }
    ~Viewing() { bodies = LoggerBody::Copy; }
  } viewing(bodies_);
  return OpenFromBytes(file);
}

int32_t CLoggerFileAccess::OpenOwnedBytes(std::vector<uint8_t> file) {
  // The open closes what was open, the bytes kept before included; the bytes taken now are
  // kept once the blocks view them (a vector that moves keeps its storage where it is).
  const int32_t r = OpenOverBytes(file);
  if (r == kFaOk) owned_ = std::move(file);
  return r;
}

void CLoggerFileAccess::EnsureAlarms() {
  if (alarmsBuilt_) return;
  alarmsBuilt_ = true;
  alarms_.clear();
  alarmResult_ = BuildAlarmList(alarms_);
}

void CLoggerFileAccess::ForgetAlarms() {
  alarmsBuilt_ = false;
  alarmResult_ = kFaOk;
  alarms_.clear();
}

int32_t CLoggerFileAccess::GetAlarmCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  EnsureAlarms();
  *count = static_cast<int32_t>(alarms_.size());
  return alarmResult_;
}

int32_t CLoggerFileAccess::GetAlarm(int32_t index, _SFAAlarmInfo* alarm) {
  if (!Cleared(alarm)) return kFaBadArgument;
  EnsureAlarms();
  if (index < 0 || static_cast<size_t>(index) >= alarms_.size()) return kFaIndexOutOfRange;
  *alarm = alarms_[static_cast<size_t>(index)];
  return kFaOk;
}

int32_t CLoggerFileAccess::ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                                             int32_t* scansRead) {
  return ReadStatusCodes(channel, firstScan, scanCount, buffer, scansRead);
}

int32_t ScansWithinData(int32_t firstScan, int32_t count, int32_t scanCount) {
  if (count <= 0) return 0;
  const int64_t left = int64_t{scanCount} - firstScan;
  if (left <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(count, left));
}

int32_t LoggerScanAt(int32_t firstScan, int32_t k) {
  const int64_t scan = int64_t{firstScan} + k;
  return scan > INT32_MAX ? -1 : static_cast<int32_t>(scan);
}

_SFAAlarmInfo MakeLoggerAlarm(size_t listLength, SFATime time, int32_t channel, bool wasSet, int32_t bit,
                              int32_t alarmType, int32_t scan) {
  _SFAAlarmInfo alarm;
  ClearRecord(alarm);
  alarm.alarmIndex = static_cast<int32_t>(listLength) + 1;
  alarm.alarmValue = 0xFFFF;
  alarm.time = time;
  alarm.channelIndex = channel;
  alarm.state = wasSet ? 2 : 1;
  alarm.alarmBit = TranslateLoggerAlarmLevel(bit);
  alarm.alarmType = alarmType;
  alarm.acknowledged = -1;
  alarm.scanNumber = scan;
  return alarm;
}

int32_t CLoggerFileAccess::GetMessageCount(int32_t* count) {
  if (count == nullptr) return kFaBadArgument;
  *count = 0;
  return kFaOk;
}

int32_t CLoggerFileAccess::GetMessage(int32_t, _SFAMessageInfo*) { return kFaOk; }

}  // namespace ost
