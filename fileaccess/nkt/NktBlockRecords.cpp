#include "fileaccess/nkt/NktBlockRecords.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/nkt/NktCodeMappings.h"
#include "fileaccess/nkt/NktReaderParts.h"

namespace ost {

using nkt::Mapped;
using nkt::Widen;

int NktValuesPerScan(const CNKTDataBlock& data) {
  int kind = 0;
  return data.GetDataKind(kind) == kBlockOk && kind == kNktMinMaxDataKind ? 2 : 1;
}

size_t NktScansToRead(const CNKTDataBlock& data, int32_t first, int32_t count) {
  const CNKTSampleDataBlock* sample = data.SampleData();
  if (!sample || count <= 0 || first < 0 || first >= sample->GetScanCount()) return 0;
  return static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(sample->GetScanCount()) - first));
}

int64_t SelectNktScanNumber(const ByteReader& record, uint64_t at, int dataKind, int64_t firstNumber) {
  int64_t number = 0;
  for (int i = 0; i < 2; ++i) {
    const SNKTDataPos pos = NktDataPosAt(record, at + i * kNktDataPosSize);
    if (pos.dataKind == dataKind) {
      number = pos.dataNumber;
      break;
    }
  }
  return static_cast<int64_t>(static_cast<uint64_t>(number) - static_cast<uint64_t>(firstNumber));
}

int32_t FillNktTimeZone(const CNKTTimeZoneInfoBlock& block, _SFATimeZone& zone) {
  ClearRecord(zone);
  SNKTTimeZone z;
  const int32_t r = Mapped(block.GetTimeZone(z));
  if (r != kFaOk) return r;
  zone.bias = z.bias;
  zone.standardMonth = z.standard[0];
  zone.standardWeek = z.standard[1];
  zone.standardDayOfWeek = z.standard[2];
  zone.standardHour = z.standard[3];
  zone.daylightMonth = z.daylight[0];
  zone.daylightWeek = z.daylight[1];
  zone.daylightDayOfWeek = z.daylight[2];
  zone.daylightHour = z.daylight[3];
  zone.zoneValue = z.further;
  return kFaOk;
}

int32_t FillNktStartStopCause(const CNKTStartStopInfoBlock& block, _SFAStartStopCause& cause) {
  ClearRecord(cause);
  int start = 0, stop = 0;
  std::string_view startUser, stopUser;
  int32_t r = Mapped(block.GetStartCause(start));
  if (r == kFaOk) r = Mapped(block.GetStopCause(stop));
  if (r == kFaOk) r = Mapped(block.GetStartUser(startUser));
  if (r == kFaOk) r = Mapped(block.GetStopUser(stopUser));
  if (r != kFaOk) return r;
  cause.startCause = MapNktStartStopCause(start);
  cause.stopCause = MapNktStartStopCause(stop);
  Widen(startUser, cause.startUser);
  Widen(stopUser, cause.stopUser);
  if (cause.startUser[0] != 0) cause.startCause = 8;
  if (cause.stopUser[0] != 0) cause.stopCause = 8;
  return kFaOk;
}

int32_t FillNktStartStopTimes(const CNKTStartStopInfoBlock& block, _SFAStartStopTimes& times) {
  ClearRecord(times);
  SNKTGuid guid;
  int32_t r = Mapped(block.GetRecordingGuid(guid));
  if (r == kFaOk) r = Mapped(block.GetTimesValue1(times.firstValue));
  if (r == kFaOk) r = Mapped(block.GetTimesValue2(times.secondValue));
  if (r != kFaOk) {
    ClearRecord(times);
    return r;
  }
  times.recordingId = nkt::ToFaGuid(guid);
  return kFaOk;
}

int32_t FillNktChannelCounts(const CNKTDataBlock& data, _SFAChannelCounts& counts) {
  ClearRecord(counts);
  std::array<int, 3> kinds{};
  const int32_t r = Mapped(data.GetKindCounts(kinds));
  if (r != kFaOk) return r;
  for (int i = 0; i < kFaChannelGroupCount; ++i) counts.counts[i] = i < 3 ? kinds[static_cast<size_t>(i)] : -1;
  return kFaOk;
}

int32_t FillNktScanRange(const CNKTDataBlock& data, int32_t timeOffset,
                         const std::function<int32_t(int64_t, SFATime*)>& timeOfScan, _SFAFileHeader& header) {
  int32_t scans = 0;
  int32_t r = Mapped(data.GetFirstDataNumber(header.firstScan));
  if (r == kFaOk) r = Mapped(data.GetScanCount(scans));
  if (r != kFaOk) return r;
  header.lastScan = header.firstScan + static_cast<int64_t>(scans) - 1;
  r = timeOfScan(0, &header.firstScanTime);
  if (r != kFaOk) return r;
  SNKTTime last;
  r = Mapped(data.GetLastScanTime(last));
  if (r != kFaOk) return r;
  header.lastScanTime = SFATime{last.seconds - timeOffset, last.milliseconds, 1000};
  return kFaOk;
}

namespace {

// The values a caller's buffer holds for `count` scans; kFaBadArgument for a missing count or
// a missing buffer that would be written.
int32_t CheckArguments(const void* buffer, int32_t count, const int32_t* read, size_t& wanted) {
  wanted = count > 0 ? static_cast<size_t>(count) : 0;
  if (!read || (!buffer && wanted > 0)) return kFaBadArgument;
  return kFaOk;
}

}  // namespace

