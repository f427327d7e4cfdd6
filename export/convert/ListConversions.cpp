// The list conversions: one heading row, then one row per entry first..last. The convertor
// decides which entries go into a file (and writes no file for an empty list where that is its
// rule); the proxy writes what it is given, so an empty range gives a file of headings only.
#include <cmath>
#include <ctime>

#include "export/convert/FileConvertProxy.h"
#include "foundation/ZoneTime.h"
#include "model/blocks/FileBlockManager.h"
#include "model/document/DataDoc.h"
#include "foundation/RecorderText.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/ImageMarks.h"
#include "model/lists/AlarmList.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/EventList.h"
#include "model/opelog/GenericLog.h"
#include "model/opelog/LogManager.h"

namespace ost {
namespace {

// The cast answers null when the document has no alarm list of this class, and that null is handed
// on, so a caller has to test it. A list that is not built yet is built here on first use, even
// though the document comes in as const.
CGSingleAlarmListManager* BuiltAlarmList(const CGDataDoc& doc) {
  auto* list = CGCast<CGSingleAlarmListManager>(doc.FindChildByClass(&CGSingleAlarmListManager::kClassDesc));
  if (list && !list->IsBuilt()) list->Build();
  return list;
}

}  // namespace

// Counts the same list that ConvertAlarmList reads, and may build it as a side effect. A document
// without an alarm list counts as 0 rows.
int CountAlarmListRows(const CGDataDoc& doc) {
  const CGSingleAlarmListManager* list = BuiltAlarmList(doc);
  return list ? list->GetRowCount() : 0;
}

// The tests run left to right, so without a document or a writer nothing is opened and no file is
// touched. Once this has answered true the file is open, and the conversion has to leave through
// EndList, whatever happens to its cells.
bool CFileConvertProxy::BeginList(const CString& path) { return doc_ && writer_ && writer_->Open(path); }

// The closing half of BeginList. Each list conversion passes its running `ok` here, so a single
// refused cell drops the whole file instead of leaving a shortened one.
bool CFileConvertProxy::EndList(bool written) { return FinishFile(written); }

// Expects an open writer, because it uses the pointer without a test. Close can still fail after
// all cells were taken, so its answer is the result of the whole conversion.
bool CFileConvertProxy::FinishFile(bool written) {
  if (!written) {
    writer_->Abort();
    return false;
  }
  return writer_->Close();
}

// Heads the first of the three time cells in row 0. That column holds a calendar date or a count
// of days depending on the time axis, so the heading is chosen by the same axis test that
// WriteZoneTimeCells makes for the rows.
bool CFileConvertProxy::WriteDateHeading(int column, const char16_t* absolute, const char16_t* relative) {
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  return WriteTextCell(0, column, axis.IsAbsoluteTime() ? absolute : axis.IsRelativeTime() ? relative : u"Unknown");
}

// Fills the columns t, t + 1 and t + 2: date, clock time and fraction of a second on an absolute
// axis, or days, time within the day and fraction on a relative one. The two forms share the
// columns, so a list needs only one layout.
bool CFileConvertProxy::WriteZoneTimeCells(int row, int t, int64_t seconds, int milliseconds) {
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  if (axis.IsAbsoluteTime()) {
    TIME_ZONE_INFORMATION zone;
    // The zone comes from the document, not from the PC, so the text does not depend on where the
    // conversion runs. WritePcTimeCells is the counterpart that uses the PC's zone.
    doc_->GetTimeZoneInformation(zone);
    const SYSTEMTIME local = UtcSecondsToLocalTime(zone, seconds);
    CString date;
    FormatDateText(kDateYearMonthDay, 0, 0, local, date);
    CString time;
    time.Format(u"%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond);
    // The clock text stops at whole seconds and the third cell carries just the fraction: 250
    // milliseconds give 0.250.
    return WriteTextCell(row, t, date) && WriteTextCell(row, t + 1, time) &&
           WriteNumberCell(row, t + 2, milliseconds * 0.001, 3);
  }
  // With an axis of neither kind there is no way to express the time. The false counts as a
  // refused cell, so the calling conversion drops its file.
  if (!axis.IsRelativeTime()) return false;
  int64_t originSeconds = 0;
  int originMs = 0;
  doc_->GetSecondsOfDataNo(0, originSeconds, originMs);
  // Elapsed time is measured from data number 0. Subtracting the milliseconds as a signed fraction
  // takes care of the borrow: 100 s 200 ms less an origin of 98 s 700 ms is 2 - 0.5 = 1.5 s.
  const double e = static_cast<double>(seconds - originSeconds) + (milliseconds - originMs) / 1000.0;
  // An entry from before data number 0 has no elapsed time. Its three cells are written empty and
  // the result is still true, so such an entry does not cost the file.
  if (e < 0.0) return WriteTextCell(row, t, u"") && WriteTextCell(row, t + 1, u"") && WriteTextCell(row, t + 2, u"");
  // Splits the span into days, time within the day and fraction. For 90061.25 s, whole is 90061,
  // which is 1 day and 3661 s, so the cells read 1, 01:01:01 and 0.250.
  const int64_t whole = static_cast<int64_t>(std::floor(e));
  const int64_t within = whole % 86400;
  CString span;
  span.Format(u"%02d:%02d:%02d", static_cast<int>(within / 3600), static_cast<int>(within / 60 % 60),
              static_cast<int>(within % 60));
  return WriteNumberCell(row, t, static_cast<double>(whole / 86400), 0) && WriteTextCell(row, t + 1, span) &&
         WriteNumberCell(row, t + 2, e - static_cast<double>(whole), 3);
}

bool CFileConvertProxy::ConvertAlarmList(const CString& path, int first, int last) {
  if (!BeginList(path)) return false;
  // Shift of the columns behind the channel. With tag numbers t is 1, the tag goes to column 2 and
  // the time cells start at 7; without them the comment moves up to column 2 and the time starts
  // at 6. Headings and rows must use the same shift.
  const int t = doc_->HasTagNumbers() ? 1 : 0;
  bool ok = WriteTextCell(0, 0, u"Status") && WriteTextCell(0, 1, u"Ch.") &&
            (!t || WriteTextCell(0, 2, u"Tag No.")) && WriteTextCell(0, 2 + t, u"Tag Comment") &&
            WriteTextCell(0, 3 + t, u"Level") && WriteTextCell(0, 4 + t, u"Type") && WriteTextCell(0, 5 + t, u"No.") &&
            WriteDateHeading(6 + t, u"Date", u"Days") && WriteTextCell(0, 7 + t, u"Time") &&
            WriteTextCell(0, 8 + t, u"sec");
  // The list is looked up, and if need be built, only after the headings were taken. A null list
  // skips the loop and leaves a file of headings.
  const CGSingleAlarmListManager* list = ok ? BuiltAlarmList(*doc_) : nullptr;
  // The sheet row is counted apart from the list index, so an entry that is skipped leaves no
  // blank row in the sheet.
  int row = 1;
  for (int i = first; ok && list && i <= last; ++i) {
    const IListData* data = list->GetRow(i);
    // The cast of a null row is null again, so this one test skips both a missing row and a row of
    // another class.
    const auto* entry = dynamic_cast<const CGSingleAlarmListData*>(data);
    if (!entry) continue;
    CString texts[4];
    for (int c = 0; c < 4; ++c) data->GetCellText(c, texts[c]);
    // The list's own channel text stands in for all three labels. It remains when the entry has no
    // channel (-1) or the document holds no setting for that channel.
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
    // The fraction of a second is stored as a quotient: 3/8 becomes 3000 / 8 = 375 ms. The product
    // is formed in 64 bits so that a large numerator cannot overflow before the division, and a
    // denominator of 0 or less counts as 0 ms.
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
  // The creation headings are put together from this text and the column's own word, so an
  // absolute axis gives "Creation Time Date", "Creation Time Time" and "Creation Time sec" over
  // columns 4 to 6.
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
    // An index without a mark is passed over and uses up no sheet row.
    if (!mark) continue;
    const SMarkRecord& r = mark->Record();
    int64_t seconds = 0;
    int ms = 0;
    // The mark stores a data number; the document turns it into a time, which then goes through
    // the same three cells as the times of the other lists.
    doc_->GetTimeOfDataNoParts(mark->GetDataNumber(), seconds, ms);
    ok = WriteNumberCell(row, 0, static_cast<double>(mark->GetDataNumber()), 0) &&
         WriteZoneTimeCells(row, 1, seconds, ms);
    // Columns 4 to 6 are for the second time of a mark. A mark without one gets three empty texts,
    // so the columns behind them keep their place.
    if (ok && mark->HasSecondTime()) {
      ok = WriteZoneTimeCells(row, 4, r.secondSeconds, r.secondMilliseconds);
    } else if (ok) {
      ok = WriteTextCell(row, 4, u"") && WriteTextCell(row, 5, u"") && WriteTextCell(row, 6, u"");
    }
    CString number;
    CString name;
    // A negative group means that the mark belongs to all groups: the number cell stays empty and
    // only the name cell says so.
    if (mark->GetGroup() < 0) {
      name = u"All Group";
    } else {
      doc_->GetGroupLabel(mark->GetGroup(), number, name);
    }
    ok = ok && WriteTextCell(row, 7, number) && WriteTextCell(row, 8, name);
    // With both numbers present the cell is a text such as "2-15", the secondary number first; a
    // secondary number of 0 still counts. Otherwise the cell is numeric: the message number alone,
    // or 0 when that is not positive.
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

bool CFileConvertProxy::ConvertImageMarkList(const CString& path, int first, int last) {
  if (!BeginList(path)) return false;
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  const CString date = axis.IsAbsoluteTime() ? u"Date" : axis.IsRelativeTime() ? u"Days" : u"Unknown";
  const CString creation = axis.IsAbsoluteTime() || axis.IsRelativeTime() ? CString(u"Creation Time") : CString(u"Unknown");
  bool ok = true;
  int col = 0;
  // Writes the same four headings twice, for the start in columns 0 to 3 and for the end in
  // columns 4 to 7. The fixed columns from 8 on rely on col moving by 4 each time.
  for (const char16_t* suffix : {u"(Start)", u"(End)"}) {
    ok = ok && WriteTextCell(0, col, CString(u"No.") + suffix) && WriteTextCell(0, col + 1, date + suffix) &&
         WriteTextCell(0, col + 2, CString(u"Time") + suffix) && WriteTextCell(0, col + 3, CString(u"sec") + suffix);
    col += 4;
  }
  ok = ok && WriteTextCell(0, 8, creation + u" " + date) && WriteTextCell(0, 9, creation + u" Time") &&
       WriteTextCell(0, 10, creation + u" sec") && WriteTextCell(0, 11, u"Group No.") &&
       WriteTextCell(0, 12, u"Group Name") && WriteTextCell(0, 13, u"User");
  const CImageDataManager* images = doc_->GetImageDataManager();
  int row = 1;
  // A document without image data skips the loop, and the file then holds the headings only.
  for (int i = first; ok && images && i <= last; ++i) {
    const CZRImageData* image = images->GetImage(i);
    if (!image) continue;
    int64_t seconds = 0;
    int ms = 0;
    doc_->GetTimeOfDataNoParts(image->startDataNumber, seconds, ms);
    ok = WriteNumberCell(row, 0, static_cast<double>(image->startDataNumber), 0) &&
         WriteZoneTimeCells(row, 1, seconds, ms);
    // seconds and ms are used again for the end, which works because the start cells have already
    // been written from them.
    doc_->GetTimeOfDataNoParts(image->endDataNumber, seconds, ms);
    ok = ok && WriteNumberCell(row, 4, static_cast<double>(image->endDataNumber), 0) &&
         WriteZoneTimeCells(row, 5, seconds, ms);
    // Same reduction of a quotient to milliseconds as in the alarm list; a denominator that is not
    // positive gives 0 instead of a division by zero.
    const int createdMs = image->time.denominator > 0
                              ? static_cast<int>(int64_t{image->time.numerator} * 1000 / image->time.denominator)
                              : 0;
    ok = ok && WriteZoneTimeCells(row, 8, image->time.seconds, createdMs);
    CString number;
    CString name;
    // A negative group stands for all groups here too, and leaves the number cell empty.
    if (image->group < 0) {
      name = u"All Group";
    } else {
      doc_->GetGroupLabel(image->group, number, name);
    }
    ok = ok && WriteTextCell(row, 11, number) && WriteTextCell(row, 12, name) &&
         WriteTextCell(row, 13, StartCauseText(true, image->messageKind, image->user, false));
    ++row;
  }
  return EndList(ok);
}

namespace {

// Finds the document's child of class T, which needs a static kClassDesc. The answer is null when
// there is none; the conversions test it and then write headings without rows.
template <class T>
T* FindDocList(const CGDataDoc& doc) {
  return CGCast<T>(doc.FindChildByClass(&T::kClassDesc));
}

}  // namespace

// Event and control-mode lists show the PC's local time, as their screens do.
bool CFileConvertProxy::WritePcTimeCells(int row, int t, int64_t seconds, int milliseconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  // A time that cannot be broken down into a calendar date gives false, which drops the file like
  // a refused cell.
  if (!localtime_r(&when, &local)) return false;
  SYSTEMTIME st{};
  // tm counts years from 1900 and months from 0, so a tm_year of 124 and a tm_mon of 0 become 2024
  // and 1. Only the date fields are set, as FormatDateText is asked for the date alone and the
  // clock text is made from `local` directly.
  st.wYear = static_cast<uint16_t>(local.tm_year + 1900);
  st.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
  st.wDay = static_cast<uint16_t>(local.tm_mday);
  CString date;
  FormatDateText(kDateYearMonthDay, 0, 0, st, date);
  CString time;
  time.Format(u"%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return WriteTextCell(row, t, date) && WriteTextCell(row, t + 1, time) &&
         WriteNumberCell(row, t + 2, milliseconds * 0.001, 3);
}

// The PC's zone matters only on an absolute axis. Elapsed time is a difference and has no zone, so
// a relative axis goes to WriteZoneTimeCells even when pcZone is set.
bool CFileConvertProxy::WriteListTime(int row, int t, int64_t seconds, int milliseconds, bool pcZone) {
  if (pcZone && doc_->GetTimeAxisParam().IsAbsoluteTime()) return WritePcTimeCells(row, t, seconds, milliseconds);
  return WriteZoneTimeCells(row, t, seconds, milliseconds);
}

bool CFileConvertProxy::ConvertEventList(const CString& path, int first, int last) {
  if (!BeginList(path)) return false;
  CGEventListDataManager* events = FindDocList<CGEventListDataManager>(*doc_);
  // first and last are positions in the list's order, so the reset has to come before any row is
  // read. It also changes the list and the sort status held by the document, not just the file.
  if (events && !events->IsSorted()) {
    events->Reset();
    doc_->GetListSortStatus().SetEventListSort(3, 1);
  }
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  // Column 1 carries the comment of the loop and has no heading, which is why the level is headed
  // in column 2.
  bool ok = WriteTextCell(0, 0, u"Name") && WriteTextCell(0, 2, u"Level") && WriteTextCell(0, 3, u"Type");
  // On an axis of neither kind the headings of columns 4 to 11 are left out, as there is no word
  // for their dates.
  if (ok && (axis.IsAbsoluteTime() || axis.IsRelativeTime())) {
    const bool absolute = axis.IsAbsoluteTime();
    ok = WriteTextCell(0, 4, u"No.(ON)") && WriteTextCell(0, 5, absolute ? u"Date(ON)" : u"Days(ON)") &&
         WriteTextCell(0, 6, u"Time(ON)") && WriteTextCell(0, 7, u"sec(ON)") && WriteTextCell(0, 8, u"No.(OFF)") &&
         WriteTextCell(0, 9, absolute ? u"Date(OFF)" : u"Days(OFF)") && WriteTextCell(0, 10, u"Time(OFF)") &&
         WriteTextCell(0, 11, u"sec(OFF)");
  }
  int row = 1;
  for (int i = first; ok && events && i <= last; ++i) {
    const CGEventListData* event = events->GetRow(i);
    if (!event) continue;
    // An event with a negative loop number belongs to no loop: it keeps this name and an empty
    // comment.
    CString name = u"TIME EVENT";
    CString comment;
    if (event->GetLoopNumber() >= 0) {
      events->GetLoopName(name, event->GetLoopNumber(), 0);
      events->GetLoopComment(comment, event->GetLoopNumber(), 0);
    }
    // The level index counts from 0 and is shown from 1, so index 0 appears as level 1.
    ok = WriteTextCell(row, 0, name) && WriteTextCell(row, 1, comment) &&
         WriteNumberCell(row, 2, event->GetLevelIndex() + 1, 0) &&
         WriteTextCell(row, 3, LoadLangString(event->GetKindTextId()));
    int64_t seconds = 0;
    int ms = 0;
    // A start position of 0 or more is a data number, and the document supplies its time. A
    // negative one has no data number: column 4 stays unwritten and the time kept in the event
    // itself is shown.
    if (ok && event->GetStartPosition() >= 0) {
      doc_->GetTimeOfDataNoParts(event->GetStartPosition(), seconds, ms);
      ok = WriteNumberCell(row, 4, event->GetStartPosition(), 0) && WriteListTime(row, 5, seconds, ms, true);
    } else if (ok) {
      ok = WriteListTime(row, 5, event->GetStartSeconds(), event->GetStartMilliseconds(), true);
    }
    // Without an end position the columns 8 to 11 stay unwritten. With one, the time cells also
    // need a valid end time in the event, although the time shown is worked out from the position.
    if (ok && event->GetEndPosition() >= 0) {
      ok = WriteNumberCell(row, 8, event->GetEndPosition(), 0);
      if (ok && event->GetEndSeconds() >= 0 && event->GetEndMilliseconds() >= 0) {
        doc_->GetTimeOfDataNoParts(event->GetEndPosition(), seconds, ms);
        ok = WriteListTime(row, 9, seconds, ms, true);
      }
    }
    ++row;
  }
  return EndList(ok);
}

namespace {

// The fields of a control-mode record: its two values are the loop number (negative for a
// program record) and the external-loop flag; its bytes 0-5 the states run/reset, hold, wait,
// run/stop, auto/manual/cascade and set point, byte 6 the mask of the states that changed.
enum ECtrlState { kRunReset, kHold, kWait, kRunStop, kAutoManual, kSetPoint };

// What one state can show and which bit of byte 6 marks it as changed.
struct SCtrlStateTexts {
  const char16_t* zero;
  const char16_t* one;
  const char16_t* two;  // null: code 2 is unknown
  int bit;
};

// The order must follow ECtrlState, because the state picks the entry here as well as the byte in
// the record. The bits do not follow that order (kRunStop is 3 but uses 0x80), so they are listed
// and cannot be worked out from the index.
constexpr SCtrlStateTexts kCtrlStates[] = {
    {u"Reset", u"Run", nullptr, 0x01},     {u"OFF", u"ON", nullptr, 0x02},
    {u"OFF", u"ON", nullptr, 0x04},        {u"Stop", u"Run", nullptr, 0x80},
    {u"Auto", u"Manual", u"Cascade", 0x20}, {u"Local", u"Remote", u"Program", 0x40},
};

// The text for a state's code, in angle brackets when the state changed with this record. For
// kAutoManual, a code of 2 with bit 0x20 set in byte 6 gives "<Cascade>". For a state with two
// texts, code 2 comes out as "Unknown", and the brackets go around that as well.
CString CtrlStateText(const _SFAPlListBItem& record, ECtrlState state) {
  const SCtrlStateTexts& t = kCtrlStates[state];
  const int code = record.entryBytes[state];
  const char16_t* text = code == -1  ? u"Invalid"
                         : code == 0 ? t.zero
                         : code == 1 ? t.one
                         : code == 2 && t.two ? t.two
                                      : u"Unknown";
  CString out = text;
  if ((record.entryBytes[6] & t.bit) != 0) out.Format(u"<%s>", text);
  return out;
}

}  // namespace

bool CFileConvertProxy::ConvertCtrlModeList(const CString& path, int first, int last) {
  if (!BeginList(path)) return false;
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  bool ok = true;
  // The first four headings are left out on an axis of neither kind; the others keep their columns
  // from 4 on.
  if (axis.IsAbsoluteTime() || axis.IsRelativeTime()) {
    ok = WriteTextCell(0, 0, u"No.") && WriteTextCell(0, 1, axis.IsAbsoluteTime() ? u"Date" : u"Days") &&
         WriteTextCell(0, 2, u"Time") && WriteTextCell(0, 3, u"sec");
  }
  ok = ok && WriteTextCell(0, 4, u"Name") && WriteTextCell(0, 6, u"Run/Stop") && WriteTextCell(0, 7, u"A/M/C") &&
       WriteTextCell(0, 8, u"SP") && WriteTextCell(0, 9, u"Run/Reset") && WriteTextCell(0, 10, u"Hold") &&
       WriteTextCell(0, 11, u"Wait");
  // The records live in the file blocks. A document without them gives a null manager and a file
  // of headings only.
  const CGFileBlockManager* blocks = doc_->HasFileBlocks() ? doc_->GetFileBlockManager() : nullptr;
  int row = 1;
  for (int i = first; ok && blocks && i <= last; ++i) {
    SDocCtrlMode mode;
    if (!blocks->GetCtrlModeItem(i, mode)) continue;
    int64_t seconds = 0;
    int ms = 0;
    doc_->GetTimeOfDataNoParts(mode.dataPosition, seconds, ms);
    ok = WriteNumberCell(row, 0, static_cast<double>(mode.dataPosition), 0) &&
         WriteListTime(row, 1, seconds, ms, true);
    const _SFAPlListBItem& r = mode.record;
    // Only the low 16 bits are read, as a signed number: 0xFFFF is -1 and so a program record, not
    // loop 65535.
    const int loop = static_cast<int16_t>(r.entryValues[0]);
    // A record fills only the cells that apply to it: a program record the columns 9 to 11, a loop
    // the columns 5 to 8. The rest of the row stays unwritten.
    if (ok && loop < 0) {
      ok = WriteTextCell(row, 4, u"Program") && WriteTextCell(row, 9, CtrlStateText(r, kRunReset)) &&
           WriteTextCell(row, 10, CtrlStateText(r, kHold)) && WriteTextCell(row, 11, CtrlStateText(r, kWait));
    } else if (ok) {
      // The record flags an external loop while the lookups take the opposite, so 0 becomes 1 and
      // any other value becomes 0.
      const int internal = r.entryValues[1] == 0 ? 1 : 0;
      CString name;
      CString comment;
      doc_->GetLoopName(loop, internal, name);
      doc_->GetLoopComment(loop, internal, comment);
      ok = WriteTextCell(row, 4, name) && WriteTextCell(row, 5, comment) &&
           WriteTextCell(row, 6, CtrlStateText(r, kRunStop)) && WriteTextCell(row, 7, CtrlStateText(r, kAutoManual)) &&
           WriteTextCell(row, 8, CtrlStateText(r, kSetPoint));
    }
    ++row;
  }
  return EndList(ok);
}

bool CFileConvertProxy::ConvertCtrlActList(const CString& path, int first, int last) {
  if (!BeginList(path)) return false;
  CGCtrlActSumManager* acts = FindDocList<CGCtrlActSumManager>(*doc_);
  // The summary is built on first use; it has to be done before the loop asks for items.
  if (acts && !acts->IsBuilt()) acts->Build();
  bool ok = WriteTextCell(0, 0, u"No.") && WriteTextCell(0, 1, u"Name") && WriteTextCell(0, 2, u"Status") &&
            WriteDateHeading(3, u"Date", u"Days") && WriteTextCell(0, 4, u"Time") && WriteTextCell(0, 5, u"sec");
  int row = 1;
  for (int i = first; ok && acts && i <= last; ++i) {
    const CGCtrlActData* act = acts->GetItem(i);
    CString name;
    CString status;
    // An act without an item or without texts is skipped before its first cell, so no half-filled
    // row appears.
    if (!act || !acts->GetItemTexts(i, name, status)) continue;
    const SFATime time = act->GetTime();
    const int ms = time.denominator > 0 ? static_cast<int>(int64_t{time.numerator} * 1000 / time.denominator) : 0;
    ok = WriteNumberCell(row, 0, act->GetNumber(), 0) && WriteTextCell(row, 1, name) &&
         WriteTextCell(row, 2, status) && WriteZoneTimeCells(row, 3, time.seconds, ms);
    ++row;
  }
  return EndList(ok);
}

bool CFileConvertProxy::ConvertCtrlAlarmList(const CString& path, int first, int last) {
  if (!BeginList(path)) return false;
  CGCtrlAlarmSumManager* alarms = FindDocList<CGCtrlAlarmSumManager>(*doc_);
  if (alarms && !alarms->IsBuilt()) alarms->Build();
  bool ok = WriteTextCell(0, 0, u"No.") && WriteTextCell(0, 1, u"Status") && WriteTextCell(0, 2, u"LoopNo") &&
            WriteTextCell(0, 3, u"TagNo") && WriteTextCell(0, 4, u"TagComment") && WriteTextCell(0, 5, u"Level") &&
            WriteTextCell(0, 6, u"Type") && WriteDateHeading(7, u"Date", u"Days") && WriteTextCell(0, 8, u"Time") &&
            WriteTextCell(0, 9, u"sec");
  // The loop manager is reached through the alarm list, so it is missing whenever the list is, and
  // may be null on its own. An alarm whose loop is not found still gets its row, with empty tag
  // cells.
  const CGCtrlManager* loops = alarms ? alarms->GetCtrlManager() : nullptr;
  int row = 1;
  for (int i = first; ok && alarms && i <= last; ++i) {
    const CGCtrlAlarmData* alarm = alarms->GetItem(i);
    if (!alarm) continue;
    const CGCtrlInfoData* loop = loops ? loops->FindLoop(alarm->GetLoopNumber()) : nullptr;
    CString loopText;
    alarms->GetLoopText(*alarm, loopText);
    const SFATime time = alarm->GetTime();
    const int ms = time.denominator > 0 ? static_cast<int>(int64_t{time.numerator} * 1000 / time.denominator) : 0;
    ok = WriteNumberCell(row, 0, alarm->GetNumber(), 0) && WriteTextCell(row, 1, alarm->GetStateText()) &&
         WriteTextCell(row, 2, alarm->GetLoopNumberText()) &&
         WriteTextCell(row, 3, loop ? loop->GetFirstText() : CString()) &&
         WriteTextCell(row, 4, loop ? loop->GetSecondText() : CString()) && WriteTextCell(row, 5, loopText) &&
         WriteTextCell(row, 6, alarm->GetTypeText()) && WriteZoneTimeCells(row, 7, time.seconds, ms);
    ++row;
  }
  return EndList(ok);
}

bool CFileConvertProxy::ConvertOperationLog(const CString& path, int first, int last) {
  if (!BeginList(path)) return false;
  const CGLogManager* logs = FindDocList<CGLogManager>(*doc_);
  // Adds a star to the heading of a column whose kind is enabled in the log's filter, so the file
  // shows that its entries were filtered by it. Without a log manager the heading stays plain.
  auto starred = [&](const char16_t* heading, int kind) {
    CString text = heading;
    if (logs && logs->GetFilter().IsKindEnabled(kind)) text += u"*";
    return text;
  };
  const uint32_t family = doc_->GetFileFamily();
  bool ok = WriteTextCell(0, 0, u"Log No.") && WriteDateHeading(1, u"Date", u"Days") && WriteTextCell(0, 2, u"Time") &&
            WriteTextCell(0, 3, u"sec") && WriteTextCell(0, 4, starred(u"User", 2)) &&
            WriteTextCell(0, 5, starred(u"Kind", 3)) && WriteTextCell(0, 6, starred(u"Operation", 4)) &&
            (family == 0x07 || family == 0x08 || WriteTextCell(0, 7, u"Detailed Info."));
  int row = 1;
  for (int i = first; ok && logs && i <= last; ++i) {
    const CGGenericLog* log = logs->GetLog(i);
    if (!log) continue;
    int seconds = 0;
    int ms = 0;
    log->GetTimeParts(seconds, ms);
    CString user, kind, operation;
    log->GetUserName(user);
    log->GetFactorText(kind);
    log->GetOperationText(operation);
    // The seconds arrive as a signed int and are read as unsigned before they are widened. A count
    // past 2147483647 thus stays a positive time instead of turning into one before 1970.
    ok = WriteNumberCell(row, 0, log->GetLogNumber(), 0) &&
         WriteZoneTimeCells(row, 1, static_cast<uint32_t>(seconds), ms) && WriteTextCell(row, 4, user) &&
         WriteTextCell(row, 5, kind) && WriteTextCell(row, 6, operation);
    CString details;
    // Tells an entry without sub-logs, which gets no cell in column 7, from one whose sub-logs all
    // have empty texts, which gets an empty cell.
    bool any = false;
    for (int c = 0; c < log->GetChildCount(); ++c) {
      const auto* sub = CGCast<CGGenericSubLog>(log->GetChild(c));
      if (!sub) continue;
      any = true;
      CString text;
      sub->GetColumnText(text, 1);
      if (text.IsEmpty()) continue;
      // The separator goes in only between texts that are not empty: "A", "" and "B" give "A;B".
      if (!details.IsEmpty()) details += u";";
      details += text;
    }
    if (ok && any) ok = WriteTextCell(row, 7, details);
    ++row;
  }
  return EndList(ok);
}

}  // namespace ost
