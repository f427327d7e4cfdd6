#include "fileaccess/logger/LoggerFileAccess.h"

#include <algorithm>
#include <new>
#include <stdexcept>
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
    if (alarm == nullptr) return kFaBadArgument;
    ClearRecord(*alarm);
    EnsureAlarms();
    if (index < 0 || static_cast<size_t>(index) >= alarms_.size()) return kFaIndexOutOfRange;
    *alarm = alarms_[static_cast<size_t>(index)];
    return kFaOk;
}

int32_t CLoggerFileAccess::ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount,
                                             uint16_t* buffer, int32_t* scansRead) {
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

int32_t CLoggerFileAccess::GetMessageEx(int32_t index, _SFAMessageInfoEx* message) {
    return GetMessageExFromMessage(*this, index, message);
}

int32_t CLoggerFileAccess::GetStartStopCause(_SFAStartStopCause*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetBatchInfo(_SFABatchInfo*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetBatchCommentCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetBatchComment(int32_t, _SFABatchComment*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetTextFieldCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetTextField(int32_t, _SFATextField*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetChannelsPerGroup(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetKtaFileValue(int32_t, int32_t) { return 1; }
int32_t CLoggerFileAccess::Reserved25() { return 1; }
int32_t CLoggerFileAccess::GetOperationLogCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetOperationLog(int32_t, _SFAOperationLog*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetOperationLogDetail(int32_t, int32_t, char16_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetSignatureCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetSignature(int32_t, _SFASignatureInfo*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetPlListACount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetPlListA(int32_t, _SFAPlListAItem*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetPlListBCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetPlListB(int32_t, _SFAPlListBItem*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetPlListCCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetPlListC(int32_t, _SFAPlListCItem*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetStartStopTimes(_SFAStartStopTimes*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetImageCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetImage(int32_t, _SFAImageInfo*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::ReadImageData(int32_t, int32_t, uint8_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::ReadImageDataEx(int32_t, int32_t, uint8_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetFileCommentCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetFileComment(int32_t, _SFAFileComment*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetTimeZone(_SFATimeZone*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetCtrlAlarmSumCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetCtrlAlarmSum(int32_t, _SFACtrlAlarmSum*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetCtrlActSumCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetCtrlActSum(int32_t, _SFACtrlActSum*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetCtrlInfoCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetCtrlInfo(int32_t, _SFACtrlInfo*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetProgramPatternCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetProgramPattern(int32_t, _SFAProgPattern*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetBackfillCount(int32_t*) { return kFaNotSupported; }
int32_t CLoggerFileAccess::GetBackfillInfo(int32_t, _SFABackfillInfo*) { return kFaNotSupported; }

}  // namespace ost
