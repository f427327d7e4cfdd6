/*
 * Carries the search form between three shapes: the stored conditions of the manager, typed
 * condition records, and fixed-size little-endian bytes. LoadConditionForm fills the form and
 * SaveConditionForm writes it back; BuildConditionRecords packs the conditions in use into
 * records, and StoreConditionRecord lays out one record as bytes. Dates are fields in the form and
 * seconds elsewhere, converted in the process's local time zone to the minute.
 */
#include "search/views/SearchConditionRecords.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "model/params/Conditions.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The trimmed text in a zero-filled array of `capacity` units: at most capacity - 1 of them,
// never ending on the first half of a surrogate pair, then the NUL.
template <size_t N>
void PutText(char16_t (&field)[N], CString text) {
  text.Trim();
  const std::u16string_view units = text.view();
  size_t count = std::min(units.size(), N - 1);
  // Only a cut text needs this test. With N = 4, two letters and a surrogate pair are 4 units; the
  // limit gives 3, the third is a high surrogate, so 2 are copied.
  if (count < units.size() && count > 0 && IsHighSurrogate(units[count - 1])) --count;
  std::fill(field, field + N, u'\0');
  std::copy(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(count), field);
}

// capacity counts UTF-16 units, so this writes twice as many bytes, the zero padding included.
void StoreText(uint8_t* at, const char16_t* text, size_t capacity) {
  for (size_t i = 0; i < capacity; ++i) StoreLE16(at + 2 * i, static_cast<uint16_t>(text[i]));
}

void StoreTime(uint8_t* at, const SFATime& time) {
  StoreLE64(at, static_cast<uint64_t>(time.seconds));
  StoreLE32(at + 8, static_cast<uint32_t>(time.numerator));
  StoreLE32(at + 12, static_cast<uint32_t>(time.denominator));
}

void StoreFields(uint8_t* at, const uint16_t (&fields)[8]) {
  for (int i = 0; i < 8; ++i) StoreLE16(at + 2 * i, fields[i]);
}

// The seconds and the last two slots stay 0, in line with times that go to the minute.
void PutFields(uint16_t (&out)[8], const DateFields& fields) {
  std::fill(out, out + 8, uint16_t{0});
  out[0] = fields.year;
  out[1] = fields.month;
  out[2] = fields.day;
  out[3] = fields.hour;
  out[4] = fields.minute;
  out[5] = 0;
}

void BuildTime(const SFileSearchForm& form, int timeZoneMode, SFSTimeCond& cond) {
  int64_t start = LocalFieldsToSeconds(DateFields{form.start.year, form.start.month, form.start.day,
                                                  form.start.hour, form.start.minute, 0});
  int64_t end = LocalFieldsToSeconds(
      DateFields{form.end.year, form.end.month, form.end.day, form.end.hour, form.end.minute, 0});
  // Swapped before the bounds are shifted, so a form filled in reverse still gives a forward
  // range.
  if (start > end) std::swap(start, end);
  const bool excluded = form.boundaryTimeExcluded != 0;
  cond.kind = kCondTime;
  cond.zoneMode = timeZoneMode;
  // Included: the start minute's first instant to the end minute's last millisecond. Excluded:
  // one millisecond after the start instant to one millisecond before the end instant.
  cond.from = SFATime{start, excluded ? 1 : 0, 1000};
  // With start 600 and end 900, included bounds give 600.000 to 959.999 and excluded ones 600.001
  // to 899.999.
  cond.to = SFATime{excluded ? end - 1 : end + 59, 999, 1000};
  PutFields(cond.fromFields, form.start);
  PutFields(cond.toFields, form.end);
  cond.excludeBounds = excluded ? 1 : 0;
}

bool FieldsValid(const DateFields& f) {
  return f.year >= 1970 && f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 && f.hour <= 23 &&
         f.minute <= 59;
}

}  // namespace

// Digits only: a sign or a space makes the text invalid, while leading zeros are fine, so "007"
// gives 7. "2147483647" is the largest number taken. Testing inside the loop also keeps value far
// from overflowing 64 bits.
int ParseLotNumber(const CString& text) {
  const std::u16string_view units = text.view();
  if (units.empty()) return kAnyLot;
  int64_t value = 0;
  for (char16_t c : units) {
    if (c < u'0' || c > u'9') return kInvalidLot;
    value = value * 10 + (c - u'0');
    if (value > INT32_MAX) return kInvalidLot;  // 2^31 or more, however many digits follow
  }
  return static_cast<int>(value);
}

