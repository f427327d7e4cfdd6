// What the TLOG document reads from its file and writes beside it.
#include <algorithm>
#include <new>
#include <optional>

#include "model/document/DocumentPorts.h"
#include "tlog/KtTLogFile.h"
#include "tlog/TLogDoc.h"

namespace ost {

// Reset comes first because it makes the entries that Find hands out below. The loops run over the
// resulting table sizes rather than m and n, so a negative count reads nothing. A failed read
// returns at once, with the channels read before it already stored.
int CKtTLogChannelSetting::Load(CKtTLogFile& file, int m, int n) {
  Reset(m, n);
  STLogChannelInfo info;
  auto take = [&](int channel) {
    const int result = file.GetChannelSetting(channel, info);
    if (result != kTLogDone) return result;
    SChannel* c = Find(channel);
    if (!c) return static_cast<int>(kTLogBadArgument);
    c->colour = info.colour;
    // The file supplies just the off state here: 0x80 or 0, with the per-timer bits 0-2 clear.
    // Those bits are added when AdoptRecords marks the skipped channels, so this has to run before
    // the records are adopted.
    c->hidden = info.offFlag ? kTLogChannelOff : 0;
    c->decimals = info.decimals;
    c->unit = CString(info.unit);
    c->tag = CString(info.tag);
    return static_cast<int>(kTLogDone);
  };
  for (int i = GetMeasCount() - 1; i >= 0; --i)
    if (const int r = take(i); r != kTLogDone) return r;
  // The reader and Find take the document-wide channel index, so with n = 3 the math channels are
  // read as 32, 31, 30.
  for (int j = GetMathCount() - 1; j >= 0; --j)
    if (const int r = take(kTLogMathChannelBase + j); r != kTLogDone) return r;
  return kTLogDone;
}

// The value arrays get their sizes from the file's own counts before ReadScan fills them. After a
// failed read the timer bits, flags and time keep their previous values.
int CKtTLogScanData::Load(CKtTLogFile& file, int index, const CKtTLogChannelSetting* channelSettings) {
  Reset(file.MeasurementCount(), file.MathCount(), channelSettings);
  STLogScanInfo info;
  const int result = file.ReadScan(index, info, measValues, measStatus, mathValues, mathStatus);
  if (result != kTLogDone) return result;
  timerBits = info.timerBits;
  std::copy(std::begin(info.timerFlags), std::end(info.timerFlags), timerFlags);
  time = static_cast<time_t>(info.time);
  eighths = info.eighths;
  return kTLogDone;
}

// The records are collected in a local vector, so a failed read or an allocation failure leaves
// records_ as it was. Each record is given the address of channels_, which must be loaded by then.
bool CGKtTLogDoc::LoadScanData(CKtTLogFile& file, int count) {
  if (count <= 0) return false;
  std::vector<CKtTLogScanData> records;
  try {
    records.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      if (records[static_cast<size_t>(i)].Load(file, i, &channels_) != kTLogDone) return false;
  } catch (const std::bad_alloc&) {
    GetDataDocApplication().SetOutOfMemory(true);
    return false;
  }
  return AdoptRecords(file.MeasurementCount(), file.MathCount(), std::move(records));
}

bool CGKtTLogDoc::Load(const char16_t* path) {
  if (CKtTLogFile::IsTLogFile(path) != kTLogDone) return false;
  CKtTLogFile file;
  if (file.Open(path) != kTLogDone) return false;
  const int crc = file.CheckCrc();
  // A damaged file goes on loading; its result ends up as damage state 0, an intact one as 1.
  if (crc != kTLogDone && crc != kTLogDamaged) return false;
  STLogHeaderInfo header;
  if (file.GetHeader(header) != kTLogDone) return false;
  // The header fields are kept before the tables: the channel settings are sized by them.
  m_ = header.measurementCount;
  n_ = header.mathCount;
  if (channels_.Load(file, header.measurementCount, header.mathCount) != kTLogDone) return false;
  if (!LoadScanData(file, header.recordCount)) return false;
  file.Close();
  SetHeaderValues(crc == kTLogDone ? 1 : 0, header.deviceCode, CString(header.serial), CString(header.message),
                  static_cast<time_t>(header.startTime), header.startEighths, header.noTag);
  StorePath(path);
  // The profile's modes go in first and the settings file second, so the values stored beside the
  // TLOG file win over the general ones.
  ReadProfile();
  if (const std::optional<CString> settings = CKtTLogSettingsFile::MakePath(CString(path)))
    CKtTLogSettingsFile::Read(*settings, *this);
  return true;
}

bool CGKtTLogDoc::SaveSettings(const char16_t* path) {
  if (HasHostName()) return true;
  const std::optional<CString> settings = CKtTLogSettingsFile::MakePath(CString(path));
  if (settings && CKtTLogSettingsFile::Write(*settings, *this)) return true;
  GetDataDocApplication().ShowErrorMessage(kErrorCannotWrite);
  return false;
}

STLogSettings CGKtTLogDoc::FillSettingsBody() const {
  STLogSettings s;
  s.channelNameMode = static_cast<uint16_t>(nameMode_);
  s.dateMode = static_cast<uint16_t>(dateMode_);
  s.timeMode = static_cast<uint16_t>(timeMode_);
  s.dataNumberDigits = static_cast<uint8_t>(digits_);
  s.flagIconMode = static_cast<uint8_t>(iconMode_);
  for (int t = 0; t < kTLogTimerCount; ++t) s.timerSelected[static_cast<size_t>(t)] = selected_[t];
  s.fileType = static_cast<uint8_t>(fileType_);
  for (int i = 0; i < kTLogPrintFlagCount; ++i) s.printFlags[static_cast<size_t>(i)] = printFlags_[i] ? 1 : 0;
  s.comment = comment_.Left(kTLogCommentUnits - 1).c_str();
  return s;
}

void CGKtTLogDoc::ApplySettings(const STLogSettings& s) {
  // During a load this runs after AdoptRecords, so the stored timer selection replaces the one
  // derived from the records.
  for (int t = 0; t < kTLogTimerCount; ++t) selected_[t] = s.timerSelected[static_cast<size_t>(t)];
  SetDisplayModes(s.channelNameMode, s.flagIconMode, s.dateMode, s.timeMode, s.dataNumberDigits);
  fileType_ = s.fileType;
  for (int i = 0; i < kTLogPrintFlagCount; ++i) printFlags_[i] = s.printFlags[static_cast<size_t>(i)];
  comment_ = CString(s.comment);
}

}  // namespace ost
