/*
 * Writes the page shown by a document's list window as tab-separated text, with one builder for
 * each kind of page. CopyListToClipboard finds the window, puts the cursors in order and lets
 * BuildPageText choose the builder inside the clipboard steps; a builder that answers false leaves
 * the clipboard empty. The usual builder counts its rows, reserves room, writes the titles, then
 * filters and writes the rows into a CRowText whose Finish drops the last line break.
 * IsCopyListEnabled decides page by page without writing any text. Times pass through the
 * document's formatters, so the time base chosen there shapes the time columns.
 */
#include "model/transfer/ListCopy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/RecorderText.h"
#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/blocks/DocRecords.h"
#include "model/blocks/FileBlockManager.h"
#include "model/blocks/MarkRecord.h"
#include "model/document/DataDoc.h"
#include "model/document/EditMarks.h"
#include "model/document/ImageMarks.h"
#include "model/lists/AlarmList.h"
#include "model/lists/CtrlLists.h"
#include "model/lists/EventList.h"
#include "model/lists/ListTexts.h"
#include "model/opelog/LogManager.h"
#include "model/transfer/TransferPorts.h"
#include "resources/ResourceIds.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Compared with the whole time base value in this file, except in FormatEntryTime, which masks the
// low bits off first.
constexpr uint32_t kAbsoluteBase = 0x1000;
constexpr uint32_t kRelativeBase = 0x2000;

// A text built row by row, with room reserved ahead from the row count and width.
class CRowText {
 public:
  // Capacity only, in characters: a row wider than its estimate makes the string grow and is not
  // cut.
  void Reserve(size_t header, size_t rows, size_t width) { s_.reserve(header + rows * width + 2); }
  // Returns the object itself so that a row can be written as one chain. No separator is added,
  // which leaves the caller to place each TAB and line break.
  CRowText& Cell(std::u16string_view text) {
    s_ += text;
    return *this;
  }
  CRowText& Cell(const char16_t* text) { return Cell(std::u16string_view(text)); }
  CRowText& Cell(const CString& text) { return Cell(text.view()); }
  CRowText& Tab() { return Cell(kCellSeparator); }
  CRowText& EndLine() { return Cell(kLineBreak); }
  size_t Size() const { return s_.size(); }
  // Opens the buffer to helpers that append to a plain string, such as AppendCtrlModeRow and
  // AppendSignedSpan, so their output lands in the current row without a copy.
  std::u16string& Str() { return s_; }
  // The finished text without the last line's CR LF.
  void Finish(CString& text) {
    // The buffer is moved out, so nothing may be read from or added to this object after Finish.
    text = CString(std::move(s_));
    DropFinalLineBreak(text);
  }

 private:
  std::u16string s_;
};

CString Lang(unsigned id) { return LoadLangString(id); }

uint32_t TimeBaseOf(const CGDataDoc& doc) { return doc.GetTimeAxisParam().GetTimeBase(); }

// "Absolute Time" for the absolute time base, "Relative Time" for any other.
CString TimeTitle(uint32_t base) {
  return Lang(base == kAbsoluteBase ? IDS_LIST_ABSOLUTE_TIME : IDS_LIST_RELATIVE_TIME);
}

CString GroupCellText(const CGDataDoc& doc, int32_t group) {
  // Group -1 stands for all groups. For any other group the label call delivers number and name
  // together, and only the number goes into the cell.
  if (group == -1) return Lang(IDS_LIST_ALL_GROUPS);
  CString number, name;
  doc.GetGroupLabel(group, number, name);
  return number;
}

// d = written - data start in milliseconds as "[-]days hh:mm:ss.mmm" of the full span form.
void AppendSignedSpan(const CGDataDoc& doc, int64_t d, bool full, std::u16string& out) {
  CString text;
  // Sign and size are passed apart because division and remainder of a negative number would both
  // be negative: d = -1500 is handed over as 1 s, 500 ms and the negative flag.
  const int64_t magnitude = d < 0 ? -d : d;
  if (full)
    doc.FormatDateTimeMs(magnitude / 1000, static_cast<int>(magnitude % 1000), d < 0, text);
  else
    doc.FormatTimeValueByMode(magnitude / 1000, static_cast<int>(magnitude % 1000), d < 0, text);
  out += text.view();
}

