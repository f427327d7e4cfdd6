#include "model/blocks/FileInfo.h"

#include <algorithm>
#include <iterator>

#include "fileaccess/frontend/FileAccessFrontEnd.h"
#include "foundation/RecorderText.h"
#include "model/lists/ListTexts.h"

namespace ost {
namespace {

constexpr SFATime kNoTime{-1, 0, 1000};

double TimeSeconds(const SFATime& t) {
  return t.denominator == 0 ? 0.0 : static_cast<double>(t.seconds) + static_cast<double>(t.numerator) / t.denominator;
}

}  // namespace

CGBasicFileInfo::CGBasicFileInfo(CGCore* parent, int id) : CGCore(parent, id) { Reset(); }

void CGBasicFileInfo::Reset() {
  kindCode_ = 0;
  triggerScan_ = -1;
  triggerTime_ = kNoTime;
  hasAlarms_ = 0;
  damageFlag_ = -1;
  fileMessage_.Empty();
  timeCorrected_ = 0;
  startCondition_ = 1;
  stopCondition_ = 1;
  causePresent_ = 0;
  ClearRecord(cause_);
  recordMode_ = -1;
  internalData_ = 0;
  userCount_ = 0;
  firstScan_ = -1;
  lastScan_ = 0;
  firstScanTime_ = kNoTime;
  lastScanTime_ = kNoTime;
}

int CGBasicFileInfo::Load(IFileAccess& reader) {
  Reset();
  _SFAFileHeader header;
  ClearRecord(header);
  if (reader.GetFileHeader(&header) != kFaOk) return 0;
  kindCode_ = header.familyCode;
  timeCorrected_ = header.timeCorrected;
  startCondition_ = header.startMode;
  stopCondition_ = header.stopMode;
  firstScan_ = header.firstScan;
  lastScan_ = header.lastScan;
  firstScanTime_ = header.firstScanTime;
  lastScanTime_ = header.lastScanTime;

  _SFADeviceInfo device;
  ClearRecord(device);
  if (reader.GetDeviceInfo(&device) != kFaOk) return 0;
  triggerScan_ = device.triggerScan;
  triggerTime_ = device.triggerTime;
  fileMessage_ = FieldText(device.fileMessage);
  recordMode_ = device.signatureFlag;
  internalData_ = device.securityValue;
  damageFlag_ = device.damageState;

  int32_t alarms = 0;
  if (reader.GetAlarmCount(&alarms) == kFaOk) hasAlarms_ = alarms > 0 ? 1 : 0;

  _SFAStartStopCause cause;
  ClearRecord(cause);
  if (reader.GetStartStopCause(&cause) != kFaOk) return 1;
  cause_ = cause;
  causePresent_ = 1;
  if (ISignin* signin = GetSigninInterface(&reader)) {
    int32_t users = 0;
    if (signin->GetUserCount(&users) == kFaOk) userCount_ = users;
  }
  return 1;
}

double CGBasicFileInfo::GetFirstScanSeconds() const { return TimeSeconds(firstScanTime_); }
double CGBasicFileInfo::GetLastScanSeconds() const { return TimeSeconds(lastScanTime_); }

CString CGBasicFileInfo::GetStartConditionText(int variant) const {
  return StartModeText(startCondition_, variant != 0);
}

CString CGBasicFileInfo::GetStopConditionText(int variant) const { return StopModeText(stopCondition_, variant != 0); }

CString CGBasicFileInfo::GetStartedByText(int variant) const {
  const CString user = FieldText(cause_.startUser);
  return StartCauseText(causePresent_ != 0, cause_.startCause, user.c_str(), variant != 0);
}

CString CGBasicFileInfo::GetStoppedByText(int variant) const {
  const CString user = FieldText(cause_.stopUser);
  return StartCauseTextByType(causePresent_ != 0, cause_.stopCause, stopCondition_, user.c_str(), variant != 0);
}

CGSignInfo::CGSignInfo(CGCore* parent, int id) : CGCore(parent, id) { Reset(); }

void CGSignInfo::Reset() {
  count_ = 0;
  for (auto& place : places_) ClearRecord(place);
}

int CGSignInfo::Load(IFileAccess& reader) {
  Reset();
  int32_t count = 0;
  const int32_t result = reader.GetSignatureCount(&count);
  if (result != kFaOk) return result == kFaNotSupported ? 1 : 0;
  // The object has three places: a larger count from the reader is cut to them.
  count_ = std::clamp<int32_t>(count, 0, kSignaturePlaces);
  for (int i = 0; i < count_; ++i) reader.GetSignature(i, &places_[static_cast<size_t>(i)]);
  return 1;
}

int CGSignInfo::GetSignature(int index, _SFASignatureInfo& signature) const {
  if (index < 0 || index >= count_) return 0;
  signature = places_[static_cast<size_t>(index)];
  return 1;
}

CGFileComment::CGFileComment(CGCore* parent, int id) : CGCore(parent, id) { Reset(); }

void CGFileComment::Reset() {
  loaded_ = 0;
  count_ = 0;
  places_ = {};
}

int CGFileComment::Load(IFileAccess& reader) {
  Reset();
  int32_t count = 0;
  const int32_t result = reader.GetFileCommentCount(&count);
  if (result == kFaNotSupported) return 1;
  loaded_ = 1;
  if (result != kFaOk) return 1;
  // Eight places: a larger count from the reader is cut to them.
  count_ = std::clamp<int32_t>(count, 0, kCommentPlaces);
  for (int i = 0; i < count_; ++i) {
    _SFAFileComment comment;
    ClearRecord(comment);
    reader.GetFileComment(i, &comment);
    SPlace& place = places_[static_cast<size_t>(i)];
    std::copy(std::begin(comment.title), std::end(comment.title), place.title);
    std::copy(std::begin(comment.text), std::end(comment.text), place.text);
  }
  return 1;
}

const char16_t* CGFileComment::GetCommentTitle(int index) const {
  return index >= 0 && index < count_ ? places_[static_cast<size_t>(index)].title : nullptr;
}

const char16_t* CGFileComment::GetCommentText(int index) const {
  return index >= 0 && index < count_ ? places_[static_cast<size_t>(index)].text : nullptr;
}

}  // namespace ost
