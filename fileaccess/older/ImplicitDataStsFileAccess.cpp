#include "fileaccess/older/ImplicitDataStsFileAccess.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/ByteView.h"

namespace ost {

uint16_t CImplicitDataStsFileAccess::StatusCodeOf16(uint16_t value) {
  switch (value) {
    case 0x7FFF: return kFaStatusPlusOver;
    case 0x8001: return kFaStatusMinusOver;
    case 0x8002: return kFaStatusSkip;
    case 0x8003: return kFaStatusIllegal;
    case 0x8004: return kFaStatusLack;
    case 0x8005: return kFaStatusInvalid;
    case 0x7FFA: return kFaStatusBlackOut;
    case 0x8006: return kFaStatusUnknown;
    default: return kFaStatusNormal;
  }
}

uint16_t CImplicitDataStsFileAccess::StatusCodeOf32(uint32_t value) {
  switch (value) {
    case 0x7FFF7FFF: return kFaStatusPlusOver;
    case 0x80018001: return kFaStatusMinusOver;
    case 0x80028002: return kFaStatusSkip;
    case 0x80038003: return kFaStatusIllegal;
    case 0x80048004: return kFaStatusLack;
    case 0x80058005: return kFaStatusInvalid;
    default: return kFaStatusNormal;
  }
}

int32_t CImplicitDataStsFileAccess::ChannelValueWidth(int32_t channel, int32_t* width) {
  _SFAChannelInfo info;
  ClearRecord(info);
  if (const int32_t r = GetChannelInfo(channel, &info); r != kFaOk) return r;
  *width = info.storageType == 2 ? 2 : info.storageType == 3 ? 4 : 0;
  return kFaOk;
}

int32_t CImplicitDataStsFileAccess::HoldsDisplayData(bool* display) {
  _SFAFileHeader header;
  ClearRecord(header);
  if (const int32_t r = GetFileHeader(&header); r != kFaOk) return r;
  *display = (header.familyCode & 2u) != 0;
  return kFaOk;
}

int32_t CImplicitDataStsFileAccess::ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount,
                                                    uint16_t* buffer, int32_t* scansRead) {
  if (buffer == nullptr || scansRead == nullptr || scanCount < 0) return kFaBadArgument;
  int32_t width = 0;
  if (const int32_t r = ChannelValueWidth(channel, &width); r != kFaOk) return r;
  if (width == 0) return kFaOk;
  bool display = false;
  if (const int32_t r = HoldsDisplayData(&display); r != kFaOk) return r;
  const size_t perScan = display ? 2 : 1;
  std::vector<uint8_t> values;
  try {
    values.resize(size_t(scanCount) * perScan * size_t(width));
  } catch (const std::bad_alloc&) {
    return kFaBadArgument;
  }
  int32_t read = 0;
  const int32_t result = ReadChannelValues(channel, firstScan, scanCount, values.data(), &read);
  *scansRead = read;
  if (result != kFaOk) return result;
  const size_t n = std::min<size_t>(size_t(read < 0 ? 0 : read), size_t(scanCount)) * perScan;
  const ByteReader raw(values);
  for (size_t i = 0; i < n; ++i)
    buffer[i] = width == 2 ? StatusCodeOf16(raw.u16At(2 * i)) : StatusCodeOf32(raw.u32At(4 * i));
  return result;
}

int32_t CImplicitDataStsFileAccess::ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount,
                                                      uint16_t* buffer, int32_t* scansRead) {
  return ReadStatusCodes(channel, firstScan, scanCount, buffer, scansRead);
}

int32_t CImplicitDataStsFileAccess::GetReaderFamily() { return kFaFamilyKt; }

}  // namespace ost