// Whole milliseconds of the data start time (the time of data number 0), truncated or rounded.
int64_t DataStartMs(const CGDataDoc& doc, bool rounded) {
  // The two modes can differ by one millisecond: a start at 2.9996 s is 2999.6 ms, giving 2999
  // truncated and 3000 rounded.
  const double ms = doc.GetTimeOfDataPosition(0) * 1000.0;
  return static_cast<int64_t>(rounded ? std::floor(ms + 0.5) : ms);
}

// Converts with the time zone held by the document, so the result does not depend on the zone set
// on the PC.
SYSTEMTIME LocalInDocumentZone(const CGDataDoc& doc, int64_t seconds) {
  TIME_ZONE_INFORMATION zone;
  doc.GetTimeZoneInformation(zone);
  return UtcSecondsToLocalTime(zone, seconds);
}

// The alarm, control alarm, event and control-mode lists of the document (its children).
template <class T>
T* FindList(const CGDataDoc& doc) {
  // The class descriptor of T is the search key. A document need not have the list, so callers
  // test the result for null before using it.
  return CGCast<T>(doc.FindChildByClass(&T::kClassDesc));
}

// ---- Marks

bool InRange(int64_t n, int64_t from, int64_t to) { return n >= from && n <= to; }

}  // namespace

// The angle brackets are how a control-mode cell shows that its flag bit is set: a text Run
// becomes <Run>.
void LoadTextOrBracketed(unsigned id, CString& text, bool bracket) {
  const CString loaded = Lang(id);
  if (bracket)
    text.Format(u"<%s>", loaded.c_str());
  else
    text = loaded;
}

void FormatEntryTime(const CGDataDoc& doc, int64_t seconds, int milliseconds, uint32_t timeBase, CString& text) {
  // Only the top four of the low 16 bits choose the form, so 0x1003 is treated as absolute. Any
  // other base leaves the text as it came in, which is an empty cell for callers passing a fresh
  // string.
  switch (timeBase & 0xF000) {
    case kAbsoluteBase:
      doc.FormatTimeByMode(CGGetDateOrder(), CGGetMonthStyle(), LocalInDocumentZone(doc, seconds), milliseconds, text);
      break;
    // The time base goes on unmasked here, low bits included.
    case kRelativeBase: doc.FormatDataTimeLocal(seconds, milliseconds, timeBase, text, false); break;
    default: break;
  }
}

// The alarm list is built on first use. The enabling test comes through here too, so merely
// updating the command can trigger the build, and this changes the list although the document is
// const.
CGSingleAlarmListManager* GetBuiltAlarmList(const CGDataDoc& doc) {
  CGSingleAlarmListManager* list = FindList<CGSingleAlarmListManager>(doc);
  if (list && !list->IsBuilt()) list->Build();
  return list;
}

// ---- Alarm list

bool CopyAlarmListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text) {
  CGSingleAlarmListManager* list = GetBuiltAlarmList(doc);
  const int count = list ? list->CountRowsInDataRange(from, to) : 0;
  if (count < 1) return false;
  const uint32_t base = TimeBaseOf(doc);
  // The title follows the document's channel name mode; a mode outside 0 to 2 keeps this unknown
  // text as the column title.
  unsigned channelTitle = IDS_UNKNOWN;
  switch (doc.GetChannelNameMode()) {
    case 0: channelTitle = IDS_LIST_CHANNEL; break;
    case 1: channelTitle = IDS_LIST_TAG_NO; break;
    case 2: channelTitle = IDS_LIST_TAG_COMMENT; break;
    default: break;
  }
  CRowText out;
  out.Reserve(64, static_cast<size_t>(count), kAlarmRowWidth);
  out.Cell(Lang(IDS_LIST_STATUS)).Tab().Cell(Lang(channelTitle)).Tab().Cell(Lang(IDS_LIST_LEVEL)).Tab();
  out.Cell(Lang(IDS_LIST_TYPE)).Tab();
  // With neither base the title is left out, but the TAB before it is already written, so the
  // column itself remains.
  if (base == kAbsoluteBase)
    out.Cell(Lang(IDS_LIST_ABSOLUTE_TIME));
  else if (base == kRelativeBase)
    out.Cell(Lang(IDS_LIST_RELATIVE_TIME));
  out.EndLine();
  // The list writes its rows in its current order, each with its CR LF but the last.
  CString rows;
  list->AppendLinesInDataRange(from, to, rows);
  out.Cell(rows);
  // The rows arrive without a final CR LF, so Finish normally has nothing to cut here.
  out.Finish(text);
  return true;
}

