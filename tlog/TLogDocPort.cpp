#include "tlog/TLogDocPort.h"

#include <ctime>

#include "foundation/lang/LangStrings.h"
#include "model/params/AppSettings.h"

namespace ost {
namespace {

// The conversion's date form and its time of day.
constexpr int kConvertDateMode = 15;
constexpr int kConvertTimeMode = 8;
// File Information's start: the full date and the time with milliseconds.
constexpr int kInfoDateMode = 10;
constexpr int kInfoTimeMode = 12;
constexpr int kTextRoom = 64;

constexpr unsigned kTextNotDamaged = 2268, kTextDamaged = 2269, kTextUnknown = 2122;

// A record standing for the start time, so the start is formatted as the records are.
CKtTLogScanData StartOf(const CGKtTLogDoc& doc) {
  CKtTLogScanData start;
  start.time = doc.GetStartTime();
  start.eighths = doc.GetStartEighths();
  return start;
}

// Whether the local time of [start, start + 60) is the UTC time moved by one whole number of
// minutes.
bool SameWholeMinuteOffset(int64_t start) {
  const time_t first = static_cast<time_t>(start), last = static_cast<time_t>(start + 59);
  std::tm a{}, b{};
  if (!localtime_r(&first, &a) || !localtime_r(&last, &b)) return false;
  return a.tm_gmtoff == b.tm_gmtoff && a.tm_gmtoff % 60 == 0;
}

}  // namespace

CString CKtTLogDocPort::MakeConvertPath(const CString& extension) const {
  return MakeTLogConvertPath(doc_.GetFullPath(), extension);
}

int CKtTLogDocPort::Convert(const CString& path, std::unique_ptr<IFileWriter> writer, CString* written) const {
  return ConvertTLog(*this, path, std::move(writer), GetDecimalPointType() == 1, written);
}

CString CKtTLogDocPort::GetStartDateText() const {
  CString text;
  StartOf(doc_).GetDateText(&text, kTextRoom, kConvertDateMode);
  return text;
}

CString CKtTLogDocPort::GetStartTimeText() const {
  CString text;
  StartOf(doc_).GetTimeText(&text, kTextRoom, kConvertTimeMode);
  return text;
}

CString CKtTLogDocPort::GetChannelTag(int channel) const {
  const CKtTLogChannelSetting::SChannel* c = doc_.GetChannelSetting().Find(channel);
  return c ? c->tag : CString();
}

CString CKtTLogDocPort::GetChannelUnit(int channel) const {
  const CKtTLogChannelSetting::SChannel* c = doc_.GetChannelSetting().Find(channel);
  return c ? c->unit : CString();
}

int CKtTLogDocPort::GetChannelDecimals(int channel) const {
  const CKtTLogChannelSetting::SChannel* c = doc_.GetChannelSetting().Find(channel);
  return c ? c->decimals : 0;
}

CString CKtTLogDocPort::GetRecordDateText(int timer, int record) const {
  const CKtTLogScanData* scan = doc_.GetScan(record, timer);
  if (!scan) return CString();
  const int64_t t = static_cast<int64_t>(scan->time);
  const int64_t minute = t / 60 - (t < 0 && t % 60 != 0 ? 1 : 0);
  if (dateCache_.valid && dateCache_.minute == minute) return dateCache_.text;
  CString text;
  scan->GetDateText(&text, kTextRoom, kConvertDateMode);
  // Consecutive records of one minute share the date text when the minute's local time is its
  // UTC time moved by whole minutes (the same offset at both ends, no seconds in it): the local
  // minute is then whole, so no midnight falls inside it.
  dateCache_.valid = SameWholeMinuteOffset(minute * 60);
  dateCache_.minute = minute;
  dateCache_.text = text;
  return text;
}

CString CKtTLogDocPort::GetRecordTimeText(int timer, int record) const {
  CString text;
  if (const CKtTLogScanData* scan = doc_.GetScan(record, timer)) scan->GetTimeText(&text, kTextRoom, kConvertTimeMode);
  return text;
}

int CKtTLogDocPort::GetRecordEighths(int timer, int record) const {
  const CKtTLogScanData* scan = doc_.GetScan(record, timer);
  return scan ? scan->eighths : 0;
}

double CKtTLogDocPort::GetValue(int timer, int record, int channel) const {
  const CKtTLogScanData* scan = doc_.GetScan(record, timer);
  return scan ? scan->GetValue(channel) : 0.0;
}

int CKtTLogDocPort::GetStatus(int timer, int record, int channel) const {
  const CKtTLogScanData* scan = doc_.GetScan(record, timer);
  return scan ? scan->GetStatus(channel) : 0;
}

void CKtTLogDocPort::GetInfo(STLogFileInfo& info) const {
  for (int i = 0; i < kTLogInfoItems; ++i) info.flags[static_cast<size_t>(i)] = doc_.GetPrintFlag(i);
  auto& t = info.texts;
  t[kTLogInfoFileName].Format(u"%s%s", doc_.GetFileName().c_str(), doc_.GetExtension().c_str());
  t[kTLogInfoDeviceType] = doc_.GetDeviceTypeText();
  t[kTLogInfoSerialNo] = doc_.GetSerialNo();
  t[kTLogInfoFileMessage] = doc_.GetFileMessage();
  t[kTLogInfoMeasCh].Format(u"%d", doc_.GetMeasCount());
  t[kTLogInfoMathCh].Format(u"%d", doc_.GetMathCount());
  t[kTLogInfoIntervalUp].Format(u"%d", doc_.GetIntervalUp());
  CString date, time;
  const CKtTLogScanData start = StartOf(doc_);
  start.GetDateText(&date, kTextRoom, kInfoDateMode);
  start.GetTimeText(&time, kTextRoom, kInfoTimeMode);
  t[kTLogInfoStart] = date + u" " + time;
  const int damage = doc_.GetDamageState();
  t[kTLogInfoDamageCheck] = LoadLangString(damage == 1 ? kTextNotDamaged : damage == 0 ? kTextDamaged : kTextUnknown);
  t[kTLogInfoTimerNo].Format(u"%d", doc_.GetCurrentTimer() + 1);
  t[kTLogInfoComment] = doc_.GetComment();
}

void CKtTLogDocPort::SetInfo(const STLogFileInfo& info) {
  for (int i = 0; i < kTLogInfoItems; ++i) doc_.SetPrintFlag(i, info.flags[static_cast<size_t>(i)]);
  doc_.SetComment(info.texts[kTLogInfoComment]);
}

}  // namespace ost
