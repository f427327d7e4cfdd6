// The display texts of TQ-family detail lines: the detail-field table maps each detail field
// name ("SNKTOpeDetailError::errNo") to the string id of its label and an optional value-text
// rule; PrepareTqDetail turns a raw line "name TAB value" into "label TAB value" in the current
// language and splits it into display lines.
//
// Nothing is cached: the texts are built anew on every request, so they follow the language.
#pragma once

#include <span>
#include <vector>

#include "platform/CString.h"
#include "platform/SystemTime.h"
#include "platform/TimeZone.h"

namespace ost {

// What the time texts of detail lines ask of the data document above them.
class ITqDetailDocument {
 public:
  virtual ~ITqDetailDocument() = default;
  // The zone of the document's times (the file's own or the PC's).
  virtual void GetTimeZoneInformation(TIME_ZONE_INFORMATION& zone) const = 0;
  // The date (in the given order and month style), one blank and "%02d:%02d:%02d.%03d".
  virtual void FormatTimeFull(int dateOrder, int monthStyle, const SYSTEMTIME& time, int milliseconds,
                              CString& out) const = 0;
  // The date order and month style the screens use.
  virtual int GetDateOrder() const = 0;
  virtual int GetMonthStyle() const = 0;
};

// A detail line being prepared: its display text and display lines, and the document above it
// (null when it has none).
struct STqDetailText {
  CString display;
  std::vector<CString> lines;
  const ITqDetailDocument* document = nullptr;
};

// Rewrites a value text in place.
using TqDetailRule = void (*)(STqDetailText& entry, CString& value);

struct STqDetailFieldRow {
  const char16_t* name;
  unsigned labelId;   // 0: no label
  TqDetailRule rule;  // null: the value is shown as read
};
std::span<const STqDetailFieldRow> TqDetailFieldTable();
// The row of a field name (exact, case-sensitive), or null.
const STqDetailFieldRow* FindTqDetailField(std::u16string_view name);

// Rebuilds the display text and lines from a raw line. A raw text that is empty, has no TAB or
// names no known field stays the display text, with no lines.
void PrepareTqDetail(const CString& raw, STqDetailText& entry);
// The number of display lines PrepareTqDetail gives the raw line, made without building the
// display text and lines (a list asks every row for it).
int CountTqDetailLines(const CString& raw, const ITqDetailDocument* document);
// Appends the lines of the display text (split at line feeds; the last one also when empty).
void SplitDetailLines(STqDetailText& entry);

}  // namespace ost