// ---- Control action and control alarm lists

bool CopyCtrlActionListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text) {
  const CGCtrlActSumManager* list = FindList<CGCtrlActSumManager>(doc);
  const int count = list ? list->CountInDataRange(from, to) : 0;
  // Tested before any text is written, so a range without rows yields no copy at all instead of a
  // lone title line.
  if (count < 1) return false;
  const uint32_t base = TimeBaseOf(doc);
  CRowText out;
  out.Reserve(48, static_cast<size_t>(count), kCtrlActionRowWidth);
  out.Cell(Lang(IDS_LIST_NAME)).Tab().Cell(Lang(IDS_LIST_STATUS)).Tab().Cell(TimeTitle(base)).EndLine();
  for (int i = 0; i < list->GetCount(); ++i) {
    const CGCtrlActData* row = list->GetItem(i);
    // The list is walked in full and filtered by the same range that was counted, because its
    // index covers the whole document and not the range.
    if (!row || !InRange(row->GetDataPosition(), from, to)) continue;
    CString target, action, time;
    // Takes the index in the whole list, not the number of rows written so far.
    list->GetItemTexts(i, target, action);
    const SFATime t = row->GetTime();
    FormatEntryTime(doc, t.seconds, MillisecondsOf(t), base, time);
    out.Cell(target).Tab().Cell(action).Tab().Cell(time).EndLine();
  }
  out.Finish(text);
  return true;
}

// Follows the same course as the control action list, except that each row supplies its own state,
// loop, level and type texts.
bool CopyCtrlAlarmListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text) {
  const CGCtrlAlarmSumManager* list = FindList<CGCtrlAlarmSumManager>(doc);
  const int count = list ? list->CountInDataRange(from, to) : 0;
  if (count < 1) return false;
  const uint32_t base = TimeBaseOf(doc);
  CRowText out;
  out.Reserve(48, static_cast<size_t>(count), kCtrlAlarmRowWidth);
  out.Cell(Lang(IDS_LIST_STATUS)).Tab().Cell(Lang(IDS_LIST_LOOP)).Tab().Cell(Lang(IDS_LIST_LEVEL)).Tab();
  out.Cell(Lang(IDS_LIST_TYPE)).Tab().Cell(TimeTitle(base)).EndLine();
  for (int i = 0; i < list->GetCount(); ++i) {
    const CGCtrlAlarmData* row = list->GetItem(i);
    if (!row || !InRange(row->GetDataPosition(), from, to)) continue;
    CString time;
    const SFATime t = row->GetTime();
    FormatEntryTime(doc, t.seconds, MillisecondsOf(t), base, time);
    out.Cell(row->GetStateText()).Tab().Cell(row->GetLoopNumberText()).Tab().Cell(row->GetLevelText()).Tab();
    out.Cell(row->GetTypeText()).Tab().Cell(time).EndLine();
  }
  out.Finish(text);
  return true;
}

// ---- Control-mode list

SCtrlModeFields DecodeCtrlMode(const _SFAPlListBItem& r) {
  SCtrlModeFields f;
  // The low 16 bits are read as a signed number, so 0xFFFF becomes -1; a negative loop selects the
  // program form of the row in AppendCtrlModeRow.
  f.loop = static_cast<int16_t>(r.entryValues[0]);
  f.external = r.entryValues[1];
  for (int i = 0; i < 6; ++i) f.states[i] = r.entryBytes[i];
  // Keeping eight bits undoes any sign extension: a byte arriving as -128 becomes 0x80, which the
  // flag tests can use.
  f.mask = r.entryBytes[6] & 0xFF;
  return f;
}

