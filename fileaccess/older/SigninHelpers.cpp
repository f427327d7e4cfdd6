#include "fileaccess/older/SigninHelpers.h"

#include <cstring>
#include <string_view>

#include "platform/CString.h"
#include "platform/CodePage.h"

namespace ost {

int32_t GetSignTargetInfoOf(IFileAccess& reader, _SFASignTargetInfo* info) {
  ClearRecord(*info);
  _SFADeviceInfo device;
  _SFAFileHeader header;
  if (const int32_t r = reader.GetDeviceInfo(&device); r != kFaOk) return r;
  if (const int32_t r = reader.GetFileHeader(&header); r != kFaOk) return r;
  info->recordingValue = header.recordingValue;
  info->signatureFlag = device.signatureFlag;
  info->recordingId = header.recordingId;
  std::memcpy(info->serialNumber, header.serialNumber, sizeof info->serialNumber);
  info->firstScan = header.firstScan;
  info->lastScan = header.lastScan;
  info->startMode = header.startMode;
  info->stopMode = header.stopMode;
  return kFaOk;
}

std::string ToThreadAnsiField(const char16_t* text, size_t maxChars, size_t fieldBytes) {
  if (text == nullptr || fieldBytes == 0) return {};
  const std::string bytes = WideToMultiByte(CP_THREAD_ACP, std::u16string_view(text, WideLength(text, maxChars)));
  size_t n = 0;
  while (n < bytes.size()) {
    const size_t step = IsDBCSLeadByteEx(CP_THREAD_ACP, static_cast<uint8_t>(bytes[n])) ? 2 : 1;
    if (n + step > fieldBytes - 1) break;
    n += step;
  }
  return bytes.substr(0, n);
}

}  // namespace ost
