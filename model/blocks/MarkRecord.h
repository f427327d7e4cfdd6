// SMarkRecord: a mark of a data document as the file blocks make it from the file's messages,
// the edit marks keep it and the display-settings files store it. Its stored form belongs to
// the settings files (the 304-byte mark record of settings/SettingLists.h, which the edit
// marks map field by field; the reader's value is not stored).
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileaccess/FileAccessRecords.h"

namespace ost {

inline constexpr int kMarkUserUnits = 32;
inline constexpr int kMarkTextUnits = 72;

// Source indexes of the entries that are not file messages.
inline constexpr int32_t kMarkSourceViewer = -1;
inline constexpr int32_t kMarkSourceBackfillStart = -2;
inline constexpr int32_t kMarkSourceBackfillEnd = -3;
// Mark types.
inline constexpr int32_t kMarkTypeLeft = 0;
inline constexpr int32_t kMarkTypeRight = 1;
inline constexpr int32_t kMarkTypeCenter = 2;
inline constexpr int32_t kMarkTypeFlag = 3;
// Groups of a mark besides 0-199.
inline constexpr int32_t kMarkAllGroups = -1;
inline constexpr int32_t kMarkNoGroup = -2;
// Colours of marks from a recorder file.
inline constexpr uint32_t kFileMarkColour = 0x20066FF;
inline constexpr uint32_t kFileMarkSecondColour = 0x200B4FF;

struct SMarkRecord {
  int32_t sourceIndex = 0;       // message index in its file; see the constants above
  int32_t secondaryNumber = -1;  // written before the message number when not negative
  int32_t messageNumber = 0;     // 1-based; 0 or negative none
  int64_t seconds = 0;           // time of the mark's data point, seconds since 1970 UTC
  int32_t milliseconds = 0;      // 0-999
  int32_t readerValue = 0;       // the file message's value, kept uninterpreted
  int32_t group = kMarkAllGroups;
  int64_t dataNumber = 0;  // in its file; document-wide once the block offset is added
  char16_t user[kMarkUserUnits] = {};
  char16_t text[kMarkTextUnits] = {};
  int32_t trigger = 0;   // 1 for the file's trigger mark
  int32_t showTime = 0;  // 1 when the mark shows its time
  int32_t type = kMarkTypeCenter;
  int32_t origin = 0;         // 1 appended in the viewer, 0 from the recorder file
  int64_t secondSeconds = 0;  // the message's own time stamp; 0 none
  int32_t secondMilliseconds = 0;
  int32_t messageKind = 0;  // the common start/stop cause code of how it was written
  uint32_t colour = kFileMarkColour;
  uint32_t secondColour = kFileMarkSecondColour;
  int32_t boundary = 0;  // 1: the trigger mark marks a boundary
};

// The mark of a file message (an extended message record of the file's reader).
SMarkRecord MarkFromMessage(const _SFAMessageInfoEx& message);
// Copies a text into a mark's field, cut to leave its terminating zero.
template <size_t N>
void SetMarkText(char16_t (&field)[N], const char16_t* text) {
  size_t i = 0;
  for (; text && text[i] && i + 1 < N; ++i) field[i] = text[i];
  for (; i < N; ++i) field[i] = 0;
}

// Milliseconds 0-999 of a reader time's fraction.
int32_t MillisecondsOf(const SFATime& time);

}  // namespace ost