namespace {

// The string ids of a state cell for the values 0, 1, 2, and its flag bit.
struct SCtrlCellTexts {
  unsigned zero, one, two;
  int bit;
};
// Indexed by ECtrlCell, as is the states array, so the rows must keep the order of that enum. The
// bits do not follow the row order: the fourth row uses 0x80, the fifth 0x20.
constexpr SCtrlCellTexts kCtrlCells[] = {
    {IDS_LIST_RESET, IDS_CTRL_ACTION_RUN, IDS_UNKNOWN, 0x01},
    {IDS_LIST_STATE_OFF, IDS_LIST_STATE_ON, IDS_UNKNOWN, 0x02},
    {IDS_LIST_STATE_OFF, IDS_LIST_STATE_ON, IDS_UNKNOWN, 0x04},
    {IDS_CTRL_ACTION_STOP, IDS_CTRL_ACTION_RUN, IDS_UNKNOWN, 0x80},
    {IDS_MODE_AUTO, IDS_MODE_MANUAL, IDS_CTRL_ACTION_CASCADE, 0x20},
    {IDS_CTRL_ACTION_LOCAL, IDS_CTRL_ACTION_REMOTE, IDS_CTRL_ACTION_PROGRAM, 0x40},
};

}  // namespace

// Several cells can be flagged at once: a mask of 0x81 flags the first and the fourth row of the
// table.
bool CtrlCellChanged(const SCtrlModeFields& f, ECtrlCell cell) { return (f.mask & kCtrlCells[cell].bit) != 0; }

CString CtrlCellText(const SCtrlModeFields& f, ECtrlCell cell) {
  const SCtrlCellTexts& c = kCtrlCells[cell];
  const int value = f.states[cell];
  // A state of -1 reads as damaged, and a value outside -1 to 2 as unknown. A state of 1 in the
  // auto/manual cell with mask 0x20 gives the manual text in brackets.
  const unsigned id = value == -1  ? IDS_LIST_DAMAGED
                      : value == 0 ? c.zero
                      : value == 1 ? c.one
                      : value == 2 ? c.two
                                   : IDS_UNKNOWN;
  CString text;
  LoadTextOrBracketed(id, text, (f.mask & c.bit) != 0);
  return text;
}

void AppendCtrlModeRow(const CGDataDoc& doc, const SDocCtrlMode& mode, std::u16string& out) {
  CString time;
  doc.GetTimeTextOfDataNoLocal(mode.dataPosition, TimeBaseOf(doc), time);
  const SCtrlModeFields f = DecodeCtrlMode(mode.record);
  out += time.view();
  out += kCellSeparator;
  // A negative loop is a program entry, which fills the last three columns; a loop entry fills the
  // three before them.
  if (f.loop < 0) {
    out += Lang(IDS_CTRL_ACTION_PROGRAM).view();
    // Four TABs step from column 2 over the run/stop, auto/manual and set point columns to column
    // 6, where the program cells begin.
    out += u"\t\t\t\t";
    out += CtrlCellText(f, kRunReset).view();
    out += kCellSeparator;
    out += CtrlCellText(f, kHold).view();
    out += kCellSeparator;
    out += CtrlCellText(f, kWait).view();
  } else {
    // The record stores an external flag while the name lookups take an internal one, hence the
    // inversion: external 0 becomes internal 1.
    const int internal = f.external == 0 ? 1 : 0;
    CString name, comment;
    doc.GetLoopName(f.loop, internal, name);
    doc.GetLoopComment(f.loop, internal, comment);
    // The blank stands also before an empty comment.
    out += name.view();
    out += u' ';
    out += comment.view();
    out += kCellSeparator;
    out += CtrlCellText(f, kRunStop).view();
    out += kCellSeparator;
    out += CtrlCellText(f, kAutoManual).view();
    out += kCellSeparator;
    // A loop row ends at column 5, with no TABs written for the empty program columns.
    out += CtrlCellText(f, kSetPoint).view();
  }
  out += kLineBreak;
}

