// The list conversions: one heading row, then one row per entry first..last. The convertor
// decides which entries go into a file (and writes no file for an empty list where that is its
// rule); the proxy writes what it is given, so an empty range gives a file of headings only.
#include <cmath>

#include "export/convert/FileConvertProxy.h"
#include "foundation/ZoneTime.h"
#include "model/document/DataDoc.h"
#include "model/lists/AlarmList.h"

namespace ost {
namespace {

CGSingleAlarmListManager* BuiltAlarmList(const CGDataDoc& doc) {
  auto* list = CGCast<CGSingleAlarmListManager>(doc.FindChildByClass(&CGSingleAlarmListManager::kClassDesc));
  if (list && !list->IsBuilt()) list->Build();
  return list;
}

}  // namespace

int CountAlarmListRows(const CGDataDoc& doc) {
  const CGSingleAlarmListManager* list = BuiltAlarmList(doc);
  return list ? list->GetRowCount() : 0;
}

bool CFileConvertProxy::BeginList(const CString& path) { return doc_ && writer_ && writer_->Open(path); }

bool CFileConvertProxy::EndList(bool written) {
  const bool closed = writer_->Close();
  return written && closed;
}

bool CFileConvertProxy::WriteDateHeading(int column, const char16_t* absolute, const char16_t* relative) {
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  return WriteTextCell(0, column, axis.IsAbsoluteTime() ? absolute : axis.IsRelativeTime() ? relative : u"Unknown");
}

bool CFileConvertProxy::WriteZoneTimeCells(int row, int t, int64_t seconds, int milliseconds) {
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  if (axis.IsAbsoluteTime()) {
    TIME_ZONE_INFORMATION zone;
    doc_->GetTimeZoneInformation(zone);
    const SYSTEMTIME local = UtcSecondsToLocalTime(zone, seconds);
    CString date;
    FormatDateText(kDateYearMonthDay, 0, 0, local, date);
    CString time;
    time.Format(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond);
    return WriteTextCell(row, t, date) && WriteTextCell(row, t + 1, time) &&
           WriteNumberCell(row, t + 2, milliseconds * 0.001, 3);
  }
  if (!axis.IsRelativeTime()) return false;
  int64_t originSeconds = 0;
  int originMs = 0;
  doc_->GetSecondsOfDataNo(0, originSeconds, originMs);
  const double e = static_cast<double>(seconds - originSeconds) + (milliseconds - originMs) / 1000.0;
  if (e < 0.0) return WriteTextCell(row, t, u"") && WriteTextCell(row, t + 1, u"") && WriteTextCell(row, t + 2, u"");
  const int64_t whole = static_cast<int64_t>(std::floor(e));
  const int64_t within = whole % 86400;
  CString span;
  span.Format(u"%02d:%02d:%02d", static_cast<int>(within / 3600), static_cast<int>(within / 60 % 60),
              static_cast<int>(within % 60));
  return WriteNumberCell(row, t, static_cast<double>(whole / 86400), 0) && WriteTextCell(row, t + 1, span) &&
         WriteNumberCell(row, t + 2, e - static_cast<double>(whole), 3);
}

bool CFileConvertProxy::WriteEntryTime(int row, int column, int64_t seconds, int milliseconds, bool) {
  return WriteZoneTimeCells(row, column, seconds, milliseconds);
}

bool CFileConvertProxy::ConvertAlarmList(const CString& path, int first, int last) {
  if (!BeginList(path)) return false;
  const int t = doc_->HasTagNumbers() ? 1 : 0;
  bool ok = WriteTextCell(0, 0, u"Status") && WriteTextCell(0, 1, u"Ch.") &&
            (!t || WriteTextCell(0, 2, u"Tag No.")) && WriteTextCell(0, 2 + t, u"Tag Comment") &&
            WriteTextCell(0, 3 + t, u"Level") && WriteTextCell(0, 4 + t, u"Type") && WriteTextCell(0, 5 + t, u"No.") &&
            WriteDateHeading(6 + t, u"Date", u"Days") && WriteTextCell(0, 7 + t, u"Time") &&
            WriteTextCell(0, 8 + t, u"sec");
  const CGSingleAlarmListManager* list = ok ? BuiltAlarmList(*doc_) : nullptr;
  int row = 1;
  for (int i = first; ok && list && i <= last; ++i) {
    const IListData* data = list->GetRow(i);
    const auto* entry = dynamic_cast<const CGSingleAlarmListData*>(data);
    if (!entry) continue;
    CString texts[4];
    for (int c = 0; c < 4; ++c) data->GetCellText(c, texts[c]);
    CString name = texts[1];
    CString tag = texts[1];
    CString comment = texts[1];
    if (entry->GetChannel() != -1) {
      if (const CGChannel* channel = doc_->GetChannelSetting(entry->GetChannel())) {
        channel->GetLabel(CG_LABEL_NAME, &name);
        channel->GetLabel(CG_LABEL_TAG_NO, &tag);
        channel->GetLabel(CG_LABEL_COMMENT, &comment);
      }
    }
    const SFATime& time = entry->GetTime();
    const int ms = time.denominator > 0 ? static_cast<int>(int64_t{time.numerator} * 1000 / time.denominator) : 0;
    ok = WriteTextCell(row, 0, texts[0]) && WriteTextCell(row, 1, name) && (!t || WriteTextCell(row, 2, tag)) &&
         WriteTextCell(row, 2 + t, comment) && WriteTextCell(row, 3 + t, texts[2]) &&
         WriteTextCell(row, 4 + t, texts[3]) && WriteNumberCell(row, 5 + t, entry->GetAlarmNumber(), 0) &&
         WriteZoneTimeCells(row, 6 + t, time.seconds, ms);
    ++row;
  }
  return EndList(ok);
}

bool CFileConvertProxy::ConvertMarkList(const CString& path, int first, int last) {
  if (!BeginList(path)) return false;
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  const char16_t* date = axis.IsAbsoluteTime() ? u"Date" : axis.IsRelativeTime() ? u"Days" : u"Unknown";
  const CString creation = axis.IsAbsoluteTime() || axis.IsRelativeTime() ? CString(u"Creation Time") : CString(u"Unknown");
  bool ok = WriteTextCell(0, 0, u"No.") && WriteTextCell(0, 1, date) && WriteTextCell(0, 2, u"Time") &&
            WriteTextCell(0, 3, u"sec") && WriteTextCell(0, 4, creation + u" " + date) &&
            WriteTextCell(0, 5, creation + u" Time") && WriteTextCell(0, 6, creation + u" sec") &&
            WriteTextCell(0, 7, u"Group No.") && WriteTextCell(0, 8, u"Group Name") && WriteTextCell(0, 9, u"Mark No.") &&
            WriteTextCell(0, 10, u"Mark") && WriteTextCell(0, 11, u"User") && WriteTextCell(0, 12, u"Kind");
  const CGEditMarkDataManager& marks = doc_->GetEditMarkManager();
  int row = 1;
  for (int i = first; ok && i <= last; ++i) {
    const CGEditMarkData* mark = marks.GetMarkAt(i, false);
    if (!mark) continue;
    const SMarkRecord& r = mark->Record();
    int64_t seconds = 0;
    int ms = 0;
    doc_->GetTimeOfDataNoParts(mark->GetDataNumber(), seconds, ms);
    ok = WriteNumberCell(row, 0, static_cast<double>(mark->GetDataNumber()), 0) &&
         WriteZoneTimeCells(row, 1, seconds, ms);
    if (ok && mark->HasSecondTime()) {
      ok = WriteZoneTimeCells(row, 4, r.secondSeconds, r.secondMilliseconds);
    } else if (ok) {
      ok = WriteTextCell(row, 4, u"") && WriteTextCell(row, 5, u"") && WriteTextCell(row, 6, u"");
    }
    CString number;
    CString name;
    if (mark->GetGroup() < 0) {
      name = u"All Group";
    } else {
      doc_->GetGroupLabel(mark->GetGroup(), number, name);
    }
    ok = ok && WriteTextCell(row, 7, number) && WriteTextCell(row, 8, name);
    if (ok && r.messageNumber >= 1 && r.secondaryNumber >= 0) {
      CString text;
      text.Format(u"%d-%d", r.secondaryNumber, r.messageNumber);
      ok = WriteTextCell(row, 9, text);
    } else if (ok) {
      ok = WriteNumberCell(row, 9, r.messageNumber > 0 ? r.messageNumber : 0, 0);
    }
    ok = ok && WriteTextCell(row, 10, CString(r.text)) && WriteTextCell(row, 11, CString(r.user)) &&
         WriteTextCell(row, 12, mark->GetKindText());
    ++row;
  }
  return EndList(ok);
}

// Lists whose rows this engine does not lay out yet: no file is written and the answer is 0.
bool CFileConvertProxy::ConvertImageMarkList(const CString&, int, int) { return false; }
bool CFileConvertProxy::ConvertEventList(const CString&, int, int) { return false; }
bool CFileConvertProxy::ConvertCtrlModeList(const CString&, int, int) { return false; }
bool CFileConvertProxy::ConvertCtrlActList(const CString&, int, int) { return false; }
bool CFileConvertProxy::ConvertCtrlAlarmList(const CString&, int, int) { return false; }
bool CFileConvertProxy::ConvertOperationLog(const CString&, int, int) { return false; }

}  // namespace ost
