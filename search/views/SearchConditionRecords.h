// The conditions of the Search Open view as its controls hold them, and the condition records
// handed to the search engine. A record is 312 bytes whose layout the engine keeps with its
// results and cache, so StoreConditionRecord writes it field by field: little-endian words and
// NUL-terminated UTF-16 texts, every byte not named by the record's kind zero.
#pragma once

#include <cstdint>

#include "foundation/ZoneTime.h"
#include "platform/CString.h"
#include "search/engine/SearchConditions.h"

namespace ost {

class CFileSearchCondManager;

inline constexpr int kConditionRecordSize = 312;
inline constexpr int kMaxConditionRecords = 6;

// The sign-in choice that stands for every value outside 0..5.
inline constexpr int kLastSigninChoice = 5;

// Channel field choices: "Channel No.", "Tag No.", "Tag Comment".
enum ChannelFieldChoice : int { kChannelNumber = 0, kChannelTag = 1, kChannelComment = 2 };

// What the condition controls show. Dates and times are local wall times of the PC's zone,
// seconds always 0.
struct SFileSearchForm {
  CString folder;
  int recursive = 0;
  int timeCondUse = 0;
  DateFields start{};
  DateFields end{};
  int boundaryTimeExcluded = 0;
  int chCondUse = 0;
  int chMode = 0;
  CString chNo;
  int batchCondUse = 0;
  CString batchNo;
  CString lotNo;
  int batchCommentCondUse = 0;
  CString batchComment;
  int batchTextCondUse = 0;
  CString batchTextTitle;
  CString batchTextDescrip;
  int messageUse = 0;
  CString messageText;
  int signinCondUse = 0;
  int signinStatus = 0;
  int linkDispMode = 0;
  int dualIntervalMode = 0;
};

// -1 for an empty text; the value of a text of the digits 0-9 below 2^31; else -2.
int ParseLotNumber(const CString& text);

// The PC's local wall time of the fields (seconds as given, daylight saving decided by the
// system's zone, re-read first) as seconds since 1970.
int64_t LocalFieldsToSeconds(const DateFields& fields);
// The local wall time of seconds since 1970 in the PC's zone.
DateFields SecondsToLocalFields(int64_t seconds);

// One record per active condition, in the order time, channel, batch, sign-in, batch text,
// message, written from index 0 of `records` (which are cleared first); answers the count.
int BuildConditionRecords(const SFileSearchForm& form, int timeZoneMode, UFSFileSearchCond (&records)[kMaxConditionRecords]);

// The 312 bytes of a record as the engine keeps it.
void StoreConditionRecord(const UFSFileSearchCond& record, uint8_t (&bytes)[kConditionRecordSize]);

// The form from the stored conditions (times as local dates and times of the PC's zone).
void LoadConditionForm(const CFileSearchCondManager& manager, SFileSearchForm& form);
// The stored conditions from the form. A year below 1970, a month outside 1..12, a day outside
// 1..31, an hour outside 0..23 or a minute outside 0..59 throws CGException(E_INVALIDARG) and
// leaves the manager as it was.
void SaveConditionForm(const SFileSearchForm& form, CFileSearchCondManager& manager);

}  // namespace ost