bool CopyCtrlModeListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text) {
  const CGFileBlockManager* blocks = doc.GetFileBlockManager();
  const int count = blocks ? blocks->CountCtrlModesInRange(from, to) : 0;
  if (count < 1) return false;
  CRowText out;
  out.Reserve(128, static_cast<size_t>(count), kCtrlModeRowWidth);
  out.Cell(TimeTitle(TimeBaseOf(doc))).Tab().Cell(Lang(IDS_LIST_NAME)).Tab().Cell(Lang(IDS_LIST_CONTROL));
  // Three TABs put the program title in column 6, above run/reset, hold and wait. The second title
  // line opens with two TABs because time and name have no subtitle.
  out.Cell(u"\t\t\t").Cell(Lang(IDS_CTRL_ACTION_PROGRAM)).EndLine();
  out.Tab().Tab().Cell(Lang(IDS_LIST_RUN_STOP)).Tab().Cell(Lang(IDS_LIST_AMC)).Tab().Cell(Lang(IDS_LIST_SP)).Tab();
  out.Cell(Lang(IDS_LIST_RUN_RESET)).Tab().Cell(Lang(IDS_LIST_HOLD)).Tab().Cell(Lang(IDS_WAIT)).EndLine();
  int written = 0;
  SDocCtrlMode mode;
  // Stops as soon as the counted number of rows is written, so the records after the last match
  // are not read.
  for (int i = 0; i < blocks->GetCtrlModeCount() && written < count; ++i) {
    if (!blocks->GetCtrlModeItem(i, mode) || !InRange(mode.dataPosition, from, to)) continue;
    AppendCtrlModeRow(doc, mode, out.Str());
    ++written;
  }
  out.Finish(text);
  return true;
}

// ---- Event list

bool CopyEventListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text) {
  const CGEventListDataManager* list = FindList<CGEventListDataManager>(doc);
  const int count = list ? list->CountInRange(from, to) : 0;
  if (count < 1) return false;
  const uint32_t base = TimeBaseOf(doc);
  CRowText out;
  out.Reserve(64, static_cast<size_t>(count), kEventRowWidth);
  out.Cell(Lang(IDS_LIST_NAME)).Tab().Cell(Lang(IDS_LIST_LEVEL)).Tab().Cell(Lang(IDS_LIST_TYPE)).Tab();
  out.Cell(Lang(IDS_LIST_EVENT_ON)).Tab().Cell(Lang(IDS_LIST_EVENT_OFF)).EndLine();
  int written = 0;
  for (int i = 0; i < list->GetRowCount() && written < count; ++i) {
    const CGEventListData* row = list->GetRow(i);
    // An event is kept when it overlaps the range, ends included: for 100..200, one running from
    // 50 to 120 is copied and one ending at 99 is not.
    if (!row || row->GetEndPosition() < from || row->GetStartPosition() > to) continue;
    // A negative loop number marks a time event, which has no loop name or comment to look up.
    if (row->GetLoopNumber() < 0) {
      out.Cell(Lang(IDS_LIST_TIME_EVENT));
    } else {
      CString name, comment;
      list->GetLoopName(name, row->GetLoopNumber(), 0);
      list->GetLoopComment(comment, row->GetLoopNumber(), 0);
      out.Cell(name);
      // The blank is written only with a comment, unlike in the control-mode rows.
      if (!comment.IsEmpty()) out.Cell(u" ").Cell(comment);
    }
    CString level, on, off;
    // The level index counts from 0 and the text from 1, so index 0 is written as L01.
    level.Format(u"L%02d", row->GetLevelIndex() + 1);
    doc.GetTimeTextOfDataNoLocal(row->GetStartPosition(), base, on);
    // An event still on has no OFF time.
    if (!row->IsOpen()) doc.GetTimeTextOfDataNoLocal(row->GetEndPosition(), base, off);
    out.Tab().Cell(level).Tab().Cell(Lang(row->GetKindTextId())).Tab().Cell(on).Tab().Cell(off).EndLine();
    ++written;
  }
  out.Finish(text);
  return true;
}

// ---- Image mark list

