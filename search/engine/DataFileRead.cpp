#include "search/engine/DataFileRead.h"

#include <algorithm>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "fileaccess/frontend/InformationOpen.h"
#include "foundation/ZoneTime.h"
#include "platform/TimeZone.h"

namespace ost {

namespace {

// The sum of the positive channel counts; 0 when they cannot be read.
int64_t ChannelTotal(IFileAccess& reader) {
  _SFAChannelCounts counts{};
  if (reader.GetChannelCounts(&counts) != kFaOk) return 0;
  int64_t total = 0;
  for (int32_t count : counts.counts) total += std::max(count, 0);
  return total;
}

// A count as a reader reports it; 0 when it cannot be read or is negative.
template <class Query>
int32_t CountOf(Query query) {
  int32_t count = 0;
  if (query(&count) != kFaOk) return 0;
  return std::max(count, 0);
}

}  // namespace

CGDataFileRead::~CGDataFileRead() { CloseFile(); }

bool CGDataFileRead::OpenFile(const char16_t* path) {
  CloseFile();
  // The information open: the search reads no sample, so no sample body is read.
  reader_ = OpenFileAccessForInformation(path);
  return reader_ != nullptr;
}

void CGDataFileRead::AttachReader(IFileAccess* reader) {
  CloseFile();
  reader_ = reader;
}

void CGDataFileRead::CloseFile() {
  CloseFileAccess(reader_);
  reader_ = nullptr;
}

bool CGDataFileRead::ReadFileInfo(CGFileInfo* info) {
  if (!reader_ || !info) return false;
  IFileAccess& reader = *reader_;

  // 1. The record's size from the message and channel counts of this moment. The counts read
  // again in later steps may be larger (a file still being written); entries beyond the room
  // made here are never stored.
  const int32_t messages = CountOf([&](int32_t* n) { return reader.GetMessageCount(n); });
  const int64_t channels = ChannelTotal(reader);
  if (!info->AllocateRecord(found_record::RecordSize(messages, channels))) return false;

  // 2. Device.
  _SFADeviceInfo device;
  ClearRecord(device);
  int64_t deviceCount = -1;
  if (reader.GetDeviceInfo(&device) == kFaOk) {
    deviceCount = device.dataCount;
    info->SetDeviceType(device.modelName);
    // The device record carries no recording mode: the type stays "not recorded".
    info->SetProcessType(-1);
    info->SetDamageState(device.damageState);
    info->SetSamplingInterval(device.scanIntervalMs);
  }

  // 3. Header.
  ReadHeaderInfo(*info, deviceCount);

  // 4. Batch.
  _SFABatchInfo batch;
  ClearRecord(batch);
  if (reader.GetBatchInfo(&batch) == kFaOk) {
    info->SetBatchUsed(batch.present);
    info->SetBatchName(batch.batchName);
    info->SetLotNo(batch.lotNumber);
    info->SetLotDigits(batch.lotDigits);
  }

  // 5. Batch comments, into the record's three slots.
  ClearRecord(batch);
  if (reader.GetBatchInfo(&batch) == kFaOk) {
    const int32_t count = CountOf([&](int32_t* n) { return reader.GetBatchCommentCount(n); });
    for (int32_t i = 0; i < count; ++i) {
      _SFABatchComment comment;
      ClearRecord(comment);
      if (reader.GetBatchComment(i, &comment) != kFaOk) break;
      if (i < found_record::kBatchCommentCount) info->SetBatchComment(i, comment.comment);
    }
  }

  // 6. Text fields, at most 24.
  int32_t fieldCount = 0;
  if (reader.GetTextFieldCount(&fieldCount) == kFaOk) {
    info->SetTextFieldCount(std::max(fieldCount, 0));
    const int32_t stored = std::clamp(fieldCount, 0, found_record::kTextFieldEntries);
    for (int32_t i = 0; i < stored; ++i) {
      _SFATextField field;
      ClearRecord(field);
      if (reader.GetTextField(i, &field) != kFaOk) break;
      info->SetTextField(i, field.title, field.text);
    }
  }

  // 7. Messages: the stored count never exceeds the room of step 1.
  int32_t messageCount = 0;
  if (reader.GetMessageCount(&messageCount) == kFaOk) {
    messageCount = std::clamp(messageCount, 0, messages);
    info->SetMessageCount(messageCount);
    for (int32_t i = 0; i < messageCount; ++i) {
      _SFAMessageInfo message;
      ClearRecord(message);
      if (reader.GetMessage(i, &message) != kFaOk) break;
      info->SetMessage(i, message.text);
    }
  }

  // 8. Signatures, into the record's three entries.
  int32_t signatureCount = 0;
  if (reader.GetSignatureCount(&signatureCount) == kFaOk) {
    info->SetSignatureCount(signatureCount);
    for (int32_t i = 0; i < std::min(signatureCount, found_record::kSignatureEntries); ++i) {
      _SFASignatureInfo signature;
      ClearRecord(signature);
      if (reader.GetSignature(i, &signature) != kFaOk) break;
      SFoundSignature entry{};
      entry.index = i;
      entry.result = signature.result;
      std::copy_n(signature.firstText, 24, entry.userName);
      std::copy_n(signature.secondText, 40, entry.text);
      entry.time = signature.time;
      info->SetSignature(entry, i);
    }
  }

  // 9. Channels: the stored count never exceeds the room of step 1.
  {
    const int64_t total = std::min(ChannelTotal(reader), channels);
    const auto count = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    info->SetChannelCount(count);
    const bool tags = reader.GetKtaFileValue(0, 0) != 0;
    const bool comments = reader.Reserved25() != 0;
    for (int32_t i = 0; i < count; ++i) {
      _SFAChannelInfo channel;
      ClearRecord(channel);
      if (reader.GetChannelInfo(i, &channel) != kFaOk) break;
      SFoundChannel entry{};
      std::copy_n(channel.name, 24, entry.name);
      if (tags) std::copy_n(channel.tag, 24, entry.tag);
      if (comments) std::copy_n(channel.comment, 40, entry.comment);
      entry.name[found_record::kChannelTextChars - 1] = 0;
      entry.tag[found_record::kChannelTextChars - 1] = 0;
      entry.comment[found_record::kChannelTextChars - 1] = 0;
      info->SetChannel(entry, i);
    }
  }

  // 10. Time zones: the file's own (the PC's when the reader has none), then the PC's.
  StoreTimeZoneRecord(*info, 0);
  StoreTimeZoneRecord(*info, 1);
  return true;
}

void CGDataFileRead::ReadHeaderInfo(CGFileInfo& info, int64_t deviceCount) {
  _SFAFileHeader header;
  ClearRecord(header);
  if (reader_->GetFileHeader(&header) != kFaOk) return;
  info.SetOrderKey(static_cast<uint64_t>(header.recordingValue));
  info.SetFileKind(static_cast<int>(header.familyCode));
  // The recording start and the header time travel as the 16 bytes the reader gives.
  info.SetRecordingStart(&header.recordingId);
  info.SetRecordingStartCopy(&header.recordingId);
  info.SetHeaderTime(&header.fileId);
  info.SetSerialNo(header.serialNumber);
  info.SetContinuation(header.linkFlag);
  info.SetPrecedingId(&header.firstLinkId);
  info.SetOwnId(&header.secondLinkId);
  info.SetFirstDataNo(header.firstScan);
  info.SetLastDataNo(header.lastScan);
  info.SetStartCondition(header.startMode);
  info.SetStopCondition(header.stopMode);
  info.SetSeriesTag(header.startStopSecondValue);
  const int32_t family = reader_->GetReaderFamily();
  info.SetLoggerFamily(family == kFaFamilyFen32Plus || family == kFaFamilyFenLogger ? 1 : 0);
  info.SetFenLoggerFamily(family == kFaFamilyFenLogger ? 1 : 0);
  // The data count of the record's int field; numbers far apart are cut, not wrapped.
  int64_t span = header.lastScan - header.firstScan + 1;
  // The older KT and KT-P files carry in the header's "last" place a number that is not the
  // last held data point (often 0 after a first number of 501): the numbers then run backwards,
  // and the count is the device record's number of held scans, as the preview shows it.
  const bool backwards = header.lastScan < header.firstScan && deviceCount >= 0;
  if (backwards) span = deviceCount;
  info.SetDataCount(static_cast<int>(std::clamp<int64_t>(span, INT32_MIN, INT32_MAX)));

  const int interval = info.GetSamplingInterval();
  if (interval <= 0) return;
  // The start time is derived from the end time, the data numbers and the interval.
  SFATime stop = header.lastScanTime;
  info.SetStopTime(stop);
  int64_t steps = header.lastScan > header.firstScan ? header.lastScan - header.firstScan : 0;
  if (backwards) steps = std::max<int64_t>(deviceCount - 1, 0);
  const int64_t ms = static_cast<int64_t>(interval) * steps;
  SFATime duration{ms / 1000, static_cast<int32_t>(ms % 1000), 1000};
  SFATime start = stop - duration;
  SetMillisecondDenominator(start);
  info.SetStartTime(start);
}

void CGDataFileRead::RefreshPcZone() {
  TIME_ZONE_INFORMATION zone{};
  GetTimeZoneInformation(&zone);
  pcZone_ = ZoneRecordFromTimeZone(zone);
  havePcZone_ = true;
}

void CGDataFileRead::StoreTimeZoneRecord(CGFileInfo& info, int which) {
  _SFATimeZone record;
  ClearRecord(record);
  const int32_t result = which == 0 ? reader_->GetTimeZone(&record) : kFaNotSupported;
  if (which != 0 || result == kFaNotSupported || result == -1) {
    if (!havePcZone_) RefreshPcZone();
    record = pcZone_;
  }
  info.SetTimeZoneRecord(which, record);
}

}  // namespace ost
