/*
 * Writes one output file cell by cell through an IFileWriter and reports progress to a dialog
 * meanwhile. ConvertData drives a data file: it opens the writer, writes the header, the column
 * headings and one row per data number, then closes the writer or aborts it on failure. It sets
 * zone_, baseSeconds_ and baseFileTime_ before the first row, because WriteRowTime reads them.
 * Position and message are shared with the dialog under the main frame lock, and the accumulator
 * carries the progress from one file of a conversion to the next.
 */
#include "export/convert/FileConvertProxy.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "foundation/MainFrameServices.h"
#include "foundation/ZoneTime.h"
#include "model/document/DataDoc.h"
#include "model/params/AppSettings.h"
#include "platform/TextCodec.h"
#include "platform/WideNumber.h"
#include "ui/framework/Channel.h"

namespace ost {
namespace {

// FILETIME counts in units of 100 nanoseconds, this many to a second.
constexpr int64_t kConvertFileTimeUnits = 10'000'000;

// The data number of the progress message, its digits zero-padded to `digits` (at most 30) after
// the sign of a negative one.
CString PaddedNumber(int64_t n, int digits) {
  // Room for 30 digits and a sign. The sign is added to the width, so -5 with three digits becomes
  // "-005".
  char16_t text[32];
  const int width = std::min(digits, 30) + (n < 0 ? 1 : 0);
  return CString(std::u16string_view(text, WriteDecimal(text, n, width, true)));
}

// `width` digits of a value 0 .. 10^width - 1 at `out`.
void PutDigits(char16_t* out, unsigned value, int width) { WriteDecimal(out, value, width, true); }

// "hh:mm:ss" of the parts (each 0-99).
CString ClockText(unsigned hour, unsigned minute, unsigned second) {
  // The colons are already in place; the remainders by 100 hold each part to two digits so that
  // none runs into them.
  char16_t text[8] = {0, 0, u':', 0, 0, u':', 0, 0};
  PutDigits(text, hour % 100, 2);
  PutDigits(text + 3, minute % 100, 2);
  PutDigits(text + 6, second % 100, 2);
  return CString(text, 8);
}

// Digits of the larger end, so that the messages keep one width through the file: 999 gives 3 and
// 1000 gives 4. Ends of 0 or below answer 1, since they have no usable logarithm.
int MessageDigits(int64_t first, int64_t last) {
  if (first == 0 && last == 0) return 1;
  const double larger = static_cast<double>(std::max(first, last));
  if (larger < 1.0) return 1;
  return static_cast<int>(std::floor(std::log10(larger))) + 1;
}

}  // namespace

CString GetConvertVersionText() { return CString(u"R3.18.01"); }

CFileConvertProxy::CFileConvertProxy(CGDataDoc* doc, IFileWriter* writer) : writer_(writer), doc_(doc) {}

CFileConvertProxy::CFileConvertProxy(CGSummationDocPort* summation, IFileWriter* writer)
    : writer_(writer), summation_(summation) {}

// The dialog was given a reference to this object, so it must have let go before the members
// disappear.
CFileConvertProxy::~CFileConvertProxy() { WaitUntilDialogReleased(); }

void CFileConvertProxy::GetProgressRange(double& minimum, double& maximum) {
  minimum = 0.0;
  maximum = 100.0;
}

void CFileConvertProxy::GetProgressPosition(double& position) {
  CMainFrameLockScope lock;
  position = position_;
}

void CFileConvertProxy::GetProgressTitle(CString& text) { text = u"Converting..."; }

void CFileConvertProxy::GetProgressMessage(CDC*, CFont*, int, CString& text) {
  CMainFrameLockScope lock;
  text = message_;
}

void CFileConvertProxy::SetPosition(double position) {
  CMainFrameLockScope lock;
  position_ = position;
}

void CFileConvertProxy::SetMessage(const CString& text) {
  CMainFrameLockScope lock;
  message_ = text;
}

// Blocks the caller, polling every 2 milliseconds. Either flag ends the wait, so a dialog that is
// released without completing does not hold up the conversion.
void CFileConvertProxy::WaitForFinish() {
  while (!IsProgressCompleted() && !IsDialogReleased()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void CFileConvertProxy::FinishProgress() {
  // 100 is the end of the range that GetProgressRange reports, and it has to be set before the
  // wait.
  SetPosition(100.0);
  WaitForFinish();
}

int CFileConvertProxy::GetWriterError() const { return writer_ ? writer_->GetErrorCode() : -1; }

bool CFileConvertProxy::WriteTextCell(int row, int column, const CString& text) {
  // The text goes in as an argument and not as the format, so a percent sign in a tag or comment
  // is written as it stands.
  return writer_ && writer_->WriteText(row, column, u"%s", text.c_str());
}

bool CFileConvertProxy::WriteNumberCell(int row, int column, double value, int decimals) {
  return writer_ && writer_->WriteNumber(row, column, value, static_cast<int16_t>(decimals),
                                         GetDecimalPointType() == 1 ? 1 : 0, false);
}

// Differs from WriteNumberCell only in the last argument, which selects exponent notation.
bool CFileConvertProxy::WriteExponentCell(int row, int column, double value, int decimals) {
  return writer_ && writer_->WriteNumber(row, column, value, static_cast<int16_t>(decimals),
                                         GetDecimalPointType() == 1 ? 1 : 0, true);
}

// ---- Data conversion

bool CFileConvertProxy::ConvertData(const CString& path, const SDataFileRequest& r, double& accumulator,
                                    uint8_t& cancelled) {
  // An accumulator of 0 means the first file, for which no dialog is up yet, so there is nothing
  // to finish. On a later file the dialog is still open and must be ended.
  if (!doc_ || !writer_ || !writer_->Open(path)) {
    if (accumulator != 0.0) FinishProgress();
    return false;
  }
  if (accumulator == 0.0) {
    // The flags are reset before the dialog appears; left over from an earlier run, they would end
    // WaitForFinish at once.
    ResetProgressFlags();
    ShowProgressDialog(*this);
  }
  // A failed file is dropped unfinished: an older file of that name stays as it was.
  auto fail = [&]() {
    FinishProgress();
    writer_->Abort();
    return false;
  };
  if (!WriteDataHeader(r.formatKind, 0, 0, r.firstGroup, r.lastGroup, r.rowCount, r.channelCount)) return fail();
  if (!WriteColumnHeadings(r.mode, r.headerRows, 0, r.channelCount, r.channels)) return fail();
  // Data begin at a row worked out beforehand, not where the headings ended, so both row counts in
  // the request must match what the two calls above write.
  int row = r.headerRows + r.headingRows;
  const int digits = MessageDigits(r.first, r.last);
  cancelled = 0;

  // The zone snapshot: the local standard time of data number 0; each row adds its seconds.
  doc_->GetTimeZoneInformation(zone_);
  int ms0 = 0;
  doc_->GetTimeOfDataNoParts(0, baseSeconds_, ms0);
  int64_t wall = 0;
  baseFileTime_ = wall;
  const int64_t toStandard = ConvertStartTimeForExport(zone_, baseSeconds_, wall);
  // The base is kept in standard time because WriteRowTime applies the daylight rule to each row
  // anew; rows before and after a clock change can thus get different offsets.
  baseFileTime_ = wall + toStandard;

  // WriteMarkCell filters by a single group, so a range of groups leaves the mark column empty.
  const bool markColumn = r.mode == kConvertModeAlarmMessage && r.firstGroup == r.lastGroup;
  const double start = accumulator;
  double position = start;
  bool wrote = false;
  // A step below 1 would keep the loop from ever reaching the end.
  const int64_t step = r.step < 1 ? 1 : r.step;
  for (int64_t n = r.first; n <= r.last; n += step) {
    // Cancelling is not a failure: the rows written so far are kept, the file is closed normally
    // and the result can still be true, with `cancelled` telling the caller.
    if (IsCancelled()) {
      cancelled = 1;
      break;
    }
    SetMessage(PaddedNumber(n, digits));
    if (!WriteDataRow(n, row++, r.mode, markColumn, r.firstGroup, r.channelCount, r.channels)) return fail();
    // Share of this file alone; a single data number counts as 100 and avoids a division by zero.
    // With a weight of 0.25 and a start of 50, half the file gives 0.25 * 50 + 50 = 62.5.
    const double filePercent =
        r.first == r.last ? 100.0 : static_cast<double>(n - r.first) * 100.0 / static_cast<double>(r.last - r.first);
    // The weights of a conversion's files add up to 1 only up to rounding: the bar stops at 100.
    const double next = std::min(r.weight * filePercent + start, 100.0);
    if (next != position || !wrote) {
      position = next;
      SetPosition(position);
    }
    wrote = true;
    // Near the top of the range the next addition would overflow, which is undefined for signed
    // numbers.
    if (n > INT64_MAX - step) break;
  }
  // Hands the position reached to the next file, which starts its share from there.
  accumulator = wrote ? position : 0.0;
  bool result = true;
  if (!writer_->Close()) {
    // Raised along with the false result so that the progress is finished below even when more
    // files were to follow.
    cancelled = 1;
    result = false;
  }
  if (!r.moreFilesFollow || cancelled) FinishProgress();
  return result;
}

// Writes three to five rows: channel, comment and the last row always, tag numbers and units when
// they apply. The request's headingRows must equal that number.
bool CFileConvertProxy::WriteColumnHeadings(int mode, int r, int c, int channelCount,
                                            const CGChannel* const* channels) {
  const bool display = (doc_->GetFileKindCode() & 0x2) != 0;
  // Columns per channel: MIN and MAX or one value, plus one for the alarm. With both MIN/MAX and
  // alarm that is 3, so in alarm message mode from column 0 the third channel starts at 4 + 2 * 3
  // = 10.
  const int per = (display ? 2 : 1) + (mode != kConvertModeNone ? 1 : 0);
  const int s = c + 2;
  const int f = c + (mode == kConvertModeAlarmMessage ? 4 : 3);
  auto labels = [&](int row, const char16_t* heading, auto text) {
    if (!WriteTextCell(row, s, heading)) return false;
    for (int i = 0; i < channelCount; ++i) {
      if (!WriteTextCell(row, f + i * per, text(*channels[i]))) return false;
    }
    return true;
  };
  auto label = [](int kind) {
    return [kind](const CGChannel& ch) {
      CString t;
      ch.GetLabel(kind, &t);
      return t;
    };
  };
  auto unit = [](const CGChannel& ch) {
    CString t;
    ch.GetUnit(&t);
    return t;
  };
  if (!labels(r++, u"Ch.", label(CG_LABEL_NAME))) return false;
  if (!labels(r++, u"Tag Comment", label(CG_LABEL_COMMENT))) return false;
  if (doc_->HasTagNumbers() && !labels(r++, u"Tag No.", label(CG_LABEL_TAG_NO))) return false;
  if (display && !labels(r++, u"Unit", unit)) return false;
  const bool absolute = doc_->GetTimeAxisParam().IsAbsoluteTime();
  if (!WriteTextCell(r, c, absolute ? u"Date" : u"Days") || !WriteTextCell(r, c + 1, u"Time") ||
      !WriteTextCell(r, s, u"sec")) {
    return false;
  }
  if (mode == kConvertModeAlarmMessage && !WriteTextCell(r, c + 3, u"Mark")) return false;
  for (int i = 0; i < channelCount; ++i) {
    int col = f + i * per;
    if (display) {
      if (!WriteTextCell(r, col++, u"MIN") || !WriteTextCell(r, col++, u"MAX")) return false;
    } else if (!WriteTextCell(r, col++, unit(*channels[i]))) {
      return false;
    }
    if (mode != kConvertModeNone && !WriteTextCell(r, col, u"Alarm")) return false;
  }
  return true;
}

bool CFileConvertProxy::WriteRowTime(int64_t n, int row) {
  int64_t seconds = 0;
  int ms = 0;
  doc_->GetTimeOfDataNoParts(n, seconds, ms);
  CString date;
  CString time;
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  if (axis.IsAbsoluteTime()) {
    // Elapsed seconds since data number 0 are added to the standard-time base: a row 90 seconds
    // later adds 900,000,000 units.
    int64_t fileTime = baseFileTime_ + (seconds - baseSeconds_) * kConvertFileTimeUnits;
    SYSTEMTIME local{};
    ApplyDaylightRule(zone_, fileTime, local);
    // "%04d/%02d/%02d" of a year 1601-30827: five digits only past 9999.
    if (local.wYear <= 9999) {
      char16_t text[10] = {0, 0, 0, 0, u'/', 0, 0, u'/', 0, 0};
      PutDigits(text, local.wYear, 4);
      PutDigits(text + 5, local.wMonth % 100, 2);
      PutDigits(text + 8, local.wDay % 100, 2);
      date = CString(text, 10);
    } else {
      date.Format(u"%04d/%02d/%02d", local.wYear, local.wMonth, local.wDay);
    }
    time = ClockText(local.wHour, local.wMinute, local.wSecond);
  } else if (axis.IsRelativeTime()) {
    const int64_t e = seconds - baseSeconds_;
    // The % operator keeps the sign of its left side; adding a day and reducing again holds the
    // result within 0 to 86,399 for the unsigned casts. 90,061 seconds give day 001 and 01:01:01.
    const int64_t within = ((e % 86400) + 86400) % 86400;
    date.Format(u"%03d", static_cast<int>(e / 86400));
    time = ClockText(static_cast<unsigned>(within / 3600), static_cast<unsigned>(within / 60 % 60),
                     static_cast<unsigned>(within % 60));
  }
  return WriteTextCell(row, 0, date) && WriteTextCell(row, 1, time) &&
         WriteNumberCell(row, 2, doc_->MsToSeconds(ms), 3);
}

// The first case that fits wins: a status text for a sample that is not valid, a two-value text,
// exponent notation for a log scale, then the channel's own decimals.
bool CFileConvertProxy::WriteValueCell(int row, int column, const CGChannel& channel, double value, int status) {
  if (status != CG_SAMPLE_VALID) return WriteTextCell(row, column, GetStatusTypeText(status));
  if (channel.IsStepLine() && doc_->GetDisplayParams().GetTwoValueMode()) {
    CString text;
    if (value == 0.0) {
      channel.GetExtraText1(&text);
    } else {
      channel.GetExtraText2(&text);
    }
    // A channel without a text for this state falls through and shows the number.
    if (!text.IsEmpty()) return WriteTextCell(row, column, text);
  }
  if (channel.IsLogScale()) return WriteExponentCell(row, column, value, 4);
  return WriteNumberCell(row, column, value, channel.GetDecimals());
}

// The columns must advance exactly as WriteColumnHeadings lays them out, or values end up under
// another channel's heading.
bool CFileConvertProxy::WriteDataRow(int64_t n, int row, int mode, bool markColumn, int group, int channelCount,
                                     const CGChannel* const* channels) {
  if (!WriteRowTime(n, row)) return false;
  int col = 3;
  if (mode == kConvertModeAlarmMessage) {
    if (markColumn && !WriteMarkCell(row, 3, n, group)) return false;
    // The mark column keeps its place even when it is not filled.
    col = 4;
  }
  const bool display = (doc_->GetFileKindCode() & 0x2) != 0;
  for (int i = 0; i < channelCount; ++i) {
    const CGChannel& ch = *channels[i];
    bool noData = false;
    if (display) {
      double minimum = 0.0;
      double maximum = 0.0;
      int minStatus = CG_SAMPLE_NO_DATA;
      int maxStatus = CG_SAMPLE_NO_DATA;
      ch.GetSampleMin(n, &minimum, &minStatus);
      ch.GetSampleMax(n, &maximum, &maxStatus);
      if (!WriteValueCell(row, col++, ch, minimum, minStatus)) return false;
      if (!WriteValueCell(row, col++, ch, maximum, maxStatus)) return false;
      // One valid or otherwise marked end is enough for the alarm to be read.
      noData = minStatus == CG_SAMPLE_NO_DATA && maxStatus == CG_SAMPLE_NO_DATA;
    } else {
      double value = 0.0;
      int status = CG_SAMPLE_NO_DATA;
      ch.GetSample(n, &value, &status);
      if (!WriteValueCell(row, col++, ch, value, status)) return false;
      noData = status == CG_SAMPLE_NO_DATA;
    }
    if (mode == kConvertModeNone) continue;
    CString bits;
    // Without data the alarm cell stays empty, which keeps it apart from "0000", no alarm set. The
    // highest of the four bits comes first: 5 gives "0101".
    if (!noData) {
      uint8_t alarm = 0;
      int alarmStatus = CG_SAMPLE_NO_DATA;
      ch.GetAlarm(n, &alarm, &alarmStatus);
      for (int bit = 3; bit >= 0; --bit) bits += (alarm >> bit) & 1 ? u'1' : u'0';
    }
    if (!WriteTextCell(row, col++, bits)) return false;
  }
  return true;
}

bool CFileConvertProxy::WriteMarkCell(int row, int column, int64_t n, int group) {
  CString text;
  bool firstMark = true;
  for (const CGEditMarkData* mark : doc_->GetEditMarkManager().MarksAt(n)) {
    const int32_t g = mark->GetGroup();
    // Marks count groups from 0 and the request from 1, so group 3 takes marks of group 2; a mark
    // with -1 appears in every group.
    if (g != -1 && g != group - 1) continue;
    // The comma goes before every mark but the first, even if an earlier text was empty.
    if (!firstMark) text += u",";
    firstMark = false;
    if (mark->IsRecorderMessage() && !mark->IsBackfillMark()) text += mark->GetNumberPrefix();
    text += CString(mark->Record().text);
  }
  return WriteTextCell(row, column, text);
}

}  // namespace ost