bool CopyImageMarkListText(const CGDataDoc& doc, const CImageDataManager* images, int64_t from, int64_t to,
                           CString& text) {
  if (!images) return false;
  const uint32_t base = TimeBaseOf(doc);
  const bool absolute = base == kAbsoluteBase;
  const int dateOrder = CGGetDateOrder(), monthStyle = CGGetMonthStyle();
  // No count is taken first, so the string itself tells the state: while it is empty no row has
  // been found and the titles are still due.
  std::u16string out;
  for (int i = 0; i < images->GetImageCount(); ++i) {
    if (!images->ImageOverlaps(i, from, to)) continue;
    const CZRImageData* image = images->GetImage(i);
    if (!image) continue;
    if (out.empty()) {
      out += Lang(absolute ? IDS_LIST_START_TIME : IDS_LIST_RELATIVE_START_TIME).view();
      out += kCellSeparator;
      out += Lang(absolute ? IDS_LIST_STOP_TIME : IDS_LIST_RELATIVE_END_TIME).view();
      out += kCellSeparator;
      out += Lang(absolute ? IDS_LIST_CREATION_TIME : IDS_LIST_RELATIVE_CREATION_TIME).view();
      out += kCellSeparator;
      out += Lang(IDS_LIST_USER).view();
      out += kCellSeparator;
      out += Lang(IDS_LIST_GROUP).view();
    }
    // The break goes before each row, so the text ends without CR LF and needs no trimming.
    out += kLineBreak;
    CString start, stop, written;
    int64_t seconds = 0;
    int ms = 0;
    doc.GetTimeOfDataNoParts(image->startDataNumber, seconds, ms);
    doc.FormatDataTime(seconds, ms, base, dateOrder, monthStyle, start, false);
    doc.GetTimeTextOfDataNo(image->endDataNumber, base, dateOrder, monthStyle, stop);
    const int writtenMs = MillisecondsOf(image->time);
    // Filled for the absolute base only; otherwise the creation cell is written below as a span
    // from the data start.
    if (absolute) {
      doc.FormatTimeByMode(dateOrder, monthStyle, LocalInDocumentZone(doc, image->time.seconds), writtenMs, written);
    }
    out += start.view();
    out += kCellSeparator;
    out += stop.view();
    out += kCellSeparator;
    if (absolute) {
      out += written.view();
    } else {
      // Seconds plus a fraction, in milliseconds: 5 s and 1/4 give 5250. A zero denominator counts
      // as no fraction, which avoids the division by zero.
      const double exact = static_cast<double>(image->time.seconds) * 1000.0 +
                           (image->time.denominator ? 1000.0 * image->time.numerator / image->time.denominator : 0.0);
      // The span is negative, and written with its sign, when the image was created before the
      // data starts.
      AppendSignedSpan(doc, static_cast<int64_t>(std::floor(exact + 0.5)) - DataStartMs(doc, false), false, out);
    }
    out += kCellSeparator;
    out += StartCauseText(true, image->messageKind, FieldText(image->user), false).view();
    out += kCellSeparator;
    out += GroupCellText(doc, image->group).view();
  }
  if (out.empty()) return false;
  text = CString(std::move(out));
  return true;
}

// ---- Operation log

bool CopyOperationLogText(const CGDataDoc& doc, int first, int last, CString& text) {
  const CGLogManager* log = FindList<CGLogManager>(doc);
  // The range here is one of log indexes, not data numbers, and both ends are copied; first = last
  // is a valid single row.
  if (!log || first < 0 || last < first) return false;
  const uint32_t base = TimeBaseOf(doc);
  CRowText out;
  out.Reserve(64, static_cast<size_t>(last - first + 1), kOperationLogRowWidth);
  out.Cell(Lang(IDS_LIST_LOG_NO)).Tab().Cell(TimeTitle(base)).Tab().Cell(Lang(IDS_LIST_USER)).Tab();
  out.Cell(Lang(IDS_LIST_KIND)).Tab().Cell(Lang(IDS_LIST_OPERATION)).EndLine();
  for (int i = first; i <= last; ++i) {
    const CGGenericLog* entry = log->GetLog(i);
    // A missing entry is passed over, so there can be fewer rows than were reserved. The copy
    // still succeeds with the titles alone.
    if (!entry) continue;
    CString number, time, user, kind, operation;
    // Padded with zeros to eight digits: 42 is written as 00000042.
    number.Format(u"%08d", entry->GetLogNumber());
    const SFATime& t = entry->Record().time;
    const int ms = MillisecondsOf(t);
    if (base == kAbsoluteBase) {
      // The log's dates are written year first, whatever the date-order setting says.
      doc.FormatTimeFull(0, CGGetMonthStyle(), LocalInDocumentZone(doc, t.seconds), ms, time);
    } else if (base == kRelativeBase) {
      // Whole milliseconds on both sides: an entry at 100 s 250 ms with the data start at 99900 ms
      // gives 350. Entries logged before the start come out negative.
      const int64_t d = t.seconds * 1000 + ms - DataStartMs(doc, true);
      std::u16string s;
      AppendSignedSpan(doc, d, true, s);
      time = CString(std::move(s));
    }
    entry->GetUserName(user);
    entry->GetFactorText(kind);
    entry->GetOperationText(operation);
    out.Cell(number).Tab().Cell(time).Tab().Cell(user).Tab().Cell(kind).Tab().Cell(operation).EndLine();
  }
  out.Finish(text);
  return true;
}