int64_t LocalFieldsToSeconds(const DateFields& fields) {
  tzset();
  struct tm t = {};
  // struct tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2. With
  // tm_isdst at -1, mktime works out itself whether daylight saving applies.
  t.tm_year = fields.year - 1900;
  t.tm_mon = fields.month - 1;
  t.tm_mday = fields.day;
  t.tm_hour = fields.hour;
  t.tm_min = fields.minute;
  t.tm_sec = fields.second;
  t.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&t));
}

DateFields SecondsToLocalFields(int64_t seconds) {
  // localtime_r is not required to read the time zone setting itself, so tzset comes first.
  tzset();
  const time_t value = static_cast<time_t>(seconds);
  struct tm t = {};
  if (!localtime_r(&value, &t)) return DateFields{1970, 1, 1, 0, 0, 0};
  return DateFields{static_cast<uint16_t>(t.tm_year + 1900), static_cast<uint16_t>(t.tm_mon + 1),
                    static_cast<uint16_t>(t.tm_mday),        static_cast<uint16_t>(t.tm_hour),
                    static_cast<uint16_t>(t.tm_min),         static_cast<uint16_t>(t.tm_sec)};
}

// Each condition in use takes the next free slot, so records are packed without holes and the
// count is returned: channel and message alone fill slots 0 and 1 and give 2. There are six
// possible records, which the array must have room for.
int BuildConditionRecords(const SFileSearchForm& form, int timeZoneMode,
                          UFSFileSearchCond (&records)[kMaxConditionRecords]) {
  for (UFSFileSearchCond& r : records) r = UFSFileSearchCond{};
  int count = 0;
  if (form.timeCondUse) {
    BuildTime(form, timeZoneMode, records[count].time);
    ++count;
  }
  if (form.chCondUse) {
    SFSChannelCond& c = records[count].channel;
    c.kind = kCondChannel;
    c.textChoice = form.chMode == kChannelTag ? 1 : form.chMode == kChannelComment ? 2 : 0;
    PutText(c.pattern, form.chNo);
    ++count;
  }
  if (form.batchCondUse || form.batchCommentCondUse) {
    SFSBatchCond& b = records[count].batch;
    // Two check boxes share one record, told apart by the low bits: 0x301 for the batch, 0x302 for
    // the comment, 0x303 for both. The fields of the unused half keep their cleared values.
    b.kind = 0x300 | (form.batchCondUse ? 0x1 : 0) | (form.batchCommentCondUse ? 0x2 : 0);
    if (form.batchCondUse) {
      b.lotNumber = ParseLotNumber(form.lotNo);
      PutText(b.namePattern, form.batchNo);
    }
    if (form.batchCommentCondUse) PutText(b.commentPattern, form.batchComment);
    ++count;
  }
  if (form.signinCondUse) {
    SFSSigninCond& s = records[count].signin;
    s.kind = kCondSignin;
    // A status outside the choices falls back to the last one.
    s.mode = form.signinStatus >= 0 && form.signinStatus <= kLastSigninChoice ? form.signinStatus : kLastSigninChoice;
    ++count;
  }
  if (form.batchTextCondUse) {
    SFSBatchTextCond& t = records[count].batchText;
    t.kind = kCondBatchText;
    PutText(t.titlePattern, form.batchTextTitle);
    PutText(t.textPattern, form.batchTextDescrip);
    ++count;
  }
  if (form.messageUse) {
    SFSMessageCond& m = records[count].message;
    m.kind = kCondMessage;
    PutText(m.pattern, form.messageText);
    ++count;
  }
  return count;
}

void StoreConditionRecord(const UFSFileSearchCond& record, uint8_t (&bytes)[kConditionRecordSize]) {
  // Cleared first, so bytes that a kind does not write are 0, and an unknown kind leaves just its
  // number.
  std::memset(bytes, 0, sizeof bytes);
  const int32_t kind = record.kind;
  StoreLE32(bytes, static_cast<uint32_t>(kind));
  // The second byte names the record type and the low byte is free for flags, so 0x301 and 0x303
  // both reach case 0x03.
  switch ((kind >> 8) & 0xFF) {
    case 0x01: {
      const SFSTimeCond& t = record.time;
      StoreLE32(bytes + 4, static_cast<uint32_t>(t.zoneMode));
      StoreTime(bytes + 8, t.from);
      StoreTime(bytes + 24, t.to);
      StoreFields(bytes + 40, t.fromFields);
      StoreFields(bytes + 56, t.toFields);
      StoreLE32(bytes + 72, static_cast<uint32_t>(t.excludeBounds));
      break;
    }
    case 0x02:
      StoreLE32(bytes + 4, static_cast<uint32_t>(record.channel.textChoice));
      StoreText(bytes + 8, record.channel.pattern, 80);
      break;
    case 0x03:
      StoreLE32(bytes + 4, static_cast<uint32_t>(record.batch.lotNumber));
      // Offsets count bytes and lengths count units: 8 + 2 * 48 = 104, where the comment starts,
      // and 104 + 2 * 104 = 312, the largest end of all cases. kConditionRecordSize must not be
      // smaller.
      StoreText(bytes + 8, record.batch.namePattern, 48);
      StoreText(bytes + 104, record.batch.commentPattern, 104);
      break;
    case 0x04:
      StoreLE32(bytes + 4, static_cast<uint32_t>(record.signin.mode));
      break;
    case 0x05:
      StoreText(bytes + 4, record.batchText.titlePattern, 24);
      StoreText(bytes + 52, record.batchText.textPattern, 104);
      break;
    case 0x06:
      StoreText(bytes + 4, record.message.pattern, 72);
      break;
    default:
      break;
  }
}

