#include "fileaccess/older/KtImageRecords.h"

#include "fileaccess/CodeMappings.h"

namespace ost {

void FillImageDeviceInfo(const SKtDataFileInfo& s, _SFADeviceInfo* info) {
  WidenKtText(s.modelName, info->modelName);
  WidenKtText(s.deviceText, info->fileMessage);
  info->securityValue = -1;
  info->signatureFlag = -1;
  info->dataCount = s.held;
  info->scanIntervalMs = s.intervalSeconds * 1000 + s.intervalEighths * 125;
  info->channelTagFlag = s.tagsRecorded ? 1 : 0;
  info->displayKind = s.byte185;
  info->damageState = MapTwoValuedFlag(static_cast<uint32_t>(s.crcState));
  info->triggerTime = KtFaTime(s.reference);
  info->triggerScan = s.header100;
  info->filePeriodSec = s.periodSeconds;
}

void FillImageFileHeader(const SKtDataFileInfo& s, const SKtFileHeader& h, _SFAFileHeader* out) {
  out->familyCode = ConvertKtFamilyFlags(h.familyFlags);
  WidenKtText(s.identification, out->serialNumber);
  out->timeCorrected = h.byte72;
  out->linkFlag = -1;
  out->firstScan = h.firstDataNumber;
  out->lastScan = h.header64;
  out->firstScanTime = KtFaTime(h.first);
  out->lastScanTime = KtFaTime(h.last);
  out->startMode = MapKtStartMode(h.startMode);
  out->stopMode = MapKtStopMode(h.stopMode);
}

void FillImageStartStopCause(const SKtBatchInfo& b, _SFAStartStopCause* cause) {
  cause->startCause = MapKtStartStopCause(b.startCause);
  cause->stopCause = MapKtStartStopCause(b.stopCause);
  WidenKtText(b.startedBy, cause->startUser);
  WidenKtText(b.stoppedBy, cause->stopUser);
}

void FillImageBatchInfo(const SKtBatchInfo& b, _SFABatchInfo* info) {
  info->present = b.batchFlag != 0 ? 1 : 0;
  WidenKtText(b.batchName, info->batchName);
  info->lotNumber = b.lotNumber == -1 ? 0 : b.lotNumber;
  info->lotDigits = b.lotNumber == -1 ? 0 : 4;
}

void FillImageBatchComment(const SKtBatchComment& c, _SFABatchComment* out) {
  out->time = c.time.seconds == 0 && c.time.eighths == 0 ? SFATime{-1, 0, 1000} : KtFaTime(c.time);
  WidenKtText(c.writer, out->title);
  WidenKtText(c.text, out->comment);
}

void FillImageMessage(const SKtMessage& m, int32_t index, _SFAMessageInfo* out) {
  FillKtMessage(index, m.group, m.kind, m.dataIndex, m.time, m.text, m.writer, out);
}

void FillImageChannelInfo(const SKtChannelInfo& c, _SFAChannelInfo* info) {
  info->channelKind = MapKtChannelKind(c.is32Bit ? 1 : 0);
  info->storageType = MapKtStorageType(c.is32Bit ? 1 : 0);
  WidenKtText(c.name, info->name);
  WidenKtText(c.tag, info->comment);
  WidenKtText(c.unit, info->unit);
  info->decimalPlaces = c.decimals;
  info->scaleKind = MapKtScaleKind(c.rangeKind);
  info->spanLower = c.spanLow;
  info->spanUpper = c.spanHigh;
  info->color = static_cast<int32_t>(c.color);
  info->lowerExponent = c.expLow;
  info->upperExponent = c.expHigh;
  info->twoState = 0;
}

SKtGroupChannelValues ImageGroupChannelValues(const SKtGroupChannel& g) {
  SKtGroupChannelValues v{g.channelIndex, g.present, g.spanLow, g.spanHigh, g.rawLow, g.rawHigh, {},
                          g.color, g.flag43, g.logarithmic};
  for (int k = 0; k < kFaScaleMarkCount; ++k) v.marks[k] = {g.tripShown[k], g.tripValue[k], g.tripColor[k]};
  return v;
}

void FillImageAlarm(const SKtAlarmRecord& a, int32_t record, KtAlarmEvent event, _SFAAlarmInfo* out) {
  out->alarmIndex = record;
  out->channelIndex = a.channelIndex;
  out->alarmBit = MapPlAlarmBit(a.alarmNumber);
  out->alarmType = MapPlAlarmType(a.alarmType);
  switch (event) {
    case KtAlarmEvent::occurrence:
      out->state = 1;
      out->time = KtFaTime(a.occurrence);
      out->scanNumber = a.occurrenceIndex;
      break;
    case KtAlarmEvent::acknowledge:
      out->state = 3;
      out->time = KtFaTime(a.acknowledge);
      out->scanNumber = a.acknowledgeIndex;
      break;
    case KtAlarmEvent::release:
      out->state = 2;
      out->time = KtFaTime(a.release);
      out->scanNumber = a.releaseIndex;
      break;
  }
}

}  // namespace ost