int32_t ReadNktStatusWords(const CNKTDataBlock& data, int entry, int32_t first, int32_t count, uint16_t* buffer,
                           int32_t* read, const SNktStatusTable& codes) {
  size_t wanted = 0;
  int32_t r = CheckArguments(buffer, count, read, wanted);
  if (r != kFaOk) return r;
  const size_t m = static_cast<size_t>(NktValuesPerScan(data));
  int got = 0;
  r = Mapped(data.ReadValues(entry, first, count, std::span<uint16_t>(buffer, wanted * m), {}, got));
  if (r != kFaOk) return r;
  for (size_t i = 0; i < static_cast<size_t>(got) * m; ++i) buffer[i] = codes.Map(buffer[i]);
  *read = got;
  return kFaOk;
}

int32_t ReadNktStatusKinds(const CNKTDataBlock& data, int entry, int32_t first, int32_t count, uint8_t* buffer,
                           int32_t* read) {
  size_t wanted = 0;
  int32_t r = CheckArguments(buffer, count, read, wanted);
  if (r != kFaOk) return r;
  int got = 0;
  r = Mapped(data.ReadStatusKinds(entry, first, count, std::span<uint8_t>(buffer, wanted), got));
  if (r != kFaOk) return r;
  *read = got;
  return kFaOk;
}

int32_t ReadNktValueBytes(const CNKTDataBlock& data, int entry, int32_t first, int32_t count, uint8_t* buffer,
                          int32_t* read) {
  size_t wanted = 0;
  int32_t r = CheckArguments(buffer, count, read, wanted);
  if (r != kFaOk) return r;
  SNKTDataScan e;
  r = Mapped(data.GetEntry(entry, e));
  if (r != kFaOk) return r;
  const size_t bytes = wanted * static_cast<size_t>(NktValuesPerScan(data)) * e.ValueBytes();
  int got = 0;
  r = Mapped(data.ReadValues(entry, first, count, {}, std::span<uint8_t>(buffer, bytes), got));
  if (r != kFaOk) return r;
  *read = got;
  return kFaOk;
}

int32_t ReadNktTwoStateBytes(const CNKTDataBlock& data, int entry, int32_t first, int32_t count, uint8_t* buffer,
                             int32_t* read) {
  size_t wanted = 0;
  int32_t r = CheckArguments(buffer, count, read, wanted);
  if (r != kFaOk) return r;
  const size_t m = static_cast<size_t>(NktValuesPerScan(data));
  // The work buffer holds the scans there are, never more than the count asked.
  const size_t n = NktScansToRead(data, first, count);
  std::unique_ptr<uint16_t[]> words;
  try {
    words = std::make_unique_for_overwrite<uint16_t[]>(n * m + 1);
  } catch (const std::bad_alloc&) {
    return kFaBadArgument;
  }
  int got = 0;
  r = Mapped(data.ReadValues(entry, first, count, std::span<uint16_t>(words.get(), n * m), {}, got));
  if (r != kFaOk) return r;
  for (size_t i = 0; i < static_cast<size_t>(got) * m; ++i) buffer[i] = (words[i] & 0x8000) != 0 ? 1 : 0;
  *read = got;
  return kFaOk;
}

int32_t ReadNktChannelValues(const CNKTDataBlock& data, int entry, bool twoStateWithoutValues, int32_t first,
                             int32_t count, uint8_t* buffer, int32_t* read) {
  SNKTDataScan e;
  int32_t r = Mapped(data.GetEntry(entry, e));
  if (r != kFaOk) return r;
  const uint32_t width = e.ValueBytes();
  if (e.HasByteValues() || width == 2 || width == 4 || width == 8)
    return ReadNktValueBytes(data, entry, first, count, buffer, read);
  if (width == 0 && twoStateWithoutValues) return ReadNktTwoStateBytes(data, entry, first, count, buffer, read);
  // A read of no scans checks the channel and the first scan as a read of values would.
  int got = 0;
  r = Mapped(data.ReadValues(entry, first, 0, {}, {}, got));
  return r != kFaOk ? r : kFaNotSupported;
}

int32_t ReadNktScanTimes(const CNKTDataBlock& data, int32_t first, int32_t count, SFATime* times, int32_t* read,
                         int32_t timeOffset) {
  size_t wanted = 0;
  int32_t r = CheckArguments(times, count, read, wanted);
  if (r != kFaOk) return r;
  const size_t n = NktScansToRead(data, first, count);
  std::unique_ptr<SNKTTime[]> work;
  try {
    work = std::make_unique_for_overwrite<SNKTTime[]>(n + 1);
  } catch (const std::bad_alloc&) {
    return kFaBadArgument;
  }
  int got = 0;
  r = Mapped(data.ReadScanTimes(first, count, std::span<SNKTTime>(work.get(), n), got));
  if (r != kFaOk) return r;
  for (int i = 0; i < got; ++i) {
    const SNKTTime& t = work[static_cast<size_t>(i)];
    times[i] = SFATime{t.seconds - timeOffset, t.milliseconds, 1000};
  }
  *read = got;
  return kFaOk;
}

}  // namespace ost