// ---- Mark list

bool CopyMarkListText(const CGDataDoc& doc, int64_t from, int64_t to, CString& text) {
  const CGEditMarkDataManager& marks = doc.GetEditMarkManager();
  // A reversed range is answered here as empty, without asking the mark manager.
  const int count = from > to ? 0 : marks.CountMarksBetween(from, to, true);
  if (count < 1) return false;
  const uint32_t base = TimeBaseOf(doc);
  const bool absolute = base == kAbsoluteBase;
  CRowText out;
  out.Reserve(64, static_cast<size_t>(count), kMarkRowWidth);
  out.Cell(TimeTitle(base)).Tab().Cell(Lang(absolute ? IDS_LIST_CREATION_TIME : IDS_LIST_RELATIVE_CREATION_TIME));
  out.Tab().Cell(Lang(IDS_LIST_MARK)).Tab().Cell(Lang(IDS_LIST_USER)).Tab().Cell(Lang(IDS_LIST_GROUP)).Tab();
  out.Cell(Lang(IDS_LIST_KIND)).EndLine();
  int written = 0;
  // Runs until the counted marks are written. The null test ends it earlier if the marks run out,
  // so the loop does not depend on the count alone to stop. Count and lookup pass the same flag
  // and must stay alike.
  for (int i = 0; written < count; ++i) {
    const CGEditMarkData* mark = marks.GetMarkAt(i, true);
    if (!mark) break;
    if (!InRange(mark->GetDataNumber(), from, to)) continue;
    CString time;
    doc.GetTimeTextOfDataNo(mark->GetDataNumber(), base, CGGetDateOrder(), CGGetMonthStyle(), time);
    out.Cell(time).Tab();
    // Without a second time the cell stays empty; the TABs on either side are written regardless,
    // which keeps the later columns in place.
    if (mark->HasSecondTime()) {
      if (absolute) {
        {
          TIME_ZONE_INFORMATION zone;
          doc.GetTimeZoneInformation(zone);
          out.Cell(mark->GetSecondTimeText(zone));
        }
      } else if (base == kRelativeBase) {
        const SMarkRecord& r = mark->Record();
        const double writtenSeconds = static_cast<double>(r.secondSeconds) + r.secondMilliseconds * 0.001;
        // Both times are brought to whole milliseconds before subtracting; the added 0.5 keeps a
        // product such as 1233.9999 from being cut to 1233.
        const int64_t d = static_cast<int64_t>(writtenSeconds * 1000.0 + 0.5) -
                          static_cast<int64_t>(doc.GetTimeOfDataPosition(0) * 1000.0 + 0.5);
        AppendSignedSpan(doc, d, true, out.Str());
      }
    }
    // The number prefix goes only before the text of a recorder message; other marks start from an
    // empty label.
    CString label = mark->IsRecorderMessage() ? mark->GetNumberPrefix() : CString();
    label += FieldText(mark->Record().text);
    out.Tab().Cell(label).Tab().Cell(mark->GetKindText()).Tab().Cell(GroupCellText(doc, mark->GetGroup())).Tab();
    out.Cell(WriterFamilyText(mark->IsViewerMark(), mark->IsTrigger(), doc.GetFileKindCode())).EndLine();
    ++written;
  }
  out.Finish(text);
  return true;
}

// ---- The command