void LoadConditionForm(const CFileSearchCondManager& m, SFileSearchForm& form) {
  form.folder = m.GetFolder();
  form.recursive = m.GetRecursive();
  form.timeCondUse = m.GetTimeCondUse();
  form.start = SecondsToLocalFields(m.GetStartTime());
  // Stored seconds are dropped: 12:34:56 shows as 12:34:00.
  form.start.second = 0;
  form.end = SecondsToLocalFields(m.GetEndTime());
  form.end.second = 0;
  form.boundaryTimeExcluded = m.GetBoundaryTimeExcluded();
  form.chCondUse = m.GetChCondUse();
  form.chMode = m.GetChMode();
  form.chNo = m.GetChNo();
  form.batchCondUse = m.GetBatchCondUse();
  form.batchNo = m.GetBatchNo();
  form.lotNo = m.GetLotNo();
  form.batchCommentCondUse = m.GetBatchCommentCondUse();
  form.batchComment = m.GetBatchComment();
  form.batchTextCondUse = m.GetBatchTextCondUse();
  form.batchTextTitle = m.GetBatchTextTitle();
  form.batchTextDescrip = m.GetBatchTextDescription();
  form.messageUse = m.GetMessageUse();
  form.messageText = m.GetMessageText();
  form.signinCondUse = m.GetSigninCondUse();
  form.signinStatus = m.GetSigninStatus();
  form.linkDispMode = m.GetLinkDispMode();
  form.dualIntervalMode = m.GetDualIntervalMode();
}

void SaveConditionForm(const SFileSearchForm& form, CFileSearchCondManager& m) {
  // Both dates are checked before the first setter, so a throw leaves the manager unchanged;
  // OpenSearchResult catches it and counts on that.
  if (!FieldsValid(form.start) || !FieldsValid(form.end)) throw CGException(E_INVALIDARG);
  const DateFields start{form.start.year, form.start.month, form.start.day, form.start.hour, form.start.minute, 0};
  const DateFields end{form.end.year, form.end.month, form.end.day, form.end.hour, form.end.minute, 0};
  m.SetFolder(form.folder.c_str());
  m.SetRecursive(form.recursive);
  m.SetTimeCondUse(form.timeCondUse);
  // Start and end are stored in the order of the form; only BuildTime swaps them.
  m.SetStartTime(LocalFieldsToSeconds(start));
  m.SetEndTime(LocalFieldsToSeconds(end));
  m.SetBoundaryTimeExcluded(form.boundaryTimeExcluded);
  m.SetChCondUse(form.chCondUse);
  m.SetChMode(form.chMode);
  m.SetChNo(form.chNo.c_str());
  m.SetBatchCondUse(form.batchCondUse);
  m.SetBatchNo(form.batchNo.c_str());
  m.SetLotNo(form.lotNo.c_str());
  m.SetBatchCommentCondUse(form.batchCommentCondUse);
  m.SetBatchComment(form.batchComment.c_str());
  m.SetBatchTextCondUse(form.batchTextCondUse);
  m.SetBatchTextTitle(form.batchTextTitle.c_str());
  m.SetBatchTextDescription(form.batchTextDescrip.c_str());
  m.SetMessageUse(form.messageUse);
  m.SetMessageText(form.messageText.c_str());
  m.SetSigninCondUse(form.signinCondUse);
  m.SetSigninStatus(form.signinStatus);
  m.SetLinkDispMode(form.linkDispMode);
  m.SetDualIntervalMode(form.dualIntervalMode);
}

}  // namespace ost