namespace {

// Runs inside the clipboard steps. A page id without a builder answers false, just as an empty
// list does.
bool BuildPageText(const CGDataDoc& doc, const IListWindowCopy& window, int64_t from, int64_t to, CString& text) {
  switch (window.GetCurrentPageId()) {
    case kListPageAlarm: return CopyAlarmListText(doc, from, to, text);
    case kListPageMark: {
      int64_t first = -1, second = -1;
      // Marks are taken from the window's own screen range in place of the cursors; when the
      // window has none, the builder is not called.
      return window.GetMarkScreenRange(first, second) && CopyMarkListText(doc, first, second, text);
    }
    case kListPageOperationLog: {
      int first = -1, last = -1;
      // The log goes by the rows selected in the window, so the cursor range plays no part.
      return window.GetOperationLogSelection(first, last) && CopyOperationLogText(doc, first, last, text);
    }
    case kListPageEvent: {
      // Only the PL1000 and PL2000 files have loop events.
      const uint32_t family = doc.GetFileFamily();
      return (family == 0x05 || family == 0x06) && CopyEventListText(doc, from, to, text);
    }
    case kListPageCtrlMode: return CopyCtrlModeListText(doc, from, to, text);
    case kListPageImageMark: return CopyImageMarkListText(doc, GetTransferSources().GetImageMarks(doc), from, to, text);
    case kListPageCtrlAlarm: return CopyCtrlAlarmListText(doc, from, to, text);
    case kListPageCtrlAction: return CopyCtrlActionListText(doc, from, to, text);
    default: return false;
  }
}

// Either cursor may be the lower one: A = 120 and B = 40 give 40..120, the ascending order that
// the range tests rely on.
void CursorRange(const CGDataDoc& doc, int64_t& from, int64_t& to) {
  const SCursorParam& cursors = doc.GetDisplayParams().GetCursorParam();
  from = std::min(cursors.GetCursorA(), cursors.GetCursorB());
  to = std::max(cursors.GetCursorA(), cursors.GetCursorB());
}

}  // namespace

EClipboardCopy CopyListToClipboard(const CGDataDoc& doc) {
  const IListWindowCopy* window = FindListWindowCopy(doc);
  // Leaves before the clipboard steps start, so without a list window the previous clipboard
  // content survives.
  if (!window) return EClipboardCopy::kNoWindow;
  int64_t from = -1, to = -1;
  CursorRange(doc, from, to);
  // The page is asked for only when the build step runs, by which time the clipboard has been
  // emptied.
  return CopyTextToClipboard([&](CString& text) { return BuildPageText(doc, *window, from, to, text); });
}

bool IsCopyListEnabled(const CGDataDoc& doc) {
  const IListWindowCopy* window = FindListWindowCopy(doc);
  if (!window) return false;
  int64_t from = -1, to = -1;
  CursorRange(doc, from, to);
  switch (window->GetCurrentPageId()) {
    case kListPageAlarm: {
      // Needs the built list for its count, so this test may do the building that a later copy
      // then reuses.
      const CGSingleAlarmListManager* list = GetBuiltAlarmList(doc);
      return list && list->CountRowsInDataRange(from, to) > 0;
    }
    case kListPageMark: return doc.GetEditMarkManager().CountMarksBetween(from, to, true) > 0;
    case kListPageOperationLog: {
      int first = -1, last = -1;
      // Demands the same bounds as CopyOperationLogText, so a selection that passes here is not
      // refused there for its indexes.
      return window->GetOperationLogSelection(first, last) && first >= 0 && last >= first;
    }
    case kListPageEvent: {
      const CGEventListDataManager* list = FindList<CGEventListDataManager>(doc);
      return list && list->CountInRange(from, to) > 0;
    }
    case kListPageCtrlMode: {
      const CGFileBlockManager* blocks = doc.GetFileBlockManager();
      return blocks && blocks->CountCtrlModesInRange(from, to) > 0;
    }
    case kListPageImageMark: {
      const CImageDataManager* images = GetTransferSources().GetImageMarks(doc);
      int64_t first = -1, second = -1;
      if (!images || !window->GetImageMarkScreenRange(first, second)) return false;
      for (int i = 0; i < images->GetImageCount(); ++i) {
        // One overlapping image is enough, so the search ends at the first hit.
        if (images->ImageOverlaps(i, first, second)) return true;
      }
      return false;
    }
    case kListPageCtrlAlarm: {
      const CGCtrlAlarmSumManager* list = FindList<CGCtrlAlarmSumManager>(doc);
      return list && list->CountInDataRange(from, to) > 0;
    }
    case kListPageCtrlAction: {
      const CGCtrlActSumManager* list = FindList<CGCtrlActSumManager>(doc);
      return list && list->CountInDataRange(from, to) > 0;
    }
    // A page not named above leaves the command disabled.
    default: return false;
  }
}

void UpdateCopyListCommand(const CGDataDoc& doc, ICommandUi& command) { command.Enable(IsCopyListEnabled(doc)); }

}  // namespace ost
